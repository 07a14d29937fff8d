/*
 * Checks the egg weapon 0x04640000 while it lies free: its home check, carry notifications and
 * their counters, posted messages, take requests and keep time. Tests move the egg with setPos and
 * run updateFreeHook or updateFree, or hand it a notification through receiveItemState. Results
 * are read from the egg, from the counters in cInfoGame and from the message post log. The online
 * mission is selected through the top bits of mMissionStageNo and is separate from setOnline.
 */
#include "uWp64.h"
#include "WeaponTestSupport.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "sVelderNetwork.h"
#include "uNetMessage.h"

namespace {

// Returns the numbers in the order posted and empties the log, so each call covers only what was
// posted since the one before. A second call in a row returns nothing.
std::vector<u32> postedMessages() {
    std::vector<u32> numbers;
    for (u32 i = 0; i < uNetMessage::getPostNum(); ++i)
        numbers.push_back(uNetMessage::getPost(i).mNo);
    uNetMessage::clearPostLog();
    return numbers;
}

}  // namespace

class EggTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        uNetMessage::clearPostLog();
        network().mIsVersusMessageDisp = 1;
        // Slots 0 and 3 are the active players. The tests below rely on others, such as 2 and 15,
        // being inactive.
        cPlayer::activate(0);
        cPlayer::activate(3);
    }
    void TearDown() override {
        // One test stores the address of a local message unit here, which must not be carried over
        // into the next test.
        network().mpNetMessage = nullptr;
        aVelderGame::mMissionStageNo = 0;
        setOnline(false);
        WeaponTest::TearDown();
    }
    /// An egg of `team` lying at the origin, its home recorded there.
    uWp64* egg(u32 team = 1) {
        auto* unit = zeCast<uWp64>(uCharacter::createByClassId(0x04640000));
        EXPECT_NE(unit, nullptr);
        // The team word is written before the first update, so the egg never runs without its
        // team.
        unit->mUserWork[0] = team;
        unit->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(13, unit);
        unit->updateFreeHook();
        unit->updateFreeHook();
        // The two settling calls may leave an effect count or request behind. Both are cleared so
        // that a test sees only its own.
        unit->mTeamFxCnt = 0;
        unit->mSynchroFlag = 0;
        return unit;
    }
    cInfoGame& game() { return sInfoManager::spInstance->mGame; }
    static sVelderNetwork& network() { return *zeCast<sVelderNetwork>(sNetwork::spInstance); }
};

TEST_F(EggTest, eachTeamHasItsTextureEffectAndHomeMessage) {
    const struct {
        u32 mWord;
        u32 mTeam;
        u32 mEffect;
        u32 mHomeMessage;
    } cases[] = {{0, 0, 0x50001C1, 69}, {1, 1, 0x50001B7, 71}, {2, 2, 0x50001B8, 70}, {7, 0, 0x50001C1, 69}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "word " << c.mWord);
        uWp64* unit = egg(c.mWord);
        EXPECT_EQ(unit->getTeam(), c.mTeam) << "the texture entry bound to the base map";
        EXPECT_EQ(unit->getTeamEffect(), c.mEffect);
        // A move of 300 from home puts the egg into HomeMoved and requests the team effect, which
        // bit 0x4 reports.
        unit->setPos(ZeVector3(300.0f, 0.0f, 0.0f));
        unit->updateFreeHook();
        EXPECT_EQ(unit->mHomeCheck, uWp64::HomeMoved);
        EXPECT_EQ(unit->mTeamFxCnt, 1u);
        EXPECT_NE(unit->mSynchroFlag & 0x4, 0u);
        // Home is a range and not an exact point: 5 units from the recorded origin still count as
        // home and post the message.
        unit->setPos(ZeVector3(5.0f, 0.0f, 0.0f));
        unit->updateFreeHook();
        EXPECT_EQ(postedMessages(), std::vector<u32>{c.mHomeMessage});
        EXPECT_EQ(unit->mHomeCheck, uWp64::HomeResting);
        EXPECT_EQ(unit->mTeamFxCnt, 1u) << "requested once";
    }
}

