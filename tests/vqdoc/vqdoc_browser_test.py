#!/usr/bin/python3
"""tests/vqdoc/vqdoc_browser_test.py: the sample's vqdoc site in a real browser and under the
page checkers.

The sample database (samples/shop.vqd) and application (samples/shop_app) are documented by the
vqdoc of this build into a temporary folder, as HTML and as Markdown. Then, in Debian's Chromium
driven through chromedriver and Selenium: the site opens from file:// with no console error and
no request outside its own files; a crawler follows every link of every page and finds every
target and anchor; searching part of a table's name lists that table first; clicking a column
header sorts the table; the index and a table page are kept as screenshots; axe-core finds no
serious or critical violation; dark mode, the print form and the 400-pixel width hold. Without
the browser: tidy -errors finds no error in any page (of the site read as the owner and of the
one read without the owner's name), and cmark-gfm reads the Markdown into the same headings and
tables as the HTML pages, whose links all reach their files.

Usage: vqdoc_browser_test.py BUILD_DIR SOURCE_DIR ARTIFACT_DIR
The browser is $VESPRA_CHROMIUM or chromium on PATH; axe-core is looked for where
scripts/install-deps.sh puts it ($XDG_CACHE_HOME or ~/.cache, vespra/npm/node_modules/axe-core).
Tests that need the browser are skipped, saying why, only when the browser cannot be started.
"""
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

BUILD, SOURCE, ARTIFACTS = (os.path.abspath(a) for a in sys.argv[1:4])
del sys.argv[1:4]


def run(args, cwd):
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True, check=False)


def make_sites(work):
    """Builds the sample database and documents the sample application, as HTML and Markdown;
    a third site is read without the owner's name (so with parts it names as not read)."""
    db = os.path.join(work, "db", "SHOP")
    os.makedirs(os.path.dirname(db))
    built = run([os.path.join(BUILD, "tools/vqbuild/vqbuild"), os.path.join(SOURCE, "samples/shop.vqd"), db], work)
    assert built.returncode == 0, built.stderr
    app = os.path.join(work, "shop_app")
    shutil.copytree(os.path.join(SOURCE, "samples/shop_app"), app)
    vqdoc = os.path.join(BUILD, "tools/vqdoc/vqdoc")
    for form, out in ((["--user", "BOSS"], "site"), (["--user", "BOSS", "--markdown"], "wiki"), ([], "no-owner")):
        made = run([vqdoc, *form, "--output", os.path.join(work, out), db, "SHOP.CMD"], app)
        assert made.returncode == 0, made.stderr
    return os.path.join(work, "site"), os.path.join(work, "wiki")


class Outline(html.parser.HTMLParser):
    """The headings of a page and the header rows of its tables, as text."""

    def __init__(self):
        super().__init__()
        self.headings, self.tables = [], []
        self._text = None
        self._in_head = False

    def handle_starttag(self, tag, attrs):
        if tag in ("h1", "h2", "h3", "h4", "th"):
            self._text = ""
        if tag == "thead" or (tag == "tr" and not self.tables):
            self._in_head = True
        if tag == "table":
            self.tables.append([])
            self._in_head = True

    def handle_endtag(self, tag):
        if tag in ("h1", "h2", "h3", "h4") and self._text is not None:
            self.headings.append(" ".join(self._text.split()))
            self._text = None
        if tag == "th" and self._text is not None:
            if self._in_head and self.tables:
                self.tables[-1].append(" ".join(self._text.split()))
            self._text = None
        if tag in ("thead", "tr"):
            self._in_head = False

    def handle_data(self, data):
        if self._text is not None:
            self._text += data


def outline(text):
    parser = Outline()
    parser.feed(text)
    return parser.headings, parser.tables


