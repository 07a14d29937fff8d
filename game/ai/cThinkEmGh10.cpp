#include "cThinkEmGh10.h"
#include "GameMath.h"
#include "ZeAngle.h"
#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "aVelderGame.h"
#include "cCharParam.h"
#include "cThinkEmGhCommon.h"
#include "sAreaManager.h"
#include "sCollision.h"
#include "sVelderMain.h"
#include "uGh10.h"

#include <cmath>

HV_THINK_EM_GH_DEFINE(cThinkEmGh10, cThinkEnemy, 0x1A031000)

namespace {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;
using T10 = cThinkEmGh10;

constexpr u32 kStaticMask = 0x3FFFFF00;

/// A vertical rectangle from (x0, z0) to (x1, z1) between two heights, as two triangles.
struct WallRect {
    f32 x0, z0, x1, z1, yLow, yHigh;
};
constexpr void toTriangles(const WallRect& r, T10::WallTriangle* out) {
    out[0] = {{{r.x0, r.yLow, r.z0, 0}, {r.x1, r.yLow, r.z1, 0}, {r.x1, r.yHigh, r.z1, 0}}};
    out[1] = {{{r.x0, r.yLow, r.z0, 0}, {r.x1, r.yHigh, r.z1, 0}, {r.x0, r.yHigh, r.z0, 0}}};
}
template <u32 N>
struct Walls {
    constexpr explicit Walls(const WallRect (&rects)[N]) {
        for (u32 i = 0; i < N; ++i)
            toTriangles(rects[i], &mTriangles[2 * i]);
    }
    T10::WallTriangle mTriangles[2 * N] = {};
};

// ---- Stage 0x223

constexpr T10::RootPoint kRoot223[] = {
    {14437.0f, 71.4f, -54750.0f, 800}, {9152.3f, 71.4f, -53000.3f, 800}, {9472.0f, 71.4f, -57474.3f, 800},
    {9532.3f, 71.4f, -59194.3f, 800},  {2481.3f, 71.4f, -58514.3f, 800}, {2971.3f, 71.4f, -52951.0f, 800},
    {3051.3f, 71.4f, -49861.3f, 800},
};
constexpr T10::Area kArea223[] = {
    {5812.1f, -60765.2f, 7710.5f, -60416.4f, 1890.4f},
    {6295.8f, -56757.4f, 6591.8f, -55246.9f, 2365.4f},
    {-1227.0f, -55575.8f, 939.7f, -48138.7f, 65.0f},
};
constexpr WallRect kWallRect223[] = {
    {15951.4f, -57426.4f, 19957.4f, -57426.4f, -200.0f, 4200.0f},
    {15951.4f, -57426.4f, 15951.4f, -18637.1f, -200.0f, 4200.0f},
    {12108.5f, -60618.5f, 12108.5f, -55304.4f, -200.0f, 4200.0f},
    {6967.2f, -56817.1f, 6967.2f, -47671.1f, -200.0f, 4200.0f},
};
constexpr Walls<4> kWall223(kWallRect223);

// ---- Stage 0x224

constexpr T10::RootPoint kRoot224[] = {
    {7416.3f, 71.4f, -45292.2f, 843},
    {7580.7f, 71.4f, -34493.8f, 860},
    {14454.0f, 71.4f, -34552.2f, 917},
    {14828.5f, 71.4f, -45418.5f, 790},
};
constexpr T10::Area kArea224[] = {
    {15599.9f, -42258.0f, 17630.0f, -36887.0f, 0.0f},
    {11161.2f, -43942.3f, 13939.7f, -39171.6f, 0.0f},
    {8846.4f, -43438.6f, 11223.7f, -37756.3f, 0.0f},
};
constexpr T10::ClimbPoint kClimb224[] = {
    {12208.5f, 71.0f, -35253.8f, 1024},
    {7906.9f, 71.0f, -40374.2f, 2048},
    {9748.1f, 71.0f, -34869.7f, 3072},
};
constexpr T10::RootPoint kCheck224[] = {{11446.0f, 71.4f, -45168.7f, 700}, {11446.0f, 71.4f, -34778.7f, 700}};
constexpr WallRect kWallRect224[] = {
    {11421.5f, -42124.3f, 11421.5f, -36916.6f, -10.0f, 4200.0f},
    {9509.9f, -36808.0f, 11900.6f, -36808.0f, -10.0f, 4200.0f},
};
constexpr Walls<2> kWall224(kWallRect224);

/// The body zones: x range, z range.
constexpr f32 kZones[T10::kZoneNum][4] = {
    {-2000, 2000, 0, 4000},    {-2000, 2000, -7000, -3000},  {-2500, 2500, 0, 50000},
    {-2500, 2500, 3000, 8000}, {-2500, 2500, -11000, -6000},
};

enum Cond : u32 {
    kFrontZone = 1,
    kRearZone = 2,
    kLineFree = 3,
    kRootIs = 4,
    kStandsInRoot = 6,
    kClockwise = 7,
    kRootRight = 8,
    kRootLeft = 9,
    kNever = 10,
    kClimbFacing = 11,
    kPassBelow = 12,
    kNewRoot = 13,
    kRootNotFound = 14,
    kWaiting = 16,
    kCoreIs = 17,
    kPhaseIs = 18,
    kPartsBroken = 19,
    kInArea = 20,
    kInSomeArea = 21,
    kTargetLow = 22,
    kInArea2 = 23,
    kGlobal3 = 24,
    kInSomeRoot = 25,
    kLongBand = 27,
    kScrHit = 28,
    kMission5 = 29,
    kZAbove = 30,
    kXAbove = 31,
    kMidFront = 32,
    kFarRear = 33,
    kNearestFreeAhead = 34,
    kInSomeCheck = 35,
    kInCheck = 36,
    kIntactDiffer = 37,
    kRearWeaker = 38,
    kKindIs = 42,
};
enum Cmd : u32 {
    kPhase = 0,
    kNextRoot = 1,
    kScrAdj = 2,
    kClimb = 3,
    kSetClockwise = 4,
    kRootTarget = 5,
    kClearPass = 6,
    kAddPass = 7,
    kStartWait = 8,
    kCountWait = 9,
    kPlace0 = 10,
    kPlace1 = 11,
    kPlace2 = 12,
    kMissionFlag = 14,
    kAnger = 17,
};

void standMain(Asm& a) { a.act(0, 0).wait(1); }
HV_GH_PROGRAM(standProgram, standMain)

bool inPoint(const ZeVector3& p, const T10::RootPoint& point) {
    return length(p - ZeVector3(point.x, point.y, point.z)) < point.radius;
}

u32 intact(const uCharacter* c, u32 first) {
    u32 n = 0;
    for (u32 part = first; part < first + 4; ++part)
        n += isBroken(c, part) ? 0 : 1;
    return n;
}

}  // namespace

