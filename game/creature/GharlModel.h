#pragma once
// The pattern every creature class follows: its files, its resource chain, its binding, its property
// pages and its once-only release, over the class's own resource set.
#include "GameShared.h"
#include "cChain.h"
#include "sUnit.h"
#include "uGharl.h"

#include <array>
#include <type_traits>

struct cObjSetRecord;

/// A creature's files: the further-resource slots, the model, motion list (bank 0), push-apart and hit
/// data, the member's sound bank (slot 0; the common bank goes to slot 3), the packed effect-id list, the
/// request and release of every class it spawns and the cloth of the members that have one.
struct GharlModelFiles {
    u32 mOtherNum = 0;
    const char* mpModel = nullptr;
    const char* mpMotion = nullptr;
    const char* mpCollision = nullptr;
    const char* mpSound = nullptr;
    const u8* mpEffects = nullptr;
    u32 mEffectSize = 0;
    bool (*const* mppSpawnRequest)() = nullptr;
    void (*const* mppSpawnRelease)() = nullptr;
    u32 mSpawnNum = 0;
    const char* mpCloth = nullptr;
};

/// A tinted part: its tint entry and the body part whose life ratio it shows (`kWholeBody`: the life).
struct GharlTint {
    static constexpr s32 kWholeBody = -1;
    u32 mEntry = 0;
    s32 mPart = kWholeBody;
};

/// The values of a creature's parameter record that its member sets; the parts, decays, spirit and guard
/// ratio stay 0 unless the member fills them after `paramRecord`.
struct GharlParamRow {
    s32 mLifeMax = 0;
    s32 mEnergyMax = 0;
    s16 mWeight = 0;
    u8 mAnchorReaction = 0;
    u32 mDestructionLevel = 0;
    s16 mShrinkPointMax = 0;
    s16 mShrinkPointRecover = 0;
    s16 mBlownPointMax = 0;
    s16 mBlownPointRecover = 0;
    s32 mAttackRange[3] = {};  // near, middle, far
    s32 mViewRange = 0;
    u16 mViewAngle = 0;  // 12-bit units
    s32 mDetectionRange = 0;
    s16 mLostTimeLimit = 0;
    s32 mCoreHitEnergyValue = 0;
    s32 mDieEnergyValue = 0;
    s16 mFearValue = 0;
    s16 mFearLimit = 0;
    s32 mTerritory = 0;
    s32 mHearingRange = 0;
    s32 mPatrolArea = 0;
    s16 mCoreRatio[3] = {};  // damage, shrink, blown
    u16 mDefeatScore = 0;
    u16 mSecondScore = 0;
};

namespace gharl_model {

/// The record of `row`, every other item 0.
cCharParamData paramRecord(const GharlParamRow& row);
/// The effect ids of `first`, then those of `more`: a variant's list that extends its base's.
template <size_t N, size_t M>
constexpr std::array<u32, N + M> joinIds(const u32 (&first)[N], const u32 (&more)[M]) {
    std::array<u32, N + M> ids{};
    for (size_t i = 0; i < N; ++i)
        ids[i] = first[i];
    for (size_t i = 0; i < M; ++i)
        ids[N + i] = more[i];
    return ids;
}

/// The parameter block of a unit that nothing hurts: life 100, weight 1000, every destruction bit, shrink
/// and blown maxima 30000 and core ratios 100.
cCharParamData untouchableParam();
/// `untouchableParam` with life `life`, energy and death energy `energy`, weight `weight`, view, detection
/// and territory `range` all around and defeat score `defeatScore`.
cCharParamData sightParam(s32 life, s32 energy, s16 weight, s32 range, u16 defeatScore);
/// The record of a stage object of class `classId` that a creature spawns: placed (state 3), control 5
/// under controller type 0x20, enabled, with the class's group, id and type bytes.
cObjSetRecord stageObjectRecord(u32 classId);
/// `record` placed at `at`.
void setRecordPosition(cObjSetRecord& record, const ZeVector3& at);
/// The chain into `set`: create, the data files, the member's bank in slot 0 and the common bank in slot
/// 3, the effect list, the spawned classes, then the common set; the first failure ends it and leaves every
/// set the chain touched with the loads it had before.
bool requestResources(cResMan& set, const GharlModelFiles& files);
/// A spawned object class's set requested for a creature's chain: a request that stops partway takes its
/// loads off again at once, also when another holder keeps the set, so the chain never keeps a half set.
template <class Object>
bool requestSpawnSet() {
    const cResLoadMark mark;
    if (Object::requestResources())
        return true;
    mark.restore();
    return false;
}
/// The chain, marked as held by the creature, then the set's model, push-apart, hit, motion bank 0 and
/// sound slots 0 and 3 bound.
bool bindResources(uGharl& creature, cResMan& set, const GharlModelFiles& files);
/// A structure's chain `request`, marked as held, then the set's model, push-apart, hit and sound slots 0,
/// `weaponBank` and `mechBank` bound: no motion and no common set.
bool bindStructure(uGharl& creature, cResMan& set, bool (*request)(), u32 weaponBank, u32 mechBank);
/// Where a member's common set goes back: after its spawned classes' sets, the chain's order, or before them.
enum class CommonOrder : u8 { AfterSpawned, BeforeSpawned };
/// `set`, then the spawned classes' sets and the common set in `order`, released.
void releaseResources(cResMan& set, const GharlModelFiles& files,
                      CommonOrder order = CommonOrder::AfterSpawned);
/// Unless `mMomentFlag` bit 13 says the chain released already: `set`, the spawned classes' sets and the
/// common set when the creature's chain holds them, then the bit.
void releaseResourcesOnce(uGharl& creature, cResMan& set, const GharlModelFiles& files);
/// Unless the creature is dying or dead, each entry of `tints` at its part's life ratio (a part without
/// maximum life is healthy, a body without one at ratio 0).
void applyTints(uGharl& creature, const GharlTint* tints, u32 tintNum);
/// One frame in the members' order: the base's first step, the action request, the member's `work`, the
/// mode, then the tints.
template <class Work>
void update(uGharl& creature, const GharlTint* tints, u32 tintNum, Work&& work) {
    creature.uGharl::update();
    creature.applyActionRequest();
    work();
    creature.runMode();
    applyTints(creature, tints, tintNum);
}
/// `shell` under control `controlStatus` added to the shell line, a model shell marked controlled for a
/// non-zero status; deleted when the unit system does not take it. True when taken; false for no shell.
template <class Shell>
bool addShell(Shell* shell, u8 controlStatus) {
    if (!shell)
        return false;
    if constexpr (std::is_base_of_v<uCharacter, Shell>)
        shell->setControlStatus(controlStatus);
    else
        shell->mControlStatus = controlStatus;
    if (sUnit* units = sUnit::spInstance; units && units->addUnit(kShellLine, shell))
        return true;
    delete shell;
    return false;
}
/// The creature's world matrices, then one step of each of `chains`.
template <size_t N>
void updateWorldMatrix(uGharl& creature, cChain (&chains)[N]) {
    creature.uGharl::updateWorldMatrix();
    for (cChain& chain : chains)
        chain.move(creature);
}
/// The page named with the creature's number (flags 6) and its parameter page (flags 2); the caller adds
/// the published fields and then `endPages`.
void beginPages(uGharl& creature, ZePropertyList& list, const char* page, const char* paramPage);
/// The parameter page closed, the class's set as "mResMan", the creature's page closed.
void endPages(uGharl& creature, ZePropertyList& list, cResMan& set);

}  // namespace gharl_model
