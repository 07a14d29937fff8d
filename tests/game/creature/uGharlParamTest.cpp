/*
 * Pins the tuning values of sixteen creature records, so that a change to one of them cannot slip
 * in unnoticed. Each row of the table names a record and the values expected in it, and a single
 * test compares them field by field. Someone who changes a record on purpose has to change its row
 * as well.
 */
#include "uGh00.h"
#include "uGh01.h"
#include "uGh04.h"
#include "uGh09.h"
#include "uGh0B.h"
#include "uGh0D.h"
#include "uGh0f.h"
#include "uGh11.h"
#include "uGh13.h"
#include "uGh15.h"
#include "uGh18.h"
#include "uGh21.h"
#include "uGh30.h"

#include <gtest/gtest.h>

namespace {

// Rows are filled by position, so this field order is also the column order of the table. Swapping
// two fields of the same type would still compile and compare the wrong values.
struct ParamCase {
    const cCharParamData* mpParam;
    s32 mLifeMax;
    s32 mEnergyMax;
    s16 mWeight;
    u8 mAnchorReaction;
    // Unsigned, because two rows hold 0xFFFFFFFF, which does not fit a signed 32-bit field.
    u32 mDestructionLevel;
    s16 mShrinkPointRecover;
    s32 mFarRange;
    u16 mViewAngle;
    s16 mFearValue;
    s16 mCoreRatio[3];
    u16 mDefeatScore;
    u16 mSecondScore;
    // Only the first entry of the part life and score lists is covered; the other parts are not
    // compared.
    s32 mFirstPartLife;
    u16 mFirstPartScore;
};

// The record, its life, energy, weight, anchor, destruction, shrink recovery, far range, view angle, fear,
// core ratios, defeat and second score, then the first part's life and break score.
const ParamCase kCases[] = {
    {&uGh00::sParam, 18000, 350, 1500, 3, 95863, 4, 2000, 1024, 0, {400, 150, 100}, 200, 200, 0, 150},
    {&uGh01::sParam, 35, 10, 1, 1, 0x04017F77, 1, 11000, 0x600, 10, {150, 150, 150}, 5, 5, 0, 0},
    {&uGh04::sParam, 10000, 2500, 4500, 3, 13942, 1, 10000, 4096, 0, {150, 150, 150}, 3000, 3000, 3000, 3000},
    {&uGh09::sParam, 7500, 150, 1500, 3, 0x3676, 10, 8000, 1024, 0, {150, 150, 150}, 300, 300, 800, 0},
    {&uGhA2::sParamA2, 16500, 150, 1500, 3, 0x3676, 10, 8000, 1024, 0, {150, 150, 150}, 300, 300, 0, 0},
    {&uGh0B::sParam, 180, 15, 3, 1, 0x17F77, 1, 2000, 1365, 50, {1000, 150, 150}, 5, 5, 0, 0},
    {&uGh0D::sParam, 1500, 200, 1000, 0, 0x17F77, 0, 3000, 4096, 0, {1000, 100, 100}, 50, 50, 0, 0},
    {&uGh0f::sParam, 450, 200, 333, 3, 0x17677, 1, 5000, 4096, 0, {150, 150, 0}, 0, 0, 0, 0},
    {&uGh11::sParam, 6000, 400, 8000, 3, 0x3676, 15, 8000, 1024, 0, {150, 150, 150}, 800, 800, 1200, 0},
    {&uGhA4::sParamA4, 19500, 400, 8000, 3, 0x3676, 15, 8000, 1024, 0, {150, 150, 150}, 800, 800, 1200, 0},
    {&uGh13::sParam, 32000, 2500, 30000, 0, 0, 30, 12000, 2048, 0, {100, 100, 100}, 10000, 5000, 3200, 0},
    {&uGh15::sParam15, 9000, 200, 3000, 3, 0x3676, 10, 8000, 1024, 0, {150, 150, 150}, 500, 500, 1000, 0},
    {&uGhA3::sParamA3, 18000, 300, 3000, 3, 0x3676, 10, 8000, 1024, 0, {150, 150, 150}, 500, 500, 1000, 0},
    {&uGh18::sParam, 4000, 300, 500, 1, 0, 10, 4000, 1024, 0, {100, 100, 100}, 300, 300, 800, 100},
    {&uGh21::sParam, 1200, 120, 1000, 0, 0xFFFFFFFF, 0, 0, 4096, 0, {100, 100, 100}, 300, 0, 0, 0},
    {&uGh30::sParam, 100, 0, 1000, 0, 0xFFFFFFFF, 0, 0, 0, 0, {100, 100, 100}, 0, 0, 0, 0},
};

}  // namespace

TEST(GharlParam, eachMembersRecordHoldsItsOwnValuesAndLeavesTheDecaysSpiritAndGuardAtZero) {
    for (const ParamCase& c : kCases) {
        // The row number comes from the distance between addresses, which works only while c is a
        // reference into the table and not a copy.
        SCOPED_TRACE(testing::Message() << "row " << (&c - kCases));
        const cCharParamData& p = *c.mpParam;
        EXPECT_EQ(p.mLifeMax, c.mLifeMax);
        EXPECT_EQ(p.mEnergyMax, c.mEnergyMax);
        EXPECT_EQ(p.mWeight, c.mWeight);
        EXPECT_EQ(p.mAnchorReaction, c.mAnchorReaction);
        EXPECT_EQ(p.mDestructionLevel, c.mDestructionLevel);
        EXPECT_EQ(p.mShrinkPointRecover, c.mShrinkPointRecover);
        // The last of three ranges is compared; a change to the first two goes unnoticed here.
        EXPECT_EQ(p.mAttackRange[2], c.mFarRange);
        EXPECT_EQ(p.mViewAngle, c.mViewAngle);
        EXPECT_EQ(p.mFearValue, c.mFearValue);
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(p.mCoreRatio[i], c.mCoreRatio[i]) << i;
        EXPECT_EQ(p.mDefeatScore, c.mDefeatScore);
        EXPECT_EQ(p.mSecondScore, c.mSecondScore);
        EXPECT_EQ(p.mPartsLife[0], c.mFirstPartLife);
        EXPECT_EQ(p.mPartsBreakScore[0], c.mFirstPartScore);
        // These five are expected to be zero in all the records, so they have no column. A record
        // that needs one of them would have to move it into the table.
        EXPECT_EQ(p.mSpirit, 0);
        EXPECT_EQ(p.mEnergyNmlDec, 0);
        EXPECT_EQ(p.mEnergyNmlDecTimerMax, 0);
        EXPECT_EQ(p.mLifeNmlDec, 0);
        EXPECT_EQ(p.mAutoGuardRatio, 0);
    }
}
