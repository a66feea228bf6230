// tests/vqbuild/vqbuild_roundtrip_test.cpp: an export is built back into a database. The sample
// is built, exported with `vqdict export --csv` (ISO 8601 dates and times, exact amounts, null as
// an empty field, an empty text as ""), built again from a description that imports each table's
// CSV file with its header, and exported again: every table's rows come back the same, and the
// indexes of the rebuilt database find them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "dblib/dblib.h"
#include "tests/vqbuild/vqbuild_support.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

const std::string kVqdict = VESPRA_BUILD_DIR "/tools/vqdict/vqdict";
const std::string kSample = VESPRA_SOURCE_DIR "/samples/shop.vqd";

int run(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The sample's database line, settings and tables (their passwords and columns), each table
// importing its CSV file from dir; rows, views, rules and the rest are left out.
std::string import_description(const std::string& sample, const std::string& dir) {
  std::istringstream in(sample);
  std::string line, out, table;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (first == "database" || first == "owner" || first == "set") out += line + "\n";
    if (line.rfind("table ", 0) == 0) table = second, out += line + "\n";  // not a form's table lines
    if (table.empty()) continue;
    if (first == "column" || first == "read_password" || first == "modify_password") out += line + "\n";
    if (first == "end") {
      out += "  import " + dir + "/" + table + ".csv header\nend\n";
      table.clear();
    }
  }
  return out;
}

std::string text_of(const std::string& path) {
  std::vector<uint8_t> bytes = read_bytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(VqbuildRoundTrip, AnExportIsBuiltBackIntoTheSameRows) {
  if (!std::filesystem::exists(kVqdict)) GTEST_SKIP() << "vqdict is not built";
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(vqbuild_from_file(kSample, dir.file("SHOP"), &error)) << error;
  ASSERT_EQ(run("'" + kVqdict + "' export '" + dir.file("SHOP") + "' --csv '" + dir.file("first") + "' BOSS"), 0);

  write_text(dir.file("again.vqd"), import_description(text_of(kSample), dir.file("first")));
  ASSERT_TRUE(vqbuild_from_file(dir.file("again.vqd"), dir.file("AGAIN"), &error)) << error;
  ASSERT_EQ(run("'" + kVqdict + "' export '" + dir.file("AGAIN") + "' --csv '" + dir.file("second") + "' BOSS"), 0);

  int tables = 0;
  for (const char* table : {"CUSTOMER", "PRODUCT", "ORDERS", "SUPPLIER", "INVOICE"}) {
    SCOPED_TRACE(table);
    const std::string first = text_of(dir.file(std::string("first/") + table + ".csv"));
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 2);
    EXPECT_EQ(text_of(dir.file(std::string("second/") + table + ".csv")), first);
    ++tables;
  }
  EXPECT_EQ(tables, 5);
  // Dates, times, amounts and an empty note came through as such.
  const std::string customers = text_of(dir.file("first/CUSTOMER.csv"));
  EXPECT_NE(customers.find("101,Jones  Ltd,Shelbyville,1990-03-15,250.00,\"\"\r\n"), std::string::npos) << customers;
  EXPECT_NE(text_of(dir.file("first/ORDERS.csv")).find(",1994-02-07,22:30:00,225.00\r\n"), std::string::npos);

  // The rebuilt indexes find the rows (from the directory: the library takes 75 characters).
  if (Vqsettings() == nullptr) Vqstart();
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.file(""));
  DbHandle* db = Vqopendb("AGAIN", kDbKindVqf);
  std::filesystem::current_path(before);
  ASSERT_NE(db, nullptr);
  Vquser(db, "BOSS");
  for (const char* clause : {"WHERE NAME EQ \"Jones  Ltd\"", "WHERE CUSTNO EQ 104"}) {
    SCOPED_TRACE(clause);
    TableCursor* cursor = Vqopentable(db, "CUSTOMER");
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(Vqwhere(cursor, clause), 0);
    int found = 0;
    while (Vqnextrow(cursor) != nullptr) ++found;
    EXPECT_EQ(found, 1);
    Vqclosetable(cursor);
  }
  Vqclosedb(db);
}

}  // namespace
