// The ray blurs: the radial blur's centre, strength, passes and ranges, and the directional glow.
#include "uRadialBlurFilter.h"
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "sShaderNames.h"
#include "uDirectionalGlowFilter.h"

#include <cmath>

// The 2D cases fit a distance from 0.5 that fades linearly between a start of 0.5 and an end of 1:
// x = 1.25 lies 0.75 out, so (1 - 0.75) / 0.5 = 0.5. The 3D cases fade over 0 to 10000 units, so
// 5000 gives 0.5. The point behind the camera is sqrt(3000² + 100²), about 3001.7, away and gets
// about 0.7: the full distance counts, not the depth, and its clamped x of -0.5 brings no screen
// fade with it.
TEST_F(FilterTest, theRadialBlursStrengthFadesTowardTheEdgesAndWithDistance) {
    struct Case {
        const char* mWhat;
        u32 mMode;
        ZeVector4 mCenter;
        ZeVector3 mWorld;
        f32 mX, mY, mStrength;
    } const cases[] = {
        {"2D at the centre", 0, {0.5f, 0.5f, 0, 0}, {}, 0.5f, 0.5f, 1.0f},
        {"2D between the horizontal ranges", 0, {1.25f, 0.5f, 0, 0}, {}, 1.25f, 0.5f, 0.5f},
        {"2D past the vertical end", 0, {0.5f, 1.6f, 0, 0}, {}, 0.5f, 1.6f, 0.0f},
        {"3D halfway", 1, {}, {0.0f, 0.0f, -5000.0f}, 0.5f, 0.5f, 0.5f},
        {"3D beyond the end", 1, {}, {0.0f, 0.0f, -15000.0f}, 0.5f, 0.5f, 0.0f},
        {"3D behind the camera, clamped", 1, {}, {3000.0f, 0.0f, 100.0f}, -0.5f, 0.5f, 0.7f},
        {"other modes keep the centre", 2, {0.9f, 0.1f, 0, 0}, {}, 0.9f, 0.1f, 1.0f},
    };
    auto blur = makeFilter<uRadialBlurFilter>("uRadialBlurFilter");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        blur->mMode = c.mMode;
        blur->mCenter = c.mCenter;
        blur->mWPos = c.mWorld;
        cTrans& trans = scene();
        lookFrom(trans, {0.0f, 0.0f, 0.0f});
        const uRadialBlurFilter::Centre centre = blur->getCentre(trans);
        EXPECT_NEAR(centre.mX, c.mX, 1e-5f);
        EXPECT_NEAR(centre.mY, c.mY, 1e-5f);
        EXPECT_NEAR(centre.mStrength, c.mStrength, 1e-3f);
        // Facing is compared just for the two world points on the view axis, where it comes to 1;
        // the other cases leave it unchecked.
        if (c.mMode == 1 && c.mWorld.z < 0.0f) {
            EXPECT_NEAR(centre.mFacing, 1.0f, 1e-6f) << "straight ahead";
        }
    }
}

TEST_F(FilterTest, theRadialBlurCopiesThenBlursStraightIntoTheScreenByItsSamplesAndBlend) {
    auto blur = makeFilter<uRadialBlurFilter>("uRadialBlurFilter");
    blur->mColor = {0.5f, 0.25f, 1.0f, 1.0f};
    // This is the off-screen centre of the strength test, 0.75 out and so at strength 0.5, which
    // lets the tint below show how the strength is mixed in.
    blur->mCenter = {1.25f, 0.5f, 0.0f, 0.0f};
    blur->mBrightThreshold = 0.125f;
    cTrans& trans = scene();
    trans.getBlock().mViewportRect = {0, 0, 640, 360};
    blur->draw(&trans);
    // The screen is copied to the temporary texture first because a target cannot be sampled while
    // it is being written. The record indices below rest on this order, so the ASSERT stops the
    // test before a record of the wrong kind is read.
    ASSERT_EQ(types(),
              (std::vector<u32>{cTrans::CommandEvent, cTrans::CommandRenderTarget, cTrans::CommandDraw,
                                cTrans::CommandRenderTarget, cTrans::CommandDraw, cTrans::CommandEvent}));
    EXPECT_STREQ(record<cTrans::EventRecord>(0).mpName, "RadialBlurFilter");
    EXPECT_EQ(passOf(record<cTrans::DrawRecord>(2), tCvFilterStandard), 0) << "the copy";
    EXPECT_EQ(record<cTrans::TargetRecord>(3).mDepthFormat, cTrans::kDefaultDepthFormat);
    const auto& draw = record<cTrans::DrawRecord>(4);
    EXPECT_EQ(draw.mBlend, uFilter::kBlendOff);
    EXPECT_EQ(trans.getSelect() & cTrans::SelectPassMask, 0u) << "16 samples";
    // Strength 0.5 with blending off: the tint halfway to white.
    expectVector(vector(gCvScaleColor), {0.75f, 0.625f, 1.0f, 1.0f}, "tint");
    // The centre is a fraction of the viewport, while the shader samples the whole temporary
    // texture, so it is scaled by viewport size over texture size. In a texture 1280 wide, 1.25 of
    // a 640 viewport would become 0.625.
    const f32 tw = f32(blur->mpTempTexture->getWidth()), th = f32(blur->mpTempTexture->getHeight());
    expectVector(vector(gCvScreenCenter), {640.0f * 1.25f / tw, 360.0f * 0.5f / th, 0, 0},
                 "centre in texels");
    EXPECT_EQ(scalar(gCvBlurStart), 1.0f);
    EXPECT_EQ(scalar(gCvBlurWidth), -0.1f);
    EXPECT_EQ(scalar(gCvBrightPassThreshold), 0.125f);
    EXPECT_EQ(trans.getSlot(LinearSampler0), reinterpret_cast<uintptr_t>(blur->mpTempTexture->getView()));

    // The expected passes fit a sample count n held to at most 16, with pass 16 - n when blending
    // is off and 14 + n when it is on, where n is also at least 2. So 8 gives 8 and 40 gives 0
    // without blending; 1 gives 16, 9 gives 23 and 40 gives 30 with it.
    struct Case {
        u32 mBlendOp, mSamples, mPass;
    } const cases[] = {{0, 8, 8}, {0, 16, 0}, {0, 40, 0}, {1, 1, 16}, {1, 40, 30}, {1, 9, 23}};
    for (const Case& c : cases) {
        blur->mBlendOp = c.mBlendOp;
        blur->mSamples = c.mSamples;
        blur->draw(&scene());
        EXPECT_EQ(mTrans.getSelect() & cTrans::SelectPassMask, c.mPass) << c.mSamples;
        // With blending on, the colour goes through untinted and the strength of 0.5 replaces its
        // alpha, leaving the fade to the blend unit instead of to a mix with white.
        if (c.mBlendOp) {
            EXPECT_EQ(record<cTrans::DrawRecord>(4).mBlend, 0x02A20225u);
            expectVector(vector(gCvScaleColor), {0.5f, 0.25f, 1.0f, 0.5f}, "the strength in alpha");
        }
    }
}

