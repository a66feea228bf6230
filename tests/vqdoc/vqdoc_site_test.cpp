// tests/vqdoc/vqdoc_site_test.cpp: what a vqdoc site holds, on fixtures built with vqbuild:
// every table's page with every column, the relationships with their marks, the exact "used by"
// lines, names that need escaping, the Markdown form, the changes since an older copy, and the
// outcome of bad input (exit code, message, and no half-written site).
#include <functional>
#include <map>

#include "tests/vqdoc/vqdoc_fixture.h"
#include "tools/vqdoc/site_text.h"

namespace {

// Command files whose lines name CUSTOMER in code, in a comment and in a string: only the code
// counts. MAIN.CMD line 2 and SUB.CMD line 3 name it. ORDERS is named on MAIN.CMD line 4 and, as
// the quoted table of a BROWSE continued over two lines, on SUB.CMD line 6; PRODUCT only as the
// name of a file that OUTPUT writes (SUB.CMD line 4), which is no use of the table.
void write_application(VqdocTest* t, const std::function<void(const std::string&, const std::string&)>& write) {
  (void)t;
  write("MAIN.CMD",
        "OPEN APP\r\n"
        "SELECT NAME FROM CUSTOMER\r\n"
        "RUN sub.cmd\r\n"
        "EDIT ALL FROM orders\r\n"
        "RUN missing.cmd\r\n");
  write("SUB.CMD",
        "*( CUSTOMER is read below )\r\n"
        "SHOW \"CUSTOMER\"\r\n"
        "BROWSE * FROM customer WHERE CUSTNO > 1\r\n"
        "OUTPUT product\r\n"
        "BROWSE * +\r\n"
        "  FROM \"ORDERS\"\r\n"
        "OUTPUT SCREEN\r\n"
        "RETURN\r\n");
}

class VqdocSiteTest : public VqdocTest {
 protected:
  void SetUp() override {
    VqdocTest::SetUp();
    build_database(kShopDescription, "APP");
    write_application(this, [this](const std::string& n, const std::string& b) { write_file(n, b); });
  }
};

TEST_F(VqdocSiteTest, EveryTableHasItsPageWithEveryColumn) {
  const VqdocRunResult r = vqdoc({"--user", "BOSS", "--output", "site", "APP", "MAIN.CMD"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "site/index.html\n");
  const std::map<std::string, std::vector<std::string>> tables = {
      {"customer", {"CUSTNO", "NAME"}}, {"orders", {"ORDNO", "CUSTNO", "PRODNO"}}, {"product", {"PRODNO", "PRICE"}}};
  for (const auto& [page_name, columns] : tables) {
    const std::string html = page("site", "tables/" + page_name + ".html");
    ASSERT_FALSE(html.empty()) << page_name;
    for (const std::string& c : columns) {
      SCOPED_TRACE(page_name + "." + c);
      EXPECT_NE(html.find("<tr id=\"c-" + fold_case(c) + "\"><td>"), std::string::npos);
      EXPECT_NE(html.find("<code>" + c + "</code>"), std::string::npos);
    }
    EXPECT_NE(page("site", "tables.html").find("href=\"tables/" + page_name + ".html\""), std::string::npos);
  }
  expect_links_resolve("site");
  EXPECT_TRUE(exists("site/.vqdoc-site"));
  EXPECT_TRUE(exists("site/assets/lunr.min.js"));
  EXPECT_NE(page("site", "assets/search-data.js").find("\"name\":\"CUSTOMER\""), std::string::npos);
  EXPECT_NE(page("site", "listings/dictionary.txt").find("CUSTOMER"), std::string::npos);
  // Nothing of the run is left beside the site or in the application's directory.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "site" || name.rfind("APP", 0) == 0 || name == "MAIN.CMD" || name == "SUB.CMD" ||
                name == "stderr.txt")
        << name;
  }
}

