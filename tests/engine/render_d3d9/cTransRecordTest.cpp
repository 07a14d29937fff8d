// Camera, viewport, shader, target and resolve records as the Direct3D 9 executor reads them.
#include "../render/ShaderPackageFixture.h"
#include "ShaderPackageDx9Fixture.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "sShaderNames.h"

#include <vector>

using namespace shader9test;

namespace {

/// A texture record without a device texture: its size and format, and a stand-in device pointer.
class FakeTexture : public cTrans::Texture {
public:
    FakeTexture(u16 w, u16 h, u32 format, uintptr_t device = 0) {
        mWidth = w;
        mHeight = h;
        mFormat = format;
        // The address is made up and serves only for comparison; nothing may dereference it.
        mpTexture[0] = reinterpret_cast<IDirect3DBaseTexture9*>(device);
    }
    // The base destructor runs after this body, so it finds null instead of the made-up address.
    ~FakeTexture() override { mpTexture[0] = nullptr; }
};

// Gives cTrans plain memory to record into, so each test can read the records and parameter values
// back directly. mMemory is declared before mTrans and therefore outlives it on destruction.
class TransRecord9 : public ShaderPackageTest {
protected:
    void SetUp() override {
        ShaderPackageTest::SetUp();
        // Sized before its address is handed over; resizing it later could move the bytes and
        // leave mTrans with dangling pointers.
        mMemory.assign(0x20000, 0);
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        // The expected screen offsets and scales of the viewport test are worked out from this
        // target size.
        mTrans.getBlock().mTargetWidth = 1280;
        mTrans.getBlock().mTargetHeight = 720;
    }
    // A slot holds the address of its value as an integer, and 0 when nothing is set, in which
    // case a default vector is returned.
    ZeVector4 vector(u32 parameter) const {
        const auto* value = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(parameter));
        return value ? *value : ZeVector4();
    }
    // Returns the newest record. At least one item must have been recorded, and T must be its real
    // type, because the static_cast checks nothing.
    template <class T>
    const T& last() const {
        return *static_cast<const T*>(mTrans.getRecord(mTrans.getItems()[mTrans.getTagNum() - 1]));
    }
    static void expectVector(const ZeVector4& got, const ZeVector4& want, const char* name) {
        for (u32 i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-5f) << name << "[" << i << "]";
    }

    std::vector<u8> mMemory;
    cTrans mTrans;
};

TEST_F(TransRecord9, viewportsCarryTheHalfPixelCorrectionAndPushTheirValuesOnce) {
    struct Case {
        cTrans::Rect rect;
        ZeVector4 ofs, scale;
    };
    // Scale is half the viewport's share of the target plus half a pixel: for 640 of 1280 pixels,
    // 0.25 + 0.5 / 1280 = 0.250390625. The offset is the viewport's centre as a share of the
    // target, plus the same half pixel, divided by that scale: 0.500390625 / 0.250390625 =
    // 1.9984399. The y values are built alike from 720, with the signs turned.
    const Case cases[] = {
        {{0, 0, 1280, 720}, {1.0f, -1.0f, 0, 0}, {0.5f + 0.5f / 1280, -(0.5f + 0.5f / 720), 0, 0}},
        {{320, 180, 960, 540}, {1.9984399f, -1.9972299f, 0, 0}, {0.250390625f, -0.2506944f, 0, 0}},
    };
    for (const Case& c : cases) {
        mTrans.setViewport(c.rect);
        const cTrans::Viewport& viewport = *mTrans.getBlock().mpViewport;
        EXPECT_EQ(viewport.mRect[0], c.rect);
        EXPECT_EQ(viewport.mMinDepth[0], 0.0f);
        EXPECT_EQ(viewport.mMaxDepth[0], 1.0f);
        expectVector(vector(gCvScreenOfs), c.ofs, "gCvScreenOfs");
        expectVector(vector(gCvScreenScale), c.scale, "gCvScreenScale");
        expectVector(vector(gCvViewportSizeInv),
                     {1.0f / f32(c.rect.x1 - c.rect.x0), 1.0f / f32(c.rect.y1 - c.rect.y0), 0, 0},
                     "gCvViewportSizeInv");
    }
    // The same viewport again: a new viewport record, the three values stay where they are.
    const uintptr_t slots[3] = {mTrans.getSlot(gCvScreenOfs), mTrans.getSlot(gCvScreenScale),
                                mTrans.getSlot(gCvViewportSizeInv)};
    const cTrans::Viewport* before = mTrans.getBlock().mpViewport;
    mTrans.setViewport(cases[1].rect);
    EXPECT_NE(mTrans.getBlock().mpViewport, before);
    // Comparing slot addresses rather than values is what shows that nothing was pushed again; a
    // fresh copy would hold equal numbers at another address.
    EXPECT_EQ(mTrans.getSlot(gCvScreenOfs), slots[0]);
    EXPECT_EQ(mTrans.getSlot(gCvScreenScale), slots[1]);
    EXPECT_EQ(mTrans.getSlot(gCvViewportSizeInv), slots[2]);
}

