// What a viewport of the Direct3D 9 program records of its scene, read back in key order from a context over
// the frame half's buffers, and its frames through the renderer read from the back buffer before present.
#include "../../CameraTestSupport.h"
#include "RenderExecuteTest.h"
#include "rTexture.h"
#include "sCamera.h"
#include "uCamera.h"

#include <d3d9.h>

#include <bit>
#include <vector>

namespace {

using namespace exectest;
using C = cTrans;

constexpr u32 kEnd = 0xFFFFF;
constexpr u32 kMiddle = 0x80000;
constexpr u32 kMain = sCamera::kMainViewportAttr;

/// One recorded command: its layer, order and type.
struct Step {
    u32 mLayer, mOrder, mType;
    bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& s) {
    return out << "{" << s.mLayer << ", " << std::hex << s.mOrder << std::dec << ", " << s.mType << "}";
}

/// A camera unit showing given matrices.
class FixedCamera : public uCamera {
public:
    ZeMatrix* getViewMatrix(ZeMatrix* out) const override {
        *out = mFixedView;
        return out;
    }
    ZeMatrix* getProjMatrix(ZeMatrix* out) const override {
        *out = mFixedProj;
        return out;
    }
    ZeMatrix mFixedView = ZeMatrix::identity();
    ZeMatrix mFixedProj = ZeMatrix::identity();
};

/// The camera system's main viewport over a 1280 x 720 renderer and the engine package.
class ViewportScene9 : public Execute {
protected:
    void SetUp() override {
        Execute::SetUp();
        mpCameras = new sCamera();
        const sRender::Size size = mpRender->getBackBufferSize();
        mpCameras->setScreenRect({0, 0, size.w, size.h});
        mpCameras->move();
        mpViewport = &mpCameras->getViewport(0);
    }
    void TearDown() override {
        mpRender->waitRender();
        delete mpCameras;
        Execute::TearDown();
    }
    /// The frame shown after two frames as the game runs them, read from the back buffer before present.
    Picture shownFrame() {
        Picture picture;
        for (u32 k = 0; k < 2; ++k) {
            mpRender->beginFrame();
            mpRender->move();
            mpRender->waitRender();
            picture = read(mpRender->getBackBufferSurface());
            mpRender->endFrame();
        }
        return picture;
    }
    void setEffectDetail(u32 detail) {
        if (mpRender->getEffectDetail() == detail)
            return;
        mpRender->setEffectDetail(detail);
        reset();
    }
    /// Context `k` records `viewport`; its commands in key order.
    std::vector<Step> record(sCamera::Viewport& viewport, s32 k = 0) {
        cTrans& trans = begin();
        viewport.drawScene(&trans, k);
        trans.sortItems();
        mpRender->getDynamicVertexBuffer(mHalf)->unlock();
        mpRender->getDynamicIndexBuffer(mHalf)->unlock();
        std::vector<Step> out;
        for (u32 i = 0; i < trans.getTagNum(); ++i) {
            const C::Item& item = trans.getItems()[i];
            out.push_back({(item.mKey >> 20) & 0xF, item.mKey & 0xFFFFF,
                           *static_cast<const u32*>(trans.getRecord(item))});
        }
        return out;
    }
    std::vector<Step> record(s32 k = 0) { return record(*mpViewport, k); }
    /// The recorded commands of `type` in key order, outside the reduced layer 7.
    template <class T>
    std::vector<const T*> records(u32 type) {
        cTrans& trans = mpRender->getTrans(0);
        std::vector<const T*> out;
        for (u32 i = 0; i < trans.getTagNum(); ++i) {
            const auto* record = static_cast<const T*>(trans.getRecord(trans.getItems()[i]));
            if (record->mType == type && (trans.getItems()[i].mKey >> 20 & 0xF) != 7)
                out.push_back(record);
        }
        return out;
    }
    const C::Block& block() { return mpRender->getTrans(0).getBlock(); }
    ZeVector4 vector(u32 parameter) {
        return *reinterpret_cast<const ZeVector4*>(mpRender->getTrans(0).getSlot(parameter));
    }

