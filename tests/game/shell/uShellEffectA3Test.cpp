/*
 * Steps blast shells by hand, one moveShell call per frame, and checks their radius, position,
 * attack node and return value. The cases start from a common parameter row and change its speed
 * or timer where that decides the outcome. Contacts are staged by writing into the attack node
 * between two steps, or by calling the hit handler directly. A false return marks the end of a
 * blast, and a chaining blast leaves its follow-up wave in that same step.
 */
#include "uShellEffectA3.h"

#include "EffectUnitSupport.h"
#include "UnitLineSupport.h"
#include "aVelderGame.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "uCharacter.h"
#include "uOmDoors.h"

#include <vector>

namespace {

/// The enemy think's blast row: type 9, timer 5, radius 20, speed 230, acceleration 5.
cShellA3Param thinkRow() {
    // Value initialisation zeroes the fields not set below. A blast hands back the very address it
    // was given, so the row has to outlive it.
    cShellA3Param r{};
    r.mParam.Point = 2400;
    r.mParam.ShrinkPoint = 3000;
    r.mParam.BlownPoint = 3500;
    r.mParam.HitStopTimer = 5;
    r.mParam.HitBackTimer = 5;
    r.mParam.HitBackSpeed = 10.0f;
    r.mParam.MutekiTimer = 20;
    r.mParam.Attribute = 0x2;
    r.mParam.DestructionLevel = 4;
    r.mMoveTimer = 5.0f;
    r.mHitRadius = 20.0f;
    r.mSpeed = 230.0f;
    r.mAcceleration = 5.0f;
    return r;
}

cUnit* lastShell() { return lastOnLine(17); }

}  // namespace

class ShellEffectA3Test : public EffectUnitTest {};

TEST_F(ShellEffectA3Test, theRadiusArgumentReplacesTheRowsUnlessItIsMinusOne) {
    const cShellA3Param row = thinkRow();
    // The value -1 selects the row's radius of 20, while 0 counts as a real size and is not read
    // as unset.
    const struct { f32 mArgument, mRadius; } cases[] = {{-1.0f, 20.0f}, {0.0f, 0.0f}, {35.0f, 35.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mArgument);
        uShellEffectA3 blast({}, {}, nullptr, nullptr, &row, 9, 0, 0, c.mArgument);
        EXPECT_FLOAT_EQ(blast.getRadius(), c.mRadius);
        EXPECT_EQ(blast.getRow(), &row);
        EXPECT_EQ(blast.getAttackNode()->mShape, cHitTree::Node::ShapeSphere);
        EXPECT_EQ(blast.getAttackNode()->mAttr & 0x20, 0x20u) << "spreading types push outward";
    }
}

TEST_F(ShellEffectA3Test, aSpreadingBlastGrowsByItsAcceleratingSpeedAndEndsTheFrameAfterItsTimer) {
    const cShellA3Param row = thinkRow();
    uShellEffectA3 blast({0, 0, 0}, {0, 0, 0}, nullptr, nullptr, &row, 9, 0, 0, -1.0f);
    std::vector<f32> radii;
    // The limit of 10 is tested first, so a blast that failed to end would fail the comparison
    // below instead of looping for ever.
    while (radii.size() < 10 && blast.moveShell())
        radii.push_back(blast.getRadius());
    // Growth comes before the first reading, so the start radius is not listed: 20 + 230 = 250,
    // then + 235 = 485, + 240 = 725, + 245 = 970 and + 250 = 1220. Timer 5 gives five live frames,
    // and the sixth call returns false.
    EXPECT_EQ(radii, (std::vector<f32>{250.0f, 485.0f, 725.0f, 970.0f, 1220.0f}));
    EXPECT_EQ(blast.getPos(), ZeVector3()) << "a spreading blast stays put";
}

