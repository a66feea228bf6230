// tests/vqdict/vqdict_json_test.cpp: vqdict json, the dictionary as one JSON document.
// The sample's document read back and checked against its description; the same bytes for the
// same database (twice, in another directory, described in another order); names and texts with
// quotes, markup and DOS bytes escaped; what a user without rights gets; damaged databases; the
// command line.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/vqdict/vqdict_fixture.h"

namespace {

using nlohmann::json;

class JsonTest : public VqdictTest {};

// Finds the first object whose key has this text. The result points into the list, so the list
// must outlive it: pass a part of a named document, not a temporary. A miss records a failure and
// returns a static empty object, so the pointer is not null.
const json* find_named(const json& list, const std::string& key, const std::string& name) {
  for (const json& item : list)
    if (item.value(key, "") == name) return &item;
  ADD_FAILURE() << "no " << name;
  static const json empty = json::object();
  return &empty;
}

TEST_F(JsonTest, SampleDocumentMatchesTheDescription) {
  VqdictResult r = run({"json", build_sample(), "BOSS"});
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  EXPECT_EQ(r.errors, "");
  json doc = parsed(r.document);
  // A braced list of name and value pairs becomes a JSON object, and comparing whole objects also
  // fails on an extra or missing key.
  EXPECT_EQ(doc["database"], json({{"kind", 1}, {"owner", true}, {"format", 201}}));
  EXPECT_EQ(doc["unreadable"], json::array());

  std::vector<std::string> tables;
  for (const json& t : doc["tables"]) tables.push_back(t["name"]);
  EXPECT_EQ(tables, (std::vector<std::string>{"CUSTOMER", "INVOICE", "ORDERS", "PRODUCT", "SUPPLIER"}));

  struct ColumnCase { const char* name; const char* type; int length; bool indexed; };
  // The expected columns stand in the order of the table, as the loop below pairs them by index.
  const ColumnCase kOrders[] = {{"ORDNO", "INTEGER", 4, true},  {"CUSTNO", "INTEGER", 4, true},
                                {"PRODNO", "INTEGER", 4, false}, {"QTY", "INTEGER", 4, false},
                                {"ORDERED", "DATE", 4, false},   {"AT", "TIME", 4, false},
                                {"TOTAL", "DOLLAR", 8, false}};
  const json& orders = *find_named(doc["tables"], "name", "ORDERS");
  EXPECT_EQ(orders["rows"], 4);
  // This has to stop the test on a mismatch, since the loop indexes both lists by the same number.
  ASSERT_EQ(orders["columns"].size(), std::size(kOrders));
  for (size_t i = 0; i < std::size(kOrders); ++i) {
    SCOPED_TRACE(kOrders[i].name);
    const json& c = orders["columns"][i];
    EXPECT_EQ(c["name"], kOrders[i].name);
    EXPECT_EQ(c["type"], kOrders[i].type);
    EXPECT_EQ(c["length"], kOrders[i].length);
    EXPECT_EQ(c["indexed"], kOrders[i].indexed);
    EXPECT_EQ(c["position"], static_cast<int>(i) + 1);
    // The columns before TOTAL are four bytes long, so the offset is four times the index: TOTAL,
    // at index 6, starts at byte 24. Its own eight bytes do not matter because nothing follows it.
    // An eight-byte column added earlier in ORDERS would break this formula.
    EXPECT_EQ(c["offset"], 4 * static_cast<int>(i));
  }
  const json& customer = *find_named(doc["tables"], "name", "CUSTOMER");
  EXPECT_EQ(customer["rows"], 4);  // the deleted row does not count
  EXPECT_EQ(customer["read_password"], true);
  EXPECT_EQ(customer["modify_password"], true);
  EXPECT_EQ(customer["columns"][1]["length"], 24);
  EXPECT_EQ(find_named(doc["tables"], "name", "PRODUCT")->at("read_password"), false);
  // The raw text is searched, not the parsed fields, so a password would be found wherever it
  // appeared. The document tells whether a password is set, as true or false.
  for (const char* secret : {"CLERK", "MANAGER", "BUYER"})
    EXPECT_EQ(r.document.find(secret), std::string::npos) << secret << " is a password";

  const json& total = doc["computed_columns"][2];
  EXPECT_EQ(total["table"], "ORDERS");
  EXPECT_EQ(total["column"], "TOTAL");
  EXPECT_EQ(total["expression"], ".QTY * 'PRICE'");
  // The operand list keeps what the expression's notation says: PRICE stands in quotes there and
  // is marked quoted, QTY is not.
  EXPECT_EQ(total["operands"], json::parse(R"([{"name":"QTY","quoted":false},{"name":"PRICE","quoted":true}])"));

  const json& big = *find_named(doc["views"], "name", "BIGORDER");
  EXPECT_EQ(big["where"], "QTY GT 5 AND CUSTNO NE 101");
  EXPECT_EQ(big["read_password"], true);
  // A braced list of two plain strings becomes a JSON array here, not an object.
  EXPECT_EQ(big["columns"][1]["tables"], json({"ORDERS", "CUSTOMER"}));
  EXPECT_EQ(big["columns"][1]["type"], "INTEGER");

  std::vector<int> numbers;
  for (const json& rule : doc["rules"]) numbers.push_back(rule["number"]);
  EXPECT_EQ(numbers, (std::vector<int>{10, 20, 30, 40}));
  const json& rule20 = doc["rules"][1];
  // The two conditions have different keys. One that compares with a column has column2 and
  // table2, one that compares with a constant has value, and the first has a null connector and no
  // connector_code. Whole-array equality checks the absent keys too.
  EXPECT_EQ(rule20["conditions"], json::parse(R"([
    {"column":"CUSTNO","table":"ORDERS","operator":"EXISTS","operator_code":1,"connector":null,
     "column2":"CUSTNO","table2":"CUSTOMER"},
    {"column":"CUSTNO","operator":"EQ","operator_code":3,"connector":"AND NOT","connector_code":2,
     "value":"0"}])"));
  // A rule may close on several tables, each with its own message, so the message belongs to the
  // table and not to the rule.
  EXPECT_EQ(rule20["closing"], json::parse(R"([{"table":"ORDERS","message":"Customer must exist"},
    {"table":"CUSTOMER","message":"Customer number is needed"}])"));
  EXPECT_EQ(rule20["text"], "CUSTNO IN ORDERS EXISTS CUSTNO IN CUSTOMER AND NOT CUSTNO EQ 0");

  // A form can span several tables and lists them in an array, while a report names a single one.
  EXPECT_EQ(find_named(doc["forms"], "name", "ORDFORM")->at("tables"), json({"ORDERS", "PRODUCT"}));
  EXPECT_EQ(find_named(doc["reports"], "name", "INVLIST")->at("table"), "INVOICE");
  EXPECT_EQ(doc["settings"]["date_format"], "MM/DD/YY");
  EXPECT_EQ(doc["settings"]["compare_tolerance"], 0.001);
  EXPECT_EQ(doc["settings"]["currency_symbol"], "$");
}

// The first document is the reference. It is compared with a second run, with a database built
// from the reordered description, and with one built in another directory. The base names P and Q
// differ as well, so neither the file name nor its path may enter the document.
TEST_F(JsonTest, SameDatabaseGivesTheSameBytes) {
  // Tables, rules, forms and reports change places between the two descriptions. The columns of
  // table A and the tables of form F keep their order in both, because that order is part of what
  // is described.
  const char* kOneOrder = R"(
database T
owner BOSS
table B
  column X integer
end
table A
  column Y text 4 index
  column X integer
end
rule 2 A "two"
  when X GT 1
end
rule 1 B "one"
  when X EXISTS
end
form G
  table A fields 1
end
form F
  table B fields 1
  table A fields 1
end
report R2 A
report R1 B
)";
  // The same things described in another order.
  const char* kOtherOrder = R"(
database T
owner BOSS
table A
  column Y text 4 index
  column X integer
end
table B
  column X integer
end
rule 1 B "one"
  when X EXISTS
end
rule 2 A "two"
  when X GT 1
end
form F
  table B fields 1
  table A fields 1
end
form G
  table A fields 1
end
report R1 B
report R2 A
)";
  VqdictResult first = run({"json", build(kOneOrder, "P"), "BOSS"});
  ASSERT_EQ(first.code, kVqdictOk) << first.errors;
  EXPECT_EQ(run({"json", base("P"), "BOSS"}).document, first.document);
  EXPECT_EQ(run({"json", build(kOtherOrder, "Q"), "BOSS"}).document, first.document);
  // The directory is made before build is asked to write a database into it.
  std::filesystem::create_directory(dir_ + "/elsewhere");
  EXPECT_EQ(run({"json", build(kOneOrder, "elsewhere/P"), "BOSS"}).document, first.document);
  EXPECT_EQ(first.document.back(), '\n');
}

