// tests/lstview/listing_parser_test.cpp: the structure lstview reads out of the listings of
// dictdoc, appxref and srclist (hand-made fixtures laid out as those programs write them), and
// out of damaged or code-free text.
#include "tools/lstview/listing_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/lstview/listing_fixture.h"
#include "tools/lstview/section_roles.h"

namespace {

// One line per section and per item: role, title, heading and title line counts, caption;
// items by kind with their copies' and body's line counts.
std::string outline(const Listing& l) {
  std::string s;
  for (const Section& sec : l.sections) {
    int titles = 0;
    for (const HeadingLine& h : sec.heading) titles += h.is_title ? 1 : 0;
    s += std::string(section_role_name(sec.role)) + " \"" + sec.title +
         "\" heading=" + std::to_string(sec.heading.size()) + "/" + std::to_string(titles);
    if (sec.has_caption) s += " caption=\"" + sec.caption + "\"";
    if (!sec.source_name.empty()) s += " file=" + sec.source_name;
    s += "\n";
    for (const Item& it : sec.items) {
      s += it.kind == ItemKind::kLines  ? "  lines"
           : it.kind == ItemKind::kList ? "  list"
                                        : "  entry";
      if (it.kind == ItemKind::kEntry) {
        s += " copies=";
        for (int k = 0; k < kHeadingCopies; ++k)
          s += (k ? "," : "") + std::to_string(it.copies[k].size());
        s += it.body_kind == BodyKind::kTable  ? " table"
             : it.body_kind == BodyKind::kList ? " list"
                                               : "";
      }
      s += " " + std::to_string(it.lines.size());
      if (it.column_list_end >= 0) s += " columns-end=" + std::to_string(it.column_list_end);
      s += "\n";
    }
  }
  return s;
}

Listing parse_fixture(const std::string& name) {
  return parse_listing(name, fixture_listing(name));
}

TEST(ListingParser, DictionaryReport) {
  const Listing l = parse_fixture("shop_report.lsx");
  EXPECT_EQ(outline(l),
            "dictionary \"VESPRA DATA DICTIONARY: TABLES AND COLUMNS\" heading=6/1\n"
            "  entry copies=4,4,1,1 table 12 columns-end=6\n"
            "  entry copies=4,4,1,1 table 17 columns-end=8\n"
            "  entry copies=4,4,1,1 table 7 columns-end=4\n"
            "dictionary \"VESPRA DATA DICTIONARY: VIEWS\" heading=6/1\n"
            "  entry copies=4,4,0,0 table 7\n"
            "dictionary \"VESPRA DATA DICTIONARY: RULES\" heading=6/1\n"
            "  list 5\n"
            "dictionary \"VESPRA DATA DICTIONARY: FORMS\" heading=6/1\n"
            "  entry copies=2,0,0,0 list 2\n"
            "dictionary \"VESPRA DATA DICTIONARY: REPORTS\" heading=6/1\n"
            "  entry copies=2,0,0,0 list 2\n"
            "dictionary \"VESPRA DATA DICTIONARY: DATABASE SETTINGS\" heading=6/1\n"
            "  lines 22\n");
  // The heading copy ends at {E1} without a line end; the page line keeps its placeholder.
  const Item& customer = l.sections[0].items[0];
  EXPECT_EQ(customer.copies[0].back(), "---  --------  --------  ------");
  EXPECT_EQ(customer.copies[2][0],
            "Table: CUSTOMER   Read password: CLERK   Modify password: MANAGER");
  EXPECT_EQ(customer.lines[0], "  1 *CUSTNO    Integer ");
  EXPECT_EQ(customer.lines[6], "");  // the line of {A3}{A4}
  EXPECT_EQ(customer.lines[7], "Rows: 4");
  EXPECT_EQ(l.sections[0].heading[3].text.substr(61), "PAGE    : %d");
  // A rule's message ends at {EB} without a line end.
  EXPECT_EQ(l.sections[2].items[0].lines[4].substr(0, 30), "           Message: Customer m");
}

TEST(ListingParser, AnalyserListings) {
  const Listing l = parse_fixture("app_output.lsx");
  EXPECT_EQ(outline(l),
            "call-tree \"APPLICATION CALL TREE\" heading=11/2 caption=\"Call tree of MAIN.CMD\"\n"
            "  lines 7\n"
            "cross-reference \"APPLICATION CROSS-REFERENCE\" heading=10/2"
            " caption=\"Cross-reference of MAIN.CMD\"\n"
            "  lines 9\n"
            "error-list \"APPLICATION ERROR LIST\" heading=10/2"
            " caption=\"Errors found while analysing the application\"\n"
            "  lines 1\n  list 2\n  lines 1\n  list 2\n  lines 1\n  list 2\n  lines 2\n");
  EXPECT_EQ(l.sections[2].items[1].lines[1], "SUB       2     RUN X.CMD");
  // The copies inside the output file read like the files on their own.
  EXPECT_EQ(outline(parse_fixture("errlist.lsx")), outline(Listing{"", true, {l.sections[2]}}));
  EXPECT_EQ(outline(parse_fixture("xrefout.lsx")), outline(Listing{"", true, {l.sections[1]}}));
}

TEST(ListingParser, SourceListing) {
  const Listing l = parse_fixture("main_cmd.lsx");
  EXPECT_EQ(outline(l),
            "source \"VESPRA DOCUMENTER PLAIN SOURCE LISTING\" heading=6/2 file=MAIN.CMD\n"
            "  lines 13\n");
  EXPECT_EQ(l.sections[0].items[0].lines[0], "");  // the line of {EH}
  EXPECT_EQ(l.sections[0].items[0].lines[1], "*( MAIN.CMD: the shop's main menu )");
  // srclist names the file after its last directory separator; either kind is dropped here.
  const Listing p = parse_listing(
      "x", listing_bytes(
               "{SH}{CL}VESPRA DOCUMENTER PLAIN SOURCE LISTING\n{CL}FOR FILE: APP/SUB.CMD\n{EH}"));
  EXPECT_EQ(p.sections[0].source_name, "SUB.CMD");
}

TEST(ListingParser, TextWithoutOrAgainstTheCodes) {
  struct Case {
    const char* readable;
    const char* outline;
  };
  const Case cases[] = {
      {"", ""},
      {"plain\ntext\\\n", "plain \"\" heading=0/0\n  lines 2\n"},
      // Text before the first heading is a section of its own.
      {"junk\n{SH}{CL}T\n{EH}body\\\n",
       "plain \"\" heading=0/0\n  lines 1\nplain \"T\" heading=1/1\n  lines 1\n"},
      // A heading never closed is text: its lines are body lines.
      {"{SH}{CL}T\nrest\\\n", "plain \"\" heading=0/0\n  lines 2\n"},
      // A code that closes a block ends the line standing before it.
      {"{S1}a\nb{E1}{S2}c{E2}{SW}x{EW}\\\n",
       "plain \"\" heading=0/0\n  entry copies=2,1,0,0 table 1\n"},
      // An empty list block is left out; a list with text is kept.
      {"{SB}\n  \n{EB}{SB}{EB}{SB}x{EB}\\\n", "plain \"\" heading=0/0\n  list 1\n"},
      // Lines between a heading copy and its body stay with the entry.
      {"{S1}h{E1}\n{SW}x{EW}after\\\n",
       "plain \"\" heading=0/0\n  entry copies=1,0,0,0 table 2\n  lines 1\n"},
      // A caption ends at a code as well as at a line end.
      {"{SH}{EH}{TC}cap{SB}x{EB}\\\n", "error-list \"\" heading=0/0 caption=\"cap\"\n  list 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readable);
    EXPECT_EQ(outline(parse_listing("t", listing_bytes(c.readable))), c.outline);
  }
}

}  // namespace
