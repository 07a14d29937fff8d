/*
 * Checks sets of directional curves, which turn an angle from 0 to 1 into a value. The fixture
 * bakes one set with a repeated number, a shared curve and an entry without a curve, and one table
 * of expected values is applied to it after baking, after a native save and load, and after each
 * failed load. The last test covers the XML curve files themselves.
 */
#include "rSoundDirectionalSet.h"

#include "SoundTestSupport.h"
#include "ZeMemoryStream.h"
#include "rSoundDirectionalCurveXml.h"
#include <memory>

namespace {

// A null curve is allowed and makes an entry that answers 1.0 at the angles tested.
void addDirectionalEntry(rSoundDirectionalSetXml& set, u32 id, rSoundDirectionalCurveXml* curve) {
    auto* entry = new rSoundDirectionalSetXml::Curve;
    entry->mID = id;
    entry->setCurve(curve);
    set.mCurveLists.add(entry);
}

class SoundDirectionalSet : public SoundHeapTest {
protected:
    void SetUp() override {
        // The base class comes first, so that everything made below falls within the heap check.
        SoundHeapTest::SetUp();
        // Points: the first is 0.005 from the start with its value (dropped), then two that move.
        mpCone = makeDirectional(1.0f, 0.2f, {{0.005f, 1.0f}, {0.25f, 1.0f}, {0.5f, 0.4f}});
        mpFlat = makeDirectional(0.5f, 0.9f, {});
        mpSet = std::make_unique<rSoundDirectionalSetXml>();
        rSoundDirectionalSetXml& set = *mpSet;
        set.mCurveLists.setAutoDelete(true);
        addDirectionalEntry(set, 7, mpCone);
        addDirectionalEntry(set, 2, nullptr);
        addDirectionalEntry(set, 9, mpFlat);
        // The numbers are unsorted, 7 appears twice with different curves, and one curve serves
        // both 7 and 5. The tests below depend on this order.
        addDirectionalEntry(set, 5, mpCone);
        addDirectionalEntry(set, 7, mpFlat);
        set.bake();
    }
    void TearDown() override {
        // The set goes first, with the references of its entries, then the fixture's own
        // references, and only then are the heaps checked.
        mpSet.reset();
        mpCone->release();
        mpFlat->release();
        SoundHeapTest::TearDown();
    }

