// tests/analysis/analysis_model_test.cpp: the application model that one call makes from a
// start command, as tools that check or document an application read it: no file written, every
// reference a command makes with its role, command, file and line (those of the call tree and
// those of commands naming database objects, the unmodelled ones read from their words), the
// files read and procedures run, error entries that keep their label slot, their file's display
// name and the whole statement, and the outcomes that end an analysis early.
#include <string>
#include <vector>

#include "analysis/file_sections.h"
#include "analysis/keywords.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

class ApplicationModelTest : public AnalysisDirTest {
 protected:
  // The references as "file line role command-word name [in file] [not followed]".
  std::vector<std::string> references() const {
    std::vector<std::string> out;
    for (const Reference& r : model_.references) {
      std::string line = r.calling_file + " " + std::to_string(r.line) + " " +
                         reference_role_name(r.role) + " " + r.command_word + " " + r.name;
      if (!r.file.empty()) line += " in " + r.file;
      if (r.role == ReferenceRole::kCommandFile && !r.followed) line += " not followed";
      out.push_back(line);
    }
    return out;
  }
  using Lines = std::vector<std::string>;
};

TEST_F(ApplicationModelTest, CommandsNamingObjectsGiveTheirReferencesWithTheirLines) {
  write("main.cmd",
        "ENTER custform FROM cust.dat\n"
        "ENTER USING ordform FOR 2 ROWS\n"
        "ENTER VARIABLE a b USING askform\n"
        "LOAD orders\n"
        "1 2 3\n"
        "END\n"
        "LOAD product FROM prod.dat\n"
        "CHOOSE f FROM #FORMS\n"
        "PRINT custlist SORTED BY name\n"
        "EDIT ALL FROM bigorder; SELECT \"a b\" FROM cust USING custform\n"
        "RUN sub.cmd\n");
  write("sub.cmd", "BROWSE x FROM y\n");
  EXPECT_EQ(analyse("main.cmd"), AnalysisOutcome::kAnalysed);
  EXPECT_FALSE(exists("errlist.txt"));
  EXPECT_EQ(references(),
            (Lines{"main.cmd 1 form ENTER custform", "main.cmd 1 read ENTER cust.dat",
                   "main.cmd 2 form ENTER ordform", "main.cmd 3 form ENTER askform",
                   "main.cmd 4 table LOAD orders", "main.cmd 7 table LOAD product",
                   "main.cmd 7 read LOAD prod.dat", "main.cmd 8 object-list CHOOSE #FORMS",
                   "main.cmd 9 report PRINT custlist", "main.cmd 10 table-or-view EDIT bigorder",
                   "main.cmd 10 table-or-view SELECT cust", "main.cmd 10 form SELECT custform",
                   "main.cmd 11 run RUN sub.cmd", "sub.cmd 1 table-or-view BROWSE y"}));
}

// A name keeps the line its word begins on, also in a command continued over lines (its node
// keeps the line where the statement ends), and a name written in quotes is its characters.
TEST_F(ApplicationModelTest, NamesKeepTheirOwnLinesAndQuotedNamesTheirText) {
  write("main.cmd",
        "CHOOSE v FROM +\n"
        "  mainmenu IN menus.mnu\n"
        "COPY a.dat +\n"
        "  b.dat\n"
        "RUN gone.cmd USING +\n"
        "  a b\n"
        "PRINT +\n"
        "  custlist\n"
        "ENTER +\n"
        "  custform\n"
        "PRINT \"CUSTLIST\"; EDIT ALL FROM \"CUSTOMER\" SORTED BY \"Jones Ltd\"\n"
        "SELECT \"FROM\" FROM cust\n");
  EXPECT_EQ(analyse("main.cmd"), AnalysisOutcome::kAnalysed);
  EXPECT_EQ(references(),
            (Lines{"main.cmd 2 menu CHOOSE mainmenu in menus.mnu", "main.cmd 3 read COPY a.dat",
                   "main.cmd 4 write COPY b.dat", "main.cmd 5 run RUN gone.cmd not followed",
                   "main.cmd 8 report PRINT custlist", "main.cmd 10 form ENTER custform",
                   "main.cmd 11 report PRINT CUSTLIST", "main.cmd 11 table-or-view EDIT CUSTOMER",
                   "main.cmd 12 table-or-view SELECT cust"}));
  // The call tree and the error list keep the line where the statement ends.
  ASSERT_EQ(model_.errors.size(), 1u);
  EXPECT_EQ(model_.errors[0].line, 6);
  EXPECT_EQ(model_.errors[0].name_line, 5);
  for (size_t i = 0; i < model_.tree.nodes.size(); ++i) {
    if (model_.tree.nodes[i].kind == TK_CHOOSE) {
      EXPECT_EQ(model_.tree.nodes[i].line, 2);
    }
  }
}

