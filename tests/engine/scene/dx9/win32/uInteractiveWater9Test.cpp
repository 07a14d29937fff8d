// The Direct3D 9 program's interactive water: its maps in this device's formats, and its surface and maps
// through a device reset.
#include "ClippedQuad.h"
#include "FilterFrame.h"
#include "FwTestMain.h"
#include "cTransTexture.h"
#include "sCamera.h"
#include "uFreeCamera.h"
#include "uInteractiveWater.h"

#include <string>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Covers the interactive water at three levels. Tests on this fixture record commands and check
// map formats, sub-scenes and draw counts; one plain test computes the surface vertices in memory;
// and the frame fixture at the end renders, resets the device and reads maps and pixels back. In
// all the drawing tests move comes before each draw, and the first frame clears the state maps
// without drawing the surface. Expectations about the surface therefore start with the second
// frame.
class InteractiveWater9Test : public FilterTest {};

TEST_F(InteractiveWater9Test, theMapsAreR32FAndA8R8G8B8Targets) {
    // The device's own numbers for the two formats, compared with what each texture reports.
    constexpr u32 kR32F = 114, kA8R8G8B8 = 21;
    auto water = makeFilter<uInteractiveWater>("uInteractiveWater");
    ASSERT_NE(water, nullptr);
    const struct {
        cTrans::Texture* mpTexture;
        u32 mFormat;
        const char* mpName;
    } kMaps[] = {
        {water->getHeightTexture(), kR32F, "height"},
        {water->getVelocityTexture(), kR32F, "velocity"},
        {water->getDepthTexture(), kR32F, "depth"},
        {water->getForceTexture(), kA8R8G8B8, "force"},
        {water->getNormalTexture(), kA8R8G8B8, "normal"},
        {water->getReflectionTexture(), kA8R8G8B8, "reflection"},
        {water->getRefractionTexture(), kA8R8G8B8, "refraction"},
    };
    for (const auto& map : kMaps) {
        ASSERT_NE(map.mpTexture, nullptr) << map.mpName;
        EXPECT_EQ(map.mpTexture->getFormat(), map.mFormat) << map.mpName;
        // The readbacks in the frame fixture rely on this size for their row length and height.
        EXPECT_EQ(map.mpTexture->getWidth(), 512u) << map.mpName;
    }
}

// The vertex array is plain memory of 129 x 129 entries supplied by the caller, so the fill can be
// checked without a device.
TEST(InteractiveWater9Mesh, theBorderWeightIsTheNearestByte) {
    std::vector<uInteractiveWater::SurfaceVertex> vertices(129 * 129);
    uInteractiveWater::fillSurfaceVertices(vertices.data());
    // A column's distance from the centre is (column - 64) / 64: 104 gives 0.625 and 110 gives
    // 0.71875. The weight is repeated in all four bytes, so 170 appears as 0xAAAAAAAA. Cutting off
    // the fraction instead of rounding would give 169 there.
    const struct {
        u32 mColumn, mColour;
        const char* mpWhat;
    } cases[] = {{64, 0xFFFFFFFFu, "full at the centre"},
                 {104, 0xAAAAAAAAu, "f(0.625) x 255 = 169.99998 gives 170"},
                 {110, 0x6A6A6A6Au, "f(0.71875) x 255 = 106.25 gives 106"},
                 {128, 0u, "faded out at the edge"}};
    // Row 64 is the middle one, so the weight varies with the column alone.
    for (const auto& c : cases)
        EXPECT_EQ(vertices[64 * 129 + c.mColumn].mColour, c.mColour) << c.mpWhat;
}

