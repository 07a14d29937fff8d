/*
 * Steps the single-game chapter through its benchmark one frame at a time and watches the state in
 * the second byte of mRno, the two stored marks and the mission word. The fixture registers two
 * short flight timelines, raises the benchmark flag and sets the word before it makes the chapter.
 * From there frame() moves the units and then the chapter, and runTo() repeats it until a wanted
 * state comes up. The tests follow complete runs, full heaps, cancelling, and creatures that must
 * come out the same in each run.
 */
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "ZeFullHeap.h"
#include "ZeRandom.h"
#include "cChapterSingleGame.h"
#include "cMissionBase.h"
#include "cPlayer.h"
#include "rScheduler.h"
#include "rSchedulerWriter.h"
#include "sDvdQueue.h"
#include "sPad.h"
#include "sVelderPad.h"
#include "uCtrlPlayer.h"
#include "uGh01.h"
#include "uIdBenchScore.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Bits 24 to 29 carry the step, here 0x3A or 58. The second stage's word 0x3A840200 has the same
// step, so only the lower bits differ between the flights.
constexpr u32 kBenchWord = 0x3AE92100;

/// The single chapter on the benchmark step with two 100-frame flights.
class BenchmarkTest : public GameAreaRig {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameAreaRig::SetUp());
        dropChapter();
        mpAreas->mGameMode = 0;
        sDvdQueue::spInstance->mUseArchive = false;
        rSchedulerWriter writer;
        writer.mFrameNum = 100;
        mpFlight[0] = registerLoaded<rScheduler>("scr\\stage4\\bench\\BENCH00", writer.build());
        mpFlight[1] = registerLoaded<rScheduler>("scr\\stage4\\bench\\BENCH01", writer.build());
        mpMain->mSystemFlag = sVelderMain::SystemBenchmark;
        aVelderGame::mMissionStageNo = kBenchWord;
        mpChapter = new cChapterSingleGame;
        mpGame->mpChapter = mpChapter;
        mpChapter->init();
        // init() leaves the chapter waiting for the file queue; clearing the wait lets the first
        // frame act on the benchmark step.
        mpChapter->mIsWait = 0;
    }
    void TearDown() override {
        dropChapter();
        // The chapter goes before the flights are released, so it is no longer there to use them.
        // An entry is null if its registration failed.
        for (rScheduler* flight : mpFlight) {
            if (flight)
                flight->release();
        }
        GameAreaRig::TearDown();
    }
    // An mRno of 0x0300 gives state 3; the low byte is ignored.
    u32 state() const { return (mpChapter->mRno >> 8) & 0xFF; }
    /// The units, then the chapter; the player keeps its controllers on every stage, which no stage data
    /// makes here.
    void frame() {
        sUnit::spInstance->move();
        mpChapter->move();
        cPlayer* local = cPlayer::getLocal();
        if (local && !local->getCtrlPl())
            local->createControllers(local->mInfo.mPlNo);
        // A character is supplied when there is none or when the current one is past StateAlive.
        // This happens after the chapter's move, so the chapter meets the new character on the
        // next frame.
        if (uCtrlPlayer* controller = local ? local->getCtrlPl() : nullptr;
            controller && (!controller->mpChar || controller->mpChar->getState() > cUnit::StateAlive)) {
            auto* character = new uCharacter;
            sUnit::spInstance->addUnit(12, character);
            controller->mpChar = character;
        }
    }
    /// Frames until the benchmark state is `target`; false when it never came.
    bool runTo(u32 target, u32 limit = 600) {
        // The state is tested before a frame is run, so a target that is already current costs no
        // frame, and no frame follows the one that reached it. The limit turns a stuck benchmark
        // into a failed assertion instead of a hang.
        for (u32 i = 0; i < limit; ++i) {
            if (state() == target)
                return true;
            frame();
        }
        return state() == target;
    }

    /// The common creatures alive on every line, in line order.
    static std::vector<uGh01*> creatures() {
        std::vector<uGh01*> found;
        for (u32 line = 0; line < sUnit::kLineNum; ++line) {
            for (cUnit* unit : unitsOn(line)) {
                if (auto* creature = zeCast<uGh01>(unit); creature && creature->isEnable())
                    found.push_back(creature);
            }
        }
        return found;
    }
    // A missing score unit counts as not shown, the same as one without the AttrTrans bit.
    bool scoreShown() const {
        const cUnit* score = mpChapter->mpUnit[1];
        return score && (score->getAttr() & cUnit::AttrTrans);
    }
    void press(u32 button) {
        // The trigger is set for one frame and then cleared, so later frames do not read the same
        // press again.
        sPad::spInstance->getPad(0).mButtons.Trg = button;
        frame();
        sPad::spInstance->getPad(0).mButtons.Trg = 0;
    }

    cChapterSingleGame* mpChapter = nullptr;
    rScheduler* mpFlight[2] = {};
};

