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
    /// Asked when a movement message arrives without the word-40 hook bit; true runs `onStateHook`.
    virtual bool wantsStateHook() const { return false; }
    virtual void onStateHook() {}

    // The player's hooks; the families give them effect.
    virtual void onLeaveMech() {}
    virtual void onBoardMech() {}
    virtual void onReborn() {}
    virtual void onRespawn() {}
    virtual void onDeath() {}
    virtual void setTeamColour(u8 colour) { (void)colour; }
    /// 1 while the scope is up.
    virtual u8 getScopeState() const { return 0; }
    /// The scale of the analogue pad's axis `axis` (0, 1) for the scope's offsets, and whether it counts.
    virtual f32 getScopeScale(u32 axis) const {
        (void)axis;
        return 0.0f;
    }
    virtual bool isScopeAxisOn(u32 axis) const {
        (void)axis;
        return false;
    }
    /// The scope's two further camera values.
    virtual f32 getScopeValue(u32 index) const {
        (void)index;
        return 0.0f;
    }
    /// 1 while the aim is up.
    virtual u8 getAimState() const { return 0; }
    virtual void setZoom(bool on) { (void)on; }
    /// The on-foot soldiers' six views: near, far, their first-person pair and the two sniper views.
    const CameraViewParam* getCameraViewTable(u32& count) const override;

    u8 mEventSlot = 0;  // the event controller's table slot of a scripted human
};
