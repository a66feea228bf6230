// analysis/text_reader.cpp: buffered text reading over the platform's file handles.
// Reading translates CR LF into LF with one character of look-ahead inside the buffer.
#include "analysis/text_reader.h"

#include "platform/platform.h"

namespace {

constexpr int32_t kReadBlock = 16384;

// Refills the buffer; false at the end of the file or on a read error.
bool refill(TextReader* reader) {
  if (reader->handle < 0) return false;
  int32_t got = plat_read(reader->handle, reader->buffer.data(), kReadBlock);
  if (got <= 0) return false;
  reader->pos = 0;
  reader->len = got;
  return true;
}

int raw_get(TextReader* reader) {
  if (reader->pos >= reader->len && !refill(reader)) return -1;
  return static_cast<unsigned char>(reader->buffer[reader->pos++]);
}

int raw_peek(TextReader* reader) {
  if (reader->pos >= reader->len && !refill(reader)) return -1;
  return static_cast<unsigned char>(reader->buffer[reader->pos]);
}

}  // namespace

bool reader_open(TextReader* reader, const std::string& dos_name) {
  reader_close(reader);
  int handle = plat_open(dos_name.c_str(), kOpenReadDenyNone);
  if (handle < 0) return false;
  PlatFileStatus status;
  if (!plat_file_status(dos_name.c_str(), &status) || status.is_directory) {
    plat_close(handle);
    return false;
  }
  reader->handle = handle;
  reader->buffer.assign(kReadBlock, 0);
  reader->pos = reader->len = 0;
  reader->at_end = false;
  return true;
}

int reader_get(TextReader* reader) {
  int c = raw_get(reader);
  if (c < 0) {
    reader->at_end = true;
    return -1;
  }
  if (c == '\r' && raw_peek(reader) == '\n') {
    reader->pos++;
    return '\n';
  }
  return c;
}

bool reader_is_open(const TextReader* reader) { return reader->handle >= 0; }

void reader_close(TextReader* reader) {
  if (reader->handle >= 0) plat_close(reader->handle);
  reader->handle = -1;
  reader->buffer.clear();
  reader->buffer.shrink_to_fit();
  reader->pos = reader->len = 0;
  reader->at_end = false;
}
