#pragma once
// Bends the view's image as through a wide-angle lens.
#include "uFilter.h"

class uFishEyeFilter : public uFilter {
    ZE_CLASS(uFishEyeFilter, uFilter)
public:
    /// Takes the pooled scene copy.
    uFishEyeFilter();
    /// Gives the scene copy back.
    ~uFishEyeFilter() override;

    /// The filter's list, then the group "FishEye".
    void registerProperties(ZePropertyList& list) override;
    /// The screen copied, then drawn back through "tCvFilterVolumeNoise" 6 bent by `mCurvature`.
    void draw(cTrans* context) override;

    cTrans::Texture* mpTempTexture = nullptr;  // pooled "TempScene" of "uFishEyeFilter"
    f32 mCurvature = 0.5f;
};
