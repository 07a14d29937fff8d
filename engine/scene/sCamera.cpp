/*
 * Updates the viewports in each move() and holds their references to render targets. For each
 * viewport, a step works out the rectangle from the screen or the render target, then the camera's
 * aspect from that rectangle, then the view and projection matrices, and last the frustum planes.
 * drawScene and isSphereVisible later read these stored results. Cameras are plain pointers that
 * are not owned, so moveViewport and dropEndedCameras detach those that have ended. The
 * index-based accessors and these detaching writes take the system lock around the pointer.
 */
#include "sCamera.h"

#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cRenderRelease.h"
#include "cResource.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sMain.h"
#include "sRender.h"
#include "uCamera.h"

#include <iterator>

ZE_CLASS_DEFINE(sCamera, cSystem, System)
ZE_CLASS_DEFINE(sCamera::Viewport, ZeObject, Default)

sCamera* sCamera::spInstance = nullptr;

namespace {

#if ZE_DX10
constexpr u32 kSceneZFormat = 41;  // 32-bit float red
#else
constexpr u32 kSceneZFormat = 21;  // 8-bit ARGB, like the screen's depth texture
#endif

/// The half of the source a region mode keeps on one axis: all of it, the top or left half, or the bottom or
/// right half.
enum Half : u8 { HalfAll, HalfFirst, HalfSecond };
// The table below is indexed directly by the Mode value, so a new mode needs its row at the same
// position as its enumerator.
struct ModeHalves {
    Half mVertical;
    Half mHorizontal;
};
/// By mode, vertical then horizontal; ModeKeep's row is never read.
constexpr ModeHalves kModeHalves[] = {
    {HalfAll, HalfAll},        // ModeWhole
    {HalfAll, HalfAll},        // ModeKeep
    {HalfFirst, HalfAll},      // ModeTop
    {HalfSecond, HalfAll},     // ModeBottom
    {HalfAll, HalfFirst},      // ModeLeft
    {HalfAll, HalfSecond},     // ModeRight
    {HalfFirst, HalfFirst},    // ModeTopLeft
    {HalfSecond, HalfFirst},   // ModeBottomLeft
    {HalfFirst, HalfSecond},   // ModeTopRight
    {HalfSecond, HalfSecond},  // ModeBottomRight
};

}  // namespace

sCamera::Viewport::Viewport() {
    // Opaque dark grey. drawScene halves the colour channels for the scene clear, so this reaches
    // the target as 0xFF202020.
    mClearColor = 0xFF404040;
    mFogStart = 1000.0f;
    mFogEnd = 30000.0f;
    // The fourth component switches fog on: drawScene enables it only when w is above 0, so a new
    // viewport has no fog despite its distances.
    mFogColor = {1.0f, 1.0f, 1.0f, 0.0f};
}

sCamera::Viewport::~Viewport() { releaseTargets(); }

void sCamera::Viewport::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mNo", P::TypeU8, P::FlagReadOnly | P::FlagNoWrite, this, &mNo));
    list.add(P("mActive", P::TypeBool, 0, this, &mActive));
    list.add(P("mSceneNo", P::TypeU8, 0, this, &mSceneNo));
    list.add(P("mAttr", P::TypeU32, 0, this, &mAttr));
    list.add(P("mMode", P::TypeU8, 0, this, &mMode));
    list.add(P("mRegion", P::TypeRect, 0, this, &mRegion));
    list.add(P("mpCamera", P::TypeClassRef, P::FlagReference, this, &mpCamera));
    list.add(P("mClearColor", P::TypeColor, 0, this, &mClearColor));
    list.add(P("mClearZ", P::TypeF32, 0, this, &mClearZ));
    list.add(P("mClearStencil", P::TypeU32, 0, this, &mClearStencil));
    // Goes through the getter and setter instead of the field, so that a property write also moves
    // the texture reference and replaces the depth texture.
    list.addResource(this, "mpRenderTarget", zePropertyGetter<&Viewport::getRenderTargetResource>,
                     zePropertySetter<&Viewport::setRenderTargetResource>);
    list.addGroup(this, "LinearFog");
    list.add(P("mFogStart", P::TypeF32, 0, this, &mFogStart));
    list.add(P("mFogEnd", P::TypeF32, 0, this, &mFogEnd));
    list.add(P("mFogPlaneDir", P::TypeVector3, 0, this, &mFogPlaneDir));
    list.add(P("mFogPlaneDist", P::TypeF32, 0, this, &mFogPlaneDist));
    list.add(P("mFogPlaneWidth", P::TypeF32, 0, this, &mFogPlaneWidth));
    list.add(P("mFogColor", P::TypeVector4, 0, this, &mFogColor));
    list.addGroup(this, "Debug");
    list.add(P("mpTestCamera", P::TypeClassRef, P::FlagReference, this, &mpTestCamera));
}

