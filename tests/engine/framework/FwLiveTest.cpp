#include "FwLive.h"
#include "TestPadDriver.h"
#include "ZeInputDevice.h"
#include "ZePadInput.h"
#include "ZeThread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

TEST(Live, userZeroIsTheWindowsAccountAsALocalProfile) {
    fwLiveConfig() = FwLiveConfig{};
    EXPECT_EQ(fwLiveGetSignInState(0), u32(kFwLiveLocalProfile));
    for (u32 user = 1; user < 5; ++user)
        EXPECT_EQ(fwLiveGetSignInState(user), u32(kFwLiveSignedOut));
    u8 first[kFwLiveSignInRecordSize];
    u8 second[kFwLiveSignInRecordSize];
    EXPECT_EQ(fwLiveGetSignInRecord(0, 2, first), 0);
    EXPECT_EQ(fwLiveGetSignInRecord(0, 2, second), 0);
    u64 id = 0;
    std::memcpy(&id, first, sizeof(id));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(std::memcmp(first, second, sizeof(first)), 0);
    EXPECT_EQ(first[8] & 1, 0);  // not online-enabled
    EXPECT_LT(fwLiveGetSignInRecord(0, 1, first), 0);
    EXPECT_EQ(first[0] | first[7] | first[8], 0);  // zeroed on failure
    EXPECT_LT(fwLiveGetSignInRecord(1, 2, first), 0);
    u64 online = 5;
    EXPECT_NE(fwLiveGetOnlineUserId(0, online), 0);
    u32 held = 7;
    fwLiveCheckPrivilege(0, 254, held);
    EXPECT_EQ(held, 0u);
    EXPECT_NE(fwLiveShowSignInScreen(1, 1), 0);
}

TEST(Live, protectedDataRoundTripsAndAnyChangeFails) {
    fwLiveConfig() = FwLiveConfig{};
    intptr_t handle = kFwLiveNoHandle;
    ASSERT_EQ(fwLiveOpenProtectedContext(0, handle), 0);
    std::vector<u8> block(3776);
    for (u32 i = 0; i < block.size(); ++i)
        block[i] = u8(i * 7 + 3);
    u32 size = 0;
    ASSERT_EQ(fwLiveProtect(block.data(), u32(block.size()), nullptr, size, handle), 0);
    std::vector<u8> other(3776, 0x55);
    u32 otherSize = 0;
    ASSERT_EQ(fwLiveProtect(other.data(), u32(other.size()), nullptr, otherSize, handle), 0);
    EXPECT_EQ(size, otherSize);

    std::vector<u8> sealed(size);
    u32 small = size - 1;
    EXPECT_LT(fwLiveProtect(block.data(), u32(block.size()), sealed.data(), small, handle), 0);
    u32 sealedSize = size;
    ASSERT_EQ(fwLiveProtect(block.data(), u32(block.size()), sealed.data(), sealedSize, handle), 0);
    EXPECT_EQ(sealedSize, size);
    EXPECT_LT(fwLiveProtect(block.data(), u32(block.size()), nullptr, small, kFwLiveNoHandle), 0);

    std::vector<u8> plain(4096);
    u32 plainSize = u32(plain.size());
    ASSERT_EQ(fwLiveUnprotect(sealed.data(), sealedSize, plain.data(), plainSize, handle), 0);
    ASSERT_EQ(plainSize, block.size());
    EXPECT_EQ(std::memcmp(plain.data(), block.data(), block.size()), 0);

    u32 tooSmall = 100;
    EXPECT_LT(fwLiveUnprotect(sealed.data(), sealedSize, plain.data(), tooSmall, handle), 0);
    intptr_t none = kFwLiveNoHandle;
    plainSize = u32(plain.size());
    EXPECT_LT(fwLiveUnprotect(sealed.data(), sealedSize, plain.data(), plainSize, none), 0);
    plainSize = u32(plain.size());
    EXPECT_LT(fwLiveUnprotect(sealed.data(), sealedSize - 1, plain.data(), plainSize, handle), 0);
    u32 failures = 0;
    u32 tries = 0;
    for (u32 at = 0; at < sealedSize; at += 37) {
        std::vector<u8> changed = sealed;
        changed[at] ^= 0x01;
        plainSize = u32(plain.size());
        failures += fwLiveUnprotect(changed.data(), sealedSize, plain.data(), plainSize, handle) < 0 ? 1 : 0;
        ++tries;
    }
    EXPECT_EQ(failures, tries);
    fwLiveCloseProtectedContext(handle);

    fwLiveConfig().mFailProtect = true;
    EXPECT_LT(fwLiveProtect(block.data(), u32(block.size()), nullptr, size, handle), 0);
    fwLiveConfig() = FwLiveConfig{};
}

