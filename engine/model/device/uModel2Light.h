#pragma once
// Model unit that blends two light-map frames (and two shadow-map frames) by a rate.
#include "uModel.h"

class r2Texture;

class uModel2Light : public uModel {
    ZE_CLASS(uModel2Light, uModel)
public:
    uModel2Light() = default;
    ~uModel2Light() override = default;

    /// Group "LightMap Animation": "mBlendRate".
    void registerProperties(ZePropertyList& list) override;
    /// The material applied; then for a standard material with fragment 4 set and a two-texture light map,
    /// both light-map frames with their scales, both shadow-map frames when the shadow map has two, the
    /// blend rate, and the combination of the fragments and the light-map count.
    void applyMaterial(cTrans* context, cMaterial* material) override;

    f32 mBlendRate = 0.0f;  // 0 the first light-map frame, 1 the second
};
