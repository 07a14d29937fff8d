/*
 * Checks the soldier thinks `cThinkEmHm40` and `cThinkEmHm05` by setting inputs on a soldier and
 * calling one think method at a time. A fixture gives each test a soldier, a think and a random
 * generator that answers 10, so the expected numbers can be worked out by hand. Results are read
 * from the returned action, from the soldier's `mActReqNo`, `mShootTargetPos` and `mLines`, and
 * from the think's own pose and mode. Many tests run a table over the same soldier and think, so a
 * round has to write again whatever an earlier one may have changed.
 */
#include "cThinkEmHm.h"
#include "CharacterServicesSupport.h"
#include "ThinkHitSupport.h"
#include "ZePropertyTable.h"
#include "cCharParam.h"
#include "sVelderMain.h"
#include "uHm05.h"
#include "uHm40.h"
#include "uWp00.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using C = uCharacter;
using E = cThinkEnemy;

/// A soldier that records the voice lines it is asked to play.
class RecordingSoldier : public uHm40 {
    ZE_CLASS(RecordingSoldier, uHm40)
public:
    RecordingSoldier() {
        mGroup = GroupHuman;
        mId = 0x40;
        mLife = 100.0f;
    }
    // Takes the place of the real voice call, so the test can read the numbers in the order they
    // came. Tests compare the whole list, so a line asked for twice fails as well.
    void playVoiceNo(s32 number) override { mLines.push_back(number); }
    std::vector<s32> mLines;
};
ZE_CLASS_DEFINE(RecordingSoldier, uHm40, Unit)

class SoldierThinkTest : public CharacterServicesTest {
protected:
    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;  // every random number is 10
        mpMain->mSystemTimerVF = 0.0f;
        mpSoldier = std::make_unique<RecordingSoldier>();
        mpSoldier->mJump.mRno = 1;  // on the ground
        mpThink = std::make_unique<cThinkEmHm40>();
    }
    void TearDown() override {
        mpThink.reset();
        mpSoldier.reset();
        CharacterServicesTest::TearDown();
    }
    // Prepares the soldier's active hit record and returns it. The flags are added to those
    // already set, so a loop over cases has to clear `mUCharFlag0` before each call, or later
    // cases would also carry the flags of earlier ones.
    cHit::DmgInfo* hit(u32 flag0, u8 node = 0) {
        cHit::DmgInfo* record = activeHit(mpSoldier.get());
        record->NodeNo = node;
        mpSoldier->mUCharFlag0 |= flag0;
        return record;
    }
    // Looks the voice number up by cue kind, so a test names the kind, such as 4 or 7, and not the
    // line.
    s32 line(u32 kind) const { return uHm40::getVoiceLine(mpSoldier->mId, mpSoldier->mVoiceNo, kind); }

    std::unique_ptr<RecordingSoldier> mpSoldier;
    std::unique_ptr<cThinkEmHm40> mpThink;
};

// Plain and electric damage keep the pose and only pick the action by it; a flinch or a blow also
// resets the pose to 0. For example `Flag0ShrinkOut` on node 8 from pose 1 gives action 187 and
// pose 0, while node 3 gives 2.
TEST_F(SoldierThinkTest, damageReactionsByPoseHitPartAndTheShockState) {
    const struct {
        u32 mFlag0;
        u8 mNode;
        u32 mPose;
        u16 mAction;
        u32 mPoseAfter;
    } cases[] = {
        {C::Flag0Damaged, 0, 0, 1, 0},
        {C::Flag0Damaged, 0, 1, 183, 1},
        {C::Flag0Damaged, 0, 2, 184, 2},
        {C::Flag0Damaged | C::Flag0Electric, 0, 1, 190, 1},
        {C::Flag0Damaged | C::Flag0Electric, 0, 0, 8, 0},
        {C::Flag0ShrinkOut, 8, 1, 187, 0},
        {C::Flag0ShrinkOut, 6, 2, 186, 0},
        {C::Flag0ShrinkOut, 3, 1, 2, 0},
        {C::Flag0BlownOut, 0, 2, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mFlag0 << " node " << int(c.mNode) << " pose " << c.mPose);
        // `hit()` only adds flags, so those of the case before are dropped here.
        mpSoldier->mUCharFlag0 = 0;
        const cHit::DmgInfo* record = hit(c.mFlag0, c.mNode);
        mpThink->mNowPose = c.mPose;
        EXPECT_EQ(mpThink->selectDamageAction(mpSoldier.get(), record), c.mAction);
        EXPECT_EQ(mpThink->mNowPose, c.mPoseAfter);
    }
}

