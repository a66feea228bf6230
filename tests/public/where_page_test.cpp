// tests/public/where_page_test.cpp: the examples of the manual page dblib-where(7), run against
// the sample database (samples/shop.vqd, built with vqbuild), so the page cannot drift from the
// library.
// Between the page's marks ".\" examples begin" and ".\" examples end" each example is a line
// "TABLE: clause" followed by a line "-> result": the first column of every row Vqnextrow() hands
// out, in order, "no rows", or "status N" for a clause that Vqwhere() rejects; after a rejection
// the cursor must hand out every row of its table, as the page says.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

struct Example {
  int line;
  std::string table, clause, result;
};

// The text a roff line shows: the few escapes the examples use.
std::string unescaped(const std::string& roff) {
  std::string out;
  for (size_t i = 0; i < roff.size(); ++i) {
    if (roff[i] != '\\' || i + 1 == roff.size()) {
      out += roff[i];
      continue;
    }
    char c = roff[++i];
    if (c == '-') {
      out += '-';
    } else if (c == 'e') {
      out += '\\';
    } else if (c == '(' && roff.compare(i + 1, 2, "dq") == 0) {
      out += '"';
      i += 2;
    } else if (c != '&') {
      ADD_FAILURE() << "an escape the examples do not use: \\" << c;
    }
  }
  return out;
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::vector<Example> page_examples(const std::string& path) {
  std::ifstream in(path);
  std::vector<Example> examples;
  std::string line;
  bool inside = false;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind(".\\\" examples begin", 0) == 0) inside = true;
    if (line.rfind(".\\\" examples end", 0) == 0) inside = false;
    if (!inside || line.empty() || line[0] == '.') continue;
    const std::string text = unescaped(line);
    const std::string shown = trimmed(text);
    if (shown.rfind("->", 0) == 0) {
      if (examples.empty() || !examples.back().result.empty()) {
        ADD_FAILURE() << "line " << number << ": a result without its clause";
        continue;
      }
      examples.back().result = trimmed(shown.substr(2));
      continue;
    }
    size_t colon = text.find(": ");
    if (colon == std::string::npos || text[0] == ' ') continue;  // prose between examples
    examples.push_back({number, text.substr(0, colon), trimmed(text.substr(colon + 2)), ""});
  }
  return examples;
}

class WherePageTest : public DbDirTest {
 protected:
  // The first column of every row the cursor hands out, blank-separated; "no rows" for none.
  std::string rows_of(TableCursor* cursor) {
    ColumnListEntry* columns = static_cast<ColumnListEntry*>(Vqcolumnlist(db_, cursor->table_name, nullptr));
    std::string seen;
    while (const char* row = Vqnextrow(cursor)) {
      char text[64];
      int32_t n = Vqtext(db_, row, cursor->row_bytes, &columns[0], text, sizeof text);
      seen += (seen.empty() ? "" : " ") + std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
    }
    if (status() != kStatusEndOfData) seen += " (status " + std::to_string(status()) + ")";
    Vqfree(columns);
    return seen.empty() ? "no rows" : seen;
  }

  DbHandle* db_ = nullptr;
};

TEST_F(WherePageTest, EveryExampleGivesWhatThePageSays) {
  std::string error;
  ASSERT_TRUE(vqbuild_from_file(std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd", base("SHOP"), &error))
      << error;
  db_ = Vqopendb(base("SHOP").c_str(), kDbKindVqf);
  ASSERT_NE(db_, nullptr);
  Vquser(db_, "BOSS");
  const std::vector<Example> examples = page_examples(std::string(VESPRA_SOURCE_DIR) + "/dblib/dblib-where.7");
  ASSERT_GE(examples.size(), 30u) << "the page's examples were not found";
  for (const Example& e : examples) {
    SCOPED_TRACE("dblib-where.7 line " + std::to_string(e.line) + ": " + e.table + ": " + e.clause);
    TableCursor* cursor = Vqopentable(db_, e.table.c_str());
    ASSERT_NE(cursor, nullptr) << status();
    ASSERT_FALSE(e.result.empty()) << "no result line";
    const int16_t accepted = Vqwhere(cursor, e.clause.c_str());
    const int16_t code = status();
    if (e.result.rfind("status ", 0) == 0) {
      EXPECT_EQ(accepted, 0);
      EXPECT_EQ("status " + std::to_string(code), e.result);
      // Rejected: no selection, every row.
      TableCursor* all = Vqopentable(db_, e.table.c_str());
      EXPECT_EQ(rows_of(cursor), rows_of(all));
      Vqclosetable(all);
    } else {
      EXPECT_EQ(accepted, 1) << "status " << code;
      EXPECT_EQ(rows_of(cursor), e.result);
    }
    Vqclosetable(cursor);
  }
  EXPECT_EQ(Vqclosedb(db_), 1);
}

}  // namespace
