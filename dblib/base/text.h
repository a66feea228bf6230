// dblib/base/text.h: the small text routines that the storage and query layers share.
// A blank is any white-space character (space, tab, LF, VT, FF, CR); letters fold by subtracting
// 32 from a lower-case letter.
// Guarantees: no routine reads past a terminating NUL or past the width or count it is given;
// comparisons order by the first differing characters taken as signed 8-bit values; a null text
// pointer reads as an empty text.
#ifndef VESPRA_DBLIB_BASE_TEXT_H
#define VESPRA_DBLIB_BASE_TEXT_H

namespace dblib {

int names_equal(const char* a, const char* b);              // 0 when equal (case rule)
int fold_case(int c);                                        // upper case unless case_sensitive
void pad_blanks(char* text, int width);                      // blanks from the NUL to width
int trim_fixed(char* field, int width);                      // trailing blanks -> NULs
int trim_trailing(char* text);                               // same for a NUL-terminated text
int equal_nocase(const char* a, const char* b, int n);       // 1 when equal ignoring case
int compare_padded(const char* a, const char* b, int n);     // -1, 0, 1; case-blind
bool equal_padded(const char* a, const char* b, int n);      // compare_padded() == 0, sooner
int compare_counted(const char* a, int na, const char* b, int nb);  // -1, 0, 1; case rule
int compare_bytes(const void* a, const void* b, int n);      // -1, 0, 1; signed bytes
int trimmed_length(const char* text, int width);             // without trailing blanks, NULs
int block_move(void* dst, const void* src, int n);           // n < 0: copies last to first

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_TEXT_H
