// The wandering salvo bomb on the shared device: its arming delay, the impacts that change nothing, the
// fixed-random wandering and the explosion near the aim point's height.
#include "uShellModel11.h"
#include "CollisionTestSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "SbcBuilder.h"
#include "cHitParam.h"
#include "sVelderMain.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Flies real bombs through their three actions, flying, wandering and exploding, and checks when
// each one gives way to the next. An action is requested in one frame and entered in the following
// one, so requestedAction shows what a frame decided and mRno2 what it ran. Tests skip the long
// flight by placing the bomb with setPos after its first frame. The height of the aim point
// matters throughout: a bomb not above it explodes as soon as it wanders, so tests that must avoid
// this aim far below.
class ShellModel11Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\sh11\\sh11");
        mpSe = writeSound("SH\\SH_1142\\SH_1142", 2);
        writeEffects({uShellModel11::kBlastEffect, uShellModel11::kImpactEffect});
        ASSERT_TRUE(uShellModel11::requestResources());
    }
    void TearDown() override {
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
        uShellModel11::releaseResources();
        sVelderMain::getInstance()->mSystemFlag &= ~u32(sVelderMain::SystemBenchmark);
        dropStageMesh();
        mpSe = nullptr;
        OmTestRig::TearDown();
    }
    /// A bomb fired as its mech fires it, from `start` along +z.
    uShellModel11* fire(const ZeVector3& start, const ZeVector3& aim) {
        // The launch direction is +z whatever the aim, so the aim's height can vary without
        // turning the bomb.
        auto* bomb = new uShellModel11(start, aim, ZeVector3(0, 0, 1), nullptr, nullptr);
        bomb->setControlStatus(uCharacter::ControlEnemy);
        sUnit::spInstance->addUnit(uShellModel::kMoveLine, bomb);
        return bomb;
    }
    u32 plays(s32 no) const { return playCount(mpSe, no); }
    // Yaw is measured from +z towards +x and ignores the height: (0, 0, 1) gives 0 and (1, 0, 0)
    // gives 90.
    static f32 yawDegrees(const ZeVector3& v) { return std::atan2(v.x, v.z) * 57.29578f; }
    rSoundRequest* mpSe = nullptr;
};

TEST_F(ShellModel11Test, aBombShotInItsFirstTwentyFramesIsUnaffected) {
    uShellModel11* bomb = fire(ZeVector3(0, 5000, 0), ZeVector3(0, 0, 5000));
    frame(2);
    EXPECT_FALSE(bomb->mHit.getNode(1)->mEntry) << "out of the hit tests";
    // The hit arrives while the bomb is still arming and must leave no request behind; the same
    // call is repeated after the delay.
    bomb->receiveHit(nullptr, nullptr, nullptr);
    EXPECT_NE(requestedAction(*bomb), uShellModel11::ActExplode);
    bomb->mRange = 100000.0f;
    // With the two frames above this makes 22, just past the twenty of the delay.
    frame(20);
    EXPECT_TRUE(bomb->mHit.getNode(1)->mEntry);
    bomb->receiveHit(nullptr, nullptr, nullptr);
    EXPECT_EQ(requestedAction(*bomb), uShellModel11::ActExplode);
}

TEST_F(ShellModel11Test, aStageContactReportedByTheScanOnlyPlaysTheImpact) {
    uShellModel11* bomb = fire(ZeVector3(0, 5000, 0), ZeVector3(0, 0, 5000));
    frame();
    // The launch's own effects and sounds are dropped, because the comparison below is with the
    // whole list.
    takeEffects(kEffectLine);
    takeSounds();
    bomb->onHitGeometry(bomb->getPos(), ZeVector3(0, 1, 0), 0x1000, 0);
    const std::vector<std::string> effects = takeEffects(kEffectLine);
    // Comparing the full list also proves that no blast effect came with the impact.
    EXPECT_EQ(effects, std::vector<std::string>{effectFile(uShellModel11::kImpactEffect)});
    EXPECT_EQ(plays(1), 1u);
    // One more frame would enter an explosion had the contact requested it.
    frame();
    EXPECT_EQ(bomb->mRno2, uShellModel11::ActFly);
    EXPECT_NE(requestedAction(*bomb), uShellModel11::ActExplode);
}

