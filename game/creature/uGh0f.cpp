/*
 * Runs a creature that starts hidden, rises from the ground, fires shots and bares a core, with
 * four forms sharing one behaviour. A tick in update applies the requested action, turns pending
 * shot bits into bursts and then runs the mode, where mRno2 picks the action and mRno3 holds its
 * step, starting from 0. The actions hand state on through members: fireBurst records the kind of
 * burst, actChargeOpen reads it before opening the shell, and mIsCharge then decides what a hit on
 * the core node means until actCloseShell finishes. The forms differ in resource set, model file,
 * snow parts and effect family. In the snow forms bindResources has to run before initRoutine,
 * because the choice of parts depends on mIsSnow.
 */
#include "uGh0f.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellModelA4.h"

#include <array>
#include <cmath>
#include <iterator>

namespace {

constexpr u32 kGh0fEffectIdsA[] = {0x400007B, 0x40000EE, 0x7000010, 0x7000011, 0x800001B, 0x800001C,
                                   0x800001D, 0x800001E, 0x2000047, 0x2000067, 0x6000050, 0x7F,
                                   0x80,      0x9000017, 0x9000018, 0xA000027, 0xA000029, 0xA000028,
                                   0xA00002A, 0x6000051, 0x104,     0x4000039, 0x0,       0x2};
// The last five ids equal those of list A, so effects requested without familyId, such as
// kGh0fBodyEffect, are found in both families. Don't pair the lists by position: slot 5 holds
// 0x800001C in A and 0x8000049 here, while onDieBody pairs 0x800001C with 0x8000048. The pairs are
// set by the familyId calls.
constexpr u32 kGh0fEffectIdsB[] = {0x400007A, 0x40000FC, 0x700002D, 0x700002E, 0x8000047, 0x8000049,
                                   0x8000048, 0x800004A, 0x2000068, 0x2000069, 0x600008B, 0x121,
                                   0x122,     0x9000019, 0x900001A, 0xA00002B, 0xA00002D, 0xA00002C,
                                   0xA00002E, 0x6000051, 0x104,     0x4000039, 0x0,       0x2};
// 24 ids of 4 bytes make the 96 bytes that gh0fFiles takes, so a longer or shorter list must
// change that array type too.
static_assert(std::size(kGh0fEffectIdsA) == 24 && std::size(kGh0fEffectIdsB) == 24);
constexpr auto kGh0fEffectsA = packEffectIds(kGh0fEffectIdsA);
constexpr auto kGh0fEffectsB = packEffectIds(kGh0fEffectIdsB);

// The shell class that fireBurst creates; its resources are requested and released along with the
// creature's own. Both tables have one entry, matching the count of 1 in gh0fFiles, so a further
// spawned class needs a line in each table and a higher count.
bool (*const kGh0fSpawnRequest[])() = {uShellModelA4::requestResources};
void (*const kGh0fSpawnRelease[])() = {uShellModelA4::releaseResources};

constexpr const char* kGh0fMotion = "motion\\gh\\gh0f\\gh0f";
constexpr const char* kGh0fCollision = "collision\\gh\\gh0f\\gh0f";
constexpr const char* kGh0fSound = "GH\\GH_0F00\\GH_0F00";

// The result keeps a bare pointer into `effects`, so the caller must pass an array that outlives
// the record. The namespace constants do; a temporary would leave the pointer dangling. Motion,
// collision and sound are the same for all four forms, and only the model path and effect list
// vary.
GharlModelFiles gh0fFiles(const char* model, const std::array<u8, 96>& effects) {
    return {0,
            model,
            kGh0fMotion,
            kGh0fCollision,
            kGh0fSound,
            effects.data(),
            u32(effects.size()),
            kGh0fSpawnRequest,
            kGh0fSpawnRelease,
            1,
            nullptr};
}

// The first two are bits of mSynchroFlag, the next two bits of mShotReq. The pairs share the
// values 1 and 2 but must not be mixed.
constexpr u32 kGh0fSynchroBody = 1u << 0;
constexpr u32 kGh0fSynchroElectric = 1u << 1;
constexpr u32 kShotGround = 1u << 0;
constexpr u32 kShotAimed = 1u << 1;
constexpr u32 kGh0fBodyEffect = 0x6000051;
constexpr u32 kGh0fBurstEffect = 0x4000039;
constexpr u32 kCoreKillEffect = 260;
constexpr s32 kCoreKillSe = 53;

// Designated initialisers must stay in the order in which the struct declares its members, and
// members left out take their defaults.
cCharParamData makeGh0fParam() {
    return gharl_model::paramRecord({.mLifeMax = 450,
                                     .mEnergyMax = 200,
                                     .mWeight = 333,
                                     .mAnchorReaction = 3,
                                     .mDestructionLevel = 0x17677,
                                     .mShrinkPointMax = 200,
                                     .mShrinkPointRecover = 1,
                                     .mBlownPointMax = 10000,
                                     .mBlownPointRecover = 1000,
                                     .mAttackRange = {1000, 3000, 5000},
                                     .mViewRange = 7000,
                                     .mViewAngle = 4096,
                                     .mDetectionRange = 2000,
                                     .mLostTimeLimit = 240,
                                     .mCoreHitEnergyValue = 50,
                                     .mDieEnergyValue = 50,
                                     .mFearLimit = 1000,
                                     .mTerritory = 100000,
                                     .mHearingRange = 5000,
                                     .mCoreRatio = {150, 150, 0}});
}

// Takes only the values that differ between the attacks; the rest of the record is the same for
// the whole table.
cHitParamRecord gh0fAttackRecord(s32 point, s16 shrink, s16 blown, s16 stop, s16 muteki) {
    return uGharl::attackRecord(point, shrink, blown, stop, 3, 3.0f, muteki, 0, 0, 16);
}

}  // namespace

