#include "cThinkEmRg03.h"
#include "MechThinkSupport.h"
#include "SbcBuilder.h"
#include "uRg03.h"

#include <string>

namespace {

using C = uCharacter;
using E = cThinkEnemy;
using Drill = PartMech<uRg03>;

constexpr u32 kId03 = 0x1a020300;
constexpr u32 kId13 = 0x1a021300;
constexpr u32 kFixed = 0x20;  // the main object's random numbers fixed at 10

class DrillThinkTest : public MechThinkTest {
protected:
    void SetUp() override {
        MechThinkTest::SetUp();
        mpDrill = makeMech<Drill>(0x03);
        mpThink03 = makeThink<cThinkEmRg03>(kId03);
    }
    /// The generator seeded, instead of fixed.
    void seed(u32 value) {
        mpMain->mSystemFlag &= ~kFixed;
        mpMain->reseed(value);
    }
    /// A wall across z = `z` of the attribute the drill's probes look for.
    void addWall(f32 z) {
        SbcBuilder builder;
        builder.addPart();
        builder.addQuad({-2000, -500, z}, {2000, -500, z}, {2000, 1500, z}, {-2000, 1500, z}, 0x400);
        addStage(builder);
    }
    /// The kind-1 drill fighting the test player at `z`.
    void arenaFight(f32 z) {
        mpDrill->mKind = 1;
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, z));
        fightPlayer();
    }

    Drill* mpDrill = nullptr;
    cThinkEmRg03* mpThink03 = nullptr;
};

TEST_F(DrillThinkTest, startsWithItsTimersAndChoiceBytes) {
    EXPECT_EQ(mpThink03->mTimerA, 140.0f);
    EXPECT_EQ(mpThink03->mTimerB, 20.0f);
    EXPECT_EQ(mpThink03->mStartFlag, 1);
    EXPECT_EQ(mpThink03->mSkipCount, 0);
    EXPECT_EQ(mpThink03->mThinkScript.mFree[0], 0.0f);
    EXPECT_NE(zeCast<cThinkEmRg03>(makeThink(kId13)), nullptr);
}

TEST_F(DrillThinkTest, timersDAndECountDownForModelThirteenOnly) {
    for (const u8 model : {u8(0x03), u8(0x13)}) {
        SCOPED_TRACE(int(model));
        mpDrill = makeMech<Drill>(model);
        auto* think = makeThink<cThinkEmRg03>(model == 0x13 ? kId13 : kId03);
        think->execCommand(mpDrill, 40, 0);
        think->execCommand(mpDrill, 48, 50);
        think->think(mpDrill);
        think->think(mpDrill);
        EXPECT_EQ(think->mTimerD, model == 0x13 ? 378.0f : 380.0f);
        EXPECT_EQ(think->mTimerE, model == 0x13 ? 48.0f : 50.0f);
    }
}

