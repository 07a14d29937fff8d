#pragma once
// Shifts the hue, saturation and value of the view's image.
#include "uFilter.h"

class uHSVFilter : public uFilter {
    ZE_CLASS(uHSVFilter, uFilter)
public:
    uHSVFilter();

    /// The filter's list, then the group "ColorCorrect HSV".
    void registerProperties(ZePropertyList& list) override;
    /// The standard pass "tCvFilterColorCorrect" 0 with "gCvShiftHSV" (hue in turns).
    void draw(cTrans* context) override;

    f32 mShiftHue = 0.0f;  // degrees
    f32 mShiftSaturation = 0.0f;
    f32 mShiftValue = 0.0f;
};
