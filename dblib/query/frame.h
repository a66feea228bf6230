// dblib/query/frame.h: the library frame that every other piece of dblib stands in.
// The one status word lib_status, the status message table, the library-wide settings and the
// factory defaults, the system variables, allocation that stops the program instead of failing,
// the fatal stop, and the small text routines that the storage and query layers share.
// Invariants:
//   1. lib_alloc() never returns null and sets lib_status to 0; lib_realloc() never returns null.
//   2. Every message of the status table is exactly 50 characters; -1 gives "End of data".
//   3. lib_fatal() never returns: it ends the program with exit code 1.
#ifndef VESPRA_DBLIB_QUERY_FRAME_H
#define VESPRA_DBLIB_QUERY_FRAME_H

#include <cstddef>
#include <cstdint>

#include "dblib/dblib.h"

// ---- Status word ------------------------------------------------------------------------------

extern int16_t lib_status;
inline void set_status(int16_t code) { lib_status = code; }

// Status codes named in the code (the full table lives in status_message()).
enum : int16_t {
  kStatusOk = 0, kStatusEndOfData = -1, kStatusDbNotFound = 1, kStatusInvalidDbPointer = 3,
  kStatusInvalidDbType = 4, kStatusTableNotFound = 5, kStatusNoAccess = 6,
  kStatusInvalidTable = 12, kStatusInvalidColumn = 13, kStatusReadError = 14,
  kStatusNoMemory = 20, kStatusWriteError = 90, kStatusTableExists = 91,
  kStatusTooManyTables = 92, kStatusTooManyColumns = 93, kStatusColumnNotDefined = 94,
  kStatusColumnExists = 95, kStatusColumnTypeInvalid = 96, kStatusColumnNotInTable = 98,
  kStatusInvalidFormat = 100, kStatusModeConflict = 501, kStatusLockFailed = 502,
  kStatusInternalLock = 503, kStatusBusy = 504, kStatusTooManyForRules = 505,
  kStatusReadFile1 = 506, kStatusWriteFile1 = 507, kStatusNotInMultiUser = 510,
  kStatusBadOpenMode = 511
};

// The message of a status code: null for 0 and for codes not in the table; "End of data"
// (11 characters) for -1; otherwise the 50-character, blank-padded message.
const char* status_message(int16_t code);

// ---- Settings ---------------------------------------------------------------------------------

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

// ---- System variables -------------------------------------------------------------------------

struct SysVar {
  char name[9];
  int16_t type;
  union {
    int32_t i32;
    double f64;
    char* text;
    uint8_t bytes[8];
  } value;
  SysVar* next;
};

extern SysVar* sysvar_list;

// Empties sysvar_list (freeing its records) and adds "#TIME", "#DATE" and "#PI". Vqstart() calls it.
void reset_sysvars();

// The first variable whose name equals name under names_equal(), or null.
SysVar* find_sysvar(const char* name);
// The variable's type; *value points at its text (TEXT, NOTE; null when none) or at its 8-byte
// value, *length is the text's length or the type's display width. "#TIME" and "#DATE" are
// refreshed from the clock first. A null var gives type 0, no value and length 0.
int16_t sysvar_value(SysVar* var, const void** value, int* length);

// ---- Memory -----------------------------------------------------------------------------------

void* lib_alloc(size_t size);
void* lib_realloc(void* block, size_t size);
[[noreturn]] void lib_fatal(const char* message);

// ---- Text routines ----------------------------------------------------------------------------
// A blank is any white-space character (space, tab, LF, VT, FF, CR).

int names_equal(const char* a, const char* b);              // 0 when equal (case rule)
int fold_case(int c);                                        // upper case unless case_sensitive
void pad_blanks(char* text, int width);                      // blanks from the NUL to width
int trim_fixed(char* field, int width);                      // trailing blanks -> NULs
int trim_trailing(char* text);                               // same for a NUL-terminated text
int equal_nocase(const char* a, const char* b, int n);       // 1 when equal ignoring case
int compare_padded(const char* a, const char* b, int n);     // -1, 0, 1; case-blind
int compare_counted(const char* a, int na, const char* b, int nb);  // -1, 0, 1; case rule
int compare_bytes(const void* a, const void* b, int n);      // -1, 0, 1; signed bytes
int trimmed_length(const char* text, int width);             // without trailing blanks, NULs
int block_move(void* dst, const void* src, int n);           // n < 0: copies last to first

// ---- Seams to the storage layer ---------------------------------------------------------------

// Recomputes the password-table access bits of every open database for the current user.
// Provided by the storage layer; Vquser() calls it.
void recompute_access_all();
// Drops the rules layer's cached rule-check tables. Provided by the rules layer.
void drop_rule_caches();

#endif  // VESPRA_DBLIB_QUERY_FRAME_H
