#include "rShapeWeight.h"
#include "ModelTestSupport.h"
#include "ShapeBuilder.h"
#include "ZeProperty.h"

namespace {

using W = WeightDesc;

/// Key ids 10 to 18: a curve of each interpolation kind on 10 to 16, none on 17, a curve index past the
/// curves on 18.
WeightDesc curveKinds() {
    WeightDesc d;
    d.mFrameNum = 30;
    d.mFirstId = 10;
    d.mLastId = 18;
    d.mIds = {0, 1, 2, 3, 4, 5, 6, -1, 20};
    W::Curve& linear = d.addCurve(7.0f);
    linear.mKeys = {W::key(0, kZeKeyLinear, 0.0f), W::key(10, kZeKeyLinear, 1.0f),
                    W::key(20, kZeKeyStep, 5.0f)};
    d.addCurve(0.0f).mKeys = {W::key(0, kZeKeyStep, 2.0f), W::key(4, kZeKeyStep, 3.0f)};
    d.addCurve(4.0f).mKeys = {W::key(0, kZeKeyDefault, 9.0f), W::key(10, kZeKeyLinear, 1.0f)};
    d.addCurve(-1.0f).mKeys = {W::key(5, kZeKeyLinear, 3.0f)};
    // Handles a third of the way along the chord from (0, 0) to (10, 1).
    W::Curve& bezier = d.addCurve(0.0f);
    bezier.mKeys = {W::key(0, kZeKeyBezier, 0.0f), W::key(10, kZeKeyLinear, 1.0f)};
    bezier.mKeys[0].mValue[1] = 1.0f / 3.0f;    // outgoing value offset
    bezier.mKeys[0].mValue[5] = 10.0f / 3.0f;   // outgoing frame offset
    bezier.mKeys[1].mValue[2] = -1.0f / 3.0f;   // incoming value offset
    bezier.mKeys[1].mValue[6] = -10.0f / 3.0f;  // incoming frame offset
    // Start value 1 with slope 0.5, end value 3 with slope 0.25, over two frames.
    W::Curve& hermite = d.addCurve(0.0f);
    hermite.mKeys = {W::key(0, kZeKeyHermite, 1.0f), W::key(2, kZeKeyLinear, 3.0f)};
    hermite.mKeys[0].mValue[1] = 0.5f;
    hermite.mKeys[0].mValue[3] = 1.0f;
    hermite.mKeys[1].mValue[2] = 0.25f;
    hermite.mKeys[1].mValue[4] = 3.0f;
    d.addCurve(0.0f).mKeys = {W::key(0, 7, 2.0f), W::key(10, kZeKeyLinear, 2.0f)};
    return d;
}

using ShapeWeight = ResourceHeapTest;

}  // namespace

TEST_F(ShapeWeight, filesLoadWithEveryFieldAndSaveTheSameBytes) {
    const WeightDesc d = curveKinds();
    const std::string file = buildWeight(d);
    rShapeWeight weight;
    EXPECT_STREQ(weight.getExtension(), "shw");
    EXPECT_EQ(weight.getAttr(), 0x12u);
    ASSERT_TRUE(loadBytes(weight, file));
    EXPECT_EQ(weight.getWeightNum(), 7u);
    EXPECT_EQ(weight.getFrameNum(), 30u);
    EXPECT_EQ(weight.getFirstId(), 10u);
    EXPECT_EQ(weight.getLastId(), 18u);
    EXPECT_EQ(weight.getCurves()[0].mUnused, 0x5555u);
    EXPECT_EQ(weight.getCurves()[3].mKeyNum, 1u);
    EXPECT_EQ(weight.getCurves()[2].mDefault, 4.0f);
    const ZeKeyRecord& key = weight.getKeys(4)[0];
    EXPECT_EQ(key.frame, 0.0f);
    EXPECT_EQ(key.interpolation, u32(kZeKeyBezier));
    EXPECT_EQ(key.rtanx, 10.0f / 3.0f);
    EXPECT_EQ(weight.getKeys(0)[2].frame, 20.0f);
    EXPECT_EQ(weight.getKeys(7), nullptr);
    EXPECT_EQ(saveBytes(weight), file);

    ZePropertyList list;
    weight.registerProperties(list);
    ASSERT_NE(list.first(), nullptr);
    EXPECT_STREQ(list.first()->getName(), "mWeightNum");
    EXPECT_EQ(list.findTyped("mFrameNum", ZeProperty::TypeU32)->getU32(), 30u);
    EXPECT_EQ(list.findTyped("mFrameNum", ZeProperty::TypeU32)->getFlags(), ZeProperty::FlagReadOnly);

    // Frames beyond a float's whole numbers are written back as read.
    WeightDesc far = d;
    far.mCurves[1].mKeys[1].mFrame = 0x7FFFFFFF;
    const std::string farFile = buildWeight(far);
    ASSERT_TRUE(loadBytes(weight, farFile));
    EXPECT_EQ(saveBytes(weight), farFile);
}

