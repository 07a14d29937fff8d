// The on-foot human's action tables and mode handlers: which handler runs each action of the move, weapon,
// use, damage, death and ride modes, and the swing on the rope that goes on over every move.
#include "GameShared.h"
#include "uHuman.h"

#include "sVelderMain.h"
#include "uWeapon.h"

namespace {

using Handler = void (uHuman::*)();
using DamageHandler = bool (uHuman::*)();

/// What a finished death handler leads to.
enum Finish : u8 {
    FinishEnd,        // the character's end
    FinishEndOrFade,  // the end, or the fade-out for an enemy
    FinishTo9,        // the collapse
};

struct MoveEntry {
    u8 mAction;
    Handler mHandler;
    Handler mHeavy;  // with a heavy primary weapon; null: the same handler
};
struct ActionEntry {
    u8 mAction;
    Handler mHandler;
};
struct DamageEntry {
    u8 mAction;
    DamageHandler mHandler;
    Finish mFinish;
};

// The move mode's actions: each handler and, where it differs, the one used with a heavy primary weapon.
constexpr MoveEntry kMoveTable[] = {
    {0, &uHuman::actStand, &uHuman::actHeavyStand},
    {1, &uHuman::actWalk, &uHuman::actHeavyWalk},
    {2, &uHuman::actRun, &uHuman::actHeavyRun},
    {3, &uHuman::actJump, &uHuman::actHeavyJump},
    {4, &uHuman::actJumpMove, &uHuman::actHeavyJumpMove},
    {10, &uHuman::actFall, nullptr},
    {13, &uHuman::actRoll, nullptr},
    {14, &uHuman::actPoseEnterA, nullptr},
    {15, &uHuman::actPoseEnterB, nullptr},
    {16, &uHuman::actPoseLeave, nullptr},
    {17, &uHuman::actTurn, nullptr},
    {18, &uHuman::actGetUp, nullptr},
    {19, &uHuman::actWalkTo, nullptr},
    {20, &uHuman::actRunTo, nullptr},
    {21, &uHuman::actRunStop, nullptr},
    {32, &uHuman::actFaceAnchor, nullptr},
    {33, &uHuman::actAnchorStrafe, nullptr},
    {34, &uHuman::actAnchorStrafeFast, nullptr},
    {35, &uHuman::actAnchorShoot, nullptr},
    {36, &uHuman::actAnchorRecall, nullptr},
    {37, &uHuman::actAnchorFly, nullptr},
    {38, &uHuman::actAnchorArrive, nullptr},
    {39, &uHuman::actAnchorLand, nullptr},
    {40, &uHuman::actAnchorLeap, nullptr},
    {41, &uHuman::actAnchorDrop, nullptr},
    {42, &uHuman::actRopeLeap, nullptr},
    {43, &uHuman::actAnchorArriveAlt, nullptr},
    {44, &uHuman::actRopeGrab, nullptr},
    {45, &uHuman::actLand, nullptr},
    {64, &uHuman::actRopeReelIn, nullptr},
    {65, &uHuman::actRopeLand, nullptr},
    {66, &uHuman::actRopeHang, nullptr},
    {67, &uHuman::actRopeClimbUp, nullptr},
    {68, &uHuman::actRopeClimbDown, nullptr},
    {69, &uHuman::actRopeRetract, nullptr},
    {70, &uHuman::actAnchorFire, nullptr},
    {71, &uHuman::actRopeAttach, nullptr},
    {72, &uHuman::actLandSoft, nullptr},
    {73, &uHuman::actRopeClimbOnto, nullptr},
    {74, &uHuman::actAirThrowStart, nullptr},
    {75, &uHuman::actAirThrow, nullptr},
    {80, &uHuman::actOneShotA, nullptr},
    {81, &uHuman::actOneShotB, nullptr},
};
constexpr ActionEntry kHumanWeaponTable[] = {
    {1, &uHuman::actThrowAim},         {2, &uHuman::actThrowQuick},       {3, &uHuman::actShootStance},
    {4, &uHuman::actShootStanceQuick}, {5, &uHuman::actShootEnd},         {6, &uHuman::actShootAlt},
    {7, &uHuman::actShootTurn},        {8, &uHuman::actShootHold},        {9, &uHuman::actShootEndAlt},
    {10, &uHuman::actFireReady},       {11, &uHuman::actFireReadyAnchor}, {12, &uHuman::actAnchorFireStance},
    {13, &uHuman::actHookJump},        {14, &uHuman::actHookBrace},       {15, &uHuman::actHookThrow},
    {16, &uHuman::actAimEnter},        {17, &uHuman::actAimHold},         {18, &uHuman::actAimEnterAlt},
    {19, &uHuman::actAimHoldAlt},
};
constexpr ActionEntry kHumanUseTable[] = {
    {0, &uHuman::actTake},          {1, &uHuman::actTakeWeaponHold}, {2, &uHuman::actTakeWeapon},
    {3, &uHuman::actUseA},          {4, &uHuman::actUseB},           {5, &uHuman::actTakeLowHold},
    {6, &uHuman::actTakeLow},       {7, &uHuman::actTakeHighHold},   {8, &uHuman::actUseC},
    {9, &uHuman::actTakeHigh},      {10, &uHuman::actSwapWeapon},    {11, &uHuman::actSwapWeaponFull},
    {12, &uHuman::actMountedGrip},  {13, &uHuman::actApproachRide},  {14, &uHuman::actBoard},
    {15, &uHuman::actGetOff},       {16, &uHuman::actJumpOff},       {21, &uHuman::actMeleeA},
    {22, &uHuman::actMeleeARepeat}, {23, &uHuman::actMeleeAEnd},     {24, &uHuman::actMeleeB},
    {25, &uHuman::actMeleeBRepeat}, {26, &uHuman::actMeleeBEnd},     {27, &uHuman::actWarp},
};
constexpr ActionEntry kRideTable[] = {
    {0, &uHuman::actRideMech},
    {1, &uHuman::actRidePose},
    {2, &uHuman::actRideBoardPose},
};
constexpr DamageEntry kDamageTable[] = {
    {2, &uHuman::actDamageMedium, FinishEnd}, {3, &uHuman::actBlowOff, FinishEnd},
    {4, &uHuman::actFallDown, FinishEnd},     {5, &uHuman::actDown, FinishEnd},
    {6, &uHuman::actFlinchRandom, FinishEnd}, {7, &uHuman::actLavaHit, FinishEnd},
    {8, &uHuman::actElectric, FinishEnd},     {9, &uHuman::actPushBackA, FinishEnd},
    {10, &uHuman::actPushBackB, FinishEnd},   {11, &uHuman::actKnockBack, FinishEnd},
    {12, &uHuman::actHardBlow, FinishEnd},    {13, &uHuman::actStagger, FinishEnd},
    {14, &uHuman::actAcidHit, FinishEnd},
};
constexpr DamageEntry kDeathTable[] = {
    {1, &uHuman::actDamageLight, FinishTo9},       {2, &uHuman::actDamageMedium, FinishTo9},
    {3, &uHuman::actBlowOff, FinishEndOrFade},     {4, &uHuman::actFallDown, FinishEndOrFade},
    {5, &uHuman::actDieDown, FinishEndOrFade},     {6, &uHuman::actDieHitAngle, FinishEndOrFade},
    {7, &uHuman::actDieCollapse, FinishEndOrFade}, {8, &uHuman::actElectric, FinishTo9},
    {10, &uHuman::actDieBlown, FinishEndOrFade},   {11, &uHuman::actDieWater, FinishEnd},
    {12, &uHuman::actDieEaten, FinishEnd},         {14, &uHuman::actDieDissolve, FinishEnd},
    {16, &uHuman::actDieDissolveBlown, FinishEnd}, {17, &uHuman::actDieRagdoll, FinishEndOrFade},
    {18, &uHuman::actDieFadeOut, FinishEnd},
};

constexpr u8 kRouteFirst = 112;
constexpr u8 kRouteLast = 123;
constexpr u8 kSpecialIdleFirst = 17;
constexpr u8 kSpecialIdleLast = 20;
constexpr u8 kDieCollapse = 9;
constexpr u8 kDieFadeOut = 18;
constexpr f32 kRopeGravity = -0.98f;
constexpr u32 kRopeHandSlot = 6;
constexpr u32 kScrAdjContact = 0xF;
constexpr s32 kWireRelease = 12;

template <class Entry, size_t N>
const Entry* findHumanEntry(const Entry (&table)[N], u8 action) {
    for (const Entry& entry : table) {
        if (entry.mAction == action)
            return &entry;
    }
    return nullptr;
}

}  // namespace

