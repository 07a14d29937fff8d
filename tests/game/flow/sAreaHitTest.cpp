#include "sAreaHit.h"
#include "StageTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AreaHitFlagTest : public testing::Test {
protected:
    void SetUp() override { mpMain.reset(makeStageMain()); }
    void TearDown() override { mpMain.reset(); }
    std::unique_ptr<StageMain> mpMain;
};

}  // namespace

TEST_F(AreaHitFlagTest, eachKindReachesItsWordAndTheOthersReadClearAndChangeNothing) {
    struct Case {
        u32 mKind;
        u32* (*mWord)(StageMain&);  // null: no word
        bool mIsReadable;
    };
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
    constexpr u32 kMask = 0x80000000u >> (kBit % 32);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mKind);
        const auto word = [&] { return row.mWord ? *row.mWord(*mpMain) : 0u; };
        const u32 before = word();
        sAreaHit::flagControl(1, row.mKind, kBit);
        EXPECT_EQ(word(), row.mWord ? before | kMask : 0u);
        EXPECT_EQ(sAreaHit::flagCheck(1, row.mKind, kBit), row.mIsReadable);
        EXPECT_EQ(sAreaHit::flagCheck(0, row.mKind, kBit), !row.mIsReadable);
        EXPECT_FALSE(sAreaHit::flagCheck(2, row.mKind, kBit)) << "other modes are false";
        sAreaHit::flagControl(3, row.mKind, kBit);
        EXPECT_EQ(word(), row.mWord ? before | kMask : 0u) << "operations above 2 do nothing";
        sAreaHit::flagControl(2, row.mKind, kBit);
        EXPECT_EQ(word() & kMask, 0u);
        sAreaHit::flagControl(2, row.mKind, kBit);
        sAreaHit::flagControl(0, row.mKind, kBit);
        EXPECT_EQ(word() & kMask, 0u);
    }
    // Every other bank is untouched: only the named words changed, and they are back to clear.
    EXPECT_EQ(mpMain->mMissionEventFlag[8], 0u);
    EXPECT_EQ(mpMain->mGlobalEventFlag[1], 0u);
}
