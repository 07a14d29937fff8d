/*
 * Checks the weapon's own rules, largely by calling single methods instead of running frames. The
 * usual test edits the records in mTable and then calls setParamTable(), which chooses one record
 * and derives life, bullets, interval and damage mask from it. That choice reads the online
 * switch, the control status and the game mode, so these have to be set first. The later tests
 * cover zoom, energy costs, item messages, lock-on scores and the ammunition queries, and they
 * also pass null holders, absent tables and values out of range.
 */
#include "WeaponTestSupport.h"
#include "uCtrlCamera.h"

// The class comes from the support header that the other weapon tests include too, so its class
// record is defined in this one place.
ZE_CLASS_DEFINE(TestGun, uWeapon, Unit)

TEST(WeaponParam, keepsTheRecordLayoutOfTheTables) {
    // The tables consist of 76-byte records, and a field that moves or grows shifts all that
    // follow it. The checked offsets are spread from the front to the end of the record to catch
    // that.
    EXPECT_EQ(sizeof(cWeaponParam), 76u);
    EXPECT_EQ(offsetof(cWeaponParam, DefName), 7u);
    EXPECT_EQ(offsetof(cWeaponParam, ShootInterval), 26u);
    EXPECT_EQ(offsetof(cWeaponParam, DestructionLevel), 44u);
    EXPECT_EQ(offsetof(cWeaponParam, ZoomType), 73u);
}

TEST_F(WeaponTest, theSelectionRulePicksOnlineFirstThenEnemyThenTheGameMode) {
    const struct {
        const char* mName;
        bool mIsOnline;
        u8 mControl;
        s32 mGameMode;
        s32 mRecord;
    } cases[] = {
        {"standard", false, 0, 0, 0},
        {"online", true, 0, 0, 1},
        {"enemy-held", false, 3, 0, 2},
        {"online wins over enemy-held", true, 3, 4, 1},
        {"score attack", false, 0, 3, 3},
        {"addictive", false, 1, 4, 4},
        {"enemy wins over a mode", false, 3, 3, 2},
        {"other modes", false, 0, 2, 0},
    };
    for (const auto& c : cases) {
        setOnline(c.mIsOnline);
        sAreaManager::getInstance()->mGameMode = c.mGameMode;
        TestGun weapon;
        weapon.mControlStatus = c.mControl;
        weapon.setParamTable(weapon.mTable);
        EXPECT_EQ(weapon.selected(), c.mRecord) << c.mName;
        // Clears the earlier choice, so that the second result must come from selectParamOnly()
        // and is not left over.
        weapon.mpParam = nullptr;
        weapon.selectParamOnly();
        EXPECT_EQ(weapon.selected(), c.mRecord) << c.mName << ": selectParamOnly";
    }
}

TEST_F(WeaponTest, theRecordSetsLifeBulletsIntervalAndDamageMask) {
    TestGun weapon;
    // The record's names do not match the weapon's. BulletNum is the starting total and goes to
    // mBulletMax, BulletReload is the magazine size and goes to mBulletNum, and BulletMax is the
    // upper limit of the total.
    weapon.mTable[0].BulletNum = 300;
    weapon.mTable[0].BulletReload = 50;
    weapon.mTable[0].BulletMax = 999;
    weapon.mTable[0].Reaction = 2;
    ASSERT_EQ(weapon.setParamTable(weapon.mTable), &weapon.mTable[0]);
    EXPECT_EQ(weapon.mBulletNum, 50);
    EXPECT_EQ(weapon.mBulletMax, 300);
    EXPECT_EQ(weapon.mLife, 100.0f);
    EXPECT_EQ(weapon.mLifeMax, 100.0f);
    EXPECT_EQ(weapon.mReaction, 2);
    EXPECT_EQ(weapon.mShootInterval, 4.0f);
    EXPECT_EQ(weapon.mDestructionLevel, 0x10u);
    // The mask is tested bit by bit: 0x30 shares bit 0x10 with the record's level, 0x20 does not.
    EXPECT_TRUE(weapon.isDamagedBy(0x30));
    EXPECT_FALSE(weapon.isDamagedBy(0x20));

    // The magazine gets the smaller of the two values, so min(50, 6) = 6.
    weapon.mTable[0].BulletNum = 6;  // fewer in total than a magazine
    weapon.setParamTable(weapon.mTable);
    EXPECT_EQ(weapon.mBulletNum, 6);
    // Neither 0x99 nor 1 comes from the record, so it is visible afterwards which field
    // selectParam() writes again and which it leaves.
    weapon.mDestructionLevel = 0x99;
    weapon.mBulletMax = 1;
    weapon.selectParam();
    EXPECT_EQ(weapon.mBulletMax, 6) << "selectParam resets the bullets";
    EXPECT_EQ(weapon.mDestructionLevel, 0x99u) << "but keeps the damage mask";

    // Without a record the getters must return fixed values instead of reading through the null
    // pointer; the range is the one that answers -1 and not 0.
    TestGun bare;
    EXPECT_EQ(bare.setParamTable(nullptr), nullptr);
    EXPECT_EQ(bare.getRange(), -1.0f);
    EXPECT_EQ(bare.getLockRange(), 0.0f);
    EXPECT_EQ(bare.getVibTime(), 0);
    EXPECT_FALSE(bare.isReloadDone());
    EXPECT_FALSE(bare.zoomIn());
    EXPECT_FALSE(bare.zoomOut());
    EXPECT_FALSE(bare.canZoom());
}

