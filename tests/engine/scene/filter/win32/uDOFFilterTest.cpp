// The multi-pass filters' records: the depth of field by "FilterQuality", the blur filter and the motion
// blur by "MotionBlurQuality".
#include "uDOFFilter.h"
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "sCamera.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uBlurFilter.h"
#include "uFreeCamera.h"
#include "uMotionBlurFilter.h"
#include "uToneMapFilter.h"

#include <cmath>
#include <functional>

// Runs the depth of field, blur, motion blur and tone map filters without looking at pixels: a
// filter draws into a recording cTrans, and the tests read back the draws, target changes, clears,
// stencil changes and bound slots. A test makes its filter, sets the quality on the shader, calls
// move3 so that the targets follow it, then passes scene() to draw and examines the result. The
// counts expected after repeated draws rely on each scene() call starting with an empty record.
// The fixture supplies a camera that stays unregistered until a test calls withCamera, so both
// situations can be checked.
class DepthOfFieldTest : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        mpCameras = new sCamera();
        // These two planes are the outer limits that the range setters clamp to once the camera is
        // registered, so the 10 and 4000000 expected below come from here.
        mEye.mNearPlane = 10.0f;
        mEye.mFarPlane = 4000000.0f;
        mEye.mCameraPos = {0.0f, 0.0f, 0.0f};
        mEye.mTargetPos = {0.0f, 0.0f, -1.0f};
    }
    void TearDown() override {
        // The camera manager goes before the base fixture is torn down; mEye, which it was given
        // by address, is a member and outlives it.
        delete mpCameras;
        FilterTest::TearDown();
    }
    // Kept apart from SetUp because the range setters act differently with no camera: near is then
    // held at 0 instead of at the near plane.
    void withCamera() { mpCameras->setCamera(0, &mEye); }
    /// The render targets of the draws and clears recorded, in order: the width of each target change.
    std::vector<u32> targetWidths() const {
        // Widths alone are enough to follow the pipeline, since the half-size targets are 320 wide
        // and the final one is 1280.
        std::vector<u32> out;
        for (u32 item : itemsOf(cTrans::CommandRenderTarget))
            out.push_back(record<cTrans::TargetRecord>(item).mWidth);
        return out;
    }
    sCamera* mpCameras = nullptr;
    uFreeCamera mEye;
};

// Checks the defaults, then pushes near and far past both ends of their ranges. The order matters:
// the lower limit of near is tested first without a camera and then again with one.
TEST_F(DepthOfFieldTest, theRangeSettersKeepNearAndFarAboutTheFocusWithinTheCamera) {
    auto dof = makeFilter<uDOFFilter>("uDOFFilter");
    EXPECT_EQ(dof->mPriority, 16u);
    EXPECT_EQ(dof->mBlurCount, 1u);
    EXPECT_EQ(dof->mType, 1u);
    EXPECT_EQ(dof->mBlurType, 2u);
    EXPECT_FLOAT_EQ(dof->mCoCScale, 0.95375597f);
    EXPECT_FLOAT_EQ(dof->mCoCBias, 0.267385f);
    EXPECT_EQ(dof->mpDiaphragm != nullptr, ZE_DX10 != 0)
        << "the aperture loaded at once, for the sprite path the Direct3D 9 program does not have";
    ZePropertyList list;
    // The clamping belongs to the property setters. Other tests write mNear directly and so can
    // set values without going through it.
    dof->registerProperties(list);
    list.find("mNear")->setF32(5000.0f);
    // The focus is still at its default of 1000, so a near of 5000 would lie behind it and is cut
    // to 1000.
    EXPECT_EQ(dof->mNear, 1000.0f) << "lowered to the focus";
    list.find("mNear")->setF32(-10.0f);
    EXPECT_EQ(dof->mNear, 0.0f) << "no camera: raised to 0";
    list.find("mFar")->setF32(10.0f);
    EXPECT_EQ(dof->mFar, 1000.0f) << "raised to the focus";
    // From here the camera's planes apply: far 5000000 comes back as 4000000, and near 2 as 10.
    withCamera();
    list.find("mFar")->setF32(5000000.0f);
    EXPECT_EQ(dof->mFar, 4000000.0f) << "lowered to the camera's far plane";
    list.find("mNear")->setF32(2.0f);
    EXPECT_EQ(dof->mNear, 10.0f) << "raised to the camera's near plane";
}

