#pragma once
// The option-part mech's launcher shell: flag 0 flies type 10, any other type 0.
#include "uShellModel40.h"

class uShellModelB5 : public uShellModel40 {
    ZE_CLASS(uShellModelB5, uShellModel40)
public:
    uShellModelB5();
    uShellModelB5(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group, u8 flag);

    /// The shell type a creator's `flag` flies.
    static u8 getTypeOf(u8 flag) { return flag == 0 ? 10 : 0; }
    static bool requestResources();
    static void releaseResources();

    bool bindResources() override;
    void playHitSe(s32 no, const ZeVector3& pos) override;
    void startFlightSe() override;
    void stopFlightSe() override;
};
