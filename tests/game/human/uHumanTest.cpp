#include "uHuman.h"
#include "WeaponTestSupport.h"
#include "cResMan.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "uOmC003.h"
#include "uRigant.h"

#include <vector>

namespace {

const u8 kJointTable[16] = {3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0};

}  // namespace

/// A soldier that records the motions it starts on layer 0.
class TestHuman : public uHuman {
    ZE_CLASS(TestHuman, uHuman)
public:
    static constexpr u32 kClassId = 0x01FD0000;

    bool startMotion(s32 motion, f32 interFrame, f32 startFrame, f32 speed, u32 attr) override {
        mMotions.push_back(motion);
        return uHuman::startMotion(motion, interFrame, startFrame, speed, attr);
    }
    void hideInVehicle() override { ++mHides; }

    std::vector<s32> mMotions;
    u32 mHides = 0;
};
ZE_CLASS_DEFINE_EX(TestHuman, uHuman, Unit, TestHuman::kClassId, 0)

/// A mech whose pilots start with motion 0x0A05.
class TestMech : public uRigant {
    ZE_CLASS(TestMech, uRigant)
public:
    u32 getPilotMotion() const override { return 0x0A05; }
};
ZE_CLASS_DEFINE_EX(TestMech, uRigant, Unit, 0x02FD0000, 0)

class HumanTest : public WeaponTest {
protected:
    void TearDown() override {
        sNetwork::spInstance->mIsSynchronized = false;
        if (sNetRuleMediator* rule = sNetRuleMediator::spInstance)
            rule->mGameRule = 0;
        WeaponTest::TearDown();
    }
    /// A soldier on the character line of control status `control`.
    TestHuman* human(u8 control = uCharacter::ControlEnemy) {
        auto* unit = new TestHuman;
        unit->mGroup = uCharacter::GroupHuman;
        unit->setControlStatus(control);
        unit->mUCharFlag0 |= uCharacter::Flag0NoCull;
        unit->setState(cUnit::StateAlive);
        unit->mRno0 = uCharacter::RoutineUpdate;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        return unit;
    }
};

TEST_F(HumanTest, aHumanStartingInAMechRidesWithThePilotMotionAndNoStageCollision) {
    auto* mech = new TestMech;
    mech->mGroup = uCharacter::GroupMech;
    mech->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(kLine, mech);
    TestHuman* pilot = human();
    pilot->setParent(mech);
    pilot->mStatus |= uHuman::kStatusInMech;
    pilot->initRoutine();
    EXPECT_EQ(pilot->mActReqNo, u16(uHuman::ModeRide)) << "mode 5, action 0";
    EXPECT_NE(pilot->mUCharFlag0 & uCharacter::Flag0ForceRequest, 0u);
    EXPECT_EQ(pilot->mHides, 1u);
    EXPECT_EQ(pilot->mMotions, std::vector<s32>{0x0A05});
    EXPECT_EQ(pilot->mUCharFlag1 & uHuman::kFlag1StageCollision, 0u);

    mech->setState(cUnit::StateCreated);
    TestHuman* second = human();
    second->setParent(mech);
    second->mStatus |= uHuman::kStatusInMech;
    second->initRoutine();
    EXPECT_EQ(second->mMotions, std::vector<s32>{0xFFFF}) << "a mech that is not alive has no pilot motion";

    TestHuman* walker = human();
    walker->initRoutine();
    EXPECT_EQ(walker->mMotions, std::vector<s32>{0});
    EXPECT_NE(walker->mUCharFlag1 & uHuman::kFlag1StageCollision, 0u);
    EXPECT_EQ(walker->mHeelHeight, 8.6f);
    EXPECT_EQ(walker->mTurnSpeed, 256) << "only the player turns at 512";
}