TEST_F(TransRecord9, theCameraDropsAnEnabledClipPlaneAndNeverWritesAClipPlaneParameter) {
    rShader* loaded = load(bytes(package()));
    ASSERT_NE(loaded, nullptr);
    mTrans.setTechnique(u32(mpShader->lookupTechnique(sShader::hashName("tCvTestPlain"))), 0);
    // Parameter 0 is watched because a clip plane written through a zero index would land there.
    const uintptr_t first = mTrans.getSlot(0);
    mTrans.setClipPlane({0.0f, 1.0f, 0.0f, -2.0f});
    mTrans.setClipPlaneEnable(true);
    EXPECT_EQ(mTrans.getBlock().mStream.mClip, 1u);
    EXPECT_EQ(mTrans.getSlot(0), first) << "no parameter stands for the clip plane";
    // The draw brings the stream record up to date and so clears the stale bit. Without it, the
    // bit found after setCamera could be left over from enabling the clip plane.
    mTrans.drawCall([](uintptr_t, uintptr_t) {}, 0, 0);
    ASSERT_EQ(mTrans.getSelect() & cTrans::SelectBlockStreamStale, 0u);
    ZeMatrix view = ZeMatrix::identity();
    // The view only moves by +5 along z, so the eye, which the view maps to the origin, lies at z
    // = -5.
    view.m[3][2] = 5.0f;
    mTrans.setCamera(view, ZeMatrix::identity(), {0, 0, 640, 360});
    EXPECT_EQ(mTrans.getBlock().mStream.mClip, 0u);
    EXPECT_NE(mTrans.getSelect() & cTrans::SelectBlockStreamStale, 0u) << "the stream record is rebuilt";
    EXPECT_EQ(mTrans.getBlock().mpViewport->mRect[0], (cTrans::Rect{0, 0, 640, 360}));
    EXPECT_EQ(vector(gCvEyePos).z, -5.0f);
    expectVector(vector(gCvViewportSizeInv), {1.0f / 640, 1.0f / 360, 0, 0}, "gCvViewportSizeInv");
    delete loaded;
}

