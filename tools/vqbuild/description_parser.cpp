// tools/vqbuild/description_parser.cpp: the description's line grammar.
// One statement per line; '#' outside quotes starts a comment; blocks (table, view, rule, form,
// password_table) run to their "end" line. Every check here is about the form of a line, and every
// error names that line.
#include "tools/vqbuild/description_parser.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstring>

#include "dblib/dblib.h"
#include "tools/vqbuild/build_error.h"

namespace {

// Once the quotes are removed, only the quoted flag shows that a text was quoted; rule_line()
// needs it to tell a quoted "in" from the keyword. The end offset lets table_line() cut the
// untouched rest of a row line.
struct Token {
  std::string text;
  bool quoted = false;
  size_t end = 0;  // offset in the line just past the token
};

// The lengths are compared first, so a mere prefix does not match and the index stays inside both
// texts. The casts are needed because std::tolower() is undefined for negative char values, which
// bytes above 127 can be.
bool iequals(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A doubled quote flips the state twice and so leaves it as it was: the '#' in "a""#b" is still
// inside quotes and is kept.
std::string strip_comment(const std::string& line) {
  bool in_quote = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') in_quote = !in_quote;
    else if (line[i] == '#' && !in_quote) return line.substr(0, i);
  }
  return line;
}

// Reads a quoted text starting at line[i] == '"'; returns the offset past the closing quote.
size_t read_quoted(const std::string& line, size_t i, int line_no, std::string* out) {
  out->clear();
  ++i;
  while (true) {
    // The closing quote and this error are the only ways out of the loop, so a quoted text cannot
    // run on into the next line.
    if (i >= line.size()) fail_at(line_no, "unterminated quoted text");
    if (line[i] == '"') {
      if (i + 1 < line.size() && line[i + 1] == '"') {
        out->push_back('"');
        i += 2;
        continue;
      }
      return i + 1;
    }
    out->push_back(line[i++]);
  }
}

// A quote opens a quoted text only at the start of a token; later in an unquoted token it is an
// ordinary character. A closing quote ends the token even if no blank follows, so "a"b gives the
// two tokens a and b.
std::vector<Token> tokenize(const std::string& line, int line_no) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    Token t;
    if (line[i] == '"') {
      i = read_quoted(line, i, line_no, &t.text);
      t.quoted = true;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) t.text.push_back(line[i++]);
    }
    t.end = i;
    tokens.push_back(t);
  }
  return tokens;
}

// The number must fill the whole token: std::from_chars() takes a leading minus but no plus sign
// and no blanks, and the second test refuses 12x. A number too large for 32 bits, such as
// 3000000000, gets the same message.
int32_t parse_int(const Token& t, int line_no, const char* what) {
  int32_t v = 0;
  const char* b = t.text.data();
  const char* e = b + t.text.size();
  if (t.text.empty()) fail_at(line_no, std::string("missing ") + what);
  auto r = std::from_chars(b, e, v);
  if (r.ec != std::errc() || r.ptr != e) fail_at(line_no, std::string(what) + " must be a number, not \"" + t.text + "\"");
  return v;
}

// A name as a message shows it: control bytes as \xNN, so the message itself stays readable.
std::string shown_name(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) out += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    else out += static_cast<char>(c);
  }
  return out;
}

// Names are stored blank-padded and read back NUL-terminated: a NUL or another control byte in
// one would cut it short or reach a terminal raw, so none may hold one.
std::string check_name(const Token& t, int line_no, const char* what) {
  const std::string shown = shown_name(t.text);
  if (t.text.empty() || t.text.size() > 8) fail_at(line_no, std::string(what) + " \"" + shown + "\" must have 1 to 8 characters");
  if (t.text.find(' ') != std::string::npos) fail_at(line_no, std::string(what) + " \"" + shown + "\" must not contain blanks");
  for (size_t i = 0; i < t.text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t.text[i]);
    if (c < 0x20 || c == 0x7F)
      fail_at(line_no, std::string(what) + " \"" + shown + "\" must not contain control bytes (byte " +
                           std::to_string(i + 1) + " is " + shown_name(std::string(1, static_cast<char>(c))) + ")");
  }
  return t.text;
}

