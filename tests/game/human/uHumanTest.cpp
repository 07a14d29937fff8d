/*
 * Drives uHuman through its start, action, death, damage, aiming and weapon-carrying routines, and
 * checks the fields, motions and unit attributes that each step leaves behind. Soldiers come from
 * the fixture's human() helper as TestHuman objects, whose overrides log motion starts and count
 * hide and end calls. Tests of an action keep one order: request the mode and action, apply the
 * request, then run the mode step by step. Others set status bits, timers or layers by hand and
 * call update or one method directly. The network state, session rule and shared resource set are
 * reached through singletons or statics and outlive a single soldier, so tests set them
 * explicitly.
 */
#include "uHuman.h"
#include "WeaponTestSupport.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cResMan.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "uCtrlCamera.h"
#include "uOmC003.h"
#include "uRigant.h"

#include <cmath>
#include <vector>

namespace {

// Joint numbers sit in the even entries with a zero after each. The weapon test relies on entry 0
// alone: joint 3 is where it attaches the gun and where it expects the gun to return.
const u8 kHumanJointTable[16] = {3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0};

}  // namespace

/// A soldier that records the motions it starts on layer 0.
class TestHuman : public uHuman {
    ZE_CLASS(TestHuman, uHuman)
public:
    static constexpr u32 kClassId = 0x01FD0000;

    // The motion is logged before the base runs, so a start that the base turns down still appears
    // in the list. The base's answer goes back unchanged, which keeps the soldier's behaviour the
    // same as without the log.
    bool startMotion(s32 motion, f32 interFrame, f32 startFrame, f32 speed, u32 attr) override {
        mMotions.push_back(motion);
        return uHuman::startMotion(motion, interFrame, startFrame, speed, attr);
    }
    // Counts the call and then lets the base do the hiding, so the count can be checked without
    // changing the outcome.
    bool hideInVehicle() override {
        ++mHides;
        return uHuman::hideInVehicle();
    }
    // Unlike the two overrides above, this one does not call the base. The soldier therefore stays
    // as it was, and a test can go on stepping it and read how many times its end was asked for.
    void end() override { ++mEnds; }

    std::vector<s32> mMotions;
    u32 mHides = 0;
    u32 mEnds = 0;
};
ZE_CLASS_DEFINE_EX(TestHuman, uHuman, Unit, TestHuman::kClassId, 0)

/// A mech whose pilots start with motion 0x0A05.
class TestMech : public uRigant {
    ZE_CLASS(TestMech, uRigant)
public:
    // A fixed number that the riding test expects to find in the pilot's motion log, which shows
    // that the motion came from the mech and not from the human's own tables.
    u32 getPilotMotion() const override { return 0x0A05; }
};
ZE_CLASS_DEFINE_EX(TestMech, uRigant, Unit, 0x02FD0000, 0)

class HumanTest : public WeaponTest {
protected:
    // Puts back the two settings that the spawn protection test changes, so that the next test
    // starts offline-like with rule 0. The rule is reset only if a mediator exists, while the
    // network singleton is used without a check and must be there. The base teardown comes last,
    // after both singletons have been written.
    void TearDown() override {
        sNetwork::spInstance->mIsSynchronized = false;
        if (sNetRuleMediator* rule = sNetRuleMediator::spInstance)
            rule->mSessionRule.gameRule = 0;
        WeaponTest::TearDown();
    }
    /// A soldier on the character line of control status `control`.
    TestHuman* human(u8 control = uCharacter::ControlEnemy) { return placeHuman(new TestHuman, control); }
};

// Three soldiers take three ways through initRoutine: in a living mech, in a mech that is not
// alive, and on foot. The parent and the in-mech bit have to be set before the call, because the
// start motion and the collision flag are settled within it.
TEST_F(HumanTest, aHumanStartingInAMechRidesWithThePilotMotionAndNoStageCollision) {
    auto* mech = new TestMech;
    mech->mGroup = uCharacter::GroupMech;
    mech->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(kLine, mech);
    TestHuman* pilot = human();
    pilot->setParent(mech);
    pilot->mStatus |= uHuman::kStatusInMech;
    pilot->initRoutine();
    // A request number holds the mode in its low byte and the action in its high byte, so ride
    // with action 0 equals the bare mode value.
    EXPECT_EQ(pilot->mActReqNo, u16(uHuman::ModeRide)) << "mode 5, action 0";
    EXPECT_NE(pilot->mUCharFlag0 & uCharacter::Flag0ForceRequest, 0u);
    EXPECT_EQ(pilot->mHides, 1u);
    EXPECT_EQ(pilot->mMotions, std::vector<s32>{0x0A05});
    EXPECT_EQ(pilot->mUCharFlag1 & uHuman::kFlag1StageCollision, 0u);

    // The same mech is used again with only its state changed. Its getPilotMotion would still
    // answer 0x0A05, so the different motion of the second pilot can come only from the state.
    mech->setState(cUnit::StateCreated);
    TestHuman* second = human();
    second->setParent(mech);
    second->mStatus |= uHuman::kStatusInMech;
    second->initRoutine();
    // The log holds s32 values, so the number is 65535 here and not -1. Elsewhere in these tests
    // the same value marks a layer with no motion.
    EXPECT_EQ(second->mMotions, std::vector<s32>{0xFFFF}) << "a mech that is not alive has no pilot motion";

    TestHuman* walker = human();
    walker->initRoutine();
    // Without the in-mech bit the soldier starts motion 0 and keeps its stage collision, the
    // reverse of the pilot's result above.
    EXPECT_EQ(walker->mMotions, std::vector<s32>{0});
    EXPECT_NE(walker->mUCharFlag1 & uHuman::kFlag1StageCollision, 0u);
    EXPECT_EQ(walker->mHeelHeight, 8.6f);
    EXPECT_EQ(walker->mTurnSpeed, 256) << "only the player turns at 512";
}

