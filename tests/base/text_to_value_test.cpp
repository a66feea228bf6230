// tests/base/text_to_value_test.cpp: type codes and widths, the null value, and the
// conversion of text into every type's stored form with the status it leaves.
#include <array>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "dblib/dblib.h"
#include "dblib/base/frame.h"
#include "dblib/base/values.h"

using namespace dblib;

namespace {

// The fill differs from 0 and from the null value's bytes 0xFF and 0x7F, so stray zeros, blanks or
// null bytes all show up.
constexpr uint8_t kFill = 0xAA;

// An output area with guard bytes after the target width: a conversion writing past its width
// shows up as a changed guard.
struct Output {
  // The longest value written in these tests has 60 bytes, which leaves at least 20 guard bytes
  // behind it.
  std::array<uint8_t, 80> bytes;
  Output() { bytes.fill(kFill); }
  // The value is copied out with memcpy, here and in the two readers below, because reading the
  // byte array through a cast pointer would break the aliasing and alignment rules.
  int32_t i32() const { int32_t v; std::memcpy(&v, bytes.data(), 4); return v; }
  float f32() const { float v; std::memcpy(&v, bytes.data(), 4); return v; }
  double f64() const { double v; std::memcpy(&v, bytes.data(), 8); return v; }
  // Called with 0, this tells that nothing at all was written, which is what the tests demand of a
  // failed conversion.
  bool untouched_from(int from) const {
    for (size_t i = static_cast<size_t>(from); i < bytes.size(); ++i)
      if (bytes[i] != kFill) return false;
    return true;
  }
};

class TextToValue : public testing::Test {
 protected:
  // Tests change formats, the null text and number characters freely; calling Vqstart() before
  // each one restores the defaults, so no clean-up is needed afterwards.
  void SetUp() override { Vqstart(); }
  // Converts text, declaring its own length, and checks nothing beyond width was written.
  int convert(const char* text, int type, Output* out, int kind = kDbKindVqf) {
    // The length goes both ways: the declared length goes in, and for NOTE the trimmed length
    // comes back. The width below is therefore worked out after the call.
    int length = static_cast<int>(std::strlen(text));
    int result = text_to_value(kind, text, out->bytes.data(), type, &length);
    int width = stored_width(type, length);
    // Four bytes are always allowed, because a null value fills four whatever the type, and an
    // unknown type writes a four-byte zero although its stored width is 0.
    EXPECT_TRUE(out->untouched_from(width < 4 ? 4 : width)) << "wrote past the value";
    return result;
  }
};

TEST_F(TextToValue, TypeTable) {
  struct TypeRow { int code; const char* name; int stored, display; };
  const TypeRow kTypes[] = {{0, "????", 0, 0},   {1, "INTEGER", 4, 11}, {2, "REAL", 4, 11},
                            {3, "TEXT", 4, 9},   {4, "DATE", 4, 8},     {5, "TIME", 4, 8},
                            {6, "DOLLAR", 8, 24}, {7, "DOUBLE", 8, 16}, {8, "NOTE", 4, 9},
                            {9, "????", 0, 0},   {-9, "????", 0, 0},    {INT32_MIN, "????", 0, 0}};
  for (const TypeRow& t : kTypes) {
    SCOPED_TRACE(t.code);
    EXPECT_STREQ(type_name(t.code), t.name);
    // INT32_MIN has no positive counterpart, so negating it would overflow. It is looked up only
    // as it stands.
    if (t.code != INT32_MIN) {
      // The sign of a type code is ignored: -3 gives the same name as 3.
      EXPECT_STREQ(type_name(-t.code), t.name);
    }
    EXPECT_EQ(stored_width(t.code, 0), t.stored);
    EXPECT_EQ(display_width(t.code, 0), t.display);
    if (t.code >= 1 && t.code <= 8) {
      EXPECT_EQ(type_from_name(t.name), t.code);
      std::string lower(t.name, 3);
      // Adding 32 turns an ASCII capital into its small letter, 'I' (73) into 'i' (105). This
      // works because the first three characters of all eight names are capitals.
      for (char& c : lower) c = static_cast<char>(c + 32);
      EXPECT_EQ(type_from_name(lower.c_str()), t.code);
    }
  }
  EXPECT_EQ(type_from_name("DOUBLE PRECISION"), kTypeDouble);  // three characters decide
  EXPECT_EQ(type_from_name("DO"), 0);                          // too short to agree
  EXPECT_EQ(type_from_name("XYZ"), 0);
  EXPECT_EQ(type_from_name(nullptr), 0);
}

TEST_F(TextToValue, WidthsFollowLengthAndPictures) {
  struct WidthCase { int length, stored, display; };
  // A stored TEXT is rounded up to an even width of at least 4, so 5 takes 6 bytes and 255 takes
  // 256. The display width is not rounded but is never below 9.
  const WidthCase kText[] = {{1, 4, 9}, {4, 4, 9}, {5, 6, 9}, {6, 6, 9}, {9, 10, 9},
                             {10, 10, 10}, {255, 256, 255}};
  for (const WidthCase& c : kText) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(stored_width(kTypeText, c.length), c.stored);
    EXPECT_EQ(display_width(-kTypeText, c.length), c.display);
  }
  std::strcpy(lib_settings.date_format, "MMM DD, YYYY");
  std::strcpy(lib_settings.time_format, "HH:MM");
  // Dates and times are as wide as their current pictures: "MMM DD, YYYY" has 12 characters and
  // "HH:MM" has 5.
  EXPECT_EQ(display_width(kTypeDate, 0), 12);
  EXPECT_EQ(display_width(kTypeTime, 0), 5);
}

