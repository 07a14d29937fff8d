/*
 * Checks the area hit code in two halves: reading and writing numbered event flags, and deciding
 * whether a position hits a layout record. Flag tests write through flagControl, then read the
 * result both through flagCheck and straight from the StageMain word, so a matching error in both
 * functions still shows. Hit tests build a record with sphere() or prism() and pass it to
 * testRecord, first varying the position and then the group and flag conditions. The last test
 * follows one bit of mSystemFlag through cleanup and deletion.
 */
#include "sAreaHit.h"
#include "StageTestSupport.h"
#include "rAreaHitLayout.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The calls under test are given no StageMain, yet their effects are read from this one, so it
// must exist before the test body runs. Making it anew for each test keeps flags set by one test
// out of the next.
class AreaHitFlagTest : public testing::Test {
protected:
    void SetUp() override { mpMain.reset(makeStageMain()); }
    void TearDown() override { mpMain.reset(); }
    std::unique_ptr<StageMain> mpMain;
};

TEST_F(AreaHitFlagTest, eachKindReachesItsWordAndTheOthersReadClearAndChangeNothing) {
    struct Case {
        u32 mKind;
        u32* (*mWord)(StageMain&);  // null: no word
        bool mIsReadable;
    };
    // Kinds 0 to 7 pick a global word, 8 to 15 the mission word at kind minus 8, and 24 to 27 a
    // single word each. Kind 35 is the odd one: flagControl writes it, but flagCheck reads it as
    // clear.
    const Case cases[] = {
        {0, [](StageMain& m) { return &m.mGlobalEventFlag[0]; }, true},
        {7, [](StageMain& m) { return &m.mGlobalEventFlag[7]; }, true},
        {8, [](StageMain& m) { return &m.mMissionEventFlag[0]; }, true},
        {15, [](StageMain& m) { return &m.mMissionEventFlag[7]; }, true},
        {16, nullptr, false},
        {23, nullptr, false},
        {24, [](StageMain& m) { return &m.mSystemFlag; }, true},
        {25, [](StageMain& m) { return &m.mStatusFlag; }, true},
        {26, [](StageMain& m) { return &m.mStopMoveFlag[0]; }, true},
        {27, [](StageMain& m) { return &m.mStopTransFlag[0]; }, true},
        {28, nullptr, false},
        {34, nullptr, false},
        {35, [](StageMain& m) { return &m.mDataBoxFlag; }, false},
        {36, nullptr, false},
    };
    constexpr u32 kBit = 35;  // bit numbers count modulo 32
    // Bit 0 is the most significant. Here 35 % 32 = 3, so the mask is 0x80000000 >> 3 =
    // 0x10000000.
    constexpr u32 kMask = 0x80000000u >> (kBit % 32);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mKind);
        const auto word = [&] { return row.mWord ? *row.mWord(*mpMain) : 0u; };
        const u32 before = word();
        sAreaHit::flagControl(1, row.mKind, kBit);
        EXPECT_EQ(word(), row.mWord ? before | kMask : 0u);
        EXPECT_EQ(sAreaHit::flagCheck(1, row.mKind, kBit), row.mIsReadable);
        // Mode 0 asks for a clear bit, so it holds for kinds that cannot be read, even for 35 just
        // after its bit was set.
        EXPECT_EQ(sAreaHit::flagCheck(0, row.mKind, kBit), !row.mIsReadable);
        EXPECT_FALSE(sAreaHit::flagCheck(2, row.mKind, kBit)) << "other modes are false";
        sAreaHit::flagControl(3, row.mKind, kBit);
        EXPECT_EQ(word(), row.mWord ? before | kMask : 0u) << "operations above 2 do nothing";
        sAreaHit::flagControl(2, row.mKind, kBit);
        EXPECT_EQ(word() & kMask, 0u);
        sAreaHit::flagControl(2, row.mKind, kBit);
        // Nothing is checked between this call and the one before, so the test fixes only that the
        // bit is clear after the pair.
        sAreaHit::flagControl(0, row.mKind, kBit);
        EXPECT_EQ(word() & kMask, 0u);
    }
    // Every other bank is untouched: only the named words changed, and they are back to clear.
    EXPECT_EQ(mpMain->mMissionEventFlag[8], 0u);
    EXPECT_EQ(mpMain->mGlobalEventFlag[1], 0u);
}

using Data = rAreaHitLayout::LayoutData;

Data sphere(f32 radius) {
    Data data;
    data.mShape = sAreaHit::ShapeSphere;
    data.mSetPos[0] = {0.0f, 0.0f, 0.0f};
    data.mRadius = radius;
    return data;
}

/// The square 0..100 in x and z from y 0 to 50, its corners in the winding the tests take as inside.
Data prism(bool reversed = false) {
    Data data;
    data.mShape = sAreaHit::ShapePrism;
    // The winding decides which side counts as inside, so reversing the order makes the same
    // square miss even at its middle.
    const ZeVector3 corners[4] = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};
    for (u32 i = 0; i < 4; ++i)
        data.mSetPos[i] = corners[reversed ? 3 - i : i];
    data.mPosY = 0.0f;
    data.mHeight = 50.0f;
    return data;
}

