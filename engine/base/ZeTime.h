#pragma once
// The "time" property value: seconds of the C library's 64-bit calendar time, read as local time.
#include "ZeTypes.h"

struct ZeTime {
    // Calendar fields in local time. A value the library cannot convert gives the fields of the
    // last value this thread converted.
    s32 year() const;    // calendar year
    s32 month() const;   // 1-12
    s32 day() const;     // 1-31
    s32 hour() const;    // 0-23
    s32 minute() const;  // 0-59
    s32 second() const;  // 0-61

    s64 mValue = 0;
};
static_assert(sizeof(ZeTime) == 8);

/// Local calendar time to a time value (month 1-12, daylight saving off).
ZeTime makeTime(s32 year, s32 month, s32 day, s32 hour, s32 minute, s32 second);
