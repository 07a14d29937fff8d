#pragma once
// Shared pieces of the model resource tests: a "Resource" heap to watch, and byte-string streams.
#include "ByteBuilder.h"
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "cModelData.h"
#include "cResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

/// Puts a heap of its own into the "Resource" slot for the test's lifetime.
class ResourceHeapTest : public testing::Test {
protected:
    void SetUp() override {
        mpSaved = zeGetSlot(ZeHeapSlot::Resource);
        zeSetSlot(ZeHeapSlot::Resource, &mHeap);
    }
    void TearDown() override { zeSetSlot(ZeHeapSlot::Resource, mpSaved); }

    u32 heapUsed() const { return mHeap.getUsedSize(); }

    ZeHeapAllocator mHeap{"Resource", 3, 0x1000000};
    ZeAllocator* mpSaved = nullptr;
};

/// Model tables set by a test: its hooks take no textures and resolve every technique.
class StubModelData : public cModelData {
protected:
    const char* whyNotLoadable() const override { return "fixture"; }
    cResource* takeTexture(const char*) override { return nullptr; }
    bool resolveTechniques(Material*, u32) override { return true; }
};

inline bool loadBytes(cResource& resource, const std::string& bytes) {
    ZeMemoryStream in(const_cast<char*>(bytes.data()), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return resource.load(in);
}

/// A new resource of class T named `path`, loaded from `bytes`; null, and nothing kept, when the load fails.
template <class T>
T* loadNew(const char* path, const std::string& bytes) {
    auto* resource = new T();
    resource->setPath(path);
    if (loadBytes(*resource, bytes))
        return resource;
    resource->release();
    return nullptr;
}

/// What `save` (or `saveNative`) writes.
inline std::string saveBytes(cResource& resource, bool isNative = false) {
    ZeMemoryStream out;
    const bool isSaved = isNative ? resource.saveNative(out) : resource.save(out);
    EXPECT_TRUE(isSaved);
    return std::string(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
}

template <class T>
T getValue(const std::string& bytes, u32 offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

/// A damaged file and where its load must say it failed: the byte offset of the debug line, or
/// kAnyOffset, or kNoLine for failures that stay silent (another magic or version).
struct BadFile {
    static constexpr s32 kAnyOffset = -1;
    static constexpr s32 kNoLine = -2;

    std::string mName;
    std::string mBytes;
    s32 mOffset = kAnyOffset;
};

/// Loads a damaged file: the load fails and its debug line starts with `place` (class and path) and
/// names the byte offset.
inline void expectRefused(cResource& resource, const BadFile& file, const std::string& place) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadBytes(resource, file.mBytes));
    const std::string output = testing::internal::GetCapturedStdout();
    if (file.mOffset == BadFile::kNoLine) {
        EXPECT_EQ(output, "");
        return;
    }
    const std::string offset = file.mOffset >= 0 ? std::to_string(file.mOffset) + ":" : "";
    EXPECT_NE(output.find(place + ": byte " + offset), std::string::npos) << output;
}

/// Every cut of a good file, from 0 bytes on: silent while the magic and version are cut (the first
/// `silentBytes` bytes).
inline void addCuts(std::vector<BadFile>& files, const std::string& good, size_t silentBytes) {
    for (size_t cut = 0; cut < good.size(); ++cut)
        files.push_back({"cut at " + std::to_string(cut), good.substr(0, cut),
                         cut < silentBytes ? BadFile::kNoLine : BadFile::kAnyOffset});
}

/// Heaps of their own in the "Resource" and "Temp" slots while it lives.
class ScopedLoadHeaps {
public:
    ScopedLoadHeaps()
        : mpSavedResource(zeGetSlot(ZeHeapSlot::Resource)), mpSavedTemp(zeGetSlot(ZeHeapSlot::Temp)) {
        zeSetSlot(ZeHeapSlot::Resource, &mResource);
        zeSetSlot(ZeHeapSlot::Temp, &mTemp);
    }
    ~ScopedLoadHeaps() {
        zeSetSlot(ZeHeapSlot::Resource, mpSavedResource);
        zeSetSlot(ZeHeapSlot::Temp, mpSavedTemp);
    }
    ScopedLoadHeaps(const ScopedLoadHeaps&) = delete;
    ScopedLoadHeaps& operator=(const ScopedLoadHeaps&) = delete;

    u32 resourceUsed() const { return mResource.getUsedSize(); }
    u32 tempUsed() const { return mTemp.getUsedSize(); }

private:
    ZeHeapAllocator mResource{"Resource", 3, 0x400000};
    ZeHeapAllocator mTemp{"Temp", 3, 0x400000};
    ZeAllocator* mpSavedResource;
    ZeAllocator* mpSavedTemp;
};

/// Loads each damaged file into `resource` over heaps of its own: each is refused (expectRefused), passes
/// `check` on what the resource leaves, and leaves the heaps as they were.
template <class Check>
void expectEachRefused(cResource& resource, const std::vector<BadFile>& files, const std::string& place,
                       Check check) {
    ScopedLoadHeaps heaps;
    const u32 resourceUsed = heaps.resourceUsed(), tempUsed = heaps.tempUsed();
    for (const BadFile& c : files) {
        SCOPED_TRACE(c.mName);
        expectRefused(resource, c, place);
        check();
        EXPECT_EQ(heaps.resourceUsed(), resourceUsed);
        EXPECT_EQ(heaps.tempUsed(), tempUsed);
    }
}
