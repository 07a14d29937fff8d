/*
 * Renders the scene as seen in a rectangular mirror into a texture, using the main camera
 * reflected about the glass. The move step derives the world matrix, the mirror plane and the
 * reflection, and the later move3 step rebuilds the working targets if the output texture was
 * replaced. Drawing then either renders the reflection into the temporary target, copies it to the
 * output and optionally blurs it, or, when the mirror is out of view, clears the output once. An
 * atomic flag records that clear; it is raised from a render callback and lowered when a new
 * output is assigned.
 */
#include "uMirror.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "rShader.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uCoord.h"
#include "uFilter.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uMirror, cUnit, Unit)

ZeVector4 uMirror::sWeights[uMirror::kWeightNum];

namespace {

#if ZE_DX10
constexpr u32 kBlurFormat = 28;
#else
constexpr u32 kBlurFormat = 21;  // D3DFMT_A8R8G8B8
#endif

/// p * M with the perspective divide.
ZeVector3 project(const ZeVector3& p, const ZeMatrix& m) {
    const ZeVector3 r = transformPoint(p, m);
    // The fourth component of the row-vector product. Affine matrices give 1 and skip the divide,
    // and 0 is left undivided; a w of 2 halves the result.
    const f32 w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    return w != 0.0f && w != 1.0f ? r * (1.0f / w) : r;
}

// The order of the points decides which way the normal faces, so swapping two of them turns the
// plane round. The callers below rely on their corner order for this.
ZePlane planeThrough(const ZeVector3& a, const ZeVector3& b, const ZeVector3& c) {
    ZePlane plane;
    plane.setFromPoints(a, b, c);
    return plane;
}

ZeVector4 asVector(const ZePlane& plane) { return {plane.nx, plane.ny, plane.nz, plane.dist}; }

#if !ZE_DX10
/// The device's user plane: the world plane in the reflected camera's clip space. `viewProjI` is the main
/// camera's inverse view-projection; the reflection swaps the plane's sides, hence the sign.
ZeVector4 userClipPlane(const ZeVector4& world, const ZeMatrix& viewProjI) {
    // A point p in clip space is p * viewProjI in the world, so its distance to the world plane
    // equals p dotted with viewProjI times the plane. That is why rows of the matrix meet the
    // plane here, where points would use its columns.
    ZeVector4 clip;
    for (u32 i = 0; i < 4; ++i)
        clip[i] = -(viewProjI.m[i][0] * world.x + viewProjI.m[i][1] * world.y + viewProjI.m[i][2] * world.z +
                    viewProjI.m[i][3] * world.w);
    return clip;
}
#endif

}  // namespace

uMirror::uMirror() {
    setTransMode(cTrans::Block::PassMain);
    setTransView(15);
    mReflection = makeReflectionMatrix(mPlane);
    // Dividing by the sum makes the nine weights add up to 1, so the blur keeps the overall
    // brightness. The sum is about 2.5066, which gives 0.399 for the centre and 0.242 for its
    // neighbours. The table is static, and each new mirror writes the same values into it.
    f32 sum = 0.0f;
    for (s32 k = -4; k <= 4; ++k)
        sum += std::exp(-f32(k * k) * 0.5f);
    for (s32 k = -4; k <= 4; ++k) {
        const f32 w = std::exp(-f32(k * k) * 0.5f) / sum;
        sWeights[k + 4] = {w, w, w, w};
    }
    if (sShader* shader = sShader::spInstance) {
        mpShader = shader->loadPackage(kShaderPath);
        mBlurTechnique = shader->getTechnique("tCvFilterGaussianBlur");
    }
}

uMirror::~uMirror() {
    if (mpShader)
        mpShader->release();
    if (mpRTTex)
        mpRTTex->release();
    uFilter::releaseTarget(mpTempTarget);
    uFilter::releaseTarget(mpBlurTarget);
}

