/*
 * Drives the stage scripts the way a stage does: a script is made by its class name, initialised,
 * and then moved one frame at a time while the tests change flags, positions and the camera. What
 * the scripts do is read back from shared state such as event flag words, unit states, collision
 * slots, draw modes and reference counts. The fixture owns one script at a time, and making the
 * next one destroys the last. Many scripts act once or step through states, so the order and
 * number of moves matter.
 */
#include "cScrByNumber.h"
#include "CollisionTestSupport.h"
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "cEventExecute.h"
#include "cPlayer.h"
#include "cScr223.h"
#include "rCollision.h"
#include "rHkCollision.h"
#include "rHkMaterial.h"
#include "rModel.h"
#include "rScheduler.h"
#include "sAreaHit.h"
#include "sCollision.h"
#include "sDvdQueue.h"
#include "sVelderEffect.h"
#include "sVelderHavok.h"
#include "sVibMgr.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uFreeCamera.h"
#include "uRealEventCtrl.h"
#include "uScheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace stagetest;

namespace {

/// The local player in the game area's mission; scripts are made by class name as the stage makes them.
class ScrByNumberTest : public MissionSlotRig {
protected:
    void SetUp() override {
        // An ASSERT in the base SetUp returns from that function alone. The wrapper stops here
        // too, before the player is taken from a rig that is not ready.
        ASSERT_NO_FATAL_FAILURE(MissionSlotRig::SetUp());
        mpPlayer = controlledCharacter();
    }
    void TearDown() override {
        // Script destructors still act on shared state, such as the effect switch and the physics
        // resources, so the script goes before the rest is taken down.
        mpScript.reset();
        // Unhooks the player before the cleanup below removes the units.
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
        // Destroys the old script while its stage number is still set. Its destructor therefore
        // runs before the new script's init, and pointers from earlier calls dangle.
        mpScript.reset();
        // Stage 0x130 in chapter 3 gives 0x00313000.
        aVelderGame::mMissionStageNo = chapter << 20 | stage << 8;
        char name[16];
        // Three uppercase hex digits: stage 0x130 looks up "cScr130".
        std::snprintf(name, sizeof(name), "cScr%03X", stage);
        const ZeClassInfo* record = ZeClassInfo::findByName(name);
        if (!record)
            return nullptr;
        mpScript.reset(static_cast<cScr*>(ZeClassInfo::dynamicCast(record->create(), &cScr::sClassRecord)));
        // Runs after the stage number is set, as some scripts place the player differently by
        // chapter.
        if (mpScript)
            mpScript->init();
        return mpScript.get();
    }
    void setGameMode(s32 mode) { sAreaManager::getInstance()->mGameMode = mode; }

    uCharacter* mpPlayer = nullptr;
    std::unique_ptr<cScr> mpScript;
};

// Start positions depend on stage, chapter and game mode: stage 0x130 has two starts by chapter,
// and stage 0x113 moves the player in mode 2 but not in mode 0. The later blocks check water
// heights, slope limits, area bounds and an event flag in the same manner.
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
        // A position no row expects, so a script that leaves the player untouched fails even where
        // the expected start is the origin.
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
        // Resets the limits before each stage, so the 25 and 40 degrees cannot be left over from
        // the stage before.
        sCollision::spInstance->setSlopeLimits(45.0f, 80.0f);
        ASSERT_NE(make(stage), nullptr);
        EXPECT_EQ(sCollision::spInstance->mSlopeDegree, 25.0f) << std::hex << stage;
        EXPECT_EQ(sCollision::spInstance->mWallDegree, 40.0f);
        // Uses sin(90 - x) = cos(x): the sine of 65 degrees is the cosine of the 25 degree slope,
        // and the sine of 50 that of the 40 degree wall.
        EXPECT_NEAR(sCollision::spInstance->getSlopeCos(), std::sin(65.0f * 0.017453292f), 1e-6f);
        EXPECT_NEAR(sCollision::spInstance->getWallCos(), std::sin(50.0f * 0.017453292f), 1e-6f);
    }

    // A tiny box first, so the wide bounds checked below must come from the script's init.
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

