#pragma once
// A glow streaming from the screen position of a distant light: the bright parts of the view's image smeared
// along rays through the point where the direction from the source to the camera meets the screen.
#include "ZeVector.h"
#include "uFilter.h"

class uDirectionalGlowFilter : public uFilter {
    ZE_CLASS(uDirectionalGlowFilter, uFilter)
public:
    /// Takes the pooled scene copy.
    uDirectionalGlowFilter();
    /// Gives the scene copy back.
    ~uDirectionalGlowFilter() override;

    /// The filter's list, then the group "Directional glow".
    void registerProperties(ZePropertyList& list) override;
    /// Nothing moves: every draw works from the camera and `mPos`.
    void move() override {}
    /// The screen copied, then the glow of "tCvFilterRadialBlur" 1 drawn from the copy into the screen
    /// texture; `mDirection` is rewritten from the eye and `mPos`.
    void draw(cTrans* context) override;

    cTrans::Texture* mpTempTexture = nullptr;  // pooled "TempScene" of "uDirectionalGlowFilter"
    f32 mAlpha = 0.5f;
    f32 mLength = 1.0f;
    ZeVector4 mPos;                                // world position of the source
    ZeVector4 mDirection{0.0f, 0.0f, 1.0f, 0.0f};  // from `mPos` to the camera, unit length
    f32 mGlowThreshold = 2.0f;
    f32 mGlowOffset = 1.0f;
    ZeVector4 mColor{1.0f, 1.0f, 1.0f, 1.0f};
};