TEST_F(ShellEffectA3Test, straightBlastsTravelTheirDirectionAndAZeroDirectionDoesNotMove) {
    cShellA3Param row = thinkRow();
    row.mSpeed = 100.0f;
    row.mAcceleration = 0.0f;
    // The second argument is a point to aim at: the 500 between the points is reduced to unit
    // length, so one frame covers the speed of 100.
    uShellEffectA3 moving({0, 0, 0}, {0, 0, 500}, nullptr, nullptr, &row, 0, 0, 0, -1.0f);
    ASSERT_TRUE(moving.moveShell());
    EXPECT_EQ(moving.getPos(), ZeVector3(0, 0, 100));
    EXPECT_EQ(moving.getAttackNode()->mShape, cHitTree::Node::ShapeCapsule);
    uShellEffectA3 still({5, 5, 5}, {5, 5, 5}, nullptr, nullptr, &row, 0, 0, 0, -1.0f);
    EXPECT_EQ(still.getDir(), ZeVector3()) << "left unnormalised";
    ASSERT_TRUE(still.moveShell());
    EXPECT_EQ(still.getPos(), ZeVector3(5, 5, 5));
}

TEST_F(ShellEffectA3Test, anExpiredChainBlastLeavesAPushWaveThatNeverChainsAndDealsNothing) {
    cShellA3Param row = thinkRow();
    row.mMoveTimer = 0.0f;
    cUnit* before = lastShell();
    // The 1 before the radius turns chaining on. With the timer at 0 the blast ends before it
    // grows, so the wave takes over 77 and not 77 + 230 = 307.
    uShellEffectA3 blast({10, 0, 0}, {10, 0, 0}, nullptr, nullptr, &row, 9, 0, 1, 77.0f);
    blast.mControlStatus = 3;
    EXPECT_FALSE(blast.moveShell()) << "a timer of 0 ends at once";
    auto* wave = zeCast<uShellEffectA3>(lastShell());
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(static_cast<cUnit*>(wave), before);
    EXPECT_EQ(wave->mShellType, 1);
    EXPECT_EQ(wave->mIsChain, 0);
    EXPECT_FLOAT_EQ(wave->getRadius(), 77.0f) << "the size the blast reached";
    EXPECT_EQ(wave->getRow(), &uShellEffectA3::kChainRows[0]);
    EXPECT_EQ(wave->getRow()->mParam.Point, 0);
    EXPECT_EQ(wave->getAttackNode()->mGroup, reinterpret_cast<uintptr_t>(&blast)) << "the expired blast";
    EXPECT_EQ(wave->mControlStatus, 3);
    EXPECT_EQ(wave->getPos(), ZeVector3(10, 0, 0));
}

TEST_F(ShellEffectA3Test, aFollowBlastLastsWhileItsOwnerKeepsTheMaskedBitAndRenewsItsIdEveryTenFrames) {
    cShellA3Param row = thinkRow();
    // Long enough not to run out within the test, so the zone ends through its owner's flag: 2 & 2
    // keeps it, 1 & 2 is 0 and drops it.
    row.mMoveTimer = 10000.0f;
    uCharacter owner;
    owner.mSynchroFlag = 2;
    uShellEffectA3 zone({}, {0, 50, 0}, &owner, &owner, &row, 2, 2, 0, -1.0f);
    u32 ids = 0, last = zone.getAttackNode()->mUniqueID;
    for (u32 frame = 0; frame < 30; ++frame) {
        ASSERT_TRUE(zone.moveShell()) << frame;
        // Adds 1 for a changed id. Thirty consecutive timer values hold exactly three multiples of
        // 10, wherever in the step the timer is lowered.
        ids += zone.getAttackNode()->mUniqueID != last;
        last = zone.getAttackNode()->mUniqueID;
    }
    EXPECT_EQ(ids, 3u) << "frames whose timer is a multiple of 10";
    EXPECT_EQ(zone.getPos(), ZeVector3(0, 50, 0)) << "carried at the owner's position plus the offset";
    owner.mSynchroFlag = 1;
    EXPECT_FALSE(zone.moveShell()) << "the owner dropped the zone";
}

