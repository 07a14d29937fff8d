/*
 * Checks the character parameter block against hand-worked numbers: loading a record, publishing
 * properties, gauges, part life, energy and life decay, and the sight, detection, hearing and
 * awareness tests. Loading, publishing and plain arithmetic run on a bare block, while decay over
 * frames and sight against obstacles first create a main object for its clock, difficulty, physics
 * and battle systems. Within a test the block, clock and difficulty carry over from step to step,
 * so the order of the steps matters. Limits are probed from both sides, since most mistakes here
 * would be a wrong comparison at the edge.
 */
#include "cCharParam.h"
#include "CharacterTestSupport.h"
#include "ZeGeometry.h"
#include "ZeProperty.h"
#include "sBattle.h"
#include "sHavok.h"
#include "sNetwork.h"
#include "uCharacter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Radians in one 12-bit angle unit, 2 pi / 4096, so 1024 units make a quarter turn.
constexpr f32 kAngleStep = 0.0015339808f;

/// A record whose items all differ.
cCharParamData distinctRecord() {
    // Zeroed first, so an item added to the record later starts at 0 here instead of holding
    // garbage.
    cCharParamData d = {};
    d.mLifeMax = 5000;
    d.mEnergyMax = 6000;
    d.mWeight = 3;
    d.mAnchorReaction = 4;
    d.mDestructionLevel = 0x55;
    // From here on a scalar holds its item number, counted in the order of these assignments, and
    // an array element holds ten times that number plus its index. So mCoreRatio[1] of item 33 is
    // 331, and a value that lands in the wrong field tells where it came from.
    d.mShrinkPointMax = 6;
    d.mShrinkPointRecover = 7;
    d.mBlownPointMax = 8;
    d.mBlownPointRecover = 9;
    for (u32 i = 0; i < 32; ++i)
        d.mPartsLife[i] = s32(100 + i);
    d.mSpirit = 11;
    d.mEnergyNmlDec = 12;
    d.mEnergyNmlDecTimerMax = 13;
    d.mEnergyColdDec = 14;
    d.mEnergyColdDecTimerMax = 15;
    d.mLifeNmlDec = 16;
    d.mLifeNmlDecTimerMax = 17;
    d.mLifeColdDec = 18;
    d.mLifeColdDecTimerMax = 19;
    d.mAttackRange[0] = 200;
    d.mAttackRange[1] = 201;
    d.mAttackRange[2] = 202;
    d.mViewRange = 21;
    d.mViewAngle = 22;
    d.mDetectionRange = 23;
    d.mLostTimeLimit = 24;
    d.mCoreHitEnergyValue = 25;
    d.mDieEnergyValue = 26;
    d.mFearValue = 27;
    d.mFearLimit = 28;
    d.mTerritory = 29;
    d.mAutoGuardRatio = 30;
    d.mHearingRange = 31;
    d.mPatrolArea = 32;
    d.mCoreRatio[0] = 330;
    d.mCoreRatio[1] = 331;
    d.mCoreRatio[2] = 332;
    d.mDefeatScore = 34;
    d.mSecondScore = 35;
    for (u32 i = 0; i < 32; ++i)
        d.mPartsBreakScore[i] = u16(360 + i);
    return d;
}

/// The direction at `units` 12-bit units from +Z toward +X, `distance` away from the origin.
ZeVector3 atAngle(f32 units, f32 distance) {
    // Yaw is measured from +Z, hence sine on x and cosine on z: atAngle(1024, 500) is about (500,
    // 0, 0). The offset has no height, so adding it to an eye position keeps the sight line level.
    const f32 a = units * kAngleStep;
    return ZeVector3(std::sin(a), 0.0f, std::cos(a)) * distance;
}

}  // namespace

