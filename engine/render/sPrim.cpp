/*
 * Gathers the primitives that several render contexts record, orders them by key and turns them
 * into draws. Recording goes through `begin`, which opens the batch of a context, and the batch's
 * add calls; each batch writes to its own share of one item store. `flush` sorts the batches as
 * jobs, merges them into one list, cuts that into chunks and converts the chunks as jobs, then
 * empties the batches. The texture set table and the camera snapshots link the two halves: records
 * name a set by id, and the draw restores the camera of a sub-scene from its snapshot.
 * `resetFrame` has to run between frames, when nothing is recording, because it deals out the
 * store again and invalidates texture set ids.
 */
#include "sPrim.h"

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cPrimModel.h"
#include "cRenderDecls.h"
#include "cRenderLight.h"
#include "cRenderRelease.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "rTexture.h"
#include "sAppItem.h"
#include "sMain.h"
#include "sShader.h"

#include <cstdint>
#include <cstring>

ZE_CLASS_DEFINE(sPrim, cSystem, System)

sPrim* sPrim::spInstance = nullptr;

namespace {

constexpr u32 kPass7Threshold = 0xFFE00;

/// A quad header's flag word with the screen sprite for its type.
constexpr u32 screenSpriteFlags(u32 state) {
    // The xor yields the mask bits the sprite type does not have. Those are cleared and the
    // sprite's own bits set, so whatever type the header held is replaced while its blend and
    // feature bits pass through.
    return (state & ~(u32(sPrim::FlagTypeMask) ^ sPrim::TypeScreenSprite)) | sPrim::TypeScreenSprite;
}

using Choice = sApp::Item::Choice;
constexpr Choice kEffectQualityChoices[] = {{"LOW", 0}, {"HIGH", 1}, {nullptr, 0}};

/// The parameter slots of a sub-scene snapshot: the camera's, and the clip plane, so that the world
/// primitives of a water or mirror sub-scene keep its side only.
struct SnapshotSlots {
    // `begin` saves and `applySubSceneCamera` restores by index into this table, so both must use
    // the same order and its length must stay `kSnapshotSlotNum`.
    u32 mSlot[sPrim::kSnapshotSlotNum] = {gCvView,        gCvViewI,           gCvProj,     gCvProjI,
                                          gCvViewProj,    gCvViewProjI,       gCvEyePos,   gCvScreenOfs,
                                          gCvScreenScale, gCvViewportSizeInv, gCvClipPlane};
};

/// Descending by key, equal keys in recording order: a top-down merge sort through `scratch`.
void mergeSortDescending(sPrim::Item* items, sPrim::Item* scratch, u32 num) {
    // Both halves may use the same scratch because each call copies its result back before the
    // next starts; scratch needs room for `num` items. The right half wins only with a strictly
    // larger key, which keeps the sort stable: keys 5, 9, 5 come out as 9, the first 5, then the
    // second 5.
    if (num < 2)
        return;
    const u32 half = num / 2;
    mergeSortDescending(items, scratch, half);
    mergeSortDescending(items + half, scratch, num - half);
    u32 a = 0, b = half, out = 0;
    while (a < half && b < num)
        scratch[out++] = items[b].mKey > items[a].mKey ? items[b++] : items[a++];
    while (a < half)
        scratch[out++] = items[a++];
    while (b < num)
        scratch[out++] = items[b++];
    // The result has to end up in `items`, since the calling level merges from there and
    // overwrites scratch.
    std::memcpy(items, scratch, num * sizeof(sPrim::Item));
}

// An empty or reversed span gives 0 instead of a division by zero, so a fade without width
// contributes a factor of 0.
f32 inverseSpan(f32 start, f32 end) { return end - start > 0.0f ? 1.0f / (end - start) : 0.0f; }

}  // namespace

// Allocates for at least one item even at capacity 0, and publishes the object both as the
// primitive system and as the tool canvas. Shader parameters are looked up only if the shader
// system already exists, so that one has to be built first.
sPrim::sPrim(u32 capacity) {
    mIsMultiThread = 1;
    spInstance = this;
    cToolCanvas::spInstance = this;
    mpItemStore =
        static_cast<Item*>(zeAlloc(ZeHeapSlot::System, (capacity ? capacity : 1) * sizeof(Item), 16));
    for (sRender::SortItem*& list : mpMerged)
        list = static_cast<sRender::SortItem*>(
            zeAlloc(ZeHeapSlot::System, (capacity ? capacity : 1) * sizeof(sRender::SortItem), 16));
    // Without room for the items the batches record nothing.
    mItemCapacity = mpItemStore && mpMerged[0] && mpMerged[1] ? capacity : 0;
    if (sShader* shader = sShader::spInstance) {
        mTechnique = shader->getTechnique("tCvPrimStandard");
        for (u32 i = 0; i < ParamNum; ++i) {
            const ZeShaderParameterName& name = gZePrimParameters[i];
            mParam[i] = shader->getParameter(name.mpName, name.mType, name.mCount);
        }
        // The samplers' settings: point base with its mip filter, linear surface maps, clamped depth and
        // a clamped linear scene without mip filter.
        using S = sShader;
        shader->getParameterDesc(mParam[ParamCvPrimBasePointSampler]).setMipFilter(S::FilterPoint);
        for (u32 param :
             {ParamCvPrimBaseLinearSampler, ParamCvPrimNormalLinearSampler, ParamCvPrimMaskLinearSampler}) {
            S::ParameterDesc& desc = shader->getParameterDesc(mParam[param]);
            desc.setMinFilter(S::FilterLinear);
            desc.setMagFilter(S::FilterLinear);
            desc.setMipFilter(S::FilterPoint);
        }
        S::ParameterDesc& depth = shader->getParameterDesc(mParam[ParamCvPrimDepthPointSampler]);
        depth.setAddressU(S::AddressClamp);
        depth.setAddressV(S::AddressClamp);
        S::ParameterDesc& scene = shader->getParameterDesc(mParam[ParamCvPrimSceneSampler]);
        scene.setAddressU(S::AddressClamp);
        scene.setAddressV(S::AddressClamp);
        scene.setMinFilter(S::FilterLinear);
        scene.setMagFilter(S::FilterLinear);
        scene.setMipFilter(S::FilterNone);
    }
    // The renderer's declaration is used when there is a renderer; otherwise the system makes its
    // own.
    mpDecl = sRender::spInstance ? sRender::spInstance->getVertexDecl(kZeDeclPrim)
                                 : new cTrans::VertexDecl(kZeDeclPrim);
    if (sApp* app = sApp::spInstance) {
        using P = ZeProperty;
        // The choice writes straight into `mVolumeEnable`: LOW stores 0 and HIGH stores 1, the bit
        // `beginChunk` tests before it lets volume primitives through.
        if (sApp::Item* item = app->addItem(P("EffectQuality", P::TypeU32, 0, this, &mVolumeEnable),
                                            sApp::Item::KindChoice, sApp::SectionGraphics))
            item->setChoices(kEffectQualityChoices);
    }
    // Comes last because it divides the item store by the capacity set above.
    resetFrame();
}