// Each move takes 1 from a running timer, and the effect comes on the move after the timer reaches
// zero. That is why every block moves exactly the timer's length, checks that nothing happened
// yet, and moves once more.
TEST_F(ScrByNumberTest, theMissionScriptOfStage223CountsItsTimersByTheFrameStep) {
    auto* script = static_cast<cScr223*>(make(0x223, 2));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->mTimerA, 150.0f);
    EXPECT_EQ(script->mTimerB, 300.0f);
    EXPECT_EQ(script->mTimerC, 90.0f);
    ASSERT_EQ(unitsOn(uRealEventCtrl::kMoveLine).size(), 1u) << "the built-in event runs";

    mpMain->mMissionEventFlag[5] = 0x800;
    mpPlayer->mUCharFlag0 |= 1u << 29;
    // The first move raises bit 0x1000000 and leaves timer A at 150. The next 150 moves run it
    // down to zero, and the one after swaps the bit for 0x800000.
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

    // Replaces the whole word and starts timers B and C together. C needs 90 moves and acts on the
    // 91st.
    mpMain->mMissionEventFlag[5] = 0x2000000 | 0x1000;
    for (u32 frame = 0; frame < 90; ++frame)
        script->move();
    EXPECT_EQ(mpMain->mMissionEventFlag[5] & 0x400u, 0u);
    script->move();
    EXPECT_NE(mpMain->mMissionEventFlag[5] & 0x400u, 0u) << "timer C";
    // 90 + 1 + 209 makes 300 moves, the full length of timer B, so the next move raises its bit.
    for (u32 frame = 0; frame < 209; ++frame)
        script->move();
    EXPECT_EQ(mpMain->mMissionEventFlag[3] & 0x4000000u, 0u);
    script->move();
    EXPECT_NE(mpMain->mMissionEventFlag[3] & 0x4000000u, 0u) << "timer B";
}

// Follows the event from its first word to its end. Between steps it waits for frame counts, for
// event bit 0x200000 and for the demo flag, and the test supplies or withholds each of these in
// turn.
TEST_F(ScrByNumberTest, theBuiltInEventOfStage223RunsTheQuakeTheGateAndTheDemo) {
    u32 wordNum = 0;
    const u32* words = cScr223::getEventScript(wordNum);
    EXPECT_TRUE(uRealEventCtrl::validate(words, wordNum));

    // Clears the units before it starts the event afresh, so a controller returned earlier must
    // not be used after the next call.
    const auto controller = [&] {
        sUnit::spInstance->cleanup();
        return uRealEventCtrl::create({words, wordNum});
    };
    mpMain->mMissionEventFlag[5] = 0x100;
    uRealEventCtrl* done = controller();
    ASSERT_NE(done, nullptr);
    // With 0x100 already set the event takes its short way: one move adds 0x80 and asks for its
    // own kill.
    done->move();
    EXPECT_EQ(mpMain->mMissionEventFlag[5], 0x180u);
    EXPECT_EQ(done->getState(), cUnit::StateKillRequested);

    mpMain->mMissionEventFlag[5] = 0x10;
    uRealEventCtrl* quake = controller();
    quake->move();
    EXPECT_NE(mpMain->mMissionEventFlag[5] & 0x80000u, 0u);
    // Together with the move above that makes 30 moves without vibration; the 31st sets it off.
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
    // A serial of -1 means no command is queued. The event stands still until bit 0x200000 is
    // raised.
    EXPECT_EQ(mpMission->mpEventExecute->getWork(0).mSerial, -1) << "the gate is shut";
    mpMain->mMissionEventFlag[5] |= 0x200000;
    // The event reads this bit to tell whether the demo is still playing. It is raised before the
    // gate opens, so the wait after the demo request has something to wait for.
    mpMain->mSystemFlag |= uRealEventCtrl::kDemoSystemFlag;
    quake->move();
    EXPECT_STREQ(reinterpret_cast<const char*>(mpMission->mpEventExecute->getWork(0).mCommand.mParam),
                 "event\\d22x01\\d22x01");
    auto* group = new uCharacter;
    sUnit::spInstance->addUnit(13, group);
    group->setState(cUnit::StateAlive);
    // Puts the unit into area group 30, which the event removes once the demo is over.
    group->mAreaGroup = 30;
    // Lowered again so that the check at the end proves the event raises it itself.
    mpMain->mMissionEventFlag[5] &= ~0x200000u;
    for (u32 frame = 0; frame < 3; ++frame)
        quake->move();
    EXPECT_TRUE(group->isEnable()) << "the demo still plays";
    mpMain->mSystemFlag &= ~uRealEventCtrl::kDemoSystemFlag;
    // One move does all of the closing work: it kills the group, places and turns the player,
    // raises the bit and ends the controller.
    quake->move();
    EXPECT_EQ(group->getState(), cUnit::StateKillRequested);
    EXPECT_EQ(mpPlayer->getPos(), ZeVector3(14400, 56, -54500));
    // Pi and -pi are the same direction, so the sign is dropped.
    EXPECT_NEAR(std::fabs(mpPlayer->getAngle().y), 3.1415927f, 1e-5f);
    EXPECT_NE(mpMain->mMissionEventFlag[5] & 0x200000u, 0u);
    EXPECT_EQ(quake->getState(), cUnit::StateKillRequested);
}

