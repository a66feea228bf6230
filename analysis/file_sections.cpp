// analysis/file_sections.cpp: finding the section headers of a procedure file.
#include "analysis/file_sections.h"

#include <memory>

#include "analysis/file_stack.h"
#include "analysis/lexer.h"

namespace {

bool ends_file(int token) { return token == kTokenEndOfInput || token == TK_EOFMARK; }

// $COMMAND, $MENU and $SCREEN; the word SCREEN (the same token) is not a header.
bool header_kind(int token, const std::string& text, SectionKind* kind) {
  if (text.empty() || text[0] != '$') return false;
  switch (token) {
    case TK_DOLLAR_COMMAND: *kind = SectionKind::kProcedure; return true;
    case TK_DOLLAR_MENU: *kind = SectionKind::kMenu; return true;
    case TK_DOLLAR_SCREEN: *kind = SectionKind::kScreen; return true;
    default: return false;
  }
}

}  // namespace

const char* section_kind_name(SectionKind kind) {
  switch (kind) {
    case SectionKind::kProcedure: return "procedure";
    case SectionKind::kMenu: return "menu";
    case SectionKind::kScreen: return "screen";
  }
  return "";
}

bool read_file_sections(const AnalysisSettings& settings, const std::string& name,
                        std::vector<FileSection>* sections) {
  sections->clear();
  auto files = std::make_unique<FileStack>();
  LexerState lexer;
  std::string file = name;
  if (open_command_file(files.get(), &lexer, settings, std::nullopt, &file) != kOpenOk) return false;
  for (int token = next_token(&lexer, files.get()); !ends_file(token);
       token = next_token(&lexer, files.get())) {
    SectionKind kind;
    if (header_kind(token, token_text(lexer), &kind)) {
      // The header's line end, then the name; the search takes the name's word as it comes.
      if (ends_file(next_token(&lexer, files.get()))) break;
      token = next_token(&lexer, files.get());
      if (ends_file(token)) break;
      if (token != TK_CR) {
        FileSection section;
        section.kind = kind;
        section.name = token_text(lexer);
        section.line = token_line(lexer);
        sections->push_back(std::move(section));
      }
    }
  }
  return true;
}
