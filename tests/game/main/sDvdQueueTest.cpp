/*
 * Runs the archive queue and the save storage against real files in a test folder and compares
 * slots, results and bytes. A request fills a slot or posts a save job, and the work itself
 * happens in move(), which run() repeats until the queue is idle. Saves go from the game info into
 * a block with buildSaveBlock, through the queue to a file, back through the queue into the block,
 * and with applySaveBlock into the game info again. The start-up settings, the live configuration
 * and the mission word are globals, which the fixture resets when it is destroyed.
 */
#include "sDvdQueue.h"
#include "FwLive.h"
#include "GameAreaSupport.h"
#include "SaveContainerSupport.h"
#include "ZeFile.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "ZeTestFolder.h"
#include "aVelderGame.h"
#include "cVelderStartup.h"
#include "rArchiveWriter.h"
#include "rHkCollision.h"
#include "sInfoManager.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderStorage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The round-trip test spells this name out again as a UTF-16 literal, so the two must change
// together.
constexpr const char* kContainer = "HVVestra.HVVestraSave-brannoc";

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, so the
// tests check the result of the write before they rely on this text.
std::string readQueuedFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Parent folders are made first because opening a stream does not create them. The stream is a
// temporary, so the file is flushed and closed at the end of the statement, before the queue opens
// it.
void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

/// The queue, the storage system and the game info over a test folder that is both the data folder and
/// the save folder.
struct QueueFixture {
    // Members start in this order, so the folder exists and the start-up settings are copied
    // before the first system is made. The fixture owns the five systems behind the raw pointers.
    ZeTestFolder mFolder;
    cVelderStartup mSavedStartup = gVelderStartup;
    sUnit* mpUnits = new sUnit;
    sResource* mpResources = new sResource;
    sInfoManager* mpInfo = new sInfoManager;
    // Stays unset until the constructor body, so that the storage is made with the save container
    // and the root folder already set.
    sVelderStorage* mpStorage;
    sDvdQueue* mpQueue = new sDvdQueue;

    QueueFixture() {
        setSaveContainer(mFolder.path().string(), kContainer);
        mpResources->setRootDirectory(mFolder.path().string().c_str());
        mpStorage = new sVelderStorage;
    }
    ~QueueFixture() {
        // The queue goes first, while the storage and the resources that an unfinished job may use
        // still exist. One test ends right after cancelling a load, without running it out.
        delete mpQueue;
        delete mpStorage;
        delete mpInfo;
        delete mpResources;
        delete mpUnits;
        // These globals outlive the fixture. Without the reset, a forced protection failure or a
        // mission word would carry over into the next test.
        gVelderStartup = mSavedStartup;
        fwLiveConfig() = FwLiveConfig{};
        aVelderGame::mMissionStageNo = 0;
    }

    /// Writes an archive of one small entry under the native folder as `name`.arc.
    void writeArchive(const std::string& name) {
        rArchiveWriter writer;
        const char payload[] = "payload";
        // The size counts the terminating zero, so the entry holds 8 bytes.
        writer.add(&rHkCollision::sClassRecord, "inner", payload, sizeof(payload));
        ZeMemoryStream out;
        writer.write(out);
        // The length is passed because archive bytes can include zeros, at which a string built
        // from a bare pointer would end.
        writeFile(mFolder.file("nativePC\\" + name + ".arc"),
                  std::string(reinterpret_cast<const char*>(out.getBuffer()), out.tell()));
    }
    /// Frames until the queue is idle again; the number of frames.
    u32 run() {
        u32 frames = 0;
        // The step comes before the check, so a request that has not been picked up yet still gets
        // its frame. The limit of 1000 ends the loop when the queue never becomes idle, and the
        // caller's check of the result then has to catch it.
        do {
            mpQueue->move();
            ++frames;
        } while ((mpQueue->getState() != 0 || mpQueue->isBusy()) && frames < 1000);
        return frames;
    }
    // Asked for anew at each use, because the folder in the path depends on the signed-in user.
    std::string savePath() const {
        char path[600];
        mpStorage->makeSavePath(path, sizeof(path));
        return path;
    }
};

}  // namespace

