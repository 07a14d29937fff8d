#pragma once
// Shared pieces of the model resource tests: a "Resource" heap to watch, and byte-string streams.
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "cResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

inline bool loadBytes(cResource& resource, const std::string& bytes) {
    ZeMemoryStream in(const_cast<char*>(bytes.data()), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return resource.load(in);
}

/// What `save` (or `saveNative`) writes.
inline std::string saveBytes(cResource& resource, bool isNative = false) {
    ZeMemoryStream out;
    const bool isSaved = isNative ? resource.saveNative(out) : resource.save(out);
    EXPECT_TRUE(isSaved);
    return std::string(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
}

template <class T>
void putValue(std::string& bytes, u32 offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

template <class T>
T getValue(const std::string& bytes, u32 offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}
