/*
 * Flies bullets whose hit values, speed, resources and trail come from tables indexed by a type
 * number. setup() turns a type's rows into speed and life; moveShell() then steps the bullet and
 * stretches its attack segment over the step, and move3() lays trail effects and splashes behind
 * it. Hits handed over in the base pass reach onHitCharacter() or onHitGeometry(), which choose
 * effects and sounds by type. The trail fields link the two frame steps: moveShell() sets the
 * segment, move3() uses it. Type numbers recur as literals in many functions, so a new type needs
 * those ranges checked as well as the tables.
 */
#include "uShellEffect00.h"

#include "GameShared.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cPlayer.h"
#include "cShellResSets.h"
#include "rEffectSetDataList.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCharacter.h"

#include <algorithm>
#include <cmath>
#include <new>

ZE_CLASS_DEFINE(uShellEffect00, uShellEffect, Effect)

namespace {

constexpr f32 kOneDegree = 0.017453292f;
constexpr f32 kThreeDegrees = 0.05235988f;
// Distance from the start position at which types 3 to 5 and 30 add kFarHitEffect to a character
// hit.
constexpr f32 kFarHit = 2000.0f;
constexpr u32 kFarHitEffect = 0x11A;
// Stands in for the surface's own material when a wall hit is under water, for both the effect and
// the table sound.
constexpr u8 kFx00WaterMaterial = 33;
// On a dry wall this material selects the soft effect pair, the same pair a wet hit takes.
constexpr u8 kSoftMaterial = 19;
constexpr s32 kFx00SplashMaterial = 9;
constexpr const char* kMechSound = "SH\\SH_0242\\SH_0242";

// Builds one table row. The critical and power-decrease ratios are written after attack() because
// they are not among its arguments, so they must stay below that assignment or be lost.
constexpr cShellParam fx00Row(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 backSpeed, s16 muteki,
                              u64 attribute, u32 destruction, f32 decPower, f32 timer, f32 radius, f32 speed,
                              f32 acceleration) {
    cShellParam r = {};
    r.mParam =
        cHitParamRecord::attack(point, shrink, blown, stop, back, backSpeed, muteki, attribute, destruction);
    r.mParam.CriticalRatio = 0;
    r.mParam.DecPowerRatio = decPower;
    r.mMoveTimer = timer;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    r.mAcceleration = acceleration;
    r.mSoundLevel = 0;
    return r;
}

// The bullets' hit values, flight frames, radii, speeds and acceleration by type.
constexpr cShellParam kFx00Rows[uShellEffect00::kTypeNum] = {
    fx00Row(100, 95, 15, 0, 0, 5, 0, 0x42000000000, 1, 0.15f, 2, 20, 0, 0),
    fx00Row(75, 65, 25, 0, 0, 5, 0, 0x8002400000000, 1, 0.2f, 2, 15, 0, 0),
    fx00Row(55, 40, 30, 0, 0, 5, 0, 0x2000000000, 1, 0.1f, 8, 8, 800, 0),
    fx00Row(480, 1000, 200, 3, 3, 20, 0, 0x42000000000, 1, 0, 1, 0.5f, 0, 0),
    fx00Row(750, 500, 200, 3, 3, 20, 0, 0x8002400000000, 1, 0, 1, 1, 0, 0),
    fx00Row(350, 350, 200, 3, 3, 20, 0, 0x2000000000, 1, 0, 8, 0.5f, 800, 0),
    fx00Row(300, 110, 255, 2, 3, 20, 0, 0x40000000021, 1, 0.15f, 2, 60, 13, 0),
    fx00Row(80, 110, 135, 1, 3, 8, 0, 0x40000000001, 1, 0.15f, 5, 30, 0, 3),
    fx00Row(80, 110, 135, 1, 3, 8, 0, 0x8000400000001, 1, 0.15f, 5, 45, 0, 0),
    fx00Row(80, 120, 50, 1, 3, 8, 0, 0x0, 1, 0.15f, 8, 10, 800, 0),
    fx00Row(125, 125, 20, 2, 2, 8, 0, 0x42000000000, 16, 0.05f, 2, 25, 0, 0),
    fx00Row(95, 80, 90, 2, 2, 8, 0, 0x8002400000000, 16, 0.05f, 2, 15, 0, 0),
    fx00Row(70, 50, 100, 2, 2, 8, 0, 0x2000000000, 16, 0.05f, 8, 10, 800, 0),
    fx00Row(200, 240, 240, 3, 3, 20, 0, 0x40000000001, 16, 0.2f, 8, 35, 800, 0),
    fx00Row(220, 240, 240, 3, 3, 20, 0, 0x8000400000001, 16, 0.2f, 8, 60, 800, 0),
    fx00Row(180, 500, 200, 3, 3, 20, 0, 0x0, 16, 0.2f, 8, 20, 800, 0),
    fx00Row(300, 3000, 1500, 3, 3, 5, 0, 0x0, 16, 0, 150, 100, 1000, 0),
    fx00Row(480, 3000, 1500, 3, 5, 5, 0, 0x0, 16, 0, 150, 130, 1000, 0),
    fx00Row(40, 30, 150, 1, 2, 5, 0, 0x4000, 16, 0, 150, 30, 300, 0),
    fx00Row(1000, 0, 0, 5, 5, 5, 0, 0x4000, 16, 0, 150, 20, 700, 0),
    fx00Row(3000, 0, 0, 0, 5, 5, 0, 0x40000004000, 16, 0, 150, 130, 700, 2),
    fx00Row(3500, 300, 1500, 0, 5, 5, 0, 0x40000004000, 16, 0, 150, 130, 500, 2),
    fx00Row(300, 3000, 3000, 3, 3, 5, 0, 0x0, 16, 0, 150, 200, 80, 0),
    fx00Row(60, 30, 100, 1, 2, 8, 1, 0x42000000000, 16, 0.05f, 2, 25, 0, 0),
    fx00Row(430, 800, 800, 0, 5, 5, 0, 0x4000, 16, 0, 180, 30, 750, 0),
    fx00Row(200, 50, 25, 2, 5, 5, 0, 0x8002400001000, 1, 0.35f, 8, 20, 2500, 0),
    fx00Row(600, 400, 200, 3, 3, 20, 0, 0x8002400001000, 1, 0.3f, 5, 20, 2000, 0),
    fx00Row(120, 32, 25, 0, 0, 5, 0, 0x28000400005000, 4, 0, 40, 75, 10, 0),
    fx00Row(5000, 5000, 5000, 10, 10, 40, 20, 0x48000400000000, 16, 0, 10, 80, 5, 0),
    fx00Row(1200, 4500, 4500, 0, 10, 40, 20, 0x8000400005000, 64, 0, 5, 80, 5, 0),
    fx00Row(1500, 4000, 4000, 5, 5, 20, 0, 0x9002400001000, 16, 0, 90, 45, 40000, 0),
};

// The nine groups: the common sound bank in slot 3 (the mech guns' own bank in slot 0 too), then the
// effect lists.
constexpr u32 kFx00Group0[] = {0x0B000004, 0x03000019, 0x040000CD, 0x040000CE, 0x040000CF,
                               0x040000D0, 0x040000F2, 0x03000044, 0x0400014E, 0x0400014F};
// Group 0 plus 0x11A, the far-hit effect, which types 3 to 5 of this group request.
constexpr u32 kFx00Group1[] = {0x0B000004, 0x03000019, 0x040000CD, 0x040000CE, 0x040000CF, 0x040000D0,
                               0x040000F2, 0x0000011A, 0x03000044, 0x0400014E, 0x0400014F};
constexpr u32 kFx00Group2[] = {0x0B000004, 0x03000019, 0x040000D1, 0x040000D2, 0x040000D3,
                               0x040000D4, 0x040000F4, 0x03000044, 0x04000150, 0x04000151};
constexpr u32 kFx00Group3[] = {0x0B000004, 0x0300001A, 0x040000C4, 0x040000C5, 0x040000C6,
                               0x040000C7, 0x040000F3, 0x03000045, 0x04000152, 0x04000153};
constexpr u32 kFx00Group4[] = {0x0B000004, 0x0300001A, 0x040000C8, 0x040000C9, 0x040000CA,
                               0x040000CB, 0x040000F3, 0x03000045, 0x04000154, 0x04000155};
constexpr u32 kFx00Group5[] = {0x0B000000, 0x0300002A};
constexpr u32 kFx00Group6[] = {0x0B000001, 0x03000033, 0x04000172, 0x04000173};
constexpr u32 kGroup7[] = {0x0B000002, 0x03000036, 0x03000035};
// Lists both 0x0B000024 and 0x0B000025 because trail kind 9 picks one or the other by whether the
// point is under water.
constexpr u32 kGroup8[] = {0x0B000024, 0x0B000025, 0x03000019, 0x040000CD, 0x040000CE, 0x040000CF,
                           0x040000D0, 0x040000F2, 0x03000044, 0x0400014E, 0x0400014F};

constexpr u32 kFx00GroupNum = 9;
// N is deduced from the array, so the count in the descriptor follows the list when an id is added
// or removed.
template <u32 N>
constexpr ShellResDesc common(const u32 (&effects)[N]) {
    return {nullptr, {nullptr, nullptr, nullptr, kShellCommonBank}, effects, N, nullptr, 0};
}
template <u32 N>
constexpr ShellResDesc mech(const u32 (&effects)[N]) {
    return {nullptr, {kMechSound, nullptr, nullptr, kShellCommonBank}, effects, N, nullptr, 0};
}
// One resource set per group, parallel to kFx00Descs. kTypeGroup holds indices into that order, so
// moving a descriptor means renumbering the type table.
cResMan sFx00Sets[kFx00GroupNum];
const ShellResDesc kFx00Descs[kFx00GroupNum] = {common(kFx00Group0), common(kFx00Group1), common(kFx00Group2),
                                                common(kFx00Group3), common(kFx00Group4), common(kFx00Group5),
                                                mech(kFx00Group6),   mech(kGroup7),       common(kGroup8)};
// Indexed by type. Type 22 has no group and holds -1, the same answer getTypeGroup() gives for a
// type past the table.
constexpr s8 kTypeGroup[uShellEffect00::kTypeNum] = {0, 0, 0, 1, 1, 1, 2,  2, 2, 2, 3, 3, 3, 4, 4, 4,
                                                     5, 5, 6, 6, 7, 7, -1, 3, 6, 0, 2, 8, 3, 3, 4};
const ShellResType kFx00Types[uShellEffect00::kTypeNum] = {
    {kTypeGroup[0]},  {kTypeGroup[1]},  {kTypeGroup[2]},  {kTypeGroup[3]},  {kTypeGroup[4]},
    {kTypeGroup[5]},  {kTypeGroup[6]},  {kTypeGroup[7]},  {kTypeGroup[8]},  {kTypeGroup[9]},
    {kTypeGroup[10]}, {kTypeGroup[11]}, {kTypeGroup[12]}, {kTypeGroup[13]}, {kTypeGroup[14]},
    {kTypeGroup[15]}, {kTypeGroup[16]}, {kTypeGroup[17]}, {kTypeGroup[18]}, {kTypeGroup[19]},
    {kTypeGroup[20]}, {kTypeGroup[21]}, {kTypeGroup[22]}, {kTypeGroup[23]}, {kTypeGroup[24]},
    {kTypeGroup[25]}, {kTypeGroup[26]}, {kTypeGroup[27]}, {kTypeGroup[28]}, {kTypeGroup[29]},
    {kTypeGroup[30]},
};
// Built from the tables above it; objects in one source file are initialised in order of
// definition, so this has to stay below them.
const cShellResSets sFx00ResSets(sFx00Sets, kFx00Descs, kFx00Types, true);

/// Trail kind, class, most effects a segment and spread, by type.
struct TrailRow {
    // The class matters to kind 1 alone, where it picks the effect group and the gap. A maximum of
    // 0 lays no trail effects, yet the kind and class still set the trail step, which is also the
    // speed of the bullet's first step.
    u8 mKind, mClass, mMax;
    f32 mSpread;
};
// The trail of each type.
constexpr TrailRow kTrailRows[uShellEffect00::kTypeNum] = {
    {1, 2, 3, kOneDegree},
    {1, 2, 3, kOneDegree},
    {1, 2, 3, kOneDegree},
    {1, 1, 1, 0},
    {1, 1, 1, 0},
    {1, 1, 1, 0},
    {0, 1, 0, 0},
    {1, 2, 0, 0},
    {1, 2, 0, 0},
    {1, 2, 0, 0},
    {1, 3, 4, kThreeDegrees},
    {1, 3, 4, kThreeDegrees},
    {1, 3, 4, kThreeDegrees},
    {1, 3, 0, 0},
    {1, 3, 0, 0},
    {1, 3, 0, 0},
    {2, 0, 0, 0},
    {2, 0, 0, 0},
    {4, 0, 0, 0},
    {4, 0, 0, 0},
    {5, 0, 0, 0},
    {6, 0, 0, 0},
    {0, 0, 0, 0},
    {1, 3, 4, kThreeDegrees},
    {4, 0, 0, 0},
    {1, 1, 1, 0},
    {1, 2, 0, 0},
    {9, 2, 3, kOneDegree},
    {7, 0, 0, 0},
    {8, 0, 0, 0},
    {1, 3, 4, kThreeDegrees},
};
// Kind 0 has a step of 0, so a bullet without a trail stays in place on its first step and moves
// from the second on.
constexpr TrailRow kNoTrail = {0, 1, 0, 0};

bool inList(u8 type, std::initializer_list<u8> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

/// The shortest turn of +Z onto `dir` (unit); a half turn about Y when they nearly oppose.
ZeQuaternion turnFromZ(const ZeVector3& dir) {
    // The dot product of +Z and `dir` is just its z. The cross product with 1 + d as w, once
    // normalised, is the half-angle turn: for `dir` = +X the axis is (0, 1, 0) and w is 1, giving
    // 0.707 each, a quarter turn about Y.
    const f32 d = dir.z;
    // Close to -Z both the axis and 1 + d shrink toward zero and normalising them would be
    // meaningless, so a fixed half turn is returned instead.
    if (d < -0.999f)
        return ZeQuaternion(0.0f, 1.0f, 0.0f, 0.0f);
    const ZeVector3 axis = cross(ZeVector3(0.0f, 0.0f, 1.0f), dir);
    return normalize(ZeQuaternion(axis.x, axis.y, axis.z, 1.0f + d));
}

bool fx00IsUnderWaterAt(const ZeVector3& pos) {
    const cGameAreas* areas = uShellEffect::water();
    return areas && areas->isUnderWater(pos);
}

// False on a stage without water. Callers read `out` only after a true answer.
bool waterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to) {
    const cGameAreas* areas = uShellEffect::water();
    return areas && areas->getWaterCrossing(out, from, to);
}

ZeVector3 lifted(const ZeVector3& p, f32 dy) { return ZeVector3(p.x, p.y + dy, p.z); }

}  // namespace

