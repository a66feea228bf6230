// dictionary/library_status.h: the library's current status in words, for the line a program
// writes on standard error when a library call failed ("Database not found").
// Guarantees:
//   1. Never empty: a code without a message reads "status N".
//   2. Changes nothing (the status word stays as it was).
#ifndef VESPRA_DICTIONARY_LIBRARY_STATUS_H
#define VESPRA_DICTIONARY_LIBRARY_STATUS_H

#include <string>

// The message of the library's current status code, without the padding of its table.
std::string library_status_words();

#endif  // VESPRA_DICTIONARY_LIBRARY_STATUS_H
