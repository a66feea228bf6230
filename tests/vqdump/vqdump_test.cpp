// tests/vqdump/vqdump_test.cpp: the vqdump program, run as a separate process on databases built
// by vqbuild: the exact text of values of every type, views, selections, row limits, and the
// exit codes and messages of failures, corrupt databases included.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

struct DumpRun {
  int exit_code = -1;
  std::vector<std::string> lines;   // standard output
  std::string errors;               // standard error
};

class VqdumpTest : public DbDirTest {
 protected:
  // Runs vqdump with the arguments (each quoted for the shell).
  DumpRun vqdump(const std::vector<std::string>& args) {
    std::string command = "'" VESPRA_BUILD_DIR "/tools/vqdump/vqdump'";
    for (const std::string& a : args) command += " '" + a + "'";
    const std::string err_path = dir_ + "/stderr.txt";
    command += " 2>'" + err_path + "'";
    DumpRun run;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return run;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, out)) > 0) text.append(buf, n);
    int status = pclose(out);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    std::ifstream err(err_path);
    run.errors.assign(std::istreambuf_iterator<char>(err), {});
    return run;
  }

  std::string build_shop() {
    std::string error;
    EXPECT_TRUE(vqbuild_from_file(VESPRA_SOURCE_DIR "/samples/shop.vqd", base("SHOP"), &error))
        << error;
    return base("SHOP");
  }

  std::string build(const std::string& description) {
    std::string error;
    EXPECT_TRUE(vqbuild_from_text(description, base("T"), &error)) << error;
    return base("T");
  }

  static bool has_line(const DumpRun& run, const std::string& line) {
    for (const std::string& l : run.lines)
      if (l == line) return true;
    return false;
  }
  // The lines after "Rows of <title>:" up to the next blank line.
  static std::vector<std::string> rows_of(const DumpRun& run, const std::string& title) {
    std::vector<std::string> rows;
    bool in = false;
    for (const std::string& l : run.lines) {
      if (in && l.empty()) break;
      if (in) rows.push_back(l);
      if (l == "Rows of " + title + ":") in = true;
    }
    return rows;
  }
};