class CheckersTest(unittest.TestCase):
    """tidy and cmark-gfm over the sample's site."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="vqdoc_checkers_")
        cls.site, cls.wiki = make_sites(cls.work)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def pages(self, root, extension):
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                if name.endswith(extension):
                    yield os.path.join(folder, name)

    def test_tidy_finds_no_error_in_any_page(self):
        for site in (self.site, os.path.join(self.work, "no-owner")):
            count = 0
            for page in self.pages(site, ".html"):
                checked = run(["tidy", "-errors", "-q", page], site)
                self.assertLess(checked.returncode, 2, page + ":\n" + checked.stderr)
                count += 1
            self.assertGreater(count, 20)

    def test_markdown_reads_into_the_same_headings_and_tables(self):
        for page in self.pages(self.site, ".html"):
            relative = os.path.relpath(page, self.site)
            markdown = os.path.join(self.wiki, relative[:-len(".html")] + ".md")
            with self.subTest(page=relative):
                converted = run(["cmark-gfm", "-e", "table", markdown], self.wiki)
                self.assertEqual(converted.returncode, 0, converted.stderr)
                with open(page, encoding="utf-8") as f:
                    html_headings, html_tables = outline(f.read())
                md_headings, md_tables = outline(converted.stdout)
                self.assertEqual(md_headings, html_headings)
                self.assertEqual(md_tables, html_tables)

    def test_markdown_links_reach_their_files(self):
        links = 0
        for page in self.pages(self.wiki, ".md"):
            with open(page, encoding="utf-8") as f:
                text = f.read()
            for target in re.findall(r"\]\(<([^>]*)>\)", text):
                path = target.partition("#")[0]
                if path:
                    links += 1
                    self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(page), path)), page + " -> " + target)
        self.assertGreater(links, 100)


def find_chromium():
    setting = os.environ.get("VESPRA_CHROMIUM")
    if setting:
        return setting
    return shutil.which("chromium") or shutil.which("chromium-browser")


def axe_source():
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    path = os.path.join(cache, "vespra", "npm", "node_modules", "axe-core", "axe.min.js")
    with open(path, encoding="utf-8") as f:
        return f.read()


class BrowserTest(unittest.TestCase):
    """The sample's site in headless Chromium."""

    @classmethod
    def setUpClass(cls):
        from selenium import webdriver
        from selenium.common.exceptions import WebDriverException
        from selenium.webdriver.chrome.service import Service
        cls.work = tempfile.mkdtemp(prefix="vqdoc_browser_")
        cls.site, _ = make_sites(cls.work)
        chromium = find_chromium()
        driver_path = shutil.which("chromedriver")
        if not chromium or not driver_path:
            raise unittest.SkipTest("the browser cannot start: chromium or chromedriver is not installed")
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + os.path.join(cls.work, "profile"), "--window-size=1280,900"):
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        try:
            cls.driver = webdriver.Chrome(service=Service(executable_path=driver_path),
                                          options=options)
        except WebDriverException as e:
            raise unittest.SkipTest("the browser cannot start: " + str(e).splitlines()[0])
        cls.driver.set_page_load_timeout(60)
        cls.driver.set_script_timeout(60)

    @classmethod
    def tearDownClass(cls):
        if getattr(cls, "driver", None):
            cls.driver.quit()
        shutil.rmtree(cls.work, ignore_errors=True)

    def url(self, page):
        return "file://" + urllib.parse.quote(os.path.join(self.site, page))

    def open(self, page):
        self.driver.get(self.url(page) if "://" not in page else page)
        self.driver.get_log("browser")  # what an earlier page logged is not this page's

    def console_errors(self):
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]

    def test_every_link_of_every_page_reaches_its_target_and_anchor(self):
        start = self.url("index.html")
        pending, seen, anchors = [start], {start}, {}
        while pending:
            page = pending.pop()
            self.open(page)
            links, requests = self.driver.execute_script(
                "return [Array.from(document.querySelectorAll('a')).map(a => new URL("
                "typeof a.href === 'string' ? a.href : a.href.baseVal, location.href).href),"
                " performance.getEntriesByType('resource').map(r => r.name)];")
            self.assertEqual(self.console_errors(), [], page)
            for r in requests:
                self.assertTrue(r.startswith("file://"), page + " asked for " + r)
            for link in links:
                self.assertTrue(link.startswith("file://"), page + " links outside the site: " + link)
                target, _, anchor = link.partition("#")
                path = urllib.parse.unquote(urllib.parse.urlparse(target).path)
                self.assertTrue(os.path.isfile(path), page + " links to a missing " + path)
                if anchor:
                    anchors.setdefault(target, set()).add(urllib.parse.unquote(anchor))
                if target.endswith(".html") and target not in seen:
                    seen.add(target)
                    pending.append(target)
        for target, wanted in anchors.items():
            self.open(target)
            ids = set(self.driver.execute_script("return Array.from(document.querySelectorAll('[id]')).map(e => e.id);"))
            self.assertEqual(wanted - ids, set(), target)
        self.assertGreater(len(seen), 20)
        self.assertGreater(sum(len(a) for a in anchors.values()), 50)

    def test_searching_part_of_a_table_name_lists_that_table_first(self):
        from selenium.webdriver.common.by import By
        from selenium.webdriver.support.ui import WebDriverWait
        for page in ("index.html", "files/shop_2ecmd.html"):
            self.open(page)
            box = self.driver.find_element(By.ID, "search-input")
            WebDriverWait(self.driver, 30).until(lambda d: box.is_displayed())
            box.clear()
            box.send_keys("USTOM")
            WebDriverWait(self.driver, 30).until(
                lambda d: d.find_elements(By.CSS_SELECTOR, "#search-results li a"))
            first = self.driver.find_elements(By.CSS_SELECTOR, "#search-results li a")[0]
            self.assertEqual(first.text, "CUSTOMER")
            self.assertTrue(first.get_attribute("href").endswith("/tables/customer.html"), first.get_attribute("href"))
            first.click()
            self.assertTrue(self.driver.current_url.endswith("/tables/customer.html"))
            self.assertEqual(self.console_errors(), [])

    def test_clicking_a_column_header_sorts_the_table(self):
        from selenium.webdriver.common.by import By
        self.open("tables/customer.html")
        table = self.driver.find_element(By.CSS_SELECTOR, "table.sortable")

        def column(n):
            return [r.find_elements(By.TAG_NAME, "td")[n].text for r in table.find_elements(By.CSS_SELECTOR, "tbody tr")]

        names = column(1)
        header = table.find_elements(By.CSS_SELECTOR, "thead th button")[1]
        header.click()
        self.assertEqual(column(1), sorted(names))
        self.assertEqual(header.find_element(By.XPATH, "..").get_attribute("aria-sort"), "ascending")
        header.click()
        self.assertEqual(column(1), sorted(names, reverse=True))
        numbers = table.find_elements(By.CSS_SELECTOR, "thead th button")[0]
        numbers.click()
        self.assertEqual(column(0), [str(n) for n in range(1, len(names) + 1)])

    def test_screenshots_and_accessibility(self):
        os.makedirs(ARTIFACTS, exist_ok=True)
        axe = axe_source()
        for page, shot in (("index.html", "vqdoc-index.png"), ("tables/orders.html", "vqdoc-table-orders.png"),
                           ("files/shop_2ecmd.html", None), ("calltree.html", None), ("relations.html", None),
                           ("findings.html", None), ("rules.html", None)):
            self.open(page)
            if shot:
                self.assertTrue(self.driver.save_screenshot(os.path.join(ARTIFACTS, shot)))
            self.driver.execute_script(axe)
            result = self.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "axe.run(document, {resultTypes: ['violations']}).then(r => done(r.violations.map("
                "v => [v.id, v.impact, v.nodes.map(n => n.target.join(' ')).slice(0, 3)])), e => done([['error', String(e), []]]));")
            serious = [v for v in result if v[1] in ("serious", "critical") or v[0] == "error"]
            self.assertEqual(serious, [], page)

    def test_narrow_dark_and_print(self):
        self.driver.set_window_size(400, 900)
        try:
            for page in ("index.html", "tables/orders.html", "files/shop_2ecmd.html", "xref.html"):
                self.open(page)
                width = self.driver.execute_script("return [document.documentElement.scrollWidth, window.innerWidth];")
                self.assertLessEqual(width[0], width[1], page + ": the page scrolls sideways at 400 px")
        finally:
            self.driver.set_window_size(1280, 900)
        self.open("tables/orders.html")
        light = self.driver.execute_script("return getComputedStyle(document.body).backgroundColor;")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        dark = self.driver.execute_script("return getComputedStyle(document.body).backgroundColor;")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print", "features": []})
        header = self.driver.execute_script("return getComputedStyle(document.querySelector('header.site')).display;")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "", "features": []})
        self.assertEqual(light, "rgb(255, 255, 255)")
        self.assertEqual(dark, "rgb(13, 17, 23)")
        self.assertEqual(header, "none")

    def test_everything_but_the_search_box_works_without_javascript(self):
        from selenium.webdriver.common.by import By
        self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
        try:
            self.open("tables/orders.html")
            self.assertFalse(self.driver.find_element(By.ID, "search").is_displayed())
            rows = self.driver.find_elements(By.CSS_SELECTOR, "table.sortable tbody tr")
            self.assertGreater(len(rows), 5)
            self.driver.find_element(By.LINK_TEXT, "CUSTOMER").click()
            self.assertTrue(self.driver.current_url.endswith("/tables/customer.html"))
            self.open("calltree.html")
            self.assertTrue(self.driver.find_elements(By.CSS_SELECTOR, "details[open] summary"))
        finally:
            self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": False})


if __name__ == "__main__":
    unittest.main(verbosity=2)
