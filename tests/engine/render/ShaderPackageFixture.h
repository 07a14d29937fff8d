#pragma once
// The shader-resource tests' fixture in both renderers' tests: a shader system, resource and temporary
// heaps of the test's own (so that a failed load can be seen to leave nothing), and package loads and
// saves from and to bytes.
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "rShader.h"
#include "sShader.h"

#include <gtest/gtest.h>

#include <vector>

class ShaderPackageTest : public testing::Test {
protected:
    void SetUp() override {
        mpShader = new sShader();
        mpSavedResource = zeGetSlot(ZeHeapSlot::Resource);
        mpSavedTemp = zeGetSlot(ZeHeapSlot::Temp);
        zeSetSlot(ZeHeapSlot::Resource, &mResourceHeap);
        zeSetSlot(ZeHeapSlot::Temp, &mTempHeap);
    }
    void TearDown() override {
        zeSetSlot(ZeHeapSlot::Resource, mpSavedResource);
        zeSetSlot(ZeHeapSlot::Temp, mpSavedTemp);
        delete mpShader;
    }
    /// A loaded package, or null when the load fails.
    rShader* load(const std::vector<u8>& bytes) {
        auto* package = new rShader();
        std::vector<u8> copy = bytes;
        ZeMemoryStream stream(copy.data(), u32(copy.size()), ZeMemoryStream::AccessRead);
        if (!package->load(stream)) {
            delete package;
            return nullptr;
        }
        return package;
    }
    std::vector<u8> save(rShader& package) {
        ZeMemoryStream stream;
        EXPECT_TRUE(package.save(stream));
        const u8* data = stream.getBuffer();
        return std::vector<u8>(data, data + stream.tell());
    }
    cTrans::Technique* handle(const char* name) {
        const s32 index = mpShader->lookupTechnique(sShader::hashName(name));
        return index >= 0 ? mpShader->getTechniqueHandle(u32(index)) : nullptr;
    }

    sShader* mpShader = nullptr;
    ZeHeapAllocator mResourceHeap{"Resource", 3, 0x400000};
    ZeHeapAllocator mTempHeap{"Temp", 3, 0x400000};
    ZeAllocator* mpSavedResource = nullptr;
    ZeAllocator* mpSavedTemp = nullptr;
};
