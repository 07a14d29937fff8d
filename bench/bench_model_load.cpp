// Times model loads on the device: a model of about 20 MB (mostly vertex data; 300 materials, 400
// primitives, 100 joints) read from a memory stream through the model resource, against reading the same
// bytes from the same stream into memory in the same run.
#include "BenchDevice.h"
#include "BenchResourceLoad.h"
#include "ModelBuilder.h"
#include "ZeRandom.h"
#include "rModel.h"
#include "sApp.h"

#include <string>

namespace {

// A model far larger than the game's: a chain of 100 joints, 300 materials and 400 primitives over 512K
// vertices and 1M indices of random bytes.
std::string bigModel() {
    constexpr u32 kVertexNum = 512 * 1024, kIndexNum = 1024 * 1024, kPrimitiveNum = 400, kMaterialNum = 300;
    ModelDesc d;
    for (u32 j = 0; j < 100; ++j) {
        d.mJoints.push_back({u8(j), u8(j ? j - 1 : 0xFF), u8(j), 0, 1.0f, 1.0f, {0.0f, 1.0f, 0.0f}});
        d.mLocal.push_back(ZeMatrix::identity());
        d.mInverse.push_back(ZeMatrix::identity());
        d.mJointMap[j] = u8(j);
    }
    for (u32 p = 0; p < 64; ++p)
        d.mPalettes.push_back({32, {}});
    for (u32 m = 0; m < kMaterialNum; ++m)
        d.mMaterials.push_back(modelMaterial(0x10000 + m % 40, m % 5 << 14 | m % 3, m % 6));
    const u32 vertices = kVertexNum / kPrimitiveNum, indices = kIndexNum / kPrimitiveNum;
    for (u32 k = 0; k < kPrimitiveNum; ++k) {
        d.mPrimitives.push_back(modelPrimitive(u16(k % 512), u16(k % kMaterialNum), k * indices, indices,
                                               u16(k * vertices), u16(k * vertices + vertices - 1), 2));
        d.mPrimitives.back().mPalette = u8(k % 64);
    }
    d.mBounds.resize(2 * kPrimitiveNum);
    ZeRandom random(11);
    d.mVertex[0].resize(kVertexNum * 32);
    for (u8& byte : d.mVertex[0])
        byte = u8(random.next());
    d.mVertex[1].resize(kVertexNum * 4);
    for (u8& byte : d.mVertex[1])
        byte = u8(random.next());
    d.mIndices.resize(kIndexNum);
    for (u32 i = 0; i < kIndexNum; ++i)
        d.mIndices[i] = u16(random.next());
    d.mVertexNum = kVertexNum;
    return buildModel(d);
}

}  // namespace

int main() {
    BenchDevice benchDevice;
    std::string bytes = bigModel();
    return benchResourceLoad<rModel>("model, 300 materials", "bench\\model", bytes.data(), u32(bytes.size()))
               ? 0
               : 1;
}