TEST_F(ShellEffectA3Test, stopOnContactAndTypesPastTheTableEndTheBlast) {
    const cShellA3Param row = thinkRow();
    uShellEffectA3 blast({}, {}, nullptr, nullptr, &row, 9, 0, 0, -1.0f);
    blast.mIsStopOnContact = 1;
    ASSERT_TRUE(blast.moveShell());
    // The row's timer of 5 still has frames left, so the staged contact is what ends the blast on
    // this second step.
    blast.getAttackNode()->mActiveOld = true;
    blast.getAttackNode()->mResult = true;
    EXPECT_FALSE(blast.moveShell()) << "the frame after its first contact";
    for (const u8 type : {u8(19), u8(200), u8(255)}) {
        SCOPED_TRACE(int(type));
        uShellEffectA3 odd({}, {}, nullptr, nullptr, &row, type, 0, 0, -1.0f);
        EXPECT_EQ(odd.getAttackNode()->mShape, cHitTree::Node::ShapeCapsule);
        EXPECT_FALSE(odd.moveShell());
    }
}

TEST_F(ShellEffectA3Test, aType12SceneHitRequestsItsContactEffectOnStage0x211Only) {
    ASSERT_NE(load(sVelderEffect::getFilePath(0x400007E), {element()}), nullptr);
    const struct {
        u8 mType;
        u32 mStage;
        bool mEffect;
    } cases[] = {{12, 0x211, true}, {12, 0x210, false}, {9, 0x211, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        // The stage number sits above the low byte, so 0x211 is stored as 0x21100. The value is
        // static and outlives the test, hence the reset after the loop.
        aVelderGame::mMissionStageNo = c.mStage << 8;
        cShellA3Param row = thinkRow();
        uShellEffectA3 blast({0, 0, 0}, {0, 0, 100}, nullptr, nullptr, &row, c.mType, 0, 0, -1.0f);
        blast.onHitGeometry({10, 0, 20}, {0, 1, 0}, 0, 1);
        u32 spawned = 0;
        while (cUnit* unit = sUnit::spInstance->getLine(18).getTop()) {
            EXPECT_EQ(static_cast<uVelderEffectEdit*>(unit)->getPos(), ZeVector3(10, 0, 20));
            ++spawned;
            // Taken off the line before the delete, so the line does not keep a freed unit and is
            // empty for the next case.
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        EXPECT_EQ(spawned, c.mEffect ? 1u : 0u);
    }
    aVelderGame::mMissionStageNo = 0;
}

TEST_F(ShellEffectA3Test, aType11WaveEndsOnTheSceneAndOnADoorObjectOnlyWithAMask) {
    uOm8317 door;
    uCharacter fighter;
    const struct {
        const char* mName;
        u8 mMask;
        bool mIsContact;
        bool mIsScene;
        cUnit* mpStruck;
        bool mIsAlive;
    } cases[] = {
        {"no contact", 2, false, false, nullptr, true},
        {"the scene", 0, true, true, nullptr, false},
        {"a door object without a mask: struck, not stopped", 0, true, false, &door, true},
        {"a door object with a mask", 2, true, false, &door, false},
        {"a fighter with a mask", 2, true, false, &fighter, true},
        {"a damage node without a unit", 2, true, false, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        const cShellA3Param row = thinkRow();
        uShellEffectA3 wave({0, 0, 0}, {0, 0, 100}, nullptr, nullptr, &row, 11, c.mMask, 0, -1.0f);
        ASSERT_TRUE(wave.moveShell());
        const ZeVector3 pos = wave.getPos();
        cHitTree::Node* node = wave.getAttackNode();
        cHitTree::Node damage;
        damage.mpUnit = c.mpStruck;
        node->mActiveOld = true;
        node->mResult = c.mIsContact;
        node->getAtckParam()->mScrHitFlag = c.mIsScene;
        node->getAtckParam()->mpDmgNode = &damage;
        EXPECT_EQ(wave.moveShell(), c.mIsAlive);
        if (c.mIsAlive) {
            EXPECT_GT(wave.getPos().z, pos.z) << "flies on straight";
        }
        // The damage node is declared after the wave and so destroyed before it. Clearing the
        // pointer keeps the wave from holding a dead node during its own destruction.
        node->getAtckParam()->mpDmgNode = nullptr;
    }
}
