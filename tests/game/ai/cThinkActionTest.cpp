/*
 * Drives the multi-step actions of cThink by hand: picking up, giving and swapping weapons,
 * boarding a mech and leaving it. A test sets the object flags and the action object, calls a
 * starter, then calls runAction once per step, writing the item manager's reply into the item post
 * between steps. The results are read from the action requests of the human and the mech, the
 * entries left in the post, the weapon slots and, for two tests, the network's messages. The order
 * of replies and steps matters, since a step that waits for a reply does not advance without one.
 */
#include "FighterTestSupport.h"
#include "RecordingNetwork.h"
#include "cNetGameMessage.h"
#include "cThink.h"
#include "sItemManager.h"
#include "sVelderNetwork.h"
#include "uNetMessage.h"
#include "uRigant.h"
#include "uWeapon.h"
#include "uWp00.h"
#include "uWp64.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Adds nothing to cThink, so the tests run the base class's own starters and steps.
class ActionThink : public cThink {
    ZE_CLASS(ActionThink, cThink)
};
ZE_CLASS_DEFINE(ActionThink, cThink, Unit)

/// A mech that records its ride-stop hook.
class ExitMech : public uRigant {
    ZE_CLASS(ExitMech, uRigant)
public:
    // The group is set here because this mech is a local of its test and does not come from the
    // fixture's fighter().
    ExitMech() { mGroup = GroupMech; }
    bool bindResources() override { return true; }
    // Appending the digits keeps both the order and the number of calls: "10" means one call with
    // 1 followed by one with 0.
    void onRideStop(u32 step) override { mRideStops += std::to_string(step); }
    std::string mRideStops;
};
ZE_CLASS_DEFINE(ExitMech, uRigant, Unit)

/// A network in a two-member session for the test's scope, keeping what it sends; the saved one is taken
/// before this one registers itself.
class ActionNetwork : private SavedNetwork,
                      private netmessage::ShownSession,
                      public netmessage::RecordingNetwork {
public:
    // Bases are built in the order of the class's base list, whatever this initializer says, and
    // destroyed in reverse. SavedNetwork must therefore stay first in that list, so that it is
    // also the last to go.
    ActionNetwork() : ShownSession(0), RecordingNetwork(0) {}
};

class ThinkActionTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // Made after the base set-up and, in TearDown, deleted before the base tear-down, as the
        // main object's heaps have to exist at both moments.
        mpThink.reset(new ActionThink);
        mpHuman = fighter(uCharacter::GroupHuman, 0);
        mpMech = fighter(uCharacter::GroupMech, 22);
    }
    void TearDown() override {
        mpThink.reset();
        CharacterTest::TearDown();
    }
    TestFighter* fighter(u8 group, u8 id) {
        TestFighter* made = running();
        made->mGroup = group;
        made->mId = id;
        made->mLife = made->mLifeMax = 100.0f;
        return made;
    }
    /// `unit` on the item line, which the unit manager deletes with the test's main object.
    template <class T>
    static T* onItemLine(T* unit) {
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns one.
        EXPECT_TRUE(sUnit::spInstance->addUnit(13, unit));
        return unit;
    }
    /// The item manager answers `reply` for `unit`, listed in table `kind`.
    void reply(s32 reply, s32 kind, cUnit* unit) {
        ASSERT_NE(sItemManager::spInstance, nullptr);
        // The kind and the index 5 given to the table are the same ones written into the post
        // below, so a step that looks the granted item up finds this unit.
        ASSERT_TRUE(sItemManager::spInstance->setItem(kind, 5, unit));
        mpThink->mItemPost.mItemKind = kind;
        mpThink->mItemPost.mItemIndex = 5;
        mpThink->mItemPost.mReplyStatus = reply;
    }
    /// The codes the post holds, oldest first; the item manager takes them every frame.
    std::string takeEntries() {
        // One string checks number, order and codes together: "1" is exactly one entry with code
        // 1, and an empty string is an empty post. Clearing the post afterwards means the next
        // call sees just what later steps added.
        std::string codes;
        for (u32 i = 0; i < mpThink->mItemPost.mEntryNum; ++i)
            codes += std::to_string(mpThink->mItemPost.mEntry[i].mCode);
        mpThink->mItemPost.clearEntries();
        return codes;
    }
    std::unique_ptr<ActionThink> mpThink;  // made and deleted while the main object's heaps exist
    TestFighter* mpHuman = nullptr;
    TestFighter* mpMech = nullptr;
};

