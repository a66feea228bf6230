// dirlist/entry_line.cpp: entry and closing lines; see entry_line.h.
#include "dirlist/entry_line.h"

#include <cstdio>

namespace {

constexpr size_t kNameColumns = 8;
constexpr size_t kExtensionColumns = 3;
constexpr size_t kMarkerColumns = 10;   // columns 13-22
constexpr size_t kCountColumns = 5;     // closing line 0-4
constexpr size_t kFreeStart = 14;       // closing line 14-21
constexpr size_t kFreeEnd = 22;

// Cuts or pads to exactly the given width, which keeps the columns behind it in place: "C" in 3
// columns becomes "C" and two blanks.
std::string fitted(const std::string& text, size_t columns) {
  std::string s = text.substr(0, columns);
  s.resize(columns, ' ');
  return s;
}

// The widths in the formats are minimums, so a larger figure is printed whole; 32 characters hold
// any 64-bit value.
std::string number(const char* format, long long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

}  // namespace

void split_entry_name(const std::string& name, std::string* base, std::string* extension) {
  // Taken first, because the leading-dot rule below would leave these two with an empty name part.
  if (name == "." || name == "..") {
    *base = name;
    extension->clear();
    return;
  }
  // "a.tar.gz" splits at its last dot into "a.tar" and "gz"; ".profile.bak" splits at its first
  // into "" and "profile.bak".
  size_t dot = name.empty() || name[0] == '.' ? 0 : name.rfind('.');
  if (dot == std::string::npos) {
    *base = name;
    extension->clear();
  } else {
    *base = name.substr(0, dot);
    *extension = name.substr(dot + 1);
  }
}

std::string entry_line(const PlatFindEntry& entry, const char* directory_marker) {
  std::string base, extension;
  split_entry_name(entry.name, &base, &extension);
  std::string line = fitted(base, kNameColumns) + " " + fitted(extension, kExtensionColumns) + " ";
  if (entry.attributes & kAttrDirectory)
    line += fitted(directory_marker, kMarkerColumns);
  else
    line += number("%8lld", entry.size) + "  ";
  const PlatTime& t = entry.modified;
  // Hours 0 and 12 both show 12, told apart by the "a" or "p" at the end; 13 gives 01p.
  int hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char when[96];
  std::snprintf(when, sizeof when, "%02d-%02d-%02d  %02d:%02d:%02d%c", t.month, t.day,
                ((t.year % 100) + 100) % 100, hour, t.minute, t.second, t.hour < 12 ? 'a' : 'p');
  return line + when;
}

std::string closing_line(const char* template_text, int64_t entry_count, int64_t free_bytes) {
  std::string t = template_text;
  // The substr() at kFreeEnd below throws on a shorter string; at exactly 22 characters it gives
  // an empty tail.
  if (t.size() < kFreeEnd) t.resize(kFreeEnd, ' ');
  return number("%5lld", entry_count) + t.substr(kCountColumns, kFreeStart - kCountColumns) +
         number("%8lld", free_bytes) + t.substr(kFreeEnd);
}