// The texts go in as DOS bytes and description syntax, and are checked twice: once as raw output
// and once after parsing. In these literals the character after \x82 must not be a hex digit, or
// C++ would read it as part of the escape.
TEST_F(JsonTest, NamesAndTextsAreEscaped) {
  // \x82 is e acute in the DOS code page.
  VqdictResult r = run({"json", build("database T\n"
                                      "table Q\x82T\n"
                                      "  column N\"M text 4\n"
                                      "  column A&B<C> integer\n"
                                      "end\n"
                                      "rule 5 Q\x82T \"Say \"\"hi\"\" \x82\"\n"
                                      "  when N\"M EXISTS\n"
                                      "end\n")});
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  for (char c : r.document) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << r.document;
  EXPECT_NE(r.document.find("Q\\u00e9T"), std::string::npos);
  json doc = parsed(r.document);
  EXPECT_EQ(doc["tables"][0]["name"], "Q\u00e9T");
  EXPECT_EQ(doc["tables"][0]["columns"][0]["name"], "N\"M");
  EXPECT_EQ(doc["tables"][0]["columns"][1]["name"], "A&B<C>");
  // The doubled quotes are the description's way to write one quote, so the stored message has
  // single ones.
  EXPECT_EQ(doc["rules"][0]["closing"][0]["message"], "Say \"hi\" \u00e9");
  EXPECT_EQ(doc["rules"][0]["text"], "N\"M EXISTS");
}

