/*
 * Water is drawn as a grid whose waves are driven by a timer, an amplitude and a frequency, and
 * the same three values feed a wave height computed on the processor. A draw first records a copy
 * of the scene when refraction or the filter needs one, then the top and underside as the eye
 * height requires, and last a full-screen filter limited by a stencil mark. Refraction and the
 * filter share one scene texture, so it is managed from both flags together. The filter relies on
 * the surface having been written into that texture's alpha earlier in the same draw.
 */
#include "uOceanWater.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uCamera.h"
#include "uFilter.h"

#include <cmath>

ZE_CLASS_DEFINE(uOceanWater, uWater, Unit)

namespace {

using P = ZeProperty;
constexpr u32 kDefaultRaster = 0x27D042A3;
constexpr u32 kAlphaOnlyScreen = 0x060842A0;
constexpr u32 kAlphaOnlyDepthTest = 0x060842A1;
constexpr u32 kStencilOnly = 0x040842A0;
// The renderer's stencil state items and their values; on Direct3D 9 the device's render states.
enum Stencil : u32 {
#if ZE_DX10
    StencilEnable = 128,
    StencilReference = 129,
    StencilFunction = 130,
    StencilPass = 131,
    StencilWriteMask = 132,
    StencilReadMask = 134,
    // Direct3D 10 keeps stencil masks in 8 bits, while Direct3D 9 takes a full 32-bit word.
    MaskAll = 0xFF,
#else
    StencilEnable = 52,
    StencilPass = 55,
    StencilFunction = 56,
    StencilReference = 57,
    StencilReadMask = 58,
    StencilWriteMask = 59,
    MaskAll = 0xFFFFFFFF,
#endif
    // Direct3D 9 and 10 give these comparisons and operations the same numbers, so they need no
    // separate branches.
    FunctionNotEqual = 6,
    FunctionAlways = 8,
    OperationKeep = 1,
    OperationReplace = 3,
};

// The rows must keep the order of Param, because the loaded handles are looked up in mParam by
// those values. A new parameter needs its row and its enumerator at the same position.
constexpr uWater::ShaderParam kOceanWaterParams[uOceanWater::ParamNum] = {
    {"CvWaterTime", sShader::TypeFloat},
    {"CvWaterNormalMapSampler", sShader::TypeSampler},
    {"CvWaterCubeMapSampler", sShader::TypeSampler},
    {"CvWaterSceneBufferSampler", sShader::TypeSampler},
    {"CvWaterZBufferSampler", sShader::TypeSampler},
    {"CvWaterCausticsSampler", sShader::TypeSampler},
    {"CvWaterBumpHeight", sShader::TypeFloat},
    {"CvWaterTextureScale", sShader::TypeFloat4},
    {"CvWaterBumpSpeed", sShader::TypeFloat4},
    {"CvWaterHdrMultiplier", sShader::TypeFloat},
    {"CvWaterDeepColor", sShader::TypeFloat4},
    {"CvWaterShallowColor", sShader::TypeFloat4},
    {"CvWaterReflectionColor", sShader::TypeFloat4},
    {"CvWaterCausticsColor", sShader::TypeFloat4},
    {"CvWaterReflectionAmount", sShader::TypeFloat},
    {"CvWaterAmount", sShader::TypeFloat},
    {"CvWaterAmp", sShader::TypeFloat},
    {"CvWaterFreq", sShader::TypeFloat},
    {"CvWaterTransparency", sShader::TypeFloat4},
    {"CvWaterScattering", sShader::TypeFloat4},
    {"CvWaterDepthEnable", sShader::TypeBool},
    {"CvWaterBackfaceCubeMapEnable", sShader::TypeBool},
    {"CvWaterCubeMapLod", sShader::TypeFloat},
    {"CvWaterRefractionAmp", sShader::TypeFloat},
    {"CvWaterRefractionScale", sShader::TypeFloat},
    {"CvWaterFilterEnable", sShader::TypeBool},
    {"CvWaterFilterHeightOffset", sShader::TypeFloat},
    {"CvWaterFilterRange", sShader::TypeFloat4},
    {"CvWaterCausticsEnable", sShader::TypeBool},
    {"CvWaterCausticsScale", sShader::TypeFloat},
    {"CvWaterCausticsFluctuation", sShader::TypeFloat},
};

static_assert(cWaterSurface::sharesSurfaceParams<uOceanWater>());

// The fields are added in list order and are not undone here, so a caller that enables the test
// has to add the resting values afterwards.
void stencil(cTrans& trans, std::initializer_list<std::pair<u32, u32>> items) {
    for (const auto& [field, value] : items)
        trans.addStencilField(field, value);
}

}  // namespace

