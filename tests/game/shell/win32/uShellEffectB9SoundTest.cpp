// The ground wave chain's sound over the game's sound front end: every wave of a chain sounds once at its
// own start.
#include "CollisionTestSupport.h"
#include "OmTestRig.h"
#include "uShellEffectB9.h"

#include <memory>
#include <vector>

namespace {

class ShellEffectB9SoundTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpWaveSe = writeSound("GH\\GH_0200\\GH_0200", 160);
        writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 4);
        writeEffects({0x04000114});
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, 500.0f, 0.0f, 1500.0f, 0.0f, false, 0x1000);  // x from -1000 to 2000
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder));
        ASSERT_TRUE(uShellEffectB9::requestResources());  // the creator's load-time request
    }
    void TearDown() override {
        takeEffects(17);
        takeEffects(18);
        uShellEffectB9::releaseResources();
        dropStageMesh();
        mpWaveSe = nullptr;
        OmTestRig::TearDown();
    }

    rSoundRequest* mpWaveSe = nullptr;
};

TEST_F(ShellEffectB9SoundTest, everyWaveOfTheChainSoundsOnceAtItsStart) {
    takeSounds();
    uShellEffectB9 first({0, 40, 0}, {1, 0, 0}, nullptr, nullptr, 0);
    std::vector<u32> waves;  // plays of the wave sound per wave
    uShellEffectB9* wave = &first;
    auto count = [&] {
        u32 n = 0;
        for (const auto& [request, no] : takeSounds())
            n += request == mpWaveSe && no == 158;
        return n;
    };
    waves.push_back(count());
    for (u32 i = 0; i < 3; ++i) {
        for (u32 frame = 0; frame < 11; ++frame)
            wave->moveShell();
        waves.push_back(count());
        cUnit* next = sUnit::spInstance->getLine(17).getTop();
        while (next && next->getNext())
            next = next->getNext();
        ASSERT_NE(next, nullptr);
        wave = static_cast<uShellEffectB9*>(next);
    }
    EXPECT_EQ(waves, (std::vector<u32>{1, 1, 1, 1}));
}

}  // namespace
