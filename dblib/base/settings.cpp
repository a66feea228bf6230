// dblib/base/settings.cpp: the library-wide settings record, the factory defaults and Vqstart().
// Vqstart() puts the library's global state into its initial form: the system variables afresh,
// LibSettings from the factory defaults and the fixed defaults, lib_status 0. Opening a database
// later replaces most settings with those stored in the database.
// Invariants:
//   1. After Vqstart() every text field of lib_settings is NUL-terminated within its array
//      (user_name excepted: 8 blank-padded characters without a terminator).
//   2. default_db_settings() fills every field of a DbSettings, reserved bytes included.
#include "dblib/base/settings.h"

#include <cstring>

#include "dblib/base/status.h"
#include "dblib/base/sysvars.h"

namespace dblib {

LibSettings lib_settings;

const FactoryDefaults factory_defaults = {
    "MM/DD/YY", 1, 2, 3,  // date picture; month, day, year positions
    "HH:MM:SS", 1, 2, 3,  // time picture; hour, minute, second positions
};

// Initial values shared by LibSettings and a database's settings copy.
namespace {

const int16_t kDefaultSpecialChars[6] = {' ', ',', '$', ';', '"', '+'};
const int16_t kDefaultCurrencyWords[4] = {2, 1, 0, 2};
const char kDefaultNullText[] = "-0- ";
const char kDefaultCurrency[] = "$   ";

// The fields that LibSettings and a database's settings copy share, at their initial values;
// every other field of *out is zeroed.
template <typename Settings>
void fill_shared_defaults(Settings* out) {
  std::memset(out, 0, sizeof *out);
  std::memcpy(out->special_chars, kDefaultSpecialChars, sizeof out->special_chars);
  std::memcpy(out->null_text, kDefaultNullText, sizeof kDefaultNullText);
  std::memcpy(out->currency_symbol, kDefaultCurrency, sizeof kDefaultCurrency);
  std::memcpy(out->currency_words, kDefaultCurrencyWords, sizeof out->currency_words);
  std::memcpy(out->date_format, factory_defaults.date_format, sizeof out->date_format);
  out->month_pos = factory_defaults.month_pos;
  out->day_pos = factory_defaults.day_pos;
  out->year_pos = factory_defaults.year_pos;
  std::memcpy(out->time_format, factory_defaults.time_format, sizeof out->time_format);
  out->hour_pos = factory_defaults.hour_pos;
  out->minute_pos = factory_defaults.minute_pos;
  out->second_pos = factory_defaults.second_pos;
}

void default_lib_settings(LibSettings* out) {
  fill_shared_defaults(out);
  std::memcpy(out->user_name, "NONE    ", sizeof out->user_name);
  out->decimal_char = '.';
  out->thousands_char = ',';
  out->multi_user = 0;
  out->lock_retries = 5;
}

}  // namespace

void default_db_settings(DbSettings* out) { fill_shared_defaults(out); }

}  // namespace dblib

using namespace dblib;

int16_t Vqstart(void) {
  lib_started = true;
  reset_sysvars();
  default_lib_settings(&lib_settings);
  set_status(kStatusOk);
  return 1;
}

LibSettings* Vqsettings(void) {
  if (refuse_before_start()) return nullptr;
  return &lib_settings;
}
