// common/output.h: where a lister's listing goes, and paging on the screen.
// A lister chooses its destination once from its destination argument (select_output), writes
// every piece of its listing through emit_text, and on the screen pages it with advance_line
// before each line and end_of_data after the last. The user stops any listing with Esc: at the
// screen's "More output follows" prompt, or by pressing it while the printer or a file is written.
// Guarantees:
//   1. The destination argument is upper-cased only for choosing: "CON..." (and no argument, or
//      an empty one) is the screen, "LPT1..." the printer, anything else a file created (or
//      emptied) under the name exactly as given.
//   2. Bytes reach the screen and the printer unchanged; a file gets them unchanged too, unless it
//      was opened with FileLineEnds::kCrLf, when every line feed is written as CR LF.
//   3. A destination that cannot be opened, and any write that fails, are reported
//      (select_output returns kOutputNone, close_output returns false); once a write has failed,
//      nothing more is written to that destination.
//   4. Once the listing is stopped (line counter -1), advance_line and end_of_data do nothing.
#ifndef VESPRA_COMMON_OUTPUT_H
#define VESPRA_COMMON_OUTPUT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text_file.h"

using OutputMode = int16_t;
enum : OutputMode {
  kOutputNone = 0,     // the destination could not be opened
  kOutputScreen = 1,   // standard output
  kOutputPrinter = 3,  // the printer stream of the platform layer
  kOutputFile = 5,     // a created file
};

constexpr int kScreenPageLines = 24;  // srclist's screen page; the prompt stands on row 25
constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;

extern const char kMoreOutputPrompt[];  // "More output follows - press Esc to quit, ..."
extern const char kEndOfDataPrompt[];   // "End of data - press any key to continue..."

// The destination and the paging state of one listing.
struct ListingOutput {
  OutputMode mode = kOutputNone;
  int16_t line_counter = 0;  // lines on the current screen page; -1 once stopped with Esc
  int last_key = kKeyEnter;  // the key read at the last prompt or check
  TextFile file;             // the created file (kOutputFile), buffered
  bool write_failed = false;
  std::string error;         // why the destination could not be opened or written
};

// The destination a destination argument names (null: none given). Never kOutputNone.
OutputMode destination_mode(const char* destination);

// Chooses and opens the destination; the line counter becomes 0. A file is created under the
// name as given and stores line feeds as file_line_ends says. Returns the OutputMode, or
// kOutputNone with the reason in out->error when the file cannot be created or the printer
// cannot be opened.
OutputMode select_output(const char* destination, FileLineEnds file_line_ends,
                         ListingOutput* out);

// Writes text (up to its terminator) or count bytes to the destination.
void emit_text(ListingOutput* out, const char* text);
void emit_bytes(ListingOutput* out, const char* bytes, size_t count);

// Screen only: clears the screen; nothing for the printer and a file.
void clear_screen(ListingOutput* out);

// Called before each listing line. On the screen, counts the line, and when the page is full
// shows the "More output follows" prompt on row 25 and waits for a key; with the printer or a
// file, reads a key if one was pressed. Esc stops the listing (line counter -1); any other key at
// the prompt starts the next page (cleared screen, line counter 1).
void advance_line(ListingOutput* out);

// Called when the listing is complete: on the screen, unless the listing was stopped, shows the
// "End of data" prompt on row 25 and waits for a key.
void end_of_data(ListingOutput* out);

bool listing_stopped(const ListingOutput* out);

// Flushes the screen, closes the printer stream or the file. Returns false when any write to
// the destination failed (out->error says so).
bool close_output(ListingOutput* out);

#endif  // VESPRA_COMMON_OUTPUT_H
