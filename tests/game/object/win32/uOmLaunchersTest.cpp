/*
 * Drives two launchers that fire one shot and end, and a target that is hit and destroyed. A
 * launcher is set up in its first frame; a later update creates the shot from the launcher's
 * position, angle and user word and moves the launcher to its die routine. The target reacts to
 * hit flags that the tests write directly. Offline it ends 30 frames after its burst, while online
 * it sends one state request and stays.
 */
#include "uOmLaunchers.h"
#include "../OmTestRig.h"
#include "ZeHeapAllocator.h"
#include "ZeMatrix.h"
#include "uShellEffectA3.h"
#include "uShellModelAA.h"

#include <cmath>
#include <vector>

class OmLaunchersTest : public OmTestRig {
protected:
    void TearDown() override {
        // The online mode is switched off here because a test that turned it on would otherwise
        // pass it to the next one.
        setOnline(false);
        for (u32 line : {uOm8307::kShotLine, u32(uOm::kEffectLine)})
            takeEffects(line);
        OmTestRig::TearDown();
    }
    // Both bits are needed for a kill. The damaged bit alone is a hit that leaves life, and the
    // target then only goes into its hit reaction.
    static void lethalHit(uCharacter& object) {
        object.mUCharFlag0 |= uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
    }
};

TEST_F(OmLaunchersTest, aBlastPlacedInDemoModeGoesOffOnceDemoModeEnds) {
    uOm8307* launcher = place<uOm8307>({100.0f, 0.0f, 0.0f});
    // Set before the first frame, so the launcher never has an update in which it could fire
    // early.
    launcher->mDemoMode = true;
    frame(5);
    EXPECT_TRUE(unitsOf<uShellEffectA3>(uOm8307::kShotLine).empty());
    EXPECT_EQ(launcher->mRno0, uCharacter::RoutineUpdate);
    launcher->mDemoMode = false;
    frame(1);
    EXPECT_EQ(unitsOf<uShellEffectA3>(uOm8307::kShotLine).size(), 1u);
    EXPECT_EQ(launcher->mRno0, uCharacter::RoutineDie) << "it ends";
    frame(3);
    EXPECT_EQ(unitsOf<uShellEffectA3>(uOm8307::kShotLine).size(), 1u) << "once";
}

