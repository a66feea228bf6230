// tests/appxref/appxref_units_test.cpp: the analyser's building blocks on their own: number
// conversion and the configuration record, the extension map, indentation, date texts, keyword
// matching, the call tree's walk, and the cross-reference writer on hand-built trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appxref/call_tree.h"
#include "appxref/config.h"
#include "appxref/cross_reference.h"
#include "common/run_frame.h"
#include "appxref/keywords.h"
#include "appxref/run_state.h"

namespace {

TEST(AppxrefConfig, NumbersConvertLikeADecimalConversion) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {{"12", 12},    {"  \t7", 7},   {"+5", 5},  {"-3", -3},
                        {"12abc", 12}, {"abc", 0},     {"", 0},    {" - 4", 0},
                        {"99999999999", INT32_MAX},    {"-99999999999", INT32_MIN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(convert_number(c.text), c.value);
  }
  EXPECT_EQ(low_byte(80), 80);
  EXPECT_EQ(low_byte(200), -56);
  EXPECT_EQ(low_byte(256 + 60), 60);
}

TEST(AppxrefConfig, RecordGivesIndentWidthAndThePairs) {
  AppxrefConfig config;
  apply_config_record(&config, std::string("  10  CMDAPPPRCCMD") + std::string(155, '\0'));
  EXPECT_EQ(config.indent_width, 10);
  EXPECT_EQ(config.extension_map[0].replacement, "CMD");
  EXPECT_EQ(config.extension_map[0].source, "APP");
  EXPECT_EQ(config.extension_map[1].replacement, "PRC");
  EXPECT_EQ(config.extension_map[1].source, "CMD");
  EXPECT_EQ(config.extension_map[2].source, "");
  // The number is read from its six bytes only; a short record leaves the rest empty.
  apply_config_record(&config, "000004123456");
  EXPECT_EQ(config.indent_width, 4);
  apply_config_record(&config, "2");
  EXPECT_EQ(config.indent_width, 2);
  EXPECT_EQ(config.extension_map[0].replacement, "");
}

TEST(AppxrefConfig, ExtensionPairsApplyInOrderToTheReplacedExtension) {
  AppxrefConfig config;
  config.extension_map = {ExtensionPair{"CMD", "APP"}, ExtensionPair{"PRC", "cmd"},
                          ExtensionPair{"XY", "OLD"}};
  struct Case {
    const char* name;
    const char* mapped;
    const char* remembered;
  };
  const Case cases[] = {
      {"menu.app", "menu.PRC", "CMD"},    // pair 1, then pair 2 on the replaced extension
      {"menu.cmd", "menu.PRC", "cmd"},    // pair 2 only
      {"menu.APPX", "menu.PRCX", "CMD"},  // the first three characters count
      {"a.app.old", "a.app.XY", "old"},   // the extension after the last "."; a short
                                          // replacement ends the name
      {"menu.ap", "menu.ap", ""},
      {"menu", "menu", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    map_extension(&config, &name);
    EXPECT_EQ(name, c.mapped);
    EXPECT_EQ(config.remembered_extension, c.remembered);
  }
  std::string name = "menu.app";
  map_extension(&config, &name);
  restore_extension(&config, &name);
  EXPECT_EQ(name, "menu.CMD");  // the last replacement is the one put back
}

TEST(AppxrefConfig, IndentationIsCappedAt48Blanks) {
  AppxrefConfig config;
  struct Case {
    int width, depth;
    size_t blanks;
  };
  const Case cases[] = {{0, 5, 0}, {3, 0, 0}, {3, 2, 6}, {10, 4, 40}, {10, 5, 48}, {10, 9, 48},
                        {-4, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.depth);
    config.indent_width = static_cast<int8_t>(c.width);
    EXPECT_EQ(indent_for(&config, c.depth), std::string(c.blanks, ' '));
  }
}

TEST(AppxrefDates, TwelveHourClockAndTwoDigitYears) {
  struct Case {
    int year, hour;
    const char* text;
  };
  const Case cases[] = {{1994, 0, " 02/07/94  00:05am"}, {1994, 11, " 02/07/94  11:05am"},
                        {1994, 12, " 02/07/94  12:05pm"}, {1994, 13, " 02/07/94  01:05pm"},
                        {2024, 23, " 02/07/24  11:05pm"}, {2000, 9, " 02/07/00  09:05am"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(file_date_text(PlatTime{c.year, 2, 7, c.hour, 5, 0, 0, 0}), c.text);
  }
  EXPECT_EQ(run_date_text(PlatTime{2031, 12, 1, 0, 0, 0, 0, 0}), "12/01/31");
}

TEST(AppxrefKeywords, WordsMatchPrefixesOfAtLeastTheMinimumLength) {
  struct Case {
    int table;
    const char* word;
    int token;
  };
  const Case cases[] = {
      {257, "RU", 0},        {257, "RUN", 257},     {257, "run", 257},    {257, "RUNX", 0},
      {257, "RUNNING", 0},   {262, "DISP", 262},    {262, "di", 0},       {0, "TERM", 268},
      {310, "TERM", 280},    {310, "con", 280},     {300, "v", 309},      {0, "v", 0},
      {0, "lpt1", 311},      {0, "_CR", 323},       {279, "RUN", 0},      {279, "$com", 278},
      {261, "#data", 271},   {285, "FORM", 287},    {299, "FORM", 0},     {0, "AS", 308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.table << " " << c.word);
    EXPECT_EQ(find_keyword(keyword_table(c.table), c.word), c.token);
  }
  EXPECT_TRUE(is_device_name("lpt1"));
  EXPECT_TRUE(is_device_name("Prin"));
  EXPECT_FALSE(is_device_name("LPT"));
  EXPECT_FALSE(is_device_name("PRINTERS"));
  EXPECT_EQ(command_word_for_kind(296), "COP");
  EXPECT_EQ(command_word_for_kind(313), "DEF");
  EXPECT_EQ(command_word_for_kind(1), "RUN");
}

// A tree built from the parser's calls: children, siblings and closed levels.
class HandBuiltTree : public ::testing::Test {
 protected:
  void sibling(int16_t kind, const char* procedure, const char* file, int32_t line,
               const char* caller) {
    add_call_sibling(&run_, procedure ? std::optional<std::string>(procedure) : std::nullopt,
                     file ? std::optional<std::string>(file) : std::nullopt, kind,
                     std::string("text"), line, caller);
  }
  void child(int16_t kind, const char* procedure, std::string file, int32_t line,
             const char* caller) {
    add_call_child(&run_, procedure ? std::optional<std::string>(procedure) : std::nullopt, &file,
                   kind, "text", line, 1, caller);
  }
  std::string lines(int8_t width) {
    bool entries = false;
    return cross_reference_lines(xref_records(run_.tree), width, &entries);
  }
  AppxrefRun run_;
};

TEST_F(HandBuiltTree, WalkMeetsNodesInTheOrderTheyWereMade) {
  std::string start = "main.cmd";
  add_call_child(&run_, std::nullopt, &start, kKindStart, "RUN main.cmd", 0, 1, "~~~~");
  child(kTokRun, nullptr, "a.cmd", 1, "main.cmd");
  sibling(kTokDisplay, "x", "a.cmd", 1, "a.cmd");
  child(kTokRun, nullptr, "b.cmd", 2, "a.cmd");
  close_call_level(&run_.tree);
  close_call_level(&run_.tree);
  sibling(kTokCall, nullptr, "prog", 2, "main.cmd");
  close_call_level(&run_.tree);
  close_call_level(&run_.tree);  // one more than there are levels: stays at the top
  std::vector<int32_t> order = walk_call_tree(run_.tree);
  ASSERT_EQ(order.size(), run_.tree.nodes.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int32_t>(i));
}

TEST_F(HandBuiltTree, RecordsOfOneObjectGroupByFileAndListEqualLinesOnce) {
  child(kTokRun, "menu1", "procs.cmd", 5, "main.cmd");
  child(kTokRun, "menu1", "procs.cmd", 9, "main.cmd");
  child(kTokRun, "MENU1", "PROCS.CMD", 9, "main.cmd");  // same group, same line
  child(kTokRun, "menu1", "procs.cmd", 3, "other.cmd");
  EXPECT_EQ(lines(80),
            "\n"
            "menu1         procs.cmd     RUN  main.cmd      5 9\n"
            "menu1         procs.cmd     RUN  other.cmd     3\n");
}

TEST_F(HandBuiltTree, LongGroupsWrapOnto46Blanks) {
  for (int line : {5, 9, 12, 13, 14, 15, 100})
    sibling(kTokDisplay, "form", "main.cmd", line, "main.cmd");
  EXPECT_EQ(lines(60),
            "\n"
            "form          main.cmd      DIS  main.cmd      5 9 12 13 14\n" +
                std::string(46, ' ') + " 15 100\n");
}

// COPY makes two groups (source and destination); a CHOOSE from #DATABASE names nothing; the
// start, RETURN, EXIT and QUIT are left out; texts are reduced to their base names unless they
// begin with ".".
TEST_F(HandBuiltTree, KindsNamesAndBaseNames) {
  std::string start = "main.cmd";
  add_call_child(&run_, std::nullopt, &start, kKindStart, "RUN main.cmd", 0, 1, "~~~~");
  sibling(kTokCopy, nullptr, "a.dat", 4, "main.cmd");
  sibling(kTokCopy, nullptr, "b.dat", 4, "main.cmd");
  sibling(kTokChoose, "", "", 6, "main.cmd");
  sibling(kTokReturn, nullptr, nullptr, 7, "main.cmd");
  sibling(kKindQuitAlone, nullptr, nullptr, 8, "main.cmd");
  child(kTokRun, ".x", "C:\\APP\\MAINMENU1.CMDX", 9, "main.cmd");
  EXPECT_EQ(lines(80),
            "\n"
            "                            CHO  main.cmd      6\n"
            ".x            MAINMENU.CMD  RUN  main.cmd      9\n"
            "a.dat                       COP  main.cmd      4\n"
            "b.dat                       COP  main.cmd      4\n");
  EXPECT_EQ(base_name("app/sub.cmd"), "sub.cmd");
  EXPECT_EQ(base_name("x"), "x");
}

TEST_F(HandBuiltTree, RecordsSortByNameKindFileCallerAndLine) {
  sibling(kTokDisplay, "b", "f.cmd", 1, "m.cmd");
  sibling(kTokRun, "b", "f.cmd", 1, "m.cmd");
  sibling(kTokDisplay, "A", "g.cmd", 1, "m.cmd");
  sibling(kTokDisplay, "a", "f.cmd", 2, "z.cmd");
  sibling(kTokDisplay, "a", "f.cmd", 1, "y.cmd");
  std::vector<XrefRecord> records = xref_records(run_.tree);
  std::vector<std::string> order;
  for (const XrefRecord& r : records)
    order.push_back(r.name + " " + std::to_string(r.kind) + " " + r.file + " " + r.calling_file);
  EXPECT_EQ(order, (std::vector<std::string>{"a 262 f.cmd y.cmd", "a 262 f.cmd z.cmd",
                                             "A 262 g.cmd m.cmd", "b 257 f.cmd m.cmd",
                                             "b 262 f.cmd m.cmd"}));
}

}  // namespace
