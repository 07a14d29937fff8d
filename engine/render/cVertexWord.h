#pragma once
// The engine's vertex-element words: input slot, byte offset, format code, semantic and semantic index in
// one 32-bit word; a list of them ends with a zero word.
#include "ZeTypes.h"

struct cVertexWord {
    /// Semantic codes of an element word.
    enum Semantic : u32 {
        SemanticPosition = 1,
        SemanticNormal = 2,
        SemanticTangent = 3,
        SemanticBlendIndices = 4,
        SemanticBlendWeight = 5,
        SemanticColor = 6,
        SemanticTexCoord = 7,
        SemanticTexCoordUpper = 8,  // the second pair packed into the upper half of the preceding one
        SemanticBinormal = 9,
    };
    static constexpr u32 kFormatCodeNum = 25;
    /// Element-word bit: per-instance data, stepped once per instance.
    static constexpr u32 kPerInstance = 0x400000;

    /// An element word: input slot 0-3, byte offset, format code, semantic code and semantic index.
    static constexpr u32 makeWord(u32 slot, u32 offset, u32 format, u32 semantic, u32 index) {
        return (slot & 0x3) | (offset & 0xFF) << 2 | (format & 0x1F) << 10 | (semantic & 0xF) << 15 |
               (index & 0x7) << 19;
    }
    static u32 wordSlot(u32 word) { return word & 0x3; }
    static u32 wordOffset(u32 word) { return (word >> 2) & 0xFF; }
    static u32 wordFormat(u32 word) { return (word >> 10) & 0x1F; }
    static u32 wordSemantic(u32 word) { return (word >> 15) & 0xF; }
    static u32 wordIndex(u32 word) { return (word >> 19) & 0x7; }
    /// Byte size of a format code in the vertex; 0 for unknown codes.
    static u32 formatSize(u32 code);
};