// The other program's targets and formats by quality; the Direct3D 9 program's have their own test.
#if ZE_DX10
TEST_F(DepthOfFieldTest, theQualityChoosesTheTargetsAndThePipeline) {
    // Walks the qualities 0, 1, 2 and 1 on one filter. Going back to 1 shows that the half-size
    // targets are made again after quality 2 dropped them, and that the accumulation texture goes
    // in turn.
    auto dof = makeFilter<uDOFFilter>("uDOFFilter");
    withCamera();
    struct Case {
        u32 mQuality;
        bool mHalf, mFull;
    } const cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mQuality);
        mpShader->setFilterQuality(c.mQuality);
        // The targets are compared after move3, the step that brings them in line with the quality
        // just set; the draw below then uses them.
        dof->move3();
        EXPECT_EQ(dof->getTarget(0) != nullptr, c.mHalf);
        EXPECT_EQ(dof->getTarget(1) != nullptr, c.mHalf);
        EXPECT_EQ(dof->mpTempAccTexture != nullptr, c.mFull);
        if (c.mHalf) {
            EXPECT_EQ(dof->getTarget(0)->getWidth(), 320u) << "half the screen";
            EXPECT_EQ(dof->getTarget(0)->getFormat(), 28u);
        }
        if (c.mFull) {
            EXPECT_EQ(dof->mpTempAccTexture->getWidth(), 640u);
            EXPECT_EQ(dof->mpTempAccTexture->getFormat(), 10u);
        }
        dof->draw(&scene());
        // Quality 0 must leave the record empty, while the other two must record something.
        EXPECT_EQ(mTrans.getTagNum() == 0, c.mQuality == 0);
    }
    mpShader->setFilterQuality(1);
}
#endif

TEST_F(DepthOfFieldTest, theHalfPipelineAlternatesItsTargetsAndCompositesFromTheLastBlur) {
    auto dof = makeFilter<uDOFFilter>("uDOFFilter");
    withCamera();
    mpShader->setFilterQuality(1);
    dof->move3();
    // Read after move3, so that it is the view of the target made for this quality; the cases
    // compare against this address.
    const uintptr_t t0 = reinterpret_cast<uintptr_t>(dof->getTarget(0)->getView());
    // The slot keeps what the last draw bound, so after draw it names the blurred texture that the
    // composite read.
    auto blurredView = [&] { return mTrans.getSlot(LinearSampler2); };
    // The parity of mBlurCount picks the texture for the composite. The downsample fills T0; three
    // passes go T1, T0, T1 and end in T1, while two end in T0. Blur type 3 records no blur draw,
    // yet with a count of 3 the composite still reads T1.
    struct Case {
        u32 mCount, mBlurType;
        u32 mBlurDraws;
        bool mFromT0;
    } const cases[] = {{0, 2, 0, true}, {3, 2, 3, false}, {2, 0, 2, true}, {3, 3, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mCount << " passes of blur type " << c.mBlurType);
        dof->mBlurCount = c.mCount;
        dof->mBlurType = c.mBlurType;
        dof->draw(&scene());
        u32 blurs = 0;
        for (u32 item : itemsOf(cTrans::CommandDraw)) {
            const s32 pass = passOf(record<cTrans::DrawRecord>(item), tCvFilterDOF);
            // Only passes 1 and 2 of the technique count as blurs, which leaves the downsample and
            // the composite out of the sum.
            blurs += pass == 1 || pass == 2 ? 1 : 0;
        }
        EXPECT_EQ(blurs, c.mBlurDraws);
        EXPECT_EQ(blurredView() == t0, c.mFromT0);
        EXPECT_TRUE(itemsOf(cTrans::CommandClear).empty()) << "no clear without SLI";
        // mType keeps its default of 1 in all these cases and selects pass 4; type 0, tried at the
        // end, selects pass 3.
        EXPECT_EQ(mTrans.getSelect() & cTrans::SelectPassMask, 4u) << "the composite of type 1";
    }
    // The targets alternate T1, T0, T1 over three passes after the downsample into T0.
    dof->mBlurCount = 3;
    dof->mBlurType = 1;
    dof->draw(&scene());
    // One downsample, three blur passes and the composite give five target changes, the first four
    // at 320.
    EXPECT_EQ(targetWidths(), (std::vector<u32>{320, 320, 320, 320, 1280}));
    // Entry 0 is the downsample into T0, so entry 1 is the first blur pass and must write T1, as
    // it reads T0.
    const auto& first = record<cTrans::TargetRecord>(itemsOf(cTrans::CommandRenderTarget)[1]);
#if ZE_DX10
    EXPECT_EQ(first.mpView[0], dof->getTarget(1)->getTargetView(0, 0));
#else
    EXPECT_EQ(first.mpTexture, dof->getTarget(1)->getView());
#endif
    dof->mType = 0;
    dof->draw(&scene());
    EXPECT_EQ(mTrans.getSelect() & cTrans::SelectPassMask, 3u);
    EXPECT_EQ(scalar(gCvCoCScale), dof->mCoCScale) << "the circle of confusion for type 0";
    EXPECT_TRUE(std::isfinite(dof->mCoCScale) && std::isfinite(dof->mCoCBias));
}

