// The shadow unit's map-building methods and its caster, blocker and receiver passes.
#include "ZeFrustum.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sLight.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uCamera.h"
#include "uShadow.h"

#include <cmath>
#include <limits>

namespace {

// Shortest length that still gets normalised. Shorter vectors are left as they are, which avoids
// dividing by almost zero.
constexpr f32 kUpEpsilon = 1.1920929e-7f;

/// (p, 1) × m, undivided.
ZeVector4 transform4(const ZeVector3& p, const ZeMatrix& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2],
            p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3]};
}

// Transforms a point and divides by w, as a perspective or warped matrix requires. The point must
// not lie where w is 0.
ZeVector3 projectDivided(const ZeVector3& p, const ZeMatrix& m) {
    const ZeVector4 q = transform4(p, m);
    return ZeVector3(q.x, q.y, q.z) * (1.0f / q.w);
}

f32 deviceDepth(const ZeVector3& p, const ZeMatrix& m) {
    const ZeVector4 q = transform4(p, m);
    return q.z / q.w;
}

/// Device coordinates to map coordinates.
ZeMatrix textureBias() {
    ZeMatrix b = ZeMatrix::identity();
    b.m[0][0] = 0.5f;
    // Device y points up and map y points down, hence the negative scale: device (-1, 1) becomes
    // (0, 0) and (1, -1) becomes (1, 1). Depth passes through unchanged.
    b.m[1][1] = -0.5f;
    b.m[3][0] = 0.5f;
    b.m[3][1] = 0.5f;
    return b;
}

// The translation of the inverted view is the eye position. The rigid inverse holds only for a
// view made of rotation and translation, without scale.
ZeVector3 eyeOf(const ZeMatrix& view) { return rigidInverse(view).translation(); }

/// Minus the third column: the way a right-handed view looks.
ZeVector3 forwardOf(const ZeMatrix& view) { return ZeVector3(-view.m[0][2], -view.m[1][2], -view.m[2][2]); }

struct Bounds {
    // Starts inside out, with the minimum at the largest float and the maximum at the lowest, so
    // the first point added sets both.
    ZeVector3 mMin{std::numeric_limits<f32>::max(), std::numeric_limits<f32>::max(),
                   std::numeric_limits<f32>::max()};
    ZeVector3 mMax{-std::numeric_limits<f32>::max(), -std::numeric_limits<f32>::max(),
                   -std::numeric_limits<f32>::max()};
    void add(const ZeVector3& p) {
        mMin = ZeVector3(std::min(mMin.x, p.x), std::min(mMin.y, p.y), std::min(mMin.z, p.z));
        mMax = ZeVector3(std::max(mMax.x, p.x), std::max(mMax.y, p.y), std::max(mMax.z, p.z));
    }
};

/// The matrix that maps x and y of `b` onto [-1, 1] and z from `zNear` (depth 0) to `zFar` (depth 1).
ZeMatrix fitMatrix(const Bounds& b, f32 zNear, f32 zFar) {
    ZeMatrix f = ZeMatrix::identity();
    // Scale and offset work as a pair: for x from 2 to 6 the scale is 0.5 and the offset -2, so 2
    // maps to -1 and 6 to 1. The bounds need some width and height, or this divides by zero.
    f.m[0][0] = 2.0f / (b.mMax.x - b.mMin.x);
    f.m[1][1] = 2.0f / (b.mMax.y - b.mMin.y);
    f.m[2][2] = 1.0f / (zFar - zNear);
    f.m[3][0] = -(b.mMax.x + b.mMin.x) / (b.mMax.x - b.mMin.x);
    f.m[3][1] = -(b.mMax.y + b.mMin.y) / (b.mMax.y - b.mMin.y);
    f.m[3][2] = -zNear / (zFar - zNear);
    return f;
}

// The up vector must not be parallel to the view direction. Within about 0.8 degrees of vertical,
// where |y| exceeds 0.9999, z takes over from y.
ZeVector3 upFor(const ZeVector3& dir) {
    return std::fabs(dir.y) > 0.9999f ? ZeVector3(0.0f, 0.0f, 1.0f) : ZeVector3(0.0f, 1.0f, 0.0f);
}

ZeMatrix lookAt(const ZeVector3& eye, const ZeVector3& target, const ZeVector3& up) {
    ZeMatrix m;
    m.setLookAt(eye, target, up);
    return m;
}

ZeVector4 point4(const ZeVector3& v, f32 w) { return ZeVector4(v.x, v.y, v.z, w); }

}  // namespace