// The w of `color` must be above 0 for the fog to show. Equal `start` and `end` are allowed:
// drawScene then uses a scale of 0 instead of dividing.
void sCamera::Viewport::setFog(const ZeVector4& color, f32 start, f32 end) {
    mFogColor = color;
    mFogStart = start;
    mFogEnd = end;
}

void sCamera::Viewport::setRenderTargetResource(cResource* resource) {
    setRenderTarget(zeCast<rTexture>(resource));
}

cResource* sCamera::Viewport::getRenderTargetResource() const { return mpRenderTarget; }

void sCamera::Viewport::setRenderTarget(rTexture* texture) {
    if (texture == mpRenderTarget)
        return;
    // The old depth texture goes back along with the old target because its size belonged to that
    // target. The early return above keeps this release from dropping the reference to a texture
    // that is merely set again.
    releaseTargets();
    mpRenderTarget = texture;
    if (!texture)
        return;
    texture->addRef();
    u32 width = 0;
    u32 height = 0;
    getTargetSize(width, height);
    // A texture without a device texture yet counts as 0 x 0 and gets no depth texture.
    if (sRender::spInstance && width > 0 && height > 0)
        mpSceneZBuffer = sRender::spInstance->getTempTexture(Viewport::sClassRecord.getName(), "SceneZBuffer",
                                                             width, height, kSceneZFormat, 0);
}

void sCamera::Viewport::releaseTargets() {
    cResource::replaceRef(mpRenderTarget);
    releaseElementToRenderer(mpSceneZBuffer);
}

void sCamera::Viewport::getTargetSize(u32& width, u32& height) const {
    const cTrans::TextureBase* texture = mpRenderTarget ? mpRenderTarget->getTexture() : nullptr;
    width = texture ? texture->getWidth() : 0;
    height = texture ? texture->getHeight() : 0;
}

void sCamera::Viewport::updateRegion(const Rect& screen) {
    Rect source;
    if (mAttr & AttrFullScreen) {
        source = screen;
    } else if (mpRenderTarget) {
        u32 width = 0;
        u32 height = 0;
        getTargetSize(width, height);
        source = {0, 0, s32(width), s32(height)};
    }
    // Both halves of an axis share this midpoint, so they meet without gap or overlap. For a 1280
    // x 720 source, mx is 640 and my is 360, and ModeBottomLeft gives left 0, top 360, right 640,
    // bottom 720. An odd width of 1279 splits into 639 and 640.
    const s32 mx = (source.left + source.right) / 2;
    const s32 my = (source.top + source.bottom) / 2;
    Rect region = source;
    if (mMode == ModeKeep || mMode >= std::size(kModeHalves))
        return;  // ModeKeep and values above the table keep the region
    const ModeHalves halves = kModeHalves[mMode];
    if (halves.mVertical != HalfAll)
        (halves.mVertical == HalfFirst ? region.bottom : region.top) = my;
    if (halves.mHorizontal != HalfAll)
        (halves.mHorizontal == HalfFirst ? region.right : region.left) = mx;
    mRegion = region;
}

sCamera::sCamera() {
    spInstance = this;
    cRenderCamera::spInstance = this;
    for (u32 i = 0; i < kViewportNum; ++i) {
        mViewport[i].mNo = u8(i);
        // Numbered in reverse: viewport 0 gets 7 and viewport 7 gets 0.
        mViewport[i].mSceneNo = u8(7 - i);
    }
    mViewport[0].mAttr = kMainViewportAttr;
    if (sRender::spInstance) {
        const sRender::Size& size = sRender::spInstance->getBackBufferSize();
        mScreenRect = {0, 0, size.w, size.h};
    }
}

