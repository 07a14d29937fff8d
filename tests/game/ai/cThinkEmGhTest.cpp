/*
 * Runs the enemy think classes one at a time on a single creature and compares the requests they
 * make with fixed texts. A test makes a creature, gives it a think, picks combat with fightPlayer
 * or idle with searchAlone, and calls step, which returns the mode and action of the tick's
 * request, or "-" when there was none. Other tests call checkCondition, execCommand and the damage
 * and down choices directly. Stage number, difficulty, mission flags and the sentries' route table
 * are shared by the whole program, so they must be set before the creature or step that reads
 * them.
 */
#include "CreatureThinkSupport.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "cThinkEmGh00.h"
#include "cThinkEmGh01.h"
#include "cThinkEmGh02.h"
#include "cThinkEmGh04.h"
#include "cThinkEmGh05.h"
#include "cThinkEmGh08.h"
#include "cThinkEmGh09.h"
#include "cThinkEmGh0A.h"
#include "cThinkEmGh0B.h"
#include "cThinkEmGh0D.h"
#include "cThinkEmGh0F.h"
#include "cThinkEmGh10.h"
#include "cThinkEmGh11.h"
#include "cThinkEmGh12.h"
#include "cThinkEmGh13.h"
#include "cThinkEmGh14.h"
#include "cThinkEmGh15.h"
#include "cThinkEmGh18.h"
#include "cThinkEmGh1A.h"
#include "cThinkEmGh20.h"
#include "cThinkEmGhCommon.h"
#include "sBattle.h"
#include "sPad.h"
#include "uCtrlCamera.h"
#include "uFreeCamera.h"
#include "uGh00.h"
#include "uGh01.h"
#include "uGh02.h"
#include "uGh05.h"
#include "uGh08.h"
#include "uGh09.h"
#include "uGh0A.h"
#include "uGh0B.h"
#include "uGh0BVariants.h"
#include "uGh0f.h"
#include "uGh10.h"
#include "uGh11.h"
#include "uGh12.h"
#include "uGh13.h"
#include "uGh14.h"
#include "uGh1A.h"
#include "uGh1B.h"
#include "uGh20.h"
#include "uGh21.h"
#include "uGh30.h"
#include "uGh31.h"
#include "uIdCockpit00.h"
#include "uOm8304.h"
#include "uOmEvRing.h"
#include "uRg03.h"
#include "uShellEffectA3.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using C = uCharacter;
using E = cThinkEnemy;

// One expected member of the family. The target bit defaults to 39 and the priority to 0, so a row
// writes them just where its class differs; {"cThinkEmGh30", ..., 1, -1} expects bit 1 and
// priority -1.
struct FamilyRow {
    const char* mpName;
    const char* mpParent;
    u32 mId;
    u8 mTargetBit = 39;
    s8 mTargetPrio = 0;
};

// The byte above the lowest one of an id is the model number of the class: 0x1A039600 holds 0x96
// for cThinkEmGh96. The tests further down rely on this when they take the creature's model from
// u8(row.mId >> 8), so a new row has to keep the pattern. A row added here is also run through the
// long test with bad arguments.
const FamilyRow kFamily[] = {
    {"cThinkEmGh00", "cThinkEnemy", 0x1A030000},        {"cThinkEmGh80", "cThinkEmGh00", 0x1A038000},
    {"cThinkEmGh16", "cThinkEmGh00", 0x1A031600},       {"cThinkEmGh96", "cThinkEmGh16", 0x1A039600},
    {"cThinkEmGh01", "cThinkEnemy", 0x1A030100},        {"cThinkEmGh02", "cThinkEnemy", 0x1A030200},
    {"cThinkEmGh04", "cThinkEnemy", 0x1A030400},        {"cThinkEmGh05", "cThinkEnemy", 0x1A030500},
    {"cThinkEmGh25", "cThinkEmGh05", 0x1A032500},       {"cThinkEmGh09", "cThinkEnemy", 0x1A030900},
    {"cThinkEmGh89", "cThinkEmGh09", 0x1A038900},       {"cThinkEmGh0B", "cThinkEnemy", 0x1A030B00},
    {"cThinkEmGh8B", "cThinkEmGh0B", 0x1A038B00},       {"cThinkEmGh17", "cThinkEmGh0B", 0x1A031700},
    {"cThinkEmGh1C", "cThinkEmGh0B", 0x1A031C00},       {"cThinkEmGh97", "cThinkEmGh17", 0x1A039700},
    {"cThinkEmGh0D", "cThinkEnemy", 0x1A030D00},        {"cThinkEmGh0E", "cThinkEnemy", 0x1A030E00},
    {"cThinkEmGh0F", "cThinkEnemy", 0x1A030F00},        {"cThinkEmGh8F", "cThinkEmGh0F", 0x1A038F00},
    {"cThinkEmGh1D", "cThinkEmGh0F", 0x1A031D00},       {"cThinkEmGh9D", "cThinkEmGh0F", 0x1A039D00},
    {"cThinkEmGh0A", "cThinkEnemy", 0x1A030A00},        {"cThinkEmGh11", "cThinkEnemy", 0x1A031100},
    {"cThinkEmGh12", "cThinkEnemy", 0x1A031200, 11},    {"cThinkEmGh13", "cThinkEnemy", 0x1A031300},
    {"cThinkEmGh14", "cThinkEnemy", 0x1A031400},        {"cThinkEmGh24", "cThinkEmGh14", 0x1A032400},
    {"cThinkEmGh15", "cThinkEnemy", 0x1A031500},        {"cThinkEmGh95", "cThinkEmGh15", 0x1A039500},
    {"cThinkEmGh40", "cThinkEmGh15", 0x1A034000},       {"cThinkEmGh18", "cThinkEnemy", 0x1A031800},
    {"cThinkEmGh1A", "cThinkEnemy", 0x1A031A00},        {"cThinkEmGh1B", "cThinkEnemy", 0x1A031B00},
    {"cThinkEmGh20", "cThinkEnemy", 0x1A032000, 11},    {"cThinkEmGh21", "cThinkEnemy", 0x1A032100, 11},
    {"cThinkEmGh08", "cThinkEnemy", 0x1A030800},        {"cThinkEmGh10", "cThinkEnemy", 0x1A031000, 1},
    {"cThinkEmGh30", "cThinkEnemy", 0x1A033000, 1, -1}, {"cThinkEmGh31", "cThinkEnemy", 0x1A033100, 3, 0},
};

// Adds nothing to its base; it gives these tests a suite name of their own and PadClawCreatureTest
// something to derive from.
class CreatureFamilyTest : public CreatureThinkTest {};

// Makes each class through the factory by its id alone and compares what its class record says
// with the table. The parent name is checked as well as the descent from cThinkEnemy, so a class
// hung under the wrong sibling fails even though it is still an enemy think.
TEST_F(CreatureFamilyTest, everyMemberIsMadeByItsIdAsAKindOfItsParentAndOfTheEnemyThink) {
    for (const FamilyRow& row : kFamily) {
        SCOPED_TRACE(row.mpName);
        std::unique_ptr<cThink> think(cThink::createById(row.mId));
        ASSERT_NE(think, nullptr);
        const ZeClassInfo* record = think->getClassInfo();
        EXPECT_STREQ(record->getName(), row.mpName);
        EXPECT_STREQ(record->getParent()->getName(), row.mpParent);
        EXPECT_TRUE(record->derivesFrom(&cThinkEnemy::sClassRecord));
        // The factory has to hand out memory that begins on a 32-byte boundary: only then is the
        // address divisible by 32 without remainder.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(think.get()) % 32, 0u);
        EXPECT_EQ(zeCast<cThinkEnemy>(think.get())->mThinkMode, E::ModeStart);
        // The target fields are compared after a reset, so the table holds the values that
        // resetTargetSelect gives back and not merely what the object held when it was made.
        think->resetTargetSelect();
        EXPECT_EQ(think->mTargetBit, row.mTargetBit);
        EXPECT_EQ(think->mTargetPrio, row.mTargetPrio);
    }
}

// While the creature's outer routine is still RoutineInit the think makes no request and stays in
// ModeStart. The change to RoutineUpdate is what lets the start run, so the three idle steps
// before it must not use anything up.
TEST_F(CreatureFamilyTest, aCreatureNotYetAliveWaitsThenItsFirstAliveStepRunsOnAliveAndStarts) {
    makeCreature<uGh0f>(0x0F);
    auto* think = makeThink<cThinkEmGh0F>(0x1A030F00);
    mpCreature->mRno0 = C::RoutineInit;
    EXPECT_EQ(steps(3), "- - -");
    EXPECT_EQ(think->mThinkMode, E::ModeStart);

    // Its one act at once runs the start even while the think is suspended.
    mpCreature->mRno0 = C::RoutineUpdate;
    // The busy status normally holds the think back. The first alive step gets through because of
    // mIsForceAct, and that step sets the field back to 0; with the status still set, the next
    // step therefore gives "-".
    mpCreature->mStatus |= E::kStatusBusy;
    EXPECT_EQ(step(), "0,1");
    EXPECT_EQ(think->mThinkMode, E::ModeStandby);
    EXPECT_EQ(think->mIsForceAct, 0);
    EXPECT_EQ(step(), "-") << "busy: no second act";
}

// The same id can stand in two rows because the kind decides too: 0x1A030500 starts with (0, 16)
// as kind 2 but stays held by the busy status as kind 0. The last row thus shows that starting
// while busy is not common to every creature.
TEST_F(CreatureFamilyTest, membersThatActAtOnceStartWhileSuspended) {
    const struct {
        u32 mId;
        u8 mKind;
        const char* mpStart;
    } kCases[] = {{0x1A030200, 1, "0,7"}, {0x1A030500, 2, "0,16"}, {0x1A030F00, 0, "0,1"},
                  {0x1A031300, 0, "0,5"}, {0x1A031400, 0, "0,6"},  {0x1A030500, 0, "-"}};
    for (const auto& row : kCases) {
        // Takes the model from the id, for example 0x1A031300 gives 0x13. The creature is a plain
        // uGharl, so the start may depend on no more than model and kind.
        makeCreature<uGharl>(u8(row.mId >> 8), row.mKind);
        makeThink<cThink>(row.mId);
        mpCreature->mStatus |= E::kStatusBusy;
        EXPECT_EQ(step(), row.mpStart) << std::hex << row.mId << " kind " << int(row.mKind);
    }
}

// The player is put into a dying state after combat has begun, so the think holds a target that
// has just become invalid. One step must drop the pointer, fall back to ModeSearch and move the
// aim to z = 1000, a point ahead of the creature and not the old target's place.
TEST_F(CreatureFamilyTest, inBattleAnInvalidTargetSendsTheCreatureBackToIdleWithItsAimAhead) {
    makeCreature<uGh0f>(0x0F);
    auto* think = makeThink<cThinkEmGh0F>(0x1A030F00);
    fightPlayer();
    mpPlayer->setState(cUnit::StateKillRequested);
    step();
    EXPECT_EQ(think->mThinkMode, E::ModeSearch);
    EXPECT_EQ(think->mpTarget, nullptr);
    EXPECT_NEAR(mpCreature->mTargetPos.z, 1000.0f, 0.01f);
}

// Three situations of one script are compared: the same program asked for again goes on inside its
// pause and gives "-", a change to the idle program starts that from its beginning, and a return
// to combat begins at (1, 5) again. So a script position survives from tick to tick but not a
// change of program.
TEST_F(CreatureFamilyTest, theSameProgramContinuesAndAnotherRestarts) {
    makeCreature<uGh0f>(0x0F);
    auto* think = makeThink<cThinkEmGh0F>(0x1A030F00);
    fightPlayer();
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 3000.0f));  // far range: (1, 5), shot, (1, 6), 60 ticks
    EXPECT_EQ(steps(3), "1,5 1,6 0,0");
    EXPECT_TRUE(mpCreature->mShotReq & 0x2);
    EXPECT_EQ(step(), "-") << "the pause goes on";
    // No target to find in idle: its stand program restarts the script.
    searchAlone();
    EXPECT_EQ(step(), "0,0");
    // The mode is written by hand, so the same think with its used script goes back to combat
    // without a new target search in between.
    think->mThinkMode = E::ModeBattle;
    EXPECT_EQ(step(), "1,5") << "battle starts over";
}

// Code 0x300 lies beyond what these classes answer, so it has to fall through their own choice and
// their base's and come back as 0. The request and the aim are compared afterwards, because a
// wrong branch could answer 0 and still have moved something.
TEST_F(CreatureFamilyTest, aCodeNoClassKnowsAnswersFalseAndChangesNothing) {
    makeCreature<uGh00>(0x00);
    for (u32 id : {0x1A030000u, 0x1A030100u, 0x1A030500u, 0x1A030900u, 0x1A030B00u, 0x1A030F00u}) {
        SCOPED_TRACE(id);
        cThink* think = makeThink<cThink>(id);
        const ZeVector3 before = mpCreature->mTargetPos;
        EXPECT_EQ(think->checkCondition(mpCreature.get(), 0x300, 1), 0);
        EXPECT_EQ(think->execCommand(mpCreature.get(), 0x300, 1), 0);
        // Code 0 is one a class may well know, yet with no unit the answer must be 0 instead of a
        // read through the null pointer.
        EXPECT_EQ(think->checkCondition(nullptr, 0, 1), 0);
        EXPECT_EQ(mpCreature->mActReqNo, C::kNoAction);
        EXPECT_EQ(mpCreature->mTargetPos.x, before.x);
    }
}

// ---- cThinkEmGh00

TEST_F(CreatureFamilyTest, aKind0ClawCreatureStandsAndGoesIdleAtOnce) {
    makeCreature<uGh00>(0x00, 0);
    auto* think = makeThink<cThinkEmGh00>(0x1A030000);
    EXPECT_EQ(step(), "0,0");
    EXPECT_EQ(think->mThinkMode, E::ModeSearch);
}

// The player is made an invalid target before the first step, so nothing can be found. The entry
// actions (2, 15) and (2, 16) still run in turn, and the third step reaches ModeBattle by the kind
// alone.
TEST_F(CreatureFamilyTest, aKind4ClawCreatureEntersCombatAfterItsEntryWithoutWaitingForATarget) {
    makeCreature<uGh00>(0x00, 4);
    auto* think = makeThink<cThinkEmGh00>(0x1A030000);
    mpPlayer->setState(cUnit::StateKillRequested);
    EXPECT_EQ(steps(2), "2,15 2,16");
    step();
    EXPECT_EQ(think->mThinkMode, E::ModeBattle);
}

// Parts 0 and 1 are the two front parts. The three distances would otherwise fall into different
// bands of the combat program; with both parts broken each gives the crawl (2, 12). A new creature
// is made for every distance so that no script position carries over from the one before.
TEST_F(CreatureFamilyTest, aClawCreatureWithBothFrontPartsBrokenOnlyCrawls) {
    for (f32 z : {300.0f, 1500.0f, 6000.0f}) {
        makeCreature<uGh00>(0x00);
        makeThink<cThinkEmGh00>(0x1A030000);
        mpCreature->mCharParam.mIsPartsBreak[0] = mpCreature->mCharParam.mIsPartsBreak[1] = true;
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, z));
        fightPlayer();
        EXPECT_EQ(step(), "2,12") << z;
    }
    // Goes on with the last creature of the loop, whose parts are still broken. Only the player
    // moves, from 6000 to 500, so the change from crawl to bite comes from the distance.
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 500.0f));  // within 1024 and 750: the crawling bite
    EXPECT_EQ(step(), "1,14");
}

// The think is cThinkEmGh16 in each row and only the creature changes. Model 0x96 in the mech
// group runs the giant program but fails condition 5, while model 0x00 in the creature group fails
// it and walks. The choice of program therefore reads the model, and the condition reads model and
// group together.
TEST_F(CreatureFamilyTest, theGiantProgramsFollowTheModelWhileTheGiantConditionAlsoNeedsTheGroup) {
    const struct {
        u8 mId;
        u8 mGroup;
        bool mIsGiant;
        const char* mpNear;  // the first request of combat at 1300
    } kCases[] = {
        {0x16, C::GroupCreature, true, "1,2"},   // below 2000 and within 1365: the claw pair at full life
        {0x96, C::GroupMech, false, "1,2"},      // the giant program, yet no giant kind
        {0x00, C::GroupCreature, false, "0,1"},  // the middle band of the standard program walks
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.mId);
        makeCreature<uGh00>(row.mId);
        mpCreature->mGroup = row.mGroup;
        auto* think = makeThink<cThinkEmGh16>(0x1A031600);
        EXPECT_EQ(think->checkCondition(mpCreature.get(), 5, 0), row.mIsGiant);
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 1300.0f));
        fightPlayer();
        EXPECT_EQ(step(), row.mpNear);
    }
}

// Covers the conditions and commands of the claw creature in one run on the same unit; each part
// sets the fields it needs, so the order matters only where a value is kept, as with the life
// limit.
TEST_F(CreatureFamilyTest, clawCreatureConditionsAndCommands) {
    auto* unit = makeCreature<uGh00>(0x00);
    auto* think = makeThink<cThinkEmGh00>(0x1A030000);
    fightPlayer();
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 1500.0f));
    EXPECT_TRUE(think->checkCondition(unit, 0, 0)) << "inside the leap band";
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 2000.0f));
    EXPECT_FALSE(think->checkCondition(unit, 0, 0)) << "2000 is outside it";
    // Both values lose their fraction before the comparison: 100.7 and 100.2 become 100 and 100,
    // which counts as full life. At 98.9 it is 98 against 100 and the condition fails.
    unit->mLifeMax = 100.7f;
    unit->mLife = 100.2f;
    EXPECT_TRUE(think->checkCondition(unit, 1, 0)) << "compared as integers";
    unit->mLife = 98.9f;
    EXPECT_FALSE(think->checkCondition(unit, 1, 0));
    // The timer must be greater than the argument, not equal to it: 30 passes against 29 and fails
    // against 30.
    unit->mAliveTimer = 30.0f;
    EXPECT_TRUE(think->checkCondition(unit, 6, 29));
    EXPECT_FALSE(think->checkCondition(unit, 6, 30));
    unit->mIsGroundMove = true;
    EXPECT_TRUE(think->checkCondition(unit, 8, 0));

    // The leap lands 2000 behind the target at a half turn from its facing.
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 3000.0f));
    // The argument carries two numbers: the distance in the upper 16 bits and the angle in the
    // lower 16, where 4096 is a full turn. Here 2000 and 2048 give a half turn, and from the
    // target at z = 3000 the landing point is 3000 - 2000 = 1000.
    think->execCommand(unit, 0, s32(2000u << 16 | 2048u));
    EXPECT_NEAR(unit->mGroundPos.z, 1000.0f, 0.5f);
    EXPECT_EQ(requestOf(unit->mActReqNo), "2,4");
    think->execCommand(unit, 1, 7);
    EXPECT_TRUE(unit->mCheckTateStick);
}

