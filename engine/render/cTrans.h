#pragma once
// The render context: drawing is recorded into it as command records under sort keys, with a stack of
// render-state blocks (camera, viewport, codes, parameter values), and executed later by the renderer.
// The device objects that commands refer to are nested in it and declared in their own headers.
#include "ZeMatrix.h"
#include "ZeObject.h"
#include "ZeShapes.h"

#include <new>

struct ID3D10Buffer;
struct ID3D10RenderTargetView;
struct IDirect3DBaseTexture9;
struct IDirect3DIndexBuffer9;
struct IDirect3DSurface9;
struct IDirect3DVertexBuffer9;

class cTrans : public ZeObject {
    ZE_CLASS(cTrans, ZeObject)
public:
    class Element;
    class VertexDecl;
    class VertexBuffer;
    class IndexBuffer;
    class Technique;
    class TextureBase;
    class Texture;
    class ArrayTexture;
    class CubeTexture;
    class VolumeTexture;

    static constexpr u32 kBlockNum = 4;  // the scene's block and three nested sub-scenes
    static constexpr u32 kParameterMax = 512;
    static constexpr u32 kViewportMax = 4;
    static constexpr u32 kSubSceneMain = 31;  // the viewport's own scene
    static constexpr u32 kDefaultBlend = 0x01220122;
    static constexpr u32 kDefaultDrawState = 0x27D042A3;
    static constexpr u32 kCopyDrawState = 0x07C842A0;  // the screen copies
    static constexpr u32 kDrawCullSwap = 0x10000000;   // draw-state bit 28: front and back faces swapped
    static constexpr u32 kAlphaBlend = 0x02A20625;     // source alpha over the target
    /// The count `draw` takes for a strip of four vertices: vertices, or Direct3D 9's primitives.
    static constexpr u32 kQuadCount = ZE_DX10 ? 4 : 2;

    /// Selection-word bits.
    enum Select : u32 {
        SelectPassMask = 0xFF,
        SelectVariantShift = 8,
        SelectShaderStale = 0x20000000,
        SelectBlockStreamStale = 0x40000000,
        SelectDynamicStreamStale = 0x80000000,
        SelectAllStale = 0xE0000000,
    };
    /// Command types of the records.
    enum Command : u32 {
        CommandScissor = 1,
        CommandStencil = 2,
        CommandDrawIndexed = 3,
        CommandDraw = 4,
        CommandRenderTarget = 5,
        CommandClear = 7,
        CommandResolve = 8,
        CommandDepthOnly = 9,
        CommandCallback = 10,
        CommandDrawCall = 11,
        CommandReserved = 13,
        CommandEvent = 14,
        CommandSubScene = 16,
        CommandSkipMask = 17,
        CommandStreamOut = 18,
        CommandRawTarget = 19,
        CommandDrawInstanced = 20,
    };
    /// Primitive topologies (the device's numbers).
    enum Topology : u32 {
        TopologyPoints = 1,
        TopologyLines = 2,
        TopologyLineStrip = 3,
        TopologyTriangles = 4,
        TopologyTriangleStrip = 5
    };
    /// Flags of `setRenderTarget`.
    enum TargetFlag : u32 {
        TargetSamples2 = 0x01,
        TargetSamples4 = 0x02,
        TargetHalfSize = 0x04,
        TargetMainColour = 0x80,  // the renderer's own colour target takes the place of a colour view
        TargetSamples8 = 0x100,
    };
    /// Clear flags.
    enum ClearFlag : u32 { ClearDepth = 0x1, ClearStencil = 0x2, ClearColour = 0x4 };
    enum ResolveFlag : u32 { ResolveDepth = 0x10 };

    /// A rectangle in pixels: x0, y0, x1, y1.
    struct Rect {
        s32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const Rect&) const = default;
    };
    /// A sort item: the key and the record's offset from the start of the frame's command memory.
    struct Item {
        u32 mKey = 0;
        u32 mOffset = 0;
    };
    static_assert(sizeof(Item) == 8);
    /// Up to four viewports with their depth ranges.
    struct Viewport {
        Rect mRect[kViewportMax];
        f32 mMinDepth[kViewportMax] = {};
        f32 mMaxDepth[kViewportMax] = {};
        u32 mCount = 0;
    };
    // The device objects records name, the shader record and the target record of this program.
