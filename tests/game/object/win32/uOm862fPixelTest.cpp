#include "../OmTestRig.h"
#include "ZeMemory.h"
#include "sCamera.h"
#include "sShaderNames.h"
#include "uCamera.h"
#include "uOm862f.h"

#include <cstring>

namespace {

constexpr u16 kHalfZero = 0x0000, kHalfOne = 0x3C00;
constexpr f32 kHalfSize = 100.0f;  // of the squares
constexpr f32 kViewHalf = 200.0f;  // of the view, in both directions

void put(std::string& bytes, const void* data, size_t size) {
    bytes.append(static_cast<const char*>(data), size);
}

/// Two squares over each other facing +z, of the vertex kind without joints: part 0 of material 0 over
/// "texture\white", part 1 of material 1 over "texture\red".
ModelDesc twoParts() {
    ModelDesc d;
    d.mTextures = {"texture\\white", "texture\\red"};
    for (u32 i = 0; i < 2; ++i) {
        cModelData::Material material =
            modelMaterial(sShader::hashName("tCvMaterialStandard"), 2, 2, {i + 1});
        material.mBaseMapAlpha = 1.0f;
        material.mFresnelFactor = 0.0f;
        d.mMaterials.push_back(material);
        const u16 first = u16(4 * i);
        cModelData::Primitive primitive = modelPrimitive(u16(i), u16(i), first, 4, first, first + 3, 1);
        primitive.mStride[1] = 4;
        d.mPrimitives.push_back(primitive);
        cModelData::Bound bound = {};
        const f32 sphere[4] = {0.0f, 0.0f, 0.0f, 2.0f * kHalfSize};
        const f32 min[3] = {-kHalfSize, -kHalfSize, 0.0f}, max[3] = {kHalfSize, kHalfSize, 0.0f};
        std::memcpy(bound.mSphere, sphere, sizeof(sphere));
        std::memcpy(bound.mMin, min, sizeof(min));
        std::memcpy(bound.mMax, max, sizeof(max));
        for (u32 k = 0; k < 3; ++k)
            bound.mObb[k][k] = 1.0f;
        bound.mObb[3][3] = 1.0f;
        bound.mExtent[0] = bound.mExtent[1] = kHalfSize;
        d.mBounds.push_back(bound);
        const f32 corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
        for (const auto& corner : corners) {
            std::string vertex;
            const f32 position[3] = {corner[0] * kHalfSize, corner[1] * kHalfSize, 0.0f};
            put(vertex, position, sizeof(position));
            const u8 normal[4] = {0x80, 0x80, 0xFF, 0xFF}, tangent[4] = {0xFF, 0x80, 0x80, 0xFF};
            put(vertex, normal, 4);
            put(vertex, tangent, 4);
            const u16 uv[6] = {
                corner[0] < 0 ? kHalfZero : kHalfOne, corner[1] > 0 ? kHalfZero : kHalfOne, 0, 0, 0, 0};
            put(vertex, uv, sizeof(uv));
            d.mVertex[0].insert(d.mVertex[0].end(), vertex.begin(), vertex.end());
            const u16 fourth[2] = {0, 0};
            d.mVertex[1].insert(d.mVertex[1].end(), reinterpret_cast<const u8*>(fourth),
                                reinterpret_cast<const u8*>(fourth) + sizeof(fourth));
            d.mIndices.push_back(u16(d.mIndices.size()));
        }
    }
    d.mVertexNum = 8;
    d.mLightGroup = 3;
    const f32 sphere[4] = {0.0f, 0.0f, 0.0f, 2.0f * kHalfSize};
    const f32 lo[3] = {-kHalfSize, -kHalfSize, 0.0f}, hi[3] = {kHalfSize, kHalfSize, 0.0f};
    std::memcpy(d.mSphere, sphere, sizeof(sphere));
    std::memcpy(d.mBoxMin, lo, sizeof(lo));
    std::memcpy(d.mBoxMax, hi, sizeof(hi));
    return d;
}

/// The prop lit by a constant ambient light of 1 in every channel.
class LitOm862f : public uOm862f {
    ZE_CLASS(LitOm862f, uOm862f)
public:
    void applyMaterial(cTrans* ctx, cMaterial* material) override {
        uOm862f::applyMaterial(ctx, material);
        ctx->setArray(gCvSHc, 7, mAmbient);
    }
    ZeVector4 mAmbient[7] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {}, {}, {}, {}};
};

ZE_CLASS_DEFINE(LitOm862f, uOm862f, Unit)

/// Looks down -z at `mCentre` from 1000 away with a parallel projection of 200 each way.
class FlatCamera : public uCamera {
    ZE_CLASS(FlatCamera, uCamera)
public:
    ZeMatrix* getViewMatrix(ZeMatrix* out) const override {
        out->setLookAt(mCentre + ZeVector3(0.0f, 0.0f, 1000.0f), mCentre, {0.0f, 1.0f, 0.0f});
        return out;
    }
    ZeMatrix* getProjMatrix(ZeMatrix* out) const override {
        *out = ZeMatrix::identity();
        out->m[0][0] = out->m[1][1] = 1.0f / kViewHalf;
        out->m[2][2] = -1.0f / 1999.0f;
        out->m[3][2] = -1.0f / 1999.0f;
        return out;
    }
    ZeVector3 mCentre;
};

