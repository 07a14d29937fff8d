#include "cSprAnmWriter.h"

#include <cstring>

namespace {

template <class T>
void put(std::vector<u8>& out, T value) {
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

/// Bits 8-11 of an x and a y packed as the definition stores them: x bits 8-9 and 10-11 in bits 0-1 and
/// 4-5, y bits 8-9 and 10-11 in bits 2-3 and 6-7.
u8 sprAnmWriterHighBits(u32 x, u32 y) {
    return u8(((x >> 8) & 3) | ((y >> 8) & 3) << 2 | ((x >> 10) & 3) << 4 | ((y >> 10) & 3) << 6);
}

}  // namespace

u16 cSprAnmWriter::textureSizeCode(u32 width, u32 height) {
    const u32 w = width / 32 - 1, h = height / 32 - 1;
    return u16((w & 0x1F) << 2 | ((w >> 5) & 1) << 12 | (h & 0x1F) << 7);
}

u32 cSprAnmWriter::addSprite(const std::vector<Piece>& pieces) {
    mSprites.push_back(pieces);
    return u32(mSprites.size() - 1);
}

void cSprAnmWriter::addFrame(bool startsSequence) {
    Frame frame;
    frame.mBytes[3] = startsSequence ? 0x40 : 0x00;
    mFrames.push_back(frame);
}

// A zero word, the texture size code and the sprite and frame counts; the frame records; then each sprite's
// part count and its 20-byte parts: texel and screen places by their low bytes and packed high bits, size
// and scale.
std::vector<u8> cSprAnmWriter::bytes() const {
    std::vector<u8> out;
    put<u16>(out, 0);
    put<u16>(out, mTextureSizeCode);
    put<u16>(out, u16(mSprites.size()));
    put<u16>(out, u16(mFrames.size()));
    for (const Frame& frame : mFrames) {
        for (u8 byte : frame.mBytes)
            put<u8>(out, byte);
    }
    for (const std::vector<Piece>& sprite : mSprites) {
        put<u32>(out, u32(sprite.size()));
        for (const Piece& p : sprite) {
            put<u8>(out, u8(p.mTexX));
            put<u8>(out, u8(p.mTexY));
            put<u8>(out, u8(p.mX));
            put<u8>(out, u8(p.mY));
            put<u8>(out, sprAnmWriterHighBits(p.mX, p.mY));
            put<u8>(out, 0);
            put<u16>(out, 0);
            put<s16>(out, p.mWidth);
            put<s16>(out, p.mHeight);
            put<u16>(out, 0);
            put<u16>(out, sprAnmWriterHighBits(p.mTexX, p.mTexY));
            put<s16>(out, p.mScaleX);
            put<s16>(out, p.mScaleY);
        }
    }
    return out;
}
