/*
 * Tests the uGh30 tower controller, which builds core rings, walls and weapon rings on one axis
 * and then runs them from update(). A test builds the tower, usually adds a target mech, sets a
 * flag on a ring, the mech or the tower, and checks what the next update passes on. Walls and core
 * rings share an index, so a ring's state decides the fate of the wall with the same number.
 * Without a target mech the tower goes out of its live state, so tests of normal running add one
 * before the first update.
 */
#include "uGh30.h"
#include "GharlRig.h"
#include "uOmEvRing.h"
#include "uOmEvWall.h"
#include "uRg42.h"
#include "uWp49.h"
#include "uWp4A.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr u32 kMechLine = 12;

/// The tower controller set up outside demo mode, with the model-42 mech on its line when asked.
class Gh30Test : public GharlResourceTest {
protected:
    void TearDown() override {
        // The controller goes first, so it isn't left holding pointers to rings, walls and guns
        // while the characters are being removed.
        mpTower.reset();
        removeCharacters();
        GharlResourceTest::TearDown();
    }
    // Building again destroys the previous controller, so a pointer from an earlier call is no
    // longer valid. The demo flag and the enemy control status have to be set before
    // initRoutine(), which builds the tower according to them.
    uGh30* build(bool demo = false) {
        mpTower = std::make_unique<uGh30>();
        mpTower->setState(cUnit::StateAlive);
        mpTower->setControlStatus(uCharacter::ControlEnemy);
        mpTower->mDemoMode = demo;
        mpTower->initRoutine();
        return mpTower.get();
    }
    // Sets the group, id and living state by hand, as no start routine runs here. The mech belongs
    // to the line; the returned pointer is for changing its state during a test.
    uRg42* addMech() {
        auto* mech = new uRg42;
        mech->mGroup = uCharacter::GroupMech;
        mech->mId = 0x42;
        mech->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(kMechLine, mech);
        return mech;
    }

    std::unique_ptr<uGh30> mpTower;
};

TEST_F(Gh30Test, aDemoControllerBuildsNothingAndTheOtherBuildsTheTowerOnItsAxis) {
    uGh30* demo = build(true);
    for (u32 i = 0; i < uGh30::kCoreRingNum; ++i)
        EXPECT_TRUE(demo->mpCoreRing[i] == nullptr && demo->mpWall[i] == nullptr);
    for (uOmEvRing* ring : demo->mpWepRing)
        EXPECT_EQ(ring, nullptr);

    uGh30* tower = build();
    EXPECT_EQ(tower->getPos(), ZeVector3(-562.6876f, 13488.603f, -33910.707f));
    const u8 kinds[] = {0, 1, 1, 0, 1, 1};
    for (u32 i = 0; i < uGh30::kCoreRingNum; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(tower->mpCoreRing[i], nullptr);
        ASSERT_NE(tower->mpWall[i], nullptr);
        EXPECT_EQ(tower->mpCoreRing[i]->mKind, kinds[i]);
        EXPECT_EQ(tower->mpCoreRing[i]->getPos(), ZeVector3(-562.6876f, uGh30::kCoreRingY[i], -33910.707f));
        // The height comes from the ring table, so wall and ring of one index stand at the same
        // level.
        EXPECT_EQ(tower->mpWall[i]->getPos().y, uGh30::kCoreRingY[i]);
        EXPECT_EQ(tower->mpWall[i]->getUserWork(0), i) << "the index at record offset 64";
    }
}

