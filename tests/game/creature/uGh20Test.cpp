/*
 * Exercises the uGh20 turret and the uGh21 structure it pairs with: aiming, shooting, pairing,
 * sounds, damage, death and resource loading. The fixture writes the files both classes load; a
 * test then either builds a unit off the lines and calls single methods on it, or places one and
 * lets frame() run it. Results are read from joints, status fields and the records behind
 * takeSounds() and takeEffects(), which empty as they are read, so a test drains them before the
 * step it measures. Units left on the shared lines are cleared in TearDown().
 */
#include "uGh20.h"
#include "GameMath.h"
#include "GameShared.h"
#include "GharlRig.h"
#include "TestGharl.h"
#include "sMain.h"
#include "uGh21.h"
#include "uShellEffect00.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Row 2 of the matrix is the rotated z axis, the way the joint points. The angle is signed and in
// degrees: 0 along +z, 90 along +x.
f32 yawOf(const ZeQuaternion& q) {
    const ZeVector3 z = quatToMatrix(q).row(2);
    return std::atan2(z.x, z.z) * kDegreesPerRadian;
}

// Measures the z axis against its horizontal length instead of z alone, so the result doesn't
// change with yaw; an axis along (0, 1, 1) gives 45 degrees, and upward is positive.
f32 pitchOf(const ZeQuaternion& q) {
    const ZeVector3 z = quatToMatrix(q).row(2);
    return std::atan2(z.y, std::sqrt(z.x * z.x + z.z * z.z)) * kDegreesPerRadian;
}

/// The turret and the structure over their own files: the turret's model has the yaw joint 10 above the
/// root, the pitch joint 10 above it and the muzzle 50 ahead of the pitch joint.
class Gh20Test : public GharlResourceTest {
protected:
    void SetUp() override {
        GharlResourceTest::SetUp();
        // Each joint's parent is the one before it, and 0xFF marks the root as having none. The
        // offsets add up along the chain, so with nothing turned the pitch joint is 20 high and
        // the muzzle lies at (0, 20, 50); the aim tests below rely on that height.
        writeJointModel("model\\gh\\gh20\\gh20", {0xFF, 0, 1, 2},
                        {ZeVector3(), ZeVector3(0.0f, 10.0f, 0.0f), ZeVector3(0.0f, 10.0f, 0.0f),
                         ZeVector3(0.0f, 0.0f, 50.0f)});
        writeCollision("collision\\gh\\gh20\\gh20");
        mpOwn20 = writeSound("GH\\GH_2000\\GH_2000", 8);
        writeModel("model\\gh\\gh21\\gh21");
        writeCollision("collision\\gh\\gh21\\gh21");
        mpOwn21 = writeSound("GH\\GH_2100\\GH_2100", 8);
        // The last argument stays above the highest sound number a test expects from the bank: 25
        // here against 32, and 85 against 96 in the next one.
        mpWeapon = writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 32);
        mpMech = writeSound("RG_COMMON\\RG_COMMON", 96);
        writeEffects({0x600005B, 0x2000052, 0xB, 0x7, 0x600005C, 0x1});
        writeSound("SH\\SH_0242\\SH_0242", 8);  // the shell type's set
        writeEffects({0x0B000001, 0x03000033, 0x04000172, 0x04000173});
    }
    void TearDown() override {
        takeEffects(kShellLine);
        // The top is fetched again on each pass because a next pointer kept across remove() could
        // be stale. The line has to be empty before the base fixture takes its own state down.
        while (cUnit* unit = sUnit::spInstance->getLine(kCharLine).getTop())
            remove(unit);
        GharlResourceTest::TearDown();
    }
    /// A live turret with its model bound, its joints placed, not on a line.
    std::unique_ptr<uGh20> turret() {
        // The caller owns the unit. Since it's on no line, frame() doesn't update it, and a test
        // decides exactly how many times each routine runs.
        auto unit = std::make_unique<uGh20>();
        unit->setState(cUnit::StateAlive);
        cResMan set;
        // The model comes through a set local to this helper, so uGh20::sResMan isn't involved.
        // The chain stops at the first step that fails, and the test then reports it.
        EXPECT_TRUE(set.create(0) && set.setModel("model\\gh\\gh20\\gh20") && set.applyModel(unit.get()));
        set.release();
        pose(*unit);
        return unit;
    }
    // Local matrices come first because the world matrices are built from them. Call this after
    // changing a joint's mQuat, or mWorldMat still shows the old rotation.
    static void pose(uGh20& unit) {
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
    }
    // Puts a living unit straight on the character line without running its start routine, with
    // just the fields that identify it filled in. The id byte comes from the class record:
    // 0x03210000 shifted right by 16 is 0x0321, which is cut to 0x21. TearDown() removes the unit.
    template <class T>
    T* onCharLine(u32 pairing) {
        auto* unit = new T;
        unit->setState(cUnit::StateAlive);
        unit->mGroup = uCharacter::GroupCreature;
        unit->mId = u8(T::sClassRecord.getId() >> 16);
        unit->mUserWork[uGh20::kPairWord] = pairing;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kCharLine, unit));
        return unit;
    }
    // Counts only the units that cast to uShellEffect00, because the line can hold effects of
    // other classes too.
    static u32 shellNum() {
        u32 n = 0;
        for (const cUnit* u = sUnit::spInstance->getLine(kShellLine).getTop(); u; u = u->getNext())
            n += zeCast<uShellEffect00>(u) ? 1 : 0;
        return n;
    }

    rSoundRequest* mpOwn20 = nullptr;
    rSoundRequest* mpOwn21 = nullptr;
    rSoundRequest* mpWeapon = nullptr;
    rSoundRequest* mpMech = nullptr;
};

