// The main bullet against the stage water, over the game's sound front end: the soft impacts and water
// sounds of hits under the surface, and the splash sounds of a flight that crossed it.
#include "GameAreaSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "uShellEffect00.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Puts one shot at a time against a water surface at height 300 and compares the sounds and
// effects it leaves behind. The fixture writes the two sound banks and the effects, enters a game
// area and only then turns the stage water on. Each case builds its shot, drops the water sounds
// recorded up to then, triggers a single hit or flight end and reads back what was recorded. Cases
// at height 100 are under the surface, those at 500 and 1000 above it.
constexpr f32 kFx00WaterHeight = 300.0f;

class ShellEffect00WaterTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpWaterSe = writeSound("EF\\EF_WATER\\EF_WATER", 40);
        mpCommonSe = writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 20);
        writeEffects(
            {0x040000D0, 0x0400014F, 0x040000C7, 0x04000153, 0x03000019, 0x03000044, 0x0300001A, 0x03000045});
        ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
        setStageWater(true, kFx00WaterHeight);
    }
    void TearDown() override {
        takeEffects(kEffectLine);
        setStageWater(false);
        mpWaterSe = mpCommonSe = nullptr;
        OmTestRig::TearDown();
    }
    // Cuts the path after its last backslash, the form in which takeEffects names the files.
    // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole path comes back.
    static std::string file(u32 id) {
        const std::string path = sVelderEffect::getFilePath(id);
        return path.substr(path.rfind('\\') + 1);
    }

    rSoundRequest* mpWaterSe = nullptr;
    rSoundRequest* mpCommonSe = nullptr;
};

TEST_F(ShellEffect00WaterTest, sceneAndUnitHitsUnderWaterTakeTheSoftImpactsAndTheWaterSound) {
    const struct {
        const char* mName;
        u8 mType;
        f32 mHeight;
        bool mIsScene;
        // Zero means that the hit may leave no effect at all, not merely that none is checked.
        u32 mEffect;
        std::vector<s32> mWater;
        std::vector<s32> mCommon;
    } cases[] = {
        {"pistol, scene, dry", 0, 1000.0f, true, 0x040000D0, {}, {0}},
        {"pistol, scene, under water", 0, 100.0f, true, 0x0400014F, {27}, {0}},
        {"rifle, scene, dry", 11, 1000.0f, true, 0x040000C7, {}, {15}},
        {"rifle, scene, under water", 11, 100.0f, true, 0x04000153, {28}, {15}},
        {"pistol, unit, dry", 0, 1000.0f, false, 0x03000019, {}, {0}},
        {"pistol, unit, under water", 0, 100.0f, false, 0x03000044, {27}, {0}},
        {"rifle, unit, under water", 11, 100.0f, false, 0x03000045, {28}, {15}},
        {"type 27, scene, under water", 27, 100.0f, true, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        const ZeVector3 at(0, c.mHeight, 500);
        uShellEffect00 shot(ZeVector3(0, c.mHeight, 0), at, nullptr, nullptr, c.mType);
        // The result is dropped on purpose: water sounds from building the shot must not count as
        // sounds of the hit.
        playsOf(mpWaterSe);
        if (c.mIsScene)
            shot.onHitGeometry(at, ZeVector3(0, 1, 0), 0, 1);
        else
            shot.onHitCharacter(at, ZeVector3(0, 0, -1), nullptr, 1);
        const std::vector<std::pair<const cResource*, s32>> sounds = takeSounds();
        std::vector<s32> water, common;
        for (const auto& [request, no] : sounds) {
            if (request == mpWaterSe)
                water.push_back(no);
            if (request == mpCommonSe)
                common.push_back(no);
        }
        EXPECT_EQ(water, c.mWater);
        EXPECT_EQ(common, c.mCommon);
        const std::vector<std::string> effects = takeEffects(kEffectLine);
        // Effects are not drained before the hit, so the list can also hold those made while
        // building the shot. That is why the named file is counted, not the whole list compared.
        if (c.mEffect) {
            EXPECT_EQ(std::count(effects.begin(), effects.end(), file(c.mEffect)), 1);
        } else {
            EXPECT_TRUE(effects.empty());
        }
    }
}

TEST_F(ShellEffect00WaterTest, aFlightThatCrossedTheSurfacePlaysTheSplashSoundsOfItsFamilyAtItsEnd) {
    const struct {
        const char* mName;
        u8 mType;
        f32 mEndHeight;
        std::vector<s32> mWater;
    } cases[] = {
        {"pistol into the water", 0, 100.0f, {20, 31}},
        {"rifle into the water", 11, 100.0f, {21, 32}},
        {"pistol staying above", 0, 500.0f, {}},
        {"creature shot", 18, 100.0f, {}},
        {"type 27", 27, 100.0f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellEffect00 shot(ZeVector3(0, 1000, 0), ZeVector3(0, c.mEndHeight, 800), nullptr, nullptr,
                            c.mType);
        // The flight is skipped by hand: the shot is put at its end point with no time left, so a
        // single moveShell ends it. From 1000 down to 100 it has crossed the surface at 300, down
        // to 500 it has not.
        shot.setPos(ZeVector3(0, c.mEndHeight, 800));
        shot.mMoveTimer = 0.0f;
        playsOf(mpWaterSe);
        EXPECT_FALSE(shot.moveShell()) << "its time is up";
        std::vector<s32> water = playsOf(mpWaterSe);
        // Sorted because the order in which the two splash sounds play is not being tested.
        std::sort(water.begin(), water.end());
        EXPECT_EQ(water, c.mWater);
    }
}

}  // namespace
