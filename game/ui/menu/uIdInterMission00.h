#pragma once
// The briefing screen between missions; the step player reads its state (3: closed).
#include "cUnit.h"

class uIdInterMission00 : public cUnit {
    ZE_CLASS(uIdInterMission00, cUnit)
public:
    void registerProperties(ZePropertyList& list) override;

    s32 mStatus = 0;
};
