// tools/lstview/code_tokens.cpp: the tokenizer and the fit check.
// The check walks the codes once, keeping the one block that is open and the single codes
// accepted inside it: a start code while a block is open, or the end of the input, shows that the
// open block was never closed, so its start code and those single codes become text again.
#include "tools/lstview/code_tokens.h"

std::vector<Token> read_codes(std::string_view input) {
  std::vector<Token> tokens;
  const size_t n = input.size();
  size_t text_begin = 0;
  auto flush_text = [&](size_t upto) {
    if (upto > text_begin) tokens.push_back({TokenKind::kText, LayoutCode::kSH, text_begin, upto});
  };
  size_t i = 0;
  while (i < n) {
    const char c = input[i];
    LayoutCode code;
    if (c == kLayoutCodeStart && i + kLayoutCodeBytes <= n && input[i + 3] == kLayoutCodeEnd &&
        layout_code_from_letters(input[i + 1], input[i + 2], &code)) {
      flush_text(i);
      tokens.push_back({TokenKind::kCode, code, i, i + kLayoutCodeBytes});
      i += kLayoutCodeBytes;
      text_begin = i;
    } else if (c == '\n' || (c == '\r' && i + 1 < n && input[i + 1] == '\n')) {
      flush_text(i);
      const size_t len = c == '\n' ? 1 : 2;
      tokens.push_back({TokenKind::kLineEnd, LayoutCode::kSH, i, i + len});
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
    const LayoutCodeDef& c = layout_code_def(t[i].code);
    switch (c.kind) {
      case LayoutCodeKind::kBlockStart:
        abandon_open();
        open = i;
        break;
      case LayoutCodeKind::kBlockEnd:
        if (open != kNone && t[open].code == c.partner) {
          open = kNone;
          inside.clear();
        } else {
          demote(i);
        }
        break;
      case LayoutCodeKind::kSingle:
        if (c.partner == LayoutCode::kEH) {  // {TC}: right after the end of a heading
          if (open != kNone || i == 0 || t[i - 1].kind != TokenKind::kCode ||
              t[i - 1].code != LayoutCode::kEH)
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