#if ZE_DX10
#include "cTransRecordsDx10.inl"
#else
#include "cTransRecordsDx9.inl"
#endif

    /// One vertex stream: the device buffer, byte offset, stride, and the vertex count from the offset
    /// (model buffers) or the next free vertex (the dynamic memory).
    struct StreamSource {
        DeviceVertexBuffer* mpBuffer = nullptr;
        u32 mOffset = 0;
        u32 mStride = 0;
        s32 mCount = 0;
        bool operator==(const StreamSource&) const = default;
    };
    /// The geometry of following draws.
    struct Stream {
        VertexDecl* mpDecl = nullptr;
        DeviceIndexBuffer* mpIndexBuffer = nullptr;
        u32 mClip = 0;  // bit 0: the user clip plane is on
        ZeVector4 mClipPlane;
        StreamSource mSource[4];
    };
    /// Words 1 to 5 of every draw.
    struct DrawHeader {
        u32 mType = 0;
        ShaderRecord* mpShader = nullptr;
        Stream* mpStream = nullptr;
        Viewport* mpViewport = nullptr;
        u32 mBlend = 0;
        u32 mDrawState = 0;
    };
    struct DrawRecord : DrawHeader {
        u32 mTopologyCount = 0;  // topology in bits 0-7, count in bits 8-31
        s32 mBaseVertex = 0;     // draw: the start vertex
        u32 mStartIndex = 0;
        // Indexed draws on Direct3D 9: the vertices the indices reach, counted from the base vertex.
        u32 mMinIndex = 0;
        u32 mVertexNum = 0;
    };
    struct DrawInstancedRecord : DrawHeader {
        u32 mTopologyCount = 0;
        u32 mStartVertex = 0;
        u32 mStartInstance = 0;
        u32 mInstanceNum = 0;
    };
    using DrawRoutine = void (*)(uintptr_t argument, uintptr_t second);
    struct DrawCallRecord : DrawHeader {
        uintptr_t mArgument = 0;
        DrawRoutine mpRoutine = nullptr;
        uintptr_t mSecond = 0;
    };
    struct StreamOutRecord : DrawHeader {
        VertexBuffer* mpTarget = nullptr;
        u32 mTargetOffset = 0;
        u32 mStartVertex = 0;
        u32 mVertexNum = 0;
        const void* mpDecl = nullptr;  // stream-output declaration entries of the device
        u32 mDeclNum = 0;
        u32 mStride = 0;
    };
    struct ScissorRecord {
        u32 mType = CommandScissor;
        Rect mRect;
    };
    struct StencilRecord {
        u32 mType = CommandStencil;
        u32 mField = 0;  // 128 to 135
        u32 mValue = 0;
    };
    struct ClearRecord {
        u32 mType = CommandClear;
        u32 mLimited = 0;
        u32 mFlags = 0;
        u32 mColour = 0;  // 0xAARRGGBB
        f32 mDepth = 1.0f;
        u32 mStencil = 0;
        Rect mRect;
    };
    struct ResolveRecord {
        u32 mType = CommandResolve;
        TextureBase* mpTarget = nullptr;
        u32 mFlags = 0;
        Rect mSource;
        u32 mUnused = 0;
        s32 mX = 0, mY = 0;
        u32 mMip = 0;
        u32 mSlice = 0;
        u32 mDrawState = 0;
    };
    struct ValueRecord {
        u32 mType = 0;  // depth-only switch (9), skip mask (17)
        u32 mValue = 0;
    };
    using Callback = void (*)(uintptr_t argument, uintptr_t second);
    struct CallbackRecord {
        u32 mType = CommandCallback;
        uintptr_t mArgument = 0;
        Callback mpRoutine = nullptr;
        uintptr_t mSecond = 0;
        u8 mResetCache = 0;
    };
    struct ReservedRecord {
        u32 mType = CommandReserved;
        u32 mWord[3] = {};
    };
    struct SubSceneRecord {
        u32 mType = CommandSubScene;
        u32 mEnd = 0;
        u32 mNumber = 0;
        const char* mpName = "";
        u32 mColour = 0;
    };
    /// A named debug event around a stretch of commands; not executed.
    struct EventRecord {
        u32 mType = CommandEvent;
        u32 mEnd = 0;
        const char* mpName = "";
        u32 mColour = 0;  // 0xAARRGGBB
    };
    struct RawTargetRecord {
        u32 mType = CommandRawTarget;
        DeviceTarget* mpTarget = nullptr;
    };

    /// One level of the render-state stack.
    struct Block {
        ZeMatrix mView, mProj, mProjI, mViewProj, mViewI, mViewProjI;
        ZePlane mPlane[7];  // right, left, top, bottom, far, near and the horizontal centre plane
        f32 mDepthScale = 0.0f;
        u32 mBlend = kDefaultBlend;
        u32 mDrawState = kDefaultDrawState;
        /// Pass kinds, the low byte of `mFlags`: one bit each, so a set of kinds is a mask.
        enum PassKind : u32 {
            PassMain = 1,
            PassReflection = 2,  // mirror and water sub-scenes
            PassShadowReceive = 4,
            PassShadowCast = 8,
            PassEnvMapFace = 16,
            PassVelocity = 32,
            PassShadowBlock = 128,
        };
        static constexpr u32 kPassKindMask = 0xFF;
        static constexpr u32 kCullSwap = 0x100;
        // The scene target's bits: bit 9, the colour range (10-12) and the sample count (13-16).
        static constexpr u32 kTargetBit9 = 0x200;
        static constexpr u32 kTargetRangeMask = 0x1C00;
        static constexpr u32 kTargetRangeFloat = 0xC00;   // a 16-bit float colour target
        static constexpr u32 kTargetRangeMedium = 0x400;  // the viewport's medium-range colour
        static constexpr u32 kSampleModeMask = 0x1E000;
        static constexpr u32 kSampleModeNone = 0x2000, kSampleMode2 = 0x4000, kSampleMode4 = 0x8000,
                             kSampleMode8 = 0x10000;
        u32 mFlags = 0;  // bits 0-7 the kind; bit 8 (kCullSwap) swaps culling; bits 9-16 the scene's target
        Rect mViewportRect;
        s32 mTargetWidth = 0, mTargetHeight = 0;
        TextureBase* mpSceneTexture = nullptr;
        TextureBase* mpSceneDepth = nullptr;
        TextureBase* mpExtraTexture = nullptr;
        TextureBase* mpSecondDepth = nullptr;
        Viewport* mpViewport = nullptr;
        u32 mKey = 0;  // 29-31 scene phase, 24-28 sub-scene, 20-23 pass, 0-19 order
        Stream mStream;
        uintptr_t mParam[kParameterMax] = {};

        u32 getPassKind() const { return mFlags & kPassKindMask; }
        void setPassKind(u32 kind) { mFlags = (mFlags & ~kPassKindMask) | kind; }
        /// The scene target's samples per pixel: 1, 2, 4 or 8.
        u32 getSampleCount() const { return (mFlags >> 13) & 0xF; }
    };

    cTrans();
    ~cTrans() override = default;

    /// "mTagNum", "Used", "Size" and "Dropped".
    void registerProperties(ZePropertyList& list) override;

    /// The context's share of the frame: command memory (items from the start, data from the end), and
    /// slices of the dynamic vertex and index buffers. Item offsets count from `frameBase`.
    void setCommandMemory(void* memory, u32 size, const void* frameBase, VertexBuffer* vertexBuffer,
                          void* vertexBase, u32 vertexStart, u32 vertexSize, IndexBuffer* indexBuffer,
                          void* indexBase, u32 indexStart, u32 indexNum);
    /// Drops every recorded item and the command memory.
    void clearCommands();
    /// A new scene in block 0 under phase `phase`, sub-scene 31, with the shader system's defaults.
    void resetScene(u32 phase, u32 viewport);
    /// Lowers the sub-scene counter by `count` under its lock; the new value is the first number.
    static u32 allocSubScene(u32 count);
    static s32 getSubSceneCounter() { return sSubSceneCounter; }
    /// The counter itself, published read-only by the renderer.
    static s32& subSceneCounter() { return sSubSceneCounter; }
    /// Pushes a block for sub-scene `number`; false (nothing recorded) when three are nested already.
    bool beginSubScene(u32 number, u32 kind, const char* name, u32 colour);
    /// Records the end marker, pops the block and uploads its camera and viewport again.
    void endSubScene();

    /// Camera matrices of the current block, its frustum planes and depth scale, and their parameters.
    void setCamera(const ZeMatrix& view, const ZeMatrix& proj, const Rect& rect);
    /// One viewport with depth 0 to 1; "gCvScreenOfs", "gCvScreenScale", "gCvViewportSizeInv".
    void setViewport(const Rect& rect);
    /// The slot takes the texture's shader-resource view (null gives 0) and the texture is marked used.
    uintptr_t* setTexture(u32 slot, TextureBase* texture);
    void setClipPlaneEnable(bool enable);
    void setClipPlane(const ZeVector4& plane);
    /// The shaders of the current technique, pass and variant with this draw's binding values.
    ShaderRecord* resolveShaders();
    /// Pixel coordinates of a world point relative to the viewport's origin.
    void worldToScreen(const ZeVector3& point, s32& x, s32& y) const;
    ZeVector4 worldToScreenF(const ZeVector3& point) const;
    /// Records a target change; the sort key it was recorded with, 0 when nothing was recorded.
    u32 setRenderTarget(TextureBase* colour, TextureBase* depth, u32 flags, u32 mip, u32 slice,
                        s32 colourFormat, s32 depthFormat);
    /// Records a resolve into `target` (null rectangle: the whole target; null point: (0, 0); the
    /// destination rounded down to multiples of 8); the record, or null.
    ResolveRecord* resolve(TextureBase* target, u32 flags, const Rect* source, const s32* point, u32 mip);
    /// The target flags of an "MSAA" choice: 2X → 1; 4X, C8X, C16X → 2; 8X, C8XQ, C16XQ → 0x100; others 0.
    static u32 sampleFlagsOf(u32 choice);
    /// Sorts the items by key, stably; the item pointer is left where the result is.
    void sortItems();

    // What every drawing routine does with the context.
    /// Technique and variant; pass 0.
    void setTechnique(u32 technique, u32 variant);
    void setPass(u32 pass);
    void setBool(u32 parameter, bool value);
    /// A shader switch: a boolean in Direct3D 10, 1.0 or 0.0 in Direct3D 9's float registers.
    void setSwitch(u32 parameter, bool on);
    void setInt(u32 parameter, s32 value);
    void setFloat(u32 parameter, f32 value);
    /// `count` float4 values copied into the command memory when they differ from the slot's.
    void setVectors(u32 parameter, const ZeVector4* values, u32 count);
    void setVector(u32 parameter, const ZeVector4& value) { setVectors(parameter, &value, 1); }
    /// A new copy whatever the slot holds.
    void copyVectors(u32 parameter, const ZeVector4* values, u32 count);
    /// A row-vector matrix, transposed (register i holds column i).
    void setMatrix(u32 parameter, const ZeMatrix& matrix);
    /// As setMatrix, a new copy whatever the slot holds.
    void copyMatrix(u32 parameter, const ZeMatrix& matrix);
    /// A float4 array by reference: the record {count, elements} is copied, the elements are not.
    void setArray(u32 parameter, u32 count, const ZeVector4* elements);
    /// A slot value as it stands (a view, a buffer object, a value word kept elsewhere).
    void setSlot(u32 parameter, uintptr_t value);
    uintptr_t getSlot(u32 parameter) const { return mpParam[parameter]; }
    void setVertexDecl(VertexDecl* decl);
    void setModelStream(u32 stream, VertexBuffer* buffer, u32 offset, u32 stride);
    void setModelIndexBuffer(IndexBuffer* buffer);
    /// `count` vertices of the declaration's stride from the dynamic memory, and the start vertex of a
    /// draw of them; null (the draw is to be dropped) when the slice is exhausted.
    void* allocVertices(u32 count, u32& startVertex);
    /// `count` 16-bit indices from the dynamic memory, and their start index; null when exhausted.
    u16* allocIndices(u32 count, u32& startIndex);
    /// Draws from the dynamic memory (`model` false) or the model streams; false when dropped. `count`
    /// is the index count in Direct3D 10 and the primitive count in Direct3D 9, which is also given the
    /// vertex range the indices reach.
    bool drawIndexed(bool model, u32 topology, u32 count, u32 startIndex, s32 baseVertex, u32 minIndex = 0,
                     u32 vertexNum = 0);
    bool draw(bool model, u32 topology, u32 vertexNum, u32 startVertex);
    bool drawInstanced(bool model, u32 topology, u32 vertexNum, u32 startVertex, u32 startInstance,
                       u32 instanceNum);
    bool drawCall(DrawRoutine routine, uintptr_t argument, uintptr_t second);
    bool drawStreamOut(VertexBuffer* target, u32 targetOffset, u32 startVertex, u32 vertexNum,
                       const void* decl, u32 declNum, u32 stride);
    void addScissor(const Rect& rect);
    void addStencilField(u32 field, u32 value);
    /// A clear of the whole target, or of `rect` when one is given.
    void addClear(const Rect* rect, u32 flags, u32 colour, f32 depth, u32 stencil);
    void addDepthOnly(bool on);
    void addCallback(Callback routine, uintptr_t argument, uintptr_t second, bool resetCache);
    void addReserved(u32 a, u32 b, u32 c);
    /// Command 17: draws and resolves whose pass bits it names are skipped.
    void addBeginMarker(u32 mask);
    void addRawTarget(DeviceTarget* target);
    /// A debug event named `name` (kept by the caller) and its end marker, under the current key.
    void beginEvent(const char* name, u32 colour);
    void endEvent();

    // The sort key of the current block.
    u32 getKey() const { return mpBlock->mKey; }
    void setKey(u32 key) { mpBlock->mKey = key; }
    void setKeyPass(u32 pass) { mpBlock->mKey = (mpBlock->mKey & ~0x00F00000u) | (pass & 0xF) << 20; }
    void setKeyOrder(u32 order) { mpBlock->mKey = (mpBlock->mKey & ~0xFFFFFu) | (order & 0xFFFFF); }
    /// The pass and the order of the key; its other bits stay.
    void setKeyPassOrder(u32 pass, u32 order) {
        setKeyPass(pass);
        setKeyOrder(order);
    }

    Block& getBlock() { return *mpBlock; }
    const Block& getBlock() const { return *mpBlock; }
    u32 getBlockDepth() const { return mDepth; }
    u32 getSelect() const { return mSelect; }
    u32 getTechnique() const { return mTechnique; }
    u32 getTagNum() const { return mTagNum; }
    const Item* getItems() const { return mpItem; }
    u32 getUsed() const { return 16 * mTagNum + u32(mpBufferEnd - mpDataTop); }
    u32 getSize() const { return u32(mpBufferEnd - mpBufferStart); }
    u32 getDroppedNum() const { return mDroppedNum; }
    /// The record an item names.
    const void* getRecord(const Item& item) const { return mpFrameBase + item.mOffset; }
    u32 getIndex() const { return mIndex; }
    void setIndex(u32 index) { mIndex = index; }
    u32 getViewportIndex() const { return mViewportIndex; }
    const ZeVector3& getViewerPos() const { return mViewerPos; }
    void setViewerPos(const ZeVector3& position) { mViewerPos = position; }

    /// The recording-buffer index (0 or 1): commands recorded now set the use mark of this index.
    static u32 getRecordIndex() { return sRecordIndex; }
    /// The copy double-buffered textures use now: the recording index while "SLI" is on, else 0.
    static u32 getSLIIndex() { return sSLIIndex; }
    /// Set by the renderer when it flips its frame parity.
    static void setFrameIndices(u32 recordIndex, u32 sliIndex) {
        sRecordIndex = recordIndex;
        sSLIIndex = sliIndex;
    }

    /// `size` bytes from the data top aligned to `alignment`; null (and the context full) when the item
    /// array would meet it, counting `items` further items.
    void* allocData(u32 size, u32 alignment, u32 items = 0);
    /// Item offsets and the records they name count from here.
    const u8* getFrameBase() const { return mpFrameBase; }

