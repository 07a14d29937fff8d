#pragma once
// The staff roll screen; the step player reads its state (1: finished).
#include "cUnit.h"

class uIdStaffRoll00 : public cUnit {
    ZE_CLASS(uIdStaffRoll00, cUnit)
public:
    void registerProperties(ZePropertyList& list) override;

    s32 mStatus = 0;
};
