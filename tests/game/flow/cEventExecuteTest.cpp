/*
 * Checks how the event executor queues, creates, steps and frees commands, and what single
 * commands do to the stage, the mission, the messages and the screen. A record names its command's
 * class and carries a parameter area; adding it fills a slot with a serial number, and a later
 * executor pass creates the command and runs it. A freed slot has serial -1, which is how tests
 * see that a command is over. The puppet demo tests also step the unit lists, as the demo's fades
 * live there, and check that the demo gives back all it changed.
 */
#include "cEventExecute.h"
#include "GameAreaSupport.h"
#include "SoundSystemSupport.h"
#include "StageTestSupport.h"
#include "VelderSoundFixture.h"
#include "ZeFullHeap.h"
#include "ZeTestFolder.h"
#include "cEventExecPuppetDemo.h"
#include "cObjSetControl.h"
#include "cPlayer.h"
#include "rScheduler.h"
#include "rSchedulerWriter.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sPad.h"
#include "sResource.h"
#include "sSoundN.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "uIdPda00.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

/// A command that finishes on its first step and counts its steps.
class FinishingCommand : public cEventExecBase {
    ZE_CLASS(FinishingCommand, cEventExecBase)
public:
    // Returning false tells the executor that the command is finished, so its slot is freed in the
    // same pass.
    bool exec() override {
        ++sSteps;
        return false;
    }
    // The count is static because the executor creates and deletes the command objects itself, so
    // a count inside one would be lost with it.
    static u32 sSteps;
};
u32 FinishingCommand::sSteps = 0;

// The parameter area is left for the caller, who writes each value at its byte offset.
EventCommand command(const char* name) {
    EventCommand made;
    made.setClassName(name);
    return made;
}

/// The game area with its chapter, mission, stage and a script of stage 0x300 (the stage's own test class).
class EventTest : public testing::Test {
protected:
    // The mission gets a new executor, and requestEventCommand() reaches that same one, so a test
    // can request a command and then run the pass itself through mpExecute.
    void SetUp() override {
        mpMain.reset(makeStageMain());
        mpAreas = sAreaManager::getInstance();
        ASSERT_TRUE(enterGameArea(*mpAreas));
        ASSERT_NE(stageWaterScript(), nullptr);
        aVelderGame::mMissionStageNo = 0x00230000;
        mpMission = cMissionBase::getRunning();
        mpStage = mpMission->mpStage;
        mpMission->mpEventExecute = new cEventExecute;
        mpExecute = mpMission->mpEventExecute;
    }
    // The word is static and outlives the fixture, so it is set back to 0 once the main object is
    // gone.
    void TearDown() override {
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }
    /// The local player with its message window.
    uIdPda00* localPda() {
        // Slot 0 starts out clean, and its message window exists only after the controllers have
        // been made. A test that calls this must end with cPlayer::releaseAll().
        cPlayer::resetAll();
        cPlayer* slot = cPlayer::activate(0);
        slot->createControllers(0);
        return slot->mpPda;
    }

    std::unique_ptr<StageMain> mpMain;
    sAreaManager* mpAreas = nullptr;
    cMissionBase* mpMission = nullptr;
    cStageBase* mpStage = nullptr;
    cEventExecute* mpExecute = nullptr;
};

// Registers the class under its name, which lets the executor create it from the text in a record.
ZE_CLASS_DEFINE(FinishingCommand, cEventExecBase, Area)

TEST(EventExecute, aThirtyThirdRecordIsDroppedAndAFreedSlotTakesTheNextOne) {
    cEventExecute execute;
    for (u32 i = 0; i < cEventExecute::kWorkNum; ++i)
        EXPECT_EQ(execute.add(command("cEventExecNone")), &execute.getWork(i)) << i;
    // With all slots taken the record is dropped and null returned; nothing already queued is
    // pushed out.
    EXPECT_EQ(execute.add(command("cEventExecNone")), nullptr);
    EXPECT_FALSE(execute.createCommands()) << "an unknown name stays pending";
    EXPECT_FALSE(execute.createCommands()) << "and is tried again";
    EXPECT_EQ(execute.getWork(5).mSerial, 5);
    EXPECT_EQ(execute.getWork(5).mpCommand, nullptr);

    cEventExecute other;
    other.add(command("cEventExecNone"));
    // Three records take slots 0 to 2. The middle one names a class that exists but is not a
    // command, so trying again could not help and its slot is freed, while the unknown names on
    // both sides stay.
    other.add(command("cChapterBase"));  // registered, but no command
    other.add(command("cEventExecNone"));
    EXPECT_FALSE(other.createCommands());
    EXPECT_EQ(other.getWork(1).mSerial, -1) << "the slot of a class that is no command is freed";
    EXPECT_EQ(other.add(command("FinishingCommand")), &other.getWork(1)) << "the lowest free slot";
    // Serials are not reused with the slot: 0, 1 and 2 have been given out, so the newcomer in
    // slot 1 gets 3.
    EXPECT_EQ(other.getWork(1).mSerial, 3);
}

