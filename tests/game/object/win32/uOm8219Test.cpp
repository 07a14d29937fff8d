/*
 * Drives three lifts and a placeholder through their states and checks when each starts, how far
 * it moves and what it carries. A lift depends on the mission stage, on the distance of the local
 * player's character and, for some, on event flags. It finds its rider and its collision through
 * numbered entries of the stage edit data: 1 for uOm8219, 2 for uOm821c and 0 for uOm821b. A test
 * sets the stage and the player first, then places the lift and runs a frame, because the lift
 * takes its fixed position in that frame and moveTo() measures from it.
 */
#include "uOm8219.h"
#include "../OmTestRig.h"
#include "CollisionTestSupport.h"
#include "SbcBuilder.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "rCollision.h"
#include "sCollision.h"
#include "sScrEditData.h"
#include "uCtrlPlayer.h"

#include <memory>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om8219Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8219\\om8219");
        writeSound("MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL", 1);
        for (const char* digits : {"8219", "821b", "821c"}) {
            const std::string d = digits;
            writeCollision("collision\\om\\om" + d + "\\om" + d);
        }
        mp8219Bank = writeSound("OM\\OM_8219\\OM_8219", 14);
        mp821bBank = writeSound("OM\\OM_821B\\OM_821B", 14);
        mp821cBank = writeSound("OM\\OM_821C\\OM_821C", 14);
        // The rider is not put on a line; it moves when a lift sets its position, so equal
        // positions prove that the lift carried it.
        mpRider = std::make_unique<uOm86XX>();
    }
    void TearDown() override {
        // The edit data holds raw pointers to the rider and the floor, so it is emptied before
        // either is released.
        if (sScrEditData* edit = sScrEditData::spInstance)
            edit->cleanup();
        dropLocal();
        mpRider.reset();
        if (mpFloor) {
            // The collision lists refer to the floor too, so they are cleared before its reference
            // is dropped.
            if (sCollision* collision = sCollision::spInstance)
                collision->clearLists();
            cResource::replaceRef(mpFloor);
        }
        mpMain->mMissionEventFlag[5] = 0;
        mpMain->mMissionEventFlag[7] = 0;
        mpMain->mSystemFlag = 0;
        aVelderGame::mMissionStageNo = 0;
        OmTestRig::TearDown();
    }
    // The stage sits above the low eight bits of the stored number: 0x100 is stored as 0x10000.
    static void setStage(u32 stage) { aVelderGame::mMissionStageNo = stage << 8; }
    /// The local player's character at `position`, with its controller.
    uCharacter* localPlayer(const ZeVector3& position) {
        return placeLocalPlayer<uOm86XX>(position, mpControl);
    }
    /// The character `distance` from the lift along x, at the lift's height.
    void moveTo(uCharacter& character, const uOm86XX& lift, f32 distance) {
        // The distance is taken from the starting position, even when the lift has risen. At 1100
        // up and 3999 away the straight line is about 4148, yet the first lift stays up, so its
        // range of 4000 does not count the height gained.
        character.setPos(lift.mInitPos + ZeVector3(distance, 0.0f, 0.0f));
    }
    void rideOn(u32 entry) { sScrEditData::spInstance->setEditData(entry, mpRider.get()); }
    f32 height(const uOm86XX& lift) const { return lift.getPos().y - lift.mInitPos.y; }
    /// Plays of number `no` of `bank` among the voices now started; then silence.
    static u32 playsOf(const rSoundRequest* bank, s32 no) {
        u32 n = 0;
        // takeSounds() empties the record, so a second call for another number in the same frame
        // would find nothing.
        for (const auto& play : takeSounds())
            n += play.first == bank && play.second == no ? 1 : 0;
        return n;
    }

    rSoundRequest* mp8219Bank = nullptr;
    rSoundRequest* mp821bBank = nullptr;
    rSoundRequest* mp821cBank = nullptr;
    std::unique_ptr<uOm86XX> mpRider;
    rCollision* mpFloor = nullptr;
};

