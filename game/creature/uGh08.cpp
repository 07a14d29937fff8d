/*
 * Drives a winged creature through its resource tables, per-frame control, flight animation and
 * wing sounds. The constructor installs the tables and switches the jump off; initRoutine then
 * sets up the joint chains and wing flaps and starts the stage music. Each update applies the
 * requested action and runs the mode before it moves the flight, fires, and corrects the ground
 * tilt and the stage box. Moment flags tie the parts together: update reads them to fly,
 * afterJointUpdate turns the flapping bit into wing beats and looping sounds, and the joint sound
 * filter silences the wing tips by it.
 */
#include "uGh08.h"
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "ZeProperty.h"
#include "cMissionStage.h"
#include "sCollision.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOmBossDieIce.h"
#include "uShellEffectA8.h"
#include "uShellModelA8.h"
#include "uShellModelBC.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

ZE_CLASS_DEFINE_EX(uGh08, uGharl, Unit, 0x03080000, 0)

namespace {

// setFlightMotion fills all three: layer 0 carries forward or backward flight, layer 1 the
// sideways lean and layer 2 the hover.
constexpr u32 kGh08Layers = 3;
constexpr f32 kFlapProbeUp = 500.0f;
constexpr f32 kGroundReach = 4500.0f;  // ground below within this counts for the noises and the downdraft
constexpr s32 kGroundNoiseSe = 34;
constexpr s32 kGh08FlightSe[] = {50, 51, 52};
constexpr f32 kFullSpeedShare = 0.7f;
// A fixed step for each call, not scaled by frame time: a heading change of 90 degrees takes 15
// calls.
constexpr f32 kBlendTurn = 0.10471976f;  // 6 degrees a call
constexpr f32 kFlightBlendFrames = 30.0f;
constexpr u32 kMotionHover = 0;
constexpr u32 kMotionForward = 16;
constexpr u32 kMotionBackward = 17;
constexpr u32 kMotionLeanMinus = 18;
constexpr u32 kMotionLeanPlus = 19;
constexpr u32 kGh08GlowEffect = 0x5000022;
constexpr s32 kBgm = 19;
constexpr s32 kBgmVolume = 127;
constexpr u32 kMissionEventBit = 4;
constexpr s32 kMotionBlurDist = 100000;
// Both slope limits are in radians: 45 degrees here and 2 degrees below.
constexpr f32 kGh08SlopeTilt = 0.7853982f;
constexpr f32 kGh08SlopeTurn = 0.034906585f;
// The four corners of a rectangle 600 wide and 1000 long, centred on the creature.
const ZeVector3 kGh08SlopeProbe[cSlopeAdj::kProbeNum] = {
    {300.0f, 0.0f, 500.0f}, {-300.0f, 0.0f, 500.0f}, {-300.0f, 0.0f, -500.0f}, {300.0f, 0.0f, -500.0f}};
constexpr u32 kGh08ChainJoints = 9;
// With nine joints to a chain, the first indices lie nine apart, so joints 54-62 and 63-71 adjoin
// without overlapping. A change to the joint count has to be matched here.
constexpr u8 kGh08ChainFirst[uGh08::kChainNum] = {54, 63};
constexpr f32 kDeg = 0.017453292f;
// The chains mirror each other: only the y and z angles of the first joint change sign, and the
// other eight rows are the same.
const ZeVector3 kGh08ChainAngles[uGh08::kChainNum][kGh08ChainJoints] = {
    {{-180.0f * kDeg, -20.0f * kDeg, 20.0f * kDeg},
     {-30.0f * kDeg, 0.0f, 0.0f},
     {-30.0f * kDeg, 0.0f, 0.0f},
     {-30.0f * kDeg, 0.0f, 0.0f},
     {-20.0f * kDeg, 0.0f, 0.0f},
     {10.0f * kDeg, 0.0f, 0.0f},
     {10.0f * kDeg, 0.0f, 0.0f},
     {10.0f * kDeg, 0.0f, 0.0f},
     {10.0f * kDeg, 0.0f, 0.0f}},
    {{-180.0f * kDeg, 20.0f * kDeg, -20.0f * kDeg},
     {-30.0f * kDeg, 0.0f, 0.0f},
     {-30.0f * kDeg, 0.0f, 0.0f},
     {-30.0f * kDeg, 0.0f, 0.0f},
     {-20.0f * kDeg, 0.0f, 0.0f},
     {10.0f * kDeg, 0.0f, 0.0f},
     {10.0f * kDeg, 0.0f, 0.0f},
     {10.0f * kDeg, 0.0f, 0.0f},
     {10.0f * kDeg, 0.0f, 0.0f}}};
constexpr u32 kWingTipJoints[] = {31, 35, 39, 47, 49, 51};
constexpr u32 kGh08EventDown2 = 1u << 4;  // "EFC_DOWN2"
// The stage box and the point a creature outside it is put back to.
constexpr f32 kBoxMinX = -44000.0f, kBoxMaxX = -5000.0f;
constexpr f32 kBoxMinZ = -24000.0f, kBoxMaxZ = 0.0f;
constexpr f32 kBoxMinY = 0.0f, kBoxMaxY = 50000.0f;
// Must itself lie inside the box, or the creature would be put back again on each update: x -15000
// is within -44000 to -5000, y 24000 within 0 to 50000 and z -8000 within -24000 to 0.
const ZeVector3 kBoxReturn(-15000.0f, 24000.0f, -8000.0f);
constexpr u32 kAppearMode = 2, kAppearAction = 2;

// The release table below pairs with this one entry by entry. Only this table's size is handed to
// sFiles, so a new spawn class needs a line in both, in the same place.
bool (*const kGh08SpawnRequest[])() = {uShellEffectA8::requestResources, uShellModelA8::requestResources,
                                       uShellModelBC::requestResources,
                                       gharl_model::requestSpawnSet<uOm4024>};
void (*const kGh08SpawnRelease[])() = {uShellEffectA8::releaseResources, uShellModelA8::releaseResources,
                                       uShellModelBC::releaseResources, uOm4024::releaseResources};

// Expands to gh08EffectId(0), gh08EffectId(1) and so on up to the count, so the table is built at
// compile time and follows kEffectNum by itself.
template <size_t... I>
constexpr std::array<u32, sizeof...(I)> effectTable(std::index_sequence<I...>) {
    return {cGharlFiles::gh08EffectId(u32(I))...};
}

constexpr std::array<u32, uGh08::kEffectNum> kGh08EffectTable =
    effectTable(std::make_index_sequence<uGh08::kEffectNum>());

constexpr auto kGh08Effects = packEffectIds(kGh08EffectTable);

cHitParamRecord gh08AttackRecord(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 speed, s16 muteki,
                                 u64 attribute, u32 destruction) {
    return uGharl::attackRecord(point, shrink, blown, stop, back, speed, muteki, 0, attribute, destruction);
}

cCharParamData makeGh08Param() {
    cCharParamData r = gharl_model::paramRecord({.mLifeMax = 25000,
                                                 .mEnergyMax = 2500,
                                                 .mWeight = 4500,
                                                 .mAnchorReaction = 3,
                                                 .mDestructionLevel = 13942,
                                                 .mShrinkPointMax = 30000,
                                                 .mShrinkPointRecover = 10,
                                                 .mBlownPointMax = 30000,
                                                 .mBlownPointRecover = 10,
                                                 .mAttackRange = {1000, 1500, 2000},
                                                 .mViewRange = -1,
                                                 .mViewAngle = 1024,
                                                 .mDetectionRange = -1,
                                                 .mLostTimeLimit = 240,
                                                 .mCoreHitEnergyValue = 300,
                                                 .mDieEnergyValue = 500,
                                                 .mFearValue = 100,
                                                 .mFearLimit = 1000,
                                                 .mTerritory = 100000,
                                                 .mHearingRange = 5000,
                                                 .mPatrolArea = 3000,
                                                 .mCoreRatio = {100, 100, 100},
                                                 .mDefeatScore = 5000,
                                                 .mSecondScore = 5000});
    // The break scores are an array filled after the record is made, one entry for each wing life,
    // so they follow kWingLifeNum.
    for (u32 i = 0; i < uGh08::kWingLifeNum; ++i)
        r.mPartsBreakScore[i] = 1000;
    return r;
}

}  // namespace

