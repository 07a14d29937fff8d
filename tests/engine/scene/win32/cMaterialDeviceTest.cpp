/*
 * Checks how standard and freeze materials treat their textures: the environment level offset
 * derived from a map, the samplers and scale constants that apply writes into the context's slots,
 * and a save and load in both file forms. The fixture starts a device, a resource system, a shader
 * system and a recording context for each test. Textures come either from files built in memory or
 * from the data folder by path; both kinds go into one list that is released before the systems
 * are deleted.
 */
#include "../MaterialTestSupport.h"
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "ZeMemoryStream.h"
#include "ZeSerializer.h"
#include "cMaterialStandard.h"
#include "cTextureWriter.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sShaderNames.h"

namespace {

/// Materials with textures on the device: the shader system's system textures from the program's data
/// folder, and textures loaded from written files.
class MaterialDeviceTest : public RenderTest {
protected:
    // The resource system gets its root folder before the shader system is made, because the
    // shader's system textures are read from that folder.
    void SetUp() override {
        RenderTest::SetUp();
        create(640, 480);
        reset();
        mpResources = new sResource();
        mpResources->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
        mMemory.assign(0x10000, 0);
        // Only command memory is supplied, with no vertex or index memory: the tests apply
        // materials and read slots but make no draw calls.
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
    }
    void TearDown() override {
        // The fixture holds one reference for each entry, so a texture listed twice must also have
        // been acquired twice. They are dropped while the shader and resource systems still exist.
        for (rTexture* texture : mTextures)
            texture->release();
        delete mpShader;
        delete mpResources;
        RenderTest::TearDown();
    }

    /// A texture of `levels` levels (a cube map when `cube`) with a colour range, loaded from its file.
    rTexture* load(bool cube, u32 size, u32 levels, const ZeVector4& range = {1.0f, 1.0f, 1.0f, 1.0f}) {
        cTextureWriter writer(cube ? 3 : 2, 21, size, size, 0, levels);
        writer.setRange(range.x, range.y, range.z, range.w);
        for (u32 image = 0; image < writer.getImageNum(); ++image) {
            for (u32 level = 0; level < levels; ++level) {
                // Every byte is 0x80, since the tests look at level counts, ranges and views and
                // not at the picture.
                const std::vector<u8> texels(writer.getLevelBytes(level), 0x80);
                writer.setLevel(image, level, texels.data(), u32(texels.size()));
            }
        }
        // The bytes stay in a local because the stream is given a pointer to them and must be able
        // to read it until load returns.
        std::vector<u8> bytes = writer.bytes();
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        auto* texture = new rTexture();
        EXPECT_TRUE(texture->load(stream));
        // Listed even when load fails, so that TearDown still releases it.
        mTextures.push_back(texture);
        return texture;
    }
    // The view's address as an integer, the form in which a sampler slot holds it.
    uintptr_t viewOf(const rTexture* texture) const {
        return reinterpret_cast<uintptr_t>(texture->getTexture()->getView());
    }
    // A vector slot holds the address of its value; a slot still at null gives a default vector
    // instead of being read through.
    ZeVector4 vector(u32 parameter) const {
        const auto* value = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(parameter));
        return value ? *value : ZeVector4();
    }

    sResource* mpResources = nullptr;
    sShader* mpShader = nullptr;
    cTrans mTrans;
    std::vector<u8> mMemory;
    std::vector<rTexture*> mTextures;
};