bool uHuman::hasHeavyWeapon() const {
    const auto* weapon = zeCast<uWeapon>(mpWp[0]);
    return weapon && weapon->isParamFlag2();
}

// The move mode: the route moves, or the action's handler (its heavy form with a heavy weapon), then the
// rope swing, stance reload, anchor shot and upper-body weapon that go on over every move.
void uHuman::modeAction() {
    if (mRno2 >= kRouteFirst && mRno2 <= kRouteLast) {
        actRouteMove();
    } else if (const MoveEntry* entry = findHumanEntry(kMoveTable, mRno2)) {
        (this->*(entry->mHeavy && hasHeavyWeapon() ? entry->mHeavy : entry->mHandler))();
    }
    swingOnRope();
    updateStanceReload();
    updateAnchorShot();
    updateUpperWeapon();
}

void uHuman::modeHandler1() {
    if (const ActionEntry* entry = findHumanEntry(kHumanWeaponTable, mRno2))
        (this->*entry->mHandler)();
}

void uHuman::modeHandler2() {
    if (mRno2 >= kSpecialIdleFirst && mRno2 <= kSpecialIdleLast) {
        mStatus &= ~(kStatusFiring | kStatusReloading);
        return;
    }
    if (const ActionEntry* entry = findHumanEntry(kHumanUseTable, mRno2))
        (this->*entry->mHandler)();
}

