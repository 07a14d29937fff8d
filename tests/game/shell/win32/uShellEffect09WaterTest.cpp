// The swarm missile and the tracer crossing the stage water, over the game's sound front end: the splash
// effect at the crossing and the missile's splash sounds above and below it; the missile's own sounds.
#include "GameAreaSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "uShellEffect09.h"
#include "uShellEffect12.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets a missile and a tracer dive at a water surface at height 300 and counts the splash effects
// and water sounds, then follows the missile's own sounds through flight and hits high above the
// water. The checks rely on draining: reading the sounds or effects also empties the record, so a
// read before an action sets the starting point and the read after it shows what the action added.
constexpr f32 kFx09WaterHeight = 300.0f;

class ShellWaterCrossingTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpWaterSe = writeSound("EF\\EF_WATER\\EF_WATER", 40);
        writeEffects({0x04000112, 0x040000E9});
        ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
        setStageWater(true, kFx09WaterHeight);
    }
    void TearDown() override {
        takeEffects(kEffectLine);
        setStageWater(false);
        mpWaterSe = nullptr;
        OmTestRig::TearDown();
    }
    // Takes all recorded sounds but returns only the water ones, so a call also discards whatever
    // other banks have played. Sorting makes the result independent of the play order.
    std::vector<s32> waterSounds() const {
        std::vector<s32> numbers;
        for (const auto& [played, no] : takeSounds()) {
            if (played == mpWaterSe)
                numbers.push_back(no);
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    static std::string file(u32 id) {
        const std::string path = sVelderEffect::getFilePath(id);
        return path.substr(path.rfind('\\') + 1);
    }

    rSoundRequest* mpWaterSe = nullptr;
};

TEST_F(ShellWaterCrossingTest, aMissileOrATracerDivingThroughTheSurfaceSplashesOnceWhereItCrosses) {
    // A start at 400 is above the surface and one at 200 already below it, where a dive has
    // nothing left to cross. The tracer's start at 2000 is too high to reach the water in the
    // three steps taken.
    const struct {
        const char* mName;
        bool mIsMissile;
        f32 mStart;
        u32 mSplashes;
        std::vector<s32> mWater;
    } cases[] = {
        {"missile into the water", true, 400.0f, 1, {21, 32}},
        {"missile below the surface", true, 200.0f, 0, {}},
        {"tracer into the water", false, 400.0f, 1, {}},
        {"tracer above the surface", false, 2000.0f, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        const ZeVector3 start(0, c.mStart, 0);
        const ZeVector3 down(0, -1, 0);
        // Held by the base class so that both shells run through the same steps below.
        std::unique_ptr<uShellEffect> shot;
        if (c.mIsMissile)
            shot = std::make_unique<uShellEffect09>(start, start + down * 5000.0f, down, nullptr, 0, nullptr,
                                                    nullptr, 1);
        else
            shot = std::make_unique<uShellEffect12>(start, start + down * 5000.0f, nullptr, nullptr, 0);
        // Both records are emptied here, so effects and sounds of the launch do not count as a
        // splash.
        takeEffects(kEffectLine);
        waterSounds();
        // Three steps must cover the 100 units from 400 down to the surface, yet for the tracer
        // stay short of the 1700 units from 2000.
        for (u32 i = 0; i < 3; ++i)
            ASSERT_TRUE(shot->moveShell());
        const std::vector<std::string> effects = takeEffects(kEffectLine);
        const u32 splash = c.mIsMissile ? 0x04000112 : 0x040000E9;
        EXPECT_EQ(u32(std::count(effects.begin(), effects.end(), file(splash))), c.mSplashes);
        // Only the missile's water sounds are compared; the tracer is judged by its effect alone.
        if (c.mIsMissile) {
            EXPECT_EQ(waterSounds(), c.mWater);
        }
    }
}

TEST_F(ShellWaterCrossingTest, theMissileLoopsItsFlightSoundAndASceneHitPlaysTheImpactTwice) {
    // The bank has to be written before requestResources, which fills the missile's sound slot
    // from it.
    rSoundRequest* missileSe = writeSound("SH\\SH_0947\\SH_0947", 2);
    uShellEffect09::requestResources(0);  // the trail's texture may be missing; the sound slot is filled
    auto shot = std::make_unique<uShellEffect09>(ZeVector3(0, 2000, 0), ZeVector3(0, 2000, 5000),
                                                 ZeVector3(0, 0, 1), nullptr, 0, nullptr, nullptr, 1);
    // Keeps play order and repeats, as the scene hit is recognised by the same number appearing
    // twice. Each call empties the record for the next check.
    auto numbers = [&] {
        std::vector<s32> played;
        for (const auto& [request, no] : takeSounds()) {
            if (request == missileSe)
                played.push_back(no);
        }
        return played;
    };
    numbers();
    ASSERT_TRUE(shot->moveShell());
    EXPECT_EQ(numbers(), (std::vector<s32>{0})) << "the loop starts in the first frame";
    ASSERT_TRUE(shot->moveShell());
    EXPECT_TRUE(numbers().empty()) << "and only then";
    shot->onHitCharacter(ZeVector3(0, 2000, 500), ZeVector3(0, 0, -1), nullptr, 0);
    EXPECT_EQ(numbers(), (std::vector<s32>{1}));
    shot->onHitGeometry(ZeVector3(0, 2000, 500), ZeVector3(0, 0, -1), 0, 0);
    EXPECT_EQ(numbers(), (std::vector<s32>{1, 1})) << "a scene hit plays the impact twice";
    // The missile is destroyed before the resources of its type are released.
    shot.reset();
    uShellEffect09::releaseResources(0);
}

}  // namespace
