// appxref/config.h: the analyser's settings: number arguments, "TAVO.CFG", the extension map and
// the indentation of the call tree.
// "TAVO.CFG" is one record of up to 174 bytes (missing bytes count as zero), of which the first 24
// are used:
//   offset  0, 6 bytes  IndentWidth, a decimal number
//   offset  6, 3 bytes  replacement extension of pair 1;  offset  9, 3 bytes  its source extension
//   offset 12, 3 bytes  replacement extension of pair 2;  offset 15, 3 bytes  its source extension
//   offset 18, 3 bytes  replacement extension of pair 3;  offset 21, 3 bytes  its source extension
// A field ends at its first NUL byte.
// Guarantees:
//   1. convert_number never reads past the text it is given and never overflows: values beyond
//      the 32-bit range are held at its limits.
//   2. map_extension changes at most the first three characters of the extension (after the last
//      "."), and always empties the remembered extension first.
//   3. indent_for never gives more than 48 blanks, and none for a depth or width below 1.
#ifndef VESPRA_APPXREF_CONFIG_H
#define VESPRA_APPXREF_CONFIG_H

#include <cstdint>
#include <string>
#include <string_view>

#include "appxref/run_state.h"

constexpr int kConfigRecordBytes = 174;
constexpr int kIndentMax = 48;

// A decimal conversion: leading blanks and tabs, an optional sign, digits; anything else ends the
// number; no digits give 0.
int32_t convert_number(std::string_view text);
// The low byte of a number, as a signed 8-bit value.
int8_t low_byte(int32_t value);

// Takes IndentWidth and the extension map from a configuration record (up to 174 bytes).
void apply_config_record(AppxrefConfig* config, std::string_view record);
// Reads "TAVO.CFG" from the current directory (or the configuration file named) into the
// configuration; false when it cannot be opened or read.
bool read_config_file(AppxrefConfig* config, const std::string& name = "TAVO.CFG");

// Replaces a mapped extension in place, remembering the replaced one (see the header comment).
void map_extension(AppxrefConfig* config, std::string* name);
// Puts back the extension that the last map_extension replaced, if any.
void restore_extension(const AppxrefConfig* config, std::string* name);

// depth * IndentWidth blanks, at most 48.
std::string indent_for(const AppxrefConfig* config, int depth);

// Case-blind comparisons of ASCII texts (letters compared as capitals). compare_ci(a, b) has the
// sign of upper_text(a).compare(upper_text(b)): the capitals compared as unsigned characters, a
// text that is a prefix of the other first.
char upper(char c);
std::string upper_text(std::string_view text);
bool equal_ci(std::string_view a, std::string_view b);
bool starts_with_ci(std::string_view text, std::string_view prefix);
int compare_ci(std::string_view a, std::string_view b);

#endif  // VESPRA_APPXREF_CONFIG_H
