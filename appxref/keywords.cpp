// appxref/keywords.cpp: the keyword tables, in the order in which they are searched.
#include "appxref/keywords.h"

#include "appxref/config.h"

namespace {

// A macro, because an initialiser list cannot splice in an array: the three entries expand in
// place inside each table. Without them a header read while a command's table is active would come
// back as a plain word.
#define HEADERS {"$COMMAND", 278, 3}, {"$MENU", 279, 3}, {"$SCREEN", 280, 3}
// scan_word gives the word _CR at a line feed, and only this entry turns it into token 323. In a
// table without it, next_token would report the line end as an ordinary word.
constexpr KeywordEntry kLineEnd = {"_CR", 323, 3};

// The lexer sets its keyword state from the command word before it looks that same word up, so RUN
// has to be in its own table. The same holds for the other commands that command_of_word
// recognises.
constexpr KeywordEntry kRunTable[] = {HEADERS, {"RUN", 257, 3}, {"IN", 264, 2}, {"USING", 266, 3},
                                  kLineEnd};
constexpr KeywordEntry kInputTable[] = {HEADERS, {"INPUT", 258, 3}, {"KEYBOARD", 267, 3},
                                    {"TERMINAL", 268, 3}, kLineEnd};
constexpr KeywordEntry kCallTable[] = {HEADERS, {"CALL", 259, 3}, {"USING", 266, 3}, kLineEnd};
constexpr KeywordEntry kZipTable[] = {HEADERS, {"ZIP", 260, 3}, {"ROLLOUT", 269, 3},
                                  {"CSHELL", 270, 3}, kLineEnd};
constexpr KeywordEntry kChooseTable[] = {
    HEADERS, {"CHOOSE", 261, 3}, {"FROM", 265, 3}, {"IN", 264, 2}, {"AT", 277, 2},
    {"#DATABASE", 271, 3}, {"#TABLES", 272, 3}, {"#VIEWS", 273, 3}, {"#FORMS", 274, 3},
    {"#REPORTS", 275, 3}, {"#COLUMNS", 276, 3}, kLineEnd};
constexpr KeywordEntry kDisplayTable[] = {HEADERS, {"DISPLAY", 262, 3}, {"IN", 264, 2},
                                      {"AT", 277, 2}, kLineEnd};
constexpr KeywordEntry kPlaybackTable[] = {HEADERS, {"PLAYBACK", 263, 3}, kLineEnd};
constexpr KeywordEntry kQuitTable[] = {HEADERS, {"QUIT", 283, 3}, {"TO", 324, 2}, kLineEnd};
// RENAME is not among the words command_of_word recognises, so this table does without its own
// name, as do those for RECORD and OPEN.
constexpr KeywordEntry kRenameTable[] = {
    HEADERS, {"TO", 324, 2}, {"COLUMN", 286, 3}, {"FORM", 287, 3}, {"REPORT", 288, 3},
    {"TABLE", 290, 3}, {"VIEW", 291, 3}, {"OWNER", 292, 3}, {"MPW", 293, 3}, {"RPW", 294, 3},
    {"IN", 264, 2}, kLineEnd};
// FOR must stay ahead of FORM. The word FOR also satisfies FORM's minimum of three, so the first
// match decides: FOR gives 316, while FORM is too long for that entry and goes on to 287. VARIABLE
// has a minimum of one here, so a lone V matches it.
constexpr KeywordEntry kEnterTable[] = {
    {"ENTER", 300, 3}, HEADERS, {"VARIABLE", 309, 1}, {"RETURN", 281, 3}, {"AT", 277, 2},
    {"FOR", 316, 3}, {"USING", 266, 3}, {"FORM", 287, 3}, {"ROWS", 301, 3}, {"FROM", 265, 3},
    kLineEnd};
// The LOAD state is not replaced by later command words, so the words of the body are looked up
// here too. A body word such as RUN is therefore no keyword, while END still is.
constexpr KeywordEntry kLoadTable[] = {HEADERS, {"LOAD", 302, 3}, {"END", 303, 3}, {"WITH", 307, 3},
                                   {"FROM", 265, 3}, {"USING", 266, 3}, kLineEnd};
constexpr KeywordEntry kRecordTable[] = {HEADERS, {"OFF", 306, 3}, kLineEnd};
constexpr KeywordEntry kOpenTable[] = {HEADERS, kLineEnd};
// TERMINAL and CON share token 280 with SCREEN here, whereas the INPUT table gives TERMINAL 268.
// The port names need all four characters, since LPT or COM alone would not tell which port is
// meant.
constexpr KeywordEntry kOutputTable[] = {
    HEADERS, {"OUTPUT", 310, 3}, {"PRINTER", 311, 3}, {"LPT1", 311, 4}, {"LPT2", 311, 4},
    {"LPT3", 311, 4}, {"COM1", 311, 4}, {"COM2", 311, 4}, {"COM3", 311, 4},
    {"TERMINAL", 280, 3}, {"CON", 280, 3}, {"SCREEN", 280, 3}, {"WITH", 307, 3},
    {"BOTH", 312, 3}, kLineEnd};
constexpr KeywordEntry kDefineTable[] = {HEADERS, {"DEFINE", 313, 3}, {"END", 303, 3}, kLineEnd};
constexpr KeywordEntry kGenericEntries[] = {HEADERS, kLineEnd};
// Order matters twice: find_keyword takes the first match, and command_word_for_kind takes the
// first entry holding a token. IN and INPUT do not clash, because IN is shorter than INPUT's
// minimum of three and INP is longer than the name IN.
constexpr KeywordEntry kMainTable[] = {
    {"RUN", 257, 3}, {"INPUT", 258, 3}, {"CALL", 259, 3}, {"ZIP", 260, 3}, {"CHOOSE", 261, 3},
    {"DISPLAY", 262, 3}, {"PLAYBACK", 263, 3}, {"IN", 264, 2}, {"FROM", 265, 3},
    {"USING", 266, 3}, {"KEYBOARD", 267, 3}, {"TERMINAL", 268, 3}, {"ROLLOUT", 269, 3},
    {"CSHELL", 270, 3}, {"#DATABASE", 271, 3}, {"#TABLES", 272, 3}, {"#VIEWS", 273, 3},
    {"#FORMS", 274, 3}, {"#REPORTS", 275, 3}, {"#COLUMNS", 276, 3}, {"AT", 277, 2}, kLineEnd,
    HEADERS, {"RETURN", 281, 3}, {"EXIT", 282, 3}, {"QUIT", 283, 3}, {"RENAME", 285, 3},
    {"COLUMN", 286, 3}, {"FORM", 287, 3}, {"REPORT", 288, 3}, {"RULE", 289, 3},
    {"TABLE", 290, 3}, {"VIEW", 291, 3}, {"OWNER", 292, 3}, {"MPW", 293, 3}, {"RPW", 294, 3},
    {"TO", 324, 2}, {"ERASE", 295, 3}, {"COPY", 296, 3}, {"RELOAD", 297, 3},
    {"RESTORE", 298, 3}, {"TYPE", 299, 3}, {"ENTER", 300, 3}, {"ROWS", 301, 3},
    {"LOAD", 302, 3}, {"END", 303, 3}, {"RECORD", 304, 3}, {"OFF", 306, 3}, {"OPEN", 305, 3},
    {"WITH", 307, 3}, {"AS", 308, 2}, {"VARIABLE", 309, 3}, {"OUTPUT", 310, 3},
    {"BOTH", 312, 3}, {"SCREEN", 280, 3}, {"DEFINE", 313, 3}, {"__SPEC__", 311, 3},
    {"COM1", 311, 4}, {"COM2", 311, 4}, {"COM3", 311, 4}, {"TERMINAL", 280, 3},
    {"CON", 280, 3}, {"LPT1", 311, 4}, {"LPT2", 311, 4}, {"LPT3", 311, 4},
    {"PRINTER", 311, 3}};
#undef HEADERS

// The minimum of four leaves the colon optional: LPT1 and LPT1: both match, LPT does not.
constexpr KeywordEntry kDeviceNames[] = {
    {"LPT1:", 311, 4}, {"LPT2:", 311, 4}, {"LPT3:", 311, 4}, {"COM1:", 311, 4},
    {"COM2:", 311, 4}, {"COM3:", 311, 4}, {"CON", 311, 3}, {"TERMINAL", 311, 3},
    {"PRINTER", 311, 3}};

// Taking the array by reference lets N be deduced, so a count cannot drift from its table. The
// result only points at the static array; nobody has to free it.
template <size_t N>
constexpr KeywordTable table_of(const KeywordEntry (&entries)[N]) {
  return KeywordTable{entries, static_cast<int>(N)};
}

// Adding or removing a main table entry means changing this number as well.
static_assert(sizeof kMainTable / sizeof kMainTable[0] == 68);

// Every entry has a name and a minimum length of at least one (find_keyword relies on both).
template <size_t N>
constexpr bool entries_named(const KeywordEntry (&entries)[N]) {
  for (const KeywordEntry& entry : entries)
    if (entry.name[0] == '\0' || entry.min_length < 1) return false;
  return true;
}
static_assert(entries_named(kMainTable) && entries_named(kEnterTable) &&
              entries_named(kOutputTable) && entries_named(kDeviceNames) &&
              entries_named(kChooseTable) && entries_named(kRenameTable));

}  // namespace