// The words of commands outside the grammar that name nothing the analysis knows are kept, with
// their lines: a table of a command it does not model is among them, a comment's words are not.
TEST_F(ApplicationModelTest, UnplacedWordsOfCommandsOutsideTheGrammar) {
  write("main.cmd",
        "*( SUPPLIER is named in this comment only )\n"
        "CHANGE qty TO 0 IN +\n"
        "  orders\n"
        "SET VAR t = \"PRODUCT\"\n"
        "SELECT NAME FROM cust\n"
        "RUN sub.cmd\n");
  write("sub.cmd", "NEWPAGE\n");
  EXPECT_EQ(analyse("main.cmd"), AnalysisOutcome::kAnalysed);
  Lines words;
  for (const UnplacedWord& w : model_.unplaced_words)
    words.push_back(w.calling_file + " " + std::to_string(w.line) + " " + w.text);
  EXPECT_EQ(words, (Lines{"main.cmd 2 qty", "main.cmd 2 TO", "main.cmd 2 0", "main.cmd 2 IN",
                          "main.cmd 3 orders", "main.cmd 4 VAR", "main.cmd 4 t",
                          "main.cmd 4 PRODUCT", "main.cmd 5 NAME", "main.cmd 5 FROM"}));
  options_.keep_references = false;
  EXPECT_EQ(analyse("main.cmd"), AnalysisOutcome::kAnalysed);
  EXPECT_TRUE(model_.unplaced_words.empty());
}

// A section of a procedure file is found on the line of its name, whatever follows the name.
TEST_F(ApplicationModelTest, SectionsAreFoundOnTheLinesOfTheirNames) {
  write("procs.cmd",
        "$MENU\nmainmenu\nPOPUP |Main|\nENDC\n"
        "$SCREEN\r\nbanner   \r\n   THE BANNER\r\n"
        "$COMMAND\nwork;RETURN\n"
        "$COMMAND\nlast");
  std::vector<FileSection> sections;
  ASSERT_TRUE(read_file_sections(settings_, "procs.cmd", &sections));
  Lines found;
  for (const FileSection& s : sections)
    found.push_back(std::string(section_kind_name(s.kind)) + " " + s.name + " " +
                    std::to_string(s.line));
  EXPECT_EQ(found, (Lines{"menu mainmenu 2", "screen banner 6", "procedure work 9",
                          "procedure last 11"}));
}

