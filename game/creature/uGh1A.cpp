/*
 * Drives a boss creature that fights with two separately spawned arms, two breakable mouths that
 * breed smaller creatures, and two kinds of shot. `mRno1` holds the mode, `mRno2` the action and
 * `mRno3` the step within it; actions run over many frames and most end by clearing the busy bit.
 * `updateCollision` drops dead units, samples which arms live and steers the bred creatures.
 * `updateWorldMatrix` then scales the mouths on top of the base class's joint matrices, and
 * `update` runs the mode and turns life, mouth and arm state into tints, effects and music. Mouth
 * state gates breeding, and the loss of both arms changes the music.
 */
#include "uGh1A.h"
#include "GameShared.h"

#include "GameMath.h"
#include "ZeProperty.h"
#include "cGameMission.h"
#include "cObjSetSpawner.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh01.h"
#include "uGh05.h"
#include "uOm.h"
#include "uOmBossDieIce.h"
#include "uShellEffectAD.h"
#include "uShellModelBB.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr s32 kMouthBreakSe = 50;      // of the common bank
constexpr u32 kGh1ABreakHitKind = 12;  // the common hit sound of a breaking part
// Set in `mUCharFlag1` when the knockdown or the lying motion of mode 3 has finished.
constexpr u32 kGh1AFlag1Down = 1u << 4;
// `actDissolve` waits for this bit in `mUCharFlag0` before it goes on after the fade, and `onHit`
// stops using the soft hit effects once it is set.
constexpr u32 kGh1AFlag0Dissolved = 1u << 2;
constexpr u32 kGh1AMomentSleepHit = 0x200;
// The rise starts its motion with this bit among the flags, and `actRise` clears it from the layer
// once its 120-frame wait is over.
constexpr u32 kGh1AHoldBit = 0x10;
constexpr u32 kHitNodeFlag = 0x200;
constexpr u32 kSystemFast = 1u << 3;
constexpr u32 kDefeatBank = 5, kDefeatBit = 0x80000000u;
constexpr u32 kGh1AStoryChapter = 10;
// Event bits handed to the mission when the rise's wait ends; bit 0 follows separately when the
// motion itself ends.
constexpr u32 kRiseBits[] = {16, 18, 20};
// Height above which a target gets no arm reaction. The arms stand at -11030, so a target must be
// at least 50 below that level to be answered.
constexpr f32 kLowTarget = -11080.0f;
constexpr s16 kGh1ATurnHalf = 2048;
// Inclusive bound: the loops run with `<=` and so touch 21 nodes, 0 to 20.
constexpr u32 kCoreHitNodeMax = 20;
// Inclusive bound of the part loop in `actDissolve`. Part 23 lies past it and is switched
// separately.
constexpr u32 kModelPartMax = 22;
// The layer-1 reactions by the arm's answer.
constexpr u16 kReactionMotion[3] = {5, 100, 101};

constexpr u32 kGh1AEffectIds[] = {0xBB,       0xBC,       0x0200004F, 0x02000050, 0x040000AE,
                                  0x040000AF, 0x040000B0, 0x06000052, 0x06000053, 0x06000054,
                                  0x06000055, 0x06000056, 0x06000057, 0x06000058, 0x09000016,
                                  0x0A000026, 0x0500014A, 0x0500014B, 0x0500014C, 0x0500014D};
// Packed form handed to the resource loader through `sFiles`; `sEffectIds` keeps the same ids
// unpacked, so both follow from one table.
constexpr auto kGh1AEffects = packEffectIds(kGh1AEffectIds);

// The chain stops at the first request that answers false, leaving the later ones unrequested in
// that call. The result is true only when all three answer true.
bool requestGh1AShells() {
    return uShellModelBB::requestResources() &&
           uShellEffectAD::requestResources(uShellEffectAD::kBurstType) &&
           uShellEffectAD::requestResources(0);
}
// Mirrors the request function one for one; a shell type added there needs its release here.
void releaseGh1AShells() {
    uShellModelBB::releaseResources();
    uShellEffectAD::releaseResources(uShellEffectAD::kBurstType);
    uShellEffectAD::releaseResources(0);
}
constexpr bool (*kGh1ASpawnRequests[])() = {requestGh1AShells};
constexpr void (*kGh1ASpawnReleases[])() = {releaseGh1AShells};

// Values the core's records leave open: a huge target with a heavy body.
cCharParamData makeGh1AParam() {
    cCharParamData r = gharl_model::sightParam(24000, 2000, 10000, 30000, 30000);
    // Both mouths hold 3000 life. `scaleMouth` reads this record again to refill a mouth that
    // regrows, so the value serves as starting life and as regrown life.
    r.mPartsLife[0] = r.mPartsLife[1] = 3000;
    return r;
}

// Value initialisation zeroes the other fields, leaving the damage points as the one value set
// here.
cHitParamRecord makeGh1AAttack(s32 damage) {
    cHitParamRecord r{};
    r.Point = damage;
    return r;
}

// Common base for the arm, breed and remains records. Without a controller the controller type is
// 0 as well, as in the remains record.
cObjSetRecord makeGh1ARecord(u8 group, u8 id, bool controlled) {
    cObjSetRecord r;
    r.mEnabled = 1;
    r.mControlStatus = uCharacter::ControlEnemy;
    r.mHasController = controlled ? 1 : 0;
    r.mControllerType = controlled ? 0x08 : 0;
    r.mGroup = group;
    r.mId = id;
    return r;
}

cObjSetRecord makeArmRecord(f32 x, f32 y, f32 z) {
    cObjSetRecord r = makeGh1ARecord(uCharacter::GroupCreature, 0x1B, true);
    r.mPosition[0] = x;
    r.mPosition[1] = y;
    r.mPosition[2] = z;
    return r;
}

using Gh1APath = uGh1A::PathPoint;
// Command -1 frees the creature's slot without writing its target point again. Command 1, which
// closes the last path, aims the creature at the boss's target first and then frees the slot.
constexpr Gh1APath kGh1AEnd{-1, {}};

// Path 0 rises straight up by 500 from 1000 to 12000.
constexpr std::array<Gh1APath, uGh1A::kPathPointMax> makeRisePath() {
    std::array<Gh1APath, uGh1A::kPathPointMax> path{};
    // Twenty-three points: index 0 gives 1000, index 1 gives 1500 and index 22 gives 1000 + 500 *
    // 22 = 12000.
    for (u32 i = 0; i < 23; ++i)
        path[i] = {0, ZeVector3(0.0f, 1000.0f + 500.0f * f32(i), 0.0f)};
    // The terminator takes the entry right after the last point, so the stepping frees the slot
    // before it can read further.
    path[23] = kGh1AEnd;
    return path;
}
constexpr auto kRisePath = makeRisePath();

}  // namespace

const GharlModelFiles uGh1A::sFiles{4,
                                    "model\\gh\\gh1A\\gh1A",
                                    "motion\\gh\\gh1A\\gh1A",
                                    "collision\\gh\\gh1A\\gh1A",
                                    "GH\\GH_1A00\\GH_1A00",
                                    kGh1AEffects.data(),
                                    u32(kGh1AEffects.size()),
                                    kGh1ASpawnRequests,
                                    kGh1ASpawnReleases,
                                    1};
const std::array<u32, uGh1A::kEffectNum> uGh1A::sEffectIds = std::to_array(kGh1AEffectIds);
const cCharParamData uGh1A::sParam = makeGh1AParam();
const cHitParamRecord uGh1A::sAttack[2] = {makeGh1AAttack(650), makeGh1AAttack(50)};
// The index is the arm's identity: it is stored in the arm's `mKind` and picks its place in
// `mpArm`, its synchro bits and its effects. The two stand 2900 apart in x.
const cObjSetRecord uGh1A::sArmRecord[kArmNum] = {makeArmRecord(17900.0f, -11030.0f, 14300.0f),
                                                  makeArmRecord(15000.0f, -11030.0f, 14300.0f)};