// A column's length is stored in a 16-bit field of the column directory: 0-32767.
int32_t column_length(const Token& t, int line_no) {
  constexpr int64_t kLengthMax = 32767;
  int64_t v = 0;
  const char* b = t.text.data();
  const char* e = b + t.text.size();
  auto r = std::from_chars(b, e, v);
  if (r.ptr != e || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
    fail_at(line_no, "length must be a number, not \"" + t.text + "\"");
  if (r.ec == std::errc::result_out_of_range || v < 0 || v > kLengthMax)
    fail_at(line_no, "length " + t.text + " does not fit the column directory's length field (0-32767)");
  return static_cast<int32_t>(v);
}

// Each pair is read with the high digit first: 1F gives 1 * 16 + 15 = 31. An empty text gives no
// bytes. The digit lambda needs no return after its last test because fail_at() does not return.
std::vector<uint8_t> parse_hex(const std::string& s, int line_no) {
  if (s.size() % 2 != 0) fail_at(line_no, "hex bytes need an even number of digits");
  std::vector<uint8_t> out;
  for (size_t i = 0; i < s.size(); i += 2) {
    auto digit = [&](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      fail_at(line_no, "bad hex digit in \"" + s + "\"");
    };
    out.push_back(static_cast<uint8_t>(digit(s[i]) * 16 + digit(s[i + 1])));
  }
  return out;
}

// A type may be shortened to three letters or more, in either case: DOL gives 6 and DOU gives 7.
// Two letters would not do, as DO fits both DOLLAR and DOUBLE. A word longer than the full name
// does not match, and 0 means that no type fits.
int type_code(const std::string& name) {
  static const char* const kNames[] = {"INTEGER", "REAL", "TEXT", "DATE", "TIME", "DOLLAR", "DOUBLE", "NOTE"};
  if (name.size() < 3) return 0;
  for (int code = 1; code <= 8; ++code) {
    const char* n = kNames[code - 1];
    size_t len = std::strlen(n);
    if (name.size() > len) continue;
    bool match = true;
    for (size_t i = 0; i < name.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(name[i])) != n[i]) match = false;
    if (match) return code;
  }
  return 0;
}

int operator_code(const Token& t, int line_no) {
  static const struct { const char* name; int code; } kOps[] = {
      {"EXISTS", kRuleExists}, {"FAILS", kRuleFails}, {"EQ", kRuleEq},    {"NE", kRuleNe},
      {"GT", kRuleGt},         {"GE", kRuleGe},       {"LT", kRuleLt},    {"LE", kRuleLe},
      {"CONTAINS", kRuleContains}, {"EQA", kRuleEqa}, {"NEA", kRuleNea},  {"GTA", kRuleGta},
      {"GEA", kRuleGea},       {"LTA", kRuleLta},     {"LEA", kRuleLea}};
  for (const auto& op : kOps)
    if (iequals(t.text, op.name)) return op.code;
  if (!t.text.empty() && (std::isdigit(static_cast<unsigned char>(t.text[0])) || t.text[0] == '-'))
    return parse_int(t, line_no, "operator code");
  fail_at(line_no, "unknown operator \"" + t.text + "\"");
}

// Besides on and off, a number is accepted and narrowed to 16 bits, so 2 is stored as 2 and not
// turned into 1.
int16_t on_off(const Token& t, int line_no) {
  if (iequals(t.text, "on")) return 1;
  if (iequals(t.text, "off")) return 0;
  return static_cast<int16_t>(parse_int(t, line_no, "on/off value"));
}

// Callers index tok freely up to n - 1 after this test, so it, or a size test of their own, must
// come before the first access. It sets no upper limit; at_most() refuses surplus words and names
// the first of them.
void need(const std::vector<Token>& tok, size_t n, int line_no, const char* usage) {
  if (tok.size() < n) fail_at(line_no, std::string("expected: ") + usage);
}
void at_most(const std::vector<Token>& tok, size_t n, int line_no, const char* usage) {
  if (tok.size() > n) fail_at(line_no, "unexpected \"" + tok[n].text + "\"; expected: " + usage);
}

