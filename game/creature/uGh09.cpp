/*
 * Runs a rolling, stomping creature and two derived forms that reuse its behaviour with their own
 * resources and, for one of them, its own attacks and life. The tables at the top are handed over
 * by the constructors, and a derived constructor replaces what the base one set. Each frame,
 * update applies the requested action, runs the mode, then fires queued shock waves and refreshes
 * tint, synchro bits and slope. The current action, packed as mode and number, decides whether the
 * creature is rolling, which in turn gates foot effects and incoming damage. Effect helpers treat
 * the player's form separately.
 */
#include "uGh09.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cHitUniqueID.h"
#include "cMissionStage.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

#include <algorithm>
#include <iterator>

ZE_CLASS_DEFINE_EX(uGh09, uGharl, Unit, 0x03090000, 0)
ZE_CLASS_DEFINE_EX(uGh89, uGh09, Unit, 0x03890000, 0)
ZE_CLASS_DEFINE_EX(uGhA2, uGh09, Unit, 0x03A20000, 0)

namespace {

constexpr u32 kCollisionOnline = 0x106000;
constexpr u32 kCollisionOffline = 0x18F400;
constexpr u32 kGh09SynchroBody = 1u << 3;
constexpr u32 kGh09Flag1NoBody = 1u << 18;
constexpr u32 kStatusCorpse = 0x2A;
constexpr u32 kMomentPartBroken = 1u << 5;
constexpr u32 kGh09BodyEffect = 0x600004F;
// How far below the foot the shock wave's ground ray reaches; it starts 200 above.
constexpr f32 kLandingDepth = 100.0f;
constexpr f32 kLandingRise = 200.0f;
constexpr s32 kGh09Lava = 19;
constexpr s32 kGh09Surface = 9;  // the material of the effects on the water surface
constexpr s32 kGh09Deep = 33;    // and of those deep under it
// The segment around the rolling body that looks for the water surface.
const ZeVector3 kRollWaterAbove(0.0f, 250.0f, 0.0f);
const ZeVector3 kRollWaterBelow(0.0f, 50.0f, 0.0f);

constexpr u32 kGh09EffectIdsA[] = {0x4000062, 0x40000FE, 0x600004F, 0x400005E, 0x400005F, 0x4000060,
                                   0x75,      0x76,      0x2,       0x74,      0x73,      0x4000067,
                                   0x4000068, 0x4000065, 0x4000066, 0x9000005, 0x700000A, 0xA000009,
                                   0x8000013, 0xA00000A, 0x8000014};
// The second list is the first plus eight more ids, 21 + 8 = 29. The assertion below pins both
// counts, so adding an id means changing it as well.
constexpr auto kGh09EffectIdsB =
    gharl_model::joinIds(kGh09EffectIdsA, {0x400011C, 0x4000166, 0x4000189, 0x400018A, 0x400018B, 0x400018C,
                                           0x400018D, 0x400018E});
static_assert(std::size(kGh09EffectIdsA) == 21 && std::size(kGh09EffectIdsB) == 29);
// The file tables keep plain pointers into these packed arrays, which therefore need static
// storage.
constexpr auto kGh09EffectsA = packEffectIds(kGh09EffectIdsA);
constexpr auto kGh09EffectsB = packEffectIds(kGh09EffectIdsB);

// The common motions 0-29 as this model numbers them.
constexpr u16 kGh09MotionNo[30] = {4,  36, 35, 1,  25, 27, 26, 5,  28, 30, 29,  37,  38,  39,  40,
                                   41, 42, 43, 44, 45, 46, 31, 32, 34, 33, 109, 110, 127, 149, 150};

// Builds the parameter record shared by the forms, which differ in life. Part lives are filled
// only for a life of 7500, so the form with 16500 keeps what paramRecord gives; changing the 7500
// at the caller alone would silently drop them.
cCharParamData makeGh09Param(s32 life) {
    cCharParamData r = gharl_model::paramRecord({.mLifeMax = life,
                                                 .mEnergyMax = 150,
                                                 .mWeight = 1500,
                                                 .mAnchorReaction = 3,
                                                 .mDestructionLevel = 0x3676,
                                                 .mShrinkPointMax = 3000,
                                                 .mShrinkPointRecover = 10,
                                                 .mBlownPointMax = 3000,
                                                 .mBlownPointRecover = 10,
                                                 .mAttackRange = {1500, 4000, 8000},
                                                 .mViewRange = 12000,
                                                 .mViewAngle = 1024,
                                                 .mDetectionRange = 8000,
                                                 .mLostTimeLimit = 240,
                                                 .mCoreHitEnergyValue = 30,
                                                 .mDieEnergyValue = 50,
                                                 .mFearLimit = 100,
                                                 .mTerritory = 20000,
                                                 .mHearingRange = 5000,
                                                 .mPatrolArea = 3000,
                                                 .mCoreRatio = {150, 150, 150},
                                                 .mDefeatScore = 300,
                                                 .mSecondScore = 300});
    if (life == 7500) {
        for (u32 i = 0; i < 4; ++i)
            r.mPartsLife[i] = 800;
        r.mPartsLife[4] = r.mPartsLife[5] = 4000;
    }
    return r;
}

// Fixes the two arguments, 25 and 0, that all attacks of this model share.
cHitParamRecord gh09AttackRecord(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 speed,
                                 u64 attribute, u32 destruction) {
    return uGharl::attackRecord(point, shrink, blown, stop, back, speed, 25, 0, attribute, destruction);
}

cShellA3Param gh09BlastRecord(f32 timer, f32 radius, f32 speed, f32 acceleration) {
    // Value initialisation zeroes the fields not assigned below.
    cShellA3Param r{};
    r.mParam.HitBackTimer = 10;
    r.mParam.HitBackSpeed = 5.0f;
    r.mParam.Attribute = 0x10030;
    r.mParam.DestructionLevel = 16;
    r.mMoveTimer = timer;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    r.mAcceleration = acceleration;
    return r;
}

// Four corners of a rectangle 400 wide and 700 long around the creature's origin, on which the
// slope fit works.
const ZeVector3 kGh09SlopeProbe[cSlopeAdj::kProbeNum] = {
    {200.0f, 0.0f, 350.0f}, {-200.0f, 0.0f, 350.0f}, {-200.0f, 0.0f, -350.0f}, {200.0f, 0.0f, -350.0f}};
constexpr u32 kContactKinds[] = {7, 11, 15, 19, 25, 29};  // the feet's contact joints
constexpr u16 kTurnMotionA = 35, kTurnMotionB = 36;       // the turn that counts for action 240
// Foot n uses event bit 0x10 << n, contact code 4 + n and entry n of the joint list. The third
// foot, n = 2, has bit 0x40, code 6 and joint 19. getMotSeqNames names the same codes 4 to 7, so
// these must change together.
constexpr u32 kFootEventFirst = 0x10;                     // the first foot's event bit
constexpr u32 kFootEventCode = 4;                         // its contact code in the event table
constexpr u32 kFootEventJoints[] = {11, 7, 19, 15};
// 45 degrees in radians; the turn value below it is 1.5 degrees.
constexpr f32 kGh09SlopeTilt = 0.7853982f;
constexpr f32 kGh09SlopeTurn = 0.02617994f;

}  // namespace

