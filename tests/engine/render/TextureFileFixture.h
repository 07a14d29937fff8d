#pragma once
// Texture and render-target files for the texture resource tests of both renderers.
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "cTextureWriter.h"
#include "rTexture.h"
#include "sRender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace texturetest {

/// Level bytes that differ from texel to texel, level to level and image to image; float formats get
/// finite values so that they read back bit for bit.
inline std::vector<u8> pattern(u32 format, u32 size, u32 seed) {
    std::vector<u8> bytes(size);
    if (format == 113) {
        for (u32 i = 0; i + 1 < size; i += 2) {
            const u16 half = u16(0x3C00 | ((i / 2 + seed * 37) & 0x3FF));
            std::memcpy(&bytes[i], &half, 2);
        }
    } else if (format == 116) {
        for (u32 i = 0; i + 3 < size; i += 4) {
            const f32 value = f32(i / 4) * 0.25f + f32(seed);
            std::memcpy(&bytes[i], &value, 4);
        }
    } else {
        for (u32 i = 0; i < size; ++i)
            bytes[i] = u8(i * 7 + seed * 31 + 1);
    }
    return bytes;
}

/// A file of the kind, format and size whose levels hold `pattern(format, bytes, image × 16 + level)`.
inline std::vector<u8> file(u32 kind, u32 format, u32 w, u32 h, u32 d, u32 levels) {
    cTextureWriter writer(kind, format, w, h, d, levels);
    for (u32 image = 0; image < writer.getImageNum(); ++image) {
        for (u32 level = 0; level < levels; ++level) {
            const std::vector<u8> bytes = pattern(format, writer.getLevelBytes(level), image * 16 + level);
            writer.setLevel(image, level, bytes.data(), u32(bytes.size()));
        }
    }
    return writer.bytes();
}

/// A render-target description.
inline std::vector<u8> rtex(u32 kind, u32 flags, u32 levels, u32 w, u32 h, u32 format) {
    rTexture::Header header;
    header.mMagic = rRenderTargetTexture::kMagic;
    header.mVersion = rTexture::kVersion;
    header.mKindEncode = u8(kind);
    header.mFlags = u8(flags);
    header.mLevelNum = u8(levels);
    header.mImageNum = 1;
    header.mWidth = u16(w);
    header.mHeight = u16(h);
    header.mFormat = format;
    std::vector<u8> bytes(sizeof(header));
    std::memcpy(bytes.data(), &header, sizeof(header));
    return bytes;
}

/// Loads `bytes` as a resource of path `path` and quality `quality`; null (and no texture left) on failure.
template <class T = rTexture>
T* load(const std::vector<u8>& bytes, u32 quality = 2, const char* path = "test\\texture") {
    auto* texture = new T();
    texture->setPath(path);
    texture->setQuality(quality);
    std::vector<u8> copy = bytes;
    ZeMemoryStream stream(copy.data(), u32(copy.size()), ZeMemoryStream::AccessRead);
    if (!texture->load(stream)) {
        EXPECT_EQ(texture->getTexture(), nullptr);
        delete texture;
        return nullptr;
    }
    return texture;
}

/// Loads that must fail, over a temp heap of their own while it lives: each leaves the heap's use and the
/// renderer's element count as they were.
class Refusals {
public:
    /// A field written over a good file and the byte offset the refusal's debug line names.
    struct Patch {
        const char* mWhat;
        u32 mAt, mSize, mValue;
        u32 mOffset;
    };

    explicit Refusals(sRender& render) : mRender(render), mElements(render.getElementNum()) {
        zeSetSlot(ZeHeapSlot::Temp, &mTemp);
    }
    ~Refusals() { zeSetSlot(ZeHeapSlot::Temp, mpSavedTemp); }
    Refusals(const Refusals&) = delete;
    Refusals& operator=(const Refusals&) = delete;

    /// `bytes` fail to load, as a render target when `target`.
    void refused(const std::vector<u8>& bytes, bool target, const std::string& what) {
        const u32 used = mTemp.getUsedSize();
        rTexture* texture = target ? load<rRenderTargetTexture>(bytes) : load(bytes);
        EXPECT_EQ(texture, nullptr) << what;
        delete texture;
        EXPECT_EQ(mTemp.getUsedSize(), used) << what;
        EXPECT_EQ(mRender.getElementNum(), mElements) << what;
    }
    /// Every cut of `bytes` short of its end fails, named `name` and the cut.
    void cutsRefused(const std::vector<u8>& bytes, bool target, const std::string& name) {
        for (size_t cut = 0; cut < bytes.size(); ++cut)
            refused(std::vector<u8>(bytes.begin(), bytes.begin() + long(cut)), target,
                    name + " cut at " + std::to_string(cut));
    }
    /// `good` with each patch fails, with a debug line naming the path and the patch's offset.
    template <size_t N>
    void patchesRefused(const std::vector<u8>& good, const Patch (&patches)[N]) {
        for (const Patch& patch : patches) {
            std::vector<u8> bytes = good;
            std::memcpy(&bytes[patch.mAt], &patch.mValue, patch.mSize);
            testing::internal::CaptureStdout();
            refused(bytes, false, patch.mWhat);
            const std::string line = testing::internal::GetCapturedStdout();
            EXPECT_NE(line.find("test\\texture"), std::string::npos) << patch.mWhat << ": " << line;
            EXPECT_NE(line.find("at byte " + std::to_string(patch.mOffset)), std::string::npos)
                << patch.mWhat << ": " << line;
        }
    }

private:
    ZeHeapAllocator mTemp{"Temp", 3, 0x400000};
    ZeAllocator* mpSavedTemp = zeGetSlot(ZeHeapSlot::Temp);
    sRender& mRender;
    const u32 mElements;
};

}  // namespace texturetest
