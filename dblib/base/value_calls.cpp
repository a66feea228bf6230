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
  // A code that names no type (the column list's end entry has 0) has no value, as in Vqtext().
  if (column->type == kTypeNone || column->type < -kTypeNote || column->type > kTypeNote) {
    set_status(kStatusTypeMismatch);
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

namespace {

// One typed read: refuses a missing output, finds the value (one of two types), hands its bytes
// to store and leaves the outcome in the status word.
template <typename Store>
int16_t typed_read(const void* row, int32_t row_bytes, const ColumnListEntry* column,
                   bool have_output, int type_a, int type_b, Store store) {
  if (refuse_before_start()) return 0;
  Field field;
  int16_t status = have_output ? typed_field(row, row_bytes, column, type_a, type_b, &field)
                               : int16_t{kStatusParameterRange};
  if (status == kStatusOk) store(field);
  return finish_typed_read(status);
}

}  // namespace

int16_t Vqinteger(const void* row, int32_t row_bytes, const ColumnListEntry* column,
                  int32_t* value) {
  return typed_read(row, row_bytes, column, value != nullptr, kTypeInteger, kTypeInteger,
                    [&](const Field& f) { *value = get_le32(f.bytes); });
}

int16_t Vqdouble(const void* row, int32_t row_bytes, const ColumnListEntry* column,
                 double* value) {
  return typed_read(row, row_bytes, column, value != nullptr, kTypeReal, kTypeDouble,
                    [&](const Field& f) {
                      *value = f.type == kTypeReal ? static_cast<double>(get_le_float(f.bytes))
                                                   : get_le_double(f.bytes);
                    });
}

int16_t Vqdollar(const void* row, int32_t row_bytes, const ColumnListEntry* column,
                 int64_t* hundredths) {
  return typed_read(row, row_bytes, column, hundredths != nullptr, kTypeDollar, kTypeDollar,
                    [&](const Field& f) { *hundredths = dollar_hundredths(f.bytes); });
}

int16_t Vqnote(const void* row, int32_t row_bytes, const ColumnListEntry* column,
               const char** text, int32_t* length) {
  return typed_read(row, row_bytes, column, text != nullptr && length != nullptr, kTypeNote,
                    kTypeNote, [&](const Field& f) {
                      *text = reinterpret_cast<const char*>(f.bytes);
                      *length = f.length;
                    });
}