// The first name belongs to group A and the second to group B of the water view; the third is in
// neither.
const char* const kS830[] = {"scr\\stage8\\s830\\s830_1", "scr\\stage8\\s830\\s830_5",
                             "scr\\stage8\\s830\\other"};

// The script rewrites the pass bits 0x13 of each model's draw mode from the camera height. Near
// the surface all models get every pass. Farther away groups A and B take opposite passes, and the
// effect switch is on above the water and off below.
TEST_F(ScrByNumberTest, theWaterViewOfStage830FollowsTheCameraAgainstTheWater) {
    setStageWater(true, 0.0f);
    cScr* script = make(0x830, 8);
    ASSERT_NE(script, nullptr);
    std::vector<cUnit*> models;
    for (const char* name : kS830) {
        registerEmpty<rModel>(name);
        models.push_back(reinterpret_cast<cUnit*>(script->createScrModel(u32(models.size()), name)));
        ASSERT_NE(models.back(), nullptr);
        models.back()->setState(cUnit::StateAlive);
    }
    auto* camera = new uFreeCamera;
    sUnit::spInstance->addUnit(1, camera);
    mpSlot->mpCtrlCam->mpCam = camera;
    sVelderEffect* effect = sVelderEffect::getInstance();
    ASSERT_NE(effect, nullptr);

    // 29 above a surface at height 0 still counts as being at the surface.
    camera->mCameraPos = {0.0f, 29.0f, 0.0f};
    effect->setConditionalDraw(false);
    for (cUnit* model : models)
        model->setTransMode(0);
    script->move();
    for (cUnit* model : models)
        EXPECT_EQ(model->getTransMode(), 0x13u) << "at the surface every model has all passes";
    EXPECT_FALSE(effect->isConditionalDraw()) << "and the switch is left";

    camera->mCameraPos = {0.0f, -500.0f, 0.0f};
    // 0x15 carries bit 0x04, which lies outside the mask 0x13. It has to survive, so group A ends
    // as 0x16 and group B as 0x15.
    for (cUnit* model : models)
        model->setTransMode(0x15);
    script->move();
    EXPECT_EQ(models[0]->getTransMode(), 0x12u + 0x04u) << "group A below";
    EXPECT_EQ(models[1]->getTransMode(), 0x11u + 0x04u) << "group B above";
    EXPECT_EQ(models[2]->getTransMode(), 0x17u) << "another model takes all passes";
    EXPECT_FALSE(effect->isConditionalDraw());
    camera->mCameraPos = {0.0f, 500.0f, 0.0f};
    script->move();
    EXPECT_TRUE(effect->isConditionalDraw()) << "above the water";
    EXPECT_EQ(models[0]->getTransMode() & 0x13u, 0x11u);

    // Making this script destroys the one of stage 0x830. The move then turns the switch off, so
    // the reset below has something to restore.
    cScr* deep = make(0x906, 9);
    camera->mCameraPos = {0.0f, -500.0f, 0.0f};
    deep->move();
    EXPECT_FALSE(effect->isConditionalDraw());
    mpScript.reset();
    EXPECT_TRUE(effect->isConditionalDraw()) << "leaving the stage sets the switch again";
    mpSlot->mpCtrlCam->mpCam = nullptr;
}

