// The beam shot over the game's sound front end with its type groups loaded whole (texture, animation, sound
// banks and effects): the impact effect and sound of each family, the water sound under the surface, and the
// splash of a flight crossing the stage water.
#include "EffectFileBuilder.h"
#include "GameAreaSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "uShellEffect02.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Checks the beam shot type by type, once for a direct hit and once for a dive through a water
// surface at height 300. Both tests walk the same table, and for each row they load the type's
// resources, build a shot in an inner scope, trigger the event and compare sounds and effects with
// the row. The shot is gone before its resources are released, so each row starts with a load of
// its own. The fixture must have written the files before any of this, as the loads are asserted
// to succeed.
constexpr f32 kFx02SoundWaterHeight = 300.0f;

class ShellEffect02SoundTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeTexture(uShellEffect02::kBeamTexture, 0xFF);
        effect_test::AnimationDesc cells;
        cells.mPatterns = {std::array<u8, 16>{0, 0, 0, 0, 4, 0, 4, 0}};
        cells.mSeqTable = std::vector<u32>(10, 0);
        cells.mFrames = {31u << 16};
        writeFile(uShellEffect02::kBeamAnim, "efa", effect_test::buildAnimation(cells));
        mpBeamSe = writeSound("SH\\SH_0242\\SH_0242", 2);
        mpBeam46Se = writeSound("SH\\SH_0246\\SH_0246", 7);
        mpWaterSe = writeSound("EF\\EF_WATER\\EF_WATER", 40);
        writeEffects({0x0200000A, 0x03000008, 0x0400010B, 0x0200000B, 0x0200000C, 0x03000009, 0x0300000A,
                      0x0400010C, 0x0200001E, 0x0300000B, 0x0400010D, 0x0200001D, 0x0200001F, 0x02000020,
                      0x0300000C, 0x0300000D, 0x0400010E, 0x02000079, 0x03000049});
        ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
        setStageWater(true, kFx02SoundWaterHeight);
    }
    void TearDown() override {
        takeEffects(kEffectLine);
        setStageWater(false);
        mpBeamSe = mpBeam46Se = mpWaterSe = nullptr;
        OmTestRig::TearDown();
    }
    /// The numbers of `request` among `sounds`, sorted.
    static std::vector<s32> numbersOf(const std::vector<std::pair<const cResource*, s32>>& sounds,
                                      const cResource* request) {
        // Sounds of other banks are left out but repeats are kept, so a sound that plays twice
        // shows up as a mismatch.
        std::vector<s32> numbers;
        for (const auto& [played, no] : sounds) {
            if (played == request)
                numbers.push_back(no);
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    rSoundRequest* mpBeamSe = nullptr;
    rSoundRequest* mpBeam46Se = nullptr;
    rSoundRequest* mpWaterSe = nullptr;
};

// Types 18 to 26 have neither an impact sound nor a water effect. Type 27 has no water effect
// either, but does play impact sound 0.
const struct BeamCase {
    u8 mType;
    u32 mImpact;  // kind 3
    u32 mWater;   // kind 4, 0 for none
    bool mIs46;   // the impact sound's bank
    std::vector<s32> mImpactSound;
} kBeamCases[] = {
    {0, 0x03000008, 0x0400010B, false, {0}}, {4, 0x03000009, 0x0400010C, false, {1}},
    {7, 0x0300000A, 0x0400010C, false, {1}}, {10, 0x0300000B, 0x0400010D, true, {5}},
    {16, 0x0300000D, 0x0400010E, true, {6}}, {18, 0x03000008, 0, false, {}},
    {20, 0x03000008, 0, false, {}},          {22, 0x03000009, 0, false, {}},
    {24, 0x0300000A, 0, false, {}},          {26, 0x0300000A, 0, false, {}},
    {27, 0x03000049, 0, false, {0}},
};

TEST_F(ShellEffect02SoundTest, eachFamilyHitsWithItsImpactAndSoundAndTypes18To26Silently) {
    for (const BeamCase& c : kBeamCases) {
        for (const bool underWater : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(c.mType) << (underWater ? " under water" : " dry"));
            ASSERT_TRUE(uShellEffect02::requestResources(c.mType)) << "the type's group loads whole";
            {
                // 100 lies below the surface at 300 and 1000 above it. The shot flies level, so
                // the hit point at z 500 has the same height.
                const f32 y = underWater ? 100.0f : 1000.0f;
                uShellEffect02 shot(ZeVector3(0, y, 0), ZeVector3(0, y, 1000), nullptr, nullptr, c.mType);
                ASSERT_EQ(shot.getState(), u32(cUnit::StateCreated));
                // Drops the sounds of building the shot, so that the next call returns those of
                // the hit alone.
                takeSounds();
                shot.onHitGeometry(ZeVector3(0, y, 500), ZeVector3(0, 0, -1), 0, 1);
                // Taken once and kept, because the checks below look at three banks in the same
                // set of sounds.
                const std::vector<std::pair<const cResource*, s32>> sounds = takeSounds();
                EXPECT_EQ(numbersOf(sounds, c.mIs46 ? mpBeam46Se : mpBeamSe), c.mImpactSound);
                // The bank the row does not name must stay silent, which catches a type that plays
                // from the wrong one.
                EXPECT_TRUE(numbersOf(sounds, c.mIs46 ? mpBeamSe : mpBeam46Se).empty());
                // The water sound does not depend on the row: types with a silent impact still
                // play 28 under the surface.
                EXPECT_EQ(numbersOf(sounds, mpWaterSe),
                          underWater ? std::vector<s32>{28} : std::vector<s32>{});
                // The whole list is compared, so the hit must leave its impact effect and nothing
                // else, under water as well as dry.
                EXPECT_EQ(takeEffects(kEffectLine), std::vector<std::string>{effectFile(c.mImpact)});
            }
            takeSounds();
            // Released once per request, after the inner scope has destroyed the shot that uses
            // the resources.
            uShellEffect02::releaseResources(c.mType);
        }
    }
}