// At bias 7 the expected offset is the level count plus 1, so nine levels give 10. Bias 0 gives 0
// even with nine levels, and so does bias 3 with a single level.
TEST_F(MaterialDeviceTest, environmentLevelOffsetsComeFromTheMapOrTheDefaultCube) {
    // Read from the loaded cube, so the expected value in the last case follows the data file.
    const u32 defaultLevels = mpShader->getSysTexture(3)->getTexture()->getLevelCount();
    ASSERT_GE(defaultLevels, 1u);
    rTexture* nineLevels = load(true, 256, 9);
    rTexture* oneLevel = load(false, 4, 1);
    ASSERT_EQ(nineLevels->getTexture()->getLevelCount(), 9u);
    struct Case {
        const char* mpWhat;
        rTexture* mpMap;
        u32 mBias;
        f32 mLod;
    };
    const Case cases[] = {
        {"bias 0 with any map", nineLevels, 0, 0.0f},
        {"bias 7 with a nine-level cube", nineLevels, 7, 10.0f},
        {"bias 3 with one level", oneLevel, 3, 0.0f},
        {"bias 7 with the default cube", nullptr, 7, f32(defaultLevels + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        cMaterialStandard bySetter;
        bySetter.setMap(cMaterialStandard::MapEnv, c.mpMap);
        bySetter.setEnvMapBias(c.mBias);
        EXPECT_EQ(bySetter.getEnvMapLod(), c.mLod);
        // The same two values in the opposite order: the offset depends on both map and bias, so
        // each setter has to derive it afresh.
        cMaterialStandard byMap;
        byMap.setEnvMapBias(c.mBias);
        byMap.setMap(cMaterialStandard::MapEnv, c.mpMap);
        EXPECT_EQ(byMap.getEnvMapLod(), c.mLod) << "the map writer derives it again";
    }
}

TEST_F(MaterialDeviceTest, samplersTakeTheMapsOrTheSystemTextures) {
    // No maps are set yet, so each sampler checked here falls back to a system texture: 0 for
    // albedo, mask and screen, 1 for normal and 3 for environment.
    cMaterialStandard material;
    material.apply(&mTrans, 0);
    EXPECT_EQ(mTrans.getSlot(CvSamplerAlbedoMap), viewOf(mpShader->getSysTexture(0)));
    EXPECT_EQ(mTrans.getSlot(CvSamplerNormalMap), viewOf(mpShader->getSysTexture(1)));
    EXPECT_EQ(mTrans.getSlot(CvSamplerMaskMap), viewOf(mpShader->getSysTexture(0)));
    EXPECT_EQ(mTrans.getSlot(CvSamplerEnvironmentMap), viewOf(mpShader->getSysTexture(3)));
    EXPECT_EQ(mTrans.getSlot(CvSamplerScreenMap), viewOf(mpShader->getSysTexture(0)));

    rTexture* base = load(false, 4, 1, {0.5f, 2.0f, 1.0f, 0.75f});
    rTexture* light = load(false, 4, 1, {2.0f, 1.0f, 0.5f, 0.25f});
    rTexture* additional = load(false, 4, 1);
    material.setBaseMap(base);
    material.setBaseMapFactor(ZeVector4(2.0f, 2.0f, 2.0f, 1.0f));
    material.setMap(cMaterialStandard::MapLight, light);
    material.setMap(cMaterialStandard::MapAdditional, additional);
    material.setLightMapFactor(ZeVector3(1.0f, 2.0f, 3.0f));
    material.setLightMapScale(ZeVector3(2.0f, 2.0f, 2.0f));
    material.apply(&mTrans, 0);
    EXPECT_EQ(mTrans.getSlot(CvSamplerAlbedoMap), viewOf(base));
    EXPECT_EQ(mTrans.getSlot(CvSamplerLightMap), viewOf(light));
    EXPECT_EQ(mTrans.getSlot(CvSamplerAdditionalMap), viewOf(additional));
    // The additional map feeds two samplers, its own and the screen map's, in place of system
    // texture 0.
    EXPECT_EQ(mTrans.getSlot(CvSamplerScreenMap), viewOf(additional));
    // The texture's range times the factor: 0.5 * 2, 2 * 2, 1 * 2 and 0.75 * 1.
    EXPECT_TRUE(sameVector(vector(gCvBaseMapScale), ZeVector4(1.0f, 4.0f, 2.0f, 0.75f)));
    // Range times factor times scale: 2 * 1 * 2 = 4, 1 * 2 * 2 = 4 and 0.5 * 3 * 2 = 3. Factor and
    // scale have three components, so w is the range's own 0.25.
    EXPECT_TRUE(sameVector(vector(gCvLightMapScale), ZeVector4(4.0f, 4.0f, 3.0f, 0.25f)));
    // Applying the material also marks the base map as used under the current record index.
    EXPECT_EQ(base->getTexture()->getUseMark(cTrans::getRecordIndex()), 1u);
}

TEST_F(MaterialDeviceTest, standardAndFreezeMaterialsRoundTripThroughObjectFilesWithMapsByPath) {
    auto texture = [this](const char* path) {
        auto* map = static_cast<rTexture*>(
            mpResources->getResource(&rTexture::sClassRecord, path, sResource::RequestLoad));
        // The lambda returns a value, so it cannot use ASSERT_NE, which needs a void function.
        EXPECT_NE(map, nullptr) << path;
        mTextures.push_back(map);
        return map;
    };
    rTexture* black = texture("system\\texture\\NullBlack");
    rTexture* normal = texture("system\\texture\\NullNormal_NM");
    rTexture* cube = texture("system\\texture\\DefaultCube_CM");

    auto* standard = static_cast<cMaterialStandard*>(cMaterialStandard::sClassRecord.create());
    auto* freeze = static_cast<cMaterialFreeze*>(cMaterialFreeze::sClassRecord.create());
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(freeze, nullptr);
    // The freeze material is handled through its base class, so both receive the same shared
    // values.
    for (cMaterialStandard* material : {standard, static_cast<cMaterialStandard*>(freeze)}) {
        material->setBaseMap(black);
        material->setMap(cMaterialStandard::MapNormal, normal);
        material->setMap(cMaterialStandard::MapEnv, cube);
        material->setBaseMapFactor({0.5f, 0.25f, 1.0f, 0.75f});
        material->setTransparency(0.5f);
        material->setLightMapFactor({2.0f, 3.0f, 4.0f});
        material->setUVOffset({0.5f, 0.25f}, 2);
        material->setFresnelFactor(0.125f);
        // Each option is a digit with its own place value: 2 + 7 + 280 + 33600 = 33889.
        material->setPipeline(2 + 7 * 1 + 140 * 2 + 5600 * 6);
    }
    freeze->mSphereCenter = {1.0f, 2.0f, 3.0f};
    freeze->mSphereRadius = 4.0f;
    freeze->mSphereBandWidth = 0.5f;
    freeze->mTransmit = {0.1f, 0.2f, 0.3f, 0.4f};

    for (cMaterialStandard* source : {standard, static_cast<cMaterialStandard*>(freeze)}) {
        for (bool isBinary : {false, true}) {
            SCOPED_TRACE(std::string(source->getClassInfo()->getName()) + (isBinary ? " binary" : " XML"));
            ZeMemoryStream out;
            ZeSerializer writer;
            ASSERT_TRUE(isBinary ? writer.saveBinary(out, 1, source)
                                 : writer.saveXml(out, "Material", source))
                << writer.getError();
            // Reads the bytes just written, up to the writer's position, straight from the buffer
            // of out, which must therefore outlive this stream.
            ZeMemoryStream in(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
            ZeSerializer reader;
            ZeObject* loaded = isBinary ? reader.loadBinary(in, 1) : reader.loadXml(in, "Material");
            ASSERT_NE(loaded, nullptr) << reader.getError();
            // Stops on a wrong class, because the cast below does not check the type.
            ASSERT_EQ(loaded->getClassInfo(), source->getClassInfo());
            auto* copy = static_cast<cMaterialStandard*>(loaded);
            // Maps are compared by pointer: the path in the file must lead back to the texture
            // already loaded, which the fixture's reference keeps alive.
            EXPECT_EQ(copy->getBaseMap(), black);
            EXPECT_EQ(copy->getMap(cMaterialStandard::MapNormal), normal);
            EXPECT_EQ(copy->getMap(cMaterialStandard::MapEnv), cube);
            // A map that was never set must come back as null and not as a default texture.
            EXPECT_EQ(copy->getMap(cMaterialStandard::MapLight), nullptr);
            EXPECT_TRUE(sameVector(copy->getBaseMapFactor(), {0.5f, 0.25f, 1.0f, 0.75f}));
            // Values such as 0.5, 0.25 and 0.125 are exact in binary, so they can be compared
            // without a tolerance.
            EXPECT_EQ(copy->getTransparency(), 0.5f);
            EXPECT_EQ(copy->getLightMapFactor().z, 4.0f);
            EXPECT_EQ(copy->getUVOffset(2).x, 0.5f);
            EXPECT_EQ(copy->getUVOffset(2).y, 0.25f);
            EXPECT_EQ(copy->getFresnelFactor(), 0.125f);
            EXPECT_EQ(copy->getPipeline(), source->getPipeline()) << "the pipeline by its option names";
            EXPECT_EQ(copy->getTechnique(), source->getTechnique());
            // The cast gives null for a plain standard material, so the sphere and transmit values
            // are checked for the freeze material only.
            if (auto* frozen = zeCast<cMaterialFreeze>(copy)) {
                EXPECT_EQ(frozen->mSphereCenter.y, 2.0f);
                EXPECT_EQ(frozen->mSphereRadius, 4.0f);
                EXPECT_EQ(frozen->mSphereBandWidth, 0.5f);
                EXPECT_TRUE(sameVector(frozen->mTransmit, {0.1f, 0.2f, 0.3f, 0.4f}));
            }
            // Each of the four rounds, two materials in two formats, makes a new object that has
            // to be released here.
            copy->release();
        }
    }
    standard->release();
    freeze->release();
}

}  // namespace
