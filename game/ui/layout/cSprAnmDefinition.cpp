/*
 * Checks a sprite definition's bytes once, then reads its pieces in place and lays them out as
 * quads. bind walks the header, frame records and sprite table, builds index tables and sets the
 * ready mark last. Sprite lookups go through getSpriteNum, which is 0 until then, so the layout
 * methods need no checks of their own on the data. Both decode a piece with getPiece, take its
 * texture rectangle from pieceTexels, place its ends with placeExtent and hand four corners to the
 * sink.
 */
#include "cSprAnm.h"

#include "rSprAnm.h"

#include <cmath>
#include <cstring>

namespace {

u16 readU16(const u8* p) {
    u16 value;
    std::memcpy(&value, p, 2);
    return value;
}

s16 readS16(const u8* p) {
    s16 value;
    std::memcpy(&value, p, 2);
    return value;
}

u32 readU32(const u8* p) {
    u32 value;
    std::memcpy(&value, p, 4);
    return value;
}

template <class T>
T* sprAnmDefinitionAllocTable(u32 num) {
    // An empty table still asks for one element, so that a definition without sprites or frames
    // never requests zero bytes and a null in bind means a failed allocation.
    return static_cast<T*>(zeAlloc(ZeHeapSlot::Resource, (num ? num : 1) * sizeof(T), 16));
}

/// A corner placed: the position in 1/16 pixels plus its 1/256-pixel offset / 16, in pixels.
f32 cornerPixel(s32 position16, f32 offset256) { return (f32(position16) + offset256 / 16.0f) / 16.0f; }

/// Half the texture's size with FlagCentre, else (0, 0).
void centreOf(u32 code, u32 flags, s32& cx, s32& cy) {
    cx = cy = 0;
    if (!(flags & cSprAnm::FlagCentre))
        return;
    cSprAnm::Definition::textureSize(code, cx, cy);
    cx /= 2;
    cy /= 2;
}

/// The two ends of a piece's extent from `start`: a negative piece scale puts it before the start, which
/// swaps the texture's edges and so mirrors the piece.
void placeExtent(f32 start, f32 extent, s32 scale, s32 texel, s32 texelExtent, f32 (&place)[2],
                 s32 (&texels)[2]) {
    place[0] = start;
    place[1] = start + extent;
    texels[0] = texel;
    texels[1] = texel + texelExtent;
    // The extent carries the scale's sign: start 100, extent -16 and texels 0 to 16 give places 84
    // to 100 with texels 16 to 0.
    if (scale < 0) {
        place[0] = start + extent;
        place[1] = start;
        texels[0] = texel + texelExtent;
        texels[1] = texel;
    }
}

}  // namespace

cSprAnm::Definition::~Definition() { release(); }

void cSprAnm::Definition::release() {
    zeFreeAndClear(mpSequenceStart);
    zeFreeAndClear(mpFirstPiece);
    zeFreeAndClear(mpPieceNum);
    zeFreeAndClear(mpSequenceFrameNum);
    mpData = nullptr;
    mDataSize = 0;
    mTextureSizeCode = mSpriteNum = mFrameNum = 0;
    mSequenceNum = 0;
    mReady[0] = mReady[1] = 0;
    // The member is cleared before the call, so that the reference is dropped once however often
    // release runs.
    if (rSprAnm* resource = mpResource) {
        mpResource = nullptr;
        resource->release();
    }
}

