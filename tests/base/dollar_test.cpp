// tests/base/dollar_test.cpp: DOLLAR text into base-10000 groups.
#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "dblib/base/values.h"

using namespace dblib;

namespace {

struct DollarCase {
  const char* text;
  int result;
  std::array<int16_t, 4> groups;  // checked when result is 0
};

// Amounts are hundredths, least significant group first.
const DollarCase kCases[] = {
    {"$1,234.567", 0, {3456, 12, 0, 0}},        // third decimal dropped, not rounded
    {"1,234.569", 0, {3456, 12, 0, 0}},
    {"-12.5", 0, {-1250, 0, 0, 0}},
    {"-123456789.01", 0, {-8901, -4567, -123, 0}},  // every group negative
    {"+7", 0, {700, 0, 0, 0}},
    {".5", 0, {50, 0, 0, 0}},
    {"12", 0, {1200, 0, 0, 0}},
    {"1.5E2", 0, {5000, 1, 0, 0}},
    {"1e-2", 0, {1, 0, 0, 0}},
    {"1.23e 1", 0, {1230, 0, 0, 0}},            // blanks before the exponent skipped
    {"99999999999999.99", 0, {9999, 9999, 9999, 9999}},  // the largest amount
    {"-", 0, {0, 0, 0, 0}},
    {"1E-3", 102, {}},                          // cut before the first digit
    {"1E-2000", 102, {}},
    {"1E30", 102, {}},
    {"12345678901234567", 102, {}},             // seventeen digits
    {"999999999999999", 102, {}},               // fifteen integer digits: five groups
    {"1E40000", 101, {}},
    {"1E-40000", 101, {}},
    {"1E", 100, {}},
    {"1Ex", 100, {}},
    {"1E2x", 100, {}},
    {"1.2.3", 100, {}},
    {"1-2", 100, {}},                           // sign inside the amount
    {"--1", 100, {}},
    {"12a", 100, {}},
    {"$,", 100, {}},                            // no characters at all
    {"", 100, {}},
    {"E5", 100, {}},
};

TEST(ParseDollar, Cases) {
  for (const DollarCase& c : kCases) {
    SCOPED_TRACE(c.text);
    int16_t out[4] = {11, 11, 11, 11};
    int result = parse_dollar(c.text, static_cast<int>(std::char_traits<char>::length(c.text)), out);
    EXPECT_EQ(result, c.result);
    if (c.result == 0) {
      EXPECT_EQ((std::array{out[0], out[1], out[2], out[3]}), c.groups);
    } else {
      EXPECT_EQ((std::array{out[0], out[1], out[2], out[3]}),
                (std::array<int16_t, 4>{11, 11, 11, 11}));
    }
  }
}

// Only 29 characters reach the digit buffer; what follows them is not read at all.
TEST(ParseDollar, ReadingStopsAtBufferLimit) {
  int16_t out[4];
  const char* text = "00000000000000000000000000001x.5";  // 29 digits, then garbage
  EXPECT_EQ(parse_dollar(text, 32, out), 102);               // cut 31 is beyond the buffer
  EXPECT_EQ(parse_dollar("12.50", 2, out), 0);               // the given length bounds the text
  EXPECT_EQ(out[0], 1200);
}

}  // namespace
