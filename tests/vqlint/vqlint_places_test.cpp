// tests/vqlint/vqlint_places_test.cpp: what a finding names and where it points: a name written
// in quotes is the name; a finding points at the line its object's name stands on, also in a
// command continued over lines; control bytes of names and statements never reach the terminal;
// and the tables no command reaches, directly or through a view, form, report or rule, are
// unused (a name in a comment reaches nothing).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/vqlint/vqlint_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class VqlintPlacesTest : public VqlintTest {
 protected:
  // The findings of one section as "kind name where", where as the text report shows it.
  Lines section(Section s) const {
    Lines out;
    for (const Finding& f : run_.findings) {
      if (f.section != s) continue;
      std::string line = f.kind + " " + f.name;
      if (!f.file.empty()) line += " " + f.file + ":" + std::to_string(f.line);
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(VqlintPlacesTest, AQuotedNameIsTheName) {
  use_fixture("defects", "DEFECTS");
  write("app/Q.CMD", "PRINT \"CUSTLIST\"\nEDIT ALL FROM \"CUSTOMER\"\nPRINT \"NOLIST\"\n"
                     "BROWSE ALL FROM \"NOVIEW\"\n");
  EXPECT_EQ(lint({"--user", "BOSS", "DEFECTS", "app/Q.CMD"}), kVqlintFindings);
  EXPECT_EQ(section(Section::kDangling),
            (Lines{"report NOLIST Q.CMD:3", "table NOVIEW Q.CMD:4"}));
  for (const std::string& unused : section(Section::kUnused))
    EXPECT_NE(unused, "report CUSTLIST");
}

TEST_F(VqlintPlacesTest, AFindingPointsAtTheLineThatNamesItsObject) {
  use_fixture("defects", "DEFECTS");
  write("app/PROCS.CMD", "$MENU\nmainmenu\nPOPUP |Main|\nENDC\n$MENU\nspare   \nPOPUP |S|\nENDC\n"
                         "$COMMAND\nwork\nRETURN\n");
  write("app/C.CMD",
        "CHOOSE pick FROM +\n"
        "  nomenu IN procs.cmd\n"
        "RUN nothere +\n"
        "  IN procs.cmd\n"
        "TYPE +\n"
        "  missing.txt\n"
        "PRINT +\n"
        "  nolist\n"
        "CHOOSE pick FROM mainmenu IN procs.cmd\n"
        "RUN work IN procs.cmd\n");
  EXPECT_EQ(lint({"--user", "BOSS", "DEFECTS", "app/C.CMD"}), kVqlintFindings);
  EXPECT_EQ(section(Section::kDangling),
            (Lines{"file missing.txt C.CMD:6", "menu nomenu C.CMD:2", "report nolist C.CMD:8"}));
  EXPECT_EQ(section(Section::kNotFollowed),
            (Lines{"missing-procedure RUN nothere IN procs.cmd C.CMD:3"}));
  // The menu's name stands on line 6, after its $MENU line, before its POPUP line.
  Lines unused = section(Section::kUnused);
  EXPECT_EQ(std::count(unused.begin(), unused.end(), "menu spare procs.cmd:6"), 1)
      << testing::PrintToString(unused);
}

TEST_F(VqlintPlacesTest, ControlBytesAreEscapedInTheTextReport) {
  use_fixture("defects", "DEFECTS");
  write("app/E.CMD", "TYPE \x1b[2Jx\x11SH\x10.txt\nTYPE a\rXb.txt\nTYPE caf\x82.txt\n");
  ProgramRun text = run_program({"--user", "BOSS", "DEFECTS", "app/E.CMD"});
  EXPECT_EQ(text.exit_code, kVqlintFindings);
  for (char c : text.out)
    EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
  for (const char* line :
       {"  [file] E.CMD:1  TYPE names file \\x1B[2Jx\\x11SH\\x10.txt, which the application's",
        "  [file] E.CMD:2  TYPE names file a\\x0Db.txt, which",
        "  [file] E.CMD:3  TYPE names file caf\xc3\xa9.txt, which"})
    EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
  // The JSON keeps its caret notation.
  ProgramRun json = run_program({"--json", "--user", "BOSS", "DEFECTS", "app/E.CMD"});
  EXPECT_NE(json.out.find("\"name\": \"^[[2Jx^QSH^P.txt\""), std::string::npos) << json.out;
}

constexpr char kTablesDescription[] = R"(
database T kind 1
owner BOSS
table DIRECT
  column A integer
  column X dollar
end
table VIASRC
  column A integer
  column B integer
end
table VIASUB
  column A integer
end
table VIAFORM
  column A integer
end
table VIAREP
  column A integer
end
table LOOKUP
  column A integer
end
table PRICES
  column PRICE dollar
end
table CHANGED
  column A integer
end
table QUOTED
  column A integer
end
table COMMENT
  column A integer
end
table ORPHAN
  column A integer
end
view V1
  column A from VIASRC
  where A IN (SELECT A FROM VIASUB)
end
view VORPHAN
  column B from VIASRC
end
computed DIRECT X = .A * 'PRICE'
rule 10 DIRECT "Must be looked up"
  when A in DIRECT EXISTS A in LOOKUP
end
form F1
  table VIAFORM fields 1
end
report R1 VIAREP
)";

TEST_F(VqlintPlacesTest, TablesThatNothingReachesAreUnused) {
  std::string error;
  ASSERT_TRUE(vqbuild_from_text(kTablesDescription, path("T"), &error)) << error;
  const std::string app =
      "*( COMMENT is named in this comment only )\n"
      "LOAD direct\n"
      "END\n"
      "SELECT A FROM v1\n"
      "ENTER f1\n"
      "PRINT r1\n"
      "CHANGE a TO 1 IN changed\n"
      "EDIT ALL FROM \"QUOTED\"\n";
  write("app/T.CMD", app);
  EXPECT_EQ(lint({"--user", "BOSS", "T", "app/T.CMD"}), kVqlintFindings);
  EXPECT_EQ(section(Section::kUnused),
            (Lines{"table COMMENT", "table ORPHAN", "view VORPHAN"}));
  EXPECT_NE(run_.report.find("\n  [table] table ORPHAN: no command reached from the start names"
                             " it, nor through a view, form, report or rule\n"),
            std::string::npos) << run_.report;

  // A table picked at run time, or named through a variable, may be any table.
  for (const char* pick : {"CHOOSE t FROM #TABLES\n", "EDIT ALL FROM .t\n", "LOAD .t\nEND\n"}) {
    SCOPED_TRACE(pick);
    write("app/T.CMD", app + pick);
    lint({"--user", "BOSS", "T", "app/T.CMD"});
    for (const std::string& unused : section(Section::kUnused))
      EXPECT_NE(unused.rfind("table ", 0), 0u) << unused;
  }
}

}  // namespace