TEST_F(TransRecord9, targetRecordsFollowTheFlagsAndTheTargetsGiven) {
    FakeTexture colour(1280, 720, 21, 0x1230), depth(640, 360, 75), small(256, 128, 113, 0x4560);
    struct Case {
        const char* name;
        cTrans::TextureBase* colour;
        cTrans::TextureBase* depth;
        u32 flags, mip;
        s32 colourFormat, depthFormat;
        uintptr_t texture;
        u32 samples, width, height;
        s32 wantColour, wantDepth;
        u32 half;
    };
    // Flag 0x80 records a null texture although the colour texture has a device pointer. Bits 1
    // and 2 give 2 and 4 samples, and 0x100 with both gives 8. A format of -1 takes the texture's
    // own, or stays -1 if there is no texture. The size comes from the colour texture at its level
    // (256 x 128 at level 1 is 128 x 64), or from the depth texture if there is no colour. Flag 4
    // sets only the half-size mark; width and height stay at 256 x 128.
    const Case cases[] = {
        {"own colour, 4 samples", &colour, &depth, 0x80 | 2, 0, -1, -1, 0, 4, 1280, 720, 21, 75, 0},
        {"own colour", &colour, nullptr, 0x80, 0, -1, -1, 0, 0, 1280, 720, 21, -1, 0},
        {"own colour, 8 samples", &colour, nullptr, 0x80 | 0x100 | 2 | 1, 0, -1, -1, 0, 8, 1280, 720, 21, -1,
         0},
        {"own colour, 2 samples", &colour, nullptr, 0x80 | 1, 0, -1, -1, 0, 2, 1280, 720, 21, -1, 0},
        {"texture level 1", &small, &depth, 0, 1, -1, 77, 0x4560, 0, 128, 64, 113, 77, 0},
        {"given format, half size", &small, nullptr, 4, 0, 22, -1, 0x4560, 0, 256, 128, 22, -1, 1},
        {"depth only", nullptr, &depth, 0, 0, -1, -1, 0, 0, 640, 360, -1, 75, 0},
    };
    for (const Case& c : cases) {
        const u32 items = mTrans.getTagNum();
        EXPECT_EQ(mTrans.setRenderTarget(c.colour, c.depth, c.flags, c.mip, 0, c.colourFormat, c.depthFormat),
                  mTrans.getKey())
            << c.name;
        // An ASSERT, because last() would otherwise cast an older record, perhaps of another type,
        // to TargetRecord.
        ASSERT_EQ(mTrans.getTagNum(), items + 1) << c.name;
        const auto& record = last<cTrans::TargetRecord>();
        EXPECT_EQ(record.mType, u32(cTrans::CommandRenderTarget)) << c.name;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(record.mpTexture), c.texture) << c.name;
        EXPECT_EQ(record.mMip, c.flags & 0x80 ? 0 : c.mip) << c.name;
        EXPECT_EQ(record.mSampleCount, c.samples) << c.name;
        EXPECT_EQ(record.mColourFormat, c.wantColour) << c.name;
        EXPECT_EQ(record.mWidth, c.width) << c.name;
        EXPECT_EQ(record.mHeight, c.height) << c.name;
        EXPECT_EQ(record.mDepthFormat, c.wantDepth) << c.name;
        EXPECT_EQ(record.mHalfSize, c.half) << c.name;
        expectVector(vector(gCvScreen),
                     {f32(c.width), f32(c.height), 1.0f / f32(c.width), 1.0f / f32(c.height)}, c.name);
    }
    // With neither a colour nor a depth texture the call returns 0 instead of a key and records
    // nothing, even with flag 0x80.
    const u32 items = mTrans.getTagNum();
    EXPECT_EQ(mTrans.setRenderTarget(nullptr, nullptr, 0x80, 0, 0, -1, -1), 0u);
    EXPECT_EQ(mTrans.getTagNum(), items);
}

