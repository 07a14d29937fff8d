#pragma once
// The online-only grenade of shot type 23.
#include "uShellModel.h"

class uShellModel19 : public uShellModel {
    ZE_CLASS(uShellModel19, uShellModel)
public:
    uShellModel19() = default;
    uShellModel19(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB, u8 type,
                  bool isRemote);

    static bool requestResources();
    static void releaseResources();

    ZeVector3 mTargetPos;
    cUnit* mpUnitA = nullptr;  // not owned
    cUnit* mpUnitB = nullptr;  // not owned
    bool mIsRemote = false;
    f32 mTimer = 0.0f;  // frames, from the grenade's timer table
};