// Runs without the fixture, so both constructors have to work with no resource files written.
TEST(Gh20, bothClassesTakeTheirRecordsAndRefuseTheHitBack) {
    const auto turret = std::make_unique<uGh20>();
    const auto structure = std::make_unique<uGh21>();
    EXPECT_EQ(uGh20::sClassRecord.getId(), 0x03200000u);
    EXPECT_EQ(uGh21::sClassRecord.getId(), 0x03210000u);
    EXPECT_EQ(structure->mLifeMax, 1200.0f);
    EXPECT_EQ(structure->mEnergyMax, 120.0f);
    EXPECT_EQ(turret->getBlendNum(), 0u);
    EXPECT_EQ(structure->getBlendNum(), 1u);
    for (const uGharl* unit :
         {static_cast<const uGharl*>(turret.get()), static_cast<const uGharl*>(structure.get())}) {
        EXPECT_FALSE(unit->acceptsHitBack());
        EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseOff));
        EXPECT_EQ(unit->mUCharFlag1 & (1u << 5), 0u);
    }
    EXPECT_EQ(turret->mpPartner, nullptr);
    EXPECT_EQ(turret->getEyeJoint(), uGh20::kPitchJoint);
    EXPECT_EQ(structure->mIsStartSe + structure->mIsHalfLifeSe, 0);
}