TEST_F(DrillThinkTest, memberCodesGuardTheirIndices) {
    auto* t = mpThink03;
    auto* d = mpDrill;
    EXPECT_EQ(t->checkCondition(d, 25, 0), 0);
    // Commands 17, 24 and 39 with an argument above 2 change nothing.
    const ZeVector3 goal(1.0f, 2.0f, 3.0f);
    d->setGoalPos(goal);
    t->mDriveStyle = 1;
    for (const u32 code : {17u, 24u, 39u})
        EXPECT_EQ(t->execCommand(d, code, 3), 0) << code;
    EXPECT_EQ(d->mGoalPos, goal);
    EXPECT_EQ(t->mDriveStyle, 1);
    t->execCommand(d, 17, 0);
    EXPECT_EQ(d->mGoalPos, ZeVector3(2000.0f, 0.0f, 200.0f));
    // Command 32 by the half byte: east pair, west pair, and X 0 past 3.
    d->setPos(ZeVector3(-54000.0f, -12516.0f, 141000.0f));
    const struct {
        u8 mHalf;
        f32 mX;
    } halves[] = {{0, -53321.0f}, {1, -53321.0f}, {2, -55705.0f}, {3, -55705.0f}, {4, 0.0f}, {255, 0.0f}};
    for (const auto& h : halves) {
        d->mHalf = h.mHalf;
        t->execCommand(d, 32, 0);
        EXPECT_EQ(d->mGoalPos, ZeVector3(h.mX, -12516.0f, 141000.0f)) << int(h.mHalf);
        EXPECT_EQ(t->checkCondition(d, 29, 0), h.mHalf == 2 || h.mHalf == 3) << int(h.mHalf);
    }
    // Rally points are inclusive: 240 on X, 355 on Z, at most 50 below.
    const struct {
        ZeVector3 mPos;
        bool mIsAt;
    } rallies[] = {
        {{-54410.0f + 240.0f, -12516.0f - 50.0f, 141693.0f - 355.0f}, true},
        {{-54410.0f - 241.0f, -12516.0f, 141693.0f}, false},
        {{-54410.0f, -12516.0f, 141693.0f + 356.0f}, false},
        {{-54410.0f, -12567.0f, 141693.0f}, false},
        {{-54410.0f, 0.0f, 141693.0f}, true},
    };
    for (const auto& r : rallies) {
        mpPlayer->setPos(r.mPos);
        fightPlayer();
        EXPECT_EQ(t->checkCondition(d, 21, 1), r.mIsAt) << r.mPos.x << ' ' << r.mPos.y << ' ' << r.mPos.z;
        EXPECT_EQ(t->checkCondition(d, 22, 0), r.mIsAt);
    }
    EXPECT_EQ(t->checkCondition(d, 21, 3), 0);
    EXPECT_EQ(t->checkCondition(d, 21, -1), 0);
    d->setGoalPos(goal);
    t->execCommand(d, 26, 3);
    EXPECT_EQ(d->mGoalPos, goal);
    // The skip count sends 0 instead of the argument, then the argument.
    t->execCommand(d, 42, 1);
    t->execCommand(d, 0, 4);
    EXPECT_EQ(d->mCtrlCommand, 0);
    t->execCommand(d, 0, 4);
    EXPECT_EQ(d->mCtrlCommand, 4);
    // An odds word without a denominator never holds; 1 in 1 always does.
    t->execCommand(d, 18, 5);
    EXPECT_EQ(t->checkCondition(d, 15, 0), 0);
    t->execCommand(d, 18, 0x0101);
    EXPECT_EQ(t->checkCondition(d, 15, 0), 1);
    t->execCommand(d, 20, 65299);
    EXPECT_EQ(d->mFloatG1, 19.0f);
    EXPECT_EQ(d->mFloatG2, 255.0f);
}

TEST_F(DrillThinkTest, theShellAndSpeedCommandsSetWhatTheLauncherAndTheHoverSteeringRead) {
    // The choice command keeps 0 or 1, and 0 for a low byte of 2 or more.
    const struct {
        s32 mArgument;
        u8 mShellKind;
    } shells[] = {{1, 1}, {0x0107, 0}, {0x0101, 1}, {0, 0}};
    for (const auto& c : shells) {
        mpThink03->execCommand(mpDrill, 19, c.mArgument);
        EXPECT_EQ(mpDrill->mShellKind, c.mShellKind) << c.mArgument;
    }
    // The model-13 hover keeps the speed the think gave toward a far goal.
    mpDrill = makeMech<Drill>(0x13);
    mpDrill->setGoalPos(ZeVector3(0.0f, 0.0f, 2000.0f));
    mpThink03->execCommand(mpDrill, 16, 32);
    mpDrill->mSteerHoldTimer = 30.0f;
    for (u32 frame = 0; frame < 3; ++frame) {
        mpDrill->steerToGoal13(false);
        EXPECT_NEAR(mpDrill->mSpd.z, 32.0f, 1e-3f) << frame;
    }
}

TEST_F(DrillThinkTest, aLanePastTheLastFallsBackToZeroOrOneAtEvenOdds) {
    const ZeVector3 last = cThinkEmRg03::rallyPoint(2);
    mpDrill->setPos(last);
    mpPlayer->setPos(ZeVector3(last.x, last.y, 143000.0f));
    fightPlayer();
    u32 lanes[2] = {};
    for (u32 s = 1; s <= 40; ++s) {
        seed(s);
        const u32 expected = mpMain->rand() & 1;
        for (const u32 code : {24u, 25u}) {
            seed(s);
            mpThink03->execCommand(mpDrill, code, 2);
            EXPECT_EQ(mpDrill->mGoalPos, cThinkEmRg03::rallyPoint(expected)) << s << ' ' << code;
        }
        ++lanes[expected];
    }
    EXPECT_GT(lanes[0], 0u);
    EXPECT_GT(lanes[1], 0u);
    // Away from the rally point the lane is taken as it is.
    mpDrill->setPos(ZeVector3());
    mpThink03->execCommand(mpDrill, 24, 2);
    EXPECT_EQ(mpDrill->mGoalPos, last);
}

