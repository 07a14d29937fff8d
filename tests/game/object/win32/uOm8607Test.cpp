/*
 * The tank is damaged through a striker's real hits or by a pre-damage word at placement, and the
 * tests follow it through its damage stages to the wreck, checking visible parts, sounds, effects,
 * energy pickups, thrown bodies and the blast. tank() places one and runs its set-up frames, and
 * strike() fills the shared attack record and lands it on a chosen node. A few frames must then
 * pass before stage or mode is read, because the tank reacts in its own update.
 */
#include "uOm8607.h"
#include "../OmTestRig.h"
#include "UnitLineSupport.h"
#include "ZeFullHeap.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "sHavok.h"
#include "uShellEffectA3.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

class Om8607Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpBank = writeSound("OM\\om_8607\\om_8607", 15);
        writeSound("MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL", 1);
        writeEffects({uOm8607::kStageEffect, 35, uOm8607::kWreckEffect});
        writeTank(uOm8607::kJointMax);
        writeCollision("collision\\om\\om8607\\om8607", 2);
        for (u32 slot = 7; slot <= 30; ++slot) {
            char name[64];
            std::snprintf(name, sizeof(name), "tool\\Havok\\LinkCollision\\om8607_%02u", slot);
            writeBoxLayout(name, {3.0f, 3.0f, 3.0f}, 1.0f);
        }
        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack));
    }
    void TearDown() override {
        // The fixture owns the striker, so it is released while the rig it was made in still
        // exists.
        mpStriker.reset();
        OmTestRig::TearDown();
    }
    /// Both models with `joints` loose joints 10 apart along x.
    void writeTank(u32 joints) {
        writeModel("model\\om\\om8607\\om8607", joints, false);
        writeModel("model\\om\\om8607\\om865c", joints, false);
    }
    template <class T = uOm8607>
    T* tank(u32 variant = 0, u32 preDamage = 0) {
        T* t = spawnFromRecord<T>({0.0f, 100.0f, 0.0f});
        EXPECT_NE(t, nullptr);
        // Both words must be written before the first frame, when the tank sets itself up. Sounds
        // are drained before those frames, so anything played during set-up stays in the log for
        // the test.
        t->mUserWork[1] = variant;
        t->mUserWork[3] = preDamage;
        takeSounds();
        frame(3);
        return t;
    }
    void strike(uOm8607& t, s32 damage, u32 level, const ZeVector3& along = {1.0f, 0.0f, 0.0f},
                u32 nodeNo = 0) {
        cHitTree::Node* node = t.mHit.getNode(nodeNo);
        ASSERT_NE(node, nullptr);
        cAtckParam& record = *mpAttack->getAtckParam();
        // The same record serves every strike, so both damage and level are written each time and
        // nothing carries over from an earlier call.
        record.mParam.Point = damage;
        record.mParam.DestructionLevel = level;
        mpAttack->setAtckVec(along);
        // An earlier hit can leave the tank briefly invulnerable; clearing the timer lets the next
        // strike count at once.
        t.mMutekiTimer = 0.0f;
        ASSERT_NO_FATAL_FAILURE(landHit(mpAttack, node, t));
    }
    static std::vector<uShellEffectA3*> blasts() { return unitsOf<uShellEffectA3>(17); }
    static u32 bodies(const uOm8607& t) {
        u32 n = 0;
        for (const cPhysicsBody* body : t.mpPieceBody)
            n += body ? 1 : 0;
        return n;
    }
    // Both ends of the range are included.
    static std::vector<u32> shown(const uOm8607& t, u32 first, u32 last) {
        std::vector<u32> parts;
        for (u32 p = first; p <= last; ++p) {
            if (t.isPartsDisp(p))
                parts.push_back(p);
        }
        return parts;
    }

    rSoundRequest* mpBank = nullptr;
    std::unique_ptr<uOm86XX> mpStriker;
    cHitTree::Node* mpAttack = nullptr;
};