TEST_F(TextToValue, NullValue) {
  uint8_t v[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(is_null_value(v));
  set_null_value(v);
  // Only the first four bytes make a value null. Bytes 5 to 8 stay as they were, so the rest of an
  // eight-byte value means nothing once it is null.
  EXPECT_EQ((std::array<uint8_t, 8>{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]}),
            (std::array<uint8_t, 8>{0xFF, 0xFF, 0xFF, 0x7F, 5, 6, 7, 8}));
  EXPECT_TRUE(is_null_value(v));
  // All four bytes must match: with the last one changed the value is four 0xFF bytes, which is an
  // ordinary -1.
  v[3] = 0xFF;
  EXPECT_FALSE(is_null_value(v));

  // Four characters decide. "-0-" counts as if a blank followed it and "-0- abc" matches before
  // its fifth character, while "-0-x" differs at the fourth.
  for (const char* text : {"-0-", "-0- ", "-0-  ", "-0- abc"}) EXPECT_TRUE(is_null_text(text)) << text;
  for (const char* text : {"-0", "-0-x", "", "0"}) EXPECT_FALSE(is_null_text(text)) << text;
}

// The null text and an empty text are the null value for every type and both kinds, and only
// the four null bytes are written.
TEST_F(TextToValue, NullTextIsNullForEveryType) {
  for (int kind : {kDbKindVqf, kDbKindVqs}) {
    for (int type = 1; type <= 8; ++type) {
      for (const char* text : {"-0-", "-0-   ", "", "    ", "\t"}) {
        SCOPED_TRACE(testing::Message() << kind << " " << type_name(type) << " '" << text << "'");
        Output out;
        // A status other than 0 is planted so that the check below proves a successful conversion
        // clears it.
        lib_status = 55;
        EXPECT_EQ(convert(text, type, &out, kind), 0);
        EXPECT_EQ(lib_status, 0);
        EXPECT_TRUE(is_null_value(out.bytes.data()));
        EXPECT_TRUE(out.untouched_from(4));
      }
    }
  }
}

// A database's own null text (loaded without its trailing blanks) is matched case-blind over
// the first four characters, and a shorter value is filled with the pad character first.
TEST_F(TextToValue, NullTextAndPadCharacterFromSettings) {
  struct NullCase { const char* null_text; char pad; const char* text; bool is_null; };
  // With '_' as the pad character "N/A" becomes "N/A_" and matches the null text; with a blank it
  // becomes "N/A " and is stored as ordinary text. "nulx" fails because its fourth character is
  // not a blank.
  const NullCase kCases[] = {
      {"nul", ' ', "NUL", true},     {"nul", ' ', "nul x", true},   {"nul", ' ', "nulx", false},
      {"nul", ' ', "-0-", false},    {"N/A_", '_', "N/A", true},    {"N/A_", ' ', "N/A", false},
  };
  for (const NullCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.null_text << " pad '" << c.pad << "' " << c.text);
    std::strcpy(lib_settings.null_text, c.null_text);
    lib_settings.special_chars[0] = c.pad;
    Output out;
    EXPECT_EQ(convert(c.text, kTypeText, &out), 0);
    EXPECT_EQ(is_null_value(out.bytes.data()), c.is_null);
    if (!c.is_null) {
      // Only the given characters are compared, since what follows a short text is padding.
      EXPECT_EQ(std::memcmp(out.bytes.data(), c.text, std::strlen(c.text)), 0);
    }
  }
}

