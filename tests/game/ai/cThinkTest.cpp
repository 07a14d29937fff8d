/*
 * Sets up characters with chosen groups, flags and damage records, calls cThink methods on them
 * and compares the action request, timers and flags that result. cThink is abstract, so a small
 * subclass supplies the damage and down choices; actions 2 and 5 in the expectations come from it.
 * The tests go from target choice and refresh through the reaction to damage and the hold during
 * hit stop to going down. Game info, the rule mediator and the network instance are shared through
 * the main object or a static pointer, so tests reset or put back what they change there.
 */
#include "cThink.h"
#include "FighterTestSupport.h"
#include "ThinkHitSupport.h"
#include "ZeProperty.h"
#include "sNetRuleMediator.h"
#include "sVelderNetwork.h"
#include "uGh0f.h"
#include "uHm00.h"
#include "uHm04.h"
#include "uOmEvRing.h"
#include "uOmEvWall.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TestThink : public cThink {
    ZE_CLASS(TestThink, cThink)
public:
    // Chooses an action only when there is a record. With kNoAction as the answer otherwise, an
    // action requested without a record must come from the base class, as action 7 does in the
    // lava test.
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override {
        (void)character;
        return record ? mDamageAction : kNoAction;
    }
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override {
        (void)character;
        (void)record;
        return mDownAction;
    }
    u16 mDamageAction = 2;
    u16 mDownAction = 5;
};
ZE_CLASS_DEFINE(TestThink, cThink, Unit)

class ThinkNetwork : public sVelderNetwork {
public:
    ThinkNetwork() : mpSaved(sNetwork::spInstance) { mNetFlags = NetFlagOnline; }
    ~ThinkNetwork() override { sNetwork::spInstance = mpSaved; }

private:
    sNetwork* mpSaved;
};

class ThinkTest : public CharacterTest {
protected:
    // Gives the character full life, because shouldGoDown() answers true at life 0. Tests that
    // need a dying character lower mLife afterwards.
    TestFighter* fighter(u8 group = uCharacter::GroupHuman, u8 id = 0) {
        TestFighter* made = running();
        made->mGroup = group;
        made->mId = id;
        made->mLife = made->mLifeMax = 100.0f;
        return made;
    }
    /// An active damage record with the reaction values of the tests.
    static cHit::DmgInfo* hitRecord(uCharacter* character, u64 attribute = 0) {
        cHit::DmgInfo* record = activeHit(character);
        record->Attribute = attribute;
        // The timers and the speed all differ from one another and from 0, so an expectation shows
        // which record field reached which character field. DmgVec has a height of 2 so that its
        // removal from the hit-back direction can be seen.
        record->MutekiTimer = 20;
        record->HitStopTimer = 6;
        record->HitBackTimer = 9;
        record->HitBackSpeed = 4.0f;
        record->DmgVec = ZeVector3(1.0f, 2.0f, 3.0f);
        return record;
    }
    void SetUp() override {
        CharacterTest::SetUp();
        mpThink.reset(new TestThink);
    }
    void TearDown() override {
        mpThink.reset();
        CharacterTest::TearDown();
    }
    std::unique_ptr<TestThink> mpThink;  // made and deleted while the main object's heaps exist
};

TEST_F(ThinkTest, thinksConstructedInARowHaveConsecutiveUniqueIds) {
    TestThink first;
    TestThink second;
    // Holds as long as no other think is constructed between the two; the fixture's own think was
    // made before them.
    EXPECT_EQ(second.mUniqueID, first.mUniqueID + 1);
    EXPECT_EQ(first.mTargetPrio, -1);
    EXPECT_EQ(first.mAttackerPlNo, 255);
    EXPECT_EQ(first.mAttackerCode, -1);
    EXPECT_EQ(first.mTargetDist[cThink::TargetWp], cThink::kFarDist);
    EXPECT_EQ(u8(first.mItemPost.mItemIndex), 255) << "the post starts without an item";
    EXPECT_EQ(first.mItemPost.getItem(), nullptr);
}

