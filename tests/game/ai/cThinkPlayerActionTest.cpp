/*
 * Steps the player think through single actions and checks what is left on the character, the
 * think and the network. A case arms an action with start, may then move it to a later step, and
 * calls think on the slot's character or runHumanAction on a uHuman made in the test. The outcome
 * is read from mActReqNo, from the step in mRno[0] and from mActFlag, which drops to 0 when the
 * action ends. Weapons and targets are locals that the character merely points at, so those
 * pointers have to be cleared before the locals or the fixture go away.
 */
#include "PlayerThinkSupport.h"
#include "RecordingNetwork.h"
#include "cNetGameMessage.h"
#include "cThinkPlayer.h"
#include "sUnit.h"
#include "uHuman.h"
#include "uOm8320.h"
#include "uWp00.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The using declaration makes runHumanAction callable from a test, which can then pass a uHuman of
// its own instead of going through think with the slot's character.
class PlayerActionThink : public cThinkPlayer {
    ZE_CLASS(PlayerActionThink, cThinkPlayer)
public:
    using cThinkPlayer::runHumanAction;
};
ZE_CLASS_DEFINE(PlayerActionThink, cThinkPlayer, Unit)

/// A network in a two-member session for the test's scope, keeping what it sends.
class SendingNetwork : private SavedNetwork,
                       private netmessage::ShownSession,
                       public netmessage::RecordingNetwork {
public:
    // Bases are constructed in declaration order and destroyed in reverse, so SavedNetwork is set
    // up before the recording network exists and torn down after it is gone.
    SendingNetwork() : ShownSession(0), RecordingNetwork(0) {}
};

/// A use target whose use goes on while the test says so.
class UseTarget : public TestFighter {
public:
    bool canContinueUse() const override { return mGoesOn; }
    bool mGoesOn = true;
};

class PlayerActionTest : public PlayerSlotTest {
protected:
    void SetUp() override {
        PlayerSlotTest::SetUp();
        mpThink = std::make_unique<PlayerActionThink>();
    }
    // A failed ASSERT leaves a test before its own cleanup, with mpWp still pointing at weapons
    // that were locals. Emptying the slots first keeps the base teardown from meeting them.
    void TearDown() override {
        for (auto& slot : mpChar->mpWp)
            slot = nullptr;
        mpThink.reset();
        PlayerSlotTest::TearDown();
    }
    // Clears the step word as well, so a test that wants a later step has to write mRno or call
    // setRnoWord after this.
    void start(u8 kind) {
        mpThink->mActFlag = 1;
        mpThink->mActKind = kind;
        mpThink->setRnoWord(0);
    }

    std::unique_ptr<PlayerActionThink> mpThink;
};

// Two things must hold for a use to go on: bit 15 in mActObjFlag and a target whose canContinueUse
// is true. The first half takes away the bit, the second half the target's consent, and either one
// turns request 25 into the closing 26.
TEST_F(PlayerActionTest, aUseMashesWhileItsTargetGoesOnAndClosesWithItsOwnMotion) {
    UseTarget target;
    mpChar->mpTarget = &target;
    mpThink->mActObjFlag = 1u << 15;
    start(cThink::ActObject);
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(2, 25));
    // Written straight into the pad's pressed bits. One press adds one to mMashCount and leaves
    // the running request at 25.
    mpSlot->mPad.mTrg = 0x1;
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mMashCount, 1.0f);
    EXPECT_EQ(mpChar->mActReqNo, request(2, 25));

    mpThink->mActObjFlag = 1u << 14;  // the dig's bit does not keep a use going
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(2, 26));

    // Bit 15 is put back so that the target's refusal is the sole reason left for closing.
    mpThink->mActObjFlag = 1u << 15;
    target.mGoesOn = false;
    start(cThink::ActObject);
    // Skips the opening step, so this single think already meets the refusal. It closes with 26
    // and brings the mash count from 1 back to 0.
    mpThink->setRnoWord(1);
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(2, 26));
    EXPECT_EQ(mpChar->mMashCount, 0.0f);
    // The target is a local of this test while the character belongs to the fixture, so the
    // pointer must not outlive it.
    mpChar->mpTarget = nullptr;
}

