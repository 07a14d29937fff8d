/*
 * Plays a player-controlled creature through pad and stick input and checks which action its think
 * requests. The fixture owns one think, which `use` replaces when a case needs another id, and
 * `frame` feeds it one frame of input and returns the request. Button history, hold timers and
 * combo state carry over from frame to frame, so cases insert released frames wherever a press has
 * to count as new. The damage and down choices are called directly, without a frame.
 */
#include "cThinkPlGh.h"
#include "PlayerThinkSupport.h"
#include "uGh00.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr u32 kA0 = 0x1803A000;
constexpr u32 kA2 = 0x1803A200;
constexpr u32 kA4 = 0x1803A400;

/// A player creature of slot 0 driven by a leaf think of the test's choice.
class PlayerCreatureTest : public PlayerSlotTest {
protected:
    void SetUp() override {
        PlayerSlotTest::SetUp();
        mpChar->mGroup = uCharacter::GroupCreature;
        use(kA4);
    }
    // Both objects are released before the base teardown; the members' own destructors would run
    // after it.
    void TearDown() override {
        mpThink.reset();
        mpCreature.reset();
        PlayerSlotTest::TearDown();
    }
    void use(u32 id) {
        // The cast is unchecked, so the id must belong to this family of thinks.
        mpThink.reset(static_cast<cThinkPlGh*>(cThink::createById(id)));
        ASSERT_NE(mpThink, nullptr);
    }
    /// One frame with `on` held; the character's request of the frame (0xFFFF for none).
    u16 frame(uCharacter* character, u32 on) {
        pad(on);
        character->mActReqNo = 0xFFFF;
        mpThink->think(character);
        return character->mActReqNo;
    }
    u16 frame(u32 on) { return frame(mpChar, on); }
    /// Past the jump lock that holds the leaps right after creation.
    void settle() {
        for (u32 i = 0; i < 5; ++i)
            frame(0);
    }

    std::unique_ptr<cThinkPlGh> mpThink;  // made and deleted while the main object's heaps exist
    std::unique_ptr<uGh00> mpCreature;
};

TEST_F(PlayerCreatureTest, bothFireButtonsInOneFrameCompleteTheComboAndOneButtonTwiceDoesNot) {
    EXPECT_EQ(frame(0x300), request(1, 39)) << "A4's combo action";
    EXPECT_TRUE(mpThink->mIsComboBoth);
    frame(0);
    // The empty frames let the first press run out of the combo window; otherwise the next 0x200
    // could still pair with it.
    for (u32 i = 0; i < 10; ++i)
        frame(0);
    frame(0x200);
    EXPECT_FALSE(mpThink->mIsComboBoth);
    frame(0);
    frame(0x200);
    EXPECT_FALSE(mpThink->mIsComboBoth) << "the same button again";
    frame(0);
    for (u32 i = 0; i < 10; ++i)
        frame(0);
    frame(0x100);
    frame(0);
    frame(0x200);
    EXPECT_TRUE(mpThink->mIsComboBoth) << "the other button within the window";
}

TEST_F(PlayerCreatureTest, holdingTheLeapButtonGivesTheLongLeapAtThirtyAndAnEarlyReleaseTheShortOne) {
    settle();
    // Frames 1 to 29 of the hold request 240 and frame 30 requests 244, after which the hold timer
    // is back at 0.
    for (u32 i = 1; i < 30; ++i)
        EXPECT_EQ(frame(0x2), request(0, 240)) << "held frame " << i;
    EXPECT_EQ(frame(0x2), request(0, 244)) << "the frame the hold reaches 30";
    EXPECT_EQ(mpThink->mHoldTimer, 0.0f);
    frame(0);
    for (u32 i = 0; i < 10; ++i)
        frame(0x2);
    EXPECT_EQ(frame(0), request(0, 243)) << "released early";

    // With 0x20 held, 0x2 jumps and does not count as a hold.
    mpThink->mHoldTimer = 3.0f;
    // The timer's 3 is a marker: finding it unchanged shows that the hold neither advanced nor
    // restarted. The frame with 0x20 alone makes 0x2 the new press within 0x22.
    frame(0x20);
    EXPECT_EQ(frame(0x22), request(0, 246));
    EXPECT_EQ(mpThink->mHoldTimer, 3.0f);
    EXPECT_EQ(mpThink->mJumpLock, 0.0f);
}