// Each row sets one hit on a fresh creature and expects the action number of mode 3 or kNoAction.
// Read together the rows give the order of the rules: bit 0x20000 turns a medium hit from 2 into
// 130, a broken part 2 lowers a heavy one from 3 to 2, and being down replaces that with 129. A
// plain hit stays without a reaction even when the creature is down.
TEST_F(CreatureFamilyTest, clawCreatureDamageAndDownChoices) {
    const struct {
        const char* mpName;
        u8 mId;
        u32 mFlag0;
        u32 mRecordBits;
        u32 mAttackBits;
        bool mIsPartBreak;
        bool mIsDown;
        u16 mDamage;
    } kCases[] = {
        {"heavy", 0x80, C::Flag0BlownOut, 0, 0, false, false, 3},
        {"medium", 0x16, C::Flag0ShrinkOut, 0, 0, false, false, 2},
        {"special", 0x16, C::Flag0Electric, 0, 0, false, false, 8},
        {"plain", 0x16, 0, 0, 0, false, false, cThink::kNoAction},
        {"bit 0x20000", 0x16, C::Flag0ShrinkOut, 0x20000, 0, false, false, 130},
        {"bit 0x100000", 0x16, C::Flag0ShrinkOut, 0x100000, 0, false, false, 8},
        {"attack 0x04 on model 0", 0x00, C::Flag0BlownOut, 0, 0x04, false, false, 2},
        {"attack 0x04 on model 16", 0x16, C::Flag0BlownOut, 0, 0x04, false, false, 3},
        {"part 2 broke", 0x16, C::Flag0BlownOut, 0, 0, true, false, 2},
        {"down", 0x16, C::Flag0BlownOut, 0, 0, true, true, 129},
        {"none stays none when down", 0x16, 0, 0, 0, false, true, cThink::kNoAction},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.mpName);
        makeCreature<uGh00>(row.mId);
        auto* think = makeThink<cThinkEmGh00>(0x1A030000);
        cHit::DmgInfo* record = hit();
        mpCreature->mUCharFlag0 |= row.mFlag0;
        record->Attribute = row.mRecordBits;
        record->AtckDestructionLevel = row.mAttackBits;
        // A part break is told by two fields together: the moment flag says that a part broke in
        // this frame, and mPartsBreakNo says which one. Rows without a break leave both as the new
        // creature has them.
        if (row.mIsPartBreak) {
            mpCreature->mMomentFlag |= C::MomentPartBroken;
            mpCreature->mPartsBreakNo = 2;
        }
        mpCreature->mDownTimer = row.mIsDown ? 10.0f : 0.0f;
        EXPECT_EQ(think->selectDamageAction(mpCreature.get(), record), row.mDamage);
    }
    makeCreature<uGh00>(0x00);
    auto* think = makeThink<cThinkEmGh00>(0x1A030000);
    cHit::DmgInfo* record = hit();
    mpCreature->mUCharFlag0 |= C::Flag0BlownOut;
    // The packed number is the mode in the low byte and the action in the high byte, so this is
    // action 3 of mode 3. The heavy hit would choose that same action and must not start it again.
    mpCreature->mActNo = 3 | 3 << 8;
    EXPECT_EQ(think->selectDamageAction(mpCreature.get(), record), cThink::kNoAction) << "already in (3, 3)";
    // From here each line adds to the state before it, so the order shows what outranks what: the
    // core node gives 14 in place of 128, status bit 0x10 gives 15 even on the core, and a record
    // with Flag false gives no action although the status bit is still set.
    mpCreature->mDownTimer = 5.0f;
    record->NodeNo = 1;  // no core
    EXPECT_EQ(think->selectDownAction(mpCreature.get(), record), 128);
    record->NodeNo = 0;  // the core
    EXPECT_EQ(think->selectDownAction(mpCreature.get(), record), 14);
    mpCreature->mStatus |= 0x10;
    EXPECT_EQ(think->selectDownAction(mpCreature.get(), record), 15);
    record->Flag = false;
    EXPECT_EQ(think->selectDownAction(mpCreature.get(), record), cThink::kNoAction);
}

/// A claw creature in the scripted mode, pad 0, and the local player's camera controller looking along +X.
class PadClawCreatureTest : public CreatureFamilyTest {
protected:
    // The base set-up runs first, since pad, player slot and creature rest on it. Then the chain
    // that the scripted mode reads is joined: the slot points to the controller and the controller
    // to the camera. With the camera at x = -1000 and its target at the origin the view runs along
    // +X. The mode is set last, because a new think begins in ModeStart.
    void SetUp() override {
        CreatureFamilyTest::SetUp();
        ASSERT_NE(sPad::spInstance, nullptr);
        mpSlot = cPlayer::getLocal();
        ASSERT_NE(mpSlot, nullptr);
        mCamera.setState(cUnit::StateAlive);
        mCamera.mCameraPos = ZeVector3(-1000.0f, 0.0f, 0.0f);
        mCamera.mTargetPos = ZeVector3(0.0f, 0.0f, 0.0f);
        mControl.setState(cUnit::StateAlive);
        mControl.mpCam = &mCamera;
        mpSlot->mpCtrlCam = &mControl;
        makeCreature<uGh00>(0x00);
        makeThink<cThinkEmGh00>(0x1A030000)->mThinkMode = E::ModeScripted;
    }
    // The slot belongs to the game and lives longer than this fixture, whose camera controller it
    // points to, so the pointer has to be taken back before the members are destroyed. The pad is
    // shared as well and would pass its last buttons on to the next test.
    void TearDown() override {
        mpSlot->mpCtrlCam = nullptr;
        sPad::spInstance->getPad(0).clearState();
        CreatureFamilyTest::TearDown();
    }
    /// One step with `buttons` newly pressed on pad 0 and its left stick at (`x`, `y`).
    std::string padStep(u32 buttons, s32 x = 0, s32 y = 0) {
        sPad::Pad& pad = sPad::spInstance->getPad(0);
        // The empty update comes first so that the next one sees each button go from up to down.
        // Without it a button used in two calls running, such as 0x200 and then 0x300, would count
        // as held and not as newly pressed.
        pad.mButtons.update(0, 16);
        pad.mButtons.update(buttons, 16);
        pad.Lx = x;
        pad.Ly = y;
        return step();
    }

    cPlayer* mpSlot = nullptr;
    uFreeCamera mCamera;
    uCtrlCamera mControl;
};

// Only the vertical value picks the speed: 30000 sideways with 11999 up still stands, 12000 walks
// and 22000 in either direction runs. The move vector is the stick's direction at length 1 with up
// as -Z, so (12000, 12000) becomes (0.707, 0, -0.707). A claw button wins over the stick and
// leaves the vector alone, as the row with 0x100 and a full stick shows.
TEST_F(PadClawCreatureTest, theLeftStickWalksAndRunsByItsVerticalValueAndTheButtonsClaw) {
    const struct {
        const char* mName;
        u32 mButtons;
        s32 mX, mY;
        const char* mpRequest;
        ZeVector3 mMoveVec;
    } kRows[] = {
        {"stick at rest", 0, 0, 0, "0,0", {0.0f, 0.0f, 0.0f}},
        {"below the walk", 0, 30000, 11999, "0,0", {0.0f, 0.0f, 0.0f}},
        {"walk up", 0, 0, 12000, "0,1", {0.0f, 0.0f, -1.0f}},
        {"walk aslant", 0, 12000, 12000, "0,1", {0.7071068f, 0.0f, -0.7071068f}},
        {"run down", 0, 0, -22000, "0,2", {0.0f, 0.0f, 1.0f}},
        {"claw", 0x100, 0, 22000, "1,0", {0.0f, 0.0f, 0.0f}},
        {"claw pair", 0x200, 0, 0, "1,2", {0.0f, 0.0f, 0.0f}},
        {"both: the claw", 0x300, 0, 0, "1,0", {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& row : kRows) {
        // The creature is the same for all rows. Without this line a row that must not write the
        // vector would be judged by what the row before left there.
        mpCreature->mMoveVec = ZeVector3(0.0f, 0.0f, 0.0f);
        EXPECT_EQ(padStep(row.mButtons, row.mX, row.mY), row.mpRequest) << row.mName;
        EXPECT_NEAR(mpCreature->mMoveVec.x, row.mMoveVec.x, 1e-5f) << row.mName;
        EXPECT_NEAR(mpCreature->mMoveVec.z, row.mMoveVec.z, 1e-5f) << row.mName;
    }
}

// With mRno1 at 1 and mRno2 at 0 the creature is inside action (1, 0), the claw. The button for
// the pair is then ignored and the step gives the stand request, while the turn toward the camera
// goes on all the same.
TEST_F(PadClawCreatureTest,
       aClawingCreatureTakesNoSecondClawAndTheCreatureTurnsToTheCameraByOneHundredTwentyEight) {
    mpCreature->mRno1 = 1;
    mpCreature->mRno2 = 0;
    EXPECT_EQ(padStep(0x200), "0,0") << "no claw pair during the claw";
    EXPECT_EQ(mpCreature->getDirAngle(), 128);
    // The yaw aimed at is 1024, a quarter of 4096. At 128 a step it is reached after eight steps;
    // with the one already done, ten more would lead to 1408 if the turn did not stop there.
    mpCreature->mRno1 = mpCreature->mRno2 = 0;
    for (u32 i = 0; i < 10; ++i)
        padStep(0);
    EXPECT_NEAR(mpCreature->getDirAngle(), 1024, 1) << "stops at the camera's yaw";
}

// The step without a button comes first to show that the controller does not follow the creature
// by itself; only then can the second comparison be credited to button 0x20.
TEST_F(PadClawCreatureTest, theViewButtonPointsThePlayersCameraAtTheCreature) {
    padStep(0);
    EXPECT_NE(mControl.mpModel, mpCreature.get());
    padStep(0x20);
    EXPECT_EQ(mControl.mpModel, mpCreature.get());
}

// The leap's angle turns from the yaw of the target's camera (along +X here), or from the target's facing
// (+Z) once that camera is gone.
TEST_F(PadClawCreatureTest, theLeapLandsAroundThePlayersCharacterByItsCameraYawElseItsFacing) {
    // The fixture has already made creature and think in SetUp, so they are cast back to their
    // classes here instead of being made anew, which would lose the scripted mode.
    auto* think = zeCast<cThinkEmGh00>(mpThink.get());
    auto* unit = zeCast<uGh00>(mpCreature.get());
    fightPlayer();
    // The target stands at (0, 3000) in x and z. With the camera's yaw along +X, angle 0 and 2000
    // units give (2000, 3000) and a half turn gives (-2000, 3000). With the facing along +Z, angle
    // 0 gives (0, 5000), and a quarter turn comes to the same point as the first row by another
    // way.
    const struct {
        const char* mpName;
        bool mIsCameraAlive;
        u32 mAngle;
        f32 mX, mZ;
    } kRows[] = {
        {"ahead of the camera", true, 0, 2000.0f, 3000.0f},
        {"behind the camera", true, 2048, -2000.0f, 3000.0f},
        {"no camera: ahead of its facing", false, 0, 0.0f, 5000.0f},
        {"no camera: a quarter turn", false, 1024, 2000.0f, 3000.0f},
    };
    for (const auto& row : kRows) {
        // The slot keeps its pointer to the controller in every row and only the state changes, so
        // the command has to look at the state and not just for a null pointer.
        mControl.setState(row.mIsCameraAlive ? cUnit::StateAlive : cUnit::StateDying);
        think->execCommand(unit, 0, s32(2000u << 16 | row.mAngle));
        EXPECT_NEAR(unit->mGroundPos.x, row.mX, 0.5f) << row.mpName;
        EXPECT_NEAR(unit->mGroundPos.z, row.mZ, 0.5f) << row.mpName;
    }
}

// ---- cThinkEmGh01, 02, 04, 05

TEST_F(CreatureFamilyTest, swarmCreatureDamageByKindAndItsPointCommands) {
    const struct {
        u8 mKind;
        u32 mFlag0;
        u16 mDamage;
    } kCases[] = {
        {0, 0, 0},
        {0, C::Flag0Electric, 8},
        {16, 0, cThink::kNoAction},
        {17, C::Flag0Electric, 8},
    };
    for (const auto& row : kCases) {
        makeCreature<uGh01>(0x01, row.mKind);
        auto* think = makeThink<cThinkEmGh01>(0x1A030100);
        cHit::DmgInfo* record = hit();
        mpCreature->mUCharFlag0 |= row.mFlag0;
        EXPECT_EQ(think->selectDamageAction(mpCreature.get(), record), row.mDamage) << int(row.mKind);
        record->AtckDestructionLevel = 0x04;
        EXPECT_EQ(think->selectDownAction(mpCreature.get(), record), 3);
    }
    auto* unit = makeCreature<uGh01>(0x01);
    auto* think = makeThink<cThinkEmGh01>(0x1A030100);
    // Command 3 copies the aim with its height raised by 100: y goes from 2 to 102.
    unit->mTargetPos = ZeVector3(1.0f, 2.0f, 3.0f);
    think->execCommand(unit, 3, 0);
    EXPECT_EQ(unit->mTargetPoint.y, 102.0f);
    think->execCommand(unit, 4, 1);
    EXPECT_TRUE(think->checkCondition(unit, 0, 0));
    EXPECT_FALSE(think->checkCondition(unit, 1, 0)) << "no generator";
    // Action (3, 1) belongs to the damage mode. Kind 0 would answer a plain hit with 0, so the
    // missing answer comes from the action that is already running.
    unit->mActNo = 3 | 1 << 8;
    EXPECT_EQ(think->selectDamageAction(unit, hit()), cThink::kNoAction) << "already in a damage action";
}

// One unit is used throughout and its state builds up: without the tail a medium hit gives 1, with
// it 3, and in action (0, 10) nothing although the tail is still out. New checks that need an
// unmarked burrower have to go before the tail flag or make a unit of their own.
TEST_F(CreatureFamilyTest, burrowerReactsByItsTailAndActsAtOnce) {
    auto* unit = makeCreature<uGh02>(0x02, 1);
    auto* think = makeThink<cThinkEmGh02>(0x1A030200);
    mpCreature->mStatus |= E::kStatusBusy;
    EXPECT_EQ(step(), "0,7") << "its one act at once";
    EXPECT_EQ(think->mThinkMode, E::ModeSearch);
    cHit::DmgInfo* record = hit();
    unit->mUCharFlag0 |= C::Flag0ShrinkOut;
    EXPECT_EQ(think->selectDamageAction(unit, record), 1);
    unit->mIsTail = true;
    EXPECT_EQ(think->selectDamageAction(unit, record), 3);
    EXPECT_EQ(think->selectDownAction(unit, record), 2);
    unit->mActNo = 0 | 10 << 8;
    EXPECT_EQ(think->selectDamageAction(unit, record), cThink::kNoAction);
    unit->mIsInitThreat = true;
    think->execCommand(unit, 1, 0);
    EXPECT_FALSE(unit->mIsInitThreat);
}

// Condition 10 looks for another burrower on the unit lines. The other one counts when it is alive
// and its action, running or merely requested, is one the rows mark as seen: (1, 17) running and
// (1, 16) requested are, (1, 19) and (0, 17) are not, and a unit that is only created is passed
// over.
TEST_F(CreatureFamilyTest, burrowerSeesAnotherAliveBurrowerThatEatsOrAsksTo) {
    auto* unit = makeCreature<uGh02>(0x02, 1);
    auto* think = makeThink<cThinkEmGh02>(0x1A030200);
    const struct {
        u32 mState;
        u8 mMode;
        u8 mAction;
        bool mIsRequest;
        bool mSeen;
    } kCases[] = {
        {cUnit::StateAlive, 1, 17, false, true},    {cUnit::StateAlive, 1, 16, true, true},
        {cUnit::StateAlive, 1, 19, false, false},   {cUnit::StateAlive, 0, 17, true, false},
        {cUnit::StateCreated, 1, 17, false, false}, {cUnit::StateCreated, 1, 18, true, false},
    };
    for (const auto& row : kCases) {
        uGh02 other;
        other.setState(row.mState);
        const u16 act = u16(row.mAction << 8 | row.mMode);
        // A request lies in mActReqNo alone, whereas a running action is held twice, packed in
        // mActNo and split in mRno1 and mRno2. Both forms are written so that they agree, as they
        // would in a running creature.
        if (row.mIsRequest) {
            other.mActReqNo = act;
        } else {
            other.mActNo = act;
            other.mRno1 = row.mMode;
            other.mRno2 = row.mAction;
        }
        ASSERT_TRUE(sUnit::spInstance->addUnit(12, &other));
        EXPECT_EQ(think->checkCondition(unit, 10, 0) != 0, row.mSeen)
            << row.mState << " (" << int(row.mMode) << ", " << int(row.mAction) << ")";
        // The asker is on the line too, so the search has to leave out the unit that asks;
        // otherwise a burrower that eats would see itself.
        EXPECT_EQ(think->checkCondition(&other, 10, 0), 0) << "itself";
        // The other unit lives on this loop's stack. It has to leave the line before the pass
        // ends, or the line would keep a pointer to a destroyed unit.
        sUnit::spInstance->removeUnit(&other);
    }
}

// Counts how often conditions 7, 8 and 9 hold and compares the share with a table by difficulty.
// Difficulty 4 is one step beyond the last that has odds, and there the draw must not win at all.
TEST_F(CreatureFamilyTest, burrowersThreeDrawsFollowTheDifficultyAndNeverWinAboveTheLast) {
    auto* unit = makeCreature<uGh02>(0x02, 1);
    auto* think = makeThink<cThinkEmGh02>(0x1A030200);
    // Percent by difficulty 0-4 of conditions 7, 8 and 9.
    const u32 kOdds[3][5] = {{60, 40, 70, 70, 0}, {40, 90, 80, 90, 0}, {40, 70, 80, 90, 0}};
    // The fixture's fixed random number would give the same answer on each draw, so it is switched
    // off here. The fixed seed keeps the run repeatable.
    mpMain->mSystemFlag &= ~kFixedRandom;
    mpMain->reseed(11);
    // With 2000 draws the spread of a share is at most about 1.1 percentage points (50 divided by
    // the root of 2000), so the allowed 4 points leave room for chance and still tell 60 from 70.
    constexpr u32 kDraws = 2000;
    for (u8 difficulty = 0; difficulty <= 4; ++difficulty) {
        mpMain->game().mSingleWork.mDifficulty = difficulty;
        for (u32 draw = 0; draw < 3; ++draw) {
            u32 wins = 0;
            for (u32 i = 0; i < kDraws; ++i)
                wins += think->checkCondition(unit, 7 + draw, 0) ? 1 : 0;
            const f32 percent = f32(wins) * 100.0f / f32(kDraws);
            EXPECT_NEAR(percent, f32(kOdds[draw][difficulty]), 4.0f) << int(difficulty) << ' ' << draw;
        }
    }
}

// Tries a plain, a medium, a heavy and an electric hit; none of them gives a damage action, and
// the down choice is 0 each time. The flags are assigned and not added, so one strength does not
// pile up on the one before.
TEST_F(CreatureFamilyTest, shellCarrierNeverReacts) {
    makeCreature<uGh00>(0x04);
    auto* think = makeThink<cThinkEmGh04>(0x1A030400);
    cHit::DmgInfo* record = hit();
    for (u32 flag0 : {0u, u32(C::Flag0ShrinkOut), u32(C::Flag0BlownOut), u32(C::Flag0Electric)}) {
        mpCreature->mUCharFlag0 = C::Flag0Damaged | flag0;
        EXPECT_EQ(think->selectDamageAction(mpCreature.get(), record), cThink::kNoAction);
        EXPECT_EQ(think->selectDownAction(mpCreature.get(), record), 0);
    }
    // The stage number lies above the lowest byte of the word, hence the shift by 8. On stage
    // 0x204 condition 2 holds while condition 0 does not.
    aVelderGame::mMissionStageNo = 0x204 << 8;
    EXPECT_TRUE(think->checkCondition(mpCreature.get(), 2, 0));
    EXPECT_FALSE(think->checkCondition(mpCreature.get(), 0, 0));
}

// The angle is noted before each command, so nine notes cover eight turns of 512. The last shows
// the wrap: 3584 + 512 = 4096, a full turn, is stored as 0.
TEST_F(CreatureFamilyTest, swellingCreatureTurnsItsWanderByEighthsAndClearsItsContacts) {
    auto* unit = makeCreature<uGh05>(0x05);
    auto* think = makeThink<cThinkEmGh05>(0x1A030500);
    std::string angles;
    for (u32 i = 0; i < 9; ++i) {
        angles += std::to_string(think->mMoveAngle);
        angles += ' ';
        think->execCommand(unit, 2, 0);
    }
    EXPECT_EQ(angles, "0 512 1024 1536 2048 2560 3072 3584 0 ");
    // Both the contact flag and its timer are set, because command 1 has to clear the two
    // together: condition 3 must fail afterwards and the timer must read 0.
    unit->mIsHitWallWt = true;
    unit->mHitWallWtTimer = 3.0f;
    EXPECT_TRUE(think->checkCondition(unit, 3, 0));
    think->execCommand(unit, 1, 0);
    EXPECT_FALSE(think->checkCondition(unit, 3, 0));
    EXPECT_EQ(unit->mHitWallWtTimer, 0.0f);

    cHit::DmgInfo* record = hit();
    record->Attribute = 0x100000;
    EXPECT_EQ(think->selectDamageAction(unit, record), 8);
    // Only the model number changes, from 0x05 to 0x25, and the same hit that gave 8 now gives 0.
    // The choice therefore reads the unit's model and not the class of the think, which is still
    // cThinkEmGh05.
    unit->mId = 0x25;
    EXPECT_EQ(think->selectDamageAction(unit, record), 0);
    EXPECT_EQ(think->selectDownAction(unit, record), 3);
    record->AtckDestructionLevel = 0x20;
    EXPECT_EQ(think->selectDownAction(unit, record), 0);
}

// Room for more young needs both counts below their limits: the creature's own and that of the
// battle. The third row sets both to one below the limit and still passes; each of the last two
// reaches one limit and fails. The contact answer is tested on the parent and the young with the
// same rows.
TEST_F(CreatureFamilyTest, swellingCreatureAndItsYoungReadTheirContactAndTheRoomForMoreYoung) {
    ASSERT_NE(sBattle::spInstance, nullptr);
    sBattle& battle = *sBattle::spInstance;
    const struct {
        u8 mIsContact, mChildNum, mGh14Cnt;
        bool mContact, mCanSpawn;
    } kRows[] = {
        {0, 0, 0, false, true},
        {1, 0, 0, true, true},
        {0, u8(uGh05::kChildMax - 1), u8(sBattle::kGh14Max - 1), false, true},
        {0, u8(uGh05::kChildMax), 0, false, false},   // its own ten
        {0, 0, u8(sBattle::kGh14Max), false, false},  // the battle's cap
    };
    for (const auto& row : kRows) {
        auto* swelling = makeCreature<uGh05>(0x05);
        auto* think = makeThink<cThinkEmGh05>(0x1A030500);
        swelling->mIsContact = row.mIsContact;
        swelling->mChildNum = row.mChildNum;
        battle.mGh14Cnt = row.mGh14Cnt;
        EXPECT_EQ(think->checkCondition(swelling, 0, 0), row.mContact) << int(row.mIsContact);
        EXPECT_EQ(think->checkCondition(swelling, 1, 0), row.mCanSpawn)
            << int(row.mChildNum) << " " << int(row.mGh14Cnt);
        // The fixture holds one creature and one think, so the young takes the place of its parent
        // here. The pointers taken above must not be used after this line.
        auto* young = makeCreature<uGh14>(0x14);
        auto* youngThink = makeThink<cThinkEmGh14>(0x1A031400);
        young->mIsContact = row.mIsContact;
        EXPECT_EQ(youngThink->checkCondition(young, 0, 0), row.mContact) << "the young";
    }
    // The battle object is shared with other tests, so its count goes back to 0. This also removes
    // the cap as a reason for the answer below, which then rests only on the player not being a
    // swelling creature.
    battle.mGh14Cnt = 0;
    auto* think = makeThink<cThinkEmGh05>(0x1A030500);
    EXPECT_FALSE(think->checkCondition(mpPlayer, 1, 0)) << "not a swelling creature";
}

// ---- cThinkEmGh09, 0B, 0D, 0F

TEST_F(CreatureFamilyTest, chargerRaisesTheChapterFlagsOnEveryDownChoiceWhileTheChapterFieldIsZero) {
    makeCreature<uGh09>(0x09);
    auto* think = makeThink<cThinkEmGh09>(0x1A030900);
    // The chapter is bits 20 to 23 alone: a step (bits 24 to 29) or the mode (bits 30 and 31) beside
    // chapter 0 still raises them.
    for (u32 word : {0x00022300u, 0x00122300u, 0x03022300u, 0x40022300u, 0x05F22300u}) {
        // Both flag words are cleared on each pass, since a flag raised by one word would stay and
        // hide that the next one raised nothing.
        mpMain->mMissionEventFlag[5] = mpMain->mMissionEventFlag[11] = 0;
        aVelderGame::mMissionStageNo = word;
        EXPECT_EQ(think->selectDownAction(mpCreature.get(), nullptr), cThink::kNoAction);
        const bool raised = (word >> 20 & 0xF) == 0;
        EXPECT_EQ((mpMain->mMissionEventFlag[5] & 0x10000) != 0, raised) << word;
        EXPECT_EQ((mpMain->mMissionEventFlag[11] & 0x40000000) != 0, raised) << word;
    }
}

// The answer depends on the hit's strength, the running action and the first motion word together.
// A heavy hit gives 3 in general and 130 in action (1, 7) at word 256; in (3, 131) it gives 137 at
// word 0 but 3 again at 32. An electric hit in (3, 135) answers with 135 itself, so that action
// may start over.
TEST_F(CreatureFamilyTest, chargerDamageChoicesByItsActionAndMotion) {
    const struct {
        const char* mpName;
        u32 mFlag0;
        u16 mAct;
        u32 mWord;
        u16 mDamage;
    } kCases[] = {
        {"plain damage", 0, C::kNoAction, 0, cThink::kNoAction},
        {"medium", C::Flag0ShrinkOut, C::kNoAction, 0, 0},
        {"heavy", C::Flag0BlownOut, C::kNoAction, 0, 3},
        {"heavy in the charge at 256", C::Flag0BlownOut, 1 | 7 << 8, 256, 130},
        {"heavy in (1, 14) at 1", C::Flag0BlownOut, 1 | 14 << 8, 1, 132},
        {"heavy in (3, 131)", C::Flag0BlownOut, 3 | 131 << 8, 0, 137},
        {"heavy in (3, 131) at 32", C::Flag0BlownOut, 3 | 131 << 8, 32, 3},
        {"heavy in (3, 136)", C::Flag0BlownOut, 3 | 136 << 8, 0, cThink::kNoAction},
        {"special", C::Flag0Electric, C::kNoAction, 0, 8},
        {"special in (1, 8) at 1", C::Flag0Electric, 1 | 8 << 8, 1, 134},
        {"special in (1, 12) at 1", C::Flag0Electric, 1 | 12 << 8, 1, 8},
        {"special in (3, 135)", C::Flag0Electric, 3 | 135 << 8, 0, 135},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.mpName);
        auto* unit = makeCreature<uGh09>(0x09);
        auto* think = makeThink<cThinkEmGh09>(0x1A030900);
        // Script slot 0 gets a value other than 0 so that a write can be seen. A chosen reaction
        // sets it to 0, and a hit without a reaction has to leave the 4 in place.
        think->mThinkScript.setFree(0, 4);
        cHit::DmgInfo* record = hit();
        unit->mUCharFlag0 |= row.mFlag0;
        unit->mJump.mRno = 1;  // in the air the enemy base grades the hit by its strength
        unit->mActNo = row.mAct;
        unit->mMotSeq[0] = row.mWord;
        const u16 answer = think->selectDamageAction(unit, record);
        EXPECT_EQ(answer, row.mDamage);
        EXPECT_EQ(think->mThinkScript.getFree(0), answer == cThink::kNoAction ? 4 : 0);
    }
    makeCreature<uGh09>(0x09);
    auto* think = makeThink<cThinkEmGh09>(0x1A030900);
    // Of these four actions only 7 is not forced; 8, 134 and 135 are, and 134 and 135 are answers
    // that the table above expects for electric hits.
    for (u16 action : {u16(7), u16(8), u16(134), u16(135)})
        EXPECT_EQ(think->isForcedDamageAction(action), action != 7) << action;
}

// Stands the player one unit inside band 3 of each variant: 749 for 0x0B and 0x1C, 899 for 0x97.
// With argument 0 the condition holds, and with -2 the same distance fails, so the argument shifts
// the limit of the band.
TEST_F(CreatureFamilyTest, wallWalkerBandsFollowTheVariantAndOtherModelsHaveNone) {
    const struct {
        u8 mId;
        f32 mBand3;
    } kCases[] = {{0x0B, 750.0f}, {0x97, 900.0f}, {0x1C, 750.0f}};
    for (const auto& row : kCases) {
        makeCreature<uGh0B>(row.mId);
        auto* think = makeThink<cThinkEmGh0B>(0x1A030B00);
        fightPlayer();
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, row.mBand3 - 1.0f));
        EXPECT_TRUE(think->checkCondition(mpCreature.get(), 3, 0)) << int(row.mId);
        EXPECT_FALSE(think->checkCondition(mpCreature.get(), 3, -2)) << int(row.mId);
    }
    // Model 0x30 is none of the variants and has no bands, so even a target 10 units away is
    // inside none. variantOf drops the highest bit of the model: 0x9C and 0x1C differ by just 0x80
    // and share their variant.
    makeCreature<uGh0B>(0x30);
    auto* think = makeThink<cThinkEmGh0B>(0x1A030B00);
    fightPlayer();
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 10.0f));
    EXPECT_FALSE(think->checkCondition(mpCreature.get(), 2, 0));
    EXPECT_EQ(cThinkEmGh0B::variantOf(0x9C), 0x1C);
}

