#pragma once
// Motion blur of the camera and of moving models: a full-scene blur from depth and the previous camera, a
// stretch blur in which the models draw their velocity, and at the highest quality a point accumulation
// that stretches every pixel along its velocity into a half-size buffer; "MotionBlurQuality" chooses.
#include "ZeVector.h"
#include "uFilter.h"

class uMotionBlurFilter : public uFilter {
    ZE_CLASS(uMotionBlurFilter, uFilter)
public:
    enum Quality : u32 { QualityNone, QualityLow, QualityMedium, QualityHigh, QualityDX10 };

    /// Takes the pooled scene copy.
    uMotionBlurFilter();
    /// Gives every target back.
    ~uMotionBlurFilter() override;

    /// The targets (Direct3D 10), then the groups "Common", "FullScene Blur", "Stretch Blur" and "I2G Blur".
    void registerProperties(ZePropertyList& list) override;
#if ZE_DX10
    /// Makes the accumulation buffer and the velocity map at DX10 quality, gives them back at any other.
    void move3() override;
#endif
    /// The stretch path at qualities 1 to 3, the accumulation path at 4 (Direct3D 10 only); only in the
    /// ordinary scene pass.
    void draw(cTrans* context) override;

    /// The factor vectors of the three blurs.
    ZeVector4 getFullSceneFactor() const;
    ZeVector4 getStretchFactor() const;
    ZeVector4 getAccumulationFactor() const;

    cTrans::Texture* mpTempTexture = nullptr;  // pooled "TempScene" of "uMotionBlurFilter"
    f32 mDepthLimit = 3000.0f;
    s32 mSamplingLevel = 0;
    f32 mFinalBlurStart = 0.02f;
    f32 mFBLimit = 0.05f;
    f32 mFBScale = 0.5f;
    f32 mFBDepthBias = 20.0f;
    bool mStretchBlur = true;
    bool mFrameRateAdjust = true;
    f32 mSBLimit = 100.0f;
    f32 mSBScale = 0.5f;
    f32 mSBDepthBias = 20.0f;
    f32 mI2GLimite = 128.0f;
    f32 mI2GDepthLimite = 3000.0f;
    f32 mI2GDepthBias = 100.0f;
    bool mDisableCamera = false;
#if ZE_DX10
    cTrans::Texture* mpAccBuf = nullptr;       // pooled "AccBuf", half size, DX10 quality only
    cTrans::Texture* mpVelocityMap = nullptr;  // pooled "VelocityMap", DX10 quality only
#endif

private:
    static u32 quality();
    /// Step F: the full-scene blur into the scene copy, stamping stencil 0.
    void fullScene(cTrans& trans, cTrans::TextureBase* screen, cTrans::TextureBase* depth);
    /// Step Z: the models draw their velocity stamping stencil 1; the key moves after their draws.
    void velocities(cTrans& trans, u32 passCode, u32 priority);
    /// The pixels still at stencil 0 from the full-scene blur, over `viewport` of a `w` x `h` target with
    /// the raster word.
    void fillStill(cTrans& trans, const cTrans::Rect& viewport, cTrans::TextureBase* depth, s32 w, s32 h,
                   u32 rasterWord);
    void drawStretched(cTrans& trans, u32 level);
#if ZE_DX10
    void drawAccumulated(cTrans& trans);
#endif
};
