#pragma once
// What the draw benchmarks of the two flavours record: 10,000 draws of one technique over 4 x 4 pixel quads,
// a float4 parameter changed by every draw and two alternating blend codes.
#include "cTrans.h"
#include "cTransTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <cstdio>
#include <vector>

namespace bench {

constexpr u32 kDraws = 10000;
constexpr u32 kBlends[2] = {0x01220122, 0x06250625};  // off; source alpha over inverse source alpha
constexpr u32 kDrawState = 0x03C80040;                // no depth, no culling, all colours

/// The draws, recorded once and merged into the renderer's next frame.
class QuadDraws {
public:
    /// Records the draws of the back buffer copy's `combination` (which reads "gCvGammaFactor0"),
    /// `vertexCount` vertices each, of `image` into `colour`; false, printed, when the merge lost draws.
    bool record(sRender& render, sShader& shader, cTrans::Texture* colour, cTrans::Texture* image,
                u32 combination, u32 vertexCount) {
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        mTrans.setRenderTarget(colour, nullptr, 0, 0, 0, -1, -1);
        mTrans.setViewport({0, 0, 4, 4});  // small quads: the device's fill is not what is measured
        mTrans.setTechnique(tCvBackBufferCopy, combination);
        mTrans.setTexture(CvBaseSampler, image);
        mTrans.getBlock().mDrawState = kDrawState;
        mTrans.setVertexDecl(shader.getDecl(3));
        mTrans.setModelStream(0, shader.getScreenQuad(), 0, 24);
        for (u32 i = 0; i < kDraws; ++i) {
            mTrans.getBlock().mBlend = kBlends[i & 1];
            mTrans.setVector(gCvGammaFactor0, {f32(i) / kDraws, 0.5f, 0.25f, 0.75f});
            mTrans.draw(true, cTrans::TopologyTriangleStrip, vertexCount, 0);
        }
        mTrans.sortItems();
        cTrans* contexts[1] = {&mTrans};
        const u32 half = render.getFrameParity() ^ 1;
        render.mergeSortList(half, contexts, 1);
        if (render.getSortCount(half) != kDraws + 1) {
            std::printf("the recording lost draws\n");
            return false;
        }
        return true;
    }

private:
    std::vector<u8> mMemory = std::vector<u8>(0x800000);
    cTrans mTrans;
};

}  // namespace bench