// Fills a block from a record of distinct values and compares field by field, so two swapped
// fields can't cancel out. Current values and countdowns have to start at their maximum or period
// as well, which is why 6, 8, 13 and 17 appear twice.
TEST(CharParam, aRecordGoesIntoTheBlockAsItsItemsRouteThem) {
    cCharParam block;
    // Dirties the state that loading has to reset. On a fresh block the checks for fear 0 and
    // unbroken parts would pass even if set() left those fields alone.
    block.mFearValue = 9;
    block.mIsPartsBreak[5] = true;
    block.mIsPartsBreakReported[6] = 1;
    const cCharParamData d = distinctRecord();
    ASSERT_TRUE(block.set(&d));
    // The table copies the values when it is built, so it has to come after set(). Everything is
    // widened to s64 for one common loop; the f32 timers need the explicit cast because braces
    // reject a narrowing conversion.
    const struct {
        const char* name;
        s64 actual, expected;
    } fields[] = {
        {"weight", block.mWeight, 3},
        {"anchor reaction", block.mAnchorReaction, 4},
        {"destruction level", block.mDestructionLevel, 0x55},
        {"shrink point", block.mShrinkPoint, 6},
        {"shrink maximum", block.mShrinkPointMax, 6},
        {"shrink recover", block.mShrinkPointRecover, 7},
        {"blown point", block.mBlownPoint, 8},
        {"blown maximum", block.mBlownPointMax, 8},
        {"blown recover", block.mBlownPointRecover, 9},
        {"spirit", block.mSpirit, 11},
        {"energy decrement", block.mEnergyNmlDec, 12},
        {"energy period", s64(block.mEnergyNmlDecTimerMax), 13},
        {"energy countdown", s64(block.mEnergyDecTimer), 13},
        {"cold energy decrement", block.mEnergyColdDec, 14},
        {"cold energy period", s64(block.mEnergyColdDecTimerMax), 15},
        {"life decrement", block.mLifeNmlDec, 16},
        {"life period", s64(block.mLifeNmlDecTimerMax), 17},
        {"life countdown", s64(block.mLifeDecTimer), 17},
        {"cold life decrement", block.mLifeColdDec, 18},
        {"cold life period", s64(block.mLifeColdDecTimerMax), 19},
        {"near range", block.mAttackRangeNear, 200},
        {"middle range", block.mAttackRangeMiddle, 201},
        {"far range", block.mAttackRangeFar, 202},
        {"view range", block.mViewRange, 21},
        {"view angle", block.mViewAngle, 22},
        {"detection range", block.mDetectionRange, 23},
        {"lost time limit", block.mLostTimeLimit, 24},
        {"core hit energy", block.mCoreHitEnergyValue, 25},
        {"die energy", block.mDieEnergyValue, 26},
        {"fear (item 27 is not read)", block.mFearValue, 0},
        {"fear limit", block.mFearLimit, 28},
        {"territory", block.mTerritory, 29},
        {"auto guard", block.mAutoGuardRatio, 30},
        {"hearing range", block.mHearingRange, 31},
        {"patrol area", block.mPatrolArea, 32},
        {"core damage ratio", block.mCoreDamageRatio, 330},
        {"core shrink ratio", block.mCoreShrinkRatio, 331},
        {"core blown ratio", block.mCoreBlownRatio, 332},
        {"defeat score", block.mDefeatScore, 34},
        {"second score", block.mSecondScore, 35},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.actual, f.expected) << f.name;
    for (u32 i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(block.mPartsLife[i], s32(100 + i));
        // One record item feeds both the current life and its maximum, so each part starts at full
        // life.
        EXPECT_EQ(block.mPartsLifeMax[i], s32(100 + i));
        EXPECT_EQ(block.mPartsBreakScore[i], u16(360 + i));
        EXPECT_FALSE(block.mIsPartsBreak[i]);
        EXPECT_EQ(block.mIsPartsBreakReported[i], 0);
    }

    // A null record changes nothing.
    block.mFearValue = 5;
    // Fear was just set to 5 because a successful load would put it back to 0; the 5 that remains
    // shows that the null record was turned away before any field was written.
    EXPECT_FALSE(block.set(nullptr));
    EXPECT_EQ(block.mWeight, 3);
    EXPECT_EQ(block.mFearValue, 5);
    EXPECT_EQ(block.mPartsLife[31], 131);
    EXPECT_EQ(block.mCoreBlownRatio, 332);
    EXPECT_EQ(block.mPartsBreakScore[31], 391u);
}

