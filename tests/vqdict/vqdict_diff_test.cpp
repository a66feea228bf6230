// tests/vqdict/vqdict_diff_test.cpp: vqdict diff, the changes from one copy to another.
// Two databases built to differ in every kind of change are compared change by change, as text
// and as JSON; identical copies give no change; the exit codes of the program.
#include <gtest/gtest.h>

#include "tests/vqdict/vqdict_fixture.h"

namespace {

using nlohmann::json;

// The older copy. This text, kAfter and kExpected belong together: an edit to either database text
// that makes or undoes a difference needs the matching line in kExpected.
const char* const kBefore = R"(
database T
owner BOSS
set currency_symbol "$"
table CUST
  read_password CLERK
  column ID integer index
  column NAME text 20
  column CITY text 10
  row 1 | A | X
end
table ORD
  column ID integer index
  column CUST integer
  column QTY integer
  row 1 | 1 | 5
end
table OLD
  column X integer
end
view V1
  column ID from ORD CUST
  column QTY from ORD
  where QTY GT 5
end
view GONE
  column ID from CUST
end
computed ORD TOTAL = .QTY * 2
computed ORD GONE = .QTY
rule 10 ORD "Qty needed"
  when QTY GT 0
  and CUST in ORD EXISTS ID in CUST
end
rule 20 CUST "Name needed"
  when NAME EXISTS
end
form F1
  table ORD fields 1
  table CUST fields 1
end
form F2
  table ORD fields 1
end
report R1 ORD
report R2 CUST
)";

// The newer copy. It must end in a newline, because IdenticalCopiesAndExitCodes appends another
// statement line to it. One edit can show up twice: QTY turning real in ORD also changes the type
// of that column in view V1, which gives two lines in kExpected.
const char* const kAfter = R"(
database T
set currency_symbol "EUR"
table CUST
  column ID integer
  column NAME text 24
  column PHONE text 12
  row 1 | A | X
  row 2 | B | Y
end
table ORD
  column ID integer index
  column CUST integer index
  column QTY real
end
table NEW
  column X integer
end
view V1
  column ID from ORD
  column QTY from ORD
  column CUST from ORD
  where QTY GT 6
end
view ADDED
  column ID from CUST
end
computed ORD TOTAL = .QTY * 3
computed ORD NET = .QTY
rule 10 ORD "Quantity needed"
  when QTY GT 0
  and CUST in ORD EXISTS ID in NEW
  or QTY LT 100
  also CUST "Also"
end
rule 30 CUST "New rule"
  when NAME EXISTS
end
form F1
  table ORD fields 1
end
form F3
  table NEW fields 1
end
report R1 CUST
report R3 ORD
)";

// The order counts, since the test compares whole lists. Tables, computed columns and views come
// by name rather than in the order of kAfter: NEW stands before ORD and NET before TOTAL. What was
// removed follows the entries still present in the newer copy, as with rule 20 after rule 30. The
// JSON checks pick entries 8 and 11 by position, counted from 0, so a line put in ahead of them
// shifts both.
const char* const kExpected[] = {
    "database: owner set -> none",
    "settings: currency_symbol changed: \"$\" -> \"EUR\"",
    "CUST: rows 1 -> 2",
    "CUST: read password set -> none",
    "CUST.ID: index removed",
    "CUST.NAME: length 20 -> 24",
    "column CUST.PHONE added (TEXT)",
    "column CUST.CITY removed (TEXT)",
    "table NEW added",
    "ORD: rows 1 -> 0",
    "ORD.CUST: index added",
    "ORD.QTY: type INTEGER -> REAL",
    "table OLD removed",
    "computed column ORD.NET added: \".QTY\"",
    "computed column ORD.TOTAL: expression changed: \".QTY * 2\" -> \".QTY * 3\"",
    "computed column ORD.GONE removed: \".QTY\"",
    "view ADDED added",
    "view V1: column ID tables ORD CUST -> ORD",
    "view V1: column QTY type INTEGER -> REAL",
    "view V1: column CUST added (INTEGER from ORD)",
    "view V1: WHERE changed: \"QTY GT 5\" -> \"QTY GT 6\"",
    "view GONE removed",
    "rule 10 on ORD: condition 2 changed: \"AND CUST IN ORD EXISTS ID IN CUST\" -> "
    "\"AND CUST IN ORD EXISTS ID IN NEW\"",
    "rule 10 on ORD: condition 3 added: \"OR QTY LT 100\"",
    "rule 10 on ORD: message changed: \"Qty needed\" -> \"Quantity needed\"",
    "rule 10 on ORD: check of CUST added: \"Also\"",
    "rule 30 on CUST added: \"NAME EXISTS\"",
    "rule 20 on CUST removed: \"NAME EXISTS\"",
    "form F1: tables ORD CUST -> ORD",
    "form F3 added (NEW)",
    "form F2 removed (ORD)",
    "report R1: table ORD -> CUST",
    "report R3 added (ORD)",
    "report R2 removed (CUST)",
};

