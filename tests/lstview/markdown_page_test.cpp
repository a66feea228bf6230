// tests/lstview/markdown_page_test.cpp: the Markdown page: its exact form for a small listing,
// contents links that match the heading anchors, fences that body text cannot close, escaping.
// GCC 12 warns, in the sanitizer build, that std::regex's compiler copies a std::function that
// may be uninitialized (-Wmaybe-uninitialized inside <regex>, a known false positive of that
// compiler); silenced for this file, before any header brings <functional> in.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "tools/lstview/markdown_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/lstview/listing_fixture.h"
#include "tools/lstview/listing_parser.h"
#include "common/visible_text.h"

namespace {

std::string markdown_of(const std::string& readable) {
  return render_markdown({parse_listing("t.lst", listing_bytes(readable))}, 60);
}

TEST(MarkdownPage, SectionsEntriesAndCodeBlocks) {
  EXPECT_EQ(markdown_of("{SH}{CL}TABLES\n\nPAGE %d\n\n{EH}"
                        "{S1}Table: T1  pw\n---{E1}{S2}Table: T1  pw\n---{E2}{SW}c1\n{EW}"
                        "{SH}{CL}RULES\n{EH}{SB}Rule 1{EB}"),
            "# t.lst\n\nVESPRA Documenter listing, rendered by lstview.\n\n## Contents\n\n"
            "- [TABLES](#tables) (page 1)\n  - [Table: T1](#table-t1)\n"
            "- [RULES](#rules) (page 2)\n\n"
            "## TABLES\n\n```text\nPAGE 1\n```\n\n"
            "### Table: T1\n\n```text\nTable: T1  pw\n---\nc1\n```\n\n"
            "## RULES\n\n```text\nRule 1\n```\n\n");
}

TEST(MarkdownPage, ContentsLinksMatchTheHeadingAnchors) {
  std::vector<Listing> listings;
  for (const char* n : {"shop_report.lsx", "app_output.lsx", "main_cmd.lsx", "sub_cmd.lsx"})
    listings.push_back(parse_listing(n, fixture_listing(n)));
  const std::string md = render_markdown(listings, 60);
  EXPECT_TRUE(is_valid_utf8(md));
  // The anchors of the headings, in page order, as Markdown renderers make them.
  std::set<std::string> used, anchors;
  const std::regex heading("^#{1,3} (.*)$", std::regex::multiline);
  for (std::sregex_iterator it(md.begin(), md.end(), heading), end; it != end; ++it) {
    std::string text = (*it)[1];
    text = std::regex_replace(text, std::regex("\\\\(.)"), "$1");  // the text without escapes
    anchors.insert(heading_anchor(text, &used));
  }
  const std::regex link("\\]\\(#([^)]+)\\)");
  int links = 0;
  for (std::sregex_iterator it(md.begin(), md.end(), link), end; it != end; ++it, ++links)
    EXPECT_EQ(anchors.count((*it)[1]), 1u) << (*it)[1];
  EXPECT_EQ(links, 15);  // 11 sections, 3 tables and a view
  // The two source listings have the same title: the second anchor is numbered.
  EXPECT_NE(md.find("](#vespra-documenter-plain-source-listing-1) - FOR FILE: SUB.CMD"),
            std::string::npos);
}

TEST(MarkdownPage, AnchorsLikeTheRenderers) {
  struct Case {
    const char* text;
    const char* anchor;
  };
  const Case cases[] = {
      {"VESPRA DATA DICTIONARY: TABLES AND COLUMNS", "vespra-data-dictionary-tables-and-columns"},
      {"APPLICATION CROSS-REFERENCE", "application-cross-reference"},
      {"Table: CUSTOMER", "table-customer"},
      {"Table: CUSTOMER", "table-customer-1"},
      {"Table: CUSTOMER", "table-customer-2"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e (a_b)",
       "gr\xC3\xB6\xC3\x9F"
       "e-a_b"},
  };
  std::set<std::string> used;
  for (const Case& c : cases) EXPECT_EQ(heading_anchor(c.text, &used), c.anchor) << c.text;
}

TEST(MarkdownPage, ListingTextCannotBecomeMarkup) {
  // Backticks in a body make the fence longer than any run of them.
  const std::string md = markdown_of("{SH}{CL}T\n{EH}a ```` b\n``\n");
  EXPECT_NE(md.find("`````text\na ```` b\n``\n`````\n"), std::string::npos) << md;
  // Punctuation of titles is escaped, and so is a leading "12." that would start a list.
  const std::string title = markdown_of("{SH}{CL}*x* [a](b) <i>\n{CL}12. step\n{EH}");
  EXPECT_NE(title.find("## \\*x\\* \\[a\\]\\(b\\) \\<i\\>\n"), std::string::npos) << title;
  EXPECT_NE(title.find("\n12\\. step\n"), std::string::npos) << title;
}

}  // namespace
