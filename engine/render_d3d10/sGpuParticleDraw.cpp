// GPU particles on Direct3D 10: each point of a list's slice is one instance of a four-corner strip.
#include "cRenderRelease.h"
#include "cTransBuffer.h"
#include "sGpuParticle.h"

#include <cstring>

void sGpuParticle::makeGeometry(u32) {
    if (mpGeometry)
        return;
    static constexpr f32 kCorners[8] = {-1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, -1.0f};
    mpGeometry = new cTrans::VertexBuffer();
    mpGeometry->create(sizeof(kCorners), cTrans::Element::FlagManaged);
    if (void* data = mpGeometry->lock()) {
        std::memcpy(data, kCorners, sizeof(kCorners));
        mpGeometry->unlock();
    }
}

void sGpuParticle::recordDraw(Batch& batch, cTrans& trans, u32 n) {
    trans.setModelStream(0, mRing.getCurrent(), batch.mpList->mStart * kSlotSize, kSlotSize);
    trans.setModelStream(1, mpGeometry, 0, 8);
    trans.drawInstanced(true, cTrans::TopologyTriangleStrip, 4, 0, 0, n);
    trans.setModelStream(1, nullptr, 0, 0);
}
