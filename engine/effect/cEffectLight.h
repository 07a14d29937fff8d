#pragma once
// What the point-light elements need of the light units, installed by the library that owns them.
#include "ZeVector.h"

#include <cstdint>

class cUnit;

class cEffectLight {
public:
    /// What a particle loads into its light.
    struct Load {
        u32 mAttr = 0;  // the attribute byte
        u32 mGroup = 0;
        ZeVector3 mPos;
        ZeVector3 mColor;  // red, green and blue; the fourth component is left alone
        f32 mStart = 0.0f;
        f32 mEnd = 0.0f;
    };

    virtual ~cEffectLight() = default;
    /// A light owned by `owner` under the keys, confirmed for its first frame, with colour factor 1.0 and
    /// `load`, added on move line `line`; null without memory.
    virtual void* create(cUnit* owner, uintptr_t key0, uintptr_t key1, const Load& load, u32 line) = 0;
    /// Whether `light` still exists and is created or alive.
    virtual bool isAlive(void* light) const = 0;
    /// Confirms `light` for this frame under the owner and keys, then loads it.
    virtual void feed(void* light, cUnit* owner, uintptr_t key0, uintptr_t key1, const Load& load) = 0;

    static cEffectLight* spInstance;
};