uShellEffect00::uShellEffect00() {
    if (!setup(ZeVector3(), ZeVector3(0.0f, 0.0f, 1000.0f), nullptr, nullptr, 0)) {
        kill();
        return;
    }
    // Replaces the 4 frames that type 0 gets from setup() and must therefore follow it. The speed
    // stays at 1000 / 2 = 500 a frame.
    mMoveTimer = 30.0f;
}

uShellEffect00::uShellEffect00(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                               u8 type) {
    if (!setup(start, target, owner, group, type))
        kill();
}

s32 uShellEffect00::getTypeGroup(u8 type) { return type < kTypeNum ? kTypeGroup[type] : -1; }
// Falls back to row 0, so the reference is valid for any type value.
const cShellParam& uShellEffect00::getRow(u8 type) { return kFx00Rows[type < kTypeNum ? type : 0]; }
bool uShellEffect00::requestResources(u8 type) { return sFx00ResSets.request(type); }
void uShellEffect00::releaseResources(u8 type) { sFx00ResSets.release(type); }
// Binds this shell's hold to the resource set of its type; a false answer makes init() kill the
// shell.
bool uShellEffect00::isReady() { return mHold.bind(sFx00ResSets, mShellType, this); }

// The step is the gap between trail effects. Kind 1's look and gap follow the trail class;
// kinds 7, 8 and 10 have a gap and no effect list.
uShellEffect00::Trail uShellEffect00::getTrailEffect(u32 kind, bool underWater) const {
    u32 id = 0;
    Trail trail{nullptr, -1, 0.0f};
    switch (kind) {
    case 1:
        id = 0x0B000004;
        // Relies on mTrailClass, so setup() has to store the trail row before it calls this. A
        // class outside 1 to 3 leaves group -1 and a gap of 0.
        trail.mGroupNo = mTrailClass == 1 ? 0 : mTrailClass == 2 ? 10 : mTrailClass == 3 ? 20 : -1;
        trail.mStep = mTrailClass == 1   ? 600.0f
                      : mTrailClass == 2 ? 250.0f
                      : mTrailClass == 3 ? 350.0f
                                         : 0.0f;
        break;
    case 2:
        id = 0x0B000000;
        break;
    case 4:
        id = 0x0B000001;
        break;
    case 5:
    case 6:
        id = 0x0B000002;
        trail.mGroupNo = kind == 5 ? 0 : 10;
        break;
    case 7:
        trail.mStep = 400.0f;
        break;
    case 8:
        trail.mStep = 600.0f;
        break;
    case 9:
        id = underWater ? 0x0B000025 : 0x0B000024;
        trail.mStep = 10.0f;
        break;
    case 10:
        trail.mStep = 10.0f;
        break;
    default:
        break;
    }
    // Kinds without an id skip the load and return a null list with their gap still valid. A list
    // that does load carries a reference, which the caller must release, as setup() and
    // placeTrail() do.
    const char* path = id ? sVelderEffect::getFilePath(id) : nullptr;
    if (path)
        trail.mpList = static_cast<rEffectSetDataList*>(
            velderLoadOptional(&rEffectSetDataList::sClassRecord, path, sResource::RequestLoad));
    return trail;
}

