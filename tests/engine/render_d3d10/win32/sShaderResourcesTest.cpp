/*
 * Checks the resources that the shader system owns besides its shaders: system textures, vertex
 * declarations, built-in meshes, small render textures, the rotating object matrix tables and the
 * occlusion probes. The fixture builds the shader system over the data folder and gives a
 * recording context plain memory, so tests can read back both device contents and recorded draw
 * commands. Object data passes through three steps: a span is allocated, filled between
 * beginObjectFrame and endObjectFrame, and then bound for a draw with setObjectTable. Reference
 * counts and pointer equality are used throughout to show who holds what.
 */
#include "../RenderTestCamera.h"
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "ZeProperty.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "rTexture.h"
#include "sAppItem.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <cmath>
#include <memory>

namespace {

using E = cTrans::Element;

/// The bytes of a device buffer, through a staging copy.
std::vector<u8> bufferBytes(ID3D10Device* device, ID3D10Buffer* buffer, u32 size) {
    // The staging copy must be as large as the source for CopyResource, so size has to be the full
    // size of the buffer and not just the part of interest. If the copy can't be created, the
    // result is empty.
    D3D10_BUFFER_DESC desc = {};
    desc.ByteWidth = size;
    desc.Usage = D3D10_USAGE_STAGING;
    desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
    ID3D10Buffer* staging = nullptr;
    EXPECT_EQ(device->CreateBuffer(&desc, nullptr, &staging), S_OK);
    std::vector<u8> bytes;
    if (!staging)
        return bytes;
    device->CopyResource(staging, buffer);
    void* data = nullptr;
    EXPECT_EQ(staging->Map(D3D10_MAP_READ, 0, &data), S_OK);
    if (data)
        bytes.assign(static_cast<u8*>(data), static_cast<u8*>(data) + size);
    staging->Unmap();
    staging->Release();
    return bytes;
}

/// The shader system over the program's data folder on a 1280 x 720 device, with a recording context over
/// plain memory.
class StandardResources : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(1280, 720);
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
        // The shader system has to exist before resetScene below, because starting the scene
        // already puts its environment cube into a slot of the context.
        mpShader = new sShader();
        mMemory.assign(0x10000, 0);
        mVertices.assign(0x1000, 0);
        // The context records into these two vectors, so they must keep their size and address
        // while it is in use. The probe test reads its vertex straight out of mVertices.
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr,
                                mVertices.data(), 0, u32(mVertices.size()), nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        mTrans.getBlock().mTargetWidth = 1280;
        mTrans.getBlock().mTargetHeight = 720;
    }
    void TearDown() override {
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    // A slot of a vector parameter holds the address of the value, not the value itself. An empty
    // slot gives a default vector.
    ZeVector4 vector(u32 parameter) const {
        const auto* value = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(parameter));
        return value ? *value : ZeVector4();
    }
    static std::vector<f32> floats(const ZeVector4& v) { return {v.x, v.y, v.z, v.w}; }
    // The cast is unchecked, so the caller must name the type that the item really recorded.
    template <class T>
    const T& record(u32 item) const {
        return *static_cast<const T*>(mTrans.getRecord(mTrans.getItems()[item]));
    }
    /// Row `row` of the table texture of a role, read back.
    std::vector<f32> tableRow(u32 role, u32 row) {
        // Reads all rows from the top down to the wanted one and keeps the last, so row 1 costs a
        // read of two rows. With 256 texels of 16 bytes, a row is 4096 bytes or 1024 floats.
        const std::vector<u8> bytes =
            readBack(mpShader->getObjectTexture(role)->getTexture(0), 0, sShader::kObjectRowBytes, row + 1);
        std::vector<f32> values(sShader::kObjectRowBytes / 4);
        std::memcpy(values.data(), bytes.data() + row * sShader::kObjectRowBytes, sShader::kObjectRowBytes);
        return values;
    }

    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    std::vector<u8> mMemory;
    std::vector<u8> mVertices;
    cTrans mTrans;
};

