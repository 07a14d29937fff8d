// Light shafts: the planes cut through the projector's frustum, the values and state they record, and the
// pixels they add on the device.
#include "uLightShaft.h"
#include "RenderFrameTest.h"
#include "ZeFile.h"
#include "ZeFullHeap.h"

#include <cmath>
#include <optional>

using namespace frametest;

namespace {

/// The cube [-1, 1]³ turned so that its diagonal (1, 1, 1) lies along z, corners in the frustum's order.
void turnedCube(ZeVector4 (&corners)[8]) {
    // Corners 0 to 3 go round the z = -1 face and 4 to 7 round the opposite one in the same order,
    // so corner i and corner i + 4 share an edge.
    const f32 cube[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                            {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (u32 i = 0; i < 8; ++i) {
        const f32 x = cube[i][0], y = cube[i][1], z = cube[i][2];
        // The three rows are orthonormal, so lengths and areas survive the turn. Corner (1, 1, 1)
        // lands on (0, 0, sqrt(3)), and its three neighbours, such as (1, 1, -1), land at z = 1 /
        // sqrt(3), about 0.577. Any cut between those two heights is therefore a triangle.
        corners[i] = ZeVector4((x - y) / std::sqrt(2.0f), (x + y - 2.0f * z) / std::sqrt(6.0f),
                               (x + y + z) / std::sqrt(3.0f), 1.0f);
    }
}

/// Signed area of the triangle's projection on the plane.
f32 area(const ZeVector4* t) {
    // Half the cross product of two edges: positive for counter-clockwise, negative for clockwise.
    // Leaving z out loses nothing for a slice, whose points share one z.
    return 0.5f * ((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y));
}

/// The shaft's scene: the screen texture cleared black under a 90-degree camera at the origin looking down
/// -z.
void shaftScene(cTrans* trans, s32 context) {
    cTrans::Texture* screen = sRender::spInstance->getScreenTexture();
    cTrans::Block& block = trans->getBlock();
    block.mTargetWidth = s32(screen->getWidth());
    block.mTargetHeight = s32(screen->getHeight());
    ZeMatrix proj;
    proj.setPerspective(1.0f, 10000.0f, 90.0f * 0.017453292f,
                        f32(screen->getWidth()) / f32(screen->getHeight()));
    trans->setCamera(ZeMatrix::identity(), proj, {0, 0, s32(screen->getWidth()), s32(screen->getHeight())});
    trans->setKeyPass(0);
    trans->setKeyOrder(0);
    trans->setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    if (context == 0)
        trans->addClear(nullptr, cTrans::ClearColour, 0xFF000000, 1.0f, 0);
}

class LightShaftTest : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        const std::string from = dataFolder() + "\\nativePC\\system\\";
        const std::string to = mRoot + "\\nativePC\\system\\";
        ZeFile::createDirectory((to + "cvshader\\").c_str());
        for (const char* file : {"cvshader\\CvLightShaft.bfx", "texture\\LightShaftNoise.tex"})
            ASSERT_TRUE(CopyFileA((from + file).c_str(), (to + file).c_str(), FALSE)) << file;
        mpCamera->mViewports[0].mpScene = &shaftScene;
    }
    /// A recording context over plain memory in a scene of `kind` under the identity camera.
    void record(uLightShaft& shaft, u32 kind = 1) {
        // Both buffers are zeroed on every call, so a record pointer or a slot value from an
        // earlier call has to be read before the next one.
        mMemory.assign(0x40000, 0);
        mVertices.assign(0x40000, 0);
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr,
                                mVertices.data(), 0, u32(mVertices.size()), nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        cTrans::Block& block = mTrans.getBlock();
        block.setPassKind(kind);
        ZeMatrix proj;
        proj.setPerspective(1.0f, 10000.0f, 1.5707964f, 1.0f);
        mTrans.setCamera(ZeMatrix::identity(), proj, {0, 0, 320, 240});
        // Taken after the scene and camera are set up, so drawn() and drawnKey() look only at what
        // the shaft itself adds.
        mBefore = mTrans.getTagNum();
        shaft.draw(&mTrans);
    }
    /// The draw the shaft recorded, or null.
    const cTrans::DrawRecord* drawn() const {
        for (u32 i = mBefore; i < mTrans.getTagNum(); ++i) {
            const auto* record =
                static_cast<const cTrans::DrawRecord*>(mTrans.getRecord(mTrans.getItems()[i]));
            if (record->mType == cTrans::CommandDraw)
                return record;
        }
        return nullptr;
    }
    // Sort key of the first draw the shaft recorded. It is 0 when there is none, so a test of the
    // key alone cannot tell a missing draw from a zero key.
    u32 drawnKey() const {
        for (u32 i = mBefore; i < mTrans.getTagNum(); ++i) {
            if (static_cast<const cTrans::DrawRecord*>(mTrans.getRecord(mTrans.getItems()[i]))->mType ==
                cTrans::CommandDraw)
                return mTrans.getItems()[i].mKey;
        }
        return 0;
    }
    // The slot holds the float's bit pattern in its low 32 bits. The bytes are copied rather than
    // converted, since a numeric cast would turn 1.0f into 1065353216.
    f32 scalar(const uLightShaft& shaft, uLightShaft::Param param) const {
        const u32 bits = u32(mTrans.getSlot(shaft.getParam(param)));
        f32 value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    /// The vertices of the shaft's draw.
    std::vector<ZeVector4> vertices() const {
        const cTrans::DrawRecord* draw = drawn();
        if (!draw)
            return {};
        // The base vertex counts whole ZeVector4 elements, so it is added after the cast and not
        // to the byte pointer.
        const auto* first = reinterpret_cast<const ZeVector4*>(mVertices.data()) + draw->mBaseVertex;
        // The vertex count sits above the low eight bits of mTopologyCount; six vertices are
        // stored as 0x6xx. The result is a copy and outlives the next record().
        return std::vector<ZeVector4>(first, first + (draw->mTopologyCount >> 8));
    }
    /// A shaft along -z from `front` to `back` (view depths) with the frustum's near plane at `front`.
    static void alongZ(uLightShaft& shaft, f32 front, f32 back) {
        // The projector stands 10 in front of the near plane to leave room for mLSNear. With front
        // -500 and back -1500 it stands at -490, the near plane falls on -500 and the far distance
        // 1010 reaches -1500.
        shaft.mPosition = ZeVector3(0.0f, 0.0f, front + 10.0f);
        shaft.mLookAt = ZeVector3(0.0f, 0.0f, back);
        shaft.mLSNear = 10.0f;
        shaft.mLSFar = front - back + 10.0f;
    }

    cTrans mTrans;
    std::vector<u8> mMemory, mVertices;
    u32 mBefore = 0;
};

TEST_F(LightShaftTest, planesDivideTheDepthSpanAndCarryTheirValues) {
    uLightShaft shaft;
    ASSERT_NE(shaft.getShader(), nullptr);
    EXPECT_EQ(shaft.getTransMode(), 1u);
    // The default projector looks straight down: up (0, 0, 1).
    record(shaft);
    ZeMatrix view, proj;
    // The line of sight runs along y, so a y up vector would be parallel to it and leave the view
    // without a side axis; z serves instead.
    view.setLookAt(ZeVector3(0.0f, 200.0f, 0.0f), ZeVector3(), ZeVector3(0.0f, 0.0f, 1.0f));
    proj.setPerspective(10.0f, 200.0f, 30.0f * 0.017453292f, 1.0f);
    const ZeMatrix expected = view * proj;
    const auto* columns =
        reinterpret_cast<const ZeMatrix*>(mTrans.getSlot(shaft.getParam(uLightShaft::ParamShaftProj)));
    ASSERT_NE(columns, nullptr);
    // The recorded matrix is the transpose of view * proj, hence the swapped indices.
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c)
            EXPECT_NEAR(columns->m[c][r], expected.m[r][c], 1e-5f);
    }

