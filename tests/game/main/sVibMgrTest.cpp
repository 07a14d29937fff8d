/*
 * Checks how vibration and camera shake requests compete and where the winners go. A request only
 * fills a pending record, one each for local and world requests of the pad and the camera. The
 * manager's move then picks between local and world, hands the result to the pad's channel or the
 * camera's shake list, and clears the records. The tests therefore read the records before a move
 * and the pad or camera after it.
 */
#include "sVibMgr.h"
#include "TestPadDriver.h"
#include "VelderTestMain.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderNetwork.h"
#include "sVelderPad.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"

#include <gtest/gtest.h>

namespace {

/// The vibration manager with a pad in use and a local player at the origin with a camera controller.
struct VibFixture {
    // The members are built in declaration order, so the driver exists before the pad that takes
    // it.
    TestPadDriver mDriver;
    sUnit* mpUnits = new sUnit;
    sVelderNetwork* mpNetwork = new sVelderNetwork;
    sAreaManager* mpAreas = new sAreaManager;
    sVelderPad* mpPad = new sVelderPad(mDriver);
    sVibMgr* mpVib = new sVibMgr;
    uCharacter mCharacter;
    cPlayer* mpSlot = nullptr;

    VibFixture() {
        mpAreas->move();  // the first move makes the player slots
        cPlayer::resetAll();
        mpSlot = cPlayer::activate(0);
        // The slot gets its controllers first, because the character is attached to the player
        // controller they include.
        mpSlot->createControllers(0);
        mpSlot->mpCtrlPl->mpChar = &mCharacter;
    }
    ~VibFixture() {
        // The character is a member of this fixture and not owned by the controller, so it is
        // detached before the systems are deleted in the reverse of their creation order.
        mpSlot->mpCtrlPl->mpChar = nullptr;
        delete mpVib;
        delete mpPad;
        delete mpAreas;
        delete mpNetwork;
        delete mpUnits;
    }
    const ZeVibChannel::Slot& lowSlot() { return mpPad->getPad(0).mVibLow.mSlot[0]; }
    const ZeVibChannel::Slot& highSlot() { return mpPad->getPad(0).mVibHigh.mSlot[0]; }
};

}  // namespace

// A pending local request gives way only to a higher priority. A pending world request gives way
// to one that is nearer or has a higher priority, so at 50 units and priority 5 it survives the
// request at 60 and loses to the one at 40, even with priority 4.
TEST(VibMgr, equalPrioritiesKeepTheFirstLocalOrTheNearerWorldRequest) {
    VibFixture fixture;
    sVibMgr& vib = *fixture.mpVib;
    vib.requestPadLocal(0, 100, 0, 30, 5);
    vib.requestPadLocal(0, 200, 0, 30, 5);
    EXPECT_EQ(vib.mPadLocal.startValue, 100u);
    vib.requestPadLocal(0, 300, 0, 30, 6);
    EXPECT_EQ(vib.mPadLocal.startValue, 300u);

    vib.requestPadWorld(0, 1000, 0, 30, {50.0f, 0.0f, 0.0f}, 5, -1.0f);
    vib.requestPadWorld(0, 2000, 0, 30, {60.0f, 0.0f, 0.0f}, 5, -1.0f);
    EXPECT_EQ(vib.mPadWorld.startValue, 1000u);
    vib.requestPadWorld(0, 3000, 0, 30, {40.0f, 0.0f, 0.0f}, 4, -1.0f);
    EXPECT_EQ(vib.mPadWorld.startValue, 3000u);  // nearer, at a lower priority
    vib.requestPadWorld(0, 4000, 0, 30, {90.0f, 0.0f, 0.0f}, 6, -1.0f);
    EXPECT_EQ(vib.mPadWorld.startValue, 4000u);  // farther, at a higher priority
    vib.requestPadLocal(0, 1, 0, 0, 9);          // no time: ignored
    EXPECT_EQ(vib.mPadLocal.startValue, 300u);
}