TEST_F(StandardResources, theSixSystemTexturesLoadIntoTheirSlots) {
    const char* const names[6] = {"NullWhite",      "NullNormal_NM", "NullBlack",
                                  "DefaultCube_CM", "font",          "CvPCFNoise"};
    for (u32 i = 0; i < sShader::kSysTextureNum; ++i) {
        rTexture* texture = mpShader->getSysTexture(i);
        ASSERT_NE(texture, nullptr) << i;
        EXPECT_TRUE(texture->isLoaded()) << i;
        EXPECT_STREQ(texture->getPath(), (std::string("system\\texture\\") + names[i]).c_str());
        // A count of 1 means that the slot is the only holder of the texture.
        EXPECT_EQ(texture->getRefCount(), 1) << i;
    }
    struct Fill {
        u32 mSlot;
        std::vector<u8> mRGBA;
    };
    for (const Fill& fill :
         {Fill{0, {255, 255, 255, 255}}, Fill{1, {128, 128, 255, 255}}, Fill{2, {0, 0, 0, 255}}}) {
        const cTrans::TextureBase& texture = *mpShader->getSysTexture(fill.mSlot)->getTexture();
        EXPECT_EQ(texture.getWidth(), 4u);
        EXPECT_EQ(texture.getLevelCount(), 3u);
        for (u32 level = 0; level < 3; ++level) {
            // Just the first texel of each level is read, 4 bytes from one row. Three levels is
            // the full chain of a 4 x 4 texture: 4, 2 and 1.
            const std::vector<u8> texels = readBack(texture.getTexture(0), level, 4, 1);
            EXPECT_EQ(texels, fill.mRGBA) << fill.mSlot << " level " << level;
        }
    }
    const rTexture& cube = *mpShader->getSysTexture(3);
    ASSERT_NE(zeCast<cTrans::CubeTexture>(cube.getTexture()), nullptr);
    // Subresources are numbered face by face, so 5 * 3 is the top level of the sixth face when a
    // face has three levels.
    EXPECT_EQ(readBack(cube.getTexture()->getTexture(0), 5 * 3, 4, 1), (std::vector<u8>{128, 128, 128, 255}));
    // The lighting holds nine values for each of three channels. A cube of one grey has just the
    // first of the nine set, here about 2.669, and the other eight must be exactly zero.
    for (u32 channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(cube.getLighting()[channel * 9], 128.0f / 255.0f * 5.317363f, 1e-5f);
        for (u32 k = 1; k < 9; ++k)
            EXPECT_EQ(cube.getLighting()[channel * 9 + k], 0.0f);
    }
    EXPECT_EQ(mpShader->getSysTexture(4)->getTexture()->getWidth(), 128u);
    EXPECT_EQ(mpShader->getSysTexture(4)->getTexture()->getHeight(), 64u);
    EXPECT_EQ(mpShader->getSysTexture(5)->getTexture()->getWidth(), 64u);

    // Every sub-scene binds the environment cube.
    EXPECT_EQ(mTrans.getSlot(CvSamplerEnvironmentMap),
              reinterpret_cast<uintptr_t>(cube.getTexture()->getView()));
}

