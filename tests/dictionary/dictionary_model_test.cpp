// tests/dictionary/dictionary_model_test.cpp: the dictionary model read from databases built by
// vqbuild: every table of the directory with the column count the directory states (a blank name
// and a table without columns included), the decoded rules, views, computed columns, forms and
// reports, what refers to each table, the look-up by name under both case rules, and the gaps
// that system tables the user may not read, a damaged one and one the library cannot open by its
// name leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/names.h"
#include "tests/dictionary/dictionary_fixture.h"

namespace {

const char* const kShop = R"(
database T kind 1
owner BOSS
table ORDERS
  read_password CLERK
  column CUSTNO integer index
  column QTY    integer
  column TOTAL  dollar
  row 1 | 2 | 3.00
end
table CUSTOMER
  column CUSTNO integer index
  column NAME   text 24
end
table EMPTY
end
view BIG
  column CUSTNO from CUSTOMER ORDERS
  column QTY    from ORDERS
  where QTY GT 5 AND NAME EQ "Smith & Co"
end
computed ORDERS TOTAL = .QTY * 'RATE'
computed ORDERS TOTAL = .QTY
rule 20 ORDERS "Customer must exist"
  when CUSTNO in ORDERS EXISTS CUSTNO in CUSTOMER
  or QTY GT 0
  also CUSTOMER "Needed"
end
rule 7 orders "Quantity"
  when QTY EXISTS
end
form CUSTFORM
  table CUSTOMER fields 2
  table ORDERS fields 1
end
report LIST CUSTOMER
)";

class ModelTest : public DictionaryTest {
 protected:
  void TearDown() override {
    if (db_ != nullptr) {
      EXPECT_EQ(Vqclosedb(db_), 1);
    }
    DictionaryTest::TearDown();
  }
  // Opens the description as `user` and reads its dictionary.
  const Dictionary& read(const std::string& description, const char* user = "BOSS") {
    db_ = open(description, user);
    EXPECT_NE(db_, nullptr);
    if (db_ != nullptr) {
      EXPECT_TRUE(read_dictionary(db_, &dict_));
    }
    return dict_;
  }
  // Every table of the directory, in its order, with the columns it states.
  void expect_whole_directory() {
    ASSERT_EQ(dict_.tables.size(), static_cast<size_t>(db_->table_count));
    for (int i = 0; i < db_->table_count; ++i) {
      const TableDef& def = db_->tables[i];
      const Table& t = dict_.tables[static_cast<size_t>(i)];
      SCOPED_TRACE(def.name);
      EXPECT_EQ(t.name, trim_name(def.name));
      EXPECT_EQ(t.rows, def.row_count);
      ASSERT_EQ(t.columns.size(), static_cast<size_t>(std::max<int>(def.column_count, 0)));
      for (size_t c = 0; c < t.columns.size(); ++c) {
        const ColumnDef& col = db_->columns[def.first_column - 1 + static_cast<int>(c)];
        EXPECT_EQ(t.columns[c].name, trim_name(col.name));
        EXPECT_EQ(t.columns[c].position, static_cast<int>(c) + 1);
        EXPECT_EQ(t.columns[c].offset, 2 * col.position - 2);
        EXPECT_EQ(t.columns[c].indexed, col.index_root != 0);
      }
    }
  }
  DbHandle* db_ = nullptr;
  Dictionary dict_;
};

TEST_F(ModelTest, EveryTableOfTheDirectory) {
  read(kShop);
  expect_whole_directory();
  std::vector<std::string> kinds;
  for (const Table& t : dict_.tables)
    kinds.push_back(t.name + (t.kind == TableKind::kView ? " view" : t.kind == TableKind::kSystem ? " system" : ""));
  EXPECT_EQ(kinds, (std::vector<std::string>{"ORDERS", "CUSTOMER", "EMPTY", "BIG view", "COMPCOLS system",
                                             "VIEWS system", "VIEWWHER system", "RULES system",
                                             "FORMS system", "REPORTS system"}));
  const Table& orders = dict_.tables[0];
  EXPECT_TRUE(orders.read_password);
  EXPECT_FALSE(orders.modify_password);
  EXPECT_EQ(orders.rows, 1);
  EXPECT_EQ(orders.columns[2].type, kTypeDollar);
  EXPECT_TRUE(dict_.gaps.empty());

  // A table whose directory name is blank (a damaged dictionary) is kept, and so is every table
  // behind it.
  ASSERT_EQ(Vqclosedb(db_), 1);
  db_ = nullptr;
  std::vector<uint8_t> f1 = read_bytes(file("T", 1));
  std::string bytes(f1.begin(), f1.end());
  size_t at = bytes.find("CUSTOMER");
  ASSERT_NE(at, std::string::npos);
  std::fill(f1.begin() + static_cast<long>(at), f1.begin() + static_cast<long>(at) + 8, ' ');
  write_bytes(file("T", 1), f1);
  db_ = Vqopendb(base("T").c_str(), kDbKindVqf);
  ASSERT_NE(db_, nullptr);
  Vquser(db_, "BOSS");
  ASSERT_TRUE(read_dictionary(db_, &dict_));
  expect_whole_directory();
  EXPECT_EQ(dict_.tables[1].name, "");
  EXPECT_EQ(dict_.tables[1].columns.size(), 2u);
}