    sCamera* mpCameras = nullptr;
    sCamera::Viewport* mpViewport = nullptr;
};

/// The frame the main viewport records around its scene, by attributes and effect detail.
struct SceneCase {
    const char* mName;
    u32 mAttr;
    u32 mEffectDetail;
    std::vector<Step> mSteps;  // outside the reduced layer 7
    bool mIsReducedLayer;      // layer 7 from its order 0 to its end
    bool mIsDepthBound;        // the screen's depth texture in the render state
    std::vector<u32> mClears;  // colours, in key order
    std::vector<u32> mClearFlags;
};

const u32 kHalved = 0x7F402060;  // 0x7F8040C0 with red, green and blue halved
const u32 kClearAll = C::ClearColour | C::ClearDepth | C::ClearStencil;

// The copy back to display range at the start of FILTER, the scene target again at SCREEN, the resolves of
// TRANSPARENT_NZ and the occlusion target of OCCLUSION, common to every case.
const std::vector<Step> kOcclusionAndResolves = {{4, 0, C::CommandRenderTarget},
                                                 {4, 0, C::CommandClear},
                                                 {4, kEnd, C::CommandRenderTarget},
                                                 {8, 0, C::CommandResolve},
                                                 {8, kEnd, C::CommandResolve}};
const std::vector<Step> kFilterAndScreen = {{9, 0, C::CommandRenderTarget},
                                            {9, 0, C::CommandDraw},
                                            {9, 0, C::CommandResolve},
                                            {9, 0, C::CommandRenderTarget},
                                            {10, 0, C::CommandRenderTarget}};

std::vector<Step> frame(std::vector<Step> head) {
    head.insert(head.end(), kOcclusionAndResolves.begin(), kOcclusionAndResolves.end());
    head.insert(head.end(), kFilterAndScreen.begin(), kFilterAndScreen.end());
    return head;
}

const std::vector<Step> kWithDepth = frame({{0, 0, C::CommandSkipMask},
                                            {0, 0, C::CommandScissor},
                                            {1, 0, C::CommandRenderTarget},
                                            {1, 0, C::CommandClear},
                                            {2, 0, C::CommandRenderTarget},
                                            {2, 0, C::CommandClear}});

const std::vector<Step> kWithoutDepth = frame({{0, 0, C::CommandSkipMask},
                                               {0, 0, C::CommandRenderTarget},
                                               {0, 0, C::CommandScissor},
                                               {1, 0, C::CommandDepthOnly},
                                               {1, 0, C::CommandClear},
                                               {1, kMiddle, C::CommandDepthOnly}});

const SceneCase kSceneCases[] = {
    {"depth texture",
     kMain,
     1,
     kWithDepth,
     false,
     true,
     {0xFFFFFF00, kHalved, 0xFF000000},
     {kClearAll, kClearAll, C::ClearColour}},
    {"no depth texture",
     kMain | sCamera::AttrNoDepth,
     1,
     kWithoutDepth,
     false,
     false,
     {kHalved, 0xFF000000},
     {kClearAll, C::ClearColour}},
    {"colour clear only",
     kMain & ~u32(sCamera::AttrClearDepth),
     1,
     frame({{0, 0, C::CommandSkipMask},
            {0, 0, C::CommandScissor},
            {1, 0, C::CommandRenderTarget},
            {2, 0, C::CommandRenderTarget},
            {2, 0, C::CommandClear}}),
     false,
     true,
     {kHalved, 0xFF000000},
     {C::ClearColour, C::ClearColour}},
    {"no clears",
     kMain & ~u32(sCamera::AttrClearColor | sCamera::AttrClearDepth),
     1,
     frame({{0, 0, C::CommandSkipMask},
            {0, 0, C::CommandScissor},
            {1, 0, C::CommandRenderTarget},
            {2, 0, C::CommandRenderTarget}}),
     false,
     true,
     {0xFF000000},
     {C::ClearColour}},
    {"reduced layer",
     kMain,
     0,
     kWithDepth,
     true,
     true,
     {0xFFFFFF00, kHalved, 0xFF000000},
     {kClearAll, kClearAll, C::ClearColour}},
    {"reduced layer without depth",
     kMain | sCamera::AttrNoDepth,
     0,
     kWithoutDepth,
     false,
     false,
     {kHalved, 0xFF000000},
     {kClearAll, C::ClearColour}},
};

TEST_F(ViewportScene9, theMainViewportRecordsItsFrameAtTheLayersAndOrdersOfEachForm) {
    mpViewport->mClearColor = 0x7F8040C0;
    for (const SceneCase& c : kSceneCases) {
        SCOPED_TRACE(c.mName);
        setEffectDetail(c.mEffectDetail);
        mpViewport->mAttr = c.mAttr;
        const std::vector<Step> all = record();
        std::vector<Step> steps, reduced;
        for (const Step& step : all)
            (step.mLayer == 7 ? reduced : steps).push_back(step);
        EXPECT_EQ(steps, c.mSteps);
        EXPECT_EQ(!reduced.empty(), c.mIsReducedLayer);
        if (c.mIsReducedLayer && !reduced.empty()) {
            EXPECT_EQ(reduced.front(), (Step{7, 0, C::CommandResolve}));
            EXPECT_EQ(reduced.back().mOrder, kEnd);
        }
        EXPECT_EQ(mpViewport->mAttr & sCamera::AttrReduced,
                  c.mEffectDetail == 0 ? u32(sCamera::AttrReduced) : 0u)
            << "the half-size screen texture decides";
        EXPECT_EQ(block().mpSceneDepth, c.mIsDepthBound ? mpRender->getScreenZTexture() : nullptr);
        // Clears of the region; the occlusion target's (opaque black) of the whole target.
        std::vector<u32> colours, flags;
        for (const C::ClearRecord* clear : records<C::ClearRecord>(C::CommandClear)) {
            colours.push_back(clear->mColour);
            flags.push_back(clear->mFlags);
            EXPECT_EQ(clear->mLimited, clear->mColour == 0xFF000000 ? 0u : 1u) << std::hex << clear->mColour;
        }
        EXPECT_EQ(colours, c.mClears);
        EXPECT_EQ(flags, c.mClearFlags);
        // The copy at the start of FILTER, the last draw: a strip of two triangles.
        const std::vector<const C::DrawRecord*> draws = records<C::DrawRecord>(C::CommandDraw);
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws.back()->mTopologyCount, 2u << 8 | C::TopologyTriangleStrip);
        EXPECT_EQ(draws.back()->mDrawState, 0x47C80440u);
        EXPECT_EQ(draws.back()->mBlend, C::kDefaultBlend);
    }
    setEffectDetail(1);
}

