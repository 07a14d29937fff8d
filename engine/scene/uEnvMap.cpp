/*
 * Renders the world around a centre point into a cube map and blurs its smaller levels. With an
 * update interval, draw() refreshes one of two periodic cubes per interval and blends the pair
 * into the output each frame; with interval 0 it draws straight into the output, once for each
 * request that setTrans queues. Setting the output cube comes first, because the working cube, the
 * face target and the periodic cubes take their size from it. mUpdateCounter and mBufferIndex
 * carry the cycle from frame to frame, and the ready flags keep new cubes from being blended
 * before they have been cleared.
 */
#include "uEnvMap.h"

#include "ZeFrustum.h"
#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "cRenderRelease.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "rShader.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uCamera.h"
#include "uCoord.h"
#include "uFilter.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uEnvMap, cUnit, Unit)

namespace {

constexpr u32 kCubeFormat = ZE_DX10 ? 28 : 21;
constexpr u32 kCubeFlags = 0x84;  // a render target, double-buffered under "SLI"
constexpr u32 kFaceFlags = ZE_DX10 ? 0 : 0x80;
constexpr u32 kCubeClear = ZE_DX10 ? 0 : 0xFF000000;  // restored cubes come back black
// Direct3D 9 blurs each level in four turns of 45 degrees, Direct3D 10 in two.
constexpr u32 kBlurPasses = ZE_DX10 ? 2 : 4;
constexpr u32 kF2 = 2, kF3 = 3;  // element formats
// Two floats of position at offset 0 and three of direction at offset 8, the layout of the
// CubeVertex that drawFace fills; the zero ends the list.
constexpr u32 kCubeDecl[] = {cTrans::VertexDecl::makeWord(0, 0, kF2, cTrans::VertexDecl::SemanticPosition, 0),
                             cTrans::VertexDecl::makeWord(0, 8, kF3, cTrans::VertexDecl::SemanticTexCoord, 0),
                             0};

bool isSLI() { return sRender::spInstance && sRender::spInstance->isSLI(); }

cTrans::CubeTexture* cubeOf(const rTexture* texture) {
    // Gives null for a null texture, and callers rely on a null result to detect that there is no
    // usable cube.
    cTrans::TextureBase* device = texture ? texture->getTexture() : nullptr;
    return static_cast<cTrans::CubeTexture*>(
        ZeClassInfo::dynamicCast(device, &cTrans::CubeTexture::sClassRecord));
}

/// `v` turned about the unit axis `k` by `angle` radians.
ZeVector3 turn(const ZeVector3& v, const ZeVector3& k, f32 angle) {
    // Rodrigues' formula, which holds only for a unit-length `k`; the face axes passed here are.
    // Turning (0, 1, 0) about (1, 0, 0) by 45 degrees gives (0, 0.707, 0.707).
    const f32 c = std::cos(angle), s = std::sin(angle);
    return v * c + cross(k, v) * s + k * (dot(k, v) * (1.0f - c));
}

/// The six side planes of a face camera, inside positive: its left-handed volume has the corners of the
/// clip box the other way round from the viewport cameras'.
void setFacePlanes(cTrans::Block& block) {
    // Corners of the clip box, with depth running from 0 to 1. Each row of kPlane names three
    // corners sharing one side, the first being x = 1, and their order decides which way the plane
    // faces, so swapping two indices would turn inside into outside.
    static constexpr f32 kCorner[8][3] = {{1, 1, 1},  {1, 1, 0},  {-1, 1, 1},  {-1, 1, 0},
                                          {1, -1, 1}, {1, -1, 0}, {-1, -1, 1}, {-1, -1, 0}};
    static constexpr u8 kPlane[kZeFrustumSideNum][3] = {{0, 1, 4}, {6, 3, 2}, {2, 1, 0},
                                                        {4, 5, 6}, {4, 2, 0}, {1, 3, 5}};
    ZeVector3 c[8];
    // Reads the inverse view-projection in the block, so the face camera must already be set.
    for (u32 i = 0; i < 8; ++i)
        c[i] = unprojectPoint(block.mViewProjI, kCorner[i][0], kCorner[i][1], kCorner[i][2]);
    for (u32 i = 0; i < kZeFrustumSideNum; ++i)
        block.mPlane[i].setFromPoints(c[kPlane[i][0]], c[kPlane[i][1]], c[kPlane[i][2]]);
}

}  // namespace