cResMan uGh09::sResMan;
const GharlModelFiles uGh09::sFiles = {0,
                                       "model\\gh\\gh09\\gh09",
                                       "motion\\gh\\gh09\\gh09",
                                       "collision\\gh\\gh09\\gh09",
                                       "GH\\GH_0900\\GH_0900",
                                       kGh09EffectsA.data(),
                                       u32(kGh09EffectsA.size()),
                                       nullptr,
                                       nullptr,
                                       0};
const cCharParamData uGh09::sParam = makeGh09Param(7500);
const cHitParamRecord uGh09::sAttack[kAttackNum] = {
    gh09AttackRecord(400, 3500, 2000, 0, 5, 3.0f, 0x20, 16),
    gh09AttackRecord(400, 2000, 1500, 0, 5, 3.0f, 0x20, 16),
    gh09AttackRecord(500, 2000, 3000, 0, 5, 5.0f, 0x22, 2048)};
const cShellA3Param uGh09::sFootWave = gh09BlastRecord(15.0f, 50.0f, 14.0f, -0.4f);
const cShellA3Param uGh09::sRollBody = gh09BlastRecord(10000.0f, 80.0f, 0.0f, 0.0f);
// Only the last slot holds a probe, reaching 50 above and below; the others are left empty.
const uCharacter::WaterProbe uGh09::sWaterProbes[kWaterProbeNum] = {
    {}, {}, {}, {}, {}, {}, waterProbe(1, {0.0f, 50.0f, 0.0f}, {0.0f, -50.0f, 0.0f})};

