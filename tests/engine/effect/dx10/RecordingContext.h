#pragma once
// A context recording over plain memory for the draw tests: its camera, and the records a draw queued into a
// batch of it, read back in order.
#include "cTrans.h"
#include "sPrim.h"

#include <vector>

namespace effect_test {

/// `trans` recording afresh over `memory`, its camera at `eye` looking down -z on a 64 x 64 viewport, one
/// depth unit per world unit.
inline void eyeCamera(cTrans& trans, std::vector<u8>& memory, const ZeVector3& eye) {
    trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0, nullptr,
                           nullptr, 0, 0);
    trans.resetScene(2, 0);
    ZeMatrix view = ZeMatrix::identity();
    view.m[3][0] = -eye.x;
    view.m[3][1] = -eye.y;
    view.m[3][2] = -eye.z;
    trans.setCamera(view, ZeMatrix::identity(), {0, 0, 64, 64});
    trans.getBlock().mDepthScale = 1.0f;
}

/// The records of `batch` from item `from` on.
inline std::vector<const sPrim::Record*> queuedRecords(const cTrans& trans, const sPrim::Batch& batch,
                                                       u32 from) {
    std::vector<const sPrim::Record*> out;
    for (u32 i = from; i < batch.getCount(); ++i)
        out.push_back(static_cast<const sPrim::Record*>(trans.getRecord(batch.getItems()[i])));
    return out;
}

}  // namespace effect_test
