// tools/vqbuild/value_errors.cpp: failed conversions in words (see value_errors.h).
// The error numbers are those of the library's readers: parse_date() 1-9, parse_time() 1-5, the
// packed time 1-11, parse_dollar() 100-102, and 100 or -1 for numbers. For a day that the month
// does not have, the fields of the text are read again by the picture's positions, so that the
// message can name the month and the day.
#include "tools/vqbuild/value_errors.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "dblib/base/calendar.h"
#include "dblib/base/dates.h"
#include "dblib/base/number_text.h"

namespace {

// Turns a refused value and its result code into one sentence that repeats the value and says what
// was wrong with it. conversion_failure() picks the wording by type and passes dates and times on
// to date_failure() and time_failure(), which choose by the code and by the kind of database. A
// date is first split into its fields again by day_reason(), whose wording about the day takes
// precedence over the code. No state is kept between calls, so the result depends on the arguments
// alone.
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};

// The runs of digits and of letters of a text, in order (other characters separate them).
std::vector<std::string> fields_of(const std::string& text) {
  // A field ends where the kind of character changes, even without a separator: "12MAR94" gives
  // "12", "MAR" and "94". Other characters have kind 0 and are dropped, so a minus sign does not
  // reach the fields.
  std::vector<std::string> fields;
  std::string run;
  int kind = 0;  // 1 digits, 2 letters
  for (char c : text) {
    // The casts matter for bytes of 0x80 and above: where char is signed they would be negative,
    // which isdigit() and isalpha() do not accept.
    int k = std::isdigit(static_cast<unsigned char>(c)) ? 1 : std::isalpha(static_cast<unsigned char>(c)) ? 2 : 0;
    if (k != kind && !run.empty()) fields.push_back(run), run.clear();
    kind = k;
    if (k != 0) run += c;
  }
  if (!run.empty()) fields.push_back(run);
  return fields;
}

// The field at a picture position (1-3, or 10 more for a four-digit year); empty when none.
std::string field_at(const std::vector<std::string>& fields, int pos) {
  // Position 13 therefore reads the same third field as position 3. A position of 0, or one past
  // the last field, gives an empty string, which day_reason() takes as a field that is absent.
  if (pos >= 10) pos -= 10;
  return pos >= 1 && pos <= static_cast<int>(fields.size()) ? fields[pos - 1] : std::string();
}

// "February has no day 31" when the text's fields name a month and a day the month lacks.
std::string day_reason(const LibSettings& s, const std::string& text) {
  std::vector<std::string> fields = fields_of(text);
  std::string m = field_at(fields, s.month_pos), d = field_at(fields, s.day_pos);
  std::string y = field_at(fields, s.year_pos);
  // An empty result tells date_failure() to use the code instead. Since fields_of() never mixes
  // digits and letters in a field, testing the first character is enough, and the limit of four
  // digits keeps std::stoi() within an int.
  if (m.empty() || d.empty() || d.size() > 4 || !std::isdigit(static_cast<unsigned char>(d[0])))
    return "";
  // A numeric month of more than two digits becomes 0, which the range check below turns away
  // without converting it.
  int month = std::isdigit(static_cast<unsigned char>(m[0])) ? (m.size() <= 2 ? std::stoi(m) : 0)
                                                             : dblib::month_from_letters(m.c_str());
  if (month < 1 || month > 12) return "";
  int day = std::stoi(d);
  int year = 2000;  // a leap year, unless the text gives its own
  if (!y.empty() && y.size() <= 4 && std::isdigit(static_cast<unsigned char>(y[0]))) {
    year = std::stoi(y);
    // Under a picture with a two-digit year, 95 means 1995. So 29/02/95 in DD/MM/YY is measured
    // against February 1995, giving "February 1995 has no day 29".
    if (s.year_pos < 10 && year < 100) year += 1900;
  }
  // The day exists, so the refusal has another cause and the code must explain it.
  if (day >= 1 && day <= dblib::days_in_month(year, month)) return "";
  std::string name = kMonthNames[month - 1];
  // Only this day depends on the year, so only here is the year named. The general sentence
  // repeats the day as it was written, leading zeros included.
  if (month == 2 && day == 29) return name + " " + std::to_string(year) + " has no day 29";
  return name + " has no day " + d;
}