// The player's initRoutine makes the companion and links it both ways: the human points to it, and
// it points back as owner and as parent. The companion's own initRoutine is then called by hand,
// since its local pose is checked before any frame runs.
TEST_F(HumanTest, thePlayersHumanCarriesItsCompanionAtJointTwenty) {
    TestHuman* player = human(uCharacter::ControlPlayer);
    player->initRoutine();
    // Stops the test here on failure, because the lines below read through this pointer.
    ASSERT_NE(player->mpCompanion, nullptr);
    EXPECT_EQ(player->mpCompanion->mpOwner, player);
    EXPECT_EQ(player->mpCompanion->getParent(), player);
    EXPECT_EQ(player->mpCompanion->getParentNo(), 20);
    EXPECT_TRUE(player->mScrAdj.mPreciseCheck);
    EXPECT_EQ(player->mTurnSpeed, 512);
    uOmC003* companion = player->mpCompanion;
    companion->initRoutine();
    // The position equals the local constant although the companion hangs on joint 20, so getPos
    // gives the place relative to the parent and not the place in the world.
    EXPECT_EQ(companion->getPos(), uOmC003::kLocalPos) << "from the owner's joint";
    EXPECT_EQ(companion->getQuat().x, uOmC003::kLocalQuat.x);
    EXPECT_EQ(companion->getQuat().z, uOmC003::kLocalQuat.z);
    EXPECT_EQ(companion->getTransMode() & 0x20, 0);
    EXPECT_EQ(companion->mUCharFlag1 & uCharacter::Flag1Alive, 0u) << "no fall or stage-collision step";
    EXPECT_EQ(companion->mGroup, uCharacter::GroupObject);
    EXPECT_EQ(companion->mId, 0xC0);
    EXPECT_EQ(companion->mType, 3);
    // Shown only while its local human dies; a remote human's marker keeps its state.
    const struct {
        u8 mControl;
        u8 mRoutine;
        u8 mMode;
        bool mShown;
    } states[] = {{uCharacter::ControlPlayer, uCharacter::RoutineUpdate, uCharacter::ModeDie, true},
                  {uCharacter::ControlPlayer, uCharacter::RoutineUpdate, uCharacter::ModeAction, false},
                  {uCharacter::ControlPlayer, 2, uCharacter::ModeDie, false},
                  {uCharacter::ControlEnemy, uCharacter::RoutineUpdate, uCharacter::ModeDie, false}};
    for (const auto& s : states) {
        player->mControlStatus = s.mControl;
        player->mRno0 = s.mRoutine;
        player->mRno1 = s.mMode;
        // Hidden again before each row; otherwise the marker shown by the first row could still be
        // visible in the next and hide what update decided.
        companion->setTrans(false);
        companion->update();
        EXPECT_EQ((companion->getAttr() & cUnit::AttrTrans) != 0, s.mShown)
            << int(s.mControl) << ' ' << int(s.mRoutine);
    }
    player->mControlStatus = uCharacter::ControlEnemy;
    // The last row began hidden, so it could not tell a marker that is left alone from one that is
    // switched off. Starting from shown settles it: the remote human's marker is still shown after
    // the update.
    companion->setTrans(true);
    companion->update();
    EXPECT_TRUE(companion->getAttr() & cUnit::AttrTrans) << "a remote human's marker never changes";
    player->mControlStatus = uCharacter::ControlPlayer;
    // The back pointer is read only after two frames, which give the kill time to be carried out.
    // The companion has to outlive its owner for this, and must find the pointer cleared rather
    // than pointing to a destroyed human.
    player->kill();
    frame();
    frame();
    EXPECT_EQ(companion->mpOwner, nullptr) << "the owner went";
}

/// A variant that releases the shared set itself and then loads it again, so that a second release by the
/// base would show.
class ReleasingHuman : public TestHuman {
public:
    // C++ runs this body before the base destructors. The variant gives up its hold here and
    // creates the set anew, so that a repeated release by uHuman's destructor would have something
    // to take away, and the test would then find the item gone.
    ~ReleasingHuman() override {
        releaseSharedResourcesOnce();
        sIsReleased = uHuman::getSharedResources().getItem() == nullptr;
        uHuman::getSharedResources().create(1);
    }
    // Static because the test reads it after the object that wrote it has been deleted.
    static inline bool sIsReleased = false;
};

// Follows one load through four soldiers: a holder, one killed early, one never placed in the unit
// list, and a variant that releases by itself. The test keeps a reference of its own, so the count
// reads 2 while the set has the load and 1 once the set is freed, and the object is still there to
// be read at the end.
TEST_F(HumanTest, destroyingHumansReleasesTheSharedSetOncePerHolderAndNeverForOneThatHeldNone) {
    cResMan& set = uHuman::getSharedResources();
    auto* load = new cResource;
    load->addRef();
    ASSERT_TRUE(set.create(1));
    ASSERT_TRUE(set.getItem()->setOther(0, load));  // the live holder's load
    TestHuman* holder = human();
    // Set by hand, as this soldier never made the request itself. The flag is what entitles a
    // human to release the set when it is destroyed; the two soldiers that follow leave it unset
    // and must not touch the count.
    holder->mIsSharedHeld = true;

    TestHuman* early = human();
    early->kill();  // killed before its first frame: its set was never requested
    frame();
    frame();
    // Destroyed without ever joining the unit list or running a frame, so the destructor alone is
    // tested against a human whose held flag was never set.
    delete new TestHuman;
    EXPECT_EQ(set.getOther(0), load) << "humans that held no load take none off the live holder's set";
    EXPECT_EQ(load->getRefCount(), 2);

    auto* variant = new ReleasingHuman;
    // From here two soldiers count as holders. Releasing the variant once must leave the set to
    // the first holder, and releasing it twice would take that holder's share.
    variant->mIsSharedHeld = true;
    set.getItem()->setOther(0, load);  // its own load
    load->addRef();
    delete variant;
    EXPECT_FALSE(ReleasingHuman::sIsReleased) << "the holder's load stays after the variant's release";
    EXPECT_NE(set.getItem(), nullptr) << "the base released nothing after the variant";

    // The soldier leaves the unit list before it is deleted by hand, so that the list does not
    // keep a pointer to freed memory.
    sUnit::spInstance->removeUnit(holder);
    delete holder;
    EXPECT_EQ(set.getItem(), nullptr) << "the last holder's release frees the set";
    EXPECT_EQ(load->getRefCount(), 1);
    // Drops the test's own reference, the last one left after the set let go of the load.
    load->release();
}

