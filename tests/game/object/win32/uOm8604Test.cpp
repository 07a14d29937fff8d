/*
 * The tests place a structure of a chosen variant, start its collapse by writing its mode, and
 * check which fragments get physics bodies, how fast those move, how the timers and the break
 * radius advance, and what is left after the structure is killed. Most go through structure(),
 * which sets the variant and empties the sound and effect logs, then destroy() and a single frame,
 * since the first collapse frame already hands out bodies. Fragment p stands 10 p along x, so a
 * radius translates directly into a range of piece numbers. Tests that change the main object's
 * flags or step put them back before the next case.
 */
#include "uOm8604.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"
#include "sHavok.h"
#include "sVelderMain.h"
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
        // Kept because sounds are compared as pairs of bank pointer and number.
        mpBank = writeSound("OM\\OM_8604\\OM_8604", 13);
        writeSound("MT\\MT_CONC\\MT_CONC", 1);
        writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
        writeEffects({uOm8604::kRightEffect, uOm8604::kLeftEffect, uOm8604::kDustEffect});
        writePieces("tool\\Havok\\LinkCollision\\om8604_%03u", uOm8604::kPieceNum);
        writeStagePhysics("havokdata\\havs223", {"havokdata\\havs223_1"});
        // The companion's own set.
        writeModel("model\\om\\om8606\\om8606");
        writeCollision("collision\\om\\om8606\\om8606");
    }
    void TearDown() override {
        // Players are cleared while the rig still stands, so none is left over for the next test.
        OmPlayer::clearAll();
        OmTestRig::TearDown();
    }
    template <class T = uOm8604>
    T* structure(u32 variant) {
        T* s = spawnFromRecord<T>({0.0f, 0.0f, 0.0f});
        EXPECT_NE(s, nullptr);
        // The variant has to be in place before the first frame runs. The logs are emptied after
        // the two set-up frames, so a later takeSounds() returns only what the test itself caused.
        s->mUserWork[1] = variant;
        frame(2);
        takeSounds();
        takeEffects(uOm::kEffectLine);
        return s;
    }
    // Enters the collapse directly, without a hit or a loss of life; the next frame runs its first
    // step.
    static void destroy(uOm8604& s) {
        s.mRno1 = 4;
        s.mRno2 = 0;
    }
    static bool isGone(const uOm8604& s) {
        return s.mRno0 == uCharacter::RoutineDie || s.getState() != cUnit::StateAlive;
    }
    // Pieces come out in ascending order, so the result can be compared with a list directly and
    // its last entry is the farthest piece.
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

    // Each of the two failing rows moves one coordinate out of the box and keeps the other, so
    // both limits are tested separately.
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
        // The player must leave the box before the next structure is placed, or that one would end
        // within the set-up frames of structure().
        player->setPos({0.0f, 0.0f, 0.0f});
        standing->kill();
        frame(3);
    }
}

TEST_F(Om8604Test, variants28And29EndWhenTheMainObjectsDemoFadeFlagIsRaised) {
    // The last two rows each change one condition: a neighbouring variant with the right flag,
    // then the right variant with another flag.
    const struct {
        u32 mVariant;
        u32 mFlag;
        bool mIsEnded;
    } kCases[] = {{28, sVelderMain::SystemDemoFadeIn, true},
                  {29, sVelderMain::SystemDemoFadeIn, true},
                  {27, sVelderMain::SystemDemoFadeIn, false},
                  {28, sVelderMain::SystemBenchmark, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mVariant << " " << std::hex << c.mFlag);
        uOm8604* s = structure(c.mVariant);
        ASSERT_FALSE(isGone(*s));
        mpMain->mSystemFlag = c.mFlag;
        frame(2);
        // Cleared at once, since a flag left standing would end the next structure while it is
        // being set up.
        mpMain->mSystemFlag = 0;
        EXPECT_EQ(isGone(*s), c.mIsEnded);
        s->kill();
        frame(3);
    }
}