namespace {

/// XInput users that tests plug in.
class PluggedPads final : public XInputPadDriver {
public:
    bool isXInputSystem() override { return true; }
    bool xinputCapabilities(u32 user, u8&, u16&) override { return user < 4 && mPlugged[user]; }
    bool xinputState(u32, ZeXInputGamepad&) override { return false; }
    bool xinputVibrate(u32, u16, u16) override { return true; }

    bool mPlugged[4] = {};
};

std::vector<std::pair<u32, uintptr_t>> drain(intptr_t handle) {
    std::vector<std::pair<u32, uintptr_t>> out;
    u32 id = 0;
    uintptr_t param = 0;
    while (fwLivePollListener(handle, id, param))
        out.push_back({id, param});
    return out;
}

}  // namespace

TEST(Live, theListenerReportsTheSignInTheBoxAndNewControllers) {
    PluggedPads pads;
    fwLiveConfig() = FwLiveConfig{};
    fwLiveConfig().mpPadDriver = &pads;
    fwLiveConfig().mBoxAnswer = 1;
    fwLiveConfig().mBoxPendingPolls = 2;
    const intptr_t handle = fwLiveCreateListener(47);
    using Seen = std::vector<std::pair<u32, uintptr_t>>;
    EXPECT_EQ(drain(handle), (Seen{{kFwLiveNotifySignIn, 1}}));
    EXPECT_TRUE(drain(handle).empty());

    u32 button = 9;
    FwLiveOverlapped overlapped;
    EXPECT_EQ(fwLiveShowMessageBox(0, L"Title", L"Text", L"Yes", L"No", button, overlapped), kFwLivePending);
    FwLiveOverlapped other;
    u32 otherButton = 0;
    EXPECT_EQ(fwLiveShowMessageBox(0, L"Title", L"Text", L"Yes", L"No", otherButton, other), kFwLiveRetry);
    EXPECT_EQ(fwLiveGetOverlappedResult(overlapped), kFwLivePending);
    EXPECT_EQ(fwLiveGetOverlappedResult(overlapped), kFwLivePending);
    EXPECT_EQ(fwLiveGetOverlappedResult(overlapped), 0);
    EXPECT_EQ(button, 1u);
    EXPECT_EQ(drain(handle), (Seen{{kFwLiveNotifyGuide, 1}, {kFwLiveNotifyGuide, 0}}));

    pads.mPlugged[2] = true;
    ZeOsThread::sleep(520);
    EXPECT_EQ(drain(handle), (Seen{{kFwLiveNotifyInputDevices, 0x4}}));
    fwLiveCloseListener(handle);
    u32 id = 0;
    uintptr_t param = 0;
    EXPECT_FALSE(fwLivePollListener(handle, id, param));
    fwLiveConfig() = FwLiveConfig{};
}

