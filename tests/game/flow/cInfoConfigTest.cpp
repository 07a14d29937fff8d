/*
 * Checks how cInfoConfig::setDefaults resets the live option block mTmpData, zeroes the committed
 * block mSaveData and lets a signed-in user's profile override two options. The profile travels
 * from fwLiveProfileStore through vdNet::readProfile into vdNet's own state, and setDefaults
 * triggers that read when a user is signed in. Both stores are global, so ConfigFixture empties
 * them around a test, and they must be filled before the call under test. The last test checks
 * that the option scalars are published by address.
 */
#include "cInfoConfig.h"
#include "FwLive.h"
#include "VelderTestMain.h"
#include "ZeProperty.h"
#include "sNetwork.h"
#include "sStorage.h"
#include "sVelderPad.h"
#include "vdNet.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// The main object's systems with the profile store cleared before and after.
struct ConfigFixture {
    VelderTestMain* mpMain = nullptr;

    ConfigFixture() {
        // Both stores outlive a test, so they are emptied before the main object is built and an
        // earlier profile cannot reach its systems.
        fwLiveProfileStore() = {};
        vdNet::state() = vdNet::State{};
        mpMain = new VelderTestMain;
    }
    ~ConfigFixture() {
        // The main object goes first, so whatever its teardown leaves in the stores is wiped as
        // well.
        delete mpMain;
        fwLiveProfileStore() = {};
        vdNet::state() = vdNet::State{};
    }
    sStorage& storage() { return *sStorage::spInstance; }
    sNetwork& network() { return *sNetwork::spInstance; }
};

/// An option block with every field away from its default.
cInfoConfig::Options changedOptions() {
    // The values have to differ from the defaults, for example camera speed 3 against 19 and
    // brightness 13 against 50; an equal value would make a kept field look like a reset one.
    cInfoConfig::Options options = {};
    options.mIsCamReverse = 1;
    options.mIsAutoLock = 0;
    options.mIsVib = 0;
    options.mIsSubtitle = 0;
    options.mCamSpeed = 3;
    options.mCamType = 2;
    options.mCtrlType = 1;
    options.mBgmVolume = 11;
    options.mSeVolume = 12;
    options.mBrightness = 13;
    options.mIsLimitBreakCancel = 1;
    for (auto& set : options.mKeyA)
        for (u32& key : set)
            key = 0xA0A0;
    for (auto& set : options.mKeyB)
        for (u32& key : set)
            key = 0xB0B0;
    return options;
}

void setProfile(s32 autoAim, s32 inversion) {
    FwLiveProfileStore& store = fwLiveProfileStore();
    // Entries from an earlier call are dropped, and mCount has to match the two entries filled
    // below.
    store = {};
    store.mCount = 2;
    store.mSettings[0].mSource = 1;
    store.mSettings[0].mSettingId = 0x10040022;
    store.mSettings[0].mInt32 = autoAim;
    store.mSettings[1].mSource = 1;
    store.mSettings[1].mSettingId = 0x10040002;
    store.mSettings[1].mInt32 = inversion;
}

}  // namespace