// Each check adds one more cause to the same unit, so a later answer outranks the earlier ones:
// upside down gives 129 in place of 131, the attack bits 128 even when upside down, status bit
// 0x10 gives 15, and a record with Flag false gives nothing in spite of all of them.
TEST_F(CreatureFamilyTest, wallWalkerDownChoices) {
    auto* unit = makeCreature<uGh0B>(0x0B);
    auto* think = makeThink<cThinkEmGh0B>(0x1A030B00);
    cHit::DmgInfo* record = hit();
    EXPECT_EQ(think->selectDownAction(unit, record), 131) << "the fixed draw 10 takes the second third";
    unit->setQuat(ZeQuaternion(1.0f, 0.0f, 0.0f, 0.0f));  // a half turn about x: upside down
    EXPECT_EQ(think->selectDownAction(unit, record), 129);
    record->AtckDestructionLevel = 0x44;
    EXPECT_EQ(think->selectDownAction(unit, record), 128);
    unit->mStatus |= 0x10;
    EXPECT_EQ(think->selectDownAction(unit, record), 15);
    record->Flag = false;
    EXPECT_EQ(think->selectDownAction(unit, record), cThink::kNoAction);
    // The damage choice asks whether the walker is held by a surface. Held, it takes a plain hit
    // without a reaction, and attribute 0x2000 is needed to make it answer with 2.
    unit->mScrAdjRno = uGh0B::SurfaceHeld;
    EXPECT_EQ(think->selectDamageAction(unit, hit()), cThink::kNoAction) << "a plain hit";
    record->Attribute = 0x2000;
    EXPECT_EQ(think->selectDamageAction(unit, record), 2);
}

// The same plain hit is tried in five surface states. In 0, 2, 8 and 13 it gives 3; in SurfaceHeld
// it gives nothing. The second half uses another unit class under the same think, so the down
// choice of 130 comes from the unit and not from the think.
TEST_F(CreatureFamilyTest, aLooseWallWalkerIsKnockedOffAndTheBlasterBlasts) {
    auto* unit = makeCreature<uGh0B>(0x0B);
    auto* think = makeThink<cThinkEmGh0B>(0x1A030B00);
    for (u32 state : {0u, 2u, 8u, 13u}) {
        unit->mScrAdjRno = state;
        EXPECT_EQ(think->selectDamageAction(unit, hit()), 3) << state;
    }
    unit->mScrAdjRno = uGh0B::SurfaceHeld;
    EXPECT_EQ(think->selectDamageAction(unit, hit()), cThink::kNoAction);

    auto* blaster = makeCreature<uGh1C>(0x1C);
    think = makeThink<cThinkEmGh0B>(0x1A030B00);
    cHit::DmgInfo* record = hit();
    EXPECT_EQ(think->selectDownAction(blaster, record), 130) << "instead of the knock-back thirds";
    blaster->mStatus |= 0x10;
    EXPECT_EQ(think->selectDownAction(blaster, record), 15);
}

// The first half gives the think for model 0x0D its heaviest hit and expects no damage action and
// a down of 0. The second half makes the 0x0F creature: at 500 it attacks with (1, 7), and once
// its charge flag is set the next step turns to (0, 3) with the player where it was.
TEST_F(CreatureFamilyTest, generatorsNeverReactAndChargerStandsUntilItsRanges) {
    makeCreature<uGh00>(0x0D);
    auto* think = makeThink<cThinkEmGh0D>(0x1A030D00);
    cHit::DmgInfo* record = hit();
    mpCreature->mUCharFlag0 |= C::Flag0BlownOut;
    EXPECT_EQ(think->selectDamageAction(mpCreature.get(), record), cThink::kNoAction);
    EXPECT_EQ(think->selectDownAction(mpCreature.get(), record), 0);

    auto* unit = makeCreature<uGh0f>(0x0F);
    makeThink<cThinkEmGh0F>(0x1A030F00);
    fightPlayer();
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 500.0f));
    EXPECT_EQ(step(), "1,7");
    unit->mIsCharge = true;
    EXPECT_EQ(step(), "0,3");
}

// The death choice also writes two marks on the unit. A hit on node 5 marks a core kill and
// attribute 0x100000 an electric death, but the last row has both and is frozen: it gives 15 and
// sets neither mark. A new unit is made for each case because nothing here clears a mark.
TEST_F(CreatureFamilyTest, chargerMarksACoreKillAndAnElectricDeathWhenItChoosesItsDeath) {
    struct Case {
        u8 mNode;
        u64 mAttribute;
        bool mIsFrozen;
        bool mIsCoreKill;
        bool mIsElectric;
    };
    for (const Case& c : {Case{0, 0, false, false, false}, Case{5, 0, false, true, false},
                          Case{0, 0x100000, false, false, true}, Case{5, 0x100000, true, false, false}}) {
        auto* unit = makeCreature<uGh0f>(0x0F);
        auto* think = makeThink<cThinkEmGh0F>(0x1A030F00);
        cHit::DmgInfo* record = hit();
        record->NodeNo = c.mNode;  // node 5 is the core
        record->Attribute = c.mAttribute;
        if (c.mIsFrozen)
            unit->mStatus |= 0x10;  // the frozen look
        const u16 expected = c.mIsFrozen ? 15 : 0;
        EXPECT_EQ(think->selectDownAction(unit, record), expected) << int(c.mNode);
        EXPECT_EQ(unit->mIsCoreKill, c.mIsCoreKill) << int(c.mNode);
        EXPECT_EQ(unit->mIsDieWithElectric, c.mIsElectric) << int(c.mNode);
    }
}

// The down reaction marks a freezing kill with status bit 4 before it asks the think; bit 6 is the death
// dissolve's look, set only once the dissolve starts, so it alone chooses no frozen down.
TEST_F(CreatureFamilyTest, aFreezingKillTakesTheFrozenDownWhileTheDissolveLookBitAloneDoesNot) {
    constexpr u32 kMomentFreeze = 1u << 4;
    constexpr u32 kStatusFreeze = 1u << 4;
    constexpr u32 kStatusDissolveLook = 1u << 6;
    const struct {
        const char* mName;
        bool mIsFreezingHit;
        u32 mStatus;
        u8 mAction;
    } kRows[] = {
        {"a freezing kill", true, 0, 15},
        {"the dissolve's look alone", false, kStatusDissolveLook, 0},
        {"a plain kill", false, 0, 0},
    };
    for (const auto& row : kRows) {
        // The two thinks choose their down separately, so both are run against each row: one on
        // the 0x0F creature and one on the 0x14 creature.
        for (const bool isShell : {true, false}) {
            SCOPED_TRACE(std::string(row.mName) + (isShell ? " (0F)" : " (14)"));
            if (isShell) {
                makeCreature<uGh0f>(0x0F);
                makeThink<cThinkEmGh0F>(0x1A030F00);
            } else {
                makeCreature<uGh14>(0x14);
                makeThink<cThinkEmGh14>(0x1A031400);
            }
            cHit::DmgInfo* record = hit();
            record->NodeNo = 1;  // the 14's plain down is 0 for a hit on its core, node 1
            mpCreature->mStatus |= row.mStatus;
            if (row.mIsFreezingHit)
                mpCreature->mMomentFlag |= kMomentFreeze;
            EXPECT_TRUE(mpThink->onDown(mpCreature.get()));
            EXPECT_EQ(requestOf(mpCreature->mActReqNo), "4," + std::to_string(row.mAction));
            // The status bit has to follow the hit and nothing else. For the row with bit 6 alone
            // this shows that one bit is not taken for the other.
            EXPECT_EQ((mpCreature->mStatus & kStatusFreeze) != 0, row.mIsFreezingHit);
        }
    }
}

// ---- cThinkEmGh0A

TEST_F(CreatureFamilyTest, armouredBossStartsItsPhasesWithItsWaitingTimeAndScalesItsLimitsByDifficulty) {
    auto* unit = makeCreature<uGh0A>(0x0A);
    auto* think = makeThink<cThinkEmGh0A>(0x1A030A00);
    EXPECT_EQ(think->mThinkScript.getFree(7), 300);
    const struct {
        u8 mDifficulty;
        s32 mStagger;
        s32 mDown;
        s32 mWait;
    } kCases[] = {{0, 170, 160, 130}, {1, 120, 120, 100}, {2, 90, 90, 90}, {3, 60, 60, 80}};
    for (const auto& row : kCases) {
        mpMain->game().mSingleWork.mDifficulty = row.mDifficulty;
        think->execCommand(unit, 2, 120);
        think->execCommand(unit, 3, 120);
        think->execCommand(unit, 5, 100);
        EXPECT_EQ(unit->mStaggerTimerMax, row.mStagger) << int(row.mDifficulty);
        EXPECT_EQ(unit->mDownTimerMax, row.mDown) << int(row.mDifficulty);
        EXPECT_EQ(think->mThinkScript.getFree(7), row.mWait) << int(row.mDifficulty);
    }
    // The difficulty is still 3 from the loop, which takes 60 off: 10 - 60 would be -50, and the
    // limit is stored as 0.
    think->execCommand(unit, 2, 10);
    EXPECT_EQ(unit->mStaggerTimerMax, 0) << "never below 0";
    // Command 0 begins a phase: it stores the number in script slot 0, clears slot 5 and requests
    // a stand. Slot 5 gets a 1 first so that the clearing can be seen. A phase number of 9 is
    // refused and leaves slot 0 at 2.
    think->mThinkScript.setFree(5, 1);
    think->execCommand(unit, 0, 2);
    EXPECT_EQ(think->mThinkScript.getFree(0), 2);
    EXPECT_EQ(think->mThinkScript.getFree(5), 0);
    EXPECT_EQ(requestOf(unit->mActReqNo), "0,0");
    think->execCommand(unit, 0, 9);
    EXPECT_EQ(think->mThinkScript.getFree(0), 2) << "no phase 9";
}

