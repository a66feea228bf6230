// tools/vqbuild/csv_import.cpp: the CSV reader behind "import".
#include "tools/vqbuild/csv_import.h"

#include <filesystem>
#include <fstream>

#include "tools/vqbuild/build_error.h"

namespace {

// Reads one record starting at *pos into fields; returns false at the end of the text.
// *csv_line is the line the record starts on and advances past it.
bool read_record(const std::string& s, size_t* pos, int* csv_line, int start_line, int desc_line,
                 const std::string& name, std::vector<ValueText>* fields, size_t* count) {
  size_t i = *pos;
  if (i >= s.size()) return false;
  *count = 0;
  int line = *csv_line;
  while (true) {
    // The vector only grows: its entries and their buffers are reused from record to record.
    // Entries from *count on are leftovers of earlier, longer records, so callers must go by
    // *count and not by fields->size().
    if (*count == fields->size()) fields->emplace_back();
    ValueText& f = (*fields)[(*count)++];
    f.text.clear();
    f.quoted = false;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && s[i] == '"') {
      f.quoted = true;
      ++i;
      while (true) {
        // This error names the line the record starts on, because a missing closing quote swallows
        // the text to its end and the current line would not help to find it.
        if (i >= s.size())
          fail_at(desc_line, name + " line " + std::to_string(start_line) + ": unterminated quoted field");
        char c = s[i];
        if (c == '"') {
          // A doubled quote stands for one quote and does not close the field: "a ""b""" is read
          // as a "b".
          if (i + 1 < s.size() && s[i + 1] == '"') {
            f.text.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (c == '\n') ++line;
        f.text.push_back(c);
        ++i;
      }
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
      if (i < s.size() && s[i] != ',' && s[i] != '\n' && s[i] != '\r')
        fail_at(desc_line, name + " line " + std::to_string(line) + ": text after a closing quote");
    } else {
      size_t b = i;
      while (i < s.size() && s[i] != ',' && s[i] != '\n' && s[i] != '\r') ++i;
      size_t e = i;
      while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
      f.text.assign(s, b, e - b);
    }
    // A comma opens another field even at the end of the text, so "a," has two fields, the second
    // one empty.
    if (i < s.size() && s[i] == ',') {
      ++i;
      continue;
    }
    if (i < s.size() && s[i] == '\r') ++i;
    if (i < s.size() && s[i] == '\n') ++i;
    break;
  }
  *pos = i;
  *csv_line = line + 1;
  return true;
}

void show_progress(ProgressLine* progress, const std::string& name, size_t pos, size_t size,
                   int64_t rows) {
  // The product is taken in floating point, so a large pos cannot overflow it; an empty file
  // counts as fully read.
  const int64_t percent = size > 0 ? static_cast<int64_t>(pos * 100.0 / static_cast<double>(size)) : 100;
  progress_show(progress, "vqbuild: importing " + name + ": " + std::to_string(percent) + "% read, " +
                              progress_count(rows) + " rows");
}

// Clears the progress line however the import ends (an error is thrown as a BuildError).
struct ProgressCleared {
  ProgressLine* progress;
  ~ProgressCleared() { progress_clear(progress); }
};

}  // namespace

void import_csv(const DatabaseSpec& db, const TableSpec& table, const ImportSpec& import,
                RowEncoder* encoder, EncodedRows* rows, ProgressLine* progress) {
  std::filesystem::path path(import.path);
  if (path.is_relative() && !db.base_dir.empty()) path = std::filesystem::path(db.base_dir) / path;
  // A directory opens like a file but has no size and no bytes: only a regular file is read.
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open() || !in) fail_at(import.line, "cannot read " + path.string());
  std::string s;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) fail_at(import.line, "cannot read " + path.string());
  s.resize(static_cast<size_t>(size));
  in.seekg(0);
  in.read(s.data(), static_cast<std::streamsize>(s.size()));
  // A short read is an error, because the rest of s would still hold the zero bytes that resize()
  // put there and they would be imported as data.
  if (in.gcount() != static_cast<std::streamsize>(s.size())) fail_at(import.line, "cannot read " + path.string());
  const std::string name = import.path;

  std::vector<ValueText> fields;
  size_t count = 0, pos = 0;
  int csv_line = 1;
  // With a header: column k of the table takes CSV field map[k] (-1: null).
  std::vector<int> map;
  if (import.header) {
    if (!read_record(s, &pos, &csv_line, 1, import.line, name, &fields, &count))
      fail_at(import.line, name + ": no header line");
    map.assign(table.columns.size(), -1);
    for (size_t f = 0; f < count; ++f) {
      // Header names must equal the column names exactly, case included. If the header names a
      // column twice, the later field is the one used; a column it does not name keeps -1.
      size_t k = 0;
      while (k < table.columns.size() && table.columns[k].name != fields[f].text) ++k;
      if (k == table.columns.size())
        fail_at(import.line, name + " line 1: table " + table.name + " has no column \"" + fields[f].text + "\"");
      map[k] = static_cast<int>(f);
    }
  }
  std::vector<ValueText> ordered(table.columns.size());
  rows->bytes.reserve(rows->bytes.size() + s.size() * 2);
  ProgressCleared cleared{progress};
  int64_t imported = 0;
  while (true) {
    if (progress_due(progress)) show_progress(progress, name, pos, s.size(), imported);
    int line = csv_line;
    if (!read_record(s, &pos, &csv_line, line, import.line, name, &fields, &count)) break;
    // Only a single empty field without quotes is skipped. A line holding just "" is a row with
    // one value.
    if (count == 1 && fields[0].text.empty() && !fields[0].quoted) continue;  // a blank line
    std::string where = name + " line " + std::to_string(line) + ": ";
    if (import.header) {
      for (size_t k = 0; k < map.size(); ++k) {
        // A record shorter than the header leaves its remaining columns null. Without the test
        // against count, the value of an earlier record would be taken from the reused fields.
        if (map[k] >= 0 && static_cast<size_t>(map[k]) < count) {
          ordered[k] = fields[map[k]];
        } else {
          ordered[k].text.clear();
          ordered[k].quoted = false;
        }
      }
      encoder->encode(ordered, ordered.size(), import.deleted, import.line, where, rows);
    } else {
      encoder->encode(fields, count, import.deleted, import.line, where, rows);
    }
    ++imported;
  }
}