    rSoundDirectionalCurveXml* mpCone = nullptr;
    rSoundDirectionalCurveXml* mpFlat = nullptr;
    std::unique_ptr<rSoundDirectionalSetXml> mpSet;  // made and dropped inside the checked heaps' lifetime
};

// Angles outside 0 to 1 take the nearest end value. Number 7 at 0.375 lies halfway between (0.25,
// 1.0) and (0.5, 0.4), so 0.7; the second entry numbered 7 would give 0.65 there. Number 4 is in
// no entry and answers 1.0.
void expectValues(const rSoundDirectionalSet& set) {
    const struct {
        u32 mId;
        f32 mAngle;
        f32 mExpected;
    } cases[] = {
        {7, 0.0f, 1.0f},  {7, -1.0f, 1.0f},  {7, 1.0f, 0.2f},  {7, 2.0f, 0.2f},   {7, 0.125f, 1.0f},
        {7, 0.25f, 1.0f}, {7, 0.375f, 0.7f}, {7, 0.75f, 0.3f}, {5, 0.375f, 0.7f}, {9, 0.5f, 0.7f},
        {9, 0.0f, 0.5f},  {2, 0.5f, 1.0f},   {2, 0.0f, 1.0f},  {2, 1.0f, 1.0f},   {4, 0.5f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(set.getValue(c.mId, c.mAngle), c.mExpected, 1e-6f)
            << "id " << c.mId << " at " << c.mAngle;
}

TEST_F(SoundDirectionalSet, bakedEntriesAnswerByAngleAndTheFirstNumberWins) {
    expectValues(*mpSet);
    // The entries stay in list order, including the repeated number and the one without a curve,
    // so the indexes below are list positions.
    EXPECT_EQ(mpSet->getEntryNum(), 5u);
    EXPECT_EQ(mpSet->getCurveNum(), 2u);
    const auto* cone = mpSet->getEntryCurve(0);
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(mpSet->getEntryCurve(3), cone);
    EXPECT_EQ(mpSet->getEntryCurve(1), nullptr);
    EXPECT_EQ(cone->mPointNum, 2u);
    EXPECT_EQ(mpSet->getPoints(*mpSet->getEntryCurve(2)), nullptr);
    // An empty list leaves the tables as they were.
    mpSet->mCurveLists.clear();
    mpSet->bake();
    expectValues(*mpSet);
}

TEST_F(SoundDirectionalSet, nativeFilesRoundTripWithSharedRecords) {
    std::string good = savedBy<rSoundDirectionalSet>(*mpSet);
    // A 16-byte header, five 8-byte entries, two 16-byte curve records and the cone's two 8-byte
    // points: 104 bytes. The shared curve is written once.
    ASSERT_EQ(good.size(), 16u + 5 * 8 + 2 * 16 + 2 * 8);
    rSoundDirectionalSet loaded;
    ASSERT_TRUE(loadBytes(loaded, good));
    expectValues(loaded);
    EXPECT_EQ(loaded.getEntry(0).mCurve.raw(), loaded.getEntry(3).mCurve.raw());
    EXPECT_EQ(loaded.getEntry(1).mCurve.raw(), rSoundDirectionalSet::kNone);
    EXPECT_EQ(savedBy<rSoundDirectionalSet>(loaded), good);

    // The records start at byte 56 and the points at 88. Three points would end at 112, past the
    // 104 bytes of the file. The offset curvesAt + 4 is aligned and inside the file but is not the
    // start of a record, so a plain range check would let it through.
    const u32 curvesAt = 16 + 5 * 8;
    const struct {
        const char* mWhat;
        u32 mOffset;
        u32 mValue;
    } cases[] = {
        {"magic", 0, 0x54534454},
        {"version 2", 4, 2},
        {"version 4", 4, 4},
        {"entry count in the billions", 8, 3000000000u},
        {"curve count in the billions", 12, 3000000000u},
        {"entry curve past the file", 16 + 4, 0x100000},
        {"entry curve between records", 16 + 4, curvesAt + 4},
        {"points past the file", curvesAt + 12, 0x100000},
        {"points misaligned", curvesAt + 12, curvesAt + 32 + 1},
        {"point count past the file", curvesAt, 3},
        {"points missing for a count", curvesAt + 16, 1},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        setU32(bytes, c.mOffset, c.mValue);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(loadBytes(loaded, bytes)) << c.mWhat;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("at byte"), std::string::npos) << c.mWhat;
        // The values are checked after each failure, because a rejected file must not disturb the
        // tables already loaded.
        expectValues(loaded);
    }
    testing::internal::CaptureStdout();
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::string bytes = good.substr(0, cut);
        EXPECT_FALSE(loadBytes(loaded, bytes)) << "cut at " << cut;
    }
    testing::internal::GetCapturedStdout();
    expectValues(loaded);
}

TEST_F(SoundDirectionalSet, curveFilesKeepFourCurvesAndTheFourthStandsInWhileEnabled) {
    ZeMemoryStream out;
    ASSERT_TRUE(mpCone->save(out));
    std::string document(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
    EXPECT_NE(document.find("name=\"SoundDirectionalCurve\""), std::string::npos);
    rSoundDirectionalCurveXml copy;
    ASSERT_TRUE(loadBytes(copy, document));
    ASSERT_EQ(copy.mCurves.getLength(), 4u);
    EXPECT_EQ(copy.getEffectiveCurve(), copy.getCurve(0));
    // The curve file keeps the three points as given; the one that moves nothing is dropped only
    // when a set is baked.
    EXPECT_EQ(copy.getCurve(0)->getPointNum(), 3u);
    EXPECT_FLOAT_EQ(copy.getCurve(0)->mPiRadianValue, 0.2f);
    copy.getCurve(3)->mEnable = true;
    EXPECT_EQ(copy.getEffectiveCurve(), copy.getCurve(3));
    // Unloading empties the curves, but the first one can still be asked for its points.
    copy.unload();
    EXPECT_EQ(copy.getCurve(0)->getPointNum(), 0u);
    ZeMemoryStream native;
    EXPECT_FALSE(copy.saveNative(native));
}

}  // namespace
