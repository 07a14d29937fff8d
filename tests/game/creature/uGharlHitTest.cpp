/*
 * Checks what a hit does to a creature: which effect appears and where, how much energy is lost
 * and dropped as pick-ups, and which nodes take priority. The fixture binds one creature, gives it
 * four damage nodes with a known contact, and fixes life at 1000 and energy at 100 so that the
 * sums come out round. Tests write a damage record, call a reaction, then read the effect and
 * spawn logs. Reading the effects also empties them, so leftovers must be taken before the next
 * check.
 */
#include "GharlRig.h"
#include "cHitParam.h"
#include "cThink.h"
#include "uGh04.h"
#include "uGh08.h"
#include "uGh09.h"
#include "uGh0A.h"
#include "uGh10.h"
#include "uGh13.h"
#include "uOm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A bound test creature whose hit set holds four damage spheres at joint 0, node 0 its core.
class GharlHitTest : public GharlResourceTest {
protected:
    void SetUp() override {
        GharlResourceTest::SetUp();
        writeCommon();
        writeMember(true);
        mpCreature = static_cast<TestGharl*>(place(new TestGharl));
        frame();
        ASSERT_EQ(mpCreature->getState(), cUnit::StateAlive);
        // Throws away what the first frame produced, so each test sees its own effects only.
        takeEffects();
        ASSERT_TRUE(mpCreature->mHit.init(mpCreature, 4, true));
        for (u32 i = 0; i < 4; ++i) {
            cHitTree::Node* node = mpCreature->mHit.addNode(cHitTree::Node::TypeDamage, 0);
            ASSERT_NE(node, nullptr);
            ASSERT_NE(node->getDmgParam(), nullptr);
            node->mJnt0 = 0;
            node->getDmgParam()->mPos = ZeVector3(10.0f, 20.0f, 30.0f);
            // The length of 2 is deliberate: the drop tests expect a throw of 10 against this
            // direction, whatever the length of the vector.
            node->getDmgParam()->mVec = ZeVector3(0.0f, 0.0f, 2.0f);
        }
        // A bit mask with one bit per node: 1 marks node 0 alone, and 0xF marks all four.
        mpCreature->mCoreNodes = 1;
        mpCreature->mLifeMax = mpCreature->mLife = 1000.0f;
        mpCreature->mEnergyMax = mpCreature->mEnergy = 100.0f;
        // With no weight the strength adds nothing to the hit value.
        mpCreature->mCharParam.mWeight = 0;
        uOm::clearSpawnLog();
    }
    void TearDown() override {
        // The creature goes before the base fixture it was placed in is torn down.
        remove(mpCreature);
        GharlResourceTest::TearDown();
    }
    cDmgParam& contact(u32 n) { return *mpCreature->mHit.getNode(n)->getDmgParam(); }
    // Fills in the hit set's own damage record and returns it. The pointer is shared, so a second
    // call overwrites what the first one returned.
    const cHit::DmgInfo* record(u8 node) {
        mpCreature->mHit.mpDmgInfo->NodeNo = node;
        mpCreature->mHit.mpDmgInfo->Flag = true;
        return mpCreature->mHit.mpDmgInfo;
    }

    TestGharl* mpCreature = nullptr;
};

// The rows sit on both sides of each limit. They all fit 30 plus 4 for each type plus a grade: 0
// up to 100, 1 up to 199, 2 up to 299, 3 from 300. Type 2 with 299 gives 30 + 8 + 2 = 40, and type
// 1 with 80 + 32 = 112 gives 30 + 4 + 1 = 35.
TEST_F(GharlHitTest, TheHitEffectIsGradedByStrengthAndHitValueAndPlacedAtTheContact) {
    const struct {
        u32 mType;
        s32 mHitValue;
        s16 mWeight;  // 4211 gives strength 32
        u32 mEffect;
    } cases[] = {
        {0, 100, 0, 30}, {0, 101, 0, 31}, {1, 199, 0, 35},   {2, 200, 0, 40},
        {2, 299, 0, 40}, {0, 300, 0, 33}, {1, 80, 4211, 35},  // 80 + 32 passes 100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mType << " " << c.mHitValue);
        contact(1).mParam.Point = c.mHitValue;
        mpCreature->mCharParam.mWeight = c.mWeight;
        ZeVector3 at;
        EXPECT_TRUE(mpCreature->spawnHitEffect(1, c.mType, &at));
        EXPECT_TRUE(at == ZeVector3(10.0f, 20.0f, 30.0f));
        EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(c.mEffect)});
    }
}