TEST_F(StandardResources, systemTextureSlotsTakeTheirNewReferenceFirst) {
    rTexture* white = mpShader->getSysTexture(0);
    // White now sits in slots 0 and 1, which makes two references. Setting null afterwards brings
    // back the slot's default texture instead of leaving it empty, and drops the count to one
    // again.
    mpShader->setSysTexture(white, 1);
    EXPECT_EQ(mpShader->getSysTexture(1), white);
    EXPECT_EQ(white->getRefCount(), 2);
    mpShader->setSysTexture(nullptr, 1);
    EXPECT_STREQ(mpShader->getSysTexture(1)->getPath(), "system\\texture\\NullNormal_NM");
    EXPECT_EQ(white->getRefCount(), 1);
    mpShader->setSysTexture(white, 2);
    mpShader->setSysTexture(nullptr, 2);
    EXPECT_STREQ(mpShader->getSysTexture(2)->getPath(), "system\\texture\\NullBlack");

    // Slot 0 holds the sole reference to white. Releasing the old texture before referencing the
    // new one would take the count to zero and destroy the texture that is being set.
    mpShader->setSysTexture(white, 0);
    EXPECT_EQ(mpShader->getSysTexture(0), white) << "the slot's own texture stays";
    EXPECT_EQ(white->getRefCount(), 1);
    mpShader->setSysTexture(white, 6);
    EXPECT_EQ(white->getRefCount(), 1) << "indices above 5 change nothing";

    ZePropertyList list;
    mpShader->registerProperties(list);
    ZeProperty* slots = list.find("SysTexture");
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->getCount(), 6u);
    EXPECT_STREQ(slots->getCustomType()->getName(), "resource");
    slots->setIndex(4);
    slots->setPointer(white);
    EXPECT_EQ(mpShader->getSysTexture(4), white);
    EXPECT_EQ(slots->getPointer(), white);
    // This property is a second way into slot 3: writing index 0 replaces the environment cube,
    // but reading gives null, so a caller can't use it to find out what is set.
    ZeProperty* environment = list.find("mpEnvTexture");
    ASSERT_NE(environment, nullptr);
    environment->setIndex(0);
    environment->setPointer(white);
    EXPECT_EQ(mpShader->getSysTexture(3), white);
    EXPECT_EQ(environment->getPointer(), nullptr) << "it reads as null";
    environment->setPointer(mpShader->getBasePackage());
    EXPECT_EQ(mpShader->getSysTexture(3), white) << "a resource of another class is not taken";
    // The three references are slot 0, slot 4 from the first property and slot 3 from the second.
    // The refused package left slot 3 as it was.
    EXPECT_EQ(white->getRefCount(), 3);
}

TEST_F(StandardResources, theSixteenDeclarationsHaveTheirElementWords) {
    const std::vector<u32> quad = {0x08C00, 0x34C30, 0x38840, 0};
    const std::vector<u32> skinned = {0x08C00, 0x22030, 0xA2040,  0x29C50,  0xA9C60, 0x11470, 0x19480,
                                      0x3A890, 0xBA8A0, 0x13A8B0, 0x1BA8B0, 0x34CC0, 0};
    const std::vector<u32> split = {0x8B800, 0x22020, 0x29C30, 0x3C460, 0xBC470,
                                    0x0B802, 0x11422, 0x19432, 0};
    // The element count leaves out the closing zero word, so one more word is copied to compare
    // the terminator as well.
    auto words = [&](u32 index) {
        const cTrans::VertexDecl* decl = mpShader->getDecl(index);
        return std::vector<u32>(decl->getWords(), decl->getWords() + decl->getElementNum() + 1);
    };
    EXPECT_EQ(words(3), quad);
    EXPECT_EQ(words(13), skinned);
    EXPECT_EQ(words(14), split);
    for (u32 i = 0; i < sShader::kDeclNum; ++i) {
        // Comparing each index with the lower ones covers every pair once. Slots 5 and 0 are the
        // one pair that shares an object; two other slots with the same pointer would fail here.
        ASSERT_NE(mpShader->getDecl(i), nullptr) << i;
        for (u32 j = 0; j < i; ++j)
            EXPECT_EQ(mpShader->getDecl(i) == mpShader->getDecl(j), i == 5 && j == 0) << i << " " << j;
    }
    EXPECT_EQ(mpShader->getDecl(5)->getRefCount(), 3) << "the renderer's cache and both slots";
    EXPECT_EQ(mpShader->getDecl(4)->getStride(0), 32u);
    EXPECT_EQ(mpShader->getDecl(15)->getStride(0), 4u);
}