class DiffTest : public VqdictTest {};

// Splits at each newline and leaves the newline out. Text after the last newline is dropped, so
// "a\nb" gives only "a"; an empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Checks one pair of databases three ways: as text, as JSON and with the two copies swapped. The
// later runs reach the databases built for the first one through base(), so that first call has to
// stay ahead of them.
TEST_F(DiffTest, EveryKindOfChangeIsNamed) {
  VqdictResult r = run({"diff", build(kBefore, "A"), build(kAfter, "B"), "--user", "BOSS"});
  ASSERT_EQ(r.code, kVqdictChanged) << r.errors;
  std::vector<std::string> lines = lines_of(r.document);
  std::vector<std::string> expected(std::begin(kExpected), std::end(kExpected));
  // Comparing the vectors whole also catches an extra, missing or misplaced change, which a search
  // for single lines would let through.
  EXPECT_EQ(lines, expected);

  VqdictResult j = run({"diff", base("A"), base("B"), "--user", "BOSS", "--json"});
  ASSERT_EQ(j.code, kVqdictChanged) << j.errors;
  json doc = parsed(j.document);
  EXPECT_EQ(doc["changed"], true);
  // A fatal check, because the loop and the fixed positions below index into this array.
  ASSERT_EQ(doc["changes"].size(), expected.size());
  // The text field of each JSON entry is the same line as in the text output, in the same order.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(doc["changes"][i]["text"], expected[i]);
  // Entry 11 is the type change of ORD.QTY. Comparing the whole object pins the exact set of keys,
  // so a field added to such entries fails here.
  EXPECT_EQ(doc["changes"][11], json({{"area", "column"}, {"subject", "ORD.QTY"}, {"field", "type"},
                                      {"change", "changed"}, {"from", "INTEGER"}, {"to", "REAL"},
                                      {"text", "ORD.QTY: type INTEGER -> REAL"}}));
  EXPECT_EQ(doc["changes"][8]["change"], "added");
  EXPECT_EQ(doc["changes"][8]["subject"], "NEW");

  // The other way round every addition is a removal.
  VqdictResult back = run({"diff", base("B"), base("A"), "--user", "BOSS"});
  // The newline in the search text makes the match run to the end of the line.
  EXPECT_NE(back.document.find("table NEW removed\n"), std::string::npos) << back.document;
  EXPECT_NE(back.document.find("ORD.QTY: type REAL -> INTEGER\n"), std::string::npos);
}

// Goes through run_program for the exit codes: no changes, changes, and a database that cannot be
// read.
TEST_F(DiffTest, IdenticalCopiesAndExitCodes) {
  build(kBefore, "A");
  // The same text built under a second name gives two separate copies, so the first comparison
  // below has to find their contents equal.
  build(kBefore, "A2");
  build(kAfter, "B");
  VqdictResult same = run_program({"diff", "A", "A2", "--user", "BOSS"});
  EXPECT_EQ(same.code, kVqdictOk) << same.errors;
  EXPECT_EQ(same.document, "no changes\n");
  VqdictResult itself = run_program({"diff", "A", "A", "--user", "BOSS"});  // the same files twice
  EXPECT_EQ(itself.code, kVqdictOk) << itself.errors;
  EXPECT_EQ(itself.document, "no changes\n");
  VqdictResult same_json = run_program({"diff", "A", "A2", "--user", "BOSS", "--json"});
  EXPECT_EQ(same_json.code, kVqdictOk);
  // Compared as parsed JSON, so spacing and key order do not matter, but the empty changes array
  // must be there.
  EXPECT_EQ(parsed(same_json.document), json::parse(R"({"version":1,"changed":false,"changes":[]})"));
  EXPECT_EQ(run_program({"diff", "A", "B", "--user", "BOSS"}).code, kVqdictChanged);

  std::string error;
  // The appended fault line damages the built database, while the build itself still has to
  // succeed.
  ASSERT_TRUE(vqbuild_from_text(std::string(kAfter) + "fault truncate 2 10\n", base("BAD"), &error)) << error;
  VqdictResult bad = run_program({"diff", "A", "BAD", "--user", "BOSS"});
  // A and BAD also differ in content, yet the read error decides the exit code. The empty document
  // checked below means that no partial list of changes comes out with it.
  EXPECT_EQ(bad.code, kVqdictDatabase);
  EXPECT_NE(bad.errors.find("BAD: COMPCOLS: Disk read error (status 14)"), std::string::npos) << bad.errors;
  EXPECT_EQ(bad.document, "");
}

}  // namespace