// The large icicles it drops lie on the free line, the placed ones with a controller on the character line;
// both count, a dead one does not.
TEST_F(CreatureFamilyTest, armouredBossCountsTheLiveLargeIciclesOnEveryLiveLine) {
    auto* unit = makeCreature<uGh0A>(0x0A);
    auto* think = makeThink<cThinkEmGh0A>(0x1A030A00);
    uOm8304 dropped, placed, broken;
    dropped.setState(cUnit::StateAlive);
    placed.setState(cUnit::StateAlive);
    broken.setState(cUnit::StateDying);
    ASSERT_TRUE(sUnit::spInstance->addUnit(13, &dropped));
    ASSERT_TRUE(sUnit::spInstance->addUnit(12, &placed));
    ASSERT_TRUE(sUnit::spInstance->addUnit(13, &broken));
    EXPECT_TRUE(think->checkCondition(unit, 3, 2));
    EXPECT_FALSE(think->checkCondition(unit, 3, 3)) << "the dead one";
    // The units live on this test's stack and the lines only point to them, so each one put on a
    // line is taken off again before the test ends. The removal is also the next case: it leaves
    // one live icicle.
    sUnit::spInstance->removeUnit(&placed);
    EXPECT_TRUE(think->checkCondition(unit, 3, 1)) << "the dropped one alone";
    EXPECT_FALSE(think->checkCondition(unit, 3, 2));
    sUnit::spInstance->removeUnit(&dropped);
    sUnit::spInstance->removeUnit(&broken);
    EXPECT_TRUE(think->checkCondition(unit, 3, 0));
    EXPECT_FALSE(think->checkCondition(unit, 3, 1));
}

TEST_F(CreatureFamilyTest, armouredBossPausesAfterEachStepOfItsSecondPhaseByDifficulty) {
    // With the fixed random number the cycle is the slash (1,5), the charge (1,6) and the core attack
    // (1,9); the target stands ahead, so every pause is (0,0) a tick.
    const struct {
        u8 mDifficulty;
        u32 mPauses[3];
    } kCases[] = {{0, {50, 60, 100}}, {1, {30, 30, 70}}, {2, {15, 15, 30}}, {3, {1, 1, 1}}};
    for (const auto& row : kCases) {
        SCOPED_TRACE(int(row.mDifficulty));
        mpMain->game().mSingleWork.mDifficulty = row.mDifficulty;
        auto* unit = makeCreature<uGh0A>(0x0A);
        auto* think = makeThink<cThinkEmGh0A>(0x1A030A00);
        think->execCommand(unit, 0, 2);
        fightPlayer();
        // The phase begins with some steps before its first attack. The loop skips at most ten of
        // them, and the assertion then fixes the starting point of the count.
        std::string request = step();
        for (u32 i = 0; i < 10 && request != "1,5"; ++i)
            request = step();
        ASSERT_EQ(request, "1,5");
        for (u32 n = 0; n < 3; ++n) {
            u32 pause = 0;
            // Counts the stand requests up to the next attack. The assignment inside the condition
            // keeps the request that ended the loop, so the attack can be compared below without
            // losing a tick. After the third pause the cycle is back at (1, 5).
            while ((request = step()) == "0,0")
                ++pause;
            EXPECT_EQ(pause, row.mPauses[n]) << "pause " << n;
            EXPECT_EQ(request, n == 0 ? "1,6" : n == 1 ? "1,9" : "1,5") << "after pause " << n;
        }
    }
}

// Each phase's stance step grows back what has been broken for the waiting time (300 at creation): the
// claw that broke (left (2,1), right (2,2)) or the blades (2,4).
TEST_F(CreatureFamilyTest, armouredBossGrowsBackWhatHasBeenBrokenForItsWaitingTime) {
    const struct {
        const char* mpName;
        u32 mBroken;
        f32 mLeft, mRight, mBlades;
        const char* mpRequest;
    } kCases[] = {
        {"left claw", 0x1, 400.0f, 0.0f, 0.0f, "2,1"},
        {"right claw", 0x2, 0.0f, 400.0f, 0.0f, "2,2"},
        {"blades", 0x3FC, 0.0f, 0.0f, 400.0f, "2,4"},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.mpName);
        auto* unit = makeCreature<uGh0A>(0x0A);
        auto* think = makeThink<cThinkEmGh0A>(0x1A030A00);
        // Bit n of the mask stands for part n. 0x1 and 0x2 are the two claws, and 0x3FC sets bits
        // 2 to 9, the eight blades.
        for (u32 part = 0; part < 10; ++part)
            unit->mCharParam.mIsPartsBreak[part] = (row.mBroken >> part) & 1;
        unit->mBreakFrameL = row.mLeft;
        unit->mBreakFrameR = row.mRight;
        unit->mBreakFrameClaw = row.mBlades;
        think->execCommand(unit, 0, 1);
        fightPlayer();
        std::string request = step();
        for (u32 i = 0; i < 10 && request == "-"; ++i)
            request = step();
        EXPECT_EQ(request, row.mpRequest);
    }
}

// In the first phase a repeat follows its attack after the short pause; the last attack of a round takes the
// long pause (difficulty 1: 40 and 80 ticks). The target stands ahead, so the claw swing is (1,3).
TEST_F(CreatureFamilyTest, armouredBossRepeatsItsFirstPhaseAttackAfterTheShortPause) {
    mpMain->game().mSingleWork.mDifficulty = 1;
    makeCreature<uGh0A>(0x0A);
    auto* think = makeThink<cThinkEmGh0A>(0x1A030A00);
    think->execCommand(mpCreature.get(), 0, 1);
    think->mThinkScript.setFree(6, 1);
    fightPlayer();
    std::string request = step();
    for (u32 i = 0; i < 10 && request != "1,3"; ++i)
        request = step();
    ASSERT_EQ(request, "1,3");
    // The short pause has to come first; the list is in the order in which the pauses are met and
    // each pass goes on from where the last one stopped.
    for (const u32 expected : {40u, 80u}) {
        u32 pause = 0;
        while ((request = step()) == "0,0")
            ++pause;
        EXPECT_EQ(pause, expected);
        EXPECT_EQ(request, "1,3") << "the attack after the pause of " << expected;
    }
}

// A part that broke in this frame is looked at before the strength of the hit. One claw gives 2
// and both give 3 without any strength; bit 30 takes the break of part 0 away, which leaves a
// plain hit and no action. Without a break, heavy gives 2, or 3 with bit 28.
TEST_F(CreatureFamilyTest, armouredBossDamageByItsPartBreaksAndHits) {
    const struct {
        const char* mpName;
        s32 mPart;  // -1: no break this frame
        u32 mBroken;
        u32 mMoment;
        u32 mFlag0;
        u16 mDamage;
    } kCases[] = {
        {"claw 0 breaks", 0, 0x1, 0, 0, 2},
        {"both claws broken", 1, 0x3, 0, 0, 3},
        {"part 3, others whole", 3, 0x8, 0, C::Flag0BlownOut, 2},
        {"parts 2 to 5 all broken", 4, 0x3C, 0, 0, 2},
        {"bit 29 keeps part 0", 0, 0x1, 1u << 29, 0, 2},
        {"bit 30 drops part 0", 0, 0x1, 1u << 30, 0, cThink::kNoAction},
        {"heavy", -1, 0, 0, C::Flag0BlownOut, 2},
        {"heavy with bit 28", -1, 0, 1u << 28, C::Flag0BlownOut, 3},
        {"medium", -1, 0, 0, C::Flag0ShrinkOut, 1},
        {"plain", -1, 0, 0, 0, cThink::kNoAction},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.mpName);
        makeCreature<uGh0A>(0x0A);
        auto* think = makeThink<cThinkEmGh0A>(0x1A030A00);
        cHit::DmgInfo* record = hit();
        for (u32 part = 0; part < 10; ++part)
            mpCreature->mCharParam.mIsPartsBreak[part] = (row.mBroken >> part) & 1;
        // The moment flags are assigned first and the break bit is added after. The other way
        // round, the assignment would wipe out the bit that announces the break.
        mpCreature->mMomentFlag = row.mMoment;
        if (row.mPart >= 0) {
            mpCreature->mMomentFlag |= C::MomentPartBroken;
            mpCreature->mPartsBreakNo = row.mPart;
        }
        mpCreature->mUCharFlag0 |= row.mFlag0;
        EXPECT_EQ(think->selectDamageAction(mpCreature.get(), record), row.mDamage);
    }
}

// Members that answer by the node a hit landed on: the armoured boss's part nodes and core, the four-legged
// creature's nodes 6 and 8, the sentry's shields, the walker's leg armour, the route flyer's parts and the
// generator's mouths and core.
TEST_F(CreatureFamilyTest, damageChoicesByTheNodeTheHitLandedOn) {
    const struct {
        const char* mpName;
        u8 mId;
        u32 mFlag0;
        u32 mAttackBits;
        u8 mNode;
        u16 mDamage;
    } kRows[] = {
        {"0A part node", 0x0A, 0, 0x40, 13, 1},
        {"0A core", 0x0A, 0, 0x40, 71, 1},
        {"0A other node", 0x0A, 0, 0x40, 12, cThink::kNoAction},
        {"11 node 6", 0x11, C::Flag0ShrinkOut, 0, 6, 18},
        {"11 node 8", 0x11, C::Flag0ShrinkOut, 0, 8, 19},
        {"11 other node", 0x11, C::Flag0ShrinkOut, 0, 7, 2},
        {"12 shield", 0x12, C::Flag0ShrinkOut, 0, 5, 20},
        {"12 other node", 0x12, C::Flag0ShrinkOut, 0, 8, 0},
        {"13 leg armour", 0x13, C::Flag0BlownOut, 0, 20, cThink::kNoAction},
        {"13 other node", 0x13, C::Flag0BlownOut, 0, 23, 2},
        {"18 part 3", 0x18, C::Flag0ShrinkOut, 0, 3, 132},
        {"18 part 4", 0x18, C::Flag0ShrinkOut, 0, 4, 133},
        {"18 node 1", 0x18, C::Flag0ShrinkOut, 0, 1, 0},
        {"18 node 6", 0x18, C::Flag0ShrinkOut, 0, 6, 1},
        {"1A mouth", 0x1A, C::Flag0BlownOut, 0, 14, 3},
        {"1A core", 0x1A, C::Flag0BlownOut, 0, 17, 3},
        {"1A other node", 0x1A, C::Flag0BlownOut, 0, 16, cThink::kNoAction},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.mpName);
        makeCreature<uGharl>(row.mId);
        // Builds the class id from the model: 0x18 shifted by 8 gives 0x1A031800. The result is
        // held as a cThink because the rows cover several classes.
        cThink* think = makeThink<cThink>(0x1A030000u | u32(row.mId) << 8);
        cHit::DmgInfo* record = hit();
        mpCreature->mJump.mRno = 1;  // in the air the enemy base grades the hit by its strength
        mpCreature->mUCharFlag0 |= row.mFlag0;
        record->AtckDestructionLevel = row.mAttackBits;
        record->NodeNo = row.mNode;
        EXPECT_EQ(think->selectDamageAction(mpCreature.get(), record), row.mDamage);
    }
}

// ---- 11 to 31

TEST_F(CreatureFamilyTest, lavaCreatureCountsCombatStepsAndLocksItsDamageOutsideTheLavaActions) {
    auto* unit = makeCreature<uGharl>(0x15);
    auto* think = makeThink<cThinkEmGh15>(0x1A031500);
    EXPECT_EQ(think->mPauseDeadline, 900);
    fightPlayer();
    steps(3);
    EXPECT_EQ(think->mCombatStepCount, 3);
    searchAlone();
    step();
    EXPECT_EQ(think->mCombatStepCount, 3) << "idle steps do not count";
    unit->mUCharFlag0 |= C::Flag0Lava;
    EXPECT_TRUE(think->isDamageLocked(unit));
    unit->mActNo = 1 | 66 << 8;
    EXPECT_FALSE(think->isDamageLocked(unit));
    // The running action is emptied before the request is set, so that the request (1, 67) has to
    // lift the lock by itself.
    unit->mActNo = C::kNoAction;
    unit->mActReqNo = 1 | 67 << 8;
    EXPECT_FALSE(think->isDamageLocked(unit));
    EXPECT_TRUE(think->checkCondition(unit, 3, 2));
    // Command 1 begins the count that condition 3 measures anew: the same argument of 2 that held
    // after three combat steps fails right after it.
    think->execCommand(unit, 1, 0);
    EXPECT_FALSE(think->checkCondition(unit, 3, 2));
    EXPECT_EQ(think->checkCondition(unit, 8, 0), 1) << "at least 0 parts broken";
}

// Follows one claw series from the stand to the next stand. The shots belong to the blows: (1, 4)
// asks for 0x2 and (1, 5) for both bits, 0x3.
TEST_F(CreatureFamilyTest, lavaCreatureClawsLikeTheChargerWithBothShotsOnItsSecondBlow) {
    auto* unit = makeCreature<uGharl>(0x15);
    makeThink<cThinkEmGh15>(0x1A031500);
    mpPlayer->setPos(ZeVector3(150.0f, 0.0f, 500.0f));  // near, outside 68 and within 398 of the facing
    fightPlayer();
    const struct {
        const char* mpRequest;
        u8 mShots;
    } kSteps[] = {{"0,0", 0}, {"1,0", 0}, {"1,4", 0x2}, {"1,5", 0x3}, {"0,0", 0}};
    for (const auto& row : kSteps) {
        // The shot bits stay in the unit until something takes them. Clearing them before each
        // step makes the comparison show just the bits raised by that step.
        unit->mShotReq = 0;
        EXPECT_EQ(step(), row.mpRequest);
        EXPECT_EQ(unit->mShotReq, row.mShots) << row.mpRequest;
    }
}

// The life sets the stage kept in script slot 1: 70 gives 0, 50 gives 1, 20 still gives 2 and 19
// gives 3. The stage and the pause deadline are written during the damage choice, so the returned
// action is not looked at here.
TEST_F(CreatureFamilyTest, lavaVariant40SetsItsLifeStageAndDeadlineOnEveryDamageChoice) {
    const struct {
        f32 mLife;
        s32 mStage;
        s32 mLow;  // the deadline lies in [mLow, mLow + 180)
    } kCases[] = {{70.0f, 0, 810}, {50.0f, 1, 510}, {20.0f, 2, 510}, {19.0f, 3, 510}};
    for (const auto& row : kCases) {
        makeCreature<uGharl>(0x40);
        auto* think = makeThink<cThinkEmGh40>(0x1A034000);
        mpCreature->mLife = row.mLife;
        // The slot starts at 9, a value no row expects. The row for stage 0 would otherwise pass
        // without any write.
        think->mThinkScript.setFree(1, 9);
        think->selectDamageAction(mpCreature.get(), hit());
        EXPECT_EQ(think->mThinkScript.getFree(1), row.mStage) << row.mLife;
        // The deadline is counted in frames of the running speed. At a base of 30 frames a second
        // the factor is 0.5, and the bounds 810 and 990 of the first row become 405 and 495.
        const f32 speed = mpMain->getBaseFps() / 60.0f;  // the frames scale with the game speed
        EXPECT_GE(think->mPauseDeadline, s32(f32(row.mLow) * speed)) << row.mLife;
        EXPECT_LE(think->mPauseDeadline, s32(f32(row.mLow + 180) * speed)) << row.mLife;
        EXPECT_EQ(think->selectDownAction(mpCreature.get(), nullptr), 64);
    }
}

// The two ally thinks differ a little: 0x20 must give no damage action, while 0x21 may also answer
// with 1. Both give 0 as their down choice, whatever the strength of the hit.
TEST_F(CreatureFamilyTest, allyCreaturesNeverReactToHits) {
    for (u32 id : {0x1A032000u, 0x1A032100u}) {
        makeCreature<uGharl>(u8(id >> 8));
        cThink* think = makeThink<cThink>(id);
        cHit::DmgInfo* record = hit();
        for (u32 flag0 : {0u, u32(C::Flag0ShrinkOut), u32(C::Flag0BlownOut)}) {
            mpCreature->mUCharFlag0 = C::Flag0Damaged | flag0;
            const u16 damage = think->selectDamageAction(mpCreature.get(), record);
            EXPECT_TRUE(damage == cThink::kNoAction || (id == 0x1A032100u && damage == 1)) << id;
            EXPECT_EQ(think->selectDownAction(mpCreature.get(), record), 0) << id;
        }
    }
}

// The turret's readiness hangs on the partner pointer. The row with user word 1 and no partner
// guards against reading the word as a switch: condition 0 still fails and the turret pauses with
// (0, 2).
TEST_F(CreatureFamilyTest, turretFightsOnlyWhileItHoldsItsPartnerWhateverItsUserWords) {
    uGh21 partner;
    const struct {
        bool mHasPartner;
        u32 mUserWord0;
    } kCases[] = {{false, 0}, {false, 1}, {true, 0}};
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.mHasPartner);
        auto* unit = makeCreature<uGh20>(0x20);
        auto* think = makeThink<cThinkEmGh20>(0x1A032000);
        unit->mUserWork[0] = row.mUserWord0;
        unit->mpPartner = row.mHasPartner ? &partner : nullptr;
        EXPECT_EQ(think->checkCondition(unit, 0, 0), row.mHasPartner ? 1 : 0);
        fightPlayer();
        EXPECT_EQ(step() != "0,2", row.mHasPartner) << "without a partner it pauses";
    }
}

// Tests the countdown by calling the condition directly, then runs the whole think for the case of
// period 0. actStandby has to be called again after each change of the stage or the user words,
// since that is where the period is taken from them.
TEST_F(CreatureFamilyTest, spawnerCountsDownOnlyWhileItsUnitIsReadyAndPeriodZeroFiresEveryStep) {
    auto* unit = makeCreature<uGh31>(0x31);
    auto* think = makeThink<cThinkEmGh31>(0x1A033100);
    unit->mUserWork[5] = 3;
    unit->mUserWork[4] = 2001;
    unit->mTotalNum = 20;
    think->actStandby(unit);
    EXPECT_EQ(think->mShotPeriod, 3.0f);
    std::string fired;
    for (u32 i = 0; i < 8; ++i) {
        // The unit is ready in every call but the fourth and fifth. The count runs 1, 2, 3 and
        // fires, stands still for two calls, then runs 1, 2, 3 again: the fires fall on the third
        // and the eighth call.
        unit->mAliveMax = i != 3 && i != 4 ? 1 : 0;
        fired += think->checkCondition(unit, 0, 0) ? '1' : '0';
    }
    EXPECT_EQ(fired, "00100001") << "the countdown holds while the unit is not ready";

    // On stage 0x151 the same user word gives twice the period, 6 instead of 3. The stage is set
    // back to 0 before the next call of actStandby, which would read it again.
    aVelderGame::mMissionStageNo = 0x151 << 8;
    think->actStandby(unit);
    EXPECT_EQ(think->mShotPeriod, 6.0f);
    aVelderGame::mMissionStageNo = 0;

    unit->mUserWork[5] = 0;
    think->actStandby(unit);
    fightPlayer();
    unit->mAliveMax = 1;
    EXPECT_EQ(steps(4), "0,1 0,1 0,1 0,1") << "ready, then the fire program on every step";
    unit->mAliveMax = 0;
    EXPECT_EQ(step(), "0,0");
}

