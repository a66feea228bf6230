// tools/vqbuild/system_tables.cpp: layouts and rows of the system tables.
//   COMPCOLS  EXPREL text 8, EXPATT text 8, EXPTYPE integer, EXPLEN integer, EXPOPS note,
//             EXPCODE note. The note words at bytes 24 and 28 are the word positions E and P:
//             the operand table's count word lies at 2E - 2 and its entries from 2E; the
//             expression's word count lies at 2P - 2 and its words from 2P.
//   VIEWS     VIEWNAME, VIEWCOL, VIEWTAB (text 8 each): one row per view column and table.
//   VIEWWHER  VIEWNAME text 8, VIEWTEXT note, VIEWTOKS integer: the note text is the first and
//             only one, so it starts at byte 16, right behind the fixed part.
//   RULES     NUMRULE, AND/OR, COLNAME1, TABLE1, BOOLEAN, COLNAME2, TABLE2, RULVALUE (text 40);
//             kind 1 stores AND/OR and BOOLEAN as integers, kind 2 as 3-letter texts; the row
//             layout, the codes and the texts are the library's (dblib/rules_layout.h).
//   FORMS     FNAME text 8, FDATA text 46 (45 data characters, then the continuation mark).
//   REPORTS   RNAME text 8, RTABLE text 8.
//   PASSTAB   pwuserid text 8 (scrambled), pwtable text 8, pwperm, pwupdcol, pwcolist note. The
//             library finds its password table by name case-blind, but the documenter leaves out
//             only the system tables named exactly in capitals, so the name is written that way.
#include "tools/vqbuild/system_tables.h"

#include <cctype>
#include <cstring>
#include <iterator>

#include "dblib/dblib.h"
#include "dblib/storage/file1/scramble.h"
#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/le_bytes.h"
#include "tools/vqbuild/row_encoder.h"

using dblib::scramble_name;

namespace {

// The position is not set here; layout_table() assigns it once the whole table is known.
ColumnSpec col(const char* name, int type, int length) {
  ColumnSpec c;
  c.name = name;
  c.type = type;
  c.length = length;
  return c;
}

// Names are compared exactly, with case. The pointer leads into db->tables, so it must not be used
// after add_table() has appended to that vector.
TableSpec* find_table(DatabaseSpec* db, const std::string& name) {
  for (TableSpec& t : db->tables)
    if (t.name == name) return &t;
  return nullptr;
}

// A clash is reported at the line of the table already there. is_system marks the tables that
// add_system_rows() may fill. Positions and fixed_bytes are still missing, so layout_table() has
// to run on the table before a SysRow is made for it.
void add_table(DatabaseSpec* db, const char* name, std::vector<ColumnSpec> columns, int line) {
  if (TableSpec* other = find_table(db, name))
    fail_at(other->line, std::string("table ") + name + " is a system table that this description also makes");
  TableSpec t;
  t.name = name;
  t.columns = std::move(columns);
  t.is_system = true;
  t.line = line;
  db->tables.push_back(std::move(t));
}

// One system-table row being filled in its stored form.
class SysRow {
 public:
  // The table must be laid out already, since fixed_bytes sizes the row and the positions place
  // the blanks. Integers not set later stay 0 and texts stay blank, which the closing rows of
  // RULES rely on. The row keeps a reference to the table.
  explicit SysRow(const TableSpec& t) : t_(t), data_(static_cast<size_t>(t.fixed_bytes), 0) {
    for (const ColumnSpec& c : t.columns)
      if (c.type == 3) std::memset(at(c), ' ', static_cast<size_t>(value_width(3, c.length)));
  }
  // A longer text is cut at the column's length without an error; a shorter one leaves the blanks
  // behind it.
  void text(int column, const std::string& s) {
    const ColumnSpec& c = t_.columns[column];
    std::memcpy(at(c), s.data(), s.size() < static_cast<size_t>(c.length) ? s.size() : static_cast<size_t>(c.length));
  }
  // For bytes already in stored form; n must not exceed the column's width.
  void raw(int column, const uint8_t* bytes, size_t n) { std::memcpy(at(t_.columns[column]), bytes, n); }
  void integer(int column, int32_t v) { put_le32(at(t_.columns[column]), v); }
  // The order of calls decides the order of the notes in the row. The offset is even without a
  // test, because fixed_bytes is even and each note is padded to even. The stored length leaves
  // out the pad byte.
  void note(int column, const std::vector<uint8_t>& bytes) {
    size_t offset = data_.size();
    put_le16(at(t_.columns[column]), static_cast<int32_t>(offset / 2 + 1));
    put_le16(at(t_.columns[column]) + 2, static_cast<int32_t>(bytes.size()));
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    if (data_.size() % 2 != 0) data_.push_back(0);
  }
  // The size is checked before append_stored_row() narrows it to 16 bits.
  void append_to(TableSpec* t, int line) {
    if (data_.size() > static_cast<size_t>(kMaxRowBytesKind1))
      fail_at(line, "the " + t->name + " row takes " + std::to_string(data_.size()) + " bytes, more than a row may have");
    append_stored_row(data_, false, &t->rows);
  }

