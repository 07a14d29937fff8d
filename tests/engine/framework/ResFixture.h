#pragma once
// Fixture resource classes and a resource manager over a scratch data folder.
#include "ZeEvent.h"
#include "cResource.h"
#include "sResource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

/// "TTX" + 0, u32 payload size, payload. Lives under the native folder.
class rTestText : public cResource {
    ZE_CLASS(rTestText, cResource)
public:
    rTestText();
    ~rTestText() override;
    const char* getExtension() const override { return "ttx"; }
    bool load(ZeStream& stream) override;
    void unload() override;

    std::string text() const { return std::string(mpData ? mpData : "", mDataSize); }

    static std::atomic<s32> sLive;
    static std::atomic<s32> sLoads;
    static ZeEvent* spGate;  // when set, each load waits for it once logged

private:
    char* mpData = nullptr;  // from the "Resource" heap
    u32 mDataSize = 0;
};

/// Under the resource folder; its load waits for the gate.
class rTestGate : public cResource {
    ZE_CLASS(rTestGate, cResource)
public:
    const char* getExtension() const override { return "gate"; }
    bool load(ZeStream& stream) override;

    static ZeEvent* spGate;
};

/// A class whose load always fails.
class rTestFail : public cResource {
    ZE_CLASS(rTestFail, cResource)
public:
    rTestFail() {
        mAttr = AttrNative;
        ++rTestText::sLive;
    }
    ~rTestFail() override { --rTestText::sLive; }
    const char* getExtension() const override { return "ttx"; }
    bool load(ZeStream& stream) override;
};

/// A packed file: "TPK" + 0, u32 count, per entry a 32-byte name and u32 start, unpacked and packed
/// sizes, then the zlib data of every entry. Each entry is an rTestText.
class rTestPack : public cResource {
    ZE_CLASS(rTestPack, cResource)
public:
    rTestPack();
    ~rTestPack() override;
    const char* getExtension() const override { return "tpk"; }
    bool load(ZeStream& stream) override;
    void unload() override;

    std::vector<cResource*> mEntries;
};

/// One entry of a packed file to write.
struct TestPackEntry {
    std::string mName;
    std::string mText;       // the rTestText payload
    bool mIsRandom = false;  // mText replaced by this many incompressible bytes
    u32 mRandomSize = 0;
};

/// The scratch data folder and the load log shared by the fixture classes.
class ResTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes `bytes` to the folder's native (or resource) folder as `name`.`ext`.
    void writeFile(const std::string& name, const std::string& ext, const std::string& bytes,
                   bool native = true);
    static std::string textFile(const std::string& payload);
    /// Writes a packed file and returns its packed entry sizes.
    void writePack(const std::string& name, const std::vector<TestPackEntry>& entries, u32 cutTail = 0);
    /// Makes the manager; `logicalProcessors` picks the worker count (processors − 1, 1 to 4).
    void makeManager(u32 ringSize = sResource::kDefaultRingSize, u32 logicalProcessors = 0);
    /// Waits (with a time-out) until the loader is idle.
    void waitIdle();

    static std::vector<std::string> loadLog();

    std::string mRoot;
    sResource* mpManager = nullptr;
    std::string mStartDirectory;
};

/// Names of the resources loaded so far, in order.
void resLogLoad(const char* path);
