// tests/lstview/text_pages_test.cpp: plain-text pages: headings with page numbers on every page,
// continued headers where a table goes on, lines kept together, page lengths kept, form feeds or
// padding between pages, and a golden rendering of a whole dictdoc report.
#include "tools/lstview/text_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/lstview/listing_fixture.h"
#include "tools/lstview/listing_parser.h"

namespace {

std::string text_of(const std::string& readable, int page_lines, bool form_feeds = true) {
  return render_text({parse_listing("t", listing_bytes(readable))}, {page_lines, form_feeds});
}

// A table heading in the four copies dictdoc writes, a column list of nine lines, {A3}{A4}, and
// four lines after it; the section heading has two lines with the page placeholder.
const char kTable[] =
    "{SH}{CL}TABLES\nPAGE %d\n{EH}"
    "{S1}Table: T1\n No Name{E1}{S2}Table: T1\n No Name{E2}{S3}Table: T1\n{E3}{S4}Table: T1\n{E4}"
    "{SW}c1\nc2\nc3\nc4\nc5\nc6\nc7\nc8\nc9\n{A3}{A4}\nRows: 3\nr1\nr2\n----{EW}";

TEST(TextPages, ContinuedHeadersFollowTheColumnList) {
  EXPECT_EQ(text_of(kTable, 10),
            "TABLES\nPAGE 1\nTable: T1\n No Name\nc1\nc2\nc3\nc4\nc5\nc6\n"
            "\fTABLES\nPAGE 2\nTable: T1\n No Name\nc7\nc8\nc9\n\nRows: 3\nr1\n"  // {S2}
            "\fTABLES\nPAGE 3\nTable: T1\nr2\n----\n");                           // {S3}
}

TEST(TextPages, EntryHeadingStaysWithItsFirstLines) {
  // Eight lines fill the first page up to two lines before its end: the next table's heading
  // (two lines) and its first two columns go to the next page together.
  const std::string two_tables =
      "{SH}T\n{EH}{SB}1\n2\n3\n4\n5\n6\n7\n{EB}"
      "{S1}Table: T2\n No{E1}{SW}c1\nc2\n{EW}";
  EXPECT_EQ(text_of(two_tables, 10), "T\n1\n2\n3\n4\n5\n6\n7\n\fT\nTable: T2\n No\nc1\nc2\n");
}

TEST(TextPages, ErrorEntriesAreNotSplit) {
  const std::string errors =
      "{SH}ERRORS\n{EH}{TC}cap\n{SB}\n{EB}\n"
      "{SB}label 1\nfile 1\n{EB}\n{SB}label 2\nfile 2\n{EB}\n{SB}label 3\nfile "
      "3\n{EB}\n{SB}{EB}\\\n";
  EXPECT_EQ(text_of(errors, 10),
            "ERRORS\ncap\n\nlabel 1\nfile 1\n\nlabel 2\nfile 2\n\n"
            "\fERRORS\ncap\nlabel 3\nfile 3\n\n");
}

TEST(TextPages, PaddingOrFormFeedsBetweenPages) {
  const std::string two_sections = "{SH}A %d\n{EH}a\n{SH}B %d\n{EH}b\n";
  EXPECT_EQ(text_of(two_sections, 10, false), "A 1\na\n\n\n\n\n\n\n\n\nB 2\nb\n");
  EXPECT_EQ(text_of(two_sections, 10, true), "A 1\na\n\fB 2\nb\n");
  // Not paged: each section once, one page each.
  EXPECT_EQ(text_of(two_sections, 0, false), "A 1\na\nB 2\nb\n");
  // Numbers restart in every listing; "%d" outside a heading is text.
  const Listing one = parse_listing("1", listing_bytes("{SH}P%d\n{EH}x %d\n"));
  EXPECT_EQ(render_text({one, one}, {10, true}), "P1\nx %d\n\fP1\nx %d\n");
}

TEST(TextPages, ControlBytesAreShownNotWritten) {
  // A heading never closed is body text; its codes and any other control byte show in carets.
  EXPECT_EQ(text_of("{SH}{CL}T\n{#1B}[2J{#00}\\\n", 0), "^QSH^P^QCL^PT\n^[[2J^@\n");
}

// The page length holds for every fixture and length, however large the heading, and every body
// line of the listing is on exactly one page, in order.
TEST(TextPages, PagesNeverExceedTheirLength) {
  std::string tall_heading = "{SH}";
  for (int i = 0; i < 30; ++i) tall_heading += "h" + std::to_string(i) + "\n";
  tall_heading += "{EH}{S1}e\nx{E1}{S2}e\nx{E2}{SW}";
  for (int i = 0; i < 40; ++i) tall_heading += "b" + std::to_string(i) + "\n";
  tall_heading += "{EW}";
  std::vector<Listing> listings;
  for (const char* name : {"shop_report.lsx", "app_output.lsx", "main_cmd.lsx"})
    listings.push_back(parse_listing(name, fixture_listing(name)));
  listings.push_back(parse_listing("tall", listing_bytes(tall_heading)));
  for (const Listing& l : listings) {
    std::vector<const std::string*> unpaged;
    for (const Page& p : paginate(l, 0))
      for (const PageLine& line : p.lines)
        if (line.kind == PageLineKind::kBody) unpaged.push_back(line.text);
    for (int length : {10, 11, 17, 24, 60}) {
      SCOPED_TRACE(l.name + " at " + std::to_string(length));
      std::vector<const std::string*> body;
      for (const Page& p : paginate(l, length)) {
        EXPECT_LE(p.lines.size(), static_cast<size_t>(length));
        for (const PageLine& line : p.lines)
          if (line.kind == PageLineKind::kBody) body.push_back(line.text);
      }
      EXPECT_EQ(body, unpaged);
    }
  }
}

TEST(TextPages, DictionaryReportGolden) {
  const Listing report = parse_listing("shop_report", fixture_listing("shop_report.lsx"));
  EXPECT_EQ(render_text({report}, {24, true}),
            read_whole_file(VESPRA_SOURCE_DIR "/tests/lstview/golden/shop_report_24.txt"));
}

}  // namespace
