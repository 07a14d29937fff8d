#pragma once
// What effect strips read of the model unit they follow: its joints' world matrices, its joint-number
// table, its own world matrix and the offset matrices of its model.
#include "ZeMatrix.h"

class cModelData;
class uCoord;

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

/// What strips read of a model unit's joints, answered by the library of the model units and installed by
/// the program.
class cEffectModelSource {
public:
    virtual ~cEffectModelSource() = default;

    /// The unit's joint count; 0 when it is no model unit or has no joints.
    virtual u32 getJointNum(const uCoord& unit) const = 0;
    virtual const u8* getJointMap(const uCoord& unit) const = 0;
    /// World matrix of joint index `index` (below `getJointNum`).
    virtual const ZeMatrix& getJointMatrix(const uCoord& unit, u32 index) const = 0;
    virtual const cModelData* getModelData(const uCoord& unit) const = 0;

    static cEffectModelSource* spInstance;
};
