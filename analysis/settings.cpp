// analysis/settings.cpp: number conversion, the configuration record, the extension map,
// indentation and DirPrefix.
#include "analysis/settings.h"

#include <algorithm>
#include <climits>

#include "analysis/text_compare.h"
#include "platform/platform.h"

namespace {

// A fixed field of the record, up to its first NUL byte.
std::string field(std::string_view record, size_t offset, size_t length) {
  std::string text;
  for (size_t i = offset; i < offset + length && i < record.size(); ++i) {
    if (record[i] == '\0') break;
    text.push_back(record[i]);
  }
  return text;
}

// The extension of a name: the position after its last ".", or npos when it has none.
size_t extension_start(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? dot : dot + 1;
}

}  // namespace

int32_t convert_number(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int8_t low_byte(int32_t value) {
  return static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF));
}

void apply_config_record(AnalysisSettings* settings, std::string_view record) {
  settings->indent_width = low_byte(convert_number(field(record, 0, 6)));
  for (int pair = 0; pair < 3; ++pair) {
    settings->extension_map[pair].replacement = field(record, 6 + 6 * pair, 3);
    settings->extension_map[pair].source = field(record, 9 + 6 * pair, 3);
  }
}

bool read_config_file(AnalysisSettings* settings, const std::string& name) {
  PlatFileStatus status;
  if (plat_file_status(name.c_str(), &status) && status.is_directory) return false;
  int handle = plat_open(name.c_str(), kOpenReadDenyNone);
  if (handle < 0) return false;
  char record[kConfigRecordBytes];
  int32_t got = plat_read(handle, record, kConfigRecordBytes);
  plat_close(handle);
  if (got < 0) return false;
  apply_config_record(settings, std::string_view(record, static_cast<size_t>(got)));
  return true;
}

std::string map_extension(const ExtensionMap& map, std::string* name) {
  std::string remembered;
  size_t start = extension_start(*name);
  if (start == std::string::npos) return remembered;
  for (const ExtensionPair& pair : map) {
    std::string current = name->substr(start, 3);
    // The extension's first three characters against the pair's source, as a bounded
    // case-blind comparison that stops where either text ends.
    if (!equal_ci(current, pair.source)) continue;
    remembered = current;
    std::string rest = name->size() > start + 3 ? name->substr(start + 3) : std::string();
    // A replacement shorter than three characters ends the name, as its terminator would.
    *name = name->substr(0, start) + pair.replacement + (pair.replacement.size() == 3 ? rest : "");
  }
  return remembered;
}

void restore_extension(const std::string& remembered, std::string* name) {
  if (remembered.empty()) return;
  size_t start = extension_start(*name);
  if (start == std::string::npos) return;
  *name = name->substr(0, start) + remembered;
}

std::string indent_for(const AnalysisSettings& settings, int depth) {
  if (depth < 1 || settings.indent_width < 1) return std::string();
  int blanks = std::min(depth * static_cast<int>(settings.indent_width), kIndentMax);
  return std::string(static_cast<size_t>(blanks), ' ');
}

bool names_own_directory(std::string_view name) {
  return (!name.empty() && name[0] == '.') || name.find_first_of("\\/:") != std::string_view::npos;
}

std::string path_of(const AnalysisSettings& settings, const std::string& name) {
  return names_own_directory(name) ? name : settings.dir_prefix + name;
}
