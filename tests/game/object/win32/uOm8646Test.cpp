/*
 * Follows uOm8646 and its two sisters, uOm8677 and uOm8678, from spawning through the damaged look
 * and the fall to their end. Unlike a tower, the prop falls as one body, so fall() can break a
 * fresh prop, read that body's speed at once and return it with the sounds played. Speeds are
 * compared as ratios to a plain hit, which makes the results independent of the body's mass. The
 * fixture keeps the sound banks in a list, and the tests name the expected bank by its index
 * there.
 */
#include "uOm8646.h"
#include "../OmTestRig.h"
#include "cHit.h"
#include "cThink.h"

#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om8646Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // The order fixes the bank indices: 0 for 8646, 1 for 8677 and 2 for 8678.
        for (const char* digits : {"8646", "8677", "8678"}) {
            const std::string d = digits;
            writeModel("model\\om\\om" + d + "\\om" + d, 11, false);
            writeCollision("collision\\om\\om" + d + "\\om" + d);
            mBanks.push_back(writeSound("OM\\OM_" + d + "\\OM_" + d, 15));
        }
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8646", {20.0f, 20.0f, 20.0f}, 5.0f);
        // No layout is written for 8678, so that prop can start only if it uses this one as well.
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8677_10", {20.0f, 40.0f, 20.0f}, 5.0f);
        writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
    }
    void TearDown() override {
        // Swapping with an empty vector frees the storage now; clear() would keep the capacity
        // until after the heaps are gone.
        std::vector<rSoundRequest*>().swap(mBanks);  // its storage is on the main object's heaps
        OmTestRig::TearDown();
    }
    template <class T>
    T* standing() {
        T* prop = place<T>(kAt);
        frame(2);
        EXPECT_TRUE(isOnLine(prop));
        takeSounds();
        return prop;
    }
    /// The break with the last hit of `level` along +x, or with no valid hit; the body's speed after it and
    /// the sounds of the break.
    template <class T>
    std::pair<ZeVector3, Plays> fall(bool isHit, u32 level) {
        T* prop = standing<T>();
        cHit::DmgInfo* hit = prop->mHit.mpDmgInfo;
        hit->Flag = isHit ? 1 : 0;
        // Twice unit length on purpose: if the vector were not normalised, a hit would push twice
        // as hard as the push without a hit, and the comparison of the two would fail.
        hit->DmgVec = ZeVector3(2.0f, 0.0f, 0.0f);
        hit->DmgPos = prop->getPos();
        hit->AtckDestructionLevel = level;
        prop->requestAction(4, 0);
        // The prop's own update and not a frame, so the speed is read before the physics has
        // stepped.
        prop->update();
        EXPECT_NE(prop->mpHavokBody, nullptr);
        EXPECT_TRUE(prop->mHit.mSleep);
        EXPECT_TRUE(prop->mObjAdj.mSleep);
        ZeVector3 velocity;
        sHavok::spInstance->getLinearVelocity(velocity, prop->mpHavokBody);
        const Plays plays = takeSounds();
        prop->kill();
        frame(2);
        return {velocity, plays};
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    std::vector<rSoundRequest*> mBanks;
};

