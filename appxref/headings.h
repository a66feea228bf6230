// appxref/headings.h: the heading blocks of the three listings.
// Each block is written line by line between the layout codes {SH} and {EH} ({XX}: the byte 17,
// the letters XX, the byte 16): the title after {CL}, the quoted start command after {CL}, the
// start file's date, time and size, the run date, the page line whose "%d" the printing stage
// replaces with the page number, the column captions, and after {EH}{TC} the table caption.
// Message slots: see driver.h.
#ifndef VESPRA_APPXREF_HEADINGS_H
#define VESPRA_APPXREF_HEADINGS_H

#include <string>

#include "appxref/run_state.h"

// The error list's heading, up to the {SB} that the first entry follows (no line end after it).
std::string error_list_heading(const AppxrefRun* run);
// The call tree's heading, ending with its table caption and a line end.
std::string call_tree_heading(const AppxrefRun* run);
// The cross-reference's heading, ending with its table caption and a line end.
std::string cross_reference_heading(const AppxrefRun* run);

#endif  // VESPRA_APPXREF_HEADINGS_H
