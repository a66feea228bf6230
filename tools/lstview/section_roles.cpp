// tools/lstview/section_roles.cpp: section roles from the listings' fixed texts, entry titles,
// file-name keys and the column layout of a cross-reference group line.
#include "tools/lstview/section_roles.h"

#include "common/visible_text.h"

namespace {

// Works out what a section is by comparing its heading with fixed texts, and cuts names out of
// headings, entries and cross-reference lines. classify() fills in the title and subtitle first,
// because the role test and the source name are read from them. classify_sections() gives a
// section without a heading the plain role, so mark_as_source() has to run after it, or the source
// role would be overwritten. The entry, key and line parsers keep no state and can be called in
// any order.
constexpr std::string_view kSourceTitle = "VESPRA DOCUMENTER PLAIN SOURCE LISTING";
constexpr std::string_view kSourceFileCaption = "FOR FILE: ";
constexpr std::string_view kCallTreeRule = "-------   -------";
constexpr std::string_view kXrefRule = "------------  ------------  ---  ------------  ---";
constexpr std::string_view kFileInfo = "FILE INFO: ";
constexpr size_t kEntryTitleMax = 60;

bool starts_with(std::string_view text, std::string_view prefix) {
  // substr() clamps the count, so a text shorter than the prefix simply compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

bool heading_has_prefix(const Section& s, std::string_view prefix) {
  // The text is compared untrimmed, so an indented rule or "FILE INFO: " line does not match.
  for (const HeadingLine& h : s.heading)
    if (starts_with(h.text, prefix)) return true;
  return false;
}

std::string_view after_directory(std::string_view name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

void classify(Section* s) {
  int titles = 0;
  for (const HeadingLine& h : s->heading) {
    if (!h.is_title) continue;
    if (titles == 0) s->title = trim_blanks(h.text);
    if (titles == 1) s->subtitle = trim_blanks(h.text);
    ++titles;
  }
  // Only a heading with no title lines at all falls back to its first line that is not blank. A
  // title line that is blank still counts as a title and leaves the title empty.
  if (titles == 0) {
    for (const HeadingLine& h : s->heading) {
      if (!trim_blanks(h.text).empty()) {
        s->title = trim_blanks(h.text);
        break;
      }
    }
  }
  if (!s->has_heading) {
    s->role = SectionRole::kPlain;
  } else if (s->title == kSourceTitle) {
    s->role = SectionRole::kSource;
    // The subtitle is already trimmed, so a caption with no file name has lost its last blank,
    // does not match, and leaves source_name untouched.
    if (starts_with(s->subtitle, kSourceFileCaption))
      s->source_name = trim_blanks(after_directory(s->subtitle.substr(kSourceFileCaption.size())));
  } else if (s->has_caption) {
    if (heading_has_prefix(*s, kXrefRule))
      s->role = SectionRole::kCrossReference;
    else if (heading_has_prefix(*s, kCallTreeRule))
      s->role = SectionRole::kCallTree;
    else
      s->role = SectionRole::kErrorList;
  } else if (heading_has_prefix(*s, kFileInfo)) {
    s->role = SectionRole::kDictionary;
  } else {
    s->role = SectionRole::kPlain;
  }
}

bool blanks_at(std::string_view line, size_t pos, size_t count) {
  // Does no bounds check; the caller must know that the line reaches pos + count.
  for (size_t i = pos; i < pos + count; ++i)
    if (line[i] != ' ') return false;
  return true;
}

XrefField trimmed_field(std::string_view line, size_t pos, size_t width) {
  // Positions stay relative to the whole line. An all-blank column ends with length 0 and pos just
  // past the column.
  XrefField f{pos, width};
  while (f.len > 0 && line[f.pos] == ' ') ++f.pos, --f.len;
  while (f.len > 0 && line[f.pos + f.len - 1] == ' ') --f.len;
  return f;
}

}  // namespace

void classify_sections(Listing* listing) {
  for (Section& s : listing->sections) classify(&s);
}

const char* section_role_name(SectionRole role) {
  // There is no default case, so compilers that check enum switches can report a role added later
  // without a name here.
  switch (role) {
    case SectionRole::kDictionary:
      return "dictionary";
    case SectionRole::kCallTree:
      return "call-tree";
    case SectionRole::kCrossReference:
      return "cross-reference";
    case SectionRole::kErrorList:
      return "error-list";
    case SectionRole::kSource:
      return "source";
    case SectionRole::kPlain:
      break;
  }
  return "plain";
}

bool is_table_entry(const Item& item) {
  return item.kind == ItemKind::kEntry && item.body_kind == BodyKind::kTable;
}

std::string entry_title(const Item& item) {
  std::string_view line;
  // Takes the first non-blank line of the first copy that has one, so an empty opening copy is
  // passed over.
  for (const std::vector<std::string>& copy : item.copies) {
    for (const std::string& l : copy) {
      if (!trim_blanks(l).empty()) {
        line = trim_blanks(l);
        break;
      }
    }
    if (!line.empty()) break;
  }
  size_t cut = line.size();
  const size_t colon = line.find(':');
  // For "Table: CUSTOMER  Read" the colon is at 5, the word runs from 7 to 14, and cut becomes 15.
  if (colon != std::string_view::npos) {
    size_t p = colon + 1;
    while (p < line.size() && line[p] == ' ') ++p;
    while (p < line.size() && line[p] != ' ') ++p;
    cut = p;
  } else {
    const size_t gap = line.find("  ");
    if (gap != std::string_view::npos) cut = gap;
  }
  // The limit can fall just after a blank, which is why the result is trimmed once more.
  if (cut > kEntryTitleMax) cut = kEntryTitleMax;
  return std::string(trim_blanks(line.substr(0, cut)));
}

std::string file_key(std::string_view name) {
  // Trimmed on both sides of the directory cut: " src/ main.prg " gives "MAIN.PRG". Only ASCII
  // letters change case.
  std::string key(trim_blanks(after_directory(trim_blanks(name))));
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

bool parse_xref_line(std::string_view line, XrefLine* out) {
  // Columns: name 0-11, file 14-25, command word 28-30, calling file 33-44, lines from 47 on.
  constexpr size_t kLinesAt = 47;
  // At least one character must stand at column 47; this check also keeps the fixed-column reads
  // below inside the line.
  if (line.size() <= kLinesAt) return false;
  if (!blanks_at(line, 12, 2) || !blanks_at(line, 26, 2) || !blanks_at(line, 31, 2) ||
      !blanks_at(line, 45, 2))
    return false;
  // Rejects the rule of dashes, whose column gaps are the same as those of a group line.
  for (size_t i = 28; i < 31; ++i) {
    const char c = line[i];
    if (!((c >= 'A' && c <= 'Z') || c == ' ')) return false;
  }
  if (line[28] == ' ') return false;
  bool digit = false;
  // Blanks and hyphens may stand among the line numbers, but at least one digit is required.
  for (size_t i = kLinesAt; i < line.size(); ++i) {
    const char c = line[i];
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != ' ' && c != '-')
      return false;
  }
  if (!digit) return false;
  out->name = trimmed_field(line, 0, 12);
  out->file = trimmed_field(line, 14, 12);
  out->calling = trimmed_field(line, 33, 12);
  return true;
}

void mark_as_source(Listing* listing) {
  // One heading anywhere stops the change before any section has been touched.
  for (const Section& s : listing->sections)
    if (s.has_heading) return;
  const std::string_view name = after_directory(listing->name);
  for (Section& s : listing->sections) {
    s.role = SectionRole::kSource;
    s.source_name = std::string(name);
  }
}