TEST(Filter, theRadialBlurRangesKeepEachStartBelowItsEnd) {
    uRadialBlurFilter blur;
    ZePropertyList list;
    blur.registerProperties(list);
    // Neighbouring floats just below 10000 are about 0.00098 apart, so taking off 0.0001 rounds
    // back to 10000. At this size start and end may therefore be equal, and the expected value is
    // exact.
    list.find("mStartZ")->setF32(20000.0f);
    EXPECT_EQ(blur.mStartZ, 10000.0f) << "10000 - 0.0001 in 32 bits";
    list.find("mStartZ")->setF32(-5.0f);
    EXPECT_EQ(blur.mStartZ, 0.0f);
    // The value is first raised to 0, which is not below the start of 0, so no gap is added. The
    // next step shows the other branch: 10 lies below a start of 50 and becomes 50.0001.
    list.find("mEndZ")->setF32(-1.0f);
    EXPECT_EQ(blur.mEndZ, 0.0f) << "not below 0, and not below the start";
    // Writing the field directly goes past the setter, so the end set next is measured against a
    // start of 50 whatever the earlier steps left.
    blur.mStartZ = 50.0f;
    list.find("mEndZ")->setF32(10.0f);
    EXPECT_EQ(blur.mEndZ, 50.0f + 0.0001f);
    list.find("mStartW")->setF32(2.0f);
    EXPECT_EQ(blur.mStartW, 1.0f - 0.0001f);
    list.find("mEndH")->setF32(0.25f);
    EXPECT_EQ(blur.mEndH, 0.5f + 0.0001f);
    list.find("mStartH")->setF32(-3.0f);
    EXPECT_EQ(blur.mStartH, -3.0f) << "the screen ranges may be negative";
    // The start was left at 0.9999 by the step that set mStartW to 2, so 0.75 is below it and the
    // end is pushed to the start plus 0.0001. Moving that earlier step would change this result.
    list.find("mEndW")->setF32(0.75f);
    EXPECT_EQ(list.find("mEndW")->getF32(), blur.mStartW + 0.0001f) << "read through the getter";
}

