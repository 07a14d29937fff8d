#pragma once
// The sickle-armed creature's small lobbed shot: kind 1 for selector 0, else kind 0.
#include "uShellModelAF.h"

class uShellModelB6 : public uShellModelAF {
    ZE_CLASS(uShellModelB6, uShellModelAF)
public:
    /// Kind 1 at the origin without units.
    uShellModelB6();
    /// Height factor 0, speed 10, no scatter.
    uShellModelB6(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 selector);
    uShellModelB6(const ZeVector3& start, const ZeVector3& target, f32 heightFactor, f32 speed, u8 scatter,
                  cUnit* owner, cUnit* group, u8 selector);
    ~uShellModelB6() override;

    /// The kind that the creators' `selector` picks.
    static u8 kindOf(u8 selector) { return selector == 0 ? 1 : 0; }
    static bool requestResources();
    static void releaseResources();

    bool bindResources() override;
    void playShellSe(s32 no, const ZeVector3& pos, s32 joint, uCoord* unit) override {
        playOn(getMemberSet(MemberB6), no, pos, joint, unit);
    }
    void stopShellSe(s32 no, cUnit* unit) override { stopOn(getMemberSet(MemberB6), no, unit); }
};