TEST_F(StandardResources, theBuiltInMeshesHoldTheirVertices) {
    const cTrans::VertexBuffer& quad = *mpShader->getScreenQuad();
    EXPECT_EQ(quad.getSize(), 96u);
    EXPECT_EQ(quad.getFlags() & 0xFF, 0x41u);
    // Mirrors the 24 bytes of a vertex: 12 for the position, 4 for the colour and 8 for the
    // texture coordinates. Four of them make the 96 bytes, with no padding, so the arrays can be
    // compared as raw memory.
    struct QuadVertex {
        f32 x, y, z;
        u32 colour;
        f32 u, v;
    };
    const std::vector<u8> quadBytes = bufferBytes(device(), quad.getBuffer(), 96);
    ASSERT_EQ(quadBytes.size(), 96u);
    // The corners run top left, bottom left, top right, bottom right, which is strip order. The v
    // coordinate runs against y: y = 1 goes with v = 0.
    const QuadVertex expected[4] = {{-1, 1, 0, 0xFFFFFFFF, 0, 0},
                                    {-1, -1, 0, 0xFFFFFFFF, 0, 1},
                                    {1, 1, 0, 0xFFFFFFFF, 1, 0},
                                    {1, -1, 0, 0xFFFFFFFF, 1, 1}};
    EXPECT_EQ(std::memcmp(quadBytes.data(), expected, 96), 0);

    const cTrans::VertexBuffer& numbers = *mpShader->getVertexIndexStream();
    // The stream holds 4096 floats of 4 bytes, each equal to its own index.
    ASSERT_EQ(numbers.getSize(), 16384u);
    const std::vector<u8> numberBytes = bufferBytes(device(), numbers.getBuffer(), 16384);
    for (u32 i = 0; i < 4096; ++i) {
        f32 value;
        std::memcpy(&value, &numberBytes[i * 4], 4);
        ASSERT_EQ(value, f32(i));
    }

    const cTrans::VertexBuffer& sphere = *mpShader->getUnitSphere();
    // The stride comes from declaration 13, so the sphere must be rebuilt if that declaration
    // changes. The position is taken from the first 12 bytes of each vertex, and its length has to
    // be 1.
    const u32 stride = mpShader->getDecl(13)->getStride(0);
    ASSERT_EQ(sphere.getSize(), sShader::kUnitSphereVertexNum * stride);
    const std::vector<u8> sphereBytes = bufferBytes(device(), sphere.getBuffer(), sphere.getSize());
    for (u32 i = 0; i < sShader::kUnitSphereVertexNum; ++i) {
        f32 p[3];
        std::memcpy(p, &sphereBytes[i * stride], 12);
        ASSERT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0f, 1e-5f) << i;
    }
}

