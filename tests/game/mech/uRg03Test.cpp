/*
 * Tests a mech with two forms, on treads (mMode 0) and standing (mMode 1), together with its model
 * variants. The tests write the mode, action and step into mRno1, mRno2 and mRno3, call the
 * handler or update method themselves, and read the resulting fields; one call stands for one
 * frame. Variant behaviour is often reached by setting mId on a plain uRg03 instead of building
 * the variant's class. Unit lines, game mode, network flags and stage number are shared by the
 * whole process, so a test sets what it depends on before it builds or runs the mech.
 */
#include "uRg03.h"
#include "MechTestSupport.h"
#include "ZeFullHeap.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cHitParam.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "uOmCater.h"
#include "uRg05.h"
#include "uShellModel06.h"
#include "uShellModel0A.h"
#include "uShellModel0E.h"
#include "uShellModelB2.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace {

using U = uCharacter;
constexpr u32 kFreeLine = 13;  // where set records without a controller go

/// A piloted mech of model `model` under `control`.
template <class Mech = uRg03>
void rg03Pilot(Mech& mech, u8 control) {
    // The bit is added to whatever status the mech already has. Without it updateEngineLevels()
    // zeroes both levels and updateVelocityFollow() stops the mech, so tests of driving need this
    // call first.
    mech.mStatus |= uRigant::kStatusPiloted;
    mech.mControlStatus = control;
}

/// The names on the property list, in order.
std::vector<std::string> entries(uRigant& unit) {
    ZePropertyList list;
    unit.registerProperties(list);
    return entryNames(list);
}

bool has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(MechTest, DrillMechsByIdWithTheirFilesAndPages) {
    // The three models share motion and sound files and differ in the property page they add. The
    // loop still expects the "Rg03 State" page on each of them, as the variants extend the list
    // and do not replace it.
    const MechRecordRow cases[] = {{uRg03::kClassId, 0x03, uRg03::files(), 55, "Rg03 Param"},
                                   {uRg13::kClassId, 0x13, uRg13::files(), 67, "uRg13 Param"},
                                   {uRg53::kClassId, 0x53, uRg53::files(), 67, "uRg53 Param"}};
    for (const MechRecordRow& c : cases) {
        SCOPED_TRACE(int(c.model));
        std::unique_ptr<uCharacter> unit;
        uRg03* mech = nullptr;
        ASSERT_NO_FATAL_FAILURE(makeRecordMech(c, unit, mech));
        EXPECT_EQ(c.files.mOtherNum, 8u);
        EXPECT_STREQ(c.files.mpMotion, "motion\\rg\\rg03\\rg03");
        EXPECT_STREQ(c.files.mpSound[0], "RG\\RG03\\RG_0300");
        EXPECT_STREQ(c.files.mpSound[2], "SWP\\SWP0300\\SWP0300");
        const std::vector<std::string> names = entries(*mech);
        EXPECT_TRUE(has(names, "Rg03 State"));
        EXPECT_TRUE(has(names, c.page));
        EXPECT_EQ(mech->mBulletNum, 30);
        EXPECT_EQ(mech->mAimTurnStep, 10);
        EXPECT_FALSE(mech->isPartsDisp(101) || mech->isPartsDisp(102));
        EXPECT_FLOAT_EQ(mech->mRideCheckRange[0], 470.0f) << "the caterpillar form's table";
    }
    // The published order of the state page and the two published spark entries.
    uRg03 mech;
    const std::vector<std::string> names = entries(mech);
    const auto at = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(at("mMode"), at("mIsNotTargetMove"));
    EXPECT_LT(at("mCalcSpeed"), at("mAccele"));
    EXPECT_LT(at("mIsWaitLRSe"), at("mSlopeAdj"));
    uRg13 second;
    EXPECT_FLOAT_EQ(second.mDeathWait, 90.0f);
    EXPECT_NE(second.mUCharFlag1 & (1u << 14), 0u);
    uRg53 online;
    EXPECT_TRUE(has(entries(online), "mTeamLightEfcType"));
    // -1 means that no team light is chosen, which is how the mech starts.
    EXPECT_EQ(online.mOnline.mTeamLightEfcType, -1);
}

TEST_F(MechTest, DrillMechStartsInTheFormOfItsUserWord) {
    // Word 1 alone selects the standing form. Word 2 is there to show that another value falls
    // back to the treads, just as 0 does.
    for (const u32 word : {0u, 1u, 2u}) {
        SCOPED_TRACE(word);
        Unbound<uRg03> mech;
        mech.setUserWork(1, word);
        mech.mControlStatus = U::ControlPlayer;
        mech.init();
        const bool standing = word == 1;
        EXPECT_EQ(mech.mMode, standing ? 1 : 0);
        EXPECT_EQ(mech.mFootAdjust, standing);
        EXPECT_EQ(mech.mWaterProbeNum, standing ? 5u : 1u);
        EXPECT_FLOAT_EQ(mech.mRideCheckRange[0], standing ? 480.0f : 470.0f);
        EXPECT_EQ(mech.mTurnSpeed, standing ? 128 : 64);
        EXPECT_EQ(mech.mBulletNum, 30);
        EXPECT_EQ(mech.getAttackRange(), standing ? 5000.0f : 10000.0f);
        // The two treads hang at joints 42 and 43, side 0 and side 1.
        std::vector<uOmCater*> treads;
        // The line can hold other units too, so a unit counts only if it is an enabled uOmCater
        // whose parent is this mech.
        for (cUnit* unit = sUnit::spInstance->getLine(kFreeLine).getTop(); unit; unit = unit->getNext()) {
            auto* tread = zeCast<uOmCater>(unit);
            if (tread && tread->isEnable() && tread->getParent() == &mech)
                treads.push_back(tread);
        }
        ASSERT_EQ(treads.size(), 2u);
        for (uOmCater* tread : treads) {
            EXPECT_EQ(tread->getParentNo(), 42 + s32(tread->mSide));
            EXPECT_EQ(tread->getUserWork(0), tread->mSide);
            // The next pass may build its mech at the same address. Treads left over from this one
            // could then pass the parent check, and four would be found in place of two.
            tread->kill();
        }
        EXPECT_NE(treads[0]->mSide, treads[1]->mSide);
    }
}

TEST_F(MechTest, DrillMechWaterAndFootEffectsReachTheCharacterHooks) {
    uRg03 mech;
    // The ids are asked for through a const uCharacter reference. A getter whose signature no
    // longer matches the base hook would still answer on uRg03 itself, but fail here.
    const uCharacter& character = mech;
    EXPECT_EQ(character.getSplashEnterId0(), 0x0400012Cu);
    EXPECT_EQ(character.getSplashEnterId1(), 0x0400012Du);
    EXPECT_EQ(character.getSplashEnterId2(), 0x0400012Eu);
    EXPECT_EQ(character.getSplashStayId0(), 0x0400012Fu);
    EXPECT_EQ(character.getSplashStayId1(), 0x04000130u);
    EXPECT_EQ(character.getSplashStayId2(), 0x04000131u);
    EXPECT_EQ(character.getWadeEffectId(), 0x05000183u);
    // Treads leave no footprint; the standing form steps like any mech.
    mech.mMode = uRg03::kModeCaterpillar;
    EXPECT_EQ(character.getEffectId(14), -1);
    EXPECT_EQ(mech.getFootEffectId2(), -1);
    mech.mMode = uRg03::kModeStanding;
    // Another mech class serves as the yardstick, so the standing form is held to the common
    // footstep effects without writing their ids down. The check against -1 keeps the comparison
    // from passing when both have none.
    uRg05 light;
    EXPECT_EQ(character.getEffectId(14), static_cast<const uCharacter&>(light).getEffectId(14));
    EXPECT_NE(character.getEffectId(14), -1);
    EXPECT_EQ(mech.getFootEffectId2(), light.getFootEffectId2());
}

