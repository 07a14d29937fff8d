#pragma once
// The plan of the shader warm-up: which logged combinations the renderer can draw, the boolean combinations
// of each that the light limits permit, the progress value and the bar that shows it.
#include "cShaderLog.h"
#include "cTechniqueBlocks.h"

#include <functional>

class cShaderWarmUp {
public:
    /// A logged combination found in its technique: the technique and its combination word.
    struct Target {
        cTechniqueBlocks* mpTechnique = nullptr;
        u32 mWord = 0;
    };
    /// The two groups of four boolean parameters (shader-system indices) and their limits: each group's
    /// values must run unbroken from its first parameter and be no longer than its limit.
    struct Groups {
        u32 mParameter[2][4] = {};
        u32 mLimit[2] = {4, 4};
    };
    struct Rect {
        s32 mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    };
    using Lookup = std::function<cTechniqueBlocks*(u32 techniqueHash)>;

    /// The entry's technique and combination word: false for an unknown technique, a combination (row in
    /// bits 0-7, column in bits 8-31) outside its table, a word naming no vertex or no pixel shader, or,
    /// without vertex texture fetch, a vertex shader that reads a texture.
    static bool find(const cShaderLog::Entry& entry, const Lookup& lookup, bool vertexFetch, Target& out);
    /// Whether boolean combination `c` of a pixel shader (bit i the value of its boolean reference i) is
    /// drawn.
    static bool isPermitted(const cTechniqueBlocks::Shader& pixel, u32 c, const Groups& groups);
    /// The combinations of a pixel shader's booleans that are drawn (1 without booleans).
    static u32 permittedNum(const cTechniqueBlocks::Shader& pixel, const Groups& groups);
    /// The 16 BOOL registers of combination `c`: each boolean reference's register takes its bit.
    static void booleans(const cTechniqueBlocks::Shader& pixel, u32 c, s32 (&registers)[16]);
    /// Every drawn combination of every usable entry of a log.
    static u32 total(const u8* log, u32 size, const Lookup& lookup, bool vertexFetch, const Groups& groups);
    /// (drawn × 50 + 50) / total, at most 50 (the bar's length in steps of 5 pixels).
    static u32 progress(u32 drawn, u32 total);
    /// The bar of a progress value on a back buffer of `width` × `height`: the four 1-pixel lines just
    /// outside (width − 266, height − 32)-(width − 16, height − 16) and the fill of progress × 5 pixels.
    static void bar(s32 width, s32 height, u32 progress, Rect (&lines)[4], Rect& fill);
};