// A request that fails part of the way must clean up after itself. It returns false, leaves no
// item in the set and leaves the held flag down, so the destructor afterwards has nothing to
// release a second time.
TEST_F(HumanTest, aSharedRequestThatFailsHoldsNothing) {
    cResMan& set = uHuman::getSharedResources();
    auto* soldier = new TestHuman;
    EXPECT_FALSE(soldier->requestHeldSharedResources()) << "the constraint layout is missing";
    EXPECT_FALSE(soldier->mIsSharedHeld);
    EXPECT_EQ(set.getItem(), nullptr) << "the request undid its own item";
    delete soldier;
    EXPECT_EQ(set.getItem(), nullptr);
}

TEST_F(HumanTest, theHumanPublishesItsPagesAfterTheFighters) {
    TestHuman* soldier = human();
    ZePropertyList list;
    soldier->registerProperties(list);
    ZePropertyList fighter;
    // The qualified call skips the override and registers only the fighter's entries for the same
    // object. Its count gives the place where the human's own entries begin, so the test does not
    // depend on how many the fighter has.
    soldier->uFighter::registerProperties(fighter);
    using P = ZeProperty;
    // The outermost page also carries the section flag. Inner pages, and every page end including
    // the last, carry only the no-write flag.
    constexpr u16 kInner = P::FlagNoWrite;
    // The order matters, since pages are built from begin and end entries: one outer page encloses
    // three inner ones, and the last two rows close the inner page and then the outer. Rows
    // without a field address belong to page marks, and their address is not compared.
    const struct {
        const char* mName;
        u16 mType;
        u16 mFlags;
        const void* mField;
    } rows[] = {
        {"Human", P::TypePageBegin, P::FlagNoWrite | P::FlagSection, nullptr},
        {"Human State", P::TypePageBegin, kInner, nullptr},
        {"mRappelClimbStartTimer", P::TypeF32, 0, &soldier->mRappelClimbStartTimer},
        {"mGrenadeStockCnt", P::TypeS16, 0, &soldier->mGrenadeStockCnt},
        {"mIsEatEnd", P::TypeBool, 0, &soldier->mIsEatEnd},
        {"mIsRideOffSpAct", P::TypeBool, 0, &soldier->mIsRideOffSpAct},
        {"mRideOffSpTimer", P::TypeF32, 0, &soldier->mRideOffSpTimer},
        {"", P::TypePageEnd, kInner, nullptr},
        {"Human Calibrex", P::TypePageBegin, kInner, nullptr},
        {"mCalibrexRno", P::TypeU32, 0, &soldier->mCalibrexRno},
        {"mCalibrexDecTimer", P::TypeF32, 0, &soldier->mCalibrexDecTimer},
        {"mCalibrexIdleTimer", P::TypeF32, 0, &soldier->mCalibrexIdleTimer},
        {"mCalibrexBootTimer", P::TypeF32, 0, &soldier->mCalibrexBootTimer},
        {"mCalibrexLifeOdd", P::TypeF32, 0, &soldier->mCalibrexLifeOdd},
        {"mCalibrexEnergyOdd", P::TypeF32, 0, &soldier->mCalibrexEnergyOdd},
        {"", P::TypePageEnd, kInner, nullptr},
        {"Human Appear", P::TypePageBegin, kInner, nullptr},
        {"mAppearEffectTimer", P::TypeF32, 0, &soldier->mAppearEffectTimer},
        {"mMutekiTimer", P::TypeF32, 0, &soldier->mMutekiTimer},
        {"mSynchroFlag", P::TypeU32, 0, &soldier->mSynchroFlag},
        {"", P::TypePageEnd, kInner, nullptr},
        {"", P::TypePageEnd, kInner, nullptr},
    };
    constexpr u32 kRows = sizeof(rows) / sizeof(rows[0]);
    // Checked with an assert because the loop indexes by it. If the fighter had 10 entries, the 22
    // rows here would fill places 10 to 31 of a list of 32.
    ASSERT_EQ(list.count(), fighter.count() + kRows);
    for (u32 i = 0; i < kRows; ++i) {
        const P& entry = *list.at(fighter.count() + i);
        SCOPED_TRACE(i);
        EXPECT_STREQ(entry.getName(), rows[i].mName);
        EXPECT_EQ(entry.getType(), rows[i].mType);
        EXPECT_EQ(entry.getFlags(), rows[i].mFlags);
        if (rows[i].mField) {
            EXPECT_EQ(entry.getAddress(), rows[i].mField);
        }
    }
    // Starting values of a human whose initRoutine has not been called by this test: the countdown
    // rests at -1 and not at 0.
    EXPECT_EQ(soldier->mCalibrexDecTimer, -1.0f);
    EXPECT_EQ(soldier->mCalibrexRno, 0u);
}

// Both records agree in everything that is checked except the destruction level. The melee tests
// recognise the active record by exactly that field, so the two levels must stay different.
TEST_F(HumanTest, theDefaultAttackRecordIsAAndTheSecondSeriesHitsWithB) {
    TestHuman* soldier = human();
    ASSERT_EQ(soldier->mpAtkParamList, uHuman::kAttackParams);
    ASSERT_EQ(soldier->mAtkParamNum, 2u);
    const struct {
        u32 mIndex;
        u32 mDestruction;
    } cases[] = {{0, 0x40000000}, {1, 0x20000000}};
    for (const auto& c : cases) {
        const cHitParamRecord& record = soldier->mpAtkParamList[c.mIndex];
        EXPECT_EQ(record.Point, 1) << c.mIndex;
        EXPECT_EQ(record.HitStopTimer, 1) << c.mIndex;
        // Four fields are checked through one sum, so a failure shows the total but not which
        // field caused it.
        EXPECT_EQ(record.ShrinkPoint + record.BlownPoint + record.HitBackTimer + record.MutekiTimer, 0);
        EXPECT_EQ(record.Attribute, 0x0000400000000110ull) << c.mIndex;
        EXPECT_EQ(record.DestructionLevel, c.mDestruction) << c.mIndex;
        EXPECT_EQ(record.DecPowerRatio, 0.0f) << c.mIndex;
    }
}