TEST_F(DrillThinkTest, theArenaChoiceDrawsZeroTwoAndOneAtThreeFiveAndTwoInTen) {
    EXPECT_EQ(mpThink03->mThinkScriptInt.mFree[0], 0.0f) << "0 until first drawn";
    for (u32 s = 1; s <= 60; ++s) {
        seed(s);
        const u32 r = mpMain->rand() % 10;
        seed(s);
        mpThink03->execCommand(mpDrill, 38, 0);
        EXPECT_EQ(mpThink03->mThinkScriptInt.mFree[0], r < 3 ? 0.0f : r < 8 ? 2.0f : 1.0f) << r;
    }
}

TEST_F(DrillThinkTest, aBurstAimsLowForThreeShotsThenSpreadsByDistance) {
    const struct {
        f32 mDist;
        f32 mLater;  // the offset on each axis of the later shots at random 10
    } cases[] = {{3000.0f, 10.0f - 300.0f}, {1200.0f, 10.0f - 225.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mDist);
        mpDrill = makeMech<Drill>(0x03, 1);
        mpThink03 = makeThink<cThinkEmRg03>(kId03);
        arenaFight(c.mDist);
        const ZeVector3 target = mpPlayer->getPos();
        // Beyond its near range with full life: the start, then the drive of the second far routine, each
        // pass: the gun tick and its action, and the plain wait. Timer B runs
        // out on pass 20, so pass 21 fires the burst's first shot.
        EXPECT_EQ(step(), "0,97");
        for (u32 pass = 1; pass <= 24; ++pass) {
            mpDrill->mShotReq = 0;
            ASSERT_EQ(steps(2), "0,120 -") << pass;
            if (pass <= 20) {
                EXPECT_EQ(mpDrill->mShotReq, 0) << pass;
                continue;
            }
            EXPECT_EQ(mpDrill->mShotReq & 1, 1) << pass;
            const ZeVector3 offset = mpDrill->mShootTargetPos - target;
            if (pass <= 23) {
                EXPECT_EQ(offset, ZeVector3(10.0f - 125.0f, -300.0f, 10.0f - 125.0f)) << pass;
            } else {
                EXPECT_EQ(offset, ZeVector3(c.mLater, c.mLater, c.mLater)) << pass;
            }
        }
        EXPECT_EQ(mpThink03->mStepCount, 4);
    }
}

TEST_F(DrillThinkTest, theArenaInterruptActsOnlyInTheDrivesPlainWaits) {
    arenaFight(3000.0f);
    // Without a reason to act it never takes over.
    EXPECT_EQ(steps(7), "0,97 0,120 - 0,120 - 0,120 -");
    // From 40 contacts it makes the goal dash, but only in the plain waits: not in the start's action
    // nor in the drive's; once done the main script starts its run over.
    makeThink(kId03);
    arenaFight(3000.0f);
    mpDrill->mCounterK = 40;
    EXPECT_EQ(steps(7), "0,97 0,120 0,97 1,3 0,97 0,120 0,97");
    EXPECT_EQ(mpDrill->mFloatH, 48.0f);
    EXPECT_EQ(mpDrill->mIsFlag1, 0) << "off again after the dash";
    // Contacts count in the plain waits only.
    makeThink(kId03);
    arenaFight(3000.0f);
    mpDrill->mCounterK = 8;
    mpDrill->mScrAdj.mHitFlag = 2;
    EXPECT_EQ(steps(5), "0,97 0,120 - 0,120 -");
    EXPECT_EQ(mpDrill->mCounterK, 10);
}

TEST_F(DrillThinkTest, aVolleyWithItsGunLineBlockedOnlyRaisesTheShotPoint) {
    for (const bool walled : {false, true}) {
        SCOPED_TRACE(walled);
        mpDrill = makeMech<Drill>(0x03, 1);
        makeThink(kId03);
        if (walled)
            addWall(400.0f);
        arenaFight(800.0f);
        mpPlayer->mGroup = C::GroupMech;  // against a piloted mech the opening is the volley
        mpPlayer->mStatus |= E::kStatusAboard;
        const ZeVector3 target = mpPlayer->getPos();
        EXPECT_EQ(steps(2), walled ? "0,97 0,114" : "0,97 0,148");
        if (walled) {
            EXPECT_EQ(mpDrill->mShootTargetPos, target + ZeVector3(0.0f, 10.0f, 0.0f));
        }
        EXPECT_EQ(mpDrill->mIsCountReq, 1);
        EXPECT_EQ(mpDrill->mCountWord, walled ? 13 : 25);
    }
}

