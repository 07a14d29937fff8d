#pragma once
// The records a draw queued into a batch of a recording context, read back in order.
#include "cTrans.h"
#include "sPrim.h"

#include <vector>

namespace effect_test {

/// The records of `batch` from item `from` on.
inline std::vector<const sPrim::Record*> queuedRecords(const cTrans& trans, const sPrim::Batch& batch,
                                                       u32 from) {
    std::vector<const sPrim::Record*> out;
    for (u32 i = from; i < batch.getCount(); ++i)
        out.push_back(static_cast<const sPrim::Record*>(trans.getRecord(batch.getItems()[i])));
    return out;
}

}  // namespace effect_test
