// dictionary/forms.cpp: the walk through a form's FORMS rows, and the REPORTS look-up.
#include "dictionary/forms.h"

#include <cctype>

#include "dictionary/names.h"

namespace {

// The digit field of `width` characters at data offset `at`, read like atoi.
long digits(const uint8_t* row, int at, int width) {
  const uint8_t* p = row + kFormDataOffset + at;
  int i = 0;
  while (i < width && (p[i] == ' ' || p[i] == '\t')) ++i;
  bool negative = false;
  if (i < width && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
  long value = 0;
  for (; i < width && std::isdigit(p[i]); ++i) value = value * 10 + (p[i] - '0');
  return negative ? -value : value;
}

// The walk's row source: every fetch that finds no row ends the walk (thrown as CutOff).
struct CutOff {};

class Walk {
 public:
  Walk(const uint8_t* header, const std::function<const uint8_t*()>& fetch)
      : row_(header), fetch_(fetch) {}
  void next() {
    const uint8_t* row = fetch_();
    if (row == nullptr) throw CutOff{};
    row_ = row;
  }
  bool continued() const { return row_[kFormMarkOffset] == '+'; }
  // Fetches, then keeps fetching while the current row is continued.
  void record() {
    next();
    while (continued()) next();
  }
  // Fetches while the current row is continued.
  void rest_of_record() {
    while (continued()) next();
  }
  const uint8_t* row() const { return row_; }

 private:
  const uint8_t* row_;
  const std::function<const uint8_t*()>& fetch_;
};

}  // namespace

FormRecord walk_form(const uint8_t* header, const std::function<const uint8_t*()>& fetch) {
  FormRecord form;
  form.name.assign(reinterpret_cast<const char*>(header), kNameChars);
  const long tables = digits(header, 8, 2);
  Walk walk(header, fetch);
  try {
    walk.next();  // the first layout record: up to three rows
    if (walk.continued()) walk.next();
    if (walk.continued()) walk.next();
    walk.record();  // the next record, rows and all
    for (long t = 0; t < tables; ++t) {
      walk.next();
      const uint8_t* r = walk.row();
      form.tables.emplace_back(reinterpret_cast<const char*>(r + kFormDataOffset), kNameChars);
      const long a = digits(r, 38, 2), b = digits(r, 32, 1);
      const long fields = digits(r, 9, 4), further = digits(r, 14, 3);
      walk.record();
      if (a != 0) walk.record();
      if (b != 0) walk.record();
      for (long f = 0; f < fields; ++f) {
        walk.next();
        const long c[3] = {digits(walk.row(), 39, 1), digits(walk.row(), 40, 3), digits(walk.row(), 43, 2)};
        walk.rest_of_record();
        for (long ci : c)
          if (ci != 0) walk.record();
      }
      for (long g = 0; g < further; ++g) {
        walk.next();
        const long d1 = digits(walk.row(), 19, 1), d2 = digits(walk.row(), 20, 1);
        walk.rest_of_record();
        if (d1 != 0) walk.next();
        if (d2 != 0) walk.next();
      }
    }
  } catch (const CutOff&) {
    form.complete = false;
  }
  return form;
}

ReportRecord decode_report_row(const uint8_t* row) {
  ReportRecord report;
  report.name.assign(reinterpret_cast<const char*>(row), kNameChars);
  report.table.assign(reinterpret_cast<const char*>(row + 8), kNameChars);
  return report;
}

namespace {

// FORMS or REPORTS opened anew with the selection of one value (where_value); null when either
// step fails.
TableCursor* select_name(DbHandle* db, const char* table, const char* column, const std::string& value) {
  TableCursor* cursor = open_system_table(db, table);
  if (cursor == nullptr) return nullptr;
  std::string clause = where_clause(db, {column, "EQ", value});
  int16_t code = 0;
  Vqwhere(cursor, clause.c_str());
  Vqstatus(&code);
  if (code != 0) {
    Vqclosetable(cursor);
    return nullptr;
  }
  return cursor;
}

}  // namespace

NameRows forms_name_rows(DbHandle* db) {
  return load_name_rows(db, "FORMS", {{"FNAME", 0}});
}

NameRows reports_name_rows(DbHandle* db) {
  return load_name_rows(db, "REPORTS", {{"RNAME", 0}});
}

ReadResult read_form(DbHandle* db, const std::string& name, FormRecord* form,
                     const NameRows* forms) {
  std::string value;
  if (!where_value(db, name, &value)) return ReadResult::kNoRow;
  if (const std::vector<size_t>* selected = forms ? rows_named(*forms, {name}) : nullptr) {
    if (selected->empty()) return ReadResult::kNoRow;
    size_t next = 1;
    *form = walk_form(forms->rows[(*selected)[0]].bytes.data(), [&]() -> const uint8_t* {
      return next < selected->size() ? forms->rows[(*selected)[next++]].bytes.data() : nullptr;
    });
    return ReadResult::kOk;
  }
  TableCursor* cursor = select_name(db, "FORMS", "FNAME", value);
  if (cursor == nullptr) return ReadResult::kWhereFailed;
  std::vector<uint8_t> row = row_buffer_for(cursor);
  ReadResult result = ReadResult::kNoRow;
  if (fetch_row(cursor, &row)) {
    std::vector<uint8_t> header = row;
    *form = walk_form(header.data(), [&]() -> const uint8_t* {
      return fetch_row(cursor, &row) ? row.data() : nullptr;
    });
    result = ReadResult::kOk;
  }
  Vqclosetable(cursor);
  return result;
}

ReadResult read_report(DbHandle* db, const std::string& name, ReportRecord* report,
                       const NameRows* reports) {
  std::string value;
  if (!where_value(db, name, &value)) return ReadResult::kNoRow;
  if (const std::vector<size_t>* selected = reports ? rows_named(*reports, {name}) : nullptr) {
    if (selected->empty()) return ReadResult::kNoRow;
    *report = decode_report_row(reports->rows[(*selected)[0]].bytes.data());
    return ReadResult::kOk;
  }
  TableCursor* cursor = select_name(db, "REPORTS", "RNAME", value);
  if (cursor == nullptr) return ReadResult::kWhereFailed;
  std::vector<uint8_t> row = row_buffer_for(cursor);
  ReadResult result = ReadResult::kNoRow;
  if (fetch_row(cursor, &row)) {
    *report = decode_report_row(row.data());
    result = ReadResult::kOk;
  }
  Vqclosetable(cursor);
  return result;
}
