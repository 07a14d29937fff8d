/*
 * Writes a small texture, a header-only render target and a one-primitive model into a temporary
 * folder, then loads effect data that names them and checks which references resolve. The fixture
 * creates the resource manager over that folder before it writes any file, and each test builds
 * its effect bytes in memory. Reference counts are the main evidence: they must rise with the
 * records that name a resource and return to zero on unload.
 */
#include "EffectFileBuilder.h"
#include "EffectResourceFixture.h"
#include "ModelBuilder.h"
#include "ModelTestSupport.h"
#include "RenderTestDevice.h"
#include "cTextureWriter.h"
#include "rEffect2D.h"
#include "rEffectList.h"
#include "rModel.h"
#include "rTexture.h"
#include "sResource.h"
#include "sShader.h"

#include <filesystem>
#include <fstream>

using namespace effect_test;

namespace {

/// A device with a resource manager whose folder holds a 4 x 4 texture, a 64 x 32 render target and a
/// model.
class EffectTextureRefs : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create(640, 480);
        reset();
        mpShader = new sShader();
        mpResources = new sResource();
        mpResources->setRootDirectory(mFolder.path().string().c_str());
        cTextureWriter writer(2, 21, 4, 4, 0, 1);
        // 4 x 4 texels at 4 bytes each give the 64 bytes of the single level.
        const std::vector<u8> texels(64, 0x40);
        writer.setLevel(0, 0, texels.data(), u32(texels.size()));
        const std::vector<u8> texture = writer.bytes();
        write("tex.tex", std::string(texture.begin(), texture.end()));
        rTexture::Header target;
        target.mMagic = rRenderTargetTexture::kMagic;
        target.mVersion = rTexture::kVersion;
        target.mKindEncode = 2;
        target.mFlags = rRenderTargetTexture::FlagRenderTarget;
        target.mLevelNum = 1;
        target.mImageNum = 1;
        target.mWidth = 64;
        target.mHeight = 32;
        target.mFormat = 21;
        // The file is the bare header with no texels after it; the 64 x 32 size is all the tests
        // read back from it.
        write("target.rtex", std::string(reinterpret_cast<const char*>(&target), sizeof(target)));
        ModelDesc model;
        model.mMaterials.push_back(modelMaterial(0x1234ABCD, 0, 2));
        model.mPrimitives.push_back(modelPrimitive(3, 0, 0, 4, 0, 3));
        model.mVertex[0].assign(4 * 32, 0);
        model.mIndices = {0, 1, 2, 3};
        write("model.mod", buildModel(model));
    }
    void TearDown() override {
        // Teardown runs in reverse order of SetUp, with the device of the base class last.
        delete mpResources;
        delete mpShader;
        RenderTest::TearDown();
    }

    void write(const std::string& file, const std::string& bytes) {
        // The name must contain a dot, and the first one splits it: "target.rtex" becomes name
        // "target" and extension "rtex". Effects refer to the name alone.
        const auto dot = file.find('.');
        effectWriteFile(mFolder.path(), file.substr(0, dot), file.substr(dot + 1), bytes);
    }
    s32 refCount(const ZeClassInfo& record, const char* name) {
        return effectRefCount(*mpResources, record, name);
    }

    sShader* mpShader = nullptr;
    sResource* mpResources = nullptr;
};

TEST_F(EffectTextureRefs, listsTakeTexturesRenderTargetsAndModels) {
    DataBlock data;
    // Three records of 16 bytes; the second word of each, at 4, 20 and 36, holds the type and the
    // offset of its 368-byte area.
    data.reserve(3 * 16);
    auto unit = [&](u32 type, const char* slot0, const char* slot1, const char* slot2, const char* model) {
        const u32 at = data.area(368);
        data.name(at + 96, slot0);
        data.name(at + 160, slot1);
        data.name(at + 224, slot2);
        data.name(at + 64, model);
        return recordWord(at, type);
    };
    data.put<u32>(4, unit(16, "target", "tex", "none", ""));
    data.put<u32>(16 + 4, unit(16, "none", "tex", "", ""));
    data.put<u32>(32 + 4, unit(5, "", "", "", "model"));
    auto* list = new rEffectList;
    ASSERT_TRUE(loadBytes(*list, buildList(data, 3, 0, 0, 60.0f)));
    const rEffectList::EffectListRefs& first = *list->getRefs(0);
    // Bit 2 marks slot 2, whose "none" has no file. 0x10000 appears only in this record, the one
    // that names a render target.
    EXPECT_EQ(first.mErrorFlags, 0x10000u | 0x4u);
    EXPECT_FLOAT_EQ(first.mTexelSize[0], 1.0f / 64);
    EXPECT_FLOAT_EQ(first.mTexelSize[1], 1.0f / 32);
    const rEffectList::EffectListRefs& second = *list->getRefs(1);
    // Only slot 0 fails here; the empty name in slot 2 sets no bit.
    EXPECT_EQ(second.mErrorFlags, 0x1u);
    // Slot 0 did not load, so the size comes from "tex" in slot 1: 1 / 4.
    EXPECT_FLOAT_EQ(second.mTexelSize[0], 0.25f);
    const rEffectList::EffectListRefs& third = *list->getRefs(2);
    EXPECT_EQ(third.mErrorFlags, 0u);
    EXPECT_EQ(third.mpAnim,
              mpResources->getResource(&rModel::sClassRecord, "model", sResource::RequestFindOnly));
    // The lookup above took a reference of its own, which would otherwise keep the model's count
    // above zero after the unload.
    mpResources->release(third.mpAnim);
    // Two records name "tex", and each holds its own reference.
    EXPECT_EQ(refCount(rTexture::sClassRecord, "tex"), 2);
    EXPECT_EQ(refCount(rRenderTargetTexture::sClassRecord, "target"), 1);
    list->unload();
    EXPECT_EQ(refCount(rTexture::sClassRecord, "tex"), 0);
    EXPECT_EQ(refCount(rModel::sClassRecord, "model"), 0);
    list->release();
}

TEST_F(EffectTextureRefs, twoDimensionalEffectsCountTheirRenderTargets) {
    DataBlock data;
    data.reserve(400);
    data.name(64, "target");
    data.name(192, "tex");
    auto* effect = new rEffect2D;
    ASSERT_TRUE(loadBytes(*effect, build2D(data, 0, 30.0f)));
    EXPECT_EQ(effect->getRenderTargetNum(), 1u);
    // The count is 1, yet the target answers to index 1 and not 0, so the count is no upper bound
    // for the index.
    EXPECT_EQ(effect->getRenderTarget(0), nullptr);
    EXPECT_NE(effect->getRenderTarget(1), nullptr);
    EXPECT_NE(effect->getTexture(0), nullptr);
    effect->unload();
    EXPECT_EQ(refCount(rRenderTargetTexture::sClassRecord, "target"), 0);
    effect->release();
}

}  // namespace
