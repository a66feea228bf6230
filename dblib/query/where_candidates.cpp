// dblib/query/where_candidates.cpp: finding the conditions a clause depends on.
// The postfix cells are turned back into a tree (one node per cell) and walked from the root
// with the NOT parity; leaves reached only through conjunctions are the candidates. Every tree node
// is visited once, so each work list holds at most one entry a cell; a clause of up to
// kInlineCells cells (any usual look-up) is worked on without allocating.
#include "dblib/query/where_candidates.h"

#include <algorithm>
#include <vector>

namespace dblib {

namespace {

// Plain records without initializers: the inline work lists are not cleared on every call, each
// entry is written before it is read.
struct Node {
  int32_t cell;
  int32_t a, b;   // children (node indices), -1 for none
};

struct Visit {
  int32_t index;   // node or condition
  int parity;      // NOT parity
  bool operator<(const Visit& other) const {
    return index != other.index ? index < other.index : parity < other.parity;
  }
};

constexpr int32_t kInlineCells = 32;

// The four work lists, each with room for one entry a cell: inline for short clauses.
struct WorkLists {
  Node inline_nodes[kInlineCells];
  int32_t inline_stack[kInlineCells];
  Visit inline_found[kInlineCells];
  Visit inline_walk[kInlineCells];
  std::vector<Node> heap_nodes;
  std::vector<int32_t> heap_stack;
  std::vector<Visit> heap_found, heap_walk;
  Node* nodes = inline_nodes;
  int32_t* stack = inline_stack;
  Visit* found = inline_found;
  Visit* walk = inline_walk;

  explicit WorkLists(int32_t cells) {
    if (cells <= kInlineCells) return;
    size_t n = static_cast<size_t>(cells);
    heap_nodes.resize(n);
    heap_stack.resize(n);
    heap_found.resize(n);
    heap_walk.resize(n);
    nodes = heap_nodes.data();
    stack = heap_stack.data();
    found = heap_found.data();
    walk = heap_walk.data();
  }
};

}  // namespace

int where_candidates(const WhereProgram* p, WhereCandidate* out, int max_out) {
  if (p == nullptr || p->cell_count <= 0 || max_out <= 0) return 0;
  WorkLists lists(p->cell_count);
  Node* nodes = lists.nodes;
  int32_t* stack = lists.stack;
  int32_t node_count = 0, depth = 0;
  for (int32_t i = 0; i < p->cell_count; ++i) {
    const WhereCell& cell = p->cells[i];
    Node node{i, -1, -1};
    switch (cell.op) {
      case kCellTest:
      case kCellStored:
        break;
      case kCellNot:
        if (depth < 1) return 0;
        node.a = stack[--depth];
        break;
      case kCellAnd:
      case kCellOr:
        if (depth < 2) return 0;
        node.b = stack[--depth];
        node.a = stack[--depth];
        break;
      default:
        return 0;
    }
    nodes[node_count] = node;
    stack[depth++] = node_count++;
  }
  if (depth != 1) return 0;

  Visit* found = lists.found;
  Visit* walk = lists.walk;
  int32_t found_count = 0, walk_count = 0;
  walk[walk_count++] = {stack[0], 0};
  while (walk_count > 0) {
    auto [index, parity] = walk[--walk_count];
    const Node& node = nodes[index];
    const WhereCell& cell = p->cells[node.cell];
    switch (cell.op) {
      case kCellTest:
        if (cell.arg >= 1 && cell.arg <= p->condition_count) found[found_count++] = {cell.arg, parity};
        break;
      case kCellNot:
        walk[walk_count++] = {node.a, parity ^ 1};
        break;
      case kCellAnd:
      case kCellOr:
        if ((cell.op == kCellAnd) == (parity == 0)) {
          walk[walk_count++] = {node.a, parity};
          walk[walk_count++] = {node.b, parity};
        }
        break;
      default:
        break;
    }
  }
  std::sort(found, found + found_count);

  int count = 0;
  for (int32_t f = 0; f < found_count; ++f) {
    const auto& [n, parity] = found[f];
    if (count == max_out) break;
    const WhereCondition* c = where_condition(p, n);
    if (c->op == kOpCount || c->op == kOpLimit) continue;
    WhereCandidate& w = out[count++];
    w.condition = n;
    w.op = c->op;
    w.negated = static_cast<int16_t>(parity);
    w.left = (c->left >= 1 && c->left <= p->operand_count) ? where_operand(p, c->left) : nullptr;
    bool has_right = c->op != kOpExists && c->op != kOpFails && c->right >= 1 &&
                     c->right <= p->operand_count;
    w.right = has_right ? where_operand(p, c->right) : nullptr;
    w.left_is_value = w.left != nullptr && w.left->kind == kOperandValue;
    w.right_is_value = w.right != nullptr && w.right->kind == kOperandValue;
  }
  return count;
}

}  // namespace dblib