// Reply 1 leaves the request pending, so the action runs into its time limit: four seconds at 60
// frames are 240 calls, and one call before and one after make 242. Reply 3 is a refusal and ends
// the action on the third call. Either way the human is left with the closing request of the row.
TEST_F(ThinkActionTest, aPickUpWithoutAReplyEndsAfterFourSecondsWithItsClosingRequest) {
    const struct {
        const char* mName;
        u16 mFlags;
        s32 mReply;
        u32 mCalls;
        u16 mStart, mEnd;
    } kCases[] = {
        {"kind 1, no reply", 1u << 0, 1, 1 + 240 + 1, actionRequest(2, 0), actionRequest(2, 2)},
        {"kind 20 on side 0, refused", (1u << 0) | (1u << 2), 3, 3, actionRequest(2, 8), actionRequest(2, 9)},
    };
    mpMain->setFps(60.0f);
    for (const auto& row : kCases) {
        TestFighter* weapon = fighter(uCharacter::GroupNone, 1);
        mpThink->mActObjFlag = row.mFlags;
        mpThink->mpActionObject = weapon;
        // Without this the hold entry of the row before would still be first, and the checks on
        // entry 0 would read that one.
        mpThink->mItemPost.clearEntries();
        ASSERT_TRUE(mpThink->tryPickUp(mpHuman, 0)) << row.mName;
        EXPECT_EQ(mpHuman->mActReqNo, row.mStart) << row.mName;
        EXPECT_EQ(mpThink->mItemPost.mEntry[0].mCode, u32(cItemPost::CodeHold)) << row.mName;
        EXPECT_EQ(mpThink->mItemPost.mEntry[0].mpItem, weapon) << row.mName;
        mpThink->mItemPost.mReplyStatus = row.mReply;
        u32 calls = 0;
        // The cap turns an action that never ends into a failed count instead of a test that
        // hangs.
        while (mpThink->mActFlag && calls < 1000) {
            EXPECT_TRUE(mpThink->runAction(mpHuman));
            ++calls;
            // The last call replaces the starting request with the closing one, so the comparison
            // holds just while the action is still running.
            if (mpThink->mActFlag) {
                EXPECT_EQ(mpHuman->mActReqNo, row.mStart) << row.mName << " call " << calls;
            }
        }
        EXPECT_EQ(calls, row.mCalls) << row.mName;
        EXPECT_EQ(mpHuman->mActReqNo, row.mEnd) << row.mName;
    }
    EXPECT_EQ(mpThink->mApproachSide, 0);
}

