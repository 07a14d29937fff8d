/*
 * Checks two props that turn into physics bodies when they break: uOm863b, three pipes that drop
 * with a contact attack, and uOm8649, a block that crumbles into 25 pieces. One fixture writes the
 * assets of both, and standing() places either of them and lets it start. The tests then request
 * mode 3 for a shake or mode 4 for the break, call update() and read bodies, hit nodes and timers.
 * Full frames are run only where the physics step or the lifetime matters.
 */
#include "uOm863b.h"
#include "../OmTestRig.h"
#include "cHit.h"
#include "cHitTree.h"
#include "cThink.h"
#include "uOm8649.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om863bTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // Pipes 1 and 2 hang under pipe 0.
        writeJointModel("model\\om\\om863b\\om863b", {0xFF, 0, 0},
                        {ZeVector3(), ZeVector3(0.0f, 0.0f, 30.0f), ZeVector3(0.0f, 0.0f, -30.0f)});
        // Hit node 1 is the falling pipes' contact attack.
        writeCollision("collision\\om\\om863b\\om863b", 2);
        // This hit file goes to the path that writeCollision was just given, so it must be written
        // second. It makes kAttackNode a contact node, which the attack tests below look up.
        rHit hit;
        hit.resizeNodes(2);
        static_cast<rHit::Node*>(hit.getNode(uOm863b::kAttackNode))->mType = cHitTree::Node::TypeContact;
        writeFile("collision\\om\\om863b\\om863b", "hit", saveBytes(hit));
        char path[64];
        for (u32 k = 0; k < 3; ++k) {
            std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om863b_%02u", k);
            writeBoxLayout(path, {4.0f, 4.0f, 20.0f}, 2.0f);
        }
        writeSound("MT\\MT_HAVOK_PIPE\\MT_HAVOK_PIPE", 1);
        writeModel("model\\om\\om8649\\om8649", 25, false);
        writeCollision("collision\\om\\om8649\\om8649", 4);
        for (u32 k = 0; k < 25; ++k) {
            std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om8649_%02u", k);
            writeBoxLayout(path, {4.0f, 4.0f, 4.0f}, 2.0f);
        }
        writeSound("MT\\MT_CONC\\MT_CONC", 1);
        mpBlockBank = writeSound("OM\\OM_8649\\OM_8649", 13);
        writeEffects({222, 303, 0x05000155});
    }
    // Works for both props. The row in mUserWork[1] must be set before the first frame, when the
    // pipes choose their placement. Dropping the setup sounds lets a test compare the full list of
    // later ones.
    template <class T>
    T* standing(u32 row = 0) {
        T* prop = place<T>(kAt);
        prop->mUserWork[1] = row;
        frame(2);
        EXPECT_TRUE(isOnLine(prop));
        takeSounds();
        return prop;
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    rSoundRequest* mpBlockBank = nullptr;
};

TEST_F(Om863bTest, thePipesStandAtTheirRowWhateverTheSetPosition) {
    // Rows 0 to 5 are taken as they are. A word of 6 or more falls back to row 0 instead of
    // reading past the table, so 0xFFFFFFFF also lands there.
    const struct {
        u32 mWord;
        u32 mRow;
    } cases[] = {{0, 0}, {3, 3}, {5, 5}, {6, 0}, {7, 0}, {0xFFFFFFFF, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWord);
        uOm863b* pipes = standing<uOm863b>(c.mWord);
        const uOm863b::Placement& row = uOm863b::kPlacement[c.mRow];
        EXPECT_LT(length(pipes->getPos() - ZeVector3(row.mX, row.mY, row.mZ)), 0.01f);
        // The table holds degrees and the object holds radians, hence the factor of pi / 180: 90
        // becomes about 1.5708.
        EXPECT_NEAR(pipes->getAngle().y, row.mAngle * 0.017453292f, 1e-4f);
        EXPECT_EQ(pipes->mpHavokBody, nullptr) << "no body before the break";
        EXPECT_TRUE(pipes->mSynchroFlag & 1);
        EXPECT_TRUE(pipes->mObjAdj.getNode(0)->mAttr & 0x800);
        pipes->kill();
        frame(2);
    }
}