// Runs before the body of a derived constructor, which can then overwrite the resource manager and
// parameters set here. The collision mask is read once at this point, and the call resolves to
// this class's getCollisionMask even when a derived form is being built.
uGh09::uGh09() {
    mpResMan = &sResMan;
    setBlendNum(2);
    mScrAdj.setup(180.0f, 0.0f, ZeVector3(), getCollisionMask(), 1);
    applyParams(&sParam, sAttack, kAttackNum);
    setLightMapScaleTable(mGhTint, kTintNum);
    setWaterProbes(sWaterProbes, u32(sizeof(sWaterProbes)));
}

// Destroying a derived form runs this body after its own, so releaseResourcesOnce is then called a
// second time, with this class's manager and files.
uGh09::~uGh09() { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

void uGh09::releaseResources() { gharl_model::releaseResources(sResMan, sFiles); }

void uGh09::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "uGh09");
    list.add(P("mGh09Status", P::TypeU32, 0, this, &mGh09Status));
    list.add(P("mFTimerGh09", P::TypeF32, 0, this, &mFTimerGh09));
    list.add(P("mAppearRno", P::TypeU8, 0, this, &mAppearRno));
    list.add(P("mIsAppearRolling", P::TypeBool, 0, this, &mIsAppearRolling));
    list.add(P("mDmgDir", P::TypeS16, 0, this, &mDmgDir));
    list.add(P("mTgtPoint", P::TypeVector3, 0, this, &mTgtPoint));
    list.add(P("mSlopeAdj", P::TypeClass, 0, this, &mSlopeAdj));
    // Goes through the pointer, so a derived form shows its own manager.
    list.add(P("mResMan", P::TypeClass, 0, this, mpResMan));
    list.addPageEnd(this);
}

// mActNo holds the mode in its low byte and the action in the next: 0x0701 is mode 1, action 7, a
// roll. Actions 16 and 17 count only when the creature appeared rolling.
bool uGh09::isRollAttack() const {
    const u8 mode = u8(mActNo), action = u8(mActNo >> 8);
    if (mActNo == kNoAction || mode != 1)
        return false;
    return (action >= 7 && action <= 9) || ((action == 16 || action == 17) && mIsAppearRolling);
}

bool uGh09::isRollTurn() const {
    const u8 mode = u8(mActNo), action = u8(mActNo >> 8);
    return mActNo != kNoAction && mode == 1 && (action == 20 || action == 22);
}

// Combines the current action, which rules out rolls, with the requested one, which rules out
// further actions by mode. Without a request the effect is allowed. A touch is judged more
// strictly: it also excludes actions 243 to 245.
bool uGh09::isFootEffectAllowed(bool isTouch) const {
    if (mRno0 != RoutineUpdate || isRollAttack() || isRollTurn())
        return false;
    if (mActReqNo == kNoAction)
        return true;
    const u8 mode = u8(mActReqNo), action = u8(mActReqNo >> 8);
    switch (mode) {
    case 0:
        if (action == 144 || action == 149 || (isTouch && action >= 243 && action <= 245))
            return false;
        // This action is allowed only while one of the two turn motions plays.
        if (action == 240)
            return getMotion(0).mMotionNo == kTurnMotionA || getMotion(0).mMotionNo == kTurnMotionB;
        return true;
    case 1:
        return action != 6 && action != 11 && action != 19 && action != 21;
    case 4:
        return false;
    default:
        return true;
    }
}

void uGh09::onFootContact(u32 /*kind*/) {
    if (isFootEffectAllowed(true))
        requestPadVibEntry(PadVibFoot);
}

// Returns -1 when foot effects are off or the kind is not one of the feet's contact joints;
// otherwise the depth of the water picks the effect.
s32 uGh09::getEffectId(u32 kind) const {
    if (!isFootEffectAllowed(false) ||
        std::find(std::begin(kContactKinds), std::end(kContactKinds), kind) == std::end(kContactKinds))
        return -1;
    return isDeepUnderWater() ? 0x400011C : 0x4000062;
}

s32 uGh09::getDownEffectId(u32 /*kind*/) const { return isDeepUnderWater() ? 0x4000120 : 0x40000FE; }