TEST_F(BenchmarkTest, aRunNeverCancelledAlternatesBetweenTheTwoStagesAndStoresBothScores) {
    // The second pass starts from the state the first one left, which shows that the restart puts
    // everything needed back.
    for (u32 run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(runTo(1));
        EXPECT_EQ(aVelderGame::mMissionStageNo, kBenchWord);
        ASSERT_NE(zeCast<uIdBenchScore>(mpChapter->mpUnit[1]), nullptr);
        EXPECT_EQ(zeCast<uIdBenchScore>(mpChapter->mpUnit[1])->mDetail, 1u);
        ASSERT_TRUE(runTo(3));
        EXPECT_FLOAT_EQ(mpMain->getBenchmarkMark(0), 100.0f) << "the first flight's score";
        ASSERT_TRUE(runTo(8));
        EXPECT_EQ(aVelderGame::mMissionStageNo, 0x3A840200u);
        ASSERT_NE(mpChapter->mpMission, nullptr);
        EXPECT_EQ(mpChapter->mpMission->mStatus, cMissionBase::StatusStageChange);
        EXPECT_FALSE(scoreShown()) << "hidden while the second stage loads";
        ASSERT_TRUE(runTo(9));
        EXPECT_FALSE(scoreShown());
        ASSERT_TRUE(runTo(10));
        EXPECT_TRUE(scoreShown()) << "shown after the settle";
        // State 3 comes up after both flights. Passing through 8, 9 and 10 first makes sure that
        // this one belongs to the second flight.
        ASSERT_TRUE(runTo(3));
        EXPECT_FLOAT_EQ(mpMain->getBenchmarkMark(1), 100.0f) << "the second flight's score";
        ASSERT_TRUE(runTo(0));
        EXPECT_EQ(aVelderGame::mMissionStageNo, kBenchWord) << "the run starts over";
        EXPECT_EQ(mpChapter->mpMission, nullptr);
        EXPECT_EQ(mpChapter->mEndCode, 0);
        // The flag is still set after a complete run, whereas a cancel clears it.
        EXPECT_NE(mpMain->mSystemFlag & sVelderMain::SystemBenchmark, 0u);
    }
}

TEST_F(BenchmarkTest, withoutRoomForItsScoreAndFlightTheRunStartsWithoutThem) {
    {
        // The heap stays full until state 1, so the attempts to make the flight and the score fall
        // inside this scope.
        ZeFullHeap full(ZeHeapSlot::Unit);
        ASSERT_TRUE(runTo(1));
    }
    EXPECT_EQ(mpChapter->mpUnit[0], nullptr) << "no flight";
    EXPECT_EQ(mpChapter->mpUnit[1], nullptr) << "no score";
}

TEST_F(BenchmarkTest, withoutRoomForItsMissionTheRunStartsWithoutOne) {
    {
        ZeFullHeap full(ZeHeapSlot::Area);
        ASSERT_TRUE(runTo(1));
    }
    EXPECT_EQ(mpChapter->mpMission, nullptr);
    // One more frame runs the chapter with its null mission.
    frame();
}

TEST_F(BenchmarkTest, theCancelIsReadOnlyInTheTwoFlightsAndEndsTheChapter) {
    const struct {
        u32 mState;
        bool mCancels;
    } cases[] = {{2, true}, {3, false}, {5, false}, {9, false}, {10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mState);
        // The framework has already called SetUp() once, so the rig is taken down before it is
        // built again. A cancelled chapter has ended and could not serve the next case.
        TearDown();
        SetUp();
        ASSERT_TRUE(runTo(c.mState));
        press(0x2000);
        // press() runs a frame, in which the benchmark may move on by itself. The cases that must
        // not cancel therefore only rule out states 6 and 7 and do not ask for an unchanged state.
        const u32 after = state();
        if (!c.mCancels) {
            EXPECT_NE(after, 6u);
            EXPECT_NE(after, 7u);
            continue;
        }
        EXPECT_EQ(after, 6u);
        // In the case of state 10 the first flight has already stored its mark, so the zero there
        // comes from the cancel.
        EXPECT_FLOAT_EQ(mpMain->getBenchmarkMark(0), 0.0f) << "both results cleared";
        EXPECT_FLOAT_EQ(mpMain->getBenchmarkMark(1), 0.0f);
        for (u32 i = 0; i < 100 && mpChapter->mEndCode == 0; ++i)
            frame();
        EXPECT_EQ(mpChapter->mEndCode, 1);
        EXPECT_EQ(mpMain->mSystemFlag & sVelderMain::SystemBenchmark, 0u);
        EXPECT_EQ(mpChapter->mpMission, nullptr);
    }
}

