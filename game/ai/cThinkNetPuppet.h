#pragma once
// The think of another machine's player: it follows that player's unit messages.
#include "ZeVector.h"
#include "cThink.h"

class uWeapon;

class cThinkNetPuppet : public cThink {
    ZE_CLASS(cThinkNetPuppet, cThink)
public:
    static constexpr u32 kPendingWeaponNum = 3;
    /// The action codes of the starters.
    enum Code : u8 { CodeTake = 2, CodeLeave = 3, CodeGiveUp = 4, CodeThrownOut = 5 };

    cThinkNetPuppet() = default;
    ~cThinkNetPuppet() override = default;

    /// A position the sender's character passed, to interpolate toward.
    void pushPosition(const ZeVector3& position, const ZeQuaternion& turn);
    /// Starts taking an item.
    virtual void startTake() { start(CodeTake); }
    /// Starts leaving the mech.
    virtual void startLeave() { start(CodeLeave); }
    /// Starts giving the mech up.
    virtual void startGiveUp() { start(CodeGiveUp); }
    /// Starts being thrown out of the mech (mode 3, action 12).
    virtual void startThrownOut() { start(CodeThrownOut); }

    uWeapon* mpPendingWeapon[kPendingWeaponNum] = {};  // not owned
    u32 mSmoothWindow = 0;                             // clock units
    u32 mSenderClock = 0;
    u32 mSenderPrevClock = 0;
    ZeVector3 mTargetPos;
    ZeQuaternion mTargetQuat = ZeQuaternion::identity();
    u32 mPushNum = 0;
    u32 mStartNum = 0;  // starters called
    u8 mLastStart = 0;  // code of the last starter

private:
    void start(u8 code) {
        mActReqFlag = 1;
        mActKind = code;
        mLastStart = code;
        ++mStartNum;
    }
};
