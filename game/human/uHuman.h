#pragma once
// The on-foot human: the fighter class that push-apart nodes with bit 0x10 meet.
#include "uFighter.h"

class uHuman : public uFighter {
    ZE_CLASS(uHuman, uFighter)
public:
    uHuman() = default;

    /// The two queries that keep a model-100 pick-up from being announced.
    virtual bool refusesPickupMessage() const { return false; }
    virtual bool refusesPickupMessage2() const { return false; }
    // The use-object state; the human families keep it.
    virtual void setUsePos(const ZeVector3& /*position*/) {}
    virtual f32 getUseAngle() const { return 0.0f; }  // degrees
    virtual void setUseAngle(f32 /*degrees*/) {}
    virtual bool canContinueUse() const { return false; }
    /// The on-foot soldiers' six views: near, far, their first-person pair and the two sniper views.
    const CameraViewParam* getCameraViewTable(u32& count) const override;
};
