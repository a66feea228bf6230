// tools/vqdict/diagram.cpp: the relationship graph and its DOT text.
#include "tools/vqdict/diagram.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <strings.h>

#include "common/anchor_names.h"
#include "dictionary/relationships.h"
#include "dictionary/rules_list.h"
#include "tools/vqdict/text_encoding.h"

namespace {

// One relationship between tables before the selection: an edge between two tables, or a view
// or form node with edges to several tables.
struct Link {
  // Becomes the kind of the finished edge and so selects its colour in edge_style(). The links
  // collected here are of kind rule or computed; views and forms are collected as Hubs.
  std::string kind;
  std::string from_table, from_column;  // for a view or form: its name in from_table
  // The column is empty when a computed column's operand names a whole table; the edge then ends
  // at the box instead of at a column's row.
  std::string to_table, to_column;
  std::string label;
};

// A view or form that joins at least two tables. neighbourhood() treats its tables as direct
// neighbours, while build_diagram() draws it as a node of its own with an edge to each table
// shown.
struct Hub {
  std::string kind;   // view or form
  std::string name;
  std::vector<std::pair<std::string, std::string>> tables;  // table, label (in order of appearance)
};

class Tables {
 public:
  explicit Tables(const Dictionary& dict) {
    for (const Table* t : tables_by_name(dict, TableKind::kTable)) by_name_.emplace(t->name, t);
  }
  const Table* find(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
  }
  static const Column* column(const Table* t, const std::string& name) {
    if (t == nullptr) return nullptr;
    for (const Column& c : t->columns)
      if (c.name == name) return &c;
    return nullptr;
  }
  const std::map<std::string, const Table*>& all() const { return by_name_; }

