// tools/vqlint/file_sections.cpp: finding the section headers of a procedure file.
#include "tools/vqlint/file_sections.h"

#include <memory>

#include "appxref/file_stack.h"
#include "appxref/lexer.h"

namespace {

bool ends_file(int token) { return token == kTokEndOfInput || token == kTokEndOfFile; }

// $COMMAND, $MENU and $SCREEN; the word SCREEN (the same token) is not a header.
bool header_kind(int token, const std::string& text, SectionKind* kind) {
  if (text.empty() || text[0] != '$') return false;
  switch (token) {
    case kTokCommandHeader: *kind = SectionKind::kProcedure; return true;
    case kTokMenuHeader: *kind = SectionKind::kMenu; return true;
    case kTokScreen: *kind = SectionKind::kScreen; return true;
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

bool read_file_sections(const AppxrefConfig& config, const std::string& name,
                        std::vector<FileSection>* sections) {
  sections->clear();
  auto scan = std::make_unique<AppxrefRun>();
  scan->config = config;
  std::string file = name;
  if (open_command_file(scan.get(), std::nullopt, &file) != kOpenOk) return false;
  for (int token = next_token(scan.get()); !ends_file(token); token = next_token(scan.get())) {
    SectionKind kind;
    if (header_kind(token, scan->lexer.token_text, &kind)) {
      // The header's line end, then the name; the search takes the name's word as it comes.
      if (ends_file(next_token(scan.get()))) break;
      token = next_token(scan.get());
      if (ends_file(token)) break;
      if (token != kTokLineEnd) {
        FileSection section;
        section.kind = kind;
        section.name = scan->lexer.token_text;
        section.line = current_frame(scan.get())->line_counter + 1;
        sections->push_back(std::move(section));
      }
    }
  }
  return true;
}
