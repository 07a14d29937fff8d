/*
 * Follows a gun that lies free after a drop: how it settles on the ground, shows its marker,
 * blinks and fades, bursts, or resets when it has run empty. dropAt() places the gun and a forced
 * request selects the free action, after which each update moves mRno2 and mRno3 on. Online an
 * empty gun goes into the reset action, where it hides and waits for a decision through
 * receiveItemState(), or decides by itself when none comes. The tests therefore count frames as
 * well as compare states, and cap each waiting loop so that a stuck sequence fails.
 */
#include "SbcBuilder.h"
#include "WeaponTestSupport.h"
#include "sItemManager.h"
#include "sUnit.h"
#include "uShellEffectA3.h"
#include "vdNet.h"

#include <vector>

class WeaponLieTest : public WeaponTest {
protected:
    /// A gun lying free at `position` as its holder dropped it.
    TestGun* dropped(const ZeVector3& position = {}) {
        TestGun* weapon = gun();
        weapon->dropAt(position);
        // Forced rather than left to the routine, so that the first step() after the drop already
        // runs the free action.
        weapon->requestActionForce(0, uWeapon::ActionFree);
        return weapon;
    }
    static void step(TestGun* weapon) { weapon->update(); }
};

TEST_F(WeaponLieTest, anEmptyWeaponDroppedOfflineGoesAtOnceAndOnlineResets) {
    // The same empty gun asks to be killed offline but stays alive online, since there it has to
    // go through the reset. It is hidden in both cases.
    for (bool online : {false, true}) {
        setOnline(online);
        TestGun* weapon = dropped();
        weapon->mBulletNum = weapon->mBulletMax = 0;
        step(weapon);
        if (online) {
            EXPECT_EQ(weapon->getState(), cUnit::StateAlive);
            EXPECT_EQ(weapon->mRno2, uWeapon::ActionReset);
        } else {
            EXPECT_EQ(weapon->getState(), cUnit::StateKillRequested);
        }
        EXPECT_EQ(weapon->mIsHidden, 1) << online;
    }
}

TEST_F(WeaponLieTest, aWeaponWithBulletsOrUnlimitedOnesLies) {
    // A total of -1 stands for unlimited bullets and must not be taken for an empty gun just
    // because it is below 1.
    for (s16 total : {s16(5), s16(-1)}) {
        TestGun* weapon = dropped();
        weapon->mBulletMax = total;
        step(weapon);
        EXPECT_EQ(weapon->getState(), cUnit::StateAlive) << total;
        EXPECT_EQ(weapon->mRno2, uWeapon::ActionFree);
        // The first frame of the free action moves on to step 1, in which the gun lies.
        EXPECT_EQ(weapon->mRno3, 1);
    }
}

TEST_F(WeaponLieTest, aDisposableWeaponLiesBlinksWithAShorteningPeriodThenFades) {
    makePlayer(0);
    TestGun* weapon = dropped();
    weapon->mIsDisposable = true;
    weapon->mLieTimer = uWeapon::kDisposableLieTime;
    u32 frames = 0;
    // The blinking starts after 18000 frames, while the lie timer still has 500 to run; the limit
    // of 20000 only stops a gun that never blinks.
    while (!weapon->mIsBlinking && frames < 20000) {
        step(weapon);
        ++frames;
    }
    EXPECT_EQ(frames, 18000u);
    std::vector<f32> periods;
    u32 blinkFrames = 0;
    while (weapon->mLieTimer > 0.0f && blinkFrames < 1000) {
        // The period is noted before each step and only when it differs from the last one, so the
        // list holds the changes and not one entry per frame.
        if (periods.empty() || periods.back() != weapon->mBlinkPeriod)
            periods.push_back(weapon->mBlinkPeriod);
        step(weapon);
        ++blinkFrames;
    }
    EXPECT_EQ(blinkFrames, 500u);
    // The period falls by 4 from 20 down to 4 and ends at 1. The comparison covers the first six
    // entries, so the loop above must have noted at least that many.
    const std::vector<f32> expected = {20, 16, 12, 8, 4, 1, 1};
    EXPECT_EQ(std::vector<f32>(periods.begin(), periods.begin() + 6),
              std::vector<f32>(expected.begin(), expected.begin() + 6));
    u32 fadeFrames = 0;
    // With the timer at zero the gun fades and is removed; at 0.1 a frame, going from 1 to 0 takes
    // ten frames.
    while (weapon->getState() == cUnit::StateAlive && fadeFrames < 100) {
        step(weapon);
        ++fadeFrames;
    }
    EXPECT_EQ(fadeFrames, 10u) << "0.1 a frame";
}

