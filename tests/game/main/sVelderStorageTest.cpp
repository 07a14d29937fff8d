/*
 * Runs the save machine against real files in a test folder and checks the order of alerts, the
 * data loaded and the file left on disk. `run()` requests one operation and calls `frame()` until
 * the storage is no longer busy; a frame moves the file queue, then the storage, then answers
 * alerts from `mAnswers`. The last test does without that fixture and polls the notification
 * listener to check when the sign-in and guide bits appear.
 */
#include "sVelderStorage.h"
#include "FwLive.h"
#include "SaveContainerSupport.h"
#include "ZeFile.h"
#include "ZeTestFolder.h"
#include "cVelderStartup.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sResource.h"
#include "sUnit.h"
#include "vdNet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

/// The storage system with a free-space answer tests choose.
class TestStorage : public sVelderStorage {
public:
    // The required size is ignored, so lack of space can be tested on any disk.
    bool hasFreeSpace(u64) const override { return mHasSpace; }
    bool mHasSpace = true;
};

/// The save machine over a test save folder, with an alert screen that answers each alert a few frames
/// after it opened: 1 unless the test gives another answer for that alert.
struct MachineFixture {
    ZeTestFolder mFolder;
    // Copied before the constructor body runs, so the destructor can put back whatever the setup
    // changes in the global.
    cVelderStartup mSavedStartup = gVelderStartup;
    sUnit* mpUnits = new sUnit;
    sResource* mpResources = new sResource;
    sInfoManager* mpInfo = new sInfoManager;
    TestStorage* mpStorage = nullptr;
    sDvdQueue* mpQueue = new sDvdQueue;
    std::vector<s32> mAlerts;
    std::vector<u32> mAlertFrames;
    std::map<s32, s32> mAnswers;
    u32 mFrame = 0;
    u32 mCountdown = 0;

    // The storage is created after the save container, the root directory and the user are set.
    // `onlineEnabled` fills both account flags of user 0; false leads to alert 46 on a load.
    explicit MachineFixture(bool onlineEnabled) {
        setSaveContainer(mFolder.path().string(), "HVVestra.HVVestraSave-brannoc");
        mpResources->setRootDirectory(mFolder.path().string().c_str());
        FwLiveConfig& config = fwLiveConfig();
        config.mIsSet = true;
        config.mUser[0] = {kFwLiveLocalProfile, 0x1122334455667788ull, onlineEnabled, onlineEnabled};
        mpStorage = new TestStorage;
        mpStorage->mSignInState = kFwLiveLocalProfile;
        // The alert screen takes the closing request it makes at its construction.
        mpInfo->mAlertData.mTypeChangeReq = false;
    }
    ~MachineFixture() {
        // These deletes run before the members are destroyed, so the test folder outlives the
        // systems that use it.
        delete mpQueue;
        delete mpStorage;
        delete mpInfo;
        delete mpResources;
        delete mpUnits;
        gVelderStartup = mSavedStartup;
        fwLiveConfig() = FwLiveConfig{};
    }

    void frame() {
        ++mFrame;
        // The queue moves first, so a request the storage makes in this frame can be served by the
        // next frame's move at the earliest.
        mpQueue->move();
        mpStorage->move();
        sInfoManager& info = *mpInfo;
        info.mNoticeReq = false;
        if (info.mAlertData.mTypeChangeReq) {
            info.mAlertData.mTypeChangeReq = false;
            mAlerts.push_back(info.mType);
            mAlertFrames.push_back(mFrame);
            mCountdown = 3;
        } else if (mCountdown > 0 && --mCountdown == 0) {
            // The answer belongs to the latest alert and is looked up only when the countdown
            // ends, three frames after the alert opened, so a test may change `mAnswers` until
            // then.
            const auto answer = mAnswers.find(mAlerts.back());
            info.mAlertResult = answer != mAnswers.end() ? answer->second : 1;
        }
    }
    /// Runs operation `kind` to its end; the alerts it showed.
    std::vector<s32> run(u32 kind) {
        mAlerts.clear();
        mAlertFrames.clear();
        mpStorage->requestSaveLoad(kind);
        // The limit keeps a stuck operation from hanging the test; the alerts gathered so far are
        // then returned.
        for (u32 i = 0; i < 2000 && mpStorage->mIsBusy; ++i)
            frame();
        return mAlerts;
    }
    std::string savePath() const {
        char path[600];
        mpStorage->makeSavePath(path, sizeof(path));
        return path;
    }
};

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

using Alerts = std::vector<s32>;

}  // namespace

