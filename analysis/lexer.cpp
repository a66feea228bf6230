// analysis/lexer.cpp: read_char, scan_word, next_token and the keyword lookup.
// All lexer state lives in one LexerState and is not saved per file, so keyword state,
// parenthesis depth and string state carry over into a called file and back; the line counter
// and the note that a line was already counted at a ";" belong to the file being read (its
// frame's FrameReading).
#include "analysis/lexer.h"

#include <cstring>

#include "analysis/file_stack.h"
#include "analysis/keywords.h"
#include "analysis/progress.h"
#include "analysis/text_compare.h"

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

// Counts a physical line of the top file, unless it was counted already at a ";".
void count_line_end(LexerState* lx, FrameReading* reading) {
  if (reading->line_counted) {
    reading->line_counted = false;
    return;
  }
  lx->current_line = ++reading->line_counter;
}

// A line end (or the end of the file): the physical line becomes the statement text, or is
// added to it when the statement is continued with "+".
void finish_line(LexerState* lexer, FrameReading* reading) {
  LexerState& lx = *lexer;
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
  count_line_end(lexer, reading);
}

// Skips a comment *( ... ) whose "*(" was read: parentheses are counted until they balance or
// the file ends; the end-of-file character is read again by the scanner.
void skip_comment(LexerState* lexer, FileStack* files) {
  int depth = 1;
  while (depth > 0) {
    int c = read_char(lexer, files);
    if (c == kEndChar) {
      lexer->pushback_char = kEndChar;
      return;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
  }
}

// Reads a string constant whose opening quote was read. The token is "\"SCONST\"" whatever it
// holds; its characters (the quotes and a dropped character left out) are kept in string_text
// for the readers of the names that commands write in quotes.
void skip_string(LexerState* lexer, FileStack* files) {
  LexerState& lx = *lexer;
  lx.in_string = true;
  lx.quote_count = 1;
  lx.plus_count = 0;
  lx.string_text.clear();
  auto keep = [&lx](int c) {
    if (lx.string_text.size() < kStringTextMax) lx.string_text.push_back(static_cast<char>(c));
  };
  for (;;) {
    int c = read_char(lexer, files);
    if (c == kEndChar) {
      lx.pushback_char = kEndChar;
      break;
    }
    if (c == '"') {
      if (++lx.quote_count % 2 != 0) continue;
      int after = read_char(lexer, files);
      if (after == kEndChar || ends_string_after_quote(after)) {
        lx.pushback_char = after;
        break;
      }
      continue;  // any other character after an even quote is dropped
    }
    if (c == ' ' || c == ',') {
      if (lx.quote_count % 2 == 0) break;
      keep(c);
      continue;
    }
    if (c == '+') {
      ++lx.plus_count;
      keep(c);
      continue;
    }
    if (c == '\n' && lx.plus_count == 0) {
      lx.pushback_char = '\n';
      break;
    }
    keep(c);
  }
  lx.in_string = false;
}

void check_first_token(LexerState* lx, const std::string& word) {
  bool dollar = !word.empty() && word[0] == '$';
  FirstTokenRule rule = lx->first_token_rule;
  lx->first_token_rule = FirstTokenRule::kNone;
  if ((rule == FirstTokenRule::kDollarRequired && !dollar) ||
      (rule == FirstTokenRule::kDollarForbidden && dollar))
    throw FirstWordRefused{rule};
}

void note_section_header(LexerState* lx, const std::string& word) {
  if (!lx->previous_token.empty() && lx->previous_token != "_CR") return;
  if (starts_with_ci(word, "$MENU")) lx->section_mode = kSectionMenu;
  else if (starts_with_ci(word, "$COMMAND")) lx->section_mode = kSectionCommand;
  else if (starts_with_ci(word, "$FUNCTION")) lx->section_mode = kSectionMenu;
  else if (equal_ci(word, "$SCREEN")) lx->section_mode = kSectionMenu;
}

void note_command_word(LexerState* lexer, FileStack* files, const std::string& word) {
  LexerState& lx = *lexer;
  if (lx.keyword_state == TK_LOAD || lx.keyword_state == TK_DEFINE) return;
  if (!lx.previous_token.empty() && !lx.at_command_start) return;
  int16_t command = command_of_prefix(word);
  if (command == 0) return;
  lx.keyword_state = command;
  lx.command_token = command;
  FileFrame* frame = top_frame(files);
  // Each LOAD and DEFINE may have its END implied once by the end of its file.
  if ((command == TK_LOAD || command == TK_DEFINE) && frame != nullptr)
    frame->reading.implied_end_given = false;
  if (command == TK_DEFINE)
    lx.define_line = (frame != nullptr ? frame->reading.line_counter : 0) + 1;
}

}  // namespace