// The references of the call tree's nodes: what each command does with what it names.
TEST_F(ApplicationModelTest, ReferenceRolesOfTheTreesCommands) {
  write("main.cmd",
        "COPY a.dat b.dat\n"
        "RENAME old.dat new.dat\n"
        "OUTPUT report.lst WITH SCREEN\n"
        "RECORD log.txt\n"
        "PLAYBACK keys.pbk\n"
        "DISPLAY help\n"
        "DISPLAY intro IN screens.scr\n"
        "DISPLAY notes.txt\n"
        "CHOOSE v FROM mainmenu IN menus.mnu\n"
        "CHOOSE v FROM other.mnu\n"
        "CHOOSE v FROM #DATABASE\n"
        "ZIP ROLLOUT edit notes.txt\n"
        "CALL prog USING a b\n"
        "ERASE tmp.dat\n"
        "RUN p IN procs.cmd\n"
        "RUN gone.cmd\n"
        "QUIT\n");
  write("procs.cmd", "$COMMAND\np\nINPUT more.cmd\n");
  write("more.cmd", "QUIT TO last.cmd\n");
  write("last.cmd", "RETURN\n");
  EXPECT_EQ(analyse("main.cmd"), AnalysisOutcome::kAnalysed);
  EXPECT_EQ(references(),
            (Lines{"main.cmd 1 read COPY a.dat", "main.cmd 1 write COPY b.dat",
                   "main.cmd 2 read RENAME old.dat", "main.cmd 2 write RENAME new.dat",
                   "main.cmd 3 write OUTPUT report.lst", "main.cmd 4 write RECORD log.txt",
                   "main.cmd 5 read PLAYBACK keys.pbk", "main.cmd 6 screen DISPLAY help in main.cmd",
                   "main.cmd 7 screen DISPLAY intro in screens.scr",
                   "main.cmd 8 read DISPLAY notes.txt",
                   "main.cmd 9 menu CHOOSE mainmenu in menus.mnu",
                   "main.cmd 10 read CHOOSE other.mnu", "main.cmd 11 object-list CHOOSE #DATABASE",
                   "main.cmd 12 program ZIP edit", "main.cmd 13 program CALL prog",
                   "main.cmd 14 other ERASE tmp.dat", "main.cmd 15 run RUN p in procs.cmd",
                   "procs.cmd 3 run INPUT more.cmd", "more.cmd 1 run QUIT last.cmd",
                   "main.cmd 16 run RUN gone.cmd not followed"}));
  EXPECT_EQ(model_.files_read,
            (Lines{"main.cmd", "procs.cmd", "more.cmd", "last.cmd"}));
  ASSERT_EQ(model_.procedures.size(), 1u);
  EXPECT_EQ(model_.procedures[0].procedure, "p");
  EXPECT_EQ(model_.procedures[0].file, "procs.cmd");
  EXPECT_EQ(model_.target_status, 1);
}

// Leaving the references out changes nothing else of the model.
TEST_F(ApplicationModelTest, WithoutReferencesTheRestIsTheSame) {
  write("main.cmd", "RUN sub.cmd\nPRINT x\nRUN gone.cmd\nCHOOSE v FROM\n");
  write("sub.cmd", "DISPLAY a\nENTER f\n");
  ASSERT_EQ(analyse("main.cmd"), AnalysisOutcome::kAnalysed);
  const ApplicationModel with = std::move(model_);
  options_.keep_references = false;
  ASSERT_EQ(analyse("main.cmd"), AnalysisOutcome::kAnalysed);
  EXPECT_FALSE(with.references.empty());
  EXPECT_TRUE(model_.references.empty());
  ASSERT_EQ(model_.tree.nodes.size(), with.tree.nodes.size());
  for (size_t i = 0; i < with.tree.nodes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(model_.tree.nodes[i].kind, with.tree.nodes[i].kind);
    EXPECT_EQ(model_.tree.nodes[i].text, with.tree.nodes[i].text);
    EXPECT_EQ(model_.tree.nodes[i].file, with.tree.nodes[i].file);
  }
  EXPECT_EQ(model_.files_read, with.files_read);
  ASSERT_EQ(model_.errors.size(), with.errors.size());
  EXPECT_EQ(model_.errors[0].statement, with.errors[0].statement);
}

