// tests/vqbuild/vqbuild_checks_test.cpp: what the builder checks after building: view clauses
// compiled against the built database, the names and values of rules and computed columns;
// warnings name their line, --strict makes them errors that leave no files, and a build leaves
// the library's settings and current user as the program had them. Also vqbuild's command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "tests/vqbuild/vqbuild_support.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

constexpr const char kTables[] = R"(table T
  column A integer
  column S text 12
  column D date
  row 1 | one | 1/2/88
end
)";

std::vector<std::string> warnings_of(const std::string& description, const std::string& base) {
  std::vector<std::string> warnings;
  BuildOptions options;
  options.warnings = &warnings;
  std::string error;
  EXPECT_TRUE(vqbuild_from_text(description, base, &error, options)) << error;
  return warnings;
}

TEST(VqbuildChecks, ProblemsAreWarningsNamingTheirLine) {
  ScratchDir dir;
  struct Case {
    const char* definitions;   // after the table T (lines 7 on)
    const char* warning;       // "" for none
  };
  const Case kCases[] = {
      {"view V\n  column A from T\n  where A GT 0 AND S EQ \"one two\"\nend\n", ""},
      {"view V\n  column A from T\n  where A GT 0 AND B EQ 1\nend\n",
       "line 9: view V: the WHERE clause does not compile on T: Bad column to check in table"},
      {"view V\n  column A from T\n  where A GTX 0\nend\n",
       "line 9: view V: the WHERE clause does not compile on T: Bad WHERE clause syntax"},
      {"rule 1 T \"m\"\n  when B GT 0\nend\n", "line 8: rule 1: table T has no column B"},
      {"rule 1 T \"m\"\n  when A in T EXISTS A in U\nend\n", "line 8: rule 1: no table U"},
      {"rule 1 NOTABLE \"m\"\n  when A GT 0\nend\n", "line 7: rule 1: no table NOTABLE"},
      {"rule 1 T \"m\"\n  when D GT 2/30/88\nend\n",
       "line 8: rule 1: the value of D: 2/30/88 is not a date in MM/DD/YY: February has no day 30"},
      {"computed T X = .A + 1\n", "line 7: computed column T.X: table T has no column X"},
      {"computed T A = .B + 1\n", "line 7: computed column T.A: operand B is no column of any table"},
      // Names that the library, comparing case-blind, cannot tell apart.
      {"table t\n  column A integer\nend\n",
       "line 7: table t differs from table T (line 1) only in letter case: the library finds names "
       "case-blind, so it reaches only one of them"},
      {"view t\n  column A from T\nend\n",
       "line 7: view t differs from table T (line 1) only in letter case: the library finds names "
       "case-blind, so it reaches only one of them"},
      {"table U\n  column Name text 4\n  column NAME text 4\nend\n",
       "line 9: column NAME of table U differs from column Name (line 8) only in letter case: the "
       "library finds names case-blind, so it reaches only one of them"},
      {"table rules\n  column A integer\nend\nrule 1 T \"m\"\n  when A GT 0\nend\n",
       "line 10: system table RULES differs from table rules (line 7) only in letter case: the library "
       "finds names case-blind, so it reaches only one of them"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.definitions);
    std::vector<std::string> warnings = warnings_of(std::string(kTables) + c.definitions, dir.file("W"));
    if (*c.warning == '\0') {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0], c.warning);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("W1.vqf")));  // built all the same
  }
}

// With case_sensitive on, the library tells such names apart: no warning.
TEST(VqbuildChecks, NamesDifferingInCaseAreFineWhenTheDatabaseIsCaseSensitive) {
  ScratchDir dir;
  EXPECT_TRUE(warnings_of("set case_sensitive on\ntable T\n  column a integer\n  column A integer\nend\n"
                          "table t\nend\n", dir.file("C")).empty());
}

// --strict: the first problem is the error, and no file is written under any name.
TEST(VqbuildChecks, StrictMakesAWarningAnErrorAndWritesNothing) {
  ScratchDir dir;
  BuildOptions options;
  options.strict = true;
  std::string error;
  EXPECT_FALSE(vqbuild_from_text(std::string(kTables) + "view V\n  column A from T\n  where B EQ 1\nend\n",
                                 dir.file("S"), &error, options));
  EXPECT_EQ(error, "line 9: view V: the WHERE clause does not compile on T: Bad column to check in table");
  EXPECT_FALSE(vqbuild_from_text(std::string(kTables) + "table t\nend\n", dir.file("S"), &error, options));
  EXPECT_EQ(error.substr(0, 49), "line 7: table t differs from table T (line 1) onl");
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("")));
}