TEST_F(WeaponTest, unlimitedRecordsNeverLoseTotalsAndReloadToTheMagazine) {
    TestGun weapon;
    // A record limit of -1 marks unlimited bullets. The magazine still counts down and has to be
    // reloaded, only the total never moves.
    weapon.mTable[0].BulletMax = -1;
    weapon.setParamTable(weapon.mTable);
    EXPECT_EQ(weapon.mBulletMax, -1);
    EXPECT_EQ(weapon.mBulletNum, 10);
    // Ten shots empty the magazine of 10 and each one succeeds; the eleventh is refused although
    // the total is unlimited.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(weapon.addBullets(-1));
    EXPECT_EQ(weapon.mBulletMax, -1);
    EXPECT_FALSE(weapon.addBullets(-1)) << "an empty magazine";
    weapon.reload();
    EXPECT_EQ(weapon.mBulletNum, 10);
    weapon.setBulletTotal(500);
    EXPECT_EQ(weapon.mBulletMax, -1);
    // The magazine of an unlimited record stays full at 10 here and does not take the 3.
    weapon.setMagazine(3);
    EXPECT_EQ(weapon.mBulletNum, 10);
}

TEST_F(WeaponTest, reloadAndTheBulletClampsKeepTheInvariants) {
    const struct {
        s16 mTotal;
        s32 mSetTotal;
        s16 mAfterTotal;
        s16 mAfterReload;
    } cases[] = {
        {30, 30, 30, 10}, {30, 7, 7, 7}, {30, 1000, 60, 10}, {30, -5, 0, 0}, {30, 0x7FFF, 60, 10},
    };
    for (const auto& c : cases) {
        TestGun weapon;
        weapon.setParamTable(weapon.mTable);
        // Starts with an empty magazine, so that what is in it after reload() was taken from the
        // total.
        weapon.mBulletNum = 0;
        weapon.setBulletTotal(c.mSetTotal);
        EXPECT_EQ(weapon.mBulletMax, c.mAfterTotal) << c.mSetTotal;
        weapon.reload();
        EXPECT_EQ(weapon.mBulletNum, c.mAfterReload) << c.mSetTotal;
        // An absurdly large magazine must still end up no larger than the total, also when that
        // total is 0.
        weapon.setMagazine(1000);
        EXPECT_LE(weapon.mBulletNum, weapon.mBulletMax) << c.mSetTotal;
    }
}

TEST_F(WeaponTest, aShotAddsTheIntervalPlusOneFrame) {
    TestGun weapon;
    weapon.mTable[0].ShootInterval = 0;
    weapon.setParamTable(weapon.mTable);
    weapon.addShootInterval();
    EXPECT_EQ(weapon.mShootInterval, 1.0f) << "interval 0 still waits one frame";
    // The interval is added to what is left and does not replace it, so two calls at interval 0
    // make 2.
    weapon.addShootInterval();
    EXPECT_EQ(weapon.mShootInterval, 2.0f);
}

