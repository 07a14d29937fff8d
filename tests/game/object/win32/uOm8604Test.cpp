#include "uOm8604.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"
#include "sHavok.h"
#include "uOm8303.h"

#include <cstdio>
#include <string>
#include <vector>

class Om8604Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // Loose joints 10 apart along x: fragment p stands at x = 10 p.
        writeModel("model\\om\\om8604\\om8604", uOm8604::kPieceNum, false);
        writeModel("model\\om\\om862c\\om862c", uOm8604::kPieceNum, false);
        writeCollision("collision\\om\\om8604\\om8604", 2);
        mpBank = writeSound("OM\\OM_8604\\OM_8604", 13);
        writeSound("MT\\MT_CONC\\MT_CONC", 1);
        writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
        writeEffects({uOm8604::kRightEffect, uOm8604::kLeftEffect, uOm8604::kDustEffect});
        writePieces("tool\\Havok\\LinkCollision\\om8604_%03u", uOm8604::kPieceNum);
        const StagePack pack;
        for (const char* name : {"havokdata\\havs223", "havokdata\\havs223_1"})
            writeFile(name, "hkx", std::string(pack.mImage.begin(), pack.mImage.end()));
        writeFile("havokdata\\havs223", "hkm", std::string(16, '\0'));
        // The companion's own set.
        writeModel("model\\om\\om8606\\om8606");
        writeCollision("collision\\om\\om8606\\om8606");
    }
    void TearDown() override {
        OmPlayer::clearAll();
        OmTestRig::TearDown();
    }
    template <class T = uOm8604>
    T* structure(u32 variant) {
        T* s = spawnFromRecord<T>({0.0f, 0.0f, 0.0f});
        EXPECT_NE(s, nullptr);
        s->mUserWork[1] = variant;
        frame(2);
        takeSounds();
        takeEffects(uOm::kEffectLine);
        return s;
    }
    static void destroy(uOm8604& s) {
        s.mRno1 = 4;
        s.mRno2 = 0;
    }
    static bool isGone(const uOm8604& s) {
        return s.mRno0 == uCharacter::RoutineDie || s.getState() != cUnit::StateAlive;
    }
    static std::vector<u32> bodyPieces(const uOm8604& s) {
        std::vector<u32> pieces;
        for (u32 p = 0; p < uOm8604::kPieceNum; ++p) {
            if (s.mpPieceBody[p])
                pieces.push_back(p);
        }
        return pieces;
    }

    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om8604Test, variantNineteenEndsAtOnceInTheCollapseAndWhenThePlayerEntersItsBox) {
    uOm8604* s = structure(19);
    destroy(*s);
    frame(1);
    EXPECT_TRUE(isGone(*s)) << "pattern 3";

    const struct {
        f32 mX, mZ;
        bool mIsEnded;
    } kCases[] = {{11400.0f, -59900.0f, true}, {11300.0f, -59900.0f, false}, {11400.0f, -59800.0f, false}};
    OmPlayer* player = OmPlayer::place(0, {0.0f, 0.0f, 0.0f});
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mX << " " << c.mZ);
        uOm8604* standing = structure(19);
        EXPECT_FALSE(isGone(*standing));
        player->setPos({c.mX, 0.0f, c.mZ});
        frame(2);
        EXPECT_EQ(isGone(*standing), c.mIsEnded);
        player->setPos({0.0f, 0.0f, 0.0f});
        standing->kill();
        frame(3);
    }
}

TEST_F(Om8604Test, thePatternsChooseTheirPiecesAndTheCompanionEndsAtTheCollapse) {
    // The first frame's pass, then the same frame's pass at the radius grown to 500: fragment p stands at
    // x = 10 p.
    std::vector<u32> sphere, burst;
    for (u32 p = 2; p < 50; ++p) {
        if (!uOm8604::isAlwaysHidden(p))
            sphere.push_back(p);
    }
    for (u32 p = 8; p < 123; p += 8)
        burst.push_back(p);
    const struct {
        u32 mVariant;
        u8 mPattern;
        std::vector<u32> mFirst;  // pieces with a body after the first collapse frame
    } kCases[] = {{5, 0, sphere}, {3, 2, burst}, {30, 0, sphere}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mVariant);
        EXPECT_EQ(uOm8604::patternOf(c.mVariant), c.mPattern);
        uOm8604* s = structure(c.mVariant);
        ASSERT_NE(s->mpSubUnit, nullptr);
        uCharacter* companion = s->mpSubUnit;
        EXPECT_NE(zeCast<uOm8606>(companion), nullptr);
        const u32 worldBodies = bodyNum();
        destroy(*s);
        frame(1);
        EXPECT_EQ(s->mRno3, c.mPattern);
        EXPECT_EQ(s->mpSubUnit, nullptr);
        EXPECT_EQ(companion->mRno0, uCharacter::RoutineDie) << "ended";
        EXPECT_EQ(bodyPieces(*s), c.mFirst);
        EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{mpBank, 12}}));
        EXPECT_FALSE(s->isPartsDisp(0));
        EXPECT_FALSE(s->isPartsDisp(4)) << "every fourth piece is hidden";
        EXPECT_FALSE(s->isPartsDisp(130));
        frame(30);
        for (u32 p : bodyPieces(*s)) {
            EXPECT_FALSE(uOm8604::isAlwaysHidden(p) && c.mPattern != 2) << p;
            EXPECT_FALSE(c.mPattern == 2 && p % 8 != 0) << p;
        }
        s->kill();
        frame(3);
        EXPECT_LE(bodyNum(), worldBodies) << "the destructor removes every piece body";
    }
}

TEST_F(Om8604Test, theRockVariantKeepsLifeOneAndPlaysFromTheConcreteSet) {
    uOm862c* rock = structure<uOm862c>(5);
    EXPECT_FLOAT_EQ(rock->mLife, 1.0f);
    EXPECT_EQ(rock->mCharMaterial, 5u);
    uOm8604* concrete = structure(5);
    EXPECT_FLOAT_EQ(concrete->mLife, 100.0f);
    destroy(*rock);
    frame(1);
    EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{mpBank, 12}}));
}
