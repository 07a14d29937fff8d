/*
 * Drives the eight-part mech uRg04 and its online variant uRg54 by writing the state a frame would
 * have left, calling one method and reading back flags, motions, part lives and display bits. The
 * first group works without loading a model; the last test loads a small jointed one through a
 * rig, because dropped pieces take their place from the joints. mSynchroFlag gathers effect bits,
 * so the tests clear it before the call they measure. Game mode, net flags and game speed sit in
 * shared objects and are set before the mech under test is built.
 */
#include "uRg04.h"
#include "MechTestSupport.h"
#include "OmTestRig.h"
#include "ZeProperty.h"
#include "sNetwork.h"
#include "uWp50.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using U = uCharacter;

TEST_F(MechTest, EightPartMechAndItsOnlineVariantByIdWithTheirRecord) {
    // Both rows go through the same checks below, so the online variant has to keep the base
    // mech's motion file, lives and weapon joint while its id, model number and parameter page
    // differ.
    const MechRecordRow cases[] = {{uRg04::kClassId, 0x04, uRg04::files(), 25, "Rg04 Param"},
                                   {uRg54::kClassId, 0x54, uRg54::files(), 33, "Online"}};
    for (const MechRecordRow& c : cases) {
        SCOPED_TRACE(int(c.model));
        std::unique_ptr<uCharacter> unit;
        uRg04* mech = nullptr;
        ASSERT_NO_FATAL_FAILURE(makeRecordMech(c, unit, mech));
        EXPECT_STREQ(c.files.mpMotion, "motion\\rg\\rg04\\rg04_mot");
        EXPECT_TRUE(hasEntry(*mech, c.page));
        EXPECT_TRUE(hasEntry(*mech, "mAccele"));
        EXPECT_FLOAT_EQ(mech->mLifeMax, 6000.0f);
        EXPECT_FLOAT_EQ(mech->mEnergyMax, 9999.0f);
        EXPECT_EQ(mech->getPartsLifeMax(0), 3500);
        EXPECT_EQ(mech->getPartsLifeMax(7), 400);
        EXPECT_EQ(mech->getWeaponJoint(4), 12);
        EXPECT_FLOAT_EQ(mech->mRideCheckRange[0], 330.0f);
    }
    EXPECT_STREQ(uRg54::files().mpModel, "model\\rg\\rg54\\rg54");
    // In game mode 4 both energy timers start at 10 offline and at 5 online. Mode and net flags
    // are written before the mech is built, because the values are read straight after
    // construction with no init or update between.
    for (const bool online : {false, true}) {
        sAreaManager::getInstance()->mGameMode = 4;
        sNetwork::spInstance->mNetFlags = online ? u32(sNetwork::NetFlagOnline) : 0u;
        uRg04 mech;
        EXPECT_FLOAT_EQ(mech.mCharParam.mEnergyNmlDecTimerMax, online ? 5.0f : 10.0f);
        EXPECT_FLOAT_EQ(mech.mCharParam.mEnergyColdDecTimerMax, online ? 5.0f : 10.0f);
    }
    // The last pass left the online bit set in the shared network object; cleared here so that it
    // does not carry over.
    sNetwork::spInstance->mNetFlags = 0;
}