TEST_F(ThinkTest, theBaseIsAbstractAndCreatesOnlyThinks) {
    EXPECT_TRUE(cThink::sClassRecord.isAbstract());
    EXPECT_EQ(cThink::createById(cThink::sClassRecord.getId()), nullptr);
    // An id of a registered class isn't enough: a class that is no think gives null, as the
    // abstract base does.
    EXPECT_EQ(cThink::createById(TestFighter::kClassId), nullptr);
    std::unique_ptr<cThink> made(cThink::createById(TestThink::sClassRecord.getId()));
    EXPECT_NE(zeCast<TestThink>(made.get()), nullptr);
}

TEST_F(ThinkTest, propertyPagesNameTheTargetTableAndThePuppetReplies) {
    ZePropertyList list;
    mpThink->registerProperties(list);
    for (const char* name :
         {"mpTargetChar[ TARGET_PL ]", "mTargetDist[ TARGET_RG2 ]", "mpTargetChar[ TARGET_WP ]", "Think",
          "Think Base", "Control unit", "Target", "Puppet Info", "Puppet Reply"})
        EXPECT_NE(list.find(name), nullptr) << name;
    const ZeProperty* reply = list.find("mPuppetReply");
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->getCount(), cThink::kPuppetReplyNum);
    EXPECT_TRUE(list.find("mUniqueID")->getFlags() & ZeProperty::FlagReadOnly);
    EXPECT_TRUE(list.find("mpRide")->getFlags() & ZeProperty::FlagReference);
}

TEST_F(ThinkTest, bestTargetWeighsThePreferredKindAndKeepsTheEarlierOnTies) {
    TestFighter* player = fighter();
    TestFighter* npc = fighter();
    TestFighter* creature = fighter(uCharacter::GroupCreature);
    TestFighter* mech = fighter(uCharacter::GroupMech);
    // A preferred kind competes with 0.7 of its distance: 100 counts as 70, which beats 80 but
    // loses to 60. Priority 0 prefers the player slot and -1 prefers none. Bits 3 admit both
    // slots; bits 2 admit just the NPC slot, so the player loses there although it is both
    // preferred and nearer.
    const struct {
        const char* mName;
        f32 mPl, mNp;
        u8 mBit;
        s8 mPrio;
        TestFighter* mExpected;
    } kCases[] = {
        {"preferred 100 beats 80", 100.0f, 80.0f, 3, 0, player},
        {"preferred 100 loses to 60", 100.0f, 60.0f, 3, 0, npc},
        {"a tie keeps the earlier kind", 50.0f, 50.0f, 3, -1, player},
        {"a kind outside the bits is skipped", 10.0f, 60.0f, 2, 0, npc},
    };
    for (const auto& row : kCases) {
        mpThink->mpTargetChar[cThink::TargetPl] = player;
        mpThink->mpTargetChar[cThink::TargetNp] = npc;
        mpThink->mTargetDist[cThink::TargetPl] = row.mPl;
        mpThink->mTargetDist[cThink::TargetNp] = row.mNp;
        mpThink->mTargetBit = row.mBit;
        mpThink->mTargetPrio = row.mPrio;
        EXPECT_EQ(mpThink->selectBestTarget(), row.mExpected) << row.mName;
    }

    // A creature of target group 2 counts as an enemy mech, one of group 6 is never chosen.
    mpThink->mpTargetChar[cThink::TargetNp] = nullptr;
    mpThink->mTargetDist[cThink::TargetPl] = 80.0f;
    mpThink->mpTargetChar[cThink::TargetGh] = creature;
    mpThink->mTargetDist[cThink::TargetGh] = 100.0f;
    // The creature stays in the TargetGh slot, but with this id its kind is Rg2 for the bit test
    // and for the preference alike. TargetBitGh alone therefore finds nobody, and preferring
    // TargetGh gives it no bonus, so it loses with 100 against 80.
    creature->mId = 0x20;
    mpThink->mTargetBit = cThink::TargetBitGh;
    EXPECT_EQ(mpThink->selectBestTarget(), nullptr);
    mpThink->mTargetBit = cThink::TargetBitPl | cThink::TargetBitRg2;
    mpThink->mTargetPrio = cThink::TargetRg2;
    EXPECT_EQ(mpThink->selectBestTarget(), creature);  // 70 against 80
    mpThink->mTargetPrio = cThink::TargetGh;
    EXPECT_EQ(mpThink->selectBestTarget(), player);
    // With this id the creature is passed over even though the bits for Gh and Rg2 are both set,
    // which leaves the mech and, once that is removed, nobody.
    creature->mId = 0x31;
    mpThink->mpTargetChar[cThink::TargetPl] = nullptr;
    mpThink->mpTargetChar[cThink::TargetRg2] = mech;
    mpThink->mTargetBit = cThink::TargetBitGh | cThink::TargetBitRg2;
    EXPECT_EQ(mpThink->selectBestTarget(), mech);
    mpThink->mpTargetChar[cThink::TargetRg2] = nullptr;
    EXPECT_EQ(mpThink->selectBestTarget(), nullptr);
}

