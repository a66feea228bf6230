// tools/vqdoc/gather_application.cpp: the application, from a run of appxref in a work folder.
// appxref is run with the application's TAVO.CFG (its extension map, and its call tree indent
// when that can be read back as the nesting; else two blanks a level, and a second run makes the
// printable listing with the application's own), DirPrefix the start file's directory,
// and the message file ky_call.msg, all in the work folder, where it leaves its listings:
//   KY_files.tmp   the command files read, in the order read, as opened
//   KY_XREF.tmp    every node of the call tree: procedure, file, calling file, kind, line
//   CALLTREE.LST   the call tree (one line per flow statement, in the order of the nodes)
//   errlist.txt    the error list
// Guarantees:
//   1. The application's directory is only read; everything appxref writes lies in the work folder.
//   2. A start file that cannot be opened, and one whose first word breaks the start rule, are
//      failures with their own reason; missing targets and syntax errors are part of the model.
#include <strings.h>

#include <algorithm>
#include <map>
#include <cstdlib>
#include <sstream>

#include "platform/platform.h"
#include "tools/vqdoc/gather.h"
#include "tools/vqdoc/helpers.h"
#include "tools/vqdoc/site_text.h"

namespace {

constexpr int kConfigBytes = 174;
constexpr int kIndentPerLevel = 2;  // the call tree's indent when the application's cannot be read back
constexpr int kMaxReadableIndent = 5;  // nine levels of 5 blanks stay within the tree's 48 blanks

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string base_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The command words of the cross-reference, by kind (the analyser's own table cut to three
// letters is what its listing shows; here the whole word is shown).
std::string command_word(int kind) {
  static const std::map<int, const char*> kWords = {
      {1, "START"},    {257, "RUN"},     {258, "INPUT"},    {259, "CALL"},    {260, "ZIP"},
      {261, "CHOOSE"}, {262, "DISPLAY"}, {263, "PLAYBACK"}, {281, "RETURN"},  {282, "EXIT"},
      {283, "QUIT TO"}, {284, "QUIT"},   {285, "RENAME"},   {295, "ERASE"},   {296, "COPY"},
      {297, "RELOAD"}, {298, "RESTORE"}, {299, "TYPE"},     {300, "ENTER"},   {302, "LOAD"},
      {304, "RECORD"}, {305, "OPEN"},    {310, "OUTPUT"},   {313, "DEFINE"}};
  auto it = kWords.find(kind);
  return it == kWords.end() ? std::to_string(kind) : it->second;
}

bool in_call_tree(int kind) {
  switch (kind) {
    case 1: case 257: case 258: case 259: case 260: case 263: case 282: case 283: case 284: return true;
    default: return false;
  }
}

std::vector<std::string> split_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < bytes.size()) {
    size_t end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    from = end + 1;
  }
  return lines;
}

// The extension map of TAVO.CFG: a name's extension, compared over its first three letters
// with each pair's source in turn, takes the pair's replacement.
struct ExtensionMap {
  std::string pairs[3][2];  // replacement, source
  std::string map(const std::string& name) const {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return name;
    std::string out = name;
    for (const auto& pair : pairs) {
      if (pair[1].empty()) continue;
      const std::string ext = out.substr(dot + 1, 3);
      if (strcasecmp(ext.c_str(), pair[1].c_str()) == 0) out.replace(dot + 1, std::min<size_t>(3, out.size() - dot - 1), pair[0]);
    }
    return out;
  }
};

std::string config_field(const std::string& bytes, size_t at) {
  std::string field = at < bytes.size() ? bytes.substr(at, 3) : "";
  field = field.substr(0, field.find('\0'));
  while (!field.empty() && field.back() == ' ') field.pop_back();
  return field;
}

