/*
 * Packs effect geometry into the records of a primitive batch and sets up the state those records
 * are drawn with. Each add function requests a record for its vertex count, drops the primitive if
 * none is given, and otherwise converts positions, colours, texture coordinates and directions to
 * the vertex format. Lights, occlusion values and texture sets go onto the batch itself, through
 * its option words or its texture set. The mesh draw shows the order: begin the batch, take the
 * element key, bind textures, then add faces.
 */
#include "EffectPrimAdd.h"

#include "ElementParam.h"
#include "SetDataRefs.h"
#include "cRenderLight.h"
#include "rTexture.h"

#include <cmath>
#include <cstring>

namespace {

using Vertex = sPrim::Vertex;

constexpr auto truncate = sPrim::Batch::truncSaturate;

/// The low byte of trunc(c x 127.5 + 128) for each component.
void packVector(u8* out, const ZeVector3& v) {
    // Maps -1 to 0, 0 to 128 and 1 to 255. Components must stay within -1 to 1, since just the low
    // byte is kept: 1.1 gives 268, stored as 12.
    out[0] = u8(truncate(v.x * 127.5f + 128.0f));
    out[1] = u8(truncate(v.y * 127.5f + 128.0f));
    out[2] = u8(truncate(v.z * 127.5f + 128.0f));
}

void setPosition(Vertex& out, const ZeVector3& p) {
    out.x = p.x;
    out.y = p.y;
    out.z = p.z;
}

/// Position, colour and the two words of an untextured vertex, the byte in t2.w.
void plainVertex(Vertex& out, const EffectPrimVertex& in, s16 word, u8 byte) {
    setPosition(out, in.mPos);
    out.mColour = sPrim::packColour(in.mColor);
    out.mUV[2] = word;
    out.mUV[3] = in.mWord;
    out.mExtra[3] = byte;
}

/// A lit vertex: `shade` gives colour, word, normal and tangent; `in` position and texture coordinates.
void litVertex(Vertex& out, const EffectPrimVertex& in, const EffectPrimVertex& shade, u8 firstByte, s16 word,
               u8 byte) {
    setPosition(out, in.mPos);
    out.mColour = sPrim::packColour(shade.mColor);
    // Fixed point with 12 fraction bits: 0.5 becomes 2048, and an s16 holds coordinates from -8 to
    // just under 8.
    out.mUV[0] = s16(truncate(in.mU * 4096.0f));
    out.mUV[1] = s16(truncate(in.mV * 4096.0f));
    out.mUV[2] = word;
    out.mUV[3] = shade.mWord;
    packVector(out.mOptions, shade.mNormal);
    out.mOptions[3] = firstByte;
    packVector(out.mExtra, shade.mTangent);
    out.mExtra[3] = byte;
}

void addPlain(EffectBatch& batch, const EffectPrimVertex* const* vertices, u32 n, s16 word, u8 byte,
              u32 flags, s32 key) {
    // Type 3 serves triangles and quads alike, told apart by the count n. The first vertex's
    // position stands for the whole primitive.
    sPrim::Record* record = batch.addRecord(flags, 3, false, n, n, key, vertices[0]->mPos);
    if (!record)
        return;
    for (u32 i = 0; i < n; ++i)
        plainVertex(record->getVertices()[i], *vertices[i], word, byte);
}

/// Lit records; `perVertex` false shades every vertex as the first.
void addLit(EffectBatch& batch, const EffectPrimVertex* const* vertices, u32 n, u8 byte, s16 word, u32 flags,
            s32 key, bool perVertex) {
    sPrim::Record* record = batch.addRecord(flags, 3, true, n, n, key, vertices[0]->mPos);
    if (!record)
        return;
    // The byte in mOptions comes from vertex 0 for all corners, even when the rest of the shading
    // is per vertex.
    for (u32 i = 0; i < n; ++i)
        litVertex(record->getVertices()[i], *vertices[i], perVertex ? *vertices[i] : *vertices[0],
                  vertices[0]->mByte, word, byte);
}

/// The ends of a cell's texels along one axis, mirrored by `mirror`.
void cellEnds(s32 start, s32 size, bool mirror, s32& a, s32& b) {
    // End b lies one texel past the cell in the direction of travel. Start 10 and size 4 give 10
    // to 14, or mirrored 13 to 9.
    a = mirror ? start + size - 1 : start;
    b = mirror ? start - 1 : start + size;
}

// Maps -1 to 0, 0 to 127 and 1 to 255, a slightly different bias from packVector, where 0 gives
// 128.
u8 directionByte(f32 c) { return u8(truncate((c + 1.0f) * 127.5f)); }

rTexture* textureOf(cResource* resource) { return resource ? zeCast<rTexture>(resource) : nullptr; }

}  // namespace

