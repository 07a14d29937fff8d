#pragma once
// The winged creatures' lobbed shot: kind 2 for selector 1, else kind 0.
#include "uShellModelAF.h"

class uShellModelBB : public uShellModelAF {
    ZE_CLASS(uShellModelBB, uShellModelAF)
public:
    /// Kind 0 at the origin without units.
    uShellModelBB();
    /// Height factor 0 (the apex half the run above the start).
    uShellModelBB(const ZeVector3& start, const ZeVector3& target, f32 speed, u8 scatter, cUnit* owner,
                  cUnit* group, u8 selector);
    uShellModelBB(const ZeVector3& start, const ZeVector3& target, f32 heightFactor, f32 speed, u8 scatter,
                  cUnit* owner, cUnit* group, u8 selector);
    ~uShellModelBB() override;

    /// The kind that the creators' `selector` picks.
    static u8 kindOf(u8 selector) { return selector == 1 ? 2 : 0; }
    static bool requestResources();
    static void releaseResources();

    bool bindResources() override;
    void playShellSe(s32 no, const ZeVector3& pos, s32 joint, uCoord* unit) override {
        playOn(getMemberSet(MemberBB), no, pos, joint, unit);
    }
    void stopShellSe(s32 no, cUnit* unit) override { stopOn(getMemberSet(MemberBB), no, unit); }
};
