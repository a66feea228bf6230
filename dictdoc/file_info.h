// dictdoc/file_info.h: the opening block of every report section and the texts in it.
// Every section starts with a heading block: the section's title, one file-information text per
// database file (name, date and time of the last change, size), the run date (run_date_text() of
// common/run_frame.h) and the page line, whose "%d" the paging program replaces with the page
// number.
// Guarantees:
//   1. A file-information text is exactly 50 characters, or 49 when the full text would have 50
//      or more (it is then cut to its first 49).
//   2. Years are written with two digits, the year modulo 100.
#ifndef VESPRA_DICTDOC_FILE_INFO_H
#define VESPRA_DICTDOC_FILE_INFO_H

#include <string>

#include "platform/platform.h"

struct DictdocRun;

// "NAME.EXT  MM/DD/YY  HH:MMam  SIZE bytes", cut to 49 characters or padded to 50: the date and
// time are file_date_text() of common/run_frame.h (the 12-hour clock).
std::string file_info_text(const std::string& file_name, const PlatFileStatus& status);

// Builds the texts of the three database files: the database name cut at its first blank, then
// the digit 1-3 and ".VQF" (".VQS" when the hundreds of format_number are not 2). The files are
// found case-blind. Returns 0, or 4 when a file cannot be examined (then, when why is not null,
// *why names the file as built and the reason: "cannot examine SHOP2.VQF: No such file ...").
int make_file_info(int format_number, const std::string& database_name, std::string out[3],
                   std::string* why = nullptr);

// Writes the opening block of section 1-6 (any other number takes the catch-all title).
void print_file_info(DictdocRun* run, int section);

#endif  // VESPRA_DICTDOC_FILE_INFO_H