 private:
  uint8_t* at(const ColumnSpec& c) { return data_.data() + 2 * c.position - 2; }
  const TableSpec& t_;
  std::vector<uint8_t> data_;
};

// The cast is needed because isalnum() is undefined for negative char values.
bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '$'; }

// Low byte first, and only the low 16 bits are kept: 258 gives the bytes 02 01.
void push_word(std::vector<uint8_t>* v, int32_t w) {
  v->push_back(static_cast<uint8_t>(w & 0xFF));
  v->push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
}

// The length word counts the text without its padding, so "abc" takes six bytes: 03 00, the three
// letters and a blank. The padding keeps the next word on an even offset.
void push_text_piece(std::vector<uint8_t>* words, const std::string& text) {
  push_word(words, static_cast<int32_t>(text.size()));
  for (char c : text) words->push_back(static_cast<uint8_t>(c));
  if (text.size() % 2 != 0) words->push_back(' ');
}

// The kind-2 text a code is stored as (the first of its texts), or null for a code without one.
const char* kind2_text(const RuleCodeText* texts, size_t count, int code) {
  for (size_t i = 0; i < count; ++i)
    if (texts[i].code == code) return texts[i].text;
  return nullptr;
}

constexpr RuleCodeText kConnectorTexts[] = DBLIB_RULE_CONNECTOR_TEXTS;
constexpr RuleCodeText kOperatorTexts[] = DBLIB_RULE_OPERATOR_TEXTS;

const char* kind2_connector(int connector) {
  return kind2_text(kConnectorTexts, std::size(kConnectorTexts), connector);
}
const char* kind2_op(int op) { return kind2_text(kOperatorTexts, std::size(kOperatorTexts), op); }

// Right-aligned in exactly width characters: digits(7, 2) is " 7". A number that is too long loses
// its leading digits, so digits(12345, 4) is "2345".
std::string digits(int32_t v, size_t width) {
  std::string s = std::to_string(v);
  return s.size() >= width ? s.substr(s.size() - width) : std::string(width - s.size(), ' ') + s;
}

// Overwrites in place, so the record keeps its length as long as s ends within it.
void place(std::string* data, size_t at, const std::string& s) { data->replace(at, s.size(), s); }

// Raw rows, if the form has them, replace the generated ones completely. Otherwise a form with one
// table of two fields and one further entry gives 8 rows: header, two blank records, table record,
// a blank record, two field records and one further record. Continued, it gives 14, because header
// and table record stay single.
void forms_rows(DatabaseSpec* db, TableSpec* t, const FormSpec& f) {
  auto emit = [&](const std::string& data, bool plus) {
    SysRow row(*t);
    row.text(0, f.name);
    std::string d = data;
    // The data is cut or filled to exactly 45 characters so that the mark always lands in the
    // 46th.
    d.resize(45, ' ');
    d.push_back(plus ? '+' : ' ');
    row.text(1, d);
    row.append_to(t, f.line);
  };
  if (!f.raw_rows.empty()) {
    for (const FormRawRow& r : f.raw_rows) emit(r.data, r.continued);
    return;
  }
  // A record: one row, or two (the first marked "+") when the form is continued.
  auto record = [&](const std::string& data) {
    if (f.continued) {
      emit(data, true);
      emit(std::string(45, ' '), false);
    } else {
      emit(data, false);
    }
  };
  std::string header(45, ' ');
  // The number of tables stands right-aligned at offsets 8 and 9.
  place(&header, 8, digits(static_cast<int32_t>(f.tables.size()), 2));
  emit(header, false);
  record(std::string(45, ' '));
  record(std::string(45, ' '));
  for (const FormTableSpec& ft : f.tables) {
    std::string tr(45, ' ');
    place(&tr, 0, ft.table);
    place(&tr, 9, digits(ft.fields, 4));
    place(&tr, 14, digits(ft.further, 3));
    place(&tr, 32, digits(0, 1));
    place(&tr, 38, digits(0, 2));
    emit(tr, false);  // the table record itself is never continued: the walk reads on after it
    record(std::string(45, ' '));
    for (int i = 0; i < ft.fields; ++i) {
      std::string fr(45, ' ');
      // The three pieces fill offsets 39 to 44 and so end exactly with the 45-character record.
      place(&fr, 39, "0");
      place(&fr, 40, digits(0, 3));
      place(&fr, 43, digits(0, 2));
      record(fr);
    }
    for (int i = 0; i < ft.further; ++i) {
      std::string gr(45, ' ');
      place(&gr, 19, "0");
      place(&gr, 20, "0");
      record(gr);
    }
  }
  (void)db;
}

}  // namespace

