#include "cScrByNumber.h"
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "cEventExecute.h"
#include "cPlayer.h"
#include "cScr223.h"
#include "sAreaHit.h"
#include "sCollision.h"
#include "sVibMgr.h"
#include "uCtrlPlayer.h"
#include "uRealEventCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace stagetest;

namespace {

/// The local player in the game area's mission; scripts are made by class name as the stage makes them.
class ScrByNumberTest : public testing::Test {
protected:
    void SetUp() override {
        mpMain.reset(makeStageMain());
        ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
        ASSERT_NE(stageWaterScript(), nullptr);
        mpMission = cMissionBase::getRunning();
        mpMission->mpEventExecute = new cEventExecute;
        sAreaManager::getInstance()->move();  // the player slots
        cPlayer::resetAll();
        mpSlot = cPlayer::activate(0);
        ASSERT_NE(mpSlot, nullptr);
        mpSlot->createControllers(0);
        mpPlayer = new uCharacter;
        sUnit::spInstance->addUnit(12, mpPlayer);
        mpPlayer->setState(cUnit::StateAlive);
        mpSlot->mpCtrlPl->mpChar = mpPlayer;
    }
    void TearDown() override {
        mpScript.reset();
        mpSlot->mpCtrlPl->mpChar = nullptr;
        cPlayer::releaseAll();
        sAreaHit::spInstance->reset();
        sUnit::spInstance->cleanup();
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
        sAreaManager::getInstance();
    }
    /// The script class of `stage`, made and initialised in chapter `chapter`; null without one.
    cScr* make(u32 stage, u32 chapter = 1) {
        mpScript.reset();
        aVelderGame::mMissionStageNo = chapter << 20 | stage << 8;
        char name[16];
        std::snprintf(name, sizeof(name), "cScr%03X", stage);
        const ZeClassInfo* record = ZeClassInfo::findByName(name);
        if (!record)
            return nullptr;
        mpScript.reset(static_cast<cScr*>(ZeClassInfo::dynamicCast(record->create(), &cScr::sClassRecord)));
        if (mpScript)
            mpScript->init();
        return mpScript.get();
    }
    void setGameMode(s32 mode) { sAreaManager::getInstance()->mGameMode = mode; }

    std::unique_ptr<StageMain> mpMain;
    cMissionBase* mpMission = nullptr;
    cPlayer* mpSlot = nullptr;
    uCharacter* mpPlayer = nullptr;
    std::unique_ptr<cScr> mpScript;
};

}  // namespace

TEST_F(ScrByNumberTest, eachScriptsInitAddsTheStepsOfItsRow) {
    struct Case {
        u32 mStage;
        u32 mChapter;
        s32 mGameMode;
        ZeVector3 mStart;  // where the player stands afterwards
        f32 mRotY;
    };
    const ZeVector3 listStart{};  // where the script base leaves the player without a script list
    const Case cases[] = {
        {0x100, 1, 0, {-1049, -12800, 876}, 0.0f},
        {0x130, 3, 0, {-16012, -11511, 104953}, 0.0f},
        {0x130, 4, 0, {17232, -12636, 144155}, -2.268928f},
        {0x113, 1, 0, listStart, 0.0f},
        {0x113, 1, 2, {20941, -758, 1553}, 1.815143f},
        {0x622, 6, 2, {-840, 30000, -13800}, 3.12414f},
        {0x101, 1, 2, listStart, 0.0f},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << row.mStage << " chapter " << row.mChapter << " mode " << row.mGameMode);
        setGameMode(row.mGameMode);
        mpPlayer->setPos({1.0f, 2.0f, 3.0f});
        mpPlayer->setAngle({});
        ASSERT_NE(make(row.mStage, row.mChapter), nullptr);
        EXPECT_EQ(mpPlayer->getPos(), row.mStart);
        EXPECT_NEAR(mpPlayer->getAngle().y, row.mRotY, 1e-5f);
    }
    setGameMode(0);

    for (const auto& [stage, height] :
         {std::pair{0x102u, -18000.0f}, {0x104u, -21000.0f}, {0x106u, -18000.0f}, {0x141u, -17800.0f}}) {
        cScr* script = make(stage);
        ASSERT_NE(script, nullptr);
        EXPECT_TRUE(script->hasWater()) << std::hex << stage;
        EXPECT_EQ(script->getScriptWaterHeight(), height) << std::hex << stage;
    }
    EXPECT_FALSE(make(0x101)->hasWater());

    for (u32 stage : {0x211u, 0x502u, 0x601u}) {
        sCollision::spInstance->setSlopeLimits(45.0f, 80.0f);
        ASSERT_NE(make(stage), nullptr);
        EXPECT_EQ(sCollision::spInstance->mSlopeDegree, 25.0f) << std::hex << stage;
        EXPECT_EQ(sCollision::spInstance->mWallDegree, 40.0f);
        EXPECT_NEAR(sCollision::spInstance->getSlopeCos(), std::sin(65.0f * 0.017453292f), 1e-6f);
        EXPECT_NEAR(sCollision::spInstance->getWallCos(), std::sin(50.0f * 0.017453292f), 1e-6f);
    }

    sAreaHit::spInstance->setBox({-1, -1, -1}, {1, 1, 1});
    make(0x620);
    EXPECT_EQ(sAreaHit::spInstance->mBoxMax, ZeVector3(300000, 300000, 300000)) << "full bounds";
    EXPECT_EQ(sAreaHit::spInstance->mBoxMin, ZeVector3(-300000, -300000, -300000));

    mpMain->mMissionEventFlag[5] = 0;
    make(0x603);
    EXPECT_EQ(mpMain->mMissionEventFlag[5], 0x40000000u);
    EXPECT_EQ(make(0x125), nullptr) << "stage 0x125 has no script";
    EXPECT_NE(ZeClassInfo::findByName("cStage220"), nullptr);
    EXPECT_NE(ZeClassInfo::findByName("cStage8xx"), nullptr);
}

