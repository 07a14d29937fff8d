#pragma once
// Drifting three-dimensional noise laid over the scene by each pixel's depth through a volume texture:
// the volume noise (dust, haze or snow focused about a depth) and the noise fog (thickening with distance
// and with falling height). Both scroll the noise with the camera's motion and a wind direction.
#include "ZeCubic.h"
#include "ZeVector.h"
#include "uFilter.h"

class uVolumeNoiseFilter : public uFilter {
    ZE_CLASS(uVolumeNoiseFilter, uFilter)
public:
    static constexpr const char* kVolumePath = "system\\filter\\VolumeNoise";
    /// The alpha part of the blended passes: one, one, maximum.
    static constexpr u32 kAlphaMax = 0x02A2;

    /// Loads the volume texture at once.
    uVolumeNoiseFilter();
    /// Releases the volume texture.
    ~uVolumeNoiseFilter() override;

    /// The groups "Volume Noise" and "Blend".
    void registerProperties(ZePropertyList& list) override;
    /// The noise's drift (shared with the noise fog).
    void move() override;
    /// "tCvFilterVolumeNoise" 0 (blending off) or 1 (blended) through the main colour target.
    void draw(cTrans* context) override;

    /// The camera's parameters of the noise passes: the offset, the inverse view (queued every draw), the
    /// view's forward axis and the eye.
    static void setCamera(cTrans& context, const ZeVector3& offset);
    /// `offset` += (eye - previous eye) x 1/1280 x moveScale x dt + the wind (direction x speed x dt); each
    /// component above 1 becomes -1, then each below -1 becomes 1; the previous eye becomes the eye.
    static void drift(ZeVector3& offset, ZeVector3& previousEye, const ZeVector3& eye,
                      const ZeVector4& direction, f32 speed, f32 moveScale, f32 dt);

    ZeVector4 mColor{1.0f, 1.0f, 1.0f, 1.0f};
    ZeVector3 mUVWOffset;  // within -1 to 1
    ZeVector4 mDirection{0.0f, 0.0f, 1.0f, 0.0f};
    ZeVector3 mPrevEyePos;  // the eye at the previous update
    ZeVector3 mEyePos;      // the eye at the last draw
    f32 mSpeed = 0.001f;
    f32 mTexScale = 0.4f;
    f32 mBias = 0.0f;
    f32 mMoveScale = 0.0f;
    ZeEaseCurve mEaseCurve;  // falloff about the focus depth
    f32 mDepthCenter = 0.5f;
    u32 mSrcBlend = 5;
    u32 mDstBlend = 6;
    u32 mBlendOp = 0;                          // 0: blending off
    rTexture* mpVolumeNoiseTexture = nullptr;  // one reference held
};

class uNoiseFogFilter : public uFilter {
    ZE_CLASS(uNoiseFogFilter, uFilter)
public:
    /// Loads the volume texture at once.
    uNoiseFogFilter();
    /// Releases the volume texture.
    ~uNoiseFogFilter() override;

    /// The groups "Blend", "Volume Noise", "Depth" and "Height".
    void registerProperties(ZePropertyList& list) override;
    /// The drift of the volume noise.
    void move() override;
    /// "tCvFilterVolumeNoise" 5, blended by the blend indices, through the main colour target.
    void draw(cTrans* context) override;

    ZeVector4 mColor{1.0f, 1.0f, 1.0f, 1.0f};
    ZeVector3 mUVWOffset;
    ZeVector4 mDirection{0.0f, 0.0f, 1.0f, 0.0f};
    ZeVector3 mPrevEyePos;
    ZeVector3 mEyePos;
    f32 mSpeed = 0.001f;
    f32 mTexScale = 0.4f;
    f32 mBias = 0.0f;
    f32 mMoveScale = 1.0f;
    f32 mDepthStart = 1000.0f;  // view depth
    f32 mDepthEnd = 30000.0f;
    f32 mHeightStart = 100.0f;  // world height
    f32 mHeightEnd = 0.0f;
    u32 mSrcBlend = 5;
    u32 mDstBlend = 6;
    u32 mBlendOp = 1;
    rTexture* mpVolumeNoiseTexture = nullptr;  // one reference held
};