// The owner sees every table but the password table; each type has its text form.
TEST_F(VqdumpTest, SampleAsOwner) {
  DumpRun run = vqdump({build_shop(), "--user", "BOSS"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(has_line(run, "Owner: BOSS"));
  EXPECT_TRUE(has_line(run, "Settings: date picture \"MM/DD/YY\", null text \"-0-\", case blind"));
  EXPECT_TRUE(has_line(run, "  CUSTOMER    6 columns        4 rows"));
  EXPECT_TRUE(has_line(run, "  BIGORDER    3 columns       -1 rows (view)"));
  EXPECT_TRUE(has_line(run, "  NAME     TEXT         24      4  indexed"));
  EXPECT_TRUE(has_line(run, "  CITY     TEXT         16     28  -"));

  std::vector<std::string> customers = rows_of(run, "CUSTOMER");
  ASSERT_EQ(customers.size(), 4u);  // the deleted row is not shown
  EXPECT_EQ(customers[0], "  100 | Smith & Co | Springfield | 1988-01-02 | 1500.00 | "
                          "\"Pays on time; prefers invoices by post.\"");
  EXPECT_EQ(customers[1], "  101 | Jones  Ltd | Shelbyville | 1990-03-15 | 250.00 | \"\"");
  EXPECT_EQ(rows_of(run, "PRODUCT").at(2), "  3 | Ladder, 3 m | 89.00 | 7.5");
  EXPECT_EQ(rows_of(run, "ORDERS").at(3), "  5004 | 104 | 2 | 50 | 1994-02-07 | 22:30:00 | 225.00");
  // BIGORDER joins two tables: its rows are not shown, and the dump says why.
  EXPECT_EQ(rows_of(run, "BIGORDER"),
            std::vector<std::string>{"  (rows not shown: the view joins ORDERS and CUSTOMER, and"
                                     " vqdump selects no joined rows; see the rows of those"
                                     " tables)"});
  EXPECT_EQ(rows_of(run, "PASSTAB"), std::vector<std::string>{"  (No access to this table)"});
}

// A view shows its definition from the dictionary and the rows it selects from its table; a
// view whose rows vqdump cannot select says why, and never "(no rows)" for rows that exist.
TEST_F(VqdumpTest, ViewsShowTheirDefinitionAndTheRowsTheySelect) {
  const std::string db = build(R"(
owner BOSS
table ITEM
  column NO integer
  column NAME text 12
  column QTY integer
  row 1 | Hammer | 5
  row 2 | Big saw | 12
  row 3 | Ladder | 30
  row 4 | Big saw | 40
end
table SHELF
  column NO integer
end
view MANY
  column NAME from ITEM
  column QTY from ITEM
  where QTY GT 10
end
view SAWS
  column NO from ITEM
  where NAME EQ "Big saw"
end
view EVERY
  column NO from ITEM
end
view PLACED
  column NO from ITEM SHELF
end
view NONE
  column NO from ITEM
  where QTY GT 100
end
password_table
  grant public ITEM 1
end
)");
  DumpRun run = vqdump({db, "--user", "BOSS"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_TRUE(has_line(run, "View MANY: 2 columns"));
  EXPECT_TRUE(has_line(run, "  Drawn from ITEM:"));
  EXPECT_TRUE(has_line(run, "    QTY      from ITEM"));
  EXPECT_TRUE(has_line(run, "  WHERE QTY GT 10"));
  EXPECT_TRUE(has_line(run, "  WHERE NAME EQ \"Big saw\""));
  EXPECT_TRUE(has_line(run, "  No WHERE clause: every row"));
  EXPECT_EQ(rows_of(run, "MANY"),
            (std::vector<std::string>{"  Big saw | 12", "  Ladder | 30", "  Big saw | 40"}));
  EXPECT_EQ(rows_of(run, "SAWS"), (std::vector<std::string>{"  2", "  4"}));
  EXPECT_EQ(rows_of(run, "EVERY").size(), 4u);
  EXPECT_EQ(rows_of(run, "NONE"), std::vector<std::string>{"  (no rows)"});
  EXPECT_EQ(rows_of(run, "PLACED"),
            std::vector<std::string>{"  (rows not shown: the view joins ITEM and SHELF, and vqdump"
                                     " selects no joined rows; see the rows of those tables)"});

  // --where selects among the view's rows; a row limit counts them.
  run = vqdump({db, "--user", "BOSS", "--table", "many", "--where", "WHERE QTY LT 35", "--rows", "1"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(rows_of(run, "MANY WHERE QTY LT 35"),
            (std::vector<std::string>{"  Big saw | 12", "  (more rows follow)"}));
  run = vqdump({db, "--user", "BOSS", "--table", "MANY", "--where", "WHERE QTY GTX 5"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.errors.find("vqdump: MANY: WHERE ( QTY GT 10 ) AND ( QTY GTX 5 ): "),
            std::string::npos) << run.errors;

  // The default user may read ITEM, not the dictionary tables that define the views.
  run = vqdump({db, "--table", "MANY"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_TRUE(has_line(run, "  Definition not shown: this user may not read VIEWS; give --user OWNER"));
  EXPECT_EQ(rows_of(run, "MANY"),
            std::vector<std::string>{"  (rows not shown: its definition is not known: this user"
                                     " may not read VIEWS; give --user OWNER)"});
}

// A column whose name begins with a NUL ends the library's column list: the table directory's
// count still shows every column and its values, and the dump names the defect (exit code 1).
TEST_F(VqdumpTest, AColumnWithoutANameIsShownAndNamed) {
  const std::string db = build("table T\n  column A integer\n  column BCOLUMN integer\n"
                               "  column C integer\n  row 1 | 2 | 3\nend\n");
  std::vector<uint8_t> file1 = read_bytes(file("T", 1));
  const std::string kName = "BCOLUMN ";
  auto at = std::search(file1.begin(), file1.end(), kName.begin(), kName.end());
  ASSERT_NE(at, file1.end());
  *at = 0;
  write_bytes(file("T", 1), file1);
  DumpRun run = vqdump({db});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors,
            "vqdump: T: the column list ends after 1 of its 3 columns (column 2 has no name)\n");
  EXPECT_TRUE(has_line(run, "Table T: 3 columns"));
  EXPECT_TRUE(has_line(run, "  (none)   INTEGER       4      4  -"));
  EXPECT_TRUE(has_line(run, "  C        INTEGER       4      8  -"));
  EXPECT_TRUE(has_line(run, "  (the column list ends after 1 of its 3 columns (column 2 has no name))"));
  EXPECT_EQ(rows_of(run, "T"), std::vector<std::string>{"  1 | 2 | 3"});
}

TEST_F(VqdumpTest, SelectionAndRowLimit) {
  const std::string shop = build_shop();
  DumpRun run = vqdump({shop, "--user", "BOSS", "--table", "orders", "--where", "WHERE QTY GT 5"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(rows_of(run, "ORDERS WHERE QTY GT 5"),
            (std::vector<std::string>{"  5003 | 102 | 4 | 10 | 1994-02-03 | 14:02:30 | 199.90",
                                      "  5004 | 104 | 2 | 50 | 1994-02-07 | 22:30:00 | 225.00"}));
  EXPECT_FALSE(has_line(run, "Table CUSTOMER: 6 columns"));  // only the chosen table

  run = vqdump({shop, "--rows", "1"});  // no user: only the public PRODUCT table is readable
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(rows_of(run, "PRODUCT"),
            (std::vector<std::string>{"  1 | Hammer | 12.95 | 0.8", "  (more rows follow)"}));
  EXPECT_EQ(rows_of(run, "CUSTOMER"), std::vector<std::string>{"  (No access to this table)"});
}

TEST_F(VqdumpTest, KindTwoAndNullsAndEscapes) {
  DumpRun run = vqdump({build(R"(
database T kind 2
set date_format DD/MM/YYYY
table T
  column D date
  column AT time
  column R real
  column S text 6
  row 29/2/2024 | 23:59:30 | | "a	b"
end
)"),
                    "--kind", "2"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(rows_of(run, "T"), std::vector<std::string>{"  2024-02-29 | 23:59:30 | -0- | a\\tb"});

  run = vqdump({build(R"(
table T
  column W double
  column M dollar
  column N note
  row 2.5e-7 | -0.05 | hex:410A2242
  row null | | null
end
)")});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(rows_of(run, "T"), (std::vector<std::string>{"  2.5e-07 | -0.05 | \"A\\n\\\"B\"",
                                                          "  -0- | -0- | -0-"}));
}

// Failures: exit code 1 with the library's message, 2 for a wrong command line; a corrupt
// database is reported, never a crash.
TEST_F(VqdumpTest, Failures) {
  const std::string shop = build_shop();
  const std::string looped = build(R"(
table T
  column A integer
  column N note
  row 1 | one
  row 2 | two
  row 3 | three
end
fault next T 3 row 1
fault note T 2 N 900 4
)");
  struct FailCase {
    std::vector<std::string> args;
    int exit_code;
    const char* message;   // part of standard error
  };
  const FailCase cases[] = {
      {{dir_ + "/NONE"}, 1, "Database not found"},
      {{shop, "--kind", "2"}, 1, "Database not found"},
      {{shop, "--table", "NOSUCH"}, 1, "NOSUCH: Table not found"},
      {{shop, "--table", "CUSTOMER"}, 1, "CUSTOMER: No access to this table"},
      {{shop, "--user", "BOSS", "--table", "ORDERS", "--where", "WHERE QTY GTX 5"}, 1,
       "Bad WHERE clause syntax"},
      {{looped}, 1, "T: Disk read error"},
      {{}, 2, "usage: vqdump BASE"},
      {{shop, "--where", "WHERE QTY GT 5"}, 2, "usage"},
      {{shop, "--rows", "-1"}, 2, "usage"},
      {{shop, "--kind", "3"}, 2, "usage"},
      {{shop, "--bogus"}, 2, "usage"},
      {{shop, shop}, 2, "usage"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.message);
    DumpRun run = vqdump(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
  // The rows read before the library stops the loop are shown; a NOTE pointing outside its row
  // is "?".
  std::vector<std::string> rows = rows_of(vqdump({looped}), "T");
  ASSERT_GE(rows.size(), 3u);
  rows.resize(3);
  EXPECT_EQ(rows, (std::vector<std::string>{"  1 | \"one\"", "  2 | ?", "  3 | \"three\""}));
}

// A dump that cannot be written (a full disk) is a failure, not a success: exit code 1 with the
// reason, with the whole dump to write and with a table's rows cut short.
TEST_F(VqdumpTest, OutputThatCannotBeWritten) {
  const std::string shop = build_shop();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{shop, "--user", "BOSS"}, std::vector<std::string>{shop, "--table", "PRODUCT"}}) {
    SCOPED_TRACE(args.back());
    std::string command = "'" VESPRA_BUILD_DIR "/tools/vqdump/vqdump'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >/dev/full 2>'" + dir_ + "/stderr.txt'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream err(dir_ + "/stderr.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(err), {}),
              "vqdump: cannot write to standard output: No space left on device\n");
  }
}

}  // namespace
