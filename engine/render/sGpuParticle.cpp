/*
 * Shares one ring of vertex buffers among many particle lists. `beginFrame` rotates and locks the
 * ring, and `layoutBlocks` hands each list that fits a slice of the locked memory. During the
 * frame, `beginBatch` and `addParticles` set up draws from those slices, or `emulate` turns the
 * points into sprites. `endFrame` unlocks the ring and takes the slices away, so `mpData` must be
 * fetched anew each frame. Lists flagged `mRemove` are freed at the next layout, not at once.
 */
#include "sGpuParticle.h"

#include "ZeAllocator.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cRenderRelease.h"
#include "cTransBuffer.h"
#include "cTransVertexDecl.h"
#include "rTexture.h"
#include "sPrim.h"
#include "sRender.h"
#include "sShader.h"

#include <cstring>
#include <new>

ZE_CLASS_DEFINE(sGpuParticle, cSystem, System)

sGpuParticle* sGpuParticle::spInstance = nullptr;
// When set, `createList` takes list memory from this heap; otherwise it uses `kListSlot`.
ZeAllocator* sGpuParticle::spHeap = nullptr;

namespace {

using E = cTrans::Element;

#if ZE_DX10
/// Per instance: centre, colour, the size, cell and second-value words; per vertex: the corner.
constexpr u32 kPerInstance = cVertexWord::kPerInstance;
constexpr u32 kDeclWords[] = {0x8C00 | kPerInstance, 0x34C30 | kPerInstance, 0x3B840 | kPerInstance,
                              cVertexWord::makeWord(1, 0, 2, cVertexWord::SemanticTexCoord, 3), 0};
constexpr ZeHeapSlot kListSlot = ZeHeapSlot::Unit;
#else
/// Centre, colour, the size, cell and rotation words, the corner.
constexpr u32 kDeclWords[] = {0x8C00, 0x34C30, 0x3B840, 0xBA860, 0};
constexpr ZeHeapSlot kListSlot = ZeHeapSlot::Effect;
#endif

}  // namespace

bool sGpuParticle::VertexRing::create(u32 size) {
    release();
    mppBuffer = static_cast<cTrans::VertexBuffer**>(
        zeAlloc(ZeHeapSlot::System, kRingNum * sizeof(cTrans::VertexBuffer*), 16));
    if (!mppBuffer)
        return false;
    // Set before the buffers exist, so that `release` can clean up after a failure.
    mNum = kRingNum;
    bool made = true;
    // The loop goes on after a failed buffer so that every slot holds a valid pointer by the time
    // `release` walks them.
    for (u32 i = 0; i < kRingNum; ++i) {
        mppBuffer[i] = new cTrans::VertexBuffer();
        mppBuffer[i]->create(size, E::FlagWriteOnly | E::FlagDynamic);
        made = made && mppBuffer[i]->getBuffer();
    }
    if (!made) {
        release();
        return false;
    }
    mSize = size;
    mVertexNum = size / kVertexSize;
    return true;
}

void sGpuParticle::VertexRing::release() {
    // `unlock` works on buffer 0, so it has to run while that buffer still exists.
    if (mpLock)
        unlock();
    for (u32 i = 0; i < mNum; ++i)
        releaseElement(mppBuffer[i]);
    zeFreeAndClear(mppBuffer);
    mSize = mVertexNum = mNum = 0;
}

// Moves the front buffer to the back: A, B, C becomes B, C, A, so the one filled longest ago is
// written next. The ring must not be locked here, because `unlock` would then reach a different
// buffer from the one `lock` opened.
void sGpuParticle::VertexRing::rotate() {
    if (mNum < 2)
        return;
    cTrans::VertexBuffer* first = mppBuffer[0];
    for (u32 i = 1; i < mNum; ++i)
        mppBuffer[i - 1] = mppBuffer[i];
    mppBuffer[mNum - 1] = first;
}