TEST_F(PlayerCreatureTest, theLeapSpeedIsTheStickMagnitudeOver3000InWholeNumbers) {
    // The division drops the fraction: 12000 / 3000 is 4, and 32767 / 3000 is 10.92, which becomes
    // 10.
    for (const auto& [magnitude, speed] : {std::pair{12000, 4.0f}, {32767, 10.0f}}) {
        // A value of 5 opens the lock without the five frames of `settle()`. It is set for each
        // row because a leap closes the lock again.
        mpThink->mJumpLock = 5.0f;
        stick({0, 0, 1}, magnitude);
        for (u32 i = 0; i < 3; ++i)
            frame(0x2);
        EXPECT_EQ(frame(0), request(0, 243));
        EXPECT_NEAR(length(mpChar->mSpd), speed, 1e-4f) << magnitude;
        EXPECT_NEAR(mpChar->mSpd.z, -speed, 1e-4f) << "the stick's direction reversed";
    }
}

TEST_F(PlayerCreatureTest, theMovementStepFollowsTheStickAndRepeatsEveryThirtyFrames) {
    // The limits are inclusive: 12000 gives 241 and 22000 gives 242. The negative extreme -32768
    // counts as no deflection and gives 240 with a zero move vector.
    const struct {
        s32 mMagnitude;
        u8 mAction;
    } kCases[] = {{11999, 240}, {12000, 241}, {21999, 241}, {22000, 242}, {-32768, 240}};
    for (const auto& row : kCases) {
        stick({1, 0, 0}, row.mMagnitude);
        // Action 0 is none of the three movement actions, so the request cannot be held back as a
        // repeat of the current one.
        mpChar->mRno2 = 0;
        EXPECT_EQ(frame(0), request(0, row.mAction)) << row.mMagnitude;
        EXPECT_TRUE(nearVec(mpChar->mMoveVec, row.mAction == 240 ? ZeVector3() : ZeVector3(1, 0, 0), 0.0f));
    }
    stick({1, 0, 0}, 15000);
    mpChar->mRno2 = 0;
    frame(0);
    mpChar->mRno2 = 241;  // the character took it
    for (u32 i = 1; i < 30; ++i)
        EXPECT_EQ(frame(0), 0xFFFF) << "frame " << i;
    EXPECT_EQ(frame(0), request(0, 241)) << "again after 30 frames";
    stick({1, 0, 0}, 30000);
    EXPECT_EQ(frame(0), request(0, 242)) << "a change goes at once";
}

TEST_F(PlayerCreatureTest, sevenFramesOfFallingRequestTheFall) {
    mpChar->mJump.mRno = cJump::PhaseFall;
    // The first six frames rule out 245 and nothing else; another request may appear in them.
    for (u32 i = 1; i < 7; ++i)
        EXPECT_NE(frame(0), request(0, 245)) << i;
    EXPECT_EQ(frame(0), request(0, 245));
}

TEST_F(PlayerCreatureTest, aChargeReleasedAtLevelZeroStartsNothingAndTheTriggersFollow) {
    use(kA0);
    // The charge state and the charge levels are fields of `uGh00`, so a real one is driven here
    // in place of `mpChar`.
    mpCreature = std::make_unique<uGh00>();
    mpCreature->setState(cUnit::StateAlive);
    mpCreature->mGroup = uCharacter::GroupCreature;
    mpCreature->mLife = mpCreature->mLifeMax = 100.0f;
    // At level 0 the release starts no charged action, so the trigger of the same frame decides:
    // 0x10 gives 9. At levels 1 and 2 the same 0x10 gives way to 25 and 31. The shot bit 0x2 is
    // raised in all five rows.
    const struct {
        const char* mName;
        u8 mLevel;
        u32 mTrg;
        u16 mRequest;
    } kCases[] = {
        {"level 0, then 0x10", 0, 0x10, request(1, 9)}, {"level 0, then 0x4", 0, 0x4, request(1, 6)},
        {"level 0, then 0x1", 0, 0x1, request(1, 12)},  {"level 1", 1, 0x10, request(1, 25)},
        {"level 2", 2, 0x10, request(1, 31)},
    };
    for (const auto& row : kCases) {
        mpCreature->mChargeState = uGh00::ChargeSlot1;
        mpCreature->mWepChargeLevel[1] = row.mLevel;
        mpCreature->mShotReq = 0;
        mpCreature->mShotHold = 1;
        // Written straight into the pad as the held state, so the frame that follows without 0x200
        // is the one that releases it.
        mpSlot->mPad.mOn = 0x200;
        EXPECT_EQ(frame(mpCreature.get(), row.mTrg), row.mRequest) << row.mName;
        EXPECT_TRUE(mpCreature->mShotReq & 0x2) << row.mName << ": the charged shot";
        EXPECT_EQ(mpCreature->mShotHold, 0) << row.mName << ": a shot request clears the hold byte";
        EXPECT_EQ(mpCreature->mChargeState, 0) << row.mName;
        for (u32 i = 0; i < 13; ++i)
            frame(mpCreature.get(), 0);  // the slot's block runs out
    }
    // Holding the button asks for the charge.
    mpCreature->mChargeReq = 0;
    frame(mpCreature.get(), 0x200);
    EXPECT_EQ(mpCreature->mChargeReq, 0x2);
}

