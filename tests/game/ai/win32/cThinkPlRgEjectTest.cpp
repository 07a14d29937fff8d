/*
 * Checks the eject button of a walker's think: whether a press starts a dismount, is refused with
 * a sound, or never happened. Each row builds a new mech and think, sets permission, flags and
 * pad, calls checkEjectButton once and compares its result, the action kind and the sounds played.
 */
#include "OmTestRig.h"
#include "cThinkPlRg.h"
#include "uRigant.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

/// A piloted mech without files.
class EjectMech : public uRigant {
    ZE_CLASS(EjectMech, uRigant)
public:
    EjectMech() { mGroup = GroupMech; }
    // Reports success without loading anything, so the mech needs no resource files.
    bool bindResources() override { return true; }
};
ZE_CLASS_DEFINE(EjectMech, uRigant, Unit)

constexpr u32 kFlag0Leaving = 1u << 13;

/// The local player's walker think over the rig's sound system, with the system sounds written.
class ThinkPlRgEjectTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpSlot = cPlayer::activate(0);
        ASSERT_NE(mpSlot, nullptr);
        mpSystem = writeSound("SYSTEM\\SYSTEM_00\\SYSTEM_00", 39);
    }
    void TearDown() override {
        // The think goes before the mech it worked on, and both before the rig.
        mpThink.reset();
        mpMech.reset();
        OmTestRig::TearDown();
    }

    cPlayer* mpSlot = nullptr;
    rSoundRequest* mpSystem = nullptr;
    std::unique_ptr<EjectMech> mpMech;
    std::unique_ptr<cThinkPlRg> mpThink;
};

TEST_F(ThinkPlRgEjectTest, anEjectThatIsRefusedPlaysTheRefusalSoundAndOneThatIsTakenOrNotAskedPlaysNothing) {
    // A dismount needs the press, spec bit 0x4 and a clear leaving flag. The last row has
    // permission but no press, so silence there shows that the sound answers a press.
    const struct {
        const char* mName;
        u32 mTrigger;
        u32 mSpec;
        u32 mFlag0;
        bool mIsDismount;
        bool mIsRefused;
    } kRows[] = {
        {"no permission", 0x1, 0, 0, false, true},
        {"leaving already", 0x1, 0x4, kFlag0Leaving, false, true},
        {"permitted", 0x1, 0x4, 0, true, false},
        {"no button", 0, 0x4, 0, false, false},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.mName);
        mpMech = std::make_unique<EjectMech>();
        mpMech->setState(cUnit::StateAlive);
        mpMech->mControlStatus = uCharacter::ControlPlayer;
        mpMech->mUCharFlag0 |= row.mFlag0;
        // A failed cast would leave the pointer null, which the next check catches.
        mpThink.reset(zeCast<cThinkPlRg>(cThink::createById(0x18020000)));
        ASSERT_NE(mpThink, nullptr);
        mpThink->setSpec(row.mSpec);
        mpSlot->mPad.mOn = mpSlot->mPad.mTrg = row.mTrigger;
        // Drains earlier sounds, so the second call returns just what the button check played.
        takeSounds();
        EXPECT_EQ(mpThink->checkEjectButton(mpMech.get()), row.mIsDismount);
        EXPECT_EQ(mpThink->mActKind == cThink::ActDismount, row.mIsDismount);
        std::vector<std::pair<const cResource*, s32>> refusal;
        if (row.mIsRefused)
            refusal.push_back({mpSystem, 38});
        EXPECT_EQ(takeSounds(), refusal);
    }
    mpSlot->mPad.mOn = mpSlot->mPad.mTrg = 0;
}

}  // namespace
