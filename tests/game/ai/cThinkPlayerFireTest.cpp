/*
 * Exercises shootWeapon, which looks at a slot's weapon, the buttons and the character's state and
 * decides between shooting, reloading, charging and doing nothing. The tests place one weapon in a
 * slot, feed two frames of buttons through pad and make a single call. Its answer is 1 for a shot,
 * 0xFFFF for a reload and 0 otherwise, and the matching requests appear in the character's
 * mShotReq, mReloadReq and mChargeReq. Character, weapon and record are shared by a test's rows,
 * so a row has to rewrite the fields it depends on.
 */
#include "PlayerThinkSupport.h"
#include "cThinkPlayer.h"
#include "sAreaManager.h"
#include "sVelderNetwork.h"
#include "uNetMessage.h"
#include "uWp00.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Overrides nothing, so the behaviour seen through it is that of cThinkPlayer.
class FireThink : public cThinkPlayer {
    ZE_CLASS(FireThink, cThinkPlayer)
};
ZE_CLASS_DEFINE(FireThink, cThinkPlayer, Unit)

/// A weapon that counts its empty-trigger calls.
class CountingWeapon : public uWp00 {
public:
    // Records the call without passing it on to uWp00, so a test sees the trigger and none of the
    // base weapon's reaction.
    void onEmptyTrigger(u32 slot) override {
        ++mEmptyTriggers;
        mEmptySlot = slot;
    }
    u32 mEmptyTriggers = 0;
    // Starts at a value no test passes as a slot, so a recorded 0 really means slot 0 and not
    // "never called".
    u32 mEmptySlot = 99;
};

class OfflineNetwork : private SavedNetwork, public sVelderNetwork {};

// A bit of the weapon's mStatus, not of the character's.
constexpr u32 kCharging = 1u << 11;

class PlayerFireTest : public PlayerSlotTest {
protected:
    void SetUp() override {
        PlayerSlotTest::SetUp();
        mpThink = std::make_unique<FireThink>();
        mpWeapon = std::make_unique<CountingWeapon>();
        mpWeapon->setState(cUnit::StateAlive);
        // The weapon keeps a pointer to the fixture's record, so a test that edits mRecord changes
        // the weapon's parameters without assigning them again.
        mpWeapon->mpParam = &mRecord;
    }
    void TearDown() override {
        for (auto& slot : mpChar->mpWp)
            slot = nullptr;
        // Puts the mode back to 0, so that a free-fire setting cannot reach the next test.
        if (sAreaManager* area = sAreaManager::getInstance())
            area->mGameMode = 0;
        // mRecord is declared after the weapon and would be destroyed before it. Resetting here
        // frees the weapon while the record it points at still exists.
        mpWeapon.reset();
        mpThink.reset();
        PlayerSlotTest::TearDown();
    }

    std::unique_ptr<FireThink> mpThink;
    std::unique_ptr<CountingWeapon> mpWeapon;
    cWeaponParam mRecord{};
};