TEST_F(EggTest, anEggThatMovedAndIsNotHomeRestsAtOnceWhereItIsAndPostsNothing) {
    uWp64* unit = egg();
    const ZeVector3 away(800.0f, 0.0f, 40.0f);
    unit->setPos(away);
    unit->updateFreeHook();
    ASSERT_EQ(unit->mHomeCheck, uWp64::HomeMoved);
    // HomeMoved lasts for one hook here. The next one finds the egg away from home and accepts the
    // place, copying the exact position into both mRestPos and mRefPos.
    unit->updateFreeHook();
    EXPECT_EQ(unit->mHomeCheck, uWp64::HomeResting);
    EXPECT_TRUE(nearVec(unit->mRestPos, away, 0.0f));
    EXPECT_TRUE(nearVec(unit->mRefPos, away, 0.0f));
    EXPECT_TRUE(postedMessages().empty());
    // With the reference moved along, the new place no longer counts as a displacement, so the
    // state stays at rest.
    unit->updateFreeHook();
    EXPECT_EQ(unit->mHomeCheck, uWp64::HomeResting) << "resting where it lies now";
}

TEST_F(EggTest, aConsumedCarryNotificationSilencesTheHomeCheckUntilTheNextDrop) {
    uWp64* unit = egg();
    // The last argument is the carrier's slot. The notification only sets mIsCarried, and the next
    // hook consumes it and enters HomeCarried, although the egg now lies 300 away and would
    // otherwise count as moved.
    unit->receiveItemState(uWp64::kItemCarry, 0.0f, 0.0f, 0.0f, 0, 3);
    EXPECT_EQ(unit->mIsCarried, 1);
    unit->setPos(ZeVector3(300.0f, 0.0f, 0.0f));
    unit->updateFreeHook();
    EXPECT_EQ(unit->mIsCarried, 0);
    EXPECT_EQ(unit->mHomeCheck, uWp64::HomeCarried);
    // Back at the origin the carried egg posts nothing, because the home check is off in
    // HomeCarried.
    unit->setPos(ZeVector3());
    unit->updateFreeHook();
    EXPECT_TRUE(postedMessages().empty());
    // The drop turns the check on again, so the same trip out and back now posts team 1's message.
    unit->onDrop();
    EXPECT_EQ(unit->mHomeCheck, uWp64::HomeResting);
    unit->setPos(ZeVector3(300.0f, 0.0f, 0.0f));
    unit->updateFreeHook();
    unit->setPos(ZeVector3());
    unit->updateFreeHook();
    EXPECT_EQ(postedMessages(), std::vector<u32>{71});
}

TEST_F(EggTest, aCarryRaisesTheCountersUpTo999AndPostsTheCarryMessageInTheOnlineMission) {
    // The value 1 in the top two bits is the online mission. The take test below shifts its modes
    // 0, 1 and 2 the same way.
    aVelderGame::mMissionStageNo = 1u << 30;
    // Three carries would take 997 to 1000 and 998 to 1001, and both stop at 999. The team array
    // starts at team 1, so the egg of team 2 counts in entry 1 and leaves entry 0 alone.
    game().mNetWork.GHEggCarryNumTeam[1] = 997;
    game().mNetWork.GHEggCarryNumPerson[3] = 998;
    uWp64* unit = egg(2);
    for (u32 i = 0; i < 3; ++i)
        unit->receiveItemState(uWp64::kItemCarry, 0.0f, 0.0f, 0.0f, 0, 3);
    EXPECT_EQ(game().mNetWork.GHEggCarryNumTeam[1], 999);
    EXPECT_EQ(game().mNetWork.GHEggCarryNumPerson[3], 999);
    EXPECT_EQ(game().mNetWork.GHEggCarryNumTeam[0], 0);
    // Slot 0 is the local player here, so this carry posts 47 instead of 48.
    unit->receiveItemState(uWp64::kItemCarry, 0.0f, 0.0f, 0.0f, 0, 0);
    EXPECT_EQ(game().mNetWork.GHEggCarryNumPerson[0], 1);
    EXPECT_EQ(postedMessages(), (std::vector<u32>{48, 48, 48, 47})) << "another player's, then the own";
}

TEST_F(EggTest, aCarryMessageReachesTheMatchsMessageUnitOnlyWhileVersusMessagesAreShown) {
    aVelderGame::mMissionStageNo = 1u << 30;
    // The match's message unit as the online chapter stores it.
    uNetMessage messages;
    messages.setState(cUnit::StateAlive);
    network().mpNetMessage = &messages;
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        // Emptied on each pass, so mSetNum counts the messages of this pass alone.
        messages.reset();
        network().mIsVersusMessageDisp = shown;
        egg(2)->receiveItemState(uWp64::kItemCarry, 0.0f, 0.0f, 0.0f, 0, 3);
        // With the display off the message is not even posted, so both the log and the unit stay
        // empty.
        EXPECT_EQ(postedMessages(), shown ? std::vector<u32>{48} : std::vector<u32>{});
        ASSERT_EQ(messages.mSetNum, shown ? 1u : 0u);
        if (shown) {
            EXPECT_EQ(messages.getEntry(messages.mDispTop).mMsgNo, 48);
            EXPECT_EQ(messages.getEntry(messages.mDispTop).mParams[0], 3) << "the carrier";
        }
    }
}

