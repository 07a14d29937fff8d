// The feedback trail across the renderer's frames, and the filters' answers to values from data.
#include "uFeedbackBlurFilter.h"
#include "FilterTestContext.h"
#include "sShaderNames.h"
#include "uColorFogFilter.h"
#include "uContrastFilter.h"
#include "uImagePlaneFilter.h"
#include "uRadialBlurFilter.h"
#include "uTVNoiseFilter.h"

#include <cmath>
#include <iterator>

// The trail's state is mLastFrame and mReset. A draw blends only when mLastFrame is the frame just
// before the current one, so the checks depend on the exact run of frame() and draw() calls
// between them.
TEST_F(FilterTest, theTrailBlendsOnlyOnConsecutiveFramesAndResetsOnce) {
    auto feedback = makeFilter<uFeedbackBlurFilter>("uFeedbackBlurFilter");
    feedback->mBlurStart = 1.0f;
    feedback->mBlurWidth = 0.05f;
    feedback->mCenter = {0.25f, 0.75f, 0.0f, 0.0f};
    // Counts in the current recording alone, because scene() starts a new one for the next draw.
    auto blends = [&] { return u32(drawsOf(tCvFilterFeedbackBlur).size()); };
    frame();
    if (mpRender->getFrameCounter() == 1)
        frame();  // a first draw at frame 1 would follow frame 0
    feedback->draw(&scene());
    // The one draw sits between two target changes: the resolve has taken the picture, the draw
    // goes to the filter's own texture, and the last change goes back. The outer pair of events
    // are the markers.
    EXPECT_EQ(types(),
              (std::vector<u32>{cTrans::CommandEvent, cTrans::CommandRenderTarget, cTrans::CommandResolve,
                                cTrans::CommandRenderTarget, cTrans::CommandDraw, cTrans::CommandRenderTarget,
                                cTrans::CommandEvent}))
        << "the first draw only keeps the picture";
    EXPECT_EQ(blends(), 0u);
    EXPECT_EQ(scalar(gCvAlpha), 0.0f) << "reset";
    EXPECT_FALSE(feedback->mReset);
    EXPECT_EQ(feedback->mLastFrame, mpRender->getFrameCounter());
    // The shader gets start plus width, 1.0 + 0.05, and not the start alone.
    EXPECT_FLOAT_EQ(scalar(gCvBlurStart), 1.05f);
    expectVector(vector(gCvScreenCenter), {0.25f, 0.75f, 0, 0}, "centre");
    // Record 3 is the target change right before the draw, so its width shows where that draw
    // lands.
    EXPECT_EQ(record<cTrans::TargetRecord>(3).mWidth, feedback->mpTempTexture->getWidth()) << "kept in P";

    frame();
    feedback->draw(&scene());
    EXPECT_EQ(blends(), 1u) << "the frame after";
    // The alpha was 0 on the resetting draw; nothing here sets 0.7, so it comes from the filter
    // itself.
    EXPECT_EQ(scalar(gCvAlpha), 0.7f);
    // The second sampler reads the picture kept by the draw one frame earlier, which is what makes
    // the trail.
    EXPECT_EQ(mTrans.getSlot(PointSampler1), reinterpret_cast<uintptr_t>(feedback->mpTempTexture->getView()));

    // Two steps put the counter 2 past mLastFrame, so the kept picture is too old to blend.
    frame();
    frame();
    feedback->draw(&scene());
    EXPECT_EQ(blends(), 0u) << "a frame was skipped";

    // Without a screen texture the last frame stays, so the next draw does not blend either.
    frame();
    // With the last draw at frame N, the empty draw comes at N+1 and the next at N+2. Had the
    // empty draw stored N+1, the next one would count as consecutive and blend with a picture that
    // was never refreshed.
    const u32 last = feedback->mLastFrame;
    cTrans& empty = scene();
    empty.getBlock().mpSceneTexture = nullptr;
    feedback->draw(&empty);
    EXPECT_EQ(feedback->mLastFrame, last);
    frame();
    feedback->draw(&scene());
    EXPECT_EQ(blends(), 0u);
}