// Indexed by the kind given to `breed`, so the order here has to match the breed constants.
const cObjSetRecord uGh1A::sBreedRecord[kBreedNum] = {makeGh1ARecord(uCharacter::GroupCreature, 0x01, true),
                                                      makeGh1ARecord(uCharacter::GroupCreature, 0x05, true),
                                                      makeGh1ARecord(uCharacter::GroupCreature, 0x25, true)};
const cObjSetRecord uGh1A::sRemainsRecord = [] {
    cObjSetRecord r = makeGh1ARecord(uCharacter::GroupObject, 0x40, false);
    r.mType = 0x09;
    return r;
}();
// Points are offsets in the boss's own space, turned into world positions by `stepLaunchPaths`.
// Row 0 is copied element by element because a built-in array cannot be initialised from a
// `std::array`. A row shorter than the maximum needs a closing command other than 0, or the
// stepping would run on into the filler entries.
const uGh1A::PathPoint uGh1A::sPath[kPathNum][kPathPointMax] = {
    {kRisePath[0],  kRisePath[1],  kRisePath[2],  kRisePath[3],  kRisePath[4],  kRisePath[5],
     kRisePath[6],  kRisePath[7],  kRisePath[8],  kRisePath[9],  kRisePath[10], kRisePath[11],
     kRisePath[12], kRisePath[13], kRisePath[14], kRisePath[15], kRisePath[16], kRisePath[17],
     kRisePath[18], kRisePath[19], kRisePath[20], kRisePath[21], kRisePath[22], kRisePath[23]},
    {{0, ZeVector3(-1605.26f, 478.879f, 1555.0f)},
     {0, ZeVector3(-2000.84f, 460.988f, 2014.38f)},
     {0, ZeVector3(-2200.17f, 382.466f, 2688.49f)},
     {0, ZeVector3(-2400.09f, 399.101f, 3671.95f)},
     {0, ZeVector3(-2600.03f, 399.102f, 5829.82f)},
     kGh1AEnd},
    {{0, ZeVector3(-507.498f, 444.551f, 2054.88f)},
     {0, ZeVector3(-314.906f, 471.779f, 3030.23f)},
     {0, ZeVector3(-187.823f, 379.103f, 4054.24f)},
     {0, ZeVector3(-166.984f, 379.102f, 4991.21f)},
     {0, ZeVector3(-128.947f, 379.102f, 5752.66f)},
     kGh1AEnd},
    {{0, ZeVector3(-416.703f, 448.038f, 2150.52f)},
     {0, ZeVector3(4.16121f, 472.842f, 3103.01f)},
     {0, ZeVector3(946.431f, 379.103f, 3864.74f)},
     {0, ZeVector3(1813.95f, 379.102f, 4512.03f)},
     {0, ZeVector3(2979.8f, 389.102f, 5919.63f)},
     kGh1AEnd},
    {{0, ZeVector3(-416.703f, 448.038f, 2150.52f)},
     {0, ZeVector3(4.16121f, 600.841f, 3103.01f)},
     {0, ZeVector3(946.431f, 800.103f, 3864.74f)},
     {1, ZeVector3()}},
};

uGh1A::uGh1A() {
    mpResMan = &sResMan;
    // Two layers: the actions play on layer 0 while `updateReaction` plays the arm reactions on
    // layer 1.
    setBlendNum(2);
    mScrAdj.setup(100.0f, 0.0f, ZeVector3(), getCollisionMask(), 1);
    applyCharParam(&sParam);
    setAttackParams(sAttack, u32(std::size(sAttack)));
    mUCharFlag1 &= ~kFlag1Fall;
    mIsDieForceCarbon = true;
    mJump.mRno = cJump::PhaseOff;
    setLightMapScaleTable(mGhTint, kTintNum);
}

uGh1A::~uGh1A() { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

// Members are registered by address, so a breeding cap or volley setting written through the list
// takes effect at the next `breed` or `getVolleyAim` call.
void uGh1A::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uGharl::registerProperties(list);
    gharl_model::beginPages(*this, list, "Gh1A", "Gh1A Param");
    list.add(P("mGenerationGh01Num", P::TypeS32, 0, this, &mGenerationGh01Num));
    list.add(P("mGenerationGh01MaxNum", P::TypeS32, 0, this, &mGenerationGh01MaxNum));
    list.add(P("mGenerationGh05Num", P::TypeS32, 0, this, &mGenerationGh05Num));
    list.add(P("mGenerationGh05MaxNum", P::TypeS32, 0, this, &mGenerationGh05MaxNum));
    list.add(P("mActiveGeneratorNum", P::TypeU32, 0, this, &mActiveGeneratorNum));
    list.add(P("mpArm", P::TypeClassRef, P::FlagArray | P::FlagReference, this, mpArm, kArmNum));
    list.add(P("mBulletType", P::TypeU32, 0, this, &mBulletType));
    list.add(P("mBulletNum", P::TypeU32, 0, this, &mBulletNum));
    list.add(P("mBulletRange", P::TypeF32, 0, this, &mBulletRange));
    list.add(P("mGh01Type", P::TypeU32, 0, this, &mGh01Type));
    list.add(P("mIsCore", P::TypeBool, 0, this, &mIsCore));
    gharl_model::endPages(*this, list, sResMan);
}

void uGh1A::getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                           MotSeqName (&event)[kMotSeqNameNum]) const {
    uGharl::getMotSeqNames(sequence, event);
    // Sequence 0 is the one that `isCoreOn` tests, so this label names the mark that opens the
    // core's hit node.
    sequence[0].mpName = "CORE ON";
}

// Reads the mark carried by the motion being played, so the core opens and closes with the
// animation's frames. `mIsCore` is separate state, set and cleared by actions 32 and 33.
bool uGh1A::isCoreOn() const { return (getMotSeq(0) & kSeqCoreOn) != 0; }

// Each frame: bred creatures and arms that are gone are let go of.
void uGh1A::forgetDeadUnits() {
    // A cleared slot is free for `storeBred` again. The generation counts are left as they are
    // here.
    for (auto& launcher : mBreedSlots) {
        for (BreedSlot& slot : launcher) {
            if (slot.mpUnit && !slot.mpUnit->isEnable())
                slot = BreedSlot();
        }
    }
    // A null entry afterwards stands for a lost arm, both in `updateArms` and in
    // `classifyTargetArm`.
    for (uGh1B*& arm : mpArm) {
        if (arm && !arm->isEnable())
            arm = nullptr;
    }
}

// Prunes before the frame's other steps use the stored pointers. `updateCollision` does it again,
// since units can go out of use in between.
void uGh1A::start() {
    uCharacter::start();
    forgetDeadUnits();
}

// Creates arm `i` and links both ways: the arm gets a pointer to this creature and its index, and
// `mpArm` gets the arm. On false, `mpArm[i]` is left unchanged.
bool uGh1A::spawnArm(u32 i) {
    if (i >= kArmNum)
        return false;
    // Works on a copy, since the table is shared and the area group depends on this creature.
    cObjSetRecord record = sArmRecord[i];
    record.mAreaGroup = mAreaGroup;
    uCharacter* unit = nullptr;
    if (!spawnControlledFromSetRecord(record, &unit))
        return false;
    auto* arm = zeCast<uGh1B>(unit);
    if (!arm)
        return false;
    arm->mpGh1A = this;
    arm->mKind = u8(i);
    mpArm[i] = arm;
    return true;
}

