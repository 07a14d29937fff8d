#include "FighterTestSupport.h"
#include "cThink.h"
#include "cUnitMessage.h"
#include "sVelderNetwork.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class ActionThink : public cThink {
    ZE_CLASS(ActionThink, cThink)
};
ZE_CLASS_DEFINE(ActionThink, cThink, Unit)

u16 request(u8 mode, u8 action) { return u16(mode | action << 8); }

class TestNetwork : public sVelderNetwork {
public:
    TestNetwork() : mpSaved(sNetwork::spInstance) { setState(StateSession); }
    ~TestNetwork() override { sNetwork::spInstance = mpSaved; }

private:
    sNetwork* mpSaved;
};

class ThinkActionTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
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
    std::unique_ptr<ActionThink> mpThink;  // made and deleted while the main object's heaps exist
    TestFighter* mpHuman = nullptr;
    TestFighter* mpMech = nullptr;
};

TEST_F(ThinkActionTest, aPickUpWithoutAReplyEndsAfterFourSecondsWithItsClosingRequest) {
    const struct {
        const char* mName;
        u16 mFlags;
        s32 mReply;
        u32 mCalls;
        u16 mStart, mEnd;
    } kCases[] = {
        {"kind 1, no reply", 1u << 0, 1, 1 + 240 + 1, request(2, 0), request(2, 2)},
        {"kind 20 on side 0, refused", (1u << 0) | (1u << 2), 3, 3, request(2, 8), request(2, 9)},
    };
    mpMain->setFps(60.0f);
    for (const auto& row : kCases) {
        TestFighter* weapon = fighter(uCharacter::GroupNone, 1);
        mpThink->mActObjFlag = row.mFlags;
        mpThink->mpActionObject = weapon;
        mpThink->mItemPost.clearEntries();
        ASSERT_TRUE(mpThink->tryPickUp(mpHuman, 0)) << row.mName;
        EXPECT_EQ(mpHuman->mActReqNo, row.mStart) << row.mName;
        EXPECT_EQ(mpThink->mItemPost.mEntry[0].mCode, u32(cItemPost::CodeHold)) << row.mName;
        EXPECT_EQ(mpThink->mItemPost.mEntry[0].mpItem, weapon) << row.mName;
        mpThink->mItemPost.mReplyStatus = row.mReply;
        u32 calls = 0;
        while (mpThink->mActFlag && calls < 1000) {
            EXPECT_TRUE(mpThink->runAction(mpHuman));
            ++calls;
            if (mpThink->mActFlag) {
                EXPECT_EQ(mpHuman->mActReqNo, row.mStart) << row.mName << " call " << calls;
            }
        }
        EXPECT_EQ(calls, row.mCalls) << row.mName;
        EXPECT_EQ(mpHuman->mActReqNo, row.mEnd) << row.mName;
    }
    EXPECT_EQ(mpThink->mApproachSide, 0);
}

TEST_F(ThinkActionTest, boardingRunsThroughItsRequestsToTheRideOnStatus) {
    mpHuman->mUCharFlag0 |= uCharacter::Flag0Puppet;  // the reserved mech is the one boarded
    mpThink->mActObjFlag = 1u << 12;
    mpThink->mpActionObject = mpMech;
    ASSERT_TRUE(mpThink->tryBoard(mpHuman));
    EXPECT_EQ(mpThink->mActKind, cThink::ActRide);
    EXPECT_EQ(mpHuman->mActReqNo, request(2, 0));
    EXPECT_EQ(mpHuman->mpRideReservedRg, mpMech);
    EXPECT_EQ(mpThink->mActObjFlag, 0);

    mpThink->mItemPost.mReplyStatus = 1;
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpHuman->mActReqNo, request(2, 0));
    mpThink->mItemPost.mReplyStatus = 2;
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpHuman->mActReqNo, request(2, 13));
    mpHuman->mStatus |= 1u << 8;  // busy
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpHuman->mActReqNo, request(2, 13));
    mpHuman->mStatus &= ~(1u << 8);
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpHuman->mActReqNo, request(2, 14));
    EXPECT_EQ(mpMech->mActReqNo, request(2, 14));
    EXPECT_TRUE(mpThink->runAction(mpHuman));
    EXPECT_EQ(mpHuman->mActReqNo, request(5, 0));
    EXPECT_EQ(mpMech->mActReqNo, request(5, 1));
    EXPECT_EQ(mpThink->mStatus, 0x40000000u);
    EXPECT_EQ(mpThink->mpPilot, mpHuman);
    EXPECT_EQ(mpThink->mActFlag, 0);
}

