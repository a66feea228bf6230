// dictdoc/report_file.h: the report file and the routines that write its bytes.
// The file is opened for appending (created when missing) and written without any translation:
// text goes out unchanged, every line ends with CR LF, layout codes are their four bytes.
// Bytes are gathered in memory and written in large pieces through one CheckedOutput
// (common/checked_output.h), which checks every write, the final flush and the close;
// report_close() writes the rest. Bytes written before the file is open stay in `pending`.
// Guarantees:
//   1. Every byte handed to the writer reaches the file in order, behind what the file held.
//   2. A failed write is remembered with its reason (report_error()); report_close() then
//      answers false.
#ifndef VESPRA_DICTDOC_REPORT_FILE_H
#define VESPRA_DICTDOC_REPORT_FILE_H

#include <string>
#include <string_view>

#include "common/checked_output.h"

struct ReportFile {
  CheckedOutput out;        // the file while it is open
  std::string pending;      // bytes not yet handed to `out`
};

// Opens path for appending, creating it when it does not exist. False when it cannot be opened.
bool report_open_append(ReportFile* report, const char* path);
// Why the report could not be opened or written ("cannot write R.DOC: No space left on device").
const std::string& report_error(const ReportFile* report);
// Writes what is pending and closes the file. False when any write failed. A closed report is
// left alone (true).
bool report_close(ReportFile* report);

void report_text(ReportFile* report, std::string_view text);
void report_printf(ReportFile* report, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The layout code with these two letters (common/layout_codes.h).
void report_code(ReportFile* report, const char* letters);
void write_line_end(ReportFile* report);
// The line of 80 dashes and its line end.
void write_dash_line(ReportFile* report);

// Writes text over as many lines as needed, at most width characters a line, breaking after the
// last blank that fits (or inside a word longer than the width). The first piece continues the
// current line; every later piece starts with indent blanks; blanks at the start of a piece are
// skipped. Every piece, the last too, ends with a line end; an empty text writes a line end.
void print_wrapped(ReportFile* report, const std::string& text, int width, int indent);

#endif  // VESPRA_DICTDOC_REPORT_FILE_H
