// dictdoc/section_views.cpp: section 2, the views with their columns, the tables each column
// comes from, the computed-column expressions and the stored WHERE clause.
// Each view gets its heading twice (S1 and S2, with the column captions), then its column lines
// inside SW ... EW. The WHERE clause is shown once the line of the column it begins with has been
// written, so a clause whose first column is not among the view's lines is not shown.
#include <cstring>

#include "dictdoc/sections.h"
#include "dictionary/computed_columns.h"
#include "dictionary/names.h"
#include "dictionary/views.h"

namespace {

void write_view_heading(DictdocRun* run, const std::string& name) {
  ReportFile* r = &run->report;
  for (const char* block : {"S1", "S2"}) {
    report_code(r, block);
    write_name_and_passwords(run, name, 19, "%s%.8s");
    write_line_end(r);
    write_line_end(r);
    report_printf(r, "%s", msg(run, 22));
    report_printf(r, "%s", msg(run, 23));
    write_line_end(r);
    report_text(r, "---  --------  --------  ------");
    report_text(r, "  ----------------------------------------------");
    report_code(r, block[1] == '1' ? "E1" : "E2");
  }
}

// The view's own column list: the entry of the table list with exactly its name and the row
// count of a view. Null when there is none or the library cannot list its columns.
ColumnListEntry* view_columns(DictdocRun* run, const std::string& name) {
  for (int i = 0; i < run->table_entries; ++i) {
    const TableListEntry& e = run->tables[i];
    if (name != e.name || e.row_count != -1) continue;
    ColumnListEntry* columns = static_cast<ColumnListEntry*>(entry_column_list(run->db, e.name));
    int16_t code = 0;
    Vqstatus(&code);
    if (code == 0) return columns;
    if (columns != nullptr) Vqfree(columns);
    return nullptr;
  }
  return nullptr;
}

void write_type(DictdocRun* run, const ColumnListEntry* columns, const std::string& column) {
  ReportFile* r = &run->report;
  if (columns == nullptr) {
    report_text(r, "                ");
    return;
  }
  const std::string want = trim_name(column.c_str());
  for (const ColumnListEntry* c = columns; c->name[0] != '\0'; ++c) {
    if (want != trim_name(c->name) || std::strlen(c->name) != want.size()) continue;
    report_printf(r, "%s", type_label(run, c->type));
    if (is_text_type(c->type))
      report_printf(r, "     %3d", c->length);
    else
      report_text(r, "        ");
    return;
  }
}

}  // namespace

int write_views_section(DictdocRun* run) {
  ReportFile* r = &run->report;
  TableCursor* cursor = open_system_table(run->db, "VIEWS");
  if (cursor == nullptr || run->views_rows == 0) {
    if (cursor != nullptr) Vqclosetable(cursor);
    write_line_end(r);
    report_printf(r, "%s", msg(run, 18));
    write_line_end(r);
    return kExitOk;
  }
  const std::vector<std::string> names = collect_names(cursor);
  Vqclosetable(cursor);
  for (const std::string& stored : names) {
    const std::string name = trim_name(stored.c_str());
    write_view_heading(run, name);
    report_code(r, "SW");
    ColumnListEntry* columns = view_columns(run, name);
    std::string where;
    int number = 0;
    for (const ViewLine& line : read_view_lines(run->db, stored)) {
      report_printf(r, "%3d  %8s", ++number, pad8(trim_name(line.column.c_str())).c_str());
      report_text(r, "  ");
      write_type(run, columns, line.column);
      report_printf(r, "  %s", line.tables[0].c_str());
      for (size_t t = 1; t < line.tables.size(); ++t) report_printf(r, " %s", line.tables[t].c_str());
      write_line_end(r);
      std::string expression = computed_expression(run->db, trim_name(line.first_table.c_str()),
                                                   trim_name(line.column.c_str()),
                                                   computed_rows(run));
      if (!expression.empty()) {
        report_text(r, "             = ");
        print_wrapped(r, expression, 64, 15);
      }
      if (where.empty()) where = view_where_text(run->db, name, line.column);
    }
    if (columns != nullptr) Vqfree(columns);
    if (!where.empty()) {
      write_line_end(r);
      report_text(r, "WHERE: ");
      print_wrapped(r, where, 72, 7);
      write_line_end(r);
    }
    write_dash_line(r);
    report_code(r, "EW");
  }
  return kExitOk;
}
