// tests/vqbuild/value_errors_test.cpp: a row value the builder cannot store is reported in words,
// with the picture a DATE or TIME should follow and what is wrong with it.
#include <gtest/gtest.h>

#include <string>

#include "tests/vqbuild/vqbuild_support.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

// Runs a table of bad values through the builder, one single-row description per case, and checks
// the start of the error each gives. The case supplies the first line, the column type and the
// value, and the loop wraps them in a table T. Every build must fail, so all cases can share one
// output name.
TEST(VqbuildValueErrors, FailedConversionsInWords) {
  struct Case {
    const char* header;   // database and settings lines
    const char* type;
    // Pasted into the row line as is, so quotes here are description syntax and do not reappear in
    // the message.
    const char* value;
    const char* message;  // after "line N: value 1 (A): "
  };
  const Case kCases[] = {
      {"set date_format DD/MM/YYYY", "date", "31/02/1994",
       "31/02/1994 is not a date in DD/MM/YYYY: February has no day 31"},
      {"", "date", "2/29/1900", "2/29/1900 is not a date in MM/DD/YY: February 1900 has no day 29"},
      {"", "date", "13/1/88", "13/1/88 is not a date in MM/DD/YY: it names no month 1-12"},
      {"", "date", "\"3/4/88 BC\"", "3/4/88 BC is not a date in MM/DD/YY: it has more fields than the picture"},
      {"", "date", "12:1:88", "12:1:88 is not a date in MM/DD/YY: ':' belongs in a time"},
      {"database D kind 2", "date", "2/3", "2/3 is not a date in MM/DD/YY: it needs its three fields"},
      {"", "time", "25:00:00", "25:00:00 is not a time in HH:MM:SS: the hour does not lie in 0-23"},
      {"database D kind 2", "time", "24:30", "24:30 is not a time in H:M or H:M:S: 24 stands only for"},
      {"", "integer", "99999999999", "99999999999 is not an INTEGER: it lies outside -2147483648"},
      {"", "real", "1.5E40", "1.5E40 is not a REAL: it lies outside 1E-38 to 1E38"},
      {"", "double", "1.2.3", "1.2.3 is not a DOUBLE: a number has digits, one point"},
      {"", "dollar", "1E-3", "1E-3 is not a DOLLAR amount: it lies outside what a DOLLAR holds"},
      {"", "dollar", "12x", "12x is not a DOLLAR amount: an amount has digits"},
  };
  ScratchDir dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    std::string description = std::string(c.header) + "\ntable T\n  column A " + c.type +
                              "\n  row " + c.value + "\nend\n";
    std::string error;
    // A build that succeeds ends the whole test, while a wrong message below lets later cases run.
    ASSERT_FALSE(vqbuild_from_text(description, dir.file("E"), &error));
    const std::string expected = std::string("line 4: value 1 (A): ") + c.message;
    // Only the prefix is compared, so a message in the table may stop early, as "24 stands only
    // for" does.
    EXPECT_EQ(error.substr(0, expected.size()), expected);
  }
}

}  // namespace
