#pragma once
// Recording contexts over plain memory fenced by guard bytes, with a shader system to record against.
#include "cTrans.h"
#include "sShader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

class TransTest : public testing::Test {
protected:
    static constexpr u32 kGuard = 64;
    static constexpr u8 kGuardByte = 0xCD;

    void SetUp() override { mpShader = new sShader(); }
    void TearDown() override {
        if (!mMemory.empty()) {
            EXPECT_TRUE(
                std::all_of(mMemory.begin(), mMemory.begin() + kGuard, [](u8 b) { return b == kGuardByte; }));
            EXPECT_TRUE(std::all_of(mMemory.end() - kGuard, mMemory.end(), [](u8 b) {
                return b == kGuardByte;
            })) << "nothing is written past the command memory";
        }
        delete mpShader;
    }
    /// The context over `size` bytes of command memory and `vertexBytes` of dynamic vertex memory, in a
    /// scene of phase 2 on a 1280 x 720 target.
    cTrans& start(u32 size = 0x10000, u32 vertexBytes = 0x1000, u32 indexNum = 0x400) {
        mMemory.assign(size + 2 * kGuard, kGuardByte);
        mVertices.assign(vertexBytes, 0);
        mIndices.assign(indexNum, 0);
        u8* memory = mMemory.data() + kGuard;
        mTrans.setCommandMemory(memory, size, memory, nullptr, mVertices.data(), 0, vertexBytes, nullptr,
                                mIndices.data(), 0, indexNum);
        mTrans.resetScene(2, 0);
        mTrans.getBlock().mTargetWidth = 1280;
        mTrans.getBlock().mTargetHeight = 720;
        return mTrans;
    }
    /// The float4 a vector slot points at.
    ZeVector4 vector(u32 parameter) const {
        const auto* value = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(parameter));
        return value ? *value : ZeVector4();
    }
    template <class T>
    const T& record(u32 item) const {
        return *static_cast<const T*>(mTrans.getRecord(mTrans.getItems()[item]));
    }

    sShader* mpShader = nullptr;
    cTrans mTrans;
    std::vector<u8> mMemory;
    std::vector<u8> mVertices;
    std::vector<u16> mIndices;
};