void uGh1A::initRoutine() {
    uGharl::initRoutine();
    mRno0 = 1;
    mObjAdj.mSleep = false;
    // The stumps are hidden while the mouths are whole, and parts 22 and 23 stay hidden until
    // `actDissolve` shows them for the remains.
    setPartsDisp(kFirstStumpPart, false);
    setPartsDisp(kFirstStumpPart + 1, false);
    setPartsDisp(22, false);
    setPartsDisp(23, false);
    // Nodes that the tree does not have come back null and are skipped.
    for (u32 n = 0; n <= kCoreHitNodeMax; ++n) {
        if (cHitTree::Node* node = mHit.getNode(n))
            node->mAttr |= kHitNodeFlag;
    }
    if (cHitTree::Node* node = mHit.getNode(0))
        std::swap(node->mY0, node->mY1);
    // Queues the rise. The motion is started at once as well, so the creature already holds the
    // rise's first pose before `update` applies the request.
    requestAction(0, 5);
    startMotion(4, 0.0f, 0.0f, 1.0f, 0x10);
    // A failed spawn is tolerated: the entry stays unset and `updateArms` counts that arm as not
    // alive.
    spawnArm(0);
    spawnArm(1);
}

// Picks the arm on the target's side and grades its state. Answers 0 to 2 index `kReactionMotion`:
// 0 an arm acting in its mode 0, 1 an arm in mode 3, 2 an arm that is gone or in mode 4. Answers 3
// and -1 both mean no reaction. `out` is filled before the grading, so it can be null together
// with answer 2.
s32 uGh1A::classifyTargetArm(uGh1B** out) const {
    if (out)
        *out = nullptr;
    if (mTargetPos.y > kLowTarget)
        return -1;
    // A negative angle picks arm 0; zero and positive angles pick arm 1.
    uGh1B* arm = getSignedAngleTo(mTargetPos) < 0 ? mpArm[0] : mpArm[1];
    if (out)
        *out = arm;
    if (!arm || arm->mRno1 == 4)
        return 2;
    if (arm->mRno1 == 3)
        return 1;
    const u32 action = arm->mRno2;
    // In mode 0 the actions 0, 7, 8 and 18 count as idle, so action 7 gives 3 and action 9 gives
    // 0.
    if (arm->mRno1 == 0) {
        const bool idle = action == 0 || action == 7 || action == 8 || action == 18;
        return idle ? 3 : 0;
    }
    // Action 32 of mode 1 is left out here and falls through to -1.
    if (arm->mRno1 == 1 && action != 32)
        return 3;
    return -1;
}

// Visibility is the test for breeding. A breaking mouth still passes, because its part is hidden
// only when the breaking time ends; a broken or regrowing one fails until the regrowth is
// complete.
bool uGh1A::isMouthShown(u32 launcher) const {
    return launcher < kLauncherNum && isPartsDisp(kFirstMouthPart + launcher);
}

// Spawns one creature at a mouth and returns it, or null when the mouth is hidden, a cap is
// reached or the spawn fails. The counts rise only after a successful spawn, while the launch
// effect and sound come before it and so play even if it fails.
uCharacter* uGh1A::breed(u32 kind, u32 launcher) {
    if (kind >= kBreedNum || launcher >= kLauncherNum || !isMouthShown(launcher))
        return nullptr;
    // Winged creatures have their own cap; walkers also one that grows with each arm lost.
    if (kind == BreedGh01) {
        // Reaching the cap already refuses: with a maximum of 6, the sixth creature is bred and
        // the seventh is not.
        if (mGenerationGh01Num >= mGenerationGh01MaxNum)
            return nullptr;
    } else if (mGenerationGh05Num >= mGenerationGh05MaxNum ||
               mGenerationGh05Num >= s32(kBredGh05Max[std::min<u32>(countLiveArms(), kArmNum)])) {
        return nullptr;
    }
    const u32 joint = kLauncherJoint[launcher];
    const ZeMatrix* matrix = getWorldMatrix(s32(joint));
    // Copied by value, with the creature's own matrix standing in when the joint has none; the
    // spawn point and the orientation both come from this one frame.
    const ZeMatrix frame = matrix ? *matrix : getOwnWorldMatrix();
    const ZeVector3 offset =
        kind == BreedGh01 ? ZeVector3(0.0f, 0.0f, 100.0f) : ZeVector3(0.0f, -500.0f, 0.0f);
    // The offset is in the joint's axes: 100 along its z for the winged kind, 500 against its y
    // for the walkers.
    const ZeVector3 at = transformPoint(offset, frame);
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffect(launcher == 0 ? 0x06000053 : 0x06000054, nullptr, nullptr, this, joint, 0, 0, 0);
    playOwnSeJoint(51, joint);
    cObjSetRecord record = sBreedRecord[kind];
    gharl_model::setRecordPosition(record, at);
    record.mAreaGroup = mAreaGroup;
    uCharacter* unit = nullptr;
    if (!spawnControlledFromSetRecord(record, &unit) || !unit)
        return nullptr;
    ZeQuaternion turn = matrixToQuat(frame);
    unit->mpGenerator = this;
    // The branch follows the class actually spawned, not the requested kind.
    if (auto* gh01 = zeCast<uGh01>(unit)) {
        rotateQuatY12(turn, kGh1ATurnHalf);
        unit->setQuat(turn);
        // First target, 200 above the boss's own. If `storeBred` accepts the creature,
        // `stepLaunchPaths` overwrites it with waypoints; otherwise it stands.
        gh01->mTargetPoint = mTargetPos + ZeVector3(0.0f, 200.0f, 0.0f);
        ++mGenerationGh01Num;
    } else {
        // `uGh25` keeps the orientation it was spawned with; other walkers take the joint's.
        if (!zeCast<uGh25>(unit))
            unit->setQuat(turn);
        // Both walker kinds share this count, and with it the same caps.
        ++mGenerationGh05Num;
    }
    return unit;
}

// Puts a fresh creature on a launch path. False means that it was not stored and receives no
// waypoints; it still exists and still counts as bred.
bool uGh1A::storeBred(u32 launcher, uCharacter* unit, u32 path) {
    if (launcher >= kLauncherNum || !unit)
        return false;
    // A launcher whose four slots still steer earlier creatures keeps the new one out of them.
    for (BreedSlot& slot : mBreedSlots[launcher]) {
        if (slot.mpUnit)
            continue;
        slot.mpUnit = unit;
        // An out-of-range path number falls back to path 0, the straight rise.
        slot.mPath = path < kPathNum ? path : 0;
        slot.mTime = 0.0f;
        slot.mStep = 0;
        return true;
    }
    return false;
}

