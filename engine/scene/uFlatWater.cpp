/*
 * Draws a water plane in two steps: the scene on the far side of the surface goes into a texture
 * as a refraction sub-scene, then the grid is drawn sampling that texture. The timer advanced by
 * move gives the wave height, and draw takes that height once and uses it for the side of the eye,
 * the clip plane, the fog and the shader constants, so they agree within a frame. An eye close to
 * the surface gets both the top and the underside. Unless the eye is clearly above, an optional
 * screen filter follows.
 */
#include "uFlatWater.h"

#include "ZeProperty.h"
#include "cRenderRelease.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uCamera.h"
#include "uFilter.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uFlatWater, uWater, Unit)

namespace {

using P = ZeProperty;
#if ZE_DX10
constexpr u32 kDepthRaster = 0x27C842A3;
#else
constexpr u32 kDepthRaster = 0x240842A3;  // depth only: no colour writes, no culling
#endif
constexpr u32 kFilterBlend = 0x02A20225;

// Row order matters: loadShader fills mParam from this table, and the code below reads mParam by
// the Param enumerators. A new row needs its enumerator at the same position.
constexpr uWater::ShaderParam kFlatWaterParams[uFlatWater::ParamNum] = {
    {"CvFlatWaterTime", sShader::TypeFloat},
    {"CvFlatWaterNormalMapSampler", sShader::TypeSampler},
    {"CvFlatWaterCubeMapSampler", sShader::TypeSampler},
    {"CvFlatWaterSceneBufferSampler", sShader::TypeSampler},
    {"CvFlatWaterZBufferSampler", sShader::TypeSampler},
    {"CvFlatWaterCausticsSampler", sShader::TypeSampler},
    {"CvFlatWaterBumpHeight", sShader::TypeFloat},
    {"CvFlatWaterTextureScale", sShader::TypeFloat4},
    {"CvFlatWaterBumpSpeed", sShader::TypeFloat4},
    {"CvFlatWaterHdrMultiplier", sShader::TypeFloat},
    {"CvFlatWaterDeepColor", sShader::TypeFloat4},
    {"CvFlatWaterShallowColor", sShader::TypeFloat4},
    {"CvFlatWaterFogColor", sShader::TypeFloat4},
    {"CvFlatWaterFogStartEnd", sShader::TypeFloat4},
    {"CvFlatWaterReflectionColor", sShader::TypeFloat4},
    {"CvFlatWaterCausticsColor", sShader::TypeFloat4},
    {"CvFlatWaterReflectionAmount", sShader::TypeFloat},
    {"CvFlatWaterAmount", sShader::TypeFloat},
    {"CvFlatWaterAmp", sShader::TypeFloat},
    {"CvFlatWaterFreq", sShader::TypeFloat},
    {"CvFlatWaterBackfaceCubeMapEnable", sShader::TypeBool},
    {"CvFlatWaterCubeMapLod", sShader::TypeFloat},
    {"CvFlatWaterRefractionAmp", sShader::TypeFloat4},
    {"CvFlatWaterRefractionScale", sShader::TypeFloat4},
    {"CvFlatWaterNearPlane", sShader::TypeFloat},
    {"CvFlatWaterFarPlane", sShader::TypeFloat},
    {"CvFlatWaterFlexibility", sShader::TypeFloat4},
    {"CvFlatWaterFilterEnable", sShader::TypeBool},
    {"CvFlatWaterHeight", sShader::TypeFloat},
    {"CvFlatWaterFilterRange", sShader::TypeFloat4},
    {"CvFlatWaterCausticsParameter", sShader::TypeFloat4},
};

// The base class gets this class's mParam array in setSurfaceParameters, so the parameters both
// use must sit at matching indices.
static_assert(cWaterSurface::sharesSurfaceParams<uFlatWater>());

rTexture* loadTexture(const char* path) { return uFilter::loadTexture(path); }

}  // namespace