void effectAddLineStrip(EffectBatch& batch, const EffectPrimVertex* vertices, u32 n, u32 flags, s16 word,
                        s32 key) {
    if (n < 2)
        return;
    sPrim::Record* record = batch.addRecord(flags, sPrim::TypeLineStrip, false, n, n, key, vertices[0].mPos);
    if (!record)
        return;
    for (u32 i = 0; i < n; ++i)
        plainVertex(record->getVertices()[i], vertices[i], word, 0);
}

void effectAddTriangle(EffectBatch& batch, const EffectPrimVertex* a, const EffectPrimVertex* b,
                       const EffectPrimVertex* c, s16 word, u8 byte, u32 flags, s32 key) {
    const EffectPrimVertex* vertices[3] = {a, b, c};
    addPlain(batch, vertices, 3, word, byte, flags, key);
}

void effectAddQuad(EffectBatch& batch, const EffectPrimVertex* a, const EffectPrimVertex* b,
                   const EffectPrimVertex* c, const EffectPrimVertex* d, s16 word, u8 byte, u32 flags,
                   s32 key) {
    const EffectPrimVertex* vertices[4] = {a, b, c, d};
    addPlain(batch, vertices, 4, word, byte, flags, key);
}

void effectAddLitTriangle(EffectBatch& batch, const EffectPrimVertex* a, const EffectPrimVertex* b,
                          const EffectPrimVertex* c, u8 byte, s16 word, u32 flags, s32 key) {
    const EffectPrimVertex* vertices[3] = {a, b, c};
    addLit(batch, vertices, 3, byte, word, flags, key, true);
}

// Colour, normal, tangent and mWord of corner a apply to all four corners; positions and texture
// coordinates stay per corner. Corners with colours of their own, such as a gradient, need
// effectAddLitQuadEx.
void effectAddLitQuad(EffectBatch& batch, const EffectPrimVertex* a, const EffectPrimVertex* b,
                      const EffectPrimVertex* c, const EffectPrimVertex* d, u8 byte, u32 flags, s16 word,
                      s32 key) {
    const EffectPrimVertex* vertices[4] = {a, b, c, d};
    addLit(batch, vertices, 4, byte, word, flags, key, false);
}

void effectAddLitQuadEx(EffectBatch& batch, const EffectPrimVertex* a, const EffectPrimVertex* b,
                        const EffectPrimVertex* c, const EffectPrimVertex* d, u8 byte, u32 flags, s16 word,
                        s32 key) {
    const EffectPrimVertex* vertices[4] = {a, b, c, d};
    addLit(batch, vertices, 4, byte, word, flags, key, true);
}