// Reads the type's row and trail and aims at `target`. An instant bullet (no speed, or types 25 and 26)
// lives its row's frames and two more, covering the distance in them (25 and 26 keep their row's speed);
// the others fly at their row's speed.
bool uShellEffect00::setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                           u8 type) {
    // Types past the table fly with the first row's hit values and no trail.
    const cShellParam& r = getRow(type);
    if (!setupHit(start, &r, type, owner, group))
        return false;
    mAcceleration = r.mAcceleration;
    mIsLocalShot = cPlayer::isLocalChar(owner);
    const TrailRow& trail = type < kTypeNum ? kTrailRows[type] : kNoTrail;
    mTrailKind = trail.mKind;
    mTrailClass = trail.mClass;
    mTrailMax = trail.mMax;
    mTrailSpread = trail.mSpread;
    // Type 27 of the local player in camera type 2 takes its own trail kind.
    if (type == 27) {
        // The cast gives null for an owner that is not a character, and the row's kind 9 then
        // stays. Kind 10 has the same gap of 10 but no effect list, and it must be chosen before
        // getTrailEffect() reads the kind.
        const auto* shooter = zeCast<uCharacter>(owner);
        const sInfoManager* info = sInfoManager::spInstance;
        if (shooter && shooter->mControlStatus == 1 && !shooter->isPuppet() && info &&
            info->mConfig.mTmpData.mCamType == 2)
            mTrailKind = 10;
    }
    // Types 25 and 26 have a speed in their rows but are still treated as instant, which gives
    // them the two extra frames and a trail placed at the hit.
    mIsInstant = r.mSpeed == 0.0f || type == 25 || type == 26;
    const Trail found = getTrailEffect(mTrailKind, fx00IsUnderWaterAt(start));
    mTrailStep = found.mStep;
    if (found.mpList) {
        // A flying bullet carries the effect on itself. An instant one does not, and has trail
        // units laid along its path instead. The reference taken by the load is given back in both
        // cases.
        if (!mIsInstant)
            uEffectEdit::setup(nullptr, 0, nullptr, nullptr, 0, found.mpList, found.mGroupNo, -1, -1);
        found.mpList->release();
    }
    setPos(start);
    ZeVector3 d = target - start;
    if (mIsInstant) {
        // Whole frames, at least 2, so the division below cannot be by zero. Type 0 aimed 1000
        // units away gets n = 2, a speed of 500 and a life of 4; type 7 gets n = 5 and a life of
        // 7. The distance has to be taken before `d` is normalised.
        const f32 n = std::trunc(std::max(r.mMoveTimer, 2.0f));
        mMoveTimer = n + 2.0f;
        mSpeed = length(d) / n;
    } else {
        mMoveTimer = r.mMoveTimer;
        mSpeed = r.mSpeed;
    }
    // Overrides the distance-based speed: type 25 keeps 2500 a frame however near the target is.
    if (type == 25 || type == 26)
        mSpeed = r.mSpeed;
    mDirectionFlag |= DirTracked;
    d = normalisedOrSelf(d);
    setDir(d);
    mFirePos = start;
    mTargetPos = target;
    mIsFirstStepDone = false;
    mIsTrailDrawn = false;
    // All trail points begin at the start position, so the first frame's segment has no length.
    mPrevPos = mTrailEnd = mTrailStart = start;
    mTrailTimer = 1.0f;
    return true;
}

