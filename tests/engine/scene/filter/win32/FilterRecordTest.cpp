// What the screen filters record: their defaults, sort keys, techniques, passes, state words and parameter
// values, without pixels.
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "uColorFogFilter.h"
#include "uColorSpaceFilter.h"
#include "uContrastFilter.h"
#include "uCrossFadeFilter.h"
#include "uDirectionalGlowFilter.h"
#include "uFeedbackBlurFilter.h"
#include "uFishEyeFilter.h"
#include "uHSVFilter.h"
#include "uHazeFilter.h"
#include "uImagePlaneFilter.h"
#include "uLevelCorrectFilter.h"
#include "uRadialBlurFilter.h"
#include "uTVNoiseFilter.h"
#include "uToneCurveFilter.h"
#include "uVolumeNoiseFilter.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

/// The filters of this folder with their stage, priority, technique and the passes of one
/// draw at the defaults.
struct Family {
    const char* mName;
    // Expected in the low 20 bits of the sort key of the filter's draws, so a value here must stay
    // below 0x100000.
    u32 mPriority;
    bool mNeedsDepth;
    // A pointer rather than a value, because this table is built at program start while the
    // indices are filled in later; the test dereferences it after drawing.
    const u32* mTechnique;  // the shader system's index, known once it is made
    // Compared with the select state left in the context after draw(), so for a filter with
    // several draws only the final one counts. It is unrelated to the unit's own mPass, which is
    // the stage.
    u32 mPass;              // of the last draw
};
const Family kFamily[] = {
    {"uHSVFilter", 32, false, &tCvFilterColorCorrect, 0},
    {"uLevelCorrectFilter", 32, false, &tCvFilterColorCorrect, 1},
    {"uToneCurveFilter", 32, false, &tCvFilterColorCorrect, 2},
    {"uColorSpaceFilter", 32, false, &tCvFilterColorCorrect, 3},
    {"uContrastFilter", 0x20, false, &tCvFilterColorCorrect, 4},
    {"uFishEyeFilter", 0x1040, true, &tCvFilterVolumeNoise, 6},
    {"uTVNoiseFilter", 32, false, &tCvFilterTVNoise, 1},
    {"uImagePlaneFilter", 1, false, &tCvFilterImagePlane, 0},
    {"uCrossFadeFilter", 1, false, &tCvFilterStandard, 0},
    {"uVolumeNoiseFilter", 8, true, &tCvFilterVolumeNoise, 0},
    {"uNoiseFogFilter", 8, true, &tCvFilterVolumeNoise, 5},
    {"uHazeFilter", 0x1020, true, &tCvFilterVolumeNoise, 2},
    {"uColorFogFilter", 8, true, &tCvFilterVolumeNoise, 7},
    {"uRadialBlurFilter", 4100, false, &tCvFilterRadialBlur, 0},
    {"uDirectionalGlowFilter", 1, false, &tCvFilterRadialBlur, 1},
    {"uFeedbackBlurFilter", 4112, false, &tCvFilterStandard, 0},
};

}  // namespace

// Each filter is made through its class record by name, the way makeFilter() does it, and is
// inspected before any move() or draw(). A name that cannot be made ends the whole test at the
// ASSERT, since the lines after it follow the pointer.
TEST_F(FilterTest, theFiltersAreMadeByNameOffAnyLineAtStageFiveWithTheirPriorities) {
    // The base record yields no object, so only the derived filters can be made by name.
    EXPECT_EQ(uFilter::sClassRecord.create(), nullptr);
    for (const Family& f : kFamily) {
        SCOPED_TRACE(f.mName);
        auto filter = makeFilter(f.mName);
        ASSERT_NE(filter, nullptr);
        // The parent must be uFilter itself. uNoiseFogFilter, for example, may not derive from
        // uVolumeNoiseFilter in the class records, although the two have many property names in
        // common.
        EXPECT_EQ(filter->getClassInfo()->getParent(), &uFilter::sClassRecord);
        EXPECT_EQ(filter->getMoveLine(), cUnit::kNoLine);
        EXPECT_EQ(filter->getState(), cUnit::StateCreated);
        EXPECT_EQ(filter->getTransMode(), 1);
        EXPECT_EQ(filter->getTransView(), 15);
        // This mPass is the unit's stage, not the shader pass held in Family::mPass.
        EXPECT_EQ(filter->mPass, 5);
        EXPECT_EQ(filter->mPriority, f.mPriority);
    }
}