void uMirror::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    using U = uMirror;
    list.addGroup(this, "Coord");
    list.add(P("mPos", P::TypeVector3, P::FlagKind0 | P::FlagKind2, this, &mPos));
    // The angle has no storage of its own: both accessors convert to and from mQuat, which is the
    // value kept.
    list.add(P("mAngle", P::TypeVector3, P::FlagNoWrite, this, zePropertyGetter<&U::getAngle>,
               zePropertySetter<&U::setAngle>));
    list.add(P("mQuat", P::TypeQuaternion, P::FlagKind0, this, &mQuat));
    list.add(P("mpParent", P::TypeClassRef, P::FlagReference, this, &mpParent));
    list.add(P("mParentNo", P::TypeS32, 0, this, &mParentNo));
    list.addGroup(this, "Debug", P::FlagNoWrite);
    list.add(P("mReflection", P::TypeMatrix44, P::FlagReadOnly, this, &mReflection));
    list.add(P("mWmat", P::TypeMatrix44, P::FlagReadOnly, this, &mWmat));
    list.addGroupEnd(this);
    list.addGroup(this, "Mirror");
    list.add(P("mDrawDist", P::TypeF32, 0, this, &mDrawDist));
    list.add(P("mClearColor", P::TypeColor, 0, this, &mClearColor));
    list.add(P("mRectSize", P::TypeFloat2, 0, this, &mRectSize));
    // This and the output texture below go through setters, because a direct write would skip the
    // lower limit here and the reference count and rebuild flags there.
    list.add(P("mFar", P::TypeF32, 0, this, zePropertyGetter<&U::getFar>, zePropertySetter<&U::setFar>));
    list.addResource(this, "mpRTTex", zePropertyGetter<&U::getRTTexResource>, zePropertySetter<&U::setRTTex>);
    list.add(P("mBlur", P::TypeF32, 0, this, &mBlur));
    list.add(P("mDisp", P::TypeBool, 0, this, &mDisp));
    list.add(P("mMSAA", P::TypeU32, 0, this, &mMSAA));
    list.addGroupEnd(this);
}

cResource* uMirror::getRTTexResource() const { return mpRTTex; }

void uMirror::setRTTex(cResource* texture) {
    auto* target = zeCast<rRenderTargetTexture>(texture);
    if (!target)
        return;
    // The new reference is taken before the old one is given up, so assigning the texture already
    // held cannot drop its last reference.
    target->addRef();
    cResource::replaceRef(mpRTTex, target);
    // The working targets copy the output's size, so they are rebuilt at the next move3; the new
    // output has not had its hidden clear yet either.
    mIsTargetDirty = true;
    mIsCleared.store(false, std::memory_order_release);
}

// The lower limit keeps the far plane of the culling volume in front of the glass, as
// drawReflection scales its corner rays by mFar.
void uMirror::setFar(f32 reach) { mFar = std::max(reach, 1.0f); }

ZeVector3 uMirror::getAngle() const { return quatToMatrix(mQuat).getEulerZXY(); }

// Reading the angle back may give different numbers for the same rotation, since Euler angles are
// not unique.
void uMirror::setAngle(ZeVector3 angle) {
    ZeMatrix rotation;
    rotation.setRotationZXY(angle);
    mQuat = matrixToQuat(rotation);
}

void uMirror::prepareTargets() {
    if (!mIsTargetDirty)
        return;
    mIsTargetDirty = false;
    sRender* render = sRender::spInstance;
    const cTrans::TextureBase* output = mpRTTex ? mpRTTex->getTexture() : nullptr;
    if (!output || !render)
        return;
    const u32 width = output->getWidth(), height = output->getHeight();
    uFilter::releaseTarget(mpTempTarget);
    // Both working targets match the output's size, so the copy and the blur passes run one texel
    // to one texel. This one comes from the renderer's pool, while the blur target is created and
    // owned here.
    mpTempTarget = render->getTempTexture(sClassRecord.getName(), "RTMirror", width, height,
                                          uFilter::kHalfFloatFormat, 0);
    uFilter::releaseTarget(mpBlurTarget);
    mpBlurTarget = new cTrans::Texture(width, height, 1, kBlurFormat, cTrans::Element::FlagRenderTarget,
                                       uFilter::kBlack);
}