cThinkEmGh10::cThinkEmGh10() {
    const u32 stage = aVelderGame::getStageNo();
    if (stage == 0x223) {
        mpRootTbl = kRoot223;
        mRootNum = 7;
        mpWallTbl = kWall223.mTriangles;
        mWallNum = 8;
        mpAreaTbl = kArea223;
        mAreaNum = 3;
        mThinkScript.setFree(0, 5);
    } else if (stage == 0x224) {
        mpRootTbl = kRoot224;
        mRootNum = 4;
        mpWallTbl = kWall224.mTriangles;
        mWallNum = 4;
        mpAreaTbl = kArea224;
        mAreaNum = 3;
        mpClimbTbl = kClimb224;
        mClimbNum = 3;
        mpCheckTbl = kCheck224;
        mCheckNum = 2;
        mThinkScript.setFree(0, 0);
    } else {
        return;
    }
    for (u32 i = 1; i <= 3; ++i)
        mThinkScript.setFree(i, 0);
}

void cThinkEmGh10::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kSection = P::FlagNoWrite | P::FlagSection;
    cThinkEnemy::registerProperties(list);
    list.add(P("ThinkEmGh10", P::TypePageBegin, kSection, this));
    list.add(P("ThinkEmGh10 Base", P::TypePageBegin, kSection, this));
    list.add(P("mRootTarget", P::TypeS32, 0, this, &mRootTarget));
    list.add(P("mRootTargetOld", P::TypeS32, 0, this, &mRootTargetOld));
    list.add(P("mRootClockwise", P::TypeBool, 0, this, &mRootClockwise));
    list.add(P("mScrCheckNormal", P::TypeBool, 0, this, &mScrCheckNormal));
    list.add(P("mPassCount", P::TypeS32, 0, this, &mPassCount));
    list.add(P("mNewRoot", P::TypeBool, 0, this, &mNewRoot));
    list.add(P("mRootNotFound", P::TypeBool, 0, this, &mRootNotFound));
    list.add(P("mAtckWaitTime", P::TypeS32, P::FlagArray, this, &mAtckWaitTime[0], kAttackKindNum));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
}

void cThinkEmGh10::resetTargetSelect() {
    mTargetBit = TargetBitPl;
    mTargetPrio = 0;
}