// The push-apart object needs two nodes before update can swap them: node 0 for standing and node
// 1 for crouching. After each update exactly one of them is entered.
TEST_F(HumanTest, crouchingLowersTheStageHeightAndSwapsThePushApartNodes) {
    TestHuman* soldier = human();
    ASSERT_TRUE(soldier->mObjAdj.init(soldier, 2));
    ASSERT_NE(soldier->mObjAdj.addNode(0, 0), nullptr);
    ASSERT_NE(soldier->mObjAdj.addNode(0, 0), nullptr);
    soldier->mStatus |= uHuman::kStatusCrouch;
    soldier->update();
    EXPECT_EQ(soldier->mScrAdj.mHeight, 50.0f);
    EXPECT_FALSE(soldier->mObjAdj.getNode(0)->mEntry);
    EXPECT_TRUE(soldier->mObjAdj.getNode(1)->mEntry);
    // Only the status bit is cleared. The next update works out height and nodes from that bit, so
    // leaving the crouch needs no separate call.
    soldier->mStatus &= ~uHuman::kStatusCrouch;
    soldier->update();
    EXPECT_EQ(soldier->mScrAdj.mHeight, 100.0f);
    EXPECT_TRUE(soldier->mObjAdj.getNode(0)->mEntry);
    EXPECT_FALSE(soldier->mObjAdj.getNode(1)->mEntry);
}

// Sequence bit 3 of the running motion decides where the primary weapon hangs. While it is set,
// the weapon's parent is still the soldier but without a joint, at an offset and turn that depend
// on the weapon; once it is clear, the weapon returns to the hand joint with no offset.
TEST_F(HumanTest, thePrimaryWeaponGoesToTheBodyAndBackWithSequenceBitThree) {
    TestHuman* soldier = human();
    soldier->mpWepJointTable = kHumanJointTable;
    soldier->update();  // no weapon in slot 0: nothing to attach or aim
    TestGun* weapon = gun();
    soldier->equipWeapon(weapon, 0);
    weapon->setParent(soldier, kHumanJointTable[0]);
    // The turn is the z part of a rotation quaternion, the sine of half the angle. So -0.7071 is a
    // quarter turn one way about z, 0.7071 a quarter turn the other way, and 0 no turn. The last
    // two rows share the heavy status, so only the weapon number can account for their different
    // turns.
    const struct {
        const char* mName;
        u16 mStatus;
        u8 mId;
        ZeVector3 mOffset;
        f32 mTurnZ;
    } cases[] = {
        {"a light weapon", 0, 0x20, ZeVector3(0.0f, 10.0f, 0.0f), -0.70710677f},
        {"a heavy weapon", cWeaponParam::StatusLarge, 0x20, ZeVector3(0.0f, 40.0f, 0.0f), 0.0f},
        {"weapon 0x47", cWeaponParam::StatusLarge, 0x47, ZeVector3(0.0f, 40.0f, 0.0f), 0.70710677f},
    };
    for (const auto& c : cases) {
        weapon->mId = c.mId;
        // The status is written into every record of the table, so it does not matter which one
        // the weapon reads. The table is then handed over again for the change to take hold.
        for (cWeaponParam& record : weapon->mTable)
            record.Status = c.mStatus;
        weapon->setParamTable(weapon->mTable);
        soldier->mMotSeq[0] = 1u << 3;
        soldier->update();
        EXPECT_EQ(weapon->getParent(), soldier) << c.mName;
        // -1 stands for no joint: the weapon follows the soldier as a whole and not joint 3.
        EXPECT_EQ(weapon->getParentNo(), -1) << c.mName;
        EXPECT_EQ(weapon->getPos().y, c.mOffset.y) << c.mName;
        EXPECT_NEAR(weapon->getQuat().z, c.mTurnZ, 1e-6f) << c.mName;
        soldier->mMotSeq[0] = 0;
        soldier->update();
        EXPECT_EQ(weapon->getParentNo(), s32(kHumanJointTable[0])) << c.mName << ": back in the hand";
        EXPECT_EQ(weapon->getPos().y, 0.0f) << c.mName;
        // In a unit quaternion, a w of 1 leaves nothing for x, y and z, so this single value
        // proves that the turn has been removed.
        EXPECT_EQ(weapon->getQuat().w, 1.0f) << c.mName;
    }
}

// Covers the life of the spawn protection: started at a length that depends on the rule, frozen
// until the session is synchronised, counted down by one per update, and cut to zero by firing.
// The last two soldiers show that an enemy, and a player offline, get none.
TEST_F(HumanTest, onlineSpawnProtectionCountsAfterSynchronisationAndEndsAtTheFirstShot) {
    setOnline(true);
    const struct {
        s32 mRule;
        f32 mTime;
    } rules[] = {{0, 300.0f}, {2, 210.0f}};
    for (const auto& r : rules) {
        sNetRuleMediator::spInstance->mSessionRule.gameRule = r.mRule;
        // Cleared for every rule, because the previous turn of the loop left it set and the timer
        // would then start counting at once.
        sNetwork::spInstance->mIsSynchronized = false;
        TestHuman* player = human(uCharacter::ControlPlayer);
        player->startAppearEffect();
        EXPECT_EQ(player->mAppearEffectTimer, r.mTime) << "rule " << r.mRule;
        EXPECT_EQ(player->mMutekiTimer, r.mTime);
        EXPECT_NE(player->mSynchroFlag & 2u, 0u);
        player->update();
        EXPECT_EQ(player->mAppearEffectTimer, r.mTime) << "standing before synchronisation";
        sNetwork::spInstance->mIsSynchronized = true;
        player->update();
        player->update();
        // Two updates after synchronisation take two off: 300 becomes 298, and 210 becomes 208.
        EXPECT_EQ(player->mAppearEffectTimer, r.mTime - 2.0f);
        // Only a lower bound is required: the invincibility must not run out before the effect
        // does, while its exact count is left open.
        EXPECT_GE(player->mMutekiTimer, r.mTime - 2.0f);
        player->requestAction(uHuman::ModeWeapon, 0);  // a stance whose body motion keeps the firing bit
        player->mStatus |= uHuman::kStatusFiring;
        player->update();
        EXPECT_EQ(player->mAppearEffectTimer, 0.0f) << "the first shot ends it";
        EXPECT_EQ(player->mMutekiTimer, 0.0f);
        player->kill();
    }
    TestHuman* enemy = human(uCharacter::ControlEnemy);
    enemy->startAppearEffect();
    EXPECT_EQ(enemy->mAppearEffectTimer, 0.0f) << "only the player is protected";
    setOnline(false);
    TestHuman* offline = human(uCharacter::ControlPlayer);
    offline->startAppearEffect();
    EXPECT_EQ(offline->mAppearEffectTimer, 0.0f) << "only online";
}