u8* sGpuParticle::VertexRing::lock() {
    // An empty ring yields null, which callers take as a frame without vertex memory.
    mpLock = mNum ? static_cast<u8*>(mppBuffer[0]->lock()) : nullptr;
    return mpLock;
}

void sGpuParticle::VertexRing::unlock() {
    if (mpLock)
        mppBuffer[0]->unlock();
    mpLock = nullptr;
}

sGpuParticle::Batch& sGpuParticle::List::beginBatch(cTrans& trans, u32 mode) {
    // Each recording context gets the batch of its index, modulo `kBatchNum`. `mTotal` is left
    // alone, since it adds up over the frame and `layoutBlocks` clears it.
    Batch& batch = mBatch[trans.getIndex() % kBatchNum];
    batch.mpTrans = &trans;
    batch.mMode = mode;
    batch.mpList = this;
    batch.mpTexture = nullptr;
    const ZeMatrix& view = trans.getBlock().mView;
    // The negated third column of the view matrix: its dot product with (x, y, z, 1) is minus the
    // point's view-space depth. `addParticles` gives the shader the same vector.
    batch.mSortPlane = {-view.m[0][2], -view.m[1][2], -view.m[2][2], -view.m[3][2]};
    return batch;
}

sGpuParticle::sGpuParticle() {
    mIsMultiThread = ZE_DX10 ? 1 : 0;
    spInstance = this;
    if (sRender::spInstance)
        mpDecl = sRender::spInstance->getVertexDecl(kDeclWords);
    if (sShader* shader = sShader::spInstance) {
        mTechnique = shader->getTechnique("tCvPrimGpuParticleBatch");
        struct Named {
            const char* mpName;
            u32 mType;
        };
        // The rows must stand in the order of the `Param` indexes, because `mParam` is filled by
        // position and read by those names.
        static constexpr Named kParams[ParamNum] = {{"InvViewportSize", sShader::TypeFloat4},
                                                    {"InvTextureSize", sShader::TypeFloat4},
                                                    {"PatternSize", sShader::TypeFloat4},
                                                    {"PatternRowNum", sShader::TypeInt},
                                                    {"PatternTotalNum", sShader::TypeInt},
                                                    {"gCvPrimDepthBlend", sShader::TypeBool},
                                                    {"CvPrimBaseLinearSampler", sShader::TypeSampler},
                                                    {"ViewZ", sShader::TypeFloat4},
                                                    {"DepthBlend", sShader::TypeFloat4}};
        for (u32 i = 0; i < ParamNum; ++i)
            mParam[i] = shader->getParameter(kParams[i].mpName, kParams[i].mType, 1);
    }
    // If this fails the capacity stays 0, and `createList` then refuses every request.
    resize(kDefaultCapacity);
}

sGpuParticle::~sGpuParticle() {
    // Flagging all lists lets `layoutBlocks` unlink and free them before the ring they point into
    // is released.
    for (List* list = mpFirst; list; list = list->mpNext)
        list->mRemove = true;
    layoutBlocks();
    resize(0);
    mRing.release();
    releaseElement(mpDecl);
    releaseElement(mpGeometry);
    if (spInstance == this)
        spInstance = nullptr;
}

void sGpuParticle::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kReadOnly = P::FlagReadOnly | P::FlagNoWrite;
    cSystem::registerProperties(list);
    list.addPage(this, "Performance Info");
    list.add(P("mBatchParticleNum", P::TypeU32, kReadOnly, this, &mBatchParticleNum));
    list.add(P("mBatchParticleUse", P::TypeU32, kReadOnly, this, &mBatchParticleUse));
    list.add(P("mParticleCount", P::TypeU32, kReadOnly, this, &mParticleCount));
    list.addPageEnd(this);
    list.add(P("mActive", P::TypeBool, 0, this, &mActive));
    list.addGroup(this, "Performance Preview");
    list.add(P("mForceReduction", P::TypeBool, P::FlagNoWrite, this, &mForceReduction));
    list.add(P("mPrimEmulation", P::TypeBool, P::FlagNoWrite, this, &mPrimEmulation));
    list.addGroupEnd(this);
}

