#pragma once
// The player thinks' tests: the local player of slot 0 with its character and its camera controller,
// whose camera looks at the origin from +Z.
#include "CharacterServicesSupport.h"
#include "sInfoManager.h"
#include "uCtrlCamera.h"
#include "uFreeCamera.h"

#include <memory>

class PlayerSlotTest : public CharacterServicesTest {
protected:
    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpChar = makePlayer(0, {0, 0, 0});
        mpChar->mGroup = uCharacter::GroupHuman;
        mpChar->mLife = mpChar->mLifeMax = 100.0f;
        mpSlot = cPlayer::getLocal();
        ASSERT_NE(mpSlot, nullptr);
        mpCamera = std::make_unique<uFreeCamera>();
        mpCamera->setState(cUnit::StateAlive);
        mpControl = std::make_unique<uCtrlCamera>();
        mpControl->setState(cUnit::StateAlive);
        mpControl->mpCam = mpCamera.get();
        mpControl->mRotLimit = true;
        mpSlot->mpCtrlCam = mpControl.get();
        look({0, 0, 1000}, {0, 0, 0});
    }
    void TearDown() override {
        mpSlot->mpCtrlCam = nullptr;
        mpSlot->mpPda = nullptr;
        mpControl.reset();
        mpCamera.reset();
        setControlType(0);
        CharacterServicesTest::TearDown();
    }
    void look(const ZeVector3& eye, const ZeVector3& target) {
        mpCamera->mCameraPos = eye;
        mpCamera->mTargetPos = target;
    }
    /// The left stick along (x, 0, z) of the pad copy at `magnitude`.
    void stick(const ZeVector3& dir, s32 magnitude) {
        mpSlot->mPad.mDir[0] = dir;
        mpSlot->mPad.mMagnitude[0] = magnitude;
    }
    /// One frame of the pad words: `on` held, the pressed word from the frame before.
    void pad(u32 on) {
        mpSlot->mPad.mTrg = on & ~mpSlot->mPad.mOn;
        mpSlot->mPad.mOn = on;
    }
    static void setControlType(u32 type) { sInfoManager::spInstance->mConfig.mTmpData.mCtrlType = type; }
    static u16 request(u8 mode, u8 action) { return u16(mode | action << 8); }

    TestFighter* mpChar = nullptr;
    cPlayer* mpSlot = nullptr;
    std::unique_ptr<uFreeCamera> mpCamera;
    std::unique_ptr<uCtrlCamera> mpControl;
};