TEST_F(ApplicationModelTest, ErrorEntriesKeepTheirSlotFileAndWholeStatement) {
  std::string long_choice = "CHOOSE a FROM b c d e f g h i j k l m n o p q r s t u v w x y z";
  write("main.cmd", long_choice + "\n");
  EXPECT_EQ(analyse("main.cmd"), AnalysisOutcome::kAnalysed);
  ASSERT_EQ(model_.errors.size(), 1u);
  const ErrorEntry& syntax = model_.errors[0];
  EXPECT_EQ(syntax.label_slot, kLabelSyntax);
  EXPECT_EQ(syntax.source_name, "main.cmd");
  EXPECT_EQ(syntax.statement, long_choice);
  EXPECT_EQ(syntax.text, long_choice.substr(0, 50));

  write("main.cmd", "RUN missing.cmd\nRUN nothere IN procs.cmd\n");
  write("procs.cmd", "$COMMAND\nother\nQUIT\n");
  EXPECT_EQ(analyse("main.cmd"), AnalysisOutcome::kAnalysed);
  ASSERT_EQ(model_.errors.size(), 2u);
  EXPECT_EQ(model_.errors[0].label_slot, kLabelMissing);
  EXPECT_EQ(model_.errors[0].statement, "RUN missing.cmd");
  EXPECT_EQ(model_.errors[1].label_slot, kLabelNoProcedure);
  EXPECT_EQ(model_.errors[1].source_name, "main.cmd");
  EXPECT_EQ(model_.errors[1].line, 2);
  EXPECT_EQ(model_.target_status, 2);
}

// The sink hears of every entry as it is made, in the order the model keeps them.
TEST_F(ApplicationModelTest, TheErrorSinkHearsEachEntry) {
  write("main.cmd", "RUN a.cmd b\nRUN gone.cmd\n");
  std::vector<std::string> heard;
  options_.on_error.context = &heard;
  options_.on_error.write = [](void* context, const ErrorEntry& entry) {
    static_cast<std::vector<std::string>*>(context)->push_back(entry.statement);
  };
  EXPECT_EQ(analyse("main.cmd"), AnalysisOutcome::kAnalysed);
  EXPECT_EQ(heard, (Lines{"RUN a.cmd b", "RUN gone.cmd"}));
  EXPECT_EQ(model_.errors.size(), 2u);
}

TEST_F(ApplicationModelTest, OutcomesThatEndTheAnalysisEarly) {
  EXPECT_EQ(analyse("nothere.cmd"), AnalysisOutcome::kStartNotOpened);
  write("main.cmd", "$COMMAND\nx\n");
  EXPECT_EQ(analyse("main.cmd"), AnalysisOutcome::kCommandFileWithDollar);
  write("procs.cmd", "\nx\n");
  EXPECT_EQ(analyse("procs.cmd", "x"), AnalysisOutcome::kProcedureFileWithoutDollar);
  write("procs.cmd", "$COMMAND\ny\nQUIT\n");
  EXPECT_EQ(analyse("procs.cmd", "x"), AnalysisOutcome::kStartNotOpened);
  EXPECT_EQ(analyse("procs.cmd", "y"), AnalysisOutcome::kAnalysed);
  EXPECT_EQ(model_.start_command, "RUN y IN procs.cmd");
}

// The main keyword table answers a tool that marks command words.
TEST(CommandWords, TheMainTableDecides) {
  struct Case {
    const char* word;
    bool command;
  };
  const Case cases[] = {{"RUN", true},     {"run", true},   {"DISP", true},  {"RU", false},
                        {"RUNNING", false}, {"IN", false},   {"FROM", false}, {"PRINT", false},
                        {"VIEW", true},    {"output", true}, {"_CR", false},  {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(is_command_word(c.word), c.command);
  }
  EXPECT_EQ(main_table_token("term"), TK_TERMINAL);
  EXPECT_EQ(command_name(TK_COPY), "COPY");
  EXPECT_EQ(command_name(kKindQuitAlone), "");
}

}  // namespace
