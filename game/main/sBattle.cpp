/*
 * Keeps the facts about the fight that the AI asks for: flying shots, units that can hide a
 * target, and a creature count. The shots live in one fixed pool and move between an active and a
 * free list, so adding one allocates nothing. Obstacles use two lists: registerObstacle fills one
 * while isSegmentBlocked reads the one filled before the last preStep. preStep must therefore come
 * once a frame, ahead of the registrations; move then ages the shots and renews the count.
 */
#include "sBattle.h"
#include "GameShared.h"

#include "ZeCollide.h"
#include "ZeDistance.h"
#include "ZeGeometry.h"
#include "ZeProperty.h"
#include "cCharacterState.h"
#include "cGameNetwork.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uModel.h"

ZE_CLASS_DEFINE(sBattle, cSystem, System)

sBattle* sBattle::spInstance = nullptr;

namespace {

constexpr f32 kFarthest = 3.40282347e+38f;
constexpr u32 kAppendMax = 127;
// A unit is left out of the sight test when the segment is at most this share of the distance to
// it: with a segment of 600, a unit 1000 away is skipped (600 <= 700) and one 800 away is tested
// (600 > 560).
constexpr f32 kBehindRatio = 0.7f;

/// Whether the segment meets the node's shape; kinds other than sphere, capsule and boxes never do.
bool segmentHitsShape(const ZeGeometry& shape, const ZeLineSegment& segment) {
    switch (shape.mType) {
    case kZeGeomSphere:
        return overlapSphereSegment(static_cast<const ZeGeomSphere&>(shape).mSphere, segment);
    case kZeGeomCapsule: {
        const ZeCapsule& capsule = static_cast<const ZeGeomCapsule&>(shape).mCapsule;
        const ZeLineSegment axis(capsule.p0, capsule.p1);
        return distanceSqSegmentSegment(axis, segment, nullptr, nullptr) <= capsule.r * capsule.r;
    }
    case kZeGeomAabb:
        return distanceSegmentAabb(static_cast<const ZeGeomAABB&>(shape).mAABB, segment, nullptr, nullptr);
    case kZeGeomObb:
        return distanceSegmentObb(static_cast<const ZeGeomOBB&>(shape).mOBB, segment, nullptr, nullptr);
    default:
        return false;
    }
}

}  // namespace

sBattle::sBattle() {
    spInstance = this;
    // Head and tail are sentinels that never hold a shot, so a linked shot has a neighbour on both
    // sides. They must be joined before the pool is linked in, as linkBefore reads the tail's
    // mpPrev.
    mActiveHead.mpNext = &mActiveTail;
    mActiveTail.mpPrev = &mActiveHead;
    mFreeHead.mpNext = &mFreeTail;
    mFreeTail.mpPrev = &mFreeHead;
    for (Shot& shot : mPool)
        linkBefore(&shot, &mFreeTail);
    emptyObstacles();
}

sBattle::~sBattle() {
    if (spInstance == this)
        spInstance = nullptr;
}

void sBattle::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "sBattle");
    list.add(P("mGh14Cnt", P::TypeU8, 0, this, &mGh14Cnt));
    list.add(P("mIsModeCaution", P::TypeBool, 0, this, &mIsModeCaution));
    list.addPageEnd(this, 0);
    list.addPage(this, "Obj Mask List", P::FlagNoWrite);
    list.add(P("mObjMaskListSetSide", P::TypeU8, 0, this, &mObjMaskListSetSide));
    list.add(P("mObjMaskListNum", P::TypeU8, P::FlagArray, this, mObjMaskListNum, 2));
    list.addPageEnd(this, 0);
}

void sBattle::unlink(Shot* shot) {
    shot->mpPrev->mpNext = shot->mpNext;
    shot->mpNext->mpPrev = shot->mpPrev;
    shot->mpPrev = shot->mpNext = nullptr;
}

