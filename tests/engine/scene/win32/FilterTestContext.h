#pragma once
// A recording context for filter tests: the shader system with the engine's package over the program's
// data folder, the program's shared renderer over the test window, and command and vertex memory of the
// test's own.
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "sResource.h"
#include "sShader.h"

#include <vector>

class FilterTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(640, 480);
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
    }
    void TearDown() override {
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    /// The context over `size` bytes of command memory and `vertexBytes` of vertex memory, in a scene of
    /// phase 2 on a 1280 x 720 target with that viewport.
    cTrans& start(u32 size = 0x10000, u32 vertexBytes = 0x1000) {
        mMemory.assign(size, 0);
        mVertices.assign(vertexBytes, 0);
        mIndices.assign(0x100, 0);
        mTrans.setCommandMemory(mMemory.data(), size, mMemory.data(), nullptr, mVertices.data(), 0,
                                vertexBytes, nullptr, mIndices.data(), 0, u32(mIndices.size()));
        mTrans.resetScene(2, 0);
        mTrans.getBlock().mTargetWidth = 1280;
        mTrans.getBlock().mTargetHeight = 720;
        mTrans.setViewport({0, 0, 1280, 720});
        return mTrans;
    }
    template <class T>
    const T& record(u32 item) const {
        return *static_cast<const T*>(mTrans.getRecord(mTrans.getItems()[item]));
    }
    /// The float4 a vector slot points at.
    ZeVector4 vector(u32 parameter) const {
        const auto* value = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(parameter));
        return value ? *value : ZeVector4();
    }

    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    cTrans mTrans;
    std::vector<u8> mMemory;
    std::vector<u8> mVertices;
    std::vector<u16> mIndices;
};