// The alert travels through a table by route and not from sentry to sentry. The first one is
// alerted and writes the flag of its route, 2, in its step; the second is run afterwards with a
// think of its own, reads the same flag and takes up the alarm.
TEST_F(CreatureFamilyTest, aSentryIsAlertedByTheRouteFlagAnotherSentryOfItsRouteRaised) {
    auto second = std::make_unique<uGh12>();  // the stage's sentries are made before any is alerted
    second->setState(cUnit::StateAlive);
    second->mKind = 1;
    second->mUserWork[9] = 2;
    auto* first = makeCreature<uGh12>(0x12, 1);
    first->mUserWork[9] = 2;
    first->mPatrolKind = 1;
    first->mIsAlert = true;
    makeThink<cThinkEmGh12>(0x1A031200);
    step();
    EXPECT_TRUE(*cThinkEmGh12::routeAlertFlag(2));
    EXPECT_EQ(uGh12::sThinkTable[2], 1) << "the flags are the sentries' shared table";

    // The fixture holds a single think, which belongs to the first sentry, so the second gets one
    // made here and its think is called by hand.
    auto think = std::make_unique<cThinkEmGh12>();
    second->mActReqNo = C::kNoAction;
    // The second sentry is busy when the alert reaches it. The alert has to clear that status,
    // because the request (0, 21) is meant to interrupt what it was doing.
    second->mStatus |= E::kStatusBusy;
    second->mUCharFlag1 |= C::Flag1SkipThink;  // no mode work after the alert
    think->think(second.get());
    EXPECT_TRUE(second->mIsAlarmMark);
    EXPECT_FALSE(second->mStatus & E::kStatusBusy);
    EXPECT_EQ(requestOf(second->mActReqNo), "0,21");

    auto* other = makeCreature<uGh12>(0x12, 1);
    other->mUserWork[9] = 3;
    makeThink<cThinkEmGh12>(0x1A031200);
    step();
    EXPECT_FALSE(other->mIsAlarmMark) << "another route";
}

// The route flags live in the sentries' shared table, so the sentries of a new stage start unalerted
// unless the table is kept.
TEST_F(CreatureFamilyTest, aNewSentryClearsTheRouteFlagsOfTheSentriesBeforeItUnlessTheTableIsKept) {
    constexpr u32 kRouteFlagCondition = 20;
    for (const u8 keep : {u8(0), u8(1)}) {
        SCOPED_TRACE(int(keep));
        auto* old = makeCreature<uGh12>(0x12, 1);
        old->mUserWork[9] = 4;
        old->mPatrolKind = 1;
        old->mIsAlert = true;
        makeThink<cThinkEmGh12>(0x1A031200);
        step();
        ASSERT_TRUE(*cThinkEmGh12::routeAlertFlag(4));
        EXPECT_EQ(uGh12::sThinkByte, 1) << "route 4 is the byte after the four";
        // The switch is read while the new sentry is being made, so it has to be set before that
        // call. It is a static and goes back to 0 at the end of each pass.
        uGh12::sIsKeepTable = keep;
        auto* fresh = makeCreature<uGh12>(0x12, 1);
        fresh->mUserWork[9] = 4;
        auto* think = makeThink<cThinkEmGh12>(0x1A031200);
        EXPECT_EQ(think->checkCondition(fresh, kRouteFlagCondition, 0), keep);
        uGh12::sIsKeepTable = 0;
    }
    // Routes run from 0 to 4. Numbers on either side give a null pointer, which a caller has to
    // check before reading the flag.
    EXPECT_EQ(cThinkEmGh12::routeAlertFlag(-1), nullptr);
    EXPECT_EQ(cThinkEmGh12::routeAlertFlag(5), nullptr);
    makeCreature<uGh12>(0x12, 1);  // leaves the table clear
}

// Follows a sentry from its idle sway through the sight of the player into combat. Sight sets the
// alert, starts the return countdown and clears the busy status in one step, but combat begins
// only when the countdown is over.
TEST_F(CreatureFamilyTest, aSentryThatSeesThePlayerReturnsAndTakesItInCombatWhenItsCountdownEnds) {
    auto* unit = makeCreature<uGh12>(0x12, 0);
    auto* think = makeThink<cThinkEmGh12>(0x1A031200);
    unit->mUserWork[8] = 90;
    unit->mWorkRatio = 0.8f;
    searchAlone();
    step();
    EXPECT_NEAR(std::abs(unit->mSweepOffset), 0.8f, 1e-4f) << "the sensor sways";
    EXPECT_EQ(think->mIsReturning, 0);
    unit->mIsSightOnPlayer = true;
    unit->mStatus |= E::kStatusBusy;
    step();
    EXPECT_TRUE(unit->mIsAlert);
    EXPECT_EQ(think->mIsReturning, 1);
    EXPECT_EQ(think->mReturnTimer, cThinkEmGh12::kReturnTime);
    EXPECT_FALSE(unit->mStatus & E::kStatusBusy);
    // The count starts at 1 and rises once per step, so 46 at the end stands for 45 steps. The
    // limit of 100 ends the loop if the mode should not change.
    u32 n = 1;
    for (; n < 100 && think->mThinkMode == E::ModeSearch; ++n)
        step();
    EXPECT_EQ(n, 46u) << "45 ticks at step 1.0";
    EXPECT_EQ(think->mThinkMode, E::ModeBattle);
    EXPECT_EQ(think->mpTarget, mpPlayer) << "the local player's unit";
    EXPECT_EQ(unit->mCharParam.mShrinkPointMax, s16(5 * uGh12::sParam.mShrinkPointMax)) << "the alarm set-up";
    step();
    EXPECT_EQ(think->mThinkMode, E::ModeBattle) << "combat holds once the countdown has run out";
    // In combat the returning mark is what keeps the mode. With it cleared by hand, the next step
    // leaves for ModeAlert although the target is still there.
    think->mIsReturning = 0;
    step();
    EXPECT_EQ(think->mThinkMode, E::ModeAlert) << "not returning: back to search";
}

// With user word 2 set the start takes three steps in place of one: (0, 6), then the stand while
// the mode is already ModeStandby, and only the third step changes to ModeSearch.
TEST_F(CreatureFamilyTest, aSentryHeldByUserWord2AdjustsItsHeightThenStandsThenGoesIdle) {
    auto* unit = makeCreature<uGh12>(0x12, 0);
    auto* think = makeThink<cThinkEmGh12>(0x1A031200);
    unit->mUserWork[2] = 1;
    EXPECT_EQ(steps(2), "0,6 0,0");
    EXPECT_EQ(think->mThinkMode, E::ModeStandby);
    step();
    EXPECT_EQ(think->mThinkMode, E::ModeSearch);
}

// The patrol's pause polls the interrupt: an attack by the player turns the sentry toward the hit, and the
// patrol then starts over.
TEST_F(CreatureFamilyTest, aPatrollingSentryAttackedByThePlayerLooksAtTheHitThenPatrolsAgain) {
    auto* unit = makeCreature<uGh12>(0x12, 0);
    makeThink<cThinkEmGh12>(0x1A031200);
    searchAlone();
    u32 n = 0;
    while (n < 200 && step() != "0,0")
        ++n;
    ASSERT_LT(n, 200u) << "the patrol's pause";
    EXPECT_EQ(step(), "-");
    unit->mIsAttackedByPlayer = true;
    EXPECT_EQ(steps(2), "0,22 0,1");
    EXPECT_FALSE(unit->mIsAttackedByPlayer) << "taken once";
}

// Condition c holds when the formation mode is c - 2. The text shows codes 2 to 6 from left to
// right, so mode 2 sets the third place, code 4, and mode 5 sets none.
TEST_F(CreatureFamilyTest, aSentryAsksItsFormationModeThroughConditions2To6) {
    auto* unit = makeCreature<uGh12>(0x12, 6);
    auto* think = makeThink<cThinkEmGh12>(0x1A031200);
    const struct {
        u8 mMode;
        const char* mpHolding;
    } kCases[] = {{0, "10000"}, {2, "00100"}, {4, "00001"}, {5, "00000"}};
    for (const auto& row : kCases) {
        unit->mFormationMode = row.mMode;
        std::string codes;
        for (u32 code = 2; code <= 6; ++code)
            codes += think->checkCondition(unit, code, 0) ? '1' : '0';
        EXPECT_EQ(codes, row.mpHolding) << int(row.mMode);
    }
}

// Three things are needed together: a carrier, a frame count of at least 650 and no alert. Each of
// the last three rows takes away one of them; 649 shows that the limit itself already counts.
TEST_F(CreatureFamilyTest, aSentryCondition8HoldsOnceItsFormationRan650FramesUnalerted) {
    auto carrier = std::make_unique<uRg13>();
    const struct {
        bool mHasCarrier;
        u32 mFrame;
        bool mIsAlert;
        bool mHolds;
    } kCases[] = {{true, 650, false, true},
                  {true, 649, false, false},
                  {true, 900, true, false},
                  {false, 900, false, false}};
    for (const auto& row : kCases) {
        auto* unit = makeCreature<uGh12>(0x12, 6);
        auto* think = makeThink<cThinkEmGh12>(0x1A031200);
        carrier->mSentryFrame = row.mFrame;
        unit->mpCtrlChar = row.mHasCarrier ? carrier.get() : nullptr;
        unit->mIsAlert = row.mIsAlert;
        EXPECT_EQ(think->checkCondition(unit, 8, 0), row.mHolds)
            << row.mHasCarrier << " " << row.mFrame << " " << row.mIsAlert;
        // The carrier is freed when the test ends, before the fixture lets go of the creature, so
        // the pointer to it is taken back on every pass.
        unit->mpCtrlChar = nullptr;
    }
}

// Kind and release mark are both read: kinds 6 and 8 hold while not released, the same kind 8
// fails once released, and the kinds 0 and 7 fail without it.
TEST_F(CreatureFamilyTest, aSentryCondition18HoldsForPostsOfKind6Or8NotYetReleased) {
    const struct {
        u8 mKind;
        bool mIsReleased;
        bool mHolds;
    } kCases[] = {{6, false, true}, {8, false, true}, {8, true, false}, {7, false, false}, {0, false, false}};
    for (const auto& row : kCases) {
        auto* unit = makeCreature<uGh12>(0x12, row.mKind);
        auto* think = makeThink<cThinkEmGh12>(0x1A031200);
        unit->mIsReleased = row.mIsReleased;
        EXPECT_EQ(think->checkCondition(unit, 18, 0), row.mHolds) << int(row.mKind) << " " << row.mIsReleased;
    }
}

// The think keeps its own copy of the formation mode and compares it with the unit's. A change to
// 3 starts the program over a single time: after the stand the pause goes on with "-", so the copy
// must have been updated along with the restart.
TEST_F(CreatureFamilyTest, aPostStartsItsProgramOverWhenItsFormationModeChanges) {
    auto* unit = makeCreature<uGh12>(0x12, 7);
    auto* think = makeThink<cThinkEmGh12>(0x1A031200);
    searchAlone();
    EXPECT_EQ(steps(2), "0,0 -") << "its pause";
    unit->mFormationMode = 3;
    EXPECT_EQ(steps(2), "0,0 -") << "over once";
    unit->mFormationMode = 0;
    // A dissolving sentry runs no program that could start over, yet the copy still has to take
    // the new mode.
    unit->mStatus |= C::StatusDissolving;
    step();
    EXPECT_EQ(think->mFormationMode, 0) << "noted while dying";
}

// The carrier's command 0, 1 or 2 answers to condition 12, 13 or 14, so "010" stands for command
// 1. Command 3 meets none of them, and without a carrier all three must fail instead of reading
// through the null pointer.
TEST_F(CreatureFamilyTest, aSentryAsksItsCarriersStateThroughConditions12To14) {
    auto* unit = makeCreature<uGh12>(0x12, 6);
    auto* think = makeThink<cThinkEmGh12>(0x1A031200);
    auto carrier = std::make_unique<uRg13>();
    const auto holding = [&] {
        std::string codes;
        for (u32 code = 12; code <= 14; ++code)
            codes += think->checkCondition(unit, code, 0) ? '1' : '0';
        return codes;
    };
    EXPECT_EQ(holding(), "000") << "no carrier";
    unit->mpCtrlChar = carrier.get();
    const struct {
        u8 mCommand;
        const char* mpHolding;
    } kCases[] = {{0, "100"}, {1, "010"}, {2, "001"}, {3, "000"}};
    for (const auto& row : kCases) {
        carrier->mSentryCommand = row.mCommand;
        EXPECT_EQ(holding(), row.mpHolding) << int(row.mCommand);
    }
    unit->mpCtrlChar = nullptr;
}

// Both mode functions are called directly, so the sway is that of a single call. Kind 6 in
// ModeAlert reaches 1.2, which is 1.5 times the ratio of 0.8; the other three rows keep 0.8. The
// sway may go to either side, so its size is compared without the sign.
TEST_F(CreatureFamilyTest, aPostSwaysItsSensorFasterWhileSearching) {
    const struct {
        u8 mKind, mMode;
        f32 mSway;
    } kRows[] = {
        {0, E::ModeSearch, 0.8f}, {0, E::ModeAlert, 0.8f}, {6, E::ModeSearch, 0.8f}, {6, E::ModeAlert, 1.2f}};
    for (const auto& row : kRows) {
        auto* unit = makeCreature<uGh12>(0x12, row.mKind);
        auto* think = makeThink<cThinkEmGh12>(0x1A031200);
        unit->mUserWork[8] = 90;
        unit->mWorkRatio = 0.8f;
        if (row.mMode == E::ModeSearch)
            think->modeSearch(unit);
        else
            think->modeAlert(unit);
        EXPECT_NEAR(std::abs(unit->mSweepOffset), row.mSway, 1e-4f)
            << int(row.mKind) << " " << int(row.mMode);
    }
}

// The player is put straight into the target slot, so modeSearch has a target on its first call.
// That call must change the mode, keep the target, start the alarm count and request the look (0,
// 21), which only passes because no other request is waiting.
TEST_F(CreatureFamilyTest, aSentryThatFindsATargetRaisesItsAlarmAndSearches) {
    auto* unit = makeCreature<uGh12>(0x12, 0);
    auto* think = makeThink<cThinkEmGh12>(0x1A031200);
    think->mThinkMode = E::ModeSearch;
    think->resetTargetSelect();
    think->mpTargetChar[cThink::TargetPl] = mpPlayer;
    unit->mActReqNo = C::kNoAction;
    think->modeSearch(unit);
    EXPECT_EQ(think->mThinkMode, E::ModeAlert);
    EXPECT_EQ(think->mpTarget, mpPlayer);
    EXPECT_EQ(think->mAlarmCount, cThinkEmGh12::kAlarmStart);
    EXPECT_TRUE(unit->mIsAlarmMark);
    EXPECT_EQ(requestOf(unit->mActReqNo), "0,21");
    // Its route commands: the current point, then the next one.
    EXPECT_TRUE(think->checkCondition(unit, 15, 0) == (unit->mRno3 >= 3));
    think->execCommand(unit, 8, 0);
    EXPECT_TRUE(unit->mIsSightOnPlayer) << "the sensor flag";
    // The argument holds the lower bound in its upper half and the upper bound in its lower half.
    // With 40 in both the draw can only be 40; with 10 and 20 it may be anything from 10 to 20.
    think->execCommand(unit, 3, 40 << 16 | 40);
    EXPECT_EQ(unit->mOpenTimer, 40.0f) << "the open time between the halves";
    think->execCommand(unit, 3, 10 << 16 | 20);
    EXPECT_GE(unit->mOpenTimer, 10.0f);
    EXPECT_LE(unit->mOpenTimer, 20.0f);
    // The unit's flags; the attack by the player is taken once.
    const struct {
        u32 mCode;
        bool uGh12::*mpFlag;
        bool mStays;
    } kFlags[] = {{9, &uGh12::mIsActionDone, true},
                  {10, &uGh12::mIsPathBlocked, true},
                  {11, &uGh12::mIsAttackedByPlayer, false}};
    for (const auto& row : kFlags) {
        EXPECT_FALSE(think->checkCondition(unit, row.mCode, 0)) << row.mCode;
        unit->*row.mpFlag = true;
        EXPECT_TRUE(think->checkCondition(unit, row.mCode, 0)) << row.mCode;
        EXPECT_EQ(think->checkCondition(unit, row.mCode, 0), row.mStays) << row.mCode;
        unit->*row.mpFlag = false;
    }
}

// From a sentry with alarm count 5 and formation mode 3: its dodge's end and carry hold take the argument,
// the alarm is drawn between the halves or counted down, the sensor flag and the alarm mark are raised and
// the formation mode goes back to 0.
TEST_F(CreatureFamilyTest, aSentrysCommandsSetItsFlagsItsAlarmAndItsFormationMode) {
    const struct {
        u32 mCode;
        s32 mArgument;
        bool mIsSet;
        const char* mpState;  // dodge end, carry hold, alarm, sensor, formation mode, alarm mark
    } kCases[] = {{4, 1, false, "10 5 030"},
                  {4, 0, true, "01 5 030"},
                  {5, 1, false, "01 5 030"},
                  {5, 0, true, "10 5 030"},
                  {6, 30 << 16 | 30, false, "00 30 030"},
                  {7, 0, false, "00 4 030"},
                  {8, 0, false, "00 5 130"},
                  {10, 0, false, "00 5 000"},
                  {11, 0, false, "00 5 031"}};
    for (const auto& row : kCases) {
        auto* unit = makeCreature<uGh12>(0x12, 6);
        auto* think = makeThink<cThinkEmGh12>(0x1A031200);
        think->mAlarmCount = 5;
        unit->mFormationMode = 3;
        // Dodge end and carry hold start with the same value. Whichever differs afterwards is the
        // one that the command wrote: from 1 and 1, command 4 with 0 leaves "01".
        unit->mIsDodgeEnd = unit->mIsCarryHold = row.mIsSet;
        think->execCommand(unit, row.mCode, row.mArgument);
        const std::string state = std::to_string(unit->mIsDodgeEnd) + std::to_string(unit->mIsCarryHold) +
                                  " " + std::to_string(think->mAlarmCount) + " " +
                                  std::to_string(unit->mIsSightOnPlayer) +
                                  std::to_string(unit->mFormationMode) + std::to_string(unit->mIsAlarmMark);
        EXPECT_EQ(state, row.mpState) << row.mCode << " " << row.mArgument;
    }
    auto* unit = makeCreature<uGh12>(0x12, 0);
    auto* think = makeThink<cThinkEmGh12>(0x1A031200);
    think->execCommand(unit, 7, 0);
    EXPECT_EQ(think->mAlarmCount, 0) << "not below 0";
}

// Here the formation mode is changed by command 10 and not from outside. The result has to be the
// same single restart, and the think's copy must end at 0 like the unit's.
TEST_F(CreatureFamilyTest, aPostWhoseFormationModeItsScriptResetsStartsItsProgramOver) {
    auto* unit = makeCreature<uGh12>(0x12, 7);
    auto* think = makeThink<cThinkEmGh12>(0x1A031200);
    unit->mFormationMode = 3;
    searchAlone();
    EXPECT_EQ(steps(2), "0,0 -") << "its pause";
    think->execCommand(unit, 10, 0);
    EXPECT_EQ(steps(2), "0,0 -") << "over once";
    EXPECT_EQ(think->mFormationMode, 0);
}

