// The Direct3D 10 chunk conversion: runs of compatible items as indexed strips with cut indices.
#include "sPrim.h"

#include "cRenderLight.h"
#include "sShader.h"

#include <cstring>

namespace {

// Tested after each run, so conversion ends between runs and not in the middle of one.
constexpr u32 kMinFree = 0x20000;  // conversion stops with less command memory left

// A sprite takes 4 vertices whatever its mCount says; a strip takes mCount.
u32 vertexCount(const sPrim::Record& record) {
    return sPrim::isSprite(record.mFlags & sPrim::FlagTypeMask) ? 4 : record.mCount;
}

/// Whether two records carry the same option words: each record has its own copy, so the words are
/// compared, not their places.
bool sameOptions(const cTrans& trans, const sPrim::Record& a, const sPrim::Record& b) {
    // An offset of 0 means the record has no options, so with a 0 on either side the two match
    // only when both are 0. Other offsets count from the frame base.
    if (!a.mOptions || !b.mOptions)
        return a.mOptions == b.mOptions;
    const auto* x = reinterpret_cast<const uintptr_t*>(trans.getFrameBase() + a.mOptions);
    const auto* y = reinterpret_cast<const uintptr_t*>(trans.getFrameBase() + b.mOptions);
    return x[0] == y[0] && x[1] == y[1];
}

}  // namespace

// Copies the run's vertices into one dynamic range and joins the items with cut indices, then
// issues a single draw. vertexNum and indexNum must be the totals convert gathered, since they
// size both allocations and indexNum is also the drawn count. Returns false without drawing for a
// type that is no strip or sprite, or when an allocation fails.
bool sPrim::emit(cTrans& trans, const sRender::SortItem* items, u32 num, u32 vertexNum, u32 indexNum) {
    const auto& first = *static_cast<const Record*>(items[0].mpRecord);
    const u32 type = first.mFlags & FlagTypeMask;
    u32 topology = 0;
    if (isLineStrip(type))
        topology = cTrans::TopologyLineStrip;
    else if (isTriangleStrip(type) || isSprite(type))
        topology = cTrans::TopologyTriangleStrip;
    if (topology == 0)
        return false;
    u32 startVertex = 0, startIndex = 0;
    auto* vertices = static_cast<u8*>(trans.allocVertices(vertexNum, startVertex));
    // Indices are requested only once the vertices are there, so one null test covers both
    // allocations.
    u16* indices = vertices ? trans.allocIndices(indexNum, startIndex) : nullptr;
    if (!indices)
        return false;
    u32 v = 0, n = 0;
    for (u32 i = 0; i < num; ++i) {
        const auto& record = *static_cast<const Record*>(items[i].mpRecord);
        const u32 count = vertexCount(record);
        // The vertices lie directly behind the record header, hence the copy from &record + 1.
        std::memcpy(vertices + v * kVertexSize, &record + 1, count * kVertexSize);
        // Indices count from the start of the run, and startVertex is added by the draw. Two
        // sprites give 0 1 2 3 cut 4 5 6 7 cut, which is 8 vertices and 10 indices.
        for (u32 k = 0; k < count; ++k)
            indices[n++] = u16(v + k);
        indices[n++] = kCutIndex;
        v += count;
    }
    return trans.drawIndexed(false, topology, indexNum, startIndex, s32(startVertex));
}

