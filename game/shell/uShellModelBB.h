#pragma once
// The arcing tail shot creatures lob at a point; its arc and hits come with the arcing family.
#include "uShellModel.h"

class uShellModelBB : public uShellModel {
    ZE_CLASS(uShellModelBB, uShellModel)
public:
    static constexpr u8 kModelId = 0xB6;

    uShellModelBB();
    /// Kind 2 for `selector` 1, else kind 0; `scatter` 1 spreads the aim point.
    uShellModelBB(const ZeVector3& start, const ZeVector3& target, f32 speed, u8 scatter, cUnit* owner,
                  cUnit* group, u8 selector);

    static bool requestResources();
    static void releaseResources();

    ZeVector3 mTargetPos;
    f32 mSpeed = 0.0f;
    u8 mScatter = 0;
    cUnit* mpOwnerUnit = nullptr;  // not owned
    cUnit* mpGroupUnit = nullptr;  // not owned
};
