// The host's Date, as REALbasic's: one instant, and the offset from GMT in
// hours its fields are read in. TotalSeconds counts the seconds since
// 1904-01-01 00:00 in that offset (local time, as REALbasic counts them), so
// setting GMTOffset keeps the instant and moves the fields and TotalSeconds;
// setting TotalSeconds or a field keeps the offset and moves the instant.
// A field set past its range carries into the next larger one (Month 13 is
// January of the next year, Day 0 the last day of the month before), on the
// proleptic Gregorian calendar. The text forms are the en_US ones, whatever
// the process's locale, so that runs repeat.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "NativeClasses.h"

namespace host {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// 1904-01-01 to 1970-01-01: 66 years with 17 leap days.
constexpr double kUnixFrom1904 = 2082844800.0;
// A Date's seconds stay where a Double counts whole seconds exactly.
constexpr double kMostSeconds = 9007199254740992.0;  // 2^53

struct DateData {
  double instant = 0;    // seconds since 1904-01-01 00:00 GMT
  double gmtOffset = 0;  // hours
};

struct Fields {
  int64_t year, month, day, hour, minute, second;
};

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days since 1970-01-01 of a date whose month is 1 to 12 (any day).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = floorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, Fields &f) {
  z += 719468;
  const int64_t era = floorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  f.day = doy - (153 * mp + 2) / 5 + 1;
  f.month = mp < 10 ? mp + 3 : mp - 9;
  f.year = yoe + era * 400 + (f.month <= 2 ? 1 : 0);
}

bool leapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

double localSeconds(const DateData &d) { return d.instant + d.gmtOffset * 3600; }

Fields fieldsOf(const DateData &d) {
  const int64_t local = static_cast<int64_t>(std::floor(localSeconds(d) - kUnixFrom1904));
  const int64_t days = floorDiv(local, kSecondsPerDay);
  int64_t rest = local - days * kSecondsPerDay;
  Fields f{};
  civilFromDays(days, f);
  f.hour = rest / 3600;
  rest %= 3600;
  f.minute = rest / 60;
  f.second = rest % 60;
  return f;
}

// The local seconds since 1904 of fields in any range, carried over.
double secondsOf(const Fields &f) {
  const int64_t year = f.year + floorDiv(f.month - 1, 12);
  const int64_t month = f.month - 1 - floorDiv(f.month - 1, 12) * 12 + 1;
  const int64_t days = daysFromCivil(year, month, 1) + f.day - 1;
  return static_cast<double>(days * kSecondsPerDay + f.hour * 3600 + f.minute * 60 + f.second) + kUnixFrom1904;
}

void checkSeconds(double seconds, const std::string &what) {
  if (!std::isfinite(seconds) || std::fabs(seconds) > kMostSeconds)
    throw Error("OutOfBoundsException: " + what + " is past the dates a Date holds");
}

// Local seconds to the instant, the offset kept; the fraction of a second the
// Date had stays with it.
void setLocal(DateData &d, double local, const std::string &what) {
  checkSeconds(local, what);
  d.instant = local - d.gmtOffset * 3600;
}

void setFields(DateData &d, const Fields &f, const std::string &what) {
  const double before = localSeconds(d);
  setLocal(d, secondsOf(f) + (before - std::floor(before)), what);
}

double clockNow() {
  HostState &s = state();
  if (s.clockFixed) return s.fixedClock;
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec);
}

// The process's zone (TZ, as localtime reads it) at a moment, in hours east
// of GMT; a moment past what time_t holds takes the offset at its end.
double zoneOffsetAt(double unixSeconds) {
  const double most = static_cast<double>(std::numeric_limits<time_t>::max());
  const double least = static_cast<double>(std::numeric_limits<time_t>::min());
  const time_t t = static_cast<time_t>(unixSeconds > most ? most : unixSeconds < least ? least : unixSeconds);
  // localtime_r reads TZ once unless asked again: a zone set since counts.
  ::tzset();
  struct tm local;
  if (!::localtime_r(&t, &local)) return 0;
  return static_cast<double>(local.tm_gmtoff) / 3600.0;
}

DateData &dateOf(const Value &self) { return nativeData<DateData>(self, "Date"); }

// A local time of the process's zone, its offset the one in force then.
void setInProcessZone(DateData &d, const Fields &f) {
  const double local = secondsOf(f);
  checkSeconds(local, "the date " + std::to_string(f.year) + "-" + std::to_string(f.month) + "-" +
                          std::to_string(f.day));
  double offset = zoneOffsetAt(local - kUnixFrom1904);
  offset = zoneOffsetAt(local - offset * 3600 - kUnixFrom1904);
  d.gmtOffset = offset;
  d.instant = local - offset * 3600;
}

