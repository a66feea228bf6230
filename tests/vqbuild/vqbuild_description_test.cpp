// tests/vqbuild/vqbuild_description_test.cpp: what the builder makes of a description as a user
// writes it: errors that name their line and leave no files, values written the several ways a
// row line allows (dates and times in ISO 8601 form as well as in the database's pictures), and
// rows imported from CSV.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/vqbuild/vqbuild_support.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

TEST(VqbuildDescription, ErrorsNameTheLineAndWriteNothing) {
  struct ErrorCase {
    const char* description;
    const char* error;
  };
  const ErrorCase cases[] = {
      {"database X\nfrobnicate\n", "line 2: unknown statement \"frobnicate\""},
      {"table T\n  column A integer\n", "line 1: block is not closed with \"end\""},
      {"table T\n  column A blob\nend\n", "line 2: unknown type \"blob\""},
      {"table T\n  column A text\nend\n", "line 2: a TEXT column needs its length"},
      {"table LONGNAME9\nend\n", "line 1: table name \"LONGNAME9\" must have 1 to 8 characters"},
      {"table T\n  column A integer\n  row 1\n  row abc\nend\n",
       "line 4: value 1 (A): abc is not an INTEGER: only digits, blanks and one sign may be written"},
      {"table T\n  column A text 3\n  row abcd\nend\n",
       "line 3: value 1 (A): \"abcd\" is longer than the column's 3 characters"},
      {"table T\n  column A date\n  row 2/30/88\nend\n", "line 3: value 1 (A): 2/30/88 is not a date in MM/DD/YY: February has no day 30"},
      {"table T\n  column A integer\n  row 1 | 2\nend\n", "line 3: row has 2 values but the table has 1 columns"},
      {"table T\n  column A integer\nend\ntable T\nend\n", "line 4: table T is already defined"},
      {"view V\n  column A from NOWHERE\nend\n", "line 2: view V: no table NOWHERE"},
      {"table T\n  column A integer\n  row 1\nend\nfault next T 2 row 1\n", "line 5: table T has no row 2"},
      {"table T\n  column A integer\n  import missing.csv\nend\n", "line 3: cannot read missing.csv: No such file or directory"},
      {"table T\n  column A integer\n  row 1\n  placement 2\nend\n",
       "line 4: placement of table T is not an order of its rows 1-1"},
      {"database X kind 2\ntable T\n  column N note\nend\n", "line 3: a kind-2 database has no DOUBLE or NOTE columns"},
      {"table T\n  column A integer\n  import /\nend\n", "line 3: cannot read /: Is a directory"},
      // A fault whose bytes an earlier truncation has cut off.
      {"table T\n  column A integer\n  column N note\n  row 1 | abc\nend\nfault truncate 2 12\n"
       "fault note T 1 N 900 4\n", "line 7: bytes 14-17 lie outside file 2 of 12 bytes"},
      {"fault truncate 1 1\nfault signature 0\n", "line 2: bytes 0-1 lie outside file 1 of 1 bytes"},
      {"fault truncate 1 20\nfault section 1 length 5\n", "line 2: bytes 20-21 lie outside file 1 of 20 bytes"},
      // A control byte in a name would cut it short where the library reads it back.
      {"table T\n  column \x01X integer\nend\n",
       "line 2: column name \"\\x01X\" must not contain control bytes (byte 1 is \\x01)"},
      {"table \"T\tU\"\nend\n", "line 1: table name \"T\\x09U\" must not contain control bytes (byte 2 is \\x09)"},
      {"owner BO\x7fSS\n", "line 1: owner \"BO\\x7FSS\" must not contain control bytes (byte 3 is \\x7F)"},
      // Lengths live in a 16-bit field.
      {"table T\n  column A integer 2147483647\nend\n",
       "line 2: length 2147483647 does not fit the column directory's length field (0-32767)"},
      {"table T\n  column A date 32768 index\nend\n",
       "line 2: length 32768 does not fit the column directory's length field (0-32767)"},
      {"table T\n  column A integer 99999999999\nend\n",
       "line 2: length 99999999999 does not fit the column directory's length field (0-32767)"},
  };
  ScratchDir dir;
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.description);
    std::string error;
    EXPECT_FALSE(vqbuild_from_text(c.description, dir.file("E"), &error));
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
  }
  // A NUL at the start of a name, which readers took for an empty name that ended the list.
  std::string error;
  EXPECT_FALSE(vqbuild_from_text(std::string("table T\n  column \0A integer\n  column B integer\nend\n", 51),
                                 dir.file("E"), &error));
  EXPECT_EQ(error, "line 2: column name \"\\x00A\" must not contain control bytes (byte 1 is \\x00)");
  std::string forms = "form F\n";
  for (int t = 0; t < 100; ++t) forms += "  table T\n";
  EXPECT_FALSE(vqbuild_from_text(forms + "end\n", dir.file("E"), &error));
  EXPECT_EQ(error, "line 101: a form has at most 99 table records");
  EXPECT_FALSE(vqbuild_from_file(dir.file(""), dir.file("E"), &error));  // a directory
  EXPECT_EQ(error.substr(0, 13), "cannot read /");
  // No file of any name was left behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("")));
}

