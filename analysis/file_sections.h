// analysis/file_sections.h: the sections of a procedure file: its $COMMAND procedures, $MENU
// menus and $SCREEN screens, each named on the line after its header.
// The file is read with the analysis's own lexer, exactly as the analysis reads it when it looks
// for a procedure, so a section is found here exactly when RUN, CHOOSE or DISPLAY would find it
// (comments, string constants and continued lines are read the same way).
// Guarantees:
//   1. Reading ends at the file's end whatever it holds; the file is closed again.
//   2. A section's name is the second word after its header (the first being the header's line
//      end), as the procedure search takes it; a header with more words on its line names no
//      section.
#ifndef VESPRA_ANALYSIS_FILE_SECTIONS_H
#define VESPRA_ANALYSIS_FILE_SECTIONS_H

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/settings.h"

enum class SectionKind { kProcedure, kMenu, kScreen };

struct FileSection {
  SectionKind kind = SectionKind::kProcedure;
  std::string name;   // as written
  int32_t line = 0;   // the line of the name
};

// The sections of the command file `name`, found as the analysis finds command files under the
// settings (DirPrefix, extension map). False when the file cannot be opened.
bool read_file_sections(const AnalysisSettings& settings, const std::string& name,
                        std::vector<FileSection>* sections);

// "procedure", "menu" or "screen".
const char* section_kind_name(SectionKind kind);

#endif  // VESPRA_ANALYSIS_FILE_SECTIONS_H
