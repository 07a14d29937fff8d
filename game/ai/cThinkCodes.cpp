// The think base's condition and command codes of the think scripts, and the route-point searches.
#include "GameMath.h"
#include "GameShared.h"
#include "ZeAngle.h"
#include "ZeShapes.h"
#include "cCharParam.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "cThink.h"
#include "sBattle.h"
#include "sCamera.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sInfoManager.h"
#include "sPathFind.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uShellEffect.h"
#include "uShellModel.h"
#include "uWeapon.h"

#include <cmath>

#include <algorithm>

namespace {

constexpr u32 kCodeBase = 0x60000000;
constexpr f32 kAngleToRadian = 0.0015339808f;
constexpr u32 kRouteNodeMax = 4096;
constexpr u32 kHiddenMask = 0x18F400;
constexpr u32 kRouteFilter = 0x1000000;
constexpr s32 kBodyLava = 19;
constexpr s32 kBodyWater = 254;

bool isAliveNotDead(const cUnit* unit) {
    if (!isAlive(unit))
        return false;
    const auto* character = zeCast<uCharacter>(unit);
    return !character || !character->isDeadState();
}

f32 facingRadians(const uCharacter* character) { return f32(character->getDirAngle()) * kAngleToRadian; }

/// The probe point of an argument packing a distance (high half) and an angle off the facing (low half).
ZeVector3 packedProbePoint(const uCharacter* character, s32 argument) {
    const s32 angle = s16(u32(argument) & 0xFFFF);
    const f32 distance = f32(u32(argument) >> 16);
    const f32 b = f32(s32(character->getDirAngle()) + angle) * kAngleToRadian;
    return character->getPos() + ZeVector3(std::sin(b), 0.0f, std::cos(b)) * distance;
}

/// The point `distance` along the move vector turned by the facing (and half a turn more when `behind`).
ZeVector3 moveProbePoint(const uCharacter* character, s32 distance, bool behind) {
    const f32 turn = facingRadians(character) + (behind ? 3.14159f : 0.0f);
    return character->getPos() + normalize(cThink::turnY(character->mMoveVec, turn)) * f32(distance);
}

s32 groundProbe(const uCharacter* character, const ZeVector3& point) {
    ZeVector3 probe = point;
    return character->checkGround(probe, 500.0f, -2000.0f);
}

/// No ground under the point, or ground more than 1000 below the character.
bool isDrop(const uCharacter* character, const ZeVector3& point) {
    sHavok* havok = sHavok::spInstance;
    if (!havok)
        return false;
    ZeVector3 hit;
    if (!havok->castRayPoint(hit, point + ZeVector3(0.0f, 500.0f, 0.0f),
                             point - ZeVector3(0.0f, 2000.0f, 0.0f)))
        return true;
    return hit.y < character->getPos().y - 1000.0f;
}

bool isBlockedFromAbove(const ZeVector3& point) {
    sHavok* havok = sHavok::spInstance;
    ZeVector3 hit;
    return havok && havok->castRayPoint(hit, point + ZeVector3(0.0f, 700.0f, 0.0f), point);
}

uWeapon* weaponIn(const uCharacter* character, u32 slot) {
    return slot < uCharacter::kWeaponSlotNum ? zeCast<uWeapon>(character->mpWp[slot]) : nullptr;
}

bool paramByteIs(const uCharacter* character, u32 slot, s32 argument) {
    const uWeapon* weapon = weaponIn(character, slot);
    // A weapon without an active record counts as kind 0.
    return weapon && s32(weapon->mpParam ? u8(weapon->mpParam->Wep_Id) : 0) == argument;
}

uCharacter* localPlayerCharacter() {
    const cPlayer* local = cPlayer::getLocal();
    return local ? local->getChar() : nullptr;
}

const sBattle::Shot* nearestShot(const uCharacter* character) {
    const sBattle* battle = sBattle::spInstance;
    return battle ? battle->findNearestShot(2, character->getPos(), false, character, true) : nullptr;
}

f32 flatDistanceOf(const ZeVector3& a, const ZeVector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

s32 truncatedDistance(const ZeVector3& a, const ZeVector3& b) { return s32(length(a - b)); }

// Whether any live shell, model or effect, lies within `range`.
bool isShellNear(const uCharacter* character, f32 range) {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return false;
    for (cUnit* unit = units->getLine(kShellLine).getTop(); unit; unit = unit->getNext()) {
        if (!isAliveNotDead(unit))
            continue;
        if (const auto* model = zeCast<uShellModel>(unit)) {
            if (length(model->getPos() - character->getPos()) <= range)
                return true;
        } else if (const auto* effect = zeCast<uShellEffect>(unit)) {
            if (length(effect->getPos() - character->getPos()) <= range)
                return true;
        }
    }
    return false;
}

/// An alive character of this one's class or below lies within `range` of the wander goal.
bool isKinNearRoutePoint(const uCharacter* character, s32 range) {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return false;
    const ZeClassInfo* own = character->getClassInfo();
    for (cUnit* unit = units->getLine(sBattle::kCharacterLine).getTop(); unit; unit = unit->getNext()) {
        const auto* other = zeCast<uCharacter>(unit);
        if (other && isAliveNotDead(other) && ZeClassInfo::isKindOf(other, own) &&
            truncatedDistance(other->getPos(), character->mGoalPos) < range)
            return true;
    }
    return false;
}

/// The angle, 12-bit, between the direction to `point` and its horizontal projection; -1 when degenerate.
s32 elevationTo(const uCharacter* character, const ZeVector3& point) {
    constexpr f32 kShort = 1.1920929e-7f;
    const ZeVector3 d = point - character->getPos();
    const ZeVector3 h(d.x, 0.0f, d.z);
    const f32 ld = length(d), lh = length(h);
    if (ld < kShort || lh < kShort)
        return -1;
    const f32 c = std::clamp(dot(d, h) / (ld * lh), -1.0f, 1.0f);
    return s32(std::acos(c) * kZeAnglePerRadian) & s32(kZeAngleMask);
}

// Whether the target, a player, shows as a sphere of `radius` (100 for 0) in that player's own viewport.
bool isTargetSphereVisible(const cUnit* target, s32 radius) {
    const cGameAreas* area = cGameAreas::getInstance();
    const cPlayer* player = area ? area->findPlayerByChar(target) : nullptr;
    sCamera* camera = sCamera::spInstance;
    const auto* character = zeCast<uCharacter>(target);
    if (!player || !camera || !character)
        return false;
    ZeSphere sphere;
    sphere.x = character->getPos().x;
    sphere.y = character->getPos().y;
    sphere.z = character->getPos().z;
    sphere.r = radius == 0 ? 100.0f : f32(radius);
    return camera->isSphereVisible(player->mInfo.mViewportNo, sphere);
}

u32 singleDifficulty() {
    const sInfoManager* info = sInfoManager::spInstance;
    return info ? info->mGame.mSingleWork.mDifficulty : ~0u;
}

/// A random link of `node` (its own position when the link does not exist).
ZeVector3 randomLinkPoint(const cPathNode* node) {
    const u32 count = node->mLinkNum ? node->mLinkNum : 1;
    const cPathNode* link = node->getLink(cThink::drawRandom() % count);
    return link ? link->mPos : node->mPos;
}

/// The move vector as the world's horizontal direction toward `point`, in 12-bit steps.
void moveVecToward(uCharacter* character, const ZeVector3& point) {
    const ZeVector3 direction(point.x - character->getPos().x, 0.0f, point.z - character->getPos().z);
    const f32 b = f32(getYawToReverseDir(ZeQuaternion::identity(), direction)) * kAngleToRadian;
    character->mMoveVec = ZeVector3(-std::sin(b), 0.0f, -std::cos(b));
}

// A point 5000 ahead along the facing turned by `angle` (12-bit), raised by the character's kind: humans 100,
// mechs by model, others not at all.
ZeVector3 forwardAimPoint(const uCharacter* character, s32 angle) {
    const ZeVector3 forward =
        cThink::turnY(quatToMatrix(character->getQuat()).row(2), f32(angle) * kAngleToRadian);
    ZeVector3 point = character->getPos() + forward * 5000.0f;
    if (character->mGroup == uCharacter::GroupHuman) {
        point.y += 100.0f;
    } else if (character->mGroup == uCharacter::GroupMech) {
        switch (character->mId) {
        case 3:
        case 19:
        case 83:
            point.y += 200.0f;
            break;
        case 6:
        case 22:
        case 86:
        case 102:
            point.y += 100.0f;
            break;
        case 51:
            point.y += 400.0f;
            break;
        default:
            point.y += 150.0f;
            break;
        }
    }
    return point;
}

// The height a scattered shot aims above a target: humans 100, the listed mechs 200, the wheeled mechs 100,
// anything else none.
f32 scatterRaise(const cUnit* target) {
    const auto* character = zeCast<uCharacter>(target);
    if (!character)
        return 0.0f;
    if (character->mGroup == uCharacter::GroupHuman)
        return 100.0f;
    if (character->mGroup != uCharacter::GroupMech)
        return 0.0f;
    static constexpr u8 kHigh[] = {0, 1, 3, 4, 5, 8, 19, 32, 50, 52, 80, 81, 83, 84, 85, 130, 132};
    static constexpr u8 kLow[] = {6, 22, 86, 102};
    if (std::find(std::begin(kHigh), std::end(kHigh), character->mId) != std::end(kHigh))
        return 200.0f;
    if (std::find(std::begin(kLow), std::end(kLow), character->mId) != std::end(kLow))
        return 100.0f;
    return 0.0f;
}

ZeVector3 scatterAimPoint(uCharacter* character, s32 argument) {
    ZeVector3 direction(0.0f, 0.0f, 1.0f);
    ZeVector3 point;
    getScatterPoint(point, character->getPos(), character->mTargetPos, direction, 0.15f, f32(argument));
    if (character->mpTarget && u32(argument) < 100)
        point.y += scatterRaise(character->mpTarget);
    return point;
}

// A goal drawn in the square of the patrol area's size on the +x, +z side of the start point: the ground
// under it, else a random neighbour of the path node there; without that node, or with one farther from the
// character than the area's size, the goal is the character's own position.
void setPatrolPoint(uCharacter* character) {
    const s32 area = character->getPatrolArea();
    ZeVector3 candidate = character->mInitPos;
    const u32 r1 = cThink::drawRandom();
    const u32 r2 = cThink::drawRandom();
    if (area > 0) {
        candidate.x += f32(r1 % u32(area));
        candidate.z += f32(r2 % u32(area));
    }
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 hit;
    const ZeLineSegment segment(candidate + ZeVector3(0.0f, 500.0f, 0.0f),
                                candidate - ZeVector3(0.0f, 500.0f, 0.0f));
    if (collision && collision->checkSegment(segment, &hit, nullptr, nullptr, 0, kHiddenMask)) {
        character->mGoalPos = hit;
        return;
    }
    const sPathFind* paths = sPathFind::spInstance;
    const cPathNode* node =
        paths ? paths->findNode(u32(character->mPathMeshNo), candidate, 10.0f, 10.0f, 0) : nullptr;
    if (!node || length(node->mPos - character->getPos()) > f32(area))
        character->mGoalPos = character->getPos();
    else
        character->mGoalPos = randomLinkPoint(node);
}

void setNodeRoutePoint(uCharacter* character, u32 value) {
    sPathFind* paths = sPathFind::spInstance;
    const cPathNode* node = paths ? paths->findNodeFiltered(u32(character->mPathMeshNo), character->getPos(),
                                                            value, 0, 10.0f, 10.0f, 1)
                                  : nullptr;
    if (node)
        character->mGoalPos = node->mPos;
}

/// The route-point searches of the codes, in the order of the conditions 0x60000048 to 0x60000051.
enum class RouteRef : u8 { Player, Shot, HitInfo, Target };
struct RouteSearch {
    RouteRef mRef;
    u32 mFilter;
    u8 mMode;
    bool mIsHidden;
};
constexpr RouteSearch kRouteSearch[] = {
    {RouteRef::Player, 0, 2, false},
    {RouteRef::Player, kRouteFilter, 2, true},
    {RouteRef::Shot, kRouteFilter, 2, false},
    {RouteRef::Shot, kRouteFilter, 2, true},
    {RouteRef::HitInfo, kRouteFilter, 2, false},
    {RouteRef::HitInfo, kRouteFilter, 2, true},
    {RouteRef::Target, kRouteFilter, 0, false},
    {RouteRef::Target, kRouteFilter, 1, false},
    {RouteRef::Target, kRouteFilter, 0, true},
    {RouteRef::Target, kRouteFilter, 1, true},
};

/// The command of each route search, by the index of its condition.
constexpr u32 kRouteCommand[] = {0x10, 0x11, 0x13, 0x14, 0x16, 0x17, 0x1B, 0x1C, 0x1D, 0x1E};

/// The restart of a route walk that has just taken a new route point.
void restartRouteWalk(uCharacter* character) {
    const u8 action = character->mRno2;
    if (character->mRno1 == 0 && ((action >= 112 && action <= 115) || (action >= 118 && action <= 121)))
        character->mRno3 = 0;
}

bool setRouteToPlayer(uCharacter* character) {
    const uCharacter* local = localPlayerCharacter();
    if (!isAliveNotDead(local))
        return false;
    character->mGoalPos = local->getPos();
    return true;
}

}  // namespace

bool cThink::runRouteSearch(uCharacter* character, u32 index) {
    const RouteSearch& search = kRouteSearch[index];
    ZeVector3 reference;
    switch (search.mRef) {
    case RouteRef::Player: {
        const uCharacter* local = localPlayerCharacter();
        if (!local)
            return false;
        reference = local->getPos();
        break;
    }
    case RouteRef::Shot: {
        const sBattle::Shot* shot = nearestShot(character);
        if (!shot)
            return false;
        reference = shot->mPosition;
        break;
    }
    case RouteRef::HitInfo:
        reference = character->mAlertPos;
        break;
    case RouteRef::Target:
        reference = character->mTargetPos;
        break;
    }
    return searchRoutePoint(character, search.mFilter, reference, search.mMode, search.mIsHidden);
}

// The search behind the route conditions and commands; the game grants two full searches a frame
// (`cInfoGame::requestRouteSearch`), and a character refused one heads for a neighbour of its node instead.
bool cThink::searchRoutePoint(uCharacter* character, u32 filter, const ZeVector3& reference, u32 mode,
                              bool hiddenOnly) {
    sPathFind* paths = sPathFind::spInstance;
    if (!character || !paths)
        return false;
    const u32 meshNo = u32(character->mPathMeshNo);
    const cPathMesh* mesh = paths->getPathMesh(meshNo);
    if (!mesh)
        return false;
    const ZeVector3 raised = character->getPos() + ZeVector3(0.0f, 50.0f, 0.0f);
    cPathNode* start = paths->findNode(meshNo, raised, 10.0f, 10.0f, 0);
    if (!start)
        return false;
    sInfoManager* info = sInfoManager::spInstance;
    if (!info || !info->mGame.requestRouteSearch()) {
        character->mGoalPos = randomLinkPoint(start);
        return false;
    }
    if (mode > 2)
        return false;

    struct Kept {
        cPathNode* mpNode;
        f32 mDist;
    };
    // Keep the filter's nodes nearer to the reference than the character (mode 0) or farther (modes 1 and 2;
    // mode 2 only those a quarter turn or more off the line of approach), sorted by their distance to it.
    static thread_local Kept kept[kRouteNodeMax];
    u32 keptNum = 0;
    const f32 ownDist = length(raised - reference);
    const ZeVector3 approach = normalize(reference - character->getPos());
    const u32 nodeNum = mesh->getNodeNum();
    for (u32 i = 0; i < nodeNum && keptNum < kRouteNodeMax; ++i) {
        cPathNode* node = mesh->getNode(i);
        if (!node || (node->mAttribute & filter) != filter)
            continue;
        const f32 dist = length(node->mPos - reference);
        bool keep = mode == 0 ? dist < ownDist : dist > ownDist;
        if (keep && mode == 2) {
            const f32 c = std::clamp(dot(normalize(node->mPos - reference), approach), -1.0f, 1.0f);
            keep = std::acos(c) * kZeAnglePerRadian >= 1024.0f;
        }
        if (keep)
            kept[keptNum++] = {node, dist};
    }
    std::stable_sort(kept, kept + keptNum, [](const Kept& a, const Kept& b) { return a.mDist < b.mDist; });

    // Try them nearest first for mode 0, farthest first otherwise; the first one the character can walk to
    // wins.
    const sCollision* collision = sCollision::spInstance;
    const sVelderMain* main = sVelderMain::getInstance();
    const bool useLinkData = main && main->mIsUseLinkData;
    for (u32 n = 0; n < keptNum; ++n) {
        cPathNode* node = kept[mode == 0 ? n : keptNum - 1 - n].mpNode;
        if (hiddenOnly && (!collision || !collision->isSegmentHit(ZeLineSegment(reference, node->mPos),
                                                                  nullptr, 0, kHiddenMask)))
            continue;
        if (useLinkData) {
            if (paths->getNextNode(meshNo, start, node) < 0)
                continue;
        } else {
            mPathTrace.reset();
            if (!mPathTrace.search(start, node, false))
                continue;
        }
        character->mGoalPos = node->mPos;
        return true;
    }
    return false;
}

u8 cThink::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (!character || code < kCodeBase || code > kCodeBase + 0x60)
        return 0;
    const u32 n = code - kCodeBase;
    if (n < 0x1A)
        return checkMoveCondition(character, n, argument);
    if (n < 0x30)
        return checkTargetCondition(character, n, argument);
    return checkStateCondition(character, n, argument);
}