TEST_F(TransRecord9, resolvesRoundTheirDestinationDownToMultiplesOfEight) {
    FakeTexture target(300, 200, 21);
    // The record carries the draw state the block holds at the time of the call, so it has to be
    // set first.
    mTrans.getBlock().mDrawState = 0x47C80440;
    const cTrans::Rect source{16, 32, 48, 64};
    const s32 point[2] = {13, 21};
    // 13 rounds down to 8 and 21 to 16; the source rectangle is recorded as given.
    const cTrans::ResolveRecord* record = mTrans.resolve(&target, cTrans::ResolveDepth, &source, point, 2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(&last<cTrans::ResolveRecord>(), record);
    EXPECT_EQ(record->mType, u32(cTrans::CommandResolve));
    EXPECT_EQ(record->mpTarget, &target);
    EXPECT_EQ(record->mFlags, 0u);
    EXPECT_EQ(record->mSource, source);
    EXPECT_EQ(record->mX, 8);
    EXPECT_EQ(record->mY, 16);
    EXPECT_EQ(record->mMip, 0u);
    EXPECT_EQ(record->mDrawState, 0x47C80440u);

    // A null source stands for the whole 300 x 200 target and a null point for the corner 0, 0.
    record = mTrans.resolve(&target, 0, nullptr, nullptr, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mSource, (cTrans::Rect{0, 0, 300, 200}));
    EXPECT_EQ(record->mX, 0);
    EXPECT_EQ(record->mY, 0);
    EXPECT_EQ(mTrans.resolve(nullptr, 0, nullptr, nullptr, 0), nullptr);
}

TEST_F(TransRecord9, shaderRecordsNameTheEntrysShadersAndTheirValuesVertexFirst) {
    rShader* loaded = load(bytes(package()));
    ASSERT_NE(loaded, nullptr);
    const u32 fog = u32(mpShader->lookupTechnique(sShader::hashName("tCvTestFog")));
    const u32 plain = u32(mpShader->lookupTechnique(sShader::hashName("tCvTestPlain")));
    const char* const names[] = {"gCvViewProj", "gCvEyePos", "CvBaseSampler",
                                 "gCvFlag",     "gCvScreen", "gCvCount"};
    u32 index[6];
    // Every parameter gets its own number instead of a real address, so the values in a record
    // show which parameters were read and in what order. The first two belong to the vertex
    // shader, the other four to the pixel shader.
    for (u32 i = 0; i < 6; ++i) {
        index[i] = u32(mpShader->lookupParameter(sShader::hashName(names[i])));
        mTrans.setSlot(index[i], 0x100 + i);
    }
    struct Case {
        u32 technique, pass, variant;
        u32 vertex, pixel;
        std::vector<uintptr_t> values;
    };
    const u32 none = cTrans::kNoShaderIndex;
    // The fog technique has six pipelines in each pass, so variant 6 is the first one past the
    // table. Even then a record is returned, with no shaders and no values, rather than null.
    const Case cases[] = {
        {fog, 0, 3, 0, 1, {0x100, 0x101, 0x102, 0x103, 0x104, 0x105}},
        {fog, 0, 4, 0, 0, {0x100, 0x101, 0x102, 0x103, 0x104, 0x105}},
        {fog, 1, 2, 0, none, {0x100, 0x101}},  // the pass has no pixel shader
        {fog, 1, 6, none, none, {}},           // past the combination table
        {plain, 0, 0, 0, none, {}},            // a vertex shader without references
    };
    for (const Case& c : cases) {
        mTrans.setTechnique(c.technique, c.variant);
        mTrans.setPass(c.pass);
        const cTrans::ShaderRecord* record = mTrans.resolveShaders();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->mpTechnique, mpShader->getTechniqueHandle(c.technique));
        EXPECT_EQ(record->mVertex, c.vertex) << c.pass << "/" << c.variant;
        EXPECT_EQ(record->mPixel, c.pixel) << c.pass << "/" << c.variant;
        EXPECT_EQ(std::vector<uintptr_t>(record->mpValue, record->mpValue + record->mValueNum), c.values)
            << c.pass << "/" << c.variant;
    }

    // Draws reuse the record until a value or the selection changes.
    mTrans.setTechnique(fog, 1);
    // Draws once and returns the shader record that the draw refers to, so comparing two results
    // tells whether the record was reused.
    const auto drawShader = [this] {
        mTrans.drawCall([](uintptr_t, uintptr_t) {}, 0, 0);
        return last<cTrans::DrawCallRecord>().mpShader;
    };
    const cTrans::ShaderRecord* first = drawShader();
    EXPECT_EQ(drawShader(), first);
    // index[4] is "gCvScreen", the fifth value in the record, so the new number must turn up at
    // mpValue[4].
    mTrans.setSlot(index[4], 0x200);
    const cTrans::ShaderRecord* changed = drawShader();
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed->mpValue[4], 0x200u);
    delete loaded;
}

TEST_F(TransRecord9, theObjectTableBindsTheSpansMatricesOfBothFrames) {
    // Packs the row 2 into the low bits, the block 3 from bit 12 and the block count 2 from bit
    // 24.
    const u32 span = 2 | 3 << 12 | 2 << 24;
    mpShader->setObjectTable(mTrans, span);
    // The span starts two rows and three blocks into the buffer, and the same offset holds for the
    // matrices of both frames.
    const u32 offset = 2 * sShader::kObjectRowBytes + 3 * sShader::kObjectBlockBytes;
    const u32 parameters[2] = {gCvJointWorld, gCvJointWorldPrev};
    for (u32 role = 0; role < 2; ++role) {
        const auto* value = reinterpret_cast<const sShader::RefArray*>(mTrans.getSlot(parameters[role]));
        ASSERT_NE(value, nullptr) << role;
        // The count is in vectors, not matrices: 2 blocks * 4 matrices * 3 vectors = 24.
        EXPECT_EQ(value->mCount, 24u) << "two blocks of four 4 x 3 matrices";
        EXPECT_EQ(reinterpret_cast<const u8*>(value->mpData),
                  reinterpret_cast<const u8*>(mpShader->getObjectBuffer(role)) + offset)
            << role;
    }
}

}  // namespace
