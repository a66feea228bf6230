// srclist/heading.h: the heading block of a source listing and the date texts in it.
// The heading is two texts written one after the other; the first has no line end at its end,
// so the run date follows the file information on the same line. Together they make seven lines:
// the title, the file name, a blank line, file information and run date, the page line, a blank
// line and the end-of-heading code. Layout codes ({SH}, {CL}, {EH}) stand inside the texts, and
// the page line holds the two characters "%d" where the printing stage puts the page number.
// The file date (" MM/DD/YY  HH:MMam") and the run date ("MM/DD/YY") are the texts of
// common/run_frame.h.
#ifndef VESPRA_SRCLIST_HEADING_H
#define VESPRA_SRCLIST_HEADING_H

#include <cstdint>
#include <string>

constexpr int kHeadingLines = 7;

// The part of a file name after its last backslash or slash.
std::string heading_file_name(const char* file_name);

std::string heading_text_1(const std::string& file_name, const std::string& file_date,
                           int64_t file_size);
std::string heading_text_2(const std::string& run_date);

#endif  // VESPRA_SRCLIST_HEADING_H