uOceanWater::uOceanWater() : cWaterSurface(viewportTarget()) {
    loadShader(kShaderPath, "CvOceanWater", kOceanWaterParams, ParamNum, mpShader, mTechnique, mParam);
    setDivideNum(16, 16);
    mIsReady = 1;
}

uOceanWater::~uOceanWater() {
    releaseSurface();
    uFilter::releaseTarget(mpSceneTexture);
}

void uOceanWater::registerProperties(ZePropertyList& list) {
    uWater::registerProperties(list);
    using U = uOceanWater;
    auto f32Entry = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
    auto colour = [&](const char* name, u32* field) { list.add(P(name, P::TypeColor, 0, this, field)); };
    auto boolEntry = [&](const char* name, bool* field) { list.add(P(name, P::TypeBool, 0, this, field)); };
    // The grid division goes through accessors, so an edit reaches setDivideNum instead of
    // changing the two counts alone.
    registerGeometry(list, this,
                     P("Divide Num", P::TypeSize, 0, this, zePropertyGetter<&U::getDivideNum>,
                       zePropertySetter<&U::setDivideSize>));
    f32Entry("mTimer", &mTimer);
    registerTexture(list, this);
    f32Entry("mCausticsScale", &mCausticsScale);
    f32Entry("mCausticsFluctuation", &mCausticsFluctuation);
    list.addGroup(this, "Color");
    colour("mDeepColor", &mDeepColor);
    colour("mShallowColor", &mShallowColor);
    colour("mReflectionColor", &mReflectionColor);
    // This colour is a float vector sent to the shader as it is, unlike the packed colours above,
    // which are converted when drawing.
    list.add(P("mCausticsColor", P::TypeVector4, 0, this, &mCausticsColor));
    registerSpecular(list, this);
    list.addGroup(this, "SimpleTransparency");
    boolEntry("mDepthEnable", &mDepthEnable);
    f32Entry("mTransparency", &mTransparency);
    list.addGroup(this, "Refraction");
    // This flag and mFilterEnable are written through setters, because a direct write would leave
    // the scene texture out of step with them.
    list.add(P("mRefractEnable", P::TypeBool, 0, this, zePropertyGetter<&U::getRefractEnable>,
               zePropertySetter<&U::setRefractEnable>));
    f32Entry("mRefractionAmp", &mRefractionAmp);
    f32Entry("mRefractionScale", &mRefractionScale);
    boolEntry("mBackfaceCubeMapEnable", &mBackfaceCubeMapEnable);
    list.addGroup(this, "Filter");
    list.add(P("mFilterEnable", P::TypeBool, 0, this, zePropertyGetter<&U::getFilterEnable>,
               zePropertySetter<&U::setFilterEnable>));
    list.add(P("mFilterPriority", P::TypeU32, 0, this, &mFilterPriority));
    list.add(P("mFilterStencilBit", P::TypeU32, 0, this, &mFilterStencilBit));
    f32Entry("mFilterHeightOffset", &mFilterHeightOffset);
    f32Entry("mOutScattering", &mOutScattering);
    f32Entry("mInScattering", &mInScattering);
    boolEntry("mCausticsEnable", &mCausticsEnable);
    list.addGroupEnd(this);
}

void uOceanWater::init() {
    // A normal map that is already set is kept. Without one, draw returns before doing anything.
    if (!mpNormalmapTex)
        mpNormalmapTex = uFilter::loadTexture("sample\\texture\\waves2_NM");
}

void uOceanWater::move() {
    // The remainder is kept at the wrap, so the clock loses no time there. A delta of 1 adds 0.01.
    mTimer = std::fmod(mTimer + getDeltaTime() * 0.01f, kTimerWrap);
    setWorld(mPos.y);
}