uFlatWater::uFlatWater() : cWaterSurface(viewportTarget()) {
    loadShader(kShaderPath, "CvFlatWater", kFlatWaterParams, ParamNum, mpShader, mTechnique, mParam);
    setDivideNum(16, 16);
    // The targets take the buffer size at the moment of construction, and without a renderer none
    // are made, so the renderer has to exist before the unit.
    if (sRender* render = sRender::spInstance) {
        const u32 width = u32(render->getBufferWidth()), height = u32(render->getBufferHeight());
        mpSceneTex = new cTrans::Texture(width, height, 1, uFilter::kTargetFormat,
                                         cTrans::Element::FlagRenderTarget | cTrans::Element::FlagScreenSize,
                                         uFilter::kBlack);
#if ZE_DX10
        mpDepthTex = new cTrans::Texture(width, height, 1, uFilter::kTargetFormat,
                                         cTrans::Element::FlagRenderTarget, uFilter::kBlack);
#endif
    }
    mIsReady = 1;
}

uFlatWater::~uFlatWater() {
    releaseSurface();
    releaseElementToRenderer(mpSceneTex);
    releaseElementToRenderer(mpDepthTex);
}

void uFlatWater::registerProperties(ZePropertyList& list) {
    uWater::registerProperties(list);
    using U = uFlatWater;
    auto f32Entry = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
    auto colour = [&](const char* name, u32* field) { list.add(P(name, P::TypeColor, 0, this, field)); };
    auto vector = [&](const char* name, ZeVector4* field) {
        list.add(P(name, P::TypeVector4, 0, this, field));
    };
    registerGeometry(list, this,
                     P("Divide Num", P::TypeSize, 0, this, zePropertyGetter<&U::getDivideNum>,
                       zePropertySetter<&U::setDivideSize>));
    f32Entry("mTideAmp", &mTideAmp);
    f32Entry("mTideFreq", &mTideFreq);
    f32Entry("mTimer", &mTimer);
    registerTexture(list, this);
    list.addGroup(this, "Color");
    colour("mReflectionColor", &mReflectionColor);
    colour("mDeepColor", &mDeepColor);
    colour("mShallowColor", &mShallowColor);
    colour("mWaterFogColor", &mWaterFogColor);
    colour("mAirFogColor", &mAirFogColor);
    f32Entry("mWaterFogStart", &mWaterFogStart);
    f32Entry("mWaterFogEnd", &mWaterFogEnd);
    f32Entry("mAirFogStart", &mAirFogStart);
    f32Entry("mAirFogEnd", &mAirFogEnd);
    vector("mCausticsColor", &mCausticsColor);
    registerSpecular(list, this);
    list.addGroup(this, "Refraction");
    vector("mFlexibility", &mFlexibility);
    vector("mRefractionAmp", &mRefractionAmp);
    vector("mRefractionScale", &mRefractionScale);
    list.add(P("mBackfaceCubeMapEnable", P::TypeBool, 0, this, &mBackfaceCubeMapEnable));
    f32Entry("mClipHeight", &mClipHeight);
    list.addGroup(this, "Filter");
    list.add(P("mFilterEnable", P::TypeBool, 0, this, &mFilterEnable));
    list.add(P("mFilterPriority", P::TypeU32, 0, this, &mFilterPriority));
    f32Entry("mCausticsScale", &mCausticsScale);
    f32Entry("mCausticsFluctuation", &mCausticsFluctuation);
    f32Entry("mCausticsStart", &mCausticsStart);
    f32Entry("mCausticsEnd", &mCausticsEnd);
    list.addGroupEnd(this);
    list.addGroup(this, "Map");
    // The targets are made by the constructor and owned here, so they are listed for inspection
    // only.
    constexpr u16 kMap = P::FlagReadOnly | P::FlagNoWrite;
    list.add(P("mpSceneTex", P::TypeClassRef, kMap, this, &mpSceneTex));
#if ZE_DX10
    list.add(P("mpDepthTex", P::TypeClassRef, kMap, this, &mpDepthTex));
#endif
    list.addGroupEnd(this);
}