// Each frame: the bred winged creatures are steered along their launch paths (mirrored for the second
// mouth), a point at a time; a path's end sends them at the target.
void uGh1A::stepLaunchPaths() {
    const ZeMatrix& world = getOwnWorldMatrix();
    for (u32 l = 0; l < kLauncherNum; ++l) {
        for (BreedSlot& slot : mBreedSlots[l]) {
            auto* unit = zeCast<uGh01>(slot.mpUnit);
            // The cast gives null for an empty slot as well as for a creature of another class, so
            // both end as a cleared slot. The two index checks guard the table read below.
            if (!unit || slot.mPath >= kPathNum || slot.mStep >= kPathPointMax) {
                slot = BreedSlot();
                continue;
            }
            slot.mTime += frameStep();
            const PathPoint& point = sPath[slot.mPath][slot.mStep];
            // Takes the target's position as it is now, which may have moved since the creature
            // was launched.
            if (point.mCommand == 1) {
                unit->mTargetPoint = mTargetPos + ZeVector3(0.0f, 200.0f, 0.0f);
                slot = BreedSlot();
                continue;
            }
            // Any other nonzero command, -1 included, ends the steering and leaves the last
            // waypoint as the target point.
            if (point.mCommand != 0) {
                slot = BreedSlot();
                continue;
            }
            // The paths are written for mouth 0; mouth 1 uses them with x negated, so -1605.26
            // becomes 1605.26.
            ZeVector3 local = point.mOffset;
            if (l == 1)
                local.x = -local.x;
            // Recomputed each frame from the current world matrix, so the waypoints move and turn
            // with the boss.
            unit->mTargetPoint = transformPoint(local, world);
            if (unit->mTargetPoint.z >= unit->getPos().z)
                ++slot.mStep;
        }
    }
}

// Fires one shell from the shot joint: mode 0 straight at `aim`, mode 1 at the ground below it,
// any other mode nothing. The offset is in joint space, or is added to the position unrotated when
// the joint has no matrix.
void uGh1A::fireShot(u32 mode, const ZeVector3& aim, const ZeVector3& offset) {
    const ZeMatrix* joint = getWorldMatrix(s32(kShotJoint));
    const ZeVector3 from = joint ? transformPoint(offset, *joint) : getPos() + offset;
    sUnit* units = sUnit::spInstance;
    if (mode == 0) {
        auto* shot = new uShellModelBB(from, aim, 0.5f, 25.0f, 0, this, this, 1);
        if (!shot)
            return;
        shot->setControlStatus(mControlStatus);
        // The unit list takes the shell over when it accepts it. If there is no list, or it
        // refuses, the shell still belongs to this function and is deleted here.
        if (!units || !units->addUnit(kShellLine, shot))
            delete shot;
    } else if (mode == 1) {
        ZeVector3 ground;
        const ZeVector3 top = aim + ZeVector3(0.0f, 300.0f, 0.0f);
        // The ray starts 300 above the aim and reaches 9700 below it, so an aim slightly under the
        // floor still finds ground. A negative answer means no ground, and no shot is fired.
        if (castRay(top, top - ZeVector3(0.0f, 10000.0f, 0.0f), &ground) < 0)
            return;
        auto* shot = new uShellEffectAD(from, ground, 0.5f, 50.0f, 0, this, this, uShellEffectAD::kBurstType);
        if (!shot)
            return;
        shot->mControlStatus = mControlStatus;
        if (!units || !units->addUnit(kShellLine, shot))
            delete shot;
    }
}

// Spreads the volley along a line through the target. Types 1 and 2 sweep along x and z, types 3
// and 4 along the two diagonals, and other types scatter. With type 1, target x 1000, range 400
// and `mBulletNum` 4, the five shots aim at x 600, 800, 1000, 1200 and 1400.
ZeVector3 uGh1A::getVolleyAim() const {
    const ZeVector3& t = mTargetPos;
    const f32 r = mBulletRange;
    // The index runs from 0 to `mBulletNum` inclusive, so the last shot lands exactly on the
    // line's end. With `mBulletNum` 0 the single shot goes to the start and the division is
    // avoided.
    const f32 f = mBulletNum ? f32(mBulletIndex) / f32(mBulletNum) : 0.0f;
    ZeVector3 start, end;
    switch (mBulletType) {
    case 1:
        start = ZeVector3(t.x - r, t.y, t.z), end = ZeVector3(t.x + r, t.y, t.z);
        break;
    case 2:
        start = ZeVector3(t.x, t.y, t.z + r), end = ZeVector3(t.x, t.y, t.z - r);
        break;
    case 3:
        start = ZeVector3(t.x - r, t.y, t.z + r), end = ZeVector3(t.x + r, t.y, t.z - r);
        break;
    case 4:
        start = ZeVector3(t.x + r, t.y, t.z + r), end = ZeVector3(t.x - r, t.y, t.z - r);
        break;
    // Scatter ignores `mBulletRange`: each of x and z moves by up to 500 either way. The fallback
    // value 0.5 gives 0.5 * 1000 - 500 = 0, a shot right at the target.
    default: {
        sVelderMain* main = sVelderMain::getInstance();
        const f32 u = main ? main->randomUnit() : 0.5f;
        const f32 v = main ? main->randomUnit() : 0.5f;
        return ZeVector3(t.x + u * 1000.0f - 500.0f, t.y, t.z + v * 1000.0f - 500.0f);
    }
    }
    return start + (end - start) * f;
}

void uGh1A::fireVolleyShot() { fireShot(0, getVolleyAim(), ZeVector3(0.0f, 500.0f, 0.0f)); }

// Once both arms are gone the music fades out, and after `kBgmFade` frames music `kBgmNo` starts.
void uGh1A::updateMusic() {
    // A one-way sequence in `mBgmState`: 0 waits for the arms, 1 counts the fade down, 2 is
    // finished and does nothing more.
    sVelderSound* sound = sVelderSound::spInstance;
    if (mBgmState == 0) {
        if (countLiveArms() != 0)
            return;
        if (sound)
            sound->setBgmVolume(-1, 0, s32(kBgmFade), 0);
        mFTimer1 = kBgmFade;
        mBgmState = 1;
    } else if (mBgmState == 1) {
        mFTimer1 = std::max(0.0f, mFTimer1 - frameStep());
        if (mFTimer1 > 0.0f)
            return;
        // The volume was faded to 0, so it is raised again once the new music starts. The state
        // moves on even if the preparation fails, so it is tried once and not every frame.
        if (sound && sound->prepareBgm(-1, kBgmNo)) {
            sound->startBgm(-1, nullptr);
            sound->setBgmVolume(-1, 127, 0, 0);
        }
        mBgmState = 2;
    }
}