// Selector 0, which the lexer uses after a requested reset of its keyword state, reaches the main
// table through the default case. The generic selectors recognise only headers and line ends, so
// command names met there are plain words.
KeywordTable keyword_table(int selector) {
  switch (selector) {
    case 257: return table_of(kRunTable);
    case 258: return table_of(kInputTable);
    case 259: return table_of(kCallTable);
    case 260: return table_of(kZipTable);
    case 261: return table_of(kChooseTable);
    case 262: return table_of(kDisplayTable);
    case 263: return table_of(kPlaybackTable);
    case 283: return table_of(kQuitTable);
    case 285: return table_of(kRenameTable);
    case 300: return table_of(kEnterTable);
    case 302: return table_of(kLoadTable);
    case 304: return table_of(kRecordTable);
    case 305: return table_of(kOpenTable);
    case 310: return table_of(kOutputTable);
    case 313: return table_of(kDefineTable);
    case 279: case 281: case 282: case 295: case 296: case 297: case 298: case 299:
      return table_of(kGenericEntries);
    default: return table_of(kMainTable);
  }
}

KeywordTable main_keyword_table() { return table_of(kMainTable); }

// The word is the prefix and the name the longer text, hence the argument order of starts_with_ci.
// With OUTPUT and a minimum of 3, OUTP passes, OU is too short, and OUTPUTS has 7 characters
// against 6. A negative minimum counts as 0, since converted to size_t it would become huge and
// refuse every word.
bool match_keyword(std::string_view word, std::string_view name, int min_length) {
  if (word.size() < static_cast<size_t>(min_length < 0 ? 0 : min_length)) return false;
  return word.size() <= name.size() && starts_with_ci(name, word);
}

int16_t find_keyword(const KeywordTable& table, std::string_view word) {
  // Names are upper case, so a word can only match an entry whose name begins with the word's
  // first letter as a capital; the other entries are passed over without a comparison. Every
  // entry needs at least one character, so an empty word matches none.
  if (word.empty()) return 0;
  const char first = upper(word[0]);
  for (int i = 0; i < table.count; ++i) {
    const KeywordEntry& entry = table.entries[i];
    if (entry.name[0] == first && match_keyword(word, entry.name, entry.min_length))
      return entry.token;
  }
  // No entry has token 0, so 0 can stand for no match.
  return 0;
}

// Each device entry has a nonzero token, so the conversion to bool means found.
bool is_device_name(std::string_view word) { return find_keyword(table_of(kDeviceNames), word); }

// Several entries can share a token and the earliest one names it: 280 gives $SC from the header,
// not SCR. A shorter name comes back whole, as IN does for 264.
std::string_view command_word_for_kind(int16_t kind) {
  for (const KeywordEntry& entry : kMainTable)
    if (entry.token == kind) return std::string_view(entry.name).substr(0, 3);
  return "RUN";
}
