// dblib/query/soundex.cpp: sound codes for SOUNDS-LIKE.
// Digits: B F P V 1; C G J K Q S X Z 2; D T 3; L 4; M N 5; R 6. Vowels, H, W, Y and every other
// character add nothing but end a run, so the same letter after them is coded again. Coding
// stops after three digits or at the end of the text.
#include "dblib/query/soundex.h"

#include "dblib/base/value_chars.h"

namespace dblib {

namespace {

using value_chars::upper;

char digit_of(int c) {
  switch (c) {
    case 'B': case 'F': case 'P': case 'V': return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z': return '2';
    case 'D': case 'T': return '3';
    case 'L': return '4';
    case 'M': case 'N': return '5';
    case 'R': return '6';
    default: return 0;
  }
}

bool is_hard(int c) { return c == 'C' || c == 'G' || c == 'J' || c == 'K'; }

}  // namespace

void soundex_code(const char* text, int length, char code[5]) {
  code[0] = ' ';
  code[1] = code[2] = code[3] = '0';
  code[4] = '\0';
  if (length <= 0 || text[0] == '\0') return;
  code[0] = static_cast<char>(upper(text[0]));
  int digits = 0;
  bool last_was_coded_g = false;   // the previous character was a G whose digit is the last one
  for (int i = 1; i < length && text[i] != '\0' && digits < 3; ++i) {
    int c = upper(text[i]);
    int prev = upper(text[i - 1]);
    bool coded_g = false;
    if (c == prev) {
      // a repeated letter adds nothing
    } else if (i == 1 && upper(text[0]) == 'K' && (c == 'N' || c == 'M')) {
      code[0] = 'N';
    } else if (c == 'H' && last_was_coded_g) {
      --digits;
      code[1 + digits] = '0';
    } else if (char d = digit_of(c)) {
      bool silent = (is_hard(prev) && d == '2') || (c == 'G' && prev == 'N');
      if (!silent) {
        code[1 + digits++] = d;
        coded_g = c == 'G';
      }
    }
    last_was_coded_g = coded_g;
  }
}

}  // namespace dblib
