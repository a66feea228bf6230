// tests/appxref/appxref_units_test.cpp: the cross-reference writer on hand-built call trees:
// groups, wrapping, kinds, names, base names and the sort order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/call_tree.h"
#include "appxref/cross_reference.h"

namespace {

// A tree built from the parser's calls: children, siblings and closed levels.
class HandBuiltTree : public ::testing::Test {
 protected:
  void SetUp() override { init_call_tree(&tree_); }
  static CallNode node(int16_t kind, const char* procedure, const char* file, int32_t line,
                       const char* caller) {
    CallNode n;
    n.kind = kind;
    if (procedure != nullptr) n.procedure = procedure;
    if (file != nullptr) n.file = file;
    n.text = "text";
    n.line = line;
    n.calling_file = caller;
    return n;
  }
  void sibling(int16_t kind, const char* procedure, const char* file, int32_t line,
               const char* caller) {
    add_call_sibling(&tree_, node(kind, procedure, file, line, caller));
  }
  void child(int16_t kind, const char* procedure, const char* file, int32_t line,
             const char* caller) {
    CallNode n = node(kind, procedure, file, line, caller);
    n.found = 1;
    add_call_child(&tree_, std::move(n));
  }
  std::string lines(int8_t width) {
    bool entries = false;
    return cross_reference_lines(xref_records(tree_), width, &entries);
  }
  CallTree tree_;
};

TEST_F(HandBuiltTree, RecordsOfOneObjectGroupByFileAndListEqualLinesOnce) {
  child(TK_RUN, "menu1", "procs.cmd", 5, "main.cmd");
  child(TK_RUN, "menu1", "procs.cmd", 9, "main.cmd");
  child(TK_RUN, "MENU1", "PROCS.CMD", 9, "main.cmd");  // same group, same line
  child(TK_RUN, "menu1", "procs.cmd", 3, "other.cmd");
  EXPECT_EQ(lines(80),
            "\n"
            "menu1         procs.cmd     RUN  main.cmd      5 9\n"
            "menu1         procs.cmd     RUN  other.cmd     3\n");
}

TEST_F(HandBuiltTree, LongGroupsWrapOnto46Blanks) {
  for (int line : {5, 9, 12, 13, 14, 15, 100})
    sibling(TK_DISPLAY, "form", "main.cmd", line, "main.cmd");
  EXPECT_EQ(lines(60),
            "\n"
            "form          main.cmd      DIS  main.cmd      5 9 12 13 14\n" +
                std::string(46, ' ') + " 15 100\n");
}

// COPY makes two groups (source and destination); a CHOOSE from #DATABASE names nothing; the
// start, RETURN, EXIT and QUIT are left out; texts are reduced to their base names unless they
// begin with ".".
TEST_F(HandBuiltTree, KindsNamesAndBaseNames) {
  child(kKindStart, nullptr, "main.cmd", 0, "~~~~");
  sibling(TK_COPY, nullptr, "a.dat", 4, "main.cmd");
  sibling(TK_COPY, nullptr, "b.dat", 4, "main.cmd");
  sibling(TK_CHOOSE, "", "", 6, "main.cmd");
  sibling(TK_RETURN, nullptr, nullptr, 7, "main.cmd");
  sibling(kKindQuitAlone, nullptr, nullptr, 8, "main.cmd");
  child(TK_RUN, ".x", "C:\\APP\\MAINMENU1.CMDX", 9, "main.cmd");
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
  sibling(TK_DISPLAY, "b", "f.cmd", 1, "m.cmd");
  sibling(TK_RUN, "b", "f.cmd", 1, "m.cmd");
  sibling(TK_DISPLAY, "A", "g.cmd", 1, "m.cmd");
  sibling(TK_DISPLAY, "a", "f.cmd", 2, "z.cmd");
  sibling(TK_DISPLAY, "a", "f.cmd", 1, "y.cmd");
  std::vector<XrefRecord> records = xref_records(tree_);
  std::vector<std::string> order;
  for (const XrefRecord& r : records)
    order.push_back(r.name + " " + std::to_string(r.kind) + " " + r.file + " " + r.calling_file);
  EXPECT_EQ(order, (std::vector<std::string>{"a 262 f.cmd y.cmd", "a 262 f.cmd z.cmd",
                                             "A 262 g.cmd m.cmd", "b 257 f.cmd m.cmd",
                                             "b 262 f.cmd m.cmd"}));
}

}  // namespace