TEST_F(Om8604Test, thePatternsChooseTheirPiecesAndTheCompanionEndsAtTheCollapse) {
    // The first frame's pass, then the same frame's pass at the radius grown to 500: fragment p stands at
    // x = 10 p.
    std::vector<u32> sphere, burst;
    // At radius 500 the reach is 10 p < 500, so piece 49 at 490 is the last one taken and piece
    // 50, exactly at 500, is not.
    for (u32 p = 2; p < 50; ++p) {
        if (!uOm8604::isAlwaysHidden(p))
            sphere.push_back(p);
    }
    // The burst ignores distance and takes every eighth piece: 8, 16 and so on up to 120, fifteen
    // in all.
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
        // Counted while the structure and its companion both stand, so it is an upper limit once
        // both have gone.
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
            // Multiples of eight are also multiples of four, so the burst's own pieces count as
            // always hidden; the rule is therefore checked only for the other patterns.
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
    // structure() empties the sound log, so the concrete one is placed before the rock one
    // collapses; the sound read below is then the rock's alone.
    uOm8604* concrete = structure(5);
    EXPECT_FLOAT_EQ(concrete->mLife, 100.0f);
    destroy(*rock);
    frame(1);
    EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{mpBank, 12}}));
}

TEST_F(Om8604Test, eachPatternPushesItsPiecesWithItsOwnStrengthsAndLeavesTheHiddenPiecesWithoutBodies) {
    // Fragment p stands 10 p along x from the break point, so every push is along +x: the speeds after the
    // first frame are the strengths (an unnormalised push also scales with the piece's distance 10 p).
    const struct {
        u32 mVariant;
        u8 mPattern;
        u32 mFirst, mSecond;  // two pieces with a body after the first frame
        // For pieces 3 and 2 the offsets 30 and 20 give 1.5. Piece 2 against piece 33 compares a
        // push scaled by distance, 30.5203 × 20 = 610.4, with a plain 25.53, about 23.9.
        f32 mRatio;           // the speed of the first over that of the second
        u32 mLast;            // the farthest piece with a body after the first frame
    } kCases[] = {
        {5, uOm8604::PatternSphere, 3, 2, 1.5f, 49},                        // 30.5203 × offset
        {5, uOm8604::PatternSphere, 2, 33, 30.5203f * 20.0f / 25.53f, 49},  // the grown sphere: 25.53
        {5, uOm8604::PatternSphere, 31, 49, 1.0f, 49},
        {0, uOm8604::PatternWide, 3, 122, 1.0f, 122},               // 120.53 along the unit direction
        {1, uOm8604::PatternWideOdd, 3, 121, 1.0f, 122},            // odd pieces first with 120.53 …
        {1, uOm8604::PatternWideOdd, 3, 2, 120.53f / 90.53f, 122},  // … the rest as the sphere grows: 90.53
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mVariant << ": " << c.mFirst << " / " << c.mSecond);
        // structure() places at the origin, so the spawn is written out here to hang the structure
        // 500 up.
        uOm8604* s = spawnFromRecord<uOm8604>({0.0f, 500.0f, 0.0f});
        ASSERT_NE(s, nullptr);
        s->mUserWork[1] = c.mVariant;
        frame(2);
        destroy(*s);
        frame(1);
        ASSERT_EQ(s->mRno3, c.mPattern);
        const std::vector<u32> pieces = bodyPieces(*s);
        // Calling back() on an empty vector is undefined, so the test has to stop here first.
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.back(), c.mLast);
        for (u32 p : pieces)
            EXPECT_FALSE(uOm8604::isAlwaysHidden(p)) << p;
        // Covers both kinds of hidden piece: multiples of four, and those from 123 upwards.
        for (u32 p : {4u, 8u, 120u, 123u, 130u, 158u})
            EXPECT_FALSE(s->isPartsDisp(p)) << p;
        ZeVector3 first, second;
        sHavok::spInstance->getLinearVelocity(first, s->mpPieceBody[c.mFirst]);
        sHavok::spInstance->getLinearVelocity(second, s->mpPieceBody[c.mSecond]);
        // Guards the division below and confirms that the push points along +x.
        ASSERT_GT(second.x, 0.0f);
        // The tolerance grows with the ratio, so large and small ratios are held to the same
        // relative accuracy of one in a thousand.
        EXPECT_NEAR(first.x / second.x, c.mRatio, 1e-3f * c.mRatio);
        EXPECT_NEAR(first.z, 0.0f, 1e-3f);
        s->kill();
        frame(3);
    }
}

