// tests/storage/rules/rules_load_test.cpp: loading a table's rules into a cursor, in both kinds: which
// rule groups belong to a table, the comparison values of each operator range, kind-6 secondary
// cursors, the kind-2 three-letter codes, and failures that leave the cursor without rules.
#include <cstring>
#include <string>
#include <vector>

#include "dblib/storage/dictionary/dictionary.h"
#include "dblib/storage/rules/rules.h"
#include "dblib/storage/rules/rules_load.h"
#include "tests/storage/rules/rules_fixture.h"

using namespace dblib;

namespace {

const char* const kShopRules = R"(
database SHOP kind 1
table ORDERS
  column ORDNO  integer
  column CUSTNO integer
  column QTY    integer
  column NAME   text 10
  column AMOUNT dollar
  column REMARK note
  row 1 | 7 | 3 | Nails | 10 | ok
end
table CUSTOMER
  column CUSTNO integer
  column NAME   text 20
end
rule 10 ORDERS "Quantity must be positive"
  when QTY GT 0
  or QTY EQ 5
end
rule 20 ORDERS "Name needed"
  when NAME NE "x y"
end
rule 30 ORDERS "Tests a column ORDERS lacks"
  when SINCE GT 1
  and QTY GT 1
end
rule 40 CUSTOMER "Only for customers"
  when QTY GT 1
end
rule 50 ORDERS "Customer must exist"
  when CUSTNO EQA CUSTNO in CUSTOMER
end
rule 60 ORDERS "Quantity above the number"
  when QTY GTA ORDNO in ORDERS
  and not QTY NEA QTY in ORDERS
end
rule 70 ORDERS "Amount limit"
  when AMOUNT LE "$1,000"
  and REMARK CONTAINS urgent
  and CUSTNO in ORDERS FAILS
end
rule 80 CUSTOMER "Customer name"
  when NAME EXISTS
  also ORDERS "Also checked on orders"
end
)";

using RulesLoadTest = RulesDirTest;

std::vector<int32_t> numbers(const TableCursor* cursor) {
  std::vector<int32_t> out;
  for (const RuleNode* r = cursor->rules; r != nullptr; r = r->next) out.push_back(r->number);
  return out;
}

const RuleNode* rule(const TableCursor* cursor, int32_t number) {
  for (const RuleNode* r = cursor->rules; r != nullptr; r = r->next)
    if (r->number == number) return r;
  return nullptr;
}

std::vector<const RuleCond*> conditions(const RuleNode* r) {
  std::vector<const RuleCond*> out;
  for (const RuleCond* c = r != nullptr ? r->conditions : nullptr; c != nullptr; c = c->next)
    out.push_back(c);
  return out;
}

int count_cursors(const DbHandle* db) {
  int n = 0;
  for (const TableCursor* c = db->cursors; c != nullptr; c = c->next_cursor) ++n;
  return n;
}