u16 cThinkEmGh10::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    (void)record;
    if (!partBrokeNow(character))
        return kNoAction;
    const s32 part = character->mPartsBreakNo;
    if (part < 0 || part > 11)
        return kNoAction;
    const u32 group = u32(part) / 4;
    return intact(character, group * 4) == 0 ? u16(128 + group) : kNoAction;
}

u16 cThinkEmGh10::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (isFrozen(character))
        return 15;
    return cThinkEnemy::selectDownAction(character, record) == kNoAction ? kNoAction : 0;
}

bool cThinkEmGh10::isLineBlocked(const ZeVector3& a, const ZeVector3& b) const {
    if (mScrCheckNormal) {
        const sCollision* collision = sCollision::spInstance;
        const ZeVector3 up(0.0f, 100.0f, 0.0f);
        return collision && collision->isSegmentHit(ZeLineSegment(a + up, b + up), nullptr, 0, kStaticMask);
    }
    for (s32 i = 0; mpWallTbl && i < mWallNum; ++i) {
        const WallTriangle& t = mpWallTbl[i];
        const ZeVector3 v0(t.v[0][0], t.v[0][1], t.v[0][2]);
        const ZeVector3 v1(t.v[1][0], t.v[1][1], t.v[1][2]);
        const ZeVector3 v2(t.v[2][0], t.v[2][1], t.v[2][2]);
        ZePlane plane;
        planeFromNormalPoint(plane, cross(v1 - v0, v2 - v0), v0);
        ZeVector3 hit;
        if (!intersectSegmentPlane(hit, plane, a, b))
            continue;
        const f32 param = getSegmentParam(hit, a, b);
        if (param < 0.0f || param > 1.0f)
            continue;
        const ZeVector3 n = plane.normal();
        if (dot(cross(v1 - v0, hit - v0), n) >= 0.0f && dot(cross(v2 - v1, hit - v1), n) >= 0.0f &&
            dot(cross(v0 - v2, hit - v2), n) >= 0.0f)
            return true;
    }
    return false;
}

s32 cThinkEmGh10::stepRoot(s32 index) const {
    if (mRootNum <= 0)
        return -1;
    if (mRootClockwise)
        return index <= 0 ? mRootNum - 1 : index - 1;
    return index + 1 >= mRootNum ? 0 : index + 1;
}

void cThinkEmGh10::copyRootTarget(uCharacter* character, s32 index) const {
    auto* unit = zeCast<uGh10>(character);
    if (!unit || !mpRootTbl || index < 0 || index >= mRootNum)
        return;
    const RootPoint& p = mpRootTbl[index];
    unit->mRootTarget = {p.x, p.y, p.z, p.radius};
}

void cThinkEmGh10::selectNextRoot(uCharacter* character) {
    if (!character || !mpRootTbl || mRootTarget < 0 || mRootTarget >= mRootNum) {
        mRootNotFound = true;
        return;
    }
    const auto qualifies = [&](s32 index) {
        const RootPoint& p = mpRootTbl[index];
        const ZeVector3 point(p.x, p.y, p.z);
        return character->getAngleTo(point) <= 1536 && !isLineBlocked(character->getPos(), point) &&
               length(point - character->getPos()) >= p.radius;
    };
    s32 found = qualifies(mRootTarget) ? mRootTarget : -1;
    // Only the neighbour in the travel direction is tried after `mRootTarget`.
    if (const s32 neighbour = stepRoot(mRootTarget); found < 0 && qualifies(neighbour))
        found = neighbour;
    if (found < 0) {
        mRootNotFound = true;
        return;
    }
    if (found != mRootTarget) {
        mRootTargetOld = mRootTarget;
        mNewRoot = true;
    }
    mRootTarget = found;
    copyRootTarget(character, found);
}

bool cThinkEmGh10::isInZone(const uCharacter* boss, Zone zone, const ZeVector3& position) {
    if (!boss || zone >= kZoneNum)
        return false;
    const ZeMatrix world = quatToMatrix(boss->getQuat());
    const ZeVector3 d = position - boss->getPos();
    const ZeVector3 side = transformVector(ZeVector3(1.0f, 0.0f, 0.0f), world);
    const ZeVector3 ahead = transformVector(ZeVector3(0.0f, 0.0f, 1.0f), world);
    const f32 x = d.x * side.x + d.z * side.z;
    const f32 z = d.x * ahead.x + d.z * ahead.z;
    const f32* r = kZones[zone];
    return x >= r[0] && x <= r[1] && z >= r[2] && z <= r[3];
}

