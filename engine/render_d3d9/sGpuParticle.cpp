/*
 * Keeps the particle lists and the buffers they are written to. Each frame beginFrame turns the
 * ring, locks the buffer now in front and hands every list its part of it; endFrame unlocks it and
 * sums what was drawn. The chain of lists, the capacity and the locked pointer are the shared
 * state: a layout reads all three, so it has to follow any change of buffer or capacity. Lists
 * marked for removal stay in the chain, and in the use count, until the next layout.
 */
#include "sGpuParticle.h"

#include "ZeAllocator.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cRenderRelease.h"
#include "cTransBuffer.h"
#include "cTransVertexDecl.h"
#include "sRender.h"
#include "sShader.h"

#include <new>

ZE_CLASS_DEFINE(sGpuParticle, cSystem, System)

sGpuParticle* sGpuParticle::spInstance = nullptr;

namespace {

using E = cTrans::Element;

/// Centre, colour, the size, cell and rotation words, the corner.
constexpr u32 kDeclWords[] = {0x8C00, 0x34C30, 0x3B840, 0xBA860, 0};

}  // namespace

bool sGpuParticle::VertexRing::create(u32 size) {
    release();
    mppBuffer = static_cast<cTrans::VertexBuffer**>(
        zeAlloc(ZeHeapSlot::System, kRingNum * sizeof(cTrans::VertexBuffer*), 16));
    if (!mppBuffer)
        return false;
    // Set before the buffers exist so that release covers them after a failure. The loop does not
    // stop at a failed buffer, so each of the six slots holds a pointer by then.
    mNum = kRingNum;
    bool made = true;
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
    // Unlocking reaches the buffer through the array, so it has to come before the buffers go.
    if (mpLock)
        unlock();
    for (u32 i = 0; i < mNum; ++i)
        releaseElement(mppBuffer[i]);
    zeFree(mppBuffer);
    mppBuffer = nullptr;
    mSize = mVertexNum = mNum = 0;
}

// Turns 0 1 2 3 4 5 into 1 2 3 4 5 0, so a buffer is written again only after the other five. Call
// it while nothing is locked: lock and unlock both mean the buffer in front, and a turn between
// them would unlock another one.
void sGpuParticle::VertexRing::rotate() {
    if (mNum < 2)
        return;
    cTrans::VertexBuffer* first = mppBuffer[0];
    for (u32 i = 1; i < mNum; ++i)
        mppBuffer[i - 1] = mppBuffer[i];
    mppBuffer[mNum - 1] = first;
}

u8* sGpuParticle::VertexRing::lock() {
    mpLock = mNum ? static_cast<u8*>(mppBuffer[0]->lock()) : nullptr;
    return mpLock;
}

void sGpuParticle::VertexRing::unlock() {
    if (mpLock)
        mppBuffer[0]->unlock();
    mpLock = nullptr;
}

sGpuParticle::sGpuParticle() {
    spInstance = this;
    if (sRender::spInstance)
        mpDecl = sRender::spInstance->getVertexDecl(kDeclWords);
    if (sShader* shader = sShader::spInstance) {
        mTechnique = shader->getTechnique("tCvPrimGpuParticleBatch");
        struct Named {
            const char* mpName;
            u32 mType;
        };
        // The order must match the Param enumeration, because the position here becomes the index
        // into mParam.
        static constexpr Named kParams[ParamNum] = {
            {"InvViewportSize", sShader::TypeFloat4}, {"InvTextureSize", sShader::TypeFloat4},
            {"PatternSize", sShader::TypeFloat4},     {"PatternRowNum", sShader::TypeInt},
            {"PatternTotalNum", sShader::TypeInt},    {"CvPrimBaseLinearSampler", sShader::TypeSampler},
            {"gCvPrimDepthBlend", sShader::TypeBool}, {"ViewZ", sShader::TypeFloat4},
            {"DepthBlend", sShader::TypeFloat4}};
        for (u32 i = 0; i < ParamNum; ++i)
            mParam[i] = shader->getParameter(kParams[i].mpName, kParams[i].mType, 1);
    }
    resize(kDefaultCapacity);
}

sGpuParticle::~sGpuParticle() {
    // Every list is marked, whether or not its owner did so, and the layout then frees them all;
    // list pointers still held elsewhere end here.
    for (List* list = mpFirst; list; list = list->mpNext)
        list->mRemove = true;
    layoutBlocks();
    resize(0);
    mRing.release();
    releaseElement(mpDecl);
    releaseElement(mpIndexBuffer);
    if (spInstance == this)
        spInstance = nullptr;
}

