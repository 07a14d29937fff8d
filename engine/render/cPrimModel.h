#pragma once
// Single primitives of model resources recorded through a primitive batch: the model device library
// implements them and installs its drawer, so that the primitive system holds no model code.
#include "sPrim.h"

class cPrimModel {
public:
    cPrimModel() = default;
    virtual ~cPrimModel() = default;
    cPrimModel(const cPrimModel&) = delete;
    cPrimModel& operator=(const cPrimModel&) = delete;

    /// `sPrim::prepareLit`.
    virtual void prepareLit(const ZeVector4& sphere, sPrim::Batch& batch, const rModel* model, u32 mask) = 0;
    /// `sPrim::drawModel` of `prim`: the sort key the primitive was recorded with.
    virtual u32 drawModel(sPrim& prim, const ZeMatrix& world, sPrim::Batch& batch, u32 primitive, u32 colour,
                          u8 colourScale, u32 blendFlags, u32 count, const f32 (&uvScroll)[2]) = 0;

    /// The installed drawer; without one, model primitives record nothing.
    static cPrimModel* spInstance;
};
