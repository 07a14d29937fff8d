// The scatter burst shot on the shared device: its fixed-random flights, the roll, the explosion sphere,
// the timeout burst and the shot-down end.
#include "uShellModelA4.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "sVelderMain.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

/// The firing creature: a character at the origin.
class ShA4Firer : public uCharacter {
public:
    ShA4Firer() {
        mControlStatus = ControlEnemy;
        setState(cUnit::StateAlive);
    }
};

class ShellModelA4Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // The flag goes up before any shot is built, because the tests compare launch speeds and
        // flight times exactly straight after construction, so the random draws must already be
        // fixed by then.
        sVelderMain::getInstance()->mSystemFlag |= sVelderMain::SystemBenchmark;
        writeModel("model\\sh\\sha4\\sha4");
        mpSe = writeSound("SH\\SH_A40F\\SH_A40F", 4);
        writeEffects({uShellModelA4::kHitEffect, uShellModelA4::kLook, uShellModelA4::kEndEffect});
        ASSERT_TRUE(uShellModelA4::requestResources());
    }
    void TearDown() override {
        // What is left on the two lines goes before the resources it uses are released. The turbo
        // switch and the frame delta are put back here because the roll test changes them, and
        // TearDown runs even when an assertion ends a test early.
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
        uShellModelA4::releaseResources();
        sVelderMain::getInstance()->mSystemFlag &= ~u32(sVelderMain::SystemBenchmark);
        mpMain->mIsUseTurbo = true;
        mpMain->setDelta(1.0f);
        mpSe = nullptr;
        OmTestRig::TearDown();
    }
    uShellModelA4* fire(u8 type, const ZeVector3& dir = ZeVector3(0, 0, 1)) {
        // Starting 5000 up leaves room for a whole type 0 flight: the dive loses at most 30 * 45 =
        // 1350 and the fall 130 * 10 = 1300, so the burst still comes well above y 0.
        auto* shot = new uShellModelA4(ZeVector3(0, 5000, 0), dir, &mFirer, &mFirer, type);
        shot->setControlStatus(uCharacter::ControlEnemy);
        sUnit::spInstance->addUnit(uShellModel::kMoveLine, shot);
        return shot;
    }
    u32 plays(s32 no) const {
        u32 count = 0;
        // Both the request and the number must match, so another sound bank or another number of
        // this one does not count. Earlier requests are dropped with a bare takeSounds() before
        // the event under test.
        for (const auto& [request, number] : takeSounds())
            count += request == mpSe && number == no;
        return count;
    }

    ShA4Firer mFirer;
    rSoundRequest* mpSe = nullptr;
};

TEST_F(ShellModelA4Test, underTheFixedRandomFlagATypeZeroShotSlowsBendsOverFallsAndBursts) {
    uShellModelA4* shot = fire(0);
    EXPECT_FLOAT_EQ(shot->mLaunchSpeed, 45.0f);
    EXPECT_FLOAT_EQ(shot->mFlyTime, 75.0f);
    EXPECT_FLOAT_EQ(shot->mEndSpeed, 10.0f);
    EXPECT_FLOAT_EQ(shot->mFallTime, 130.0f);
    EXPECT_FLOAT_EQ(shot->mDiveTime, 30.0f);
    // This frame stays out of the record, so that steps[0] is the first step at launch speed.
    frame();
    ZeVector3 last = shot->getPos();
    std::vector<f32> steps;
    std::vector<f32> dirY;
    u32 flying = 0;
    // The cap of 200 turns a shot that never falls into a failed expectation instead of an endless
    // loop.
    while (shot->mRno2 != uShellModelA4::ActFall && flying < 200) {
        frame();
        ++flying;
        steps.push_back(length(shot->getPos() - last));
        dirY.push_back(shot->mFlyDir.y);
        last = shot->getPos();
    }
    // Fatal on purpose: the checks below index up to dirY[73].
    ASSERT_GE(steps.size(), 75u);
    EXPECT_NEAR(steps[0], 45.0f, 1e-2f) << "starts exactly at the launch speed";
    EXPECT_NEAR(flying, 76u, 1u);
    // The dive fills the last 30 of 75 frames. The loop stops at n = 43, which leaves a frame of
    // margin before the bend.
    for (u32 n = 0; n + 31 < 75; ++n)
        EXPECT_EQ(dirY[n], 0.0f) << "straight until the dive, frame " << n;
    EXPECT_LT(dirY[73], dirY[60]) << "bending down over the last 30 frames";
    u32 falling = 0;
    while (shot->mRno2 == uShellModelA4::ActFall && falling < 300) {
        const ZeVector3 from = shot->getPos();
        frame();
        ++falling;
        // The frame that ends the fall has already switched to the burst, so only frames that are
        // still falling afterwards are measured.
        if (shot->mRno2 == uShellModelA4::ActFall) {
            EXPECT_NEAR(from.y - shot->getPos().y, 10.0f, 1e-2f);
            EXPECT_NEAR(from.z, shot->getPos().z, 1e-3f) << "straight down";
        }
    }
    EXPECT_NEAR(falling, 131u, 1u);
    EXPECT_EQ(shot->mRno2, uShellModelA4::ActBurst);
}