TEST_F(MechTest, AttackNodesSwingOnlyInTheCloseAttackWithANewIdEachTime) {
    Unbound<uRg04> mech;
    ASSERT_TRUE(mech.mHit.init(&mech, 23, true));
    // The swing uses nodes 21 and 22, the last two of the 23. Every node starts switched on, so
    // finding those two off after init proves that init switched them off.
    for (u32 i = 0; i < 23; ++i) {
        cHitTree::Node* node = mech.mHit.addNode(cHitTree::Node::TypeContact, cVelderTree::Node::ShapeSphere);
        ASSERT_NE(node, nullptr);
        node->mEntry = true;
    }
    mech.mControlStatus = U::ControlPlayer;
    mech.init();
    cHitTree::Node* first = mech.mHit.getNode(21);
    cHitTree::Node* second = mech.mHit.getNode(22);
    EXPECT_FALSE(first->mEntry || second->mEntry);
    ASSERT_NE(first->getAtckParam(), nullptr);
    struct Frame {
        u8 mode;
        u8 action;
        u32 sequence;
        bool active;
    };
    // Mode 1 with action 0 is the close attack, and bit 0 of the sequence word opens the swing.
    // Traced: off, on with a new id, still on with the same id, off, on with another id. The last
    // two frames keep the bit but change the mode or the action, and the nodes go off.
    const Frame frames[] = {{1, 0, 0, false}, {1, 0, 1, true},  {1, 0, 1, true}, {1, 0, 0, false},
                            {1, 0, 1, true},  {0, 0, 1, false}, {1, 1, 1, false}};
    first->mUniqueID = 0xDEADBEEF;  // no id the swings can draw
    u32 lastId = first->mUniqueID;
    bool wasActive = false;
    for (const Frame& f : frames) {
        SCOPED_TRACE(testing::Message() << int(f.mode) << "," << int(f.action) << " seq " << f.sequence);
        mech.mRno0 = U::RoutineUpdate;
        mech.mRno1 = f.mode;
        mech.mRno2 = f.action;
        mech.getMotion(0).mSequence[0] = f.sequence;
        mech.updateModel();
        EXPECT_EQ(first->mEntry, f.active);
        EXPECT_EQ(second->mEntry, f.active);
        // Only the step from off to on may draw an id. During a swing and between swings the id
        // has to stay, so one swing keeps one id from its first frame to its last.
        if (f.active && !wasActive) {
            EXPECT_NE(first->mUniqueID, lastId) << "a new swing";
        } else {
            EXPECT_EQ(first->mUniqueID, lastId);
        }
        lastId = first->mUniqueID;
        wasActive = f.active;
    }
}

TEST_F(MechTest, HoverJetsLastTwentyFramesAfterTheLastRequest) {
    uRg04 mech;
    mech.setHoverThrust(0);
    EXPECT_TRUE(mech.mIsHoverThrustEfc);
    // Uses up ten of the 20 frames. If the next request did not restart the count, 9 lit frames
    // would follow instead of 19.
    for (u32 i = 0; i < 10; ++i)
        mech.updateHoverThrust(0);
    mech.setHoverThrust(1);  // requested again: the 20 frames restart
    u32 lit = 0;
    for (u32 i = 0; i < 30; ++i) {
        // A bit left from the frame before would count as lit, so the flag is emptied before each
        // update.
        mech.mSynchroFlag = 0;
        mech.updateHoverThrust(0);
        lit += (mech.mSynchroFlag & 0x1000000u) ? 1u : 0u;
    }
    EXPECT_EQ(lit, 19u);  // the 20th frame after the request puts it out
    EXPECT_FALSE(mech.mIsHoverThrustEfc);
    EXPECT_FLOAT_EQ(mech.mHoverThrustTimer, 0.0f);
    // The 20 frames are of game time: at game speed 2 the tenth frame puts it out.
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(2.0f);
    uRg04 fast;
    fast.setHoverThrust(0);
    lit = 0;
    // Each call takes 2 of the 20 frames, so calls 1 to 9 are lit and call 10 ends the effect. The
    // loop runs on to 30 to show that it stays out.
    for (u32 i = 0; i < 30; ++i) {
        fast.mSynchroFlag = 0;
        fast.updateHoverThrust(0);
        lit += (fast.mSynchroFlag & 0x1000000u) ? 1u : 0u;
    }
    EXPECT_EQ(lit, 9u);
    EXPECT_FALSE(fast.mIsHoverThrustEfc);
}

