// dblib/base/values.h: the values in one include: types and widths, the null value, the calendar,
// and the text conversions (each declared in its own header).
#ifndef VESPRA_DBLIB_BASE_VALUES_H
#define VESPRA_DBLIB_BASE_VALUES_H

#include "dblib/base/calendar.h"
#include "dblib/base/dates.h"
#include "dblib/base/dollar.h"
#include "dblib/base/null_value.h"
#include "dblib/base/number_text.h"
#include "dblib/base/text_to_value.h"
#include "dblib/base/times.h"
#include "dblib/base/types.h"

#endif  // VESPRA_DBLIB_BASE_VALUES_H
