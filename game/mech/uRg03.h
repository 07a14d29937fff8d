#pragma once
// The caterpillar drill mech; its class record is what the attacker identification tests (the registry
// does not list it yet).
#include "uRigant.h"

class uRg03 : public uRigant {
    ZE_CLASS(uRg03, uRigant)
public:
    uRg03() = default;

    /// Element 6 of the broken parts: the drill is gone.
    bool isPartsBreakDone() const override { return mIsPartsBreakEnd[6]; }
    /// Whether interval `n` has run out: 0 the shot, 1 the arm of the current mode, 2, 4 and 5 the
    /// others; false for any other `n`.
    bool isIntervalOut(u32 n) const;
    /// The live drill mechs of models 03, 13 and 53 placed as kind 3 that are not busy.
    static u32 countKind3();

    u8 mMode = 0;
    f32 mModeKeepTimer = 0.0f;
    u32 mModeKeepDamage = 0;
    f32 mShootInterval = 0.0f;
    f32 mArmInterval[2] = {};
    f32 mInterval[3] = {};  // of queries 2, 4 and 5
    f32 mCountValue = 0.0f;
    s32 mTargetWord = 0;
};