// Text pieces and operand numbers alternate, starting with a text piece. ".A+.B*2" gives an empty
// piece, operand 1, piece "+", operand 2 and piece "*2", seven words in all; the operand table
// then holds the count 2 and two entries, 30 bytes.
void encode_expression(const std::string& e, int line, std::vector<uint8_t>* words, std::vector<uint8_t>* operands) {
  std::vector<uint8_t> body;
  std::vector<std::pair<std::string, int>> entries;
  std::string text;
  bool pending_text = true;  // a text piece is due before the next operand
  auto operand = [&](const std::string& name, int quoted) {
    if (name.size() > 8) fail_at(line, "operand \"" + name + "\" has more than 8 characters");
    // The piece is written even when empty, so that two operands in a row still have a text piece
    // between them.
    push_text_piece(&body, text);
    text.clear();
    size_t k = 0;
    while (k < entries.size() && !(entries[k].first == name && entries[k].second == quoted)) ++k;
    // A repeated operand shares its entry and number. Quoting is part of the match, so .A and 'A'
    // get separate entries.
    if (k == entries.size()) entries.emplace_back(name, quoted);
    push_word(&body, static_cast<int32_t>(k + 1));
    pending_text = false;
  };
  for (size_t i = 0; i < e.size();) {
    // The period must be followed by a letter to start an operand, which leaves a number such as
    // 1.5 in the text.
    if (e[i] == '.' && i + 1 < e.size() && std::isalpha(static_cast<unsigned char>(e[i + 1]))) {
      size_t j = i + 1;
      while (j < e.size() && name_char(e[j])) ++j;
      operand(e.substr(i + 1, j - i - 1), 0);
      i = j;
    } else if (e[i] == '\'') {
      size_t j = e.find('\'', i + 1);
      if (j == std::string::npos) fail_at(line, "an operand in apostrophes is not closed");
      operand(e.substr(i + 1, j - i - 1), 1);
      i = j + 1;
    } else {
      text.push_back(e[i++]);
      pending_text = true;
    }
  }
  // Text behind the last operand becomes a closing piece; an expression that ends in an operand
  // has none.
  if (pending_text && !text.empty()) push_text_piece(&body, text);
  // An empty expression still gets one piece of length 0, so its word count is 1.
  if (body.empty()) push_text_piece(&body, "");
  words->clear();
  // The division is exact because each piece is padded to even. The count does not include its own
  // word.
  push_word(words, static_cast<int32_t>(body.size() / 2));
  words->insert(words->end(), body.begin(), body.end());
  operands->clear();
  push_word(operands, static_cast<int32_t>(entries.size()));
  for (const auto& [name, quoted] : entries) {
    // An entry has 14 bytes: the name in the first eight, the quoted flag as a word at offset 8,
    // and four bytes left zero.
    uint8_t entry[14];
    std::memset(entry, 0, sizeof entry);
    put_name8(entry, name.data(), name.size());
    put_le16(entry + 8, quoted);
    operands->insert(operands->end(), entry, entry + 14);
  }
}