// Each frame: one straight step (the first at the trail step's speed), the attack segment along it and
// the segment the next trail is laid on; the bullet ends at a hit or at the end of its time, with a splash
// sound where its whole flight crossed water.
bool uShellEffect00::moveShell() {
    mIsTrailDrawn = false;
    // Time has run out without a hit, so the whole flight from mStartPos is tested for a water
    // crossing, not just the last step. Types in neither range, such as 16 to 22, keep -1 and end
    // silently.
    if (mMoveTimer <= 0.0f) {
        ZeVector3 at;
        if (waterCrossing(at, mStartPos, mPos) && sVelderSound::spInstance) {
            const u8 t = mShellType;
            s32 above = -1, on = -1;
            if (t <= 5 || (t >= 7 && t <= 9) || t == 25 || t == 26 || t == 29) {
                above = 20;
                on = 31;
            } else if ((t >= 10 && t <= 15) || t == 23 || t == 28 || t == 30) {
                above = 21;
                on = 32;
            }
            if (above >= 0) {
                sVelderSound::spInstance->playSeByNameAt(kShellWaterBank, above, this, lifted(at, 10.0f),
                                                         nullptr, 0);
                sVelderSound::spInstance->playSeByNameAt(kShellWaterBank, on, this, at, nullptr, 0);
            }
        }
        return false;
    }
    cHitTree::Node* node = mHit.getNode(0);
    if (isNodeHit(node))
        return false;  // dispatched in the last post-move pass
    const f32 dt = getDeltaTime();
    // The first step uses the trail gap as its speed: a type 0 bullet moves 250 first, then 500 a
    // frame at a delta of 1.
    const f32 v = mIsFirstStepDone ? mSpeed : mTrailStep;
    mIsFirstStepDone = true;
    const ZeVector3 old = mPos;
    const ZeVector3 next = mPos + mDir * (v * dt);
    // The segment is moved only on a node of one of these two types that still has its attack
    // parameters.
    if (node &&
        (node->mType == cHitTree::Node::TypeContact || node->mType == cHitTree::Node::TypeContact + 2) &&
        node->getAtckParam()) {
        // The attack segment runs from the old place to the new one, so a step of 800 units does
        // not jump over a target in between.
        node->setPoint(0, old);
        node->setPoint(1, next);
        node->setAtckVec(mDir);
    }
    // The segment for the trail ends where this step began, so the trail stays one step behind the
    // bullet.
    mTrailEnd = old;
    // Runs on the main step delta, while the flight uses the unit's own delta time. At a delta of
    // 1 the timer goes 1, 0, -1, so the first trail is due on the second step.
    mTrailTimer -= sVelderMain::getStepDelta();
    // Has to read mPrevPos before it is overwritten below: it still holds the start of the
    // previous step, which makes the segment exactly that step.
    if (mTrailTimer < 0.0f)
        mTrailStart = mPrevPos;
    setPos(next);
    mPrevPos = old;
    mMoveTimer -= dt;
    // Added once a call and not scaled by the delta: type 20 goes from 700 to 702 after its first
    // step.
    mSpeed += mAcceleration;
    return true;
}