TEST(EventExecute, recordsWithoutATerminatedNameAreRefusedAndParametersStayInTheirArea) {
    cEventExecute execute;
    EventCommand unterminated;
    // The whole name field is filled, so it holds no terminating zero and reading it as a string
    // would run past its end.
    std::memset(unterminated.mClassName, 'A', sizeof(unterminated.mClassName));
    EXPECT_EQ(execute.add(unterminated), nullptr);
    EventCommand record;
    // The area holds 256 bytes. Four bytes at 252 end exactly at its edge; at 253 they would need
    // a 257th byte, so the write is dropped whole and the read gives 0. The value at 252 stays
    // intact.
    record.write<u32>(252, 0x11223344);
    record.write<u32>(253, 0x55667788);  // would run past the area
    EXPECT_EQ(record.read<u32>(252), 0x11223344u);
    EXPECT_EQ(record.read<u32>(253), 0u);
    EXPECT_EQ(record.read<u8>(256), 0u);
}

TEST(EventExecute, serialsRunToOneHundredThousandAndWrapToZero) {
    cEventExecute execute;
    // The count is shared by every command of this class, so it starts from 0 here.
    FinishingCommand::sSteps = 0;
    s32 last = -1;
    // The loop runs kSerialMax + 2 times: serials 0 to kSerialMax, then one more that must be 0
    // again. The slot is free again after each pass, so the executor never fills up.
    for (s32 i = 0; i <= cEventExecute::kSerialMax + 1; ++i) {
        const cEventExecute::Work* work = execute.add(command("FinishingCommand"));
        ASSERT_NE(work, nullptr);
        last = work->mSerial;
        if (i <= cEventExecute::kSerialMax) {
            // ASSERT stops at the first wrong serial; EXPECT could report a hundred thousand of
            // them.
            ASSERT_EQ(last, i);
        }
        execute.exec();
        ASSERT_EQ(work->mSerial, -1) << "a finished command frees its slot";
    }
    EXPECT_EQ(last, 0);
    EXPECT_EQ(FinishingCommand::sSteps, u32(cEventExecute::kSerialMax + 2));
}

TEST_F(EventTest, aCommandActsInTheNextPassAndIsGoneAfterTheOneAfter) {
    EventCommand filter = command("cEventExecChangeFilter");
    filter.write<u32>(cEventExecChangeFilter::ParamFrom, 3);
    filter.write<u32>(cEventExecChangeFilter::ParamTo, 7);
    const cEventExecute::Work* work = requestEventCommand(filter);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(mpStage->mFilterTo, 0) << "nothing before the executor's pass";
    // The pass creates the command and lets it act. Unlike FinishingCommand, it keeps its slot
    // until the next pass, so both states can be checked.
    mpExecute->exec();
    EXPECT_EQ(mpStage->mFilterFrom, 3);
    EXPECT_EQ(mpStage->mFilterTo, 7);
    EXPECT_NE(work->mpCommand, nullptr) << "still there";
    mpExecute->exec();
    EXPECT_EQ(work->mSerial, -1);
    EXPECT_EQ(work->mpCommand, nullptr);
}

