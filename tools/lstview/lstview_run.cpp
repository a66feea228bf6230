// tools/lstview/lstview_run.cpp: lstview's driver. Files are read and written through the
// platform layer (names are found as the programs find them); standard input and output through
// the C library.
#include "tools/lstview/lstview_run.h"

#include <cstdio>

#include "common/checked_output.h"
#include "common/file_errors.h"
#include "common/input_files.h"
#include "platform/platform.h"
#include "tools/lstview/html_page.h"
#include "tools/lstview/listing_parser.h"
#include "tools/lstview/markdown_page.h"
#include "tools/lstview/section_roles.h"
#include "tools/lstview/text_pages.h"

namespace {

// Size of one read or write through the platform layer. It also has to fit the int32_t byte counts
// used there.
constexpr int32_t kChunkBytes = 1 << 20;

bool read_standard_input(std::string* bytes, std::string* why) {
  std::string data;
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) {
    data.append(buf, n);
    // Standard input has no size to ask for beforehand, so the limit is checked after each block.
    // At most one 64 KiB buffer beyond the limit is held before giving up; exactly 256 MiB is
    // accepted.
    if (static_cast<long long>(data.size()) > kMaxListingBytes) {
      *why = "larger than 256 MiB";
      return false;
    }
  }
  // fread() returns 0 both at the end of the input and on an error, and only ferror() tells them
  // apart. Without this test a broken input would pass as a short listing.
  if (std::ferror(stdin)) {
    *why = "read error";
    return false;
  }
  *bytes = std::move(data);
  return true;
}

// 1. Every listing is read and taken apart.
int read_listings(const LstviewArgs& args, LstviewRun* run) {
  const bool application = args.format == ViewFormat::kApplication;
  for (const std::string& name : args.listings) {
    std::string bytes, why;
    // The first file that cannot be read ends the run, before anything is rendered.
    if (!read_listing_file(name, &bytes, &why)) {
      run->error =
          "cannot read " + (name == "-" ? std::string("standard input") : name) + ": " + why;
      return kLstviewCannotRead;
    }
    const std::string shown = name == "-" ? "standard input" : name;
    FindingsReport report;
    // Only --application looks for findings reports; in the other formats the same JSON file is
    // parsed and shown as a listing. A recognised report goes to run->reports and must not reach
    // parse_listing() too, hence the continue.
    if (application && parse_findings_report(shown, bytes, &report)) {
      run->reports.push_back(std::move(report));
      continue;
    }
    run->listings.push_back(parse_listing(shown, bytes));
    if (application) mark_as_source(&run->listings.back());
  }
  if (!args.diagram.empty()) {
    // The picture goes into the page as its <svg> element, without the XML prolog before it.
    std::string bytes, why;
    if (!read_listing_file(args.diagram, &bytes, &why)) {
      run->error = "cannot read " + args.diagram + ": " + why;
      return kLstviewCannotRead;
    }
    const size_t start = bytes.find("<svg");
    // The search runs from the back so that svg elements nested in the picture stay inside the
    // cut. A file without a closing tag after the opening one is refused below.
    const size_t end = bytes.rfind("</svg>");
    if (start == std::string::npos || end == std::string::npos || end < start) {
      run->error = "cannot read " + args.diagram + ": not an SVG picture";
      return kLstviewCannotRead;
    }
    // The 6 is the length of "</svg>". With the opening tag at byte 20 and the closing one at byte
    // 50, 36 bytes are taken, from 20 to 55.
    run->diagram = bytes.substr(start, end + 6 - start);
  }
  return kLstviewOk;
}

// 2. The chosen rendering of all of them.
void render(const LstviewArgs& args, LstviewRun* run) {
  switch (args.format) {
    case ViewFormat::kText:
      run->rendered = render_text(run->listings, {args.page_lines, args.form_feeds});
      break;
    case ViewFormat::kHtml:
      run->rendered = render_html(run->listings, args.page_lines, run->diagram);
      break;
    case ViewFormat::kMarkdown:
      run->rendered = render_markdown(run->listings, args.page_lines);
      break;
    case ViewFormat::kApplication:
      // This is the HTML rendering again, with the findings reports passed by pointer; they stay
      // owned by run.
      run->rendered = render_html(run->listings, args.page_lines, run->diagram, {true, &run->reports});
      break;
  }
}

// 3. The rendering goes to the output file (in place: the name may be a device) or standard
// output, through the one checked output.
int write_output(const LstviewArgs& args, LstviewRun* run) {
  CheckedOutput out;
  if (args.output.empty()) output_to_stdout(&out);
  else if (!output_create(&out, args.output, OutputStaging::kInPlace)) {
    run->error = out.error;
    return kLstviewCannotWrite;
  }
  output_write(&out, run->rendered);
  if (output_close(&out)) return kLstviewOk;
  run->error = out.error;
  return kLstviewCannotWrite;
}

// No output is written over a listing or picture being read (the check is by file, so another
// spelling or a link of an input counts as that input).
bool output_spares_listings(const LstviewArgs& args, std::string* why) {
  if (args.output.empty()) return true;
  InputFiles inputs;
  for (const std::string& name : args.listings)
    if (name != "-") add_input(&inputs, name);
  if (!args.diagram.empty()) add_input(&inputs, args.diagram);
  return output_spares_inputs(inputs, args.output, why);
}

}  // namespace

bool read_listing_file(const std::string& name, std::string* bytes, std::string* why) {
  if (name == "-") return read_standard_input(bytes, why);
  const int h = plat_open(name.c_str(), kOpenReadDenyNone);
  if (h < 0) {
    *why = last_file_error_reason();
    return false;
  }
  const int64_t size = plat_handle_size(h);
  if (size > kMaxListingBytes) {
    plat_close(h);
    *why = "larger than 256 MiB";
    return false;
  }
  std::string data;
  if (size > 0) data.reserve(static_cast<size_t>(size));
  char* buf = new char[kChunkBytes];
  int32_t n = 0;
  while ((n = plat_read(h, buf, kChunkBytes)) > 0) {
    data.append(buf, static_cast<size_t>(n));
    if (static_cast<long long>(data.size()) > kMaxListingBytes) break;
  }
  delete[] buf;
  plat_close(h);
  if (n < 0) {
    *why = last_file_error_reason();
    return false;
  }
  if (static_cast<long long>(data.size()) > kMaxListingBytes) {
    *why = "larger than 256 MiB";
    return false;
  }
  *bytes = std::move(data);
  return true;
}

int run_lstview(const LstviewArgs& args, LstviewRun* run) {
  // The codes of read_listings() and write_output() become the program's exit code; render()
  // reports no failure, so nothing is tested after it.
  if (int code = read_listings(args, run); code != kLstviewOk) return code;  // 1
  render(args, run);                                                         // 2
  return write_output(args, run);                                            // 3
}

int lstview_main(int argc, const char* const* argv) {
  if (int code = 0; answer_help_or_version(kLstviewHelp, argc, argv, &code)) return code;
  LstviewArgs args;
  std::string why;
  if (!parse_lstview_args(argc, argv, &args, &why)) {
    say_failure("lstview", why);
    return write_usage(kLstviewHelp);
  }
  if (!output_spares_listings(args, &why)) {
    say_failure("lstview", why);
    return kLstviewBadArgs;
  }
  LstviewRun run;
  const int code = run_lstview(args, &run);
  if (code != kLstviewOk) say_failure("lstview", run.error);
  return code;
}