// The instance pointers are cleared only if they still name this object, so a system created later
// keeps its registration.
sPrim::~sPrim() {
    releaseElement(mpDecl);
    zeFree(mpItemStore);
    for (sRender::SortItem* list : mpMerged)
        zeFree(list);
    if (spInstance == this)
        spInstance = nullptr;
    if (cToolCanvas::spInstance == this)
        cToolCanvas::spInstance = nullptr;
}

void sPrim::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    // The counters are results of `flush` and `resetFrame`; these flags keep them from being
    // edited or saved as settings.
    constexpr u16 kCounter = P::FlagReadOnly | P::FlagNoWrite;
    list.addPage(this, "Performance Info", 0);
    list.add(P("mPrimNum", P::TypeU32, kCounter, this, &mPrimNum));
    list.add(P("mDrawPrimitiveNum", P::TypeU32, kCounter, this, &mDrawPrimitiveNum));
    list.add(P("mDrawSplitNum", P::TypeU32, kCounter, this, &mDrawSplitNum));
    list.add(P("mDepthSplitNum", P::TypeU32, kCounter, this, &mDepthSplitNum));
    list.add(P("mStateChangeNum", P::TypeU32, kCounter, this, &mStateChangeNum));
    list.add(P("mTextureChangeNum", P::TypeU32, kCounter, this, &mTextureChangeNum));
    list.addPageEnd(this, 0);
    list.addGroup(this, "Volume Blend", 0);
    list.add(P("mVolumeScale", P::TypeF32, 0, this, &mVolumeScale));
    // This is the same field the graphics item "EffectQuality" sets, so either one changes the
    // other.
    list.add(P("mVolumeEnable", P::TypeU32, 0, this, &mVolumeEnable));
    list.addGroup(this, "Parallax Mapping", 0);
    list.add(P("mParallaxScale", P::TypeF32, 0, this, &mParallaxScale));
    list.add(P("mParallaxMinLoop", P::TypeU32, 0, this, &mParallaxMinLoop));
    list.add(P("mParallaxMaxLoop", P::TypeU32, 0, this, &mParallaxMaxLoop));
    list.add(P("mParallaxFadeStart", P::TypeF32, 0, this, &mParallaxFadeStart));
    list.add(P("mParallaxFadeEnd", P::TypeF32, 0, this, &mParallaxFadeEnd));
    list.add(P("mParallaxEnable", P::TypeBool, 0, this, &mParallaxEnable));
    list.addGroup(this, "Reduction", 0);
    list.add(P("mReductionDist", P::TypeU32, 0, this, &mReductionDist));
    list.add(P("mDynamicReductionControl", P::TypeBool, 0, this, &mDynamicReductionControl));
    list.addGroup(this, "Depth Blend", 0);
    list.add(P("mNearStart", P::TypeF32, 0, this, &mNearStart));
    list.add(P("mNearEnd", P::TypeF32, 0, this, &mNearEnd));
    list.add(P("mFarStart", P::TypeF32, 0, this, &mFarStart));
    list.add(P("mFarEnd", P::TypeF32, 0, this, &mFarEnd));
    // While this is off, `flush` returns before it touches the batches: nothing is drawn and the
    // recorded items stay until `resetFrame` drops them.
    list.add(P("mTrans", P::TypeBool, 0, this, &mTrans));
}

// Splits the item store evenly among the frame's job threads. With room for 10000 items and 3
// threads each of the first three batches gets 3333, starting at 0, 3333 and 6666, and one item is
// left over. Batches past the thread count get capacity 0.
void sPrim::resetFrame() {
    mPrimNum = 0;
    mTextureSetNum = 0;
    std::memset(static_cast<void*>(mTextureSet), 0, sizeof(mTextureSet));
    for (Snapshot& snapshot : mSnapshot)
        snapshot.mIsFilled = false;
    const sMain* main = sMain::spInstance;
    u32 threads = main ? main->getJobThreadNumFrame() : 1;
    // At least one batch must have room, and there are never more shares than batches.
    threads = threads < 1 ? 1 : threads > kBatchNum ? kBatchNum : threads;
    const u32 share = mItemCapacity / threads;
    for (u32 i = 0; i < kBatchNum; ++i) {
        Batch& batch = mBatch[i];
        batch.mCapacity = i < threads ? share : 0;
        batch.mCount = 0;
        batch.mpItem = mpItemStore + (i < threads ? i * share : 0);
    }
    // Both merged lists restart here; `flush` only appends to them.
    mMergedNum[0] = mMergedNum[1] = 0;
}