    alongZ(shaft, -500.0f, -1500.0f);
    shaft.mNumPlane = 4;
    record(shaft);
    std::vector<f32> depths;
    for (const ZeVector4& v : vertices()) {
        // Vertices of one plane differ by rounding only, while planes lie 200 apart, so a step of
        // more than 0.5 starts a new plane. Only neighbours are compared, which keeps the drawing
        // order visible in the list.
        if (depths.empty() || std::fabs(depths.back() - v.z) > 0.5f)
            depths.push_back(v.z);
    }
    ASSERT_EQ(depths.size(), 4u) << "far to near";
    // Four planes cut the span of 1000 into five gaps of 200, and no plane lies on the front or
    // back itself.
    const f32 planes[4] = {-1300.0f, -1100.0f, -900.0f, -700.0f};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_NEAR(depths[i], planes[i], 0.05f);
    // The alpha is divided by the plane count, not by the gaps: 1000 * 0.5 / 4 = 125. Four planes
    // add up to 500, a total that does not depend on how many planes share it.
    EXPECT_NEAR(scalar(shaft, uLightShaft::ParamDeltaAlpha), 1000.0f * 0.5f / 4.0f, 0.05f);
    EXPECT_EQ(drawn()->mBlend, 0x02A20225u);
    EXPECT_EQ(drawn()->mDrawState, 0x05C802A5u);
    EXPECT_EQ(mTrans.getTechnique(), shaft.getTechnique());
    EXPECT_EQ((drawnKey() >> 20) & 0xF, 7u) << "nearer than the switch distance";
    EXPECT_EQ(drawnKey() & 0xFFFFF, 0x08000u);