// Builds a light view and projection for the part of the camera frustum between distances a and b.
// The slice's eight corners are found in world space, measured in a light view, then warped by a
// perspective that runs across the light direction, which gives more map area to what is near the
// camera. The result is fitted tightly around the warped corners, with the depth range extended
// towards the light for casters outside the slice.
void uShadow::buildLSMMatrices(const uCamera& camera, f32 a, f32 b, ZeMatrix& view, ZeMatrix& proj) const {
    const ZeVector3 l = mInfiniteLightDir;
    ZeMatrix v, p;
    {
        // The lock covers both reads, so the view and the projection belong to the same camera
        // state.
        cSystemLock lock(*sCamera::spInstance);
        camera.getViewMatrix(&v);
        camera.getProjMatrix(&p);
    }
    const ZeVector3 eye = eyeOf(v);
    const ZeVector3 d = normalize(forwardOf(v));
    const ZeMatrix vp = v * p;
    const ZeMatrix ivp = inverse(vp);
    f32 zn = deviceDepth(eye + d * a, vp);
    f32 zf = deviceDepth(eye + d * b, vp);
    // The slice is kept within the camera's own near and far planes. Written as negated tests,
    // these also replace a depth that is not a number.
    if (!(zn > 0.0f))
        zn = 0.0f;
    if (!(zf < 1.0f))
        zf = 1.0f;
    ZeVector3 corners[8];
    for (u32 i = 0; i < 8; ++i)
        corners[i] =
            projectDivided(ZeVector3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? zf : zn), ivp);

    // For a unit l this equals d - l * dot(l, d), the view direction with its part along the light
    // removed. Up is therefore perpendicular to the light and points away from the camera, the
    // axis the warp runs along.
    ZeVector3 up = -cross(l, cross(l, d));
    if (length(up) >= kUpEpsilon)
        up = normalize(up);
    const ZeMatrix v1 = lookAt(eye, eye + l, up);
    Bounds light;
    for (const ZeVector3& c : corners)
        light.add(transformPoint(c, v1));
    const f64 cosG = f64(dot(l, d));
    const f64 sinSq = 1.0 - cosG * cosG;
    // sinSq is the squared sine of the angle between light and view. Near 0 the division by its
    // root below would send n towards infinity.
    if (!(sinSq > 1e-12)) {
        // Light along the view: no warp, a plain orthographic fit along the light (depth 0 on its side).
        f32 zTop = light.mMax.z;
        // The light view looks along -z, so moving a corner back against the light raises its z.
        // Taking the highest keeps casters up to mBackforwardViewDistance in front of the slice
        // inside the depth range.
        for (const ZeVector3& c : corners)
            zTop = std::max(zTop, transformPoint(c - l * mBackforwardViewDistance, v1).z);
        ZeMatrix flip = ZeMatrix::identity();
        flip.m[2][2] = -1.0f;
        view = v1;
        proj = flip * fitMatrix(light, -zTop, -light.mMin.z);
        return;
    }
    // Distance from the warp's centre to the near side of the slice; a smaller n warps more
    // strongly. For a = 10 and b = 1000 the sum is 10 + 100 = 110, which stays 110 with the light
    // at right angles to the view and becomes 220 at 30 degrees.
    const f64 n = (f64(a) + f64(std::sqrt(a * b))) / std::sqrt(sinSq);
    const f64 f = f64(light.mMax.y - light.mMin.y) + n;
    ZeMatrix w = ZeMatrix::identity();
    // A perspective along y, with w taken from y: y = n ends at -1 and y = f at 1. Negating z
    // makes depth grow away from the light.
    w.m[1][1] = f32((f + n) / (f - n));
    w.m[3][1] = f32(-2.0 * f * n / (f - n));
    w.m[1][3] = 1.0f;
    w.m[2][2] = -1.0f;
    w.m[3][3] = 0.0f;
    // Moves the centre back along up so that the lowest corner lies at y = n and the highest at y
    // = f, as the warp expects.
    const ZeVector3 centre = eye + up * f32(f64(light.mMin.y) - n);
    const ZeMatrix v2 = lookAt(centre, centre + l, up);
    const ZeMatrix m = v2 * w;
    Bounds warped;
    for (const ZeVector3& c : corners)
        warped.add(projectDivided(c, m));
    // x and y are fitted to the slice alone; only the near depth is lowered for casters on the
    // light's side. The shift runs along l, perpendicular to up, so it leaves the warp's w
    // unchanged.
    f32 zMin = warped.mMin.z;
    for (const ZeVector3& c : corners)
        zMin = std::min(zMin, projectDivided(c - l * mBackforwardViewDistance, m).z);
    view = v2;
    proj = w * fitMatrix(warped, zMin, warped.mMax.z);
}

