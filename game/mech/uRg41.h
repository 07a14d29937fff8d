#pragma once
// The mech of model 41 with its fourteen escort pods; its class record and the facts its enemy think
// reads and writes (the registry does not list it yet).
#include "cObjSetRecord.h"
#include "uRigant.h"

class uRg41 : public uRigant {
    ZE_CLASS(uRg41, uRigant)
public:
    static constexpr u32 kPodNum = 14;  // seven pairs
    static constexpr u32 kEscortKind = 9;

    /// A pod's bytes shared with the think.
    struct Pod {
        u8 mIsLaunch = 0;
        u8 mIsFormationReq = 0;
        u8 mFormationNo = 0;
        u8 mIsReady1 = 0;  // set by the pod
        u8 mIsReady2 = 0;  // set by the pod
    };

    uRg41() = default;

    /// The weapon of slot `slot` may fire; false for a slot past the eight.
    bool isWeaponEmpty(s32 slot) const { return slot >= 0 && slot < 8 && mIsWeaponEmpty[slot]; }
    bool isReady() const { return mIsReady; }
    /// The escort from its fixed object-set record, placed with kind 9; false when none was made.
    bool spawnEscort();

    u8 mIsGuardBreakArm = 0;
    u8 mIsGuardBreakBody = 0;
    f32 mStangunInterval = 0.0f;
    f32 mMissileDanceActInterval = 0.0f;
    u8 mFormationNo = 0;
    u8 mFormationNoNow = 0;
    u8 mOMPFormationNo = 0;
    u32 mObjHitCnt = 0;
    f32 mWaitTimer = 0.0f;
    Pod mPod[kPodNum];
    u8 mIsDamageNotice = 0;  // set by the enemy think on a flinch, a blow or a heavy hit
    u8 mIsWeaponEmpty[8] = {1, 1, 1, 1, 1, 1, 1, 1};  // answered by the mech's weapon state
    u8 mIsReady = 1;                                  // answered by the mech's state
    cObjSetRecord mEscortRecord = {};
    u32 mEscortCount = 0;  // escorts spawned
    u8 mIsBarrierReq = 0;  // raised to start the billboard's display; the billboard clears it
};
