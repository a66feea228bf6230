// appxref/listings.cpp: the call tree, the file list and appending listings.
// The file list keeps the names already listed in a set (case-blind), so building it is linear
// in the size of the tree.
#include "appxref/listings.h"

#include <cstdio>
#include <unordered_set>

#include "appxref/call_tree.h"
#include "appxref/config.h"

namespace {

// Selects the nodes printed in the call tree. Nodes of other kinds, such as CHOOSE or DISPLAY, are
// passed over.
bool is_flow_kind(int kind) {
  switch (kind) {
    case kKindStart: case kTokRun: case kTokInput: case kTokCall: case kTokZip:
    case kTokPlayback: case kTokExit: case kTokQuit: case kKindQuitAlone:
      return true;
    default:
      return false;
  }
}

// Narrower than is_flow_kind: CALL, ZIP and PLAYBACK appear in the call tree, but their targets do
// not enter the file list.
bool is_followed_kind(int kind) {
  return kind == kTokRun || kind == kTokInput || kind == kTokQuit || kind == kKindStart;
}

// Tests the writer once after a whole listing instead of after each put; a failure ends the run
// through fatal(4).
void check_written(const TextFile* writer) {
  if (text_file_failed(writer)) fatal(4);
}

}  // namespace

std::string call_tree_lines(const AppxrefRun* run) {
  std::string lines;
  for (int32_t index : walk_call_tree(run->tree)) {
    const CallNode& node = run->tree.nodes[index];
    if (!is_flow_kind(node.kind) || !node.text.has_value()) continue;
    char number[16];
    std::snprintf(number, sizeof number, "%5d     ", static_cast<int>(node.line));
    lines += number + *node.text + "\n";
  }
  return lines;
}

void write_call_tree(AppxrefRun* run) {
  text_file_put(&run->output, call_tree_lines(run));
  check_written(&run->output);
}

// Works on a copy of the name because map_extension changes it in place and the tree must keep its
// own. Comparison is by the upper-case form after mapping, so A.CMD and a.cmd give one entry,
// spelled as first met.
std::vector<std::string> file_list(AppxrefRun* run) {
  std::vector<std::string> names;
  std::unordered_set<std::string> listed;
  for (int32_t index : walk_call_tree(run->tree)) {
    const CallNode& node = run->tree.nodes[index];
    if (!is_followed_kind(node.kind) || node.found == 0 || !node.file.has_value()) continue;
    std::string name = *node.file;
    map_extension(&run->config, &name);  // the name the file was opened with
    if (listed.insert(upper_text(name)).second) names.push_back(name);
  }
  return names;
}

// Writes one name per line; failing to create or to close the file ends the run.
void write_file_list(AppxrefRun* run) {
  TextFile list;
  if (!text_file_create(&list, "KY_files.tmp")) fatal(4);
  for (const std::string& name : file_list(run)) text_file_put(&list, name + "\n");
  if (!text_file_close(&list)) fatal(4);
}

// An input that cannot be opened adds nothing and is no error.
void append_file(TextFile* output, const std::string& name) {
  TextReader input;
  if (!reader_open(&input, name)) return;
  std::string block;
  // The character stays an int until the end test, so that the negative end result is told apart
  // from a byte.
  for (int c; (c = reader_get(&input)) >= 0;) {
    block.push_back(static_cast<char>(c));
    // Passing the text on in blocks of 65536 bytes keeps memory use bounded however long the input
    // is.
    if (block.size() >= 65536) {
      text_file_put(output, block);
      block.clear();
    }
  }
  // Writes the last, partly filled block, which the loop leaves behind.
  text_file_put(output, block);
  reader_close(&input);
}
