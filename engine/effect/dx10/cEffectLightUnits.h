#pragma once
// The point lights of effect particles as synchronised point-light units, with the record of the lights it
// made that are not yet deleted (a particle's light is checked there before it is read).
#include "ZeCriticalSection.h"
#include "cEffectLight.h"

#include <unordered_set>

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

private:
    mutable ZeCriticalSection mLock;
    std::unordered_set<void*> mLights;
};