TEST_F(ThinkActionTest, leavingAMechRequestsThePilotsExitByMechAndPlacesIt) {
    for (const auto& [id, exit] : {std::pair{u8(22), u8(15)}, {u8(5), u8(16)}}) {
        mpMech->mId = id;
        mpMech->setPos(ZeVector3(300.0f, 0.0f, 0.0f));
        mpThink->mpPilot = mpHuman;
        ASSERT_TRUE(mpThink->startDismount(mpMech));
        EXPECT_EQ(mpMech->mActReqNo, request(5, 2));
        EXPECT_EQ(mpHuman->mActReqNo, request(5, 2));
        EXPECT_TRUE(mpThink->runAction(mpMech));
        EXPECT_EQ(mpThink->mItemPost.mEntry[mpThink->mItemPost.mEntryNum - 1].mCode,
                  u32(cItemPost::CodeDrop));
        EXPECT_TRUE(mpThink->runAction(mpMech));
        EXPECT_EQ(mpMech->mActReqNo, request(2, 15)) << int(id);
        EXPECT_EQ(mpHuman->mActReqNo, request(2, exit)) << int(id);
        EXPECT_EQ(mpThink->mStatus, 0x80000000u);
        EXPECT_TRUE(nearVec(mpHuman->getPos(), ZeVector3(300.0f, 0.0f, 0.0f), 0.0f)) << int(id);
        mpThink->mItemPost.clearEntries();
    }
    EXPECT_FALSE(mpThink->startDismount(nullptr));
}

TEST_F(ThinkActionTest, aKnockedDownMechThrowsItsPilotOutAtHalfLife) {
    mpThink->mpPilot = mpHuman;
    mpHuman->mLife = 80.0f;
    ASSERT_TRUE(mpThink->startKnockOff(mpMech));
    EXPECT_EQ(mpMech->mActReqNo, request(3, 12));
    EXPECT_TRUE(mpThink->runAction(mpMech));
    EXPECT_TRUE(mpThink->runAction(mpMech));
    EXPECT_EQ(mpMech->mActReqNo, request(5, 3));
    EXPECT_EQ(mpHuman->mActReqNo, request(3, 12));
    EXPECT_EQ(mpHuman->mLife, 40.0f);
    EXPECT_EQ(mpThink->mStatus, 0x80000000u);
    EXPECT_EQ(mpThink->mActFlag, 0);
}

TEST_F(ThinkActionTest, aFullPostMakesTheStartersAnswerFalseWithTheActionUnchanged) {
    for (u32 i = 0; i < cItemPost::kEntryNum; ++i)
        ASSERT_TRUE(mpThink->mItemPost.addEntry(cItemPost::CodeHold, nullptr, mpHuman));
    EXPECT_FALSE(mpThink->mItemPost.addEntry(cItemPost::CodeDrop, nullptr, mpHuman));
    mpThink->mpActionObject = mpMech;
    const u16 before = mpHuman->mActReqNo;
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
    EXPECT_EQ(mpHuman->mActReqNo, request(2, 24));
    EXPECT_EQ(mpHuman->mpTarget, mpMech);
    EXPECT_FALSE(mpThink->runAction(mpHuman));  // run by the player routines

    EXPECT_FALSE(mpThink->startWeaponChange(mpHuman, 0, 1));  // slot 1 is empty
    mpHuman->mpWp[1] = mpMech;
    EXPECT_TRUE(mpThink->startWeaponChange(mpHuman, 0, 1));
    EXPECT_EQ(mpThink->mActKind, cThink::ActWeaponChange);
    EXPECT_EQ(mpHuman->mActReqNo, request(2, 10));
    mpHuman->mpWp[1] = nullptr;
}

TEST_F(ThinkActionTest, weaponStateAndMountMessagesCarryTheItemBytes) {
    TestNetwork network;
    TestFighter* weapon = fighter(uCharacter::GroupNone, 1);
    weapon->mItemStatus.mItemKind = 1;
    weapon->mItemStatus.mItemIndex = 9;
    mpMech->mItemStatus.mItemKind = 2;
    mpMech->mItemStatus.mItemIndex = 3;
    mpHuman->mpWp[1] = weapon;
    mpThink->sendWeaponState(mpHuman);
    mpThink->mGetWeaponPoint = 1;
    mpThink->sendWeaponMount(mpHuman, mpMech, weapon);
    mpHuman->mpWp[1] = nullptr;
    ASSERT_EQ(network.getSentNum(), 2u);
    const u8* state = network.getSent(0);
    const u8* mount = network.getSent(1);
    constexpr u32 kAt = cUnitMessage::OffPayload;
    EXPECT_EQ(cUnitMessage::getKind(state), 29u);
    EXPECT_TRUE(cUnitMessage::isReliable(state));
    const u8 kState[] = {6, 255, 1, 9, 6, 255};
    for (u32 i = 0; i < sizeof(kState); ++i)
        EXPECT_EQ(state[kAt + i], kState[i]) << i;
    EXPECT_EQ(cUnitMessage::getKind(mount), 32u);
    EXPECT_FALSE(cUnitMessage::isReliable(mount));
    const u8 kMount[] = {2, 3, 1, 9, 1};
    for (u32 i = 0; i < sizeof(kMount); ++i)
        EXPECT_EQ(mount[kAt + i], kMount[i]) << i;
}

}  // namespace