TEST_F(GharlHitTest, HitEffectsAndDropsNeedADamageNodeWithAShapeAndAJoint) {
    cHitTree::Node* jointless = mpCreature->mHit.getNode(1);
    jointless->mJnt0 = cVelderTree::Node::kJointNone;
    cHitTree::Node* shapeless = mpCreature->mHit.getNode(2);
    shapeless->mShape = cVelderTree::Node::ShapeNone;
    mpCreature->mHit.getNode(3)->mType = cHitTree::Node::TypeContact;
    // All four nodes count as core and there is damage to pay out, so a refusal below can only
    // come from the node itself.
    mpCreature->mCoreNodes = 0xF;
    mpCreature->mCoreDamageAcc = 500;
    // A position other than zero shows that a refused call leaves the output alone.
    ZeVector3 at(1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(mpCreature->spawnHitEffect(1, 0, &at)) << "no joint";
    EXPECT_TRUE(at == ZeVector3(1.0f, 1.0f, 1.0f));
    // Covers a node without a shape, one of the wrong type, the first index past the set, and a
    // negative index.
    for (s32 n : {2, 3, 4, -1}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(mpCreature->spawnHitEffect(n, 0));
        EXPECT_FALSE(mpCreature->spawnHitSmoke(n));
        // The record holds the node as an unsigned byte, where -1 would turn into 255.
        if (n >= 0) {
            EXPECT_FALSE(mpCreature->dropCoreEnergy(record(u8(n))));
            EXPECT_FALSE(mpCreature->dropEnergyAt(record(u8(n)), 20));
        }
    }
    EXPECT_FALSE(mpCreature->dropCoreEnergy(nullptr));
    EXPECT_FALSE(mpCreature->dropEnergyAt(nullptr, 20));
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(uOm::getSpawnLogNum(), 0u);
    EXPECT_EQ(mpCreature->mEnergy, 100.0f);
    EXPECT_EQ(mpCreature->mCoreDamageAcc, 500);
}

TEST_F(GharlHitTest, TheSmokeTakesItsMaterialEffectAndHasNoOwner) {
    // 0x8F has bits 0 to 3 and bit 7 set and still gives 39, so those bits do not matter here,
    // while bit 4 or bit 6 alone is enough for 40.
    const struct {
        u64 mAttr;
        u32 mEffect;
    } cases[] = {{0x0, 39}, {0x8F, 39}, {0x10, 40}, {0x40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mAttr);
        mpCreature->mHit.getNode(2)->mAttr = c.mAttr;
        ZeVector3 at;
        EXPECT_TRUE(mpCreature->spawnHitSmoke(2, &at));
        EXPECT_TRUE(at == ZeVector3(10.0f, 20.0f, 30.0f));
        EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(c.mEffect)});
    }
}

