/*
 * Checks how a character gathers pad vibration and camera shake requests and hands them to the
 * sVibMgr singleton. A character has four slots, pad and camera, each in a plain form and one at a
 * position. A slot holds one request, and a later one must win by priority, or in the positioned
 * form by priority or nearness, to replace it. Most tests read these slots directly; the last one
 * runs the sending pass and reads the manager's four matching slots. Since the manager is shared,
 * that test empties it between steps.
 */
#include "CharacterServicesSupport.h"
#include "sVibMgr.h"

namespace {

// Resets the four slots so that isSet reads false again; a later check then sees only what was
// sent since this call.
void clearManager() {
    sVibMgr& vibration = *sVibMgr::spInstance;
    vibration.mPadLocal = {};
    vibration.mPadWorld = {};
    vibration.mCamLocal = {};
    vibration.mCamWorld = {};
}

}  // namespace

TEST_F(CharacterServicesTest, requestsKeepTheFirstOfEqualPriorityAndGiveWayToAHigherOne) {
    TestFighter* fighter = running();
    fighter->requestPadVib(1, 100, 50, 10, 2);
    // Level and values differ from the stored request, so a wrong replacement would show in
    // mStart.
    fighter->requestPadVib(0, 300, 200, 20, 2);
    EXPECT_EQ(fighter->mPadRequest.mStart, 100) << "equal priority keeps the first";
    fighter->requestPadVib(0, 300, 200, 20, 1);
    EXPECT_EQ(fighter->mPadRequest.mStart, 100) << "a lower one too";
    // Priority 3 beats 2. Checking every field shows that the request is replaced as a whole, with
    // nothing left from the first.
    fighter->requestPadVib(0, 300, 200, 20, 3);
    const uCharacter::PadRequest& pad = fighter->mPadRequest;
    EXPECT_TRUE(pad.mActive && pad.mPriority == 3 && pad.mLevel == 0 && pad.mStart == 300 &&
                pad.mEnd == 200 && pad.mTime == 20);

    fighter->requestCamQuake({0, 2, 0}, 15, 3.0f, 1);
    fighter->requestCamQuake({0, 9, 0}, 30, 1.0f, 1);
    EXPECT_EQ(fighter->mCamRequest.mScale, 3.0f);
    // Only priority counts here: scale 1.5 replaces the stronger 3.0 because 4 is above 1.
    fighter->requestCamQuake({1, 0, 0}, 30, 1.5f, 4);
    const uCharacter::CamRequest& cam = fighter->mCamRequest;
    EXPECT_TRUE(cam.mActive && cam.mPriority == 4 && cam.mVector == ZeVector3(1, 0, 0) && cam.mTime == 30 &&
                cam.mScale == 1.5f);
    fighter->clearRequests();
    EXPECT_FALSE(fighter->mPadRequest.mActive || fighter->mCamRequest.mActive);
}

