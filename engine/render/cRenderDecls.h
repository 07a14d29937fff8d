/*
 * Builds, at compile time, the lists that describe how vertex bytes map to shader inputs. Each
 * word packs a stream slot, a byte offset, a format code, a semantic and a semantic index, and a
 * zero word ends each list. The table at the end gives the lists their declaration numbers; number
 * 3 is the screen quad's list, which stands outside the namespace with its vertex type. Offsets
 * are written by hand, so a changed format means moving the elements behind it and changing the
 * vertex data to match.
 */
#pragma once
// Element lists of the engine's standard vertex declarations (element words of cTrans::VertexDecl).
#include "cTransVertexDecl.h"

// The element lists of the standard declarations, named by their index.
namespace zedecl {

// Shortens the tables below; the semantic index defaults to 0, so only repeated semantics need to
// name it.
constexpr u32 declWord(u32 slot, u32 offset, u32 format, u32 semantic, u32 index = 0) {
    return cTrans::VertexDecl::makeWord(slot, offset, format, semantic, index);
}

// Format codes of the element words.
inline constexpr u32 kF1 = 1, kF2 = 2, kF3 = 3, kNormal = 5, kWeight = 7, kIndex = 8, kS2 = 10, kS4 = 14,
                     kH2 = 17, kColour = 19;
// These aliases take their values from VertexDecl, so the tables follow if a semantic is
// renumbered there.
inline constexpr u32 kPos = cTrans::VertexDecl::SemanticPosition, kNor = cTrans::VertexDecl::SemanticNormal,
                     kTan = cTrans::VertexDecl::SemanticTangent,
                     kBi = cTrans::VertexDecl::SemanticBlendIndices,
                     kBw = cTrans::VertexDecl::SemanticBlendWeight, kCol = cTrans::VertexDecl::SemanticColor,
                     kTc = cTrans::VertexDecl::SemanticTexCoord;

// Skinned vertex with one set of four blend indices and weights. kS4 takes 8 bytes and the other
// elements 4 each, so the element at 28 ends a 32-byte vertex. The standard table uses this list
// twice, as 0 and as 5.
inline constexpr u32 kDecl0[] = {declWord(0, 0, kS4, kPos),      declWord(0, 8, kIndex, kBi),
                                 declWord(0, 12, kWeight, kBw),  declWord(0, 16, kNormal, kNor),
                                 declWord(0, 20, kNormal, kTan), declWord(0, 24, kH2, kTc, 0),
                                 declWord(0, 28, kH2, kTc, 1),   0};
// The layout of kDecl6 in slot 0, plus a fourth texture coordinate that comes from a second stream
// in slot 1.
inline constexpr u32 kDecl1[] = {declWord(0, 0, kF3, kPos),      declWord(0, 12, kNormal, kNor),
                                 declWord(0, 16, kNormal, kTan), declWord(0, 20, kH2, kTc, 0),
                                 declWord(0, 24, kH2, kTc, 1),   declWord(0, 28, kH2, kTc, 2),
                                 declWord(1, 0, kH2, kTc, 3),    0};
// Two index words and two weight words give up to eight influences a vertex. Slot 0 matches
// kDecl7; slot 1 adds texture coordinate 1 at 0 and the tangent at 4, so a draw with this list
// needs both streams bound.
inline constexpr u32 kDecl2[] = {declWord(0, 0, kS4, kPos),        declWord(0, 8, kIndex, kBi, 0),
                                 declWord(0, 12, kIndex, kBi, 1),  declWord(0, 16, kWeight, kBw, 0),
                                 declWord(0, 20, kWeight, kBw, 1), declWord(0, 24, kNormal, kNor),
                                 declWord(0, 28, kH2, kTc, 0),     declWord(1, 0, kH2, kTc, 1),
                                 declWord(1, 4, kNormal, kTan),    0};
// Unlit layout in full floats: 12 bytes of position, 4 of colour and two 8-byte texture
// coordinates make 32 bytes.
inline constexpr u32 kDecl4[] = {declWord(0, 0, kF3, kPos), declWord(0, 12, kColour, kCol),
                                 declWord(0, 16, kF2, kTc, 0), declWord(0, 24, kF2, kTc, 1), 0};
// Unskinned vertex with a float position: 12 bytes, then five 4-byte elements, 32 in all.
inline constexpr u32 kDecl6[] = {declWord(0, 0, kF3, kPos),
                                 declWord(0, 12, kNormal, kNor),
                                 declWord(0, 16, kNormal, kTan),
                                 declWord(0, 20, kH2, kTc, 0),
                                 declWord(0, 24, kH2, kTc, 1),
                                 declWord(0, 28, kH2, kTc, 2),
                                 0};
// The eight-influence vertex from slot 0 alone; unlike kDecl2 it supplies no tangent and only one
// texture coordinate.
inline constexpr u32 kDecl7[] = {declWord(0, 0, kS4, kPos),        declWord(0, 8, kIndex, kBi, 0),
                                 declWord(0, 12, kIndex, kBi, 1),  declWord(0, 16, kWeight, kBw, 0),
                                 declWord(0, 20, kWeight, kBw, 1), declWord(0, 24, kNormal, kNor),
                                 declWord(0, 28, kH2, kTc, 0),     0};
// As kDecl6, but the word at 28 is a vertex colour instead of texture coordinate 2.
inline constexpr u32 kDecl8[] = {declWord(0, 0, kF3, kPos),
                                 declWord(0, 12, kNormal, kNor),
                                 declWord(0, 16, kNormal, kTan),
                                 declWord(0, 20, kH2, kTc, 0),
                                 declWord(0, 24, kH2, kTc, 1),
                                 declWord(0, 28, kColour, kCol),
                                 0};
// As kDecl8, with texture coordinate 2 brought back from slot 1, since the colour holds its place
// at 28.
inline constexpr u32 kDecl9[] = {declWord(0, 0, kF3, kPos),      declWord(0, 12, kNormal, kNor),
                                 declWord(0, 16, kNormal, kTan), declWord(0, 20, kH2, kTc, 0),
                                 declWord(0, 24, kH2, kTc, 1),   declWord(0, 28, kColour, kCol),
                                 declWord(1, 0, kH2, kTc, 2),    0};
// Texture coordinate 0 uses the same four-byte format as the blend indices, not the kH2 pair of
// the other two coordinates, so a shader must read it as four byte values.
inline constexpr u32 kDecl10[] = {declWord(0, 0, kS4, kPos),       declWord(0, 8, kIndex, kBi),
                                  declWord(0, 12, kWeight, kBw),   declWord(0, 16, kNormal, kNor),
                                  declWord(0, 20, kIndex, kTc, 0), declWord(0, 24, kH2, kTc, 1),
                                  declWord(0, 28, kH2, kTc, 2),    0};
// As kDecl10, with a tangent from slot 1; slot 0 is unchanged, so the same main vertex buffer
// serves both.
inline constexpr u32 kDecl11[] = {
    declWord(0, 0, kS4, kPos),      declWord(0, 8, kIndex, kBi),     declWord(0, 12, kWeight, kBw),
    declWord(0, 16, kNormal, kNor), declWord(0, 20, kIndex, kTc, 0), declWord(0, 24, kH2, kTc, 1),
    declWord(0, 28, kH2, kTc, 2),   declWord(1, 0, kNormal, kTan),   0};
// As kDecl0, but the word at 28 is a vertex colour instead of texture coordinate 1.
inline constexpr u32 kDecl12[] = {declWord(0, 0, kS4, kPos),      declWord(0, 8, kIndex, kBi),
                                  declWord(0, 12, kWeight, kBw),  declWord(0, 16, kNormal, kNor),
                                  declWord(0, 20, kNormal, kTan), declWord(0, 24, kH2, kTc, 0),
                                  declWord(0, 28, kColour, kCol), 0};
// Skinned with eight influences, yet with a float position, so the blend data starts at 12 instead
// of 8. Its texture coordinates are kS2, not kH2, and the colour at 48 ends a 52-byte vertex.
inline constexpr u32 kDecl13[] = {declWord(0, 0, kF3, kPos),
                                  declWord(0, 12, kIndex, kBi, 0),
                                  declWord(0, 16, kIndex, kBi, 1),
                                  declWord(0, 20, kWeight, kBw, 0),
                                  declWord(0, 24, kWeight, kBw, 1),
                                  declWord(0, 28, kNormal, kNor),
                                  declWord(0, 32, kNormal, kTan),
                                  declWord(0, 36, kS2, kTc, 0),
                                  declWord(0, 40, kS2, kTc, 1),
                                  declWord(0, 44, kS2, kTc, 2),
                                  declWord(0, 44, kS2, kTc, 3),
                                  declWord(0, 48, kColour, kCol),
                                  0};
// Takes two positions: index 0 with the normal and tangent from slot 2, and index 1 from slot 0.
// Slot 0 keeps the offsets of kDecl0 and skips bytes 16 to 23, where that list has its normal and
// tangent. Slot 1 is not used.
inline constexpr u32 kDecl14[] = {
    declWord(0, 0, kS4, kPos, 1),  declWord(0, 8, kIndex, kBi),    declWord(0, 12, kWeight, kBw),
    declWord(0, 24, kH2, kTc, 0),  declWord(0, 28, kH2, kTc, 1),   declWord(2, 0, kS4, kPos, 0),
    declWord(2, 8, kNormal, kNor), declWord(2, 12, kNormal, kTan), 0};
// A single float a vertex, passed as the position.
inline constexpr u32 kDecl15[] = {declWord(0, 0, kF1, kPos), 0};

}  // namespace zedecl