ZE_CLASS_DEFINE(FlatCamera, uCamera, Unit)

struct Rgb {
    s32 r, g, b;
};

s32 distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

/// The prop on the device in the main object's camera: frames of its move and the shown centre pixel.
class Om862fPixelTest : public OmTestRig {
protected:
    void SetUp() override {
        gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str());
        set("GRAPHICS", "HDR", "LOW");
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        sCamera::spInstance->setCamera(0, &mCameraUnit);
        writeColourMap("texture\\white", {255, 255, 255, 255});
        writeColourMap("texture\\red", {255, 0, 0, 255});
        writeFile("model\\om\\om862f\\om862f", "mod", buildModel(twoParts()));
        writeCollision("collision\\om\\om862f\\om862f", 3);
        writeSound("OM\\OM_862F\\OM_862F", 15);
        writeSound("MT\\MT_KANAAMI\\MT_KANAAMI", 1);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om862f", {20.0f, 20.0f, 20.0f}, 5.0f);
        writeEffects({207});
    }
    void TearDown() override {
        mpRender->waitRender();
        sCamera::spInstance->setCamera(0, nullptr);
        OmTestRig::TearDown();
    }
    /// A 4 x 4 texture of one colour (red, green, blue, alpha).
    void writeColourMap(const std::string& name, const std::array<u8, 4>& colour) {
        cTextureWriter writer(2, 21, 4, 4, 0, 1);
        std::vector<u8> texels;
        for (u32 i = 0; i < 16; ++i)
            texels.insert(texels.end(), {colour[2], colour[1], colour[0], colour[3]});
        writer.setLevel(0, 0, texels.data(), u32(texels.size()));
        const std::vector<u8> bytes = writer.bytes();
        writeFile(name, "tex", std::string(bytes.begin(), bytes.end()));
    }
    /// One frame of the units without the physics step, so that the thrown body holds still under the
    /// camera, then the frame drawn; the shown pixel at the prop's centre.
    Rgb show(const uOm862f* prop) {
        sVelderCollision* collision = mpMain->getCollision();
        collision->beginFrame();
        sUnit::spInstance->move();
        collision->move();
        sUnit::spInstance->move3();
        if (prop)
            mCameraUnit.mCentre = prop->getPos();
        sCamera::spInstance->move();
        // What the renderer makes for the draws (the input layouts) outlives the main object's heaps.
        ZeAllocator* resourceHeap = zeGetSlot(ZeHeapSlot::Resource);
        zeSetSlot(ZeHeapSlot::Resource, nullptr);
        ModelUnitTest::frame();
        const std::vector<u8> picture = shownFrame();
        mpRender->waitRender();
        zeSetSlot(ZeHeapSlot::Resource, resourceHeap);
        const sRender::Size size = mpRender->getBackBufferSize();
        const u8* p = picture.data() + (u32(size.h / 2) * u32(size.w) + u32(size.w / 2)) * 4;
        return {p[0], p[1], p[2]};
    }

    FlatCamera mCameraUnit;
};

}  // namespace

TEST_F(Om862fPixelTest, theWholeMeshShowsUntilTheBreakThenTheBrokenOneFadingIntoTheBackground) {
    mCameraUnit.mCentre = {0.0f, 300.0f, 0.0f};
    const Rgb clear = show(nullptr);

    auto* prop = new LitOm862f;
    const u32 id = uOm862f::sClassRecord.getId();
    prop->mGroup = u8(id >> 24);
    prop->mId = u8(id >> 16);
    prop->mType = u8(id >> 8);
    prop->setPos({0.0f, 300.0f, 0.0f});
    prop->mUCharFlag0 |= uCharacter::Flag0NoCull;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, prop));
    show(prop);
    const Rgb whole = show(prop);
    ASSERT_EQ(prop->getState(), cUnit::StateAlive);
    EXPECT_GT(whole.r, clear.r + 100) << "white";
    EXPECT_GT(whole.g, clear.g + 100);
    EXPECT_GT(whole.b, clear.b + 100);

    prop->requestAction(4, 0);
    const Rgb broken = show(prop);
    ASSERT_EQ(prop->mRno2, 1) << "broken";
    EXPECT_GT(broken.r, clear.r + 100) << "red";
    EXPECT_LT(broken.g, 20);
    EXPECT_LT(broken.b, 20);

    // The fade of the last 20 frames takes the pixel to the background.
    s32 previous = distance(broken, clear);
    while (prop->getState() == cUnit::StateAlive && prop->mFTimer0 > 1.0f) {
        const f32 left = prop->mFTimer0;
        const s32 now = distance(show(prop), clear);
        if (left <= 20.0f) {
            EXPECT_LE(now, previous) << left;
            previous = now;
        } else {
            EXPECT_EQ(now, distance(broken, clear)) << "no fade yet at " << left;
        }
    }
    EXPECT_LT(previous, distance(broken, clear) / 5) << "near the background";
}
