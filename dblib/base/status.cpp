// dblib/base/status.cpp: the library's one status word and its message table.
// Every operation that can fail leaves a code in lib_status; Vqstatus() hands it to the program
// together with the code's message.
// Vqstatustext() gives the message of any code without its padding.
// Invariants:
//   1. Every message of the table is exactly 50 characters, blank-padded on the right; its
//      unpadded form is the same characters without the padding (no message ends in a blank).
//   2. -1 is answered before the table is searched, with the unpadded "End of data".
//   3. 0 and codes that are not in the table have no message (null).
#include "dblib/base/status.h"

#include <cstring>

namespace dblib {

int16_t lib_status = 0;
bool lib_started = false;

namespace {

constexpr int kMessageWidth = 50;

// One row of the table: the message is padded to its full width when the table is built, at
// compile time, so a row can never be shorter or longer than kMessageWidth; `plain` is the same
// message without the padding.
struct StatusEntry {
  int16_t code;
  char text[kMessageWidth + 1];
  char plain[kMessageWidth + 1];
  constexpr StatusEntry(int16_t c, const char* message) : code(c), text{}, plain{} {
    int i = 0;
    while (message[i] != '\0' && i < kMessageWidth) {
      text[i] = plain[i] = message[i];
      ++i;
    }
    if (message[i] != '\0') throw "status message longer than 50 characters";
    if (i > 0 && message[i - 1] == ' ') throw "status message ending in a blank";
    for (int end = i; end <= kMessageWidth; ++end) plain[end] = '\0';
    for (; i < kMessageWidth; ++i) text[i] = ' ';
    text[kMessageWidth] = '\0';
  }
};

// Searched in this order; the row of code 0 ends it. The row of -1 is never reached.
constexpr StatusEntry kStatusTable[] = {
    {600, "File specified is not a dbase III database"},
    {602, "No schema modifications allow for dbase files"},
    {4, "Invalid database type"},
    {601, "Cannot open .dbt file for this database"},
    {1, "Database not found"},
    {-1, "End of data"},
    {2, "Vqstart() not called"},
    {3, "Invalid database pointer"},
    {5, "Table not found"},
    {6, "No access to this table"},
    {12, "Invalid table pointer"},
    {13, "Invalid column pointer"},
    {14, "Disk read error"},
    {20, "Out of dynamic space"},
    {80, "Table(s) not closed"},
    {81, "DOS IO error"},
    {82, "Rule violation"},
    {83, "Tried to modify a deleted row"},
    {84, "Rule violation"},
    {90, "Disk write error"},
    {91, "Table already exists"},
    {92, "Too many tables"},
    {93, "Too many columns"},
    {94, "Column not defined"},
    {95, "Column already exists"},
    {96, "Column type invalid"},
    {97, "Cannot create database"},
    {98, "Column not in table"},
    {100, "Invalid format"},
    {101, "Expression out of range"},
    {102, "Operand number value out of range"},
    {103, "Result number value out of range"},
    {104, "Operand equivalent to VESPRA null"},
    {105, "Cannot divide by 0"},
    {200, "Parameter out of range"},
    {201, "Invalid keyword"},
    {202, "Invalid keyword length"},
    {203, "Too few parameters"},
    {204, "Too many parameters"},
    {205, "Variable already exists"},
    {206, "invalid variable type"},
    {298, "Decimal character cannot be the same as DELIMIT"},
    {210, "Bad number of set arguments"},
    {211, "Cannot open DB3 index file"},
    {212, "Cannot read DB3 index file"},
    {213, "Bad DB3 index column name"},
    {214, "Duplicate index file names"},
    {300, "SORT called before WHERE"},
    {301, "Invalid or missing keyword in clause"},
    {302, "Bad column to check in table"},
    {303, "Not enough memory to allocate rules"},
    {304, "Bad secondary table for NEA type rules"},
    {305, "Bad comparison value"},
    {306, "Invalid sort direction, not =D or =A."},
    {307, "Bad comparison operator"},
    {308, "Too many conditions in WHERE clause"},
    {309, "Illegal logical operator (and/or)"},
    {310, "Illegal WHERE clause"},
    {311, "Wildcards can only be used with = <> and CONTAINS"},
    {320, "Out of WHERE parsing room"},
    {321, "Bad WHERE clause syntax"},
    {322, "WHERE clause nesting is too deep"},
    {323, ") cannot be followed by ("},
    {324, "Unbalanced parentheses"},
    {325, "Missing right side of compairison"},
    {326, "Illegal LIMIT or COUNT specification"},
    {327, "Value does not match data type"},
    {328, "Only EQ and NE comparisons allowed for NULL"},
    {329, "Wildcards cannot be on both sides of a comparison"},
    {330, "An IN list requires at least two values"},
    {331, "unbalanced quotes in the IN list"},
    {332, "IN lists may not have null-length strings"},
    {333, "A single column is required for a SUBSELECT"},
    {334, "An IN list can only be compared to a column"},
    {335, "An IN list needs to be in parentheses"},
    {336, "A NOTE column cannot be used in a SUBSELECT"},
    {337, "TABLE needed for SUBSELECT"},
    {400, "A table cannot be open during a pack"},
    {401, "Cannot do pack in multi user mode"},
    {404, "Cannot do pack on DBASE file"},
    {402, "Premature end of file"},
    {403, "Owner and user don't match--cannot pack"},
    {500, "Table is locked by someone else"},
    {501, "Database mode conflict on open"},
    {502, "Database lock failed"},
    {503, "Internal lock error"},
    {504, "Database is busy"},
    {505, "Database has too many tables--cannot create RULES"},
    {506, "Failed trying to read File 1"},
    {507, "Failed trying to write File 1"},
    {508, "Failed to get File 1 lock to extent the database"},
    {509, "Attempt to modify a table without table lock"},
    {510, "Not allowed in multi user mode database"},
    {511, "Bad open mode"},
    {512, "Database is open for reading only"},
    {999, "Internal 'out-of-control' error"},
    {0, ""},
};

}  // namespace

namespace {

const StatusEntry* status_entry(int16_t code) {
  for (const StatusEntry& entry : kStatusTable) {
    if (entry.code == 0) break;
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

}  // namespace

const char* status_message(int16_t code) {
  if (code == kStatusEndOfData) return "End of data";
  if (code == kStatusOk) return nullptr;
  const StatusEntry* entry = status_entry(code);
  return entry != nullptr ? entry->text : nullptr;
}

const char* status_text(int16_t code) {
  if (code == kStatusEndOfData) return "End of data";
  if (code == kStatusOk) return nullptr;
  const StatusEntry* entry = status_entry(code);
  return entry != nullptr ? entry->plain : nullptr;
}

}  // namespace dblib

using namespace dblib;

const char* Vqstatus(int16_t* code) {
  if (code != nullptr) *code = lib_status;
  return status_message(lib_status);
}

const char* Vqstatustext(int16_t code) { return status_text(code); }

int16_t Vqsetstatus(int16_t code) {
  const int16_t held = lib_status;
  set_status(code);
  return held;
}
