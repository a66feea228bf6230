// common/run_frame.cpp: the message accessor, the run clock, the heading date texts and the
// owner-password check.
#include "common/run_frame.h"

#include <cstdio>

namespace {

constexpr size_t kOwnerChars = 8;

int two_digit_year(int year) { return ((year % 100) + 100) % 100; }

char capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

const char* catalogue_message(const MessageCatalogue& catalogue, int slot) {
  if (catalogue.slots == nullptr || slot < 0 || slot >= catalogue.size) return "";
  const char* text = catalogue.slots[slot];
  return text != nullptr ? text : "";
}

PlatTime run_time(const RunClock& clock) {
  if (clock.fixed.has_value()) return *clock.fixed;
  PlatTime now;
  plat_now(&now);
  return now;
}

const char* am_pm(int* hour) {
  if (*hour > 12 && *hour <= 23) {
    *hour -= 12;
    return "pm";
  }
  return *hour == 12 ? "pm" : "am";
}

std::string run_date_text(const PlatTime& today) {
  char text[32];
  std::snprintf(text, sizeof text, "%2.2d/%2.2d/%2.2d", today.month, today.day,
                two_digit_year(today.year));
  return text;
}

std::string file_date_text(const PlatTime& modified) {
  int hour = modified.hour;
  const char* suffix = am_pm(&hour);
  char text[64];
  std::snprintf(text, sizeof text, " %2.2d/%2.2d/%2.2d  %2.2d:%2.2d%s", modified.month,
                modified.day, two_digit_year(modified.year), hour, modified.minute, suffix);
  return text;
}

std::string trimmed_owner_name(const char (&owner)[8]) {
  size_t end = kOwnerChars;
  while (end > 0 && owner[end - 1] == ' ') --end;
  std::string name;
  for (size_t i = 0; i < end && owner[i] != '\0'; ++i) name.push_back(capital(owner[i]));
  return name;
}

bool owner_password_matches(const char (&owner)[8], std::string_view password, PasswordForm form) {
  if (form == PasswordForm::kTrimmedName) {
    std::string given;
    for (size_t i = 0; i < password.size() && i < kOwnerChars && password[i] != '\0'; ++i)
      given.push_back(capital(password[i]));
    return given == trimmed_owner_name(owner);
  }
  for (size_t i = 0; i < kOwnerChars; ++i) {
    const char a = owner[i];
    const char b = i < password.size() ? password[i] : ' ';
    if (capital(a) != capital(b)) return false;
    if (a == '\0') return true;
  }
  return true;
}