// Starts the context's batch of primitives (one batch per context slot) with the camera it draws with.
// The first batch of each sub-scene keeps that camera and its screen slots for the draw.
sPrim::Batch* sPrim::begin(cTrans* trans, u32 mode, const void* owner) {
    // Contexts whose indices are equal modulo `kBatchNum` share a batch, so they must not record
    // at the same time.
    Batch& batch = mBatch[trans->getIndex() % kBatchNum];
    batch.mpTrans = trans;
    batch.mpModel = nullptr;
    batch.mMaterial = -1;
    const cTrans::Block& block = trans->getBlock();
    const ZeMatrix& view = block.mView;
    // The negated third column of the view matrix turns a world point into minus its view-space z,
    // which is positive in front of a camera looking down negative z.
    batch.mSortPlane = {-view.m[0][2], -view.m[1][2], -view.m[2][2], -view.m[3][2]};
    // Three null textures are a set of their own with a nonzero id, so a batch starts untextured
    // without using the "no set" value 0.
    batch.mTextureSet = getTextureSetId(nullptr, nullptr, nullptr);
    // Three quarters of the context's size; dividing first keeps the product from overflowing.
    batch.mVertexBudget = trans->getSize() / 4 * 3;
    // A tag rather than an identity: the low six address bits are dropped and the rest cut to 32
    // bits, so owners within the same 64 bytes share one.
    batch.mOwnerTag = u32(reinterpret_cast<uintptr_t>(owner) >> 6);
    // The top byte of the context's key followed by four bits of mode: key 0x23000000 with mode 7
    // gives 0x237. The sub-scene below is the low five bits of that byte, here 3.
    batch.mKeyBase = (trans->getKey() >> 24) << 4 | (mode & 0xF);
    const u32 subScene = (trans->getKey() >> 24) & 0x1F;
    Snapshot& snapshot = mSnapshot[subScene];
    // Only the first batch of a sub-scene fills the snapshot; later ones draw with that camera
    // even if theirs differs. `flush` and `resetFrame` open it again.
    if (!snapshot.mIsFilled) {
        snapshot.mIsFilled = true;
        snapshot.mView = block.mView;
        snapshot.mProj = block.mProj;
        snapshot.mRect = block.mViewportRect;
        const SnapshotSlots slots;
        for (u32 i = 0; i < kSnapshotSlotNum; ++i)
            snapshot.mSlot[i] = trans->getSlot(slots.mSlot[i]);
    }
    return &batch;
}

// Ids are table index plus one, which leaves 0 for "no set", the answer when the table is full.
// The same three textures in the same roles give the id they already have, so equal ids mean equal
// bindings.
u32 sPrim::getTextureSetId(rTexture* base, rTexture* normal, rTexture* mask) {
    // The counter keeps rising after the table is full, so it has to be clamped before it bounds
    // the search.
    const u32 num = mTextureSetNum.load() < kTextureSetMax ? mTextureSetNum.load() : kTextureSetMax;
    for (u32 i = 0; i < num; ++i) {
        const TextureSet& set = mTextureSet[i];
        if (set.mpBase == base && set.mpNormal == normal && set.mpMask == mask)
            return i + 1;
    }
    // The atomic increment gives each caller an entry of its own: the third distinct set gets id 3
    // and is stored at index 2.
    const u32 id = ++mTextureSetNum;
    if (id > kTextureSetMax)
        return 0;
    // Textures are marked as used once, when their set is entered, not on each lookup.
    for (rTexture* texture : {base, normal, mask}) {
        if (texture && texture->getTexture())
            texture->getTexture()->setUseMark();
    }
    mTextureSet[id - 1] = {base, normal, mask};
    return id;
}

// Takes effect with the next chunk, where `beginChunk` turns each pair into a start and an inverse
// span.
void sPrim::setDepthBlend(f32 nearStart, f32 nearEnd, f32 farStart, f32 farEnd) {
    mNearStart = nearStart;
    mNearEnd = nearEnd;
    mFarStart = farStart;
    mFarEnd = farEnd;
}

// The blend fields are zero-based here and `blendCode` adds one to each. Source 4, destination 5
// and operation 0 give 0x54000000. Of `flags` only the low five bits survive, of `features` only
// bits 8 to 23.
u32 sPrim::setPrimFlags(u32 flags, u32 source, u32 destination, u32 operation, u32 features) {
    return (flags & 0x1F) | (source & 0xF) << 24 | (destination & 0xF) << 28 | (operation & 0x7) << 5 |
           (features & 0x00FFFF00);
}

// Repacks the three fields one-based: 0x54000000 becomes source 5, operation 1 and destination 6,
// that is 0x625, under the fixed upper bits 0x02A20000.
u32 sPrim::blendCode(u32 flags) {
    const u32 source = ((flags >> 24) & 0xF) + 1, operation = ((flags >> 5) & 0x7) + 1,
              destination = ((flags >> 28) & 0xF) + 1;
    return source | operation << 5 | destination << 8 | 0x02A20000;
}

// The order of the tests is a priority: a primitive with several of these flags gets the variant
// of the first one found. Results must stay within 0 to 7, because `setupBatchState` reserves a
// factor of 8 for them.
u32 sPrim::blendVariant(u32 flags) {
    if (flags & FlagOcclusion) {
        const sRender* render = sRender::spInstance;
        // Occlusion needs vertex texture fetch from R32F for variant 1; without that, or without a
        // renderer, variant 7 is taken.
        return (render && (render->getCaps().mVTFetch & cRenderCaps::VTFetchR32F)) ? 1 : 7;
    }
    if (flags & FlagParallax)
        return 6;
    if (flags & FlagVariant5)
        return 5;
    if (flags & FlagVolume)
        return 2;
    return (flags & FlagHalfDepth) ? 3 : 0;
}

