/*
 * Checks how a puppet think turns received state into movement, facing, aim and weapons on a local
 * character. Most tests put the character in a known pose, hand over one `packet`, run `think`
 * once and compare the result with a table row. As the think and the character are shared by all
 * rows of a test, each loop first resets the fields its expectations depend on. The weapon test
 * works with its own fixture, since it needs player characters to hold the weapons.
 */
#include "cThinkNetPuppet.h"
#include "CharacterServicesSupport.h"
#include "ZeClassInfo.h"
#include "uWeapon.h"
#include "uWp00.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace {

// 65536 units make a full turn, so 910 units are just under 5 degrees.
constexpr f32 kUnit = 6.2831853f / 65536.0f;  // radians per turn unit

class PuppetTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        mpChar = running();
        mpChar->mGroup = uCharacter::GroupHuman;
        // The static cast is unchecked, so this id has to name a class derived from
        // cThinkNetPuppet.
        mpThink.reset(static_cast<cThinkNetPuppet*>(cThink::createById(0x1D010000)));
        ASSERT_NE(mpThink, nullptr);
    }
    void TearDown() override {
        mpThink.reset();
        CharacterTest::TearDown();
    }
    /// A packet for a `window`-frame interpolation toward `position` facing `yaw` and aiming at `aim`.
    void packet(u32 window, const ZeVector3& position, f32 yaw = 0.0f, const ZeVector3& aim = {}) {
        mpThink->mSmoothWindow = window;
        mpThink->mRecvAim = aim;
        mpThink->pushPosition(position, ZeVector3(0.0f, yaw, 0.0f), 1);
    }
    TestFighter* mpChar = nullptr;
    std::unique_ptr<cThinkNetPuppet> mpThink;  // made and deleted while the main object's heaps exist
};

// The id's second byte selects the group and its third the model: 0x1D03A000 is group 03, model
// A0, and finds cThinkNetPuppetGhA0. An id without a class of its own, such as model 05 of group
// 01, gives null from `findById`. Group records exist but their `create` returns null.
TEST_F(PuppetTest, leavesAreFoundByGroupAndModelAndTheGroupsAreAbstract) {
    EXPECT_NE(zeCast<cThinkNetPuppetHM>(mpThink.get()), nullptr);
    const ZeClassInfo* leaf = ZeClassInfo::findById(0x1D03A000);
    ASSERT_NE(leaf, nullptr);
    EXPECT_STREQ(leaf->getName(), "cThinkNetPuppetGhA0");
    EXPECT_NE(ZeClassInfo::findById(0x1D022000), nullptr);  // cThinkNetPuppetRG20
    EXPECT_EQ(ZeClassInfo::findById(0x1D010500), nullptr);
    for (const ZeClassInfo* group : std::initializer_list<const ZeClassInfo*>{
             &cThinkNetPuppet::sClassRecord, &cThinkNetPuppetHM::sClassRecord,
             &cThinkNetPuppetRG::sClassRecord, &cThinkNetPuppetGH::sClassRecord})
        EXPECT_EQ(group->create(), nullptr) << group->getName();
    std::unique_ptr<cThink> mech(cThink::createById(0x1D02E200));
    EXPECT_NE(zeCast<cThinkNetPuppetRG>(mech.get()), nullptr);
    // Objects made through the class record must start on a 32-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(mech.get()) % 32, 0u);
}

// The snap limit grows with the window. The rows fit a squared distance of 100000 per window
// frame: 10 frames give 1000 units and 60 frames about 2449.49. Below the limit the first think
// covers one share of the way, so 999 units over 10 frames move the character by 99.9.
TEST_F(PuppetTest, farTargetsSnapAndNearOnesAreInterpolated) {
    const struct {
        u32 mWindow;
        f32 mDistance;
        bool mSnaps;
    } kCases[] = {{10, 1001.0f, true}, {10, 999.0f, false}, {60, 2449.5f, true}, {60, 2449.4f, false}};
    for (const auto& row : kCases) {
        mpChar->setPos(ZeVector3());
        packet(row.mWindow, ZeVector3(row.mDistance, 0.0f, 0.0f));
        EXPECT_FALSE(mpThink->think(mpChar));
        const f32 expected = row.mSnaps ? row.mDistance : row.mDistance / f32(row.mWindow);
        EXPECT_NEAR(mpChar->getPos().x, expected, 1e-2f) << row.mDistance << " in " << row.mWindow;
    }
}

