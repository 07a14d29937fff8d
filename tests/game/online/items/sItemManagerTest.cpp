/*
 * Drives the item manager on one simulated machine of a match and checks who holds an item, where
 * bombs land and which object data is applied. A test uses setMembers to make the machine the
 * host, a client or the single member, then builds players and items and injects messages with
 * receive. A received message takes effect when frame ticks the session and the manager; the tests
 * then read the item status, the reply in the think's item post and the messages queued for the
 * peers. Sent messages accumulate within a test, so later expectations include the earlier ones.
 */
#include "SessionRig.h"

#include "ZeProperty.h"
#include "cPlayer.h"
#include "cThinkNetPuppet.h"
#include "cThinkState.h"
#include "sAreaManager.h"
#include "sUnit.h"
#include "uCtrlPlayer.h"
#include "uFighter.h"
#include "uOm7100.h"
#include "uOm8201.h"
#include "uOm864a.h"
#include "uRigant.h"
#include "uShellModel01.h"
#include "uWeapon.h"
#include "uWp00.h"
#include "uWp40.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sessiontest {
namespace {

// The think of a player driven on this machine. ItemPuppet is its counterpart for a player driven
// elsewhere, and player() chooses between the two.
class ItemThink : public cThink {
    ZE_CLASS(ItemThink, cThink)
};
ZE_CLASS_DEFINE(ItemThink, cThink, Unit)

class ItemPuppet : public cThinkNetPuppet {
    ZE_CLASS(ItemPuppet, cThinkNetPuppet)
};
ZE_CLASS_DEFINE(ItemPuppet, cThinkNetPuppet, Unit)

class ItemWeapon : public uWeapon {
    ZE_CLASS(ItemWeapon, uWeapon)
public:
    // Reports success without loading anything, so a weapon can be used in a test that supplies no
    // resources. ItemBomb does the same.
    bool bindResources() override { return true; }
};
ZE_CLASS_DEFINE(ItemWeapon, uWeapon, Unit)

/// A bomb that counts the landings it is told of.
class ItemBomb : public uShellModel01 {
    ZE_CLASS(ItemBomb, uShellModel01)
public:
    bool bindResources() override { return true; }
    // Replaces the landing instead of extending it: the base is not called, so the bomb keeps
    // flying as far as its own state goes. The values are those of the latest call, while the
    // counter shows whether one landing was applied twice.
    void applyBombUpdate(const ZeVector3& position, const ZeQuaternion& rotation, cUnit* unit,
                         u8 joint) override {
        ++mUpdateNum;
        mUpdatePos = position;
        mUpdateRotation = rotation;
        mpUpdateUnit = unit;
        mUpdateJoint = joint;
    }
    u32 mUpdateNum = 0;
    ZeVector3 mUpdatePos;
    ZeQuaternion mUpdateRotation;
    cUnit* mpUpdateUnit = nullptr;
    u8 mUpdateJoint = 0;
};
ZE_CLASS_DEFINE(ItemBomb, uShellModel01, Unit)

/// A shared stage object that keeps the blocks of object data it receives.
class ItemObject : public uOm {
    ZE_CLASS(ItemObject, uOm)
public:
    // Reads words 0, 1 and 4 of the block, so the caller must pass at least five. Words 2 and 3
    // are not kept, and a difference in them would not show in a test.
    void receiveObjectData(u32 subCode, const u32* words) override {
        mReceived.push_back({subCode, words[0], words[1], words[4]});
    }
    struct Block {
        u32 mSubCode, mWord0, mWord1, mWord4;
        // Lets a whole vector of blocks be compared at once, which checks the order in which
        // blocks were applied as well as their content.
        bool operator==(const Block&) const = default;
    };
    std::vector<Block> mReceived;
};
ZE_CLASS_DEFINE(ItemObject, uOm, Unit)

constexpr s32 kWeaponIndex = 5;

/// One machine of a match: player slots with controllers, thinks and characters, and weapons in the item
/// manager's table.
class ItemTest : public SessionRig {
public:
    void SetUp() override {
        SessionRig::SetUp();
        mpUnits = std::make_unique<sUnit>();
        mpAreas = std::make_unique<sAreaManager>();
        mpAreas->move();  // the first move makes the player slots
        // The slots exist from here on, so they can be emptied. A controller pointer left by an
        // earlier test would otherwise still be reachable through its slot.
        cPlayer::resetAll();
        net().mIsInMissionE0 = true;
    }
    // Undoes SetUp in reverse. The slots let go of their controllers first, and the units go
    // before the rig because a deleted unit takes itself out of the item manager's tables, and
    // that manager comes from the rig.
    void TearDown() override {
        cPlayer::resetAll();
        mpAreas.reset();
        mpUnits.reset();
        SessionRig::TearDown();
    }

    /// Player `slot`'s controller with its character; a puppet think for another machine's player.
    uCtrlPlayer* player(s32 slot, bool isPuppet) {
        cPlayer::activate(slot);
        auto* controller = new uCtrlPlayer;
        controller->mPlNo = s8(slot);
        controller->mpThink = isPuppet ? static_cast<cThink*>(new ItemPuppet) : new ItemThink;
        // Gives each slot's think its own id, 0x101 for slot 1. The mediate carries this id with a
        // request, and the answer is delivered to the think only while the ids still match.
        controller->mpThink->mUniqueID = 0x100 + u32(slot);
        auto* character = new uCharacter;
        character->mControlStatus = uCharacter::ControlPlayer;
        if (isPuppet)
            character->mUCharFlag0 |= uCharacter::Flag0Puppet;
        controller->mpChar = character;
        // The units are added as raw pointers and the tests do not delete them at the end. A test
        // that deletes one itself has to call removeUnit first.
        EXPECT_TRUE(mpUnits->addUnit(12, character));
        EXPECT_TRUE(mpUnits->addUnit(cPlayer::kCtrlLine, controller));
        cPlayer::getSlot(slot)->mpCtrlPl = controller;
        // The rule is a copy, so the change counts only once it is written back. A player whose
        // rule is not valid is ignored as a sender of item messages and as a carrier.
        cPersonalRule rule = mpRules->getPersonalRule(u32(slot));
        rule.isValid = 1;
        mpRules->setPersonalRule(rule, u32(slot));
        return controller;
    }
    /// Player `slot` of the match, without a controller of its own here.
    void validate(s32 slot) {
        // Needed when a message names a player for whom the test builds no controller, such as the
        // host's player 0 sending resets to a client. Without a valid rule such a message would be
        // dropped.
        cPersonalRule rule = mpRules->getPersonalRule(u32(slot));
        rule.isValid = 1;
        mpRules->setPersonalRule(rule, u32(slot));
    }
    /// A free weapon listed as entry `index` of the weapon table.
    ItemWeapon* weapon(s32 index = kWeaponIndex, u8 id = 3) {
        // Fills in the status by hand and writes the table entry directly, so the test chooses the
        // index; registerItem would take the first free entry. Calling it again with the same
        // index puts the new weapon in place of the old one.
        auto* made = new ItemWeapon;
        made->mId = id;
        made->mItemStatus.mItemKind = cItemStatus::KindWeapon;
        made->mItemStatus.mItemIndex = s8(index);
        made->mItemStatus.mRegisterStatus = cItemStatus::RegisterStored;
        EXPECT_TRUE(mpUnits->addUnit(13, made));
        EXPECT_TRUE(mpItems->setItem(sItemManager::TableWeapon, index, made));
        return made;
    }
    /// Item message `type` from `player` about weapon `index`, with the serial at body byte 8.
    static std::vector<u8> itemMessage(u32 type, u32 player, s32 index = kWeaponIndex, u8 serial = 0) {
        std::vector<u8> message = build(type, player, true);
        // The control status has to say that a player is the sender. With 0 in this byte a hold
        // request is ignored and gets no answer.
        message[M::ItemControlStatus] = uCharacter::ControlPlayer;
        message[M::ItemIndex] = u8(index);
        message[M::ItemSerial] = serial;
        return message;
    }
    /// The item messages this machine sent to `peer`, as "type:player" (38 with ":granted") in order.
    std::string sentItems(s32 peer) const {
        // The list covers everything sent to the peer so far, not just the last frame. A hold
        // state also has a third number, the state itself: "39:1:2" says that player 1 holds the
        // item, and "39:0:0" that an item is free.
        std::string out;
        for (const std::vector<u8>& payload : sentTo(peer)) {
            const std::vector<u8> message = toHost(payload);
            const u32 type = M::getKind(message.data());
            char item[32];
            if (type == sItemManager::TypeAnswer)
                std::snprintf(item, sizeof(item), "%u:%u:%u", type, message[M::ItemPlayer],
                              message[M::ItemGranted]);
            else if (type == sItemManager::TypeHoldState)
                std::snprintf(item, sizeof(item), "%u:%u:%u", type, message[M::ItemPlayer],
                              M::getU32(message.data(), M::ItemState));
            else
                std::snprintf(item, sizeof(item), "%u:%u", type, message[M::ItemPlayer]);
            // The separator goes in front of an entry and only when something precedes it, so the
            // string has no stray blank and stays empty when nothing was sent.
            out.append(out.empty() ? "" : " ").append(item);
        }
        return out;
    }
    /// A bomb of `owner` listed in slot `slot` of its row.
    ItemBomb* bomb(s32 owner, s32 slot) {
        // Goes through registerItem, unlike weapon(), so the bomb's kind, index and owner row are
        // set the way the manager sets them. The slot must be free, otherwise the registration is
        // not a stored one.
        auto* made = new ItemBomb;
        EXPECT_TRUE(mpUnits->addUnit(17, made));
        EXPECT_EQ(mpItems->registerItem(made, owner, slot), sItemManager::RegisterStored);
        return made;
    }
    /// Bomb message `type` about `owner`'s slot `slot` at `position`: a landing on what `touched` names
    /// (44), a detonation (45) or a throw toward `position` with shell type 0 (43); `fromHost` the host's
    /// relay flag.
    static std::vector<u8> bombMessage(u32 type, u32 owner, s32 slot, s32 touched, u8 touchedIndex,
                                       bool fromHost,
                                       const ZeVector3& position = ZeVector3(1.0f, 2.0f, 3.0f)) {
        std::vector<u8> message = build(type, owner, true);
        M out(message.data());
        message[M::ItemControlStatus] = M::kBombHead;
        message[M::ItemKind] = sItemManager::TableBomb;
        message[M::ItemIndex] = u8(slot);
        out.setVector(M::ItemBombPosition, position);
        if (type == sItemManager::TypeBombUpdate) {
            // The rotation is four floats, and w is the last of them at byte 12. Writing 1 there
            // is what the landing test reads back as the w of the applied rotation.
            out.setF32(M::ItemUpdateRotation + 12, 1.0f);
            out.setU32(M::ItemUpdateTouchedType, u32(touched));
            message[M::ItemUpdateTouchedIndex] = touchedIndex;
            message[M::ItemUpdateValue] = 7;
            message[M::ItemUpdateFromHost] = fromHost;
        } else if (type == sItemManager::TypeBombTrigger) {
            out.setU32(M::ItemTriggerTouchedType, u32(touched));
            message[M::ItemTriggerTouchedIndex] = touchedIndex;
            message[M::ItemTriggerFromHost] = fromHost;
            message[M::ItemTriggerHeavy] = 1;
        } else {
            // The throw starts 500 up and uses its own position field, apart from the `position`
            // written above, so a test can tell where the bomb starts from where it is heading.
            out.setVector(M::ItemThrowPosition, ZeVector3(0.0f, 500.0f, 0.0f));
        }
        return message;
    }
    /// The session's tick, then the item manager's frame.
    void frame() {
        // The order matters. The first tick hands the received messages to the manager, whose move
        // then decides them, and the second tick sends what that decision queued. Without the
        // second one the answers would not yet show in sentItems.
        net().move();
        mpItems->move();
        net().move();  // what the frame queued leaves
    }

