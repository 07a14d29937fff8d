#pragma once
// Buffered little-endian writer in front of a stream, with the object-reference table that turns
// pointers into 32-bit output offsets and patches references written before their target.
#include "ZeTypes.h"

class ZeStream;

class ZeStreamWriter {
public:
    static constexpr u32 kDefaultBufferSize = 4096;
    static constexpr u32 kDefaultRefCapacity = 4096;
    static constexpr u32 kScopeNum = 64;  // the outermost scope and 63 nested ones

    /// The buffer (`bufferSize` bytes) and the reference table (`refCapacity` entries) come from the
    /// temporary allocator.
    explicit ZeStreamWriter(ZeStream& stream, u32 bufferSize = kDefaultBufferSize,
                            u32 refCapacity = kDefaultRefCapacity);
    /// Writes out what is still buffered.
    virtual ~ZeStreamWriter();
    ZeStreamWriter(const ZeStreamWriter&) = delete;
    ZeStreamWriter& operator=(const ZeStreamWriter&) = delete;

    virtual void writeU16(u16 value);
    virtual void writeU32(u32 value);
    virtual void writeU64(u64 value);
    virtual void writeS16(s16 value);
    virtual void writeS32(s32 value);
    virtual void writeS64(s64 value);
    virtual void writeF32(f32 value);
    virtual void writeF64(f64 value);
    /// A block smaller than the buffer is buffered, a larger one goes straight to the stream; returns
    /// `size`, or what the stream took of a direct write.
    virtual u32 write(const void* bytes, u32 size);
    virtual void flush();
    /// The logical output position: the stream's position plus the bytes buffered.
    virtual u32 tell();
    /// Flushes, then seeks the stream (origins of `ZeStream`).
    virtual u32 seek(s32 position, u32 origin);
    /// The stream's size; buffered bytes are not counted.
    virtual u32 getSize();
    void writeU8(u8 value);
    /// The characters and a terminating zero byte.
    void writeString(const char* text);
    /// Writes zero bytes until `tell` is a multiple of `alignment` (a power of two).
    void align(u32 alignment);

    /// Opens a reference scope based at `tell`, which sees only the entries made inside it; false when
    /// 63 scopes are open already (nothing is opened then, and nothing must be closed).
    bool pushScope();
    /// Closes the innermost scope and drops its entries.
    void popScope();
    /// Writes a 32-bit reference: the offset of an object already written in this scope, 0 for null, or
    /// a placeholder 0 that `resolveObjectRef` patches. False when the table was full, so the
    /// placeholder will stay 0.
    bool writeObjectRef(const void* object);
    /// Called just before `object` is written, at the output position: patches its pending
    /// placeholders with the offset from the scope's base and returns true. False for null, for an
    /// object already written in this scope, and when the table is full. An object never referenced
    /// before is recorded at its absolute position.
    bool resolveObjectRef(const void* object);

    u32 getScopeDepth() const { return mDepth; }
    /// Entries of the reference table; 0 when it could not be allocated.
    u32 getRefCapacity() const { return mEntryCapacity; }

private:
    struct Scope {
        u32 mFirst = 0;  // the scope's first entry
        u32 mCount = 0;  // entries in use, the outer scopes' included
        u32 mBase = 0;   // output position the scope's offsets count from
    };
    struct Entry {
        const void* mpObject;
        u32 mWord;  // bit 31 pending, bits 0-30 a position
    };
    static constexpr u32 kPending = 0x80000000u;

    template <class T>
    void writeValue(T value);
    /// The current scope's first entry for `object` (the first resolved one with `resolvedOnly`), or null.
    Entry* findEntry(const void* object, bool resolvedOnly);
    /// Writes `value` over the placeholder at `position`: in the buffer, or by seeking back and forth.
    void patch(u32 position, u32 value);

    ZeStream& mStream;  // not owned
    u8* mpBuffer = nullptr;
    u32 mFill = 0;
    u32 mCapacity = 0;
    Scope mScopes[kScopeNum];
    u32 mDepth = 0;  // index of the current scope
    Entry* mpEntries = nullptr;
    u32 mEntryCapacity = 0;
};
