// dblib/query/where_operand.cpp: compiling one side of a comparison.
// Left sides: COUNT and LIMIT, a system variable (".#DATE"), or a column of the cursor's table.
// Right sides: the other column of a column-to-column form, the number of COUNT or LIMIT, or a
// value converted once into the stored form of the left side's type: quotes removed (a doubled
// quote stands for one), the null text made the null value, "*" and "?" kept for TEXT and NOTE
// and read as a pattern for DATE and TIME. Wildcards and CONTAINS are refused for the other
// types, whose stored bytes they would match meaninglessly.
#include "dblib/query/where_operand.h"

#include <cctype>
#include <cstring>
#include <string>

#include "dblib/base/frame.h"
#include "dblib/base/values.h"
#include "dblib/query/date_patterns.h"
#include "dblib/query/where_tokens.h"
#include "dblib/storage/dictionary/dictionary.h"

namespace dblib {

namespace {

constexpr int kNameChars = 8;

bool is_blank(char c) { return is_white_space(c); }

// The text without leading blank characters and trailing blanks.
std::string trimmed(const char* text, int length) {
  int begin = 0, end = 0;
  while (end < length && text[end] != '\0') ++end;
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  return std::string(text + begin, static_cast<size_t>(end - begin));
}

bool has_blank(const std::string& s) {
  for (char c : s)
    if (is_blank(c)) return true;
  return false;
}

bool has_wildcard(const std::string& s) {
  return s.find('*') != std::string::npos || s.find('?') != std::string::npos;
}

// Removes surrounding quote characters and turns each doubled quote inside into one.
std::string unquoted(const std::string& s, char quote) {
  if (s.empty() || s[0] != quote) return s;
  size_t end = s.size();
  if (end >= 2 && s[end - 1] == quote) --end;
  std::string out;
  for (size_t i = 1; i < end; ++i) {
    out += s[i];
    if (s[i] == quote && i + 1 < end && s[i + 1] == quote) ++i;
  }
  return out;
}

// A value of at most 4 characters that equals the null text once padded with the pad character.
bool is_null_literal(const std::string& s) {
  if (s.size() > 4) return false;
  char padded[5];
  std::memset(padded, static_cast<char>(lib_settings.special_chars[0]), 4);
  std::memcpy(padded, s.data(), s.size());
  padded[4] = '\0';
  return equal_padded(padded, lib_settings.null_text, 4);
}

bool wildcards_allowed(int op) {
  return op == kOpEq || op == kOpNe || op == kOpContains || op == kOpLikeWord;
}
bool null_allowed(int op) { return op == kOpEq || op == kOpNe; }

int32_t new_operand(WhereProgram* p, int32_t condition_no, int side) {
  int32_t n = add_operand(p);
  if (n == 0) return 0;
  WhereCondition* c = where_condition(p, condition_no);
  if (side == 0)
    c->left = n;
  else
    c->right = n;
  return n;
}

// Stores a value block: bytes, length, plus one NUL behind a text.
void store_value(WhereOperand* o, const void* bytes, int32_t length) {
  uint8_t* block = set_operand_block(o, length + 1);
  if (length > 0) std::memcpy(block, bytes, static_cast<size_t>(length));
  o->length = length;
  o->kind = kOperandValue;
}

void store_null(WhereOperand* o, int type) {
  uint8_t bytes[8];
  std::memset(bytes, 0, sizeof bytes);
  set_null_value(bytes);
  store_value(o, bytes, value_bytes(type));
  o->is_null = 1;
}

// The cell that tests condition n (the last one added for it).
WhereCell* cell_of(WhereProgram* p, int32_t n) {
  for (int32_t i = p->cell_count; i > 0; --i)
    if ((p->cells[i - 1].op == kCellTest || p->cells[i - 1].op == kCellStored) &&
        p->cells[i - 1].arg == n)
      return &p->cells[i - 1];
  return nullptr;
}

// ---- Left side --------------------------------------------------------------------------------

int left_count_or_limit(WhereProgram* p, int32_t n, int op, bool count) {
  if (count ? (op < kOpEq || op > kOpLe) : op != kOpEq) return kStatusBadLimitCount;
  int32_t o = new_operand(p, n, 0);
  if (o == 0) return kStatusNoRoom;
  WhereOperand* operand = where_operand(p, o);
  operand->type = kTypeInteger;
  int32_t zero = 0;
  store_value(operand, &zero, 4);
  WhereCondition* c = where_condition(p, n);
  c->op = count ? kOpCount : kOpLimit;
  c->right = count ? op : 0;
  c->result = 1;
  if (WhereCell* cell = cell_of(p, n)) cell->op = kCellStored;
  return 0;
}

int left_sysvar(WhereProgram* p, int32_t n, int op, const std::string& name) {
  if (has_blank(name) || name.size() - 1 > kNameChars) return kStatusBadColumn;
  SysVar* var = find_sysvar(name.c_str() + 1);
  if (var == nullptr) return kStatusBadColumn;
  const void* value = nullptr;
  int length = 0;
  int type = abs_type(sysvar_value(var, &value, &length));
  int32_t o = new_operand(p, n, 0);
  if (o == 0) return kStatusNoRoom;
  WhereOperand* operand = where_operand(p, o);
  operand->type = static_cast<int16_t>(type);
  if (type == kTypeText || type == kTypeNote) {
    std::string text = value != nullptr ? std::string(static_cast<const char*>(value),
                                                      static_cast<size_t>(length > 0 ? length : 0))
                                        : std::string();
    if (value == nullptr || is_null_literal(trimmed(text.data(), static_cast<int>(text.size())))) {
      if (!null_allowed(op)) return kStatusNullOperator;
      store_null(operand, type);
      return 0;
    }
    if (has_wildcard(text)) {
      if (!wildcards_allowed(op)) return kStatusWildcardOperator;
      operand->wildcard = 1;
    }
    store_value(operand, text.data(), static_cast<int32_t>(text.size()));
    return 0;
  }
  store_value(operand, value, 8);
  operand->length = stored_width(type, 0);
  if (is_null_value(operand->value)) {
    if (!null_allowed(op)) return kStatusNullOperator;
    operand->is_null = 1;
  }
  return 0;
}

// A column of the cursor's table as the operand of side (0 left, 1 right) of condition n; a name
// that is no such column gives not_found.
int column_operand(WhereProgram* p, int32_t n, const std::string& name, int side,
                   int not_found) {
  if (has_blank(name) || name.size() > kNameChars || p->cursor == nullptr ||
      p->cursor->table == nullptr)
    return not_found;
  const ColumnDef* column = find_table_column(p->db, p->cursor->table, name.c_str());
  if (column == nullptr) return not_found;
  int32_t o = new_operand(p, n, side);
  if (o == 0) return kStatusNoRoom;
  WhereOperand* operand = where_operand(p, o);
  operand->kind = kOperandColumn;
  operand->type = static_cast<int16_t>(abs_type(column->type));
  operand->column = column;
  return 0;
}

int left_column(WhereProgram* p, int32_t n, const std::string& name) {
  return column_operand(p, n, name, 0, kStatusBadColumn);
}

// ---- Right side -------------------------------------------------------------------------------

// The number of COUNT or LIMIT, or LAST for COUNT.
int right_count_or_limit(WhereProgram* p, int32_t n, const std::string& text) {
  WhereCondition* c = where_condition(p, n);
  WhereOperand* operand = where_operand(p, c->left);
  int32_t number = 0;
  if (c->op == kOpCount &&
      token_is_prefix(text.data(), static_cast<int>(text.size()), "LAST", 1)) {
    if (c->right != kOpEq || p->count_numeric_given) return kStatusBadLimitCount;
    if (p->cursor == nullptr || p->cursor->table == nullptr) return kStatusBadLimitCount;
    number = p->cursor->table->row_count;
    p->count_last_given = 1;
  } else {
    uint8_t out[8];
    std::memset(out, 0, sizeof out);
    set_null_value(out);
    int length = static_cast<int>(text.size());
    if (text.empty() || text_to_value(p->db != nullptr ? p->db->kind : 1, text.c_str(), out,
                                      kTypeInteger, &length) != 0 ||
        is_null_value(out))
      return kStatusBadLimitCount;
    std::memcpy(&number, out, 4);
    if (c->op == kOpCount) {
      if (p->count_last_given) return kStatusBadLimitCount;
      p->count_numeric_given = 1;
    } else {
      if (number < 0) return kStatusBadLimitCount;
      int32_t stored = number == 0 ? -1 : number;
      // With several LIMITs the smallest wins; LIMIT 0 (stored -1) is the smallest of all.
      if (!p->limit_given || stored == -1 || (p->limit_counter != -1 && stored < p->limit_counter))
        p->limit_counter = stored;
      p->limit_given = 1;
    }
  }
  std::memcpy(operand->value, &number, 4);
  return 0;
}

// The other column of a column-to-column form; a right side that names no column leaves the
// form without its two columns (321).
int right_column(WhereProgram* p, int32_t n, const std::string& name) {
  return column_operand(p, n, name, 1, kStatusBadSyntax);
}

int right_value(WhereProgram* p, int32_t n, int op, const std::string& raw) {
  WhereCondition* c = where_condition(p, n);
  const WhereOperand* left = where_operand(p, c->left);
  int type = left->type;
  int kind = p->db != nullptr ? p->db->kind : int{kDbKindVqf};
  std::string text = unquoted(raw, where_chars(p->db).quote);

  int32_t o = new_operand(p, n, 1);
  if (o == 0) return kStatusNoRoom;
  WhereOperand* operand = where_operand(p, o);
  operand->kind = kOperandValue;
  operand->type = static_cast<int16_t>(type);

  if (is_null_literal(text)) {
    if (!null_allowed(op)) return kStatusNullOperator;
    store_null(operand, type);
    return 0;
  }
  bool wild = has_wildcard(text);
  if (type == kTypeText || type == kTypeNote) {
    if (wild) {
      if (!wildcards_allowed(op)) return kStatusWildcardOperator;
      operand->wildcard = 1;
    }
    store_value(operand, text.data(), static_cast<int32_t>(text.size()));
    return 0;
  }
  if (type == kTypeDate || type == kTypeTime) {
    if (wild) {
      if (!wildcards_allowed(op)) return kStatusWildcardOperator;
      int16_t fields[3] = {0, 0, 0};
      int r = read_date_pattern(text.data(), static_cast<int>(text.size()), type, fields);
      if (r < 0) return kStatusTypeMismatch;
      store_value(operand, fields, 6);
      operand->wildcard = 1;
      return 0;
    }
  } else if (wild || op == kOpContains) {
    return kStatusWildcardOperator;
  }
  uint8_t out[8];
  std::memset(out, 0, sizeof out);
  set_null_value(out);
  int length = static_cast<int>(text.size());
  if (text_to_value(kind, text.c_str(), out, type, &length) != 0) return kStatusTypeMismatch;
  store_value(operand, out, value_bytes(type));
  if (is_null_value(out)) {
    // Only an empty text or the null text converts to the null value; a text that left the
    // value unwritten did not convert.
    std::string t = trimmed(text.data(), static_cast<int>(text.size()));
    if (!t.empty() && !is_null_text(t.c_str())) return kStatusTypeMismatch;
    if (!null_allowed(op)) return kStatusNullOperator;
    operand->is_null = 1;
  }
  return 0;
}

}  // namespace

int parse_operand(WhereProgram* p, const char* text, int length, int op, int side,
                  int32_t condition_no) {
  std::string t = trimmed(text, length);
  if (t.empty()) return kStatusBadSyntax;
  bool column_form = op < 0;
  int plain_op = column_form ? -op : op;
  WhereCondition* c = where_condition(p, condition_no);

  if (side == 0) {
    int n = static_cast<int>(t.size());
    if (token_is_prefix(t.data(), n, "COUNT", 3))
      return column_form ? kStatusBadLimitCount : left_count_or_limit(p, condition_no, op, true);
    if (token_is_prefix(t.data(), n, "LIMIT", 3))
      return column_form ? kStatusBadLimitCount : left_count_or_limit(p, condition_no, op, false);
    if (t[0] == '.') return left_sysvar(p, condition_no, plain_op, t);
    return left_column(p, condition_no, t);
  }

  if (c->op == kOpCount || c->op == kOpLimit) return right_count_or_limit(p, condition_no, t);
  if (column_form) {
    const WhereOperand* left = where_operand(p, c->left);
    if (left->kind != kOperandColumn) return kStatusBadSyntax;
    return right_column(p, condition_no, t);
  }
  return right_value(p, condition_no, plain_op, t);
}

int check_operand_pair(const WhereProgram* p, int32_t condition_no, int op) {
  const WhereCondition* c = where_condition(p, condition_no);
  if (c->left == 0 || c->right == 0) return kStatusBadSyntax;
  const WhereOperand* left = where_operand(p, c->left);
  const WhereOperand* right = where_operand(p, c->right);
  if (left->kind == kOperandValue && right->kind == kOperandValue) return kStatusBadSyntax;
  if (op < 0 && (left->kind != kOperandColumn || right->kind != kOperandColumn))
    return kStatusBadSyntax;
  if (left->type != right->type) return kStatusTypeMismatch;
  if (left->wildcard && right->wildcard) return kStatusWildcardBothSides;
  return 0;
}

}  // namespace dblib