TEST_F(StandardResources, theSmallTexturesAndTheStreamOutBuffer) {
    ASSERT_NE(mpRender->getCaps().mVTFetch & 0x8, 0u);
    cTrans::Texture* black = mpShader->getBlackFp32Tex();
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->getFormat(), u32(DXGI_FORMAT_R32G32B32A32_FLOAT));
    EXPECT_EQ(black->getFlags() & 0xFF, 0x40u);
    // Four rows of 64 bytes are four texels of 16 bytes each, 256 zero bytes in all, so alpha is
    // zero too.
    EXPECT_EQ(readBack(black->getTexture(0), 0, 64, 4), std::vector<u8>(256, 0));

    cTrans::VertexBuffer* streamOut = mpShader->getStreamOutBuffer();
    ASSERT_NE(streamOut, nullptr);
    EXPECT_EQ(streamOut->getSize(), sShader::kStreamOutSize);
    EXPECT_EQ(streamOut->getFlags() & E::FlagStreamOut, u32(E::FlagStreamOut));
    // Disabling only hides the buffer from the getter. The same pointer comes back afterwards, so
    // the buffer was neither freed nor made again.
    mpShader->setStreamOutDisable(true);
    EXPECT_EQ(mpShader->getStreamOutBuffer(), nullptr);
    mpShader->setStreamOutDisable(false);
    EXPECT_EQ(mpShader->getStreamOutBuffer(), streamOut);

    cTrans::Texture* occlusion = mpShader->getOcclusionTex();
    EXPECT_EQ(occlusion->getWidth(), 256u);
    EXPECT_EQ(occlusion->getHeight(), 1u);
    EXPECT_EQ(occlusion->getFormat(), u32(DXGI_FORMAT_R32_FLOAT));
    EXPECT_NE(occlusion->getFlags() & E::FlagRenderTarget, 0u);

    cTrans::Texture* fur = mpShader->getFurTex();
    EXPECT_EQ(fur->getWidth(), 1280u);
    EXPECT_EQ(fur->getHeight(), 720u);
    EXPECT_EQ(fur->getFormat(), u32(DXGI_FORMAT_R8G8B8A8_UNORM));
    bool pooled = false;
    for (u32 i = 0; i < mpRender->getTempTextureNum(); ++i) {
        const sRender::TempTexture& entry = *mpRender->getTempTextureRecord(i);
        // The texture must be found in the renderer's temporary pool under both names, which shows
        // that it was taken from there and not created apart. The names are compared as strings,
        // because equal text may have different addresses.
        pooled |= entry.mpTexture == fur && std::string(entry.mPoolName) == "sShader" &&
                  std::string(entry.mName) == "Fur";
    }
    EXPECT_TRUE(pooled);
    EXPECT_EQ(mpShader->getFurTable(), nullptr);
    // Roles 0, 1 and 2 are the current, the previous and the spare table. They trade places
    // between frames, so they must agree in size and format.
    for (u32 role = 0; role < 3; ++role) {
        EXPECT_EQ(mpShader->getObjectTexture(role)->getWidth(), 256u);
        EXPECT_EQ(mpShader->getObjectTexture(role)->getHeight(), 512u);
        EXPECT_EQ(mpShader->getObjectTexture(role)->getFormat(), u32(DXGI_FORMAT_R32G32B32A32_FLOAT));
    }
}

TEST_F(StandardResources, destructionGivesEveryDeviceObjectBack) {
    // Elements the recorded commands used live until the sweeps of both recording buffers.
    auto sweep = [&] {
        mpRender->compactTempTextures();
        // Both recording buffers are swept, since either may still hold elements back. Going from
        // 1 to 0 leaves index 0 selected.
        for (u32 index : {1u, 0u}) {
            cTrans::setFrameIndices(index, 0);
            mpRender->sweepElements();
        }
    };
    delete mpShader;
    mpShader = nullptr;
    sweep();
    // The baseline is taken with no shader system alive and after a sweep, so leftovers from the
    // one made in SetUp don't count.
    const ULONG without = deviceReferences();
    const u32 elements = mpRender->getElementNum();
    mpShader = new sShader();
    // Proves that the counter reacts to a shader system at all; without this, the equality below
    // could hold for no good reason.
    EXPECT_GT(deviceReferences(), without);
    delete mpShader;
    mpShader = nullptr;
    sweep();
    EXPECT_EQ(deviceReferences(), without);
    EXPECT_EQ(mpRender->getElementNum(), elements);
    mpShader = new sShader();
}