TEST_F(VqdocSiteTest, RelationshipsCarryTheirMarks) {
  ASSERT_EQ(vqdoc({"--user", "BOSS", "-o", "site", "APP", "MAIN.CMD"}).exit_code, 0);
  const std::string orders = page("site", "tables/orders.html");
  // Declared by rule 10, and inferred from PRODNO, each with its kind.
  EXPECT_NE(orders.find("<a href=\"#c-custno\">CUSTNO</a></td><td><a href=\"../tables/customer.html\">CUSTOMER</a>."
                        "<a href=\"../tables/customer.html#c-custno\">CUSTNO</a></td><td>rule</td>"),
            std::string::npos);
  EXPECT_NE(orders.find("<a href=\"#c-prodno\">PRODNO</a></td><td><a href=\"../tables/product.html\">PRODUCT</a>."
                        "<a href=\"../tables/product.html#c-prodno\">PRODNO</a></td><td><span class=\"mark\">inferred</span>"
                        "</td><td>ORDERS.PRODNO has the name and type (INTEGER) of the indexed column PRODUCT.PRODNO</td>"),
            std::string::npos);
  // A column declared by a rule is not inferred as well.
  EXPECT_EQ(orders.find("ORDERS.CUSTNO has the name and type"), std::string::npos);
  // The diagram draws the inferred edge dashed, each table box a link.
  EXPECT_NE(orders.find("stroke-dasharray"), std::string::npos);
  EXPECT_NE(orders.find("xlink:href=\"../tables/product.html\""), std::string::npos);

  ASSERT_EQ(vqdoc({"--user", "BOSS", "--no-infer", "-o", "plain", "APP", "MAIN.CMD"}).exit_code, 0);
  const std::string plain = page("plain", "tables/orders.html");
  EXPECT_EQ(plain.find("inferred</span>"), std::string::npos);
  EXPECT_NE(plain.find("<td>rule</td>"), std::string::npos);
}

TEST_F(VqdocSiteTest, UsedByListsExactlyTheLinesThatNameTheTable) {
  ASSERT_EQ(vqdoc({"--user", "BOSS", "-o", "site", "APP", "MAIN.CMD"}).exit_code, 0);
  // The used-by table's line links, as page:line.
  auto uses_of = [&](const std::string& table) {
    const std::string html = page("site", "tables/" + table + ".html");
    const size_t from = html.find("<h2 id=\"used-by\">"), to = html.find("<h2 id=\"neighbourhood\">");
    std::vector<std::string> found;
    for (const std::string& href : attribute_values(html.substr(from, to - from), "href")) {
      const size_t hash = href.find(".html#L");
      if (href.rfind("../files/", 0) == 0 && hash != std::string::npos)
        found.push_back(href.substr(9, hash - 9) + ":" + href.substr(hash + 7));
    }
    return found;
  };
  EXPECT_EQ(uses_of("customer"), (std::vector<std::string>{"main_2ecmd:2", "sub_2ecmd:3"}));
  // The analysis's reference finds the quoted name on the line its word begins on; the file
  // OUTPUT writes is not the table of the same name.
  EXPECT_EQ(uses_of("orders"), (std::vector<std::string>{"main_2ecmd:4", "sub_2ecmd:6"}));
  EXPECT_TRUE(uses_of("product").empty());
  EXPECT_NE(page("site", "tables.html").find("<a href=\"tables/orders.html\">ORDERS</a></td><td>3</td><td>0</td><td>1</td><td>2</td>"),
            std::string::npos);
  const std::string sub_page = page("site", "files/sub_2ecmd.html");
  EXPECT_NE(sub_page.find("6</a>  FROM &quot;<a href=\"../tables/orders.html\" title=\"table ORDERS\">ORDERS</a>&quot;</span>"),
            std::string::npos);
  EXPECT_NE(sub_page.find("4</a><span class=\"command\">OUTPUT</span> product</span>"), std::string::npos);
  // The file's page links the name on its line, the RUN target to its file, and shows the
  // missing target's finding at its line.
  const std::string main_page = page("site", "files/main_2ecmd.html");
  EXPECT_NE(main_page.find("<span class=\"line\" id=\"L2\"><a class=\"ln\" href=\"#L2\" aria-label=\"line 2\">2</a>"
                           "SELECT NAME FROM <a href=\"../tables/customer.html\" title=\"table CUSTOMER\">CUSTOMER</a></span>"),
            std::string::npos);
  // The command word from the analyser's keyword table is marked; SELECT, outside the grammar,
  // is not.
  EXPECT_NE(main_page.find("<span class=\"command\">RUN</span> <a href=\"../files/sub_2ecmd.html\">sub.cmd</a>"),
            std::string::npos);
  EXPECT_NE(main_page.find("<span class=\"command\">OPEN</span> APP"), std::string::npos);
  EXPECT_EQ(main_page.find("<span class=\"command\">SELECT"), std::string::npos);
  EXPECT_NE(main_page.find("<span class=\"note\" role=\"note\"><a href=\"../findings.html\">not-followed: RUN missing.cmd"),
            std::string::npos);
  EXPECT_NE(page("site", "errors.html").find("missing.cmd"), std::string::npos);
  EXPECT_NE(page("site", "calltree.html").find("<code>RUN sub.cmd</code> → <a href=\"files/sub_2ecmd.html\">"), std::string::npos);
}