// Lays the trail on the last segment once a frame step has passed, and splashes where it crossed water.
void uShellEffect00::move3() {
    // Runs first because hits are handed over inside it. A trail laid by a hit handler through
    // placeTrail() sets mIsTrailDrawn, and the test below then keeps this frame from laying
    // another.
    uShellEffect::move3();
    if (mIsTrailDrawn || mShellType == 27)
        return;
    if (mTrailTimer < 0.0f) {
        placeTrail(mTrailStart, mTrailEnd);
        mTrailTimer = 1.0f;
    }
    splashCrossing(mTrailStart, mTrailEnd, true);
}

u32 uShellEffect00::getSplashFamily() const {
    const u8 t = mShellType;
    // The result is added to sound numbers: family 0 gives water sounds 20 and 31, family 1 gives
    // 21 and 32.
    return (t >= 10 && t <= 15) || t == 23 || t >= 28 ? 1 : 0;
}

// The splash and sounds where a to b crosses the water surface; `below` puts the splash just under it.
void uShellEffect00::splashCrossing(const ZeVector3& from, const ZeVector3& to, bool below) {
    ZeVector3 at;
    if (!waterCrossing(at, from, to))
        return;
    const s32 family = s32(getSplashFamily());
    const ZeVector3 under = lifted(at, -10.0f);
    sVelderEffect* effect = sVelderEffect::getInstance();
    // The splash sits at the surface and is requested before the sounds here, but 10 units under
    // it and after them when `below` is set. The two sounds play 10 above and 10 below the
    // crossing either way.
    if (effect && !below)
        effect->requestEffectKind4(getWaterEffectId(), kFx00SplashMaterial, &at, nullptr, nullptr, 0, 0, 0,
                                   kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance) {
        sound->playSeByNameAt(kShellWaterBank, 20 + family, this, lifted(at, 10.0f), nullptr, 0);
        sound->playSeByNameAt(kShellWaterBank, 31 + family, this, under, nullptr, 0);
    }
    if (effect && below)
        effect->requestEffectKind4(getWaterEffectId(), kFx00SplashMaterial, &under, nullptr, nullptr, 0, 0, 0,
                                   kEffectLine);
}