TEST_F(Om863bTest, thePipesDropAlongTheObjectsOwnAxesWithTheirAttack) {
    ZeVector3 fallAt0;
    // Row 0 has to come first, because its velocity is the reference for row 3.
    for (u32 row : {0u, 3u}) {
        SCOPED_TRACE(row);
        uOm863b* pipes = standing<uOm863b>(row);
        pipes->requestAction(4, 0);
        pipes->update();
        for (u32 k = 0; k < 3; ++k) {
            ASSERT_NE(pipes->mpPieceBody[k], nullptr) << k;
            EXPECT_EQ(pipes->mpPieceBody[k]->getCollisionListeners().size(), 1u);
        }
        ZeVector3 velocity;
        sHavok::spInstance->getLinearVelocity(velocity, pipes->mpPieceBody[0]);
        if (row == 0) {
            fallAt0 = velocity;
            EXPECT_NEAR(velocity.x, 0.0f, 1e-3f);
            EXPECT_LT(velocity.z, 0.0f);
        } else {
            // Row 3 is turned by a quarter, so the push that ran along z for row 0 must now run
            // along x with the same size. Only sizes are compared, which leaves the direction of
            // the turn open.
            EXPECT_NEAR(std::abs(velocity.x), std::abs(fallAt0.z), 1e-3f) << "turned by 90 degrees";
            EXPECT_NEAR(velocity.z, 0.0f, 1e-3f);
        }
        EXPECT_LT(velocity.y, 0.0f);
        const cHitTree::Node* attack = pipes->mHit.getNode(uOm863b::kAttackNode);
        EXPECT_TRUE(attack->mEntry);
        ASSERT_NE(attack->getAtckParam(), nullptr);
        EXPECT_EQ(attack->getAtckParam()->mParam.Point, 3500);
        EXPECT_FALSE(pipes->mHit.mSleep);
        EXPECT_FALSE(pipes->mObjAdj.mSleep);
        EXPECT_EQ(pipes->mFTimer0, 540.0f);

        // The pipes take the poses their bodies had before the frame's physics step, the hanging two
        // through pipe 0.
        frame(19);
        // The body poses are read before the last frame, since the joints copy them before the
        // world steps. Read afterwards, they would be one physics step ahead of the joints.
        ZeVector3 before[3];
        for (u32 k = 0; k < 3; ++k) {
            ZeQuaternion rotation;
            sHavok::spInstance->getBodyTransform(before[k], rotation, pipes->mpPieceBody[k]);
        }
        frame(1);
        for (u32 k = 0; k < 3; ++k)
            EXPECT_LT(length(pipes->getJoint(k)->mWorldMat.translation() - before[k]), 0.5f) << k;
        pipes->kill();
        frame(2);
    }
}

