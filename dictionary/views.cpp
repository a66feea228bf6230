// dictionary/views.cpp: decoding view definitions from VIEWS and VIEWWHER rows.
#include "dictionary/views.h"

#include <cstring>

#include "dictionary/names.h"

namespace {

std::string trimmed(const uint8_t* field) {
  return trim_name(std::string(reinterpret_cast<const char*>(field), kNameChars).c_str());
}

}  // namespace

void add_view_row(std::vector<ViewLine>* lines, const uint8_t* row) {
  const uint8_t* column = row + 8;
  const uint8_t* table = row + 16;
  if (!lines->empty() && same8(column, lines->back().column.data())) {
    lines->back().tables.push_back(trimmed(table));
    return;
  }
  ViewLine line;
  line.column.assign(reinterpret_cast<const char*>(column), kNameChars);
  line.first_table.assign(reinterpret_cast<const char*>(table), kNameChars);
  line.tables.push_back(trimmed(table));
  lines->push_back(std::move(line));
}

std::vector<ViewLine> read_view_lines(DbHandle* db, const std::string& name) {
  std::vector<ViewLine> lines;
  const std::string want = pad8(name);
  std::string value;
  if (!where_value(db, want, &value)) return lines;
  TableCursor* cursor = open_system_table(db, "VIEWS");
  if (cursor == nullptr) return lines;
  Vqwhere(cursor, where_clause(db, {"VIEWNAME", "EQ", value}).c_str());  // rows are checked below
  std::vector<uint8_t> row = row_buffer_for(cursor);
  while (fetch_row(cursor, &row))
    if (same8(row.data(), want.data())) add_view_row(&lines, row.data());
  Vqclosetable(cursor);
  return lines;
}

bool view_where_row_named(const uint8_t* row) {
  bool blank = true;
  for (int i = 0; i < kNameChars; ++i) {
    if (row[i] == '\0') return false;
    if (row[i] != ' ') blank = false;
  }
  return !blank;
}

bool decode_view_where(const uint8_t* row, int length, std::vector<WhereToken>* tokens) {
  tokens->clear();
  const long n = length >= 14 ? row_word(row, 12) : -1;
  if (n < 0 || 16 + 4 * n > length) return false;
  const long slots = 16 + 4 * n;
  for (long i = 0; i < n; ++i) {
    const long s = row_word(row, static_cast<int>(16 + 2 * i));
    const long chars = row_word(row, static_cast<int>(16 + 2 * n + 2 * i));
    const long start = slots + 4 * (s - 1);
    if (s < 1 || chars < 0 || start + chars > length) {
      tokens->clear();
      return false;
    }
    const char* text = reinterpret_cast<const char*>(row + start);
    WhereToken token;
    token.has_blank = std::memchr(text, ' ', static_cast<size_t>(chars)) != nullptr;
    token.text.assign(text, strnlen(text, static_cast<size_t>(chars)));
    tokens->push_back(std::move(token));
  }
  return true;
}

bool read_view_where(DbHandle* db, const std::string& name, std::vector<WhereToken>* tokens) {
  tokens->clear();
  const std::string want = pad8(name);
  std::string value;
  if (!where_value(db, want, &value)) return false;
  TableCursor* cursor = open_system_table(db, "VIEWWHER");
  if (cursor == nullptr) return false;
  int16_t code = 0;
  Vqwhere(cursor, where_clause(db, {"VIEWNAME", "=", value}).c_str());
  Vqstatus(&code);
  const char* raw = code == 0 ? Vqnextrow(cursor) : nullptr;
  int length = 0;
  std::vector<uint8_t> row = copy_row(cursor, raw, &length);
  Vqclosetable(cursor);
  if (raw == nullptr || !view_where_row_named(row.data()) || !same8(row.data(), want.data()))
    return false;
  return decode_view_where(row.data(), length, tokens);
}

std::string view_where_text(DbHandle* db, const std::string& name, const std::string& column) {
  std::vector<WhereToken> tokens;
  if (!read_view_where(db, name, &tokens) || tokens.empty()) return std::string();
  // The first token is compared as an 8-character field of at most its stored characters.
  if (pad8(tokens[0].text) != pad8(column)) return std::string();
  return where_tokens_text(tokens);
}

std::string where_tokens_text(const std::vector<WhereToken>& tokens) {
  std::string out;
  for (const WhereToken& t : tokens) {
    if (t.has_blank) out += '"';
    out += t.text;
    if (t.has_blank) out += '"';
    out += ' ';
  }
  return out;
}

bool view_where_words(const DbHandle* db, const std::vector<WhereToken>& tokens,
                      std::vector<std::string>* words) {
  words->clear();
  const std::string breaks{' ', static_cast<char>(db->settings.special_chars[0] & 0xFF),
                           static_cast<char>(db->settings.special_chars[1] & 0xFF),
                           static_cast<char>(db->settings.special_chars[4] & 0xFF)};
  for (const WhereToken& t : tokens) {
    if (!t.has_blank && !t.text.empty() && t.text.find_first_of(breaks) == std::string::npos) {
      words->push_back(t.text);
      continue;
    }
    std::string value;
    if (!where_text_value(db, t.text, &value) || value == t.text) return false;
    words->push_back(std::move(value));
  }
  return true;
}