TEST_F(Om8607Test, aPreDamagedPlacementStartsInTheStageOfItsLifeWithoutShakeOrEffect) {
    using Play = std::pair<const cResource*, s32>;
    const struct {
        // A percentage of the full life of 900: 50 gives 450 and 20 gives 180. Zero means no
        // pre-damage, not an empty life.
        u32 mWord;
        f32 mLife;
        u32 mStage;
        std::vector<Play> mSounds;
    } kCases[] = {
        {0, 900.0f, 0, {}},
        {50, 450.0f, 1, {{mpBank, 12}}},
        {20, 180.0f, 2, {{mpBank, 12}, {mpBank, 13}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mWord);
        uOm8607* t = spawnFromRecord<uOm8607>({0.0f, 100.0f, 0.0f});
        ASSERT_NE(t, nullptr);
        t->mUserWork[3] = c.mWord;
        takeSounds();
        takeEffects(uOm::kEffectLine);
        frame(3);
        EXPECT_FLOAT_EQ(t->mLife, c.mLife);
        EXPECT_FLOAT_EQ(t->mLifeMax, 900.0f);
        EXPECT_EQ(t->mDamageStage, c.mStage);
        EXPECT_EQ(takeSounds(), c.mSounds);
        EXPECT_TRUE(takeEffects(uOm::kEffectLine).empty()) << "no stage effect";
        EXPECT_EQ(t->mQuakeTimer, 0.0f) << "no shake";
        EXPECT_EQ(t->mIsSilentReaction, 0);
        // Indexed by damage stage. Part 3 shows in every stage while the other three parts are
        // swapped.
        const std::vector<std::vector<u32>> kShown = {{0, 1, 2, 3}, {3, 36, 37, 38}, {3, 4, 5, 6}};
        EXPECT_EQ(shown(*t, 0, 49), kShown[c.mStage]);
        t->kill();
        frame(2);
    }
}

TEST_F(Om8607Test, oneHeavyHitPassesBothStagesWithTheShakeAndTheEffects) {
    uOm8607* t = tank();
    takeEffects(uOm::kEffectLine);
    // 900 - 700 leaves 200, low enough for the second stage, so both stages have to be passed from
    // this one hit.
    strike(*t, 700, 0x1);
    frame(2);
    EXPECT_EQ(t->mDamageStage, 2u);
    EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{mpBank, 12}, {mpBank, 13}}));
    const std::vector<std::string> effects = takeEffects(uOm::kEffectLine);
    // Other effects may be in the list because the hit spawns its own, so only the stage effect is
    // counted, once for each stage.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), effectFile(205)), 2) << "besides the hit effect";
    EXPECT_GT(t->mQuakeTimer, 0.0f);
    EXPECT_GE(t->mMutekiTimer, 4.0f);
}

TEST_F(Om8607Test, everyHitOnAnyNodeDrainsItsShareOfTheEnergyIntoFourPickups) {
    uOm8607* t = tank();
    ASSERT_FLOAT_EQ(t->mEnergy, 350.0f);
    const struct {
        u32 mNode;
        s32 mDamage;
        // 90 / 900 × 350 = 35 and 18 / 900 × 350 = 7. The share is taken from the full 350, not
        // from what is left: 315 would have given 6.3 for the second hit.
        u32 mAmount;  // damage / 900 of the 350 energy
        f32 mEnergyAfter;
    } kCases[] = {{0, 90, 35, 315.0f}, {1, 18, 7, 308.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mNode);
        // Emptied for each hit, so entry 0 is the call this hit made.
        uOm::clearSpawnLog();
        strike(*t, c.mDamage, 0x1, {1.0f, 0.0f, 0.0f}, c.mNode);
        EXPECT_FLOAT_EQ(t->mEnergy, c.mEnergyAfter);
        ASSERT_EQ(uOm::getSpawnLogNum(), 1u);
        EXPECT_EQ(uOm::getSpawnCall(0).mAmount, c.mAmount);
        EXPECT_EQ(uOm::getSpawnCall(0).mCount, 4u);
        frame(2);
    }
}

TEST_F(Om8607Test, theSecondModelAlwaysUsesTheSecondVariantsParts) {
    for (const u32 word : {0u, 1u, 7u}) {
        SCOPED_TRACE(word);
        uOm865c* t = tank<uOm865c>(word);
        // Whatever word was placed, the second model replaces it with 1, and so shows parts 50 to
        // 53.
        EXPECT_EQ(t->getUserWork(1), 1u);
        EXPECT_EQ(shown(*t, 0, 99), (std::vector<u32>{50, 51, 52, 53}));
        t->kill();
        frame(2);
    }
    uOm8607* wide = tank(0xFFFFFFFFu);
    EXPECT_TRUE(shown(*wide, 0, 99).empty()) << "a variant past the mask shows nothing";
}