TEST_F(Om8646Test, eachOfTheThreeStartsWithItsRecordScaleAndIntactLook) {
    const struct {
        const char* mpName;
        u32 mId;
        // This part is the damaged look and has to be hidden at the start: part 1 for uOm8646,
        // part 10 for the sisters.
        u32 mDamagedPart;
        f32 mScaleY;
        u8 mAnchorReaction;
    } cases[] = {{"uOm8646", 0x06864600, 1, 0.8f, 1},
                 {"uOm8677", 0x06867700, 10, 1.0f, 3},
                 {"uOm8678", 0x06867800, 10, 1.0f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        const ZeClassInfo* record = ZeClassInfo::findById(c.mId);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->getName(), c.mpName);
        EXPECT_EQ(record->getParent(), ZeClassInfo::findByName("uOm86XX"));
        uOm* prop = nullptr;
        // The type is a template argument and must be known at compile time, so the id selects the
        // call.
        switch (c.mId) {
        case 0x06864600:
            prop = spawnFromRecord<uOm8646>(kAt);
            break;
        case 0x06867700:
            prop = spawnFromRecord<uOm8677>(kAt);
            break;
        default:
            prop = spawnFromRecord<uOm8678>(kAt);
            break;
        }
        ASSERT_NE(prop, nullptr);
        const cThink* brain = spawnedBrain(prop);
        ASSERT_NE(brain, nullptr);
        // The brain's id carries the prop's four digits: 0x06864600 >> 8 is 0x068646, masked to
        // 0x8646, which gives 0x1B068646.
        EXPECT_EQ(brain->getClassInfo()->getId(), 0x1B060000u | (c.mId >> 8 & 0xFFFF));
        frame(2);
        EXPECT_EQ(prop->mRno0, uCharacter::RoutineUpdate) << "bound, with the shared layout for the sisters";
        EXPECT_EQ(prop->mLifeMax, 500.0f);
        EXPECT_EQ(prop->mCharMaterial, 22u);
        EXPECT_EQ(prop->getAnchorReaction(), c.mAnchorReaction);
        EXPECT_EQ(prop->mNetFlag, 1);
        EXPECT_EQ(prop->getScale().y, c.mScaleY);
        EXPECT_TRUE(prop->isPartsDisp(0));
        EXPECT_FALSE(prop->isPartsDisp(c.mDamagedPart));
    }
}

TEST_F(Om8646Test, theFirstDamageShowsTheDamagedLookAndLaterHitsOnlyShake) {
    uOm8646* prop = standing<uOm8646>();
    // The second pass hits a prop that is already damaged: its parts must stay as they are while
    // the shake starts again.
    for (u32 hit = 0; hit < 2; ++hit) {
        SCOPED_TRACE(hit);
        // Cleared so that the 5 found below must have been set by this hit and is not left from
        // the one before.
        prop->mMutekiTimer = 0.0f;
        prop->requestAction(3, 0);
        prop->update();
        EXPECT_FALSE(prop->isPartsDisp(0));
        EXPECT_TRUE(prop->isPartsDisp(1));
        EXPECT_EQ(prop->mMutekiTimer, 5.0f);
        EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathAction);
        // The shake's status bit is on after the first update and gone after the second.
        prop->update();
        EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathAction);
        // Goes back to action 0, so that the next pass enters the damage action anew.
        prop->requestAction(0, 0);
        prop->update();
    }
}

TEST_F(Om8646Test, theBodyIsPushedAlongTheLastHitByTheAttacksStrengthWithItsSound) {
    const auto [plainVelocity, plainPlays] = fall<uOm8646>(true, 0x1);
    const f32 plain = plainVelocity.x;
    ASSERT_GT(plain, 0.0f);
    EXPECT_EQ(plainPlays, (Plays{{mBanks[0], 13}}));
    const struct {
        const char* mpName;
        u32 mLevel;
        f32 mRatio;
        s32 mSound;
    } cases[] = {
        {"bit 0x2000", 0x2000, 5.0f, 12},
        {"bit 0x40 of both groups", 0x40, 5.0f, 12},
        {"bit 0x10", 0x10, 3.0f, 12},
        {"no group", 0x80000, 1.0f, 13},
    };
    // 0x40 is in both groups and gets 5, not 3, so the stronger group is preferred. A hit in
    // either group plays 12, one in neither plays 13.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        const auto [velocity, plays] = fall<uOm8646>(true, c.mLevel);
        EXPECT_NEAR(velocity.x / plain, c.mRatio, 1e-3f);
        EXPECT_EQ(plays, (Plays{{mBanks[0], c.mSound}}));
    }
    // Without a valid hit the push is straight up at the plain strength.
    const auto [up, upPlays] = fall<uOm8646>(false, 0x2000);
    EXPECT_NEAR(up.x, 0.0f, 1e-4f);
    EXPECT_NEAR(up.y / plain, 1.0f, 1e-3f) << "the hit's direction counts, not its length";
    EXPECT_EQ(upPlays, (Plays{{mBanks[0], 13}}));
    // The sisters always play 12.
    EXPECT_EQ(fall<uOm8677>(true, 0x1).second, (Plays{{mBanks[1], 12}}));
    EXPECT_EQ(fall<uOm8678>(false, 0).second, (Plays{{mBanks[2], 12}}));
}

