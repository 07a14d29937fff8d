// The shader system's standard resources (system textures, vertex declarations, built-in meshes, the
// stream-out buffer and the small textures), its graphics settings items, the object table and the
// occlusion probes.
#include "ZeMath.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cRenderCamera.h"
#include "cRenderDecls.h"
#include "cRenderRelease.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sAppItem.h"
#include "sMain.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <cstring>

namespace {

using VD = cTrans::VertexDecl;

/// Declarations made before the meshes, then the rest.
constexpr u32 kEarlyDecls[] = {3, 4, 13, 15};
constexpr u32 kLateDecls[] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 14};

/// Writes a triangle and its three subdivisions into the unit sphere's vertices.
void subdivide(const ZeVector3& a, const ZeVector3& b, const ZeVector3& c, u32 depth, const VD& decl,
               void* base, u32& vertex) {
    if (depth == 0) {
        for (const ZeVector3* corner : {&a, &b, &c}) {
            const ZeVector4 position(corner->x, corner->y, corner->z, 1.0f);
            VD::writeElement(position, decl, base, vertex, 0);
            VD::writeElement(position, decl, base, vertex, 5);
            VD::writeElement({1.0f, 1.0f, 1.0f, 1.0f}, decl, base, vertex, 11);
            ++vertex;
        }
        return;
    }
    const ZeVector3 ab = normalize(a + b), bc = normalize(b + c), ca = normalize(c + a);
    subdivide(a, ab, ca, depth - 1, decl, base, vertex);
    subdivide(ab, b, bc, depth - 1, decl, base, vertex);
    subdivide(ca, bc, c, depth - 1, decl, base, vertex);
    subdivide(ab, bc, ca, depth - 1, decl, base, vertex);
}

}  // namespace

void sShader::createResources() {
    for (u32 index : {0u, 2u, 1u, 3u, 4u, 5u})
        mpSysTexture[index] = loadSysTexture(index);
    sRender* render = sRender::spInstance;
    if (!render)
        return;
    using E = cTrans::Element;
    mpStreamOut = new cTrans::VertexBuffer();
    mpStreamOut->create(kStreamOutSize, E::FlagStreamOut);
    mStreamOutCount = 0;
    mSODisable = 0;
    if (render->getCaps().mVTFetch & cRenderCaps::VTFetchA32B32G32R32F) {
        mpBlackFp32Tex = new cTrans::Texture(4, 4, 1, 2, E::FlagManaged, 0xFF000000);
        u32 pitch = 0;
        if (void* texels = mpBlackFp32Tex->lock(pitch)) {
            std::memset(texels, 0, pitch * 4);
            mpBlackFp32Tex->unlock();
        }
    }
    allocObjectBuffers();
    for (cTrans::Texture*& texture : mpObjectTex)
        texture = new cTrans::Texture(kObjectRowBytes / 16, kObjectRowNum, 1, 2, 0x1, 0xFF000000);
    mpOcclusionTex = new cTrans::Texture(kOcclusionProbeMax, 1, 1, 41, E::FlagRenderTarget, 0xFF000000);
    const sRender::Size screen = render->getBackBufferSize();
    mpFurTex = render->getTempTexture("sShader", "Fur", u32(screen.w), u32(screen.h), 28, E::FlagScreenSize);
    // The fur table's class belongs to the model resources above the renderer: it is found by name, and a
    // program without it makes no request.
    const ZeClassInfo* furTable = ZeClassInfo::findByName("rFurTable");
    if (furTable && sResource::spInstance)
        mpFurTable = sResource::spInstance->getResource(furTable, "system\\furtable", sResource::RequestLoad);
    for (u32 index : kEarlyDecls)
        mpDecl[index] = render->getVertexDecl(kZeStandardDecls[index]);
    createMeshes();
    for (u32 index : kLateDecls)
        mpDecl[index] = render->getVertexDecl(kZeStandardDecls[index]);
}