TEST_F(BenchmarkTest, theRightMouseButtonAndEscapeCancelAFlightAsThePadButtonDoes) {
    enum Input { RightButton, EscapeKey };
    for (Input input : {RightButton, EscapeKey}) {
        SCOPED_TRACE(input);
        TearDown();
        SetUp();
        auto* pad = zeCast<sVelderPad>(sPad::spInstance);
        ASSERT_NE(pad, nullptr);
        ASSERT_TRUE(runTo(2));
        if (input == RightButton)
            pad->mMouseButtonTri = sVelderPad::MouseRight;
        else
            pad->mKeyBoardInputTri[0x1B] = true;
        // frame() does not move the pad, so the planted input lasts until it is cleared by hand
        // below.
        frame();
        pad->mMouseButtonTri = 0;
        pad->mKeyBoardInputTri[0x1B] = false;
        EXPECT_EQ(state(), 6u);
        for (u32 i = 0; i < 100 && mpChapter->mEndCode == 0; ++i)
            frame();
        EXPECT_EQ(mpChapter->mEndCode, 1);
    }
}

TEST_F(BenchmarkTest, everyRunSpawnsTheSameCreaturesDrawnFromTheSeed1920) {
    // A reference twister: the standard one, given the state of the 1998 seeding.
    std::ostringstream state;
    // A word takes its upper half from one value of the generator and its lower half from the
    // next. For the first word, 1920 has no upper half and 1920 * 69069 + 1 = 132612481 gives 2023
    // after the shift, so the word is 2023.
    u32 x = 1920;
    for (u32 i = 0; i < 624; ++i) {
        u32 word = x & 0xFFFF0000u;
        x = x * 69069u + 1u;
        word |= x >> 16;
        x = x * 69069u + 1u;
        state << word << ' ';
    }
    std::mt19937 reference;
    std::istringstream in(state.str());
    in >> reference;
    // The factor is 2 to the power of -32, which maps a 32-bit draw to 0 through 1. The end value
    // 1 can occur, because the largest draws round up when converted to f32.
    const auto uniform = [&] { return f32(u32(reference())) * 2.3283064e-10f; };

    frame();
    const std::vector<uGh01*> first = creatures();
    ASSERT_EQ(first.size(), 450u);
    std::vector<ZeVector3> positions;
    for (const uGh01* creature : first)
        positions.push_back(creature->getPos());
    for (u32 i = 0; i < 3; ++i) {
        ZeVector3 expected;
        // The draws must come in the order x, y, z. They place x from -2700 to 500, y from 1900 to
        // 3110 and z from -9200 to -6900. With the seven draws skipped below, a creature uses ten
        // in all.
        expected.x = (uniform() - 0.5f) * 3200.0f - 1100.0f;
        expected.y = (uniform() - 0.5f) * 1210.0f + 2505.0f;
        expected.z = (uniform() - 0.5f) * 2300.0f - 8050.0f;
        for (u32 k = 0; k < 7; ++k)
            uniform();  // three parameters and the orientation
        bool seen = false;
        // The creatures come in line order, which need not be the order of the draws, so the
        // position is searched for. The comparison is exact because the same arithmetic must give
        // the same floats.
        for (const ZeVector3& at : positions)
            seen = seen || (at.x == expected.x && at.y == expected.y && at.z == expected.z);
        EXPECT_TRUE(seen) << i;
    }
    const ZeQuaternion turn = first[0]->getQuat();
    EXPECT_NEAR(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z + turn.w * turn.w, 1.0f, 1e-5f);

    // A whole run with both flights lies before the next state 0, hence the higher limit.
    ASSERT_TRUE(runTo(0, 1000));
    ASSERT_TRUE(runTo(1)) << "the next run";
    const std::vector<uGh01*> second = creatures();
    ASSERT_EQ(second.size(), 450u);
    std::vector<ZeVector3> again;
    for (const uGh01* creature : second)
        again.push_back(creature->getPos());
    for (u32 i = 0; i < 450; ++i) {
        bool seen = false;
        for (const ZeVector3& at : again)
            seen = seen || (at.x == positions[i].x && at.y == positions[i].y && at.z == positions[i].z);
        EXPECT_TRUE(seen) << i;
        // Stopping at the first missing position avoids hundreds of failures with one cause.
        if (!seen)
            break;
    }
}

}  // namespace
