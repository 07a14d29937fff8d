// Cloth definitions: the compiled "CDF" file (first byte even) or the "Cloth Define" document built into
// chain records (first byte odd). The records are walked and written as a compiled file, which loads back
// with the same chains.
#include "FuzzReload.h"
#include "ZeMemoryStream.h"
#include "rCloth.h"
#include "rClothXml.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void walk(const rCloth& cloth) {
    volatile f32 sink = 0.0f;
    for (u32 i = 0; i < cloth.getChainNum(); ++i) {
        const rCloth::ChainInfo& chain = *cloth.getChain(i);
        for (u32 j = 0; j < chain.mJointNum; ++j)
            sink = sink + f32(chain.getJoints()[j]);
        for (u32 c = 0; c < chain.mConstraintNum; ++c)
            sink = sink + chain.getConstraints()[c].mPower;
    }
}

bool isSameChain(const rCloth::ChainInfo& a, const rCloth::ChainInfo& b) {
    return a.mBits == b.mBits && a.mJointNum == b.mJointNum && a.mConstraintNum == b.mConstraintNum &&
           std::memcmp(a.getJoints(), b.getJoints(), 4 * a.mJointNum) == 0 &&
           std::memcmp(a.getConstraints(), b.getConstraints(),
                       a.mConstraintNum * sizeof(rCloth::ConstraintInfo)) == 0;
}

// Traps unless the saved cloth loads again with every chain's joints and constraints the same.
void saveAndLoad(rCloth& cloth) {
    fuzzReload<rCloth>(
        [&](ZeStream& out) {
            cloth.rCloth::save(out);
            return true;
        },
        [&](const rCloth& copy) {
            if (copy.getChainNum() != cloth.getChainNum())
                return false;
            for (u32 i = 0; i < cloth.getChainNum(); ++i) {
                if (!isSameChain(*cloth.getChain(i), *copy.getChain(i)))
                    return false;
            }
            return true;
        });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzLoadEither<rCloth, rClothXml>(data, size, [](rCloth& resource) {
        walk(resource);
        saveAndLoad(resource);
    });
}
