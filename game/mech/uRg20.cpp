/*
 * Drives a mech that a pilot rides, from loading its assets to moving, attacking and taking
 * damage. One static file list feeds both the request and the bind of a shared resource manager;
 * the constructor and init() then set parameters, hit nodes and chains. The action methods are
 * small state machines over mRno3: a pass that finds 0 starts the action, and later passes wait
 * for a frame, a timer or the motion's end. update() runs the base first, then serves the shot
 * request, glow and engine, while updateWorldMatrix() moves the chains once the base matrices are
 * done.
 */
#include "uRg20.h"
#include "GameShared.h"

#include "GameMath.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cCharParam.h"
#include "cHitParam.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uRg04.h"
#include "uShellEffectA3.h"
#include "uShellModelB8.h"
#include "uVelderEffectEdit.h"

#include <algorithm>
#include <array>
#include <cmath>

// The parent in the record is the mech base, not the light mech whose construction it runs.
constinit ZeClassRecord<uRg20> uRg20::sClassRecord{"uRg20", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg20::kClassId, 0};
// One manager serves all instances: the constructor points mpResMan at it, and the static
// requestResources() can fill it before a mech exists.
cResMan uRg20::sResMan;

namespace {

constexpr u32 kRg20ShellJoint = 11;
constexpr f32 kShellAhead = 150.0f;
constexpr u8 kShellType = 1;
constexpr u32 kStompMask = 0x18F400;
constexpr f32 kStompReach = 200.0f;
constexpr f32 kShockLift = 50.0f;
constexpr u32 kStompEffect = 0x04000044;
constexpr u8 kShockType = 0;
constexpr f32 kActTime = 10.0f;
constexpr u32 kFlag0NoAttack = 1u << 2;
constexpr f32 kRunPartsBroken = 0.7f;
constexpr f32 kTakeOffFrame = 16.0f;
constexpr f32 kRg20JumpSpeed = 55.0f;
// This is 1 / 255, so a colour component of 255 becomes a factor of 1 before its weight is
// applied.
constexpr f32 kColourScale = 0.003921569f;
constexpr f32 kLavaLift = 180.0f;
constexpr u32 kRg20LavaEffect = 0x04000139;
constexpr f32 kHalfTurnRadians = 3.14159265f;
constexpr u32 kGlowRecords[] = {2, 1, 3, 4};

constexpr u32 kRg20EffectIds[] = {effectId(0, 1),   effectId(0, 20),  effectId(5, 275), effectId(5, 276),
                                  effectId(4, 261), effectId(4, 262), effectId(4, 263), effectId(4, 264),
                                  effectId(4, 260), effectId(4, 275), effectId(5, 389), effectId(4, 68),
                                  effectId(2, 77)};
constexpr auto kRg20Effects = packEffectIds(kRg20EffectIds);

constexpr u8 kRg20WeaponJoints[] = {37,   0,    38,   0,    35,   0,    36,   0,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr CameraViewParam kRg20Views[] = {
    {290.0f, 290.0f, 300.0f, 80.0f, 600.0f},
    {960.0f, 960.0f, 300.0f, 100.0f, 570.0f},
    {290.0f, 0.0f, 300.0f, 80.0f, 600.0f},
    {960.0f, 0.0f, 300.0f, 100.0f, 570.0f},
};
// The adjuster takes four probes; the body names three, so the last repeats the rear one.
const ZeVector3 kRg20SlopeProbes[cSlopeAdj::kProbeNum] = {
    ZeVector3(200.0f, 0.0f, 400.0f), ZeVector3(-200.0f, 0.0f, 400.0f), ZeVector3(-100.0f, 0.0f, -100.0f),
    ZeVector3(-100.0f, 0.0f, -100.0f)};
// Both slope angles are in radians: this one is 15 degrees and the turn below is half a degree.
constexpr f32 kRg20SlopeMaxTilt = 0.2617994f;
constexpr f32 kRg20SlopeTurn = 0.008726646f;
constexpr u8 kChainJointNum = 8;
// The two first joints lie kChainJointNum apart: counted upward, eight joints each make 44 to 51
// and 52 to 59. Raising the joint count alone would run the first chain into the second.
constexpr u8 kChainFirst[uRg20::kChainNum] = {44, 52};
// The second chain mirrors the first: its first joint has x and y with the opposite sign and the
// same z, and the other joints match. A change to one row belongs in the other too.
const ZeVector3 kChainAngles[uRg20::kChainNum][kChainJointNum] = {
    {ZeVector3(0.4887f, -0.0698f, 0.4014f), ZeVector3(0.5236f, 0.0f, 0.0f), ZeVector3(0.3491f, 0.0f, 0.0f),
     ZeVector3(-0.5236f, 0.0f, 0.0f), ZeVector3(-0.5236f, 0.0f, 0.0f), ZeVector3(-0.2618f, 0.0f, 0.0f),
     ZeVector3(), ZeVector3()},
    {ZeVector3(-0.4887f, 0.0698f, 0.4014f), ZeVector3(0.5236f, 0.0f, 0.0f), ZeVector3(0.3491f, 0.0f, 0.0f),
     ZeVector3(-0.5236f, 0.0f, 0.0f), ZeVector3(-0.5236f, 0.0f, 0.0f), ZeVector3(-0.2618f, 0.0f, 0.0f),
     ZeVector3(), ZeVector3()}};

/// The stomps' hit nodes take record 0, which strikes for 1000.
const std::array<cHitParamRecord, 1> kRg20AttackRecords = [] {
    // There is a single record, so index 0 is the only one a hit node can name. Fields not set
    // below keep what the empty initialiser gives them.
    std::array<cHitParamRecord, 1> records{};
    records[0].Point = 1000;
    records[0].ShrinkPoint = 500;
    records[0].BlownPoint = 1000;
    records[0].HitStopTimer = 4;
    records[0].DestructionLevel = 0x08013E74;
    return records;
}();

/// The stomp's shock wave: a short spreading blast along the ground.
constexpr cShellA3Param makeShockRow() {
    cShellA3Param row{};
    row.mParam.Point = 800;
    row.mParam.ShrinkPoint = 600;
    row.mParam.BlownPoint = 1500;
    row.mParam.HitBackTimer = 3;
    row.mParam.HitBackSpeed = 10.0f;
    row.mParam.MutekiTimer = 20;
    row.mParam.DestructionLevel = 16;
    row.mMoveTimer = 20.0f;
    row.mHitRadius = 150.0f;
    return row;
}
// Static, because each mech keeps only a pointer to it in mpStompShockParam and hands that on to
// its shock waves.
constexpr cShellA3Param kShockRow = makeShockRow();

cCharParamData creatureRecord() {
    return rigant_model::groundRecord({.mLifeMax = 5000,
                                       .mWeight = 3000,
                                       .mShrinkPointMax = 1500,
                                       .mBlownPointMax = 2500,
                                       .mPartsLife = {400},
                                       .mSpirit = 30,
                                       .mEnergyNmlDecTimerMax = 7,
                                       .mEnergyColdDecTimerMax = 7,
                                       .mAttackRange = {800, 2500, 5000},
                                       .mViewRange = 8000,
                                       .mDetectionRange = 6000,
                                       .mDefeatScore = 500,
                                       .mSecondScore = 250});
}

// Built once at start-up and shared; setupModelParams() passes its address, so it must not become
// a local.
const cCharParamData kRg20Param = creatureRecord();

// Maps the mech's motion to a pose number for its pilot. 98 and 99 are the two flinches
// flinchCreature() chooses between, and both give 2060; other motions give 0.
u16 creaturePoseOf(u16 motion) { return motion == 98 || motion == 99 ? 2060 : 0; }

// These two form a pair: files() hands out the request and the destructor hands over the release,
// so the shell's resources follow those of the mech.
bool requestShell() { return uShellModelB8::requestResources(); }
void releaseShell() { uShellModelB8::releaseResources(); }

}  // namespace

uRg20::uRg20() {
    mId = 0x20;
    mpResMan = &sResMan;
    mScrAdj.setup(380.0f, 0.0f, ZeVector3(0.0f, 0.0f, 236.0f), 0x106000, 1);
    // A virtual call inside a constructor runs this class's own version; an override in a class
    // derived from this one would not be reached here.
    setupModelParams();
    setAttackParams(kRg20AttackRecords.data(), u32(kRg20AttackRecords.size()));
    mpStompShockParam = &kShockRow;
    mpWepJointTable = kRg20WeaponJoints;
}

uRg20::~uRg20() {
    // The engine stops first, while the resources that files() lists, its sound among them, are
    // still held.
    stopEngine(mEngine20);
    releaseResourcesOnce(&sResMan, &releaseShell);
}

RigantModelFiles uRg20::files() {
    RigantModelFiles list;
    list.mOtherNum = 4;
    list.mpModel = "model\\gh\\gh00\\gh00";
    list.mpMotion = "motion\\gh\\gh00\\gh00_mot";
    list.mpObjAdj = "collision\\gh\\gh00\\gh00";
    list.mpHit = "collision\\gh\\gh00\\gh00";
    list.mpSound[0] = "GH\\GH_0000\\GH_0000";
    // Slot 1 has to stay the engine's bank: getEngineBankSlot() answers 1, and onZoomEnd() plays
    // from this same bank by name. Slot 0 holds the creature's own sounds.
    list.mpSound[1] = "RG\\RG04\\RG_0400";
    list.mpCommonSound = "GH_COMMON\\GH_COMMON_00\\GH_COMMON_00";
    list.mpEngineWed = "EG_RG0400";
    list.mpEngineRrd = "EG_RG0400";
    list.mpEngineSe = "RG_ENGINE\\RG04_ENGINE\\EG_RG0400";
    list.setEffects(kRg20Effects);
    list.mpRequestExtra = &requestShell;
    return list;
}

// Request and bind each build the list anew through files(), so files() must give the same answer
// every time or the bind would look for something that was not requested.
bool uRg20::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg20::bindResources() { return rigant_model::bindWithEngine(*this, sResMan, files(), mEngine20); }

void uRg20::registerProperties(ZePropertyList& list) {
    uRigant::registerProperties(list);
    rigant_model::beginPages(*this, list, "Rg20", "Rg20 Param");
    // The property holds the address of this mech's engine level, so the page shows and edits the
    // live value.
    list.add(ZeProperty("mAccele", ZeProperty::TypeS32, 0, this, &mEngine20.mLevel));
    rigant_model::endPages(*this, list, sResMan);
}

void uRg20::setupModelParams() { applyCharParam(&kRg20Param); }

// Once at start: the body's glow, the creature legs' waist and heel settings, hit nodes 16 and 17 off, the
// slope adjuster, a wide ground contact and the two chains.
void uRg20::init() {
    startLight();
    // Tested straight after startLight(): if the mech is no longer live, the hit nodes, slope
    // adjuster and chains are left as they are.
    if (!isLive(this))
        return;
    mWaistOffset = -5.0f;
    mWaistAdjustFactor = 180.0f;
    mWaistAdjustCurve = ZeEaseCurve{0.3333333f, 0.6666667f};
    mAnkleAdjust = false;
    mWaistAdjustSpeed = 2.0f;
    mHeelHeight = 37.0f;
    for (u32 index : {16u, 17u})
        switchOffHitNode(index);
    mSlopeAdj.setup(kRg20SlopeProbes, kRg20SlopeMaxTilt, kRg20SlopeTurn);
    mScrAdj.mRadius = 320.0f;
    for (u32 i = 0; i < kChainNum; ++i)
        mChain[i].setupRange(*this, kChainJointNum, kChainFirst[i], kChainAngles[i], 0, 0);
}

// Each frame after the base: the shell on request, the slope adjuster, the body's glow by its life, the
// engine and the chains.
void uRg20::update() {
    // The call names uRigant and not the direct parent, so an update of uRg05's own would not run
    // here.
    uRigant::update();
    if (mShotReq & 1u) {
        // The request bit is cleared before firing, so one request gives at most one shell, and a
        // request that finds no shell joint is dropped instead of being tried again next frame.
        mShotReq &= ~1u;
        fireShell();
    }
    mFootAdjust = true;
    mSlopeAdj.move(*this, mScrAdj.mCollisionAttr, true);
    // x runs from 0.4 at full life down to 0. With 2500 of 5000 life it is 0.2, about the glow
    // threshold. The test keeps a zero maximum from dividing.
    const f32 x = mLifeMax != 0.0f ? 0.4f * mLife / mLifeMax : 0.0f;
    // Record 0 is not in the list, so its bit is not set here and part 0 keeps the model's own
    // light-map scale.
    for (u32 index : kGlowRecords)
        updateGlow(index, x);
    updateEngine(mEngine20);
    for (cChain& chain : mChain)
        chain.mEntry = true;
}

void uRg20::updateWorldMatrix() {
    // The base matrices come first so that the chains move from this frame's pose; the other way
    // round they would trail the body by a frame.
    uRg05::updateWorldMatrix();
    for (cChain& chain : mChain)
        chain.move(*this);
}

void uRg20::updateGlow(u32 index, f32 x) {
    // A dead mech's records are left alone, so they keep their last colour and their bit instead
    // of being recomputed for zero life.
    if (index >= kPartColorNum || isDeadState())
        return;
    // At full life a is (0.4 - 0.2) * 1.25 = 0.25, and it falls to 0 at about half life. The
    // clamp's upper end is not reached with the x that update() passes.
    const f32 a = x < kGlowThreshold ? 0.0f : std::clamp((x - kGlowThreshold) * 1.25f, 0.0f, 1.0f);
    // The weight rises as life falls: (2 - 0.4) * 3 = 4.8 at full life, nearing 6 close to zero.
    mPartColor[index] = {255.0f * a, 255.0f, 255.0f * a, (2.0f - x) * 3.0f};
    mPartColorSet |= u64(1) << index;
}

ZeVector3 uRg20::getMaterialLightMapScale(u32 part) const {
    // The range test must come first: it guards the array and also keeps the shift within 64 bits.
    if (part >= kPartColorNum || !(mPartColorSet & (u64(1) << part)))
        return getLightMapScale();
    const PartColor& colour = mPartColor[part];
    // At full life the record (63.75, 255, 63.75, 4.8) gives (1.2, 4.8, 1.2). Close to zero life
    // it nears (0, 6, 0), so the body turns greener as it is damaged.
    const f32 scale = colour.w * kColourScale;
    return ZeVector3(colour.r * scale, colour.g * scale, colour.b * scale);
}

// The creature mech's one shell, a little ahead of its shell joint, at `mShootTargetPos`.
void uRg20::fireShell() {
    if (!hasJoint(kRg20ShellJoint))
        return;
    ZeVector3 start;
    getJointWorldPos(start, kRg20ShellJoint);
    const ZeMatrix& joint = *getWorldMatrix(s32(kRg20ShellJoint));
    ZeVector3 axis(joint.m[2][0], joint.m[2][1], joint.m[2][2]);
    // A joint matrix scaled down to nothing has no usable z axis; the shell then starts at the
    // joint itself, and normalize() is not given a zero vector.
    if (length(axis) > kZeEpsilon)
        start = start + normalize(axis) * kShellAhead;
    const ZeVector3 target = mShootTargetPos;
    if (auto* shell = new uShellModelB8(start, target, this, this, kShellType)) {
        shell->setControlStatus(mControlStatus);
        if (mControlStatus != 0)
            shell->mStatus |= kStatusShellOwned;
        if (sUnit* units = sUnit::spInstance)
            units->addUnit(kShellLine, shell);
    }
    mShotReq2 |= 1u;
    // The stored fire position is the shifted one, where the shell really starts, and not the
    // joint.
    mShootFirePos[0] = start;
    setShootAimPoint(target);
}

// Each frame of a stomp: where the motion marks a claw's blow, the ground under that claw (found by a ray
// through the body's ground plane) gets the stomp effect and a shock wave that runs outward from the body.
void uRg20::updateStompShock() {
    // Only the two top bits of the byte count as a blow; values from 1 to 63 are ignored.
    const u32 trigger = getMotPrevSeqTri(1) & 0xFFu;
    if (trigger < 64)
        return;
    // Bit 6 wins: 0x40 and 0xC0 both choose joint 41, while 0x80 chooses 37. One pass therefore
    // handles one claw at most.
    const u32 claw = (trigger & 0x40u) ? 41 : 37;
    if (!hasJoint(claw))
        return;
    ZeVector3 joint;
    getJointWorldPos(joint, claw);
    ZeVector3 direction = joint - getPos();
    // Flattened so that the wave runs level, whatever the claw's height over the body's origin.
    direction.y = 0.0f;
    if (length(direction) > kZeEpsilon)
        direction = normalize(direction);
    const ZeMatrix* world = getWorldMatrix(-1);
    const ZeVector3 up =
        world ? ZeVector3(world->m[1][0], world->m[1][1], world->m[1][2]) : ZeVector3(0, 1, 0);
    ZeVector3 projected;
    projectOnPlane(projected, makePlane(up, getPos()), joint);
    // The segment starts 200 above the claw and ends 200 below its projection on the body's plane.
    // On an upright mech at height 0 with the claw at 30, it runs from 230 down to -200. Starting
    // above the claw lets it find the ground even when the claw has sunk in.
    const ZeVector3 from = joint + ZeVector3(0.0f, kStompReach, 0.0f);
    const ZeVector3 to = projected - ZeVector3(0.0f, kStompReach, 0.0f);
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 hit;
    // With no ground in reach, as when the claw hangs over a drop, there is neither effect nor
    // shock wave.
    if (!collision ||
        !collision->checkSegment(ZeLineSegment(from, to), &hit, nullptr, nullptr, 0, kStompMask))
        return;
    ZeVector3 rayPoint;
    // The second ray only supplies the value passed to the effect, 0 without Havok; the position
    // used is the one from the collision segment.
    const s32 value = sHavok::spInstance ? sHavok::spInstance->castRay(&rayPoint, from, to) : 0;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(kStompEffect, value, &hit, &direction, nullptr, 0, 0, 0, kEffectLine);
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3))) {
        const ZeVector3 start = hit + ZeVector3(0.0f, kShockLift, 0.0f);
        // The target is the start plus the flat direction, so it tells the wave which way to run
        // and is not a place to reach.
        auto* shock = new (memory) uShellEffectA3(start, start + direction, this, this, mpStompShockParam,
                                                  kShockType, 0, 0, uShellEffectA3::kOwnRadius);
        shock->mControlStatus = mControlStatus;
        if (sUnit* units = sUnit::spInstance)
            units->addUnit(kShellLine, shock);
    }
}