TEST(DvdQueue, stageRequestsPickTheirSlotsFormsAndFlags) {
    QueueFixture fixture;
    sDvdQueue& queue = *fixture.mpQueue;
    // Names carry the stage number in hexadecimal, so 0x120 becomes s120. With both stage slots
    // empty, the first request takes slot 1.
    queue.requestStageSetArchive(0x120, 0);
    EXPECT_STREQ(queue.getSlot(1).mName, "ZZPack1\\s120");
    EXPECT_EQ(queue.getSlot(1).mId, 0x120);
    EXPECT_EQ(queue.getSlot(1).mFlags, u32(sDvdQueue::SlotRequested));
    // The next stage goes to the other buffer; asking again for a present stage does nothing.
    queue.requestStageSetArchive(0x130, 1);
    EXPECT_STREQ(queue.getSlot(2).mName, "ZZPack1\\s130");
    EXPECT_EQ(queue.getSlot(2).mFlags, u32(sDvdQueue::SlotRequested | sDvdQueue::SlotExtra));
    queue.requestStageSetArchive(0x120, 0);
    EXPECT_EQ(queue.getSlot(1).mId, 0x120);
    // Downloaded stages: slot 1, the second form, the cache flag.
    queue.requestStageSetArchive(0xA05, 0);
    EXPECT_STREQ(queue.getSlot(1).mName, "ZZPack2\\sa05");
    EXPECT_EQ(queue.getSlot(1).mFlags, u32(sDvdQueue::SlotRequested | sDvdQueue::SlotCache));
    // Slot 4 gets a name in the mission form, in which the last hexadecimal digit of the stage is
    // cleared: 0x111 becomes s110.
    queue.requestStageSetArchive(0x111, 0);
    EXPECT_STREQ(queue.getSlot(4).mName, "ZZPack1\\m10_s110");

    // The word holds the mission mode from bit 20 and the stage from bit 8, here 0x200000 +
    // 0x12300 = 0x212300. In the archive name 0x123 again loses its last digit and becomes s120.
    aVelderGame::mMissionStageNo = (2u << 20) | (0x123u << 8);
    queue.requestMissionArchive(2, 0x123);
    EXPECT_STREQ(queue.getSlot(3).mName, "ZZPack1\\m20_s120");
    EXPECT_STREQ(queue.getSlot(4).mName, "ZZPack1\\m20_s120");  // mission mode 2 adds its archive
    queue.requestBossArchive(0x412);
    queue.requestCoreArchives();
    EXPECT_STREQ(queue.getSlot(0).mName, "ZZPack2\\core_eng");
    queue.requestTrialArchive();
    EXPECT_STREQ(queue.getSlot(6).mName, "ZZPack2\\Trial");
    EXPECT_EQ(queue.getSlot(6).mFlags, 0x10001u);
    // With this switch on, the name has no folder separators. The request also replaces the
    // mission archive that slot 4 held.
    queue.mUseShortPath = true;
    queue.requestNetBaseArchive();
    EXPECT_STREQ(queue.getSlot(4).mName, "nativeXenonNetBase");

    queue.releaseAllArchives();
    queue.releaseTrialArchive();
    // Starts at 1 because slot 0 holds the core archive, about which this check says nothing.
    for (u32 slot = 1; slot < sDvdQueue::kSlotNum; ++slot)
        EXPECT_EQ(queue.getSlot(slot).mName[0], '\0') << slot;

    // With archives switched off a request leaves its slot empty, yet the stage counts as loaded,
    // so code that waits for it can go on.
    queue.mUseArchive = false;
    queue.requestStageSetArchive(0x140, 0);
    EXPECT_EQ(queue.getSlot(1).mName[0], '\0');
    EXPECT_EQ(queue.isArchiveLoaded(0x140), 1);
}

TEST(DvdQueue, archivesLoadAfterTheDelayAndMissingOnesFailQuietly) {
    QueueFixture fixture;
    sDvdQueue& queue = *fixture.mpQueue;
    queue.mBackGround = false;
    fixture.writeArchive("ZZPack1\\s120");
    queue.requestStageSetArchive(0x120, 0);
    // Picked in the first frame, sixteen frames of delay, then the task.
    for (u32 frame = 0; frame < 17; ++frame) {
        queue.move();
        EXPECT_EQ(queue.getSlot(1).mFlags, u32(sDvdQueue::SlotRequested)) << frame;
    }
    queue.move();
    EXPECT_EQ(queue.getSlot(1).mFlags, u32(sDvdQueue::SlotLoading));
    fixture.run();
    EXPECT_EQ(queue.getSlot(1).mFlags, u32(sDvdQueue::SlotLoaded));
    EXPECT_EQ(queue.isArchiveLoaded(0x120), 1);
    EXPECT_EQ(queue.getLastResult(), sDvdQueue::ResultOk);
    // The answer for an id that no slot holds is -1, which is true as a condition. Callers have to
    // compare with 1.
    EXPECT_EQ(queue.isArchiveLoaded(0x999), -1);

    // A missing archive empties its slot with result 1; so does an empty name.
    queue.requestStageSetArchive(0x130, 0);
    fixture.run();
    EXPECT_EQ(queue.getLastResult(), sDvdQueue::ResultArchiveFailed);
    EXPECT_EQ(queue.getSlot(2).mName[0], '\0');
    queue.requestStageArchiveByNo(0xA10);
    fixture.run();
    EXPECT_EQ(queue.getLastResult(), sDvdQueue::ResultArchiveFailed);
}