cResMan uGh08::sResMan;
const GharlModelFiles uGh08::sFiles = {0,
                                       cGharlFiles::kGh08Model,
                                       cGharlFiles::kGh08Motion,
                                       cGharlFiles::kGh08Collision,
                                       cGharlFiles::kGh08Bank,
                                       kGh08Effects.data(),
                                       u32(kGh08Effects.size()),
                                       kGh08SpawnRequest,
                                       kGh08SpawnRelease,
                                       u32(std::size(kGh08SpawnRequest))};
const cCharParamData uGh08::sParam = makeGh08Param();
const cHitParamRecord uGh08::sAttack[kAttackNum] = {
    gh08AttackRecord(1600, 5000, 10000, 5, 10, 3.0f, 25, 0x4, 16),
    gh08AttackRecord(0, 10000, 10000, 0, 0, 0.0f, 0, 0x2000000000131ull, 1),
};

uGh08::uGh08() {
    mpResMan = &sResMan;
    setBlendNum(kGh08Layers);
    mScrAdj.setup(900.0f, 0.0f, ZeVector3(0.0f, -1300.0f, 0.0f), getCollisionMask(), 1);
    setLightMapScaleTable(mGhLightTint, kTintNum);
    applyParams(&sParam, sAttack, kAttackNum);
    // Starting with the phase off also keeps the slope adjuster idle, since update runs that only
    // in the ground phase.
    mJump.mRno = cJump::PhaseOff;
    mJump.mGravity = kGravity;
    mUCharFlag0 |= Flag0NoCull;
    mUCharFlag1 |= Flag1AreaOverForceOff;
}