void uRg20::updateSeqHit() {
    // While the bit is set, both claws are switched off on each call, so a blow already under way
    // stops striking too. The motion's own sequence is not read in that case.
    if (mUCharFlag0 & kFlag0NoAttack) {
        updatePartDisp(0, 11, false, false, 0);
        return;
    }
    updatePartsDisp(8);
    updatePartsDisp(9);
}

// The attack nodes a motion's sequence switches: parameter 0 the front claw's five nodes (the back claw's
// for the part of index 8), 11 both claws, and 3, for that part only, body node 24, whose push node comes on
// when it goes off.
void uRg20::updatePartDisp(u32 part, u32 param, bool isOn, bool isNew, u32 id) {
    constexpr u32 kFront[] = {18, 19, 20, 26, 25};
    constexpr u32 kBack[] = {21, 22, 23, 28, 27};
    // Both node lists must keep five entries, as the loop count is fixed and the lists arrive as
    // bare pointers.
    const auto set = [&](const u32* nodes) {
        for (u32 i = 0; i < 5; ++i)
            setHitNodeState(nodes[i], param, isOn, isNew, id);
    };
    switch (param) {
    case 0:
        set(part == 8 ? kBack : kFront);
        break;
    case 11:
        set(kBack);
        set(kFront);
        break;
    case 3:
        if (part == 8) {
            setHitNodeState(24, param, isOn, isNew, id);
            if (!isOn)
                setObjAdjNodeActive(6, true);
        }
        break;
    default:
        break;
    }
}

