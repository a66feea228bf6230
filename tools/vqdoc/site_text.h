// tools/vqdoc/site_text.h: texts of the database and the command files made safe for a page.
// show_text() turns stored bytes into UTF-8 for showing; html() and attribute() escape a shown
// text for an element's content and for an attribute's value; page_name() makes a file name
// from an object's name that any file system and any URL take as it is.
// Guarantees:
//   1. html() and attribute() leave no character that could end an element, an attribute or a
//      comment: & < > " ' are always escaped.
//   2. page_name() gives only a-z, 0-9, '_' and '-'; two names that differ in any byte, letter
//      case included, never give the same page name in one PageNames.
#ifndef VESPRA_TOOLS_VQDOC_SITE_TEXT_H
#define VESPRA_TOOLS_VQDOC_SITE_TEXT_H

#include <map>
#include <string>
#include <string_view>

// Stored bytes as UTF-8 (common/visible_text.h): valid UTF-8 stays, any other text is read as
// code page 437; control bytes other than tab become their caret form (^A, ^?).
std::string show_text(const std::string& bytes);

// A shown text escaped for an element's content or an attribute's value.
std::string html(const std::string& text);
void append_html(std::string* out, const std::string& text);
std::string attribute(const std::string& text);

// A text as a Markdown table cell or inline text: HTML-escaped, with | and the characters
// Markdown reads as markup escaped by a backslash.
std::string markdown_text(const std::string& text);

// Letter case folded the way names are compared here: ASCII letters only.
std::string fold_case(const std::string& text);
// The same into *out (whose memory is reused: for the words of a scan).
void fold_case_into(std::string_view text, std::string* out);

// Page names for the objects of one kind, each the same on every run for the same set of names.
class PageNames {
 public:
  // The page name of an object name (given once more, the same page name).
  const std::string& name_for(const std::string& object);

 private:
  std::map<std::string, std::string> by_object_;
  std::map<std::string, int> used_;
};

// The anchor of a command file's line ("L12").
std::string line_anchor(int line);

#endif  // VESPRA_TOOLS_VQDOC_SITE_TEXT_H