TEST_F(ModelTest, DecodedDefinitions) {
  read(kShop);
  ASSERT_EQ(dict_.rules.size(), 2u);
  const Rule& r7 = dict_.rules[0];
  const Rule& r20 = dict_.rules[1];
  EXPECT_EQ(r7.number, 7);
  EXPECT_EQ(r20.number, 20);
  EXPECT_EQ(r20.text, "CUSTNO IN ORDERS EXISTS CUSTNO IN CUSTOMER OR QTY GT 0");
  ASSERT_EQ(r20.conditions.size(), 2u);
  EXPECT_EQ(r20.conditions[0].op, kRuleExists);
  EXPECT_EQ(r20.conditions[0].table2, "CUSTOMER");
  EXPECT_EQ(r20.conditions[1].connector, kRuleOr);
  EXPECT_EQ(condition_text(r20.conditions[1], false), "OR QTY GT 0");
  ASSERT_EQ(r20.targets.size(), 2u);
  EXPECT_EQ(r20.targets[0].table + "/" + r20.targets[0].message, "ORDERS/Customer must exist");
  EXPECT_EQ(r20.targets[1].table + "/" + r20.targets[1].message, "CUSTOMER/Needed");

  ASSERT_EQ(dict_.views.size(), 1u);
  const View& big = dict_.views[0];
  EXPECT_TRUE(big.in_directory && big.defined && big.has_where);
  ASSERT_EQ(big.columns.size(), 2u);
  EXPECT_EQ(big.columns[0].name, "CUSTNO");
  EXPECT_EQ(big.columns[0].tables, (std::vector<std::string>{"CUSTOMER", "ORDERS"}));
  EXPECT_EQ(big.columns[0].type, kTypeInteger);
  EXPECT_EQ(big.source_tables, (std::vector<std::string>{"CUSTOMER", "ORDERS"}));
  EXPECT_EQ(big.where, "QTY GT 5 AND NAME EQ \"Smith & Co\"");
  ASSERT_EQ(big.where_tokens.size(), 7u);
  EXPECT_TRUE(big.where_tokens[6].has_blank);

  // The first COMPCOLS row of a column counts.
  ASSERT_EQ(dict_.computed.size(), 1u);
  EXPECT_EQ(dict_.computed[0].expression, ".QTY * 'RATE'");
  ASSERT_EQ(dict_.computed[0].operands.size(), 2u);
  EXPECT_TRUE(dict_.computed[0].operands[1].quoted);

  ASSERT_EQ(dict_.forms.size(), 1u);
  EXPECT_EQ(dict_.forms[0].tables, (std::vector<std::string>{"CUSTOMER", "ORDERS"}));
  EXPECT_TRUE(dict_.forms[0].complete);
  ASSERT_EQ(dict_.reports.size(), 1u);
  EXPECT_EQ(dict_.reports[0].name + "/" + dict_.reports[0].table, "LIST/CUSTOMER");
}

// Each table lists what refers to it, each once; a rule's target written in small letters finds
// its table as the database finds it.
TEST_F(ModelTest, WhatRefersToEachTable) {
  read(kShop);
  const Table* orders = find_table(dict_, "orders");
  const Table* customer = find_table(dict_, "CUSTOMER ");
  ASSERT_NE(orders, nullptr);
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(orders->name, "ORDERS");
  EXPECT_EQ(orders->rules, (std::vector<int>{0, 1}));
  EXPECT_EQ(customer->rules, (std::vector<int>{1}));
  EXPECT_EQ(orders->views, (std::vector<int>{0}));
  EXPECT_EQ(customer->views, (std::vector<int>{0}));
  EXPECT_EQ(orders->forms, (std::vector<int>{0}));
  EXPECT_EQ(customer->reports, (std::vector<int>{0}));
  EXPECT_TRUE(orders->reports.empty());
  EXPECT_EQ(orders->computed, (std::vector<int>{0}));
  EXPECT_EQ(orders->columns[2].computed, 0);
  EXPECT_EQ(orders->columns[1].computed, -1);
  EXPECT_EQ(find_column(dict_, *orders, "qty"), &orders->columns[1]);
  EXPECT_EQ(find_table(dict_, "NOSUCH"), nullptr);
  EXPECT_EQ(tables_by_name(dict_, TableKind::kTable),
            (std::vector<const Table*>{customer, &dict_.tables[2], orders}));
}

