/*
 * Places one prop on the rig and checks its start values, the timing of its death and the pickups
 * it throws. The shared standing() helper writes the resource files first, places the prop and
 * runs two frames, so a test begins with the prop in its update routine. Taking the recorded
 * effects and sounds before an action discards what the start left behind. Camera 0 is replaced by
 * an eye the fixture owns, which lets the pickup test choose the direction of flight.
 */
#include "uOm860f.h"
#include "../OmTestRig.h"
#include "sCamera.h"
#include "uCamera.h"

#include <vector>

/// A camera whose eye is where the test puts it.
class EyeCamera : public uCamera {
public:
    ZeMatrix* getViewMatrix(ZeMatrix* out) const override {
        // The target is one unit along z from the eye, so the view direction stays the same
        // wherever the eye is; only the position varies between cases.
        out->setLookAt(mEye, mEye + ZeVector3(0.0f, 0.0f, 1.0f), {0.0f, 1.0f, 0.0f});
        return out;
    }
    ZeMatrix* getProjMatrix(ZeMatrix* out) const override {
        *out = ZeMatrix::identity();
        return out;
    }
    ZeVector3 mEye;
};

namespace {

constexpr f32 kNear = 1e-3f;

}  // namespace

class Om860fTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        sCamera::spInstance->setCamera(0, &mEye);
    }
    // The camera is a member of the fixture, so it is detached before the fixture dies and leaves
    // a dangling pointer. The system flag is cleared because the pickup test sets it.
    void TearDown() override {
        sCamera::spInstance->setCamera(0, nullptr);
        mpMain->mSystemFlag = 0;
        OmTestRig::TearDown();
    }
    uOm860f* standing() {
        writeModel("model\\om\\om860f\\om860f");
        writeCollision("collision\\om\\om860f\\om860f");
        mpBank = writeSound("OM\\om_860f\\om_860f", 13);
        writeEffects({197, 198, 0x0500010A});
        uOm860f* prop = place<uOm860f>(kAt);
        frame(2);
        EXPECT_EQ(prop->mRno0, uCharacter::RoutineUpdate);
        return prop;
    }
    /// Seeds the main generator so that its next draw is `remainder` mod 5.
    void forceDraw(u32 remainder) {
        // Tries seeds from 1 upward on a throwaway generator; the same seed then gives the main
        // generator the same first draw. The remainder must be 0 to 4, since no other value can
        // match and the loop would not end.
        for (u32 s = 1;; ++s) {
            ZeRandom probe(s);
            if (probe.next() % 5 == remainder) {
                mpMain->getRandom().seed(s);
                return;
            }
        }
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    EyeCamera mEye;
    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om860fTest, itGlowsFromItsFirstFrameAtFourFifthsScaleWithTheContainersValues) {
    uOm860f* prop = standing();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(0x0500010A)});
    EXPECT_EQ(prop->getScale(), ZeVector3(0.8f, 0.8f, 0.8f));
    EXPECT_EQ(prop->mLife, 30.0f);
    EXPECT_EQ(prop->mEnergy, 40.0f);
    EXPECT_EQ(prop->mCharMaterial, 12u);
    // The low bits are the effect numbers written by standing(): 0xC5 is 197 and 0xC6 is 198.
    EXPECT_EQ(prop->mDmgHmEfc, 0x800000C5u);
    EXPECT_EQ(prop->mDmgRgEfc, 0x800000C5u);
    EXPECT_EQ(prop->mDieEfc, 0x800000C6u);
    EXPECT_FALSE(prop->mUCharFlag1 & uCharacter::Flag1Alive);
}

TEST_F(Om860fTest, theDeathVanishesItAtOnceWithItsEffectAndSoundAndEndsTenFramesLater) {
    uOm860f* prop = standing();
    takeEffects();
    takeSounds();
    prop->requestAction(4, 0);
    frame(1);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(198)});
    EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{mpBank, 12}}));
    EXPECT_FALSE(prop->isTrans());
    EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathAction);
    // The vanish frame has already run, so nine more must leave the death unhandled and the tenth
    // completes it.
    frame(9);
    EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
    frame(1);
    EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathHandled) << "ended ten frames after the vanish";
    frame(5);
    EXPECT_FALSE(isOnLine(prop));
}

TEST_F(Om860fTest, thePickupsShareTheAmountAndFlyTowardTheCamera) {
    // The count is the forced remainder plus one and the share is a whole-number division:
    // remainder 2 gives 3 pickups of 7 / 3 = 2, and the odd 1 is lost. With the system flag set a
    // single pickup carries everything. The expected pull is 24 long, from the prop to the eye,
    // and zero when the two coincide.
    const struct {
        const char* mpName;
        f32 mAmount;
        bool mIsFixed;
        s32 mRemainder;  // the forced draw mod 5; -1: none
        ZeVector3 mEye;
        u32 mCount;
        u32 mShare;
        ZeVector3 mToward;  // w
    } cases[] = {
        {"7 over three", 7.0f, false, 2, {0.0f, 300.0f, -1000.0f}, 3, 2, {0.0f, 0.0f, -24.0f}},
        {"fixed random: one of the whole", 7.0f, true, -1, {500.0f, 300.0f, 0.0f}, 1, 7, {24.0f, 0.0f, 0.0f}},
        {"5 over five", 5.0f, false, 4, {0.0f, 1300.0f, 0.0f}, 5, 1, {0.0f, 24.0f, 0.0f}},
        {"the camera at the container", 7.0f, true, -1, {0.0f, 300.0f, 0.0f}, 1, 7, {}},
        {"nothing to drop", 0.0f, false, 2, {0.0f, 300.0f, -1000.0f}, 0, 0, {}},
        {"a debt", -3.0f, true, -1, {0.0f, 300.0f, -1000.0f}, 0, 0, {}},
    };
    uOm860f* prop = standing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        mEye.mEye = c.mEye;
        mpMain->mSystemFlag = c.mIsFixed ? u32(sVelderMain::SystemBenchmark) : 0u;
        if (c.mRemainder >= 0)
            forceDraw(u32(c.mRemainder));
        uOm::clearSpawnLog();
        // The zero vector is not where the pickups appear; they are expected at the prop's own
        // position.
        prop->dropPickups(ZeVector3(), c.mAmount);
        ASSERT_EQ(uOm::getSpawnLogNum(), c.mCount);
        for (u32 i = 0; i < c.mCount; ++i) {
            const uOm::SpawnCall& call = uOm::getSpawnCall(i);
            EXPECT_EQ(call.mAmount, c.mShare);
            EXPECT_EQ(call.mCount, 1u);
            EXPECT_EQ(call.mLifetime, 600);
            EXPECT_FALSE(call.mIsSpecial);
            EXPECT_TRUE(nearVec(call.mPosition, kAt, kNear));
            // Taking off the fixed upward 5 and the camera pull leaves the random part, whose
            // direction is unknown but whose length must be 10.
            const ZeVector3 scatter = call.mVelocity - ZeVector3(0.0f, 5.0f, 0.0f) - c.mToward;
            EXPECT_NEAR(length(scatter), 10.0f, 1e-3f) << "a random throw of 10 on top";
        }
    }
}
