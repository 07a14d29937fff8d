#pragma once
// The tests' own primitive writer, following the record format: sprites of four corners and strips.
#include "sPrim.h"

#include <cstring>

namespace primtest {

/// A scene of phase 2 on a 1280 x 720 target with an identity camera and depth scale 1.
inline void primScene(cTrans& trans) {
    trans.resetScene(2, 0);
    trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 1280, 720});
    trans.getBlock().mTargetWidth = 1280;
    trans.getBlock().mTargetHeight = 720;
    trans.getBlock().mDepthScale = 1.0f;
}

/// Flag word of a primitive of `type` with source and destination blend fields.
constexpr u32 flags(u32 type, u32 source, u32 destination, u32 features = 0) {
    return type | source << 24 | destination << 28 | features;
}
// Screen-space sprites (type 13: a sprite with the screen bit), depth test off.
constexpr u32 kOpaque = flags(sPrim::TypeScreenSprite, 1, 0, sPrim::FlagNoDepthTest);
constexpr u32 kAdditive = flags(sPrim::TypeScreenSprite, 1, 1, sPrim::FlagNoDepthTest);
constexpr u32 kAlphaBlend = flags(sPrim::TypeScreenSprite, 4, 5, sPrim::FlagNoDepthTest);

/// Red and blue exchanged: ARGB to the record's colour word and back.
constexpr u32 swapRedBlue(u32 colour) {
    return (colour & 0xFF00FF00) | (colour & 0xFF) << 16 | ((colour >> 16) & 0xFF);
}

/// The record's colour word of an ARGB colour: red in the low byte in Direct3D 10, as given in Direct3D 9.
constexpr u32 recordColour(u32 colour) { return ZE_DX10 ? swapRedBlue(colour) : colour; }

/// A vertex of an ARGB colour.
inline sPrim::Vertex vertex(f32 x, f32 y, u32 colour, s16 u = 0, s16 v = 0) {
    sPrim::Vertex out;
    out.x = x;
    out.y = y;
    out.mColour = recordColour(colour);
    out.mUV[0] = u;
    out.mUV[1] = v;
    out.mOptions[1] = 1;                  // scale 1.0 (8.8)
    out.mExtra[0] = out.mExtra[1] = 128;  // no corner offset
    out.mExtra[2] = 16;                   // value 1.0
    return out;
}

/// A sprite over (x0, y0)-(x1, y1) with texel coordinates (u0, v0)-(u1, v1); false when refused.
inline bool sprite(sPrim::Batch& batch, u32 flagWord, s32 depthKey, f32 x0, f32 y0, f32 x1, f32 y1,
                   u32 colour, s16 u0 = 0, s16 v0 = 0, s16 u1 = 0, s16 v1 = 0) {
    const s32 key = sPrim::Batch::checkDepthKey(depthKey);
    if (key < 0)
        return false;
    sPrim::Record* record = batch.allocVertices(flagWord, 1, 4, u32(key));
    if (!record)
        return false;
    const sPrim::Vertex corners[4] = {vertex(x0, y0, colour, u0, v0), vertex(x1, y0, colour, u1, v0),
                                      vertex(x0, y1, colour, u0, v1), vertex(x1, y1, colour, u1, v1)};
    std::memcpy(record->getVertices(), corners, sizeof(corners));
    return true;
}

/// A strip of the given points; false when refused.
inline bool strip(sPrim::Batch& batch, u32 flagWord, s32 depthKey, const sPrim::Vertex* points, u32 num) {
    const s32 key = sPrim::Batch::checkDepthKey(depthKey);
    if (key < 0)
        return false;
    sPrim::Record* record = batch.allocVertices(flagWord, num, num, u32(key));
    if (!record)
        return false;
    std::memcpy(record->getVertices(), points, num * sizeof(sPrim::Vertex));
    return true;
}

}  // namespace primtest
