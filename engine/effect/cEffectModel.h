#pragma once
// What effect strips read of the model unit they follow: its joints' world matrices, its joint-number
// table, its own world matrix and the offset matrices of its model.
#include "ZeMatrix.h"

class cModelData;

class cEffectModel {
public:
    virtual ~cEffectModel() = default;

    virtual u32 getJointNum() const = 0;
    /// Joint number -> joint index, 256 entries; 255 = no joint.
    virtual const u8* getJointMap() const = 0;
    /// World matrix of joint index `index` (below `getJointNum`).
    virtual const ZeMatrix& getJointMatrix(u32 index) const = 0;
    /// The unit's own world matrix.
    virtual const ZeMatrix& getUnitMatrix() const = 0;
    /// The model's joint-number table and offset matrices; null without a model.
    virtual const cModelData* getModelData() const = 0;
};
