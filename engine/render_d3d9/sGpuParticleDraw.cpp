// GPU particles on Direct3D 9: four vertices per particle drawn through one index buffer of two triangles
// per particle, in runs of up to 10,000 particles.
#include "cRenderRelease.h"
#include "cTransBuffer.h"
#include "sGpuParticle.h"

void sGpuParticle::makeGeometry(u32 particles) {
    releaseElement(mpGeometry);
    const u32 drawn = particles < kDrawMax ? particles : kDrawMax;
    mpGeometry = new cTrans::IndexBuffer();
    mpGeometry->create(drawn * 12, cTrans::Element::FlagWriteOnly | cTrans::Element::FlagManaged);
    if (auto* indices = static_cast<u16*>(mpGeometry->lock())) {
        for (u32 i = 0; i < drawn; ++i) {
            const u16 q = u16(4 * i);
            const u16 pattern[6] = {q, u16(q + 1), u16(q + 2), u16(q + 1), u16(q + 2), u16(q + 3)};
            for (u32 k = 0; k < 6; ++k)
                indices[6 * i + k] = pattern[k];
        }
        mpGeometry->unlock();
    }
}

void sGpuParticle::recordDraw(Batch& batch, cTrans& trans, u32 n) {
    trans.setModelStream(0, mRing.getCurrent(), 0, kVertexSize);
    trans.setModelIndexBuffer(mpGeometry);
    for (u32 done = 0; done < n;) {
        const u32 run = n - done < kDrawMax ? n - done : kDrawMax;
        // Two triangles of each particle's four vertices.
        trans.drawIndexed(true, cTrans::TopologyTriangles, 2 * run, 0, s32(4 * (batch.mpList->mStart + done)),
                          0, 4 * run);
        done += run;
    }
}