TEST_F(CreatureFamilyTest, generatorBossTakesItsLifeFromItsArmsWhileAboveSeventyPercent) {
    auto* boss = makeCreature<uGh1A>(0x1A);
    auto* think = makeThink<cThinkEmGh1A>(0x1A031A00);
    auto arm0 = std::make_unique<uGh1B>();
    arm0->setState(cUnit::StateAlive);
    arm0->mLife = 50.0f;
    arm0->mLifeMax = 100.0f;
    boss->mpArm[0] = arm0.get();
    EXPECT_NEAR(cThinkEmGh1A::recomputeLife(boss), 100.0f - 77.5f, 0.01f);
    EXPECT_NEAR(boss->mLife, 77.5f, 0.01f) << "0.7 + 0.15 x 0.5 + 0.15 x 0 (no second arm)";
    boss->mLife = 60.0f;
    EXPECT_EQ(cThinkEmGh1A::recomputeLife(boss), 0.0f);
    EXPECT_EQ(boss->mLife, 60.0f) << "at 70 % and below the life stays";
    think->execCommand(boss, 0, 3);
    EXPECT_EQ(boss->mBulletType, 3u);

    // A drop of more than 50 in a combat step shakes the local player's cockpit gauge.
    uIdCockpit00 cockpit(cPlayer::getLocal());
    cPlayer::getLocal()->mpCockpit = &cockpit;
    const struct {
        f32 mLifeMax, mArmLife;
        f32 mShake;
    } kDrops[] = {
        {1000.0f, 50.0f, 20.0f},  // 1000 - 775 = 225
        {200.0f, 50.0f, 0.0f},    // 200 - 155 = 45
        {1000.0f, 100.0f, 0.0f},  // at 60 % the life is no longer the arms'
    };
    for (const auto& row : kDrops) {
        // The timer is cleared for each row, because the first row sets it to 20 and the later
        // ones expect that nothing sets it.
        cockpit.mBossShakeTimer = 0.0f;
        boss->mLifeMax = row.mLifeMax;
        // The row with a full arm marks the case where the boss is already at 60 percent. The
        // other two start from full life, so that the first step lowers it to the value that
        // follows from the arms.
        boss->mLife = row.mArmLife == 100.0f ? 0.6f * row.mLifeMax : row.mLifeMax;
        arm0->mLife = row.mArmLife;
        fightPlayer();
        step();
        EXPECT_EQ(cockpit.mBossShakeTimer, row.mShake) << row.mLifeMax << " " << row.mArmLife;
    }
    // Cockpit and arm belong to this test, but the player slot and the boss point to them and live
    // on. Both pointers are cleared before the objects go.
    cPlayer::getLocal()->mpCockpit = nullptr;
    boss->mpArm[0] = nullptr;
}

/// A live arm of the generator boss standing in (0, 0).
std::unique_ptr<uGh1B> makeArm(u8 index) {
    // The caller owns the arm. The boss only keeps a plain pointer, so a test that puts the arm
    // into mpArm has to empty that entry before the arm is freed. The kind given here is the arm's
    // number, 0 or 1.
    auto arm = std::make_unique<uGh1B>();
    arm->setState(cUnit::StateAlive);
    arm->mKind = index;
    arm->mLife = arm->mLifeMax = 100.0f;
    return arm;
}

// Condition 0 holds when at least one arm is lost and condition 1 when both are. The orders come
// in two forms: command 2 wants two ready arms and gives both the same kind with opposite flags,
// and command 3 passes its number to whichever arms exist.
TEST_F(CreatureFamilyTest, generatorBossCountsItsArmsAndOrdersThemTogether) {
    auto* boss = makeCreature<uGh1A>(0x1A);
    auto* think = makeThink<cThinkEmGh1A>(0x1A031A00);
    auto arm0 = makeArm(0), arm1 = makeArm(1);
    boss->mpArm[0] = arm0.get();
    boss->mpArm[1] = arm1.get();
    const struct {
        u8 mAlive0, mAlive1;
        bool mLost, mAllLost;
    } kArms[] = {{1, 1, false, false}, {1, 0, true, false}, {0, 1, true, false}, {0, 0, true, true}};
    for (const auto& row : kArms) {
        boss->mIsArmAlive[0] = row.mAlive0;
        boss->mIsArmAlive[1] = row.mAlive1;
        EXPECT_EQ(think->checkCondition(boss, 0, 0), row.mLost) << int(row.mAlive0) << int(row.mAlive1);
        EXPECT_EQ(think->checkCondition(boss, 1, 0), row.mAllLost) << int(row.mAlive0) << int(row.mAlive1);
    }
    EXPECT_FALSE(think->checkCondition(boss, 3, 0));
    boss->mCoreOpenTimer = 5.0f;
    EXPECT_TRUE(think->checkCondition(boss, 3, 0)) << "the core's timer runs";
    for (s32 arm : {0, 1, -1, 2})
        EXPECT_FALSE(think->checkCondition(boss, 6, arm)) << "no camera sees arm " << arm;

    // Both arms ready: one attack of the kind, with opposite flags.
    think->execCommand(boss, 2, 4);
    EXPECT_EQ(arm0->mFramePair[0], 4u);
    EXPECT_EQ(arm1->mFramePair[0], 4u);
    // Which arm gets flag 1 is open, so the sum is compared: one of the two must have 1 and the
    // other 0.
    EXPECT_EQ(arm0->mFramePair[1] + arm1->mFramePair[1], 1u) << arm0->mFramePair[1];
    // An arm that is busy, not free or showing its core stops the order for both.
    const struct {
        const char* mpWhat;
        u32 mStatus, mFlag0;
        bool mIsCore;
    } kBusy[] = {{"busy", 0x100, 0, false},
                 {"held", 0x2, 0, false},
                 {"flag 3", 0, 1u << 3, false},
                 {"core", 0, 0, true}};
    for (const auto& row : kBusy) {
        arm0->mFramePair[0] = arm1->mFramePair[0] = 0;
        // Just the second arm is made unready while the first stays free. The first must still get
        // no order, which shows that readiness is checked for both before anything is written.
        // Each row sets all three fields and so also undoes the row before.
        arm1->mStatus = row.mStatus;
        arm1->mUCharFlag0 = row.mFlag0;
        arm1->mIsCore = row.mIsCore;
        think->execCommand(boss, 2, 3);
        EXPECT_EQ(arm0->mFramePair[0], 0u) << row.mpWhat;
        EXPECT_EQ(arm1->mFramePair[0], 0u) << row.mpWhat;
    }
    boss->mpArm[1] = nullptr;
    think->execCommand(boss, 2, 3);
    EXPECT_EQ(arm0->mFramePair[0], 0u) << "a missing arm";
    think->execCommand(boss, 3, 7);
    EXPECT_EQ(arm0->mFramePair[0], 7u) << "command 3 passes to every arm there is";
    // With both entries empty the command has nobody to pass 6 to, and the 7 from before stays in
    // the arm that is no longer attached.
    boss->mpArm[0] = nullptr;
    think->execCommand(boss, 3, 6);
    EXPECT_EQ(arm0->mFramePair[0], 7u);
}

TEST_F(CreatureFamilyTest,
       generatorBossStandsItsFirstThirtyStepsFiringOnlyBelowNinetyPercentAndLeavesPhaseZeroWithAnArm) {
    const struct {
        f32 mArmLife;
        f32 mPlayerZ;
        const char* mpStep;
    } kRows[] = {
        {100.0f, 2000.0f, "0,0"},  // full life: it stands
        {20.0f, 2000.0f, "1,52"},  // 88 %: within 3000 it fires
        {20.0f, 3500.0f, "0,0"},   // beyond 3000 it stands
    };
    for (const auto& row : kRows) {
        auto* boss = makeCreature<uGh1A>(0x1A);
        auto* think = makeThink<cThinkEmGh1A>(0x1A031A00);
        auto arm0 = makeArm(0), arm1 = makeArm(1);
        // With the second arm at 20 of 100 the boss has 0.7 + 0.15 + 0.15 x 0.2 = 0.88 of its
        // life. This is below the 90 percent from which it fires, provided the player stands
        // within 3000.
        arm1->mLife = row.mArmLife;
        boss->mpArm[0] = arm0.get();
        boss->mpArm[1] = arm1.get();
        boss->mIsArmAlive[0] = boss->mIsArmAlive[1] = 1;
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, row.mPlayerZ));
        fightPlayer();
        std::string expected;
        for (u32 i = 0; i < 30; ++i)
            expected += i ? std::string(" ") + row.mpStep : row.mpStep;
        EXPECT_EQ(steps(30), expected) << row.mArmLife << " " << row.mPlayerZ;
        // The loss of an arm is told to the boss through its own array. The phase in script slot 0
        // need not change at once; the loop gives it up to 400 steps.
        boss->mIsArmAlive[1] = 0;
        u32 n = 0;
        for (; n < 400 && think->mThinkScript.getFree(0) == 0; ++n)
            step();
        EXPECT_EQ(think->mThinkScript.getFree(0), 1) << "an arm lost: phase 1";
        boss->mpArm[0] = boss->mpArm[1] = nullptr;
    }
}

TEST_F(CreatureFamilyTest, generatorBossPutsThePlayerBackOnlyWhileTheArmOnItsSideStands) {
    auto* boss = makeCreature<uGh1A>(0x1A);
    makeThink<cThinkEmGh1A>(0x1A031A00);
    auto arm0 = makeArm(0), arm1 = makeArm(1);
    boss->mpArm[0] = arm0.get();
    boss->mpArm[1] = arm1.get();
    // At half life the boss no longer takes its life from its arms, so the steps below do not
    // change it while the player is moved about.
    boss->mLife = 50.0f;  // the life is no longer the arms'
    fightPlayer();
    const struct {
        f32 mPlayerY;
        u8 mMode, mAction;
        f32 mAfter;
    } kRows[] = {
        {-11100.0f, 0, 0, -10639.0f},  // on the low floor with the arm standing
        {-11100.0f, 0, 3, -11100.0f},  // the arm busy
        {-11100.0f, 3, 1, -11100.0f},  // the arm flinching
        {0.0f, 0, 0, 0.0f},            // up on the stage
    };
    for (const auto& row : kRows) {
        mpPlayer->setPos(ZeVector3(0.0f, row.mPlayerY, 3000.0f));
        // Both arms get the same state, so the row holds for whichever side the player is on. Only
        // an arm standing in (0, 0) lifts the player from -11100 to -10639.
        for (uGh1B* arm : {arm0.get(), arm1.get()}) {
            arm->mRno1 = row.mMode;
            arm->mRno2 = row.mAction;
        }
        step();
        EXPECT_EQ(mpPlayer->getPos().y, row.mAfter)
            << row.mPlayerY << " " << int(row.mMode) << int(row.mAction);
    }
    boss->mpArm[0] = boss->mpArm[1] = nullptr;
}

// Gives the arm its orders by writing the pair of kind and flag, as the core would, and follows
// each from the wait to the attack. The pair of kind and flag chooses the attack: kind 3 gives (1,
// 35) with flag 0 and (1, 37) with flag 1.
TEST_F(CreatureFamilyTest, generatorArmTakesItsCoresOrderOnceAndAttacksAfterItsDangerBlend) {
    uGh1A core;
    core.mIsArmAlive[0] = core.mIsArmAlive[1] = 1;
    auto* arm = makeCreature<uGh1B>(0x1B);
    arm->mpGh1A = &core;
    arm->mWaitBlendAdd = 0.3f;  // the danger point passes on the second raise
    auto* think = makeThink<cThinkEmGh1B>(0x1A031B00);
    fightPlayer();
    EXPECT_EQ(step(), "0,0") << "no order";
    const struct {
        u32 mKind, mFlag;
        const char* mpAttack;
    } kOrders[] = {{1, 0, "1,33"}, {1, 1, "1,41"}, {3, 0, "1,35"}, {3, 1, "1,37"}, {5, 1, "1,38"}};
    for (const auto& row : kOrders) {
        // The blend grows by 0.3 a step and has to pass 0.5: 0.3 does not, 0.6 does on the second
        // step. It must begin at 0 for every order, since a blend that is already full does not
        // pass the point again and the wait would take another course.
        arm->mWaitBlend = 0.0f;
        arm->mFramePair[0] = row.mKind;
        arm->mFramePair[1] = row.mFlag;
        EXPECT_EQ(steps(2), "0,0 0,0") << "the blend rises, passes its danger point and the pause begins";
        EXPECT_EQ(arm->mWaitBlend, 1.0f);
        EXPECT_EQ(arm->mFramePair[0], 0u) << "the order is taken once";
        std::string request;
        // The length of the pause is drawn, so the steps are counted and only their range is
        // checked. Until the attack comes, a stand or no request is all that may appear.
        u32 n = 0;
        for (; n < 200 && (request = step()) != row.mpAttack; ++n)
            EXPECT_TRUE(request == "0,0" || request == "-") << request;
        EXPECT_GE(n, 58u) << row.mpAttack;
        EXPECT_LE(n, 180u) << row.mpAttack;
        EXPECT_EQ(request, row.mpAttack) << row.mKind << " " << row.mFlag;
        step();
    }
    // A blend already full passes no more: the wait ends after 60 steps.
    arm->mWaitBlend = 1.0f;
    arm->mFramePair[0] = 2;
    arm->mFramePair[1] = 0;
    // With the blend at 1 the wait runs its 60 steps before the drawn pause begins. Both bounds
    // therefore have 60 added to those of the pause.
    u32 waited = 0;
    for (std::string request; waited < 400 && (request = step()) != "1,34"; ++waited)
        EXPECT_TRUE(request == "0,0" || request == "-") << request;
    EXPECT_GE(waited, 60u + 58u);
    EXPECT_LE(waited, 60u + 181u);
    step();
    // Orders 6 and 7 start the ride on the core, which the danger point ends with the slam.
    arm->mWaitBlend = 0.0f;
    arm->mWaitBlendAdd = 0.125f;
    arm->mFramePair[0] = 6;
    EXPECT_EQ(step(), "-");
    EXPECT_EQ(think->mThinkScript.getFree(0), 2);
    // One arm is marked as lost during the ride, so that the slam leads on to phase 1. The blend
    // rises by 0.125 a step: after four raises it is exactly 0.5, which does not count as passed,
    // and the fifth brings 0.625 and the slam (1, 32).
    core.mIsArmAlive[1] = 0;
    u32 n = 0;
    for (std::string request; n < 40 && (request = step()) != "1,32"; ++n)
        EXPECT_EQ(request, "0,3");
    EXPECT_EQ(n, 4u) << "the fifth raise passes 0.5";
    EXPECT_EQ(think->mThinkScript.getFree(0), 1) << "an arm alone goes on with its own attacks";
}

// The rows change one arm step by step and write every field they depend on. The down timer is
// compared too, because the choice sets it: a break of armour while down makes it 90, while other
// hits leave it as it was.
TEST_F(CreatureFamilyTest, generatorArmDamageAndItsConditions) {
    uGh1A core;
    auto* arm = makeCreature<uGh1B>(0x1B, 1);
    arm->mpGh1A = &core;
    auto* think = makeThink<cThinkEmGh1B>(0x1A031B00);
    cHit::DmgInfo* record = hit();
    const struct {
        const char* mpWhat;
        u8 mNode;
        bool mBroke, mDown, mGuardBroken;
        u16 mAnswer;
        f32 mDownTimer;
    } kRows[] = {
        {"armour breaks", 12, true, false, false, 2, 0.0f},
        {"armour breaks while down", 12, true, true, false, 2, 90.0f},
        {"down, an armour node", 12, false, true, false, 5, 1.0f},
        {"down, a node below 11", 5, false, true, false, cThink::kNoAction, 1.0f},
        {"guard broken", 5, false, false, true, 2, 0.0f},
        {"standing, a node below 11", 5, false, false, false, cThink::kNoAction, 0.0f},
        {"the body node", 19, false, false, false, 2, 0.0f},
    };
    for (const auto& row : kRows) {
        record->NodeNo = row.mNode;
        arm->mMomentFlag = row.mBroke ? 0x20 : 0;
        arm->mPartsBreakNo = 0;
        arm->mDownTimer = row.mDown ? 1.0f : 0.0f;
        arm->mGuardLifeRatio = row.mGuardBroken ? 1.0f : 0.0f;
        arm->mLife = row.mGuardBroken ? 40.0f : 100.0f;
        EXPECT_EQ(think->selectDamageAction(arm, record), row.mAnswer) << row.mpWhat;
        EXPECT_EQ(arm->mDownTimer, row.mDownTimer) << row.mpWhat;
    }
    // A new core has no arm marked as alive, so condition 0 holds until both are set. Further down
    // the arm is given no core at all, and that has to count like a core without arms.
    EXPECT_TRUE(think->checkCondition(arm, 0, 0)) << "the core has no arm left";
    core.mIsArmAlive[0] = core.mIsArmAlive[1] = 1;
    EXPECT_FALSE(think->checkCondition(arm, 0, 0));
    EXPECT_TRUE(think->checkCondition(arm, 2, 0)) << "arm 1";
    arm->mFramePair[0] = 4;
    arm->mFramePair[1] = 1;
    EXPECT_TRUE(think->checkCondition(arm, 5, 4));
    EXPECT_FALSE(think->checkCondition(arm, 5, 1));
    EXPECT_TRUE(think->checkCondition(arm, 6, 1));
    // Command 0 takes back the kind of the order and leaves the flag, so the pair (4, 1) becomes
    // (0, 1).
    think->execCommand(arm, 0, 0);
    EXPECT_EQ(arm->mFramePair[0], 0u);
    EXPECT_EQ(arm->mFramePair[1], 1u);
    arm->mpGh1A = nullptr;
    EXPECT_TRUE(think->checkCondition(arm, 0, 0)) << "no core counts no arm";
    EXPECT_FALSE(think->checkCondition(mpPlayer, 5, 0)) << "not an arm";
}

// Commands 0 and 1 raise the shot request of one core ring or one weapon ring. A number outside
// the array, an empty entry and a unit that is no core raise nothing, but each still answers true,
// so the script step ends and does not wait.
TEST_F(CreatureFamilyTest, coreRingCommandsOrderTheShotOfTheRingTheyName) {
    auto* core = makeCreature<uGh30>(0x30);
    auto* think = makeThink<cThinkEmGh30>(0x1A033000);
    std::vector<std::unique_ptr<uOmEvRing>> rings;
    // The entries are taken by reference, as the loop has to write into the core's own array. The
    // vector owns the rings; when it grows it moves the owning pointers and not the rings, so the
    // addresses stored in the core stay valid.
    for (uOmEvRing*& ring : core->mpCoreRing)
        ring = rings.emplace_back(std::make_unique<uOmEvRing>()).get();
    for (uOmEvRing*& ring : core->mpWepRing)
        ring = rings.emplace_back(std::make_unique<uOmEvRing>()).get();
    const struct {
        u32 mCode;
        s32 mArgument;
        uOmEvRing* mpRing;
    } kRows[] = {
        {0, 0, core->mpCoreRing[0]},
        {0, 5, core->mpCoreRing[5]},
        {1, 1, core->mpWepRing[1]},
        {1, s32(uGh30::kWepRingNum) - 1, core->mpWepRing[uGh30::kWepRingNum - 1]},
        {0, s32(uGh30::kCoreRingNum), nullptr},
        {1, -1, nullptr},
        {1, 99, nullptr},
    };
    for (const auto& row : kRows) {
        // All requests are cleared and then all rings compared, not just the one named. For the
        // rows with a null pointer no ring matches, so the loop demands that none was raised.
        for (const auto& ring : rings)
            ring->mIsWepShotReq = false;
        EXPECT_TRUE(think->execCommand(core, row.mCode, row.mArgument)) << "the step ends";
        for (const auto& ring : rings)
            EXPECT_EQ(ring->mIsWepShotReq, ring.get() == row.mpRing) << row.mCode << " " << row.mArgument;
    }
    core->mpWepRing[2] = nullptr;
    EXPECT_TRUE(think->execCommand(core, 1, 2)) << "a missing ring";
    EXPECT_TRUE(think->execCommand(mpPlayer, 0, 0)) << "not a core";
    // The rings are freed at the end of this test while the core still belongs to the fixture, so
    // its arrays are emptied first.
    for (uOmEvRing*& ring : core->mpCoreRing)
        ring = nullptr;
    for (uOmEvRing*& ring : core->mpWepRing)
        ring = nullptr;
}

