// tests/vqbuild/vqbuild_system_tables_test.cpp: the system tables read back the way the
// documenter reads them: expression words and operand table turn back into the expression text,
// token arrays and text slots into the tokens, RULES rows into rendered conditions, the FORMS
// rows of a form into its form line; and the system tables carry the names the documenter
// leaves out of its table report.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "tests/vqbuild/vqbuild_support.h"
#include "tools/vqbuild/system_tables.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

int16_t word(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b.at(at) | (b.at(at + 1) << 8));
}

// The expression as the documenter writes it from the two note texts.
std::string decode_expression(const std::vector<uint8_t>& words, const std::vector<uint8_t>& ops) {
  std::string out;
  const int n = word(words, 0);
  auto w = [&](int i) { return word(words, 2 + 2 * static_cast<size_t>(i)); };
  for (int i = 0; i < n;) {
    int m = w(i);
    if (m > 0) {
      ++i;
      for (int k = 0; k < m; ++k) out.push_back(static_cast<char>(words.at(2 + 2 * i + k)));
      i += (m + 1) / 2 - 1;
    }
    ++i;
    if (i >= n) break;
    int k = w(i);
    size_t entry = 2 + 14 * static_cast<size_t>((k <= 1 ? 1 : k) - 1);
    int last = 0;
    for (int c = 7; c >= 1; --c)
      if (ops.at(entry + c) != ' ') {
        last = c;
        break;
      }
    std::string name(reinterpret_cast<const char*>(&ops[entry]), static_cast<size_t>(last) + 1);
    out += word(ops, entry + 8) > 0 ? "'" + name + "'" : "." + name;
    ++i;
  }
  return out;
}

TEST(VqbuildSystemTables, ExpressionsReadBackAsWritten) {
  const char* const expressions[] = {
      ".QTY * .PRICE",          // starts with an operand: an empty text piece first
      "'RATE' + 1",
      "(.A + .B) / .A",         // a repeated operand shares its entry
      "no operands at all",
      "odd .X",                 // text pieces of odd length
      ".LONGNAME",
      "1.5 * .Q",               // a dot before a digit is text
  };
  for (const char* e : expressions) {
    SCOPED_TRACE(e);
    std::vector<uint8_t> words, ops;
    encode_expression(e, 1, &words, &ops);
    ASSERT_EQ(words.size(), 2u + 2u * static_cast<size_t>(word(words, 0)));
    ASSERT_EQ(ops.size(), 2u + 14u * static_cast<size_t>(word(ops, 0)));
    EXPECT_EQ(decode_expression(words, ops), e);
  }
  std::vector<uint8_t> words, ops;
  encode_expression("(.A + .B) / .A", 1, &words, &ops);
  EXPECT_EQ(word(ops, 0), 2);
}

TEST(VqbuildSystemTables, WhereTokensInSlots) {
  const std::vector<std::string> tokens = {"CUSTNO", "GT", "100", "AND", "NAME", "EQ", "Smith & Co"};
  std::vector<uint8_t> text = encode_where_tokens(tokens);
  const size_t n = tokens.size();
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(tokens[i]);
    int slot = word(text, 2 * i);
    int length = word(text, 2 * n + 2 * i);
    size_t start = 4 * n + 4 * static_cast<size_t>(slot - 1);
    ASSERT_LE(start + static_cast<size_t>(length), text.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&text[start]), static_cast<size_t>(length)), tokens[i]);
    if (i > 0) {
      EXPECT_GT(slot, word(text, 2 * (i - 1)));  // every token starts a slot of its own
    }
  }
  EXPECT_EQ(word(text, 2), 3);  // "CUSTNO" runs through slots 1 and 2
}

// Every row of a table in chain order, each cut to bytes bytes.
std::vector<std::string> all_rows(DbHandle* db, const char* table, size_t bytes) {
  std::vector<std::string> rows;
  TableCursor* cursor = Vqopentable(db, table);
  EXPECT_NE(cursor, nullptr) << table;
  if (cursor == nullptr) return rows;
  while (const char* row = Vqnextrow(cursor)) rows.emplace_back(row, bytes);
  Vqclosetable(cursor);
  return rows;
}

