#pragma once
// What the resource targets share: the choice between a file and its document by the first input byte, and
// the round trip of what loaded, written and loaded again into a fresh object.
#include "ZeMemoryStream.h"

#include <cstddef>
#include <cstdint>

/// Loads the input after its first byte as `Native` (first byte even) or `Document` (odd), which derives
/// from it, and hands what loaded to `use`.
template <class Native, class Document, class Use>
int fuzzLoadEither(const uint8_t* data, size_t size, Use&& use) {
    if (size < 1 || size > 1 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data + 1), u32(size - 1), ZeMemoryStream::AccessRead);
    if ((data[0] & 1) == 0) {
        Native resource;
        if (resource.load(in))
            use(static_cast<Native&>(resource));
        return 0;
    }
    Document resource;
    if (resource.load(in))
        use(static_cast<Native&>(resource));
    return 0;
}

/// Writes with `save` (true when the write worked), loads the bytes into a new `Copy` and traps unless both
/// worked and `isSame(copy)` holds. Without `reload` only the write is checked.
template <class Copy, class Save, class Same>
void fuzzReload(Save&& save, Same&& isSame, bool reload = true) {
    ZeMemoryStream out;
    if (!save(out))
        __builtin_trap();
    if (!reload)
        return;
    ZeMemoryStream in(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
    Copy copy;
    if (!copy.load(in) || !isSame(copy))
        __builtin_trap();
}
