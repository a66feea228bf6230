// common/text_file.cpp: buffered output files, in text mode (line feeds written as CR LF) or
// with the bytes as given. See common/text_file.h for what it guarantees.
#include "common/text_file.h"

#include <cstring>

#include "platform/platform.h"

namespace {

void flush(TextFile* file) {
  if (file->used > 0 && !file->failed &&
      plat_write(file->handle, file->buffer, file->used) != file->used)
    file->failed = true;
  file->used = 0;
}

void put(TextFile* file, char c) {
  if (file->used == kTextFileBufferBytes) flush(file);
  file->buffer[file->used++] = c;
}

}  // namespace

bool text_file_create(TextFile* file, const char* dos_name, FileLineEnds line_ends) {
  file->handle = plat_create(dos_name);
  file->failed = false;
  file->line_ends = line_ends;
  file->used = 0;
  return file->handle >= 0;
}

void text_file_write(TextFile* file, const char* bytes, size_t count) {
  if (file->handle < 0 || file->failed) return;
  const bool crlf = file->line_ends == FileLineEnds::kCrLf;
  for (size_t i = 0; i < count && !file->failed; ++i) {
    if (crlf && bytes[i] == '\n') put(file, '\r');
    put(file, bytes[i]);
  }
}

void text_file_puts(TextFile* file, const char* text) {
  text_file_write(file, text, std::strlen(text));
}

bool text_file_failed(const TextFile* file) { return file->failed; }

bool text_file_close(TextFile* file) {
  if (file->handle < 0) return true;
  flush(file);
  bool ok = !file->failed;
  if (plat_close(file->handle) != 0) ok = false;
  file->handle = -1;
  file->used = 0;
  return ok;
}