// Eight rising directions, then eight level ones, each ring in steps of 45 degrees about the
// vertical. The vectors aren't unit length: {1, 0, 0} has length 1, {0.5, 0, -0.5} about 0.71. The
// rising ring isn't at one angle either: {0.5, 0.5, 0} climbs at 45 degrees, {0.25, 0.5, -0.25} at
// about 55. fireBurst passes them on unchanged.
const ZeVector3 uGh0f::sGroundDirs[kGroundShotNum] = {
    {0.5f, 0.5f, 0.0f},  {0.25f, 0.5f, -0.25f}, {0.0f, 0.5f, -0.5f}, {-0.25f, 0.5f, -0.25f},
    {-0.5f, 0.5f, 0.0f}, {-0.25f, 0.5f, 0.25f}, {0.0f, 0.5f, 0.5f},  {0.25f, 0.5f, 0.25f},
    {1.0f, 0.0f, 0.0f},  {0.5f, 0.0f, -0.5f},   {0.0f, 0.0f, -1.0f}, {-0.5f, 0.0f, -0.5f},
    {-1.0f, 0.0f, 0.0f}, {-0.5f, 0.0f, 0.5f},   {0.0f, 0.0f, 1.0f},  {0.5f, 0.0f, 0.5f}};
const GharlModelFiles uGh0f::sFiles = gh0fFiles("model\\gh\\gh0f\\gh0f", kGh0fEffectsA);
const GharlModelFiles uGh8f::sFiles8f = gh0fFiles("model\\gh\\gh0f\\gh8f", kGh0fEffectsA);
const GharlModelFiles uGh1d::sFiles1d = gh0fFiles("model\\gh\\gh0f\\gh1d", kGh0fEffectsB);
const GharlModelFiles uGh9d::sFiles9d = gh0fFiles("model\\gh\\gh0f\\gh9d", kGh0fEffectsB);
const cCharParamData uGh0f::sParam = makeGh0fParam();
const cHitParamRecord uGh0f::sAttack[kAttackNum] = {
    gh0fAttackRecord(200, 500, 100, 3, 10), gh0fAttackRecord(300, 500, 1000, 3, 10),
    gh0fAttackRecord(50, 5, 5, 5, 0), gh0fAttackRecord(50, 5, 5, 5, 0), gh0fAttackRecord(50, 5, 5, 5, 0)};