void sPrim::prepareLit(const ZeVector4& sphere, Batch* batch, const rModel* model, u32 mask) {
    if (cPrimModel::spInstance)
        cPrimModel::spInstance->prepareLit(sphere, *batch, model, mask);
}

// Without a model system nothing is drawn and the caller gets the context's key back unchanged.
u32 sPrim::drawModel(const ZeMatrix& world, Batch* batch, u32 primitive, u32 colour, u8 colourScale,
                     u32 blendFlags, u32 count, const f32 (&uvScroll)[2]) {
    if (!cPrimModel::spInstance)
        return batch->getTrans()->getKey();
    return cPrimModel::spInstance->drawModel(*this, world, *batch, primitive, colour, colourScale, blendFlags,
                                             count, uvScroll);
}

// Depth is the point's distance along the sort plane times the context's depth scale, cut to 0
// through `kDepthKeyMax`. Without a context the scale is 0 and so is the key.
u32 sPrim::Batch::depthKey(const ZeVector3& point) const {
    const f32 depth =
        (point.x * mSortPlane.x + point.y * mSortPlane.y + point.z * mSortPlane.z + mSortPlane.w) *
        (mpTrans ? mpTrans->getBlock().mDepthScale : 0.0f);
    // Written as a negated comparison so that NaN also ends up at 0 and never reaches the integer
    // conversion.
    if (!(depth > 0.0f))
        return 0;
    return depth >= f32(kDepthKeyMax) ? kDepthKeyMax : u32(depth);
}

bool sPrim::Batch::addLine(const ZeVector3& from, const ZeVector3& to, u32 colour, u32 textureSet,
                           s32 depth) {
    // A depth of -1 asks for a key computed from the first end point. Other values are clamped
    // rather than refused: -5 becomes 0 and 5000 becomes 4095.
    const u32 key = depth == -1 ? depthKey(from) : u32(depth < 0 ? 0 : (depth > 4095 ? 4095 : depth));
    Record* record = allocVertices(TypeScreenLineStrip, 2, 2, key);
    if (!record)
        return false;
    record->mTextureSet = textureSet;
    const u32 deviceColour = packColour(colour);
    Vertex* v = record->getVertices();
    const ZeVector3* ends[2] = {&from, &to};
    for (u32 i = 0; i < 2; ++i) {
        // Resets the fields not written below, since the record's memory is not cleared here.
        v[i] = Vertex();
        v[i].x = ends[i]->x;
        v[i].y = ends[i]->y;
        v[i].z = ends[i]->z;
        v[i].mColour = deviceColour;
        v[i].mUV[0] = s16(i * 256);
    }
    return true;
}

// Here -1 means key 0, unlike in `addLine`, where it means a computed key. Lower values return -1,
// on which the quad calls record nothing. Anything above the maximum collapses to the maximum plus
// one, so it stays recognisable as out of range.
s32 sPrim::Batch::checkDepthKey(s32 key) {
    if (key == -1)
        return 0;
    if (key < 0)
        return -1;
    return key > s32(kDepthKeyMax) ? s32(kDepthKeyMax) + 1 : key;
}

// Copies the option words into the context's frame memory, so later changes to the batch do not
// reach primitives already recorded. The result is a byte offset from the frame base; 0 means no
// words, because the flags need none, there is no context or the allocation failed.
u32 sPrim::Batch::pushOptionWords(u32 flags) {
    if (!(flags & (FlagOcclusion | FlagLit)) || !mpTrans)
        return 0;
    auto* words = static_cast<uintptr_t*>(mpTrans->allocData(sizeof(mOptionWord), 16));
    if (!words)
        return 0;
    std::memcpy(words, mOptionWord, sizeof(mOptionWord));
    return u32(reinterpret_cast<const u8*>(words) - mpTrans->getFrameBase());
}

// Unlike `depthKey` this has no lower clamp, so a point behind the camera keeps a negative key
// that the caller can use to drop the draw, as `sGpuParticle::addParticles` does.
s32 sPrim::Batch::viewDepthKey(const ZeVector3& point) const {
    const f32 depth =
        (point.x * mSortPlane.x + point.y * mSortPlane.y + point.z * mSortPlane.z + mSortPlane.w) *
        (mpTrans ? mpTrans->getBlock().mDepthScale : 0.0f);
    const s32 d = truncSaturate(depth);
    return d > s32(kDepthKeyMax) ? s32(kDepthKeyMax) : d;
}

// Changes the set for primitives recorded from here on; it becomes 0 when the table is full.
void sPrim::Batch::setTextures(rTexture* base, rTexture* normal, rTexture* mask) {
    if (sPrim::spInstance)
        mTextureSet = sPrim::spInstance->getTextureSetId(base, normal, mask);
}

// Job entry: `scratch` must hold as many items as the batch and belong to this job alone.
void sPrim::sortBatch(void* batch, uintptr_t, uintptr_t scratch) {
    auto& b = *static_cast<Batch*>(batch);
    mergeSortDescending(b.mpItem, reinterpret_cast<Item*>(scratch), b.mCount);
}

// Job entry: `trans` is the context the running thread was given and `chunk` an index. Each job
// writes only the counts of its own chunk, so `flush` can add them up afterwards without locks.
void sPrim::convertChunk(void* prim, uintptr_t trans, uintptr_t chunk) {
    auto& self = *static_cast<sPrim*>(prim);
    Chunk& c = self.mChunk[chunk];
#if ZE_DX10
    c.mCounts = self.convert(*reinterpret_cast<cTrans*>(trans), c.mpItems, c.mNum, u32(chunk));
#else
    c.mCounts = self.drawChunk(*reinterpret_cast<cTrans*>(trans), c.mpItems, c.mNum, u32(chunk));
#endif
}

