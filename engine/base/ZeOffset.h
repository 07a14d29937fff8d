#pragma once
// Bounded views of loaded file images and the typed 32-bit offsets that point into them.
#include "ZeTypes.h"

#include <cstring>
#include <type_traits>

/// A run of bytes that offsets are relative to: a whole image, a block, a string area, command memory.
class ZeByteSpan {
public:
    constexpr ZeByteSpan() = default;
    constexpr ZeByteSpan(const void* data, u32 size) : mpData(static_cast<const u8*>(data)), mSize(size) {}

    /// True when `bytes` bytes starting `offset` bytes in lie inside the span.
    constexpr bool contains(u32 offset, u64 bytes) const {
        return offset <= mSize && bytes <= mSize - offset;
    }
    /// The part from `offset` on with `size` bytes, or an empty span when it does not fit.
    ZeByteSpan sub(u32 offset, u32 size) const {
        return contains(offset, size) ? ZeByteSpan(mpData + offset, size) : ZeByteSpan();
    }
    /// Copies a little-endian value out of the span; false when it does not fit.
    template <class T>
    bool read(u32 offset, T& value) const {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!contains(offset, sizeof(T)))
            return false;
        std::memcpy(&value, mpData + offset, sizeof(T));
        return true;
    }

    const u8* data() const { return mpData; }
    u32 size() const { return mSize; }
    bool empty() const { return mSize == 0; }

private:
    const u8* mpData = nullptr;
    u32 mSize = 0;
};

/// A 32-bit field of a file image that names a place of `T` records relative to a base span. It keeps its
/// file value; `get` checks it against the base before handing out an address.
template <class T>
class Off32 {
public:
    constexpr Off32() = default;
    constexpr explicit Off32(u32 value) : mValue(value) {}

    u32 raw() const { return mValue; }
    /// The first of `count` records at this offset, or null when they do not lie inside `base` or the
    /// offset does not keep the record's alignment.
    const T* get(const ZeByteSpan& base, u32 count = 1) const {
        if (!base.contains(mValue, u64(sizeof(T)) * count))
            return nullptr;
        const u8* address = base.data() + mValue;
        if (reinterpret_cast<uintptr_t>(address) % alignof(T) != 0)
            return nullptr;
        return reinterpret_cast<const T*>(address);
    }

private:
    u32 mValue = 0;
};

static_assert(sizeof(Off32<u64>) == 4, "an offset field is four bytes in every file format");
