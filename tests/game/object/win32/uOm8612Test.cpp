/*
 * Follows a rock pile from its spawn through a hit to its destruction, when it releases eight
 * rocks. User word 1 decides which damage counts and how much life the pile starts with. The rocks
 * are separate units on the spawn line, so the test finds them there and matches them to the
 * release table by position.
 */
#include "uOm8612.h"
#include "../OmTestRig.h"
#include "cHitTree.h"
#include "cThink.h"
#include "uOm862e.h"

#include <cmath>
#include <vector>

class Om8612Test : public OmTestRig {
protected:
    // The rocks' files are written along with the pile's because the rocks appear in the middle of
    // a test, when their resources must already exist.
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8612\\om8612");
        writeCollision("collision\\om\\om8612\\om8612");
        writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
        writeModel("model\\om\\om862e\\om862e", 8, false);
        writeCollision("collision\\om\\om862e\\om862e", 7);
        for (const char* name : {"om862e", "om862e_m0", "om862e_m1", "om862e_m2", "om862e_m3", "om862e_s0"})
            writeBoxLayout(std::string("tool\\Havok\\LinkCollision\\") + name, {10.0f, 10.0f, 10.0f}, 5.0f);
        writeTexture("model\\om\\om862e\\om8633_BM-00", 40);
        writeSound("OM\\OM_8633\\OM_8633", 13);
        writeSound("MT\\MT_HAVOK_ROCK\\MT_HAVOK_ROCK", 1);
        writeEffects({192, 0x0500010D, 0x0500010B, 0x0500010C, 0x040000C2});
    }
    uOm8612* pile(u32 word1, f32 turn = 0.0f) {
        uOm8612* p = spawnFromRecord<uOm8612>(kAt);
        EXPECT_NE(p, nullptr);
        // Word and angle are set between the spawn and the first frame, so the start sees both.
        p->mUserWork[1] = word1;
        p->setAngleY(turn);
        frame(2);
        return p;
    }
    static std::vector<uOm862e*> rocks() {
        std::vector<uOm862e*> found;
        // Other units may share the line, so the cast picks out the rocks.
        for (cUnit* u = sUnit::spInstance->getLine(kSpawnLine).getTop(); u; u = u->getNext()) {
            if (auto* rock = zeCast<uOm862e>(u))
                found.push_back(rock);
        }
        return found;
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
};

TEST_F(Om8612Test, userWordOneSetsWhatCanHurtThePileAndItsLife) {
    // A word above 2 acts like 2, as the last row shows. The lower life of 100 leaves the maximum
    // at 1000.
    const struct {
        u32 mWord;
        u32 mLevel;
        f32 mLife;
    } cases[] = {
        {0, 0x80000000u, 1000.0f}, {1, 0x3770, 1000.0f}, {2, 0x17FFF, 100.0f}, {0xFFFFFFFF, 0x17FFF, 100.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWord);
        uOm8612* p = pile(c.mWord);
        EXPECT_STREQ(spawnedBrain(p)->getClassInfo()->getName(), "cThinkOm8612");
        EXPECT_EQ(p->getDestructionMask(), c.mLevel);
        EXPECT_EQ(p->mLife, c.mLife);
        EXPECT_EQ(p->mLifeMax, 1000.0f);
        p->kill();
        frame(2);
    }
}

TEST_F(Om8612Test, hitsShakeThePileAndItsDestructionReleasesEightRocksWithTheirOwnTurns) {
    uOm8612* p = pile(1, 1.5707964f);
    p->mUCharFlag0 |= uCharacter::Flag0Damaged;
    frame(1);
    EXPECT_EQ(p->mQuakeSize, ZeVector3(3.0f, 0.0f, 3.0f));
    EXPECT_TRUE(p->mStatus & uCharacter::StatusDeathAction);
    // Given a speed by hand, so that the zero after the next frame proves the reaction's second
    // step stopped the pile.
    p->mSpd = ZeVector3(1.0f, 0.0f, 0.0f);
    frame(1);
    EXPECT_EQ(p->mRno1, 3) << "the brain waits while the reaction runs";
    EXPECT_FALSE(p->mStatus & uCharacter::StatusDeathAction) << "its second step ran";
    EXPECT_EQ(p->mSpd, ZeVector3());
    frame(1);
    EXPECT_EQ(p->mRno1, 0) << "then the pile idles";
    frame(4);  // the shake over
    p->mUCharFlag0 |= uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
    frame(1);
    EXPECT_TRUE(p->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_FALSE(p->isTrans());
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(192)});
    frame(1);  // the rocks' first frame
    const std::vector<uOm862e*> found = rocks();
    ASSERT_EQ(found.size(), 8u);
    for (u32 k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const uOm8612::Release& r = uOm8612::kRelease[k];
        // Turned by 90 degrees about y, (x, z) goes to (z, -x).
        const ZeVector3 at = kAt + ZeVector3(r.mZ, r.mY, -r.mX);
        // The order on the line is not assumed to be that of the table. Height is left out of the
        // match, and x and z may differ by less than one unit.
        const auto match = std::find_if(found.begin(), found.end(), [&](const uOm862e* rock) {
            return std::abs(rock->getPos().x - at.x) < 1.0f && std::abs(rock->getPos().z - at.z) < 1.0f;
        });
        ASSERT_NE(match, found.end());
        const uOm862e* rock = *match;
        // The rock's index goes into the bits from 8 up, so rock 3 adds 0x300 to the common value.
        EXPECT_EQ(rock->mUserWork[2], uOm8612::kRockWork | k << 8);
        EXPECT_EQ(rock->mFallState, uOm862e::FallTimed);
        // Rock 3 waits about 30 frames; the tolerance of one allows for the frame that has already
        // run.
        EXPECT_NEAR(rock->mFTimer0, 10.0f * f32(k), 1.0f) << "ten frames apart";
        // The table's own turn, whatever way the pile faces.
        uCoord reference;
        // The table holds degrees, and the factor turns them into radians: 90 becomes about
        // 1.5708.
        reference.setAngle(ZeVector3(r.mRotX, r.mRotY, r.mRotZ) * 0.017453292f);
        // Compared as matrices because a quaternion and its negative stand for the same rotation
        // and would differ as numbers.
        const ZeMatrix own = quatToMatrix(rock->getQuat());
        const ZeMatrix expected = quatToMatrix(reference.getQuat());
        for (u32 row = 0; row < 3; ++row)
            EXPECT_LT(length(own.row(row) - expected.row(row)), 1e-3f) << row;
    }
}
