#pragma once
// The flying creature's straight shot: flies from its start toward a target point, the stronger kind for
// flag 1.
#include "uShellModel.h"

class uShellModelBC : public uShellModel {
    ZE_CLASS(uShellModelBC, uShellModel)
public:
    static constexpr u8 kModelId = 0xB1;

    uShellModelBC();
    /// Kind 1 for `flag` 1, else kind 0.
    uShellModelBC(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 flag);

    static bool requestResources();
    static void releaseResources();

    ZeVector3 mTargetPos;
    cUnit* mpOwnerUnit = nullptr;  // not owned
    cUnit* mpGroupUnit = nullptr;  // not owned
};
