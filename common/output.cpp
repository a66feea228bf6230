// common/output.cpp: listing destinations, emit_text and the screen's paging prompts.
// The screen is standard output and a file a TextFile (common/text_file.h), both written through
// the one checked output of common/checked_output.h (standard output through stdio, so prompts,
// screen control and listing lines keep their order; a file buffered, in text mode or as
// written); the printer goes through the platform layer. Screen control and keys come from the
// platform's console calls.
// Invariants: see common/output.h.
#include "common/output.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

const char kMoreOutputPrompt[] = "More output follows - press Esc to quit, any key to continue...";
const char kEndOfDataPrompt[] = "End of data - press any key to continue...";

namespace {

bool starts_with_upper(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    char c = *text;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != *prefix) return false;  // also at the end of text
  }
  return true;
}

void fail_write(ListingOutput* out, const char* what) {
  if (out->write_failed) return;
  out->write_failed = true;
  out->error = what;
}

// Writes to the screen or the file; a failed write (disk full) stops all further output to it.
void write_file(ListingOutput* out, const char* bytes, size_t count) {
  text_file_write(&out->file, bytes, count);
  if (text_file_failed(&out->file)) fail_write(out, text_file_error(&out->file).c_str());
}

}  // namespace

OutputMode destination_mode(const char* destination) {
  if (destination == nullptr || destination[0] == '\0') return kOutputScreen;
  if (starts_with_upper(destination, "CON")) return kOutputScreen;
  if (starts_with_upper(destination, "LPT1")) return kOutputPrinter;
  return kOutputFile;
}

OutputMode select_output(const char* destination, FileLineEnds file_line_ends,
                         ListingOutput* out) {
  *out = ListingOutput();
  OutputMode mode = destination_mode(destination);
  if (mode == kOutputPrinter) {
    if (!plat_printer_open(&out->error)) return kOutputNone;
  } else if (mode == kOutputFile) {
    if (!text_file_create(&out->file, destination, file_line_ends)) {
      out->error = text_file_error(&out->file);
      return kOutputNone;
    }
  } else {
    output_to_stdout(&out->file.out);
    out->file.line_ends = FileLineEnds::kAsWritten;
  }
  out->mode = mode;
  return mode;
}

void emit_text(ListingOutput* out, const char* text) { emit_bytes(out, text, std::strlen(text)); }

void emit_bytes(ListingOutput* out, const char* bytes, size_t count) {
  if (out->write_failed || count == 0) return;
  switch (out->mode) {
    case kOutputScreen:
    case kOutputFile:
      write_file(out, bytes, count);
      break;
    case kOutputPrinter:
      if (!plat_printer_write(bytes, count)) fail_write(out, "cannot write to the printer");
      break;
    default:
      break;
  }
}

void clear_screen(ListingOutput* out) {
  if (out->mode == kOutputScreen) plat_clear_screen();
}

void advance_line(ListingOutput* out) {
  if (listing_stopped(out)) return;
  out->last_key = kKeyEnter;
  if (out->mode != kOutputScreen) {
    if (plat_key_pressed()) out->last_key = plat_read_key();  // other keys are swallowed
  } else {
    if (out->line_counter < kScreenPageLines) {
      ++out->line_counter;
      return;
    }
    plat_cursor_to_last_row();
    emit_text(out, kMoreOutputPrompt);
    out->last_key = plat_read_key();
  }
  if (out->last_key == kKeyEsc) {
    out->line_counter = -1;
    return;
  }
  out->line_counter = 1;
  clear_screen(out);
}

void end_of_data(ListingOutput* out) {
  if (out->mode != kOutputScreen || listing_stopped(out)) return;
  plat_cursor_to_last_row();
  emit_text(out, kEndOfDataPrompt);
  out->last_key = plat_read_key();
}

bool listing_stopped(const ListingOutput* out) { return out->line_counter < 0; }

bool close_output(ListingOutput* out) {
  switch (out->mode) {
    case kOutputScreen:
    case kOutputFile:
      if (!text_file_close(&out->file)) fail_write(out, text_file_error(&out->file).c_str());
      break;
    case kOutputPrinter:
      if (!plat_printer_close()) fail_write(out, "the printer did not take the whole listing");
      break;
    default:
      break;
  }
  out->mode = kOutputNone;
  return !out->write_failed;
}
