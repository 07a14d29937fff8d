// The breath's scene-contact sound over the game's sound front end, with the bank loaded as the creature's
// resources load it.
#include "OmTestRig.h"
#include "uShellEffectA0.h"

#include <new>

// Calls the breath's scene-contact handler directly and counts the plays of its contact sound. The
// set-up writes one minimal set list under four look names, plus the sound bank, before a shell is
// built. The pending plays are thrown away once before the contacts, so the counts hold only what
// a contact caused.
class ShellEffectA0SoundTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        effect_file::BlockDesc block;
        block.mType = 4;
        effect_file::ListDesc desc;
        desc.mSets.push_back({effect_file::elementBlock(block), -1, -1, {}});
        for (const char* look : {"effect\\sl_GH\\gh0a00", "effect\\sl_GH\\gh0a24", "effect\\sl_GH\\gh0a06",
                                 "effect\\sl_GH\\gh0a26"})
            writeFile(look, "esl", effect_file::buildSetDataList(desc));
        mpSound = writeSound("SH\\SH_A00A\\SH_A00A", 8);
    }
    void TearDown() override {
        // Frees a shell left behind when an ASSERT ends the test early. After a full run the
        // pointer is null and the delete does nothing.
        delete mpShell;
        OmTestRig::TearDown();
    }
    /// The plays of the breath's contact sound since the last call.
    u32 contactSounds() const {
        u32 count = 0;
        for (const auto& [request, number] : takeSounds())
            count += request == mpSound && number == uShellEffectA0::kHitSound;
        return count;
    }

    rSoundRequest* mpSound = nullptr;
    uShellEffectA0* mpShell = nullptr;
};

TEST_F(ShellEffectA0SoundTest, typesZeroAndTwoPlayOnEverySceneContactAndTypesOneAndThreeNever) {
    const struct {
        u8 mType;
        u32 mPlays;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        const ZeVector3 pos, dir(0, 0, 1);
        mpShell = new (uVelderEffectEdit::allocUnit(sizeof(uShellEffectA0)))
            uShellEffectA0(nullptr, 0, &pos, &dir, 0, c.mType);
        ASSERT_EQ(mpShell->getState(), u32(cUnit::StateCreated));
        contactSounds();
        for (u32 frame = 0; frame < 3; ++frame) {
            // Three contacts go to the same shell to show that types 0 and 2 sound again on later
            // contacts and do not stop after the first.
            mpShell->onHitGeometry(ZeVector3(0, 0, 100), ZeVector3(0, 1, 0), 0, 0);
            EXPECT_EQ(contactSounds(), c.mPlays) << "frame " << frame;
        }
        EXPECT_TRUE(mpShell->mIsBurstStop);
        delete mpShell;
        mpShell = nullptr;
    }
}
