// tests/lstview/application_page_test.cpp: the application page: source listings numbered with
// an anchor on every line (a command file as it is, or srclist's listing), the cross-reference's
// and the error list's line numbers linked to those lines, and vqlint's findings linked to the
// command lines and dictionary tables they come from; reading vqlint's JSON reports.
// GCC 12 warns, in the sanitizer build, that std::regex's compiler copies a std::function that
// may be uninitialized (-Wmaybe-uninitialized inside <regex>, a known false positive of that
// compiler); silenced for this file, before any header brings <functional> in.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lstview/html_checks.h"
#include "tests/lstview/listing_fixture.h"
#include "tools/lstview/findings_report.h"
#include "tools/lstview/html_page.h"
#include "tools/lstview/listing_parser.h"
#include "tools/lstview/section_roles.h"
#include "common/visible_text.h"

namespace {

// MAIN.CMD as the command file itself: the body of srclist's listing of it.
std::string main_cmd() {
  const std::string listing = fixture_listing("main_cmd.lsx");
  return listing.substr(listing.find("\x11" "EH\x10\r\n") + 6);
}

const char kReport[] = R"({"counts": {"dangling": 1, "dictionary": 1, "syntax": 1},
  "database": "SHOP", "start": "RUN MAIN.CMD", "user": "BOSS", "total": 3, "findings": [
  {"section": "dangling", "kind": "form", "name": "NEWFORM", "file": "MAIN.CMD", "line": 4,
   "text": "ENTER names form NEWFORM, which the database does not have"},
  {"section": "dictionary", "kind": "rule", "name": "20", "table": "ORDERS", "column": "QTY",
   "text": "rule 20 names ORDERS.QTY, but ORDERS has no column QTY"},
  {"section": "syntax", "kind": "syntax", "name": "", "file": "OTHER.CMD", "line": 3,
   "text": "the analyser cannot read: IF x < y"}]})";

class ApplicationPage : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"app_output.lsx", "shop_report.lsx"})
      listings_.push_back(parse_listing(name, fixture_listing(name)));  // s1-s3, s4-s9
    listings_.push_back(parse_listing("app/MAIN.CMD", main_cmd()));     // s10
    mark_as_source(&listings_.back());
    listings_.push_back(parse_listing("sub_cmd.lsx", fixture_listing("sub_cmd.lsx")));  // s11
    FindingsReport report;
    ASSERT_TRUE(parse_findings_report("lint.json", kReport, &report));
    reports_.push_back(report);
    html_ = render_html(listings_, 60, "", {true, &reports_});
  }
  bool has(const std::string& text) const { return html_.find(text) != std::string::npos; }

  std::vector<Listing> listings_;
  std::vector<FindingsReport> reports_;
  std::string html_;
};

TEST_F(ApplicationPage, SourcesAreNumberedWithAnAnchorOnEveryLine) {
  expect_links_resolve(html_);
  EXPECT_TRUE(is_valid_utf8(html_));
  // The command file as it is, and srclist's listing without the end of its heading's line.
  EXPECT_TRUE(has("<pre class=\"body source\">\n<span class=\"ln\" id=\"s10-l1\">    1</span>  "
                  "*( MAIN.CMD: the shop's main menu )\n"));
  EXPECT_TRUE(has("<span class=\"ln\" id=\"s10-l4\">    4</span>  RUN SUB.CMD\n"));
  EXPECT_TRUE(has("<span class=\"ln\" id=\"s10-l12\">   12</span>  ENDIF</pre>"));
  EXPECT_TRUE(has("<span class=\"ln\" id=\"s11-l2\">    2</span>  RUN X.CMD\n"));
  EXPECT_TRUE(has("<span class=\"ln\" id=\"s11-l6\">    6</span>  DISPLAY HELP.TXT\n"));
}