sCamera::~sCamera() {
    // Cleared only while it still points here, so destroying one instance leaves the pointer of a
    // later one alone.
    if (spInstance == this)
        spInstance = nullptr;
    if (cRenderCamera::spInstance == this)
        cRenderCamera::spInstance = nullptr;
    // The test comes before the decrement, so the body sees 7 down to 0 and the unsigned index
    // never wraps inside it.
    for (u32 i = kViewportNum; i-- > 0;)
        mViewport[i].releaseTargets();
}

void sCamera::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Viewport");
    list.add(P("mViewport", P::TypeClass, P::FlagArray, this, &mViewport[0], kViewportNum));
    list.addGroupEnd(this);
    list.add(P("mPause", P::TypeBool, 0, this, &mPause));
}

void sCamera::cleanup() {
    for (Viewport& viewport : mViewport)
        viewport.mpCamera = nullptr;
}

void sCamera::setCamera(u32 index, uCamera* camera) {
    cSystemLock lock(*this);
    mViewport[index].mpCamera = camera;
}

void sCamera::setViewportMode(u32 index, u8 mode) {
    cSystemLock lock(*this);
    mViewport[index].mMode = mode;
}

uCamera* sCamera::getCamera(u32 index) {
    cSystemLock lock(*this);
    return mViewport[index].mpCamera;
}

void sCamera::dropEndedCameras() {
    for (u32 i = 0; i < kViewportNum; ++i) {
        const uCamera* camera = getCamera(i);
        if (!camera || camera->isEnable())
            continue;
        cSystemLock lock(*this);
        // The lock was free while isEnable() ran, so setCamera may have put in another camera
        // meanwhile. Comparing again under the lock keeps that new camera attached.
        if (mViewport[i].mpCamera == camera)
            mViewport[i].mpCamera = nullptr;
    }
}

bool sCamera::isSphereVisible(u32 index, const ZeSphere& sphere) {
    if (!getCamera(index))
        return false;
    const ZeVector3 center = sphere.center();
    // Normals point inward, so a negative distance is outside. With radius 2, a centre at -3 is
    // rejected and one at -1 still counts as visible. A sphere beyond a corner can pass every
    // plane, so true means possibly visible. The planes are those of the last moveViewport that
    // computed them.
    for (const ZePlane& plane : mViewport[index].mFrustum) {
        if (dot(plane.normal(), center) + plane.dist < -sphere.r)
            return false;
    }
    return true;
}

void sCamera::move() {
    const sMain* main = sMain::spInstance;
    // A pending step frame lifts the pause of sMain for this step, but not the system's own
    // mPause.
    const bool isPaused = (main && main->isPause() && main->getStepFrame() == 0) || mPause;
    for (Viewport& viewport : mViewport)
        moveViewport(viewport, isPaused);
}

void sCamera::moveViewport(Viewport& viewport, bool isPaused) {
    // Without a renderer the screen keeps the rectangle it was given.
    if (sRender::spInstance) {
        const sRender::Size& size = sRender::spInstance->getBackBufferSize();
        mScreenRect = {0, 0, size.w, size.h};
    }
    viewport.updateRegion(mScreenRect);
    uCamera* camera = viewport.mpCamera;
    const Rect& region = viewport.mRegion;
    // A region without height gives no aspect: the camera keeps its own.
    if (camera && (viewport.mAttr & AttrAutoAspect) && region.bottom != region.top)
        camera->mAspect = f32(region.right - region.left) / f32(region.bottom - region.top);
    // Must run before the new matrices are fetched, or previous and current would be equal and
    // drawScene would see no camera motion. While paused, the previous pair stays as it was.
    if (!isPaused) {
        viewport.mPrevView = viewport.mView;
        viewport.mPrevProj = viewport.mProj;
    }
    if (!camera) {
        viewport.mView = ZeMatrix::identity();
        viewport.mProj = ZeMatrix::identity();
        return;
    }
    camera->getViewMatrix(&viewport.mView);
    camera->getProjMatrix(&viewport.mProj);
    // An ended camera still supplies its matrices this one time. The planes keep their earlier
    // values, and the next step falls back to identity matrices unless a new camera is set.
    if (!camera->isEnable()) {
        cSystemLock lock(*this);
        viewport.mpCamera = nullptr;
        return;
    }
    ZeMatrix proj;
    // The inverse of view times projection takes clip space back to world space, so the planes can
    // be tested directly against world positions.
    frustumPlanes(inverse(viewport.mView * *camera->getProjMatrix(&proj)), viewport.mFrustum,
                  kZeFrustumSideNum);
}
