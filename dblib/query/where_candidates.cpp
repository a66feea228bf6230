// dblib/query/where_candidates.cpp: finding the conditions a clause depends on.
// The postfix cells are turned back into a tree (one node per cell) and walked from the root
// with the NOT parity; leaves reached only through conjunctions are the candidates.
#include "dblib/query/where_candidates.h"

#include <algorithm>
#include <vector>

namespace dblib {

namespace {

struct Node {
  int32_t cell;
  int32_t a = -1, b = -1;   // children (node indices)
};

}  // namespace

int where_candidates(const WhereProgram* p, WhereCandidate* out, int max_out) {
  if (p == nullptr || p->cell_count == 0 || max_out <= 0) return 0;
  std::vector<Node> nodes;
  std::vector<int32_t> stack;
  nodes.reserve(static_cast<size_t>(p->cell_count));
  for (int32_t i = 0; i < p->cell_count; ++i) {
    const WhereCell& cell = p->cells[i];
    Node node{i};
    switch (cell.op) {
      case kCellTest:
      case kCellStored:
        break;
      case kCellNot:
        if (stack.empty()) return 0;
        node.a = stack.back();
        stack.pop_back();
        break;
      case kCellAnd:
      case kCellOr:
        if (stack.size() < 2) return 0;
        node.b = stack.back();
        stack.pop_back();
        node.a = stack.back();
        stack.pop_back();
        break;
      default:
        return 0;
    }
    nodes.push_back(node);
    stack.push_back(static_cast<int32_t>(nodes.size() - 1));
  }
  if (stack.size() != 1) return 0;

  std::vector<std::pair<int32_t, int>> found;   // condition, parity
  std::vector<std::pair<int32_t, int>> walk{{stack.back(), 0}};
  while (!walk.empty()) {
    auto [index, parity] = walk.back();
    walk.pop_back();
    const Node& node = nodes[static_cast<size_t>(index)];
    const WhereCell& cell = p->cells[node.cell];
    switch (cell.op) {
      case kCellTest:
        if (cell.arg >= 1 && cell.arg <= p->condition_count) found.push_back({cell.arg, parity});
        break;
      case kCellNot:
        walk.push_back({node.a, parity ^ 1});
        break;
      case kCellAnd:
      case kCellOr:
        if ((cell.op == kCellAnd) == (parity == 0)) {
          walk.push_back({node.a, parity});
          walk.push_back({node.b, parity});
        }
        break;
      default:
        break;
    }
  }
  std::sort(found.begin(), found.end());

  int count = 0;
  for (const auto& [n, parity] : found) {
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