// The result has three areas: one slot word per token, one length word per token, then the texts.
// Slots are one-based units of four bytes. "A", "LONGER" and an empty token get slots 1, 2 and 4
// with lengths 1, 6 and 0, and the whole takes 12 + 16 = 28 bytes.
std::vector<uint8_t> encode_where_tokens(const std::vector<std::string>& tokens) {
  size_t n = tokens.size();
  std::vector<uint8_t> out(4 * n, 0);
  std::vector<uint8_t> slots;
  for (size_t i = 0; i < n; ++i) {
    size_t slot = slots.size() / 4 + 1;
    put_le16(out.data() + 2 * i, static_cast<int32_t>(slot));
    put_le16(out.data() + 2 * n + 2 * i, static_cast<int32_t>(tokens[i].size()));
    slots.insert(slots.end(), tokens[i].begin(), tokens[i].end());
    size_t padded = (tokens[i].size() + 3) / 4 * 4;
    // An empty token still takes a slot, so no two tokens share a number.
    if (padded == 0) padded = 4;
    slots.resize(4 * (slot - 1) + padded, ' ');
  }
  out.insert(out.end(), slots.begin(), slots.end());
  return out;
}

void add_system_tables(DatabaseSpec* db) {
  for (size_t i = 0; i < db->tables.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (db->tables[k].name == db->tables[i].name)
        fail_at(db->tables[i].line, "table " + db->tables[i].name + " is already defined");
  for (const ViewSpec& v : db->views) {
    TableSpec* view = find_table(db, v.name);
    for (const ViewColumnSpec& vc : v.columns) {
      bool known = false;
      for (const ColumnSpec& c : view->columns) known = known || c.name == vc.column;
      if (known) continue;  // a further line of the same column adds rows to VIEWS only
      TableSpec* source = find_table(db, vc.tables[0]);
      if (source == nullptr || source->is_view) fail_at(vc.line, "view " + v.name + ": no table " + vc.tables[0]);
      const ColumnSpec* found = nullptr;
      for (const ColumnSpec& c : source->columns)
        if (c.name == vc.column) found = &c;
      if (found == nullptr) fail_at(vc.line, "view " + v.name + ": table " + vc.tables[0] + " has no column " + vc.column);
      ColumnSpec c = col(vc.column.c_str(), found->type, found->length);
      c.line = vc.line;
      view->columns.push_back(c);
    }
  }
  if (!db->computed.empty())
    add_table(db, "COMPCOLS", {col("EXPREL", 3, 8), col("EXPATT", 3, 8), col("EXPTYPE", 1, 4), col("EXPLEN", 1, 4),
                               col("EXPOPS", 8, 4), col("EXPCODE", 8, 4)}, db->computed[0].line);
  if (!db->views.empty()) {
    add_table(db, "VIEWS", {col("VIEWNAME", 3, 8), col("VIEWCOL", 3, 8), col("VIEWTAB", 3, 8)}, db->views[0].line);
    add_table(db, "VIEWWHER", {col("VIEWNAME", 3, 8), col("VIEWTEXT", 8, 4), col("VIEWTOKS", 1, 4)}, db->views[0].line);
  }
  if (!db->rules.empty()) {
    // The library's columns; kind 2 stores the connector and the operator as texts.
    static constexpr RulesColumnLayout kColumns[kRulesColumnCount] = DBLIB_RULES_COLUMNS;
    std::vector<ColumnSpec> columns;
    for (int i = 0; i < kRulesColumnCount; ++i) {
      const RulesColumnLayout& c = kColumns[i];
      const bool code = i == kRulesConnectorColumn || i == kRulesOperatorColumn;
      columns.push_back(db->kind == 2 && code ? col(c.name, kTypeText, kRulesCodeTextLength)
                                              : col(c.name, c.type, c.length));
    }
    add_table(db, db->rules_table.c_str(), columns, db->rules[0].line);
  }
  if (!db->forms.empty()) add_table(db, "FORMS", {col("FNAME", 3, 8), col("FDATA", 3, 46)}, db->forms[0].line);
  if (!db->reports.empty()) add_table(db, "REPORTS", {col("RNAME", 3, 8), col("RTABLE", 3, 8)}, db->reports[0].line);
  if (db->has_password_table) {
    if (db->kind == 2) fail_at(db->password_table_line, "a kind-2 database has no password table (it needs a NOTE column)");
    add_table(db, "PASSTAB", {col("pwuserid", 3, 8), col("pwtable", 3, 8), col("pwperm", 1, 4), col("pwupdcol", 1, 4),
                              col("pwcolist", 8, 4)}, db->password_table_line);
  }
  if ((db->kind == 2) && (!db->computed.empty() || !db->views.empty()))
    fail_at(!db->computed.empty() ? db->computed[0].line : db->views[0].line,
            "a kind-2 database has no NOTE columns, which COMPCOLS and VIEWWHER need");
}

void add_system_rows(DatabaseSpec* db) {
  if (TableSpec* t = find_table(db, "COMPCOLS"); t != nullptr && t->is_system) {
    for (const ComputedSpec& c : db->computed) {
      std::vector<uint8_t> words, operands;
      encode_expression(c.expression, c.line, &words, &operands);
      SysRow row(*t);
      row.text(0, c.table);
      row.text(1, c.column);
      int32_t type = 0, length = 0;
      if (TableSpec* target = find_table(db, c.table))
        for (const ColumnSpec& cs : target->columns)
          if (cs.name == c.column) type = cs.type, length = cs.length;
      row.integer(2, type);
      row.integer(3, length);
      row.note(4, operands);
      row.note(5, words);
      row.append_to(t, c.line);
    }
  }
  if (TableSpec* t = find_table(db, "VIEWS"); t != nullptr && t->is_system) {
    TableSpec* where = find_table(db, "VIEWWHER");
    for (const ViewSpec& v : db->views) {
      for (const ViewColumnSpec& vc : v.columns)
        for (const std::string& table : vc.tables) {
          SysRow row(*t);
          row.text(0, v.name);
          row.text(1, vc.column);
          row.text(2, table);
          row.append_to(t, vc.line);
        }
      if (!v.where_tokens.empty()) {
        SysRow row(*where);
        row.text(0, v.name);
        row.note(1, encode_where_tokens(v.where_tokens));
        row.integer(2, static_cast<int32_t>(v.where_tokens.size()));
        row.append_to(where, v.line);
      }
    }
  }
  if (!db->rules.empty()) {
    TableSpec* t = find_table(db, db->rules_table);
    const bool kind2 = db->kind == 2;
    for (const RuleSpec& r : db->rules) {
      for (size_t i = 0; i < r.conditions.size(); ++i) {
        const RuleCondSpec& c = r.conditions[i];
        SysRow row(*t);
        row.integer(0, r.number);
        if (kind2) {
          if (c.connector != kRuleAnd && c.connector != kRuleOr)
            fail_at(c.line, "a kind-2 database has no NOT connectors");
          const char* op = kind2_op(c.op);
          if (op == nullptr) fail_at(c.line, "operator code " + std::to_string(c.op) + " has no kind-2 code");
          row.text(1, kind2_connector(c.connector));
          row.text(4, op);
        } else {
          row.integer(1, c.connector);
          row.integer(4, c.op);
        }
        row.text(2, c.column);
        row.text(3, c.table);
        row.text(5, c.column2);
        row.text(6, c.table2);
        row.text(7, c.value);
        row.append_to(t, c.line);
      }
      for (const RuleCloseSpec& c : r.closings) {
        SysRow row(*t);
        row.integer(0, r.number);
        if (kind2) row.text(1, kind2_connector(kRuleMessageRow));
        else row.integer(1, kRuleMessageRow);
        row.text(3, c.table);
        row.text(7, c.message);
        row.append_to(t, c.line);
      }
    }
  }
  if (TableSpec* t = find_table(db, "FORMS"); t != nullptr && t->is_system)
    for (const FormSpec& f : db->forms) forms_rows(db, t, f);
  if (TableSpec* t = find_table(db, "REPORTS"); t != nullptr && t->is_system)
    for (const ReportSpec& r : db->reports) {
      SysRow row(*t);
      row.text(0, r.name);
      row.text(1, r.table);
      row.append_to(t, r.line);
    }
  if (TableSpec* t = find_table(db, "PASSTAB"); t != nullptr && t->is_system)
    for (const GrantSpec& g : db->grants) {
      SysRow row(*t);
      uint8_t plain[8], scrambled[8];
      put_name8(plain, g.user.data(), g.user.size());
      scramble_name(scrambled, plain);
      row.raw(0, scrambled, 8);
      row.text(1, g.table);
      row.integer(2, g.level);
      row.integer(3, static_cast<int32_t>(g.columns.size()));
      std::vector<uint8_t> names;
      for (const std::string& c : g.columns) {
        uint8_t n8[8];
        put_name8(n8, c.data(), c.size());
        names.insert(names.end(), n8, n8 + 8);
      }
      row.note(4, names);
      row.append_to(t, g.line);
    }
}
