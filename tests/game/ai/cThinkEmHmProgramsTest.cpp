/*
 * Runs the soldier think programs of cThinkEmHmPrograms against a scripted think and checks which
 * commands and actions they ask for under chosen conditions. A test fills the condition table with
 * holds() first; run() then steps the program one frame per pass and adds the requested actions to
 * the same log that execCommand writes, so commands and actions can be compared in order. The
 * progress of a program stays with the owner, so a second run() goes on where the first stopped,
 * while a new ScriptedOwner or restartScripts() begins at the start with nothing half done.
 * Expectations compare the whole log, search it for one entry, or look up recorded commands.
 */
#include "cThinkEmHmPrograms.h"
#include "CharacterServicesSupport.h"
#include "cThinkEnemy.h"
#include "sVelderMain.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace P = cThinkEmHmPrograms;

/// An enemy think whose conditions answer from a table and whose commands are recorded.
class ScriptedOwner : public cThinkEnemy {
    ZE_CLASS(ScriptedOwner, cThinkEnemy)
public:
    // Looks up the exact pair of code and argument, and a pair nobody set answers false.
    // Thresholds therefore do not imply each other: holding a distance code for 1000 leaves the
    // same code for 3800 false, and a test must set each threshold it needs.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override {
        (void)character;
        const auto at = mHolds.find({code, argument});
        return at != mHolds.end() && at->second;
    }
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override {
        (void)character;
        // Recorded twice: mCommands keeps the full code for ran() and firstAim(), while the log
        // prints the low byte alone. Command 0x60000019 with 0x200000 reads "c25:2097152", and
        // codes that differ only in the higher bytes look the same in the log.
        mCommands.push_back({code, argument});
        char entry[32];
        std::snprintf(entry, sizeof(entry), "c%u:%d ", code & 0xFF, argument);
        mLog.append(entry);
        return 0;
    }
    // A later call replaces an earlier one for the same pair, so a test can call fighter() and
    // then switch single answers off by passing false.
    void holds(u32 code, s32 argument, bool value = true) { mHolds[{code, argument}] = value; }

    /// Whether command `code` ran with `argument`.
    bool ran(u32 code, s32 argument) const {
        // The pair must match in both code and argument; a command that ran with another argument
        // does not count.
        return std::find(mCommands.begin(), mCommands.end(), std::make_pair(code, argument)) !=
               mCommands.end();
    }
    /// The argument of the first member aim command (0 or 1) and its code; -1 without one.
    std::pair<s32, s32> firstAim() const {
        for (const auto& [code, argument] : mCommands)
            if (code == 0 || code == 1)
                return {s32(code), argument};
        return {-1, -1};
    }

    // Conditions and commands are numbered separately: condition 12 is answered from here, while
    // command 12 goes to mCommands, and neither affects the other.
    std::map<std::pair<u32, s32>, bool> mHolds;
    std::string mLog;
    // Clearing mLog leaves this list as it is, so ran() still sees the commands from before the
    // clear.
    std::vector<std::pair<u32, s32>> mCommands;
};
ZE_CLASS_DEFINE(ScriptedOwner, cThinkEnemy, Unit)

class SoldierProgramTest : public CharacterServicesTest {
protected:
    // The base set-up has to come first, as mpMain and running() are used right after it.
    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;  // every random number is 10
        mpChar = running();
        mpOwner = std::make_unique<ScriptedOwner>();
    }
    void TearDown() override {
        // The owner is released before the base class tears down the services it was working with.
        mpOwner.reset();
        CharacterServicesTest::TearDown();
    }
    /// Runs `frames` frames of `program` on the main runner and logs each action requested.
    void run(const cThinkProgram& program, u32 frames) {
        for (u32 i = 0; i < frames; ++i) {
            // Frames whose op is not an action request add no action entry, though commands run
            // during them are still logged by execCommand.
            const u32 op = mpOwner->runMain(mpChar, program);
            if (op == cThinkProgram::OpAction || op == cThinkProgram::OpActionForce) {
                char entry[32];
                // The request packs two numbers: the low byte is printed first and the rest after
                // the comma. A request of 148 * 256 + 2 = 37890 is logged as "a2,148".
                std::snprintf(entry, sizeof(entry), "a%u,%u ", mpChar->mActReqNo & 0xFFu,
                              u32(mpChar->mActReqNo) >> 8);
                mpOwner->mLog.append(entry);
            }
        }
    }

    // Borrowed from running(); this fixture never deletes it.
    TestFighter* mpChar = nullptr;
    std::unique_ptr<ScriptedOwner> mpOwner;
};