TEST_F(EventTest, changingTheStageGoesThroughTheMissionOrSwitchesTheScriptInPlace) {
    EventCommand change = command("cEventExecChangeStage");
    change.write<u16>(cEventExecChangeStage::ParamStage, 0x301);
    // Position and rotation are three floats each, so offset 4 is y. The rotation is given in
    // degrees and reaches the mission in radians: 90 becomes 1.5707963.
    change.write<f32>(cEventExecChangeStage::ParamPos + 4, 250.0f);
    change.write<f32>(cEventExecChangeStage::ParamRot + 4, 90.0f);
    change.write<u8>(cEventExecChangeStage::ParamMode, 1);
    mpMain->mSystemFlag |= sVelderMain::SystemStartPosSkip;
    requestEventCommand(change);
    mpExecute->exec();
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x00230000u) << "the mission changes the word later";
    EXPECT_EQ(mpMission->mStatus, cMissionBase::StatusStageChange);
    EXPECT_EQ(mpMission->mNextStageNo, 0x301);
    EXPECT_FLOAT_EQ(mpMission->mNextPos.y, 250.0f);
    EXPECT_NEAR(mpMission->mNextRot.y, 1.5707963f, 1e-6f);
    EXPECT_FALSE(mpMain->mSystemFlag & sVelderMain::SystemStartPosSkip);

    // Mode 0 leaves the mission alone and changes the word at once. Of 0x0623000A only the three
    // digits above the lowest byte change, from 300 to 301, which gives 0x0623010A.
    change.write<u8>(cEventExecChangeStage::ParamMode, 0);
    aVelderGame::mMissionStageNo = 0x0623000A;
    requestEventCommand(change);
    mpExecute->exec();
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x0623010Au) << "only the stage field";
    EXPECT_NE(zeCast<cScr301>(mpStage->mpScr), nullptr) << "the script of the new stage";
    EXPECT_FALSE(mpMain->mSystemFlag & sVelderMain::SystemStartPosSkip)
        << "the new script's placement skipped";
}

TEST_F(EventTest, theObjectSetCommandRequestsItsAdditionalSet) {
    EventCommand objSet = command("cEventExecObjSet");
    objSet.write<u32>(cEventExecObjSet::ParamSet, 17);
    requestEventCommand(objSet);
    // Without an object-set control the command must do nothing, and above all not reach through
    // the null pointer.
    mpExecute->exec();  // no object-set control: nothing
    mpStage->mpObjSetControl = new cObjSetControl;
    requestEventCommand(objSet);
    mpExecute->exec();
    EXPECT_EQ(mpStage->mpObjSetControl->getSet(17).mRequest, 1);
}

TEST_F(EventTest, messagesShowOnceOutsideChapterZeroAndNeverInTrialOrScoreAttack) {
    uIdPda00* pda = localPda();
    ASSERT_NE(pda, nullptr);
    // Two passes for each message: the first shows whether the command kept running, the second
    // lets it go, so that the next row starts with a free slot.
    const auto shown = [&](u16 number) {
        const cEventExecute::Work* work = requestEventMessage(0, number, 0, 0);
        EXPECT_NE(work, nullptr);
        mpExecute->exec();
        const bool running = work->mpCommand != nullptr;
        mpExecute->exec();
        return running;
    };
    // Running and logging are separate results: message 40 runs again in its second row in chapter
    // 1, yet adds no entry. The log is not cleared between rows and grows to three entries: 7, 40
    // and 40 once more.
    const struct {
        u32 mWord;
        s32 mGameMode;
        u16 mNumber;
        bool mRunning;
        bool mLogged;
    } cases[] = {
        {0x00100000, 0, 7, false, false},  // message 7 outside chapter 0
        {0x00000000, 0, 7, true, true},    {0x00100000, 2, 40, false, false},
        {0x00100000, 3, 40, false, false}, {0x00100000, 0, 40, true, true},
        {0x00100000, 0, 40, true, false},  // logged already
        {0x00000000, 0, 40, true, true},   // chapter 0 shows it again
    };
    s32 logged = 0;
    for (const auto& c : cases) {
        aVelderGame::mMissionStageNo = c.mWord;
        mpAreas->mGameMode = c.mGameMode;
        EXPECT_EQ(shown(c.mNumber), c.mRunning) << c.mNumber << " in " << std::hex << c.mWord;
        logged += c.mLogged;
        EXPECT_EQ(pda->getMessNum(), logged) << c.mNumber << " in " << std::hex << c.mWord;
        if (c.mLogged) {
            EXPECT_EQ(pda->getMessData(0).MessId, c.mNumber);
            EXPECT_EQ(pda->getMessData(0).ListNo, cEventExecMessage::kListNo);
            EXPECT_EQ(pda->getMessData(0).FaceType, -1) << "a message without a sender";
        }
    }
    // New entries go in at index 0, so message 7, the first one logged, has moved to the last
    // index.
    EXPECT_EQ(pda->getMessData(logged - 1).MessId, 7) << "every entry kept, newest first";
    cPlayer::releaseAll();
}