TEST_F(Om8646Test, theContactSoundPlaysOnceInALifeOnTheFirstContactThatPassesAndEffectsFollowEachThatPasses) {
    uOm8646* prop = standing<uOm8646>();
    writeEffects({0x040000B7});
    sHavok::ContactRecord contact;
    contact.mPosition = ZeVector3(0.0f, 10.0f, 0.0f);
    contact.mLinearVelocityA = ZeVector3(0.0f, -500.0f, 0.0f);
    contact.mContactKind = 2;
    const struct {
        const char* mpName;
        s32 mSteps;
        f32 mTimer;
        Plays mPlays;
        size_t mEffects;
    } contacts[] = {
        {"four steps after the last", 4, 100.0f, {}, 0},
        {"19 frames of the fall left", 5, 19.0f, {}, 0},
        {"the first that passes", 5, 100.0f, {{mBanks[0], 14}}, 1},
        {"a later one", 9, 100.0f, {}, 1},
    };
    // One prop takes the contacts in this order. The two rejected ones come first, to show that
    // they do not use up the single sound; the last still makes an effect but is silent.
    for (const auto& c : contacts) {
        SCOPED_TRACE(c.mpName);
        contact.mStepsSinceReport = c.mSteps;
        prop->mFTimer0 = c.mTimer;
        prop->onPhysicsContact(&contact, 0);
        EXPECT_EQ(takeSounds(), c.mPlays);
        EXPECT_EQ(takeEffects(uOm::kEffectLine),
                  std::vector<std::string>(c.mEffects, effectFile(0x040000B7)));
    }
    EXPECT_EQ(prop->mContactSePlayed, 1);
}

TEST_F(Om8646Test, theFallEndsHiddenAfter150FramesOrBelowZeroForTheSistersAndStepTwoRestores) {
    const struct {
        const char* mpName;
        bool mIsSister;
        u32 mFrames;
    } cases[] = {{"uOm8646 at 0", false, 150}, {"uOm8677 below 0", true, 151}};
    // uOm8646 ends when its timer reaches 0, a sister when it falls below, which takes one frame
    // more.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm* prop = c.mIsSister ? static_cast<uOm*>(standing<uOm8677>()) : standing<uOm8646>();
        prop->requestAction(4, 0);
        frame(1);
        ASSERT_EQ(prop->mRno2, 1);
        // The first frame set the timer to 150. After 150 frames uOm8646 has counted down 149
        // times and has 1 left; after 151 a sister is at 0. One more frame ends either.
        frame(c.mFrames - 1);
        EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
        EXPECT_LT(prop->mOmTransparency, 0.2f) << "faded over the last 20 frames";
        EXPECT_TRUE(prop->isTrans());
        frame(1);
        EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathHandled);
        EXPECT_FALSE(prop->isTrans());
        // Being handled does not remove the prop at once; it leaves its line within the next
        // frames.
        frame(5);
        EXPECT_FALSE(isOnLine(prop));
    }

    uOm8646* prop = standing<uOm8646>();
    prop->requestAction(4, 0);
    prop->update();
    // Step 2 is entered by hand, as the falls above end in step 1. With the timer at 1 a single
    // update finishes it and brings back the intact look, the hits and the push-out.
    prop->mRno2 = 2;
    prop->mFTimer0 = 1.0f;
    prop->update();
    EXPECT_TRUE(prop->isPartsDisp(0));
    EXPECT_FALSE(prop->isPartsDisp(1));
    EXPECT_TRUE(prop->isTrans());
    EXPECT_FALSE(prop->mUCharFlag0 & uCharacter::Flag0LifeOut);
    EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathAction);
    EXPECT_FALSE(prop->mHit.mSleep);
    EXPECT_FALSE(prop->mObjAdj.mSleep);
}
