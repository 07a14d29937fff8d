#pragma once
// What the flat and the ocean water share: the rectangle and its grid, the shader set and textures, and the
// wave, bump, colour, specular and caustics terms, with their published groups, parameters and grid draw.
#include "ZeMatrix.h"
#include "cWaterGrid.h"

class ZeObject;
class ZeProperty;
class ZePropertyList;
class rShader;
class rTexture;

class cWaterSurface {
public:
    /// The parameters both water tables start with, in this order.
    enum SurfaceParam : u32 {
        SurfaceTime,
        SurfaceNormalMapSampler,
        SurfaceCubeMapSampler,
        SurfaceSceneBufferSampler,
        SurfaceZBufferSampler,
        SurfaceCausticsSampler,
        SurfaceBumpHeight,
        SurfaceTextureScale,
        SurfaceBumpSpeed,
        SurfaceHdrMultiplier,
    };

    /// Whether the parameters of `Water` start with the `SurfaceParam` entries.
    template <class Water>
    static constexpr bool sharesSurfaceParams() {
        return u32(Water::ParamTime) == SurfaceTime &&
               u32(Water::ParamNormalMapSampler) == SurfaceNormalMapSampler &&
               u32(Water::ParamCubeMapSampler) == SurfaceCubeMapSampler &&
               u32(Water::ParamSceneBufferSampler) == SurfaceSceneBufferSampler &&
               u32(Water::ParamZBufferSampler) == SurfaceZBufferSampler &&
               u32(Water::ParamCausticsSampler) == SurfaceCausticsSampler &&
               u32(Water::ParamBumpHeight) == SurfaceBumpHeight &&
               u32(Water::ParamTextureScale) == SurfaceTextureScale &&
               u32(Water::ParamBumpSpeed) == SurfaceBumpSpeed &&
               u32(Water::ParamHdrMultiplier) == SurfaceHdrMultiplier;
    }

    /// The rectangle at `pos`.
    explicit cWaterSurface(const ZeVector3& pos) : mPos(pos) {}

    /// The counts clamped to 1..96; the grid made again.
    void setDivideNum(s32 x, s32 z);
    const cWaterGrid& getGrid() const { return mGrid; }
    rShader* getShader() const { return mpShader; }
    u32 getTechnique() const { return mTechnique; }

    ZeVector3 mPos;
    s32 mDivideX = 16, mDivideZ = 16;
    f32 mSize_X = 1600.0f, mSize_Z = 1600.0f;
    ZeMatrix mWorldMatrix = ZeMatrix::identity();
    f32 mBumpHeight = 0.2f;
    f32 mTextureScale_X = 8.0f, mTextureScale_Z = 4.0f;
    f32 mBumpSpeed_X = -0.05f, mBumpSpeed_Z = 0.0f;
    f32 mFresnelBias = 0.0f, mFresnelFactor = 0.0f, mHdrMultiplier = 1.0f;
    u32 mReflectionColor = 0xFFFFFFFF, mShallowColor = 0xFF008080, mDeepColor = 0xFF000010;
    f32 mReflectionAmount = 1.0f, mWaterAmount = 1.0f;
    f32 mWaveAmp = 0.5f, mWaveFreq = 0.1f;
    f32 mTimer = 0.0f;  // wrapped by each water's period
    f32 mCubeMapLod = 0.0f;
    ZeVector4 mCausticsColor{1.0f, 1.0f, 1.0f, 1.0f};
    f32 mCausticsScale = 1000.0f, mCausticsFluctuation = 0.0f;
    bool mBackfaceCubeMapEnable = true;

protected:
    /// Publishes the group "Geometry" for `owner` up to the wave terms: the position, the size, the entry
    /// `divideNum` of the grid's counts, and the wave's amplitude and frequency.
    void registerGeometry(ZePropertyList& list, ZeObject* owner, const ZeProperty& divideNum);
    /// Publishes the group "Texture" for `owner`: the three textures, the bump height, the texture scale,
    /// the bump speed and the cube map's level.
    void registerTexture(ZePropertyList& list, ZeObject* owner);
    /// Publishes the group "Specular Material": the Fresnel terms, the HDR multiplier and the amounts.
    void registerSpecular(ZePropertyList& list, ZeObject* owner);
    /// Gives back the shader set and the textures.
    void releaseSurface();
    /// The world matrix: the rectangle's size, at `height`.
    void setWorld(f32 height);
    /// The clock, the world, the normal map, the cube map (the shader system's default cube while none is
    /// set), the bump terms, the cube map's level at parameter `cubeMapLod`, the Fresnel factor and the HDR
    /// multiplier; `param` holds the table's handles, in `SurfaceParam` order first.
    void setSurfaceParameters(cTrans& trans, const u32* param, u32 cubeMapLod);
    /// The grid's strip in `pass` of the technique with the blend and raster words.
    void drawSurface(cTrans& trans, u32 pass, u32 blendWord, u32 rasterWord);

    rShader* mpShader = nullptr;  // one reference held
    u32 mTechnique = 0;
    rTexture* mpNormalmapTex = nullptr;  // one reference held each
    rTexture* mpCubemapTex = nullptr;
    rTexture* mpCausticsTex = nullptr;
    cWaterGrid mGrid;
};
