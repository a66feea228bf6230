// dblib/storage/open/db_values.cpp: the public value calls that read a database's kind and settings:
// Vqdate(), Vqtime(), Vqtext(). Each first checks that the handle is an open database, then reads
// the value through read_field(), so nothing outside the row is read.
#include <cstring>
#include <string>

#include "dblib/base/field_values.h"
#include "dblib/base/settings.h"
#include "dblib/base/status.h"
#include "dblib/dblib.h"
#include "dblib/storage/files/db_list.h"

using namespace dblib;

int16_t Vqdate(DbHandle* db, const void* row, int32_t row_bytes, const ColumnListEntry* column,
               int32_t* year, int32_t* month, int32_t* day) {
  if (refuse_before_start()) return 0;
  if (!db_is_open(db)) return finish_typed_read(kStatusInvalidDbPointer);
  if (year == nullptr || month == nullptr || day == nullptr) return finish_typed_read(kStatusParameterRange);
  Field field;
  int16_t status = typed_field(row, row_bytes, column, kTypeDate, kTypeDate, &field);
  if (status == kStatusOk && !date_fields(db->kind, field.bytes, year, month, day))
    status = kStatusInvalidFormat;
  return finish_typed_read(status);
}

int16_t Vqtime(DbHandle* db, const void* row, int32_t row_bytes, const ColumnListEntry* column,
               int32_t* hour, int32_t* minute, int32_t* second) {
  if (refuse_before_start()) return 0;
  if (!db_is_open(db)) return finish_typed_read(kStatusInvalidDbPointer);
  if (hour == nullptr || minute == nullptr || second == nullptr)
    return finish_typed_read(kStatusParameterRange);
  Field field;
  int16_t status = typed_field(row, row_bytes, column, kTypeTime, kTypeTime, &field);
  if (status == kStatusOk && !time_fields(db->kind, field.bytes, hour, minute, second))
    status = kStatusInvalidFormat;
  return finish_typed_read(status);
}

int32_t Vqtext(DbHandle* db, const void* row, int32_t row_bytes, const ColumnListEntry* column,
               char* text, int32_t size) {
  if (refuse_before_start()) return -1;
  if (!db_is_open(db)) {
    set_status(kStatusInvalidDbPointer);
    return -1;
  }
  if (row == nullptr || column == nullptr || size < 0 || (text == nullptr && size > 0)) {
    set_status(kStatusParameterRange);
    return -1;
  }
  Field field;
  FieldState state = read_field(row, row_bytes, *column, &field);
  std::string out;
  if (state == kFieldOutside) {
    set_status(kStatusInvalidColumn);
    return -1;
  }
  if (!field_text(db->settings, lib_settings.decimal_char, db->kind, state, field, &out)) {
    set_status(field.type == 0 ? kStatusTypeMismatch : kStatusInvalidFormat);
    return -1;
  }
  if (size > 0) {
    size_t n = out.size() < static_cast<size_t>(size - 1) ? out.size() : static_cast<size_t>(size - 1);
    std::memcpy(text, out.data(), n);
    text[n] = '\0';
  }
  set_status(kStatusOk);
  return static_cast<int32_t>(out.size());
}
