/*
 * Runs a rock prop through its two damage stages, its break into fragments and the fade of those
 * fragments. The fixture writes the model, collision, sounds and effects before each test, then
 * places a rock whose mUserWork[1] is 0 for the whole rock or a fragment number. Tests request
 * mode 3 for a hit or mode 4 for the break and call update() directly, so the result can be read
 * before a frame passes. Spawned fragments are uOm8638 objects too and are collected from the
 * spawn line.
 */
#include "uOm8638.h"
#include "../OmTestRig.h"
#include "cHit.h"
#include "cThink.h"

#include <cstdio>
#include <vector>

class Om8638Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8638\\om8638", 21, false);
        writeCollision("collision\\om\\om8638\\om8638");
        writeSound("OM\\OM_8638\\OM_8638", 13);
        // One link-collision layout is written per fragment, eleven in all. The third name, 34, is
        // also the part that fragment 3 shows when it is placed directly.
        for (const char* name : {"31", "32", "34", "47", "38", "41", "42", "43", "44", "45", "46"})
            writeBoxLayout(std::string("tool\\Havok\\LinkCollision\\om8638_") + name, {4.0f, 4.0f, 4.0f},
                           2.0f);
        writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
        writeEffects({245, 246});
    }
    // The fragment word has to be stored before the first frame, because the prop picks its role
    // when it starts. Sounds from the setup are dropped here.
    uOm8638* standing(u32 fragment = 0) {
        uOm8638* rock = place<uOm8638>(kAt);
        rock->mUserWork[1] = fragment;
        frame(2);
        takeSounds();
        return rock;
    }
    /// The fragments the spawner made, by fragment number.
    static std::vector<uOm8638*> fragments() {
        std::vector<uOm8638*> found;
        for (cUnit* u = sUnit::spInstance->getLine(kSpawnLine).getTop(); u; u = u->getNext()) {
            if (auto* rock = zeCast<uOm8638>(u))
                found.push_back(rock);
        }
        // Sorting by fragment number puts fragment n at index n - 1, which the break test relies
        // on when it walks joints and fragments together.
        std::sort(found.begin(), found.end(),
                  [](const uOm8638* a, const uOm8638* b) { return a->mUserWork[1] < b->mUserWork[1]; });
        return found;
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
};

TEST_F(Om8638Test, hitsCrackTheRockInTwoStagesByItsLife) {
    const struct {
        const char* mpName;
        f32 mLife;  // of 600
        bool mIsFirst;
        bool mIsSecond;
    } cases[] = {
        {"above 60 %", 400.0f, false, false},
        {"below 60 %", 300.0f, true, false},
        {"from full to below 30 % at once", 150.0f, false, true},
    };
    // Of a full life of 600, 400 is 67 % and changes nothing, 300 is 50 % and shows parts 11 and
    // 12, and 150 is 25 % and shows parts 21 and 22 without the first stage. Each case needs a new
    // rock because the cracked parts stay switched.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm8638* rock = standing();
        EXPECT_EQ(rock->mLifeMax, 600.0f);
        EXPECT_TRUE(rock->isPartsDisp(1));
        EXPECT_FALSE(rock->isPartsDisp(30));
        rock->mLife = c.mLife;
        rock->requestAction(3, 0);
        rock->update();
        EXPECT_EQ(rock->isPartsDisp(1), !c.mIsFirst && !c.mIsSecond);
        EXPECT_EQ(rock->isPartsDisp(2), !c.mIsFirst && !c.mIsSecond);
        EXPECT_EQ(rock->isPartsDisp(11), c.mIsFirst);
        EXPECT_EQ(rock->isPartsDisp(12), c.mIsFirst);
        EXPECT_EQ(rock->isPartsDisp(21), c.mIsSecond);
        EXPECT_EQ(rock->isPartsDisp(22), c.mIsSecond);
        EXPECT_GE(rock->mMutekiTimer, 1.0f);
        rock->kill();
        frame(2);
    }
}

