#pragma once
// The grenade of shot types 3 to 5.
#include "uShellModel.h"

class uShellModel08 : public uShellModel {
    ZE_CLASS(uShellModel08, uShellModel)
public:
    uShellModel08() = default;
    uShellModel08(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB, u8 type,
                  bool isRemote);

    static bool requestResources();
    static void releaseResources();

    ZeVector3 mTargetPos;
    cUnit* mpUnitA = nullptr;  // not owned
    cUnit* mpUnitB = nullptr;  // not owned
    bool mIsRemote = false;
    f32 mTimer = 0.0f;  // frames, from the grenade's timer table
};