TEST_F(CharacterServicesTest, requestsAtAPositionWeakenWithDistanceAndTheNearestOfEqualPriorityWins) {
    // The enemy stands far from the origin so that distances measured from it would give other
    // factors than those measured from the player, placed at the origin below.
    TestFighter* enemy = running({5000, 0, 0});
    // Without a local player the factor is 1 and a stored request stays.
    enemy->requestPadVibAt(0, 20000, 10000, 10, {1000, 0, 0}, 0, 500.0f);
    EXPECT_EQ(enemy->mPadRequestAt.mStart, 20000);
    enemy->requestPadVibAt(0, 1, 1, 10, {0, 0, 0}, 0, 500.0f);
    EXPECT_EQ(enemy->mPadRequestAt.mStart, 20000);
    enemy->clearRequests();

    makePlayer(0, {0, 0, 0});
    // The factors fit range / distance capped at 1: 500 / 1000 = 0.5 and 500 / 2000 = 0.25, while
    // 250 away stays at 1 instead of 2. Distance 0 must give 1 too.
    const struct {
        const char* mpWhat;
        ZeVector3 mPosition;
        f32 mFactor;
    } kCases[] = {
        {"1000 away, range 500", {1000, 0, 0}, 0.5f},
        {"250 away", {0, 250, 0}, 1.0f},
        {"at the player", {0, 0, 0}, 1.0f},
        {"2000 away", {0, 0, -2000}, 0.25f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        // Needed for each row: all share priority 3, so the row at 2000 would lose to the nearer
        // request kept from the row before.
        enemy->clearRequests();
        enemy->requestPadVibAt(1, 20000, 10001, 12, c.mPosition, 3, 500.0f);
        enemy->requestCamQuakeAt({0, 1, 0}, 12, 4.0f, c.mPosition, 3, 500.0f);
        const uCharacter::PadRequestAt& pad = enemy->mPadRequestAt;
        EXPECT_EQ(pad.mStart, u16(20000 * c.mFactor));
        // The odd value exposes the rounding: 10001 * 0.5 = 5000.5 is stored as 5000, and 10001 *
        // 0.25 = 2500.25 as 2500.
        EXPECT_EQ(pad.mEnd, u16(10001 * c.mFactor)) << "truncated";
        EXPECT_TRUE(pad.mActive && pad.mLevel == 1 && pad.mTime == 12 && pad.mPriority == 3 &&
                    pad.mPosition == c.mPosition);
        EXPECT_EQ(enemy->mCamRequestAt.mScale, 4.0f * c.mFactor);
        EXPECT_TRUE(enemy->mCamRequestAt.mPosition == c.mPosition);
    }

    // Equal priority: a nearer request replaces, a farther one does not; a higher one always does.
    enemy->clearRequests();
    // The y of each vector serves as a tag telling which request the slot holds.
    enemy->requestCamQuakeAt({0, 1, 0}, 10, 1.0f, {800, 0, 0}, 2, 500.0f);
    enemy->requestCamQuakeAt({0, 2, 0}, 10, 1.0f, {900, 0, 0}, 2, 500.0f);
    EXPECT_EQ(enemy->mCamRequestAt.mVector.y, 1.0f) << "farther";
    enemy->requestCamQuakeAt({0, 3, 0}, 10, 1.0f, {0, 300, 0}, 2, 500.0f);
    EXPECT_EQ(enemy->mCamRequestAt.mVector.y, 3.0f) << "nearer";
    enemy->requestCamQuakeAt({0, 4, 0}, 10, 1.0f, {0, 300, 0}, 1, 500.0f);
    EXPECT_EQ(enemy->mCamRequestAt.mVector.y, 3.0f) << "lower and no nearer";
    // Nearness alone is enough: priority 1 at distance 100 replaces priority 2 at 300. The next
    // call shows the other way in, priority 7 winning from 5000 away.
    enemy->requestCamQuakeAt({0, 5, 0}, 10, 1.0f, {0, 100, 0}, 1, 500.0f);
    EXPECT_EQ(enemy->mCamRequestAt.mVector.y, 5.0f) << "lower but nearer";
    enemy->requestCamQuakeAt({0, 6, 0}, 10, 1.0f, {5000, 0, 0}, 7, 500.0f);
    EXPECT_EQ(enemy->mCamRequestAt.mVector.y, 6.0f) << "higher";
    enemy->requestPadVibAt(0, 100, 100, 5, {800, 0, 0}, 2, 500.0f);
    enemy->requestPadVibAt(0, 300, 300, 5, {900, 0, 0}, 2, 500.0f);
    EXPECT_EQ(enemy->mPadRequestAt.mTime, 5);
    // The first two pad requests have the same time, so the position is what tells them apart.
    EXPECT_TRUE(enemy->mPadRequestAt.mPosition == ZeVector3(800, 0, 0));
    enemy->requestPadVibAt(0, 300, 300, 6, {300, 0, 0}, 2, 500.0f);
    EXPECT_EQ(enemy->mPadRequestAt.mTime, 6);

    // A quake at a position: an upward shake of its strength and a pad vibration, priority 0, range 500.
    enemy->clearRequests();
    // The strength 8 goes into the vector's y and stays whole; distance weakens the scale instead.
    // At 1000 the factor is 0.5, so the pad values 30000 and 2000 become 15000 and 1000.
    enemy->requestQuakeAt({1000, 0, 0}, 20, 8.0f, 30000, 2000);
    // This reference and the one for the pad stay bound to the slots, so the checks after later
    // calls read the new contents.
    const uCharacter::CamRequestAt& quake = enemy->mCamRequestAt;
    EXPECT_TRUE(quake.mActive && quake.mVector == ZeVector3(0, 8, 0) && quake.mTime == 20 &&
                quake.mScale == 0.5f && quake.mPriority == 0);
    const uCharacter::PadRequestAt& rumble = enemy->mPadRequestAt;
    EXPECT_TRUE(rumble.mActive && rumble.mLevel == 0 && rumble.mStart == 15000 && rumble.mEnd == 1000 &&
                rumble.mTime == 20 && rumble.mPriority == 0);
    // The high form: the same at priority 4, which a weaker shake of its own cannot displace.
    enemy->requestQuakeAtHigh({1000, 0, 0}, 10, 2.0f, 30000, 2000);
    EXPECT_TRUE(quake.mVector == ZeVector3(0, 2, 0) && quake.mPriority == 4);
    EXPECT_TRUE(rumble.mTime == 10 && rumble.mPriority == 4);
    // Priority 0 at the same distance is neither higher nor nearer, so it is dropped although its
    // strength is 9 against 2.
    enemy->requestQuakeAt({1000, 0, 0}, 30, 9.0f, 30000, 2000);
    EXPECT_EQ(quake.mPriority, 4);
}

TEST_F(CharacterServicesTest, theDownTimerShotCountsAndGroundProbeTheCreaturesUse) {
    TestFighter* fighter = running();
    fighter->mDownTimer = 1.5f;
    fighter->tickDownTimer();
    EXPECT_EQ(fighter->mDownTimer, 0.5f);
    fighter->tickDownTimer();
    EXPECT_EQ(fighter->mDownTimer, 0.0f) << "not below 0";
    fighter->mShotCnt[1] = 5;
    EXPECT_EQ(fighter->decShotCount(2, 1), 3);
    // The first index past the table returns 0 and leaves the count in slot 1 at 3.
    EXPECT_EQ(fighter->decShotCount(2, uCharacter::kWeaponSlotNum), 0);  // past the table: nothing
    EXPECT_EQ(fighter->mShotCnt[1], 3);
    // The result has two meanings: with enough shots it is the count left (5 - 2 = 3), with too
    // few it is the count before, here 3 while the slot drops to 0. Read mShotCnt to learn what
    // remains.
    EXPECT_EQ(fighter->decShotCount(5, 1), 3) << "fewer left than asked: the count before";
    EXPECT_EQ(fighter->mShotCnt[1], 0) << "never below 0";
    ZeVector3 point(1.0f, 2.0f, 3.0f);
    // With the result -1 the point must come back unchanged.
    EXPECT_EQ(fighter->checkGroundWithin(point, 100.0f), -1) << "no physics world";
    EXPECT_TRUE(point == ZeVector3(1.0f, 2.0f, 3.0f));
}

TEST_F(CharacterServicesTest, theIfFormsAskOnlyForTheLocalPlayersCharacter) {
    TestFighter* enemy = running();
    enemy->requestPadVibIfPlayer(0, 10, 10, 5, 0);
    enemy->requestCamQuakeIfPlayer({0, 1, 0}, 5, 1.0f, 0);
    EXPECT_TRUE(enemy->mPadRequest.mActive && enemy->mCamRequest.mActive) << "no local player";
    enemy->clearRequests();

    // Once a local player exists, the same calls on the enemy are dropped.
    TestFighter* player = makePlayer(0);
    enemy->requestPadVibIfPlayer(0, 10, 10, 5, 0);
    enemy->requestCamQuakeIfPlayer({0, 1, 0}, 5, 1.0f, 0);
    EXPECT_FALSE(enemy->mPadRequest.mActive || enemy->mCamRequest.mActive) << "an enemy";
    player->requestPadVibIfPlayer(0, 10, 10, 5, 0);
    player->requestCamQuakeIfPlayer({0, 1, 0}, 5, 1.0f, 0);
    EXPECT_TRUE(player->mPadRequest.mActive && player->mCamRequest.mActive);

    // Here the character passed in decides, not the one called. The enemy and null are both
    // refused; the player is accepted below, and the request lands in the enemy's own slots.
    enemy->requestPadVibIfChar(enemy, 0, 10, 10, 5, 0);
    enemy->requestCamQuakeIfChar(nullptr, {0, 1, 0}, 5, 1.0f, 0);
    EXPECT_FALSE(enemy->mPadRequest.mActive || enemy->mCamRequest.mActive);
    enemy->requestPadVibIfChar(player, 0, 10, 10, 5, 0);
    enemy->requestCamQuakeIfChar(player, {0, 1, 0}, 5, 1.0f, 0);
    EXPECT_TRUE(enemy->mPadRequest.mActive && enemy->mCamRequest.mActive) << "hit the player";
}

TEST_F(CharacterServicesTest, thePostMovePassSendsTheKeptRequestsOnceUnlessTheCharacterIsCulledOrFrozen) {
    TestFighter* fighter = running();
    sVibMgr& vibration = *sVibMgr::spInstance;
    // Fills all four slots with different values and priorities 2 to 5, so a mix-up between slots
    // would show. No player is made in this test, so the factor is 1 and 400, 300 and 2.5 arrive
    // unweakened.
    const auto request = [](uCharacter& c) {
        c.requestPadVib(1, 100, 50, 10, 2);
        c.requestPadVibAt(0, 400, 300, 11, {10, 0, 0}, 3, 500.0f);
        c.requestCamQuake({0, 2, 0}, 12, 1.5f, 4);
        c.requestCamQuakeAt({0, 3, 0}, 13, 2.5f, {20, 0, 0}, 5, 500.0f);
    };
    request(*fighter);
    frame();
    const sVibMgr::PadRequest& pad = vibration.mPadLocal;
    EXPECT_TRUE(pad.isSet && pad.level == 1 && pad.startValue == 100 && pad.endValue == 50 &&
                pad.time == 10 && pad.prio == 2);
    const sVibMgr::PadRequest& padAt = vibration.mPadWorld;
    EXPECT_TRUE(padAt.isSet && padAt.level == 0 && padAt.startValue == 400 && padAt.endValue == 300 &&
                padAt.time == 11 && padAt.prio == 3 && padAt.pos == ZeVector3(10, 0, 0));
    const sVibMgr::CamRequest& cam = vibration.mCamLocal;
    EXPECT_TRUE(cam.isSet && cam.vec == ZeVector3(0, 2, 0) && cam.time == 12 && cam.scale == 1.5f &&
                cam.prio == 4);
    const sVibMgr::CamRequest& camAt = vibration.mCamWorld;
    EXPECT_TRUE(camAt.isSet && camAt.vec == ZeVector3(0, 3, 0) && camAt.time == 13 && camAt.scale == 2.5f &&
                camAt.pos == ZeVector3(20, 0, 0) && camAt.prio == 5);
    EXPECT_FALSE(fighter->mPadRequest.mActive || fighter->mPadRequestAt.mActive ||
                 fighter->mCamRequest.mActive || fighter->mCamRequestAt.mActive)
        << "cleared after sending";
    // Without this the slots would still be set from the first frame and hide whether the second
    // one sends again.
    clearManager();
    frame();
    EXPECT_FALSE(vibration.mPadLocal.isSet || vibration.mPadWorld.isSet || vibration.mCamLocal.isSet ||
                 vibration.mCamWorld.isSet)
        << "sent once";

    // Frozen or culled, the requests wait; `start` clears them.
    const struct {
        // The two bits live in different flag words, so each row carries a pointer to its member.
        const char* mpWhat;
        u32 uCharacter::*mpWord;
        u32 mBit;
    } kHolds[] = {
        {"frozen", &uCharacter::mUCharFlag1, uCharacter::Flag1Frozen},
        {"culled", &uCharacter::mUCharFlag0, uCharacter::Flag0Culling},
    };
    for (const auto& c : kHolds) {
        SCOPED_TRACE(c.mpWhat);
        request(*fighter);
        fighter->*c.mpWord |= c.mBit;
        fighter->updateCollision();
        EXPECT_FALSE(vibration.mPadLocal.isSet || vibration.mCamWorld.isSet);
        EXPECT_TRUE(fighter->mPadRequest.mActive && fighter->mCamRequestAt.mActive);
        // Lifting the hold sends the waiting requests without asking again, and leaves the next
        // row with only its own bit set.
        fighter->*c.mpWord &= ~c.mBit;
        fighter->updateCollision();
        EXPECT_TRUE(vibration.mPadLocal.isSet && vibration.mCamWorld.isSet);
        clearManager();
    }
    // Unlike the running fighter, this one gets its requests before its first frame, whose start
    // drops them. The older fighter has already sent its own, so it cannot set the manager's slots
    // here.
    TestFighter* fresh = spawn();
    request(*fresh);
    frame();
    EXPECT_FALSE(vibration.mPadLocal.isSet || vibration.mCamWorld.isSet) << "cleared at the start";
}
