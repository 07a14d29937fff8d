/*
 * Checks a marker that hangs on an owner and shows its model while that owner is in its die mode.
 * The fixture keeps a human, player-controlled owner; tests put a marker on the object line,
 * change the owner's state and look at isTrans after a frame.
 */
#include "uOmC003.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"

#include <memory>

class OmC003Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // The owner is not on a line; the fixture owns it and it must outlive its markers.
        mpOwner.reset(new OmPlayer);
        mpOwner->setState(cUnit::StateAlive);
        mpOwner->mControlStatus = uCharacter::ControlPlayer;
        mpOwner->mGroup = uCharacter::GroupHuman;
    }
    void TearDown() override {
        clearLine(kObjectLine);  // the markers tell their owner they go
        mpOwner.reset();
        OmTestRig::TearDown();
    }

    std::unique_ptr<OmPlayer> mpOwner;
};

TEST_F(OmC003Test, theMarkerCarriesItsModelAndShowsItOnlyWhileItsOwnerDies) {
    writeModel("model\\om\\omc003\\omc003");
    auto* marker = new uOmC003(mpOwner.get(), 20);
    ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, marker));
    frame(2);  // bound and set up, then its first update
    ASSERT_EQ(marker->getState(), cUnit::StateAlive);
    ASSERT_NE(marker->getModel(), nullptr);
    EXPECT_STREQ(marker->getModel()->getPath(), "model\\om\\omc003\\omc003");
    EXPECT_FALSE(marker->isTrans());
    // Routine and mode are set together, as the dying state is the pair of them.
    mpOwner->mRno0 = uCharacter::RoutineUpdate;
    mpOwner->mRno1 = uCharacter::ModeDie;
    frame(1);
    EXPECT_TRUE(marker->isTrans());
}

TEST_F(OmC003Test, aMarkerOnARemoteHumanKeepsItsVisibilityWhateverTheHumanDoes) {
    writeModel("model\\om\\omc003\\omc003");
    auto* marker = new uOmC003(mpOwner.get(), 20);
    ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, marker));
    frame(2);
    mpOwner->mRno0 = uCharacter::RoutineUpdate;
    // The steps build on each other. A remote owner leaves the marker as the last step left it:
    // hidden in the first, still shown in the third though the owner no longer dies. Changing the
    // order changes the expected values.
    const struct {
        u8 mControl;
        u8 mMode;
        bool mIsShown;
    } kSteps[] = {
        {uCharacter::ControlNpc, uCharacter::ModeDie, false},
        {uCharacter::ControlPlayer, uCharacter::ModeDie, true},
        {uCharacter::ControlNpc, 0, true},
        {uCharacter::ControlPlayer, 0, false},
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(testing::Message() << u32(s.mControl) << " " << u32(s.mMode));
        mpOwner->mControlStatus = s.mControl;
        mpOwner->mRno1 = s.mMode;
        frame(1);
        EXPECT_EQ(marker->isTrans(), s.mIsShown);
    }
}
