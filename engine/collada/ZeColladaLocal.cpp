/*
 * Converts attribute and text strings to numbers, names and tokens when elements are read, and
 * numbers and texts to writer calls when they are written. The number readers share the blank,
 * sign and digit helpers at the top, which compare characters directly and so do not depend on the
 * C locale. On output, text pieces gather in one fixed buffer that is flushed when full and once
 * more on destruction, so the writer must outlive the object that holds it.
 */
#include "ZeColladaLocal.h"

#include "ZeMemory.h"
#include "ZeText.h"
#include "ZeXmlWriter.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipBlanks(const char* text) {
    while (isBlank(*text))
        ++text;
    return text;
}

/// The sign, if any; moves `c` past it.
bool readSign(const char*& c) {
    const bool negative = *c == '-';
    if (*c == '-' || *c == '+')
        ++c;
    return negative;
}

constexpr u32 kSignificantMax = 19;  // digits a u64 mantissa holds
constexpr s32 kExponentMax = 400;    // beyond every float

// Powers up to 1e22 are exact in an f64, so scaling by a table entry adds only one rounding.
// Negative exponents divide because 0.1 has no exact f64: 125 with exponent -1 gives 125 / 10 =
// 12.5.
f64 scaleByPowerOfTen(f64 value, s32 exponent) {
    static const f64 kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const u32 magnitude = u32(exponent < 0 ? -exponent : exponent);
    const f64 scale = magnitude < std::size(kExact) ? kExact[magnitude] : std::pow(10.0, f64(magnitude));
    return exponent < 0 ? value / scale : value * scale;
}

}  // namespace

void* colAlloc(size_t size) { return zeAlloc(ZeHeapSlot::Static, size, 16); }

void colFree(void* block) { zeFree(block); }

s32 colReadInteger(const char* text) {
    const char* c = skipBlanks(text);
    const bool negative = readSign(c);
    u32 value = 0;
    for (; isDigit(*c); ++c)
        value = value * 10u + u32(*c - '0');
    // Negating as unsigned avoids signed overflow: "-2147483648" collects 2147483648u, and 0u
    // minus that has the bits of the smallest s32.
    return s32(negative ? 0u - value : value);
}

// Keeps nineteen significant digits (leading zeros do not count); later digits of the whole part still
// scale the value by ten, later fraction digits are dropped. An "e" with no digits after it is not an
// exponent; a value beyond the float range reads as the largest float.
f32 colReadReal(const char* text) {
    const char* c = skipBlanks(text);
    const bool negative = readSign(c);
    u64 mantissa = 0;
    u32 significant = 0;
    s32 exponent = 0;
    bool hasDigits = false;
    auto addDigit = [&](char digit, bool isFraction) {
        hasDigits = true;
        // Leading zeros leave the mantissa at 0 and use up no digit, yet still lower a fraction's
        // exponent: "0.05" ends with mantissa 5 and exponent -2.
        if (significant < kSignificantMax) {
            mantissa = mantissa * 10u + u64(digit - '0');
            significant += mantissa != 0 ? 1 : 0;
            exponent -= isFraction ? 1 : 0;
        } else if (!isFraction) {
            ++exponent;
        }
    };
    for (; isDigit(*c); ++c)
        addDigit(*c, false);
    if (*c == '.') {
        for (++c; isDigit(*c); ++c)
            addDigit(*c, true);
    }
    if (!hasDigits)
        return 0.0f;
    if (*c == 'e' || *c == 'E') {
        const char* e = c + 1;
        const bool isNegativeExponent = readSign(e);
        s32 value = 0;
        // Growth stops once the value reaches kExponentMax, so it never exceeds 3999 and cannot
        // overflow however many digits follow.
        for (; isDigit(*e); ++e)
            value = value < kExponentMax ? value * 10 + (*e - '0') : value;
        // When no digit was read, e[-1] is the "e" or its sign, so "2e+" reads as 2.
        if (isDigit(e[-1]))
            exponent += isNegativeExponent ? -value : value;
    }
    if (exponent > kExponentMax)
        exponent = kExponentMax;
    if (exponent < -kExponentMax)
        exponent = -kExponentMax;
    // The power for exponent 400 is infinite, and zero times infinity would be NaN, so a zero
    // mantissa skips the scaling.
    f64 value = mantissa == 0 ? 0.0 : scaleByPowerOfTen(f64(mantissa), exponent);
    // An infinite product also compares greater and is clamped here.
    if (value > FLT_MAX)
        value = FLT_MAX;
    return f32(negative ? -value : value);
}

bool colSetText(std::initializer_list<ColTextAttribute> attributes, const char* name, const char* value) {
    for (const ColTextAttribute& attribute : attributes) {
        if (colIs(name, attribute.mpName)) {
            attribute.mpText->assign(value);
            return true;
        }
    }
    return false;
}

s32 colFindName(const char* name, const char* const* names, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        if (colIs(name, names[i]))
            return s32(i);
    }
    return -1;
}

void colAddPresent(ZeXmlWriter& writer, const char* name, const ZeText& text) {
    if (!text.isEmpty())
        writer.addAttribute(name, text.c_str());
}

void colAddInteger(ZeXmlWriter& writer, const char* name, s32 value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    writer.addAttribute(name, text);
}

void colAddReal(ZeXmlWriter& writer, const char* name, f32 value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%f", f64(value));
    writer.addAttribute(name, text);
}

ColTokens::ColTokens(const char* text, u32 length) {
    if (!text || length == 0)
        return;
    // If the allocation fails, all three pointers stay null and next() returns null at once.
    mpCopy = static_cast<char*>(zeAlloc(ZeHeapSlot::Temp, length, 16));
    if (!mpCopy)
        return;
    std::memcpy(mpCopy, text, length);
    mpCopy[length - 1] = '\0';
    mpAt = mpCopy;
    // The end is the first terminator in the copy, which may come before length - 1.
    mpEnd = mpCopy + std::strlen(mpCopy);
}

ColTokens::~ColTokens() { zeFree(mpCopy); }

const char* ColTokens::next() {
    while (mpAt < mpEnd && isBlank(*mpAt))
        ++mpAt;
    if (mpAt >= mpEnd)
        return nullptr;
    char* token = mpAt;
    // Tokens are cut in place and stay valid as long as this object. After the last one mpAt
    // equals mpEnd, so the write below lands on the existing terminator and mpAt must not step
    // past it.
    while (mpAt < mpEnd && !isBlank(*mpAt))
        ++mpAt;
    *mpAt = '\0';
    if (mpAt < mpEnd)
        ++mpAt;
    return token;
}

ColTextOut::~ColTextOut() { flush(); }

void ColTextOut::put(char c) {
    // One byte is held back for the terminator that flush() adds, so a block carries at most 511
    // characters.
    if (mFill == sizeof(mBuffer) - 1)
        flush();
    mBuffer[mFill++] = c;
}

void ColTextOut::put(const char* text) {
    while (*text)
        put(*text++);
}

void ColTextOut::putInteger(s32 value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    put(text);
}

void ColTextOut::putReal(f32 value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%f", f64(value));
    put(text);
}

void ColTextOut::flush() {
    if (mFill == 0)
        return;
    mBuffer[mFill] = '\0';
    mWriter.addText(mBuffer);
    mFill = 0;
}