// The aperture sprites: the Direct3D 9 program has no such path.
#if ZE_DX10
TEST_F(DepthOfFieldTest, theFullPipelineDrawsTheSpritesPerRectangleAndGathersThem) {
    auto dof = makeFilter<uDOFFilter>("uDOFFilter");
    withCamera();
    mpShader->setFilterQuality(2);
    dof->move3();
    // Leaves no distance between near and focus, where a plain division by their difference would
    // give an infinite constant. It is written to the field directly, with no setter involved.
    dof->mNear = dof->mFocal;
    dof->draw(&scene());
    EXPECT_TRUE(std::isfinite(scalar(gCvNear))) << "near equal to the focus";
    EXPECT_TRUE(std::isfinite(scalar(gCvFar)));
    ASSERT_EQ(itemsOf(cTrans::CommandClear).size(), 1u) << "the accumulation, always";
    const std::vector<u32> sprites = itemsOf(cTrans::CommandDrawInstanced);
    ASSERT_EQ(sprites.size(), 4u) << "one draw per rectangle";
    // Left, top, right and bottom: two areas of 640 x 360 and two of 320 x 180, none overlapping,
    // in the order of the passes 0 to 3 that draw them.
    const cTrans::Rect rects[4] = {
        {0, 0, 640, 360}, {640, 0, 1280, 360}, {0, 540, 320, 720}, {640, 540, 960, 720}};
    for (u32 i = 0; i < 4; ++i) {
        const auto& draw = record<cTrans::DrawInstancedRecord>(sprites[i]);
        EXPECT_EQ(draw.mpViewport->mRect[0], rects[i]) << i;
        // The topology sits in the low 8 bits and the vertex count above them. 640 points of six
        // vertices make 3840 per instance, and 360 instances make 230400 points, the same number
        // for the smaller rectangles too.
        EXPECT_EQ(draw.mTopologyCount, cTrans::TopologyTriangles | (640u * 6) << 8) << "six vertices a point";
        EXPECT_EQ(draw.mInstanceNum, 360u) << "a row of points per instance";
        EXPECT_EQ(draw.mBlend, uDOFFilter::kAddBlend);
        // Bit 28 is masked out, so the comparison holds whether or not the draw sets it.
        EXPECT_EQ(draw.mDrawState & ~(1u << 28), uDOFFilter::kSpriteRaster);
        EXPECT_EQ(passOf(draw, tCvFilterI2GDOF), s32(i));
    }
    // The gather has to come last, because it reads what the sprites have accumulated.
    const auto& gather = record<cTrans::DrawRecord>(itemsOf(cTrans::CommandDraw).back());
    EXPECT_EQ(passOf(gather, tCvFilterMotionBlurCopyI2G), 6);
    EXPECT_EQ(gather.mBlend, uDOFFilter::kCompositeBlend);
    EXPECT_EQ(gather.mDrawState, uDOFFilter::kCompositeRaster);
    mpShader->setFilterQuality(1);
}
#endif

