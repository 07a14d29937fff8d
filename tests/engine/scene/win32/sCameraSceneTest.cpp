// What a viewport records of its scene, read back from a recording context in key order.
#include "../CameraTestSupport.h"
#include "RenderTestDevice.h"
#include "cTransTexture.h"
#include "sCamera.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <vector>

namespace {

/// One recorded command: its layer, order and type.
struct Step {
    // mOrder is the low 20 bits of the sort key and mLayer the four bits above them, so steps in
    // sorted order rise by layer and then by order.
    u32 mLayer, mOrder, mType;
    bool operator==(const Step&) const = default;
};

// Lets a failed comparison print the steps; the order is in hex so that it reads like kEnd and
// kMiddle.
std::ostream& operator<<(std::ostream& out, const Step& s) {
    return out << "{" << s.mLayer << ", " << std::hex << s.mOrder << std::dec << ", " << s.mType << "}";
}

// The largest value 20 bits can hold, so nothing sorts after it within a layer.
constexpr u32 kEnd = 0xFFFFF;
// Half of the order range: it splits a layer into two halves, as the two depth-only commands of
// layer 1 do.
constexpr u32 kMiddle = 0x80000;

/// The main viewport on the renderer's screen targets; contexts over plain memory.
class ViewportScene : public RenderTest {
protected:
    // The device and the shader system are made before the camera system, and TearDown deletes in
    // the reverse order.
    void SetUp() override {
        RenderTest::SetUp();
        create(320, 240);
        reset();
        mpShader = new sShader();
        mpCameras = new sCamera();
        const sRender::Size size = mpRender->getBackBufferSize();
        mpCameras->setScreenRect({0, 0, size.w, size.h});
        mpCameras->move();
        mpViewport = &static_cast<sCamera::Viewport&>(mpCameras->getViewport(0));
        // Set after move(), which record() does not call again, so the values a test writes stay
        // as written. With identity matrices the blur and offset results can be worked out by
        // hand.
        mpViewport->mView = ZeMatrix::identity();
        mpViewport->mProj = ZeMatrix::identity();
    }
    void TearDown() override {
        delete mpCameras;
        delete mpShader;
        RenderTest::TearDown();
    }
    /// Context `k` records the viewport into fresh memory.
    cTrans& record(s32 k = 0) {
        // The same two buffers serve for every recording. Any record reference or slot pointer
        // taken from an earlier record() reads overwritten memory after this, so tests look
        // records up again or copy values first.
        mMemory.assign(0x20000, 0);
        mVertices.assign(0x4000, 0);
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr,
                                mVertices.data(), 0, u32(mVertices.size()), nullptr, nullptr, 0, 0);
        mTrans.resetScene(mpViewport->mSceneNo, 0);
        mpViewport->drawScene(&mTrans, k);
        // Items are recorded in whatever order the viewport draws them; steps() and nth() count on
        // the sorted order made here.
        mTrans.sortItems();
        return mTrans;
    }
    std::vector<Step> steps() const {
        std::vector<Step> out;
        for (u32 i = 0; i < mTrans.getTagNum(); ++i) {
            const cTrans::Item& item = mTrans.getItems()[i];
            // A record starts with its type as a u32, which is why it can be read before the kind
            // of record is known.
            const u32 type = *static_cast<const u32*>(mTrans.getRecord(item));
            // For example, key bits 0x7FFFFF give layer 7 and order 0xFFFFF, the end of that
            // layer.
            out.push_back({(item.mKey >> 20) & 0xF, item.mKey & 0xFFFFF, type});
        }
        return out;
    }
    // Finds the record of the given type at zero-based place `n` in key order. `T` has to be the
    // record struct that belongs to `type`, since the cast is unchecked.
    template <class T>
    const T& nth(u32 type, u32 n) const {
        for (u32 i = 0; i < mTrans.getTagNum(); ++i) {
            const auto* record = static_cast<const T*>(mTrans.getRecord(mTrans.getItems()[i]));
            // `n` goes down only when the type matches, because && stops before it otherwise. With
            // n = 1 the first match lowers it to 0 and the second is returned.
            if (record->mType == type && n-- == 0)
                return *record;
        }
        ADD_FAILURE() << "no command " << type;
        // Static, so that the reference stays valid after the failure has been reported and the
        // test runs on.
        static const T none;
        return none;
    }
    // For vector parameters the slot holds the address of the values, not the values; the
    // parameter must have been set by the last record().
    ZeVector4 vector(u32 parameter) const {
        return *reinterpret_cast<const ZeVector4*>(mTrans.getSlot(parameter));
    }

