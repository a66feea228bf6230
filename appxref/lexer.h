// appxref/lexer.h: the lexer, which turns the text of the command file on top of the file stack
// into tokens for the parser and keeps the current statement's text and line for the listings.
// read_char reads one character and keeps the physical line, the statement text and the line
// counter; scan_word groups characters into words (comments *( ... ), string constants, single
// characters, line ends); next_token classifies a word by the keyword table of the command being
// read (chosen from the command word's first three letters), or as a device, a string or a word.
// Tokens: 0 end of input, 4 end of a file, a character's code for ; ( ) = + - / > <, the keyword
// numbers of keywords.h, 311 DEVICE, 321 WORD, 322 SCONST, 323 a line end (_CR).
// Guarantees:
//   1. Every call makes progress or reports the end: at the end of a file the character 4 is read
//      again and again, the END implied at the end of a LOAD or DEFINE is given once per file
//      (after the word that the end of the file ended, and followed by the end-of-file mark),
//      and the start file's end (depth 1) is the end of input.
//   2. Words are cut at 79 characters, physical lines at 511, statements at 4,999; the rest of
//      an over-long word is read and dropped.
//   3. Only the start file's first word is checked against FirstTokenRule; a violation ends the
//      run (exit code 2 when a "$" was required, 10 when it was forbidden).
#ifndef VESPRA_APPXREF_LEXER_H
#define VESPRA_APPXREF_LEXER_H

#include <string>

#include "appxref/run_state.h"

// Scan results besides a word's length.
enum : int {
  kScanEndOfInput = 0,
  kScanSingle = 1,       // a one-character word or a parenthesis
  kScanLineEnd = 3,      // "_CR", or the implied "END"
  kScanString = 6,       // "\"SCONST\""
};

// The next character of the top file (8-bit), 4 at its end.
int read_char(AppxrefRun* run);
// Scans one word into *word; returns a scan result (above) or the word's length.
int scan_word(AppxrefRun* run, std::string* word);
// The next token; run->lexer.token_text holds the text of the last word looked up.
int next_token(AppxrefRun* run);
// The token of a word in the keyword table that the lexer state selects, or 0. Turns a requested
// reset of the keyword state (-1) into 0.
int lookup_keyword(AppxrefRun* run, const std::string& word);

#endif  // VESPRA_APPXREF_LEXER_H