uEnvMap::uEnvMap() {
    setTransMode(cTrans::Block::PassMain);
    sShader* shader = sShader::spInstance;
    if (shader) {
        mpShader = shader->loadPackage(kShaderPath);
        mBlurTechnique = shader->getTechnique("tCvEnvmapCubicBlur");
        mBlendTechnique = shader->getTechnique("tCvEnvmapBlend");
        mUpVector = shader->getParameter("gCvEnvmapUpVector", sShader::TypeFloat4, 1);
        mDelta = shader->getParameter("gCvEnvmapDelta", sShader::TypeFloat, 1);
        mPow = shader->getParameter("gCvEnvmapPow", sShader::TypeFloat, 1);
        mMipLevel = shader->getParameter("gCvEnvmapMipLevel", sShader::TypeFloat, 1);
        mBlendFactor = shader->getParameter("gCvEnvmapBlendFactor", sShader::TypeFloat, 1);
        mCubeSampler = shader->getParameter("CvSamplerEnvmapCubeMap", sShader::TypeSampler, 1);
        mSource0 = shader->getParameter("CvSamplerEnvmapCubeMapSource0", sShader::TypeSampler, 1);
        mSource1 = shader->getParameter("CvSamplerEnvmapCubeMapSource1", sShader::TypeSampler, 1);
        // The blur reads a finer level at a larger size and wants linear filtering; the blend
        // reads cubes of the output's own size, texel for texel, so point filtering is enough.
        // Levels are never mixed, because the shader is told the level through mMipLevel.
        for (u32 sampler : {mCubeSampler, mSource0, mSource1}) {
            sShader::ParameterDesc& desc = shader->getParameterDesc(sampler);
            // A parameter that did not come back as a sampler is left alone.
            if (desc.mType != sShader::TypeSampler)
                continue;
            desc.setAddressU(sShader::AddressClamp);
            desc.setAddressV(sShader::AddressClamp);
            desc.setAddressW(sShader::AddressClamp);
            const u32 filter = sampler == mCubeSampler ? sShader::FilterLinear : sShader::FilterPoint;
            desc.setMinFilter(filter);
            desc.setMagFilter(filter);
            desc.setMipFilter(sShader::FilterPoint);
            desc.setBorderColor(0);
        }
    }
    if (sRender* render = sRender::spInstance)
        mpDecl = render->getVertexDecl(kCubeDecl);
}

uEnvMap::~uEnvMap() {
    releaseTargets();
    if (mpCubeMap)
        mpCubeMap->release();
    if (mpShader)
        mpShader->release();
    releaseElementToRenderer(mpDecl);
}

void uEnvMap::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    using U = uEnvMap;
    list.add(
        P("Trans", P::TypeBool, 0, this, zePropertyGetter<&U::getTrans>, zePropertySetter<&U::setTrans>));
    list.addGroup(this, "Render");
    list.add(P("mCenterPos", P::TypeVector3, 0, this, &mCenterPos));
    list.add(P("mCameraTarget", P::TypeBool, 0, this, &mCameraTarget));
    list.add(P("mNear", P::TypeF32, 0, this, &mNear));
    list.add(P("mFar", P::TypeF32, 0, this, &mFar));
    list.add(P("mBkColor", P::TypeColor, 0, this, &mBkColor));
    list.add(P("mMSAA", P::TypeU32, 0, this, &mMSAA));
    list.add(P("mHDR", P::TypeBool, 0, this, &mHDR));
    // The interval and the cube map go through setters because changing either creates or frees
    // render targets.
    list.add(P("mUpdateInterval", P::TypeU32, 0, this, zePropertyGetter<&U::getUpdateInterval>,
               zePropertySetter<&U::setUpdateInterval>));
    list.add(P("mpParent", P::TypeClassRef, 0, this, &mpParent));
    list.add(P("mParentNo", P::TypeU32, 0, this, &mParentNo));
    list.addGroup(this, "Filter");
    list.add(P("mCubicBlurPow", P::TypeF32, 0, this, &mCubicBlurPow));
    list.addResource(this, "mpCubeMap", zePropertyGetter<&U::getCubeMapResource>,
                     zePropertySetter<&U::setCubeMapResource>);
}