// The arrival radius lies between 3.6 and 3.8 for humans and between 92 and 93 for creatures.
// Inside it the character is put exactly on the target, which is why positions are compared with
// `==`; outside, it has moved only part of the way.
TEST_F(PuppetTest, arrivingWithinTheRadiusPlacesTheCharacterAndStopsItsWalk) {
    const struct {
        u8 mGroup;
        f32 mDistance;
        bool mPlaced;
    } kCases[] = {{uCharacter::GroupHuman, 3.6f, true},
                  {uCharacter::GroupHuman, 3.8f, false},
                  {uCharacter::GroupCreature, 92.0f, true},
                  {uCharacter::GroupCreature, 93.0f, false}};
    for (const auto& row : kCases) {
        mpChar->mGroup = row.mGroup;
        mpChar->setPos(ZeVector3());
        // Starts from a walk so that a stop shows up as request 0; a character that has not
        // arrived keeps request 1.
        mpChar->requestAction(0, 1);
        packet(10, ZeVector3(0.0f, 0.0f, row.mDistance));
        mpThink->think(mpChar);
        EXPECT_EQ(mpChar->getPos().z == row.mDistance, row.mPlaced) << row.mDistance;
        EXPECT_EQ(mpChar->mActReqNo, row.mPlaced ? actionRequest(0, 0) : actionRequest(0, 1))
            << row.mDistance;
    }
    // Standing, the remaining distance picks a walk or a run.
    for (const auto& [distance, action] : {std::pair{100.0f, u8(2)}, {10.0f, u8(1)}}) {
        mpChar->mGroup = uCharacter::GroupHuman;
        mpChar->setPos(ZeVector3());
        // Request 0 is the standing case, and the loop above leaves action 1 requested.
        mpChar->mActReqNo = 0;
        packet(10, ZeVector3(distance, 0.0f, 0.0f));
        mpThink->think(mpChar);
        EXPECT_EQ(mpChar->mActReqNo, actionRequest(0, action)) << distance;
    }
}

// 100 units over 10 frames make a step of 10. For a self-moving action the think stores that step
// in `mPuppetMovement` and leaves the position alone; otherwise it moves the character itself.
// Mode and action decide together: action 3 moves itself in modes 0 and 3, action 4 in mode 3 does
// not.
TEST_F(PuppetTest, aSelfMovingActionTakesTheStepAsPuppetMovement) {
    const struct {
        u8 mMode;
        u8 mAction;
        bool mIsSelfMove;
    } kCases[] = {{0, 3, true}, {0, 245, true}, {3, 3, true}, {0, 1, false}, {0, 9, false}, {3, 4, false}};
    for (const auto& row : kCases) {
        mpChar->setPos(ZeVector3());
        mpChar->mPuppetMovement = ZeVector3();
        mpChar->requestAction(row.mMode, row.mAction);
        packet(10, ZeVector3(100.0f, 0.0f, 0.0f));
        mpThink->think(mpChar);
        const f32 step = 10.0f;
        // The last three rows expect false after rows that expected true, and the test does not
        // clear the flag between them.
        EXPECT_EQ(mpChar->mIsPuppetMoveInCharacter, row.mIsSelfMove)
            << int(row.mMode) << " " << int(row.mAction);
        EXPECT_NEAR(mpChar->getPos().x, row.mIsSelfMove ? 0.0f : step, 1e-3f) << int(row.mAction);
        EXPECT_NEAR(mpChar->mPuppetMovement.x, row.mIsSelfMove ? step : 0.0f, 1e-3f) << int(row.mAction);
    }
}

// The difference is cut to whole units before it is compared with 910. So 910.4 counts as 910 and
// the received angle is taken as it is, while 911.4 counts as 911 and turns by one step of 910.
// While shooting the step is four times as large, 3640 units or about 20 degrees.
TEST_F(PuppetTest, theFacingTurnsInStepsAboveFiveDegreesAndFasterWhileShooting) {
    const struct {
        f32 mUnits;
        bool mShooting;
        f32 mExpectedUnits;
    } kCases[] = {
        {910.4f, false, 910.4f},  // exactly 910 whole units: left as received
        {911.4f, false, 910.0f},
        {-4000.4f, false, -910.0f},
        {16384.0f, true, 3640.0f},
    };
    for (const auto& row : kCases) {
        mpChar->setAngle(ZeVector3());
        // The packet's target is the origin too, so facing is the only thing left to change.
        mpChar->setPos(ZeVector3());
        mpChar->mShotReq = row.mShooting ? 1 : 0;
        packet(10, ZeVector3(), row.mUnits * kUnit);
        mpThink->think(mpChar);
        EXPECT_NEAR(mpChar->getAngle().y, row.mExpectedUnits * kUnit, 1e-4f) << row.mUnits;
    }
}