// Also runs for the three derived forms, whose constructors afterwards replace only mpResMan. They
// therefore share this parameter record and attack table, and a change to either reaches all four.
uGh0f::uGh0f() {
    mpResMan = &sResMan;
    setBlendNum(1);
    mScrAdj.setup(50.0f, 240.0f, ZeVector3(), getCollisionMask(), 1);
    applyParams(&sParam, sAttack, kAttackNum);
    setJumpRno4();
}

uGh0f::~uGh0f() { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

void uGh0f::releaseResources() {
    gharl_model::releaseResources(sResMan, sFiles, gharl_model::CommonOrder::BeforeSpawned);
}

void uGh0f::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    gharl_model::beginPages(*this, list, "Gh0f", "Gh0f Param");
    list.add(P("mIsSnow", P::TypeBool, 0, this, &mIsSnow));
    list.add(P("mIsCharge", P::TypeBool, 0, this, &mIsCharge));
    list.add(P("mAttackEfcTimer", P::TypeF32, 0, this, &mAttackEfcTimer));
    list.add(P("mIsDieWithElectric", P::TypeBool, 0, this, &mIsDieWithElectric));
    gharl_model::endPages(*this, list, sResMan);
}

// The qualified call is essential: registerProperties is virtual and the variants' overrides call
// this method, so an unqualified call would come straight back here without end. The variant's
// page follows the uGh0f pages.
void uGh0f::registerVariantPage(ZePropertyList& list, const char* page, const char* paramPage, cResMan& set) {
    uGh0f::registerProperties(list);
    gharl_model::beginPages(*this, list, page, paramPage);
    gharl_model::endPages(*this, list, set);
}

// Snow copies sit 10 above the plain parts: part 1 in snow shows 11 and hides 1. The unused copy
// is hidden whatever `on` says, so the two looks never overlap.
void uGh0f::showShellPart(u32 part, bool on) {
    const u32 shown = mIsSnow ? part + 10 : part;
    const u32 other = mIsSnow ? part : part + 10;
    setPartsDisp(shown, on);
    setPartsDisp(other, false);
}

void uGh0f::motion(u32 number, f32 inter, f32 start, u32 attr) {
    setMotion(number, inter, start, mBaseMotSpd, attr);
}

void uGh0f::initRoutine() {
    // In demo mode nothing below happens: the parts keep their state, no body effect starts and
    // the creature isn't hidden, so it needs no actEmerge to be seen.
    if (mDemoMode)
        return;
    startRoutine();
    setRandomSize();
    showPart0(true);
    showPart1(true);
    showPart2(false);
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind6(kGh0fBodyEffect, nullptr, nullptr, this, 0, kGh0fSynchroBody, 0, 0, -1);
    // Raised at once, because update sets the bit only at the end of a tick and the effect just
    // requested is tied to it.
    mSynchroFlag |= kGh0fSynchroBody;
    for (u32 i = 0; i < mObjAdj.getNum(); ++i) {
        if (cObjAdjTree::Node* push = mObjAdj.getNode(i))
            push->mType = 1;
    }
    // Hit node 1 and the core node are both moved to joint 7, the joint where actDying also plays
    // the core kill sound. Either node may be absent, hence the checks.
    if (cHitTree::Node* node = mHit.getNode(1)) {
        node->mRadius = 350.0f;
        node->mRadiusTimeNow = 0;
        node->mJnt0 = 7;
    }
    if (cHitTree::Node* node = mHit.getNode(kCoreNode))
        node->mJnt0 = 7;
    // Hidden until actEmerge turns it on again; no other action in this class does so.
    setTrans(false);
}

