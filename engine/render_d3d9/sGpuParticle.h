#pragma once
// The GPU particle system of the Direct3D 9 program: blocks of particles ("lists") whose four-vertex slots
// share one vertex buffer per frame, taken from a ring of six dynamic buffers, and one 16-bit index buffer
// of two triangles per particle.
#include "cSystem.h"
#include "cTrans.h"

#include <atomic>

class ZeAllocator;

class sGpuParticle : public cSystem {
    ZE_CLASS(sGpuParticle, cSystem)
public:
    static constexpr u32 kVertexSize = 32;
    static constexpr u32 kSlotSize = 128;  // the four vertices of a particle
    static constexpr u32 kRingNum = 6;
    static constexpr u32 kDrawMax = 10000;  // particles of one draw and of the index buffer
    static constexpr u32 kBatchNum = 8;     // one submission record per render-context slice
    static constexpr u32 kDefaultCapacity = 8192;

    /// A list's submission record of one render-context slice: the particles it drew this frame.
    struct Batch {
        u32 mTotal = 0;
    };
    /// A generator's block of particles and its slice of the frame's vertex buffer.
    struct List {
        List* mpNext = nullptr;
        List* mpPrev = nullptr;
        bool mRemove = false;  // set by the owner; the next layout deletes the list
        /// 0 lets the first draw of the frame write the slice (an interlocked increment to 1); 1 lets none.
        std::atomic<s32> mFill{1};
        u32 mCount = 0;        // particles
        u32 mStart = 0;        // first particle of the slice in the frame's buffer
        u8* mpData = nullptr;  // the slice; null without one
        Batch mBatch[kBatchNum];
    };
    /// The six vertex buffers; the first is this frame's.
    class VertexRing {
    public:
        VertexRing() = default;
        ~VertexRing() { release(); }
        VertexRing(const VertexRing&) = delete;
        VertexRing& operator=(const VertexRing&) = delete;

        /// Six dynamic write-only default-pool buffers of `size` bytes, registered with the renderer;
        /// false (and nothing kept) when any cannot be made.
        bool create(u32 size);
        /// Unlocks, releases every buffer and clears the ring.
        void release();
        /// The first buffer moves to the end.
        void rotate();
        /// The first buffer locked with discard; null when it cannot be.
        u8* lock();
        void unlock();

        cTrans::VertexBuffer* getCurrent() const { return mppBuffer ? mppBuffer[0] : nullptr; }
        u8* getLock() const { return mpLock; }
        u32 getSize() const { return mSize; }
        u32 getVertexNum() const { return mVertexNum; }
        u32 getNum() const { return mNum; }

    private:
        cTrans::VertexBuffer** mppBuffer = nullptr;  // from the "System" heap
        u8* mpLock = nullptr;
        u32 mSize = 0;
        u32 mVertexNum = 0;
        u32 mNum = 0;
    };

    sGpuParticle();
    ~sGpuParticle() override;

    void registerProperties(ZePropertyList& list) override;

    /// Rebuilds the ring and the index buffer for `particles`: the frame in flight finished first, a frame
    /// in progress locked and laid out again; false when the ring cannot be made (capacity 0).
    bool resize(u32 particles);
    /// Rotates the ring, locks its new first buffer with discard and lays the lists out.
    void beginFrame();
    /// Unlocks the frame's buffer and counts the particles every list drew.
    void endFrame();
    /// A new list of `particles` at the end of the chain with the next slice; null while inactive or when
    /// the particles in use and these would reach the capacity.
    List* createList(u32 particles);
    /// Deletes the lists marked for removal, then gives each list in chain order its slice for the frame
    /// (fill counter 0), or none (fill counter 1) when it does not fit below the capacity or no buffer is
    /// locked.
    void layoutBlocks();
    void setHeap(ZeAllocator* heap) { mpHeap = heap; }

    bool isFrameActive() const { return mFrameActive; }
    u32 getCapacity() const { return u32(mBatchParticleNum); }
    u32 getUse() const { return u32(mBatchParticleUse); }
    s32 getParticleCount() const { return mParticleCount; }
    void setActive(bool active) { mActive = active; }
    const VertexRing& getRing() const { return mRing; }
    cTrans::IndexBuffer* getIndexBuffer() const { return mpIndexBuffer; }
    cTrans::VertexDecl* getDecl() const { return mpDecl; }
    List* getFirst() const { return mpFirst; }

    /// The system; set by the constructor, cleared by the destructor.
    static sGpuParticle* spInstance;

    /// The parameters the system finds or creates, in this order.
    enum Param : u32 {
        ParamInvViewportSize,
        ParamInvTextureSize,
        ParamPatternSize,
        ParamPatternRowNum,
        ParamPatternTotalNum,
        ParamBaseLinearSampler,
        ParamDepthBlend,
        ParamViewZ,
        ParamDepthBlendRange,
        ParamNum
    };
    u32 getParameter(Param param) const { return mParam[param]; }
    u32 getTechnique() const { return mTechnique; }

private:
    /// Takes a list out of the chain, gives its particles back and deletes it.
    void removeList(List* list);

    VertexRing mRing;
    bool mFrameActive = false;
    s32 mParticleCount = 0;
    bool mForceReduction = false;
    bool mPrimEmulation = false;
    bool mActive = true;
    s32 mBatchParticleNum = 0;  // the capacity in particles
    s32 mBatchParticleUse = 0;
    cTrans::IndexBuffer* mpIndexBuffer = nullptr;
    cTrans::VertexDecl* mpDecl = nullptr;
    u32 mTechnique = 0;
    u32 mParam[ParamNum] = {};
    List* mpFirst = nullptr;
    List* mpLast = nullptr;
    ZeAllocator* mpHeap = nullptr;  // the lists' heap; null: the "Effect" slot's
};
