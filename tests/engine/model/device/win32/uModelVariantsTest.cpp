#include "ModelUnitTestSupport.h"
#include "ShaderTestPackage.h"
#include "ZePropertyTable.h"
#include "cMaterialStandard.h"
#include "cTransTexture.h"
#include "rShader.h"
#include "sShaderNames.h"
#include "uModel2Light.h"
#include "uModelEdge.h"
#include "uModelPlaneClip.h"
#include "uModelSky.h"

#include <cstring>
#include <memory>

namespace {

/// Two materials and two primitives, no joints.
ModelDesc twoMaterialModel() {
    ModelDesc d;
    d.mMaterials = {modelMaterial(0x1234ABCD, 0, 2), modelMaterial(0x1234ABCD, 0, 2)};
    d.mPrimitives = {modelPrimitive(3, 0, 0, 4, 0, 3), modelPrimitive(4, 1, 0, 4, 0, 3)};
    d.mVertex[0].assign(4 * 32, 0x22);
    d.mIndices = {0, 1, 2, 3};
    return d;
}

template <class T>
void expectVariantRecord() {
    SCOPED_TRACE(T::sClassRecord.getName());
    EXPECT_EQ(T::sClassRecord.getParent(), &uModel::sClassRecord);
    EXPECT_EQ(T::sClassRecord.getSlot(), ZeHeapSlot::Unit);
    EXPECT_EQ(T::sClassRecord.getAlignment(), 16u);
    ZeObject* object = T::sClassRecord.create();
    ASSERT_NE(object, nullptr);
    delete object;
}

bool samePlane(const ZeVector4& a, const ZeVector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

/// The sky's shader package (without techniques) in the data folder, and a render context over command
/// memory of its own.
class VariantTest : public ModelUnitTest {
protected:
    void SetUp() override {
        ModelUnitTest::SetUp();
        const std::vector<u8> package = shadertest::bytes(shadertest::W());
        writeFile("system\\cvshader\\CvMaterialSky", "bfx", std::string(package.begin(), package.end()));
        mMemory.assign(0x10000, 0);
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
    }

    /// A 4 x 4 texture with a colour range and an encoding code, loaded from its file; the caller owns a
    /// reference.
    rTexture* rangedTexture(const std::string& name, const ZeVector4& range, u32 encode = 0) {
        cTextureWriter writer(2, 21, 4, 4, 0, 1);
        writer.setRange(range.x, range.y, range.z, range.w);
        writer.setEncode(encode);
        const std::vector<u8> texels(64, 0x40);
        writer.setLevel(0, 0, texels.data(), u32(texels.size()));
        const std::vector<u8> bytes = writer.bytes();
        writeFile(name, "tex", std::string(bytes.begin(), bytes.end()));
        return load<rTexture>(name.c_str());
    }
    uintptr_t viewOf(const rTexture* texture) const {
        return reinterpret_cast<uintptr_t>(texture->getTexture()->getView());
    }
    ZeVector4 vector(u32 parameter) const {
        const auto* value = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(parameter));
        return value ? *value : ZeVector4(-1.0f, -1.0f, -1.0f, -1.0f);
    }
    /// A float parameter: its bits are the slot's value.
    f32 scalar(u32 parameter) const {
        const u32 bits = u32(mTrans.getSlot(parameter));
        f32 value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    u32 pass() const { return mTrans.getSelect() & cTrans::SelectPassMask; }
    u32 combination() const { return (mTrans.getSelect() >> cTrans::SelectVariantShift) & 0x1FFFFF; }

    cTrans mTrans;
    std::vector<u8> mMemory;
};

bool sameVariantVector(const ZeVector4& a, const ZeVector4& b) { return samePlane(a, b); }

TEST_F(VariantTest, classRecordsAndPublishedListsFollowTheirTables) {
    using P = ZeProperty;
    expectVariantRecord<uModel2Light>();
    expectVariantRecord<uModelSky>();
    expectVariantRecord<uModelPlaneClip>();
    expectVariantRecord<uModelEdge>();
    const u32 base = basePropertyCount<uModel>();
    auto rows = [base](ZeObject& unit, std::initializer_list<ZePropertyRow> table) {
        ZePropertyList list;
        unit.registerProperties(list);
        expectPropertyRows(list, base, table);
    };
    uModel2Light twoLight;
    rows(twoLight, {{"LightMap Animation", P::TypeGroup, 6}, {"mBlendRate", P::TypeF32, 0}});
    uModelSky sky;
    rows(sky, {{"BaseMaps", P::TypeGroup, 6}, {"mpBaseMap", kZeResourceRow, 0xA0}, {"mLerp", P::TypeF32, 0}});
    uModelPlaneClip clip;
    rows(clip, {{"ClipPlane", P::TypeGroup, 6},
                {"mEnableClip", P::TypeBool, 0},
                {"mPlaneNormal", P::TypeVector3, 0x80},
                {"mPlaneOffset", P::TypeVector3, 0x80}});
    uModelEdge edge;
    rows(edge, {{"EdgeInfo", P::TypeGroup, 6},
                {"mEdgeType", P::TypeU32, 0},
                {"SrcBlend", P::TypeU32, 0x80},
                {"DstBlend", P::TypeU32, 0x80},
                {"BlendOp", P::TypeU32, 0x80},
                {"mEdgeWidth", P::TypeF32, 0},
                {"mEdgeFactor", P::TypeVector4, 0},
                {"mEdgeColor", P::TypeVector4, 0},
                {"EdgeParts", P::TypeGroup, 2},
                {"AllOn", P::TypeEvent32, 0x0A},
                {"AllOff", P::TypeEvent32, 0x0A},
                {"EdgeParts", P::TypeBool, 0xA0}});
    EXPECT_EQ(edge.mEdgeType, 1u);
    EXPECT_EQ(edge.mEdgeWidth, 0.5f);
    EXPECT_EQ(edge.mEdgeColor.x, 0.5f);
    EXPECT_EQ(edge.mEdgeFactor.y, 1.0f);
    EXPECT_EQ(clip.getPlaneNormal().y, 1.0f);
}

TEST_F(VariantTest, edgeBlendSettingsAreLimitedAndGiveTheirCodes) {
    struct Case {
        const char* mName;
        s64 mSrc, mDst, mOp;  // -1: left at its default
        u32 mCode;
    } const cases[] = {
        {"defaults: ordinary alpha blending", -1, -1, -1, 0x02A20625},
        {"one, one, add", 1, 1, 0, 0x02A20222},
        {"out of range: limited to 10, 10 and 4", 31, 200, 7, 0x02A20BAB},
        {"the largest numbers", 10, 0, 4, 0x02A201AB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        uModelEdge edge;
        ZePropertyList list;
        edge.registerProperties(list);
        if (c.mSrc >= 0)
            list.find("SrcBlend")->setU32(u32(c.mSrc));
        if (c.mDst >= 0)
            list.find("DstBlend")->setU32(u32(c.mDst));
        if (c.mOp >= 0)
            list.find("BlendOp")->setU32(u32(c.mOp));
        EXPECT_EQ(edge.getBlendCode(), c.mCode);
    }
    uModelEdge edge;
    edge.setDstBlend(0xFFFFFFFF);
    EXPECT_EQ(edge.getSrcBlend(), 4u) << "a setter stores only its field";
    EXPECT_EQ(edge.getBlendOp(), 0u);
    EXPECT_EQ(edge.mEdgeBlend, 4u | 10u << 8);

    ZePropertyList list;
    edge.registerProperties(list);
    const ZeProperty* parts = list.findTyped("EdgeParts", ZeProperty::TypeBool);
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->getCount(), 128u);
    EXPECT_TRUE(edge.isEdgePart(0) && edge.isEdgePart(511)) << "all parts by default";
    list.find("AllOff")->callEvent();
    for (u32 part = 0; part < uModel::kPartMax; ++part)
        ASSERT_FALSE(edge.isEdgePart(part)) << part;
    edge.setEdgePart(37, true);
    EXPECT_EQ(edge.mEdgeParts[1], 1u << 5);
    list.find("AllOn")->callEvent();
    EXPECT_EQ(edge.mEdgeParts[15], 0xFFFFFFFFu);
}

TEST_F(VariantTest, clipPlanesFollowTheUnitAndAreRestoredAfterTheDraw) {
    uModelPlaneClip clip;
    ZePropertyList list;
    clip.registerProperties(list);
    list.find("mPlaneNormal")->setVector4(ZeVector4(0, 2, 0, 0));
    EXPECT_TRUE(samePlane(clip.getClipPlane(), ZeVector4(0, 1, 0, 0))) << "normalised";

    clip.setPos(ZeVector3(0, 100, 0));
    clip.move();
    EXPECT_TRUE(samePlane(clip.getClipPlane(), ZeVector4(0, 1, 0, 0))) << "without clipping the plane stays";
    clip.mEnableClip = true;
    clip.move();
    EXPECT_TRUE(samePlane(clip.getClipPlane(), ZeVector4(0, 1, 0, -100)));

    // The offset is not rotated with the unit; a short normal is kept as given, with its distance.
    clip.setQuat(ZeQuaternion(0, 0, 1, 0));
    clip.move();
    clip.setPlaneOffset(ZeVector3(0, 5, 0));
    EXPECT_TRUE(samePlane(clip.getClipPlane(), ZeVector4(0, 1, 0, -105)));
    clip.setPlaneNormal(ZeVector3(1e-8f, 0, 0));
    EXPECT_TRUE(samePlane(clip.getClipPlane(), ZeVector4(1e-8f, 0, 0, -105)));

    const cTrans::Stream& stream = mTrans.getBlock().mStream;
    for (const bool wasEnabled : {false, true}) {
        SCOPED_TRACE(wasEnabled);
        mTrans.setClipPlane(ZeVector4(0, 0, 1, 7));
        mTrans.setClipPlaneEnable(wasEnabled);
        clip.draw(&mTrans);
        EXPECT_TRUE(samePlane(stream.mClipPlane, ZeVector4(0, 0, 1, 7)));
        EXPECT_EQ(stream.mClip & 1, wasEnabled ? 1u : 0u);
    }
}

TEST_F(VariantTest, clipPlanesHoldDuringTheDrawOfTheirModel) {
    // Captures the clip parameter and the stream's clip bit when the colour path binds a material.
    struct ClipProbe : uModelPlaneClip {
        void applyMaterial(cTrans* context, cMaterial* material) override {
            uModelPlaneClip::applyMaterial(context, material);
            const auto* plane = reinterpret_cast<const ZeVector4*>(context->getSlot(gCvClipPlane));
            mPlanes.push_back(plane ? *plane : ZeVector4(-1.0f, -1.0f, -1.0f, -1.0f));
            mEnabled.push_back((context->getBlock().mStream.mClip & 1) != 0);
        }
        std::vector<ZeVector4> mPlanes;
        std::vector<bool> mEnabled;
    };
    rModel* model = nullptr;
    writeFile("model\\clip", "mod", buildModel(twoMaterialModel()));
    model = load<rModel>("model\\clip");
    ASSERT_NE(model, nullptr);
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        ClipProbe clip;
        clip.setModel(model);
        clip.getRenderInfo().setVFCullLevel(0);
        clip.mEnableClip = enabled;
        clip.setPos(ZeVector3(0, 100, 0));
        clip.move();
        mTrans.resetScene(2, 0);
        mTrans.getBlock().setPassKind(cTrans::Block::PassReflection);  // a colour pass
        const ZeVector4 before = vector(gCvClipPlane);
        clip.draw(&mTrans);
        ASSERT_FALSE(clip.mPlanes.empty());
        for (u32 i = 0; i < clip.mPlanes.size(); ++i) {
            EXPECT_EQ(bool(clip.mEnabled[i]), enabled);
            EXPECT_TRUE(samePlane(clip.mPlanes[i], enabled ? ZeVector4(0, 1, 0, -100) : before));
        }
        if (enabled) {
            EXPECT_TRUE(samePlane(vector(gCvClipPlane), ZeVector4(0, 0, 0, 1)))
                << "clipping off after the draw";
        }
    }
    model->release();
}

TEST_F(VariantTest, skyMaterialsTakeTheHighestSolidPriorityAndItsBaseMapsAreHeld) {
    rModel* model = loadModel("stage\\sky", twoMaterialModel());
    ASSERT_NE(model, nullptr);
    writeTexture("sky\\day", 0x40);
    writeTexture("sky\\night", 0x80);
    rTexture* day = load<rTexture>("sky\\day");
    rTexture* night = load<rTexture>("sky\\night");
    ASSERT_TRUE(day && night);
    {
        uModelSky sky;
        EXPECT_EQ(sky.getSkyTechnique(), mpShader->getTechnique("tCvMaterialSky"));
        EXPECT_STREQ(mpShader->getTechniqueDesc(sky.getSkyTechnique()).mpName, "tCvMaterialSky");
        EXPECT_EQ(refCount<rShader>("system\\cvshader\\CvMaterialSky"), 1) << "the sky keeps its shaders";
        sky.setModel(model);
        ASSERT_EQ(sky.getMaterialNum(), 2u);
        for (u32 update = 0; update < 3; ++update) {
            sky.getMaterial(0)->setSolidPriority(update);
            sky.getMaterial(1)->setSolidPriority(1);
            if (update == 2)
                sky.move();
            else
                sky.updateWorldMatrix();
            EXPECT_EQ(sky.getMaterial(0)->getSolidPriority(), 3u);
            EXPECT_EQ(sky.getMaterial(1)->getSolidPriority(), 3u);
        }

        ZePropertyList list;
        sky.registerProperties(list);
        ZeProperty* maps = list.find("mpBaseMap");
        ASSERT_NE(maps, nullptr);
        EXPECT_EQ(maps->getCount(), 2u);
        sky.setBaseMap0(day);
        sky.setBaseMap0(day);
        sky.setBaseMap1(night);
        EXPECT_EQ(refCount<rTexture>("sky\\day"), 2);
        sky.setBaseMap1(day);
        EXPECT_EQ(refCount<rTexture>("sky\\night"), 1) << "the replaced map is released";
        EXPECT_EQ(sky.getBaseMap(1), day);
    }
    EXPECT_EQ(refCount<rTexture>("sky\\day"), 1) << "the unit releases its maps";
    EXPECT_EQ(refCount<rShader>("system\\cvshader\\CvMaterialSky"), 0);
    day->release();
    night->release();
    model->release();
}

TEST_F(VariantTest, twoFrameLightMapsBindBothFramesAndSelectTheirCombination) {
    rTexture* first = rangedTexture("map\\first", ZeVector4(2, 4, 0.5f, 1));
    rTexture* shadow = rangedTexture("map\\shadow", ZeVector4(1, 1, 1, 1));
    ASSERT_TRUE(first && shadow);
    auto* lightMap = new r2Texture;
    lightMap->setTextures(first, nullptr);
    auto* shadowMap = new r2Texture;
    shadowMap->setTextures(shadow, first);
    auto* material = new cMaterialStandard;
    material->setTechnique(5);
    material->setLightMapFactor(ZeVector3(0.5f, 0.25f, 2.0f));
    material->setMap(cMaterialStandard::MapLight, lightMap);
    const u8 fragments[] = {2, 1, 3, 0, 1};
    for (u32 i = 0; i < 5; ++i)
        material->setFragment(fragments[i], i);

    uModel2Light unit;
    unit.mBlendRate = 0.75f;
    const uintptr_t nullWhite = viewOf(mpShader->getSysTexture(0));
    unit.applyMaterial(&mTrans, material);
    EXPECT_EQ(mTrans.getSlot(CvSamplerLightMap), viewOf(first));
    EXPECT_TRUE(sameVariantVector(vector(gCvLightMapScale), ZeVector4(1, 1, 1, 0)))
        << "f x s x the colour factor";
    EXPECT_EQ(mTrans.getSlot(CvSamplerLightMap2), nullWhite) << "a missing second frame";
    EXPECT_TRUE(sameVariantVector(vector(gCvLightMapScale2), ZeVector4(0.5f, 0.25f, 2.0f, 0)));
    EXPECT_EQ(scalar(gCvLightMapLerps), 0.75f);
    EXPECT_EQ(mTrans.getTechnique(), 5u);
    EXPECT_EQ(pass(), 0u);
    EXPECT_EQ(combination(), 2u + 7 * 1 + 35 * 3 + 700 * 3 + 5600 * 1);

    material->setMap(cMaterialStandard::MapShadow, shadowMap);
    unit.applyMaterial(&mTrans, material);
    EXPECT_EQ(combination(), 2u + 7 * 1 + 35 * 3 + 700 * 4 + 5600 * 1)
        << "L = 4 with a two-texture shadow map";
    EXPECT_EQ(mTrans.getSlot(CvSamplerShadowMap), viewOf(shadow));
    EXPECT_EQ(mTrans.getSlot(CvSamplerShadowMap2), viewOf(first));

    // Fragment 4 at 0, or a plain light map, shades exactly like the material alone.
    for (const bool plainMap : {false, true}) {
        SCOPED_TRACE(plainMap);
        material->setMap(cMaterialStandard::MapLight, plainMap ? first : lightMap);
        material->setFragment(plainMap ? 1 : 0, 4);
        cTrans alone;
        std::vector<u8> memory(0x10000, 0);
        alone.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0,
                               nullptr, nullptr, 0, 0);
        alone.resetScene(2, 0);
        material->apply(&alone, 0);
        mTrans.resetScene(2, 0);
        unit.applyMaterial(&mTrans, material);
        EXPECT_EQ(mTrans.getSelect(), alone.getSelect());
        EXPECT_EQ(mTrans.getTechnique(), alone.getTechnique());
        for (u32 parameter :
             {u32(CvSamplerLightMap), u32(CvSamplerLightMap2), u32(gCvLightMapLerps), u32(gCvLightMapScale2)})
            EXPECT_EQ(mTrans.getSlot(parameter) != 0, alone.getSlot(parameter) != 0) << parameter;
    }
    material->release();
    lightMap->release();
    shadowMap->release();
    first->release();
    shadow->release();
}

