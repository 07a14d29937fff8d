#pragma once
// The creature's quick small straight shot: kind 3, or kind 0 for any other argument than 0.
#include "uShellModelB1.h"

class uShellModelB7 : public uShellModelB1 {
    ZE_CLASS(uShellModelB7, uShellModelB1)
public:
    static constexpr u8 kModelId = 0xB7;

    /// Kind 3 at the origin without units.
    uShellModelB7();
    /// From `start` toward `target`; argument 0 picks kind 3, any other kind 0.
    uShellModelB7(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 argument);
    ~uShellModelB7() override;

    /// The kind that the creators' `argument` picks.
    static u8 kindOf(u8 argument);
    static bool requestResources();
    static void releaseResources();

    bool bindResources() override;
};
