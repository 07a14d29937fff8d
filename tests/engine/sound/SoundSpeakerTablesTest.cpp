/*
 * Fills the speaker tables in two ways, by converting speaker set documents and by borrowing ready
 * arrays, and checks the positions and gains worked out from them. The tables form a chain: a set
 * names a run of speakers, a speaker may name a curve, and a curve may name a run of points, with
 * kNone for an absent link. evaluate() follows the chain for one speaker, and the set's coordinate
 * value decides which matrices its position goes through. The last test takes a document through
 * save and load.
 */
#include "SoundSpeakerTables.h"
#include "SoundTestSupport.h"
#include "ZeMemoryStream.h"
#include "rSoundDirectionalCurveXml.h"
#include "rSoundSpeakerSetXml.h"

#include <cmath>

namespace {

using Tables = SoundSpeakerTables;

// The offset goes into row 3 because points are multiplied as row vectors; the view matrix further
// down is laid out the same way.
ZeMatrix translation(f32 x, f32 y, f32 z) {
    ZeMatrix m = ZeMatrix::identity();
    m.setRow(3, ZeVector3(x, y, z), 1.0f);
    return m;
}

class SoundSpeakerSet : public SoundHeapTest {
protected:
    void SetUp() override {
        SoundHeapTest::SetUp();
        // Curve A rises from 0.3 at angle 0 through 0.5 at a right angle to 0.9 at half a turn.
        // Curve B has no points and falls in a straight line from 1 to 0.
        mpCurveA = makeDirectional(0.3f, 0.9f, {{0.5f, 0.5f}});
        mpCurveB = makeDirectional(1.0f, 0.0f, {});
    }
    void TearDown() override {
        // The sets are released before the curves that setCurve() gave them.
        for (rSoundSpeakerSetXml* set : mSets)
            set->release();
        mpCurveA->release();
        mpCurveB->release();
        SoundHeapTest::TearDown();
    }
    // The fixture releases the set, so callers must not. The setting is a code and not a count: 1,
    // 2, 3 and 4 stand for 1, 2, 6 and 0 speakers.
    rSoundSpeakerSetXml* makeSet(u32 coordinate, u32 setting) {
        auto* set = new rSoundSpeakerSetXml;
        set->mCoordinate = coordinate;
        set->mSpeakerSetting = setting;
        mSets.push_back(set);
        return set;
    }

    rSoundDirectionalCurveXml* mpCurveA = nullptr;
    rSoundDirectionalCurveXml* mpCurveB = nullptr;
    std::vector<rSoundSpeakerSetXml*> mSets;
};

TEST_F(SoundSpeakerSet, conversionBuildsTheFourTablesWithSharedCurves) {
    rSoundSpeakerSetXml* two = makeSet(0, 2);
    two->mSpeakerPosition[0] = ZeVector3(1.0f, 2.0f, 3.0f);
    two->mSpeakerOrientation[0] = ZeVector3(0.0f, 90.0f, -180.0f);
    two->setCurve(0, mpCurveA);
    two->setCurve(1, mpCurveB);
    rSoundSpeakerSetXml* none = makeSet(1, 4);
    none->setCurve(0, mpCurveB);  // beyond the speakers in use: ignored
    rSoundSpeakerSetXml* six = makeSet(2, 3);
    six->setCurve(5, mpCurveA);
    rSoundSpeakerSetXml* one = makeSet(0, 1);

    const rSoundSpeakerSetXml* list[] = {two, none, six, one};
    Tables tables;
    ASSERT_TRUE(tables.convert(list, 4));
    ASSERT_EQ(tables.getSetNum(), 4u);
    ASSERT_EQ(tables.getSpeakerNum(), 2u + 0 + 6 + 1);
    // Curves are numbered in the order they are met, A as 0 and B as 1, and a curve used by
    // several speakers is stored once.
    ASSERT_EQ(tables.getCurveNum(), 2u);
    ASSERT_EQ(tables.getPointNum(), 1u);
    // Each first index is the sum of the speaker counts before it. The empty set keeps its row and
    // has the same first index, 2, as the set after it.
    const struct {
        u32 mCoordinate, mSpeakerNum, mFirst;
    } sets[] = {{0, 2, 0}, {1, 0, 2}, {2, 6, 2}, {0, 1, 8}};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(tables.getSet(i).mCoordinate, sets[i].mCoordinate) << i;
        EXPECT_EQ(tables.getSet(i).mSpeakerNum, sets[i].mSpeakerNum) << i;
        EXPECT_EQ(tables.getSet(i).mFirstSpeaker, sets[i].mFirst) << i;
    }
    const Tables::Speaker& first = tables.getSpeaker(0);
    EXPECT_EQ(first.mPosition[2], 3.0f);
    // Documents hold angles in degrees and the tables hold radians, so 90 becomes pi / 2.
    EXPECT_FLOAT_EQ(first.mOrientation[1], 1.5707963f);
    EXPECT_FLOAT_EQ(first.mOrientation[2], -3.1415927f);
    EXPECT_EQ(first.mCurve, 0u);
    EXPECT_EQ(tables.getSpeaker(1).mCurve, 1u);
    // The six-speaker set starts at 2, so its speaker 5 is record 7.
    EXPECT_EQ(tables.getSpeaker(7).mCurve, 0u);  // the six-speaker set shares curve A's record
    EXPECT_EQ(tables.getSpeaker(2).mCurve, Tables::kNone);
    EXPECT_EQ(tables.getCurve(0).mPointNum, 1u);
    EXPECT_EQ(tables.getCurve(0).mFirstPoint, 0u);
    // A curve without points has no run to start, so it gets kNone and not the next free index.
    EXPECT_EQ(tables.getCurve(1).mFirstPoint, Tables::kNone);
    EXPECT_FLOAT_EQ(tables.getCurve(0).mZeroRadianValue, 0.3f);
    EXPECT_FLOAT_EQ(tables.getPoint(0).mValue, 0.5f);
}