u8 cThink::checkMoveCondition(uCharacter* character, u32 n, s32 argument) {
    using C = uCharacter;
    C* c = character;
    const ZeVector3& pos = c->getPos();
    switch (n) {
    case 0x00:
        // The flag is the running action's: with another (or a forced) request not yet applied it speaks
        // for the action about to be replaced.
        return (c->mUCharFlag0 & C::Flag0ActionDone) && !(c->mUCharFlag0 & C::Flag0ForceRequest) &&
               c->mActReqNo == c->mActNo;
    case 0x01: {
        sPathFind* paths = sPathFind::spInstance;
        return paths && paths->findNodeFiltered(u32(c->mPathMeshNo), pos, u32(argument), 0, 10.0f, 10.0f, 1);
    }
    case 0x02:
        return truncatedDistance(pos, c->mGoalPos) < argument;
    case 0x03:
        return isKinNearRoutePoint(c, argument);
    case 0x04:
        return c->turnToward(c->mGoalPos, argument, 0);
    case 0x05:
        return sVelderMain::getInstance() && s32(cThink::drawRandom() % 100) < argument;
    case 0x06:
    case 0x09:
        return groundProbe(c, packedProbePoint(c, argument)) == kBodyLava;
    case 0x07:
        return groundProbe(c, packedProbePoint(c, argument)) == kBodyWater;
    case 0x08:
        return isDrop(c, packedProbePoint(c, argument));
    case 0x0A:
        return isBlockedFromAbove(packedProbePoint(c, argument));
    case 0x0B:
        return groundProbe(c, moveProbePoint(c, argument, false)) == kBodyLava;
    case 0x0C:
        return groundProbe(c, moveProbePoint(c, argument, false)) == kBodyWater;
    case 0x0D:
        return isDrop(c, moveProbePoint(c, argument, true));
    case 0x0E:
        return groundProbe(c, moveProbePoint(c, argument, true)) == kBodyLava;
    case 0x0F:
        return isBlockedFromAbove(moveProbePoint(c, argument, true));
    case 0x10:
    case 0x11: {
        const C* held = c->mpWp[n - 0x10];
        return held && held->mId == u8(argument);
    }
    case 0x12: {
        const uWeapon* weapon = weaponIn(c, 0);
        return weapon && weapon->isParamFlag2();
    }
    case 0x13:
        return isShellNear(c, f32(argument));
    case 0x14:
        return (c->mScrAdj.mHitFlag & cScrAdj::HitAnySurface) != 0;
    case 0x15:
        return (c->mScrAdj.mHitFlag & (cScrAdj::HitFloor | cScrAdj::HitSlope)) != 0;
    case 0x16:
        return (c->mScrAdj.mHitFlag & cScrAdj::HitWall) != 0;
    case 0x17:
        return (c->mScrAdj.mHitFlag & u32(argument)) != 0;
    case 0x18:
    case 0x19:
        return paramByteIs(c, n - 0x18, argument);
    default:
        return 0;
    }
}

