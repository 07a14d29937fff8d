#pragma once
// Raises or lowers the contrast of the view's image about mid-grey.
#include "uFilter.h"

class uContrastFilter : public uFilter {
    ZE_CLASS(uContrastFilter, uFilter)
public:
    uContrastFilter();

    /// The filter's list, then "mContrast".
    void registerProperties(ZePropertyList& list) override;
    /// The standard pass "tCvFilterColorCorrect" 4 with "gCvTextureColor" (1 / c, 0.5 - 0.5 / c); a
    /// contrast of 0 sends the values of 0.01.
    void draw(cTrans* context) override;

    f32 mContrast = 0.5f;
};
