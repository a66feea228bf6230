// tools/lstview/listing_parser.cpp: the one pass from settled tokens to sections and items.
// The builder keeps the line being assembled and where it goes when it ends: the heading, the
// table caption, one of the entry heading copies, a block body, or the plain body of the section.
// A line end ends the line there; a code that opens or closes something ends a line only when
// text stands before it on that line ({E1} follows the last caption text without a line end).
#include "tools/lstview/listing_parser.h"

#include <vector>

#include "tools/lstview/code_tokens.h"
#include "tools/lstview/section_roles.h"
#include "common/visible_text.h"

namespace {

enum class Into { kBody, kHeading, kCaption, kCopy, kBlock };

struct Builder {
  std::string_view input;
  Listing* out = nullptr;
  Into into = Into::kBody;
  int copy = 0;  // kCopy: which heading copy
  std::string line;
  bool line_title = false;
};

Section* current_section(Builder* b) {
  if (b->out->sections.empty()) b->out->sections.emplace_back();
  return &b->out->sections.back();
}

Item* last_item(Builder* b) {
  Section* s = current_section(b);
  return s->items.empty() ? nullptr : &s->items.back();
}

Item* new_item(Builder* b, ItemKind kind) {
  Section* s = current_section(b);
  s->items.emplace_back();
  s->items.back().kind = kind;
  return &s->items.back();
}

bool is_blank(const std::string& text) {
  for (char c : text)
    if (c != ' ') return false;
  return true;
}

// An entry whose body block has not been closed takes the plain lines that follow its headings.
Item* open_entry(Builder* b) {
  Item* it = last_item(b);
  return it != nullptr && it->kind == ItemKind::kEntry && !it->closed ? it : nullptr;
}

// Ends the line being assembled and stores it where it belongs.
void end_line(Builder* b) {
  Section* s = current_section(b);
  switch (b->into) {
    case Into::kHeading:
      s->heading.push_back({std::move(b->line), b->line_title});
      break;
    case Into::kCaption:
      s->has_caption = true;
      s->caption = std::move(b->line);
      b->into = Into::kBody;
      break;
    case Into::kCopy:
      last_item(b)->copies[b->copy].push_back(std::move(b->line));
      break;
    case Into::kBlock:
      last_item(b)->lines.push_back(std::move(b->line));
      break;
    case Into::kBody: {
      Item* it = open_entry(b);
      if (it == nullptr) {
        it = last_item(b);
        if (it == nullptr || it->kind != ItemKind::kLines) it = new_item(b, ItemKind::kLines);
      }
      it->lines.push_back(std::move(b->line));
      break;
    }
  }
  b->line.clear();
  b->line_title = false;
}

// Before a code that opens or closes something: text standing before it ends its line there.
void end_partial_line(Builder* b) {
  if (!b->line.empty())
    end_line(b);
  else if (b->into == Into::kCaption)
    b->into = Into::kBody;  // an empty caption
  b->line_title = false;
}

void start_copy(Builder* b, int k) {
  end_partial_line(b);
  Item* it = open_entry(b);
  if (it == nullptr || it->body_kind != BodyKind::kNone || !it->lines.empty() ||
      !it->copies[k].empty())
    it = new_item(b, ItemKind::kEntry);
  b->into = Into::kCopy;
  b->copy = k;
}

void start_block(Builder* b, BodyKind kind) {
  end_partial_line(b);
  Item* it = open_entry(b);
  if (it != nullptr && it->body_kind == BodyKind::kNone) {
    it->body_kind = kind;
  } else {
    it = new_item(b, kind == BodyKind::kTable ? ItemKind::kEntry : ItemKind::kList);
    it->body_kind = kind;
  }
  b->into = Into::kBlock;
}

void end_block(Builder* b) {
  end_partial_line(b);
  Section* s = current_section(b);
  Item* it = last_item(b);
  it->closed = true;
  bool blank = true;
  for (const std::string& l : it->lines) blank = blank && is_blank(l);
  if (it->kind == ItemKind::kList && blank) s->items.pop_back();
  b->into = Into::kBody;
}

void apply_code(Builder* b, LayoutCode code) {
  switch (code) {
    case LayoutCode::kSH:
      end_partial_line(b);
      b->out->sections.emplace_back();
      b->out->sections.back().has_heading = true;
      b->into = Into::kHeading;
      break;
    case LayoutCode::kEH:
    case LayoutCode::kE1:
    case LayoutCode::kE2:
    case LayoutCode::kE3:
    case LayoutCode::kE4:
      end_partial_line(b);
      b->into = Into::kBody;
      break;
    case LayoutCode::kCL:
      b->line_title = true;
      break;
    case LayoutCode::kTC:
      b->into = Into::kCaption;
      break;
    case LayoutCode::kS1:
      start_copy(b, 0);
      break;
    case LayoutCode::kS2:
      start_copy(b, 1);
      break;
    case LayoutCode::kS3:
      start_copy(b, 2);
      break;
    case LayoutCode::kS4:
      start_copy(b, 3);
      break;
    case LayoutCode::kA3:
    case LayoutCode::kA4: {
      end_partial_line(b);
      Item* it = last_item(b);
      if (it->column_list_end < 0) it->column_list_end = static_cast<int>(it->lines.size());
      break;
    }
    case LayoutCode::kSW:
      start_block(b, BodyKind::kTable);
      break;
    case LayoutCode::kSB:
      start_block(b, BodyKind::kList);
      break;
    case LayoutCode::kEW:
    case LayoutCode::kEB:
      end_block(b);
      break;
  }
}

}  // namespace

Listing parse_listing(const std::string& name, std::string_view bytes) {
  Listing listing;
  listing.name = name;
  listing.utf8 = is_valid_utf8(bytes);
  std::vector<Token> tokens = read_codes(bytes);
  settle_codes(&tokens);
  Builder b;
  b.input = bytes;
  b.out = &listing;
  for (const Token& t : tokens) {
    switch (t.kind) {
      case TokenKind::kText:
        current_section(&b);
        b.line.append(bytes.substr(t.begin, t.end - t.begin));
        break;
      case TokenKind::kLineEnd:
        end_line(&b);
        break;
      case TokenKind::kCode:
        apply_code(&b, t.code);
        break;
    }
  }
  end_partial_line(&b);
  classify_sections(&listing);
  return listing;
}