    sShader* mpShader = nullptr;
    sCamera* mpCameras = nullptr;
    // Borrowed from mpCameras and gone with it.
    sCamera::Viewport* mpViewport = nullptr;
    cTrans mTrans;
    std::vector<u8> mMemory, mVertices;
};

using C = cTrans;

TEST_F(ViewportScene, theMainContextRecordsTheFrameAroundItsScene) {
    mpViewport->mClearColor = 0xFF404040;
    record();
    // Kept as the base list: the fur case further down is this one with a single step added.
    const std::vector<Step> common = {
        {0, 0, C::CommandSkipMask},        {0, 0, C::CommandRenderTarget}, {0, 0, C::CommandClear},
        {0, 0, C::CommandScissor},         {1, 0, C::CommandDepthOnly},    {1, kMiddle, C::CommandDepthOnly},
        {3, kEnd, C::CommandResolve},      {4, 0, C::CommandRenderTarget}, {4, 0, C::CommandClear},
        {4, kEnd, C::CommandRenderTarget}, {7, kEnd, C::CommandResolve},   {8, 0, C::CommandResolve},
        {8, kEnd, C::CommandResolve},      {9, 0, C::CommandRenderTarget}, {9, 0, C::CommandResolve},
        {9, 0, C::CommandRenderTarget},    {10, 0, C::CommandRenderTarget}};
    // (The copy quad of the filter layer needs the renderer's vertex buffer, which these contexts lack.)
    EXPECT_EQ(steps(), common);
    const auto& clear = nth<C::ClearRecord>(C::CommandClear, 0);
    // Each colour channel is halved, 0x40 to 0x20, while alpha stays 0xFF. The white case below
    // shows the rounding: 255 / 2 gives 127, or 0x7F.
    EXPECT_EQ(clear.mColour, 0xFF202020u) << "the scene surface holds half-scale colour";
    EXPECT_EQ(clear.mFlags, 7u);
    EXPECT_EQ(nth<C::ResolveRecord>(C::CommandResolve, 0).mFlags, u32(C::ResolveDepth));
    mpViewport->mClearColor = 0xFFFFFFFF;
    record();
    EXPECT_EQ(nth<C::ClearRecord>(C::CommandClear, 0).mColour, 0xFF7F7F7Fu);

    // No depth: the depth-only half and the clear in the depth pass, no depth copies.
    mpViewport->mAttr |= sCamera::AttrNoDepth;
    record();
    // Compared with the common list, the clear has moved from layer 0 into layer 1, and the copies
    // at the ends of layers 3 and 7 are gone.
    const std::vector<Step> noDepth = {
        {0, 0, C::CommandSkipMask},     {0, 0, C::CommandRenderTarget}, {0, 0, C::CommandScissor},
        {1, 0, C::CommandDepthOnly},    {1, 0, C::CommandClear},        {1, kMiddle, C::CommandDepthOnly},
        {4, 0, C::CommandRenderTarget}, {4, 0, C::CommandClear},        {4, kEnd, C::CommandRenderTarget},
        {8, 0, C::CommandResolve},      {8, kEnd, C::CommandResolve},   {9, 0, C::CommandRenderTarget},
        {9, 0, C::CommandResolve},      {9, 0, C::CommandRenderTarget}, {10, 0, C::CommandRenderTarget}};
    EXPECT_EQ(steps(), noDepth);
    mpViewport->mAttr &= ~u32(sCamera::AttrNoDepth);

    mpShader->setFurQuality(1);
    record();
    std::vector<Step> fur = common;
    // Place 10 lies between the end of layer 4 and the end of layer 7, where a step of layer 6
    // belongs in key order. The insertion depends on the length of the common list before it.
    fur.insert(fur.begin() + 10, Step{6, 0, C::CommandResolve});
    EXPECT_EQ(steps(), fur) << "fur quality 1 copies the scene before the transparent layer";
    mpShader->setFurQuality(0);

    // Only context 0 records the frame's commands. The fog slot is still filled, so draws recorded
    // in a secondary context find their camera values.
    record(1);
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "a secondary context gets the camera and values only";
    EXPECT_NE(mTrans.getSlot(gCvFogFactor), 0u);
}

