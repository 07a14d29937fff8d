// The expanding burst's sounds over the game's sound front end: the start sound of kinds 1-3 at the origin
// and kind 6's sound at the tip on every fifth frame.
#include "GameShared.h"
#include "OmTestRig.h"
#include "uShellEffectAE.h"

#include <new>
#include <vector>

namespace {

// Runs bursts of different kinds and reads back which sound numbers were played from two banks.
// Kinds 0 to 5 go on the unit line and are moved by whole frames, while kind 6 is a local object
// that the test steps itself. Requests made for a kind are released after its burst has been taken
// off the line.
class ShellEffectAESoundTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpBurstSe = writeSound("SH\\SH_AE00\\SH_AE00", 8);
        mpBreathSe = writeSound("SH\\SH_A010\\SH_A010", 8);
        writeEffects({0x0B000015, 0x0B00001F, 0x0B000020, 0x0B000021, 0x0B000018, 0x0B000017, 0x0B00000D});
    }
    void TearDown() override {
        takeEffects(kShellLine);
        takeEffects(18);
        mpBurstSe = mpBreathSe = nullptr;
        OmTestRig::TearDown();
    }
    uShellEffectAE* burst(u8 kind) {
        auto* shell = new (uVelderEffectEdit::allocUnit(sizeof(uShellEffectAE)))
            uShellEffectAE(ZeVector3(0, 100, 0), ZeVector3(1, 0, 0), nullptr, nullptr, kind);
        EXPECT_TRUE(sUnit::spInstance->addUnit(kShellLine, shell));
        return shell;
    }

    rSoundRequest* mpBurstSe = nullptr;
    rSoundRequest* mpBreathSe = nullptr;
};

TEST_F(ShellEffectAESoundTest, kindsOneToThreeSoundTheirStartOnceAndTheOthersNot) {
    const struct {
        u8 mKind;
        u32 mStarts;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mKind));
        ASSERT_TRUE(uShellEffectAE::requestResources(c.mKind));  // the creator's load-time request
        // The result is dropped on purpose: the call empties the pending plays, so that only this
        // burst's sounds are counted.
        playsOf(mpBurstSe);
        burst(c.mKind);
        u32 starts = 0;
        for (u32 f = 0; f < 5; ++f) {
            frame();
            // Only number 0 of the bank counts as a start; other numbers from the same bank are
            // passed over.
            for (s32 no : playsOf(mpBurstSe))
                starts += no == 0;
        }
        EXPECT_EQ(starts, c.mStarts);
        takeEffects(kShellLine);
        uShellEffectAE::releaseResources(c.mKind);
    }
}

TEST_F(ShellEffectAESoundTest, kindSixSoundsAtItsTipOnFramesWhoseRemainingTimeIsAMultipleOfFive) {
    uShellEffectAE shell(ZeVector3(0, 100, 0), ZeVector3(1, 0, 0), nullptr, nullptr, 6);
    shell.init();
    ASSERT_EQ(shell.getState(), u32(cUnit::StateCreated));
    playsOf(mpBreathSe);
    std::vector<u32> sounded;
    // The limit lies five frames past the expected end at 80, so a burst that runs on fails the
    // state check below and does not loop for ever.
    for (u32 frame = 1; frame <= 85 && shell.getState() == u32(cUnit::StateCreated); ++frame) {
        shell.move();
        shell.move3();
        const std::vector<s32> numbers = playsOf(mpBreathSe);
        EXPECT_LE(numbers.size(), 1u);
        if (!numbers.empty()) {
            EXPECT_EQ(numbers[0], 5);
            sounded.push_back(frame);
        }
    }
    EXPECT_NE(shell.getState(), u32(cUnit::StateCreated)) << "ended after its 80 frames";
    std::vector<u32> expected;
    // Frame 5 leaves 80 - 5 = 75 and frame 80 leaves 0, which makes 16 plays. The last one falls
    // in the burst's final frame.
    for (u32 frame = 5; frame <= 80; frame += 5)
        expected.push_back(frame);  // 75, 70 ... 0 frames left
    EXPECT_EQ(sounded, expected);
}

}  // namespace
