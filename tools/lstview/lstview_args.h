// tools/lstview/lstview_args.h: lstview's command line.
//   lstview [--text | --html | --markdown | --application] [--lines N] [--form-feed]
//           [--output FILE] [--diagram SVG] LISTING...
// A LISTING of "-" is standard input. Options may stand anywhere; "--" ends them.
// Guarantees:
//   1. parse_lstview_args() accepts exactly the forms above, fills args only on success, and
//      gives a one-line reason otherwise. (--help and --version, as the only argument, are
//      answered before it, through kLstviewHelp.)
#ifndef VESPRA_TOOLS_LSTVIEW_LSTVIEW_ARGS_H
#define VESPRA_TOOLS_LSTVIEW_LSTVIEW_ARGS_H

#include <string>
#include <vector>

#include "common/program_help.h"
#include "tools/lstview/text_pages.h"

enum class ViewFormat { kText, kHtml, kMarkdown, kApplication };

struct LstviewArgs {
  ViewFormat format = ViewFormat::kText;
  int page_lines = kDefaultPageLines;  // 0, or kMinPageLines to kMaxPageLines
  bool form_feeds = false;
  std::string output;  // empty: standard output
  std::string diagram;  // --diagram: an SVG picture for the HTML page; empty: none
  std::vector<std::string> listings;
};

// Returns true with args filled, or false with a reason in *why.
bool parse_lstview_args(int argc, const char* const* argv, LstviewArgs* args, std::string* why);

// What lstview says for --help and --version, and its usage.
extern const ProgramHelp kLstviewHelp;

#endif  // VESPRA_TOOLS_LSTVIEW_LSTVIEW_ARGS_H
