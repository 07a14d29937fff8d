// The filters over the depth texture: the volume noise and its drift, the noise fog, the haze, the colour
// fog and the fish-eye.
#include "uVolumeNoiseFilter.h"
#include "FilterTestContext.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "uColorFogFilter.h"
#include "uFishEyeFilter.h"
#include "uHazeFilter.h"

// The drift has two terms: direction times speed, and the eye's motion since the last move()
// divided by 1280 and multiplied by the move scale. The test zeroes the speed to isolate the
// second term, and sets mEyePos by hand where draw() would store it.
TEST(Filter, theNoiseDriftsWithTheWindAndTheCameraAndWrapsEachComponent) {
    uVolumeNoiseFilter noise;
    noise.mSpeed = 0.001f;
    for (u32 frame = 1; frame <= 3; ++frame) {
        noise.move();
        EXPECT_FLOAT_EQ(noise.mUVWOffset.z, 0.001f * f32(frame));
    }
    // 0.9995 + 0.001 passes 1, and the component is then set to exactly -1. The excess of 0.0005
    // is dropped, not carried over, so EXPECT_EQ can be used.
    noise.mUVWOffset.z = 0.9995f;
    noise.move();
    EXPECT_EQ(noise.mUVWOffset.z, -1.0f) << "above 1 becomes -1";
    noise.mDirection = {0.0f, 0.0f, -1.0f, 0.0f};
    noise.mUVWOffset.z = -0.9995f;
    noise.move();
    EXPECT_EQ(noise.mUVWOffset.z, 1.0f) << "below -1 becomes 1";

    // The camera term: 1280 units of motion between two draws scroll by one with a move scale of 1.
    noise.mSpeed = 0.0f;
    noise.mMoveScale = 1.0f;
    // Starting at -0.5 leaves room for a full step: (1380 - 100) / 1280 * 1 = 1 gives 0.5, so no
    // wrap hides the result.
    noise.mUVWOffset = {-0.5f, 0.0f, 0.0f};
    noise.mPrevEyePos = {100.0f, 0.0f, 0.0f};
    noise.mEyePos = {1380.0f, 0.0f, 0.0f};
    noise.move();
    EXPECT_FLOAT_EQ(noise.mUVWOffset.x, 0.5f);
    // move() takes the current eye as the previous one, so a second move() before the next draw
    // sees a difference of zero and does not count the same motion twice.
    EXPECT_EQ(noise.mPrevEyePos, noise.mEyePos);
    noise.move();
    EXPECT_FLOAT_EQ(noise.mUVWOffset.x, 0.5f) << "no camera term without a new draw";
    // From the origin the whole position counts once, and a large value still wraps to -1.
    noise.mPrevEyePos = {};
    // 12800 / 1280 = 10 in one step. The wrap is a single assignment, not a repeated subtraction
    // of the range, so even this overshoot lands on -1.
    noise.mEyePos = {0.0f, 12800.0f, 0.0f};
    noise.move();
    EXPECT_EQ(noise.mUVWOffset.y, -1.0f);

    ZeVector3 offset, previous;
    // Counted from zero vectors, z is 1 * 0.001 * 2 = 0.002 and x is 640 / 1280 * 0.5 * 2 = 0.5.
    uVolumeNoiseFilter::drift(offset, previous, {640.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 0.001f, 0.5f,
                              2.0f);
    EXPECT_FLOAT_EQ(offset.z, 0.002f) << "the delta time scales the wind";
    EXPECT_FLOAT_EQ(offset.x, 0.5f) << "and the camera term";
    uNoiseFogFilter fog;
    fog.move();
    EXPECT_FLOAT_EQ(fog.mUVWOffset.z, 0.001f);
    uHazeFilter haze;
    haze.move();
    EXPECT_FLOAT_EQ(haze.mUVWOffset.y, -0.005f);
}

TEST_F(FilterTest, theVolumeNoiseSendsItsOffsetsCameraAndCurveAndKeepsTheEye) {
    auto noise = makeFilter<uVolumeNoiseFilter>("uVolumeNoiseFilter");
    noise->mUVWOffset = {0.1f, 0.2f, 0.3f};
    noise->mEaseCurve = {0.25f, 0.75f};
    noise->mBias = 0.125f;
    noise->mColor = {1.0f, 0.5f, 0.25f, 1.0f};
    cTrans& trans = scene();
    lookFrom(trans, {10.0f, 20.0f, 30.0f});
    noise->draw(&trans);
    ASSERT_EQ(types(), (std::vector<u32>{cTrans::CommandEvent, cTrans::CommandRenderTarget,
                                         cTrans::CommandDraw, cTrans::CommandResolve, cTrans::CommandEvent}));
    EXPECT_STREQ(record<cTrans::EventRecord>(0).mpName, "VolumeNoiseFilter");
    EXPECT_EQ(viewsOf(record<cTrans::TargetRecord>(1)), 0u);
    const auto& draw = record<cTrans::DrawRecord>(2);
    EXPECT_EQ(passOf(draw, tCvFilterVolumeNoise), 0);
    EXPECT_EQ(draw.mBlend, uFilter::kBlendOff) << "blend operation 0, whatever the factors";
    expectVector(vector(gCvTVNoiseUVOffset), {0.1f, 0.2f, 0.3f, 0}, "offset");
    // One constant carries two settings: the offset in xyz and the noise scale, here left at its
    // default of 0.4, in w.
    expectVector(vector(gCvNoiseUVWOffset), {0.1f, 0.2f, 0.3f, 0.4f}, "offset and scale");
    expectVector(vector(gCvDirection), {0, 0, 1, 0}, "the view matrix's third column");
    expectVector(vector(gCvEyePos), {10, 20, 30, 1}, "eye");
    expectVector(vector(gCvPixelSizeHigh), {1280, 720, 0, 0}, "screen size");
    expectVector(vector(gCvNoiseColor), {1, 0.5f, 0.25f, 1}, "colour");
    expectVector(vector(gCvEase), {0.25f, 0.75f, 0, 0}, "curve");
    EXPECT_EQ(scalar(gCvNoiseBias), 0.125f);
    EXPECT_EQ(scalar(gCvFocus), 0.5f);
    EXPECT_EQ(trans.getSlot(PointSampler1), reinterpret_cast<uintptr_t>(mpDepth->getView()));
    EXPECT_EQ(trans.getSlot(VolumeSampler),
              reinterpret_cast<uintptr_t>(noise->mpVolumeNoiseTexture->getTexture()->getView()));
    // draw() feeds the camera term of move(): without this stored eye the noise would not follow
    // the camera.
    EXPECT_EQ(noise->mEyePos, (ZeVector3{10.0f, 20.0f, 30.0f}));

    // Operation 1 changes both the pass, from 0 to 1, and the blend state. scene() starts a fresh
    // recording, so the first draw found is the new one.
    noise->mBlendOp = 1;
    noise->draw(&scene());
    const auto& blended = record<cTrans::DrawRecord>(itemsOf(cTrans::CommandDraw)[0]);
    EXPECT_EQ(passOf(blended, tCvFilterVolumeNoise), 1);
    EXPECT_EQ(blended.mBlend, 0x02A20625u);
}

TEST_F(FilterTest, theNoiseFogReadsOnlyTheDepthAndSendsItsRanges) {
    auto fog = makeFilter<uNoiseFogFilter>("uNoiseFogFilter");
    cTrans& trans = scene();
    const uintptr_t untouched = trans.getSlot(PointSampler0);
    fog->draw(&trans);
    EXPECT_STREQ(record<cTrans::EventRecord>(0).mpName, "NoiseFogFilter");
    const auto& draw = record<cTrans::DrawRecord>(itemsOf(cTrans::CommandDraw)[0]);
    EXPECT_EQ(passOf(draw, tCvFilterVolumeNoise), 5);
    EXPECT_EQ(draw.mBlend, 0x02A20625u);
    // Each pair is a start and a reciprocal span: depths from 1000 to 30000 send 1 / 29000. The
    // second pair has the same form, with -0.01 = 1 / -100 for a range falling from 100.
    expectVector(vector(gCvDepthHeightFactor), {1000.0f, 1.0f / 29000.0f, 100.0f, -0.01f}, "ranges");
    EXPECT_EQ(trans.getSlot(PointSampler0), untouched) << "the picture is not read";
    EXPECT_EQ(trans.getSlot(PointSampler1), reinterpret_cast<uintptr_t>(mpDepth->getView()));
    // Operation 0 turns blending off in the volume noise but not here, where it only selects
    // another blend value.
    fog->mBlendOp = 0;
    // A span of zero has no reciprocal, so the filter has to send 0 instead of dividing.
    fog->mDepthEnd = fog->mDepthStart;
    fog->draw(&scene());
    EXPECT_EQ(record<cTrans::DrawRecord>(itemsOf(cTrans::CommandDraw)[0]).mBlend, 0x02A20605u)
        << "blended whatever the operation";
    EXPECT_EQ(vector(gCvDepthHeightFactor).y, 0.0f) << "an empty range sends 0";
}

TEST_F(FilterTest, theHazeCopiesThePictureThenRedrawsItDisplacedUnderItsLimit) {
    auto haze = makeFilter<uHazeFilter>("uHazeFilter");
    cTrans& trans = scene();
    lookFrom(trans, {5.0f, 6.0f, 7.0f});
    haze->draw(&trans);
    // The haze needs the picture as input while it draws over it, so it first copies the scene
    // into its own texture and then draws from that copy to the screen. The order of the two
    // target and draw pairs matters.
    ASSERT_EQ(types(), (std::vector<u32>{cTrans::CommandRenderTarget, cTrans::CommandDraw,
                                         cTrans::CommandRenderTarget, cTrans::CommandDraw}));
    EXPECT_EQ(record<cTrans::TargetRecord>(0).mWidth, haze->mpTempTexture->getWidth()) << "the scene copy";
    EXPECT_EQ(passOf(record<cTrans::DrawRecord>(1), tCvFilterStandard), 0);
    EXPECT_EQ(record<cTrans::TargetRecord>(2).mWidth, 1280u) << "then straight into the screen";
    EXPECT_EQ(passOf(record<cTrans::DrawRecord>(3), tCvFilterVolumeNoise), 2);
    EXPECT_EQ(trans.getSlot(PointSampler0), reinterpret_cast<uintptr_t>(haze->mpTempTexture->getView()));
    EXPECT_EQ(trans.getSlot(PointSampler1),
              reinterpret_cast<uintptr_t>(haze->mpHazeSrc->getTexture()->getView()));
    EXPECT_EQ(scalar(gCvNoiseScale), 0.05f);
    expectVector(vector(gCvNoiseUVWOffset), {0, 0, 0, 1.0f}, "offset and scale");
    expectVector(vector(gCvEyePos), {5, 6, 7, 1}, "the inverse view's fourth row");
    // The slot holds the address of the matrix. The eye is the fourth row of the inverse view, so
    // once transposed it fills the fourth column, and row 0 ends with the eye's x, 5.
    const auto* viewI = reinterpret_cast<const ZeVector4*>(trans.getSlot(gCvViewI));
    ASSERT_NE(viewI, nullptr);
    EXPECT_EQ(viewI[0].w, 5.0f) << "transposed";
    EXPECT_EQ(haze->mEyePos, (ZeVector3{5.0f, 6.0f, 7.0f}));

    // mSrcZ outranks mInvSrc: with both set the pass is still 4. It also puts the depth texture in
    // PointSampler1 in place of the haze source and sends the ranges.
    struct Case {
        bool mInvSrc, mSrcZ;
        u32 mPass;
    } const cases[] = {{true, false, 3}, {false, true, 4}, {true, true, 4}};
    for (const Case& c : cases) {
        haze->mInvSrc = c.mInvSrc;
        haze->mSrcZ = c.mSrcZ;
        haze->draw(&scene());
        EXPECT_EQ(passOf(record<cTrans::DrawRecord>(3), tCvFilterVolumeNoise), s32(c.mPass));
        if (c.mSrcZ) {
            expectVector(vector(gCvDepthHeightFactor), {1000.0f, 1.0f / 29000.0f, 100.0f, -0.01f}, "ranges");
            EXPECT_EQ(mTrans.getSlot(PointSampler1), reinterpret_cast<uintptr_t>(mpDepth->getView()));
        }
    }
}

TEST_F(FilterTest, theColourFogPicksItsPassAndDepthFactorByKind) {
    // The pass is the kind plus 7, so kinds 0 to 7 take passes 7 to 14. Kinds 0, 1, 4 and 5 send
    // the reciprocal of the depth span, 1 / 29000, and the others 0.0001. Only kinds 1 and 5 send
    // the ease curve.
    struct Case {
        u32 mType;
        f32 mFactor;
        bool mEase;
    } const cases[] = {{0, 1.0f / 29000.0f, false}, {1, 1.0f / 29000.0f, true},  {2, 0.0001f, false},
                       {3, 0.0001f, false},         {4, 1.0f / 29000.0f, false}, {5, 1.0f / 29000.0f, true},
                       {6, 0.0001f, false},         {7, 0.0001f, false}};
    auto fog = makeFilter<uColorFogFilter>("uColorFogFilter");
    fog->mEaseCurve = {0.25f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mType);
        fog->mType = c.mType;
        cTrans& trans = scene();
        // Read before each draw, because the kinds without a curve must leave whatever the slot
        // holds at that point.
        const uintptr_t ease = trans.getSlot(gCvEase);
        fog->draw(&trans);
        ASSERT_EQ(types(), (std::vector<u32>{cTrans::CommandEvent, cTrans::CommandRenderTarget,
                                             cTrans::CommandDraw, cTrans::CommandEvent}));
        EXPECT_STREQ(record<cTrans::EventRecord>(0).mpName, "FogFilter");
        EXPECT_EQ(record<cTrans::TargetRecord>(1).mDepthFormat, cTrans::kDefaultDepthFormat) << "depth bound";
        EXPECT_EQ(viewsOf(record<cTrans::TargetRecord>(1)), 1u);
        const auto& draw = record<cTrans::DrawRecord>(2);
        EXPECT_EQ(trans.getSelect() & cTrans::SelectPassMask, c.mType + 7);
        EXPECT_EQ(passOf(draw, tCvFilterVolumeNoise), s32(c.mType + 7));
        EXPECT_EQ(draw.mBlend, 0x02A20625u);
        expectVector(vector(gCvDepthHeightFactor), {1000.0f, c.mFactor, 100.0f, -0.01f}, "factors");
        if (c.mEase) {
            expectVector(vector(gCvEase), {0.25f, 0.5f, 0, 0}, "curve");
        } else {
            EXPECT_EQ(trans.getSlot(gCvEase), ease) << "untouched";
        }
    }
    // The loop ends on kind 7, which does not send the reciprocal of the span, so the empty range
    // is tested with kind 0.
    fog->mType = 0;
    fog->mDepthEnd = fog->mDepthStart;
    fog->draw(&scene());
    EXPECT_EQ(vector(gCvDepthHeightFactor).y, 0.0f) << "an empty depth range sends 0";
}

TEST_F(FilterTest, theFishEyeCopiesThePictureAndBendsItBackByItsCurvature) {
    auto fish = makeFilter<uFishEyeFilter>("uFishEyeFilter");
    // At curvature 0 there is nothing to bend, yet the copy and the redraw still run: the filter
    // takes no shortcut.
    fish->mCurvature = 0.0f;
    cTrans& trans = scene();
    fish->draw(&trans);
    ASSERT_EQ(types(), (std::vector<u32>{cTrans::CommandRenderTarget, cTrans::CommandDraw,
                                         cTrans::CommandRenderTarget, cTrans::CommandDraw}));
    EXPECT_EQ(passOf(record<cTrans::DrawRecord>(1), tCvFilterStandard), 0);
    EXPECT_EQ(passOf(record<cTrans::DrawRecord>(3), tCvFilterVolumeNoise), 6) << "also at curvature 0";
    // The curvature travels in the same constant that holds 0.05 for the haze.
    EXPECT_EQ(scalar(gCvNoiseScale), 0.0f);
    EXPECT_EQ(trans.getSlot(PointSampler0), reinterpret_cast<uintptr_t>(fish->mpTempTexture->getView()));
}