TEST(SaveMachine, aLoadWithoutASaveOffersOneWritesItAndASecondLoadReadsIt) {
    MachineFixture fixture(true);
    sInfoManager& info = *fixture.mpInfo;
    info.mGame.mSaveData[40] = 0x3C;
    EXPECT_EQ(fixture.run(sVelderStorage::OpLoad), (Alerts{2, 19, 9}));
    ASSERT_TRUE(ZeFile::exists(fixture.savePath().c_str()));
    // The progress notice stays up for its display time although the file work takes a frame.
    EXPECT_GE(fixture.mAlertFrames[2] - fixture.mAlertFrames[1], 29u);

    // Both copies in memory are zeroed, so 0x3C can only come back from the file.
    info.mGame.mSaveData[40] = 0;
    info.mGame.mCommittedSaveData[40] = 0;
    info.mConfigChange = 0;
    EXPECT_EQ(fixture.run(sVelderStorage::OpLoad), (Alerts{20, 8}));
    EXPECT_EQ(info.mGame.mSaveData[40], 0x3C);
    EXPECT_EQ(info.mConfigChange, u32(sInfoManager::kChangeAll));
    EXPECT_GE(fixture.mAlertFrames[1] - fixture.mAlertFrames[0], 29u);
}

TEST(SaveMachine, anAccountWithoutOnlineIsWarnedOncePerContext) {
    MachineFixture fixture(false);
    fixture.mAnswers[2] = 2;  // decline the new save
    // Alert 46 has no entry in `mAnswers`, so it gets 1 and the load goes on to alert 2. The
    // second run uses the same storage and context, so the warning isn't repeated.
    EXPECT_EQ(fixture.run(sVelderStorage::OpLoad), (Alerts{46, 2}));
    EXPECT_EQ(fixture.run(sVelderStorage::OpLoad), (Alerts{2}));
}

TEST(SaveMachine, failuresTakeTheirAlertPaths) {
    {
        SCOPED_TRACE("read error: no retry ends without loading");
        MachineFixture fixture(true);
        ASSERT_EQ(fixture.run(sVelderStorage::OpSave), (Alerts{2, 19, 9}));
        fwLiveConfig().mFailUnprotect = true;
        fixture.mAnswers[4] = 2;
        // Changed in memory after the save, so a load that took the file's data would not leave
        // 0x11 here.
        fixture.mpInfo->mGame.mSaveData[7] = 0x11;
        EXPECT_EQ(fixture.run(sVelderStorage::OpLoad), (Alerts{20, 28, 4}));
        EXPECT_EQ(fixture.mpInfo->mGame.mSaveData[7], 0x11);
    }
    {
        SCOPED_TRACE("read error: yes retries from the file test");
        MachineFixture fixture(true);
        ASSERT_EQ(fixture.run(sVelderStorage::OpSave), (Alerts{2, 19, 9}));
        fwLiveConfig().mFailUnprotect = true;
        fixture.mAlerts.clear();
        fixture.mpStorage->requestSaveLoad(sVelderStorage::OpLoad);
        // `run()` works with answers fixed beforehand, so the loop is written out here to change
        // the one for alert 4. The countdown is 3 only in the frame an alert opens, which counts
        // each question once.
        u32 questions = 0;
        for (u32 i = 0; i < 2000 && fixture.mpStorage->mIsBusy; ++i) {
            fixture.frame();
            // The first question is answered yes, the second no.
            if (fixture.mCountdown == 3 && fixture.mAlerts.back() == 4)
                fixture.mAnswers[4] = ++questions == 1 ? 1 : 2;
        }
        EXPECT_EQ(fixture.mAlerts, (Alerts{20, 28, 4, 20, 28, 4}));
    }
    {
        SCOPED_TRACE("another owner's file");
        MachineFixture fixture(true);
        ASSERT_EQ(fixture.run(sVelderStorage::OpSave), (Alerts{2, 19, 9}));
        const std::string theirs = readFile(fixture.savePath());
        fwLiveConfig().mUser[0].mOfflineId = 0x99;
        std::filesystem::create_directories(std::filesystem::path(fixture.savePath()).parent_path());
        // The copied bytes still belong to the first id, while the path is asked for again under
        // 0x99. The temporary stream closes at the end of this statement, before the load opens
        // the file.
        std::ofstream(fixture.savePath(), std::ios::binary) << theirs;
        fixture.mAnswers[2] = 2;
        EXPECT_EQ(fixture.run(sVelderStorage::OpLoad), (Alerts{20, 5, 2}));
    }
    {
        SCOPED_TRACE("write error keeps the previous save");
        MachineFixture fixture(true);
        ASSERT_EQ(fixture.run(sVelderStorage::OpSave), (Alerts{2, 19, 9}));
        const std::string before = readFile(fixture.savePath());
        fwLiveConfig().mFailProtect = true;
        fixture.mAnswers[6] = 2;
        // Makes the new data differ from the saved data, so a replaced file would show in the
        // comparison.
        fixture.mpInfo->mGame.mSaveData[9] = 0x42;
        EXPECT_EQ(fixture.run(sVelderStorage::OpSaveAsk), (Alerts{16, 19, 29, 6}));
        EXPECT_EQ(readFile(fixture.savePath()), before);
    }
    {
        SCOPED_TRACE("too little space declines saving; scans still run");
        MachineFixture fixture(true);
        fixture.mpStorage->mHasSpace = false;
        // The space question comes after alert 2 is accepted. Answer 2 sets `mIsSaveDeclined`,
        // after which a load request leaves the operation at `OpNone` but a scan is still taken.
        fixture.mAnswers[13] = 2;
        EXPECT_EQ(fixture.run(sVelderStorage::OpSave), (Alerts{2, 13}));
        EXPECT_TRUE(fixture.mpStorage->mIsSaveDeclined);
        fixture.mpStorage->requestSaveLoad(sVelderStorage::OpLoad);
        EXPECT_EQ(fixture.mpStorage->mOperation, u8(sVelderStorage::OpNone));
        fixture.mpStorage->requestSaveLoad(sVelderStorage::OpScan);
        EXPECT_EQ(fixture.mpStorage->mOperation, u8(sVelderStorage::OpScan));
    }
}