// The view check opens the built database through the library; the program's own settings, its
// current user and status are as they were, and its open database keeps its access.
TEST(VqbuildChecks, TheCallersLibraryStateIsKept) {
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(vqbuild_from_text("owner BOSS\ntable T\n  read_password SECRET\n  modify_password SECRET2\n  column A integer\n  row 1\nend\n",
                                dir.file("O"), &error)) << error;
  Vqstart();
  LibSettings* s = Vqsettings();
  s->compare_tolerance = 0.25;
  std::memcpy(s->date_format, "YY-MM-DD", 9);
  DbHandle* mine = Vqopendb(dir.file("O").c_str(), kDbKindVqf);
  ASSERT_NE(mine, nullptr);
  Vquser(mine, "GUEST");  // GUEST may not read T
  const LibSettings before = *Vqsettings();
  EXPECT_EQ(Vqopentable(mine, "T"), nullptr);

  warnings_of("owner ADMIN\n" + std::string(kTables) + "view V\n  column A from T\n  where A GT 0\nend\n",
              dir.file("V"));
  EXPECT_EQ(std::memcmp(Vqsettings(), &before, sizeof before), 0);
  int16_t code = 0;
  Vqstatus(&code);
  EXPECT_EQ(code, kStatusNoAccess);
  EXPECT_EQ(Vqopentable(mine, "T"), nullptr);  // still GUEST's access, not the owner's
  EXPECT_EQ(Vqclosedb(mine), 1);
}

struct CommandRun {
  int exit_code;
  std::string out;
};
CommandRun vqbuild(const std::string& args) {
  std::string command = "'" VESPRA_BUILD_DIR "/tools/vqbuild/vqbuild' " + args + " 2>&1";
  CommandRun run{-1, ""};
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return run;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
  int status = pclose(p);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(VqbuildCommand, HelpVersionAndExitCodes) {
  ScratchDir dir;
  CommandRun help = vqbuild("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("\nExit codes:\n  0 "), std::string::npos) << help.out;
  CommandRun version = vqbuild("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, std::string("vqbuild (VESPRA Documenter) ") + DBLIB_VERSION + "\n");
  EXPECT_EQ(vqbuild("--strict --help").exit_code, 2);  // --help only as the only argument
  EXPECT_EQ(vqbuild("").exit_code, 2);
  EXPECT_EQ(vqbuild("--bogus x.vqd").exit_code, 2);
  EXPECT_EQ(vqbuild("a b c").exit_code, 2);

  const std::string description = dir.file("d.vqd");
  write_text(description, std::string(kTables) + "rule 1 T \"m\"\n  when B GT 0\nend\n");
  CommandRun warned = vqbuild("'" + description + "' '" + dir.file("X") + "'");
  EXPECT_EQ(warned.exit_code, 0);
  EXPECT_EQ(warned.out, description + ": warning: line 8: rule 1: table T has no column B\n");
  CommandRun strict = vqbuild("--strict '" + description + "' '" + dir.file("Y") + "'");
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_EQ(strict.out, description + ": line 8: rule 1: table T has no column B\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("Y1.vqf")));
  CommandRun missing = vqbuild("'" + dir.file("none.vqd") + "'");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out, dir.file("none.vqd") + ": cannot read " + dir.file("none.vqd") + ": No such file or directory\n");
}

// A file that cannot be made or read is named as the user named it, with the system's reason;
// never a temporary name or a DOS error number. The same for rows streamed and rows in memory.
TEST(VqbuildCommand, FileMessagesNameTheFileAndTheReason) {
  ScratchDir dir;
  for (const char* extra : {"", "fault signature -201\n"}) {
    SCOPED_TRACE(extra);
    const std::string description = dir.file("d.vqd");
    write_text(description, std::string(kTables) + extra);
    CommandRun run = vqbuild("'" + description + "' '" + dir.file("nodir/LIB") + "'");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, description + ": cannot create " + dir.file("nodir/LIB1.vqf") + ": No such file or directory\n");
  }
  CommandRun directory = vqbuild("'" + dir.file("") + "'");
  EXPECT_EQ(directory.exit_code, 1);
  EXPECT_NE(directory.out.find(": Is a directory\n"), std::string::npos) << directory.out;
}

}  // namespace
