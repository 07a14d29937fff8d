#pragma once
// Model draws over a recording context with the freeze technique: the model of two primitives, the scene
// set-up and the recorded draws.
#include "ModelUnitTestSupport.h"
#include "ShaderTestPackage.h"
#include "ZeProperty.h"
#include "cMaterialStandard.h"
#include "rShader.h"
#include "sShaderNames.h"

#include <cstring>
#include <memory>
#include <vector>

/// Two joints and two primitives of four indices each that never batch: 0 of material 0, 1 of material 1.
inline ModelDesc twoPrimitives() {
    ModelDesc d;
    addJointPair(d, 5.0f);
    const u32 technique = sShader::hashName("tCvMaterialStandard");
    d.mMaterials = {modelMaterial(technique, 0, 0), modelMaterial(technique, 0, 0)};
    for (u32 p = 0; p < 2; ++p)
        d.mPrimitives.push_back(modelPrimitive(u16(p), u16(p), 4 * p, 4, u16(4 * p), u16(4 * p + 3)));
    d.mPrimitives[1].mBatch = 0;
    d.mVertex[0].assign(8 * 32, 0x11);
    d.mIndices.assign(8, 0);
    d.mVertexNum = 8;
    d.mSphere[3] = 10.0f;
    return d;
}

struct Drawn {
    u32 mStartIndex;
    u32 mBlend, mDrawState;
    bool operator==(const Drawn&) const = default;
};

inline ZeVector4 vectorAt(const cTrans& trans, u32 parameter) {
    const auto* value = reinterpret_cast<const ZeVector4*>(trans.getSlot(parameter));
    return value ? *value : ZeVector4(-9.0f, -9.0f, -9.0f, -9.0f);
}

inline void expectVector(const ZeVector4& actual, const ZeVector4& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-6f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-6f) << what;
}

inline f32 floatAt(const cTrans& trans, u32 parameter) {
    const u32 bits = u32(trans.getSlot(parameter));
    f32 value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

/// A recording context with the standard, depth and freeze techniques over test byte code, the freeze one
/// with the model materials' first three fragments (7, 5 and 5 choices), and the model of two primitives.
class FreezeDrawTest : public ModelContextTest {
protected:
    void SetUp() override {
        ModelContextTest::SetUp();
        shadertest::W writer;
        writer.mTechniques.push_back(
            shadertest::technique("tCvMaterialStandard", 1, {1, 2, 3, 4}, {5, 6}, {7, 8}));
        writer.mTechniques.push_back(
            shadertest::technique("tCvMaterialZPass", 4, {1, 2, 3, 4}, {5, 6}, {7, 8}));
        shadertest::W::Technique freeze =
            shadertest::technique("tCvMaterialFreeze", 1, {1, 2, 3, 4}, {5, 6}, {7, 8});
        freeze.mOptions = {{"Skin", 0, {"S0", "S1", "S2", "S3", "S4", "S5", "S6"}},
                           {"Bump", 0, {"B0", "B1", "B2", "B3", "B4"}},
                           {"Detail", 0, {"D0", "D1", "D2", "D3", "D4"}}};
        freeze.setOptionStrides();
        freeze.mCombinations.clear();
        for (u32 pipeline = 0; pipeline < freeze.mPipelineNum; ++pipeline)
            freeze.mCombinations.push_back(shadertest::W::combination(0, pipeline % 2));
        writer.mTechniques.push_back(freeze);
        std::vector<u8> bytes = shadertest::bytes(writer);
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        mpPackage = new rShader();
        ASSERT_TRUE(mpPackage->load(stream));
        mpModel = loadModel("model\\coated", twoPrimitives());
        ASSERT_NE(mpModel, nullptr);
    }
    void TearDown() override {
        cResource::replaceRef(mpModel);
        delete mpPackage;
        ModelContextTest::TearDown();
    }
    /// A new scene of pass kind `kind` over a 640 x 480 viewport.
    void newScene(u32 kind) {
        mTrans.resetScene(2, 0);
        cTrans::Block& block = mTrans.getBlock();
        block.mDepthScale = 1.0f;
        block.mFlags = (block.mFlags & ~0xFFu) | kind;
        block.mViewportRect = {0, 0, 640, 480};
    }
    std::vector<Drawn> drawn(u32 from) const {
        std::vector<Drawn> items;
        for (u32 i = from; i < mTrans.getTagNum(); ++i) {
            const auto* header =
                static_cast<const cTrans::DrawHeader*>(mTrans.getRecord(mTrans.getItems()[i]));
            if (header->mType != cTrans::CommandDrawIndexed)
                continue;
            const auto* record = static_cast<const cTrans::DrawRecord*>(header);
            items.push_back({record->mStartIndex, header->mBlend, header->mDrawState});
        }
        return items;
    }
    std::vector<u32> drawnIndices(u32 from) const {
        std::vector<u32> indices;
        for (const Drawn& d : drawn(from))
            indices.push_back(d.mStartIndex);
        return indices;
    }

    /// A freeze material of variants (2, 1, 1) and transparency 0.5 as material 1 of `unit`.
    static void setFreezeMaterial(uModel& unit) {
        auto* freeze = new cMaterialFreeze();
        freeze->setFragment(2, 0);
        freeze->setFragment(1, 1);
        freeze->setFragment(1, 2);
        freeze->setTransparency(0.5f);
        ZePropertyList list;
        unit.registerProperties(list);
        ZeProperty* materials = list.find("mpMaterial");
        materials->setIndex(1);
        materials->setObject(freeze);
        freeze->release();
    }

    rShader* mpPackage = nullptr;
};

/// The freeze draws of a unit of class `T` on the model, which goes before the model.
template <class T>
class FreezeUnitTest : public FreezeDrawTest {
protected:
    void TearDown() override {
        mpUnit.reset();
        FreezeDrawTest::TearDown();
    }
    /// A new unit of `T` on the model, never culled, its world matrix made.
    T& newUnit() {
        mpUnit = std::make_unique<T>();
        mpUnit->setModel(mpModel);
        mpUnit->getRenderInfo().setVFCullLevel(0);
        mpUnit->updateWorldMatrix();
        return *mpUnit;
    }

    std::unique_ptr<T> mpUnit;
};