// Given a tail sentinel this appends, so the active list runs from oldest to newest. The tail's
// mpPrev is overwritten last because the lines above still need the old last shot.
void sBattle::linkBefore(Shot* shot, Shot* tail) {
    shot->mpPrev = tail->mpPrev;
    shot->mpNext = tail;
    tail->mpPrev->mpNext = shot;
    tail->mpPrev = shot;
}

void sBattle::emptyObstacles() {
    for (auto& side : mObjMaskList) {
        for (Obstacle& entry : side)
            entry = {};
    }
    mObjMaskListNum[0] = mObjMaskListNum[1] = 0;
    mObjMaskListSetSide = 0;
}

void sBattle::cleanup() {
    while (mActiveHead.mpNext != &mActiveTail) {
        Shot* shot = mActiveHead.mpNext;
        // Clearing the record wipes its links too, so it must leave the active list before that
        // and join the free list after.
        unlink(shot);
        *shot = {};
        linkBefore(shot, &mFreeTail);
    }
    emptyObstacles();
    mGh14Cnt = 0;
}

bool sBattle::addShot(const Shot& record, bool recycle) {
    cSystemLock guard(*this);
    Shot* shot = mFreeHead.mpNext != &mFreeTail ? mFreeHead.mpNext : nullptr;
    if (!shot) {
        if (!recycle)
            return false;
        // No free record means all 256 are active, so the first active one exists and, as shots
        // are appended, is the oldest.
        shot = mActiveHead.mpNext;
    }
    unlink(shot);
    *shot = record;
    shot->mpPrev = shot->mpNext = nullptr;
    linkBefore(shot, &mActiveTail);
    return true;
}

const sBattle::Shot* sBattle::findNearestShot(s32 kind, const ZeVector3& position, bool includeOwn,
                                              const cUnit* owner, bool sameKind) const {
    const Shot* nearest = nullptr;
    f32 best = 0.0f;
    for (const Shot* shot = getFirstShot(); shot; shot = getNextShot(shot)) {
        // Kind 0 lets every shot through. With kind 2, sameKind true keeps only kind 2 and false
        // keeps only the other kinds.
        if (kind != 0 && (shot->mKind == kind) != sameKind)
            continue;
        if (!includeOwn && shot->mpOwner == owner)
            continue;
        const f32 distance = lengthSq(shot->mPosition - position);
        if (!nearest || distance < best) {
            nearest = shot;
            best = distance;
        }
    }
    return nearest;
}

bool sBattle::isObstacleCandidate(const uCharacter* character) {
    const cCharacterState* unit = cCharacterState::of(character);
    if (!unit || (unit->mControlStatus >= 1 && unit->mControlStatus <= 4))
        return false;
    // Groups 1 to 5 are settled here, whatever the type: 2 passes, the others do not. Outside them
    // only type 0x86 with a listed id passes, such as id 54.
    if (unit->mGroup >= 1 && unit->mGroup <= 5)
        return unit->mGroup == 2;
    if (unit->mType != 0x86)
        return false;
    static constexpr u16 kObjectIds[] = {7, 12, 54, 68, 69, 73, 86, 87, 88, 89, 90, 91, 104};
    for (u16 id : kObjectIds) {
        if (unit->mId == id)
            return true;
    }
    return false;
}

// Offline only: the obstacle goes into the frame's list; a full list keeps the nearer ones, the new one
// taking the farthest one's place.
void sBattle::registerObstacle(uCharacter* unit) {
    // isObstacleCandidate fails for a unit without character state, so the flag test after it can
    // use the state directly.
    if (cGameNetwork::isOnlinePlay() || !isObstacleCandidate(unit) ||
        (cCharacterState::of(unit)->mUCharFlag1 & cCharacterState::Flag1NoObstacle) ||
        !cCharacterState::asModel(unit)->isEnable())
        return;
    // Without a player model the distance is the largest float; such a unit can be appended but
    // displaces no entry, since none is farther.
    const cPlayer* local = cPlayer::getLocal();
    const uModel* player = local ? cCharacterState::asModel(local->getChar()) : nullptr;
    const f32 distance =
        player ? length(cCharacterState::asModel(unit)->getPos() - player->getPos()) : kFarthest;

    cSystemLock guard(*this);
    const u32 side = mObjMaskListSetSide & 1;
    Obstacle* list = mObjMaskList[side];
    u8& count = mObjMaskListNum[side];
    if (count < kAppendMax) {
        list[count++] = {unit, distance};
        return;
    }
    Obstacle* farthest = nullptr;
    // A new unit at 500 replaces the farthest entry beyond 500, say one at 900; if none is
    // farther, it is dropped. Equal distances keep the entry already there.
    for (u32 i = 0; i < kObstacleNum; ++i) {
        if (list[i].mDistance > distance && (!farthest || list[i].mDistance > farthest->mDistance))
            farthest = &list[i];
    }
    if (farthest)
        *farthest = {unit, distance};
}

