// dictdoc/section_forms_reports.cpp: sections 4 and 5, one line per form with the tables it uses,
// and one line per report with its table, both in name order (letter case ignored).
#include "dictionary/names.h"
#include "dictdoc/sections.h"

namespace {

// Opens the system table and gathers its names; false (with the no-entries message written)
// when it cannot be opened or is empty.
bool list_names(DictdocRun* run, const char* table, int32_t rows, int none_message,
                std::vector<std::string>* names) {
  ReportFile* r = &run->report;
  TableCursor* cursor = open_system_table(run->db, table);
  if (cursor == nullptr || rows == 0) {
    if (cursor != nullptr) Vqclosetable(cursor);
    write_line_end(r);
    report_printf(r, "%s", msg(run, none_message));
    write_line_end(r);
    return false;
  }
  *names = collect_names(cursor);
  Vqclosetable(cursor);
  return true;
}

void write_caption(DictdocRun* run, int caption, const char* rule) {
  ReportFile* r = &run->report;
  report_code(r, "S1");
  report_printf(r, "%s", msg(run, caption));
  write_line_end(r);
  report_text(r, rule);
  report_code(r, "E1");
}

}  // namespace

std::string form_line(const FormRecord& form) {
  // Every name ends at a NUL on its own, so a damaged name does not cut off the rest of the line.
  auto text = [](const std::string& name) { return name.substr(0, name.find('\0')); };
  std::string line = text(form.name);
  for (const std::string& t : form.tables) line += "  " + text(t);
  return line;
}

int write_forms_section(DictdocRun* run) {
  ReportFile* r = &run->report;
  std::vector<std::string> names;
  if (!list_names(run, "FORMS", run->forms_rows, 39, &names)) return kExitOk;
  write_caption(run, 40, "--------  ------------------------------------------------");
  report_code(r, "SB");
  const NameRows forms = forms_name_rows(run->db);
  for (const std::string& name : names) {
    FormRecord form;
    form.name = name;
    if (read_form(run->db, name, &form, &forms) == ReadResult::kWhereFailed) {
      run->failure = "the rows of the form " + name + " cannot be selected in FORMS: " +
                     library_status_words();
      return kExitFormsWhere;
    }
    report_printf(r, "%s", form_line(form).c_str());
    write_line_end(r);
  }
  report_code(r, "EB");
  return kExitOk;
}

int write_reports_section(DictdocRun* run) {
  ReportFile* r = &run->report;
  std::vector<std::string> names;
  if (!list_names(run, "REPORTS", run->reports_rows, 41, &names)) return kExitOk;
  write_caption(run, 42, "--------  ----------");
  report_code(r, "SB");
  const NameRows reports = reports_name_rows(run->db);
  for (const std::string& name : names) {
    ReportRecord report{name, std::string(kNameChars, ' ')};
    if (read_report(run->db, name, &report, &reports) == ReadResult::kWhereFailed) {
      run->failure = "the rows of the report " + name + " cannot be selected in REPORTS: " +
                     library_status_words();
      return kExitReportsWhere;
    }
    report_printf(r, "%.8s  %.8s", report.name.c_str(), report.table.c_str());
    write_line_end(r);
  }
  report_code(r, "EB");
  return kExitOk;
}
