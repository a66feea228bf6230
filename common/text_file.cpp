// common/text_file.cpp: buffered output files, in text mode (line feeds written as CR LF) or
// with the bytes as given. See common/text_file.h for what it guarantees.
#include "common/text_file.h"

#include <algorithm>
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

// put() of each byte in turn, a buffer's room at a time: the buffer is flushed at the same
// places, so the same writes are made.
void put_run(TextFile* file, const char* bytes, size_t count) {
  while (count > 0 && !file->failed) {
    if (file->used == kTextFileBufferBytes) flush(file);
    size_t n = std::min(count, static_cast<size_t>(kTextFileBufferBytes - file->used));
    std::memcpy(file->buffer + file->used, bytes, n);
    file->used += static_cast<int>(n);
    bytes += n;
    count -= n;
  }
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
  if (file->line_ends != FileLineEnds::kCrLf) {
    put_run(file, bytes, count);
    return;
  }
  // The text up to each line feed as it is, then CR LF for the line feed.
  while (count > 0 && !file->failed) {
    const void* found = std::memchr(bytes, '\n', count);
    size_t before = found ? static_cast<size_t>(static_cast<const char*>(found) - bytes) : count;
    put_run(file, bytes, before);
    if (found == nullptr || file->failed) return;
    put(file, '\r');
    put(file, '\n');
    bytes += before + 1;
    count -= before + 1;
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