// Command 1 puts a blast on the shot line. The test has no pointer to it and has to find it there
// by its class, then checks that it carries the creature as its owner and the enemy side as its
// control status.
TEST_F(CreatureFamilyTest, routeCreatureBlastTakesItsRowAndControlStatusOnTheShotLine) {
    makeCreature<uGharl>(0x18);
    auto* think = makeThink<cThinkEmGh18>(0x1A031800);
    think->execCommand(mpCreature.get(), 1, 0);
    const cUnit* top = sUnit::spInstance->getLine(cThinkEmGh18::kShotLine).getTop();
    const uShellEffectA3* blast = nullptr;
    // Goes through the whole line but keeps the first blast it meets, because later matches do not
    // replace a pointer that is already set.
    for (const cUnit* unit = top; unit; unit = unit->getNext())
        blast = blast ? blast : zeCast<uShellEffectA3>(unit);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->mShellType, cThinkEmGh18::kBlastType);
    EXPECT_EQ(blast->mControlStatus, C::ControlEnemy);
    EXPECT_EQ(blast->mpOwner, mpCreature.get());
    // Its own row: a five-frame burst from radius 20 that hurts.
    ASSERT_NE(blast->getRow(), nullptr);
    const cHitParam::Param& hit = blast->getRow()->mParam;
    EXPECT_EQ(hit.Point, 2400);
    EXPECT_EQ(hit.ShrinkPoint, 3000);
    EXPECT_EQ(hit.BlownPoint, 3500);
    EXPECT_EQ(hit.HitStopTimer, 5);
    EXPECT_EQ(hit.HitBackTimer, 5);
    EXPECT_EQ(hit.HitBackSpeed, 10.0f);
    EXPECT_EQ(hit.MutekiTimer, 20);
    EXPECT_EQ(hit.Attribute, 0x2u);
    EXPECT_EQ(hit.DestructionLevel, 4u);
    EXPECT_EQ(blast->getRadius(), 20.0f);
    EXPECT_EQ(blast->mMoveTimer, 5.0f);
    EXPECT_EQ(blast->mSpeed, 230.0f);
    EXPECT_EQ(blast->mAcceleration, 5.0f);
    EXPECT_FALSE(think->checkCondition(mpCreature.get(), 1, 0));
    // Condition 0 answers for bit 25 of the moment flags, whereas condition 1 failed just before
    // on the same creature without it.
    mpCreature->mMomentFlag |= 1u << 25;
    EXPECT_TRUE(think->checkCondition(mpCreature.get(), 0, 0));
}

// ---- cThinkEmGh08

TEST_F(CreatureFamilyTest, flyingBossDrawsDestinationsAwayFromItsPairAndShufflesEveryChoiceOnce) {
    auto* unit = makeCreature<uGh08>(0x08);
    auto* think = makeThink<cThinkEmGh08>(0x1A030800);
    think->execCommand(unit, 5, 0);
    EXPECT_EQ(think->mDestIndex, 9);
    EXPECT_EQ(unit->mFly.mRno, uGh08::Fly::StateMove);
    mpMain->mSystemFlag &= ~kFixedRandom;
    mpMain->reseed(7);
    for (u32 i = 0; i < 40; ++i) {
        think->mDestIndex = 9;
        const s32 odd = think->drawDestination(true);
        EXPECT_TRUE(odd == 1 || odd == 3 || odd == 5 || odd == 7) << odd;
        think->mDestIndex = 4;
        const s32 even = think->drawDestination(false);
        EXPECT_TRUE(even == 0 || even == 2 || even == 6 || even == 8) << even;
    }
    // shuffle(2) deals the numbers 0 to 2 without repeats until each has come once. The bit mask
    // notes those already seen in a round of three calls, and it starts empty for the next round.
    for (u32 round = 0; round < 5; ++round) {
        u32 seen = 0;
        for (u32 i = 0; i < 3; ++i) {
            const s32 value = think->shuffle(2);
            ASSERT_GE(value, 0);
            ASSERT_LE(value, 2);
            EXPECT_FALSE(seen & (1u << value)) << "round " << round << ": " << value << " again";
            seen |= 1u << value;
        }
    }
    EXPECT_EQ(think->shuffle(8), -1);
    // The index is still 4 from the last pass of the draw loop. Each of these arguments lies
    // beyond its command's table, so the index must stay as it is.
    think->execCommand(unit, 11, 9);
    think->execCommand(unit, 14, 14);
    think->execCommand(unit, 3, 10);
    EXPECT_EQ(think->mDestIndex, 4) << "an entry beyond the table moves nowhere";
}

// With attribute 0x40 the node decides, 2 against 3, and a down replaces the answer with 5. The
// second half sums up what the wings have lost. All of it happens on one unit, so the timer and
// the attribute are set back between the halves.
TEST_F(CreatureFamilyTest, flyingBossDamageByNodeAndByItsBrokenWings) {
    auto* unit = makeCreature<uGh08>(0x08);
    auto* think = makeThink<cThinkEmGh08>(0x1A030800);
    cHit::DmgInfo* record = hit();
    record->Attribute = 0x40;
    record->NodeNo = 3;
    EXPECT_EQ(think->selectDamageAction(unit, record), cThink::kNoAction);
    record->NodeNo = 2;
    EXPECT_EQ(think->selectDamageAction(unit, record), 1);
    unit->mDownTimer = 3.0f;
    EXPECT_EQ(think->selectDamageAction(unit, record), 5);
    unit->mDownTimer = 0.0f;
    record->Attribute = 0;
    // Seven wing values starting at slot 8, with 4 at the third and the sixth place. Emptying both
    // makes 4 + 4 = 8 lost and gives 128; with 1 left in the sixth it is 4 + 3 = 7, which is not
    // enough, and the strength of the hit decides again.
    const s32 kFull[7] = {1, 2, 4, 1, 2, 4, 3};
    for (u32 s = 0; s < 7; ++s)
        unit->mWingLife[8 + s] = kFull[s];
    unit->mWingLife[8 + 2] = 0;  // four lost
    unit->mWingLife[8 + 5] = 0;  // eight
    unit->mMomentFlag |= C::MomentPartBroken;
    unit->mPartsBreakNo = 9;
    EXPECT_EQ(think->selectDamageAction(unit, record), 128) << "without a level";
    unit->mWingLife[8 + 5] = 1;
    EXPECT_EQ(think->selectDamageAction(unit, record), cThink::kNoAction) << "seven lost";
    unit->mUCharFlag0 |= C::Flag0BlownOut;
    EXPECT_EQ(think->selectDamageAction(unit, record), 2);
}

// The limit lies between the two rows: 76 of 100 keeps phase 1 and 75 moves on to phase 2. The
// phase is written after command 5, so the destination table is already the one used in combat.
TEST_F(CreatureFamilyTest, flyingBossLeavesPhaseOneBelowSeventySixPercent) {
    for (const auto& [life, phase] : {std::pair{76.0f, 1}, std::pair{75.0f, 2}}) {
        auto* unit = makeCreature<uGh08>(0x08);
        auto* think = makeThink<cThinkEmGh08>(0x1A030800);
        think->execCommand(unit, 5, 0);
        think->mThinkScript.setFree(0, 1);
        fightPlayer();
        unit->mLife = life;
        step();
        EXPECT_EQ(think->mThinkScript.getFree(0), phase) << life;
    }
}

// Command 4 puts the boss on the first entry of the appear table and makes the second its
// destination, hence index 1 out of 9. While this table is in use the ram goes to the origin.
// After command 5 has changed the table, the same command 6 goes to S205TacklePos.
TEST_F(CreatureFamilyTest, flyingBossRamsTheOriginWhileTheAppearTableIsInUse) {
    auto* unit = makeCreature<uGh08>(0x08);
    auto* think = makeThink<cThinkEmGh08>(0x1A030800);
    think->execCommand(unit, 4, 0);
    EXPECT_EQ(think->mDestNum, 9);
    EXPECT_EQ(think->mDestIndex, 1);
    EXPECT_TRUE(unit->mIsAdjustDest);
    EXPECT_EQ(unit->getPos().x, cThinkEmGh08::S205AppearTbl[0].x);
    think->execCommand(unit, 6, 0);
    EXPECT_TRUE(unit->mIsTackle);
    EXPECT_EQ(unit->mFly.mRno, uGh08::Fly::StateDash);
    EXPECT_EQ(unit->mFly.mDestination.x, 0.0f);
    think->execCommand(unit, 5, 0);
    think->execCommand(unit, 6, 0);
    EXPECT_EQ(unit->mFly.mDestination.x, cThinkEmGh08::S205TacklePos.x);
    mpMain->game().mSingleWork.mDifficulty = 2;
    think->execCommand(unit, 14, 5);
    EXPECT_EQ(think->mThinkScript.getFree(3), 190);
}

// Asks each registered script program to check itself. The number has to stay below the size of
// the list and not merely reach it, since a full list could not be told from one that had no room
// for the next entry.
TEST_F(CreatureFamilyTest, everyCreatureProgramIsWellFormed) {
    EXPECT_GT(cThinkEmGhCommon::programCount(), 0u);
    EXPECT_LT(cThinkEmGhCommon::programCount(), cThinkEmGhCommon::kProgramMax) << "the list holds them all";
    for (u32 i = 0; i < cThinkEmGhCommon::programCount(); ++i) {
        const cThinkEmGhCommon::ProgramEntry& entry = cThinkEmGhCommon::programAt(i);
        EXPECT_TRUE(entry.mGet().validate()) << entry.mpName;
    }
}

// ---- cThinkEmGh10

TEST_F(CreatureFamilyTest, routeBossTakesItsStageTablesAndStandsOnAnotherStage) {
    const struct {
        u32 mStage;
        s32 mRoots;
        s32 mWalls;
        s32 mClimbs;
        s32 mPhase;
    } kCases[] = {{0x223, 7, 8, 0, 5}, {0x224, 4, 4, 3, 0}, {0x105, 0, 0, 0, 0}};
    for (const auto& row : kCases) {
        aVelderGame::mMissionStageNo = row.mStage << 8;
        makeCreature<uGh10>(0x10);
        auto* think = makeThink<cThinkEmGh10>(0x1A031000);
        EXPECT_EQ(think->mRootNum, row.mRoots) << row.mStage;
        EXPECT_EQ(think->mWallNum, row.mWalls) << row.mStage;
        EXPECT_EQ(think->mClimbNum, row.mClimbs) << row.mStage;
        EXPECT_EQ(think->mThinkScript.getFree(0), row.mPhase) << row.mStage;
        EXPECT_EQ(think->mpArea2Tbl, nullptr);
    }
    // Without tables every route test answers no and the programs stand.
    auto* think = zeCast<cThinkEmGh10>(mpThink.get());
    think->execCommand(mpCreature.get(), 1, 0);
    EXPECT_FALSE(think->checkCondition(mpCreature.get(), 14, 0)) << "no route to miss a point of";
    EXPECT_FALSE(think->checkCondition(mpCreature.get(), 13, 0));
    EXPECT_FALSE(think->checkCondition(mpCreature.get(), 25, 0));
    EXPECT_FALSE(think->isLineBlocked(ZeVector3(), ZeVector3(0.0f, 0.0f, 100000.0f)));
    fightPlayer();
    EXPECT_EQ(steps(3), "0,0 - 0,0");
}

// Clockwise means a falling index: from point 0 the step goes to the last one, 3 on stage 0x224
// with four points and 6 on stage 0x223 with seven. In the second case the way is cut off by a
// wall, so the search reports no point and the target stays at 0.
TEST_F(CreatureFamilyTest, routeBossTurnsToItsNeighbourAndFindsNoneBehindAWall) {
    aVelderGame::mMissionStageNo = 0x224 << 8;
    auto* unit = makeCreature<uGh10>(0x10);
    auto* think = makeThink<cThinkEmGh10>(0x1A031000);
    unit->setPos(ZeVector3(7416.3f, 71.4f, -45292.2f));  // inside point 0
    think->mRootClockwise = true;
    EXPECT_EQ(think->stepRoot(0), 3) << "clockwise from 0 wraps to the last point";
    think->execCommand(unit, 1, 0);
    EXPECT_EQ(think->mRootTarget, 3);
    EXPECT_EQ(think->mRootTargetOld, 0);
    EXPECT_TRUE(think->checkCondition(unit, 13, 0));
    EXPECT_FALSE(think->checkCondition(unit, 13, 0)) << "read once";
    EXPECT_EQ(unit->mRootTarget.x, 14828.5f);

    aVelderGame::mMissionStageNo = 0x223 << 8;
    unit = makeCreature<uGh10>(0x10);
    think = makeThink<cThinkEmGh10>(0x1A031000);
    unit->setPos(ZeVector3(14437.0f, 71.4f, -54750.0f));  // inside point 0; point 6 lies behind a wall
    think->mRootClockwise = true;
    think->execCommand(unit, 1, 0);
    EXPECT_TRUE(think->mRootNotFound);
    EXPECT_EQ(think->mRootTarget, 0);
    EXPECT_TRUE(think->isLineBlocked(unit->getPos(), ZeVector3(3051.3f, 71.4f, -49861.3f)));
    // This switch changes what blocks a line: with it the stage's collision is asked and not the
    // think's own table of walls. The same two points were blocked a line earlier.
    think->mScrCheckNormal = true;
    EXPECT_FALSE(think->isLineBlocked(unit->getPos(), ZeVector3(3051.3f, 71.4f, -49861.3f)))
        << "the static collision of the test stage is empty";
}

// Index 11 has a waiting time: command 8 sets it to 450, command 9 takes 50 off, and condition 16
// holds while 400 are left. Index 12 is asked for before and handed to command 8 afterwards as a
// number that has no such time.
TEST_F(CreatureFamilyTest, routeBossConditionsCommandsAndReactions) {
    aVelderGame::mMissionStageNo = 0x224 << 8;
    auto* unit = makeCreature<uGh10>(0x10);
    auto* think = makeThink<cThinkEmGh10>(0x1A031000);
    EXPECT_FALSE(think->checkCondition(unit, 16, 12));
    think->execCommand(unit, 8, 11);
    EXPECT_EQ(think->mAtckWaitTime[11], 450);
    think->execCommand(unit, 9, 50);
    EXPECT_EQ(think->mAtckWaitTime[11], 400);
    EXPECT_TRUE(think->checkCondition(unit, 16, 11));
    think->execCommand(unit, 8, 12);
    EXPECT_FALSE(think->checkCondition(unit, 19, 8));
    unit->mCoreStatus = 1;
    EXPECT_TRUE(think->checkCondition(unit, 19, 8));

    fightPlayer();
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 1000.0f));
    EXPECT_TRUE(cThinkEmGh10::isInZone(unit, cThinkEmGh10::ZoneFront, mpPlayer->getPos()));
    EXPECT_FALSE(cThinkEmGh10::isInZone(unit, cThinkEmGh10::ZoneRear, mpPlayer->getPos()));
    EXPECT_TRUE(cThinkEmGh10::isInZone(unit, cThinkEmGh10::ZoneRear, ZeVector3(0.0f, 0.0f, -5000.0f)));
    // This quaternion is a half turn about the vertical axis. The zones turn with the boss, so a
    // point at +5000, which lay ahead before, is now in the rear.
    unit->setQuat(ZeQuaternion(0.0f, 1.0f, 0.0f, 0.0f));  // turned round
    EXPECT_TRUE(cThinkEmGh10::isInZone(unit, cThinkEmGh10::ZoneRear, ZeVector3(0.0f, 0.0f, 5000.0f)));

    cHit::DmgInfo* record = hit();
    unit->mMomentFlag |= C::MomentPartBroken;
    unit->mPartsBreakNo = 5;
    // Parts 4 to 7 form one group. Part 5 is the one that broke in this frame, but the reaction
    // 129 waits until all four are gone; with 7 still whole there is none.
    for (u32 part = 4; part < 7; ++part)
        unit->mCharParam.mIsPartsBreak[part] = true;
    EXPECT_EQ(think->selectDamageAction(unit, record), cThink::kNoAction) << "part 7 stands";
    unit->mCharParam.mIsPartsBreak[7] = true;
    EXPECT_EQ(think->selectDamageAction(unit, record), 129);
    EXPECT_EQ(think->selectDownAction(unit, record), 0);
    unit->mStatus |= 0x10;
    EXPECT_EQ(think->selectDownAction(unit, record), 15);
}

// Feeds each member with stages, kinds, codes and arguments it does not expect and passes as long
// as nothing crashes; most calls are made for that alone, without comparing an answer. The
// creature is a plain uGharl, so each cast a member makes to its own unit class has to be able to
// fail.
TEST_F(CreatureFamilyTest, badKindsSlotsStagesCodesAndForeignUnitsNeverCrash) {
    const u32 kStages[] = {0, 0x105, 0x151, 0x201, 0x223, 0x224, 0xFFF};
    const u8 kKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 19, 0x7F, 0xFF};
    const s32 kArguments[] = {-1, 0, 7, 8, 12, 13, 0x7FFF, 0x7FFFFFFF, s32(0x80000000)};
    const u8 kModes[] = {E::ModeStandby, E::ModeSearch, E::ModeAlert, E::ModeBattle, E::ModeScripted};
    for (const FamilyRow& row : kFamily) {
        SCOPED_TRACE(row.mpName);
        for (u32 stage : kStages) {
            aVelderGame::mMissionStageNo = stage << 8;
            for (u8 kind : {u8(0), u8(2), u8(0xFF)}) {
                // A creature of another class than the member's expects, with every user slot set.
                makeCreature<uGharl>(u8(row.mId >> 8), kind);
                // With all bits set a user word reads as -1 when signed and as the largest number
                // when not, so any word used as an index or a time without a check meets its worst
                // value.
                for (u32& word : mpCreature->mUserWork)
                    word = 0xFFFFFFFFu;
                makeThink<cThink>(row.mId);
                for (u8 mode : kModes) {
                    // Combat is set up before the mode is written, because fightPlayer sets the
                    // mode itself and would undo it.
                    fightPlayer();
                    zeCast<cThinkEnemy>(mpThink.get())->mThinkMode = mode;
                    steps(3);
                }
            }
        }
        aVelderGame::mMissionStageNo = 0;
        for (u8 kind : kKinds) {
            makeCreature<uGharl>(u8(row.mId >> 8), kind);
            cThink* think = makeThink<cThink>(row.mId);
            fightPlayer();
            // Codes up to 49 go past those the members know, and the arguments include both ends
            // of the 32-bit range, where a subtraction or a change of sign can overflow. Each pair
            // is also tried without a unit.
            for (u32 code = 0; code < 50; ++code) {
                for (s32 argument : kArguments) {
                    think->checkCondition(mpCreature.get(), code, argument);
                    think->execCommand(mpCreature.get(), code, argument);
                    think->checkCondition(nullptr, code, argument);
                    think->execCommand(nullptr, code, argument);
                }
            }
            think->selectDamageAction(mpCreature.get(), hit());
            think->selectDownAction(mpCreature.get(), nullptr);
            steps(2);
        }
    }
    // The flying boss's shuffle and table indices out of range write nothing outside its own fields.
    makeCreature<uGh08>(0x08);
    auto* boss = makeThink<cThinkEmGh08>(0x1A030800);
    // A copy and not a reference, so that a write into the table itself would show in the
    // comparison below.
    const cThinkEmGh08::Point before = cThinkEmGh08::S205DestinationTbl[0];
    for (s32 argument : kArguments) {
        for (u32 code = 0; code <= 14; ++code)
            boss->execCommand(mpCreature.get(), code, argument);
    }
    EXPECT_EQ(cThinkEmGh08::S205DestinationTbl[0].x, before.x);
    EXPECT_GE(boss->mDestIndex, 0);
    EXPECT_LT(boss->mDestIndex, boss->mDestNum);
}