uGh08::~uGh08() {
    // A creature that ends while flapping takes its flight loop with it.
    sVelderSound* sound = sVelderSound::spInstance;
    // The bank has to be fetched and the sounds stopped before the resources are released below.
    // With no sound system or no bank there is nothing to stop.
    if (rSoundRequest* bank = bankOf(*this, 0); sound && bank) {
        for (s32 no : kGh08FlightSe)
            sound->stopSe(bank, no, this);
    }
    gharl_model::releaseResourcesOnce(*this, sResMan, sFiles);
}

void uGh08::releaseResources() {
    gharl_model::releaseResources(sResMan, sFiles, gharl_model::CommonOrder::BeforeSpawned);
}

void uGh08::initRoutine() {
    startRoutine();
    uModel::setMotion(0, kMotionHover, 0.0f, 0.0f, mBaseMotSpd, 0);
    for (u32 i = 0; i < kChainNum; ++i)
        mChain[i].setupRange(*this, u8(kGh08ChainJoints), kGh08ChainFirst[i], kGh08ChainAngles[i], 0, 0);
    mSynchroFlag |= kSynchroAlive;
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind5(kGh08GlowEffect, nullptr, nullptr, this, 0, 1, 0, 0, -1);
    setupWingFlaps(getJointNum());
    mRenderInfo.mMotionBlurDist = kMotionBlurDist;
    if (cMissionStage::getStageNo() == kStageBox) {
        if (sVelderSound* sound = sVelderSound::spInstance) {
            // The volume and start calls depend on a successful prepare, but the mission flag
            // below is set whether or not the music could start.
            if (sound->prepareBgm(kBgmChannel, kBgm)) {
                sound->setBgmVolume(kBgmChannel, kBgmVolume, 0, 0);
                sound->startBgm(kBgmChannel, nullptr);
            }
        }
        if (sVelderMain* main = sVelderMain::getInstance())
            main->setMissionEventFlag(kMissionEventBit, 1);
    }
    mSlopeAdj.setup(kGh08SlopeProbe, kGh08SlopeTilt, kGh08SlopeTurn);
    // An unscripted creature starts hidden, and keepInStageBox ignores it until it is shown.
    if (!isScripted())
        setTrans(false);
}

