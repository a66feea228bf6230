// dictionary/forms.h: forms and report layouts, decoded from FORMS and REPORTS.
// (Moved here from dictdoc/; the documenter's form line is its own, in dictdoc/sections.h.)
// A form is a chain of FORMS rows: 0-7 FNAME, 8-52 45 characters of definition data, 53 the
// continuation mark ('+': the record goes on in the next row). Its records, in order: the header
// (data 8-9: T, the number of table records), two layout records, one more record, then per table
// a table record (data 0-7 the table; 38-39 A, 32 B: optional layout records; 9-12 F field records;
// 14-16 G further records) followed by its layout record, its field records (39 C1, 40-42 C2,
// 43-44 C3: further rows each) and its further records (19 D1, 20 D2: one more row each).
// Digit fields are read like atoi: leading blanks, a sign, digits up to the first other character.
// A REPORTS row: 0-7 RNAME, 8-15 the table.
// Guarantees:
//   1. The walk of a form stops at the end of the table: a form cut off in the middle keeps the
//      tables read so far (complete is false).
//   2. Only the walk's own rows are read; nothing outside a row buffer.
#ifndef VESPRA_DICTIONARY_FORMS_H
#define VESPRA_DICTIONARY_FORMS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "dictionary/name_rows.h"

constexpr int kFormDataOffset = 8;
constexpr int kFormMarkOffset = 53;

struct FormRecord {
  std::string name;                 // 8 characters as stored
  std::vector<std::string> tables;  // 8 characters each, as stored
  bool complete = true;             // false when the rows ran out inside the form
};

// Walks one form from its header row. fetch() reads the next row and returns it (at least 54
// bytes), or null at the end of the rows.
FormRecord walk_form(const uint8_t* header, const std::function<const uint8_t*()>& fetch);

enum class ReadResult { kOk, kNoRow, kWhereFailed };

// Selects the rows of form `name` (8 characters) in FORMS and walks the form from its first row.
// kWhereFailed when FORMS cannot be opened again or the library rejects the selection; kNoRow
// when no row is selected, also for a name that where_value() refuses.
// With forms (FORMS read once by forms_name_rows()), a name it can answer is read from memory
// with the same result.
ReadResult read_form(DbHandle* db, const std::string& name, FormRecord* form,
                     const NameRows* forms = nullptr);
NameRows forms_name_rows(DbHandle* db);

struct ReportRecord {
  std::string name;   // 8 characters as stored
  std::string table;  // 8 characters as stored
};

// The report of a REPORTS row (at least 16 bytes).
ReportRecord decode_report_row(const uint8_t* row);

// The first REPORTS row of report `name` (8 characters); kWhereFailed as for read_form.
// With reports (from reports_name_rows()), as read_form.
ReadResult read_report(DbHandle* db, const std::string& name, ReportRecord* report,
                       const NameRows* reports = nullptr);
NameRows reports_name_rows(DbHandle* db);

#endif  // VESPRA_DICTIONARY_FORMS_H
