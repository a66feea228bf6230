// appxref/error_list_file.h: the error list's entries as "errlist.txt" holds them, written while
// the analysis goes on (it hands each entry over as it makes it).
// An entry is its label and a line end, written right behind the {SB} that ends the heading or
// the previous entry; then the file's name (up to its first ".", at most 8 characters)
// left-aligned in 9 columns, a blank, the line left-aligned in 5 columns, a blank, the statement
// cut to 50 characters, a line end; then {EB}, a line end and {SB}. The list ends with {EB} and a
// line end, which closes the last {SB}.
#ifndef VESPRA_APPXREF_ERROR_LIST_FILE_H
#define VESPRA_APPXREF_ERROR_LIST_FILE_H

#include <string>

#include "analysis/error_list.h"
#include "common/text_file.h"

// The bytes of one entry (line feeds, which the file writes as CR LF).
std::string error_entry_text(const ErrorEntry& entry);
// An ErrorSink that writes each entry to the TextFile given as its context.
ErrorSink error_list_writer(TextFile* error_list);
// The closing {EB} and line end.
void close_error_list(TextFile* error_list);

#endif  // VESPRA_APPXREF_ERROR_LIST_FILE_H
