#pragma once
// The flying boss creature of model 08 with its flight member.
#include "uGharl.h"

class uGh08 : public uGharl {
    ZE_CLASS(uGh08, uGharl)
public:
    static constexpr u32 kWingLifeNum = 16;  // two wings of seven segments: entries 0-6 and 8-14

    /// The flight toward a destination.
    struct Fly {
        /// Values of `mRno`.
        enum State : u8 { StateHover = 2, StateArrived = 3, StateMove = 4, StateFastMove = 8 };

        void hover() { mRno = StateHover; }
        bool isMoving() const { return mRno == StateMove; }
        /// A normal move: the progress flags cleared.
        void startMove(const ZeVector3& point) {
            mRno = StateMove;
            mDestination = point;
            mIsThrough = mInSlow = mInStop = false;
        }
        void startFastMove(const ZeVector3& point) {
            mRno = StateFastMove;
            mDestination = point;
        }

        ZeVector3 mDestination;
        u8 mRno = 0;
        bool mIsThrough = false;  // the boss has passed its destination
        bool mInSlow = false;
        bool mInStop = false;
    };

    uGh08() = default;

    /// The destination adjustment; on, the unit aims at its target at once.
    void setAdjustDest(bool on) { mIsAdjustDest = on; }

    u8 mBulletType = 0;
    bool mIsAdjustDest = false;
    bool mWingRecoverReq = false;
    bool mIsTackle = false;
    s32 mWingLife[kWingLifeNum] = {};
    Fly mFly;
};