TEST_F(InteractiveWater9Test, theFirstFrameClearsAndMirrorsAndTheSurfaceIsOneStripOfPrimitives) {
    sCamera cameras;
    uFreeCamera eye;
    cameras.setCamera(0, &eye);
    eye.mCameraPos = {0.0f, 500.0f, -500.0f};
    eye.mTargetPos = {0.0f, 0.0f, 0.0f};
    auto water = makeFilter<uInteractiveWater>("uInteractiveWater");
    ASSERT_NE(water, nullptr);
    water->setState(cUnit::StateAlive);
    water->move();
    water->draw(&start(0x20000, 0x4000));
    EXPECT_EQ(subScenes(), (std::vector<std::string>{"IWaterInit", "IWaterReflaction", "IWaterReflection"}));
    const std::vector<u32> clears = itemsOf(cTrans::CommandDraw);
    ASSERT_EQ(clears.size(), 2u) << "the two map clears only";
    for (u32 item : clears)
        EXPECT_EQ(record<cTrans::DrawRecord>(item).mTopologyCount >> 8, 2u)
            << "a quad strip of two primitives";
    EXPECT_TRUE(itemsOf(cTrans::CommandDrawIndexed).empty()) << "no surface in the first frame";

    water->move();
    water->draw(&start(0x20000, 0x4000));
    const std::vector<u32> surface = itemsOf(cTrans::CommandDrawIndexed);
    ASSERT_EQ(surface.size(), 1u);
    const auto& draw = record<cTrans::DrawRecord>(surface[0]);
    EXPECT_EQ(draw.mTopologyCount & 0xFF, u32(cTrans::TopologyTriangleStrip));
    // 128 rows of 2 x 129 indices plus two joining ones make 33280, and a strip has two primitives
    // fewer than indices.
    EXPECT_EQ(draw.mTopologyCount >> 8, 33278u);
    EXPECT_EQ(draw.mStartIndex, 0u);
    EXPECT_EQ(draw.mBaseVertex, 0);

    // The eye drops under the surface plane: both mirror passes and the surface are skipped, but
    // the simulation must go on.
    eye.mCameraPos = {0.0f, -10.0f, -500.0f};
    water->move();
    water->draw(&start(0x20000, 0x4000));
    EXPECT_EQ(subScenes(), std::vector<std::string>{"IWaterUpdate"})
        << "below the plane: the simulation only";
    EXPECT_TRUE(itemsOf(cTrans::CommandDrawIndexed).empty());
}

TEST_F(InteractiveWater9Test, thePauseTheDistanceLimitAndTheEyeDecideWhatRuns) {
    sCamera cameras;
    uFreeCamera eye;
    cameras.setCamera(0, &eye);
    FwTestMain main;
    auto water = makeFilter<uInteractiveWater>("uInteractiveWater");
    ASSERT_NE(water, nullptr);
    water->setState(cUnit::StateAlive);
    using Names = std::vector<std::string>;
    const Names mirrors = {"IWaterReflaction", "IWaterReflection"};
    const Names all = {"IWaterUpdate", "IWaterReflaction", "IWaterReflection"};
    // A pause stops the update but keeps the mirrors and the surface. Reaching the distance limit
    // stops the update and the mirrors and leaves the surface. An eye exactly in the plane counts
    // as not above it, so just the update runs.
    const struct {
        const char* mpWhat;
        bool mPause, mStep;
        f32 mLimit, mEyeY;
        Names mSubScenes;
        size_t mSurfaces;
        // The update takes the first number when it runs, which moves the refraction to first + 1
        // and the reflection to first + 2. Without an update they are first and first + 1.
        u32 mMirrorFrom;  // the refraction's number past the frame's first one
    } kCases[] = {
        {"running", false, false, 1e6f, 500.0f, all, 1, 1},
        {"paused: the maps kept, the surface drawn", true, false, 1e6f, 500.0f, mirrors, 1, 0},
        {"paused with a frame to step", true, true, 1e6f, 500.0f, all, 1, 1},
        {"at the distance limit", false, false, 0.0f, 500.0f, {}, 1, 0},
        {"the eye in the surface plane", false, false, 1e6f, 0.0f, {"IWaterUpdate"}, 0, 0},
    };
    eye.mCameraPos = {0.0f, 500.0f, -500.0f};
    eye.mTargetPos = {0.0f, 0.0f, 0.0f};
    water->move();
    water->draw(&start(0x20000, 0x4000));  // the init frame
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        main.setPause(c.mPause);
        if (c.mStep)
            main.skipFrame();
        // A limit of 0 in the table stands for the eye's exact distance, about 707 here, which
        // tests the boundary itself: at the limit already counts as too far. It is measured before
        // the case's own height is applied, so such a case must keep the height of the case before
        // it.
        water->mUpdateLimitDistance = c.mLimit > 0.0f ? c.mLimit : length(eye.mCameraPos - water->mPos);
        eye.mCameraPos.y = c.mEyeY;
        water->move();
        water->draw(&start(0x20000, 0x4000));
        EXPECT_EQ(subScenes(), c.mSubScenes);
        EXPECT_EQ(itemsOf(cTrans::CommandDrawIndexed).size(), c.mSurfaces);
        const u32 first = u32(cTrans::getSubSceneCounter());
        for (u32 item : itemsOf(cTrans::CommandSubScene)) {
            const auto& scene = record<cTrans::SubSceneRecord>(item);
            // A sub-scene has a begin and an end record; the number is checked on the begin alone.
            if (!scene.mEnd && std::strcmp(scene.mpName, "IWaterReflaction") == 0) {
                EXPECT_EQ(scene.mNumber, first + c.mMirrorFrom);
            }
            if (!scene.mEnd && std::strcmp(scene.mpName, "IWaterReflection") == 0) {
                EXPECT_EQ(scene.mNumber, first + c.mMirrorFrom + 1);
            }
        }
    }
}

