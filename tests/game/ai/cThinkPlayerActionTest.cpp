#include "PlayerThinkSupport.h"
#include "RecordingNetwork.h"
#include "cNetGameMessage.h"
#include "cThinkPlayer.h"
#include "uWp00.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class ActionThink : public cThinkPlayer {
    ZE_CLASS(ActionThink, cThinkPlayer)
};
ZE_CLASS_DEFINE(ActionThink, cThinkPlayer, Unit)

/// Puts the main object's network back after the test's own is gone.
struct SavedNetwork {
    sNetwork* mpSaved = sNetwork::spInstance;
    ~SavedNetwork() { sNetwork::spInstance = mpSaved; }
};

/// A network in a two-member session for the test's scope, keeping what it sends.
class SendingNetwork : private SavedNetwork,
                       private netmessage::ShownSession,
                       public netmessage::RecordingNetwork {
public:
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
        mpThink = std::make_unique<ActionThink>();
    }
    void TearDown() override {
        for (auto& slot : mpChar->mpWp)
            slot = nullptr;
        mpThink.reset();
        PlayerSlotTest::TearDown();
    }
    void start(u8 kind) {
        mpThink->mActFlag = 1;
        mpThink->mActKind = kind;
        mpThink->setRnoWord(0);
    }

    std::unique_ptr<ActionThink> mpThink;
};

TEST_F(PlayerActionTest, aUseMashesWhileItsTargetGoesOnAndClosesWithItsOwnMotion) {
    UseTarget target;
    mpChar->mpTarget = &target;
    mpThink->mActObjFlag = 1u << 15;
    start(cThink::ActObject);
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(2, 25));
    mpSlot->mPad.mTrg = 0x1;
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mMashCount, 1.0f);
    EXPECT_EQ(mpChar->mActReqNo, request(2, 25));

    mpThink->mActObjFlag = 1u << 14;  // the dig's bit does not keep a use going
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(2, 26));

    mpThink->mActObjFlag = 1u << 15;
    target.mGoesOn = false;
    start(cThink::ActObject);
    mpThink->setRnoWord(1);
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(2, 26));
    EXPECT_EQ(mpChar->mMashCount, 0.0f);
    mpChar->mpTarget = nullptr;
}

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
        SendingNetwork network;
        mpChar->mpWp[0] = &held;
        mpChar->mpWp[uWeapon::kSpareSlot] = row.mSpare ? &spare : nullptr;
        mpThink->mItemPost.clearEntries();
        start(cThink::ActWeaponChange);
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
        EXPECT_EQ(message[cNetGameMessage::OffPayload + 4], 6) << row.mName << ": slot 7";
        EXPECT_EQ(message[cNetGameMessage::OffPayload + 5], 255) << row.mName << ": slot 7";
        mpChar->mpWp[0] = mpChar->mpWp[uWeapon::kSpareSlot] = nullptr;
    }
}

}  // namespace