TEST_F(EggTest, aTakeInTheOnlineMissionDeliversTheTakersSlotToTheEggsCarry) {
    aVelderGame::mMissionStageNo = 1u << 30;
    sItemManager& items = *sItemManager::spInstance;
    uWp64* unit = egg(2);
    // With slot 0 inactive the local player becomes 3. A taker's slot that got lost on the way and
    // arrived as 0 would then be noticed.
    cPlayer::getSlot(0)->mInfo.mPlayStatus &= ~cPlayer::StatusActive;  // the taker is player 3
    const s32 local = cPlayer::getLocalNo();
    ASSERT_EQ(local, 3);
    // The count before the call is also the index of the request that the call adds.
    const u32 before = items.getRequestNum();
    unit->mTakeReq = 1;
    unit->updateFree();
    ASSERT_EQ(items.getRequestNum(), before + 1);
    EXPECT_EQ(items.getRequest(before).mSubCode, uWp64::kItemCarry);
    // updateFree only queues the request. The carry reaches the egg, and the counter rises, when
    // the item manager delivers it.
    items.move();
    EXPECT_EQ(game().mNetWork.GHEggCarryNumPerson[local], 1) << "the taker is credited";
}

TEST_F(EggTest, aPendingTakeHidesTheLyingEggAndOnlyTheLocalReleasersMachineSendsItIntoTheReset) {
    // Hiding and sending are separate. In the online mission the egg is hidden and the request
    // used up for either releaser, but only a locally released egg sends the carry and enters
    // ActionReset. In the other modes the request stays pending and the egg visible.
    const struct {
        const char* mpName;
        u32 mMissionMode;
        bool mIsPuppetReleaser;
        bool mIsSent;
        bool mIsTaken;  // hidden for the frame and the request consumed
    } cases[] = {
        {"released here", 1, false, true, true},
        {"released by a remote player", 1, true, false, true},
        {"outside the online mission", 0, false, false, false},
        {"the story mission", 2, false, false, false},
    };
    sItemManager& items = *sItemManager::spInstance;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        aVelderGame::mMissionStageNo = c.mMissionMode << 30;
        uWp64* unit = egg(1);
        unit->updateFree();  // the drop frame
        ASSERT_EQ(unit->mRno3, 1);
        unit->mIsPuppetLastReleaser = c.mIsPuppetReleaser;
        // A nonzero start value shows whether the reset step was written: it becomes 0 where the
        // carry is sent and stays 7 elsewhere.
        unit->mResetRno = 7;
        unit->mTakeReq = 1;
        const u32 before = items.getRequestNum();
        unit->updateFree();
        EXPECT_EQ(items.getRequestNum(), before + (c.mIsSent ? 1u : 0u));
        if (c.mIsSent) {
            const sItemManager::Request& sent = items.getRequest(before);
            EXPECT_EQ(sent.mSubCode, uWp64::kItemCarry);
            EXPECT_EQ(sent.mpItem, unit);
        }
        EXPECT_EQ(unit->mRno2, c.mIsSent ? uWeapon::ActionReset : uWeapon::ActionFree);
        EXPECT_EQ(unit->mRno3, c.mIsSent ? 0 : 1);
        EXPECT_EQ(unit->mResetRno, c.mIsSent ? 0 : 7);
        EXPECT_EQ(unit->mTakeReq, c.mIsTaken ? 0 : 1);
        EXPECT_EQ(unit->mIsHidden, c.mIsTaken ? 1 : 0);
        EXPECT_EQ((unit->getAttr() & cUnit::AttrTrans) == 0, c.mIsTaken) << "the draw bit";
    }
}