void uGh08::update() {
    uGharl::update();
    applyActionRequest();
    // The mode runs before the flight and the shot, so moment flags and shot requests it raises
    // take effect in the same frame.
    runMode();
    if (mMomentFlag & (kMomentFlight | kMomentHover))
        mFly.move(mPos, mQuat, zeCast<uCharacter>(mpTarget));
    if (mShotReq & 1)
        firePattern(mShotReqNo);
    if (!(mStatus & StatusDead)) {
        for (cChain& chain : mChain)
            chain.mEntry = true;
    }
    if (mLife > 0.0f)
        mSynchroFlag |= kSynchroAlive;
    // The tint stops following life once dying begins. Otherwise 12500 of 25000 life gives 0.5,
    // and a maximum of zero gives 0 instead of a division by zero.
    if (!isDyingOrDead())
        setPartTint(1, mLifeMax != 0.0f ? mLife / mLifeMax : 0.0f);
    updateDowndraft();
    // Tilting to the ground is skipped in flight and over an abyss.
    if (mJump.mRno == cJump::PhaseGround && !(mStatus & StatusAbyss))
        mSlopeAdj.move(*this, mScrAdj.mCollisionAttr, true);
    if (const Joint* root = getJoint(0)) {
        // The old position is saved before the new one overwrites it, leaving the root's last two
        // positions as a pair. updateDowndraft has already run by now, so during that call the
        // pair still holds the previous update's values.
        mGroundWindOld = mGroundWindPos;
        mGroundWindPos = root->mWorldMat.row(3);
    }
    // Kept last so that it checks the position after the mode and the flight have had their turn.
    keepInStageBox();
}

// On its boxed stage a shown, live creature that has left the box (outside its appearance) is put back at
// `kBoxReturn`.
void uGh08::keepInStageBox() {
    if (cMissionStage::getStageNo() != kStageBox || getState() != StateAlive || !(getAttr() & AttrTrans) ||
        !(getAttr() & AttrDrawEnable) || (mRno1 == kAppearMode && mRno2 == kAppearAction))
        return;
    const ZeVector3& p = mPos;
    // The limits themselves count as inside. An x of -4000 is past the -5000 limit and sends the
    // creature back, while exactly -5000 does not.
    if (p.x < kBoxMinX || p.x > kBoxMaxX || p.z < kBoxMinZ || p.z > kBoxMaxZ || p.y < kBoxMinY ||
        p.y > kBoxMaxY) {
        mPos = kBoxReturn;
        // The old position moves too, so the jump does not look like one long movement between
        // frames.
        mOldPos = kBoxReturn;
    }
}

void uGh08::updateWorldMatrix() { gharl_model::updateWorldMatrix(*this, mChain); }

void uGh08::getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                           MotSeqName (&event)[kMotSeqNameNum]) const {
    uGharl::getMotSeqNames(sequence, event);
    sequence[0].mpName = "ACTION";
    sequence[1].mpName = "HOMING";
    sequence[2].mpName = "APPEAR_MOVE";
    sequence[3].mpName = "APPEAR_HOVER";
    static constexpr const char* kEvents[] = {"EFC_DOWN2", "EFC_FREE1", "EFC_FREE2", "EFC_FREE3",
                                              "EFC_FREE4", "EFC_FREE5", "EFC_FREE6", "EFC_FREE7"};
    // Names go into two runs: slots 4-7 take EFC_DOWN2 to EFC_FREE3 and slots 12-15 take EFC_FREE4
    // to EFC_FREE7. Slot 4 matches bit 4 of kGh08EventDown2, so the two must be changed together.
    for (u32 i = 0; i < 4; ++i) {
        event[4 + i].mpName = kEvents[i];
        event[12 + i].mpName = kEvents[4 + i];
    }
}

void uGh08::downEffect() {
    // This second down event is handled in addition to the base class's own. One code from the
    // motion's event data selects both the effect and the joint it appears at.
    if (getMotPrevSeqTri(kEventWord) & kGh08EventDown2) {
        const u32 kind = getMotionEventParam(kEventDown2Code);
        requestGroundEffect(kGroundHit, getDownEffectId(kind), getDownEffectJoint(kind),
                            getDownEffectRange());
    }
    uGharl::downEffect();
}

// While flapping, joint 31 is refused because it is in the wing tip list, and joint 30 is allowed;
// when not flapping, all joints are allowed.
bool uGh08::isJointSoundAllowed(u32 jointNo) const {
    return !(mMomentFlag & kMomentFlapping) || std::find(std::begin(kWingTipJoints), std::end(kWingTipJoints),
                                                         jointNo) == std::end(kWingTipJoints);
}

