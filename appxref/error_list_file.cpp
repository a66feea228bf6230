// appxref/error_list_file.cpp: writing the error list's entries.
#include "appxref/error_list_file.h"

#include <cstdio>

#include "common/layout_codes.h"

namespace {

void write_entry(void* context, const ErrorEntry& entry) {
  text_file_put(static_cast<TextFile*>(context), error_entry_text(entry));
}

}  // namespace

std::string error_entry_text(const ErrorEntry& entry) {
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, " %-5d ", static_cast<int>(entry.line));
  std::string name = entry.file_name;
  name.resize(9, ' ');
  return entry.label + "\n" + name + numbers + entry.text + "\n" + layout_code(LayoutCode::kEB) +
         "\n" + layout_code(LayoutCode::kSB);
}

ErrorSink error_list_writer(TextFile* error_list) {
  ErrorSink sink;
  sink.write = write_entry;
  sink.context = error_list;
  return sink;
}

void close_error_list(TextFile* error_list) {
  text_file_put(error_list, std::string(layout_code(LayoutCode::kEB)) + "\n");
}