// The energy lost follows the share of life lost: 500 of 1000 life is half, so 50 of 100 energy.
// 5000 would ask for more than the 30 left and is held to 30. A damage of 1 would be worth only
// 0.1, so nothing is dropped and both values stay for a later hit.
TEST_F(GharlHitTest, ACoreHitDropsTheAccumulatedEnergyAsPickups) {
    const struct {
        const char* mName;
        s32 mAcc;
        f32 mEnergy;
        u32 mNoDropWord;
        u8 mNode;
        bool mResult;
        u32 mDropped;  // amount in pick-ups; 0: none
        f32 mEnergyAfter;
        s32 mAccAfter;
        bool mIsEffect;
    } cases[] = {
        {"half the life in damage", 500, 100.0f, 0, 0, true, 50, 50.0f, 0, true},
        {"more than the life: no more than the energy", 5000, 30.0f, 0, 0, true, 30, 0.0f, 0, true},
        {"user word 11: no pick-ups", 500, 100.0f, 1, 0, true, 0, 50.0f, 0, true},
        {"a refused spawn keeps both", 1, 100.0f, 0, 0, true, 0, 100.0f, 1, false},
        {"no damage", 0, 100.0f, 0, 0, false, 0, 100.0f, 0, false},
        {"not a core node", 500, 100.0f, 0, 1, false, 0, 100.0f, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // The log is emptied for each row, so call 0 is this row's spawn.
        uOm::clearSpawnLog();
        mpCreature->mCoreDamageAcc = c.mAcc;
        mpCreature->mEnergy = c.mEnergy;
        mpCreature->mUserWork[11] = c.mNoDropWord;
        EXPECT_EQ(mpCreature->dropCoreEnergy(record(c.mNode)), c.mResult);
        EXPECT_EQ(mpCreature->mEnergy, c.mEnergyAfter);
        EXPECT_EQ(mpCreature->mCoreDamageAcc, c.mAccAfter);
        const bool isDropped = c.mDropped != 0;
        ASSERT_EQ(uOm::getSpawnLogNum(), isDropped ? 1u : 0u);
        if (isDropped) {
            const uOm::SpawnCall& call = uOm::getSpawnCall(0);
            EXPECT_EQ(call.mAmount, c.mDropped);
            EXPECT_EQ(call.mCount, 4u);
            EXPECT_EQ(call.mLifetime, 600);
            EXPECT_TRUE(call.mPosition == ZeVector3(10.0f, 20.0f, 30.0f));
            // Thrown back against the hit at 10, scattered by 4.
            EXPECT_LE(call.mVelocity.z, -6.0f + 1e-4f);
            EXPECT_GE(call.mVelocity.z, -14.0f - 1e-4f);
            // The distance from the plain throw must be 4 in any direction, which also explains
            // the limits above: z can only lie between -14 and -6.
            EXPECT_NEAR(length(call.mVelocity - ZeVector3(0.0f, 0.0f, -10.0f)), 4.0f, 1e-3f);
        }
        const std::vector<std::string> expected =
            c.mIsEffect ? std::vector<std::string>{effectFile(34)} : std::vector<std::string>{};
        EXPECT_EQ(takeEffects(), expected);
        takeEffects(uOm::kEffectLine);
    }
}

TEST_F(GharlHitTest, AnEnergyDropAtANodeTakesTheAmountWhateverTheSpawn) {
    mpCreature->mHit.getNode(2)->getDmgParam()->mVec = ZeVector3(3.0f, 0.0f, 0.0f);
    EXPECT_TRUE(mpCreature->dropEnergyAt(record(2), 40));
    ASSERT_EQ(uOm::getSpawnLogNum(), 1u);
    EXPECT_EQ(uOm::getSpawnCall(0).mAmount, 40u);
    EXPECT_NEAR(length(uOm::getSpawnCall(0).mVelocity - ZeVector3(-10.0f, 0.0f, 0.0f)), 4.0f, 1e-3f);
    EXPECT_EQ(mpCreature->mEnergy, 60.0f);
    // The word stops the pick-ups but not the loss: the energy goes from 100 to 60 and then to 20,
    // while the log stays at one call.
    mpCreature->mUserWork[11] = 1;
    EXPECT_TRUE(mpCreature->dropEnergyAt(record(2), 40));
    EXPECT_EQ(uOm::getSpawnLogNum(), 1u) << "user word 11: no pick-ups";
    EXPECT_EQ(mpCreature->mEnergy, 20.0f);
    takeEffects(uOm::kEffectLine);
}

TEST_F(GharlHitTest, TheThinksDamageReactionDropsTheCoreEnergyOfACreatureFirst) {
    mpCreature->mGroup = uCharacter::GroupCreature;
    mpCreature->mCoreDamageAcc = 500;
    // The return value is not needed, as the reaction finds the record through the creature's own
    // hit set.
    record(0);
    cThink think;
    think.onDamage(mpCreature);
    EXPECT_EQ(mpCreature->mEnergy, 50.0f);
    EXPECT_EQ(mpCreature->mCoreDamageAcc, 0);
    EXPECT_EQ(uOm::getSpawnLogNum(), 1u);
    takeEffects(uOm::kEffectLine);
}

TEST(GharlPriority, theCoreNodesWinContactsAndTheLargeCreaturesAlwaysPreferThem) {
    const struct {
        const char* mpName;
        std::unique_ptr<uGharl> mpCreature;
        s32 mCore;  // -1: the class has no core node
        u32 mPlain;
        bool mIsLarge;
    } kCases[] = {
        {"flying creature", std::make_unique<uGh08>(), 2, 3, true},
        {"sickle-armed creature", std::make_unique<uGh0A>(), 22, 23, true},
        {"giant creature", std::make_unique<uGh10>(), 48, 47, true},
        {"large walker", std::make_unique<uGh13>(), -1, 0, true},
        {"rolling creature", std::make_unique<uGh09>(), 0, 1, false},
        {"shell-launching creature", std::make_unique<uGh04>(), 0, 1, false},
    };
    for (const auto& c : kCases) {
        // For the walker the core index is -1, so the check for a core node is skipped and only
        // node 0 is shown not to take priority.
        SCOPED_TRACE(c.mpName);
        EXPECT_EQ(c.mpCreature->prefersPriorityNodes(), c.mIsLarge);
        EXPECT_EQ(c.mpCreature->countsBossDefeat(), c.mIsLarge);
        if (c.mCore >= 0) {
            EXPECT_TRUE(c.mpCreature->isPriorityNode(u32(c.mCore)));
        }
        EXPECT_FALSE(c.mpCreature->isPriorityNode(c.mPlain));
    }
}

}  // namespace