void uMirror::move() {
    ZeMatrix local = quatToMatrix(mQuat);
    local.setRow(3, mPos, 1.0f);
    // A disabled parent is forgotten for good, and the mirror's own position and rotation then
    // count as world values. The same fallback applies for this frame if the joint yields no
    // matrix.
    if (mpParent && !mpParent->isEnable())
        mpParent = nullptr;
    const ZeMatrix* parent = mpParent ? mpParent->getWorldMatrix(mParentNo) : nullptr;
    if (parent) {
        mWmat = local * *parent;
        mWorldPos = project(ZeVector3(), mWmat);
    } else {
        mWmat = local;
        mWorldPos = mPos;
    }
    // The rectangle lies in the local xy plane, so row 2, the local z axis, is the direction the
    // reflecting side faces.
    mPlane = makePlane(mWmat.row(2), mWorldPos);
    mReflection = makeReflectionMatrix(mPlane);
}

// The order runs round the rectangle and must be kept, since the winding of the planes in
// drawReflection depends on it. For the default 100 by 100 size the local corners are (50, 50),
// (50, -50), (-50, -50) and (-50, 50).
void uMirror::corners(ZeVector3 (&c)[4]) const {
    const f32 w = mRectSize[0] * 0.5f, h = mRectSize[1] * 0.5f;
    c[0] = project({w, h, 0.0f}, mWmat);
    c[1] = project({w, -h, 0.0f}, mWmat);
    c[2] = project({-w, -h, 0.0f}, mWmat);
    c[3] = project({-w, h, 0.0f}, mWmat);
}

bool uMirror::isVisible(const cTrans& context) const {
    const cTrans::Block& block = context.getBlock();
    // This is the full diagonal, about 141 for a 100 by 100 mirror, twice what a sphere round the
    // rectangle needs. The cheap test therefore rejects only clear cases and leaves the close ones
    // to the box test.
    const f32 radius = std::sqrt(mRectSize[0] * mRectSize[0] + mRectSize[1] * mRectSize[1]);
    for (u32 i = 0; i < 6; ++i) {
        if (block.mPlane[i].distance(mWorldPos) < -radius)
            return false;
    }
    const f32 half[3] = {mRectSize[0] * 0.5f, mRectSize[1] * 0.5f, 0.0f};
    for (u32 i = 0; i < 6; ++i) {
        // The plane in the box's frame, normalised.
        const ZeVector3 n = block.mPlane[i].normal();
        // Dotting the normal with the matrix rows expresses it along the rectangle's own axes, so
        // the half sizes can be used directly.
        ZeVector3 local(dot(n, mWmat.row(0)), dot(n, mWmat.row(1)), dot(n, mWmat.row(2)));
        f32 d = block.mPlane[i].distance(mWmat.row(3));
        const f32 len = length(local);
        if (len > 0.0f) {
            local = local * (1.0f / len);
            d /= len;
        }
        // The sum is the distance of the box's most inward point. With a half width of 50, a
        // normal along local x and a centre at -60, it is -10, so the box is wholly outside.
        if (d + half[0] * zeAbs(local.x) + half[1] * zeAbs(local.y) + half[2] * zeAbs(local.z) < 0.0f)
            return false;
    }
    const ZeVector3 eye = block.mViewI.row(3);
    if (length(eye - mPos) > mDrawDist)
        return false;
    // The back of the mirror shows nothing. A strictly positive distance is also what
    // drawReflection needs, because it divides by it.
    return mPlane.distance(eye) > 0.0f;
}

void uMirror::draw(cTrans* context) {
    if (!context || !mpRTTex || !mpRTTex->getTexture())
        return;
    cTrans& trans = *context;
    // The sub-scene below draws the units with the reflection pass, so mirrors met there stop at
    // this test and do not recurse.
    if (trans.getBlock().getPassKind() != cTrans::Block::PassMain)
        return;
    if (isVisible(trans)) {
        drawReflection(trans, mPlane.distance(trans.getBlock().mViewI.row(3)));
        return;
    }
    if (!isCleared())
        drawHiddenClear(trans);
}

void uMirror::markCleared(uintptr_t unit, uintptr_t) {
    // Callbacks take plain integers, so the unit travels as its address and has to outlive the
    // queued callback. The release store pairs with the acquire load in isCleared.
    reinterpret_cast<uMirror*>(unit)->mIsCleared.store(true, std::memory_order_release);
}

void uMirror::drawHiddenClear(cTrans& trans) {
    // The flag goes up when the callback runs and not here, so a hidden mirror may queue the clear
    // again until then.
    trans.addCallback(&markCleared, reinterpret_cast<uintptr_t>(this), 0, false);
    if (!trans.beginSubScene(cTrans::allocSubScene(1), cTrans::Block::PassReflection, "Mirror",
                             uFilter::kWhite))
        return;
    trans.setKeyPassOrder(11, 0);
    trans.setRenderTarget(mpRTTex->getTexture(), nullptr, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour, mClearColor, 1.0f, 0);
    trans.endSubScene();
}

