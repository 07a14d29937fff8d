#pragma once
// Freezes the picture on its first draw and lays that copy over the live picture with the opacity
// `mBlend` on every later draw.
#include "uFilter.h"

class uCrossFadeFilter : public uFilter {
    ZE_CLASS(uCrossFadeFilter, uFilter)
public:
    /// The fade's blend: colour by source alpha over the picture, the target's alpha kept.
    static constexpr u32 kFadeBlend = 0x02210625;

    /// Makes the capture target at the screen size; without memory the filter never draws.
    uCrossFadeFilter();
    /// Gives the capture target back.
    ~uCrossFadeFilter() override;

    /// The filter's list, then "mCapture", "mBlend" and "mpTexture".
    void registerProperties(ZePropertyList& list) override;
    /// In the ordinary scene pass only: the capture while `mCapture` is set (which clears it), otherwise
    /// the fade straight into the screen texture.
    void draw(cTrans* context) override;

    cTrans::Texture* mpTexture = nullptr;  // owned, the captured picture
    f32 mBlend = 1.0f;                     // opacity of the captured picture
    bool mCapture = true;
};
