// appxref/call_tree.h: the call tree, in which the parser records every reference a command makes.
// A child is made under the current node (a command that continues in another file), a sibling
// after it (any other reference), and the end of a command file closes its level by moving up
// and appending a level-closing node (kind 0). current is always the last node made, so it never
// has a child or a next of its own yet, and a walk that visits a node, then its child level, then
// its next node meets the nodes in the order in which they were made.
// Guarantees:
//   1. nodes[0] is the root: every field empty or zero except found = 1.
//   2. Node indexes are creation order; walk_call_tree() returns 0, 1, 2, ... as the walk meets them.
//   3. close_call_level() on a node without a parent appends at the top level and never fails.
#ifndef VESPRA_APPXREF_CALL_TREE_H
#define VESPRA_APPXREF_CALL_TREE_H

#include <optional>
#include <string>
#include <vector>

#include "appxref/run_state.h"

void init_call_tree(CallTree* tree);

// Makes a node under the current one (RUN, INPUT, QUIT TO and the start node). Puts back the
// extension that map_extension replaced when the target was opened (file is changed in place),
// and puts DirPrefix before a file name that starts with no "." and holds no directory separator
// and no drive colon.
void add_call_child(AppxrefRun* run, const std::optional<std::string>& procedure, std::string* file,
                    int16_t kind, const std::string& text, int32_t line, int16_t found,
                    const std::string& calling_file);
// Makes a node after the current one (every other reference); texts are kept as given.
void add_call_sibling(AppxrefRun* run, const std::optional<std::string>& procedure,
                      const std::optional<std::string>& file, int16_t kind,
                      const std::optional<std::string>& text, int32_t line,
                      const std::string& calling_file);
// Ends the current level: moves to its parent and appends a level-closing node after it.
void close_call_level(CallTree* tree);

// The nodes in the order of the tree's walk (node, its child level, its next node).
std::vector<int32_t> walk_call_tree(const CallTree& tree);

// True when the name starts with ".", or holds a backslash, a slash or a colon: such a name is
// used as written, without DirPrefix.
bool names_own_directory(const std::string& name);

#endif  // VESPRA_APPXREF_CALL_TREE_H