TEST_F(TextToValue, UnknownTypeWritesZero) {
  Output out;
  // An unknown type is not an error: the call returns 0 and stores a four-byte zero, so callers
  // cannot detect a bad type code from the result.
  EXPECT_EQ(convert("abc", 9, &out), 0);
  EXPECT_EQ(out.i32(), 0);
  EXPECT_TRUE(out.untouched_from(4));
}

// For INTEGER the result doubles as the expected status word, since the two agree on success and
// on failure.
struct IntegerCase { const char* text; int result; int32_t value; };

TEST_F(TextToValue, Integer) {
  // A blank ends the number, so "12 34" gives 12, and in "1-2" the later sign ends it at 1. Two
  // later signs, as in "1+2-3", are refused, and so is any letter or decimal point. A sign alone
  // counts as 0.
  const IntegerCase kCases[] = {
      {"12 34", 0, 12},       {"1-2", 0, 1},           {"  -42", 0, -42},
      {"+7", 0, 7},           {"-", 0, 0},             {"2147483647", 0, INT32_MAX},
      {"-2147483648", 0, INT32_MIN},
      {"0000000000000000012", 0, 12},                  // longer than 12 characters, fits
      {"       -2147483648", 0, INT32_MIN},
      {"2147483648", 100, 0}, {"99999999999", 100, 0}, // beyond 32 bits: refused, not wrapped
      {"12345678901234567890", 100, 0},
      {"1+2-3", 100, 0},      {"--1", 100, 0},         {"1.5", 100, 0},
      {"12a", 100, 0},        {"1e3", 100, 0},
  };
  for (const IntegerCase& c : kCases) {
    SCOPED_TRACE(c.text);
    Output out;
    EXPECT_EQ(convert(c.text, kTypeInteger, &out), c.result);
    EXPECT_EQ(lib_status, c.result);
    // On failure the target keeps its old bytes, so a caller must look at the result before using
    // the value.
    if (c.result == 0) EXPECT_EQ(out.i32(), c.value);
    else EXPECT_TRUE(out.untouched_from(0));
  }
}

struct RealCase { const char* text; int result; double value; };

TEST_F(TextToValue, RealAndDouble) {
  // result for REAL; DOUBLE fails only where REAL fails with 100, and for an overflow.
  const RealCase kCases[] = {
      {"1.5", 0, 1.5},           {"-2.25", 0, -2.25},      {"1,234.5", 0, 1234.5},
      {"1 000", 0, 1000},        {".5", 0, 0.5},           {"5.", 0, 5},
      {"-.5", 0, -0.5},          {"+", 0, 0},              {"1.5e3", 0, 1500},
      {"2E-3", 0, 0.002},        {"1e+2", 0, 100},         {"1e38", 0, 1e38},
      {"0e99", 0, 0},            {"0.0", 0, 0},
      {"1.5E40", -1, 1.5e40},    {"1e-39", -1, 1e-39},     {"-3e38", -1, -3e38},
      {"1.2.3", 100, 0},         {"1e1234", 100, 0},       {"1e", 100, 0},
      {"e5", 100, 0},            {".", 100, 0},            {"--1", 100, 0},
      {"-.-5", 100, 0},          {"1x", 100, 0},           {"1e5e2", 100, 0},
  };
  for (const RealCase& c : kCases) {
    SCOPED_TRACE(c.text);
    Output real;
    EXPECT_EQ(convert(c.text, kTypeReal, &real), c.result);
    EXPECT_EQ(lib_status, c.result);
    // The expected value is narrowed to float first, because 0.002 as a float is not equal to
    // 0.002 as a double.
    if (c.result == 0) EXPECT_EQ(real.f32(), static_cast<float>(c.value));
    else EXPECT_TRUE(real.untouched_from(0));

    Output dbl;
    // A number outside REAL's range is still good for DOUBLE, so -1 turns into 0 while 100 stays:
    // "1.5E40" fails as REAL and is stored as DOUBLE.
    int dbl_result = c.result == 100 ? 100 : 0;
    EXPECT_EQ(convert(c.text, kTypeDouble, &dbl), dbl_result);
    EXPECT_EQ(lib_status, dbl_result);
    if (dbl_result == 0) EXPECT_DOUBLE_EQ(dbl.f64(), c.value);
    else EXPECT_TRUE(dbl.untouched_from(0));
  }
}

