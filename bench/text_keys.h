// bench/text_keys.h: the TEXT key of the look-up table's key number (1 on), shared by the data
// generator and the look-up benchmark so that both name the same rows.
// The key's first four characters differ between any two keys up to 26^4: a text index key is
// built from those four characters and sums of the rest, so keys that share their start would
// share one index key and make every look-up walk all of their rows.
#ifndef VESPRA_BENCH_TEXT_KEYS_H
#define VESPRA_BENCH_TEXT_KEYS_H

#include <string>

inline std::string text_key(long key) {
  std::string text(4, 'A');
  long rest = key - 1;
  for (int i = 3; i >= 0; --i) {
    text[i] = static_cast<char>('A' + rest % 26);
    rest /= 26;
  }
  return text + "-KEY";
}

#endif