// setExternalPose returns true whether or not it stored anything, so the position is what shows
// the difference. The first call leaves x at 0; the second, with the status bit and the puppet
// flag set, moves the soldier to 500.
TEST_F(HumanTest, anExternalPoseIsTakenOnlyWhileTheOutsideDrivesThePosition) {
    TestHuman* soldier = human();
    const ZeVector3 target(30.0f, 0.0f, 0.0f);
    EXPECT_TRUE(soldier->setExternalPose(target, ZeQuaternion::identity()));
    EXPECT_EQ(soldier->getPos().x, 0.0f) << "bit 21 clear: nothing stored";
    soldier->mStatus |= uHuman::kStatusExternalPose;
    soldier->mUCharFlag0 |= uCharacter::Flag0Puppet;
    const ZeVector3 far(500.0f, 0.0f, 0.0f);
    EXPECT_TRUE(soldier->setExternalPose(far, ZeQuaternion::identity())) << "a puppet always accepts";
    EXPECT_EQ(soldier->getPos().x, 500.0f);
}

// The grace is counted down by one per update. Starting at 2, the first update leaves 1 and
// changes nothing else; the second reaches 0, clears the flag and wakes the hit collision.
TEST_F(HumanTest, theRideOffGraceSwitchesCollisionBackWhenItRunsOut) {
    TestHuman* soldier = human();
    soldier->mIsRideOffSpAct = true;
    soldier->mRideOffSpTimer = 2.0f;
    soldier->mHit.mSleep = true;
    soldier->update();
    EXPECT_TRUE(soldier->mIsRideOffSpAct);
    EXPECT_TRUE(soldier->mHit.mSleep);
    soldier->update();
    EXPECT_FALSE(soldier->mIsRideOffSpAct);
    EXPECT_FALSE(soldier->mHit.mSleep);

    TestHuman* held = human();
    held->mIsRideOffSpAct = true;
    held->mRideOffSpTimer = 1.0f;
    // Both collision objects start asleep, so the checks below can see whether the end of the
    // grace woke either of them. The grace still ends on time; only the waking is held back by the
    // bit set next.
    held->mHit.mSleep = held->mObjAdj.mSleep = true;
    held->mMomentFlag |= 1u << 20;  // this frame something else keeps the collision off
    held->update();
    EXPECT_FALSE(held->mIsRideOffSpAct) << "the grace is over";
    EXPECT_TRUE(held->mHit.mSleep);
    EXPECT_TRUE(held->mObjAdj.mSleep);
}

TEST_F(HumanTest, theHumanOverridesTheLavaDamageTheMaskAndTheLightRequest) {
    TestHuman* soldier = human();
    EXPECT_EQ(soldier->getLavaDamage(), -10000.0f);
    EXPECT_EQ(soldier->getCollisionMask(), 0x185000u);
    EXPECT_EQ(soldier->mCharMaterial, 11u);
    // The parameters are a member of the soldier itself, so this pointer is valid only as long as
    // that soldier exists.
    EXPECT_EQ(soldier->mpCharParam, &soldier->mCharParam);
    soldier->onLightOn();
    EXPECT_EQ(soldier->getLightEfcReq(), 1);
    soldier->onLightOff();
    EXPECT_EQ(soldier->getLightEfcReq(), 0);
}

// The possible origins lie far apart so that the result names its source: (0, 0, 500) is midway
// between the camera's two points, and (5, 6, 7) is the weapon's own position. The camera's point
// needs a human under player control, no view flag, and either fire point 1 or the grenade.
TEST_F(HumanTest, thePlayersSightLineIsTheShotOriginOfFirePointOne) {
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    auto* camera = new uCtrlCamera(0);
    camera->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(cPlayer::kCameraLine, camera);
    // The player slot has to know the camera, since the weapon is given only its holder and no
    // camera of its own.
    slot->mpCtrlCam = camera;
    camera->mCenterPos = ZeVector3(-100.0f, 0.0f, 500.0f);
    camera->mSightPos = ZeVector3(100.0f, 0.0f, 500.0f);  // the camera itself stands at the origin
    TestHuman* player = human(uCharacter::ControlPlayer);
    TestGun* weapon = gun();
    weapon->setPos(ZeVector3(5.0f, 6.0f, 7.0f));
    weapon->mpHolderLink = weapon->mpHolder = player;
    const struct {
        const char* mName;
        u8 mFirePoint;
        u8 mId;
        bool mIsTarskView;
        u8 mControl;
        ZeVector3 mOrigin;
    } cases[] = {
        {"fire point 1", 1, 0x20, false, uCharacter::ControlPlayer, ZeVector3(0.0f, 0.0f, 500.0f)},
        {"fire point 0", 0, 0x20, false, uCharacter::ControlPlayer, ZeVector3(5.0f, 6.0f, 7.0f)},
        {"fire point 0 of a grenade", 0, 0x08, false, uCharacter::ControlPlayer,
         ZeVector3(0.0f, 0.0f, 500.0f)},
        {"the view flag", 1, 0x20, true, uCharacter::ControlPlayer, ZeVector3(5.0f, 6.0f, 7.0f)},
        {"a companion", 1, 0x20, false, uCharacter::ControlNpc, ZeVector3(5.0f, 6.0f, 7.0f)},
    };
    for (const auto& c : cases) {
        // Every record gets the same fire point, so the outcome does not depend on which record is
        // in use.
        for (cWeaponParam& record : weapon->mTable)
            record.FirePoint = c.mFirePoint;
        weapon->mId = c.mId;
        weapon->setParamTable(weapon->mTable);
        camera->mIsTarskView = c.mIsTarskView;
        player->mControlStatus = c.mControl;
        ZeVector3 origin;
        weapon->getAimPos(origin);
        EXPECT_NEAR(length(origin - c.mOrigin), 0.0f, 1e-3f) << c.mName;
        // getAimPos delivers its result twice, in the argument and in the weapon's own field, and
        // the two must agree.
        EXPECT_NEAR(length(weapon->mAimPos - c.mOrigin), 0.0f, 1e-3f) << c.mName;
    }
}