TEST_F(ScrByNumberTest, theMarkedStageModelAndTheEmittersOfStage922) {
    auto* marked = static_cast<cScr920*>(make(0x920, 9));
    ASSERT_NE(marked, nullptr);
    marked->move();
    // Without its model the script stays undone and tries again on the next move.
    EXPECT_EQ(marked->mIsDone, 0u) << "no model yet";
    registerEmpty<rModel>("scr\\stage9\\s920\\s920");
    auto* model = reinterpret_cast<cUnit*>(marked->createScrModel(0, "scr\\stage9\\s920\\s920"));
    ASSERT_NE(model, nullptr);
    model->setState(cUnit::StateAlive);
    model->setTransMode(0x01);
    marked->move();
    // Adds bit 0x10 and keeps the 0x01 that was there.
    EXPECT_EQ(model->getTransMode(), 0x11u);
    EXPECT_EQ(marked->mIsDone, 1u);

    mpMain->mSystemFlag |= 0x20;  // benchmark: every timer starts at 30
    auto* emitters = static_cast<cScr922*>(make(0x922, 9));
    ASSERT_NE(emitters, nullptr);
    // Init has read the flag by now, so it can be cleared before the timers run.
    mpMain->mSystemFlag &= ~0x20u;
    for (f32 timer : emitters->mEmitterTimer)
        EXPECT_EQ(timer, 30.0f);
    ZeVector3 near, far;
    ASSERT_TRUE(cScr922::getEmitterPoint(0, near));
    ASSERT_TRUE(cScr922::getEmitterPoint(47, far));
    EXPECT_FALSE(cScr922::getEmitterPoint(4, far)) << "a point the stage data leaves out";
    ASSERT_TRUE(cScr922::getEmitterPoint(47, far));
    // 999 units away is inside the range of 1000, so the timer of point 0 runs: 29 moves take it
    // from 30 to 1.
    mpPlayer->setPos(near + ZeVector3(-999.0f, 0.0f, 0.0f));
    for (u32 frame = 0; frame < 29; ++frame)
        emitters->move();
    EXPECT_EQ(emitters->mEmitterTimer[0], 1.0f);
    EXPECT_EQ(emitters->mEmitterTimer[1], 30.0f) << "point 1 is farther than 1000";
    // Reaching zero plays the effect and restarts the timer within the same move, so a value of 0
    // is not seen from outside.
    emitters->move();
    EXPECT_EQ(emitters->mEmitterTimer[0], 30.0f) << "played and restarted";
    mpPlayer->setPos(near + ZeVector3(-1000.5f, 0.0f, 0.0f));
    emitters->move();
    EXPECT_EQ(emitters->mEmitterTimer[0], 30.0f) << "1000.5 away the timer stays";
    mpMain->setPause(true);
    // Standing on the point itself, so the pause alone can be what stops the timer.
    mpPlayer->setPos(near);
    emitters->move();
    EXPECT_EQ(emitters->mEmitterTimer[0], 30.0f) << "paused";
    mpMain->setPause(false);
}