TEST(SaveMachine, theScanFillsTheEntriesOfPresentArchivesInSixteenFrames) {
    MachineFixture fixture(true);
    for (const char* name : {"s901.arc", "s905.arc"}) {
        const std::filesystem::path path = fixture.mFolder.path() / "nativePC" / "ZZPack2" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    // Entry 3 has no archive, so its old value must survive the scan. `s901.arc` gives 0x901 in
    // entry 1 and `s905.arc` gives 0x905 in entry 5; a single byte of content is enough for a file
    // to count.
    fixture.mpStorage->mStageList[3] = 0x1234;
    fixture.mpStorage->requestSaveLoad(sVelderStorage::OpScan);
    u32 frames = 0;
    while (fixture.mpStorage->mIsBusy && frames < 100) {
        fixture.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 16u);
    const u16 expected[8] = {0, 0x901, 0, 0x1234, 0, 0x905, 0, 0};
    EXPECT_EQ(std::memcmp(fixture.mpStorage->mStageList, expected, sizeof(expected)), 0);
}

TEST(SaveMachine, aRequestDuringAnOperationRestartsIt) {
    MachineFixture fixture(true);
    fixture.mpStorage->requestSaveLoad(sVelderStorage::OpLoad);
    // Five frames take the machine past step 0; otherwise the return to 0 would not show.
    for (u32 i = 0; i < 5; ++i)
        fixture.frame();
    EXPECT_GT(fixture.mpStorage->mStep, 0u);
    fixture.mpStorage->requestSaveLoad(sVelderStorage::OpSave);
    EXPECT_EQ(fixture.mpStorage->mStep, 0u);
    EXPECT_EQ(fixture.mpStorage->mOperation, u8(sVelderStorage::OpSave));
}

namespace {

/// Records when the notification step asks it to read the sign-in state.
class SignInStorage : public sStorage {
public:
    void updateSignInState() override {
        mUpdatedAt = mPolls;
        sStorage::updateSignInState();
    }
    u32 mPolls = 0;
    u32 mUpdatedAt = 0;
};

}  // namespace

TEST(Notifications, theSignInAfterStartUpArrivesThirtyPollsLaterAndTheGuideAtOnce) {
    fwLiveConfig() = FwLiveConfig{};
    fwLiveConfig().mBoxAnswer = 0;
    vdNet::state() = vdNet::State{};
    SignInStorage storage;
    vdNet::createNotifyListener();
    u32 raisedAt = 0;
    u32 raised = 0;
    // `raisedAt` and `mUpdatedAt` keep the last poll they saw, so 31 after 40 polls also shows
    // that the sign-in isn't raised again in polls 32 to 40.
    for (u32 poll = 1; poll <= 40; ++poll) {
        storage.mPolls = poll;
        vdNet::pollNotifications();
        if (vdNet::getNotifyFlags() & vdNet::NotifySignIn) {
            raisedAt = poll;
            raised = vdNet::getNotifyFlags();
        }
    }
    // Taken at the first poll, raised thirty frames after it.
    EXPECT_EQ(raisedAt, 31u);
    EXPECT_EQ(raised, u32(vdNet::NotifySignIn | vdNet::NotifySignedIn));
    EXPECT_EQ(storage.mUpdatedAt, 31u);

    u32 button = 0;
    FwLiveOverlapped overlapped;
    fwLiveShowMessageBox(0, L"t", L"x", L"a", L"b", button, overlapped);
    // Opening a box raises its bit at the very next poll, without the thirty-poll wait. The last
    // of these polls gives 0, so a bit lasts for one poll.
    vdNet::pollNotifications();
    EXPECT_EQ(vdNet::getNotifyFlags(), u32(vdNet::NotifyGuideOpened));
    fwLiveGetOverlappedResult(overlapped);
    vdNet::pollNotifications();
    EXPECT_EQ(vdNet::getNotifyFlags(), u32(vdNet::NotifyGuideClosed));
    vdNet::pollNotifications();
    EXPECT_EQ(vdNet::getNotifyFlags(), 0u);

    char name[64];
    EXPECT_TRUE(vdNet::getUserName(0, name, sizeof(name)));
    EXPECT_NE(name[0], '\0');
    // The buffer still holds user 0's name here; the failed call must empty it and not leave the
    // old name behind.
    EXPECT_FALSE(vdNet::getUserName(1, name, sizeof(name)));
    EXPECT_EQ(name[0], '\0');
    vdNet::closeNotifyListener();
    fwLiveConfig() = FwLiveConfig{};
}
