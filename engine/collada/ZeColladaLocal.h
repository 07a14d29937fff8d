#pragma once
// Helpers of the element classes: the element allocator, decimal numbers, tokens and value texts.
#include "ZeTypes.h"

#include <cstring>
#include <initializer_list>

class ZeXmlWriter;
class ZeText;

/// Buffers owned by elements: 16-byte aligned, from the static "Default" allocator.
void* colAlloc(size_t size);
void colFree(void* block);

/// Decimal integer: optional blanks and sign, then digits; stops at the first other character; 0 when
/// there is none. Digits beyond 32 bits wrap, so "%d" of a u32 reads back as the same u32.
s32 colReadInteger(const char* text);
/// Decimal real: optional blanks and sign, digits, fraction and exponent; no hexadecimal, "inf" or
/// "nan"; the same in every locale. 0 when there is no number.
f32 colReadReal(const char* text);

inline bool colIs(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

/// An attribute kept as a text.
struct ColTextAttribute {
    const char* mpName;
    ZeText* mpText;
};
/// Stores `value` into the text of the attribute named `name`; false when none is.
bool colSetText(std::initializer_list<ColTextAttribute> attributes, const char* name, const char* value);

/// The index of `name` in `names` (compared exactly), or -1.
s32 colFindName(const char* name, const char* const* names, u32 count);
/// Stores a found index into `field`; false, leaving it, when the look-up found none (< 0).
inline bool colSetIndex(s32 index, u32& field) {
    if (index < 0)
        return false;
    field = u32(index);
    return true;
}

/// Adds the attribute when the text is present.
void colAddPresent(ZeXmlWriter& writer, const char* name, const ZeText& text);
void colAddInteger(ZeXmlWriter& writer, const char* name, s32 value);
void colAddReal(ZeXmlWriter& writer, const char* name, f32 value);

/// The tokens of one text run, split on spaces, tabs and line ends in a scratch copy (the parser's buffer
/// stays untouched).
class ColTokens {
public:
    /// `length` counts the terminator.
    ColTokens(const char* text, u32 length);
    ~ColTokens();
    ColTokens(const ColTokens&) = delete;
    ColTokens& operator=(const ColTokens&) = delete;

    /// The next token, zero-terminated; null after the last one.
    const char* next();

private:
    char* mpCopy = nullptr;  // from the temporary allocator
    char* mpAt = nullptr;
    char* mpEnd = nullptr;
};

/// Builds an element's text in pieces and hands it to the writer in blocks.
class ColTextOut {
public:
    explicit ColTextOut(ZeXmlWriter& writer) : mWriter(writer) {}
    /// Hands the rest to the writer.
    ~ColTextOut();
    ColTextOut(const ColTextOut&) = delete;
    ColTextOut& operator=(const ColTextOut&) = delete;

    void put(char c);
    void put(const char* text);
    void putInteger(s32 value);
    /// "%f".
    void putReal(f32 value);

private:
    void flush();

    ZeXmlWriter& mWriter;
    char mBuffer[512];
    u32 mFill = 0;
};
