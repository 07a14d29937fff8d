// The shader system beside the Direct3D 9 renderer: its light limits and its standard resources.
#include "../../render_d3d10/win32/RenderTestData.h"
#include "../ShaderPackageDx9Fixture.h"
#include "RenderTestDevice.h"
#include "ZeMemoryStream.h"
#include "ZeVector.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "rShader.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The tests on this fixture call create() themselves and construct the shader system without a
// resource manager; ShaderResources9 below does both setup steps in SetUp.
class ShaderDevice9 : public RenderTest {};

TEST_F(ShaderDevice9, everyLightingCallMakesTheRendererWarmItsShadersUpAgain) {
    create();
    sShader shader;
    for (const u32 level : {1u, 7u}) {
        // Set to true again in both rounds. Otherwise the false left by level 1 would let level 7
        // pass without having done anything.
        mpRender->setWarmUpDone(true);
        shader.setLighting(level);
        EXPECT_FALSE(mpRender->isWarmUpDone()) << level;
        EXPECT_EQ(shader.getLightCount(0), 2u) << level << ": 7 leaves the limits";
        EXPECT_EQ(shader.getLightCount(1), 2u) << level;
    }
}

}  // namespace

namespace {

using E = cTrans::Element;
using VD = cTrans::VertexDecl;

/// The shader system over the program's data folder on the Wine device.
class ShaderResources9 : public RenderTest {
protected:
    // The root directory has to be in place before a test constructs sShader, because the
    // constructor already loads the base package.
    void SetUp() override {
        RenderTest::SetUp();
        create();
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
    }
    // The resource manager goes before the base fixture takes the renderer down, the reverse of
    // SetUp. Shader systems made by the tests are gone by then.
    void TearDown() override {
        delete mpResource;
        RenderTest::TearDown();
    }
    /// Lets the renderer's table drop what nothing refers to, as two frames do (their use marks cleared).
    u32 sweptElementNum() {
        // One sweep per frame parity, ending on 0. The count is read after both, so an element
        // that outlasts the first sweep because of its use mark can still be dropped by the
        // second.
        for (const u32 parity : {1u, 0u}) {
            cTrans::setFrameIndices(parity, 0);
            mpRender->sweepElements();
        }
        return mpRender->getElementNum();
    }
    // Copies the buffer out under a lock, so the caller can read it after the unlock. A failed
    // lock gives an empty vector, which is why the callers assert the size before they read from
    // it.
    static std::vector<u8> bytes(cTrans::VertexBuffer& buffer) {
        std::vector<u8> out;
        if (auto* data = static_cast<const u8*>(buffer.lock())) {
            out.assign(data, data + buffer.getSize());
            buffer.unlock();
        }
        return out;
    }

