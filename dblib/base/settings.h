// dblib/base/settings.h: the library-wide settings record and the factory defaults.
// Vqstart() fills lib_settings with the defaults; opening a database replaces most fields with
// the settings stored in that database. Every conversion and comparison of the library reads the
// current settings from here.
#ifndef VESPRA_DBLIB_BASE_SETTINGS_H
#define VESPRA_DBLIB_BASE_SETTINGS_H

#include <cstdint>

#include "dblib/dblib.h"

namespace dblib {

extern LibSettings lib_settings;

// The fixed date and time pictures that Vqstart() and every new DbHandle start from.
struct FactoryDefaults {
  char date_format[31];
  int16_t month_pos, day_pos, year_pos;
  char time_format[21];
  int16_t hour_pos, minute_pos, second_pos;
};
extern const FactoryDefaults factory_defaults;

// Fills a DbSettings with the factory defaults (option words and tolerance 0, special characters
// blank ',' '$' ';' '"' '+', null text "-0- ", currency "$   ", words 2 1 0 2, the pictures).
void default_db_settings(DbSettings* out);

// Case rule of names and text values: the first option word of the current settings.
inline bool case_sensitive() { return lib_settings.option_flags[0] != 0; }

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_SETTINGS_H