TEST_F(ThinkTest, targetsRefreshAtTimerZeroAndFifteenStepsLaterWithinTheFramesSearchBudget) {
    TestFighter* self = fighter();
    // Detects a refresh by a planted value: refreshTargets() sets the distance back to kFarDist
    // when it runs, so a 5.0 that is still there means it did nothing. The lambda plants 5.0 again
    // for the next check.
    auto refreshed = [&] {
        const bool was = mpThink->mTargetDist[cThink::TargetPl] == cThink::kFarDist;
        mpThink->mTargetDist[cThink::TargetPl] = 5.0f;
        return was;
    };
    mpThink->mTargetDist[cThink::TargetPl] = 5.0f;
    mpThink->refreshTargets(self);
    EXPECT_TRUE(refreshed());
    EXPECT_EQ(mpThink->mTargetSearchTimer, cThink::kTargetSearchPeriod);
    // think() counts the timer down and refreshTargets() acts at zero. After 14 calls some time is
    // left, and the fifteenth below brings it to exactly 0.
    for (u32 i = 0; i < 14; ++i) {
        mpThink->think(self);
        mpThink->refreshTargets(self);
        EXPECT_FALSE(refreshed()) << "frame " << i;
    }
    mpThink->think(self);
    EXPECT_EQ(mpThink->mTargetSearchTimer, 0.0f);
    mpThink->refreshTargets(self);
    EXPECT_TRUE(refreshed());

    // Three searches a frame are granted; the fourth think refreshes too, with the ungranted sight value.
    cInfoGame& game = mpMain->game();
    // The counter is shared by the thinks of a frame and the searches above have used it, so it
    // has to start from 0 here.
    game.mSingleWork.mThinkSearchCnt = 0;
    TestThink others[4];
    for (TestThink& other : others) {
        other.mTargetDist[cThink::TargetPl] = 5.0f;
        other.refreshTargets(self);
        EXPECT_EQ(other.mTargetDist[cThink::TargetPl], cThink::kFarDist);
    }
    EXPECT_EQ(game.mSingleWork.mThinkSearchCnt, 3);
}

TEST_F(ThinkTest, lavaDamageWithoutARecordForcesAction7WithOneFrameOfInvincibility) {
    TestFighter* self = fighter();
    // Without a record and without the lava flag there is nothing to react to, and onDamage()
    // requests nothing.
    EXPECT_FALSE(mpThink->onDamage(self));
    self->mUCharFlag0 |= uCharacter::Flag0Lava;
    EXPECT_TRUE(mpThink->onDamage(self));
    EXPECT_EQ(self->mActReqNo, actionRequest(3, 7));
    EXPECT_TRUE(self->mUCharFlag0 & uCharacter::Flag0ForceRequest);
    EXPECT_EQ(self->mMutekiTimer, 1.0f);
    EXPECT_EQ(mpThink->mActReqFlag, 1);
}