TEST_F(Om8604Test, atSpeedOneTheCollapseCountsOneFrameAndGrowsTheSphereBy200PerFrame) {
    uOm8604* s = structure(5);
    destroy(*s);
    const struct { f32 mTimer, mRadius; } kFrames[] = {{224.0f, 500.0f}, {223.0f, 700.0f}, {222.0f, 900.0f}};
    for (const auto& f : kFrames) {
        frame(1);
        EXPECT_FLOAT_EQ(s->mFTimer0, f.mTimer);
        EXPECT_FLOAT_EQ(s->mBreakRadius, f.mRadius);
    }
}

TEST_F(Om8604Test, theFixedStepFlagCountsEveryTimerAndGrowthStepAsOneFrameWhateverTheDelta) {
    // Frame 22 of the sphere collapse is its first lean frame at speed 1 (timer 204 before the count).
    const struct {
        const char* mpName;
        bool mIsTurbo;
        f32 mTimer, mRadius;  // after the first frame
        // With the fixed step, 21 frames bring the timer from 225 to 204, so frame 22 multiplies
        // the starting 0.0001 by 1.12. Half steps only reach 214.5 by then, so the value is still
        // untouched.
        f32 mLean;            // after 22 frames
    } kCases[] = {
        {"fixed step", true, 224.0f, 500.0f, 0.0001f * 1.12f},
        {"half frames", false, 224.5f, 400.0f, 0.0001f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        uOm8604* s = structure(5);
        // Set after structure() has run its frames and before the collapse, so only the collapse
        // sees the changed step. With half steps the first frame gives 225 - 0.5 = 224.5 and 300 +
        // 200 × 0.5 = 400.
        mpMain->mIsUseTurbo = c.mIsTurbo;
        mpMain->setDelta(0.5f);
        destroy(*s);
        frame(1);
        EXPECT_FLOAT_EQ(s->mFTimer0, c.mTimer);
        EXPECT_FLOAT_EQ(s->mBreakRadius, c.mRadius);
        frame(21);
        EXPECT_FLOAT_EQ(s->mFTimer1, c.mLean);
        // The fixed step and a delta of 1 are restored before the unit is killed, so the next case
        // starts from the usual timing.
        mpMain->mIsUseTurbo = true;
        mpMain->setDelta(1.0f);
        s->kill();
        frame(3);
    }
}

TEST_F(Om8604Test, theDestructorRemovesAll157PieceBodies) {
    uOm8604* s = structure(0);
    destroy(*s);
    frame(1);
    u32 made = 0;
    for (u32 p = 0; p < uOm8604::kPieceNum; ++p)
        made += s->mpPieceBody[p] ? 1 : 0;
    // Pieces 2 to 122 are 121 numbers, of which 30 (4 to 120) are multiples of four, leaving 91.
    EXPECT_EQ(made, 91u) << "pieces 2-122 that are not a multiple of 4";
    // The rest of the fragments given bodies too: the world holds all 157.
    for (u32 p = uOm8604::kFirstPiece; p < uOm8604::kPieceNum; ++p) {
        // Only empty slots are filled; overwriting a pointer would leave its old body in the world
        // with nothing to remove it.
        if (!s->mpPieceBody[p])
            s->mpPieceBody[p] = sHavok::spInstance->createShapeBody(
                0, s->mpPieceLayout[p], -1.0f, ZeVector3(10.0f * f32(p), 2000.0f, 0.0f), ZeVector3(), 0x200,
                -1.0f, -1.0f, -1.0f, -1.0f);
        ASSERT_NE(s->mpPieceBody[p], nullptr) << p;
    }
    // Taken once every slot from piece 2 to 158 is filled, so the drop after the kill must be
    // exactly 157.
    const u32 held = bodyNum();
    s->kill();
    frame(3);
    EXPECT_FALSE(isOnLine(s));
    EXPECT_EQ(bodyNum(), held - 157u);
}
