// common/checked_output.h: an output whose every byte is accounted for.
// A writer (a tool's document or dump on standard output, a file it was asked to write, a file
// of an export) writes through one CheckedOutput and learns at the end whether all of it reached
// its place: every write, the final flush and the close are checked, and the first failure is
// kept in words that name the file as the user named it ("cannot write out/T.csv: write error
// (the disk may be full)"). A writer that adopts it: output_to_stdout() or output_create(),
// output_write() / output_printf() for every byte, output_close() at the end, and on false its
// own documented failure code with `error` on standard error.
// A file is written in place (created or emptied under its name: for a name the user gave, which
// may be a device), appended to (a report or listing that grows run by run), or staged (written as NAME.part, which replaces a leftover of that name, and
// renamed to NAME only when complete: for files whose place the writer owns, such as an
// export's), so that a staged NAME is either what it was before or the whole new file.
// Guarantees:
//   1. Once a write has failed nothing more is written; output_failed() says so and
//      output_finish() and output_close() answer false with the reason in `error`.
//   2. A staged output that is not committed (a failure, output_discard(), or the record going
//      out of scope) leaves no NAME.part behind and never touches NAME.
//   3. Standard output is written through stdio at once, so what other code prints there keeps
//      its order; closing flushes it and checks its error flag (the descriptor stays open for the
//      C run-time to close at exit).
//   4. With OutputLinks::kNoFollow a symbolic link under the name is refused, never written
//      through (files a program writes under fixed names in the current directory).
//   5. output_patch() changes bytes already written (a link learnt later) in place; the bytes
//      after them are as they were, and the next write goes to the end again.
#ifndef VESPRA_COMMON_CHECKED_OUTPUT_H
#define VESPRA_COMMON_CHECKED_OUTPUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr const char kStagingSuffix[] = ".part";
constexpr size_t kCheckedOutputFlushBytes = size_t{1} << 18;

enum class OutputStaging { kInPlace, kStaged };
enum class OutputLinks { kFollow, kNoFollow };

struct CheckedOutput {
  std::string name;        // as the user named it; "standard output" for standard output
  std::string path;        // the file written: name, or name + ".part" when staged
  bool staged = false;
  bool to_stdout = false;
  bool finished = false;   // a staged file is complete under `path`, waiting for its commit
  int handle = -1;         // platform handle while a file is open
  std::string pending;     // bytes of a file not yet written
  uint64_t written = 0;    // bytes of a file already handed to the platform
  size_t flush_bytes = kCheckedOutputFlushBytes;  // pending bytes that make a write
  bool failed = false;
  std::string error;       // the first failure, in words

  CheckedOutput() = default;
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;
  // A moved output is the other's open file; the other is left closed, owning nothing.
  CheckedOutput(CheckedOutput&& other) noexcept;
  CheckedOutput& operator=(CheckedOutput&& other) noexcept;
  ~CheckedOutput();
};

// Makes the output standard output.
void output_to_stdout(CheckedOutput* out);

// Creates the file `name` (in place) or `name` + ".part" (staged). False, with `error` set
// ("cannot create NAME: reason"), when it cannot be created.
bool output_create(CheckedOutput* out, const std::string& name, OutputStaging staging,
                   OutputLinks links = OutputLinks::kFollow);

// Creates (or empties) the file at `path`, in place, while every message names it `shown_name`
// (a file written under a temporary name that the writer renames later itself).
bool output_create_as(CheckedOutput* out, const std::string& path, const std::string& shown_name);

// Opens the file `name` for writing at its end, creating it when it does not exist. False, with
// `error` set ("cannot open NAME: reason"), when it cannot be opened (a directory, no right).
bool output_append(CheckedOutput* out, const std::string& name);

bool output_is_open(const CheckedOutput* out);

// Writes bytes (nothing once a write has failed).
void output_write(CheckedOutput* out, std::string_view bytes);
// Writes printf-formatted text.
void output_printf(CheckedOutput* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool output_failed(const CheckedOutput* out);

// The bytes of a file written so far, pending ones included.
uint64_t output_size(const CheckedOutput* out);
// Overwrites bytes.size() bytes at `offset` of a file; offset + size must not pass
// output_size(). Bytes still pending are changed in memory; bytes already written, in the file.
void output_patch(CheckedOutput* out, uint64_t offset, std::string_view bytes);

// Writes what waits and closes the file (standard output: flushes it). A staged file then lies
// complete under `path` until output_commit(). False on any failure (a staged file is removed).
bool output_finish(CheckedOutput* out);
// A finished staged file takes its name (replacing a file of that name); nothing for the others.
// False, with `error` set, when the rename fails (the staged file is removed).
bool output_commit(CheckedOutput* out);
// output_finish() and output_commit().
bool output_close(CheckedOutput* out);
// Ends the output without keeping it: closes it and removes a staged file.
void output_discard(CheckedOutput* out);

#endif  // VESPRA_COMMON_CHECKED_OUTPUT_H