bool sGpuParticle::resize(u32 particles) {
    // The renderer may still be drawing from the buffers about to be released.
    if (sRender::spInstance)
        sRender::spInstance->waitRender();
    mRing.release();
    // Stays 0 unless the new ring is made, so a failed resize leaves no capacity to hand out.
    mBatchParticleNum = 0;
    if (particles == 0) {
        releaseElement(mpGeometry);
        mFrameActive = false;
        return true;
    }
    if (!mRing.create(particles * kSlotSize)) {
        releaseElement(mpGeometry);
        mFrameActive = false;
        return false;
    }
    mBatchParticleNum = particles;
    // In the middle of a frame the lists still point into the old buffers, so the new ring is
    // locked and the slices are dealt out again.
    if (mFrameActive) {
        mFrameActive = mRing.lock() != nullptr;
        layoutBlocks();
    }
    makeGeometry(particles);
    return true;
}

void sGpuParticle::beginFrame() {
    mRing.rotate();
    mFrameActive = mRing.lock() != nullptr;
    // Runs even when the lock failed: flagged lists are still freed, and the others lose their
    // slices.
    layoutBlocks();
}

void sGpuParticle::endFrame() {
    mRing.unlock();
    mFrameActive = false;
    u32 count = 0;
    for (List* list = mpFirst; list; list = list->mpNext) {
        for (const Batch& batch : list->mBatch)
            count += batch.mTotal;
        // Nothing is written or drawn outside a frame.
        list->mpData = nullptr;
        // The same state `layoutBlocks` gives a list that has no slice.
        list->mFill = 1;
    }
    mParticleCount = count;
}

sGpuParticle::List* sGpuParticle::createList(u32 particles) {
    if (!mActive)
        return nullptr;
    cSystemLock lock(*this);
    // The total must stay below the capacity: with 900 of 1000 in use, 99 more are accepted and
    // 100 refused. The 64-bit sum cannot wrap round.
    if (u64(mBatchParticleUse) + particles >= u64(mBatchParticleNum))
        return nullptr;
    void* memory = spHeap ? spHeap->alloc(sizeof(List), 16) : zeAlloc(kListSlot, sizeof(List), 16);
    if (!memory)
        return nullptr;
    auto* list = new (memory) List();
    list->mpPrev = mpLast;
    if (mpLast)
        mpLast->mpNext = list;
    else
        mpFirst = list;
    mpLast = list;
    list->mCount = particles;
    list->mFill = 0;
    // The new slice starts behind all reserved ones, so a list made during a frame can be filled
    // at once without moving the others.
    list->mStart = mBatchParticleUse;
    list->mpData = mRing.getLock() ? mRing.getLock() + kSlotSize * list->mStart : nullptr;
    mBatchParticleUse += particles;
    return list;
}

// Unlinks the list at either end or in the middle, and gives its particles back to the capacity.
void sGpuParticle::removeList(List* list) {
    (list->mpPrev ? list->mpPrev->mpNext : mpFirst) = list->mpNext;
    (list->mpNext ? list->mpNext->mpPrev : mpLast) = list->mpPrev;
    mBatchParticleUse -= list->mCount;
    // The list was built by placement new in raw memory, so its destructor is called by hand
    // before the memory is freed.
    list->~List();
    zeFree(list);  // through the heap that holds it, whatever the heap is now
}