const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char *const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

int64_t dayOfWeek(const Fields &f) {  // 1 = Sunday; 1970-01-01 was a Thursday
  const int64_t days = daysFromCivil(f.year, f.month, f.day) + 4;
  return days - floorDiv(days, 7) * 7 + 1;
}

int64_t dayOfYear(const Fields &f) { return daysFromCivil(f.year, f.month, f.day) - daysFromCivil(f.year, 1, 1) + 1; }

template <class... Args>
std::string format(const char *pattern, Args... args) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

long long ll(int64_t v) { return static_cast<long long>(v); }

std::string sqlDate(const Fields &f) { return format("%04lld-%02lld-%02lld", ll(f.year), ll(f.month), ll(f.day)); }
std::string clockTime(const Fields &f, bool seconds) {
  const long long h12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
  const char *half = f.hour < 12 ? "AM" : "PM";
  return seconds ? format("%lld:%02lld:%02lld %s", h12, ll(f.minute), ll(f.second), half)
                 : format("%lld:%02lld %s", h12, ll(f.minute), half);
}

// Digits of exactly count characters at text[at], or -1.
int64_t digits(const std::string &text, size_t at, size_t count) {
  if (at + count > text.size()) return -1;
  int64_t v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// "YYYY-MM-DD", and with time "YYYY-MM-DD HH:MM:SS" (the date alone is
// midnight), each field in its range; anything else is refused.
Fields parseSql(const std::string &text, bool withTime, const char *what) {
  Fields f{digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2), 0, 0, 0};
  bool ok = text.size() >= 10 && text[4] == '-' && text[7] == '-' && f.year >= 0 && f.month >= 1 && f.month <= 12;
  if (ok) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int64_t most = kDays[f.month - 1] + (f.month == 2 && leapYear(f.year) ? 1 : 0);
    ok = f.day >= 1 && f.day <= most;
  }
  if (ok && text.size() != 10) {
    f.hour = digits(text, 11, 2);
    f.minute = digits(text, 14, 2);
    f.second = digits(text, 17, 2);
    ok = withTime && text.size() == 19 && text[10] == ' ' && text[13] == ':' && text[16] == ':' && f.hour >= 0 &&
         f.hour <= 23 && f.minute >= 0 && f.minute <= 59 && f.second >= 0 && f.second <= 59;
  }
  if (!ok)
    throw Error(std::string("UnsupportedFormatException: Date.") + what + " takes \"YYYY-MM-DD" +
                (withTime ? "[ HH:MM:SS]" : "") + "\", not \"" + text + "\"");
  return f;
}

// An offset from GMT, at most a day either way.
double checkedOffset(double hours, const char *what) {
  if (!std::isfinite(hours) || std::fabs(hours) > 24)
    throw Error(std::string("OutOfBoundsException: ") + what + " of " + format("%.15g", hours) + " hours from GMT");
  return hours;
}

// One settable Integer field: its getter and its setter.
void addField(ClassInfo &c, const char *name, int64_t Fields::*field) {
  addNative(c, std::string(name) + " as Integer", [field](const Value &self, const std::vector<Value> &) {
    return Value::integer(static_cast<int32_t>(fieldsOf(dateOf(self)).*field));
  });
  addNative(c, std::string(name) + "(Assigns value as Integer)",
            [field, name](const Value &self, const std::vector<Value> &a) {
    DateData &d = dateOf(self);
    Fields f = fieldsOf(d);
    f.*field = a[0].toInt();
    setFields(d, f, std::string("Date.") + name + " of " + std::to_string(a[0].toInt()));
    return Value();
  });
}

// A read-only text form of the fields.
void addForm(ClassInfo &c, const char *name, std::string (*form)(const Fields &)) {
  addNative(c, std::string(name) + " as String", [form](const Value &self, const std::vector<Value> &) {
    return newText(form(fieldsOf(dateOf(self))), kEncodingUTF8);
  });
}

}  // namespace

Value newDate(double unixSeconds) {
  HostState &s = state();
  auto *data = new DateData{unixSeconds + kUnixFrom1904, zoneOffsetAt(unixSeconds)};
  return Value::adoptObject(s.newInstance(*s.findClass("Date"), data));
}

