#pragma once
// The missile: a straight-flying explosive shell; selectors 0 to 2 fly type 4, 3 type 11.
#include "uShellModel40.h"

class uShellModelB4 : public uShellModel40 {
    ZE_CLASS(uShellModelB4, uShellModel40)
public:
    uShellModelB4();
    uShellModelB4(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group, u8 selector);

    /// The shell type a creator's `selector` flies.
    static u8 getTypeOf(u8 selector) { return selector == 3 ? 11 : 4; }
    static bool requestResources();
    static void releaseResources();

    bool bindResources() override;
    void playHitSe(s32 no, const ZeVector3& pos) override;
    void startFlightSe() override;
    void stopFlightSe() override;
};
