#pragma once
// One line of a sound sequence: its interpreter state and the step that runs its byte code.
#include "ZeOffset.h"

class rSoundSeq;

struct SoundSequenceTrack {
    enum Result : u32 { ResultWait, ResultEndPlayer };
    enum Opcode : u8 {
        OpNumber = 0xC1,
        OpPlay = 0xC2,
        OpValue1 = 0xC3,
        OpValue0 = 0xC4,
        OpWait = 0xC5,
        OpLoopPoint = 0xC6,
        OpLoop = 0xC7,
    };
    static constexpr u32 kOpcodeMax = 1024;  // opcodes one line may run in one frame without a wait

    using Play = void (*)(void* context, s32 number);

    /// Line `index` of `sequence` from its start; a line whose offset lies outside the byte code never runs.
    void start(const rSoundSeq& sequence, u32 index);
    /// Interprets opcodes from the program counter until a wait. An ending byte, an operand or opcode past
    /// the code, a loop without a loop point or `kOpcodeMax` opcodes without a wait end the player.
    Result run(const ZeByteSpan& code, Play play, void* context);

    u32 mPc = 0;       // offset into the byte code
    s32 mLoop = -1;    // offset of the loop point, -1 none
    f32 mWait = 0.0f;  // frames
    s32 mRequestNo = -1;
    s32 mValue[2] = {-1, -1};  // set by 0xC4 and 0xC3
    bool mIsRunning = false;
};
