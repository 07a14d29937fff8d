#pragma once
// Base of the water units: drawn in a viewport's main scene only, never in the refraction and reflection
// sub-scenes they record themselves.
#include "ZeMatrix.h"
#include "cUnit.h"
#include "sShader.h"

class cTrans;
class rShader;
class uCamera;

class uWater : public cUnit {
    ZE_CLASS(uWater, cUnit)
public:
    /// Draw-pass byte 1, view mask 15.
    uWater();
    ~uWater() override = default;

    /// The unit's list, then "mFog" and "mRenderType".
    void registerProperties(ZePropertyList& list) override;

    /// Red, green and blue of 0xAARRGGBB over 255, and `w`.
    static ZeVector4 colourOf(u32 argb, f32 w);
    /// All four channels of 0xAARRGGBB over 255.
    static ZeVector4 colourWithAlpha(u32 argb) { return colourOf(argb, f32(argb >> 24) / 255.0f); }
    /// The world height of the eye of a view matrix: -(t . r1), t its translation row.
    static f32 eyeHeight(const ZeMatrix& view);

    /// The target position of viewport 0's camera; the origin without one.
    static ZeVector3 viewportTarget();
    /// The water samplers' settings: the normal map and caustics filtered linearly with mips, the cube
    /// linearly without mip blending and clamped, the scene and depth copies by point, clamped.
    static void setSamplers(u32 normalMap, u32 cubeMap, u32 sceneBuffer, u32 zBuffer, u32 caustics);

    /// A shader parameter's name and type.
    struct ShaderParam {
        const char* mpName;
        sShader::ParamType mType;
    };
    /// Raster words of the surface seen from above and from below and of the filter pass, and the pass
    /// byte of the refraction sub-scene.
    static constexpr u32 kTopRaster = 0x25D042A3;
    static constexpr u32 kUnderRaster = 0x25D842A3;
    static constexpr u32 kFilterRaster = 0x05C842A0;

    u8 mIsReady = 0;
    bool mFog = true;
    u32 mRenderType = 2;

protected:
    /// Loads the shader set at `path` into `shader`, and the technique `techniqueName` and the `paramNum`
    /// parameters of `params` into `technique` and `param`, then sets the samplers of the surface entries
    /// that `param` starts with (`cWaterSurface::SurfaceParam`); nothing without a shader system.
    static void loadShader(const char* path, const char* techniqueName, const ShaderParam* params,
                           u32 paramNum, rShader*& shader, u32& technique, u32* param);
    /// The camera of the context's viewport and its view matrix in `view`; null without a camera system or
    /// a camera there.
    static const uCamera* viewCamera(const cTrans& context, ZeMatrix& view);
    /// Opens refraction sub-scene `number` named `name` with the current camera, group 0 at `order`; false
    /// when it does not open.
    static bool beginRefraction(cTrans& trans, u32 number, const char* name, u32 order);
    /// The units of the refraction pass into the open sub-scene, then group 11 at `order`.
    static void drawRefractionUnits(cTrans& trans, u32 order);
};