void uFlatWater::init() {
    // A normal map that is already set is kept. One is required, as draw() does nothing without
    // it.
    if (!mpNormalmapTex)
        mpNormalmapTex = loadTexture(kNormalMapPath);
}

// One tide cycle lasts 1 / mTideFreq of timer. With mTideAmp 5, mTideFreq 0.25 and mTimer 1 the
// sine is at its peak, and the level is mPos.y + 5.
f32 uFlatWater::getWaveHeight() const { return std::sin(mTimer * mTideFreq * 6.283185f) * mTideAmp + mPos.y; }

void uFlatWater::move() {
    // The wrap keeps the float timer small enough to stay precise. The tide passes it without a
    // jump when mTideFreq * 1800 is whole: 0.25 gives 450 full cycles.
    mTimer = std::fmod(mTimer + getDeltaTime() * 0.01f, 1800.0f);
    setWorld(getWaveHeight());
}

void uFlatWater::draw(cTrans* context) {
    if (!context || !mpNormalmapTex || !mpShader)
        return;
    ZeMatrix view;
    const uCamera* camera = viewCamera(*context, view);
    if (!camera)
        return;
    cTrans& trans = *context;
    // Within two near-plane distances of the surface the near plane may cut through it, so neither
    // flag is set and both sides are drawn. With the level at 100 and a near plane of 1, `above`
    // needs an eye over 102 and `below` one under 98. The two are never true together.
    const f32 eye = eyeHeight(view), level = getWaveHeight(), margin = 2.0f * camera->mNearPlane;
    const bool above = eye - margin > level, below = level > eye + margin;

    // Comes first because the surface draws below sample mpSceneTex. When beginRefraction
    // declines, the surface is still drawn, with whatever the texture holds.
    drawRefraction(trans, cTrans::allocSubScene(1), eye, level);
    setParameters(trans, *camera, level);
    // One binding serves all the drawGrid calls. The filter has to stay after them, since
    // drawScreenPass sets its own vertex declaration.
    mGrid.bind(trans);
#if ZE_DX10
    drawGrid(trans, 1, 3, kDepthRaster);
    cTrans::TextureBase* const depth = mpDepthTex;
#else
    // Without a depth copy of the refraction: the surface's depth twice, before and after the opaque groups.
    drawGrid(trans, 7, 3, kDepthRaster, 0);
    drawGrid(trans, 8, 3, kDepthRaster, 0);
    cTrans::TextureBase* const depth = trans.getBlock().mpSceneDepth;
#endif
    // The top side is skipped only when the eye is clearly under water.
    if (!below) {
        trans.setTexture(mParam[ParamSceneBufferSampler], mpSceneTex);
        trans.setTexture(mParam[ParamZBufferSampler], depth);
        drawGrid(trans, 2, 0, uWater::kTopRaster);
    }
    // From here on the eye is under the surface or within the margin of it, so the underside and
    // the filter never run for an eye clearly above.
    if (above)
        return;
    trans.setBool(mParam[ParamBackfaceCubeMapEnable], mBackfaceCubeMapEnable);
    trans.setTexture(mParam[ParamSceneBufferSampler], mpSceneTex);
    trans.setTexture(mParam[ParamZBufferSampler], depth);
    drawGrid(trans, 2, 1, uWater::kUnderRaster);
    if (mFilterEnable)
        drawFilter(trans);
}