TEST_F(StandardResources, spansTakeTheFirstRowWithRoomAndComeBackWhenFreed) {
    struct Alloc {
        u32 mMatrices;
        u32 mSpan;
    };
    // A span is one word: the row in the low 12 bits, the first block from bit 12 and the number
    // of blocks from bit 24.
    auto span = [](u32 row, u32 first, u32 blocks) { return row | first << 12 | blocks << 24; };
    // A row has 21 blocks of four matrices, yet 85 matrices fit, one more than 21 * 4 = 84,
    // because 85 * 3 = 255 of the 256 texels. This largest request takes all 21 bits of the mask,
    // and 86 is refused.
    const u32 whole = mpShader->allocObjectSpan(85);
    EXPECT_EQ(whole, span(0, 0, 21));
    EXPECT_EQ(mpShader->getObjectRowMask(0), 0x1FFFFFu);
    EXPECT_EQ(mpShader->allocObjectSpan(86), sShader::kObjectNoSpan);
    mpShader->freeObjectSpan(whole);
    EXPECT_EQ(mpShader->getObjectRowMask(0), 0u);
    mpShader->freeObjectSpan(sShader::kObjectNoSpan);

    // Counts are rounded up to blocks of four, so 17 to 20 matrices each take five. Row 0 is full
    // after 5 + 5 + 5 + 5 + 1 = 21 blocks, and the request for 4 moves on to row 1.
    const Alloc allocs[] = {{20, span(0, 0, 5)},  {17, span(0, 5, 5)}, {18, span(0, 10, 5)},
                            {19, span(0, 15, 5)}, {1, span(0, 20, 1)}, {4, span(1, 0, 1)}};
    for (const Alloc& alloc : allocs)
        EXPECT_EQ(mpShader->allocObjectSpan(alloc.mMatrices), alloc.mSpan) << alloc.mMatrices;
    mpShader->freeObjectSpan(span(0, 5, 5));
    // Nine matrices take three of the five freed blocks, and eight take the two that remain. Row 0
    // is full again, so the last request lands in row 1 behind the block already used there.
    EXPECT_EQ(mpShader->allocObjectSpan(9), span(0, 5, 3)) << "the freed blocks are found first";
    EXPECT_EQ(mpShader->allocObjectSpan(8), span(0, 8, 2));
    EXPECT_EQ(mpShader->allocObjectSpan(5), span(1, 1, 2));
}

TEST_F(StandardResources, framesRotateTheTablesBlendAndUploadWrittenRows) {
    // The camera isn't passed to any call below, but its blur rate and pause flag steer how the
    // frames blend and rotate.
    TestCamera camera;
    // The first span takes two blocks of row 0. The second needs a whole row and so gets row 1,
    // which is why its pointer lies 4096 bytes into the table.
    const u32 first = mpShader->allocObjectSpan(8), second = mpShader->allocObjectSpan(85);
    EXPECT_EQ(mpShader->getObjectSpan(first), nullptr) << "no frame is open";

    mpShader->beginObjectFrame();
    auto* a = static_cast<f32*>(mpShader->getObjectSpan(first));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<const u8*>(a), reinterpret_cast<const u8*>(mpShader->getObjectBuffer(0)));
    // A second request in the same frame gives null, so the pointer from the first call has to be
    // kept for as long as it is written through.
    EXPECT_EQ(mpShader->getObjectSpan(first), nullptr) << "handed out once a frame";
    EXPECT_EQ(mpShader->getObjectSpan(sShader::kObjectNoSpan), nullptr);
    for (u32 i = 0; i < 24; ++i)
        a[i] = 4.0f + f32(i);
    auto* b = static_cast<f32*>(mpShader->getObjectSpan(second));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<const u8*>(b) - reinterpret_cast<const u8*>(mpShader->getObjectBuffer(0)),
              4096);
    b[0] = 9.0f;
    // The amount counted during the frame moves to the used value when the frame ends, and the
    // running count starts again at zero.
    mpShader->addStreamOut(77);
    mpShader->endObjectFrame();
    EXPECT_FALSE(mpShader->isObjectFrameOpen());
    EXPECT_EQ(mpShader->getSOCacheUsed(), 77u);
    EXPECT_EQ(mpShader->getStreamOutCount(), 0u);
    std::vector<f32> row = tableRow(0, 0);
    EXPECT_EQ(std::vector<f32>(row.begin(), row.begin() + 24), std::vector<f32>(a, a + 24));
    EXPECT_EQ(tableRow(0, 1)[0], 9.0f);

    // The next frame blends a quarter of the previous one in.
    const f32* previousBuffer = mpShader->getObjectBuffer(0);
    cTrans::Texture* previousTexture = mpShader->getObjectTexture(0);
    mpShader->beginObjectFrame();
    EXPECT_EQ(mpShader->getObjectBuffer(1), previousBuffer);
    EXPECT_EQ(mpShader->getObjectTexture(1), previousTexture);
    auto* c = static_cast<f32*>(mpShader->getObjectSpan(first));
    ASSERT_NE(c, nullptr);
    for (u32 i = 0; i < 24; ++i)
        c[i] = 8.0f;
    // The rate is set after the span was filled and still takes effect, as blending happens in
    // endObjectFrame. Float 0 becomes 0.25 * 4 + 0.75 * 8 = 7, and float 23 becomes 0.25 * 27 + 6
    // = 12.75.
    camera.mWorldBlurRate = 0.25f;
    mpShader->endObjectFrame();
    row = tableRow(0, 0);
    for (u32 i = 0; i < 24; ++i)
        EXPECT_FLOAT_EQ(row[i], 0.25f * (4.0f + f32(i)) + 0.75f * 8.0f) << i;

    // While paused the previous table stays; the current and spare trade places.
    camera.mWorldBlurRate = 0.0f;
    camera.mPause = true;
    // The roles are noted before the loop because each beginObjectFrame may change them. The
    // expected current table is then spare, current, spare over the three frames.
    const f32* kept = mpShader->getObjectBuffer(1);
    const f32* current = mpShader->getObjectBuffer(0);
    const f32* spare = mpShader->getObjectBuffer(2);
    for (u32 frame = 0; frame < 3; ++frame) {
        mpShader->beginObjectFrame();
        EXPECT_EQ(mpShader->getObjectBuffer(1), kept);
        EXPECT_EQ(mpShader->getObjectBuffer(0), frame % 2 == 0 ? spare : current);
        mpShader->endObjectFrame();
    }
}

