// appxref/text_files.h: the analyser's text files, read and written through the platform layer.
// Command files, the configuration's neighbours and the analyser's own listings are text: a
// reader hands out characters with each CR LF pair turned into one line feed (a lone CR stays a
// CR), and a writer turns every line feed it is given into CR LF, so every listing ends its lines
// CR LF on every host.
// Guarantees:
//   1. A reader never blocks on or reads past the end of its file; at_end turns on at the first
//      read that finds no more characters and stays on, like a stream's end-of-file flag.
//   2. A writer's failed is set by the first write that the platform did not take whole and stays
//      set; nothing is retried. writer_close reports whether everything reached the file.
//   3. Names are DOS names, found case-blind through the platform layer.
#ifndef VESPRA_APPXREF_TEXT_FILES_H
#define VESPRA_APPXREF_TEXT_FILES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TextReader {
  int handle = -1;
  std::vector<char> buffer;  // bytes read ahead
  int32_t pos = 0;
  int32_t len = 0;
  bool at_end = false;       // a read found no more characters
};

// Opens an existing file for reading. False when it is missing, is a directory or cannot be opened.
bool reader_open(TextReader* reader, const std::string& dos_name);
// The next character (0-255), or -1 at the end of the file or after a read error.
int reader_get(TextReader* reader);
bool reader_is_open(const TextReader* reader);
void reader_close(TextReader* reader);

struct TextWriter {
  int handle = -1;
  std::string pending;   // translated bytes not yet written
  bool failed = false;
};

// Creates the file (emptied when it exists). False when it cannot be created.
bool writer_create(TextWriter* writer, const std::string& dos_name);
// Opens the file for appending at its end, creating it when it is missing. False on failure.
bool writer_append(TextWriter* writer, const std::string& dos_name);
// Writes text, every line feed as CR LF.
void writer_put(TextWriter* writer, std::string_view text);
bool writer_is_open(const TextWriter* writer);
// True while no write has failed. Bytes are written in blocks, so a failure shows here once
// the block holding them was written, and at the latest in writer_close.
bool writer_ok(const TextWriter* writer);
// Writes what is pending and closes. False when any write failed. Harmless on a closed writer.
bool writer_close(TextWriter* writer);

#endif  // VESPRA_APPXREF_TEXT_FILES_H
