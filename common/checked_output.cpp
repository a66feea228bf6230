// common/checked_output.cpp: checked writes to standard output and to files, in place or staged
// under NAME.part. See common/checked_output.h for what it guarantees.
#include "common/checked_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/file_errors.h"
#include "platform/platform.h"

namespace {

void fail(CheckedOutput* out, const std::string& why) {
  if (out->failed) return;
  out->failed = true;
  out->error = why;
}

// errno tells why when this writer's own call failed; when the failure came from a flush by the
// console calls (a screen prompt), the platform kept the reason.
void fail_stdout(CheckedOutput* out) {
  const int err = errno;
  const std::string screen = plat_screen_error_text();
  const std::string why = err != 0 ? std::strerror(err) : !screen.empty() ? screen : "write error";
  fail(out, "cannot write to standard output: " + why);
}

// Writes the pending bytes of a file. A short count is a full disk.
void flush_pending(CheckedOutput* out) {
  size_t done = 0;
  while (done < out->pending.size() && !out->failed) {
    const int32_t chunk = static_cast<int32_t>(std::min<size_t>(out->pending.size() - done, size_t{1} << 20));
    const int32_t wrote = plat_write(out->handle, out->pending.data() + done, chunk);
    // A short count is a full disk, whose reason the platform kept.
    if (wrote < chunk) fail(out, file_failure("write", out->name));
    else done += static_cast<size_t>(chunk);
  }
  out->written += done;
  out->pending.clear();
}

void remove_staged(CheckedOutput* out) {
  if (out->staged && !out->path.empty()) plat_delete(out->path.c_str());
  out->finished = false;
}

}  // namespace

CheckedOutput::~CheckedOutput() { output_discard(this); }

CheckedOutput::CheckedOutput(CheckedOutput&& other) noexcept { *this = std::move(other); }

CheckedOutput& CheckedOutput::operator=(CheckedOutput&& other) noexcept {
  if (this == &other) return *this;
  output_discard(this);
  name = std::move(other.name);
  path = std::move(other.path);
  staged = other.staged;
  to_stdout = other.to_stdout;
  finished = other.finished;
  handle = other.handle;
  pending = std::move(other.pending);
  written = other.written;
  flush_bytes = other.flush_bytes;
  failed = other.failed;
  error = std::move(other.error);
  other.handle = -1;
  other.staged = false;
  other.finished = false;
  other.pending.clear();
  return *this;
}

void output_to_stdout(CheckedOutput* out) {
  output_discard(out);
  out->name = "standard output";
  out->path.clear();
  out->staged = false;
  out->to_stdout = true;
  out->finished = false;
  out->failed = false;
  out->error.clear();
}

namespace {

void start_file(CheckedOutput* out, const std::string& name, bool staged) {
  output_discard(out);
  out->name = name;
  out->staged = staged;
  out->path = staged ? name + kStagingSuffix : name;
  out->to_stdout = false;
  out->finished = false;
  out->pending.clear();
  out->written = 0;
  out->failed = false;
  out->error.clear();
}

}  // namespace

bool output_create(CheckedOutput* out, const std::string& name, OutputStaging staging,
                   OutputLinks links) {
  start_file(out, name, staging == OutputStaging::kStaged);
  // A leftover staging file goes first, so that a link planted under its name is replaced and
  // never written through.
  if (out->staged) plat_delete(out->path.c_str());
  out->handle = links == OutputLinks::kNoFollow ? plat_create_no_follow(out->path.c_str())
                                                : plat_create(out->path.c_str());
  if (out->handle < 0) {
    fail(out, file_failure("create", name));
    return false;
  }
  return true;
}

bool output_create_as(CheckedOutput* out, const std::string& path, const std::string& shown_name) {
  start_file(out, shown_name, false);
  out->path = path;
  out->handle = plat_create(path.c_str());
  if (out->handle < 0) {
    fail(out, file_failure("create", shown_name));
    return false;
  }
  return true;
}

