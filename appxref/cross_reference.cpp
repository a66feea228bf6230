// appxref/cross_reference.cpp: the dump, the records and the cross-reference listing.
#include "appxref/cross_reference.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "analysis/keywords.h"
#include "analysis/settings.h"
#include "analysis/text_compare.h"
#include "analysis/text_reader.h"
#include "appxref/exit_codes.h"
#include "appxref/run_state.h"

namespace {

constexpr char kDumpFile[] = "KY_XREF.tmp";
constexpr char kNull[] = "(null)";
constexpr int kContinuationIndent = 46;

std::string dump_text(const std::optional<std::string>& text) {
  return text.has_value() && !text->empty() ? *text : kNull;
}

std::string read_text(const std::string& text) {
  if (text == kNull) return std::string();
  if (text.empty() || text[0] == '.') return text;
  return base_name(text);
}

std::string padded(const std::string& text, size_t width) {
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

bool kind_dropped(int kind) {
  return kind == kKindLevelEnd || kind == kKindStart || kind == TK_RETURN || kind == TK_EXIT ||
         kind == kKindQuitAlone;
}

bool same_group(const XrefRecord& a, const XrefRecord& b) {
  return a.kind == b.kind && equal_ci(a.name, b.name) && equal_ci(a.file, b.file) &&
         equal_ci(a.calling_file, b.calling_file);
}

// A record's sort key. Each text is replaced by the rank of its capitals among all the capitals
// texts of the records, so that equal ranks mean texts equal without regard to case and rank
// order is compare_ci() order; ordering keys thus orders their records as compare_references()
// does, with integer comparisons. std::sort makes the same moves on the keys as it would on the
// records, so records that compare equal keep the places they always got.
struct SortKey {
  uint32_t name, file, calling_file;
  int16_t kind;
  int32_t line;
  uint32_t index;
};

bool key_less(const SortKey& a, const SortKey& b) {
  if (a.name != b.name) return a.name < b.name;
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.file != b.file) return a.file < b.file;
  if (a.calling_file != b.calling_file) return a.calling_file < b.calling_file;
  return a.line < b.line;
}

void sort_records(std::vector<XrefRecord>* records) {
  // Number the distinct capitals texts as met, then turn the numbers into ranks.
  std::unordered_map<std::string, uint32_t> numbers;
  std::vector<const std::string*> texts;
  auto number_of = [&](const std::string& text) {
    auto [it, added] = numbers.emplace(upper_text(text), static_cast<uint32_t>(texts.size()));
    if (added) texts.push_back(&it->first);
    return it->second;
  };
  std::vector<SortKey> keys;
  keys.reserve(records->size());
  for (size_t i = 0; i < records->size(); ++i) {
    const XrefRecord& r = (*records)[i];
    keys.push_back({number_of(r.name), number_of(r.file), number_of(r.calling_file), r.kind, r.line,
                    static_cast<uint32_t>(i)});
  }
  std::vector<uint32_t> by_text(texts.size());
  for (uint32_t n = 0; n < by_text.size(); ++n) by_text[n] = n;
  std::sort(by_text.begin(), by_text.end(),
            [&](uint32_t a, uint32_t b) { return *texts[a] < *texts[b]; });
  std::vector<uint32_t> rank(texts.size());
  for (uint32_t r = 0; r < by_text.size(); ++r) rank[by_text[r]] = r;
  for (SortKey& key : keys) {
    key.name = rank[key.name];
    key.file = rank[key.file];
    key.calling_file = rank[key.calling_file];
  }
  std::sort(keys.begin(), keys.end(), key_less);
  // Place the records in key order, cycle by cycle, without a second array of records: position
  // p takes the record keys[p].index; a position done has its key's index set to itself.
  for (uint32_t start = 0; start < keys.size(); ++start) {
    if (keys[start].index == start) continue;
    XrefRecord moved = std::move((*records)[start]);
    uint32_t at = start;
    while (keys[at].index != start) {
      uint32_t from = keys[at].index;
      (*records)[at] = std::move((*records)[from]);
      keys[at].index = at;
      at = from;
    }
    (*records)[at] = std::move(moved);
    keys[at].index = at;
  }
}

[[noreturn]] void fail_write(TextFile* writer, const std::string& why) {
  text_file_close(writer);
  fatal(kAppxrefListingFailed, why.empty() ? text_file_error(writer) : why);
}

// Writes the dump of the tree; false (the reason in *why) when the file cannot be written. The
// name is fixed, so a link planted under it is refused.
bool write_dump(const CallTree& tree, std::string* why) {
  TextFile dump;
  if (!text_file_create(&dump, kDumpFile, FileLineEnds::kCrLf, OutputLinks::kNoFollow)) {
    *why = text_file_error(&dump);
    return false;
  }
  for (int32_t index : walk_call_tree(tree)) {
    const CallNode& node = tree.nodes[index];
    if (node.kind == kKindLevelEnd) continue;
    for (const std::string& line : dump_group(node)) text_file_put(&dump, line + "\n");
  }
  if (text_file_close(&dump)) return true;
  *why = text_file_error(&dump);
  return false;
}

// Reads the dump back, group by group, into records.
bool read_dump(std::vector<XrefRecord>* records) {
  TextReader dump;
  if (!reader_open(&dump, kDumpFile)) return false;
  DumpGroup group;
  size_t filled = 0;
  std::string line;
  for (int c; (c = reader_get(&dump)) >= 0;) {
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    group[filled++] = std::move(line);
    line.clear();
    if (filled == group.size()) {
      if (std::optional<XrefRecord> record = record_from_dump(group)) records->push_back(*record);
      filled = 0;
    }
  }
  reader_close(&dump);
  return true;
}

}  // namespace

