#pragma once
#include "uShellModel.h"

/// The crawling mine.
class uShellModel0B : public uShellModel {
    ZE_CLASS(uShellModel0B, uShellModel)
public:
    uShellModel0B() = default;
    uShellModel0B(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB, bool isRemote);

    static bool requestResources();
    static void releaseResources();

    ZeVector3 mTargetPos;
    cUnit* mpUnitA = nullptr;  // not owned
    cUnit* mpUnitB = nullptr;  // not owned
    bool mIsRemote = false;
};