// Walks the registered list in step with the expected table, so a missing, extra, renamed or
// reordered property fails at the first row that differs. Code that relies on the published order
// or types is covered by this table: change both together.
TEST(CharParam, thePropertyListFollowsThePublishedOrderWithItsTypesAndArrays) {
    using P = ZeProperty;
    const struct {
        const char* name;
        u16 type;
        u32 count;  // 0 for a single value
    } expected[] = {
        {"mWeight", P::TypeS16, 0},
        {"mAnchorReaction", P::TypeU8, 0},
        {"mDestructionLevel", P::TypeU32, 0},
        {"mShrinkPoint", P::TypeS16, 0},
        {"mShrinkPointMax", P::TypeS16, 0},
        {"mShrinkPointRecover", P::TypeS16, 0},
        {"mBlownPoint", P::TypeS16, 0},
        {"mBlownPointMax", P::TypeS16, 0},
        {"mBlownPointRecover", P::TypeS16, 0},
        {"mIsPartsBreak", P::TypeBool, 32},
        {"mPartsLife", P::TypeS32, 32},
        {"mPartsLifeMax", P::TypeS32, 32},
        {"mEnergyDecTimer", P::TypeF32, 0},
        {"mEnergyNmlDec", P::TypeS16, 0},
        {"mEnergyNmlDecTimerMax", P::TypeF32, 0},
        {"mEnergyColdDec", P::TypeS16, 0},
        {"mEnergyColdDecTimerMax", P::TypeF32, 0},
        {"mLifeDecTimer", P::TypeF32, 0},
        {"mLifeNmlDec", P::TypeS16, 0},
        {"mLifeNmlDecTimerMax", P::TypeF32, 0},
        {"mLifeColdDec", P::TypeS16, 0},
        {"mLifeColdDecTimerMax", P::TypeF32, 0},
        {"mSpirit", P::TypeS16, 0},
        {"mAttackRangeNear", P::TypeS32, 0},
        {"mAttackRangeMiddle", P::TypeS32, 0},
        {"mAttackRangeFar", P::TypeS32, 0},
        {"mViewRange", P::TypeS32, 0},
        {"mViewAngle", P::TypeU16, 0},
        {"mDetectionRange", P::TypeS32, 0},
        {"mLostTimeLimit", P::TypeS16, 0},
        {"mCoreHitEnergyValue", P::TypeS32, 0},
        {"mDieEnergyValue", P::TypeS32, 0},
        {"mFearValue", P::TypeS16, 0},
        {"mFearLimit", P::TypeS16, 0},
        {"mTerritory", P::TypeS32, 0},
        {"mAutoGuardRatio", P::TypeS16, 0},
        {"mHearingRange", P::TypeS32, 0},
        {"mPatrolArea", P::TypeS32, 0},
        {"mCoreDamageRatio", P::TypeS16, 0},
        {"mCoreShrinkRatio", P::TypeS16, 0},
        {"mCoreBlownRatio", P::TypeS16, 0},
    };
    cCharParam block;
    ZePropertyList list;
    block.registerProperties(list);
    const ZeProperty* entry = list.first();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        // Ends the test when the list is shorter than the table; the next checks would dereference
        // null.
        ASSERT_NE(entry, nullptr);
        // Wrapped in std::string so the text is compared and not the two pointers.
        EXPECT_EQ(std::string(entry->getName()), e.name);
        EXPECT_EQ(entry->getType(), e.type);
        EXPECT_EQ(entry->getFlags(), e.count ? u16(P::FlagArray) : u16(0));
        EXPECT_EQ(entry->getCount(), e.count);
        entry = entry->getNewer();
    }
    // The walk has to end exactly here; any property registered after mCoreBlownRatio would leave
    // an entry over.
    EXPECT_EQ(entry, nullptr) << "the score fields are not published";
    EXPECT_EQ(block.getClassInfo(), &cCharParam::sClassRecord);
    EXPECT_EQ(cCharParam::sClassRecord.getObjectSize(), sizeof(cCharParam));
    // Builds a block through the class record's factory, as code that only knows the class would.
    // The caller owns the result, and the cast yields null if the factory made something of
    // another class.
    std::unique_ptr<ZeObject> made(cCharParam::sClassRecord.create());
    EXPECT_NE(zeCast<cCharParam>(made.get()), nullptr);
}

