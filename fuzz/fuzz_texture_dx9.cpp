// Texture files: an accepted layout has every kept level of every image inside the input, and reading the
// levels as the Direct3D 9 load does (a relative seek, then the level's rows) stays within it.
#include "FuzzCheck.h"
#include "ZeMemoryStream.h"
#include "rTexture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 22)
        return 0;
    std::vector<u8> bytes(data, data + size);
    std::vector<u8> level;
    // Texture detail and quality: no drop, and the largest drop.
    for (const u32 quality : {2u, 0u}) {
        ZeMemoryStream stream(bytes.data(), u32(size), ZeMemoryStream::AccessRead);
        rTexture::FileLayout layout;
        if (!rTexture::readLayout(stream, 0, quality, layout)) {
            check(layout.mpWhy != nullptr);
            continue;
        }
        check(layout.keptNum() >= 1 && layout.keptNum() <= layout.mLevelNum);
        for (u32 image = 0; image < layout.mImageNum; ++image) {
            for (u32 i = layout.mSkipped; i < layout.mLevelNum; ++i) {
                const u32 at = layout.offset(image, i);
                check(stream.seek(s32(at - stream.tell()), ZeStream::OriginCurrent) == at);
                const u64 levelSize =
                    rTexture::levelBytes(layout.mFormat, layout.mWidth, layout.mHeight, layout.mDepth, i);
                check(u64(at) + levelSize <= size);
                level.resize(size_t(levelSize));
                check(stream.read(level.data(), u32(levelSize)) == levelSize);
            }
        }
    }
    return 0;
}