// Follows the request pair through every step. Reply 1 keeps the human at (2, 0), reply 2 moves it
// to (2, 13), the mech joins in at (2, 14), and the last step gives the two different requests,
// (5, 0) for the pilot and (5, 1) for the mech.
TEST_F(ThinkActionTest, boardingRunsThroughItsRequestsToTheRideOnStatus) {
    mpHuman->mUCharFlag0 |= uCharacter::Flag0Puppet;  // the reserved mech is the one boarded
    mpThink->mActObjFlag = 1u << 12;
    mpThink->mpActionObject = mpMech;
    ASSERT_TRUE(mpThink->tryBoard(mpHuman));
    EXPECT_EQ(mpThink->mActKind, cThink::ActRide);
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 0));
    EXPECT_EQ(mpHuman->mpRideReservedRg, mpMech);
    // Starting the action uses up the object flags, which is why a test that starts another one
    // sets them again first.
    EXPECT_EQ(mpThink->mActObjFlag, 0);

    mpThink->mItemPost.mReplyStatus = 1;
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 0));
    mpThink->mItemPost.mReplyStatus = 2;
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 13));
    // The step after the grant waits while this bit is set. The request stays at (2, 13) until the
    // bit is cleared and runAction is called again.
    mpHuman->mStatus |= 1u << 8;  // busy
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 13));
    mpHuman->mStatus &= ~(1u << 8);
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 14));
    EXPECT_EQ(mpMech->mActReqNo, actionRequest(2, 14));
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(5, 0));
    EXPECT_EQ(mpMech->mActReqNo, actionRequest(5, 1));
    EXPECT_EQ(mpThink->mStatus, 0x40000000u);
    EXPECT_EQ(mpThink->mpPilot, mpHuman);
    EXPECT_EQ(mpThink->mActFlag, 0);
}

// The mech's own request is the same for both ids, while the pilot's differs: id 22 gives exit 15
// and id 5 gives exit 16. The drop is posted one step before the exits are requested, and the
// pilot ends exactly at the mech's position, compared with no tolerance.
TEST_F(ThinkActionTest, leavingAMechRequestsThePilotsExitByMechAndPlacesIt) {
    for (const auto& [id, exit] : {std::pair{u8(22), u8(15)}, {u8(5), u8(16)}}) {
        mpMech->mId = id;
        mpMech->setPos(ZeVector3(300.0f, 0.0f, 0.0f));
        mpThink->mpPilot = mpHuman;
        ASSERT_TRUE(mpThink->startDismount(mpMech));
        EXPECT_EQ(mpMech->mActReqNo, actionRequest(5, 2));
        EXPECT_EQ(mpHuman->mActReqNo, actionRequest(5, 2));
        EXPECT_TRUE(mpThink->runAction(mpMech));
        EXPECT_EQ(mpThink->mItemPost.mEntry[mpThink->mItemPost.mEntryNum - 1].mCode,
                  u32(cItemPost::CodeDrop));
        EXPECT_TRUE(mpThink->runAction(mpMech));
        EXPECT_EQ(mpMech->mActReqNo, actionRequest(2, 15)) << int(id);
        EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, exit)) << int(id);
        EXPECT_EQ(mpThink->mStatus, 0x80000000u);
        EXPECT_TRUE(nearVec(mpHuman->getPos(), ZeVector3(300.0f, 0.0f, 0.0f), 0.0f)) << int(id);
        mpThink->mItemPost.clearEntries();
    }
    // A null mech is refused and does not start an action.
    EXPECT_FALSE(mpThink->startDismount(nullptr));
}

TEST_F(ThinkActionTest, aKnockedDownMechThrowsItsPilotOutAtHalfLife) {
    mpThink->mpPilot = mpHuman;
    // A life of 80 out of 100 shows which half is meant: half of the current life leaves 40,
    // whereas taking off half of the maximum would leave 30.
    mpHuman->mLife = 80.0f;
    ASSERT_TRUE(mpThink->startKnockOff(mpMech));
    EXPECT_EQ(mpMech->mActReqNo, actionRequest(3, 12));
    EXPECT_TRUE(mpThink->runAction(mpMech));
    EXPECT_TRUE(mpThink->runAction(mpMech));
    EXPECT_EQ(mpMech->mActReqNo, actionRequest(5, 3));
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(3, 12));
    EXPECT_EQ(mpHuman->mLife, 40.0f);
    EXPECT_EQ(mpThink->mStatus, 0x80000000u);
    EXPECT_EQ(mpThink->mActFlag, 0);
}

