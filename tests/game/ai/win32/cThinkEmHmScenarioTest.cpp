#include "FighterTestSupport.h"
#include "OmTestRig.h"
#include "cPhysicsPack.h"
#include "cThinkEmHm.h"
#include "uCtrlPlayer.h"
#include "uHm40.h"

#include <memory>
#include <string>

namespace {

using E = cThinkEnemy;

// The shared human set's effects.
constexpr u32 kSharedEffects[] = {
    0x4000027, 0x4000028, 0x400002A, 0x4000032, 0x4000030, 0x4000031, 0x4000026, 0x4000102,
    0x5000003, 0x5000007, 0x3000042, 0x3000048, 0x1D,      0x1C,      0xF8,      0x40000F6,
    0x40000F7, 0x40000F8, 0x40000F9, 0x40000FA, 0x4000117, 0x4000118, 0x400011A, 0x4000116,
    0x4000119, 0x4000029, 0x400011B, 0x5000005, 0x5000006, 0x5000180,
};
constexpr u32 kPlayerLine = 7;

}  // namespace

/// A bound enemy soldier of variant 40 on the rig's flat stage with its think stepped after each frame,
/// and the local player's test human on the player line.
class SoldierScenarioTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;  // every random number is 10
        writeChainLayout("tool\\Havok\\Constraint\\hm40", 2);
        for (const char* motion :
             {"motion\\hm\\hm00\\hm00_01", "motion\\hm\\hm00\\hm00_02", "motion\\hm\\hmE0\\hmE0",
              "motion\\hm\\hm00\\hm00_motion", "motion\\hm\\hm40\\hm40_00", "motion\\hm\\hm40\\hm40_03"})
            writeMotion(motion);
        for (u32 id : kSharedEffects)
            writeEffects({id});
        writeEffects({0x0600008D, 0x00000019, 0x000000FD});
        writeModel("model\\om\\omc003\\omc003", 1);
        writeModel("model\\hm\\hm62\\hm62", 30);
        writeCollision("collision\\hm\\hm00\\hm00");
        writeCollision("collision\\hm\\hm40\\hm40");
        writeSound("HM_COMMON\\HM_COMMON_00\\HM_COMMON_00", 40);
        writeSound("HM\\HM_4000\\HM_4000", 8);
        writeSound("MT_FOOT\\MT_FOOT_HM40\\MT_FOOT_HM40", 8);
        for (char set = '0'; set <= '4'; ++set) {
            const std::string name = std::string("HM400") + set + "_VOICE";
            writeSound("HM_VOICE\\" + name + "\\" + name, 70);
        }

        mpSlot = cPlayer::activate(0);
        ASSERT_NE(mpSlot, nullptr);
        mpPlayer = new TestFighter;
        mpPlayer->mGroup = uCharacter::GroupHuman;
        mpPlayer->mControlStatus = uCharacter::ControlPlayer;
        mpPlayer->mLife = mpPlayer->mLifeMax = 100.0f;
        mpPlayer->mUCharFlag0 |= uCharacter::Flag0NoCull;
        mpPlayer->setState(cUnit::StateAlive);
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 800.0f));
        ASSERT_TRUE(sUnit::spInstance->addUnit(kPlayerLine, mpPlayer));
        mpControl = std::make_unique<uCtrlPlayer>();
        mpControl->mpChar = mpPlayer;
        mpSlot->mpCtrlPl = mpControl.get();

        mpSoldier = place<uHm40>(ZeVector3());
        mpSoldier->setControlStatus(uCharacter::ControlEnemy);
        mpThink = std::make_unique<cThinkEmHm40>();
    }
    void TearDown() override {
        mpThink.reset();
        mpSlot->mpCtrlPl = nullptr;
        mpControl.reset();
        while (cUnit* unit = sUnit::spInstance->getLine(kPlayerLine).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        mpMain->mSystemFlag &= ~sVelderMain::SystemBenchmark;
        OmTestRig::TearDown();
    }
    /// One rig frame, then one think step.
    void step() {
        frame();
        mpThink->think(mpSoldier);
    }
    /// The soldier's senses: sight 3000 over the half circle in front, detection 300, given up after 10
    /// unseen frames, no territory.
    void setSenses() {
        cCharParam& block = mpSoldier->mCharParam;
        block.mViewRange = 3000;
        block.mViewAngle = 2048;
        block.mDetectionRange = 300;
        block.mLostTimeLimit = 10;
        block.mTerritory = -1;
        mpSoldier->mpCharParam = &block;
    }

    cPlayer* mpSlot = nullptr;
    TestFighter* mpPlayer = nullptr;
    std::unique_ptr<uCtrlPlayer> mpControl;
    uHm40* mpSoldier = nullptr;
    std::unique_ptr<cThinkEmHm40> mpThink;
};

