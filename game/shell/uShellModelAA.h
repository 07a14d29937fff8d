#pragma once
// The cloth shell a stage launcher fires; it has no resources of its own yet, so its set-up fails and it
// ends on its first frame.
#include "uShellModel.h"

class uShellModelAA : public uShellModel {
    ZE_CLASS(uShellModelAA, uShellModel)
public:
    static constexpr u32 kClassId = 0x05AA0000;

    uShellModelAA() = default;
    /// From `start` toward `target`, fired by `owner` (may be null) with the launcher's two values.
    uShellModelAA(const ZeVector3& start, const ZeVector3& target, cUnit* owner, s32 value0, s32 value1);

    bool bindResources() override { return false; }

    ZeVector3 mTargetPos;
    cUnit* mpOwnerUnit = nullptr;  // not owned
    s32 mValue0 = 0;
    s32 mValue1 = 0;
};
