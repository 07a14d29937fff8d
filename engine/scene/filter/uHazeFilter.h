#pragma once
// Heat shimmer: the view's image copied and redrawn at offsets a drifting volume noise gives, limited by a
// mask texture or by depth and height.
#include "ZeVector.h"
#include "uFilter.h"

class uHazeFilter : public uFilter {
    ZE_CLASS(uHazeFilter, uFilter)
public:
    static constexpr const char* kMaskPath = "system\\texture\\NullWhite";

    /// Loads the volume and the mask at once and takes the pooled scene copy.
    uHazeFilter();
    /// Gives the scene copy back and releases both textures.
    ~uHazeFilter() override;

    /// The groups "Volume Noise", "Depth&Height", "Depth" and "Height".
    void registerProperties(ZePropertyList& list) override;
    /// The drift of the volume noise on the haze's own fields.
    void move() override;
    /// The screen copied, then the copy redrawn into the screen texture through "tCvFilterVolumeNoise" 2
    /// (masked), 3 (inverted mask) or 4 (depth and height).
    void draw(cTrans* context) override;

    ZeVector3 mUVWOffset;  // within -1 to 1
    ZeVector4 mDirection{0.0f, -1.0f, 0.0f, 0.0f};
    ZeVector3 mPrevEyePos;
    ZeVector3 mEyePos;
    f32 mSpeed = 0.005f;
    f32 mNoiseTexScale = 1.0f;
    f32 mMoveScale = 0.0f;
    f32 mHazeScale = 0.05f;                    // strength of the displacement
    rTexture* mpVolumeNoiseTexture = nullptr;  // one reference held
    rTexture* mpHazeSrc = nullptr;             // one reference held; where the haze is drawn
    bool mInvSrc = false;
    bool mSrcZ = false;  // depth and height in place of the mask
    f32 mDepthStart = 1000.0f;
    f32 mDepthEnd = 30000.0f;
    f32 mHeightStart = 100.0f;
    f32 mHeightEnd = 0.0f;
    cTrans::Texture* mpTempTexture = nullptr;  // pooled "TempScene" of "uHazeFilter"
};