// GHOST exists just as a row of the VIEWS table. It is still listed, with in_directory false and a
// null where. Its column X keeps an empty type and length 0, although CUST has an integer column
// X: the type is not filled in from the table.
TEST_F(JsonTest, ViewKnownOnlyFromViewsRows) {
  VqdictResult r = run({"json", build("database T\n"
                                      "table CUST\n"
                                      "  column X integer\n"
                                      "end\n"
                                      "table VIEWS\n"
                                      "  column VIEWNAME text 8\n"
                                      "  column VIEWCOL text 8\n"
                                      "  column VIEWTAB text 8\n"
                                      "  row GHOST | X | CUST\n"
                                      "end\n")});
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  json views = parsed(r.document)["views"];
  EXPECT_EQ(views, json::parse(R"([{"name":"GHOST","in_directory":false,"read_password":false,
    "modify_password":false,"where":null,"columns":[{"name":"X","type":"","length":0,"tables":["CUST"]}]}])"));
}

// Missing rights are not an error: the exit code stays OK, the document is still written, and the
// left-out tables are named both in unreadable and on standard error.
TEST_F(JsonTest, UserWithoutRightsGetsTheDirectoryAndANote) {
  VqdictResult r = run({"json", build_sample()});
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  json doc = parsed(r.document);
  EXPECT_EQ(doc["unreadable"], json({"COMPCOLS", "FORMS", "REPORTS", "RULES", "VIEWS", "VIEWWHER"}));
  EXPECT_EQ(doc["tables"].size(), 5u);
  // The list is present and empty, so a reader of the document need not test for a missing key.
  EXPECT_EQ(doc["rules"], json::array());
  EXPECT_EQ(doc["computed_columns"], json::array());
  EXPECT_EQ(r.errors, "vqdict: " + base("SHOP") +
                          ": note: left out, as this user may not read them: COMPCOLS FORMS REPORTS RULES VIEWS VIEWWHER\n");
  // Views still come from the directory, without their definitions.
  EXPECT_EQ(doc["views"].size(), 3u);
  EXPECT_EQ(doc["views"][0]["where"], nullptr);
}

