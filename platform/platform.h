// platform/platform.h: the DOS services the tool set relies on, provided on Linux.
// This is the only layer that calls the operating system. It speaks in DOS terms: file names with
// backslashes and drive letters (found case-blind), open codes with sharing modes, DOS error
// numbers, non-blocking byte-range locks, directory search with attributes, a console with
// single-key input and a printer stream.
//
// Guarantees:
//   1. Sharing modes and byte-range locks hold between processes and between two opens of one
//      file in one process (open-file-description locks), and a lock is never dropped because
//      another handle of the same file is closed.
//   2. Every failure leaves its DOS error number for plat_last_error(): 2 file not found,
//      3 path not found, 5 access denied, 6 invalid handle, 32 sharing violation,
//      33 lock violation, 55 network resource gone.
//   3. Nothing here prints, except the printer and console calls that are asked to.
//   4. The programs are single-threaded; so is this layer (no call is safe from two threads).
//
// Settings (environment variables, read here and nowhere else):
//   VESPRA_DRIVE_<L>   directory that drive letter L stands for (e.g. VESPRA_DRIVE_C=/srv/dos/c)
//   VESPRA_PRINTER     file or device the printer appends to, or "|prog arg ..." for a spooler
//                      command run without a shell; default: "|lp" when lp is installed
//   VESPRA_SCRAMBLE_KEY  sixteen hex digits overriding the database library's scramble key
//   VESPRA_DATA_DIR    the directory where a message file not in the current directory is looked
//                      for, in place of the installed data directory and the build tree's
//                      message folder; set but empty, none (only the current directory)
#ifndef VESPRA_PLATFORM_H
#define VESPRA_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <string>

// DOS error numbers.
constexpr int kDosErrInvalidFunction = 1;   // the host cannot do it (e.g. no byte-range locks)
constexpr int kDosErrFileNotFound = 2;
constexpr int kDosErrPathNotFound = 3;
constexpr int kDosErrTooManyOpen = 4;
constexpr int kDosErrAccessDenied = 5;
constexpr int kDosErrInvalidHandle = 6;
constexpr int kDosErrInvalidAccess = 12;    // an open code with an unknown sharing mode
constexpr int kDosErrNoMoreFiles = 18;      // a directory search has no further entry
constexpr int kDosErrWriteFault = 29;       // a write failed or the disk is full
constexpr int kDosErrReadFault = 30;
constexpr int kDosErrGeneralFailure = 31;
constexpr int kDosErrSharing = 32;
constexpr int kDosErrLock = 33;
constexpr int kDosErrSharingBuffer = 36;    // the host is out of lock resources
constexpr int kDosErrNetGone = 55;
constexpr int kDosErrInvalidParameter = 87; // a null name, a negative count or offset

// ---- File names -------------------------------------------------------------------------------

// Turns a DOS-form name into a host path: backslashes become '/', a leading "X:" is resolved
// through the drive map, and every existing component is found case-blind (an exact spelling
// wins). With for_create, the last component is kept as given (only its directory is resolved).
// Returns false (error 3, or 2 when for_create is false and the file is missing) when a drive is
// not mapped or a directory on the way does not exist.
bool plat_host_path(const char* dos_name, bool for_create, std::string* host_path);

// The current directory in DOS form ("C:\SUB") when it lies under a mapped drive, otherwise
// as the host path. False (error 3) when it cannot be found.
bool plat_current_directory(std::string* dir);

// ---- Files ------------------------------------------------------------------------------------