// Kinds without a case of their own, 1 included, fall back to joint 21.
u32 uGh09::getDownEffectJoint(u32 kind) const {
    switch (kind) {
    case 0:
        return 0;
    case 2:
        return 23;
    case 3:
        return 27;
    default:
        return 21;
    }
}

void uGh09::downEffect() {
    uGharl::downEffect();
    // Each foot has its own bit, so several feet can land in the same frame. The event parameter
    // is the contact kind that getEffectId checks, so a -1 from there is passed on as the effect
    // id.
    const u32 bits = getMotPrevSeqTri(kEventWord);
    for (u32 foot = 0; foot < std::size(kFootEventJoints); ++foot) {
        if (bits & (kFootEventFirst << foot))
            requestGroundEffect(foot, getEffectId(getMotionEventParam(kFootEventCode + foot)),
                                kFootEventJoints[foot], getFootEffectScale());
    }
}

bool uGh09::isDeepUnderWater() const { return uGharl::isDeepUnderWater(); }

// A shock wave from the foot of `joint` toward the target with its ground effect (the player's form also
// by lava and water), a camera shake and pad vibration for players within 500 (the player's form only its
// own).
void uGh09::spawnShockWave(u32 joint, u32 effect) {
    const Joint* record = getJoint(joint);
    // Without the joint the wave starts from the creature's position.
    const ZeVector3 foot = record ? record->mWorldMat.row(3) : getPos();
    const ZeVector3 source = foot + ZeVector3(0.0f, 10.0f, 0.0f);
    auto* blast =
        new uShellEffectA3(source, mTargetPos, this, this, &sFootWave, 9, 0, 0, uShellEffectA3::kOwnRadius);
    if (blast)
        gharl_model::addShell(blast, mControlStatus);
    // Starts at the foot, so the point is defined before the ray is cast.
    ZeVector3 ground = foot;
    const ZeVector3 rayFrom = foot + ZeVector3(0.0f, 200.0f, 0.0f);
    const ZeVector3 rayTo = foot - ZeVector3(0.0f, kLandingDepth, 0.0f);
    const s32 material = castRay(rayFrom, rayTo, &ground);
    const ZeVector3 dir = transformVector(ZeVector3(0.0f, 0.0f, 1.0f), quatToMatrix(getQuat()));
    sVelderEffect* fx = effects();
    if (isPlayerForm()) {
        if (fx) {
            // Lava is tested first, then water; the plain ground effect comes only when neither
            // applies. The lava effect is raised by 80.
            if (material == kGh09Lava) {
                const ZeVector3 at = ground + ZeVector3(0.0f, 80.0f, 0.0f);
                fx->requestEffectKind4(0x4000162, material, &at, &dir, nullptr, 0, 0, 0, 0);
            } else if (!spawnWaterEffects(ground, 0x400011D, kGh09Surface, 0x4000113, rayFrom, rayTo, dir)) {
                fx->requestEffectKind4(effect, material, &ground, &dir, nullptr, 0, 0, 0, 0);
            }
        }
        // Outside the effect check on purpose of order: shake and vibration come even when no
        // effect manager exists.
        requestCamQuakeIfPlayer(ZeVector3(0.0f, 1.0f, 0.0f), 10, 35.0f, 4);
        requestPadVibIfPlayer(1, 30000, 20000, 10, 0);
        return;
    }
    if (fx)
        fx->requestEffectKind4(effect, material, &ground, &dir, nullptr, 0, 0, 0, 0);
    // The shake measures its 500 from the creature's position, the vibration from the foot.
    requestCamQuakeAt(ZeVector3(0.0f, 1.0f, 0.0f), 10, 35.0f, getPos(), 4, 500.0f);
    requestPadVibAt(1, 30000, 20000, 10, foot, 0, 500.0f);
}

// Returns whether the point is under water, not whether an effect was made. True therefore stops
// the caller's dry-ground effect even when there is no manager or no surface crossing. In deep
// water both effects can appear, one at the point and one where the segment crosses the surface.
bool uGh09::spawnWaterEffects(const ZeVector3& at, u32 deep, s32 deepMaterial, u32 surface,
                              const ZeVector3& from, const ZeVector3& to, const ZeVector3& dir) {
    const cGameAreas* areas = cGameAreas::getInstance();
    if (!areas || !areas->isUnderWater(at))
        return false;
    sVelderEffect* fx = effects();
    if (fx && areas->isDeepUnderWater(at))
        fx->requestEffectKind4(deep, deepMaterial, &at, &dir, nullptr, 0, 0, 0, 0);
    ZeVector3 crossing;
    if (fx && areas->getWaterCrossing(crossing, from, to))
        fx->requestEffectKind4(surface, kGh09Surface, &crossing, &dir, nullptr, 0, 0, 0, 0);
    return true;
}

