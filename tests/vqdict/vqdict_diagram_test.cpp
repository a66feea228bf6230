// tests/vqdict/vqdict_diagram_test.cpp: vqdict diagram, the relationships as a Graphviz graph.
// The sample's edges and nodes parsed from the DOT text; one table's neighbourhood at several
// depths; an operand naming a table and a rule naming a table the database lacks; names that DOT
// must escape, checked by Graphviz itself; SVG through Graphviz.
// GCC 12 warns, in the sanitizer build, that std::regex's compiler copies a std::function that
// may be uninitialized (-Wmaybe-uninitialized inside <regex>, a known false positive of that
// compiler); silenced for this file, before any header brings <functional> in.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/platform.h"
#include "tests/vqdict/vqdict_fixture.h"

namespace {

// "from -> to label" for every edge, and the names of the nodes.
struct Graph {
  std::set<std::string> edges;
  std::set<std::string> nodes;
};

Graph parse_dot(const std::string& dot) {
  Graph g;
  static const std::regex kEdge(R"(^  (\S+) -> (\S+) \[.*?(?:label=<([^>]*)>)?\];$)");
  static const std::regex kNode(R"(^  ([a-z]_\w*) \[)");
  size_t start = 0;
  for (size_t end; (end = dot.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = dot.substr(start, end - start);
    std::smatch m;
    if (std::regex_match(line, m, kEdge)) {
      g.edges.insert(m[1].str() + " -> " + m[2].str() + (m[3].matched ? " " + m[3].str() : ""));
    } else if (std::regex_search(line, m, kNode)) {
      g.nodes.insert(m[1].str());
    }
  }
  return g;
}

class DiagramTest : public VqdictTest {};

TEST_F(DiagramTest, SampleEdges) {
  VqdictResult r = run({"diagram", build_sample(), "--user", "BOSS"});
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  Graph g = parse_dot(r.document);
  EXPECT_EQ(g.nodes, (std::set<std::string>{"t_CUSTOMER", "t_INVOICE", "t_ORDERS", "t_PRODUCT", "t_SUPPLIER",
                                            "v_BIGORDER", "v_SUPPVIEW", "v_UNPAID", "f_INVFORM", "f_ORDFORM"}));
  EXPECT_EQ(g.edges, (std::set<std::string>{
                         // rules: ORDERS.CUSTNO (c2) must exist as CUSTOMER.CUSTNO (c1), ...
                         "t_ORDERS:c2 -> t_CUSTOMER:c1 rule 20 EXISTS",
                         "t_INVOICE:c2 -> t_ORDERS:c1 rule 40 EXISTS",
                         // ORDERS.TOTAL uses 'PRICE', a column of PRODUCT alone
                         "t_ORDERS:c7 -> t_PRODUCT:c3 computed TOTAL",
                         // views from two tables, with the columns each gives
                         "v_BIGORDER -> t_ORDERS ORDNO, CUSTNO, QTY", "v_BIGORDER -> t_CUSTOMER CUSTNO",
                         "v_SUPPVIEW -> t_SUPPLIER SUPPNO, NAME, RATING", "v_SUPPVIEW -> t_CUSTOMER NAME",
                         "v_UNPAID -> t_INVOICE INVNO, ORDNO, DUE", "v_UNPAID -> t_ORDERS ORDNO",
                         // forms with two tables (CUSTFORM has one and gets no node)
                         "f_INVFORM -> t_INVOICE", "f_INVFORM -> t_ORDERS", "f_ORDFORM -> t_ORDERS",
                         "f_ORDFORM -> t_PRODUCT"}));
  // Table boxes list their columns, indexed ones marked.
  EXPECT_NE(r.document.find("<TD PORT=\"c1\" ALIGN=\"LEFT\">* CUSTNO <FONT COLOR=\"gray35\">INTEGER</FONT>"),
            std::string::npos);
  EXPECT_NE(r.document.find(">CITY <FONT COLOR=\"gray35\">TEXT 16</FONT>"), std::string::npos);
  // Without rights the views, rules and forms cannot be read: tables alone, no edges.
  Graph bare = parse_dot(run({"diagram", base("SHOP")}).document);
  EXPECT_EQ(bare.nodes.size(), 5u);
  EXPECT_TRUE(bare.edges.empty());
}

TEST_F(DiagramTest, Neighbourhood) {
  build_sample();
  struct Case { std::vector<std::string> words; std::set<std::string> nodes; size_t edges; };
  const Case kCases[] = {
      {{"--table", "SUPPLIER", "--depth", "0"}, {"t_SUPPLIER"}, 0},
      {{"--table", "SUPPLIER"}, {"t_SUPPLIER", "t_CUSTOMER", "v_SUPPVIEW"}, 2},
      {{"--table", "supplier", "--depth", "2"},
       {"t_SUPPLIER", "t_CUSTOMER", "t_ORDERS", "v_SUPPVIEW", "v_BIGORDER"}, 5},
      {{"--table", "PRODUCT"}, {"t_PRODUCT", "t_ORDERS", "f_ORDFORM"}, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.words[1] + " " + (c.words.size() > 2 ? c.words[3] : "1"));
    std::vector<std::string> words = {"diagram", base("SHOP"), "--user", "BOSS"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    VqdictResult r = run(words);
    ASSERT_EQ(r.code, kVqdictOk) << r.errors;
    Graph g = parse_dot(r.document);
    EXPECT_EQ(g.nodes, c.nodes);
    EXPECT_EQ(g.edges.size(), c.edges);
  }
  VqdictResult unknown = run({"diagram", base("SHOP"), "--user", "BOSS", "--table", "NOSUCH"});
  EXPECT_EQ(unknown.code, kVqdictUsage);
  EXPECT_EQ(unknown.errors, "vqdict: no table NOSUCH in the database\n");
}

TEST_F(DiagramTest, OperandTablesMissingTablesAndEscapes) {
  // \x82 is e acute in the DOS code page.
  VqdictResult r = run({"diagram", build("database T\n"
                                         "table Q\x82T\n"
                                         "  column N\"M integer index\n"
                                         "  column A&B<C> integer\n"
                                         "end\n"
                                         "table RATES\n"
                                         "  column R real\n"
                                         "end\n"
                                         "computed Q\x82T A&B<C> = .N\"M * 'RATES'\n"
                                         "rule 1 Q\x82T \"must be known\"\n"
                                         "  when N\"M EXISTS N\"M in GONE\n"
                                         "end\n")});
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  for (char c : r.document) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << r.document;
  Graph g = parse_dot(r.document);
  EXPECT_EQ(g.nodes, (std::set<std::string>{"t_Q_82T", "t_RATES", "m_GONE"}));
  EXPECT_EQ(g.edges, (std::set<std::string>{"t_Q_82T:c2 -> t_RATES computed A&amp;B&lt;C&gt;",
                                            "t_Q_82T:c1 -> m_GONE rule 1 EXISTS"}));
  EXPECT_NE(r.document.find("<B>Q&#233;T</B>"), std::string::npos);
  EXPECT_NE(r.document.find(">* N&quot;M <FONT"), std::string::npos);
  // Graphviz reads every label as written.
  const char* argv[] = {"dot", "-Tsvg", nullptr};
  std::string svg, errors;
  ASSERT_EQ(plat_run_filter(argv, r.document, &svg, &errors), 0) << errors;
  EXPECT_EQ(errors, "");
  EXPECT_NE(svg.find("Q\xC3\xA9T"), std::string::npos);
  EXPECT_NE(svg.find("A&amp;B&lt;C&gt;"), std::string::npos);
}

// A computed column's operand that is a column of other tables relates the tables only when one
// other table has it, as the dictionary model (and so vqdoc) has it: PRICE lies in two tables and
// draws no edge, RATE in one.
TEST_F(DiagramTest, OperandColumnOfOneOtherTableAlone) {
  VqdictResult r = run({"diagram", build("database T\n"
                                         "table ORD\n"
                                         "  column NO integer index\n"
                                         "  column COST real\n"
                                         "end\n"
                                         "table ITEM\n"
                                         "  column PRICE real\n"
                                         "end\n"
                                         "table OLDITEM\n"
                                         "  column PRICE real\n"
                                         "  column RATE real\n"
                                         "end\n"
                                         "computed ORD COST = .PRICE * .RATE\n")});
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  EXPECT_EQ(parse_dot(r.document).edges, (std::set<std::string>{"t_ORD:c2 -> t_OLDITEM:c2 computed COST"}));
}

TEST_F(DiagramTest, SvgThroughGraphviz) {
  build_sample();
  VqdictResult r = run_program({"diagram", "SHOP", "--user", "BOSS", "--svg", "--output", "shop.svg"});
  ASSERT_EQ(r.code, kVqdictOk) << r.errors;
  std::string svg = text_of(read_bytes(dir_ + "/shop.svg"));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << svg.substr(0, 200);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  for (const char* name : {"CUSTOMER", "SUPPLIER", "BIGORDER", "rule 20 EXISTS"})
    EXPECT_NE(svg.find(name), std::string::npos) << name;
}

}  // namespace