TEST(DvdQueue, aNewStageWhileTheSlotStillLoadsCancelsThatLoad) {
    QueueFixture fixture;
    sDvdQueue& queue = *fixture.mpQueue;
    fixture.writeArchive("ZZPack1\\s120");
    fixture.writeArchive("ZZPack1\\s130");
    fixture.writeArchive("ZZPack1\\s140");
    queue.requestStageSetArchive(0x120, 0);
    queue.requestStageSetArchive(0x130, 0);
    // One frame picks slot 1, sixteen are the delay and the eighteenth starts the load. Fewer
    // frames would leave the slot merely requested, with no load to cancel.
    for (u32 frame = 0; frame < 18; ++frame)
        queue.move();
    ASSERT_EQ(queue.getSlot(1).mFlags, u32(sDvdQueue::SlotLoading));
    const sDvdQueue::Slot& slot = queue.getSlot(1);
    // Slot 1 is chosen again (slot 2 holds a name and slot 1 is not the current stage) and still loads.
    queue.requestStageSetArchive(0x140, 0);
    // The call asks for the cancel and leaves the slot as it was: it still carries 0x120 and its
    // resource, because the running load is using them.
    EXPECT_EQ(slot.mId, 0x120);
    ASSERT_NE(slot.mpResource, nullptr);
    EXPECT_TRUE(slot.mpResource->getState() & cResource::StateCancel);
}

TEST(DvdQueue, aRunningDemoStepKeepsTheStageSlotThatHoldsItsArchive) {
    QueueFixture fixture;
    sDvdQueue& queue = *fixture.mpQueue;
    // Declared after the fixture, so the areas are destroyed before the fixture's systems are.
    auto areas = std::make_unique<sAreaManager>();
    ASSERT_TRUE(enterGameArea(*areas));
    // Entering the area may have requested archives already. Emptying the slots makes the slot
    // numbers below predictable.
    queue.releaseAllArchives();
    // Step 0 of the story is the demo "d22x06".
    aVelderGame::mMissionStageNo = 0;
    queue.requestStageArchive(0);
    ASSERT_STREQ(queue.getSlot(1).mName, "ZZPack2\\d22x06");
    queue.requestStageSetArchive(0x120, 0);
    ASSERT_STREQ(queue.getSlot(2).mName, "ZZPack1\\s120");
    // Slot 1 would be next by the usual turn, but it holds the demo that the current step plays.
    // The request therefore replaces 0x120 in slot 2.
    queue.requestStageSetArchive(0x130, 0);
    EXPECT_STREQ(queue.getSlot(1).mName, "ZZPack2\\d22x06");
    EXPECT_STREQ(queue.getSlot(2).mName, "ZZPack1\\s130");

    // The demo in slot 2 while slot 1 holds the stage of the word: the next stage goes to slot 1.
    queue.releaseAllArchives();
    // 0x120 shifted by 8 is 0x12000, which makes 0x120 the current stage. That alone would protect
    // slot 1, so this half shows that the demo's claim on a slot is the stronger one.
    aVelderGame::mMissionStageNo = 0x120u << 8;
    queue.requestStageSetArchive(0x120, 0);
    queue.requestStageArchive(0);
    ASSERT_STREQ(queue.getSlot(2).mName, "ZZPack2\\d22x06");
    queue.requestStageSetArchive(0x130, 0);
    EXPECT_STREQ(queue.getSlot(1).mName, "ZZPack1\\s130");
    EXPECT_STREQ(queue.getSlot(2).mName, "ZZPack2\\d22x06");
}