// Each frame: the core's node open while the motion's core mark is on (its cover's the other way), the
// mode, the tints (a fade to black in the die mode), the synchro bits of the mouths and arms, the effect of
// an arm that has just died, and the music.
void uGh1A::update() {
    // The base update comes first and the queued action is applied before `runMode`, so a new
    // action starts in the same frame.
    uGharl::update();
    applyActionRequest();
    // In the die mode the nodes are left alone; otherwise this would switch the core or its cover
    // back on after `actDissolve` has turned the nodes off.
    if (mRno1 != 4) {
        const bool open = isCoreOn();
        setHitNodeState(kCoreNode, 0, open, false, 0);
        setHitNodeState(kCoverNode, 0, !open, false, 0);
    }
    runMode();
    mCoreOpenTimer = std::max(0.0f, mCoreOpenTimer - frameStep());
    if (mRno1 == 4) {
        for (u32 n : {2u, 9u, 3u, 4u})
            setLightMapScale(n, mBodyFade, mBodyFade, mBodyFade, 1.0f);
    } else {
        // Body life tints entries 2 and 9, each mouth's own life tints entry 3 or 4. A maximum of
        // zero counts as full life, which avoids the division.
        const f32 life = mLifeMax > 0.0f ? mLife / mLifeMax : 1.0f;
        setPartTint(2, life);
        setPartTint(9, life);
        for (u32 i = 0; i < kPartNum; ++i) {
            const s32 max = mCharParam.mPartsLifeMax[i];
            setPartTint(3 + i, max > 0 ? f32(mCharParam.mPartsLife[i]) / f32(max) : 1.0f);
        }
    }
    setLightMapScale(5, mBodyFade, mBodyFade, mBodyFade, 1.0f);
    setLightMapScale(6, mBodyFade, mBodyFade, mBodyFade, 1.0f);
    if (mRno1 != 4) {
        // Bit 1 is constant, 2 and 4 mark a mouth that is breaking or hidden, 8 and 16 a living
        // arm, 32 and 64 a lost one. With mouth 0 broken and arm 1 lost the sum is 1 + 2 + 8 + 64
        // = 75. `breakParts`, `actRise` and the effect requests use the same bits, so these values
        // must agree.
        u32 bits = 1;
        if (!isPartsDisp(kFirstMouthPart) || mMouthState[0] == MouthBreaking)
            bits |= 3;
        if (!isPartsDisp(kFirstMouthPart + 1) || mMouthState[1] == MouthBreaking)
            bits |= 4;
        bits |= mIsArmAlive[0] ? 8 : 32;
        bits |= mIsArmAlive[1] ? 16 : 64;
        setSynchroFlag(bits);
    }
    sVelderEffect* fx = sVelderEffect::getInstance();
    for (u32 i = 0; i < kArmNum; ++i) {
        // Catches the change from alive to lost. It relies on `updateArms` copying the old state
        // before sampling the new one; without that copy the effect would be requested again on
        // later frames.
        if (mIsArmAlive[i] || !mWasArmAlive[i])
            continue;
        const u32 bit = i == 0 ? 0x20 : 0x40;
        if (fx)
            fx->requestEffect(i == 0 ? 0x0500014C : 0x0500014D, nullptr, nullptr, this, 0, bit, 0, 0);
        setSynchroFlag(bit);
    }
    for (u32 i = 0; i < kArmNum; ++i) {
        if ((mFadeEffectBits & (1u << i)) && fx)
            fx->requestEffectKind6(i == 0 ? 0x06000055 : 0x06000056, nullptr, nullptr, this, 0, 0, 0, 0, -1);
    }
    // Cleared even when no effect manager exists, so a request lasts for one update and is not
    // saved up.
    mFadeEffectBits = 0;
    updateMusic();
}

// An arm in its mode 4 already counts as lost although its pointer remains, so the loss registers
// when it starts dying and not when it disappears. The old value has to be saved before the new
// one is written.
void uGh1A::updateArms() {
    for (u32 i = 0; i < kArmNum; ++i) {
        mWasArmAlive[i] = mIsArmAlive[i];
        mIsArmAlive[i] = mpArm[i] && mpArm[i]->mRno1 != 4 ? 1 : 0;
    }
}

// Layer 1 reacts to the arm on the target's side with the motion of the arm's state: from frame 100
// without an arm, from 0 as the arm starts motion 7, 106 or 107; it stops when no arm answers.
void uGh1A::updateReaction() {
    if (mRno1 == 4)
        return;
    uGh1B* arm = nullptr;
    const s32 answer = classifyTargetArm(&arm);
    const Motion& layer = getMotion(1);
    // Stops the layer only if it plays one of the three reaction motions, leaving any other motion
    // on it alone.
    if (answer < 0 || answer > 2) {
        for (u16 m : kReactionMotion) {
            if (layer.mMotionNo == m)
                startMotionOnLayer(1, 0xFFFF, 10.0f, 0.0f, 1.0f, 0);
        }
        return;
    }
    const u16 motion = kReactionMotion[answer];
    // Already reacting this way; starting again each frame would hold the motion at its first
    // frame.
    if (layer.mMotionNo == motion)
        return;
    // -1 means not to start yet. With an arm present, the reaction waits for the arm to be playing
    // motion 7, 106 or 107, which keeps the two in step.
    f32 frame = -1.0f;
    if (!arm) {
        frame = 100.0f;
    } else {
        const u32 armMotion = arm->getMotion(0).mMotionNo;
        if (armMotion == 7 || armMotion == 106 || armMotion == 107)
            frame = 0.0f;
    }
    // Full blend is set only after a successful start, so a failed one leaves the layer's weight
    // as it was.
    if (frame >= 0.0f && startMotionOnLayer(1, motion, 10.0f, frame, 1.0f, 4))
        getMotion(1).mBlend = 1.0f;
}

// Dead units must be dropped first, since the arm sampling, the reaction and the path steering all
// follow the stored pointers.
void uGh1A::updateCollision() {
    uCharacter::updateCollision();
    forgetDeadUnits();
    updateArms();
    updateReaction();
    stepLaunchPaths();
}

// A mouth's size and state each frame: whole it shrinks with its life down to `kMouthSizeMin`; broken it
// shows its stump for `kMouthBrokenTime`, then regrows with full life, its effect and its sound.
void uGh1A::scaleMouth(u32 i) {
    const u32 joint = kLauncherJoint[i];
    f32 size = 1.0f;
    switch (mMouthState[i]) {
    case MouthWhole: {
        const s32 max = mCharParam.mPartsLifeMax[i];
        // With 1500 of 3000 life the size is 0.5, unless `kMouthSizeMin` is larger. A zero maximum
        // gives full size.
        size = std::max(kMouthSizeMin, max > 0 ? f32(mCharParam.mPartsLife[i]) / f32(max) : 1.0f);
        break;
    }
    case MouthBreaking:
        mMouthTimer[i] -= frameStep();
        // Breaking over: the mouth part is swapped for its stump. Hiding the part is also what
        // stops `breed` from using this mouth.
        if (mMouthTimer[i] <= 0.0f) {
            mMouthState[i] = MouthBroken;
            mMouthTimer[i] = kMouthBrokenTime;
            setPartsDisp(kFirstMouthPart + i, false);
            setPartsDisp(kFirstStumpPart + i, true);
        }
        size = kMouthSizeMin;
        break;
    case MouthBroken:
        mMouthTimer[i] -= frameStep();
        if (mMouthTimer[i] > 0.0f) {
            size = kMouthSizeMin;
            break;
        }
        // The mouth becomes hittable again here, before it is shown: life, break flag and hit node
        // are restored together, while the stump stays visible until the regrowing time ends.
        mCharParam.mPartsLife[i] = sParam.mPartsLife[i];
        setPartsBreak(i, false);
        setHitNodeState(kFirstMouthNode + i, 0, true, false, 0);
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffect(0x06000057 + i, nullptr, nullptr, this, joint, 0, 0, 0);
        playOwnSeJoint(52, joint);
        mMouthState[i] = MouthRegrowing;
        mMouthTimer[i] = kMouthRegrowTime;
        return;
    case MouthRegrowing:
        mMouthTimer[i] -= frameStep();
        // Regrowth complete: showing the mouth part also lets this launcher breed again.
        if (mMouthTimer[i] <= 0.0f) {
            mMouthState[i] = MouthWhole;
            setPartsDisp(kFirstMouthPart + i, true);
            setPartsDisp(kFirstStumpPart + i, false);
        }
        break;
    default:
        return;
    }
    if (Joint* j = getJoint(joint)) {
        for (u32 r = 0; r < 2; ++r) {
            const ZeVector3 row = j->mWorldMat.row(r);
            const f32 length = std::sqrt(row.x * row.x + row.y * row.y + row.z * row.z);
            // Dividing by the row's length first gives exactly `size`, whatever scale the matrix
            // had. A row (0, 2, 0) with size 0.5 is multiplied by 0.25 and becomes (0, 0.5, 0).
            // Row 2 and the position stay as they are, so the mouth narrows across two axes; a
            // zero row is skipped to avoid the division.
            if (length > 0.0f)
                j->mWorldMat.setRow(r, row * (size / length), 0.0f);
        }
    }
}

