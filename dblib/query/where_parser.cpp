// dblib/query/where_parser.cpp: the grammar of a WHERE clause.
// A clause is a sequence of items joined by AND and OR; an item is a comparison or a clause in
// parentheses, each optionally preceded by NOT. AND and OR have equal precedence and bind from
// left to right, so A AND B OR C is (A AND B) OR C. The output is postfix: each finished item
// pushes its result, a NOT cell follows the item it negates, and a pending AND or OR is emitted
// once its second item is finished and the next operator (or the end of the level) arrives.
// The clause of most look-ups, one comparison "LEFT OP RIGHT" and nothing else, is compiled
// without the general parser (single_comparison()): its tokens are read once to see that it is
// that form, and the comparison is then compiled by the same parse_condition() call that the
// general parser makes for it, so the program and the status are the general parser's.
// Guarantees: a program that compiles leaves exactly one result on the evaluation stack (an empty
// clause compiles to no cells and passes every row); every failure returns its status code.
#include "dblib/query/where_parser.h"

#include "dblib/base/frame.h"
#include "dblib/query/where_condition.h"
#include "dblib/query/where_tokens.h"

namespace dblib {

namespace {

// One open parenthesis level.
struct Level {
  bool not_flag;     // NOT seen in front of the next item of this level
  int items;         // finished items not yet joined by the pending operator
  int16_t pending;   // kCellAnd, kCellOr or 0
  int words;         // ordinary words seen since the last operator
};

struct Parser {
  WhereProgram* program;
  WhereSource src;
  Level levels[kWhereMaxLevel + 1];
  int depth = 0;
  const char* left_start = nullptr;   // first word of the pending left side, null when none
  const char* left_end = nullptr;
  int left_level = 0;
  bool finished = false;        // an item was just finished and no AND or OR came since
  bool after_close = false;     // the last token was ")"
  bool after_not = false;       // the last token was NOT
  bool comparison_not = false;  // NOT between a left side and its operator

  Level& level() { return levels[depth]; }

  int emit(int16_t op) { return add_cell(program, op, 0) != 0 ? 0 : kStatusNoRoom; }

  int word(const char* start, int length) {
    if (comparison_not) return kStatusBadSyntax;  // a word between NOT and the operator
    if (left_start == nullptr) {
      left_start = start;
      left_level = depth;
    }
    left_end = start + length;
    ++level().words;
    after_not = after_close = false;
    return 0;
  }

  int open() {
    if (after_close) return kStatusCloseOpen;
    if (finished) return kStatusBadLogical;
    if (comparison_not) return kStatusBadSyntax;
    if (depth == kWhereMaxLevel) return kStatusTooDeep;
    levels[++depth] = Level{};
    after_not = after_close = false;
    return 0;
  }

  // The end of a level, by ")" or by the end of the text: what is still open there is an error.
  int finish_level() {
    Level& l = level();
    if (comparison_not || left_start != nullptr || l.not_flag) return kStatusBadSyntax;
    if (l.pending != 0) {
      if (l.items != 2) return kStatusBadSyntax;  // a trailing AND or OR
      if (int s = emit(l.pending)) return s;
      l.pending = 0;
      l.items = 1;
    }
    return 0;
  }

  int close() {
    if (depth == 0) return kStatusUnbalanced;
    if (int s = finish_level()) return s;
    if (level().items == 0) return kStatusBadSyntax;  // "()" holds no item
    --depth;
    return item_finished();
  }

  // An item (a comparison or a closed level) is complete on the current level.
  int item_finished() {
    Level& l = level();
    if (l.not_flag) {
      if (int s = emit(kCellNot)) return s;
      l.not_flag = false;
    }
    ++l.items;
    l.words = 0;
    finished = true;
    after_not = false;
    return 0;
  }

  int logical(int code, const char* start, int length) {
    Level& l = level();
    if (l.words == 0 && !finished) return word(start, length);
    if (after_not || left_start != nullptr || !finished) return kStatusBadSyntax;
    if (l.pending != 0) {
      if (int s = emit(l.pending)) return s;
      l.items = 1;
    }
    l.pending = code == kTokAnd ? kCellAnd : kCellOr;
    l.words = 0;
    finished = after_close = false;
    return 0;
  }

  int negation() {
    if (left_start != nullptr && left_level == depth && level().words > 0) {
      comparison_not = !comparison_not;
    } else if (finished || after_close) {
      return kStatusBadSyntax;
    } else {
      level().not_flag = !level().not_flag;
    }
    after_not = true;
    return 0;
  }