// Fills mpSceneTex with what lies beyond the surface as seen from the eye. Fog and clip plane must
// be set before drawRefractionUnits, and the clip plane is undone before the sub-scene ends. The
// early return comes before anything is opened, so it needs no endSubScene.
void uFlatWater::drawRefraction(cTrans& trans, u32 number, f32 eye, f32 level) {
    if (!beginRefraction(trans, number, "FlatWaterRefraction", kOrder))
        return;
#if ZE_DX10
    trans.setRenderTarget(mpSceneTex, mpDepthTex, 0, 0, 0, -1, -1);
#else
    trans.setRenderTarget(mpSceneTex, mpSceneTex, 0, 0, 0, -1, -1);  // with a D24S8 depth-stencil surface
#endif
    trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth | cTrans::ClearStencil, uFilter::kBlack,
                   1.0f, 0);
    // No margin here: there is one refraction image, so one side must be chosen even when draw()
    // shows both. An eye exactly at the level counts as above.
    const bool under = level > eye;
    const u32 fogColour = under ? mAirFogColor : mWaterFogColor;
    // The fog takes the colour and range of the medium beyond the surface, and the eye's distance
    // to the surface is added to the start. With the eye at 150, the level at 100 and
    // mWaterFogStart 20, the offset is 70.
    const f32 offset = under ? level - eye + mAirFogStart : eye - level + mWaterFogStart;
    const f32 inverse = uFilter::inverseRange(0.0f, under ? mAirFogEnd : mWaterFogEnd);
    // Keeps the half-space across the surface, widened by mClipHeight so that waves and refraction
    // offsets don't uncover a gap at the waterline. With the level at 100 and mClipHeight 10, an
    // eye below keeps y >= 90 and an eye above keeps y <= 110.
    const ZeVector4 plane = under ? ZeVector4(0.0f, 1.0f, 0.0f, mClipHeight - level)
                                  : ZeVector4(0.0f, -1.0f, 0.0f, mClipHeight + level);
    trans.setVector(gCvFogFactor, {offset, 0.0f, inverse, 0.0f});
    trans.setVector(gCvFogColor, colourWithAlpha(fogColour));
    trans.setBool(gCvFogEnable, true);
#if ZE_DX10
    trans.setVector(gCvClipPlane, plane);
#else
    // The device's user plane 0 takes the plane in the sub-scene's clip space.
    const ZeMatrix& viewProjI = trans.getBlock().mViewProjI;
    ZeVector4 clip;
    for (u32 i = 0; i < 4; ++i)
        clip[i] = viewProjI.m[i][0] * plane.x + viewProjI.m[i][1] * plane.y + viewProjI.m[i][2] * plane.z +
                  viewProjI.m[i][3] * plane.w;
    trans.setClipPlane(clip);
    trans.setClipPlaneEnable(true);
#endif
    drawRefractionUnits(trans, kOrder);
#if ZE_DX10
    // This plane gives 1 for every point and so clips nothing; it ends the clipping for whatever
    // follows in the sub-scene.
    trans.setVector(gCvClipPlane, {0.0f, 0.0f, 0.0f, 1.0f});
    // Only after the units are drawn is the depth complete; draw() then binds mpDepthTex as the
    // surface's depth source.
    trans.resolve(mpDepthTex, cTrans::ResolveDepth, nullptr, nullptr, 0);
#else
    trans.setClipPlaneEnable(false);
#endif
    trans.endSubScene();
}

