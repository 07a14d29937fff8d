#pragma once
// A rectangle of open water: the flat water's grid and shader waves without a tide, with optional
// refraction, a simple transparency, scattering terms and an underwater filter that marks the surface in
// the stencil buffer; the processor can evaluate its wave height at any point.
#include "ZeMatrix.h"
#include "cTrans.h"
#include "cWaterSurface.h"
#include "uWater.h"

class rShader;
class rTexture;
class uCamera;

class uOceanWater : public uWater, public cWaterSurface {
    ZE_CLASS(uOceanWater, uWater)
public:
    static constexpr const char* kShaderPath = "system\\cvshader\\CvWater";
    static constexpr f32 kTimerWrap = 154.65846252441406f;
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
        ParamReflectionColor,
        ParamCausticsColor,
        ParamReflectionAmount,
        ParamAmount,
        ParamAmp,
        ParamFreq,
        ParamTransparency,
        ParamScattering,
        ParamDepthEnable,
        ParamBackfaceCubeMapEnable,
        ParamCubeMapLod,
        ParamRefractionAmp,
        ParamRefractionScale,
        ParamFilterEnable,
        ParamFilterHeightOffset,
        ParamFilterRange,
        ParamCausticsEnable,
        ParamCausticsScale,
        ParamCausticsFluctuation,
        ParamNum
    };
    struct Divide {
        s32 mX, mZ;
    };

    /// Loads the shader set, names its technique and parameters, sets the samplers and builds the 16 x 16
    /// grid; the rectangle starts at viewport 0's camera target. The scene texture waits for a flag.
    uOceanWater();
    /// Releases the shader set, the scene texture, the textures and the grid.
    ~uOceanWater() override;

    /// `uWater`'s list, then the groups "Geometry" to "Filter".
    void registerProperties(ZePropertyList& list) override;
    /// The default normal map when none is set.
    void init() override;
    /// The clock and the world matrix.
    void move() override;
    /// The refraction sub-scene, the faces the camera can see and the stencil filter.
    void draw(cTrans* context) override;

    /// The processor's wave height at the world point's x and z.
    f32 getWaveHeightAt(const ZeVector3& point) const;
    bool getRefractEnable() const { return mRefractEnable; }
    /// Store the flag; the scene texture is made while either flag is on and released when both are off.
    void setRefractEnable(bool on);
    bool getFilterEnable() const { return mFilterEnable; }
    void setFilterEnable(bool on);
    Divide getDivideNum() const { return {mDivideX, mDivideZ}; }
    /// The filter's height offset for a camera: `mFilterHeightOffset` below the waves; else 0 when the
    /// camera's near point lies within 10 of the wave surface, otherwise signed by the side it lies on.
    f32 filterHeightOffset(const ZeMatrix& view, f32 nearPlane, bool below) const;

    cTrans::Texture* getSceneTexture() const { return mpSceneTexture; }
    u32 getParam(Param param) const { return mParam[param]; }

    f32 mTransparency = 1000.0f;
    bool mDepthEnable = false;
    f32 mRefractionAmp = 0.1f, mRefractionScale = 1.0f;
    u32 mFilterPriority = 16;
    u32 mFilterStencilBit = 0;
    f32 mFilterHeightOffset = 10.0f;
    f32 mOutScattering = 1000.0f, mInScattering = 2000.0f;
    bool mCausticsEnable = false;

private:
    void setDivideSize(Divide divide) { setDivideNum(divide.mX, divide.mZ); }
    void updateSceneTexture();
    void drawRefraction(cTrans& trans, u32 number);
    void setParameters(cTrans& trans, const uCamera& camera);
    void drawFilter(cTrans& trans, const ZeMatrix& view, f32 nearPlane, bool below);
    /// The strip in `pass` with the blend and raster words.
    void drawGrid(cTrans& trans, u32 pass, u32 blendWord, u32 rasterWord);
    /// A full-screen pass over the viewport in `pass`.
    void drawScreen(cTrans& trans, u32 pass, u32 rasterWord);

    bool mRefractEnable = false;
    bool mFilterEnable = false;
    u32 mParam[ParamNum] = {};
    cTrans::Texture* mpSceneTexture = nullptr;
};
