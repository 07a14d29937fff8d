#pragma once
// A rectangle of water drawn as a divided grid whose waves the shader computes, rising and falling with a
// tide; it refracts the scene behind it through a sub-scene of its own and, with the camera at or under
// the surface, tints the view with an underwater filter.
#include "ZeMatrix.h"
#include "cTrans.h"
#include "cWaterGrid.h"
#include "uWater.h"

class rShader;
class rTexture;
class uCamera;

class uFlatWater : public uWater {
    ZE_CLASS(uFlatWater, uWater)
public:
    static constexpr const char* kShaderPath = "system\\cvshader\\CvFlatWater";
    static constexpr const char* kNormalMapPath = "sample\\texture\\waves2_NM";
    static constexpr u32 kOrder = 0x8000;
    /// The parameters, in the order they are named.
    enum Param : u32 {
        ParamTime,
        ParamNormalMapSampler,
        ParamCubeMapSampler,
        ParamSceneBufferSampler,
        ParamZBufferSampler,
        ParamCausticsSampler,
        ParamBumpHeight,
        ParamTextureScale,
        ParamBumpSpeed,
        ParamHdrMultiplier,
        ParamDeepColor,
        ParamShallowColor,
        ParamFogColor,
        ParamFogStartEnd,
        ParamReflectionColor,
        ParamCausticsColor,
        ParamReflectionAmount,
        ParamAmount,
        ParamAmp,
        ParamFreq,
        ParamBackfaceCubeMapEnable,
        ParamCubeMapLod,
        ParamRefractionAmp,
        ParamRefractionScale,
        ParamNearPlane,
        ParamFarPlane,
        ParamFlexibility,
        ParamFilterEnable,
        ParamHeight,
        ParamFilterRange,
        ParamCausticsParameter,
        ParamNum
    };
    struct Divide {
        s32 mX, mZ;
    };

    /// Loads the shader set, names its technique and parameters, sets the samplers, builds the 16 x 16 grid
    /// and the refraction targets; the rectangle starts at viewport 0's camera target.
    uFlatWater();
    /// Releases the shader set, the declaration, the targets, the textures and the grid.
    ~uFlatWater() override;

    /// `uWater`'s list, then the groups "Geometry" to "Filter" and "Map".
    void registerProperties(ZePropertyList& list) override;
    /// The default normal map when none is set.
    void init() override;
    /// The clock and the world matrix at the tide's height.
    void move() override;
    /// The refraction sub-scene, the depth pass, the faces the camera can see and the underwater filter.
    void draw(cTrans* context) override;

    /// The water level now: the tide's sine over the base height.
    f32 getWaveHeight() const;
    /// On when the level is at or above the camera.
    void setFilterEnable(bool on) { mFilterEnable = on; }
    bool isFilterEnable() const { return mFilterEnable; }
    Divide getDivideNum() const { return {mDivideX, mDivideZ}; }
    /// The counts clamped to 1..96; the grid made again.
    void setDivideNum(s32 x, s32 z);
    /// The strip's index count: 2 z (x + 2) - 2.
    u32 getIndexNum() const { return mGrid.getIndexNum(); }
    const cWaterGrid& getGrid() const { return mGrid; }
    cTrans::Texture* getSceneTex() const { return mpSceneTex; }
    cTrans::Texture* getDepthTex() const { return mpDepthTex; }
    rTexture* getNormalmapTex() const { return mpNormalmapTex; }
    rShader* getShader() const { return mpShader; }
    u32 getTechnique() const { return mTechnique; }
    u32 getParam(Param param) const { return mParam[param]; }

    ZeVector3 mPos;
    s32 mDivideX = 16, mDivideZ = 16;
    f32 mSize_X = 1600.0f, mSize_Z = 1600.0f;
    ZeMatrix mWorldMatrix = ZeMatrix::identity();
    f32 mBumpHeight = 0.2f;
    f32 mTextureScale_X = 8.0f, mTextureScale_Z = 4.0f;
    f32 mBumpSpeed_X = -0.05f, mBumpSpeed_Z = 0.0f;
    f32 mFresnelBias = 0.0f, mFresnelFactor = 0.0f;
    f32 mHdrMultiplier = 1.0f;
    u32 mReflectionColor = 0xFFFFFFFF;
    u32 mShallowColor = 0xFF008080;
    u32 mDeepColor = 0xFF000010;
    u32 mWaterFogColor = 0xFF008080;
    u32 mAirFogColor = 0xFF808080;
    f32 mWaterFogStart = 0.0f, mWaterFogEnd = 10000.0f;
    f32 mAirFogStart = 1000000.0f, mAirFogEnd = 1000000.0f;
    f32 mReflectionAmount = 1.0f;
    f32 mWaterAmount = 1.0f;
    f32 mWaveAmp = 0.5f, mWaveFreq = 0.1f;
    f32 mTideAmp = 0.0f, mTideFreq = 1.0f;
    f32 mTimer = 0.0f;  // in [0, 1800)
    f32 mCubeMapLod = 0.0f;
    ZeVector4 mRefractionAmp{0.1f, 0.1f, 0.0f, 0.0f};
    ZeVector4 mRefractionScale{1.0f, 1.0f, 0.0f, 0.0f};
    ZeVector4 mFlexibility{1.333f, 1.333f, 0.0f, 0.0f};
    bool mFilterEnable = true;
    u32 mFilterPriority = 4;
    ZeVector4 mCausticsColor{1.0f, 1.0f, 1.0f, 1.0f};
    f32 mCausticsScale = 1000.0f, mCausticsFluctuation = 0.0f;
    f32 mCausticsStart = 0.0f, mCausticsEnd = 1000.0f;
    bool mBackfaceCubeMapEnable = true;
    f32 mClipHeight = 10.0f;

private:
    void setDivideSize(Divide divide) { setDivideNum(divide.mX, divide.mZ); }
    /// The refraction sub-scene `number` seen from eye height `eye` over level `level`.
    void drawRefraction(cTrans& trans, u32 number, f32 eye, f32 level);
    void setParameters(cTrans& trans, const uCamera& camera, f32 level);
    /// The strip of the grid at group `keyPass` and `order`, in `pass` with the raster word.
    void drawGrid(cTrans& trans, u32 keyPass, u32 pass, u32 rasterWord, u32 order = kOrder);
    void drawFilter(cTrans& trans);

    rShader* mpShader = nullptr;  // one reference held
    u32 mTechnique = 0;
    u32 mParam[ParamNum] = {};
    rTexture* mpNormalmapTex = nullptr;  // one reference held each
    rTexture* mpCubemapTex = nullptr;
    rTexture* mpCausticsTex = nullptr;
    rTexture* mpDefaultCube = nullptr;
    cWaterGrid mGrid;
    cTrans::Texture* mpSceneTex = nullptr;
    cTrans::Texture* mpDepthTex = nullptr;  // the other program's refraction depth; none here without it
};
