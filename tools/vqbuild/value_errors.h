// tools/vqbuild/value_errors.h: why a row value could not be stored, in words.
// The library's conversions answer with error numbers; this turns a failed conversion into a
// sentence that names the value, what it should be (with the picture of a DATE or TIME) and what
// is wrong, such as "31/02/1994 is not a date in DD/MM/YYYY: February has no day 31".
#ifndef VESPRA_TOOLS_VQBUILD_VALUE_ERRORS_H
#define VESPRA_TOOLS_VQBUILD_VALUE_ERRORS_H

#include <string>

#include "dblib/dblib.h"

// The sentence for text that text_to_value() refused with result rc for type (1-8) in a database
// of the given kind under settings.
std::string conversion_failure(const LibSettings& settings, int kind, int type,
                               const std::string& text, int rc);

#endif  // VESPRA_TOOLS_VQBUILD_VALUE_ERRORS_H
