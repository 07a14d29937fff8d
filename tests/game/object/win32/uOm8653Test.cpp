/*
 * Checks uOm8653 in each of its modes: standing, shaking after a hit, breaking with or without an
 * active hit record, and fading out. There is no SetUp here, so the files must be written by
 * writeSet() before the prop is created; standing() does this itself, and the spawn test calls it
 * directly. Most tests set the hit record or flags by hand, request a mode and step the prop, then
 * read its mode numbers, speed, sounds or effects.
 */
#include "uOm8653.h"
#include "../OmTestRig.h"
#include "cHit.h"
#include "cThink.h"

#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om8653Test : public OmTestRig {
protected:
    void writeSet() {
        writeModel("model\\om\\om8653\\om8653");
        writeCollision("collision\\om\\om8653\\om8653");
        mpBank = writeSound("OM\\OM_8653\\OM_8653", 14);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8653", {20.0f, 20.0f, 20.0f}, 5.0f);
        writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
        writeEffects({292});
    }
    uOm8653* standing() {
        writeSet();
        uOm8653* prop = place<uOm8653>(kAt);
        frame(2);
        EXPECT_TRUE(isOnLine(prop));
        // Drops what the start recorded, because throwSpeed() compares whole lists and one
        // leftover play would fail it.
        takeSounds();
        takeEffects(uOm::kEffectLine);
        return prop;
    }
    /// The break step with an active hit record of `level` along +x; the body's speed after it.
    f32 throwSpeed(u32 level) {
        uOm8653* prop = standing();
        cHit::DmgInfo* hit = prop->mHit.mpDmgInfo;
        hit->Flag = 1;
        hit->DmgVec = ZeVector3(1.0f, 0.0f, 0.0f);
        // The hit sits at the prop's own position and points along +x, so the x component alone is
        // enough to compare throws. All calls use the same position and direction and differ only
        // in the level.
        hit->DmgPos = prop->getPos();
        hit->AtckDestructionLevel = level;
        prop->requestAction(4, 0);
        prop->update();
        EXPECT_NE(prop->mpHavokBody, nullptr);
        ZeVector3 velocity;
        sHavok::spInstance->getLinearVelocity(velocity, prop->mpHavokBody);
        EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
        EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(292)});
        // After the break both the hit and the adjust part are asleep.
        EXPECT_TRUE(prop->mHit.mSleep);
        EXPECT_TRUE(prop->mObjAdj.mSleep);
        // The prop is removed before returning, since a test calls this several times and each
        // call places a new one at the same spot.
        prop->kill();
        frame(2);
        return velocity.x;
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om8653Test, spawnedItGetsItsOwnBrainStaysOutOfSyncAndStartsWithItsRecord) {
    writeSet();
    uOm8653* prop = spawnFromRecord<uOm8653>(kAt);
    ASSERT_NE(prop, nullptr);
    const cThink* brain = spawnedBrain(prop);
    ASSERT_NE(brain, nullptr);
    EXPECT_STREQ(brain->getClassInfo()->getName(), "cThinkOm8653");
    EXPECT_STREQ(brain->getClassInfo()->getParent()->getName(), "cThinkOm");
    frame(2);
    EXPECT_EQ(prop->mLifeMax, 500.0f);
    EXPECT_EQ(prop->mCharMaterial, 22u);
    // The timer starts at 30 and two frames have run, so at least 28 must be left.
    EXPECT_GE(prop->mMutekiTimer, 28.0f) << "raised to 30 at the start";
    EXPECT_EQ(prop->mNetFlag, 0);
    EXPECT_EQ(prop->mRno1, 0);

    // A counted hit shakes; the life running out breaks.
    prop->mUCharFlag0 |= uCharacter::Flag0Damaged;
    frame(1);
    EXPECT_EQ(prop->mRno1, 3);
    EXPECT_FALSE(prop->mUCharFlag0 & uCharacter::Flag0Damaged);
    // With both flags set, the life running out wins over the shake: the mode becomes ModeDie and
    // not 3.
    prop->mUCharFlag0 |= uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
    frame(1);
    EXPECT_EQ(prop->mRno1, uCharacter::ModeDie);
}