void uRg20::getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const {
    // uRg04 fills in the motion and offset first; the 200 is then added on top, so swapping the
    // two lines would lose it.
    uRg04::getBodyBoarding(mRideWaitType, sides, motion, offset);
    offset.y += 200.0f;
}

const CameraViewParam* uRg20::getCameraViewTable(u32& count) const {
    count = u32(sizeof(kRg20Views) / sizeof(kRg20Views[0]));
    return kRg20Views;
}

void uRg20::startDeathMotion() { startMotion(115, kBlend, 0.0f, mBaseMotSpd, kAttrPlay); }

bool uRg20::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    (void)flags2;
    // Whatever node was struck, the core node goes along with it, the same one that isCoreHit()
    // answers for.
    return damageCore(node, kCoreNode, damage, flags);
}

void uRg20::onZoomEnd() {
    stopZoomSe();
    // The sound takes the map's entry for the engine joint as its joint number.
    playNamedSe("RG\\RG04\\RG_0400", 1, s32(getJointMap()[kEngineJoint]), -1.0f);
}

// Actions 1 and 2: the stick's direction is taken relative to the line from the target, so the mech circles
// it; it turns into the way it goes, and walks backward (the motion run in reverse) once that way is far
// behind it.
void uRg20::moveFacing(bool run) {
    if (mControlStatus != ControlEnemy)
        mStatus |= kStatusLocked;
    // Points from the target to the mech, so the frame built from it faces away from the target.
    // Standing right on the target leaves no direction, and the move vector is then used as it is,
    // in world axes.
    ZeVector3 forward = getPos() - mTargetPos;
    forward.y = 0.0f;
    ZeVector3 up(0.0f, 1.0f, 0.0f);
    ZeVector3 d = mMoveVec;
    if (length(forward) > kZeEpsilon) {
        ZeMatrix basis;
        makeBasisFromAxes(basis, forward, up);
        // A row vector times the basis: a move vector of (0, 0, 1) comes out as the basis's third
        // row.
        d = ZeVector3(basis.m[0][0] * mMoveVec.x + basis.m[1][0] * mMoveVec.y + basis.m[2][0] * mMoveVec.z,
                      basis.m[0][1] * mMoveVec.x + basis.m[1][1] * mMoveVec.y + basis.m[2][1] * mMoveVec.z,
                      basis.m[0][2] * mMoveVec.x + basis.m[1][2] * mMoveVec.y + basis.m[2][2] * mMoveVec.z);
    }
    const bool backward = s32(getAngleTo(getPos() + d)) >= kBackWalkAngle;
    // When backing away the mech faces the point opposite to its travel; together with the
    // reversed motion this makes it step backward without turning round.
    const ZeVector3 aim = backward ? getPos() - d : getPos() + d;
    if (!isPuppet())
        turnToward(aim, mTurnSpeed, 0);
    const u16 motion = run ? 8 : 1;
    // Broken moving parts slow only the run. With a base speed of 1 a broken run plays at 0.7, or
    // at -0.7 when going backward.
    f32 speed = mBaseMotSpd * (run && mIsMovePartsBreak ? kRunPartsBroken : 1.0f);
    if (backward)
        speed = -speed;
    // Restarted only when another motion is playing, or the loop would jump back on each frame.
    // After the first pass the new motion takes over at the current frame without a blend, which
    // keeps the stride in step.
    if (getMotion(0).mMotionNo != motion) {
        if (mRno3 == 0)
            startMotion(motion, kBlend, 0.0f, speed, kAttrLoop);
        else
            startMotion(motion, 0.0f, getMotion(0).mFrame, speed, kAttrLoop);
    }
    getMotion(0).mBlend = std::fabs(mMoveVec.x + mMoveVec.z);
    // Comes after the motion is chosen, because the choice of blend above still reads mRno3 as 0
    // on the first pass.
    if (mRno3 == 0) {
        mRno3 = 1;
        setActionCategory(run ? 9 : 2);
        mSpd = ZeVector3();
    }
    unlockAtMotionEnd();
}

