// tests/dictionary/dictionary_decoders_test.cpp: the decoders of the system tables on rows and
// names laid out by hand: names made WHERE values and clauses in the database's own special
// characters, a COMPCOLS expression's pieces and operands (and rows too short for them), and the
// walk over a form's rows that stops where the rows end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/computed_columns.h"
#include "dictionary/forms.h"
#include "dictionary/names.h"

namespace {

// Names become one quoted value; without a quote character in the database, one bare word or
// nothing.
TEST(WhereValue, NamesBecomeOneValue) {
  DbHandle no_quote{};
  const int16_t chars[6] = {'_', ';', '$', ';', 0, '+'};
  std::copy(chars, chars + 6, no_quote.settings.special_chars);
  struct Case { const DbHandle* db; std::string name; bool ok; std::string value; };
  const Case cases[] = {
      {nullptr, "ORDERS  ", true, "\"ORDERS\""},
      {nullptr, "A\"B) OR", true, "\"A\"\"B) OR\""},
      {nullptr, "TOOLONGNAME", true, "\"TOOLONGN\""},
      {&no_quote, "ORDERS  ", true, "ORDERS"},
      {&no_quote, "A\"B,C", true, "A\"B,C"},
      {&no_quote, "A B", false, ""},
      {&no_quote, "A_B", false, ""},
      {&no_quote, "A;B", false, ""},
      {&no_quote, "P(Q", false, ""},
      {&no_quote, "A=B", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string value;
    EXPECT_EQ(where_value(c.db, c.name, &value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

// The words of a clause are separated by the database's blank character, or by its delimiter
// when the blank character could be part of a word.
TEST(WhereClause, WordsSeparatedByTheDatabasesOwnCharacter) {
  EXPECT_EQ(where_clause(nullptr, {"FNAME", "EQ", "\"F\""}), "WHERE FNAME EQ \"F\"");
  DbHandle db{};
  const int16_t chars[6] = {'X', ';', '$', ';', '\'', '+'};
  std::copy(chars, chars + 6, db.settings.special_chars);
  EXPECT_EQ(where_clause(&db, {"FNAME", "EQ", "'F'"}), "WHERE;FNAME;EQ;'F'");
  db.settings.special_chars[0] = '_';
  EXPECT_EQ(where_clause(&db, {"FNAME", "EQ", "'F'"}), "WHERE_FNAME_EQ_'F'");
}

// A COMPCOLS row laid out by hand: E = 20 (operand table at byte 40), P = 50 (expression at
// byte 100, its word count at 98).
struct ExpressionRow {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(200, 0);
  ExpressionRow() {
    word(24, 20);
    word(28, 50);
  }
  void word(int at, int16_t v) {
    bytes[static_cast<size_t>(at)] = static_cast<uint8_t>(v & 0xFF);
    bytes[static_cast<size_t>(at) + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  }
  void operand(int entry, const char* name, int16_t quoted) {
    int at = 40 + 14 * (entry - 1);
    std::memcpy(bytes.data() + at, name, 8);
    word(at + 8, quoted);
  }
  void expression(const std::vector<int16_t>& words) {
    word(98, static_cast<int16_t>(words.size()));
    for (size_t i = 0; i < words.size(); ++i) word(100 + 2 * static_cast<int>(i), words[i]);
  }
};

TEST(DecodeComputedExpression, PiecesAndOperands) {
  // Operand names padded with blanks, or with NULs, which end a name as its last non-blank does.
  for (const char* pad : {"       ", "\0\0\0\0\0\0\0"}) {
    ExpressionRow row;
    row.operand(1, (std::string("A") + std::string(pad, 7)).c_str(), 1);
    row.operand(2, "        ", 0);
    row.operand(3, (std::string("QTY") + std::string(pad, 5)).c_str(), 0);
    // "x" (one character in one word), operand 0 (taken as entry 1), an empty piece, operand 2
    // (a blank name: one blank after the dot), " + " (three characters in two words), operand 3.
    row.expression({1, 'x', 0, 0, 2, 3, 0x2B20, 0x0020, 3});
    EXPECT_EQ(decode_computed_expression(row.bytes.data(), 200), "x'A'.  + .QTY");
    // The same row cut short: decoding stops where a piece would leave the row.
    EXPECT_EQ(decode_computed_expression(row.bytes.data(), 108), "x'A'");
    EXPECT_EQ(decode_computed_expression(row.bytes.data(), 20), "");
  }
}

TEST(DecodeComputedExpression, PositionsOutsideTheRowGiveNoText) {
  ExpressionRow row;
  row.word(28, -3);
  EXPECT_EQ(decode_computed_expression(row.bytes.data(), 200), "");
  ExpressionRow far;
  far.expression({0, 200});  // operand entry 200 lies far behind the row
  EXPECT_EQ(decode_computed_expression(far.bytes.data(), 200), "");
}

// The walk over rows laid out by hand: a form whose rows end inside a field record keeps the
// tables read so far and stops.
TEST(FormWalk, CutOffFormStops) {
  auto row = [](const std::string& data, bool plus) {
    std::vector<uint8_t> r(64, ' ');
    const std::string name = "F       ";
    std::copy(name.begin(), name.end(), r.begin());
    std::copy(data.begin(), data.end(), r.begin() + kFormDataOffset);
    r[kFormMarkOffset] = plus ? '+' : ' ';
    return r;
  };
  const std::vector<std::vector<uint8_t>> rows = {
      row("", false), row("", false),                  // the two layout records
      row("TABLE1      2", false), row("", false),      // table 1 with two field records
      row("", true), row("", false),                   // field record 1 in two rows
      row("", true),                                   // field record 2, cut off after its "+"
  };
  std::vector<uint8_t> header = row("         2", false);  // two table records
  for (size_t keep : {rows.size(), size_t{1}}) {
    SCOPED_TRACE(keep);
    size_t next = 0;
    FormRecord form = walk_form(header.data(), [&]() -> const uint8_t* {
      return next < keep ? rows[next++].data() : nullptr;
    });
    EXPECT_FALSE(form.complete);
    EXPECT_EQ(form.name, "F       ");
    EXPECT_EQ(form.tables, keep == 1 ? std::vector<std::string>{} : std::vector<std::string>{"TABLE1  "});
  }
}

}  // namespace