    // Owned by the fixture: SetUp makes it and TearDown deletes it.
    sResource* mpResource = nullptr;
};

// Copies four bytes instead of casting the pointer, so the offset needs no alignment. Nothing
// checks the range: at + 4 must not pass the end of the vector.
f32 floatAt(const std::vector<u8>& bytes, size_t at) {
    f32 value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST_F(ShaderResources9, constructionLoadsThePackageAndTheStandardResourcesAndDestructionLeavesNone) {
    // A first shader system is made and dropped before counting. Its declarations stay in the
    // renderer's table, so without this step the count after the second one would be higher than
    // before by those.
    delete new sShader();  // the renderer keeps the declarations it made once
    const u32 before = sweptElementNum();
    auto* shader = new sShader();
    ASSERT_NE(shader->getBasePackage(), nullptr);
    const s32 prim = shader->lookupTechnique(sShader::hashName("tCvPrimStandard"));
    // The index is signed and negative when the name is unknown. Cast to u32 below, -1 would
    // become a huge index, so the test stops here.
    ASSERT_GE(prim, 0);
    EXPECT_NE(shader->getTechniqueHandle(u32(prim)), nullptr) << "the package's techniques are registered";
    for (u32 i = 0; i < sShader::kSysTextureNum; ++i)
        EXPECT_NE(shader->getSysTexture(i), nullptr) << sShader::kSysTexturePath[i];
    for (u32 i = 0; i < sShader::kDeclNum; ++i)
        EXPECT_NE(shader->getDecl(i), nullptr) << "declaration " << i;

    ASSERT_TRUE(mpRender->getCaps().mVTFetch & 0x8) << "this Wine fetches float textures in the vertex stage";
    cTrans::Texture* black = shader->getBlackFp32Tex();
    ASSERT_NE(black, nullptr);
    auto* blackTexture = static_cast<IDirect3DTexture9*>(black->getTexture(0));
    D3DSURFACE_DESC desc = {};
    ASSERT_EQ(blackTexture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(u32(desc.Format), 116u);
    // The lock below relies on this pool: Direct3D 9 does not lock a default-pool texture unless
    // it is dynamic.
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(blackTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Rows are found through Pitch, which may be larger than the 64 bytes of texels in a row.
    // Padding behind those bytes is not compared.
    for (u32 row = 0; row < 4; ++row) {
        const std::vector<u8> zero(64, 0);
        EXPECT_EQ(std::memcmp(static_cast<const u8*>(locked.pBits) + row * locked.Pitch, zero.data(), 64), 0)
            << row;
    }
    blackTexture->UnlockRect(0);

    // One row of 256 texels gives each occlusion probe a column of its own; the last test of this
    // file checks the one-pixel viewports that go with it.
    auto* occlusion = static_cast<IDirect3DTexture9*>(shader->getOcclusionTex()->getTexture(0));
    ASSERT_NE(occlusion, nullptr);
    ASSERT_EQ(occlusion->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 256u);
    EXPECT_EQ(desc.Height, 1u);
    EXPECT_EQ(u32(desc.Format), 114u);
    EXPECT_EQ(desc.Usage, u32(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(occlusion->GetLevelCount(), 1u);

    delete shader;
    EXPECT_EQ(sweptElementNum(), before) << "no device object outlives the shader system";
}

TEST_F(ShaderResources9, loadsAPackageOfItsFolderAndNamesOnceEachItHasNoneOf) {
    sShader shader;
    // The capture proves that a successful load prints nothing. Google Test allows one stdout
    // capture at a time, so each is fetched before the next starts.
    testing::internal::CaptureStdout();
    rShader* base = shader.loadPackage("system\\shader");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(base, shader.getBasePackage());
    // Gives back the reference that loadPackage handed out. The check is needed because the EXPECT
    // above does not stop the test on null.
    if (base)
        base->release();
    for (const char* path :
         {"system\\cvshader\\CvMaterialSky", "system\\cvshader\\CvYUVDecoder", "system\\shader\\CvThermo",
          "system\\cvshader\\CvEnvmap", "system\\cvshader\\CvFlatWater", "system\\cvshader\\CvWater",
          "system\\cvshader\\CvInteractiveWater", "system\\cvshader\\CvLightShaft"}) {
        testing::internal::CaptureStdout();
        rShader* package = shader.loadPackage(path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_NE(package, nullptr) << path;
        if (package)
            package->release();
    }
    // The Direct3D 9 program's folder has none of these yet; each is named once, however often asked for.
    for (const char* path : {"system\\cvshader\\CvFlowingWater", "system\\cvshader\\CvUnknown"}) {
        // One capture spans all three requests. If the failure were not remembered, the text would
        // hold the message three times and the comparison would fail.
        testing::internal::CaptureStdout();
        for (int ask = 0; ask < 3; ++ask)
            EXPECT_EQ(shader.loadPackage(path), nullptr) << path << " " << ask;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("sShader: ") + path +
                      ": no shader package of this renderer; drawing without it\n");
    }
}

TEST_F(ShaderResources9, theScreenQuadHoldsItsFourVertices) {
    // The function is static and needs the renderer but no shader system. The buffer belongs to
    // the caller, hence the releaseElement at the end.
    cTrans::VertexBuffer* quad = sShader::createScreenQuad();
    const std::vector<u8> data = bytes(*quad);
    ASSERT_EQ(data.size(), 96u);
    // Fields are x, y, z, colour, u, v, and v runs against y: the top vertices (y = 1) have v = 0.
    // The 0 in the colour place is a filler that is not compared.
    const f32 expected[4][6] = {
        {-1, 1, 0, 0, 0, 0}, {-1, -1, 0, 0, 0, 1}, {1, 1, 0, 0, 1, 0}, {1, -1, 0, 0, 1, 1}};
    for (u32 v = 0; v < 4; ++v) {
        // Field 3 is left out because it holds the colour word. 0xFFFFFFFF read as a float is a
        // NaN, which equals nothing, so the word is compared as an integer below.
        for (const u32 field : {0u, 1u, 2u, 4u, 5u})
            EXPECT_EQ(floatAt(data, 24 * v + 4 * field), expected[v][field])
                << "vertex " << v << " field " << field;
        u32 colour = 0;
        std::memcpy(&colour, data.data() + 24 * v + 12, 4);
        EXPECT_EQ(colour, 0xFFFFFFFFu) << "vertex " << v;
    }
    mpRender->releaseElement(quad);
}

TEST_F(ShaderResources9, theUnitSphereWritesEachElementByItsSemantic) {
    // Position at byte 0 and normal at byte 12, three floats each, make a 24-byte vertex. The
    // closing 0 ends the list.
    const u32 positionNormal[] = {VD::makeWord(0, 0, 3, VD::SemanticPosition, 0),
                                  VD::makeWord(0, 12, 3, VD::SemanticNormal, 0), 0};
    cTrans::VertexDecl* plain = mpRender->getVertexDecl(positionNormal);
    cTrans::VertexBuffer* sphere = sShader::createUnitSphere(*plain);
    std::vector<u8> data = bytes(*sphere);
    // 36864 / 24 = 1536 vertices, or 512 triangles: eight octants, each split into four three
    // times (8 * 64).
    ASSERT_EQ(data.size(), 36864u);
    for (u32 v = 0; v < sShader::kUnitSphereVertexNum; ++v) {
        // On a unit sphere around the origin the normal equals the position, so both must match
        // exactly.
        for (u32 i = 0; i < 3; ++i)
            ASSERT_EQ(floatAt(data, 24 * v + 4 * i), floatAt(data, 24 * v + 12 + 4 * i)) << "vertex " << v;
    }
    mpRender->releaseElement(sphere);

    // Declaration 13: position at 0, colour word at 48, a 56-byte stride.
    sShader shader;
    const VD& decl = *shader.getDecl(13);
    const u32 stride = decl.getStride(0);
    data = bytes(*shader.getUnitSphere());
    ASSERT_EQ(data.size(), size_t(sShader::kUnitSphereVertexNum) * stride);
    // Reads whatever data holds at the time of the call, which from here on is the shader system's
    // own sphere with the stride of declaration 13.
    auto position = [&](u32 v) {
        return ZeVector3(floatAt(data, stride * v), floatAt(data, stride * v + 4),
                         floatAt(data, stride * v + 8));
    };
    const auto unit = [](ZeVector3 v) { return normalize(v); };
    // The first leaf triangle keeps corner a of the first octant and takes the midpoints toward it.
    const ZeVector3 a = unit({-1, -1, 0}), b = unit({1, -1, 0}), c = unit({0, 0, 1});
    // First of three midpoints: ab becomes (0, -1, 0) and ca becomes (-0.5, -0.5, 0.7071).
    ZeVector3 ab = unit(a + b), ca = unit(c + a);
    // Starts at 1 because the first midpoint is already taken. Each round halves the arc to a and
    // projects back onto the sphere, so the 90 degrees between the corners shrink to 11.25.
    for (u32 round = 1; round < 3; ++round) {
        ab = unit(a + ab);
        ca = unit(ca + a);
    }
    const ZeVector3 first[3] = {a, ab, ca};
    for (u32 v = 0; v < 3; ++v) {
        EXPECT_NEAR(position(v).x, first[v].x, 1e-6f) << "vertex " << v;
        EXPECT_NEAR(position(v).y, first[v].y, 1e-6f) << "vertex " << v;
        EXPECT_NEAR(position(v).z, first[v].z, 1e-6f) << "vertex " << v;
    }
    // Counts the vertices whose colour was checked; at zero the colour check would have passed
    // without testing anything.
    u32 below = 0;
    for (u32 v = 0; v < sShader::kUnitSphereVertexNum; ++v) {
        const ZeVector3 p = position(v);
        ASSERT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f, 1e-5f) << "vertex " << v;
        if (p.y < 0.0f) {
            u32 colour = 0;
            std::memcpy(&colour, data.data() + stride * v + 48, 4);
            EXPECT_EQ(colour, 0xFF000000u) << "vertex " << v;
            ++below;
        }
    }
    EXPECT_GT(below, 0u);
    mpRender->releaseElement(plain);
}

TEST_F(ShaderDevice9, occlusionProbesDrawOnePointIntoTheirColumnAndPutTheContextBack) {
    create();
    sShader shader;
    shader9test::W writer = shader9test::package();
    // Renames the second technique of the fixture package, so that the probe finds a technique
    // under the name it looks up.
    writer.mTechniques[1].mHash = sShader::hashName("tCvOcclusion");
    std::vector<u8> file = shader9test::bytes(writer);
    ZeMemoryStream stream(file.data(), u32(file.size()), ZeMemoryStream::AccessRead);
    // Declared after the shader system, so it is destroyed before it.
    rShader package;
    ASSERT_TRUE(package.load(stream));
    auto* depth = new cTrans::Texture(64, 64, 1, kTestTargetFormat, cTrans::Element::FlagRenderTarget, 0);

    // Backing memory for the commands and vertices. It is declared before trans and so outlives
    // it.
    std::vector<u8> memory(0x80000), vertices(0x2000);
    cTrans trans;
    trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, vertices.data(), 0,
                           u32(vertices.size()), nullptr, nullptr, 0, 0);
    trans.resetScene(2, 0);
    cTrans::Block& block = trans.getBlock();
    block.mTargetWidth = 1280;
    block.mTargetHeight = 720;
    block.mpSceneDepth = depth;
    // Pass 2 and order 5 differ from the 4 and 0 the probe uses for its own item, so a key that
    // was not restored would show.
    trans.setKeyPass(2);
    trans.setKeyOrder(5);
    trans.setViewport({0, 0, 1280, 720});
    const u32 key = trans.getKey();
    const uintptr_t screen[3] = {trans.getSlot(gCvScreenOfs), trans.getSlot(gCvScreenScale),
                                 trans.getSlot(gCvViewportSizeInv)};

    // Runs one call past the maximum. The checks before the branch hold for that call too: it must
    // add no item and still leave the context as it was.
    for (u32 n = 1; n <= sShader::kOcclusionProbeMax + 1; ++n) {
        const u32 items = trans.getTagNum();
        shader.drawOcclusionProbe(trans, {1.0f, 2.0f, 3.0f, f32(n)});
        EXPECT_EQ(trans.getKey(), key) << n;
        EXPECT_EQ(block.mStream.mpDecl, nullptr) << n;
        EXPECT_EQ(block.mpViewport->mRect[0], (cTrans::Rect{0, 0, 1280, 720})) << n;
        EXPECT_EQ(trans.getSlot(gCvScreenOfs), screen[0]) << n;
        EXPECT_EQ(trans.getSlot(gCvScreenScale), screen[1]) << n;
        EXPECT_EQ(trans.getSlot(gCvViewportSizeInv), screen[2]) << n;
        if (n > sShader::kOcclusionProbeMax) {
            EXPECT_EQ(trans.getTagNum(), items) << "past the last column";
            continue;
        }
        ASSERT_EQ(trans.getTagNum(), items + 1) << n;
        const cTrans::Item& item = trans.getItems()[items];
        // The top byte of the key is kept, while the layer becomes 4 and the order 0.
        EXPECT_EQ(item.mKey, (key & 0xFF000000u) | 4u << 20) << n;
        const auto& draw = *static_cast<const cTrans::DrawRecord*>(trans.getRecord(item));
        EXPECT_EQ(draw.mType, u32(cTrans::CommandDraw));
        EXPECT_EQ(draw.mTopologyCount, u32(cTrans::TopologyPoints) | 1u << 8);
        EXPECT_EQ(draw.mBlend, 0x01220122u);
        EXPECT_EQ(draw.mDrawState, 0x07C842A0u);
        // Left, top, right, bottom: probe 1 draws into {0, 0, 1, 1} and probe 2 into {1, 0, 2, 1}.
        EXPECT_EQ(draw.mpViewport->mRect[0], (cTrans::Rect{s32(n - 1), 0, s32(n), 1})) << n;
        EXPECT_EQ(draw.mpStream->mpDecl, shader.getDecl(3)) << "the 24-byte screen vertex";
        ASSERT_NE(draw.mpShader, nullptr);
        EXPECT_EQ(draw.mpShader->mpTechnique, shader.getTechniqueHandle(tCvOcclusion));
    }
    EXPECT_EQ(trans.getSlot(CvDepthSampler), reinterpret_cast<uintptr_t>(depth->getView()));
    const auto* uv = reinterpret_cast<const ZeVector4*>(trans.getSlot(gCvOcclusionUV));
    ASSERT_NE(uv, nullptr);
    // Column 255 times 1/255 gives a coordinate of 1. The refused call did not move it on.
    EXPECT_FLOAT_EQ(uv->x, 255.0f * 0.003921569f) << "the last column";
    trans.resetScene(2, 0);
    EXPECT_EQ(shader.getOcclusionProbeNum(), 0u) << "each scene starts at column 0";
    mpRender->releaseElement(depth);
}

}  // namespace