// Each draw is one reduction, the blur passes and one final draw, hence the count plus 2. As in
// the depth of field, the parity of mBlurCount selects the target read at the end, even for type
// 0, which draws no blur pass: a count of 3 still reads target 1.
TEST_F(DepthOfFieldTest, theBlurFilterReducesBlursInTurnAndDrawsTheLastBack) {
    auto blur = makeFilter<uBlurFilter>("uBlurFilter");
    EXPECT_EQ(blur->mPriority, 0x1021u);
    ASSERT_NE(blur->getTarget(0), nullptr);
    EXPECT_EQ(blur->getTarget(0)->getWidth(), 320u);
    struct Case {
        u32 mCount, mType, mBlendOp;
        u32 mBlurDraws;
        u32 mLast;  // the target read by the final draw
    } const cases[] = {{0, 1, 1, 0, 0}, {3, 1, 1, 3, 1}, {3, 0, 1, 0, 1}, {2, 2, 0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.mCount << ", type " << c.mType);
        blur->mBlurCount = c.mCount;
        blur->mType = c.mType;
        blur->mBlendOp = c.mBlendOp;
        blur->draw(&scene());
        const std::vector<u32> draws = itemsOf(cTrans::CommandDraw);
        // Fatal on a mismatch, since the first and last entries are used right after.
        ASSERT_EQ(draws.size(), c.mBlurDraws + 2);
        EXPECT_EQ(passOf(record<cTrans::DrawRecord>(draws[0]), tCvFilterToneMap), 17) << "the reduction";
        const auto& last = record<cTrans::DrawRecord>(draws.back());
        // The filter's type serves directly as the pass number of the final draw.
        EXPECT_EQ(mTrans.getSelect() & cTrans::SelectPassMask, c.mType);
        EXPECT_EQ(last.mBlend, c.mBlendOp ? 0x02A20625u : uFilter::kBlendOff);
        EXPECT_EQ(mTrans.getSlot(PointSampler0),
                  reinterpret_cast<uintptr_t>(blur->getTarget(c.mLast)->getView()));
    }
}