// Conditions 0x1A to 0x2F, mostly on the target (`mpTarget`) and the target point: the nearest shot,
// distances, angles, sight, stage hits, the detection and attack ranges, the side it stands on and the
// territory.
u8 cThink::checkTargetCondition(uCharacter* character, u32 n, s32 argument) {
    using C = uCharacter;
    C* c = character;
    const ZeVector3& pos = c->getPos();
    const cCharParam* param = c->mpCharParam;
    const auto* target = zeCast<uCharacter>(mpTarget);
    switch (n) {
    case 0x1A: {
        const sBattle::Shot* shot = nearestShot(c);
        return shot && length(shot->mPosition - pos) < f32(argument);
    }
    case 0x1B:
        return isAliveNotDead(mpTarget);
    case 0x1C:
        return target && length(target->getPos() - pos) < f32(argument);
    case 0x1D:
        return target && std::fabs(target->getPos().y - pos.y) < f32(argument);
    case 0x1E:
        return target && flatDistanceOf(target->getPos(), pos) < f32(argument);
    case 0x1F:
        return target && s16(c->getAngleTo(target->getPos())) <= s16(argument);
    case 0x20: {
        const s32 elevation = elevationTo(c, c->mTargetPos);
        return elevation >= 0 && elevation < argument;
    }
    case 0x21:
        return isTargetSphereVisible(mpTarget, argument);
    case 0x22:
        return (c->mScrAdj.mHitFlag & u32(argument)) != 0;
    case 0x23:
        return target && c->canSee(target, argument != 0, false);
    case 0x24:
        return param && param->isInDetectionRange(pos, c->mTargetPos, c->mControlStatus == C::ControlEnemy,
                                                  c->getEyeParam());
    case 0x25:
        return c->seesPoint(c->mTargetPos, argument != 0, false);
    case 0x26:
        return param && param->isInAttackRangeNear(pos, c->mTargetPos);
    case 0x27:
        return target && s32(flatDistanceOf(target->getPos(), pos)) < c->getAttackRangeNear();
    case 0x28:
        return param && param->isInAttackRangeMiddle(pos, c->mTargetPos);
    case 0x29:
        return target && s32(flatDistanceOf(target->getPos(), pos)) < c->getAttackRangeMiddle();
    case 0x2A:
        return param && param->isInAttackRangeFar(pos, c->mTargetPos);
    case 0x2B:
        return target && s32(flatDistanceOf(target->getPos(), pos)) < c->getAttackRangeFar();
    case 0x2C:
        return target && c->getSignedAngleTo(target->getPos()) > 0;
    case 0x2D:
        return target && c->getSignedAngleTo(target->getPos()) < 0;
    case 0x2E:
        return param && c->isInTerritory();
    case 0x2F:
        return param && param->isInTerritory(c->mTargetPos, c->mInitPos);
    default:
        return 0;
    }
}

