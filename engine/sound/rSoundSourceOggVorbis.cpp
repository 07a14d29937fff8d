/*
 * Finds the format, length and loop points of an Ogg Vorbis source by letting vorbisfile parse it.
 * Four callbacks stand in for stdio and map onto the source's read and a position, so the decoder
 * works alike on memory and on a file. The cursor they share lives on parseHeader's stack, so the
 * decoder is cleared before that call returns.
 */
#include "rSoundSourceOggVorbis.h"

#include "rSoundSourceADPCM.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

ZE_CLASS_DEFINE(rSoundSourceOggVorbis, rSoundSource, Resource)
ZE_CLASS_DEFINE(rSoundSourceMusic, rSoundSourceADPCM, Resource)
ZE_CLASS_DEFINE(rSoundSourceMusicInterMediate, rSoundSourceMusic, Resource)
ZE_CLASS_DEFINE(rSoundSourceEnvironment, rSoundSourceADPCM, Resource)
ZE_CLASS_DEFINE(rSoundSourceEnvironmentInterMediate, rSoundSourceEnvironment, Resource)

namespace {

/// The decoder's data source: the source and the read position it advances.
struct OggCursor {
    rSoundSource* mpSource;
    u32* mpPosition;
};

// vorbisfile asks for items of one byte, so the byte count from read is also the item count; 0
// means the end.
size_t oggRead(void* buffer, size_t size, size_t count, void* datasource) {
    auto* cursor = static_cast<OggCursor*>(datasource);
    return cursor->mpSource->read(cursor->mpPosition, u32(size * count), buffer);
}

// Only the low 32 bits of the offset count. A target at or past the end leaves the position on the last
// byte and reports failure.
int oggSeek(void* datasource, ogg_int64_t offset, int origin) {
    auto* cursor = static_cast<OggCursor*>(datasource);
    const u32 whole = cursor->mpSource->getWholeSize();
    // Unsigned wrap makes negative offsets work: -10 from the end of 1,000 bytes is 4,294,967,286
    // + 1,000, which wraps to 990.
    const u32 low = u32(offset);
    u32 target = 0;
    if (origin == SEEK_SET)
        target = low;
    else if (origin == SEEK_CUR)
        target = low + cursor->mpSource->getReadPosition();
    else if (origin == SEEK_END)
        target = low + whole;
    if (target < whole) {
        *cursor->mpPosition = target;
        // vorbisfile takes -1 as failure and other results as success. Its opening probe, a seek
        // by 0 from the current position, must succeed here or the totals in parseHeader would be
        // unavailable.
        return int(target);
    }
    *cursor->mpPosition = whole - 1;
    return -1;
}

// ov_clear calls this, but parseHeader closes the source itself, which keeps the open count
// balanced.
int oggClose(void*) { return 0; }

long oggTell(void* datasource) { return long(*static_cast<OggCursor*>(datasource)->mpPosition); }

/// The number after `key` in the first comment that holds it, or -1.
s32 commentNumber(const vorbis_comment* comments, const char* key) {
    const size_t keyLength = std::strlen(key);
    for (int i = 0; comments && i < comments->comments; ++i) {
        const char* text = comments->user_comments[i];
        const size_t length = size_t(comments->comment_lengths[i]);
        for (size_t at = 0; text && at + keyLength <= length; ++at) {
            if (std::memcmp(text + at, key, keyLength) != 0)
                continue;
            // Comment text is measured by its length, while strtol needs an end mark, so at most
            // 15 characters go into a zeroed buffer: "LoopStart=44100" gives 44100.
            char digits[16] = {};
            std::memcpy(digits, text + at + keyLength, std::min(sizeof(digits) - 1, length - at - keyLength));
            return s32(std::strtol(digits, nullptr, 10));
        }
    }
    return -1;
}

}  // namespace

bool rSoundSourceOggVorbis::parseHeader() {
    open();
    // The cursor must advance mReadPosition itself, because oggSeek takes the current position
    // from the source and not from the cursor.
    OggCursor cursor{this, &mReadPosition};
    const ov_callbacks callbacks{oggRead, oggSeek, oggClose, oggTell};
    OggVorbis_File file;
    const int result = ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks);
    const vorbis_info* info = result < 0 ? nullptr : ov_info(&file, -1);
    if (info) {
        mChannelNum = u32(info->channels);
        mBitsPerSample = 0;
        mBitRate = u32(info->bitrate_nominal);
        mDuration = f32(ov_time_total(&file, -1));
        mSampleNum = u32(ov_pcm_total(&file, -1));
        const vorbis_comment* comments = ov_comment(&file, -1);
        mLoopStart = commentNumber(comments, "LoopStart=");
        mLoopEnd = commentNumber(comments, "LoopEnd=");
    }
    ov_clear(&file);
    close();
    return info ? true : fail("no Vorbis headers", 0);
}
