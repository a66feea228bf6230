// tools/vqdoc/diagrams.cpp: diagrams of tables as Graphviz graphs and their SVG.
// Every diagram of a site goes to one run of dot (the graphs one after another in its input),
// so a site of many tables starts Graphviz once; start_dot() runs it in the background.
#include "tools/vqdoc/diagrams.h"

#include "platform/platform.h"
#include "tools/vqdoc/helpers.h"
#include "tools/vqdoc/site_text.h"

namespace {

// A text for an HTML-like Graphviz label: escaped, line ends as <BR/>.
std::string label_text(const std::string& s) {
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t end = s.find('\n', from);
    out += html(s.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    out += "<BR/>";
    from = end + 1;
  }
  return out;
}

// A quoted Graphviz string.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c == '\n' ? ' ' : c;
  }
  return out + "\"";
}

const char* edge_style(const std::string& kind) {
  if (kind == "rule") return "color=\"#b22222\"";
  if (kind == "view") return "color=\"#4682b4\", arrowhead=none";
  if (kind == "form") return "color=\"#2e7d32\", arrowhead=none";
  if (kind == "inferred") return "color=\"#555555\", style=dashed";
  return "color=\"#d2691e\"";
}

}  // namespace

std::string diagram_dot(const Diagram& d, const std::function<std::string(const std::string&)>& href) {
  // A graph of many relationships is laid out by springs (neato), whose time grows gently;
  // the layered layout's crossing reduction takes seconds there.
  constexpr size_t kLayeredEdges = 150;
  const std::string layout = d.edges.size() > kLayeredEdges ? "layout=neato, overlap=prism, " : "rankdir=LR, ";
  std::string out = "digraph tables {\n  graph [" + layout + "fontname=\"Helvetica\", fontsize=10, bgcolor=\"white\"];\n"
                    "  node [shape=box, style=\"rounded,filled\", fillcolor=\"#eef3fa\", fontname=\"Helvetica\", fontsize=11];\n"
                    "  edge [fontname=\"Helvetica\", fontsize=9];\n";
  for (const DiagramNode& n : d.nodes) {
    out += "  " + n.id + " [label=<" + (n.focus ? "<B>" + label_text(n.label) + "</B>" : label_text(n.label)) + ">";
    if (n.focus) out += ", fillcolor=\"#c9daf0\", penwidth=2";
    if (!n.page.empty()) out += ", href=" + quoted(href(n.page)) + ", tooltip=" + quoted("table " + n.label);
    else out += ", style=dashed, tooltip=" + quoted(n.label + " is not in the database");
    out += "];\n";
  }
  for (const DiagramEdge& e : d.edges) {
    out += "  " + e.from + " -> " + e.to + " [" + edge_style(e.kind);
    if (!e.label.empty()) out += ", label=<" + label_text(e.label) + ">";
    if (!e.tooltip.empty()) out += ", tooltip=" + quoted(e.tooltip);
    out += "];\n";
  }
  return out + "}\n";
}

namespace {

// One SVG document per graph, each from its <svg to its </svg>, without the fixed size (the
// drawing scales with the page) and without the generator's comments (they carry node names).
bool split_drawings(const std::string& output, size_t graphs, std::vector<std::string>* svgs, std::string* why) {
  size_t at = 0;
  while ((at = output.find("<svg", at)) != std::string::npos) {
    const size_t end = output.find("</svg>", at);
    if (end == std::string::npos) break;
    std::string svg = output.substr(at, end + 6 - at);
    for (const char* attr : {" width=\"", " height=\""}) {
      const size_t a = svg.find(attr);
      const size_t tag_end = svg.find('>');
      if (a != std::string::npos && a < tag_end) svg.erase(a, svg.find('"', a + std::string(attr).size()) + 1 - a);
    }
    for (size_t c = svg.find("<!--"); c != std::string::npos; c = svg.find("<!--", c)) {
      const size_t e = svg.find("-->", c);
      if (e == std::string::npos) break;
      svg.erase(c, e + 3 - c);
    }
    svgs->push_back(std::move(svg));
    at = end + 6;
  }
  if (svgs->size() == graphs) return true;
  *why = "dot gave " + std::to_string(svgs->size()) + " drawings for " + std::to_string(graphs) + " graphs";
  svgs->clear();
  return false;
}

const char kNoDot[] = "the diagrams need Graphviz (the program dot), which is not installed";

}  // namespace

bool run_dot(const std::vector<std::string>& graphs, std::vector<std::string>* svgs, std::string* why) {
  svgs->clear();
  if (graphs.empty()) return true;
  if (!plat_program_exists("dot")) {
    *why = kNoDot;
    return false;
  }
  std::string input;
  for (const std::string& g : graphs) input += g;
  const char* argv[] = {"dot", "-Tsvg", nullptr};
  std::string output, errors;
  const int status = plat_run_filter(argv, input, &output, &errors);
  if (status != 0) {
    *why = "dot failed (" + helper_failure(status, errors) + ")";
    return false;
  }
  return split_drawings(output, graphs.size(), svgs, why);
}

DotRun start_dot(const std::vector<std::string>& graphs, const std::string& work) {
  DotRun run;
  run.graphs = graphs.size();
  if (graphs.empty()) return run;
  if (!plat_program_exists("dot")) {
    run.why = kNoDot;
    return run;
  }
  run.input = work + "/diagrams.dot";
  run.output = work + "/diagrams.svg";
  run.messages = work + "/diagrams.err";
  std::string input;
  for (const std::string& g : graphs) input += g;
  if (!write_file_bytes(run.input, input, &run.why)) return run;
  const char* argv[] = {"dot", "-Tsvg", run.input.c_str(), nullptr};
  run.handle = plat_start_program(argv, "", run.output.c_str(), run.messages.c_str());
  if (run.handle < 0) run.why = "dot cannot be started";
  return run;
}

bool finish_dot(const DotRun& run, std::vector<std::string>* svgs, std::string* why) {
  svgs->clear();
  if (run.graphs == 0) return true;
  if (run.handle < 0) {
    *why = run.why;
    return false;
  }
  const int status = plat_wait_program(run.handle);
  std::string output, errors;
  read_whole_file(run.output, &output);
  if (status != 0) {
    read_whole_file(run.messages, &errors);
    *why = "dot failed (" + helper_failure(status, errors) + ")";
    return false;
  }
  return split_drawings(output, run.graphs, svgs, why);
}
