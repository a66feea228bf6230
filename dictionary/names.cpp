// dictionary/names.cpp: stored names, look-up keys, system tables, row buffers and name lists.
#include "dictionary/names.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_set>

std::string trim_name(const char* field) {
  char out[kNameChars + 1];
  std::memset(out, ' ', kNameChars);
  out[kNameChars] = '\0';
  for (int i = 0; i < kNameChars && field[i] != '\0'; ++i) out[i] = field[i];
  for (int i = kNameChars - 1; i >= 0 && (out[i] == ' ' || out[i] == '\0'); --i) out[i] = '\0';
  return std::string(out);
}

std::string pad8(const std::string& name) {
  std::string out = name.substr(0, kNameChars);
  out.resize(kNameChars, ' ');
  return out;
}

bool same8(const void* a, const void* b) { return std::memcmp(a, b, kNameChars) == 0; }

std::string dictionary_key(std::string_view name, bool case_sensitive) {
  std::string key(name.substr(0, kNameChars));
  size_t end = key.find('\0');
  if (end != std::string::npos) key.resize(end);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  if (!case_sensitive)
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

bool is_system_table(const char* name) {
  static const char* const kSystemTables[] = {"RULES",    "PASSTAB",  "REPORTS", "VIEWWHER",
                                              "VIEWCOND", "COMPCOLS", "FORMS",   "VIEWS"};
  for (const char* s : kSystemTables)
    if (std::strcmp(name, s) == 0) return true;
  return false;
}

bool where_value(const DbHandle* db, const std::string& name, std::string* value) {
  return where_text_value(db, trim_name(pad8(name).c_str()), value);
}

bool where_text_value(const DbHandle* db, const std::string& text, std::string* value) {
  const char quote = db == nullptr ? '"' : static_cast<char>(db->settings.special_chars[4] & 0xFF);
  if (quote == '\0') {  // nothing to quote with: the name must be one bare word as it stands
    const std::string breaks{' ', static_cast<char>(db->settings.special_chars[0] & 0xFF),
                             static_cast<char>(db->settings.special_chars[1] & 0xFF), '(', ')', '='};
    if (text.find_first_of(breaks) != std::string::npos) return false;
    *value = text;
    return true;
  }
  std::string out(1, quote);
  for (char c : text) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  *value = out;
  return true;
}

std::string where_clause(const DbHandle* db, std::initializer_list<std::string> words) {
  return where_clause(db, std::vector<std::string>(words));
}

std::string where_clause(const DbHandle* db, const std::vector<std::string>& words) {
  char separator = ' ';
  if (db != nullptr) {
    const char quote = static_cast<char>(db->settings.special_chars[4] & 0xFF);
    auto usable = [quote](char c) {
      return c != '\0' && c != quote && !std::isalnum(static_cast<unsigned char>(c)) && c != '(' &&
             c != ')' && c != '=';
    };
    const char blank = static_cast<char>(db->settings.special_chars[0] & 0xFF);
    const char delimiter = static_cast<char>(db->settings.special_chars[1] & 0xFF);
    if (usable(blank))
      separator = blank;
    else if (usable(delimiter))
      separator = delimiter;
  }
  std::string clause = "WHERE";
  for (const std::string& w : words) clause += separator + w;
  return clause;
}

TablePasswords table_passwords(const DbHandle* db, const std::string& name) {
  TablePasswords out{std::string(kNameChars, ' '), std::string(kNameChars, ' ')};
  const std::string want = pad8(name);
  if (db == nullptr || db->tables == nullptr) return out;
  for (int i = 0; i < db->table_count; ++i) {
    const TableDef& t = db->tables[i];
    if (pad8(trim_name(t.name)) != want) continue;
    out.read = trim_name(t.read_password);
    out.modify = trim_name(t.modify_password);
    break;
  }
  return out;
}

bool password_set(const std::string& password) {
  const std::string p = trim_name(pad8(password).c_str());
  return !p.empty() && p != "NONE";
}

namespace {

// The place of the directory entry whose name is exactly name (case counts), or -1.
int16_t exact_entry(const DbHandle* db, const char* name) {
  if (db == nullptr || db->tables == nullptr || name == nullptr) return -1;
  for (int16_t i = 0; i < db->table_count; ++i)
    if (std::strncmp(db->tables[i].name, name, sizeof db->tables[i].name) == 0) return i;
  return -1;
}

}  // namespace

TableCursor* open_system_table(DbHandle* db, const char* name) {
  // By the entry's place when there is one of exactly this name: a user table whose name differs
  // only in case (rules beside RULES) comes first for a name.
  const int16_t place = exact_entry(db, name);
  TableCursor* cursor = place >= 0 ? Vqopentableat(db, place) : Vqopentable(db, name);
  int16_t code = 0;
  Vqstatus(&code);
  if (cursor == nullptr) return nullptr;
  if (code != 0 || cursor->table == nullptr || std::strcmp(cursor->table->name, name) != 0) {
    Vqclosetable(cursor);
    return nullptr;
  }
  return cursor;
}

void* entry_column_list(DbHandle* db, const char* name) {
  const int16_t place = exact_entry(db, name);
  return place >= 0 ? Vqcolumnlistat(db, place) : Vqcolumnlist(db, name, nullptr);
}

std::vector<uint8_t> row_buffer_for(const TableCursor* cursor) {
  // Vqfetch writes one row, never more than DBLIB_MAX_ROW_BYTES, however large the cursor's own
  // buffer is; a larger buffer would only make fetch_row() clear bytes no row ever reaches.
  int32_t row_room = cursor != nullptr ? std::min<int32_t>(cursor->buffer_size, DBLIB_MAX_ROW_BYTES) : 0;
  size_t bytes = kMinRowBytes;
  if (row_room + 1 > static_cast<int32_t>(bytes)) bytes = static_cast<size_t>(row_room) + 1;
  return std::vector<uint8_t>(bytes, 0);
}

bool fetch_row(TableCursor* cursor, std::vector<uint8_t>* buffer) {
  if (cursor == nullptr) return false;
  if (Vqfetch(cursor, buffer->data()) == 0) return false;
  int length = cursor->row_bytes;
  if (length < 0) length = 0;
  if (static_cast<size_t>(length) < buffer->size())
    std::memset(buffer->data() + length, 0, buffer->size() - static_cast<size_t>(length));
  return true;
}

std::vector<uint8_t> copy_row(const TableCursor* cursor, const char* row, int* length) {
  int n = cursor != nullptr && cursor->row_bytes > 0 ? cursor->row_bytes : 0;
  std::vector<uint8_t> out(static_cast<size_t>(std::max(n + 1, kMinRowBytes)), 0);
  if (row != nullptr && n > 0) std::memcpy(out.data(), row, static_cast<size_t>(n));
  if (length != nullptr) *length = n;
  return out;
}

StoredRow stored_row(const TableCursor* cursor, const char* row) {
  StoredRow out;
  out.bytes = copy_row(cursor, row, &out.length);
  return out;
}

int16_t row_word(const uint8_t* row, int offset) {
  return static_cast<int16_t>(row[offset] | (row[offset + 1] << 8));
}

namespace {

int fold(char c) { return std::toupper(static_cast<unsigned char>(c)); }

bool less_ignoring_case(const std::string& a, const std::string& b) {
  for (int i = 0; i < kNameChars; ++i) {
    int x = fold(a[static_cast<size_t>(i)]), y = fold(b[static_cast<size_t>(i)]);
    if (x != y) return x < y;
  }
  return false;
}

}  // namespace

bool scan_row_names(TableCursor* cursor, char pad, const std::function<bool(const char* name)>& take) {
  if (cursor == nullptr) return false;
  std::vector<uint8_t> row = row_buffer_for(cursor);
  char previous[kNameChars], name[kNameChars];
  std::memset(previous, ' ', kNameChars);
  while (fetch_row(cursor, &row)) {
    const int stored = std::clamp<int>(cursor->row_bytes, 0, kNameChars);
    std::memset(name, pad, kNameChars);
    std::memcpy(name, row.data(), static_cast<size_t>(stored));
    if (std::memcmp(name, previous, kNameChars) == 0) continue;
    if (!take(name)) return false;
    std::memcpy(previous, name, kNameChars);
  }
  int16_t code = 0;
  Vqstatus(&code);
  return code == kStatusEndOfData;
}

std::vector<std::string> collect_names(TableCursor* cursor) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  scan_row_names(cursor, '\0', [&](const char* name) {
    std::string text(name, kNameChars);
    if (seen.insert(text).second) names.push_back(std::move(text));
    return true;
  });
  std::stable_sort(names.begin(), names.end(), less_ignoring_case);
  return names;
}
