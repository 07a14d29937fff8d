#pragma once
// The end check shared by the archive entry inflaters.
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