TEST_F(AreaHitFlagTest, volumesHitOnTheirBoundsAndMissOneUnitFurther) {
    struct Case {
        const char* mpName;
        Data mData;
        ZeVector3 mPosition;
        bool mIsHit;
    };
    // Shapes 0 and 3 keep otherwise valid sphere and prism data and are tested at points inside
    // them, so only the shape number can cause the miss.
    Data shape0 = sphere(100.0f);
    shape0.mShape = 0;
    Data shape3 = prism();
    shape3.mShape = 3;
    // Bounds are inclusive. The point (60, 0, 80) lies exactly 100 from the centre, as 3600 + 6400
    // = 10000, and the prism includes both y 0 and y 50.
    const Case cases[] = {
        {"sphere at its radius", sphere(100.0f), {60, 0, 80}, true},
        {"sphere one unit further", sphere(100.0f), {0, 0, 101}, false},
        {"prism inside", prism(), {50, 25, 50}, true},
        {"prism on its floor", prism(), {50, 0, 50}, true},
        {"prism at its top", prism(), {50, 50, 50}, true},
        {"prism above its top", prism(), {50, 51, 50}, false},
        {"prism below its floor", prism(), {50, -1, 50}, false},
        {"prism on the edge x 0", prism(), {0, 10, 50}, true},
        {"prism outside x 0", prism(), {-1, 10, 50}, false},
        {"prism on the edge x 100", prism(), {100, 10, 50}, true},
        {"prism outside x 100", prism(), {101, 10, 50}, false},
        {"prism on the edge z 0", prism(), {50, 10, 0}, true},
        {"prism outside z 0", prism(), {50, 10, -1}, false},
        {"prism on the edge z 100", prism(), {50, 10, 100}, true},
        {"prism outside z 100", prism(), {50, 10, 101}, false},
        {"the other winding", prism(true), {50, 10, 50}, false},
        {"shape 0", shape0, {0, 0, 0}, false},
        {"shape 3", shape3, {50, 10, 50}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mpName);
        EXPECT_EQ(sAreaHit::testRecord(row.mData, row.mPosition, true, true), row.mIsHit);
    }
}

TEST_F(AreaHitFlagTest, theGroupAndFlagConditionsMustHoldForARecordToHit) {
    // The empty position passed below is the sphere's centre, so the shape test passes and the
    // conditions alone decide.
    Data data = sphere(10.0f);
    data.mCheck = sAreaHit::CheckGroup;
    EXPECT_FALSE(sAreaHit::testRecord(data, {}, false, true)) << "another group";
    EXPECT_TRUE(sAreaHit::testRecord(data, {}, true, true));
    EXPECT_TRUE(sAreaHit::testRecord(data, {}, false, false)) << "the area sets do not test the group";
    data.mCheck = sAreaHit::CheckFlag1 | sAreaHit::CheckFlag2;
    data.mFlag1Ctrl = 1;  // set
    data.mFlag1Kind = 8;
    data.mFlag1No = 3;
    data.mFlag2Ctrl = 0;  // clear
    data.mFlag2Kind = 24;
    data.mFlag2No = 0;
    EXPECT_FALSE(sAreaHit::testRecord(data, {}, true, true));
    // Kind 8 with number 3 is this word's bit 0x80000000 >> 3, so the first condition now holds
    // along with the second.
    mpMain->mMissionEventFlag[0] = 0x10000000;
    EXPECT_TRUE(sAreaHit::testRecord(data, {}, true, true));
    mpMain->mSystemFlag |= 0x80000000;
    EXPECT_FALSE(sAreaHit::testRecord(data, {}, true, true)) << "the second condition fails";
    data.mFlag2Kind = 40;
    EXPECT_TRUE(sAreaHit::testRecord(data, {}, true, true)) << "kinds above 35 read clear";
}

TEST_F(AreaHitFlagTest, theCleanupAndTheDestructionBothClearTheAreaHitBitOfTheSystemFlag) {
    sAreaHit* const running = sAreaHit::spInstance;
    for (const bool destroyOnly : {false, true}) {
        auto* hits = new sAreaHit;
        mpMain->mSystemFlag |= sAreaHit::kSystemAreaHitFlag | 0x4;
        if (!destroyOnly) {
            hits->cleanup();
            EXPECT_EQ(mpMain->mSystemFlag & sAreaHit::kSystemAreaHitFlag, 0u) << "cleanup";
            // Set again so that the deletion has to clear the bit itself, not inherit the result
            // of cleanup.
            mpMain->mSystemFlag |= sAreaHit::kSystemAreaHitFlag;
        }
        delete hits;
        EXPECT_EQ(mpMain->mSystemFlag & sAreaHit::kSystemAreaHitFlag, 0u) << destroyOnly;
        EXPECT_NE(mpMain->mSystemFlag & 0x4, 0u) << "other bits stay";
    }
    // Puts back the pointer saved before the loop, so objects made and deleted here leave no trace
    // in it for later tests.
    sAreaHit::spInstance = running;
}

}  // namespace
