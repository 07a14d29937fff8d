#pragma once
// The arm launcher's missile.
#include "uShellModel.h"

class uShellModelBA : public uShellModel40 {
    ZE_CLASS(uShellModelBA, uShellModel40)
public:
    static constexpr u8 kEntry = 8;  // its entry of the model projectiles' table

    uShellModelBA() = default;
    uShellModelBA(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 netMode);

    static bool requestResources();
    static void releaseResources();

    u8 mNetMode = 0;
};