TEST_F(VariantTest, skyMaterialsTakeTheSkyTechniqueWithAVariantByTheBaseMapEncodings) {
    rTexture* plain = rangedTexture("sky\\plain", ZeVector4(2, 2, 2, 1));
    rTexture* encoded = rangedTexture("sky\\encoded", ZeVector4(4, 1, 0.5f, 1), 2);
    ASSERT_TRUE(plain && encoded);
    auto* material = new cMaterialStandard;
    material->setLightMapScale(ZeVector3(2, 2, 2));
    material->setLightMapFactor(ZeVector3(0.5f, 1, 0.25f));
    material->setBaseMapFactor(ZeVector4(1, 1, 1, 0.5f));
    struct Case {
        rTexture* mpMap0;
        rTexture* mpMap1;
        u32 mVariant;
    } const cases[] = {
        {nullptr, nullptr, 0}, {encoded, plain, 1}, {plain, encoded, 2}, {encoded, encoded, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mVariant);
        uModelSky sky;
        sky.mLerp = 0.25f;
        sky.setBaseMap0(c.mpMap0);
        sky.setBaseMap1(c.mpMap1);
        mTrans.resetScene(2, 0);
        const uintptr_t secondBefore = mTrans.getSlot(CvSamplerAlbedoMap2);
        sky.applyMaterial(&mTrans, material);
        EXPECT_EQ(mTrans.getTechnique(), sky.getSkyTechnique());
        EXPECT_EQ(pass(), c.mVariant);
        EXPECT_EQ(combination(), 0u);
        EXPECT_EQ(scalar(gCvLightMapLerps), 0.25f);
        EXPECT_EQ(scalar(gCvBlendFactor), 0.5f) << "without a model: the factor's w x 1";
        const ZeVector4 s(1, 2, 0.5f, 0);
        if (!c.mpMap0) {
            EXPECT_TRUE(sameVariantVector(vector(gCvLightMapScale), s)) << "no base map: the plain scale";
            EXPECT_TRUE(sameVariantVector(vector(gCvLightMapScale2), s));
            EXPECT_EQ(mTrans.getSlot(CvSamplerAlbedoMap2), secondBefore)
                << "a missing base map binds nothing";
            continue;
        }
        const ZeVector4 c0 = c.mpMap0->getTexture()->getRange(), c1 = c.mpMap1->getTexture()->getRange();
        EXPECT_TRUE(
            sameVariantVector(vector(gCvLightMapScale), ZeVector4(s.x * c0.x, s.y * c0.y, s.z * c0.z, 0)));
        EXPECT_TRUE(
            sameVariantVector(vector(gCvLightMapScale2), ZeVector4(s.x * c1.x, s.y * c1.y, s.z * c1.z, 0)));
        EXPECT_EQ(mTrans.getSlot(CvSamplerAlbedoMap), viewOf(c.mpMap0));
        EXPECT_EQ(mTrans.getSlot(CvSamplerAlbedoMap2), viewOf(c.mpMap1));
    }

    // The blend factor takes the transparency of the model's first material.
    rModel* model = loadModel("stage\\sky2", twoMaterialModel());
    ASSERT_NE(model, nullptr);
    {
        uModelSky sky;
        sky.setModel(model);
        sky.getMaterial(0)->setTransparency(0.5f);
        sky.applyMaterial(&mTrans, material);
        EXPECT_EQ(scalar(gCvBlendFactor), 0.25f);
    }
    model->release();
    material->release();
    plain->release();
    encoded->release();
}

TEST_F(ModelUnitTest, theEnginePackagesHoldTheFurAndSkyTechniques) {
    struct Case {
        const char* name;
        u32 passes;
    };
    const Case cases[] = {{"tCvMaterialFur", 2}, {"tCvFilterI2GFur", 2}};
    for (const Case& c : cases) {
        const u32 index = mpShader->getTechnique(c.name);
        ASSERT_NE(mpShader->getTechniqueHandle(index), nullptr) << c.name;
        EXPECT_EQ(mpShader->getTechniqueDesc(index).getPassNum(), c.passes) << c.name;
    }
    uModelSky sky;
    ASSERT_NE(sky.getSkyShader(), nullptr);
    ASSERT_NE(mpShader->getTechniqueHandle(sky.getSkyTechnique()), nullptr);
    EXPECT_EQ(mpShader->getTechniqueDesc(sky.getSkyTechnique()).getPassNum(), 4u);
}

}  // namespace
