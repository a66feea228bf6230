// tools/lstview/markdown_page.cpp: Markdown headings, contents, escaping and code fences.
// Anchors are worked out first for every heading in page order (the page title, "Contents", the
// sections and their entries), so that the contents list can link to headings that follow it.
#include "tools/lstview/markdown_page.h"

#include <algorithm>

#include "tools/lstview/page_outline.h"
#include "common/visible_text.h"

namespace {

// Titles, captions and names pass through here before escaped() or heading_anchor() sees them, so
// both work on UTF-8 whatever the listing's own encoding was.
std::string utf8_of(std::string_view raw, bool utf8) {
  std::string s;
  append_utf8_text(&s, raw, utf8);
  return s;
}

// Inline text with Markdown's punctuation escaped, and a leading "12." or "12)" kept from
// starting a numbered list.
std::string escaped(std::string_view text) {
  // These are all ASCII characters, so a backslash never lands inside a multi-byte UTF-8
  // character.
  static constexpr std::string_view kSpecial = "\\`*_{}[]<>()#+-!|~&";
  std::string out;
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Only the mark directly after the leading digits is meant: "12. Files" becomes "12\. Files",
    // while the point in "v1.2" stays as it is because that text has no leading digits.
    const bool list_mark = i == digits && digits > 0 && (c == '.' || c == ')');
    if (kSpecial.find(c) != std::string_view::npos || list_mark) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// Writes the lines of the half-open range [b, e) as one fenced block.
void code_block(std::string* out, const std::vector<std::string>& lines, size_t b, size_t e,
                bool utf8) {
  std::string body;
  for (size_t i = b; i < e; ++i) {
    append_utf8_text(&body, lines[i], utf8);
    body.push_back('\n');
  }
  size_t longest = 0, run = 0;
  for (char c : body) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  // The fence must be longer than any run of backquotes in the body, or the body could close it
  // early. A longest run of 4 gives a fence of 5; with none, or up to 2, the minimum of 3 is
  // enough.
  const std::string fence(std::max<size_t>(3, longest + 1), '`');
  out->append(fence).append("text\n").append(body).append(fence).append("\n\n");
}

void trimmed_block(std::string* out, const std::vector<std::string>& lines, bool utf8) {
  size_t b, e;
  trim_blank_lines(lines, &b, &e);
  // When all lines are blank nothing is written, which avoids an empty fence.
  if (b < e) code_block(out, lines, b, e, utf8);
}

// Runs parallel to the outline: sections[i] belongs to outline[i], and entries[i][k] to
// outline[i].entries[k].
struct Anchors {
  std::vector<std::string> sections;
  std::vector<std::vector<std::string>> entries;
};

Anchors anchors_of(const std::vector<OutlineSection>& outline, const std::string& page_title) {
  std::set<std::string> used;
  // The results of these two calls are not needed, but the names must be taken first: a section
  // that is itself titled "Contents" then gets "contents-1" instead of the contents list's own
  // anchor. The calls have to follow the order in which render_markdown() writes the headings.
  heading_anchor(page_title, &used);
  heading_anchor("Contents", &used);
  Anchors a;
  for (const OutlineSection& os : outline) {
    a.sections.push_back(heading_anchor(utf8_of(os.title, os.listing->utf8), &used));
    a.entries.emplace_back();
    for (const OutlineEntry& e : os.entries)
      a.entries.back().push_back(heading_anchor(utf8_of(e.title, os.listing->utf8), &used));
  }
  return a;
}

void section(std::string* out, const OutlineSection& os) {
  const Section& s = *os.section;
  const bool utf8 = os.listing->utf8;
  out->append("## ").append(escaped(utf8_of(os.title, utf8))).append("\n\n");
  bool first_title = true;
  for (const HeadingLine& h : s.heading) {
    if (!h.is_title) continue;
    // The first title line is skipped, blank or not, because the "##" heading already stands for
    // it. Later title lines become paragraphs of their own.
    if (!first_title && !trim_blanks(h.text).empty())
      out->append(escaped(utf8_of(trim_blanks(h.text), utf8))).append("\n\n");
    first_title = false;
  }
  trimmed_block(out, heading_text_lines(s, os.first_page), utf8);
  if (s.has_caption && !trim_blanks(s.caption).empty())
    out->append("**").append(escaped(utf8_of(trim_blanks(s.caption), utf8))).append("**\n\n");
  size_t next_entry = 0;
  for (const Item& item : s.items) {
    std::vector<std::string> lines;
    if (item.kind == ItemKind::kEntry) {
      // Outline entries are matched to items by address, so the loop must go over references into
      // the listing; a copied Item would never match. An entry that the outline does not list gets
      // no "###" heading and leaves next_entry where it is.
      if (next_entry < os.entries.size() && os.entries[next_entry].item == &item) {
        out->append("### ").append(escaped(utf8_of(os.entries[next_entry].title, utf8)));
        out->append("\n\n");
        ++next_entry;
      }
      // Only the first heading copy that has lines is shown: if {S1} is absent and {S2} is filled,
      // {S2} is used and later copies are passed over.
      for (const std::vector<std::string>& copy : item.copies) {
        if (copy.empty()) continue;
        lines = copy;
        break;
      }
    }
    // The heading copy and the body share one code block. For plain lines and lists nothing was
    // put in before, so the block holds just the item's own lines.
    lines.insert(lines.end(), item.lines.begin(), item.lines.end());
    trimmed_block(out, lines, utf8);
  }
}

}  // namespace

std::string heading_anchor(std::string_view text, std::set<std::string>* used) {
  std::string slug;
  for (char ch : trim_blanks(text)) {
    // Where char is signed, a byte from 128 up would be negative and fail the 0x80 test below, so
    // UTF-8 letters would drop out of the anchor.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z')
      slug.push_back(static_cast<char>(c - 'A' + 'a'));
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c >= 0x80)
      slug.push_back(ch);
    else if (c == ' ')
      slug.push_back('-');
  }
  std::string anchor = slug;
  // Tries suffixes from 1 until one is free. Suffixed anchors are stored too, so the headings
  // "Files", "Files" and "Files 1" give "files", "files-1" and "files-1-1".
  for (int n = 1; used->count(anchor) != 0; ++n) anchor = slug + "-" + std::to_string(n);
  used->insert(anchor);
  return anchor;
}

