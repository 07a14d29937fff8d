#pragma once
// The inflate step and end check shared by the archive entry inflaters.
#include "ZeTypes.h"

#include <zlib.h>

/// Inflates on past an entry's last byte, `feed` () → bool giving the inflater more input: true when
/// the zlib stream ends there with its checksum and no further byte.
template <class Feed>
bool fwInflateEnds(z_stream& zlib, Feed&& feed) {
    unsigned char extra = 0;
    for (;;) {
        zlib.next_out = &extra;
        zlib.avail_out = 1;
        if (zlib.avail_in == 0 && !feed())
            return false;
        const int status = inflate(&zlib, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            return zlib.avail_out == 1;
        if ((status != Z_OK && status != Z_BUF_ERROR) || zlib.avail_out == 0)
            return false;
    }
}

/// Inflates up to `size` bytes of an entry of `unpackedSize` bytes into `destination`, `feed` () → bool
/// giving the inflater more input. Broken data, and a stream that does not end exactly at the unpacked
/// size with its checksum, deliver nothing and set `broken`.
template <class Feed>
u32 fwInflateRead(z_stream& zlib, void* destination, u32 size, u32 unpackedSize, u32& delivered, bool& broken,
                  Feed&& feed) {
    if (size > unpackedSize - delivered)
        size = unpackedSize - delivered;
    zlib.next_out = static_cast<Bytef*>(destination);
    zlib.avail_out = size;
    bool isEnd = false;
    while (zlib.avail_out != 0) {
        if (zlib.avail_in == 0 && !feed()) {
            broken = true;
            break;
        }
        const int status = inflate(&zlib, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            isEnd = true;
            break;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            broken = true;
            break;
        }
    }
    const u32 produced = size - zlib.avail_out;
    delivered += produced;
    if (broken || (delivered == unpackedSize ? !(isEnd || fwInflateEnds(zlib, feed)) : isEnd)) {
        broken = true;
        return 0;
    }
    return produced;
}
