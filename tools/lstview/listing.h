// tools/lstview/listing.h: a listing as lstview understands it, after its layout codes were read.
// A listing (a dictdoc report, an appxref output file, error list or cross-reference, a srclist
// listing, or any text) is a run of sections. A section starts at a heading block {SH} … {EH};
// text before the first heading forms a section without one. A section's body is a run of items:
// plain lines, entries (one to four heading copies {S1} … {E4} and the body they head, {SW} … {EW}
// or {SB} … {EB}) and list blocks ({SB} … {EB} without a heading).
// Guarantees:
//   1. Text is kept as the bytes of the file with the layout codes taken out; a code that does not
//      fit the structure (never closed, closed without being opened, out of place) is not taken
//      out but kept as its four bytes, so renderers show it as text.
//   2. Every line end (CR LF, or a lone LF) of the file ends one line; a code that closes a block
//      also ends the block's last line when text stands before it.
//   3. A heading copy, a heading line and a body line never contain a line end.
#ifndef VESPRA_TOOLS_LSTVIEW_LISTING_H
#define VESPRA_TOOLS_LSTVIEW_LISTING_H

#include <string>
#include <vector>

struct HeadingLine {
  std::string text;
  bool is_title = false;  // the line carries {CL}: a title line of the heading
};

enum class ItemKind {
  kLines,  // plain lines outside any block
  kEntry,  // entry heading copies and the body they head
  kList,   // a {SB} … {EB} block without a heading
};

enum class BodyKind {
  kNone,   // no body block opened (yet)
  kTable,  // {SW} … {EW}: the body of one table or view
  kList,   // {SB} … {EB}: a list body
};

constexpr int kHeadingCopies = 4;

struct Item {
  ItemKind kind = ItemKind::kLines;
  // kEntry: the lines of the heading copies {S1} … {E1} to {S4} … {E4}; an absent copy is empty.
  std::vector<std::string> copies[kHeadingCopies];
  BodyKind body_kind = BodyKind::kNone;
  std::vector<std::string> lines;  // the plain lines, or the body of an entry or list
  int column_list_end = -1;        // index in lines of the first line after {A3}/{A4}, or -1
  bool closed = false;             // its body block was closed ({EW} or {EB})
};

enum class SectionRole {
  kPlain,           // text without a recognised heading
  kDictionary,      // a section of a dictdoc report
  kCallTree,        // appxref: the call tree
  kCrossReference,  // appxref: the cross-reference ("xrefout.txt")
  kErrorList,       // appxref: the error list ("errlist.txt")
  kSource,          // a srclist listing with its heading
};

struct Section {
  bool has_heading = false;
  std::vector<HeadingLine> heading;  // the lines between {SH} and {EH}
  bool has_caption = false;
  std::string caption;  // the text after {TC}, up to its line end
  std::vector<Item> items;
  // Filled in by classify_sections():
  SectionRole role = SectionRole::kPlain;
  std::string title;        // the first title line, trimmed (shown in contents)
  std::string subtitle;     // the second title line, trimmed, or empty
  std::string source_name;  // kSource: the listed file's name without its directory
};

struct Listing {
  std::string name;  // the file name as given (shown to the user)
  bool utf8 = true;  // the whole file is valid UTF-8; otherwise bytes 128-255 are code page 437
  std::vector<Section> sections;
};

#endif  // VESPRA_TOOLS_LSTVIEW_LISTING_H