void sGpuParticle::layoutBlocks() {
    for (List* list = mpFirst; list;) {
        // Read first, because `removeList` frees the node.
        List* next = list->mpNext;
        if (list->mRemove)
            removeList(list);
        list = next;
    }
    u8* data = mRing.getLock();
    u32 start = 0;
    for (List* list = mpFirst; list; list = list->mpNext) {
        for (Batch& batch : list->mBatch)
            batch.mTotal = 0;
        // A list that does not fit is passed over and `start` stays put, so a smaller one behind
        // it can still get room. With capacity 1000, lists of 600, 500 and 300 start at 0, nowhere
        // and 600.
        if (data && u64(start) + list->mCount < u64(mBatchParticleNum)) {
            list->mStart = start;
            list->mpData = data + kSlotSize * start;
            list->mFill = 0;
            start += list->mCount;
        } else {
            list->mStart = 0;
            list->mpData = nullptr;
            list->mFill = 1;
        }
    }
}

u32 sGpuParticle::blendState(u32 flags) {
#if ZE_DX10
    // Factor indexes 0-10 are the blend factors from zero to saturated source alpha; operations 0-4 add,
    // subtract, reverse subtract, min and max.
    const u32 destination = (flags >> 28) + 1, source = ((flags >> 24) & 0xF) + 1;
    const u32 operation = 1 + ((flags >> 5) & 0x7);
    return ((0x2A200 | destination) << 8) | operation << 5 | source;
#else
    return sPrim::setBlendWord(flags);
#endif
}

void sGpuParticle::setBlendState(cTrans& trans, u32 flags) { trans.getBlock().mBlend = blendState(flags); }

void sGpuParticle::addParticles(Batch& batch, u32 n, u32 flags, s32 key) {
    List* list = batch.mpList;
    cTrans* trans = batch.mpTrans;
    // A negative key means the particles are not to be drawn, and they are not counted either.
    if (n == 0 || key < 0 || !list || !trans)
        return;
    // Clamped to the count the list reserved, so a draw cannot run into the next list's slice.
    n = n < list->mCount ? n : list->mCount;
    batch.mTotal += n;
    // A list without a slice this frame has no points of its own: it is counted but not drawn.
    if (!list->mpData)
        return;
    if (mPrimEmulation)
        return emulate(batch, n, flags, key);
    const u32 mode = mForceReduction ? kReductionMode : batch.mMode;
    // A higher key gives a lower order value: key 0 becomes 4095, key 4095 becomes 0. Keys must
    // not exceed 4095, or the value wraps round. The low 8 bits come from the list's address and
    // separate lists with equal keys.
    const u32 order = u32(4095 - key) << 8 | (u32(reinterpret_cast<uintptr_t>(list) >> 6) & 0xFF);
    // The top 8 bits of the key are kept; the mode fills the next 4 and the order the lower 20.
    trans->setKey((trans->getKey() & ~0x00FFFFFFu) | (mode & 0xF) << 20 | (order & 0xFFFFF));
    cTrans::Block& block = trans->getBlock();
    block.mDrawState = kDepthState;
    setBlendState(*trans, flags);
    const ZeMatrix& view = block.mView;
    trans->setVector(mParam[ParamViewZ], {-view.m[0][2], -view.m[1][2], -view.m[2][2], -view.m[3][2]});
    if (const sPrim* prim = sPrim::spInstance)
        trans->setVector(mParam[ParamDepthBlendRange], prim->getDepthBlend());
    const cTrans::Rect& rect = block.mViewportRect;
    const f32 width = f32(rect.x1 - rect.x0), height = f32(rect.y1 - rect.y0);
    // An empty viewport would divide by zero, so the parameter is then not set.
    if (width > 0.0f && height > 0.0f)
        trans->setVector(mParam[ParamInvViewportSize], {1.0f / width, -1.0f / height, 0.0f, 0.0f});
    cTrans::TextureBase* texture = batch.mpTexture ? batch.mpTexture->getTexture() : nullptr;
    trans->setTexture(mParam[ParamBaseLinearSampler], texture);
    // The cell's size in pixels, relative to a viewport 1280 wide: a cell of 64 at width 1920
    // gives 96.
    const f32 cell = f32(batch.mCellSize), pixels = cell * width / 1280.0f;
    if (texture) {
        trans->setVector(mParam[ParamPatternSize],
                         {f32(batch.mPatternX), f32(batch.mPatternY), cell, pixels});
        trans->setInt(mParam[ParamPatternRowNum], s32(batch.mCellsPerRow));
        trans->setInt(mParam[ParamPatternTotalNum], s32(batch.mCellNum));
        trans->setVector(mParam[ParamInvTextureSize], {batch.mpTexture->getInverseWidth(),
                                                       batch.mpTexture->getInverseHeight(), 0.0f, 0.0f});
    } else {
        // Without a texture the pattern is a single cell, and the inverse size of 1 avoids asking
        // a missing texture.
        trans->setVector(mParam[ParamPatternSize], {0.0f, 0.0f, cell, pixels});
        trans->setInt(mParam[ParamPatternRowNum], 1);
        trans->setInt(mParam[ParamPatternTotalNum], 1);
        trans->setVector(mParam[ParamInvTextureSize], {1.0f, 1.0f, 0.0f, 0.0f});
    }
    trans->setSwitch(mParam[ParamDepthBlend], (flags & sPrim::FlagDepthBlend) != 0);
    trans->setTechnique(mTechnique, texture ? 1 : 0);
    trans->setPass(0);
    trans->setVertexDecl(mpDecl);
    const f32 w = f32(block.mTargetWidth), h = f32(block.mTargetHeight);
    if (w > 0.0f && h > 0.0f)
        trans->setVector(gCvScreen, {w, h, 1.0f / w, 1.0f / h});
    recordDraw(batch, *trans, n);
}