TEST_F(ScrByNumberTest, theModelSwapsShowTheModelsOfTheFlagOrOfThePlayersPlace) {
    // Returns the models indexed by slot, with null for slots not asked for. Slot numbers must
    // stay below 6.
    const auto models = [&](cScr& script, std::initializer_list<u32> slots) {
        std::vector<cUnit*> made(6, nullptr);
        for (u32 slot : slots) {
            const std::string name = "scr\\\\stage2\\\\s204\\\\m" + std::to_string(slot);
            registerEmpty<rModel>(name.c_str());
            made[slot] = reinterpret_cast<cUnit*>(script.createScrModel(slot, name.c_str()));
            made[slot]->setState(cUnit::StateAlive);
        }
        return made;
    };
    cScr* swapA = make(0x107);
    std::vector<cUnit*> a = models(*swapA, {0, 1});
    // Stage 0x107 follows this bit in both directions: raised it shows model 1, cleared it shows
    // model 0 again.
    mpMain->mMissionEventFlag[5] = 0x80000000;
    swapA->move();
    EXPECT_FALSE(a[0]->isTrans());
    EXPECT_TRUE(a[1]->isTrans());
    mpMain->mMissionEventFlag[5] = 0;
    swapA->move();
    EXPECT_TRUE(a[0]->isTrans());
    EXPECT_FALSE(a[1]->isTrans());

    // From here on swapA points to a destroyed script.
    cScr* swapB = make(0x204, 2);
    std::vector<cUnit*> b = models(*swapB, {1, 2, 4});
    struct Case {
        ZeVector3 mPosition;
        bool mShown[3];  // slots 1, 2, 4
    };
    // The rows sit on the borders: x = -21129 shows slot 1 alone, while at x = -21130 the height
    // decides. 7301 shows slots 2 and 4, but exactly 7300 still shows 1 and 2.
    const Case cases[] = {
        {{-21129.0f, 0.0f, 0.0f}, {true, false, false}},
        {{-21130.0f, 7301.0f, 0.0f}, {false, true, true}},
        {{-21130.0f, 7300.0f, 0.0f}, {true, true, false}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.mPosition.x << ", " << row.mPosition.y);
        mpPlayer->setPos(row.mPosition);
        swapB->move();
        EXPECT_EQ(b[1]->isTrans(), row.mShown[0]);
        EXPECT_EQ(b[2]->isTrans(), row.mShown[1]);
        EXPECT_EQ(b[4]->isTrans(), row.mShown[2]);
    }
}

TEST_F(ScrByNumberTest, theSpawnScriptsStepThroughTheirStatesAndSpawnNothingWithoutStageData) {
    auto* script = static_cast<cScr412*>(make(0x412, 4));
    ASSERT_NE(script, nullptr);
    script->move();
    EXPECT_EQ(script->mState, 0u);
    mpMain->mMissionEventFlag[5] = 0x40000000;
    const u32 before = liveOn(11) + liveOn(12) + liveOn(13);
    // One state per move up to 3, where the script stays; the repeated 3 checks that it does not
    // run on or start over.
    for (u32 state : {1u, 2u, 3u, 3u}) {
        script->move();
        EXPECT_EQ(script->mState, state);
    }
    EXPECT_EQ(liveOn(11) + liveOn(12) + liveOn(13), before) << "the fixed entry is not supplied";

    auto* other = static_cast<cScr603*>(make(0x603, 6));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(mpMain->mMissionEventFlag[5], 0x40000000u);
    other->move();
    other->move();
    EXPECT_EQ(mpMain->mMissionEventFlag[5], 0x60000000u) << "the queue is idle";
    EXPECT_EQ(other->mState, 2u);
}

