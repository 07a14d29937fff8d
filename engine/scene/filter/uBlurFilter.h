#pragma once
// Blurs the view's image: reduced to half size, blurred a number of times between two half-size targets
// (optionally weighted by a mask) and drawn back over the image with a blend and a colour.
#include "ZeVector.h"
#include "uFilter.h"

class uBlurFilter : public uFilter {
    ZE_CLASS(uBlurFilter, uFilter)
public:
    static constexpr u32 kAlphaMax = 0x02A2;

    /// Takes the two pooled half-size targets.
    uBlurFilter();
    /// Gives the targets back and releases the mask.
    ~uBlurFilter() override;

    /// The groups "Blend" and "Blur".
    void registerProperties(ZePropertyList& list) override;
    /// The reduction, `mBlurCount` blur passes and the final draw straight into the screen texture.
    void draw(cTrans* context) override;

    /// Holds `texture` (may be null) with a reference of its own and releases the one held.
    void setMaskTexture(rTexture* texture);
    cTrans::Texture* getTarget(u32 index) const { return mpTarget[index]; }

    u32 mType = 1;  // 1 plain, 2 masked; also the final pass
    ZeVector4 mColor{1.0f, 1.0f, 1.0f, 1.0f};
    u32 mBlurCount = 2;
    f32 mBlurParam = 2.79f;  // spread of the Gaussian taps
    u32 mSrcBlend = 5;
    u32 mDstBlend = 6;
    u32 mBlendOp = 1;  // 0: blending off

private:
    /// "MaskTexture": a resource that is no texture counts as none.
    cResource* getMaskResource() const;
    void setMaskResource(cResource* resource);

    cTrans::Texture* mpTarget[2] = {};  // pooled "TempTexture00" and "TempTexture01" of "uBlurFilter"
    rTexture* mpMaskTexture = nullptr;  // one reference held
};