// Draws the points through `sPrim` instead of the particle technique. It reads them from the
// list's slice, so they must be written before `addParticles` is called.
void sGpuParticle::emulate(Batch& batch, u32 n, u32 flags, s32 key) {
    sPrim* prim = sPrim::spInstance;
    if (!prim)
        return;
    sPrim::Batch& sprites = *prim->begin(batch.mpTrans, batch.mMode, batch.mpList);
    sprites.setTextureSet(prim->getTextureSetId(batch.mpTexture, nullptr, nullptr));
    // Zero counts become 1, since both are divisors below.
    const u32 cells = batch.mCellNum ? batch.mCellNum : 1,
              perRow = batch.mCellsPerRow ? batch.mCellsPerRow : 1;
    const u8* point = batch.mpList->mpData;
    for (u32 i = 0; i < n; ++i, point += kSlotSize) {
        f32 xyz[3];
        // A point holds its position in bytes 0-11, colour in 12-15, size at 16, cell at 19 and
        // the second value at 20. Copying the fields out avoids any alignment demand.
        std::memcpy(xyz, point, 12);
        u16 size, second;
        std::memcpy(&size, point + 16, 2);
        std::memcpy(&second, point + 20, 2);
        // The cell number wraps round: with 16 cells, 18 means cell 2. With 4 cells per row of
        // size 32, cell 6 lies 64 texels right and 32 down from the pattern's corner.
        const u32 k = point[19] % cells;
        const sPrim::Batch::TexelRect cell = {u16(s32(batch.mPatternX) + s32(k % perRow * batch.mCellSize)),
                                              u16(s32(batch.mPatternY) + s32(k / perRow * batch.mCellSize)),
                                              u16(batch.mCellSize), u16(batch.mCellSize)};
        // The point's colour bytes as an ARGB word.
        u32 argb;
#if ZE_DX10
        // Here the bytes are stored red, green, blue, alpha, so they are reordered; the other
        // branch takes the word as it stands.
        argb = u32(point[12]) << 16 | u32(point[13]) << 8 | point[14] | u32(point[15]) << 24;
#else
        std::memcpy(&argb, point + 12, 4);
#endif
        // Size is in 1/256 units, so 384 gives 1.5. The second value is read as signed.
        sprites.addSprite({xyz[0], xyz[1], xyz[2]}, 0, cell, argb, s16(second), f32(size) / 256.0f, 1.0f,
                          flags, 0, 0, key);
    }
}
