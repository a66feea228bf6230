// dblib/query/in_list.cpp: IN lists and sub-selects: compiling the right side of an IN condition
// into its IN operand, and testing a row against it.
// A list is read item by item, separated by the database's blank and delimiter characters (and
// any white space); a quoted item runs to the next single quote character, a doubled quote
// standing for one. Unquoted items that begin with "." and name a system variable take its value.
// Every item is converted once, here, into the stored form of the list's type. A list whose first
// word is a prefix of SELECT and whose second names a column of the database is a sub-select: the
// named table is read through a cursor of its own (with its own WHERE program and index choice),
// and the values of the column become the items.
// Invariants: items never pass the operand's block (it is grown before every append); every
// item starts at an even offset; a failed parse leaves the operand owned by the program, which
// frees it.
#include "dblib/query/in_list.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "dblib/base/frame.h"
#include "dblib/base/row_values.h"
#include "dblib/base/values.h"
#include "dblib/query/selection.h"
#include "dblib/query/where_eval.h"
#include "dblib/query/where_tokens.h"
#include "dblib/storage/dictionary/dictionary.h"

namespace dblib {

namespace {

constexpr int kNameChars = 8;

// Items collected for an IN operand, in the operand's layout.
struct ItemBuffer {
  std::vector<uint8_t> bytes;
  int32_t count = 0;

  void add_text(const char* text, size_t n) {
    bytes.insert(bytes.end(), text, text + n);
    bytes.push_back(0);
    if (bytes.size() % 2 != 0) bytes.push_back(0);
    ++count;
  }
  void add_fixed(const uint8_t* value, int width) {
    bytes.insert(bytes.end(), value, value + width);
    ++count;
  }
};

// Moves the collected items into the operand's own block.
void store_items(WhereOperand* operand, const ItemBuffer& items) {
  int32_t n = static_cast<int32_t>(items.bytes.size());
  uint8_t* block = set_operand_block(operand, n + 2);
  if (n > 0) std::memcpy(block, items.bytes.data(), static_cast<size_t>(n));
  operand->length = n;
  operand->item_count = items.count;
}

// The cell that tests condition n.
WhereCell* test_cell_of(WhereProgram* p, int32_t n) {
  for (int32_t i = p->cell_count; i > 0; --i)
    if (p->cells[i - 1].op == kCellTest && p->cells[i - 1].arg == n) return &p->cells[i - 1];
  return nullptr;
}

struct ListReader {
  const char* text;
  int end;
  int pos;
  WhereChars chars;