// The day is examined before the kind and the code, so a day that the month lacks is named for
// both kinds of database. After that, the kDbKindVqs kind has a single sentence for all codes, and
// the other kind has one for each code.
std::string date_failure(const LibSettings& s, int kind, const std::string& text, int rc) {
  std::string head = text + " is not a date in " + s.date_format + ": ";
  std::string day = day_reason(s, text);
  if (!day.empty()) return head + day;
  if (kind == kDbKindVqs)
    return head + "it needs its three fields, a month 1-12 and a year 1900-2155";
  switch (rc) {
    case 1: return head + "a number follows the month's name where the picture has no field left";
    case 2: return head + "letters follow the last field";
    case 3: return head + "letters stand where the picture has no month";
    case 4: return head + "':' belongs in a time";
    case 5: return head + "it has more fields than the picture";
    case 6: return head + "it starts with a separator";
    case 7: return head + "the year lies outside -3999 to 9999";
    case 8: return head + "it names no month 1-12";
    default: return head + "the day does not lie in the month";
  }
}

// The two kinds number their failures differently: 3 is a missing part for kDbKindVqs but a wrong
// hour otherwise. A code must therefore be looked up only in the switch of its own kind.
std::string time_failure(const LibSettings& s, int kind, const std::string& text, int rc) {
  if (kind == kDbKindVqs) {
    std::string head = text + " is not a time in H:M or H:M:S: ";
    switch (rc) {
      case 1: return head + "it needs 3 to 8 characters";
      case 2: return head + "only digits and ':' may be written";
      case 3: case 4: return head + "a part is missing";
      case 5: return head + "it needs one or two ':'";
      case 6: return head + "a morning hour is at most 12";
      case 7: return head + "the hour lies above 24";
      case 8: return head + "24 stands only for 24:00:00";
      case 9: return head + "the minutes lie above 59";
      case 10: return head + "the seconds lie above 59";
      default: return head + "only A or P may follow the digits";
    }
  }
  std::string head = text + " is not a time in " + s.time_format + ": ";
  switch (rc) {
    case 1: return head + "it has more fields than the picture";
    case 2: return head + "it starts with a separator";
    case 3: return head + "the hour does not lie in 0-23 (1-12 before AM or PM)";
    case 4: return head + "the minutes do not lie in 0-59";
    default: return head + "the seconds do not lie in 0-59";
  }
}

// Separates a text with foreign characters from one that is merely too large, without using the
// result code. "12.5" gives false because of the point; "3000000000" gives true, so the caller
// reports the range.
bool integer_characters(const std::string& text) {
  int signs = 0;
  for (char c : text) {
    if (c == '+' || c == '-') ++signs;
    else if (!std::isdigit(static_cast<unsigned char>(c)) && !std::isspace(static_cast<unsigned char>(c)))
      return false;
  }
  return signs <= 1;
}

}  // namespace

std::string conversion_failure(const LibSettings& settings, int kind, int type,
                               const std::string& text, int rc) {
  switch (type) {
    case kTypeInteger:
      if (!integer_characters(text))
        return text + " is not an INTEGER: only digits, blanks and one sign may be written";
      return text + " is not an INTEGER: it lies outside -2147483648 to 2147483647";
    case kTypeReal:
      if (rc == -1) return text + " is not a REAL: it lies outside 1E-38 to 1E38";
      return text + " is not a REAL: a number has digits, one point and an exponent after E";
    case kTypeDouble: {
      double value = 0;
      // The number is read a second time only to learn whether it was too large or badly written;
      // the value itself is dropped.
      if (dblib::read_number_text(settings, text.c_str(), static_cast<int>(text.size()), &value) ==
          dblib::kNumberTooLarge)
        return text + " is not a DOUBLE: it lies beyond the range of a DOUBLE";
      return text + " is not a DOUBLE: a number has digits, one point and an exponent after E";
    }
    case kTypeDate:
      return date_failure(settings, kind, text, rc);
    case kTypeTime:
      return time_failure(settings, kind, text, rc);
    case kTypeDollar:
      if (rc == 101) return text + " is not a DOLLAR amount: its exponent lies outside -32768 to 32767";
      if (rc == 102)
        return text + " is not a DOLLAR amount: it lies outside what a DOLLAR holds (hundredths, "
                      "at most 99999999999999.99)";
      return text + " is not a DOLLAR amount: an amount has digits, one point and a sign in front";
    default:
      // A type without a wording of its own is named by Vqtypename(), and the code is not
      // mentioned.
      return text + " cannot be stored as " + Vqtypename(static_cast<int16_t>(type));
  }
}