// The application's TAVO.CFG (the current directory's, else the application directory's), or
// an empty configuration. When its call tree indent cannot be read back as the nesting (0, or
// more than kMaxReadableIndent blanks a level), the analysis runs with kIndentPerLevel instead
// and *indent says which one it runs with.
std::string work_config(const std::string& app_dir, ExtensionMap* map, std::string* original, int* indent) {
  std::string bytes;
  if (!read_whole_file("TAVO.CFG", &bytes)) read_whole_file(app_dir + "/TAVO.CFG", &bytes);
  bytes.resize(kConfigBytes, '\0');
  *original = bytes;
  for (int i = 0; i < 3; ++i) {
    map->pairs[i][0] = config_field(bytes, 6 + 6 * static_cast<size_t>(i));
    map->pairs[i][1] = config_field(bytes, 9 + 6 * static_cast<size_t>(i));
  }
  *indent = std::atoi(bytes.substr(0, 6).c_str());
  if (*indent >= 1 && *indent <= kMaxReadableIndent) return bytes;
  *indent = kIndentPerLevel;
  bytes.replace(0, 6, "     " + std::to_string(kIndentPerLevel));
  return bytes;
}

class FileKeys {
 public:
  FileKeys(const std::vector<DocFile>& files, const std::string& prefix, const ExtensionMap& map)
      : prefix_(prefix), map_(map) {
    for (const DocFile& f : files) by_folded_.emplace(fold_case(f.key), f.key);
    for (const auto& [folded, key] : by_folded_) {
      std::string base = base_of(key);
      by_short_.emplace(fold_case(base.substr(0, std::min<size_t>(8, base.find('.')))), key);
    }
  }
  // The key of the file a name stands for, "" when the analysis read no such file.
  std::string key_of(const std::string& name) const {
    if (name.empty()) return "";
    const std::string path = name.find('/') != std::string::npos || name[0] == '.' ? name : prefix_ + name;
    for (const std::string& candidate : {path, map_.map(path)}) {
      auto it = by_folded_.find(fold_case(candidate));
      if (it != by_folded_.end()) return it->second;
    }
    return "";
  }
  // The file whose name, cut at its first "." to 8 characters, is the error list's file column.
  std::string key_of_short(const std::string& short_name) const {
    auto it = by_short_.find(fold_case(short_name));
    return it == by_short_.end() ? "" : it->second;
  }

 private:
  std::string prefix_;
  const ExtensionMap& map_;
  std::map<std::string, std::string> by_folded_;
  std::map<std::string, std::string> by_short_;  // the error list's file column -> key
};

void read_files(const std::string& list, const std::string& prefix, DocApplication* app) {
  for (const std::string& name : split_lines(list)) {
    if (name.empty()) continue;
    DocFile file;
    file.key = name;
    file.name = show_text(name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name);
    std::string bytes;
    file.readable = read_whole_file(name, &bytes);
    if (!bytes.empty() && bytes.back() == '\x1a') bytes.pop_back();  // a closing Ctrl-Z
    for (const std::string& raw : split_lines(bytes)) file.lines.push_back({show_text(raw)});
    app->files.push_back(std::move(file));
  }
}

std::string first_word(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos) return "";
  size_t end = line.find_first_of(" \t;", i);
  return line.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

// A procedure of a procedure file: its name is the first word of the line after $COMMAND.
void read_procedures(DocApplication* app) {
  for (const DocFile& f : app->files) {
    for (size_t i = 0; i + 1 < f.lines.size(); ++i) {
      const std::string word = first_word(f.lines[i].text);
      if (word.size() < 8 || strncasecmp(word.c_str(), "$COMMAND", 8) != 0) continue;
      const std::string name = first_word(f.lines[i + 1].text);
      if (!name.empty()) app->procedures.push_back({name, f.key, static_cast<int>(i) + 2});
    }
  }
}

struct RawNode {
  std::string procedure, file, calling;
  int kind = 0, line = 0;
};

std::vector<RawNode> read_nodes(const std::string& dump) {
  std::vector<RawNode> nodes;
  std::istringstream in(dump);
  std::string w[5];
  auto field = [](const std::string& s) { return s == "(null)" ? std::string() : s; };
  while (in >> w[0] >> w[1] >> w[2] >> w[3] >> w[4])
    nodes.push_back({field(w[0]), field(w[1]), field(w[2]), std::atoi(w[3].c_str()), std::atoi(w[4].c_str())});
  return nodes;
}