TEST_F(VqdocSiteTest, MarkdownHasTheSamePagesAsPipeTables) {
  ASSERT_EQ(vqdoc({"--user", "BOSS", "-o", "site", "APP", "MAIN.CMD"}).exit_code, 0);
  const VqdocRunResult r = vqdoc({"--user", "BOSS", "--markdown", "-o", "wiki", "APP", "MAIN.CMD"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "wiki/index.md\n");
  for (const auto& e : std::filesystem::recursive_directory_iterator(path("site"))) {
    if (e.path().extension() != ".html") continue;
    std::filesystem::path md = std::filesystem::relative(e.path(), path("site"));
    md.replace_extension(".md");
    EXPECT_TRUE(exists("wiki/" + md.string())) << md;
  }
  const std::string orders = page("wiki", "tables/orders.md");
  EXPECT_NE(orders.find("| \\# | Column | Type | Length | Offset | Index | Computed as |\n| --- | --- |"), std::string::npos);
  EXPECT_NE(orders.find("| 3 | `PRODNO` | INTEGER | 4 | 8 |  |  |"), std::string::npos);
  EXPECT_NE(orders.find("[CUSTOMER](<../tables/customer.md>)"), std::string::npos);
  EXPECT_NE(page("wiki", "files/main_2ecmd.md").find("~~~\n1  OPEN APP\n2  SELECT NAME FROM CUSTOMER\n"), std::string::npos);
}

TEST_F(VqdocSiteTest, WithoutGraphvizTheSiteHasNoDiagramsAndSaysSo) {
  std::filesystem::create_directories(path("nothing-on-path"));
  VqdocRunOptions no_programs;
  no_programs.path_setting = path("nothing-on-path");
  const VqdocRunResult r = vqdoc({"--user", "BOSS", "-o", "site", "APP", "MAIN.CMD"}, no_programs);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "vqdoc: the diagrams are not drawn: the diagrams need Graphviz (the program dot), which is not installed\n");
  const std::string orders = page("site", "tables/orders.html");
  EXPECT_NE(orders.find("<p>The diagram is not drawn: the diagrams need Graphviz"), std::string::npos);
  EXPECT_EQ(orders.find("<svg"), std::string::npos);
  EXPECT_NE(orders.find("<td><span class=\"mark\">inferred</span>"), std::string::npos);  // the rest is there
  expect_links_resolve("site");
}

// The message files of the programs vqdoc runs are looked for where the programs look for theirs:
// a VESPRA_DATA_DIR without them leaves the printable listings out, and says so.
TEST_F(VqdocSiteTest, MessageFilesComeFromTheDataDirectorySetting) {
  std::filesystem::create_directories(path("no-messages"));
  VqdocRunOptions options;
  options.data_dir = path("no-messages");
  const VqdocRunResult r = vqdoc({"--user", "BOSS", "-o", "site", "APP", "MAIN.CMD"}, options);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("its message file dict.msg is not found"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("its message file ky_call.msg is not found"), std::string::npos) << r.err;
  options.data_dir = std::string(VESPRA_SOURCE_DIR) + "/common/messages";
  const VqdocRunResult found = vqdoc({"--user", "BOSS", "-o", "site2", "APP", "MAIN.CMD"}, options);
  ASSERT_EQ(found.exit_code, 0) << found.err;
  EXPECT_EQ(found.err.find("message file"), std::string::npos) << found.err;
}

