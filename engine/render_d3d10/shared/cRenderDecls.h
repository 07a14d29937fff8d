#pragma once
// Element lists of the engine's standard vertex declarations (element words of cTrans::VertexDecl).
#include "cTransVertexDecl.h"

/// Declaration 3: the 24-byte screen vertex: position (three floats), colour word, texture coordinates.
inline constexpr u32 kZeDeclQuad[] = {
    cTrans::VertexDecl::makeWord(0, 0, 3, cTrans::VertexDecl::SemanticPosition, 0),
    cTrans::VertexDecl::makeWord(0, 12, 19, cTrans::VertexDecl::SemanticColor, 0),
    cTrans::VertexDecl::makeWord(0, 16, 2, cTrans::VertexDecl::SemanticTexCoord, 0), 0};

/// The 32-byte primitive vertex: position, colour word, four signed normalised 16-bit texture values and
/// two words of four unsigned bytes.
inline constexpr u32 kZeDeclPrim[] = {
    cTrans::VertexDecl::makeWord(0, 0, 3, cTrans::VertexDecl::SemanticPosition, 0),
    cTrans::VertexDecl::makeWord(0, 12, 19, cTrans::VertexDecl::SemanticColor, 0),
    cTrans::VertexDecl::makeWord(0, 16, 14, cTrans::VertexDecl::SemanticTexCoord, 0),
    cTrans::VertexDecl::makeWord(0, 24, 8, cTrans::VertexDecl::SemanticTexCoord, 1),
    cTrans::VertexDecl::makeWord(0, 28, 8, cTrans::VertexDecl::SemanticTexCoord, 2),
    0};
