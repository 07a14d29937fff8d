#pragma once
// The part of a network puppet's think that the controller sets from the received messages: the smoothing
// window, the arrival time and the packet stamp, the interpolation's frames, the received aim point, the
// pending weapons, the received positions and the starters of the puppet's actions. The puppet think
// (cThinkNetPuppet) derives from it.
#include "ZeVector.h"

class cThink;
class uCharacter;

class cThinkNetPuppetState {
public:
    static constexpr u32 kPendingWeaponNum = 3;  // slots 0, 1 and 7

    /// `think` (may be null) as a puppet's state when it is a puppet think; null otherwise. Defined with the
    /// puppet think, without a virtual call.
    static cThinkNetPuppetState* of(cThink* think);

    /// A position the sender's character passed with its angles and packet stamp; starts an interpolation
    /// of `mSmoothWindow` frames.
    virtual void pushPosition(const ZeVector3& position, const ZeVector3& angles, u32 stamp) = 0;
    /// Starts taking an item.
    virtual void startTake() = 0;
    /// Starts leaving the mech.
    virtual void startLeave() = 0;
    /// Starts giving the mech up.
    virtual void startGiveUp() = 0;
    /// Starts being thrown out of the mech (mode 3, action 12).
    virtual void startThrownOut() = 0;

    ZeVector3 mRecvAim;        // the last received aim point
    f32 mRemainFrames = 0.0f;  // 0: idle
    f32 mTotalFrames = 0.0f;
    u32 mSenderClock = 0;    // stamp of the packet that started the interpolation
    f32 mPacketTime = 0.0f;  // the main object's "mSystemTimerVF" when the last smoothed packet arrived
    u32 mSmoothWindow = 0;   // frames of the next interpolation
    uCharacter* mpPendingWeapon[kPendingWeaponNum] = {};  // not owned

protected:
    ~cThinkNetPuppetState() = default;
};