TEST_F(RulesLoadTest, TableGetsOnlyItsOwnCompleteRulesNewestFirst) {
  build(kShopRules, "SHOP");
  DbHandle* db = Vqopendb(base("SHOP").c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  Vqsettings()->rule_checking = 1;

  TableCursor* orders = Vqopentable(db, "ORDERS");
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(status(), kStatusOk);
  EXPECT_EQ(Vqsettings()->rule_checking, 1);  // switched back on after loading
  // 30 tests a column ORDERS lacks; 40 has no message row for ORDERS; 80 has one for each
  // table, and both have a NAME column.
  EXPECT_EQ(numbers(orders), (std::vector<int32_t>{80, 70, 60, 50, 20, 10}));
  EXPECT_EQ(std::string(rule(orders, 10)->message), "Quantity must be positive" + std::string(15, ' '));
  // Message rows of other tables are skipped: rule 80 speaks to ORDERS with its second one.
  EXPECT_EQ(std::string(rule(orders, 80)->message, 22), "Also checked on orders");

  std::vector<const RuleCond*> c10 = conditions(rule(orders, 10));
  ASSERT_EQ(c10.size(), 2u);
  EXPECT_EQ(c10[0]->and_or, 0);
  EXPECT_EQ(c10[1]->and_or, 1);
  EXPECT_EQ(c10[0]->op, 5);
  EXPECT_STREQ(c10[0]->column->name, "QTY");
  EXPECT_EQ(c10[1]->value_kind, kRuleValueConstant);
  EXPECT_EQ(c10[1]->value_type, kTypeInteger);
  EXPECT_EQ(get_le32(static_cast<const uint8_t*>(c10[1]->value)), 5);

  const RuleCond* text = conditions(rule(orders, 20)).at(0);
  EXPECT_EQ(text->value_kind, kRuleValueConstant);
  EXPECT_EQ(std::string(static_cast<const char*>(text->value)), "x y" + std::string(37, ' '));

  std::vector<const RuleCond*> c70 = conditions(rule(orders, 70));
  ASSERT_EQ(c70.size(), 3u);
  const uint8_t* dollar = static_cast<const uint8_t*>(c70[0]->value);
  EXPECT_EQ(c70[0]->value_type, kTypeDollar);
  EXPECT_EQ(get_le16(dollar), 0);      // 100000 cents in base-10000 groups: 0, 10, 0, 0
  EXPECT_EQ(get_le16(dollar + 2), 10);
  EXPECT_EQ(std::string(static_cast<const char*>(c70[1]->value), 6), "urgent");  // NOTE: text copy
  EXPECT_EQ(c70[2]->value_kind, kRuleValueConstant);  // FAILS has an (empty) constant

  // Operators above 9 compare with a column: of the same row, or through a second cursor.
  const RuleCond* other = conditions(rule(orders, 50)).at(0);
  EXPECT_EQ(other->value_kind, kRuleValueOther);
  ASSERT_NE(other->value2, nullptr);
  EXPECT_EQ(std::memcmp(static_cast<TableCursor*>(other->value2)->table_name, "CUSTOMER", 8), 0);
  std::vector<const RuleCond*> c60 = conditions(rule(orders, 60));
  ASSERT_EQ(c60.size(), 2u);
  EXPECT_EQ(c60[0]->value_kind, kRuleValueColumn);
  EXPECT_STREQ(static_cast<const ColumnDef*>(c60[0]->value)->name, "ORDNO");
  EXPECT_EQ(c60[0]->value2, nullptr);
  EXPECT_EQ(c60[1]->and_or, 2);  // "and not", kept as stored
  EXPECT_EQ(c60[1]->value_kind, kRuleValueOther);  // the same column: read through a cursor

  // The cursor, the two secondary cursors; closing the cursor closes them.
  EXPECT_EQ(count_cursors(db), 3);
  EXPECT_EQ(Vqclosetable(orders), 1);
  EXPECT_EQ(count_cursors(db), 0);

  TableCursor* customer = Vqopentable(db, "CUSTOMER");
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(numbers(customer), (std::vector<int32_t>{80}));
  EXPECT_EQ(std::string(customer->rules->message, 13), "Customer name");
  Vqclosetable(customer);
}

TEST_F(RulesLoadTest, NoRulesWithoutRuleCheckingWriteAccessOrRulesTable) {
  std::string owned = kShopRules;
  owned.replace(owned.find("kind 1\n"), 7, "kind 1\nowner BOSS\n");
  build(owned + "table LOCKED\n  read_password R\n  modify_password M\n"
                                  "  column QTY integer\nend\nrule 90 LOCKED \"x\"\n  when QTY GT 1\nend\n",
        "SHOP");
  build("database BARE kind 1\ntable ORDERS\n  column QTY integer\nend\n", "BARE");
  DbHandle* db = Vqopendb(base("SHOP").c_str(), 1);
  DbHandle* bare = Vqopendb(base("BARE").c_str(), 1);
  ASSERT_NE(db, nullptr);
  ASSERT_NE(bare, nullptr);

  TableCursor* off = Vqopentable(db, "ORDERS");
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->rules, nullptr);
  Vqclosetable(off);

  Vqsettings()->rule_checking = 1;
  Vquser(db, "R");  // may read LOCKED, not change it
  TableCursor* read_only = Vqopentable(db, "LOCKED");
  ASSERT_NE(read_only, nullptr);
  EXPECT_EQ(read_only->access_level, 0);
  EXPECT_EQ(read_only->rules, nullptr);
  Vqclosetable(read_only);
  Vquser(db, "M");
  TableCursor* writer = Vqopentable(db, "LOCKED");
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(numbers(writer), (std::vector<int32_t>{90}));
  Vqclosetable(writer);

  TableCursor* none = Vqopentable(bare, "ORDERS");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(status(), kStatusOk);  // a missing rules table is no failure
  EXPECT_EQ(none->rules, nullptr);
  Vqclosetable(none);
}