void uShadow::lsmRange(const cTrans* context, const uCamera& camera, f32 share, f32& near, f32& range,
                       f32& factor) const {
    ZeMatrix v;
    {
        cSystemLock lock(*sCamera::spInstance);
        near = camera.mNearPlane;
        camera.getViewMatrix(&v);
    }
    // The shadow distance is divided by the context's depth scale, and near is taken off because
    // callers add it back after scaling by the factor.
    range = mShadowViewDistance / context->getBlock().mDepthScale - near;
    const ZeVector3 z(v.m[0][2], v.m[1][2], v.m[2][2]);
    // Shortens the range according to how nearly light and view are parallel; the absolute value
    // treats both directions alike. A curve value of 1 with a share of 0.2 gives 0.8.
    factor = 1.0f - evalEaseCurve(mLSMReductionCurve, std::fabs(dot(mInfiniteLightDir, z))) * share;
}

u32 uShadow::allocSubScenes(u32 mapNum) const {
    // Must match what renderMap uses: one sub-scene per map for casters and one more when blockers
    // are on. Three maps with blockers take six.
    return cTrans::allocSubScene(mapNum * (mBlockerEnable ? 2 : 1));
}

void uShadow::renderMap(u32& subScene, cTrans* context, u32 map, const ZeMatrix& view, const ZeMatrix& proj,
                        const ZeVector3& lightDir) {
    // The index advances even when the pass is skipped for want of a target, so later maps keep
    // their reserved slots.
    castPass(subScene++, context, map, view, proj, lightDir);
    if (mBlockerEnable)
        blockPass(subScene++, context, map, view, proj, lightDir);
}

// One light-space map over the camera's range. At shadow quality 1 `mLSMMaxReduction` is taken as at least
// 0.2.
void uShadow::drawSingleLSM(cTrans* context, const uCamera& camera) {
    f32 share = mLSMMaxReduction;
    if (sShader::spInstance && sShader::spInstance->getShadowQuality() == 1 && share < 0.2f)
        share = 0.2f;
    f32 near, range, factor;
    lsmRange(context, camera, share, near, range, factor);
    const f32 far = factor * range + near;
    u32 subScene = allocSubScenes(1);
    Receivers receivers;
    ZeMatrix view, proj;
    buildLSMMatrices(camera, near, far, view, proj);
    renderMap(subScene, context, 0, view, proj, mInfiniteLightDir);
    receivers.mTexture[0] = view * proj * textureBias();
    // For the infinite light this parameter carries the light direction scaled by the slope bias
    // over the far distance; drawSpot puts a real position in it.
    context->setVector(mParam[ParamLightPos],
                       point4(mInfiniteLightDir * (mShadowSlopeDepthBias / far), 0.0f));
    context->setVector(mParam[ParamMapRangeGrad], ZeVector4(5.0f / far, -4.0f, 0.0f, 0.0f));
    receivers.mFar[0] = receivers.mFar[1] = receivers.mFar[2] = far;
    // Receivers are culled against the camera's frustum here, not the warped light frustum.
    // drawUniform and drawSpot use the light's own.
    receivers.mBoundView = context->getBlock().mView;
    receivers.mBoundProj = context->getBlock().mProj;
    receivers.mLightDir = mInfiniteLightDir;
    setupReceivers(context, receivers);
}