    struct Case {
        f32 mFront;
        bool mEffectPass;
        u32 mLayer;
    };
    // Layer 7 needs both a near front and mEffectPass. The cases place the switch distance between
    // 2000 and 3500, and the last one leaves mEffectPass on for the checks below.
    for (const Case& c : {Case{-2000.0f, true, 7}, Case{-2000.0f, false, 6}, Case{-3500.0f, true, 6}}) {
        alongZ(shaft, c.mFront, c.mFront - 1000.0f);
        shaft.mEffectPass = c.mEffectPass;
        record(shaft);
        EXPECT_EQ((drawnKey() >> 20) & 0xF, c.mLayer) << c.mFront << " " << c.mEffectPass;
    }
    // A shaft around the camera: its front is capped to 0.
    alongZ(shaft, 500.0f, -1500.0f);
    record(shaft);
    // The front at 500 lies behind the camera, so only the 1500 from the eye to the back count:
    // 187.5 per plane, where the uncapped span of 2000 would give 250.
    EXPECT_NEAR(scalar(shaft, uLightShaft::ParamDeltaAlpha), 1500.0f * 0.5f / 4.0f, 0.05f);

    record(shaft, 2);
    EXPECT_EQ(drawn(), nullptr) << "other pass kinds record nothing";
    shaft.mNumPlane = 0;
    record(shaft);
    EXPECT_EQ(drawn(), nullptr);
    // With no planes not even a state change is recorded, which is stricter than the missing draw
    // above.
    EXPECT_EQ(mTrans.getTagNum(), mBefore);

    shaft.mNoisePhaseDT = 0.01f;
    for (u32 i = 0; i < 100; ++i)
        shaft.move();
    // A hundred steps of 0.01 give 1, so the phase started at 0 and the draws above did not
    // advance it. The tolerance covers the rounding of repeated float sums.
    EXPECT_NEAR(shaft.getNoisePhase(), 1.0f, 1e-4f);
}

TEST_F(LightShaftTest, aShaftWithoutRoomForItsVerticesDrawsNothingWhileOneWithRoomDraws) {
    for (const bool isFull : {true, false}) {
        std::optional<ZeFullHeap> full;
        if (isFull)
            full.emplace(ZeHeapSlot::Unit);
        uLightShaft shaft;
        // The heap is full only while the constructor runs. It has room again before record(), so
        // a missing draw shows that drawing does not retry the allocation.
        full.reset();
        ASSERT_NE(shaft.getShader(), nullptr);
        alongZ(shaft, -100.0f, -500.0f);
        record(shaft);
        EXPECT_EQ(drawn() == nullptr, isFull) << isFull;
    }
}