std::string render_markdown(const std::vector<Listing>& listings, int page_lines) {
  const std::vector<OutlineSection> outline = outline_of(listings, page_lines);
  std::string names;
  for (const Listing& l : listings) {
    if (!names.empty()) names += ", ";
    names += path_file_name(l.name);
  }
  names = utf8_of(names, is_valid_utf8(names));
  const Anchors anchors = anchors_of(outline, names);
  std::string out;
  out.append("# ").append(escaped(names)).append("\n\n");
  out.append("VESPRA Documenter listing").append(listings.size() == 1 ? "" : "s");
  out.append(", rendered by lstview.\n\n## Contents\n\n");
  for (size_t i = 0; i < outline.size(); ++i) {
    const OutlineSection& os = outline[i];
    const bool utf8 = os.listing->utf8;
    out.append("- [").append(escaped(utf8_of(os.title, utf8))).append("](#");
    out.append(anchors.sections[i]).append(")");
    if (!os.section->subtitle.empty())
      out.append(" - ").append(escaped(utf8_of(os.section->subtitle, utf8)));
    out.append(" (");
    if (listings.size() > 1)
      out.append(escaped(utf8_of(path_file_name(os.listing->name), is_valid_utf8(os.listing->name))))
          .append(", ");
    out.append("page ").append(std::to_string(os.first_page)).append(")\n");
    for (size_t k = 0; k < os.entries.size(); ++k) {
      out.append("  - [").append(escaped(utf8_of(os.entries[k].title, utf8))).append("](#");
      out.append(anchors.entries[i][k]).append(")\n");
    }
  }
  out.append("\n");
  for (size_t i = 0; i < outline.size(); ++i) section(&out, outline[i]);
  return out;
}
