/*
 * Blurs the main view along per-pixel velocities. fullScene writes the camera's velocities into
 * mpTempTexture and sets the stencil to 0, velocities lets the units draw their own motion and
 * marks their pixels with 1, and fillStill covers the pixels still at 0. drawStretched then blurs
 * the scene in one pass, while drawAccumulated spreads every pixel as a point into mpAccBuf and
 * composes the result. The steps share the stencil, the sort key and gCvVelocityFactor, so their
 * order matters.
 */
#include "uMotionBlurFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"

ZE_CLASS_DEFINE(uMotionBlurFilter, uFilter, Unit)

namespace {

constexpr u32 kAlwaysRaster = 0x07C80440;   // no depth test, comparison always
constexpr u32 kNoAlphaRaster = 0x05C80440;  // as kAlwaysRaster without alpha
#if ZE_DX10
constexpr u32 kDepthWriteRaster = 0x07C80443;  // the half-size depth written
constexpr u32 kPointRaster = 0x27D042A5;       // depth test less-or-equal, front faces culled, multisampling
constexpr u32 kAddBlend = 0x02220222;
#endif

// The items of the stencil command: the renderer's own in Direct3D 10, the device's render states in
// Direct3D 9.
enum StencilItem : u32 {
    StencilEnable = ZE_DX10 ? 128 : 52,
    StencilReference = ZE_DX10 ? 129 : 57,
    StencilFunction = ZE_DX10 ? 130 : 56,
    StencilPass = ZE_DX10 ? 131 : 55,
    StencilWriteMask = ZE_DX10 ? 132 : 59,
    StencilFail = ZE_DX10 ? 133 : 53,
    StencilReadMask = ZE_DX10 ? 134 : 58,
    StencilDepthFail = ZE_DX10 ? 135 : 54,
};
// The first two are Direct3D comparison functions and the last two stencil operations, so the two
// values of 3 are unrelated. Both Direct3D versions use the same numbers.
constexpr u32 kAlways = 8, kEqual = 3, kReplace = 3, kKeep = 1;

// Puts `reference` into the stencil of each pixel drawn from here on. The comparison always
// passes, so only a failed depth test leaves a pixel unmarked. It stays in force until the stencil
// fields are changed.
void stamp(cTrans& trans, u32 reference) {
    trans.addStencilField(StencilEnable, 1);
    trans.addStencilField(StencilReference, reference);
    trans.addStencilField(StencilFunction, kAlways);
    trans.addStencilField(StencilWriteMask, 0xFF);
    trans.addStencilField(StencilPass, kReplace);
}

/// Only the pixels still holding stencil 0.
void testZero(cTrans& trans) {
    trans.addStencilField(StencilEnable, 1);
    trans.addStencilField(StencilPass, kKeep);
    trans.addStencilField(StencilFail, kKeep);
    trans.addStencilField(StencilFunction, kEqual);
    trans.addStencilField(StencilReference, 0);
    trans.addStencilField(StencilReadMask, 0xFF);
    // With nothing written, the fill leaves the marks as they are.
    trans.addStencilField(StencilWriteMask, 0);
}

void stencilOff(cTrans& trans) { trans.addStencilField(StencilEnable, 0); }

}  // namespace

uMotionBlurFilter::uMotionBlurFilter() {
    mPriority = 4096;
    mpTempTexture = takeSceneCopy(sClassRecord.getName());
}

uMotionBlurFilter::~uMotionBlurFilter() {
    releaseTarget(mpTempTexture);
#if ZE_DX10
    releaseTarget(mpAccBuf);
    releaseTarget(mpVelocityMap);
#endif
}

void uMotionBlurFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    auto f32Field = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
#if ZE_DX10
    list.add(P("mpAccBuf", P::TypeClassRef, 0, this, &mpAccBuf));
    list.add(P("mpVelocityMap", P::TypeClassRef, 0, this, &mpVelocityMap));
    list.add(P("mpTempTexture", P::TypeClassRef, 0, this, &mpTempTexture));
