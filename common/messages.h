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
#include <string>
#include <vector>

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
// then in each of message_directories(). Prints nothing.
// Returns kLoadMessagesOk, kLoadMessagesNoFile or kLoadMessagesNoMemory.
int16_t LoadMessages(const char* file_name, MessageCatalogue* catalogue);

// Where a bare message file name is looked for after the current directory, in this order: the
// directory of the setting VESPRA_DATA_DIR alone when it is set (none when it is empty);
// otherwise the installed data directory (as seen from the program's own directory, then where
// the build put it), and, for a program that runs from the build tree (its executable lies under
// the build directory compiled into it), the source tree's message folder common/messages/.
std::vector<std::string> message_directories();

// The failure line's cause when file_name cannot be loaded: "no dict.msg in the current directory
// or in DIR; run from the application directory or install the tool set".
std::string message_file_missing(const char* file_name);

// Frees every message of the catalogue and nulls its slots (the slot array itself stays).
void FreeMessages(MessageCatalogue* catalogue);

#endif  // VESPRA_COMMON_MESSAGES_H