TEST_F(HumanTest, eachDeathPlaysItsMotionAndEndsAnEnemyThroughTheFadeOut) {
    // The crouching motion is the standing one plus 256: 118 becomes 374. An action without an
    // entry of its own, such as 200, falls back to 118. For a fall, direction 0 gives 114 and
    // other values, 1 and 7 here, give 115.
    const struct {
        const char* mName;
        u8 mAction;
        bool mIsCrouching;
        u8 mDownDir;
        s32 mMotion;
    } cases[] = {
        {"collapse", 0, false, 0, 118},
        {"crouching collapse", 9, true, 0, 374},
        {"unlisted collapse", 200, false, 0, 118},
        {"down on the back", 5, false, 0, 114},
        {"down on the front", 5, false, 1, 115},
        {"down of any direction", 5, false, 7, 115},
        {"hit from ahead", 6, false, 0, 108},
    };
    for (const auto& c : cases) {
        TestHuman* soldier = human(uCharacter::ControlEnemy);
        // Clears anything logged while the soldier was being placed, so that the list compared
        // below holds only the death motion.
        soldier->mMotions.clear();
        if (c.mIsCrouching)
            soldier->mStatus |= uHuman::kStatusCrouch;
        soldier->mDownDir = c.mDownDir;
        soldier->requestAction(uHuman::ModeDeath, c.mAction);
        soldier->applyActionRequest();
        soldier->runMode();
        EXPECT_EQ(soldier->mMotions, std::vector<s32>{c.mMotion}) << c.mName;
        EXPECT_EQ(soldier->mActReqNo, u16(uHuman::ModeDeath | c.mAction << 8))
            << c.mName << ": still playing";
        // The first step started the motion and kept the request as it was. This second step finds
        // the motion over and asks for action 18, the fade-out. An enemy has not ended at that
        // point; that is left to the fade.
        soldier->runMode();
        EXPECT_EQ(soldier->mActReqNo, u16(uHuman::ModeDeath | 18 << 8)) << c.mName << ": on to the fade-out";
        EXPECT_EQ(soldier->mEnds, 0u) << c.mName;
        soldier->kill();
    }
    // A player skips the fade-out: the same two steps lead directly to one call of end.
    TestHuman* player = human(uCharacter::ControlPlayer);
    player->requestAction(uHuman::ModeDeath, 0);
    player->applyActionRequest();
    player->runMode();
    player->runMode();
    EXPECT_EQ(player->mEnds, 1u) << "a player ends at the motion's end";
}