// Places one shell target on each side, 180 out and 80 up in the creature's own frame, so the pair
// turns with its facing. A failed allocation skips that side only, and the synchro bit is raised
// either way.
void uGh09::spawnRollHitShells() {
    const ZeMatrix world = quatToMatrix(getQuat());
    for (f32 side : {180.0f, -180.0f}) {
        const ZeVector3 to = getPos() + transformVector(ZeVector3(side, 80.0f, 0.0f), world);
        auto* blast =
            new uShellEffectA3(getPos(), to, this, this, &sRollBody, 2, 2, 0, uShellEffectA3::kOwnRadius);
        if (!blast)
            continue;
        gharl_model::addShell(blast, mControlStatus);
    }
    mSynchroFlag |= kSynchroRoll;
}

void uGh09::updateRollGroundEffect() {
    // The timer also runs while the creature touches nothing. Once it has expired, the first
    // surface contact makes the effect at once, and only then does the wait of 5 begin again.
    mRollEffectTimer -= frameStep();
    if (mRollEffectTimer > 0.0f || !(mScrAdj.mHitFlag & cScrAdj::HitAnySurface))
        return;
    const ZeVector3 dir = transformVector(ZeVector3(0.0f, 0.0f, 1.0f), quatToMatrix(getQuat()));
    const s32 material = mScrAdj.mFloorMaterial;
    if (sVelderEffect* fx = effects()) {
        if (isPlayerForm() && material == kGh09Lava) {
            // The creature itself is passed with this effect, so the 200 is an offset from it and
            // not a world position.
            const ZeVector3 offset(0.0f, 200.0f, 0.0f);
            fx->requestEffectKind4(0x400018C, material, &offset, &dir, this, 0, 0, 0, 0);
        } else if (!isPlayerForm() ||
                   !spawnWaterEffects(mPos, 0x400018A, kGh09Deep, 0x4000189, mPos + kRollWaterAbove,
                                      mPos - kRollWaterBelow, dir)) {
            fx->requestEffectKind4(0x4000065, material, nullptr, &dir, this, 0, 255, 0, 0);
        }
    }
    mRollEffectTimer = 5.0f;
}

// Every 10 frames of a roll: a camera shake and pad vibration for players within 500 (the player's form
// only its own vibration).
void uGh09::updateRollRumble() {
    mRollRumbleTimer -= frameStep();
    if (mRollRumbleTimer > 0.0f)
        return;
    if (isPlayerForm()) {
        requestPadVibIfPlayer(1, 25000, 10000, 10, 0);
    } else {
        requestCamQuakeAt(ZeVector3(0.0f, 1.0f, 0.0f), 10, 30.0f, getPos(), 4, 500.0f);
        requestPadVibAt(1, 25000, 10000, 10, getPos(), 0, 500.0f);
    }
    mRollRumbleTimer = 10.0f;
}

// The roll's landing: its dust on the surface hit (the player's form also by lava and water), with a
// camera shake and pad vibration for players within 500 (the player's form only its own).
void uGh09::spawnRollLanding() {
    // Reads the last contact stored by the scene collision, so it must run while that contact
    // still describes the landing. The plane's normal serves as the effect's direction.
    const ZeVector3 at = mScrAdj.mHitPos;
    const ZeVector3 normal(mScrAdj.mHitPlane.x, mScrAdj.mHitPlane.y, mScrAdj.mHitPlane.z);
    const s32 material = mScrAdj.mFloorMaterial;
    sVelderEffect* fx = effects();
    if (isPlayerForm()) {
        if (fx) {
            if (material == kGh09Lava) {
                const ZeVector3 raised = at + ZeVector3(0.0f, kLandingRise, 0.0f);
                fx->requestEffectKind4(0x400018D, material, &raised, &normal, nullptr, 0, 0, 0, 0);
            } else if (!spawnWaterEffects(at, 0x400011F, kGh09Deep, 0x400018B, mPos + kRollWaterAbove,
                                          mPos - kRollWaterBelow, normal)) {
                fx->requestEffectKind4(0x4000066, material, &at, &normal, nullptr, 0, 0, 0, 0);
            }
        }
        requestPadVibIfPlayer(1, 35000, 20000, 20, 0);
        return;
    }
    if (fx)
        fx->requestEffectKind4(0x4000066, material, &at, &normal, nullptr, 0, 0, 0, 0);
    requestCamQuakeAt(ZeVector3(0.0f, 1.0f, 0.0f), 20, 50.0f, getPos(), 5, 500.0f);
    requestPadVibAt(1, 35000, 20000, 20, getPos(), 0, 500.0f);
}

