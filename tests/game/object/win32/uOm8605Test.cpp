/*
 * A block is placed in the air and pushed along its hit vector, and the tests check its speed and
 * when it ends. Most of them set the phase of its jump member by hand to decide whether it counts
 * as airborne or landed, while the last builds a real floor and lets the block fall. Mode handlers
 * are called directly where a whole frame would disturb the values being checked.
 */
#include "uOm8605.h"
#include "../OmTestRig.h"
#include "CollisionTestSupport.h"
#include "cHit.h"

#include <memory>

class Om8605Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8605\\om8605");
        writeCollision("collision\\om\\om8605\\om8605");
        writeSound("MT\\MT_CONC\\MT_CONC", 1);
    }
    /// A block past its set-up frame, its jump member held in the air.
    uOm8605* block() {
        auto* b = place<uOm8605>({0.0f, 500.0f, 0.0f});
        frame(1);
        EXPECT_TRUE(isOnLine(b));
        return b;
    }
    // A block ends once its jump member reports the ground, so this is set before a step in which
    // it must stay up.
    static void hold(uOm8605& b) { b.mJump.mRno = cJump::PhaseFall; }
};

TEST_F(Om8605Test, thePushFollowsTheHitVectorTimesThreeAndAZeroVectorStaysUnnormalised) {
    struct Case {
        ZeVector3 mVec;
        ZeVector3 mSpd;
    };
    // The second vector has length 7.07, so its z share is -0.7071 and times three gives -2.1213.
    // The last one is too short to be normalised and is only multiplied, 1e-8 to 3e-8; normalising
    // it would give 3.
    const Case cases[] = {
        {{2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}},
        {{0.0f, 5.0f, -5.0f}, {0.0f, 0.0f, -2.1213203f}},
        {{}, {}},
        {{1e-8f, 0.0f, 0.0f}, {3e-8f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        uOm8605* b = block();
        ASSERT_NE(b->mHit.mpDmgInfo, nullptr);
        b->mHit.mpDmgInfo->DmgVec = c.mVec;
        hold(*b);
        frame(1);
        EXPECT_NEAR(b->mSpd.x, c.mSpd.x, 1e-6f) << c.mVec.x << " " << c.mVec.y << " " << c.mVec.z;
        EXPECT_NEAR(b->mSpd.z, c.mSpd.z, 1e-6f) << c.mVec.x << " " << c.mVec.y << " " << c.mVec.z;
        EXPECT_TRUE(b->mStatus & uCharacter::StatusDeathAction);
        // The block must be off the manager's line before it is deleted, or the line would keep a
        // pointer to freed memory.
        sUnit::spInstance->removeUnit(b);
        delete b;
    }
    // Built but never placed, so it has no hit record and the direction falls back to straight up.
    uOm8605 unbound;
    EXPECT_EQ(unbound.pushDirection(), ZeVector3(0.0f, 1.0f, 0.0f)) << "without a hit record";
}

TEST_F(Om8605Test, aBlockEndsOnceItLandsAndADamageReactionLiftsIt) {
    uOm8605* b = block();
    hold(*b);
    frame(1);
    EXPECT_EQ(b->mSpd.x, 0.0f);
    EXPECT_EQ(b->mSpd.z, 0.0f);
    hold(*b);
    frame(1);
    EXPECT_TRUE(isOnLine(b)) << "still in the air";
    b->mJump.mRno = cJump::PhaseGround;
    frame(2);
    EXPECT_FALSE(isOnLine(b) && b->getState() == cUnit::StateAlive) << "landed";

    uOm8605* r = block();
    r->mHit.mpDmgInfo->DmgVec = {0.0f, 0.0f, 4.0f};
    hold(*r);
    frame(1);
    r->mSpd.y = -7.0f;
    r->mRno1 = 3;
    r->mRno2 = 0;
    hold(*r);
    // Called directly rather than through a frame, so no other step changes the vertical speed
    // between setting and checking it: -7 + 20 = 13.
    r->modeHandler3();
    EXPECT_FLOAT_EQ(r->mSpd.y, 13.0f) << "the old vertical speed + 20";
    EXPECT_FLOAT_EQ(r->mSpd.z, 3.0f);
    EXPECT_GE(r->mMutekiTimer, 5.0f);
}

TEST_F(Om8605Test, modeFourEndsAtOnce) {
    uOm8605* b = block();
    hold(*b);
    b->mRno1 = 4;
    b->mRno2 = 0;
    b->modeHandler4();
    EXPECT_TRUE(b->mStatus & uCharacter::StatusDeathAction);
    frame(1);
    EXPECT_NE(b->getState(), cUnit::StateAlive);
}

TEST_F(Om8605Test, aBlockOverStageGroundFallsOntoItAndEnds) {
    SbcBuilder floor;
    floor.addPart();
    addFloor(floor, 0, 0, 5000, 0.0f, false, 0x400);
    const auto mesh = std::make_unique<MeshRef>(loadMesh(floor));
    ASSERT_NE(mpMain->getCollision()->addList(mesh->get(), 1, false), nullptr);
    auto* b = spawnFromRecord<uOm8605>({0.0f, 300.0f, 0.0f});
    ASSERT_NE(b, nullptr);
    // The unit may already be deleted once it has ended, so the line is searched by pointer value
    // and the block is read only if it is still found there.
    const auto standing = [b] {
        for (const cUnit* u = sUnit::spInstance->getLine(kSpawnLine).getTop(); u; u = u->getNext()) {
            if (u == b)
                return b->getState() == cUnit::StateAlive;
        }
        return false;
    };
    frame(1);
    u32 frames = 1;
    f32 lastHeight = b->getPos().y;
    while (standing() && frames < 600) {
        // Stored before each step, so after the loop it holds the height of the last frame in
        // which the block was still alive.
        lastHeight = b->getPos().y;
        frame(1);
        ++frames;
    }
    EXPECT_LT(frames, 600u) << "the jump member never reported the ground";
    EXPECT_LT(lastHeight, 50.0f) << "it fell onto the floor before it ended";
    // The lists are emptied before the mesh goes out of scope at the end of the test.
    mpMain->getCollision()->clearLists();
}