TEST_F(OmLaunchersTest, theBlastRecordCarriesWordZeroUnsignedAndTheYaw) {
    uOm8307* launcher = place<uOm8307>({100.0f, 0.0f, 0.0f});
    // Read as signed, this word would be -1. Read unsigned it becomes 4294967296 as a float, the
    // nearest value a float can hold.
    launcher->mUserWork[0] = 0xFFFFFFFFu;
    launcher->setAngle({0.0f, 0.5f, 0.0f});
    launcher->setControlStatus(uCharacter::ControlObject);
    frame(1);
    // The shot comes from a direct update after the set-up frame, so the blast is examined before
    // a frame of its own can change its speed or timer.
    launcher->update();
    const std::vector<uShellEffectA3*> blasts = unitsOf<uShellEffectA3>(uOm8307::kShotLine);
    ASSERT_EQ(blasts.size(), 1u);
    const uShellEffectA3& blast = *blasts[0];
    EXPECT_EQ(blast.getRadius(), f32(0xFFFFFFFFu)) << "not -1";
    // The blast of kind 3 heads along the yaw at the fourth float's speed.
    ASSERT_NE(blast.mHit.getNode(0), nullptr);
    const ZeVector3 heading = blast.mHit.getNode(0)->getAtckParam()->mVec;
    // Yaw 0 points along z and grows towards x, so 0.5 gives about (0.479, 0.878) in x and z.
    EXPECT_NEAR(heading.x, std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(heading.z, std::cos(0.5f), 1e-4f);
    EXPECT_EQ(blast.mSpeed, 50.0f);
    EXPECT_EQ(blast.mMoveTimer, 60.0f);
    EXPECT_EQ(blast.mControlStatus, uCharacter::ControlObject);
    EXPECT_EQ(blast.mpOwner, launcher);
    EXPECT_EQ(blast.mpHitParam, nullptr) << "the record does not outlive the launcher's update";
    // Masking and comparing with the same value requires both bits and ignores the others.
    EXPECT_EQ(blast.mHit.getNode(0)->getAtckParam()->mParam.Attribute & 0x10010, 0x10010u);
}

TEST_F(OmLaunchersTest, theClothLauncherFiresThreeThousandAhead) {
    uOm831f* launcher = place<uOm831f>({0.0f, 50.0f, 0.0f});
    // A quarter turn points the launcher along x, which puts the target at about (3000, 50, 0).
    launcher->setAngle({0.0f, 3.14159265f / 2.0f, 0.0f});
    launcher->setControlStatus(uCharacter::ControlObject);
    frame(1);
    launcher->update();
    const std::vector<uShellModelAA*> shells = unitsOf<uShellModelAA>(uOm831f::kShotLine);
    ASSERT_EQ(shells.size(), 1u);
    const ZeVector3 ahead = quatToMatrix(launcher->getQuat()).row(2) * 3000.0f + launcher->getPos();
    EXPECT_LT(length(shells[0]->mTargetPos - ahead), 1e-2f);
    EXPECT_NEAR(shells[0]->mTargetPos.x, 3000.0f, 1.0f);
    EXPECT_EQ(shells[0]->getPos(), launcher->getPos());
    EXPECT_EQ(shells[0]->mControlStatus, uCharacter::ControlObject);
    EXPECT_TRUE(shells[0]->mStatus & uCharacter::StatusControlled);
    EXPECT_EQ(launcher->mRno0, uCharacter::RoutineDie);
}

TEST_F(OmLaunchersTest, aLauncherWhoseHeapIsFullLaunchesNothingAndStillEnds) {
    uOm8307* blast = place<uOm8307>({100.0f, 0.0f, 0.0f});
    uOm831f* cloth = place<uOm831f>({0.0f, 50.0f, 0.0f});
    // Both launchers are set up with the normal heaps, so only the launch itself meets the full
    // one.
    frame(1);
    const struct {
        uOm83XX* launcher;
        // The blast takes its memory from the Effect slot and the model shell from the Unit slot,
        // so each launcher needs a different slot replaced.
        ZeHeapSlot slot;
    } cases[] = {{blast, ZeHeapSlot::Effect}, {cloth, ZeHeapSlot::Unit}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.launcher->getClassInfo()->getName());
        ZeHeapAllocator empty("Full", 7, 0);
        ZeAllocator* saved = zeGetSlot(c.slot);
        zeSetSlot(c.slot, &empty);
        c.launcher->update();
        // The slot is restored before the check, because the local allocator dies at the end of
        // the loop body and must not stay installed.
        zeSetSlot(c.slot, saved);
        EXPECT_EQ(c.launcher->mRno0, uCharacter::RoutineDie);
    }
    EXPECT_TRUE(unitsOf<uShellEffectA3>(uOm8307::kShotLine).empty());
    EXPECT_TRUE(unitsOf<uShellModelAA>(uOm831f::kShotLine).empty());
}

TEST_F(OmLaunchersTest, offlineTheTargetEndsThirtyFramesAfterItsBurst) {
    writeEffects({uOm830a::kBurstEffect});
    uOm830a* target = place<uOm830a>({}, true);
    frame(2);
    EXPECT_FLOAT_EQ(target->mLife, 300.0f);
    target->mUCharFlag0 |= uCharacter::Flag0Damaged;
    frame(1);
    EXPECT_EQ(target->mRno1, 3) << "a hit that leaves life";
    EXPECT_GE(target->mMutekiTimer, 14.0f);
    frame(2);
    lethalHit(*target);
    frame(1);
    EXPECT_EQ(target->mRno1, uCharacter::ModeDie);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(uOm830a::kBurstEffect)});
    // 29 frames and then one more pin the end to exactly the thirtieth frame after the burst.
    frame(29);
    EXPECT_EQ(target->mRno0, uCharacter::RoutineUpdate);
    frame(1);
    EXPECT_EQ(target->mRno0, uCharacter::RoutineDie);
}

