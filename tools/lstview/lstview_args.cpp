// tools/lstview/lstview_args.cpp: reading lstview's options and listing names.
#include "tools/lstview/lstview_args.h"

#include <string_view>

// The page length limits and the default are written out as digits here, and the limits again in
// the --lines message below, so a change to kMinPageLines, kMaxPageLines or kDefaultPageLines has
// to be made in these strings too.
const char kLstviewUsageText[] =
    "usage: lstview [--text | --html | --markdown | --application] [--lines N] [--form-feed]"
    " [--output FILE] LISTING...\n"
    "  --text         pages of plain text (the default)\n"
    "  --html         one self-contained HTML page\n"
    "  --markdown     Markdown with headings and code blocks\n"
    "  --application  one HTML page of an application: its listings, its command files as\n"
    "                 numbered sources that the cross-reference links to, vqlint's findings\n"
    "  --lines N      page length, 10 to 10000 lines (default 60); 0: no pages\n"
    "  --form-feed    end text pages with a form feed instead of blank lines\n"
    "  --output FILE  write to FILE instead of standard output\n"
    "  --diagram SVG  with --html or --application: show this picture (vqdict diagram --svg\n"
    "                 --links) first\n"
    "  LISTING        a listing file; - reads standard input\n";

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
  // Options are collected in a local copy that reaches *args only in the last step, so an early
  // return leaves the caller's struct as it was.
  LstviewArgs a;
  bool options = true;
  int formats = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The following argument, or null at the end. An option that uses it also steps i past it, so
    // it is not read again as an option or a listing; "--output --html" therefore writes to a file
    // named "--html".
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // After "--" every argument is a listing, even one that begins with a dash. A lone "-" and an
    // empty argument count as listings as well.
    if (!options || arg == "-" || arg.empty() || arg[0] != '-') {
      a.listings.emplace_back(arg);
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--help" || arg == "-h") {
      a.help = true;
    } else if (arg == "--text" || arg == "--html" || arg == "--markdown" ||
               arg == "--application") {
      a.format = arg == "--text"       ? ViewFormat::kText
                 : arg == "--html"     ? ViewFormat::kHtml
                 : arg == "--markdown" ? ViewFormat::kMarkdown
                                       : ViewFormat::kApplication;
      // This counts format options, not different formats, so "--html --html" is refused below
      // just as "--html --text" is.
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
  // This has to wait until all arguments are read, because --diagram may come before the format
  // option it depends on.
  if (!a.diagram.empty() && a.format != ViewFormat::kHtml &&
      a.format != ViewFormat::kApplication) {
    *why = "--diagram goes with --html or --application";
    return false;
  }
  // --help lifts only the need for a listing; an unknown option or a bad value next to it still
  // fails.
  if (a.listings.empty() && !a.help) {
    *why = "no listing named";
    return false;
  }
  *args = std::move(a);
  return true;
}