TEST(DvdQueue, onlyTheBackgroundSwitchSitsInTheArchiveGroup) {
    QueueFixture fixture;
    ZePropertyList list;
    fixture.mpQueue->registerProperties(list);
    std::vector<std::pair<std::string, u16>> entries;
    // Turns true at the queue's first own property and stays true. Entries registered ahead of it
    // are ignored, while anything added after it, even at the end, makes the comparison fail.
    bool isOwn = false;
    for (u32 i = 0; i < list.count(); ++i) {
        const ZeProperty* entry = list.at(i);
        // A null name becomes an empty string, since building a std::string from null is
        // undefined. The group end is expected with an empty name.
        const std::string name = entry->getName() ? entry->getName() : "";
        isOwn = isOwn || name == "mCheckOnMemory";
        if (isOwn)
            entries.emplace_back(name, entry->getType());
    }
    using P = ZeProperty;
    const std::vector<std::pair<std::string, u16>> expected = {
        {"mCheckOnMemory", P::TypeBool},  {"mUseCache", P::TypeBool},   {"mUseShortPath", P::TypeBool},
        {"mArchiveAllMode", P::TypeBool}, {"mUseArchive", P::TypeBool}, {"mMakeArchive", P::TypeBool},
        {"Archive", P::TypeGroup},        {"mBackGround", P::TypeBool}, {"", P::TypeGroupEnd},
    };
    EXPECT_EQ(entries, expected);
}

TEST(DvdQueue, aSaveWrittenAndReadBackAppliesByteForByte) {
    QueueFixture fixture;
    sInfoManager& info = *fixture.mpInfo;
    // 13 is odd, so the pattern repeats only after 256 bytes and data shifted by a few bytes would
    // not match. Byte 5, checked later, is 5 x 13 + 1 = 66.
    for (u32 i = 0; i < cInfoGame::kSaveDataSize; ++i)
        info.mGame.mSaveData[i] = u8(i * 13 + 1);
    info.mConfig.mTmpData.mSeVolume = 31;
    sVelderStorage& storage = *fixture.mpStorage;
    ASSERT_TRUE(storage.buildSaveBlock());
    // A copy, because the storage's own block is cleared before the read.
    std::vector<u8> block(storage.getSaveBlock(), storage.getSaveBlock() + sVelderStorage::kBlockSize);
    fixture.mpQueue->requestSaveWrite();
    fixture.run();
    ASSERT_EQ(fixture.mpQueue->getLastResult(), sDvdQueue::ResultOk);
    const std::string file = readQueuedFile(fixture.savePath());
    ASSERT_GT(file.size(), size_t(sVelderStorage::kHeaderSize));
    // The save is written under this name first and then takes the place of the real file, so
    // nothing may be left here after a success.
    EXPECT_FALSE(ZeFile::exists((fixture.savePath() + ".tmp").c_str()));

    // Block, game data and volume are all wiped, so the values found afterwards can only have come
    // from the file.
    std::memset(storage.getSaveBlock(), 0, sVelderStorage::kBlockSize);
    std::memset(info.mGame.mSaveData, 0, cInfoGame::kSaveDataSize);
    info.mConfig.mTmpData.mSeVolume = 0;
    fixture.mpQueue->requestSaveRead();
    fixture.run();
    ASSERT_EQ(fixture.mpQueue->getLastResult(), sDvdQueue::ResultOk);
    EXPECT_EQ(std::memcmp(storage.getSaveBlock(), block.data(), block.size()), 0);
    ASSERT_TRUE(storage.applySaveBlock());
    EXPECT_EQ(info.mGame.mSaveData[5], u8(5 * 13 + 1));
    EXPECT_EQ(info.mConfig.mTmpData.mSeVolume, 31u);

    // The header's fields.
    u32 word = 0;
    EXPECT_EQ(file.compare(0, 4, "RGMH"), 0);
    std::memcpy(&word, file.data() + 4, 4);
    EXPECT_EQ(word, 1u);
    std::memcpy(&word, file.data() + 8, 4);
    EXPECT_EQ(word, 8232u);
    std::memcpy(&word, file.data() + 20, 4);
    EXPECT_EQ(word, 0u);  // no thumbnail file
    // The text fields start at 40, 2088 and 4136, which is 2048 bytes or 1024 two-byte characters
    // apart. This name fills 14 characters, bytes 40 to 67.
    const std::u16string name(reinterpret_cast<const char16_t*>(file.data() + 40), 14);
    EXPECT_EQ(name, u"HALVORN VESTRA");
    const std::u16string container(reinterpret_cast<const char16_t*>(file.data() + 2088),
                                   std::strlen(kContainer));
    EXPECT_EQ(container, u"HVVestra.HVVestraSave-brannoc");
    // The name has 29 characters, so its terminator starts at 2088 + 58 = 2146.
    EXPECT_EQ(file[2088 + 2 * std::strlen(kContainer)], '\0');
    EXPECT_EQ(file[4136], '\0');
}