// Date picture fields: runs of letters; D, M, Y start day, month, year fields.
void positions_from_date_picture(SettingsSpec* s) {
  // Each run of letters counts as a field here, whatever its letter. MM/DD/YYYY gives month 1, day
  // 2 and year 13, because a year of four or more letters adds 10 to its position 3; DD.MM.YY
  // gives day 1, month 2 and year 3. A part that the picture lacks keeps 0.
  int field = 0;
  s->day_pos = s->month_pos = s->year_pos = 0;
  const std::string& p = s->date_format;
  for (size_t i = 0; i < p.size();) {
    if (!std::isalpha(static_cast<unsigned char>(p[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < p.size() && std::isalpha(static_cast<unsigned char>(p[j]))) ++j;
    ++field;
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(p[i])));
    if (c == 'D') s->day_pos = static_cast<int16_t>(field);
    if (c == 'M') s->month_pos = static_cast<int16_t>(field);
    if (c == 'Y') s->year_pos = static_cast<int16_t>(field + (j - i >= 4 ? 10 : 0));
    i = j;
  }
}

// Unlike in a date picture, only runs that start with H, M or S are counted: HH:MM:SS AP gives 1,
// 2 and 3, and a run with another letter in front would not shift them. If a letter starts two
// runs, the later one decides.
void positions_from_time_picture(SettingsSpec* s) {
  int field = 0;
  s->hour_pos = s->minute_pos = s->second_pos = 0;
  const std::string& p = s->time_format;
  for (size_t i = 0; i < p.size();) {
    if (!std::isalpha(static_cast<unsigned char>(p[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < p.size() && std::isalpha(static_cast<unsigned char>(p[j]))) ++j;
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(p[i])));
    if (c == 'H' || c == 'M' || c == 'S') ++field;
    if (c == 'H') s->hour_pos = static_cast<int16_t>(field);
    if (c == 'M') s->minute_pos = static_cast<int16_t>(field);
    if (c == 'S') s->second_pos = static_cast<int16_t>(field);
    i = j;
  }
}

// The field is padded with blanks and gets no terminator: "ab" in a field of 4 becomes a, b and
// two blanks. The length test must stay first, since the copy below is bounded by src alone.
void copy_chars(char* dst, size_t n, const std::string& src, int line_no, const char* what) {
  if (src.size() > n) fail_at(line_no, std::string(what) + " has at most " + std::to_string(n) + " characters");
  std::memset(dst, ' ', n);
  std::memcpy(dst, src.data(), src.size());
}

class Parser {
 public:
  explicit Parser(DatabaseSpec* db) : db_(db) {}

  void run(const std::string& text) {
    size_t pos = 0;
    int line_no = 0;
    // With <= the last line is read even without a line end, and an empty text counts as one empty
    // line. A text that ends in a line end yields one more empty line, which statement() ignores.
    while (pos <= text.size()) {
      size_t nl = text.find('\n', pos);
      std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ++line_no;
      statement(strip_comment(line), line_no);
      if (nl == std::string::npos) break;
      pos = nl + 1;
    }
    // The error names the line that opened the block, as the end of the text would not show which
    // "end" is missing.
    if (block_ != kNone) fail_at(block_line_, "block is not closed with \"end\"");
    if (db_->settings.date_format.size() > 30) fail_at(0, "date_format has at most 30 characters");
  }

 private:
  enum Block { kNone, kTable, kView, kRule, kForm, kPasswords };

  void statement(const std::string& line, int n) {
    std::vector<Token> tok = tokenize(line, n);
    if (tok.empty()) return;
    const std::string& kw = tok[0].text;
    // "end" is tested before the block is looked at, so it closes whichever block is open and the
    // handlers below do not have to know it.
    if (iequals(kw, "end")) {
      if (block_ == kNone) fail_at(n, "\"end\" without a block");
      at_most(tok, 1, n, "end");
      block_ = kNone;
      return;
    }
    switch (block_) {
      case kNone: top_level(tok, line, n); return;
      case kTable: table_line(tok, line, n); return;
      case kView: view_line(tok, n); return;
      case kRule: rule_line(tok, n); return;
      case kForm: form_line(tok, n); return;
      case kPasswords: password_line(tok, n); return;
    }
  }

  void open_block(Block b, int n) {
    block_ = b;
    block_line_ = n;
  }

  void top_level(const std::vector<Token>& tok, const std::string& line, int n) {
    const std::string& kw = tok[0].text;
    // The first statement other than these three fixes the kind. setting() and column_line() test
    // each line against db_->kind as they read it, so a later change would leave earlier lines
    // accepted under the wrong kind.
    if (!iequals(kw, "database") && !iequals(kw, "kind") && !iequals(kw, "owner")) kind_fixed_ = true;
    if (iequals(kw, "database")) {
      need(tok, 2, n, "database NAME [kind 1|2]");
      db_->name = check_name(tok[1], n, "database name");
      if (tok.size() >= 3) {
        if (!iequals(tok[2].text, "kind") || tok.size() != 4) fail_at(n, "expected: database NAME [kind 1|2]");
        set_kind(tok[3], n);
      }
    } else if (iequals(kw, "kind")) {
      need(tok, 2, n, "kind 1|2");
      at_most(tok, 2, n, "kind 1|2");
      set_kind(tok[1], n);
    } else if (iequals(kw, "owner")) {
      need(tok, 2, n, "owner NAME");
      at_most(tok, 2, n, "owner NAME");
      db_->owner = check_name(tok[1], n, "owner");
    } else if (iequals(kw, "set")) {
      setting(tok, n);
    } else if (iequals(kw, "settings")) {
      if (tok.size() != 2 || !iequals(tok[1].text, "absent")) fail_at(n, "expected: settings absent");
      db_->settings.absent = true;
    } else if (iequals(kw, "extension")) {
      if (tok.size() != 3) fail_at(n, "expected: extension tables|columns BYTES");
      int32_t size = parse_int(tok[2], n, "element size");
      if (size < 0 || size > 1000) fail_at(n, "element size must lie in 0-1000");
      if (iequals(tok[1].text, "tables")) db_->table_ext_size = size;
      else if (iequals(tok[1].text, "columns")) db_->column_ext_size = size;
      else fail_at(n, "expected: extension tables|columns BYTES");
    } else if (iequals(kw, "row_layout")) {
      if (tok.size() != 2) fail_at(n, "expected: row_layout grouped|interleaved");
      if (iequals(tok[1].text, "interleaved")) db_->interleaved = true;
      else if (iequals(tok[1].text, "grouped")) db_->interleaved = false;
      else fail_at(n, "expected: row_layout grouped|interleaved");
    } else if (iequals(kw, "rules_table")) {
      if (tok.size() != 2) fail_at(n, "expected: rules_table NAME");
      db_->rules_table = check_name(tok[1], n, "rules table name");
    } else if (iequals(kw, "table")) {
      if (tok.size() != 2) fail_at(n, "expected: table NAME");
      TableSpec t;
      t.name = check_name(tok[1], n, "table name");
      t.line = n;
      db_->tables.push_back(t);
      open_block(kTable, n);
    } else if (iequals(kw, "view")) {
      if (tok.size() != 2) fail_at(n, "expected: view NAME");
      // A view is recorded twice under one name: as a TableSpec marked is_view, which takes its
      // passwords, and as a ViewSpec, which takes its columns and its clause. view_line() changes
      // the last element of both vectors, so the two must be appended together.
      TableSpec t;
      t.name = check_name(tok[1], n, "view name");
      t.line = n;
      t.is_view = true;
      db_->tables.push_back(t);
      ViewSpec v;
      v.name = t.name;
      v.line = n;
      db_->views.push_back(v);
      open_block(kView, n);
    } else if (iequals(kw, "computed")) {
      size_t eq = line.find('=');
      // The expression is cut from the raw line, so that its blanks and quotes survive: "computed
      // ORDERS TOTAL = QTY * PRICE" gives "QTY * PRICE". The fourth token must begin with '=' but
      // may run on into the expression, as in =QTY. If that token is an empty quoted text, its
      // first character reads as the terminating zero and the line is refused.
      if (tok.size() < 4 || eq == std::string::npos || tok[3].text[0] != '=')
        fail_at(n, "expected: computed TABLE COLUMN = EXPRESSION");
      ComputedSpec c;
      c.table = check_name(tok[1], n, "table name");
      c.column = check_name(tok[2], n, "column name");
      c.expression = line.substr(eq + 1);
      size_t b = c.expression.find_first_not_of(' ');
      c.expression = b == std::string::npos ? std::string() : c.expression.substr(b);
      while (!c.expression.empty() && std::isspace(static_cast<unsigned char>(c.expression.back()))) c.expression.pop_back();
      c.line = n;
      db_->computed.push_back(c);
    } else if (iequals(kw, "rule")) {
      need(tok, 4, n, "rule NUMBER TABLE \"MESSAGE\"");
      at_most(tok, 4, n, "rule NUMBER TABLE \"MESSAGE\"");
      RuleSpec r;
      r.number = parse_int(tok[1], n, "rule number");
      r.line = n;
      // The rule line itself supplies the first closing table and message; each "also" line adds a
      // further pair to the same vector.
      RuleCloseSpec c;
      c.table = check_name(tok[2], n, "table name");
      c.message = message40(tok[3], n);
      c.line = n;
      r.closings.push_back(c);
      db_->rules.push_back(r);
      open_block(kRule, n);
    } else if (iequals(kw, "form")) {
      if (tok.size() != 2) fail_at(n, "expected: form NAME");
      FormSpec f;
      f.name = check_name(tok[1], n, "form name");
      f.line = n;
      db_->forms.push_back(f);
      open_block(kForm, n);
    } else if (iequals(kw, "report")) {
      if (tok.size() != 3) fail_at(n, "expected: report NAME TABLE");
      ReportSpec r;
      r.name = check_name(tok[1], n, "report name");
      r.table = check_name(tok[2], n, "table name");
      r.line = n;
      db_->reports.push_back(r);
    } else if (iequals(kw, "password_table")) {
      at_most(tok, 1, n, "password_table");
      if (db_->has_password_table) fail_at(n, "the password table is already defined");
      db_->has_password_table = true;
      db_->password_table_line = n;
      open_block(kPasswords, n);
    } else if (iequals(kw, "fault")) {
      fault(tok, n);
    } else {
      fail_at(n, "unknown statement \"" + kw + "\"");
    }
  }

  void set_kind(const Token& t, int n) {
    if (kind_fixed_) fail_at(n, "the kind must be given before settings, tables and views");
    int32_t k = parse_int(t, n, "kind");
    if (k != 1 && k != 2) fail_at(n, "kind must be 1 or 2");
    db_->kind = k;
  }

  std::string message40(const Token& t, int n) {
    if (t.text.size() > 40) fail_at(n, "a rule message has at most 40 characters");
    return t.text;
  }

  void setting(const std::vector<Token>& tok, int n) {
    need(tok, 3, n, "set NAME VALUE");
    SettingsSpec& s = db_->settings;
    const std::string& name = tok[1].text;
    // The lambda returns a copy of the token. A reference bound to the text of that copy, as v is
    // below, keeps the whole temporary alive until the reference goes out of scope.
    auto one = [&]() { at_most(tok, 3, n, "set NAME VALUE"); return tok[2]; };
    // The count must match exactly, so dst needs room for just that many words; each number is
    // narrowed to 16 bits.
    auto words = [&](int16_t* dst, int count) {
      if (static_cast<int>(tok.size()) != 2 + count) fail_at(n, "set " + name + " takes " + std::to_string(count) + " numbers");
      for (int i = 0; i < count; ++i) dst[i] = static_cast<int16_t>(parse_int(tok[2 + i], n, "setting value"));
    };
    // A date or time picture; unless positions were given, the positions follow the picture.
    auto picture = [&](std::string* dst, const char* what, size_t max, bool positions_given,
                       auto derive) {
      *dst = one().text;
      if (dst->size() > max)
        fail_at(n, std::string(what) + " has at most " + std::to_string(max) + " characters");
      if (!positions_given) derive(&s);
    };
    // Explicit positions win in either order. If they come before the picture, the flag keeps
    // picture() from deriving its own; if they come after it, they overwrite the derived ones.
    auto positions = [&](std::array<int16_t*, 3> dst, bool* given) {
      int16_t w[3];
      words(w, 3);
      for (int i = 0; i < 3; ++i) *dst[i] = w[i];
      *given = true;
    };
    if (iequals(name, "case_sensitive")) {
      s.option_flags[0] = on_off(one(), n);
    } else if (iequals(name, "option_flags")) {
      words(s.option_flags, 4);
    } else if (iequals(name, "compare_tolerance")) {
      const std::string& v = one().text;
      char* end = nullptr;
      double d = std::strtod(v.c_str(), &end);
      // std::strtod() stops at the first character it cannot use, so it must have moved and must
      // have reached the terminator: an empty text and 0.5x are both refused.
      if (end == v.c_str() || *end != '\0') fail_at(n, "compare_tolerance must be a number");
      s.compare_tolerance = static_cast<float>(d);
    } else if (iequals(name, "special_chars")) {
      const std::string& v = one().text;
      if (v.size() != 6) fail_at(n, "special_chars takes exactly six characters");
      std::memcpy(s.special_chars, v.data(), 6);
    } else if (iequals(name, "null_text")) {
      copy_chars(s.null_text, 4, one().text, n, "null_text");
    } else if (iequals(name, "date_format")) {
      picture(&s.date_format, "date_format", 30, s.date_positions_given, positions_from_date_picture);
    } else if (iequals(name, "date_positions")) {
      positions({&s.day_pos, &s.month_pos, &s.year_pos}, &s.date_positions_given);
    } else if (iequals(name, "time_format")) {
      picture(&s.time_format, "time_format", 20, s.time_positions_given, positions_from_time_picture);
    } else if (iequals(name, "time_positions")) {
      positions({&s.hour_pos, &s.minute_pos, &s.second_pos}, &s.time_positions_given);
    } else if (iequals(name, "currency_symbol")) {
      s.currency_symbol = one().text;
      if (s.currency_symbol.size() > 4) fail_at(n, "currency_symbol has at most 4 characters");
    } else if (iequals(name, "currency_words")) {
      words(s.currency_words, 4);
    } else if (iequals(name, "stored_option")) {
      s.stored_option = on_off(one(), n);
    } else {
      fail_at(n, "unknown setting \"" + name + "\"");
    }
    // This test runs last, so an unknown name or a malformed value is reported as such first. The
    // value is already stored by then, but the exception ends the parse.
    if (db_->kind == 2 && !iequals(name, "date_format") && !iequals(name, "date_positions"))
      fail_at(n, "a kind-2 database stores no setting but its date picture");
  }

  void table_line(const std::vector<Token>& tok, const std::string& line, int n) {
    TableSpec& t = db_->tables.back();
    const std::string& kw = tok[0].text;
    if (iequals(kw, "read_password") || iequals(kw, "modify_password")) {
      if (tok.size() != 2) fail_at(n, "expected: " + kw + " NAME");
      (iequals(kw, "read_password") ? t.read_password : t.modify_password) = check_name(tok[1], n, "password");
    } else if (iequals(kw, "column")) {
      column_line(tok, n, &t);
    } else if (iequals(kw, "row") || iequals(kw, "deleted")) {
      RowItem item;
      item.row.line = n;
      item.row.deleted = iequals(kw, "deleted");
      // The values are split from the raw line because the tokens were separated at blanks, not at
      // '|', and have lost their quotes.
      split_row_values(line.substr(tok[0].end), n, &item.row.values);
      // Fewer values than columns pass here; only a surplus is refused. The count can be trusted
      // at this point because column_line() refuses a column once a row has been read.
      if (item.row.values.size() > t.columns.size())
        fail_at(n, "row has " + std::to_string(item.row.values.size()) + " values but the table has " +
                       std::to_string(t.columns.size()) + " columns");
      t.items.push_back(std::move(item));
    } else if (iequals(kw, "placement")) {
      need(tok, 2, n, "placement reverse | placement ROW ROW ...");
      // A later placement line replaces an earlier one completely, in whichever of the two forms
      // either was written.
      t.placement.clear();
      t.placement_reverse = false;
      if (tok.size() == 2 && iequals(tok[1].text, "reverse")) {
        t.placement_reverse = true;
      } else {
        for (size_t i = 1; i < tok.size(); ++i) t.placement.push_back(parse_int(tok[i], n, "row number"));
      }
      t.placement_line = n;
    } else if (iequals(kw, "row_count")) {
      if (tok.size() != 2) fail_at(n, "expected: row_count N");
      t.has_row_count = true;
      t.row_count = parse_int(tok[1], n, "row count");
    } else if (iequals(kw, "import")) {
      need(tok, 2, n, "import PATH [header] [deleted]");
      // Imports go into the same list as single rows, so the order in which the description mixes
      // them is kept.
      RowItem item;
      item.is_import = true;
      item.import.line = n;
      item.import.path = tok[1].text;
      for (size_t i = 2; i < tok.size(); ++i) {
        if (iequals(tok[i].text, "header")) item.import.header = true;
        else if (iequals(tok[i].text, "deleted")) item.import.deleted = true;
        else fail_at(n, "unexpected \"" + tok[i].text + "\"; expected: import PATH [header] [deleted]");
      }
      t.items.push_back(std::move(item));
    } else {
      fail_at(n, "unknown table statement \"" + kw + "\"");
    }
  }

  void column_line(const std::vector<Token>& tok, int n, TableSpec* t) {
    need(tok, 3, n, "column NAME TYPE [LENGTH] [index [ENTRIES]]");
    ColumnSpec c;
    c.name = check_name(tok[1], n, "column name");
    c.line = n;
    for (const ColumnSpec& other : t->columns)
      if (other.name == c.name) fail_at(n, "column " + c.name + " is already in table " + t->name);
    c.type = type_code(tok[2].text);
    if (c.type == 0) fail_at(n, "unknown type \"" + tok[2].text + "\"");
    if (db_->kind == 2 && c.type > 6) fail_at(n, "a kind-2 database has no DOUBLE or NOTE columns");
    size_t i = 3;
    bool has_length = false;
    if (i < tok.size() && !tok[i].text.empty() && std::isdigit(static_cast<unsigned char>(tok[i].text[0]))) {
      c.length = column_length(tok[i], n);
      has_length = true;
      ++i;
    }
    if (c.type == 3) {
      if (!has_length) fail_at(n, "a TEXT column needs its length");
      if (c.length < 1 || c.length > 4000) fail_at(n, "TEXT length must lie in 1-4000");
    } else if (!has_length) {
      c.length = (c.type == 6 || c.type == 7) ? 8 : 4;
    }
    if (i < tok.size() && iequals(tok[i].text, "index")) {
      c.indexed = true;
      ++i;
      if (i < tok.size()) {
        c.index_entries = parse_int(tok[i], n, "entries per index page");
        if (c.index_entries < 3 || c.index_entries > 42) fail_at(n, "entries per index page must lie in 3-42");
        ++i;
      }
    }
    if (i < tok.size()) fail_at(n, "unexpected \"" + tok[i].text + "\"; expected: column NAME TYPE [LENGTH] [index [ENTRIES]]");
    if (!t->items.empty()) fail_at(n, "columns must come before the rows");
    t->columns.push_back(c);
  }

  void view_line(const std::vector<Token>& tok, int n) {
    TableSpec& t = db_->tables.back();
    ViewSpec& v = db_->views.back();
    const std::string& kw = tok[0].text;
    if (iequals(kw, "read_password") || iequals(kw, "modify_password")) {
      if (tok.size() != 2) fail_at(n, "expected: " + kw + " NAME");
      (iequals(kw, "read_password") ? t.read_password : t.modify_password) = check_name(tok[1], n, "password");
    } else if (iequals(kw, "column")) {
      if (tok.size() < 4 || !iequals(tok[2].text, "from")) fail_at(n, "expected: column NAME from TABLE [TABLE ...]");
      ViewColumnSpec c;
      c.column = check_name(tok[1], n, "column name");
      c.line = n;
      for (size_t i = 3; i < tok.size(); ++i) c.tables.push_back(check_name(tok[i], n, "table name"));
      v.columns.push_back(c);
    } else if (iequals(kw, "where")) {
      need(tok, 2, n, "where TOKEN ...");
      v.where_line = n;
      v.where_tokens.clear();
      // Only the text of each token is kept, without its quotes; clause_text() adds the library's
      // own quote character again where a token needs it.
      for (size_t i = 1; i < tok.size(); ++i) v.where_tokens.push_back(tok[i].text);
    } else {
      fail_at(n, "unknown view statement \"" + kw + "\"");
    }
  }

  void rule_line(const std::vector<Token>& tok, int n) {
    RuleSpec& r = db_->rules.back();
    const std::string& kw = tok[0].text;
    if (iequals(kw, "also")) {
      if (tok.size() != 3) fail_at(n, "expected: also TABLE \"MESSAGE\"");
      RuleCloseSpec c;
      c.table = check_name(tok[1], n, "table name");
      c.message = message40(tok[2], n);
      c.line = n;
      r.closings.push_back(c);
      return;
    }
    RuleCondSpec c;
    c.line = n;
    size_t i = 1;
    if (iequals(kw, "when")) c.connector = kRuleAnd;
    else if (iequals(kw, "and")) c.connector = kRuleAnd;
    else if (iequals(kw, "or")) c.connector = kRuleOr;
    else fail_at(n, "a rule line starts with when, and, or, also");
    if (i < tok.size() && iequals(tok[i].text, "not")) {
      if (iequals(kw, "when")) fail_at(n, "the first condition has no connector");
      c.connector = c.connector == kRuleOr ? kRuleOrNot : kRuleAndNot;
      ++i;
    }
    if (i >= tok.size()) fail_at(n, "missing column");
    c.column = check_name(tok[i++], n, "column name");
    if (i + 1 < tok.size() && iequals(tok[i].text, "in") && !tok[i].quoted) {
      c.table = check_name(tok[i + 1], n, "table name");
      i += 2;
    }
    if (i >= tok.size()) fail_at(n, "missing operator");
    c.op = operator_code(tok[i++], n);
    size_t rest = tok.size() - i;
    if (rest == 3 && iequals(tok[i + 1].text, "in") && !tok[i + 1].quoted) {
      c.column2 = check_name(tok[i], n, "column name");
      c.table2 = check_name(tok[i + 2], n, "table name");
    } else {
      for (size_t k = i; k < tok.size(); ++k) {
        if (k > i) c.value += ' ';
        c.value += tok[k].text;
      }
      if (c.value.size() > 40) fail_at(n, "a comparison value has at most 40 characters");
    }
    r.conditions.push_back(c);
  }

  void form_line(const std::vector<Token>& tok, int n) {
    FormSpec& f = db_->forms.back();
    const std::string& kw = tok[0].text;
    if (iequals(kw, "table")) {
      need(tok, 2, n, "table NAME [fields N] [further N]");
      // The form's first row counts its table records in a two-digit field.
      if (f.tables.size() == 99) fail_at(n, "a form has at most 99 table records");
      FormTableSpec t;
      t.table = check_name(tok[1], n, "table name");
      // The options come as pairs of a name and a count, in either order, and the count is checked
      // before the name is. A name without its count is caught by the first test in the loop.
      for (size_t i = 2; i < tok.size(); i += 2) {
        if (i + 1 >= tok.size()) fail_at(n, "expected: table NAME [fields N] [further N]");
        int32_t v = parse_int(tok[i + 1], n, "count");
        if (v < 0 || v > 99) fail_at(n, "count must lie in 0-99");
        if (iequals(tok[i].text, "fields")) t.fields = v;
        else if (iequals(tok[i].text, "further")) t.further = v;
        else fail_at(n, "expected: table NAME [fields N] [further N]");
      }
      f.tables.push_back(t);
    } else if (iequals(kw, "continued")) {
      at_most(tok, 1, n, "continued");
      f.continued = true;
    } else if (iequals(kw, "data")) {
      if (tok.size() < 2 || tok.size() > 3 || (tok.size() == 3 && tok[2].text != "+"))
        fail_at(n, "expected: data \"TEXT\" [+]");
      if (tok[1].text.size() > 45) fail_at(n, "a FORMS row holds at most 45 characters of data");
      f.raw_rows.push_back({tok[1].text, tok.size() == 3});
    } else {
      fail_at(n, "unknown form statement \"" + kw + "\"");
    }
  }

  void password_line(const std::vector<Token>& tok, int n) {
    if (!iequals(tok[0].text, "grant") || tok.size() < 4)
      fail_at(n, "expected: grant USER TABLE LEVEL [columns NAME ...]");
    GrantSpec g;
    g.user = check_name(tok[1], n, "user id");
    g.table = check_name(tok[2], n, "table name");
    g.level = parse_int(tok[3], n, "permission level");
    g.line = n;
    if (tok.size() > 4) {
      // The word "columns" must be followed by at least one name; a grant without that word leaves
      // its column list empty.
      if (!iequals(tok[4].text, "columns") || tok.size() == 5) fail_at(n, "expected: grant USER TABLE LEVEL [columns NAME ...]");
      for (size_t i = 5; i < tok.size(); ++i) g.columns.push_back(check_name(tok[i], n, "column name"));
    }
    db_->grants.push_back(g);
  }

  // This takes the whole rest of the line from token i on, either one number or "row K". Both size
  // tests are equalities, so surplus words are refused here and callers only need a minimum count.
  // In "fault next ORDERS 2 row 5", i is 4 and the line has six tokens, so row 5 becomes the
  // target.
  void row_target(const std::vector<Token>& tok, size_t i, int n, FaultSpec* f) {
    if (i < tok.size() && iequals(tok[i].text, "row")) {
      if (i + 2 != tok.size()) fail_at(n, "expected: row K");
      f->target_is_row = true;
      f->target_row = parse_int(tok[i + 1], n, "row number");
    } else {
      if (i + 1 != tok.size()) fail_at(n, "expected an address or: row K");
      f->value = parse_int(tok[i], n, "address");
    }
  }

  void fault(const std::vector<Token>& tok, int n) {
    need(tok, 2, n, "fault KIND ...");
    FaultSpec f;
    f.line = n;
    const std::string& kind = tok[1].text;
    if (iequals(kind, "signature")) {
      if (tok.size() != 3) fail_at(n, "expected: fault signature N");
      f.kind = FaultSpec::kSignature;
      f.value = parse_int(tok[2], n, "signature");
    } else if (iequals(kind, "truncate")) {
      if (tok.size() != 4) fail_at(n, "expected: fault truncate FILE BYTES");
      f.kind = FaultSpec::kTruncate;
      f.file = parse_int(tok[2], n, "file number");
      f.value = parse_int(tok[3], n, "byte count");
      if (f.value < 0) fail_at(n, "byte count must not be negative");
    } else if (iequals(kind, "section")) {
      // Five words carry one of the two options and seven carry two pairs. The set_ flags are
      // needed because 0 is a possible offset or length and could not stand for an option that was
      // left out.
      if (tok.size() != 5 && tok.size() != 7) fail_at(n, "expected: fault section N [offset X] [length Y]");
      f.kind = FaultSpec::kSection;
      f.section = parse_int(tok[2], n, "section number");
      if (f.section < 0 || f.section > 7) fail_at(n, "section number must lie in 0-7");
      for (size_t i = 3; i + 1 < tok.size(); i += 2) {
        if (iequals(tok[i].text, "offset")) f.set_offset = true, f.offset = parse_int(tok[i + 1], n, "offset");
        else if (iequals(tok[i].text, "length")) f.set_length = true, f.length = parse_int(tok[i + 1], n, "length");
        else fail_at(n, "expected: fault section N [offset X] [length Y]");
      }
    } else if (iequals(kind, "first_row")) {
      need(tok, 4, n, "fault first_row TABLE ADDRESS|row K");
      f.kind = FaultSpec::kFirstRow;
      f.table = check_name(tok[2], n, "table name");
      row_target(tok, 3, n, &f);
    } else if (iequals(kind, "next")) {
      need(tok, 5, n, "fault next TABLE ROW ADDRESS|row K");
      f.kind = FaultSpec::kNext;
      f.table = check_name(tok[2], n, "table name");
      f.row = parse_int(tok[3], n, "row number");
      row_target(tok, 4, n, &f);
    } else if (iequals(kind, "note")) {
      if (tok.size() != 6 && tok.size() != 7) fail_at(n, "expected: fault note TABLE ROW COLUMN OFFSET [LENGTH]");
      f.kind = FaultSpec::kNote;
      f.table = check_name(tok[2], n, "table name");
      f.row = parse_int(tok[3], n, "row number");
      f.column = check_name(tok[4], n, "column name");
      f.value = parse_int(tok[5], n, "word offset");
      // A length of -1 marks that the line gave none.
      f.value2 = -1;
      if (tok.size() == 7) f.value2 = parse_int(tok[6], n, "length");
    } else if (iequals(kind, "index_loop")) {
      if (tok.size() != 4) fail_at(n, "expected: fault index_loop TABLE COLUMN");
      f.kind = FaultSpec::kIndexLoop;
      f.table = check_name(tok[2], n, "table name");
      f.column = check_name(tok[3], n, "column name");
    } else if (iequals(kind, "poke")) {
      if (tok.size() != 5) fail_at(n, "expected: fault poke FILE OFFSET HEXBYTES");
      f.kind = FaultSpec::kPoke;
      f.file = parse_int(tok[2], n, "file number");
      f.value = parse_int(tok[3], n, "byte offset");
      f.bytes = parse_hex(tok[4].text, n);
      if (f.value < 0) fail_at(n, "byte offset must not be negative");
    } else {
      fail_at(n, "unknown fault \"" + kind + "\"");
    }
    // The file number is tested once for the two kinds that take one from the line; the other
    // kinds do not set it.
    if ((f.kind == FaultSpec::kTruncate || f.kind == FaultSpec::kPoke) && (f.file < 1 || f.file > 3))
      fail_at(n, "file number must be 1, 2 or 3");
    db_->faults.push_back(f);
  }

  DatabaseSpec* db_;
  Block block_ = kNone;
  int block_line_ = 0;
  bool kind_fixed_ = false;
};

}  // namespace

void split_row_values(const std::string& rest, int line, std::vector<ValueText>* out) {
  out->clear();
  size_t i = 0;
  // A line with nothing after the keyword has no values at all.
  if (rest.find_first_not_of(" \t") == std::string::npos) return;
  // Each pass reads one value and stops at the '|' after it. The text 1 | "a|b" | gives three
  // values: 1, then a|b, whose bar is protected by the quotes, and an empty one, because a bar at
  // the end still opens a further value.
  while (true) {
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
    ValueText v;
    if (i < rest.size() && rest[i] == '"') {
      i = read_quoted(rest, i, line, &v.text);
      v.quoted = true;
      while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
      // The value being read is not in the list yet, hence size() + 1 for its number counted from
      // 1.
      if (i < rest.size() && rest[i] != '|') fail_at(line, "text after the closing quote of value " + std::to_string(out->size() + 1));
    } else {
      size_t bar = rest.find('|', i);
      v.text = rest.substr(i, bar == std::string::npos ? std::string::npos : bar - i);
      while (!v.text.empty() && (v.text.back() == ' ' || v.text.back() == '\t')) v.text.pop_back();
      // Quotes have a meaning only at the start of a value, so one further inside is refused
      // instead of being kept as text: 5" has to be written as "5""".
      if (v.text.find('"') != std::string::npos) fail_at(line, "a value with a quote inside must be quoted as a whole");
      i = bar == std::string::npos ? rest.size() : bar;
    }
    out->push_back(std::move(v));
    if (i >= rest.size()) break;
    ++i;  // the '|'
  }
}

// What is parsed is added to *db as the lines are read. A BuildError leaves it partly filled, so a
// caller that catches one should not go on to use it.
void parse_description(const std::string& text, DatabaseSpec* db) {
  Parser parser(db);
  parser.run(text);
}