// Everything is read straight after creation, with no move() or draw() in between. Where a
// texture's size is read next, an ASSERT guards the pointer; where only its presence matters, an
// EXPECT is enough.
TEST_F(FilterTest, theFieldsStartAtTheirDefaults) {
    auto hsv = makeFilter<uHSVFilter>("uHSVFilter");
    EXPECT_EQ(hsv->mShiftHue, 0.0f);
    EXPECT_EQ(hsv->mShiftSaturation, 0.0f);
    EXPECT_EQ(hsv->mShiftValue, 0.0f);
    auto level = makeFilter<uLevelCorrectFilter>("uLevelCorrectFilter");
    expectVector(level->mInBlack, {0, 0, 0, 1}, "in black");
    expectVector(level->mInWhite, {1, 1, 1, 1}, "in white");
    expectVector(level->mInputGamma, {1, 1, 1, 0}, "gamma");
    expectVector(level->mOutBlack, {0, 0, 0, 1}, "out black");
    expectVector(level->mOutWhite, {1, 1, 1, 1}, "out white");
    auto curve = makeFilter<uToneCurveFilter>("uToneCurveFilter");
    ASSERT_NE(curve->mpToneCurveTexture, nullptr) << "the identity curve loaded at once";
    EXPECT_EQ(curve->mpToneCurveTexture->getWidth(), 256);
    EXPECT_EQ(curve->mpToneCurveTexture->getHeight(), 1);
    auto space = makeFilter<uColorSpaceFilter>("uColorSpaceFilter");
    expectVector(space->mAngle, {0, 0, 0, 0}, "angle");
    expectVector(space->mScale, {1, 1, 1, 0}, "scale");
    // The matrix has to be the identity before the first move(), in agreement with the zero angle
    // and unit scale above.
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j)
            EXPECT_EQ(space->mMatrix.m[i][j], i == j ? 1.0f : 0.0f);
    }
    EXPECT_EQ(makeFilter<uContrastFilter>("uContrastFilter")->mContrast, 0.5f);
    auto fish = makeFilter<uFishEyeFilter>("uFishEyeFilter");
    EXPECT_EQ(fish->mCurvature, 0.5f);
    ASSERT_NE(fish->mpTempTexture, nullptr);
    // 640 comes from the renderer shared at 640 x 480 in SetUp(). The 1280 x 720 textures belong
    // to scene(), which this test does not call.
    EXPECT_EQ(fish->mpTempTexture->getWidth(), 640u) << "the screen's size";

    auto tv = makeFilter<uTVNoiseFilter>("uTVNoiseFilter");
    EXPECT_TRUE(tv->mRandomUVOffset);
    // Float defaults are compared exactly, so the f suffix matters: 0.15 as a double is not equal
    // to 0.15f, and the check would fail without it.
    EXPECT_EQ(tv->mNoisePower, 0.15f);
    EXPECT_EQ(tv->mNoisePowerCroma, 0.25f);
    EXPECT_EQ(tv->mScaleY, 1.0f);
    EXPECT_EQ(tv->mScaleCrCb, 0.25f);
    EXPECT_EQ(tv->mScanlineSize, 1u);
    EXPECT_EQ(tv->mScanlineAlpha, 0.5f);
    ASSERT_NE(tv->mpTVNoiseTexture, nullptr);
    EXPECT_EQ(tv->mpTVNoiseTexture->getWidth(), 256);
    ASSERT_NE(tv->mpTVMaskTexture, nullptr);
    EXPECT_EQ(tv->mpTVMaskTexture->getWidth(), 4);
    EXPECT_TRUE(tv->mEnableBlankScan);
    EXPECT_EQ(tv->mBlankPos, 0.0f);
    EXPECT_EQ(tv->mBlankSpeed, 144.0f);
    EXPECT_EQ(tv->mBlankAlpha, 32);
    EXPECT_EQ(tv->mBlankSize, 360.0f);
    EXPECT_EQ(tv->mShockNoiseFreq, 0.0f);
    EXPECT_EQ(tv->mShockDetailReduction, 1.0f);
    EXPECT_EQ(tv->mHSyncBlankWidth, 0.2f);
    EXPECT_EQ(tv->mVSyncBlankWidth, 0.2f);
    EXPECT_EQ(tv->mShockFrames, 0u);

    auto plane = makeFilter<uImagePlaneFilter>("uImagePlaneFilter");
    expectVector(plane->mColor, {1, 1, 1, 1}, "colour");
    // Compares the pointer itself: the plane starts on the shader system's own texture 0, not on a
    // copy with equal contents.
    EXPECT_EQ(plane->mpTexture, mpShader->getSysTexture(0)) << "the white texture";
    EXPECT_EQ(plane->mSrcBlend, 5u);
    EXPECT_EQ(plane->mDstBlend, 6u);
    EXPECT_EQ(plane->mBlendOp, 1u);
    EXPECT_FALSE(plane->mRegionAdjust);
    EXPECT_FALSE(plane->mRestoreFrame);
    EXPECT_EQ(plane->mScale.x, 1.0f);
    EXPECT_EQ(plane->mScale.y, 1.0f);
    EXPECT_EQ(plane->mAngle, 0.0f);

    auto fade = makeFilter<uCrossFadeFilter>("uCrossFadeFilter");
    ASSERT_NE(fade->mpTexture, nullptr);
    EXPECT_EQ(fade->mpTexture->getWidth(), 640u);
    // The format number depends on the graphics API of the build, so both values have to be kept
    // in step with the format the filter asks for.
    EXPECT_EQ(fade->mpTexture->getFormat(), ZE_DX10 ? 28u : 21u) << "eight-bit colour";
    EXPECT_EQ(fade->mBlend, 1.0f);
    EXPECT_TRUE(fade->mCapture);

    auto noise = makeFilter<uVolumeNoiseFilter>("uVolumeNoiseFilter");
    expectVector(noise->mDirection, {0, 0, 1, 0}, "direction");
    EXPECT_EQ(noise->mSpeed, 0.001f);
    EXPECT_EQ(noise->mTexScale, 0.4f);
    EXPECT_EQ(noise->mMoveScale, 0.0f);
    EXPECT_EQ(noise->mDepthCenter, 0.5f);
    EXPECT_EQ(noise->mBlendOp, 0u);
    ASSERT_NE(noise->mpVolumeNoiseTexture, nullptr);
    EXPECT_EQ(noise->mpVolumeNoiseTexture->getDepth(), 32);
    auto fog = makeFilter<uNoiseFogFilter>("uNoiseFogFilter");
    // Same-named fields differ between the two noise filters: mMoveScale is 1 here and 0 in
    // uVolumeNoiseFilter, and mBlendOp is 1 against 0. A default changed in one class should not
    // be carried over to the other.
    EXPECT_EQ(fog->mMoveScale, 1.0f);
    EXPECT_EQ(fog->mDepthStart, 1000.0f);
    EXPECT_EQ(fog->mDepthEnd, 30000.0f);
    EXPECT_EQ(fog->mHeightStart, 100.0f);
    EXPECT_EQ(fog->mHeightEnd, 0.0f);
    EXPECT_EQ(fog->mBlendOp, 1u);
    auto haze = makeFilter<uHazeFilter>("uHazeFilter");
    expectVector(haze->mDirection, {0, -1, 0, 0}, "direction");
    EXPECT_EQ(haze->mSpeed, 0.005f);
    EXPECT_EQ(haze->mNoiseTexScale, 1.0f);
    EXPECT_EQ(haze->mHazeScale, 0.05f);
    EXPECT_NE(haze->mpHazeSrc, nullptr);
    EXPECT_NE(haze->mpTempTexture, nullptr);
    EXPECT_FALSE(haze->mInvSrc);
    EXPECT_FALSE(haze->mSrcZ);
    auto colourFog = makeFilter<uColorFogFilter>("uColorFogFilter");
    EXPECT_EQ(colourFog->mType, 0u);
    EXPECT_EQ(colourFog->mDensity, 0.0001f);
    EXPECT_EQ(colourFog->mDepthEnd, 30000.0f);
    EXPECT_EQ(colourFog->mSrcBlend, 5u);

    auto radial = makeFilter<uRadialBlurFilter>("uRadialBlurFilter");
    EXPECT_EQ(radial->mMode, 0u);
    EXPECT_EQ(radial->mBlurStart, 1.0f);
    EXPECT_EQ(radial->mBlurWidth, -0.1f);
    EXPECT_EQ(radial->mSamples, 16u);
    expectVector(radial->mCenter, {0.5f, 0.5f, 0, 0}, "centre");
    EXPECT_EQ(radial->mEndZ, 10000.0f);
    EXPECT_EQ(radial->mStartH, 0.5f);
    EXPECT_EQ(radial->mEndW, 1.0f);
    EXPECT_EQ(radial->mDstBlend, 2u);
    EXPECT_EQ(radial->mBlendOp, 0u);
    EXPECT_NE(radial->mpTempTexture, nullptr);
    auto glow = makeFilter<uDirectionalGlowFilter>("uDirectionalGlowFilter");
    EXPECT_EQ(glow->mAlpha, 0.5f);
    EXPECT_EQ(glow->mLength, 1.0f);
    expectVector(glow->mDirection, {0, 0, 1, 0}, "direction");
    EXPECT_EQ(glow->mGlowThreshold, 2.0f);
    EXPECT_EQ(glow->mGlowOffset, 1.0f);
    auto feedback = makeFilter<uFeedbackBlurFilter>("uFeedbackBlurFilter");
    EXPECT_TRUE(feedback->mReset);
    EXPECT_EQ(feedback->mAlpha, 0.7f);
    EXPECT_EQ(feedback->mBlurStart, 1.0f);
    EXPECT_EQ(feedback->mBlurWidth, 0.0f);
    EXPECT_EQ(feedback->mLastFrame, 0u);
    ASSERT_NE(feedback->mpTempTexture, nullptr);
    EXPECT_EQ(feedback->mpTempTexture->getWidth(), 640u);
}

