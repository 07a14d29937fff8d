#pragma once
// The trial battle's briefing screen; the step player reads its state (4: go on, 6: its second exit).
#include "cUnit.h"

class uIdTrialBattle00 : public cUnit {
    ZE_CLASS(uIdTrialBattle00, cUnit)
public:
    void registerProperties(ZePropertyList& list) override;

    s32 mStatus = 0;
};
