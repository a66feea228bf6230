// tools/vqdoc/diagrams.h: diagrams of tables drawn by Graphviz.
// Guarantees:
//   1. Every name in a graph is escaped for Graphviz; a table box links to its page through
//      the address href() gives; inferred relationships are drawn dashed.
//   2. run_dot() gives one SVG per graph, in order, without the fixed size (the drawing scales
//      with the page), or false with the reason.
#ifndef VESPRA_TOOLS_VQDOC_DIAGRAMS_H
#define VESPRA_TOOLS_VQDOC_DIAGRAMS_H

#include <functional>
#include <string>
#include <vector>

#include "tools/vqdoc/site_document.h"

std::string diagram_dot(const Diagram& diagram, const std::function<std::string(const std::string&)>& href);
bool run_dot(const std::vector<std::string>& graphs, std::vector<std::string>* svgs, std::string* why);

// dot in the background: start_dot() writes the graphs into the work folder and starts it,
// finish_dot() waits for it and gives one SVG per graph (or false with the reason).
struct DotRun {
  size_t graphs = 0;
  int handle = -1;
  std::string why;                      // why it did not start
  std::string input, output, messages;  // its files in the work folder
};
DotRun start_dot(const std::vector<std::string>& graphs, const std::string& work);
bool finish_dot(const DotRun& run, std::vector<std::string>* svgs, std::string* why);

#endif  // VESPRA_TOOLS_VQDOC_DIAGRAMS_H
