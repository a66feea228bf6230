// dblib/query/soundex.h: the sound code of SOUNDS-LIKE comparisons.
// A first letter and three digits, "0"-padded: ROBERT and RUPERT are R163, KNIGHT is N300,
// PFISTER is P123. Unlike the common algorithm only a repeated letter is skipped (different
// letters with one digit each add it), C G J K Q S X Z after C G J K add nothing, nor does G
// after N, KN and KM read as N, and an H after a coded G takes the G's digit back.
#ifndef VESPRA_DBLIB_QUERY_SOUNDEX_H
#define VESPRA_DBLIB_QUERY_SOUNDEX_H

namespace dblib {

// Writes the 4-character code of text (length bytes, a NUL ends it early) and a NUL into code[5].
// An empty text gives a blank first character.
void soundex_code(const char* text, int length, char code[5]);

}  // namespace dblib

#endif  // VESPRA_DBLIB_QUERY_SOUNDEX_H
