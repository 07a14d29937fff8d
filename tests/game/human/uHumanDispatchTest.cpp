/*
 * Drives a soldier's action machine with pairs of mode and action, then checks which handler runs,
 * what a change of action clears and how a finished death goes on. LogHuman swaps the handlers for
 * ones that append a word to mLog, so the order of calls can be compared as one string. The helper
 * run() takes a unit through one frame: it clears the log, files the request, applies it and runs
 * the mode. The tests prepare status bits, weapon or control first and read the log, the request
 * and the flags afterwards.
 */
#include "WeaponTestSupport.h"
#include "uHuman.h"

#include <string>

/// A soldier that logs the handlers it runs and answers its death handlers as told.
class LogHuman : public uHuman {
    ZE_CLASS(LogHuman, uHuman)
public:
    void actStand() override { mLog += "stand "; }
    void actHeavyStand() override { mLog += "heavyStand "; }
    void actRouteMove() override { mLog += "route "; }
    void actAnchorFly() override { mLog += "anchorFly "; }
    void actThrowAim() override { mLog += "throwAim "; }
    void actAimHoldAlt() override { mLog += "aimHoldAlt "; }
    void actTake() override { mLog += "take "; }
    void actWarp() override { mLog += "warp "; }
    void actRideBoardPose() override { mLog += "rideBoardPose "; }
    bool actDamageLight() override { return log("damageLight "); }
    bool actAcidHit() override { return log("acidHit "); }
    bool actDieCollapse() override { return log("dieCollapse "); }
    bool actDieWater() override { return log("dieWater "); }
    bool actDieFadeOut() override { return log("dieFadeOut "); }
    void updateStanceReload() override { mLog += "stanceReload "; }
    void updateAnchorShot() override { mLog += "anchorShot "; }
    void updateUpperWeapon() override { mLog += "upper "; }
    void end() override { mLog += "end "; }

    // Shared body of the damage and death handlers. The returned mIsFinished tells the dispatcher
    // whether the action is over, so this one flag steers all of the unit's bool handlers.
    bool log(const char* text) {
        mLog += text;
        return mIsFinished;
    }

    std::string mLog;
    // While this is false, a damage or death handler is logged alone; a test that wants the
    // follow-up sets it before run().
    bool mIsFinished = false;
};
ZE_CLASS_DEFINE_EX(LogHuman, uHuman, Unit, 0x01FC0000, 0)

class HumanDispatchTest : public WeaponTest {
protected:
    // Makes a unit that is alive and in its update routine and puts it on kLine. A failed addUnit
    // is reported, but the unit is still returned.
    LogHuman* human() {
        auto* unit = new LogHuman;
        unit->mGroup = uCharacter::GroupHuman;
        unit->setState(cUnit::StateAlive);
        unit->mRno0 = uCharacter::RoutineUpdate;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        return unit;
    }
    /// One frame of the action machine after a request of (`mode`, `action`).
    static void run(LogHuman* unit, u8 mode, u8 action, bool force = false) {
        unit->mLog.clear();
        if (force)
            unit->requestActionForce(mode, action);
        else
            unit->requestAction(mode, action);
        // The request is only stored until this call makes it the current action, so it has to
        // come before runMode(), which picks the handler from the current action.
        unit->applyActionRequest();
        unit->runMode();
    }
};

TEST_F(HumanDispatchTest, eachModeRunsTheHandlerOfItsTable) {
    // Mode 0 adds its follow-up work even when the action has no handler, as with 5. The unlisted
    // actions tried in modes 1, 2 and 5 do nothing, while mode 3 falls back to the light damage
    // and mode 4 to the collapse. Modes 9 and 200 run nothing.
    const struct {
        u8 mMode;
        u8 mAction;
        const char* mLog;
    } cases[] = {
        {0, 0, "stand stanceReload anchorShot upper "},
        {0, 37, "anchorFly stanceReload anchorShot upper "},
        {0, 112, "route stanceReload anchorShot upper "},
        {0, 123, "route stanceReload anchorShot upper "},
        {0, 5, "stanceReload anchorShot upper "},  // unlisted: only the work after every action
        {0, 255, "stanceReload anchorShot upper "},
        {1, 1, "throwAim "},
        {1, 19, "aimHoldAlt "},
        {1, 20, ""},
        {2, 0, "take "},
        {2, 27, "warp "},
        {2, 18, ""},
        {2, 28, ""},
        {3, 0, "damageLight "},
        {3, 14, "acidHit "},
        {3, 200, "damageLight "},
        {4, 11, "dieWater "},
        {4, 13, "dieCollapse "},
        {4, 250, "dieCollapse "},
        {5, 2, "rideBoardPose "},
        {5, 3, ""},
        {9, 0, ""},
        {200, 200, ""},
    };
    for (const auto& c : cases) {
        LogHuman* unit = human();
        run(unit, c.mMode, c.mAction);
        EXPECT_EQ(unit->mLog, c.mLog) << "mode " << int(c.mMode) << ", action " << int(c.mAction);
        unit->kill();
    }
}

TEST_F(HumanDispatchTest, aHeavyPrimaryWeaponPicksTheHeavyStand) {
    LogHuman* unit = human();
    TestGun* weapon = gun();
    // Every record gets the large status, so the outcome does not depend on which record the
    // weapon reads.
    for (cWeaponParam& record : weapon->mTable)
        record.Status = cWeaponParam::StatusLarge;
    weapon->setParamTable(weapon->mTable);
    unit->mpWp[0] = weapon;
    run(unit, 0, 0, true);
    EXPECT_EQ(unit->mLog, "heavyStand stanceReload anchorShot upper ");
}