// A starter has to post a hold before it may begin. When the post has no room it must answer false
// and leave the action kind, the active flag and the human's request as they were, or the human
// would wait in an action nobody will answer.
TEST_F(ThinkActionTest, aFullPostMakesTheStartersAnswerFalseWithTheActionUnchanged) {
    for (u32 i = 0; i < cItemPost::kEntryNum; ++i)
        ASSERT_TRUE(mpThink->mItemPost.addEntry(cItemPost::CodeHold, nullptr, mpHuman));
    EXPECT_FALSE(mpThink->mItemPost.addEntry(cItemPost::CodeDrop, nullptr, mpHuman));
    mpThink->mpActionObject = mpMech;
    const u16 before = mpHuman->mActReqNo;
    // The first flag is for boarding and the others are for kinds of pick-up. tryPickUp runs
    // because tryBoard answered false, so one expression covers both starters.
    for (const u16 flags : {u16(1u << 12), u16(1u << 0), u16(1u << 1), u16((1u << 0) | (1u << 2))}) {
        mpThink->mActObjFlag = flags;
        EXPECT_FALSE(mpThink->tryBoard(mpHuman) || mpThink->tryPickUp(mpHuman, 0)) << flags;
        EXPECT_EQ(mpThink->mActFlag, 0) << flags;
        EXPECT_EQ(mpThink->mActKind, cThink::ActNone) << flags;
        EXPECT_EQ(mpHuman->mActReqNo, before) << flags;
    }
}

TEST_F(ThinkActionTest, startersOfObjectsAndWeaponChangesRequestTheirActions) {
    mpThink->mpActionObject = mpMech;
    mpThink->mActObjFlag = 1u << 15;
    EXPECT_FALSE(mpThink->tryActionObject(mpHuman));  // not a player's character
    mpHuman->mControlStatus = uCharacter::ControlPlayer;
    EXPECT_TRUE(mpThink->tryActionObject(mpHuman));
    EXPECT_EQ(mpThink->mActKind, cThink::ActObject);
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 24));
    EXPECT_EQ(mpHuman->mpTarget, mpMech);
    EXPECT_FALSE(mpThink->runAction(mpHuman));  // run by the player routines

    // The slot to change to is tested first: the same call succeeds once slot 1 holds something.
    EXPECT_FALSE(mpThink->startWeaponChange(mpHuman, 0, 1));  // slot 1 is empty
    mpHuman->mpWp[1] = mpMech;
    EXPECT_TRUE(mpThink->startWeaponChange(mpHuman, 0, 1));
    EXPECT_EQ(mpThink->mActKind, cThink::ActWeaponChange);
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 10));

    // A large weapon in slot 0 is taken off by a pick-up action; the egg in its other form keeps its
    // reserve (mode 2).
    cWeaponParam large{};
    large.Status = cWeaponParam::StatusLarge;
    uWp64& egg = *onItemLine(new uWp64);
    egg.mpParam = &large;
    egg.mId = 100;
    mpHuman->mpWp[0] = &egg;
    // The form is changed on the same egg, so the mode alone tells the rounds apart: form 0 gives
    // mode 1 and form 1 gives mode 2, both with the same action kind and request.
    for (const auto& [alt, mode] : {std::pair{u8(0), u8(1)}, {u8(1), u8(2)}}) {
        egg.mIsAltForm = alt;
        EXPECT_TRUE(mpThink->startWeaponChange(mpHuman, 0, 1));
        EXPECT_EQ(mpThink->mActKind, cThink::ActPickUp);
        EXPECT_EQ(mpThink->mGetWeaponMode, mode) << int(alt);
        EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 0));
    }
    // The slots were filled by direct assignment, so they are emptied the same way before the
    // characters are torn down.
    mpHuman->mpWp[0] = nullptr;
    mpThink->mGetWeaponMode = 0;
    mpHuman->mpWp[1] = nullptr;
}