std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// One RULES condition row as the documenter renders it.
std::string render_condition(const std::string& r) {
  static const char* const kOps[] = {"", " EXISTS ", " FAILS ", " EQ ", " NE ", " GT ", " GE ", " LT ", " LE ",
                                     " CONTAINS ", "", "", "", " EQA ", " NEA ", " GTA ", " GEA ", " LTA ", " LEA "};
  std::string out = trimmed(r.substr(8, 8));
  if (!trimmed(r.substr(16, 8)).empty()) out += " IN " + trimmed(r.substr(16, 8));
  int op = word(std::vector<uint8_t>(r.begin() + 24, r.begin() + 26), 0);
  if (op >= 1 && op <= 18) out += kOps[op];
  if (!trimmed(r.substr(28, 8)).empty()) out += trimmed(r.substr(28, 8)) + " IN " + trimmed(r.substr(36, 8));
  else out += trimmed(r.substr(44, 40));
  return out;
}

// A digit field of a FORMS row: width characters from data offset at, leading blanks allowed.
int form_number(const std::string& row, size_t at, size_t width) {
  const std::string f = row.substr(8 + at, width);
  size_t i = f.find_first_not_of(' ');
  int v = 0;
  for (; i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])); ++i) v = v * 10 + (f[i] - '0');
  return v;
}

// Walks the rows of one form as the documenter does; returns the form line and sets *used to
// the rows the walk read (a fetch past the last row reads nothing).
std::string walk_form(const std::vector<std::string>& rows, size_t* used) {
  size_t next = 1;
  const std::string* cur = &rows.at(0);
  auto fetch = [&] { if (next < rows.size()) cur = &rows[next]; ++next; };
  auto plus = [&] { return (*cur)[53] == '+'; };
  auto skip = [&] { while (plus() && next <= rows.size()) fetch(); };
  auto record = [&] { fetch(); skip(); };
  const int tables = form_number(*cur, 8, 2);
  std::string line = cur->substr(0, 8);
  fetch();
  if (plus()) fetch();
  if (plus()) fetch();
  record();
  for (int t = 0; t < tables; ++t) {
    fetch();
    const std::string table = cur->substr(8, 8);
    const int a = form_number(*cur, 38, 2), b = form_number(*cur, 32, 1);
    const int fields = form_number(*cur, 9, 4), further = form_number(*cur, 14, 3);
    line += "  " + table;
    record();
    if (a != 0) record();
    if (b != 0) record();
    for (int f = 0; f < fields; ++f) {
      fetch();
      const int c[3] = {form_number(*cur, 39, 1), form_number(*cur, 40, 3), form_number(*cur, 43, 2)};
      skip();
      for (int k : c)
        if (k != 0) record();
    }
    for (int g = 0; g < further; ++g) {
      fetch();
      const int d1 = form_number(*cur, 19, 1), d2 = form_number(*cur, 20, 1);
      skip();
      if (d1 != 0) fetch();
      if (d2 != 0) fetch();
    }
  }
  *used = next;
  return line;
}