TEST_F(StandardResources, aDrawBindsTheTablesAndItsSpansFactor) {
    const u32 span = mpShader->allocObjectSpan(85);
    // The result isn't needed: this span fills row 1, so the next one has to start in row 2.
    mpShader->allocObjectSpan(85);
    const u32 later = mpShader->allocObjectSpan(10);
    mpShader->setObjectTable(mTrans, span);
    EXPECT_EQ(mTrans.getSlot(CvSamplerMatrixMap),
              reinterpret_cast<uintptr_t>(mpShader->getObjectTexture(0)->getView()));
    EXPECT_EQ(mTrans.getSlot(CvSamplerPrevMatrixMap),
              reinterpret_cast<uintptr_t>(mpShader->getObjectTexture(1)->getView()));
    // Binding must also mark the texture as used by the current recording, which is what keeps it
    // alive until the sweep for that recording.
    EXPECT_NE(mpShader->getObjectTexture(0)->getUseMark(cTrans::getRecordIndex()), 0);
    EXPECT_EQ(floats(vector(gCvMatrixMapFactor)),
              (std::vector<f32>{0.0f, 0.0f, 3.0f / 256.0f, 1.0f / 256.0f}));
    // The slot holds an address, so an unchanged slot shows that no new copy was written to the
    // command memory.
    const uintptr_t copy = mTrans.getSlot(gCvMatrixMapFactor);
    mpShader->setObjectTable(mTrans, span);
    EXPECT_EQ(mTrans.getSlot(gCvMatrixMapFactor), copy) << "an equal value is not copied again";
    // The added bits move the first block of the span from 0 to 3. The factor then holds the first
    // matrix, 3 * 4 = 12, the row as 2 / 512, the width of a matrix of three texels and the width
    // of one texel.
    mpShader->setObjectTable(mTrans, later | 3 << 12);
    EXPECT_EQ(floats(vector(gCvMatrixMapFactor)),
              (std::vector<f32>{12.0f, 2.0f / 512.0f, 3.0f / 256.0f, 1.0f / 256.0f}));
}

