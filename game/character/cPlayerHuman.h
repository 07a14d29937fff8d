#pragma once
// What the player's controllers ask of a human: the warp target, the player's hooks, the scope and the aim.
// The human (uHuman) implements it; a character hands it out through `uCharacter::getPlayerHuman`.
#include "ZeTypes.h"

struct ZeVector3;

class cPlayerHuman {
public:
    // The warp target.
    virtual void setUsePos(const ZeVector3& position) = 0;
    virtual f32 getUseAngle() const = 0;  // degrees
    virtual void setUseAngle(f32 degrees) = 0;
    /// Asked when a movement message arrives without the word-40 hook bit; true runs `onStateHook`.
    virtual bool wantsStateHook() const = 0;
    virtual void onStateHook() = 0;

    // The player's hooks.
    virtual void onLeaveMech() = 0;
    virtual void onBoardMech() = 0;
    virtual void onReborn() = 0;
    virtual void onRespawn() = 0;
    virtual void onDeath() = 0;
    virtual void setTeamColour(u8 colour) = 0;

    /// 1 while the scope is up.
    virtual u8 getScopeState() const = 0;
    /// The scale of the analogue pad's axis `axis` (0, 1) for the scope's offsets, and whether it counts.
    virtual f32 getScopeScale(u32 axis) const = 0;
    virtual bool isScopeAxisOn(u32 axis) const = 0;
    /// The scope's two further camera values.
    virtual f32 getScopeValue(u32 index) const = 0;
    /// 1 while the aim is up.
    virtual u8 getAimState() const = 0;
    virtual void setZoom(bool on) = 0;

protected:
    ~cPlayerHuman() = default;
};
