// dblib/query/values.h: value types, their stored forms, and text conversion.
// Type codes, names and widths; the null value; the calendar (day numbers from 1 January -3999,
// proleptic Gregorian) and the clock; and text_to_value(), which turns a text into the stored form
// of a type following the current settings (pictures, decimal and thousands characters, null text).
// Guarantees: no conversion writes outside its output area (the column's stored width, or for
// TEXT and NOTE the given length, at least 4 bytes since a null takes 4); no conversion reads a
// text past its given length or its first NUL; work buffers are fixed and on the stack. Stored
// forms are written little-endian byte by byte, so the output area needs no alignment.
#ifndef VESPRA_DBLIB_QUERY_VALUES_H
#define VESPRA_DBLIB_QUERY_VALUES_H

#include <cstdint>

constexpr uint32_t kNullPattern = 0x7FFFFFFF;   // first four bytes of a null value: FF FF FF 7F

// The name of a type code ("????" for codes outside 1-8; a negative code is its absolute value).
const char* type_name(int type);
// The code whose name agrees with name over three characters (compare_padded); 0 when none.
int type_from_name(const char* name);
// Bytes a value takes in a row / characters it takes on display; length matters for TEXT only.
int stored_width(int type, int length);
int display_width(int type, int length);

// Converts text into the stored form of type for a database of the given kind (1 or 2).
// *length is the declared length of the target (the column's length for TEXT, else the text's
// length); for NOTE it becomes the trimmed length. Returns 0 on success or a nonzero error
// number, and leaves 0, 100 or (REAL out of range) -1 in lib_status.
int text_to_value(int kind, const char* text, void* out, int type, int* length);

// Kind-1 date and time: day number / seconds since midnight into *out. 0 or an error number.
int parse_date(const char* text, int length, int32_t* out);
int parse_time(const char* text, int length, int32_t* out);
// Kind-2 packed forms: 4 bytes into out. parse_packed_date returns 1 on success, 0 on failure;
// parse_packed_time returns 0 or an error number.
int parse_packed_date(const char* text, int length, uint8_t* out);
int parse_packed_time(const char* text, int length, uint8_t* out);
// DOLLAR: four base-10000 groups into out[4]. 0 or an error number (100, 101, 102).
int parse_dollar(const char* text, int length, int16_t* out);

// REAL and DOUBLE number text: at most 79 characters, blanks and thousands_char dropped,
// decimal_char read as the point. Returns kNumberOk with the value in *out, or why it failed
// (then *out is untouched): a malformed text, or a nonzero value beyond the range of a double.
enum NumberRead { kNumberOk = 0, kNumberMalformed = 1, kNumberTooLarge = 2, kNumberTooSmall = 3 };
int read_number_text(const char* text, int length, double* out);

// The month (1-12) whose name starts with the three letters (case-blind); 0 when none does.
int month_from_letters(const char* letters);

bool is_leap_year(int year);
// Days in the month (February 29 in a leap year); 0 for a month outside 1-12.
int days_in_month(int year, int month);
// Day number of a date; 0 for an invalid month or day, or a year outside -3999..9999.
int32_t date_to_day(int year, int month, int day);
// The inverse of date_to_day(). Numbers outside the valid range continue the same calendar
// (years before -3999 or after 9999), so every int32_t gives a defined date.
void day_to_date(int32_t day_number, int* year, int* month, int* day);
void seconds_to_time(int32_t seconds, int* hours, int* minutes, int* secs);
int32_t clock_time();   // seconds since midnight, local time
int32_t clock_date();   // today's day number

bool is_null_value(const void* value);
void set_null_value(void* value);
// The text's first four characters equal null_text under compare_padded.
bool is_null_text(const char* text);

#endif  // VESPRA_DBLIB_QUERY_VALUES_H