TEST_F(ThinkActionTest, weaponStateAndMountMessagesCarryTheItemBytes) {
    ActionNetwork network;
    TestFighter* weapon = fighter(uCharacter::GroupNone, 1);
    weapon->mItemStatus.mItemKind = 1;
    weapon->mItemStatus.mItemIndex = 9;
    mpMech->mItemStatus.mItemKind = 2;
    mpMech->mItemStatus.mItemIndex = 3;
    mpHuman->mpWp[1] = weapon;
    mpThink->sendWeaponState(mpHuman);
    mpThink->mGetWeaponPoint = 1;
    mpThink->sendWeaponMount(mpHuman, mpMech, weapon);
    // Done before the next assertion, which can leave the test early, so that the slot is empty on
    // that path too.
    mpHuman->mpWp[1] = nullptr;
    ASSERT_EQ(network.getSentNum(), 2u);
    const u8* state = network.getSent(0);
    const u8* mount = network.getSent(1);
    constexpr u32 kAt = cNetGameMessage::OffPayload;
    EXPECT_EQ(cNetGameMessage::getKind(state), 29u);
    EXPECT_TRUE(cNetGameMessage::isReliable(state));
    // The bytes are pairs of item kind and item index. The weapon in slot 1 gives the middle pair
    // 1, 9, and a place without a weapon is sent as 6, 255.
    const u8 kState[] = {6, 255, 1, 9, 6, 255};
    for (u32 i = 0; i < sizeof(kState); ++i)
        EXPECT_EQ(state[kAt + i], kState[i]) << i;
    EXPECT_EQ(cNetGameMessage::getKind(mount), 32u);
    EXPECT_FALSE(cNetGameMessage::isReliable(mount));
    // The mech's kind and index come first, then the weapon's, and the last byte is the mount
    // point set in mGetWeaponPoint.
    const u8 kMount[] = {2, 3, 1, 9, 1};
    for (u32 i = 0; i < sizeof(kMount); ++i)
        EXPECT_EQ(mount[kAt + i], kMount[i]) << i;
}

TEST_F(ThinkActionTest, aPickUpOfTheHeldWeaponWithRoomHandsOverTheReserve) {
    cWeaponParam record{};
    record.BulletMax = 100;
    record.BulletReload = 30;
    uWp00& held = *onItemLine(new uWp00);
    uWp00& found = *onItemLine(new uWp00);
    // Both weapons share one record with a maximum of 100, so the 40 in the held weapon's reserve
    // leave room for more. After the grant the found weapon has those 40, and the held one is left
    // with neither reserve nor loaded bullets.
    held.mpParam = found.mpParam = &record;
    held.mBulletMax = 40;
    held.mBulletNum = 12;
    found.mBulletMax = 0;
    found.mBulletNum = 0;
    mpHuman->mpWp[0] = &held;
    mpThink->mActObjFlag = 1u << 0;
    mpThink->mpActionObject = &found;
    ASSERT_TRUE(mpThink->tryPickUp(mpHuman, 0));
    EXPECT_EQ(mpThink->mActKind, cThink::ActPickUp);
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    reply(2, sItemManager::TableWeapon, &found);
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(found.mBulletMax, 40) << "the new weapon takes the held reserve";
    EXPECT_EQ(held.mBulletMax, 0);
    EXPECT_EQ(held.mBulletNum, 0);
}

