// Shape files: header, target and key tables and every key's texels, checked before any key texture is
// made; an accepted file saves back to the same bytes.
#include "ZeMemoryStream.h"
#include "cShapeData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

/// Keeps each key's texels in memory in place of a texture.
class FuzzShape : public cShapeData {
public:
    ~FuzzShape() override { freeTables(); }

    bool load(ZeStream& stream) {
        if (readShape(stream, "fuzz"))
            return true;
        freeTables();
        return false;
    }
    bool save(ZeStream& stream) { return writeShape(stream); }

protected:
    const char* whyNotLoadable() const override { return nullptr; }
    bool isFormatUsable(u32) const override { return true; }
    bool makeKeyTexture(u32 key, const void* texels) override {
        if (mpKey[key].mTarget >= mTargetNum)
            __builtin_trap();
        mTexels.resize(key + 1);
        mTexels[key].assign(static_cast<const u8*>(texels),
                            static_cast<const u8*>(texels) + mpKey[key].mDataSize);
        return true;
    }
    void readKeyTexels(u32 key, void* texels) override {
        std::memcpy(texels, mTexels[key].data(), mTexels[key].size());
    }

private:
    std::vector<std::vector<u8>> mTexels;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    FuzzShape shape;
    if (!shape.load(in))
        return 0;
    ZeMemoryStream out;
    shape.save(out);
    if (out.tell() > size || std::memcmp(out.getBuffer(), data, out.tell()) != 0)
        __builtin_trap();
    return 0;
}