#endif
    list.addGroup(this, "Common");
    list.add(P("mStretchBlur", P::TypeBool, 0, this, &mStretchBlur));
    f32Field("mDepthLimit", &mDepthLimit);
    list.add(P("mSamplingLevel", P::TypeS32, 0, this, &mSamplingLevel));
    list.add(P("mDisableCamera", P::TypeBool, 0, this, &mDisableCamera));
    list.add(P("mFrameRateAdjust", P::TypeBool, 0, this, &mFrameRateAdjust));
    list.addGroup(this, "FullScene Blur");
    f32Field("mFBLimit", &mFBLimit);
    f32Field("mFBScale", &mFBScale);
    f32Field("mFBDepthBias", &mFBDepthBias);
    list.addGroup(this, "Stretch Blur");
    f32Field("mSBLimit", &mSBLimit);
    f32Field("mSBScale", &mSBScale);
    f32Field("mSBDepthBias", &mSBDepthBias);
    list.addGroupEnd(this);
    list.addGroup(this, "I2G Blur");
    f32Field("mI2GLimite", &mI2GLimite);
    f32Field("mI2GDepthBias", &mI2GDepthBias);
    f32Field("mI2GDepthLimite", &mI2GDepthLimite);
    list.addGroupEnd(this);
}

// The bias is divided by the depth limit as well, which puts it on the same scale as a depth times
// the first component: a limit of 1000 and a bias of 50 give 0.001 and 0.05. mDepthLimit must not
// be zero.
ZeVector4 uMotionBlurFilter::getFullSceneFactor() const {
    return {1.0f / mDepthLimit, mFBLimit, mFBScale, mFBDepthBias / mDepthLimit};
}

// Laid out as the full-scene factor, with the stretch blur's own limit, scale and bias but the
// shared mDepthLimit.
ZeVector4 uMotionBlurFilter::getStretchFactor() const {
    return {1.0f / mDepthLimit, mSBLimit, mSBScale, mSBDepthBias / mDepthLimit};
}

// The layout differs from the other two factors: the limit comes first and the reciprocal depth
// second. It divides by mI2GDepthLimite, which must not be zero, and ignores mDepthLimit.
ZeVector4 uMotionBlurFilter::getAccumulationFactor() const {
    return {mI2GLimite, 1.0f / mI2GDepthLimite, 0.0f, mI2GDepthBias / mI2GDepthLimite};
}

// A missing shader system counts as low quality, not as QualityNone, so draw still goes on.
u32 uMotionBlurFilter::quality() {
    return sShader::spInstance ? sShader::spInstance->getMotionBlurQuality() : QualityLow;
}

#if ZE_DX10
// Holds the two extra targets only while the quality is QualityDX10. Lowering the quality gives
// them back on the next call, and raising it again makes them anew.
void uMotionBlurFilter::move3() {
    sRender* render = sRender::spInstance;
    if (quality() != QualityDX10 || !render) {
        releaseTarget(mpAccBuf);
        releaseTarget(mpVelocityMap);
        return;
    }
    const u32 w = u32(render->getBufferWidth()), h = u32(render->getBufferHeight());
    const u32 flags = cTrans::Element::FlagScreenSize | cTrans::Element::FlagRenderTarget;
    // Half the buffer's size each way, so 1280 x 720 gives 640 x 360. The half-float format leaves
    // room for the sums of overlapping points, which can exceed 1.
    if (!mpAccBuf)
        mpAccBuf = render->getTempTexture(sClassRecord.getName(), "AccBuf", w / 2, h / 2,
                                          uFilter::kHalfFloatFormat, flags);
    if (!mpVelocityMap)
        mpVelocityMap =
            render->getTempTexture(sClassRecord.getName(), "VelocityMap", w, h, kTargetFormat, flags);
}
#endif