TEST_F(VqdocSiteTest, ChangesSinceAnOlderCopyLinkTheirObjects) {
  std::string older = kShopDescription;
  older.replace(older.find("  column PRICE dollar\n"), 22, "");
  build_database(older, "OLD");
  const VqdocRunResult r = vqdoc({"--user", "BOSS", "--since", "OLD", "-o", "site", "APP"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string changes = page("site", "changes.html");
  EXPECT_NE(changes.find("<td>column</td><td><a href=\"tables/product.html\">PRODUCT.PRICE</a></td>"), std::string::npos) << changes;
  EXPECT_NE(page("site", "index.html").find("href=\"changes.html\""), std::string::npos);
  // Without a start, the database alone: no command file pages.
  EXPECT_FALSE(exists("site/files.html"));
  expect_links_resolve("site");
}

TEST_F(VqdocSiteTest, WithoutTheOwnerTheSiteHasWhatCouldBeReadAndNamesWhatNot) {
  // A password table keeps the dictionary tables from other users: RULES is not read.
  build_database(std::string(kShopDescription) + "password_table\n  grant public CUSTOMER 1\nend\n", "LOCK");
  const VqdocRunResult r = vqdoc({"-o", "site", "LOCK", "MAIN.CMD"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("vqdoc: this user may not read RULES: the site leaves out what it holds and the checker 5 of its checks; "
                       "give --user OWNER (the database's owner) to document everything\n"),
            std::string::npos)
      << r.err;
  // The checker made the checks it could: its finding is there, and what it left out is named
  // with the remedy, on the findings page and on the index.
  const std::string findings = page("site", "findings.html");
  EXPECT_NE(findings.find("<h2 id=\"not-checked\">Not checked</h2>\n<p>The checker could not read these dictionary tables as "
                          "this user: <code>RULES</code>.</p>"),
            std::string::npos)
      << findings;
  EXPECT_NE(findings.find("<li>rule defects <code>rule-defects</code></li>"), std::string::npos);
  EXPECT_NE(findings.find("Give --user OWNER (the database&#39;s owner) to make them."), std::string::npos);
  EXPECT_NE(findings.find("RUN missing.cmd: the file cannot be opened"), std::string::npos);
  const std::string index = page("site", "index.html");
  EXPECT_NE(index.find("The checker could not read 1 dictionary table as this user, so <a href=\"findings.html#not-checked\">5 checks "
                       "were not made</a>"),
            std::string::npos)
      << index;
  // What RULES holds is not shown as absent.
  EXPECT_EQ(page("site", "rules.html").find("The database has no rules."), std::string::npos);
  EXPECT_NE(page("site", "rules.html").find("this user may not read <code>RULES</code>"), std::string::npos);
  EXPECT_EQ(page("site", "tables/orders.html").find("No rule checks it."), std::string::npos);
  expect_links_resolve("site");
  // Read as the owner, nothing is left out.
  ASSERT_EQ(vqdoc({"--user", "BOSS", "-o", "owner", "LOCK", "MAIN.CMD"}).exit_code, 0);
  EXPECT_EQ(page("owner", "findings.html").find("not-checked"), std::string::npos);
  EXPECT_NE(page("owner", "rules.html").find("Customer must exist"), std::string::npos);
}

TEST_F(VqdocSiteTest, AFullDiskEndsWithCode5AndPresentsNoSite) {
  // A file-size limit makes a write of the site fail as on a full disk: the site's own pages,
  // stylesheet or listings, as HTML or as Markdown; an older site there is kept as it was.
  ASSERT_EQ(vqdoc({"--user", "BOSS", "--markdown", "-o", "wiki", "APP"}).exit_code, 0);
  const std::string old_index = page("wiki", "index.md");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string site;
    rlim_t limit;
  };
  const Case cases[] = {
      {"html", {"--user", "BOSS", "-o", "site", "APP", "MAIN.CMD"}, "site", 4096},
      {"markdown over an older site", {"--user", "BOSS", "--markdown", "-o", "wiki", "APP", "MAIN.CMD"}, "wiki", 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VqdocRunOptions limited;
    limited.file_size_limit = c.limit;
    const VqdocRunResult r = vqdoc(c.args, limited);
    EXPECT_EQ(r.exit_code, 5);
    EXPECT_TRUE(r.out.empty()) << r.out;
    const std::string start = "vqdoc: cannot write " + c.site + "/", end = ": File too large\n";
    EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
    ASSERT_GE(r.err.size(), end.size());
    EXPECT_EQ(r.err.substr(r.err.size() - end.size()), end) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      EXPECT_EQ(e.path().filename().string().find(".vqdoc-"), std::string::npos) << e.path();
  }
  EXPECT_FALSE(exists("site"));
  EXPECT_EQ(page("wiki", "index.md"), old_index);
  EXPECT_FALSE(exists("wiki/files.md"));
  // Standard output that cannot take the index page's path is a failure too, with its reason.
  VqdocRunOptions full;
  full.stdout_file = "/dev/full";
  const VqdocRunResult r = vqdoc({"--user", "BOSS", "-o", "site", "APP"}, full);
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_EQ(r.err, "vqdoc: cannot write to standard output: No space left on device (the site itself is written: site/index.html)\n");
}

TEST_F(VqdocTest, NamesThatNeedEscapingComeOutEscapedAndStillLink) {
  build_database(
      "database ODD kind 1\nowner BOSS\n"
      "table \"A<B>&'\"\n  column \"Q\"\"<\" integer index\n  column \"\xe9T\" text 8\nend\n"
      "table PLAIN\n  column \"Q\"\"<\" integer\nend\n",
      "ODD");
  // A command file line with a control byte, a byte that is no UTF-8 and markup.
  write_file("ODD.CMD", "SET VAR x = \"\x01\xe9<b>&\"\r\nSELECT * FROM PLAIN\r\n");
  const VqdocRunResult r = vqdoc({"--user", "BOSS", "--title", "<Odd> & \"names\"", "-o", "site", "ODD", "ODD.CMD"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string odd = page("site", "tables/a_3cb_3e_26_27.html");
  ASSERT_FALSE(odd.empty());
  EXPECT_NE(odd.find("<h1>Table A&lt;B&gt;&amp;&#39;</h1>"), std::string::npos);
  EXPECT_NE(odd.find("<title>Table A&lt;B&gt;&amp;&#39; - &lt;Odd&gt; &amp; &quot;names&quot;</title>"), std::string::npos);
  EXPECT_NE(odd.find("<code>Q&quot;&lt;</code>"), std::string::npos);
  EXPECT_NE(odd.find("<code>\xce\x98T</code>"), std::string::npos);  // code page 437
  const std::string source = page("site", "files/odd_2ecmd.html");
  EXPECT_NE(source.find("SET VAR x = &quot;^A\xce\x98&lt;b&gt;&amp;&quot;</span>"), std::string::npos) << source;
  EXPECT_EQ(source.find('\x01'), std::string::npos);
  EXPECT_NE(page("site", "tables/plain.html").find("href=\"../tables/a_3cb_3e_26_27.html#c-q_22_3c\""), std::string::npos);
  expect_links_resolve("site");
}

struct BadCase {
  const char* what;
  std::vector<std::string> args;
  int exit_code;
  const char* message;
};

TEST_F(VqdocSiteTest, BadInputEndsWithItsCodeAndLeavesNoSite) {
  write_file("NOTSITE/keep.txt", "mine");
  write_file("PROCS.CMD", "$COMMAND\r\nMAIN\r\nRETURN\r\n");
  build_database(std::string(kShopDescription) + "fault signature 0\n", "BROKEN");
  const BadCase cases[] = {
      {"no output", {"APP", "MAIN.CMD"}, 2, "vqdoc: --output DIR is needed\nusage: vqdoc "},
      {"unknown option", {"--bogus", "-o", "site", "APP"}, 2, "vqdoc: unknown option --bogus\nusage: vqdoc "},
      {"bad kind", {"--kind", "3", "-o", "site", "APP"}, 2, "vqdoc: --kind is 1 (.vqf files) or 2 (.vqs files)\nusage: vqdoc "},
      {"help among other arguments", {"--help", "-o", "site", "APP"}, 2, "vqdoc: unknown option --help\nusage: vqdoc "},
      {"damaged database", {"-o", "site", "BROKEN", "MAIN.CMD"}, 3,
       "vqdoc: cannot open the database BROKEN: Database not found; name it by its base name, without the digit and "
       "extension (SHOP for SHOP1.vqf)\n"},
      {"no database", {"-o", "site", "NOSUCH", "MAIN.CMD"}, 3, "vqdoc: cannot open the database NOSUCH: Database not found; "},
      {"no older copy", {"--since", "OLDER", "-o", "site", "APP"}, 3, "vqdoc: cannot open the older copy OLDER: Database not found; "},
      {"missing start", {"--user", "BOSS", "-o", "site", "APP", "NOSUCH.CMD"}, 4,
       "vqdoc: cannot open the start file NOSUCH.CMD: No such file or directory\n"},
      {"start in a missing folder", {"--user", "BOSS", "-o", "site", "APP", "nodir/MAIN.CMD"}, 4,
       "vqdoc: cannot open the start file nodir/MAIN.CMD: No such file or directory\n"},
      {"missing procedure", {"--user", "BOSS", "-o", "site", "APP", "NOPROC", "IN", "PROCS.CMD"}, 4,
       "vqdoc: the procedure NOPROC cannot be found in PROCS.CMD\n"},
      {"procedure file without $", {"--user", "BOSS", "-o", "site", "APP", "NOPROC", "IN", "SUB.CMD"}, 4,
       "vqdoc: the procedure file SUB.CMD does not begin with a $ word\n"},
      {"output not a site", {"--user", "BOSS", "-o", "NOTSITE", "APP", "MAIN.CMD"}, 5,
       "vqdoc: NOTSITE exists and is not a site vqdoc wrote; give a new folder or remove it\n"},
      {"output a file", {"--user", "BOSS", "-o", "MAIN.CMD", "APP"}, 5,
       "vqdoc: cannot write the site MAIN.CMD: it is a file, not a folder; give a new folder\n"},
      {"output folder missing", {"--user", "BOSS", "-o", "no/such/site", "APP"}, 5,
       "vqdoc: cannot write the site no/such/site: the folder no/such does not exist; make it first\n"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const VqdocRunResult r = vqdoc(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    // One line names the cause (a wrong command line: then the usage).
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    if (c.exit_code != 2) {
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(exists("site"));
    EXPECT_EQ(read_file(path("NOTSITE/keep.txt")), "mine");
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      EXPECT_EQ(e.path().filename().string().find(".vqdoc-"), std::string::npos) << e.path();
  }
  // A site written before is replaced whole by a new one, and kept when a later run fails.
  ASSERT_EQ(vqdoc({"--user", "BOSS", "-o", "site", "APP", "MAIN.CMD"}).exit_code, 0);
  ASSERT_TRUE(exists("site/files.html"));
  ASSERT_EQ(vqdoc({"--user", "BOSS", "-o", "site", "APP"}).exit_code, 0);
  EXPECT_FALSE(exists("site/files.html"));
  EXPECT_EQ(vqdoc({"-o", "site", "BROKEN"}).exit_code, 3);
  EXPECT_TRUE(exists("site/index.html"));
}

TEST(VqdocText, ShownTextsAreEscapedAndPageNamesNeverCollide) {
  const std::pair<std::string, std::string> shown[] = {
      {"PLAIN", "PLAIN"}, {"a\x01z\x7F", "a^Az^?"}, {"\xe9t\xe9", "\xce\x98t\xce\x98"}, {"d\xc3\xa9j\xc3\xa0", "d\xc3\xa9j\xc3\xa0"},
      {"tab\there", "tab\there"}};
  for (const auto& [in, out] : shown) EXPECT_EQ(show_text(in), out) << in;
  EXPECT_EQ(html("<a href=\"x\">&'</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
  EXPECT_EQ(markdown_text("a|b*_[c]"), "a\\|b\\*\\_\\[c\\]");
  PageNames names;
  const std::string a = names.name_for("Cust"), b = names.name_for("CUST"), c = names.name_for("cust"),
                    d = names.name_for("a b/c\"<"), e = names.name_for("");
  EXPECT_EQ(a, "cust");
  EXPECT_EQ(b, "cust-2");
  EXPECT_EQ(c, "cust-3");
  EXPECT_EQ(d, "a_20b_2fc_22_3c");
  EXPECT_EQ(e, "_");
  EXPECT_EQ(names.name_for("CUST"), "cust-2");
  for (const std::string& n : {a, b, c, d, e}) EXPECT_EQ(n.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-"), std::string::npos);
}

}  // namespace