TEST_F(FilterTest, valuesFromDataNeverReadPastATableOrDivideByZero) {
    struct Case {
        const char* mWhat;
        const char* mClass;
        // A plain function pointer, so the lambdas in the table can't capture. Each casts to the
        // class named in mClass, and the two must agree because static_cast checks nothing.
        void (*mSet)(uFilter& filter);
        u32 mDraws;     // the draws recorded
        u32 mBlend;     // of the last draw, 0 for any
        u32 mPassCode;  // of the draws' keys
    };
    // Limits are tried just past the end, as with operation 6 after the last valid 5, and far past
    // it. Kind 0xFFFFFFF9 wraps to 0 when 7 is added, so a bound tested after such a sum would let
    // it through.
    const Case cases[] = {
        {"image plane source factor past the table", "uImagePlaneFilter",
         [](uFilter& f) { static_cast<uImagePlaneFilter&>(f).mSrcBlend = 99; }, 1, uFilter::kBlendOff, 9},
        {"image plane operation past the table", "uImagePlaneFilter",
         [](uFilter& f) { static_cast<uImagePlaneFilter&>(f).mBlendOp = 6; }, 1, uFilter::kBlendOff, 9},
        {"image plane zero scales", "uImagePlaneFilter",
         [](uFilter& f) {
             static_cast<uImagePlaneFilter&>(f).mScale = {0.0f, 0.0f};
         },
         1, 0, 9},
        {"stage past 7: counted as 7", "uImagePlaneFilter", [](uFilter& f) { f.mPass = 40; }, 1, 0, 11},
        {"colour fog kind 8", "uColorFogFilter",
         [](uFilter& f) { static_cast<uColorFogFilter&>(f).mType = 8; }, 0, 0, 0},
        {"colour fog kind past every pass", "uColorFogFilter",
         [](uFilter& f) { static_cast<uColorFogFilter&>(f).mType = 0xFFFFFFF9u; }, 0, 0, 0},
        {"colour fog empty ranges", "uColorFogFilter",
         [](uFilter& f) {
             auto& fog = static_cast<uColorFogFilter&>(f);
             // Both ranges have zero length, so a plain reciprocal of either would be infinite and
             // show up in the parameters read below.
             fog.mDepthEnd = fog.mDepthStart;
             fog.mHeightEnd = fog.mHeightStart;
         },
         1, 0, 9},
        {"colour fog blend past the table", "uColorFogFilter",
         [](uFilter& f) { static_cast<uColorFogFilter&>(f).mDstBlend = 20; }, 1, uFilter::kBlendOff, 9},
        {"radial blur blend past the table", "uRadialBlurFilter",
         [](uFilter& f) {
             auto& blur = static_cast<uRadialBlurFilter&>(f);
             blur.mBlendOp = 9;
             blur.mSamples = 0;
         },
         2, uFilter::kBlendOff, 9},
        {"radial blur with an empty 2D range", "uRadialBlurFilter",
         [](uFilter& f) {
             auto& blur = static_cast<uRadialBlurFilter&>(f);
             // Start and end coincide on both axes, and the centre lies off the middle, so the
             // distances to the screen's edges differ.
             blur.mStartW = blur.mEndW = 0.25f;
             blur.mStartH = blur.mEndH = 0.25f;
             blur.mCenter = {0.8f, 0.9f, 0.0f, 0.0f};
         },
         2, 0, 9},
        {"zero contrast", "uContrastFilter",
         [](uFilter& f) { static_cast<uContrastFilter&>(f).mContrast = 0.0f; }, 1, 0, 9},
        {"television scanlines and band of no size", "uTVNoiseFilter",
         [](uFilter& f) {
             auto& tv = static_cast<uTVNoiseFilter&>(f);
             tv.mScanlineSize = 0;
             tv.mBlankSize = 0.0f;
         },
         3, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        // A new filter for each case keeps one case's bad values out of the next.
        auto filter = makeFilter(c.mClass);
        c.mSet(*filter);
        cTrans& trans = scene();
        filter->draw(&trans);
        const std::vector<u32> draws = itemsOf(cTrans::CommandDraw);
        // Must stop the test on a mismatch, since draws.back() needs a nonempty list; the cases
        // that expect no draw leave the loop just after.
        ASSERT_EQ(draws.size(), c.mDraws);
        if (draws.empty())
            continue;
        const auto& last = record<cTrans::DrawRecord>(draws.back());
        if (c.mBlend) {
            EXPECT_EQ(last.mBlend, c.mBlend);
        }
        // Bits 20 to 23 of the key hold the stage's code: 9 for the default stage 5, and 11 for
        // stage 40, which is taken as stage 7.
        EXPECT_EQ((mTrans.getItems()[draws.back()].mKey >> 20) & 0xF, c.mPassCode);
        ScreenQuad quad;
        readQuad(last, quad);
        for (const uFilter::ScreenVertex& v : quad)
            EXPECT_TRUE(std::isfinite(v.mU) && std::isfinite(v.mV) && std::isfinite(v.mY))
                << "finite coordinates";
        // Read for all the filters, whichever of them sets the value. isfinite refuses both
        // infinity, from x / 0, and NaN, from 0 / 0.
        for (u32 parameter : {gCvTextureColor, gCvDepthHeightFactor, gCvScaleColor, gCvScreenCenter}) {
            const ZeVector4 value = vector(parameter);
            for (u32 k = 0; k < 4; ++k)
                EXPECT_TRUE(std::isfinite(value[k])) << "parameter " << parameter;
        }
    }
}
