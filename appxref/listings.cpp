// appxref/listings.cpp: the call tree, the file list and appending listings.
#include "appxref/listings.h"

#include <cstdio>

#include "analysis/text_reader.h"
#include "appxref/exit_codes.h"

namespace {

void check_written(const TextFile* writer) {
  if (text_file_failed(writer)) fatal(kAppxrefListingFailed, text_file_error(writer));
}

}  // namespace

std::string call_tree_lines(const CallTree& tree) {
  std::string lines;
  for (int32_t index : walk_call_tree(tree)) {
    const CallNode& node = tree.nodes[index];
    if (!is_flow_kind(node.kind) || !node.text.has_value()) continue;
    char number[16];
    std::snprintf(number, sizeof number, "%5d     ", static_cast<int>(node.line));
    lines += number + *node.text + "\n";
  }
  return lines;
}

void write_call_tree(AppxrefRun* run) {
  text_file_put(&run->output, call_tree_lines(run->model.tree));
  check_written(&run->output);
}

void write_file_list(AppxrefRun* run) {
  TextFile list;
  // A fixed name in the current directory: a link planted under it is refused.
  if (!text_file_create(&list, "KY_files.tmp", FileLineEnds::kCrLf, OutputLinks::kNoFollow))
    fatal(kAppxrefListingFailed, text_file_error(&list));
  for (const std::string& name : run->model.files_read) text_file_put(&list, name + "\n");
  if (!text_file_close(&list)) fatal(kAppxrefListingFailed, text_file_error(&list));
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