// Three light-space maps over slices of the camera's range split at `mThreshold0` and `mThreshold1`; each
// later slice starts at 0.8 of the split before it, so the slices overlap.
void uShadow::drawCascadeLSM(cTrans* context, const uCamera& camera) {
    f32 near, range, factor;
    lsmRange(context, camera, mLSMMaxReduction, near, range, factor);
    u32 subScene = allocSubScenes(kMapNum);
    const f32 start[kMapNum] = {0.0f, 0.8f * mThreshold0, 0.8f * mThreshold1};
    const f32 end[kMapNum] = {mThreshold0, mThreshold1, 1.0f};
    Receivers receivers;
    for (u32 i = 0; i < kMapNum; ++i) {
        ZeMatrix view, proj;
        // With near 10, factor * range 1000 and mThreshold0 0.1, the first slice covers 10 to 110
        // and the second starts at 90.
        buildLSMMatrices(camera, start[i] * factor * range + near, end[i] * factor * range + near, view,
                         proj);
        renderMap(subScene, context, i, view, proj, mInfiniteLightDir);
        receivers.mTexture[i] = view * proj * textureBias();
        receivers.mFar[i] = end[i] * factor * range + near;
    }
    const f32 far = receivers.mFar[2];
    context->setVector(mParam[ParamLightPos],
                       point4(mInfiniteLightDir * (mShadowSlopeDepthBias / far), 0.0f));
    context->setVector(mParam[ParamMapRangeGrad], ZeVector4(5.0f / far, -4.0f, 0.0f, 0.0f));
    receivers.mBoundView = context->getBlock().mView;
    receivers.mBoundProj = context->getBlock().mProj;
    receivers.mLightDir = mInfiniteLightDir;
    setupReceivers(context, receivers);
}

// One orthographic map of the infinite light, reaching `mShadowViewSize` to each side of the point the
// camera looks at (its target distance along the view), its eye `mBackforwardViewDistance` back towards the
// light.
void uShadow::drawUniform(cTrans* context, const uCamera& camera) {
    ZeMatrix v;
    f32 distance;
    {
        cSystemLock lock(*sCamera::spInstance);
        camera.getViewMatrix(&v);
        distance = length(camera.mCameraPos - camera.mTargetPos);
    }
    const ZeVector3& l = mInfiniteLightDir;
    const ZeVector3 target = eyeOf(v) + forwardOf(v) * distance;
    const ZeMatrix view = lookAt(target - l * mBackforwardViewDistance, target, upFor(l));
    const f32 depth = mBackforwardViewDistance + mShadowViewDistance;
    ZeMatrix proj = ZeMatrix::identity();
    proj.m[0][0] = 1.0f / mShadowViewSize.x;
    proj.m[1][1] = 1.0f / mShadowViewSize.y;
    // Maps view z = -1 to depth 0 and z = -depth to depth 1. For depth 101 both terms are -0.01: z
    // = -1 gives 0.01 - 0.01 = 0 and z = -101 gives 1.01 - 0.01 = 1.
    proj.m[2][2] = proj.m[3][2] = 1.0f / (1.0f - depth);
    u32 subScene = allocSubScenes(1);
    renderMap(subScene, context, 0, view, proj, l);
    Receivers receivers;
    receivers.mTexture[0] = view * proj * textureBias();
    receivers.mFar[0] = receivers.mFar[1] = receivers.mFar[2] = depth;
    receivers.mBoundView = view;
    receivers.mBoundProj = proj;
    receivers.mLightDir = l;
    setupReceivers(context, receivers);
}

void uShadow::drawSpot(cTrans* context) {
    const ZeMatrix view = lookAt(mSpotLightPos, mSpotLightPos + mSpotLightDir, upFor(mSpotLightDir));
    ZeMatrix proj;
    // The map covers the full outer angle, cone plus spread, turned from degrees to radians.
    proj.setPerspective(1.0f, mShadowViewDistance, (mSpotLightCone + mSpotLightSpread) * 0.017453292f, 1.0f);
    u32 subScene = allocSubScenes(1);
    renderMap(subScene, context, 0, view, proj, mSpotLightDir);
    Receivers receivers;
    receivers.mTexture[0] = view * proj * textureBias();
    context->setVector(mParam[ParamLightPos], point4(mSpotLightPos, 0.0f));
    // Cosines of the half angles, inner then outer: a cone of 30 and a spread of 10 give those of
    // 15 and 20 degrees. The last two values are distances, from 80 percent of the reach to its
    // end.
    context->setVector(mParam[ParamSpotLightParam],
                       ZeVector4(std::cos(mSpotLightCone * 0.017453292f * 0.5f),
                                 std::cos((mSpotLightCone + mSpotLightSpread) * 0.017453292f * 0.5f),
                                 0.8f * mShadowViewDistance, mShadowViewDistance));
    receivers.mFar[0] = receivers.mFar[1] = receivers.mFar[2] = mShadowViewDistance;
    receivers.mBoundView = view;
    receivers.mBoundProj = proj;
    receivers.mLightDir = mSpotLightDir;
    setupReceivers(context, receivers);
}