// Sums two sine waves, one running diagonally over x and z and one along x, around the water
// level; the point's own y is ignored. The sum departs from mPos.y by at most 150 times mWaveAmp,
// which lies inside the band of 200 times that draw uses.
f32 uOceanWater::getWaveHeightAt(const ZeVector3& point) const {
    const f32 x = point.x, z = point.z;
    return std::sin((z * 0.7f - x * 0.7f) * mWaveFreq * 0.02f + mTimer * 1.3f) * mWaveAmp * 50.0f +
           std::sin(-x * mWaveFreq * 0.01f + mTimer * 0.5f) * mWaveAmp * 100.0f + mPos.y;
}

void uOceanWater::setRefractEnable(bool on) {
    // The flag is stored first because updateSceneTexture decides from both flags.
    mRefractEnable = on;
    updateSceneTexture();
}

void uOceanWater::setFilterEnable(bool on) {
    mFilterEnable = on;
    updateSceneTexture();
}

void uOceanWater::updateSceneTexture() {
    // Turning one feature off keeps the texture while the other still needs it.
    if (!mRefractEnable && !mFilterEnable) {
        uFilter::releaseTarget(mpSceneTexture);
        return;
    }
    sRender* render = sRender::spInstance;
    // An existing texture is reused. Without a renderer none is made, and a later call to either
    // setter tries again.
    if (mpSceneTexture || !render)
        return;
    mpSceneTexture = new cTrans::Texture(
        u32(render->getBufferWidth()), u32(render->getBufferHeight()), 1, uFilter::kTargetFormat,
        cTrans::Element::FlagRenderTarget | cTrans::Element::FlagScreenSize, uFilter::kBlack);
}

f32 uOceanWater::filterHeightOffset(const ZeMatrix& view, f32 nearPlane, bool below) const {
    if (below)
        return mFilterHeightOffset;
    // The view matrix maps world to camera, so the eye is the translation row of its inverse, and
    // its third column is the backward axis, negated below to look forward.
    const ZeVector3 eye = rigidInverse(view).row(3);
    const ZeVector3 forward(-view.m[0][2], -view.m[1][2], -view.m[2][2]);
    const ZeVector3 p = eye + forward * nearPlane;
    // The test point is the centre of the near plane, and d is the wave height above it. With an
    // offset of 10 and a wave at 100, a point at 60 gives 10, one at 95 gives 0 and one at 130
    // gives -10.
    const f32 d = getWaveHeightAt(p) - p.y;
    if (std::fabs(d) < 10.0f)
        return 0.0f;
    return d < 0.0f ? -mFilterHeightOffset : mFilterHeightOffset;
}

// Draws the top of the grid unless the eye is well below it and its underside unless well above, within a
// band of 200 times `mWaveAmp`; with refraction or the under-water filter on, the scene copy is taken in a
// sub-scene first. The filter follows the underside.
void uOceanWater::draw(cTrans* context) {
    if (!context || !mpNormalmapTex || !mpShader)
        return;
    ZeMatrix view;
    const uCamera* camera = viewCamera(*context, view);
    if (!camera)
        return;
    cTrans& trans = *context;
    const f32 eye = eyeHeight(view), nearPlane = camera->mNearPlane, band = 200.0f * mWaveAmp;
    // The near distance widens the band, so a face is dropped only when the near plane is clear of
    // the waves as well. With the water at 0, mWaveAmp 0.5 and a near plane of 10, the top alone
    // is drawn above 110, the underside alone below -110, and both in between.
    const bool above = eye - nearPlane > mPos.y + band, below = mPos.y - band > nearPlane + eye;

    trans.setKeyPassOrder(5, kOrder);
    if (mRefractEnable || mFilterEnable) {
        // The number is taken before the texture is tested, so it is used up even when there is no
        // copy to draw.
        const u32 number = cTrans::allocSubScene(1);
        if (mpSceneTexture)
            drawRefraction(trans, number);
    }
    cTrans::TextureBase* const depth = trans.getBlock().mpSceneDepth;
    u32 pass = 0, blend = cTrans::kAlphaBlend, raster = kDefaultRaster;
    // With refraction the background is sampled from the scene copy in the shader, so blending
    // with the target is switched off. The scale is sent as its reciprocal: 4 becomes 0.25.
    if (mRefractEnable) {
        pass = 1;
        blend = uFilter::kBlendOff;
        raster = uWater::kTopRaster;
        trans.setTexture(mParam[ParamSceneBufferSampler], mpSceneTexture);
        trans.setTexture(mParam[ParamZBufferSampler], depth);
        trans.setFloat(mParam[ParamRefractionAmp], mRefractionAmp);
        trans.setFloat(mParam[ParamRefractionScale], 1.0f / mRefractionScale);
    } else if (mDepthEnable) {
        trans.setTexture(mParam[ParamZBufferSampler], depth);
    }
    setParameters(trans, *camera);
    mGrid.bind(trans);
    if (!below)
        drawGrid(trans, pass, blend, raster);
    // Leaving here also skips the filter, which applies only when the underside is drawn.
    if (above)
        return;
    // Set after the top has been drawn, and on only if a cube map exists to be sampled.
    if (mRefractEnable)
        trans.setBool(mParam[ParamBackfaceCubeMapEnable], mBackfaceCubeMapEnable && mpCubemapTex);
    drawGrid(trans, mRefractEnable ? 3 : 2, mRefractEnable ? uFilter::kBlendOff : cTrans::kAlphaBlend,
             uWater::kUnderRaster);
    // The filter comes last because it changes the key order and the stencil state that the grid
    // passes do not expect.
    if (mFilterEnable)
        drawFilter(trans, view, nearPlane, below);
}