void sPrim::flush(cTrans* trans) {
    if (!mTrans || !trans)
        return;
    trans->setKeyPassOrder(8, 0);
    sMain* main = sMain::spInstance;
    u32 total = 0;
    for (const Batch& batch : mBatch)
        total += batch.mCount;
    // With nothing recorded the draw counters still have to be zeroed, or they would show the
    // previous flush. `mPrimNum` is left alone because it adds up over the frame.
    if (total == 0) {
        mDrawPrimitiveNum = mDrawSplitNum = mDepthSplitNum = mStateChangeNum = mTextureChangeNum = 0;
        for (Snapshot& snapshot : mSnapshot)
            snapshot.mIsFilled = false;
        return;
    }
    // One block is cut into consecutive parts, one per batch with items, so the sorts can run side
    // by side without sharing scratch.
    auto* scratch = static_cast<Item*>(zeAlloc(ZeHeapSlot::Temp, total * sizeof(Item), 16));
    Item* part = scratch;
    for (Batch& batch : mBatch) {
        if (batch.mCount == 0)
            continue;
        if (main)
            main->addJob(&batch, &sortBatch, reinterpret_cast<uintptr_t>(part));
        else
            sortBatch(&batch, 0, reinterpret_cast<uintptr_t>(part));
        part += batch.mCount;
    }
    // All sorts have to be finished here: the scratch is freed next and the merge reads the
    // batches in order.
    if (main)
        main->runJobs(sMain::JobExtra);
    zeFree(scratch);

    // The largest next key first; equal keys from the higher batch first.
    const u32 index = cTrans::getRecordIndex();
    sRender::SortItem* merged = mpMerged[index];
    // Appends behind what an earlier flush of the frame put in this list, so entries already
    // handed out are not overwritten.
    const u32 start = mMergedNum[index];
    u32 out = start;
    u32 next[kBatchNum] = {};
    const u8* base = trans->getFrameBase();
    for (;;) {
        // Scanning from the highest batch down with a strict comparison settles ties. If batch 0
        // holds keys 9, 4 and batch 2 holds 9, 7, the order is 9 from batch 2, 9 from batch 0, 7,
        // 4.
        s32 best = -1;
        for (s32 b = kBatchNum - 1; b >= 0; --b) {
            const Batch& batch = mBatch[b];
            if (next[b] < batch.mCount &&
                (best < 0 || batch.mpItem[next[b]].mKey > mBatch[best].mpItem[next[best]].mKey))
                best = b;
        }
        // When the merged list is full the rest is dropped, which is the items with the smallest
        // keys.
        if (best < 0 || out >= mItemCapacity)
            break;
        const Item& item = mBatch[best].mpItem[next[best]++];
        // Offsets become pointers with the base of this one context, so all batches must have
        // recorded offsets from the same frame base.
        merged[out++] = {base + item.mOffset, item.mKey};
    }
    mMergedNum[index] = out;

    const u32 threads = main ? (main->getJobThreadNumFrame() < 1 ? 1 : main->getJobThreadNumFrame()) : 1;
    // Three chunks per thread let threads that finish early take more work. The last chunk also
    // gets the remainder: 100 items on 4 threads make 12 chunks, eleven of 8 items and one of 12.
    // With fewer items than chunks, all of them fall to the last.
    const u32 chunks = 3 * (threads > kBatchNum ? kBatchNum : threads);
    const u32 num = out - start, size = num / chunks;
    for (u32 i = 0; i < chunks; ++i) {
        Chunk& c = mChunk[i];
        c.mpItems = merged + start + i * size;
        c.mNum = i + 1 < chunks ? size : num - i * size;
        c.mCounts = Counts();
    }
    if (main && sRender::spInstance) {
        // Each job thread gets its own context, so chunks converted at the same time never write
        // to the same one. Otherwise the chunks run one after another on the caller's context.
        for (u32 j = 0; j < kBatchNum; ++j)
            main->setJobArgument(j, reinterpret_cast<uintptr_t>(&sRender::spInstance->getTrans(j)));
        for (u32 i = 0; i < chunks; ++i)
            main->addJob(this, &convertChunk, i);
        main->runJobs(sMain::JobArgumentExtra);
    } else {
        for (u32 i = 0; i < chunks; ++i)
            convertChunk(this, reinterpret_cast<uintptr_t>(trans), i);
    }
    mPrimNum += num;
    Counts sum;
    for (u32 i = 0; i < chunks; ++i) {
        const Counts& c = mChunk[i].mCounts;
        sum.mDraws += c.mDraws;
        sum.mDrawSplits += c.mDrawSplits;
        sum.mDepthSplits += c.mDepthSplits;
        sum.mStateChanges += c.mStateChanges;
        sum.mTextureChanges += c.mTextureChanges;
    }
    mDrawPrimitiveNum = sum.mDraws;
    mDrawSplitNum = sum.mDrawSplits;
    mDepthSplitNum = sum.mDepthSplits;
    mStateChangeNum = sum.mStateChanges;
    mTextureChangeNum = sum.mTextureChanges;
    // Empties the batches so that a second flush does not draw them again; their shares of the
    // store stay as `resetFrame` set them.
    for (Batch& batch : mBatch)
        batch.mCount = 0;
    for (Snapshot& snapshot : mSnapshot)
        snapshot.mIsFilled = false;
}