cResource* uEnvMap::getCubeMapResource() const { return mpCubeMap; }

void uEnvMap::setCubeMapResource(cResource* resource) { setCubeMap(zeCast<rTexture>(resource)); }

void uEnvMap::init() {
    // A cube chosen before init is kept; the default is loaded only when there is none.
    if (mpCubeMap)
        return;
    sResource* resources = sResource::spInstance;
    cResource* resource = resources ? resources->getResource(&rRenderTargetTexture::sClassRecord, kCubePath,
                                                             sResource::RequestLoad)
                                    : nullptr;
    setCubeMap(zeCast<rTexture>(resource));
    // setCubeMap holds a reference of its own, so the one that came with the load is given back
    // here.
    if (resource)
        resource->release();
}

void uEnvMap::move() {
    // A disabled parent is let go before centreOf can use it; the centre is then mCenterPos taken
    // as a world position.
    if (mpParent && !mpParent->isEnable())
        mpParent = nullptr;
}

void uEnvMap::setCubeMap(rTexture* cube) {
    if (cube == mpCubeMap)
        return;
    cResource::holdRef(mpCubeMap, cube);
    // The old targets match the old cube's size, so they go even when the new cube is null or
    // unusable.
    releaseTargets();
    mBufferIndex = 0;
    const cTrans::CubeTexture* output = cubeOf(cube);
    sRender* render = sRender::spInstance;
    if (!output || !render)
        return;
    // The working cube copies the output's size and level count because the blur bounces between
    // equal levels of the two.
    const u32 size = output->getWidth();
    mpWorkingCube =
        new cTrans::CubeTexture(size, output->getLevelCount(), kCubeFormat, kCubeFlags, kCubeClear);
    mpFaceTarget = render->getTempTexture(sClassRecord.getName(), "CubeMapFace", size, size,
                                          uFilter::kHalfFloatFormat, kFaceFlags);
    const u32 interval = mUpdateInterval;
    // setUpdateInterval resets the counter only on a change, and the complement can never equal
    // the interval. The working cube must exist by now, since the periodic cubes are sized from
    // it.
    mUpdateInterval = ~interval;  // applied again as a change
    setUpdateInterval(interval);
}

void uEnvMap::setUpdateInterval(u32 interval) {
    // Restarting the cycle keeps the counter below the new interval.
    if (interval != mUpdateInterval)
        mUpdateCounter = 0;
    mUpdateInterval = interval;
    if (interval == 0) {
        releasePeriodic();
        return;
    }
    // New periodic cubes start a fresh interval and must be cleared before they are blended.
    if (!mpWorkingCube || (mpPeriodicCube[0] && mpPeriodicCube[1]))
        return;
    for (cTrans::CubeTexture*& cube : mpPeriodicCube) {
        if (!cube)
            cube = new cTrans::CubeTexture(mpWorkingCube->getWidth(), mpWorkingCube->getLevelCount(),
                                           mpWorkingCube->getFormat(), kCubeFlags, kCubeClear);
    }
    mUpdateCounter = 0;
    // Not ready again, so the next blend clears the cubes instead of mixing undefined contents.
    for (std::atomic<u8>& valid : mBufferReady)
        valid.store(0, std::memory_order_relaxed);
}

void uEnvMap::setTrans(bool on) {
    // Each call queues a fresh render for the mode without an interval, one per GPU. In that mode
    // `on` is ignored and the unit's own draw state stays as it is.
    mRequestNum = isSLI() ? 2 : 1;
    if (mUpdateInterval > 0)
        cUnit::setTrans(on);
}