void uRg20::actWalk() { moveFacing(false); }

void uRg20::actRun() { moveFacing(true); }

// The jump: the crouch, the take-off at its set frame with the speed it had, the engine's sound past the
// top, and the landing with dust and splashes.
void uRg20::actJump() {
    constexpr u32 kLanding = LandingDust | LandingBig | LandingShallow | LandingLava | LandingFeet;
    if (mRno3 == 0) {
        beginJumpStand();
        if (mControlStatus != ControlEnemy)
            mStatus |= kStatusLocked;
        startMotion(54, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        // The running speed is put aside so the mech stands still in the crouch; the take-off
        // gives it back, so a running jump carries on forward.
        mSavedSpd = mSpd;
        mSpd = ZeVector3();
    } else if (mRno3 == 1) {
        // Compared with >= because the frame may step past 16 without landing on it.
        if (getMotion(0).mFrame >= kTakeOffFrame) {
            mRno3 = 2;
            mSpd = mSavedSpd;
            startMotion(12, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
            mJump.mRno = cJump::PhaseRise;
            mJump.mSpd = kRg20JumpSpeed;
            mUCharFlag0 |= kFlag0Falling;
            requestTakeOffDust(0x04000002, 0x0400011D);
            mMomentFlag |= kMomentAirborne;
        }
    } else if (mRno3 <= 3) {
        // The speed turns negative once, at the top of the jump. Moving to 3 makes the sound play
        // a single time; the ground test below serves both 2 and 3.
        if (mRno3 == 2 && mJump.mSpd < 0.0f) {
            mRno3 = 3;
            playBankSeAtJoint(getEngineBank(), 45, kEngineJoint, -1.0f);
        }
        if (mJump.mRno == cJump::PhaseGround) {
            mRno3 = 4;
            mSpd = ZeVector3();
            mMomentFlag |= kMomentLanded;
            landFromJump(14, kLanding, 0);
        } else {
            mMomentFlag |= kMomentAirborne;
        }
    } else {
        unlockAtMotionEnd();
    }
    // Tested after the steps above, so turning begins on the take-off pass itself and stops on the
    // pass that lands.
    if (mJump.mRno == cJump::PhaseRise || mJump.mRno == cJump::PhaseFall)
        turnToTarget();
}

// The fall from a standstill in the air, turning toward the target, and the landing with dust and splashes.
void uRg20::actFall() {
    // Unlike the jump's set, this one leaves out LandingLava.
    constexpr u32 kLanding = LandingDust | LandingBig | LandingShallow | LandingFeet;
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        // Entering the rise with a speed of 0 makes the mech drop from rest, through the same
        // phases as a jump.
        mJump.mRno = cJump::PhaseRise;
        mJump.mSpd = 0.0f;
        mUCharFlag0 |= kFlag0Falling;
        setActionCategory(11);
        // Looped, as the length of a fall is not known beforehand; the jump plays the same motion
        // once.
        startMotion(12, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
    } else if (mRno3 == 1) {
        if (mJump.mRno == cJump::PhaseGround) {
            mRno3 = 2;
            landFromJump(14, kLanding, 4);
        } else {
            mMomentFlag |= kMomentAirborne;
        }
    } else {
        unlockAtMotionEnd();
    }
    if (mJump.mRno == cJump::PhaseRise || mJump.mRno == cJump::PhaseFall)
        turnToTarget();
}

void uRg20::startStomp(u16 motion, f32 speed) {
    mRno3 = 1;
    mStatus |= kStatusLocked;
    startMotion(motion, 20.0f, 0.0f, speed, kAttrPlay);
}

// The attack table: two stomps with their shock waves, motion 69, and a motion 48 that can be cut at frame
// 23 (action 3 starts it with its effect and frees the mech there; action 4 plays on from frame 23).
void uRg20::modeHandler1() {
    // The test of mRno3 keeps the starting pass from taking the previous motion's end for its own.
    // The lock then comes off at the bottom of the method, for the cases that break out of the
    // switch.
    const bool ended = mRno3 != 0 && (getMotion(0).mState & 1u);
    switch (mRno2) {
    case 0:
    case 1:
        if (mRno3 == 0) {
            startStomp(mRno2 == 0 ? 50 : 51, 1.5f * mBaseMotSpd);
            return;
        }
        updateStompShock();
        break;
    case 2:
        if (mRno3 == 0) {
            mRno3 = 1;
            mStatus |= kStatusLocked;
            startMotion(69, 10.0f, 0.0f, mBaseMotSpd, kAttrPlay);
            return;
        }
        break;
    case 3:
        if (mRno3 == 0) {
            mRno3 = 1;
            mStatus |= kStatusLocked;
            startMotion(48, 15.0f, 0.0f, mBaseMotSpd, kAttrPlay);
            if (sVelderEffect* effect = sVelderEffect::getInstance())
                effect->requestEffect(0x0200004D, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
            return;
        }
        if (mControlStatus != ControlNone)
            turnToward(mTargetPos, mTurnSpeed, 0);
        // The lock comes off at frame 23 and not at the end, so another action can cut in from
        // there. This case returns by itself and does not use the shared ending.
        if (getMotion(0).mFrame >= 23.0f)
            mStatus &= ~kStatusLocked;
        return;
    case 4:
        if (mRno3 == 0) {
            mRno3 = 1;
            mStatus |= kStatusLocked;
            // Joins motion 48 at frame 23 with no blend, the point where action 3 frees the mech,
            // so the two run together as one movement.
            startMotion(48, 0.0f, 23.0f, mBaseMotSpd, kAttrPlay);
            return;
        }
        break;
    default:
        return;
    }
    if (ended)
        mStatus &= ~kStatusLocked;
}

bool uRg20::flinchCreature(bool useRecord) {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        const HitSide side = measureHitSide(useRecord);
        // A negative angle plays 98; an angle of exactly 0 counts with the other side and plays
        // 99.
        playLayerIfNew(0, side.mAngle < 0.0f ? 98 : 99, kBlend, kAttrPlay);
        onFlinchStart(side.mClass);
        return false;
    }
    onFlinchUpdate();
    return unlockAtMotionEnd();
}

bool uRg20::dmgFlinch() { return flinchCreature(true); }

bool uRg20::dmgLava() {
    if (mRno3 == 0) {
        // The burst must precede flinchCreature(), which moves mRno3 on from 0; that is what
        // limits it to the first pass.
        const ZeVector3 position = getPos() + ZeVector3(0.0f, kLavaLift, 0.0f);
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind4(kRg20LavaEffect, 0, &position, nullptr, nullptr, 0, 0, 0, kEffectLine);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAt("MT\\MT_MAGMA\\MT_MAGMA", kLavaSe, this, position, this, 0);
    }
    return flinchCreature(false);
}

bool uRg20::dmgElectric() {
    if (mRno3 == 0) {
        startElectricShock();
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAt(kCommonBank, kElectricSe, this, getPos(), this, 1);
        return false;
    }
    return endHeldDamage();
}

// The heavy hit reaction: any hover ends, the mech turns toward a hit from ahead and plays its heavy
// motion. True once it ends.
bool uRg20::dmgHeavy() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        clearHover();
        clearHovering();
        mSpd = ZeVector3();
        // Measured before turnTowardHit(), since turning changes the facing the angle is taken
        // from. The limit is a quarter turn: 1.2 radians counts as ahead and 2.0 as behind.
        const bool behind = std::fabs(measureHitSide(true).mAngle) >= kHalfTurnRadians / 2.0f;
        turnTowardHit(behind ? 0 : 2048);
        playLayerIfNew(0, 108, kBlend, kAttrPlay);
        onHeavyStart(behind);
        return false;
    }
    onHeavyUpdate();
    return unlockAtMotionEnd();
}

