#include "cEffectLightUnits.h"

#include "sEffectBase.h"
#include "sUnit.h"
#include "uPointLight.h"

#include <new>

namespace {

/// A synchronised point light that leaves its maker's record when deleted.
class EffectPointLight : public uSynchroPointLight {
public:
    EffectPointLight(cUnit* owner, uintptr_t key0, uintptr_t key1, cEffectLightUnits* maker)
        : uSynchroPointLight(owner, key0, key1), mpMaker(maker) {}
    ~EffectPointLight() override {
        if (mpMaker)
            mpMaker->forget(this);
    }

    cEffectLightUnits* mpMaker;
};

void load(uSynchroPointLight& light, const cEffectLight::Load& from) {
    // The attribute setter clears 0x08 for lights of kind 0.
    light.setAttr(from.mAttr);
    light.setGroup(from.mGroup);
    light.mPos = from.mPos;
    const ZeVector4& color = light.getColor();
    light.setColor({from.mColor.x, from.mColor.y, from.mColor.z, color.w});
    light.mStart = from.mStart;
    light.mEnd = from.mEnd;
}

}  // namespace

cEffectLightUnits::cEffectLightUnits() { spInstance = this; }

cEffectLightUnits::~cEffectLightUnits() {
    if (spInstance == this)
        spInstance = nullptr;
    ZeScopedLock lock(mLock);
    for (void* light : mLights)
        static_cast<EffectPointLight*>(light)->mpMaker = nullptr;
}

void* cEffectLightUnits::create(cUnit* owner, uintptr_t key0, uintptr_t key1, const Load& from, u32 line) {
    sUnit* units = sUnit::spInstance;
    void* block = units ? unitAlloc(sizeof(EffectPointLight)) : nullptr;
    if (!block)
        return nullptr;
    auto* light = new (block) EffectPointLight(owner, key0, key1, this);
    light->setDiffuseFactor(1.0f);
    load(*light, from);
    if (!units->addUnit(line, light)) {
        delete light;
        return nullptr;
    }
    ZeScopedLock lock(mLock);
    mLights.insert(light);
    return light;
}

bool cEffectLightUnits::isAlive(void* light) const {
    ZeScopedLock lock(mLock);
    if (!mLights.count(light))
        return false;
    const u32 state = static_cast<EffectPointLight*>(light)->getState();
    return state == cUnit::StateCreated || state == cUnit::StateAlive;
}

void cEffectLightUnits::feed(void* light, cUnit* owner, uintptr_t key0, uintptr_t key1, const Load& from) {
    auto* unit = static_cast<EffectPointLight*>(light);
    unit->mSynchro.confirm(owner, key0, key1);
    load(*unit, from);
}

void cEffectLightUnits::forget(void* light) {
    ZeScopedLock lock(mLock);
    mLights.erase(light);
}
