#pragma once
// Writes texture files ("tex"): the header, the cube lighting block, the image-major offset table and the
// levels as given, in the file's byte order. Texture resources have no save; tests and the data tool make
// their files with this.
#include "ZeTypes.h"

#include <vector>

class ZeStream;

class cTextureWriter {
public:
    /// A texture of `kind` (1 to 4) in file format code `format`; cube maps get six images, others one.
    cTextureWriter(u32 kind, u32 format, u32 width, u32 height, u32 depth, u32 levelNum);

    void setEncode(u32 encode) { mEncode = encode; }
    void setRange(f32 x, f32 y, f32 z, f32 w);
    /// The 27 floats of the cube lighting block (written for cube maps only).
    void setLighting(const f32* lighting);
    /// The bytes of one level of one image, rows at the pitch texture loads read.
    void setLevel(u32 image, u32 level, const void* data, u32 size);
    /// Bytes level `level` must have.
    u32 getLevelBytes(u32 level) const;
    u32 getImageNum() const { return mKind == 3 ? 6 : 1; }

    /// Writes the file; false when a level is missing or has the wrong size.
    bool write(ZeStream& stream) const;
    /// The file as bytes; empty on the same failures.
    std::vector<u8> bytes() const;

private:
    u32 mKind, mFormat, mWidth, mHeight, mDepth, mLevelNum;
    u32 mEncode = 0;
    f32 mRange[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    f32 mLighting[27] = {};
    std::vector<std::vector<u8>> mLevels;  // image × level count + level
};
