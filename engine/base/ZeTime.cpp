/*
 * Converts between time values and local calendar fields. The getters share fieldsOf, so reading
 * several fields of one value in a row converts it once per thread.
 */
#include "ZeTime.h"

#include <ctime>

static_assert(sizeof(std::time_t) == 8);

namespace {

// The last value converted and its fields; one entry per thread, so writers on two threads never
// read each other's half-written fields.
struct Cache {
    // Tells an empty cache from a cached value of 0, which is a real time.
    bool mIsValid = false;
    s64 mValue = 0;
    std::tm mFields = {};
};

thread_local Cache tCache;

const std::tm& fieldsOf(s64 value) {
    if (tCache.mIsValid && tCache.mValue == value)
        return tCache.mFields;
    const std::time_t t = value;
    if (const std::tm* fields = std::localtime(&t)) {
        // Copied because localtime may reuse its result storage on the next call.
        tCache.mFields = *fields;
        tCache.mValue = value;
        tCache.mIsValid = true;
    }
    return tCache.mFields;
}

}  // namespace

s32 ZeTime::year() const { return fieldsOf(mValue).tm_year + 1900; }
s32 ZeTime::month() const { return fieldsOf(mValue).tm_mon + 1; }
s32 ZeTime::day() const { return fieldsOf(mValue).tm_mday; }
s32 ZeTime::hour() const { return fieldsOf(mValue).tm_hour; }
s32 ZeTime::minute() const { return fieldsOf(mValue).tm_min; }
s32 ZeTime::second() const { return fieldsOf(mValue).tm_sec; }

ZeTime makeTime(s32 year, s32 month, s32 day, s32 hour, s32 minute, s32 second) {
    std::tm fields = {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = 0;
    // mktime normalises out-of-range fields: month 13 of 2023 becomes January 2024.
    return ZeTime{s64(std::mktime(&fields))};
}
