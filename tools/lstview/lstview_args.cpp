// tools/lstview/lstview_args.cpp: reading lstview's options and listing names.
#include "tools/lstview/lstview_args.h"

#include <string_view>

namespace {

constexpr const char* kSynopsis[] = {
    "lstview [--text | --html | --markdown | --application] [--lines N] [--form-feed]",
    "        [--output FILE] [--diagram SVG] LISTING..."};
constexpr HelpItem kArguments[] = {
    {"--text", "pages of plain text (the default)"},
    {"--html", "one self-contained HTML page"},
    {"--markdown", "Markdown with headings and code blocks"},
    {"--application", "one HTML page of an application: its listings, its command files as"},
    {"", "numbered sources that the cross-reference links to, vqlint's findings"},
    {"--lines N", "page length, 10 to 10000 lines (default 60); 0: no pages"},
    {"--form-feed", "end text pages with a form feed instead of blank lines"},
    {"--output FILE", "write to FILE (never one of the files read) instead of standard output"},
    {"--diagram SVG", "with --html or --application: show this picture (vqdict diagram --svg"},
    {"", "--links) first"},
    {"LISTING", "a listing file; - reads standard input; -- ends the options"},
};
constexpr ExitCodeItem kExitCodes[] = {
    {0, "the rendering was written"},
    {1, "a listing cannot be read (missing, unreadable, or larger than 256 MiB)"},
    {2, "a wrong command line, or an output that is one of the files read"},
    {3, "the output cannot be written"},
};

}  // namespace

const ProgramHelp kLstviewHelp = {
    "lstview",
    "Makes the listings of the tool set readable: pages of text, one HTML page or Markdown,\n"
    "with the layout codes turned into headings and page breaks. It only reads the listings.",
    kSynopsis, kArguments, kExitCodes, "lstview(1)", 2, 3};

namespace {

// A whole decimal number that is 0 or in [kMinPageLines, kMaxPageLines].
bool read_page_lines(const char* text, int* out) {
  // A null text means that --lines was the last argument.
  if (text == nullptr || *text == '\0') return false;
  long v = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
    // Checking after each digit keeps v from overflowing on a long run of digits: v is at most
    // kMaxPageLines before it is multiplied again.
    if (v > kMaxPageLines) return false;
  }
  // Leading zeros do not matter, only the value does: with limits 10 and 10000, "0060" gives 60,
  // while "007" gives 7 and is refused here.
  if (v != 0 && v < kMinPageLines) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

bool parse_lstview_args(int argc, const char* const* argv, LstviewArgs* args, std::string* why) {
  LstviewArgs a;
  bool options = true;
  int formats = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!options || arg == "-" || arg.empty() || arg[0] != '-') {
      a.listings.emplace_back(arg);
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--text" || arg == "--html" || arg == "--markdown" ||
               arg == "--application") {
      a.format = arg == "--text"       ? ViewFormat::kText
                 : arg == "--html"     ? ViewFormat::kHtml
                 : arg == "--markdown" ? ViewFormat::kMarkdown
                                       : ViewFormat::kApplication;
      ++formats;
    } else if (arg == "--lines") {
      if (!read_page_lines(value, &a.page_lines)) {
        *why = "--lines takes 0 or a page length from 10 to 10000";
        return false;
      }
      ++i;
    } else if (arg == "--form-feed") {
      a.form_feeds = true;
    } else if (arg == "--diagram") {
      if (value == nullptr || *value == '\0') {
        *why = "--diagram takes an SVG file";
        return false;
      }
      a.diagram = value;
      ++i;
    } else if (arg == "--output" || arg == "-o") {
      if (value == nullptr || *value == '\0') {
        *why = "--output takes a file name";
        return false;
      }
      a.output = value;
      ++i;
    } else {
      *why = "unknown option " + std::string(arg);
      return false;
    }
  }
  if (formats > 1) {
    *why = "choose one of --text, --html, --markdown and --application";
    return false;
  }
  if (!a.diagram.empty() && a.format != ViewFormat::kHtml &&
      a.format != ViewFormat::kApplication) {
    *why = "--diagram goes with --html or --application";
    return false;
  }
  if (a.listings.empty()) {
    *why = "no listing named";
    return false;
  }
  *args = std::move(a);
  return true;
}
