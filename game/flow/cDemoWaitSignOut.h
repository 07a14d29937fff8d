#pragma once
// The flow after a sign-out: waits for the LIVE overlay to close, then returns to the online flow, the
// start-up menu or the title by the front-end parameter.
#include "cDemoBase.h"

class cDemoWaitSignOut : public cDemoBase {
    ZE_CLASS(cDemoWaitSignOut, cDemoBase)
public:
    cDemoWaitSignOut() = default;
    ~cDemoWaitSignOut() override = default;

    void move() override;
};
