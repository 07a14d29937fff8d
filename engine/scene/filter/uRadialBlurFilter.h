#pragma once
// A zoom blur along rays from a centre: a point of the screen (2D) or a world position projected into the
// view (3D), fading as the centre nears the screen's edges or the point gets farther from the camera.
#include "ZeVector.h"
#include "uFilter.h"

class uRadialBlurFilter : public uFilter {
    ZE_CLASS(uRadialBlurFilter, uFilter)
public:
    enum Mode : u32 { Mode2D = 0, Mode3D = 1 };
    /// The alpha part of the blended passes: one, one, maximum.
    static constexpr u32 kAlphaMax = 0x02A2;
    /// Starts and ends are kept this far apart.
    static constexpr f32 kRangeGap = 0.0001f;

    /// Takes the pooled scene copy; other subsystems construct it directly and set fields by name.
    uRadialBlurFilter();
    /// Gives the scene copy back.
    ~uRadialBlurFilter() override;

    /// The groups "Radial Blur", "Blend", "2D" and "3D" (the six ranges through their setters).
    void registerProperties(ZePropertyList& list) override;
    /// The screen copied, then blurred from the copy straight into the screen texture.
    void draw(cTrans* context) override;

    /// Centre (viewport units), strength and facing factor of the current view.
    struct Centre {
        f32 mX = 0.5f, mY = 0.5f;
        f32 mStrength = 1.0f;
        f32 mFacing = 1.0f;
    };
    Centre getCentre(const cTrans& context) const;
    /// The technique's pass for the sample count and blend setting.
    u32 getPassNo() const;

    // The ranges: a start above its end (or an end below its start) is kept 0.0001 short of it; the
    // distances are not below 0.
    f32 getStartZ() const { return mStartZ; }
    void setStartZ(f32 value);
    f32 getEndZ() const { return mEndZ; }
    void setEndZ(f32 value);
    f32 getStartW() const { return mStartW; }
    void setStartW(f32 value) { mStartW = value > mEndW ? mEndW - kRangeGap : value; }
    f32 getEndW() const { return mEndW; }
    void setEndW(f32 value) { mEndW = value < mStartW ? mStartW + kRangeGap : value; }
    f32 getStartH() const { return mStartH; }
    void setStartH(f32 value) { mStartH = value > mEndH ? mEndH - kRangeGap : value; }
    f32 getEndH() const { return mEndH; }
    void setEndH(f32 value) { mEndH = value < mStartH ? mStartH + kRangeGap : value; }

    cTrans::Texture* mpTempTexture = nullptr;  // pooled "TempScene" of "uRadialBlurFilter"
    u32 mMode = Mode2D;                        // other values: `mCenter` without fading
    f32 mBlurStart = 1.0f;
    f32 mBlurWidth = -0.1f;
    u32 mSamples = 16;
    ZeVector4 mCenter{0.5f, 0.5f, 0.0f, 0.0f};  // viewport units
    ZeVector3 mWPos;                            // world space
    f32 mStartZ = 0.0f;                         // camera distances of the 3D fade
    f32 mEndZ = 10000.0f;
    f32 mStartH = 0.5f;  // vertical distances from the screen centre of the 2D fade
    f32 mEndH = 1.0f;
    f32 mStartW = 0.5f;  // horizontal distances
    f32 mEndW = 1.0f;
    ZeVector4 mColor{1.0f, 1.0f, 1.0f, 1.0f};
    f32 mBrightThreshold = 0.0f;
    u32 mSrcBlend = 5;
    u32 mDstBlend = 2;
    u32 mBlendOp = 0;  // 0: blending off
};
