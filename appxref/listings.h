// appxref/listings.h: the call tree listing, the list of command files read ("KY_files.tmp") and
// the copying of a finished listing into the output file, written from the application model.
// The call tree lists, in the order the analysis met them, the nodes of the flow commands (the
// start, RUN, INPUT, CALL, ZIP, PLAYBACK, EXIT, QUIT TO and QUIT) that have a text, each as its
// line right-aligned in 5 columns, five blanks and its text (indentation and statement).
// Guarantees:
//   1. "KY_files.tmp" is the model's files read, one name a line.
//   2. A write that fails ends the run with exit code 4.
#ifndef VESPRA_APPXREF_LISTINGS_H
#define VESPRA_APPXREF_LISTINGS_H

#include <string>

#include "analysis/call_tree.h"
#include "appxref/run_state.h"

// The call tree's lines, as written after its heading.
std::string call_tree_lines(const CallTree& tree);
void write_call_tree(AppxrefRun* run);
void write_file_list(AppxrefRun* run);
// Copies a text file to the end of the output; nothing when it cannot be opened.
void append_file(TextFile* output, const std::string& name);

#endif  // VESPRA_APPXREF_LISTINGS_H