  bool is_separator(char c) const {
    return c == chars.blank || c == chars.delimiter ||
           std::isspace(static_cast<unsigned char>(c)) != 0;
  }
  void skip_separators() {
    while (pos < end && is_separator(text[pos])) ++pos;
  }
  bool at_end() {
    skip_separators();
    return pos >= end;
  }
  // The next item; *quoted tells whether it was written in quotes. 0 or a status.
  int next(std::string* item, bool* quoted) {
    item->clear();
    skip_separators();
    *quoted = text[pos] == chars.quote;
    if (!*quoted) {
      while (pos < end && !is_separator(text[pos])) *item += text[pos++];
      return 0;
    }
    ++pos;
    for (;;) {
      if (pos >= end) return kStatusInQuotes;
      char c = text[pos++];
      if (c != chars.quote) {
        *item += c;
        continue;
      }
      if (pos < end && text[pos] == chars.quote) {
        *item += c;
        ++pos;
        continue;
      }
      break;
    }
    return item->empty() ? kStatusInEmptyText : 0;
  }
};

// Converts one item of a literal list into the list's type and appends it. 0 or a status.
int add_literal(WhereProgram* p, ItemBuffer* items, int type, const std::string& item,
                bool quoted) {
  if (!quoted && item.size() > 1 && item[0] == '.') {
    if (SysVar* var = find_sysvar(item.c_str() + 1)) {
      const void* value = nullptr;
      int length = 0;
      int var_type = abs_type(sysvar_value(var, &value, &length));
      if (var_type == kTypeNote) var_type = kTypeText;
      if (var_type != type) return kStatusTypeMismatch;
      if (type == kTypeText) {
        const char* text = static_cast<const char*>(value);
        size_t n = text != nullptr ? strnlen(text, static_cast<size_t>(length > 0 ? length : 0)) : 0;
        items->add_text(text != nullptr ? text : "", n);
      } else {
        items->add_fixed(static_cast<const uint8_t*>(value), value_bytes(type));
      }
      return 0;
    }
  }
  if (type == kTypeText) {
    items->add_text(item.data(), item.size());
    return 0;
  }
  uint8_t out[8];
  std::memset(out, 0, sizeof out);
  set_null_value(out);
  int length = static_cast<int>(item.size());
  int kind = p->db != nullptr ? p->db->kind : int{kDbKindVqf};
  if (text_to_value(kind, item.c_str(), out, type, &length) != 0) return kStatusTypeMismatch;
  // A text that leaves the value null converted only when it is the null text itself.
  if (is_null_value(out) && !is_null_text(item.c_str())) return kStatusTypeMismatch;
  items->add_fixed(out, value_bytes(type));
  return 0;
}

// True when the word names a column of any table of the database.
bool names_a_column(DbHandle* db, const char* word, int length) {
  if (db == nullptr || length < 1 || length > kNameChars) return false;
  char name[kNameChars + 1] = {};
  std::memcpy(name, word, static_cast<size_t>(length));
  return find_column(db, name, nullptr) != nullptr;
}

// A token of the sub-select as a NUL-terminated name of at most 8 characters ("" when longer).
std::string name_of(const WhereToken& t) {
  if (t.length < 1 || t.length > kNameChars) return std::string();
  return std::string(t.start, static_cast<size_t>(t.length));
}

// One value of the sub-select's column in a row, appended in the list's layout.
void add_row_value(ItemBuffer* items, const uint8_t* row, int row_bytes, const ColumnDef* column,
                   int type) {
  WhereValue v = column_value(row, row_bytes, column);
  if (type == kTypeText) {
    if (v.is_null || v.bytes == nullptr) {
      uint8_t null_bytes[4];
      set_null_value(null_bytes);
      items->add_text(reinterpret_cast<const char*>(null_bytes), 4);
      return;
    }
    const char* text = reinterpret_cast<const char*>(v.bytes);
    size_t n = strnlen(text, static_cast<size_t>(v.length));
    while (n > 0 && std::isspace(static_cast<unsigned char>(text[n - 1])) != 0) --n;
    items->add_text(text, n);
    return;
  }
  uint8_t bytes[8];
  std::memset(bytes, 0, sizeof bytes);
  set_null_value(bytes);
  int width = value_bytes(type);
  if (!v.is_null && v.bytes != nullptr && v.length >= width)
    std::memcpy(bytes, v.bytes, static_cast<size_t>(width));
  items->add_fixed(bytes, width);
}

}  // namespace

int parse_in_list(WhereProgram* p, int32_t condition_no, const char* text, int length) {
  WhereCondition* c = where_condition(p, condition_no);
  if (c->left < 1 || c->left > p->operand_count ||
      where_operand(p, c->left)->kind != kOperandColumn)
    return kStatusInNotColumn;
  int type = abs_type(where_operand(p, c->left)->type);
  if (type == kTypeNote) type = kTypeText;

  int begin = 0, end = 0;
  while (end < length && text[end] != '\0') ++end;
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
  if (end - begin < 2 || text[begin] != '(' || text[end - 1] != ')') return kStatusInParentheses;

  int32_t o = add_operand(p);
  if (o == 0) return kStatusNoRoom;
  c = where_condition(p, condition_no);
  c->right = o;
  WhereOperand* operand = where_operand(p, o);
  operand->kind = kOperandValue;
  operand->type = static_cast<int16_t>(type);

  ListReader reader{text, end - 1, begin + 1, where_chars(p->db)};
  reader.skip_separators();
  const int list_start = reader.pos;

  // SELECT column ...: a sub-select when the second word names a column of the database.
  {
    const char* pos = text + list_start;
    int remaining = reader.end - list_start;
    WhereToken first = next_where_token(&pos, &remaining, reader.chars);
    if (first.length > 0 && token_is_prefix(first.start, first.length, "SELECT", 1)) {
      WhereToken second = next_where_token(&pos, &remaining, reader.chars);
      if (second.length == 0) return kStatusInTooFew;
      if (token_is_prefix(second.start, second.length, "ALL", 1)) return kStatusSubselectColumn;
      if (names_a_column(p->db, second.start, second.length))
        return run_subselect(p, condition_no, o, text + list_start, reader.end - list_start);
    }
  }

  ItemBuffer items;
  while (!reader.at_end()) {
    std::string item;
    bool quoted = false;
    if (int s = reader.next(&item, &quoted)) return s;
    if (int s = add_literal(p, &items, type, item, quoted)) return s;
  }
  store_items(where_operand(p, o), items);
  return items.count < 2 ? kStatusInTooFew : 0;
}

int run_subselect(WhereProgram* p, int32_t condition_no, int32_t operand_no, const char* text,
                  int length) {
  DbHandle* db = p->db;
  WhereChars chars = where_chars(db);
  const char* pos = text;
  int remaining = length;
  WhereToken select = next_where_token(&pos, &remaining, chars);
  WhereToken column_word = next_where_token(&pos, &remaining, chars);
  WhereToken from = next_where_token(&pos, &remaining, chars);
  WhereToken table_word = next_where_token(&pos, &remaining, chars);
  if (select.length == 0 || column_word.length == 0 || table_word.length == 0 ||
      !(token_is_prefix(from.start, from.length, "FROM", 1) ||
        token_is_prefix(from.start, from.length, "FOR", 1) ||
        token_is_prefix(from.start, from.length, "IN", 1)))
    return kStatusSubselectColumn;
  std::string table_name = name_of(table_word);
  std::string column_name = name_of(column_word);
  if (table_name.empty() || db == nullptr) return kStatusSubselectTable;

  TableCursor* sub = Vqopentable(db, table_name.c_str());
  if (sub == nullptr) return kStatusSubselectTable;
  int status = 0;
  const ColumnDef* column =
      column_name.empty() ? nullptr : find_table_column(db, sub->table, column_name.c_str());
  WhereToken after = next_where_token(&pos, &remaining, chars);
  if (column == nullptr) {
    status = kStatusSubselectColumn;
  } else if (abs_type(column->type) == kTypeNote) {
    status = kStatusSubselectNote;
  } else if (abs_type(column->type) != where_operand(p, operand_no)->type) {
    status = kStatusTypeMismatch;  // the values could not be compared with the column
  } else if (after.length > 0 && !token_is_prefix(after.start, after.length, "WHERE", 1)) {
    status = kStatusSubselectColumn;
  } else if (after.length > 0) {
    // The rest of the text is the sub-select's own clause, compiled as Vqwhere compiles one.
    status = attach_where(sub, remaining, pos, remaining);
  }

  ItemBuffer items;
  const int type = where_operand(p, operand_no)->type;
  if (status == 0) {
    while (const char* row = Vqnextrow(sub))
      add_row_value(&items, reinterpret_cast<const uint8_t*>(row), sub->row_bytes, column, type);
    if (lib_status != kStatusEndOfData) status = lib_status;  // a failed read: the list is incomplete
  }
  Vqclosetable(sub);  // frees the sub-select's program too
  if (status != 0) return status;

  store_items(where_operand(p, operand_no), items);
  if (items.count == 0) {
    // Nothing selected: the condition is false for every row.
    WhereCondition* c = where_condition(p, condition_no);
    c->result = -1;
    if (WhereCell* cell = test_cell_of(p, condition_no)) cell->op = kCellStored;
  }
  set_status(kStatusOk);
  return 0;
}

int in_list_match(const WhereProgram* p, const WhereCondition* c, const uint8_t* row,
                  int row_bytes) {
  if (c->left < 1 || c->left > p->operand_count || c->right < 1 || c->right > p->operand_count)
    return -1;
  const WhereOperand* left = where_operand(p, c->left);
  const WhereOperand* list = where_operand(p, c->right);
  if (list->value == nullptr) return -1;
  WhereValue lv = operand_value(left, row, row_bytes);
  const int type = abs_type(left->type);
  const int kind = p->db != nullptr ? p->db->kind : int{kDbKindVqf};
  const bool text = is_text_type(type);
  const int width = value_bytes(type);
  int32_t at = 0;
  for (int32_t i = 0; i < list->item_count && at < list->length; ++i) {
    WhereValue item{list->value + at, 0, false};
    if (text) {
      int32_t n = 0;
      while (at + n < list->length && list->value[at + n] != 0) ++n;
      item.length = n;
      item.is_null = n >= 4 && is_null_value(item.bytes);
      at += n + 1;
      if (at % 2 != 0) ++at;
    } else {
      if (at + width > list->length) break;
      item.length = width;
      item.is_null = is_null_value(item.bytes);
      at += width;
    }
    if (compare_condition(kind, kOpEq, type, lv, item, 0)) return 1;
  }
  return -1;
}

}  // namespace dblib