  int comparison(int code, const char* start, int length) {
    if (finished) return kStatusBadLogical;
    if (level().words == 0) return word(start, length);
    if (left_level != depth) return kStatusUnbalanced;
    int s = parse_condition(program, &src, code, left_start,
                            static_cast<int>(left_end - left_start));
    if (s != 0) return s;
    left_start = left_end = nullptr;
    if (comparison_not) {
      if ((s = emit(kCellNot))) return s;
      comparison_not = false;
    }
    after_close = false;
    return item_finished();
  }

  int token(int code, const char* start, int length) {
    switch (code) {
      case kTokOpen: return open();
      case kTokClose: {
        int s = close();
        after_close = true;
        return s;
      }
      case kTokNot: return negation();
      case kTokAnd:
      case kTokOr: return logical(code, start, length);
      case kTokWord: return word(start, length);
      default: return comparison(code, start, length);
    }
  }

  int run() {
    // "CURRENT OF" names a row of another program's cursor, which this library never has.
    WhereSource peek = src;
    WhereToken first = next_where_token(&peek.pos, &peek.remaining, peek.chars);
    WhereToken second = next_where_token(&peek.pos, &peek.remaining, peek.chars);
    if (token_is_prefix(first.start, first.length, "CURRENT", 3) &&
        token_is_prefix(second.start, second.length, "OF", 2))
      return kStatusBadSyntax;

    levels[0] = Level{};
    for (;;) {
      WhereToken t = next_where_token(&src.pos, &src.remaining, src.chars);
      if (t.length == 0) break;
      int code = classify_token(t.start, t.length);
      int s = 0;
      if (code == kTokWord && t.length > 1 && t.start[t.length - 1] == '(') {
        // A word ending in "(" opens a level: NOT(, AND( and OR( keep their meaning, any other
        // word goes to the left side in front of the new level.
        int prefix = classify_token(t.start, t.length - 1);
        if (prefix == kTokNot || prefix == kTokAnd || prefix == kTokOr)
          s = token(prefix, t.start, t.length - 1);
        else
          s = word(t.start, t.length - 1);
        if (s == 0) s = token(kTokOpen, t.start + t.length - 1, 1);
      } else {
        s = token(code, t.start, t.length);
      }
      if (s != 0) return s;
    }
    if (depth > 0) return kStatusUnbalanced;
    return finish_level();
  }
};

// The operators the single comparison takes: those parse_condition() compiles as one
// comparison of a left side with the token that follows (EQ .. SOUNDS-LIKE, and the
// column-to-column EQA .. LEA); not IN, BETWEEN, LIKE, IS, EXISTS or FAILS.
bool single_comparison_operator(int code) {
  return (code >= kTokEq && code <= kTokSoundsLike) || (code <= -kTokEq && code >= -kTokLe);
}

// When the clause is "LEFT OP RIGHT" alone, with LEFT a word the general parser reads as the
// left side (no keyword, not ending in "("), OP a single-comparison operator and RIGHT a token
// that does not end in "(": compiles it as the general parser does (word(), then comparison()'s
// parse_condition(); the end of the text then finishes the level without a further check) and
// sets *status. False, with nothing compiled, for any other clause.
bool single_comparison(WhereProgram* program, const WhereSource& text, int* status) {
  WhereSource src = text;
  const WhereToken left = next_where_token(&src.pos, &src.remaining, src.chars);
  if (left.length == 0 || left.start[left.length - 1] == '(' ||
      classify_token(left.start, left.length) != kTokWord)
    return false;
  const WhereToken op = next_where_token(&src.pos, &src.remaining, src.chars);
  const int code = classify_token(op.start, op.length);
  if (op.length == 0 || !single_comparison_operator(code)) return false;
  const WhereSource right_side = src;
  const WhereToken right = next_where_token(&src.pos, &src.remaining, src.chars);
  if (right.length == 0 || right.start[right.length - 1] == '(') return false;
  if (next_where_token(&src.pos, &src.remaining, src.chars).length != 0) return false;
  WhereSource rest = right_side;
  *status = parse_condition(program, &rest, code, left.start, left.length);
  return true;
}

}  // namespace

int parse_where_general(WhereProgram* program, const char* text, int length) {
  Parser parser;
  parser.program = program;
  parser.src = WhereSource{text, length, where_chars(program->db)};
  int status = parser.run();
  if (status != 0) set_status(static_cast<int16_t>(status));
  return status;
}

int parse_where(WhereProgram* program, const char* text, int length) {
  int status = 0;
  if (!single_comparison(program, WhereSource{text, length, where_chars(program->db)}, &status))
    return parse_where_general(program, text, length);
  if (status != 0) set_status(static_cast<int16_t>(status));
  return status;
}

}  // namespace dblib