TEST(DvdQueue, theHeaderCarriesAThumbnailThatFits) {
    QueueFixture fixture;
    const std::string thumbnail(1000, '\x5A');
    // The file has to exist before buildFileHeader runs, which reads it while building.
    writeFile(fixture.mFolder.file("nativePC\\rich_thumbnail.hkx"), thumbnail);
    std::vector<u8> header(sVelderStorage::kHeaderSize);
    fixture.mpStorage->buildFileHeader(header.data());
    u32 size = 0;
    std::memcpy(&size, header.data() + 20, 4);
    EXPECT_EQ(size, 1000u);
    // The picture starts at byte 8232 of the header. Its 1000 bytes end at 9231, and the byte
    // after them must still be zero.
    EXPECT_EQ(header[8232], 0x5A);
    EXPECT_EQ(header[8232 + 999], 0x5A);
    EXPECT_EQ(header[8232 + 1000], 0);
}

TEST(DvdQueue, theFormatWordsBit31FollowsTheSignIn) {
    struct Case {
        u32 state;
        bool hasOnlineRecord;
        bool onlineEnabled;
        bool bit31;
    };
    // In state 1 the bit is cleared only when the online record and the enabled flag are both
    // present; one of them is not enough. States 2 and 3 clear it without either, and state 0
    // leaves it set.
    const Case cases[] = {{0, false, false, true}, {1, false, false, true},  {1, true, false, true},
                          {1, true, true, false},  {2, false, false, false}, {3, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " record " << c.hasOnlineRecord);
        QueueFixture fixture;
        FwLiveConfig& config = fwLiveConfig();
        config.mIsSet = true;
        // The enabled flag goes in before the record flag, the reverse of their order in Case.
        config.mUser[0] = {c.state, 0x1234, c.onlineEnabled, c.hasOnlineRecord};
        // The storage keeps a sign-in state of its own, so it is set as well as the configuration,
        // and before the block is built.
        fixture.mpStorage->mSignInState = c.state;
        fixture.mpStorage->buildSaveBlock();
        u32 format = 0;
        std::memcpy(&format, fixture.mpStorage->getSaveBlock(), 4);
        EXPECT_EQ((format & 0x80000000u) != 0, c.bit31);
        EXPECT_EQ(format & 0x7FFFFFFFu, sVelderStorage::kFormat);
    }
}