TEST_F(DrillThinkTest, scriptsByKindAndMode) {
    // The kind-1 entrance: the jump, the fixed goal, the dash, then battle.
    mpDrill = makeMech<Drill>(0x03, 1);
    auto* think = makeThink<cThinkEmRg03>(kId03);
    think->setMode(E::ModeStandby);
    EXPECT_EQ(steps(4), "- - 1,3 -");
    EXPECT_EQ(think->mThinkMode, E::ModeBattle);
    EXPECT_EQ(think->mStartFlag, 0);
    EXPECT_EQ(mpDrill->mJump.mRno, 3u);
    EXPECT_EQ(mpDrill->mGoalPos, ZeVector3(-55528.0f, -12728.0f, 139266.0f));
    EXPECT_EQ(mpDrill->mFloatH, 77.0f);
    // Kind 4 rises to its feet in the tracked form; kind 5 also takes the stance.
    for (const u8 kind : {u8(4), u8(5)}) {
        SCOPED_TRACE(int(kind));
        mpDrill = makeMech<Drill>(0x03, kind);
        think = makeThink<cThinkEmRg03>(kId03);
        think->setMode(E::ModeStandby);
        const std::string trace = steps(kind == 4 ? 35 : 5);
        EXPECT_EQ(trace.substr(0, kind == 4 ? 12 : 20), kind == 4 ? "0,97 0,3 0,0" : "0,97 0,3 0,98 1,0 -");
        EXPECT_EQ(think->mThinkMode, E::ModeBattle);
    }
    // Kind 3 stands in search; kinds 6 and above run nothing.
    mpDrill = makeMech<Drill>(0x03, 3);
    think = makeThink<cThinkEmRg03>(kId03);
    think->setMode(E::ModeSearch);
    EXPECT_EQ(steps(2), "0,0 -");
    mpDrill->mKind = 7;
    makeThink(kId03);
    fightPlayer();
    EXPECT_EQ(steps(3), "- - -");
    // The battle frame keeps the mech's command.
    mpDrill->mCtrlCommand = 3;
    step();
    EXPECT_EQ(mpDrill->mCtrlCommandCopy, 3);
}

/// `n` steps that request nothing.
std::string idle(u32 n) {
    std::string joined;
    for (u32 i = 0; i < n; ++i)
        joined += " -";
    return joined;
}

TEST_F(DrillThinkTest, theGeneralBattleAdvancesThenTurnsAndFiresByItsAttackChoice) {
    // At full life the first routine only advances (the odds of condition 5 are 10 in 100).
    fightPlayer();
    EXPECT_EQ(steps(123), "0,114" + idle(121) + " 0,114");
    // Below 50 % and within 3000: selector 0, the attack choice 3 from the draw of 10, and three turns
    // with a shot each.
    makeThink(kId03);
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 2000.0f));
    fightPlayer();
    mpDrill->mLife = 40.0f;
    std::string turns;
    for (u32 i = 0; i < 3; ++i)
        turns += " 0,146 0,0" + idle(30);
    mpDrill->mShotReq = 0;
    EXPECT_EQ(steps(218), "0,114" + idle(120) + turns + " -");
    EXPECT_EQ(zeCast<cThinkEmRg03>(mpThink.get())->mAttackChoice, 0);
    EXPECT_EQ(mpDrill->mShotReq & 2, 2);
}

TEST_F(DrillThinkTest, kindThreeWaitsThenClosesInOrStands) {
    mpDrill->mKind = 3;
    fightPlayer();
    EXPECT_EQ(steps(94), "0,114" + idle(60) + " 1,4 0,0" + idle(31));
    EXPECT_EQ(mpThink03->mSelector, 1) << "within 4000";
}

TEST_F(DrillThinkTest, everyMemberCodeTakesWildArgumentsOnAnyMech) {
    const auto run = [&](C* c) {
        fightPlayer();
        for (const s32 argument : {-1, 3, 6, 0x7FFFFFFF, s32(0x80000000)}) {
            for (u32 code = 0; code < 40; ++code)
                mpThink03->checkCondition(c, code, argument);
            for (u32 code = 0; code < 49; ++code)
                EXPECT_EQ(mpThink03->execCommand(c, code, argument), 0) << code;
        }
    };
    run(mpDrill);
    run(makeMech<PartMech<uRigant>>(0x03));
}

}  // namespace
