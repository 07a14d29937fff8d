/*
 * Provides the effect system's single instance, its radial blur requests and the functions that
 * create effect units. Blur calls go through the base class's locked helpers to one shared
 * mRadialBlur, which move updates each time after the base class and cleanup resets. The create
 * functions build a unit, set it up and return it.
 */
#include "sEffect.h"

#include "uEffectGenerator.h"

ZE_CLASS_DEFINE(sEffect, sEffectBase, System)

sEffect* sEffect::spInstance = nullptr;

namespace {

constexpr u32 kBlockBlurParam = 192;  // the pass byte of an element type 11 block follows it

}  // namespace

sEffect::sEffect() {
    spInstance = this;
    buildRandomTable();
    sEffect::cleanup();
}

sEffect::~sEffect() {
    // Only the current instance clears the pointer, so destroying an older one leaves a newer one
    // registered.
    if (spInstance == this)
        spInstance = nullptr;
}

void sEffect::cleanup() {
    resetBase();
    mRadialBlur.reset();
}

void sEffect::move() {
    sEffectBase::move();
    mRadialBlur.update();
}

// Owner and the two keys are passed alike to request, update and cancel, so a caller has to keep
// them unchanged between the calls.
bool sEffect::requestRadialBlur(cUnit* owner, uintptr_t key0, uintptr_t key1, u32 priority) {
    return lockedRequest(mRadialBlur, owner, key0, key1, priority);
}

bool sEffect::cancelRadialBlur(cUnit* owner, uintptr_t key0, uintptr_t key1) {
    return lockedCancel(mRadialBlur, owner, key0, key1);
}

bool sEffect::updateRadialBlur(cUnit* owner, uintptr_t key0, uintptr_t key1, const ZeVector3& pos,
                               f32 strength, const ZeByteSpan& block) {
    return lockedUpdate(mRadialBlur, owner, key0, key1, pos, strength, block, kBlockBlurParam);
}

uEffectEdit* sEffect::createEdit(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                                 uCoord* model, u32 jointNo, u32 synchroFlag, s32 groupNo, s32 materialNo,
                                 s32 rootNo) {
    uEffectEdit* unit = new uEffectEdit;
    // setup takes model and joint before position and direction, and the list after the synchro
    // flag, unlike this function's own order. Null is returned if new yields null.
    if (unit)
        unit->setup(model, jointNo, pos, dir, synchroFlag, list, groupNo, materialNo, rootNo);
    return unit;
}

uEffectGenerator* sEffect::createGenerator(rEffectSetDataList* list, const ZeVector3* pos,
                                           const ZeVector3* dir, uCoord* model, u32 jointNo, u32 synchroFlag,
                                           s32 groupNo, s32 materialNo) {
    uEffectGenerator* unit = new uEffectGenerator;
    if (unit)
        unit->setup(model, jointNo, pos, dir, synchroFlag, list, groupNo, materialNo);
    return unit;
}

// Starts from a single set data resource, so there are no group, material or root numbers to
// choose by.
uEffectEdit* sEffect::createEdit(rEffectSetData* setData, const ZeVector3* pos, const ZeVector3* dir,
                                 uCoord* model, u32 jointNo, u32 synchroFlag) {
    uEffectEdit* unit = new uEffectEdit;
    if (unit)
        unit->setupSetData(model, jointNo, pos, dir, synchroFlag, setData);
    return unit;
}
