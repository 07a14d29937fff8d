#pragma once
// The grenade that bursts on its timer.
#include "uShellModel.h"

class uShellModel01G : public uShellModel01 {
    ZE_CLASS(uShellModel01G, uShellModel01)
public:
    uShellModel01G() = default;
    uShellModel01G(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB, u8 type,
                   bool isRemote);

    static bool requestResources();
    static void releaseResources();

    ZeVector3 mTargetPos;
    cUnit* mpUnitA = nullptr;  // not owned
    cUnit* mpUnitB = nullptr;  // not owned
    bool mIsRemote = false;
    f32 mTimer = 0.0f;  // frames, from the grenade's timer table
};