TEST_F(ThinkTest, downRequestsMode4WithTheAbyssOrTheLavaChoice) {
    // The subclass answers 5 in each row, so 11, 10 and 7 show the base class overriding it. Lava
    // gives 10 just for a human with mJump.mRno 0; a jumping human and a mech get 7.
    const struct {
        const char* mName;
        u8 mGroup;
        u32 mFlag0;
        u8 mJumpRno;
        u16 mExpected;
    } kCases[] = {
        {"the subclass's choice", uCharacter::GroupHuman, 0, 0, actionRequest(4, 5)},
        {"the abyss overrides it", uCharacter::GroupHuman, uCharacter::Flag0Abyss, 0, actionRequest(4, 11)},
        {"lava on a standing human", uCharacter::GroupHuman, uCharacter::Flag0Lava, 0, actionRequest(4, 10)},
        {"lava on a jumping human", uCharacter::GroupHuman, uCharacter::Flag0Lava, 1, actionRequest(4, 7)},
        {"lava on a mech", uCharacter::GroupMech, uCharacter::Flag0Lava, 0, actionRequest(4, 7)},
    };
    for (const auto& row : kCases) {
        TestFighter* self = fighter(row.mGroup);
        self->mUCharFlag0 |= row.mFlag0;
        self->mJump.mRno = row.mJumpRno;
        EXPECT_TRUE(mpThink->onDown(self)) << row.mName;
        EXPECT_EQ(self->mActReqNo, row.mExpected) << row.mName;
        // Bit 1 is the down status that shouldGoDown() reads to tell a character that is already
        // down.
        EXPECT_TRUE(self->mStatus & (1u << 1)) << row.mName;
    }
}

TEST_F(ThinkTest, aMechHitByTheKnockOffBitThrowsItsPilotOutUnlessTheRuleModeIs4) {
    // A knock-off requests action 12 in place of the subclass's 2. The excluded rows still run the
    // normal reaction, so the invincibility time of 20 is expected in both cases.
    const struct {
        const char* mName;
        u8 mId;
        u32 mStatus;
        s32 mRule;
        bool mKnockOff;
    } kCases[] = {
        {"knocked off", 3, 0, 0, true},
        {"rule mode 4", 3, 0, 4, false},
        {"mech 7 excluded", 7, 0, 0, false},
        {"mech 49 excluded", 49, 0, 0, false},
        {"status bit 28 excluded", 3, 1u << 28, 0, false},
    };
    sNetRuleMediator* rules = sNetRuleMediator::spInstance;  // the main object's; its thread moves it
    ASSERT_NE(rules, nullptr);
    for (const auto& row : kCases) {
        rules->mSessionRule.gameRule = row.mRule;
        TestFighter* mech = fighter(uCharacter::GroupMech, row.mId);
        mech->mStatus |= row.mStatus;
        hitRecord(mech, 1ull << 21);
        // One think serves all the rows; without the reset, ActKnockOff from the first row would
        // still be set in the next.
        mpThink->resetAction();
        EXPECT_TRUE(mpThink->onDamage(mech)) << row.mName;
        EXPECT_EQ(mpThink->mActKind == cThink::ActKnockOff, row.mKnockOff) << row.mName;
        EXPECT_EQ(mech->mActReqNo, row.mKnockOff ? actionRequest(3, 12) : actionRequest(3, 2)) << row.mName;
        EXPECT_EQ(mech->mMutekiTimer, 20.0f) << row.mName;
    }
    // The mediator belongs to the main object and is not this test's own, so the rule must not
    // stay at a row's value.
    rules->mSessionRule.gameRule = 0;
}