TEST(Gh20, theYawStepGrowsFromHalfADegreeFarAwayToOneAndAHalfAtTheTurret) {
    // The points fit 1.5 minus a thousandth of the distance, held at 0.5 or more: 750 gives 0.75,
    // while 1200 would give 0.3 and is raised to 0.5.
    const struct {
        f32 mDistance, mStep;
    } cases[] = {{5000.0f, 0.5f}, {1500.0f, 0.5f}, {1200.0f, 0.5f}, {750.0f, 0.75f}, {0.0f, 1.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(uGh20::getYawStep(c.mDistance), c.mStep, 1e-5f) << c.mDistance;
}

TEST_F(Gh20Test, theYawJointTurnsByTheStepOfTheTargetsDistance) {
    auto unit = turret();
    uModel::Joint* yaw = unit->getJoint(uGh20::kYawJoint);
    ASSERT_NE(yaw, nullptr);
    // Any non-null target will do here, so the turret serves as its own; the direction comes from
    // mTargetPos.
    unit->mpTarget = unit.get();
    // Both targets lie 90 degrees to the side, too far for three steps to reach, so each call
    // makes a full step. The far one gives 0.5 degrees a call; the near one is about 22.4 away and
    // gives about 1.48. The height counts towards the distance.
    for (const ZeVector3 target : {ZeVector3(5000.0f, 0.0f, 0.0f), ZeVector3(10.0f, 20.0f, 0.0f)}) {
        yaw->mQuat = ZeQuaternion::identity();
        pose(*unit);
        unit->mTargetPos = target;
        const f32 step = uGh20::getYawStep(length(target));
        for (u32 frame = 1; frame <= 3; ++frame) {
            unit->aimYaw();
            pose(*unit);
            EXPECT_NEAR(yawOf(yaw->mQuat), step * f32(frame), 1e-3f) << target.x << " frame " << frame;
        }
    }
    yaw->mQuat = ZeQuaternion::identity();
    // mTargetPos still holds the last position, so the null target alone has to stop the turn.
    unit->mpTarget = nullptr;
    unit->aimYaw();
    EXPECT_EQ(yawOf(yaw->mQuat), 0.0f) << "no target, no turn";
}

TEST_F(Gh20Test, thePitchJointStaysWithinZeroAndSeventyFiveDegrees) {
    auto unit = turret();
    uModel::Joint* pitch = unit->getJoint(uGh20::kPitchJoint);
    ASSERT_NE(pitch, nullptr);
    unit->mpTarget = unit.get();
    const struct {
        ZeVector3 mTarget;
        // Angles are taken from the pitch joint at height 20. The first two targets lie about 89
        // degrees up and down and are held at the limits; the third is 1000 above the joint and
        // 1000 ahead, which makes 45.
        f32 mPitch;
    } cases[] = {{{0.0f, 5000.0f, 100.0f}, 75.0f},
                 {{0.0f, -5000.0f, 100.0f}, 0.0f},
                 {{0.0f, 1020.0f, 1000.0f}, 45.0f}};
    for (const auto& c : cases) {
        pitch->mQuat = ZeQuaternion::identity();
        unit->mTargetPos = c.mTarget;
        f32 highest = 0.0f, lowest = 0.0f;
        // At a degree a call, 120 calls are more than the 75 the longest swing needs. The extremes
        // are kept on each call because the final angle alone wouldn't show an overshoot on the
        // way.
        for (u32 frame = 0; frame < 120; ++frame) {
            unit->aimPitch();
            pose(*unit);
            highest = std::max(highest, pitchOf(pitch->mQuat));
            lowest = std::min(lowest, pitchOf(pitch->mQuat));
        }
        EXPECT_NEAR(pitchOf(pitch->mQuat), c.mPitch, 0.6f) << c.mTarget.y;
        EXPECT_LE(highest, 75.001f);
        EXPECT_GE(lowest, 0.0f);
    }
    pitch->mQuat = ZeQuaternion::identity();
    unit->mTargetPos = ZeVector3(0.0f, 5000.0f, 100.0f);
    unit->aimPitch();
    pose(*unit);
    EXPECT_NEAR(pitchOf(pitch->mQuat), 1.0f, 1e-3f) << "a degree a call";
}

TEST_F(Gh20Test, theShotWaitsUntilTheTurretIsAimedWithinFifteenDegrees) {
    auto unit = turret();
    unit->mpTarget = unit.get();
    const struct {
        ZeVector3 mTarget;
        bool mIsAimed;
    } cases[] = {{{0.0f, 20.0f, 1000.0f}, true},
                 {{std::tan(14.0f / kDegreesPerRadian) * 1000.0f, 20.0f, 1000.0f}, true},
                 {{std::tan(16.0f / kDegreesPerRadian) * 1000.0f, 20.0f, 1000.0f}, false},
                 {{0.0f, 20.0f, -1000.0f}, false}};
    for (const auto& c : cases) {
        unit->mTargetPos = c.mTarget;
        EXPECT_EQ(unit->isAimed(), c.mIsAimed) << c.mTarget.x << "," << c.mTarget.z;
    }

    auto* placed = static_cast<uGh20*>(place(new uGh20));
    frame();
    placed->mpTarget = placed;
    placed->mTargetPos = placed->getPos() + ZeVector3(0.0f, 20.0f, -1000.0f);
    placed->mShotReq = 1;
    // At this distance the yaw step is about 0.5 degrees, so three frames barely turn the turret,
    // and the target moved to the front afterwards is within the limit at once.
    frame(3);
    EXPECT_EQ(placed->mShotReq & 1, 1) << "behind: the bit waits";
    EXPECT_EQ(shellNum(), 0u);
    placed->mTargetPos = placed->getPos() + ZeVector3(0.0f, 20.0f, 1000.0f);
    frame();
    EXPECT_EQ(placed->mShotReq & 1, 0);
    EXPECT_EQ(shellNum(), 1u);
    // Fired from the muzzle, 1000 along the pitch joint's aim turned by at most 2 degrees each way.
    const uShellEffect00* shell = nullptr;
    for (const cUnit* u = sUnit::spInstance->getLine(kShellLine).getTop(); u && !shell; u = u->getNext())
        shell = zeCast<uShellEffect00>(u);
    ASSERT_NE(shell, nullptr);
    const ZeVector3 muzzle = placed->getJoint(uGh20::kMuzzleJoint)->mWorldMat.row(3);
    const ZeVector3 aim = normalize(placed->getJoint(uGh20::kPitchJoint)->mWorldMat.row(2));
    EXPECT_LT(length(shell->mStartPos - muzzle), 1.0f) << "the muzzle as it stood at the shot";
    const ZeVector3 reach = shell->mTargetPos - shell->mStartPos;
    EXPECT_NEAR(length(reach), 1000.0f, 1.0f);
    // Two turns of 2 degrees at right angles combine to about 2.83, and the extra 0.5 is
    // tolerance. The dot product is capped at 1 because rounding could push it above, where acos
    // gives no number.
    EXPECT_LE(std::acos(std::min(1.0f, dot(normalize(reach), aim))) * kDegreesPerRadian,
              2.0f * std::sqrt(2.0f) + 0.5f);
}

TEST_F(Gh20Test, theTurretPairsWithTheLastStructureOfItsNumberAndShowsTheLinkOnce) {
    auto* other = onCharLine<uGh21>(7);
    auto* first = onCharLine<uGh21>(3);
    auto* last = onCharLine<uGh21>(3);
    auto* dead = onCharLine<uGh21>(3);
    // The dying structure has the right number and was added last, so the search has to check the
    // state as well as the number.
    dead->setState(cUnit::StateDying);
    (void)other;
    auto unit = turret();
    unit->mUserWork[uGh20::kPairWord] = 3;
    EXPECT_EQ(unit->findPartner(), last);
    unit->mUserWork[uGh20::kPairWord] = 9;
    EXPECT_EQ(unit->findPartner(), nullptr) << "no structure of that number";
    last->setState(cUnit::StateDying);
    unit->mUserWork[uGh20::kPairWord] = 3;
    EXPECT_EQ(unit->findPartner(), first);

    unit->mpPartner = first;
    // Drops effects gathered so far, so the empty result below speaks for updateCollision() alone.
    takeEffects();
    unit->updateCollision();
    EXPECT_TRUE(takeEffects().empty()) << "the partner does not show yet";
    first->mSynchroFlag |= 1u << 1;
    // Called twice on purpose: the turret's own bit 1 is set once the link is shown, and the
    // second call must not add another effect.
    unit->updateCollision();
    unit->updateCollision();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(0x600005B)});
    EXPECT_NE(unit->mSynchroFlag & (1u << 1), 0u);
    first->setState(cUnit::StateDying);
    unit->updateCollision();
    EXPECT_EQ(unit->mpPartner, nullptr) << "a dead partner is forgotten";
}

