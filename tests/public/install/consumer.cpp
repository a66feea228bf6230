// tests/public/install/consumer.cpp: a C++ program built against the installed dblib alone. It
// prints what the manual page's C example prints, reading the same rows through the C++ side of
// the header, so the install test can compare every build with one expected text.
#include <dblib/dblib.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (std::string(Vqversion()) != DBLIB_VERSION) return 2;
  Vqstart();
  DbHandle* db = Vqopendb(argc > 1 ? argv[1] : "SHOP", kDbKindVqf);
  int16_t code = 0;
  if (db == nullptr) {
    std::printf("%s\n", Vqstatus(&code));
    return 1;
  }
  Vquser(db, "BOSS");
  auto* cols = static_cast<ColumnListEntry*>(Vqcolumnlist(db, "CUSTOMER", nullptr));
  TableCursor* cur = cols != nullptr ? Vqopentable(db, "CUSTOMER") : nullptr;
  if (cur == nullptr || Vqwhere(cur, "WHERE CITY EQ Springfield") == 0) {
    std::printf("%s\n", Vqstatus(&code));
    return 1;
  }
  std::vector<char> row(DBLIB_MAX_ROW_BYTES);
  int16_t length;
  while ((length = Vqfetchn(cur, row.data(), static_cast<int32_t>(row.size()))) >= 0) {
    std::string line;
    for (int i = 0; cols[i].name[0] != 0; ++i) {
      char text[100];
      if (Vqtext(db, row.data(), length, &cols[i], text, sizeof text) < 0) continue;
      if (i > 0) line += " | ";
      line += text;
    }
    std::printf("%s\n", line.c_str());
  }
  Vqstatus(&code);
  Vqclosetable(cur);
  Vqfree(cols);
  Vqclosedb(db);
  return code == kStatusEndOfData ? 0 : 1;
}