TEST_F(StandardResources, occlusionProbesDrawOnePointIntoTheirColumn) {
    // The declaration, viewport and key differ from those a probe draws with, so the checks after
    // each draw can tell whether the caller's state was put back.
    mTrans.setVertexDecl(mpShader->getDecl(4));
    mTrans.setViewport({0, 0, 1280, 720});
    mTrans.setKey(0x41234567);
    const uintptr_t ofs = mTrans.getSlot(gCvScreenOfs), scale = mTrans.getSlot(gCvScreenScale),
                    sizeInv = mTrans.getSlot(gCvViewportSizeInv);
    const cTrans::Viewport* viewport = mTrans.getBlock().mpViewport;
    for (u32 n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // The number of items before the draw is also the index of the item it adds.
        const u32 items = mTrans.getTagNum();
        mpShader->drawOcclusionProbe(mTrans, {1.0f, 2.0f, 3.0f, f32(n)});
        ASSERT_EQ(mTrans.getTagNum(), items + 1);
        const cTrans::Item& item = mTrans.getItems()[items];
        // The upper byte 0x41 of the caller's key stays, while its lower 24 bits are replaced by
        // those of the probe.
        EXPECT_EQ(item.mKey, 0x41400000u) << "pass 4, order 0";
        const auto& draw = record<cTrans::DrawRecord>(items);
        EXPECT_EQ(draw.mType, u32(cTrans::CommandDraw));
        EXPECT_EQ(draw.mTopologyCount, u32(cTrans::TopologyPoints) | 1u << 8);
        EXPECT_EQ(draw.mBlend, 0x01220122u);
        EXPECT_EQ(draw.mDrawState & ~0x10000000u, 0x07C842A0u);
        // Probe n draws into a viewport one texel wide at column n - 1, so each probe gets a texel
        // of its own in the 256 x 1 texture.
        EXPECT_EQ(draw.mpViewport->mRect[0], (cTrans::Rect{s32(n - 1), 0, s32(n), 1}));
        EXPECT_EQ(draw.mpStream->mpDecl, mpShader->getDecl(3));
        EXPECT_EQ(draw.mpShader->mpTechnique, mpShader->getTechniqueHandle(tCvOcclusion));
        // The vertex is found from the stream's offset plus the base vertex times the 24 byte
        // stride of declaration 3. Its colour follows the 12 bytes of position.
        const u8* vertex = mVertices.data() + draw.mpStream->mSource[0].mOffset + draw.mBaseVertex * 24;
        u32 colour = 0;
        std::memcpy(&colour, vertex + 12, 4);
        EXPECT_EQ(colour, 0x00FF0000u);
        // The coordinate divides by 255 and not by 256, so it runs from 0 for the first probe to 1
        // for the last; the third gives 2 / 255. These two parameters keep the probe's values
        // after the draw.
        EXPECT_EQ(floats(vector(gCvOcclusionUV)), (std::vector<f32>{f32(n - 1) / 255.0f, 0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(floats(vector(gCvOcclusion)), (std::vector<f32>{1.0f, 2.0f, 3.0f, f32(n)}));
        // What the probe saved is back.
        EXPECT_EQ(mTrans.getKey(), 0x41234567u);
        EXPECT_EQ(mTrans.getBlock().mStream.mpDecl, mpShader->getDecl(4));
        EXPECT_EQ(mTrans.getBlock().mpViewport, viewport);
        EXPECT_EQ(mTrans.getSlot(gCvScreenOfs), ofs);
        EXPECT_EQ(mTrans.getSlot(gCvScreenScale), scale);
        EXPECT_EQ(mTrans.getSlot(gCvViewportSizeInv), sizeInv);
    }
    // Three probes came from the loop above, so 4 to 256 fills the texture exactly. One more call
    // must record no item.
    for (u32 n = 4; n <= 256; ++n)
        mpShader->drawOcclusionProbe(mTrans, {});
    const u32 items = mTrans.getTagNum();
    EXPECT_EQ(mpShader->getOcclusionProbeNum(), 256u);
    mpShader->drawOcclusionProbe(mTrans, {});
    EXPECT_EQ(mTrans.getTagNum(), items) << "the 257th probe has no texel";
    // Starting a sub-scene on the context resets the shader system's probe count, so the columns
    // are handed out from 0 again.
    mTrans.beginSubScene(3, 0, "probes", 0);
    EXPECT_EQ(mpShader->getOcclusionProbeNum(), 0u);
}

}  // namespace
