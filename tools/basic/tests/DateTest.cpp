// Date as programs use it, and the dates of files: each program of a table
// runs with the host's clock fixed and the process's zone (TZ) set, so that
// what it prints repeats; the host's accounting is zero after each.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "FakePlatform.h"
#include "ProgramRun.h"
#include "tests/support/FreshFolder.h"
#include "tests/support/HostTest.h"

namespace {

// One program and what it must print. The last two fields have defaults, so a row for a program
// that ends well stops after out.
struct DateCase {
  const char *name;
  // POSIX counts the hours west of GMT as positive: EST5EDT is five hours behind GMT, and
  // <+0530>-5:30 is five and a half ahead. M3.2.0,M11.1.0 runs summer time from the second Sunday
  // of March to the first Sunday of November.
  const char *zone;  // TZ, as POSIX writes a zone: no zone files needed
  double now;        // the host's clock, seconds since 1970
  const char *text;
  const char *out;
  int code = 0;
  // Compared whole, with the program's line number in it, so adding a line to a failing program's
  // text changes this too.
  const char *err = "";
};

// GoogleTest finds this by its name and signature, and shows the case's name in a failure instead
// of the bytes of the struct.
void PrintTo(const DateCase &c, std::ostream *os) { *os << c.name; }

// Sets TZ for the length of a test, and gives back what was there.
class ZoneTest : public HostTest {
 protected:
  // Call it once in a test: a second call would save the first call's zone as the one to give
  // back.
  void setZone(const char *zone) {
    const char *before = std::getenv("TZ");
    hadZone_ = before != nullptr;
    // Copied into a string, because the pointer getenv returned may not outlive the setenv that
    // follows.
    if (before) zoneBefore_ = before;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // Relies on setZone having run: hadZone_ starts as false, and false means TZ is removed. The
  // tzset call makes the C library take up the restored zone.
  void TearDown() override {
    if (hadZone_)
      ::setenv("TZ", zoneBefore_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
    HostTest::TearDown();
  }

 private:
  bool hadZone_ = false;
  std::string zoneBefore_;
};

class DateProgram : public ZoneTest, public ::testing::WithParamInterface<DateCase> {
 protected:
  void SetUp() override { fake::reset(); }
};

TEST_P(DateProgram, PrintsItsFields) {
  const DateCase &c = GetParam();
  setZone(c.zone);
  // The clock must be fixed before the program runs, since New Date without arguments takes the
  // time from it.
  host.fixClock(c.now);
  const Outcome o = runProgram(host, c.text);
  // EXPECT rather than ASSERT, so that a failing program shows its output, its error and its code
  // together.
  EXPECT_EQ(o.out, c.out);
  EXPECT_EQ(o.err, c.err);
  EXPECT_EQ(o.code, c.code);
}

// Every field and form of the Date d, on one line.
#define FIELDS                                                                                                  \
  "Sub Show(d As Date)\n"                                                                                       \
  "  Print d.SQLDateTime + \" \" + Format(d.TotalSeconds, \"-0\") + \" \" + Str(d.GMTOffset) + \" \" + "      \
  "Str(d.DayOfWeek) + \" \" + Str(d.DayOfYear)\n"                                                               \
  "End Sub\n"

// As TotalSeconds, which counts from 1904 in local time, this is 1704067200 + 2082844800 =
// 3786912000 in GMT. Five hours west it is 18000 less, 3786894000, as the second case expects.
const double k2024 = 1704067200;  // 2024-01-01 00:00:00 GMT

// Show prints the date and time, TotalSeconds, the offset in hours, the day of the week with
// Sunday as 1, and the day of the year. Fields out of range carry over: month 2 set on January 31,
// 2024 is February 31, hence March 2, and day 0 is the last day of the month before. Setting
// GMTOffset keeps the moment and moves the clock time, so 08:00 at -4 reads 12:00 at 0 and 17:30
// at 5.5. An offset given to New Date leaves the fields as written.
const DateCase kDates[] = {
    {"NewDateIsTheHostsNow", "UTC0", 0, FIELDS "Show New Date\n", "1970-01-01 00:00:00 2082844800 0 5 1\n"},
    {"NowInAZoneWestOfGMT", "EST5EDT,M3.2.0,M11.1.0", k2024, FIELDS "Show New Date\n",
     "2023-12-31 19:00:00 3786894000 -5 1 365\n"},
    {"SummerTimeIsTheOffsetThen", "EST5EDT,M3.2.0,M11.1.0", k2024 + 182 * 86400 + 12 * 3600,
     FIELDS "Show New Date\n", "2024-07-01 08:00:00 3802665600 -4 2 183\n"},
    {"AHalfHourZone", "<+0530>-5:30", k2024, FIELDS "Show New Date\n", "2024-01-01 05:30:00 3786931800 5.5 2 1\n"},
    {"The1904EpochAndBefore", "UTC0", k2024, FIELDS R"rbs(Dim d As New Date
d.TotalSeconds = 0
Show d
d.TotalSeconds = -1
Show d
d.TotalSeconds = -365 * 86400.0
Show d
d.TotalSeconds = 1.5
Print Str(d.Second) + " " + Str(d.TotalSeconds)
)rbs",
     "1904-01-01 00:00:00 0 0 6 1\n1903-12-31 23:59:59 -1 0 5 365\n1903-01-01 00:00:00 -31536000 0 5 1\n1 1.5\n"},
    {"LeapYears", "UTC0", k2024, FIELDS R"rbs(Show New Date(2000, 2, 29)
Show New Date(1900, 2, 29)
Show New Date(2024, 12, 31)
Show New Date(2100, 3, 1)
Show New Date(1904, 2, 29, 23, 59, 59)
)rbs",
     "2000-02-29 00:00:00 3034627200 0 3 60\n1900-03-01 00:00:00 -121046400 0 5 60\n"
     "2024-12-31 00:00:00 3818448000 0 3 366\n2100-03-01 00:00:00 6190387200 0 2 60\n"
     "1904-02-29 23:59:59 5183999 0 2 60\n"},
    {"FieldsCarryOverAsREALbasicCarriesThem", "UTC0", k2024, R"rbs(Dim d As New Date(2024, 1, 31, 10, 30, 0)
d.Month = 2
Print d.SQLDateTime
d.Month = 13
Print d.SQLDateTime
d.Month = 0
Print d.SQLDateTime
d.Day = 0
Print d.SQLDateTime
d.Hour = 25
Print d.SQLDateTime
d.Minute = -1
Print d.SQLDateTime
d.Second = 3600
Print d.SQLDateTime
d.Year = 2023
d.Month = 2
d.Day = 29
Print d.SQLDateTime
)rbs",
     "2024-03-02 10:30:00\n2025-01-02 10:30:00\n2024-12-02 10:30:00\n2024-11-30 10:30:00\n"
     "2024-12-01 01:30:00\n2024-12-01 00:59:00\n2024-12-01 01:59:00\n2023-03-01 01:59:00\n"},
    {"TheEnUSFormsRepeatWhateverTheLocale", "UTC0", k2024, R"rbs(Dim times() As Date
times.Append New Date(2005, 1, 2)
times.Append New Date(2024, 11, 30, 12, 5, 9)
times.Append New Date(1999, 7, 4, 23, 59, 1)
For Each d As Date In times
  Print d.ShortDate + " | " + d.AbbreviatedDate + " | " + d.LongDate + " | " + d.ShortTime + " | " + d.LongTime
Next
)rbs",
     "1/2/05 | Jan 2, 2005 | Sunday, January 2, 2005 | 12:00 AM | 12:00:00 AM\n"
     "11/30/24 | Nov 30, 2024 | Saturday, November 30, 2024 | 12:05 PM | 12:05:09 PM\n"
     "7/4/99 | Jul 4, 1999 | Sunday, July 4, 1999 | 11:59 PM | 11:59:01 PM\n"},
    {"GMTOffsetKeepsTheMoment", "EST5EDT,M3.2.0,M11.1.0", k2024, FIELDS R"rbs(Dim d As New Date(2024, 7, 1, 8, 0, 0)
Show d
d.GMTOffset = 0
Show d
d.GMTOffset = 5.5
Show d
Dim e As New Date(2024, 7, 1, 8, 0, 0, 1.0)
Show e
Dim copy As New Date(e)
copy.Hour = 9
Print e.SQLDateTime + " " + copy.SQLDateTime
)rbs",
     "2024-07-01 08:00:00 3802665600 -4 2 183\n2024-07-01 12:00:00 3802680000 0 2 183\n"
     "2024-07-01 17:30:00 3802699800 5.5 2 183\n2024-07-01 08:00:00 3802665600 1 2 183\n"
     "2024-07-01 08:00:00 2024-07-01 09:00:00\n"},
    {"SQLFormsSetTheDate", "UTC0", k2024, R"rbs(Dim d As New Date
d.SQLDateTime = "2012-02-29 23:01:02"
Print d.SQLDate + " " + Str(d.Hour) + " " + Str(d.Minute) + " " + Str(d.Second)
d.SQLDate = "1999-12-31"
Print d.SQLDateTime
d.SQLDateTime = "2001-05-06"
Print d.SQLDateTime
)rbs",
     "2012-02-29 23 1 2\n1999-12-31 00:00:00\n2001-05-06 00:00:00\n"},
    {"ASQLDateOfNoDay", "UTC0", k2024, "Dim d As New Date\nd.SQLDate = \"2023-02-29\"\n", "", 1,
     "t.rbs:2: runtime error: UnsupportedFormatException: Date.SQLDate takes \"YYYY-MM-DD\", not \"2023-02-29\"\n"},
    {"ASQLDateTimeOfNoTime", "UTC0", k2024, "Dim d As New Date\nd.SQLDateTime = \"2023-02-28 24:00:00\"\n", "", 1,
     "t.rbs:2: runtime error: UnsupportedFormatException: Date.SQLDateTime takes \"YYYY-MM-DD[ HH:MM:SS]\", not "
     "\"2023-02-28 24:00:00\"\n"},
    {"AnOffsetPastADay", "UTC0", k2024, "Dim d As New Date\nd.GMTOffset = -25\n", "", 1,
     "t.rbs:2: runtime error: OutOfBoundsException: Date.GMTOffset of -25 hours from GMT\n"},
    {"ANewDateOffsetPastADay", "UTC0", k2024, "Dim d As New Date(2024, 1, 1, 0, 0, 0, 30.5)\n", "", 1,
     "t.rbs:1: runtime error: OutOfBoundsException: New Date of 30.5 hours from GMT\n"},
    {"TotalSecondsPastWhatADateHolds", "UTC0", k2024, "Dim d As New Date\nd.TotalSeconds = 1e300\n", "", 1,
     "t.rbs:2: runtime error: OutOfBoundsException: Date.TotalSeconds of 1e+300 is past the dates a Date holds\n"},
};
// The case names become parts of the test names, so they must be unique and hold letters, digits
// and underscores at most.
INSTANTIATE_TEST_SUITE_P(Dates, DateProgram, ::testing::ValuesIn(kDates),
                         [](const ::testing::TestParamInfo<DateCase> &i) { return std::string(i.param.name); });