TEST_F(SoldierThinkTest, aStaggeredSoldierReelsByItsDownDirectionAndForcesThoseStarts) {
    const cHit::DmgInfo* record = hit(C::Flag0Damaged);
    // With this bit set the direction decides: `mDownDir` 0 gives 188 and 1 gives 189. A hit of 0
    // points then asks for nothing.
    mpSoldier->mMomentFlag = 0x200;
    mpSoldier->mDownDir = 0;
    mpSoldier->mHit.mpDmgInfo->DmgPoint = 10;
    EXPECT_EQ(mpThink->selectDamageAction(mpSoldier.get(), record), 188);
    EXPECT_TRUE(mpThink->isForcedDamageAction(185));
    mpSoldier->mDownDir = 1;
    EXPECT_EQ(mpThink->selectDamageAction(mpSoldier.get(), record), 189);
    mpSoldier->mHit.mpDmgInfo->DmgPoint = 0;  // a graze
    EXPECT_EQ(mpThink->selectDamageAction(mpSoldier.get(), record), cThink::kNoAction);
    mpSoldier->mMomentFlag = 0;
    // Called for its side effect. `isForcedDamageAction` gets no character, so it answers from
    // what the last selection left in the think: 185 is forced after a selection with the 0x200
    // bit and no longer after this one, while 188 stays forced.
    mpThink->selectDamageAction(mpSoldier.get(), record);
    EXPECT_FALSE(mpThink->isForcedDamageAction(185));
    EXPECT_TRUE(mpThink->isForcedDamageAction(188));
    EXPECT_TRUE(mpThink->isForcedDownAction(193));
}

// The chosen action is not looked at. What counts is that choosing one also changes the mode,
// clears the lost sight and lowers the script's interrupt stop.
TEST_F(SoldierThinkTest, aHitInAlertGoesStraightToBattle) {
    mpThink->setMode(E::ModeAlert);
    mpThink->mIsLostSight = 1;
    mpThink->mThinkScript.mIsInterruptStop = true;
    mpThink->selectDamageAction(mpSoldier.get(), hit(C::Flag0Damaged));
    EXPECT_EQ(mpThink->mThinkMode, E::ModeBattle);
    EXPECT_EQ(mpThink->mIsLostSight, 0);
    EXPECT_FALSE(mpThink->mThinkScript.mIsInterruptStop);
}

// The steps share one hit record and build on each other, so a field set in one step still holds
// in the next until it is written again.
TEST_F(SoldierThinkTest, downActionsAndTheirVoiceCues) {
    mpSoldier->mJump.mRno = 2;  // in the air
    const cHit::DmgInfo* record = hit(0);
    EXPECT_EQ(mpThink->selectDownAction(mpSoldier.get(), record), 17);
    EXPECT_EQ(mpSoldier->mLines, (std::vector<s32>{line(4)}));
    mpSoldier->mLines.clear();
    mpSoldier->mJump.mRno = 1;
    mpSoldier->mHit.mpDmgInfo->DmgPoint = 500;
    EXPECT_EQ(mpThink->selectDownAction(mpSoldier.get(), record), 196);
    mpSoldier->mHit.mpDmgInfo->DmgPoint = 50;
    EXPECT_EQ(mpThink->selectDownAction(mpSoldier.get(), record), 193) << "no type-0 weapon";
    // Node 1 together with this attribute bit turns the 193 of the step before into 195 and raises
    // bit 0x10000 in the soldier's flags.
    mpSoldier->mHit.mpDmgInfo->NodeNo = 1;
    mpSoldier->mHit.mpDmgInfo->Attribute = 0x2000000000ull;
    EXPECT_EQ(mpThink->selectDownAction(mpSoldier.get(), record), 195);
    EXPECT_TRUE(mpSoldier->mUCharFlag0 & 0x10000);
    // The destruction level wins over node and attribute, which are still set: the answer is 17,
    // and the flag bit raised by the step before is taken down again.
    mpSoldier->mHit.mpDmgInfo->AtckDestructionLevel = 0x4;
    EXPECT_EQ(mpThink->selectDownAction(mpSoldier.get(), record), 17);
    EXPECT_FALSE(mpSoldier->mUCharFlag0 & 0x10000);
    mpSoldier->mMomentFlag = 0x200;
    mpSoldier->mHit.mpDmgInfo->AtckDestructionLevel = 0;
    EXPECT_EQ(mpThink->selectDownAction(mpSoldier.get(), record), 198);
}