TEST_F(WeaponLieTest, aDisposableWeaponFarFromThePlayerGoes) {
    const struct {
        f32 mDistance;
        bool mIsDisposable;
        bool mIsKept;
    } cases[] = {
        {19999.0f, true, true}, {20000.0f, true, false}, {50000.0f, true, false}, {50000.0f, false, true}};
    TestFighter* player = makePlayer(0);
    for (const auto& c : cases) {
        TestGun* weapon = dropped(player->getPos() + ZeVector3(c.mDistance, 0.0f, 0.0f));
        weapon->mIsDisposable = c.mIsDisposable;
        // A full lie timer rules out the blink and fade, so a gun that goes here goes because of
        // the distance.
        weapon->mLieTimer = uWeapon::kDisposableLieTime;
        // The first frame brings the gun to its lying step and the second one runs that step.
        step(weapon);
        step(weapon);
        EXPECT_EQ(weapon->getState() == cUnit::StateAlive, c.mIsKept)
            << c.mDistance << (c.mIsDisposable ? ", disposable" : ", kept for good");
    }
}

TEST_F(WeaponLieTest, aLyingWeaponShowsItsMarkerUnlessItIsInvisible) {
    constexpr u32 kMarker = 3;
    const struct {
        const char* mName;
        bool mIsOnline;
        bool mIsDisposable;
        bool mIsInvisible;
    } cases[] = {
        {"dropped offline", false, true, false}, {"never taken offline", false, false, false},
        {"online", true, false, false},          {"invisible offline", false, true, true},
        {"invisible online", true, false, true},
    };
    for (const auto& c : cases) {
        setOnline(c.mIsOnline);
        TestGun* weapon = dropped();
        weapon->setMarkerPart(kMarker);
        weapon->mIsDisposable = c.mIsDisposable;
        weapon->mLieTimer = uWeapon::kDisposableLieTime;
        weapon->mIsInvisible = c.mIsInvisible;
        step(weapon);
        step(weapon);
        // The weapon's own flag and the display state of the model part are checked separately,
        // because both have to agree.
        EXPECT_EQ(weapon->mIsDispMarker, !c.mIsInvisible) << c.mName;
        EXPECT_EQ(weapon->isPartsDisp(kMarker), !c.mIsInvisible) << c.mName;
    }
}

TEST_F(WeaponLieTest, adjustToGroundRestsAboveTheFloorByTheWeaponsSize) {
    SbcBuilder floor;
    floor.addPart();
    addFloor(floor, 0, 0, 1000, 0.0f, false, 0x1000);
    addStage(floor);
    for (bool large : {true, false}) {
        TestGun weapon;
        weapon.mTable[0].Status = large ? cWeaponParam::StatusLarge : 0;
        weapon.setParamTable(weapon.mTable);
        weapon.setPos(ZeVector3(10.0f, 90.0f, 10.0f));
        weapon.adjustToGround(0, 0);
        // The floor is at height 0, so the expected values are the clearances themselves: 80 for a
        // large weapon and 35 for any other.
        EXPECT_NEAR(weapon.getPos().y, large ? 80.0f : 35.0f, 1e-3f);
        EXPECT_TRUE(weapon.mIsAdjust);
        // Lifts the gun again, so that a second adjustment would be visible as a drop from 90.
        weapon.setPos(ZeVector3(10.0f, 90.0f, 10.0f));
        weapon.adjustToGround(1, 0);
        EXPECT_EQ(weapon.getPos().y, 90.0f) << "a retry once it rests does nothing";
    }
}

