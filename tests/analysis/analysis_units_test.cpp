// tests/analysis/analysis_units_test.cpp: the analysis's building blocks on their own: number
// conversion and the configuration record, the extension map, indentation, keyword matching, and
// the call tree's walk and its children's file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/call_tree.h"
#include "analysis/keywords.h"
#include "analysis/settings.h"

namespace {

TEST(AnalysisSettings, NumbersConvertLikeADecimalConversion) {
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

TEST(AnalysisSettings, RecordGivesIndentWidthAndThePairs) {
  AnalysisSettings config;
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

TEST(AnalysisSettings, ExtensionPairsApplyInOrderToTheReplacedExtension) {
  AnalysisSettings config;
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
    EXPECT_EQ(map_extension(config.extension_map, &name), c.remembered);
    EXPECT_EQ(name, c.mapped);
  }
  std::string name = "menu.app";
  const std::string remembered = map_extension(config.extension_map, &name);
  restore_extension(remembered, &name);
  EXPECT_EQ(name, "menu.CMD");  // the last replacement is the one put back
}

TEST(AnalysisSettings, IndentationIsCappedAt48Blanks) {
  AnalysisSettings config;
  struct Case {
    int width, depth;
    size_t blanks;
  };
  const Case cases[] = {{0, 5, 0}, {3, 0, 0}, {3, 2, 6}, {10, 4, 40}, {10, 5, 48}, {10, 9, 48},
                        {-4, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.depth);
    config.indent_width = static_cast<int8_t>(c.width);
    EXPECT_EQ(indent_for(config, c.depth), std::string(c.blanks, ' '));
  }
}

TEST(Keywords, WordsMatchPrefixesOfAtLeastTheMinimumLength) {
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
TEST(CallTree, WalkMeetsNodesInTheOrderTheyWereMade) {
  CallTree tree;
  init_call_tree(&tree);
  auto node = [](int16_t kind, const char* file) {
    CallNode n;
    n.kind = kind;
    n.file = file;
    n.text = "text";
    return n;
  };
  add_call_child(&tree, node(kKindStart, "main.cmd"));
  add_call_child(&tree, node(TK_RUN, "a.cmd"));
  add_call_sibling(&tree, node(TK_DISPLAY, "a.cmd"));
  add_call_child(&tree, node(TK_RUN, "b.cmd"));
  close_call_level(&tree);
  close_call_level(&tree);
  add_call_sibling(&tree, node(TK_CALL, "prog"));
  close_call_level(&tree);
  close_call_level(&tree);  // one more than there are levels: stays at the top
  std::vector<int32_t> order = walk_call_tree(tree);
  ASSERT_EQ(order.size(), tree.nodes.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int32_t>(i));
}

// A child names its file with DirPrefix (unless the name holds its own directory) and with the
// extension the map replaced put back.
TEST(CallTree, ChildFileNames) {
  AnalysisSettings settings;
  settings.dir_prefix = "app/";
  EXPECT_EQ(child_file_name("sub.cmd", "", settings), "app/sub.cmd");
  EXPECT_EQ(child_file_name("sub.PRC", "app", settings), "app/sub.app");
  EXPECT_EQ(child_file_name(".sub", "", settings), ".sub");
  EXPECT_EQ(child_file_name("C:SUB.CMD", "", settings), "C:SUB.CMD");
  EXPECT_EQ(child_file_name("x\\sub.cmd", "", settings), "x\\sub.cmd");
}

}  // namespace
