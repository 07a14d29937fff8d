// The Direct3D 9 shader system's own parts: construction with the package "system\shader" and the
// object-table buffers, the light limits, the object-table frames and their matrix parameters, the
// occlusion probes, the time accumulator and the property pages.
#include "sShader.h"

#include "ZeProperty.h"
#include "rShader.h"
#include "sApp.h"
#include "sMain.h"
#include "sPad.h"
#include "sRender.h"
#include "sResource.h"
#include "sShaderNames.h"

#include <cstring>

sShader::sShader() {
    mIsMultiThread = 1;
    spInstance = this;
    if (sRender::spInstance)
        applyVideoMemory(sRender::spInstance->getCaps().mVideoMemory);
    registerPredefined();
    setSamplerBias(0.0f);
    if (sResource::spInstance)
        mpBasePackage = static_cast<rShader*>(sResource::spInstance->getResource(
            &rShader::sClassRecord, "system\\shader", sResource::RequestLoad));
    createResources();
    if (sApp::spInstance)
        registerItems();
}

void sShader::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    registerRecordPages(list);
    registerTexturePages(list);
    registerTestPage(list);
}

void sShader::move() {
    if (sMain::spInstance)
        mTime += 0.5f * sMain::spInstance->getDeltaTime();
}

void sShader::beginObjectFrame() {
    if (!mpObjectWrite)
        openObjectFrame(isObjectTablePaused());
}

void sShader::endObjectFrame() {
    if (!mpObjectWrite)
        return;
    blendObjectRows();
    closeObjectFrame();
}

void sShader::setLighting(u32 level) {
    static constexpr u32 kCounts[3] = {1, 2, 4};
    if (level <= 2) {
        mLightCount[0] = kCounts[level];
        mLightCount[1] = kCounts[level];
    }
    if (sPad::spInstance)
        sPad::spInstance->stopAllVibration();
    if (sRender::spInstance)
        sRender::spInstance->setWarmUpDone(false);
}

void sShader::setObjectTable(cTrans& trans, u32 span) {
    const u32 row = span & 0xFFF, first = (span >> 12) & 0xFFF, registers = (span >> 24) * 12;
    const u32 offset = row * kObjectRowBytes + first * kObjectBlockBytes;
    const auto at = [offset](const f32* buffer) {
        return reinterpret_cast<const ZeVector4*>(reinterpret_cast<const u8*>(buffer) + offset);
    };
    trans.setArray(gCvJointWorld, registers, at(mpObjectBuffer[0]));
    trans.setArray(gCvJointWorldPrev, registers, at(mpObjectBuffer[1]));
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
    const cTrans::Rect rect = block.mpViewport ? block.mpViewport->mRect[0] : block.mViewportRect;
    const u32 screen[3] = {gCvScreenOfs, gCvScreenScale, gCvViewportSizeInv};
    uintptr_t saved[3];
    for (u32 i = 0; i < 3; ++i)
        saved[i] = trans.getSlot(screen[i]);
    const u32 key = trans.getKey();
    cTrans::VertexDecl* decl = block.mStream.mpDecl;

    trans.setKeyPassOrder(4, 0);
    trans.setTechnique(tCvOcclusion, 0);
    block.mBlend = 0x01220122;
    block.mDrawState = 0x07C842A0;
    trans.setTexture(CvDepthSampler, block.mpSceneDepth);
    trans.setVector(gCvOcclusion, probe);
    trans.setVertexDecl(mpDecl[3]);
    trans.setViewport({s32(n - 1), 0, s32(n), 1});
    for (u32 i = 0; i < 3; ++i)
        trans.setSlot(screen[i], saved[i]);
    trans.setVector(gCvOcclusionUV, {f32(n - 1) * 0.003921569f, 0.0f, 0.0f, 0.0f});
    u32 start = 0;
    if (void* vertex = trans.allocVertices(1, start)) {
        std::memset(vertex, 0, 24);
        trans.draw(false, cTrans::TopologyPoints, 1, start);
    }

    trans.setKey((trans.getKey() & ~0x00FFFFFFu) | (key & 0x00FFFFFFu));
    trans.setVertexDecl(decl);
    trans.setViewport(rect);
    for (u32 i = 0; i < 3; ++i)
        trans.setSlot(screen[i], saved[i]);
}
