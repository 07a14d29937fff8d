#pragma once
// Maps each colour channel of the view's image through a tone-curve texture.
#include "uFilter.h"

class uToneCurveFilter : public uFilter {
    ZE_CLASS(uToneCurveFilter, uFilter)
public:
    static constexpr const char* kDefaultCurve = "system\\filter\\NullToneCurve";

    /// Loads the identity curve at once.
    uToneCurveFilter();
    /// Releases the curve held.
    ~uToneCurveFilter() override;

    /// The filter's list, then "mpToneCurveTexture" (a resource).
    void registerProperties(ZePropertyList& list) override;
    /// The standard pass "tCvFilterColorCorrect" 2 with the curve on "ToneCurveSampler".
    void draw(cTrans* context) override;

    rTexture* mpToneCurveTexture = nullptr;  // one reference held
};
