// The dates and times that the date fields of a presentation show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tallyquill {

// A moment as a calendar and a clock show it.
struct CalendarTime {
    int year = 1601;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;

    bool operator==(const CalendarTime&) const = default;
};

// The moment of a FILETIME: 100-nanosecond intervals since the start of
// 1 January 1601, Coordinated Universal Time.
CalendarTime FromFileTime(std::uint64_t fileTime);

// `time` in the style of PowerPoint's date and time format `formatId`, 0 to
// 12 in the order its Date and Time dialog lists them for English (United
// States): "3/14/2016", "Monday, March 14, 2016" ... "7:07:40 PM".
// Nothing for an identifier beyond them.
std::optional<std::u16string> FormatDateTime(const CalendarTime& time, std::uint8_t formatId);

}  // namespace tallyquill