// A kind-2 database stores a rule's connector and operator as three-letter texts.
TEST_F(ModelTest, RulesOfAKind2Database) {
  std::string db_base = build(R"(
database T kind 2
owner BOSS
table ORDERS
  column QTY integer
  column CODE text 4
end
rule 3 ORDERS "Quantity and code"
  when QTY GE 1
  or CODE EQ "A1"
  also ORDERS "Again"
end
)");
  Vqstart();
  db_ = Vqopendb(db_base.c_str(), kDbKindVqs);
  ASSERT_NE(db_, nullptr);
  Vquser(db_, "BOSS");
  ASSERT_TRUE(read_dictionary(db_, &dict_));
  ASSERT_EQ(dict_.rules.size(), 1u);
  EXPECT_EQ(dict_.rules[0].text, "QTY GE 1 OR CODE EQ A1");
  EXPECT_EQ(dict_.rules[0].conditions[1].connector, kRuleOr);
  EXPECT_EQ(dict_.rules[0].conditions[1].op, kRuleEq);
  EXPECT_EQ(dict_.rules[0].targets.size(), 2u);
}

TEST_F(ModelTest, CaseSensitiveNames) {
  read(std::string(kShop) + "set case_sensitive on\n");
  EXPECT_TRUE(dict_.case_sensitive);
  EXPECT_EQ(find_table(dict_, "orders"), nullptr);
  ASSERT_NE(find_table(dict_, "ORDERS"), nullptr);
  EXPECT_EQ(find_table(dict_, "ORDERS")->rules, (std::vector<int>{1}));  // rule 7's "orders" is none
}

// A user who may read no system table gets the whole directory, the views from it, and a gap for
// every system table; their parts are empty.
TEST_F(ModelTest, GapsWhereTheUserMayNotRead) {
  read(std::string(kShop) + "password_table\n  grant CLERK ORDERS 1\nend\n", "CLERK");
  expect_whole_directory();
  std::vector<std::string> gaps;
  for (const Gap& g : dict_.gaps) {
    EXPECT_TRUE(g.refused) << g.table;
    EXPECT_EQ(g.status, kStatusNoAccess) << g.table;
    EXPECT_FALSE(g.message.empty());
    gaps.push_back(g.table);
  }
  EXPECT_EQ(gaps, (std::vector<std::string>{"RULES", "COMPCOLS", "VIEWS", "VIEWWHER", "FORMS", "REPORTS"}));
  EXPECT_TRUE(dict_.rules.empty() && dict_.computed.empty() && dict_.forms.empty() && dict_.reports.empty());
  ASSERT_EQ(dict_.views.size(), 1u);
  EXPECT_TRUE(dict_.views[0].in_directory);
  EXPECT_FALSE(dict_.views[0].defined || dict_.views[0].has_where);
  EXPECT_EQ(dict_.views[0].columns.size(), 2u);
  EXPECT_EQ(find_gap(dict_, "FORMS"), &dict_.gaps[4]);
  EXPECT_TRUE(find_table(dict_, "ORDERS")->rules.empty());
}

// A system table that the library fails on in the middle is left out whole; the others are read.
TEST_F(ModelTest, GapOfADamagedTable) {
  read(std::string(kShop) + "fault next RULES 3 row 1\n");
  ASSERT_EQ(dict_.gaps.size(), 1u);
  EXPECT_EQ(dict_.gaps[0].table, "RULES");
  EXPECT_EQ(dict_.gaps[0].status, kStatusReadError);
  EXPECT_FALSE(dict_.gaps[0].refused);
  EXPECT_TRUE(dict_.rules.empty());
  EXPECT_EQ(dict_.computed.size(), 1u);
  EXPECT_EQ(dict_.views.size(), 1u);
}

// A user table whose name differs from RULES only in case stands before it in the directory, so
// a look-up by name finds the user table; the system table is reached by its place and its rules
// are read, with no gap.
TEST_F(ModelTest, SystemTableBehindATwinOfItsName) {
  read(R"(
database T kind 1
owner BOSS
table rules
  column X integer
end
rule 1 rules "m"
  when X EXISTS
end
)");
  EXPECT_TRUE(dict_.gaps.empty());
  ASSERT_EQ(dict_.rules.size(), 1u);
  EXPECT_EQ(dict_.rules[0].number, 1);
  EXPECT_EQ(dict_.tables[0].kind, TableKind::kTable);
}

TEST(ModelWithoutDatabase, HandleNotOpen) {
  Vqstart();
  Dictionary dict;
  EXPECT_FALSE(read_dictionary(nullptr, &dict));
  int16_t code = 0;
  Vqstatus(&code);
  EXPECT_EQ(code, kStatusInvalidDbPointer);
}

}  // namespace