TEST_F(WeaponLieTest, aWeaponSentBackToItsResetPositionRestsOnTheGroundThere) {
    SbcBuilder floor;
    floor.addPart();
    addFloor(floor, 0, 0, 1000, 0.0f, false, 0x1000);
    addStage(floor);
    // Lies far from the reset position and much higher, so a result of 35 cannot come from the
    // place of the drop.
    TestGun* weapon = dropped(ZeVector3(500.0f, 400.0f, 500.0f));
    weapon->mResetPos = ZeVector3(10.0f, 90.0f, 10.0f);
    // returnToResetPos() uses up this flag, which is why it is set by hand here and must be gone
    // afterwards.
    weapon->mUCharFlag1 |= cCharacterState::Flag1ReturnToReset;
    weapon->returnToResetPos();
    EXPECT_NEAR(weapon->getPos().y, 35.0f, 1e-3f);
    // The old position has to follow to the settled height and must not keep the place the gun was
    // moved from.
    EXPECT_EQ(weapon->mOldPos.y, weapon->getPos().y);
    EXPECT_TRUE(weapon->mIsAdjust);
    EXPECT_FALSE(weapon->mUCharFlag1 & cCharacterState::Flag1ReturnToReset);
}

TEST_F(WeaponLieTest, theOnlineResetTakesTheHostsDecision) {
    setOnline(true);
    vdNet::current().mMemberCount = 2;  // only a shared session is asked
    sItemManager& items = *sItemManager::spInstance;
    TestGun* weapon = dropped(ZeVector3(5.0f, 0.0f, 5.0f));
    weapon->mIsPuppetLastReleaser = true;
    weapon->mBulletNum = weapon->mBulletMax = 0;
    step(weapon);
    ASSERT_EQ(weapon->mRno2, uWeapon::ActionReset);
    step(weapon);  // the sequence starts and asks
    EXPECT_TRUE(weapon->mIsResetWait);
    ASSERT_EQ(items.getRequestNum(), 1u);
    EXPECT_EQ(items.getRequest(0).mCode, sItemManager::CodeStateBroadcast);
    // Two frames without an answer, in which the gun has to keep waiting.
    step(weapon);
    step(weapon);
    // Kind 4 with status 0 is a decision that the reset accepts. The low half of the packed value,
    // 0x2A, is the new total of 42, and x and z become the place where the gun lies again.
    weapon->receiveItemState(4, 100.0f, 20.0f, 300.0f, 0, 0x0002A);
    step(weapon);
    EXPECT_EQ(weapon->mBulletMax, 42);
    // Leaves the sequence up to three frames to finish after the decision has been taken.
    for (int i = 0; i < 3 && weapon->mRno2 == uWeapon::ActionReset; ++i)
        step(weapon);
    EXPECT_EQ(weapon->mRno2, uWeapon::ActionFree);
    EXPECT_FALSE(weapon->mIsResetWait);
    EXPECT_EQ(weapon->getPos().x, 100.0f);
    EXPECT_EQ(weapon->getPos().z, 300.0f);
    vdNet::current().mMemberCount = 0;
}

TEST_F(WeaponLieTest, withoutADecisionTheResetDecidesAloneAfterTheWait) {
    setOnline(true);
    TestGun* weapon = dropped(ZeVector3(5.0f, 0.0f, 7.0f));
    weapon->mIsPuppetLastReleaser = true;
    weapon->mBulletNum = weapon->mBulletMax = 0;
    step(weapon);
    u32 frames = 0;
    // No decision is sent, so the loop runs until the gun gives up waiting. The accepted 150 to
    // 155 frames leave room for the short steps around the wait.
    while (weapon->mRno2 == uWeapon::ActionReset && frames < 400) {
        step(weapon);
        ++frames;
    }
    EXPECT_GT(frames, 149u);
    EXPECT_LT(frames, 156u);
    EXPECT_EQ(weapon->mBulletMax, 30) << "the record's total";
    EXPECT_EQ(weapon->getPos().z, 7.0f) << "where it lay";
}