// The accumulation path's textures: the Direct3D 9 program has none.
#if ZE_DX10
TEST_F(DepthOfFieldTest, theMotionBlurSendsItsFactorsAndDrawsTheModelsVelocities) {
    // Covers the high quality with its velocity pass and stencil, then the cases that must draw
    // nothing, then the accumulation path with its own targets.
    auto blur = makeFilter<uMotionBlurFilter>("uMotionBlurFilter");
    EXPECT_EQ(blur->mPriority, 4096u);
    expectVector(blur->getFullSceneFactor(), {1.0f / 3000, 0.05f, 0.5f, 20.0f / 3000}, "FB");
    expectVector(blur->getStretchFactor(), {1.0f / 3000, 100.0f, 0.5f, 20.0f / 3000}, "SB");
    expectVector(blur->getAccumulationFactor(), {128.0f, 1.0f / 3000, 0.0f, 100.0f / 3000}, "I2G");

    // The blur is never handed the model. It finds it through the unit manager, which is why the
    // model is added to a group, made alive and given the velocity pass in its mode.
    sUnit units;
    auto* model = new VelocityUnit;
    model->setTransMode(cTrans::Block::PassVelocity);
    units.addUnit(5, model);
    model->setState(cUnit::StateAlive);
    mpShader->setMotionBlurQuality(uMotionBlurFilter::QualityHigh);
    blur->draw(&scene());
    EXPECT_EQ(model->mDraws, 1u) << "drawn once in the velocity pass";
    EXPECT_EQ(mTrans.getSelect() & cTrans::SelectPassMask, 6u) << "the finish of HIGH";
    // Drawing the models changes the pass kind in the shared block, so the filter has to put the
    // low byte back for whatever is drawn next.
    EXPECT_EQ(mTrans.getBlock().mFlags & 0xFF, 1u) << "the pass byte restored";
    const std::vector<u32> stencil = itemsOf(cTrans::CommandStencil);
    ASSERT_GE(stencil.size(), 5u);
    EXPECT_EQ(record<cTrans::StencilRecord>(stencil[0]).mField, 128u);
    EXPECT_EQ(record<cTrans::StencilRecord>(stencil[2]).mValue, 8u) << "stamp 0: always";
    blur->mStretchBlur = false;
    blur->draw(&scene());
    // mDraws adds up over both draws, so a value still at 1 means the second one did not reach the
    // model.
    EXPECT_EQ(model->mDraws, 1u) << "no velocity pass";

    // Another pass byte: nothing; quality NONE: nothing.
    cTrans& other = scene();
    // The filter acts on the pass kind of the cTrans it receives; under a reflection pass it must
    // record nothing at all.
    other.getBlock().setPassKind(cTrans::Block::PassReflection);
    blur->draw(&other);
    EXPECT_EQ(other.getTagNum(), 0u);
    mpShader->setMotionBlurQuality(uMotionBlurFilter::QualityNone);
    blur->draw(&scene());
    EXPECT_EQ(mTrans.getTagNum(), 0u);

    // DX10: the accumulation targets come with the quality and go with it.
    mpShader->setMotionBlurQuality(uMotionBlurFilter::QualityDX10);
    blur->move3();
    ASSERT_NE(blur->mpAccBuf, nullptr);
    EXPECT_EQ(blur->mpAccBuf->getWidth(), 320u);
    EXPECT_EQ(blur->mpAccBuf->getFormat(), 10u);
    ASSERT_NE(blur->mpVelocityMap, nullptr);
    EXPECT_EQ(blur->mpVelocityMap->getWidth(), 640u);
    // With the camera's motion left out, the filter sends the current view as the previous one, so
    // the two cancel and only the models' own velocities remain.
    blur->mDisableCamera = true;
    cTrans& trans = scene();
    lookFrom(trans, {1.0f, 2.0f, 3.0f});
    blur->draw(&trans);
    const auto* previous = reinterpret_cast<const ZeVector4*>(trans.getSlot(gCvPrevView));
    ASSERT_NE(previous, nullptr);
    // The constant is sent as rows with the translation in w, so the matrix element m[3][0] turns
    // up in previous[0].w.
    EXPECT_EQ(previous[0].w, trans.getBlock().mView.m[3][0]) << "the current view as the previous one";
    const std::vector<u32> points = itemsOf(cTrans::CommandDrawInstanced);
    ASSERT_EQ(points.size(), 1u);
    const auto& draw = record<cTrans::DrawInstancedRecord>(points[0]);
    // 1280 points of six vertices make 7680 per instance, and 720 instances cover the 1280 x 720
    // screen.
    EXPECT_EQ(draw.mTopologyCount, cTrans::TopologyTriangles | (1280u * 6) << 8)
        << "a point a pixel of the screen";
    EXPECT_EQ(draw.mInstanceNum, 720u);
    EXPECT_EQ(draw.mBlend, 0x02220222u);
    const auto& clear = record<cTrans::ClearRecord>(itemsOf(cTrans::CommandClear)[0]);
    EXPECT_EQ(clear.mColour, 0x008080FFu) << "zero velocity";
    EXPECT_EQ(itemsOf(cTrans::CommandResolve).size(), 1u);
    mpShader->setMotionBlurQuality(uMotionBlurFilter::QualityHigh);
    blur->move3();
    // Leaving the accumulation quality must release both textures and clear the pointers, not just
    // stop using them.
    EXPECT_EQ(blur->mpAccBuf, nullptr);
    EXPECT_EQ(blur->mpVelocityMap, nullptr);
}
#endif