TEST(VqbuildSystemTables, RulesFormsAndNamesAsTheDocumenterReadsThem) {
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(vqbuild_from_text(R"(
database S
table CUSTOMER
  column CUSTNO integer
end
table ORDERS
  column CUSTNO integer
  column AMOUNT integer
end
view BIG
  column CUSTNO from ORDERS
  where CUSTNO GT 5
end
computed ORDERS AMOUNT = .CUSTNO * 2
rule 20 ORDERS "Customer must exist"
  when CUSTNO in ORDERS EXISTS CUSTNO in CUSTOMER
  or AMOUNT GT 0
  and not AMOUNT LE "100 000"
  also CUSTOMER "Needed"
end
form CUSTFORM
  table CUSTOMER fields 2 further 1
  table ORDERS fields 1
  continued
end
report CUSTLIST CUSTOMER
password_table
  grant public CUSTOMER 1
end
)", dir.file("S"), &error)) << error;
  Vqstart();
  DbHandle* db = Vqopendb(dir.file("S").c_str(), 1);
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->passtab_active, 1);

  // Every table the builder adds is one that the table report leaves out by its exact name.
  const std::set<std::string> system = {"RULES", "PASSTAB", "REPORTS", "VIEWWHER", "VIEWCOND", "COMPCOLS", "FORMS", "VIEWS"};
  const std::set<std::string> user = {"CUSTOMER", "ORDERS", "BIG"};
  for (int t = 0; t < db->table_count; ++t) {
    const std::string name = db->tables[t].name;
    EXPECT_TRUE(user.count(name) == 1 || system.count(name) == 1) << name;
  }

  // RULES: conditions with their connectors, then one entry per closing row.
  const std::vector<std::string> rules = all_rows(db, "RULES", 84);
  ASSERT_EQ(rules.size(), 5u);
  const char* const kConnectors[] = {" AND ", " OR ", " AND NOT ", " OR NOT "};
  std::string condition;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(word(std::vector<uint8_t>(rules[i].begin(), rules[i].end()), 0), 20);
    int16_t connector = word(std::vector<uint8_t>(rules[i].begin(), rules[i].end()), 4);
    if (i > 0) condition += kConnectors[connector];
    condition += render_condition(rules[i]);
  }
  EXPECT_EQ(condition, "CUSTNO IN ORDERS EXISTS CUSTNO IN CUSTOMER OR AMOUNT GT 0 AND NOT AMOUNT LE 100 000");
  const char* const kClosing[][2] = {{"ORDERS  ", "Customer must exist"}, {"CUSTOMER", "Needed"}};
  for (size_t i = 0; i < 2; ++i) {
    const std::string& r = rules[3 + i];
    EXPECT_EQ(word(std::vector<uint8_t>(r.begin(), r.end()), 4), -1);
    EXPECT_EQ(r.substr(16, 8), kClosing[i][0]);
    EXPECT_EQ(trimmed(r.substr(44, 40)), kClosing[i][1]);
  }

  // FORMS: the walk over continued records finds both tables and ends on the form's last row.
  const std::vector<std::string> forms = all_rows(db, "FORMS", 54);
  size_t used = 0;
  EXPECT_EQ(walk_form(forms, &used), "CUSTFORM  CUSTOMER  ORDERS  ");
  EXPECT_EQ(used, forms.size());

  const std::vector<std::string> reports = all_rows(db, "REPORTS", 16);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "CUSTLISTCUSTOMER");
}

// The rules table the builder makes has its columns where the library's layout of the table says,
// of the types and lengths the library gives the table it makes itself (rules_table_test), in
// both kinds (kind 2 stores AND/OR and BOOLEAN as texts of the same width).
TEST(VqbuildSystemTables, RulesColumnsLieWhereTheLayoutSays) {
  struct Place { const char* column; int at, type, length; };
  const Place kPlaces[] = {{"NUMRULE", kRulesNumberAt, 1, 1},   {"AND/OR", kRulesConnectorAt, 1, 1},
                           {"COLNAME1", kRulesColumnAt, 3, 8},  {"TABLE1", kRulesTableAt, 3, 8},
                           {"BOOLEAN", kRulesOperatorAt, 1, 1}, {"COLNAME2", kRulesColumn2At, 3, 8},
                           {"TABLE2", kRulesTable2At, 3, 8},    {"RULVALUE", kRulesValueAt, 3, 40}};
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    ScratchDir dir;
    std::string error;
    ASSERT_TRUE(vqbuild_from_text("database S kind " + std::to_string(kind) +
                                      "\ntable T\n  column C integer\nend\n"
                                      "rule 1 T \"m\"\n  when C EXISTS\nend\n",
                                  dir.file("S"), &error)) << error;
    Vqstart();
    DbHandle* db = Vqopendb(dir.file("S").c_str(), static_cast<int16_t>(kind));
    ASSERT_NE(db, nullptr);
    auto* table = static_cast<TableListEntry*>(Vqtablelist(db, "RULES"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->row_bytes, kRulesRowBytes);
    Vqfree(table);
    auto* columns = static_cast<ColumnListEntry*>(Vqcolumnlist(db, "RULES", nullptr));
    ASSERT_NE(columns, nullptr);
    for (size_t i = 0; i < std::size(kPlaces); ++i) {
      SCOPED_TRACE(kPlaces[i].column);
      EXPECT_STREQ(columns[i].name, kPlaces[i].column);
      EXPECT_EQ(columns[i].offset, kPlaces[i].at);
      const bool code_as_text = kind == 2 && kPlaces[i].type == 1 && i > 0;
      EXPECT_EQ(columns[i].type, code_as_text ? 3 : kPlaces[i].type);
      EXPECT_EQ(columns[i].length, code_as_text ? 3 : kPlaces[i].length);
    }
    EXPECT_EQ(columns[7].length, kRulesValueBytes);
    Vqfree(columns);
    EXPECT_EQ(Vqclosedb(db), 1);
  }
}

}  // namespace
