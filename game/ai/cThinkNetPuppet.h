/*
 * Declares the state and class tree for characters driven by another machine's messages. Messages
 * enter through pushPosition and the four starters, and the frame's think turns what they left
 * into movement, facing and aim. Position, angle and aim each have a start and an end member for
 * that blend. The starters share one private helper that leaves an action request in inherited
 * members and keeps its own record of it. Below the base sit three group classes and, generated
 * from a macro list, one final leaf per character class; these add only class info, so the shared
 * behaviour stays in the base.
 */
#pragma once
// The think of another machine's player: it follows that player's unit messages, moving the character
// smoothly to the received position, facing and aim point.
#include "ZeVector.h"
#include "cThink.h"
#include "cThinkNetPuppetState.h"

// Because there are two bases, the address of the cThinkNetPuppetState part can differ from that
// of the cThink part. Convert between them with a cast that sees the full class, not by
// reinterpreting the pointer.
class cThinkNetPuppet : public cThink, public cThinkNetPuppetState {
    // Only cThink is named as parent here; the second base is not passed to the macro.
    ZE_CLASS(cThinkNetPuppet, cThink)
public:
    /// The action codes of the starters.
    enum Code : u8 { CodeTake = 2, CodeLeave = 3, CodeGiveUp = 4, CodeThrownOut = 5 };

    // Counters, stamps and the last code start at 0 through their initialisers. The vectors have
    // none, so their first values are up to ZeVector3's default constructor.
    cThinkNetPuppet() = default;
    ~cThinkNetPuppet() override = default;

    void pushPosition(const ZeVector3& position, const ZeVector3& angles, u32 stamp) override;
    /// The frame: pending weapons, the base step, then the interpolation, facing and aim.
    bool think(uCharacter* character) override;
    /// The elevation toward the character's aim point from its joint 10, within a quarter turn up or down.
    f32 getAimPitch(uCharacter* character) override;
    // The starters run no action themselves. After a first startTake() the request flag is 1, the
    // kind and mLastStart are 2 and mStartNum is 1.
    void startTake() override { start(CodeTake); }
    void startLeave() override { start(CodeLeave); }
    void startGiveUp() override { start(CodeGiveUp); }
    void startThrownOut() override { start(CodeThrownOut); }

    // Kept apart from mTargetPos, so a running interpolation can have an end that differs from the
    // newest received position.
    ZeVector3 mEndPos;     // end point of the interpolation
    ZeVector3 mTargetPos;  // the last received position
    ZeVector3 mStartPos;   // the character's position when the interpolation started
    ZeVector3 mLastRecvPos;
    ZeVector3 mPrevRecvPos;
    // 0 is also a possible stamp value, so a zero here does not by itself show that no message has
    // come.
    u32 mLastStamp = 0;
    u32 mPrevStamp = 0;
    ZeVector3 mEndAngle;    // radians
    ZeVector3 mRecvAngle;   // the last received angles
    // Changes meaning during the blend: unlike mStartPos, it stops being the starting value once
    // smoothing has written to it.
    ZeVector3 mStartAngle;  // the angles at the start, then the smoothed facing
    ZeVector3 mEndAim;
    ZeVector3 mStartAim;
    u32 mPushNum = 0;
    // Also counts a repeat of the same code, which mLastStart alone cannot show. It wraps to 0
    // after 2^32 calls, so compare it for change, not for size.
    u32 mStartNum = 0;  // starters called
    // 0 is none of the Code values, which run from 2 to 5, so it marks that no starter has run
    // yet.
    u8 mLastStart = 0;  // code of the last starter

private:
    // There is one request slot and no queue. If startTake() is followed by startThrownOut()
    // before the request is handled, the kind is 5 and the 2 is lost, though mStartNum has risen
    // by 2.
    void start(u8 code) {
        mActReqFlag = 1;
        mActKind = code;
        // A separate copy, so the last code stays readable even if mActKind is later changed
        // elsewhere.
        mLastStart = code;
        ++mStartNum;
    }
    void turnToward(uCharacter* character);
};