TEST_F(ApplicationPage, CrossReferenceAndErrorListLinkToTheLinesTheyName) {
  EXPECT_TRUE(has("RUN  <a href=\"#s11\">SUB.CMD</a>       <a href=\"#s11-l2\">2</a>"));
  EXPECT_TRUE(has("DIS  <a href=\"#s11\">SUB.CMD</a>       <a href=\"#s11-l6\">6</a>"));
  // Lines beyond the file's end and files without a source listing stay text.
  EXPECT_TRUE(has("OPE  <a href=\"#s10\">MAIN.CMD</a>      <a href=\"#s10-l3\">3</a> "
                  "<a href=\"#s10-l11\">11</a> 13 15\n"
                  "                                               17 19 21\n"));
  EXPECT_TRUE(has("RUN  PROCS.PRC     12\n"));
  // The error list names a file without its extension.
  EXPECT_TRUE(has("SUB       <a href=\"#s11-l2\">2</a>     RUN X.CMD"));
  EXPECT_TRUE(has("MAIN      23    EDIT ALL FROM"));
}

TEST_F(ApplicationPage, FindingsFollowTheListingsLinkedToWhereTheyComeFrom) {
  EXPECT_TRUE(has("<li><a href=\"#f1\">vqlint findings</a> <span class=\"page\">lint.json</span>\n"
                  "<ol>\n<li><a href=\"#f1-dangling\">Dangling names (1)</a></li>\n"
                  "<li><a href=\"#f1-not-followed\">Targets not followed (0)</a></li>\n"));
  EXPECT_TRUE(has("<p class=\"subtitle\">Database SHOP checked with RUN MAIN.CMD as user BOSS: "
                  "3 findings (lint.json)</p>"));
  EXPECT_TRUE(has("<tr><td>form</td><td class=\"where\"><a href=\"#s10-l4\">MAIN.CMD:4</a></td>"
                  "<td>ENTER names form NEWFORM, which the database does not have</td></tr>"));
  EXPECT_TRUE(has("<td class=\"where\"><a href=\"#dict-ORDERS\">ORDERS.QTY</a></td>"));
  EXPECT_TRUE(has("<td class=\"where\">OTHER.CMD:3</td><td>the analyser cannot read: IF x &lt; y"));
  EXPECT_TRUE(has("<h3>Unused objects (0)</h3>\n<p>None.</p>"));
  EXPECT_LT(html_.find("id=\"s11\""), html_.find("id=\"f1\""));
}

TEST_F(ApplicationPage, WithoutTheExtrasThePageIsTheListingsPage) {
  const std::string plain = render_html(listings_, 60);
  EXPECT_EQ(plain.find("class=\"ln\""), std::string::npos);
  EXPECT_EQ(plain.find("findings"), std::string::npos);
  EXPECT_EQ(plain, render_html(listings_, 60, "", {false, nullptr}));
}

TEST(FindingsReport, OnlyAVqlintReportIsTakenForOne) {
  const char* const kNotReports[] = {
      "", "[]", "{}", R"({"findings": []})",                 // no counts
      R"({"counts": {}, "findings": {}})",                   // findings not a list
      R"({"counts": {}, "findings": [{"kind": "form"}]})",   // a finding without its section
      R"({"counts": {}, "findings": [{"section": "x", "line": "4"}]})",
      R"({"counts": {}, "database": 7, "findings": []})",
      "{\"counts\": {}, \"findings\": [], \"user\": \"\xFF\"}",  // not UTF-8
      R"({"counts": {}, "findings": [)",                     // cut off
      "\x11SH\x10{\"counts\": {}, \"findings\": []}",
  };
  for (const char* bytes : kNotReports) {
    SCOPED_TRACE(bytes);
    FindingsReport report;
    report.database = "left over";
    EXPECT_FALSE(parse_findings_report("x", bytes, &report));
    EXPECT_EQ(report.database, "");
  }
  FindingsReport report;
  ASSERT_TRUE(parse_findings_report("lint.json", R"({"counts": {}, "findings": [
      {"section": "later", "kind": "k", "name": "n", "text": "t", "file": "F", "line": 2}]})",
                                    &report));
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(report.findings[0].file, "F");
  EXPECT_EQ(report.findings[0].line, 2);
  // A section of a later vqlint comes after the known ones, under its key.
  const std::vector<FindingsSection> sections = findings_sections(report);
  EXPECT_EQ(sections.front().key, "dangling");
  EXPECT_EQ(sections.back().key, "later");
  EXPECT_EQ(sections.back().title, "later");
}

}  // namespace