s32 cThinkEmGh10::findArea(const ZeVector3& p) const {
    for (s32 i = 0; mpAreaTbl && i < mAreaNum; ++i) {
        const Area& a = mpAreaTbl[i];
        if (p.x >= a.xMin && p.x <= a.xMax && p.z >= a.zMin && p.z <= a.zMax && p.y >= a.yMin)
            return i;
    }
    return -1;
}

bool cThinkEmGh10::isNearestFreeRootAhead(const ZeVector3& target) const {
    s32 nearest = -1;
    f32 best = 0.0f;
    for (s32 i = 0; mpRootTbl && i < mRootNum; ++i) {
        const ZeVector3 p(mpRootTbl[i].x, mpRootTbl[i].y, mpRootTbl[i].z);
        if (isLineBlocked(target, p))
            continue;
        const f32 d = length(p - target);
        if (nearest < 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    if (nearest < 0)
        return false;
    const s32 first = stepRoot(mRootTarget);
    return first == nearest || stepRoot(first) == nearest;
}

u8 cThinkEmGh10::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    if (!character)
        return 0;
    const uCharacter* target = mpTarget;
    const auto* unit = zeCast<uGh10>(character);
    const ZeVector3& pos = character->getPos();
    const auto zone = [&](Zone z) { return target && isInZone(character, z, target->getPos()); };
    const auto rootPoint = [&]() -> const RootPoint* {
        return mpRootTbl && mRootTarget >= 0 && mRootTarget < mRootNum ? &mpRootTbl[mRootTarget] : nullptr;
    };
    const sVelderMain* main = sVelderMain::getInstance();
    switch (code) {
    case kFrontZone:
        return zone(ZoneFront) && findArea(target->getPos()) < 0;
    case kRearZone:
        return zone(ZoneRear) && findArea(target->getPos()) < 0;
    case kLineFree:
        return target && !isLineBlocked(pos, target->getPos());
    case kRootIs:
        return mRootTarget == argument;
    case kStandsInRoot:
        for (s32 i = 0; mpRootTbl && i < mRootNum; ++i) {
            if (inPoint(pos, mpRootTbl[i]))
                return i == argument;
        }
        return 0;
    case kClockwise:
        return mRootClockwise;
    case kRootRight:
    case kRootLeft: {
        const RootPoint* p = rootPoint();
        if (!p)
            return 0;
        const ZeVector3 point(p->x, p->y, p->z);
        const s32 side = character->getSignedAngleTo(point);
        const u32 gap = getYawGap(character->getQuat(), pos, point);
        return (code == kRootRight ? side >= 1 : side <= -1) && gap >= 640 && gap <= 1408;
    }
    case kNever:
        return 0;
    case kClimbFacing: {
        if (!mpClimbTbl || argument < 0 || argument >= mClimbNum)
            return 0;
        const ClimbPoint& c = mpClimbTbl[argument];
        const ZeVector3 point(c.x, c.y, c.z);
        const f32 yaw = c.direction * kZeAngleStep;
        const ZeVector3 ahead = point + ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw)) * 1000.0f;
        return length(point - pos) <= 1000.0f && character->getAngleTo(ahead) <= 682;
    }
    case kPassBelow:
        return argument < mPassCount;
    case kNewRoot: {
        const bool was = mNewRoot;
        mNewRoot = false;
        return was;
    }
    case kRootNotFound: {
        const bool was = mRootNotFound;
        mRootNotFound = false;
        return was;
    }
    case kWaiting:
        return argument >= 0 && argument < s32(kAttackKindNum) && mAtckWaitTime[argument] != 0;
    case kCoreIs:
        return unit && unit->mCoreStatus == argument;
    case kPhaseIs:
        return mThinkScript.getFree(0) == argument;
    case kPartsBroken: {
        if (unit && unit->mCoreStatus != 0)
            return argument <= 8;
        return s32(8 - intact(character, 0) - intact(character, 4)) >= argument;
    }
    case kInArea:
    case kInArea2:
        return target && argument >= 0 && findArea(target->getPos()) == argument;
    case kInSomeArea:
        return target && findArea(target->getPos()) >= 0;
    case kTargetLow:
        return target && target->getPos().y < 1500.0f;
    case kGlobal3:
        return main && (main->mGlobalEventFlag[3] & (0x80000000u >> (u32(argument) & 31)));
    case kInSomeRoot:
        for (s32 i = 0; mpRootTbl && i < mRootNum; ++i) {
            if (inPoint(pos, mpRootTbl[i]))
                return 1;
        }
        return 0;
    case kLongBand:
        return zone(ZoneLongBand);
    case kScrHit:
        return (character->mScrAdj.mHitFlag & 0x4) != 0;
    case kMission5:
        return main && (main->mMissionEventFlag[5] & 0x200000);
    case kZAbove:
        return pos.z > f32(argument);
    case kXAbove:
        return pos.x > f32(argument);
    case kMidFront:
        return zone(ZoneMidFront);
    case kFarRear:
        return zone(ZoneFarRear);
    case kNearestFreeAhead:
        return target && isNearestFreeRootAhead(target->getPos());
    case kInSomeCheck:
        for (s32 i = 0; mpCheckTbl && i < mCheckNum; ++i) {
            if (inPoint(pos, mpCheckTbl[i]))
                return 1;
        }
        return 0;
    case kInCheck:
        return mpCheckTbl && argument >= 0 && argument < mCheckNum && inPoint(pos, mpCheckTbl[argument]);
    case kIntactDiffer:
        return intact(character, 0) != intact(character, 4);
    case kRearWeaker:
        return intact(character, 4) < intact(character, 0);
    case kKindIs:
        return character->mKind == u8(argument);
    default:
        return 0;  // the joint tests answer no until the unit's joints are there
    }
}