void uGh0f::update() {
    uGharl::update();
    applyActionRequest();
    // Requests are served before the mode runs, so an actChargeOpen in the same tick already sees
    // the new mIsGroundBurst. If both bits are set, the aimed burst goes last and leaves the flag
    // false, which keeps the shell shut. Clearing the bit makes a request fire once.
    if (mShotReq & kShotGround) {
        fireBurst(false);
        mShotReq = u8(mShotReq & ~kShotGround);
    }
    if (mShotReq & kShotAimed) {
        fireBurst(true);
        mShotReq = u8(mShotReq & ~kShotAimed);
    }
    runMode();
    // Asked after runMode, so a change of state made by the mode in this tick already counts and
    // the body bit isn't raised again for a dead creature.
    if (!isDeadState())
        mSynchroFlag |= kGh0fSynchroBody;
}

// A burst of rolling shots from the mouth with its effect: aimed, a fan about the way to the target with
// each shot's speed and flight time cut by up to 30 % at random; otherwise one along each ground
// direction.
void uGh0f::fireBurst(bool isAimed) {
    // The creature's position stands in when the model lacks the mouth joint.
    ZeVector3 mouth = getPos();
    if (getJoint(kMouthJoint))
        getJointWorldPos(mouth, kMouthJoint);
    sUnit* units = sUnit::spInstance;
    // Ownership passes to the unit list only when addUnit accepts the shot. A refused one is
    // deleted here and null returned, so callers may touch only a non-null result. The control
    // status is copied before the shot joins the list.
    const auto launch = [&](const ZeVector3& dir, u8 kind) -> uShellModelA4* {
        auto* shot = new uShellModelA4(mouth, dir, this, this, kind);
        if (!shot)
            return nullptr;
        shot->setControlStatus(mControlStatus);
        if (!units || !units->addUnit(kShellLine, shot)) {
            delete shot;
            return nullptr;
        }
        return shot;
    };
    if (isAimed) {
        // Measured from the creature's position, not from the mouth. With the target exactly
        // there, the length is 0 and normalising would divide by zero, so +Z is used.
        const ZeVector3 toTarget = mTargetPos - getPos();
        const ZeVector3 aim = length(toTarget) > 0.0f ? normalize(toTarget) : ZeVector3(0.0f, 0.0f, 1.0f);
        for (f32 degrees : kAimedFan) {
            // A quaternion holds half the turn: for 48 degrees, `half` is 24 degrees and the
            // quaternion about (0, 0.41, 0, 0.91). Turning about Y keeps the height of the aim, so
            // the fan opens sideways and narrows for a steep target.
            const f32 half = degrees * kDegree * 0.5f;
            const ZeQuaternion turn(0.0f, std::sin(half), 0.0f, std::cos(half));
            uShellModelA4* shot = launch(transformVector(aim, quatToMatrix(turn)), 1);
            if (!shot)
                continue;
            // Speed and flight time use separate draws, so a slow shot may still fly long. A draw
            // of 0.5 gives a factor of 0.85.
            shot->mLaunchSpeed *= 1.0f - 0.3f * drawUnitOr1();
            shot->mFlyTime *= 1.0f - 0.3f * drawUnitOr1();
        }
    } else {
        for (const ZeVector3& dir : sGroundDirs)
            launch(dir, 0);
    }
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind4(kGh0fBurstEffect, mScrAdj.mFloorMaterial, &mouth, nullptr, this, 0, 0, 0, 0);
    // Set even when no shot could be added; actChargeOpen depends on the kind of burst asked for,
    // not on its success.
    mIsGroundBurst = !isAimed;
}

