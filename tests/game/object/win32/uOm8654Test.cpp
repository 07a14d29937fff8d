/*
 * Checks uOm8654 and its larger form uOm8655, rocks split into sections that each have their own
 * life, state and set of pieces. Damage goes in through a real attack from mpStriker, by way of
 * hit(), which lands it on one hit node and runs a frame; that node decides the section, and the
 * attack level decides how much else falls with it. Other tests feed in sections as if received
 * online, or call the damage hook directly. A broken section goes through flying, fading and gone,
 * and the object ends once all of its sections are gone.
 */
#include "uOm8654.h"
#include "../OmTestRig.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cThink.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;
using States = std::vector<s32>;

}  // namespace

class Om8654Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeRock("8654", 17, 14);
        writeRock("8655", 18, 16);
        mpBank = writeSound("OM\\OM_8654\\OM_8654", 13);
        writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
        writeEffects({278, 322});
        // A fatal failure inside a helper only leaves that helper, so without this wrapper SetUp
        // would carry on with the striker or its attack node unset.
        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack));
    }
    void TearDown() override {
        // One test switches online on; resetting it here keeps that from reaching the next test,
        // even when a check has failed halfway. The striker goes before the rig does.
        setOnline(false);
        mpStriker.reset();
        OmTestRig::TearDown();
    }
    // The pieces are numbered from 0 and need one layout each. The number of hit nodes is
    // separate: 14 nodes for 17 pieces here, 16 for 18 in the larger form.
    void writeRock(const std::string& digits, u32 pieces, u32 nodes) {
        writeModel("model\\om\\om" + digits + "\\om" + digits, pieces, false);
        writeCollision("collision\\om\\om" + digits + "\\om" + digits, nodes);
        for (u32 k = 0; k < pieces; ++k) {
            char path[64];
            std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om%s_%02u", digits.c_str(), k);
            writeBoxLayout(path, {5.0f, 5.0f, 5.0f}, 1.0f);
        }
    }
    template <class T = uOm8654>
    T* standing() {
        T* rock = place<T>({0.0f, 300.0f, 0.0f}, true);
        frame(32);  // past the 30 frames without damage it starts with
        EXPECT_LE(rock->mMutekiTimer, 0.0f);
        EXPECT_TRUE(isOnLine(rock));
        takeSounds();
        takeEffects(uOm::kEffectLine);
        return rock;
    }
    /// A counted hit of `damage` on hit node `part` through the hit path, its attack of `level` along +x;
    /// one frame.
    void hit(uOm8654& rock, u32 part, s32 damage, u32 level) {
        // The part is a hit node number, not a section. For uOm8654 the tests show node 2 leading
        // to section 5, node 6 to section 1 and node 9 to section 3.
        cHitTree::Node* node = rock.mHit.getNode(part);
        ASSERT_NE(node, nullptr);
        cAtckParam& record = *mpAttack->getAtckParam();
        record.mParam.Point = damage;
        record.mParam.DestructionLevel = level;
        mpAttack->setAtckVec(ZeVector3(1.0f, 0.0f, 0.0f));
        ASSERT_NO_FATAL_FAILURE(landHit(mpAttack, node, rock));
        frame(1);
    }
    template <class T>
    static uOm8654* spawn(Om8654Test& test) {
        return test.spawnFromRecord<T>({0.0f, 300.0f, 0.0f});
    }
    static States states(const uOm8654& rock) {
        // Copies just the sections this form has, so a comparison also fails when the number of
        // sections differs.
        return States(rock.mSectionState, rock.mSectionState + rock.rock().mSectionNum);
    }
    static void deliver(uOm8654& to, u32 sections, u32 word2) {
        // Word 1 holds one bit per section. Word 2 holds the packed direction, with the strength
        // byte from bit 16 up.
        const u32 words[uOm::kDataWordNum] = {0, sections, word2, 0, 0};
        to.receiveObjectData(uOm::kSubCodeState, words);
    }

    rSoundRequest* mpBank = nullptr;
    std::unique_ptr<uOm86XX> mpStriker;
    cHitTree::Node* mpAttack = nullptr;
};