TEST_F(MechTest, EightPartEngineLevelStepsByWholeFramesWhateverTheGameSpeed) {
    // At game speed 2 the level still moves 5 up or 24 down a frame, clamped to 1000 and 400.
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(2.0f);
    struct Case {
        bool ridden;
        u8 category;
        s32 before;
        s32 after;
    };
    // Categories 2, 9 and 3 raise the level and category 0 lowers it: 998 + 5 is held at 1000, and
    // 420 - 24 = 396 is held at 400. Without a rider the level goes straight to 0, below the floor
    // that holds while ridden. Steps scaled by the game speed would give 610 in the first row.
    const Case cases[] = {{true, 2, 600, 605},  {true, 9, 998, 1000}, {true, 3, 1000, 1000},
                          {true, 0, 1000, 976}, {true, 0, 420, 400},  {false, 2, 600, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " in category " << int(c.category));
        uRg04 mech;
        if (c.ridden)
            mech.mStatus |= uRigant::kStatusPiloted;
        mech.setActionCategory(c.category);
        mech.mEngine.mLevel = c.before;
        mech.updateEngineSound();
        EXPECT_EQ(mech.mEngine.mLevel, c.after);
    }
}

TEST_F(MechTest, EightPartWaitTurnsOutsideItsDeadZone) {
    struct Case {
        u8 kind;
        f32 units;  // the target's angle from the facing, 4096 a turn
        bool turns;
    };
    // Kind 3 has the narrower dead zone: it ignores 6 units and turns at 10, while kind 0 still
    // ignores 10 and turns at 20. Both signs are tried because each side has its own turning
    // motion.
    const Case cases[] = {{3, 10.0f, true},  {3, -10.0f, true}, {3, 6.0f, false},
                          {0, 10.0f, false}, {0, 20.0f, true},  {0, -20.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " at " << c.units);
        uRg04 mech;
        mech.mKind = c.kind;
        mech.mStatus |= uRigant::kStatusPiloted;
        mech.mControlStatus = U::ControlPlayer;
        // Puts the target 1000 away at the wanted angle from the +z facing. Ten units are about
        // 0.0153 radians, which gives x of about 15 and z of almost 1000.
        const f32 a = c.units * 6.2831855f / 4096.0f;
        mech.mTargetPos = {1000.0f * std::sin(a), 0.0f, 1000.0f * std::cos(a)};
        // Read before actWait, which may turn the mech. Taking the sign from the mech's own
        // measure ties motion 10 to the negative side and motion 11 to the positive one.
        const s32 side = mech.getSignedAngleTo(mech.mTargetPos);
        mech.mRno3 = 0;
        mech.actWait();
        const u16 expected = c.turns ? (side < 0 ? 10 : 11) : 0;
        EXPECT_EQ(mech.getMotion(0).mMotionNo, expected);
    }
}

TEST_F(MechTest, EightPartWaitingEnemyOfKindThreeKeepsItsHeadingInTheArmShootPose) {
    struct Case {
        u8 control;
        u8 kind;
        bool armShoot;
        bool turns;
    };
    // Only the first row holds still. Each later row changes one of its three conditions (pose,
    // kind or control), and that alone lets the mech turn again.
    const Case cases[] = {{U::ControlEnemy, 3, true, false},
                          {U::ControlEnemy, 3, false, true},
                          {U::ControlEnemy, 0, true, true},
                          {U::ControlPlayer, 3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << int(c.control) << " kind " << int(c.kind)
                                        << " arm shoot " << c.armShoot);
        uRg04 mech;
        mech.mKind = c.kind;
        mech.mControlStatus = c.control;
        // The turn is seen only as a change of the angle to the target, so the speed must not be
        // 0.
        mech.mTurnSpeed = 64;
        if (c.armShoot)
            mech.mStatus |= uRigant::kStatusArmShoot;
        // A quarter turn from the facing, 1024 of 4096 units, so no dead zone can explain a mech
        // that does not turn.
        mech.mTargetPos = {1000.0f, 0.0f, 0.0f};
        const s32 before = mech.getSignedAngleTo(mech.mTargetPos);
        mech.mRno3 = 0;
        mech.actWait();
        const s32 after = mech.getSignedAngleTo(mech.mTargetPos);
        EXPECT_EQ(after != before, c.turns);
    }
}