void uGh0f::modeAction() {
    // Action numbers not listed do nothing and don't reach uGharl, here and in modeHandler1 and
    // modeHandler3. A new action needs its own case, or the creature stands without any step that
    // would clear its busy bit.
    switch (mRno2) {
    case 0:
        act0();
        break;
    case 1:
        actEmerge();
        break;
    case 3:
        actCloseShell();
        break;
    default:
        break;
    }
}

void uGh0f::modeHandler1() {
    switch (mRno2) {
    case 5:
        actChargeStart();
        break;
    case 6:
        actChargeOpen();
        break;
    case 7:
        actGroundSlam();
        break;
    default:
        break;
    }
}

void uGh0f::modeHandler3() {
    switch (mRno2) {
    case 1:
    case 2:
    case 3:
        actHitReact();
        break;
    case 8:
        actShock();
        break;
    default:
        break;
    }
}

void uGh0f::modeHandler4() {
    switch (mRno2) {
    case 0:
        actDying();
        break;
    case 14:
        actDie(30.0f, 1100.0f, 450.0f, 2.0f);
        break;
    case 15:
        actVanish();
        break;
    // Unlike the other handlers, this one leaves unlisted actions to uGharl.
    default:
        uGharl::modeHandler4();
        break;
    }
}

void uGh0f::act0() {
    if (mRno3 == 0) {
        // One of motions 0 to 2 from a start frame of 0 to 15, so creatures standing together
        // don't move in step. Draws of 10 and 26 give motion 1 from frame 10.
        const u32 r = nextRandomOr10();
        const u32 start = nextRandomOr10() & 15;
        motion(r % 3, 5.0f, f32(start), 0);
        enterBusy(1);
    } else if (mRno3 == 1 && isMotionEnded()) {
        mStatus &= ~kStatusBusy;
    }
    // Outside the steps, so the creature goes on turning to its target after the motion has ended.
    turnToward(mTargetPos, 8, 0);
}

// The rise out of the ground (mode 0 action 1), unhurt: shown with the ground's burst, free at the motion's
// end.
void uGh0f::actEmerge() {
    // Renewed on every call rather than on entry alone, so the protection lasts as long as the
    // action does.
    mMutekiTimer = 1.0f;
    if (mRno3 == 0) {
        motion(3, 0.0f, 0.0f, kAttrAction);
        mStatus |= kStatusBusy;
        ZeVector3 ground = getPos();
        const s32 body = checkGround(ground, -500.0f, 500.0f);
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind4(familyId(0x40000EE, 0x40000FC), body, &ground, nullptr, this, 0, 0, 0, 0);
        setTrans(true);
        mRno3 = 1;
    } else if (mRno3 == 1 && isMotionEnded()) {
        mStatus &= ~kStatusBusy;
    }
}

// The charge's start: its motion and effect; free at frame 41.
void uGh0f::actChargeStart() {
    if (mRno3 == 0) {
        motion(48, 5.0f, 0.0f, kAttrAction);
        mStatus |= kStatusBusy;
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind2(familyId(0x2000047, 0x2000068), nullptr, nullptr, this, 0, 0, 0, 0, 0, -1);
        mRno3 = 1;
    }
    // Frees the creature before motion 48 is over; actChargeOpen picks the same motion up at this
    // frame, so the two numbers must change together.
    if (getMotion(0).mFrame >= 41.0f)
        mStatus &= ~kStatusBusy;
}

void uGh0f::actChargeOpen() {
    if (mRno3 == 0) {
        // Blend 0 and start frame 41 continue the motion where actChargeStart let go, without a
        // visible jump.
        motion(48, 0.0f, 41.0f, kAttrAction);
        mStatus |= kStatusBusy;
        mFTimer0 = 4.0f;
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind2(familyId(0x2000067, 0x2000069), nullptr, nullptr, this, 0, 0, 0, 0, 0, -1);
        mRno3 = 1;
    }
    // The entry call falls through to here and already counts. With a frame step of 1, the 4
    // frames run out on the fourth call: 3, 2, 1, 0. Step 2 then follows whether or not the shell
    // opened, so the test is made once.
    if (mRno3 <= 1) {
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            // Only a ground burst lets the shell open.
            if (mIsGroundBurst) {
                // The open part appears and the closed one goes in the same call as mIsCharge is
                // set, so what is seen agrees with what onHit and isCoreHit accept.
                showPart2(true);
                showPart1(false);
                mIsCharge = true;
            }
            mRno3 = 2;
        }
    }
    endBusyWithMotion();
}