// The splash of the type's family where it crosses water.
u32 uShellEffect00::getWaterEffectId() const {
    // Uses the same type ranges as the effect choice in onHitGeometry(); a type moved to another
    // family has to move in both. Types outside them, such as 6 or 16, get the last id.
    const u8 t = mShellType;
    if (t <= 5 || t == 25)
        return 0x040000F2;
    if ((t >= 7 && t <= 9) || t == 26)
        return 0x040000F4;
    if ((t >= 10 && t <= 12) || t == 23 || t == 28 || t == 29)
        return 0x040000F3;
    if ((t >= 13 && t <= 15) || t == 30)
        return 0x040000F5;
    return 0x040000CD;
}

void uShellEffect00::playGroupSound(s32 no, const ZeVector3& pos) {
    // Slot 0 holds a bank only in the mech groups 6 and 7. For the other groups the request is
    // null and nothing plays.
    const cResMan* set = sFx00ResSets.getSet(mShellType);
    rSoundRequest* request = set ? set->getSound(0) : nullptr;
    if (request && sVelderSound::spInstance)
        sVelderSound::spInstance->playSeAt(request, no, this, pos, nullptr, 0);
}

// Lays up to `mTrailMax` trail effects along a to b at random gaps of 1.5 to 2.5 trail steps, each turned
// off the line by up to the spread. The local player's shots lay them from the near end on; others from the
// far end back, keeping one step clear of the near end.
void uShellEffect00::placeTrail(const ZeVector3& a, const ZeVector3& b) {
    const f32 distance = length(b - a);
    const f32 offset = sVelderMain::drawRandomUnit() * 0.5f * mTrailStep;
    // Too short a segment lays nothing and leaves mIsTrailDrawn false. With a step of 250 the
    // offset is 0 to 125, so the segment must be at least 250 to 375 long.
    if (mTrailStep + offset > distance)
        return;
    const Trail trail = getTrailEffect(mTrailKind, fx00IsUnderWaterAt(a));
    if (trail.mpList) {
        const ZeVector3 dir = normalisedOrSelf(b - a);
        const ZeQuaternion q0 = turnFromZ(dir);
        // `h` counts back from the far end for other shooters: over 1000 units with a step of 250
        // it may reach 750, which puts the last effect 250 from the near end.
        const f32 reach = mIsLocalShot ? distance : distance - mTrailStep;
        f32 h = offset;
        for (u32 n = 0; n < mTrailMax && h <= reach; ++n) {
            ZeVector3 d = dir;
            if (mTrailSpread != 0.0f) {
                const f32 r1 = sVelderMain::drawRandomUnit(), r2 = sVelderMain::drawRandomUnit(),
                          r3 = sVelderMain::drawRandomUnit();
                ZeMatrix m;
                // The first two angles are centred on zero and lie within the spread, while the
                // third covers a full turn. The tilt is built around +Z and combined with q0,
                // which brings +Z onto the line of flight.
                m.setRotationZYX(ZeVector3((2.0f * r1 - 1.0f) * mTrailSpread,
                                           (2.0f * r2 - 1.0f) * mTrailSpread, (2.0f * r3 - 1.0f) * kZePi));
                ZeQuaternion q = matrixToQuat(m);
                if (q.w < 0.0f)
                    q.w -= 1.0f;
                d = transformVector(ZeVector3(0.0f, 0.0f, 1.0f), quatToMatrix(normalize(q0 * q)));
            }
            const ZeVector3 pos = mIsLocalShot ? a + d * (mTrailStep + h) : b - d * h;
            if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uVelderEffectEdit))) {
                auto* unit = new (memory)
                    uVelderEffectEdit(trail.mpList, &pos, &d, nullptr, 0, 0, trail.mGroupNo, -1, -1, 255, 0);
                // The element count is tested before element 0 is touched, since a unit can be
                // ready and hold none.
                if (unit->isReady() && unit->getElementNum())
                    unit->getElement(0)->mFlag &= u8(~0x10u);
                if (mShellType == 27)
                    unit->setNoFogMode(true);
                sUnit::spInstance->addUnit(kShellLine, unit);
            }
            // Advances even when no unit could be allocated, so a failed one still uses up its
            // place and one of the mTrailMax tries.
            h += (1.5f + sVelderMain::drawRandomUnit()) * mTrailStep;
        }
        // Given back only after the loop, as each new unit is built from this list.
        trail.mpList->release();
    }
    // Set even when the kind has no list or the maximum is 0: the segment counts as handled for
    // this frame.
    mIsTrailDrawn = true;
}