// Without shooting, one think moves the aim a tenth of the way, from 100 to 90. With a shot
// requested it reaches the received aim in that same frame.
TEST_F(PuppetTest, theAimBlendsOverTenFramesAndFollowsAtOnceWhileShooting) {
    for (const bool shooting : {false, true}) {
        mpChar->mTargetPos = ZeVector3(100.0f, 0.0f, 0.0f);
        mpChar->mShotReq = shooting ? 1 : 0;
        packet(10, mpChar->getPos(), 0.0f, ZeVector3(0.0f, 0.0f, 0.0f));
        mpThink->think(mpChar);
        EXPECT_NEAR(mpChar->mTargetPos.x, shooting ? 0.0f : 90.0f, 1e-3f) << shooting;
    }
    for (u32 frame = 1; frame < 10; ++frame)
        mpThink->think(mpChar);
    EXPECT_NEAR(mpChar->mTargetPos.x, 0.0f, 1e-3f);
}

// The expected pitch is the angle whose tangent is height over horizontal distance: 57.735 over
// 100 gives 30 degrees. The largest result is 0.7853982, or 45 degrees, which the last row reaches
// although its aim is almost straight up.
TEST_F(PuppetTest, theAimPitchIsCappedAtAQuarterTurnAndSignedByHeight) {
    const struct {
        ZeVector3 mAim;
        f32 mPitch;
    } kCases[] = {
        {{100.0f, 0.0f, 0.0f}, 0.0f},
        {{100.0f, 100.0f, 0.0f}, 0.7853982f},
        {{100.0f, 57.735027f, 0.0f}, 0.5235988f},
        {{100.0f, -57.735027f, 0.0f}, -0.5235988f},
        {{1.0f, 500.0f, 0.0f}, 0.7853982f},
    };
    mpChar->setPos(ZeVector3());
    for (const auto& row : kCases) {
        mpChar->mTargetPos = row.mAim;
        EXPECT_NEAR(mpThink->getAimPitch(mpChar), row.mPitch, 1e-5f) << row.mAim.y;
    }
}

class PuppetWeaponTest : public CharacterServicesTest {};

TEST_F(PuppetWeaponTest, pendingWeaponsHeldByAnotherPlayerAreNotEquipped) {
    TestFighter* sender = makePlayer(0);
    TestFighter* other = makePlayer(1);
    TestFighter* puppet = running();
    puppet->mGroup = uCharacter::GroupHuman;
    std::unique_ptr<cThinkNetPuppet> think(static_cast<cThinkNetPuppet*>(cThink::createById(0x1D010000)));
    ASSERT_NE(think, nullptr);
    // Player 0 is the peer, so `sender` is the character whose weapons this think may take over.
    think->mMsgPlNo = 0;
    // Weapons on the item line, which the unit manager deletes with the test's main object.
    const auto weapon = [] {
        auto* made = new uWp00;
        EXPECT_TRUE(sUnit::spInstance->addUnit(13, made));
        return made;
    };
    uWp00* mine = weapon();
    uWp00* theirs = weapon();
    uWp00* loose = weapon();
    mine->setParent(sender, -1);
    theirs->setParent(other, -1);
    // The pending index is not always the equipped one: entry 1 ends up in `mpWp[1]`, but entry 2
    // ends up in `mpWp[7]`.
    think->mpPendingWeapon[0] = theirs;
    think->mpPendingWeapon[1] = loose;
    think->mpPendingWeapon[2] = mine;
    think->think(puppet);
    EXPECT_EQ(puppet->mpWp[0], nullptr) << "held by player 1, not this think's peer";
    EXPECT_EQ(puppet->mpWp[1], loose) << "no player holds it";
    EXPECT_EQ(puppet->mpWp[7], mine) << "held by the peer's own character";
    // A refused weapon is dropped from the list as well, so it is not tried again on a later
    // frame.
    for (const uCharacter* pending : think->mpPendingWeapon)
        EXPECT_EQ(pending, nullptr);
}

}  // namespace