TEST(VqbuildDescription, ValueForms) {
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(vqbuild_from_text(R"(
table T
  column S text 6
  column I integer
  column N note
  row "" | null | hex:414243
  row "  ab" | -0- | -0-
  row | hex:01 | ""
end
)", dir.file("V"), &error)) << error;
  std::vector<uint8_t> f2 = read_bytes(dir.file("V2.vqf"));
  auto text = [&](size_t at, size_t n) { return std::string(reinterpret_cast<const char*>(&f2[at]), n); };
  // Row 1: blanks, the null word, a note of raw bytes.
  EXPECT_EQ(text(10, 6), "      ");
  EXPECT_EQ(long_at(f2, 16), 0x7FFFFFFF);
  EXPECT_EQ(word_at(f2, 22), 3);
  EXPECT_EQ(text(10 + 14, 3), "ABC");
  // Row 2: leading blanks kept; the null text gives the null value, for a NOTE in its 4 bytes.
  const size_t r2 = static_cast<size_t>(long_at(f2, 0)) - 1;
  EXPECT_EQ(text(r2 + 10, 6), "  ab  ");
  EXPECT_EQ(long_at(f2, r2 + 16), 0x7FFFFFFF);
  EXPECT_EQ(long_at(f2, r2 + 20), 0x7FFFFFFF);
  // Row 3: an empty TEXT is null; hex fills the start of the value; an empty note.
  const size_t r3 = static_cast<size_t>(long_at(f2, r2)) - 1;
  EXPECT_EQ(long_at(f2, r3 + 10), 0x7FFFFFFF);
  EXPECT_EQ(long_at(f2, r3 + 16), 1);
  EXPECT_EQ(word_at(f2, r3 + 22), 0);
  EXPECT_EQ(word_at(f2, r3 + 8), 14);
}

// A date or time as an export writes it (ISO 8601) is the same value as in the database's own
// picture, whatever that picture is; a negative year is a year BC.
TEST(VqbuildDescription, IsoDatesAndTimesAsWellAsThePictures) {
  struct Case {
    const char* settings;   // database line and settings
    const char* iso;        // DATE | TIME in ISO form
    const char* picture;    // the same in the database's pictures
  };
  const Case kCases[] = {
      {"set date_format DD/MM/YYYY\nset time_format MM.HH.SS\n", "1990-01-15 | 22:30:05", "15/01/1990 | 30.22.05"},
      {"set date_format MM/DD/YY\n", "1988-01-02 | 09:15:00", "1/2/88 | 9:15:00"},
      {"set date_format MM/DD/YY\n", "-0088-03-04 | 00:00:00", "3/4/88BC | 12:00AM"},
      {"set date_format MM/DD/YYYY\n", "0012-12-31 | 23:59:59", "12/31/12AD | 11:59:59PM"},
      {"database K kind 2\nset date_format YY/MM/DD\n", "1990-01-15 | 09:15:00", "90/1/15 | 9:15"},
  };
  ScratchDir dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.iso);
    const bool kind2 = std::string(c.settings).find("kind 2") != std::string::npos;
    const std::string head = std::string(kind2 ? "" : "database K\n") + c.settings + "table T\n  column D date\n  column H time\n  row ";
    std::string error;
    ASSERT_TRUE(vqbuild_from_text(head + c.iso + "\nend\n", dir.file("I"), &error)) << error;
    ASSERT_TRUE(vqbuild_from_text(head + c.picture + "\nend\n", dir.file("P"), &error)) << error;
    const std::string ext = kind2 ? "2.vqs" : "2.vqf";
    EXPECT_EQ(read_bytes(dir.file("I" + ext)), read_bytes(dir.file("P" + ext)));
  }
  const struct {
    const char* description;
    const char* error;
  } kErrors[] = {
      {"table T\n  column D date\n  row 1990-02-30\nend\n",
       "line 3: value 1 (D): 1990-02-30 is not a date in YYYY-MM-DD: February has no day 30"},
      {"table T\n  column D date\n  row 1990-13-01\nend\n",
       "line 3: value 1 (D): 1990-13-01 is not a date in YYYY-MM-DD: it names no month 1-12"},
      {"table T\n  column H time\n  row 24:00:00\nend\n",
       "line 3: value 1 (H): 24:00:00 is not a time in HH:MM:SS: the hour does not lie in 0-23 (1-12 before AM or PM)"},
      {"database K kind 2\ntable T\n  column D date\n  row 1899-12-31\nend\n",
       "line 4: value 1 (D): 1899-12-31 is not a date in YYYY-MM-DD: it needs its three fields, a month 1-12 and a "
       "year 1900-2155"},
      // Not the ISO form: read by the picture, whose message it gets.
      {"table T\n  column D date\n  row 1990-1-15\nend\n", "line 3: value 1 (D): 1990-1-15 is not a date in MM/DD/YY: "},
  };
  for (const auto& e : kErrors) {
    SCOPED_TRACE(e.description);
    std::string error;
    EXPECT_FALSE(vqbuild_from_text(e.description, dir.file("E"), &error));
    EXPECT_EQ(error.substr(0, std::string(e.error).size()), e.error);
  }
}