// The shell closing over the core (mode 0 action 3): its effect, the shell's first look at frame 10 and its
// second hidden at the end; the charge is over.
void uGh0f::actCloseShell() {
    switch (mRno3) {
    case 0:
        motion(50, 5.0f, 0.0f, kAttrAction);
        mStatus |= kStatusBusy;
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind6(familyId(0x6000050, 0x600008B), nullptr, nullptr, this, 0, 0, 0, 0, -1);
        mRno3 = 1;
        break;
    case 1:
    case 2:
        // Part 1 returns while part 2 is still shown, so no frame lacks a shell. The step moves to
        // 2 so that this happens once.
        if (mRno3 == 1 && getMotion(0).mFrame >= 10.0f) {
            showPart1(true);
            mRno3 = 2;
        }
        if (isMotionEnded())
            mRno3 = 3;
        break;
    case 3:
        showPart2(false);
        mStatus &= ~kStatusBusy;
        // Cleared only in the last step: during the whole closing motion the core can still be
        // hit, even after part 1 is back.
        mIsCharge = false;
        break;
    default:
        break;
    }
}

// The ground slam: the ground's burst under the creature, along its facing, at each of the motion's shot
// marks.
void uGh0f::actGroundSlam() {
    if (mRno3 == 0) {
        motion(49, 5.0f, 0.0f, kAttrAction);
        enterBusy(1);
    }
    // Tested on every call, entry included, and not tied to a step, so a motion with several marks
    // gives several bursts.
    if (getMotPrevSeqTri(0) & kSeqShoot) {
        ZeVector3 ground = getPos();
        const s32 body = checkGround(ground, -2000.0f, 2000.0f);
        const ZeVector3 dir = quatToMatrix(getQuat()).row(2);
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind4(familyId(0x400007B, 0x400007A), body, &ground, &dir, this, 0, 0, 0, 0);
    }
    endBusyWithMotion();
}

// Serves actions 1 to 3 alike; which of them was chosen makes no difference to the motion.
void uGh0f::actHitReact() {
    if (mRno3 == 0) {
        motion(96, 5.0f, 0.0f, kAttrAction);
        enterBusy(1);
    } else {
        endBusyWithMotion();
    }
}

// The ids are the decimal forms of list entries: 127 and 128 are 0x7F and 0x80 in A, 289 and 290
// are 0x121 and 0x122 in B. This raises the bit once; actShock and actDying raise it again on
// their later calls to keep the effects going.
void uGh0f::spawnElectric() {
    if (sVelderEffect* fx = effects()) {
        fx->requestEffect(familyId(127, 289), nullptr, nullptr, this, 0, kGh0fSynchroElectric, 0, 0);
        fx->requestEffect(familyId(128, 290), nullptr, nullptr, this, 0, kGh0fSynchroElectric, 0, 0);
    }
    mSynchroFlag |= kGh0fSynchroElectric;
}

// The shock: its motion with the electric effect kept up until the motion ends.
void uGh0f::actShock() {
    if (mRno3 == 0) {
        motion(109, 5.0f, 0.0f, kAttrAction);
        mStatus |= kStatusBusy;
        spawnElectric();
        mRno3 = 1;
    } else if (isMotionEnded()) {
        mStatus &= ~kStatusBusy;
    } else {
        mSynchroFlag |= kGh0fSynchroElectric;
    }
}

