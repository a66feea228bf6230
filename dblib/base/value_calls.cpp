// dblib/base/value_calls.cpp: the public value calls that need no database: Vqisnull(),
// Vqinteger(), Vqdouble(), Vqdollar(), Vqnote(). Each reads one value of a row through
// read_field(), so nothing outside the row is read, and leaves its outcome in the status word.
#include "dblib/base/byte_order.h"
#include "dblib/base/field_values.h"
#include "dblib/base/status.h"
#include "dblib/dblib.h"

using namespace dblib;

int16_t Vqisnull(const void* row, int32_t row_bytes, const ColumnListEntry* column) {
  if (refuse_before_start()) return -1;
  if (row == nullptr || column == nullptr) {
    set_status(kStatusParameterRange);
    return -1;
  }
  Field field;
  FieldState state = read_field(row, row_bytes, *column, &field);
  if (state == kFieldOutside) {
    set_status(kStatusInvalidColumn);
    return -1;
  }
  set_status(kStatusOk);
  return state == kFieldNull ? 1 : 0;
}

int16_t Vqinteger(const void* row, int32_t row_bytes, const ColumnListEntry* column,
                  int32_t* value) {
  if (refuse_before_start()) return 0;
  Field field;
  int16_t status = value == nullptr ? int16_t{kStatusParameterRange}
                                    : typed_field(row, row_bytes, column, kTypeInteger,
                                                  kTypeInteger, &field);
  if (status == kStatusOk) *value = get_le32(field.bytes);
  return finish_typed_read(status);
}

int16_t Vqdouble(const void* row, int32_t row_bytes, const ColumnListEntry* column,
                 double* value) {
  if (refuse_before_start()) return 0;
  Field field;
  int16_t status = value == nullptr ? int16_t{kStatusParameterRange}
                                    : typed_field(row, row_bytes, column, kTypeReal,
                                                  kTypeDouble, &field);
  if (status == kStatusOk)
    *value = field.type == kTypeReal ? static_cast<double>(get_le_float(field.bytes))
                                     : get_le_double(field.bytes);
  return finish_typed_read(status);
}

int16_t Vqdollar(const void* row, int32_t row_bytes, const ColumnListEntry* column,
                 int64_t* hundredths) {
  if (refuse_before_start()) return 0;
  Field field;
  int16_t status = hundredths == nullptr ? int16_t{kStatusParameterRange}
                                         : typed_field(row, row_bytes, column, kTypeDollar,
                                                       kTypeDollar, &field);
  if (status == kStatusOk) *hundredths = dollar_hundredths(field.bytes);
  return finish_typed_read(status);
}

int16_t Vqnote(const void* row, int32_t row_bytes, const ColumnListEntry* column,
               const char** text, int32_t* length) {
  if (refuse_before_start()) return 0;
  Field field;
  int16_t status = text == nullptr || length == nullptr
                       ? int16_t{kStatusParameterRange}
                       : typed_field(row, row_bytes, column, kTypeNote, kTypeNote, &field);
  if (status == kStatusOk) {
    *text = reinterpret_cast<const char*>(field.bytes);
    *length = field.length;
  }
  return finish_typed_read(status);
}
