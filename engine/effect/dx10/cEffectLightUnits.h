#pragma once
// The point lights of effect particles as synchronised point-light units, with the record of the lights it
// made that are not yet deleted (a particle's light is checked there before it is read); and the handles of
// the synchronised lights that variable-frame-rate particles own.
#include "ZeCriticalSection.h"
#include "cEffectLight.h"

#include <unordered_map>
#include <unordered_set>

class uLight;

class cEffectLightUnits : public cEffectLight {
public:
    /// Installs itself as the effect lights.
    cEffectLightUnits();
    ~cEffectLightUnits() override;

    void* create(cUnit* owner, uintptr_t key0, uintptr_t key1, const Load& load, u32 line) override;
    bool isAlive(void* light) const override;
    void feed(void* light, cUnit* owner, uintptr_t key0, uintptr_t key1, const Load& load) override;

    /// A light it made is being deleted.
    void forget(void* light);

    /// A synchronised spot light (or point light) owned by `owner` under the keys, on move line `line`; its
    /// handle, never given to another light, or 0 when none can be made.
    static u32 makeSynchroLight(bool isSpot, cUnit* owner, uintptr_t key0, uintptr_t key1, u32 line);
    /// The light of `handle` while it exists and is created or alive; null once it is deleted or dying.
    static uLight* findSynchroLight(u32 handle);

private:
    mutable ZeCriticalSection mLock;
    std::unordered_set<void*> mLights;
};