// Kind 0 wants a fresh press, kind 1 fires while the button is held, and kind 2 charges while held
// and fires on release. In "charge released fires" the weapon is charging and no button is down,
// so the call answers 1, sets the shot request and clears the charging bit.
TEST_F(PlayerFireTest, theFireRoutineShootsChargesAndReloadsByKindMagazineAndButtons) {
    enum : u32 { Pressed = 1, Held = 2 };
    const struct {
        const char* mName;
        u8 mKind;
        // Bit 2, the value 4, permits reloading: an empty magazine with it answers 0xFFFF, and the
        // same row without it answers 0.
        u8 mStatus;  // the record's bits
        u8 mId;
        // Rounds in the magazine and rounds in reserve. A manual reload needs room in the first
        // and something left in the second: 2 and 20 reload, 30 and 40 or 2 and 0 do not.
        s16 mBulletNum, mBulletMax;
        f32 mInterval;
        u32 mButtons;  // pressed this frame: held, and released the frame before
        u32 mHow;
        bool mCharging;
        bool mShooting;  // character `mStatus` bit 10 with slot 0's shot request pending
        u8 mShotHold;
        // Passed as the last argument. The rows keep mMotSeq at 0, which leaves the fire window
        // shut, so without this flag even a good press answers 0.
        bool mForce;
        u32 mAnswer;
        // Values after the call, not changes. Where a shot was already pending, the 1 in mShot is
        // the preset request still standing.
        u8 mShot, mReload, mChargeReq;
        bool mStillCharging;
    } kCases[] = {
        {"single shot", 0, 0, 0x00, 5, 20, 0.0f, 0x100, Pressed, false, false, 1, true, 1, 1, 0, 0, false},
        {"single needs a press", 0, 0, 0x00, 5, 20, 0.0f, 0x100, Held, false, false, 0, true, 0, 0, 0, 0,
         false},
        {"single waits for its interval", 0, 0, 0x00, 5, 20, 3.0f, 0x100, Pressed, false, false, 0, true, 0,
         0, 0, 0, false},
        {"another slot's button", 0, 0, 0x00, 5, 20, 0.0f, 0x200, Pressed, false, false, 0, true, 0, 0, 0, 0,
         false},
        {"outside the fire window", 0, 0, 0x00, 5, 20, 0.0f, 0x100, Pressed, false, false, 0, false, 0, 0, 0,
         0, false},
        {"empty magazine reloads", 0, 4, 0x00, 0, 20, 0.0f, 0x100, Pressed, false, false, 1, true, 0xFFFF, 0,
         1, 0, false},
        {"empty and no reload", 0, 0, 0x00, 0, 20, 0.0f, 0x100, Pressed, false, false, 0, true, 0, 0, 0, 0,
         false},
        {"empty while a shot is pending", 0, 4, 0x00, 0, 20, 0.0f, 0x100, Pressed, false, true, 0, true, 0, 1,
         0, 0, false},
        {"id 0x01 reloads though a shot is pending", 0, 4, 0x01, 0, 20, 0.0f, 0x100, Pressed, false, true, 0,
         true, 0xFFFF, 1, 1, 0, false},
        {"manual reload", 0, 4, 0x00, 2, 20, 0.0f, 0x400, Pressed, false, false, 0, true, 0xFFFF, 0, 1, 0,
         false},
        {"manual reload with a full magazine", 0, 4, 0x00, 30, 40, 0.0f, 0x400, Pressed, false, false, 0,
         true, 0, 0, 0, 0, false},
        {"manual reload without a reserve", 0, 4, 0x00, 2, 0, 0.0f, 0x400, Pressed, false, false, 0, true, 0,
         0, 0, 0, false},
        {"hold fires while held", 1, 0, 0x00, 5, 20, 0.0f, 0x100, Held, false, false, 0, true, 1, 1, 0, 0,
         false},
        {"charge starts while held and idle", 2, 0, 0x00, 5, 20, 0.0f, 0x100, Held, false, false, 0, true, 0,
         0, 0, 1, false},
        {"charge released fires", 2, 0, 0x00, 5, 20, 0.0f, 0, Held, true, false, 0, true, 1, 1, 0, 0, false},
        {"charge held goes on", 2, 0, 0x00, 5, 20, 0.0f, 0x100, Held, true, false, 0, true, 0, 0, 0, 0, true},
        {"charge cancelled by the reload button", 2, 0, 0x00, 5, 20, 0.0f, 0x100 | 0x400, Pressed, true,
         false, 0, true, 0, 0, 0, 0, false},
        {"charge cancelled on an empty magazine", 2, 4, 0x00, 0, 20, 0.0f, 0x100, Held, true, false, 0, true,
         0, 0, 0, 0, false},
    };
    // The magazine's size, which is why the row with 30 rounds counts as full.
    mRecord.BulletReload = 30;
    mRecord.BulletMax = 100;
    for (const auto& row : kCases) {
        mRecord.IsShotType = row.mKind;
        mRecord.Status = row.mStatus;
        mpWeapon->mId = row.mId;
        mpWeapon->mBulletNum = row.mBulletNum;
        mpWeapon->mBulletMax = row.mBulletMax;
        mpWeapon->mShootInterval = row.mInterval;
        mpWeapon->mRno3 = uWeapon::StepIdle;
        mpWeapon->mStatus = row.mCharging ? kCharging : 0;
        mpWeapon->mChargeLevel = 2;
        mpChar->mpWp[0] = mpWeapon.get();
        mpChar->mShotReq = row.mShooting ? 1 : 0;
        mpChar->mStatus = row.mShooting ? 1u << 10 : 0;
        mpChar->mReloadReq = mpChar->mChargeReq = 0;
        mpChar->mShotHold = row.mShotHold;
        mpChar->mWepChargeLevel[0] = 0;
        mpChar->mMotSeq[0] = 0;
        // The first call sets the previous frame. Repeating the buttons there makes them held,
        // while a 0 there makes the second call a fresh press.
        pad(row.mHow == Held ? row.mButtons : 0);
        pad(row.mButtons);
        EXPECT_EQ(mpThink->shootWeapon(mpChar, 0, row.mForce), row.mAnswer) << row.mName;
        EXPECT_EQ(mpChar->mShotReq, row.mShot) << row.mName;
        EXPECT_EQ(mpChar->mReloadReq, row.mReload) << row.mName;
        EXPECT_EQ(mpChar->mChargeReq, row.mChargeReq) << row.mName;
        EXPECT_EQ((mpWeapon->mStatus & kCharging) != 0, row.mStillCharging) << row.mName;
        // A shot or a reload must use up the hold. "single shot" and "empty magazine reloads"
        // start with it at 1, so there the zero is a real change.
        if (row.mAnswer != 0) {
            EXPECT_EQ(mpChar->mShotHold, 0) << row.mName;
        }
        // Picks the two cancelled charges; a charge that ended by firing has an answer of 1 and is
        // passed over.
        if (row.mKind == 2 && row.mCharging && !row.mStillCharging && row.mAnswer == 0) {
            EXPECT_EQ(mpChar->mWepChargeLevel[0], 0) << row.mName << ": the slot's level is cleared";
        }
    }
}

