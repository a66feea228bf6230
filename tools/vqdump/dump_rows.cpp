// tools/vqdump/dump_rows.cpp: a cursor's rows as lines, and the library's status in words.
#include "tools/vqdump/dump_rows.h"

#include <cstdio>

#include "tools/vqdump/value_text.h"

std::string status_text() {
  int16_t code = 0;
  const char* message = Vqstatus(&code);
  if (message == nullptr) return "status " + std::to_string(code);
  std::string text = message;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int16_t status_code() {
  int16_t code = 0;
  Vqstatus(&code);
  return code;
}

int fail(const std::string& what) {
  std::string text = status_text();
  if (what.empty()) std::fprintf(stderr, "vqdump: %s\n", text.c_str());
  else std::fprintf(stderr, "vqdump: %s: %s\n", what.c_str(), text.c_str());
  return 1;
}

bool print_cursor_rows(CheckedOutput* out, DbHandle* db, TableCursor* cursor,
                       const std::vector<ColumnListEntry>& columns, long limit) {
  long shown = 0;
  const char* row = nullptr;
  while ((row = Vqnextrow(cursor)) != nullptr && !output_failed(out)) {
    if (shown == limit) {
      output_printf(out, "  (more rows follow)\n");
      return true;
    }
    std::string line = "  ";
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) line += " | ";
      line += value_text(db, reinterpret_cast<const uint8_t*>(row), cursor->row_bytes, columns[i]);
    }
    line += '\n';
    output_write(out, line);
    ++shown;
  }
  if (output_failed(out)) return true;  // the output's failure is reported once, at its close
  if (row == nullptr && status_code() != kStatusEndOfData) return false;
  if (shown == 0) output_printf(out, "  (no rows)\n");
  return true;
}