// Pins both the names and their order, so adding, removing or moving a property in a filter's
// registerProperties() means editing its row here.
TEST_F(FilterTest, thePropertiesFollowTheFiltersGroupsInOrder) {
    struct Case {
        const char* mClass;
        // Group headings such as "Input" or "Scanline" are entries of the list like the fields, so
        // they take a place and count towards the size.
        std::vector<std::string> mNames;
    } const cases[] = {
        {"uHSVFilter", {"ColorCorrect HSV", "mShiftHue", "mShiftSaturation", "mShiftValue"}},
        {"uLevelCorrectFilter",
         {"Input", "mInBlack", "mInWhite", "mInputGamma", "Output", "mOutBlack", "mOutWhite", "mInputBlack",
          "mInputWhite", "mOutputBlack", "mOutputWhite"}},
        {"uToneCurveFilter", {"mpToneCurveTexture"}},
        {"uColorSpaceFilter", {"Coord", "mAngle", "mScale", "mMatrix"}},
        {"uContrastFilter", {"mContrast"}},
        {"uFishEyeFilter", {"FishEye", "mCurvature"}},
        {"uTVNoiseFilter",
         {"TV Noise",
          "mNoisyUVOffset",
          "mRandomUVOffset",
          "mNoisePower",
          "mNoisePowerCroma",
          "mScaleY",
          "mScaleCrCb",
          "mpTVNoiseTexture",
          "Scanline",
          "mScanlineSize",
          "mScanlineAlpha",
          "mpTVMaskTexture",
          "CRT Flicker",
          "mEnableBlankScan",
          "mBlankSpeed",
          "mBlankAlpha",
          "mBlankSize",
          "Shock Noise",
          "mShockNoiseFreq",
          "mHSyncNoiseAmplitude",
          "mVSyncNoiseAmplitude",
          "mShockDetailReduction",
          "mHSyncBlankWidth",
          "mVSyncBlankWidth",
          "mVSyncBlankColor",
          ""}},
        {"uImagePlaneFilter",
         {"mSrcBlend", "mDstBlend", "mBlendOp", "mColor", "mRegionAdjust", "mRestoreFrame", "mpTexture",
          "Transform", "mPos", "mScale", "mAngle"}},
        {"uCrossFadeFilter", {"mCapture", "mBlend", "mpTexture"}},
        {"uVolumeNoiseFilter",
         {"Volume Noise", "mpVolumeNoiseTexture", "mColor", "mTexScale", "mBias", "mEaseCurve",
          "mDepthCenter", "mUVWOffset", "mDirection", "mSpeed", "mMoveScale", "Blend", "mSrcBlend",
          "mDstBlend", "mBlendOp"}},
        {"uNoiseFogFilter",
         {"Blend", "mSrcBlend", "mDstBlend", "mBlendOp", "Volume Noise", "mpVolumeNoiseTexture", "mColor",
          "mTexScale", "mBias", "mUVWOffset", "mDirection", "mSpeed", "mMoveScale", "Depth", "mDepthStart",
          "mDepthEnd", "Height", "mHeightStart", "mHeightEnd"}},
        {"uHazeFilter",
         {"Volume Noise", "mpVolumeNoiseTexture", "mpHazeSrc", "mNoiseTexScale", "mInvSrc", "mHazeScale",
          "mUVWOffset", "mDirection", "mSpeed", "mMoveScale", "Depth&Height", "mSrcZ", "Depth", "mDepthStart",
          "mDepthEnd", "Height", "mHeightStart", "mHeightEnd"}},
        {"uColorFogFilter",
         {"Blend", "mSrcBlend", "mDstBlend", "mBlendOp", "Fog", "mType", "mColor", "Depth (Linear and Ease)",
          "mDepthStart", "mDepthEnd", "Ease", "mEaseCurve", "Exp/Exp2", "mDensity", "Height", "mHeightStart",
          "mHeightEnd"}},
        {"uRadialBlurFilter",
         {"Radial Blur", "mMode",     "mSamples",  "mBlurStart", "mBlurWidth", "mBrightThreshold", "mColor",
          "Blend",       "mSrcBlend", "mDstBlend", "mBlendOp",   "2D",         "mCenter",          "3D",
          "mWPos",       "mStartZ",   "mEndZ",     "mStartW",    "mEndW",      "mStartH",          "mEndH"}},
        {"uDirectionalGlowFilter",
         {"Directional glow", "mLength", "mPos", "mDirection", "mAlpha", "mGlowThreshold", "mGlowOffset",
          "mColor"}},
        {"uFeedbackBlurFilter",
         {"Feedback Blur", "mBlurStart", "mBlurWidth", "mCenter", "mAlpha", "mReset", "mpTempTexture"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mClass);
        auto filter = makeFilter(c.mClass);
        ZePropertyList list;
        filter->registerProperties(list);
        // The filter's own entries follow the base's "DisplayLevel" group and its end.
        u32 first = 0;
        // Converting to std::string makes this a comparison of text; two const char pointers would
        // be compared by address.
        while (first < list.count() && std::string(list.at(first)->getName()) != "mPriority")
            ++first;
        // Steps over mPriority and the entry that ends the base's group: with mPriority at index
        // 5, the filter's own entries start at 7. Another base property registered after mPriority
        // would shift this offset for all rows.
        first += 2;
        // Has to stop the test on a mismatch, because the loop below indexes the list by the
        // expected count. It also catches a list without mPriority: first then ends two past the
        // count, and the difference cannot equal the expected size.
        ASSERT_EQ(list.count() - first, c.mNames.size());
        for (u32 i = 0; i < c.mNames.size(); ++i)
            EXPECT_EQ(list.at(first + i)->getName(), c.mNames[i]) << i;
    }
}

// A filter that lacks an input must leave the command list untouched, with not even an event
// marker recorded. The item count before and after draw() shows this.
TEST_F(FilterTest, withoutTheScreenTexturesNoFilterRecordsAnything) {
    for (const Family& f : kFamily) {
        SCOPED_TRACE(f.mName);
        auto filter = makeFilter(f.mName);
        cTrans& trans = scene();
        // Only the colour texture is taken away; scene() has set the depth texture, so a filter
        // that needs both is stopped by the missing colour alone.
        trans.getBlock().mpSceneTexture = nullptr;
        const u32 before = trans.getTagNum();
        filter->draw(&trans);
        EXPECT_EQ(trans.getTagNum(), before) << "no screen texture";
        if (f.mNeedsDepth) {
            // scene() restarts the fixture's single context, so depthless and trans are the same
            // object. Reusing before relies on every restart leaving the same number of items.
            cTrans& depthless = scene(false);
            filter->draw(&depthless);
            EXPECT_EQ(depthless.getTagNum(), before) << "no screen depth texture";
        }
    }
}

// Covers the state shared by the whole family: how draw() rewrites the sort key, and which
// technique and pass remain selected afterwards.
TEST_F(FilterTest, eachFilterDrawsUnderItsStageAndPriorityWithItsTechnique) {
    for (const Family& f : kFamily) {
        SCOPED_TRACE(f.mName);
        auto filter = makeFilter(f.mName);
        cTrans& trans = scene();
        // scene() sets a viewport but no camera, so one is supplied here before the filters draw.
        lookFrom(trans, {0.0f, 0.0f, 0.0f});
        // Fills every field of the key with a recognisable value, 0xABF12345, so that a field
        // draw() leaves alone can be told from one it replaces. For uFishEyeFilter the result is
        // 0xAB901040: AB kept, F replaced by 9, and 12345 replaced by the priority 0x1040.
        trans.setKey(0xABF00000u | 0x12345);
        filter->draw(&trans);
        const std::vector<u32> draws = itemsOf(cTrans::CommandDraw);
        // Without this, a filter that draws nothing would skip the loop and pass the key checks.
        ASSERT_FALSE(draws.empty());
        for (u32 item : draws) {
            EXPECT_EQ(mTrans.getItems()[item].mKey >> 24, 0xABu) << "the sub-scene stays";
            // The key holds 9 in this field for a filter whose mPass is 5; the field is not the
            // stage number itself.
            EXPECT_EQ((mTrans.getItems()[item].mKey >> 20) & 0xF, 9u) << "stage 5";
            EXPECT_EQ(mTrans.getItems()[item].mKey & 0xFFFFF, f.mPriority);
        }
        // Technique and select are read from the context, not from a record, so they show the
        // state after the filter's last draw.
        EXPECT_EQ(trans.getTechnique(), *f.mTechnique);
        EXPECT_EQ(trans.getSelect() & cTrans::SelectPassMask, f.mPass);
    }
}

// The five colour corrections share one technique and one command sequence and differ only in
// event name and pass. The draw samples the screen texture while writing the main target, and the
// resolve then copies the result back into that texture.
TEST_F(FilterTest, theStandardPassRecordsTheEventTheMainTargetTheQuadAndTheCopyBack) {
    struct Case {
        const char* mClass;
        const char* mEvent;
        u32 mPass;
    } const cases[] = {{"uHSVFilter", "HSVFilter", 0},
                       {"uLevelCorrectFilter", "LevelCorrectFilter", 1},
                       {"uToneCurveFilter", "ToneCurveFilter", 2},
                       {"uColorSpaceFilter", "ColorSpaceFilter", 3},
                       {"uContrastFilter", "ContrastFilter", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mClass);
        auto filter = makeFilter(c.mClass);
        cTrans& trans = scene();
        // Smaller than the 1280 x 720 target on purpose of the checks below: the draw's viewport
        // and the resolve's source must follow this rectangle, while the target record still
        // reports a width of 1280.
        trans.getBlock().mViewportRect = {0, 0, 640, 360};
        const u32 before = trans.getTagNum();
        filter->draw(&trans);
        const std::vector<u32> all = types();
        // Must be an ASSERT: record() casts raw command memory to the requested type without
        // checking it, so the reads at before + 1 and onwards are valid only if the types are in
        // exactly this order.
        ASSERT_EQ(std::vector<u32>(all.begin() + before, all.end()),
                  (std::vector<u32>{cTrans::CommandEvent, cTrans::CommandRenderTarget, cTrans::CommandDraw,
                                    cTrans::CommandResolve, cTrans::CommandEvent}));
        const auto& begin = record<cTrans::EventRecord>(before);
        EXPECT_STREQ(begin.mpName, c.mEvent);
        EXPECT_EQ(begin.mColour, 0xFFFFFFFFu);
        EXPECT_EQ(begin.mEnd, 0u);
        const auto& target = record<cTrans::TargetRecord>(before + 1);
        EXPECT_EQ(viewsOf(target), 0u) << "the renderer's main colour target";
        EXPECT_EQ(target.mWidth, 1280u);
        EXPECT_EQ(target.mDepthFormat, -1);
        const auto& draw = record<cTrans::DrawRecord>(before + 2);
        // passOf() compares the shaders bound to the draw and gives -1 for another technique, so
        // this checks the technique as well as the pass.
        EXPECT_EQ(passOf(draw, tCvFilterColorCorrect), s32(c.mPass));
        EXPECT_EQ(draw.mBlend, uFilter::kBlendOff);
        EXPECT_EQ(draw.mDrawState, uFilter::kScreenRaster);
        EXPECT_EQ(draw.mpViewport->mRect[0], (cTrans::Rect{0, 0, 640, 360}));
        // The same view is expected in both the point and the linear sampler slot.
        EXPECT_EQ(trans.getSlot(PointSampler0), reinterpret_cast<uintptr_t>(mpScreen->getView()));
        EXPECT_EQ(trans.getSlot(LinearSampler0), reinterpret_cast<uintptr_t>(mpScreen->getView()));
        const auto& resolve = record<cTrans::ResolveRecord>(before + 3);
        EXPECT_EQ(resolve.mpTarget, mpScreen);
        EXPECT_EQ(resolve.mSource, (cTrans::Rect{0, 0, 640, 360}));
        EXPECT_EQ(resolve.mX, 0);
        EXPECT_EQ(record<cTrans::EventRecord>(before + 4).mEnd, 1u);
    }
}

// Each filter is drawn in a fresh scene() and its parameter slots are read from mTrans, the
// context scene() returns. The reads have to come before the next scene(), which clears the
// command memory and resets the context.
TEST_F(FilterTest, theColourCorrectionsSendTheirParameters) {
    auto hsv = makeFilter<uHSVFilter>("uHSVFilter");
    hsv->mShiftHue = 180.0f;
    hsv->mShiftSaturation = 0.25f;
    hsv->mShiftValue = -0.5f;
    hsv->draw(&scene());
    // Hue is set in degrees and sent as 180 / 360 = 0.5; saturation and value go through
    // unchanged.
    expectVector(vector(gCvShiftHSV), {0.5f, 0.25f, -0.5f, 0.0f}, "hue in turns");

    auto level = makeFilter<uLevelCorrectFilter>("uLevelCorrectFilter");
    ZePropertyList list;
    level->registerProperties(list);
    // The mInputBlack property is a view of mInBlack on a 0..255 scale: writing 255 stores 255 /
    // 255 = 1, and reading multiplies back.
    list.find("mInputBlack")->setVector4({255.0f, 0.0f, 0.0f, 255.0f});
    expectVector(level->mInBlack, {1, 0, 0, 1}, "stored on the 0..1 scale");
    expectVector(list.find("mInputBlack")->getVector4(), {255, 0, 0, 255}, "read back", 1e-4f);
    // The flag marks the scaled entry in the list; setVector4() called directly still reaches the
    // field, as the checks above show.
    EXPECT_NE(list.find("mInputBlack")->getFlags() & ZeProperty::FlagNoWrite, 0);
    level->mInBlack = {0.25f, 0.0f, 0.0f, 1.0f};
    level->mInputGamma = {2.0f, 0.5f, 1.0f, 0.0f};
    level->mOutBlack = {0.1f, 0.0f, 0.0f, 1.0f};
    level->draw(&scene());
    expectVector(vector(gCvInBlack), {0.25f, 0, 0, 1}, "in black");
    // Each of x, y and z is inverted: 1 / 2 = 0.5, 1 / 0.5 = 2 and 1 / 1 = 1. The w component
    // stays 0 and is not divided.
    expectVector(vector(gCvInGamma), {0.5f, 2.0f, 1.0f, 0.0f}, "reciprocal gamma");
    // The slot holds the reciprocal of the input range, not the white level: x is 1 / (1 - 0.25),
    // about 1.333, and y is 1 / (1 - 0) = 1. In w the range is 1 - 1 = 0, which gives infinity.
    const ZeVector4 inWhite = vector(gCvInWhite);
    EXPECT_FLOAT_EQ(inWhite.x, 1.0f / 0.75f);
    EXPECT_FLOAT_EQ(inWhite.y, 1.0f);
    EXPECT_TRUE(std::isinf(inWhite.w)) << "white and black alpha both 1: unguarded";
    expectVector(vector(gCvOutBlack), {0.1f, 0, 0, 1}, "out black");
    // The output side sends the range itself, white minus black: 1 - 0.1 = 0.9 in x and 1 - 1 = 0
    // in w.
    expectVector(vector(gCvOutWhite), {0.9f, 1, 1, 0}, "out range");

    auto curve = makeFilter<uToneCurveFilter>("uToneCurveFilter");
    curve->draw(&scene());
    EXPECT_EQ(mTrans.getSlot(ToneCurveSampler),
              reinterpret_cast<uintptr_t>(curve->mpToneCurveTexture->getTexture()->getView()));

    auto space = makeFilter<uColorSpaceFilter>("uColorSpaceFilter");
    space->mScale = {2.0f, 1.0f, 1.0f, 0.0f};
    // move() rebuilds mMatrix from the scale and angle, and draw() sends the matrix. Without this
    // call the draw would still send the identity.
    space->move();
    space->draw(&scene());
    const auto* matrix = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(gCvConversionMatrix));
    ASSERT_NE(matrix, nullptr);
    for (u32 i = 0; i < 4; ++i) {
        ZeVector4 row;
        // Relies on a default ZeVector4 being zero, so that only the diagonal is set. The last
        // diagonal element is 1 although mScale.w is 0.
        row[i] = i == 0 ? 2.0f : 1.0f;
        expectVector(matrix[i], row, "diag(2, 1, 1, 1)");
    }
    const uintptr_t first = mTrans.getSlot(gCvConversionMatrix);
    // Draws into the same context without restarting it. The first matrix keeps its place in
    // command memory, so a different address proves that a second copy was queued; after scene()
    // the address could repeat.
    space->draw(&mTrans);
    EXPECT_NE(mTrans.getSlot(gCvConversionMatrix), first) << "queued on every draw";
    space->mScale = {1.0f, 1.0f, 1.0f, 0.0f};
    // A quarter turn about z, whose first row is (cos, sin, 0, 0) = (0, 1, 0, 0). The cosine of
    // the rounded angle is not exactly zero, hence the tolerance.
    space->mAngle = {0.0f, 0.0f, 1.5707964f, 0.0f};
    space->move();
    expectVector(
        {space->mMatrix.m[0][0], space->mMatrix.m[0][1], space->mMatrix.m[0][2], space->mMatrix.m[0][3]},
        {0, 1, 0, 0}, "first row", 1e-6f);
    space->draw(&scene());
    // The pointer has to be fetched again, because scene() has refilled the command memory it
    // pointed into.
    matrix = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(gCvConversionMatrix));
    // Only an asymmetric matrix can show the transposition; the diagonal one above equals its own
    // transpose. Here m[0][1] is 1 and m[1][0] is -1, so swapped rows and columns change the
    // signs.
    expectVector({matrix[0].y, matrix[1].x, 0, 0}, {space->mMatrix.m[1][0], space->mMatrix.m[0][1], 0, 0},
                 "the transpose");

    struct Contrast {
        f32 mContrast;
        // x is a gain and y the offset 0.5 - 0.5 * x, which keeps mid-grey at 0.5. Contrast 0.5
        // gives a gain of 1 / 0.5 = 2 and an offset of -0.5; contrast 2 gives 0.5 and 0.25.
        // Contrast 0 yields the finite gain 100, with offset 0.5 - 50 = -49.5.
        ZeVector4 mSent;
    } const contrasts[] = {
        {0.5f, {2.0f, -0.5f, 0, 0}}, {2.0f, {0.5f, 0.25f, 0, 0}}, {0.0f, {100.0f, -49.5f, 0, 0}}};
    auto contrast = makeFilter<uContrastFilter>("uContrastFilter");
    for (const Contrast& c : contrasts) {
        // One filter is reused for all cases: the new contrast takes effect at the next draw(),
        // with no move() between, unlike the colour space matrix.
        contrast->mContrast = c.mContrast;
        contrast->draw(&scene());
        expectVector(vector(gCvTextureColor), c.mSent, "contrast");
    }
}
