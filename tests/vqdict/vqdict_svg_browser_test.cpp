// tests/vqdict/vqdict_svg_browser_test.cpp: the sample's diagram as SVG, loaded in headless
// Chromium. The browser must read it as an SVG document without a parse error, console error or
// failed load, and show every node and edge that the DOT text has. Then lstview's HTML page of the
// sample's dictionary with the diagram in it: every table box links to its table's entry, and a
// click on one leads there. The files and screenshots stay under the build directory in
// test-artifacts/vqdict/.
// The test is skipped only when no Chromium is installed (scripts/install-deps.sh installs
// Debian's) or when the browser cannot start on this machine at all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/lstview/headless_chromium.h"
#include "tests/vqdict/vqdict_fixture.h"

namespace {

constexpr int kBrowserSeconds = 60;

class SvgBrowserTest : public VqdictTest {
 protected:
  // Runs a program of the build (tools/NAME/NAME) in the test directory; its exit code.
  int run_program_in(const std::vector<std::string>& words) {
    // The first word is both the directory and the name of the program, so the list must not be
    // empty. Unlike run_program, this drops both output streams and is of use for exit codes
    // alone.
    std::string command = "cd '" + dir_ + "' && '" VESPRA_BUILD_DIR "/tools/" + words[0] + "/" + words[0] + "'";
    for (size_t i = 1; i < words.size(); ++i) command += " '" + words[i] + "'";
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    // A program ended by a signal has no exit code and gives -1, which matches none of the codes
    // the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};


// The search goes on one character after each match's start, so overlapping matches would count
// separately. The patterns used here cannot overlap themselves.
size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The expected numbers come from the DOT text of the same database, so the sample can grow without
// a change here. The test draws the SVG, opens it in the browser, asks the page what it contains,
// and at the end goes through the events the browser reported on the way.
TEST_F(SvgBrowserTest, SampleDiagramLoadsInHeadlessChromium) {
  const std::string chromium = find_chromium();
  if (chromium.empty())
    GTEST_SKIP() << "no Chromium on PATH (or in VESPRA_CHROMIUM); bash scripts/install-deps.sh "
                    "installs Debian's chromium";
  const std::string artifacts = VESPRA_BUILD_DIR "/test-artifacts/vqdict";
  std::filesystem::create_directories(artifacts);
  build_sample();
  // The SVG goes to the artifacts directory, not the temporary one, so it can be looked at after
  // the run. The path has to be absolute, as it is used after a change of directory and in a file
  // URL.
  const std::string svg_path = artifacts + "/shop.svg";
  VqdictResult made = run_program({"diagram", "SHOP", "--user", "BOSS", "--svg", "--output", svg_path});
  ASSERT_EQ(made.code, kVqdictOk) << made.errors;
  const std::string dot = run({"diagram", base("SHOP"), "--user", "BOSS"}).document;
  // Nodes and edges are counted by the text that marks them in DOT, so these two patterns must
  // follow any change in how the diagram is written.
  const size_t nodes = count_of(dot, " [shape=");
  const size_t edges = count_of(dot, " -> ");

  const std::string log = artifacts + "/chromium.log";
  HeadlessChromium browser;
  ASSERT_TRUE(browser.start(chromium, dir_ + "/profile", log, kBrowserSeconds));
  Json r;
  std::string why;
  // This first call shows whether the browser works at all. If the process has already ended, the
  // machine cannot run it and the test is skipped; if it still runs but the call fails, that is a
  // real failure.
  if (!browser.call("Target.createTarget", "{\"url\":\"about:blank\"}", &r, &why)) {
    if (browser.exited()) GTEST_SKIP() << "Chromium cannot run on this machine (" << why << ")";
    FAIL() << why;
  }
  // In flattened mode the page shares the browser's connection, and its commands are told apart by
  // the session id returned here. The calls for the page below pass it along.
  ASSERT_TRUE(browser.call("Target.attachToTarget",
                           "{\"targetId\":" + json_quote(r["targetId"].string) + ",\"flatten\":true}", &r, &why))
      << why;
  const std::string session = r["sessionId"].string;
  // The domains are enabled before the navigation, because the load event waited for below and the
  // errors collected at the end are reported by them.
  for (const char* domain : {"Page.enable", "Runtime.enable", "Log.enable", "Network.enable"})
    ASSERT_TRUE(browser.call(domain, "{}", &r, &why, session)) << why;
  ASSERT_TRUE(browser.call("Page.navigate", "{\"url\":" + json_quote("file://" + svg_path) + "}", &r, &why, session))
      << why;
  // Page.navigate can succeed as a call and still report a failed load in errorText.
  EXPECT_FALSE(r.has("errorText")) << r["errorText"].string;
  Json loaded;
  ASSERT_TRUE(browser.wait_event("Page.loadEventFired", session, &loaded, &why)) << why;

  // The script returns one JSON string, which is parsed again below. A parsererror element is what
  // the browser puts into a document whose XML is malformed, and the titles hold the DOT names of
  // the nodes, such as t_ORDERS.
  const char* probe = R"js(JSON.stringify({
      root: document.documentElement.localName,
      parse_errors: document.getElementsByTagName('parsererror').length,
      nodes: document.querySelectorAll('g.node').length,
      edges: document.querySelectorAll('g.edge').length,
      titles: [...document.querySelectorAll('g.node > title')].map(t => t.textContent).join(' '),
      text: document.documentElement.textContent.includes('CUSTOMER'),
      width: document.documentElement.getBoundingClientRect().width }))js";
  ASSERT_TRUE(browser.call("Runtime.evaluate",
                           std::string("{\"expression\":") + json_quote(probe) + ",\"returnByValue\":true}", &r,
                           &why, session))
      << why;
  // A script that throws still gives a successful call; the exception is in the reply and has to
  // be checked before the value is used.
  ASSERT_FALSE(r.has("exceptionDetails")) << r["exceptionDetails"]["text"].string;
  Json seen;
  ASSERT_TRUE(JsonReader(r["result"]["value"].string).read(&seen)) << r["result"]["value"].string;
  EXPECT_EQ(seen["root"].string, "svg");
  EXPECT_EQ(seen["parse_errors"].number, 0);
  EXPECT_EQ(static_cast<size_t>(seen["nodes"].number), nodes);
  EXPECT_EQ(static_cast<size_t>(seen["edges"].number), edges);
  EXPECT_NE(seen["titles"].string.find("t_ORDERS"), std::string::npos) << seen["titles"].string;
  EXPECT_TRUE(seen["text"].boolean);
  EXPECT_GT(seen["width"].number, 100);

