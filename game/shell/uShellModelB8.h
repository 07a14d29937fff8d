#pragma once
// The heavy straight shot of a creature and of the creature-bodied mech: types 0-3 pick kinds 2, 4, 5 and 6.
#include "uShellModelB1.h"

class uShellModelB8 : public uShellModelB1 {
    ZE_CLASS(uShellModelB8, uShellModelB1)
public:
    static constexpr u8 kModelId = 0xB8;

    /// Kind 2 at the origin without units.
    uShellModelB8();
    /// From `start` toward `target`; types 0-3 pick kinds 2, 4, 5 and 6, any other kind 0.
    uShellModelB8(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 argument);
    ~uShellModelB8() override;

    /// The kind that the creators' `argument` picks.
    static u8 kindOf(u8 argument);
    static bool requestResources();
    static void releaseResources();

    bool bindResources() override;
};