TEST_F(SoldierScenarioTest,
       aSoldierStartsOnItsFirstLiveFrameFightsThePlayerInSightAndAlertsWhenHeSlipsBehindIt) {
    mpThink->think(mpSoldier);
    EXPECT_EQ(mpThink->mThinkMode, E::ModeStart) << "not yet bound";

    step();
    ASSERT_EQ(mpSoldier->getState(), cUnit::StateAlive);
    ASSERT_EQ(mpSoldier->mRno0, uCharacter::RoutineUpdate);
    EXPECT_EQ(mpThink->mThinkMode, E::ModeStandby) << "the first live step starts";
    setSenses();

    u32 frames = 0;
    while (mpThink->mThinkMode != E::ModeBattle && frames < 60) {
        step();
        ++frames;
    }
    ASSERT_EQ(mpThink->mThinkMode, E::ModeBattle) << "the player stands in the open in front";
    EXPECT_EQ(mpThink->mpTarget, mpPlayer);

    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, -1500.0f));
    bool alerted = false;
    for (u32 f = 0; f < 30 && !alerted; ++f) {
        step();
        EXPECT_NE(mpThink->mThinkMode, E::ModeSearch) << f;
        alerted = mpThink->mThinkMode == E::ModeAlert;
    }
    EXPECT_TRUE(alerted) << "a soldier losing its target in battle alerts";
}

/// The same stage with a fixed wall 6 m wide and 6 m high, 40 cm thick, standing 4 m in front of the
/// soldier across the floor.
class SoldierWallScenarioTest : public SoldierScenarioTest {
protected:
    void SetUp() override {
        SoldierScenarioTest::SetUp();
        cPhysicsPackWriter writer;
        writer.setWorld({{0.0f, -9.8f, 0.0f}, 15000.0f, 0.1f, 4, 0, 1});
        const ZeFloat3 vertices[] = {{0, 0, 0}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {-10, 0, -10}};
        const u32 indices[] = {0, 2, 1, 0, 2, 3, 0, 4, 3, 0, 1, 4};
        const u32 floor = writer.addSystem();
        cPhysicsPackWriter::BodyDesc fixed;
        fixed.mUserData = 7;  // as the rig's floor
        writer.addBody(floor, fixed, writer.mesh(vertices, 5, indices, 4));
        fixed.mPosition = {0.0f, 3.0f, 4.0f};
        writer.addBody(floor, fixed, writer.box({3.0f, 3.0f, 0.2f}, 0.01f));
        sHavok::spInstance->destroyWorld();  // it read the rig's stage in place
        mpStage->mImage = writer.finish();   // the rig frees it while the main object's heaps exist
        ASSERT_TRUE(sHavok::spInstance->loadPhysicsData(mpStage->mImage.data(), u32(mpStage->mImage.size())));
    }
    /// Steps until the think is in `mode` or `limit` steps have run; whether it got there.
    bool stepUntil(u32 mode, u32 limit) {
        for (u32 f = 0; f < limit; ++f) {
            if (mpThink->mThinkMode == mode)
                return true;
            step();
        }
        return mpThink->mThinkMode == mode;
    }
};

TEST_F(SoldierWallScenarioTest, aSoldierAlertsWhileAWallHidesThePlayerAndFightsHimInTheOpen) {
    step();
    ASSERT_EQ(mpThink->mThinkMode, E::ModeStandby);
    setSenses();
    const ZeVector3 hidden(0.0f, 0.0f, 800.0f);
    const ZeVector3 open(700.0f, 0.0f, 800.0f);
    ASSERT_TRUE(sHavok::spInstance->isRayBlocked(ZeVector3(0.0f, 150.0f, 0.0f), hidden));
    ASSERT_FALSE(sHavok::spInstance->isRayBlocked(ZeVector3(0.0f, 150.0f, 0.0f), open));

    ASSERT_TRUE(stepUntil(E::ModeAlert, 30)) << "the search finds the player but cannot see him";
    EXPECT_EQ(mpThink->mpTarget, mpPlayer);
    for (u32 f = 0; f < 60; ++f) {
        step();
        ASSERT_EQ(mpThink->mThinkMode, E::ModeAlert) << "the wall hides the player, frame " << f;
    }

    mpPlayer->setPos(open);
    ASSERT_TRUE(stepUntil(E::ModeBattle, 60)) << "the player stepped out beside the wall";
    EXPECT_EQ(mpThink->mpTarget, mpPlayer);

    mpPlayer->setPos(hidden);
    bool alerted = false;
    for (u32 f = 0; f < 30 && !alerted; ++f) {
        step();
        EXPECT_NE(mpThink->mThinkMode, E::ModeSearch) << f;
        alerted = mpThink->mThinkMode == E::ModeAlert;
    }
    EXPECT_TRUE(alerted) << "the player hid behind the wall again";
}
