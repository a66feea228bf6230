// analysis/settings.h: how an analysis reads an application: DirPrefix, the indentation of the
// call tree, the extension map from "TAVO.CFG", which targets it follows, which failed targets
// it lists, and the labels of the error list; with the routines that apply them to names.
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
//      "."), and returns the extension it replaced ("" when none).
//   3. indent_for never gives more than 48 blanks, and none for a depth or width below 1.
#ifndef VESPRA_ANALYSIS_SETTINGS_H
#define VESPRA_ANALYSIS_SETTINGS_H

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kConfigRecordBytes = 174;
constexpr int kIndentMax = 48;
constexpr int kErrorLabelSlots = 6;  // the labels' message slots 1-5 (0 is not used)

// One pair of the extension map: a name whose extension begins with source is opened with
// replacement instead. Each is at most three characters (the configuration's fields).
struct ExtensionPair {
  std::string replacement;
  std::string source;
};
using ExtensionMap = std::array<ExtensionPair, 3>;

struct AnalysisSettings {
  std::string dir_prefix;         // put before bare command file names
  int8_t indent_width = 0;        // blanks per nesting level in the call tree
  ExtensionMap extension_map;
  // Which targets are followed and which failed ones listed, as appxref's arguments say: with
  // the call tree off and the cross-reference level above 1 only the start file is read; with a
  // level of 0 only the flow commands' failed targets are listed. The defaults follow every
  // target and list every failed one.
  bool call_tree_wanted = true;
  int32_t xref_level = 1;
  // The error labels by message slot (1 nested too deeply, 2 procedure not found, 3 cannot be
  // opened, 4 already active, 5 syntax error). A failed target's node text ends with its label.
  std::array<std::string, kErrorLabelSlots> error_labels;
};

// A decimal conversion: leading blanks and tabs, an optional sign, digits; anything else ends the
// number; no digits give 0.
int32_t convert_number(std::string_view text);
// The low byte of a number, as a signed 8-bit value.
int8_t low_byte(int32_t value);

// Takes IndentWidth and the extension map from a configuration record (up to 174 bytes).
void apply_config_record(AnalysisSettings* settings, std::string_view record);
// Reads "TAVO.CFG" from the current directory (or the configuration file named) into the
// settings; false when it cannot be opened or read.
bool read_config_file(AnalysisSettings* settings, const std::string& name = "TAVO.CFG");

// Replaces a mapped extension in place (see the header comment). Returns the extension that the
// last replacement overwrote (its first three characters), or "" when no pair applied.
std::string map_extension(const ExtensionMap& map, std::string* name);
// Puts back an extension that map_extension replaced: the text after the name's last "." becomes
// the remembered extension. Nothing when it is empty or the name has no ".".
void restore_extension(const std::string& remembered, std::string* name);

// depth * IndentWidth blanks, at most 48.
std::string indent_for(const AnalysisSettings& settings, int depth);

// True when the name starts with ".", or holds a backslash, a slash or a colon: such a name is
// used as written, without DirPrefix.
bool names_own_directory(std::string_view name);
// The name as the analysis opens it: DirPrefix before a bare name.
std::string path_of(const AnalysisSettings& settings, const std::string& name);

#endif  // VESPRA_ANALYSIS_SETTINGS_H