TEST_F(EggTest, aCarryOfAnInactiveOrOutOfRangeSlotChangesNothing) {
    aVelderGame::mMissionStageNo = 1u << 30;
    uWp64* unit = egg(1);
    // Slot 2 is within range but inactive, and the others lie beyond the player slots. Both kinds
    // must be refused before a counter is indexed, the carry flag set or a message posted.
    for (const u32 slot : {2u, 16u, 255u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        unit->receiveItemState(uWp64::kItemCarry, 0.0f, 0.0f, 0.0f, 0, slot);
        EXPECT_EQ(unit->mIsCarried, 0);
        EXPECT_EQ(game().mNetWork.GHEggCarryNumTeam[0], 0);
        for (const s32 count : game().mNetWork.GHEggCarryNumPerson)
            EXPECT_EQ(count, 0);
        EXPECT_TRUE(postedMessages().empty());
    }
}

TEST_F(EggTest, theKeepTimeGrowsOnlyOnlineAndADeliveredStateResetsIt) {
    uWp64* unit = egg();
    for (u32 i = 0; i < 10; ++i)
        unit->updateFreeHook();
    EXPECT_EQ(unit->mKeepTime, 0.0f) << "offline";
    setOnline(true);
    for (u32 i = 0; i < 10; ++i)
        unit->updateFreeHook();
    // One unit is added per hook, so ten hooks give 10, and only while online.
    EXPECT_EQ(unit->mKeepTime, 10.0f);
    unit->receiveItemState(4, 0.0f, 0.0f, 0.0f, 0, 0);
    EXPECT_EQ(unit->mKeepTime, 11.0f) << "status 0 counts a frame";
    unit->receiveItemState(4, 0.0f, 0.0f, 0.0f, 1, 0);
    EXPECT_EQ(unit->mKeepTime, 0.0f) << "status 1";
    unit->mKeepTime = 5.0f;
    // Status 2 comes with bit 16 of the packed value set, and that bit does the reset. The time is
    // set to 5 first so that the change can be seen.
    unit->receiveItemState(4, 0.0f, 0.0f, 0.0f, 2, 1u << 16);
    EXPECT_EQ(unit->mKeepTime, 0.0f) << "the reset bit";
    // Part 1 is the look in the hand and part 0 the look on the ground. Equip and drop swap them.
    unit->onEquip();
    EXPECT_TRUE(unit->isPartsDisp(1));
    EXPECT_FALSE(unit->isPartsDisp(0));
    unit->onDrop();
    EXPECT_TRUE(unit->isPartsDisp(0));
    EXPECT_FALSE(unit->isPartsDisp(1));
}

TEST_F(EggTest, itemMessagesOfAnyCodeSlotAndPositionTouchNothingOutsideTheWeaponAndTheCounters) {
    aVelderGame::mMissionStageNo = 1u << 30;
    const u32 codes[] = {0x04490000, 0x044A0000, 0x044D0000, 0x044E0000, 0x044F0000, 0x045F0000,
                         0x04500000, 0x04600000, 0x04610000, 0x04620000, 0x04630000, 0x04640000};
    const u32 packedValues[] = {0, 3, 15, 16, 255, 0x10000, 0xFFFFFFFF};
    const s32 statuses[] = {-1, 0, 1, 2, 0x7FFFFFFF};
    // Each weapon gets all 256 kinds with 7 packed values and 5 statuses, 8960 messages, with
    // neither a holder nor a place in the unit lists. Most kinds mean nothing to it and must be
    // harmless.
    for (const u32 code : codes) {
        SCOPED_TRACE(testing::Message() << std::hex << code);
        auto* weapon = zeCast<uWeapon>(uCharacter::createByClassId(code));
        ASSERT_NE(weapon, nullptr);
        // Gives the egg team 1, so its carries count in team entry 0.
        weapon->mUserWork[0] = 1;
        for (u32 kind = 0; kind < 256; ++kind) {
            for (const u32 packed : packedValues) {
                for (const s32 status : statuses)
                    weapon->receiveItemState(kind, 1.0e30f, -1.0e30f, 0.0f, status, packed);
            }
        }
        delete weapon;
    }
    for (const s32 count : game().mNetWork.GHEggCarryNumPerson)
        EXPECT_LE(count, 999);
    EXPECT_EQ(game().mNetWork.GHEggCarryNumPerson[3], 5) << "the egg's carries of slot 3, once a status";
    // Only the packed value 0 counts for slot 0, once for each of the five statuses. If 0x10000
    // were cut down to its low bits it would be slot 0 as well and the count would be 10.
    EXPECT_EQ(game().mNetWork.GHEggCarryNumPerson[0], 5);
    EXPECT_EQ(game().mNetWork.GHEggCarryNumPerson[15], 0) << "inactive";
    // The sum of the two accepted slots, 5 for slot 0 and 5 for slot 3.
    EXPECT_EQ(game().mNetWork.GHEggCarryNumTeam[0], 10);
    EXPECT_EQ(game().mNetWork.GHEggCarryNumTeam[1], 0);
}