// Opens an existing file with an access-and-sharing code: low nibble 1 write, 2 read-write,
// else read; high nibble 0x10 deny all, 0x20 deny write, 0x30 deny read, 0x40 deny none, a code
// of 15 or less deny all; bit 7 (DOS's no-inheritance flag) is ignored. Always untranslated.
// An open is refused with 32 when it asks for access that an existing open denies, or denies
// access that an existing open has. A file without any write permission bit is read-only: a
// write open answers 5. Returns a handle >= 0, or -1 with the DOS error (2, 3, 5, 12 for an
// unknown sharing mode, 32).
int plat_open(const char* dos_name, int code);
// The open codes the programs and tools use.
constexpr int kOpenReadDenyNone = 0x40;   // read, others may read and write
constexpr int kOpenWriteDenyNone = 0x41;  // write, others may read and write
// Creates (or truncates) a file for read-write, deny none; the name's last component is kept as
// given. A device (/dev/null, a terminal) is opened for writing and not truncated. Returns a handle or -1 (3 no such directory, 5 read-only file or a directory, 32 the
// file is open elsewhere with deny write or deny all; nothing is truncated then).
int plat_create(const char* dos_name);
// As plat_create, but a symbolic link under the name is not followed: it is refused (error 5,
// "is a symbolic link"), whatever it points at, and nothing is created or emptied. For the files
// a program writes under fixed names in the current directory, which a planted link must not
// turn into a write elsewhere.
int plat_create_no_follow(const char* dos_name);
// Seeks to an absolute byte offset. Returns the new offset, or -1.
int64_t plat_seek(int handle, int64_t offset);
// Reads up to count bytes at the current offset (fewer only at the end of the file). Returns the
// bytes read (0 at end), or -1 (5 when the handle was not opened for reading).
int32_t plat_read(int handle, void* buf, int32_t count);
// Writes count bytes at the current offset. Returns the bytes written (fewer when the disk is
// full: plat_last_error() and plat_last_error_text() then say so), or -1 (5 when the handle was
// not opened for writing).
int32_t plat_write(int handle, const void* buf, int32_t count);
// Size of an open file in bytes, or -1.
int64_t plat_handle_size(int handle);
// Closes a handle (its sharing claims and locks go with it). Returns 0, or -1 (error 6).
int plat_close(int handle);
// Deletes a file. Returns 0, or -1 (error 2, 3, 5 for a read-only file or a directory, 32 while
// the file is open).
int plat_delete(const char* dos_name);
// The DOS error number of the last failed call of this layer.
int plat_last_error();
// The system's own words for the last failure ("No space left on device", "Is a directory"),
// which are finer than the DOS number; "" when the failure was this layer's own ruling (a sharing
// violation, a read-only file, a bad handle), which the DOS number then says in full.
const char* plat_last_error_text();
// The DOS version as major * 100 + minor; 330 or later, so sharing is used.
int plat_dos_version();

// ---- Byte-range locks -------------------------------------------------------------------------

// Non-blocking lock or unlock of [offset, offset + length) of an open file. Returns 0, or a DOS
// error: 33 when the range is locked through another open file (in this or another process),
// 55 when the file system holding the file is gone, 6 for a bad handle, 1 when the file system
// has no byte-range locks. As on DOS, a lock that overlaps one this handle already holds answers
// 33 (locks do not nest), and an unlock must name a held range exactly (33 when it covers only
// part of one). An unlock of a range this handle does not hold at all answers 0 and changes
// nothing. A length of 0 locks nothing.
int plat_lock(int handle, uint32_t offset, uint32_t length);
int plat_unlock(int handle, uint32_t offset, uint32_t length);

// Test knob: while dos_error is not 0, every lock and unlock of a valid handle answers it without
// touching the file (e.g. 55 to act out a lost network drive). 0 turns it off.
void plat_test_set_lock_answer(int dos_error);

// ---- File status and clock --------------------------------------------------------------------

struct PlatTime {
  int year, month, day;       // month 1-12
  int hour, minute, second;   // local time
  int millisecond;
  int weekday;                // 0 Sunday
};

struct PlatFileStatus {
  int64_t size;
  PlatTime modified;          // local time of the last change
  bool is_directory;
};

// Size and time of last change of a file. Returns false (error 2 or 3) when it is not there.
bool plat_file_status(const char* dos_name, PlatFileStatus* out);
// Whether two names, found as an open finds them (case-blind), are one existing file: the same
// name, or two names (links) of it. False when either is not there.
bool plat_same_file(const char* dos_name_a, const char* dos_name_b);
// The current local date and time.
void plat_now(PlatTime* out);
// A millisecond clock for waiting and timing.
int64_t plat_millis();
// Waits ms milliseconds.
void plat_sleep_ms(int ms);

// ---- Directory search -------------------------------------------------------------------------

enum : uint8_t {
  kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrSystem = 0x04, kAttrVolume = 0x08,
  kAttrDirectory = 0x10, kAttrArchive = 0x20
};

struct PlatFindEntry {
  std::string name;           // as stored on the host
  uint8_t attributes;
  int64_t size;
  PlatTime modified;
};

struct PlatFind;              // search state, owned by the caller through the calls below

// DOS pattern matching of one name ("*.*" matches every name, "?" one character, "*" the rest
// of the name part or of the extension part), case-blind.
bool plat_dos_match(const char* pattern, const char* name);
// Starts a search over a DOS pattern with directory part ("C:\DATA\*.*"). Hidden and directory
// entries are returned only when their bits are in the attribute filter, as DOS does; "." and
// ".." come first for a directory other than the root; the rest is sorted by name (case-blind).
// A pattern without a dot matches only names without an extension ("*.*" matches every name).
// Entry times have DOS's two-second resolution. Linux has no volume labels: a search for them
// finds nothing. Returns the search with its first entry in *entry, or null when nothing
// matches (error 2, or 3 when the directory is not there).
PlatFind* plat_find_first(const char* dos_pattern, uint8_t attributes, PlatFindEntry* entry);
// The next entry; false at the end (error 18).
bool plat_find_next(PlatFind* find, PlatFindEntry* entry);
void plat_find_close(PlatFind* find);
// Free bytes of a drive (0 = current drive, 1 = A, ...) or of the file system holding a path;
// -1 when unknown or the drive is not mapped. Outside every mapped drive, the current drive is the
// file system of the current directory.
int64_t plat_free_space_drive(int drive);
int64_t plat_free_space_path(const char* dos_name);