s16 uGh08::filterShrink(s16 value, u32 node, const cHitParam& record) {
    (void)node;
    (void)record;
    if (mDownTimer <= 0.0f)
        return value;
    // While the down timer runs, shrink counts tenfold. The product is formed in 32 bits and
    // clamped so it cannot wrap: 500 becomes 5000, and 4000 would be 40000 but stops at 32767.
    return s16(std::clamp(s32(value) * 10, -32768, 32767));
}

void uGh08::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    // This page stays open until the last addPageEnd, with the others nested in it, so each
    // addPage needs its matching end. Entries take the addresses of the members themselves.
    list.addPage(this, "Gh08");
    list.addPage(this, "Base");
    list.add(P("mBulletNo", P::TypeU32, 0, this, &mBulletNo));
    list.add(P("mBulletType", P::TypeU32, 0, this, &mBulletType));
    list.add(P("mBulletTgtLen", P::TypeF32, 0, this, &mBulletTgtLen));
    list.add(P("mIsAdjustDest", P::TypeBool, 0, this, &mIsAdjustDest));
    list.add(P("mWingRecoverReq", P::TypeBool, 0, this, &mWingRecoverReq));
    list.add(P("mIsTackle", P::TypeBool, 0, this, &mIsTackle));
    list.add(P("mTacklePos", P::TypeVector3, 0, this, &mTacklePos));
    list.add(P("mBlendVec", P::TypeVector3, 0, this, &mBlendVec));
    list.add(P("mGroundWindOld", P::TypeVector3, 0, this, &mGroundWindOld));
    list.add(P("mGroundWindPos", P::TypeVector3, 0, this, &mGroundWindPos));
    list.add(P("mBulletTgtMat", P::TypeMatrix44, 0, this, &mBulletTgtMat));
    list.add(P("mIsFallDie", P::TypeBool, 0, this, &mIsFallDie));
    list.addPageEnd(this);
    list.add(P("mFly", P::TypeClass, 0, this, &mFly));
    list.addPage(this, "WingFlap");
    list.add(P("mWingFlap", P::TypeClass, P::FlagArray, this, &mWingFlap[0], kWingFlapNum));
    list.addPageEnd(this);
    list.addPage(this, "Wing life");
    list.add(P("mWingBreak", P::TypeBool, P::FlagArray, this, &mWingBreak[0], kWingLifeNum));
    list.add(P("mWingLife", P::TypeS32, P::FlagArray, this, &mWingLife[0], kWingLifeNum));
    list.addPageEnd(this);
    list.add(P("mSlopeAdj", P::TypeClass, 0, this, &mSlopeAdj));
    list.add(P("mResMan", P::TypeClass, 0, this, &sResMan));
    list.addPageEnd(this);
}

void uGh08::setupWingFlaps(u32 jointNum) {
    for (u32 i = 0; i < kWingFlapNum; ++i) {
        // The count must exceed the end joint's index: an end joint of 49 needs at least 50
        // joints. A flap whose joints the model lacks is not set up.
        if (jointNum > WingFlap::getEndJoint(i))
            mWingFlap[i].setup(i);
    }
}

void uGh08::afterJointUpdate() {
    uGharl::afterJointUpdate();
    mDrawPassReq |= kDrawPassWing;
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = bankOf(*this, 0);
    // The wing beats replace the extra draw pass while flapping; the flight sounds follow the bit's edges.
    const bool isFlapping = (mMomentFlag & kMomentFlapping) != 0;
    // Comparing with the previous flags finds the frame on which flapping starts or stops, so the
    // loops are not requested again on the frames between.
    const bool wasFlapping = (mMomentOldFlag & kMomentFlapping) != 0;
    if (isFlapping) {
        mDrawPassReq &= u8(~kDrawPassWing);
        for (WingFlap& flap : mWingFlap)
            flap.update(*this);
        mFlapSeTimer -= frameStep();
        if (mFlapSeTimer <= 0.0f) {
            // The timer moves only while flapping, and adding the period carries the overshoot
            // over. The period restarts even when no ground is found and no noise is played.
            mFlapSeTimer += kFlapSePeriod;
            const sCollision* collision = sCollision::spInstance;
            // The probe runs 5000 units, from 500 above the creature to 4500 below it, so a
            // surface level with its position is still crossed.
            const ZeLineSegment probe(getPos() + ZeVector3(0.0f, kFlapProbeUp, 0.0f),
                                      getPos() - ZeVector3(0.0f, kGroundReach, 0.0f));
            ZeVector3 ground;
            if (collision &&
                collision->checkSegment(probe, &ground, nullptr, nullptr, kStageList, kScrAdjAttribute) &&
                sound)
                sound->playSeAt(bank, kGroundNoiseSe, this, ground, this, 0);
        }
    }
    if (!sound || isFlapping == wasFlapping)
        return;
    for (s32 no : kGh08FlightSe) {
        if (isFlapping) {
            sound->playSeJoint(bank, no, this, this, -1, this, 0);
            sound->setSeParam14(bank, no, this, 0.0f, 0);
        } else {
            sound->stopSe(bank, no, this);
        }
    }
}