TEST_F(WeaponLieTest, theDropAndTheResetShowAndHideTheWeaponByItsDrawFlag) {
    setOnline(true);
    for (bool invisible : {false, true}) {
        SCOPED_TRACE(invisible ? "invisible" : "visible");
        TestGun* weapon = gun();
        weapon->mIsInvisible = invisible;
        // Starts with the draw flag off, so that a visible gun can only have been shown by
        // dropAt().
        weapon->setTrans(false);  // hidden while it was held
        weapon->dropAt(ZeVector3(5.0f, 0.0f, 7.0f));
        EXPECT_EQ((weapon->getAttr() & cUnit::AttrTrans) != 0, !invisible) << "dropped";
        weapon->requestActionForce(0, uWeapon::ActionFree);
        weapon->mIsPuppetLastReleaser = true;
        weapon->mBulletNum = weapon->mBulletMax = 0;
        step(weapon);
        EXPECT_FALSE(weapon->getAttr() & cUnit::AttrTrans) << "hidden while it resets";
        // No decision arrives here, so the loop runs through the whole wait before the flag is
        // checked again.
        for (u32 frames = 0; weapon->mRno2 == uWeapon::ActionReset && frames < 400; ++frames)
            step(weapon);
        EXPECT_EQ((weapon->getAttr() & cUnit::AttrTrans) != 0, !invisible) << "back after the reset";
        EXPECT_TRUE(weapon->isDrawEnable());
    }
}

TEST_F(WeaponLieTest, resetDecisionsOfAnyStatusNeverBreakTheSequence) {
    setOnline(true);
    // None of these statuses completes the reset, unlike status 0. The packed value has all bits
    // set, so its low half reads as -1 in 16 bits, and even then the magazine must not exceed 10.
    for (s32 status : {1, 2, 3, -1, 0x7FFFFFFF}) {
        TestGun* weapon = dropped();
        weapon->mIsPuppetLastReleaser = true;
        weapon->mBulletNum = weapon->mBulletMax = 0;
        // Brings the gun from the drop into the reset and on to its wait, where a message can be
        // taken.
        for (int i = 0; i < 4; ++i)
            step(weapon);
        weapon->receiveItemState(4, 1.0f, 2.0f, 3.0f, status, 0xFFFFFFFF);
        step(weapon);
        EXPECT_EQ(weapon->mRno2, uWeapon::ActionReset) << status << ": still waiting";
        EXPECT_LE(weapon->mBulletNum, 10) << status;
    }
}

TEST_F(WeaponLieTest, aDyingWeaponBurstsAndResets) {
    TestGun* weapon = dropped();
    step(weapon);
    weapon->mIsDieReq = true;
    // One frame files the death request, the next one enters the death mode and makes the burst.
    step(weapon);
    step(weapon);
    EXPECT_EQ(weapon->mRno1, uCharacter::ModeDie);
    EXPECT_EQ(weapon->mRno2, 1);
    const uShellEffectA3* blast = nullptr;
    for (cUnit* unit = sUnit::spInstance->getLine(uWeapon::kShotLine).getTop(); unit; unit = unit->getNext())
        blast = blast ? blast : zeCast<uShellEffectA3>(unit);
    ASSERT_NE(blast, nullptr) << "the burst on the shot line";
    EXPECT_EQ(blast->mpOwner, weapon);
    EXPECT_EQ(blast->mShellType, 1);
    EXPECT_EQ(blast->getRadius(), 50.0f);
    EXPECT_EQ(blast->mSpeed, 30.0f);
    EXPECT_EQ(blast->getRow()->mParam.BlownPoint, 5000);
    EXPECT_EQ(blast->getRow()->mParam.DestructionLevel, 0x40u);
    // Five more frames are enough for the death to run out, after which the gun is back in the
    // free action and not gone.
    for (int i = 0; i < 5; ++i)
        step(weapon);
    EXPECT_EQ(weapon->mRno1, uCharacter::ModeAction);
    EXPECT_EQ(weapon->mRno2, uWeapon::ActionFree);
}