TEST_F(Om8653Test, twoHitsInARowShakeOneWayThenTheOther) {
    uOm8653* prop = standing();
    // The same prop is used for both passes, because the direction of the shake is remembered on
    // it. The first hit gives (1, 0, 1) and the next its negative.
    for (const ZeVector3& size : {ZeVector3(1.0f, 0.0f, 1.0f), ZeVector3(-1.0f, 0.0f, -1.0f)}) {
        // A nonzero speed is needed here, or the check that the second step stops the prop would
        // pass without proving anything.
        prop->mSpd = ZeVector3(3.0f, 0.0f, 0.0f);
        prop->requestAction(3, 0);
        prop->update();
        EXPECT_EQ(prop->mQuakeSize, size);
        EXPECT_EQ(prop->mQuakeMaxTimer, 12.0f);
        EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathAction) << "the reaction leaves bit 8 alone";
        prop->update();
        EXPECT_EQ(prop->mSpd, ZeVector3()) << "stopped on the next step";
        // Back to mode 0 first, so that the next pass enters mode 3 afresh.
        prop->requestAction(0, 0);
        prop->update();
    }
}

TEST_F(Om8653Test, theDestroyingHitThrowsTheBodyHarderForTheStrongAttackKinds) {
    const f32 plain = throwSpeed(0);
    // Fatal on purpose: every ratio below divides by this speed.
    ASSERT_GT(plain, 0.0f);
    const struct {
        const char* mpName;
        u32 mLevel;
        f32 mRatio;
    } cases[] = {
        {"bit 0x40", 0x40, 1.6f},
        {"bit 0x2000", 0x2000, 1.6f},
        {"bit 0x10 alone", 0x10, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        EXPECT_NEAR(throwSpeed(c.mLevel) / plain, c.mRatio, 1e-3f);
    }
}

TEST_F(Om8653Test, withoutAnActiveHitItStaysPutForTwoHundredFramesThenFadesAndEnds) {
    uOm8653* prop = standing();
    // With no active hit there is nothing to throw the prop, so no body is made and the position
    // must stay exactly kAt.
    prop->mHit.mpDmgInfo->Flag = 0;
    prop->requestAction(4, 0);
    frame(1);
    ASSERT_EQ(prop->mRno1, uCharacter::ModeDie);
    EXPECT_EQ(prop->mpHavokBody, nullptr);
    // One frame has entered the mode, so this makes 200 in all with the wait still on. The
    // following frame moves mRno2 to 2.
    frame(199);
    EXPECT_EQ(prop->mRno2, 1);
    EXPECT_EQ(prop->getPos(), kAt);
    frame(1);
    EXPECT_EQ(prop->mRno2, 2);
    frame(47);
    EXPECT_TRUE(isOnLine(prop));
    // The frame that switched to the fade did not lower the value, so 47 steps of 0.02 leave 0.06.
    EXPECT_NEAR(prop->mOmTransparency, 1.0f - 47 * 0.02f, 1e-4f);
    // Step 48 leaves about 0.04, still above the 0.02 limit. Step 49 lands right on the limit,
    // where float rounding decides, so two frames are allowed before the end is checked.
    frame(1);
    EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
    frame(2);
    EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathHandled)
        << "ended once the fade reached 0.02 (the 49th or, by rounding, the 50th step)";
    frame(5);
    EXPECT_FALSE(isOnLine(prop));
}

TEST_F(Om8653Test, landingsOfMoreThanThreePointsPlayTheMetalAndTheSurface) {
    uOm8653* prop = standing();
    sHavok::ContactRecord contact;
    contact.mPosition = ZeVector3(0.0f, 10.0f, 0.0f);
    contact.mHitCount = 3;
    prop->onPhysicsContact(&contact, 0);
    EXPECT_TRUE(takeSounds().empty());
    contact.mHitCount = 4;
    prop->onPhysicsContact(&contact, 0);
    const Plays plays = takeSounds();
    // Searches for the bank's own sound instead of comparing the whole list, as a landing may play
    // others beside it.
    EXPECT_NE(std::find(plays.begin(), plays.end(), std::make_pair<const cResource*, s32>(mpBank, 13)),
              plays.end());
}
