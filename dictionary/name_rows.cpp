// dictionary/name_rows.cpp: reading a system table once and grouping its rows by name (see the
// header for when the grouping answers as the per-name selection does).
#include "dictionary/name_rows.h"

#include <cstring>


namespace {

bool is_letter_or_digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char fold_letter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The letters and digits of an 8-character name field before its blanks, or false when the
// field is anything else.
bool plain_field(const uint8_t* field, std::string* name) {
  int length = 0;
  while (length < kNameChars && is_letter_or_digit(static_cast<char>(field[length]))) ++length;
  for (int i = length; i < kNameChars; ++i)
    if (field[i] != ' ') return false;
  name->assign(reinterpret_cast<const char*>(field), static_cast<size_t>(length));
  return true;
}

// A name asked for, without its trailing blanks, or false when it is not 1-8 letters and digits.
bool plain_name(const std::string& stored, std::string* name) {
  *name = trim_name(pad8(stored).c_str());
  if (name->empty()) return false;
  for (char c : *name)
    if (!is_letter_or_digit(c)) return false;
  return true;
}

bool usual_characters(const int16_t* special_chars, const char* null_text) {
  return special_chars[0] == ' ' && special_chars[1] == ',' && special_chars[4] == '"' &&
         !is_letter_or_digit(null_text[0]);
}

// The names joined into one key, folded when letter case is ignored.
std::string key_of(const std::vector<std::string>& names, bool fold) {
  std::string key;
  for (const std::string& name : names) {
    for (char c : name) key += fold ? fold_letter(c) : c;
    key += ' ';
  }
  return key;
}

// The column is TEXT 8 at the offset and has no index.
bool plain_column(DbHandle* db, const char* table, const NameColumn& column) {
  auto* list = static_cast<ColumnListEntry*>(Vqcolumnlist(db, table, column.name));
  if (list == nullptr) return false;
  bool plain = list[0].name[0] != '\0' && list[0].type == kTypeText &&
               list[0].length == kNameChars && list[0].offset == column.offset &&
               list[0].index_flag == 0;
  Vqfree(list);
  return plain;
}

}  // namespace

NameRows load_name_rows(DbHandle* db, const char* table, const std::vector<NameColumn>& columns) {
  NameRows out;
  const LibSettings* settings = Vqsettings();
  // With locking active other processes may add rows while the report is written; each
  // selection then reads the table as it is at that moment.
  if (db == nullptr || settings == nullptr || db->locking_active != 0 ||
      !usual_characters(settings->special_chars, settings->null_text) ||
      !usual_characters(db->settings.special_chars, db->settings.null_text))
    return out;
  for (const NameColumn& column : columns)
    if (!plain_column(db, table, column)) return out;
  out.fold = settings->option_flags[0] == 0;
  TableCursor* cursor = open_system_table(db, table);
  if (cursor == nullptr) return out;
  bool plain = true;
  for (;;) {
    const char* raw = Vqnextrow(cursor);
    if (raw == nullptr) break;
    StoredRow row = stored_row(cursor, raw);
    std::vector<std::string> names;
    for (const NameColumn& column : columns) {
      std::string name;
      if (row.length < column.offset + kNameChars ||
          static_cast<int>(row.bytes.size()) < column.offset + kNameChars ||
          !plain_field(row.bytes.data() + column.offset, &name)) {
        plain = false;
        break;
      }
      names.push_back(name);
    }
    if (!plain) break;
    out.by_names[key_of(names, out.fold)].push_back(out.rows.size());
    out.rows.push_back(std::move(row));
  }
  int16_t code = 0;
  Vqstatus(&code);
  Vqclosetable(cursor);
  // Only a table read to its end (status -1) holds every row a selection could give.
  out.usable = plain && code == kStatusEndOfData;
  return out;
}

const std::vector<size_t>* rows_named(const NameRows& rows, const std::vector<std::string>& names) {
  static const std::vector<size_t> kNone;
  if (!rows.usable) return nullptr;
  std::vector<std::string> plain(names.size());
  for (size_t i = 0; i < names.size(); ++i)
    if (!plain_name(names[i], &plain[i])) return nullptr;
  auto found = rows.by_names.find(key_of(plain, rows.fold));
  return found == rows.by_names.end() ? &kNone : &found->second;
}