bool cSprAnm::Definition::bind(rSprAnm* resource) {
    release();
    // The reference is taken before the data is looked at. An early failure leaves it held,
    // unready, until the next bind, release or destruction; a failure after the tables are
    // requested drops it at once.
    mpResource = resource;
    if (!resource)
        return false;
    const u8* data = resource->getData();
    const u32 size = resource->getDataSize();
    if (!data || size < kHeaderSize)
        return false;
    const u32 spriteNum = readU16(data + 4);
    const u32 frameNum = readU16(data + 6);
    const u64 spriteTable = u64(kHeaderSize) + u64(frameNum) * kFrameSize;
    if (spriteTable > size)
        return false;
    // Sequences: a frame record whose byte 3 has 0xC0 set starts one; the first record always does.
    u32 sequenceNum = 0;
    // This pass only counts, to size the tables. Its test must match the one in the filling pass,
    // or that pass would write past them.
    for (u32 i = 0; i < frameNum; ++i) {
        if (i == 0 || (data[kHeaderSize + i * kFrameSize + 3] & 0xC0))
            ++sequenceNum;
    }
    mpSequenceStart = sprAnmDefinitionAllocTable<u32>(sequenceNum);
    mpSequenceFrameNum = sprAnmDefinitionAllocTable<u16>(sequenceNum);
    mpFirstPiece = sprAnmDefinitionAllocTable<u32>(spriteNum);
    mpPieceNum = sprAnmDefinitionAllocTable<u32>(spriteNum);
    if (!mpSequenceStart || !mpSequenceFrameNum || !mpFirstPiece || !mpPieceNum) {
        release();
        return false;
    }
    // Records whose byte 3 reads 0x00, 0x00, 0x40, 0x00 give starts 0 and 2 with two frames each.
    // Record 0 opens a sequence whatever its byte holds, so sequence - 1 never wraps.
    u32 sequence = 0;
    for (u32 i = 0; i < frameNum; ++i) {
        if (i == 0 || (data[kHeaderSize + i * kFrameSize + 3] & 0xC0)) {
            mpSequenceStart[sequence] = i;
            mpSequenceFrameNum[sequence] = 0;
            ++sequence;
        }
        ++mpSequenceFrameNum[sequence - 1];
    }
    // The sprite table is trusted by nothing: every count is checked against the bytes that remain.
    u64 at = spriteTable;
    for (u32 sprite = 0; sprite < spriteNum; ++sprite) {
        if (at + 4 > size) {
            release();
            return false;
        }
        const u32 pieceNum = readU32(data + at);
        at += 4;
        // The product is taken in 64 bits: a count of 0x0CCCCCCD times 20 is 0x100000004, which
        // would shrink to 4 in 32 bits and pass. The check above keeps `at` within size, so the
        // subtraction cannot wrap.
        if (u64(pieceNum) * kPieceSize > size - at) {
            release();
            return false;
        }
        mpFirstPiece[sprite] = u32(at);
        mpPieceNum[sprite] = pieceNum;
        at += u64(pieceNum) * kPieceSize;
    }
    // These members are set after the last check, so that a definition failing part way never
    // looks ready. Sequences cannot outnumber the 16-bit frame count, so the u16 cast loses
    // nothing.
    mpData = data;
    mDataSize = size;
    mTextureSizeCode = readU16(data + 2);
    mSpriteNum = spriteNum;
    mFrameNum = frameNum;
    mSequenceNum = u16(sequenceNum);
    mReady[0] = mReady[1] = 1;
    return true;
}

const u8* cSprAnm::Definition::pieceBytes(u32 sprite, u32 piece) const {
    if (sprite >= getSpriteNum() || piece >= mpPieceNum[sprite])
        return nullptr;
    return mpData + mpFirstPiece[sprite] + u64(piece) * kPieceSize;
}

cSprAnm::Piece cSprAnm::Definition::getPiece(u32 sprite, u32 piece) const {
    Piece out;
    const u8* p = pieceBytes(sprite, piece);
    if (!p)
        return out;
    // Bytes 4 and 14 carry bits 8-11 of the coordinates: x bits 8-9 and 10-11 in bits 0-1 and 4-5, y bits
    // 8-9 and 10-11 in bits 2-3 and 6-7.
    const auto high = [](u32 low, u32 bits, u32 shift) {
        // Low byte 0x34 with bits 0x21 and shift 0 gives 0x34 + 0x100 + 0x800 = 0x934. The result
        // runs from 0 to 4095; negative places come from subtracting the centre.
        return s32(low | ((bits >> shift) & 3) << 8 | ((bits >> (shift + 4)) & 3) << 10);
    };
    const u32 placeBits = p[4], texelBits = p[14];
    out.mTexX = high(p[0], texelBits, 0);
    out.mTexY = high(p[1], texelBits, 2);
    out.mX = high(p[2], placeBits, 0);
    out.mY = high(p[3], placeBits, 2);
    out.mWidth = readS16(p + 8);
    out.mHeight = readS16(p + 10);
    out.mScaleX = readS16(p + 16);
    out.mScaleY = readS16(p + 18);
    return out;
}