namespace {

/// The interactive water in its colour under a camera above it, through real frames.
class InteractiveWater9Frame : public FilterFrame {
protected:
    void SetUp() override {
        FilterFrame::SetUp();
        mEye.mCameraPos = {0.0f, 500.0f, 600.0f};
        mEye.mTargetPos = {0.0f, 0.0f, 0.0f};
        mpWater = place(new uInteractiveWater);
        mpWater->mPos = {0.0f, 0.0f, 0.0f};
        mpWater->mWaterColor = {0.5f, 0.0f, 0.0f, 1.0f};
        mpWater->mWaterFogFar = 1.0f;  // the water's own colour wherever it lies
    }
    void run(u32 frames) {
        for (u32 i = 0; i < frames; ++i) {
            // The water is moved by hand before each frame, as in the recorded tests.
            mpWater->move();
            step();
        }
        // The rendering thread must have finished the last frame before its pixels are read.
        mpRender->waitRender();
        read();
    }
    void resize(s32 width, s32 height) {
        // The rendering thread must be idle before the display mode changes under it.
        mpRender->waitRender();
        mpRender->changeDisplayMode(false, width, height, true);
        reset();
    }
    /// The centre texel of a mirror map.
    Rgb centre(const cTrans::Texture* texture) {
        const std::vector<u8> texels = readBack(texture->getTexture(0), 0, 512 * 4, 512);
        if (texels.size() != 512u * 512 * 4)
            return {-1, -1, -1};
        // Row 256, column 256, four bytes a texel. A failed readback has returned -1 for each
        // channel above, which no check for a visible colour accepts.
        const u8* p = &texels[(256 * 512 + 256) * 4];
        return {p[0], p[1], p[2]};
    }
    /// The largest magnitude in an R32F map; -1 when it cannot be read.
    f32 largest(const cTrans::Texture* texture) {
        const std::vector<u8> bytes = readBack(texture->getTexture(0), 0, 512 * 4, 512);
        if (bytes.size() != 512u * 512 * 4)
            return -1.0f;
        f32 out = 0.0f;
        for (size_t i = 0; i < bytes.size(); i += 4) {
            f32 v;
            std::memcpy(&v, &bytes[i], 4);
            // A NaN is turned into a huge value because std::max(out, NaN) would return out and
            // hide it. With -1 for a failed read, neither case can pass for a still map.
            out = std::isnan(v) ? 1e30f : std::max(out, std::fabs(v));
        }
        return out;
    }