// The shared meshes: a unit sphere from an octahedron split three times, the screen quad, and a stream of
// the floats 0 to 4095.
void sShader::createMeshes() {
    using E = cTrans::Element;
    const VD& sphereDecl = *mpDecl[13];
    const u32 stride = sphereDecl.getStride(0);
    mpUnitSphere = new cTrans::VertexBuffer();
    mpUnitSphere->create(kUnitSphereVertexNum * stride, 0x1);
    void* sphere = zeAlloc(ZeHeapSlot::Temp, kUnitSphereVertexNum * stride, 16);
    std::memset(sphere, 0, kUnitSphereVertexNum * stride);
    static const ZeVector3 kCorner[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    static constexpr u32 kFace[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                                        {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    u32 vertex = 0;
    for (const auto& face : kFace)
        subdivide(kCorner[face[0]], kCorner[face[1]], kCorner[face[2]], 3, sphereDecl, sphere, vertex);
    fillBuffer(*mpUnitSphere, sphere);
    zeFree(sphere);

    mpScreenQuad = new cTrans::VertexBuffer();
    mpScreenQuad->create(sizeof(kZeScreenQuad), E::FlagManaged | 0x1);
    if (void* quad = mpScreenQuad->lock()) {
        std::memcpy(quad, kZeScreenQuad, sizeof(kZeScreenQuad));
        mpScreenQuad->unlock();
    }

    constexpr u32 kIndexNum = 4096;
    auto* numbers = static_cast<f32*>(zeAlloc(ZeHeapSlot::Temp, kIndexNum * sizeof(f32), 16));
    for (u32 i = 0; i < kIndexNum; ++i)
        numbers[i] = f32(i);
    mpVertexIndexStream = new cTrans::VertexBuffer();
    mpVertexIndexStream->create(kIndexNum * sizeof(f32), 0x1);
    fillBuffer(*mpVertexIndexStream, numbers);
    zeFree(numbers);
}

void sShader::releaseResources() {
    // The order of the destruction: the object table, the occlusion and fur resources, the sampler states,
    // the declarations and meshes, the system textures, the black texture and the stream-out buffer.
    freeObjectBuffers();
    for (cTrans::Texture*& texture : mpObjectTex)
        releaseElement(texture);
    releaseElement(mpOcclusionTex);
    cResource::replaceRef(mpFurTable);
    releaseElement(mpFurTex);
    releaseSamplerStates();
    for (cTrans::VertexDecl*& decl : mpDecl)
        releaseElement(decl);
    releaseElement(mpUnitSphere);
    releaseElement(mpScreenQuad);
    releaseElement(mpVertexIndexStream);
    for (rTexture*& texture : mpSysTexture) {
        cResource::replaceRef(texture);
    }
    releaseElement(mpBlackFp32Tex);
    releaseElement(mpStreamOut);
}

void sShader::setLighting(u32 level) {
    static constexpr u32 kCounts[3] = {1, 2, 4};
    if (level > 2)
        return;
    mLightCount[0] = kCounts[level];
    mLightCount[1] = kCounts[level];
}

void sShader::beginObjectFrame() {
    if (mpObjectWrite || !mpObjectBuffer[0])
        return;
    const bool paused = isObjectTablePaused();
    rotateObjectRoles(mpObjectTex, paused);
    openObjectFrame(paused);
}

void sShader::endObjectFrame() {
    if (!mpObjectWrite)
        return;
    blendObjectRows();
    for (u32 row = 0; row < kObjectRowNum; ++row) {
        if (mObjectWritten[row])
            uploadObjectRow(*mpObjectTex[0], row, mpObjectWrite + row * kObjectRowBytes);
    }
    closeObjectFrame();
    mSOCacheUsed = mStreamOutCount;
    mStreamOutCount = 0;
}

void sShader::setObjectTable(cTrans& trans, u32 span) {
    trans.setTexture(CvSamplerMatrixMap, mpObjectTex[0]);
    trans.setTexture(CvSamplerPrevMatrixMap, mpObjectTex[1]);
    const u32 row = span & 0xFFF, first = (span >> 12) & 0xFFF;
    trans.setVector(gCvMatrixMapFactor, {f32(first * 4), f32(row) / 512.0f, 3.0f / 256.0f, 1.0f / 256.0f});
}

// Draws the frame's next probe as one point into its own pixel, `n` - 1, of a one-pixel-high viewport,
// tested against the scene depth; probes past `kOcclusionProbeMax` are dropped. The screen slots keep the
// caller's values through the probe's viewport, which would change them; the caller's key order, vertex
// declaration and viewport are put back after.
void sShader::drawOcclusionProbe(cTrans& trans, const ZeVector4& probe) {
    const u32 n = nextOcclusionProbe();
    if (n > kOcclusionProbeMax)
        return;
    cTrans::Block& block = trans.getBlock();
    const u32 key = trans.getKey();
    cTrans::Viewport* viewport = block.mpViewport;
    cTrans::VertexDecl* decl = block.mStream.mpDecl;
    const uintptr_t screenOfs = trans.getSlot(gCvScreenOfs), screenScale = trans.getSlot(gCvScreenScale),
                    sizeInv = trans.getSlot(gCvViewportSizeInv);
    trans.setKeyPassOrder(4, 0);
    trans.setTechnique(tCvOcclusion, 0);
    trans.setPass(0);
    block.mBlend = 0x01220122;
    block.mDrawState = 0x07C842A0;
    trans.setTexture(CvDepthSampler, block.mpSceneDepth);
    trans.setVector(gCvOcclusion, probe);
    trans.setVertexDecl(mpDecl[3]);
    trans.setViewport({s32(n - 1), 0, s32(n), 1});
    trans.setSlot(gCvScreenOfs, screenOfs);
    trans.setSlot(gCvScreenScale, screenScale);
    trans.setSlot(gCvViewportSizeInv, sizeInv);
    trans.setVector(gCvOcclusionUV, {f32(n - 1) / 255.0f, 0.0f, 0.0f, 0.0f});
    u32 start = 0;
    if (auto* vertex = static_cast<u8*>(trans.allocVertices(1, start))) {
        const f32 position[3] = {0.0f, 0.0f, 0.0f};
        const u32 colour = 0x00FF0000;
        const f32 uv[2] = {0.0f, 0.0f};
        std::memcpy(vertex, position, 12);
        std::memcpy(vertex + 12, &colour, 4);
        std::memcpy(vertex + 16, uv, 8);
        trans.draw(false, cTrans::TopologyPoints, 1, start);
    }
    trans.setKey((trans.getKey() & ~0x00FFFFFFu) | (key & 0x00FFFFFFu));
    trans.setVertexDecl(decl);
    block.mpViewport = viewport;
    trans.setSlot(gCvScreenOfs, screenOfs);
    trans.setSlot(gCvScreenScale, screenScale);
    trans.setSlot(gCvViewportSizeInv, sizeInv);
}
