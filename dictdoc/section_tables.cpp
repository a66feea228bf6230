// dictdoc/section_tables.cpp: section 1, the tables with their columns, computed-column
// expressions, row counts and rules.
// Every user table gets its heading four times (blocks S1 and S2 with the column captions, S3 and
// S4 without), then its column lines inside SW ... EW. System tables (recognised by their exact
// capital names) and views (negative row counts) are left out.
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "dictdoc/sections.h"
#include "dictionary/computed_columns.h"
#include "dictionary/names.h"

namespace {

// Writes the block for each user table in the order of the table list: headings, columns, row
// count, rules. write_tables_section first groups the printable rules by padded, upper-cased table
// name, so each table finds its own with one look-up. Column lines fetch their expressions through
// computed_rows, which loads its rows on first use and keeps them in run for all later columns.
std::string upper8(const std::string& name) {
  std::string s = pad8(name);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void write_table_heading(DictdocRun* run, const std::string& name) {
  ReportFile* r = &run->report;
  for (const char* block : {"S1", "S2"}) {
    report_code(r, block);
    write_name_and_passwords(run, name, 1, "%s: %.8s");
    write_line_end(r);
    write_line_end(r);
    report_printf(r, "%s", msg(run, 4));
    write_line_end(r);
    report_text(r, "---  --------  --------  ------");
    // The digit of the opening code picks the matching closing code, S1 with E1 and S2 with E2.
    report_code(r, block[1] == '1' ? "E1" : "E2");
  }
  for (const char* block : {"S3", "S4"}) {
    report_code(r, block);
    write_name_and_passwords(run, name, 1, "%s: %.8s");
    write_line_end(r);
    report_code(r, block[1] == '3' ? "E3" : "E4");
  }
}

void write_column_line(DictdocRun* run, const std::string& table, int number, const ColumnListEntry& c) {
  ReportFile* r = &run->report;
  std::string name = trim_name(c.name);
  // The name is padded again because %8s would push a shorter trimmed name to the right.
  report_printf(r, "%3d %.1s%8s  ", number, c.index_flag != 0 ? "*" : " ", pad8(name).c_str());
  report_printf(r, "%s", type_label(run, c.type));
  if (is_text_type(c.type)) report_printf(r, "     %3d", c.length);
  write_line_end(r);
  std::string expression = computed_expression(run->db, table, name, computed_rows(run));
  if (!expression.empty()) {
    report_text(r, "             = ");
    // The indent of 15 equals the width of the "= " lead-in, so continued lines start under the
    // expression.
    print_wrapped(r, expression, 64, 15);
  }
}

}  // namespace

const NameRows* computed_rows(DictdocRun* run) {
  // A flag is tested rather than the rows, so an empty result is not read again. The pointer
  // returned refers into run.
  if (!run->compcols_read) {
    run->compcols = compcols_name_rows(run->db);
    run->compcols_read = true;
  }
  return &run->compcols;
}

int write_tables_section(DictdocRun* run) {
  ReportFile* r = &run->report;
  // The rules of each table, in list order, found by the table's name ignoring case.
  std::map<std::string, std::vector<const RuleEntry*>> rules_of;
  for (const RuleEntry& rule : run->rules.entries)
    if (printable_rule(rule.number)) rules_of[upper8(rule.table)].push_back(&rule);

  for (int t = 0; t < run->table_entries; ++t) {
    const TableListEntry& entry = run->tables[t];
    if (is_system_table(entry.name) || entry.row_count < 0) continue;
    // Its own columns: of two tables whose names differ only in case a name finds the first.
    ColumnListEntry* columns = static_cast<ColumnListEntry*>(entry_column_list(run->db, entry.name));
    int16_t code = 0;
    Vqstatus(&code);
    if (code != 0 || columns == nullptr) {
      if (columns != nullptr) Vqfree(columns);
      run->failure = "the columns of the table " + trim_name(entry.name) +
                     " cannot be listed: " + library_status_words();
      return kExitMessages;
    }
    const std::string name = trim_name(entry.name);
    write_table_heading(run, name);
    report_code(r, "SW");
    for (int i = 0; i < entry.column_count && columns[i].name[0] != '\0'; ++i)
      write_column_line(run, name, i + 1, columns[i]);
    report_code(r, "A3");
    report_code(r, "A4");
    write_line_end(r);
    report_printf(r, "%s: %ld", msg(run, 17), static_cast<long>(entry.row_count));
    auto found = rules_of.find(upper8(name));
    if (found != rules_of.end())
      for (const RuleEntry* rule : found->second) print_rule(run, *rule, RuleMode::kTable);
    write_line_end(r);
    write_dash_line(r);
    report_code(r, "EW");
    Vqfree(columns);
  }
  return kExitOk;
}

bool is_text_type(int type) { return std::abs(type) == kTypeText; }

const char* type_label(const DictdocRun* run, int type) {
  int code = std::abs(type);
  // Codes 1 to 8 select messages 9 to 16, and the sign is ignored: -3 gives message 11.
  if (code < 1 || code > 8) return "";
  return msg(run, 8 + code);
}

std::string shown_password(const std::string& password, bool show) {
  if (show || password.find_first_not_of(' ') == std::string::npos || password == "NONE")
    return password;
  return "********";
}

// Uses three consecutive messages as labels, 1, 2 and 3 when first_label is 1. name_format is
// applied to each line and must take exactly two strings, label and value.
void write_name_and_passwords(DictdocRun* run, const std::string& name, int first_label,
                              const char* name_format) {
  ReportFile* r = &run->report;
  TablePasswords pw = table_passwords(run->db, name);
  report_printf(r, name_format, msg(run, first_label), name.c_str());
  report_printf(r, name_format, msg(run, first_label + 1),
                shown_password(pw.read, run->show_passwords).c_str());
  report_printf(r, name_format, msg(run, first_label + 2),
                shown_password(pw.modify, run->show_passwords).c_str());
}