TEST_F(Gh20Test, theStructureSwitchesItsLoopOnceBelowHalfLifeAndNotBack) {
    auto* unit = static_cast<uGh21*>(place(new uGh21));
    frame(2);
    ASSERT_EQ(unit->mRno0, uCharacter::RoutineUpdate);
    using Play = std::pair<const cResource*, s32>;
    EXPECT_EQ(takeSounds(), (std::vector<Play>{{mpOwn21, 0}}));
    const struct {
        f32 mLife;
        bool mIsSwitched;
    } steps[] = {{0.51f, false}, {0.49f, true}, {0.60f, false}, {0.30f, false}};
    for (const auto& s : steps) {
        unit->mLife = s.mLife * unit->mLifeMax;
        frame();
        const std::vector<Play> plays = takeSounds();
        EXPECT_EQ(plays == (std::vector<Play>{{mpOwn21, 1}}), s.mIsSwitched) << s.mLife;
    }
    EXPECT_EQ(unit->mIsHalfLifeSe, 1);

    auto* bare = static_cast<uGh21*>(place(new uGh21));
    // Both flags start at 1, the value a finished switch leaves. Only the half-life flag is
    // cleared before the single update() call, so a 1 afterwards must come from that call, even
    // with a maximum of zero.
    bare->mIsStartSe = 1;
    bare->mIsHalfLifeSe = 1;
    frame(2);
    bare->mIsHalfLifeSe = 0;
    bare->mLifeMax = 0.0f;
    bare->update();
    EXPECT_EQ(bare->mIsHalfLifeSe, 1) << "without a maximum the switch comes at once";
}

