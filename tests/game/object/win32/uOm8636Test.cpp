#include "uOm8636.h"
#include "../OmTestRig.h"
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

class Om8636Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        m8636Bank = writeSound("OM\\OM_8636\\OM_8636", 15);
        m8645Bank = writeSound("OM\\OM_8645\\OM_8645", 15);
        writeSound("MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL", 1);
        writeSound("MT\\MT_HAVOK_TANK\\MT_TANK", 1);
        writeEffects({35, 283, 284, uOm8607::kWreckEffect});
        for (const char* name : {"om8636", "om8645"}) {
            const std::string n = name;
            writeModel("model\\om\\" + n + "\\" + n, uOm8636::kJointMax, false);
            writeCollision("collision\\om\\" + n + "\\" + n, 2);
            // The name is passed on as a pattern whose two digits take the piece number.
            writePieces(("tool\\Havok\\LinkCollision\\" + n + "_%02u").c_str(), 22);
        }
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8645", {20.0f, 20.0f, 20.0f}, 10.0f);
        // mpStriker owns the attacking object, while mpAttack is a plain pointer for landing hits
        // with it and must not be used after the reset in TearDown.
        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack));
    }
    void TearDown() override {
        mpMain->mMissionEventFlag[uOm8645::kMissionWord] = 0;
        mpStriker.reset();
        OmTestRig::TearDown();
    }
    template <class T = uOm8636>
    T* tank(u32 preDamage = 0, u32 eventWord = 0) {
        T* t = spawnFromRecord<T>({0.0f, 200.0f, 0.0f});
        EXPECT_NE(t, nullptr);
        // The words are set after the spawn but before the first frame, so a caller has to run
        // frames before their effect can be seen.
        t->mUserWork[3] = preDamage;
        t->mUserWork[8] = eventWord;
        takeSounds();
        takeEffects(uOm::kEffectLine);
        return t;
    }
    // Destroys the tank by a landed hit of 5000 points against a life of 1000, then runs two
    // frames and insists on mode 4, so a caller can go straight on to the wreck.
    void kill(uOm8636& t, u32 level = 0x2460) {
        cHitTree::Node* node = t.mHit.getNode(0);
        ASSERT_NE(node, nullptr);
        cAtckParam& record = *mpAttack->getAtckParam();
        record.mParam.Point = 5000;
        record.mParam.DestructionLevel = level;
        mpAttack->setAtckVec({1.0f, 0.0f, 0.0f});
        // Any time left in which the tank cannot be hurt would swallow the hit.
        t.mMutekiTimer = 0.0f;
        ASSERT_NO_FATAL_FAILURE(landHit(mpAttack, node, t));
        frame(2);
        ASSERT_EQ(t.mRno1, 4);
    }
    static std::vector<u32> bodyJoints(const uOm8636& t) {
        std::vector<u32> joints;
        for (u32 j = 0; j < uOm8636::kJointMax; ++j) {
            if (t.mpPieceBody[j])
                joints.push_back(j);
        }
        return joints;
    }
    static const uShellEffectA3* blast() { return firstOf<uShellEffectA3>(17); }

    rSoundRequest* m8636Bank = nullptr;
    rSoundRequest* m8645Bank = nullptr;
    std::unique_ptr<uOm86XX> mpStriker;
    cHitTree::Node* mpAttack = nullptr;
};

TEST_F(Om8636Test, aPreDamagedTankEndsAtThePercentageOfItsOwnLifeWithItsStageEffect) {
    const struct {
        u32 mWord;
        f32 mLife;
        u32 mStage;
        u32 mEffects;
    } kCases[] = {{0, 1000.0f, 0, 0}, {50, 500.0f, 1, 1}, {20, 200.0f, 2, 2}};
    // The word is a percentage of the full life: 50 leaves 1000 * 50 / 100 = 500 and stage 1, 20
    // leaves 200 and stage 2. Zero means no pre-damage, not zero life. Reaching stage 2 passes
    // through stage 1, so effect 283 is counted twice.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mWord);
        uOm8636* t = tank(c.mWord);
        frame(3);
        EXPECT_FLOAT_EQ(t->mLifeMax, 1000.0f);
        EXPECT_FLOAT_EQ(t->mLife, c.mLife);
        EXPECT_EQ(t->mDamageStage, c.mStage);
        const std::vector<std::string> effects = takeEffects(uOm::kEffectLine);
        EXPECT_EQ(u32(std::count(effects.begin(), effects.end(), effectFile(283))), c.mEffects)
            << "the stage effect is never silent";
        EXPECT_EQ(t->mQuakeTimer, 0.0f);
        EXPECT_EQ(t->isPartsDisp(0), c.mStage == 0);
        EXPECT_EQ(t->isPartsDisp(10), c.mStage == 1);
        EXPECT_EQ(t->isPartsDisp(20), c.mStage == 2);
        t->kill();
        frame(2);
    }
}

