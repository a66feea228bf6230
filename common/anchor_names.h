// common/anchor_names.h: names of ASCII letters and digits alone, made from DOS names, for file
// names, graph node names and the anchors by which the documents link to each other (a
// dictionary entry in lstview's HTML page, a table box of vqdict's diagram).
// Guarantees:
//   1. ascii_name() is one to one: letters and digits stay, every other byte is written as _XX
//      (two capital hex digits), so two different names never give the same result.
//   2. dictionary_anchor(name) is "dict-" followed by ascii_name(name); every tool that links to
//      a dictionary entry, and the page that holds it, use this one spelling.
#ifndef VESPRA_COMMON_ANCHOR_NAMES_H
#define VESPRA_COMMON_ANCHOR_NAMES_H

#include <string>
#include <string_view>

std::string ascii_name(std::string_view bytes);

// The id of the dictionary entry of a table or view.
std::string dictionary_anchor(std::string_view name);

#endif  // VESPRA_COMMON_ANCHOR_NAMES_H
