#pragma once
// A rectangle of water drawn as a divided grid whose waves the shader computes, rising and falling with a
// tide; it refracts the scene behind it through a sub-scene of its own and, with the camera at or under
// the surface, tints the view with an underwater filter.
#include "ZeMatrix.h"
#include "cTrans.h"
#include "cWaterSurface.h"
#include "uWater.h"

class rShader;
class rTexture;
class uCamera;

class uFlatWater : public uWater, public cWaterSurface {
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
    /// The strip's index count: 2 z (x + 2) - 2.
    u32 getIndexNum() const { return mGrid.getIndexNum(); }
    cTrans::Texture* getSceneTex() const { return mpSceneTex; }
    cTrans::Texture* getDepthTex() const { return mpDepthTex; }
    rTexture* getNormalmapTex() const { return mpNormalmapTex; }
    u32 getParam(Param param) const { return mParam[param]; }

    u32 mWaterFogColor = 0xFF008080;
    u32 mAirFogColor = 0xFF808080;
    f32 mWaterFogStart = 0.0f, mWaterFogEnd = 10000.0f;
    f32 mAirFogStart = 1000000.0f, mAirFogEnd = 1000000.0f;
    f32 mTideAmp = 0.0f, mTideFreq = 1.0f;
    ZeVector4 mRefractionAmp{0.1f, 0.1f, 0.0f, 0.0f};
    ZeVector4 mRefractionScale{1.0f, 1.0f, 0.0f, 0.0f};
    ZeVector4 mFlexibility{1.333f, 1.333f, 0.0f, 0.0f};
    bool mFilterEnable = true;
    u32 mFilterPriority = 4;
    f32 mCausticsStart = 0.0f, mCausticsEnd = 1000.0f;
    f32 mClipHeight = 10.0f;

private:
    void setDivideSize(Divide divide) { setDivideNum(divide.mX, divide.mZ); }
    /// The refraction sub-scene `number` seen from eye height `eye` over level `level`.
    void drawRefraction(cTrans& trans, u32 number, f32 eye, f32 level);
    void setParameters(cTrans& trans, const uCamera& camera, f32 level);
    /// The strip of the grid at group `keyPass` and `order`, in `pass` with the raster word.
    void drawGrid(cTrans& trans, u32 keyPass, u32 pass, u32 rasterWord, u32 order = kOrder);
    void drawFilter(cTrans& trans);

    u32 mParam[ParamNum] = {};
    cTrans::Texture* mpSceneTex = nullptr;
    cTrans::Texture* mpDepthTex = nullptr;  // the other program's refraction depth; none here without it
};
