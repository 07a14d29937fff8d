/*
 * Answers joint and model queries about a unit by casting it to uModel, with 0, kNoJointMap or
 * null for other units.
 */
#include "cModelEffectSource.h"

#include "rModel.h"
#include "uModel.h"

namespace {

const uModel* modelUnit(const uCoord& unit) { return zeCast<uModel>(&unit); }

}  // namespace

cModelEffectSource::cModelEffectSource() { spInstance = this; }

cModelEffectSource::~cModelEffectSource() {
    // A newer source may have taken the slot; it stays installed.
    if (spInstance == this)
        spInstance = nullptr;
}

u32 cModelEffectSource::getJointNum(const uCoord& unit) const {
    const uModel* model = modelUnit(unit);
    return model && model->getJoints() ? model->getJointNum() : 0;
}

const u8* cModelEffectSource::getJointMap(const uCoord& unit) const {
    const uModel* model = modelUnit(unit);
    return model ? model->getJointMap() : uModel::kNoJointMap;
}

// Neither cast nor index is checked: index must be below getJointNum for the same unit.
const ZeMatrix& cModelEffectSource::getJointMatrix(const uCoord& unit, u32 index) const {
    return modelUnit(unit)->getJoints()[index].mWorldMat;
}

const cModelData* cModelEffectSource::getModelData(const uCoord& unit) const {
    const uModel* model = modelUnit(unit);
    return model ? model->getModel() : nullptr;
}