TEST_F(Gh20Test, theStructureEndsItsLightReactionsAtOnceAndSoundsOnlyForAttackedDamageNodes) {
    auto unit = std::make_unique<uGh21>();
    unit->mRno1 = 3;
    for (u8 action : {1, 2, 3, 4}) {
        unit->mRno2 = action;
        // Set again for each action, since the handler clears it for actions 1 to 3; action 4 has
        // to leave it standing.
        unit->mStatus |= uGharl::kStatusBusy;
        unit->modeHandler3();
        EXPECT_EQ((unit->mStatus & uGharl::kStatusBusy) == 0, action <= 3) << int(action);
    }

    place(new uGh21);  // holds the class's set
    frame(2);
    takeSounds();
    ASSERT_TRUE(unit->mHit.init(unit.get(), 2, true));
    cHitTree::Node* attack = unit->mHit.addNode(cHitTree::Node::TypeContact, 0);
    cHitTree::Node* damage = unit->mHit.addNode(cHitTree::Node::TypeDamage, 0);
    ASSERT_TRUE(attack && damage);
    unit->onHit(attack);
    unit->onHit(damage);
    EXPECT_TRUE(takeSounds().empty()) << "a contact node, and a damage node no attack reached";
    // The sound depends on this link from the damage node to the node that struck it; the same
    // node was silent a moment ago without it.
    damage->getDmgParam()->mpAtckNode = attack;
    unit->onHit(damage);
    using Play = std::pair<const cResource*, s32>;
    EXPECT_EQ(takeSounds(), (std::vector<Play>{{mpMech, 85}}));
}

TEST_F(Gh20Test, bothDeathsBurstAndEndAfterTenFrames) {
    auto* structure = static_cast<uGh21*>(place(new uGh21));
    auto* gun = static_cast<uGh20*>(place(new uGh20));
    frame();
    takeSounds();
    using Play = std::pair<const cResource*, s32>;
    const struct {
        uGharl* mpUnit;
        std::vector<Play> mPlays;
    } cases[] = {{structure, {{mpOwn21, 3}, {mpWeapon, 25}}}, {gun, {{mpOwn20, 4}, {mpWeapon, 25}}}};
    for (const auto& c : cases) {
        // Enters the death routine at its first step and calls the handler directly, so the calls
        // can be counted exactly.
        c.mpUnit->mRno1 = 4;
        c.mpUnit->mRno2 = 0;
        c.mpUnit->mRno3 = 0;
        c.mpUnit->modeHandler4();
        std::vector<Play> plays = takeSounds();
        // The order of the two sounds isn't part of the rule, so both lists are sorted before
        // they're compared.
        std::sort(plays.begin(), plays.end());
        std::vector<Play> expected = c.mPlays;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(plays, expected);
        // With the call above, these make ten calls that leave the unit out of RoutineDie; the
        // eleventh moves it there.
        for (u32 i = 0; i < 9; ++i)
            c.mpUnit->modeHandler4();
        EXPECT_NE(c.mpUnit->mRno0, uCharacter::RoutineDie);
        c.mpUnit->modeHandler4();
        EXPECT_EQ(c.mpUnit->mRno0, uCharacter::RoutineDie);
    }
}

