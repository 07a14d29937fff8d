#pragma once
// Writes sprite definitions: the header, the frame records and each sprite's pieces, as the sprite drawer
// reads them.
#include "ZeTypes.h"

#include <vector>

class cSprAnmWriter {
public:
    /// One piece: its texels, its place in the sprite (both 12-bit), its size in texels and its 4.12 scales.
    struct Piece {
        u16 mTexX = 0, mTexY = 0;
        u16 mX = 0, mY = 0;
        s16 mWidth = 0, mHeight = 0;
        s16 mScaleX = 4096, mScaleY = 4096;
    };
    /// One frame record; a record that starts a sequence has bit 0x40 in its byte 3.
    struct Frame {
        u8 mBytes[8] = {};
    };

    /// The size code of a texture: width 32 x (1 + bits 2-6 + 32 x bit 12), height 32 x (1 + bits 7-11);
    /// the sizes are taken in steps of 32 (width 32 to 2048, height 32 to 1024).
    static u16 textureSizeCode(u32 width, u32 height);

    /// Appends a sprite; its number.
    u32 addSprite(const std::vector<Piece>& pieces);
    /// Appends a frame record, starting a sequence when asked.
    void addFrame(bool startsSequence);
    /// The definition's bytes.
    std::vector<u8> bytes() const;

    u16 mTextureSizeCode = 0;
    std::vector<Frame> mFrames;
    std::vector<std::vector<Piece>> mSprites;
};
