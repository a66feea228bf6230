// appxref/lexer.cpp: read_char, scan_word, next_token and the keyword lookup.
// All lexer state lives in run->lexer and is not saved per file, so keyword state, parenthesis
// depth and string state carry over into a called file and back; the line counter and the note
// that a line was already counted at a ";" belong to the file frame being read.
#include "appxref/lexer.h"

#include <cstring>

#include "appxref/analysis_progress.h"
#include "appxref/config.h"
#include "appxref/keywords.h"

namespace {

constexpr int kEndChar = 4;       // what read_char gives at the end of a file
constexpr int kCtrlZ = 26;

bool is_delimiter(int c) {
  switch (c) {
    case '\n': case ' ': case ';': case '"': case ',': case '(': case ')': case '\t': case '=':
    case kEndChar: case '+': case '-': case '/': case '>': case '<':
      return true;
    default:
      return false;
  }
}

bool is_single_char_token(int c) {
  switch (c) {
    case ';': case '(': case ')': case '=': case kEndChar: case '+': case '-': case '/':
    case '>': case '<':
      return true;
    default:
      return false;
  }
}

// After the closing quote of a string, these characters end it (and are read again).
bool ends_string_after_quote(int c) {
  return std::strchr("&\n )*+,-/;", c) != nullptr && c != '\0';
}

std::string without_leading_blanks(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : text.substr(start);
}

void append_bounded(std::string* text, const std::string& more, size_t bound) {
  if (text->size() < bound) text->append(more, 0, bound - text->size());
}

FileFrame* top_frame(AppxrefRun* run) {
  return run->files.depth > 0 ? &run->files.frames[run->files.depth - 1] : nullptr;
}

// Counts a physical line of the top file, unless it was counted already at a ";".
void count_line_end(AppxrefRun* run, FileFrame* frame) {
  if (frame->line_counted) {
    frame->line_counted = false;
    return;
  }
  run->lexer.current_line = ++frame->line_counter;
}

// A line end (or the end of the file): the physical line becomes the statement text, or is
// added to it when the statement is continued with "+".
void finish_line(AppxrefRun* run, FileFrame* frame) {
  LexerState& lx = run->lexer;
  std::string text = without_leading_blanks(lx.line_text);
  if (lx.last_char == '+') {
    if (!lx.continuation) {
      lx.statement_text = text.substr(0, kStatementMax);
      lx.continuation = true;
    } else {
      append_bounded(&lx.statement_text, text, kStatementMax);
    }
  } else if (lx.continuation) {
    append_bounded(&lx.statement_text, text, kStatementMax);
    lx.continuation = false;
  } else {
    lx.statement_text = text.substr(0, kStatementMax);
  }
  if (!lx.statement_text.empty() && lx.statement_text.back() == '+') lx.statement_text.pop_back();
  lx.line_text.clear();
  count_line_end(run, frame);
}

// Skips a comment *( ... ) whose "*(" was read: parentheses are counted until they balance or
// the file ends; the end-of-file character is read again by the scanner.
void skip_comment(AppxrefRun* run) {
  int depth = 1;
  while (depth > 0) {
    int c = read_char(run);
    if (c == kEndChar) {
      run->lexer.pushback_char = kEndChar;
      return;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
  }
}

// Reads a string constant whose opening quote was read. Its characters are not kept.
void skip_string(AppxrefRun* run) {
  LexerState& lx = run->lexer;
  lx.in_string = true;
  lx.quote_count = 1;
  lx.plus_count = 0;
  for (;;) {
    int c = read_char(run);
    if (c == kEndChar) {
      lx.pushback_char = kEndChar;
      break;
    }
    if (c == '"') {
      if (++lx.quote_count % 2 != 0) continue;
      int after = read_char(run);
      if (after == kEndChar || ends_string_after_quote(after)) {
        lx.pushback_char = after;
        break;
      }
      continue;  // any other character after an even quote is dropped
    }
    if (c == ' ' || c == ',') {
      if (lx.quote_count % 2 == 0) break;
      continue;
    }
    if (c == '+') {
      ++lx.plus_count;
      continue;
    }
    if (c == '\n' && lx.plus_count == 0) {
      lx.pushback_char = '\n';
      break;
    }
  }
  lx.in_string = false;
}

// The command recognised from a command word's first three letters, or 0.
int16_t command_of_word(const std::string& word) {
  struct Prefix {
    const char* letters;
    int16_t token;
  };
  static const Prefix kPrefixes[] = {
      {"LOA", kTokLoad},    {"CHO", kTokChoose},  {"DIS", kTokDisplay}, {"CAL", kTokCall},
      {"INP", kTokInput},   {"RUN", kTokRun},     {"ZIP", kTokZip},     {"QUI", kTokQuit},
      {"OUT", kTokOutput},  {"PLA", kTokPlayback}, {"ENT", kTokEnter},  {"DEF", kTokDefine}};
  for (const Prefix& p : kPrefixes)
    if (starts_with_ci(word, p.letters)) return p.token;
  return 0;
}

void check_first_token(AppxrefRun* run, const std::string& word) {
  LexerState& lx = run->lexer;
  bool dollar = !word.empty() && word[0] == '$';
  FirstTokenRule rule = lx.first_token_rule;
  lx.first_token_rule = FirstTokenRule::kNone;
  if (rule == FirstTokenRule::kDollarRequired && !dollar) fatal(2);
  if (rule == FirstTokenRule::kDollarForbidden && dollar) fatal(10);
}

void note_section_header(LexerState* lx, const std::string& word) {
  if (!lx->previous_token.empty() && lx->previous_token != "_CR") return;
  if (starts_with_ci(word, "$MENU")) lx->section_mode = kSectionMenu;
  else if (starts_with_ci(word, "$COMMAND")) lx->section_mode = kSectionCommand;
  else if (starts_with_ci(word, "$FUNCTION")) lx->section_mode = kSectionMenu;
  else if (equal_ci(word, "$SCREEN")) lx->section_mode = kSectionMenu;
}

void note_command_word(AppxrefRun* run, const std::string& word) {
  LexerState& lx = run->lexer;
  if (lx.keyword_state == kTokLoad || lx.keyword_state == kTokDefine) return;
  if (!lx.previous_token.empty() && !lx.at_command_start) return;
  int16_t command = command_of_word(word);
  if (command == 0) return;
  lx.keyword_state = command;
  lx.command_token = command;
  FileFrame* frame = top_frame(run);
  // Each LOAD and DEFINE may have its END implied once by the end of its file.
  if ((command == kTokLoad || command == kTokDefine) && frame != nullptr)
    frame->implied_end_given = false;
  if (command == kTokDefine) lx.define_line = (frame != nullptr ? frame->line_counter : 0) + 1;
}

}  // namespace

int read_char(AppxrefRun* run) {
  LexerState& lx = run->lexer;
  FileFrame* frame = top_frame(run);
  if (frame == nullptr) return kEndChar;
  // The end of a file ends its last line once; reading on at the end changes nothing.
  if (frame->stream.at_end) {
    lx.last_char = kEndChar;
    return kEndChar;
  }
  int c;
  if (frame->chars_read > run->options.read_budget) {
    // A file longer than the whole read budget ends there (a device named as a command file
    // would otherwise be read for ever).
    frame->stream.at_end = true;
    c = -1;
  } else {
    c = reader_get(&frame->stream);
    frame->chars_read++;
    run->files.chars_read++;
  }
  if (c < 0) {
    c = kEndChar;
  } else if (c == '\r') {
    // A carriage return on its own is an ordinary character; the one after it is dropped.
    if (reader_get(&frame->stream) < 0) c = kEndChar;
  }
  if (c == '\n') progress_line_read(run);
  if (c == ';' && !lx.in_string) {
    lx.statement_text = without_leading_blanks(lx.line_text).substr(0, kStatementMax);
    lx.line_text.clear();
    if (!frame->line_counted) {
      lx.current_line = ++frame->line_counter;
      frame->line_counted = true;
    }
  } else if (c == '\n' || c == kEndChar) {
    finish_line(run, frame);
  } else if (lx.line_text.size() < kLineTextMax) {
    lx.line_text.push_back(static_cast<char>(c));
  }
  lx.last_char = c;
  return c;
}

int scan_word(AppxrefRun* run, std::string* word) {
  LexerState& lx = run->lexer;
  word->clear();
  FileFrame* frame = top_frame(run);
  if (frame == nullptr) return kScanEndOfInput;
  lx.implied_end = false;
  if (!lx.pending_word.empty()) {
    word->swap(lx.pending_word);
    lx.pending_word.clear();
    lx.implied_end = lx.pending_implied_end;
    lx.pending_implied_end = false;
    return static_cast<int>(word->size());
  }
  size_t seen = 0;  // characters of the word, kept or dropped beyond the bound
  for (;;) {
    int c;
    if (lx.pushback_char != 0) {
      c = lx.pushback_char;
      lx.pushback_char = 0;
    } else {
      if (seen == 0 && frame->stream.at_end && run->files.depth == 1 && !run->files.eof_pending)
        return kScanEndOfInput;
      // The parser took this file's end-of-file mark without leaving the file: it is inside a
      // LOAD or DEFINE body (or recovering from an error), which an END closes.
      bool end_taken = frame->stream.at_end && run->files.eof_pending;
      c = read_char(run);
      bool in_body = lx.keyword_state == kTokLoad || lx.keyword_state == kTokDefine;
      // A word that the end of the file ends is kept: the END comes with the next word.
      bool ends_word = seen > 0 && frame->stream.at_end;
      if (c == kEndChar && !ends_word &&
          ((in_body && !frame->implied_end_given) || (end_taken && !frame->eof_end_given))) {
        if (in_body && !frame->implied_end_given) frame->implied_end_given = true;
        else frame->eof_end_given = true;
        lx.implied_end = true;
        // The end-of-file mark still follows and ends the command, also in the start file,
        // whose end would otherwise be the end of input right after the END.
        if (frame->stream.at_end) lx.pushback_char = kEndChar;
        *word = "END";
        return kScanLineEnd;
      }
    }
    if (seen > 0) {
      if (is_delimiter(c)) {
        lx.pushback_char = c;
        return static_cast<int>(word->size());
      }
      if (word->size() < kWordMax) word->push_back(static_cast<char>(c));
      ++seen;
      continue;
    }
    switch (c) {
      case ' ': case '\t': case ',': {
        int next;
        do next = read_char(run); while (next == ' ' || next == '\t' || next == ',');
        lx.pushback_char = next;
        continue;
      }
      case '\n':
        *word = "_CR";
        return kScanLineEnd;
      case kCtrlZ:
        *word = std::string(1, static_cast<char>(kEndChar));
        return kScanSingle;
      case '"':
        skip_string(run);
        *word = "\"SCONST\"";
        return kScanString;
      case '(':
        ++lx.paren_depth;
        *word = "(";
        return kScanSingle;
      case ')':
        if (lx.paren_depth > 0) --lx.paren_depth;
        *word = ")";
        return kScanSingle;
      case '*': {
        int next = read_char(run);
        if (lx.paren_depth == 0 && next == '(') {
          skip_comment(run);
          continue;
        }
        *word = "*";
        seen = 1;
        lx.pushback_char = next;
        continue;
      }
      case ';':
        *word = ";";
        return kScanSingle;
      default:
        *word = std::string(1, static_cast<char>(c));
        seen = 1;
        if (is_single_char_token(c)) return kScanSingle;
        continue;
    }
  }
}

int lookup_keyword(AppxrefRun* run, const std::string& word) {
  LexerState& lx = run->lexer;
  int selector = kGenericTable;
  if (lx.keyword_state == -1) {
    lx.keyword_state = 0;
    selector = 0;
  }
  if (lx.section_mode != kSectionMenu) {
    if (lx.keyword_state != 0) selector = lx.keyword_state;
    else if (lx.sub_state != 0) selector = lx.sub_state;
  }
  return find_keyword(keyword_table(selector), word);
}

int next_token(AppxrefRun* run) {
  LexerState& lx = run->lexer;
  lx.previous_token = lx.token_text;
  std::string word;
  int result = scan_word(run, &word);
  bool implied_end = lx.implied_end;
  if (lx.first_token_rule != FirstTokenRule::kNone) check_first_token(run, word);
  note_section_header(&lx, word);
  note_command_word(run, word);
  lx.at_command_start = false;
  if (word == "+") {
    // A "+" at the end of a line continues the statement on the next line.
    std::string next;
    scan_word(run, &next);
    if (next == "_CR") {
      result = scan_word(run, &word);
      implied_end = lx.implied_end;
    } else {
      lx.pending_word = next;
      lx.pending_implied_end = lx.implied_end;
    }
  }
  if (result == kScanEndOfInput) return kTokEndOfInput;
  if (implied_end) {
    // The END that the end of a file implies closes the body whatever table is in use.
    lx.token_text = word;
    return kTokEnd;
  }
  if (word.size() == 1 && is_single_char_token(static_cast<unsigned char>(word[0])))
    return static_cast<unsigned char>(word[0]);
  int token = lookup_keyword(run, word);
  lx.token_text = word;
  if (token != 0) return token;
  if (!word.empty() && word[0] == '"') return kTokString;
  if (is_device_name(word)) return kTokDevice;
  return kTokWord;
}