TEST(VqbuildDescription, CsvImportGivesTheRowsOfTheRowLines) {
  ScratchDir dir;
  // Header in another order than the table, a quoted comma, a doubled quote, a line end inside
  // quotes, CR LF line ends, a missing column (null) and a blank line.
  write_text(dir.file("in.csv"),
             "NAME,ID,NOTE\r\n"
             "\"Smith, J\",1,\"said \"\"hi\"\"\"\r\n"
             "\r\n"
             "Brown,2,\"two\nlines\"\r\n"
             "Green,3\r\n");
  write_text(dir.file("csv.vqd"), R"(
table T
  column ID integer
  column NAME text 10
  column NOTE note
  import in.csv header
end
)");
  std::string error;
  ASSERT_TRUE(vqbuild_from_file(dir.file("csv.vqd"), dir.file("A"), &error)) << error;
  // The same rows as row lines (a line end inside a value written as hex); a field that is not
  // there is null, in the NOTE column too.
  std::string rows = "table T\n  column ID integer\n  column NAME text 10\n  column NOTE note\n"
                     "  row 1 | \"Smith, J\" | \"said \"\"hi\"\"\"\n"
                     "  row 2 | Brown | hex:74776F0A6C696E6573\n"
                     "  row 3 | Green | null\nend\n";
  ASSERT_TRUE(vqbuild_from_text(rows, dir.file("B"), &error)) << error;
  EXPECT_EQ(read_bytes(dir.file("A2.vqf")), read_bytes(dir.file("B2.vqf")));
  EXPECT_EQ(read_bytes(dir.file("A1.vqf")), read_bytes(dir.file("B1.vqf")));

  write_text(dir.file("bad.csv"), "1\n2\nx\n");
  write_text(dir.file("bad.vqd"), "table T\n  column ID integer\n  import bad.csv\nend\n");
  EXPECT_FALSE(vqbuild_from_file(dir.file("bad.vqd"), dir.file("C"), &error));
  EXPECT_EQ(error, "line 3: bad.csv line 3: value 1 (ID): x is not an INTEGER: only digits, blanks and one sign may be written");
}

}  // namespace
