#pragma once
// One textured, tinted plane over the viewport: a picture or a movie frame placed, scaled and turned in
// texture space and blended by its published blend mode, or the renderer's saved screen image.
#include "ZeVector.h"
#include "uFilter.h"

class uImagePlaneFilter : public uFilter {
    ZE_CLASS(uImagePlaneFilter, uFilter)
public:
    /// The alpha part of the plane's blend word: the target's alpha is kept.
    static constexpr u32 kAlphaKeep = 0x0221;

    /// The shader system's white texture, with a reference of the plane's own.
    uImagePlaneFilter();
    /// Releases the texture held.
    ~uImagePlaneFilter() override;

    /// The blend indices, colour, switches and texture, then the group "Transform".
    void registerProperties(ZePropertyList& list) override;
    /// The plane over the viewport (into the screen texture at stage 5, halved colour below it).
    void draw(cTrans* context) override;

    /// Releases the texture held and holds `texture` (may be null) with a reference of its own.
    void setTexture(rTexture* texture);
    /// (u, v, 0, 1) x the matrix places a texture of `width` x `height` centred, shifted by `mPos`, scaled by
    /// `mScale` and turned by `mAngle` without distortion; a zero scale gives a factor of 0.
    ZeMatrix getTextureMatrix(u32 width, u32 height) const;
    /// The texture's kind: 0 without a device texture, 1 a 2D texture of height 1, 2 another 2D texture,
    /// 3 a cube map, 4 anything else.
    static u32 textureKind(const rTexture* texture);

    ZeVector4 mColor{1.0f, 1.0f, 1.0f, 1.0f};
    rTexture* mpTexture = nullptr;  // one reference held
    u32 mSrcBlend = 5;
    u32 mDstBlend = 6;
    u32 mBlendOp = 1;
    bool mRegionAdjust = false;  // map only the part of the texture under the viewport
    bool mRestoreFrame = false;  // the renderer's saved screen image in place of the texture
    ZeFloat2 mPos;               // texture space, from the centre
    ZeFloat2 mScale{1.0f, 1.0f};
    f32 mAngle = 0.0f;  // degrees
};