// With v the unit vector from the position to the eye in view space, the cases fit a centre x of
// 0.5 - 0.5 * v.x, a third component of v.z and a width of -mLength * v.z. For v = (0, 0, 1) and
// length 2 that is 0.5, 1 and -2; for v = (1, 0, 0) it is 0, 0 and 0.
TEST_F(FilterTest, theGlowAimsAtTheSourcesScreenDirectionAndRewritesItsDirection) {
    struct Case {
        ZeVector4 mPos;
        f32 mLength;
        ZeVector4 mCentre;
        f32 mWidth;
    } const cases[] = {
        {{0.0f, 0.0f, -100.0f, 0.0f}, 2.0f, {0.5f, 0.5f, 1.0f, 0.0f}, -2.0f},  // v = (0, 0, 1)
        {{0.0f, 0.0f, -100.0f, 0.0f}, 0.0f, {0.5f, 0.5f, 1.0f, 0.0f}, -0.0f},  // a negative zero
        {{-100.0f, 0.0f, 0.0f, 0.0f}, 2.0f, {0.0f, 0.5f, 0.0f, 0.0f}, 0.0f},   // v = (1, 0, 0)
        {{0.0f, 0.0f, 0.0f, 0.0f}, 2.0f, {0.5f, 0.5f, 0.0f, 0.0f}, 0.0f},  // at the eye: nothing to normalise
    };
    auto glow = makeFilter<uDirectionalGlowFilter>("uDirectionalGlowFilter");
    glow->mColor = {1.0f, 0.5f, 0.25f, 1.0f};
    for (const Case& c : cases) {
        glow->mPos = c.mPos;
        glow->mLength = c.mLength;
        // Nines are put in before each draw so that a direction the draw failed to rewrite could
        // not pass for a result.
        glow->mDirection = {9.0f, 9.0f, 9.0f, 9.0f};
        cTrans& trans = scene();
        lookFrom(trans, {0.0f, 0.0f, 0.0f});
        glow->draw(&trans);
        ASSERT_EQ(types(), (std::vector<u32>{cTrans::CommandRenderTarget, cTrans::CommandDraw,
                                             cTrans::CommandRenderTarget, cTrans::CommandDraw}));
        EXPECT_EQ(passOf(record<cTrans::DrawRecord>(3), tCvFilterRadialBlur), 1);
        expectVector(vector(gCvScreenCenter), c.mCentre, "centre");
        EXPECT_EQ(scalar(gCvBlurWidth), c.mWidth);
        // EXPECT_EQ takes -0 and 0 as equal, so the sign of the zero needs a check of its own.
        if (c.mLength == 0.0f) {
            EXPECT_TRUE(std::signbit(scalar(gCvBlurWidth)));
        }
        EXPECT_EQ(scalar(gCvBlurStart), 1.0f);
        EXPECT_EQ(scalar(gCvAlpha), 0.5f);
        EXPECT_EQ(scalar(gCvBrightPassThreshold), 2.0f);
        EXPECT_EQ(scalar(gCvBrightPassOffset), 1.0f);
        expectVector(vector(gCvScaleColor), {1.0f, 0.5f, 0.25f, 1.0f}, "colour");
        expectVector(vector(gCvPosition), c.mPos, "position");
        // The expected direction comes from the same normalize helper, so for the position at the
        // eye the test accepts whatever that returns for a zero vector.
        const ZeVector3 d = normalize(ZeVector3(-c.mPos.x, -c.mPos.y, -c.mPos.z));
        expectVector(glow->mDirection, {d.x, d.y, d.z, 0.0f}, "rewritten");
    }
}

TEST(Filter, theEffectSystemsRadialBlurRequestReachesTheFilterByItsNames) {
    // What the request does: make the class by name, switch it to 3D and write its fields by name.
    const ZeClassInfo* record = ZeClassInfo::findByName("uRadialBlurFilter");
    ASSERT_NE(record, nullptr);
    FilterPtr<uRadialBlurFilter> blur(static_cast<uRadialBlurFilter*>(record->create()));
    ASSERT_NE(blur, nullptr);
    ZePropertyList list;
    blur->registerProperties(list);
    // Each name is paired with a pointer to the member it must reach, so a name registered on the
    // wrong field is noticed even where two entries, such as mMode and mBlendOp, write the same
    // value.
    const struct {
        const char* mName;
        s32 mValue;
        u32 uRadialBlurFilter::*mField;
    } integers[] = {
        {"mMode", 1, &uRadialBlurFilter::mMode},         {"mPriority", 77, &uRadialBlurFilter::mPriority},
        {"mSamples", 9, &uRadialBlurFilter::mSamples},   {"mSrcBlend", 2, &uRadialBlurFilter::mSrcBlend},
        {"mDstBlend", 6, &uRadialBlurFilter::mDstBlend}, {"mBlendOp", 1, &uRadialBlurFilter::mBlendOp}};
    for (const auto& entry : integers) {
        ZeProperty* property = list.find(entry.mName);
        ASSERT_NE(property, nullptr) << entry.mName;
        property->setInteger(entry.mValue);
        EXPECT_EQ((*blur).*entry.mField, u32(entry.mValue)) << entry.mName;
    }
    list.find("mPass")->setInteger(6);
    EXPECT_EQ(blur->mPass, 6);
    // The property carries four components but the field holds three, so the fourth is dropped on
    // the way in.
    list.find("mWPos")->setVector4({1.0f, 2.0f, 3.0f, 0.0f});
    EXPECT_EQ(blur->mWPos, (ZeVector3{1.0f, 2.0f, 3.0f}));
    list.find("mColor")->setVector4({0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(blur->mColor.x, 0.5f);
    // For these names the kind matters as well as the presence, since a caller that writes through
    // the float setter depends on it.
    for (const char* name : {"mBlurStart", "mBlurWidth", "mBrightThreshold", "mStartZ", "mEndZ", "mStartW",
                             "mEndW", "mStartH", "mEndH"}) {
        ZeProperty* property = list.find(name);
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->getType(), ZeProperty::TypeF32) << name;
    }
}
