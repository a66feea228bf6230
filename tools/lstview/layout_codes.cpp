// tools/lstview/layout_codes.cpp: the table of layout codes, the tokenizer and the fit check.
// The check walks the codes once, keeping the one block that is open and the single codes
// accepted inside it: a start code while a block is open, or the end of the input, shows that the
// open block was never closed, so its start code and those single codes become text again.
#include "tools/lstview/layout_codes.h"

#include <cstring>

namespace {

struct CodeName {
  Code code;
  char letters[3];
};

constexpr CodeName kCodeNames[] = {
    {Code::kSH, "SH"}, {Code::kEH, "EH"}, {Code::kCL, "CL"}, {Code::kTC, "TC"},
    {Code::kS1, "S1"}, {Code::kE1, "E1"}, {Code::kS2, "S2"}, {Code::kE2, "E2"},
    {Code::kS3, "S3"}, {Code::kE3, "E3"}, {Code::kS4, "S4"}, {Code::kE4, "E4"},
    {Code::kA3, "A3"}, {Code::kA4, "A4"}, {Code::kSW, "SW"}, {Code::kEW, "EW"},
    {Code::kSB, "SB"}, {Code::kEB, "EB"},
};

// The end code of a block's start code; false for codes that open no block.
bool end_of(Code start, Code* end) {
  switch (start) {
    case Code::kSH: *end = Code::kEH; return true;
    case Code::kS1: *end = Code::kE1; return true;
    case Code::kS2: *end = Code::kE2; return true;
    case Code::kS3: *end = Code::kE3; return true;
    case Code::kS4: *end = Code::kE4; return true;
    case Code::kSW: *end = Code::kEW; return true;
    case Code::kSB: *end = Code::kEB; return true;
    default: return false;
  }
}

bool is_end_code(Code code) {
  switch (code) {
    case Code::kEH: case Code::kE1: case Code::kE2: case Code::kE3: case Code::kE4:
    case Code::kEW: case Code::kEB:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool code_from_letters(char first, char second, Code* out) {
  for (const CodeName& c : kCodeNames) {
    if (c.letters[0] == first && c.letters[1] == second) {
      *out = c.code;
      return true;
    }
  }
  return false;
}

const char* code_letters(Code code) {
  for (const CodeName& c : kCodeNames)
    if (c.code == code) return c.letters;
  return "??";
}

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
  Code open_end = Code::kEH;   // the end code it waits for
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
    const Code code = t[i].code;
    Code end;
    if (end_of(code, &end)) {
      abandon_open();
      open = i;
      open_end = end;
    } else if (is_end_code(code)) {
      if (open != kNone && code == open_end) {
        open = kNone;
        inside.clear();
      } else {
        demote(i);
      }
    } else if (code == Code::kCL || code == Code::kA3 || code == Code::kA4) {
      const Code home = code == Code::kCL ? Code::kEH : Code::kEW;
      if (open != kNone && open_end == home)
        inside.push_back(i);
      else
        demote(i);
    } else {  // kTC
      const bool after_heading = open == kNone && i > 0 && t[i - 1].kind == TokenKind::kCode &&
                                 t[i - 1].code == Code::kEH;
      if (!after_heading) demote(i);
    }
  }
  abandon_open();
}