TEST_F(MechTest, DrillMechShotTimersByWeaponKind) {
    uRg03 mech;
    // No timer runs on a new mech, so this shows which kinds exist at all: 0, 1, 2, 4 and 5. Kinds
    // 3, 6 and 7 are refused even with nothing to wait for.
    for (u32 kind = 0; kind < 8; ++kind)
        EXPECT_EQ(mech.isShootIntervalReady(kind), kind <= 5 && kind != 3) << kind;
    struct Case {
        u32 kind;
        u32 timer;
        u8 mode;
    };
    // Kind and timer numbers differ. Kind 1 waits on timer 1 when standing and on timer 2 on
    // treads, while kinds 2, 4 and 5 use timers 5, 3 and 4.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {1, 2, 0}, {2, 5, 0}, {4, 3, 0}, {5, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << int(c.mode));
        uRg03 unit;
        unit.mMode = c.mode;
        // One timer runs while the rest stay at zero, so a kind that read the wrong timer would
        // report ready and fail the check.
        unit.mShootInterval[c.timer] = 1.0f;
        EXPECT_FALSE(unit.isShootIntervalReady(c.kind));
        unit.mShootInterval[c.timer] = 0.0f;
        EXPECT_TRUE(unit.isShootIntervalReady(c.kind));
    }
}

TEST_F(MechTest, DrillMechCountOfKindThreeSkipsDyingDemoAndOthers) {
    struct Spec {
        u32 classId;
        u8 kind;
        bool demo;
        bool dying;
        bool counted;
    };
    // The first three rows make up the expected count of 3, so the variants are counted along with
    // the plain model. Each later row spoils one condition: demo mode, dying state, another kind,
    // another class.
    const Spec specs[] = {
        {uRg03::kClassId, 3, false, false, true},       {uRg13::kClassId, 3, false, false, true},
        {uRg53::kClassId, 3, false, false, true},       {uRg03::kClassId, 3, true, false, false},
        {uRg03::kClassId, 3, false, true, false},       {uRg03::kClassId, 1, false, false, false},
        {TestRigMech::kClassId, 3, false, false, false}};
    std::vector<U*> units;
    for (const Spec& s : specs) {
        U* unit = U::createByClassId(s.classId);
        ASSERT_NE(unit, nullptr);
        unit->mKind = s.kind;
        unit->mDemoMode = s.demo;
        ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        if (s.dying)
            unit->setState(cUnit::StateDying);
        units.push_back(unit);
    }
    EXPECT_EQ(uRg03::countKind3(), 3u);
    // The state is looked at when the count is taken, so units that counted a moment ago drop out
    // as soon as they are dying.
    for (U* unit : units)
        unit->setState(cUnit::StateDying);
    EXPECT_EQ(uRg03::countKind3(), 0u);
}

TEST_F(MechTest, DrillMechEnemyTwinChangesFormSilently) {
    struct Case {
        u8 model;
        u8 control;
        bool silent;
    };
    // The silent change needs both model 0x13 and an enemy driver. Silent shows here as the locked
    // bit staying clear; the other two rows miss one condition each and lock the mech.
    const Case cases[] = {
        {0x13, U::ControlEnemy, true}, {0x13, U::ControlPlayer, false}, {0x03, U::ControlEnemy, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " control " << int(c.control));
        uRg03 mech;
        mech.mId = c.model;
        mech.mControlStatus = c.control;
        mech.mRno3 = 0;
        mech.actChangeFormStand();
        EXPECT_EQ(mech.mMode, 1);
        EXPECT_FLOAT_EQ(mech.mRideCheckRange[0], 480.0f);
        EXPECT_EQ(mech.mWaterProbeNum, 5u);
        EXPECT_EQ((mech.mStatus & uRigant::kStatusLocked) != 0, !c.silent);
        // The standing change may have moved the step on, so it goes back to 0 before the way back
        // is run. One call is enough for either change to switch the mode, the probe count and the
        // foot adjustment.
        mech.mRno3 = 0;
        mech.actChangeFormCater();
        EXPECT_EQ(mech.mMode, 0);
        EXPECT_EQ(mech.mWaterProbeNum, 1u);
        EXPECT_FALSE(mech.mFootAdjust);
    }
}

TEST_F(MechTest, DrillMechWalkLocksUnlessTheEnemyDrives) {
    struct Case {
        u8 mode;
        u8 control;
        bool locked;
    };
    // The driver alone decides: an enemy walks and runs unlocked in both forms, while the player
    // and the NPC are locked. The mode column is there to show that the form makes no difference.
    const Case cases[] = {{1, U::ControlNpc, true},
                          {1, U::ControlPlayer, true},
                          {1, U::ControlEnemy, false},
                          {0, U::ControlNpc, true},
                          {0, U::ControlEnemy, false}};
    for (const Case& c : cases) {
        for (const u8 action : {u8(1), u8(2)}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " control " << int(c.control)
                                            << " action " << int(action));
            uRg03 mech;
            mech.mMode = c.mode;
            mech.mControlStatus = c.control;
            mech.mRno1 = 0;
            mech.mRno2 = action;
            mech.mRno3 = 0;
            if (action == 1)
                mech.actWalk();
            else
                mech.actRun();
            EXPECT_EQ((mech.mStatus & uRigant::kStatusLocked) != 0, c.locked);
        }
    }
}

TEST_F(MechTest, DrillMechSpeedFollowsItsDriveOnlyWhilePiloted) {
    uRg03 empty;
    // mCalcSpeed is the wanted speed and mSpd the real one. With nobody aboard both drop to zero
    // in one call, so an old request cannot move the mech once it is boarded again.
    empty.mCalcSpeed = ZeVector3(30.0f, 0.0f, 0.0f);
    empty.mSpd = ZeVector3(20.0f, 0.0f, 0.0f);
    empty.updateVelocityFollow();
    EXPECT_FLOAT_EQ(empty.mSpd.x, 0.0f);
    EXPECT_FLOAT_EQ(empty.mCalcSpeed.x, 0.0f);
    // Piloted in the ram drive: 10 % of the way, a dead band of 0.2 and a floor of 1.
    uRg03 mech;
    rg03Pilot(mech, U::ControlPlayer);
    mech.mRno1 = 0;
    mech.mRno2 = 144;
    // From rest, 10 % of 30 gives 3.0 on x. On z the wanted 0.1 lies inside the band of 0.2, so
    // that axis stays at 0.
    mech.mCalcSpeed = ZeVector3(30.0f, 0.0f, 0.1f);
    mech.updateVelocityFollow();
    EXPECT_FLOAT_EQ(mech.mSpd.x, 3.0f);
    EXPECT_FLOAT_EQ(mech.mSpd.z, 0.0f) << "within the dead band";
    // Each step starts from the current speed, so it is cleared first. From zero, 10 % of 5 is
    // 0.5, which the floor of 1 cuts to 0; starting from the 3 left over would test something
    // else.
    mech.mSpd = ZeVector3();
    mech.mCalcSpeed = ZeVector3(5.0f, 0.0f, 0.0f);
    mech.updateVelocityFollow();
    EXPECT_FLOAT_EQ(mech.mSpd.x, 0.0f) << "0.5 is below the floor";
    // In modes 4 and 5 the mech stops dead: 10 becomes 0 in one call, although mCalcSpeed still
    // asks for 5.
    for (const u8 mode : {u8(4), u8(5)}) {
        mech.mRno1 = mode;
        mech.mSpd = ZeVector3(10.0f, 0.0f, 0.0f);
        mech.updateVelocityFollow();
        EXPECT_FLOAT_EQ(mech.mSpd.x, 0.0f) << int(mode);
    }
}

