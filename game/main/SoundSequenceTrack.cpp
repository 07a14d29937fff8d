/*
 * Interprets one line of a sequence's byte code as a small state machine. Starting a track places
 * the program counter, then each run executes opcodes until a wait, handing sound numbers to the
 * callback. The counter, loop point and current number persist between runs.
 */
#include "SoundSequenceTrack.h"

#include "rSoundSeq.h"

void SoundSequenceTrack::start(const rSoundSeq& sequence, u32 index) {
    *this = SoundSequenceTrack();
    u32 offset = 0;
    // The reset above leaves the track not running when this fails.
    if (!sequence.getLineOffset(index, offset) || !Off32<u8>(offset).get(sequence.getCode()))
        return;
    mPc = offset;
    mIsRunning = true;
}

// Runs the track's code from `mPc` up to its next wait; a missing operand, an unknown opcode or `kOpcodeMax`
// opcodes without a wait end the whole player.
SoundSequenceTrack::Result SoundSequenceTrack::run(const ZeByteSpan& code, Play play, void* context) {
    auto operand = [&](u8& value) { return code.read(mPc++, value); };
    for (u32 count = 0; count < kOpcodeMax; ++count) {
        u8 opcode = 0;
        if (!code.read(mPc++, opcode))
            return ResultEndPlayer;
        u8 value = 0;
        switch (opcode) {
        case OpNumber:
            if (!operand(value))
                return ResultEndPlayer;
            mRequestNo = value;
            break;
        case OpPlay:
            play(context, mRequestNo);
            break;
        case OpValue1:
        case OpValue0:
            if (!operand(value))
                return ResultEndPlayer;
            // The values are only stored here; playing passes the number alone.
            mValue[opcode == OpValue0 ? 0 : 1] = value;
            break;
        case OpWait:
            if (!operand(value))
                return ResultEndPlayer;
            mWait = f32(value);
            // The code C1 05 C2 C5 0A plays number 5, then waits 10 frames; the next run continues
            // behind it.
            return ResultWait;
        case OpLoopPoint:
            // The counter is already past the opcode, so a loop resumes at the one after it.
            mLoop = s32(mPc);
            break;
        case OpLoop:
            if (mLoop < 0)
                return ResultEndPlayer;
            mPc = u32(mLoop);
            break;
        default:
            return ResultEndPlayer;
        }
    }
    return ResultEndPlayer;
}