TEST_F(ViewportScene, aScreenTwiceTheReducedSizeDrawsItsEffectsAtHalfSize) {
    mpRender->setEffectDetail(0);
    // The new detail is followed by a reset, after which the reduction texture must exist.
    reset();
    ASSERT_NE(mpRender->getReductionScreenTexture(), nullptr);
    // The bit is cleared by hand so that the first draw can be seen to set it again.
    mpViewport->mAttr &= ~u32(sCamera::AttrReduced);
    record();
    EXPECT_NE(mpViewport->mAttr & sCamera::AttrReduced, 0u) << "set on the first draw";
    EXPECT_EQ(mTrans.getBlock().mpSecondDepth, nullptr) << "the reduced depth follows the previous frame";
    // The screen reduced at the start of EFFECT (colour and depth copies, the half-size target and its
    // clear, the two reduction quads' targets, the half-size target again) and drawn back at its end,
    // before the depth copy.
    std::vector<Step> effect;
    // Only layer 7 is kept, since the other layers are covered by the full lists of the test
    // above.
    for (const Step& step : steps()) {
        if (step.mLayer == 7)
            effect.push_back(step);
    }
    const std::vector<Step> expected = {{7, 0, C::CommandResolve},         {7, 0, C::CommandResolve},
                                        {7, 0, C::CommandRenderTarget},    {7, 0, C::CommandClear},
                                        {7, 0, C::CommandRenderTarget},    {7, 0, C::CommandRenderTarget},
                                        {7, kEnd, C::CommandRenderTarget}, {7, kEnd, C::CommandResolve}};
    EXPECT_EQ(effect, expected);
    // The second draw finds AttrReduced already set by the first, and now the block carries the
    // reduced depth.
    record();
    EXPECT_EQ(mTrans.getBlock().mpSecondDepth, mpRender->getScreenReductionZTexture())
        << "from the second draw";

    // Without depth the effects stay at full size.
    mpViewport->mAttr |= sCamera::AttrNoDepth;
    record();
    for (const Step& step : steps())
        EXPECT_NE(step.mLayer, 7u);
    mpRender->setEffectDetail(1);
    reset();
}

TEST_F(ViewportScene, aMultisampledSceneRendersDepthIntoItsTextureFirst) {
    // Level 2 stands for four samples, as the flag check below confirms.
    if (!mpRender->isMSAASupported(2))
        GTEST_SKIP() << "no 4-sample targets on this device";
    mpRender->setMSAA(2);
    reset();
    record();
    // No depth-only commands and no depth copies here: layer 1 gets a target and clear of its own,
    // and the scene's colour clear waits until layer 2.
    const std::vector<Step> multisampled = {
        {0, 0, C::CommandSkipMask},     {0, 0, C::CommandScissor},      {1, 0, C::CommandRenderTarget},
        {1, 0, C::CommandClear},        {2, 0, C::CommandRenderTarget}, {2, 0, C::CommandClear},
        {4, 0, C::CommandRenderTarget}, {4, 0, C::CommandClear},        {4, kEnd, C::CommandRenderTarget},
        {8, 0, C::CommandResolve},      {8, kEnd, C::CommandResolve},   {9, 0, C::CommandRenderTarget},
        {9, 0, C::CommandResolve},      {9, 0, C::CommandRenderTarget}, {10, 0, C::CommandRenderTarget}};
    EXPECT_EQ(steps(), multisampled);
    EXPECT_EQ(nth<C::ClearRecord>(C::CommandClear, 0).mColour, 0xFFFFFF00u) << "the depth texture's red is 1";
    EXPECT_EQ(nth<C::ClearRecord>(C::CommandClear, 0).mFlags, 7u);
    // Clears are numbered in key order, so 0 is the depth texture's in layer 1 and 1 the scene's
    // in layer 2, with the default 0x40 halved.
    EXPECT_EQ(nth<C::ClearRecord>(C::CommandClear, 1).mColour, 0xFF202020u);
    // The mask covers bits 13 to 16, which hold the sample count: 0x8000 >> 13 = 4.
    EXPECT_EQ(mTrans.getBlock().mFlags & 0x1E000, 0x8000u) << "four samples";

    // No depth: the single-sample form's depth-only half, even with multisampling.
    mpViewport->mAttr |= sCamera::AttrNoDepth;
    record();
    EXPECT_EQ(steps()[3], (Step{1, 0, C::CommandDepthOnly}));
    EXPECT_EQ(steps()[4], (Step{1, 0, C::CommandClear}));
    mpRender->setMSAA(0);
    reset();
}