TEST_F(ViewportScene9, theRenderStateHoldsTheTargetsRangeAndSampleMode) {
    struct Case {
        u32 mHDR;
        u32 mAttr;
        u32 mTargetBits;
    };
    // The half-float screen of HDR 3 is the high range whatever the attributes; 0x400 the medium range.
    for (const Case& c :
         {Case{0, kMain, 0x400}, Case{0, kMain & ~0x400u, 0}, Case{3, kMain & ~0x400u, 0xC00}}) {
        SCOPED_TRACE(c.mHDR);
        mpRender->setHDRLevel(c.mHDR);
        reset();
        mpViewport->mAttr = c.mAttr;
        record();
        EXPECT_EQ(block().mFlags & 0x1E00, c.mTargetBits);
        EXPECT_EQ(block().mFlags & 0x1E000, 0x2000u) << "one sample";
        EXPECT_EQ(block().mpSceneTexture, mpRender->getScreenTexture());
        EXPECT_EQ(block().mTargetWidth, 1280);
        EXPECT_EQ(block().mTargetHeight, 720);
    }
    mpRender->setHDRLevel(0);
    reset();
}

TEST_F(ViewportScene9, theHalfSizeLayerNeedsATargetOfExactlyTwiceTheReducedScreen) {
    setEffectDetail(0);
    ASSERT_EQ(mpRender->getReductionScreenTexture()->getWidth(), 640u);
    ASSERT_EQ(mpRender->getReductionScreenTexture()->getHeight(), 360u);
    sCamera::Viewport& viewport = mpCameras->getViewport(1);
    viewport.mActive = 1;
    viewport.mRegion = {0, 0, 64, 64};
    struct Case {
        u32 mWidth, mHeight;
        bool mIsReduced;
    };
    // Halves round down: 1281 x 721 counts as 1280 x 720, 1278 x 720 reduces to 639 x 360.
    for (const Case& c :
         {Case{1280, 720, true}, Case{1281, 721, true}, Case{1278, 720, false}, Case{1280, 722, false}}) {
        SCOPED_TRACE(testing::Message() << c.mWidth << " x " << c.mHeight);
        auto* texture = new rRenderTargetTexture;
        ASSERT_TRUE(texture->createTarget(1, rTexture::Kind2D, D3DFMT_A8R8G8B8, c.mWidth, c.mHeight, false));
        viewport.setRenderTarget(texture);
        texture->release();
        viewport.mAttr = c.mIsReduced ? 0u : u32(sCamera::AttrReduced);
        const std::vector<Step> steps = record(viewport);
        EXPECT_EQ((viewport.mAttr & sCamera::AttrReduced) != 0, c.mIsReduced);
        EXPECT_EQ(block().mpSceneTexture, texture->getTexture());
        ASSERT_NE(viewport.mpSceneZBuffer, nullptr);
        EXPECT_NE(viewport.mpSceneZBuffer->getView(), nullptr) << "a depth texture the device made";
        EXPECT_EQ(block().mpSceneDepth, viewport.mpSceneZBuffer);
        bool layer7 = false;
        for (const Step& step : steps)
            layer7 = layer7 || step.mLayer == 7;
        EXPECT_EQ(layer7, c.mIsReduced);
        viewport.setRenderTarget(nullptr);
    }
    // No reduced screen texture at all clears it too.
    setEffectDetail(1);
    mpViewport->mAttr = kMain | sCamera::AttrReduced;
    record();
    EXPECT_EQ(mpViewport->mAttr & sCamera::AttrReduced, 0u);
}