void sGpuParticle::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kReadOnly = P::FlagReadOnly | P::FlagNoWrite;
    cSystem::registerProperties(list);
    list.add(P("Performance Info", P::TypeGroup, 0, this));
    list.add(P("mBatchParticleNum", P::TypeS32, kReadOnly, this, &mBatchParticleNum));
    list.add(P("mBatchParticleUse", P::TypeS32, kReadOnly, this, &mBatchParticleUse));
    list.add(P("mParticleCount", P::TypeS32, kReadOnly, this, &mParticleCount));
    list.add(P("mActive", P::TypeBool, 0, this, &mActive));
    list.add(P("Performance Preview", P::TypeGroup, 0, this));
    list.add(P("mForceReduction", P::TypeBool, 0, this, &mForceReduction));
    list.add(P("mPrimEmulation", P::TypeBool, 0, this, &mPrimEmulation));
}

bool sGpuParticle::resize(u32 particles) {
    // The renderer may still be reading the buffers that are released next.
    if (sRender::spInstance)
        sRender::spInstance->waitRender();
    mRing.release();
    releaseElement(mpIndexBuffer);
    // With a capacity of 0 createList refuses every request, which is also the state left behind
    // when the ring cannot be made.
    mBatchParticleNum = 0;
    if (particles == 0) {
        mFrameActive = false;
        return true;
    }
    if (!mRing.create(particles * kSlotSize)) {
        mFrameActive = false;
        return false;
    }
    mBatchParticleNum = s32(particles);
    // The frame's locked memory went with the old ring, so the lists need slices of the new one.
    // The capacity is set first because the layout measures against it.
    if (mFrameActive) {
        mFrameActive = mRing.lock() != nullptr;
        layoutBlocks();
    }
    const u32 drawn = particles < kDrawMax ? particles : kDrawMax;
    mpIndexBuffer = new cTrans::IndexBuffer();
    // Six indices of two bytes make 12 bytes a particle, 120,000 for the full 10,000. The highest
    // index is then 4 * 9999 + 3 = 39,999, which fits 16 bits.
    mpIndexBuffer->create(drawn * 12, E::FlagWriteOnly | E::FlagManaged);
    if (auto* indices = static_cast<u16*>(mpIndexBuffer->lock())) {
        for (u32 i = 0; i < drawn; ++i) {
            const u16 q = u16(4 * i);
            // Particle 1 gives 4 5 6 and 5 6 7, two triangles sharing the edge 5-6.
            const u16 pattern[6] = {q, u16(q + 1), u16(q + 2), u16(q + 1), u16(q + 2), u16(q + 3)};
            for (u32 k = 0; k < 6; ++k)
                indices[6 * i + k] = pattern[k];
        }
        mpIndexBuffer->unlock();
    }
    return true;
}

void sGpuParticle::beginFrame() {
    mRing.rotate();
    mFrameActive = mRing.lock() != nullptr;
    layoutBlocks();
}

void sGpuParticle::endFrame() {
    mRing.unlock();
    mFrameActive = false;
    // Counted now because the next layout sets the totals back to 0.
    s32 count = 0;
    for (const List* list = mpFirst; list; list = list->mpNext) {
        for (const Batch& batch : list->mBatch)
            count += s32(batch.mTotal);
    }
    mParticleCount = count;
}

sGpuParticle::List* sGpuParticle::createList(u32 particles) {
    if (!mActive)
        return nullptr;
    cSystemLock lock(*this);
    // Use stays strictly below the capacity: with 8192 and nothing in use, 8191 particles fit and
    // 8192 do not. The 64-bit sum cannot wrap for a huge request.
    if (u64(mBatchParticleUse) + particles >= u64(mBatchParticleNum))
        return nullptr;
    void* memory = mpHeap ? mpHeap->alloc(sizeof(List), 16) : zeAlloc(ZeHeapSlot::Effect, sizeof(List), 16);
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
    // The slice begins after the particles in use; the next layout packs the chain from 0 and may
    // move it.
    list->mStart = u32(mBatchParticleUse);
    list->mpData = mRing.getLock() ? mRing.getLock() + kSlotSize * list->mStart : nullptr;
    mBatchParticleUse += s32(particles);
    return list;
}

void sGpuParticle::removeList(List* list) {
    (list->mpPrev ? list->mpPrev->mpNext : mpFirst) = list->mpNext;
    (list->mpNext ? list->mpNext->mpPrev : mpLast) = list->mpPrev;
    mBatchParticleUse -= s32(list->mCount);
    // The list was built by placement new, so it is destroyed and freed in two steps.
    list->~List();
    zeFree(list);  // through the heap that holds it, whatever the heap is now
}

void sGpuParticle::layoutBlocks() {
    for (List* list = mpFirst; list;) {
        // Read before the removal, which frees the list.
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
        // A list that does not fit leaves start alone, so a later, smaller one can still get a
        // slice. With a capacity of 8192, lists of 5000, 4000 and 3000 give 0 to the first,
        // nothing to the second (9000) and 5000 to the third (8000).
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