// The death: one of two motions (with its shock when dying of one). After 5 frames a kill through the core
// hides parts 1, 2, 11 and 12 with its effect and sound, leaves no energy and dies at once; otherwise the
// motion plays out first.
void uGh0f::actDying() {
    switch (mRno3) {
    case 0:
        setMotion((nextRandomOr10() & 1) ? 106u : 108u, 5.0f, 0.0f, mBaseMotSpd, kAttrAction);
        if (mIsDieWithElectric)
            spawnElectric();
        mStatus |= kStatusBusy;
        mFTimer0 = 5.0f;
        mRno3 = 1;
        break;
    case 1:
        if (mIsDieWithElectric)
            mSynchroFlag |= kGh0fSynchroElectric;
        // The entry call ends before the countdown, so with a frame step of 1 the wait ends on the
        // fifth call after it.
        mFTimer0 -= frameStep();
        if (mFTimer0 > 0.0f)
            break;
        mRno3 = 2;
        if (mIsCoreKill) {
            if (sVelderEffect* fx = effects())
                fx->requestEffect(kCoreKillEffect, nullptr, nullptr, this, 0, 0, 0, 0);
            // Lists the plain and the snow numbers together, so mIsSnow needn't be asked. Parts 0
            // and 10 are left as they are.
            for (u32 part : {1u, 2u, 11u, 12u})
                setPartsDisp(part, false);
            ZeVector3 at = getPos();
            if (getJoint(7))
                getJointWorldPos(at, 7);
            playFixedOwnSe(kCoreKillSe, at);
            mEnergy = 0.0f;
            // Skips step 2, so the block below the switch runs in this same call instead of after
            // the motion.
            mRno3 = 3;
        }
        break;
    case 2:
        if (mIsDieWithElectric)
            mSynchroFlag |= kGh0fSynchroElectric;
        if (isMotionEnded())
            mRno3 = 3;
        break;
    default:
        break;
    }
    if (mRno3 == 3) {
        setDieState();
        // The qualified name calls uModel's own version, bypassing any override.
        uModel::setLightMapScale(ZeVector3(1.0f, 1.0f, 1.0f));
    }
}

void uGh0f::onHit(cHitTree::Node* node) {
    const s32 index = node ? mHit.indexOf(node) : -1;
    // Covers a null node and one that isn't in mHit. The check must come before the cast below,
    // which would turn -1 into a huge index.
    if (index < 0)
        return;
    // The same condition as isCoreHit, so sound and effect agree with the core test. With the
    // shell closed, node 5 answers like any other node.
    if (u32(index) == kCoreNode && mIsCharge) {
        playCommonSeA();
        spawnHitEffect(index, 2);
    } else {
        playCommonSeM();
        spawnHitEffect(index, 0);
    }
}

// Without joint 0 the point is taken 100 above the creature's position instead.
void uGh0f::getDropPos(ZeVector3& out) const {
    out = getPos();
    if (getJoint(0))
        getJointWorldPos(out, 0);
    out = out + ZeVector3(0.0f, 100.0f, 0.0f);
}

