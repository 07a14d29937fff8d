#pragma once
// Model unit that blends two light-map frames (and two shadow-map frames) by a rate.
#include "uModel.h"

class uModel2Light : public uModel {
    ZE_CLASS(uModel2Light, uModel)
public:
    uModel2Light() = default;
    ~uModel2Light() override = default;

    /// Group "LightMap Animation": "mBlendRate".
    void registerProperties(ZePropertyList& list) override;

    f32 mBlendRate = 0.0f;  // 0 the first light-map frame, 1 the second
};
