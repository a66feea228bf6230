// analysis/file_stack.h: the stack of command files being read.
// A RUN, INPUT or QUIT TO pushes its target file; the lexer reads the top file; the end of the
// file (or, in a procedure file, the next section header) pops it and reading goes on in the
// caller right after the calling statement. A procedure is found by reading the procedure file's
// tokens up to a $COMMAND line followed by a line holding the procedure's name.
// Guarantees:
//   1. The depth stays within 0 to 9; a refused or failed open leaves the stack as it was.
//   2. A procedure search that fails leaves the lexer as it was before the search, so the
//      caller's next statement is read as if the search had not happened.
//   3. remembered_extension, after an open, is the extension the extension map replaced in this
//      open's target (it is emptied first, so a refused target leaves none behind).
#ifndef VESPRA_ANALYSIS_FILE_STACK_H
#define VESPRA_ANALYSIS_FILE_STACK_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/lexer.h"
#include "analysis/settings.h"
#include "analysis/text_reader.h"

constexpr int kMaxDepth = 9;  // command files open at once

// Results of open_command_file.
enum : int16_t {
  kOpenOk = 0,
  kOpenMissing = 1,        // the file cannot be opened
  kOpenNoProcedure = 2,    // the procedure is not in the file
  kOpenTooDeep = 5,        // nine files are open (or the read budget is spent)
  kOpenRecursive = 7,      // the same procedure of the same file is already being read
  kOpenNotFollowed = 99,   // the call tree is off and the cross-reference level above 1
};

struct FileFrame {
  TextReader stream;
  FrameReading reading;           // the lexer's part
  std::string display_name;       // the name as written in the command
  std::optional<std::string> procedure;
  std::string file_name;          // the name as opened, after map_extension
};

struct AnalysisProgress;

struct FileStack {
  std::array<FileFrame, kMaxDepth> frames;
  int depth = 0;                  // frames in use; frames[depth - 1] is read
  bool parsing_started = false;
  bool eof_pending = false;       // the parser reduced the end-of-file mark of the top file
  std::string remembered_extension;  // what the extension map replaced in the last open
  AnalysisProgress* progress = nullptr;  // shows how far the analysis is; null: nothing shown

  FileStack() = default;
  FileStack(const FileStack&) = delete;
  FileStack& operator=(const FileStack&) = delete;
  ~FileStack();
};

// Opens a command file (and finds the procedure in it) under the settings. The file name is
// changed in place by map_extension. Returns one of the results above.
int16_t open_command_file(FileStack* files, LexerState* lexer, const AnalysisSettings& settings,
                          const std::optional<std::string>& procedure, std::string* file_name);
// Pops the top file. Does nothing at depth 0.
void end_command_file(FileStack* files);
// Closes every open file.
void close_command_files(FileStack* files);

// The top frame, or null when no file is open.
inline FileFrame* top_frame(FileStack* files) {
  return files->depth > 0 ? &files->frames[files->depth - 1] : nullptr;
}
inline const FileFrame* top_frame(const FileStack& files) {
  return files.depth > 0 ? &files.frames[files.depth - 1] : nullptr;
}
// The start file is open and parsing begins: from now on the settings may refuse to follow.
inline void note_parsing_started(FileStack* files) { files->parsing_started = true; }
// The parser reduced the top file's end-of-file mark: a line end pops the file.
inline void note_end_of_file_taken(FileStack* files) { files->eof_pending = true; }
inline bool end_of_file_taken(const FileStack& files) { return files.eof_pending; }
// The extension the extension map replaced in the last open's target ("" when none).
inline const std::string& replaced_extension(const FileStack& files) {
  return files.remembered_extension;
}
// The top file's line counter (0 when none is open).
int32_t top_line_counter(const FileStack& files);
// The line a word read now stands on: the line being read, unless it was counted at a ";".
int32_t line_being_read(const FileStack& files);
// The top file's display name ("" when none is open).
std::string top_display_name(const FileStack& files);

#endif  // VESPRA_ANALYSIS_FILE_STACK_H