TEST_F(ThinkActionTest, boardingPostsTheVersusMessageOfTheMech) {
    ActionNetwork network;
    uNetMessage message;
    message.setState(cUnit::StateAlive);
    network.mpNetMessage = &message;
    network.mIsVersusMessageDisp = 1;
    // The log is static and may hold posts from earlier tests, which would spoil the count of one
    // below.
    uNetMessage::clearPostLog();
    mpThink->mMsgPlNo = 3;
    mpThink->mActObjFlag = 1u << 12;
    mpThink->mpActionObject = mpMech;
    ASSERT_TRUE(mpThink->tryBoard(mpHuman));
    reply(2, sItemManager::TableMech, mpMech);
    // With the grant already in the post, three steps are enough: (2, 13), then (2, 14), then
    // riding, and the message has been posted by the end of them.
    for (u32 i = 0; i < 3; ++i)
        EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpThink->mStatus, 0x40000000u);
    ASSERT_EQ(uNetMessage::getPostNum(), 1u);
    EXPECT_EQ(uNetMessage::getPost(0).mNo, 81u);
    EXPECT_EQ(uNetMessage::getPost(0).mArg[0], 3);
    EXPECT_EQ(uNetMessage::getPost(0).mArg[1], s32(mpMech->getUnitCode()));
    // The message is declared after the network and so is destroyed before it; the pointer is
    // cleared to keep the network from holding a dead unit.
    network.mpNetMessage = nullptr;
}

TEST_F(ThinkActionTest, thePlainExitModelsUseTheOtherExitWithTheirByteSet) {
    ExitMech mech;
    mech.mId = 22;
    // Set once for both rounds. The second round still reaches the pilot, so finishing a dismount
    // leaves this pointer in place.
    mpThink->mpPilot = mpHuman;
    for (const auto& [alt, exit] : {std::pair{u8(0), u8(15)}, {u8(1), u8(16)}}) {
        mech.mIsAltExit = alt;
        ASSERT_TRUE(mpThink->startDismount(&mech));
        EXPECT_TRUE(mpThink->runAction(&mech));
        EXPECT_TRUE(mpThink->runAction(&mech));
        EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, exit)) << int(alt);
        mpThink->mItemPost.clearEntries();
    }
    // Putting the pilot out at once calls the ride-stop hook with 1, and with 0 once it is out.
    ASSERT_TRUE(mpThink->startLeaveRide(&mech));
    EXPECT_EQ(mech.mRideStops, "1");
    EXPECT_TRUE(mpThink->runAction(&mech));
    EXPECT_TRUE(mpThink->runAction(&mech));
    EXPECT_EQ(mech.mRideStops, "10");
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 16));
}

// The hand-over takes several steps: hold the mech, wait for its reply, move the weapon from the
// human's slot to the mech's, then post two releases on separate calls. The post is emptied after
// the steps, so every expected string belongs to the step just run.
TEST_F(ThinkActionTest, aHumanGivesItsWeaponToTheMechsMount) {
    TestFighter* weapon = fighter(uCharacter::GroupWeapon, 1);
    mpHuman->mpWp[0] = weapon;
    mpThink->mActObjFlag = (1u << 1) | (1u << 8);
    mpThink->mpActionObject = mpMech;
    ASSERT_TRUE(mpThink->tryPickUp(mpHuman, 0));
    EXPECT_EQ(mpThink->mActKind, cThink::ActGiveWeapon);
    EXPECT_EQ(mpThink->mGetWeaponPoint, 1);
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 5)) << "the mount is not below";
    EXPECT_EQ(takeEntries(), "1");
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    mpThink->mItemPost.mReplyStatus = 1;
    EXPECT_TRUE(mpThink->runAction(mpHuman)) << "pending";
    reply(2, sItemManager::TableMech, mpMech);
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(takeEntries(), "3");
    EXPECT_EQ(mpHuman->mpWp[0], nullptr);
    EXPECT_EQ(mpMech->mpWp[1], weapon);
    EXPECT_EQ(mpHuman->mpRideReservedRg, mpMech);
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(takeEntries(), "4") << "the weapon dropped to the mech";
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(takeEntries(), "4") << "the mech released";
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 11));
    EXPECT_EQ(mpThink->mActFlag, 0);
    EXPECT_EQ(mpThink->mpHandOverWeapon, nullptr);

    // Refused: the action ends without a closing request; a mech never runs it.
    mpThink->mActObjFlag = 1u << 1;
    // The human's slot 0 is empty by now, so the starter does not depend on a weapon being held.
    ASSERT_TRUE(mpThink->tryPickUp(mpHuman, 0));
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    mpThink->mItemPost.mIsNeedCancel = true;
    mpThink->mItemPost.mReplyStatus = 3;
    // A refusal makes runAction answer false, unlike a pending reply, and it also clears the
    // cancel mark set above.
    EXPECT_FALSE(mpThink->runAction(mpHuman));
    EXPECT_FALSE(mpThink->mItemPost.mIsNeedCancel);
    EXPECT_EQ(mpThink->mActFlag, 0);
    mpThink->mActObjFlag = 1u << 1;
    ASSERT_TRUE(mpThink->tryPickUp(mpHuman, 0));
    EXPECT_FALSE(mpThink->runAction(mpMech));
    EXPECT_EQ(mpThink->mActFlag, 0);
    // Takes the given weapon off the mech again, so the two are no longer linked when the
    // characters are torn down.
    mpMech->changeWeapon(nullptr, 1, true);
}