void uShellEffect00::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                    u8 material) {
    (void)unit;
    const u8 t = mShellType;
    if (t == 27)
        return;
    sVelderEffect* effect = sVelderEffect::getInstance();
    sVelderSound* sound = sVelderSound::spInstance;
    const auto kind3 = [&](u32 id) {
        if (effect)
            effect->requestEffectKind3(id, &pos, &reversed, nullptr, 0, 0, 0, kEffectLine);
    };
    const auto named = [&](const char* name, s32 no) {
        if (sound)
            sound->playSeByNameAt(name, no, this, pos, nullptr, 0);
    };
    const bool wet = fx00IsUnderWaterAt(pos);
    // The far effect comes on top of the normal impact effect and needs the hit to be 2000 or more
    // from mStartPos.
    const bool farRule = (t >= 3 && t <= 5) || t == 30;
    // A bullet's impact: its splash and water sound under water, else its spark; then its common-bank sound
    // and the material's.
    const auto bulletImpact = [&](u32 splash, s32 waterSound, u32 spark, s32 commonSound) {
        if (wet) {
            kind3(splash);
            named(kShellWaterBank, waterSound);
        } else {
            kind3(spark);
        }
        named(kShellCommonBank, commonSound);
        if (sound)
            sound->playSeTable0At(material, 0, this, pos);
    };
    if (t <= 5 || (t >= 7 && t <= 9) || t == 25 || t == 26) {
        bulletImpact(0x03000044, 27, 0x03000019, 0);
    } else if ((t >= 10 && t <= 15) || t == 23 || t >= 28) {
        bulletImpact(0x03000045, 28, 0x0300001A, 15);
    } else if (t == 18 || t == 19 || t == 24) {
        if (t != 18)
            named(kShellCommonBank, 19);
        kind3(0x03000033);
        // Plays through the type's own resource set, while types 20 and 21 below name the bank
        // directly.
        playGroupSound(0, pos);
    } else if (t == 20 || t == 21) {
        named(kMechSound, 0);
        kind3(0x03000036);
    } else if (inList(t, {16, 17, 22})) {
        kind3(0x0300002A);
    }
    if (farRule && length(pos - mStartPos) >= kFarHit && effect) {
        // `reversed` points back at the shooter, so negating it gives the direction of flight.
        const ZeVector3 along(-reversed.x, -reversed.y, -reversed.z);
        effect->requestEffect(kFarHitEffect, &pos, &along, nullptr, 0, 0, 0, kEffectLine);
    }
    splashCrossing(mStartPos, pos, false);
    // An instant bullet was given no effect of its own in setup(), so its trail is placed once the
    // hit point is known.
    if (mIsInstant)
        placeHitTrail(pos);
}