// The base call rebuilds the joint matrices, so the scaling has to come after it or it would be
// overwritten.
void uGh1A::updateWorldMatrix() {
    uGharl::updateWorldMatrix();
    for (u32 i = 0; i < kLauncherNum; ++i)
        scaleMouth(i);
}

// A mouth's break: its node off, the break effect and sounds, sixteen pick-ups thrown up and the
// breaking time started.
void uGh1A::breakParts() {
    for (u32 i = 0; i < kPartNum; ++i) {
        if (!takePartsBreakRequest(i))
            continue;
        const u32 joint = kLauncherJoint[i];
        // The node stays off until `scaleMouth` regrows the mouth.
        setHitNodeState(kFirstMouthNode + i, 0, false, false, 0);
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffect(187 + i, nullptr, nullptr, this, joint, 2u << i, 0, 0);
        // 2 for mouth 0 and 4 for mouth 1, the same bits that `update` keeps set while the mouth
        // is breaking or hidden.
        setSynchroFlag(2u << i);
        mMouthTimer[i] = kMouthBreakTime;
        mMouthState[i] = MouthBreaking;
        const ZeMatrix* matrix = getWorldMatrix(s32(joint));
        const ZeVector3 at = matrix ? matrix->row(3) : getPos();
        playCommonSe(kGh1ABreakHitKind, at);
        playFixedCommonSe(kMouthBreakSe, at);
        ZeQuaternion lift = ZeQuaternion::identity();
        rotateQuatTowards(lift, ZeVector3(0.0f, 1.0f, 0.0f), normalize(getScale()), 3.1415927f);
        const ZeMatrix toUp = quatToMatrix(lift);
        sVelderMain* main = sVelderMain::getInstance();
        for (u32 k = 0; k < 16; ++k) {
            const f32 u = main ? main->randomUnit() : 0.5f;
            const f32 v = main ? main->randomUnit() : 0.5f;
            const f32 w = main ? main->randomUnit() : 0.5f;
            // For random values from 0 to 1 this gives x from -8 to 8, y from 15 to 35 and z from
            // 10 to 25, before the turn by `toUp`. Without the main system each pick-up gets (0,
            // 25, 17.5).
            const ZeVector3 velocity(16.0f * u - 8.0f, 20.0f * w + 15.0f, 15.0f * v + 10.0f);
            // The shift divides 200 among the sixteen and drops the remainder: 12 each, 192 in
            // all. Changing the loop count means changing the shift too.
            uOm::spawnPickup(at, 200 >> 4, transformVector(velocity, toUp), 600, false);
        }
    }
}

// Sends a hit on a mouth to that mouth's own life, as a negative change. `getBodyDamage` answers 0
// for the same kinds, so such a hit does not also count against the body. Apart from the mouths,
// only the core kind answers true.
bool uGh1A::damagePartHook(u32 kind, s32 damage, u32 /*flags*/, u32 /*flags2*/) {
    if (isMouthKind(kind)) {
        damagePart(kind - kFirstMouthKind, -damage);
        return true;
    }
    return kind == kCoreKind;
}

s32 uGh1A::getBodyDamage(u32 kind, s32 damage) const { return isMouthKind(kind) ? 0 : damage; }

// A downed creature takes 1.3 times the damage, cut to a whole number: 101 becomes 131 and 5
// becomes 6. The bonus lasts as long as `mDownTimer`, which the knockdown sets to 120.
s32 uGh1A::filterDamageByNode(s32 damage, u32 /*node*/, const cHitParam& /*record*/) {
    return mDownTimer > 0.0f ? s32(f32(damage) * 1.3f) : damage;
}

// No hit, whatever its strength, passes a shrink value on.
s16 uGh1A::filterShrink(s16 /*value*/, u32 /*node*/, const cHitParam& /*record*/) { return 0; }

// Only hits on the core keep their blow value; elsewhere it becomes 0.
s16 uGh1A::filterBlown(s16 value, u32 node, const cHitParam& /*record*/) {
    return node == kCoreKind ? value : 0;
}

// Kinds 27 and 28 stand for mouths 0 and 1 and stop counting while that mouth is flagged as
// broken. The regrowth clears the flag and makes them valid again.
bool uGh1A::isPartHit(u32 kind) const {
    if (kind == 27)
        return !isPartsBreak(0);
    if (kind == 28)
        return !isPartsBreak(1);
    return true;
}

void uGh1A::onHit(cHitTree::Node* node) {
    const s32 n = node ? mHit.indexOf(node) : -1;
    if (n < 0)
        return;
    // Nodes 14, 15 and the core count as soft until the creature has dissolved.
    const bool soft = n == 14 || n == 15 || n == s32(kCoreNode);
    spawnNodeHitEffects(node, n, soft && !(mUCharFlag0 & kGh1AFlag0Dissolved));
}

void uGh1A::playOwnSe(s32 no, const ZeVector3& at) { playFixedOwnSe(no, at); }

// Plays at the joint's position, or at the creature's own when the joint has no matrix.
void uGh1A::playOwnSeJoint(s32 no, u32 joint) {
    const ZeMatrix* matrix = getWorldMatrix(s32(joint));
    playOwnSe(no, matrix ? matrix->row(3) : getPos());
}

void uGh1A::onDieStart() {
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind9(0x09000016, this, 0x80, 0);
    playOwnSe(53, getPos());
}

// Replaces the body with the remains object. The effect and the sound come first and play even
// when the spawn fails; after a spawn the remains take over position, rotation and scale, so they
// stand exactly where the body stood.
void uGh1A::onDieBody(const ZeVector3* /*direction*/) {
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind10(0x0A000026, this, nullptr, 0);
    playOwnSe(54, getPos());
    cObjSetRecord record = sRemainsRecord;
    gharl_model::setRecordPosition(record, getPos());
    record.mAreaGroup = mAreaGroup;
    uCharacter* remains = nullptr;
    if (!spawnFromSetRecord(record, &remains) || !remains)
        return;
    remains->mpGenerator = this;
    remains->setPos(getPos());
    remains->setQuat(getQuat());
    remains->setScale(getScale());
    // The pieces fly apart from joint 2; the core's scale vector is their fallback direction.
    if (auto* ice = zeCast<uOm4009>(remains)) {
        const Joint* joint = getJoint(2);
        ice->setDamage(joint ? joint->mWorldMat.translation() : getPos(), getScale());
    }
}

// ---- the modes

void uGh1A::actRise() {
    // Four steps: start the motion, fire the effects and the quake, hold for 120 frames, then let
    // the motion play out.
    if (mRno3 == 0) {
        startMotion(4, 0.0f, 0.0f, 1.0f, 0x14);
        enterBusy(1);
        return;
    }
    if (mRno3 == 1) {
        if (sVelderEffect* fx = sVelderEffect::getInstance()) {
            fx->requestEffect(0x0500014A, nullptr, nullptr, this, 0, 8, 0, 0);
            fx->requestEffect(0x0500014B, nullptr, nullptr, this, 0, 0x10, 0, 0);
            const ZeVector3 origin;
            fx->requestEffect(0x040000AE, &origin, nullptr, nullptr, 0, 0, 0, 0);
            fx->requestEffect(0x06000052, nullptr, nullptr, this, 0, 1, 0, 0);
        }
        // Announces both arms and the body at once, with the same bits that the effect requests
        // above carry.
        setSynchroFlag(8 | 0x10 | 1);
        mFTimer0 = 120.0f;
        // The quake covers the hold and the whole motion: with a motion of 300 frames it lasts
        // 420.
        requestQuakeAt(getPos(), u16(getMotion(0).mFrameMax + 120.0f), 40.0f, 30000, 0);
        mRno3 = 2;
        return;
    }
    if (mRno3 == 2) {
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            // Dropping the hold bit ends the wait; the last step then watches for the motion's
            // end.
            getMotion(0).mAttr &= ~kGh1AHoldBit;
            if (cGameMission* mission = cGameMission::getRunning()) {
                for (u32 n : kRiseBits)
                    mission->setChapterEventBit(n, kGh1AStoryChapter, false);
            }
            mRno3 = 3;
        }
        return;
    }
    if (isMotionEnded()) {
        if (cGameMission* mission = cGameMission::getRunning())
            mission->setChapterEventBit(0, kGh1AStoryChapter, false);
        mStatus &= ~kStatusBusy;
    }
}

