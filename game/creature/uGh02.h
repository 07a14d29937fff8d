#pragma once
// The burrowing creature; its class record is what the mech knock-off rule tests.
#include "uGharl.h"

class uGh02 : public uGharl {
    ZE_CLASS(uGh02, uGharl)
public:
    uGh02() = default;

    /// The swallow step the creature think asks for.
    virtual void stepSwallow() {}

    bool mIsHiding = false;
    bool mIsTail = false;
    bool mIsInitAppear = false;
    bool mIsInitThreat = false;
    bool mIsEatSuccess = false;
    bool mIsLiveEfc = false;
    bool mIsLiveEfcNext = false;  // the byte after `mIsLiveEfc`
    bool mIsAppearFailed = false;
};
