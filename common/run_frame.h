// common/run_frame.h: what every program of the tool set does the same way around its own work:
// reading a message of its loaded catalogue, taking the run's date and time from the clock (or
// from a time a test fixed), writing the date and time texts of its headings, and checking the
// password argument against a database's owner name.
// Guarantees:
//   1. catalogue_message() never returns null: a slot outside the catalogue, or one its file had
//      no line for, reads as "".
//   2. run_time() reads the system clock only when no time is fixed, so a test that fixes one
//      gets the same headings on every run.
//   3. The texts use the year modulo 100 (always two digits, also for years before 1900 or after
//      2099) and the 12-hour clock of am_pm(); they never hold more than the characters their
//      formats name.
//   4. owner_password_matches() compares letters without regard to case (ASCII letters only)
//      and never reads past the owner name's 8 characters.
#ifndef VESPRA_COMMON_RUN_FRAME_H
#define VESPRA_COMMON_RUN_FRAME_H

#include <optional>
#include <string>
#include <string_view>

#include "common/messages.h"
#include "platform/platform.h"

// ---- messages ----------------------------------------------------------------------------------

// Message k of a loaded catalogue; "" when the catalogue has no slot k or its file no line k.
const char* catalogue_message(const MessageCatalogue& catalogue, int slot);

// ---- the run's clock -----------------------------------------------------------------------------

// Where a run takes its date and time from: the system clock, or the time a test fixed.
struct RunClock {
  std::optional<PlatTime> fixed;
};
PlatTime run_time(const RunClock& clock);

// ---- heading date and time texts ---------------------------------------------------------------

// Turns a 24-hour hour into the 12-hour clock: 13 to 23 lose 12 and give "pm", 12 gives "pm",
// 0 to 11 stay and give "am" (0 is shown as 00). *hour is changed; the suffix is returned.
const char* am_pm(int* hour);
// The run date, "MM/DD/YY".
std::string run_date_text(const PlatTime& today);
// A file's date and time, " MM/DD/YY  HH:MMam" (18 characters, a blank first).
std::string file_date_text(const PlatTime& modified);

// ---- the owner's password ------------------------------------------------------------------------

// How a program holds the password argument against the owner name (8 characters, blank-padded
// as the database stores it).
enum class PasswordForm {
  // The argument padded with blanks to 8 characters against the owner name's 8 characters; the
  // comparison ends at a NUL of the owner name (dictdoc).
  kPaddedToEight,
  // The owner name without its trailing blanks (up to a NUL) against the argument's first 8
  // characters, whole (namelist).
  kTrimmedName,
};
bool owner_password_matches(const char (&owner)[8], std::string_view password, PasswordForm form);
// The owner name as kTrimmedName reads it: without trailing blanks, up to a NUL, in capitals.
std::string trimmed_owner_name(const char (&owner)[8]);

#endif  // VESPRA_COMMON_RUN_FRAME_H
