// dblib/base/text.cpp: the small text routines that the storage and query layers share.
// A blank is a white-space character of the C locale (space, tab, LF, VT, FF, CR); letters fold
// by subtracting 32 from a lower-case letter 'a'-'z', nothing else changes case.
// Guarantees:
//   1. No routine reads past a terminating NUL or past the width or count it is given.
//   2. Comparisons order by the first differing characters taken as signed 8-bit values.
//   3. A null text pointer is read as an empty text.
#include "dblib/base/text.h"

#include <cstring>

#include "dblib/base/settings.h"

namespace dblib {

namespace {

inline bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline int upper(int c) { return static_cast<unsigned>(c - 'a') < 26u ? c - 32 : c; }

inline int sign_of_difference(char a, char b) {
  signed char sa = static_cast<signed char>(a), sb = static_cast<signed char>(b);
  return sa < sb ? -1 : (sa > sb ? 1 : 0);
}

// True when text[from, end) holds only blanks, end being count or the first NUL.
bool rest_is_blank(const char* text, int from, int count) {
  for (int i = from; i < count && text[i] != '\0'; ++i)
    if (!is_blank(text[i])) return false;
  return true;
}

// The first non-blank character of text[from, end), for ordering a longer text against a
// shorter one that has ended.
char first_non_blank(const char* text, int from, int count) {
  for (int i = from; i < count && text[i] != '\0'; ++i)
    if (!is_blank(text[i])) return text[i];
  return '\0';
}

// Shared by compare_padded() and compare_counted(): compares a[0, na) with b[0, nb), each also
// ended by a NUL; once one has ended, the rest of the other must be blanks for equality.
// Inlined into both: a filtered scan compares one text per row.
inline int compare_blank_padded(const char* a, int na, const char* b, int nb, bool fold) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  if (na < 0) na = 0;
  if (nb < 0) nb = 0;
  // Skip the common run of equal characters first: the loop below decides from the first
  // place where the texts differ or one of them ends.
  int i = 0;
  const int common = na < nb ? na : nb;
  if (fold) {
    // Equal characters need no folding; characters that differ are equal only as two letters of
    // one case pair (so neither is a NUL).
    for (; i < common; ++i) {
      int ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
      if (ca == cb) {
        if (ca == 0) break;
      } else if (upper(ca) != upper(cb)) {
        break;
      }
    }
  } else {
    while (i < common && a[i] == b[i] && a[i] != '\0') ++i;
  }
  for (;; ++i) {
    bool a_ended = i >= na || a[i] == '\0';
    bool b_ended = i >= nb || b[i] == '\0';
    if (a_ended && b_ended) return 0;
    if (a_ended) return rest_is_blank(b, i, nb) ? 0 : sign_of_difference('\0', first_non_blank(b, i, nb));
    if (b_ended) return rest_is_blank(a, i, na) ? 0 : sign_of_difference(first_non_blank(a, i, na), '\0');
    char ca = fold ? static_cast<char>(upper(a[i])) : a[i];
    char cb = fold ? static_cast<char>(upper(b[i])) : b[i];
    if (ca != cb) return sign_of_difference(ca, cb);
  }
}

}  // namespace

int names_equal(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  bool fold = !case_sensitive();
  for (int i = 0;; ++i) {
    int ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (fold) {
      ca = upper(ca);
      cb = upper(cb);
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

int fold_case(int c) { return case_sensitive() ? c : upper(c); }

void pad_blanks(char* text, int width) {
  if (text == nullptr || width <= 0) return;
  int length = static_cast<int>(strnlen(text, static_cast<size_t>(width)));
  for (int i = length; i < width; ++i) text[i] = ' ';
}

int trim_fixed(char* field, int width) {
  if (field == nullptr || width <= 0) return 0;
  int length = width;
  // NULs already at the end count as trimmed, so a field trimmed once gives the same length again.
  while (length > 0 && (is_blank(field[length - 1]) || field[length - 1] == '\0')) {
    field[length - 1] = '\0';
    --length;
  }
  return length;
}

int trim_trailing(char* text) {
  if (text == nullptr) return 0;
  int length = static_cast<int>(std::strlen(text));
  while (length > 0 && is_blank(text[length - 1])) text[--length] = '\0';
  return length;
}

int equal_nocase(const char* a, const char* b, int n) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  for (int i = 0; i < n; ++i) {
    if (upper(static_cast<unsigned char>(a[i])) != upper(static_cast<unsigned char>(b[i]))) return 0;
    if (a[i] == '\0') return 1;  // both ended at the same place
  }
  return 1;
}

int compare_padded(const char* a, const char* b, int n) {
  return compare_blank_padded(a, n, b, n, true);
}

bool equal_padded(const char* a, const char* b, int n) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  int i = 0;
  for (; i < n; ++i) {
    const int ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca == cb) {
      if (ca == 0) return true;   // both ended together
    } else if (upper(ca) != upper(cb)) {
      break;
    }
  }
  if (i >= n) return true;
  // The texts differ at i: equal only when one has ended there and the other is blank from there.
  if (a[i] == '\0') return rest_is_blank(b, i, n);
  if (b[i] == '\0') return rest_is_blank(a, i, n);
  return false;
}

int compare_counted(const char* a, int na, const char* b, int nb) {
  return compare_blank_padded(a, na, b, nb, !case_sensitive());
}

int compare_bytes(const void* a, const void* b, int n) {
  const char* pa = static_cast<const char*>(a);
  const char* pb = static_cast<const char*>(b);
  for (int i = 0; i < n; ++i) {
    int d = sign_of_difference(pa[i], pb[i]);
    if (d != 0) return d;
  }
  return 0;
}

int trimmed_length(const char* text, int width) {
  if (text == nullptr || width <= 0) return 0;
  // The text ends at its first NUL within the width; trailing blanks do not count.
  int length = static_cast<int>(strnlen(text, static_cast<size_t>(width)));
  while (length > 0 && is_blank(text[length - 1])) --length;
  return length;
}

int block_move(void* dst, const void* src, int n) {
  char* d = static_cast<char*>(dst);
  const char* s = static_cast<const char*>(src);
  if (n >= 0) {
    for (int i = 0; i < n; ++i) d[i] = s[i];
    return n;
  }
  // Last to first: safe for a move towards a higher address inside one buffer.
  for (int i = -n - 1; i >= 0; --i) d[i] = s[i];
  return -n;
}

}  // namespace dblib
