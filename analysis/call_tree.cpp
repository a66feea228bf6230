// analysis/call_tree.cpp: making the call tree's nodes and walking it.
// The walk keeps its own stack of pending next nodes instead of recursing, so a tree of a million
// nodes in one long chain is walked in constant C++ stack.
#include "analysis/call_tree.h"

void init_call_tree(CallTree* tree) {
  tree->nodes.clear();
  CallNode root;
  root.found = 1;
  tree->nodes.push_back(root);
  tree->current = 0;
}

namespace {

// Appends a node, links it from the current node (as its child or its next) and makes it current.
void append_node(CallTree* tree, CallNode node, bool as_child) {
  int32_t index = static_cast<int32_t>(tree->nodes.size());
  tree->nodes.push_back(std::move(node));
  if (as_child) tree->nodes[tree->current].child = index;
  else tree->nodes[tree->current].next = index;
  tree->current = index;
}

}  // namespace

std::string child_file_name(std::string file, const std::string& remembered_extension,
                            const AnalysisSettings& settings) {
  restore_extension(remembered_extension, &file);
  return path_of(settings, file);
}

void add_call_child(CallTree* tree, CallNode node) {
  node.parent = tree->current;
  node.child = node.next = -1;
  append_node(tree, std::move(node), true);
}

void add_call_sibling(CallTree* tree, CallNode node) {
  node.parent = tree->nodes[tree->current].parent;
  node.child = node.next = -1;
  append_node(tree, std::move(node), false);
}

void close_call_level(CallTree* tree) {
  int32_t parent = tree->nodes[tree->current].parent;
  int32_t anchor = parent >= 0 ? parent : tree->current;
  CallNode node;
  node.parent = tree->nodes[anchor].parent;
  node.kind = kKindLevelEnd;
  tree->current = anchor;
  append_node(tree, std::move(node), false);
}

std::vector<int32_t> walk_call_tree(const CallTree& tree) {
  std::vector<int32_t> order;
  order.reserve(tree.nodes.size());
  std::vector<int32_t> later;  // next nodes still to visit, innermost last
  int32_t at = tree.nodes.empty() ? -1 : 0;
  while (at >= 0) {
    order.push_back(at);
    const CallNode& node = tree.nodes[at];
    if (node.child >= 0) {
      if (node.next >= 0) later.push_back(node.next);
      at = node.child;
    } else if (node.next >= 0) {
      at = node.next;
    } else if (!later.empty()) {
      at = later.back();
      later.pop_back();
    } else {
      at = -1;
    }
  }
  return order;
}

bool is_flow_kind(int kind) {
  switch (kind) {
    case kKindStart: case TK_RUN: case TK_INPUT: case TK_CALL: case TK_ZIP:
    case TK_PLAYBACK: case TK_EXIT: case TK_QUIT: case kKindQuitAlone:
      return true;
    default:
      return false;
  }
}
