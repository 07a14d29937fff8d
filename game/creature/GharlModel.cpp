/*
 * Builds the parameter and object-set records that creatures share, and takes a creature's
 * resources through request, binding and release. A request either succeeds whole or puts the load
 * counts back, and a bind marks the creature as holding the chain only after that success. The
 * release reads the mark, so it gives back just what was taken, and then sets a bit that turns a
 * second call into nothing. The tint step turns body and part life into colours, and the two page
 * helpers open and close nested property pages as a pair.
 */
#include "GharlModel.h"

#include "OmShared.h"
#include "ZeProperty.h"
#include "cObjSetRecord.h"

#include <algorithm>
#include <iterator>

namespace gharl_model {

cCharParamData paramRecord(const GharlParamRow& row) {
    cCharParamData r{};
    r.mLifeMax = row.mLifeMax;
    r.mEnergyMax = row.mEnergyMax;
    r.mWeight = row.mWeight;
    r.mAnchorReaction = row.mAnchorReaction;
    r.mDestructionLevel = row.mDestructionLevel;
    r.mShrinkPointMax = row.mShrinkPointMax;
    r.mShrinkPointRecover = row.mShrinkPointRecover;
    r.mBlownPointMax = row.mBlownPointMax;
    r.mBlownPointRecover = row.mBlownPointRecover;
    std::copy(std::begin(row.mAttackRange), std::end(row.mAttackRange), r.mAttackRange);
    r.mViewRange = row.mViewRange;
    r.mViewAngle = row.mViewAngle;
    r.mDetectionRange = row.mDetectionRange;
    r.mLostTimeLimit = row.mLostTimeLimit;
    r.mCoreHitEnergyValue = row.mCoreHitEnergyValue;
    r.mDieEnergyValue = row.mDieEnergyValue;
    r.mFearValue = row.mFearValue;
    r.mFearLimit = row.mFearLimit;
    r.mTerritory = row.mTerritory;
    r.mHearingRange = row.mHearingRange;
    r.mPatrolArea = row.mPatrolArea;
    std::copy(std::begin(row.mCoreRatio), std::end(row.mCoreRatio), r.mCoreRatio);
    r.mDefeatScore = row.mDefeatScore;
    r.mSecondScore = row.mSecondScore;
    return r;
}

cCharParamData untouchableParam() {
    return paramRecord({.mLifeMax = 100,
                        .mWeight = 1000,
                        .mDestructionLevel = 0xFFFFFFFF,
                        .mShrinkPointMax = 30000,
                        .mBlownPointMax = 30000,
                        .mCoreRatio = {100, 100, 100}});
}

cCharParamData sightParam(s32 life, s32 energy, s16 weight, s32 range, u16 defeatScore) {
    cCharParamData r = untouchableParam();
    r.mLifeMax = life;
    r.mEnergyMax = energy;
    r.mWeight = weight;
    r.mViewRange = range;
    // A full circle in 12-bit units; 1024 would be a quarter of it.
    r.mViewAngle = 4096;
    r.mDetectionRange = range;
    r.mDieEnergyValue = energy;
    r.mTerritory = range;
    r.mDefeatScore = defeatScore;
    return r;
}

cObjSetRecord stageObjectRecord(u32 classId) {
    cObjSetRecord r = OmShared::controlledRecord(classId);
    r.mKind = 0;
    r.mState = 3;
    r.mControlStatus = 5;
    return r;
}

void setRecordPosition(cObjSetRecord& record, const ZeVector3& at) {
    record.mPosition[0] = at.x;
    record.mPosition[1] = at.y;
    record.mPosition[2] = at.z;
}

bool requestResources(cResMan& set, const GharlModelFiles& files) {
    // Has to be taken before the first request, since its counts are what `restore` goes back to
    // on failure.
    const cResLoadMark mark;
    // A null path skips its step and counts as success, and `&&` stops at the first step that
    // fails. The common bank has no such test, so every chain needs it.
    bool isTaken =
        set.create(files.mOtherNum) && (!files.mpModel || set.setModel(files.mpModel)) &&
        (!files.mpMotion || set.setMotion(files.mpMotion, 0)) &&
        (!files.mpCollision || (set.setObjAdj(files.mpCollision) && set.setHit(files.mpCollision))) &&
        (!files.mpCloth || set.setCloth(files.mpCloth)) && (!files.mpSound || set.setSe(files.mpSound, 0)) &&
        set.setSe(uGharl::kCommonBank, uGharl::kCommonSoundSlot) &&
        (!files.mpEffects || set.setEffectList(files.mpEffects, files.mEffectSize));
    // Counts the spawned classes whose request succeeded. If the third of four fails, `spawned` is
    // 2 and the rollback below releases entries 0 and 1 only; if a file step failed, it stays 0
    // and no entry is released.
    u32 spawned = 0;
    while (isTaken && spawned < files.mSpawnNum && files.mppSpawnRequest[spawned]())
        ++spawned;
    isTaken = isTaken && spawned == files.mSpawnNum && uGharl::requestCommonResources();
    if (isTaken)
        return true;
    // The spawned classes that completed give back through their own release; what is left over, a half
    // set of any holder, goes back to the counts the chain found.
    for (u32 n = 0; n < spawned; ++n)
        files.mppSpawnRelease[n]();
    mark.restore();
    return false;
}

bool bindResources(uGharl& creature, cResMan& set, const GharlModelFiles& files) {
    if (!requestResources(set, files))
        return false;
    // Set before the first bind: when a bind fails the loads are still held, and the later release
    // finds them by this flag.
    creature.mIsChainHeld = true;
    if (files.mpModel && !set.applyModel(&creature))
        return false;
    if (files.mpCollision && !(set.applyObjAdj(&creature) && set.applyHit(&creature)))
        return false;
    if (files.mpMotion && !set.applyMotion(&creature, 0))
        return false;
    if (files.mpCloth && !set.applyCloth(&creature))
        return false;
    if (files.mpSound && !set.applySound(&creature, 0))
        return false;
    return set.applySound(&creature, uGharl::kCommonSoundSlot);
}

bool bindStructure(uGharl& creature, cResMan& set, bool (*request)(), u32 weaponBank, u32 mechBank) {
    if (!request())
        return false;
    creature.mIsChainHeld = true;
    return set.applyModel(&creature) && set.applyObjAdj(&creature) && set.applyHit(&creature) &&
           set.applySound(&creature, uGharl::kOwnBank) && set.applySound(&creature, weaponBank) &&
           set.applySound(&creature, mechBank);
}

// Does not check that the loads are held, so a caller must have a completed request behind it.
void releaseResources(cResMan& set, const GharlModelFiles& files, CommonOrder order) {
    set.release();
    if (order == CommonOrder::BeforeSpawned)
        uGharl::releaseCommonResources();
    for (u32 n = 0; n < files.mSpawnNum; ++n)
        files.mppSpawnRelease[n]();
    if (order == CommonOrder::AfterSpawned)
        uGharl::releaseCommonResources();
}

// The bit guards against a second call, the flag against giving back loads that were never taken.
// A creature whose request failed releases nothing here but still gets the bit.
void releaseResourcesOnce(uGharl& creature, cResMan& set, const GharlModelFiles& files) {
    if (creature.mMomentFlag & uGharl::kMomentReleased)
        return;
    if (creature.mIsChainHeld)
        releaseResources(set, files);
    creature.mIsChainHeld = false;
    creature.mMomentFlag |= uGharl::kMomentReleased;
}

void applyTints(uGharl& creature, const GharlTint* tints, u32 tintNum) {
    if (creature.isDyingOrDead())
        return;
    for (u32 i = 0; i < tintNum; ++i) {
        const GharlTint& tint = tints[i];
        if (tint.mPart == GharlTint::kWholeBody) {
            creature.setPartTint(tint.mEntry, creature.getLifeRatio());
            continue;
        }
        const f32 lifeMax = f32(creature.getPartsLifeMax(u32(tint.mPart)));
        const f32 life = f32(creature.getPartsLife(u32(tint.mPart)));
        // Both values are floats by now, so 150 of 600 gives 0.25 where integers would give 0; the
        // test keeps a zero maximum out of the division.
        creature.setPartTint(tint.mEntry, lifeMax > 0.0f ? life / lifeMax : 1.0f);
    }
}

void beginPages(uGharl& creature, ZePropertyList& list, const char* page, const char* paramPage) {
    using P = ZeProperty;
    list.addPage(&creature, page);
    list.addPage(&creature, paramPage, P::FlagNoWrite);
}

void endPages(uGharl& creature, ZePropertyList& list, cResMan& set) {
    using P = ZeProperty;
    // Closes the page opened last, so "mResMan" lands on the outer page, which the second close
    // then ends.
    list.addPageEnd(&creature);
    list.add(P("mResMan", P::TypeClass, 0, &creature, &set));
    list.addPageEnd(&creature);
}

}  // namespace gharl_model