bool sBattle::isSegmentBlocked(const ZeVector3& from, const ZeVector3& to) const {
    if (cGameNetwork::isOnlinePlay())
        return false;
    const u32 side = (mObjMaskListSetSide ^ 1) & 1;
    const ZeLineSegment segment(from, to);
    const f32 reach = length(to - from);
    for (u32 i = 0; i < mObjMaskListNum[side]; ++i) {
        const uCharacter* character = mObjMaskList[side][i].mpUnit;
        // A unit well behind the target cannot block the view of it.
        if (!character ||
            reach <= kBehindRatio * length(cCharacterState::asModel(character)->getPos() - from))
            continue;
        const cCharacterState* unit = cCharacterState::of(character);
        for (u32 n = 0; n < unit->getObjAdjShapeNum(); ++n) {
            const ZeGeometry* shape = unit->getObjAdjShape(n);
            if (shape && segmentHitsShape(*shape, segment))
                return true;
        }
    }
    return false;
}

void sBattle::updateCautionMode() {
    const u32 stage = cMissionStage::getStageNo();
    const sVelderMain* main = sVelderMain::getInstance();
    // Stage 0x123 is enough by itself; 0x124 also needs the top bit of event word 7. The flag is
    // only set here, never cleared.
    if (stage == 0x123 || (stage == 0x124 && main && (main->mMissionEventFlag[7] & 0x80000000u)))
        mIsModeCaution = true;
}

void sBattle::preStep() {
    // The side filled last frame becomes the readable one; the other starts empty.
    mObjMaskListSetSide ^= 1;
    const u32 side = mObjMaskListSetSide & 1;
    // The entries are reset along with the count, because registerObstacle searches the whole
    // array by distance once the list is full.
    for (Obstacle& entry : mObjMaskList[side])
        entry = {};
    mObjMaskListNum[side] = 0;
    mGh14Cnt = 0;
}

// Each frame: spent shots go back to the free list, and the enabled creatures of types 0x14 and 0x24 are
// counted for `canSpawnGh14`.
void sBattle::move() {
    const f32 step = sVelderMain::getStepDelta();
    for (Shot* shot = mActiveHead.mpNext; shot != &mActiveTail;) {
        // Read before the shot can be unlinked, since unlink nulls its links.
        Shot* next = shot->mpNext;
        // Life is tested before it is reduced: with life 2 and step 1 the shot reaches 0 in the
        // second move and is freed in the third.
        if (shot->mLife <= 0.0f) {
            unlink(shot);
            *shot = {};
            linkBefore(shot, &mFreeTail);
        } else {
            shot->mLife -= step;
        }
        shot = next;
    }

    u32 count = 0;
    if (const sUnit* units = sUnit::spInstance) {
        for (const cUnit* unit = units->getLine(kCharacterLine).getTop(); unit; unit = unit->getNext()) {
            const cCharacterState* character = cCharacterState::of(unit);
            if (character && unit->isEnable() && character->mGroup == 3 &&
                (character->mType == 0x14 || character->mType == 0x24))
                ++count;
        }
    }
    // Capped rather than wrapped: 256 would become 0 as a u8, and canSpawnGh14 would allow more.
    mGh14Cnt = u8(count > 255 ? 255 : count);
}