void uGh0f::onDieStart() {
    const bool isFrozen = (mStatus & kStatusFrozen) != 0;
    if (sVelderEffect* fx = effects()) {
        const auto request = [&](u32 ice, u32 plain) {
            if (isFrozen)
                fx->requestEffectKind9(ice, this, 0, 0);
            else
                fx->requestEffectKind7(plain, this, 0, 0);
        };
        // The first effect comes with every death, the second only when the core wasn't the cause.
        // A frozen family A creature killed through the core gets 0x9000018 alone; one killed
        // otherwise also gets 0x9000017.
        request(familyId(0x9000018, 0x900001A), familyId(0x7000011, 0x700002E));
        if (!mIsCoreKill)
            request(familyId(0x9000017, 0x9000019), familyId(0x7000010, 0x700002D));
    }
    if (rSoundRequest* bank = getCommonSeBank(); sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeAt(bank, isFrozen ? 31 : 24, this, getPos(), this, 0);
}

void uGh0f::onDieBody(const ZeVector3* position) {
    const bool isFrozen = (mStatus & kStatusFrozen) != 0;
    if (sVelderEffect* fx = effects()) {
        const auto request = [&](u32 ice, u32 plain, const ZeVector3* dir) {
            if (isFrozen)
                fx->requestEffectKind10(ice, this, dir, 0);
            else
                fx->requestEffectKind8(plain, this, dir, 0);
        };
        // The pointer goes to the first request only; the second gets null. An unfrozen family B
        // creature not killed through the core requests 0x800004A with it, then 0x8000049 without;
        // when `position` is null, it requests 0x8000048 and 0x8000047.
        if (position) {
            request(familyId(0xA00002A, 0xA00002E), familyId(0x800001E, 0x800004A), position);
            if (!mIsCoreKill)
                request(familyId(0xA000029, 0xA00002D), familyId(0x800001D, 0x8000049), nullptr);
        } else {
            request(familyId(0xA000028, 0xA00002C), familyId(0x800001C, 0x8000048), nullptr);
            if (!mIsCoreKill)
                request(familyId(0xA000027, 0xA00002B), familyId(0x800001B, 0x8000047), nullptr);
        }
    }
    if (rSoundRequest* bank = getCommonSeBank(); sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeAt(bank, isFrozen ? 32 : 25, this, getPos(), this, 0);
}

// Runs after the uGh0f constructor, so this set replaces the one chosen there.
uGh8f::uGh8f() { mpResMan = &sResMan8f; }
// The body runs before ~uGh0f, which then makes the same call with the base form's set and files.
uGh8f::~uGh8f() { gharl_model::releaseResourcesOnce(*this, sResMan8f, sFiles8f); }
void uGh8f::releaseResources() {
    gharl_model::releaseResources(sResMan8f, sFiles8f, gharl_model::CommonOrder::BeforeSpawned);
}
bool uGh8f::bindResources() {
    if (!gharl_model::bindResources(*this, sResMan8f, sFiles8f))
        return false;
    // Set only once binding has succeeded. From here on showShellPart uses parts 10 to 12.
    mIsSnow = true;
    return true;
}
void uGh8f::registerProperties(ZePropertyList& list) {
    registerVariantPage(list, "Gh8f", "Gh8f Param", sResMan8f);
}

uGh1d::uGh1d() { mpResMan = &sResMan1d; }
uGh1d::~uGh1d() { gharl_model::releaseResourcesOnce(*this, sResMan1d, sFiles1d); }
void uGh1d::releaseResources() {
    gharl_model::releaseResources(sResMan1d, sFiles1d, gharl_model::CommonOrder::BeforeSpawned);
}
// No snow flag is involved in this form, so it uses the plain parts 0 to 2; its class number
// selects effect family B.
void uGh1d::registerProperties(ZePropertyList& list) {
    registerVariantPage(list, "Gh1d", "Gh1d Param", sResMan1d);
}

uGh9d::uGh9d() { mpResMan = &sResMan9d; }
uGh9d::~uGh9d() { gharl_model::releaseResourcesOnce(*this, sResMan9d, sFiles9d); }
void uGh9d::releaseResources() {
    gharl_model::releaseResources(sResMan9d, sFiles9d, gharl_model::CommonOrder::BeforeSpawned);
}
bool uGh9d::bindResources() {
    if (!gharl_model::bindResources(*this, sResMan9d, sFiles9d))
        return false;
    // This form combines both differences: the snow parts through this flag and family B through
    // its number, as 0x9D masked with 0x7F is 0x1D.
    mIsSnow = true;
    return true;
}
void uGh9d::registerProperties(ZePropertyList& list) {
    registerVariantPage(list, "Gh9d", "Gh9d Param", sResMan9d);
}