// Changes only the node's id; its state, points and radius stay as they are.
void uGh09::renewRollAttackId() {
    if (cHitTree::Node* node = mHit.getNode(kRollNode))
        node->mUniqueID = cHitUniqueID::newId();
}

void uGh09::initRoutine() {
    startRoutine();
    uModel::setMotion(0, 0, 10.0f, 0.0f, 1.0f, uModel::Motion::AttrNoRoot);
    // Holds the first frame of a motion, asks for action 149 and hides the model. Scene, object
    // and hit collision all sleep with it, so nothing touches the creature until they are woken.
    const auto hiddenStart = [this](u16 motion) {
        uModel::setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, uModel::Motion::AttrHold);
        requestAction(0, 149);
        setTrans(false);
        mScrAdj.mSleep = mObjAdj.mSleep = mHit.mSleep = true;
    };
    // The kind picks the first action: 1, 6 and 7 drop in hidden, 2 and 3 roll in, 16-18 lie dead.
    switch (mKind) {
    case 1:
    case 6:
        hiddenStart(16);
        break;
    case 7:
        hiddenStart(15);
        break;
    case 2:
    case 3:
        requestAction(1, 7);
        break;
    case 16:
    case 17:
    case 18:
        // Kinds 16, 17 and 18 map to actions 131, 132 and 133 of mode 4. The life is emptied here
        // because no damage led to this state.
        requestAction(4, u8(131 + (mKind - 16)));
        mStatus |= kStatusCorpse;
        mLife = 0.0f;
        break;
    default:
        break;
    }
    setRandomSize();
    mSlopeAdj.setup(kGh09SlopeProbe, kGh09SlopeTilt, kGh09SlopeTurn);
    // Without a loaded resource the creature removes itself, and the return also skips the
    // entrance sound.
    if (!mpResMan || !mpResMan->getItem()) {
        kill();
        return;
    }
    if (cMissionStage::getStageNo() == kStageEntrance && !mDemoMode) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByName("EF\\EF_GH09_TOJO\\EF_GH09_TOJO", 0, this, this, 1);
    }
}

// The request is applied before the mode runs, so a new action gets its first step in the same
// frame. Shots come after the mode, so a wave requested by it starts without a frame's delay.
void uGh09::update() {
    uGharl::update();
    applyActionRequest();
    runMode();
    if (mShotReq & 1) {
        spawnShockWave0();
        // Clearing the bit makes one request give one wave.
        mShotReq &= u8(~1u);
    }
    if (mShotReq & 2) {
        spawnShockWave1();
        mShotReq &= u8(~2u);
    }
    // The tint follows the share of life left, 0.5 at half life; a maximum of 0 gives 0 instead of
    // a division by zero.
    if (!isDyingOrDead())
        setPartTint(2, mLifeMax != 0.0f ? mLife / mLifeMax : 0.0f);
    // The body bit is raised for a living, visible creature. The test below compares it with the
    // old flags, so the effect is requested on the frame the bit appears and not on each frame it
    // stays.
    if (!isDeadState() && isTrans() && !(mUCharFlag1 & kGh09Flag1NoBody))
        mSynchroFlag |= kGh09SynchroBody;
    if (!isHeavyForm() && !(mSynchroOldFlag & kGh09SynchroBody) && (mSynchroFlag & kGh09SynchroBody)) {
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind6(kGh09BodyEffect, nullptr, nullptr, this, 0, 8, 0, 0, -1);
    }
    if (!(mSynchroFlag & kSynchroSlopeOff))
        mSlopeAdj.move(*this, mScrAdj.mCollisionAttr, true);
}