TEST(Live, theGuideAndTheAchievementsPageOpenAndCloseAtOnceAndAreRecorded) {
    fwLiveConfig() = FwLiveConfig{};
    fwLiveConfig().mIsSet = true;
    fwLiveConfig().mUser[1].mSignInState = kFwLiveLocalProfile;
    const intptr_t handle = fwLiveCreateListener(0);
    drain(handle);
    using Seen = std::vector<std::pair<u32, uintptr_t>>;
    const Seen aroundIt = {{kFwLiveNotifyGuide, 1}, {kFwLiveNotifyGuide, 0}};
    const u32 before = fwLiveLastGuide().mCount;
    EXPECT_EQ(fwLiveShowGuideUI(2), 0) << "the guide needs no one signed in";
    EXPECT_EQ(drain(handle), aroundIt);
    EXPECT_EQ(fwLiveLastGuide().mPage, u32(FwLiveGuideRequest::PageGuide));
    EXPECT_EQ(fwLiveLastGuide().mUser, 2u);
    EXPECT_EQ(fwLiveShowAchievementsUI(1), 0);
    EXPECT_EQ(drain(handle), aroundIt);
    EXPECT_EQ(fwLiveLastGuide().mPage, u32(FwLiveGuideRequest::PageAchievements));
    EXPECT_EQ(fwLiveLastGuide().mUser, 1u);
    EXPECT_EQ(fwLiveLastGuide().mCount, before + 2);
    // A signed-out user has no achievements page; a forced result fails both pages.
    EXPECT_EQ(fwLiveShowAchievementsUI(0), kFwLiveFail);
    EXPECT_EQ(fwLiveShowAchievementsUI(7), kFwLiveFail);
    fwLiveConfig().mGuideResult = kFwLiveRetry;
    EXPECT_EQ(fwLiveShowGuideUI(1), kFwLiveRetry);
    EXPECT_EQ(fwLiveShowAchievementsUI(1), kFwLiveRetry);
    EXPECT_TRUE(drain(handle).empty());
    EXPECT_EQ(fwLiveLastGuide().mCount, before + 2);
    fwLiveCloseListener(handle);
    fwLiveConfig() = FwLiveConfig{};
}

TEST(Live, aProfileReadAnswersEveryAskedSettingInOrderFromTheStore) {
    FwLiveProfileStore& store = fwLiveProfileStore();
    store = {};
    const u32 ids[] = {0x10040015, 0x10040022, 0x10040002};
    u32 size = 0;
    EXPECT_EQ(fwLiveReadProfileSettings(0, 3, ids, size, nullptr), kFwLiveNotFound) << "an empty store";
    store.mCount = 2;
    store.mSettings[0] = {};
    store.mSettings[0].mSource = 1;
    store.mSettings[0].mSettingId = 0x50040002;  // another data type of the same setting
    store.mSettings[0].mFloat = 2.5f;
    store.mSettings[1] = {};
    store.mSettings[1].mSource = 1;
    store.mSettings[1].mSettingId = 0x10040015;
    store.mSettings[1].mInt32 = 7;
    ASSERT_EQ(fwLiveReadProfileSettings(0, 3, ids, size, nullptr), kFwLiveInsufficientBuffer);
    ASSERT_EQ(size, sizeof(FwLiveProfileResults) + 3 * sizeof(FwLiveProfileSetting));
    std::vector<u8> buffer(size);
    u32 small = size - 1;
    EXPECT_EQ(fwLiveReadProfileSettings(0, 3, ids, small, buffer.data()), kFwLiveInsufficientBuffer);
    ASSERT_EQ(fwLiveReadProfileSettings(2, 3, ids, size, buffer.data()), kFwLiveOk);
    FwLiveProfileResults results;
    std::memcpy(static_cast<void*>(&results), buffer.data(), sizeof(results));
    ASSERT_EQ(results.mCount, 3u);
    FwLiveProfileSetting read[3];
    std::memcpy(static_cast<void*>(read), buffer.data() + sizeof(results), sizeof(read));
    EXPECT_EQ(read[0].mInt32, 7);
    EXPECT_EQ(read[0].mSource, 1u);
    EXPECT_EQ(read[1].mSource, 0u) << "a setting the store does not hold has no value";
    EXPECT_EQ(read[1].mSettingId, 0x10040022u);
    EXPECT_EQ(read[1].mInt64, 0);
    EXPECT_EQ(read[2].mFloat, 2.5f);
    EXPECT_EQ(read[2].mUser, 2u);
    store = {};
}
