/*
 * Checks how a five-part prop comes apart: the death removes the parts one after another with an
 * effect for each, and removePart() ignores a part that cannot be removed. The death test runs at
 * two time steps to show that the schedule follows the delta and not the frame count.
 */
#include "uOm8610.h"
#include "../OmTestRig.h"

#include <vector>

class Om8610Test : public OmTestRig {
protected:
    uOm8610* standing() {
        writeModel("model\\om\\om8610\\om8610", 6, false);
        writeCollision("collision\\om\\om8610\\om8610");
        mpBank = writeSound("OM\\om_8610\\om_8610", 13);
        writeEffects({37});
        uOm8610* prop = place<uOm8610>({0.0f, 300.0f, 0.0f});
        frame(2);
        EXPECT_EQ(prop->mRno0, uCharacter::RoutineUpdate);
        takeEffects();
        takeSounds();
        return prop;
    }

    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om8610Test, theDeathHidesTheFivePartsInTurnWithAnEffectEachThenEnds) {
    const struct {
        const char* mpName;
        bool mIsTurbo;
        f32 mDelta;
        // At delta 1 the parts go two frames apart and the end comes 20 frames after the last, 8 +
        // 20 = 28. At 0.5 the frame numbers double: 16 + 40 = 56.
        std::vector<u32> mPartFrames;  // by part 0, 4, 1, 2, 3
        u32 mEndFrame;
    } cases[] = {
        {"turbo", true, 1.0f, {0, 2, 4, 6, 8}, 28},
        {"half speed", false, 0.5f, {0, 4, 8, 12, 16}, 56},
    };
    constexpr u32 kOrder[5] = {0, 4, 1, 2, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm8610* prop = standing();
        EXPECT_EQ(prop->mLife, 100.0f);
        EXPECT_EQ(prop->mCharMaterial, 12u);
        mpMain->mIsUseTurbo = c.mIsTurbo;
        mpMain->setDelta(c.mDelta);
        prop->requestAction(4, 0);
        // The value ~0u means not hidden yet. Entries follow the removal order, so index 1 belongs
        // to part 4.
        std::vector<u32> partFrames(5, ~0u);
        u32 effects = 0;
        u32 endFrame = ~0u;
        // The limit of 80 lies beyond the longer case's 56, so a death that never ends fails the
        // test and does not hang it.
        for (u32 f = 0; f < 80 && endFrame == ~0u; ++f) {
            frame(1);
            if (f == 0) {
                EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{mpBank, 12}}));
                EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathAction);
            }
            for (u32 i = 0; i < 5; ++i) {
                if (partFrames[i] == ~0u && !prop->isPartsDisp(kOrder[i]))
                    partFrames[i] = f;
            }
            effects += u32(takeEffects().size());
            if (prop->mStatus & uCharacter::StatusDeathHandled)
                endFrame = f;
        }
        EXPECT_EQ(partFrames, c.mPartFrames);
        EXPECT_EQ(effects, 5u);
        EXPECT_EQ(endFrame, c.mEndFrame);
        // Full speed is restored inside the loop because the next case's standing() counts on
        // ordinary frames.
        mpMain->mIsUseTurbo = true;
        mpMain->setDelta(1.0f);
    }
}

TEST_F(Om8610Test, removingAPartAlreadyGoneOrOutOfRangeRequestsNothing) {
    uOm8610* prop = standing();
    prop->removePart(2);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(37)});
    EXPECT_FALSE(prop->isPartsDisp(2));
    EXPECT_EQ(prop->mPartsLeft, ~0u & ~(1u << 2));
    // Part 2 is already gone, 32 is the first index past the 32-bit mask, and the last is the
    // largest possible. Shifting a 32-bit value by 32 or more is undefined in C++, so the range
    // has to be checked before the mask.
    for (u32 p : {2u, 32u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(p);
        prop->removePart(p);
        EXPECT_TRUE(takeEffects().empty());
        EXPECT_EQ(prop->mPartsLeft, ~0u & ~(1u << 2));
    }
    EXPECT_TRUE(prop->isPartsDisp(0));
}
