#pragma once
// The special character's model shot.
#include "uShellModel.h"

class uShellModel12 : public uShellModel {
    ZE_CLASS(uShellModel12, uShellModel)
public:
    uShellModel12() = default;
    uShellModel12(const ZeVector3& start, const ZeVector3& end, cUnit* holder, cUnit* unit);

    static bool requestResources();
    static void releaseResources();

    ZeVector3 mEndPos;
    cUnit* mpHolder = nullptr;  // not owned
    cUnit* mpUnit = nullptr;    // not owned
};
