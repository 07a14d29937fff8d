/*
 * Fills, clears and publishes the parameter blocks of hit nodes. An attack block depends on order:
 * `reset` empties it, `mStart` is set, then `setStageHit` can record where geometry limits the
 * attack. Each target goes through `findUnit`, which picks a slot, and `addUnit`, which counts it;
 * both rely on used units filling the array from the front. `setParam` stands apart from that
 * cycle, as the values it copies survive `reset`.
 */
#include "cHitParam.h"

#include "ZeProperty.h"
#include "cUnit.h"

#include <algorithm>

ZE_CLASS_DEFINE_ALIGNED(cHitParam, ZeObject, Unit, 32)
ZE_CLASS_DEFINE_ALIGNED(cAtckParam, cHitParam, Unit, 32)
ZE_CLASS_DEFINE(cAtckParam::HitUnit, ZeObject, Default)
ZE_CLASS_DEFINE_ALIGNED(cDmgParam, cHitParam, Unit, 32)

namespace {

using P = ZeProperty;

}  // namespace

// Publishes the record's fields one by one under dotted names; `Reserved` is left out.
void cHitParam::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(P("mVec", P::TypeVector3, 0, this, &mVec));
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.add(P("mParam.Attribute", P::TypeU64, 0, this, &mParam.Attribute));
    list.add(P("mParam.Point", P::TypeS32, 0, this, &mParam.Point));
    list.add(P("mParam.ShrinkPoint", P::TypeS16, 0, this, &mParam.ShrinkPoint));
    list.add(P("mParam.BlownPoint", P::TypeS16, 0, this, &mParam.BlownPoint));
    list.add(P("mParam.HitStopTimer", P::TypeS16, 0, this, &mParam.HitStopTimer));
    list.add(P("mParam.HitBackTimer", P::TypeS16, 0, this, &mParam.HitBackTimer));
    list.add(P("mParam.HitBackSpeed", P::TypeF32, 0, this, &mParam.HitBackSpeed));
    list.add(P("mParam.MutekiTimer", P::TypeS16, 0, this, &mParam.MutekiTimer));
    list.add(P("mParam.CriticalRatio", P::TypeS16, 0, this, &mParam.CriticalRatio));
    list.add(P("mParam.DestructionLevel", P::TypeU32, 0, this, &mParam.DestructionLevel));
    list.add(P("mParam.DecPowerRatio", P::TypeF32, 0, this, &mParam.DecPowerRatio));
}

bool cHitParam::setParam(const Param* record) {
    if (!record)
        return false;
    // Copied field by field, so `Reserved` keeps its old content; `mVec` and `mPos` are not
    // touched either.
    mParam.Point = record->Point;
    mParam.ShrinkPoint = record->ShrinkPoint;
    mParam.BlownPoint = record->BlownPoint;
    mParam.HitStopTimer = record->HitStopTimer;
    mParam.HitBackTimer = record->HitBackTimer;
    mParam.HitBackSpeed = record->HitBackSpeed;
    mParam.MutekiTimer = record->MutekiTimer;
    mParam.CriticalRatio = record->CriticalRatio;
    mParam.Attribute = record->Attribute;
    mParam.DestructionLevel = record->DestructionLevel;
    mParam.DecPowerRatio = record->DecPowerRatio;
    return true;
}