// Replaces only the five sub-scene bits of the key: 0x63000000 with slot 5 becomes 0x65000000. If
// no batch filled the snapshot, the context keeps its present camera.
void sPrim::applySubSceneCamera(u32 slot, cTrans& trans) {
    const Snapshot& snapshot = mSnapshot[slot];
    trans.setKey((trans.getKey() & ~0x1F000000u) | (slot & 0x1F) << 24);
    if (!snapshot.mIsFilled)
        return;
    trans.setCamera(snapshot.mView, snapshot.mProj, snapshot.mRect);
    const ZeMatrix& v = snapshot.mView;
    const ZeMatrix& p = snapshot.mProj;
    // The same negated view column that `begin` uses for the sort plane, so shader depth and sort
    // depth agree.
    trans.setVector(mParam[ParamViewZ], {-v.m[0][2], -v.m[1][2], -v.m[2][2], -v.m[3][2]});
    trans.setVector(mParam[ParamZofsTrans], {p.m[0][2], p.m[1][2], p.m[2][2], p.m[3][2]});
    const cTrans::Rect& r = snapshot.mRect;
    // The height is taken as top minus bottom and is negative for a normal rectangle: 1280 by 720
    // gives 1/1280 and -1/720, which turns the y axis over. An empty side gives 0.
    const f32 w = f32(r.x1 - r.x0), h = f32(r.y0 - r.y1);
    trans.setVector(mParam[ParamInvViewportSize],
                    {w != 0.0f ? 1.0f / w : 0.0f, h != 0.0f ? 1.0f / h : 0.0f, 0, 0});
    const SnapshotSlots slots;
    // Done after `setCamera` so that the recorded slot values have the last word.
    for (u32 i = 0; i < kSnapshotSlotNum; ++i)
        trans.setSlot(slots.mSlot[i], snapshot.mSlot[i]);
}

// At the start of each chunk of sorted primitive items: turns off the volume and parallax flags the frame
// cannot draw, takes the fog start in depth units, and sets the constants and textures the chunk shares.
sPrim::ChunkState sPrim::beginChunk(cTrans& trans) {
    ChunkState state;
    const cTrans::Block& block = trans.getBlock();
    // Volume primitives read the scene depth, so the flag goes when there is none or when bit 0 of
    // the setting is clear.
    if (!block.mpSceneDepth || !(mVolumeEnable & 1))
        state.mFlagMask &= ~u32(FlagVolume);
    if (!mParallaxEnable)
        state.mFlagMask &= ~u32(FlagParallax);
    const sRender* render = sRender::spInstance;
    state.mLayer7Threshold = (render && render->getReductionScreenTexture()) ? 0 : kPass7Threshold;
    const auto* fogFactor = reinterpret_cast<const ZeVector4*>(trans.getSlot(gCvFogFactor));
    // A missing fog constant or a start at or below zero counts as 0, which also keeps the
    // conversion to unsigned valid. The scale is the one used by `depthKey`, so the limit is in
    // key units.
    const f32 fogStart = fogFactor && fogFactor->x > 0.0f ? fogFactor->x : 0.0f;
    state.mFogLimit = u32(block.mDepthScale * fogStart);

    trans.setVector(mParam[ParamDepthBlend], {mNearStart, inverseSpan(mNearStart, mNearEnd), mFarStart,
                                              inverseSpan(mFarStart, mFarEnd)});
    trans.setFloat(mParam[ParamgCvVolumeDepth], mVolumeScale);
    trans.setVector(mParam[ParamParallaxFactor],
                    {mParallaxScale, f32(mParallaxMinLoop), f32(mParallaxMaxLoop), 0});
    // The second value is the length of the fade, not its end.
    trans.setVector(mParam[ParamParallaxFade],
                    {mParallaxFadeStart, mParallaxFadeEnd - mParallaxFadeStart, 0, 0});
    // `setupBatchState` reads this slot back to decide whether a batch gets a fog variant.
    trans.setSwitch(gCvFogEnable, true);
    if (sShader::spInstance)
        trans.setTexture(CvPrimOcclusionSampler, sShader::spInstance->getOcclusionTex());
    const f32 w = f32(block.mTargetWidth), h = f32(block.mTargetHeight);
    if (w > 0.0f && h > 0.0f)
        trans.setVector(gCvScreen, {w, h, 1.0f / w, 1.0f / h});
    trans.setTexture(mParam[ParamCvPrimSceneSampler], block.mpSceneTexture);
    trans.setTexture(mParam[ParamCvPrimDepthPointSampler], block.mpSceneDepth);
    trans.setVector(gCvFresnelFactor, {0.0f, 0.0f, 16.0f, 1.0f});
    // A neutral scale for batches without a base texture; `setupBatchState` replaces it when it
    // binds one.
    trans.setVector(mParam[ParamInvTextureSize], {1.0f, 1.0f, 1.0f, 1.0f});
    trans.setTechnique(mTechnique, 0);
    trans.setPass(0);
    trans.setVertexDecl(mpDecl);
    return state;
}

