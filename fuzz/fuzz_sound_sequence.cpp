// Sound sequences as the game's sequence players run them: the file is kept whole and every line of the
// first 32 is stepped for a few hundred frames, so that a line offset, an operand or a loop that leads
// outside the byte code is caught by the sanitizers and a loop without a wait cannot hang a frame.
#include "SoundSequenceTrack.h"
#include "ZeMemoryStream.h"
#include "rSoundSeq.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr u32 kLineMax = 32;
constexpr u32 kFrameNum = 300;

void play(void* context, s32 number) { *static_cast<s32*>(context) += number; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16)
        return 0;
    std::vector<u8> bytes(data, data + size);
    ZeMemoryStream stream(bytes.data(), u32(size), ZeMemoryStream::AccessRead);
    rSoundSeq sequence;
    if (!sequence.load(stream))
        return 0;
    const u32 lines = sequence.getLineNum() < kLineMax ? sequence.getLineNum() : kLineMax;
    SoundSequenceTrack tracks[kLineMax];
    for (u32 line = 0; line < lines; ++line)
        tracks[line].start(sequence, line);
    const ZeByteSpan code = sequence.getCode();
    s32 played = 0;
    for (u32 frame = 0; frame < kFrameNum; ++frame) {
        bool ended = false;
        for (u32 line = 0; line < lines; ++line) {
            SoundSequenceTrack& track = tracks[line];
            if (!track.mIsRunning)
                continue;
            if (track.mWait == 0.0f && track.run(code, play, &played) == SoundSequenceTrack::ResultEndPlayer)
                ended = true;
            if (track.mWait > 0.0f)
                track.mWait = track.mWait > 1.0f ? track.mWait - 1.0f : 0.0f;
        }
        if (ended)
            break;
    }
    volatile s32 sink = played;
    (void)sink;
    return 0;
}