TEST_F(WeaponTest, zoomStepsWrapOverTheListsOfBothCameraTypes) {
    const struct {
        u32 mCamType;
        u8 mZoomType;
        u32 mSteps;
    } cases[] = {{0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {0, 4, 3}, {2, 1, 1}, {2, 3, 2}, {2, 4, 3}, {1, 3, 3}};
    for (const auto& c : cases) {
        mpMain->getInfoManager()->mConfig.mTmpData.mCamType = c.mCamType;
        TestGun weapon;
        weapon.mTable[0].ZoomType = c.mZoomType;
        weapon.setParamTable(weapon.mTable);
        ASSERT_TRUE(weapon.canZoom());
        // With three steps the level runs 1, 2, 0, so the last call of the loop is the one that
        // wraps round.
        for (u32 i = 1; i <= c.mSteps; ++i) {
            EXPECT_TRUE(weapon.zoomIn());
            EXPECT_EQ(weapon.mZoomLevel, i % c.mSteps) << c.mCamType << "/" << u32(c.mZoomType);
        }
        EXPECT_TRUE(weapon.zoomOut());
        EXPECT_EQ(weapon.mZoomLevel, c.mSteps - 1) << "from step 0 to the last";
        // A level far beyond the list is brought back to the last step rather than counted down
        // from 200.
        weapon.mZoomLevel = 200;  // out of range
        weapon.zoomOut();
        EXPECT_EQ(weapon.mZoomLevel, c.mSteps - 1);
        weapon.resetZoom();
        EXPECT_EQ(weapon.mZoomLevel, 0);
    }
    mpMain->getInfoManager()->mConfig.mTmpData.mCamType = 0;
}

TEST_F(WeaponTest, applyZoomHandsTheStepToTheCameraController) {
    const struct {
        u32 mCamType;
        u8 mLevel;
        f32 mMagnification;
        // The last row asks for step 9 of a shorter list and gets its last step, 4.0. With camera
        // type 2, step 0 is already sniper mode at 1.0 but shows no scope.
        bool mIsSniper, mIsScope;
    } cases[] = {{0, 1, 2.0f, true, true},
                 {0, 2, 4.0f, true, true},
                 {2, 0, 1.0f, true, false},
                 {0, 9, 4.0f, true, true}};
    for (const auto& c : cases) {
        // The camera type selects the zoom list, so it is set before applyZoom() looks the step
        // up.
        mpMain->getInfoManager()->mConfig.mTmpData.mCamType = c.mCamType;
        uCtrlCamera camera;
        TestGun weapon;
        weapon.mTable[0].ZoomType = 4;
        weapon.setParamTable(weapon.mTable);
        weapon.mZoomLevel = c.mLevel;
        weapon.applyZoom(&camera);
        EXPECT_EQ(camera.mZoomCtrl.mZoomNext, c.mMagnification) << u32(c.mLevel);
        EXPECT_EQ(camera.mZoomCtrl.mIsSniperMode, c.mIsSniper) << u32(c.mLevel);
        EXPECT_EQ(camera.mZoomCtrl.mIsDispScope, c.mIsScope) << u32(c.mLevel);
        EXPECT_EQ(camera.mZoomCtrl.mTimerMax, 3.0f);
    }
    mpMain->getInfoManager()->mConfig.mTmpData.mCamType = 0;
}

TEST_F(WeaponTest, chargeReleaseCostsFollowTheOnlineAndOfflineTables) {
    const struct {
        u8 mWeapon, mLevel;
        f32 mOnline, mOffline;
    } cases[] = {
        {0x47, 4, 800, 40}, {0x47, 0, 200, 25}, {0x47, 1, 200, 25}, {0x47, 2, 400, 30}, {0x47, 3, 600, 35},
        {0x03, 2, 250, 12}, {0x03, 3, 0, 0},    {0x4D, 3, 20, 2},   {0x0F, 1, 10, 10},  {0x62, 0, 6, 6},
        {0x42, 4, 0, 0},    {0x47, 5, 0, 0},    {0x01, 1, 0, 0},    {0x06, 2, 40, 4},   {0x46, 3, 500, 50},
    };
    for (const auto& c : cases) {
        setOnline(true);
        EXPECT_EQ(uWeapon::getChargeCost(c.mWeapon, c.mLevel), c.mOnline)
            << u32(c.mWeapon) << "/" << u32(c.mLevel);
        setOnline(false);
        EXPECT_EQ(uWeapon::getChargeCost(c.mWeapon, c.mLevel), c.mOffline)
            << u32(c.mWeapon) << "/" << u32(c.mLevel);
        sAreaManager::getInstance()->mGameMode = 4;
        EXPECT_EQ(uWeapon::getChargeCost(c.mWeapon, c.mLevel), 0.0f) << "addictive";
        // Goes back to the standard mode at once, because mode 4 would make the next row free as
        // well.
        sAreaManager::getInstance()->mGameMode = 0;
    }
}

TEST_F(WeaponTest, holdCostsPerFrameAreTakenFromTheHolder) {
    const struct {
        u8 mWeapon, mLevel;
        f32 mOnline, mOffline;
    } cases[] = {{0x03, 2, 0.25f, 0.1f}, {0x42, 2, 0.25f, 0.1f}, {0x46, 2, 0.25f, 0.1f},
                 {0x47, 4, 0.25f, 0.1f}, {0x47, 2, 0, 0},        {0x03, 4, 0, 0},
                 {0x01, 2, 0, 0},        {0x47, 0, 0, 0}};
    for (const auto& c : cases) {
        for (bool online : {true, false}) {
            setOnline(online);
            // A fresh holder with full energy for each run, so that the difference from 100 is the
            // cost of a single call.
            TestFighter* holder = spawn();
            holder->mEnergyMax = holder->mEnergy = 100.0f;
            TestGun weapon;
            weapon.mId = c.mWeapon;
            weapon.mChargeLevel = c.mLevel;
            weapon.consumeHoldEnergy(holder);
            EXPECT_NEAR(100.0f - holder->mEnergy, online ? c.mOnline : c.mOffline, 1e-4f)
                << u32(c.mWeapon) << "/" << u32(c.mLevel) << (online ? " online" : " offline");
            weapon.consumeHoldEnergy(nullptr);  // nothing without a holder
        }
    }
}

TEST_F(WeaponTest, chargeReleaseScalesTheBurnerByAFifth) {
    TestFighter* holder = spawn();
    holder->mEnergyMax = holder->mEnergy = 100.0f;
    TestGun weapon;
    weapon.mId = 0x0F;
    weapon.mChargeLevel = 1;
    weapon.consumeChargeEnergy(holder);
    // The offline cost of 0x0F at level 1 is 10, as in the table test above. A fifth of it is 2,
    // and 100 - 2 = 98.
    EXPECT_FLOAT_EQ(holder->mEnergy, 98.0f);
}

TEST_F(WeaponTest, itemMessagesTakeOnlyKindFourWithAnyValues) {
    const struct {
        u32 mKind;
        s32 mStatus;
        u32 mPacked;
        bool mIsTaken;
    } cases[] = {{4, 0, 0x1002A, true}, {4, -7, 0xFFFFFFFF, true}, {4, 0x7FFFFFFF, 0, true},
                 {0, 0, 5, false},      {3, 1, 5, false},          {0xFFFFFFFF, 2, 5, false}};
    for (const auto& c : cases) {
        TestGun weapon;
        weapon.receiveItemState(c.mKind, 1.0f, -2.0f, 3e30f, c.mStatus, c.mPacked);
        EXPECT_EQ(weapon.mIsReceived, c.mIsTaken) << c.mKind;
        if (!c.mIsTaken)
            continue;
        // The status is stored as it came, even when it is negative; receiving a message does not
        // judge it.
        EXPECT_EQ(weapon.mRecvStatus, c.mStatus);
        EXPECT_EQ(weapon.mRecvBulletMax, s16(c.mPacked & 0xFFFF));
        // Bit 16 of the packed value ends up as bit 11 of mUCharFlag1.
        EXPECT_EQ((weapon.mUCharFlag1 >> 11) & 1, (c.mPacked >> 16) & 1);
        EXPECT_EQ(weapon.mResetPos.y, -2.0f);
    }
}

TEST_F(WeaponTest, lockOnScoresReadTheirTablesAndAreZeroWithout) {
    // Each pair is a limit and a score, and the first limit greater than the value wins. 50 gives
    // 4, 200 passes over its own row and gives 2, and 1000 lies beyond all limits and gives 0.
    static const uWeapon::ScorePair kDistance[4] = {{100, 4}, {200, 3}, {300, 2}, {400, 1}};
    static const f32 kCount[4] = {0.5f, 1.0f, 1.5f, 2.0f};
    TestGun weapon;
    EXPECT_EQ(weapon.getDistanceScore(10), 0.0f);
    // Without a table the answer is 0 even for null fighters, so neither of them may be read
    // first.
    EXPECT_EQ(weapon.getLockCountScore(nullptr, nullptr), 0.0f);
    weapon.mpDistanceScoreTable = kDistance;
    weapon.mpAngleScoreTable = kDistance;
    weapon.mpLockCountScoreTable = kCount;
    EXPECT_EQ(weapon.getDistanceScore(50), 4.0f);
    EXPECT_EQ(weapon.getDistanceScore(200), 2.0f) << "the limit must be greater";
    EXPECT_EQ(weapon.getAngleScore(1000), 0.0f);
    TestFighter* owner = spawn();
    TestFighter* target = spawn();
    EXPECT_EQ(weapon.getLockCountScore(owner, target), 0.5f);
    // Five locks on the same target would index past the four scores, so the count stops at 3 and
    // reads 2.0. With no lock the first entry, 0.5, applies.
    for (u32 i = 0; i < 5; ++i)
        owner->mpMultiLockTarget[i][1] = target;
    EXPECT_EQ(weapon.getLockCountScore(owner, target), 2.0f) << "capped at three";
}

TEST_F(WeaponTest, theAmmunitionQueriesCountTheMagazineTheTotalOrTheHoldersEnergy) {
    const struct {
        const char* mName;
        s16 mRecordMax;  // negative: an energy weapon
        s16 mNum, mMax;
        f32 mEnergy;
        bool mMagazineEmpty, mOutOfAmmo, mCanReload;
    } kCases[] = {
        {"loaded", 100, 5, 50, 0.0f, false, false, true},
        {"magazine empty", 100, 0, 40, 0.0f, true, false, true},
        {"all spent", 100, 0, 0, 0.0f, true, true, false},
        {"magazine full", 100, 10, 50, 0.0f, false, false, false},
        {"the last magazine", 100, 7, 7, 0.0f, false, false, false},
        {"energy left", -1, 0, 0, 10.0f, false, false, false},
        {"energy out", -1, 0, 0, 0.0f, true, true, false},
    };
    TestFighter* owner = holder();
    TestGun* weapon = gun();
    owner->equipWeapon(weapon, 0);
    // Points at the record directly instead of calling setParamTable(), which would write its own
    // numbers into the counters. The edits in the loop then count at once.
    weapon->mpParam = &weapon->mTable[0];
    for (const auto& row : kCases) {
        weapon->mTable[0].BulletMax = row.mRecordMax;
        weapon->mBulletNum = row.mNum;
        weapon->mBulletMax = row.mMax;
        owner->mEnergy = row.mEnergy;
        EXPECT_EQ(weapon->isMagazineEmpty(), row.mMagazineEmpty) << row.mName;
        EXPECT_EQ(weapon->isOutOfAmmo(), row.mOutOfAmmo) << row.mName;
        EXPECT_EQ(weapon->canReload(), row.mCanReload) << row.mName;
    }
    weapon->mReloadTimer = 1.0f;
    EXPECT_FALSE(weapon->isReady()) << "a reload under way";
    weapon->mReloadTimer = 0.0f;
    EXPECT_TRUE(weapon->isReady());
    // The last row still stands, and it answered true for both empty checks; without a record the
    // same state must answer false.
    weapon->mpParam = nullptr;
    EXPECT_FALSE(weapon->isMagazineEmpty()) << "without a record";
    EXPECT_FALSE(weapon->isOutOfAmmo());
    EXPECT_FALSE(weapon->canReload());
}