// mIsLaunching blocks both the automatic and the manual reload, but for id 0x61 alone: the last
// row sets it on id 0x00 and still gets 0xFFFF.
TEST_F(PlayerFireTest, aMissilePodNeverReloadsWhileItLaunches) {
    const struct {
        const char* mName;
        u8 mId;
        bool mLaunching;
        // Set opposite to mLaunching in the 0x61 rows, so a routine that took this for the launch
        // mark would get them wrong.
        u8 mShotHold;  // the character's, which does not decide
        s16 mBulletNum;
        u32 mButton;
        u32 mAnswer;
        u8 mReload;
    } kCases[] = {
        {"empty while launching", 0x61, true, 0, 0, 0x100, 0, 0},
        {"reload button while launching", 0x61, true, 0, 2, 0x400, 0, 0},
        {"empty after the launch", 0x61, false, 1, 0, 0x100, 0xFFFF, 1},
        {"reload button after the launch", 0x61, false, 1, 2, 0x400, 0xFFFF, 1},
        {"another weapon's mark", 0x00, true, 0, 0, 0x100, 0xFFFF, 1},
    };
    // Single shot with reloading permitted. Together with the reserve of 20 set for the row, a
    // reload would go through in every row if the launch did not stop it.
    mRecord.IsShotType = 0;
    mRecord.Status = 4;
    mRecord.BulletReload = 30;
    mRecord.BulletMax = 100;
    for (const auto& row : kCases) {
        mpWeapon->mId = row.mId;
        mpWeapon->mIsLaunching = row.mLaunching;
        mpWeapon->mBulletNum = row.mBulletNum;
        mpWeapon->mBulletMax = 20;
        mpWeapon->mShootInterval = 0.0f;
        mpWeapon->mRno3 = uWeapon::StepIdle;
        mpChar->mpWp[0] = mpWeapon.get();
        mpChar->mShotReq = mpChar->mReloadReq = 0;
        mpChar->mStatus = 0;
        mpChar->mShotHold = row.mShotHold;
        pad(0);
        pad(row.mButton);
        EXPECT_EQ(mpThink->shootWeapon(mpChar, 0, true), row.mAnswer) << row.mName;
        EXPECT_EQ(mpChar->mReloadReq, row.mReload) << row.mName;
    }
}