/// Steps a puppet demo one executor pass and its fades one unit frame at a time.
struct DemoRun {
    cEventExecute& mExecute;
    const cEventExecute::Work* mpWork = nullptr;

    // Looked up anew at each call, because the command does not exist before the first pass and is
    // gone once the demo is over; the result is null then.
    cEventExecPuppetDemo* demo() const { return zeCast<cEventExecPuppetDemo>(mpWork->mpCommand); }
    /// One frame: the units (the fades), then the executor.
    void frame() {
        sUnit::spInstance->move();
        mExecute.exec();
    }
};

TEST_F(EventTest, aPuppetDemoWithoutItsTimelineHoldsThePlayFadesAndGivesEverythingBack) {
    sCamera::Viewport& viewport = sCamera::spInstance->getViewport(3);
    // Fog values that differ from the demo's own, so the check at the end proves that they were
    // put back.
    viewport.setFog({0.5f, 0.5f, 0.5f, 1.0f}, 11.0f, 22.0f);
    EventCommand record = command("cEventExecPuppetDemo");
    std::strcpy(reinterpret_cast<char*>(record.mParam), "tool\\demo\\none");
    DemoRun run{*mpExecute, requestEventCommand(record)};
    ASSERT_NE(run.mpWork, nullptr);
    std::vector<u32> steps;
    bool held = false, masked = false;
    u32 waitFrames = 0;
    for (u32 i = 0; i < 200 && run.mpWork->mSerial != -1; ++i) {
        run.frame();
        // The demo can vanish within this very pass, so it has to be looked up again before its
        // step is read.
        if (!run.demo())
            break;
        // Only a change of step is recorded, so the list shows the order of the steps however long
        // each one lasts.
        if (steps.empty() || steps.back() != run.demo()->mStep)
            steps.push_back(run.demo()->mStep);
        waitFrames += run.demo()->mStep == 4;
        held |= (mpMain->mSystemFlag & 0x10000000) && (mpMain->mStatusFlag & 0x80000000);
        masked |= mpMain->mStopMoveFlag[4] == cEventExecPuppetDemo::kHeldStop;
        if (run.demo()->mStep == 3) {
            EXPECT_FLOAT_EQ(viewport.mFogStart, 1000.0f) << "the demo's fog";
        }
    }
    // Each fade without its timeline ends at once; the demo without a timeline has no end to wait for.
    EXPECT_EQ(steps, (std::vector<u32>{1, 2, 3, 4, 5, 6, 7}));
    // The wait is 3 seconds of 29.9699 frames, 89.9097 in all, and the 90th frame is the first
    // whole one past it.
    EXPECT_EQ(waitFrames, 90u) << "no music starts: the wait ends once 89.9097 frames have passed";
    EXPECT_TRUE(held);
    EXPECT_TRUE(masked);
    EXPECT_EQ(run.mpWork->mSerial, -1) << "finished";
    EXPECT_EQ(mpMain->mStopMoveFlag[4], 0u);
    EXPECT_EQ(mpMain->mSystemFlag & (0x10000000 | 0x2000000 | 0x100000 | 0x10000 | 0x8000000 | 0x100), 0u);
    EXPECT_EQ(mpMain->mStatusFlag & (0x80000000 | 0x400000 | 0x200000 | 0x4000), 0u);
    EXPECT_FLOAT_EQ(viewport.mFogStart, 11.0f);
    EXPECT_FLOAT_EQ(viewport.mFogEnd, 22.0f);
    EXPECT_EQ(sInfoManager::spInstance->getView(), 1u);
}

