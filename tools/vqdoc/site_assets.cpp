// tools/vqdoc/site_assets.cpp: the site's own stylesheet and script.
// The stylesheet reads at 400 px (prose wraps, tables and code scroll in their own box), follows
// the system's dark setting, and has a print form without navigation. The script only adds:
// sortable column tables (a button in every header of a table marked sortable) and the search
// box, which stays hidden without JavaScript; every page works without it.
#include "tools/vqdoc/site_assets.h"

const char kSiteCss[] = R"css(/* The stylesheet of a site written by vqdoc. */
:root {
  --text: #1b1f24; --muted: #57606a; --back: #ffffff; --panel: #f6f8fa; --line: #d0d7de;
  --link: #0b57b0; --mark: #8a4b00; --mark-back: #fff1d6; --note: #a40e26; --note-back: #ffebe9;
  --command: #6f2da8;
}
@media (prefers-color-scheme: dark) {
  :root {
    --text: #e6edf3; --muted: #9da7b3; --back: #0d1117; --panel: #161b22; --line: #30363d;
    --link: #6cb6ff; --mark: #f0b72f; --mark-back: #3a2a00; --note: #ffa198; --note-back: #3d1115;
    --command: #d2a8ff;
  }
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; }
body { margin: 0; color: var(--text); background: var(--back); font: 16px/1.5 system-ui, sans-serif;
       overflow-wrap: anywhere; }