TEST_F(JsonTest, DamagedDatabasesGiveTheLibraryStatus) {
  // Each fault is a line added to the sample's description, paired with a part of the expected
  // error. The message names a table when reading that table fails, and just the database when it
  // cannot be opened.
  struct DamageCase { const char* fault; const char* message; };
  const DamageCase kCases[] = {
      {"fault signature 0", "SHOP: Database not found (status 1)"},
      {"fault truncate 2 100", "SHOP: COMPCOLS: Disk read error (status 14)"},
      {"fault next RULES 3 row 1", "SHOP: RULES: Disk read error (status 14)"},
      {"fault section 6 offset 30000", "SHOP: Database not found (status 1)"},
  };
  for (const DamageCase& c : kCases) {
    SCOPED_TRACE(c.fault);
    std::string error;
    // Each case builds over the same base name, and the fault goes on a line of its own after the
    // sample's text.
    ASSERT_TRUE(vqbuild_from_text(sample_text() + "\n" + c.fault + "\n", base("SHOP"), &error)) << error;
    VqdictResult r = run({"json", base("SHOP"), "BOSS"});
    EXPECT_EQ(r.code, kVqdictDatabase);
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    // A failed run prints no partial document.
    EXPECT_EQ(r.document, "");
  }
  VqdictResult missing = run_program({"json", base("NOTHERE")});
  EXPECT_EQ(missing.code, kVqdictDatabase);
  EXPECT_EQ(missing.errors, "vqdict: " + base("NOTHERE") + ": Database not found (status 1)\n");
  EXPECT_EQ(missing.document, "");
}

TEST_F(JsonTest, CommandLine) {
  const std::vector<std::vector<std::string>> kBad = {
      {},
      {"tables", "DB"},
      {"json"},
      {"json", "DB", "USER", "MORE"},
      {"json", "DB", "--user"},
      {"json", "DB", "TOOLONGNAME"},
      {"json", "DB", "A", "--user", "B"},
      {"json", "DB", "--kind", "3"},
      {"json", "DB", "--svg"},
      {"diff", "DB"},
      {"diff", "A", "B", "C"},
      {"diagram", "DB", "--depth", "2"},
      {"diagram", "DB", "--table", "T", "--depth", "-1"},
      {"json", "DB", "--output"},
      {"export", "DB"},
      {"export", "DB", "--sqlite", "x.sqlite", "--output", "y"},
      {"export", "DB", "--sqlite", "x.sqlite", "--force"},
      {"json", "DB", "--force"},
  };
  for (const auto& words : kBad) {
    std::string shown;
    for (const std::string& w : words) shown += w + " ";
    SCOPED_TRACE(shown);
    EXPECT_EQ(run(words).code, kVqdictUsage);
  }
  VqdictResult usage = run_program({"frob"});
  EXPECT_EQ(usage.code, kVqdictUsage);
  EXPECT_NE(usage.errors.find("unknown command frob"), std::string::npos);
  EXPECT_NE(usage.errors.find("usage: vqdict json DB"), std::string::npos);
  VqdictResult help = run_program({"--help"});
  EXPECT_EQ(help.code, kVqdictOk);
  EXPECT_NE(help.document.find("usage: vqdict json DB"), std::string::npos);
}

TEST_F(JsonTest, OutputFile) {
  build_sample();
  VqdictResult r = run_program({"json", "SHOP", "--user", "BOSS", "--output", "shop.json"});
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  // With --output the document goes to the file and standard output stays empty.
  EXPECT_EQ(r.document, "");
  EXPECT_EQ(parsed(text_of(read_bytes(dir_ + "/shop.json")))["tables"].size(), 5u);
  // The database itself is sound here, so the output code is expected and not the database one.
  VqdictResult bad = run_program({"json", "SHOP", "BOSS", "--output", "no/such/dir/x.json"});
  EXPECT_EQ(bad.code, kVqdictOutput);
  EXPECT_NE(bad.errors.find("cannot create no/such/dir/x.json"), std::string::npos) << bad.errors;
}

}  // namespace
