// tests/dictdoc/dictdoc_driver_test.cpp: the documenter's frame: arguments and exit codes (also
// as a separate program), the password check, appending to an existing report, the empty
// database, the file-information texts and the run date, and text wrapping. (The names in the
// WHERE clauses of the look-ups are the dictionary's, tested in tests/dictionary/.)
#include "common/run_frame.h"
#include "dictdoc/file_info.h"
#include "tests/dictdoc/dictdoc_fixture.h"

namespace {

const char* const kSmallDb = R"(
database T kind 1
owner BOSS
table ITEMS
  column ITEMNO integer
  row 1
end
)";

// The opening block of section `title` of database T as the fixture stamps it.
std::string opening_block(int title, const std::string& sizes1, const std::string& sizes2,
                          const std::string& sizes3) {
  auto info = [](int digit, const std::string& size) {
    std::string text = "T" + std::to_string(digit) + ".VQF  02/07/94  01:05pm  " + size + " bytes";
    return text + std::string(50 - text.size(), ' ');
  };
  return "\x11SH\x10\x11" "CL\x10[73][" + std::to_string(title) + "]\r\n\r\n" +
         "FILE INFO: " + info(1, sizes1) + "RUN DATE: 03/09/94\r\n" +
         "           " + info(2, sizes2) + "PAGE    : %d\r\n" +
         "           " + info(3, sizes3) + "\r\n\r\n\x11" "EH\x10";
}

class DriverTest : public DictdocTest {
 protected:
  std::string size_of(int digit) const {
    return std::to_string(read_bytes(file("T", digit)).size());
  }
};

TEST_F(DriverTest, EmptyDatabaseWritesTheNoTablesMessage) {
  std::string db = build("database T kind 1\nowner BOSS\n");
  ASSERT_EQ(run(db, 1), kExitOk);
  EXPECT_EQ(report(), opening_block(74, size_of(1), size_of(2), size_of(3)) + "\r\n[0]\r\n");
}

TEST_F(DriverTest, SecondRunAppendsBehindTheFirst) {
  std::string db = build(kSmallDb);
  ASSERT_EQ(run(db, 3), kExitOk);
  const std::string once = report();
  EXPECT_EQ(once, opening_block(76, size_of(1), size_of(2), size_of(3)) + "\r\n[38]\r\n");
  ASSERT_EQ(run(db, 3), kExitOk);
  EXPECT_EQ(report(), once + once);
}

TEST_F(DriverTest, PasswordIsTheOwnerNameInAnyCase) {
  std::string db = build(kSmallDb);
  EXPECT_EQ(run(db, 3, "bOsS"), kExitOk);
  EXPECT_EQ(run(db, 3, "BOS"), kExitPassword);
  EXPECT_EQ(run(db, 3, "BOSSES"), kExitPassword);
}

TEST_F(DriverTest, ExitCodesOfFailingStartUpSteps) {
  std::string db = build(kSmallDb);
  EXPECT_EQ(run(dir_ + "/MISSING", 1), kExitOpenDb);
  EXPECT_EQ(run(db, 1, "WRONG"), kExitPassword);
  EXPECT_EQ(run(db, 1, "BOSS", {}, "NODIR/REPORT.DOC"), kExitReportFile);
  message_file_ = dir_ + "/none/dict.msg";
  EXPECT_EQ(run(db, 1), kExitMessages);
  std::string out[3];
  EXPECT_EQ(make_file_info(201, dir_ + "/MISSING", out), kExitFileStatus);
}

// The database name is found case-blind; the report names the files in capitals.
TEST_F(DriverTest, DatabaseFoundCaseBlind) {
  build(kSmallDb, "shop");
  ASSERT_EQ(run(dir_ + "/Shop", 3), kExitOk);
  EXPECT_NE(report().find("FILE INFO: SHOP1.VQF  02/07/94"), std::string::npos);
}