void uGh09::getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                           MotSeqName (&event)[kMotSeqNameNum]) const {
    // The base fills the tables first; the four foot names then replace entries 4 to 7, the
    // contact codes downEffect reads.
    uGharl::getMotSeqNames(sequence, event);
    static constexpr const char* kFeet[] = {"EFC_FOOT_L_M", "EFC_FOOT_R_M", "EFC_FOOT_L_B", "EFC_FOOT_R_B"};
    for (u32 i = 0; i < 4; ++i)
        event[4 + i].mpName = kFeet[i];
}

// A rolling creature takes no damage from hits; filterShrink still lets half of the shrink value
// through.
s32 uGh09::filterDamageByNode(s32 damage, u32 /*node*/, const cHitParam& /*record*/) {
    return isRollAttack() ? 0 : damage;
}

// The cast cuts the fraction toward zero: 3001 becomes 1500 during a roll.
s16 uGh09::filterShrink(s16 value, u32 /*node*/, const cHitParam& /*record*/) {
    return isRollAttack() ? s16(f32(value) * 0.5f) : value;
}

// Turns a node number into a part index and takes the damage off that part unless it is already
// broken. The result is true for nodes outside the range too.
bool uGh09::damagePartHook(u32 node, s32 damage, u32 /*flags*/, u32 /*flags2*/) {
    if (node >= kPartNodeFirst && node < kPartNodeFirst + kBreakablePartNum) {
        const u32 part = node - kPartNodeFirst;
        if (!isPartsBreak(part))
            damagePart(part, -damage);
    }
    return true;
}

void uGh09::breakParts() {
    // For a player-controlled creature the requests are left untaken.
    if (mControlStatus == ControlPlayer)
        return;
    for (u32 part = 0; part < kPartNum; ++part) {
        // The request is taken before the range check, so requests for parts that cannot break are
        // taken as well, without any visible result.
        if (!takePartsBreakRequest(part))
            continue;
        if (part >= kBreakablePartNum)
            continue;
        // Each part has two display groups, 30 apart: part 2 turns off groups 8 and 38. Its hit
        // node is withdrawn too, so the hidden part can no longer be struck.
        setPartsDisp(6 + part, false);
        setPartsDisp(36 + part, false);
        if (cHitTree::Node* node = mHit.getNode(kPartNodeFirst + part))
            node->mEntry = false;
        playFixedCommonSe(4, getPos());
    }
}

// Answers a hit on one of the creature's own damage nodes with an effect and a sound. Other node
// types, nodes without a damage record and nodes outside its tree are ignored, and so are indices
// above 24.
void uGh09::onHit(cHitTree::Node* node) {
    if (!node || node->mType != cHitTree::Node::TypeDamage || !node->getDmgParam())
        return;
    const s32 index = mHit.indexOf(node);
    if (index < 0)
        return;
    sVelderSound* sound = sVelderSound::spInstance;
    ZeVector3 at = getPos();
    const auto play = [&](s32 no) {
        if (sound)
            sound->playSeAt(getCommonSeBank(), no, this, at, this, 0);
    };
    if (index == 0) {
        // The position goes in by address before the sound is played, so a point written by the
        // effect is also the sound's.
        spawnHitSmoke(0, &at);
        play(0);
    } else if (index >= 21 && index <= 24 && (mMomentFlag & kMomentPartBroken)) {
        spawnAttackHitEffect(node, 116, &at);
        play(14);
    } else if (index >= 1 && index <= 24) {
        spawnAttackHitEffect(node, 115, &at);
        play(13);
    }
}

u32 uGh09::getCollisionMask() const {
    // Chosen when called, and the constructor stores the result in the scene collision.
    return sNetwork::isOnlinePlay() ? kCollisionOnline : kCollisionOffline;
}

void uGh09::onShock() {
    requestAttachedEffects({117, 118});
    mSynchroFlag |= kSynchroShocked;
}

void uGh09::onDieStart() {
    const bool isFrozen = (mStatus & kStatusFrozen) != 0;
    if (sVelderEffect* fx = effects()) {
        if (isFrozen)
            fx->requestEffectKind9(0x9000005, this, kDieEffectFlags, 0);
        else
            fx->requestEffectKind7(0x700000A, this, kDieEffectFlags, 0);
    }
    // Kinds 16 to 18 begin as corpses in initRoutine, so they die without the death sound.
    if (mKind < 16 || mKind > 18)
        playFixedCommonSe(isFrozen ? 33 : 26, getPos());
}

