// The flier of model 08 over the data the build makes for the program, as the quay places it: hovering
// where it is set, fighting from there with its think.
#include "../GharlRig.h"
#include "SbcBuilder.h"
#include "cPlayer.h"
#include "rCollision.h"
#include "uCtrlEnemy.h"
#include "uCtrlPlayer.h"
#include "uGh08.h"
#include "uHm00.h"
#include "uShellEffectA8.h"
#include "uShellModelA8.h"
#include "uShellModelBC.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr f32 kHoverHeight = 1800.0f;
constexpr u32 kFloorAttr = 0x1000;  // as the stage's ground

}  // namespace

class Gh08DataTest : public GharlResourceTest {
protected:
    void SetUp() override {
        GharlResourceTest::SetUp();
        mpMain->getResource()->setRootDirectory((std::string("Z:") + HV_DATA_FOLDER).c_str());
        sDvdQueue::spInstance->mArchiveAllMode = true;
        SbcBuilder floor;
        floor.addPart();
        floor.addQuad({-8000, 0, -8000}, {-8000, 0, 8000}, {8000, 0, 8000}, {8000, 0, -8000}, kFloorAttr);
        mpFloor = new rCollision;
        ASSERT_TRUE(floor.load(*mpFloor));
        ASSERT_NE(sCollision::spInstance->addList(mpFloor, 3, false), nullptr);
    }
    void TearDown() override {
        if (cPlayer* slot = cPlayer::getLocal())
            slot->mpCtrlPl = nullptr;
        mpPlayerControl.reset();
        sCollision::spInstance->clearLists();
        mpFloor->release();
        GharlResourceTest::TearDown();
    }
    /// The flier as the quay sets it: over the floor, fighting where it is placed, every file of its chain
    /// bound.
    uGh08* flier() {
        auto* unit = OmTestRig::place<uGh08>(ZeVector3(0.0f, kHoverHeight, 0.0f));
        unit->setUserWork(11, 1);
        unit->setControlStatus(uCharacter::ControlEnemy);
        frame(2);
        EXPECT_EQ(unit->getState(), cUnit::StateAlive) << "every file of its chain found";
        return unit;
    }
    /// The local player's soldier on the floor `distance` ahead of the flier, facing it.
    uHm00* soldier(f32 distance) {
        cPlayer* slot = cPlayer::activate(0);
        EXPECT_NE(slot, nullptr);
        auto* unit = OmTestRig::place<uHm00>(ZeVector3(0.0f, 0.0f, distance));
        sUnit::spInstance->removeUnit(unit);
        EXPECT_TRUE(sUnit::spInstance->addUnit(kPlayerLine, unit));  // where thinks look for players
        unit->setControlStatus(uCharacter::ControlPlayer);
        unit->setAngleY(kZePi);
        mpPlayerControl = std::make_unique<uCtrlPlayer>();
        mpPlayerControl->mpChar = unit;
        mpPlayerControl->setState(cUnit::StateAlive);
        if (slot)
            slot->mpCtrlPl = mpPlayerControl.get();
        return unit;
    }
    /// The flier's think bound to it.
    void think(uGh08* unit) {
        auto* brain = new uCtrlEnemy;
        brain->mpChar = unit;
        brain->bindThink();
        ASSERT_NE(brain->mpThink, nullptr);
        ASSERT_TRUE(sUnit::spInstance->addUnit(kControlLine, brain));
    }

    rCollision* mpFloor = nullptr;
    std::unique_ptr<uCtrlPlayer> mpPlayerControl;
};

TEST_F(Gh08DataTest, thePlacedFlierStartsVisibleAndHoversWhereItIsSetBeatingItsWings) {
    uGh08* unit = flier();
    EXPECT_TRUE(unit->isTrans()) << "the individual that fights where it is set starts seen";
    for (u32 flap = 0; flap < uGh08::kWingFlapNum; ++flap)
        EXPECT_TRUE(unit->mWingFlap[flap].mIsInit) << "flap " << flap << ": its figure has every wing joint";
    // Its hover beats the wings: the right wing's first joint turns over the hover's beat.
    const uModel::Joint* wing = unit->getJoint(28);
    ASSERT_NE(wing, nullptr);
    f32 least = 1.0f, most = -1.0f;
    for (u32 f = 0; f < 120; ++f) {
        frame();
        ASSERT_EQ(unit->getState(), cUnit::StateAlive);
        EXPECT_NEAR(unit->getPos().y, kHoverHeight, 1.0f) << "frame " << f;
        least = std::min(least, wing->mQuat.z);
        most = std::max(most, wing->mQuat.z);
    }
    EXPECT_GT(most - least, 0.2f);
}

TEST_F(Gh08DataTest, itsThinkTurnsItToTheSoldierAndItsShotsTakeTheSoldiersLife) {
    uHm00* target = soldier(3000.0f);
    uGh08* unit = flier();
    unit->setAngleY(kZePi * 0.5f);  // side on to the soldier
    think(unit);
    frame(2);
    ASSERT_EQ(target->getState(), cUnit::StateAlive);
    const f32 life = target->mLife;
    bool isShot = false;
    for (u32 f = 0; f < 1500 && target->mLife == life; ++f) {
        frame();
        isShot = isShot || !unitsOf<uShellEffectA8>().empty() || !unitsOf<uShellModelA8>().empty() ||
                 !unitsOf<uShellModelBC>().empty();
    }
    EXPECT_TRUE(isShot);
    EXPECT_LT(target->mLife, life);
    // Facing the soldier: its forward axis points along +z.
    const ZeVector3 forward = unit->getWorldMatrix(-1)->row(2);
    EXPECT_GT(forward.z, 0.8f * std::sqrt(forward.x * forward.x + forward.z * forward.z));
    EXPECT_EQ(unit->getState(), cUnit::StateAlive);
}
