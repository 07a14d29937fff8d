/*
 * Blurs what lies away from a focus distance, by one of two routes picked by the shader system's
 * filter quality. move3() takes or returns the pooled targets for that quality, and draw() goes
 * ahead only if the target it needs is held, so move3() has to run first. Both routes use
 * depthsOf() to turn the near, focus and far distances into projected depths. At quality 1
 * drawHalf() blurs a half-size copy and mixes it back; at quality 2, on Direct3D 10, drawFull()
 * adds up sprites in a full-size target and lays the result over the scene.
 */
#include "uDOFFilter.h"

#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uCamera.h"

#include <algorithm>

ZE_CLASS_DEFINE(uDOFFilter, uFilter, Unit)

namespace {

f32 saturate(f32 v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

uDOFFilter::uDOFFilter() {
    mPriority = 16;
    // Only the sprite path of Direct3D 10 draws the aperture.
    if (ZE_DX10)
        mpDiaphragm = loadTexture(kDiaphragmPath);
}

uDOFFilter::~uDOFFilter() {
    // At most one set is held here, the half-size pair or the full-size target, depending on the
    // quality at the last move3().
    for (cTrans::Texture*& target : mpTempTexture)
        releaseTarget(target);
    releaseTarget(mpTempAccTexture);
    releaseTexture(mpDiaphragm);
}

void uDOFFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    using F = uDOFFilter;
    list.add(P("mType", P::TypeU32, 0, this, &mType));
    list.addGroup(this, "Bluring");
    list.add(P("mBlurType", P::TypeU32, 0, this, &mBlurType));
    list.add(P("mBlurSize", P::TypeF32, 0, this, &mBlurSize));
    list.add(P("mGradateColor", P::TypeVector3, 0, this, &mGradateColor));
    list.add(P("mBlurCount", P::TypeU32, 0, this, zePropertyGetter<&F::getBlurCount>,
               zePropertySetter<&F::setBlurCount>));
    list.addGroupEnd(this);
    list.addGroup(this, "Depth of field");
    list.add(P("mNearBlurLimit", P::TypeF32, 0, this, &mNearBlurLimit));
    list.add(P("mFarBlurLimit", P::TypeF32, 0, this, &mFarBlurLimit));
    // The focus is listed before the near and far distances because their setters clamp against
    // `mFocal`; values applied in list order then meet the new focus, not the old one.
    list.add(
        P("mFocal", P::TypeF32, 0, this, zePropertyGetter<&F::getFocal>, zePropertySetter<&F::setFocal>));
    list.add(P("mNear", P::TypeF32, 0, this, zePropertyGetter<&F::getNear>, zePropertySetter<&F::setNear>));
    list.add(P("mFar", P::TypeF32, 0, this, zePropertyGetter<&F::getFar>, zePropertySetter<&F::setFar>));
    list.addGroupEnd(this);
    list.addGroup(this, "Details");
    list.add(P("mAperture", P::TypeF32, 0, this, &mAperture));
    list.add(P("mFocalLength", P::TypeF32, 0, this, &mFocalLength));
    // This and `mCoCBias` are worked out again in each drawHalf(), so a value written here lasts
    // only until that runs.
    list.add(P("mCoCScale", P::TypeF32, 0, this, &mCoCScale));
    list.add(P("mCoCBias", P::TypeF32, 0, this, &mCoCBias));
    list.add(P("mLowCoCScale", P::TypeF32, 0, this, &mLowCoCScale));
    list.addGroupEnd(this);
    list.addGroup(this, "GS DOF");
    list.add(P("mpTempAccTexture", P::TypeClassRef, P::FlagNoWrite, this, &mpTempAccTexture));
    addResource(list, this, "mpDiaphragm", &mpDiaphragm);
}

void uDOFFilter::setNear(f32 value) {
    // With a focus of 500 and a near plane of 10, a request for 600 becomes 500 and one for 2
    // becomes 10. The camera's plane is applied after the focus and wins if the two conflict.
    // Without a camera 0 the focus and zero are the limits.
    mNear = std::min(value, mFocal);
    sCamera* cameras = sCamera::spInstance;
    if (const uCamera* camera = cameras ? cameras->getCamera(0) : nullptr)
        mNear = std::max(mNear, camera->mNearPlane);
    mNear = std::max(mNear, 0.0f);
}

void uDOFFilter::setFar(f32 value) {
    // The mirror of setNear(): with a focus of 500 and a far plane of 20000, a request for 300
    // becomes 500 and one for 50000 becomes 20000.
    mFar = std::max(value, mFocal);
    sCamera* cameras = sCamera::spInstance;
    if (const uCamera* camera = cameras ? cameras->getCamera(0) : nullptr)
        mFar = std::min(mFar, camera->mFarPlane);
}

// Takes from the renderer's pool the targets the current filter quality draws with and gives back the
// others: two half-size ones at quality 1, one full-size half-float one at quality 2, none at 0.
void uDOFFilter::move3() {
    sRender* render = sRender::spInstance;
    // Without a shader system the quality counts as 1, the same default draw() uses, so the
    // targets taken match the route drawn.
    const u32 quality = sShader::spInstance ? sShader::spInstance->getFilterQuality() : 1;
    if (quality == 0 || quality == 2) {
        for (cTrans::Texture*& target : mpTempTexture)
            releaseTarget(target);
    }
    if (quality != 2)
        releaseTarget(mpTempAccTexture);
    // The return stands after the releases, so targets that are no longer wanted go back even when
    // no new ones can be taken.
    if (!render || quality == 0)
        return;
    const u32 w = u32(render->getBufferWidth()), h = u32(render->getBufferHeight());
    const char* const pool = sClassRecord.getName();
    if (quality == 2) {
        if (!mpTempAccTexture)
            mpTempAccTexture = render->getTempTexture(pool, "TempTexture", w, h, uFilter::kHalfFloatFormat,
                                                      cTrans::Element::FlagScreenSize);
        return;
    }
    const char* const names[2] = {"TempTexture00", "TempTexture01"};
    // Targets already held are kept, so the pool is asked only for the missing ones. A 1280 x 720
    // buffer gives 640 x 360.
    for (u32 i = 0; i < 2; ++i) {
        if (!mpTempTexture[i])
            mpTempTexture[i] = render->getTempTexture(pool, names[i], w / 2, h / 2, kTargetFormat,
                                                      cTrans::Element::FlagScreenSize);
    }
}

uCamera* uDOFFilter::cameraOf(const cTrans& context) {
    sCamera* cameras = sCamera::spInstance;
    return cameras ? cameras->getCamera(context.getViewportIndex()) : nullptr;
}

uDOFFilter::Depths uDOFFilter::depthsOf(const ZeMatrix& view, const ZeMatrix& proj, f32 nearDistance,
                                        f32 focal, f32 farDistance) {
    // The view matrix holds the eye rotated and negated in its translation row; the dot products
    // with the rotation rows undo that and give the eye in world space.
    const ZeVector3 t = view.translation();
    const ZeVector3 eye = -ZeVector3(dot(t, view.row(0)), dot(t, view.row(1)), dot(t, view.row(2)));
    // The third column is the view's z axis in world space. The camera looks along its negative
    // side, so the point `d` ahead is eye - c * d: with an identity view and d = 100 it is (0, 0,
    // -100).
    const ZeVector3 c = {view.m[0][2], view.m[1][2], view.m[2][2]};
    const ZeMatrix vp = view * proj;
    auto depth = [&](f32 d) {
        const ZeVector3 p = eye - c * d;
        // A depth needs just z and w of the projected point, so the x and y columns are left out.
        const f32 z = p.x * vp.m[0][2] + p.y * vp.m[1][2] + p.z * vp.m[2][2] + vp.m[3][2];
        const f32 w = p.x * vp.m[0][3] + p.y * vp.m[1][3] + p.z * vp.m[2][3] + vp.m[3][3];
        return saturate(w != 0.0f ? z / w : 0.0f);
    };
    Depths d = {depth(nearDistance), depth(focal), depth(farDistance)};
    // Both ends can saturate to the same depth, for example to 1 when they lie past the far plane.
    // The far depth then becomes 1.00001, which keeps the range from being empty.
    if (d.mFar - d.mNear <= 0.0f)
        d.mFar = d.mNear + 0.00001f;
    return d;
}

void uDOFFilter::draw(cTrans* context) {
    if (!context)
        return;
    const u32 quality = sShader::spInstance ? sShader::spInstance->getFilterQuality() : 1;
    uCamera* camera = cameraOf(*context);
    const cTrans::Block& block = context->getBlock();
    if (!camera || !block.mpSceneTexture || !block.mpSceneDepth)
        return;
    // The quality may have changed since the last move3(). The target for the new route is then
    // still null, and nothing is drawn until move3() has run again.
    if (quality == 1 && mpTempTexture[0])
        drawHalf(*context, *camera);
#if ZE_DX10
    else if (quality == 2 && mpTempAccTexture)
        drawFull(*context, *camera);
#endif
}

// The path at filter quality 1: the scene and its depth go into the half-size `mpTempTexture[0]`, are
// blurred `mBlurCount` times between the two temporaries, and the last pass mixes the blurred copy with the
// scene by each pixel's depth against the near, focus and far depths.
void uDOFFilter::drawHalf(cTrans& trans, uCamera& camera) {
    cTrans::TextureBase* const screen = trans.getBlock().mpSceneTexture;
    cTrans::TextureBase* const depth = trans.getBlock().mpSceneDepth;
    const cTrans::Rect viewport = trans.getBlock().mViewportRect;
    cTrans::Texture* const t0 = mpTempTexture[0];
    cTrans::Texture* const t1 = mpTempTexture[1];
    const s32 w = s32(t0->getWidth()), h = s32(t0->getHeight());
    const cTrans::Rect half = {0, 0, w, h};
    setSortKey(trans, 0);
    trans.beginEvent("DOFFilter", kWhite);
    ZeMatrix view, proj;
    camera.getViewMatrix(&view);
    camera.getProjMatrix(&proj);
    const Depths d = depthsOf(view, proj, mNear, mFocal, mFar);
    const f32 n = camera.mNearPlane, f = camera.mFarPlane, a = mAperture, fl = mFocalLength, dd = d.mFocus;
    mCoCScale = (n - dd) * a * fl / (fl * dd * n);
    mCoCBias = (f - n) * a * fl * dd / ((dd - fl) * n * f);

    // With SLI both temporaries are cleared first.
    if (sRender::spInstance && sRender::spInstance->isSLI()) {
        // `t0` is cleared last so that it remains the render target for the reduction below, as in
        // the branch without SLI.
        for (cTrans::Texture* target : {t1, t0}) {
            trans.setRenderTarget(target, nullptr, 0, 0, 0, -1, -1);
            trans.addClear(nullptr, cTrans::ClearColour, 0xFF000000, 1.0f, 0);
        }
    } else {
        trans.setRenderTarget(t0, nullptr, 0, 0, 0, -1, -1);
    }
    auto depths = [&] {
        trans.setFloat(gCvFocus, d.mFocus);
        trans.setFloat(gCvNear, d.mNear);
        trans.setFloat(gCvFar, d.mFar);
    };
    trans.setTechnique(tCvFilterDOF, 0);
    bindPair(trans, 0, screen);
    bindPair(trans, 1, depth);
    depths();
    trans.setFloat(gCvFarBlurLimit, mFarBlurLimit);
    trans.setFloat(gCvNearBlurLimit, mNearBlurLimit);
    drawScreenPass(trans, half, viewport, s32(screen->getWidth()), s32(screen->getHeight()), kScreenRaster,
                   kBlendOff, kWhite, 0.0f, 0.0f, 1.0f, 1.0f);

    // Ping-pong blur; a `mBlurType` above 2 draws nothing. Type 2 widens its kernel on each pass.
    for (u32 i = 0; i < mBlurCount; ++i) {
        trans.setRenderTarget(i % 2 == 0 ? t1 : t0, nullptr, 0, 0, 0, -1, -1);
        bindPair(trans, 0, i % 2 == 0 ? t0 : t1);
        if (mBlurType > 2)
            continue;
        // Types 0 and 2 share pass 1 and differ in the weights they are given; type 1 uses pass 2.
        trans.setPass(mBlurType == 2 ? 1 : mBlurType + 1);
        // With a blur size of 1 and a 640 x 360 target, the first pass is given 640 x 360 and the
        // third (i = 2) 780 x 429. The two rates differ, so the axes do not grow in step.
        if (mBlurType == 2)
            setGaussianWeights13(trans, u32((mBlurSize + 0.11f * f32(i)) * f32(w)),
                                 u32((mBlurSize + 0.097f * f32(i)) * f32(h)), 0.5f);
        else
            setGaussianWeights13(trans, u32(w), u32(h), mBlurSize);
        drawScreenPass(trans, half, half, w, h, kScreenRaster, kBlendOff, kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
    }

    // The pass of `mType` writes the mix into the scene without blending; type 0 also takes the
    // circle-of-confusion terms.
    trans.setRenderTarget(screen, nullptr, cTrans::TargetMainColour, 0, 0, -1, -1);
    trans.setPass(mType + 3);
    depths();
    const ZeMatrix vp = view * proj;
    // Uses the same view and projection as the three depths above, so positions rebuilt from the
    // depth buffer agree with them.
    trans.copyMatrix(gCvViewProjI, inverse(vp));
    trans.setVector(gCvGradateColor, {mGradateColor.x, mGradateColor.y, mGradateColor.z, 0.0f});
    bindPair(trans, 1, depth);
    // Takes the temporary written last: `t1` after one pass, `t0` after two. With a count of 0 it
    // is the reduced scene, unblurred.
    cTrans::Texture* const blurred = mBlurCount % 2 == 0 ? t0 : t1;
    if (blurred) {
        trans.setTexture(PointSampler2, blurred);
        trans.setTexture(LinearSampler2, blurred);
    }
    if (mType == 0) {
        trans.setFloat(gCvCoCScale, mCoCScale);
        trans.setFloat(gCvCoCBias, mCoCBias);
        trans.setVector(gCvRadiusScale, {mLowCoCScale, mLowCoCScale, mLowCoCScale, mLowCoCScale});
        // One texel of each image in texture coordinates: 1/640 for a half-size target and 1/1280
        // for its screen.
        trans.setVector(gCvPixelSizeLow, {1.0f / f32(w), 1.0f / f32(h), 0.0f, 0.0f});
        trans.setVector(gCvPixelSizeHigh,
                        {1.0f / f32(screen->getWidth()), 1.0f / f32(screen->getHeight()), 0.0f, 0.0f});
        setPoissonOffsets8(trans, u32(w), u32(h));
    }
    // The blur loop leaves a temporary in pair 0, so the sharp scene has to be bound there again
    // before the mix.
    bindPair(trans, 0, screen);
    drawViewport(trans, screen, kBlendOff);
    resolveViewport(trans, screen);
    trans.endEvent();
}

#if ZE_DX10
void uDOFFilter::drawFull(cTrans& trans, uCamera& camera) {
    cTrans::TextureBase* const screen = trans.getBlock().mpSceneTexture;
    cTrans::TextureBase* const depth = trans.getBlock().mpSceneDepth;
    const s32 w = s32(screen->getWidth()), h = s32(screen->getHeight());
    setSortKey(trans, 0);
    trans.beginEvent("DOFFilter", kWhite);
    ZeMatrix view, proj;
    camera.getViewMatrix(&view);
    camera.getProjMatrix(&proj);
    // The ranges keep a width on both sides of the focus.
    const Depths d = depthsOf(view, proj, mNear == mFocal ? mNear - 1.0f : mNear, mFocal,
                              mFocal == mFar ? mFar + 1.0f : mFar);
    trans.setRenderTarget(mpTempAccTexture, nullptr, 0, 0, 0, -1, -1);
    // The sprites are added onto this target, so it has to start at zero or the last frame's sum
    // would carry over.
    trans.addClear(nullptr, cTrans::ClearColour, 0, 1.0f, 0);
    trans.setTechnique(tCvFilterI2GDOF, 0);
    if (sShader* shader = sShader::spInstance) {
        trans.setVertexDecl(shader->getDecl(uFilter::kPointIndexDecl));
        trans.setModelStream(0, shader->getVertexIndexStream(), 0, uFilter::kPointIndexStride);
    }
    trans.setTexture(uFilter::samplerParameter("PointSampler0TEXTURE"), screen);
    trans.setTexture(uFilter::samplerParameter("PointSampler1TEXTURE"), depth);
    if (mpDiaphragm && mpDiaphragm->getTexture())
        trans.setTexture(BorderSampler, mpDiaphragm->getTexture());
    // A reference, so the blend and raster words set here hold for the four sprite draws below.
    cTrans::Block& block = trans.getBlock();
    block.mBlend = kAddBlend;
    block.mDrawState = kSpriteRaster;
    trans.setFloat(gCvFocus, d.mFocus);
    // These are reciprocals of the two ranges, so that depth minus focus times the factor is 1 at
    // the matching end. With a focus of 0.5, a far depth of 0.9 gives 2.5 and a near depth of 0.3
    // gives -5; the minus sign makes the near side come out positive too.
    trans.setFloat(gCvFar, 1.0f / (d.mFar - d.mFocus));
    trans.setFloat(gCvNear, -1.0f / (d.mFocus - d.mNear));
    trans.setFloat(gCvFarBlurLimit, mFarBlurLimit);
    trans.setFloat(gCvNearBlurLimit, mNearBlurLimit);
    trans.setVector(gCvGradateColor, {mGradateColor.x, mGradateColor.y, mGradateColor.z, 0.0f});
    // The scale falls as `mBlurSize` grows: 2 sends 2.0 and 8 sends 0.5. The size must not be
    // zero.
    const f32 radius = 4.0f / mBlurSize;
    trans.setVector(gCvRadiusScale, {radius, radius, radius, radius});
    trans.setFloat(gCvCoCScale, 1.0f);
    trans.setVector(gCvVelocityFactor, {0.0f, 0.0f, 0.0f, 0.0f});
    // One draw per routing rectangle of the sprites (the vertex stage keeps the sprites of its own and
    // collapses the others): six vertices per point, a point per 2 x 2 block, a row of points per instance.
    const s32 hw = w / 2, hh = h / 2, qw = w / 4, qh = h / 4;
    // On a 1280 x 720 screen these are two 640 x 360 areas side by side at the top and two of 320
    // x 180 at the bottom, starting at x = 0 and x = 640 with y = 540. They do not overlap, so the
    // routes share one target without mixing.
    const cTrans::Rect routes[4] = {{0, 0, hw, hh},
                                    {hw, 0, 2 * hw, hh},
                                    {0, hh + qh, qw, hh + 2 * qh},
                                    {hw, hh + qh, hw + qw, hh + 2 * qh}};
    for (u32 route = 0; route < 4; ++route) {
        trans.setViewports(1, &routes[route]);
        trans.setPass(route);
        // At 1280 x 720 this is 3840 vertices in 360 instances for each route, so all the points
        // are submitted four times.
        trans.drawInstanced(true, cTrans::TopologyTriangles, u32(hw) * 6, 0, 0, u32(hh));
    }
    trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    // The last route left the viewport on a quarter-size corner, so it is opened to the whole
    // screen before the composite.
    trans.setViewport({0, 0, w, h});
    trans.setTechnique(tCvFilterMotionBlurCopyI2G, 0);
    trans.setPass(6);
    trans.setTexture(LinearSampler0, mpTempAccTexture);
    trans.setTexture(PointSampler0, depth);
    const cTrans::Rect viewport = block.mViewportRect;
    drawScreenPass(trans, viewport, viewport, w, h, kCompositeRaster, kCompositeBlend, kWhite, 0.0f, 0.0f,
                   1.0f, 1.0f);
    trans.endEvent();
}
#endif
