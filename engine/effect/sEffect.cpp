#include "sEffect.h"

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
