#pragma once
// The continue screen after the player died; the mission reads the choice (state 1: chosen; 0 continue,
// 1 restart, 2 quit).
#include "cUnit.h"

class uIdContinue00 : public cUnit {
    ZE_CLASS(uIdContinue00, cUnit)
public:
    void registerProperties(ZePropertyList& list) override;

    s32 mStatus = 0;
    s32 mSelect = 0;
};