void uEnvMap::releaseTargets() {
    releaseElementToRenderer(mpWorkingCube);
    releasePeriodic();
    releaseElementToRenderer(mpFaceTarget);
}

void uEnvMap::releasePeriodic() {
    for (cTrans::CubeTexture*& cube : mpPeriodicCube)
        releaseElementToRenderer(cube);
}

ZeVector3 uEnvMap::faceDirection(u32 face) {
    // The standard cube face order: +x, -x, +y, -y, +z, -z.
    constexpr f32 kDirections[kFaceNum][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                              {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    return {kDirections[face][0], kDirections[face][1], kDirections[face][2]};
}

ZeVector3 uEnvMap::faceUp(u32 face) {
    // The two y faces take their up vector from the z axis, since y would be parallel to the view
    // direction.
    constexpr f32 kUps[kFaceNum][3] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
    return {kUps[face][0], kUps[face][1], kUps[face][2]};
}

ZeVector3 uEnvMap::cornerDirection(u32 face, f32 x, f32 y) {
    // Matches faceDirection and faceUp: y = 1 leans towards the face's up vector, so corner (-1,
    // 1) of face 0 gives (1, 1, 1). The result is not unit length, which a cube lookup does not
    // need.
    switch (face) {
    case 0:
        return {1.0f, y, -x};
    case 1:
        return {-1.0f, y, x};
    case 2:
        return {x, 1.0f, -y};
    case 3:
        return {x, -1.0f, y};
    case 4:
        return {x, y, 1.0f};
    default:
        return {-x, y, -1.0f};
    }
}

// The root is the tangent of the angle at which cos squared, raised to `power`, has dropped to
// 1/8; a quarter of it is the step. A higher power means a narrower blur: power 1 gives 0.66 and
// power 3 gives 0.25. The power must be above zero, and blurLevels keeps it at 1 or more.
f32 uEnvMap::blurDelta(f32 power) { return std::sqrt(1.0f / std::pow(0.125f, 1.0f / power) - 1.0f) / 4.0f; }

void uEnvMap::markBuffersReady(uintptr_t unit, uintptr_t mask) {
    // Gets the object's address and a bit per buffer from blend: mask 3 marks both, 1 or 2 just
    // one.
    auto& env = *reinterpret_cast<uEnvMap*>(unit);
    for (u32 i = 0; i < 2; ++i) {
        if (mask & (1u << i))
            env.mBufferReady[i].store(1, std::memory_order_relaxed);
    }
}

ZeVector3 uEnvMap::centreOf(const cTrans& context, bool reuse) {
    ZeVector3 centre = mCenterPos;
    sCamera* cameras = sCamera::spInstance;
    const uCamera* camera = cameras ? cameras->getCamera(context.getViewportIndex()) : nullptr;
    if (mCameraTarget) {
        // The camera target takes precedence over a parent. The inverse view's last row is the eye
        // position, to which the offset from eye to target is added; without a camera the centre
        // stays at mCenterPos.
        if (camera)
            centre = context.getBlock().mViewI.row(3) + (camera->mTargetPos - camera->mCameraPos);
    } else if (const auto* parent =
                   static_cast<const uCoord*>(ZeClassInfo::dynamicCast(mpParent, &uCoord::sClassRecord))) {
        // mCenterPos then acts as an offset in the space of the parent's matrix number mParentNo;
        // if there is no such matrix it is used unchanged.
        if (const ZeMatrix* world = parent->getWorldMatrix(s32(mParentNo)))
            centre = transformPoint(mCenterPos, *world);
    }
    // Both GPUs of a pair render the same cube.
    if (isSLI()) {
        // `reuse` matters only with SLI: the second frame of a pair takes the stored centre even
        // if the camera or parent has moved since.
        if (reuse)
            return mLastCenter;
        mLastCenter = centre;
    }
    return centre;
}

// With an update interval, the six faces are drawn into one of the two periodic cubes once per interval
// (on its first two frames with SLI, the second reusing the centre) and each frame the output is the blend
// of the two. Without one, each pending request draws the faces straight into the output cube.
void uEnvMap::draw(cTrans* context) {
    cTrans::CubeTexture* const output = cubeOf(mpCubeMap);
    if (!context || !output || !mpWorkingCube)
        return;
    ZeScopedLock lock(mLock);
    cTrans& trans = *context;
    if (mUpdateInterval > 0) {
        if (!mpPeriodicCube[0] || !mpPeriodicCube[1])
            return;
        // With SLI two frames count as one step, so counters 0 and 1 both give k = 0 and each GPU
        // draws the faces.
        const u32 k = isSLI() ? mUpdateCounter >> 1 : mUpdateCounter;
        // Six numbers for the faces and one that blur and blend share; within it the blur's pass
        // order 9 puts it ahead of the blend's 11.
        const u32 first = cTrans::allocSubScene(k == 0 ? 7 : 1);
        u32 blendScene = first;
        if (k == 0) {
            drawFaces(trans, mpPeriodicCube[mBufferIndex], first, centreOf(trans, (mUpdateCounter & 1) != 0));
            blurLevels(trans, mpPeriodicCube[mBufferIndex], first + 6, "BlurEnvCube");
            blendScene = first + 6;
        }
        blend(trans, blendScene);
        // Advanced after the blend, so an interval of 4 blends with 0, 0.25, 0.5 and 0.75. At the
        // wrap the buffers swap roles: the cube just approached becomes the starting point at
        // factor 0, which keeps the output from jumping.
        mUpdateCounter = (mUpdateCounter + 1) % mUpdateInterval;
        if (mUpdateCounter == 0)
            mBufferIndex ^= 1;
        return;
    }
    if (mRequestNum <= 0)
        return;
    sCamera* cameras = sCamera::spInstance;
    // Leaves the request pending until the viewport has a camera to aim at.
    if (mCameraTarget && !(cameras && cameras->getCamera(trans.getViewportIndex())))
        return;
    --mRequestNum;
    const u32 first = cTrans::allocSubScene(7);
    // Tested after the decrement: of two requests the first leaves 1 and stores a new centre, the
    // second leaves 0 and reuses it.
    drawFaces(trans, output, first, centreOf(trans, mRequestNum % 2 == 0));
    blurLevels(trans, output, first + 6, "EnvMapFace");
}

void uEnvMap::drawFaces(cTrans& trans, cTrans::CubeTexture* cube, u32 first, const ZeVector3& centre) {
    const s32 size = s32(cube->getWidth());
    const cTrans::Rect face = {0, 0, size, size};
    sShader* shader = sShader::spInstance;
    for (u32 f = 0; f < kFaceNum; ++f) {
        // This pass kind is what makes sLight skip lights without ATTR_SPECIAL_PASS. If a
        // sub-scene cannot start, the remaining faces are given up as well.
        if (!trans.beginSubScene(first + f, cTrans::Block::PassEnvMapFace, "EnvMapFace", uFilter::kWhite))
            return;
        cTrans::Block& block = trans.getBlock();
        block.mpSceneTexture = cube;
        block.mTargetWidth = block.mTargetHeight = size;
        ZeMatrix proj, view;
        // Six square views of 90 degrees meet edge to edge and cover every direction.
        proj.setPerspective90(mFar, mNear);
        view.setLookAtLH(centre + faceDirection(f), centre, faceUp(f));

        // The key sets the order of execution, not the order of the calls: the clear at 0, the
        // units at 2 and the copy at 11, although the copy is recorded before the units.
        trans.setKeyPassOrder(0, 0);
        trans.setRenderTarget(mpFaceTarget, mpFaceTarget, 0, 0, 0, -1, -1);
        trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth | cTrans::ClearStencil, mBkColor,
                       1.0f, 0);

        // The rendered face into the cube, after everything else of the sub-scene.
        trans.setKeyPassOrder(11, 0xFFFFF);
        trans.setRenderTarget(cube, nullptr, 0, 0, f, -1, -1);
        if (isSLI())
            trans.addClear(nullptr, cTrans::ClearColour, uFilter::kBlack, 1.0f, 0);
        // The quad is already in clip space, so both matrices are identity.
        trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), face);
        trans.setTechnique(tCvRGBICopy, 0);
        trans.setTexture(CvBaseSampler, mpFaceTarget);
        block.mDrawState = uFilter::kScreenRaster;
        block.mBlend = uFilter::kBlendOff;
        if (shader)
            trans.setVertexDecl(shader->getDecl(uFilter::kQuadDecl));
        struct QuadVertex {
            f32 mX, mY, mZ;
            u32 mColour;
            f32 mU, mV;
        };
        // A strip over the whole face, with texture v running down while y runs up: (-1, 1) maps
        // to (0, 0).
        constexpr QuadVertex kQuad[4] = {
            {-1, 1, 0, 0, 0, 0}, {-1, -1, 0, 0, 0, 1}, {1, 1, 0, 0, 1, 0}, {1, -1, 0, 0, 1, 1}};
        u32 start = 0;
        if (void* vertices = trans.allocVertices(4, start)) {
            std::copy(kQuad, kQuad + 4, static_cast<QuadVertex*>(vertices));
            trans.draw(false, cTrans::TopologyTriangleStrip, cTrans::kQuadCount, start);
        }

        // The units, seen from the centre; the face cameras see the world mirrored.
        trans.setKeyPassOrder(2, 0);
        trans.setCamera(view, proj, face);
        // Must follow setCamera, whose matrices the planes are derived from.
        setFacePlanes(block);
        // Mirroring reverses the winding of triangles, so culling is swapped for the units and
        // swapped back after them.
        block.mFlags ^= cTrans::Block::kCullSwap;
        if (sUnit* units = sUnit::spInstance)
            units->draw(&trans, trans.getViewportIndex(), cTrans::Block::PassEnvMapFace);
        trans.getBlock().mFlags ^= cTrans::Block::kCullSwap;
        trans.endSubScene();
    }
}

