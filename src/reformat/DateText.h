// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading text as a date and/or a time: m/d/y and m-d-y, ISO y-m-d, month names ("Dec 25, 1996",
// "25 Dec 1996", "25-Dec-96", a leading weekday name allowed), each optionally followed by a time
// h:mm[:ss] with an optional AM/PM; or a time alone. Two-digit years 00-29 are 2000-2029 and
// 30-99 are 1930-1999. Month and weekday names are English, whatever the locale.
#include <string_view>

namespace quillex::reformat {

struct DateTimeValue {
    int year = 1899, month = 12, day = 30;  // a time alone sits on the zero day of the calendar
    int hour = 0, minute = 0, second = 0;
};

bool readDateTime(std::string_view text, DateTimeValue& value);

// The English names, January first and Sunday first; read in either case.
inline constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
inline constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};

// 0 = Sunday ... 6 = Saturday.
int weekday(int year, int month, int day);
int dayOfYear(int year, int month, int day);

}  // namespace quillex::reformat