// A full-target quad without blending, in one of two vertex orders: the blur's (white, along the top row
// first) or the copy's (colour 0, down the left side first).
void uMirror::drawQuad(cTrans& trans, bool blurOrder) const {
    // The members must match the layout of uFilter::kQuadDecl, as the vertices are copied over
    // byte for byte.
    struct QuadVertex {
        f32 mX, mY, mZ;
        u32 mColour;
        f32 mU, mV;
    };
    // As strips the two orders wind in opposite directions, so the raster state has to accept
    // both. In each, v is 0 at the top edge, where y is 1.
    constexpr QuadVertex kCopy[4] = {
        {-1, 1, 0, 0, 0, 0}, {-1, -1, 0, 0, 0, 1}, {1, 1, 0, 0, 1, 0}, {1, -1, 0, 0, 1, 1}};
    constexpr QuadVertex kBlur[4] = {{-1, 1, 0, uFilter::kWhite, 0, 0},
                                     {1, 1, 0, uFilter::kWhite, 1, 0},
                                     {-1, -1, 0, uFilter::kWhite, 0, 1},
                                     {1, -1, 0, uFilter::kWhite, 1, 1}};
    cTrans::Block& block = trans.getBlock();
    block.mDrawState = uFilter::kScreenRaster;
    block.mBlend = uFilter::kBlendOff;
    if (sShader* shader = sShader::spInstance)
        trans.setVertexDecl(shader->getDecl(uFilter::kQuadDecl));
    u32 start = 0;
    if (void* vertices = trans.allocVertices(4, start)) {
        const QuadVertex* quad = blurOrder ? kBlur : kCopy;
        std::copy(quad, quad + 4, static_cast<QuadVertex*>(vertices));
        trans.draw(false, cTrans::TopologyTriangleStrip, cTrans::kQuadCount, start);
    }
}

void uMirror::drawReflection(cTrans& trans, f32 distance) {
    cTrans::TextureBase* const output = mpRTTex->getTexture();
    ZeVector3 c[4];
    corners(c);
    // The reflected eye sits behind the glass at the same distance as the real one and looks out
    // through it.
    const ZeVector3 eye = project(trans.getBlock().mViewI.row(3), mReflection);
    ZeVector3 f[4];
    // Each ray from the reflected eye through a corner is extended until it is mFar in front of
    // the glass. With a distance of 200 and a reach of 1000 the factor is 5.
    for (u32 i = 0; i < 4; ++i)
        f[i] = c[i] + (c[i] - eye) * (mFar / distance);
    const ZeMatrix view = mReflection * trans.getBlock().mView;
    const ZeMatrix proj = trans.getBlock().mProj;
    // Whatever stands between the reflected eye and the glass would cover the reflection, so
    // geometry is clipped at the mirror's surface.
    const ZeVector4 clip = asVector(planeThrough(c[2], c[1], c[0]));
    const cTrans::Rect rect = {0, 0, s32(output->getWidth()), s32(output->getHeight())};
#if !ZE_DX10
    // This has to be worked out while the block still holds the main camera, before setCamera
    // replaces it with the reflected one.
    const ZeVector4 userPlane = userClipPlane(clip, trans.getBlock().mViewProjI);
#endif

    if (!trans.beginSubScene(cTrans::allocSubScene(1), cTrans::Block::PassReflection, "Mirror",
                             uFilter::kWhite))
        return;
    trans.getBlock().mTargetWidth = rect.x1;
    trans.getBlock().mTargetHeight = rect.y1;
    trans.setCamera(view, proj, rect);
#if ZE_DX10
    trans.setKeyPassOrder(3, 0);
    trans.setVector(gCvClipPlane, clip);
#else
    // After the camera, which turns the user plane off.
    trans.setClipPlane(userPlane);
    trans.setClipPlaneEnable(true);
#endif
    // The key numbers rank these steps, not their place in the source: target 0, depth-only
    // section 1, clear 2, final copy 9.
    trans.setKeyPassOrder(1, 0);
    // Switched on at the start of key pass 1 and off again at order 0xFFFFF, so the two calls
    // bracket what is keyed between them.
    trans.addDepthOnly(true);
    trans.setKeyOrder(0xFFFFF);
    trans.addDepthOnly(false);
    trans.setKeyPassOrder(0, 0);
    trans.setRenderTarget(mpTempTarget, mpTempTarget, 0, 0, 0, -1, -1);
    trans.setKeyPass(2);
    trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth | cTrans::ClearStencil, mClearColor,
                   1.0f, 0);

    cTrans::Block& block = trans.getBlock();
    // The units are culled against the volume seen through the glass instead of the whole camera
    // frustum: the glass itself, four sides through its edges and the far end at mFar.
    block.mPlane[0] = planeThrough(c[2], c[1], c[0]);
    block.mPlane[1] = planeThrough(f[0], c[0], c[1]);
    block.mPlane[2] = planeThrough(f[1], c[1], c[2]);
    block.mPlane[3] = planeThrough(f[2], c[2], c[3]);
    block.mPlane[4] = planeThrough(f[3], c[3], c[0]);
    block.mPlane[5] = planeThrough(f[0], f[1], f[2]);