a { color: var(--link); }
a:focus-visible, button:focus-visible, input:focus-visible, summary:focus-visible { outline: 3px solid var(--link); outline-offset: 2px; }
header.site { background: var(--panel); border-bottom: 1px solid var(--line); padding: 0.5rem 1rem; }
header.site .home { font-weight: 700; text-decoration: none; margin-right: 1rem; }
header.site nav ul { list-style: none; margin: 0.25rem 0; padding: 0; display: flex; flex-wrap: wrap; gap: 0.25rem 0.9rem; }
.skip { position: absolute; left: -10000px; }
.skip:focus { position: static; }
main { max-width: 72rem; margin: 0 auto; padding: 0.5rem 1rem 2rem; }
h1 { font-size: 1.6rem; margin: 1rem 0 0.5rem; }
h2 { font-size: 1.25rem; margin: 1.6rem 0 0.5rem; border-bottom: 1px solid var(--line); }
h3 { font-size: 1.05rem; margin: 1.2rem 0 0.4rem; }
code, pre, .source { font-family: ui-monospace, "DejaVu Sans Mono", monospace; font-size: 0.9rem; }
code { background: var(--panel); padding: 0 0.2em; border-radius: 3px; overflow-wrap: anywhere; }
.mark { color: var(--mark); background: var(--mark-back); font-weight: 600; padding: 0 0.3em; border-radius: 3px; }
.table-box, .diagram, .source-box { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; margin: 0.5rem 0; overflow-wrap: normal; }
caption { text-align: left; color: var(--muted); padding: 0.2rem 0; }
th, td { border: 1px solid var(--line); padding: 0.25rem 0.5rem; text-align: left; vertical-align: top; }
th { background: var(--panel); }
td code { white-space: pre-wrap; overflow-wrap: normal; }
th button { font: inherit; font-weight: 700; color: inherit; background: none; border: 0; padding: 0; cursor: pointer; }
th[aria-sort="ascending"] button::after { content: " \25B2"; }
th[aria-sort="descending"] button::after { content: " \25BC"; }
dl.facts { display: grid; grid-template-columns: max-content 1fr; gap: 0.2rem 1rem; }
dl.facts dt { font-weight: 600; }
dl.facts dd { margin: 0; }
.source { margin: 0; padding: 0.5rem; background: var(--panel); border: 1px solid var(--line); white-space: pre; line-height: 1.45; }
.source .ln { display: inline-block; min-width: 4.5em; color: var(--muted); text-decoration: none; user-select: none; }
.source .line:target { background: var(--mark-back); }
.source .command { color: var(--command); font-weight: 700; }
.source .note { display: block; color: var(--note); background: var(--note-back); white-space: pre-wrap; padding-left: 4.5em; }
.source .note a { color: inherit; }
.diagram svg { max-width: 100%; height: auto; background: #ffffff; border: 1px solid var(--line); border-radius: 4px; }
ul.tree { list-style: none; padding-left: 1.2rem; }
ul.tree > li { margin: 0.15rem 0; }
ul.tree summary { cursor: pointer; }
ul.tree .node-links { padding-left: 1.1rem; font-size: 0.9rem; }
ul.tree .node-links a + a::before { content: " \2192  "; }
.search { margin: 0.4rem 0; position: relative; }
.search input { font: inherit; width: min(24rem, 100%); padding: 0.2rem 0.4rem; color: var(--text); background: var(--back);
                border: 1px solid var(--line); border-radius: 4px; }
.search ol { margin: 0.3rem 0; padding-left: 1.4rem; background: var(--back); }
.search .kind { color: var(--muted); font-size: 0.85rem; }
footer { color: var(--muted); font-size: 0.85rem; padding: 1rem; border-top: 1px solid var(--line); }
@media (max-width: 30rem) {
  body { font-size: 15px; }
  main { padding: 0.5rem 0.6rem 2rem; }
  dl.facts { grid-template-columns: 1fr; }
  dl.facts dd { margin-bottom: 0.4rem; }
}
@media print {
  header.site, .search, footer, .skip { display: none; }
  body { color: #000; background: #fff; font-size: 11pt; }
  a { color: #000; }
  .table-box, .diagram, .source-box { overflow: visible; }
  .source { white-space: pre-wrap; border: 0; background: none; }
  h2 { break-after: avoid; }
  tr, .source .line { break-inside: avoid; }
  details > summary { list-style: none; }
}
)css";

const char kSiteJs[] = R"js(// The script of a site written by vqdoc: sortable tables and the search box. Without it every
// page still works; only the search box stays hidden.
(function () {
  "use strict";
  function cellKey(cell) {
    var t = cell.textContent.trim();
    var n = Number(t.replace(/,/g, ""));
    return t !== "" && !isNaN(n) ? { n: n, t: t } : { n: null, t: t.toLowerCase() };
  }
  function compare(a, b) {
    if (a.n !== null && b.n !== null) return a.n - b.n;
    if (a.n !== null) return -1;
    if (b.n !== null) return 1;
    return a.t < b.t ? -1 : a.t > b.t ? 1 : 0;
  }
  function makeSortable(table) {
    var heads = table.tHead ? table.tHead.rows[0].cells : [];
    Array.prototype.forEach.call(heads, function (th, column) {
      var button = document.createElement("button");
      button.type = "button";
      button.textContent = th.textContent;
      th.textContent = "";
      th.appendChild(button);
      button.addEventListener("click", function () {
        var ascending = th.getAttribute("aria-sort") !== "ascending";
        Array.prototype.forEach.call(heads, function (h) { h.removeAttribute("aria-sort"); });
        th.setAttribute("aria-sort", ascending ? "ascending" : "descending");
        var body = table.tBodies[0];
        var rows = Array.prototype.slice.call(body.rows);
        rows.forEach(function (r, i) { r._order = i; });
        rows.sort(function (a, b) {
          var c = compare(cellKey(a.cells[column]), cellKey(b.cells[column]));
          return (ascending ? c : -c) || a._order - b._order;
        });
        rows.forEach(function (r) { body.appendChild(r); });
      });
    });
  }
  function startSearch() {
    var box = document.getElementById("search");
    var input = document.getElementById("search-input");
    var results = document.getElementById("search-results");
    if (!box || !input || typeof lunr === "undefined" || !window.VQDOC_SEARCH) return;
    var root = document.body.getAttribute("data-root") || "";
    var docs = window.VQDOC_SEARCH;
    var index = lunr(function () {
      this.pipeline.reset();
      this.searchPipeline.reset();
      this.ref("i");
      this.field("name", { boost: 10 });
      this.field("body");
      var builder = this;
      docs.forEach(function (d, i) {
        builder.add({ i: String(i), name: d.name, body: d.body || "" }, { boost: d.boost || 1 });
      });
    });
    function run() {
      var words = input.value.toLowerCase().split(/\s+/).filter(function (w) { return w !== ""; });
      results.textContent = "";
      if (words.length === 0) return;
      var found = index.query(function (q) {
        words.forEach(function (w) {
          q.term(w, { fields: ["name"], boost: 100 });
          q.term(w, { fields: ["name"], boost: 20, wildcard: lunr.Query.wildcard.TRAILING });
          q.term(w, { fields: ["name"], boost: 5, wildcard: lunr.Query.wildcard.LEADING | lunr.Query.wildcard.TRAILING });
          q.term(w, { fields: ["body"], boost: 1, wildcard: lunr.Query.wildcard.LEADING | lunr.Query.wildcard.TRAILING });
        });
      });
      found.slice(0, 30).forEach(function (hit) {
        var d = docs[Number(hit.ref)];
        var li = document.createElement("li");
        var a = document.createElement("a");
        a.href = root + d.url;
        a.textContent = d.name;
        var kind = document.createElement("span");
        kind.className = "kind";
        kind.textContent = " " + d.kind;
        li.appendChild(a);
        li.appendChild(kind);
        results.appendChild(li);
      });
      if (found.length === 0) {
        var none = document.createElement("li");
        none.textContent = "Nothing found.";
        results.appendChild(none);
      }
    }
    box.hidden = false;
    input.addEventListener("input", run);
    box.addEventListener("submit", function (e) { e.preventDefault(); run(); });
  }
  document.addEventListener("DOMContentLoaded", function () {
    Array.prototype.forEach.call(document.querySelectorAll("table.sortable"), makeSortable);
    startSearch();
  });
})();
)js";
