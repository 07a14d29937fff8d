#pragma once
// The analogue-television look: animated luminance and chroma noise, scanlines through a mask, a dark band
// rolling down the screen and random bursts of horizontal and vertical sync noise.
#include "ZeVector.h"
#include "uFilter.h"

class uTVNoiseFilter : public uFilter {
    ZE_CLASS(uTVNoiseFilter, uFilter)
public:
    static constexpr const char* kNoisePath = "system\\filter\\TVNoise";
    static constexpr const char* kMaskPath = "system\\filter\\TVMask";
    /// The band's blend: colour by source alpha over the picture, alpha kept at its maximum.
    static constexpr u32 kBandBlend = 0x02A20625;

    /// Loads the noise and mask textures at once.
    uTVNoiseFilter();
    /// Releases both textures.
    ~uTVNoiseFilter() override;

    /// The groups "TV Noise", "Scanline", "CRT Flicker" and "Shock Noise", then a group end.
    void registerProperties(ZePropertyList& list) override;
    /// Once per frame, from the engine's global generator in a fixed order: the noise offset, the band's
    /// fall and the sync bursts.
    void move() override;
    /// The noise pass "tCvFilterTVNoise" 0 through the main colour target, then the band quads (pass 1)
    /// straight into the screen texture.
    void draw(cTrans* context) override;

    ZeVector3 mNoisyUVOffset;
    bool mRandomUVOffset = true;
    f32 mNoisePower = 0.15f;
    f32 mNoisePowerCroma = 0.25f;  // relative to mNoisePower
    f32 mScaleY = 1.0f;
    f32 mScaleCrCb = 0.25f;
    u32 mScanlineSize = 1;  // pixels
    f32 mScanlineAlpha = 0.5f;
    rTexture* mpTVNoiseTexture = nullptr;  // one reference held
    rTexture* mpTVMaskTexture = nullptr;   // one reference held
    bool mEnableBlankScan = true;
    f32 mBlankPos = 0.0f;      // pixels from the bottom of the screen
    f32 mBlankSpeed = 144.0f;  // pixels per frame
    u8 mBlankAlpha = 32;
    f32 mBlankSize = 360.0f;     // pixels
    f32 mShockNoiseFreq = 0.0f;  // chance per frame, 0 to 1
    f32 mHSyncNoiseAmplitude = 0.0f;
    f32 mVSyncNoiseAmplitude = 0.0f;
    f32 mShockDetailReduction = 1.0f;
    f32 mHSyncBlankWidth = 0.2f;
    f32 mVSyncBlankWidth = 0.2f;
    ZeVector4 mVSyncBlankColor;
    u32 mShockFrames = 0;  // frames left in the burst
    f32 mShockHSync = 0.0f;
    f32 mShockVSync = 0.0f;
    ZeVector4 mShockNoise;  // sent as "gCvTVNoiseHVSync"
};