// Here the force argument is false, so the shot depends on 0x10000000 in the motion's sequence
// word. The rows then vary the slot and its button, or add one blocker at a time: a character
// flag, a status bit or a running reload timer.
TEST_F(PlayerFireTest, theFireWindowTheBlockingFlagsAndTheButtonRows) {
    // Full magazine and reserve, so ammunition never decides a row. It also lets 0x400, the reload
    // button elsewhere, act purely as slot 3's trigger.
    mRecord.BulletReload = mRecord.BulletMax = 30;
    mpWeapon->mBulletNum = mpWeapon->mBulletMax = 30;
    mpWeapon->mRno3 = uWeapon::StepIdle;
    const struct {
        const char* mName;
        u8 mGroup, mId;
        u32 mSlot, mButton;
        u32 mMotSeq, mFlag0, mStatus;
        f32 mReloadTimer;
        u32 mAnswer;
    } kCases[] = {
        {"the fire window opens", uCharacter::GroupHuman, 0, 0, 0x100, 0x10000000, 0, 0, 0.0f, 1},
        {"slot 1", uCharacter::GroupHuman, 0, 1, 0x200, 0x10000000, 0, 0, 0.0f, 1},
        {"slot 2", uCharacter::GroupHuman, 0, 2, 0x800, 0x10000000, 0, 0, 0.0f, 1},
        {"slot 3", uCharacter::GroupHuman, 0, 3, 0x400, 0x10000000, 0, 0, 0.0f, 1},
        {"slot 5", uCharacter::GroupHuman, 0, 5, 0x4, 0x10000000, 0, 0, 0.0f, 1},
        {"mech 0x07 slot 0", uCharacter::GroupMech, 0x07, 0, 0x4, 0x10000000, 0, 0, 0.0f, 1},
        {"mech 0x07 slot 1", uCharacter::GroupMech, 0x07, 1, 0x4, 0x10000000, 0, 0, 0.0f, 1},
        {"mech 0x07 not on 0x100", uCharacter::GroupMech, 0x07, 0, 0x100, 0x10000000, 0, 0, 0.0f, 0},
        {"another mech on 0x100", uCharacter::GroupMech, 0x06, 0, 0x100, 0x10000000, 0, 0, 0.0f, 1},
        {"flag 25", uCharacter::GroupHuman, 0, 0, 0x100, 0x10000000, 1u << 25, 0, 0.0f, 0},
        {"status 7", uCharacter::GroupHuman, 0, 0, 0x100, 0x10000000, 0, 1u << 7, 0.0f, 0},
        {"status 12", uCharacter::GroupHuman, 0, 0, 0x100, 0x10000000, 0, 1u << 12, 0.0f, 0},
        {"reloading", uCharacter::GroupHuman, 0, 0, 0x100, 0x10000000, 0, 0, 5.0f, 0},
    };
    for (const auto& row : kCases) {
        // The previous row may have used another slot, and the weapon must not sit in two at once.
        for (auto& slot : mpChar->mpWp)
            slot = nullptr;
        mpChar->mpWp[row.mSlot] = mpWeapon.get();
        mpChar->mGroup = row.mGroup;
        mpChar->mId = row.mId;
        mpChar->mMotSeq[0] = row.mMotSeq;
        mpChar->mUCharFlag0 = row.mFlag0;
        mpChar->mStatus = row.mStatus;
        mpChar->mShotReq = 0;
        mpWeapon->mReloadTimer = row.mReloadTimer;
        pad(0);
        pad(row.mButton);
        EXPECT_EQ(mpThink->shootWeapon(mpChar, row.mSlot, false), row.mAnswer) << row.mName;
        // The answer is 1 whatever the slot, while the request is the slot's bit: slot 5 sets 1 <<
        // 5, which is 32.
        EXPECT_EQ(mpChar->mShotReq, row.mAnswer ? 1u << row.mSlot : 0u) << row.mName;
    }
    mpChar->mGroup = uCharacter::GroupHuman;
    mpChar->mUCharFlag0 = 0;
    // The window is forced open in these calls, so the refusals come from the arguments
    // themselves.
    EXPECT_EQ(mpThink->shootWeapon(mpChar, 8, true), 0u) << "a slot out of range";
    EXPECT_EQ(mpThink->shootWeapon(nullptr, 0, true), 0u);
}

