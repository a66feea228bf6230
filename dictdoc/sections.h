// dictdoc/sections.h: the bodies of the report's six sections and the routines they share.
// Each body is called right after print_file_info() of its section and returns an exit code:
// kExitOk, or the code that ends the run at once (what was written stays in the report).
#ifndef VESPRA_DICTDOC_SECTIONS_H
#define VESPRA_DICTDOC_SECTIONS_H

#include <string>

#include "dictdoc/dictdoc.h"
#include "dictionary/forms.h"

int write_tables_section(DictdocRun* run);     // section 1
int write_views_section(DictdocRun* run);      // section 2
int write_rules_section(DictdocRun* run);      // section 3
int write_forms_section(DictdocRun* run);      // section 4
int write_reports_section(DictdocRun* run);    // section 5
int write_settings_section(DictdocRun* run);   // section 6

// How print_rule() separates rules: under a table every rule starts with two line ends; in the
// rule list of section 3 every rule but the first does.
enum class RuleMode { kTable, kList };
void print_rule(DictdocRun* run, const RuleEntry& rule, RuleMode mode);

// The run's COMPCOLS rows for computed_expression(), read at the first call.
const NameRows* computed_rows(DictdocRun* run);

// The type label of a column's type code (by its absolute value, "" outside 1-8); TEXT columns
// also get their length with "     %3d".
bool is_text_type(int type);
const char* type_label(const DictdocRun* run, int type);

// The heading line of a table or view: name and both passwords, each label followed by
// name_format ("%s: %.8s" for tables, "%s%.8s" for views).
void write_name_and_passwords(DictdocRun* run, const std::string& name, int first_label,
                              const char* name_format);
// A password as a heading shows it: "", blanks and "NONE" as they are, any other text as eight
// asterisks unless show is set.
std::string shown_password(const std::string& password, bool show);

// The form line of section 4: the name, then two blanks and each table (each ending at a NUL).
std::string form_line(const FormRecord& form);

#endif  // VESPRA_DICTDOC_SECTIONS_H