TEST_F(OmLaunchersTest, onlineTheTargetSendsItsDestructionOnceAndAReceivedOneDestroysIt) {
    setOnline(true);
    uOm830a* local = place<uOm830a>({}, true);
    uOm830a* remote = place<uOm830a>({500.0f, 0.0f, 0.0f}, true);
    frame(2);
    sItemManager& items = *sItemManager::spInstance;
    items.move();
    // The count before the hit is also the index of the next request, so getRequest(before) below
    // is the one the hit caused.
    const u32 before = items.getRequestNum();
    lethalHit(*local);
    frame(1);
    EXPECT_EQ(local->mRno1, uCharacter::ModeDie);
    ASSERT_EQ(items.getRequestNum() - before, 1u);
    const sItemManager::Request sent = items.getRequest(before);
    EXPECT_EQ(sent.mpItem, local);
    EXPECT_EQ(sent.mSubCode, u32(uOm::kSubCodeState));
    EXPECT_EQ(sent.mWords[0], 2u);

    // The remote target gets exactly the words the local one sent and no hit flags, so its death
    // can only come from the received data.
    remote->receiveObjectData(sent.mSubCode, sent.mWords);
    const u32 afterSend = items.getRequestNum();
    frame(1);
    EXPECT_EQ(remote->mRno1, uCharacter::ModeDie) << "without a hit";
    // 40 frames outlast the 30 after which an offline target ends, so this covers both a repeated
    // send and a late end.
    frame(40);
    EXPECT_EQ(items.getRequestNum(), afterSend) << "nothing more is sent";
    EXPECT_EQ(local->mRno0, uCharacter::RoutineUpdate) << "online it stays";
}

TEST_F(OmLaunchersTest, theTargetMovesWhileAHitStopHoldsItsStateStepAndTheNoFreezeBitLetsItRun) {
    uOm830a* target = place<uOm830a>({}, true);
    frame(2);
    const ZeVector3 start = target->getPos();
    target->mSpd = ZeVector3(2.0f, 0.0f, 0.0f);
    target->mHitStopTimer = 3.0f;
    target->mMutekiTimer = 2.0f;
    // The flag is raised once and has to wait. Over the three frames x grows by 2, 4 and 6, the
    // hit stop falls to 2, 1 and 0, and the other timer to 1, 0 and 0.
    target->mUCharFlag0 |= uCharacter::Flag0Damaged;
    for (u32 i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        frame(1);
        EXPECT_FLOAT_EQ(target->getPos().x, start.x + 2.0f * f32(i)) << "moved while held";
        EXPECT_FLOAT_EQ(target->mHitStopTimer, 3.0f - f32(i));
        EXPECT_FLOAT_EQ(target->mMutekiTimer, std::max(2.0f - f32(i), 0.0f)) << "no hit reaction yet";
        EXPECT_EQ(target->mRno1, 0);
    }

    // The same hold of 3 is set again, so the reaction in the very next frame is due to the extra
    // bit. That frame also clears the bit.
    target->mHitStopTimer = 3.0f;
    target->mUCharFlag0 |= uCharacter::Flag0Damaged | uCharacter::Flag0HitStopNoFreeze;
    frame(1);
    EXPECT_EQ(target->mRno1, 3) << "the no-freeze bit lets the state step run";
    EXPECT_GE(target->mMutekiTimer, 14.0f);
    EXPECT_EQ(target->mUCharFlag0 & uCharacter::Flag0HitStopNoFreeze, 0u);
}