// The change is one-way. The first time the bit is seen, the alternate physics is loaded and
// collision slot 1 goes off for good, while slots 2 and 3 act that one time and are not brought
// back by raising the bit again.
TEST_F(ScrByNumberTest, thePhysicsSwitchOf131LoadsTheAlternatePhysicsOnceAndKeepsSlotOneOff) {
    std::vector<cResource*> held;
    auto* hkCollision = registerEmpty<rHkCollision>("havokdata\\havs131_2");
    auto* hkMaterial = registerEmpty<rHkMaterial>("havokdata\\havs131_2");
    auto* script = static_cast<cScr131*>(make(0x131, 3));
    ASSERT_NE(script, nullptr);
    for (u32 slot : {1u, 2u, 3u}) {
        const std::string name = "scr\\stage1\\s131\\c" + std::to_string(slot);
        SbcBuilder builder;
        addFloor(builder, 0, 0, 100, 0);
        auto* collision = registerEmpty<rCollision>(name.c_str());
        ASSERT_TRUE(builder.load(*collision));
        held.push_back(collision);
        ASSERT_NE(script->addCollision(slot, name.c_str(), 3), nullptr);
    }
    const auto active = [] {
        return std::vector<bool>{isCollisionSlotActive(1), isCollisionSlotActive(2),
                                 isCollisionSlotActive(3)};
    };
    auto* physics = zeCast<sVelderHavok>(sHavok::spInstance);
    ASSERT_NE(physics, nullptr);
    // The baseline to which the count must return once the script and the physics have let go.
    const s32 refs = hkCollision->getRefCount();

    script->move();
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false})) << "the bit is clear";
    EXPECT_EQ(script->mpHkCollision, nullptr);
    mpMain->mMissionEventFlag[7] = 0x80000000;
    script->move();
    EXPECT_EQ(active(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(script->mpHkCollision, hkCollision);
    EXPECT_EQ(script->mpHkMaterial, hkMaterial);
    EXPECT_EQ(physics->getStageCollision(), hkCollision);
    EXPECT_EQ(physics->getStageMaterial(), hkMaterial);
    // Taken after the load, so a second load on the next move would show as a higher count.
    const s32 loaded = hkCollision->getRefCount();
    script->move();
    EXPECT_EQ(hkCollision->getRefCount(), loaded) << "loaded once";
    mpMain->mMissionEventFlag[7] = 0;
    script->move();
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false})) << "slot 1 stays off";
    mpMain->mMissionEventFlag[7] = 0x80000000;
    script->move();
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false})) << "the switch happened once";

    // Makes the physics let go first; the count below then depends on the script's destructor
    // alone.
    physics->setStageCollision(nullptr, nullptr);
    mpScript.reset();
    EXPECT_EQ(hkCollision->getRefCount(), refs) << "the destructor releases both";
    hkCollision->release();
    hkMaterial->release();
    for (cResource* resource : held)
        resource->release();
}

// Needs both the event bit and mSystemFlag 0x100 before it acts. The three timelines differ in one
// respect each: the right class and resource, another resource, and another class with the right
// resource.
TEST_F(ScrByNumberTest, theTowerScriptHidesItsModelsAndKillsOnlyTheNamedTimelineOnce) {
    auto* script = static_cast<cScr224*>(make(0x224, 2));
    ASSERT_NE(script, nullptr);
    std::vector<cUnit*> models;
    for (u32 slot = 0; slot < 4; ++slot) {
        const std::string name = "scr\\stage2\\s224\\m" + std::to_string(slot);
        registerEmpty<rModel>(name.c_str());
        models.push_back(reinterpret_cast<cUnit*>(script->createScrModel(slot, name.c_str())));
        ASSERT_NE(models.back(), nullptr);
        models.back()->setState(cUnit::StateAlive);
    }
    rScheduler* tower = registerEmpty<rScheduler>("tool\\mission60\\s224scr");
    rScheduler* other = registerEmpty<rScheduler>("tool\\mission60\\s224other");
    const auto timeline = [](uScheduler* unit, rScheduler* resource) {
        unit->setResource(resource);
        sUnit::spInstance->addUnit(2, unit);
        unit->setState(cUnit::StateAlive);
        return unit;
    };
    uScheduler* named = timeline(new uScheduler, tower);
    uScheduler* otherName = timeline(new uScheduler, other);
    // uSchedulerEdit derives from uScheduler, so a check that accepted derived classes would kill
    // this one too.
    uScheduler* otherClass = timeline(new uSchedulerEdit, tower);

    mpMain->mMissionEventFlag[7] = 0x80000000;
    script->move();
    EXPECT_EQ(script->mIsDone, 0u) << "mSystemFlag 0x100 is clear";
    EXPECT_TRUE(named->isEnable());
    mpMain->mSystemFlag |= 0x100;
    script->move();
    EXPECT_EQ(script->mIsDone, 1u);
    EXPECT_EQ(named->getState(), cUnit::StateKillRequested);
    EXPECT_TRUE(otherName->isEnable());
    EXPECT_TRUE(otherClass->isEnable()) << "its display name is not \"uScheduler\"";
    const bool shown[4] = {true, false, true, false};
    for (u32 slot = 0; slot < 4; ++slot)
        EXPECT_EQ(models[slot]->isTrans(), shown[slot]) << slot;
    // Shown again by hand: a script that hid its models on every move would undo this.
    models[1]->setTrans(true);
    script->move();
    EXPECT_TRUE(models[1]->isTrans()) << "once";
    mpMain->mSystemFlag &= ~0x100u;
    // Removes the timelines before the test gives up its references to their resources.
    sUnit::spInstance->cleanup();
    tower->release();
    other->release();
}

