#include "FighterTestSupport.h"
#include "OmTestRig.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uWp02.h"

#include <utility>
#include <vector>

namespace {

constexpr u32 kEyeJoint = 10;
constexpr f32 kJointStep = 10.0f;  // the rig's chain models: each joint this far above the one before
const u8 kJointTable[16] = {};     // every weapon slot on joint 0

}  // namespace

/// A rifle bound from the files the rig writes at its class's paths, held by the local player's soldier,
/// whose model has the eye joint, with the player's camera.
class WeaponRigTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        writeModel("model\\wp\\wp02\\wp02", 3);
        writeMotion("motion\\wp\\wp02\\wp02");
        writeCollision("collision\\wp\\wp02\\wp02");
        mpBank = writeSound("WP\\WP_0200\\WP_0200", 40);
        writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 8);
        for (const char* model : {"model\\om\\om8201\\om8201", "model\\om\\om8206\\om8206",
                                  "model\\om\\om8202\\om8202", "model\\sh\\sh17\\sh17"})
            writeModel(model, 1);
        // The rifle's effects, then its bullet's.
        writeEffects({0x0200003F, 0x02000064, 0x05000199, 0x050000FF, 0x00000012, 0x0B000004, 0x03000019,
                      0x040000CD, 0x040000CE, 0x040000CF, 0x040000D0, 0x040000F2, 0x0000011A, 0x03000044,
                      0x0400014E, 0x0400014F});
        writeModel("chara\\soldier", kEyeJoint + 1);
    }
    void TearDown() override {
        if (cPlayer* slot = cPlayer::getLocal()) {
            slot->mpCtrlPl = nullptr;
            slot->mpCtrlCam = nullptr;
        }
        mpControl.reset();
        mpCamera.reset();
        OmTestRig::TearDown();
    }

    /// The soldier of `control` status at `position` (the local player's for status 1), holding a bound
    /// rifle in slot 0 past its equip step.
    uWp02* heldRifle(u8 control, const ZeVector3& position) {
        auto* soldier = new TestFighter;
        soldier->mGroup = uCharacter::GroupHuman;
        soldier->mControlStatus = control;
        soldier->mUCharFlag0 |= uCharacter::Flag0NoCull;
        soldier->setState(cUnit::StateAlive);
        soldier->setPos(position);
        soldier->mpWepJointTable = kJointTable;
        EXPECT_TRUE(soldier->loadModel("chara\\soldier"));
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, soldier));
        if (control == uCharacter::ControlPlayer) {
            cPlayer* slot = cPlayer::getLocal() ? cPlayer::getLocal() : cPlayer::activate(0);
            EXPECT_NE(slot, nullptr);
            mpControl = std::make_unique<uCtrlPlayer>();
            mpControl->mpChar = soldier;
            mpControl->setState(cUnit::StateAlive);
            slot->mpCtrlPl = mpControl.get();
            mpCamera = std::make_unique<uCtrlCamera>();
            mpCamera->setState(cUnit::StateAlive);
            slot->mpCtrlCam = mpCamera.get();
        }
        auto* rifle = zeCast<uWp02>(uCharacter::createByClassId(0x04020000));
        EXPECT_NE(rifle, nullptr);
        rifle->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, rifle));
        frame(2);
        EXPECT_EQ(rifle->getState(), cUnit::StateAlive) << "the rifle bound its files";
        soldier->equipWeapon(rifle, 0);
        frame();
        rifle->mTargetPos = position + ZeVector3(0.0f, 0.0f, 10000.0f);
        takeSounds();
        return rifle;
    }

    rSoundRequest* mpBank = nullptr;
    std::unique_ptr<uCtrlPlayer> mpControl;
    std::unique_ptr<uCtrlCamera> mpCamera;
};

TEST_F(WeaponRigTest, theRifleShotSoundFollowsTheZoomForTheLocalPlayerOnly) {
    const struct {
        const char* mName;
        u8 mControl;
        u8 mZoomLevel;
        s32 mSound;
    } cases[] = {{"the local player zoomed", uCharacter::ControlPlayer, 1, 30},
                 {"the local player", uCharacter::ControlPlayer, 0, 34},
                 {"an enemy zoomed", uCharacter::ControlEnemy, 1, 0},
                 {"an enemy", uCharacter::ControlEnemy, 0, 0}};
    for (const auto& c : cases) {
        uWp02* rifle = heldRifle(c.mControl, ZeVector3());
        rifle->mZoomLevel = c.mZoomLevel;
        rifle->fire();
        const std::vector<std::pair<const cResource*, s32>> expected = {{mpBank, c.mSound}};
        EXPECT_EQ(takeSounds(), expected) << c.mName;
        auto* soldier = zeCast<uCharacter>(rifle->getParent());
        ASSERT_NE(soldier, nullptr);
        soldier->kill();
        frame(2);
        takeEffects();
        if (cPlayer* slot = cPlayer::getLocal())
            slot->mpCtrlPl = nullptr;
    }
}

TEST_F(WeaponRigTest, firePointTwoStartsTheShotAtTheLocalPlayersEyeJoint) {
    const ZeVector3 position(100.0f, 0.0f, 50.0f);
    uWp02* rifle = heldRifle(uCharacter::ControlPlayer, position);
    ASSERT_EQ(rifle->mpParam->FirePoint, 2);
    auto* soldier = zeCast<uCharacter>(rifle->getParent());
    ASSERT_NE(soldier, nullptr);
    const uModel::Joint* eye = soldier->getJoint(kEyeJoint);
    ASSERT_NE(eye, nullptr);
    const ZeVector3 eyePos = eye->mWorldMat.translation();
    EXPECT_TRUE(nearVec(eyePos, position + ZeVector3(0.0f, kJointStep * kEyeJoint, 0.0f), 1e-3f));
    ZeVector3 origin;
    rifle->getAimPos(origin);
    EXPECT_TRUE(nearVec(origin, eyePos, 1e-4f));
    EXPECT_TRUE(nearVec(rifle->mAimPos, eyePos, 0.0f));
    ZeVector3 muzzle;
    rifle->getMuzzlePos(muzzle);
    mpCamera->mIsWideView = true;
    rifle->getAimPos(origin);
    EXPECT_TRUE(nearVec(origin, muzzle, 1e-4f)) << "the wide view shoots from the muzzle";
    mpCamera->mIsWideView = false;
    cPlayer::getLocal()->mpCtrlCam = nullptr;
    rifle->getAimPos(origin);
    EXPECT_TRUE(nearVec(origin, muzzle, 1e-4f)) << "without the player's camera";
}
