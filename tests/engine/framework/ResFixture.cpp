/*
 * Builds small text and pack files in a scratch folder and loads them back through the resource
 * manager, so tests can watch load order, threading and lifetime. The writers and the load methods
 * share one byte layout, so a format change must be made on both sides. A load records its path in
 * a locked log before it parses, waits or fails. A test calls makeManager after SetUp has prepared
 * the folder, and TearDown deletes the manager before it checks the shared count of live objects.
 */
#include "ResFixture.h"

#include "FwTestMain.h"
#include "ZeCriticalSection.h"
#include "ZeFile.h"
#include "ZePath.h"
#include "ZeStream.h"
#include "ZeThread.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <random>

ZE_CLASS_DEFINE(rTestText, cResource, Resource)
ZE_CLASS_DEFINE(rTestGate, cResource, Resource)
ZE_CLASS_DEFINE(rTestFail, cResource, Resource)
ZE_CLASS_DEFINE(rTestPack, cResource, Resource)

std::atomic<s32> rTestText::sLive{0};
std::atomic<s32> rTestText::sLoads{0};
ZeEvent* rTestText::spGate = nullptr;
ZeEvent* rTestGate::spGate = nullptr;

namespace {

ZeCriticalSection sLogLock;
std::vector<std::string> sLog;

// Writes the low byte first, whatever the host order: 0x01020304 becomes 04 03 02 01, which
// readU32 puts together again.
void appendU32(std::string& out, u32 value) {
    for (u32 i = 0; i < 4; ++i)
        out.push_back(char(value >> (8 * i)));
}

bool readU32(ZeStream& stream, u32& value) {
    u8 bytes[4];
    if (stream.read(bytes, 4) != 4)
        return false;
    value = u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24;
    return true;
}

}  // namespace

void resLogLoad(const char* path) {
    ZeScopedLock lock(sLogLock);
    sLog.emplace_back(path);
}

rTestText::rTestText() {
    mAttr = AttrNative;
    ++sLive;
}

rTestText::~rTestText() {
    unload();
    --sLive;
}

bool rTestText::load(ZeStream& stream) {
    ++sLoads;
    resLogLoad(getPath());
    // Waits after logging, so a test can see that the load has begun while it is still held here.
    if (spGate)
        spGate->wait();
    char magic[4];
    u32 size = 0;
    if (stream.read(magic, 4) != 4 || std::memcmp(magic, "TTX", 4) != 0 || !readU32(stream, size))
        return false;
    // The reads above took 8 bytes, so the subtraction cannot wrap; a 12-byte file may claim at
    // most 4 payload bytes.
    if (size > stream.getSize() - 8)
        return false;
    // The extra byte gives an empty payload a block of non-zero size; text() goes by mDataSize and
    // needs no terminator.
    mpData = static_cast<char*>(zeAlloc(ZeHeapSlot::Resource, size + 1, 16));
    mDataSize = size;
    return stream.read(mpData, size) == size;
}

void rTestText::unload() {
    zeFreeAndClear(mpData);
    mDataSize = 0;
}

bool rTestGate::load(ZeStream&) {
    resLogLoad(getPath());
    if (spGate)
        spGate->wait();
    return true;
}

bool rTestFail::load(ZeStream&) {
    resLogLoad(getPath());
    return false;
}

rTestPack::rTestPack() {
    mAttr = AttrNative;
    ++rTestText::sLive;
}

rTestPack::~rTestPack() {
    unload();
    --rTestText::sLive;
}

bool rTestPack::load(ZeStream& stream) {
    resLogLoad(getPath());
    char magic[4];
    u32 count = 0;
    // The count is checked before it sizes the vector, so a damaged header cannot ask for more
    // records than the manager's limit.
    if (stream.read(magic, 4) != 4 || std::memcmp(magic, "TPK", 4) != 0 || !readU32(stream, count) ||
        count > sResource::kEntryMax)
        return false;
    struct Record {
        char mName[32];
        u32 mStart, mUnpacked, mPacked;
    };
    std::vector<Record> records(count);
    for (Record& record : records) {
        if (stream.read(record.mName, 32) != 32 || !readU32(stream, record.mStart) ||
            !readU32(stream, record.mUnpacked) || !readU32(stream, record.mPacked))
            return false;
        record.mName[31] = 0;
    }
    sResource& manager = *sResource::spInstance;
    // The stream now stands just past the records, at 8 + 44 * count bytes, where the packed data
    // begins; the start offsets count from there. The order is begin, add the entries, then read.
    manager.beginArchive(&stream);
    for (const Record& record : records) {
        mEntries.push_back(manager.addArchiveEntry(&rTestText::sClassRecord, record.mName, record.mStart,
                                                   record.mUnpacked, record.mPacked, 2));
    }
    return manager.readArchive(this);
}

