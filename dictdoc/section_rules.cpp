// dictdoc/section_rules.cpp: section 3, every rule once in number order, and print_rule(),
// which section 1 uses for the rules under each table.
#include "dictionary/names.h"
#include "dictdoc/sections.h"

// Lays out single rules for two sections and lists each printable number once. write_rules_section
// clears listed_a_rule and print_rule sets it, so blank lines separate listed rules without
// preceding the first.
void print_rule(DictdocRun* run, const RuleEntry& rule, RuleMode mode) {
  ReportFile* r = &run->report;
  if (mode == RuleMode::kTable || run->listed_a_rule) {
    write_line_end(r);
    write_line_end(r);
  }
  if (mode == RuleMode::kList) run->listed_a_rule = true;
  report_printf(r, "%s%-3d : ", msg(run, 71), rule.number);
  print_wrapped(r, rule.condition, 68, 11);
  report_printf(r, "%s%.40s", msg(run, 72), rule.message.c_str());
}

int write_rules_section(DictdocRun* run) {
  ReportFile* r = &run->report;
  // The cursor only shows that RULES can be opened; the rules themselves come from run->rules.
  TableCursor* cursor = open_system_table(run->db, "RULES");
  if (cursor == nullptr || run->rules_rows == 0) {
    if (cursor != nullptr) Vqclosetable(cursor);
    write_line_end(r);
    report_printf(r, "%s", msg(run, 38));
    write_line_end(r);
    return kExitOk;
  }
  report_code(r, "SB");
  run->listed_a_rule = false;
  int previous = kFirstRuleNumber;
  for (const RuleEntry& rule : run->rules.entries) {
    // Comparing with the previous entry is enough because the list is sorted: 5, 5, 7 prints the
    // first 5 and the 7.
    if (printable_rule(rule.number) && rule.number != previous) print_rule(run, rule, RuleMode::kList);
    previous = rule.number;
  }
  report_code(r, "EB");
  Vqclosetable(cursor);
  return kExitOk;
}