TEST_F(ViewportScene9, withoutAColourTargetNothingIsRecordedAndACameraOnlyContextGetsTheValues) {
    sCamera::Viewport& none = mpCameras->getViewport(1);
    none.mActive = 1;
    none.mAttr = 0;
    none.mRegion = {0, 0, 64, 64};
    none.mView.m[3][0] = 5.0f;
    EXPECT_TRUE(record(none).empty());
    EXPECT_EQ(block().mView.m[3][0], 0.0f) << "no camera either";

    // Context 1: camera, planes and bound values, nothing recorded and nothing stored.
    mpViewport->mView.m[3][0] = 7.0f;
    EXPECT_TRUE(record(1).empty());
    EXPECT_EQ(block().mView.m[3][0], 7.0f);
    const u32 b = C::getRecordIndex() & 1;
    EXPECT_EQ(mpRender->getTrans(0).getSlot(gCvView),
              reinterpret_cast<uintptr_t>(&mpViewport->mViewParam[b]));
    EXPECT_EQ(mpViewport->mViewParam[b].m[0][3], 0.0f) << "the main context stores";
    record(0);
    EXPECT_EQ(mpViewport->mViewParam[b].m[0][3], 7.0f) << "transposed";
}

TEST_F(ViewportScene9, fogValuesFollowTheirRules) {
    struct Case {
        f32 mStart, mEnd, mPlaneWidth, mAlpha;
        ZeVector4 mFactor;
        f32 mEnable;
    };
    const Case cases[] = {
        {100.0f, 300.0f, 50.0f, 1.0f, {100.0f, 0.0f, 1.0f / 200.0f, -1.0f / 50.0f}, 1.0f},
        {100.0f, 100.0f, 50.0f, 0.5f, {100.0f, 0.0f, 0.0f, -1.0f / 50.0f}, 1.0f},
        {100.0f, 300.0f, 0.0f, 1.0f, {100.0f, 0.0f, 1.0f / 200.0f, 0.0f}, 1.0f},
        {100.0f, 300.0f, -4.0f, 0.0f, {100.0f, 0.0f, 1.0f / 200.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mStart << " " << c.mEnd << " " << c.mPlaneWidth << " " << c.mAlpha);
        mpViewport->setFog({0.25f, 0.5f, 0.75f, c.mAlpha}, c.mStart, c.mEnd);
        mpViewport->mFogPlaneWidth = c.mPlaneWidth;
        mpViewport->mFogPlaneDir = {0.0f, 0.0f, 1.0f};
        mpViewport->mFogPlaneDist = 3.0f;
        record();
        const ZeVector4 factor = vector(gCvFogFactor);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(factor[i], c.mFactor[i]) << i;
        const ZeVector4 plane = vector(gCvFogPlane);
        EXPECT_EQ(plane.z, 1.0f);
        EXPECT_EQ(plane.w, 3.0f);
        EXPECT_EQ(vector(gCvFogColor).w, c.mAlpha);
        EXPECT_EQ(mpRender->getTrans(0).getSlot(gCvFogEnable), std::bit_cast<u32>(c.mEnable))
            << "a float of 1 or 0";
    }
}

TEST_F(ViewportScene9, theProjectionMovesBySubPixelOffsetsAndTheCameraGivesThePlanes) {
    // A perspective projection: w = z, so the translation lands in row 2.
    ZeMatrix proj = ZeMatrix::identity();
    proj.m[2][3] = 1.0f;
    proj.m[3][2] = -1.0f;
    proj.m[3][3] = 0.0f;
    mpViewport->mProj = proj;
    struct Case {
        f32 mX, mY;
        f32 mRow2X, mRow2Y;
    };
    // Offsets (0, 0) move the picture one pixel right; (0.5, 0.5) half a pixel each way.
    for (const Case& c :
         {Case{0.0f, 0.0f, 2.0f / 1280.0f, 0.0f}, Case{0.5f, 0.5f, 1.0f / 1280.0f, 1.0f / 720.0f}}) {
        SCOPED_TRACE(testing::Message() << c.mX << ", " << c.mY);
        mpCameras->mAAOffsetX = c.mX;
        mpCameras->mAAOffsetY = c.mY;
        record();
        EXPECT_NEAR(block().mProj.m[2][0], c.mRow2X, 1e-7f);
        EXPECT_NEAR(block().mProj.m[2][1], c.mRow2Y, 1e-7f);
        EXPECT_EQ(block().mProj.m[3][0], 0.0f);
        EXPECT_EQ(block().mProj.m[3][1], 0.0f);
    }
    mpCameras->mAAOffsetX = mpCameras->mAAOffsetY = 0.0f;

    // The culling planes come from the camera unit's own matrices, while the drawn view looks elsewhere: a
    // projection that only turns z gives the box of x and y in [-1, 1] from depth 0 to depth 1 along -z.
    FixedCamera camera;
    camera.mFixedProj.m[2][2] = -1.0f;
    mpViewport->mpCamera = &camera;
    mpViewport->mView.m[3][0] = 50.0f;
    record();
    const ZePlane* planes = block().mPlane;
    auto distance = [](const ZePlane& p, const ZeVector3& v) {
        return p.nx * v.x + p.ny * v.y + p.nz * v.z + p.dist;
    };
    const ZeVector3 onPlane[6] = {{1, 0, -0.5f},  {-1, 0, -0.5f}, {0, 1, -0.5f},
                                  {0, -1, -0.5f}, {0, 0, -1},     {0, 0, 0}};
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_NEAR(distance(planes[i], onPlane[i]), 0.0f, 1e-5f) << i;
        EXPECT_NEAR(distance(planes[i], {0.0f, 0.0f, -0.5f}), i < 4 ? 1.0f : 0.5f, 1e-5f) << i << ": inside";
    }
    // A singular camera gives the unit matrix for the corners.
    camera.mFixedProj = ZeMatrix();
    record();
    EXPECT_NEAR(distance(planes[0], {1.0f, 0.0f, 0.5f}), 0.0f, 1e-5f);
    mpViewport->mpCamera = nullptr;
}