    std::unique_ptr<sUnit> mpUnits;
    std::unique_ptr<sAreaManager> mpAreas;
};

TEST_F(ItemTest, twoClientsAskingForOneWeaponInOneFrameTheHostGrantsTheFirstAndBothSeeTheAnswers) {
    setMembers(3, 0, 0);
    uCtrlPlayer* first = player(1, true);
    uCtrlPlayer* second = player(2, true);
    ItemWeapon* item = weapon();
    // Both requests are waiting before the manager moves, so their order of arrival decides. The
    // different serials, 7 and 9, make it possible to tell the two answers apart.
    receive(itemMessage(sItemManager::TypeHold, 1, kWeaponIndex, 7), 1);
    receive(itemMessage(sItemManager::TypeHold, 2, kWeaponIndex, 9), 2);
    frame();
    // The grant only reserves the weapon, with a timer running, until the client confirms that it
    // holds it. That is already enough to refuse the second request, since the weapon is no longer
    // free.
    EXPECT_EQ(item->mItemStatus.mHoldStatus, cItemStatus::HoldReserved);
    EXPECT_EQ(item->mItemStatus.mpParent, first);
    EXPECT_FLOAT_EQ(item->mItemStatus.mReserveTimeOutFrame, cItemStatus::kReserveTime);
    EXPECT_EQ(first->mpThink->mItemPost.mReplyStatus, cItemPost::ReplyGranted);
    EXPECT_EQ(second->mpThink->mItemPost.mReplyStatus, cItemPost::ReplyRefused);
    EXPECT_EQ(second->mpThink->mItemPost.mItemIndex, kWeaponIndex);
    for (s32 peer : {1, 2})
        EXPECT_EQ(sentItems(peer), "38:1:1 38:2:0") << peer;
    const std::vector<std::vector<u8>> sent = sentTo(1);
    ASSERT_EQ(sent.size(), 2u);
    // An answer repeats the serial of the request it belongs to. Both clients receive both
    // answers, so a client needs the serial to recognise the one for its latest request.
    EXPECT_EQ(toHost(sent[0])[M::ItemSerial], 7);
    EXPECT_EQ(toHost(sent[1])[M::ItemSerial], 9);
    EXPECT_EQ(mpItems->getQueuedNum(), 0u) << "the queue is emptied";
}

TEST_F(ItemTest, aClientTakesTheAnswerOfItsOwnSerialAndOnlyTheHoldStateOfAStaleOne) {
    setMembers(2, 1, 0);
    uCtrlPlayer* own = player(1, false);
    ItemWeapon* item = weapon();
    cItemPost& post = own->mpThink->mItemPost;
    ASSERT_TRUE(mpItems->requestHold(item, own, own->mpChar));
    EXPECT_EQ(post.mReplyStatus, cItemPost::ReplyWaiting);
    // The counter is a byte that starts at 255, so raising it for the first request wraps it to 0.
    // The cases below are built around this value: the stale answer carries 1.
    const u8 serial = own->mItemMediate.mSerial;
    EXPECT_EQ(serial, 0) << "raised from 255 before the request";
    net().move();
    EXPECT_EQ(sentItems(0), "36:1");
    EXPECT_EQ(mpItems->getQueuedNum(), 0u) << "a client asks the host";

    // The grant and the reply are judged separately. A grant reserves the weapon whatever its
    // serial is, because the host has decided it, but the waiting think hears of it only when the
    // serial matches. The stale grant therefore leaves a reserved weapon and a reply that is still
    // waiting.
    const struct {
        const char* mName;
        u8 mSerial;
        u8 mGranted;
        s32 mReply;
    } cases[] = {
        {"stale grant", u8(serial + 1), 1, cItemPost::ReplyWaiting},
        {"own refusal", serial, 0, cItemPost::ReplyRefused},
        {"own grant", serial, 1, cItemPost::ReplyGranted},
    };
    for (const auto& c : cases) {
        // Puts the weapon and the reply back to the state before an answer, so a case cannot pass
        // on what the previous one left behind.
        item->mItemStatus.mHoldStatus = cItemStatus::HoldFree;
        item->mItemStatus.mpParent = nullptr;
        post.mReplyStatus = cItemPost::ReplyWaiting;
        std::vector<u8> answer = itemMessage(sItemManager::TypeAnswer, 1, kWeaponIndex, c.mSerial);
        answer[M::ItemGranted] = c.mGranted;
        receive(answer, 0);
        frame();
        EXPECT_EQ(post.mReplyStatus, c.mReply) << c.mName;
        EXPECT_EQ(item->mItemStatus.mHoldStatus,
                  c.mGranted ? cItemStatus::HoldReserved : cItemStatus::HoldFree)
            << c.mName;
    }
    // The sender here is 1 and the host is 0. Only the host may answer, so the holder set by the
    // last case, the own grant, has to remain.
    receive(itemMessage(sItemManager::TypeAnswer, 1), 1);
    frame();
    EXPECT_EQ(item->mItemStatus.mpParent, own) << "an answer from another client is dropped";
}

TEST_F(ItemTest, aReservationRunsOutAfterThirtySecondsHeldWhileTheHolderPlaysAndFreedOnceItLeft) {
    setMembers(2, 0, 0);
    uCtrlPlayer* stays = player(0, false);
    uCtrlPlayer* leaves = player(1, true);
    ItemWeapon* kept = weapon(3);
    ItemWeapon* freed = weapon(4);
    for (const auto& [item, holder] : {std::pair{kept, stays}, std::pair{freed, leaves}}) {
        // The reservation is set directly, without a request, so both weapons start their timers
        // on the same move and differ only in their holder.
        item->mItemStatus.mHoldStatus = cItemStatus::HoldReserved;
        item->mItemStatus.mpParent = holder;
    }
    // Clearing the active bit makes player 1 one who has left. The controller itself still exists,
    // so the manager must look at the slot and not just at the holder pointer.
    cPlayer::getSlot(1)->mInfo.mPlayStatus &= ~cPlayer::StatusActive;
    // The manager moves alone here, since no message is involved. A reservation lasts 900 moves,
    // thirty seconds at 30 frames a second: after 899 it still stands, and the next one settles
    // it. The player who stays becomes the real holder, and the other loses the weapon.
    for (u32 i = 0; i < 899; ++i)
        mpItems->move();
    EXPECT_EQ(kept->mItemStatus.mHoldStatus, cItemStatus::HoldReserved) << "899 frames";
    mpItems->move();
    EXPECT_EQ(kept->mItemStatus.mHoldStatus, cItemStatus::HoldHeld);
    EXPECT_EQ(kept->mItemStatus.mpParent, stays);
    EXPECT_EQ(freed->mItemStatus.mHoldStatus, cItemStatus::HoldFree);
    EXPECT_EQ(freed->mItemStatus.mpParent, nullptr);
}

TEST_F(ItemTest, aHoldRequestOnAWeaponOfAPlayerWhoLeftFreesIt) {
    setMembers(3, 0, 0);
    player(1, true);
    uCtrlPlayer* gone = player(2, true);
    ItemWeapon* item = weapon();
    // Built without an entry in the weapon table. Being a weapon is not enough for holdItem; it
    // has to be listed.
    ItemWeapon unlisted;
    EXPECT_FALSE(mpItems->holdItem(&unlisted, gone)) << "not an item";
    ASSERT_TRUE(mpItems->holdItem(item, gone));
    EXPECT_FALSE(mpItems->holdItem(item, gone)) << "held already";
    // Set after the hold, so the weapon is left with a holder who no longer takes part. The
    // request of player 1 makes the manager notice this.
    gone->mIsSessionLeft = 1;
    receive(itemMessage(sItemManager::TypeHold, 1), 1);
    frame();
    EXPECT_EQ(item->mItemStatus.mHoldStatus, cItemStatus::HoldFree);
    EXPECT_EQ(item->mItemStatus.mpParent, nullptr);
    // The message names player 1, who asked, and not player 2, who held the weapon. The state 0
    // frees it on the other machines. Player 1 gets no grant from this request.
    EXPECT_EQ(sentItems(1), "39:1:0") << "the release instead of an answer";
}

TEST_F(ItemTest, aloneTheRequestsAreDecidedHereAndNothingIsSent) {
    setMembers(1, 0, 0);
    uCtrlPlayer* own = player(0, false);
    ItemWeapon* item = weapon();
    // Follows the path a think takes: the request is entered in its post, and processPost moves it
    // on to the manager. The later requests in this test call the manager directly.
    own->mpThink->mItemPost.addEntry(cItemPost::CodeHold, item, own->mpChar);
    own->mItemMediate.processPost(*own, own->mpThink->mItemPost, own->mpThink->mUniqueID);
    // The flag means that a request is outstanding. It is set when the hold goes out, not when it
    // is granted, and while it stands a further hold is refused.
    EXPECT_TRUE(own->mpThink->mItemPost.mIsNeedCancel);
    EXPECT_EQ(own->mItemMediate.mUniqueID, own->mpThink->mUniqueID);
    // With a single member there is no host to ask, so the manager's own move decides the queued
    // request. The confirm and the release that follow each need a move of their own before the
    // state changes.
    mpItems->move();
    EXPECT_EQ(own->mpThink->mItemPost.mReplyStatus, cItemPost::ReplyGranted);
    ASSERT_TRUE(mpItems->requestConfirmHold(item, own, own->mpChar));
    mpItems->move();
    EXPECT_EQ(item->mItemStatus.mHoldStatus, cItemStatus::HoldHeld);
    ASSERT_TRUE(mpItems->requestRelease(item, own, own->mpChar));
    mpItems->move();
    EXPECT_EQ(item->mItemStatus.mHoldStatus, cItemStatus::HoldFree);
    net().move();
    // Both peers are checked after a session tick, because anything queued by mistake would reach
    // the reliable queue only then.
    EXPECT_EQ(mpModule->mPeer[1].mReliableCount, 0u);
    EXPECT_EQ(mpModule->mPeer[0].mReliableCount, 0u);
}

TEST_F(ItemTest, theAnswerToAQueuedHoldReachesOnlyTheThinkThatAsked) {
    setMembers(1, 0, 0);
    uCtrlPlayer* own = player(0, false);
    // The first pass keeps the think and the second replaces it. Each pass uses its own weapon,
    // since the one from the first pass stays reserved.
    for (const bool isReplaced : {false, true}) {
        SCOPED_TRACE(isReplaced);
        ItemWeapon* item = weapon(isReplaced ? 3 : 4);
        cItemPost& asking = own->mpThink->mItemPost;
        // The first pass leaves its request marked as outstanding, and the second could not ask
        // again while the mark stands.
        asking.mIsNeedCancel = false;
        ASSERT_TRUE(asking.addEntry(cItemPost::CodeHold, item, own->mpChar));
        own->mItemMediate.processPost(*own, asking, own->mpThink->mUniqueID);
        if (isReplaced) {
            // A new think takes over before the request is decided.
            cThinkState::destroy(own->mpThink);
            own->mpThink = new ItemThink;
            // The request was made under 0x100 and the new think has 0x200, so the answer finds no
            // taker and the reply stays 0. The weapon is reserved all the same, because the grant
            // belongs to the controller and not to the think.
            own->mpThink->mUniqueID = 0x200;
        }
        mpItems->move();
        EXPECT_EQ(own->mpThink->mItemPost.mReplyStatus, isReplaced ? 0 : s32(cItemPost::ReplyGranted));
        EXPECT_EQ(item->mItemStatus.mHoldStatus, cItemStatus::HoldReserved) << "granted all the same";
        EXPECT_EQ(item->mItemStatus.mpParent, own);
    }
}

TEST_F(ItemTest, aThinkTakingThenGivingBackInOneMoveSendsBothInThatOrder) {
    setMembers(2, 1, 0);
    uCtrlPlayer* own = player(1, false);
    ItemWeapon* item = weapon();
    cItemPost& post = own->mpThink->mItemPost;
    ASSERT_TRUE(post.addEntry(cItemPost::CodeHold, item, own->mpChar));
    ASSERT_TRUE(post.addEntry(cItemPost::CodeRelease, item, own->mpChar));
    // Both entries are handled in one call, in the order in which they were added. The release
    // comes last, so it clears the outstanding mark that the hold set and leaves the final reply
    // status.
    own->mItemMediate.processPost(*own, own->mpThink->mItemPost, own->mpThink->mUniqueID);
    EXPECT_EQ(post.mEntryNum, 0u);
    EXPECT_FALSE(post.mIsNeedCancel) << "given back";
    EXPECT_EQ(post.mReplyStatus, cItemPost::ReplyGiveBackSent);
    net().move();
    EXPECT_EQ(sentItems(0), "36:1 37:1");

    // While a request is outstanding a new one is refused without a message.
    post.mIsNeedCancel = true;
    // The refusal is visible in two ways: the call returns false, and the list of sent messages is
    // the same as before the tick.
    EXPECT_FALSE(mpItems->requestHold(item, own, own->mpChar));
    EXPECT_FALSE(mpItems->requestHoldAny(item, own, own->mpChar));
    net().move();
    EXPECT_EQ(sentItems(0), "36:1 37:1");
}

TEST_F(ItemTest, aClientsConfirmedHoldAndReleaseReachTheOtherMachines) {
    setMembers(4, 2, 0);
    uCtrlPlayer* holder = player(1, true);
    player(2, false);
    ItemWeapon* item = weapon();
    // Starts from a reservation, as if the host's grant had already arrived here. This machine is
    // player 2, a client that merely watches player 1 and the weapon.
    item->mItemStatus.mHoldStatus = cItemStatus::HoldReserved;
    item->mItemStatus.mpParent = holder;
    std::vector<u8> held = itemMessage(sItemManager::TypeHoldState, 1);
    M(held.data()).setU32(M::ItemState, u32(cItemStatus::HoldHeld));
    receive(held, 1);
    frame();
    EXPECT_EQ(item->mItemStatus.mHoldStatus, cItemStatus::HoldHeld);
    // Holds no state of its own, unlike the message above, and is taken as a release.
    std::vector<u8> released = itemMessage(sItemManager::TypeHoldState, 1);
    // Machine 3 speaks for player 1. A hold state counts only from the machine of the player it
    // names, so the same message has to fail here and succeed when machine 1 sends it.
    receive(released, 3);
    frame();
    EXPECT_EQ(item->mItemStatus.mHoldStatus, cItemStatus::HoldHeld) << "in another player's name";
    receive(released, 1);
    frame();
    EXPECT_EQ(item->mItemStatus.mHoldStatus, cItemStatus::HoldFree);
}

TEST_F(ItemTest, aPuppetsPostNeverReachesTheWire) {
    setMembers(2, 0, 0);
    uCtrlPlayer* puppet = player(1, true);
    ItemWeapon* item = weapon();
    cItemPost& post = puppet->mpThink->mItemPost;
    // Four entries fill the post, and the fifth is refused instead of pushing out an older one.
    for (u32 code : {cItemPost::CodeHold, cItemPost::CodeRelease, cItemPost::CodeTake, cItemPost::CodeDrop})
        ASSERT_TRUE(post.addEntry(code, item, puppet->mpChar));
    EXPECT_FALSE(post.addEntry(cItemPost::CodeHoldAny, item, puppet->mpChar)) << "a fifth entry";
    // The puppet's reply moves to waiting as if it had asked, but nothing reaches the queue or the
    // peer. Its real player's machine sends the request itself; sending it here as well would ask
    // twice.
    puppet->mItemMediate.processPost(*puppet, puppet->mpThink->mItemPost, puppet->mpThink->mUniqueID);
    EXPECT_EQ(post.mReplyStatus, cItemPost::ReplyWaiting);
    mpItems->move();
    net().move();
    EXPECT_EQ(sentItems(1), "");
    EXPECT_EQ(item->mItemStatus.mHoldStatus, cItemStatus::HoldFree);
}

TEST_F(ItemTest, theHostPicksAFreeWeaponOfTheAskedKindForAHoldAny) {
    setMembers(2, 0, 0);
    uCtrlPlayer* client = player(1, true);
    // Entry 2 is the one asked for, of kind 3, and it is held. Entry 4 is free but of kind 9,
    // entry 6 is free and of kind 3, and entry 7 matches but carries the mark that takes it out of
    // the choice. The grant therefore goes to entry 6.
    ItemWeapon* asked = weapon(2, 3);
    ItemWeapon* other = weapon(4, 9);
    ItemWeapon* alike = weapon(6, 3);
    ItemWeapon* marked = weapon(7, 3);
    marked->mIsFoxMark = true;
    asked->mItemStatus.mHoldStatus = cItemStatus::HoldHeld;
    receive(itemMessage(sItemManager::TypeHoldAny, 1, 2), 1);
    frame();
    EXPECT_EQ(alike->mItemStatus.mHoldStatus, cItemStatus::HoldReserved);
    EXPECT_EQ(alike->mItemStatus.mpParent, client);
    EXPECT_EQ(other->mItemStatus.mHoldStatus, cItemStatus::HoldFree);
    EXPECT_EQ(marked->mItemStatus.mHoldStatus, cItemStatus::HoldFree);
    // The reply names the entry that was given, 6, not the asked 2. The client needs this to know
    // which weapon it now has.
    EXPECT_EQ(client->mpThink->mItemPost.mItemIndex, 6);
    EXPECT_EQ(sentItems(1), "38:1:1");
}

TEST_F(ItemTest, itemMessagesFromAnInvalidSenderOrForAMissingItemAreIgnored) {
    setMembers(3, 0, 0);
    player(1, true);
    uCtrlPlayer* unruled = player(2, true);
    // player() has just made this rule valid, so it is turned off again. The controller and the
    // think stay, which leaves the rule as the one reason to ignore player 2.
    cPersonalRule rule = mpRules->getPersonalRule(2);
    rule.isValid = 0;
    mpRules->setPersonalRule(rule, 2);
    ItemWeapon* item = weapon();
    // Three different faults in one frame: a sender that is no player, a player without a valid
    // rule, and entry 9, which is empty. None of them gets even a refusal, so nothing may be sent.
    std::vector<u8> notPlayer = itemMessage(sItemManager::TypeHold, 1);
    notPlayer[M::ItemControlStatus] = 0;
    receive(notPlayer, 1);
    receive(itemMessage(sItemManager::TypeHold, 2), 2);
    receive(itemMessage(sItemManager::TypeHold, 1, 9), 1);
    frame();
    EXPECT_EQ(item->mItemStatus.mHoldStatus, cItemStatus::HoldFree);
    EXPECT_EQ(unruled->mpThink->mItemPost.mReplyStatus, 0);
    EXPECT_EQ(sentItems(1), "");
}

TEST_F(ItemTest, aResetOrObjectDataNamingNoPlayerOfTheMatchIsIgnored) {
    setMembers(3, 1, 0);
    uCtrlPlayer* remote = player(2, true);
    ItemWeapon* item = weapon();
    // The weapon is held by another machine's player and lies in that character's slot. A reset
    // from a valid sender would take it away in exactly this situation, so the sender is the one
    // thing that stops it.
    ASSERT_TRUE(mpItems->holdItem(item, remote));
    remote->mpChar->mpWp[0] = item;
    // Player 0 is no player of the match here: nothing in its name is taken.
    std::vector<u8> reset = itemMessage(sItemManager::TypeResetPos, 0);
    M(reset.data()).setVector(M::ItemPosition, ZeVector3(1.0f, 2.0f, 3.0f));
    receive(reset, 0);
    std::vector<u8> state = itemMessage(sItemManager::TypeObjectData, 0);
    M(state.data()).setU32(M::ItemSubCode, sItemManager::kWeaponStateSubCode);
    receive(state, 0);
    frame();
    EXPECT_EQ(remote->mpChar->mpWp[0], item) << "still in its holder's hands";
    EXPECT_EQ(item->mUCharFlag1 & uCharacter::Flag1ReturnToReset, 0u);
    EXPECT_FALSE(item->mIsReceived);
    // Empties the slot by hand, so the character no longer points at the weapon when the units are
    // torn down.
    remote->mpChar->mpWp[0] = nullptr;
}

TEST_F(ItemTest, aDeletedUnitLeavesTheTablesTheQueueAndItsHolds) {
    setMembers(1, 0, 0);
    uCtrlPlayer* own = player(0, false);
    ItemWeapon* gone = weapon(3);
    ItemWeapon* held = weapon(4);
    // Leaves a request about this weapon in the queue. Deleting the weapon must drop the request
    // too, or the next move would work on a freed unit.
    ASSERT_TRUE(mpItems->requestHold(gone, own, own->mpChar));
    ASSERT_TRUE(mpItems->holdItem(held, own));
    ASSERT_TRUE(mpUnits->removeUnit(gone));
    delete gone;
    EXPECT_EQ(mpItems->getItem(sItemManager::TableWeapon, 3), nullptr);
    EXPECT_EQ(mpItems->getQueuedNum(), 0u);
    // Runs the manager once after the deletion, to show that it gets by without the weapon.
    mpItems->move();
    // The slot keeps a plain pointer to its controller and has to be cleared before the controller
    // is deleted. The deletion itself then frees the weapon that the controller held.
    cPlayer::getSlot(0)->mpCtrlPl = nullptr;
    ASSERT_TRUE(mpUnits->removeUnit(own));
    delete own;
    EXPECT_EQ(held->mItemStatus.mHoldStatus, cItemStatus::HoldFree);
    EXPECT_EQ(held->mItemStatus.mpParent, nullptr);
}

TEST_F(ItemTest, aPositionResetMovesFreeWeaponsAndThoseOfAnotherMachinesPlayerOutOfItsSlots) {
    setMembers(3, 1, 0);
    validate(0);  // the host's player, who sends the resets
    uCtrlPlayer* own = player(1, false);
    uCtrlPlayer* remote = player(2, true);
    // A free weapon moves, and so does one in a slot of another machine's player. One that a
    // remote player holds in no slot stays, as does the one on this machine's player, which only
    // this machine may move. A position with a NaN in it is refused even for a free weapon.
    const struct {
        const char* mName;
        uCtrlPlayer* mpHolder;
        bool mIsInSlot;
        f32 mX;
        bool mIsReset;
    } cases[] = {
        {"free", nullptr, false, 100.0f, true},
        {"on another machine's player", remote, true, 200.0f, true},
        {"held by a remote player but in no slot", remote, false, 300.0f, false},
        {"on this machine's player", own, true, 400.0f, false},
        {"to no number", nullptr, false, std::nanf(""), false},
    };
    for (const auto& c : cases) {
        // A new weapon takes over entry 5 for each case, so the messages can keep the same index
        // and no reset flag carries over.
        ItemWeapon* item = weapon();
        if (c.mpHolder) {
            ASSERT_TRUE(mpItems->holdItem(item, c.mpHolder));
            c.mpHolder->mpChar->mpWp[0] = c.mIsInSlot ? item : nullptr;
        }
        std::vector<u8> reset = itemMessage(sItemManager::TypeResetPos, 0);
        M(reset.data()).setVector(M::ItemPosition, ZeVector3(c.mX, 5.0f, 6.0f));
        receive(reset, 0);
        frame();
        EXPECT_EQ((item->mUCharFlag1 & uCharacter::Flag1ReturnToReset) != 0, c.mIsReset) << c.mName;
        if (c.mIsReset) {
            EXPECT_EQ(item->mResetPos.x, c.mX) << c.mName;
        }
        if (c.mpHolder) {
            // The slot ends up empty after a reset, and also when the weapon was not in it to
            // begin with. For this machine's own player neither is true, so the weapon is still
            // there.
            EXPECT_EQ(c.mpHolder->mpChar->mpWp[0], c.mIsReset || !c.mIsInSlot ? nullptr : item) << c.mName;
        }
        // The case table shares the two characters, and a weapon left in a slot would be part of
        // the next case.
        own->mpChar->mpWp[0] = remote->mpChar->mpWp[0] = nullptr;
    }
}

TEST_F(ItemTest, aStateRequestIsAnsweredByTheLastReleaserWithTheWeaponsStateWhichTheOthersTakeIn) {
    setMembers(2, 1, 0);
    validate(0);
    ItemWeapon* item = weapon();
    item->setPos(ZeVector3(1.0f, 2.0f, 3.0f));
    item->mBulletMax = 42;
    item->mIsResetWait = true;
    // This bit travels in the block as well, in bit 16 of the word that also carries the bullet
    // count.
    item->mUCharFlag1 |= 1u << 11;
    ASSERT_TRUE(mpItems->requestStateBroadcast(item));
    frame();
    EXPECT_EQ(sentItems(0), "48:1");

    // Now the host asks. The weapon was not last released by a puppet, so this machine is the one
    // to answer, with its state as object data.
    receive(itemMessage(sItemManager::TypeStateBroadcast, 0), 0);
    frame();
    const std::vector<std::vector<u8>> sent = sentTo(0);
    ASSERT_EQ(sent.size(), 2u);
    const std::vector<u8> state = toHost(sent[1]);
    EXPECT_EQ(M::getKind(state.data()), u32(sItemManager::TypeObjectData));
    EXPECT_EQ(state[M::ItemIndex], kWeaponIndex);
    EXPECT_EQ(M::getU32(state.data(), M::ItemSubCode), sItemManager::kWeaponStateSubCode);
    EXPECT_EQ(M::getF32(state.data(), M::ItemBlock + 8), 3.0f);
    EXPECT_EQ(M::getU32(state.data(), M::ItemBlock + 12), 2u) << "waiting for its reset";
    // The word packs two values: 42 bullets in the low half and the flag in bit 16, together
    // 65578. The block taken in below has just 9 in this word, so the bullet count becomes 9 and
    // the flag is cleared.
    EXPECT_EQ(M::getU32(state.data(), M::ItemBlock + 16), 42u | 1u << 16);

    // Another machine's block is the weapon's received state; a puppet releaser does not answer.
    item->mIsPuppetLastReleaser = true;
    // The second request must get no answer, which the unchanged count of two sent messages shows
    // further down.
    receive(itemMessage(sItemManager::TypeStateBroadcast, 0), 0);
    std::vector<u8> taken = state;
    taken[M::ItemPlayer] = 0;  // in the name of the machine that sends it
    // Changes x alone and keeps the rest of the block that this machine sent. The block can be
    // taken in because the sending and the receiving side use the same layout.
    M(taken.data()).setF32(M::ItemBlock, 70.0f);
    M(taken.data()).setU32(M::ItemBlock + 12, 1);
    M(taken.data()).setU32(M::ItemBlock + 16, 9);
    receive(taken, 0);
    frame();
    EXPECT_EQ(sentTo(0).size(), 2u);
    EXPECT_TRUE(item->mIsReceived);
    EXPECT_EQ(item->mRecvStatus, 1);
    EXPECT_EQ(item->mRecvBulletMax, 9);
    EXPECT_EQ(item->mResetPos.x, 70.0f);
    EXPECT_EQ(item->mUCharFlag1 & (1u << 11), 0u);
}

TEST_F(ItemTest, aWeaponStateWhosePlaceIsNoFiniteNumberIsNotTakenIn) {
    setMembers(2, 1, 0);
    validate(0);
    ItemWeapon* item = weapon();
    const f32 bad[] = {std::numeric_limits<f32>::quiet_NaN(), std::numeric_limits<f32>::infinity(),
                       -std::numeric_limits<f32>::infinity()};
    for (u32 axis = 0; axis < 3; ++axis) {
        for (const f32 value : bad) {
            SCOPED_TRACE(axis);
            // Resets what a block would change before each of the nine rounds, three axes with
            // three values. A block taken in by mistake is then seen in its own round.
            item->mIsReceived = false;
            item->mResetPos = ZeVector3(4.0f, 5.0f, 6.0f);
            std::vector<u8> state = itemMessage(sItemManager::TypeObjectData, 0);
            M out(state.data());
            out.setU32(M::ItemSubCode, sItemManager::kWeaponStateSubCode);
            for (u32 i = 0; i < 3; ++i)
                out.setF32(M::ItemBlock + 4 * i, i == axis ? value : 1.0f);
            out.setU32(M::ItemBlock + 16, 9);
            receive(state, 0);
            frame();
            EXPECT_FALSE(item->mIsReceived);
            // The whole vector is compared, so the two finite axes must not be copied either. A
            // block with one bad number is refused as a whole.
            EXPECT_EQ(item->mResetPos, ZeVector3(4.0f, 5.0f, 6.0f));
        }
    }
    // The counter-check: the same message with a finite place is accepted, so the refusals above
    // come from the numbers and not from the sender or the sub code.
    std::vector<u8> state = itemMessage(sItemManager::TypeObjectData, 0);
    M(state.data()).setU32(M::ItemSubCode, sItemManager::kWeaponStateSubCode);
    M(state.data()).setF32(M::ItemBlock, 7.0f);
    receive(state, 0);
    frame();
    EXPECT_TRUE(item->mIsReceived) << "a finite place is taken in";
    EXPECT_EQ(item->mResetPos, ZeVector3(7.0f, 0.0f, 0.0f));
}

TEST_F(ItemTest, newUnitsTakeTheFirstFreeEntryOfTheirKindsTableAndOthersAreMarkedAsNoItem) {
    // The first fields set up a registration: the unit, whether the session is online, and the
    // owner and slot asked for, with -1 for none. The last three are the expected return value,
    // item kind and index. The rows share one manager and build on each other, so their order
    // matters: the second weapon gets index 1 because the first took 0.
    struct Case {
        const char* mpName;
        std::unique_ptr<uCharacter> mpUnit;
        bool mIsOnline;
        s32 mOwner, mSlot;
        s32 mResult, mKind, mIndex;
    };
    Case cases[] = {
        {"a weapon", std::make_unique<ItemWeapon>(), false, -1, -1, 3, 1, 0},
        {"a second weapon", std::make_unique<ItemWeapon>(), false, -1, -1, 3, 1, 1},
        {"the anchor gun is never an item", std::make_unique<uWp00>(), false, -1, -1, 0, 0, -1},
        {"a mech", std::make_unique<uRigant>(), false, -1, -1, 3, 2, 0},
        {"a bomb in its owner's row", std::make_unique<uShellModel01>(), true, 3, -1, 3, 3, 0},
        {"a bomb in the slot it names", std::make_unique<uShellModel01>(), true, 3, 7, 3, 3, 7},
        {"a bomb of no player", std::make_unique<uShellModel01>(), true, 16, -1, 2, 0, -1},
        {"a bomb past the row", std::make_unique<uShellModel01>(), true, 3, 16, 2, 0, -1},
        {"a shared stage object online", std::make_unique<uOm7101>(), true, -1, -1, 3, 4, 0},
        {"a listed stage object outside network sync", std::make_unique<uOm864c>(), true, -1, -1, 1, 5, -1},
        {"a shared stage object offline", std::make_unique<uOm7101>(), false, -1, -1, 1, 5, -1},
        {"a stage object of another class", std::make_unique<uOm8201>(), true, -1, -1, 1, 5, -1},
        {"a plain character", std::make_unique<uCharacter>(), false, 2, -1, 1, 5, -1},
        {"the mech anchor is never an item either", std::make_unique<uWp40>(), false, -1, -1, 0, 0, -1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        // Being online decides what a shared stage object becomes. The same class is stored as
        // kind 4 with an index when online, but gets kind 5 and no index when offline.
        net().mNetFlags = c.mIsOnline ? u32(sNetwork::NetFlagOnline) : 0u;
        EXPECT_EQ(mpItems->registerItem(c.mpUnit.get(), c.mOwner, c.mSlot), c.mResult);
        const cItemStatus& status = c.mpUnit->mItemStatus;
        EXPECT_EQ(status.mItemKind, c.mKind);
        EXPECT_EQ(status.mItemIndex, c.mIndex);
        // For the rows with result 3 the entry is read back in both directions, from index to unit
        // and from unit to index. A second registration is then refused, so a unit cannot fill two
        // entries.
        if (c.mResult == sItemManager::RegisterStored) {
            EXPECT_EQ(status.mRegisterStatus, 3);
            EXPECT_EQ(mpItems->getItem(c.mKind, c.mIndex, c.mOwner), c.mpUnit.get());
            EXPECT_EQ(mpItems->findItemIndex(c.mKind, c.mpUnit.get(), c.mOwner), c.mIndex);
            EXPECT_EQ(mpItems->registerItem(c.mpUnit.get(), c.mOwner, c.mSlot), sItemManager::RegisterRefused)
                << "already listed";
        }
    }
    net().mNetFlags = 0;
    EXPECT_EQ(mpItems->getItemNum(sItemManager::TableWeapon), 2u);
    // Owner 3 has two bombs, in slots 0 and 7. The count is the number of listed bombs and not the
    // highest slot in use.
    EXPECT_EQ(mpItems->getItemNum(sItemManager::TableBomb, 3), 2u);
    EXPECT_EQ(mpItems->getItem(sItemManager::TableBomb, 0, 4), nullptr) << "another owner's row";

    // In play the weapon and mech tables stand still: nothing joins, nothing leaves.
    net().mIsInNetPlay = true;
    ItemWeapon late;
    // The refusal comes before the unit is examined, so its kind stays none. A bomb can still
    // leave during play, since bombs come and go while a match runs.
    EXPECT_EQ(mpItems->registerItem(&late, -1, -1), sItemManager::RegisterNoItem);
    EXPECT_EQ(late.mItemStatus.mItemKind, cItemStatus::KindNone) << "untouched";
    EXPECT_FALSE(mpItems->unregisterItem(cases[0].mpUnit.get()));
    EXPECT_TRUE(mpItems->unregisterItem(cases[4].mpUnit.get())) << "a bomb leaves";
    net().mIsInNetPlay = false;
    EXPECT_TRUE(mpItems->unregisterItem(cases[0].mpUnit.get()));
    EXPECT_EQ(mpItems->getItemNum(sItemManager::TableWeapon), 1u);
    // Entry 0 was freed and entry 1 is still taken. The new weapon gets 0, so a gap is filled
    // before the table grows.
    ItemWeapon reused;
    EXPECT_EQ(mpItems->registerItem(&reused, -1, -1), sItemManager::RegisterStored);
    EXPECT_EQ(reused.mItemStatus.mItemIndex, 0) << "the freed entry";

    // A full table refuses; a dying unit is found only when any state is asked for.
    for (s32 i = 0; i < s32(sItemManager::kRigantNum); ++i)
        mpItems->setItem(sItemManager::TableMech, i, cases[3].mpUnit.get());
    uRigant extra;
    EXPECT_EQ(mpItems->registerItem(&extra, -1, -1), sItemManager::RegisterRefused);
    // A dying unit keeps its entry, and the ordinary lookup hides it. The last argument asks for
    // it in any state, which separates a hidden unit from an empty entry.
    cases[1].mpUnit->setState(cUnit::StateDying);
    EXPECT_EQ(mpItems->getItem(sItemManager::TableWeapon, 1), nullptr);
    EXPECT_EQ(mpItems->getItem(sItemManager::TableWeapon, 1, 0, true), cases[1].mpUnit.get());
    // The same mech was written into the whole table to fill it, so the entries are emptied one by
    // one before the units are forgotten.
    for (s32 i = 0; i < s32(sItemManager::kRigantNum); ++i)
        mpItems->setItem(sItemManager::TableMech, i, nullptr);
    for (Case& c : cases)
        mpItems->forgetUnit(c.mpUnit.get());
    // These units belong to the test and end with it. They have to be out of the tables by then,
    // or the manager would keep pointers to them.
    mpItems->forgetUnit(&reused);
}

TEST_F(ItemTest, theTablesArePublishedAsProperties) {
    ZePropertyList list;
    mpItems->registerProperties(list);
    for (const char* name :
         {"mIsReqItemManageHost", "mCheckRelocationTimer", "mWeaponNum", "mpWeapon", "mRigantNum", "mpRigant",
          "mBCObjectModelNum", "mpBCObjectModel", "mBombNum[0]", "mpBomb[0]", "mBombNum[15]", "mpBomb[15]",
          "mDataPostCopyNum", "mpDataPostCopy", "mDataPostOwnerTeam"})
        EXPECT_NE(list.find(name), nullptr) << name;
    // The counts are the sizes of the tables and not the number of items in them, as no item has
    // been listed here. Bombs have 16 rows, 0 to 15, with 16 entries in each.
    EXPECT_EQ(list.find("mpWeapon")->getCount(), 128u);
    EXPECT_EQ(list.find("mpRigant")->getCount(), 64u);
    EXPECT_EQ(list.find("mpBomb[15]")->getCount(), 16u);
    EXPECT_TRUE(list.find("mWeaponNum")->getFlags() & ZeProperty::FlagReadOnly);
}

TEST_F(ItemTest, resetAndStateRequestsNeedASharedSessionAndTheStateRequestAWeapon) {
    ItemWeapon* item = weapon();
    auto* mech = new uCharacter;
    ASSERT_TRUE(mpUnits->addUnit(13, mech));
    // The queue is compared with this value, so the test does not depend on it being empty at the
    // start.
    const u32 before = mpItems->getQueuedNum();
    setMembers(1, 0, 0);
    EXPECT_FALSE(mpItems->requestResetPos(item, ZeVector3(5.0f, 0.0f, 0.0f))) << "alone";
    EXPECT_FALSE(mpItems->requestStateBroadcast(item)) << "alone";
    setMembers(2, 1, 0);
    // The unit is live and was added to the units, so its class is the reason for the refusal. The
    // weapon itself is accepted a few lines below.
    EXPECT_FALSE(mpItems->requestStateBroadcast(mech)) << "not a weapon";
    EXPECT_FALSE(mpItems->requestStateBroadcast(nullptr));
    EXPECT_EQ(mpItems->getQueuedNum(), before);
    EXPECT_TRUE(mpItems->requestResetPos(item, ZeVector3(5.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(mpItems->requestStateBroadcast(item));
    // No frame runs in between, so the two accepted requests are still queued and the refused ones
    // left no trace.
    EXPECT_EQ(mpItems->getQueuedNum(), before + 2);
}

TEST_F(ItemTest, thePostNamesLiveWeaponsAndMechsButNoBombs) {
    ItemWeapon* item = weapon();
    cItemPost post;
    post.mItemKind = cItemStatus::KindWeapon;
    post.mItemIndex = kWeaponIndex;
    EXPECT_EQ(post.getItem(), item);
    EXPECT_EQ(mpItems->findItemIndex(sItemManager::TableWeapon, item), kWeaponIndex);
    ItemWeapon unlisted;
    // 255 stands for not found. A weapon that is not listed is an ordinary question here and not
    // an error.
    EXPECT_EQ(mpItems->findItemIndex(sItemManager::TableWeapon, &unlisted), 255);
    // Puts the weapon at the same index of the bomb table. The null that follows therefore comes
    // from the kind named in the post and not from an empty entry.
    ASSERT_TRUE(mpItems->setItem(sItemManager::TableBomb, kWeaponIndex, item));
    post.mItemKind = cItemStatus::KindBomb;
    EXPECT_EQ(post.getItem(), nullptr);
    post.mItemKind = cItemStatus::KindWeapon;
    // The weapon is still listed and the post still names it, but the lookup passes over a killed
    // unit. A caller must be ready for null even with a valid index.
    item->kill();
    EXPECT_EQ(post.getItem(), nullptr) << "a killed weapon";
}

TEST_F(ItemTest, theDataPostsAreTheLiveRelayPostsOfTheUnitsAndCountForTheirOwnersTeams) {
    setMembers(2, 0, 0);
    // The owners of the four posts in the order they join the units; -1 is a post that belongs to
    // nobody. The list that is rebuilt keeps this order.
    const s32 owners[] = {1, -1, 0, 1};
    for (s32 owner : owners) {
        auto* post = new uOm7101;
        post->mNowOccupiesPlayer = owner;
        ASSERT_TRUE(mpUnits->addUnit(13, post));
    }
    // A fifth post, dead before the list is built. It has to be left out, so the count stays at
    // four and index 4 gives null.
    auto* gone = new uOm7101;
    gone->kill();
    ASSERT_TRUE(mpUnits->addUnit(13, gone));
    for (u32 slot : {0u, 1u}) {
        cPersonalRule rule = mpRules->getPersonalRule(slot);
        rule.teamKind = s32(slot) + 1;
        mpRules->setPersonalRule(rule, slot);
    }
    mpItems->rebuildDataPosts();
    ASSERT_EQ(mpItems->getDataPostNum(), 4u);
    EXPECT_EQ(mpItems->getDataPost(4), nullptr);
    for (u32 post = 0; post < 4; ++post) {
        EXPECT_EQ(mpItems->getDataPost(post)->mNowOccupiesPlayer, owners[post]);
        // A post's team is that of its owner, which is the slot plus one here: owner 1 gives team
        // 2. A post without an owner has team -1 and adds to no count.
        EXPECT_EQ(mpItems->getDataPostTeam(post), owners[post] < 0 ? -1 : owners[post] + 1) << post;
    }
    // The rule's move does the counting from the list rebuilt above. Player 0 owns one post and
    // player 1 owns two, so teams 1 and 2 get the same numbers and team 0 gets none.
    mpRules->move();
    EXPECT_EQ(mpRules->mPersonalOccupiedDataPostNum[0], 1);
    EXPECT_EQ(mpRules->mPersonalOccupiedDataPostNum[1], 2);
    EXPECT_EQ(mpRules->mTeamOccupiedDataPostNum[1], 1);
    EXPECT_EQ(mpRules->mTeamOccupiedDataPostNum[2], 2);
    EXPECT_EQ(mpRules->mTeamOccupiedDataPostNum[0], 0);
}

TEST_F(ItemTest, aBombUpdateReachingTheHostTwiceIsAppliedOnceAndRelayedToEveryone) {
    setMembers(3, 0, 0);
    player(1, true);
    uCtrlPlayer* touched = player(2, true);
    ItemBomb* thrown = bomb(1, 2);
    // Both clients report the same landing, as each of them sees it on its own machine. The first
    // report is applied and relayed; the second in this frame and the third in the next one are
    // dropped.
    for (s32 peer : {1, 2})
        receive(bombMessage(sItemManager::TypeBombUpdate, 1, 2, sItemManager::TouchedPlayer, 2, false),
                u32(peer));
    frame();
    receive(bombMessage(sItemManager::TypeBombUpdate, 1, 2, sItemManager::TouchedPlayer, 2, false), 1);
    frame();
    EXPECT_EQ(thrown->mUpdateNum, 1u);
    EXPECT_EQ(thrown->mpUpdateUnit, touched->mpChar);
    EXPECT_EQ(thrown->mUpdateJoint, 7);
    EXPECT_EQ(thrown->mUpdatePos.y, 2.0f);
    EXPECT_EQ(thrown->mUpdateRotation.w, 1.0f);
    for (s32 peer : {1, 2}) {
        EXPECT_EQ(sentItems(peer), "44:1") << peer;
        // The relay carries the flag that marks it as coming from the host, though the clients
        // sent it unset. A client applies a landing only with this flag.
        const std::vector<u8> relayed = toHost(sentTo(peer)[0]);
        EXPECT_EQ(relayed[M::ItemUpdateFromHost], 1);
        EXPECT_EQ(relayed[M::ItemIndex], 2);
        EXPECT_EQ(M::getU32(relayed.data(), M::ItemUpdateTouchedType), u32(sItemManager::TouchedPlayer));
    }

    // The trigger is told once as well; the detonation lands on the touched character.
    touched->mpChar->setPos(ZeVector3(40.0f, 0.0f, 0.0f));
    for (s32 peer : {1, 2})
        receive(bombMessage(sItemManager::TypeBombTrigger, 1, 2, sItemManager::TouchedPlayer, 2, false),
                u32(peer));
    frame();
    EXPECT_EQ(sentItems(1), "44:1 45:1");
    // The upper byte of the requested action holds its number.
    EXPECT_EQ(u8(thrown->mActReqNo >> 8), uShellModel01::ActExplodeStrong) << "heavy";
    EXPECT_EQ(thrown->getPos().x, 40.0f);

    // A slot that takes a new bomb is told again.
    mpItems->unregisterItem(thrown);
    ItemBomb* next = bomb(1, 2);
    receive(bombMessage(sItemManager::TypeBombUpdate, 1, 2, sItemManager::TouchedNone, 0, false), 1);
    frame();
    EXPECT_EQ(next->mUpdateNum, 1u);
    EXPECT_EQ(next->mpUpdateUnit, nullptr);
}

TEST_F(ItemTest, aClientTellsTheHostItsBombsAndAppliesOnlyWhatTheHostRelays) {
    setMembers(3, 1, 0);
    player(0, true);
    player(1, false);
    ItemBomb* own = bomb(1, 0);
    ItemWeapon* hit = weapon(9);
    // The client sends its landing to the host and does not apply it, even for its own bomb. It
    // will come back as a relay, which keeps the machines in the same order.
    ASSERT_TRUE(mpItems->requestBombUpdate(own, sItemManager::TouchedWeapon, 9, 3,
                                           ZeVector3(4.0f, 5.0f, 6.0f),
                                           ZeQuaternion(0.0f, 0.0f, 0.0f, 1.0f)));
    frame();
    EXPECT_EQ(own->mUpdateNum, 0u) << "the host decides";
    ASSERT_EQ(sentItems(0), "44:1");
    const std::vector<u8> told = toHost(sentTo(0)[0]);
    EXPECT_EQ(told[M::ItemUpdateFromHost], 0);
    EXPECT_EQ(told[M::ItemUpdateTouchedIndex], 9);
    EXPECT_EQ(told[M::ItemUpdateValue], 3);
    EXPECT_EQ(M::getF32(told.data(), M::ItemBombPosition + 8), 6.0f);

    // Each row but the last breaks one condition: the relay flag, the host as sender, a touched
    // unit that exists, a known touched type, a slot inside the row, or a finite place. The
    // counter is not reset between rows, so the one good message has to stay at the end.
    const struct {
        const char* mName;
        std::vector<u8> mMessage;
        u32 mSender;
        u32 mUpdateNum;
    } cases[] = {
        {"the host's unrelayed landing", bombMessage(sItemManager::TypeBombUpdate, 1, 0, 3, 0, false), 0, 0},
        {"relayed by a client", bombMessage(sItemManager::TypeBombUpdate, 1, 0, 3, 0, true), 2, 0},
        {"on a missing mech", bombMessage(sItemManager::TypeBombUpdate, 1, 0, 1, 63, true), 0, 0},
        {"a touched type past 3", bombMessage(sItemManager::TypeBombUpdate, 1, 0, 4, 0, true), 0, 0},
        {"a slot past the row", bombMessage(sItemManager::TypeBombUpdate, 1, 16, 3, 0, true), 0, 0},
        {"to no number",
         bombMessage(sItemManager::TypeBombUpdate, 1, 0, 3, 0, true, {0.0f, std::nanf(""), 0.0f}), 0, 0},
        {"relayed by the host onto the weapon", bombMessage(sItemManager::TypeBombUpdate, 1, 0, 2, 9, true),
         0, 1},
    };
    for (const auto& c : cases) {
        receive(c.mMessage, c.mSender);
        frame();
        EXPECT_EQ(own->mUpdateNum, c.mUpdateNum) << c.mName;
    }
    EXPECT_EQ(own->mpUpdateUnit, hit);
    // Still the one message from the client's own request. The landing it applied was not passed
    // on, so it cannot circle between the machines.
    EXPECT_EQ(sentItems(0), "44:1") << "a client relays nothing";
}

TEST_F(ItemTest, aloneBombRequestsHaveNoEffectAndUnlistedOrNetworkDrivenBombsAskNothing) {
    setMembers(1, 0, 0);
    ItemBomb* own = bomb(0, 0);
    const u32 action = own->mActReqNo;
    // The requests are accepted and reported as such, yet the manager's move drops them, since
    // nobody is there to share them with. The bomb's own code must bring about the landing or the
    // explosion in this case.
    ASSERT_TRUE(
        mpItems->requestBombUpdate(own, sItemManager::TouchedNone, 0, 0, ZeVector3(), ZeQuaternion()));
    ASSERT_TRUE(mpItems->requestBombTrigger(own, sItemManager::TouchedNone, 0, 0, ZeVector3(), 1));
    ASSERT_TRUE(mpItems->requestMove(own, 0, ZeVector3(), ZeVector3(0.0f, 0.0f, 1.0f)));
    mpItems->move();
    EXPECT_EQ(own->mUpdateNum, 0u);
    EXPECT_EQ(own->mActReqNo, action) << "not set off";
    EXPECT_EQ(mpItems->getQueuedNum(), 0u);
    net().move();
    EXPECT_EQ(mpModule->mPeer[1].mReliableCount, 0u);

    ItemBomb unlisted;
    EXPECT_FALSE(
        mpItems->requestBombUpdate(&unlisted, sItemManager::TouchedNone, 0, 0, ZeVector3(), ZeQuaternion()));
    EXPECT_FALSE(mpItems->requestMove(&unlisted, 0, ZeVector3(), ZeVector3()));
    // With the puppet flag the bomb counts as driven by another machine. Asking here as well would
    // announce a throw that its owner has already announced.
    own->mUCharFlag0 |= uCharacter::Flag0Puppet;
    EXPECT_FALSE(mpItems->requestMove(own, 0, ZeVector3(), ZeVector3()))
        << "a copy of another machine's throw";
}

TEST_F(ItemTest, aThrowIsSentWithItsShellAndCopiedIntoItsSlotEndingTheBombThatLayThere) {
    setMembers(2, 0, 0);
    player(0, false);
    uCtrlPlayer* thrower = player(1, true);
    ItemBomb* own = bomb(0, 4);
    // The shell type travels with the throw, because the receiving machine builds its own copy of
    // the bomb and needs to know which one.
    own->mShellType = 12;
    ASSERT_TRUE(mpItems->requestMove(own, 0, ZeVector3(1.0f, 2.0f, 3.0f), ZeVector3(7.0f, 8.0f, 9.0f)));
    frame();
    ASSERT_EQ(sentItems(1), "43:0");
    const std::vector<u8> thrown = toHost(sentTo(1)[0]);
    EXPECT_EQ(thrown[M::ItemIndex], 4);
    EXPECT_EQ(thrown[M::ItemThrowShell], 12);
    EXPECT_EQ(M::getF32(thrown.data(), M::ItemThrowDirection + 8), 9.0f);
    EXPECT_EQ(M::getF32(thrown.data(), M::ItemThrowPosition), 1.0f);

    ItemBomb* lying = bomb(1, 3);
    // Sent by 0 in the name of player 1. The throw is dropped, and the bomb lying in that slot
    // must stay untouched.
    receive(bombMessage(sItemManager::TypeMove, 1, 3, 0, 0, false, ZeVector3(0.0f, 0.0f, 800.0f)), 0);
    frame();
    EXPECT_EQ(mpItems->getItem(sItemManager::TableBomb, 3, 1), lying) << "in another player's name";
    receive(bombMessage(sItemManager::TypeMove, 1, 3, 0, 0, false, ZeVector3(0.0f, 0.0f, 800.0f)), 1);
    frame();
    // The slot is needed for the new throw, so the old bomb goes off at once and leaves the table.
    // It is not just deleted: it still exists here and can be asked for its action.
    EXPECT_EQ(u8(lying->mActReqNo >> 8), uShellModel01::ActExplode) << "set off where it lay";
    EXPECT_EQ(mpItems->findItemIndex(sItemManager::TableBomb, lying, 1), 255);
    // Asks for any state, so the copy is found even when it is not yet in ordinary play. It takes
    // slot 3 over, and the row still counts one bomb.
    auto* copy = zeCast<uShellModel01>(mpItems->getItem(sItemManager::TableBomb, 3, 1, true));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, lying);
    EXPECT_EQ(copy->mShellType, 0);
    EXPECT_NE(copy->mUCharFlag0 & uCharacter::Flag0Puppet, 0u) << "driven by the thrower's machine";
    EXPECT_EQ(copy->mpHitParent, thrower->mpChar);
    EXPECT_EQ(mpItems->getItemNum(sItemManager::TableBomb, 1), 1u);
}

TEST_F(ItemTest, theHostApprovesTheObjectDataItDecidesAndClientsApplyOnlyApprovedBlocks) {
    using Block = ItemObject::Block;
    auto* object = new ItemObject;
    ASSERT_TRUE(mpUnits->addUnit(13, object));
    object->mItemStatus.mItemKind = cItemStatus::KindObject;
    object->mItemStatus.mItemIndex = 6;
    object->mItemStatus.mRegisterStatus = cItemStatus::RegisterStored;
    ASSERT_TRUE(mpItems->setItem(sItemManager::TableObject, 6, object));
    // Object data names the machine that sends it.
    for (s32 slot = 0; slot < 3; ++slot)
        validate(slot);
    // Builds a block with the three words the object keeps. Where the approval sits depends on the
    // sub code: word 1 for 1 and 5, word 4 for 2. Sub code 3 is applied by a client without one.
    const auto data = [&](u32 subCode, u32 word0, u32 word1, u32 word4, u32 sender = 0) {
        std::vector<u8> message = build(sItemManager::TypeObjectData, sender, true);
        M out(message.data());
        message[M::ItemKind] = sItemManager::TableObject;
        message[M::ItemIndex] = 6;
        out.setU32(M::ItemSubCode, subCode);
        out.setU32(M::ItemBlock, word0);
        out.setU32(M::ItemBlock + 4, word1);
        out.setU32(M::ItemBlock + 16, word4);
        return message;
    };

    // A client keeps its hit for the host to approve, and takes what the host approved.
    setMembers(3, 1, 0);
    // Word 1 is set to 1 on purpose, as if the hit were approved. The client has to clear it
    // before sending, because the approval is the host's to give.
    const u32 hit[sItemManager::kObjectDataWordNum] = {2, 1, 0, 0, 0};
    ASSERT_TRUE(mpItems->requestObjectData(object, 1, hit));
    frame();
    EXPECT_TRUE(object->mReceived.empty()) << "not applied before the host approves it";
    ASSERT_EQ(sentItems(0), "46:1");
    EXPECT_EQ(toHost(sentTo(0)[0])[M::ItemBlock + 4], 0) << "sent unapproved";
    receive(data(1, 3, 0, 0), 0);
    receive(data(2, 3, 0, 1), 0);
    receive(data(5, 4, 1, 0), 0);
    receive(data(3, 5, 0, 0), 0);
    frame();
    // The first of the four blocks is left out, since its word 1 is 0 and sub code 1 needs it set.
    // The others are applied in the order they arrived.
    EXPECT_EQ(object->mReceived, (std::vector<Block>{{2, 3, 0, 1}, {5, 4, 1, 0}, {3, 5, 0, 0}}));

    // The host applies its own at once, and approves a client's block, applies it and tells everyone.
    object->mReceived.clear();
    // The same machine now acts as the host, with the object and the rules kept from the first
    // half.
    setMembers(3, 0, 0);
    const u32 wall[sItemManager::kObjectDataWordNum] = {8, 0, 0, 0, 0};
    ASSERT_TRUE(mpItems->requestObjectData(object, 2, wall));
    receive(data(1, 9, 0, 0, 1), 1);
    receive(data(1, 10, 1, 0, 2), 2);
    frame();
    // The block that arrives with its approval set is applied ahead of the two queued ones. The
    // host's own follows, with word 4 raised from 0 to 1, and then the block of client 1, with
    // word 1 raised from 0 to 1.
    EXPECT_EQ(object->mReceived, (std::vector<Block>{{1, 10, 1, 0}, {2, 8, 0, 1}, {1, 9, 1, 0}}));
    for (s32 peer : {1, 2}) {
        // Peer 2 also holds what this machine sent as a client.
        const std::vector<std::vector<u8>> sent = sentTo(peer);
        // The last two messages are the same for both peers: the host's own block and then the
        // approved one of client 1. That client gets its block back too, as this is how it learns
        // of the approval.
        ASSERT_EQ(sent.size(), peer == 1 ? 2u : 3u) << peer;
        EXPECT_EQ(toHost(sent[sent.size() - 2])[M::ItemBlock + 16], 1) << "its own, approved";
        const std::vector<u8> approved = toHost(sent.back());
        EXPECT_EQ(M::getU32(approved.data(), M::ItemBlock), 9u);
        EXPECT_EQ(approved[M::ItemBlock + 4], 1);
    }
}

TEST_F(ItemTest, theCarrierIsTheFirstValidPlayerWhoseLivingFighterCountsWithTheRuleWeapon) {
    setMembers(3, 0, 0);
    uCtrlPlayer* players[3] = {};
    uFighter* fighters[3] = {};
    for (s32 slot = 0; slot < 3; ++slot) {
        players[slot] = player(slot, slot == 2);
        fighters[slot] = new uFighter;
        // The fighter takes the place of the plain character that player() made. The flags are
        // copied along, so the character of slot 2 stays a puppet.
        fighters[slot]->mUCharFlag0 = players[slot]->mpChar->mUCharFlag0;
        ASSERT_TRUE(mpUnits->addUnit(12, fighters[slot]));
        players[slot]->mpChar = fighters[slot];
        cPersonalRule rule = mpRules->getPersonalRule(u32(slot));
        rule.teamKind = slot + 1;
        mpRules->setPersonalRule(rule, u32(slot));
    }
    ItemWeapon* egg = weapon(kWeaponIndex, sItemManager::kRuleWeaponId);
    ItemWeapon* other = weapon(kWeaponIndex + 1, 3);
    uCharacter plain;
    // The rows change one condition at a time from the one named "held". The expected carrier is a
    // slot number or 255 for nobody, and the team is the slot plus one, or -1 for nobody.
    const struct {
        const char* mName;
        s32 mSlot;
        uCharacter* mpHeld;
        u32 mStatus;
        u8 mRno0, mRno1;
        bool mIsRebornWaiting, mIsValid, mIsPlain;
        s32 mCarrier;
    } cases[] = {
        {"nobody holds it", 1, nullptr, 0, 0, 0, false, true, false, 255},
        {"held", 1, egg, 0, 0, 0, false, true, false, 1},
        {"another weapon", 1, other, 0, 0, 0, false, true, false, 255},
        {"blocked", 1, egg, 0x20, 0, 0, false, true, false, 255},
        {"in a damage reaction", 1, egg, 0, 1, 3, false, true, false, 255},
        {"not a valid player", 1, egg, 0, 0, 0, false, false, false, 255},
        {"not a fighter", 1, egg, 0, 0, 0, false, true, true, 255},
        {"another machine's player", 2, egg, 0, 0, 0, false, true, false, 2},
        {"another machine's player waiting to be reborn", 2, egg, 0, 0, 0, true, true, false, 255},
    };
    for (const auto& c : cases) {
        uFighter* fighter = fighters[c.mSlot];
        fighter->mpWp[0] = c.mpHeld;
        fighter->mStatus = c.mStatus;
        fighter->mRno0 = c.mRno0;
        fighter->mRno1 = c.mRno1;
        players[c.mSlot]->mIsRebornWaiting = c.mIsRebornWaiting;
        players[c.mSlot]->mpChar = c.mIsPlain ? &plain : fighter;
        // The plain character holds the weapon too. When it stands in for the fighter, its class
        // is the only thing that keeps it from being the carrier.
        plain.mpWp[0] = c.mpHeld;
        cPersonalRule rule = mpRules->getPersonalRule(u32(c.mSlot));
        rule.isValid = c.mIsValid;
        mpRules->setPersonalRule(rule, u32(c.mSlot));
        EXPECT_EQ(sItemManager::findCarrierPlayer(), c.mCarrier) << c.mName;
        EXPECT_EQ(sItemManager::getCarrierTeam(), c.mCarrier == 255 ? -1 : c.mCarrier + 1) << c.mName;
        // Takes the weapon away and restores the fighter and the rule. The search looks at all
        // players, so a leftover from one row could be found in the next.
        fighter->mpWp[0] = plain.mpWp[0] = nullptr;
        players[c.mSlot]->mpChar = fighter;
        rule.isValid = 1;
        mpRules->setPersonalRule(rule, u32(c.mSlot));
    }
    // The last row leaves this flag set, and player 2 has to count again below.
    players[2]->mIsRebornWaiting = false;
    // Two fighters carry the weapon at once, which makes the order of the search visible: slot 0
    // wins. Once its fighter is killed, the search goes on to slot 2 and does not stop at the dead
    // one.
    fighters[0]->mpWp[0] = fighters[2]->mpWp[0] = egg;
    EXPECT_EQ(sItemManager::findCarrierPlayer(), 0) << "the first in player order";
    fighters[0]->kill();
    EXPECT_EQ(sItemManager::findCarrierPlayer(), 2) << "a killed character";
    fighters[2]->mpWp[0] = nullptr;
}

TEST_F(ItemTest, aResendOfTheItemStatesTellsEveryFreeAndHeldItemsHoldAFewAMove) {
    setMembers(3, 0, 0);
    player(0, false);
    uCtrlPlayer* holder = player(1, true);
    for (s32 index = 0; index < 12; ++index)
        weapon(index);
    auto* held = zeCast<uCharacter>(mpItems->getItem(sItemManager::TableWeapon, 3));
    // Entry 3 is held and entry 5 merely reserved; the other ten are free. A reservation is not
    // told, as the host has yet to settle it.
    held->mItemStatus.mHoldStatus = cItemStatus::HoldHeld;
    held->mItemStatus.mpParent = holder;
    auto* reserved = zeCast<uCharacter>(mpItems->getItem(sItemManager::TableWeapon, 5));
    reserved->mItemStatus.mHoldStatus = cItemStatus::HoldReserved;
    reserved->mItemStatus.mpParent = holder;
    frame();
    // An ordinary frame sends no states, so what follows comes from the request alone.
    ASSERT_EQ(sentItems(1), "");
    mpItems->requestItemStateResend();
    frame();
    // The first move tells entries 0 to 4 and 6 to 8. The reserved entry 5 is skipped and does not
    // use up one of the eight places.
    EXPECT_EQ(sentItems(2), "39:0:0 39:0:0 39:0:0 39:1:2 39:0:0 39:0:0 39:0:0 39:0:0") << "eight a move";
    frame();
    // The second move goes on from entry 9 and tells 9, 10 and 11. Twelve entries less the
    // reserved one make the total of eleven, after which the resend has ended.
    EXPECT_EQ(sentItems(2), "39:0:0 39:0:0 39:0:0 39:1:2 39:0:0 39:0:0 39:0:0 39:0:0 39:0:0 39:0:0 39:0:0")
        << "the rest, the reserved one left out";
    frame();
    EXPECT_EQ(sentTo(2).size(), 11u) << "then nothing more";
}

}  // namespace
}  // namespace sessiontest
