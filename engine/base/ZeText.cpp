/*
 * Builds and shares the reference-counted records behind text handles. makeRecord fills each
 * record once; later changes build a new one and drop the old reference, so other handles on the
 * old record keep their characters.
 */
#include "ZeText.h"

#include "ZeError.h"
#include "ZeMemory.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

ZeText::Record* ZeText::makeRecord(const char* first, u32 firstLength, const char* second, u32 secondLength) {
    const u32 length = firstLength + secondLength;
    // Count, length, the characters and a terminator padded to a word.
    auto* record = static_cast<Record*>(
        zeAlloc(ZeHeapSlot::Text, offsetof(Record, mChars) + size_t(length) + sizeof(u32), 16));
    if (!record)
        return nullptr;
    // This one reference belongs to the handle that stores the returned pointer.
    record->mCount = 1;
    record->mLength = length;
    std::memcpy(record->mChars, first, firstLength);
    std::memcpy(record->mChars + firstLength, second, secondLength);
    record->mChars[length] = '\0';
    return record;
}

void ZeText::set(const char* text) {
    mpRecord = (text && *text) ? makeRecord(text, u32(std::strlen(text)), "", 0) : nullptr;
}

void ZeText::release() {
    if (mpRecord && --mpRecord->mCount == 0)
        zeFree(mpRecord);
    mpRecord = nullptr;
}

void ZeText::assign(const char* text) {
    release();
    set(text);
}

void ZeText::assign(const ZeText& other) {
    // Covers self-assignment and two empty handles; the count must stay as it is.
    if (other.mpRecord == mpRecord)
        return;
    Record* taken = other.mpRecord;
    if (taken)
        ++taken->mCount;
    release();
    mpRecord = taken;
}

void ZeText::append(const char* text) {
    if (!text || !*text)
        return;
    const u32 length = u32(std::strlen(text));
    // Both sources are copied before the release, since `text` may point into this handle's own
    // record.
    Record* combined = mpRecord ? makeRecord(mpRecord->mChars, mpRecord->mLength, text, length)
                                : makeRecord(text, length, "", 0);
    release();
    mpRecord = combined;
}

void ZeText::format(const char* format, ...) {
    char* scratch = static_cast<char*>(zeAlloc(ZeHeapSlot::Temp, kZeMessageMax, 16));
    if (!scratch)
        return;
    va_list args;
    va_start(args, format);
    // Output longer than kZeMessageMax - 1 characters is cut. Arguments may point into this text,
    // since its record is released only afterwards, in assign.
    std::vsnprintf(scratch, kZeMessageMax, format, args);
    va_end(args);
    assign(scratch);
    zeFree(scratch);
}

ZeText ZeText::concat(const ZeText& a, const ZeText& b) {
    ZeText result;
    // The empty text stays a null handle.
    if (a.length() + b.length() != 0)
        result.mpRecord = makeRecord(a.c_str(), a.length(), b.c_str(), b.length());
    return result;
}