TEST_F(MechTest, DrillMechTreadsPivotFollowTheAimAndSlowDown) {
    uRg03 mech;
    rg03Pilot(mech, U::ControlPlayer);
    // Below 0.1 a frame halves them.
    mech.mCaterpillar.mLevel = 51;
    mech.mCaterRotSpd[0] = mech.mCaterRotSpd[1] = 0.8f;
    mech.mShootTargetPos = ZeVector3(1000.0f, 0.0f, 0.0f);
    mech.updateCaterpillarRotation();
    EXPECT_FLOAT_EQ(mech.mCaterRotSpd[0], 0.4f);
    EXPECT_FLOAT_EQ(mech.mCaterRotSpd[1], 0.4f);
    // A pivot turns them at the level / 512 in opposite directions.
    mech.mCaterpillar.mLevel = 512;
    for (const bool right : {true, false}) {
        mech.mIsWaitR = right;
        mech.mIsWaitL = !right;
        mech.updateCaterpillarRotation();
        EXPECT_FLOAT_EQ(mech.mCaterRotSpd[0], 1.0f);
        EXPECT_FLOAT_EQ(mech.mCaterRotSpd[1], 1.0f);
        EXPECT_EQ(mech.mCaterRotDir[0], right ? 1 : 0);
        EXPECT_EQ(mech.mCaterRotDir[1], right ? 0 : 1);
    }
    // The wait flags take precedence over the aim, so both must be off before the target can steer
    // the treads.
    mech.mIsWaitR = mech.mIsWaitL = false;
    struct Case {
        ZeVector3 target;
        f32 speed[2];
        u8 dir[2];
    };
    // With the target along x, side 0 runs at full speed and side 1 stands still, which turns the
    // mech. With the target along negative z both sides run at full speed with their direction
    // flag at 1.
    const Case cases[] = {{ZeVector3(1000.0f, 0.0f, 0.0f), {1.0f, 0.0f}, {0, 0}},
                          {ZeVector3(0.0f, 0.0f, -1000.0f), {1.0f, 1.0f}, {1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << mech.getAngleTo(c.target));
        mech.mShootTargetPos = c.target;
        mech.updateCaterpillarRotation();
        for (u32 side = 0; side < 2; ++side) {
            EXPECT_NEAR(mech.mCaterRotSpd[side], c.speed[side], 1e-3f);
            EXPECT_EQ(mech.mCaterRotDir[side], c.dir[side]);
        }
    }
}

TEST_F(MechTest, DrillMechRamDriveStartsAndLevelsByModel) {
    struct Case {
        u8 model;
        u8 action;
        f32 start;
        f32 top;
    };
    // Only model 0x33 with action 145 gets the slower pair, 12 rising to 30. The same model with
    // action 144, and model 0x03 with action 145, start at 30 and rise to 60.
    const Case cases[] = {{0x33, 145, 12.0f, 30.0f}, {0x33, 144, 30.0f, 60.0f}, {0x03, 145, 30.0f, 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " action " << int(c.action));
        uRg03 mech;
        mech.mId = c.model;
        mech.mRno1 = 0;
        mech.mRno2 = c.action;
        mech.mRno3 = 0;
        mech.mMoveVec = ZeVector3(0.0f, 0.0f, 1.0f);
        mech.actRamDrive();
        EXPECT_FLOAT_EQ(mech.mHoverAcc, c.start);
        // Forty more steps are enough to reach the top. The exact comparison afterwards shows that
        // the drive is held there and does not pass it.
        for (u32 i = 0; i < 40; ++i)
            mech.actRamDrive();
        EXPECT_FLOAT_EQ(mech.mHoverAcc, c.top);
        const f32 length =
            std::sqrt(mech.mCalcSpeed.x * mech.mCalcSpeed.x + mech.mCalcSpeed.z * mech.mCalcSpeed.z);
        EXPECT_NEAR(length, c.top, 1e-3f);
        EXPECT_LT(mech.mCalcSpeed.z, 0.0f) << "turned by the yaw plus a half turn";
    }
}

TEST_F(MechTest, DrillMechEngineLevelsByFormAndDriver) {
    struct Case {
        u8 mode;
        u8 control;
        u8 category;
        f32 speed;
        bool pivot;
        s32 level;
        s32 cater;
        s32 levelAfter;
        s32 caterAfter;
    };
    // In category 2 the level climbs to 1000 and stays; in category 0 it falls by 10, from 410 to
    // 400. On treads the speed sets the caterpillar level: at 16 it jumps from 0 to 511 for the
    // player and to 327 for an enemy. A pivot adds 50 a frame up to 1023, so 900 becomes 950 but
    // 1000 ends at 1023.
    const Case cases[] = {
        {1, U::ControlPlayer, 2, 0.0f, false, 998, 0, 1000, 0},
        {1, U::ControlPlayer, 2, 0.0f, false, 1000, 0, 1000, 0},
        {1, U::ControlPlayer, 0, 0.0f, false, 410, 0, 400, 0},
        {0, U::ControlPlayer, 0, 16.0f, false, 600, 0, 576, 511},
        {0, U::ControlEnemy, 0, 16.0f, false, 300, 0, 305, 327},
        {0, U::ControlPlayer, 0, 0.0f, true, 500, 1000, 500, 1023},
        {0, U::ControlPlayer, 0, 0.0f, true, 500, 900, 500, 950},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " level " << c.level);
        uRg03 mech;
        rg03Pilot(mech, c.control);
        mech.mMode = c.mode;
        mech.mActionCategory = c.category;
        mech.mSpd = ZeVector3(c.speed, 0.0f, 0.0f);
        mech.mIsWaitR = c.pivot;
        mech.mEngine.mLevel = c.level;
        mech.mCaterpillar.mLevel = c.cater;
        mech.updateEngineLevels();
        EXPECT_EQ(mech.mEngine.mLevel, c.levelAfter);
        EXPECT_EQ(mech.mCaterpillar.mLevel, c.caterAfter);
    }
    uRg03 empty;
    // Without a pilot the levels do not fade: both go from 700 to 0 in a single call.
    empty.mEngine.mLevel = empty.mCaterpillar.mLevel = 700;
    empty.updateEngineLevels();
    EXPECT_EQ(empty.mEngine.mLevel, 0);
    EXPECT_EQ(empty.mCaterpillar.mLevel, 0);
}

