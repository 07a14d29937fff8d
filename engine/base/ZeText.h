#pragma once
// Reference-counted, immutable text; the empty text is a null handle.
#include "ZeTypes.h"

class ZeText {
public:
    ZeText() = default;
    explicit ZeText(const char* text) { set(text); }
    ZeText(const ZeText& other) { assign(other); }
    ZeText& operator=(const ZeText& other) {
        assign(other);
        return *this;
    }
    ~ZeText() { release(); }

    /// Builds a fresh record; does not release what the handle held (for fresh handles).
    void set(const char* text);
    /// Drops this handle's reference; the handle becomes empty.
    void release();
    void assign(const char* text);
    void assign(const ZeText& other);
    void append(const char* text);
    void format(const char* format, ...) ZE_PRINTF_FORMAT(2, 3);
    /// A new text: the characters of `a` followed by those of `b`.
    static ZeText concat(const ZeText& a, const ZeText& b);

    /// The characters; never null ("" for the empty text).
    const char* c_str() const { return mpRecord ? mpRecord->mChars : ""; }
    u32 length() const { return mpRecord ? mpRecord->mLength : 0; }
    bool isEmpty() const { return mpRecord == nullptr; }
    u32 getRefCount() const { return mpRecord ? mpRecord->mCount : 0; }
    /// Identity of the shared record, for sharing checks.
    const void* record() const { return mpRecord; }

private:
    struct Record {
        u32 mCount;
        u32 mLength;
        char mChars[1];  // mLength characters and a terminator
    };

    static Record* makeRecord(const char* first, u32 firstLength, const char* second, u32 secondLength);

    Record* mpRecord = nullptr;
};