TEST_F(SoldierThinkTest, theWeaponRangeTypeComesFromTheFirstWeaponsModel) {
    // A test fighter serves as the weapon, since only its `mId` is set. 0x02 and 0x47 give type 2,
    // 0x05 and 0x44 type 0; the other ids tried, an empty slot and a think that was never started
    // give 1.
    TestFighter* weapon = running();
    const struct {
        u8 mId;
        u32 mType;
    } cases[] = {{0x02, 2}, {0x47, 2}, {0x05, 0}, {0x44, 0}, {0x01, 1}, {0x50, 1}};
    for (const auto& c : cases) {
        weapon->mId = c.mId;
        mpSoldier->mpWp[0] = weapon;
        mpThink->onAlive(mpSoldier.get());
        EXPECT_EQ(mpThink->mWepRangeType, c.mType) << int(c.mId);
    }
    mpSoldier->mpWp[0] = nullptr;
    mpThink->onAlive(mpSoldier.get());
    EXPECT_EQ(mpThink->mWepRangeType, 1u);
    EXPECT_EQ(cThinkEmHm40().mWepRangeType, 1u);
}

TEST_F(SoldierThinkTest, aSearchThatFindsAnUnseenTargetAlertsAndALostBattleTargetNeverFallsToSearch) {
    TestFighter* target = running(ZeVector3(0.0f, 0.0f, 800.0f));
    target->mGroup = C::GroupHuman;
    mpThink->setMode(E::ModeSearch);
    mpThink->mpTargetChar[cThink::TargetPl] = target;
    mpThink->mTargetDist[cThink::TargetPl] = 800.0f;
    mpThink->mTargetBit = cThink::TargetBitPl;
    ASSERT_NE(mpSoldier->mpCharParam, nullptr);
    const cCharParam* record = mpSoldier->mpCharParam;
    // A local copy, so that the ranges can be changed without writing to the const record. The
    // soldier only borrows its address, so the last line of the test must put the old pointer back
    // before the copy goes out of scope.
    cCharParam block = *record;
    block.mViewRange = 10;  // sees nothing at 800
    block.mDetectionRange = 10;
    block.mTerritory = 1000;
    mpSoldier->mpCharParam = &block;
    mpThink->modeSearch(mpSoldier.get());
    EXPECT_EQ(mpThink->mThinkMode, E::ModeAlert);
    EXPECT_TRUE(mpThink->mIsBattle);
    EXPECT_EQ(mpSoldier->getTerritory(), 20000) << "the battle entry widens the territory";

    mpThink->setMode(E::ModeBattle);
    // A target about to be removed counts as lost, and the battle then falls back to alert.
    target->setState(cUnit::StateKillRequested);
    mpThink->modeBattle(mpSoldier.get());
    EXPECT_EQ(mpThink->mThinkMode, E::ModeAlert);
    target->setState(cUnit::StateAlive);
    mpSoldier->mpCharParam = const_cast<cCharParam*>(record);
}