int read_char(LexerState* lexer, FileStack* files) {
  LexerState& lx = *lexer;
  FileFrame* frame = top_frame(files);
  if (frame == nullptr) return kEndChar;
  FrameReading* reading = &frame->reading;
  // The end of a file ends its last line once; reading on at the end changes nothing.
  if (frame->stream.at_end) {
    lx.last_char = kEndChar;
    return kEndChar;
  }
  int c;
  if (reading->chars_read > lx.read_budget) {
    // A file longer than the whole read budget ends there (a device named as a command file
    // would otherwise be read for ever).
    frame->stream.at_end = true;
    c = -1;
  } else {
    c = reader_get(&frame->stream);
    reading->chars_read++;
    lx.chars_read++;
  }
  if (c < 0) {
    c = kEndChar;
  } else if (c == '\r') {
    // A carriage return on its own is an ordinary character; the one after it is dropped.
    if (reader_get(&frame->stream) < 0) c = kEndChar;
  }
  if (c == '\n') progress_line_read(files);
  if (c == ';' && !lx.in_string) {
    lx.statement_text = without_leading_blanks(lx.line_text).substr(0, kStatementMax);
    lx.line_text.clear();
    if (!reading->line_counted) {
      lx.current_line = ++reading->line_counter;
      reading->line_counted = true;
    }
  } else if (c == '\n' || c == kEndChar) {
    finish_line(lexer, reading);
  } else if (lx.line_text.size() < kLineTextMax) {
    lx.line_text.push_back(static_cast<char>(c));
  }
  lx.last_char = c;
  return c;
}

int scan_word(LexerState* lexer, FileStack* files, std::string* word) {
  LexerState& lx = *lexer;
  word->clear();
  FileFrame* frame = top_frame(files);
  if (frame == nullptr) return kScanEndOfInput;
  FrameReading* reading = &frame->reading;
  lx.implied_end = false;
  if (!lx.pending_word.empty()) {
    word->swap(lx.pending_word);
    lx.pending_word.clear();
    lx.word_line = lx.pending_line;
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
      if (seen == 0 && frame->stream.at_end && files->depth == 1 && !end_of_file_taken(*files))
        return kScanEndOfInput;
      // The parser took this file's end-of-file mark without leaving the file: it is inside a
      // LOAD or DEFINE body (or recovering from an error), which an END closes.
      bool end_taken = frame->stream.at_end && end_of_file_taken(*files);
      c = read_char(lexer, files);
      bool in_body = lx.keyword_state == TK_LOAD || lx.keyword_state == TK_DEFINE;
      // A word that the end of the file ends is kept: the END comes with the next word.
      bool ends_word = seen > 0 && frame->stream.at_end;
      if (c == kEndChar && !ends_word &&
          ((in_body && !reading->implied_end_given) || (end_taken && !reading->eof_end_given))) {
        if (in_body && !reading->implied_end_given) reading->implied_end_given = true;
        else reading->eof_end_given = true;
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
    if (c == ' ' || c == '\t' || c == ',') {
      int next;
      do next = read_char(lexer, files); while (next == ' ' || next == '\t' || next == ',');
      lx.pushback_char = next;
      continue;
    }
    // The word begins here; only a line end or a ";" counts a line, so the line being read is
    // the word's.
    lx.word_line = reading->line_counted ? reading->line_counter : reading->line_counter + 1;
    switch (c) {
      case '\n':
        *word = "_CR";
        return kScanLineEnd;
      case kCtrlZ:
        *word = std::string(1, static_cast<char>(kEndChar));
        return kScanSingle;
      case '"':
        skip_string(lexer, files);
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
        int next = read_char(lexer, files);
        if (lx.paren_depth == 0 && next == '(') {
          skip_comment(lexer, files);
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

int lookup_keyword(LexerState* lexer, const std::string& word) {
  LexerState& lx = *lexer;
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

int next_token(LexerState* lexer, FileStack* files) {
  LexerState& lx = *lexer;
  lx.previous_token = lx.token_text;
  std::string word;
  int result = scan_word(lexer, files, &word);
  int32_t word_line = lx.word_line;
  bool implied_end = lx.implied_end;
  if (lx.first_token_rule != FirstTokenRule::kNone) check_first_token(lexer, word);
  note_section_header(&lx, word);
  note_command_word(lexer, files, word);
  lx.at_command_start = false;
  if (word == "+") {
    // A "+" at the end of a line continues the statement on the next line.
    std::string next;
    scan_word(lexer, files, &next);
    if (next == "_CR") {
      result = scan_word(lexer, files, &word);
      word_line = lx.word_line;
      implied_end = lx.implied_end;
    } else {
      lx.pending_word = next;
      lx.pending_line = lx.word_line;
      lx.pending_implied_end = lx.implied_end;
    }
  }
  lx.token_line = word_line;
  if (result == kScanEndOfInput) return kTokenEndOfInput;
  if (implied_end) {
    // The END that the end of a file implies closes the body whatever table is in use.
    lx.token_text = word;
    return TK_END;
  }
  if (word.size() == 1 && is_single_char_token(static_cast<unsigned char>(word[0])))
    return static_cast<unsigned char>(word[0]);
  int token = lookup_keyword(lexer, word);
  lx.token_text = word;
  if (token != 0) return token;
  if (!word.empty() && word[0] == '"') return TK_SCONST;
  if (is_device_name(word)) return TK_DEVICE;
  return TK_WORD;
}
