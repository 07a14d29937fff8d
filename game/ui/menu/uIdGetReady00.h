#pragma once
// The get-ready banner that starts a mission: its creator writes the step (0 waiting, 2 count-down) and
// reads the state (1 once the count-down has ended).
#include "cUnit.h"

class uIdGetReady00 : public cUnit {
    ZE_CLASS(uIdGetReady00, cUnit)
public:
    void registerProperties(ZePropertyList& list) override;

    s32 mStatus = 0;       // 0 running, 1 count-down ended, 2 frozen by the creator
    s32 mGetReadyRno = 0;  // animation step: the creator writes 0 and later 2
};
