#pragma once
// Depth of field: the view's image blurred by distance from a focal plane, at half resolution (downsample,
// repeated Gaussian blur, composite by circle of confusion) or at full resolution (aperture-shaped sprites
// accumulated additively), as the "FilterQuality" setting chooses.
#include "ZeVector.h"
#include "uFilter.h"

class uCamera;

class uDOFFilter : public uFilter {
    ZE_CLASS(uDOFFilter, uFilter)
public:
    static constexpr const char* kDiaphragmPath = "system\\texture\\diaphragm_MM";
    /// The full-resolution sprites' additive blend, the accumulation's raster word, the composite's words.
    static constexpr u32 kAddBlend = 0x02220222;
    static constexpr u32 kSpriteRaster = 0x03C80420;
    static constexpr u32 kCompositeRaster = 0x07C80440;
    static constexpr u32 kCompositeBlend = 0x02A20625;

    /// The aperture shape, loaded at once.
    uDOFFilter();
    /// Gives the targets back and releases the aperture.
    ~uDOFFilter() override;

    /// "mType", then the groups "Bluring", "Depth of field", "Details" and "GS DOF".
    void registerProperties(ZePropertyList& list) override;
    /// Takes and gives back the targets of the pipeline "FilterQuality" chooses.
    void move3() override;
    /// The half-resolution pipeline at "FilterQuality" 1, the full-resolution one at 2, nothing otherwise.
    void draw(cTrans* context) override;

    /// Device depths (0..1) of the near, focal and far distances seen by `camera`; the far one is kept above
    /// the near one.
    struct Depths {
        f32 mNear = 0.0f, mFocus = 0.0f, mFar = 0.0f;
    };
    static Depths depthsOf(const ZeMatrix& view, const ZeMatrix& proj, f32 nearDistance, f32 focal,
                           f32 farDistance);

    // Accessor properties.
    u32 getBlurCount() const { return mBlurCount; }
    void setBlurCount(u32 count) { mBlurCount = count; }
    f32 getFocal() const { return mFocal; }
    void setFocal(f32 value) { mFocal = value; }
    f32 getNear() const { return mNear; }
    /// Not beyond the focus, not nearer than viewport 0's camera's near plane, not below 0.
    void setNear(f32 value);
    f32 getFar() const { return mFar; }
    /// Not nearer than the focus, not beyond viewport 0's camera's far plane.
    void setFar(f32 value);
    cTrans::Texture* getTarget(u32 index) const { return mpTempTexture[index]; }

    u32 mBlurCount = 1;
    u32 mType = 1;      // composite pass mType + 3; 0 also sends the circle of confusion
    u32 mBlurType = 2;  // 0 and 1 fixed steps (passes 1, 2), 2 a step growing per pass
    ZeVector3 mGradateColor{1.0f, 1.0f, 1.0f};
    f32 mBlurSize = 1.0f;
    f32 mAperture = 1.0f;
    f32 mFocalLength = 0.8f;
    f32 mLowCoCScale = 1.0f;
    f32 mCoCScale = 0.95375597f;  // derived by every half-resolution draw
    f32 mCoCBias = 0.267385f;
    f32 mFarBlurLimit = 1.0f;
    f32 mNearBlurLimit = 1.0f;
    f32 mNear = 200.0f;
    f32 mFar = 200000.0f;
    f32 mFocal = 1000.0f;
    cTrans::Texture* mpTempAccTexture = nullptr;  // pooled "TempTexture" of the full-resolution pipeline
    rTexture* mpDiaphragm = nullptr;              // one reference held

private:
    /// The camera of the context's viewport; null without one.
    static uCamera* cameraOf(const cTrans& context);
    void drawHalf(cTrans& trans, uCamera& camera);
    void drawFull(cTrans& trans, uCamera& camera);

    cTrans::Texture* mpTempTexture[2] = {};  // pooled "TempTexture00" and "TempTexture01"
};