void registerDate(HostState &s) {
  ClassInfo &c = s.addClass("Date");
  ownsNative<DateData>(c);
  // New Date is the moment it is made, in the process's zone.
  c.makeNative = [] {
    const double now = clockNow();
    return static_cast<void *>(new DateData{now + kUnixFrom1904, zoneOffsetAt(now)});
  };
  addNative(c, "Constructor()", [](const Value &, const std::vector<Value> &) { return Value(); });
  addNative(c, "Constructor(copy as Date)", [](const Value &self, const std::vector<Value> &a) {
    if (a[0].isNil()) throw Error("NilObjectException: New Date of a Nil Date");
    dateOf(self) = dateOf(a[0]);
    return Value();
  });
  addNative(c, "Constructor(year as Integer, month as Integer, day as Integer)",
            [](const Value &self, const std::vector<Value> &a) {
              setInProcessZone(dateOf(self), Fields{a[0].toInt(), a[1].toInt(), a[2].toInt(), 0, 0, 0});
              return Value();
            });
  addNative(c,
            "Constructor(year as Integer, month as Integer, day as Integer, hour as Integer, minute as Integer, "
            "second as Integer)",
            [](const Value &self, const std::vector<Value> &a) {
              setInProcessZone(dateOf(self), Fields{a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt(),
                                                    a[4].toInt(), a[5].toInt()});
              return Value();
            });
  addNative(c,
            "Constructor(year as Integer, month as Integer, day as Integer, hour as Integer, minute as Integer, "
            "second as Integer, gmtOffset as Double)",
            [](const Value &self, const std::vector<Value> &a) {
              DateData &d = dateOf(self);
              d.gmtOffset = checkedOffset(a[6].toDouble(), "New Date");
              const Fields f{a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt(), a[5].toInt()};
              setLocal(d, secondsOf(f), "the date " + std::to_string(f.year));
              return Value();
            });

  addNative(c, "TotalSeconds as Double",
            [](const Value &self, const std::vector<Value> &) { return Value::number(localSeconds(dateOf(self))); });
  addNative(c, "TotalSeconds(Assigns value as Double)", [](const Value &self, const std::vector<Value> &a) {
    setLocal(dateOf(self), a[0].toDouble(), "Date.TotalSeconds of " + format("%.15g", a[0].toDouble()));
    return Value();
  });
  addField(c, "Year", &Fields::year);
  addField(c, "Month", &Fields::month);
  addField(c, "Day", &Fields::day);
  addField(c, "Hour", &Fields::hour);
  addField(c, "Minute", &Fields::minute);
  addField(c, "Second", &Fields::second);
  addNative(c, "GMTOffset as Double",
            [](const Value &self, const std::vector<Value> &) { return Value::number(dateOf(self).gmtOffset); });
  addNative(c, "GMTOffset(Assigns hours as Double)", [](const Value &self, const std::vector<Value> &a) {
    dateOf(self).gmtOffset = checkedOffset(a[0].toDouble(), "Date.GMTOffset");
    return Value();
  });
  addNative(c, "DayOfWeek as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(static_cast<int32_t>(dayOfWeek(fieldsOf(dateOf(self)))));
  });
  addNative(c, "DayOfYear as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(static_cast<int32_t>(dayOfYear(fieldsOf(dateOf(self)))));
  });

  addForm(c, "SQLDate", sqlDate);
  // Setting the date alone leaves midnight.
  addNative(c, "SQLDate(Assigns value as String)", [](const Value &self, const std::vector<Value> &a) {
    setFields(dateOf(self), parseSql(a[0].bytes(), false, "SQLDate"), "Date.SQLDate");
    return Value();
  });
  addForm(c, "SQLDateTime", [](const Fields &f) {
    return sqlDate(f) + format(" %02lld:%02lld:%02lld", ll(f.hour), ll(f.minute), ll(f.second));
  });
  addNative(c, "SQLDateTime(Assigns value as String)", [](const Value &self, const std::vector<Value> &a) {
    setFields(dateOf(self), parseSql(a[0].bytes(), true, "SQLDateTime"), "Date.SQLDateTime");
    return Value();
  });
  addForm(c, "ShortDate", [](const Fields &f) {
    return format("%lld/%lld/%02lld", ll(f.month), ll(f.day), ll((f.year % 100 + 100) % 100));
  });
  addForm(c, "AbbreviatedDate", [](const Fields &f) {
    return std::string(kMonths[f.month - 1], 3) + format(" %lld, %lld", ll(f.day), ll(f.year));
  });
  addForm(c, "LongDate", [](const Fields &f) {
    return std::string(kWeekdays[dayOfWeek(f) - 1]) + ", " + kMonths[f.month - 1] +
           format(" %lld, %lld", ll(f.day), ll(f.year));
  });
  addForm(c, "ShortTime", [](const Fields &f) { return clockTime(f, false); });
  addForm(c, "LongTime", [](const Fields &f) { return clockTime(f, true); });
}

}  // namespace host
