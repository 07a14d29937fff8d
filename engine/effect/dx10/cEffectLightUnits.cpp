/*
 * Makes the lights that effect particles own and lets their owners find out when one is gone.
 * Point lights from create are handed out as raw pointers and recorded in mLights, so isAlive must
 * be asked before feed; lights from makeSynchroLight are known by a number, looked up in one table
 * for the whole program. In both schemes the light's destructor removes its record under the lock
 * that the lookup takes, so a light found there still exists while the lock is held.
 */
#include "cEffectLightUnits.h"

#include "sEffectBase.h"
#include "sUnit.h"
#include "uPointLight.h"
#include "uSpotLight.h"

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

    // Cleared by the maker's destructor, so that a light which outlives its maker skips forget.
    cEffectLightUnits* mpMaker;
};

/// The handles of the synchronised lights of particles: a handle leaves the table when its light is deleted.
struct SynchroTable {
    ZeCriticalSection mLock;
    std::unordered_map<u32, uLight*> mLights;
    u32 mLast = 0;
};

/// Never destroyed: a light may be deleted after the program's statics are.
SynchroTable& synchroTable() {
    static SynchroTable* const table = new SynchroTable;
    return *table;
}

/// A synchronised light of class `T` that leaves the handle table when deleted.
template <class T>
class HandledLight : public T {
public:
    HandledLight(cUnit* owner, uintptr_t key0, uintptr_t key1) : T(owner, key0, key1) {}
    ~HandledLight() override {
        SynchroTable& table = synchroTable();
        ZeScopedLock lock(table.mLock);
        // A light that never got its handle still has 0, which is never a key, so nothing is
        // erased for it.
        table.mLights.erase(mHandle);
    }

    u32 mHandle = 0;
};

template <class T>
u32 makeHandled(cUnit* owner, uintptr_t key0, uintptr_t key1, u32 line) {
    sUnit* units = sUnit::spInstance;
    void* block = units ? unitAlloc(sizeof(HandledLight<T>)) : nullptr;
    if (!block)
        return 0;
    auto* light = new (block) HandledLight<T>(owner, key0, key1);
    // On failure the light is deleted before the table lock is taken, because its destructor takes
    // that lock itself.
    if (!units->addUnit(line, light)) {
        delete light;
        return 0;
    }
    SynchroTable& table = synchroTable();
    // The lock spans both choosing and storing the handle, so two threads cannot take the same
    // number. After 0xFFFFFFFF the counter wraps to 0, which is refused, then tries 1, and 2 if 1
    // is still held.
    ZeScopedLock lock(table.mLock);
    // 0 names no light; a handle that wrapped round skips those still in use.
    do
        light->mHandle = ++table.mLast;
    while (light->mHandle == 0 || table.mLights.count(light->mHandle));
    table.mLights[light->mHandle] = light;
    return light->mHandle;
}

void load(uSynchroPointLight& light, const cEffectLight::Load& from) {
    // The attribute setter clears 0x08 for lights of kind 0.
    light.setAttr(from.mAttr);
    light.setGroup(from.mGroup);
    light.mPos = from.mPos;
    // The particle supplies only x, y and z; the light's current w is carried over.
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
    // Lights still in the record outlive this object, and without the reset their destructors
    // would call forget on a destroyed maker.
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
    // The light is recorded only once the unit is accepted; if it is refused, the destructor's
    // forget looks for a pointer that is not in the set and changes nothing.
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
    // The pointer is compared as a plain key before it is dereferenced, since it may belong to a
    // deleted light. The lock stays held through getState because the light's destructor has to
    // take it in forget before the object goes away.
    if (!mLights.count(light))
        return false;
    const u32 state = static_cast<EffectPointLight*>(light)->getState();
    return state == cUnit::StateCreated || state == cUnit::StateAlive;
}

void cEffectLightUnits::feed(void* light, cUnit* owner, uintptr_t key0, uintptr_t key1, const Load& from) {
    // Nothing is checked here: `light` must be one that isAlive has just accepted.
    auto* unit = static_cast<EffectPointLight*>(light);
    unit->mSynchro.confirm(owner, key0, key1);
    load(*unit, from);
}

void cEffectLightUnits::forget(void* light) {
    ZeScopedLock lock(mLock);
    mLights.erase(light);
}

u32 cEffectLightUnits::makeSynchroLight(bool isSpot, cUnit* owner, uintptr_t key0, uintptr_t key1, u32 line) {
    return isSpot ? makeHandled<uSynchroSpotLight>(owner, key0, key1, line)
                  : makeHandled<uSynchroPointLight>(owner, key0, key1, line);
}

uLight* cEffectLightUnits::findSynchroLight(u32 handle) {
    if (handle == 0)
        return nullptr;
    SynchroTable& table = synchroTable();
    ZeScopedLock lock(table.mLock);
    const auto it = table.mLights.find(handle);
    return it != table.mLights.end() ? uLight::dropDead(it->second) : nullptr;
}