TEST_F(SoldierProgramTest, everyProgramIsWellFormed) {
    // The pairs refer to the programs instead of copying them, and the name tells which one failed
    // validation.
    const std::pair<const char*, const cThinkProgram&> programs[] = {
        {"stand", P::stand()},
        {"ambush", P::ambush()},
        {"lieInWait", P::lieInWait()},
        {"lookout", P::lookout()},
        {"patrolA", P::patrolA()},
        {"patrolB", P::patrolB()},
        {"patrolA42", P::patrolA42()},
        {"patrolB42", P::patrolB42()},
        {"alertA", P::alertA()},
        {"alertB", P::alertB()},
        {"alertInterrupt", P::alertInterrupt()},
        {"mobileBattle", P::mobileBattle()},
        {"mobileBattle42", P::mobileBattle42()},
        {"mobileInterrupt", P::mobileInterrupt()},
        {"battle3", P::battle3()},
        {"battle4", P::battle4()},
        {"stationaryInterrupt", P::stationaryInterrupt()},
    };
    for (const auto& [name, program] : programs)
        EXPECT_TRUE(program.validate()) << name;
    // Validation alone would not notice if both accessors gave the same program, so the two
    // patrols are compared as well.
    EXPECT_FALSE(P::patrolA() == P::patrolA42());
}

TEST_F(SoldierProgramTest, aStationarySoldierWithoutAWeaponFetchesTheOneInTheWeaponSlotAndStartsOver) {
    mpOwner->holds(0x60000034, 6);  // the weapon target slot is filled
    run(P::battle3(), 3);
    // Each of the three frames ends in one action. The third repeats "c37:518 a0,20" from the
    // first, which shows the program started over after its turn "a2,148".
    EXPECT_EQ(mpOwner->mLog, "c37:518 a0,20 c40:0 c15:0 c37:0 c13:32 a2,148 c37:518 a0,20 ");
}

TEST_F(SoldierProgramTest, withoutAWeaponOrAWeaponInReachItOnlyTurnsAndStartsOver) {
    // The weapon slot condition is left unset here, so the fetch is skipped and both frames give
    // the same pair of entries.
    run(P::battle4(), 2);
    EXPECT_EQ(mpOwner->mLog, "c13:32 a2,148 c13:32 a2,148 ");
}

TEST_F(SoldierProgramTest, theLieInWaitProgramRunsOnceAndHoldsAfterItsLastAction) {
    run(P::lieInWait(), 5);
    // Five frames but two actions: the remaining frames must add nothing, which is how holding
    // after the last action shows up.
    EXPECT_EQ(mpOwner->mLog, "a0,0 a2,182 ");
    mpOwner->mLog.clear();
    mpOwner->holds(0x60000001, 0x200000);  // a lie-in-wait route node lies around
    mpOwner->holds(0x60000000, 0);         // and the goal is reached at once
    // The program has already run to its end and would go on holding; without the restart the
    // newly set conditions would not be reached.
    mpOwner->restartScripts();
    run(P::lieInWait(), 4);
    EXPECT_EQ(mpOwner->mLog, "c25:2097152 a0,120 a2,182 ");
}

TEST_F(SoldierProgramTest, theAmbushAndTheLookoutRunOnceAndHoldAfterTheirLastAction) {
    const struct {
        const char* mpName;
        const cThinkProgram& mProgram;
        const char* mpLog;
    } cases[] = {
        {"ambush without ground below", P::ambush(),
         "c24:0 c8:0 c12:0 c19:0 a0,69 a0,70 a0,66 a0,68 a2,180 c12:0 c24:1 a2,181 "},
        {"lookout without a target in slot 4", P::lookout(), "a0,0 c39:4 c4:0 a2,182 "},
    };
    for (const auto& c : cases) {
        mpOwner = std::make_unique<ScriptedOwner>();
        // 400 frames leave room for the waits between the actions and for idle frames after the
        // last one. Because the whole log is compared, a program that started over would add
        // entries and fail.
        run(c.mProgram, 400);
        EXPECT_EQ(mpOwner->mLog, c.mpLog) << c.mpName;
    }
}