void uHuman::modeHandler3() {
    beginDamageStep();
    const DamageEntry* entry = findHumanEntry(kDamageTable, mRno2);
    (this->*(entry ? entry->mHandler : &uHuman::actDamageLight))();
}

// The death mode: the action's handler, then by the table's finish the collapse, the enemy's fade-out or
// the character's end.
void uHuman::modeHandler4() {
    beginDamageStep();
    const DamageEntry* entry = findHumanEntry(kDeathTable, mRno2);
    const DamageHandler handler = entry ? entry->mHandler : &uHuman::actDieCollapse;
    if (!(this->*handler)())
        return;
    mStatus |= kStatusBusy;
    switch (entry ? entry->mFinish : FinishEndOrFade) {
    case FinishTo9:
        requestAction(ModeDeath, kDieCollapse);
        break;
    case FinishEndOrFade:
        if (mControlStatus == ControlEnemy) {
            requestAction(ModeDeath, kDieFadeOut);
            break;
        }
        end();
        break;
    case FinishEnd:
        end();
        break;
    }
}

void uHuman::modeHandler5() {
    if (const ActionEntry* entry = findHumanEntry(kRideTable, mRno2))
        (this->*entry->mHandler)();
}

// Each step of the damage and death modes clears the think skip; the first step lets go of the anchor and
// the charge (and the stagger, except for actions 13 and 14).
void uHuman::beginDamageStep() {
    mUCharFlag1 &= ~Flag1SkipThink;
    mActionCategory = kDamageCategory;
    if (mRno3 != 0)
        return;
    releaseAnchor();
    mStatus &= ~kStatusExternalPose;
    resetWeaponCharge();
    if (mRno2 != 13 && mRno2 != 14)
        mStatus &= ~kStatusStagger;
}

// Hanging on the rope the human swings under gravity, held at the rope's length from the hook by its
// hand; a contact with the stage stops the swing.
void uHuman::swingOnRope() {
    if (isPuppet() || !isAnchorLocked() || !(mUCharFlag0 & kFlag0RopeHang))
        return;
    if (mScrAdj.mHitFlag & kScrAdjContact)
        mSpd = ZeVector3();
    mSpd.y += kRopeGravity * frameStep();
    const s32 joint = getWeaponJoint(kRopeHandSlot);
    if (joint < 0 || !getJoint(u32(joint)))
        return;
    ZeVector3 hand;
    getJointWorldPos(hand, u32(joint));
    ZeVector3 hook;
    getAnchorPos(hook);
    ZeVector3 toHand = hand + mSpd - hook;
    const f32 reach = length(toHand);
    if (reach >= kTiny)
        toHand = toHand * (1.0f / reach);
    mSpd = hook + toHand * mAnchorLength - hand;
}

// Lets go of the rope and calls the anchor back, with the release sound when it was out; false without
// an anchor.
bool uHuman::releaseAnchor() {
    mStatus &= ~(kStatusExternalPose | kStatusAnchorOut | kStatusAnchorHooked);
    mUCharFlag0 &= ~kFlag0RopeHang;
    uCharacter* anchor = getAnchorWeapon();
    if (!anchor)
        return false;
    if (anchor->mStatus & (kStatusAnchorOut | kStatusAnchorHooked))
        playWireSound(kWireRelease, true);
    stopWireSound();
    anchor->mStatus &= ~(kStatusAnchorOut | kStatusAnchorHooked);
    anchor->requestAction(0, kAnchorReelIn);
    return true;
}