// Conditions 0x30 to 0x60, mostly on the character itself: life, the target table, weapons, recent hits,
// the ride, flags, the environment bits, broken parts, difficulty, step bytes, the route searches, the local
// player's and the target's group, the stage and the start point.
u8 cThink::checkStateCondition(uCharacter* character, u32 n, s32 argument) {
    using C = uCharacter;
    C* c = character;
    const ZeVector3& pos = c->getPos();
    const u32 slot = u32(argument);
    switch (n) {
    case 0x30:
        return c->mLife >= f32(argument);
    case 0x31:
        if (c->mLifeMax == 0.0f)
            return argument == 0;
        return s32(c->mLife / c->mLifeMax * 100.0f) >= argument;
    case 0x32:
        return (c->mStatus & C::StatusFamily24) != 0;
    case 0x33:
        return (c->mStatus & C::StatusFamily25) != 0;
    case 0x34:
        return slot < TargetNum && mpTargetChar[slot];
    case 0x35: {
        const uWeapon* weapon = weaponIn(c, slot);
        return weapon && weapon->mShootInterval <= 0.0f;
    }
    case 0x36: {
        const uWeapon* weapon = weaponIn(c, slot);
        return weapon && weapon->mBulletNum != 0;
    }
    case 0x37: {
        const uWeapon* weapon = weaponIn(c, slot);
        return weapon && weapon->mBulletMax != 0;
    }
    case 0x38:
        return c->mHitInfoRemain > 0.0f;
    case 0x39:
        return c->mDamageRemain > 0.0f;
    case 0x3A:
        return c->mAttackRemain > 0.0f;
    case 0x3B:
        if (slot == C::kWeaponSlotNum)
            return std::any_of(std::begin(c->mpWp), std::end(c->mpWp), [](const C* held) { return held; });
        return slot < C::kWeaponSlotNum && c->mpWp[slot];
    case 0x3C:
        return mpRide != nullptr;
    case 0x3D:
    case 0x3E:
    case 0x3F:
    case 0x40:
        return (c->mUCharFlag0 & (1u << (n - 0x3D + 9))) != 0;
    case 0x41:
        return (c->mEnvironment & 0x7) == 0;
    case 0x42:
    case 0x43:
    case 0x44:
    case 0x45:
        return (c->mEnvironment & (1u << (n - 0x42))) != 0;
    case 0x46:
        return c->isPartsBreak(u32(argument));
    case 0x47:
        return (c->mMomentFlag & u32(argument)) != 0;
    case 0x52:
    case 0x53:
    case 0x54:
    case 0x55:
        return singleDifficulty() == n - 0x52;
    case 0x56:
        return s32(c->mRno1) == argument;
    case 0x57:
        return s32(c->mRno2) == argument;
    case 0x58:
        if (!setRouteToPlayer(c))
            return 0;
        restartRouteWalk(c);
        return 1;
    case 0x59:
        if (!runRouteSearch(c, 0))
            return 0;
        restartRouteWalk(c);
        return 1;
    case 0x5A: {
        const C* local = localPlayerCharacter();
        return local && s32(local->mGroup) == argument;
    }
    case 0x5B:
    case 0x5C:
    case 0x5D: {
        static constexpr u8 kGroup[] = {C::GroupMech, C::GroupHuman, C::GroupCreature};
        const auto* own = zeCast<uCharacter>(c->mpTarget);
        return own && own->mGroup == kGroup[n - 0x5B];
    }
    case 0x5E: {
        const cGameAreas* area = cGameAreas::getInstance();
        return area && area->isGameArea() && cMissionStage::getStageNo() == (u32(argument) & 0xFFFF);
    }
    case 0x5F:
        return s32(c->getAngleTo(c->mInitPos)) <= argument;
    case 0x60:
        return length(c->mInitPos - pos) < f32(argument);
    default:
        if (n >= 0x48 && n <= 0x51)
            return runRouteSearch(c, n - 0x48);
        return 0;
    }
}