std::string base_name(const std::string& text) {
  size_t cut = text.find_last_of("\\/:");
  std::string rest = cut == std::string::npos ? text : text.substr(cut + 1);
  size_t dot = rest.rfind('.');
  std::string stem = rest.substr(0, dot);
  std::string extension = dot == std::string::npos ? std::string() : rest.substr(dot);
  return stem.substr(0, 8) + extension.substr(0, 4);
}

int compare_references(const XrefRecord& a, const XrefRecord& b) {
  if (int c = compare_ci(a.name, b.name)) return c;
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  if (int c = compare_ci(a.file, b.file)) return c;
  if (int c = compare_ci(a.calling_file, b.calling_file)) return c;
  if (a.line != b.line) return a.line < b.line ? -1 : 1;
  return 0;
}

DumpGroup dump_group(const CallNode& node) {
  return DumpGroup{dump_text(node.procedure), dump_text(node.file), dump_text(node.calling_file),
                   std::to_string(node.kind), std::to_string(node.line)};
}

std::optional<XrefRecord> record_from_dump(const DumpGroup& group) {
  XrefRecord record;
  record.kind = static_cast<int16_t>(convert_number(group[3]));
  record.line = convert_number(group[4]);
  if (kind_dropped(record.kind)) return std::nullopt;
  std::string procedure = read_text(group[0]);
  std::string file = read_text(group[1]);
  record.name = !procedure.empty() ? procedure : file;
  record.file = !procedure.empty() ? file : std::string();
  record.calling_file = read_text(group[2]);
  return record;
}

std::vector<XrefRecord> xref_records(const CallTree& tree) {
  std::vector<XrefRecord> records;
  for (int32_t index : walk_call_tree(tree)) {
    const CallNode& node = tree.nodes[index];
    if (node.kind == kKindLevelEnd) continue;
    if (std::optional<XrefRecord> record = record_from_dump(dump_group(node)))
      records.push_back(*record);
  }
  sort_records(&records);
  return records;
}

std::string cross_reference_lines(const std::vector<XrefRecord>& records, int8_t width,
                                  bool* entries) {
  std::string out;
  *entries = false;
  const XrefRecord* previous = nullptr;
  int counter = 0;
  for (const XrefRecord& record : records) {
    char text[256];
    if (previous == nullptr || !same_group(*previous, record)) {
      *entries = true;
      int length = std::snprintf(text, sizeof text, "%d", static_cast<int>(record.line));
      // "%-12s  %-12s  %-3.3s  %-12s  %d": the texts are padded to their columns, never cut.
      out += "\n" + padded(record.name, 12) + "  " + padded(record.file, 12) + "  " +
             padded(std::string(command_word_for_kind(record.kind)), 3) + "  " +
             padded(record.calling_file, 12) + "  " + text;
      counter = 48 + length;
    } else if (record.line != previous->line) {
      int length = std::snprintf(text, sizeof text, " %d", static_cast<int>(record.line));
      if (length + counter > width) {
        out += "\n" + std::string(kContinuationIndent, ' ');
        counter = 47;
      }
      out += text;
      counter += length;
    }
    previous = &record;
  }
  out += "\n";
  return out;
}

void write_cross_reference(AppxrefRun* run) {
  const CallTree& tree = run->model.tree;
  std::vector<XrefRecord> records;
  records.reserve(tree.nodes.size());  // at most one record a node: no regrowth on the way
  std::string why;
  if (!write_dump(tree, &why)) fail_write(&run->xref_out, why);
  if (!read_dump(&records)) fail_write(&run->xref_out, std::string("cannot read back ") + kDumpFile);
  sort_records(&records);
  bool entries = false;
  text_file_put(&run->xref_out, cross_reference_lines(records, run->listing.xref_width, &entries));
  if (text_file_failed(&run->xref_out)) fail_write(&run->xref_out, "");
  run->xref_non_empty = entries;
  run->xref_records = std::move(records);
}