private:
    template <class T>
    T* allocRecord() {
        void* memory = allocData(sizeof(T), alignof(T) < 4 ? 4 : u32(alignof(T)), 1);
        return memory ? new (memory) T() : nullptr;
    }
    /// Appends the item of a record under the current key.
    void addItem(const void* record);
    /// Resets block `depth` to the start of a scene or sub-scene of kind `kind`.
    void startBlock(u32 depth, u32 kind);
    /// The shader system's default of every parameter and its bound defaults.
    void copyDefaults();
    /// The camera matrices, planes, depth scale and viewport rectangle of the current block, and the
    /// parameters of the matrices and the eye.
    void storeCamera(const ZeMatrix& view, const ZeMatrix& proj, const Rect& rect);
    /// The current technique, marked used, and the combination word of the selection (~0 past the
    /// table); null without a technique.
    Technique* selectCombination(u32& word);
    /// A shader record of the technique with room for `valueNum` values right behind it; null when it did
    /// not fit.
    ShaderRecord* allocShaderRecord(Technique* technique, u32 valueNum);
    /// A one-viewport record with depths 0 to 1, made the block's viewport; null when it did not fit.
    Viewport* pushViewport(const Rect& rect);
    /// A target record with the size at `mip` (and "gCvScreen" of it), the formats and the half-size flag,
    /// queued under the key; null without targets or room.
    TargetRecord* addTarget(TextureBase* colour, TextureBase* depth, u32 flags, u32 mip, s32 colourFormat,
                            s32 depthFormat);
    /// The sample count the target flags name, `single` without one.
    static u32 sampleCount(u32 flags, u32 single);
    /// A resolve record of the target, source (whole target when null) and destination (rounded down to
    /// multiples of 8), queued under the key; null without a target or room.
    ResolveRecord* addResolve(TextureBase* target, const Rect* source, const s32* point);
    /// Fills a draw header: shaders, stream, viewport and codes; false when something did not fit.
    bool fillHeader(DrawHeader& header, u32 type, bool model);
    template <class T>
    T* beginDraw(u32 type, bool model);
    void markStale() { mSelect |= SelectShaderStale; }

    Block mBlock[kBlockNum];
    Block* mpBlock = &mBlock[0];
    uintptr_t* mpParam = mBlock[0].mParam;
    Stream* mpBlockStream = nullptr;  // the last copy of the block's stream record
    ShaderRecord* mpShaderRecord = nullptr;
    u32 mTechnique = 0;
    u32 mSelect = SelectAllStale;  // pass 0-7, variant 8-28, stale bits 29-31
    Item* mpItem = nullptr;
    u32 mTagNum = 0;
    u8* mpDataTop = nullptr;
    u8* mpBufferStart = nullptr;
    u8* mpBufferEnd = nullptr;
    const u8* mpFrameBase = nullptr;  // item offsets count from here
    u32 mViewportIndex = 0;
    u32 mDepth = 0;
    u32 mIndex = 0;  // the context's number, 0 to 7
    ZeVector3 mViewerPos;
    Stream* mpDynamicStream = nullptr;
    IndexBuffer* mpIndexBuffer = nullptr;
    VertexBuffer* mpVertexBuffer = nullptr;
    u8* mpIndexBase = nullptr;
    u8* mpIndexPos = nullptr;
    u8* mpIndexEnd = nullptr;
    u8* mpVertexBase = nullptr;
    u8* mpVertexPos = nullptr;
    u8* mpVertexEnd = nullptr;
    u32 mDroppedNum = 0;  // records, copies and draws that did not fit
    u8 mIsFull = 0;       // set by the first thing that did not fit; everything after is dropped

    static u32 sRecordIndex;
    static u32 sSLIIndex;
    static s32 sSubSceneCounter;
};

inline void* cTrans::allocData(u32 size, u32 alignment, u32 items) {
    if (mIsFull || !mpBufferStart) {
        ++mDroppedNum;
        return nullptr;
    }
    const uintptr_t top = (reinterpret_cast<uintptr_t>(mpDataTop) - size) & ~uintptr_t(alignment - 1);
    // Each item is charged 16 bytes: itself and the merge sort's scratch behind the items.
    const uintptr_t itemsEnd = reinterpret_cast<uintptr_t>(mpBufferStart) + 16 * (u64(mTagNum) + items);
    if (size > reinterpret_cast<uintptr_t>(mpDataTop) - reinterpret_cast<uintptr_t>(mpBufferStart) ||
        top < itemsEnd) {
        mIsFull = 1;
        ++mDroppedNum;
        return nullptr;
    }
    mpDataTop = reinterpret_cast<u8*>(top);
    return mpDataTop;
}