void uOceanWater::setParameters(cTrans& trans, const uCamera& camera) {
    const u32* p = mParam;
    setSurfaceParameters(trans, p, ParamCubeMapLod);
    // The factor is 1/255, so a channel of 255 becomes 1.0 and 128 about 0.502.
    trans.setVector(p[ParamDeepColor], colourOf(mDeepColor, 0.003921569f));
    trans.setVector(p[ParamShallowColor], colourOf(mShallowColor, 0.003921569f));
    trans.setVector(p[ParamReflectionColor], colourOf(mReflectionColor, 0.003921569f));
    trans.setFloat(p[ParamReflectionAmount], mReflectionAmount);
    trans.setFloat(p[ParamAmount], mWaterAmount);
    trans.setFloat(p[ParamAmp], mWaveAmp);
    trans.setFloat(p[ParamFreq], mWaveFreq);
    // The flag alone is not enough: without a texture the shader is told that caustics are off,
    // and the sampler is left unset.
    const bool caustics = mCausticsEnable && mpCausticsTex;
    trans.setBool(p[ParamCausticsEnable], caustics);
    if (caustics)
        trans.setTexture(p[ParamCausticsSampler], mpCausticsTex->getTexture());
    trans.setVector(p[ParamCausticsColor], mCausticsColor);
    trans.setFloat(p[ParamCausticsScale], mCausticsScale);
    trans.setFloat(p[ParamCausticsFluctuation], mCausticsFluctuation);
    trans.setBool(gCvFogEnable, mFog);
    trans.setBool(p[ParamDepthEnable], mDepthEnable);
    trans.setBool(p[ParamFilterEnable], mFilterEnable);
    trans.setVector(p[ParamTransparency], {camera.mNearPlane, camera.mFarPlane, mTransparency, 0.0f});
    trans.setVector(p[ParamScattering], {mOutScattering, mInScattering, 0.0f, 0.0f});
}

void uOceanWater::drawGrid(cTrans& trans, u32 pass, u32 blendWord, u32 rasterWord) {
    drawSurface(trans, pass, blendWord, rasterWord);
}