// Runs a table of small checks that share the three filters and the camera, so a case that changes
// shared state has to put it back for those after it.
TEST_F(DepthOfFieldTest, valuesFromDataOutsideTheirRangesChangeNothingTheyCannotHold) {
    withCamera();
    auto tone = makeFilter<uToneMapFilter>("uToneMapFilter");
    ZePropertyList toneList;
    tone->registerProperties(toneList);
    auto dof = makeFilter<uDOFFilter>("uDOFFilter");
    auto blur = makeFilter<uBlurFilter>("uBlurFilter");
    struct Case {
        const char* mWhat;
        std::function<void()> mCheck;
    } const cases[] = {
        {"glare presets outside 0-12 are refused",
         [&] {
             // 13 is the first value past the range and -1 the last one before it; the preset has
             // to stay at 1 after each.
             for (s32 preset : {13, -1, 1000}) {
                 toneList.find("mGlareType")->setInteger(preset);
                 EXPECT_EQ(tone->getGlareType(), 1) << preset;
             }
         }},
        {"star patterns outside 0-6 are refused",
         [&] {
             for (s32 pattern : {7, -1}) {
                 toneList.find("StarType")->setInteger(pattern);
                 EXPECT_EQ(tone->getStarType(), 1) << pattern;
                 // A refused pattern must leave the star's data alone as well as its number, so
                 // the line count is checked too.
                 EXPECT_EQ(tone->getStar().mLineNum, 4u);
             }
         }},
        {"glare target sizes of 0 and past 4096 are refused",
         [&] {
             // 4097 is the first size past the limit, and 0xFFFFFFFF is what -1 becomes in an
             // unsigned property.
             for (u32 size : {0u, 4097u, 0xFFFFFFFFu}) {
                 toneList.find("mSizeBlooms")->setU32(size);
                 toneList.find("mSizeStars")->setU32(size);
                 EXPECT_EQ(tone->getSizeBlooms(), 128u) << size;
                 EXPECT_EQ(tone->getSizeStars(), 256u) << size;
             }
         }},
        {"no blur pass: the reduction and the final draw",
         [&] {
             blur->mBlurCount = 0;
             blur->draw(&scene());
             EXPECT_EQ(itemsOf(cTrans::CommandDraw).size(), 2u);
         }},
        {"a singular camera: the identity for the inverse and finite depths",
         [&] {
             mpShader->setFilterQuality(1);
             dof->move3();
             mEye.mTargetPos = mEye.mCameraPos;  // no direction: a view of zeros
             cTrans& trans = scene();
             dof->draw(&trans);
             // Restored before the checks: a failed ASSERT returns from the lambda, and the later
             // cases would otherwise run with the broken camera.
             mEye.mTargetPos = {0.0f, 0.0f, -1.0f};
             const auto* inverse = reinterpret_cast<const ZeVector4*>(trans.getSlot(gCvViewProjI));
             ASSERT_NE(inverse, nullptr);
             // Each row of the identity has its 1 in the column of the same index, so the expected
             // vector is built from the row number.
             for (u32 row = 0; row < 4; ++row) {
                 ZeVector4 unit;
                 unit[row] = 1.0f;
                 expectVector(inverse[row], unit, "the inverse");
             }
             for (u32 parameter : {gCvNear, gCvFar, gCvFocus})
                 EXPECT_TRUE(std::isfinite(scalar(parameter))) << parameter;
         }},
        {"an unknown quality makes the half-size targets",
         [&] {
             // 7 is no known quality; it must fall back to the half-size pipeline and not leave
             // the filter without targets.
             mpShader->setFilterQuality(7);
             dof->move3();
             EXPECT_NE(dof->getTarget(0), nullptr);
             mpShader->setFilterQuality(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        // A fatal failure inside a check ends that lambda only, so the remaining cases still run,
        // and the trace names the one that failed.
        c.mCheck();
    }
}