TEST_F(PlayerCreatureTest, fivePressesDuringTheShotActionTurnItsEndIntoTheStrongOne) {
    use(kA0);
    frame(0x1);
    EXPECT_EQ(mpChar->mActReqNo, request(1, 12));
    // The test plays the character's part here: mode 1, action 12 and status bit 8 represent the
    // requested shot action under way.
    mpChar->mRno1 = 1;
    mpChar->mRno2 = 12;
    mpChar->mStatus |= 1u << 8;
    // Each press follows a released frame, since a button kept down would count as one press.
    for (u32 i = 0; i < 5; ++i) {
        frame(0);
        frame(0x1);
    }
    // Clearing bit 8 ends the action, and just then do the five presses take effect: action 19
    // with shot bit 0x80, slot 7.
    mpChar->mStatus &= ~(1u << 8);
    mpChar->mShotReq = 0;
    mpChar->mShotHold = 1;
    EXPECT_EQ(frame(0), request(1, 19));
    EXPECT_EQ(mpChar->mShotReq, 0x80);
    EXPECT_EQ(mpChar->mShotHold, 0) << "a shot request clears the hold byte";
    EXPECT_EQ(mpThink->mSubWork, 2u);
}

TEST_F(PlayerCreatureTest, theDamageAndDownChoicesByHitAndJumpState) {
    cHit::DmgInfo record;
    // The attribute is 64 bits wide, and the row names count bits within its low or high half.
    // High bit 22 gives damage 3 on the ground and 21 while rising, where the down choice also
    // changes from 3 to 0x20. In mode 3 the damage choice is withheld but the down choice stays.
    const struct {
        const char* mName;
        u32 mId;
        bool mFlag;
        u32 mFlag0;
        u64 mAttribute;
        u32 mJump;
        u8 mMode;
        u16 mDamage, mDown;
    } kCases[] = {
        {"guarded hit", kA4, true, 1u << 12, 0, cJump::PhaseGround, 0, 8, 3},
        {"low bit 20", kA4, false, 0, 0x100000, cJump::PhaseGround, 0, 8, 3},
        {"high bit 22", kA4, false, 0, u64(0x400000) << 32, cJump::PhaseGround, 0, 3, 3},
        {"high bit 22 in the air", kA4, false, 0, u64(0x400000) << 32, cJump::PhaseRise, 0, 21, 0x20},
        {"guarded in the air", kA4, true, 1u << 12, 0, cJump::PhaseOff, 0, 22, 0x20},
        {"in the damage mode", kA4, true, 1u << 12, 0, cJump::PhaseGround, 3, 0xFFFF, 3},
        {"nothing", kA4, false, 0, 0, cJump::PhaseGround, 0, 0xFFFF, 3},
        {"A0: an active record goes down with 0", kA0, true, 0, 0, cJump::PhaseGround, 0, 0xFFFF, 0},
        {"A2: heavy flag makes the base 3", kA2, true, 1u << 5, 0, cJump::PhaseGround, 0, 0xFFFF, 3},
    };
    for (const auto& row : kCases) {
        // A new think for each row, so no state carries over from the row before.
        use(row.mId);
        record.Flag = row.mFlag;
        record.Attribute = row.mAttribute;
        mpChar->mUCharFlag0 = row.mFlag0;
        mpChar->mJump.mRno = row.mJump;
        mpChar->mRno1 = row.mMode;
        EXPECT_EQ(mpThink->selectDamageAction(mpChar, &record), row.mDamage) << row.mName;
        EXPECT_EQ(mpThink->selectDownAction(mpChar, &record), row.mDown) << row.mName;
    }
    EXPECT_EQ(mpThink->selectDamageAction(mpChar, nullptr), cThink::kNoAction);
}

}  // namespace