TEST_F(Om8219Test, theFirstLiftRisesToExactly1100WhileTheCharacterIsNearAndGoesBackDownWhenItLeaves) {
    setStage(uOm8219::kStage);
    uCharacter* player = localPlayer({});
    uOm8219* lift = place<uOm8219>({});
    rideOn(1);
    frame(1);
    EXPECT_EQ(lift->mInitPos, ZeVector3(19180.0f, 0.0f, -47900.0f)) << "its fixed position";
    EXPECT_TRUE(lift->mUCharFlag0 & (1u << 30));
    moveTo(*player, *lift, 3999.0f);
    frame(2);  // the rider step, then the loop starts
    std::vector<f32> heights;
    u32 arrivals = 0;
    // At 5 a frame the top at 1100 takes 220 frames; the other ten show that the lift rests there
    // and that its arrival sound is not repeated. The character is put back before each frame so
    // that its own update cannot carry it out of range.
    for (u32 i = 0; i < 230; ++i) {
        moveTo(*player, *lift, 3999.0f);
        frame(1);
        heights.push_back(height(*lift));
        arrivals += playsOf(mp8219Bank, 13);
        EXPECT_EQ(mpRider->getPos(), lift->getPos()) << i;
    }
    EXPECT_FLOAT_EQ(heights[0], 5.0f);
    EXPECT_FLOAT_EQ(heights[1], 10.0f);
    EXPECT_FLOAT_EQ(heights.back(), 1100.0f) << "the step past the top is clamped";
    EXPECT_EQ(arrivals, 1u);
    EXPECT_EQ(lift->mRno3, 2);

    // The range is exclusive: 3999 keeps the lift up and 4000 sends it down. After two frames it
    // has made one step, from 1100 to 1095.
    moveTo(*player, *lift, 4000.0f);
    frame(2);
    EXPECT_EQ(lift->mRno3, 1) << "at 4000 it goes back down";
    EXPECT_FLOAT_EQ(height(*lift), 1095.0f);
    EXPECT_EQ(playsOf(mp8219Bank, 12), 1u) << "with its loop sound started again";
}

TEST_F(Om8219Test, onTheOtherStageTheFirstLiftEndsAndElsewhereItWaits) {
    setStage(uOm8219::kEndStage);
    uOm8219* ended = place<uOm8219>({});
    frame(2);
    EXPECT_TRUE(ended->mStatus & uCharacter::StatusDeathHandled);
    setStage(0x100);
    // The player stands exactly at the lift's fixed position, so the stage alone keeps it waiting.
    localPlayer({19180.0f, 0.0f, -47900.0f});
    uOm8219* waiting = place<uOm8219>({});
    frame(10);
    EXPECT_EQ(waiting->mRno2, 0);
    EXPECT_EQ(height(*waiting), 0.0f);
}