TEST_F(Gh30Test, theWeaponRingsCarrySpreadFixedSpreadGunsOnSlotsZeroAndTwo) {
    uGh30* tower = build();
    const bool isFixed[] = {false, true, false};
    for (u32 r = 0; r < uGh30::kWepRingNum; ++r) {
        SCOPED_TRACE(r);
        uOmEvRing* ring = tower->mpWepRing[r];
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->mKind, uOmEvRing::kWeaponRing);
        EXPECT_EQ(ring->getPos().y, uGh30::kWepRingY[r]);
        for (u32 slot : {0u, 2u}) {
            auto* gun = zeCast<uWeapon>(ring->mpWp[slot]);
            ASSERT_NE(gun, nullptr);
            // zeCast gives null for another class, so this pair of checks tells the two gun
            // classes apart: uWp4A on the middle ring, uWp49 on the outer two.
            EXPECT_EQ(zeCast<uWp4A>(gun) != nullptr, isFixed[r]);
            EXPECT_EQ(zeCast<uWp49>(gun) != nullptr, !isFixed[r]);
            // The number is one above the slot: slot 0 carries 1 and slot 2 carries 3.
            EXPECT_EQ(gun->getUserWork(0), slot + 1);
            EXPECT_EQ(gun->mpHolderLink, ring);
            EXPECT_NE(gun->mStatus & (1u << 31), 0u) << "an enemy's gun";
            EXPECT_EQ(gun->getMoveLine(), 14u);
        }
        EXPECT_EQ(ring->mpWp[1], nullptr);
        EXPECT_EQ(ring->mpWp[3], nullptr);
    }
}

TEST_F(Gh30Test, aWallBreaksOnlyOnceBothCoresOfItsRingAreBroken) {
    uGh30* tower = build();
    // Without a target the tower would break every wall, which would hide the effect of the cores.
    addMech();
    // Kept aside because the tower sets its own pointer to null when it releases the wall, and the
    // wall's flags are read after that.
    uOmEvWall* wall = tower->mpWall[2];
    uOmEvRing* ring = tower->mpCoreRing[2];
    ring->mIsCore[0] = false;
    tower->update();
    EXPECT_TRUE(tower->mIsCoreRing[2]);
    EXPECT_EQ(tower->mpWall[2], wall);
    EXPECT_FALSE(wall->mIsBreakReq);

    ring->mIsCore[1] = false;
    tower->update();
    EXPECT_FALSE(tower->mIsCoreRing[2]);
    EXPECT_EQ(tower->mpWall[2], nullptr) << "released";
    EXPECT_TRUE(wall->mIsBreakReq);
    EXPECT_FALSE(wall->mIsMove);
    EXPECT_FALSE(ring->mIsMove);
    EXPECT_TRUE(tower->mIsLive);
    EXPECT_FALSE(tower->mpWall[1]->mIsBreakReq);
}

TEST_F(Gh30Test, losingTheTargetMechBreaksEveryWallAndStopsEveryRing) {
    uGh30* tower = build();
    uRg42* mech = addMech();
    uOmEvWall* walls[uGh30::kWallNum];
    // The slots are cleared when the walls are released, so the copies are the only way to reach
    // the walls afterwards.
    std::copy(std::begin(tower->mpWall), std::end(tower->mpWall), walls);
    tower->update();
    EXPECT_TRUE(tower->mIsLive);
    mech->mDemoMode = true;  // a mech in a demo is no target
    tower->update();
    EXPECT_FALSE(tower->mIsLive);
    // The update before this one ends the live state; one more is run before the walls and rings
    // are checked.
    tower->update();
    for (u32 i = 0; i < uGh30::kWallNum; ++i) {
        EXPECT_TRUE(walls[i]->mIsBreakReq);
        EXPECT_EQ(tower->mpWall[i], nullptr);
        EXPECT_FALSE(tower->mpCoreRing[i]->mIsMove);
    }
    for (uOmEvRing* ring : tower->mpWepRing)
        EXPECT_FALSE(ring->mIsMove);
}