// The request packs the mode into the low byte and the action into the high one, so 2 and 146 make
// 146 * 256 + 2 = 37378. A rejected pose returns 0 and leaves request and pose alone. Command 10
// with 7 is not rejected: it goes to pose 0 by action 167.
TEST_F(SoldierThinkTest, poseCommandsRequestByPoseAndRejectUnknownPoses) {
    const struct {
        u32 mCode;
        s32 mArgument;
        u32 mPoseBefore;
        u8 mResult;
        u16 mAction;  // packed (mode, action), or kNoAction
        u32 mPoseAfter;
    } cases[] = {
        {10, 1, 0, 1, u16(2 | 146 << 8), 1}, {10, 1, 1, 1, u16(2 | 168 << 8), 1},
        {10, 2, 0, 1, u16(2 | 178 << 8), 2}, {10, 7, 2, 1, u16(2 | 167 << 8), 0},
        {11, 2, 0, 1, u16(2 | 172 << 8), 2}, {11, 3, 1, 0, cThink::kNoAction, 1},
        {12, 1, 0, 1, u16(2 | 151 << 8), 1}, {12, -1, 2, 0, cThink::kNoAction, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mCode << " " << c.mArgument << " from " << c.mPoseBefore);
        mpSoldier->mActReqNo = cThink::kNoAction;
        mpThink->mNowPose = c.mPoseBefore;
        EXPECT_EQ(mpThink->execCommand(mpSoldier.get(), c.mCode, c.mArgument), c.mResult);
        EXPECT_EQ(mpSoldier->mActReqNo, c.mAction);
        EXPECT_EQ(mpThink->mNowPose, c.mPoseAfter);
    }
    EXPECT_EQ(mpThink->execCommand(mpSoldier.get(), 20, 2), 0);
    EXPECT_EQ(mpSoldier->mPose, 2u);
    EXPECT_TRUE(mpThink->checkCondition(mpSoldier.get(), 12, 2));
    mpThink->execCommand(mpSoldier.get(), 24, 0);
    EXPECT_EQ(mpSoldier->mIsFallCheck, 0);
    // The list holds this one line only, so none of the commands above asked for a voice.
    mpThink->execCommand(mpSoldier.get(), 18, 7);
    EXPECT_EQ(mpSoldier->mLines, (std::vector<s32>{line(7)}));
}

// Condition 17 holds if the hit flags share a bit with the argument or `mAdjNum` is not 0: 0x4
// with 0x6 passes, 0x4 with 0x8 does not. Condition 18 follows the same rule but needs bit 0 of
// `mModelFlag`; the row with 0x2 shows that another bit does not open it.
TEST_F(SoldierThinkTest, theContactConditionsAndTheModelFlagThatGatesTheSecond) {
    const struct {
        u32 mCode;
        u8 mModelFlag;
        u32 mHitFlag;
        u32 mAdjNum;
        s32 mArgument;
        u8 mResult;
    } cases[] = {
        {17, 0, 0x4, 0, 0x6, 1}, {17, 0, 0x4, 0, 0x8, 0}, {17, 0, 0, 1, 0, 1},     {18, 0, 0x4, 1, 0x4, 0},
        {18, 1, 0x4, 0, 0x4, 1}, {18, 1, 0, 1, 0, 1},     {18, 1, 0x4, 0, 0x8, 0}, {18, 0x2, 0x4, 1, 0x4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mCode << " flags " << u32(c.mModelFlag) << " arg " << c.mArgument);
        mpSoldier->mModelFlag = c.mModelFlag;
        mpSoldier->mScrAdj.mHitFlag = c.mHitFlag;
        mpSoldier->mObjAdj.mAdjNum = c.mAdjNum;
        EXPECT_EQ(mpThink->checkCondition(mpSoldier.get(), c.mCode, c.mArgument), c.mResult);
    }
}

