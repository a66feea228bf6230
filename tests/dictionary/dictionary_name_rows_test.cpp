// tests/dictionary/dictionary_name_rows_test.cpp: forms, reports and computed-column expressions
// looked up in rows read once answer as the per-name selections do: names that differ in letter
// case (with case_sensitive off and on), a name listed twice apart, a COMPCOLS row whose case
// differs from the name asked for, and tables holding a name the grouping cannot answer for
// (which then select as before).
#include <gtest/gtest.h>

#include "dictionary/computed_columns.h"
#include "dictionary/forms.h"
#include "dictionary/name_rows.h"
#include "dictionary/names.h"
#include "tests/dictionary/dictionary_fixture.h"

namespace {

std::string database(const std::string& setting, const std::string& odd_form,
                     const std::string& odd_computed) {
  return R"(
database T kind 1
owner BOSS
)" + setting + R"(
table ORDERS
  column QTY   integer
  column TOTAL dollar
end
computed orders total = .QTY * 3
computed ORDERS TOTAL = .QTY * 2
computed ORDERS QTY = 'TOTAL' + 1
)" + odd_computed + R"(
form beta
  table ORDERS fields 2
end
form Beta
  table ORDERS fields 1 further 1
end
form ALPHA
end
form beta
  table ORDERS fields 3
end
)" + odd_form + R"(
report R1 ORDERS
report r1 CUSTOMER
report Zed ORDERS
)";
}

std::vector<std::string> names_of(DbHandle* db, const char* table) {
  TableCursor* cursor = open_system_table(db, table);
  EXPECT_NE(cursor, nullptr);
  std::vector<std::string> names = collect_names(cursor);
  Vqclosetable(cursor);
  return names;
}

class NameRowsTest : public DictionaryTest {};

TEST_F(NameRowsTest, AnswersAsTheSelections) {
  struct Case {
    const char* name;
    std::string setting, odd_form, odd_computed;
    bool forms_usable, compcols_usable;
  };
  const Case cases[] = {
      {"plain, case ignored", "", "", "", true, true},
      {"plain, case kept", "set case_sensitive on", "", "", true, true},
      {"a form name with a wildcard", "", "form B*TA\nend", "", false, true},
      {"a computed column of a table with a dash", "", "", "computed OR-DERS QTY = 1", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string base = build(database(c.setting, c.odd_form, c.odd_computed));
    Vqstart();
    DbHandle* db = Vqopendb(base.c_str(), kDbKindVqf);
    ASSERT_NE(db, nullptr);

    const NameRows forms = forms_name_rows(db);
    EXPECT_EQ(forms.usable, c.forms_usable);
    for (const std::string& name : names_of(db, "FORMS")) {
      SCOPED_TRACE(name);
      FormRecord selected, grouped;
      EXPECT_EQ(read_form(db, name, &selected), read_form(db, name, &grouped, &forms));
      EXPECT_EQ(selected.name, grouped.name);
      EXPECT_EQ(selected.tables, grouped.tables);
      EXPECT_EQ(selected.complete, grouped.complete);
    }
    if (c.forms_usable) {
      EXPECT_NE(rows_named(forms, {"beta"}), nullptr);
    }

    const NameRows reports = reports_name_rows(db);
    EXPECT_TRUE(reports.usable);
    for (const std::string& name : names_of(db, "REPORTS")) {
      SCOPED_TRACE(name);
      ReportRecord selected{name, ""}, grouped{name, ""};
      EXPECT_EQ(read_report(db, name, &selected), read_report(db, name, &grouped, &reports));
      EXPECT_EQ(selected.name + selected.table, grouped.name + grouped.table);
    }

    const NameRows compcols = compcols_name_rows(db);
    EXPECT_EQ(compcols.usable, c.compcols_usable);
    const std::pair<const char*, const char*> pairs[] = {
        {"ORDERS", "TOTAL"}, {"orders", "total"}, {"Orders", "Qty"}, {"ORDERS", "QTY"},
        {"ORDERS", "NONE"},  {"OR-DERS", "QTY"},  {"NOTABLE", "TOTAL"}};
    for (const auto& [table, column] : pairs) {
      SCOPED_TRACE(std::string(table) + "." + column);
      EXPECT_EQ(computed_expression(db, table, column),
                computed_expression(db, table, column, &compcols));
    }
    EXPECT_EQ(Vqclosedb(db), 1);
  }
}

}  // namespace