TEST_F(MechTest, EightPartArmourShowsThirdsAndItsBreak) {
    struct Case {
        u8 model;
        s32 life;
        u8 state;
    };
    // Part 0 has 3500 life. For model 0x04 a third is 1166 in whole numbers, so the look changes
    // below 2 x 1166 = 2332 and again below 1166. Model 0x32 changes once, below half (1750), and
    // keeps that look even at 10 life.
    const Case cases[] = {{0x04, 2332, 0}, {0x04, 2331, 1}, {0x04, 1166, 1}, {0x04, 1165, 2},
                          {0x32, 1750, 0}, {0x32, 1749, 1}, {0x32, 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " at " << c.life);
        uRg04 mech;
        // The model number is swapped after construction; the looks chosen by the hit follow the
        // number held at that moment.
        mech.mId = c.model;
        // Node 4 belongs to part 0. The hook takes damage as a positive amount, so 3500 - life
        // leaves exactly the life of the row.
        EXPECT_TRUE(mech.damagePartHook(4, 3500 - c.life, 0, 0));
        EXPECT_EQ(mech.isPartsDisp(54), c.state == 0);
        EXPECT_EQ(mech.isPartsDisp(56), c.state == 1);
        EXPECT_EQ(mech.isPartsDisp(57), c.state == 2);
        EXPECT_TRUE(shows(mech, {5, 43}, true)) << "kept by the damaged looks";
    }
    for (const u8 model : {u8(0x04), u8(0x32)}) {
        SCOPED_TRACE(int(model));
        uRg04 mech;
        mech.mId = model;
        EXPECT_TRUE(mech.damagePartHook(4, 3500, 0, 0));
        EXPECT_EQ(mech.mMomentFlag & 0x1000000u, 0x1000000u);
        // The request is raised by hand so that breakParts is tested apart from the hit that used
        // up the life.
        mech.mIsPartsBreakReq[0] = true;
        mech.mSynchroFlag = 0;
        mech.breakParts();
        EXPECT_TRUE(shows(mech, {54, 56}, false));
        EXPECT_TRUE(shows(mech, {5, 43}, model == 0x32)) << "the whole group goes only in state 3";
        EXPECT_EQ(mech.isPartsDisp(57), model == 0x32) << "removed look of the light body";
        EXPECT_EQ(mech.mSynchroFlag & 0x400u, 0x400u);
        // A hit on the broken part changes nothing and still reaches the body.
        const s32 before = mech.getPartsLife(0);
        // The answer true passes the hit on to the body, even though the broken part has nothing
        // more to lose.
        EXPECT_TRUE(mech.damagePartHook(4, 100, 0, 0));
        EXPECT_EQ(mech.getPartsLife(0), before);
    }
    // Another part below half.
    uRg04 mech;
    // 2500 - 1251 leaves 1249, one below the half of 1250, the first value at which the whole look
    // gives way to the damaged one.
    EXPECT_TRUE(mech.damagePartHook(9, 1251, 0, 0));  // part 5 of 2500
    EXPECT_TRUE(shows(mech, {21, 22, 23}, false) && shows(mech, {63, 64, 65}, true));
}

