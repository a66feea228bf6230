// dirlist/entry_line.h: the text of one directory entry and of the closing line.
// An entry line has 42 columns: name part 0-7, extension 9-11, size 13-20 (a directory shows the
// directory marker over 13-22), month 23-24 "-" day 26-27 "-" year 29-30, hour 33-34 ":" minute
// 36-37 ":" second 39-40 and "a" or "p" in 41. Hours are on the 12-hour clock (0 shows 12, 13
// shows 01), years modulo 100.
// Guarantees:
//   1. No figure is ever cut: a size wider than 8 digits, an entry count wider than 5 and a free
//      space wider than 8 widen their line, and the rest of the line moves right.
//   2. Names are cut to fit: name part 8 characters, extension 3; the extension is what follows
//      the last dot, except that a name beginning with a dot (other than "." and "..") has an
//      empty name part and everything after that dot as its extension.
#ifndef VESPRA_DIRLIST_ENTRY_LINE_H
#define VESPRA_DIRLIST_ENTRY_LINE_H

#include <cstdint>
#include <string>

#include "platform/platform.h"

constexpr int kEntryColumns = 42;

// Splits a file name into the name part and the extension, uncut.
void split_entry_name(const std::string& name, std::string* base, std::string* extension);

// The columns of an entry (no line feed). directory_marker: the text shown for a directory,
// of which the first 10 characters are used (blanks fill a shorter one).
std::string entry_line(const PlatFindEntry& entry, const char* directory_marker);

// The closing line from its template: the count ("%5d") in place of characters 0-4 and the free
// bytes ("%8ld") in place of characters 14-21; a template shorter than 22 characters is filled
// with blanks first.
std::string closing_line(const char* template_text, int64_t entry_count, int64_t free_bytes);

#endif  // VESPRA_DIRLIST_ENTRY_LINE_H