// The position may be null; that selects a different effect id, and the pointer is passed on
// unchanged.
void uGh09::onDieBody(const ZeVector3* position) {
    const bool isFrozen = (mStatus & kStatusFrozen) != 0;
    if (sVelderEffect* fx = effects()) {
        if (isFrozen)
            fx->requestEffectKind10(position ? 0xA00000A : 0xA000009, this, position, 0);
        else
            fx->requestEffectKind8(position ? 0x8000014 : 0x8000013, this, position, 0);
    }
    playFixedCommonSe(isFrozen ? 34 : 27, getPos());
}

void uGh09::act0() {
    // Starts the idle motion once; later calls do nothing until mRno3 is back at 0.
    if (mRno3 != 0)
        return;
    uModel::setMotion(0, 0, 10.0f, 0.0f, mBaseMotSpd, 0);
    mRno3 = 1;
}

// Number 1 gives 36 and 29 gives 150; 30 and above come back unchanged.
u16 uGh09::getMotionNo(u16 n) const { return n < std::size(kGh09MotionNo) ? kGh09MotionNo[n] : n; }

cResMan uGh89::sResMan89;
// Copies the base table and swaps the model path, so motions, collision, sounds and effects are
// shared. The copy relies on sFiles being defined earlier in the same source.
const GharlModelFiles uGh89::sFiles89 = [] {
    GharlModelFiles files = uGh09::sFiles;
    files.mpModel = "model\\gh\\gh09\\gh89";
    return files;
}();

// Only the resource manager changes; parameters, attacks and life stay those applied by the base
// constructor.
uGh89::uGh89() { mpResMan = &sResMan89; }

uGh89::~uGh89() { gharl_model::releaseResourcesOnce(*this, sResMan89, sFiles89); }

void uGh89::releaseResources() { gharl_model::releaseResources(sResMan89, sFiles89); }

cResMan uGhA2::sResManA2;
// Keeps the base model but has its own motions, collision and sounds, and the longer effect list.
const GharlModelFiles uGhA2::sFilesA2 = {0,
                                         "model\\gh\\gh09\\gh09",
                                         "motion\\gh\\gha2\\gha2",
                                         "collision\\gh\\gha2\\gha2",
                                         "GH\\GH_0900\\GH_A2",
                                         kGh09EffectsB.data(),
                                         u32(kGh09EffectsB.size()),
                                         nullptr,
                                         nullptr,
                                         0};
const cCharParamData uGhA2::sParamA2 = makeGh09Param(16500);
// Six entries against the base's three, so the count passed to applyParams must be kAttackNumA2.
const cHitParamRecord uGhA2::sAttackA2[kAttackNumA2] = {
    gh09AttackRecord(1000, 5000, 2000, 5, 10, 3.0f, 0x20, 16),
    gh09AttackRecord(1000, 5000, 2000, 5, 10, 3.0f, 0x20, 16),
    gh09AttackRecord(1000, 5000, 2000, 5, 10, 3.0f, 0x22, 2048),
    gh09AttackRecord(1500, 5000, 2000, 5, 10, 3.0f, 0x22, 2048),
    gh09AttackRecord(50, 300, 600, 0, 2, 1.0f, 0x20, 1),
    gh09AttackRecord(1500, 5000, 2000, 5, 10, 3.0f, 0x22, 2048)};
// The last view repeats the third at the far distance, as the second does the first.
const CameraViewParam uGhA2::sCameraViews[kCameraViewNum] = {{350.0f, 350.0f, 300.0f, 0.0f, 410.0f},
                                                             {910.0f, 910.0f, 300.0f, 0.0f, 400.0f},
                                                             {350.0f, 0.0f, 300.0f, 0.0f, 410.0f},
                                                             {910.0f, 0.0f, 300.0f, 0.0f, 400.0f}};

uGhA2::uGhA2() {
    mpResMan = &sResManA2;
    // Replaces the record and attacks the base constructor applied a moment earlier; the scene
    // collision, tint and water probes set there remain.
    applyParams(&sParamA2, sAttackA2, kAttackNumA2);
}

uGhA2::~uGhA2() { gharl_model::releaseResourcesOnce(*this, sResManA2, sFilesA2); }

// Hands out the static table and its length; the caller borrows it and must not free it.
const CameraViewParam* uGhA2::getCameraViewTable(u32& count) const {
    count = kCameraViewNum;
    return sCameraViews;
}

void uGhA2::releaseResources() { gharl_model::releaseResources(sResManA2, sFilesA2); }