void uShadow::castPass(u32 subScene, cTrans* context, u32 map, const ZeMatrix& view, const ZeMatrix& proj,
                       const ZeVector3& lightDir) {
    mapPass(subScene, context, cTrans::Block::PassShadowCast, "ShadowCast", mpDepthMap[map], view, proj,
            lightDir, true);
}

void uShadow::blockPass(u32 subScene, cTrans* context, u32 map, const ZeMatrix& view, const ZeMatrix& proj,
                        const ZeVector3& lightDir) {
    mapPass(subScene, context, cTrans::Block::PassShadowBlock, "ShadowBlock", mpBlockerMap[map], view, proj,
            lightDir, false);
}

// Draws the units into one map from the light's view, for casters and blockers alike; kind tells
// the unit system which pass it is. The shadow group is set for the cast pass only.
void uShadow::mapPass(u32 subScene, cTrans* context, u32 kind, const char* name, cTrans::Texture* target,
                      const ZeMatrix& view, const ZeMatrix& proj, const ZeVector3& lightDir, bool isCast) {
    // A map that could not be made has no pass.
    if (!target || !context->beginSubScene(subScene, kind, name, 0xFFFFFFFF))
        return;
    context->setKeyPassOrder(0, 0x8000);
    context->setRenderTarget(target, target, 0, 0, 0, -1, -1);
    // Depth 1 is the far end of the light's range, so whatever is drawn lies nearer. Without a
    // unit system the map is still cleared and simply stays empty.
    context->addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, 0xFFFFFFFF, 1.0f, 0);
    const s32 size = s32(target->getWidth());
    context->setCamera(view, proj, {0, 0, size, size});
    // setupReceivers later writes mViewDepthBias to this same parameter, so each pass has to set
    // its own value.
    context->setFloat(mParam[ParamDepthBias], mShadowDepthBias);
    context->setFloat(mParam[ParamThreshold], mAlphaThreshold);
    context->setVector(mParam[ParamLightDir], point4(lightDir, 0.0f));
    if (isCast)
        context->setFloat(CvShadowGroup, f32(mShadowGroup));
    if (sUnit::spInstance)
        sUnit::spInstance->draw(context, context->getViewportIndex(), u8(kind));
    context->endSubScene();
}

bool uShadow::isRandomDiscReady() const {
    // setRandomFilter uses the noise texture without testing it and divides by its width, so it
    // may run only after this returns true.
    return mpNoiseTexture && mpNoiseTexture->getTexture() && mpNoiseTexture->getTexture()->getWidth() > 0;
}

void uShadow::setRandomFilter(cTrans* context, const Receivers& receivers, f32 mapSize) {
    sLight::uploadArray(context, mParam[ParamRandomTable], mRandomTable, kRandomNum);
    context->setTexture(mParam[ParamRandomSampler], mpNoiseTexture->getTexture());
    if (sRender::spInstance) {
        const sRender::Size& screen = sRender::spInstance->getBackBufferSize();
        context->setVector(
            gCvScreen, ZeVector4(f32(screen.w), f32(screen.h), 1.0f / f32(screen.w), 1.0f / f32(screen.h)));
    }
    const u32 mapNum = mShadowMethod == MethodCascadeLSM ? kMapNum : 1;
    for (u32 i = 0; i < mapNum; ++i) {
        // Leads from map coordinates back to world space. For an orthographic map 1000 units wide,
        // row 0 has length 1000 and the first value is 0.001 map widths per unit. The other two
        // give w along map y, which is 0 and 1 where there is no warp.
        const ZeMatrix it = inverse(receivers.mTexture[i]);
        context->setVector(mParam[ParamInvFactorNear + i],
                           ZeVector4(1.0f / length(it.row(0)), it.m[1][3], it.m[3][3], 0.0f));
    }
#if ZE_DX10
    mRandomPCFRadius = kRandomRadius;
#endif
    f32 radius = mRandomPCFRadius * 1024.0f;
    if (mShadowMethod <= MethodSingleLSM) {
#if ZE_DX10
        const ZeMatrix& v = context->getBlock().mView;
#else
        // The viewport camera's own view, without the frame's blend.
        ZeMatrix v = context->getBlock().mView;
        if (const uCamera* camera = viewportCamera(context)) {
            cSystemLock lock(*sCamera::spInstance);
            camera->getViewMatrix(&v);
        }
#endif
        ZeVector3 f(v.m[0][2], v.m[1][2], v.m[2][2]);
        if (length(f) >= kUpEpsilon)
            f = normalize(f);
        const f32 along = dot(receivers.mLightDir, f);
        // The squared cosine between light and view, so its sign does not matter: 60 degrees gives
        // 0.25. The floor of 0.1 applies once they are close to perpendicular.
        context->setVector(mParam[ParamRandomFactor],
                           ZeVector4(1.0f, std::max(along * along, 0.1f), 0.0f, 0.0f));
    } else if (mShadowMethod == MethodUniform) {
        context->setVector(mParam[ParamRandomFactor], ZeVector4(1.0f, 1.0f, 0.0f, 0.0f));
    } else {
        context->setVector(mParam[ParamRandomFactor], ZeVector4(1.0f, 0.1f, 0.0f, 0.0f));
        radius = mRandomPCFRadius;
    }
    const f32 noiseSize = f32(mpNoiseTexture->getTexture()->getWidth());
    context->setVector(mParam[ParamPCFRadius], ZeVector4(1.0f / mapSize, mapSize, radius, 1.0f / noiseSize));
}

