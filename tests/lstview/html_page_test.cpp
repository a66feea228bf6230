// tests/lstview/html_page_test.cpp: the HTML page: self-contained, every internal link resolves,
// contents and headings of the sections and tables, cross-reference links to the source listings
// (or to the cross-reference line of the file), escaping, control bytes and code page 437.
// GCC 12 warns, in the sanitizer build, that std::regex's compiler copies a std::function that
// may be uninitialized (-Wmaybe-uninitialized inside <regex>, a known false positive of that
// compiler); silenced for this file, before any header brings <functional> in.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "tools/lstview/html_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/lstview/html_checks.h"
#include "tests/lstview/listing_fixture.h"
#include "tools/lstview/listing_parser.h"
#include "common/visible_text.h"

namespace {

std::vector<Listing> fixtures(std::initializer_list<const char*> names) {
  std::vector<Listing> listings;
  for (const char* n : names) listings.push_back(parse_listing(n, fixture_listing(n)));
  return listings;
}

TEST(HtmlPage, WholeApplicationPage) {
  const std::string html = render_html(
      fixtures({"shop_report.lsx", "app_output.lsx", "main_cmd.lsx", "sub_cmd.lsx"}), 60);
  expect_links_resolve(html);
  EXPECT_TRUE(is_valid_utf8(html));
  // Nothing is loaded from elsewhere.
  for (const char* outside : {"<script", "<link", "src=", "url(", "://", "@import"})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  // Contents: sections with their first pages, tables and views under their section.
  EXPECT_NE(html.find("<li><a href=\"#s1\">VESPRA DATA DICTIONARY: TABLES AND COLUMNS</a>"
                      " <span class=\"page\">shop_report.lsx, page 1</span>\n<ol>\n"
                      "<li><a href=\"#s1-e1\">Table: CUSTOMER</a></li>\n"
                      "<li><a href=\"#s1-e2\">Table: ORDERS</a></li>\n"
                      "<li><a href=\"#s1-e3\">Table: PRODUCT</a></li>\n</ol>"),
            std::string::npos);
  EXPECT_NE(html.find("<a href=\"#s2-e1\">View: BIGORDER</a>"), std::string::npos);
  EXPECT_EQ(
      matches(html, "<h2>([^<]*)</h2>"),
      (std::set<std::string>{"Contents", "VESPRA DATA DICTIONARY: TABLES AND COLUMNS",
                             "VESPRA DATA DICTIONARY: VIEWS", "VESPRA DATA DICTIONARY: RULES",
                             "VESPRA DATA DICTIONARY: FORMS", "VESPRA DATA DICTIONARY: REPORTS",
                             "VESPRA DATA DICTIONARY: DATABASE SETTINGS", "APPLICATION CALL TREE",
                             "APPLICATION CROSS-REFERENCE", "APPLICATION ERROR LIST",
                             "VESPRA DOCUMENTER PLAIN SOURCE LISTING"}));
  EXPECT_EQ(matches(html, "<h3>([^<]*)</h3>"),
            (std::set<std::string>{"Table: CUSTOMER", "Table: ORDERS", "Table: PRODUCT",
                                   "View: BIGORDER"}));
  // The page placeholder shows the section's first page; the second title line is a subtitle.
  EXPECT_NE(html.find("SHOP2.VQF  03/14/94  09:05am  3072 bytes          PAGE    : 2"),
            std::string::npos);
  EXPECT_NE(html.find("<p class=\"subtitle\">Start command: &quot;RUN MAIN.CMD&quot;</p>"),
            std::string::npos);
  // Cross-reference: file names link to their source listings (sections 10 and 11).
  EXPECT_NE(html.find("<span id=\"s8-x6\">X.CMD</span>                       RUN  "
                      "<a href=\"#s11\">SUB.CMD</a>       2"),
            std::string::npos);
  EXPECT_NE(html.find("<span id=\"s8-x5\"><a href=\"#s11\">SUB.CMD</a></span>"), std::string::npos);
}

TEST(HtmlPage, CrossReferenceWithoutSourcesLinksToItsOwnLines) {
  const std::string html = render_html(fixtures({"xrefout.lsx"}), 60);
  expect_links_resolve(html);
  // SUB.CMD is called, so its name has a line of its own; MAIN.CMD is called by nobody.
  EXPECT_NE(html.find("<span id=\"s1-x6\">X.CMD</span>                       RUN  "
                      "<a href=\"#s1-x5\">SUB.CMD</a>       2"),
            std::string::npos);
  EXPECT_NE(html.find("<span id=\"s1-x5\">SUB.CMD</span>                     RUN  MAIN.CMD"),
            std::string::npos);
  EXPECT_NE(html.find("                                               17 19 21"),
            std::string::npos);
}

TEST(HtmlPage, TextIsEscapedAndMadeVisible) {
  struct Case {
    const char* readable;
    const char* shown;
  };
  const Case cases[] = {
      {"<b>&amp;</b> \"q\"", "&lt;b&gt;&amp;amp;&lt;/b&gt; &quot;q&quot;"},
      {"{ZZ}x{#07}",
       "<span class=\"ctl\">^Q</span>ZZ<span class=\"ctl\">^P</span>x"
       "<span class=\"ctl\">^G</span>"},
      {"{#81}ber {#C4}{#C4} {#E1}",
       "\xC3\xBC"
       "ber \xE2\x94\x80\xE2\x94\x80 \xC3\x9F"},  // cp 437
      {"caf\xC3\xA9", "caf\xC3\xA9"},             // a file in UTF-8 stays as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readable);
    const std::string html = render_html(
        {parse_listing("t", listing_bytes(std::string("{SH}{CL}T\n{EH}") + c.readable))}, 0);
    EXPECT_NE(html.find(std::string("<pre class=\"body\">\n") + c.shown + "</pre>"),
              std::string::npos)
        << html.substr(html.find("<main>"));
    EXPECT_TRUE(is_valid_utf8(html));
  }
  // A file name in the page title is escaped too.
  const std::string html = render_html({parse_listing("a<b>.lst", "x")}, 0);
  EXPECT_NE(html.find("<h1>a&lt;b&gt;.lst</h1>"), std::string::npos);
}

}  // namespace