TEST_F(ShellModel11Test, underTheFixedRandomFlagEveryRerollTurnsTenDegreesAtSpeedTen) {
    sVelderMain::getInstance()->mSystemFlag |= sVelderMain::SystemBenchmark;
    // At 50000 above the aim's height the bomb cannot come near it during the test, so only the
    // wandering is seen.
    uShellModel11* bomb = fire(ZeVector3(0, 50000, 0), ZeVector3(0, 0, 5000));
    frame();
    bomb->setPos(ZeVector3(0, 50000, 800));
    // The first of these frames requests the wandering and the second enters it.
    frame(2);
    ASSERT_EQ(bomb->mRno2, uShellModel11::ActWander);
    EXPECT_EQ(bomb->mMoveTimer, 300.0f - 0.0f) << "reset when the wandering starts";
    std::vector<f32> yaws;
    for (u32 n = 0; n < 20; ++n) {
        const f32 yaw = yawDegrees(bomb->mDir);
        // Equal headings in a row are stored once, so 10, 10, 20, 20 becomes 10, 20 and each entry
        // stands for one reroll.
        if (yaws.empty() || std::fabs(yaws.back() - yaw) > 1e-3f)
            yaws.push_back(yaw);
        EXPECT_NEAR(std::hypot(bomb->mSpd.x, bomb->mSpd.z), 10.0f, 1e-3f);
        frame();
    }
    // Fewer than three headings would let the loop below pass without showing a steady turn.
    ASSERT_GE(yaws.size(), 3u);
    // The first entry is already 10, not 0, so the first reroll comes as the wandering starts; the
    // third is 30.
    for (size_t i = 0; i < yaws.size(); ++i)
        EXPECT_NEAR(yaws[i], 10.0f * f32(i + 1), 1e-2f) << i;
}

TEST_F(ShellModel11Test, aBombAimedAboveItsLaunchHeightExplodesOnItsFirstWanderingFrame) {
    // The bomb is at 500 and its aim at 600, so it is below the aim's height from the start.
    uShellModel11* bomb = fire(ZeVector3(0, 500, 0), ZeVector3(0, 600, 5000));
    frame();
    bomb->setPos(ZeVector3(0, 500, 800));
    frame();
    EXPECT_EQ(requestedAction(*bomb), uShellModel11::ActWander);
    // The wandering is entered here and, in the same frame, already asks for the explosion.
    frame();
    EXPECT_EQ(bomb->mRno2, uShellModel11::ActWander);
    EXPECT_EQ(requestedAction(*bomb), uShellModel11::ActExplode);
    // Drained so that the frame entering the explosion has to account for the blast effect alone.
    takeEffects(kEffectLine);
    frame();
    EXPECT_EQ(bomb->mRno2, uShellModel11::ActExplode);
    EXPECT_EQ(takeEffects(kEffectLine), std::vector<std::string>{effectFile(uShellModel11::kBlastEffect)});
    // The bomb's own address is the group, so no other bomb shares it.
    EXPECT_EQ(bomb->mHit.getNode(0)->mGroup, reinterpret_cast<uintptr_t>(bomb))
        << "its own node is the blast";
    EXPECT_FLOAT_EQ(bomb->mHit.getNode(0)->mRadius, 40.0f);
    EXPECT_FALSE(bomb->getAttr() & cUnit::AttrTrans) << "hidden by the draw flag";
    EXPECT_TRUE(bomb->isDrawEnable());
    frame(12);
    EXPECT_NE(bomb->getState(), cUnit::StateAlive);
}

TEST_F(ShellModel11Test, itsOwnSweepOrAUnitContactSetsItOff) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0.0f, 0.0f, 5000.0f, 0.0f, false, 0x1000);
    ASSERT_NO_FATAL_FAILURE(addStageMesh(builder, 2));
    // The aim lies 1000 below the floor, so the height rule cannot set the bomb off before the
    // sweep does.
    uShellModel11* bomb = fire(ZeVector3(0, 500, 0), ZeVector3(0, -1000, 5000));
    frame();
    bomb->setPos(ZeVector3(0, 5, 0));
    // From a height of 5 a step of 20 down would end at -15, so the sweep has to cross the floor
    // at 0.
    bomb->mSpd = ZeVector3(0, -20, 0);
    frame();
    EXPECT_EQ(requestedAction(*bomb), uShellModel11::ActExplode) << "the sweep met the floor";
    EXPECT_NEAR(bomb->getPos().y, 0.0f, 1e-2f) << "at the hit point";
    // The stored vector is the floor's normal, pointing up.
    EXPECT_NEAR(bomb->mExplosionVec.y, 1.0f, 1e-4f);
    EXPECT_EQ(length(bomb->mSpd), 0.0f);
    uShellModel11* other = fire(ZeVector3(0, 5000, 0), ZeVector3(0, 0, 5000));
    frame();
    cHitTree::Node body;
    cHitTree::Node* attack = other->mHit.getNode(0);
    other->onAttackContact(attack, &body, nullptr);
    // The same call is made twice, and only the damage node in the attack block differs between
    // them.
    EXPECT_NE(requestedAction(*other), uShellModel11::ActExplode) << "no damage node met";
    attack->getAtckParam()->mpDmgNode = &body;
    other->onAttackContact(attack, &body, nullptr);
    // The local node dies with this test while the bomb stays on the line until TearDown, so the
    // pointer must not remain.
    attack->getAtckParam()->mpDmgNode = nullptr;
    EXPECT_EQ(requestedAction(*other), uShellModel11::ActExplode);
}

}  // namespace