// A file's dates, as set with touch -d would set them.
class FileDates : public ZoneTest {
 protected:
  void SetUp() override { fake::reset(); }
};

// The file's time falls in summer time, so the offset expected is -4: 1000000000 + 2082844800 -
// 14400 = 3082830400.
TEST_F(FileDates, ModificationAndCreationDates) {
  setZone("EST5EDT,M3.2.0,M11.1.0");
  const FreshFolder fresh("dates");
  const std::string &dir = fresh.path();
  const std::string file = dir + "/f";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);
  // The first entry is the access time, the second the modification time.
  const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};  // 2001-09-09 01:46:40 GMT
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  // The creation date is the file's birth time where the file system keeps
  // one, its modification time where it does not.
  double created = 1000000000;
#ifdef STATX_BTIME
  // A call that succeeds may still lack the birth time, so the mask has to be looked at before
  // stx_btime is used.
  struct statx born;
  if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &born) == 0 && (born.stx_mask & STATX_BTIME))
    created = static_cast<double>(born.stx_btime.tv_sec);
#endif
  // The third Print undoes the local count: it takes off the offset and the seconds between 1904
  // and 1970, which leaves seconds since 1970 to compare with created. The lines after it check
  // that a folder has dates too, and that a missing file gives Nil rather than an error.
  const Outcome o = runProgram(host, R"rbs(Dim f As FolderItem = GetFolderItem(Args(1)).Child("f")
Dim m As Date = f.ModificationDate
Print m.SQLDateTime + " " + Str(m.GMTOffset) + " " + Format(m.TotalSeconds, "#")
Print Format(f.CreationDate.TotalSeconds - f.CreationDate.GMTOffset * 3600 - 2082844800, "#")
Print Str(GetFolderItem(Args(1)).ModificationDate <> Nil) + " " + Str(f.Child("none").ModificationDate Is Nil) + " " + Str(GetFolderItem(Args(1)).Child("none").CreationDate Is Nil)
Print Str(f.IsFolder) + " " + Str(f.Parent.IsFolder) + " " + Str(f.Parent.Directory)
)rbs",
                               {dir});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, "2001-09-08 21:46:40 -4 3082830400\n" + std::to_string(static_cast<long long>(created)) +
                       "\nTrue True True\nFalse True True\n");
}

}  // namespace
