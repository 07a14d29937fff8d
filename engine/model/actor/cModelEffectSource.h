#pragma once
// The model units' joints as the effect strips read them: installed as the effect system's model source.
#include "cEffectModel.h"

class uModel;

class cModelEffectSource : public cEffectModelSource {
public:
    /// Installs itself as the model source.
    cModelEffectSource();
    ~cModelEffectSource() override;

    u32 getJointNum(const uCoord& unit) const override;
    const u8* getJointMap(const uCoord& unit) const override;
    const ZeMatrix& getJointMatrix(const uCoord& unit, u32 index) const override;
    const cModelData* getModelData(const uCoord& unit) const override;
};