TEST_F(Om8638Test, theRockBreaksIntoElevenFragmentsLaunchedFromTheHitOrItself) {
    for (bool isRecord : {false, true}) {
        SCOPED_TRACE(isRecord ? "from the hit" : "from the rock");
        uOm8638* rock = standing();
        cHit::DmgInfo* hit = rock->mHit.mpDmgInfo;
        // Flag decides whether the hit record counts. When it is set the launch is measured from
        // DmgPos, 100 along x from the rock, otherwise from the rock's own position.
        hit->Flag = isRecord;
        hit->DmgPos = kAt + ZeVector3(100.0f, 0.0f, 0.0f);
        rock->requestAction(4, 0);
        rock->update();
        for (u32 part = 0; part < uOm8638::kPartNum; ++part)
            EXPECT_EQ(rock->isPartsDisp(part), part == uOm8638::kBasePart) << part;
        frame(1);
        const std::vector<uOm8638*> found = fragments();
        ASSERT_EQ(found.size(), 11u);
        // A negative entry marks a joint that launches no fragment. n advances only for the
        // others, so after the increment it equals the fragment number of piece.
        for (u32 j = 0, n = 0; j < uOm8638::kBreakJointNum; ++j) {
            if (uOm8638::kJointFragment[j] < 0)
                continue;
            const uOm8638* piece = found[n++];
            SCOPED_TRACE(j);
            EXPECT_EQ(piece->mUserWork[1], n);
            EXPECT_EQ(spawnedBrain(piece)->getClassInfo()->getId(), 0x1B068638u);
            EXPECT_EQ(piece->mRno1, uCharacter::ModeDie);
            for (u32 part = 0; part < uOm8638::kPartNum; ++part)
                EXPECT_EQ(piece->isPartsDisp(part), part == uOm8638::kFragmentPart[n - 1]) << part;
            ASSERT_NE(piece->mpHavokBody, nullptr);
            ZeVector3 velocity;
            sHavok::spInstance->getLinearVelocity(velocity, piece->mpHavokBody);
            // Joint j lies 10 * j along x, and the launch speed is a thousandth of its distance
            // from the origin. Joint 5 gets 0.05 when launched from the rock, but (50 - 100) *
            // 0.001 = -0.05 when launched from the hit, so it flies the other way.
            const f32 offset = 10.0f * f32(j) - (isRecord ? 100.0f : 0.0f);
            EXPECT_NEAR(velocity.x, 0.001f * offset, 1e-4f);
        }
        // With the single frame above this makes 199 frames since the break, one short of the end.
        frame(198);
        EXPECT_FALSE(rock->mStatus & uCharacter::StatusDeathHandled);
        frame(1);
        EXPECT_TRUE(rock->mStatus & uCharacter::StatusDeathHandled) << "200 frames";
        frame(5);
        EXPECT_TRUE(fragments().empty()) << "the fragments faded out too";
    }
}

TEST_F(Om8638Test, aFragmentPlacedDirectlyFadesOnItsBodyAndAnUnknownNumberFailsCleanly) {
    uOm8638* piece = spawnFromRecord<uOm8638>(kAt);
    ASSERT_NE(piece, nullptr);
    piece->mUserWork[1] = 3;
    frame(1);
    EXPECT_EQ(piece->mRno1, uCharacter::ModeDie);
    EXPECT_TRUE(piece->isPartsDisp(34));
    EXPECT_FALSE(piece->isPartsDisp(0));
    EXPECT_NE(piece->mpHavokBody, nullptr);
    EXPECT_TRUE(piece->mHit.mSleep);
    // The setup frame and these 200 still leave the fragment in place; the frame after them ends
    // it.
    frame(200);
    EXPECT_FALSE(piece->mStatus & uCharacter::StatusDeathHandled);
    frame(1);
    EXPECT_TRUE(piece->mStatus & uCharacter::StatusDeathHandled) << "200 frames after its mode 4 began";
    frame(5);
    ASSERT_TRUE(fragments().empty());

    // 12 is the first number past the eleven fragments. 0xFFFFFFFF would be -1 if read as signed
    // and would slip past a check of the upper limit alone.
    for (u32 word : {12u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(word);
        uOm8638* bad = spawnFromRecord<uOm8638>(kAt);
        ASSERT_NE(bad, nullptr);
        bad->mUserWork[1] = word;
        frame(3);
        EXPECT_TRUE(fragments().empty()) << "killed on its first frame";
    }
}