TEST(InfoConfig, eachResetKindKeepsItsFieldsAndClearsTheCommittedBlock) {
    ConfigFixture fixture;
    // Signed out, so no profile value can replace a default in this test.
    fixture.storage().mSignInState = 0;
    cInfoConfig config;
    // A copy and not a reference, because setDefaults rewrites mTmpData in the loop below.
    const cInfoConfig::Options defaults = config.mTmpData;
    // In these two samples the pad counts its sets from 1, so table set 0 is pad set 1, and entry
    // 7 of mKeyB is pad index 22, an offset of 15.
    ASSERT_EQ(defaults.mKeyA[0][0], u32(sVelderPad::spVelderInstance->getKeyAssign(1, 0)));
    ASSERT_EQ(defaults.mKeyB[2][7], u32(sVelderPad::spVelderInstance->getKeyAssign(3, 22)));
    const cInfoConfig::Options changed = changedOptions();

    // Which of the option groups a kind keeps.
    enum : u32 {
        CamRev = 1,
        AutoLock = 2,
        Vib = 4,
        Subtitle = 8,
        CamSpeed = 0x10,
        CamType = 0x20,
        CtrlType = 0x40,
        Bgm = 0x80,
        Se = 0x100,
        Brightness = 0x200,
        LimitBreak = 0x400,
        KeyA = 0x800,
        KeyB = 0x1000
    };
    // The eleven bits from CamRev to LimitBreak add up to 0x7FF. Kind 4 takes 0x80, 0x100 and
    // 0x400 out of them and keeps 0x27F.
    constexpr u32 kScalars = 0x7FF;
    // Kind 9 has no reset of its own and behaves like kind 0, which keeps nothing.
    const struct {
        u32 kind;
        u32 kept;
    } cases[] = {
        {0, 0},
        {1, LimitBreak | KeyA | KeyB},
        {2, kScalars | KeyB},
        {3, kScalars | KeyA},
        {4, (kScalars & ~(Bgm | Se | LimitBreak)) | KeyA | KeyB},
        {5, Subtitle | Brightness | LimitBreak | KeyA | KeyB},
        {9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        // Both blocks are filled again for each kind, since the previous call changed them.
        config.mTmpData = changed;
        config.mSaveData = changed;
        config.setDefaults(c.kind);
        const cInfoConfig::Options& now = config.mTmpData;
        // Picks the block a field must match. For kind 4 the Bgm bit is not in kept, so mBgmVolume
        // must be the default 75; the Vib bit is, so mIsVib must stay 0.
        auto pick = [&](u32 group) -> const cInfoConfig::Options& {
            return (c.kept & group) ? changed : defaults;
        };
        EXPECT_EQ(now.mIsCamReverse, pick(CamRev).mIsCamReverse);
        EXPECT_EQ(now.mIsAutoLock, pick(AutoLock).mIsAutoLock);
        EXPECT_EQ(now.mIsVib, pick(Vib).mIsVib);
        EXPECT_EQ(now.mIsSubtitle, pick(Subtitle).mIsSubtitle);
        EXPECT_EQ(now.mCamSpeed, pick(CamSpeed).mCamSpeed);
        EXPECT_EQ(now.mCamType, pick(CamType).mCamType);
        EXPECT_EQ(now.mCtrlType, pick(CtrlType).mCtrlType);
        EXPECT_EQ(now.mBgmVolume, pick(Bgm).mBgmVolume);
        EXPECT_EQ(now.mSeVolume, pick(Se).mSeVolume);
        EXPECT_EQ(now.mBrightness, pick(Brightness).mBrightness);
        EXPECT_EQ(now.mIsLimitBreakCancel, pick(LimitBreak).mIsLimitBreakCancel);
        EXPECT_EQ(std::memcmp(now.mKeyA, pick(KeyA).mKeyA, sizeof(now.mKeyA)), 0);
        EXPECT_EQ(std::memcmp(now.mKeyB, pick(KeyB).mKeyB, sizeof(now.mKeyB)), 0);
        // The committed block ends up zeroed, not at the defaults, whatever the kind.
        const cInfoConfig::Options cleared = {};
        EXPECT_EQ(std::memcmp(&config.mSaveData, &cleared, sizeof(cleared)), 0);
    }
    // The loop compares with the constructor's values, whatever they are, so the numbers
    // themselves are pinned here.
    EXPECT_EQ(defaults.mCamSpeed, 19u);
    EXPECT_EQ(defaults.mBgmVolume, 75u);
    EXPECT_EQ(defaults.mSeVolume, 50u);
    EXPECT_EQ(defaults.mBrightness, 50u);
    EXPECT_EQ(defaults.mIsAutoLock + defaults.mIsVib + defaults.mIsSubtitle, 3);
}

TEST(InfoConfig, theSignedInUsersProfileSetsAutoLockAndCameraReverseForKindsZeroOneAndFive) {
    struct Case {
        u32 kind;
        u32 signIn;
        bool online;  // the network state word has bit 0x2
        s32 autoAim;
        // The auto-lock value in mTmpData before the reset. Online it survives even kind 5, which
        // otherwise resets it.
        u8 keptAutoLock;
        u8 autoLock;
        u8 camReverse;
    };
    // Auto-aim 1 turns auto-lock on, while 0 and 2 turn it off. The online row with kind 5 keeps
    // auto-lock 0 although auto-aim is 1, yet still takes camera reverse from the profile. Kinds 2
    // to 4 leave both options alone, and sign-in 2 counts as signed in just as 1 does.
    const Case cases[] = {
        {0, 1, false, 0, 1, 0, 1}, {1, 2, false, 0, 1, 0, 1}, {5, 1, false, 0, 1, 0, 1},
        {5, 1, false, 1, 0, 1, 1}, {0, 1, false, 2, 1, 0, 1}, {2, 1, false, 0, 1, 1, 0},
        {3, 1, false, 0, 1, 1, 0}, {4, 1, false, 0, 1, 1, 0}, {0, 1, true, 0, 1, 1, 1},
        {5, 1, true, 1, 0, 0, 1},  {0, 0, false, 0, 1, 1, 0}, {5, 0, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " sign-in " << c.signIn << " online "
                                        << c.online << " auto-aim " << c.autoAim);
        ConfigFixture fixture;
        fixture.storage().mSignInState = c.signIn;
        fixture.network().mNetFlags = c.online ? u32(sNetwork::NetFlagOnline) : 0u;
        setProfile(c.autoAim, 1);
        cInfoConfig config;
        config.mTmpData.mIsAutoLock = c.keptAutoLock;
        config.mTmpData.mIsCamReverse = 0;
        // Building the config may already have read the profile, so the state is emptied to let
        // hasProfile below speak for setDefaults alone.
        vdNet::state() = vdNet::State{};
        config.setDefaults(c.kind);
        EXPECT_EQ(config.mTmpData.mIsAutoLock, c.autoLock);
        EXPECT_EQ(config.mTmpData.mIsCamReverse, c.camReverse);
        // This holds for kinds 2 to 4 too: the read depends on the sign-in, not on whether the
        // kind uses the values.
        EXPECT_EQ(vdNet::hasProfile(), c.signIn != 0) << "the profile is read only for a signed-in user";
    }
}

TEST(InfoConfig, theProfileValuesAnswerMinusOneUntilAProfileWasRead) {
    ConfigFixture fixture;
    // -1 tells "no profile read" apart from "setting missing", which is answered with 0 after a
    // successful read.
    EXPECT_EQ(vdNet::getProfileValue(), -1);
    EXPECT_EQ(vdNet::getProfileValueB(), -1);
    EXPECT_EQ(vdNet::readProfile(), 0) << "an empty store reads nothing";
    EXPECT_FALSE(vdNet::hasProfile());
    FwLiveProfileStore& store = fwLiveProfileStore();
    store.mCount = 1;
    store.mSettings[0].mSource = 1;
    store.mSettings[0].mSettingId = 0x10040015;
    store.mSettings[0].mInt32 = 2;
    // The failed read before does not block this one, and a single entry is enough for success.
    EXPECT_EQ(vdNet::readProfile(), 1);
    EXPECT_EQ(vdNet::getProfileValue(), 2);
    EXPECT_EQ(vdNet::getProfileValueB(), 0) << "a setting without a value reads 0";
    EXPECT_EQ(vdNet::getProfileValueC(), 0);
}

TEST(InfoConfig, theOptionScalarsArePublishedOverTheLiveBlock) {
    ConfigFixture fixture;
    cInfoConfig config;
    ZePropertyList list;
    config.registerProperties(list);
    const struct {
        const char* name;
        const void* field;
    } fields[] = {
        {"mTmpData.mIsCamReverse", &config.mTmpData.mIsCamReverse},
        {"mTmpData.mIsAutoLock", &config.mTmpData.mIsAutoLock},
        {"mTmpData.mIsVib", &config.mTmpData.mIsVib},
        {"mTmpData.mIsSubtitle", &config.mTmpData.mIsSubtitle},
        {"mTmpData.mCamSpeed", &config.mTmpData.mCamSpeed},
        {"mTmpData.mCamType", &config.mTmpData.mCamType},
        {"mTmpData.mCtrlType", &config.mTmpData.mCtrlType},
        {"mTmpData.mBgmVolume", &config.mTmpData.mBgmVolume},
        {"mTmpData.mSeVolume", &config.mTmpData.mSeVolume},
        {"mTmpData.mBrightness", &config.mTmpData.mBrightness},
        {"mTmpData.mIsLimitBreakCancel", &config.mTmpData.mIsLimitBreakCancel},
    };
    for (const auto& field : fields) {
        const ZeProperty* entry = list.find(field.name);
        // Fatal, because the next check dereferences entry.
        ASSERT_NE(entry, nullptr) << field.name;
        // Addresses are compared, not values: a property has to refer to the member itself, so
        // that a change made through it reaches the live option.
        EXPECT_EQ(entry->getAddress(), field.field) << field.name;
    }
    EXPECT_EQ(list.find("mTmpData.mKeyA"), nullptr) << "the key tables are not published";
}
