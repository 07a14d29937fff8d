// The Direct3D 9 chunk draw: runs of compatible items as merged indexed draws whose strips are joined by
// degenerate triangles and invisible line segments.
#include "sPrim.h"

#include "cRenderLight.h"
#include "sShader.h"

#include <cstring>

namespace {

constexpr u32 kMinFree = 0x20000;      // the chunk ends with less command memory left
constexpr u32 kVertexLimit = 0x10000;  // what 16-bit indices reach

/// The vertices and indices a record adds to a merged draw; nothing for other types and empty records.
void addRecord(const sPrim::Record& record, u32& vertexNum, u32& indexNum) {
    // These sums size the allocations of writeMergedDraw, so both must treat each type alike.
    // Three sprites add 12 vertices and 18 indices; a line strip of three points adds 5 of each.
    const u32 type = record.mFlags & sPrim::FlagTypeMask, k = record.mCount;
    if (k == 0)
        return;
    if (sPrim::isLineStrip(type)) {
        vertexNum += k + 2;
        indexNum += k + 2;
    } else if (sPrim::isTriangleStrip(type)) {
        vertexNum += k;
        indexNum += k + 2;
    } else if (sPrim::isSprite(type)) {
        vertexNum += 4 * k;
        indexNum += 6 * k;
    }
}

/// Blend factor codes 0-10 are the device's factors 1-11, code 11 is 0.
u32 blendFactor(u32 code) { return code < 11 ? code + 1 : 0; }

}  // namespace

// Packs the factor from bits 24-27 into the low five bits, the operation from bits 5-7, plus one,
// above it, and the factor from bits 28-31 from bit 8 up. Codes 4 and 5 with operation 0 become 5,
// 6 and 1, giving 0x2A20625.
u32 sPrim::setBlendWord(u32 flags) {
    return (blendFactor((flags >> 28) & 0xF) | 0x2A200) << 8 | (((flags >> 5) & 0x7) + 1) << 5 |
           blendFactor((flags >> 24) & 0xF);
}

// Copies the records of one run into one vertex and one index block and draws them as a single
// strip. The two totals must be what addRecord summed for the same items, since the blocks are
// filled without further checks. Returns false, with nothing drawn, for an empty run, another
// type, too many vertices or a failed allocation.
bool sPrim::writeMergedDraw(u32 type, cTrans& trans, const sRender::SortItem* items, u32 num, u32 vertexNum,
                            u32 indexNum) {
    u32 topology = 0, primitives = 0;
    if (isLineStrip(type) && indexNum >= 2) {
        topology = cTrans::TopologyLineStrip;
        primitives = indexNum - 1;
    } else if ((isTriangleStrip(type) || isSprite(type)) && indexNum >= 3) {
        topology = cTrans::TopologyTriangleStrip;
        primitives = indexNum - 2;
    }
    // Exactly 0x10000 vertices still pass, as the highest index is then 0xFFFF.
    if (topology == 0 || vertexNum > kVertexLimit)
        return false;
    u32 startVertex = 0, startIndex = 0;
    auto* vertices = static_cast<Vertex*>(trans.allocVertices(vertexNum, startVertex));
    u16* indices = vertices ? trans.allocIndices(indexNum, startIndex) : nullptr;
    if (!indices)
        return false;
    u32 n = 0;
    for (u32 i = 0; i < num; ++i) {
        const auto& record = *static_cast<const Record*>(items[i].mpRecord);
        // An empty record added nothing to the totals and is skipped here too; the code below
        // reads source[k - 1] and needs at least one vertex.
        const u32 k = record.mCount;
        const Vertex* source = record.getVertices();
        if (k == 0)
            continue;
        if (isLineStrip(type)) {
            // The copies of the ends are transparent, so the joining segments draw nothing.
            vertices[n] = source[0];
            std::memcpy(vertices + n + 1, source, k * kVertexSize);
            vertices[n + k + 1] = source[k - 1];
            vertices[n].mColour = vertices[n + k + 1].mColour = 0;
            for (u32 j = 0; j < k + 2; ++j)
                *indices++ = u16(n + j);
            n += k + 2;
        } else if (isTriangleStrip(type)) {
            // The first and last index are doubled. Two strips of four give 0 0 1 2 3 3 4 4 5 6 7
            // 7, where each triangle spanning the join repeats an index and so has no area.
            std::memcpy(vertices + n, source, k * kVertexSize);
            *indices++ = u16(n);
            for (u32 j = 0; j < k; ++j)
                *indices++ = u16(n + j);
            *indices++ = u16(n + k - 1);
            n += k;
        } else {
            std::memcpy(vertices + n, source, 4 * k * kVertexSize);
            for (u32 q = n; q < n + 4 * k; q += 4) {
                // Six indices a quad is an even number, so every quad starts at the same parity of
                // the strip and keeps the same winding.
                const u16 quad[6] = {u16(q), u16(q), u16(q + 1), u16(q + 2), u16(q + 3), u16(q + 3)};
                std::memcpy(indices, quad, sizeof(quad));
                indices += 6;
            }
            n += 4 * k;
        }
    }
    // The Direct3D 9 draw counts primitives.
    return trans.drawIndexed(false, topology, primitives, startIndex, s32(startVertex), 0, vertexNum);
}

