/*
 * Follows one destructible prop through its two visible changes: the swap to its damaged parts
 * once life is below half, and the break that hides it and removes it later. The standing helper
 * writes the files, places the prop and drains the effects and sounds of its start, after which
 * the tests drive it by setting mLife and requesting actions, one frame at a time.
 */
#include "uOm865e.h"
#include "../OmTestRig.h"

#include <vector>

class Om865eTest : public OmTestRig {
protected:
    using Plays = std::vector<std::pair<const cResource*, s32>>;

    static std::vector<std::string> takeLineEffects() { return takeEffects(uOm::kEffectLine); }

    uOm865e* standing() {
        writeModel("model\\om\\om865e\\om865e", 4, false);
        writeCollision("collision\\om\\om865e\\om865e");
        mpBank = writeSound("OM\\OM_865E\\OM_865E", 13);
        writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
        writeEffects({246, 247});
        uOm865e* prop = place<uOm865e>({0.0f, 300.0f, 0.0f});
        frame(2);
        EXPECT_EQ(prop->mRno0, uCharacter::RoutineUpdate);
        takeLineEffects();
        takeSounds();
        return prop;
    }
    static std::vector<bool> shown(const uOm865e& prop) {
        return {prop.isPartsDisp(0), prop.isPartsDisp(1), prop.isPartsDisp(2), prop.isPartsDisp(3)};
    }

    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om865eTest, theFirstReactionBelowHalfLifeSwapsToTheDamagedLookOnce) {
    uOm865e* prop = standing();
    EXPECT_EQ(prop->mLifeMax, 3000.0f);
    EXPECT_EQ(prop->mCharMaterial, 5u);
    EXPECT_EQ(prop->mNetFlag, 0) << "never in network sync";
    const std::vector<bool> intact = {true, true, false, false};
    const std::vector<bool> damaged = {false, false, true, true};
    EXPECT_EQ(shown(*prop), intact);
    // The steps run in order on one prop. Half of 3000 is 1500, and exactly 1500 still counts as
    // intact. The last step repeats the reaction at lower life, to show that the effect and sound
    // of the swap do not come twice.
    const struct {
        const char* mpName;
        f32 mLife;
        std::vector<bool> mShown;
        bool mIsSwap;
    } steps[] = {
        {"at 60 %", 1800.0f, intact, false},
        {"at exactly half", 1500.0f, intact, false},
        {"below half", 1400.0f, damaged, true},
        {"again below half", 900.0f, damaged, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.mpName);
        prop->mLife = s.mLife;
        prop->requestAction(3, 0);
        frame(1);
        EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathAction);
        EXPECT_EQ(shown(*prop), s.mShown);
        EXPECT_EQ(takeLineEffects(),
                  s.mIsSwap ? std::vector<std::string>{effectFile(246)} : std::vector<std::string>{});
        EXPECT_EQ(takeSounds(), (s.mIsSwap ? Plays{{mpBank, 12}} : Plays{}));
        // The reaction lasts a single frame; action 0 then returns the prop to rest, so that the
        // next step's request starts a new reaction.
        frame(1);
        EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathAction);
        prop->requestAction(0, 0);
        frame(1);
    }
}

TEST_F(Om865eTest, theBreakHidesEverythingRaisesItsEventOnlyWithWordOneAndEndsAfter50Frames) {
    for (const u32 word : {0u, 1u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(word);
        uOm865e* prop = standing();
        // Bit 0 is set beforehand to show that the break adds bit 31 to the word and keeps the
        // rest: 0x1 becomes 0x80000001.
        mpMain->mMissionEventFlag[5] = 0x1;
        prop->mUserWork[1] = word;
        prop->requestAction(4, 0);
        frame(1);
        EXPECT_EQ(mpMain->mMissionEventFlag[5], word ? 0x80000001u : 0x1u);
        EXPECT_EQ(shown(*prop), (std::vector<bool>{false, false, false, false}));
        EXPECT_EQ(takeLineEffects(), std::vector<std::string>{effectFile(247)});
        EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
        EXPECT_TRUE(prop->mHit.mSleep);
        EXPECT_TRUE(prop->mObjAdj.mSleep);
        // Together with the break's own frame this makes 49, one short of the end.
        frame(48);
        EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
        frame(1);
        EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathHandled)
            << "the 50th count, the break's frame included";
        frame(5);
        EXPECT_FALSE(isOnLine(prop));
        // The flags belong to the main object and outlive the prop, so they are cleared for what
        // follows.
        mpMain->mMissionEventFlag[5] = 0;
    }
}