TEST_F(SoldierProgramTest, theAlertInterruptGivesWayAndMarksAHitOnce) {
    mpOwner->holds(12, 1);          // in the battle stance
    mpOwner->holds(0x60000038, 0);  // hit information remains
    // Run directly on the interrupt runner, not through run(), so the log holds commands but no
    // action entries.
    const u32 first = mpOwner->mThinkScriptInt.exec(mpChar, P::alertInterrupt());
    EXPECT_EQ(first, u32(cThinkProgram::OpWaitFrames));
    EXPECT_EQ(mpOwner->mLog, "c3:1 ");
    mpOwner->holds(19, 0);  // in action (0, 10)
    mpOwner->mLog.clear();
    for (u32 i = 0; i < 3; ++i)
        mpOwner->mThinkScriptInt.exec(mpChar, P::alertInterrupt());
    // Compares just the first command of the three passes; what follows it is left open. An empty
    // log gives an empty string here and fails the comparison without throwing.
    EXPECT_EQ(mpOwner->mLog.substr(0, 5), "c12:0");
}

// Codes of the think base the fights ask.
constexpr u32 kAtGoal = 0x60000000;
constexpr u32 kRouteNear = 0x60000001;
constexpr u32 kGoalNear = 0x60000002;
constexpr u32 kWeaponKind = 0x60000018;
constexpr u32 kTargetDist = 0x6000001c;
constexpr u32 kTargetFlatDist = 0x6000001e;
constexpr u32 kElevation = 0x60000020;
constexpr u32 kInSight = 0x60000025;
constexpr u32 kNear = 0x60000026;
constexpr u32 kMiddle = 0x60000028;
constexpr u32 kFar = 0x6000002a;
constexpr u32 kLife = 0x60000031;
constexpr u32 kBullets = 0x60000036;
// These last three are looked up among the recorded commands and are never given to holds().
constexpr u32 kGoalToPlayer = 0x6000000f;
constexpr u32 kSearchPlayer = 0x60000010;
constexpr u32 kShot = 0x60000021;

/// A soldier of range type `type` with bullets, life above half, the target point straight ahead.
void fighter(ScriptedOwner& owner, s32 type) {
    // Both life thresholds are separate entries; a life above 50 does not make the question for 20
    // true by itself.
    owner.holds(kLife, 50);
    owner.holds(kLife, 20);
    owner.holds(kBullets, 0);
    owner.holds(4, type);
    owner.holds(5, 208);
    owner.holds(5, 256);
    owner.holds(5, 3584);
    owner.holds(kElevation, 282);
    owner.holds(kElevation, 312);
    owner.holds(kElevation, 256);
    owner.holds(3, 0);  // in pose 0
}

TEST_F(SoldierProgramTest, aimByRangeTakesTheScatterLengthOfItsWeaponKindAndRangeRow) {
    // Near counts only together with middle: kind 3 with near alone expects 250, the same as with
    // no range at all. Middle counts by itself: kind 1 with middle alone expects 140. Kind 2 is
    // the one that expects command 1 instead of 0.
    const struct {
        s32 mKind;
        bool mNear, mMiddle, mFar;
        s32 mCommand, mLength;
    } cases[] = {
        {3, true, true, true, 0, 80},     {3, false, true, true, 0, 150},   {3, false, false, true, 0, 200},
        {3, false, false, false, 0, 250}, {3, true, false, false, 0, 250},  {2, true, true, true, 1, 40},
        {2, false, true, true, 1, 70},    {2, false, false, true, 1, 90},   {2, false, false, false, 1, 105},
        {4, true, true, true, 0, 30},     {4, false, false, false, 0, 150}, {1, true, true, true, 0, 50},
        {1, false, true, false, 0, 140},  {1, false, false, true, 0, 180},  {0, false, false, false, 0, 240},
    };
    for (const auto& c : cases) {
        mpOwner = std::make_unique<ScriptedOwner>();
        fighter(*mpOwner, 0);
        mpOwner->holds(kTargetFlatDist, 1400);
        mpOwner->holds(kInSight, 0);
        mpOwner->holds(kWeaponKind, c.mKind);
        mpOwner->holds(kNear, 0, c.mNear);
        mpOwner->holds(kMiddle, 0, c.mMiddle);
        mpOwner->holds(kFar, 0, c.mFar);
        run(P::mobileBattle(), 4);
        // Later aims are ignored; the first one within four frames must match in both command and
        // length.
        EXPECT_EQ(mpOwner->firstAim(), std::make_pair(c.mCommand, c.mLength))
            << "kind " << c.mKind << " near " << c.mNear << " middle " << c.mMiddle << " far " << c.mFar;
    }
}

