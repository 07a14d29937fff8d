/*
 * Makes a user setting out of one property of a system without keeping the value itself: reads and
 * writes go through the item's copy of the property to its owner. Settings text comes in through
 * fromText and goes out through toText, while tool menu entries use the item's accessors. Both
 * ways in end in setInteger, setFloat or setByte, which silently keep the old value when the
 * enable function, choice table, mask or range refuses the new one.
 */
#include "sAppItem.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

ZE_CLASS_DEFINE(sApp::Item, ZeObject, Static)

namespace {

bool isBlank(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    return *text == 0;
}

/// A whole decimal integer within s32, blanks around it allowed.
bool parseInteger(const char* text, s32& value) {
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    // No digits leave `end` at `text`, so an empty or blank text fails here. "12 " gives 12,
    // "12px" fails on the rest, and 3000000000 parses but lies outside s32. `value` is written
    // only on success.
    if (end == text || errno == ERANGE || !isBlank(end) || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = s32(parsed);
    return true;
}

/// A whole finite decimal number, blanks around it allowed.
bool parseFloat(const char* text, f32& value) {
    char* end = nullptr;
    errno = 0;
    const f32 parsed = std::strtof(text, &end);
    // strtof also accepts "inf" and "nan", which the finite test turns away.
    if (end == text || errno == ERANGE || !isBlank(end) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

}  // namespace

// Choices, mask and range come later through their setters. Until then a choice item accepts
// nothing, and a float or integer item accepts only 0, since both bounds start at 0.
sApp::Item::Item(const ZeProperty& property, u8 kind, u16 section, EnableFunc enable, u8 extra)
    : mSection(section), mKind(kind), mExtra(extra), mProperty(property), mpEnable(enable) {}

void sApp::Item::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    // The entries point at the item's accessors rather than at the owner's data, so an edit made
    // through them meets the same checks as a settings text.
    constexpr u16 kFlags = P::FlagNoWrite | P::FlagAccessor;
    switch (mKind) {
    case KindChoice:
    case KindFlagChoice:
    case KindInteger:
        list.add(P(getName(), P::TypeS32, kFlags, this, zePropertyGetter<&Item::getInteger>,
                   zePropertySetter<&Item::setInteger>));
        break;
    case KindFloat:
        list.add(P(getName(), P::TypeF32, kFlags, this, zePropertyGetter<&Item::getFloat>,
                   zePropertySetter<&Item::setFloat>));
        break;
    case KindOnOff:
        list.add(P(getName(), P::TypeBool, kFlags, this, zePropertyGetter<&Item::getByte>,
                   zePropertySetter<&Item::setByte>));
        break;
    default:
        break;
    }
}

void sApp::Item::registerMenu(ZePropertyList& list) {
    using P = ZeProperty;
    if (mKind != KindChoice) {
        registerProperties(list);
        return;
    }
    list.addPage(this, getName(), 0);
    list.add(P(getName(), P::TypeCString, P::FlagReadOnly | P::FlagNoWrite | P::FlagAccessor, this,
               zePropertyGetter<&Item::getChoiceName>, nullptr));
    // Captures nothing, so it can serve as a plain function pointer; the item arrives as the
    // entry's owner. A choice the mask excludes is still listed, but picking it changes nothing.
    const auto choose = [](ZeObject* owner, u32 value) { static_cast<Item*>(owner)->setInteger(s32(value)); };
    for (u32 i = 0; i < getChoiceCount(); ++i)
        list.add(P(mpChoice[i].mpName, P::TypeEvent32, P::FlagNoWrite, this, choose, mpChoice[i].mValue));
    list.addPageEnd(this, 0);
}

// The function is handed the property's owner, not the item. Without a function the item counts as
// enabled.
bool sApp::Item::isEnabled() const { return !mpEnable || mpEnable(mProperty.getOwner()); }

u32 sApp::Item::getChoiceCount() const {
    u32 count = 0;
    while (mpChoice && mpChoice[count].mpName)
        ++count;
    return count;
}

const char* sApp::Item::getChoiceName() const {
    const u32 value = u32(getInteger());
    for (u32 i = 0; i < getChoiceCount(); ++i) {
        if (mpChoice[i].mValue == value)
            return mpChoice[i].mpName;
    }
    return "Unknown";
}

s32 sApp::Item::getInteger() const { return mProperty.getInteger(); }

void sApp::Item::setInteger(s32 value) {
    if (isAllowed(value))
        mProperty.setInteger(value);
}

f32 sApp::Item::getFloat() const { return mProperty.getF32(); }

void sApp::Item::setFloat(f32 value) {
    // The bounds are a union shared with the integer range, so the kind is tested before they are
    // read as floats. A NaN fails both comparisons below and is refused.
    if (mKind != KindFloat || mProperty.getType() != ZeProperty::TypeF32 || !isEnabled())
        return;
    if (value >= mMin.mFloat && value <= mMax.mFloat)
        mProperty.setF32(value);
}

u8 sApp::Item::getByte() const { return mProperty.getU8(); }

void sApp::Item::setByte(u8 value) {
    if (isEnabled())
        mProperty.setU8(value);
}

// A choice value must be one of the item's choices and, with a mask, have its bit set in it (a flag
// choice must share a flag with it). Integers keep to their range, on / off takes any value, and floats
// and other kinds are refused.
bool sApp::Item::isAllowed(s32 value) const {
    if (!isEnabled())
        return false;
    const u32 mask = mpChoiceMask ? mpChoiceMask(mProperty.getOwner()) : 0xFFFFFFFFu;
    switch (mKind) {
    case KindChoice:
    case KindFlagChoice:
        for (u32 i = 0; i < getChoiceCount(); ++i) {
            const u32 choice = mpChoice[i].mValue;
            // The value must equal a table entry exactly: flags 1 and 2 combined into 3 are
            // refused unless the table has an entry of 3. The first equal entry decides.
            if (choice != u32(value))
                continue;
            if (!mpChoiceMask)
                return true;
            // Here the value is a bit number. With mask 0x0A, choice 3 passes (1 << 3 is 8) and
            // choice 2 does not (4). Values from 32 up are refused before the shift, which would
            // be undefined for them.
            if (mKind == KindChoice)
                return choice < 32 && (mask & (1u << choice)) != 0;
            return (choice & mask) != 0;
        }
        return false;
    case KindInteger:
        return value >= mMin.mInteger && value <= mMax.mInteger;
    case KindOnOff:
        return true;
    default:
        return false;
    }
}

// The text the settings file stores: a choice's name, the names of a flag choice's set flags joined by
// " | ", a number, or ON / OFF.
void sApp::Item::toText(char* buffer, u32 size) const {
    if (size == 0)
        return;
    buffer[0] = 0;
    switch (mKind) {
    case KindChoice:
        std::snprintf(buffer, size, "%s", getChoiceName());
        break;
    case KindFlagChoice: {
        const u32 value = u32(getInteger());
        u32 length = 0;
        // snprintf returns the length it wanted, so `length` can pass `size` when the text is cut;
        // the test then ends the loop before `size - length` could wrap around. With 8 bytes,
        // "AAAA" and "BBBB" leave "AAAA | " and a length of 11.
        for (u32 i = 0; i < getChoiceCount() && length < size; ++i) {
            if ((mpChoice[i].mValue & value) == 0)
                continue;
            length += u32(std::snprintf(buffer + length, size - length, "%s%s", length ? " | " : "",
                                        mpChoice[i].mpName));
        }
        break;
    }
    case KindFloat:
        // Six decimals are kept, so a value such as 0.0000001 is stored as 0.000000 and reads back
        // as 0.
        std::snprintf(buffer, size, "%f", f64(getFloat()));
        break;
    case KindInteger:
        std::snprintf(buffer, size, "%d", getInteger());
        break;
    case KindOnOff:
        std::snprintf(buffer, size, "%s", getByte() ? "ON" : "OFF");
        break;
    default:
        break;
    }
}

// Reads back a settings text, names ignoring case. A flag choice takes a single name only, so a text
// of several joined flags leaves it unchanged.
void sApp::Item::fromText(const char* text) {
    switch (mKind) {
    case KindChoice:
    case KindFlagChoice:
        for (u32 i = 0; i < getChoiceCount(); ++i) {
            if (strcasecmp(mpChoice[i].mpName, text) == 0) {
                setInteger(s32(mpChoice[i].mValue));
                return;
            }
        }
        break;
    case KindFloat: {
        f32 value = 0.0f;
        if (parseFloat(text, value))
            setFloat(value);
        break;
    }
    case KindInteger: {
        s32 value = 0;
        if (parseInteger(text, value))
            setInteger(value);
        break;
    }
    case KindOnOff: {
        s32 value = 0;
        // Words are tried before numbers. Any nonzero integer is stored as 1, so "2" switches the
        // item on, while a text like "yes" matches nothing and leaves it as it was.
        if (strcasecmp(text, "ON") == 0 || strcasecmp(text, "TRUE") == 0)
            setByte(1);
        else if (strcasecmp(text, "OFF") == 0 || strcasecmp(text, "FALSE") == 0)
            setByte(0);
        else if (parseInteger(text, value))
            setByte(value != 0);
        break;
    }
    default:
        break;
    }
}