TEST_F(SoldierThinkTest, aimWithScatterNearAndRaisedByTheTargetKind) {
    mpSoldier->setPos(ZeVector3());
    mpSoldier->mTargetPos = ZeVector3(0.0f, 0.0f, 150.0f);
    mpThink->execCommand(mpSoldier.get(), 0, 50);
    EXPECT_NEAR(mpSoldier->mShootTargetPos.z, 1000.0f, 0.5f) << "nearer than 200: straight ahead";
    EXPECT_NEAR(mpSoldier->mShootTargetPos.y, 100.0f, 0.5f);

    TestFighter* target = running(ZeVector3(0.0f, 0.0f, 3000.0f));
    mpSoldier->mTargetPos = target->getPos();
    // Without scatter the point lies a spread of the distance short of the target, on the soldier's side.
    mpThink->execCommand(mpSoldier.get(), 1, 0);
    EXPECT_NEAR(mpSoldier->mShootTargetPos.z, 3000.0f - 0.05f * 3000.0f, 0.5f);
    // This think uses three times the spread, 0.15 against 0.05 of the distance: 450 short of 3000
    // instead of 150.
    cThinkEmHm05 simple;
    simple.execCommand(mpSoldier.get(), 8, 0);
    EXPECT_NEAR(mpSoldier->mShootTargetPos.z, 3000.0f - 0.15f * 3000.0f, 0.5f);
    const struct {
        u32 mCode;
        s32 mLength;
        u8 mGroup;
        u8 mId;
        f32 mRaise;
    } cases[] = {
        {0, 50, C::GroupHuman, 0x40, 100.0f}, {0, 50, C::GroupMech, 0x03, 200.0f},
        {0, 50, C::GroupMech, 0x16, 100.0f},  {0, 150, C::GroupMech, 0x03, 0.0f},
        {1, 150, C::GroupMech, 0x03, 150.0f}, {0, 50, C::GroupCreature, 0x03, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mCode << " " << c.mLength << " " << int(c.mGroup));
        // The first run has no target and gives the height without a raise. The second differs
        // only in the target, so the subtraction leaves the raise alone; the fixed random number
        // keeps the scatter equal in both.
        mpSoldier->mpTarget = nullptr;
        mpThink->execCommand(mpSoldier.get(), c.mCode, c.mLength);
        const f32 plain = mpSoldier->mShootTargetPos.y;
        target->mGroup = c.mGroup;
        target->mId = c.mId;
        mpSoldier->mpTarget = target;
        mpThink->execCommand(mpSoldier.get(), c.mCode, c.mLength);
        EXPECT_NEAR(mpSoldier->mShootTargetPos.y - plain, c.mRaise, 0.01f);
    }
}

TEST_F(SoldierThinkTest, theCommandDrivenSoldierReactsByPoseAndIgnoresUnknownPoses) {
    cThinkEmHm05 think;
    const cHit::DmgInfo* record = hit(C::Flag0Damaged);
    const struct {
        u8 mPose;
        u16 mAction;
    } cases[] = {{0, 1}, {1, 148}, {2, 149}, {3, 1}};
    for (const auto& c : cases) {
        think.mPoseType = c.mPose;
        EXPECT_EQ(think.selectDamageAction(mpSoldier.get(), record), c.mAction) << int(c.mPose);
    }
    // `mPoseType` is still 3 here, left by the last round of the loop.
    mpSoldier->mActReqNo = cThink::kNoAction;
    EXPECT_EQ(think.execCommand(mpSoldier.get(), 5, 0), 0);
    EXPECT_EQ(mpSoldier->mActReqNo, cThink::kNoAction) << "pose 3 requests nothing";
    think.mPoseType = 1;
    EXPECT_EQ(think.execCommand(mpSoldier.get(), 5, 0), 1);
    EXPECT_EQ(mpSoldier->mActReqNo, u16(2 | 139 << 8));
    EXPECT_EQ(think.selectDownAction(mpSoldier.get(), record), 150);
    EXPECT_TRUE(think.isForcedDownAction(150));
    think.resetTargetSelect();
    EXPECT_EQ(think.mTargetBit, 11);
    EXPECT_EQ(think.mTargetPrio, 3);
}