// Mode 0: 0 and 3 the idle poses, 5 the rise, 18 down until the down timer runs out and then up (unhurt
// once it is out), 32 the core opening (held open 120 frames after) and 33 its closing, both unhurt.
void uGh1A::modeAction() {
    switch (mRno2) {
    case 0:
        if (mRno3 == 0) {
            startMotion(0, 10.0f, 0.0f, 1.0f, 0);
            mRno3 = 1;
        }
        break;
    case 3:
        if (mRno3 == 0) {
            startMotion(2, 10.0f, 0.0f, 1.0f, 4);
            mRno3 = 1;
        }
        break;
    case 5:
        actRise();
        break;
    case 18:
        // Set anew on each frame of the action, also while the creature is getting up.
        mMomentFlag |= kGh1AMomentSleepHit;
        if (mRno3 == 0) {
            startMotion(2, 10.0f, 0.0f, 1.0f, 0);
            mRno3 = 1;
        } else if (mRno3 == 1) {
            tickDownTimer();
            if (mDownTimer <= 0.0f) {
                startMotion(3, 10.0f, 0.0f, 1.0f, 4);
                mRno3 = 2;
            }
        } else {
            endBusyWithMotion();
        }
        // `max` keeps a longer invulnerability that is already running; a plain assignment would
        // cut it short. The other actions that protect the creature do the same.
        if (mDownTimer <= 0.0f)
            mMutekiTimer = std::max(mMutekiTimer, 1.0f);
        break;
    case 32:
        mMutekiTimer = std::max(mMutekiTimer, 1.0f);
        if (mRno3 == 0) {
            startMotion(1, 10.0f, 0.0f, 1.0f, 4);
            mIsCore = true;
            mRno3 = 1;
        } else if (isMotionEnded()) {
            // The action ends here but `mIsCore` stays true; only the closing action 33 clears it.
            mCoreOpenTimer = 120.0f;
            mStatus &= ~kStatusBusy;
        }
        break;
    case 33:
        mMutekiTimer = std::max(mMutekiTimer, 1.0f);
        if (mRno3 == 0) {
            startMotion(3, 10.0f, 0.0f, 1.0f, 4);
            mRno3 = 1;
        } else if (isMotionEnded()) {
            mIsCore = false;
            mStatus &= ~kStatusBusy;
        }
        break;
    default:
        break;
    }
}

// The volley: `mBulletNum` + 1 shots, one at frame 22 of the motion, replayed from 22 after frame 26.
void uGh1A::actVolley() {
    if (mRno3 == 0) {
        startMotion(52, 10.0f, 0.0f, 1.0f, 0);
        // Counts the shots still to come after the first. With `mBulletNum` 2 it runs 2, 1, 0
        // while `mBulletIndex` runs 0, 1, 2, which makes three shots.
        mTimer0 = s16(mBulletNum);
        mBulletIndex = 0;
        mRno3 = 1;
        return;
    }
    const f32 frame = getMotion(0).mFrame;
    // Compared with `>=` because a frame step can jump past 22 exactly; the change to step 2 keeps
    // it to one shot per pass.
    if (mRno3 == 1 && frame >= 22.0f) {
        fireVolleyShot();
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffectKind2(0x0200004F, nullptr, nullptr, this, kShotJoint, 0, 0, 0, 0, -1);
        mRno3 = 2;
    }
    if (mRno3 == 2 && frame >= 26.0f) {
        if (mTimer0 != 0) {
            ++mBulletIndex;
            --mTimer0;
            // Resumes right at the firing frame, so the next call can shoot at once and the
            // repeats skip the wind-up.
            startMotion(52, 2.0f, 22.0f, 1.0f, 0);
            mRno3 = 1;
            return;
        }
        // No shots left, so the motion runs on past frame 26 to its end.
        mRno3 = 3;
    }
    if (mRno3 == 3 && isMotionEnded())
        mStatus &= ~kStatusBusy;
}

// One shot at frame 100 at a point 100 above the target's height: 1400 toward the target when it is within
// 2000, else 600 short of it.
void uGh1A::actGroundShot() {
    if (mRno3 == 0) {
        startMotion(51, 10.0f, 0.0f, 1.0f, 0);
        mRno3 = 1;
        return;
    }
    if (mRno3 == 1 && getMotion(0).mFrame >= 100.0f) {
        const ZeVector3 pos = getPos();
        ZeVector3 flat(mTargetPos.x - pos.x, 0.0f, mTargetPos.z - pos.z);
        const f32 distance = std::sqrt(flat.x * flat.x + flat.z * flat.z);
        // With the target exactly above or below, there is no horizontal direction and +z is used,
        // which avoids a division by zero.
        const ZeVector3 dir = distance > 0.0f ? flat * (1.0f / distance) : ZeVector3(0.0f, 0.0f, 1.0f);
        // The two rules meet at 2000, where 2000 - 600 is also 1400, so the aim does not jump. At
        // distance 1000 the shot goes 400 past the target; at 3000 it goes to 2400.
        ZeVector3 aim = distance <= 2000.0f ? pos + dir * 1400.0f : mTargetPos - dir * 600.0f;
        aim.y = mTargetPos.y + 100.0f;
        fireShot(1, aim, ZeVector3(0.0f, 300.0f, 0.0f));
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffect(0x02000050, nullptr, nullptr, this, kShotJoint, 0, 0, 0);
        mRno3 = 2;
    }
    if (mRno3 == 2 && isMotionEnded())
        mStatus &= ~kStatusBusy;
}

// Up to four winged creatures from a mouth picked at random, one every 8 frames until frame 33, each put on
// its launch path.
void uGh1A::actBreedGh01() {
    if (mRno3 == 0) {
        sVelderMain* main = sVelderMain::getInstance();
        // Chosen once and kept for the whole action, so the group comes from a single mouth.
        // Without the main system it is mouth 0.
        mLauncher = main && main->randomUnit() >= 0.5f ? 1 : 0;
        mBredNum = 0;
        startMotion(0, 10.0f, 0.0f, 1.0f, 0);
        mRno3 = 1;
    }
    const s32 frame = s32(getMotion(0).mFrame);
    // Frames 0, 8, 16, 24 and 32 qualify, five chances for at most four creatures, so one refused
    // breed can be made up. `mTimer0` keeps the handled frame plus one, which stops a second
    // creature when a fractional frame step shows the same whole frame twice.
    if (frame < 33 && frame % 8 == 0 && mBredNum < 4 && s32(mTimer0) != frame + 1) {
        mTimer0 = s16(frame + 1);
        if (uCharacter* unit = breed(BreedGh01, mLauncher)) {
            // If the mouth's slots are full the creature is not steered, but it still counts
            // toward the four.
            storeBred(mLauncher, unit, mGh01Type);
            ++mBredNum;
        }
    }
    if (frame >= 33 || isMotionEnded())
        mStatus &= ~kStatusBusy;
}