TEST_F(Om8636Test, onlyJointsThreeToNineFlyAndTheBlastCarriesTheTanksRecord) {
    const struct {
        bool mIsHeavy;
        s16 mBlownPoint;
    } kCases[] = {{false, 4000}, {true, 3000}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mIsHeavy);
        uOm8636* t = c.mIsHeavy ? tank<uOm8645>() : tank();
        frame(2);
        // Counted after the tank has settled in, so that the difference below holds just the seven
        // flying pieces.
        const u32 worldBodies = bodyNum();
        kill(*t);
        EXPECT_EQ(bodyJoints(*t), (std::vector<u32>{3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(bodyNum() - worldBodies, 7u);
        EXPECT_TRUE(t->isPartsDisp(30));
        EXPECT_FALSE(t->isPartsDisp(0));
        const uShellEffectA3* b = blast();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getRow()->mParam.BlownPoint, c.mBlownPoint);
        EXPECT_EQ(b->getRow()->mParam.MutekiTimer, 20);
        EXPECT_LT(length(b->getPos() - (t->getPos() + ZeVector3(0.0f, 50.0f, 0.0f))), 0.01f);
        takeEffects(17);
        t->kill();
        frame(3);
        EXPECT_EQ(bodyNum(), worldBodies);
    }
}

TEST_F(Om8636Test, theTankBelowsPieceLoopsRunOverTheLayersOwnLimitAndBodies) {
    // The model is given the joint count of uOm8607 instead of the layer's, so that a loop going
    // by the wrong limit can be told apart.
    writeModel("model\\om\\om8636\\om8636", uOm8607::kJointMax, false);
    uOm8636* t = tank();
    frame(2);
    ASSERT_EQ(t->getJointNum(), uOm8607::kJointMax);
    // Calling through the base type shows that the layer's answer is used even by code that knows
    // just uOm8607.
    const uOm8607& below = *t;
    EXPECT_EQ(below.pieceJointNum(), uOm8636::kJointMax) << "the layer's limit through the tank below";
    const u32 worldBodies = bodyNum();
    kill(*t);
    EXPECT_EQ(bodyJoints(*t), (std::vector<u32>{3, 4, 5, 6, 7, 8, 9})) << "the layer's own bodies";
    // Cuts the wreck's countdown down to its last frame instead of waiting it out.
    t->mFTimer0 = 1.0f;
    frame(5);
    EXPECT_EQ(bodyNum(), worldBodies) << "the wreck's countdown ended the tank and its bodies went";
}

// Bits are counted from the top and the word wraps at 32: 33 and 1 both name 0x80000000 >> 1 =
// 0x40000000. Word 0 names no bit, so the tank stays up even with all of them raised.
TEST_F(Om8636Test, theHeavyTankFallsOnlyWhenTheMissionBitItsWordNamesIsRaised) {
    const struct {
        u32 mWord;
        u32 mBits;
        bool mIsFalling;
    } kCases[] = {
        {0, 0xFFFFFFFFu, false}, {33, 0x80000000u, false}, {33, 0x40000000u, true},
        {1, 0x40000000u, true},  {2, 0x40000000u, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mWord << " " << std::hex << c.mBits);
        uOm8645* t = tank<uOm8645>(0, c.mWord);
        frame(2);
        EXPECT_EQ(t->mpHavokBody, nullptr);
        mpMain->mMissionEventFlag[uOm8645::kMissionWord] = c.mBits;
        frame(20);
        EXPECT_EQ(t->mpHavokBody != nullptr, c.mIsFalling);
        EXPECT_EQ(t->getPos().y < 199.0f, c.mIsFalling);
        mpMain->mMissionEventFlag[uOm8645::kMissionWord] = 0;
        t->kill();
        frame(2);
    }
}

TEST_F(Om8636Test, aWreckWhileFallingRemovesTheMainBodyAndStaysWhereTheTankWas) {
    uOm8645* t = tank<uOm8645>(0, 1);
    frame(2);
    mpMain->mMissionEventFlag[uOm8645::kMissionWord] = 0x40000000u;
    frame(10);
    ASSERT_NE(t->mpHavokBody, nullptr);
    kill(*t);
    EXPECT_EQ(t->mpHavokBody, nullptr);
    // Taken after the wreck has begun, so any later fall would show as a difference; the
    // comparison is exact.
    const ZeVector3 at = t->getPos();
    frame(5);
    EXPECT_EQ(t->getPos(), at);
}
