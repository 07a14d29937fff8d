/*
 * Builds a flat grid once per division count and draws it as a single indexed strip. The
 * constructor fetches the vertex declaration, build replaces both buffers, and a draw needs bind
 * on the same context first, since draw itself sets no streams.
 */
#include "cWaterGrid.h"

#include "cRenderRelease.h"
#include "cTransBuffer.h"
#include "cTransVertexDecl.h"
#include "sRender.h"

#include <algorithm>

namespace {

constexpr u32 kBufferFlags = 0x41;
constexpr u32 kGridDecl[] = {0x8C00, 0x38830, 0xB8C50, 0x138C80, 0x10CB0, 0};

}  // namespace

cWaterGrid::cWaterGrid() {
    if (sRender* render = sRender::spInstance)
        mpVertexDecl = render->getVertexDecl(kGridDecl);
}

cWaterGrid::~cWaterGrid() {
    releaseElementToRenderer(mpVertexDecl);
    releaseBuffers();
}

s32 cWaterGrid::clampDivide(s32 count) { return std::clamp(count, 1, kDivideMax); }

void cWaterGrid::releaseBuffers() {
    releaseElementToRenderer(mpVertexBuffer);
    releaseElementToRenderer(mpIndexBuffer);
}

void cWaterGrid::build(s32 x, s32 z) {
    mX = clampDivide(x);
    mZ = clampDivide(z);
    releaseBuffers();
    if (!sRender::spInstance)
        return;
    // A row has one more vertex than it has divisions. At 96 by 96 there are 9409 vertices, so the
    // highest index, 9408, fits the 16-bit indices.
    const u32 nx = u32(mX), nz = u32(mZ), n = nx + 1;
    mpVertexBuffer = new cTrans::VertexBuffer();
    mpVertexBuffer->create(n * (nz + 1) * kVertexSize, kBufferFlags);
    // The band pairs and one join (or, after the last band, a closing pair) per band.
    mpIndexBuffer = new cTrans::IndexBuffer();
    mpIndexBuffer->create((2 * nz * n + 2 * nz) * 2, kBufferFlags);
    if (auto* vertices = static_cast<Vertex*>(mpVertexBuffer->lock())) {
        for (u32 i = 0; i <= nz; ++i) {
            for (u32 j = 0; j <= nx; ++j) {
                const f32 u = f32(j) / f32(nx), v = f32(i) / f32(nz);
                vertices[i * n + j] = {{u, 0.0f, v}, {u, v}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
            }
        }
        mpVertexBuffer->unlock();
    }
    if (auto* out = static_cast<u16*>(mpIndexBuffer->lock())) {
        for (u32 i = 0; i < nz; ++i) {
            for (u32 j = 0; j <= nx; ++j) {
                *out++ = u16(n * i + j);
                *out++ = u16(n * (i + 1) + j);
            }
            // Each join repeats the band's last index and the next band's first, giving zero-area
            // triangles and keeping the winding, as each band plus join has an even length. For 2
            // by 2: 0 3 1 4 2 5, join 5 3, then 3 6 4 7 5 8 and closing 5 5.
            const bool last = i + 1 == nz;
            *out++ = u16(last ? n * nz - 1 : n * (i + 2) - 1);
            *out++ = u16(last ? n * nz - 1 : n * (i + 1));
        }
        mpIndexBuffer->unlock();
    }
}

void cWaterGrid::bind(cTrans& trans) const {
    trans.setVertexDecl(mpVertexDecl);
    trans.setModelIndexBuffer(mpIndexBuffer);
    trans.setModelStream(0, mpVertexBuffer, 0, kVertexSize);
}

void cWaterGrid::draw(cTrans& trans) const {
    // The closing pair is stored but not drawn: the 2 by 2 grid stores 16 indices and draws 14,
    // which is 12 primitives for Direct3D 9.
    if (mpVertexBuffer && mpIndexBuffer)
        trans.drawIndexed(true, cTrans::TopologyTriangleStrip, ZE_DX10 ? getIndexNum() : getIndexNum() - 2, 0,
                          0);
}