// Gives back the pack's reference on each entry. After a load that failed in the header or the
// records the list is still empty, and nothing is released.
void rTestPack::unload() {
    for (cResource* entry : mEntries)
        entry->release();
    mEntries.clear();
}

void ResTest::SetUp() {
    mStartDirectory = ZeFile::getStartDirectory();
    char current[ZePathParts::kFullMax];
    getCurrentDirectory(current, sizeof(current));
    // Each program flavour has a data folder of its own: the two test programs share their build folder
    // (and so the current directory) and would empty each other's folder when run at the same time.
    const char* folder = ZE_DX10 ? "restest" : "restest9";
    mRoot = std::string(current) + "\\" + folder;
    // Every test starts from an empty data folder.
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(current) / folder, error);
    ZeFile::createDirectory((mRoot + "\\nativePC\\sub\\").c_str());
    ZeFile::createDirectory((mRoot + "\\resource\\").c_str());
    {
        ZeScopedLock lock(sLogLock);
        sLog.clear();
    }
    rTestText::sLive = 0;
    rTestText::sLoads = 0;
    rTestText::spGate = nullptr;
}

void ResTest::TearDown() {
    // The manager goes first, as its resources must be gone before the count is checked; deleting
    // null is harmless for a test that made none.
    delete mpManager;
    mpManager = nullptr;
    ZeFile::setCurrentDirectory(mStartDirectory.c_str());
    EXPECT_EQ(rTestText::sLive.load(), 0) << "resources leaked";
}

void ResTest::writeFile(const std::string& name, const std::string& ext, const std::string& bytes,
                        bool native) {
    const std::string path = mRoot + (native ? "\\nativePC\\" : "\\resource\\") + name + "." + ext;
    ZeFile file(path.c_str(), ZeFile::ModeWrite);
    file.write(bytes.data(), u32(bytes.size()));
    file.close();
}

std::string ResTest::textFile(const std::string& payload) {
    std::string bytes("TTX\0", 4);
    appendU32(bytes, u32(payload.size()));
    return bytes + payload;
}

void ResTest::writePack(const std::string& name, const std::vector<TestPackEntry>& entries, u32 cutTail) {
    std::string header("TPK\0", 4);
    appendU32(header, u32(entries.size()));
    std::string data;
    std::mt19937 random(7);
    for (const TestPackEntry& entry : entries) {
        std::string payload = entry.mText;
        if (entry.mIsRandom) {
            payload.resize(entry.mRandomSize);
            for (char& c : payload)
                c = char(random());
        }
        const std::string plain = textFile(payload);
        uLongf packedSize = compressBound(uLong(plain.size()));
        std::string packed(packedSize, '\0');
        compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(plain.data()), uLong(plain.size()), 6);
        packed.resize(packedSize);
        char fixedName[32] = {};
        std::strncpy(fixedName, entry.mName.c_str(), 31);
        header.append(fixedName, 32);
        appendU32(header, u32(data.size()));
        appendU32(header, u32(plain.size()));
        appendU32(header, u32(packed.size()));
        data += packed;
    }
    // The header keeps the full sizes, so a non-zero cutTail makes a pack whose last data is
    // missing. It must not exceed the data size.
    data.resize(data.size() - cutTail);
    writeFile(name, "tpk", header + data);
}

void ResTest::makeManager(u32 ringSize, u32 logicalProcessors) {
    if (logicalProcessors == 0) {
        mpManager = new sResource(ringSize);
    } else {
        auto* main = new FwTestMain;
        // The temporary main reports the wished processor count with all-zero CPUID answers. It
        // has to exist while the sResource constructor runs, and is deleted straight after.
        main->detectProcessor([](u32, u32, sMain::CpuidRegs& out) { out = {}; }, "", logicalProcessors);
        mpManager = new sResource(ringSize);
        delete main;
    }
    mpManager->setRootDirectory(mRoot.c_str());
}

// A failed ASSERT leaves only this helper, so the calling test runs on after a time-out.
void ResTest::waitIdle() {
    for (u32 i = 0; i < 10000 && mpManager->isLoading(); ++i)
        ZeOsThread::sleep(1);
    ASSERT_FALSE(mpManager->isLoading());
}

std::vector<std::string> ResTest::loadLog() {
    ZeScopedLock lock(sLogLock);
    return sLog;
}