// Covers one face of the current target with a quad whose corners carry their cube directions. The
// caller sets the target, camera, technique and textures first; if no vertices can be allocated,
// nothing is drawn.
void uEnvMap::drawFace(cTrans& trans, u32 face) const {
    cTrans::Block& block = trans.getBlock();
    block.mDrawState = uFilter::kScreenRaster;
    block.mBlend = uFilter::kBlendOff;
    trans.setVertexDecl(mpDecl);
    u32 start = 0;
    auto* vertices = static_cast<CubeVertex*>(trans.allocVertices(4, start));
    if (!vertices)
        return;
    constexpr f32 kCorners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (u32 i = 0; i < 4; ++i) {
        const ZeVector3 d = cornerDirection(face, kCorners[i][0], kCorners[i][1]);
        vertices[i] = {kCorners[i][0], kCorners[i][1], {d.x, d.y, d.z}};
    }
    trans.draw(false, cTrans::TopologyTriangleStrip, cTrans::kQuadCount, start);
}

void uEnvMap::blurLevels(cTrans& trans, cTrans::CubeTexture* cube, u32 number, const char* name) {
    const u32 levels = cube->getLevelCount();
    // A cube with a single level has nothing to blur, and no sub-scene is opened for it.
    if (levels < 2 || !trans.beginSubScene(number, cTrans::Block::PassMain, name, uFilter::kWhite))
        return;
    const u32 size = cube->getWidth();
    // Recorded from the smallest level up, but the level in the key makes level 1 run first. That
    // order is needed because each level starts from the finished one above it.
    for (u32 level = levels - 1; level >= 1; --level) {
        // The power halves per level and stops at 1: a mCubicBlurPow of 8 gives 8, 4, 2, 1, 1, so
        // smaller levels are blurrier.
        const f32 power = std::max(std::ldexp(mCubicBlurPow, 1 - s32(level)), 1.0f);
        // A 256 cube has a side of 32 at level 3; the floor of 1 covers levels past the last
        // halving.
        const s32 side = s32(std::max(size >> level, 1u));
        trans.setKeyPassOrder(9, level);
        trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, side, side});
        trans.setTechnique(mBlurTechnique, 0);
        trans.setFloat(mPow, power);
        trans.setFloat(mDelta, blurDelta(power));
        for (u32 pass = 0; pass < kBlurPasses; ++pass) {
            // Pass 0 the finer level of the cube into the working one, then back and forth, each pass
            // turned by a further 45 degrees.
            cTrans::CubeTexture* const source = pass % 2 == 0 ? cube : mpWorkingCube;
            cTrans::CubeTexture* const target = pass % 2 == 0 ? mpWorkingCube : cube;
            trans.setTexture(mCubeSampler, source);
            // Only the first pass reads the finer level; later passes refine the current one,
            // reading one cube while writing the other.
            trans.setFloat(mMipLevel, f32(pass == 0 ? level - 1 : level));
            for (u32 f = 0; f < kFaceNum; ++f) {
                const ZeVector3 up = turn(faceUp(f), faceDirection(f), f32(pass) * 0.78539816f);
                trans.setVector(mUpVector, {up.x, up.y, up.z, 0.0f});
                trans.setRenderTarget(target, nullptr, 0, level, f, -1, -1);
                if (isSLI())
                    trans.addClear(nullptr, cTrans::ClearColour, uFilter::kBlack, 1.0f, 0);
                drawFace(trans, f);
            }
        }
    }
    trans.endSubScene();
}