TEST_F(ShapeWeight, weightsFollowTheirCurvesSegmentBySegment) {
    rShapeWeight weight;
    ASSERT_TRUE(loadBytes(weight, buildWeight(curveKinds())));
    struct Case {
        u32 mId;
        f32 mFrame, mWeight;
    } const cases[] = {
        {10, -1.0f, 7.0f},    // before the first key: the default
        {10, 0.0f, 0.0f},     // on a key: its value
        {10, 5.0f, 0.5f},     // linear
        {10, 10.0f, 1.0f},    // on a key inside the curve
        {10, 15.0f, 3.0f},    // linear toward the last key
        {10, 20.0f, 5.0f},    // on the last key
        {10, 100.0f, 5.0f},   // after it
        {11, 3.9f, 2.0f},     // step
        {11, 4.0f, 3.0f},     // the next step
        {12, 5.0f, 4.0f},     // interpolation 0: the curve's default
        {13, 4.99f, -1.0f},   // a single key: the default before it
        {13, 5.0f, 3.0f},     // its value from its frame on
        {14, 2.5f, 0.25f},    // a Bezier with its handles on the chord: the straight line
        {14, 5.0f, 0.5f},     //
        {14, 7.5f, 0.75f},    //
        {15, 1.0f, 2.0625f},  // Hermite: 0.5 p0 + 0.125 m0 + 0.5 p1 - 0.125 m1, m = slope x 2
        {15, 0.5f, 1.4296875f}, {16, 5.0f, 0.0f},  // an interpolation without a rule
        {17, 5.0f, 0.0f},                          // no curve
        {18, 5.0f, 0.0f},                          // a curve index past the curves
        {9, 5.0f, 0.0f},                           // outside the id range
        {19, 5.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(weight.evalWeight(c.mId, c.mFrame), c.mWeight, 1e-5f)
            << "id " << c.mId << " at " << c.mFrame;
    weight.unload();
    EXPECT_EQ(weight.evalWeight(10, 5.0f), 0.0f);
}

TEST_F(ShapeWeight, badFilesFailWithTheirPlaceAndLeaveNothing) {
    const std::string good = buildWeight(curveKinds());
    WeightDesc backwards = curveKinds();
    backwards.mFirstId = 19;
    WeightDesc wide = curveKinds();
    wide.mLastId = 3000000000u;
    std::string manyCurves = good;
    putValue<u16>(manyCurves, 6, 4000);
    std::string manyKeys = good;
    const u32 curveAt = rShapeWeight::kHeaderSize + 9 * 4;
    putValue<u32>(manyKeys, curveAt + 12 + 4, 100000);
    std::string magic = good;
    magic[0] = 'X';
    std::string version = good;
    putValue<u16>(version, 4, 3);
    std::vector<BadFile> cases = {{"wrong magic", magic, BadFile::kNoLine},
                                  {"version 3", version, BadFile::kNoLine},
                                  {"last id below the first", buildWeight(backwards), 16},
                                  {"an id range beyond the file", buildWeight(wide), 12},
                                  {"more curves than the file holds", manyCurves, 6},
                                  {"more keys than the file holds", manyKeys, s32(curveAt + 12 + 4)}};
    addCuts(cases, good, 6);
    rShapeWeight weight;
    weight.setPath("test\\weight");
    const u32 used = heapUsed();
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.mName);
        expectRefused(weight, c, "rShapeWeight: test\\weight");
        EXPECT_EQ(weight.getWeightNum(), 0u);
        EXPECT_EQ(weight.getFrameNum(), 0u);
        EXPECT_EQ(heapUsed(), used);
    }
}