// Magazine and reserve are both 0 throughout. In mode 4 with no network object the shot goes out
// and onEmptyTrigger stays silent; in mode 0 the shot is refused, the weapon is told its slot, and
// message 85 is posted with the think's mMsgPlNo as its argument.
TEST_F(PlayerFireTest, inFreeFireOfflineAnEmptyWeaponStillShootsAndOnlineItIsOutOfAmmunition) {
    sAreaManager* area = sAreaManager::getInstance();
    ASSERT_NE(area, nullptr);
    mRecord.BulletReload = mRecord.BulletMax = 30;
    mpWeapon->mBulletNum = 0;
    mpWeapon->mBulletMax = 0;
    mpChar->mpWp[0] = mpWeapon.get();
    area->mGameMode = 4;
    pad(0);
    pad(0x100);
    EXPECT_EQ(mpThink->shootWeapon(mpChar, 0, true), 1u);
    EXPECT_EQ(mpChar->mShotReq, 1u);
    EXPECT_EQ(mpWeapon->mEmptyTriggers, 0u) << "ammunition does not matter";

    area->mGameMode = 0;
    // Drops the request from the first half, so the 0 checked below shows that the second call
    // made none.
    mpChar->mShotReq = 0;
    // Constructed only now, so the first half ran without it. The message unit is attached and
    // versus messages are switched on so that the post can be observed.
    OfflineNetwork network;
    uNetMessage message;
    message.setState(cUnit::StateAlive);
    network.mpNetMessage = &message;
    network.mIsVersusMessageDisp = 1;
    // Clears earlier posts, so the count of one belongs to the next call.
    uNetMessage::clearPostLog();
    mpThink->mMsgPlNo = 3;
    // pad is not called again, so the press of 0x100 made above still stands for this call.
    EXPECT_EQ(mpThink->shootWeapon(mpChar, 0, true), 0u);
    EXPECT_EQ(mpChar->mShotReq, 0u);
    EXPECT_EQ(mpWeapon->mEmptyTriggers, 1u);
    EXPECT_EQ(mpWeapon->mEmptySlot, 0u);
    ASSERT_EQ(uNetMessage::getPostNum(), 1u);
    EXPECT_EQ(uNetMessage::getPost(0).mNo, 85u);
    EXPECT_EQ(uNetMessage::getPost(0).mArg[0], 3);
    // message is declared after network and is therefore destroyed first; unlinking it keeps the
    // network from holding a dead pointer.
    network.mpNetMessage = nullptr;
}

// 0x100000 zooms in by one level unless something blocks it. The right stick blocks above 25000
// but not at exactly 25000, and a held 0x80 blocks under control type 0 but not under type 2.
TEST_F(PlayerFireTest, theZoomTriggersOfAHumansFirstSlotAndWhatBlocksThem) {
    mRecord.ZoomType = 4;
    mRecord.BulletReload = mRecord.BulletMax = 30;
    mpWeapon->mBulletNum = mpWeapon->mBulletMax = 30;
    mpChar->mpWp[0] = mpWeapon.get();
    const struct {
        const char* mName;
        u32 mCtrlType;
        s16 mRightX;
        u32 mOn;
        u8 mLevel;
    } kCases[] = {
        {"zooms in", 1, 0, 0x100000, 1},
        {"the stick beyond the turn range", 1, 25001, 0x100000, 0},
        {"the stick at the turn range", 1, 25000, 0x100000, 1},
        {"type 0 with 0x80 held", 0, 0, 0x100000 | 0x80, 0},
        {"type 2 with 0x80 held", 2, 0, 0x100000 | 0x80, 1},
    };
    for (const auto& row : kCases) {
        setControlType(row.mCtrlType);
        // Back to 0 for the row, so a level of 1 can only come from this row's trigger.
        mpWeapon->mZoomLevel = 0;
        mpSlot->mPad.mStick[1][0] = row.mRightX;
        pad(0);
        pad(row.mOn);
        mpThink->shootWeapon(mpChar, 0, true);
        EXPECT_EQ(mpWeapon->mZoomLevel, row.mLevel) << row.mName;
    }
    mpSlot->mPad.mStick[1][0] = 0;
    mpWeapon->mZoomLevel = 2;
    // The buttons are released before the call, so the fall from level 2 to 0 comes from the
    // change flag and not from a trigger. The call also consumes the flag.
    mpWeapon->mIsChange = true;
    pad(0);
    mpThink->shootWeapon(mpChar, 0, true);
    EXPECT_EQ(mpWeapon->mZoomLevel, 0) << "a weapon change resets the zoom";
    EXPECT_FALSE(mpWeapon->mIsChange);
}

}  // namespace