void uOceanWater::drawScreen(cTrans& trans, u32 pass, u32 rasterWord) {
    trans.setTechnique(mTechnique, 0);
    trans.setPass(pass);
    const cTrans::Block& block = trans.getBlock();
    // The same rectangle serves as source and destination, so the pass covers exactly the viewport
    // of the current block, even where that is smaller than the target.
    const cTrans::Rect rect = block.mViewportRect;
    drawScreenPass(trans, rect, rect, block.mTargetWidth, block.mTargetHeight, rasterWord, uFilter::kBlendOff,
                   uFilter::kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
}

void uOceanWater::drawRefraction(cTrans& trans, u32 number) {
    // A refused sub-scene has nothing to close, so this return skips endSubScene; past this point
    // it must be reached.
    if (!beginRefraction(trans, number, "WaterRefraction", kOrder))
        return;
    // The scene texture supplies both the colour and the depth buffer, so the units drawn next
    // leave the depth that the grid is tested against.
    trans.setRenderTarget(mpSceneTexture, mpSceneTexture, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, uFilter::kBlack, 1.0f, 0);
    drawRefractionUnits(trans, kOrder);
    if (mFilterEnable) {
        // The surface in alpha: cleared over the view, then the grid where it is not hidden.
        drawScreen(trans, 6, kAlphaOnlyScreen);
        // This sub-scene is recorded before draw calls setParameters, so the clock, world matrix
        // and wave values that shape the grid are set here too. Otherwise the alpha shape could
        // differ from the visible waves.
        trans.setFloat(mParam[ParamTime], mTimer);
        trans.setMatrix(gCvWorld, mWorldMatrix);
        trans.setFloat(mParam[ParamAmp], mWaveAmp);
        trans.setFloat(mParam[ParamFreq], mWaveFreq);
        mGrid.bind(trans);
        drawGrid(trans, 4, uFilter::kBlendOff, kAlphaOnlyDepthTest);
    }
    trans.endSubScene();
}

void uOceanWater::drawFilter(cTrans& trans, const ZeMatrix& view, f32 nearPlane, bool below) {
    // The mask keeps the shift below 32: a setting of 3 gives 8, and 33 gives the same bit as 1.
    const u32 bit = 1u << (mFilterStencilBit & 31);
    trans.setKeyPassOrder(9, mFilterPriority);
    // The filter stage draws without a depth-stencil buffer: the renderer's own is bound for the mark and the
    // tint, the stage's target alone again after them.
    cTrans::TextureBase* screen = trans.getBlock().mpSceneTexture;
    if (screen)
        trans.setRenderTarget(screen, screen, 0, 0, 0, -1, -1);
    // Only the stencil is cleared; colour and depth keep the drawn scene. The clear, the mark and
    // the tint use rising key orders, 16, 17 and 18 by default, because the tint depends on the
    // mark and the mark on the clear.
    trans.addClear(nullptr, cTrans::ClearStencil, ZE_DX10 ? 0 : uFilter::kBlack, 1.0f, 0);

    trans.setKeyOrder(mFilterPriority + 1);
    trans.setTexture(mParam[ParamSceneBufferSampler], mpSceneTexture);
    // The write mask cuts the reference of 255 down to the chosen bit, so the other stencil bits
    // are left alone.
    stencil(trans, {{StencilEnable, 1},
                    {StencilReference, 255},
                    {StencilFunction, FunctionAlways},
                    {StencilPass, OperationReplace},
                    {StencilWriteMask, bit}});
    drawScreen(trans, 7, kStencilOnly);
    // The function is already at its resting value, Always, and the read mask was not changed, so
    // neither appears here.
    stencil(trans, {{StencilEnable, 0},
                    {StencilReference, 0},
                    {StencilPass, OperationKeep},
                    {StencilWriteMask, MaskAll}});

    trans.setKeyOrder(mFilterPriority + 2);
    trans.setTexture(mParam[ParamSceneBufferSampler], mpSceneTexture);
    trans.setTexture(mParam[ParamZBufferSampler], trans.getBlock().mpSceneDepth);
    trans.setFloat(mParam[ParamFilterHeightOffset], filterHeightOffset(view, nearPlane, below));
    // The water's rectangle in world space as minimum x and z, then maximum x and z: a corner at
    // (10, 20) with sizes 100 and 50 gives (10, 20, 110, 70).
    trans.setVector(mParam[ParamFilterRange], {mPos.x, mPos.z, mPos.x + mSize_X, mPos.z + mSize_Z});
    // Both sides of the comparison are masked to the bit. With bit 1, a marked pixel compares 1
    // with 1 and is rejected, while an unmarked one compares 1 with 0 and is tinted. Replacing
    // then sets the bit, so no pixel is tinted twice.
    stencil(trans, {{StencilEnable, 1},
                    {StencilReference, 255},
                    {StencilFunction, FunctionNotEqual},
                    {StencilPass, OperationReplace},
                    {StencilReadMask, bit},
                    {StencilWriteMask, bit}});
    drawScreen(trans, 5, uWater::kFilterRaster);
    // This pass also changed the function and the read mask, so they are put back along with the
    // rest; later draws would otherwise inherit the test.
    stencil(trans, {{StencilEnable, 0},
                    {StencilReference, 0},
                    {StencilFunction, FunctionAlways},
                    {StencilPass, OperationKeep},
                    {StencilReadMask, MaskAll},
                    {StencilWriteMask, MaskAll}});
    if (screen)
        trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
}