TEST_F(EventTest, aPuppetDemoWithoutRoomForItsTimelineUnitRunsWithoutOneAndGivesTheTimelineBack) {
    rSchedulerWriter writer;
    writer.mFrameNum = 300;
    rScheduler* timeline = registerLoaded<rScheduler>("event\\d99x00\\d99x00", writer.build());
    ASSERT_NE(timeline, nullptr);
    // The count before the call is kept, as a failed load must give back the reference it took;
    // otherwise the timeline could never be freed.
    const s32 held = timeline->getRefCount();
    cEventExecPuppetDemo demo;
    {
        ZeFullHeap full(ZeHeapSlot::Unit);
        EXPECT_FALSE(demo.loadTimeline("event\\d99x00\\d99x00"));
    }
    EXPECT_EQ(demo.mpTimeline, nullptr);
    EXPECT_EQ(timeline->getRefCount(), held);
    timeline->release();
}

TEST_F(EventTest, aPuppetDemoDeletedInAnyStepUndoesItsChanges) {
    sCamera::Viewport& viewport = sCamera::spInstance->getViewport(0);
    viewport.setFog({0.5f, 0.5f, 0.5f, 1.0f}, 11.0f, 22.0f);
    // The number of frames decides how far the demo has got when it is deleted, and a new executor
    // is used each time.
    for (u32 frames = 1; frames <= 6; ++frames) {
        EventCommand record = command("cEventExecPuppetDemo");
        auto* execute = new cEventExecute;
        DemoRun run{*execute, execute->add(record)};
        for (u32 i = 0; i < frames; ++i)
            run.frame();
        ASSERT_NE(run.demo(), nullptr) << frames;
        // The step is copied first, because deleting the executor deletes the demo with it.
        const u32 step = run.demo()->mStep;
        delete execute;
        EXPECT_EQ(mpMain->mStopMoveFlag[4], 0u) << "step " << step;
        EXPECT_EQ(mpMain->mStopTransFlag[4], 0u) << "step " << step;
        EXPECT_EQ(mpMain->mSystemFlag & (0x10000000 | 0x2000000 | 0x100000 | 0x10000 | 0x8000000 | 0x100), 0u)
            << "step " << step;
        EXPECT_EQ(mpMain->mStatusFlag & (0x80000000 | 0x400000 | 0x200000), 0u) << "step " << step;
        EXPECT_FLOAT_EQ(viewport.mFogStart, 11.0f) << "step " << step;
        EXPECT_EQ(liveOn(cEventExecPuppetDemo::kFadeLine), 0u) << "step " << step;
    }
}

TEST_F(EventTest, aPuppetDemoWithItsTimelineRunsToItsLastFrameOrEndsAtAButtonOrAStorageEvent) {
    rSchedulerWriter writer;
    // The wait uses up about 90 of the 300 frames, leaving some 210 for the run itself, so the
    // check for at least 150 has room to spare.
    writer.mFrameNum = 300;  // about 90 of them pass while the start waits for the music
    rScheduler* timeline = registerLoaded<rScheduler>("event\\d99x00\\d99x00", writer.build());
    ASSERT_NE(timeline, nullptr);
    auto* storage = zeCast<sVelderStorage>(sStorage::spInstance);
    ASSERT_NE(storage, nullptr);
    sPad::Pad& pad = sPad::spInstance->getPad(0);
    enum Ending { LastFrame, Button, StorageEvent };
    for (Ending ending : {LastFrame, Button, StorageEvent}) {
        SCOPED_TRACE(ending);
        EventCommand record = command("cEventExecPuppetDemo");
        std::strcpy(reinterpret_cast<char*>(record.mParam), "event\\d99x00\\d99x00");
        auto* execute = new cEventExecute;
        DemoRun run{*execute, execute->add(record)};
        u32 played = 0;  // frames in step 5
        for (u32 i = 0; i < 600 && !(run.demo() && run.demo()->mStep == 6); ++i) {
            // The counter rises only while the demo is in step 5. The input is set before the 20th
            // such frame is run, so a demo that reacts at once leaves with exactly 20.
            if (run.demo() && run.demo()->mStep == 5 && ++played == 20) {
                if (ending == Button)
                    pad.mButtons.Trg = 0x8;
                if (ending == StorageEvent)
                    storage->mEventState = sVelderStorage::EventConfirm;
            }
            run.frame();
        }
        ASSERT_NE(run.demo(), nullptr);
        ASSERT_EQ(run.demo()->mStep, 6u);
        // Both inputs are taken back, or they would end the next demo early as well.
        pad.mButtons.Trg = 0;
        storage->mEventState = sVelderStorage::EventIdle;
        if (ending == LastFrame) {
            EXPECT_GE(played, 150u) << "the timeline ran to frame 299";
        } else {
            EXPECT_EQ(played, 20u) << "ended in the frame of its input";
        }
        EXPECT_EQ(run.demo()->mpTimeline, nullptr);
        const std::vector<cUnit*> fades = unitsOn(cEventExecPuppetDemo::kFadeLine);
        ASSERT_EQ(fades.size(), 1u);
        auto* fade = zeCast<uFade>(fades[0]);
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->mType, uFade::TypeIn);
        delete execute;
        // Steps the units once so that the deleted demo's fade leaves its line; the next ending
        // expects to find exactly one there.
        sUnit::spInstance->move();
    }
    timeline->release();
}