TEST_F(ViewportScene, cameraValuesFogAndTheFrameBufferCopies) {
    sCamera::Viewport& v = *mpViewport;
    v.mFogStart = 100.0f;
    // Start equal to end would make 1 / (end - start) a division by zero, and so would the plane
    // width of 0 below; both factors must come out as 0.
    v.mFogEnd = 100.0f;
    v.mFogPlaneWidth = 0.0f;
    v.mFogColor = ZeVector4(0.5f, 0.5f, 0.5f, 0.0f);
    record();
    EXPECT_EQ(vector(gCvFogFactor).z, 0.0f) << "start equal to end";
    EXPECT_EQ(vector(gCvFogFactor).w, 0.0f) << "no plane width";
    EXPECT_EQ(mTrans.getSlot(gCvFogEnable), 0u) << "alpha 0 disables fog";
    v.mFogEnd = 300.0f;
    v.mFogPlaneWidth = 50.0f;
    v.mFogColor.w = 1.0f;
    record();
    const ZeVector4 fog = vector(gCvFogFactor);
    EXPECT_EQ(fog.x, 100.0f);
    EXPECT_EQ(fog.y, 0.0f);
    // The range is 300 - 100 = 200, so the factor is 0.005; the plane factor is negative, -1 / 50
    // = -0.02.
    EXPECT_FLOAT_EQ(fog.z, 1.0f / 200.0f);
    EXPECT_FLOAT_EQ(fog.w, -1.0f / 50.0f);
    EXPECT_EQ(mTrans.getSlot(gCvFogEnable), 1u);

    // Blur 0.25 mixes the matrices element by element; the sub-pixel offset moves x by 2 / w.
    v.mPrevView.m[3][0] = 40.0f;
    v.mView.m[3][0] = 80.0f;
    mpCameras->mViewBlurRate = 0.25f;
    record();
    // The previous view has the weight of the blur rate: 40 x 0.25 + 80 x 0.75 = 70.
    EXPECT_EQ(mTrans.getBlock().mView.m[3][0], 70.0f);
    const f32 w = f32(v.mRegion.right - v.mRegion.left), h = f32(v.mRegion.bottom - v.mRegion.top);
    // Clip space is two units wide, so one pixel is 2 / w. The projection is the identity, which
    // leaves the offset alone in this element.
    EXPECT_NEAR(mTrans.getBlock().mProj.m[3][0], 2.0f / w, 1e-7f) << "zero offsets move one pixel right";
    mpCameras->mAAOffsetX = 1.0f;
    mpCameras->mAAOffsetY = 0.5f;
    record();
    // An x offset of 1 cancels the pixel's shift, and a y offset of 0.5 leaves half a pixel, 0.5 x
    // 2 / h = 1 / h.
    EXPECT_EQ(mTrans.getBlock().mProj.m[3][0], 0.0f);
    EXPECT_NEAR(mTrans.getBlock().mProj.m[3][1], 1.0f / h, 1e-7f);

    // The values bound are the copy of this frame buffer; the other copy keeps last frame's.
    const u32 b = mpRender->getFrameParity() & 1;
    EXPECT_EQ(mTrans.getSlot(gCvView), reinterpret_cast<uintptr_t>(&v.mViewParam[b]));
    EXPECT_EQ(v.mViewParam[b].m[0][3], 70.0f) << "transposed";
    // Copied by value before the view changes; a reference would compare the matrix with itself.
    const ZeMatrix other = v.mViewParam[b ^ 1];
    v.mView.m[3][0] = 1000.0f;
    record();
    EXPECT_TRUE(equalMatrices(v.mViewParam[b ^ 1], other));
}

}  // namespace