TEST_F(ScrByNumberTest, theMissionScriptOfStage223CountsItsTimersByTheFrameStep) {
    auto* script = static_cast<cScr223*>(make(0x223, 2));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->mTimerA, 150.0f);
    EXPECT_EQ(script->mTimerB, 300.0f);
    EXPECT_EQ(script->mTimerC, 90.0f);
    ASSERT_EQ(unitsOn(uRealEventCtrl::kMoveLine).size(), 1u) << "the built-in event runs";

    mpMain->mMissionEventFlag[5] = 0x800;
    mpPlayer->mUCharFlag0 |= 1u << 29;
    script->move();
    EXPECT_EQ(mpMain->mGlobalEventFlag[0] & 0x1800000u, 0x1000000u);
    EXPECT_EQ(script->mTimerA, 150.0f);
    for (u32 frame = 0; frame < 150; ++frame)
        script->move();
    EXPECT_EQ(mpMain->mGlobalEventFlag[0] & 0x1800000u, 0x1000000u) << "the timer has just run out";
    script->move();
    EXPECT_EQ(mpMain->mGlobalEventFlag[0] & 0x1800000u, 0x800000u);
    mpPlayer->mUCharFlag0 &= ~(1u << 29);
    script->move();
    EXPECT_EQ(mpMain->mGlobalEventFlag[0] & 0x1800000u, 0u) << "without the character flag";

    mpMain->mMissionEventFlag[6] = 0x3F0000;
    script->move();
    EXPECT_NE(mpMain->mMissionEventFlag[6] & 0x8000u, 0u) << "all six bits";

    mpMain->mMissionEventFlag[5] = 0x2000000 | 0x1000;
    for (u32 frame = 0; frame < 90; ++frame)
        script->move();
    EXPECT_EQ(mpMain->mMissionEventFlag[5] & 0x400u, 0u);
    script->move();
    EXPECT_NE(mpMain->mMissionEventFlag[5] & 0x400u, 0u) << "timer C";
    for (u32 frame = 0; frame < 209; ++frame)
        script->move();
    EXPECT_EQ(mpMain->mMissionEventFlag[3] & 0x4000000u, 0u);
    script->move();
    EXPECT_NE(mpMain->mMissionEventFlag[3] & 0x4000000u, 0u) << "timer B";
}

TEST_F(ScrByNumberTest, theBuiltInEventOfStage223RunsTheQuakeTheGateAndTheDemo) {
    u32 wordNum = 0;
    const u32* words = cScr223::getEventScript(wordNum);
    EXPECT_TRUE(uRealEventCtrl::validate(words, wordNum));

    const auto controller = [&] {
        sUnit::spInstance->cleanup();
        return uRealEventCtrl::create({words, wordNum});
    };
    mpMain->mMissionEventFlag[5] = 0x100;
    uRealEventCtrl* done = controller();
    ASSERT_NE(done, nullptr);
    done->move();
    EXPECT_EQ(mpMain->mMissionEventFlag[5], 0x180u);
    EXPECT_EQ(done->getState(), cUnit::StateKillRequested);

    mpMain->mMissionEventFlag[5] = 0x10;
    uRealEventCtrl* quake = controller();
    quake->move();
    EXPECT_NE(mpMain->mMissionEventFlag[5] & 0x80000u, 0u);
    for (u32 frame = 0; frame < 29; ++frame)
        quake->move();
    EXPECT_FALSE(sVibMgr::spInstance->mPadLocal.isSet);
    quake->move();
    EXPECT_EQ(sVibMgr::spInstance->mPadLocal.endValue, 5000u) << "after 30 frame steps";
    EXPECT_EQ(sVibMgr::spInstance->mCamLocal.time, 100);
    for (u32 frame = 0; frame < 44; ++frame)
        quake->move();
    EXPECT_EQ(mpMain->mMissionEventFlag[5] & 0x40000000u, 0u);
    quake->move();
    EXPECT_NE(mpMain->mMissionEventFlag[5] & 0x40000000u, 0u) << "after 45 more";

    quake->move();
    quake->move();
    EXPECT_EQ(mpMission->mpEventExecute->getWork(0).mSerial, -1) << "the gate is shut";
    mpMain->mMissionEventFlag[5] |= 0x200000;
    mpMain->mSystemFlag |= uRealEventCtrl::kDemoSystemFlag;
    quake->move();
    EXPECT_STREQ(reinterpret_cast<const char*>(mpMission->mpEventExecute->getWork(0).mCommand.mParam),
                 "event\\d22x01\\d22x01");
    auto* group = new uCharacter;
    sUnit::spInstance->addUnit(13, group);
    group->setState(cUnit::StateAlive);
    group->mAreaGroup = 30;
    mpMain->mMissionEventFlag[5] &= ~0x200000u;
    for (u32 frame = 0; frame < 3; ++frame)
        quake->move();
    EXPECT_TRUE(group->isEnable()) << "the demo still plays";
    mpMain->mSystemFlag &= ~uRealEventCtrl::kDemoSystemFlag;
    quake->move();
    EXPECT_EQ(group->getState(), cUnit::StateKillRequested);
    EXPECT_EQ(mpPlayer->getPos(), ZeVector3(14400, 56, -54500));
    EXPECT_NEAR(std::fabs(mpPlayer->getAngle().y), 3.1415927f, 1e-5f);
    EXPECT_NE(mpMain->mMissionEventFlag[5] & 0x200000u, 0u);
    EXPECT_EQ(quake->getState(), cUnit::StateKillRequested);
}