TEST_F(TextToValue, DoubleBeyondItsRange) {
  Output out;
  EXPECT_EQ(convert("1e999", kTypeDouble, &out), 100);   // never an infinity
  EXPECT_TRUE(out.untouched_from(0));
  Output tiny;
  EXPECT_EQ(convert("1e-999", kTypeDouble, &tiny), 0);   // too small: 0
  EXPECT_EQ(tiny.f64(), 0.0);
  Output real;
  // DOUBLE takes this tiny number as 0, but REAL reports it as out of range. A zero that was
  // really written, such as "0e99", is accepted by REAL.
  EXPECT_EQ(convert("1e-999", kTypeReal, &real), -1);
  EXPECT_TRUE(real.untouched_from(0));
  EXPECT_EQ(lib_status, -1);
}

TEST_F(TextToValue, NumberCharactersFromSettings) {
  // The two characters swap roles, so a conversion with fixed characters would misread the next
  // text.
  lib_settings.decimal_char = ',';
  lib_settings.thousands_char = '.';
  Output out;
  EXPECT_EQ(convert("1.234,5", kTypeDouble, &out), 0);
  EXPECT_DOUBLE_EQ(out.f64(), 1234.5);
  // DOLLAR keeps its own fixed characters.
  EXPECT_EQ(convert("1,234.5", kTypeDollar, &out), 0);
  int16_t w[4];
  std::memcpy(w, out.bytes.data(), 8);
  // The amount is held in hundredths, split into words of four decimal digits with the lowest
  // first: 1234.50 is 123450, which is 12 * 10000 + 3450.
  EXPECT_EQ((std::array{w[0], w[1], w[2], w[3]}), (std::array<int16_t, 4>{3450, 12, 0, 0}));
}

TEST_F(TextToValue, TextAndNote) {
  Output out;
  // For TEXT the length is the column's width: three characters are stored, three blanks fill the
  // rest, and the length comes back unchanged.
  int length = 6;
  EXPECT_EQ(text_to_value(kDbKindVqf, "abc", out.bytes.data(), kTypeText, &length), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.bytes.data()), 6), "abc   ");
  EXPECT_TRUE(out.untouched_from(6));
  EXPECT_EQ(length, 6);

  Output note;
  // For NOTE trailing blanks are dropped and the length is an output too: 5 goes in and 3 comes
  // back, with nothing written after the third byte.
  length = 5;
  EXPECT_EQ(text_to_value(kDbKindVqf, "abc  ", note.bytes.data(), kTypeNote, &length), 0);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(note.bytes.data()), 3), "abc");
  EXPECT_TRUE(note.untouched_from(3));

  // A text longer than its column is cut at the declared length.
  Output cut;
  length = 4;
  EXPECT_EQ(text_to_value(kDbKindVqf, "abcdefgh", cut.bytes.data(), kTypeText, &length), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(cut.bytes.data()), 4), "abcd");
  EXPECT_TRUE(cut.untouched_from(4));

  // TEXT is not limited to the 30 characters that decide nullness.
  std::string long_text(50, 'x');
  long_text += "yz";
  Output wide;
  // The text has 52 characters, so a width of 60 adds 8 blanks. This checks the copy beyond
  // character 30 and the padding together.
  length = 60;
  EXPECT_EQ(text_to_value(kDbKindVqf, long_text.c_str(), wide.bytes.data(), kTypeText, &length), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(wide.bytes.data()), 60), long_text + "        ");
  EXPECT_TRUE(wide.untouched_from(60));
}

