// analysis/call_tree.h: the call tree, in which the parser records every reference a command makes.
// A child is made under the current node (a command that continues in another file), a sibling
// after it (any other reference), and the end of a command file closes its level by moving up
// and appending a level-closing node (kind 0). current is always the last node made, so it never
// has a child or a next of its own yet, and a walk that visits a node, then its child level, then
// its next node meets the nodes in the order in which they were made.
// A node's kind is its command's token (analysis/tokens.h), kKindStart for the start node,
// kKindQuitAlone for a QUIT without TO and kKindLevelEnd for a level-closing node.
// Guarantees:
//   1. nodes[0] is the root: every field empty or zero except found = 1.
//   2. Node indexes are creation order; walk_call_tree() returns 0, 1, 2, ... as the walk meets them.
//   3. close_call_level() on a node without a parent appends at the top level and never fails.
//   4. A node is made once and never moves (the list grows in blocks), so the tree holds one copy
//      of each node: its memory is linear in the references read.
#ifndef VESPRA_ANALYSIS_CALL_TREE_H
#define VESPRA_ANALYSIS_CALL_TREE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/settings.h"
#include "analysis/tokens.h"

constexpr size_t kNodeTextMax = 1053;  // a node's text

// One node of the call tree. Nodes live in creation order in CallTree::nodes, which is also the
// order of the tree's walk; links are indexes, -1 for none.
struct CallNode {
  int32_t child = -1;
  int32_t parent = -1;
  int32_t next = -1;
  std::optional<std::string> text;         // indentation and statement text, perhaps a label
  int16_t kind = 0;
  std::optional<std::string> file;         // the file (or other object) referred to
  std::optional<std::string> procedure;    // the procedure, menu, form or other name in the file
  std::optional<std::string> calling_file; // display name of the file holding the statement
  int32_t line = 0;                        // line of the statement in the calling file
  int16_t found = 0;                       // 1 when the target was opened (children only)
};

// The call tree's nodes in creation order, held in blocks of kBlockNodes: a growing tree never
// moves its nodes into a larger array, so it never holds two copies of them, and a node stays
// where it is once made.
class NodeList {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    blocks_.clear();
    size_ = 0;
  }
  void push_back(CallNode node) {
    if (size_ % kBlockNodes == 0) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlockNodes);
    }
    blocks_.back().push_back(std::move(node));
    ++size_;
  }
  CallNode& operator[](size_t i) { return blocks_[i / kBlockNodes][i % kBlockNodes]; }
  const CallNode& operator[](size_t i) const { return blocks_[i / kBlockNodes][i % kBlockNodes]; }

 private:
  static constexpr size_t kBlockNodes = 4096;
  std::vector<std::vector<CallNode>> blocks_;
  size_t size_ = 0;
};

struct CallTree {
  NodeList nodes;                 // nodes[0] is the root
  int32_t current = 0;            // the last node made
};

void init_call_tree(CallTree* tree);

// The file a child node names: the extension that the extension map replaced when the target was
// opened put back (when one was), and DirPrefix before a name that starts with no "." and holds
// no directory separator and no drive colon.
std::string child_file_name(std::string file, const std::string& remembered_extension,
                            const AnalysisSettings& settings);
// Makes a node under the current one (RUN, INPUT, QUIT TO and the start node); its parent is set
// here.
void add_call_child(CallTree* tree, CallNode node);
// Makes a node after the current one (every other reference), with the current node's parent.
void add_call_sibling(CallTree* tree, CallNode node);
// Ends the current level: moves to its parent and appends a level-closing node after it.
void close_call_level(CallTree* tree);

// The nodes in the order of the tree's walk (node, its child level, its next node).
std::vector<int32_t> walk_call_tree(const CallTree& tree);

// True for the kinds of the flow statements that the call tree listing shows: the start node and
// every RUN, INPUT, CALL, ZIP, PLAYBACK, EXIT, QUIT TO and QUIT.
bool is_flow_kind(int kind);

#endif  // VESPRA_ANALYSIS_CALL_TREE_H