// Needs no main object: the sight calls either ignore obstacles or have a range of 0. One block is
// reused for all groups of checks, each of which sets the fields it depends on.
TEST(CharParam, theEdgeCasesOfAFreshAndAFilledBlock) {
    const cCharParam fresh;
    // The core ratios are percentages, so the sum of 300 fits an unscaled 100 for each of the
    // three.
    EXPECT_EQ(fresh.mCoreDamageRatio + fresh.mCoreShrinkRatio + fresh.mCoreBlownRatio, 300);
    EXPECT_EQ(fresh.mDefeatScore + fresh.mSecondScore + fresh.mPartsBreakScore[31], 0);
    const ZeVector3 here, there(0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(fresh.isInAttackRangeNear(here, there));
    EXPECT_FALSE(fresh.isInAttackRangeMiddle(here, here)) << "a distance of 0 is not below a range of 0";
    EXPECT_FALSE(fresh.isInAttackRangeFar(here, there));
    EXPECT_FALSE(fresh.isInDetectionRange(here, here, false, false));
    EXPECT_FALSE(fresh.isInTerritory(here, here));
    EXPECT_FALSE(fresh.isInHearingRange(here, here, 0, false, false));
    EXPECT_FALSE(fresh.canSee(ZeQuaternion::identity(), here, there, false, false, false));

    cCharParam block;
    // A range of -1 means no limit, unlike 0, which contains nothing. The point a million units
    // away is accepted by every range test for that reason.
    block.mAttackRangeNear = block.mAttackRangeMiddle = block.mAttackRangeFar = -1;
    block.mDetectionRange = block.mTerritory = block.mHearingRange = -1;
    const ZeVector3 far(1e6f, 0.0f, 0.0f);
    EXPECT_TRUE(block.isInAttackRangeNear(here, far));
    EXPECT_TRUE(block.isInAttackRangeMiddle(here, far));
    EXPECT_TRUE(block.isInAttackRangeFar(here, far));
    EXPECT_TRUE(block.isInDetectionRange(here, far, false, false));
    EXPECT_TRUE(block.isInTerritory(far, here));
    EXPECT_TRUE(block.isInHalfTerritory(far, here));
    EXPECT_TRUE(block.isInHearingRange(here, far, 1, false, false));
    // The limit itself is outside, and the half territory uses the same strict comparison at 50:
    // 49 is in, 50 is out.
    block.mTerritory = 100;
    EXPECT_TRUE(block.isInTerritory(ZeVector3(99.0f, 0.0f, 0.0f), here));
    EXPECT_FALSE(block.isInTerritory(ZeVector3(100.0f, 0.0f, 0.0f), here));
    EXPECT_TRUE(block.isInHalfTerritory(ZeVector3(49.0f, 0.0f, 0.0f), here));
    EXPECT_FALSE(block.isInHalfTerritory(ZeVector3(50.0f, 0.0f, 0.0f), here));

    // The gauges.
    block.mShrinkPointMax = 10;
    block.mShrinkPoint = 4;
    EXPECT_TRUE(block.addShrinkPoint(-3));
    EXPECT_EQ(block.mShrinkPoint, 1);
    // 1 - 1 = 0 counts as run out: the call returns false and refills the gauge to its maximum of
    // 10, so a caller must act on the return value, as the gauge never shows 0 afterwards.
    EXPECT_FALSE(block.addShrinkPoint(-1)) << "exactly 0 runs the gauge out";
    EXPECT_EQ(block.mShrinkPoint, 10);
    block.mShrinkPointRecover = 4;
    block.mShrinkPoint = 8;
    // 8 + 4 would be 12; recovery stops at the maximum of 10.
    block.recoverShrinkPoint();
    EXPECT_EQ(block.mShrinkPoint, 10);
    block.mBlownPointMax = 7;
    block.mBlownPoint = 2;
    // 2 - 5 = -3 also refills to the full 7; the excess of 3 is not carried into the new gauge.
    EXPECT_FALSE(block.addBlownPoint(-5));
    EXPECT_EQ(block.mBlownPoint, 7);
    block.mBlownPointRecover = 2;
    block.mBlownPoint = 1;
    block.recoverBlownPoint();
    EXPECT_EQ(block.mBlownPoint, 3);

    // The parts.
    block.mPartsLife[3] = block.mPartsLifeMax[3] = 50;
    EXPECT_TRUE(block.addPartsLife(3, 20));
    EXPECT_EQ(block.mPartsLife[3], 50) << "capped at the maximum";
    EXPECT_TRUE(block.addPartsLife(3, -49));
    EXPECT_EQ(block.mPartsLife[3], 1);
    EXPECT_FALSE(block.mIsPartsBreak[3]);
    // Unlike the two gauges above, a part's life stays at 0 and its broken flag is set, with no
    // refill.
    EXPECT_FALSE(block.addPartsLife(3, -1)) << "exactly 0 breaks the part";
    EXPECT_TRUE(block.mIsPartsBreak[3]);
    EXPECT_EQ(block.mPartsLife[3], 0);

    // Fear stops at its limit.
    block.mFearLimit = 10;
    EXPECT_TRUE(block.addFear(9));
    // 9 + 1 reaches the limit of 10, which already returns false; the value is still stored.
    EXPECT_FALSE(block.addFear(1));
    EXPECT_EQ(block.mFearValue, 10);

    // The core ratios.
    block.mCoreShrinkRatio = 200;
    block.mCoreBlownRatio = 50;
    // 30000 at 200 percent is 60000, beyond s16. The result saturates at 32767 instead of wrapping
    // to a negative number.
    EXPECT_EQ(block.applyCoreShrinkRatio(30000), 32767);
    EXPECT_EQ(block.applyCoreShrinkRatio(-30000), -32768);
    EXPECT_EQ(block.applyCoreShrinkRatio(7), 14);
    EXPECT_EQ(block.applyCoreBlownRatio(7), 3) << "truncated";
    // 50 percent of -7 is -3.5, cut toward zero to -3; a shift or a floor would give -4.
    EXPECT_EQ(block.applyCoreBlownRatio(-7), -3);

    // The view cone: 4096 sees all round, 0 nothing; a range of 0 skips the obstacle rays but a target at
    // distance 0 is still out of it.
    block.mViewRange = 1000;
    block.mViewAngle = 4096;
    const ZeVector3 behind(0.0f, 0.0f, -500.0f);
    // Straight behind is 2048 units off the facing, exactly half of 4096, so the full angle has to
    // accept its own edge. With an angle of 0 even a target dead ahead is refused.
    EXPECT_TRUE(block.canSee(ZeQuaternion::identity(), here, behind, false, true, false));
    block.mViewAngle = 0;
    EXPECT_FALSE(
        block.canSee(ZeQuaternion::identity(), here, ZeVector3(0.0f, 0.0f, 500.0f), false, true, false));
    block.mViewAngle = 4096;
    block.mViewRange = 0;
    EXPECT_FALSE(block.canSee(ZeQuaternion::identity(), here, here, false, false, false));
    EXPECT_EQ(block.getViewAngle(false), 4096);

    // An elapsed value above the period is cut to the period before the frame step.
    block.mEnergyNmlDecTimerMax = 30.0f;
    block.mEnergyNmlDec = 2;
    block.mEnergyDecTimer = 31.0f;
    // The elapsed value of 1000 is cut to the period of 30, and 31 - 30 leaves 1. The countdown
    // has not run out, so nothing is spent.
    EXPECT_EQ(block.stepEnergyDecay(false, 1000.0f), 0);
    EXPECT_EQ(block.mEnergyDecTimer, 1.0f);
}

// Steps the countdowns under a main object whose clock the test controls. With turbo on, a frame
// counts as 1 whatever delta was set; with it off, the delta counts. The switch and the delta
// persist, so each group has to put back what the next relies on.
TEST(CharParam, energyAndLifeDecayFrameByFrame) {
    std::unique_ptr<CharacterMain> main(makeCharacterMain());
    cCharParam block;
    block.mEnergyNmlDecTimerMax = 30.0f;
    block.mEnergyNmlDec = 2;
    block.mEnergyColdDecTimerMax = 10.0f;
    block.mEnergyColdDec = 7;
    block.mEnergyDecTimer = 30.0f;
    s32 spent = 0;
    for (u32 frame = 1; frame <= 90; ++frame) {
        const s32 change = block.stepEnergyDecay(false, 1.0f);
        // The countdown reaches exactly 0 on frames 30, 60 and 90, and 0 already counts as run
        // out. Each time 2 is spent and the period of 30 is added again, giving -6 over the loop.
        EXPECT_EQ(change, frame % 30 == 0 ? -2 : 0) << "frame " << frame;
        spent += change;
    }
    EXPECT_EQ(spent, -6);
    // Normal and cold decay share one countdown. It stands at 30 after the loop, so a cold step
    // only lowers it to 29, although the cold period is 10.
    EXPECT_EQ(block.stepEnergyDecay(true, 1.0f), 0);
    block.mEnergyDecTimer = 1.0f;
    EXPECT_EQ(block.stepEnergyDecay(true, 1.0f), -7) << "the cold pair";
    EXPECT_EQ(block.mEnergyDecTimer, 10.0f);

    // One long frame that passes two periods costs two decrements.
    main->mIsUseTurbo = false;
    main->setDelta(65.0f);
    block.mEnergyDecTimer = 30.0f;
    // 30 - 65 = -35, and two periods of 30 bring it back to 25, so 2 is spent twice. The overshoot
    // is kept, so a slow frame costs the same as many short ones.
    EXPECT_EQ(block.stepEnergyDecay(false, 1.0f), -4);
    EXPECT_EQ(block.mEnergyDecTimer, 25.0f);

    // In online play the network step takes the place of the frame's.
    sNetwork::spInstance->mIsInNetPlay = 1;
    // The frame delta is still 65 here. Had it been used, energy would have been spent; the 28
    // left shows that only the network step of 2 counted.
    main->mNetDeltaTime = 2.0f;
    block.mEnergyDecTimer = 30.0f;
    EXPECT_EQ(block.stepEnergyDecay(false, 1.0f), 0);
    EXPECT_EQ(block.mEnergyDecTimer, 28.0f);
    sNetwork::spInstance->mIsInNetPlay = 0;
    main->mIsUseTurbo = true;

    // The difficulty scales the elapsed value.
    const struct {
        u8 difficulty;
        f32 left;
    } scales[] = {{0, 29.3f}, {1, 29.0f}, {2, 27.5f}, {3, 27.0f}};
    // The factors are 0.7, 1, 2.5 and 3 for difficulties 0 to 3: on difficulty 2, 30 - 2.5 = 27.5.
    // The countdown is refilled for each row so the rows stay independent.
    for (const auto& s : scales) {
        main->game().mSingleWork.mDifficulty = s.difficulty;
        block.mEnergyDecTimer = 30.0f;
        block.stepEnergyDecay(false, 1.0f);
        EXPECT_FLOAT_EQ(block.mEnergyDecTimer, s.left) << "difficulty " << int(s.difficulty);
    }
    // Difficulty 1 has a factor of 1, so the checks that follow see unscaled values.
    main->game().mSingleWork.mDifficulty = 1;

    // The life countdown is set to its period again, without carrying the overshoot.
    block.mLifeNmlDecTimerMax = 10.0f;
    block.mLifeNmlDec = 5;
    block.mLifeColdDecTimerMax = 4.0f;
    block.mLifeColdDec = 9;
    block.mLifeDecTimer = 2.0f;
    // Turbo is on again, so 2 - 1 leaves 1 and no life is lost yet.
    EXPECT_EQ(block.stepLifeDecay(false), 0);
    main->mIsUseTurbo = false;
    main->setDelta(15.0f);
    // 1 - 15 = -14 passes more than one period of 10, yet only one decrement is taken and the
    // countdown restarts at 10. Energy decay would have charged twice here.
    EXPECT_EQ(block.stepLifeDecay(false), -5);
    EXPECT_EQ(block.mLifeDecTimer, 10.0f);
    block.mLifeDecTimer = 1.0f;
    EXPECT_EQ(block.stepLifeDecay(true), -9);
    EXPECT_EQ(block.mLifeDecTimer, 4.0f);
}

// Builds one scene and asks about it from a fixed eye. The three closing flags of canSee are, in
// order: scale by difficulty, ignore obstacles, and leave out the hardest difficulty's shortcut.
// Detection and hearing take only the first and the last. Boxes stay in the world once created, so
// later targets are chosen around them.
TEST(CharParam, sightDetectionHearingAndAwarenessAgainstTheWorld) {
    std::unique_ptr<CharacterMain> main(makeCharacterMain());
    sHavok& havok = *sHavok::spInstance;
    cCharParam block;
    block.mViewRange = 1000;
    block.mViewAngle = 1024;  // a quarter turn: 512 to each side
    block.mDetectionRange = 300;
    block.mTerritory = -1;
    const ZeQuaternion facing = ZeQuaternion::identity();
    const ZeVector3 eye(0.0f, 100.0f, 0.0f);
    const ZeVector3 target(0.0f, 100.0f, 800.0f);
    EXPECT_TRUE(block.canSee(facing, eye, target, false, false, false));

    // The yaw gap against half the view angle.
    EXPECT_TRUE(block.canSee(facing, eye, eye + atAngle(511.5f, 500.0f), false, false, false));
    EXPECT_FALSE(block.canSee(facing, eye, eye + atAngle(512.5f, 500.0f), false, false, false));
    EXPECT_FALSE(block.canSee(facing, eye, eye + atAngle(-512.5f, 500.0f), false, false, false));
    // A distance equal to the range is out.
    EXPECT_FALSE(block.canSee(facing, eye, ZeVector3(0.0f, 100.0f, 1000.0f), false, false, false));

    // A physics box beside the line, then across it.
    ASSERT_NE(havok.createBoxBody(1, {50.0f, 50.0f, 50.0f}, 1.0f, {300.0f, 100.0f, 400.0f}, 2, 0, 0, 0.5f, 0),
              nullptr);
    EXPECT_TRUE(block.canSee(facing, eye, target, false, false, false)) << "a box beside the line";
    ASSERT_NE(havok.createBoxBody(2, {50.0f, 50.0f, 50.0f}, 1.0f, {0.0f, 100.0f, 400.0f}, 2, 0, 0, 0.5f, 0),
              nullptr);
    EXPECT_FALSE(block.canSee(facing, eye, target, false, false, false)) << "a box across the line";
    EXPECT_TRUE(block.canSee(facing, eye, target, false, true, false)) << "obstacles ignored";
    EXPECT_TRUE(block.isInDetectionRange(eye, eye + ZeVector3(0.0f, 0.0f, 299.0f), false, false));
    EXPECT_FALSE(block.isInDetectionRange(eye, eye + ZeVector3(0.0f, 0.0f, 300.0f), false, false));

    // A battle obstacle registered in the previous frame blocks the line to the side of the box.
    const ZeVector3 side(-500.0f, 100.0f, 700.0f);
    EXPECT_TRUE(block.canSee(facing, eye, side, false, false, false));
    // Declared after the main object, so it is destroyed first, while the systems that may know it
    // still exist.
    uCharacter wall;
    wall.mGroup = 2;
    // Clears the bit that keeps a character out of the obstacle test; with it set, the wall could
    // not block the line.
    wall.mUCharFlag1 &= ~uCharacter::Flag1NoObstacle;
    wall.setPos({-300.0f, 100.0f, 420.0f});
    ASSERT_TRUE(wall.mObjAdj.init(&wall, 1));
    cObjAdjTree::Node* node = wall.mObjAdj.addNode(0, cVelderTree::Node::ShapeCapsule);
    // An upright capsule of radius 20 from height 0 to 300, centred at (-300, 420). That is 60
    // percent of the way to the target, so the line at height 100 runs through its middle.
    ASSERT_NE(node, nullptr);
    zeCast<ZeGeomCapsule>(node->mpGeometry)->mCapsule =
        ZeCapsule({-300.0f, 0.0f, 420.0f}, {-300.0f, 300.0f, 420.0f}, 20.0f);
    sBattle& battle = *sBattle::spInstance;
    // Registration takes effect only after the next preStep, so all characters of a frame see the
    // same obstacles whatever order they move in.
    battle.registerObstacle(&wall);
    EXPECT_TRUE(block.canSee(facing, eye, side, false, false, false)) << "registered this frame";
    battle.preStep();
    EXPECT_FALSE(block.canSee(facing, eye, side, false, false, false));
    // The wall did not register again, so this second step drops it, and the later checks run
    // without it.
    battle.preStep();

    // The hardest difficulty's shortcut, for scaled tests only and not with the no-shortcut flag.
    const ZeVector3 behind(0.0f, 100.0f, -5000.0f);
    main->game().mSingleWork.mDifficulty = 3;
    EXPECT_TRUE(block.canSee(facing, eye, behind, true, false, false));
    EXPECT_FALSE(block.canSee(facing, eye, behind, true, false, true));
    EXPECT_FALSE(block.canSee(facing, eye, behind, false, false, false));
    EXPECT_TRUE(block.isInDetectionRange(eye, behind, true, false));
    // No hearing range has been given to the block yet, so ordinary hearing would refuse this; the
    // next line shows that it does once the shortcut is off.
    EXPECT_TRUE(block.isInHearingRange(eye, behind, 0, true, false));
    EXPECT_FALSE(block.isInHearingRange(eye, behind, 0, true, true));
    // Scaled ranges and angle on the hardest difficulty are doubled.
    EXPECT_EQ(block.getViewAngle(true), 2048);
    // The shortcut is switched off to expose the scaling itself: 300 doubles to 600, so 599 is in.
    // In the same way 1024 doubles to 2048, which allows 1024 to each side and lets 1023.5 pass.
    EXPECT_TRUE(block.isInDetectionRange(eye, eye + ZeVector3(0.0f, 0.0f, 599.0f), true, true));
    EXPECT_TRUE(block.canSee(facing, eye, eye + atAngle(1023.5f, 500.0f), true, true, true));
    main->game().mSingleWork.mDifficulty = 0;
    // On difficulty 0 the factor is 0.8: 300 becomes 240, and a distance equal to it is out.
    EXPECT_FALSE(block.isInDetectionRange(eye, eye + ZeVector3(0.0f, 0.0f, 240.0f), true, true));
    EXPECT_TRUE(block.isInDetectionRange(eye, eye + ZeVector3(0.0f, 0.0f, 239.0f), true, true));
    main->game().mSingleWork.mDifficulty = 1;

    // Hearing by the noise kind.
    block.mHearingRange = 1000;
    // The kind scales the hearing range of 1000 by 0.3, 0.5, 1, 2 or 3. Kind 9 is past the last
    // one and hears as kind 5.
    const struct {
        u8 kind;
        f32 reach;
    } kinds[] = {{0, 1000.0f}, {1, 300.0f},  {2, 500.0f}, {3, 1000.0f},
                 {4, 2000.0f}, {5, 3000.0f}, {9, 3000.0f}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(int(k.kind));
        EXPECT_TRUE(
            block.isInHearingRange(eye, eye + ZeVector3(k.reach - 1.0f, 0.0f, 0.0f), k.kind, false, false));
        EXPECT_FALSE(
            block.isInHearingRange(eye, eye + ZeVector3(k.reach + 1.0f, 0.0f, 0.0f), k.kind, false, false));
    }

    // Awareness: the territory first, then sight unless skipped, then detection.
    block.mTerritory = 2000;
    const ZeVector3 centre(0.0f, 100.0f, 0.0f);
    // About 510 away: visible, since the line passes the box at x = -80, but beyond the detection
    // range of 300. This lets the checks tell awareness by sight from awareness by detection.
    const ZeVector3 seen(-100.0f, 100.0f, 500.0f);
    EXPECT_TRUE(block.isAware(facing, eye, seen, centre, false, false, false, false, false));
    EXPECT_FALSE(block.isAware(facing, eye, seen, centre, false, false, true, false, false))
        << "sight skipped, out of detection";
    // The fourth flag alone also turns the result false for this visible target.
    EXPECT_FALSE(block.isAware(facing, eye, seen, centre, false, false, false, true, false));
    EXPECT_TRUE(block.isAware(facing, eye, eye + ZeVector3(0.0f, 0.0f, -200.0f), centre, false, false, true,
                              false, false))
        << "behind but within detection";
    // Only the own position fails here: it is 2400 from the centre, while the target is about 1903
    // away and inside the 2000. The next check turns this round, with the own position at 1600 and
    // the target at about 2102.
    EXPECT_FALSE(
        block.isAware(facing, eye, seen, ZeVector3(0.0f, 100.0f, 2400.0f), false, false, false, false, false))
        << "the own position outside the territory";
    EXPECT_FALSE(block.isAware(facing, eye, seen, ZeVector3(0.0f, 100.0f, -1600.0f), false, false, false,
                               false, false))
        << "the target outside the territory";
}

// Feeds indices and periods outside the normal range. Part 31 is given life because it is the last
// valid element, next to where a write to part 32 would land.
TEST(CharParam, badIndicesAndValuesStayInsideTheBlock) {
    cCharParam block;
    block.mPartsLife[31] = block.mPartsLifeMax[31] = 5;
    s32 life[32];
    std::memcpy(life, block.mPartsLife, sizeof(life));
    const struct {
        const char* name;
        // Lambdas without captures convert to plain function pointers, which lets calls of
        // different shape share one table.
        bool (*call)(cCharParam&);
    } cases[] = {
        {"part 32", [](cCharParam& b) { return b.addPartsLife(32, -100); }},
        {"part 255", [](cCharParam& b) { return b.addPartsLife(255, 100); }},
        {"hearing kind 200", [](cCharParam& b) { return b.isInHearingRange({}, {}, 200, false, false); }},
        {"a null record", [](cCharParam& b) { return b.set(nullptr); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.call(block)) << c.name;
        // Comparing the whole array catches a write to any part, not just the one the index might
        // wrap to.
        EXPECT_EQ(std::memcmp(block.mPartsLife, life, sizeof(life)), 0) << c.name;
        for (bool broken : block.mIsPartsBreak)
            EXPECT_FALSE(broken) << c.name;
    }
    block.mHearingRange = 100;
    EXPECT_TRUE(block.isInHearingRange({}, ZeVector3(299.0f, 0.0f, 0.0f), 200, false, false))
        << "a kind above 5 hears as kind 5";
    EXPECT_FALSE(block.isInHearingRange({}, ZeVector3(301.0f, 0.0f, 0.0f), 200, false, false));

    // A period of 0 costs one decrement a call and leaves the countdown at 0 instead of looping for ever.
    block.mEnergyNmlDecTimerMax = 0.0f;
    block.mEnergyNmlDec = 3;
    block.mEnergyDecTimer = 0.0f;
    // The elapsed 1 is cut to the period of 0, so the countdown stays at 0 and counts as run out.
    // Adding a period of 0 could never lift it above 0, hence the single decrement.
    EXPECT_EQ(block.stepEnergyDecay(false, 1.0f), -3);
    EXPECT_EQ(block.mEnergyDecTimer, 0.0f);
    block.mEnergyNmlDecTimerMax = -5.0f;
    block.mEnergyDecTimer = -10.0f;
    EXPECT_EQ(block.stepEnergyDecay(false, 1.0f), -3) << "the rate cut to -5 leaves the countdown at -5";
    EXPECT_EQ(block.mEnergyDecTimer, 0.0f);
    // A countdown far below 0 climbs back in one call.
    block.mEnergyNmlDecTimerMax = 30.0f;
    block.mEnergyNmlDec = 1;
    block.mEnergyDecTimer = -1e9f;
    // 1e9 / 30 rounds up to 33333334 periods. Exactly, 20 would be left, but f32 values near 1e9
    // lie 64 apart, so the checks below only ask that the countdown ends above 0 and no higher
    // than one period.
    EXPECT_EQ(block.stepEnergyDecay(false, 0.0f), -33333334);
    EXPECT_GT(block.mEnergyDecTimer, 0.0f);
    EXPECT_LE(block.mEnergyDecTimer, 30.0f);
}