    uInteractiveWater* mpWater = nullptr;
};

TEST_F(InteractiveWater9Frame, aDeviceResetRefillsTheSurfaceBuffersAndTheMapsDrawOn) {
    run(3);
    EXPECT_GT(at(kWidth / 2, kHeight / 2).r, 40) << "the surface in its colour";
    // The count is taken first so that the later check proves a real reset; without one the rest
    // would pass without testing anything.
    const u32 resets = mpRender->getResetCount();
    resize(800, 600);
    mpWater->move();
    step();
    resize(kWidth, kHeight);
    ASSERT_GT(mpRender->getResetCount(), resets);
    // The waves are switched on after the reset, so any height found below was made in the
    // re-created maps.
    mpWater->mWaveHeight = 2.0f;
    run(10);
    EXPECT_GT(at(kWidth / 2, kHeight / 2).r, 40) << "the surface drawn from its refilled buffers";
    const std::vector<u8> bytes = readBack(mpWater->getHeightTexture()->getTexture(0), 0, 512 * 4, 512);
    ASSERT_EQ(bytes.size(), 512u * 512 * 4);
    f32 border = 0.0f;
    // Samples a stretch of row 3, close to the map's edge, where the border waves show first; a
    // few frames may not carry them to the middle.
    for (u32 x = 40; x < 90; ++x) {
        f32 h;
        std::memcpy(&h, &bytes[(3 * 512 + x) * 4], 4);
        border = std::max(border, std::fabs(h));
    }
    EXPECT_GT(border, 0.0f) << "the simulation runs on in the re-created maps";
}

TEST_F(InteractiveWater9Frame, aDeviceResetLeavesTheMirrorPassesCutByTheWaterPlane) {
    place(new ClippedQuad(100.0f, 0xFF800000))->setTransMode(2);
    place(new ClippedQuad(-100.0f, 0xFF000080))->setTransMode(2);
    // The same expectations run before and after the reset, so a failure after it alone points to
    // the reset. Three frames are enough to get past the first one, which clears.
    const auto expectMirrors = [&](const char* phase) {
        SCOPED_TRACE(phase);
        run(3);
        const Rgb reflected = centre(mpWater->getReflectionTexture());
        EXPECT_GT(reflected.r, 100) << "the red quad above the surface, mirrored";
        EXPECT_LT(reflected.b, 10) << "not the blue one below";
        const Rgb refracted = centre(mpWater->getRefractionTexture());
        EXPECT_GT(refracted.b, 100) << "the blue quad below the surface";
        EXPECT_LT(refracted.r, 10) << "not the red one above";
    };
    expectMirrors("before the reset");
    const u32 resets = mpRender->getResetCount();
    resize(800, 600);
    mpWater->move();
    step();
    resize(kWidth, kHeight);
    ASSERT_GT(mpRender->getResetCount(), resets);
    expectMirrors("after the reset");
}

TEST_F(InteractiveWater9Frame, theStateMapsComeBackStillFromADeviceReset) {
    mpWater->mWaveHeight = 2.0f;
    run(12);
    ASSERT_GT(largest(mpWater->getHeightTexture()), 0.0f) << "the border waves before the reset";
    // With the border source off before the reset, nothing can excite the cleared maps again. Any
    // value other than zero afterwards is old or undefined content.
    mpWater->mWaveHeight = 0.0f;
    const u32 resets = mpRender->getResetCount();
    resize(800, 600);
    resize(kWidth, kHeight);
    ASSERT_GT(mpRender->getResetCount(), resets);
    run(3);
    // Exact zero is right here: a still surface has no differences to spread, so no rounding can
    // creep in.
    EXPECT_EQ(largest(mpWater->getHeightTexture()), 0.0f) << "heights cleared, nothing to spread";
    EXPECT_EQ(largest(mpWater->getVelocityTexture()), 0.0f) << "velocities cleared";
}

}  // namespace
