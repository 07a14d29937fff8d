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

TEST_F(HumanAnchorTest, theFlightEndsByItsContactsOrWhenItsTimeRunsOut) {
    const struct {
        const char* mName;
        f32 mHookZ;
        bool mIsScrContact;
        bool mIsPushContact;
        int mFlyFrames;  // frames of step 3 before the end
        u8 mKind;
        bool mIsBusyAfterEnd;  // a kind-0 placement settles the next frame
        f32 mNormalZ;          // of the stage contact; 0 a side wall
    } cases[] = {
        {"out of time", 600.0f, false, false, 14, uHuman::kFlyNone, false, 0.0f},
        {"both contacts near the hook", 200.0f, true, true, 1, uHuman::kFlyWall, true, 0.0f},
        {"a push-apart contact near the hook", 200.0f, false, true, 1, uHuman::kFlyTarget, false, 0.0f},
        {"a side wall far from the hook", 600.0f, true, false, 14, uHuman::kFlyNone, false, 0.0f},
        {"a wall ahead far from the hook", 600.0f, true, false, 1, uHuman::kFlyNone, false, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        RopeHuman* unit = soldier();
        mpAnchor->setPos(ZeVector3(0.0f, 0.0f, c.mHookZ));
        mpAnchor->mStatus |= uWp00::kStatusStuck;
        mpAnchor->mStickType = uWp00::StickWall;
        unit->mScrAdj.mRadius = 30.0f;
        unit->mScrAdj.mHitPlane = ZeVector4(c.mNormalZ == 0.0f ? 1.0f : 0.0f, 0.0f, c.mNormalZ, 0.0f);
        request(unit, uHuman::ModeMove, 37);
        unit->runMode();  // the take-off motion has ended: off toward the hook
        EXPECT_NEAR(unit->mSpd.z, 60.0f, 1e-4f);
        EXPECT_NEAR(unit->mFTimer0, c.mHookZ / 60.0f + 3.0f, 1e-4f);
        unit->runMode();  // the pull
        unit->mScrAdj.mHitFlag = c.mIsScrContact ? 1u : 0u;
        unit->mObjAdj.mAdjNum = c.mIsPushContact ? 1u : 0u;
        unit->mObjAdj.mAdjVec = ZeVector3(0.0f, 0.0f, -1.0f);
        for (int frame = 1; frame < c.mFlyFrames; ++frame) {
            unit->runMode();
            ASSERT_NE(unit->mStatus & uHuman::kStatusBusy, 0u) << "still flying, frame " << frame;
        }
        unit->runMode();
        EXPECT_EQ(unit->mAnchorFlyKind, c.mKind);
        EXPECT_EQ((unit->mStatus & uHuman::kStatusBusy) != 0, c.mIsBusyAfterEnd);
        if (c.mKind == uHuman::kFlyWall) {
            EXPECT_NEAR(unit->getPos().z, c.mHookZ - 30.0f, 1e-3f) << "one radius before the hook";
            unit->runMode();
            EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u) << "settled the next frame";
        }
        if (c.mKind == uHuman::kFlyTarget) {
            EXPECT_NEAR(unit->getPos().z, c.mHookZ - 1.05f * 30.0f, 1e-3f);
        }
        unit->kill();
    }
}
