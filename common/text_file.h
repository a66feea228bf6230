// common/text_file.h: an output file for a listing or a list that the menu program reads.
// A file is created (or opened for appending) in text mode, where every line feed written becomes
// CR LF as the menu program expects, or with its bytes written exactly as given (a listing that
// writes its own CR LF). The bytes go through one CheckedOutput (common/checked_output.h), which
// checks every write, the final flush and the close, and keeps the first failure in words that
// name the file ("cannot write errlist.txt: No space left on device").
// Guarantees:
//   1. A write or close on a file that is not open does nothing and is no failure.
//   2. Once a write to the file has failed, later writes are dropped, text_file_failed() says
//      so, and text_file_close() reports the failure; the file is closed all the same.
//   3. With TextFileLinks::kNoFollow a symbolic link under the name is refused (a file written
//      under a fixed name in the current directory is never written through a planted link).
#ifndef VESPRA_COMMON_TEXT_FILE_H
#define VESPRA_COMMON_TEXT_FILE_H

#include <cstddef>
#include <string>
#include <string_view>

#include "common/checked_output.h"

// How a file stores line feeds: each as CR LF (text mode), or as written.
enum class FileLineEnds { kAsWritten, kCrLf };

struct TextFile {
  CheckedOutput out;      // the file while it is open; its first failure
  FileLineEnds line_ends = FileLineEnds::kCrLf;
};

// Creates (or empties) the file dos_name, its last component named as given. A file still open
// in the record is closed first. False when it cannot be created; the record stays closed and
// text_file_error() says why.
bool text_file_create(TextFile* file, const char* dos_name,
                      FileLineEnds line_ends = FileLineEnds::kCrLf,
                      OutputLinks links = OutputLinks::kFollow);

// Opens the file dos_name for writing at its end, or creates it when it is missing. A file still
// open in the record is closed first. False for a directory or a file that cannot be opened.
bool text_file_append(TextFile* file, const char* dos_name,
                      FileLineEnds line_ends = FileLineEnds::kCrLf);

// Writes count bytes (in text mode each line feed as CR LF).
void text_file_write(TextFile* file, const char* bytes, size_t count);

// Writes a text (in text mode each line feed as CR LF).
void text_file_put(TextFile* file, std::string_view text);

bool text_file_is_open(const TextFile* file);

// Whether a write to the file has failed since it was created. Bytes are written in blocks, so a
// failure shows once the block holding them was written, and at the latest in text_file_close().
bool text_file_failed(const TextFile* file);

// Why the file could not be created, opened, written or closed ("" when nothing failed).
const std::string& text_file_error(const TextFile* file);

// Writes the waiting bytes and closes the file. False when a write or the close failed.
bool text_file_close(TextFile* file);

#endif  // VESPRA_COMMON_TEXT_FILE_H