// The statements of the call tree listing: the lines after its heading, up to the next listing.
std::vector<std::pair<int, std::string>> read_call_tree_lines(const std::string& listing) {
  std::vector<std::pair<int, std::string>> lines;
  bool in_body = false;
  for (const std::string& raw : split_lines(listing)) {
    if (raw.find("\x11SH\x10") != std::string::npos && in_body) break;
    if (raw.find("\x11" "EH\x10") != std::string::npos) {
      in_body = true;
      continue;
    }
    if (!in_body || raw.size() < 10) continue;
    lines.push_back({std::atoi(raw.substr(0, 5).c_str()), raw.substr(10)});
  }
  return lines;
}

std::vector<std::string> error_labels(const std::string& messages) {
  std::vector<std::string> labels;
  std::vector<std::string> lines = split_lines(messages);
  for (size_t i = 1; i <= 5 && i < lines.size(); ++i)
    if (lines[i].size() > 4) labels.push_back(lines[i].substr(4));
  return labels;
}

void read_errors(const std::string& list, const FileKeys& keys, DocApplication* app) {
  size_t at = 0;
  const std::string start = "\x11SB\x10", end = "\x11" "EB\x10";
  while ((at = list.find(start, at)) != std::string::npos) {
    at += start.size();
    const size_t stop = list.find(end, at);
    const std::vector<std::string> lines = split_lines(list.substr(at, stop == std::string::npos ? std::string::npos : stop - at));
    if (lines.size() >= 2 && lines[1].size() >= 16) {
      DocError e;
      e.label = show_text(lines[0]);
      std::string name = lines[1].substr(0, 9);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      e.file = show_text(name);
      e.file_key = keys.key_of_short(name);
      e.line = std::atoi(lines[1].substr(10, 5).c_str());
      e.text = show_text(lines[1].substr(16));
      app->errors.push_back(std::move(e));
    }
  }
}

}  // namespace