TEST_F(EventTest, aPuppetDemosStreamStartEndsTheMusicWaitAndAStartAsTheWaitRunsOutAlsoSkipsTheRun) {
    ZeTestFolder folder;
    sResource::spInstance->setRootDirectory(folder.path().string().c_str());
    writeBgmFile(folder.path().string(), 0x40);
    sVelderSound* sound = sVelderSound::spInstance;
    ASSERT_NE(sound, nullptr);
    sSoundN* soundN = sound->getSoundN();
    ASSERT_NE(soundN, nullptr);
    // With the sound workers held, streams advance only when the test calls decodeStreams(), which
    // makes the frame of the start repeatable.
    holdWorkers(*soundN);
    rSchedulerWriter writer;
    writer.mFrameNum = 400;
    ASSERT_NE(registerLoaded<rScheduler>("event\\d98x00\\d98x00", writer.build()), nullptr);

    struct Run {
        u32 mFirstStarted = 0;  // the frame of the music wait in which the stream first reported started
        u32 mStepAfter = 0;     // the demo's step after that frame
    };
    // The stream is started in frame `startAt` of the music wait.
    auto play = [&](u32 startAt) {
        Run result;
        EventCommand record = command("cEventExecPuppetDemo");
        std::strcpy(reinterpret_cast<char*>(record.mParam), "event\\d98x00\\d98x00");
        auto* execute = new cEventExecute;
        DemoRun run{*execute, execute->add(record)};
        u32 waited = 0;
        for (u32 i = 0; i < 300 && !result.mFirstStarted; ++i) {
            sUnit::spInstance->move();
            const bool waiting = run.demo() && run.demo()->mStep == 4;
            // Counts the frames of the music wait and starts the stream in the chosen one. The
            // demo is looked at before its pass, so a frame is counted by the step it begins in.
            if (waiting && ++waited == startAt) {
                EXPECT_TRUE(sound->prepareBgm(2, 0x40));
                sound->startBgm(2, nullptr);
            }
            sound->move();
            soundN->decodeStreams();
            // Read after the sound has moved and before the executor runs, so this is the state
            // the demo sees in the same frame.
            const bool started = waiting && sound->checkBgmState() == 1;
            execute->exec();
            if (started) {
                result.mFirstStarted = waited;
                result.mStepAfter = run.demo()->mStep;
            }
        }
        delete execute;
        // The stream is stopped and given a few rounds to end; otherwise it would still count as
        // started when the next run begins.
        sound->stopBgm(2, 0, 0, 0);
        for (u32 i = 0; i < 4; ++i) {
            sound->move();
            soundN->decodeStreams();
        }
        return result;
    };
    // An early start leaves the wait for the timeline's run.
    const Run early = play(30);
    ASSERT_GE(early.mFirstStarted, 30u) << "the stream never reported started";
    EXPECT_LT(early.mFirstStarted, 40u);
    EXPECT_EQ(early.mStepAfter, 5u);
    // A start reported in the frame the wait passes 89.9097 frames goes past the run at once.
    const u32 latency = early.mFirstStarted - 30;
    const Run late = play(90 - latency);
    EXPECT_EQ(late.mFirstStarted, 90u);
    EXPECT_EQ(late.mStepAfter, 6u);
}

}  // namespace