TEST_F(TextToValue, DatesTimesAndDollarsByKind) {
  struct KindCase { int kind, type; const char* text; int result; std::array<uint8_t, 4> bytes; };
  // The expected day number comes from date_to_day(), so the test checks how the text is read and
  // stored, not how days are counted.
  const int32_t day = date_to_day(1988, 1, 2);
  const auto le = [](int32_t v) {
    return std::array<uint8_t, 4>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                                  static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  };
  // The kind decides the layout. kDbKindVqf stores one number: 10:30PM is 22 * 3600 + 30 * 60 =
  // 81000 seconds. kDbKindVqs stores parts: the year less 1900, then month and day in bytes 2 and
  // 3, or the hour with the minute in byte 2. The failure codes differ as well: 2/29/1900 gives 9
  // for one kind and 1 for the other.
  const KindCase kCases[] = {
      {kDbKindVqf, kTypeDate, "1/2/88", 0, le(day)},
      {kDbKindVqs, kTypeDate, "1/2/88", 0, {88, 0, 1, 2}},
      {kDbKindVqs, kTypeDate, "1/2/2000", 0, {100, 0, 1, 2}},
      {kDbKindVqf, kTypeDate, "2/29/1900", 9, {}},
      {kDbKindVqs, kTypeDate, "2/29/1900", 1, {}},
      {kDbKindVqf, kTypeTime, "10:30PM", 0, le(81000)},
      {kDbKindVqs, kTypeTime, "10:30P", 0, {22, 0, 30, 0}},
      {kDbKindVqf, kTypeTime, "24:00", 3, {}},
      {kDbKindVqs, kTypeTime, "25:00", 7, {}},
      {kDbKindVqf, kTypeDollar, "1E-3", 102, {}},
      {kDbKindVqs, kTypeDollar, "1E40000", 101, {}},
  };
  for (const KindCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.text);
    Output out;
    EXPECT_EQ(convert(c.text, c.type, &out, c.kind), c.result);
    // The status word is 100 for every failure here; the exact reason, such as 9 or 102, is found
    // only in the return value.
    EXPECT_EQ(lib_status, c.result == 0 ? 0 : 100);
    if (c.result == 0) {
      EXPECT_EQ((std::array{out.bytes[0], out.bytes[1], out.bytes[2], out.bytes[3]}), c.bytes);
    } else {
      EXPECT_TRUE(out.untouched_from(0));
    }
  }
  Output dollar;
  EXPECT_EQ(convert("-12.5", kTypeDollar, &dollar), 0);
  int16_t w[4];
  std::memcpy(w, dollar.bytes.data(), 8);
  // -12.50 is -1250 hundredths, which fits the lowest word. That word carries the sign and the
  // others stay 0.
  EXPECT_EQ((std::array{w[0], w[1], w[2], w[3]}), (std::array<int16_t, 4>{-1250, 0, 0, 0}));
}

// Only the first 30 characters (and never more than the declared length) are read for values
// other than TEXT and NOTE; a NUL ends the text early.
TEST_F(TextToValue, WorkTextBounds) {
  Output out;
  // Two digits and 28 blanks fill the 30 characters exactly, so "34" starts at the first character
  // that is not read.
  std::string padded = "12" + std::string(28, ' ') + "34";  // "34" lies beyond 30 characters
  int length = static_cast<int>(padded.size());
  EXPECT_EQ(text_to_value(kDbKindVqf, padded.c_str(), out.bytes.data(), kTypeInteger, &length), 0);
  EXPECT_EQ(out.i32(), 12);

  // The declared length wins over the terminator: only "12" of "1234" is read.
  length = 2;
  EXPECT_EQ(text_to_value(kDbKindVqf, "1234", out.bytes.data(), kTypeInteger, &length), 0);
  EXPECT_EQ(out.i32(), 12);

  // This array has no terminator at its end, so the declared length of 4 is what bounds the read;
  // 'x' would make the number invalid if it were reached.
  const char with_nul[] = {'7', '\0', 'x', 'y'};
  length = 4;
  EXPECT_EQ(text_to_value(kDbKindVqf, with_nul, out.bytes.data(), kTypeInteger, &length), 0);
  EXPECT_EQ(out.i32(), 7);

  // Thirty blanks and then a value: nothing is left of the first 30, so the value is null.
  std::string late = std::string(30, ' ') + "abc";
  Output text;
  length = 40;
  EXPECT_EQ(text_to_value(kDbKindVqf, late.c_str(), text.bytes.data(), kTypeText, &length), 0);
  EXPECT_TRUE(is_null_value(text.bytes.data()));
  EXPECT_TRUE(text.untouched_from(4));
}