TEST_F(MechTest, EightPartBreakFlagsAndCore) {
    struct Flags {
        std::initializer_list<u32> broken;
        bool move;
        bool durability;
    };
    // Parts 3, 5 and 6 broken together raise the move and jump flags, while 3 with 4 does not.
    // Parts 0 and 2 raise the durability flag, and part 1 alone raises none.
    for (const Flags& f : {Flags{{3, 4}, false, false}, Flags{{3, 5, 6}, true, false},
                           Flags{{0, 2}, false, true}, Flags{{1}, false, false}}) {
        uRg04 mech;
        for (u32 part : f.broken)
            mech.mIsPartsBreakEnd[part] = true;
        mech.checkMovePartsBreak();
        mech.checkJumpPartsBreak();
        mech.checkDurabilityPartsBreak();
        EXPECT_EQ(mech.mIsMovePartsBreak, f.move);
        EXPECT_EQ(mech.mIsJumpPartsBreak, f.move);
        EXPECT_EQ(mech.mIsDurabilityPartsBreak, f.durability);
    }
    struct Core {
        u8 model;
        bool armourBroken;
        u32 flags;
        bool answer;
        s32 life;
    };
    // Node 17 is the core, part 7 with 400 life. On model 0x04 the core loses the 100 whatever the
    // flags, but the hit goes on to the body only with flag 1 or 2. On model 0x32 unbroken armour
    // shields the core and passes the hit on; once the armour is broken the core takes it.
    for (const Core& c :
         {Core{0x04, false, 0, false, 300}, Core{0x04, false, 1, true, 300}, Core{0x04, false, 2, true, 300},
          Core{0x32, false, 0, true, 400}, Core{0x32, true, 0, false, 300}}) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " flags " << c.flags);
        uRg04 mech;
        mech.mId = c.model;
        mech.mIsPartsBreakEnd[0] = c.armourBroken;
        EXPECT_EQ(mech.damagePartHook(17, 100, c.flags, 0), c.answer);
        EXPECT_EQ(mech.getPartsLife(7), c.life);
    }
    uRg04 mech;
    // damagePart takes a signed change, unlike the hook: -400 empties the core.
    mech.damagePart(7, -400);
    mech.mIsPartsBreakEnd[7] = true;
    EXPECT_TRUE(mech.isCoreBroken());
    mech.onStartUp();
    EXPECT_FALSE(mech.isCoreBroken());
    EXPECT_EQ(mech.getPartsLife(7), 400);
}

TEST_F(MechTest, EightPartPilotFollowsTheWalkUnlessTheLightBody) {
    for (const u8 model : {u8(0x04), u8(0x32)}) {
        SCOPED_TRACE(int(model));
        uRg04 mech;
        mech.mId = model;
        std::unique_ptr<TestRigMech> rider(new TestRigMech);
        rider->mUsesFiles = false;
        // A known rest pose, so that the light body's untouched rider can be told from one that
        // was given a motion.
        rider->getMotion(0).mMotionNo = 2048;
        mech.mRno0 = U::RoutineUpdate;
        mech.mRno1 = 0;
        mech.mRno2 = 1;
        mech.mActNo = mech.mActOldNo = 0x0100;
        // Walk motion 17 in mode 0, action 1 puts the rider into 2054. Frame and blend are copied
        // as well, which keeps both figures in step.
        mech.getMotion(0).mMotionNo = 17;
        mech.getMotion(0).mFrame = 6.0f;
        mech.getMotion(0).mBlend = 0.4f;
        mech.syncPilotMotion(rider.get());
        EXPECT_EQ(rider->getMotion(0).mMotionNo, model == 0x32 ? 2048 : 2054);
        if (model != 0x32) {
            EXPECT_FLOAT_EQ(rider->getMotion(0).mFrame, 6.0f);
            EXPECT_FLOAT_EQ(rider->getMotion(0).mBlend, 0.4f);
        }
    }
}