#if ZE_DX10
    trans.setVector(gCvClipPlane, clip);
#endif
    // A reflection reverses triangle winding, so the culled side is swapped while the units draw.
    // Toggling the same bit again afterwards restores the earlier state, whichever it was.
    block.mFlags ^= cTrans::Block::kCullSwap;
    if (sUnit* units = sUnit::spInstance)
        units->draw(&trans, trans.getViewportIndex(), cTrans::Block::PassReflection);
    trans.getBlock().mFlags ^= cTrans::Block::kCullSwap;

    trans.setKeyPassOrder(9, 0);
#if ZE_DX10
    // This plane evaluates to 1 for every point, so the full-screen quads that follow are not cut.
    trans.setVector(gCvClipPlane, {0.0f, 0.0f, 0.0f, 1.0f});
#endif
    // Values other than 1 and 2 fall back to no flags; 4, for example, gives 0.
    const u32 flags = mMSAA == 1 || mMSAA == 2 ? mMSAA : 0;  // target flags 1 and 2
    trans.setRenderTarget(output, output, flags, 0, 0, -1, -1);
    // The quad overwrites the whole target anyway, but on several GPUs a clear tells the driver
    // that the previous frame's contents need not be passed between them.
    if ((sRender::spInstance && sRender::spInstance->isSLI()))
        trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth | cTrans::ClearStencil,
                       uFilter::kBlack, 1.0f, 0);
    trans.setTechnique(tCvRGBICopy, 0);
    trans.setTexture(CvBaseSampler, mpTempTarget);
    // The quad's corners are already in clip space, so both matrices must be identity; the blur
    // quads rely on this too.
    trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), rect);
    drawQuad(trans, false);

    if (mBlur > 0.0f && mpBlurTarget && mpShader) {
        // The higher order places the blur after the copy, whose result it reads.
        trans.setKeyOrder(1);
        cTrans::Block& state = trans.getBlock();
        state.setPassKind(cTrans::Block::PassMain);
        trans.setArray(gCvSampleWeights, kWeightNum, sWeights);
        // A texture cannot be read while it is being written, so the first pass goes from the
        // output to the blur target and the second brings it back into the output.
        trans.setRenderTarget(mpBlurTarget, nullptr, 0, 0, 0, -1, -1);
        if ((sRender::spInstance && sRender::spInstance->isSLI()))
            trans.addClear(nullptr, cTrans::ClearColour, uFilter::kBlack, 1.0f, 0);
        trans.setTechnique(mBlurTechnique, 0);
        trans.setFloat(gCvBlurWidth, mBlur);
        trans.setTexture(LinearSampler0, output);
        drawQuad(trans, true);
        trans.setRenderTarget(output, nullptr, 0, 0, 0, -1, -1);
        if ((sRender::spInstance && sRender::spInstance->isSLI()))
            trans.addClear(nullptr, cTrans::ClearColour, uFilter::kBlack, 1.0f, 0);
        trans.setPass(1);
        trans.setTexture(LinearSampler0, mpBlurTarget);
        drawQuad(trans, true);
    }
    trans.endSubScene();
}
