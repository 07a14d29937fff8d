#pragma once
// The flying creature's straight shot: kind 1 for its stronger shot, else kind 0.
#include "uShellModelB1.h"

class uShellModelBC : public uShellModelB1 {
    ZE_CLASS(uShellModelBC, uShellModelB1)
public:
    static constexpr u8 kModelId = 0xB1;

    /// Kind 0 at the origin without units.
    uShellModelBC();
    /// From `start` toward `target`; flag 1 picks kind 1, any other kind 0.
    uShellModelBC(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 argument);
    ~uShellModelBC() override;

    /// The kind that the creators' `argument` picks.
    static u8 kindOf(u8 argument);
    static bool requestResources();
    static void releaseResources();

    bool bindResources() override;
};
