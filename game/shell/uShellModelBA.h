#pragma once
// The arm launcher's missile: selectors 0, 1 and 2 fly types 7, 8 and 9, anything else type 0.
#include "uShellModel40.h"

class uShellModelBA : public uShellModel40 {
    ZE_CLASS(uShellModelBA, uShellModel40)
public:
    uShellModelBA();
    uShellModelBA(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group, u8 selector);

    /// The shell type a creator's `selector` flies.
    static u8 getTypeOf(u8 selector) { return selector <= 2 ? u8(7 + selector) : 0; }
    static bool requestResources();
    static void releaseResources();

    bool bindResources() override;
    void playHitSe(s32 no, const ZeVector3& pos) override;
    void startFlightSe() override;
    void stopFlightSe() override;
};