TEST_F(Gh20Test, thePauseRunsTwoSecondsThenStopsTheTurningLoopsAndStaysDisabled) {
    ASSERT_NE(sMain::spInstance, nullptr);
    const f32 step = frameStep();
    ASSERT_GT(step, 0.0f);
    const u32 frames = u32(std::ceil(2.0f * sMain::spInstance->getFps() / step));  // two seconds of frames
    ASSERT_GT(frames, 0u);
    auto unit = turret();
    unit->mIsYawSe = 1;
    unit->mIsPitchSe = 1;
    unit->mRno1 = 0;
    unit->mRno2 = 2;
    unit->mRno3 = 0;
    // The bound is inclusive. With 60 frames, for example, calls 0 to 60 keep both loops running
    // and the next call stops them.
    for (u32 frame = 0; frame <= frames; ++frame) {
        // Cleared before each call, so finding the bit afterwards proves that this very call set
        // it.
        unit->mSynchroFlag = 0;
        unit->modeAction();
        EXPECT_TRUE(unit->mSynchroFlag & 0x2u) << frame;
        EXPECT_EQ(unit->mIsDisabled, 1) << frame;
        ASSERT_TRUE(unit->mIsYawSe && unit->mIsPitchSe) << "still running at " << frame;
    }
    unit->modeAction();
    EXPECT_FALSE(unit->mIsYawSe || unit->mIsPitchSe) << "both turning loops stopped";
    EXPECT_EQ(unit->mIsDisabled, 1) << "the disabled flag stays";
}

TEST_F(Gh20Test, theStandHoldsTheBusyBitTenFramesAtATime) {
    auto unit = std::make_unique<uGh21>();
    unit->mRno1 = 0;
    unit->mRno2 = 0;
    std::vector<u32> cleared;
    for (u32 frame = 0; frame < 25; ++frame) {
        unit->modeAction();
        if (!(unit->mStatus & uGharl::kStatusBusy))
            cleared.push_back(frame);
        // Because the bit is put back after each check, a missing bit was cleared by that call
        // alone. The first clear comes on the twelfth call, index 11, and the next one eleven
        // calls later.
        unit->mStatus |= uGharl::kStatusBusy;  // a think's request would set it again
    }
    EXPECT_EQ(cleared, (std::vector<u32>{11, 22}));
    EXPECT_NE(unit->mSynchroFlag & (1u << 1), 0u) << "the glow kept";
}

// Uses the base fixture because Gh20Test would write the shell's effect files too, and the load
// has to fail at that point.
TEST_F(GharlResourceTest, ATurretWhoseShellSetStopsPartwayGivesBackEveryLoad) {
    writeModel("model\\gh\\gh20\\gh20");
    writeCollision("collision\\gh\\gh20\\gh20");
    rSoundRequest* own = writeSound("GH\\GH_2000\\GH_2000", 8);
    rSoundRequest* weapon = writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 32);
    writeSound("RG_COMMON\\RG_COMMON", 96);
    writeEffects({0x600005B, 0x2000052, 0xB, 0x7});
    rSoundRequest* shell = writeSound("SH\\SH_0242\\SH_0242", 8);  // the shell's effects are missing
    // The counts are taken after the files are written and before the request, so they already
    // include the references the test setup holds.
    const s32 ownRefs = own->getRefCount(), weaponRefs = weapon->getRefCount(),
              shellRefs = shell->getRefCount();
    EXPECT_FALSE(uGh20::requestResources());
    EXPECT_EQ(uGh20::sResMan.getItem(), nullptr);
    EXPECT_EQ(own->getRefCount(), ownRefs);
    EXPECT_EQ(weapon->getRefCount(), weaponRefs) << "the turret's and the shell's loads of the weapon bank";
    EXPECT_EQ(shell->getRefCount(), shellRefs) << "the shell's half set given back";
}

}  // namespace