  ASSERT_TRUE(browser.call("Page.captureScreenshot", "{\"format\":\"png\"}", &r, &why, session)) << why;
  std::ofstream(artifacts + "/shop.png", std::ios::binary) << base64_decode(r["data"].string);

  // The messages are gathered into one text, so a failure shows them together and not just the
  // first.
  std::string problems;
  for (const Json& e : browser.events()) {
    const std::string& m = e["method"].string;
    if (m == "Log.entryAdded" && e["params"]["entry"]["level"].string == "error")
      problems += "log: " + e["params"]["entry"]["text"].string + "\n";
    else if (m == "Runtime.exceptionThrown" || m == "Network.loadingFailed")
      problems += m + "\n";
  }
  EXPECT_EQ(problems, "");
  browser.call("Browser.close", "{}", &r, &why);
  browser.stop();
}

// Three programs take part: dictdoc makes the listing, vqdict draws the diagram with links, and
// lstview joins the two into one page. The links are first checked in the HTML text, which needs
// no browser, and then one is clicked in Chromium.
TEST_F(SvgBrowserTest, DictionaryPageWithTheDiagram) {
  const std::string artifacts = VESPRA_BUILD_DIR "/test-artifacts/vqdict";
  std::filesystem::create_directories(artifacts);
  build_sample();
  // The message file is put beside the database before dictdoc runs in that directory.
  std::filesystem::copy_file(VESPRA_SOURCE_DIR "/common/messages/dict.msg", dir_ + "/dict.msg");
  const std::string page = artifacts + "/dictionary.html";
  // The steps are joined by &&, so a failing one stops the chain and the check below sees its exit
  // code.
  const std::string make = "cd '" + dir_ + "' && '" VESPRA_BUILD_DIR "/dictdoc/dictdoc' SHOP SHOP.DOC 0 BOSS && '"
                           VESPRA_BUILD_DIR "/tools/vqdict/vqdict' diagram SHOP --user BOSS --svg --links -o shop.svg"
                           " && '" VESPRA_BUILD_DIR "/tools/lstview/lstview' --html --diagram shop.svg -o '" + page +
                           "' SHOP.DOC";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  const std::string html = text_of(read_bytes(page));
  // Every link of the page, the diagram's too, has its target in the page; each table has one.
  size_t links = 0;
  // The first pattern is also part of the second, so a diagram link matches under both. The
  // counter therefore gives matches, not distinct links.
  for (const char* attribute : {"href=\"#", "xlink:href=\"#"}) {
    for (size_t at = html.find(attribute); at != std::string::npos; at = html.find(attribute, at + 1)) {
      const size_t from = at + std::strlen(attribute);
      // The id runs from after the # to the closing quote, and the page must have an element with
      // exactly that id.
      const std::string id = html.substr(from, html.find('"', from) - from);
      EXPECT_NE(html.find("id=\"" + id + "\""), std::string::npos) << "no target for #" << id;
      ++links;
    }
  }
  EXPECT_GT(links, 20u);
  for (const char* table : {"CUSTOMER", "INVOICE", "ORDERS", "PRODUCT", "SUPPLIER"})
    EXPECT_NE(html.find(std::string("xlink:href=\"#dict-") + table + "\""), std::string::npos) << table;
  // lstview takes a picture only for an HTML page, and only an SVG one.
  EXPECT_EQ(run_program_in({"lstview", "--text", "--diagram", "shop.svg", "SHOP.DOC"}), 2);
  // SHOP.DOC exists but is no SVG, which gives 1, while a picture with --text gives 2.
  EXPECT_EQ(run_program_in({"lstview", "--html", "--diagram", "SHOP.DOC", "SHOP.DOC"}), 1);

  const std::string chromium = find_chromium();
  // The skip comes after the checks on the HTML text, so those run on a machine without Chromium
  // too.
  if (chromium.empty()) GTEST_SKIP() << "no Chromium on PATH (or in VESPRA_CHROMIUM)";
  HeadlessChromium browser;
  // This log has its own name, so it does not overwrite the one of the test above in the shared
  // artifacts directory.
  ASSERT_TRUE(browser.start(chromium, dir_ + "/profile", artifacts + "/chromium-page.log", kBrowserSeconds));
  Json r;
  std::string why;
  if (!browser.call("Target.createTarget", "{\"url\":\"about:blank\"}", &r, &why)) {
    if (browser.exited()) GTEST_SKIP() << "Chromium cannot run on this machine (" << why << ")";
    FAIL() << why;
  }
  ASSERT_TRUE(browser.call("Target.attachToTarget",
                           "{\"targetId\":" + json_quote(r["targetId"].string) + ",\"flatten\":true}", &r, &why))
      << why;
  const std::string session = r["sessionId"].string;
  for (const char* domain : {"Page.enable", "Runtime.enable", "Log.enable"})
    ASSERT_TRUE(browser.call(domain, "{}", &r, &why, session)) << why;
  ASSERT_TRUE(browser.call("Page.navigate", "{\"url\":" + json_quote("file://" + page) + "}", &r, &why, session)) << why;
  Json loaded;
  ASSERT_TRUE(browser.wait_event("Page.loadEventFired", session, &loaded, &why)) << why;
  // The script sends a click to the link of CUSTOMER and reads the address's fragment right after
  // it. If the link is missing, find gives undefined, the script throws, and the exceptionDetails
  // check below stops the test. The heading is the element that follows the link's target.
  const char* probe = R"js(JSON.stringify({
      boxes: document.querySelectorAll('#diagram svg g.node a').length,
      jump: (() => { const a = [...document.querySelectorAll('#diagram svg a')]
                         .find(a => a.getAttribute('xlink:href') === '#dict-CUSTOMER');
                     a.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true}));
                     return location.hash; })(),
      heading: document.getElementById('dict-CUSTOMER').nextElementSibling.textContent }))js";
  ASSERT_TRUE(browser.call("Runtime.evaluate",
                           std::string("{\"expression\":") + json_quote(probe) + ",\"returnByValue\":true}", &r,
                           &why, session))
      << why;
  ASSERT_FALSE(r.has("exceptionDetails")) << r["exceptionDetails"]["text"].string;
  Json seen;
  ASSERT_TRUE(JsonReader(r["result"]["value"].string).read(&seen)) << r["result"]["value"].string;
  // The sample has five tables, and each box must hold a link.
  EXPECT_EQ(seen["boxes"].number, 5);
  EXPECT_EQ(seen["jump"].string, "#dict-CUSTOMER");
  EXPECT_NE(seen["heading"].string.find("CUSTOMER"), std::string::npos);
  ASSERT_TRUE(browser.call("Page.captureScreenshot", "{\"format\":\"png\"}", &r, &why, session)) << why;
  std::ofstream(artifacts + "/dictionary.png", std::ios::binary) << base64_decode(r["data"].string);
  for (const Json& e : browser.events())
    if (e["method"].string == "Log.entryAdded" && e["params"]["entry"]["level"].string == "error")
      ADD_FAILURE() << e["params"]["entry"]["text"].string;
  browser.call("Browser.close", "{}", &r, &why);
  browser.stop();
}

}  // namespace