TEST_F(TextToValue, BadArguments) {
  Output out;
  int length = 3;
  // Without a target or a length there is nothing to convert into or measure by, so the call fails
  // with 100 and sets the status to match.
  EXPECT_EQ(text_to_value(kDbKindVqf, "123", nullptr, kTypeInteger, &length), 100);
  EXPECT_EQ(lib_status, 100);
  EXPECT_EQ(text_to_value(kDbKindVqf, "123", out.bytes.data(), kTypeInteger, nullptr), 100);
  length = 3;
  // A null text is not an error but counts as empty, and so becomes the null value.
  EXPECT_EQ(text_to_value(kDbKindVqf, nullptr, out.bytes.data(), kTypeInteger, &length), 0);
  EXPECT_TRUE(is_null_value(out.bytes.data()));
  // A negative length is treated as 0: no character is read and the result is again null, even for
  // the text "abc".
  length = -5;
  Output neg;
  EXPECT_EQ(text_to_value(kDbKindVqf, "abc", neg.bytes.data(), kTypeText, &length), 0);
  EXPECT_TRUE(is_null_value(neg.bytes.data()));
  EXPECT_TRUE(neg.untouched_from(4));
}

}  // namespace

namespace {

// Texts built from the characters the conversions react to, for every type and both kinds:
// each conversion ends with a defined status, writes only within the value, and a failure
// writes nothing.
TEST_F(TextToValue, ArbitraryTextsStayInBounds) {
  const char kAlphabet[] = "0123456789 +-.,:$/eEaApPmMbBcCdDfF\t-0x";
  uint32_t seed = 12345;
  // The fixed seed gives the same texts on every run, so a failure can be repeated. Unsigned
  // arithmetic wraps by definition, and the shift drops the low bits, which vary least in this
  // kind of generator.
  auto next = [&seed] { seed = seed * 1103515245u + 12345u; return seed >> 16; };
  char text[48];
  for (int round = 0; round < 20000; ++round) {
    int n = static_cast<int>(next() % 40);
    // The array's terminator is left out of the choice, so no text ends before its n characters.
    for (int i = 0; i < n; ++i) text[i] = kAlphabet[next() % (sizeof kAlphabet - 1)];
    text[n] = '\0';
    // The range 0 to 9 includes both unknown codes next to the eight types, so their four-byte
    // zero is tested as well.
    int type = static_cast<int>(next() % 10);
    int kind = next() % 2 ? kDbKindVqf : kDbKindVqs;
    Output out;
    // TEXT gets a width unrelated to the text, so some texts are cut and others padded; the other
    // types declare their true length.
    int length = type == kTypeText ? static_cast<int>(next() % 40) : n;
    int result = text_to_value(kind, text, out.bytes.data(), type, &length);
    SCOPED_TRACE(testing::Message() << "'" << text << "' type " << type << " kind " << kind);
    // TEXT and NOTE are held to the length left by the call, not to the rounded stored width: a
    // TEXT of 5 may write 5 bytes and not 6. Four bytes remain allowed for the null value.
    int width = type == kTypeText || type == kTypeNote ? (length > 4 ? length : 4)
                                                       : stored_width(type, length);
    ASSERT_TRUE(out.untouched_from(width < 4 ? 4 : width));
    if (result == 0) {
      ASSERT_EQ(lib_status, 0);
    } else {
      // Only -1 reaches the status word unchanged; any other failure code must appear there as
      // 100.
      ASSERT_EQ(lib_status, result == -1 ? -1 : 100);
      ASSERT_TRUE(out.untouched_from(0));
    }
  }
}

}  // namespace