// With the spare present, slot 0 ends up holding it and the message carries its item kind 1 and
// index 4. Without one, slot 0 ends up null and is sent as kind 6, index 255. In both rows the
// weapon that was held goes to mItemPost.
TEST_F(PlayerActionTest, aWeaponChangeTakesTheSpareIntoSlotZeroAndSendsTheSlots) {
    cWeaponParam record{};
    record.BulletMax = record.BulletReload = 10;
    uWp00 held, spare;
    for (uWp00* weapon : {&held, &spare}) {
        weapon->setState(cUnit::StateAlive);
        weapon->mpParam = &record;
    }
    held.mBulletMax = 0;
    spare.mBulletMax = 10;
    spare.mItemStatus.mItemKind = 1;
    spare.mItemStatus.mItemIndex = 4;
    const struct {
        const char* mName;
        bool mSpare;
        u8 mSlot0Kind, mSlot0Index;
    } kCases[] = {
        {"the spare comes forward", true, 1, 4},
        {"slot 7 empty", false, 6, 255},
    };
    for (const auto& row : kCases) {
        // A new network for the row, so the single sent message counted below belongs to this row.
        SendingNetwork network;
        mpChar->mpWp[0] = &held;
        mpChar->mpWp[uWeapon::kSpareSlot] = row.mSpare ? &spare : nullptr;
        // The think is shared by the rows; without this, an entry from the first row would satisfy
        // the drop check of the second.
        mpThink->mItemPost.clearEntries();
        start(cThink::ActWeaponChange);
        // Bit 8 of mStatus holds the change back: think still returns true, but nothing is sent
        // until the bit is cleared and think is called again.
        mpChar->mStatus |= 1u << 8;
        EXPECT_TRUE(mpThink->think(mpChar)) << row.mName << ": busy waits";
        EXPECT_EQ(network.getSentNum(), 0u) << row.mName;
        mpChar->mStatus &= ~(1u << 8);
        EXPECT_TRUE(mpThink->think(mpChar)) << row.mName;
        EXPECT_EQ(mpChar->mActReqNo, request(2, 11)) << row.mName;
        EXPECT_EQ(mpThink->mActFlag, 0) << row.mName;
        EXPECT_EQ(mpChar->mpWp[0], row.mSpare ? &spare : nullptr) << row.mName;
        EXPECT_NE(mpThink->mItemPost.mEntryNum, 0u) << row.mName << ": the empty weapon is dropped";
        ASSERT_EQ(network.getSentNum(), 1u) << row.mName;
        const u8* message = network.getSent(0);
        EXPECT_EQ(cNetGameMessage::getKind(message), 0x1Fu) << row.mName;
        EXPECT_EQ(message[cNetGameMessage::OffPayload + 0], row.mSlot0Kind) << row.mName;
        EXPECT_EQ(message[cNetGameMessage::OffPayload + 1], row.mSlot0Index) << row.mName;
        // Slot 7's pair reads as empty in both rows, since the spare has either moved to slot 0 or
        // was never there.
        EXPECT_EQ(message[cNetGameMessage::OffPayload + 4], 6) << row.mName << ": slot 7";
        EXPECT_EQ(message[cNetGameMessage::OffPayload + 5], 255) << row.mName << ": slot 7";
        mpChar->mpWp[0] = mpChar->mpWp[uWeapon::kSpareSlot] = nullptr;
    }
}