// A wall hit: the impact effect and sounds of the bullet's family (near, far or soft pair by bit 0), then
// the splash where its flight crossed water; type 27 shows nothing.
void uShellEffect00::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    const u8 t = mShellType;
    if (t == 27)
        return;
    sVelderEffect* effect = sVelderEffect::getInstance();
    sVelderSound* sound = sVelderSound::spInstance;
    const bool wet = fx00IsUnderWaterAt(pos);
    // The swapped material goes to the effect request and the table sound, but `soft` tests the
    // surface's own material.
    const u8 m = wet ? kFx00WaterMaterial : material;
    const bool soft = wet || material == kSoftMaterial;
    const bool online = sNetwork::isOnlinePlay();
    // Near or far depends on who fired, not on distance: online every shot counts as near, offline
    // only those of the local player.
    const bool nearHit = online || mIsLocalShot;
    const bool bit0 = (attr & 1u) != 0;
    const auto kind4 = [&](u32 set, u32 clear) {
        if (effect)
            effect->requestEffectKind4(bit0 ? set : clear, m, &pos, &normal, nullptr, 0, 0, 0, kEffectLine);
    };
    const auto kind3 = [&](u32 id) {
        if (effect)
            effect->requestEffectKind3(id, &pos, &normal, nullptr, 0, 0, 0, kEffectLine);
    };
    const auto named = [&](const char* name, s32 no) {
        if (sound)
            sound->playSeByNameAt(name, no, this, pos, nullptr, 0);
    };
    // Near, far and soft effect pairs (bit 0 set, clear) of the gun families.
    struct Impact {
        u32 mNear[2], mFar[2], mSoft[2];
    };
    // Stays null for types without effect pairs, which go to the branches further down; type 6
    // matches none of them and shows no impact effect.
    const Impact* impact = nullptr;
    static constexpr Impact kPistol = {
        {0x040000CD, 0x040000CF}, {0x040000CE, 0x040000D0}, {0x0400014E, 0x0400014F}};
    static constexpr Impact kShotgun = {
        {0x040000D1, 0x040000D3}, {0x040000D2, 0x040000D4}, {0x04000150, 0x04000151}};
    static constexpr Impact kRifle = {
        {0x040000C4, 0x040000C6}, {0x040000C5, 0x040000C7}, {0x04000152, 0x04000153}};
    static constexpr Impact kHeavy = {
        {0x040000C8, 0x040000CA}, {0x040000C9, 0x040000CB}, {0x04000154, 0x04000155}};
    if (t <= 5 || t == 25)
        impact = &kPistol;
    else if ((t >= 7 && t <= 9) || t == 26)
        impact = &kShotgun;
    else if ((t >= 10 && t <= 12) || t == 23 || t == 28 || t == 29)
        impact = &kRifle;
    else if ((t >= 13 && t <= 15) || t == 30)
        impact = &kHeavy;
    if (impact) {
        // Soft wins over near and far. An offline type 12 shot from another shooter on a dry wall
        // of material 5 with bit 0 clear takes the second far id of kRifle, 0x040000C7.
        const u32* pair = soft ? impact->mSoft : nearHit ? impact->mNear : impact->mFar;
        kind4(pair[0], pair[1]);
        const u32 family = getSplashFamily();
        if (wet)
            named(kShellWaterBank, family ? 28 : 27);
        named(kShellCommonBank, family ? 15 : 0);
        // The sound number is the family here, 0 or 1, whereas a character hit passes 0 for both
        // families.
        if (sound)
            sound->playSeTable0At(m, s32(family), this, pos);
    } else if (t == 18 || t == 19 || t == 24) {
        kind4(0x04000172, 0x04000173);
        if (t != 18)
            named(kShellCommonBank, 19);
        playGroupSound(0, pos);
    } else if (t == 20 || t == 21) {
        named(kMechSound, 0);
        kind3(bit0 ? 0x03000035 : 0x03000036);
    } else if (inList(t, {16, 17, 22})) {
        kind3(0x0300002A);
    }
    // Tests the whole flight from mStartPos to the hit, so a bullet that entered water several
    // steps earlier still gets its splash.
    splashCrossing(mStartPos, pos, true);
    if (mIsInstant)
        placeHitTrail(pos);
}