TEST_F(Om8607Test, theWreckThrowsEvenPiecesFromTheHitAndSetsOffTheBlast) {
    uOm8607* t = tank();
    // Counted with the tank already standing, so the difference below is made up of wreck pieces
    // only.
    const u32 worldBodies = bodyNum();
    // 2000 exceeds the life of 900, so one strike takes the tank straight to the wreck.
    strike(*t, 2000, 0x2460);
    frame(2);
    ASSERT_EQ(t->mRno1, 4);
    EXPECT_EQ(bodies(*t), 12u) << "joints 2, 4, … 24";
    EXPECT_EQ(bodyNum() - worldBodies, 12u);
    EXPECT_NE(t->mpPieceBody[2], nullptr);
    EXPECT_EQ(t->mpPieceBody[3], nullptr);
    EXPECT_FALSE(t->isPartsDisp(7)) << "odd wreck pieces are hidden";
    EXPECT_TRUE(t->isPartsDisp(8));
    EXPECT_TRUE(shown(*t, 25, 35).empty());
    ZeVector3 v;
    sHavok::spInstance->getLinearVelocity(v, t->mpPieceBody[2]);
    EXPECT_GT(v.x, 0.0f) << "away from the hit";
    const std::vector<uShellEffectA3*> found = blasts();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_LT(length(found[0]->getPos() - (t->getPos() + ZeVector3(0.0f, 50.0f, 0.0f))), 0.01f);
    const cShellA3Param& row = *found[0]->getRow();
    EXPECT_EQ(row.mParam.Point, 500);
    EXPECT_EQ(row.mParam.BlownPoint, 3000);
    EXPECT_EQ(row.mMoveTimer, 8.0f);
    EXPECT_EQ(row.mHitRadius, 100.0f);
    EXPECT_EQ(row.mSpeed, 40.0f);
    EXPECT_EQ(found[0]->mControlStatus, t->mControlStatus);
    u32 frames = 0;
    // The wreck is over when it either enters its die routine or leaves the alive state; the limit
    // of 300 stops the loop if neither happens.
    while (t->mRno0 != uCharacter::RoutineDie && t->getState() == cUnit::StateAlive && frames < 300) {
        frame(1);
        ++frames;
    }
    // Counting starts two frames after the strike, which the tolerance of 3 absorbs.
    EXPECT_NEAR(f32(frames), 180.0f, 3.0f);
}

TEST_F(Om8607Test, aWreckWithoutAHitRecordExplodesWithoutFlyingPieces) {
    uOm8607* t = tank();
    // Life and flag are set by hand, so the wreck starts with no hit to give a direction: no piece
    // is thrown and the odd ones stay visible, yet the blast still goes off.
    t->mLife = 0.0f;
    t->mUCharFlag0 |= uCharacter::Flag0LifeOut;
    frame(3);
    ASSERT_EQ(t->mRno1, 4);
    EXPECT_EQ(bodies(*t), 0u);
    EXPECT_EQ(blasts().size(), 1u);
    EXPECT_TRUE(t->isPartsDisp(7));
}

TEST_F(Om8607Test, aWreckWithNoRoomForItsBlastThrowsItsPiecesAndEndsWithoutIt) {
    uOm8607* t = tank();
    strike(*t, 2000, 0x2460);
    {
        // The heap is full only while the wreck starts, after the strike has landed, so it is the
        // blast that finds no room. The pieces and the wreck's length must not depend on it.
        ZeFullHeap full(ZeHeapSlot::Effect);
        frame(2);
    }
    ASSERT_EQ(t->mRno1, 4);
    EXPECT_TRUE(blasts().empty());
    EXPECT_EQ(bodies(*t), 12u);
    const u32 frames = framesUntil(
        [t] { return t->mRno0 == uCharacter::RoutineDie || t->getState() != cUnit::StateAlive; }, 300);
    EXPECT_NEAR(f32(frames), 180.0f, 3.0f);
}

TEST_F(Om8607Test, aModelWithMoreJointsThanThePieceArraysMakesBodiesOnlyWithinThem) {
    // Replaces the fixture's model before the tank loads it. The extra joints must add no bodies,
    // so the count stays at 12.
    writeTank(40);
    uOm8607* t = tank();
    strike(*t, 2000, 0x1);
    frame(2);
    ASSERT_EQ(t->mRno1, 4);
    EXPECT_EQ(bodies(*t), 12u);
    // Further frames with the wreck running check that the joints beyond the arrays do no harm
    // after the start either.
    frame(3);
    EXPECT_EQ(t->getState(), cUnit::StateAlive);
}
