// Model files: the header, every section and index check, and, once a file is taken, every table walked
// as the model unit and the draw paths walk it.
#include "ZeMemoryStream.h"
#include "cModelData.h"

#include <cstddef>
#include <cstdint>

namespace {

/// The tables without textures or device buffers; the vertex and index bytes are read through once.
class FuzzModel : public cModelData {
public:
    ~FuzzModel() override { freeTables(); }

    bool load(ZeStream& stream) {
        if (readModel(stream, "fuzz"))
            return true;
        freeTables();
        return false;
    }
    /// Traps when a table index the loader passed leads outside its table.
    void walk() const {
        for (u32 i = 0; i < kJointMapSize; ++i) {
            if (mJointMap[i] != kNoJoint && mJointMap[i] >= mJointNum)
                __builtin_trap();
        }
        for (u32 j = 0; j < mJointNum; ++j) {
            if (mpJoint[j].mParent != kNoJoint && mpJoint[j].mParent >= mJointNum)
                __builtin_trap();
        }
        for (u32 p = 0; p < mPaletteNum; ++p) {
            for (u32 j = 0; j < mpPalette[p].mJointNum; ++j)
                add(mpJoint[mpPalette[p].mJoint[j]].mRadius);
        }
        for (u32 k = 0; k < mPrimitiveNum; ++k) {
            const Primitive& primitive = mpPrimitive[k];
            const Material& material = mpMaterial[primitive.mMaterial];
            add(f32(material.mPipeline + primitive.mPart / 32));
            const Bound* bounds = getPrimitiveBounds(k);
            for (u32 b = 0; b < primitive.mBoundNum; ++b) {
                const Bound& bound = bounds[b];
                add(bound.mSphere[3] + (mJointNum ? mpJoint[bound.mJoint].mRadius : 0.0f));
            }
            if (mPaletteNum)
                add(f32(mpPalette[primitive.mPalette].mJointNum));
            if (u64(primitive.mFirstIndex) + primitive.mIndexNum > mIndexNum)
                __builtin_trap();
        }
    }

protected:
    const char* whyNotLoadable() const override { return nullptr; }
    cResource* takeTexture(const char*) override { return nullptr; }
    bool resolveTechniques(Material* materials, u32 num) override {
        for (u32 i = 0; i < num; ++i)
            materials[i].mTechnique &= 0x1FF;
        return true;
    }
    void createVertexBuffer(u32, const void* data, u32 size) override { touch(data, size); }
    void createIndexBuffer(const void* data, u32 size) override { touch(data, size); }

private:
    static void touch(const void* data, u32 size) {
        for (u32 i = 0; i < size; ++i)
            add(f32(static_cast<const u8*>(data)[i]));
    }

    static void add(f32 value) { sink = sink + value; }

    static inline volatile f32 sink = 0.0f;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4 << 20)
        return 0;
    ZeMemoryStream stream(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    FuzzModel model;
    if (model.load(stream))
        model.walk();
    return 0;
}