TEST_F(RulesLoadTest, RulesTableThatCannotBeOpenedGivesWayToTheOther) {
  // VQSRULES is there but the user may not read it: the rules come from RULES.
  build("database TWO kind 1\nowner BOSS\ntable ORDERS\n  column QTY integer\nend\n"
        "table VQSRULES\n  read_password R\n  modify_password M\n  column NUMRULE integer\nend\n"
        "rule 7 ORDERS \"From RULES\"\n  when QTY GT 1\nend\n",
        "TWO");
  DbHandle* db = Vqopendb(base("TWO").c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  Vqsettings()->rule_checking = 1;
  TableCursor* cursor = Vqopentable(db, "ORDERS");
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(status(), kStatusOk);
  EXPECT_EQ(numbers(cursor), (std::vector<int32_t>{7}));
  EXPECT_EQ(count_cursors(db), 1);
  Vqclosetable(cursor);
}

TEST_F(RulesLoadTest, FailureLeavesCursorOpenWithoutRules) {
  struct Case { const char* rule; int16_t status; };
  const Case kCases[] = {
      {"  when QTY EQ many\n", 305},             // not an INTEGER
      {"  when QTY EQA NOSUCH in ORDERS\n", 302},  // no such column to compare with
  };
  int n = 0;
  for (const Case& c : kCases) {
    std::string name = "FAIL" + std::to_string(++n);
    SCOPED_TRACE(c.rule);
    // A good rule first and one with a secondary cursor, so that both must be undone.
    build("database X kind 1\ntable ORDERS\n  column QTY integer\nend\n"
          "table OTHER\n  column QTY integer\nend\n"
          "rule 1 ORDERS \"good\"\n  when QTY GT 0\n  and QTY EQA QTY in OTHER\nend\n"
          "rule 2 ORDERS \"bad\"\n" + std::string(c.rule) + "end\n",
          name);
    DbHandle* db = Vqopendb(base(name).c_str(), 1);
    ASSERT_NE(db, nullptr);
    Vqsettings()->rule_checking = 1;
    TableCursor* cursor = Vqopentable(db, "ORDERS");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(cursor->rules, nullptr);
    EXPECT_EQ(count_cursors(db), 1);  // the secondary cursor and the rules table's are closed
    EXPECT_EQ(Vqsettings()->rule_checking, 1);
    Vqclosetable(cursor);
  }
}

TEST_F(RulesLoadTest, KindTwoCodesAreThreeLetterTexts) {
  struct Code { const char* text; int16_t code; };
  const Code kOperators[] = {{"fai", 2}, {"EQ ", 3}, {"=  ", 3}, {"ne ", 4}, {"<> ", 4},
                             {"gt ", 5}, {">  ", 5}, {"Ge ", 6}, {">= ", 6}, {"lt ", 7},
                             {"<  ", 7}, {"le ", 8}, {"<= ", 8}, {"con", 9}, {"eqa", 13},
                             {"nea", 14}, {"gta", 15}, {"gea", 16}, {"lta", 17}, {"LEA", 18},
                             {"exi", 1}, {"zzz", 1}, {"eq", 3}};
  for (const Code& c : kOperators) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rule_operator_code(c.text), c.code);
  }
  EXPECT_EQ(rule_connector_code("AND"), 0);
  EXPECT_EQ(rule_connector_code("or "), 1);
  EXPECT_EQ(rule_connector_code("Use"), -1);

  build(R"(
database SHOP2 kind 2
table ORDERS
  column ORDNO  integer
  column QTY    integer
  column NAME   text 10
end
table CUSTOMER
  column ORDNO  integer
end
rule 1 ORDERS "Quantity"
  when QTY GT 2
  or NAME EQ "bolt"
  and QTY GEA QTY in ORDERS
  and ORDNO EQA ORDNO in CUSTOMER
  and QTY EXISTS
end
)",
        "SHOP2");
  DbHandle* db = Vqopendb(base("SHOP2").c_str(), 2);
  ASSERT_NE(db, nullptr) << status();
  Vqsettings()->rule_checking = 1;
  TableCursor* cursor = Vqopentable(db, "ORDERS");
  ASSERT_NE(cursor, nullptr);
  ASSERT_EQ(numbers(cursor), (std::vector<int32_t>{1}));
  EXPECT_EQ(std::string(cursor->rules->message, 8), "Quantity");
  std::vector<const RuleCond*> c = conditions(cursor->rules);
  ASSERT_EQ(c.size(), 5u);
  const int16_t kAndOr[] = {0, 1, 0, 0, 0};
  const int16_t kOps[] = {5, 3, 16, 13, 1};
  // Kind 2 reads a column of the same table from the row itself, even the tested column.
  const int16_t kKinds[] = {kRuleValueConstant, kRuleValueConstant, kRuleValueColumn,
                            kRuleValueOther, kRuleValueConstant};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c[i]->and_or, kAndOr[i]);
    EXPECT_EQ(c[i]->op, kOps[i]);
    EXPECT_EQ(c[i]->value_kind, kKinds[i]);
  }
  EXPECT_EQ(get_le32(static_cast<const uint8_t*>(c[0]->value)), 2);
  Vqclosetable(cursor);
  EXPECT_EQ(count_cursors(db), 0);
}