TEST_F(ShellEffect02SoundTest, aFlightIntoTheWaterSplashesWithItsWaterEffectSave18To26AndAlwaysSounds) {
    for (const BeamCase& c : kBeamCases) {
        SCOPED_TRACE(int(c.mType));
        ASSERT_TRUE(uShellEffect02::requestResources(c.mType));
        {
            // Straight down from 1.5 steps above the surface: the second flight step crosses it.
            const f32 start = kFx02SoundWaterHeight + 1.5f * uShellEffect02::getRow(c.mType).mSpeed;
            // With a speed of s the shot starts at 300 + 1.5s, stands at 300 + 0.5s after the
            // first step and at 300 - 0.5s after the second. Deriving the start from the row keeps
            // this true for slow and fast types alike.
            uShellEffect02 shot(ZeVector3(0, start, 0), ZeVector3(0, 0, 0), nullptr, nullptr, c.mType);
            ASSERT_EQ(shot.getState(), u32(cUnit::StateCreated));
            ASSERT_TRUE(shot.moveShell());
            ASSERT_GT(shot.getPos().y, kFx02SoundWaterHeight) << "still above after the first step";
            // Clears what the building and the first step left, so that the checks see the
            // crossing step alone.
            takeEffects(kEffectLine);
            takeSounds();
            // Crossing the surface does not end the flight, so the step still returns true.
            ASSERT_TRUE(shot.moveShell());
            ASSERT_LT(shot.getPos().y, kFx02SoundWaterHeight);
            // Expected for each row, including those whose mWater is 0 and which splash without an
            // effect.
            EXPECT_EQ(numbersOf(takeSounds(), mpWaterSe), (std::vector<s32>{21, 32}));
            const std::vector<std::string> effects = takeEffects(kEffectLine);
            EXPECT_EQ(effects,
                      c.mWater ? std::vector<std::string>{effectFile(c.mWater)} : std::vector<std::string>{});
        }
        takeSounds();
        uShellEffect02::releaseResources(c.mType);
    }
}

}  // namespace