TEST(VibMgr, worldRequestsWeakenWithDistanceBeyondTheirRange) {
    VibFixture fixture;
    sVibMgr& vib = *fixture.mpVib;
    const struct {
        f32 distance;
        f32 range;
        u16 start;
        f32 scale;
    } cases[] = {{100.0f, 100.0f, 1000, 2.0f},
                 {200.0f, 100.0f, 500, 1.0f},
                 {50.0f, 100.0f, 1000, 2.0f},
                 {400.0f, -1.0f, 1000, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        // The records must be emptied for each case, or the farther request of the second case
        // would lose to the one left from the first at the same priority.
        vib.mPadWorld = {};
        vib.mCamWorld = {};
        vib.requestPadWorld(0, 1000, 1000, 30, {0.0f, 0.0f, c.distance}, 1, c.range);
        vib.requestCamWorld({1.0f, 0.0f, 0.0f}, 10, 2.0f, {0.0f, 0.0f, c.distance}, 1, c.range);
        EXPECT_EQ(vib.mPadWorld.startValue, c.start);
        EXPECT_EQ(vib.mPadWorld.endValue, c.start);
        EXPECT_FLOAT_EQ(vib.mCamWorld.scale, c.scale);
    }
}

TEST(VibMgr, theWinnerReachesItsChannelAndTheCameraAndEveryRequestIsCleared) {
    VibFixture fixture;
    sVibMgr& vib = *fixture.mpVib;
    uCtrlCamera& camera = *fixture.mpSlot->mpCtrlCam;
    vib.requestPadLocal(0, 0x4000, 0x2000, 60, 1);
    vib.requestCamLocal({0.0f, 2.0f, 0.0f}, 12, 0.5f, 1);
    vib.move();
    // 60 frames at 60 frames a second: one second.
    EXPECT_TRUE(fixture.lowSlot().mIsActive);
    // The channel keeps its value with 8 fractional bits and counts the time in milliseconds. The
    // slope is the change for each millisecond: -8192 * 256 / 1000, cut to -2097.
    EXPECT_EQ(fixture.lowSlot().mValue, 0x4000 * 256);
    EXPECT_EQ(fixture.lowSlot().mRemaining, 1000);
    EXPECT_EQ(fixture.lowSlot().mSlope, (0x2000 - 0x4000) * 256 / 1000);
    EXPECT_FALSE(fixture.highSlot().mIsActive);
    // The shake's entry holds half the vector.
    const uCtrlCamera::Quake& quake = camera.mQuakeCtrl.mQuake[0];
    EXPECT_EQ(quake.mVec, ZeVector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(quake.mTimer, 12.0f);
    EXPECT_EQ(quake.mDesScale, 0.5f);
    EXPECT_EQ(camera.mQuakeCtrl.mQuake[1].mTimer, 0.0f);
    EXPECT_FALSE(vib.mPadLocal.isSet || vib.mCamLocal.isSet);

    // A world request of at least the local priority wins; level 2 goes to the second channel.
    vib.requestPadLocal(0, 100, 100, 30, 3);
    vib.requestPadWorld(2, 0x6000, 0, 30, {}, 3, -1.0f);
    vib.move();
    EXPECT_TRUE(fixture.highSlot().mIsActive);
    EXPECT_EQ(fixture.highSlot().mValue, 0x6000 * 256);
    // The losing local request is dropped and takes no other slot of the first channel.
    EXPECT_FALSE(fixture.mpPad->getPad(0).mVibLow.mSlot[1].mIsActive);
}

TEST(VibMgr, withTheOptionOffPadRequestsAreIgnoredWhileShakesGoOn) {
    VibFixture fixture;
    sInfoManager info;
    sVibMgr& vib = *fixture.mpVib;
    info.mConfig.mTmpData.mIsVib = 0;
    // The change flag makes the next move read the option again, and that move clears the flag, so
    // the option has to be written before it.
    info.mConfigChange = sVibMgr::kVibrationChanged;
    vib.move();
    EXPECT_FALSE(vib.mIsPadVib);
    EXPECT_EQ(info.mConfigChange, 0u);
    // With the option off, the request is refused on arrival and leaves nothing pending.
    vib.requestPadLocal(0, 100, 100, 30, 1);
    EXPECT_FALSE(vib.mPadLocal.isSet);
    vib.requestCamLocal({1.0f, 0.0f, 0.0f}, 5, 1.0f, 1);
    vib.move();
    EXPECT_EQ(fixture.mpSlot->mpCtrlCam->mQuakeCtrl.mQuake[0].mTimer, 5.0f);

    vib.stopPad();
    vib.move();
    EXPECT_TRUE(fixture.mpPad->getPad(0).Input_attr & sPad::AttrNoVibration);
    vib.resumePad();
    vib.move();
    EXPECT_FALSE(fixture.mpPad->getPad(1).Input_attr & sPad::AttrNoVibration);
    // The state is set by hand so that the reset in stopCam can be seen.
    fixture.mpSlot->mpCtrlCam->mQuakeCtrl.mRno = 1;
    vib.stopCam();
    EXPECT_EQ(fixture.mpSlot->mpCtrlCam->mQuakeCtrl.mRno, 0u);
    // After stopCam, new shake requests are refused too.
    vib.requestCamLocal({1.0f, 0.0f, 0.0f}, 5, 1.0f, 1);
    EXPECT_FALSE(vib.mCamLocal.isSet);
}

TEST(VibMgr, benchmarkModeStartsNoVibrationAndStillClearsTheRequests) {
    // The start values are the opposite of what is expected, so a reading that was not taken fails
    // the test. The results are copied out because the systems go with the main object before the
    // checks.
    struct Reading {
        bool active = true;
        bool cleared = false;
    } r;
    {
        auto* main = new VelderTestMain;
        main->setSystemFlag(sVelderMain::SystemBenchmark);
        sVibMgr::spInstance->requestPadLocal(0, 100, 100, 30, 1);
        sVibMgr::spInstance->move();
        r.active = sPad::spInstance->getPad(0).mVibLow.mSlot[0].mIsActive != 0;
        r.cleared = !sVibMgr::spInstance->mPadLocal.isSet;
        delete main;
    }
    EXPECT_FALSE(r.active);
    EXPECT_TRUE(r.cleared);
}