TEST_F(ShellModelA4Test, underTheFixedRandomFlagATypeOneShotFliesStraightAndBurstsInPlaceAtTimeout) {
    uShellModelA4* shot = fire(1);
    EXPECT_FLOAT_EQ(shot->mLaunchSpeed, 85.0f);
    EXPECT_FLOAT_EQ(shot->mFlyTime, 175.0f);
    frame(2);
    takeEffects(kEffectLine);
    // Counting starts at 1 because the second of the two frames above was already a flight step.
    // 175 steps and the frame that sees the timeout make 176.
    u32 frames = 1;
    while (shot->mRno2 == uShellModelA4::ActFly && frames < 300) {
        frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 176u, 1u);
    EXPECT_NEAR(shot->getPos().z, 85.0f * 175.0f, 1.0f);
    EXPECT_TRUE(has(takeEffects(kEffectLine), uShellModelA4::kHitEffect)) << "the timeout reaches the hook";
}

TEST_F(ShellModelA4Test, theBurstIsASphereOfFiveHundredForTenFramesThatAlsoStrikesItsCreature) {
    uShellModelA4* shot = fire(0);
    frame(2);
    takeSounds();
    shot->burstAt(shot->getPos());
    // Node 0 is the flight's own attack node, reused: its radius goes from 50 to 500 and its group
    // becomes the shot's address, so the firing creature is no longer spared.
    cHitTree::Node* sphere = shot->mHit.getNode(0);
    EXPECT_FLOAT_EQ(sphere->mRadius, 500.0f);
    EXPECT_EQ(sphere->mGroup, reinterpret_cast<uintptr_t>(shot)) << "not the creature's group";
    EXPECT_TRUE(sphere->mEntry);
    EXPECT_EQ(sphere->getAtckParam()->mParam.Point, 200);
    EXPECT_EQ(plays(2), 1u);
    EXPECT_FALSE(shot->getAttr() & cUnit::AttrTrans) << "hidden by the draw flag";
    EXPECT_TRUE(shot->isDrawEnable());
    const u32 frames = framesUntil([&] { return shot->getState() != cUnit::StateAlive; }, 30);
    EXPECT_NEAR(frames, 12u, 1u);
    EXPECT_TRUE(has(takeEffects(kEffectLine), uShellModelA4::kEndEffect));
}

TEST_F(ShellModelA4Test, aContactBurstsAtTheContactPoint) {
    uShellModelA4* shot = fire(1);
    frame(2);
    cHitTree::Node* attack = shot->mHit.getNode(0);
    // These fields stand in for a contact found by the hit system. Calling update() directly, not
    // frame(), lets the shot read them just as they are set.
    attack->mActiveOld = true;
    attack->mResult = true;
    attack->getAtckParam()->mPos = ZeVector3(30, 5000, 400);
    shot->update();
    EXPECT_EQ(shot->mRno2, uShellModelA4::ActBurst);
    // With both ends on the contact point the capsule has no length, which makes it a sphere
    // around that point.
    ZeVector3 a, b;
    attack->getJointPos(0, a);
    attack->getJointPos(1, b);
    EXPECT_EQ(a, ZeVector3(30, 5000, 400));
    EXPECT_EQ(b, ZeVector3(30, 5000, 400));
    EXPECT_FLOAT_EQ(attack->mRadius, 500.0f);
}

TEST_F(ShellModelA4Test, aShotDownShotEndsInTheSameFrameWithItsEffectAndSoundAndNoSphere) {
    uShellModelA4* shot = fire(1);
    frame(2);
    takeEffects(kEffectLine);
    takeSounds();
    // Three nulls are enough to shoot it down. The call only marks the hit, and the next frame
    // carries out the end.
    shot->receiveHit(nullptr, nullptr, nullptr);
    frame();
    EXPECT_EQ(shot->mRno0, uCharacter::RoutineDie) << "ended in the same frame";
    // 50 is the flight radius; passing through the burst would have left 500 here.
    EXPECT_FLOAT_EQ(shot->mHit.getNode(0)->mRadius, 50.0f) << "no explosion sphere";
    EXPECT_FALSE(shot->mHit.getNode(0)->mEntry);
    EXPECT_FALSE(shot->getAttr() & cUnit::AttrTrans) << "hidden by the draw flag";
    EXPECT_TRUE(shot->isDrawEnable());
    EXPECT_TRUE(has(takeEffects(kEffectLine), uShellModelA4::kEndEffect));
    EXPECT_EQ(plays(3), 1u);
}

TEST_F(ShellModelA4Test, theRollGrowsByTheSpeedAFrameWhateverTheFrameTimeAndTypesPastTheTableFail) {
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(2.0f);
    uShellModelA4* shot = fire(1);
    frame(2);
    const f32 roll = shot->mRollAngle;
    const ZeVector3 from = shot->getPos();
    frame();
    // One frame at delta 2 adds 0.005 * 85 = 0.425 to the roll, not 0.85, while the position moves
    // 85 * 2 = 170.
    EXPECT_NEAR(shot->mRollAngle - roll, 0.005f * 85.0f, 1e-4f);
    EXPECT_NEAR(shot->getPos().z - from.z, 170.0f, 1e-2f) << "the distance runs on the frame time";
    // kTypeNum is the first type past the table. The constructor must cope with it and with null
    // units, and leaves the shot without hit nodes.
    uShellModelA4 bad(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, uShellModelA4::kTypeNum);
    EXPECT_EQ(bad.mHit.getNum(), 0u);
}

}  // namespace