TEST_F(LightShaftTest, slicesAreTrianglesAndFansAroundTheFirstCrossing) {
    ZeVector4 corners[8];
    turnedCube(corners);
    // Twelve points hold the largest slice: a hexagon, fanned into four triangles of three points.
    ZeVector4 out[12];
    struct Case {
        f32 mZ;
        u32 mTriangles;
        f32 mArea;
    };
    // Near the top corner a small triangle; through the middle the regular hexagon of side sqrt(2).
    const f32 tip = (std::sqrt(3.0f) - 1.4f) / (std::sqrt(3.0f) - 1.0f / std::sqrt(3.0f));
    // At z = 1 / sqrt(3) the cut is a triangle of side 2 * sqrt(2) and area 2 * sqrt(3). It
    // shrinks linearly toward the tip, so at 1.4 the factor is about 0.288 and the area about
    // 0.286. The height 1.8 is above the tip at 1.732 and cuts nothing.
    const Case cases[] = {
        {1.4f, 1, 2.0f * std::sqrt(3.0f) * tip * tip}, {0.0f, 4, 3.0f * std::sqrt(3.0f)}, {1.8f, 0, 0.0f}};
    for (const Case& c : cases) {
        const u32 n = u32(uLightShaft::addSlice(out, c.mZ, corners) - out);
        ASSERT_EQ(n, 3 * c.mTriangles) << c.mZ;
        f32 sum = 0.0f;
        for (u32 t = 0; t < c.mTriangles; ++t) {
            EXPECT_EQ(out[3 * t].x, out[0].x) << "a fan around the first point";
            // Only the sign relative to the first triangle matters, so either winding passes.
            // Crossings joined in the wrong order would flip a triangle or spoil the summed area.
            EXPECT_GT(area(out + 3 * t) * area(out), 0.0f) << "one orientation: no triangle folds back";
            sum += std::fabs(area(out + 3 * t));
            for (u32 k = 0; k < 3; ++k)
                EXPECT_NEAR(out[3 * t + k].z, c.mZ, 1e-5f);
        }
        EXPECT_NEAR(sum, c.mArea, 1e-3f) << c.mZ;
    }
}

TEST_F(LightShaftTest, aWhiteShaftBrightensItsAxisAndNothingElse) {
    auto* shaft = place(new uLightShaft());
    shaft->mPosition = ZeVector3(0.0f, 0.0f, -300.0f);
    shaft->mLookAt = ZeVector3(0.0f, 0.0f, -2000.0f);
    shaft->mLSNear = 10.0f;
    // The far distance counts from the projector, so the shaft ends at z = -1300; mLookAt only
    // gives the direction.
    shaft->mLSFar = 1000.0f;
    // Ten degrees to either side is about 176 off the axis at the far end, well inside the
    // 90-degree view, so the pixels near the picture's border stay outside the shaft.
    shaft->mLSFov = 20.0f;
    shaft->mDecayAlpha = 0.0f;
    shaft->mNumPlane = 16;
    shaft->mDeltaAlpha = 0.0005f;
    frame();
    const std::vector<u32> once = shown();
    const s32 w = mpRender->getBackBufferSize().w, h = mpRender->getBackBufferSize().h;
    auto at = [&](const std::vector<u32>& picture, s32 x, s32 y) {
        return picture[u32(y * w + x)] & 0xFFFFFF;
    };
    const u32 axis = at(once, w / 2, h / 2) & 0xFF;
    EXPECT_GT(axis, 8u) << "the axis is brightened";
    // Twice this bound is 240, still below 255, so the doubled picture further down cannot
    // saturate and hide the ratio.
    EXPECT_LT(axis, 120u);
    EXPECT_EQ(at(once, 2, 2), 0u) << "outside the shaft the clear colour stays";
    EXPECT_EQ(at(once, w - 3, h / 2), 0u);
    shaft->mDeltaAlpha = 0.001f;
    frame();
    const u32 twice = at(shown(), w / 2, h / 2) & 0xFF;
    EXPECT_NEAR(f32(twice), 2.0f * f32(axis), 2.0f) << "twice the alpha adds twice as much";
}

}  // namespace
