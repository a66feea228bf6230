// tests/public/value_calls_test.cpp: the value calls on rows of built databases: every type's
// typed read and text in the database's own pictures, both kinds, nulls, refusals by type, and
// values that do not lie inside the row.
#include <cstring>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

// Builds a database from a text description, opens it and keeps a copy of the first row of table
// T, on which the tests then run the value calls. load() must come first, since it sets the
// handle, the column list and the row that column() and text() work on. Whatever it opens or is
// given goes into lists that TearDown() releases.
class ValueCallsTest : public DbDirTest {
 protected:
  void TearDown() override {
    // Cursors go first, because Vqclosedb() refuses a database that still has one open; the files
    // can be removed only after that.
    for (TableCursor* c : cursors_) Vqclosetable(c);
    for (void* l : lists_) Vqfree(l);
    for (DbHandle* db : dbs_) Vqclosedb(db);
    DbDirTest::TearDown();
  }

  // Builds the description as database `name` and reads the first row of table T.
  void load(const std::string& description, const std::string& name, int kind = kDbKindVqf) {
    std::string error;
    ASSERT_TRUE(vqbuild_from_text(description, base(name), &error)) << error;
    db_ = Vqopendb(base(name).c_str(), static_cast<int16_t>(kind));
    ASSERT_NE(db_, nullptr);
    // Recorded at once, so that TearDown() still closes the database when a later check in load()
    // fails.
    dbs_.push_back(db_);
    columns_ = static_cast<const ColumnListEntry*>(Vqcolumnlist(db_, "T", nullptr));
    ASSERT_NE(columns_, nullptr);
    lists_.push_back(const_cast<ColumnListEntry*>(columns_));
    TableCursor* cursor = Vqopentable(db_, "T");
    ASSERT_NE(cursor, nullptr);
    cursors_.push_back(cursor);
    const char* row = Vqnextrow(cursor);
    ASSERT_NE(row, nullptr);
    // A copy of the row's actual length, so that a test can alter it or claim a shorter one.
    row_.assign(row, row + cursor->row_bytes);
  }

  // An entry with an empty name ends the list. An unknown name fails the test but still returns
  // the first entry, so callers need no null check.
  const ColumnListEntry* column(const char* name) const {
    for (const ColumnListEntry* c = columns_; c->name[0] != '\0'; ++c)
      if (std::strcmp(c->name, name) == 0) return c;
    ADD_FAILURE() << "no column " << name;
    return columns_;
  }
  int32_t row_bytes() const { return static_cast<int32_t>(row_.size()); }

  // A refusal comes back as "(status N)", which shows up in the failed comparison. Texts must stay
  // shorter than the buffer: Vqtext() returns the whole length even when it cuts the text.
  std::string text(const char* name) {
    char buf[128];
    int32_t n = Vqtext(db_, row_.data(), row_bytes(), column(name), buf, sizeof buf);
    if (n < 0) return "(status " + std::to_string(status()) + ")";
    return std::string(buf, static_cast<size_t>(n));
  }

  // These three belong to the latest load(); the lists below keep everything from every load()
  // until TearDown().
  DbHandle* db_ = nullptr;
  const ColumnListEntry* columns_ = nullptr;
  std::vector<char> row_;
  std::vector<TableCursor*> cursors_;
  std::vector<void*> lists_;
  std::vector<DbHandle*> dbs_;
};

// The first eight columns have a type each, and Z adds a null. The date, time, currency and null
// settings are all given, so the expected texts follow from this description alone.
const char kKind1[] = R"(
set date_format DD/MM/YYYY
set time_format "HH:MM:SS AM"
set currency_symbol "EUR "
set currency_words 1 1 0 2
set null_text "nil "
table T
  column I integer
  column R real
  column D double
  column S text 10
  column DT date
  column TM time
  column M dollar
  column N note
  column Z integer
  row -42 | 1.5 | 0.1 | "ab c  " | 29/02/1988 | 22:30:15 | -1234567.89 | "a note" | null
end
)";

// Each type's typed read and its text in the database's settings.
TEST_F(ValueCallsTest, KindOneValuesAndTheirText) {
  load(kKind1, "K1");
  int32_t i = 0;
  ASSERT_EQ(Vqinteger(row_.data(), row_bytes(), column("I"), &i), 1);
  EXPECT_EQ(i, -42);
  double r = 0, d = 0;
  ASSERT_EQ(Vqdouble(row_.data(), row_bytes(), column("R"), &r), 1);
  // 1.5 has an exact binary form, so plain equality holds. 0.1 below has none, and equals the
  // literal only if the stored double comes back unrounded.
  EXPECT_EQ(r, 1.5);
  ASSERT_EQ(Vqdouble(row_.data(), row_bytes(), column("D"), &d), 1);
  EXPECT_EQ(d, 0.1);
  int32_t y = 0, mo = 0, dd = 0, h = 0, mi = 0, s = 0;
  ASSERT_EQ(Vqdate(db_, row_.data(), row_bytes(), column("DT"), &y, &mo, &dd), 1);
  // Packs three parts into one number, so one comparison checks them all: 1988 * 10000 + 2 * 100 +
  // 29 = 19880229.
  EXPECT_EQ(y * 10000 + mo * 100 + dd, 19880229);
  ASSERT_EQ(Vqtime(db_, row_.data(), row_bytes(), column("TM"), &h, &mi, &s), 1);
  EXPECT_EQ(h * 10000 + mi * 100 + s, 223015);
  int64_t cents = 0;
  ASSERT_EQ(Vqdollar(row_.data(), row_bytes(), column("M"), &cents), 1);
  // The amount is a whole number of cents, so -1234567.89 reads as -123456789 with no rounding.
  EXPECT_EQ(cents, -123456789);
  const char* note = nullptr;
  int32_t length = 0;
  ASSERT_EQ(Vqnote(row_.data(), row_bytes(), column("N"), &note, &length), 1);
  // The text is taken by its length, with no reliance on a closing zero.
  EXPECT_EQ(std::string(note, static_cast<size_t>(length)), "a note");

  struct TextCase { const char* column; const char* text; };
  // The texts differ from the description where a rule applies: S loses its trailing blanks but
  // keeps the inner one, 22:30:15 turns into 10:30:15 PM, and the blanks that end "EUR " and "nil
  // " do not appear.
  const TextCase kTexts[] = {{"I", "-42"},        {"R", "1.5"},
                             {"D", "0.1"},        {"S", "ab c"},
                             {"DT", "29/02/1988"}, {"TM", "10:30:15 PM"},
                             {"M", "-EUR1.234.567,89"}, {"N", "a note"},
                             {"Z", "nil"}};
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(text(c.column), c.text);
  }
  EXPECT_EQ(Vqisnull(row_.data(), row_bytes(), column("Z")), 1);
  EXPECT_EQ(Vqisnull(row_.data(), row_bytes(), column("I")), 0);
}

