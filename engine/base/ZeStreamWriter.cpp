/*
 * Gathers output in a buffer ahead of the stream and turns object pointers into offsets. A
 * reference to an object not yet written leaves a zero in the output and a pending table entry;
 * resolveObjectRef, called right before the object is written, fills those zeros in. Scopes are
 * stacked ranges of one shared table. Positions come from the stream's position plus the buffered
 * bytes, so moving the stream directly while bytes are buffered would misplace them.
 */
#include "ZeStreamWriter.h"

#include "ZeMemory.h"
#include "ZeStream.h"

#include <cstring>

ZeStreamWriter::ZeStreamWriter(ZeStream& stream, u32 bufferSize, u32 refCapacity)
    : mStream(stream), mCapacity(bufferSize), mEntryCapacity(refCapacity) {
    mpBuffer = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, mCapacity, 16));
    // With capacity 0, values and blocks go straight to the stream.
    if (!mpBuffer)
        mCapacity = 0;
    mpEntries = static_cast<Entry*>(zeAlloc(ZeHeapSlot::Temp, sizeof(Entry) * size_t(mEntryCapacity), 16));
    if (!mpEntries)
        mEntryCapacity = 0;
}

ZeStreamWriter::~ZeStreamWriter() {
    // Must precede the frees, since it reads mpBuffer.
    flush();
    zeFree(mpBuffer);
    zeFree(mpEntries);
}

template <class T>
void ZeStreamWriter::writeValue(T value) {
    if (mCapacity - mFill < sizeof(T))
        flush();
    // The check above has flushed by now, so a direct write keeps the output in order.
    if (mCapacity < sizeof(T)) {
        mStream.write(&value, sizeof(T));
        return;
    }
    std::memcpy(mpBuffer + mFill, &value, sizeof(T));
    mFill += sizeof(T);
}

void ZeStreamWriter::writeU8(u8 value) { writeValue(value); }
void ZeStreamWriter::writeU16(u16 value) { writeValue(value); }
void ZeStreamWriter::writeU32(u32 value) { writeValue(value); }
void ZeStreamWriter::writeU64(u64 value) { writeValue(value); }
void ZeStreamWriter::writeS16(s16 value) { writeValue(value); }
void ZeStreamWriter::writeS32(s32 value) { writeValue(value); }
void ZeStreamWriter::writeS64(s64 value) { writeValue(value); }
void ZeStreamWriter::writeF32(f32 value) { writeValue(value); }
void ZeStreamWriter::writeF64(f64 value) { writeValue(value); }

u32 ZeStreamWriter::write(const void* bytes, u32 size) {
    // The sum is 64-bit so that a huge size cannot wrap. With capacity 4096 and 4000 bytes
    // buffered, a block of 96 flushes first and is then buffered alone.
    if (u64(mFill) + size >= mCapacity)
        flush();
    if (size < mCapacity) {
        std::memcpy(mpBuffer + mFill, bytes, size);
        mFill += size;
        return size;
    }
    return mStream.write(bytes, size);
}

void ZeStreamWriter::flush() {
    if (mFill)
        mStream.write(mpBuffer, mFill);
    mFill = 0;
}

u32 ZeStreamWriter::tell() { return mStream.tell() + mFill; }

u32 ZeStreamWriter::seek(s32 position, u32 origin) {
    flush();
    return mStream.seek(position, origin);
}

u32 ZeStreamWriter::getSize() { return mStream.getSize(); }

void ZeStreamWriter::writeString(const char* text) {
    // Null is written like an empty string, as one zero byte.
    if (!text)
        text = "";
    write(text, u32(std::strlen(text)) + 1);
}

void ZeStreamWriter::align(u32 alignment) {
    while (alignment && tell() % alignment != 0)
        writeU8(0);
}

bool ZeStreamWriter::pushScope() {
    if (mDepth + 1 >= kScopeNum)
        return false;
    Scope& inner = mScopes[mDepth + 1];
    // Starting at the outer scope's count hides its entries and stacks new ones above them;
    // popScope drops those simply by returning to the outer count.
    inner.mFirst = mScopes[mDepth].mCount;
    inner.mCount = mScopes[mDepth].mCount;
    inner.mBase = tell();
    ++mDepth;
    return true;
}

void ZeStreamWriter::popScope() {
    if (mDepth > 0)
        --mDepth;
}

ZeStreamWriter::Entry* ZeStreamWriter::findEntry(const void* object, bool resolvedOnly) {
    const Scope& scope = mScopes[mDepth];
    for (u32 i = scope.mFirst; i < scope.mCount; ++i) {
        if (mpEntries[i].mpObject == object && !(resolvedOnly && (mpEntries[i].mWord & kPending)))
            return &mpEntries[i];
    }
    return nullptr;
}

bool ZeStreamWriter::writeObjectRef(const void* object) {
    if (!object) {
        writeU32(0);
        return true;
    }
    if (const Entry* written = findEntry(object, true)) {
        writeU32(written->mWord);
        return true;
    }
    Scope& scope = mScopes[mDepth];
    const bool isRecorded = scope.mCount < mEntryCapacity;
    // Pending entries are not reused: each placeholder needs its own, even for the same object.
    // The position must be taken before writeU32 moves it.
    if (isRecorded)
        mpEntries[scope.mCount++] = Entry{object, tell() | kPending};
    writeU32(0);
    return isRecorded;
}

bool ZeStreamWriter::resolveObjectRef(const void* object) {
    if (!object)
        return false;
    Scope& scope = mScopes[mDepth];
    const u32 position = tell();
    Entry* entry = findEntry(object, false);
    if (!entry) {
        if (scope.mCount >= mEntryCapacity)
            return false;
        mpEntries[scope.mCount++] = Entry{object, position};
        return true;
    }
    // The first entry speaks for all of them, because resolving clears every pending one together
    // and later references reuse the resolved word.
    if (!(entry->mWord & kPending))
        return false;
    // Every placeholder still pending for the object gets the offset, not only the first.
    const u32 value = position - scope.mBase;
    for (Entry* end = mpEntries + scope.mCount; entry < end; ++entry) {
        if (entry->mpObject == object && (entry->mWord & kPending)) {
            // With mBase 100 and the object at 160, a placeholder at 120 receives 60; the mask
            // strips the pending bit from its position.
            patch(entry->mWord & ~kPending, value);
            // Without the pending bit, later references in this scope write this offset at once.
            entry->mWord = value;
        }
    }
    return true;
}

void ZeStreamWriter::patch(u32 position, u32 value) {
    // The stream's position is where the buffer's first byte will land. writeValue flushes rather
    // than split a value, so a placeholder lies wholly on one side of it.
    const u32 flushed = mStream.tell();
    if (position >= flushed) {
        std::memcpy(mpBuffer + (position - flushed), &value, sizeof(value));
        return;
    }
    // Taken before seeking, while tell still gives the end of the output.
    const u32 end = tell();
    seek(s32(position), ZeStream::OriginBegin);
    writeU32(value);
    // This seek also flushes the patched word into place before the position returns to the end.
    seek(s32(end), ZeStream::OriginBegin);
}
