// namelist/text_file.h: an output file written in text mode, as the menu program reads it.
// Every line feed written becomes CR LF; every other byte is written as given. Bytes are gathered
// in the record's buffer and written through the platform layer when it fills and at close.
// Guarantees:
//   1. A write or close on a file that is not open does nothing and is no failure.
//   2. Once a write to the file has failed, later writes are dropped and text_file_close()
//      reports the failure; the file is closed all the same.
#ifndef VESPRA_NAMELIST_TEXT_FILE_H
#define VESPRA_NAMELIST_TEXT_FILE_H

#include <cstddef>

constexpr int kTextFileBufferBytes = 4096;

struct TextFile {
  int handle = -1;        // platform handle, -1 while not open
  bool failed = false;    // a write has failed since the file was created
  int used = 0;           // bytes waiting in buffer
  char buffer[kTextFileBufferBytes];
};

// Creates (or empties) the file dos_name. False when it cannot be created; the record stays closed.
bool text_file_create(TextFile* file, const char* dos_name);

// Writes count bytes, each line feed as CR LF.
void text_file_write(TextFile* file, const char* bytes, size_t count);

// Writes a NUL-terminated text, each line feed as CR LF.
void text_file_puts(TextFile* file, const char* text);

// Writes the waiting bytes and closes the file. False when a write or the close failed.
bool text_file_close(TextFile* file);

#endif  // VESPRA_NAMELIST_TEXT_FILE_H