void uRg20::actBoard() { rigant_model::boardWithEngine(*this, mEngine20); }

// Mode 2's alighting: the pilot's voice and the alight motion; after `kActTime` frames the mech settles
// as an empty one.
void uRg20::actAlight() {
    if (mRno3 == 0) {
        mRno3 = 1;
        playAlightVoice();
        // The pilot's bit goes at once, but the lock stays until the timer ends, so the empty mech
        // does not act while the pilot gets out.
        mStatus = (mStatus & ~kStatusPiloted) | kStatusLocked | kStatusBoardable;
        startMotion(getAlightMotion(), kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mObjAdj.setNodeType(1);
        mSpd = ZeVector3();
        mAdjVec = ZeVector3();
        mActTimer = kActTime;
        return;
    }
    mActTimer -= frameStep();
    // The timer keeps falling below zero, so the lock bit is tested as well: once it is off,
    // nothing more happens here.
    if ((mStatus & kStatusLocked) && mActTimer <= 0.0f)
        settleEmpty();
}

void uRg20::actKneel() {
    if (mRno3 == 0) {
        startKneel();
        mActTimer = kActTime;
        return;
    }
    mActTimer -= frameStep();
    if (mActTimer <= 0.0f) {
        mStatus &= ~kStatusLocked;
        // With the type back at 0, getRideWaitMotion() answers motion 0 instead of 105.
        mRideWaitType = 0;
        stopEngine(mEngine20);
    }
}

void uRg20::syncPilotMotion(uCharacter* pilot) {
    // The pose function is passed as a pointer, so the shared code can ask for the pilot's pose
    // without knowing this mech's motion numbers.
    syncPilot(pilot, &creaturePoseOf, ZeVector3(0.0f, 50.0f, 0.0f));
}