u8 cThink::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (!character || code < kCodeBase || code > kCodeBase + 0x2E)
        return 0;
    const u32 n = code - kCodeBase;
    if (n < 0x20) {
        execMoveCommand(character, n, argument);
        return 0;
    }
    return execActionCommand(character, n, argument);
}

// Commands 0x00 to 0x1F, which never make the script wait: status bits, the move vector, the turn speed, the
// speed, the target, shot and goal points, and the route points and searches.
void cThink::execMoveCommand(uCharacter* character, u32 n, s32 argument) {
    uCharacter* c = character;
    const u32 a = u32(argument);
    switch (n) {
    case 0x00:
        c->mStatus |= a;
        break;
    case 0x01:
        c->mStatus &= ~a;
        break;
    case 0x02: {
        const f32 b = f32(s16(a & 0xFFFF)) * kAngleToRadian;
        c->mMoveVec = ZeVector3(-std::sin(b), 0.0f, -std::cos(b));
        break;
    }
    case 0x03:
        moveVecToward(c, c->mTargetPos);
        break;
    case 0x04:
        moveVecToward(c, c->mGoalPos);
        break;
    case 0x05:
        c->mMoveVec = normalize(turnY(c->mMoveVec, f32(argument) * kAngleToRadian));
        break;
    case 0x06:
        c->mTurnSpeed = s16(a & 0xFFFF);
        break;
    case 0x07:
        c->mSpd = -normalize(turnY(c->mMoveVec, facingRadians(c))) * f32(argument);
        break;
    case 0x08:
        if (const sBattle::Shot* shot = nearestShot(c))
            c->mTargetPos = shot->mPosition;
        break;
    case 0x09:
        c->mTargetPos = c->mAlertPos;
        break;
    case 0x0A:
        c->mTargetPos = c->mInitPos;
        break;
    case 0x0B:
        c->mTargetPos = forwardAimPoint(c, argument);
        break;
    case 0x0C:
        c->mShootTargetPos = scatterAimPoint(c, argument);
        break;
    case 0x0D:
        c->mShootTargetPos = forwardAimPoint(c, argument);
        break;
    case 0x0E:
        c->mGoalPos = c->mTargetPos;
        break;
    case 0x0F:
        setRouteToPlayer(c);
        break;
    case 0x12:
        c->mGoalPos = c->mInitPos;
        break;
    case 0x15:
        c->mGoalPos = c->mAlertPos;
        break;
    case 0x18:
        setPatrolPoint(c);
        break;
    case 0x19:
        setNodeRoutePoint(c, a);
        break;
    case 0x1A:
        setNodeRoutePoint(c, kRouteFilter);
        break;
    case 0x1F:
        c->turnTowardRaw(c->mGoalPos, 4096, 0);
        break;
    default:
        for (u32 i = 0; i < std::size(kRouteCommand); ++i) {
            if (n == kRouteCommand[i])
                runRouteSearch(c, i);
        }
        break;
    }
}