u8 cThinkEmGh10::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* unit = zeCast<uGh10>(character);
    const auto place = [&](f32 x, const f32* z) {
        if (!character)
            return;
        ZeVector3 p = character->getPos();
        p.x = x;
        if (z)
            p.z = *z;
        character->setPos(p);
        character->setQuat(ZeQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    };
    switch (code) {
    case kPhase:
        mThinkScript.setFree(0, argument);
        for (u32 i = 1; i <= 3; ++i)
            mThinkScript.setFree(i, 0);
        mThinkScript.restart();
        break;
    case kNextRoot:
        selectNextRoot(character);
        break;
    case kScrAdj:
        if (unit)
            unit->mScrAdjActive = argument != 0;
        break;
    case kClimb:
        if (unit && mpClimbTbl && argument >= 0 && argument < mClimbNum) {
            const ClimbPoint& c = mpClimbTbl[argument];
            unit->mClimbWallPos = ZeVector3(c.x, c.y, c.z);
            unit->mClimbWallDir = s32(c.direction);
        }
        break;
    case kSetClockwise:
        mRootClockwise = argument != 0;
        break;
    case kRootTarget:
        if (mpRootTbl && argument >= 0 && argument < mRootNum) {
            mRootTargetOld = mRootTarget;
            mRootTarget = argument;
            copyRootTarget(character, argument);
        }
        break;
    case kClearPass:
        mPassCount = 0;
        break;
    case kAddPass:
        mPassCount += argument;
        break;
    case kStartWait:
        if (argument >= 0 && argument < s32(kAttackKindNum))
            mAtckWaitTime[argument] = kAttackWait[argument];
        break;
    case kCountWait:
        for (s32& wait : mAtckWaitTime) {
            if (wait != 0)
                wait -= argument;
        }
        break;
    case kPlace0:
        place(14446.0f, nullptr);
        break;
    case kPlace1: {
        const f32 z = -57639.5f;
        place(14446.0f, &z);
        break;
    }
    case kPlace2: {
        const f32 z = -55131.465f;
        place(3060.1262f, &z);
        break;
    }
    case kMissionFlag:
        if (sVelderMain* main = sVelderMain::getInstance())
            main->setMissionEventFlag(0x40000, 5);
        break;
    case kAnger:
        if (unit)
            unit->mIsAngerIcicle = argument != 0;
        break;
    default:
        break;
    }
    return 0;
}

void cThinkEmGh10::modeBattle(uCharacter* character) {
    uCharacter* target = mpTarget;
    if (isValidTarget(target)) {
        if (!skipThisFrame(5, mUniqueID, 5))
            mIsLostSight = !character->canSee(target, false, false);
        if (!mIsLostSight) {
            mLostTimer = 0;
            const sAreaManager* area = sAreaManager::getInstance();
            if (area && area->mGameMode == 2) {
                if (uCharacter* best = selectBestTarget()) {
                    mpTarget = best;
                    copyTargetInfo(character);
                }
            }
            return;
        }
        mLostTimer = s16(mLostTimer + 1);
        if (mLostTimer <= character->getLostTimeLimit())
            return;
    }
    mLostTimer = 0;
    character->mpTarget = nullptr;
    character->mTargetPos = ZeVector3();
    character->setTargetDir(ZeVector3());
}

void cThinkEmGh10::actStandby(uCharacter* character) { requestAct(character, 0, 0); }
void cThinkEmGh10::actSearch(uCharacter* character) { runMain(character, standProgram()); }
void cThinkEmGh10::actBattle(uCharacter* character) { runMain(character, standProgram()); }