// Kind 2 keeps dates and times packed; its date picture comes from the database.
TEST_F(ValueCallsTest, KindTwoPackedDatesAndTimes) {
  load(R"(
database T kind 2
set date_format YYYY/MMM/DD
table T
  column DT date
  column TM time
  row 2024/feb/29 | 7:05:09
end
)", "K2", kDbKindVqs);
  int32_t y = 0, mo = 0, dd = 0, h = 0, mi = 0, s = 0;
  ASSERT_EQ(Vqdate(db_, row_.data(), row_bytes(), column("DT"), &y, &mo, &dd), 1);
  EXPECT_EQ(y * 10000 + mo * 100 + dd, 20240229);
  ASSERT_EQ(Vqtime(db_, row_.data(), row_bytes(), column("TM"), &h, &mi, &s), 1);
  EXPECT_EQ(h * 10000 + mi * 100 + s, 70509);
  // The month was given as "feb" and comes back as "Feb"; the hour 7 is padded to 07 below.
  EXPECT_EQ(text("DT"), "2024/Feb/29");
  EXPECT_EQ(text("TM"), "07:05:09");
}

// Refusals: the wrong type (327, also for the column list's end entry), a null value (104), a
// value outside the row (13), a stored date that is none (100), and a text buffer too small (cut,
// with the whole length returned).
TEST_F(ValueCallsTest, RefusalsAndShortBuffers) {
  load(kKind1, "K1");
  int32_t i = 0;
  double d = 0;
  EXPECT_EQ(Vqinteger(row_.data(), row_bytes(), column("R"), &i), 0);
  EXPECT_EQ(status(), kStatusTypeMismatch);
  EXPECT_EQ(Vqdouble(row_.data(), row_bytes(), column("I"), &d), 0);
  EXPECT_EQ(status(), kStatusTypeMismatch);
  EXPECT_EQ(Vqinteger(row_.data(), row_bytes(), column("Z"), &i), 0);
  EXPECT_EQ(status(), kStatusNullValue);

  // A row cut short: the NOTE's text and the last columns lie outside it.
  const int32_t short_row = column("N")->offset + 2;
  EXPECT_EQ(Vqisnull(row_.data(), short_row, column("N")), -1);
  EXPECT_EQ(status(), kStatusInvalidColumn);
  const char* note = nullptr;
  int32_t length = 0;
  EXPECT_EQ(Vqnote(row_.data(), short_row, column("N"), &note, &length), 0);
  EXPECT_EQ(status(), kStatusInvalidColumn);
  EXPECT_EQ(Vqinteger(row_.data(), row_bytes(), nullptr, &i), 0);
  EXPECT_EQ(status(), kStatusParameterRange);
  // The column list's end entry names no type: no value, null or not, and no text.
  const ColumnListEntry* end = columns_;
  while (end->name[0] != '\0') ++end;
  EXPECT_EQ(Vqisnull(row_.data(), row_bytes(), end), -1);
  EXPECT_EQ(status(), kStatusTypeMismatch);
  char none[8];
  EXPECT_EQ(Vqtext(db_, row_.data(), row_bytes(), end, none, sizeof none), -1);
  EXPECT_EQ(status(), kStatusTypeMismatch);

  std::vector<char> broken = row_;
  std::memset(broken.data() + column("DT")->offset, 0, 4);  // day number 0
  int32_t y = 0, mo = 0, dd = 0;
  EXPECT_EQ(Vqdate(db_, broken.data(), row_bytes(), column("DT"), &y, &mo, &dd), 0);
  EXPECT_EQ(status(), kStatusInvalidFormat);
  char small[4];
  EXPECT_EQ(Vqtext(db_, broken.data(), row_bytes(), column("DT"), small, sizeof small), -1);
  EXPECT_EQ(status(), kStatusInvalidFormat);

  std::memset(small, 'x', sizeof small);
  EXPECT_EQ(Vqtext(db_, row_.data(), row_bytes(), column("DT"), small, sizeof small), 10);
  EXPECT_EQ(std::string(small), "29/");
  EXPECT_EQ(Vqtext(db_, row_.data(), row_bytes(), column("DT"), nullptr, 0), 10);
}

}  // namespace