TEST_F(MechTest, EightPartPilotTurnsToTheCannonsThatFired) {
    struct Case {
        const char* name;
        bool left;
        bool right;
        u8 mode;
        u16 pose;
    };
    // One request gives the pose of its side and two give a pose of their own. In mode 3 the rider
    // keeps the rest pose although both cannons fired.
    const Case cases[] = {{"left cannon", true, false, 0, 2070},
                          {"right cannon", false, true, 0, 2071},
                          {"both cannons", true, true, 0, 2072},
                          {"no shot", false, false, 0, 2048},
                          {"shot while reeling", true, true, 3, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uRg04 mech;
        uWp50 left;
        uWp50 right;
        left.mShotActReq = c.left;
        right.mShotActReq = c.right;
        mech.mpWp[0] = &left;
        mech.mpWp[1] = &right;
        mech.mRno0 = U::RoutineUpdate;
        mech.mRno1 = c.mode;
        std::unique_ptr<TestRigMech> rider(new TestRigMech);
        rider->mUsesFiles = false;
        rider->getMotion(0).mMotionNo = 2048;
        mech.syncPilotMotion(rider.get());
        EXPECT_EQ(rider->getMotion(0).mMotionNo, c.pose);
        // Taking the pose uses up the request. In mode 3 it stays raised, because the sync does
        // not read it there.
        EXPECT_EQ(left.mShotActReq, c.left && c.mode == 3) << "read once, while not reeling";
        EXPECT_EQ(right.mShotActReq, c.right && c.mode == 3);
        // The weapons are declared after the mech and so are destroyed before it; the mech must
        // not be left pointing at them.
        mech.mpWp[0] = mech.mpWp[1] = nullptr;
    }
    // A fire pose that has ended gives way to the rest pose; a running one is kept.
    for (const bool ended : {false, true}) {
        uRg04 mech;
        std::unique_ptr<TestRigMech> rider(new TestRigMech);
        rider->mUsesFiles = false;
        rider->getMotion(0).mMotionNo = 2071;
        // Bit 0 of the motion state marks a motion that has ended.
        rider->getMotion(0).mState = ended ? 1u : 0u;
        mech.syncPilotMotion(rider.get());
        EXPECT_EQ(rider->getMotion(0).mMotionNo, ended ? 2048 : 2071);
    }
    // Another weapon's shot turns nothing.
    uRg04 mech;
    TestRigMech other;
    other.mUsesFiles = false;
    mech.mpWp[0] = &other;
    std::unique_ptr<TestRigMech> rider(new TestRigMech);
    rider->mUsesFiles = false;
    rider->getMotion(0).mMotionNo = 2048;
    mech.syncPilotMotion(rider.get());
    EXPECT_EQ(rider->getMotion(0).mMotionNo, 2048);
    mech.mpWp[0] = nullptr;
}

TEST_F(MechTest, EightPartOnlineLightsAndRunningLights) {
    uRg54 online;
    online.mStatus |= uRigant::kStatusPiloted;
    online.requestLightOn();
    online.mSynchroFlag = 0;
    online.updateOnline();
    EXPECT_EQ(online.mSynchroFlag & 0x2000000u, 0x2000000u);
    online.setTeamLightType(3);
    // The team light does not have to come on at the first call, only within these six.
    for (u32 i = 0; i < 6; ++i)
        online.updateOnline2();
    EXPECT_TRUE(online.mOnline.mIsTeamLightEfc);
    // The running lights go out with their parts.
    uRg04 mech;
    mech.mStatus |= uRigant::kStatusPiloted;
    mech.mIsPartsBreakEnd[1] = true;
    mech.mSynchroFlag = 0;
    mech.keepPilotedEffects();
    // Of bits 1 to 4 only bit 3 (0x8) is absent, the light that goes with broken part 1.
    EXPECT_EQ(mech.mSynchroFlag & 0x1Eu, 0x16u);
    mech.mSynchroFlag = 0;
    mech.keepBoostEffect();
    // The same broken part puts out bit 8 (0x100) of the boost group 0x380, leaving 0x280.
    EXPECT_EQ(mech.mSynchroFlag & 0x380u, 0x280u);
}

}  // namespace

namespace {

/// The eight-part mech on the shared device with a jointed model of 60 joints, each 10 above the one
/// before, and 23 hit nodes.
class Rg04BreakTest : public OmTestRig {
protected:
    static constexpr const char* kModel = "model\\rg\\rg04\\test";