// Moving and dashing are each measured against their own speed range, and an empty range gives 0
// instead of a division by zero. Other flight states count as standing still.
f32 uGh08::getFlightSpeedRatio() const {
    f32 h = 0.0f;
    if (mFly.mRno == Fly::StateMove) {
        const f32 range = Fly::mSpdMax - Fly::mSpdMin;
        h = range > 0.0f ? (mFly.mSpdNow - Fly::mSpdMin) / range : 0.0f;
    } else if (mFly.mRno == Fly::StateDash) {
        const f32 range = Fly::mHighSpdMax - Fly::mHighSpdMin;
        h = range > 0.0f ? (mFly.mHighSpdNow - Fly::mHighSpdMin) / range : 0.0f;
    }
    // Full ratio is reached at 70 percent of the range: a share of 0.35 gives 0.5, and anything
    // above 0.7 gives 1.
    return h > kFullSpeedShare ? 1.0f : h < 0.0f ? 0.0f : h / kFullSpeedShare;
}

void uGh08::setFlightMotion(bool immediate) {
    const ZeVector3 flight(mFly.mMoveVec.x, 0.0f, mFly.mMoveVec.z);
    const ZeVector3 forward = getWorldMatrix(-1)->row(2);
    // An immediate change drops the smoothed heading and takes the body's facing, so the angle
    // comes out near zero and the forward motion is chosen.
    if (immediate)
        mBlendVec = forward;
    else
        rotateVecAboutAxisTowards(mBlendVec, ZeVector3(0.0f, 1.0f, 0.0f), mBlendVec, flight, kBlendTurn);
    f32 e = 0.0f;
    if (length(mBlendVec) >= kTiny) {
        mBlendVec = normalize(mBlendVec);
        const ZeVector3 f = length(forward) >= kTiny ? normalize(forward) : forward;
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
        // return NaN; the clamp prevents that.
        e = std::acos(std::clamp(dot(f, mBlendVec), -1.0f, 1.0f));
        // The vertical part of the cross product gives the side, which acos cannot. Facing (0, 0,
        // 1) with a heading of (1, 0, 0) yields 1, so the angle stays positive and the plus lean
        // is used.
        if (f.z * mBlendVec.x - mBlendVec.z * f.x < 0.0f)
            e = -e;
    }
    const Motion& base = getMotion(0);
    // Blend and start frame are copied out first because base refers to layer 0, which the first
    // setMotion below changes. All three layers get the same values and so stay in step.
    const f32 blend = immediate ? kFlightBlendFrames : base.mInterCount > 0.0f ? base.mInterFrame : 0.0f;
    const f32 start = immediate ? 0.0f : base.mFrame;
    const f32 size = zeAbs(e);
    const bool isForward = size < kZePi * 0.5f;
    setMotion(0, isForward ? kMotionForward : kMotionBackward, blend, start, mBaseMotSpd, 0);
    setMotion(1, e >= 0.0f ? kMotionLeanPlus : kMotionLeanMinus, blend, start, mBaseMotSpd, 0);
    // The lean is strongest at a right angle and fades towards straight ahead or straight back: 45
    // and 135 degrees both give 0.5, and 90 degrees gives 1.
    getMotion(1).mBlend = (isForward ? size : kZePi - size) * 2.0f / kZePi;
    setMotion(2, kMotionHover, blend, start, mBaseMotSpd, 0);
    // The hover layer has full weight at a speed ratio of 0 and none once the ratio reaches 1.
    getMotion(2).mBlend = 1.0f - getFlightSpeedRatio();
}