TEST_F(MechTest, DrillMechCoreTakesDamageOnlyBehindABrokenSidePart) {
    uRg03 mech;
    const s32 core = mech.getPartsLife(6);
    // Node 29 belongs to the core, part 6. While both side parts are whole the hook answers true
    // and the core loses nothing.
    EXPECT_TRUE(mech.damagePartHook(29, 100, 0, 0));
    EXPECT_EQ(mech.getPartsLife(6), core) << "parts 4 and 5 whole";
    // One broken side part is enough to expose the core; part 5 stays whole for the rest of these
    // hits.
    mech.mIsPartsBreakEnd[4] = true;
    struct Case {
        u32 flags;
        u32 hitFlags;
        bool answer;
    };
    // The core loses 10 in each row, whatever the answer. The answer turns true for flag 1 or 2 or
    // for hit flag 0x10000, while flag 4 leaves it false.
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {2, 0, true}, {4, 0, false}, {0, 0x10000, true}};
    s32 expected = core;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " hit " << c.hitFlags);
        // The node number carries a bit above its low byte here, and the hook must still find node
        // 29.
        EXPECT_EQ(mech.damagePartHook(0x100 | 29, 10, c.flags, c.hitFlags), c.answer);
        expected -= 10;
        EXPECT_EQ(mech.getPartsLife(6), expected);
    }
    // A side part below half shows its damaged look.
    uRg03 side;
    // The first hit leaves one point more than half and the second takes two more. With a maximum
    // of 100 that is 49 damage leaving 51, still the whole look on part display 45, then 49 left,
    // which swaps it for 95.
    const s32 half = side.getPartsLifeMax(5) / 2;
    EXPECT_FALSE(side.damagePartHook(26, side.getPartsLifeMax(5) - half - 1, 0, 0));
    EXPECT_TRUE(side.isPartsDisp(45) && !side.isPartsDisp(95));
    EXPECT_FALSE(side.damagePartHook(26, 2, 0, 0));
    EXPECT_TRUE(!side.isPartsDisp(45) && side.isPartsDisp(95));
    EXPECT_TRUE(side.damagePartHook(7, 2, 0, 0)) << "a node of no part";
}

TEST_F(MechTest, DrillMechSinkDamageByModelArmourAndLavaLevel) {
    struct Case {
        u8 model;
        u8 control;
        s32 brokenPart;  // -1: all whole
        f32 lavaY;       // the cockpit joint sits at 0, the margin is 30
        f32 damage;
    };
    // A broken part 4 or 5 with the lava more than 30 above the joint costs 10000; at exactly 30
    // the normal rate holds. That rate is 5 for the player and 3 for an enemy, and a broken part 2
    // does not change it. Model 0x33 takes nothing, even with part 4 broken.
    const Case cases[] = {
        {0x03, U::ControlPlayer, -1, 500.0f, -5.0f},  {0x03, U::ControlEnemy, -1, 500.0f, -3.0f},
        {0x13, U::ControlEnemy, 4, 31.0f, -10000.0f}, {0x53, U::ControlPlayer, 5, 31.0f, -10000.0f},
        {0x03, U::ControlPlayer, 5, 30.0f, -5.0f},    {0x03, U::ControlEnemy, 2, 500.0f, -3.0f},
        {0x33, U::ControlPlayer, 4, 500.0f, 0.0f},    {0x33, U::ControlEnemy, -1, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " part " << c.brokenPart << " lava " << c.lavaY);
        uRg03 mech;
        mech.mId = c.model;
        mech.mControlStatus = c.control;
        if (c.brokenPart >= 0)
            mech.mIsPartsBreakEnd[c.brokenPart] = true;
        mech.mLavaPos = {0.0f, c.lavaY, 0.0f};
        EXPECT_FLOAT_EQ(mech.getSinkDamage(), c.damage);
    }
}

TEST_F(MechTest, DrillMechSidePartsBreakTogetherUnlessAPuppet) {
    for (const bool puppet : {false, true}) {
        SCOPED_TRACE(puppet);
        uRg03 mech;
        if (puppet)
            mech.mUCharFlag0 |= uRigant::kFlag0Puppet;
        // Only part 4 is asked to break. On a normal mech this also takes part 5's life to zero or
        // below. A puppet leaves that life alone, but still hides the part and raises the sync
        // bit.
        mech.mIsPartsBreakReq[4] = true;
        mech.breakParts();
        EXPECT_FALSE(mech.mIsPartsBreakReq[4]);
        EXPECT_FALSE(mech.isPartsDisp(46) || mech.isPartsDisp(96)) << "state 2 hides both";
        EXPECT_NE(mech.mSynchroFlag & 0x4000u, 0u);
        EXPECT_EQ(mech.getPartsLife(5) <= 0, !puppet);
    }
    struct Case {
        std::vector<u32> broken;
        bool move;
        bool durability;
    };
    // Movement and jumping suffer once two of parts 0 to 3 are gone, so {4, 5} and {4, 5, 1} do
    // not harm them. Durability goes by three broken parts of whatever number: {4, 5, 1} sets it,
    // {0, 3} does not.
    const Case cases[] = {{{0}, false, false},
                          {{0, 3}, true, false},
                          {{4, 5}, false, false},
                          {{4, 5, 1}, false, true},
                          {{1, 2, 4}, true, true}};
    for (const Case& c : cases) {
        uRg03 mech;
        for (u32 part : c.broken)
            mech.mIsPartsBreakEnd[part] = true;
        mech.checkMovePartsBreak();
        mech.checkJumpPartsBreak();
        mech.checkDurabilityPartsBreak();
        EXPECT_EQ(mech.mIsMovePartsBreak, c.move);
        EXPECT_EQ(mech.mIsJumpPartsBreak, c.move);
        EXPECT_EQ(mech.mIsDurabilityPartsBreak, c.durability);
    }
}

TEST_F(MechTest, DrillMechCountsMechHitsAndRepairsItsCoreOnBoarding) {
    uRg03 mech;
    TestRigMech other;
    TestRigMech walker;
    walker.mGroup = U::GroupHuman;
    EXPECT_FLOAT_EQ(mech.filterDamage(nullptr, nullptr, &walker, 0.25f), 0.25f);
    EXPECT_EQ(mech.mMechHitCount, 0) << "a push from another group is not counted";
    mech.receiveHit(nullptr, nullptr, &other);
    EXPECT_EQ(mech.mMechHitCount, 0) << "an attack hit is not a push";
    // The ratio comes back unchanged; the count is a side effect of the call. Fifty pushes leave
    // it at 40, the cap.
    for (u32 i = 0; i < 50; ++i)
        EXPECT_FLOAT_EQ(mech.filterDamage(nullptr, nullptr, &other, 0.5f), 0.5f);
    EXPECT_EQ(mech.mMechHitCount, 40);
    mech.filterDamage(nullptr, nullptr, &mech, 0.5f);
    EXPECT_EQ(mech.mMechHitCount, 40) << "its own push is not counted";
    // The count does not run down step by step. It stays at 40 for 39 updates and is cleared as a
    // whole on the 40th.
    for (u32 frame = 1; frame <= 40; ++frame) {
        mech.update();
        EXPECT_EQ(mech.mMechHitCount, frame < 40 ? 40 : 0) << frame;
    }
    // The amount is negative here, whereas damagePartHook() takes damage as a positive number.
    // Boarding has to undo both the lost life and the break flag, so both are set before
    // onStartUp().
    mech.damagePart(6, -mech.getPartsLifeMax(6));
    mech.mIsPartsBreakEnd[6] = true;
    mech.onStartUp();
    EXPECT_FALSE(mech.isCoreBroken());
    EXPECT_EQ(mech.getPartsLife(6), mech.getPartsLifeMax(6));
}