// Every row enters the anchor action at mStep, runs it once and compares the result. For example,
// "let go" starts in step 1, hooked and with the shot bit set; AnchorTrigger4 ends the action with
// request(0, 10) and clears the bit. When the hook is lost in step 1, the shot bit picks the
// request: set gives request(1, 13), clear gives request(0, 10).
TEST_F(PlayerActionTest, theAnchorOpensByItsHoldSwingsOnItsInputAndEveryWayOffClearsTheShotBit) {
    constexpr u32 kOut = 1u << 23, kShot = 1u << 21, kBusy = 1u << 8;
    using T = cThinkPlayer;
    enum : u8 { Wall = uHuman::kFlyWall, Ceiling = uHuman::kFlyCeiling, Target = uHuman::kFlyTarget };
    const struct {
        const char* mName;
        u8 mStep;
        bool mHooked, mBusy, mShotBit;
        u8 mFlyKind, mInput;
        u8 mStepAfter;  // 0xFF: the action ended
        // 0xFFFF is the value mActReqNo is preset to, so in this column it means that no request
        // was made.
        u16 mRequest;
        bool mShotBitAfter;
        u8 mShots;
    } kCases[] = {
        {"not hooked", 0, false, false, false, Wall, 0, 0xFF, request(0, 41), false, 0},
        {"on a wall", 0, true, false, false, Wall, T::AnchorFire0, 1, request(0, 38), false, 0},
        {"on a target", 0, true, false, false, Target, 0, 1, request(0, 38), true, 0},
        {"on a ceiling", 0, true, false, false, Ceiling, 0, 4, request(0, 43), false, 0},
        {"busy opening", 0, true, true, false, Wall, 0, 0, 0xFFFF, false, 0},
        {"swing shot", 1, true, false, true, Wall, T::AnchorFire0, 5, request(1, 12), true, 1},
        {"second weapon", 1, true, false, true, Wall, T::AnchorFire1, 6, request(1, 14), true, 0},
        {"turn", 1, true, false, false, Wall, T::AnchorTurn, 2, request(0, 39), false, 0},
        {"let go", 1, true, false, true, Wall, T::AnchorTrigger4, 0xFF, request(0, 10), false, 0},
        {"no input", 1, true, false, false, Wall, 0, 2, request(0, 39), false, 0},
        {"unhooked after a target", 1, false, false, true, Wall, 0, 0xFF, request(1, 13), false, 0},
        {"unhooked", 1, false, false, false, Wall, 0, 0xFF, request(0, 10), false, 0},
        {"to the swing", 2, true, false, true, Wall, 0, 0xFF, request(0, 40), false, 0},
        {"second weapon waits", 6, true, true, true, Wall, 0, 6, 0xFFFF, true, 0},
        {"second weapon ends", 6, true, false, true, Wall, 0, 0xFF, request(1, 15), false, 0},
        {"ceiling ends", 4, true, false, true, Wall, 0, 0xFF, request(0, 44), false, 0},
    };
    cWeaponParam anchorRecord{};
    anchorRecord.Wep_Id = uWeapon::kAnchorParam;
    uWp00 anchor;
    anchor.setState(cUnit::StateAlive);
    anchor.mpParam = &anchorRecord;
    uHuman human;
    human.setState(cUnit::StateAlive);
    human.mGroup = uCharacter::GroupHuman;
    human.mpWp[1] = &anchor;
    // A quarter turn about y makes the human face +x. The facing can then be told from the zeroed
    // mAnchorYaw and mMoveVec when the last checks look for 1.5707964 and an x of 1.
    human.setAngle(ZeVector3(0.0f, 1.5707964f, 0.0f));
    pad(0);
    for (const auto& row : kCases) {
        start(18);
        mpThink->mRno[0] = row.mStep;
        mpThink->mAnchorInput = row.mInput;
        mpThink->mAnchorTurnYaw = 0.5f;
        anchor.mStatus = row.mHooked ? kOut : 0;
        // The human's own bit 23 is set for all rows that enter step 0, hooked or not, so the
        // anchor's status is what separates those two cases.
        human.mStatus = (row.mBusy ? kBusy : 0) | (row.mShotBit ? kShot : 0) | (row.mStep == 0 ? kOut : 0);
        human.mAnchorFlyKind = row.mFlyKind;
        human.mActReqNo = 0xFFFF;
        human.mShotReq = 0;
        human.mAnchorYaw = 0.0f;
        human.mMoveVec = ZeVector3();
        EXPECT_TRUE(mpThink->runHumanAction(&human)) << row.mName;
        EXPECT_EQ(human.mActReqNo, row.mRequest) << row.mName;
        // 0xFF is a marker of the table and not a step; for these rows the cleared mActFlag is
        // checked and the step byte is ignored.
        if (row.mStepAfter == 0xFF) {
            EXPECT_EQ(mpThink->mActFlag, 0) << row.mName;
        } else {
            EXPECT_EQ(mpThink->mRno[0], row.mStepAfter) << row.mName;
        }
        EXPECT_EQ((human.mStatus & kShot) != 0, row.mShotBitAfter) << row.mName;
        EXPECT_EQ(human.mShotReq, row.mShots) << row.mName;
    }
    // Both passes run step 1 hooked and not busy. AnchorTurn takes the yaw from mAnchorTurnYaw,
    // still 0.5 from the rows above; no input falls back to the human's facing and moves it along
    // +x.
    for (const u8 input : {u8(0), u8(T::AnchorTurn)}) {
        start(18);
        mpThink->mRno[0] = 1;
        mpThink->mAnchorInput = input;
        anchor.mStatus = kOut;
        human.mStatus = 0;
        human.mMoveVec = ZeVector3();
        mpThink->runHumanAction(&human);
        EXPECT_NEAR(human.mAnchorYaw, input ? 0.5f : 1.5707964f, 0.01f) << "the turn's yaw, else the facing";
        if (!input) {
            EXPECT_NEAR(human.mMoveVec.x, 1.0f, 0.01f);
        }
    }

    // A busy swing collects its input only while the motion lets it in.
    for (const u32 seq : {0u, 0x20000000u}) {
        start(18);
        mpThink->mRno[0] = 1;
        mpThink->mAnchorInput = 0;
        human.mStatus = kBusy;
        human.mMotSeq[0] = seq;
        pad(0);
        // Released in one frame and held in the next makes 0x4 a fresh press. With a sequence word
        // of 0 it is ignored; with 0x20000000 it is stored as AnchorTrigger4.
        pad(0x4);
        EXPECT_TRUE(mpThink->runHumanAction(&human));
        EXPECT_EQ(mpThink->mAnchorInput, seq ? T::AnchorTrigger4 : 0) << seq;
    }
    human.mpWp[1] = nullptr;
}