int gather_application(const VqdocArgs& args, const std::string& work, DocModel* model, std::string* why) {
  if (!args.start_file) return kVqdocOk;
  const std::string start_path = absolute_path(*args.start_file);
  std::string probe;
  if (start_path.empty() || !read_whole_file(start_path, &probe)) {
    *why = "the start file " + *args.start_file + " cannot be opened";
    return kVqdocApplication;
  }
  const std::string appxref = tool_program("appxref");
  const std::string messages = message_file("ky_call.msg");
  if (appxref.empty() || messages.empty()) {
    *why = appxref.empty() ? "the program appxref is not installed beside vqdoc" : "the message file ky_call.msg is not found";
    return kVqdocHelper;
  }
  const std::string app_dir = directory_of(start_path), prefix = app_dir == "/" ? "/" : app_dir + "/";
  const std::string dir = work + "/analysis";
  ExtensionMap map;
  std::string message_bytes, original;
  int indent = kIndentPerLevel;
  if (plat_make_directory(dir.c_str()) != 0 || !read_whole_file(messages, &message_bytes) ||
      !write_file_bytes(dir + "/ky_call.msg", message_bytes) ||
      !write_file_bytes(dir + "/TAVO.CFG", work_config(app_dir, &map, &original, &indent))) {
    *why = "the work folder " + dir + " cannot be written";
    return kVqdocOutput;
  }
  std::vector<std::string> words = {"80", "1", "1", "CALLTREE.LST", prefix};
  const std::string start_name = base_of(start_path);
  if (args.procedure) words.insert(words.end(), {*args.procedure, "IN", start_name});
  else words.push_back(start_name);
  HelperResult r = run_helper(appxref, words, dir);
  std::string tree, dump, list, errors;
  const bool listed = read_whole_file(dir + "/CALLTREE.LST", &tree);
  if (r.status == 9 || r.status == 10 || (r.status == 2 && !listed)) {
    *why = r.status == 9 ? (args.procedure ? "the procedure " + *args.procedure + " cannot be found in " + *args.start_file
                                           : "the start file " + *args.start_file + " cannot be opened")
         : r.status == 10 ? "the command file " + *args.start_file + " begins with a $ word; give the procedure to start as PROCEDURE IN FILE"
                          : "the procedure file " + *args.start_file + " does not begin with a $ word";
    return kVqdocApplication;
  }
  if ((r.status != 0 && r.status != 1 && r.status != 2) || !listed || !read_whole_file(dir + "/KY_XREF.tmp", &dump) ||
      !read_whole_file(dir + "/KY_files.tmp", &list)) {
    *why = "appxref failed (status " + std::to_string(r.status) + ")" + (r.errors.empty() ? "" : ": " + first_line(r.errors));
    return kVqdocHelper;
  }
  read_whole_file(dir + "/errlist.txt", &errors);
  // The printable listing keeps the application's own indent: when it is not the one read back
  // here, the analysis runs once more for it with the application's TAVO.CFG as it is.
  if (std::atoi(original.substr(0, 6).c_str()) != indent) {
    const std::string again = work + "/listing";
    if (plat_make_directory(again.c_str()) == 0 && write_file_bytes(again + "/ky_call.msg", message_bytes) &&
        write_file_bytes(again + "/TAVO.CFG", original))
      run_helper(appxref, words, again);
  }

  DocApplication app;
  app.start_command = "RUN " + (args.procedure ? *args.procedure + " IN " + *args.start_file : *args.start_file);
  read_files(list, prefix, &app);
  read_procedures(&app);
  FileKeys keys(app.files, prefix, map);
  const std::vector<RawNode> nodes = read_nodes(dump);
  const auto tree_lines = read_call_tree_lines(tree);
  const std::vector<std::string> labels = error_labels(message_bytes);
  size_t next_tree_line = 0;
  for (const RawNode& n : nodes) {
    const bool child = n.kind == 1 || n.kind == 257 || n.kind == 258 || n.kind == 283;
    DocReference ref;
    ref.kind = n.kind;
    ref.command = command_word(n.kind);
    ref.procedure = show_text(n.procedure);
    ref.file = show_text(n.file.rfind(prefix, 0) == 0 ? n.file.substr(prefix.size()) : n.file);
    ref.file_key = keys.key_of(n.file);
    ref.calling_key = n.kind == 1 ? "" : keys.key_of(n.calling);
    // A procedure without a file of its own lies in the calling file.
    if (ref.file_key.empty() && n.file.empty() && !n.procedure.empty()) ref.file_key = ref.calling_key;
    ref.line = n.line;
    if (n.kind != 1) app.references.push_back(ref);
    for (const auto& [name, key] : {std::pair{n.calling, ref.calling_key}, std::pair{n.file, ref.file_key}})
      if (!name.empty() && !key.empty()) app.key_by_name.emplace(fold_case(show_text(name)), key);
    if (!in_call_tree(n.kind) || next_tree_line >= tree_lines.size()) continue;
    const auto& [line, text] = tree_lines[next_tree_line++];
    DocCallNode node;
    const size_t blanks = text.find_first_not_of(' ');
    node.depth = blanks == std::string::npos ? 0 : static_cast<int>(blanks) / indent;
    node.line = line;
    node.text = show_text(blanks == std::string::npos ? text : text.substr(blanks));
    node.calling_key = ref.calling_key;
    node.procedure = ref.procedure;
    if (child) node.target_key = ref.file_key;
    for (const std::string& label : labels)
      if (text.size() > label.size() + 3 && text.compare(text.size() - label.size() - 1, label.size() + 1, label + ")") == 0)
        node.failed = true;
    if (node.failed) node.target_key.clear();
    app.call_tree.push_back(std::move(node));
  }
  for (const DocFile& f : app.files) app.key_by_name.emplace(fold_case(show_text(f.name)), f.key);
  read_errors(errors, keys, &app);
  model->application = std::move(app);
  return kVqdocOk;
}