// The surface's shader constants for one draw; `level` is the water's height, passed on 1 higher. A fog or
// caustics span that is empty gets a factor of 0.
void uFlatWater::setParameters(cTrans& trans, const uCamera& camera, f32 level) {
    const u32* p = mParam;
    trans.setVector(p[ParamRefractionAmp], mRefractionAmp);
    // Passed as reciprocals, so x and y of mRefractionScale must not be 0; z and w are not used.
    trans.setVector(p[ParamRefractionScale],
                    {1.0f / mRefractionScale.x, 1.0f / mRefractionScale.y, 0.0f, 0.0f});
    setSurfaceParameters(trans, p, ParamCubeMapLod);
    // The factor is 1/255, which takes a full byte channel of 255 to 1.0.
    trans.setVector(p[ParamReflectionColor], colourOf(mReflectionColor, 0.003921569f));
    trans.setVector(p[ParamDeepColor], colourOf(mDeepColor, 0.003921569f));
    trans.setVector(p[ParamShallowColor], colourOf(mShallowColor, 0.003921569f));
    trans.setVector(p[ParamFogColor], colourWithAlpha(mWaterFogColor));
    // Start and reciprocal span, so the shader can multiply instead of divide: 100 to 600 gives
    // (100, 0.002).
    trans.setVector(p[ParamFogStartEnd],
                    mWaterFogEnd > mWaterFogStart
                        ? ZeVector4(mWaterFogStart, 1.0f / (mWaterFogEnd - mWaterFogStart), 0.0f, 0.0f)
                        : ZeVector4(0.0f, 0.0f, 0.0f, 0.0f));
    trans.setVector(p[ParamFlexibility], mFlexibility);
    trans.setFloat(p[ParamReflectionAmount], mReflectionAmount);
    trans.setFloat(p[ParamAmount], mWaterAmount);
    trans.setFloat(p[ParamAmp], mWaveAmp);
    trans.setFloat(p[ParamFreq], mWaveFreq);
    trans.setBool(p[ParamFilterEnable], mFilterEnable);
    if (mFilterEnable && mpCausticsTex)
        trans.setTexture(p[ParamCausticsSampler], mpCausticsTex->getTexture());
    trans.setVector(p[ParamCausticsColor], mCausticsColor);
    // The last component is the reciprocal of the caustics span: 50 to 250 gives 0.005.
    trans.setVector(p[ParamCausticsParameter],
                    {mCausticsScale, mCausticsFluctuation, mCausticsStart,
                     mCausticsStart < mCausticsEnd ? 1.0f / (mCausticsEnd - mCausticsStart) : 0.0f});
    trans.setFloat(p[ParamHeight], level + 1.0f);
    trans.setFloat(p[ParamNearPlane], camera.mNearPlane);
    trans.setFloat(p[ParamFarPlane], camera.mFarPlane);
}

// The key is set on every call because each grid draw goes to its own layer. `pass` picks the
// technique's pass: 0 for the top, 1 for the underside, 3 for depth; pass 2 belongs to drawFilter.
void uFlatWater::drawGrid(cTrans& trans, u32 keyPass, u32 pass, u32 rasterWord, u32 order) {
    trans.setKeyPassOrder(keyPass, order);
    drawSurface(trans, pass, uFilter::kBlendOff, rasterWord);
}

void uFlatWater::drawFilter(cTrans& trans) {
    cTrans::Block& block = trans.getBlock();
    // The order field has 20 bits, and the mask keeps a larger priority from reaching beyond it:
    // 0x100001 sorts as 1.
    trans.setKeyPassOrder(9, mFilterPriority & 0xFFFFF);
    trans.setTechnique(mTechnique, 0);
    trans.setPass(2);
    // The filter covers the view itself, so it reads the view's depth in both builds, not the
    // refraction's.
    trans.setTexture(mParam[ParamZBufferSampler], block.mpSceneDepth);
    // The water's rectangle on the ground as minimum and maximum x and z: a position of (100, 200)
    // with a size of 300 x 400 gives (100, 200, 400, 600).
    trans.setVector(mParam[ParamFilterRange], {mPos.x, mPos.z, mPos.x + mSize_X, mPos.z + mSize_Z});
    const cTrans::Rect rect = block.mViewportRect;
    // Viewport and source are the same rectangle, so each pixel reads its own texel, while the
    // second coordinates run from 0 to 1 across the view.
    drawScreenPass(trans, rect, rect, block.mTargetWidth, block.mTargetHeight, uWater::kFilterRaster,
                   kFilterBlend, uFilter::kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
    // Copies the filtered area back to the same place in the scene texture, so that later passes
    // sampling it see the filter's result.
    if (block.mpSceneTexture) {
        const s32 point[2] = {rect.x0, rect.y0};
        trans.resolve(block.mpSceneTexture, 0, &rect, point, 0);
    }
}
