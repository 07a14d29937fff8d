#pragma once
// A coloured fog by depth and height blended over the view in one pass: linear, eased, exponential or
// squared exponential, each with or without the height range.
#include "ZeCubic.h"
#include "ZeVector.h"
#include "uFilter.h"

class uColorFogFilter : public uFilter {
    ZE_CLASS(uColorFogFilter, uFilter)
public:
    static constexpr u32 kTypeNum = 8;

    uColorFogFilter();

    /// The groups "Blend", "Fog", "Depth (Linear and Ease)", "Ease", "Exp/Exp2" and "Height".
    void registerProperties(ZePropertyList& list) override;
    /// "tCvFilterVolumeNoise" pass `mType` + 7 blended straight into the screen texture with the main depth
    /// buffer bound. Kinds past 7 name no pass and draw nothing.
    void draw(cTrans* context) override;

    u32 mType = 0;  // 0, 4 linear; 1, 5 eased; 2, 6 exponential; 3, 7 squared; 4 to 7 with the height range
    ZeVector4 mColor{1.0f, 1.0f, 1.0f, 1.0f};
    ZeEaseCurve mEaseCurve;
    f32 mDensity = 0.0001f;
    f32 mDepthStart = 1000.0f;  // view depth
    f32 mDepthEnd = 30000.0f;
    f32 mHeightStart = 100.0f;  // world height
    f32 mHeightEnd = 0.0f;
    u32 mSrcBlend = 5;
    u32 mDstBlend = 6;
    u32 mBlendOp = 1;
};