TEST_F(HumanTest, thePlayersHumanCarriesItsCompanionAtJointTwenty) {
    TestHuman* player = human(uCharacter::ControlPlayer);
    player->initRoutine();
    ASSERT_NE(player->mpCompanion, nullptr);
    EXPECT_EQ(player->mpCompanion->mpOwner, player);
    EXPECT_EQ(player->mpCompanion->getParent(), player);
    EXPECT_EQ(player->mpCompanion->getParentNo(), 20);
    EXPECT_TRUE(player->mScrAdj.mPreciseCheck);
    EXPECT_EQ(player->mTurnSpeed, 512);
    uOmC003* companion = player->mpCompanion;
    player->kill();
    frame();
    frame();
    EXPECT_EQ(companion->mpOwner, nullptr) << "the owner went";
}

TEST_F(HumanTest, destroyingHumansReleasesTheSharedSetOncePerHuman) {
    cResMan& set = uHuman::getSharedResources();
    ASSERT_TRUE(set.create(1));
    auto* released = new TestHuman;
    released->mMomentFlag |= uHuman::kMomentSetReleased;  // its variant released the set already
    delete released;
    EXPECT_NE(set.getItem(), nullptr);
    auto* other = new TestHuman;
    delete other;
    EXPECT_EQ(set.getItem(), nullptr);
}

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
    soldier->mStatus &= ~uHuman::kStatusCrouch;
    soldier->update();
    EXPECT_EQ(soldier->mScrAdj.mHeight, 100.0f);
    EXPECT_TRUE(soldier->mObjAdj.getNode(0)->mEntry);
    EXPECT_FALSE(soldier->mObjAdj.getNode(1)->mEntry);
}

TEST_F(HumanTest, thePrimaryWeaponGoesToTheBodyAndBackWithSequenceBitThree) {
    TestHuman* soldier = human();
    soldier->mpWepJointTable = kJointTable;
    soldier->update();  // no weapon in slot 0: nothing to attach or aim
    TestGun* weapon = gun();
    soldier->equipWeapon(weapon, 0);
    weapon->setParent(soldier, kJointTable[0]);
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
        for (cWeaponParam& record : weapon->mTable)
            record.Status = c.mStatus;
        weapon->setParamTable(weapon->mTable);
        soldier->mMotSeq[0] = 1u << 3;
        soldier->update();
        EXPECT_EQ(weapon->getParent(), soldier) << c.mName;
        EXPECT_EQ(weapon->getParentNo(), -1) << c.mName;
        EXPECT_EQ(weapon->getPos().y, c.mOffset.y) << c.mName;
        EXPECT_NEAR(weapon->getQuat().z, c.mTurnZ, 1e-6f) << c.mName;
        soldier->mMotSeq[0] = 0;
        soldier->update();
        EXPECT_EQ(weapon->getParentNo(), s32(kJointTable[0])) << c.mName << ": back in the hand";
        EXPECT_EQ(weapon->getPos().y, 0.0f) << c.mName;
        EXPECT_EQ(weapon->getQuat().w, 1.0f) << c.mName;
    }
}

TEST_F(HumanTest, onlineSpawnProtectionCountsAfterSynchronisationAndEndsAtTheFirstShot) {
    setOnline(true);
    const struct {
        s32 mRule;
        f32 mTime;
    } rules[] = {{0, 300.0f}, {2, 210.0f}};
    for (const auto& r : rules) {
        sNetRuleMediator::spInstance->mGameRule = r.mRule;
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
        EXPECT_EQ(player->mAppearEffectTimer, r.mTime - 2.0f);
        EXPECT_GE(player->mMutekiTimer, r.mTime - 2.0f);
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
}

TEST_F(HumanTest, theHumanOverridesTheLavaDamageTheMaskAndTheLightRequest) {
    TestHuman* soldier = human();
    EXPECT_EQ(soldier->getLavaDamage(), -10000.0f);
    EXPECT_EQ(soldier->getCollisionMask(), 0x185000u);
    EXPECT_EQ(soldier->mCharMaterial, 11u);
    EXPECT_EQ(soldier->mpCharParam, &soldier->mCharParam);
    soldier->onLightOn();
    EXPECT_EQ(soldier->getLightEfcReq(), 1);
    soldier->onLightOff();
    EXPECT_EQ(soldier->getLightEfcReq(), 0);
}
