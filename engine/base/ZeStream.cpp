/*
 * Implements the forward skip over a stream through its virtual calls.
 */
#include "ZeStream.h"

ZE_CLASS_DEFINE(ZeStream, ZeObject, Default)

void skipStream(ZeStream& stream, s32 n) {
    if (n <= 0)
        return;
    if (stream.isSeekable()) {
        stream.seek(n, ZeStream::OriginCurrent);
        return;
    }
    u8 discard[1024];
    while (n > 0) {
        // When reads are filled, 2500 bytes go as 1024, 1024 and 452.
        const u32 piece = n < s32(sizeof(discard)) ? u32(n) : u32(sizeof(discard));
        const u32 got = stream.read(discard, piece);
        // Without this exit the loop would never end on an exhausted stream.
        if (got == 0)
            return;
        n -= s32(got);
    }
}
