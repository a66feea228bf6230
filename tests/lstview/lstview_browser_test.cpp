// tests/lstview/lstview_browser_test.cpp: lstview's HTML page of a whole application loaded in
// headless Chromium. The page holds the sample database's dictionary report, made by vqbuild and
// dictdoc from samples/shop.vqd, the analyser's output file and two source listings (hand-made
// fixtures). The browser must load it without errors or requests for other files and show the
// heading of every section and of every table and view that lstview's own outline names; its
// contents links must lead somewhere and its bodies must be monospaced. The page and a screenshot
// of it stay under the build directory in test-artifacts/lstview/.
// The test is skipped only when no Chromium is installed (scripts/install-deps.sh installs
// Debian's) or when the browser cannot start on this machine at all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/lstview/headless_chromium.h"
#include "tests/lstview/listing_fixture.h"
#include "tools/lstview/listing_parser.h"
#include "tools/lstview/page_outline.h"

namespace {

constexpr int kBrowserSeconds = 60;

std::string log_tail(const std::string& path) {
  const std::string log = read_whole_file(path);
  return log.size() > 2000 ? log.substr(log.size() - 2000) : log;
}

std::string texts(const Json& array) {
  std::string s;
  for (const Json& item : array.items) s += item.string + "\n";
  return s;
}

// Problems the page reported while loading: console errors, exceptions, failed or blocked loads.
std::string load_problems(const std::vector<Json>& events) {
  std::string problems;
  for (const Json& e : events) {
    const std::string& m = e["method"].string;
    const Json& p = e["params"];
    if (m == "Log.entryAdded" && p["entry"]["level"].string == "error")
      problems += "log: " + p["entry"]["text"].string + "\n";
    else if (m == "Runtime.exceptionThrown")
      problems += "exception: " + p["exceptionDetails"]["text"].string + "\n";
    else if (m == "Runtime.consoleAPICalled" && p["type"].string == "error")
      problems += "console error\n";
    else if (m == "Network.loadingFailed")
      problems += "load failed: " + p["errorText"].string + "\n";
    else if (m == "Network.requestWillBeSent" && p["request"]["url"].string.rfind("file:", 0) != 0)
      problems += "request: " + p["request"]["url"].string + "\n";
  }
  return problems;
}

TEST(LstviewBrowser, ApplicationPageInHeadlessChromium) {
  const std::string chromium = find_chromium();
  if (chromium.empty())
    GTEST_SKIP() << "no Chromium on PATH (or in VESPRA_CHROMIUM); bash scripts/install-deps.sh "
                    "installs Debian's chromium";
  const std::string artifacts = VESPRA_BUILD_DIR "/test-artifacts/lstview";
  std::filesystem::create_directories(artifacts);
  char profile_pattern[] = "/tmp/lstview-chromium-XXXXXX";
  ASSERT_NE(mkdtemp(profile_pattern), nullptr);
  const std::string profile = profile_pattern;
  struct RemoveAtEnd {
    std::string dir;
    ~RemoveAtEnd() {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  } remove_profile{profile};

  // The sample's dictionary report as dictdoc leaves it, run beside its message file.
  const std::string work = profile + "/work";
  std::filesystem::create_directories(work);
  std::filesystem::copy_file(VESPRA_SOURCE_DIR "/common/messages/dict.msg", work + "/dict.msg");
  const std::string make_report = "cd '" + work +
                                  "' && '" VESPRA_BUILD_DIR
                                  "/tools/vqbuild/vqbuild' '" VESPRA_SOURCE_DIR
                                  "/samples/shop.vqd' SHOP >/dev/null && '" VESPRA_BUILD_DIR
                                  "/dictdoc/dictdoc' SHOP SHOP.DOC 0 BOSS";
  ASSERT_EQ(std::system(make_report.c_str()), 0) << make_report;
  // The application's listings, and lstview's page of all of them.
  std::vector<std::string> args = {work + "/SHOP.DOC"};
  for (const char* name : {"app_output", "main_cmd", "sub_cmd"}) {
    const std::string path = work + "/" + name + ".txt";
    std::ofstream(path, std::ios::binary) << fixture_listing(std::string(name) + ".lsx");
    args.push_back(path);
  }
  const std::string page = artifacts + "/application.html";
  std::string command = "'" VESPRA_BUILD_DIR "/tools/lstview/lstview' --html -o '" + page + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // The headings lstview means to show: its outline of the same listings.
  std::vector<Listing> listings;
  for (const std::string& a : args) listings.push_back(parse_listing(a, read_whole_file(a)));
  std::string expected_h2 = "Contents\n", expected_h3;
  for (const OutlineSection& os : outline_of(listings, 60)) {
    expected_h2 += os.title + "\n";
    for (const OutlineEntry& e : os.entries) expected_h3 += e.title + "\n";
  }
  ASSERT_NE(expected_h3.find("CUSTOMER\n"), std::string::npos)
      << "the sample's report has no tables";
  ASSERT_NE(expected_h2.find("APPLICATION CALL TREE\n"), std::string::npos);

  const std::string log = artifacts + "/chromium.log";
  HeadlessChromium browser;
  ASSERT_TRUE(browser.start(chromium, profile + "/profile", log, kBrowserSeconds));
  Json r;
  std::string why;
  if (!browser.call("Target.createTarget", "{\"url\":\"about:blank\"}", &r, &why)) {
    if (browser.exited())
      GTEST_SKIP() << "Chromium cannot run on this machine (" << why << "):\n" << log_tail(log);
    FAIL() << why << "\n" << log_tail(log);
  }
  const std::string target = r["targetId"].string;
  ASSERT_TRUE(browser.call("Target.attachToTarget",
                           "{\"targetId\":" + json_quote(target) + ",\"flatten\":true}", &r, &why))
      << why;
  const std::string session = r["sessionId"].string;
  for (const char* domain : {"Page.enable", "Runtime.enable", "Log.enable", "Network.enable"})
    ASSERT_TRUE(browser.call(domain, "{}", &r, &why, session)) << why;

  ASSERT_TRUE(browser.call("Page.navigate", "{\"url\":" + json_quote("file://" + page) + "}", &r,
                           &why, session))
      << why;
  EXPECT_FALSE(r.has("errorText")) << r["errorText"].string;
  Json loaded;
  ASSERT_TRUE(browser.wait_event("Page.loadEventFired", session, &loaded, &why)) << why;

  const char* probe = R"js(JSON.stringify({
      title: document.title,
      h2: [...document.querySelectorAll('h2')].map(e => e.textContent),
      h3: [...document.querySelectorAll('h3')].map(e => e.textContent),
      links: document.querySelectorAll('a[href^="#"]').length,
      broken: [...document.querySelectorAll('a[href^="#"]')]
          .filter(a => !document.getElementById(a.getAttribute('href').slice(1))).length,
      mono: getComputedStyle(document.querySelector('pre.body')).fontFamily,
      loaded: performance.getEntriesByType('resource').length,
      jump: (() => { document.querySelector('a[href="#s6"]').click(); return scrollY; })(),
      hash: location.hash }))js";
  ASSERT_TRUE(
      browser.call("Runtime.evaluate",
                   std::string("{\"expression\":") + json_quote(probe) + ",\"returnByValue\":true}",
                   &r, &why, session))
      << why;
  ASSERT_FALSE(r.has("exceptionDetails")) << r["exceptionDetails"]["text"].string;
  Json seen;
  ASSERT_TRUE(JsonReader(r["result"]["value"].string).read(&seen)) << r["result"]["value"].string;
  EXPECT_EQ(seen["title"].string,
            "SHOP.DOC, app_output.txt, main_cmd.txt, sub_cmd.txt - VESPRA Documenter listing");
  EXPECT_EQ(texts(seen["h2"]), expected_h2);
  EXPECT_EQ(texts(seen["h3"]), expected_h3);
  EXPECT_GT(seen["links"].number, 20);
  EXPECT_EQ(seen["broken"].number, 0);
  EXPECT_NE(seen["mono"].string.find("Mono"), std::string::npos) << seen["mono"].string;
  EXPECT_EQ(seen["loaded"].number, 0) << "the page loaded other files";
  EXPECT_GT(seen["jump"].number, 0) << "a contents link did not move the page";
  EXPECT_EQ(seen["hash"].string, "#s6");

  // The whole page as a picture, for a person to look at.
  ASSERT_TRUE(browser.call("Page.getLayoutMetrics", "{}", &r, &why, session)) << why;
  const double width = r["cssContentSize"]["width"].number;
  const double height = std::min(r["cssContentSize"]["height"].number, 8000.0);
  const std::string clip = "{\"x\":0,\"y\":0,\"width\":" + std::to_string(width) +
                           ",\"height\":" + std::to_string(height) + ",\"scale\":1}";
  ASSERT_TRUE(
      browser.call("Page.captureScreenshot",
                   "{\"format\":\"png\",\"captureBeyondViewport\":true,\"clip\":" + clip + "}", &r,
                   &why, session))
      << why;
  const std::string png = base64_decode(r["data"].string);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  std::ofstream(artifacts + "/application.png", std::ios::binary) << png;

  EXPECT_EQ(load_problems(browser.events()), "");
  browser.call("Browser.close", "{}", &r, &why);
  browser.stop();
}

}  // namespace