TEST_F(MechTest, DrillSparksRepeatEveryFifteenFramesPerNode) {
    struct Case {
        u8 model;
        u32 node;
        u32 entry;
        bool stage;
    };
    // Nodes 21, 22 and 38 map to entries 0, 1 and 2. Wall hits and mech hits keep separate flags
    // and intervals, so node 38 is tried with each.
    const Case cases[] = {
        {0x03, 21, 0, true}, {0x03, 22, 1, false}, {0x13, 38, 2, true}, {0x13, 38, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.model) << " node " << c.node << (c.stage ? " wall" : " mech"));
        uRg03 mech;
        mech.mId = c.model;
        TestRigMech other;
        ASSERT_TRUE(mech.mHit.init(&mech, 40, true));
        // Nodes are looked up by number, so 40 are added to make sure that number 38 exists.
        for (u32 i = 0; i < 40; ++i)
            ASSERT_NE(mech.mHit.addNode(cHitTree::Node::TypeContact, cVelderTree::Node::ShapeSphere),
                      nullptr);
        mech.mIsDrillAtck = true;
        mech.updateDrillHits();  // the drill nodes armed
        cHitTree::Node* node = mech.mHit.getNode(c.node);
        ASSERT_TRUE(node->mEntry);
        cAtckParam* result = node->getAtckParam();
        ASSERT_NE(result, nullptr);
        std::vector<u32> sparks;
        for (u32 frame = 1; frame <= 31; ++frame) {
            // The attack flag and the hit result are written again before each call, which stands
            // for a drill held against its target without a break.
            mech.mIsDrillAtck = true;
            node->mResult = true;
            result->mScrHitFlag = c.stage;
            result->mHitUnit[0].mpTarget = c.stage ? nullptr : &other;
            const f32 before = c.stage ? mech.mHitScrInterval[c.entry] : mech.mHitRgInterval[c.entry];
            mech.updateDrillHits();
            const f32 after = c.stage ? mech.mHitScrInterval[c.entry] : mech.mHitRgInterval[c.entry];
            // The interval normally counts down, so a rise from one side of the call to the other
            // marks a new spark. One at frame 1 and a wait of 15 frames give 1, 16 and 31.
            if (after > before)
                sparks.push_back(frame);
            EXPECT_EQ(c.stage ? mech.mIsHitScr[c.entry] : mech.mIsHitRg[c.entry], true);
            for (u32 k = 0; k < uRg03::kDrillNodeNum; ++k) {
                if (k != c.entry) {
                    EXPECT_FALSE(mech.mIsHitScr[k] || mech.mIsHitRg[k]) << k;
                }
            }
        }
        EXPECT_EQ(sparks, (std::vector<u32>{1, 16, 31}));
    }
}

TEST_F(MechTest, DrillMechJumpAndDashStarts) {
    // The second model's jump with its goal near ends at once; broken jump parts rise at 70 %.
    struct Jump {
        u8 model;
        ZeVector3 goal;
        bool broken;
        bool jumps;
        f32 speed;
    };
    // The goal at (60, 0, 60) is about 85 away and the second model stays down; at 200 it jumps.
    // The last row has its goal at the mech itself and jumps all the same, as the distance matters
    // to the second model only. Its speed is 70 % of 30, which is 21.
    const Jump jumps[] = {{0x13, ZeVector3(60.0f, 0.0f, 60.0f), false, false, 0.0f},
                          {0x13, ZeVector3(200.0f, 0.0f, 0.0f), false, true, 30.0f},
                          {0x03, ZeVector3(), true, true, 21.0f}};
    for (const Jump& j : jumps) {
        SCOPED_TRACE(testing::Message() << int(j.model) << " broken " << j.broken);
        uRg03 mech;
        mech.mId = j.model;
        mech.mMode = 1;
        mech.setGoalPos(j.goal);
        mech.mIsJumpPartsBreak = j.broken;
        mech.mRno1 = 1;
        mech.mRno2 = 3;
        mech.mRno3 = 0;
        mech.modeHandler1();
        EXPECT_EQ(mech.mRno3, j.jumps ? 1 : 0);
        EXPECT_EQ((mech.mStatus & uRigant::kStatusLocked) != 0, j.jumps);
        if (!j.jumps)
            continue;
        // The jump waits in step 1 until the low bit of the motion state reports the end of the
        // crouch. The upward speed is set only after that, so it cannot be checked earlier.
        mech.getMotion(0).mState |= 1u;  // the crouch ended
        mech.modeHandler1();
        EXPECT_EQ(mech.mRno3, 2);
        EXPECT_FLOAT_EQ(mech.mJump.mSpd, j.speed);
    }
    // The derived model's dash turns before it drives; the others start turned.
    for (const u8 model : {u8(0x03), u8(0x33)}) {
        uRg03 mech;
        mech.mId = model;
        mech.mMode = 1;
        mech.mRno1 = 1;
        mech.mRno2 = 0;
        mech.mRno3 = 0;
        mech.modeHandler1();
        EXPECT_EQ(mech.mDrillDashTurned, model != 0x33) << int(model);
        EXPECT_TRUE(mech.mIsDrillAtck);
    }
}

TEST_F(MechTest, DrillMechKeepsItsHoverFlightThroughTheStandingJump) {
    struct Case {
        u8 form;
        u8 mode;
        u8 action;
        bool kept;
    };
    // The standing jump, action 3 of mode 1, keeps the flight only while the mech really stands;
    // the same action on treads drops it. Action 9 of mode 0 keeps it on treads as well.
    const Case cases[] = {{1, 1, 3, true}, {0, 1, 3, false}, {1, 1, 0, false}, {0, 0, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.form) << " (" << int(c.mode) << ", " << int(c.action) << ")");
        uRg03 mech;
        mech.mMode = c.form;
        mech.mRno1 = c.mode;
        mech.mRno2 = c.action;
        mech.beginHovering();
        // The end request must live or die with the flight itself. If only one of the two survived
        // clearSpecialStates(), the hover would either never end or end without having begun.
        mech.requestHoveringEnd();
        mech.clearSpecialStates();
        EXPECT_EQ(mech.isHovering(), c.kept);
        EXPECT_EQ(mech.isHoveringEndReq(), c.kept);
    }
}