void effectAddRibbon(EffectBatch& batch, const EffectPrimVertex* points, u32 n, u8 byte,
                     const rEffectAnimation::Pattern& cell, u32 flags, s16 word, s32 key) {
    // A single point would make the divisor n - 1 zero and have the direction read points[1] past
    // the end.
    if (n < 2)
        return;
    // Two vertices per point, one for each side: 5 points make 10 vertices and so 8 triangles.
    sPrim::Record* record =
        batch.addRecord(flags, sPrim::TypeTriangleStrip, true, 2 * n, 2 * n, key, points[0].mPos);
    if (!record)
        return;
    s32 uA, uB, vA, vB;
    cellEnds(cell.mX, cell.mW, (flags & 0x200000) != 0, uA, uB);
    cellEnds(cell.mY, cell.mH, (flags & 0x400000) != 0, vA, vB);
    const bool turned = (flags & 0x800000) != 0;
    const f32 last = f32(n - 1);
    Vertex* out = record->getVertices();
    for (u32 i = 0; i < n; ++i) {
        const EffectPrimVertex& p = points[i];
        const f32 t = f32(i) / last;
        f32 texel[2][2];  // side A, side B: u, v
        if (turned) {
            // Turned, u runs along the ribbon and v across it, with side A one texel behind side
            // B. For uA 10 and uB 14, side A goes from 13 to 10 and side B from 14 to 11.
            texel[0][0] = f32(uB - 1) + f32(uA - (uB - 1)) * t;
            texel[0][1] = f32(vA);
            texel[1][0] = f32(uB) + f32(uA + 1 - uB) * t;
            texel[1][1] = f32(vB);
        } else {
            texel[0][0] = f32(uA);
            texel[1][0] = f32(uB);
            texel[0][1] = texel[1][1] = f32(vA) + f32(vB - vA) * t;
        }
        // An inner point takes its direction from the neighbours on both sides, so the ribbon
        // turns gradually at a bend; the two ends have one neighbour and use that segment.
        ZeVector3 d = i == 0       ? points[1].mPos - points[0].mPos
                      : i == n - 1 ? points[n - 1].mPos - points[n - 2].mPos
                                   : points[i + 1].mPos - points[i - 1].mPos;
        const f32 length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Coinciding points have no direction; the near-zero vector is kept and packs to bytes of
        // about 127.
        if (length >= 1.1920929e-07f)
            d = d * (1.0f / length);
        // Both vertices of a point get the same position. They differ in texture coordinates and
        // in the signed width offset, which is stored with the direction for widening the strip
        // later.
        for (u32 side = 0; side < 2; ++side) {
            Vertex& v = out[2 * i + side];
            setPosition(v, p.mPos);
            v.mColour = sPrim::packColour(p.mColor);
            // Texels with 4 fraction bits, not the 12-bit scale of lit vertices: texel 13 is
            // stored as 208.
            v.mUV[0] = s16(truncate(texel[side][0] * 16.0f));
            v.mUV[1] = s16(truncate(texel[side][1] * 16.0f));
            v.mUV[2] = word;
            v.mUV[3] = p.mWord;
            // Sixteenths biased by 32768 to fit an unsigned word: width 2.5 gives 32728 on side A
            // and 32808 on side B. The copy fills just the first two option bytes.
            const u16 offset = u16(truncate((side ? p.mWidth : -p.mWidth) * 16.0f + 32768.0f));
            std::memcpy(v.mOptions, &offset, 2);
            v.mExtra[0] = directionByte(d.x);
            v.mExtra[1] = directionByte(d.y);
            v.mExtra[2] = directionByte(d.z);
            v.mExtra[3] = byte;
        }
    }
}

void effectAddRect(EffectBatch& batch, f32 x, f32 y, const s32 (&pivot)[2], u8 byte,
                   const rEffectAnimation::Pattern& cell, u32 colour, f32 scale, u32 flags, s16 wordC,
                   s32 key, s16 wordB) {
#if ZE_DX10
    // A key of -1 is moved to depth 0; other negative keys pass unchanged.
    key = key == -1 ? 0 : key;
#else
    // Direct3D 9 rectangles take fixed values.
    key = 0;
    byte = 0;
    wordB = 256;
#endif
    // Edges relative to the pivot, divided by 4 and truncated toward zero. A 64-texel cell with
    // pivot 32 spans -8 to 8; with pivot 30 it spans -7 to 8.
    const sPrim::Batch::Corners corners{-pivot[0] / 4, (s32(cell.mW) - pivot[0]) / 4, -pivot[1] / 4,
                                        (s32(cell.mH) - pivot[1]) / 4};
    batch.addSpriteRecord(sPrim::TypeScreenSprite, {x, y, 0.0f}, byte, effectCellRect(cell), corners, colour,
                          0, wordB, scale, 16, flags, wordC, key);
}