 private:
  std::map<std::string, const Table*> by_name_;
};

// The rule and computed-column relationships of the dictionary model as links; views and forms
// become hubs (add_hubs()), drawn as nodes of their own.
void add_model_links(const Dictionary& dict, std::vector<Link>* links) {
  for (const Relationship& r : find_relationships(dict, false)) {
    if (r.kind == RelationshipKind::kRule) {
      const std::string op = operator_word(r.rule_operator);
      links->push_back({"rule", r.from_table, r.from_column, r.to_table, r.to_column,
                        r.via + (op.empty() ? "" : " " + op)});
    } else if (r.kind == RelationshipKind::kComputed) {
      links->push_back({"computed", r.from_table, r.from_column, r.to_table, r.to_column, "computed " + r.from_column});
    }
  }
}

void add_hub(const std::string& kind, const std::string& name,
             const std::vector<std::pair<std::string, std::string>>& tables, std::vector<Hub>* hubs) {
  // A view or form with a single table relates nothing and gets no node.
  if (tables.size() >= 2) hubs->push_back({kind, name, tables});
}

void add_hubs(const Dictionary& dict, std::vector<Hub>* hubs) {
  for (const View& v : dict.views) {
    std::vector<std::pair<std::string, std::string>> tables;
    for (const ViewColumn& c : v.columns) {
      for (const std::string& t : c.tables) {
        auto it = std::find_if(tables.begin(), tables.end(), [&](const auto& p) { return p.first == t; });
        if (it == tables.end()) tables.push_back({t, c.name});
        else it->second += ", " + c.name;
      }
    }
    add_hub("view", v.name, tables, hubs);
  }
  for (const Form& f : dict.forms) {
    std::vector<std::pair<std::string, std::string>> tables;
    for (const std::string& t : f.tables)
      if (std::none_of(tables.begin(), tables.end(), [&](const auto& p) { return p.first == t; }))
        tables.push_back({t, ""});
    add_hub("form", f.name, tables, hubs);
  }
}

// The tables within depth steps of start.
std::set<std::string> neighbourhood(const std::string& start, int depth, const std::vector<Link>& links,
                                    const std::vector<Hub>& hubs) {
  // Breadth-first search over links taken in both directions, so a table is reached whether it
  // refers to another or is referred to.
  std::map<std::string, std::set<std::string>> next;
  for (const Link& l : links) {
    next[l.from_table].insert(l.to_table);
    next[l.to_table].insert(l.from_table);
  }
  // Every pair of a hub's tables becomes adjacent, which makes passing through a view or form cost
  // one step, not two.
  for (const Hub& h : hubs)
    for (const auto& a : h.tables)
      for (const auto& b : h.tables)
        if (a.first != b.first) next[a.first].insert(b.first);
  // The start counts as seen at step 0, so a depth of 0 gives the start table alone.
  std::set<std::string> seen = {start};
  std::deque<std::pair<std::string, int>> queue = {{start, 0}};
  while (!queue.empty()) {
    // This copies the front entry, which pop_front() then destroys.
    auto [table, steps] = queue.front();
    queue.pop_front();
    if (steps >= depth) continue;
    // A table is queued only when insert() reports it as new. That ends the search on cycles, and
    // since the queue runs in order of steps, each table is first met at its shortest distance.
    for (const std::string& n : next[table])
      if (seen.insert(n).second) queue.push_back({n, steps + 1});
  }
  return seen;
}

bool find_start(const Dictionary& dict, const std::string& wanted, std::string* found) {
  std::vector<std::string> blind;
  for (const Table* t : tables_by_name(dict, TableKind::kTable)) {
    if (t->name == wanted) {
      *found = t->name;
      return true;
    }
    if (strcasecmp(t->name.c_str(), wanted.c_str()) == 0) blind.push_back(t->name);
  }
  if (blind.size() != 1) return false;
  *found = blind[0];
  return true;
}

// HTML-like label text: markup characters as entities, high bytes as their characters.
std::string label_text(const std::string& bytes) {
  std::string out;
  for (char ch : bytes) {
    // Unsigned, so that the comparison with 0x80 below works where char is signed.
    uint8_t b = static_cast<uint8_t>(ch);
    switch (ch) {
      // Inside the switch, continue moves on to the next byte of the loop, so an escaped character
      // is not added a second time below.
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      default: break;
    }
    char buf[16];
    if (b >= 0x80) {
      std::snprintf(buf, sizeof buf, "&#%u;", static_cast<unsigned>(cp437_code_point(b)));
      out += buf;
    } else if (b < 0x20 || b == 0x7F) {
      // Control bytes are spelled out as visible text: byte 0x1F becomes the four characters \x1F.
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out;
}

// A DOT quoted string of ASCII text.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Either character, left bare, could end the quoted string early or change what follows it.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string table_label(const Table& t) {
  std::string out = "<<TABLE BORDER=\"0\" CELLBORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"3\">";
  out += "<TR><TD BGCOLOR=\"lightsteelblue\"><B>" + label_text(t.name) + "</B></TD></TR>";
  for (const Column& c : t.columns) {
    std::string type = type_name_of(c.type);
    if (type == "TEXT") type += " " + std::to_string(c.length);
    // One cell per column, so that an edge meets the column's whole row.
    out += "<TR><TD PORT=\"c" + std::to_string(c.position) + "\" ALIGN=\"LEFT\">" + (c.indexed ? "* " : "") +
           label_text(c.name) + " <FONT COLOR=\"gray35\">" + type + "</FONT></TD></TR>";
  }
  return out + "</TABLE>>";
}

// The last return serves the computed edges, the one kind not tested by name.
const char* edge_style(const std::string& kind) {
  if (kind == "rule") return "color=\"firebrick\"";
  if (kind == "view") return "color=\"steelblue\", style=dashed, arrowhead=none";
  if (kind == "form") return "color=\"darkgreen\", style=dotted, arrowhead=none";
  return "color=\"darkorange\", style=bold";
}

// Sorting rank of the nodes: tables, then missing tables, then views, then forms.
int kind_rank(const std::string& kind) {
  if (kind == "table") return 0;
  if (kind == "missing") return 1;
  return kind == "view" ? 2 : 3;
}

}  // namespace

std::string diagram_node_name(const char* prefix, const std::string& name) {
  // The prefix keeps a table and a view of the same name apart: ORDERS becomes t_ORDERS and
  // v_ORDERS.
  return prefix + ascii_name(name);
}

bool build_diagram(const Dictionary& dict, const DiagramOptions& options, Diagram* out, std::string* why) {
  *out = Diagram();
  Tables tables(dict);
  std::vector<Link> links;
  std::vector<Hub> hubs;
  add_model_links(dict, &links);
  add_hubs(dict, &hubs);

  std::set<std::string> shown;  // table names drawn
  if (!options.start_table.empty()) {
    std::string start;
    if (!find_start(dict, options.start_table, &start)) {
      *why = "no table " + options.start_table + " in the database";
      return false;
    }
    shown = neighbourhood(start, options.depth, links, hubs);
  } else {
    for (const auto& [name, table] : tables.all()) shown.insert(name);
    for (const Link& l : links) shown.insert({l.from_table, l.to_table});
    for (const Hub& h : hubs)
      for (const auto& t : h.tables) shown.insert(t.first);
  }

  auto node_of = [&](const std::string& table) {
    return diagram_node_name(tables.find(table) != nullptr ? "t_" : "m_", table);
  };
  auto port_of = [&](const std::string& table, const std::string& column) {
    const Column* c = Tables::column(tables.find(table), column);
    return c == nullptr ? std::string() : "c" + std::to_string(c->position);
  };
  for (const std::string& name : shown) {
    const Table* t = tables.find(name);
    out->nodes.push_back({node_of(name), t != nullptr ? "table" : "missing", name, t});
  }
  for (const Link& l : links) {
    if (shown.count(l.from_table) == 0 || shown.count(l.to_table) == 0) continue;
    out->edges.push_back({l.kind, node_of(l.from_table), node_of(l.to_table), port_of(l.from_table, l.from_column),
                          port_of(l.to_table, l.to_column), l.label});
  }
  for (const Hub& h : hubs) {
    int inside = 0;
    for (const auto& t : h.tables) inside += static_cast<int>(shown.count(t.first));
    if (inside < 2) continue;
    const std::string node = diagram_node_name(h.kind == "view" ? "v_" : "f_", h.name);
    out->nodes.push_back({node, h.kind, h.name, nullptr});
    for (const auto& [table, label] : h.tables)
      if (shown.count(table) != 0) out->edges.push_back({h.kind, node, node_of(table), "", "", label});
  }

  std::sort(out->nodes.begin(), out->nodes.end(), [](const DiagramNode& a, const DiagramNode& b) {
    return kind_rank(a.kind) != kind_rank(b.kind) ? kind_rank(a.kind) < kind_rank(b.kind) : a.name < b.name;
  });
  auto key = [](const DiagramEdge& e) { return std::tie(e.from, e.from_port, e.to, e.to_port, e.kind, e.label); };
  std::sort(out->edges.begin(), out->edges.end(), [&](const DiagramEdge& a, const DiagramEdge& b) { return key(a) < key(b); });
  out->edges.erase(std::unique(out->edges.begin(), out->edges.end(),
                               [&](const DiagramEdge& a, const DiagramEdge& b) { return key(a) == key(b); }),
                   out->edges.end());
  return true;
}

std::string diagram_dot(const Diagram& diagram, const DiagramOptions& options) {
  std::string out;
  out += "// The tables of a VESPRA database and what relates them, made by vqdict.\n";
  out += "digraph vqdict {\n";
  out += "  graph [rankdir=LR, fontname=\"Helvetica\", fontsize=10, labelloc=b, label=<* indexed column;"
         " red: rule, blue dashed: view, green dotted: form, orange: computed column>];\n";
  out += "  node [fontname=\"Helvetica\", fontsize=10];\n";
  out += "  edge [fontname=\"Helvetica\", fontsize=9];\n";
  for (const DiagramNode& n : diagram.nodes) {
    std::string attrs;
    if (n.kind == "table") {
      attrs = "shape=plain, label=" + table_label(*n.table);
      if (options.dictionary_links)
        attrs += ", href=" + quoted("#" + dictionary_anchor(n.title)) + ", tooltip=" + quoted(ascii_name(n.title));
    } else if (n.kind == "missing") {
      attrs = "shape=box, style=dashed, label=<" + label_text(n.title) + "<BR/><I>not in the database</I>>";
    } else {
      attrs = std::string(n.kind == "view" ? "shape=ellipse, color=\"steelblue\"" : "shape=component, color=\"darkgreen\"") +
              ", label=<" + n.kind + "<BR/><B>" + label_text(n.title) + "</B>>";
    }
    // The name needs no quotes, because diagram_node_name() leaves only letters, digits and
    // underscores.
    out += "  " + n.name + " [" + attrs + "];\n";
  }
  for (const DiagramEdge& e : diagram.edges) {
    // A port follows its node after a colon, as in t_ORDERS:c3; without a port the colon must go
    // too.
    out += "  " + e.from + (e.from_port.empty() ? "" : ":" + e.from_port) + " -> " + e.to +
           (e.to_port.empty() ? "" : ":" + e.to_port) + " [" + edge_style(e.kind);
    // Edges of forms have no label, so the attribute is left out for them.
    if (!e.label.empty()) out += ", label=<" + label_text(e.label) + ">";
    out += "];\n";
  }
  out += "}\n";
  return out;
}