TEST_F(SoldierProgramTest, theCloseTypeZeroFightMovesTowardAnUnseenTargetInsteadOfFiring) {
    fighter(*mpOwner, 0);
    mpOwner->holds(kTargetFlatDist, 1400);
    run(P::mobileBattle(), 30);
    EXPECT_TRUE(mpOwner->ran(2, 1)) << "close combat marked";
    EXPECT_TRUE(mpOwner->ran(kGoalToPlayer, 0)) << "the goal is the player's place";
    EXPECT_NE(mpOwner->mLog.find("a0,120"), std::string::npos) << "the route move";
    EXPECT_FALSE(mpOwner->ran(kShot, 0));
    EXPECT_EQ(mpOwner->firstAim().first, -1) << "no aim";

    mpOwner = std::make_unique<ScriptedOwner>();
    fighter(*mpOwner, 0);
    mpOwner->holds(kTargetFlatDist, 1400);
    mpOwner->holds(kInSight, 0);
    // The same soldier with sight added is the counterpart: it shows that the missing shot above
    // came from the unseen target and not from the set-up.
    run(P::mobileBattle(), 4);
    EXPECT_TRUE(mpOwner->ran(kShot, 0)) << "in sight it fires";
}

TEST_F(SoldierProgramTest, theCloseTypeOneFightMovesUpTo180FramesAndThenFiresOnlyInSight) {
    for (const bool inSight : {true, false}) {
        mpOwner = std::make_unique<ScriptedOwner>();
        fighter(*mpOwner, 1);
        mpOwner->holds(kTargetDist, 1000);
        mpOwner->holds(kInSight, 0, inSight);
        // Stops just short of the 180-frame limit. The ten frames below continue the same move to
        // frame 188, so the limit falls between the two checks.
        run(P::mobileBattle(), 178);
        EXPECT_TRUE(mpOwner->ran(kSearchPlayer, 800)) << inSight;
        EXPECT_NE(mpOwner->mLog.find("a0,120"), std::string::npos) << inSight;
        EXPECT_FALSE(mpOwner->ran(kShot, 0)) << "still moving " << inSight;
        run(P::mobileBattle(), 10);
        EXPECT_EQ(mpOwner->ran(kShot, 0), inSight) << inSight;
    }
    mpOwner = std::make_unique<ScriptedOwner>();
    fighter(*mpOwner, 1);
    mpOwner->holds(kTargetDist, 1000);
    mpOwner->holds(kInSight, 0);
    // With the goal already reached the move needs no time, so five frames are enough for the
    // shot.
    mpOwner->holds(kAtGoal, 0);
    run(P::mobileBattle(), 5);
    EXPECT_TRUE(mpOwner->ran(kShot, 0)) << "a move that arrives at once ends at once";
}

TEST_F(SoldierProgramTest, belowItsLifeThresholdOnlyTheLowLifeFightRuns) {
    const struct {
        const char* mpName;
        const cThinkProgram& mProgram;
        bool mAboveHalf, mAboveFifth, mIsLowLife;
    } cases[] = {
        {"40 above half", P::mobileBattle(), true, true, false},
        {"40 below half", P::mobileBattle(), false, true, true},
        {"42 below half", P::mobileBattle42(), false, true, false},
        {"42 below a fifth", P::mobileBattle42(), false, false, true},
    };
    for (const auto& c : cases) {
        mpOwner = std::make_unique<ScriptedOwner>();
        fighter(*mpOwner, 1);
        // Overrides the two life answers of fighter(). The second and third rows have the same
        // life and differ in program alone: mobileBattle changes fights at half, mobileBattle42 at
        // a fifth.
        mpOwner->holds(kLife, 50, c.mAboveHalf);
        mpOwner->holds(kLife, 20, c.mAboveFifth);
        mpOwner->holds(kGoalNear, 150);  // every move is there at once
        run(c.mProgram, 20);
        // The low-life fight searches a goal 2000 around the player and advances; the far range-type-1
        // fight turns, fires and tracks.
        EXPECT_EQ(mpOwner->ran(kSearchPlayer, 2000), c.mIsLowLife) << c.mpName;
        EXPECT_EQ(mpOwner->ran(kRouteNear, 0), false) << c.mpName;
    }
}

