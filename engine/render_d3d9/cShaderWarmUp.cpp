/*
 * Turns a shader log into a set of draws and the progress bar that tracks them. find resolves an
 * entry to a technique and combination word, the word's pixel shader is expanded into every
 * setting of its booleans, and isPermitted filters those by the two parameter groups. total walks
 * the same path to get the count that progress divides by, so a drawing loop must use the same
 * lookup, vertex-fetch flag and groups to match it. Nothing is kept between calls.
 */
#include "cShaderWarmUp.h"

namespace {

using TB = cTechniqueBlocks;

/// The bits of a group's four parameters in a combination of a pixel shader's booleans.
u32 groupValue(const TB::Shader& pixel, u32 c, const u32 (&parameters)[4]) {
    u32 value = 0;
    for (u32 b = 0; b < pixel.getBoolNum(); ++b) {
        const u32 word = pixel.mpReferences[pixel.getSamplerNum() + b];
        for (u32 k = 0; k < 4; ++k) {
            if ((word & 0xFFFF) == parameters[k] && ((c >> b) & 1))
                value |= 1u << k;
        }
    }
    return value;
}

}  // namespace

bool cShaderWarmUp::find(const cShaderLog::Entry& entry, const Lookup& lookup, bool vertexFetch,
                         Target& out) {
    TB* technique = lookup(entry.mTechnique);
    if (!technique)
        return false;
    const u64 row = entry.mCombination & 0xFF, column = entry.mCombination >> 8;
    const u64 columns = technique->getPipelineNum();
    // The column needs its own test: with 5 columns, row 0 column 6 would otherwise pass as index
    // 6, which is row 1 column 1. A technique without pipelines fails here too.
    if (column >= columns || row * columns + column >= technique->getCombinationNum())
        return false;
    const u32 word = technique->getCombination(u32(row * columns + column));
    const TB::Shader* vertex = technique->getShader(TB::StageVertex, word);
    if (!vertex || !technique->getShader(TB::StagePixel, word))
        return false;
    if (vertex->getSamplerNum() > 0 && !vertexFetch)
        return false;
    out = {technique, word};
    return true;
}

bool cShaderWarmUp::isPermitted(const TB::Shader& pixel, u32 c, const Groups& groups) {
    for (u32 g = 0; g < 2; ++g) {
        const u32 value = groupValue(pixel, c, groups.mParameter[g]);
        u32 length = 0;
        // Counts the unbroken ones from bit 0: 0011 gives length 2 and matches 3, while 0101 gives
        // length 1 and fails against 1. Zero passes with any limit.
        while (value & (1u << length))
            ++length;
        if (value != (1u << length) - 1 || length > groups.mLimit[g])
            return false;
    }
    return true;
}

u32 cShaderWarmUp::permittedNum(const TB::Shader& pixel, const Groups& groups) {
    u32 num = 0;
    for (u32 c = 0; c < (1u << pixel.getBoolNum()); ++c)
        num += isPermitted(pixel, c, groups) ? 1 : 0;
    return num;
}

void cShaderWarmUp::booleans(const TB::Shader& pixel, u32 c, s32 (&registers)[16]) {
    for (s32& value : registers)
        value = 0;
    for (u32 b = 0; b < pixel.getBoolNum(); ++b) {
        const u32 reg = (pixel.mpReferences[pixel.getSamplerNum() + b] >> 16) & 0xFF;
        if (reg < 16)
            registers[reg] = s32((c >> b) & 1);
    }
}

u32 cShaderWarmUp::total(const u8* log, u32 size, const Lookup& lookup, bool vertexFetch,
                         const Groups& groups) {
    u32 sum = 0;
    const u32 num = cShaderLog::entryNum(log, size);
    for (u32 i = 0; i < num; ++i) {
        Target target;
        if (find(cShaderLog::entry(log, i), lookup, vertexFetch, target))
            sum += permittedNum(*target.mpTechnique->getShader(TB::StagePixel, target.mWord), groups);
    }
    return sum;
}

u32 cShaderWarmUp::progress(u32 drawn, u32 total) {
    if (total == 0)
        return 0;
    // With 40 of 200 drawn this is 2050 / 200 = 10. Small totals need the cap: 10 of 10 gives 55.
    const u64 value = (u64(drawn) * 50 + 50) / total;
    return value < 50 ? u32(value) : 50;
}

void cShaderWarmUp::bar(s32 width, s32 height, u32 progress, Rect (&lines)[4], Rect& fill) {
    const s32 x0 = width - 266, x1 = width - 16, y0 = height - 32, y1 = height - 16;
    lines[0] = {x0, y0 - 1, x1, y0};
    lines[1] = {x0 - 1, y0, x0, y1};
    lines[2] = {x0, y1, x1, y1 + 1};
    lines[3] = {x1, y0, x1 + 1, y1};
    // At progress 50 the fill ends at x0 + 250, which is x1.
    fill = {x0, y0 + 1, x0 + s32(progress) * 5, y1 - 1};
}
