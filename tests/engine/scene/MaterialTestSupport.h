#pragma once
// Materials over a recording context: a shader system whose material techniques come from a package with
// six fragments (skin first with seven options and stride 1, the next with stride 7), and the resource
// manager that publishes the "resource" property type.
#include "ShaderTestPackage.h"
#include "TransTestSupport.h"
#include "ZeHeapAllocator.h"
#include "rShader.h"
#include "sResource.h"

#include <memory>

/// Component-wise equality, with both vectors in the message.
inline testing::AssertionResult sameVector(const ZeVector4& actual, const ZeVector4& expected) {
    if (actual.x == expected.x && actual.y == expected.y && actual.z == expected.z && actual.w == expected.w)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") instead of ("
           << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

class MaterialTest : public TransTest {
protected:
    void SetUp() override {
        TransTest::SetUp();
        mpSavedResource = zeGetSlot(ZeHeapSlot::Resource);
        zeSetSlot(ZeHeapSlot::Resource, &mResourceHeap);
        mpResources = std::make_unique<sResource>();
        shadertest::W writer;
        writer.mTechniques.push_back(technique("tCvMaterialStandard"));
        writer.mTechniques.push_back(technique("tCvMaterialFreeze"));
        std::vector<u8> bytes = shadertest::bytes(writer);
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        mpPackage = new rShader();
        ASSERT_TRUE(mpPackage->load(stream));
    }
    void TearDown() override {
        delete mpPackage;
        mpResources.reset();
        zeSetSlot(ZeHeapSlot::Resource, mpSavedResource);
        TransTest::TearDown();
    }

    /// "Skin" S0-S6, "Detail" NONE/ONE/TWO/THREE, "Mask" OFF/ON, "DetailMode" NONE/MAP/SCREEN, "Fog" OFF/ON
    /// and "Screen" with SCREENMAP at 6 (its other names repeat "ON" and "OFF" of the earlier fragments).
    static shadertest::W::Technique technique(const char* name) {
        shadertest::W::Technique technique;
        technique.mHash = sShader::hashName(name);
        technique.mOptions = {{"Skin", 0, {"S0", "S1", "S2", "S3", "S4", "S5", "S6"}},
                              {"Detail", 0, {"NONE", "ONE", "TWO", "THREE"}},
                              {"Mask", 0, {"OFF", "ON"}},
                              {"DetailMode", 0, {"NONE", "MAP", "SCREEN"}},
                              {"Fog", 0, {"OFF", "ON"}},
                              {"Screen", 0, {"A", "B", "C", "D", "ON", "F", "SCREENMAP"}}};
        technique.setOptionStrides();
        technique.mCombinations.assign(technique.mPipelineNum, shadertest::W::combination(0, 0));
        technique.mShaders[shadertest::W::StageVertex].push_back(shadertest::vertexShader({1, 2, 3, 4}));
        technique.mShaders[shadertest::W::StagePixel].push_back(shadertest::pixelShader({5, 6, 7, 8}));
        return technique;
    }
    /// The pipeline number of the six selections.
    static u32 pipeline(u32 skin, u32 detail, u32 mask, u32 detailMode, u32 fog, u32 screen) {
        return skin + 7 * (detail + 4 * (mask + 2 * (detailMode + 3 * (fog + 2 * screen))));
    }

    ZeHeapAllocator mResourceHeap{"Resource", 3, 0x400000};
    ZeAllocator* mpSavedResource = nullptr;
    std::unique_ptr<sResource> mpResources;
    rShader* mpPackage = nullptr;
};