// The counterpart of the test above: here the unit has the class that the member expects, so its
// casts succeed and the code behind them is reached with the bad values.
TEST_F(CreatureFamilyTest, membersOnTheirOwnUnitsTakeAnyCodeArgumentAndModeWithoutHarm) {
    const s32 kArguments[] = {-1, 0, 1, 2, 7, 8, 99, 0x7FFF, 0x7FFFFFFF, s32(0x80000000)};
    const u8 kModes[] = {E::ModeStandby, E::ModeSearch, E::ModeAlert, E::ModeBattle};
    const struct {
        u32 mId;
        uGharl* (*mMake)();
    } kRows[] = {
        {0x1A030500, [] { return static_cast<uGharl*>(new uGh05); }},
        {0x1A031200, [] { return static_cast<uGharl*>(new uGh12); }},
        {0x1A031300, [] { return static_cast<uGharl*>(new uGh13); }},
        {0x1A031400, [] { return static_cast<uGharl*>(new uGh14); }},
        {0x1A031A00, [] { return static_cast<uGharl*>(new uGh1A); }},
        {0x1A031B00, [] { return static_cast<uGharl*>(new uGh1B); }},
        {0x1A033000, [] { return static_cast<uGharl*>(new uGh30); }},
    };
    for (const auto& row : kRows) {
        for (u8 kind : {u8(0), u8(6), u8(0xFF)}) {
            SCOPED_TRACE(testing::Message() << std::hex << row.mId << " kind " << int(kind));
            uGharl* unit = row.mMake();
            // The class of the unit is only known from the row at run time, so it is made through
            // the row's function and handed to the fixture, which owns it from here on. The fields
            // below are then set by hand. mpCharParam points into the unit itself and needs no
            // freeing.
            mpCreature.reset(unit);
            unit->setState(cUnit::StateAlive);
            unit->mGroup = uCharacter::GroupCreature;
            unit->mControlStatus = uCharacter::ControlEnemy;
            unit->mId = u8(row.mId >> 8);
            unit->mKind = kind;
            unit->mLife = unit->mLifeMax = 100.0f;
            unit->mpCharParam = &unit->mCharParam;
            for (u32& word : unit->mUserWork)
                word = 0xFFFFFFFFu;
            cThink* think = makeThink<cThink>(row.mId);
            ASSERT_NE(think, nullptr);
            for (u32 code = 0; code < 24; ++code) {
                for (s32 argument : kArguments) {
                    think->checkCondition(unit, code, argument);
                    think->execCommand(unit, code, argument);
                }
            }
            for (u8 mode : kModes) {
                fightPlayer();
                zeCast<cThinkEnemy>(think)->mThinkMode = mode;
                steps(3);
            }
        }
    }
}

// Plays the opening with the test in the part of the stage. The phases are noted whenever script
// slot 0 changes, and they must come as 5, 8, 9, 10, 11, 12: 6 and 7 are skipped here. The loop
// ends at phase 12 or after 4000 steps.
TEST_F(CreatureFamilyTest, routeBossOpeningOfStage223RunsItsPhasesInTurnAsTheStageRaisesItsFlags) {
    aVelderGame::mMissionStageNo = 0x223 << 8;
    auto* unit = makeCreature<uGh10>(0x10);
    auto* think = makeThink<cThinkEmGh10>(0x1A031000);
    fightPlayer();
    std::string phases;
    s32 last = -1;
    bool dashed = false;
    for (u32 i = 0; i < 4000 && last != 12; ++i) {
        const s32 phase = think->mThinkScript.getFree(0);
        if (phase != last) {
            phases += std::to_string(phase);
            phases += ' ';
            last = phase;
        }
        // The stage's part: its flags, and where the boss's runs take it.
        if (phase == 5 && (mpMain->mMissionEventFlag[5] & 0x40000))
            mpMain->mMissionEventFlag[5] |= 0x200000;
        // The boss's runs do not move the unit here, so its position is set by hand: before the
        // dash (2, 5) it stands inside point 0, and afterwards at the place the dash leads to. The
        // mark for the dash stays set once it has been seen.
        if (phase == 8)
            unit->setPos(ZeVector3(14437.0f, 71.4f, dashed ? -58000.0f : -54750.0f));
        if (phase == 9)
            mpMain->mMissionEventFlag[3] |= 0x20000000;
        if (phase == 11)
            unit->setPos(ZeVector3(3000.0f, 71.4f, -58000.0f));
        const std::string request = step();
        dashed = dashed || (phase == 8 && request == "2,5");
    }
    EXPECT_EQ(phases, "5 8 9 10 11 12 ");
    EXPECT_EQ(steps(3), "0,0 0,0 0,0") << "phase 12 waits for the stage's flag";
    // The last phase gives stands until this flag comes. The next step then attacks with (1, 24)
    // and raises a flag of its own, 0x20 in word 5, before going on to (2, 16).
    mpMain->mMissionEventFlag[3] |= 0x04000000;
    EXPECT_EQ(step(), "1,24");
    EXPECT_TRUE(mpMain->mMissionEventFlag[5] & 0x20);
    EXPECT_EQ(step(), "2,16");
}

// The search for the next point fails behind the wall, and the turn (2, 7) that answers it is a
// forced request. The mark for the failed search has to be gone afterwards, otherwise the boss
// would turn again on the next step.
TEST_F(CreatureFamilyTest, routeBossTurnsAroundTheStepAfterItFindsNoRoutePoint) {
    aVelderGame::mMissionStageNo = 0x223 << 8;
    auto* unit = makeCreature<uGh10>(0x10);
    auto* think = makeThink<cThinkEmGh10>(0x1A031000);
    think->execCommand(unit, 0, 1);
    unit->setPos(ZeVector3(14437.0f, 71.4f, -54750.0f));  // inside point 0; point 6 lies behind a wall
    think->mRootClockwise = true;
    fightPlayer();
    EXPECT_EQ(step(), "2,7");
    EXPECT_TRUE(unit->mUCharFlag0 & C::Flag0ForceRequest);
    EXPECT_FALSE(think->mRootNotFound) << "read by the turn";
}

// Condition 26 holds in both rows, so the place is right for the ray each time. In phase 4 the ray
// (1, 26) starts although its waiting time is still 400; in phase 3 the boss moves with (2, 0).
TEST_F(CreatureFamilyTest, routeBossRayStartsInPhaseFourWhateverItsWaitingTime) {
    for (const auto& [phase, request] : {std::pair{4, "1,26"}, std::pair{3, "2,0"}}) {
        aVelderGame::mMissionStageNo = 0x224 << 8;
        auto* unit = makeCreature<uGh10>(0x10);
        auto* think = makeThink<cThinkEmGh10>(0x1A031000);
        think->execCommand(unit, 0, phase);
        unit->setPos(ZeVector3(7580.7f, 71.4f, -36493.8f));  // facing route point 1, 2000 away
        think->mRootTarget = 1;
        think->mAtckWaitTime[11] = 400;
        // The other attacks get waiting times too, so that none of them can take the step in place
        // of the ray.
        for (s32 kind : {1, 4, 5, 7, 8, 10})
            think->mAtckWaitTime[kind] = 400;
        mpPlayer->setPos(ZeVector3(7580.7f, 71.4f, -35493.8f));
        fightPlayer();
        EXPECT_TRUE(think->checkCondition(unit, 26, 0)) << phase;
        EXPECT_EQ(step(), request) << phase;
    }
}

TEST_F(CreatureFamilyTest, routeBossPausesAfterItsHeavyAttackByTheDifficulty) {
    // Phase 2 with the target ahead: the heavy attack (1,11), the long pause, then attack 1 (1,1).
    const struct {
        u8 mDifficulty;
        u32 mPause;
    } kCases[] = {{0, 120}, {1, 90}, {2, 40}, {3, 1}};
    for (const auto& row : kCases) {
        SCOPED_TRACE(int(row.mDifficulty));
        mpMain->game().mSingleWork.mDifficulty = row.mDifficulty;
        aVelderGame::mMissionStageNo = 0x224 << 8;
        auto* unit = makeCreature<uGh10>(0x10);
        auto* think = makeThink<cThinkEmGh10>(0x1A031000);
        think->execCommand(unit, 0, 2);
        unit->setPos(ZeVector3(7580.7f, 71.4f, -36493.8f));  // facing route point 1, 2000 away
        think->mRootTarget = 1;
        mpPlayer->setPos(ZeVector3(7580.7f, 71.4f, -35493.8f));
        fightPlayer();
        ASSERT_EQ(step(), "1,11");
        u32 pause = 0;
        std::string request;
        // The request is taken before the count is tested, so the attack that ends the pause is
        // kept for the comparison below. The bound of 200 lies above the longest pause of 120 and
        // stops the loop if no attack comes.
        while ((request = step()) == "0,0" && pause < 200)
            ++pause;
        EXPECT_EQ(pause, row.mPause);
        EXPECT_EQ(request, "1,1");
    }
}

// Sight is not tested on every frame but on one that depends on the think's own number: with an id
// of 7 the period is 5 + 7 % 5 = 7. Seven frames and one more stay in combat, and the ninth, the
// third without sight, passes the limit of 2 and changes to ModeAlert.
TEST_F(CreatureFamilyTest, inCombatTheSightTestRunsOnItsFramesAndALostTargetGivesTheSearch) {
    makeCreature<uGh0f>(0x0F);
    auto* think = makeThink<cThinkEmGh0F>(0x1A030F00);
    mpCreature->mCharParam.mViewRange = 100;  // the target 3000 away is out of sight
    mpCreature->mCharParam.mLostTimeLimit = 2;
    fightPlayer();
    const u32 period = 5 + think->mUniqueID % 5;
    std::string modes;
    for (u32 frame = 1; frame <= period + 2; ++frame) {
        // The clock is set by hand so that the frame on which the sight test falls can be worked
        // out beforehand.
        mpMain->mSystemTimerVF = f32(frame);
        step();
        modes += think->mThinkMode == E::ModeBattle ? 'B' : think->mThinkMode == E::ModeAlert ? 'A' : '?';
    }
    // Unseen from the sight frame on, the lost timer passes the limit of 2 on the third frame.
    EXPECT_EQ(modes, std::string(period + 1, 'B') + "A");
}

// ---- cThinkEmGh13

TEST_F(CreatureFamilyTest, theWalkersReactionsWaitWhileItCannotTakeAHit) {
    struct Case {
        f32 mDownTimer;
        bool mIsHeavyReaction;
        u16 mDamage;
    };
    // A down keeps its base choice 5.
    for (const Case& c :
         {Case{0.0f, false, 129}, Case{5.0f, false, 5}, Case{0.0f, true, cThink::kNoAction}}) {
        auto* unit = makeCreature<uGh13>(0x13);
        auto* think = makeThink<cThinkEmGh13>(0x1A031300);
        cHit::DmgInfo* record = hit();
        unit->mMomentFlag |= uCharacter::MomentPartBroken;
        unit->mPartsBreakNo = 5;  // wound 5: close it
        unit->mDownTimer = c.mDownTimer;
        unit->mIsHeavyReaction = c.mIsHeavyReaction;
        EXPECT_EQ(think->selectDamageAction(unit, record), c.mDamage)
            << c.mDownTimer << " " << c.mIsHeavyReaction;
    }
}

// A pain in the leg has to break into whatever the walker does, so the step gives (0, 7) with the
// force flag and sets the phase in slot 0 from 3 back to 0. The second and third rows keep the
// pain but have a down or a heavy reaction in the way: neither request nor phase may change.
TEST_F(CreatureFamilyTest, theWalkersLegPainForcesItsReactionAndStartsItsPhasesOverUnlessItIsDownOrReacting) {
    const struct {
        bool mIsLegPain;
        f32 mDownTimer;
        bool mIsHeavyReaction;
        bool mForced;
    } kRows[] = {
        {true, 0.0f, false, true},
        {true, 5.0f, false, false},
        {true, 0.0f, true, false},
        {false, 0.0f, false, false},
    };
    for (const auto& row : kRows) {
        auto* unit = makeCreature<uGh13>(0x13);
        auto* think = makeThink<cThinkEmGh13>(0x1A031300);
        fightPlayer();
        think->mThinkScript.setFree(0, 3);
        unit->mIsLegPain = row.mIsLegPain;
        unit->mDownTimer = row.mDownTimer;
        unit->mIsHeavyReaction = row.mIsHeavyReaction;
        // The force flag is cleared first, so that finding it after the step proves this step
        // raised it.
        unit->mUCharFlag0 &= ~uCharacter::Flag0ForceRequest;
        const std::string request = step();
        EXPECT_EQ(request == "0,7" && (unit->mUCharFlag0 & uCharacter::Flag0ForceRequest), row.mForced)
            << request << " " << row.mIsLegPain << row.mDownTimer << row.mIsHeavyReaction;
        EXPECT_EQ(think->mThinkScript.getFree(0), row.mForced ? 0 : 3);
    }
}

// The cooldown lives in the unit and not in the think: command 0 writes 120 into mThinkTimer, and
// condition 2 holds while it runs. For a unit that is no walker the commands do nothing but still
// end the step.
TEST_F(CreatureFamilyTest, theWalkersCooldownIsTheUnitsThinkTimer) {
    auto* unit = makeCreature<uGh13>(0x13);
    auto* think = makeThink<cThinkEmGh13>(0x1A031300);
    EXPECT_FALSE(think->checkCondition(unit, 2, 0));
    EXPECT_TRUE(think->execCommand(unit, 0, 120)) << "the step ends";
    EXPECT_EQ(unit->mThinkTimer, 120.0f);
    EXPECT_TRUE(think->checkCondition(unit, 2, 0));
    unit->mIsLegPain = true;
    EXPECT_TRUE(think->checkCondition(unit, 1, 0));
    EXPECT_FALSE(think->checkCondition(mpPlayer, 1, 0)) << "not a walker";
    EXPECT_TRUE(think->execCommand(mpPlayer, 0, 120));
    // Command 1 is the roar of its argument's kind; the step ends.
    for (const auto& [kind, time] :
         {std::pair{0, 300}, std::pair{1, 330}, std::pair{2, -1}, std::pair{-1, -1}}) {
        // The camera request is switched off before each roar. Kinds 0 and 1 turn it on for 300
        // and 330; kinds 2 and -1 have no roar and must leave it off.
        unit->mCamRequestAt.mActive = false;
        EXPECT_TRUE(think->execCommand(unit, 1, kind));
        EXPECT_EQ(unit->mCamRequestAt.mActive, time >= 0) << kind;
        if (time >= 0) {
            EXPECT_EQ(unit->mCamRequestAt.mTime, time) << kind;
        }
    }
    EXPECT_TRUE(think->execCommand(mpPlayer, 1, 0)) << "not a walker";
}

// Condition 7 holds in the states IKOff and IKPending and fails in IKPlanted and IKReaching. The
// argument differs between the rows without changing an answer.
TEST_F(CreatureFamilyTest, theWalkersCondition7AsksItsFootReachState) {
    auto* unit = makeCreature<uGh13>(0x13);
    auto* think = makeThink<cThinkEmGh13>(0x1A031300);
    const struct {
        u32 mState;
        s32 mArgument;
        bool mHolds;
    } kCases[] = {{uGh13::IKOff, 0, true},
                  {uGh13::IKPending, 4, true},
                  {uGh13::IKPlanted, 3, false},
                  {uGh13::IKReaching, 0, false}};
    for (const auto& row : kCases) {
        unit->mIKFlag = row.mState;
        EXPECT_EQ(think->checkCondition(unit, 7, row.mArgument), row.mHolds)
            << row.mState << " " << row.mArgument;
    }
    EXPECT_FALSE(think->checkCondition(mpPlayer, 7, 0)) << "not a walker";
}

// Kinds 3 and 19 hold the display (0,13) only while they run it; once out of it (here after a hit) they
// patrol, which without a target is a stand.
TEST_F(CreatureFamilyTest, displayCreatureKeepsItsDisplayOnlyWhileItRunsIt) {
    const struct {
        u8 mKind;
        u16 mAct;
        const char* mpRequest;
    } kCases[] = {{3, 13 << 8, "0,13"}, {19, 13 << 8, "0,13"}, {3, 1 << 8 | 3, "0,0"}, {19, 0, "0,0"}};
    for (const auto& row : kCases) {
        SCOPED_TRACE(std::to_string(row.mKind) + " " + std::to_string(row.mAct));
        auto* unit = makeCreature<uGh11>(0x11, row.mKind);
        makeThink<cThinkEmGh11>(0x1A031100);
        searchAlone();
        unit->mActNo = row.mAct;
        EXPECT_EQ(step(), row.mpRequest);
    }
}

// The player stands about 721 away (600 to the side and 400 ahead), inside the limit of 1400. The
// side decides the turn, which is requested for 30 steps running before the walk (0, 1).
TEST_F(CreatureFamilyTest, displayCreatureNearTheTargetTurnsTowardItsSideBeforeEachRound) {
    const struct {
        f32 mX;
        const char* mpTurn;
    } kCases[] = {{600.0f, "0,4"}, {-600.0f, "0,5"}};  // +x lies to the creature's left
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.mX);
        makeCreature<uGh11>(0x11, 1);
        makeThink<cThinkEmGh11>(0x1A031100);
        mpPlayer->setPos(ZeVector3(row.mX, 0.0f, 400.0f));  // within the near range and 1400
        fightPlayer();
        std::string turn = row.mpTurn;
        for (u32 i = 1; i < 30; ++i)
            turn += std::string(" ") + row.mpTurn;
        EXPECT_EQ(steps(30), turn) << "30 steps of the turn";
        EXPECT_EQ(step(), "0,1") << "then the walk in";
    }
}

// Beyond the far range the small kind leaps (0, 3); only a leap that stopped at a wall chains the fall and a
// back leap, and only with both front parts whole.
TEST_F(CreatureFamilyTest, displayCreatureChainsTheFallAfterALeapThatHitAWall) {
    const struct {
        bool mIsWallHit;
        bool mIsPartBroken;
        bool mFalls;
    } kCases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& row : kCases) {
        SCOPED_TRACE(std::to_string(row.mIsWallHit) + " " + std::to_string(row.mIsPartBroken));
        auto* unit = makeCreature<uGh11>(0x11, 1);
        auto* think = makeThink<cThinkEmGh11>(0x1A031100);
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 5000.0f));
        fightPlayer();
        EXPECT_EQ(step(), "0,3");
        // Wall contact and the broken part are written after the leap has been requested, since
        // the script asks for them in the step that follows. The third row has the contact but a
        // broken part 1: condition 0 still holds, yet no fall is chained.
        unit->mIsWallHit = row.mIsWallHit;
        unit->mCharParam.mIsPartsBreak[1] = row.mIsPartBroken;
        EXPECT_EQ(step() == "0,6", row.mFalls);
        EXPECT_EQ(think->checkCondition(unit, 0, 0), row.mIsWallHit);
    }
    // Creature and think are those of the last pass and are cast back from the fixture, because
    // the pointers in the loop are out of scope here.
    auto* unit = zeCast<uGh11>(mpCreature.get());
    auto* think = zeCast<cThinkEmGh11>(mpThink.get());
    EXPECT_FALSE(think->checkCondition(unit, 1, 0));
    unit->mIsLavaDieEfc = 1;
    EXPECT_TRUE(think->checkCondition(unit, 1, 0)) << "its second flag";
    EXPECT_FALSE(think->checkCondition(mpPlayer, 0, 0)) << "not the creature";
}

// The return value tells whether a command was taken. 0 is the creature's own, CmdSetMode goes on
// to the shared base and really changes the mode, and 1 is known to neither and gives 0.
TEST_F(CreatureFamilyTest, displayCreatureCommand0EndsTheStepAndTheBaseTakesTheOthers) {
    auto* unit = makeCreature<uGh11>(0x11, 1);
    auto* think = makeThink<cThinkEmGh11>(0x1A031100);
    EXPECT_EQ(think->execCommand(unit, 0, 0), 1);
    EXPECT_EQ(think->execCommand(unit, cThinkEmGhCommon::CmdSetMode, E::ModeBattle), 1);
    EXPECT_EQ(think->mThinkMode, E::ModeBattle);
    EXPECT_EQ(think->execCommand(unit, 1, 0), 0) << "no command of its own";
}

}  // namespace