// Until the buffers are marked ready, every cube is cleared to the background colour instead and a
// callback marks them (with SLI only the one of this frame's parity). Then each face and level of the output
// is the older periodic cube moved towards the newer by the fraction of the interval gone.
void uEnvMap::blend(cTrans& trans, u32 number) {
    // Not tested for null here, since draw returns before this point when there is no output cube.
    cTrans::CubeTexture* const output = cubeOf(mpCubeMap);
    if (!trans.beginSubScene(number, cTrans::Block::PassMain, "BlendEnvCube", uFilter::kWhite))
        return;
    trans.setKeyPassOrder(11, 0);
    const u32 levels = output->getLevelCount(), size = output->getWidth();
    if (!isCubeValid(0) || !isCubeValid(1)) {
        // With SLI, parity 1 gives mask 2, so it takes a frame of each parity before both buffers
        // count as ready; otherwise mask 3 marks both at once.
        const u32 mask =
            isSLI() && sRender::spInstance ? 1u << (sRender::spInstance->getFrameParity() & 1) : 3u;
        trans.addCallback(&markBuffersReady, reinterpret_cast<uintptr_t>(this), mask, false);
        for (cTrans::CubeTexture* cube : {mpPeriodicCube[0], mpPeriodicCube[1], output}) {
            for (u32 f = 0; f < kFaceNum; ++f) {
                for (u32 level = 0; level < cube->getLevelCount(); ++level) {
                    trans.setRenderTarget(cube, nullptr, 0, level, f, -1, -1);
                    trans.addClear(nullptr, cTrans::ClearColour, mBkColor, 1.0f, 0);
                }
            }
        }
    } else {
        trans.setTechnique(mBlendTechnique, 0);
        // The interval cannot be zero here, because draw blends only when it is above zero.
        trans.setFloat(mBlendFactor, f32(mUpdateCounter) / f32(mUpdateInterval));
        // The buffer not being refreshed in this cycle is the older one and the starting point of
        // the blend.
        trans.setTexture(mSource0, mpPeriodicCube[mBufferIndex ^ 1]);
        trans.setTexture(mSource1, mpPeriodicCube[mBufferIndex]);
        for (u32 f = 0; f < kFaceNum; ++f) {
            // Levels are blended one by one instead of being rebuilt, since the periodic cubes
            // already hold blurred levels.
            for (u32 level = 0; level < levels; ++level) {
                const s32 side = s32(std::max(size >> level, 1u));
                trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, side, side});
                trans.setFloat(mMipLevel, f32(level));
                trans.setRenderTarget(output, nullptr, 0, level, f, -1, -1);
                drawFace(trans, f);
            }
        }
    }
    trans.endSubScene();
}