TEST_F(SoundSpeakerSet, speakersArePlacedForTheListenerAndWeighedByTheirCurve) {
    rSoundSpeakerSetXml* listener = makeSet(0, 3);
    // The fourth speaker sits on the listener and the sixth only 0.0001 away. That is too short to
    // give a direction, so both get a gain of 1, which curve A itself never reaches.
    const ZeVector3 positions[] = {{0, 0, -5}, {0, 0, 5}, {5, 0, 0}, {0, 0, 0}, {3, 0, -3}, {0, 1e-4f, 0}};
    for (u32 i = 0; i < 6; ++i) {
        listener->mSpeakerPosition[i] = positions[i];
        listener->setCurve(i, mpCurveA);
    }
    rSoundSpeakerSetXml* world = makeSet(1, 1);
    world->mSpeakerPosition[0] = ZeVector3(1.0f, 2.0f, 3.0f);
    world->setCurve(0, mpCurveB);
    rSoundSpeakerSetXml* emitter = makeSet(2, 1);
    emitter->mSpeakerPosition[0] = ZeVector3(1.0f, 2.0f, 3.0f);
    // Coordinate 7 is none of the three kinds above. Such a set still converts, but its position
    // comes back untouched and its curve is not applied.
    rSoundSpeakerSetXml* odd = makeSet(7, 1);
    odd->mSpeakerPosition[0] = ZeVector3(4.0f, 5.0f, 6.0f);
    odd->setCurve(0, mpCurveA);

    const rSoundSpeakerSetXml* list[] = {listener, world, emitter, odd};
    Tables tables;
    ASSERT_TRUE(tables.convert(list, 4));
    // The listener matrix turns world x into listener -z and world z into x, then moves 10 along -z.
    ZeMatrix view;
    // For the point (1, 2, 3) these rows give x = 3, y = 2 and z = -1 - 10 = -11.
    view.setRow(0, ZeVector3(0, 0, -1), 0);
    view.setRow(1, ZeVector3(0, 1, 0), 0);
    view.setRow(2, ZeVector3(1, 0, 0), 0);
    view.setRow(3, ZeVector3(0, 0, -10), 1);
    const ZeMatrix object = translation(5.0f, 0.0f, 0.0f);

    // Listener space, forward axis +z: a speaker ahead on -z faces the listener (angle 0), one behind faces
    // away (angle pi), one to the side is read at half a turn's half.
    const struct {
        u32 mSpeaker;
        f32 mGain;
    } gains[] = {{0, 0.3f}, {1, 0.9f}, {2, 0.5f}, {3, 1.0f}, {5, 1.0f}};
    for (const auto& g : gains) {
        const Tables::Placement placement = tables.evaluate(0, g.mSpeaker, object, view);
        EXPECT_EQ(placement.mPosition, positions[g.mSpeaker]) << g.mSpeaker;
        EXPECT_NEAR(placement.mGain, g.mGain, 1e-5f) << g.mSpeaker;
    }
    // Speaker 4 stands at 45 degrees, a quarter of the half turn. That is midway between 0.3 at
    // the start and 0.5 at the curve's point, so the gain is 0.4.
    EXPECT_NEAR(tables.evaluate(0, 4, object, view).mGain, 0.3f + 0.5f * (0.5f - 0.3f), 1e-5f);

    const Tables::Placement inWorld = tables.evaluate(1, 0, object, view);
    EXPECT_EQ(inWorld.mPosition, ZeVector3(3.0f, 2.0f, -11.0f));
    // Its forward axis (+z turned by the view) is listener +x; the listener sits at -(3, 2, -11) from it.
    const f32 cosine = -3.0f / std::sqrt(9.0f + 4.0f + 121.0f);
    // Without points, curve B gives one minus the angle's share of pi. The cosine is about -0.259
    // and the angle 1.833, which makes a gain of about 0.417.
    EXPECT_NEAR(inWorld.mGain, 1.0f - std::acos(cosine) / 3.14159265f, 1e-5f);
    // The object matrix comes before the view: x goes from 1 to 6, which the view turns into z =
    // -6 - 10 = -16.
    const Tables::Placement fromEmitter = tables.evaluate(2, 0, object, view);
    EXPECT_EQ(fromEmitter.mPosition, ZeVector3(3.0f, 2.0f, -16.0f));
    EXPECT_EQ(fromEmitter.mGain, 1.0f);  // no curve
    const Tables::Placement unknown = tables.evaluate(3, 0, object, view);
    EXPECT_EQ(unknown.mPosition, ZeVector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(unknown.mGain, 1.0f);

    // The curve by cosine, with its limits.
    EXPECT_EQ(tables.curveValue(0, 1.5f), 0.3f);
    // A cosine of 1.5, for which acos has no answer, gives the value at angle 0, and -1 gives
    // exactly the value at pi.
    EXPECT_EQ(tables.curveValue(0, -1.0f), 0.9f);
    EXPECT_NEAR(tables.curveValue(0, std::cos(0.25f * 3.14159265f)), 0.4f, 1e-5f);
    // Three quarters is midway between the point at 0.5 and the end of the curve, so the value is
    // (0.5 + 0.9) / 2.
    EXPECT_NEAR(tables.curveValue(0, std::cos(0.75f * 3.14159265f)), 0.7f, 1e-5f);
}

TEST_F(SoundSpeakerSet, borrowedTablesHaveEveryIndexChecked) {
    // Set 0 uses speakers 0 and 1, and set 1 uses speaker 2. The speaker without a curve and the
    // curve without points must pass, as kNone means no link and is not checked as an index.
    const Tables::Set sets[] = {{0, 2, 0}, {1, 1, 2}};
    const Tables::Speaker speakers[] = {
        {{0, 0, 1}, {0, 0, 0}, 0}, {{0, 0, 1}, {0, 0, 0}, Tables::kNone}, {{1, 0, 0}, {0, 0, 0}, 1}};
    const Tables::Curve curves[] = {{2, 1.0f, 0.0f, 0}, {0, 1.0f, 1.0f, Tables::kNone}};
    const Tables::Point points[] = {{0.25f, 0.5f}, {0.75f, 0.5f}};
    Tables tables;
    u32 table = 9;
    u32 index = 9;
    // This success fills the tables, so the first failure below can show that a refused borrow()
    // empties them.
    EXPECT_TRUE(tables.borrow(sets, 2, speakers, 3, curves, 2, points, 2, table, index));
    EXPECT_EQ(tables.getSpeaker(2).mCurve, 1u);
    // Each row makes one table a record too short. mTable is the table holding the broken link, 0
    // for sets, 1 for speakers and 2 for curves, and mIndex is the record in it.
    const struct {
        u32 mSetNum, mSpeakerNum, mCurveNum, mPointNum;
        u32 mTable, mIndex;
    } cases[] = {
        {2, 2, 2, 2, 0, 1},  // set 1's speaker past table B
        {2, 3, 1, 2, 1, 2},  // speaker 2's curve past table C
        {2, 3, 2, 1, 2, 0},  // curve 0's points past table D
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(tables.borrow(sets, c.mSetNum, speakers, c.mSpeakerNum, curves, c.mCurveNum, points,
                                   c.mPointNum, table, index));
        EXPECT_EQ(table, c.mTable);
        EXPECT_EQ(index, c.mIndex);
        EXPECT_EQ(tables.getSetNum(), 0u);
    }
}

TEST_F(SoundSpeakerSet, theDocumentKeepsItsFieldsAndIsReadWhateverItsName) {
    rSoundSpeakerSetXml* set = makeSet(2, 3);
    set->mSpeakerPosition[4] = ZeVector3(1.5f, -2.0f, 0.25f);
    set->mSpeakerOrientation[5] = ZeVector3(10.0f, 20.0f, 30.0f);
    ZeMemoryStream out;
    ASSERT_TRUE(set->save(out));
    std::string document(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
    const size_t name = document.find("name=\"SoundSpeakerSet\"");
    ASSERT_NE(name, std::string::npos);
    // The 22 characters are the whole name attribute searched for above, so the rest of the
    // document stays as saved.
    document.replace(name, 22, "name=\"SomethingElse\"");
    // The copy starts with another coordinate and setting, so the values matched below can only
    // come from load().
    rSoundSpeakerSetXml* copy = makeSet(0, 0);
    ZeMemoryStream in(document.data(), u32(document.size()), ZeMemoryStream::AccessRead);
    ASSERT_TRUE(copy->load(in));
    EXPECT_EQ(copy->mCoordinate, 2u);
    EXPECT_EQ(copy->getSpeakerNum(), 6u);
    EXPECT_EQ(copy->mSpeakerPosition[4], ZeVector3(1.5f, -2.0f, 0.25f));
    EXPECT_EQ(copy->mSpeakerOrientation[5], ZeVector3(10.0f, 20.0f, 30.0f));
    ZeMemoryStream native;
    EXPECT_FALSE(copy->saveNative(native));
}

}  // namespace