/// The puppet thinks of humans, mechs and creatures.
class cThinkNetPuppetHM : public cThinkNetPuppet {
    // Adds class info only. An override placed in this class would reach the HM leaves and leave
    // the RG and GH ones alone.
    ZE_CLASS(cThinkNetPuppetHM, cThinkNetPuppet)
};
class cThinkNetPuppetRG : public cThinkNetPuppet {
    ZE_CLASS(cThinkNetPuppetRG, cThinkNetPuppet)
};
// Its leaves are spelled Gh, not GH, so a case-sensitive search for one form misses the other.
class cThinkNetPuppetGH : public cThinkNetPuppet {
    ZE_CLASS(cThinkNetPuppetGH, cThinkNetPuppet)
};

// One leaf per character class, found by the id 0x1D000000 | group << 16 | model id << 8.
#define HV_THINK_NET_PUPPET_LEAF(Name, Group)                                                                \
    class Name final : public Group {                                                                        \
        ZE_CLASS(Name, Group)                                                                                \
    };
// Each row gives leaf, group class and id. The two characters ending the name are the model id in
// hex: RG53 is 0x1D000000 | 2 << 16 | 0x53 << 8 = 0x1D025300, with the low byte left 0. A new row
// needs an unused name and id, and a trailing backslash unless it is last.
#define HV_THINK_NET_PUPPET_LEAVES(X)                                                                        \
    X(cThinkNetPuppetHM00, cThinkNetPuppetHM, 0x1D010000)                                                    \
    X(cThinkNetPuppetHM01, cThinkNetPuppetHM, 0x1D010100)                                                    \
    X(cThinkNetPuppetHM02, cThinkNetPuppetHM, 0x1D010200)                                                    \
    X(cThinkNetPuppetHM03, cThinkNetPuppetHM, 0x1D010300)                                                    \
    X(cThinkNetPuppetHM04, cThinkNetPuppetHM, 0x1D010400)                                                    \
    X(cThinkNetPuppetHM40, cThinkNetPuppetHM, 0x1D014000)                                                    \
    X(cThinkNetPuppetHM60, cThinkNetPuppetHM, 0x1D016000)                                                    \
    X(cThinkNetPuppetHM61, cThinkNetPuppetHM, 0x1D016100)                                                    \
    X(cThinkNetPuppetHM62, cThinkNetPuppetHM, 0x1D016200)                                                    \
    X(cThinkNetPuppetHM63, cThinkNetPuppetHM, 0x1D016300)                                                    \
    X(cThinkNetPuppetHM64, cThinkNetPuppetHM, 0x1D016400)                                                    \
    X(cThinkNetPuppetHM65, cThinkNetPuppetHM, 0x1D016500)                                                    \
    X(cThinkNetPuppetHM66, cThinkNetPuppetHM, 0x1D016600)                                                    \
    X(cThinkNetPuppetHM67, cThinkNetPuppetHM, 0x1D016700)                                                    \
    X(cThinkNetPuppetHM68, cThinkNetPuppetHM, 0x1D016800)                                                    \
    X(cThinkNetPuppetHM69, cThinkNetPuppetHM, 0x1D016900)                                                    \
    X(cThinkNetPuppetHM6A, cThinkNetPuppetHM, 0x1D016A00)                                                    \
    X(cThinkNetPuppetHM70, cThinkNetPuppetHM, 0x1D017000)                                                    \
    X(cThinkNetPuppetHM71, cThinkNetPuppetHM, 0x1D017100)                                                    \
    X(cThinkNetPuppetHM72, cThinkNetPuppetHM, 0x1D017200)                                                    \
    X(cThinkNetPuppetHM73, cThinkNetPuppetHM, 0x1D017300)                                                    \
    X(cThinkNetPuppetRG00, cThinkNetPuppetRG, 0x1D020000)                                                    \
    X(cThinkNetPuppetRG01, cThinkNetPuppetRG, 0x1D020100)                                                    \
    X(cThinkNetPuppetRG02, cThinkNetPuppetRG, 0x1D020200)                                                    \
    X(cThinkNetPuppetRG03, cThinkNetPuppetRG, 0x1D020300)                                                    \
    X(cThinkNetPuppetRG04, cThinkNetPuppetRG, 0x1D020400)                                                    \
    X(cThinkNetPuppetRG05, cThinkNetPuppetRG, 0x1D020500)                                                    \
    X(cThinkNetPuppetRG06, cThinkNetPuppetRG, 0x1D020600)                                                    \
    X(cThinkNetPuppetRG13, cThinkNetPuppetRG, 0x1D021300)                                                    \
    X(cThinkNetPuppetRG16, cThinkNetPuppetRG, 0x1D021600)                                                    \
    X(cThinkNetPuppetRG20, cThinkNetPuppetRG, 0x1D022000)                                                    \
    X(cThinkNetPuppetRG30, cThinkNetPuppetRG, 0x1D023000)                                                    \
    X(cThinkNetPuppetRG31, cThinkNetPuppetRG, 0x1D023100)                                                    \
    X(cThinkNetPuppetRG32, cThinkNetPuppetRG, 0x1D023200)                                                    \
    X(cThinkNetPuppetRG34, cThinkNetPuppetRG, 0x1D023400)                                                    \
    X(cThinkNetPuppetRG37, cThinkNetPuppetRG, 0x1D023700)                                                    \
    X(cThinkNetPuppetRG40, cThinkNetPuppetRG, 0x1D024000)                                                    \
    X(cThinkNetPuppetRG50, cThinkNetPuppetRG, 0x1D025000)                                                    \
    X(cThinkNetPuppetRG51, cThinkNetPuppetRG, 0x1D025100)                                                    \
    X(cThinkNetPuppetRG53, cThinkNetPuppetRG, 0x1D025300)                                                    \
    X(cThinkNetPuppetRG54, cThinkNetPuppetRG, 0x1D025400)                                                    \
    X(cThinkNetPuppetRG55, cThinkNetPuppetRG, 0x1D025500)                                                    \
    X(cThinkNetPuppetRG56, cThinkNetPuppetRG, 0x1D025600)                                                    \
    X(cThinkNetPuppetRG66, cThinkNetPuppetRG, 0x1D026600)                                                    \
    X(cThinkNetPuppetRG80, cThinkNetPuppetRG, 0x1D028000)                                                    \
    X(cThinkNetPuppetRG81, cThinkNetPuppetRG, 0x1D028100)                                                    \
    X(cThinkNetPuppetRG82, cThinkNetPuppetRG, 0x1D028200)                                                    \
    X(cThinkNetPuppetRG84, cThinkNetPuppetRG, 0x1D028400)                                                    \
    X(cThinkNetPuppetRGE0, cThinkNetPuppetRG, 0x1D02E000)                                                    \
    X(cThinkNetPuppetRGE2, cThinkNetPuppetRG, 0x1D02E200)                                                    \
    X(cThinkNetPuppetGhA0, cThinkNetPuppetGH, 0x1D03A000)                                                    \
    X(cThinkNetPuppetGhA1, cThinkNetPuppetGH, 0x1D03A100)                                                    \
    X(cThinkNetPuppetGhA2, cThinkNetPuppetGH, 0x1D03A200)                                                    \
    X(cThinkNetPuppetGhA3, cThinkNetPuppetGH, 0x1D03A300)                                                    \
    X(cThinkNetPuppetGhA4, cThinkNetPuppetGH, 0x1D03A400)
// Adapts the three-column row to the two-argument leaf macro. The id is dropped, as the class
// declaration has no use for it.
#define HV_THINK_NET_PUPPET_DECLARE(Name, Group, Id) HV_THINK_NET_PUPPET_LEAF(Name, Group)
// No semicolon is needed, since each expanded class brings its own. Both helper macros must still
// be defined at this point; the list itself stays defined afterwards, so an including source can
// expand it again with another macro that uses the ids.
HV_THINK_NET_PUPPET_LEAVES(HV_THINK_NET_PUPPET_DECLARE)
#undef HV_THINK_NET_PUPPET_DECLARE
#undef HV_THINK_NET_PUPPET_LEAF