// Only in the main pass. With `mDisableCamera` the previous camera is this frame's, so the camera's own
// motion makes no blur. `QualityDX10` takes the accumulated path, which only the Direct3D 10 build has.
void uMotionBlurFilter::draw(cTrans* context) {
    const u32 level = quality();
    if (level == QualityNone || !context)
        return;
    cTrans& trans = *context;
    const cTrans::Block& block = trans.getBlock();
    // The main-pass test also stops a call that comes from the unit draws started in velocities,
    // where the pass kind is PassVelocity; such a call would otherwise start the whole filter
    // again.
    if (!block.mpSceneTexture || !block.mpSceneDepth || block.getPassKind() != cTrans::Block::PassMain)
        return;
#if ZE_DX10
    // Until move3 has made both targets, the accumulated path has nothing to draw into and the
    // image stays as it is.
    if (level == QualityDX10 && (!mpAccBuf || !mpVelocityMap))
        return;
#else
    if (level == QualityDX10)
        return;
#endif
    if (mDisableCamera) {
        trans.copyMatrix(gCvPrevView, block.mView);
        trans.copyMatrix(gCvPrevProj, block.mProj);
        trans.copyMatrix(gCvPrevViewProj, block.mViewProj);
    }
#if ZE_DX10
    if (level == QualityDX10) {
        drawAccumulated(trans);
        return;
    }
#endif
    drawStretched(trans, level);
}