bool output_append(CheckedOutput* out, const std::string& name) {
  start_file(out, name, false);
  int handle = plat_open(name.c_str(), kOpenWriteDenyNone);
  if (handle < 0 && plat_last_error() == kDosErrFileNotFound) handle = plat_create(name.c_str());
  if (handle < 0) {
    fail(out, file_failure("open", name));
    return false;
  }
  const int64_t end = plat_handle_size(handle);
  if (end < 0 || plat_seek(handle, end) != end) {
    fail(out, file_failure("open", name));
    plat_close(handle);
    return false;
  }
  out->handle = handle;
  out->written = static_cast<uint64_t>(end);
  return true;
}

bool output_is_open(const CheckedOutput* out) { return out->to_stdout || out->handle >= 0; }

void output_write(CheckedOutput* out, std::string_view bytes) {
  if (out->failed || bytes.empty()) return;
  if (out->to_stdout) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::ferror(stdout))
      fail_stdout(out);
    return;
  }
  if (out->handle < 0) {
    fail(out, "cannot write " + out->name + ": the file is not open");
    return;
  }
  out->pending.append(bytes.data(), bytes.size());
  if (out->pending.size() >= out->flush_bytes) flush_pending(out);
}

void output_printf(CheckedOutput* out, const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    fail(out, "cannot format the output");
    return;
  }
  if (static_cast<size_t>(n) < sizeof small) {
    output_write(out, std::string_view(small, static_cast<size_t>(n)));
    return;
  }
  std::string large(static_cast<size_t>(n) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(large.data(), large.size(), format, args);
  va_end(args);
  output_write(out, std::string_view(large.data(), static_cast<size_t>(n)));
}

bool output_failed(const CheckedOutput* out) { return out->failed; }

uint64_t output_size(const CheckedOutput* out) { return out->written + out->pending.size(); }

void output_patch(CheckedOutput* out, uint64_t offset, std::string_view bytes) {
  if (out->failed || bytes.empty() || out->handle < 0) return;
  // The part that lies in the file already is written in place, then back to the end.
  if (offset < out->written) {
    const size_t in_file = static_cast<size_t>(std::min<uint64_t>(bytes.size(), out->written - offset));
    const int32_t count = static_cast<int32_t>(in_file);
    const int64_t end = static_cast<int64_t>(out->written);
    if (plat_seek(out->handle, static_cast<int64_t>(offset)) != static_cast<int64_t>(offset) ||
        plat_write(out->handle, bytes.data(), count) != count || plat_seek(out->handle, end) != end) {
      fail(out, file_failure("write", out->name));
      return;
    }
    bytes.remove_prefix(in_file);
    offset += in_file;
  }
  // The rest is still pending.
  if (!bytes.empty()) out->pending.replace(static_cast<size_t>(offset - out->written), bytes.size(), bytes);
}

bool output_finish(CheckedOutput* out) {
  if (out->to_stdout) {
    errno = 0;
    if (!out->failed && (std::fflush(stdout) != 0 || std::ferror(stdout))) fail_stdout(out);
    return !out->failed;
  }
  if (out->handle >= 0) {
    flush_pending(out);
    const int handle = out->handle;
    out->handle = -1;
    if (plat_close(handle) != 0) fail(out, file_failure("write", out->name));
    out->finished = !out->failed;
  }
  if (out->failed) remove_staged(out);
  return !out->failed;
}

bool output_commit(CheckedOutput* out) {
  if (!out->staged || !out->finished) return !out->failed;
  if (plat_rename(out->path.c_str(), out->name.c_str()) != 0) {
    fail(out, file_failure("replace", out->name));
    remove_staged(out);
    return false;
  }
  out->finished = false;
  out->staged = false;  // the file is the user's now: nothing is removed any more
  return true;
}

bool output_close(CheckedOutput* out) { return output_finish(out) && output_commit(out); }

void output_discard(CheckedOutput* out) {
  if (out->handle >= 0) {
    plat_close(out->handle);
    out->handle = -1;
    out->finished = true;  // so that the staged file is removed below
  }
  if (out->finished) remove_staged(out);
  out->pending.clear();
}
