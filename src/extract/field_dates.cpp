/*
 * Turns a FILETIME count into calendar fields, then renders those fields in one of thirteen fixed
 * date and time styles as UTF-16. FromFileTime splits the ticks into whole days and the second of
 * the day, and lets std::chrono's civil calendar count the days on from 1 January 1601.
 * FormatDateTime passes the identifier to Formatted, which chooses the style and builds it from
 * Number, MonthName, DayName, ShortDate and Clock. Identifiers above 12 give nothing.
 */
#include "extract/field_dates.h"

#include <array>
#include <chrono>
#include <string_view>

namespace tallyquill {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

std::string Number(int value, int width = 1) {
    std::string digits = std::to_string(value);
    // Pads with leading zeros up to `width` and never cuts: Number(7, 2) is "07", and Number(2016,
    // 2) stays "2016".
    if (digits.size() < static_cast<std::size_t>(width)) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string_view MonthName(const CalendarTime& time) {
    // Indexes the table directly, so `month` must be 1 to 12.
    return kMonthNames[static_cast<std::size_t>(time.month - 1)];
}

std::string DayName(const CalendarTime& time) {
    using namespace std::chrono;
    const year_month_day date{year{time.year}, month{static_cast<unsigned>(time.month)},
                              day{static_cast<unsigned>(time.day)}};
    // c_encoding counts from 0 for Sunday, which is the order of kDayNames.
    return std::string(kDayNames[weekday{sys_days{date}}.c_encoding()]);
}

std::string ShortDate(const CalendarTime& time) {
    return Number(time.month) + "/" + Number(time.day) + "/" + Number(time.year);
}

// The clock: 24 hours, or 12 with AM and PM.
std::string Clock(const CalendarTime& time, bool twelveHours, bool seconds) {
    // Maps 0 to 12, 13 to 1 and 12 to 12: (0 + 11) % 12 + 1 is 12, and (13 + 11) % 12 + 1 is 1.
    const int hour = twelveHours ? (time.hour + 11) % 12 + 1 : time.hour;
    std::string clock = Number(hour) + ":" + Number(time.minute, 2);
    if (seconds) clock += ":" + Number(time.second, 2);
    // Noon is "12:00 PM" and midnight "12:00 AM", since the check uses the 24-hour value.
    if (twelveHours) clock += time.hour < 12 ? " AM" : " PM";
    return clock;
}

std::optional<std::string> Formatted(const CalendarTime& time, std::uint8_t formatId) {
    const std::string month(MonthName(time));
    switch (formatId) {
        case 0:
            return ShortDate(time);
        case 1:
            // Only this style pads the day to two digits: "Monday, March 07, 2016".
            return DayName(time) + ", " + month + " " + Number(time.day, 2) + ", " + Number(time.year);
        case 2:
            return Number(time.day) + " " + month + " " + Number(time.year);
        case 3:
            return month + " " + Number(time.day) + ", " + Number(time.year);
        case 4:
            // Gives the year as two digits: 2005 becomes "5-Mar-05".
            return Number(time.day) + "-" + month.substr(0, 3) + "-" + Number(time.year % 100, 2);
        case 5:
            return month + " " + Number(time.year % 100, 2);
        case 6:
            return month.substr(0, 3) + "-" + Number(time.year % 100, 2);
        case 7:
            return ShortDate(time) + " " + Clock(time, true, false);
        case 8:
            return ShortDate(time) + " " + Clock(time, true, true);
        case 9:
            return Clock(time, false, false);
        case 10:
            return Clock(time, false, true);
        case 11:
            return Clock(time, true, false);
        case 12:
            return Clock(time, true, true);
        default:
            return std::nullopt;
    }
}

}  // namespace

CalendarTime FromFileTime(std::uint64_t fileTime) {
    using namespace std::chrono;
    constexpr std::uint64_t kTicksPerSecond = 10'000'000;
    constexpr std::uint64_t kSecondsPerDay = 86'400;
    const std::uint64_t seconds = fileTime / kTicksPerSecond;
    // The day count fits an int: even the largest input is only about 21 million days.
    const auto days = static_cast<int>(seconds / kSecondsPerDay);
    const auto secondOfDay = static_cast<int>(seconds % kSecondsPerDay);
    // 864,000,000,000 ticks is 86,400 seconds, or one day, which gives 2 January 1601 at 00:00:00.
    const year_month_day date{sys_days{year{1601} / January / 1} + std::chrono::days{days}};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            secondOfDay / 3600,
            secondOfDay / 60 % 60,
            secondOfDay % 60};
}

std::optional<std::u16string> FormatDateTime(const CalendarTime& time, std::uint8_t formatId) {
    const std::optional<std::string> text = Formatted(time, formatId);
    if (!text) return std::nullopt;
    // Every character built above is ASCII, so widening each byte gives one UTF-16 unit.
    return std::u16string(text->begin(), text->end());  // ASCII
}

}  // namespace tallyquill