void uShadow::setupReceivers(cTrans* context, const Receivers& receivers) {
    if (!mpDepthMap[0])
        return;
    cTrans::Block& block = context->getBlock();
    // The receiver pass runs inside the caller's scene, so pass kind, camera and viewport are
    // copied before they change and put back at the end.
    const u32 savedKind = block.getPassKind();
    const ZeMatrix savedView = block.mView, savedProj = block.mProj;
    const cTrans::Rect savedRect = block.mViewportRect;
    block.setPassKind(cTrans::Block::PassShadowReceive);

    context->setVector(mParam[ParamLightDir], point4(receivers.mLightDir, 0.0f));
    context->setVector(CvShadowColorCaster, mShadowColor);
    context->setVector(CvShadowColorNoCaster, mSeparateShadowColor ? mShadowColorEx : mShadowColor);
    context->setFloat(mParam[ParamMaskPow], mShadowMaskPow);
    context->setVector(mParam[ParamMapRange],
                       ZeVector4(receivers.mFar[0], receivers.mFar[1], receivers.mFar[2], 0.0f));
    context->setFloat(mParam[ParamDepthBias], mViewDepthBias);
    const f32 mapSize = f32(mpDepthMap[0]->getWidth());
    // Without a ready noise texture, type 3 falls back to the plain filter, which passes a radius
    // of 0.
    if (mPCFType == 3 && isRandomDiscReady())
        setRandomFilter(context, receivers, mapSize);
    else
        context->setVector(mParam[ParamPCFRadius], ZeVector4(1.0f / mapSize, mapSize, 0.0f, 0.0f));
    for (u32 i = 0; i < kMapNum; ++i) {
        // Matrices are written for all the slots even when one map is in use, while samplers are
        // set only where a map exists.
        context->copyMatrix(mParam[ParamMatrixNear + i], receivers.mTexture[i]);
        if (mpDepthMap[i]) {
            context->setTexture(mParam[ParamSamplerNear + i], mpDepthMap[i]);
#if ZE_DX10
            context->setTexture(mParam[ParamPointSamplerNear + i], mpDepthMap[i]);
#endif
        }
        if (mpBlockerMap[i])
            context->setTexture(mParam[ParamBlockerSamplerNear + i], mpBlockerMap[i]);
    }
    context->setFloat(mParam[ParamBorderGradation], 1.0f / mBorderGradation);
    context->setSwitch(CvShadowMask, mShadowMask);
    context->setSwitch(CvShadowBlocker, mBlockerEnable);

    // The culling frustum: the bounding frustum cut at the last map's far distance.
    const f32 zFar = deviceDepth(ZeVector3(0.0f, 0.0f, -receivers.mFar[2]), receivers.mBoundProj);
    ZeMatrix cut = ZeMatrix::identity();
    // Scales device depth 1 down to zFar before the inverse, so the far plane moves in to the
    // shadow distance while the side planes stay. Where the projection already ends there, zFar is
    // 1 and nothing is cut.
    cut.m[2][2] = zFar;
    frustumPlanes(cut * inverse(receivers.mBoundView * receivers.mBoundProj), block.mPlane,
                  kZeFrustumSideNum);

    context->setFloat(CvShadowGroup, f32(mShadowGroup));
    if (sUnit::spInstance)
        sUnit::spInstance->draw(context, context->getViewportIndex(), cTrans::Block::PassShadowReceive);
    block.setPassKind(savedKind);
    context->setCamera(savedView, savedProj, savedRect);
}
