#include "cThinkEmHmPrograms.h"
#include "CharacterServicesSupport.h"
#include "cThinkEnemy.h"
#include "sVelderMain.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

namespace P = cThinkEmHmPrograms;

/// An enemy think whose conditions answer from a table and whose commands are recorded.
class ScriptedOwner : public cThinkEnemy {
    ZE_CLASS(ScriptedOwner, cThinkEnemy)
public:
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override {
        (void)character;
        const auto at = mHolds.find({code, argument});
        return at != mHolds.end() && at->second;
    }
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override {
        (void)character;
        char entry[32];
        std::snprintf(entry, sizeof(entry), "c%u:%d ", code & 0xFF, argument);
        mLog.append(entry);
        return 0;
    }
    void holds(u32 code, s32 argument, bool value = true) { mHolds[{code, argument}] = value; }

    std::map<std::pair<u32, s32>, bool> mHolds;
    std::string mLog;
};
ZE_CLASS_DEFINE(ScriptedOwner, cThinkEnemy, Unit)

class SoldierProgramTest : public CharacterServicesTest {
protected:
    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;  // every random number is 10
        mpChar = running();
        mpOwner = std::make_unique<ScriptedOwner>();
    }
    void TearDown() override {
        mpOwner.reset();
        CharacterServicesTest::TearDown();
    }
    /// Runs `frames` frames of `program` on the main runner and logs each action requested.
    void run(const cThinkProgram& program, u32 frames) {
        for (u32 i = 0; i < frames; ++i) {
            const u32 op = mpOwner->runMain(mpChar, program);
            if (op == cThinkProgram::OpAction || op == cThinkProgram::OpActionForce) {
                char entry[32];
                std::snprintf(entry, sizeof(entry), "a%u,%u ", mpChar->mActReqNo & 0xFFu,
                              u32(mpChar->mActReqNo) >> 8);
                mpOwner->mLog.append(entry);
            }
        }
    }

    TestFighter* mpChar = nullptr;
    std::unique_ptr<ScriptedOwner> mpOwner;
};

TEST_F(SoldierProgramTest, everyProgramIsWellFormed) {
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
    EXPECT_FALSE(P::patrolA() == P::patrolA42());
}

TEST_F(SoldierProgramTest, aStationarySoldierWithoutAWeaponFetchesTheOneInTheWeaponSlotAndStartsOver) {
    mpOwner->holds(0x60000034, 6);  // the weapon target slot is filled
    run(P::battle3(), 3);
    EXPECT_EQ(mpOwner->mLog, "c37:518 a0,20 c40:0 c15:0 c37:0 c13:32 a2,148 c37:518 a0,20 ");
}

TEST_F(SoldierProgramTest, withoutAWeaponOrAWeaponInReachItOnlyTurnsAndStartsOver) {
    run(P::battle4(), 2);
    EXPECT_EQ(mpOwner->mLog, "c13:32 a2,148 c13:32 a2,148 ");
}

TEST_F(SoldierProgramTest, theLieInWaitProgramRunsOnceAndHoldsAfterItsLastAction) {
    run(P::lieInWait(), 5);
    EXPECT_EQ(mpOwner->mLog, "a0,0 a2,182 ");
    mpOwner->mLog.clear();
    mpOwner->holds(0x60000001, 0x200000);  // a lie-in-wait route node lies around
    mpOwner->holds(0x60000000, 0);         // and the goal is reached at once
    mpOwner->restartScripts();
    run(P::lieInWait(), 4);
    EXPECT_EQ(mpOwner->mLog, "c25:2097152 a0,120 a2,182 ");
}

TEST_F(SoldierProgramTest, theAlertInterruptGivesWayAndMarksAHitOnce) {
    mpOwner->holds(12, 1);          // in the battle stance
    mpOwner->holds(0x60000038, 0);  // hit information remains
    const u32 first = mpOwner->mThinkScriptInt.exec(mpChar, P::alertInterrupt());
    EXPECT_EQ(first, u32(cThinkProgram::OpWaitFrames));
    EXPECT_EQ(mpOwner->mLog, "c3:1 ");
    mpOwner->holds(19, 0);  // in action (0, 10)
    mpOwner->mLog.clear();
    for (u32 i = 0; i < 3; ++i)
        mpOwner->mThinkScriptInt.exec(mpChar, P::alertInterrupt());
    EXPECT_EQ(mpOwner->mLog.substr(0, 5), "c12:0");
}

}  // namespace
