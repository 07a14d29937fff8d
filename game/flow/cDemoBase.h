#pragma once
// A front-end flow object: the title, start-up, campaign, online, settings, records or sign-out flow that
// the front-end area runs.
#include "ZeObject.h"

class cDemoBase : public ZeObject {
    ZE_CLASS(cDemoBase, ZeObject)
public:
    cDemoBase() = default;
    ~cDemoBase() override = default;

    /// The flow's step of the frame.
    virtual void move() {}

    u32 mRno = 0;
};