// Picks the technique variant of a batch from its flags and texture set (`textureSet` 0 has none): fog,
// base encoding, normal and mask maps, shader switches and blend, and binds the set's textures.
void sPrim::setupBatchState(cTrans& trans, u32 flags, u32 textureSet) {
    // Fog is 0 for none, 1 when the destination blend field is 5 and 2 for any other blend. Screen
    // primitives and those flagged against fog stay at 0.
    u32 fog = 0;
    if (!(flags & (FlagScreen | FlagNoFog)) && trans.getSlot(gCvFogEnable) != 0)
        fog = ((flags >> 28) & 0xF) == 5 ? 1 : 2;
    // Ids are one-based, hence the subtraction.
    const TextureSet* set = textureSet ? &mTextureSet[textureSet - 1] : nullptr;
    u32 encode = 0, normal = 0, mask = 0;
    if (set && set->mpBase && set->mpBase->getTexture()) {
        cTrans::TextureBase* texture = set->mpBase->getTexture();
        trans.setVector(gCvBaseMapScale, texture->getRange());
        trans.setTexture(mParam[ParamCvPrimBasePointSampler], texture);
        trans.setTexture(mParam[ParamCvPrimBaseLinearSampler], texture);
        trans.setVector(mParam[ParamInvTextureSize],
                        {set->mpBase->getInverseWidth(), set->mpBase->getInverseHeight(), 0.0f, 0.0f});
        encode = texture->getEncode() == 2 ? 2 : 1;
    }
    if (set && set->mpNormal && set->mpNormal->getTexture()) {
        trans.setTexture(mParam[ParamCvPrimNormalLinearSampler], set->mpNormal->getTexture());
        normal = 1;
    }
    if (set && set->mpMask && set->mpMask->getTexture()) {
        trans.setTexture(mParam[ParamCvPrimMaskLinearSampler], set->mpMask->getTexture());
        // The environment map is bound only along with a mask, the one case in this function that
        // asks for it.
        if (sShader::spInstance && sShader::spInstance->getSysTexture(3))
            trans.setTexture(CvSamplerEnvironmentMap, sShader::spInstance->getSysTexture(3)->getTexture());
        mask = 1;
    }
    trans.setSwitch(mParam[ParamgCvPrimType0], (flags & 0x1) != 0);
    trans.setSwitch(mParam[ParamgCvPrimType1], (flags & 0x2) != 0);
    trans.setSwitch(mParam[ParamgCvPrimType2], (flags & 0x4) != 0);
    trans.setSwitch(mParam[ParamgCvPrimDepthBlend], (flags & FlagDepthBlend) != 0);
    trans.setSwitch(mParam[ParamgCvPrimLit], (flags & FlagLit) != 0);
    const u32 notSwitch = (flags & FlagShaderSwitch) ? 0 : 1;
    // A mixed-radix index whose digits must match the order of the technique's variants. The
    // weights are 1 for flag bit 3, 2 for encode, 6 for normal, 12 for mask, 24 for `notSwitch`,
    // 48 for blend and 384 for fog. Bit 3 with encode 1 and `notSwitch` 1 gives 1 + 2 + 24 = 27;
    // fog 2 raises that to 795.
    const u32 variant =
        ((flags >> 3) & 1) +
        2 * (encode + 3 * (normal + 2 * (mask + 2 * (notSwitch + 2 * (blendVariant(flags) + 8 * fog)))));
    trans.setTechnique(mTechnique, variant);
    trans.setPass(0);
}

namespace {

/// One screen-quad vertex of an ARGB colour.
void fillVertex(sPrim::Vertex& v, f32 x, f32 y, f32 z, u32 colour, s16 u, s16 t, u8 alpha, u16 textureWord) {
    v = sPrim::Vertex();
    v.x = x;
    v.y = y;
    v.z = z;
    v.mColour = sPrim::packColour(colour);
    v.mUV[0] = u;
    v.mUV[1] = t;
    v.mUV[2] = 0;
    v.mUV[3] = s16(textureWord);
    v.mOptions[0] = 0x00;  // the 16-bit words 0x100 and 0
    v.mOptions[1] = 0x01;
    v.mExtra[0] = 0x80;
    v.mExtra[1] = 0x80;
    v.mExtra[2] = 0x10;
    v.mExtra[3] = alpha;
}

/// The four corners of a screen quad.
void fillQuad(sPrim::Record& record, const sPrim::Batch::QuadRect& rect, f32 z, u32 colour, u8 alpha,
              const s16 (&uv)[4][2], u16 textureWord) {
    // Top left, top right, bottom left, bottom right; callers must give their texture coordinates
    // in this order.
    const f32 corners[4][2] = {{rect.x, rect.y},
                               {rect.x + rect.w, rect.y},
                               {rect.x, rect.y + rect.h},
                               {rect.x + rect.w, rect.y + rect.h}};
    sPrim::Vertex* vertices = record.getVertices();
    for (u32 i = 0; i < 4; ++i)
        fillVertex(vertices[i], corners[i][0], corners[i][1], z, colour, uv[i][0], uv[i][1], alpha,
                   textureWord);
}

}  // namespace

// Source field 4, destination field 5, operation 0. The type bits are left out because the quad
// calls set them through `screenSpriteFlags`.
sPrim::Batch::QuadHeader sPrim::sDefaultQuadHeader = {4u << 24 | 5u << 28, 0};

// All four corners get texture coordinate 0, so the quad shows a single texel of the batch's set,
// if it has one. Returns false when the sort value is below -1 or no record can be allocated.
bool sPrim::Batch::addQuad(f32 x, f32 y, f32 w, f32 h, f32 z, u32 colour, const QuadHeader& header,
                           s32 sortValue, u16 textureWord) {
    const s32 key = checkDepthKey(sortValue);
    if (key < 0)
        return false;
    const u32 state = screenSpriteFlags(header.mState);
    Record* record = allocVertices(state, 1, 4, u32(key));
    if (!record)
        return false;
    const s16 uv[4][2] = {};
    fillQuad(*record, {x, y, w, h}, z, colour, 0, uv, textureWord);
    return true;
}

bool sPrim::Batch::addQuadRect(const QuadRect& rect, u32 colour, u8 alpha, const TexelRect& texels, u32 flags,
                               const QuadHeader& header, s32 sortValue, u16 textureWord) {
    const s32 key = checkDepthKey(sortValue);
    if (key < 0)
        return false;
    const u32 state = screenSpriteFlags(header.mState);
    Record* record = allocVertices(state, 1, 4, u32(key));
    if (!record)
        return false;
    // The flags decide which texel corner goes to which vertex; the positions from `fillQuad` stay
    // put.
    const CornerTexels c(texels, flags);
    const s16 uv[4][2] = {{c.u0, c.v0}, {c.u1, c.v1}, {c.u2, c.v2}, {c.u3, c.v3}};
    fillQuad(*record, rect, 0.0f, colour, alpha, uv, textureWord);
    return true;
}