// Starts both paths. It leaves mpTempTexture bound as the target, so the caller has to bind its
// own next.
void uMotionBlurFilter::fullScene(cTrans& trans, cTrans::TextureBase* screen, cTrans::TextureBase* depth) {
    trans.setRenderTarget(mpTempTexture, mpTempTexture, 0, 0, 0, -1, -1);
    if (sRender::spInstance && sRender::spInstance->isSLI())
        trans.addClear(nullptr, cTrans::ClearColour, 0xFF000000, 1.0f, 0);
    trans.setTechnique(tCvFilterMotionBlur, 0);
    trans.setTexture(PointSampler0, screen);
    trans.setTexture(PointSampler1, depth);
    trans.setVector(gCvVelocityFactor, getFullSceneFactor());
    // The quad below covers the viewport without a depth test, so this resets the stencil of the
    // whole viewport to 0, the value that testZero looks for.
    stamp(trans, 0);
    const cTrans::Rect viewport = trans.getBlock().mViewportRect;
    drawScreenPass(trans, viewport, viewport, s32(screen->getWidth()), s32(screen->getHeight()),
                   kAlwaysRaster, kBlendOff, kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
    stencilOff(trans);
}

// Leaves the stamp of 1 enabled on return; the caller has to replace it or mask its writes before
// drawing anything that should not be marked. Without mStretchBlur no unit is drawn, all marks
// stay 0, and fillStill covers the whole viewport.
void uMotionBlurFilter::velocities(cTrans& trans, u32 passCode, u32 priority) {
    stamp(trans, 1);
    if (mStretchBlur) {
        trans.setVector(gCvVelocityFactor, getStretchFactor());
        cTrans::Block& block = trans.getBlock();
        const u32 kind = block.getPassKind();
        // The units are drawn through the same context, so the block carries the velocity kind
        // while they record and gets its earlier kind back afterwards. Left in place, it would
        // make later main-pass tests on this block fail.
        block.setPassKind(cTrans::Block::PassVelocity);
#if !ZE_DX10
        // Direct3D 9 brackets the velocity pass with two reserved commands, which its executor passes over.
        trans.addReserved(0, 0x70, 0x10);
#endif
        if (sUnit* units = sUnit::spInstance)
            units->draw(&trans, trans.getViewportIndex(), cTrans::Block::PassVelocity);
        trans.getBlock().setPassKind(kind);
    }
    // The following commands sort after the units' draws.
    trans.setKeyPassOrder(passCode, priority + 2);
#if !ZE_DX10
    trans.addReserved(0, 0x20, 0x60);
#endif
}

// Gives the pixels that no unit marked the camera's velocity from mpTempTexture. It has to run
// after velocities, whose marks it tests, and before mpTempTexture is used for anything else.
void uMotionBlurFilter::fillStill(cTrans& trans, const cTrans::Rect& viewport, cTrans::TextureBase* depth,
                                  s32 w, s32 h, u32 rasterWord) {
    trans.setTechnique(tCvFilterMotionBlur, 0);
    trans.setPass(2);
    testZero(trans);
    trans.setTexture(PointSampler0, mpTempTexture);
    trans.setTexture(PointSampler1, depth);
    // velocities may have left the stretch factor in this parameter, so the full-scene one is set
    // again.
    trans.setVector(gCvVelocityFactor, getFullSceneFactor());
    drawScreenPass(trans, viewport, viewport, w, h, rasterWord, kBlendOff, kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
    stencilOff(trans);
}

// The camera's velocity for the whole screen goes into `mpTempTexture`, the stretching units then draw
// their own, still pixels are filled, and the scene is blurred along the velocities with the pass of
// quality `level`.
void uMotionBlurFilter::drawStretched(cTrans& trans, u32 level) {
    cTrans::TextureBase* const screen = trans.getBlock().mpSceneTexture;
    cTrans::TextureBase* const depth = trans.getBlock().mpSceneDepth;
    const cTrans::Rect viewport = trans.getBlock().mViewportRect;
    const s32 w = s32(screen->getWidth()), h = s32(screen->getHeight());
    setSortKey(trans, 0);
    trans.beginEvent("MotionBlurFilter", kWhite);
    fullScene(trans, screen, depth);
    trans.beginEvent("VelocityMap", kWhite);
    trans.setSwitch(gCvStretchMotionBlur, true);
    trans.setRenderTarget(screen, screen, 0, 0, 0, -1, -1);
    velocities(trans, passCode(mPass), mPriority);

    fillStill(trans, viewport, depth, w, h, kNoAlphaRaster);
    trans.endEvent();

    // The blur samples the screen texture, so it writes to the renderer's main colour target
    // instead; resolveViewport then copies the result back into the screen texture.
    trans.setRenderTarget(screen, nullptr, cTrans::TargetMainColour, 0, 0, -1, -1);
    trans.setTexture(PointSampler1, mpTempTexture);
    trans.setTexture(PointSampler0, screen);
    trans.setTechnique(tCvFilterMotionBlur, 0);
    // Passes 4 to 6 for LOW to HIGH; any other level takes the LOW pass.
    trans.setPass(level >= QualityLow && level <= QualityHigh ? level + 3 : 4);
    trans.setFloat(gCvBlurStart, mFinalBlurStart);
    drawScreenPass(trans, viewport, viewport, w, h, kScreenRaster, kBlendOff, kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
#if !ZE_DX10
    stencilOff(trans);
#endif
    resolveViewport(trans, screen);
    trans.endEvent();
}

#if ZE_DX10
// Needs mpAccBuf and mpVelocityMap, which draw checks before the call. Unlike drawStretched, it
// keeps the velocities in a target of their own, so the screen texture stays intact as the colour
// source of the points.
void uMotionBlurFilter::drawAccumulated(cTrans& trans) {
    cTrans::TextureBase* const screen = trans.getBlock().mpSceneTexture;
    cTrans::TextureBase* const depth = trans.getBlock().mpSceneDepth;
    const cTrans::Rect viewport = trans.getBlock().mViewportRect;
    const s32 w = s32(screen->getWidth()), h = s32(screen->getHeight());
    setSortKey(trans, 0);
    const u32 code = passCode(mPass), priority = mPriority;
    fullScene(trans, screen, depth);

    trans.beginEvent("VelocityMap", kWhite);
    trans.setRenderTarget(mpVelocityMap, mpVelocityMap, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour, 0x008080FF, 1.0f, 0);
    trans.setSwitch(gCvStretchMotionBlur, false);
    velocities(trans, code, priority);
    // The stamp from velocities is still enabled; a write mask of 0 keeps the accumulation draws
    // from changing the marks that fillStill tests later.
    trans.addStencilField(StencilWriteMask, 0);

    const cTrans::Rect half = {0, 0, w / 2, h / 2};
    trans.setRenderTarget(mpAccBuf, mpAccBuf, 0, 0, 0, -1, -1);
    if (sRender::spInstance && sRender::spInstance->isSLI())
        trans.addClear(nullptr, cTrans::ClearColour, 0xFFFF0000, 1.0f, 0);
    trans.setViewport(half);
    trans.setTechnique(tCvFilterMotionBlurCopyI2G, 0);
    trans.setPass(1);
    trans.setTexture(PointSampler0, depth);
    trans.setVector(gCvVelocityFactor, getStretchFactor());
    // Writes the scene's depth at half size, which the depth test of kPointRaster then uses to
    // reject points behind nearer surfaces. The source rectangle and size are both halved, so the
    // coordinates still span the whole depth texture.
    drawScreenPass(trans, half, half, w / 2, h / 2, kDepthWriteRaster, kBlendOff, kWhite, 0.0f, 0.0f, 1.0f,
                   1.0f);

    // Every pixel a point stretched along its velocity: six vertices each, a row of points per instance.
    trans.setTechnique(tCvFilterMotionBlurI2G, 0);
    if (sShader* shader = sShader::spInstance) {
        trans.setVertexDecl(shader->getDecl(uFilter::kPointIndexDecl));
        trans.setModelStream(0, shader->getVertexIndexStream(), 0, uFilter::kPointIndexStride);
    }
    trans.setTexture(uFilter::samplerParameter("PointSampler0TEXTURE"), screen);
    trans.setTexture(uFilter::samplerParameter("PointSampler1TEXTURE"), mpVelocityMap);
    trans.setTexture(uFilter::samplerParameter("PointSampler2TEXTURE"), depth);
    cTrans::Block& block = trans.getBlock();
    // Overlapping points add up in mpAccBuf instead of replacing each other.
    block.mBlend = kAddBlend;
    block.mDrawState = kPointRaster;
    trans.setVector(gCvVelocityFactor, getAccumulationFactor());
    // Six vertices form two triangles, one quad per pixel. A 1280 x 720 screen draws 7680 vertices
    // in each of 720 instances, 921600 quads in all, so the cost grows with the screen area.
    trans.drawInstanced(true, cTrans::TopologyTriangles, u32(w) * 6, 0, 0, u32(h));

    trans.setRenderTarget(mpVelocityMap, mpVelocityMap, 0, 0, 0, -1, -1);
    // Undoes the half-size viewport set for mpAccBuf; otherwise the fill would reach only part of
    // the full-size velocity map.
    trans.setViewport({0, 0, w, h});
    fillStill(trans, viewport, depth, w, h, kAlwaysRaster);
    trans.endEvent();

    // None of the three textures sampled below is the screen texture, so this pass can write to it
    // directly, without the detour through the main colour target that drawStretched takes.
    trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    trans.setTechnique(tCvFilterMotionBlurCopyI2G, 0);
    trans.setPass(0);
    trans.setTexture(LinearSampler0, mpAccBuf);
    trans.setTexture(PointSampler1, mpTempTexture);
    trans.setTexture(PointSampler2, mpVelocityMap);
    trans.setVector(gCvVelocityFactor, getFullSceneFactor());
    drawScreenPass(trans, viewport, viewport, w, h, kAlwaysRaster, kBlendOff, kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
    trans.resolve(screen, 0, nullptr, nullptr, 0);
}
#endif