TEST_F(ViewportScene9, theMainViewportsClearColourReachesTheBackBufferInEveryForm) {
    ASSERT_EQ(mpViewport->mClearColor, 0xFF404040u);
    struct Case {
        u32 mHDR;
        u32 mEffectDetail;
        bool mIsThreaded;
    };
    // The halved clear, the copy back to display range, the resolves and the screen pass; effect detail 0
    // adds the half-size layer, which draws the reduced picture back.
    const Case cases[] = {{0, 1, false}, {0, 1, true},  {1, 1, false},
                          {1, 1, true},  {0, 0, false}, {0, 0, true}};
    Picture unthreaded;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "HDR " << c.mHDR << ", effect detail " << c.mEffectDetail
                                        << ", thread " << c.mIsThreaded);
        mpRender->setHDRLevel(c.mHDR);
        mpRender->setEffectDetail(c.mEffectDetail);
        mpRender->setRenderingThread(c.mIsThreaded);
        reset();
        ASSERT_EQ(mpRender->getHDRLevel(), c.mHDR);
        const Picture picture = shownFrame();
        ASSERT_EQ(picture.mWidth, 1280u);
        u32 off = 0;
        for (u32 texel : picture.mTexel)
            off += closeTo(texel, 0xFF404040, 1) ? 0 : 1;
        EXPECT_EQ(off, 0u) << std::hex << picture.at(0, 0) << " " << picture.at(640, 360);
        if (!c.mIsThreaded)
            unthreaded = picture;
        else
            EXPECT_EQ(picture.mTexel, unthreaded.mTexel) << "the same pixels with the rendering thread";
    }
}

}  // namespace