TEST_F(ThinkActionTest, aHumanSwapsItsWeaponForTheOneOnTheMechsMount) {
    TestFighter* own = fighter(uCharacter::GroupWeapon, 1);
    TestFighter* mounted = fighter(uCharacter::GroupWeapon, 2);
    mpHuman->mpWp[0] = own;
    // The action object is the weapon and not the mech, so this parent link is how the action
    // finds the mech to hold and to arm.
    mounted->setParent(mpMech, -1);
    mpThink->mActObjFlag = (1u << 0) | (1u << 3);
    mpThink->mpActionObject = mounted;
    ASSERT_TRUE(mpThink->tryPickUp(mpHuman, 0));
    EXPECT_EQ(mpThink->mActKind, cThink::ActSwapWeapon);
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 5));
    EXPECT_EQ(takeEntries(), "1");
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    reply(2, sItemManager::TableWeapon, mounted);
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(takeEntries(), "3");
    EXPECT_EQ(mpHuman->mpGetReservedWep, mounted);
    EXPECT_EQ(mpThink->mpHandOverWeapon, own);
    // Two holds are made one after the other, the weapon's first and the mech's once that is
    // granted. No slot changes hands until the second reply has come, so the human never ends up
    // with neither weapon.
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(takeEntries(), "1") << "the mech held";
    mpThink->mItemPost.mReplyStatus = 1;
    EXPECT_TRUE(mpThink->runAction(mpHuman)) << "its reply is pending";
    reply(2, sItemManager::TableMech, mpMech);
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(takeEntries(), "3");
    EXPECT_EQ(mpHuman->mpWp[0], mounted);
    EXPECT_EQ(mpMech->mpWp[mpThink->mGetWeaponPoint], own);
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(takeEntries(), "4");
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(takeEntries(), "4");
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 9));
    EXPECT_EQ(mpThink->mActFlag, 0);

    // A refused mech gives the reserved weapon back to the human and drops its own.
    mpHuman->mpWp[0] = own;
    mpThink->mActObjFlag = (1u << 0) | (1u << 3);
    ASSERT_TRUE(mpThink->tryPickUp(mpHuman, 0));
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    reply(2, sItemManager::TableWeapon, mounted);
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    // Throws away the entries of the steps so far, so that the "4" below can come from the refusal
    // alone.
    takeEntries();
    mpThink->mItemPost.mIsNeedCancel = true;
    mpThink->mItemPost.mReplyStatus = 3;
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(takeEntries(), "4");
    EXPECT_EQ(mpHuman->mpWp[0], mounted);
    EXPECT_FALSE(mpThink->mItemPost.mIsNeedCancel);
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpHuman->mActReqNo, actionRequest(2, 9));
    mpHuman->changeWeapon(nullptr, 0, true);
    mpMech->changeWeapon(nullptr, mpThink->mGetWeaponPoint, true);
}

}  // namespace