TEST_F(ThinkTest, hitStopAndHitBackFollowTheMomentBitTheKnockOffThePuppetAndOnlinePlay) {
    // mFrozen is true where Flag0HitStopNoFreeze is expected to be set, the bit with which think()
    // goes on during hit stop. It goes together with the record's hit stop of 6: where that is
    // cancelled or not taken over, the bit stays clear. Online play keeps the hit stop and drops
    // the hit back.
    const struct {
        const char* mName;
        u32 mMoment;
        bool mKnockOffKind;
        bool mPuppet;
        bool mOnline;
        f32 mHitStop;
        bool mFrozen;
        bool mHitBack;
    } kCases[] = {
        {"plain hit", 0, false, false, false, 6.0f, true, true},
        {"moment bit 11", 1u << 11, false, false, false, 0.0f, false, true},
        {"knock-off running", 0, true, false, false, 0.0f, false, true},
        {"puppet keeps its timer", 0, false, true, false, 2.0f, false, true},
        {"online play", 0, false, false, true, 6.0f, true, false},
    };
    for (const auto& row : kCases) {
        // Lives for one pass of the loop, so its destructor has written spInstance back before the
        // next row starts.
        std::unique_ptr<ThinkNetwork> network(row.mOnline ? new ThinkNetwork : nullptr);
        TestFighter* self = fighter();
        hitRecord(self);
        // A start value apart from 0 and 6 tells the three outcomes apart: 6 is taken from the
        // record, 0 is cleared, and 2 is left alone, as for the puppet.
        self->mHitStopTimer = 2.0f;
        self->mMomentFlag = row.mMoment;
        if (row.mPuppet)
            self->mUCharFlag0 |= uCharacter::Flag0Puppet;
        mpThink->resetAction();
        // Has to follow resetAction(), which would clear the knock-off again.
        if (row.mKnockOffKind)
            mpThink->startKnockOff(nullptr);
        EXPECT_TRUE(mpThink->onDamage(self)) << row.mName;
        EXPECT_EQ(self->mHitStopTimer, row.mHitStop) << row.mName;
        EXPECT_EQ((self->mUCharFlag0 & uCharacter::Flag0HitStopNoFreeze) != 0, row.mFrozen) << row.mName;
        EXPECT_EQ(self->mHitBackTimer, row.mHitBack ? 9.0f : 0.0f) << row.mName;
        if (row.mHitBack) {
            EXPECT_EQ(self->mHitBackSpeed, 4.0f) << row.mName;
            EXPECT_TRUE(nearVec(self->mHitBackVec, ZeVector3(1.0f, 0.0f, 3.0f), 0.0f)) << row.mName;
        }
    }
}

TEST_F(ThinkTest, aDamageReactionKnocksBackTheClassesThatTakeItAndNoOther) {
    // Factories instead of finished objects: a unit is built in its own row and deleted at the end
    // of it, so no two exist side by side.
    const struct {
        const char* mName;
        std::function<uCharacter*()> mMake;
        bool mTakes;
    } kCases[] = {
        {"a fighter", [] { return new TestFighter; }, true},
        {"a soldier", [] { return new uHm00; }, true},
        {"the companion", [] { return new uHm04; }, false},
        {"the second companion", [] { return new uHm41; }, false},
        {"the event ring", [] { return new uOmEvRing; }, false},
        {"the event wall", [] { return new uOmEvWall; }, false},
        {"the shell-opening creature", [] { return new uGh0f; }, false},
    };
    for (const auto& row : kCases) {
        std::unique_ptr<uCharacter> unit(row.mMake());
        unit->mLife = unit->mLifeMax = 100.0f;
        hitRecord(unit.get());
        mpThink->resetAction();
        EXPECT_TRUE(mpThink->onDamage(unit.get())) << row.mName;
        // The expected zeros below would also hold if onDamage() had done nothing; the
        // invincibility time proves that the reaction ran and left out just the knock-back.
        EXPECT_EQ(unit->mMutekiTimer, 20.0f) << row.mName << ": the reaction ran";
        EXPECT_EQ(unit->mHitStopTimer, row.mTakes ? 6.0f : 0.0f) << row.mName;
        EXPECT_EQ(unit->mHitBackTimer, row.mTakes ? 9.0f : 0.0f) << row.mName;
        EXPECT_EQ(unit->mHitBackSpeed, row.mTakes ? 4.0f : 0.0f) << row.mName;
    }
}

TEST_F(ThinkTest, thinkIsHeldByHitStopWithoutTheNoFreezeBitAndResetsTheTargetChoice) {
    TestFighter* self = fighter();
    // True means the think is held for this frame. Hit stop holds it unless Flag0HitStopNoFreeze
    // is set, and neither a null character nor a character without hit stop counts as held.
    EXPECT_FALSE(mpThink->think(nullptr));
    EXPECT_FALSE(mpThink->think(self));
    self->mHitStopTimer = 3.0f;
    EXPECT_TRUE(mpThink->think(self));
    self->mUCharFlag0 |= uCharacter::Flag0HitStopNoFreeze;
    EXPECT_FALSE(mpThink->think(self));
    mpThink->mTargetBit = 0;
    mpThink->think(self);
    EXPECT_EQ(mpThink->mTargetBit, cThink::TargetBitPl | cThink::TargetBitNp);
}

