// bench/dict_data.cpp: writes the description of a generated database dictionary for timing
// dictdoc; the same arguments always give the same bytes.
// Usage: dict_data FILE SCALE   (SCALE 1-16; prints the number of dictionary items)
// At SCALE 16 the dictionary is at the format's limits: 60 user tables, 13 views and the seven
// system tables COMPCOLS, VIEWS, VIEWWHER, RULES, FORMS, REPORTS and PASSTAB make 80 directory
// entries, and their columns number 800. Smaller scales shrink every part in proportion: tables,
// views, 8 computed columns, 40 rules (of 3 conditions), 5 forms, 9 reports and 2 grants per
// table. The owner is BOSS. The items printed are the columns plus the rows of the system tables,
// the measure of the dictionary's size that the documenter's work follows.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int kMaxEntries = 80;
const int kMaxColumns = 800;
const int kSystemTables = 7;
const int kSystemColumns = 6 + 3 + 3 + 8 + 2 + 2 + 5;
const int kViewColumns = 3;
const char* const kTypes[] = {"integer", "text 20", "date", "dollar", "double", "real", "time",
                              "text 8"};

std::string name(const char* prefix, int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%02d", prefix, number);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int scale = argc == 3 ? std::atoi(argv[2]) : 0;
  if (scale < 1 || scale > 16) {
    std::fprintf(stderr, "usage: dict_data FILE SCALE (1-16)\n");
    return 2;
  }
  int views = (13 * scale + 15) / 16;
  int tables = scale == 16 ? kMaxEntries - kSystemTables - views : (60 * scale + 15) / 16;
  int user_columns = scale == 16 ? kMaxColumns - kSystemColumns - kViewColumns * views : 12 * tables;
  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  long items = user_columns + kViewColumns * views + kSystemColumns;
  std::fprintf(out, "database DICT kind 1\nowner BOSS\n\n");
  std::vector<int> columns_of(tables + 1, user_columns / tables);
  for (int t = 1; t <= user_columns % tables; ++t) ++columns_of[t];
  for (int t = 1; t <= tables; ++t) {
    std::fprintf(out, "table %s\n", name("TAB", t).c_str());
    if (t % 3 == 0) std::fprintf(out, "  read_password READ%02d\n  modify_password MOD%02d\n", t, t);
    for (int c = 1; c <= columns_of[t]; ++c)
      std::fprintf(out, "  column %s %s%s\n", name("COL", c).c_str(), kTypes[(c - 1) % 8],
                   c == 1 ? " index" : "");
    std::fprintf(out, "  row 1\n  row 2\nend\n");
  }
  for (int v = 1; v <= views; ++v) {
    int first = (v * 7) % tables + 1, second = (v * 11) % tables + 1;
    std::fprintf(out,
                 "view %s\n  column COL01 from %s %s\n  column COL02 from %s\n"
                 "  column COL03 from %s\n  where COL01 GT %d AND COL02 EQ \"name %d\"\nend\n",
                 name("VIEW", v).c_str(), name("TAB", first).c_str(), name("TAB", second).c_str(),
                 name("TAB", first).c_str(), name("TAB", first).c_str(), v * 10, v);
    items += 2 + 1;  // VIEWS rows of the view's columns and tables, its VIEWWHER row
  }
  for (int t = 1; t <= tables; ++t) {
    for (int c = 2; c <= 9; ++c) {
      std::fprintf(out, "computed %s COL%02d = .COL01 * %d + 'COL%02d' - .COL%02d / 2\n",
                   name("TAB", t).c_str(), c, c, c + 4, c + 1);
      ++items;
    }
  }
  int rule = 0;
  for (int t = 1; t <= tables; ++t) {
    for (int r = 1; r <= 40; ++r) {
      std::fprintf(out,
                   "rule %d %s \"Rule %d of table %d must hold\"\n"
                   "  when COL01 GT %d\n  and not COL02 in %s EXISTS COL01 in %s\n"
                   "  or COL05 LE %d\nend\n",
                   ++rule, name("TAB", t).c_str(), r, t, r, name("TAB", t).c_str(),
                   name("TAB", t % tables + 1).c_str(), r * 100);
      items += 4;
    }
  }
  for (int t = 1; t <= tables; ++t) {
    for (int f = 1; f <= 5; ++f) {
      std::fprintf(out, "form F%02d%d\n  table %s fields 4\n  table %s fields 2 further 1\nend\n",
                   t, f, name("TAB", t).c_str(), name("TAB", t % tables + 1).c_str());
      items += 14;
    }
    for (int r = 1; r <= 9; ++r) {
      std::fprintf(out, "report R%02d%d %s\n", t, r, name("TAB", t).c_str());
      ++items;
    }
  }
  std::fprintf(out, "password_table\n");
  for (int t = 1; t <= tables; ++t) {
    std::fprintf(out, "  grant public %s 1\n  grant CLERK%02d %s 2 columns COL01 COL02\n",
                 name("TAB", t).c_str(), t, name("TAB", t).c_str());
    items += 2;
  }
  std::fprintf(out, "end\n");
  std::fclose(out);
  std::printf("%ld\n", items);
  return 0;
}