/// Declaration 3: the 24-byte screen vertex: position (three floats), colour word, texture coordinates.
inline constexpr u32 kZeDeclQuad[] = {
    cTrans::VertexDecl::makeWord(0, 0, 3, cTrans::VertexDecl::SemanticPosition, 0),
    cTrans::VertexDecl::makeWord(0, 12, 19, cTrans::VertexDecl::SemanticColor, 0),
    cTrans::VertexDecl::makeWord(0, 16, 2, cTrans::VertexDecl::SemanticTexCoord, 0), 0};

/// A vertex of declaration 3.
struct ZeQuadVertex {
    // The field order must match kZeDeclQuad: position at 0, colour at 12, texture coordinates at
    // 16.
    f32 x, y, z;
    u32 mColour;
    f32 u, v;
};
// Catches a field added or resized without a change to the declaration's offsets.
static_assert(sizeof(ZeQuadVertex) == 24);
/// A colour word 0xAARRGGBB as the Direct3D 10 vertex colour 0xAABBGGRR.
inline constexpr u32 zeSwapRedBlue(u32 argb) {
    // Alpha and green stay while red and blue trade places: 0xFF112233 gives 0xFF332211. Applying
    // it twice restores the input.
    return (argb & 0xFF00FF00) | (argb & 0xFF) << 16 | ((argb >> 16) & 0xFF);
}
/// The screen quad: four white vertices over the clip space, a triangle strip.
inline constexpr ZeQuadVertex kZeScreenQuad[4] = {{-1.0f, 1.0f, 0.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                                                  {-1.0f, -1.0f, 0.0f, 0xFFFFFFFF, 0.0f, 1.0f},
                                                  {1.0f, 1.0f, 0.0f, 0xFFFFFFFF, 1.0f, 0.0f},
                                                  {1.0f, -1.0f, 0.0f, 0xFFFFFFFF, 1.0f, 1.0f}};

/// The 32-byte primitive vertex: position, colour word, four signed normalised 16-bit texture values and
/// two words of four unsigned bytes.
inline constexpr u32 kZeDeclPrim[] = {
    cTrans::VertexDecl::makeWord(0, 0, 3, cTrans::VertexDecl::SemanticPosition, 0),
    cTrans::VertexDecl::makeWord(0, 12, 19, cTrans::VertexDecl::SemanticColor, 0),
    cTrans::VertexDecl::makeWord(0, 16, 14, cTrans::VertexDecl::SemanticTexCoord, 0),
    cTrans::VertexDecl::makeWord(0, 24, 8, cTrans::VertexDecl::SemanticTexCoord, 1),
    cTrans::VertexDecl::makeWord(0, 28, 8, cTrans::VertexDecl::SemanticTexCoord, 2),
    0};

/// The shader system's sixteen standard declarations.
inline constexpr const u32* kZeStandardDecls[16] = {
    zedecl::kDecl0,  zedecl::kDecl1,  zedecl::kDecl2,  kZeDeclQuad,    zedecl::kDecl4,  zedecl::kDecl0,
    zedecl::kDecl6,  zedecl::kDecl7,  zedecl::kDecl8,  zedecl::kDecl9, zedecl::kDecl10, zedecl::kDecl11,
    zedecl::kDecl12, zedecl::kDecl13, zedecl::kDecl14, zedecl::kDecl15};