void cSprAnm::Definition::textureSize(u32 code, s32& width, s32& height) {
    width = 32 * s32(1 + ((code >> 2) & 0x1F) + 32 * ((code >> 12) & 1));
    height = 32 * s32(1 + ((code >> 7) & 0x1F));
}

s32 cSprAnm::Definition::getBounds(u32 (&out)[2], u32 sprite, u32 flags, s32 piece) const {
    out[0] = out[1] = 0;
    if (sprite >= getSpriteNum())
        return 0;
    s32 cx, cy;
    centreOf(mTextureSizeCode, flags, cx, cy);
    const u32 pieceNum = mpPieceNum[sprite];
    // An index out of range, such as the -1 from layoutSpriteQuad, takes in the whole sprite.
    const bool one = piece >= 0 && u32(piece) < pieceNum;
    s16 left = 32767, top = 32767, right = -32767, bottom = -32767;
    for (u32 i = one ? u32(piece) : 0; i < (one ? u32(piece) + 1 : pieceNum); ++i) {
        const Piece p = getPiece(sprite, i);
        const s16 l = s16(p.mX - cx), t = s16(p.mY - cy);
        const s16 r = s16(l + std::abs(p.mScaleX) * p.mWidth / 4096);
        const s16 b = s16(t + std::abs(p.mScaleY) * p.mHeight / 4096);
        left = l < left ? l : left;
        top = t < top ? t : top;
        right = r > right ? r : right;
        bottom = b > bottom ? b : bottom;
    }
    const u16 width = u16(right - left), height = u16(bottom - top);
    // Going through u16 keeps a negative left from spreading its sign bits into the top: left -8
    // and top -16 pack to 0xFFF0FFF8. Readers turn each half back into an s16.
    out[0] = u32(u16(top)) << 16 | u16(left);
    out[1] = u32(height) << 16 | width;
    return 1;
}

void cSprAnm::Definition::pieceTexels(const Piece& piece, u32 flags, u32& key, s32& u, s32& v, s32& w,
                                      s32& h) {
    u = piece.mTexX * 16;
    v = piece.mTexY * 16;
    w = piece.mWidth * 16;
    h = piece.mHeight * 16;
    if (flags & FlagNoInset) {
        key |= kKeyNoInset;
        return;
    }
    // A quarter texel in on every side, so that filtering never reaches the neighbouring cells.
    u += 4;
    v += 4;
    // Eight comes off the size, four for the moved start and four for the far edge: texel 10 with
    // width 16 runs from 164 to 412 instead of 160 to 416.
    w -= 8;
    h -= 8;
}

s32 cSprAnm::Definition::layoutSprite(QuadSink& sink, u32 sprite, u32 flags, s32 x, s32 y, s32 scaleW,
                                      s32 scaleH, u16 angle, u32 key) const {
    if (sprite >= getSpriteNum())
        return 0;
    const u32 pieceNum = mpPieceNum[sprite];
    s32 cx, cy;
    centreOf(mTextureSizeCode, flags, cx, cy);
    const s32 px = (flags & FlagSubPixel) ? x : x * 16;
    const s32 py = (flags & FlagSubPixel) ? y : y * 16;
    const u32 turn = angle & 0xFFF;
    const f32 radians = f32(turn) * (6.28318531f / 4096.0f);
    const f32 c = std::cos(radians), s = std::sin(radians);
    for (u32 n = 0; n < pieceNum; ++n) {
        const Piece piece = getPiece(sprite, (flags & FlagReverse) ? pieceNum - 1 - n : n);
        PieceQuad quad;
        quad.mKey = key;
        s32 u, v, tw, th;
        pieceTexels(piece, flags, quad.mKey, u, v, tw, th);
        // Offsets from the position in 1/256 pixels at scale 256.
        const s64 left = s64(scaleW) * (piece.mX - cx);
        const s64 top = s64(scaleH) * (piece.mY - cy);
        // The 8.8 scale times the 4.12 piece scale, over 256, stays 4.12; times the width in 1/16
        // texels, over 256, it becomes 1/256 pixels. Scale 256, piece scale 4096 and width 16 give
        // 4096, which is 16 pixels. Large scales would overflow 32-bit products.
        const s64 extentX = s64(scaleW) * piece.mScaleX / 256 * (s64(piece.mWidth) * 16) / 256;
        const s64 extentY = s64(scaleH) * piece.mScaleY / 256 * (s64(piece.mHeight) * 16) / 256;
        f32 xs[2], ys[2];
        s32 us[2], vs[2];
        placeExtent(f32(left), f32(extentX), piece.mScaleX, u, tw, xs, us);
        placeExtent(f32(top), f32(extentY), piece.mScaleY, v, th, ys, vs);
        for (u32 k = 0; k < 4; ++k) {
            // Bit 0 of k picks right over left and bit 1 bottom over top, which yields the corner
            // order of PieceQuad.
            f32 ox = xs[k & 1], oy = ys[k >> 1];
            if (turn != 0) {
                // The position is added after the turn, so the pieces turn about it together. At
                // angle 1024, a quarter turn, (16, 0) goes to (0, 16). rx holds the new x because
                // the next line still needs the old one.
                const f32 rx = ox * c - oy * s;
                oy = ox * s + oy * c;
                ox = rx;
            }
            quad.mX[k] = cornerPixel(px, ox);
            quad.mY[k] = cornerPixel(py, oy);
            quad.mU[k] = us[k & 1];
            quad.mV[k] = vs[k >> 1];
        }
        sink.addPiece(quad);
    }
    return 1;
}