// State 1 is left only when the file queue is idle. The test keeps the queue busy for five moves
// and then lets it finish.
TEST_F(ScrByNumberTest, theSpawnScriptOf412WaitsInStateOneWhileTheFileQueueIsBusy) {
    auto* script = static_cast<cScr412*>(make(0x412, 4));
    ASSERT_NE(script, nullptr);
    sDvdQueue* queue = sDvdQueue::spInstance;
    ASSERT_NE(queue, nullptr);
    mpMain->mMissionEventFlag[5] = 0x40000000;
    script->move();
    ASSERT_EQ(script->mState, 1u);
    ASSERT_TRUE(queue->requestStageArchiveByNo(0x412));
    queue->move();
    ASSERT_TRUE(queue->isBusy());
    for (u32 frame = 0; frame < 5; ++frame) {
        script->move();
        EXPECT_EQ(script->mState, 1u) << frame;
    }
    // The limit of 200 moves turns a queue that never finishes into a failed check instead of an
    // endless loop.
    for (u32 frame = 0; frame < 200 && queue->isBusy(); ++frame)
        queue->move();
    ASSERT_FALSE(queue->isBusy());
    script->move();
    EXPECT_EQ(script->mState, 2u);
    queue->releaseAllArchives();
}

// Each script marks its own stage's model by adding bit 0x10, and does so once. A foreign model
// comes first to show that it is neither marked nor uses up that one time.
TEST_F(ScrByNumberTest, theStageModelMarksOfTheOtherOnlineStagesTakeOnlyTheirOwnModel) {
    const char* other = "scr\\stage9\\s920\\s920";
    registerEmpty<rModel>(other);
    for (u32 stage : {0x921u, 0x923u}) {
        SCOPED_TRACE(testing::Message() << std::hex << stage);
        cScr* script = make(stage, 9);
        ASSERT_NE(script, nullptr);
        char own[32];
        std::snprintf(own, sizeof(own), "scr\\stage9\\s%03x\\s%03x", stage, stage);
        registerEmpty<rModel>(own);
        auto* foreign = reinterpret_cast<cUnit*>(script->createScrModel(1, other));
        ASSERT_NE(foreign, nullptr);
        foreign->setState(cUnit::StateAlive);
        foreign->setTransMode(0x01);
        script->move();
        EXPECT_EQ(foreign->getTransMode(), 0x01u) << "another stage's model";
        auto* model = reinterpret_cast<cUnit*>(script->createScrModel(0, own));
        ASSERT_NE(model, nullptr);
        model->setState(cUnit::StateAlive);
        model->setTransMode(0x01);
        script->move();
        EXPECT_EQ(model->getTransMode(), 0x11u);
        // Takes the mark away again, so a second marking would be visible after the next move.
        model->setTransMode(0x01);
        script->move();
        EXPECT_EQ(model->getTransMode(), 0x01u) << "marked once";
        // Destroys the script and its models, so the next stage starts without leftovers.
        mpScript.reset();
        sUnit::spInstance->cleanup();
    }
}

}  // namespace