TEST_F(SoldierThinkTest, onlyTheModelFiveSoldierReservesTheWeaponItRunsTo) {
    cThinkEmHm05 think;
    uWp00 weapon;
    weapon.setState(cUnit::StateAlive);
    uHm05 modelFive;
    const struct {
        uCharacter* mSoldier;
        uCharacter* mReserved;
    } cases[] = {{&modelFive, &weapon}, {mpSoldier.get(), nullptr}};
    for (const auto& c : cases) {
        think.mpTargetChar[cThink::TargetWp] = &weapon;
        EXPECT_EQ(think.execCommand(c.mSoldier, 10, 0), 1);
        EXPECT_EQ(c.mSoldier->mpGetReservedWep, c.mReserved);
    }
    weapon.setState(cUnit::StateNone);
    think.mpTargetChar[cThink::TargetWp] = &weapon;
    // The first round left the weapon here, so it is cleared to show that the failed command
    // writes nothing.
    modelFive.mpGetReservedWep = nullptr;
    EXPECT_EQ(think.execCommand(&modelFive, 10, 0), 0) << "a weapon that is gone";
    EXPECT_EQ(modelFive.mpGetReservedWep, nullptr);
}

TEST_F(SoldierThinkTest, theSoldierPageFollowsTheEnemyProperties) {
    using P = ZeProperty;
    ZePropertyList list;
    mpThink->registerProperties(list);
    cThinkEmHm05 base;
    ZePropertyList baseList;
    base.registerProperties(baseList);
    expectPropertyRows(list, baseList.count(),
                       {{"Think Hm40", P::TypePageBegin, P::FlagNoWrite | P::FlagSection},
                        {"mNowPose", P::TypeU32, 0},
                        {"mWepRangeType", P::TypeU32, 0},
                        {"mTargetedTime", P::TypeS32, 0},
                        {"mIsBattle", P::TypeBool, 0},
                        {"mWorkPos", P::TypeVector3, 0},
                        {"", P::TypePageEnd, P::FlagNoWrite}});
}

TEST_F(SoldierThinkTest, standbyKindsHandOverThroughTheMomentBitsAndTheWiredPrograms) {
    TestFighter* player = makePlayer(0, ZeVector3(0.0f, 0.0f, 900.0f));
    player->mGroup = C::GroupHuman;
    // Kind 0x10 goes to battle at once and 0x20 waits for bit 0x1000000, while 0x30 and 0x40 go to
    // search on bit 0x2000000. Entering the battle also sets the kind to 0 and takes the player as
    // target; the search keeps the kind and has no target.
    const struct {
        u8 mKind;
        u32 mMoment;
        u8 mMode;
        u8 mKindAfter;
    } cases[] = {
        {0x10, 0, E::ModeBattle, 0},
        {0x20, 0, E::ModeStandby, 0x20},
        {0x20, 0x1000000, E::ModeBattle, 0},
        {0x30, 0x1000000, E::ModeStandby, 0x30},
        {0x30, 0x2000000, E::ModeSearch, 0x30},
        {0x40, 0x2000000, E::ModeSearch, 0x40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.mKind) << " " << c.mMoment);
        cThinkEmHm40 think;
        think.setMode(E::ModeStandby);
        mpSoldier->mKind = c.mKind;
        mpSoldier->mMomentFlag = c.mMoment;
        think.modeStandby(mpSoldier.get());
        EXPECT_EQ(think.mThinkMode, c.mMode);
        EXPECT_EQ(mpSoldier->mKind, c.mKindAfter);
        EXPECT_EQ(think.mpTarget, c.mMode == E::ModeBattle ? player : nullptr);
        EXPECT_EQ(think.mIsBattle, c.mMode == E::ModeBattle);
    }
    // Mode 0 in the low byte makes the word a plain multiple of 256: action 4 is 1024. Kind 0x77
    // has no standby action and requests nothing.
    const struct {
        u8 mKind;
        u16 mAction;
    } standby[] = {{0x10, u16(0 | 4 << 8)}, {0x50, u16(0 | 13 << 8)}, {0x77, cThink::kNoAction}};
    for (const auto& c : standby) {
        mpSoldier->mKind = c.mKind;
        mpSoldier->mActReqNo = cThink::kNoAction;
        mpThink->actStandby(mpSoldier.get());
        EXPECT_EQ(mpSoldier->mActReqNo, c.mAction) << int(c.mKind);
    }
    mpSoldier->mMomentFlag = 0;
}

}  // namespace