TEST_F(Om863bTest, theAttackReArmsEveryFiveFramesOnlyWhileTheObjectItselfMoves) {
    uOm863b* pipes = standing<uOm863b>();
    pipes->requestAction(4, 0);
    pipes->update();
    cHitTree::Node* attack = pipes->mHit.getNode(uOm863b::kAttackNode);
    // The cases run in order on the same pipes and share one count. The break's update starts it,
    // four moving updates are too few and the fifth arms the attack. A step of 5 does not count as
    // moving but 6 does, and as the wait has long run out by then, the first step of 6 arms at
    // once.
    const struct {
        const char* mpName;
        f32 mMove;
        u32 mSteps;
        bool mIsArmed;
    } cases[] = {
        {"moving, within the five frames", 10.0f, 4, false},
        {"moving, the fifth frame", 10.0f, 1, true},
        {"still for ten frames", 0.0f, 10, false},
        {"creeping by 5", 5.0f, 10, false},
        {"moving again", 6.0f, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // Cleared by hand so that a set flag can only come from this case's own updates.
        attack->mEntry = false;
        for (u32 s = 0; s < c.mSteps; ++s) {
            // The old position is stored before the move, so the update sees a step of exactly
            // mMove. Stored after it, the step would be zero and the attack would stay unarmed.
            pipes->mOldPos = pipes->getPos();
            pipes->setPos(pipes->getPos() + ZeVector3(c.mMove, 0.0f, 0.0f));
            pipes->update();
        }
        EXPECT_EQ(attack->mEntry, c.mIsArmed);
    }
}

TEST_F(Om863bTest, theBlockCrumblesIntoPiecesNudgedAlikeFromItsPosition) {
    uOm8649* block = standing<uOm8649>();
    EXPECT_EQ(block->mLifeMax, 100.0f);
    EXPECT_EQ(block->mCharMaterial, 2u);
    EXPECT_EQ(block->mpHavokBody, nullptr);
    cHit::DmgInfo* hit = block->mHit.mpDmgInfo;
    // The record is marked valid and carries a sideways vector of 50, so a launch that used the
    // hit would have plenty to work with.
    hit->Flag = 1;
    hit->DmgVec = ZeVector3(50.0f, 0.0f, 0.0f);
    hit->DmgPos = block->getPos();
    hit->AtckDestructionLevel = 0x2000;
    block->requestAction(4, 0);
    block->update();
    EXPECT_EQ(takeSounds(), (Plays{{mpBlockBank, 12}}));
    ZeVector3 first;
    sHavok::spInstance->getLinearVelocity(first, block->mpPieceBody[0]);
    EXPECT_GT(first.y, 0.0f);
    EXPECT_LT(first.y, 1.0f) << "a tiny force";
    for (u32 k = 0; k < 25; ++k) {
        ASSERT_NE(block->mpPieceBody[k], nullptr) << k;
        ZeVector3 velocity;
        sHavok::spInstance->getLinearVelocity(velocity, block->mpPieceBody[k]);
        EXPECT_LT(length(velocity - first), 1e-5f) << k << ": the hit does not push";
        // Only pieces 0 to 2 get a contact listener; the other 22 fall without one.
        EXPECT_EQ(block->mpPieceBody[k]->getCollisionListeners().size(), k < 3 ? 1u : 0u) << k;
    }
    // The break switches off the last of the four nodes in both the hit and the push tree, while
    // hit node 2 stays on.
    EXPECT_FALSE(block->mHit.getNode(3)->mEntry);
    EXPECT_FALSE(block->mObjAdj.getNode(3)->mEntry);
    EXPECT_TRUE(block->mHit.getNode(2)->mEntry);

    // The death is handled on frame 240 after the break. One frame earlier the block has faded
    // below 0.2, where 1 is opaque, so it does not vanish abruptly.
    frame(239);
    EXPECT_FALSE(block->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_LT(block->mOmTransparency, 0.2f);
    frame(1);
    EXPECT_TRUE(block->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_FALSE(block->isTrans());
}

TEST_F(Om863bTest, hitsShakeThePipesAndTheBlockTwoUnitsWide) {
    uOm863b* pipes = standing<uOm863b>();
    uOm8649* block = standing<uOm8649>();
    // Both props are handled through their base uOm, as the same shake is expected of them.
    for (uOm* prop : {static_cast<uOm*>(pipes), static_cast<uOm*>(block)}) {
        SCOPED_TRACE(prop->getClassInfo()->getName());
        // A speed is given first so that the check at the end can show it was reset.
        prop->mSpd = ZeVector3(1.0f, 0.0f, 0.0f);
        prop->requestAction(3, 0);
        prop->update();
        EXPECT_EQ(prop->mQuakeSize, ZeVector3(2.0f, 0.0f, 2.0f));
        EXPECT_EQ(prop->mQuakeMaxTimer, 4.0f);
        EXPECT_GE(prop->mMutekiTimer, 5.0f);
        EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathAction);
        // The hit reaction holds StatusDeathAction for one update. This second update clears it.
        prop->update();
        EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathAction);
        EXPECT_EQ(prop->mSpd, ZeVector3());
    }
}