s32 cSprAnm::Definition::layoutSpriteQuad(QuadSink& sink, u32 sprite, u32 flags, const f32 (&x)[4],
                                          const f32 (&y)[4], u32 key) const {
    if (sprite >= getSpriteNum())
        return 0;
    u32 bounds[2];
    // The bounds need the same flags as the piece places below: both then have the same centre
    // subtracted, and it cancels out in the fractions.
    getBounds(bounds, sprite, flags, -1);
    const f32 bx = f32(s16(bounds[0] & 0xFFFF)), by = f32(s16(bounds[0] >> 16));
    const f32 bw = f32(s16(bounds[1] & 0xFFFF)), bh = f32(s16(bounds[1] >> 16));
    s32 cx, cy;
    centreOf(mTextureSizeCode, flags, cx, cy);
    const u32 pieceNum = mpPieceNum[sprite];
    for (u32 n = 0; n < pieceNum; ++n) {
        const Piece piece = getPiece(sprite, (flags & FlagReverse) ? pieceNum - 1 - n : n);
        PieceQuad quad;
        quad.mKey = key;
        s32 u, v, tw, th;
        pieceTexels(piece, flags, quad.mKey, u, v, tw, th);
        const f32 extentX = f32(piece.mScaleX) * f32(piece.mWidth) / 4096.0f;
        const f32 extentY = f32(piece.mScaleY) * f32(piece.mHeight) / 4096.0f;
        f32 xs[2], ys[2];
        s32 us[2], vs[2];
        placeExtent(f32(piece.mX - cx), extentX, piece.mScaleX, u, tw, xs, us);
        placeExtent(f32(piece.mY - cy), extentY, piece.mScaleY, v, th, ys, vs);
        for (u32 k = 0; k < 4; ++k) {
            // The fractions run from the bounds' top-left corner, so that the sprite's corners land on the
            // destination's corners.
            const f32 fx = bw != 0.0f ? (xs[k & 1] - bx) / bw : 0.0f;
            const f32 fy = bh != 0.0f ? (ys[k >> 1] - by) / bh : 0.0f;
            // Both side edges are cut at height fy, then the line between the cuts at fx. With
            // bounds 0 to 64, a piece from 16 to 32 has fractions 0.25 and 0.5; between side edges
            // at 100 and 228 that is 132 and 164.
            const f32 leftX = x[0] + (x[2] - x[0]) * fy, leftY = y[0] + (y[2] - y[0]) * fy;
            const f32 rightX = x[1] + (x[3] - x[1]) * fy, rightY = y[1] + (y[3] - y[1]) * fy;
            quad.mX[k] = leftX + (rightX - leftX) * fx;
            quad.mY[k] = leftY + (rightY - leftY) * fx;
            quad.mU[k] = us[k & 1];
            quad.mV[k] = vs[k >> 1];
        }
        sink.addPiece(quad);
    }
    return 1;
}