TEST_F(MechTest, DrillMechRouteChargeWithoutAMeshGoesStraightToTheGoal) {
    uRg03 mech;
    rg03Pilot(mech, U::ControlEnemy);
    mech.mMode = 1;
    // A mesh number is set although this test loads no mesh, so the planner has to fall back on
    // the direct line.
    mech.mPathMeshNo = 3;
    mech.setGoalPos(ZeVector3(0.0f, 0.0f, 3000.0f));
    mech.routeToGoal(true);
    EXPECT_EQ(mech.mRouteState, 2) << "a clear straight line";
    EXPECT_EQ(mech.mUCharFlag0 & (1u << 21), 0u);
    // From z 2650 the goal at 3000 is 350 away, near enough for the route to finish: the state
    // becomes 3 and bit 21 reports the end.
    mech.setPos(ZeVector3(0.0f, 0.0f, 2650.0f));
    mech.routeToGoal(false);
    EXPECT_EQ(mech.mRouteState, 3);
    EXPECT_NE(mech.mUCharFlag0 & (1u << 21), 0u);
    // The drill handshake: an unanswered request keeps the charge driving.
    uRg03 dash;
    dash.mId = 0x03;
    dash.mMode = 1;
    dash.mRno1 = 1;
    dash.mRno2 = 0;
    dash.mRno3 = 2;
    // The timer runs out during the five steps below. That raises the end request, but the step
    // stays at 2 until setDrillEnd() answers. The answer moves the charge to step 3 and clears
    // both flags, so the next dash starts without old ones.
    dash.mFTimer0 = 1.0f;
    dash.mHoverAcc = 30.0f;
    dash.mMoveVec = ZeVector3(0.0f, 0.0f, 1.0f);
    for (u32 i = 0; i < 5; ++i)
        dash.modeHandler1();
    EXPECT_TRUE(dash.isDrillEndReq());
    EXPECT_EQ(dash.mRno3, 2);
    dash.setDrillEnd();
    dash.modeHandler1();
    EXPECT_EQ(dash.mRno3, 3);
    EXPECT_FALSE(dash.isDrillEndReq() || dash.isDrillEnd());
}