// Takes position, colour and texels per corner and stores them in the order given, without sorting
// them into a rectangle.
bool sPrim::Batch::addQuadCorners(const QuadCorner (&corners)[4], const QuadHeader& header, s32 sortValue) {
    const s32 key = checkDepthKey(sortValue);
    if (key < 0)
        return false;
    Record* record = allocVertices(screenSpriteFlags(header.mState), 1, 4, u32(key));
    if (!record)
        return false;
    Vertex* vertices = record->getVertices();
    for (u32 i = 0; i < 4; ++i) {
        const QuadCorner& c = corners[i];
        fillVertex(vertices[i], c.x, c.y, 0.0f, c.mColour, c.u, c.v, 0, 0);
    }
    return true;
}

bool sPrim::Batch::addSpriteQuad(const SpriteQuad& quad) {
    const s32 key = checkDepthKey(quad.mPriority);
    if (key < 0)
        return false;
    // Forces the low five bits to 0x0D whatever they were, by clearing bits 1 and 4 and setting 0,
    // 2 and 3; the blend and feature bits above stay.
    Record* record = allocVertices((quad.mKey & ~0x12u) | 0x0D, 1, 4, u32(key));
    if (!record)
        return false;
    record->mTextureSet = quad.mTextureSet;
    // Corner coordinates are fractions of the texture and the vertex wants texels: 0.5 on a width
    // of 256 gives 128. Without a valid set or base texture the size stays 1, so fractions round
    // to 0 or 1.
    f32 width = 1.0f, height = 1.0f;
    if (sPrim* prim = sPrim::spInstance;
        prim && quad.mTextureSet != 0 && quad.mTextureSet <= kTextureSetMax) {
        if (const rTexture* texture = prim->getTextureSet(quad.mTextureSet).mpBase) {
            width = f32(texture->getWidth());
            height = f32(texture->getHeight());
        }
    }
    Vertex* vertices = record->getVertices();
    for (u32 i = 0; i < 4; ++i) {
        const SpriteQuad::Corner& c = quad.mCorner[i];
        fillVertex(vertices[i], c.x, c.y, quad.mDepth, quad.mColour, s16(std::lround(c.u * width)),
                   s16(std::lround(c.v * height)), 0, 256);
    }
    return true;
}

// Has to succeed before `addScreenQuad` draws anything, since it opens the batch that call uses. A
// null context means the renderer's context 0.
bool sPrim::beginScreen(cTrans* context, bool font) {
    sRender* render = sRender::spInstance;
    cTrans* trans = context ? context : render ? &render->getTrans(0) : nullptr;
    if (!trans)
        return false;
    mpToolBatch = begin(trans, 10, this);
    rTexture* texture = font && sShader::spInstance ? sShader::spInstance->getSysTexture(4) : nullptr;
    mpToolBatch->setTextures(texture, nullptr, nullptr);
    return true;
}

// Every quad has sort value 0, so overlapping ones rely on the stable sort to keep the order of
// the calls.
void sPrim::addScreenQuad(const f32 (&rect)[4], u32 colour, u8 alpha, const u16 (&texels)[4]) {
    if (mpToolBatch)
        mpToolBatch->addQuadRect({rect[0], rect[1], rect[2], rect[3]}, colour, alpha,
                                 {texels[0], texels[1], texels[2], texels[3]}, 0, sDefaultQuadHeader, 0, 0);
}

s32 sPrim::getScreenWidth() const {
    return sRender::spInstance ? sRender::spInstance->getBackBufferSize().w : 0;
}

s32 sPrim::getScreenHeight() const {
    return sRender::spInstance ? sRender::spInstance->getBackBufferSize().h : 0;
}

// Narrows `a` to the part shared with `b`. An axis without overlap becomes 0 to 0 on its own: 0 to
// 10 against 20 to 30 would give 20 to 10 and is reset, while the other axis keeps its range.
void intersectRect(cTrans::Rect& a, const cTrans::Rect& b) {
    a.x0 = a.x0 > b.x0 ? a.x0 : b.x0;
    a.y0 = a.y0 > b.y0 ? a.y0 : b.y0;
    a.x1 = a.x1 < b.x1 ? a.x1 : b.x1;
    a.y1 = a.y1 < b.y1 ? a.y1 : b.y1;
    if (a.x1 < a.x0)
        a.x0 = a.x1 = 0;
    if (a.y1 < a.y0)
        a.y0 = a.y1 = 0;
}

// Null entries come first, then the lower `mOrder`, then the name without regard to ASCII case. A
// null name counts as empty.
s32 compareNamedEntries(const ZeNamedEntry* a, const ZeNamedEntry* b) {
    if (a == b)
        return 0;
    if (!a)
        return -1;
    if (!b)
        return 1;
    if (a->mOrder != b->mOrder)
        return a->mOrder < b->mOrder ? -1 : 1;
    const char* x = a->mpName ? a->mpName : "";
    const char* y = b->mpName ? b->mpName : "";
    for (;; ++x, ++y) {
        const char cx = (*x >= 'A' && *x <= 'Z') ? char(*x - 'A' + 'a') : *x;
        const char cy = (*y >= 'A' && *y <= 'Z') ? char(*y - 'A' + 'a') : *y;
        // Stops at the first difference or at the common end. A name that is a prefix of the other
        // sorts first, because its terminator is less than the next letter: "Ab" comes before
        // "abc".
        if (cx != cy || cx == '\0')
            return cx < cy ? -1 : cx > cy ? 1 : 0;
    }
}
