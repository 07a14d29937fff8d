#pragma once
// The GPU particle system: lists of particles whose points share one vertex buffer per frame, taken from a
// ring of six dynamic buffers, each list drawn once per view. Direct3D 10 stores one 32-byte point per
// particle and draws it as an instance of four corners; Direct3D 9 stores four 32-byte vertices per
// particle and draws them through an index buffer of two triangles per particle.
#include "ZeVector.h"
#include "cSystem.h"
#include "cTrans.h"

#include <atomic>

class ZeAllocator;
class rTexture;

class sGpuParticle : public cSystem {
    ZE_CLASS(sGpuParticle, cSystem)
public:
    static constexpr u32 kVertexSize = 32;
#if ZE_DX10
    static constexpr u32 kSlotSize = 32;  // one point per particle
#else
    static constexpr u32 kSlotSize = 128;  // the four vertices of a particle
#endif
    static constexpr u32 kRingNum = 6;
    static constexpr u32 kDrawMax = 10000;  // Direct3D 9: particles of one draw and of the index buffer
    static constexpr u32 kBatchNum = 8;     // one per render-context thread index
    static constexpr u32 kDefaultCapacity = 8192;
    static constexpr u32 kReductionMode = 7;
    static constexpr u32 kDepthState = 0x07C842A1;

    struct List;
    /// A list's draw in the views of one render-context thread: what the owner fills before
    /// `addParticles`, and the particles drawn this frame.
    struct Batch {
        List* mpList = nullptr;
        ZeVector4 mSortPlane;  // the view-depth plane of the context's camera
        rTexture* mpTexture = nullptr;
        s32 mPatternX = 0, mPatternY = 0;  // texels
        u32 mCellSize = 0;                 // texels, square cells
        u32 mCellsPerRow = 0;
        u32 mCellNum = 0;
        cTrans* mpTrans = nullptr;
        u32 mMode = 0;  // draw mode
        u32 mTotal = 0;
    };
    /// An owner's list of particles and its slice of the frame's vertex buffer.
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

        /// The batch of the context's thread, opened for `mode`: the view-depth plane of its camera, no
        /// texture.
        Batch& beginBatch(cTrans& trans, u32 mode);
    };
    /// The six vertex buffers; the first is this frame's.
    class VertexRing {
    public:
        VertexRing() = default;
        ~VertexRing() { release(); }
        VertexRing(const VertexRing&) = delete;
        VertexRing& operator=(const VertexRing&) = delete;

        /// Six dynamic write-only buffers of `size` bytes, registered with the renderer; false (and
        /// nothing kept) when any cannot be made.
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
#if ZE_DX10
    /// The four corners every point is drawn over.
    using Geometry = cTrans::VertexBuffer;
#else
    /// Two triangles over each particle's four vertices.
    using Geometry = cTrans::IndexBuffer;
#endif

    sGpuParticle();
    ~sGpuParticle() override;

    void registerProperties(ZePropertyList& list) override;

    /// Rebuilds the ring for `particles`: the frame in flight finished first, a frame in progress locked
    /// and laid out again; false when the ring cannot be made. 0 closes the frame.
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
    /// Records the draw of the first `n` particles of the batch's list under the primitive flag word and
    /// depth key; nothing for 0 particles, a negative key or a list without a slice.
    void addParticles(Batch& batch, u32 n, u32 flags, s32 key);
    /// The blend code of a flag word's blend fields made the context's current one.
    static void setBlendState(cTrans& trans, u32 flags);
    static u32 blendState(u32 flags);
    /// The heap new lists come from (null: the "Unit" heap); works before the system exists.
    static void setHeap(ZeAllocator* heap) { spHeap = heap; }

    bool isFrameActive() const { return mFrameActive; }
    u32 getCapacity() const { return mBatchParticleNum; }
    u32 getUse() const { return mBatchParticleUse; }
    u32 getParticleCount() const { return mParticleCount; }
    void setActive(bool active) { mActive = active; }
    bool isActive() const { return mActive; }
    void setForceReduction(bool on) { mForceReduction = on; }
    void setPrimEmulation(bool on) { mPrimEmulation = on; }
    const VertexRing& getRing() const { return mRing; }
    Geometry* getGeometry() const { return mpGeometry; }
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
        ParamDepthBlend,  // the switch "gCvPrimDepthBlend"
        ParamBaseLinearSampler,
        ParamViewZ,
        ParamDepthBlendRange,  // "DepthBlend"
        ParamNum
    };
    u32 getParameter(Param param) const { return mParam[param]; }
    u32 getTechnique() const { return mTechnique; }

private:
    /// Takes a list out of the chain, gives its particles back and deletes it.
    void removeList(List* list);
    /// The program's draw geometry for `particles` (released first).
    void makeGeometry(u32 particles);
    /// The program's draw of the batch's `n` particles from the list's slice.
    void recordDraw(Batch& batch, cTrans& trans, u32 n);
    /// The sprites of the batch's `n` points through the primitive batcher.
    void emulate(Batch& batch, u32 n, u32 flags, s32 key);

    VertexRing mRing;
    bool mFrameActive = false;
    u32 mParticleCount = 0;
    bool mForceReduction = false;
    bool mPrimEmulation = false;
    bool mActive = true;
    u32 mBatchParticleNum = 0;  // the capacity in particles
    u32 mBatchParticleUse = 0;
    Geometry* mpGeometry = nullptr;
    cTrans::VertexDecl* mpDecl = nullptr;
    u32 mTechnique = 0;
    u32 mParam[ParamNum] = {};
    List* mpFirst = nullptr;
    List* mpLast = nullptr;

    static ZeAllocator* spHeap;
};