    void SetUp() override {
        OmTestRig::SetUp();
        writeModel(kModel, 60);
    }
    static std::unique_ptr<uRg04> make(u8 model) {
        auto unit = std::make_unique<uRg04>();
        unit->mId = model;
        // A fatal assertion cannot be used in a function that returns a value, so a failed load or
        // node is reported and the set-up goes on; this is why the node is tested before use
        // below.
        EXPECT_TRUE(unit->loadModel(kModel));
        EXPECT_TRUE(unit->mHit.init(unit.get(), 23, true));
        for (u32 i = 0; i < 23; ++i) {
            cHitTree::Node* node =
                unit->mHit.addNode(cHitTree::Node::TypeDamage, cVelderTree::Node::ShapeSphere);
            if (node)
                node->mEntry = true;
        }
        unit->setPos({0.0f, 0.0f, 0.0f});
        // Local matrices first, since the world matrices are built from them; breakParts then
        // finds the joints at their heights.
        unit->updateLocalMatrix();
        unit->updateWorldMatrix();
        return unit;
    }
};

TEST_F(Rg04BreakTest, BrokenPartsDropTheirModelsPiecesAtTheirJoints) {
    using Pieces = std::vector<std::pair<u8, u8>>;
    // The leg of model 0x04 falls apart into 14 pieces, 0 to 12 and 20. The comparison is between
    // vectors, so the order has to match too.
    Pieces leg;
    for (u8 i = 0; i <= 12; ++i)
        leg.emplace_back(i, 0);
    leg.emplace_back(20, 0);
    struct Case {
        u8 model;
        u32 part;
        Pieces pieces;
        f32 height;  // of the piece joint
        u32 node;
        u32 link;
    };
    // For these parts the hit node is the part number plus 4. The heights follow the joints at 10
    // a step: part 1 drops its pieces ten joints above part 0, at 250 against 150. Models 0x04 and
    // 0x32 drop different pieces for the same part, yet share joint, node and effect bit.
    const Case cases[] = {
        {0x04, 0, {{13, 2}}, 150.0f, 4, 0x400},
        {0x32, 0, {{0, 2}, {7, 2}}, 150.0f, 4, 0x400},
        {0x04, 1, {{21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}}, 250.0f, 5, 0x1000},
        {0x82, 2, {{2, 1}}, 260.0f, 6, 0x800},
        {0x04, 5, leg, 440.0f, 9, 0x10000},
        {0x32, 5, {{3, 1}}, 440.0f, 9, 0x10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " part " << c.part);
        auto mech = make(c.model);
        mech->mSynchroFlag = 0;
        mech->mIsPartsBreakReq[c.part] = true;
        mech->breakParts();
        EXPECT_FALSE(mech->mIsPartsBreakReq[c.part]);
        std::vector<f32> heights;
        EXPECT_EQ(takePieces(&heights), c.pieces);
        for (f32 y : heights)
            EXPECT_NEAR(y, c.height, 1e-3f);
        EXPECT_FALSE(mech->mHit.getNode(c.node)->mEntry);
        // Compares the whole flag, so a break that raised a further effect bit would fail here.
        EXPECT_EQ(mech->mSynchroFlag, c.link);
    }
    // The core and the parts past the count only drop their requests.
    auto mech = make(0x04);
    mech->mIsPartsBreakReq[7] = mech->mIsPartsBreakReq[12] = true;
    mech->breakParts();
    std::vector<f32> heights;
    EXPECT_TRUE(takePieces(&heights).empty());
    EXPECT_FALSE(mech->mIsPartsBreakReq[7]);
    // Slot 12 lies past the eight parts and breakParts does not touch it, so its request stays
    // raised, while that of the core in slot 7 is cleared.
    EXPECT_TRUE(mech->mIsPartsBreakReq[12]);
}

}  // namespace
