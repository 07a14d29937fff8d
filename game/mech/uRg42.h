#pragma once
// The mech of model 42 with its half-break and limit-break phases; its class record and the facts its
// enemy think reads and writes and the display request its billboard reads (the registry does not list it
// yet).
#include "uRigant.h"

class uRg42 : public uRigant {
    ZE_CLASS(uRg42, uRigant)
public:
    static constexpr u32 kIntervalNum = 8;

    uRg42() = default;

    /// Interval `n` has run out: 0 the shot, 1 a further one, 2 the missile, 3 the spread, 4 and 5 the
    /// weapons of those slots, 6 and 7 two further ones; false for any other `n`.
    bool isIntervalOut(u32 n) const;
    /// `mHomingTargetPos` from `target` by `mode`.
    void updateHomingTargetPos(const uCharacter* target, s32 mode);
    /// Parts 2, 3, 7, 8 and 9 broken off and the cast-off effects started.
    void castOff();

    u8 mMode = 0;
    u8 mHopeMode = 0;
    u8 mIsCastOff = 0;
    ZeVector3 mHomingTargetPos;
    f32 mInterval[kIntervalNum] = {};  // frames; 4 and 5 unused: those weapons keep their own
    f32 mIntMineInterval = 0.0f;
    u8 mIsRequest = 0;      // set by the mech, read and cleared by its think
    s32 mHomingMode = -1;   // the mode of the last homing update
    u32 mCastOffCount = 0;  // cast-off steps started
    u8 mIsBarrierReq = 0;   // raised to start the billboard's display; the billboard clears it
};
