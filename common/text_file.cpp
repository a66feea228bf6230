// common/text_file.cpp: listing and list files, in text mode (line feeds written as CR LF) or
// with the bytes as given, written through one CheckedOutput. See common/text_file.h.
#include "common/text_file.h"

#include <cstring>

bool text_file_create(TextFile* file, const char* dos_name, FileLineEnds line_ends,
                      OutputLinks links) {
  text_file_close(file);
  file->line_ends = line_ends;
  return output_create(&file->out, dos_name, OutputStaging::kInPlace, links);
}

bool text_file_append(TextFile* file, const char* dos_name, FileLineEnds line_ends) {
  text_file_close(file);
  file->line_ends = line_ends;
  return output_append(&file->out, dos_name);
}

void text_file_write(TextFile* file, const char* bytes, size_t count) {
  if (!text_file_is_open(file) || output_failed(&file->out)) return;
  if (file->line_ends != FileLineEnds::kCrLf) {
    output_write(&file->out, std::string_view(bytes, count));
    return;
  }
  // The text up to each line feed as it is, then CR LF for the line feed.
  while (count > 0) {
    const void* found = std::memchr(bytes, '\n', count);
    size_t before = found ? static_cast<size_t>(static_cast<const char*>(found) - bytes) : count;
    output_write(&file->out, std::string_view(bytes, before));
    if (found == nullptr) return;
    output_write(&file->out, "\r\n");
    bytes += before + 1;
    count -= before + 1;
  }
}

void text_file_put(TextFile* file, std::string_view text) {
  text_file_write(file, text.data(), text.size());
}

bool text_file_is_open(const TextFile* file) { return output_is_open(&file->out); }

bool text_file_failed(const TextFile* file) { return output_failed(&file->out); }

const std::string& text_file_error(const TextFile* file) { return file->out.error; }

bool text_file_close(TextFile* file) {
  if (!text_file_is_open(file)) return true;
  const bool ok = output_close(&file->out);
  file->out.to_stdout = false;  // closed: later writes are dropped
  return ok;
}
