// analysis/keywords.cpp: the keyword tables, in the order in which they are searched.
#include "analysis/keywords.h"

#include "analysis/text_compare.h"

namespace {

#define HEADERS \
  {"$COMMAND", TK_DOLLAR_COMMAND, 3}, {"$MENU", TK_DOLLAR_MENU, 3}, {"$SCREEN", TK_DOLLAR_SCREEN, 3}
constexpr KeywordEntry kLineEnd = {"_CR", TK_CR, 3};

constexpr KeywordEntry kRunTable[] = {
    HEADERS, {"RUN", TK_RUN, 3}, {"IN", TK_IN, 2}, {"USING", TK_USING, 3}, kLineEnd};
constexpr KeywordEntry kInputTable[] = {
    HEADERS, {"INPUT", TK_INPUT, 3}, {"KEYBOARD", TK_KEYBOARD, 3}, {"TERMINAL", TK_TERMINAL, 3},
    kLineEnd};
constexpr KeywordEntry kCallTable[] = {
    HEADERS, {"CALL", TK_CALL, 3}, {"USING", TK_USING, 3}, kLineEnd};
constexpr KeywordEntry kZipTable[] = {
    HEADERS, {"ZIP", TK_ZIP, 3}, {"ROLLOUT", TK_ROLLOUT, 3}, {"CSHELL", TK_CSHELL, 3}, kLineEnd};
constexpr KeywordEntry kChooseTable[] = {
    HEADERS, {"CHOOSE", TK_CHOOSE, 3}, {"FROM", TK_FROM, 3}, {"IN", TK_IN, 2}, {"AT", TK_AT, 2},
    {"#DATABASE", TK_HASH_DATABASE, 3}, {"#TABLES", TK_HASH_TABLES, 3},
    {"#VIEWS", TK_HASH_VIEWS, 3}, {"#FORMS", TK_HASH_FORMS, 3}, {"#REPORTS", TK_HASH_REPORTS, 3},
    {"#COLUMNS", TK_HASH_COLUMNS, 3}, kLineEnd};
constexpr KeywordEntry kDisplayTable[] = {
    HEADERS, {"DISPLAY", TK_DISPLAY, 3}, {"IN", TK_IN, 2}, {"AT", TK_AT, 2}, kLineEnd};
constexpr KeywordEntry kPlaybackTable[] = {
    HEADERS, {"PLAYBACK", TK_PLAYBACK, 3}, kLineEnd};
constexpr KeywordEntry kQuitTable[] = {
    HEADERS, {"QUIT", TK_QUIT, 3}, {"TO", TK_TO, 2}, kLineEnd};
constexpr KeywordEntry kRenameTable[] = {
    HEADERS, {"TO", TK_TO, 2}, {"COLUMN", TK_COLUMN, 3}, {"FORM", TK_FORM, 3},
    {"REPORT", TK_REPORT, 3}, {"TABLE", TK_TABLE, 3}, {"VIEW", TK_VIEW, 3}, {"OWNER", TK_OWNER, 3},
    {"MPW", TK_MPW, 3}, {"RPW", TK_RPW, 3}, {"IN", TK_IN, 2}, kLineEnd};
constexpr KeywordEntry kEnterTable[] = {
    {"ENTER", TK_ENTER, 3}, HEADERS, {"VARIABLE", TK_VARIABLE, 1}, {"RETURN", TK_RETURN, 3},
    {"AT", TK_AT, 2}, {"FOR", TK_FOR, 3}, {"USING", TK_USING, 3}, {"FORM", TK_FORM, 3},
    {"ROWS", TK_ROWS, 3}, {"FROM", TK_FROM, 3}, kLineEnd};
constexpr KeywordEntry kLoadTable[] = {
    HEADERS, {"LOAD", TK_LOAD, 3}, {"END", TK_END, 3}, {"WITH", TK_WITH, 3}, {"FROM", TK_FROM, 3},
    {"USING", TK_USING, 3}, kLineEnd};
constexpr KeywordEntry kRecordTable[] = {
    HEADERS, {"OFF", TK_OFF, 3}, kLineEnd};
constexpr KeywordEntry kOpenTable[] = {
    HEADERS, kLineEnd};
constexpr KeywordEntry kOutputTable[] = {
    HEADERS, {"OUTPUT", TK_OUTPUT, 3}, {"PRINTER", TK_DEVICE, 3}, {"LPT1", TK_DEVICE, 4},
    {"LPT2", TK_DEVICE, 4}, {"LPT3", TK_DEVICE, 4}, {"COM1", TK_DEVICE, 4}, {"COM2", TK_DEVICE, 4},
    {"COM3", TK_DEVICE, 4}, {"TERMINAL", TK_DOLLAR_SCREEN, 3}, {"CON", TK_DOLLAR_SCREEN, 3},
    {"SCREEN", TK_DOLLAR_SCREEN, 3}, {"WITH", TK_WITH, 3}, {"BOTH", TK_BOTH, 3}, kLineEnd};
constexpr KeywordEntry kDefineTable[] = {
    HEADERS, {"DEFINE", TK_DEFINE, 3}, {"END", TK_END, 3}, kLineEnd};
constexpr KeywordEntry kGenericEntries[] = {
    HEADERS, kLineEnd};
constexpr KeywordEntry kMainTable[] = {
    {"RUN", TK_RUN, 3}, {"INPUT", TK_INPUT, 3}, {"CALL", TK_CALL, 3}, {"ZIP", TK_ZIP, 3},
    {"CHOOSE", TK_CHOOSE, 3}, {"DISPLAY", TK_DISPLAY, 3}, {"PLAYBACK", TK_PLAYBACK, 3},
    {"IN", TK_IN, 2}, {"FROM", TK_FROM, 3}, {"USING", TK_USING, 3}, {"KEYBOARD", TK_KEYBOARD, 3},
    {"TERMINAL", TK_TERMINAL, 3}, {"ROLLOUT", TK_ROLLOUT, 3}, {"CSHELL", TK_CSHELL, 3},
    {"#DATABASE", TK_HASH_DATABASE, 3}, {"#TABLES", TK_HASH_TABLES, 3},
    {"#VIEWS", TK_HASH_VIEWS, 3}, {"#FORMS", TK_HASH_FORMS, 3}, {"#REPORTS", TK_HASH_REPORTS, 3},
    {"#COLUMNS", TK_HASH_COLUMNS, 3}, {"AT", TK_AT, 2}, kLineEnd, HEADERS, {"RETURN", TK_RETURN, 3},
    {"EXIT", TK_EXIT, 3}, {"QUIT", TK_QUIT, 3}, {"RENAME", TK_RENAME, 3}, {"COLUMN", TK_COLUMN, 3},
    {"FORM", TK_FORM, 3}, {"REPORT", TK_REPORT, 3}, {"RULE", TK_RULE, 3}, {"TABLE", TK_TABLE, 3},
    {"VIEW", TK_VIEW, 3}, {"OWNER", TK_OWNER, 3}, {"MPW", TK_MPW, 3}, {"RPW", TK_RPW, 3},
    {"TO", TK_TO, 2}, {"ERASE", TK_ERASE, 3}, {"COPY", TK_COPY, 3}, {"RELOAD", TK_RELOAD, 3},
    {"RESTORE", TK_RESTORE, 3}, {"TYPE", TK_TYPE, 3}, {"ENTER", TK_ENTER, 3}, {"ROWS", TK_ROWS, 3},
    {"LOAD", TK_LOAD, 3}, {"END", TK_END, 3}, {"RECORD", TK_RECORD, 3}, {"OFF", TK_OFF, 3},
    {"OPEN", TK_OPEN, 3}, {"WITH", TK_WITH, 3}, {"AS", TK_AS, 2}, {"VARIABLE", TK_VARIABLE, 3},
    {"OUTPUT", TK_OUTPUT, 3}, {"BOTH", TK_BOTH, 3}, {"SCREEN", TK_DOLLAR_SCREEN, 3},
    {"DEFINE", TK_DEFINE, 3}, {"__SPEC__", TK_DEVICE, 3}, {"COM1", TK_DEVICE, 4},
    {"COM2", TK_DEVICE, 4}, {"COM3", TK_DEVICE, 4}, {"TERMINAL", TK_DOLLAR_SCREEN, 3},
    {"CON", TK_DOLLAR_SCREEN, 3}, {"LPT1", TK_DEVICE, 4}, {"LPT2", TK_DEVICE, 4},
    {"LPT3", TK_DEVICE, 4}, {"PRINTER", TK_DEVICE, 3}};
#undef HEADERS

constexpr KeywordEntry kDeviceNames[] = {
    {"LPT1:", TK_DEVICE, 4}, {"LPT2:", TK_DEVICE, 4}, {"LPT3:", TK_DEVICE, 4},
    {"COM1:", TK_DEVICE, 4}, {"COM2:", TK_DEVICE, 4}, {"COM3:", TK_DEVICE, 4},
    {"CON", TK_DEVICE, 3}, {"TERMINAL", TK_DEVICE, 3}, {"PRINTER", TK_DEVICE, 3}};

template <size_t N>
constexpr KeywordTable table_of(const KeywordEntry (&entries)[N]) {
  return KeywordTable{entries, static_cast<int>(N)};
}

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

KeywordTable keyword_table(int selector) {
  switch (selector) {
    case TK_RUN: return table_of(kRunTable);
    case TK_INPUT: return table_of(kInputTable);
    case TK_CALL: return table_of(kCallTable);
    case TK_ZIP: return table_of(kZipTable);
    case TK_CHOOSE: return table_of(kChooseTable);
    case TK_DISPLAY: return table_of(kDisplayTable);
    case TK_PLAYBACK: return table_of(kPlaybackTable);
    case TK_QUIT: return table_of(kQuitTable);
    case TK_RENAME: return table_of(kRenameTable);
    case TK_ENTER: return table_of(kEnterTable);
    case TK_LOAD: return table_of(kLoadTable);
    case TK_RECORD: return table_of(kRecordTable);
    case TK_OPEN: return table_of(kOpenTable);
    case TK_OUTPUT: return table_of(kOutputTable);
    case TK_DEFINE: return table_of(kDefineTable);
    case kGenericTable: case TK_RETURN: case TK_EXIT: case TK_ERASE: case TK_COPY:
    case TK_RELOAD: case TK_RESTORE: case TK_TYPE:
      return table_of(kGenericEntries);
    default: return table_of(kMainTable);
  }
}

KeywordTable main_keyword_table() { return table_of(kMainTable); }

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
  return 0;
}