TEST_F(Om8219Test, theThirdLiftStepsAFixed5AtAnySpeedToItsTopAndParksWithItsCollisionOn) {
    setStage(uOm821c::kStage);
    // Kept in a member so that TearDown can take it out of the edit data and the collision lists
    // before releasing it, even when an assertion stops the test early.
    mpFloor = new rCollision;
    SbcBuilder builder;
    addFloor(builder, 0.0f, 0.0f, 100.0f, 0.0f);
    ASSERT_TRUE(builder.load(*mpFloor));
    sCollision::List* entry = sCollision::spInstance->addList(mpFloor, 1, false);
    ASSERT_NE(entry, nullptr);
    sScrEditData::spInstance->setEditCollision(2, mpFloor);
    rideOn(2);
    uCharacter* player = localPlayer({});
    uOm821c* lift = place<uOm821c>({});
    frame(1);
    moveTo(*player, *lift, 1999.0f);
    mpMain->mIsUseTurbo = false;
    // At double speed a scaled step would be 10, so the step of 5 measured below shows that this
    // lift ignores the delta.
    mpMain->setDelta(2.0f);
    frame(2);
    EXPECT_FALSE(entry->isActive()) << "off while the lift works";
    EXPECT_EQ(lift->mLoopSe, 1);
    const f32 start = height(*lift);
    frame(1);
    EXPECT_FLOAT_EQ(height(*lift) - start, 5.0f) << "not scaled by the game speed";
    mpMain->mIsUseTurbo = true;
    // The climb to 900 takes 180 steps of 5, so 200 frames leave room for the stop and for the
    // loop sound to end.
    for (u32 i = 0; i < 200; ++i) {
        moveTo(*player, *lift, 1999.0f);
        frame(1);
    }
    EXPECT_FLOAT_EQ(height(*lift), 900.0f);
    EXPECT_EQ(lift->mLoopSe, 0);
    EXPECT_EQ(mpRider->getPos(), lift->getPos());

    // The two conditions are set one at a time: the event bit alone must leave the lift working,
    // and the system flag then parks it within one frame, straight from 900 to 0. It stays there
    // although the character is still near.
    mpMain->mMissionEventFlag[7] = 0x80000000u;
    frame(1);
    EXPECT_EQ(lift->mRno2, 1) << "both flags are needed";
    mpMain->mSystemFlag = 0x100;
    frame(1);
    EXPECT_EQ(lift->mRno2, 2);
    EXPECT_EQ(height(*lift), 0.0f) << "parked at the bottom";
    EXPECT_TRUE(entry->isActive());
    frame(5);
    EXPECT_EQ(height(*lift), 0.0f);
}

TEST_F(Om8219Test, theOneWayLiftWaitsForItsTwoBitsAndTheCharacterThenRises1000In200FramesForGood) {
    setStage(uOm821b::kStage);
    uCharacter* player = localPlayer({});
    uOm821b* lift = place<uOm821b>({});
    rideOn(0);
    frame(1);
    EXPECT_EQ(lift->mInitPos, ZeVector3(16180.0f, -10190.0f, 19720.0f));
    moveTo(*player, *lift, 100.0f);
    frame(5);
    EXPECT_EQ(lift->mRno2, 1) << "waits for bit 29 of word 5";
    // Bit 29 takes the lift from step 1 to 2. Bit 31 is then added with |=, which keeps bit 29,
    // and releases it.
    mpMain->mMissionEventFlag[5] = 0x20000000u;
    frame(1);
    EXPECT_EQ(lift->mRno2, 2);
    mpMain->mMissionEventFlag[5] |= 0x80000000u;
    frame(2);
    EXPECT_EQ(lift->mRno2, 4) << "released, the character near";
    // A rise of 1000 in 200 frames is 5 a frame.
    frame(200);
    EXPECT_EQ(lift->mRno2, 5);
    EXPECT_NEAR(height(*lift), 1000.0f, 1e-2f);
    EXPECT_EQ(mpRider->getPos(), lift->getPos());
    frame(20);
    EXPECT_NEAR(height(*lift), 1000.0f, 1e-2f) << "it never comes down";
}

TEST_F(Om8219Test, aMissingRiderOrCollisionEntrySkipsThatStepAndThePlaceholderGoesAtOnce) {
    setStage(uOm821c::kStage);
    uCharacter* player = localPlayer({});
    uOm821c* lift = place<uOm821c>({});
    frame(1);
    moveTo(*player, *lift, 10.0f);
    frame(5);
    // No rideOn() or setEditCollision() was called, so both entries are empty. The lift still
    // rises, and the rider stays at the origin.
    EXPECT_GT(height(*lift), 0.0f) << "runs without a rider or an entry";
    EXPECT_EQ(mpRider->getPos(), ZeVector3());

    uOm821a* placeholder = place<uOm821a>({});
    frame(1);
    EXPECT_NE(placeholder->getState(), cUnit::StateAlive);
    frame(3);
    EXPECT_FALSE(isOnLine(placeholder));
}
