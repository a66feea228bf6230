// tools/vqdict/diagram.h: how the tables of a database hang together, as a Graphviz graph.
// A database declares no relationships; they are read off what refers to several tables:
//   rule      a condition that compares a column with a column of another table (EXISTS,
//             FAILS and the column comparisons): an edge from the tested column to the other one
//   view      a view drawn from several tables: a view node with an edge to each of its tables
//   form      a form that uses several tables: a form node with an edge to each of its tables
//   computed  a computed column whose operand names another table, or a column that one other
//             table alone has: an edge from the computed column to that table (or its column)
// The rule and computed edges are the dictionary model's relationships (dictionary/relationships.h),
// each rule edge labelled with its operator.
// Tables are boxes listing their columns (indexed ones marked "*"); a table that something names
// but the directory lacks is drawn as a dashed box.
// With a start table, only the tables within `depth` steps of it are drawn (a view or a form
// joins its tables in one step), with the edges among them.
// Guarantees:
//   1. The DOT text is plain ASCII and depends only on the dictionary: nodes and edges in name
//      order. Node names are "t_", "v_", "f_" or "m_" (missing table) and the name with every
//      byte other than a letter or digit written as _XX (hex); column ports are "c" and the
//      column's position.
//   2. Labels are HTML-like labels with &, <, >, " escaped and every byte of 0x80 and above
//      written as the character reference of its code-page-437 character.
#ifndef VESPRA_TOOLS_VQDICT_DIAGRAM_H
#define VESPRA_TOOLS_VQDICT_DIAGRAM_H

#include <string>
#include <vector>

#include "dictionary/dictionary.h"

struct DiagramEdge {
  std::string kind;         // rule, view, form, computed
  std::string from, to;     // node names
  std::string from_port, to_port;  // "c3" or "" for the whole node
  std::string label;        // database text
};

struct DiagramNode {
  std::string name;         // node name
  std::string kind;         // table, view, form, missing
  std::string title;        // the table, view or form name (database text)
  const Table* table = nullptr;  // for kind table
};

struct Diagram {
  std::vector<DiagramNode> nodes;
  std::vector<DiagramEdge> edges;
};

struct DiagramOptions {
  std::string start_table;  // "" for the whole database
  int depth = 1;
  // Each table box links to the table's entry in lstview's HTML page of the dictionary
  // ("#dict-NAME", dictionary_anchor() of common/anchor_names.h).
  bool dictionary_links = false;
};

// The node name of a thing: prefix and the name with its bytes escaped (see above).
std::string diagram_node_name(const char* prefix, const std::string& name);

// Builds the graph. False, with *why, when the start table is not a table of the database (a name
// that differs only in letter case is accepted when it matches one table alone).
bool build_diagram(const Dictionary& dict, const DiagramOptions& options, Diagram* out, std::string* why);

// The graph as DOT text.
std::string diagram_dot(const Diagram& diagram, const DiagramOptions& options);

#endif  // VESPRA_TOOLS_VQDICT_DIAGRAM_H
