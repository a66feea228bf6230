// dictdoc/section_settings.cpp: section 6, the settings stored in the database, from the
// handle's copy of them and, for the last option, from the file itself.
#include <string>

#include "dictdoc/sections.h"

namespace {

// The sample of the number format chosen by the first currency word; "" for other choices.
const char* number_format_sample(int choice) {
  switch (choice) {
    case 1: return "123.456,01";
    case 2: return "123,456.01";
    case 3: return "123 456.01";
    default: return "";
  }
}

const char* on_off(const DictdocRun* run, bool on) { return msg(run, on ? 65 : 66); }

// Only the low byte of the word is used. A NUL gives an empty string, so the label then stands
// alone on its line.
std::string one_char(int16_t word) {
  char c = static_cast<char>(word & 0xFF);
  return c == '\0' ? std::string() : std::string(1, c);
}

// The date fields in their order: day, month, year (or a four-digit year in third place).
void write_date_order(DictdocRun* run, const DbSettings& s) {
  // Each place writes at most one field, the first that matches. Day 1, month 2 and year 13 give
  // messages 56, 57 and 59; the value 13 matches no place by itself, so it is tested last.
  for (int i = 1; i <= 3; ++i) {
    if (s.day_pos == i)
      report_printf(&run->report, "%s", msg(run, 56));
    else if (s.month_pos == i)
      report_printf(&run->report, "%s", msg(run, 57));
    else if (s.year_pos == i)
      report_printf(&run->report, "%s", msg(run, 58));
    else if (s.year_pos == 13)
      report_printf(&run->report, "%s", msg(run, 59));
  }
}

void write_time_order(DictdocRun* run, const DbSettings& s) {
  // The tests are independent, and a field whose position is outside 1 to 3 is left out: hour 1,
  // minute 2, second 0 writes messages 81 and 82 only.
  for (int i = 1; i <= 3; ++i) {
    if (s.hour_pos == i) report_printf(&run->report, "%s", msg(run, 81));
    if (s.minute_pos == i) report_printf(&run->report, "%s", msg(run, 82));
    if (s.second_pos == i) report_printf(&run->report, "%s", msg(run, 83));
  }
}

}  // namespace

int write_settings_section(DictdocRun* run) {
  ReportFile* r = &run->report;
  const DbSettings& s = run->db->settings;
  // Pairs of label message and index into special_chars; index 2 is not printed.
  const int special[5][2] = {{43, 0}, {44, 1}, {45, 3}, {46, 4}, {47, 5}};
  for (const auto& [label, index] : special) {
    report_printf(r, "%s%s", msg(run, label), one_char(s.special_chars[index]).c_str());
    write_line_end(r);
  }
  write_line_end(r);
  // The precision bounds the read to 4 characters, so the field needs no closing NUL. The date,
  // null and time texts below are limited in the same way.
  report_printf(r, "%s%.*s", msg(run, 48), 4, s.currency_symbol);
  write_line_end(r);
  report_printf(r, "%s", msg(run, 49));
  // 0 and 1 have wordings of their own, messages 50 and 51; another value is printed as a number.
  if (s.currency_words[2] == 0 || s.currency_words[2] == 1)
    report_printf(r, "%s", msg(run, 50 + s.currency_words[2]));
  else
    report_printf(r, "%d", s.currency_words[2]);
  write_line_end(r);
  report_printf(r, "%s%d", msg(run, 52), s.currency_words[3]);
  write_line_end(r);
  report_printf(r, "%s%s", msg(run, 53), number_format_sample(s.currency_words[0]));
  write_line_end(r);
  report_printf(r, "%s%.*s", msg(run, 54), 30, s.date_format);
  write_line_end(r);
  report_printf(r, "%s", msg(run, 55));
  write_date_order(run, s);
  write_line_end(r);
  report_printf(r, "%s%.4s", msg(run, 60), s.null_text);
  write_line_end(r);
  report_printf(r, "%s%.*s", msg(run, 61), 20, s.time_format);
  write_line_end(r);
  report_printf(r, "%s", msg(run, 62));
  write_time_order(run, s);
  write_line_end(r);
  report_printf(r, "%s%.8f", msg(run, 63), s.compare_tolerance);
  write_line_end(r);
  write_line_end(r);
  // Pairs of label message and index into option_flags. The printed order is 2, 1, 0, 3, so a new
  // option needs both its label and its index here.
  const int options[4][2] = {{64, 2}, {67, 1}, {68, 0}, {69, 3}};
  for (const auto& [label, index] : options) {
    report_printf(r, "%s%s", msg(run, label), on_off(run, s.option_flags[index] != 0));
    write_line_end(r);
  }
  // This option is read through read_stored_option rather than from the settings copy, and a
  // result other than 1 shows as off.
  report_printf(r, "%s%s", msg(run, 70), on_off(run, read_stored_option(run->db) == 1));
  write_line_end(r);
  return kExitOk;
}