// ---- Console ----------------------------------------------------------------------------------

// Clears the screen (ESC [ 2 J and cursor home) on standard output.
void plat_clear_screen();
// Places the cursor on row 25, column 1.
void plat_cursor_to_last_row();
// The system's words for the first failed flush of standard output by the console calls (which
// flush it to show the screen); "" when none failed. The error flag of standard output stays set,
// so its writer finds the failure at its next check and can name this reason.
const char* plat_screen_error_text();
// True when a key is waiting (a byte is ready on standard input).
bool plat_key_pressed();
// Reads one key without echo; at the end of a non-terminal input returns 13 (Enter). On a
// terminal, Enter reads as 13, a lone Esc as 27 and a cursor or function key as 0; the terminal
// is in raw mode from the first key call on and is restored at exit and on SIGINT or SIGTERM.
int plat_read_key();

// ---- Printer ----------------------------------------------------------------------------------

// Opens the printer stream (VESPRA_PRINTER). Returns false, with a reason in *why, when it
// cannot be opened (the caller says so on standard error and ends). A spooler command is split
// at blanks, run without a shell, and gets the printed bytes on its standard input; its own
// output goes to standard error. A named pipe nobody reads from is refused at once.
bool plat_printer_open(std::string* why);
// Writes bytes to the open printer stream. Returns false on failure.
bool plat_printer_write(const void* bytes, size_t count);
// Closes the printer stream (waits for a spooler command). Returns false when a write failed or
// the spooler exited with a status other than 0.
bool plat_printer_close();

// ---- Helper programs and directories ------------------------------------------------------------

// Runs a helper program (argv[0] found on PATH, never through a shell) with input on its standard
// input, and collects what it writes to its standard output in *output; its standard error is
// collected in *errors (either may be null). Input and output are moved together, so neither side
// waits on a full pipe. Returns the program's exit status (0-255), or -1 when it could not be
// started or was ended by a signal (the reason in *errors).
int plat_run_filter(const char* const* argv, const std::string& input, std::string* output,
                    std::string* errors);
// True when argv[0] names an executable file, directly or on PATH.
bool plat_program_exists(const char* program);
// Makes a directory (DOS-form name, its parent must exist); an existing directory is fine.
// Returns 0, or -1 (error 3 the parent is missing, 5 a file of that name or no permission).
int plat_make_directory(const char* dos_name);
// Renames a file, replacing a file of the new name. Returns 0, or -1 (2 no such file, 3 no such
// directory, 5 not allowed).
int plat_rename(const char* from_dos_name, const char* to_dos_name);
// True when standard error is a terminal (where progress may be shown).
bool plat_error_is_terminal();

// ---- The running program and its terminal -----------------------------------------------------

// The directory (host path) that holds the running program's executable; false when the system
// cannot tell. An installed program finds its installed data files from there.
bool plat_program_directory(std::string* dir);
// True when the running program's executable lies in the directory host_dir or below it, the
// links of both resolved; false when either cannot be found.
bool plat_program_runs_from(const char* host_dir);
// The width in columns of the terminal on standard error; 0 when it is no terminal or the width
// is not known.
int plat_error_columns();

// ---- Folders written whole -------------------------------------------------------------------

// Makes a new directory with a name of its own beside the others in the directory parent (DOS
// form): parent + "/" + prefix + six characters no other entry has. Returns false (error 3 the
// parent is missing, 5 not allowed) when it cannot be made; *made is its name in DOS form.
bool plat_make_unique_directory(const char* parent, const char* prefix, std::string* made);
// Removes a directory and everything in it (links are removed, never followed). Returns 0, or -1
// with the DOS error of the first entry that could not be removed (what could be removed is gone).
int plat_remove_tree(const char* dos_name);

// ---- Helper programs in the background ----------------------------------------------------------

// Starts a helper program (argv[0] found on PATH, never through a shell) in the directory dir
// (DOS form; the current one when null or empty), its standard input empty and its standard
// output and error written into the files out_name and err_name (created or emptied). Returns a
// handle for plat_wait_program(), or -1 (error 3 no such directory, 5 a file cannot be made, 2
// the program cannot be started).
int plat_start_program(const char* const* argv, const char* dir, const char* out_name, const char* err_name);
// Waits for a program started with plat_start_program(). Returns its exit status (0-255), or -1
// when it was ended by a signal or the handle is not one of a running program.
int plat_wait_program(int handle);

// ---- Settings ---------------------------------------------------------------------------------

// The value of the setting VESPRA_<name>, or null when it is not set.
const char* plat_setting(const char* name);

#endif  // VESPRA_PLATFORM_H
