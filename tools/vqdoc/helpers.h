// tools/vqdoc/helpers.h: the programs vqdoc runs (the tool set's own, found beside vqdoc's
// executable, and Graphviz's dot), and the files it reads whole.
// Guarantees:
//   1. A program of the tool set is taken from vqdoc's own installation or build tree before
//      PATH, so one vqdoc always runs the programs of its own version.
//   2. No program is run through a shell, and every program gets vqdoc's environment unchanged;
//      one started in the background runs in the directory it is given.
#ifndef VESPRA_TOOLS_VQDOC_HELPERS_H
#define VESPRA_TOOLS_VQDOC_HELPERS_H

#include <string>
#include <string_view>
#include <vector>

struct HelperResult {
  int status = -1;       // the exit status, -1 when it did not start or was stopped
  std::string output, errors;
};

// The path of a program of the tool set (dictdoc, appxref, lstview, vqdict, vqlint), "" when
// none is found.
std::string tool_program(const std::string& name);

// Runs a program with its arguments, input on its standard input, and waits for it.
HelperResult run_helper(const std::string& program, const std::vector<std::string>& args,
                        const std::string& input = "");

// Starts a program in the background in dir, its output and messages into the files out and err.
// Returns the handle for wait_helper(), or -1 when it cannot be started.
int start_helper(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                 const std::string& out, const std::string& err);
// Waits for it: its exit status, or -1.
int wait_helper(int handle);

// The first line of a program's messages, for a one-line reason.
std::string first_line(const std::string& text);
// How a program of the tool set failed, for a reason: "exit code 3: dictdoc: cannot ...", its
// first line of messages shown as a page shows text; "it did not start, or was stopped".
std::string helper_failure(int status, const std::string& errors);

// Reads a whole file (host path); false when it cannot be read.
bool read_whole_file(const std::string& path, std::string* bytes);
// Writes a whole file of the work folder (host path, created or emptied) through the checked
// output; false, with the reason naming the file in *why (when not null), when any of it cannot
// be written.
bool write_file_bytes(const std::string& path, std::string_view bytes, std::string* why = nullptr);

// A file of the tool set's data directories, as the programs look for their message files
// (message_directories() of common/messages.h: the DATA_DIR setting, else the installed data
// directory, and from the build tree the source tree's messages), "" when none has it.
std::string data_file(const std::string& name);

// A message file of the tool set ("dict.msg"), absolute: in the current directory, else where
// data_file() finds it. "" when none is found.
std::string message_file(const std::string& name);

// The absolute host path of a DOS-form name ("" when its directory does not exist).
std::string absolute_path(const std::string& name);

#endif  // VESPRA_TOOLS_VQDOC_HELPERS_H
