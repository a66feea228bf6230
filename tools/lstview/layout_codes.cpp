// tools/lstview/layout_codes.cpp: the table of layout codes, the tokenizer and the fit check.
// The check walks the codes once, keeping the one block that is open and the single codes
// accepted inside it: a start code while a block is open, or the end of the input, shows that the
// open block was never closed, so its start code and those single codes become text again.
#include "tools/lstview/layout_codes.h"

#include <iterator>

namespace {

enum class CodeKind { kStart, kEnd, kSingle };

struct CodeInfo {
  Code code;
  char letters[3];
  CodeKind kind;
  Code partner;  // a start code's end code, an end code's start code; a single code's home block
};

// In the order of enum Code, so that a code's entry is kCodeInfo[code].
// clang-format off
constexpr CodeInfo kCodeInfo[] = {
    {Code::kSH, "SH", CodeKind::kStart, Code::kEH}, {Code::kEH, "EH", CodeKind::kEnd, Code::kSH},
    {Code::kCL, "CL", CodeKind::kSingle, Code::kSH}, {Code::kTC, "TC", CodeKind::kSingle, Code::kEH},
    {Code::kS1, "S1", CodeKind::kStart, Code::kE1}, {Code::kE1, "E1", CodeKind::kEnd, Code::kS1},
    {Code::kS2, "S2", CodeKind::kStart, Code::kE2}, {Code::kE2, "E2", CodeKind::kEnd, Code::kS2},
    {Code::kS3, "S3", CodeKind::kStart, Code::kE3}, {Code::kE3, "E3", CodeKind::kEnd, Code::kS3},
    {Code::kS4, "S4", CodeKind::kStart, Code::kE4}, {Code::kE4, "E4", CodeKind::kEnd, Code::kS4},
    {Code::kA3, "A3", CodeKind::kSingle, Code::kSW}, {Code::kA4, "A4", CodeKind::kSingle, Code::kSW},
    {Code::kSW, "SW", CodeKind::kStart, Code::kEW}, {Code::kEW, "EW", CodeKind::kEnd, Code::kSW},
    {Code::kSB, "SB", CodeKind::kStart, Code::kEB}, {Code::kEB, "EB", CodeKind::kEnd, Code::kSB},
};
// clang-format on

constexpr bool table_in_enum_order() {
  for (size_t i = 0; i < std::size(kCodeInfo); ++i)
    if (static_cast<size_t>(kCodeInfo[i].code) != i) return false;
  return true;
}
static_assert(table_in_enum_order());

const CodeInfo& info(Code code) { return kCodeInfo[static_cast<size_t>(code)]; }

}  // namespace

bool code_from_letters(char first, char second, Code* out) {
  for (const CodeInfo& c : kCodeInfo) {
    if (c.letters[0] == first && c.letters[1] == second) {
      *out = c.code;
      return true;
    }
  }
  return false;
}

const char* code_letters(Code code) { return info(code).letters; }

std::vector<Token> read_codes(std::string_view input) {
  std::vector<Token> tokens;
  const size_t n = input.size();
  size_t text_begin = 0;
  auto flush_text = [&](size_t upto) {
    if (upto > text_begin) tokens.push_back({TokenKind::kText, Code::kSH, text_begin, upto});
  };
  size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(input[i]);
    Code code;
    if (c == kCodeOpen && i + kCodeBytes <= n &&
        static_cast<unsigned char>(input[i + 3]) == kCodeClose &&
        code_from_letters(input[i + 1], input[i + 2], &code)) {
      flush_text(i);
      tokens.push_back({TokenKind::kCode, code, i, i + kCodeBytes});
      i += kCodeBytes;
      text_begin = i;
    } else if (c == '\n' || (c == '\r' && i + 1 < n && input[i + 1] == '\n')) {
      flush_text(i);
      const size_t len = c == '\n' ? 1 : 2;
      tokens.push_back({TokenKind::kLineEnd, Code::kSH, i, i + len});
      i += len;
      text_begin = i;
    } else {
      ++i;
    }
  }
  flush_text(n);
  return tokens;
}

void settle_codes(std::vector<Token>* tokens) {
  std::vector<Token>& t = *tokens;
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t open = kNone;         // index of the start code of the open block
  std::vector<size_t> inside;  // single codes accepted inside the open block
  auto demote = [&](size_t i) { t[i].kind = TokenKind::kText; };
  auto abandon_open = [&]() {
    if (open == kNone) return;
    demote(open);
    for (size_t i : inside) demote(i);
    inside.clear();
    open = kNone;
  };
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::kCode) continue;
    const CodeInfo& c = info(t[i].code);
    switch (c.kind) {
      case CodeKind::kStart:
        abandon_open();
        open = i;
        break;
      case CodeKind::kEnd:
        if (open != kNone && t[open].code == c.partner) {
          open = kNone;
          inside.clear();
        } else {
          demote(i);
        }
        break;
      case CodeKind::kSingle:
        if (c.partner == Code::kEH) {  // {TC}: right after the end of a heading
          if (open != kNone || i == 0 || t[i - 1].kind != TokenKind::kCode ||
              t[i - 1].code != Code::kEH)
            demote(i);
        } else if (open != kNone && t[open].code == c.partner) {
          inside.push_back(i);
        } else {
          demote(i);
        }
        break;
    }
  }
  abandon_open();
}
