// common/text_file.cpp: buffered output files, in text mode (line feeds written as CR LF) or
// with the bytes as given. See common/text_file.h for what it guarantees.
#include "common/text_file.h"

#include "platform/platform.h"

namespace {

constexpr int kOpenWriteDenyNone = 0x41;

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
  text_file_close(file);
  file->handle = plat_create(dos_name);
  file->failed = false;
  file->line_ends = line_ends;
  file->used = 0;
  return file->handle >= 0;
}

bool text_file_append(TextFile* file, const char* dos_name, FileLineEnds line_ends) {
  PlatFileStatus status;
  if (!plat_file_status(dos_name, &status)) return text_file_create(file, dos_name, line_ends);
  text_file_close(file);
  if (status.is_directory) return false;
  int handle = plat_open(dos_name, kOpenWriteDenyNone);
  if (handle < 0) return false;
  int64_t size = plat_handle_size(handle);
  if (size < 0 || plat_seek(handle, size) != size) {
    plat_close(handle);
    return false;
  }
  file->handle = handle;
  file->failed = false;
  file->line_ends = line_ends;
  file->used = 0;
  return true;
}

void text_file_write(TextFile* file, const char* bytes, size_t count) {
  if (file->handle < 0 || file->failed) return;
  const bool crlf = file->line_ends == FileLineEnds::kCrLf;
  for (size_t i = 0; i < count && !file->failed; ++i) {
    if (crlf && bytes[i] == '\n') put(file, '\r');
    put(file, bytes[i]);
  }
}

void text_file_put(TextFile* file, std::string_view text) {
  text_file_write(file, text.data(), text.size());
}

bool text_file_is_open(const TextFile* file) { return file->handle >= 0; }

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