TEST(DvdQueue, validationChecksFormatChecksumAndOwnerOnly) {
    QueueFixture fixture;
    sVelderStorage& storage = *fixture.mpStorage;
    storage.buildSaveBlock();
    const std::vector<u8> good(storage.getSaveBlock(), storage.getSaveBlock() + sVelderStorage::kBlockSize);
    struct Case {
        const char* name;
        u32 at;
        u8 flip;
        bool valid;
    };
    // The words are little-endian, so 0x80 in byte 3 is bit 31 of the format, which validation
    // ignores. The user name at byte 20 lies outside the checksum, while bytes 32 and 3775, the
    // two ends of the saved data, lie inside it.
    const Case cases[] = {{"untouched", 0, 0, true},
                          {"bit 31 alone", 3, 0x80, true},
                          {"format", 1, 0x01, false},
                          {"checksum", 4, 0x01, false},
                          {"owner", 8, 0x01, false},
                          {"user name", 20, 0x41, true},
                          {"first game byte", 32, 0x01, false},
                          {"last option byte", 3775, 0x10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memcpy(storage.getSaveBlock(), good.data(), good.size());
        storage.getSaveBlock()[c.at] ^= c.flip;
        // Cleared for each case, or the 1 left by an earlier valid block would hide a failure to
        // set it.
        fixture.mpInfo->setSaveExists(0);
        EXPECT_EQ(storage.applySaveBlock(), c.valid);
        // Only a loaded save lets the start-up menu continue the campaign.
        EXPECT_EQ(fixture.mpInfo->isSaveExists(), u8(c.valid));
    }
    // Without a signed-in user the owner is 0 and the save lies in the folder of sixteen zeros.
    FwLiveConfig& config = fwLiveConfig();
    config.mIsSet = true;
    storage.mSignInState = 0;
    storage.buildSaveBlock();
    // Starts at 1 so that the expected 0 has to come from the block.
    u64 owner = 1;
    std::memcpy(&owner, storage.getSaveBlock() + 8, 8);
    EXPECT_EQ(owner, 0u);
    EXPECT_NE(fixture.savePath().find("\\0000000000000000\\"), std::string::npos);
    EXPECT_TRUE(storage.applySaveBlock());
}

TEST(DvdQueue, aFailedWriteLeavesThePreviousSaveAndNoTemporaryFile) {
    QueueFixture fixture;
    fixture.mpStorage->buildSaveBlock();
    fixture.mpQueue->requestSaveWrite();
    fixture.run();
    ASSERT_EQ(fixture.mpQueue->getLastResult(), sDvdQueue::ResultOk);
    const std::string path = fixture.savePath();
    const std::string before = readQueuedFile(path);
    // Makes the block differ from the saved one, so a write that got through would change the file
    // and the comparison with `before` would notice.
    fixture.mpStorage->getSaveBlock()[100] ^= 0xFF;

    struct Case {
        const char* name;
        bool failProtect;
        bool failUnprotect;
        bool blockTemporary;
        bool blockTarget;
    };
    // A refused protection stops the write before there is data to store, and a folder under the
    // temporary name stops the file from being created. The third case writes the temporary file
    // but cannot decode it again, so it must not replace the old save.
    const Case cases[] = {{"protection refused", true, false, false, false},
                          {"temporary file not creatable", false, false, true, false},
                          {"read-back check", false, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fwLiveConfig().mFailProtect = c.failProtect;
        fwLiveConfig().mFailUnprotect = c.failUnprotect;
        if (c.blockTemporary)
            std::filesystem::create_directories(path + ".tmp");
        fixture.mpQueue->requestSaveWrite();
        fixture.run();
        // Cleared before the next case, which must fail for its own reason alone.
        fwLiveConfig() = FwLiveConfig{};
        EXPECT_EQ(fixture.mpQueue->getLastResult(), sDvdQueue::ResultWriteFailed);
        EXPECT_EQ(readQueuedFile(path), before);
        if (c.blockTemporary)
            std::filesystem::remove(path + ".tmp");
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
    // The old file cannot be replaced (a folder stands in its place).
    std::filesystem::remove(path);
    // The inner folder keeps the one at the save's path from being empty, so a plain remove could
    // not clear the way either.
    std::filesystem::create_directories(path + "\\inside");
    fixture.mpQueue->requestSaveWrite();
    fixture.run();
    EXPECT_EQ(fixture.mpQueue->getLastResult(), sDvdQueue::ResultWriteFailed);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(DvdQueue, damagedSaveFilesAreReadErrorsThatChangeNothing) {
    QueueFixture fixture;
    fixture.mpStorage->buildSaveBlock();
    fixture.mpQueue->requestSaveWrite();
    fixture.run();
    const std::string path = fixture.savePath();
    const std::string good = readQueuedFile(path);
    // A marker that no longer matches the saved block. A failed read has to leave it in place.
    std::memset(fixture.mpStorage->getSaveBlock(), 0x77, sVelderStorage::kBlockSize);

    // An empty file, one of 2 MiB filled with a single letter, and a save cut off at byte 139304.
    std::vector<std::string> damaged = {"", std::string(2 * 1024 * 1024, 'x'), good.substr(0, 139304)};
    for (size_t cut = 139305; cut < good.size(); cut += 97)
        damaged.push_back(good.substr(0, cut));
    // Flips one bit at every 211th byte from 139304 on. Earlier bytes are left alone, so this test
    // makes no promise about damage there.
    for (size_t at = 139304; at < good.size(); at += 211) {
        std::string flipped = good;
        flipped[at] ^= 0x20;
        damaged.push_back(flipped);
    }
    // Failures are counted and checked once, because a check inside the loop could print a message
    // for each damaged file.
    u32 wrong = 0;
    for (const std::string& bytes : damaged) {
        writeFile(path, bytes);
        fixture.mpQueue->requestSaveRead();
        fixture.run();
        wrong += fixture.mpQueue->getLastResult() == sDvdQueue::ResultReadFailed ? 0 : 1;
        wrong += fixture.mpStorage->getSaveBlock()[0] == 0x77 ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0u);
    std::filesystem::remove(path);
    fixture.mpQueue->requestSaveRead();
    fixture.run();
    EXPECT_EQ(fixture.mpQueue->getLastResult(), sDvdQueue::ResultReadFailed);
}
