/*
 * Unit tests of the base mech class, run mostly on a small test model that the fixture's mech(id)
 * helper builds for a given model id. A typical test writes the fields it needs, runs one entry
 * point such as init(), runMode(), update() or afterMode(), and compares the fields that result.
 * Where a handler must be identified, the model's record of called handlers is read with
 * takeCalls(). Many tests walk a table of cases and build a new mech per row, so that no state
 * passes between rows. Network flags, game mode, stage number and stage water are global, so a
 * test that changes them affects the mechs built after it. The last test joins real model classes
 * to a controller and steps both frame by frame.
 */
#include "GameAreaSupport.h"
#include "MechTestSupport.h"
#include "cHitParam.h"
#include "cThink.h"
#include "sNetwork.h"
#include "uCtrlEnemy.h"
#include "uCtrlNpc.h"
#include "uRg00.h"
#include "uRg03.h"
#include "uRg07.h"
#include "uRg41.h"
#include "uWeapon.h"
#include "uWp61.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

namespace {

using U = uCharacter;

TEST_F(MechTest, BaseRecordIsAbstractAndTheTestModelIsMadeById) {
    // The base record gives null instead of an object, so the base class can only be reached
    // through a model's own class id.
    EXPECT_EQ(uRigant::sClassRecord.create(), nullptr);
    EXPECT_EQ(uRigant::sClassRecord.getParent(), &uFighter::sClassRecord);
    U* made = U::createByClassId(TestRigMech::kClassId);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(zeCast<TestRigMech>(made), nullptr);
    // The low four address bits must be zero: an object made by id lies on a 16-byte boundary.
    EXPECT_EQ(u32(reinterpret_cast<uintptr_t>(made) & 15), 0u);
    // createByClassId() hands back a raw pointer that the test has to delete, unlike the mech()
    // helper, whose result frees itself.
    delete made;
}

TEST_F(MechTest, ConstructionGivesTheMechValues) {
    auto m = mech();
    // The parameter pointer aims at the record inside the mech itself, so a write to mCharParam is
    // seen through the pointer too.
    EXPECT_EQ(m->mpCharParam, &m->mCharParam);
    EXPECT_EQ(m->mCharMaterial, 3u);
    EXPECT_EQ(m->getBlendNum(), 8u);
    EXPECT_EQ(m->mAreaGroupOrg, -1);
    EXPECT_FLOAT_EQ(m->mDeathDelay, 45.0f);
    EXPECT_FLOAT_EQ(m->mDeathWait, 30.0f);
    EXPECT_FLOAT_EQ(m->mBaseMotSpd, 1.0f);
    // The array holds pairs: even entries are a distance of 150, odd entries an angle of 90
    // degrees. getRideCheckRange() and getRideCheckAngle() read the two halves of a pair.
    for (u32 i = 0; i < uRigant::kRideCheckNum; ++i)
        EXPECT_FLOAT_EQ(m->mRideCheckRange[i], i % 2 ? 90.0f : 150.0f) << i;
    EXPECT_EQ(m->mpRagdollLayout, nullptr);
    EXPECT_FLOAT_EQ(m->mLifeMax, 10000.0f);  // the model's record through the helper
}

TEST_F(MechTest, AddictiveGameOfflineDoublesTheEnergyDrainIntervals) {
    // The mode has to be in place before mech() runs, because the intervals are compared straight
    // after construction.
    sAreaManager::getInstance()->mGameMode = 4;
    auto doubled = mech();
    EXPECT_FLOAT_EQ(doubled->mCharParam.mEnergyNmlDecTimerMax, 60.0f);
    EXPECT_FLOAT_EQ(doubled->mCharParam.mEnergyColdDecTimerMax, 40.0f);
    // With the online flag up the same game mode gives the plain interval again: 30 here against
    // 60 offline.
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    auto online = mech();
    EXPECT_FLOAT_EQ(online->mCharParam.mEnergyNmlDecTimerMax, 30.0f);
    // The network singleton outlives the test, so the flag is taken back for the tests that
    // follow.
    sNetwork::spInstance->mNetFlags = 0;
}

// Shows what init() takes from the user work values. Work 0 is the starting energy: 5000 is cut to
// the maximum of 3000, 2000 is used as it is, and 0 leaves the 1234 set before. Works 2 and 4 are
// the territory and the patrol area: 101 is taken over, while 0 and 100 leave them at -1.
TEST_F(MechTest, InitTable) {
    struct Case {
        u8 control;
        u32 work0, work2, work4;
        f32 energy;
        bool piloted;
        s32 territory, patrol;
    };
    // The first row has no controller: it ends unpiloted and with its energy at 0, although 1234
    // was set. The player row has the same zero work values but keeps its 1234.
    const Case cases[] = {
        {U::ControlNone, 0, 0, 0, 0.0f, false, -1, -1},
        {U::ControlEnemy, 5000, 100, 100, 3000.0f, true, -1, -1},
        {U::ControlEnemy, 0, 101, 101, 1234.0f, true, 101, 101},
        {U::ControlEnemy, 2000, 0, 0, 2000.0f, true, -1, -1},
        {U::ControlPlayer, 0, 0, 0, 1234.0f, true, -1, -1},
    };
    for (const Case& c : cases) {
        auto m = mech();
        m->mControlStatus = c.control;
        m->mEnergyMax = 3000.0f;
        m->mEnergy = 1234.0f;
        m->mUserWork[0] = c.work0;
        m->mUserWork[2] = c.work2;
        m->mUserWork[4] = c.work4;
        // Both areas are set to -1 by hand, so a row that expects -1 proves that init() did not
        // write a work value into them.
        m->setTerritory(-1);
        m->setPatrolArea(-1);
        m->mAreaGroup = 5;
        m->init();
        SCOPED_TRACE(c.work0 + 1000 * c.work2);
        EXPECT_FLOAT_EQ(m->mEnergy, c.energy);
        EXPECT_EQ((m->mStatus & uRigant::kStatusPiloted) != 0, c.piloted);
        // The two low request bits go up together for a piloted mech and both stay down for an
        // empty one.
        EXPECT_EQ(m->mPublicReq & 3u, c.piloted ? 3u : 0u);
        // The name is searched for within the record, so other calls made during init() do not
        // matter. Only an empty mech starts waiting for a rider.
        EXPECT_EQ(m->takeCalls().find("initRideWait") != std::string::npos, !c.piloted);
        EXPECT_EQ(m->getTerritory(), c.territory);
        EXPECT_EQ(m->getPatrolArea(), c.patrol);
        // init() saves the current area group as the original one, which construction had left at
        // -1.
        EXPECT_EQ(m->mAreaGroupOrg, 5);
        EXPECT_FLOAT_EQ(m->mHeelHeight, 30.0f);
        EXPECT_EQ(m->mScrAdj.mPreciseCheck, c.control == U::ControlPlayer);
    }
}

TEST_F(MechTest, JumpGravityByModel) {
    // Neither half of the id decides alone: 0x00 and 0x01 differ, and so do 0x02 (-1.95) and 0x82
    // (-2.15), while 0x00 and 0x50 share -2.25.
    const std::pair<u8, f32> cases[] = {{0x00, -2.25f}, {0x01, -2.75f}, {0x04, -2.15f},
                                        {0x02, -1.95f}, {0x50, -2.25f}, {0x82, -2.15f}};
    for (const auto& [id, gravity] : cases) {
        auto m = mech(id);
        m->setupJumpGravity();
        EXPECT_FLOAT_EQ(m->mJump.mGravity, gravity) << int(id);
        // The default is written along with the current gravity, so the two agree after the setup.
        EXPECT_FLOAT_EQ(m->mJump.mDefaultGravity, gravity) << int(id);
    }
}

// Runs one frame of runMode() for a mode in mRno1 and an action in mRno2, and checks which handler
// was called and what the action number became.
TEST_F(MechTest, DamageAndDeathDispatch) {
    struct Case {
        u8 mode, action;
        const char* calls;
        u8 actionAfter;
    };
    // Some actions are replaced before the call. Damage actions 0 and 9 both run the flinch and
    // are stored as 1, and death action 9 becomes the standard death 0. Respawn calls its handler
    // for action 0 only, so action 1 expects an empty record.
    const Case cases[] = {
        {3, 0, "dmgFlinch", 1},
        {3, 9, "dmgFlinch", 1},
        {3, 2, "dmgFlinchLong", 2},
        {3, 8, "dmgElectric", 8},
        {4, 9, "dieStandard", 0},
        {4, 2, "dieFallDown", 2},
        {4, 11, "dieAbyss", 11},
        {5, 0, "actWaitRider", 0},
        {2, 14, "actBoard", 14},
        {10, 0, "actRespawn", 0},
        {10, 1, "", 1},
    };
    for (const Case& c : cases) {
        auto m = mech();
        m->mRno1 = c.mode;
        m->mRno2 = c.action;
        m->mRno3 = 0;
        // The flag is raised beforehand so that the check below can tell which damage actions
        // clear it.
        m->mStatus = uRigant::kStatusDamageKeep;
        m->runMode();
        SCOPED_TRACE(int(c.mode) * 100 + c.action);
        EXPECT_EQ(m->takeCalls(), c.calls);
        EXPECT_EQ(m->mRno2, c.actionAfter);
        EXPECT_EQ(m->mRno3, 0);
        if (c.mode == 3) {
            EXPECT_EQ(m->mActionCategory, 7);
        }
        // Only the electric action 8 lets the flag survive; the other damage actions drop it.
        if (c.mode == 3) {
            EXPECT_EQ((m->mStatus & uRigant::kStatusDamageKeep) != 0, c.action == 8);
        }
        // One frame in the boarding mode or in the rider-wait mode leaves the timer at 1.
        if (c.mode == 2 || c.mode == 5) {
            EXPECT_FLOAT_EQ(m->mMutekiTimer, 1.0f);
        }
    }
}

TEST_F(MechTest, CompletedDeathFinishesUnlessThePilotEjected) {
    for (bool ejected : {false, true}) {
        auto m = mech();
        // With this set, the death action counts as completed in its first frame, so a single
        // runMode() reaches the end of the death.
        m->mDone = true;
        m->mRno0 = U::RoutineUpdate;
        m->mRno1 = 4;
        m->mRno2 = 0;
        m->setEjectSuccess(ejected);
        m->runMode();
        // A successful ejection still runs the death action but holds back both the end call and
        // the break request.
        EXPECT_EQ(m->takeCalls(), ejected ? "dieStandard" : "dieStandard end");
        EXPECT_EQ(m->mIsBreakReq, !ejected);
    }
}

TEST_F(MechTest, APuppetMechThatStaysInItsDeathModeFinishesItsDeathOnceUntilItsRespawn) {
    // A player's puppet keeps no death mark at its end, so its death mode runs on frame after frame.
    auto m = mech();
    // Player control together with the puppet flag is the combination under test; the mech then
    // stays in mode 4 after its death has ended.
    m->mControlStatus = U::ControlPlayer;
    m->mUCharFlag0 |= U::Flag0Puppet;
    m->mDone = true;
    m->mRno0 = U::RoutineUpdate;
    m->mRno1 = 4;
    m->runMode();
    EXPECT_EQ(m->takeCalls(), "dieStandard end");
    EXPECT_TRUE(m->mIsBreakReq);
    // Any value that a second end would overwrite serves here; finding 3 again below shows that
    // the repeated death frame left the step alone.
    m->mResetRno = 3;  // the respawn under way
    m->runMode();
    EXPECT_EQ(m->takeCalls(), "dieStandard") << "no second end";
    EXPECT_EQ(m->mResetRno, 3) << "the respawn's step is left alone";
    // The break request is what stops a second end. The reset clears it, which lets the next death
    // finish.
    m->resetForRespawn();
    EXPECT_FALSE(m->mIsBreakReq);
    // Throws away whatever the reset recorded, so that the last comparison sees the calls of one
    // runMode() only.
    m->takeCalls();
    m->mRno0 = U::RoutineUpdate;
    m->mRno1 = 4;
    m->mRno2 = 0;
    m->runMode();
    EXPECT_EQ(m->takeCalls(), "dieStandard end") << "a new death finishes again";
}

TEST_F(MechTest, ChargeNodesOfTheCannonModelsOnlyInActions24And25) {
    auto m = mech(0x01);
    // Ten nodes are needed, because the checks read nodes 6 to 9 and a smaller tree would not have
    // them.
    ASSERT_TRUE(m->mHit.init(m.get(), 10, false));
    for (u32 i = 0; i < 10; ++i)
        ASSERT_NE(m->mHit.addNode(cHitTree::Node::TypeContact, cVelderTree::Node::ShapeSphere), nullptr);
    // The rows with modes 3 and 4 carry the right action numbers in the wrong mode, which proves
    // that the action alone does not switch the nodes on.
    const std::pair<u8, u8> actions[] = {{0, 24}, {0, 25}, {0, 23}, {3, 24}, {4, 25}, {0, 0}};
    for (const auto& [mode, action] : actions) {
        m->mRno0 = U::RoutineUpdate;
        // The mode is in the low byte and the action in the high byte: mode 0 with action 24 gives
        // 0x1800. Number and request are equal, so no change of action is pending when update()
        // runs.
        m->mActNo = m->mActReqNo = u16(mode | action << 8);
        m->mRno1 = mode;
        m->mRno2 = action;
        // The same mech is used for all rows, so a node switched on by action 25 must also be
        // switched off again by the row after it.
        m->update();
        const bool on = mode == 0 && (action == 24 || action == 25);
        EXPECT_EQ(m->mHit.getNode(6)->mEntry, on) << int(mode) << " " << int(action);
        EXPECT_EQ(m->mHit.getNode(7)->mEntry, on);
        EXPECT_FALSE(m->mHit.getNode(8)->mEntry);
    }
    // An enemy charges with nodes 8 and 9.
    m->mControlStatus = U::ControlEnemy;
    m->mRno0 = U::RoutineUpdate;
    m->mActNo = m->mActReqNo = u16(24 << 8);
    m->mRno1 = 0;
    m->mRno2 = 24;
    m->update();
    EXPECT_TRUE(m->mHit.getNode(8)->mEntry && m->mHit.getNode(9)->mEntry);
    EXPECT_FALSE(m->mHit.getNode(6)->mEntry || m->mHit.getNode(7)->mEntry);
}

TEST_F(MechTest, HoverLimitsByClass) {
    // Columns are the model id, the flight limit and the dash limit. The two limits are separate
    // values: 0x13 and 0x08 share a flight limit of 120 but have dash limits of 120 and 150.
    const std::tuple<u8, f32, f32> cases[] = {{0x00, 90, 150}, {0x20, 0, 0},    {0x13, 120, 120},
                                              {0x37, 60, 90},  {0x55, 0, 0},    {0x66, 0, 0},
                                              {0x07, 0, 0},    {0x08, 120, 150}};
    for (const auto& [id, flight, dash] : cases) {
        auto m = mech(id);
        EXPECT_FLOAT_EQ(m->getHoverTimeLimit(), flight) << int(id);
        EXPECT_FLOAT_EQ(m->getHoverDashTimeLimit(), dash) << int(id);
    }
}

TEST_F(MechTest, AfterModePassesRequestsToTheCarriedWeapons) {
    auto m = mech();
    uWeapon weapons[3];
    // Slots 0, 3 and 7 cover both ends of the byte of request bits and its middle; their bits are
    // 1, 8 and 128.
    const u32 slots[3] = {0, 3, 7};
    for (u32 i = 0; i < 3; ++i)
        m->mpWp[slots[i]] = &weapons[i];
    // Every slot is asked for at once, so a weapon that received the whole byte instead of its own
    // bit would show 0xFF.
    m->mReloadReq = m->mChargeReq = m->mShotReq = 0xFF;
    m->mShotCnt[0] = 2;
    m->mShotCnt[3] = 0;
    m->mShotCnt[5] = 4;
    m->mShootTargetPos = {1.0f, 2.0f, 3.0f};
    m->afterMode();
    for (u32 i = 0; i < 3; ++i) {
        const u8 bit = u8(1u << slots[i]);
        SCOPED_TRACE(slots[i]);
        EXPECT_EQ(weapons[i].mReloadReq, bit);
        EXPECT_EQ(weapons[i].mShotReq, bit);
        EXPECT_TRUE(weapons[i].mShotReadyReq);
        EXPECT_TRUE(weapons[i].mStatus & (1u << 11));
        EXPECT_FLOAT_EQ(weapons[i].mTargetPos.z, 3.0f);
    }
    EXPECT_TRUE(m->mIsReloaded);
    // A carried weapon's shot count goes down by one per pass, from 2 to 1 here.
    EXPECT_EQ(m->mShotCnt[0], 1);
    // A count of 0 stays at 0 and does not wrap round.
    EXPECT_EQ(m->mShotCnt[3], 0);
    EXPECT_EQ(m->mShotCnt[5], 4);  // an empty slot
    // The weapons are declared after the mech and are destroyed before it, so the slots are
    // emptied first and the mech never holds pointers to dead objects.
    for (u32 slot : slots)
        m->mpWp[slot] = nullptr;
}

// A pod whose launch is running gets no shot request, counts down no shot and does not mark the
// mech as reloaded.
TEST_F(MechTest, AfterModeSkipsAMissilePodWhileItsLaunchRuns) {
    auto m = mech();
    const struct {
        const char* mName;
        bool mLaunching;
        // The pending request is varied apart from the running launch. The second row has a
        // request of 1 but no launch, and it is served like the idle row, so only mIsLaunching
        // holds the pod back.
        u8 mRequest;
    } kCases[] = {
        {"launching", true, 1},
        {"a request the sequence has not taken up", false, 1},
        {"idle", false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mName);
        const bool launching = c.mLaunching;
        uWp61 pod;
        pod.mIsLaunching = c.mLaunching;
        pod.mIsLaunchReq = c.mRequest;
        m->mpWp[2] = &pod;
        // 0x04 is the bit of slot 2, where the pod is fitted.
        m->mReloadReq = m->mChargeReq = m->mShotReq = 0x04;
        m->mShotCnt[2] = 3;
        // The mech is shared by the rows, so the mark from an earlier row has to be taken down
        // before afterMode() sets it again.
        m->mIsReloaded = false;
        m->afterMode();
        EXPECT_EQ(pod.mShotReq, launching ? 0 : 0x04);
        EXPECT_EQ(pod.mShotReadyReq, !launching);
        EXPECT_EQ(m->mIsReloaded, !launching);
        EXPECT_EQ(m->mShotCnt[2], launching ? 3 : 2);
        // The pod ends with this pass of the loop, so its slot must not keep the pointer.
        m->mpWp[2] = nullptr;
    }
}

TEST_F(MechTest, RespawnResetLeavesTheFlagsOfItsSteps) {
    auto m = mech();
    // Every field that the reset should touch first gets a value it would not have after a reset,
    // so a forgotten field shows up as a failed check.
    m->mUCharFlag0 = 0xFFFFFFFFu;
    m->mStatus = 0xFFFFFFFFu;
    m->mIsEjectSuccess = m->mIsMovePartsBreak = m->mIsJumpPartsBreak = m->mIsDurabilityPartsBreak = true;
    m->mIsNotPuppet = true;
    m->mSynchroFlag = m->mMomentFlag = 0xFF;
    m->mRideWaitType = 3;
    m->mSmokeTimer = m->mExplosionTimer = m->mElectricTimer = 5.0f;
    m->mIsPartsBreakReq[4] = m->mIsPartsBreakEnd[31] = true;
    m->mShotReq = m->mShotReq2 = m->mChargeReq = m->mReloadReq = 0xFF;
    m->mSpd = m->mAdjVec = {1.0f, 1.0f, 1.0f};
    m->mBaseMotSpd = 0.5f;
    m->mPartsBreakNo = 7;
    m->mJump.mRno = cJump::PhaseFall;
    m->mFootAdjust = false;
    m->mRideCheckRange[0] = 1.0f;
    m->resetForRespawn();
    // The flags start with all bits set, so what remains is exactly the mask of kept bits. For
    // mUCharFlag0 that is 0xEFF10003, with bit 28 cleared on top of the mask. In mStatus bits 13
    // and 15 go down while bit 14 between them stays.
    const std::pair<const char*, bool> checks[] = {
        {"flag0 kept bits", m->mUCharFlag0 == (0xFFF10003u & ~(1u << 28))},
        {"status 13 and 15", (m->mStatus & 0xA000u) == 0 && (m->mStatus & 0x4000u)},
        {"eject", !m->mIsEjectSuccess},
        {"timers", m->mSmokeTimer == 0.0f && m->mExplosionTimer == 0.0f && m->mElectricTimer == 0.0f},
        {"synchro and moment", m->mSynchroFlag == 0 && m->mMomentFlag == 0},
        {"ride wait", m->mRideWaitType == 0},
        {"ride ranges kept without a table", m->mRideCheckRange[0] == 1.0f},
        {"parts", !m->mIsPartsBreakReq[4] && !m->mIsPartsBreakEnd[31] && m->mPartsBreakNo == -1},
        {"break flags", !m->mIsMovePartsBreak && !m->mIsJumpPartsBreak && !m->mIsDurabilityPartsBreak},
        {"reset timer", m->mResetTimer == 300.0f},
        {"foot adjust", m->mFootAdjust},
        {"grounded", m->mJump.mRno == cJump::PhaseGround},
        {"speeds", m->mSpd.x == 0.0f && m->mAdjVec.y == 0.0f && m->mBaseMotSpd == 1.0f},
        {"requests", m->mShotReq == 0 && m->mShotReq2 == 0 && m->mChargeReq == 0 && m->mReloadReq == 0},
        {"puppet", !m->mIsNotPuppet},
    };
    // The checks were evaluated when the table was built; the loop only reports them, each under
    // its own name.
    for (const auto& [name, ok] : checks)
        EXPECT_TRUE(ok) << name;
}

TEST_F(MechTest, PerModelConstantsOfTheBase) {
    auto m = mech(0x02);
    // Starting values other than zero prove that getBoardingMotion() writes both of its outputs.
    u16 motion = 7;
    ZeVector3 offset(1.0f, 1.0f, 1.0f);
    m->getBoardingMotion(motion, offset, 0);
    // All values are held as floats so that motions, joints, ids and times can share one table.
    // The integers in it are small enough to be exact, 99999 included.
    const std::pair<const char*, f32> table[] = {
        {"boarding", motion},
        {"seat", m->getPilotSeatMotion()},
        {"exit", m->getPilotExitMotion()},
        {"enter", m->getPilotEnterMotion()},
        {"cockpit", m->getCockpitJoint()},
        {"sink margin", m->getCockpitSinkMargin()},
        {"dead zone", m->getTurnDeadZone()},
        {"turn step", m->getMoveTurnStep()},
        {"walk", m->getWalkMotionBase()},
        {"run", m->getRunMotionBase()},
        {"front", m->getMoveMotionFront()},
        {"back", m->getMoveMotionBack()},
        {"side -", m->getMoveMotionSideNeg()},
        {"side +", m->getMoveMotionSidePos()},
        {"landing", m->getLandingMotion()},
        {"enemy light", f32(m->getEnemyLightEffectId())},
        {"shock", f32(m->getShockEffectId())},
        {"turn -", m->getTurnMotionMinus()},
        {"turn +", m->getTurnMotionPlus()},
        {"body node", f32(m->getBodyHitNode())},
        {"body interval", m->getBodyHitInterval()},
        {"ring", m->getRingJoint()},
        {"death delay", m->getDeathDelay()},
        {"death wait", m->getDeathWait()},
    };
    // Values are matched to the names above by position, so a new row must go into the same place
    // in both tables.
    const f32 expected[] = {0,  2048, 2048, 2048,  0,  30, 8,  128, 16, 20, 16, 17,
                            18, 19,   112,  99999, 48, 10, 11, -1,  10, -1, 45, 30};
    // A row added to only one of the tables stops the build. A swapped order is not noticed here
    // and shows up only as wrong values.
    static_assert(sizeof(table) / sizeof(table[0]) == sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i)
        EXPECT_FLOAT_EQ(table[i].second, expected[i]) << table[i].first;
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_TRUE(m->isAfterGlowExempt(31));
    EXPECT_TRUE(m->isAfterGlowExempt(37));
    EXPECT_FALSE(m->isAfterGlowExempt(30));
    EXPECT_FALSE(m->isAfterGlowCut(31));
    EXPECT_EQ(m->getRideCheckTable(), nullptr);
    EXPECT_FLOAT_EQ(m->getRideCheckRange(0), 150.0f);
    // The stored 90 degrees come back in radians.
    EXPECT_FLOAT_EQ(m->getRideCheckAngle(0), 1.5707963f);
    EXPECT_FLOAT_EQ(m->getRideCheckRange(0x100), 150.0f);  // the kind is a byte
    // A null table is ignored and the ranges stay as they were, as the next check shows.
    m->setRideCheckRange(nullptr);
    EXPECT_FLOAT_EQ(m->getRideCheckRange(3), 150.0f);
    // Eight values are four kinds of two. Kind 3 reads index 6 for its range, 7, and index 7 for
    // its angle, 180 degrees, which is returned as pi.
    const f32 table8[8] = {1, 2, 3, 4, 5, 6, 7, 180};
    m->setRideCheckRange(table8);
    EXPECT_FLOAT_EQ(m->getRideCheckRange(3), 7.0f);
    EXPECT_FLOAT_EQ(m->getRideCheckAngle(3), 3.1415927f);
    // Replaces the 30 that the table above has just compared.
    m->setDeathWait(12.0f);
    EXPECT_FLOAT_EQ(m->getDeathWait(), 12.0f);
    EXPECT_EQ(m->scaleArmourDamage(10, true), 9);
    EXPECT_EQ(m->scaleArmourDamage(10, false), 14);
    // Bits 13, 14 and 20.
    EXPECT_EQ(m->getCollisionMask(), 0x106000u);
}

TEST_F(MechTest, SinkDamage) {
    struct Case {
        u8 id, control;
        f32 lavaY;
        f32 damage;
    };
    // Model 0x04 has a margin of 30: lava at 31 takes 10000 at once, while lava at exactly 30
    // costs the usual 10, so the comparison is strict. Model 0x00 pays only the usual amount even
    // at 500, and there the control decides between 15 for a player and 10 for an enemy.
    const Case cases[] = {
        {0x04, U::ControlEnemy, 31.0f, -10000.0f},
        {0x04, U::ControlEnemy, 30.0f, -10.0f},
        {0x00, U::ControlPlayer, 500.0f, -15.0f},
        {0x00, U::ControlEnemy, 500.0f, -10.0f},
    };
    for (const Case& c : cases) {
        auto m = mech(c.id);
        m->mControlStatus = c.control;
        m->mLavaPos = {0.0f, c.lavaY, 0.0f};
        EXPECT_FLOAT_EQ(m->getSinkDamage(), c.damage) << int(c.id) << " " << c.lavaY;
        // The call goes through the character base, which checks that its lava damage is the
        // mech's sink damage and not a value of its own.
        const uCharacter& character = *m;
        EXPECT_FLOAT_EQ(character.getLavaDamage(), c.damage) << int(c.id) << " " << c.lavaY;
    }
}

// Two sets of flags with similar names are kept apart: the Hovering calls belong to the hover
// flight, the Hover calls to the hover dash.
TEST_F(MechTest, HoverFlagGroups) {
    auto m = mech();
    // The end marks are raised before the flight begins, to show that beginHovering() clears old
    // ones. It returns false here even though the flight is on afterwards.
    m->requestHoveringEnd();
    m->setHoveringEnd();
    EXPECT_FALSE(m->beginHovering());
    EXPECT_TRUE(m->isHovering());
    EXPECT_FALSE(m->isHoveringEndReq() || m->isHoveringEnd());
    m->requestHoverEnd();
    m->setHoverEnd();
    EXPECT_TRUE(m->isHoverEndReq() && m->isHoverEnd());
    // Mode 0, action 9, step 1 is the running hover flight, which protects its own flags from
    // clearSpecialStates() but not those of the dash.
    m->mRno1 = 0;
    m->mRno2 = 9;
    m->mRno3 = 1;
    m->clearSpecialStates();
    EXPECT_TRUE(m->isHovering());   // the hover flight runs
    EXPECT_FALSE(m->isHoverEnd());  // the hover dash does not
    // At step 2 the flight no longer counts as running, although the action number is still 9, so
    // its flag is cleared as well.
    m->mRno3 = 2;
    m->clearSpecialStates();
    EXPECT_FALSE(m->isHovering());
}

TEST_F(MechTest, SpecialGroupsAreClearedWhileTheirActionsDoNotRun) {
    struct Case {
        const char* name;
        u8 action;
        bool model2;
        bool model5;
        const char* cleared;
    };
    // The last column lists the cleared groups by digit. Waiting clears 2, 3, 4 and 5; the jump
    // keeps 3 and the fall keeps 4. In the last row the two model switches keep 2 and 5, which
    // leaves 3 and 4.
    const Case cases[] = {
        {"wait", 0, false, false, "2345"},
        {"jump", 3, false, false, "245"},
        {"fall", 10, false, false, "235"},
        {"model groups running", 0, true, true, "34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = mech();
        m->mRno1 = 0;
        m->mRno2 = c.action;
        m->mExState10 = c.model2;
        m->mExState11 = c.model5;
        m->clearSpecialStates();
        EXPECT_EQ(m->mClearedGroups, c.cleared);
    }
}

}  // namespace

namespace {

// Each case feeds an index out of range, a null pointer or something absent into a method, which
// must return without harm. All cases run in order on the same mech, so fields set by one remain
// for the next.
TEST_F(MechTest, BadInputIsSkipped) {
    auto m = mech();
    const std::pair<const char*, std::function<void(TestRigMech&)>> cases[] = {
        {"mode past the handlers",
         [](TestRigMech& u) {
             u.mRno1 = 200;
             u.runMode();
         }},
        {"death action past the table",
         [](TestRigMech& u) {
             u.mRno1 = 4;
             u.mRno2 = 250;
             u.runMode();
         }},
        {"blow-up without a layout",
         [](TestRigMech& u) {
             // Step 0 is the start of the action, and a constructed mech has a null
             // mpRagdollLayout.
             u.mRno3 = 0;
             u.actDieBlowUp();
         }},
        {"ring count past a turn",
         [](TestRigMech& u) {
             u.mRingJoint = 0;
             u.mRingCnt = 9000.0f;
             u.mControlStatus = 3;
             u.rotateRing();
         }},
        {"smoke slot past the table", [](TestRigMech& u) { u.updatePartSmokeEffect(0, 32, 1); }},
        {"smoke joint missing", [](TestRigMech& u) { u.updatePartSmokeEffect(255, 0, 1); }},
        {"ride kinds past the table",
         [](TestRigMech& u) {
             u.getRideCheckRange(255);
             u.getRideCheckAngle(4);
         }},
        {"null ride table", [](TestRigMech& u) { u.setRideCheckRange(nullptr); }},
        {"joint pair missing", [](TestRigMech& u) { u.alignJointPair(1, 255, 3); }},
        {"body hit node missing", [](TestRigMech& u) { u.updateBodyHit(); }},
        {"empty weapon slots",
         [](TestRigMech& u) {
             // All eight slots are asked to fire and reload while none of them holds a weapon.
             u.mShotReq = u.mReloadReq = 0xFF;
             u.afterMode();
         }},
        {"arm weapons absent",
         [](TestRigMech& u) {
             u.mShotReq = 3;
             u.updateArmShootMotions();
         }},
        {"loop flag past the table", [](TestRigMech& u) { u.playNamedLoopSe(6, nullptr, 1, -1, -1.0f); }},
        {"sounds and effects not loaded",
         [](TestRigMech& u) {
             u.playHitSeLarge(0);
             u.playCommonVoice(99);
             u.onShock();
             u.onWaitLoop();
         }},
        {"pad row past the table",
         [](TestRigMech& u) {
             u.mControlStatus = 1;
             u.requestPadVibration(6);
         }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        const u8 loops[uRigant::kLoopSeNum] = {};
        run(*m);
        // No case may leave a loop sound marked as playing, so the whole array is compared with
        // zeros after each one.
        EXPECT_EQ(std::memcmp(m->mIsLoopSe, loops, sizeof(loops)), 0);
    }
    // The null ride table and the kinds out of range must have left the constructed range in
    // place.
    EXPECT_FLOAT_EQ(m->mRideCheckRange[0], 150.0f);
}

}  // namespace

namespace {

TEST_F(MechTest, StartKeepsOnlyTheYawBesideTheFixedModels) {
    // Models 0xE1 and 0xE8 keep the tilt they were placed with; model 0x00 is set upright by
    // init().
    for (const auto& [id, keepsTilt] : {std::pair<u8, bool>{0x00, false}, {0xE1, true}, {0xE8, true}}) {
        auto m = mech(id);
        m->setAngle({0.3f, 0.5f, 0.0f});
        m->init();
        const ZeVector3 angles = m->getAngle();
        EXPECT_NEAR(angles.y, 0.5f, 1e-4f) << int(id);
        EXPECT_NEAR(angles.x, keepsTilt ? 0.3f : 0.0f, 1e-4f) << int(id);
        // The start rotation is saved after the tilt was removed. With the yaw of 0.5 alone w is
        // about 0.969, with the tilt of 0.3 it would be about 0.958, so a copy taken too early
        // would differ.
        EXPECT_EQ(m->mInitQuat.w, m->getQuat().w);
    }
}

TEST_F(MechTest, AnEmptyMechThatFellIntoTheAbyssIsSentToItsDeath) {
    auto m = mech();
    m->mRno0 = uCharacter::RoutineUpdate;
    // Mode 0, action 0 with nothing pending, so a request found after update() was made by
    // update() itself.
    m->mActNo = m->mActReqNo = 0;
    m->mUCharFlag0 |= uRigant::kFlag0Abyss | uRigant::kFlag0EnergyEmpty | uRigant::kFlag0VoiceOff;
    m->mStatus |= uCharacter::StatusAbyss;
    m->update();
    // Mode 4 in the low byte and action 11 in the high byte, the abyss death of the dispatch test,
    // together 0xB04.
    EXPECT_EQ(m->mActReqNo, 4 | 11 << 8);
    EXPECT_TRUE(m->mUCharFlag0 & uRigant::kFlag0Force);
    EXPECT_FALSE(m->mUCharFlag0 & (uRigant::kFlag0EnergyEmpty | uRigant::kFlag0VoiceOff));

    // The same fall with a pilot on board: the mech is not sent to its death from here.
    auto piloted = mech();
    piloted->mRno0 = uCharacter::RoutineUpdate;
    piloted->mActNo = piloted->mActReqNo = 0;
    piloted->mStatus |= uRigant::kStatusPiloted;
    piloted->mUCharFlag0 |= uRigant::kFlag0Abyss | uRigant::kFlag0VoiceOff;
    piloted->mStatus |= uCharacter::StatusAbyss;
    piloted->update();
    EXPECT_EQ(piloted->mActReqNo, 0);  // a piloted mech keeps its flags and its action
    EXPECT_TRUE(piloted->mUCharFlag0 & uRigant::kFlag0VoiceOff);
}

}  // namespace

namespace {

// One raw damage value goes through three filters, for life, shrink and blown points. They do not
// always scale alike, so each has its own expected column.
TEST_F(MechTest, DamageFiltersByControlModelAndStage) {
    struct Case {
        const char* name;
        u8 id;
        u8 control;
        bool online;
        bool broken;
        u32 flag0;
        u64 attribute;
        u32 stage;
        s32 damage;
        s32 life;
        s16 shrink;
        s16 blown;
    };
    constexpr u8 P = U::ControlPlayer;
    constexpr u8 E = U::ControlEnemy;
    constexpr u32 extra = uRigant::kFlag0EnergyEmpty;
    constexpr u64 pierce = 1ull << 14;
    // Factors multiply. An enemy 00 takes 0.8, and with broken durability parts another 1.5, so 10
    // becomes 12. On the triple stage an enemy 03 turns 1000 into 780 and then 2340, for life
    // only. The nearly harmless attack leaves 80 of 10000 life damage on an enemy 42, and no
    // shrink or blown points.
    const Case cases[] = {
        {"player offline", 0x30, P, false, false, 0, 0, 0, 1000, 1000, 1000, 1000},
        {"player 07 with its extra-damage bit", 0x07, P, false, false, extra, 0, 0, 1000, 3000, 1000, 1000},
        {"player 07 online keeps the table", 0x07, P, true, false, extra, 0, 0, 1000, 1000, 1000, 1000},
        {"player online 30", 0x30, P, true, false, 0, 0, 0, 1000, 1600, 1600, 1600},
        {"player online E0", 0xE0, P, true, false, 0, 0, 0, 1000, 750, 750, 750},
        {"player broken durability", 0x00, P, false, true, 0, 0, 0, 10, 15, 15, 15},
        {"enemy 00", 0x00, E, false, false, 0, 0, 0, 1000, 800, 800, 800},
        {"enemy 00 broken durability", 0x00, E, false, true, 0, 0, 0, 10, 12, 12, 12},
        {"enemy 30", 0x30, E, false, false, 0, 0, 0, 1000, 200, 200, 200},
        {"enemy 40", 0x40, E, false, false, 0, 0, 0, 1000, 800, 400, 400},
        {"enemy 41", 0x41, E, false, false, 0, 0, 0, 1000, 680, 400, 400},
        {"enemy 42 nearly harmless attack", 0x42, E, false, false, 0, pierce, 0, 10000, 80, 0, 0},
        {"enemy 42", 0x42, E, false, false, 0, 0, 0, 1000, 800, 1000, 1000},
        {"enemy 33 standing", 0x33, E, false, false, 0, 0, 0, 1000, 700, 500, 500},
        {"enemy 03 on the triple stage", 0x03, E, false, false, 0, 0, 0x502, 1000, 2340, 780, 780},
        {"enemy 53 on the low stage", 0x53, E, false, false, 0, 0, 0x141, 1000, 272, 390, 780},
        {"enemy 84", 0x84, E, false, false, 0, 0, 0, 1000, 930, 930, 930},
        {"enemy E2", 0xE2, E, false, false, 0, 0, 0, 1000, 1500, 1500, 1500},
        {"enemy 66", 0x66, E, false, false, 0, 0, 0, 1000, 1200, 1200, 1200},
        {"enemy of no row", 0x02, E, false, false, 0, 0, 0, 1000, 1000, 1000, 1000},
        {"enemy 07", 0x07, E, false, false, extra, 0, 0, 1000, 1000, 1000, 1000},
        {"uncontrolled", 0x30, U::ControlNone, true, false, 0, 0, 0, 1000, 1000, 1000, 1000},
    };
    cHitParam record;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sNetwork::spInstance->mNetFlags = c.online ? u32(sNetwork::NetFlagOnline) : 0u;
        // The stage number is held above the low byte, so 0x502 is written as 0x50200.
        aVelderGame::mMissionStageNo = c.stage << 8;
        auto m = mech(c.id);
        m->mControlStatus = c.control;
        m->mIsDurabilityPartsBreak = c.broken;
        m->mUCharFlag0 = c.flag0;
        // The record is shared by all rows, so its attribute is written again in each of them.
        record.mParam.Attribute = c.attribute;
        EXPECT_EQ(m->filterDamageByNode(c.damage, 0, record), c.life);
        EXPECT_EQ(m->filterShrink(s16(c.damage), 0, record), c.shrink);
        EXPECT_EQ(m->filterBlown(s16(c.damage), 0, record), c.blown);
    }
    // The last row runs online, so the flag would stay up without this. Its stage is 0, so the
    // stage number needs no such step.
    sNetwork::spInstance->mNetFlags = 0;
}

}  // namespace

namespace {

// chooseHitLook() picks spark and sound separately. A core node fixes the spark at 28 while the
// sound still follows the other rules. An armour node gives the weak sound even when the blown
// points are used up. A mech waiting empty or the silent level comes before all of these: spark 2,
// no sound, no core mark.
TEST_F(MechTest, HitSparkAndSoundByNodeAndDamageState) {
    using L = uRigant;
    struct Case {
        const char* name;
        u32 level;
        u32 flag0;
        u32 status;
        // The node that is hit is always 0, so 0 here means that the struck node is of this kind
        // and -1 that it is not.
        s32 armourNode;
        s32 coreNode;
        u32 effect;
        L::HitSound sound;
        bool core;
    };
    constexpr u32 piloted = uRigant::kStatusPiloted;
    constexpr u32 waiting = uRigant::kStatusBoardable;
    const Case cases[] = {
        {"harmful", 1, 0, piloted, -1, -1, 7, L::HitSoundSmall, false},
        {"harmless", 2, 0, piloted, -1, -1, 2, L::HitSoundArmour, false},
        {"harmless, shrink points used up", 2, U::Flag0ShrinkOut, piloted, -1, -1, 1, L::HitSoundMedium,
         false},
        {"blown points used up", 1, U::Flag0BlownOut | U::Flag0ShrinkOut, piloted, -1, -1, 1,
         L::HitSoundLarge, false},
        {"armour node", 1, 0, piloted, 0, -1, 1, L::HitSoundWeak, false},
        {"core node", 1, 0, piloted, -1, 0, 28, L::HitSoundSmall, true},
        {"harmless core node", 2, 0, piloted, -1, 0, 28, L::HitSoundArmour, true},
        {"core armour node", 1, U::Flag0BlownOut, piloted, 0, 0, 28, L::HitSoundWeak, true},
        {"empty waiting mech", 1, U::Flag0BlownOut, waiting, 0, 0, 2, L::HitSoundNone, false},
        {"silent destruction level", 1u | 1u << 13, 0, piloted, -1, 0, 2, L::HitSoundNone, false},
        {"empty but not waiting", 1, 0, 0, -1, -1, 7, L::HitSoundSmall, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = mech();
        // Level 1 matches this and does harm; level 2 does not, which gives the harmless rows.
        m->mCharParam.mDestructionLevel = 1;
        m->mUCharFlag0 = c.flag0;
        m->mStatus = c.status;
        m->mArmourNode = c.armourNode;
        m->mCoreNode = c.coreNode;
        const uRigant::HitLook look = m->chooseHitLook(0, c.level, ZeVector3());
        EXPECT_EQ(look.mEffect, c.effect);
        EXPECT_EQ(look.mSound, c.sound);
        // Bit 19 is raised as a side effect of choosing the look, and only where the core spark
        // was chosen.
        EXPECT_EQ((m->mMomentFlag & (1u << 19)) != 0, c.core);
    }
}

}  // namespace

namespace {

TEST_F(MechTest, HitSparksUnderWaterTakeTheirWaterForms) {
    // The stage water belongs to a game area, so one is entered before the water is set.
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    setStageWater(true, 500.0f);
    struct Case {
        const char* name;
        u32 flag0;
        f32 height;
        u32 effect;
    };
    // The water surface is at 500. Below it spark 7 becomes 304 and the heavy spark 1 becomes 305;
    // at 900 the dry spark stays.
    const Case cases[] = {
        {"normal spark", 0, 100.0f, 304},
        {"heavy spark", U::Flag0BlownOut, 100.0f, 305},
        {"above the water", 0, 900.0f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = mech();
        m->mStatus = uRigant::kStatusPiloted;
        m->mCharParam.mDestructionLevel = 1;
        m->mUCharFlag0 = c.flag0;
        // The position passed in is the place of the hit, and its height is what is compared with
        // the water.
        EXPECT_EQ(m->chooseHitLook(0, 1, ZeVector3(0.0f, c.height, 0.0f)).mEffect, c.effect);
    }
    // Takes the water away again, since later tests share the stage.
    setStageWater(false);
}

TEST_F(MechTest, ReceivedHitShowsItsSparkOnlyWhenItsRecordAsks) {
    for (const bool asks : {true, false}) {
        auto m = mech();
        m->mStatus = uRigant::kStatusPiloted;
        ASSERT_TRUE(m->mHit.init(m.get(), 1, true));
        // Making the struck node the core gives the spark a visible trace: choosing it raises bit
        // 19 of mMomentFlag, which is checked below.
        m->mCoreNode = 0;
        cHit::DmgInfo* info = m->mHit.mpDmgInfo;
        info->Flag = 1;
        info->NodeNo = 0;
        // The request for the spark is bit 51 of the attribute: bit 19 of its upper half.
        info->Attribute = asks ? 0x80000ull << 32 : 0;
        m->onAttackFlag(1);
        EXPECT_EQ((m->mMomentFlag & (1u << 19)) != 0, asks);
    }
}

}  // namespace

namespace {

TEST_F(MechTest, DamageSmokeRunsEveryFrameUnlessAHitStopFreezesTheMech) {
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        auto m = mech();
        m->mLifeMax = 1000.0f;
        m->mLife = 200.0f;
        // The life is at 20 percent, low enough to smoke, so only the hit stop can explain the
        // difference between the two passes.
        m->mHitStopTimer = frozen ? 5.0f : 0.0f;
        m->preUpdate();
        EXPECT_EQ(m->mIsDamageSynchroEffect, !frozen);
        EXPECT_EQ((m->mSynchroFlag & uRigant::kSynchroDamage) != 0, !frozen);
    }
}

TEST_F(MechTest, DamageSmokeFollowsTheWaterAndItsBubblesRunEveryEightFrames) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    setStageWater(true, 500.0f);
    auto m = mech();
    m->mLifeMax = 1000.0f;
    m->mLife = 200.0f;
    m->setPos({0.0f, 1000.0f, 0.0f});
    m->updateDamageSmoke();
    EXPECT_TRUE(m->mIsDamageSynchroEffect);
    EXPECT_TRUE(m->mSynchroFlag & uRigant::kSynchroDamage);
    // Moves the mech from above the surface at 500 to below it, so the next update is the one that
    // notices the crossing.
    m->setPos({0.0f, 100.0f, 0.0f});
    m->updateDamageSmoke();
    EXPECT_TRUE(m->mIsUnderWater);
    EXPECT_FALSE(m->mIsDamageSynchroEffect);  // off for the frame the surface was crossed
    // Cleared by hand so that a bit found after the next update could only come from that update.
    m->mSynchroFlag = 0;
    m->updateDamageSmoke();
    EXPECT_TRUE(m->mIsDamageSynchroEffect);
    EXPECT_FALSE(m->mSynchroFlag & uRigant::kSynchroDamage);  // under water it only bubbles
    for (u32 frame = 0; frame < 8; ++frame)
        m->updateDamageSmoke();
    // The timer counts one per update up to 8. The update after that starts over and ends at 1,
    // not 0, which makes the period exactly eight.
    EXPECT_FLOAT_EQ(m->mBubbleTimer, 8.0f);
    m->updateDamageSmoke();
    EXPECT_FLOAT_EQ(m->mBubbleTimer, 1.0f);
    // At 90 percent of its life the mech stops the effect, under water too.
    m->mLife = 900.0f;
    m->updateDamageSmoke();
    EXPECT_FALSE(m->mIsDamageSynchroEffect);
    // The smoke starts below 30 % of the life, not at it.
    m->setPos({0.0f, 1000.0f, 0.0f});
    for (const auto& [life, smokes] : {std::pair{300.0f, false}, {299.0f, true}}) {
        m->mLife = life;
        m->updateDamageSmoke();
        EXPECT_EQ(m->mIsDamageSynchroEffect, smokes) << life;
    }
    setStageWater(false);
}

TEST_F(MechTest, PilotedMechIsShownAgainOutsideItsDeathAndRespawn) {
    struct Case {
        u8 mode;
        bool shown;
    };
    // The normal and damage modes show the mech again. Death 4, respawn 10 and mode 11 leave it
    // hidden and its transparency untouched.
    for (const Case& c : {Case{0, true}, Case{3, true}, Case{4, false}, Case{10, false}, Case{11, false}}) {
        SCOPED_TRACE(int(c.mode));
        auto m = mech();
        // Another mech serves as the carried weapon, since only its transparency is looked at.
        auto weapon = mech();
        m->mpWp[1] = weapon.get();
        m->mStatus = uRigant::kStatusPiloted;
        m->mControlStatus = U::ControlPlayer;
        m->mRno0 = U::RoutineUpdate;
        m->mRno1 = c.mode;
        m->mTransparency = 0.25f;
        weapon->mTransparency = 0.5f;
        m->setTrans(false);
        m->update();
        EXPECT_EQ((m->getAttr() & U::AttrTrans) != 0, c.shown);
        EXPECT_FLOAT_EQ(m->mTransparency, c.shown ? 1.0f : 0.25f);
        EXPECT_FLOAT_EQ(weapon->mTransparency, c.shown ? 1.0f : 0.5f);
        // The weapon object is destroyed before the mech, so its slot is emptied first.
        m->mpWp[1] = nullptr;
    }
}

TEST_F(MechTest, HoverDashEffectsRaiseTheirBitOrRepeatTheLavaBurst) {
    auto m = mech();
    m->startHoverDashEffect();
    EXPECT_TRUE(m->mSynchroFlag & uRigant::kSynchroHoverDash);
    // Cleared in between, because starting and updating must each raise the bit on their own.
    m->mSynchroFlag = 0;
    m->updateHoverDashEffect();
    EXPECT_TRUE(m->mSynchroFlag & uRigant::kSynchroHoverDash);

    auto lava = mech();
    lava->mUCharFlag0 |= uRigant::kFlag0Lava;
    // A value other than 0 shows that the start sets the timer back.
    lava->mLavaEffectTimer = 7.0f;
    lava->startHoverDashEffect();
    EXPECT_FLOAT_EQ(lava->mLavaEffectTimer, 0.0f);
    EXPECT_FALSE(lava->mSynchroFlag & uRigant::kSynchroHoverDash);
    // In lava the timer gains one per update: nine updates bring it to 9 and the tenth sets it to
    // 0 again, so the burst repeats every ten updates.
    for (u32 frame = 0; frame < 9; ++frame)
        lava->updateHoverDashEffect();
    EXPECT_FLOAT_EQ(lava->mLavaEffectTimer, 9.0f);
    lava->updateHoverDashEffect();
    EXPECT_FLOAT_EQ(lava->mLavaEffectTimer, 0.0f);
    EXPECT_FALSE(lava->mSynchroFlag & uRigant::kSynchroHoverDash);
}

/// A think that asks the mech for nothing but what the test hands it for the next frame.
class AskingThink : public cThink {
public:
    bool think(uCharacter* character) override {
        (void)character;
        // The request is taken out of mAsk before it is called, so it is made in one frame only,
        // however often the controller thinks.
        if (mAsk)
            std::exchange(mAsk, nullptr)();
        return true;
    }
    std::function<void()> mAsk;
};

// Checks the handshake by which an action ends: a request is raised, the controller answers it in
// its think step, and the action then moves on. It is run for both enemy and NPC controllers.
TEST_F(MechTest, TheDriversControllerAnswersEachEndRequestOnceAndTheActionEnds) {
    using L = cPilotedMech;
    struct Case {
        const char* mName;
        std::function<uRigant*()> mMake;
        u8 mMode, mAction, mStep;               // the action, at its running step
        u32 mLatch;                             // its handshake
        std::function<void(uRigant&)> mAsk;     // the think's end request; none: the action's own timer
        std::function<bool(uRigant&)> mIsDone;  // the action has ended
        // A request from the think is answered within the same think step, so the action ends in
        // frame 1. A timed action raises its own request during runMode(), after that frame's
        // think step, so the answer comes in frame 2.
        u32 mFrames;                            // frames until then
    };
    const auto atStep = [](u8 step) { return [step](uRigant& m) { return m.mRno3 == step; }; };
    // release() gives up the helper's ownership, so that these rows and the ones using new can
    // both be held by the one unique_ptr below.
    const auto rigMech = [](u8 id) { return [id]() -> uRigant* { return mech(id).release(); }; };
    const Case cases[] = {
        {"hover dash at its time limit", rigMech(0x00), 0, 27, 2, L::LatchHoverEnd, nullptr, atStep(3), 2},
        {"hover dash on the pilot's button", rigMech(0x00), 0, 27, 2, L::LatchHoverEnd,
         [](uRigant& m) { m.requestHoverEnd(); }, atStep(3), 1},
        {"hover flight at its time limit", rigMech(0x04), 0, 9, 1, L::LatchHoveringEnd, nullptr, atStep(2),
         2},
        {"chain-saw dash at its time limit", []() -> uRigant* { return new uRg00; }, 1, 1, 1,
         L::LatchChainAtkEnd, nullptr, atStep(2), 2},
        {"drill dash at its time limit",
         []() -> uRigant* {
             auto* drill = new uRg03;
             drill->mMode = 1;
             return drill;
         },
         1, 0, 2, L::LatchDrillEnd, nullptr, atStep(3), 2},
        {"large mech's drill charge", []() -> uRigant* { return new uRg41; }, 1, 2, 2, L::LatchDrillEnd,
         [](uRigant& m) { static_cast<uRg41&>(m).requestDrillEnd(); },
         [](uRigant& m) { return !(m.mStatus & uRigant::kStatusLocked); }, 1},
        {"blade mech's rise", []() -> uRigant* { return new uRg07; }, 0, 3, 2, L::LatchRiseEnd,
         [](uRigant& m) { m.requestRiseEnd(); }, atStep(3), 1},
        {"blade mech's drop", []() -> uRigant* { return new uRg07; }, 0, 10, 2, L::LatchDropEnd,
         [](uRigant& m) { m.requestDropEnd(); }, atStep(3), 1},
    };
    for (const u32 type : {u32(uControl::TypeEnemy), u32(uControl::TypeNpc)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.mName << ", controller type " << type);
            std::unique_ptr<uRigant> m(c.mMake());
            m->mControlStatus = type == uControl::TypeEnemy ? U::ControlEnemy : U::ControlNpc;
            // The lock is set because the large mech's drill charge has no step to watch for; its
            // end is seen when this flag goes down.
            m->mStatus |= uRigant::kStatusPiloted | uRigant::kStatusLocked;
            m->mRno1 = c.mMode;
            m->mRno2 = c.mAction;
            m->mRno3 = c.mStep;
            m->mJump.mRno = cJump::PhaseRise;
            // The timers are set so that the rows without a think request reach their limit in the
            // first frame.
            m->mHoverTime = 1.0f;
            m->mFTimer0 = 1.0f;
            m->mHoverAcc = 30.0f;
            m->mMoveVec = ZeVector3(0.0f, 0.0f, 1.0f);
            // Declared after the mech and therefore destroyed before it, so the controller's
            // mpChar stays valid for its whole life.
            std::unique_ptr<uControl> control(uControl::create(type));
            ASSERT_NE(control, nullptr);
            auto* think = new AskingThink;
            control->mpThink = think;
            control->mpChar = m.get();
            if (c.mAsk)
                think->mAsk = [&] { c.mAsk(*m); };
            u32 frames = 0;
            // The bound of ten turns an action that never ends into a wrong frame count instead of
            // an endless loop.
            while (!c.mIsDone(*m) && frames < 10) {
                // The controller thinks before the mech runs; the expected frame counts depend on
                // this order.
                control->thinkStep();
                m->runMode();
                ++frames;
            }
            EXPECT_EQ(frames, c.mFrames);
            // The end of the action must take down both halves of the handshake, or the next
            // action would find an old answer.
            EXPECT_FALSE(m->isEventRequested(c.mLatch) || m->isEventAnswered(c.mLatch));
            // One more think step with no request pending must not produce an answer.
            control->thinkStep();
            EXPECT_FALSE(m->isEventAnswered(c.mLatch)) << "nothing more to answer";
        }
    }
}

}  // namespace