// Splits the sorted items into runs that can share one draw, sets the state from each run's first
// item and hands the run to emit. Item order is kept, as a run only takes neighbours.
sPrim::Counts sPrim::convert(cTrans& trans, const sRender::SortItem* items, u32 num, u32 chunk) {
    Counts counts;
    if (num == 0)
        return counts;
    const ChunkState state = beginChunk(trans);
    const cTrans::Block& block = trans.getBlock();
    const u32 featureMask = state.mFlagMask, threshold = state.mLayer7Threshold, fogLimit = state.mFogLimit;

    // Flags are masked before they are compared, so items that differ only in switched-off
    // features still share a run. Depths below fogLimit gain FlagNoFog, which can split a run at
    // that depth.
    auto flagsOf = [&](const sRender::SortItem& item) {
        u32 flags = static_cast<const Record*>(item.mpRecord)->mFlags & featureMask;
        if (((item.mKey >> 8) & 0xFFF) < fogLimit)
            flags |= FlagNoFog;
        return flags;
    };
    s32 appliedSubScene = -1;
    uintptr_t lastLight = 0, lastProbe = 0;
    u32 i = 0;
    while (i < num) {
        // Gather a run.
        const sRender::SortItem& head = items[i];
        const auto& headRecord = *static_cast<const Record*>(head.mpRecord);
        const u32 runFlags = flagsOf(head);
        u32 vertexNum = 0, indexNum = 0, j = i;
        for (; j < num; ++j) {
            const sRender::SortItem& item = items[j];
            const auto& record = *static_cast<const Record*>(item.mpRecord);
            const u32 count = vertexCount(record);
            // The first item skips these tests, so a run holds at least one item and the outer
            // loop moves forward.
            if (j > i) {
                if ((item.mKey >> 20) != (head.mKey >> 20) || !sameOptions(trans, record, headRecord) ||
                    ((flagsOf(item) ^ runFlags) & ~u32(FlagOrientationMask)) != 0 ||
                    record.mTextureSet != headRecord.mTextureSet)
                    break;
                // The extra 1 is the item's cut index.
                if (vertexNum + count > kRunVertexMax || indexNum + count + 1 > kRunIndexMax) {
                    ++counts.mDrawSplits;
                    break;
                }
                // Compares the upper six of the twelve depth bits, so a run stays within 64
                // neighbouring depth values: 0x7C0 and 0x7FF may join, 0x7FF and 0x800 may not.
                if (((item.mKey >> 14) & 0x3F) != ((head.mKey >> 14) & 0x3F)) {
                    ++counts.mDepthSplits;
                    break;
                }
            }
            vertexNum += count;
            indexNum += count + 1;
        }

        // Draw it.
        const u32 depth = (head.mKey >> 8) & 0xFFF;
        u32 pass = (head.mKey >> 20) & 0xF;
        // Depth is inverted, so a larger depth gives a smaller order. Depth 0x010 in chunk 3
        // becomes 0xFEF03.
        u32 order = (~depth & 0xFFF) << 8 | chunk;
        if (runFlags & FlagHalfDepth) {
            pass = 8;
            // Halves the depth part and masks off what the shift moved into the chunk bits, then
            // puts the chunk back: 0xFEF03 becomes 0x7F703.
            order = ((order >> 1) & 0x7FF00) | chunk;
        } else if (pass == 6 && !(runFlags & FlagNoPass7) && order > threshold) {
            pass = 7;
        }
        const u32 subScene = (head.mKey >> 24) & 0x1F;
        if (s32(subScene) != appliedSubScene) {
            applySubSceneCamera(subScene, trans);
            appliedSubScene = s32(subScene);
        }
        trans.setKeyPassOrder(pass, order);
        cTrans::TextureBase* depthTexture =
            (pass == 7 && block.mpSecondDepth) ? block.mpSecondDepth : block.mpSceneDepth;
        trans.setTexture(mParam[ParamCvPrimDepthPointSampler], depthTexture);
        setupBatchState(trans, runFlags, headRecord.mTextureSet);
        if (headRecord.mOptions) {
            const auto* words =
                reinterpret_cast<const uintptr_t*>(trans.getFrameBase() + headRecord.mOptions);
            // lastLight and lastProbe outlive the run, so neighbouring runs with the same word do
            // not repeat the call. A word of 0 is remembered too but applies nothing.
            if ((runFlags & FlagLit) && words[0] != lastLight) {
                lastLight = words[0];
                counts.mStateChanges += 2;
                if (cRenderLight::spInstance && words[0]) {
                    const auto& light = *reinterpret_cast<const cRenderLight::Record*>(words[0]);
                    cRenderLight::spInstance->applySH(&trans, ZeVector3(light.x, light.y, light.z),
                                                      light.mGroupMask);
                }
            }
            if ((runFlags & FlagOcclusion) && words[1] != lastProbe) {
                lastProbe = words[1];
                counts.mStateChanges += 2;
                if (sShader::spInstance && words[1])
                    sShader::spInstance->drawOcclusionProbe(trans,
                                                            *reinterpret_cast<const ZeVector4*>(words[1]));
            }
        }
        cTrans::Block& current = trans.getBlock();
        current.mBlend = blendCode(runFlags);
        current.mDrawState = depthWord(runFlags);
        trans.setVertexDecl(mpDecl);
        if (emit(trans, items + i, j - i, vertexNum, indexNum)) {
            ++counts.mDraws;
            if (headRecord.mTextureSet)
                ++counts.mTextureChanges;
        }
        // The run is passed over even when emit returned false; it is then just missing from
        // mDraws.
        i = j;
        if (trans.getSize() - trans.getUsed() < kMinFree)
            break;
    }
    trans.setKey(trans.getKey() | 0x1F000000u);
    return counts;
}