TEST_F(Gh30Test, twoGiveRequestsAreServedOnConsecutiveFramesAndAnUnservableOneIsDropped) {
    uGh30* tower = build();
    uRg42* mech = addMech();
    // One request is served per update, lower index first. Request 0 moves a uWp49 from the first
    // ring to the mech's slot 4, request 1 a uWp4A from the second ring to slot 5.
    tower->mIsWepGiveReq[0] = tower->mIsWepGiveReq[1] = true;
    tower->update();
    EXPECT_FALSE(tower->mIsWepGiveReq[0]);
    EXPECT_TRUE(tower->mIsWepGiveReq[1]) << "waits for the next frame";
    EXPECT_EQ(tower->mpWepRing[0]->mpWp[0], nullptr) << "the first ring's first spread gun";
    EXPECT_NE(zeCast<uWp49>(mech->mpWp[4]), nullptr);
    tower->update();
    EXPECT_FALSE(tower->mIsWepGiveReq[1]);
    EXPECT_NE(zeCast<uWp4A>(mech->mpWp[5]), nullptr);
    EXPECT_EQ(tower->mpWepRing[1]->mpWp[0], nullptr);

    // The second ring has one fixed gun left; after it no ring holds one.
    for (u32 k = 0; k < 2; ++k) {
        tower->mIsWepGiveReq[1] = true;
        tower->update();
        EXPECT_FALSE(tower->mIsWepGiveReq[1]) << k;
    }
    EXPECT_EQ(tower->mpWepRing[1]->mpWp[2], nullptr);

    // Without a target the requests stay.
    mech->setState(cUnit::StateDying);
    tower->mIsWepGiveReq[0] = true;
    tower->update();
    EXPECT_TRUE(tower->mIsWepGiveReq[0]);
}

TEST_F(Gh30Test, shotOrdersOutsideTheRingsOrToMissingRingsDoNothing) {
    uGh30* tower = build();
    // 5 and 2 are the last valid indices; 6 and 3 further down are the first ones past the end.
    tower->orderCoreRingShot(5);
    tower->orderWepRingShot(2);
    EXPECT_TRUE(tower->mpCoreRing[5]->mIsWepShotReq);
    EXPECT_TRUE(tower->mpWepRing[2]->mIsWepShotReq);
    tower->mpCoreRing[0] = nullptr;
    tower->orderCoreRingShot(0);
    // 0xFFFFFFFF is what -1 becomes as an unsigned index, so the range check has to hold for it as
    // well.
    for (u32 index : {100u, 0xFFFFFFFFu}) {
        tower->orderCoreRingShot(index);
        tower->orderWepRingShot(index);
    }
    tower->orderCoreRingShot(6);
    tower->orderWepRingShot(3);
    // A bad index must not reach a neighbour either, so rings that got no order are checked for
    // stray requests.
    EXPECT_FALSE(tower->mpWepRing[0]->mIsWepShotReq || tower->mpWepRing[1]->mIsWepShotReq);
    EXPECT_FALSE(tower->mpCoreRing[1]->mIsWepShotReq);
    auto* gun = zeCast<uWeapon>(uCharacter::create(4, 0x49, 0, 0));
    tower->attachWeapon(tower->mpWepRing[0], 4, gun);
    tower->attachWeapon(nullptr, 0, gun);
    EXPECT_EQ(gun->mpHolderLink, nullptr);
    // Neither attach call took the gun, as its null holder link shows, so the test still owns it
    // and deletes it.
    delete gun;
}

TEST_F(Gh30Test, aChainThatStopsAtTheWallsHalfSetGivesBackEverySetItTook) {
    writeCommon();
    // With the model present and the collision absent, the wall's load fails halfway, after the
    // common files were available. The rings come later in the chain, so their set has to stay
    // empty as well.
    writeModel("model\\om\\om0003\\om0003");  // the wall's collision is missing
    EXPECT_FALSE(uGh30::requestResources());
    EXPECT_EQ(uGh30::sResMan.getItem(), nullptr);
    EXPECT_EQ(uOmEvWall::sResMan.getItem(), nullptr) << "no half set of the wall kept";
    EXPECT_EQ(uOmEvRing::sResMan.getItem(), nullptr) << "never requested";
}

}  // namespace
