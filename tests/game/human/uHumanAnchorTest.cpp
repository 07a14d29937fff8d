#include "WeaponTestSupport.h"
#include "uHuman.h"
#include "uWp00.h"

/// A soldier of the rope tests.
class RopeHuman : public uHuman {
    ZE_CLASS(RopeHuman, uHuman)
};
ZE_CLASS_DEFINE_EX(RopeHuman, uHuman, Unit, 0x01F70000, 0)

class HumanAnchorTest : public WeaponTest {
protected:
    /// A soldier with an anchor in slot 6, unless told otherwise.
    RopeHuman* soldier(bool withAnchor = true) {
        auto* unit = new RopeHuman;
        unit->mGroup = uCharacter::GroupHuman;
        unit->setControlStatus(uCharacter::ControlPlayer);
        unit->setState(cUnit::StateAlive);
        unit->mRno0 = uCharacter::RoutineUpdate;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        if (withAnchor) {
            mpAnchor = new uWp00;
            mpAnchor->setState(cUnit::StateAlive);
            EXPECT_TRUE(sUnit::spInstance->addUnit(13, mpAnchor));
            unit->mpWp[6] = mpAnchor;
        }
        return unit;
    }
    static void request(RopeHuman* unit, u8 mode, u8 action) {
        unit->requestActionForce(mode, action);
        unit->applyActionRequest();
        unit->runMode();
    }

    uWp00* mpAnchor = nullptr;
};

TEST_F(HumanAnchorTest, releasingTheAnchorClearsTheRopeBitsAndReelsItIn) {
    RopeHuman* bare = soldier(false);
    bare->mStatus |= uHuman::kStatusExternalPose | uHuman::kStatusAnchorOut | uHuman::kStatusAnchorHooked;
    bare->mUCharFlag0 |= uHuman::kFlag0RopeHang;
    EXPECT_FALSE(bare->releaseAnchor()) << "no anchor weapon";
    EXPECT_EQ(bare->mStatus &
                  (uHuman::kStatusExternalPose | uHuman::kStatusAnchorOut | uHuman::kStatusAnchorHooked),
              0u);
    EXPECT_EQ(bare->mUCharFlag0 & uHuman::kFlag0RopeHang, 0u);

    RopeHuman* holder = soldier();
    ASSERT_EQ(holder->getAnchorWeapon(), mpAnchor);
    mpAnchor->mStatus |= uWp00::kStatusFlying | uWp00::kStatusStuck;
    EXPECT_TRUE(holder->releaseAnchor());
    EXPECT_EQ(mpAnchor->mStatus & (uWp00::kStatusFlying | uWp00::kStatusStuck), 0u);
    EXPECT_EQ(mpAnchor->mActReqNo, u16(uWp00::ActionReelIn << 8));
}

TEST_F(HumanAnchorTest, anAnchorShotRequestSendsTheAnchorAtTheShotTarget) {
    const struct {
        u32 mAnchorStatus;
        u8 mAction;
    } cases[] = {{0, uWp00::ActionThrow}, {uWp00::kStatusAimed, uWp00::ActionAimedShot}};
    for (const auto& c : cases) {
        RopeHuman* unit = soldier();
        mpAnchor->mStatus = c.mAnchorStatus;
        unit->mShootTargetPos = ZeVector3(0.0f, 300.0f, 900.0f);
        unit->mShotReq = 1u << 6;
        unit->mStatus |= uHuman::kStatusFiring;
        unit->updateAnchorShot();
        EXPECT_EQ(mpAnchor->mActReqNo, u16(c.mAction << 8));
        EXPECT_EQ(mpAnchor->mTargetPos, ZeVector3(0.0f, 300.0f, 900.0f));
        EXPECT_EQ(unit->mStatus & (uHuman::kStatusFiring | uHuman::kStatusAnchorOut),
                  uHuman::kStatusAnchorOut);
        unit->mShotReq = 0;
        mpAnchor->mStatus |= uWp00::kStatusFlying;
        unit->updateAnchorShot();
        EXPECT_NE(unit->mStatus & uHuman::kStatusAnchorOut, 0u) << "while the anchor flies";
        mpAnchor->mStatus &= ~uWp00::kStatusFlying;
        unit->updateAnchorShot();
        EXPECT_EQ(unit->mStatus & uHuman::kStatusAnchorOut, 0u) << "the anchor is neither out nor stuck";
        unit->kill();
    }
}

TEST_F(HumanAnchorTest, climbingStopsAtFiftyCountingTheTimerAndClimbingDownStopsAtTheRange) {
    RopeHuman* unit = soldier();
    unit->mAnchorLength = 75.0f;
    request(unit, uHuman::ModeMove, 67);
    EXPECT_EQ(unit->mAnchorLength, 65.0f);
    EXPECT_EQ(unit->mRappelClimbStartTimer, 0.0f);
    unit->runMode();
    unit->runMode();
    EXPECT_EQ(unit->mAnchorLength, 50.0f) << "held at the minimum";
    EXPECT_EQ(unit->mRappelClimbStartTimer, 1.0f);
    unit->runMode();
    EXPECT_EQ(unit->mAnchorLength, 50.0f);
    EXPECT_EQ(unit->mRappelClimbStartTimer, 2.0f);

    unit->mAnchorLength = 1170.0f;
    request(unit, uHuman::ModeMove, 68);
    EXPECT_EQ(unit->mRappelClimbStartTimer, 0.0f);
    EXPECT_EQ(unit->mAnchorLength, 1190.0f);
    unit->runMode();
    EXPECT_EQ(unit->mAnchorLength, 1200.0f) << "the anchor's range";
    unit->runMode();
    EXPECT_EQ(unit->mAnchorLength, 1200.0f);
}

TEST_F(HumanAnchorTest, theAimedFireSetsTheAnchorsStatusToTheAimedBitAlone) {
    RopeHuman* unit = soldier();
    mpAnchor->mStatus = 0xFFu;
    unit->mShootTargetPos = ZeVector3(1.0f, 2.0f, 3.0f);
    request(unit, uHuman::ModeMove, 70);
    EXPECT_EQ(mpAnchor->mStatus, 0x10000u);
    EXPECT_EQ(mpAnchor->mActReqNo, u16(uWp00::ActionAimedShot << 8));
    EXPECT_EQ(mpAnchor->mTargetPos, ZeVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u);
}