TEST_F(DriverTest, ArgumentsRefusedWithUsage) {
  const std::string long_path(80, 'x');
  struct Case { std::vector<std::string> args; };
  const Case cases[] = {
      {{}},
      {{"T", "R.DOC", "1"}},
      {{long_path, "R.DOC", "1", "BOSS"}},
      {{"T", long_path, "1", "BOSS"}},
      {{"T", "R.DOC", "1", "NINECHARS"}},
      {{"T", "R.DOC", "1", "BOSS", "SHOW"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    std::string errors;
    EXPECT_EQ(run_program(c.args, &errors), kExitUsage);
    EXPECT_EQ(errors, program_usage_text(kDictdocHelp));
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/R.DOC"));
}

// The program itself: the run order's exit codes and a report written with its own dict.msg
// from the current directory.
TEST_F(DriverTest, ProgramExitCodes) {
  build(kSmallDb);
  EXPECT_EQ(run_program({"T", "OUT.DOC", "1", "BOSS"}), kExitOk);
  EXPECT_NE(report("OUT.DOC").find("[1]: ITEMS[2]: NONE[3]: NONE"), std::string::npos);
  EXPECT_EQ(run_program({"NOSUCHDB", "OUT.DOC", "1", "BOSS"}), kExitOpenDb);
  EXPECT_EQ(run_program({"T", "OUT.DOC", "1", "NOBODY"}), kExitPassword);
  EXPECT_EQ(run_program({"T", "NODIR/OUT.DOC", "1", "BOSS"}), kExitReportFile);
}

TEST(FileInfoText, FiftyCharactersOrCutToFortyNine) {
  PlatFileStatus status{};
  status.modified = PlatTime{2026, 12, 31, 0, 15, 0, 0, 0};
  struct Case { std::string name; int64_t size; int hour; std::string text; };
  const Case cases[] = {
      {"A1.VQF", 5, 0, "A1.VQF  12/31/26  00:15am  5 bytes"},
      {"A1.VQF", 5, 12, "A1.VQF  12/31/26  12:15pm  5 bytes"},
      {"A1.VQF", 5, 13, "A1.VQF  12/31/26  01:15pm  5 bytes"},
      {"A1.VQF", 5, 23, "A1.VQF  12/31/26  11:15pm  5 bytes"},
      // 49 characters: padded with one blank.
      {"ABCDEFGHIJKLMNOP1.VQF", 12345, 11, "ABCDEFGHIJKLMNOP1.VQF  12/31/26  11:15am  12345 bytes"},
      // 50 characters and more: the first 49.
      {"ABCDEFGHIJKLMNOPQ1.VQF", 12345, 11, "ABCDEFGHIJKLMNOPQ1.VQF  12/31/26  11:15am  12345 byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    status.size = c.size;
    status.modified.hour = c.hour;
    std::string text = file_info_text(c.name, status);
    std::string want = c.text.size() >= 50 ? c.text.substr(0, 49) : c.text + std::string(50 - c.text.size(), ' ');
    EXPECT_EQ(text, want);
  }
}

TEST(FileInfoText, RunDateHasTwoDigitYears) {
  EXPECT_EQ(run_date_text(PlatTime{2026, 1, 5, 0, 0, 0, 0, 0}), "01/05/26");
  EXPECT_EQ(run_date_text(PlatTime{1999, 12, 31, 0, 0, 0, 0, 0}), "12/31/99");
}

TEST(PrintWrapped, BreaksAfterTheLastBlankThatFits) {
  struct Case { std::string text; int width; int indent; std::string out; };
  const Case cases[] = {
      {"", 10, 2, "\r\n"},
      {"short", 10, 2, "short\r\n"},
      {"aaa bbb ccc", 8, 2, "aaa bbb \r\n  ccc\r\n"},
      {"aaa   bbb", 4, 1, "aaa \r\n bbb\r\n"},          // blanks at a piece's start are skipped
      {"abcdefghij", 4, 3, "abcd\r\n   efgh\r\n   ij\r\n"},  // a hard break inside a long word
      {"abc ", 3, 2, "abc\r\n  \r\n"},                // a last piece of blanks alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ReportFile report;
    print_wrapped(&report, c.text, c.width, c.indent);
    EXPECT_EQ(report.pending, c.out);
  }
}

}  // namespace