// Commands 0x20 to 0x2E: weapon requests, boarding, target picks, pick-ups, the enemy mode and the mission
// and system flags. Boarding, dismounting, pick-ups and the mode change answer 1: the script yields.
u8 cThink::execActionCommand(uCharacter* character, u32 n, s32 argument) {
    uCharacter* c = character;
    const u32 a = u32(argument);
    switch (n) {
    case 0x20:
        c->mChargeReq |= u8(1u << (a & 31));
        return 0;
    // A shot request only once the weapon has finished its interval.
    case 0x21: {
        const uWeapon* weapon = weaponIn(c, a & 0xFF);
        if (!weapon || weapon->mShootInterval > 0.0f)
            return 0;
        [[fallthrough]];
    }
    case 0x22:
        c->mShotReq |= u8(1u << (a & 31));
        c->saveKeySeed();
        c->mShotReqNo = u8(a >> 8);
        c->mShotHold = 0;
        return 0;
    case 0x23:
        tryBoard(c);
        return 1;
    case 0x24:
        startDismount(c);
        return 1;
    case 0x25: {
        const u32 kind = a & 0xFF;
        if (kind >= TargetNum || !mpTargetChar[kind])
            return 0;
        mpTarget = mpTargetChar[kind];
        mTargetBitEx = u8(a >> 8) ? u8(mTargetBitEx | u8(a >> 8)) : u8(0);
        c->mTargetPos = mpTarget->getPos();
        c->mpTarget = mpTarget;
        c->mTargetDir = mpTarget->getAngle();
        return 0;
    }
    case 0x26:
        c->mChargeVariant = 0;
        c->mReloadReq |= u8(1u << (a & 31));
        return 0;
    case 0x27:
        refreshTargetOfKind(c, a, 0);
        return 0;
    case 0x28:
        tryPickUp(c, a);
        return 1;
    case 0x29:
        setEnemyMode(u8(a));
        return 1;
    case 0x2A:
    case 0x2B:
    case 0x2C:
        if (sVelderMain* main = sVelderMain::getInstance()) {
            static constexpr u32 kIndex[] = {3, 5, 6};
            main->setMissionEventFlag(0x80000000u >> (a & 31), kIndex[n - 0x2A]);
        }
        return 0;
    case 0x2D:
        if (sVelderMain* main = sVelderMain::getInstance())
            main->setSystemFlag(0x80000000u >> (a & 31));
        return 0;
    case 0x2E:
        if (sVelderMain* main = sVelderMain::getInstance())
            main->clearSystemFlag(0x80000000u >> (a & 31));
        return 0;
    default:
        return 0;
    }
}
