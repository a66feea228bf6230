// common/output.cpp: listing destinations, emit_text and the screen's paging prompts.
// The screen is standard output (through stdio, so prompts, screen control and listing lines
// keep their order); the printer and files go through the platform layer. Screen control and
// keys come from the platform's console calls.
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

void write_file(ListingOutput* out, const char* bytes, size_t count) {
  while (count > 0) {
    int32_t chunk = count > 0x10000 ? 0x10000 : static_cast<int32_t>(count);
    if (plat_write(out->file_handle, bytes, chunk) != chunk) {
      fail_write(out, "cannot write the listing file (disk full?)");
      return;
    }
    bytes += chunk;
    count -= static_cast<size_t>(chunk);
  }
}

// Writes to a file, each line feed as CR LF.
void write_file_crlf(ListingOutput* out, const char* bytes, size_t count) {
  char buf[1024];
  size_t used = 0;
  for (size_t i = 0; i < count && !out->write_failed; ++i) {
    if (used + 2 > sizeof buf) {
      write_file(out, buf, used);
      used = 0;
    }
    if (bytes[i] == '\n') buf[used++] = '\r';
    buf[used++] = bytes[i];
  }
  if (used > 0 && !out->write_failed) write_file(out, buf, used);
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
  out->file_line_ends = file_line_ends;
  OutputMode mode = destination_mode(destination);
  if (mode == kOutputPrinter) {
    if (!plat_printer_open(&out->error)) return kOutputNone;
  } else if (mode == kOutputFile) {
    out->file_handle = plat_create(destination);
    if (out->file_handle < 0) {
      out->error = std::string("cannot create the listing file ") + destination;
      return kOutputNone;
    }
  }
  out->mode = mode;
  return mode;
}

void emit_text(ListingOutput* out, const char* text) { emit_bytes(out, text, std::strlen(text)); }

void emit_bytes(ListingOutput* out, const char* bytes, size_t count) {
  if (out->write_failed || count == 0) return;
  switch (out->mode) {
    case kOutputScreen:
      if (std::fwrite(bytes, 1, count, stdout) != count) fail_write(out, "cannot write to the screen");
      break;
    case kOutputPrinter:
      if (!plat_printer_write(bytes, count)) fail_write(out, "cannot write to the printer");
      break;
    case kOutputFile:
      if (out->file_line_ends == FileLineEnds::kCrLf)
        write_file_crlf(out, bytes, count);
      else
        write_file(out, bytes, count);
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
      if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail_write(out, "cannot write to the screen");
      break;
    case kOutputPrinter:
      if (!plat_printer_close()) fail_write(out, "the printer did not take the whole listing");
      break;
    case kOutputFile:
      if (out->file_handle >= 0 && plat_close(out->file_handle) != 0)
        fail_write(out, "cannot close the listing file");
      out->file_handle = -1;
      break;
    default:
      break;
  }
  out->mode = kOutputNone;
  return !out->write_failed;
}