// Walks the items once, gathers neighbours that can share state into a pending run and draws it
// when an item no longer fits. A key holds the group in bits 20-31, with the layer in its low four
// bits and the camera slot in the next five, and a 12-bit depth in bits 8-19. An empty chunk
// returns before trans is touched.
sPrim::Counts sPrim::drawChunk(cTrans& trans, const sRender::SortItem* items, u32 num, u32 chunk) {
    Counts counts;
    if (num == 0)
        return counts;
    const ChunkState state = beginChunk(trans);
    const cTrans::Block& block = trans.getBlock();

    struct Pending {
        u32 mFirst = 0, mNum = 0, mVertexNum = 0, mIndexNum = 0;
        u32 mFlags = 0, mTextureSet = 0, mOptions = 0;
    };
    Pending pending;
    u32 group = 0;
    bool isOpen = false;
    // No slot is negative, so the first run applies its camera whatever its slot.
    s32 appliedSlot = -1;
    uintptr_t lastLight = 0, lastProbe = 0;

    auto close = [&](const Pending& p) {
        const u32 first = items[p.mFirst].mKey;
        u32 layer = group & 0xF;
        // The depth is inverted, so larger key depths get smaller orders, and the chunk number
        // fills the low byte. Depth 0x123 in chunk 5 gives 0xEDC05.
        u32 order = (~(first >> 8) & 0xFFF) << 8 | (chunk & 0xFF);
        if (p.mFlags & FlagHalfDepth) {
            layer = 8;
            // Halves the depth part and keeps the chunk byte: 0xABC12 becomes 0x55E12.
            order = (order & 0xFFF000FF) | ((order >> 1) & 0x7FF00);
        } else if (!(p.mFlags & FlagNoPass7) && layer == 6 && order > state.mLayer7Threshold) {
            layer = 7;
        }
        const u32 slot = (group >> 4) & 0x1F;
        if (s32(slot) != appliedSlot) {
            applySubSceneCamera(slot, trans);
            appliedSlot = s32(slot);
        }
        trans.setKeyPassOrder(layer, order);
        if (p.mOptions) {
            // Options are an offset from the frame base, 0 meaning none; the first two words there
            // are the addresses of a light and an occlusion probe. Each is applied only when it
            // differs from the last one in this chunk.
            const auto* words = reinterpret_cast<const uintptr_t*>(trans.getFrameBase() + p.mOptions);
            if ((p.mFlags & FlagLit) && words[0] != lastLight) {
                lastLight = words[0];
                if (cRenderLight::spInstance && words[0]) {
                    const auto& light = *reinterpret_cast<const cRenderLight::Record*>(words[0]);
                    cRenderLight::spInstance->applySH(&trans, ZeVector3(light.x, light.y, light.z),
                                                      light.mGroupMask);
                }
            }
            if ((p.mFlags & FlagOcclusion) && words[1] != lastProbe) {
                lastProbe = words[1];
                if (sShader::spInstance && words[1])
                    sShader::spInstance->drawOcclusionProbe(trans,
                                                            *reinterpret_cast<const ZeVector4*>(words[1]));
            }
        }
        cTrans::TextureBase* depth =
            (layer == 7 && block.mpSecondDepth) ? block.mpSecondDepth : block.mpSceneDepth;
        trans.setTexture(mParam[ParamCvPrimDepthPointSampler], depth);
        setupBatchState(trans, p.mFlags, p.mTextureSet);
        cTrans::Block& current = trans.getBlock();
        current.mBlend = setBlendWord(p.mFlags);
        current.mDrawState = depthWord(p.mFlags);
        // A run that has just been opened can be closed before it holds an item; it then sets
        // state but has nothing to draw.
        if (p.mNum != 0)
            writeMergedDraw(p.mFlags & FlagTypeMask, trans, items + p.mFirst, p.mNum, p.mVertexNum,
                            p.mIndexNum);
    };

    for (u32 i = 0; i < num; ++i) {
        const sRender::SortItem& item = items[i];
        const auto& record = *static_cast<const Record*>(item.mpRecord);
        if (!isOpen || (item.mKey >> 20) != group) {
            if (isOpen)
                close(pending);
            isOpen = true;
            group = item.mKey >> 20;
            // The zeroed run matches few items, so the first item of a group usually takes the
            // split path below, which fills in its flags, textures and options.
            pending = Pending();
            pending.mFirst = i;
        }
        u32 flags = record.mFlags & state.mFlagMask;
        if (((item.mKey >> 8) & 0xFFF) < state.mFogLimit)
            flags |= FlagNoFog;
        // Every test runs, so one item can count several reasons.
        bool split = false;
        if (record.mCount + pending.mVertexNum > kRunVertexMax ||
            record.mCount + pending.mIndexNum > kRunIndexMax) {
            ++counts.mDrawSplits;
            split = true;
        }
        if (record.mOptions != pending.mOptions) {
            ++counts.mStateChanges;
            split = true;
        }
        // Orientation bits are left out, so records that differ only in them share a draw, made
        // with the flags of the run's first item.
        if (((flags ^ pending.mFlags) & ~u32(FlagOrientationMask)) != 0 ||
            record.mTextureSet != pending.mTextureSet)
            split = true;
        // Compares the upper six of the twelve depth bits with the run's first item, so a run
        // stays within one slice of 64 depths. 0x13F and 0x140 fall into slices 4 and 5 and split.
        if (((item.mKey >> 14) & 0x3F) != ((items[pending.mFirst].mKey >> 14) & 0x3F)) {
            ++counts.mDepthSplits;
            split = true;
        }
        if (split) {
            close(pending);
            ++counts.mDraws;
            if (pending.mTextureSet != 0)
                ++counts.mTextureChanges;
            pending = Pending();
            pending.mFirst = i;
            pending.mFlags = flags;
            pending.mTextureSet = record.mTextureSet;
            pending.mOptions = record.mOptions;
            // Checked only when a run starts. Clearing isOpen keeps the close after the loop from
            // drawing the new run, so this item and those after it are not drawn by this call.
            if (trans.getSize() - trans.getUsed() < kMinFree) {
                isOpen = false;
                break;
            }
        }
        addRecord(record, pending.mVertexNum, pending.mIndexNum);
        ++pending.mNum;
    }
    // The last run has no later item to close it.
    if (isOpen && pending.mNum != 0)
        close(pending);
    trans.setKey(trans.getKey() | 0x1F000000u);
    return counts;
}