TEST_F(SoldierProgramTest, theSightCheckStartsTheProgramOverSoACoveredAdvanceOutOfSightGoesNoFurther) {
    // SetUp fixes every draw at 10, which would send each weighted choice the same way; real draws
    // are needed to reach the covered advance.
    mpMain->mSystemFlag &= ~sVelderMain::SystemBenchmark;
    for (const bool inSight : {false, true}) {
        // Both passes start from the same seed, so sight is the one set-up difference between
        // them.
        mpMain->reseed(7);
        mpOwner = std::make_unique<ScriptedOwner>();
        fighter(*mpOwner, 1);
        mpOwner->holds(kTargetDist, 4000);
        mpOwner->holds(kInSight, 0, inSight);
        mpOwner->holds(9, 0);        // every motion ends at once
        mpOwner->holds(kAtGoal, 0);  // and every move
        // Many frames, because the advance depends on a draw; with motions and moves ending at
        // once, the fight is chosen again often.
        run(P::mobileBattle(), 3000);
        // The mid-range fight without a route node for the advance takes the covered advance, whose sight
        // check comes first.
        EXPECT_EQ(mpOwner->ran(kSearchPlayer, 1200), inSight) << inSight;
        if (!inSight) {
            // Shows that the unseen pass did get as far as the sight check, so the missing search
            // is not just a branch that was never drawn.
            EXPECT_NE(mpOwner->mLog.find("a2,144"), std::string::npos)
                << "the sight check's shout and wander";
        }
    }
}

TEST_F(SoldierProgramTest, theCornerShotLeansOutOnlyAtTheCornerAlongTheRouteTowardATargetAtLeast1000Away) {
    const struct {
        const char* mpName;
        bool mAtCorner, mAlongRoute, mTargetNear;
        bool mIsLeaning;
    } cases[] = {
        {"at the corner along the route, the target far", true, true, false, true},
        {"short of the corner", false, true, false, false},
        {"the route turned away", true, false, false, false},
        {"the target nearer than 1000", true, true, true, false},
    };
    for (const auto& c : cases) {
        mpOwner = std::make_unique<ScriptedOwner>();
        fighter(*mpOwner, 1);  // beyond 3800 the range-type-1 fight tries corner shot A first
        mpOwner->holds(kRouteNear, 0x20000000);
        mpOwner->holds(kGoalNear, 150);  // the move to the corner point is not needed
        mpOwner->holds(kGoalNear, 100, c.mAtCorner);
        mpOwner->holds(14, 384, c.mAlongRoute);
        // The 3800 entry stays unset even when 1000 is held, so the near row can still get to the
        // corner shot and fail on its own distance check.
        mpOwner->holds(kTargetDist, 1000, c.mTargetNear);
        run(P::mobileBattle42(), 3);
        // Expected in all four rows: the corner shot was begun each time, so a missing lean comes
        // from its later checks.
        EXPECT_TRUE(mpOwner->ran(0x60000019, 0x20000000)) << c.mpName << ": the corner point is the goal";
        EXPECT_EQ(mpOwner->ran(21, 0), c.mIsLeaning) << c.mpName << ": facing along the route";
        EXPECT_EQ(mpOwner->mLog.find("a2,153") != std::string::npos, c.mIsLeaning) << c.mpName;
    }
}

TEST_F(SoldierProgramTest, aModel42SoldierInMidRangeTracksAnUnseenTargetWhenNoCornerShotIsDrawn) {
    fighter(*mpOwner, 1);
    mpOwner->holds(kTargetDist, 3800);
    // Every number is 10: the draws of 5 in 8 and 3 in 8 pass, those of corner shots A (1 in 4) and B (1 in
    // 3) fail, so the fight goes on to its tracking.
    run(P::mobileBattle42(), 5);
    // Sight is never set in this test, so tracking has to happen without it.
    EXPECT_TRUE(mpOwner->ran(13, 3));
    EXPECT_FALSE(mpOwner->ran(kShot, 0)) << "out of sight it does not fire";
}

}  // namespace