s32 effectElementKey(EffectBatch& batch, u32 lightMask, u32 keyFlags, u32 fixedKey,
                     const ZeVector3& position) {
    // The light record is attached before any depth rule can return, so fixed and mode 5 keys are
    // lit too. If the allocation fails, option word 0 is left as it was.
    if (lightMask != 0) {
        cTrans* trans = batch.getTrans();
        if (auto* light = trans ? static_cast<cRenderLight::Record*>(trans->allocData(16, 16)) : nullptr) {
            *light = {position.x, position.y, position.z, lightMask};
            batch.setOptionWord(0, reinterpret_cast<uintptr_t>(light));
        }
    } else if (keyFlags & 0x1) {
        // Reached only with a zero light mask: key flag bit 0 has no effect on an element that has
        // one.
        return -1;
    }
    if (batch.getKeyBase() == 5)
        return 4095;
    if (keyFlags & 0x20)
        return s32(fixedKey);
    const s32 key = batch.viewDepthKey(position);
    // Key flag bit 1 raises a negative view key to 0; without it the caller receives the negative
    // key.
    return key < 0 && (keyFlags & 0x2) ? 0 : key;
}

s32 effectElementKey(EffectBatch& batch, const uEffectEdit::Element& element) {
    using namespace ElementParam;
    return effectElementKey(batch, read<u16>(element.mpParam, kLightMask),
                            read<u32>(element.mpParam, kDrawFlag), read<u16>(element.mpParam, kFixedDepthKey),
                            element.mWorldPos);
}

// The fade is the product of a distance part and an angle part, and a range of zero or less
// switches its part off. The attitude must have unit length, as its dot product with the eye
// direction is taken as a cosine.
f32 effectViewFade(const u8* block, u32 distanceAt, u32 angleAt, const ZeVector3& pos,
                   const ZeVector3& attitude, const ZeVector3& eye) {
    using ElementParam::read;
    ZeVector3 d = eye - pos;
    const f32 distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (distance >= kZeEpsilon)
        d = d * (1.0f / distance);
    f32 fade = 1.0f;
    const f32 range = read<f32>(block, distanceAt);
    if (range > 0.0f) {
        if (!(distance < range))
            return 0.0f;
        // Linear, from 1 at the eye to 0 at the range: distance 25 of 100 leaves 0.75.
        fade = 1.0f - distance / range;
    }
    const f32 angleRange = read<f32>(block, angleAt);
    if (angleRange > 0.0f) {
        // The doubled angle makes the range a full cone width. An eye 30 degrees off the attitude
        // measures 60, so a range of 120 degrees halves the fade.
        const f32 angle =
            f32(2.0 * std::acos(f64(attitude.x) * d.x + f64(attitude.y) * d.y + f64(attitude.z) * d.z));
        if (!(angle < angleRange))
            return 0.0f;
        fade *= 1.0f - angle / angleRange;
    }
    return fade;
}

void effectOcclusionRecord(cTrans* context, EffectBatch& batch, const ZeVector3& pos, f32 value) {
    // The memory comes from the context and is not freed here. Without it the batch keeps its
    // previous option word 1.
    if (auto* record = static_cast<ZeVector4*>(context->allocData(16, 16))) {
        *record = {pos.x, pos.y, pos.z, value};
        batch.setOptionWord(1, reinterpret_cast<uintptr_t>(record));
    }
}

// True means the one set is bound for the whole element. On false the caller binds by cell, as the
// mesh draw does for each particle.
bool effectBindTextures(EffectBatch& batch, const uEffectEdit::Element& element) {
    if (!element.mpSetEntry || element.mpSetEntry->mTextureSetNum != 1)
        return false;
    effectBindTextureSet(batch, element, 0);
    return true;
}

void effectBindTextureSet(EffectBatch& batch, const uEffectEdit::Element& element, u32 set) {
    const SetDataRefs* entry = element.mpSetEntry;
    if (!entry || set >= entry->mTextureSetNum || !sPrim::spInstance) {
        // Falling back to set 0 keeps the batch from carrying on with the textures of an earlier
        // bind.
        batch.setTextureSet(0);
        return;
    }
    // A texture absent from the set is passed as null, so the id still reflects all three slots.
    batch.setTextureSet(sPrim::spInstance->getTextureSetId(textureOf(entry->getTexture(set, 0)),
                                                           textureOf(entry->getTexture(set, 1)),
                                                           textureOf(entry->getTexture(set, 2))));
}