TEST_F(RulesLoadTest, KindTwoNoteConstantIsConvertedWithinItsValue) {
  // A damaged kind-2 dictionary gives NAME the NOTE type: its constant is converted (kind 2 keeps
  // no text copy for NOTE) and the whole 40-character value must fit the value it goes into.
  const std::string value(40, 'v');
  build("database NOTE2 kind 2\ntable ORDERS\n  column ORDNO integer\n  column NAME text 10\nend\n"
        "rule 1 ORDERS \"Long\"\n  when NAME EQ \"" + value + "\"\nend\n"
        "fault poke 1 7202 0800\n",  // block C, type of the second column
        "NOTE2");
  DbHandle* db = Vqopendb(base("NOTE2").c_str(), 2);
  ASSERT_NE(db, nullptr) << status();
  ASSERT_EQ(find_column(db, "NAME", "ORDERS")->type, kTypeNote);
  Vqsettings()->rule_checking = 1;
  TableCursor* cursor = Vqopentable(db, "ORDERS");
  ASSERT_NE(cursor, nullptr);
  ASSERT_EQ(numbers(cursor), (std::vector<int32_t>{1}));
  const RuleCond* c = cursor->rules->conditions;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->value_kind, kRuleValueConstant);
  EXPECT_EQ(c->value_type, kTypeNote);
  EXPECT_EQ(std::string(static_cast<const char*>(c->value), 40), value);
  Vqclosetable(cursor);
}

}  // namespace