TEST_F(PlayerActionTest, aUseObjectInReachTakesTheHumanToItsUsePositionAndAngle) {
    auto* object = new uOm8320;
    ASSERT_TRUE(sUnit::spInstance->addUnit(uOm8320::kLine, object));
    object->setState(cUnit::StateAlive);
    // User words 4 to 7 hold the use position's x, y and z and then the angle. They are read as
    // signed: u32(-30) is stored as 4294967266 and must come back as -30.0f.
    const u32 kWords[] = {10, 20, u32(-30), 90};
    for (u32 i = 0; i < 4; ++i)
        object->setUserWork(4 + i, kWords[i]);
    uHuman human;
    human.setState(cUnit::StateAlive);
    human.mGroup = uCharacter::GroupHuman;
    // Reach is not tested axis by axis: 120 along x is taken, while 90 on both x and z, about
    // 127.3 away, is refused. In height, 249 above is taken, but 250 above and 20 below are not.
    const struct {
        const char* mName;
        ZeVector3 mAt;  // the object's position, the human at the origin
        u8 mControl;
        u32 mFlag0, mStatus;
        bool mTaken;
    } kCases[] = {
        {"in reach", {120, 0, 0}, uCharacter::ControlPlayer, 0, 0, true},
        {"too far", {90, 0, 90}, uCharacter::ControlPlayer, 0, 0, false},
        {"just above", {0, 249, 0}, uCharacter::ControlPlayer, 0, 0, true},
        {"too high", {0, 250, 0}, uCharacter::ControlPlayer, 0, 0, false},
        {"too low", {0, -20, 0}, uCharacter::ControlPlayer, 0, 0, false},
        {"not a player's", {0, 0, 0}, uCharacter::ControlNpc, 0, 0, false},
        {"flag 2", {0, 0, 0}, uCharacter::ControlPlayer, 1u << 2, 0, false},
        {"status 1", {0, 0, 0}, uCharacter::ControlPlayer, 0, 1u << 1, false},
    };
    for (const auto& row : kCases) {
        object->setPos(row.mAt);
        human.mControlStatus = row.mControl;
        human.mUCharFlag0 = row.mFlag0;
        human.mStatus = row.mStatus;
        human.mActReqNo = 0xFFFF;
        // Zeroed so that a z of 0 afterwards shows the position was not written, against -30 when
        // the object was taken.
        human.setUsePos(ZeVector3());
        start(16);
        // Enters at the step that decides. Both outcomes end the action, so the request number
        // tells them apart: request(2, 27) when taken, request(0, 16) when refused.
        mpThink->mRno[0] = 1;
        EXPECT_TRUE(mpThink->runHumanAction(&human)) << row.mName;
        EXPECT_EQ(human.mActReqNo, row.mTaken ? request(2, 27) : request(0, 16)) << row.mName;
        EXPECT_EQ(mpThink->mActFlag == 0, true) << row.mName;
        ZeVector3 use;
        human.getUsePos(use);
        EXPECT_EQ(use.z, row.mTaken ? -30.0f : 0.0f) << row.mName;
        if (row.mTaken) {
            EXPECT_EQ(use.x, 10.0f);
            EXPECT_EQ(human.getUseAngle(), 90.0f);
        }
    }
    // The object was handed to sUnit by addUnit, so the test asks for its removal instead of
    // deleting it.
    object->setState(cUnit::StateKillRequested);
}

}  // namespace