TEST_F(HumanDispatchTest, anEqualRequestIsIgnoredUnlessForced) {
    LogHuman* unit = human();
    run(unit, 0, 1);
    // A marker value: it survives an ignored request and returns to 0 when the action starts over.
    unit->mRno3 = 4;
    run(unit, 0, 1);
    EXPECT_EQ(unit->mRno3, 4) << "the running action goes on";
    EXPECT_EQ(unit->mActOldNo, unit->mActNo);
    run(unit, 0, 1, true);
    EXPECT_EQ(unit->mRno3, 0) << "a forced request starts it again";
}

TEST_F(HumanDispatchTest, anActionChangeKeepsTheUpperLayersOnlyInModeZeroWhileFiring) {
    const struct {
        u8 mMode;
        u32 mStatus;
        bool mIsUpperKept;
    } cases[] = {
        {0, 0, false},
        {0, uHuman::kStatusFiring, true},
        {0, uHuman::kStatusReloading, true},
        {0, uHuman::kStatusAnchorOut, true},
        {3, uHuman::kStatusFiring, false},
        {1, uHuman::kStatusReloading, false},
    };
    for (const auto& c : cases) {
        LogHuman* unit = human();
        // Layers 1 to 7 get the numbers 0x101 to 0x107, so a cleared layer stands out as 0xFFFF.
        // Layer 0 is neither prepared nor checked.
        for (u32 layer = 1; layer < 8; ++layer)
            unit->getMotion(layer).mMotionNo = u16(0x100 + layer);
        unit->mStatus = c.mStatus;
        unit->requestAction(c.mMode, 2);
        // No handler runs in this test: the layers are cleared by the change of action itself.
        unit->applyActionRequest();
        for (u32 layer = 1; layer < 4; ++layer)
            EXPECT_EQ(unit->getMotion(layer).mMotionNo, 0xFFFF)
                << "mode " << int(c.mMode) << ", layer " << layer;
        // Layers 4 to 7 survive when mode 0 meets a firing, reloading or anchor bit. Mode 3 while
        // firing loses them, as does mode 0 with no bit set.
        for (u32 layer = 4; layer < 8; ++layer) {
            EXPECT_EQ(unit->getMotion(layer).mMotionNo == 0xFFFF, !c.mIsUpperKept)
                << "mode " << int(c.mMode) << ", status " << c.mStatus << ", layer " << layer;
        }
        unit->kill();
    }
}

// An enemy's finished collapse asks for action 18, whose fade-out then calls end(). A player's
// collapse and an enemy's water death call end() directly. Action 1 runs the light damage handler
// and goes on to action 9 without ending.
TEST_F(HumanDispatchTest, aFinishedDeathEndsAnEnemyOnlyThroughTheFadeOut) {
    const struct {
        u8 mControl;
        u8 mAction;
        u16 mNext;  // the request left, or 0xFFFF
        const char* mLog;
    } cases[] = {
        {uCharacter::ControlEnemy, 0, u16(4 | 18 << 8), "dieCollapse "},
        {uCharacter::ControlPlayer, 0, 0xFFFF, "dieCollapse end "},
        {uCharacter::ControlEnemy, 11, 0xFFFF, "dieWater end "},
        {uCharacter::ControlEnemy, 1, u16(4 | 9 << 8), "damageLight "},
        {uCharacter::ControlEnemy, 18, 0xFFFF, "dieFadeOut end "},
    };
    for (const auto& c : cases) {
        LogHuman* unit = human();
        unit->setControlStatus(c.mControl);
        unit->mIsFinished = true;
        run(unit, 4, c.mAction);
        // The mode sits in the low byte and the action in the high byte; the shift binds before
        // the or, so action 11 gives 0x0B04. With no follow-up, the request still holds this pair.
        const u16 action = u16(4 | c.mAction << 8);
        EXPECT_EQ(unit->mLog, c.mLog) << "action " << int(c.mAction);
        EXPECT_EQ(unit->mActReqNo, c.mNext == 0xFFFF ? action : c.mNext) << "action " << int(c.mAction);
        EXPECT_NE(unit->mStatus & uHuman::kStatusBusy, 0u);
        unit->kill();
    }
}

TEST_F(HumanDispatchTest, damageStartsLetTheAnchorGoAndClearTheOutsidePose) {
    LogHuman* unit = human();
    unit->mStatus = uHuman::kStatusExternalPose | uHuman::kStatusAnchorOut | uHuman::kStatusStagger;
    unit->mUCharFlag0 |= uHuman::kFlag0RopeHang;
    unit->mUCharFlag1 |= uCharacter::Flag1SkipThink;
    run(unit, 3, 13);
    EXPECT_EQ(unit->mStatus & (uHuman::kStatusExternalPose | uHuman::kStatusAnchorOut), 0u);
    EXPECT_NE(unit->mStatus & uHuman::kStatusStagger, 0u) << "kept through action 13";
    EXPECT_EQ(unit->mUCharFlag0 & uHuman::kFlag0RopeHang, 0u);
    EXPECT_EQ(unit->mUCharFlag1 & uCharacter::Flag1SkipThink, 0u);
    EXPECT_EQ(unit->mActionCategory, 7);
    // Relies on the stagger bit having survived action 13 above; action 2 is the one that clears
    // it.
    run(unit, 3, 2);
    EXPECT_EQ(unit->mStatus & uHuman::kStatusStagger, 0u);
    EXPECT_FALSE(unit->releaseAnchor()) << "no anchor weapon";
}
