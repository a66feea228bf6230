// tests/lstview/lstview_robustness_test.cpp: damaged listings of every kind give a rendering and
// never a crash: random mixes of layout codes, broken codes, line ends, control and high bytes,
// and a large listing with huge lines, which every rendering handles in linear time.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "tools/lstview/html_page.h"
#include "tools/lstview/listing_parser.h"
#include "tools/lstview/markdown_page.h"
#include "tools/lstview/text_pages.h"
#include "common/visible_text.h"

namespace {

// The text rendering writes no control byte but line feed, form feed and tab.
void expect_no_controls(const std::string& text) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool control = (c < 32 && c != '\n' && c != '\f' && c != '\t') || c == 127;
    ASSERT_FALSE(control) << "byte " << int(c);
  }
}

void check_all_renderings(const std::string& bytes) {
  const std::vector<Listing> listings = {parse_listing("junk", bytes)};
  for (int length : {0, 10, 13}) {
    expect_no_controls(render_text(listings, {length, true}));
    if (length == 0) continue;
    for (const Page& p : paginate(listings[0], length))
      ASSERT_LE(p.lines.size(), static_cast<size_t>(length));
  }
  EXPECT_TRUE(is_valid_utf8(render_html(listings, 10)));
  EXPECT_TRUE(is_valid_utf8(render_markdown(listings, 10)));
}

TEST(LstviewRobustness, RandomDamagedListings) {
  static const char* const kCodes[] = {"SH", "EH", "CL", "TC", "S1", "E1", "S2", "E2", "S3", "E3",
                                       "S4", "E4", "A3", "A4", "SW", "EW", "SB", "EB", "ZZ", "s1"};
  static const char* const kPieces[] = {"\r\n", "\n",       "\r",   "%d",   " ",    "`",
                                        "<&>",  "Table: T", "x",    "\x11", "\x10", "\x11S",
                                        "\xC3", "\xA9",     "\xFF", "\0"};
  std::mt19937 rng(20240601);
  for (int round = 0; round < 1500; ++round) {
    std::string bytes;
    const int pieces = static_cast<int>(rng() % 300);
    for (int i = 0; i < pieces; ++i) {
      if (rng() % 3 == 0) {
        bytes += '\x11';
        bytes += kCodes[rng() % std::size(kCodes)];
        if (rng() % 8 != 0) bytes += '\x10';  // now and then a code cut short
      } else {
        const char* p = kPieces[rng() % std::size(kPieces)];
        bytes.append(p, *p == '\0' ? 1 : std::char_traits<char>::length(p));
      }
    }
    SCOPED_TRACE(round);
    check_all_renderings(bytes);
    if (HasFatalFailure()) return;
  }
}

TEST(LstviewRobustness, LargeListingInLinearTime) {
  // 20,000 tables of a dictdoc-like report, a 4 MiB line without a line end, and 50,000 blocks
  // that are never closed.
  std::string bytes =
      "\x11SH\x10\x11"
      "CL\x10TABLES\r\nPAGE %d\r\n\x11"
      "EH\x10";
  for (int i = 0; i < 20000; ++i) {
    const std::string head = "Table: T" + std::to_string(i) + "\r\nNo Name\r\n---";
    bytes += "\x11S1\x10" + head +
             "\x11"
             "E1\x10\x11S2\x10" +
             head +
             "\x11"
             "E2\x10\x11SW\x10";
    bytes +=
        "  1  A  Integer\r\n\x11"
        "A3\x10\x11"
        "A4\x10\r\nRows: 1\r\n\x11"
        "EW\x10";
  }
  for (int i = 0; i < 50000; ++i) bytes += "\x11SB\x10open ";
  bytes += std::string(4 << 20, 'x');
  const auto start = std::chrono::steady_clock::now();
  check_all_renderings(bytes);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 60.0);  // quadratic work would take hours here
}

}  // namespace