void cAtckParam::registerProperties(ZePropertyList& list) {
    cHitParam::registerProperties(list);
    // The units are embedded and published as all 16, used or not; `mHitUnitIndex` tells how many
    // count.
    list.add(P("mHitUnit", P::TypeClass, P::FlagArray, this, &mHitUnit[0], kHitUnitNum));
    list.add(P("mStart", P::TypeVector3, 0, this, &mStart));
    list.add(P("mEnd", P::TypeVector3, 0, this, &mEnd));
    list.add(P("mScrHitPos", P::TypeVector3, 0, this, &mScrHitPos));
    list.add(P("mScrNormal", P::TypeVector3, 0, this, &mScrNormal));
    list.add(P("mScrFilter", P::TypeU32, 0, this, &mScrFilter));
    list.add(P("mScrAttr", P::TypeU32, 0, this, &mScrAttr));
    list.add(P("mScrLen", P::TypeF32, 0, this, &mScrLen));
    list.add(P("mScrMaterial", P::TypeS32, 0, this, &mScrMaterial));
    list.add(P("mObjMaterial", P::TypeS32, 0, this, &mObjMaterial));
    list.add(P("mpDmgNode", P::TypeClassRef, 0, this, &mpDmgNode));
    list.add(P("mHitUnitIndex", P::TypeU32, 0, this, &mHitUnitIndex));
    list.add(P("mLaserCancelLen", P::TypeF32, 0, this, &mLaserCancelLen));
    list.add(P("mLaserCancelHit", P::TypeBool, 0, this, &mLaserCancelHit));
    list.add(P("mScrHitFlag", P::TypeBool, 0, this, &mScrHitFlag));
}

void cAtckParam::reset() {
    for (HitUnit& unit : mHitUnit)
        unit.reset();
    mStart = mEnd = mScrHitPos = mScrNormal = ZeVector3();
    mScrFilter = 0;
    mScrAttr = 0;
    // The largest float stands for "no limit", so a length compared with it before any stage hit
    // is not cut short.
    mScrLen = kZeFloatMax;
    mScrMaterial = -1;
    mObjMaterial = -1;
    mpDmgNode = nullptr;
    mHitUnitIndex = 0;
    mLaserCancelLen = kZeFloatMax;
    mLaserCancelHit = false;
    mScrHitFlag = false;
}

void cAtckParam::setStageHit(const ZeVector3& pos, const ZeVector3& hit, const ZeVector3& normal, u32 flags,
                             s32 material) {
    mPos = pos;
    mScrHitPos = hit;
    mScrNormal = normalize(normal);
    mScrAttr = flags;
    mScrMaterial = material;
    // Measured from `mStart`, which must already hold this frame's value, and to `hit` rather than
    // `pos`: a start at the origin and a hit at (3, 0, 4) give 5.
    mScrLen = length(hit - mStart);
    mScrHitFlag = true;
}

// Only picks a slot: nothing is written, counted or compared with the new hit's distance. A full
// array therefore hands out a unit that still holds another target, and the caller has to decide
// whether to overwrite it.
cAtckParam::HitUnit* cAtckParam::findUnit(const cUnit* target) {
    // The count is a published field: never trust it past the array.
    const u32 used = std::min(mHitUnitIndex, kHitUnitNum);
    for (u32 i = 0; i < used; ++i) {
        if (mHitUnit[i].mpTarget == target)
            return &mHitUnit[i];
    }
    if (used < kHitUnitNum)
        return &mHitUnit[used];
    HitUnit* farthest = &mHitUnit[0];
    for (HitUnit& unit : mHitUnit) {
        // Strictly greater, so among equal distances the lowest index is chosen.
        if (unit.mDist > farthest->mDist)
            farthest = &unit;
    }
    return farthest;
}

// Expects a unit from `findUnit`. With 3 in use, slot 3 returns 3 and raises the count to 4;
// passing slot 3 again returns 3 and counts nothing. A replaced unit in a full array keeps its
// index, and the count stays 16.
u32 cAtckParam::addUnit(const HitUnit* unit) {
    // Unsigned: a unit outside the array lands past every used index.
    const uintptr_t index =
        (reinterpret_cast<uintptr_t>(unit) - reinterpret_cast<uintptr_t>(&mHitUnit[0])) / sizeof(HitUnit);
    if (index < mHitUnitIndex)
        return u32(index);
    const u32 count = mHitUnitIndex;
    if (count < kHitUnitNum)
        ++mHitUnitIndex;
    return count;
}

// The attack node is published as a reference, beside the inherited values.
void cDmgParam::registerProperties(ZePropertyList& list) {
    cHitParam::registerProperties(list);
    list.add(P("mNum", P::TypeS32, 0, this, &mNum));
    list.add(P("mpAtckNode", P::TypeClassRef, 0, this, &mpAtckNode));
}