bool is_device_name(std::string_view word) { return find_keyword(table_of(kDeviceNames), word); }

int16_t command_of_prefix(std::string_view word) {
  struct Prefix {
    const char* letters;
    int16_t token;
  };
  static const Prefix kPrefixes[] = {
      {"LOA", TK_LOAD},    {"CHO", TK_CHOOSE},  {"DIS", TK_DISPLAY}, {"CAL", TK_CALL},
      {"INP", TK_INPUT},   {"RUN", TK_RUN},     {"ZIP", TK_ZIP},     {"QUI", TK_QUIT},
      {"OUT", TK_OUTPUT},  {"PLA", TK_PLAYBACK}, {"ENT", TK_ENTER},  {"DEF", TK_DEFINE}};
  for (const Prefix& p : kPrefixes)
    if (starts_with_ci(word, p.letters)) return p.token;
  return 0;
}

int16_t main_table_token(std::string_view word) { return find_keyword(table_of(kMainTable), word); }

bool is_command_token(int token) {
  switch (token) {
    case TK_RUN: case TK_INPUT: case TK_CALL: case TK_ZIP: case TK_CHOOSE: case TK_DISPLAY:
    case TK_PLAYBACK: case TK_RECORD: case TK_QUIT: case TK_RETURN: case TK_EXIT: case TK_RENAME:
    case TK_COPY: case TK_ERASE: case TK_RELOAD: case TK_RESTORE: case TK_TYPE: case TK_ENTER:
    case TK_LOAD: case TK_OPEN: case TK_OUTPUT: case TK_DEFINE: case TK_VIEW:
      return true;
    default:
      return false;
  }
}

bool is_command_word(std::string_view word) { return is_command_token(main_table_token(word)); }

std::string_view command_name(int16_t token) {
  for (const KeywordEntry& entry : kMainTable)
    if (entry.token == token) return entry.name;
  return "";
}

std::string_view command_word_for_kind(int16_t kind) {
  for (const KeywordEntry& entry : kMainTable)
    if (entry.token == kind) return std::string_view(entry.name).substr(0, 3);
  return "RUN";
}
