// appxref/text_files.cpp: buffered text reading and writing over the platform's file handles.
// Reading translates CR LF into LF with one character of look-ahead inside the buffer; writing
// collects translated bytes and hands them to the platform in blocks of kWriteBlock bytes.
#include "appxref/text_files.h"

#include "platform/platform.h"

namespace {

constexpr int32_t kReadBlock = 16384;
constexpr size_t kWriteBlock = 65536;
constexpr int kOpenReadDenyNone = 0x40;
constexpr int kOpenWriteDenyNone = 0x41;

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

void flush_pending(TextWriter* writer) {
  if (writer->pending.empty()) return;
  if (!writer->failed) {
    int32_t count = static_cast<int32_t>(writer->pending.size());
    if (writer->handle < 0 || plat_write(writer->handle, writer->pending.data(), count) != count)
      writer->failed = true;
  }
  writer->pending.clear();
}

}  // namespace

bool reader_open(TextReader* reader, const std::string& dos_name) {
  reader_close(reader);
  PlatFileStatus status;
  if (plat_file_status(dos_name.c_str(), &status) && status.is_directory) return false;
  int handle = plat_open(dos_name.c_str(), kOpenReadDenyNone);
  if (handle < 0) return false;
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

bool writer_create(TextWriter* writer, const std::string& dos_name) {
  writer_close(writer);
  writer->failed = false;
  writer->handle = plat_create(dos_name.c_str());
  return writer->handle >= 0;
}

bool writer_append(TextWriter* writer, const std::string& dos_name) {
  writer_close(writer);
  writer->failed = false;
  PlatFileStatus status;
  if (plat_file_status(dos_name.c_str(), &status)) {
    if (status.is_directory) return false;
    writer->handle = plat_open(dos_name.c_str(), kOpenWriteDenyNone);
    if (writer->handle < 0) return false;
    int64_t size = plat_handle_size(writer->handle);
    if (size < 0 || plat_seek(writer->handle, size) != size) {
      plat_close(writer->handle);
      writer->handle = -1;
      return false;
    }
    return true;
  }
  writer->handle = plat_create(dos_name.c_str());
  return writer->handle >= 0;
}

void writer_put(TextWriter* writer, std::string_view text) {
  for (char c : text) {
    if (c == '\n') writer->pending.push_back('\r');
    writer->pending.push_back(c);
  }
  if (writer->pending.size() >= kWriteBlock) flush_pending(writer);
}

bool writer_is_open(const TextWriter* writer) { return writer->handle >= 0; }

bool writer_ok(const TextWriter* writer) { return !writer->failed; }

bool writer_close(TextWriter* writer) {
  if (writer->handle < 0) {
    writer->pending.clear();
    return !writer->failed;
  }
  flush_pending(writer);
  if (plat_close(writer->handle) != 0) writer->failed = true;
  writer->handle = -1;
  return !writer->failed;
}