// Mode 1: 48 a motion with its ground effect, 49 the volley, 50 the ground shot, 51 the winged creatures,
// 52 one walker from a random mouth.
void uGh1A::modeHandler1() {
    switch (mRno2) {
    case 48:
        if (mRno3 == 0) {
            startMotion(48, 10.0f, 0.0f, 1.0f, 0);
            const ZeVector3 at = getPos();
            if (sVelderEffect* fx = sVelderEffect::getInstance())
                fx->requestEffectKind4(0x040000AF, 0, &at, nullptr, this, 0, 0, 0, 0);
            mRno3 = 1;
        } else {
            endBusyWithMotion();
        }
        break;
    case 49:
        actVolley();
        break;
    case 50:
        actGroundShot();
        break;
    case 51:
        actBreedGh01();
        break;
    case 52:
        if (mRno3 == 0) {
            startMotion(0, 10.0f, 0.0f, 1.0f, 0);
            sVelderMain* main = sVelderMain::getInstance();
            // The result is not stored, since `stepLaunchPaths` steers only winged creatures. The
            // action plays to its end even when nothing was bred.
            breed(BreedGh25, main && main->randomUnit() >= 0.5f ? 1 : 0);
            mRno3 = 1;
        } else {
            endBusyWithMotion();
        }
        break;
    default:
        break;
    }
}

// Mode 3: the flinch by the kind of part hit (0, 2); knocked down for 120 frames once the ground shot's
// motion is over (3); lying, unhurt once the down timer is out (5).
void uGh1A::modeHandler3() {
    switch (mRno2) {
    case 0:
    case 2:
        if (mRno3 == 0) {
            const cHit::DmgInfo* info = mHit.mpDmgInfo;
            // Without valid hit information the flinch is chosen as if the core had been hit.
            const u32 kind = info && info->Flag ? info->NodeNo : kCoreKind;
            u16 motion = 98;
            // Kinds 7 to 13, 15 and 16 use motion 96, kind 17 uses 102 and the rest 98; kind 14 is
            // in the gap and gets 98.
            if ((kind >= 7 && kind <= 13) || kind == 15 || kind == 16)
                motion = 96;
            else if (kind == 17)
                motion = 102;
            startMotion(motion, 10.0f, 0.0f, 1.0f, 0);
            mRno3 = 1;
        } else {
            endBusyWithMotion();
        }
        break;
    case 3:
        if (mRno3 == 0) {
            // Stays in step 0, so the knockdown waits until the running ground shot has finished.
            if (getMotion(0).mMotionNo == 51 && !isMotionEnded())
                return;
            startMotion(1, 10.0f, 0.0f, 1.0f, 4);
            mRno3 = 1;
        } else if (isMotionEnded()) {
            // The timer starts only when the fall is over, so the 120 frames of extra damage are
            // not used up by the falling motion.
            setDownTimer(120.0f);
            mUCharFlag1 |= kGh1AFlag1Down;
            mStatus &= ~kStatusBusy;
        }
        break;
    case 5:
        if (mDownTimer > 0.0f)
            tickDownTimer();
        else
            mMutekiTimer = std::max(mMutekiTimer, 1.0f);
        mMomentFlag |= kGh1AMomentSleepHit;
        if (mRno3 == 0) {
            startMotion(102, 10.0f, 0.0f, 1.0f, 0);
            mRno3 = 1;
        } else if (isMotionEnded()) {
            mUCharFlag1 |= kGh1AFlag1Down;
            mStatus &= ~kStatusBusy;
        }
        break;
    default:
        uGharl::modeHandler3();
        break;
    }
}

// The collapse: the stage's next archive requested and the music faded, a quake at frame 96, then the
// dissolve (mode 4 action 14).
void uGh1A::actCollapse() {
    if (mRno3 == 0) {
        startMotion(103, 20.0f, 0.0f, 1.0f, 0);
        // Requested while the collapse still plays, so the loading overlaps with the motion.
        if (sDvdQueue* queue = sDvdQueue::spInstance)
            queue->requestStageArchive(1);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(-1, 0, 30, 0);
        mRno3 = 1;
        return;
    }
    if (mRno3 == 1 && getMotion(0).mFrame >= 96.0f) {
        requestQuakeAt(getPos(), 20, 50.0f, 30000, 0);
        mRno3 = 2;
    }
    // Checked in each step after the first, so the collapse moves on at the motion's end even if
    // the quake frame was not reached.
    if (isMotionEnded())
        setDieState();
}

// The dissolve (14; 15 without the fade): unhurt until dead, it leaves the radar, 60 frames later its hit
// nodes go, the remains appear and only a few display parts stay; 90 frames later (22.5 when fast) the
// defeat is noted.
void uGh1A::actDissolve(bool withFade) {
    const sVelderMain* main = sVelderMain::getInstance();
    // Renewed each frame until the dead status is set, so the protection cannot run out during the
    // long waits below.
    if (!(mStatus & StatusDead))
        mMutekiTimer = 2.0f;
    switch (mRno3) {
    case 0:
        if (withFade) {
            startDieFade(30.0f, 3900.0f);
            onDieStart();
            // Set past the dissolve guard: the fade is already on.
            mSynchroFlag |= 0x80;
        } else {
            // Without the fade the glass sphere is cleared all the same.
            mSphereRadius = 0.0f;
            mSphereBandWidth = 0.0f;
        }
        mRno3 = 1;
        break;
    case 1:
        // The fade reports its end through the dissolved bit. Without the fade there is nothing to
        // wait for and the step passes at once.
        if (withFade && (mUCharFlag0 & kGh1AFlag0Dissolved) == 0)
            break;
        mUCharFlag0 &= ~kFlag0Radar;
        mFTimer0 = 60.0f;
        mRno3 = 2;
        break;
    case 2:
        mFTimer0 -= frameStep();
        if (mFTimer0 > 0.0f)
            break;
        // From here the body no longer takes part in collisions; the hit nodes go in the same
        // frame in which the remains appear.
        mObjAdj.mSleep = true;
        for (u32 n = 0; n <= kCoreHitNodeMax; ++n)
            setHitNodeState(n, 0, false, false, 0);
        onDieBody(nullptr);
        for (u32 p = 0; p <= kModelPartMax; ++p)
            setPartsDisp(p, p == 10 || p == 12);
        // Part 22 was just hidden by the loop, which keeps only 10 and 12, so this has to come
        // after it. Parts 10, 12, 22 and 23 stay visible.
        setPartsDisp(22, true);
        setPartsDisp(23, true);
        // The fast setting cuts the wait to a quarter, 90 / 4 = 22.5.
        mFTimer0 = main && (main->mSystemFlag & kSystemFast) ? 22.5f : 90.0f;
        mRno3 = 3;
        break;
    case 3:
        mFTimer0 -= frameStep();
        if (mFTimer0 > 0.0f)
            break;
        if (sVelderMain* m = sVelderMain::getInstance())
            m->setMissionEventFlag(kDefeatBit, kDefeatBank);
        if (sInfoManager* info = sInfoManager::spInstance)
            info->addBossDefeat();
        // No case handles step 4, so the defeat is noted only once although the action keeps
        // running.
        mRno3 = 4;
        break;
    default:
        break;
    }
}

void uGh1A::modeHandler4() {
    mBodyFade = std::max(0.0f, mBodyFade - 1.0f / (90.0f * frameStep()));
    // The common death actions all lead to the same collapse; 14 and 15 dissolve with and without
    // the fade, and any other action is left to the base class.
    switch (mRno2) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 5:
        actCollapse();
        break;
    case 14:
        actDissolve(true);
        break;
    case 15:
        actDissolve(false);
        break;
    default:
        uGharl::modeHandler4();
        break;
    }
}