TEST_F(MechTest, DrillMechStraightRouteStartsSteeringOnTheStepAfterItsPlan) {
    struct Case {
        const char* mpName;
        ZeVector3 mGoal;
    };
    const Case cases[] = {
        {"a far goal to the side", ZeVector3(3000.0f, 0.0f, 0.0f)},
        {"a goal already within reach", ZeVector3(300.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        uRg03 mech;
        rg03Pilot(mech, U::ControlEnemy);
        mech.mMode = 1;
        mech.mPathMeshNo = 3;
        // init() is not called here, so the turn speed that the steering relies on is set by hand.
        mech.mTurnSpeed = 64;
        mech.setGoalPos(c.mGoal);
        const f32 heading = mech.getAngle().y;
        // True starts a new route and false carries on with it. Even the goal only 300 away must
        // not end the route on the planning call, and the turn becomes visible on the call after
        // it.
        mech.routeToGoal(true);
        EXPECT_EQ(mech.mRouteState, 2);
        EXPECT_FLOAT_EQ(mech.getAngle().y, heading) << "the plan's step only plans";
        EXPECT_EQ(mech.mUCharFlag0 & uRg03::kFlag0RouteEnd, 0u);
        mech.routeToGoal(false);
        EXPECT_NE(mech.getAngle().y, heading);
    }
}

TEST_F(MechTest, DrillMechWeaponsTheirRecordsAndTimers) {
    // The laser vulcan: the player needs energy, an enemy does not; the barrels cycle.
    for (const u8 control : {u8(U::ControlPlayer), u8(U::ControlEnemy)}) {
        SCOPED_TRACE(int(control));
        uRg03 mech;
        mech.mControlStatus = control;
        mech.mEnergy = 0.0f;
        mech.fireLaserVulcan();
        EXPECT_EQ(mech.mIsLaserFired, control == U::ControlEnemy);
        EXPECT_EQ(mech.mLaserValcanCnt, control == U::ControlEnemy ? 1 : 0);
    }
    uRg03 laser;
    laser.mControlStatus = U::ControlEnemy;
    // These are the counter's values after each shot, so the three barrels come round in order.
    // The calls follow each other while the interval is still running and all of them fire:
    // fireLaserVulcan() does not check the timer, which is left to its caller.
    for (const u8 next : {u8(1), u8(2), u8(0)}) {
        laser.fireLaserVulcan();
        EXPECT_EQ(laser.mLaserValcanCnt, next);
    }
    EXPECT_FLOAT_EQ(laser.mShootInterval[0], 21.0f);
    EXPECT_EQ(laser.mShotReq2 & 1u, 1u);
    // The launcher with no shell kind still counts and records; without shells nothing happens.
    uRg03 shell;
    // Kind 2 is neither of the two shell kinds, so no shell is made. requestShot() only notes the
    // shot, and update() carries it out.
    shell.mShellKind = 2;
    shell.mControlStatus = U::ControlPlayer;
    shell.requestShot(1);
    shell.update();
    EXPECT_FLOAT_EQ(shell.mShootInterval[2], 59.0f);
    EXPECT_EQ(shell.mShotReq2 & 2u, 2u);
    EXPECT_EQ(shell.mBulletNum, 29);
    uRg03 empty;
    empty.mBulletNum = 0;
    empty.requestShot(1);
    empty.update();
    EXPECT_FLOAT_EQ(empty.mShootInterval[2], 0.0f);
    // A request without shells is dropped and not kept waiting, otherwise the launcher would go
    // off by itself after a reload.
    EXPECT_EQ(empty.mShotReq & 2u, 0u);
}

TEST_F(MechTest, DrillMechShotsWithoutRoomFireNothingButCountAndRecordAsWithRoom) {
    const struct {
        const char* name;
        u8 shellKind;
        bool launcher;
        u32 timer;
        u8 shotBit;
    } cases[] = {
        {"laser vulcan", 0, false, 0, 1}, {"shell", 0, true, 2, 2}, {"alternate shell", 1, true, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool room : {true, false}) {
            SCOPED_TRACE(room);
            uRg03 mech;
            mech.mControlStatus = U::ControlEnemy;
            mech.mShellKind = c.shellKind;
            {
                // Both heaps are full only for the length of this block. The optionals give the
                // memory back at its end, before takeShots() runs and the next pass builds its
                // mech.
                std::optional<ZeFullHeap> units, effects;
                if (!room) {
                    units.emplace(ZeHeapSlot::Unit);
                    effects.emplace(ZeHeapSlot::Effect);
                }
                if (c.launcher)
                    EXPECT_EQ(mech.fireShell(), room);
                else
                    mech.fireLaserVulcan();
            }
            // Only the shot itself depends on room. The interval and the shot record are set
            // either way, so a failed allocation cannot let the weapon fire again on the next
            // frame.
            EXPECT_EQ(takeShots().empty(), !room);
            EXPECT_GT(mech.mShootInterval[c.timer], 0.0f);
            EXPECT_EQ(mech.mShotReq2 & c.shotBit, c.shotBit);
        }
    }
}

TEST_F(MechTest, DrillChargeStopsAtAWallMetHeadOnAndDrivesAlongASlantedOne) {
    struct Case {
        f32 degrees;
        bool stops;
    };
    // The angle is how far the wall is turned away from standing square across the path. At 30
    // degrees the charge counts as head on; at 50 it slides along.
    for (const Case& c : {Case{30.0f, true}, Case{50.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        const f32 a = c.degrees * 3.14159265f / 180.0f;
        const ZeVector3 centre(0.0f, 0.0f, 300.0f);
        const ZeVector3 along(std::cos(a), 0.0f, std::sin(a));
        const ZeVector3 up(0.0f, 1000.0f, 0.0f);
        SbcBuilder builder;
        builder.addPart();
        // The same wall is added twice with its corners in opposite order, so it has a face on
        // each side and the result does not hang on which one the charge meets.
        builder.addQuad(centre - along * 1000.0f - up, centre - along * 1000.0f + up,
                        centre + along * 1000.0f + up, centre + along * 1000.0f - up);
        builder.addQuad(centre - along * 1000.0f - up, centre + along * 1000.0f - up,
                        centre + along * 1000.0f + up, centre - along * 1000.0f + up);
        StaticWorld world(builder);
        uRg03 mech;
        mech.mMode = 1;
        mech.mRno1 = 1;
        mech.mRno2 = 2;
        // Step 4 is the running charge. A wall met head on leads to step 5, while a timer that
        // runs out leads to step 6.
        mech.mRno3 = 4;
        mech.mDrillDir = ZeVector3(0.0f, 0.0f, 1.0f);
        mech.mFTimer0 = 200.0f;
        mech.modeHandler1();
        EXPECT_EQ(mech.mRno3, c.stops ? 5 : 4);
        if (c.stops)
            continue;
        // One step was already taken above, so 199 more use up the 200 on the timer.
        for (u32 i = 1; i < 200; ++i)
            mech.modeHandler1();
        EXPECT_EQ(mech.mRno3, 6) << "the 200 frames are over";
    }
}

TEST_F(MechTest, DrillMechShellSetsRefuseTypesPastTheirTables) {
    // A type outside the table has to be refused before it is used as an index. The largest values
    // stand for a type read from bad data.
    for (const u8 type : {u8(4), u8(200)})
        EXPECT_FALSE(uShellModel0A::requestResources(type)) << int(type);
    for (const u8 type : {u8(5), u8(255)})
        EXPECT_FALSE(uShellModel06::requestResources(type)) << int(type);
    for (const u8 type : {u8(7), u8(9)})
        EXPECT_FALSE(uShellModelB2::requestResources(type)) << int(type);
    // Nothing is compared here; the release of a type that was never loaded just has to return.
    uShellModel0A::releaseResources(9);
}

TEST_F(MechTest, DrillMechMissileClimbsByItsLift) {
    for (const u32 lift : {0u, 30u}) {
        SCOPED_TRACE(lift);
        uRg03 mech;
        mech.mControlStatus = U::ControlPlayer;
        mech.mShootTargetPos = ZeVector3(0.0f, 0.0f, 4000.0f);
        mech.setMissileLift(lift);
        mech.fireMissile();
        cUnit* unit = sUnit::spInstance->getLine(17).getTop();
        ASSERT_NE(unit, nullptr);
        auto* missile = zeCast<uShellModel0E>(unit);
        ASSERT_NE(missile, nullptr);
        // Lift 0 leaves the plain fall of -0.98. Lift 30 adds 9.9 and gives 8.92, so the missile
        // climbs.
        EXPECT_NEAR(missile->mRate.y, -0.98f + f32(lift) * 0.33f, 1e-4f) << "gravity weakened by the lift";
        EXPECT_EQ(missile->mControlStatus, U::ControlPlayer);
        EXPECT_EQ(mech.mShotReq2 & 0x10u, 0x10u);
        sUnit::spInstance->removeUnit(unit);
        delete unit;
    }
}

TEST_F(MechTest, DrillMechShellCountFallsOnlineAndOutsideTheAddictiveGame) {
    struct Case {
        bool online;
        s32 gameMode;
        u8 control;
        s16 after;
    };
    // In game mode 4 offline the player's shells are free and stay at 30, while online the same
    // shot costs one. An enemy does not use up shells in mode 0 either.
    const Case cases[] = {{true, 4, U::ControlPlayer, 29},
                          {false, 4, U::ControlPlayer, 30},
                          {false, 0, U::ControlPlayer, 29},
                          {false, 0, U::ControlEnemy, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "online " << c.online << " mode " << c.gameMode);
        sNetwork::spInstance->mNetFlags = c.online ? u32(sNetwork::NetFlagOnline) : 0u;
        sAreaManager::getInstance()->mGameMode = c.gameMode;
        uRg03 mech;
        // With no shell for this kind the test makes no projectile, and the shell count is all
        // that has to be looked at.
        mech.mShellKind = 2;
        mech.mControlStatus = c.control;
        mech.requestShot(1);
        mech.update();
        EXPECT_EQ(mech.mBulletNum, c.after);
    }
    // The flags belong to the shared network object, so they are cleared for the tests that
    // follow.
    sNetwork::spInstance->mNetFlags = 0;
}

TEST_F(MechTest, DrillMechLaserSightGrowsToItsLengthWhilePiloted) {
    uRg03 mech;
    mech.updateLaserSight();
    EXPECT_FALSE(mech.mIsLaserSight);
    rg03Pilot(mech, U::ControlPlayer);
    // The sight grows a little with each call. After 50 calls it has its full 500, and the extra
    // call below shows that it stops there.
    for (u32 i = 0; i < 50; ++i)
        mech.updateLaserSight();
    EXPECT_TRUE(mech.mIsLaserSight);
    EXPECT_FLOAT_EQ(mech.mLaserSightLength, 500.0f);
    mech.updateLaserSight();
    EXPECT_FLOAT_EQ(mech.mLaserSightLength, 500.0f);
    EXPECT_NE(mech.mSynchroFlag & 0x10000000u, 0u);
}

TEST_F(MechTest, DrillMechLaserSightEndsOnAWallItsMaskTakes) {
    // A wall 300 ahead: a face of kind 0x400 stops the sight, one of kind 0x100 lets it through.
    for (const u32 attr : {0x400u, 0x100u}) {
        SCOPED_TRACE(attr);
        const ZeVector3 x(1000.0f, 0.0f, 0.0f), y(0.0f, 1000.0f, 0.0f), z(0.0f, 0.0f, 300.0f);
        SbcBuilder builder;
        builder.addPart();
        builder.addQuad(z - x - y, z - x + y, z + x + y, z + x - y, attr);
        builder.addQuad(z - x - y, z + x - y, z + x + y, z - x + y, attr);
        StaticWorld world(builder);
        uRg03 mech;
        rg03Pilot(mech, U::ControlPlayer);
        for (u32 i = 0; i < 50; ++i)
            mech.updateLaserSight();
        // The wall that lets the sight through leaves its end at 490, the same as with no wall in
        // the way, so a wrong mask shows up as a gap of 190.
        EXPECT_NEAR(mech.mLaserSightEnd.z, attr == 0x400u ? 300.0f : 490.0f, 1.0f);
        EXPECT_NEAR(mech.mLaserSightEnd.x, 0.0f, 1e-3f);
    }
}

TEST_F(MechTest, DrillMechZoomAndGettingOff) {
    for (const u8 model : {u8(0x03), u8(0x33)}) {
        uRg03 mech;
        mech.mId = model;
        mech.onZoomStart();
        EXPECT_TRUE(mech.mIsZoomSe);
        // Model 0x33 marks the zoom sound as the others do, but does not start the loop.
        EXPECT_EQ(mech.mIsLoopSe[uRg03::kLoopZoom], model == 0x33 ? 0 : 1);
    }
    uRg03 mech;
    rg03Pilot(mech, U::ControlPlayer);
    // Two loops are running when the pilot leaves. All four are checked afterwards, because with
    // nobody aboard no later action would stop a sound still playing.
    mech.mIsLoopSe[uRg03::kLoopDrill] = mech.mIsLoopSe[uRg03::kLoopHover] = 1;
    mech.mRno3 = 0;
    mech.actAlight();
    EXPECT_TRUE(mech.isBoardable());
    EXPECT_EQ(mech.mStatus & (uRigant::kStatusPiloted | uRigant::kStatusLocked), 0u);
    for (u32 loop : {uRg03::kLoopHover, uRg03::kLoopZoom, uRg03::kLoopPivot, uRg03::kLoopDrill})
        EXPECT_EQ(mech.mIsLoopSe[loop], 0) << loop;
}

TEST_F(MechTest, DrillVariantsParameterRecordsAndTeamLight) {
    // The mode is set before the mechs are built, as their parameter records are read straight
    // after construction. In this mode the online model holds 10 where the second model keeps 5.
    sAreaManager::getInstance()->mGameMode = 4;
    uRg13 second;
    uRg53 online;
    EXPECT_FLOAT_EQ(second.mCharParam.mEnergyNmlDecTimerMax, 5.0f) << "its own record, undoubled";
    EXPECT_FLOAT_EQ(online.mCharParam.mEnergyNmlDecTimerMax, 10.0f);
    EXPECT_FLOAT_EQ(online.mCharParam.mEnergyColdDecTimerMax, 10.0f);
    rg03Pilot(online, U::ControlPlayer);
    online.setTeamLightType(2);
    u32 frames = 0;
    // The bound of 20 turns a light that never appears into a failed comparison in place of an
    // endless loop. The effect is expected on the sixth update.
    while (!online.mOnline.mIsTeamLightEfc && frames < 20) {
        online.updateOnline2();
        ++frames;
    }
    EXPECT_EQ(frames, 6u);
    // The bit is cleared by hand to show that each later update raises it again, not only the one
    // that started the light.
    online.mSynchroFlag = 0;
    online.updateOnline2();
    EXPECT_NE(online.mSynchroFlag & 0x40000000u, 0u);
    uRg53 empty;
    // A request to an empty mech is not saved for the next pilot: the type stays at -1 and the
    // second update has cleared the request flag.
    empty.setTeamLightType(1);
    empty.updateOnline2();
    EXPECT_EQ(empty.mOnline.mTeamLightEfcType, -1);
    empty.updateOnline2();
    EXPECT_FALSE(empty.mOnline.mIsTeamLightEfcReq) << "dropped";
}

TEST_F(MechTest, DrillLineDamageRowsReadTheForm) {
    cHitParam record;
    struct Case {
        u8 model;
        u8 mode;
        u32 stage;
        s32 life;
        s16 shrink;
        s16 blown;
    };
    // Damage 10000 each: the products truncated.
    const Case cases[] = {{0x03, 1, 0, 7800, 7800, 7800},     {0x03, 0, 0, 5460, 5460, 5460},
                          {0x03, 0, 0x141, 1911, 2730, 5460}, {0x03, 0, 0x502, 16380, 5460, 5460},
                          {0x13, 1, 0x141, 2730, 3900, 7800}, {0x33, 0, 0, 3500, 2500, 2500},
                          {0x33, 1, 0, 7000, 5000, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " mode " << int(c.mode) << " stage " << c.stage);
        // The stage sits above the low byte of the mission number, hence the shift by eight.
        aVelderGame::mMissionStageNo = c.stage << 8;
        uRg03 mech;
        mech.mId = c.model;
        mech.mMode = c.mode;
        mech.mControlStatus = U::ControlEnemy;
        EXPECT_NEAR(mech.filterLifeDamage(10000, 0, record), c.life, 1);
        EXPECT_NEAR(mech.filterShrinkDamage(10000, 0, record), c.shrink, 1);
        EXPECT_NEAR(mech.filterBlownDamage(10000, 0, record), c.blown, 1);
    }
}

TEST_F(MechTest, DrillMechBadInputStaysInsideTheMech) {
    struct Case {
        const char* name;
        void (*setup)(uRg03& mech);
    };
    const Case cases[] = {
        {"mode above 1", [](uRg03& m) { m.mMode = 7; }},
        {"barrel above 2", [](uRg03& m) { m.mLaserValcanCnt = 9; }},
        {"shell kind above 1", [](uRg03& m) { m.mShellKind = 200; }},
        {"negative shells", [](uRg03& m) { m.mBulletNum = -5; }},
        {"route mesh without a mesh", [](uRg03& m) { m.mPathMeshNo = 77; }},
        {"goal at the position", [](uRg03& m) { m.setGoalPos(m.getPos()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unbound<uRg03> mech;
        mech.init();
        // The bad value goes in after init(), which sets the form and the shell count itself and
        // would wipe it out.
        c.setup(mech);
        rg03Pilot(mech, U::ControlEnemy);
        // 0x37 has bits 0, 1, 2, 4 and 5 set, which are just the weapon kinds that
        // isShootIntervalReady() accepts. All of them are asked for in one update.
        mech.mShotReq = 0x37;
        const u8 barrel = mech.mLaserValcanCnt;
        mech.update();
        // An index past the last barrel still fires, but is left as it was, so 9 stays 9 and does
        // not count on to 10.
        if (barrel > 2) {
            EXPECT_EQ(mech.mLaserValcanCnt, barrel) << "joint 84 without an advance";
        }
        mech.mRno1 = 1;
        for (const u8 action : {u8(0), u8(2), u8(3), u8(4)}) {
            mech.mRno2 = action;
            // Each action begins at its first step and gets 30 frames. Apart from the barrel and
            // the route flag, the test is passed by getting through without a crash.
            mech.mRno3 = 0;
            for (u32 frame = 0; frame < 30; ++frame)
                mech.modeHandler1();
        }
        mech.routeToGoal(true);
        mech.routeToGoal(false);
        EXPECT_NE(mech.mUCharFlag0 & (1u << 21), 0u) << "the route ends on its first step";
    }
}

/// The drill mech with its slope's ground switch in reach.
struct SlopeRg03 : uRg03 {
    using uRg03::usesSlopeGround;
};

TEST_F(MechTest, DrillMechSlopeFollowsTheGroundOutsideTheStageZone) {
    sAreaManager* areas = sAreaManager::getInstance();
    ASSERT_NE(areas, nullptr);
    cAreaBase* const before = areas->mpArea;
    const ZeVector3 zone(-90000.0f, -11000.0f, 0.0f);
    const struct {
        const char* mName;
        bool mHasArea;
        u32 mStage;
        u8 mControl;
        ZeVector3 mPos;
        bool mGround;
    } cases[] = {
        {"no game area", false, 0x502, U::ControlPlayer, zone, true},
        {"another stage", true, 0x501, U::ControlPlayer, zone, true},
        {"the player in the zone", true, 0x502, U::ControlPlayer, zone, false},
        {"an enemy in the zone", true, 0x502, U::ControlEnemy, zone, true},
        {"the player beside the zone", true, 0x502, U::ControlPlayer, ZeVector3(-80000.0f, -11000.0f, 0.0f),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto game = std::make_unique<aVelderGame>(c.mStage << 8);
        areas->mpArea = c.mHasArea ? game.get() : nullptr;
        setStage(c.mStage);
        SlopeRg03 mech;
        mech.mControlStatus = c.mControl;
        mech.setPos(c.mPos);
        EXPECT_EQ(mech.usesSlopeGround(), c.mGround);
        // The manager gets its old area back before the game object ends with this pass, so it is
        // never left pointing at a destroyed area.
        areas->mpArea = before;
    }
}

}  // namespace
