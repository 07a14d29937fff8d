#pragma once
// What the renderer asks of the light system, which lives above it: the ambient term of a lit primitive
// run. The light system derives from this class.
#include "ZeVector.h"

class cTrans;

class cRenderLight {
public:
    /// A lit primitive's light record: a world position and the light groups it takes.
    struct Record {
        f32 x, y, z;
        u32 mGroupMask;
    };

    cRenderLight() = default;
    virtual ~cRenderLight() = default;
    cRenderLight(const cRenderLight&) = delete;
    cRenderLight& operator=(const cRenderLight&) = delete;

    /// Uploads into `context` the ambient term of the lights of `groupMask` at `position`.
    virtual void applySH(cTrans* context, const ZeVector3& position, u32 groupMask) = 0;

    /// The light system; its constructor sets this and its destructor clears it.
    static cRenderLight* spInstance;
};
