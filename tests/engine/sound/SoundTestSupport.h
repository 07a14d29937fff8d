#pragma once
// Fixtures of the sound tests: heaps whose use is checked, a resource manager over a scratch folder.
#include "SoundBuilder.h"
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "ZeTestFolder.h"
#include "cResource.h"

#include <gtest/gtest.h>

#include <string>

/// Loads the resource from the bytes; whether the load succeeded.
inline bool loadBytes(cResource& resource, std::string& bytes) {
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return resource.load(stream);
}

/// What was written to the stream.
inline std::string bytesOf(ZeMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
}

/// What `resource` saves through `T`'s own save, not a derived class's.
template <class T>
std::string savedBy(T& resource) {
    ZeMemoryStream out;
    EXPECT_TRUE(resource.T::save(out));
    return bytesOf(out);
}

/// The bytes of a request table's records.
template <class T>
std::string recordBytesOf(const T& table) {
    return table.getRecordNum() ? std::string(reinterpret_cast<const char*>(&table.getRecord(0)),
                                              table.getRecordNum() * sizeof(table.getRecord(0)))
                                : std::string();
}

class rSoundDirectionalCurveXml;
class sResource;

/// A directional curve file whose first curve goes from `zero` to `pi` over the (angle, value) points.
rSoundDirectionalCurveXml* makeDirectional(f32 zero, f32 pi, const std::vector<std::pair<f32, f32>>& points);

/// Puts test heaps in the "Resource" and "Temp" slots and checks at the end that their use is back where
/// it began.
class SoundHeapTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ZeHeapAllocator mResourceHeap{"SoundTestResource", 3, 32u << 20};
    ZeHeapAllocator mTempHeap{"SoundTestTemp", 3, 8u << 20};

private:
    ZeAllocator* mpOldResource = nullptr;
    ZeAllocator* mpOldTemp = nullptr;
};

/// A resource manager over a scratch data folder, on top of the checked heaps.
class SoundResourceTest : public SoundHeapTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes `bytes` as `name`.`ext` under the native folder (or the resource folder).
    void writeData(const std::string& name, const std::string& ext, const std::string& bytes,
                   bool native = true);

    ZeTestFolder mFolder;
    sResource* mpManager = nullptr;

private:
    std::string mStartDirectory;
};