// Action 12 ends an enemy in its first step, with the draw attribute cleared while isDrawEnable
// still says true. A player goes on waiting, shown here over five steps, until mIsEatEnd is raised
// from outside, and ends in the step after that.
TEST_F(HumanTest, anEatenHumanWaitsForTheCreatureUnlessItIsAnEnemy) {
    TestHuman* enemy = human(uCharacter::ControlEnemy);
    enemy->requestAction(uHuman::ModeDeath, 12);
    enemy->applyActionRequest();
    enemy->runMode();
    EXPECT_EQ(enemy->mEnds, 1u) << "at once";
    EXPECT_FALSE(enemy->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(enemy->isDrawEnable());
    TestHuman* player = human(uCharacter::ControlPlayer);
    player->requestAction(uHuman::ModeDeath, 12);
    player->applyActionRequest();
    for (int frame = 0; frame < 5; ++frame)
        player->runMode();
    EXPECT_EQ(player->mEnds, 0u);
    player->mIsEatEnd = true;
    player->runMode();
    EXPECT_EQ(player->mEnds, 1u);
}

TEST_F(HumanTest, theFadeOutTakesNinetyFramesWithThePrimaryWeapon) {
    TestHuman* soldier = human(uCharacter::ControlEnemy);
    TestGun* weapon = gun();
    soldier->equipWeapon(weapon, 0);
    // The values differ so that a copy can be told from a separate clearing. The human's 0x2C
    // loses the bits 0x0C and becomes 0x20. The same clearing on the weapon's 0x0C would give 0,
    // so a weapon at 0x20 must have taken over the human's result.
    soldier->mAreaFlag = 0x2C;
    weapon->mAreaFlag = 0x0C;
    soldier->requestAction(uHuman::ModeDeath, 18);
    soldier->applyActionRequest();
    // This step sets the fade up and takes nothing off the transparency. The 90 frames start with
    // the next one, which is why 45 further steps give exactly one half.
    soldier->runMode();
    EXPECT_EQ(soldier->mAreaFlag, 0x20);
    EXPECT_EQ(weapon->mAreaFlag, 0x20) << "a copy of the human's";
    EXPECT_TRUE(soldier->mHit.mSleep);
    EXPECT_TRUE(soldier->mObjAdj.mSleep);
    for (int frame = 0; frame < 45; ++frame)
        soldier->runMode();
    EXPECT_NEAR(soldier->mTransparency, 0.5f, 1e-5f);
    EXPECT_NEAR(weapon->mTransparency, 0.5f, 1e-5f);
    EXPECT_EQ(soldier->mEnds, 0u);
    for (int frame = 0; frame < 45; ++frame)
        soldier->runMode();
    EXPECT_EQ(soldier->mEnds, 1u) << "after 90 frames";
    EXPECT_EQ(soldier->mTransparency, 0.0f);
}

// The speed is the power, limited to 2000, plus 500, and then scaled by 0.02, or divided by 65 for
// a player. So 100 gives 600 and a speed of 12, while 3000 counts as 2000 and gives 50, or about
// 38.5 for a player. There is no lower limit, and the 500 must be added without integer overflow
// at either end of the range.
TEST_F(HumanTest, theBlowOffSpeedFollowsThePowerUpTo2000AndNeedsAnActiveHit) {
    const struct {
        bool mIsActive;
        s32 mPower;
        u8 mControl;
        f32 mSpeed;
    } cases[] = {
        {false, 1000, uCharacter::ControlEnemy, 0.0f},
        {true, 100, uCharacter::ControlEnemy, 600.0f * 0.02f},
        {true, 3000, uCharacter::ControlEnemy, 2500.0f * 0.02f},
        {true, 0x7FFFFFFF, uCharacter::ControlEnemy, 2500.0f * 0.02f},
        {true, 3000, uCharacter::ControlPlayer, 2500.0f / 65.0f},
        {true, -0x7FFFFFFF - 1, uCharacter::ControlEnemy, (-2147483648.0f + 500.0f) * 0.02f},
    };
    for (const auto& c : cases) {
        TestHuman* soldier = human(c.mControl);
        // Gives the soldier the damage record that the next line reads through; the action takes
        // its direction, power and active flag from there.
        ASSERT_TRUE(soldier->mHit.init(soldier, 1, true));
        cHit::DmgInfo& info = *soldier->mHit.mpDmgInfo;
        info.Flag = c.mIsActive;
        // The vector has an upward part on purpose: y must still come out as 0, while x carries
        // the full speed.
        info.DmgVec = ZeVector3(1.0f, 0.5f, 0.0f);
        info.DmgPoint = c.mPower;
        soldier->requestAction(uHuman::ModeDamage, 9);
        soldier->applyActionRequest();
        soldier->runMode();
        // The tolerance grows with the expected speed, because the last row is in the tens of
        // millions. For an expected speed of 0 it is zero, so that row has to match exactly.
        EXPECT_NEAR(soldier->mSpd.x, c.mSpeed, std::fabs(c.mSpeed) * 1e-5f) << "power " << c.mPower;
        EXPECT_EQ(soldier->mSpd.y, 0.0f) << "no upward part";
        EXPECT_EQ(soldier->mSpd.z, 0.0f);
        soldier->runMode();
        EXPECT_EQ(soldier->mSpd.x, 0.0f) << "stopped at the motion's end";
        EXPECT_EQ(soldier->mStatus & uHuman::kStatusBusy, 0u);
        soldier->kill();
    }
}

// The raised damage needs both an online session and the roll, action 13. Either one alone gives
// -1, meaning no special zone.
TEST_F(HumanTest, anOnlineRollTakesOneAndAHalfTimesTheDamage) {
    const struct {
        bool mIsOnline;
        u8 mAction;
        s32 mZone;
    } cases[] = {{true, 13, 1}, {true, 0, -1}, {false, 13, -1}};
    for (const auto& c : cases) {
        setOnline(c.mIsOnline);
        TestHuman* soldier = human();
        soldier->requestAction(uHuman::ModeMove, c.mAction);
        soldier->applyActionRequest();
        EXPECT_EQ(soldier->getDamageTableIndex(0), c.mZone)
            << "online " << c.mIsOnline << ", action " << int(c.mAction);
        soldier->kill();
    }
    // The session is offline by now, yet the scaling still applies: it follows the zone number
    // passed in, and only the choice of the zone looks at the network.
    TestHuman* soldier = human();
    // One and a half times the damage, with the fraction cut off: 7 gives 10.5 and so 10, and -20
    // gives -30. The largest and smallest s32 values stay as they are, since the product would not
    // fit and is held at the limit.
    const struct {
        s32 mDamage;
        s32 mScaled;
    } scales[] = {
        {100, 150}, {7, 10}, {-20, -30}, {0x7FFFFFFF, 0x7FFFFFFF}, {-0x7FFFFFFF - 1, -0x7FFFFFFF - 1}};
    for (const auto& c : scales)
        EXPECT_EQ(soldier->scaleDamage(1, c.mDamage), c.mScaled) << c.mDamage;
    EXPECT_EQ(soldier->scaleShrink(1, 40), 40);
    EXPECT_EQ(soldier->scaleBlown(1, 40), 40);
    soldier->onShock();
    EXPECT_NE(soldier->mSynchroFlag & 0x80000000u, 0u);
}

// Each row picks a set of four motions by gait, crouch, weapon, environment and elevation. Compare
// the first two: aiming low changes layers 2 and 3, from 512 to 515 and from 516 to 519, and
// leaves layers 0 and 1 alone.
TEST_F(HumanTest, theGaitLayersComeFromTheTableOfTheStanceAndWeapon) {
    const struct {
        const char* mName;
        u32 mGait;  // 0 stand, 1 walk, 2 run
        bool mIsCrouching;
        u8 mWeaponId;
        u16 mEnvironment;
        f32 mElevation;
        u16 mMotion[4];
    } cases[] = {
        {"stand", 0, false, 0x20, 0, 0.0f, {0, 250, 512, 516}},
        {"stand aiming low", 0, false, 0x20, 0, -0.2f, {0, 250, 515, 519}},
        {"stand crouching", 0, true, 0x20, 0, 0.0f, {256, 506, 608, 610}},
        {"stand with a hand gun", 0, false, 0x0C, 0, 0.0f, {1792, 1858, 1904, 1906}},
        {"walk in the second environment", 1, false, 0x20, 8, 0.0f, {26, 246, 682, 684}},
        {"walk with a revolver there", 1, false, 0x0D, 8, 0.0f, {1795, 1860, 1914, 1916}},
        {"run crouching with class 14", 2, true, 0x0E, 0, 0.0f, {1878, 1888, 1973, 1975}},
    };
    for (const auto& c : cases) {
        TestHuman* soldier = human();
        TestGun* weapon = gun(c.mWeaponId);
        // Put straight into the slot without equipWeapon, since the choice of motions needs only
        // the weapon's number.
        soldier->mpWp[0] = weapon;
        soldier->mStatus |= uHuman::kStatusReloading;  // the front rows with weights 1, 0, 0, 0
        if (c.mIsCrouching)
            soldier->mStatus |= uHuman::kStatusCrouch;
        soldier->mEnvironment = c.mEnvironment;
        soldier->mElevationAngle = c.mElevation;
        soldier->mTargetPos = ZeVector3(-1.0f, 0.0f, 2.0f);  // ahead on the negative side: rows 0 and 1
        // Small multiples of four name a gait and not a motion: 0 is standing, 4 walking and 8
        // running.
        soldier->playBasicMotion(s32(c.mGait * 4), 5.0f, false);
        for (u32 layer = 0; layer < 4; ++layer) {
            EXPECT_EQ(soldier->getMotion(layer).mMotionNo, c.mMotion[layer])
                << c.mName << ", layer " << layer;
            EXPECT_EQ(soldier->getMotion(layer).mBlend, layer == 0 ? 1.0f : 0.0f)
                << c.mName << ", layer " << layer;
        }
        // The slot is emptied before both units are killed, so that the soldier does not keep a
        // pointer to the weapon.
        soldier->mpWp[0] = nullptr;
        soldier->kill();
        weapon->kill();
    }
}

TEST_F(HumanTest, withoutAWeaponTheGaitLayersStayAndAMotionNumberPlaysAlone) {
    TestHuman* soldier = human();
    // 0 asks for the standing gait, whose motions are chosen by weapon. With slot 0 empty there is
    // no choice to make and the layer keeps its empty mark.
    soldier->playBasicMotion(0, 5.0f, false);
    EXPECT_EQ(soldier->getMotion(0).mMotionNo, 0xFFFF) << "no weapon in slot 0";
    // Seeds a higher layer so that stopping it can be seen. 0x0123 is a motion number and not a
    // gait, and it plays on layer 0 alone, even without a weapon.
    soldier->getMotion(5).mMotionNo = 250;
    soldier->playBasicMotion(0x0123, 3.0f, false);
    EXPECT_EQ(soldier->getMotion(0).mMotionNo, 0x0123);
    EXPECT_EQ(soldier->getMotion(5).mMotionNo, 0xFFFF) << "the other layers stop";
    // A negative number asks for nothing, so the motion already playing stays.
    soldier->playBasicMotion(-1, 5.0f, false);
    EXPECT_EQ(soldier->getMotion(0).mMotionNo, 0x0123);
}

// Weights 0 and 1 share out the turn: a target 45 degrees to the side gives 0.5 each. Weights 2
// and 3 are those two scaled by the elevation: pi/8 counts as half and gives 0.25, while -pi/2
// counts in full and gives 0.5. The index is even for aiming level or up and one higher for aiming
// down, as 0 and 1 show.
TEST_F(HumanTest, theAimBlendSplitsTheTurnAndTheElevationIntoFourWeights) {
    TestHuman* soldier = human();
    const f32 kPi = 3.1415927f;
    const struct {
        const char* mName;
        ZeVector3 mTarget;
        f32 mElevation;
        u32 mIndex;
        f32 mWeights[4];
    } cases[] = {
        {"straight ahead", ZeVector3(0.0f, 0.0f, 100.0f), 0.0f, 2, {1.0f, 0.0f, 0.0f, 0.0f}},
        {"ahead left, aiming up",
         ZeVector3(-100.0f, 0.0f, 100.0f),
         kPi / 8.0f,
         0,
         {0.5f, 0.5f, 0.25f, 0.25f}},
        {"ahead left, aiming down",
         ZeVector3(-100.0f, 0.0f, 100.0f),
         -kPi / 2.0f,
         1,
         {0.5f, 0.5f, 0.5f, 0.5f}},
        {"behind right", ZeVector3(100.0f, 0.0f, -100.0f), 0.0f, 6, {0.5f, 0.5f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        soldier->mTargetPos = c.mTarget;
        soldier->mElevationAngle = c.mElevation;
        f32 weights[4];
        EXPECT_EQ(soldier->getAimBlend(weights), c.mIndex) << c.mName;
        for (u32 i = 0; i < 4; ++i)
            EXPECT_NEAR(weights[i], c.mWeights[i], 1e-5f) << c.mName << ", weight " << i;
    }
    // Reloading, or about to, takes a front row with layer 0 alone, wherever the aim points.
    for (const bool isRequest : {false, true}) {
        soldier->mTargetPos = ZeVector3(100.0f, 0.0f, -100.0f);
        soldier->mElevationAngle = -0.3f;
        // Either sign of a reload is enough by itself, so one pass sets only the request and the
        // other only the status bit. The target is behind, which would normally give index 6 or
        // above; 3 is the front row 2 plus one for aiming down.
        soldier->mReloadReq = isRequest ? 1 : 0;
        soldier->mStatus = isRequest ? 0u : uHuman::kStatusReloading;
        f32 weights[4];
        EXPECT_EQ(soldier->getAimBlend(weights), 3u) << "behind, aiming down; request " << isRequest;
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(weights[i], i == 0 ? 1.0f : 0.0f) << "weight " << i << ", request " << isRequest;
    }
}

// A turn needs four things at once: player control, standing, a back idle, and a target behind on
// the side opposite to that idle. Idles 1 and 0x701 turn to the positive side with 176, and 2 and
// 0x702 to the negative side with 177. In the other rows the motion stays as it was.
TEST_F(HumanTest, aStandingPlayerTurnsAroundOnlyFromTheBackIdles) {
    const ZeVector3 positive(100.0f, 0.0f, -100.0f);  // behind, on the positive side
    const ZeVector3 negative(-100.0f, 0.0f, -100.0f);
    const struct {
        const char* mName;
        u8 mControl;
        bool mIsCrouching;
        u16 mFrom;
        ZeVector3 mTarget;
        u16 mMotion;
        // The busy bit is compared only in rows where this is false; rows with true leave it
        // unchecked.
        bool mIsBusy;
    } cases[] = {
        {"from idle 1", uCharacter::ControlPlayer, false, 1, positive, 176, false},
        {"from idle 0x701", uCharacter::ControlPlayer, false, 0x701, positive, 176, false},
        {"from idle 2", uCharacter::ControlPlayer, false, 2, negative, 177, false},
        {"from idle 0x702", uCharacter::ControlPlayer, false, 0x702, negative, 177, false},
        {"from the front idle", uCharacter::ControlPlayer, false, 0, positive, 0, true},
        {"idle 1 with the target on its own side", uCharacter::ControlPlayer, false, 1, negative, 1, true},
        {"crouching", uCharacter::ControlPlayer, true, 1, positive, 1, true},
        {"an enemy", uCharacter::ControlEnemy, false, 1, positive, 1, false},
        {"a companion", uCharacter::ControlNpc, false, 2, negative, 2, false},
    };
    for (const auto& c : cases) {
        TestHuman* soldier = human(c.mControl);
        if (c.mIsCrouching)
            soldier->mStatus |= uHuman::kStatusCrouch;
        soldier->mTargetPos = c.mTarget;
        // The idle is written straight into the layer, as the decision reads the motion that is
        // playing when the mode runs.
        soldier->getMotion(0).mMotionNo = c.mFrom;
        soldier->getMotion(0).mState = 0;
        soldier->mRno0 = uCharacter::RoutineUpdate;
        soldier->requestActionForce(uHuman::ModeMove, 0);
        soldier->applyActionRequest();
        soldier->modeAction();
        EXPECT_EQ(soldier->getMotion(0).mMotionNo, c.mMotion) << c.mName;
        if (!c.mIsBusy) {
            EXPECT_EQ(soldier->mStatus & uHuman::kStatusBusy, 0u) << c.mName << ": a turn or a think's human";
        }
        EXPECT_EQ(soldier->mActionCategory, 0) << c.mName;
        soldier->kill();
    }
}
