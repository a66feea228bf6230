// common/messages.h: message catalogues, the user-visible wording of every program.
// A program loads its message file once at start into a MessageCatalogue and then prints message
// k wherever it needs label k. Line k of the file (counted from 0) is message k; its first four
// characters are a prefix that is skipped unread; a line beginning with a lower-case 'q' ends the
// catalogue; a last line without a line end is not stored. CR LF and a lone LF are both line ends.
// Guarantees:
//   1. No slot at or beyond catalogue->size is written; lines beyond the catalogue are ignored.
//   2. A message is at most 249 characters: a line longer than 253 characters is cut to 253 and
//      the rest of that physical line is skipped, so later lines keep their slots.
//   3. A line shorter than four characters gives an empty message (not a null slot).
//   4. Slots are filled in file order from 0 and never cleared; slots behind the last line read
//      keep what they held (null in a fresh catalogue).
#ifndef VESPRA_COMMON_MESSAGES_H
#define VESPRA_COMMON_MESSAGES_H

#include <cstdint>

struct MessageCatalogue {
  char** slots;  // size pointers, owned by the program; each message is its own heap block
  int size;
};

enum : int16_t {
  kLoadMessagesOk = 0,        // read to its end or to its 'q' line
  kLoadMessagesNoFile = 1,    // the file cannot be opened; nothing stored
  kLoadMessagesNoMemory = 2,  // a message block cannot be allocated; earlier slots stay filled
};

// Longest line kept, line end not counted; the message is this less the 4-character prefix.
constexpr int kMessageLineMax = 253;

// Loads file_name into catalogue. A bare file name is looked for in the current directory and
// then in the installed data directory of the tool set. Prints nothing.
// Returns kLoadMessagesOk, kLoadMessagesNoFile or kLoadMessagesNoMemory.
int16_t LoadMessages(const char* file_name, MessageCatalogue* catalogue);

// Frees every message of the catalogue and nulls its slots (the slot array itself stays).
void FreeMessages(MessageCatalogue* catalogue);

#endif  // VESPRA_COMMON_MESSAGES_H