TEST_F(Om8654Test, bothStartWithTheirRecordsBrainsAndSectionLives) {
    const struct {
        const char* mpName;
        uOm8654* (*mpSpawn)(Om8654Test&);
        const char* mpBrain;
        f32 mLife;
        s32 mSectionLife;
        f32 mScale;
    } cases[] = {
        {"uOm8654", &spawn<uOm8654>, "cThinkOm8654", 2000.0f, 1000, 1.0f},
        {"uOm8655", &spawn<uOm8655>, "cThinkOm8655", 2300.0f, 1200, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm8654* rock = c.mpSpawn(*this);
        ASSERT_NE(rock, nullptr);
        const cThink* brain = spawnedBrain(rock);
        ASSERT_NE(brain, nullptr);
        EXPECT_STREQ(brain->getClassInfo()->getName(), c.mpBrain);
        frame(2);
        EXPECT_EQ(rock->getState(), cUnit::StateAlive);
        EXPECT_EQ(rock->mLifeMax, c.mLife);
        EXPECT_EQ(rock->mSectionLife[0], c.mSectionLife);
        EXPECT_EQ(rock->getScale().x, c.mScale);
        EXPECT_FALSE(rock->isPartsDisp(0));
        // Part numbers come in two sets 20 apart. The standing rock shows part 20 and hides part
        // 0; a fading piece swaps them, as part 9 and part 29 do in the fade test.
        EXPECT_TRUE(rock->isPartsDisp(20));
        rock->kill();
        frame(2);
    }
}

TEST_F(Om8654Test, aWeakHitEmptyingTheKeySectionBreaksItAndThoseRestingOnItWithOneEffectAndSound) {
    uOm8654* rock = standing();
    // 1000 - 999 leaves 1, the smallest life that still stands, so this hit may only shake the
    // rock. The next hit of 1 empties the section.
    hit(*rock, 2, 999, 0x1);
    EXPECT_EQ(states(*rock), (States{0, 0, 0, 0, 0, 0, 0})) << "a section with life only shakes";
    EXPECT_EQ(rock->mSectionLife[5], 1);
    EXPECT_EQ(rock->mQuakeTimer > 0.0f, true);
    EXPECT_EQ(rock->mShakeSize, ZeVector3(-1.0f, 0.0f, -1.0f)) << "negated after the shake";
    hit(*rock, 2, 1, 0x1);
    // Node 2 empties section 5, and sections 0, 1 and 2 fall with it although their own life was
    // never touched. Sections 3, 4 and 6 stand.
    EXPECT_EQ(states(*rock), (States{1, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(rock->mPushScale, 5.0f);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(278)});
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
    EXPECT_EQ(rock->mLife, 2000.0f) << "the object's own life never changes";
    EXPECT_FALSE(rock->isPieceAlive(6));
    EXPECT_FALSE(rock->isPieceAlive(0));
    EXPECT_TRUE(rock->isPieceAlive(13));
    // Asks through the base class to prove that the call reaches the rock's own answer; the
    // striker gives the general answer, true, for the same piece.
    const uCharacter& asCharacter = *rock;
    EXPECT_FALSE(asCharacter.isPieceAlive(6)) << "asked as any character";
    EXPECT_TRUE(static_cast<const uCharacter&>(*mpStriker).isPieceAlive(6)) << "a character's pieces stand";
    EXPECT_NE(rock->mpPieceBody[6], nullptr);
    EXPECT_EQ(rock->mpPieceBody[13], nullptr);
}

TEST_F(Om8654Test, theAttacksStrengthBringsDownTheWholeStructureOrItsHalf) {
    // A hit of 1000 empties any section, so only the level and the place differ. Level 0x40 takes
    // all seven with a push of 8. Level 0x10 takes the half the section belongs to with a push of
    // 7: sections 3, 4 and 6, or 0, 1, 2 and 5.
    const struct {
        const char* mpName;
        u32 mLevel;
        u32 mPart;
        States mStates;
        f32 mPush;
    } cases[] = {
        {"a strong hit (bit 0x40) on section 1", 0x40, 6, {1, 1, 1, 1, 1, 1, 1}, 8.0f},
        {"a medium hit on section 3 (half B)", 0x10, 9, {0, 0, 0, 1, 1, 0, 1}, 7.0f},
        {"a medium hit on section 2 (half A)", 0x10, 4, {1, 1, 1, 0, 0, 1, 0}, 7.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm8654* rock = standing();
        hit(*rock, c.mPart, 1000, c.mLevel);
        EXPECT_EQ(states(*rock), c.mStates);
        EXPECT_EQ(rock->mPushScale, c.mPush);
        rock->kill();
        frame(2);
    }
}

TEST_F(Om8654Test, aSectionFlies160FramesAndFadesIn84ThenTheObjectEndsOnceAllAreGone) {
    uOm8654* rock = standing();
    // A strong hit breaks all sections in the same frame, so they also finish together and the
    // object can end. That frame runs inside hit(), and the 160 frames of flight are counted after
    // it.
    hit(*rock, 6, 1000, 0x40);
    frame(159);
    EXPECT_EQ(rock->mSectionState[1], uOm8654::SectionFlying);
    frame(1);
    EXPECT_EQ(rock->mSectionState[1], uOm8654::SectionFading);
    EXPECT_TRUE(rock->isPartsDisp(9));
    EXPECT_FALSE(rock->isPartsDisp(29));
    frame(83);
    // 6 is what 255 leaves after 83 steps of 3. The piece keeps its body up to this last frame and
    // loses it when the section is gone.
    EXPECT_EQ(rock->mMaterialTransparency[1], 6);
    EXPECT_NE(rock->mpPieceBody[9], nullptr);
    frame(1);
    EXPECT_EQ(rock->mSectionState[1], uOm8654::SectionGone);
    EXPECT_EQ(rock->mpPieceBody[9], nullptr);
    EXPECT_FALSE(rock->isPartsDisp(9));
    frame(2);
    EXPECT_TRUE(rock->mStatus & uCharacter::StatusDeathHandled) << "ended once every section is gone";
}

TEST_F(Om8654Test, onlineBrokenSectionsAreReportedOnceAndReceivedOnesBreakOnceWithoutAnEcho) {
    setOnline(true);
    uOm8654* rock = standing();
    sItemManager& items = *sItemManager::spInstance;
    // The request count is taken after this move, so the differences below count only what the
    // hits add.
    items.move();
    u32 from = items.getRequestNum();
    hit(*rock, 11, 1000, 0x1);
    frame(1);
    ASSERT_EQ(items.getRequestNum() - from, 1u);
    // Node 11 belongs to section 4, and the report carries that as bit 4.
    EXPECT_EQ(items.getRequest(from).mWords[1], 1u << 4);
    hit(*rock, 12, 1000, 0x1);
    frame(1);
    EXPECT_EQ(items.getRequestNum() - from, 1u) << "reported once";

    uOm8654* other = standing();
    // Counted again, since the first rock has already sent its report. Any request after this
    // would be an echo from the second rock.
    from = items.getRequestNum();
    // Bits 0 and 3 name real sections; 0xFFFFFF80 sets bit 7 and up, past the seven sections, and
    // must be ignored. Only the named sections break, with nothing resting on them pulled along.
    deliver(*other, (1u << 0) | (1u << 3) | 0xFFFFFF80u, (7u << 16) | uOm::packDir({0.0f, 0.0f, 1.0f}));
    frame(1);
    EXPECT_EQ(states(*other), (States{1, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(other->mPushScale, 5.0f) << "a strength byte above 2 counts as weak";
    deliver(*other, (1u << 0) | (1u << 3), 0);
    frame(2);
    EXPECT_EQ(states(*other), (States{1, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(items.getRequestNum(), from) << "nothing sent back";
}

TEST_F(Om8654Test, aDamagePartOutsideTheMapChangesNoSection) {
    uOm8654* rock = standing();
    // The strongest level is set so that a part wrongly matched to some section would bring down
    // the whole rock.
    rock->mHit.mpDmgInfo->AtckDestructionLevel = 0x40;
    // uOm8654 has hit nodes 0 to 13, so 14 is the first number outside; the last value checks the
    // far end of the range.
    for (u32 part : {14u, 40u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(part);
        rock->damagePartHook(part, 5000, 0, 0);
        // Life is filled up and the damaged flag set by hand, so the next frame handles this as a
        // counted hit the rock survives.
        rock->mLife = rock->mLifeMax;
        rock->mUCharFlag0 |= uCharacter::Flag0Damaged;
        frame(1);
        for (u32 s = 0; s < 7; ++s)
            EXPECT_EQ(rock->mSectionLife[s], 1000) << s;
        EXPECT_EQ(states(*rock), (States{0, 0, 0, 0, 0, 0, 0}));
    }
}

TEST_F(Om8654Test, theLargerFormsPiecesFollowTheirBodiesAtHalfScale) {
    uOm8655* rock = standing<uOm8655>();
    hit(*rock, 12, 1200, 0x1);
    EXPECT_EQ(rock->mSectionState[8], uOm8654::SectionFlying);
    frame(10);
    const ZeMatrix& world = rock->getJoint(9)->mWorldMat;
    // Length of the matrix's first row, which is the scale along x. A body's transform has
    // rotation and position only, so copying it straight onto the joint would give 1 and draw the
    // piece at double size.
    const f32 rowLength = std::sqrt(world.m[0][0] * world.m[0][0] + world.m[0][1] * world.m[0][1] +
                                    world.m[0][2] * world.m[0][2]);
    EXPECT_NEAR(rowLength, 0.5f, 1e-3f);
    EXPECT_FALSE(rock->isPieceAlive(10));
    EXPECT_TRUE(rock->isPieceAlive(3));
}

TEST_F(Om8654Test, theLargerFormsFlyingPieceUnderAStandingJointStaysWhereItsBodyIs) {
    // Piece 9 hangs under piece 3, which stays standing away from the object's origin.
    std::vector<u8> parents(18, 0xFF);
    std::vector<ZeVector3> offsets(18);
    for (u32 j = 0; j < 18; ++j)
        offsets[j] = ZeVector3(10.0f * f32(j), 0.0f, 0.0f);
    parents[9] = 3;
    offsets[9] = ZeVector3(0.0f, 40.0f, 0.0f);
    // Must come before the rock is placed: it replaces the model that SetUp wrote under the same
    // path.
    writeJointModel("model\\om\\om8655\\om8655", parents, offsets);
    uOm8655* rock = standing<uOm8655>();
    hit(*rock, 12, 1200, 0x1);
    ASSERT_EQ(rock->mSectionState[8], uOm8654::SectionFlying);
    ASSERT_NE(rock->mpPieceBody[9], nullptr);
    // The parent has to be standing, without a body, for the case to count. Joint 9 is stored
    // relative to joint 3, so the body's world position must be converted through that parent and
    // not through the object's origin.
    ASSERT_EQ(rock->mpPieceBody[3], nullptr);
    frame(10);
    ZeVector3 position;
    ZeQuaternion rotation;
    sHavok::spInstance->getBodyTransform(position, rotation, rock->mpPieceBody[9]);
    // Follows the body again and rebuilds the matrices after reading its transform, so both sides
    // of the comparison belong to the same moment.
    rock->followSectionBodies(8);
    rock->updateWorldMatrix();
    const ZeMatrix& world = rock->getJoint(9)->mWorldMat;
    EXPECT_NEAR(world.m[3][0], position.x, 1e-2f);
    EXPECT_NEAR(world.m[3][1], position.y, 1e-2f);
    EXPECT_NEAR(world.m[3][2], position.z, 1e-2f);
}