TEST_F(ThinkTest, downTestFollowsLifeTheMomentBitsAndTheDownStatus) {
    // Moment bit 6 wins over life 0. For a character already down (status bit 1), a new hit in
    // moment bit 4 counts while status bit 4 is clear: status 0x02 with moment 0x10 goes down
    // again, status 0x12 with the same moment doesn't.
    const struct {
        const char* mName;
        u32 mStatus, mMoment, mFlag0;
        f32 mLife;
        bool mExpected;
    } kCases[] = {
        {"alive", 0, 0, 0, 50.0f, false},
        {"life out", 0, 0, 0, 0.0f, true},
        {"life-out flag", 0, 0, uCharacter::Flag0LifeOut, 50.0f, true},
        {"moment bit 6 holds it up", 0, 1u << 6, 0, 0.0f, false},
        {"down and hit again", 1u << 1, 1u << 4, 0, 50.0f, true},
        {"down, already hit", (1u << 1) | (1u << 4), 1u << 4, 0, 50.0f, false},
        {"down in the abyss", 1u << 1, 0, uCharacter::Flag0Abyss, 50.0f, true},
    };
    EXPECT_FALSE(mpThink->shouldGoDown(nullptr));
    for (const auto& row : kCases) {
        TestFighter* self = fighter();
        self->mStatus = row.mStatus;
        self->mMomentFlag = row.mMoment;
        self->mUCharFlag0 |= row.mFlag0;
        self->mLife = row.mLife;
        EXPECT_EQ(mpThink->shouldGoDown(self), row.mExpected) << row.mName;
    }
}

TEST_F(ThinkTest, aDownWithoutARecordCountsAFallenEnemyCreatureAndClearsTheAttacker) {
    // The count needs the change of bit 6: set in the old moment flags and clear in the present
    // ones. Still set, or never set, counts nothing, and the control status has to be
    // ControlEnemy.
    const struct {
        const char* mName;
        u8 mControl;
        u32 mOld, mNow;
        s32 mCounted;
    } kCases[] = {
        {"an enemy creature that was held up", uCharacter::ControlEnemy, 1u << 6, 0, 1},
        {"still held up", uCharacter::ControlEnemy, 1u << 6, 1u << 6, 0},
        {"not held up before", uCharacter::ControlEnemy, 0, 0, 0},
        {"an NPC creature", uCharacter::ControlNpc, 1u << 6, 0, 0},
    };
    for (const auto& row : kCases) {
        cInfoGame& game = mpMain->game();
        game.mSingleWork.mKillEmGh = 0;
        TestFighter* self = fighter(uCharacter::GroupCreature, 0x40);
        self->mControlStatus = row.mControl;
        self->mMomentOldFlag = row.mOld;
        self->mMomentFlag = row.mNow;
        // Planted values that differ from 255 and -1, the state of a new think, so that the
        // clearing by onDown() is visible in every row.
        mpThink->mAttackerPlNo = 3;
        mpThink->mAttackerCode = 0x01020304;
        EXPECT_TRUE(mpThink->onDown(self)) << row.mName;
        EXPECT_EQ(game.mSingleWork.mKillEmGh, row.mCounted) << row.mName;
        EXPECT_EQ(mpThink->mAttackerPlNo, 255) << row.mName;
        EXPECT_EQ(mpThink->mAttackerCode, -1) << row.mName;
    }
}

// plainDown() is called on the class without a think or character, so this test does without the
// fixture. Level 8 keeps its number while 9 and 10 fall back to 0 and 11 keeps it again, so the
// rule isn't a single threshold; a negative level gives no action.
TEST(ThinkDown, levelsZeroToThreeNineAndTenTakeThePlainDownActionAndTheRestKeepTheirNumber) {
    const struct {
        s32 mLevel;
        u16 mAction;
    } kCases[] = {{-1, cThink::kNoAction},
                  {0, 0},
                  {1, 0},
                  {2, 0},
                  {3, 0},
                  {4, 4},
                  {8, 8},
                  {9, 0},
                  {10, 0},
                  {11, 11},
                  {15, 15}};
    for (const auto& row : kCases)
        EXPECT_EQ(cThink::plainDown(row.mLevel), row.mAction) << "level " << row.mLevel;
}

}  // namespace
