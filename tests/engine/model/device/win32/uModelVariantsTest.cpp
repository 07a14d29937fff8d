#include "ModelUnitTestSupport.h"
#include "ShaderTestPackage.h"
#include "ZePropertyTable.h"
#include "cMaterial.h"
#include "rShader.h"
#include "uModel2Light.h"
#include "uModelEdge.h"
#include "uModelPlaneClip.h"
#include "uModelSky.h"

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

    cTrans mTrans;
    std::vector<u8> mMemory;
};

}  // namespace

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
