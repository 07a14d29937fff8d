#pragma once
// The primitive system: sprites, screen quads and strips recorded into per-context batches, sorted back to
// front and turned into indexed draws of "tCvPrimStandard" on the job threads; and single primitives of
// model resources drawn through a batch.
#include "ZeCubic.h"
#include "ZeMatrix.h"
#include "cSystem.h"
#include "cToolCanvas.h"
#include "cTrans.h"
#include "sRender.h"
#include "sShaderNames.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

class rModel;
class rTexture;

class sPrim : public cSystem, public cToolCanvas {
    ZE_CLASS(sPrim, cSystem)
public:
    static constexpr u32 kBatchNum = 8;  // one per recording context
    static constexpr u32 kTextureSetMax = 1023;
    static constexpr u32 kSubSceneNum = 32;
    static constexpr u32 kRunVertexMax = 960;
    static constexpr u32 kRunIndexMax = 992;
    static constexpr u32 kDepthKeyMax = 4094;
    static constexpr u16 kCutIndex = 0xFFFF;
    static constexpr u32 kVertexSize = 32;

    /// Primitive flag-word bits.
    enum Flag : u32 {
        FlagTypeMask = 0x1F,
        FlagScreen = 0x8,  // the variant's first digit
        FlagHalfDepth = 0x100,
        FlagNoPass7 = 0x200,
        FlagShaderSwitch = 0x400,
        FlagNoDepthTest = 0x800,
        FlagDepthWrite = 0x1000,
        FlagOcclusion = 0x2000,
        FlagAlphaWrite = 0x4000,
        FlagLit = 0x8000,
        FlagDepthBlend = 0x10000,
        FlagVolume = 0x20000,
        FlagVariant5 = 0x40000,
        FlagParallax = 0x80000,
        FlagNoFog = 0x100000,
        FlagOrientationMask = 0xE00000,
    };
    /// The primitive types of the flag word's bits 0-4; bit 3 marks screen positions.
    enum Type : u32 {
        TypeLineStrip = 1,
        TypeTriangleStrip = 2,
        TypeSprite = 4,
        TypeScreenLineStrip = 9,
        TypeScreenTriangleStrip = 11,
        TypeScreenSprite = 13,
    };

    /// A sort item: the key and the record's offset from the frame base of the contexts.
    using Item = cTrans::Item;
    /// One vertex: position, colour word, four signed normalised 16-bit texture values and two words of
    /// four unsigned bytes.
    struct Vertex {
        f32 x = 0, y = 0, z = 0;
        u32 mColour = 0;
        s16 mUV[4] = {};
        u8 mOptions[4] = {};
        u8 mExtra[4] = {};
    };
    static_assert(sizeof(Vertex) == kVertexSize);
    /// The head of a primitive record; its 32-byte vertices follow.
    struct Record {
        u32 mFlags = 0;
        u32 mTextureSet = 0;
        u32 mCount = 0;    // vertices of a strip; 1 for a sprite of four vertices
        u32 mOptions = 0;  // offset from the frame base of the two copied option words, or 0

        Vertex* getVertices() { return reinterpret_cast<Vertex*>(this + 1); }
        const Vertex* getVertices() const { return reinterpret_cast<const Vertex*>(this + 1); }
    };
    static_assert(sizeof(Record) == 16);
    /// A set of three textures (base, normal, mask); any of them may be null.
    struct TextureSet {
        rTexture* mpBase = nullptr;
        rTexture* mpNormal = nullptr;
        rTexture* mpMask = nullptr;
    };
    static constexpr u32 kSnapshotSlotNum = 11;
    /// The camera of a sub-scene as its first batch of the frame saw it.
    struct Snapshot {
        bool mIsFilled = false;
        ZeMatrix mView, mProj;
        cTrans::Rect mRect;
        uintptr_t mSlot[kSnapshotSlotNum] = {};  // the camera's parameters and the clip plane
    };

    /// One context's batch: its share of the item store and what its writers record with.
    class Batch {
    public:
        /// The primitive header the screen quads start from: the flag word, then a second word.
        struct QuadHeader {
            u32 mState = 0;
            u32 mWord = 0;
        };
        /// {x, y, width, height} in pixels, and a texture rectangle in texels.
        struct QuadRect {
            f32 x = 0, y = 0, w = 0, h = 0;
        };
        struct TexelRect {
            u16 u = 0, v = 0, w = 0, h = 0;
        };
        /// One screen quad at depth `z` under the sort value (-1 is 0, other negatives add nothing, above
        /// 4,094 is 4,095); false when nothing was added.
        bool addQuad(f32 x, f32 y, f32 w, f32 h, f32 z, u32 colour, const QuadHeader& header, s32 sortValue,
                     u16 textureWord);
        /// One textured screen quad; `flags` 0x200000 and 0x400000 mirror the texels, 0x800000 turns the
        /// corners.
        bool addQuadRect(const QuadRect& rect, u32 colour, u8 alpha, const TexelRect& texels, u32 flags,
                         const QuadHeader& header, s32 sortValue, u16 textureWord);
        /// One corner of a free screen quad: its place, ARGB colour and texel coordinates.
        struct QuadCorner {
            f32 x = 0, y = 0;
            u32 mColour = 0;
            s16 u = 0, v = 0;
        };
        /// One screen quad of four free corners (top left, top right, bottom left, bottom right), keyed as
        /// `addQuad` keys it; false when nothing was added.
        bool addQuadCorners(const QuadCorner (&corners)[4], const QuadHeader& header, s32 sortValue);
        /// One sprite quad: four corners (top left, top right, bottom left, bottom right) in pixels with
        /// their texture coordinates (0 to 1 across the texture), the primitive key (the flag word), the
        /// texture set, the ARGB colour, the priority (-1 is 0, other negatives add nothing, above 4,095 is
        /// 4,095; a larger one lies further back) and the depth of every vertex.
        struct SpriteQuad {
            struct Corner {
                f32 x = 0, y = 0;
                f32 u = 0, v = 0;
            };
            Corner mCorner[4];
            u32 mKey = 0;
            u32 mTextureSet = 0;
            u32 mColour = 0;
            s32 mPriority = 0;
            f32 mDepth = 0;
        };
        /// The quad's texture coordinates are stored as texel words of the set's base texture, which the
        /// screen primitives read. False when nothing was added.
        bool addSpriteQuad(const SpriteQuad& quad);
        /// The view depth of a world point in depth-key units: at most 4,094.
        u32 depthKey(const ZeVector3& point) const;
        /// One screen line of ARGB `colour` with texture set `textureSet` (texture u 0 to 256); `depth` -1
        /// takes the depth key of `from`, other values are kept within 0 to 4,095. False when nothing was
        /// added.
        bool addLine(const ZeVector3& from, const ZeVector3& to, u32 colour, u32 textureSet, s32 depth);
        /// A caller's depth key: -1 becomes 0, above 4,094 becomes 4,095; other negatives refuse (-1).
        static s32 checkDepthKey(s32 key);
        /// A record of `vertexNum` vertices in the context's data area under the depth key, with its item;
        /// null when the vertex budget, the data area or the item share is exhausted.
        Record* allocVertices(u32 flags, u32 count, u32 vertexNum, u32 depthKey);
        /// The option words copied before primitives whose flags hold 0x2000 or 0x8000: a point-light
        /// record and a four-float occlusion probe.
        void setOptionWords(uintptr_t light, uintptr_t probe) {
            mOptionWord[0] = light;
            mOptionWord[1] = probe;
        }
        /// With 0x2000 or 0x8000 in `flags`, the option words copied into the data area; their offset.
        u32 pushOptionWords(u32 flags);
        void setTextures(rTexture* base, rTexture* normal, rTexture* mask);
        void setTextureSet(u32 id) { mTextureSet = id; }
        void setOptionWord(u32 index, uintptr_t word) { mOptionWord[index & 1] = word; }

        // Effect primitives: one record each, under the key rule of `primitiveKey`.
        /// A sprite's corner offsets from its position, in units of 4 texels (x right, y up; screen
        /// rectangles y down).
        struct Corners {
            s32 mLeft = 0, mRight = 0, mTop = 0, mBottom = 0;
        };
        /// The texels of a rectangle's corners: (u, v) of the top left, top right, bottom left and bottom
        /// right; flag 0x200000 mirrors u, 0x400000 mirrors v, 0x800000 turns the corners a quarter.
        struct CornerTexels {
            CornerTexels(const TexelRect& cell, u32 flags) {
                s32 uA = cell.u, uB = cell.u + cell.w, vA = cell.v, vB = cell.v + cell.h;
                if (flags & 0x200000) {
                    uA = cell.u + cell.w - 1;
                    uB = cell.u - 1;
                }
                if (flags & 0x400000) {
                    vA = cell.v + cell.h - 1;
                    vB = cell.v - 1;
                }
                const bool turned = (flags & 0x800000) != 0;
                u0 = s16(turned ? uB - 1 : uA);
                v0 = s16(vA);
                u1 = s16(uB);
                v1 = s16(turned ? vB : vA);
                u2 = s16(uA);
                v2 = s16(turned ? vA : vB);
                u3 = s16(turned ? uA + 1 : uB);
                v3 = s16(vB);
            }
            // Single values, not arrays: arrays here are staged on the stack and read back as vectors, which
            // stalls on every store before them.
            s16 u0, v0, u1, v1, u2, v2, u3, v3;
        };
        /// trunc(v) toward zero, saturated to 32 bits before its low bits are kept.
        static s32 truncSaturate(f32 v) {
            if (!(v > -2147483520.0f))
                return v != v ? 0 : INT32_MIN;
            return v < 2147483520.0f ? s32(v) : INT32_MAX;
        }
        /// trunc(view depth x depth scale) of a point, at most 4,094; negative behind the camera.
        s32 viewDepthKey(const ZeVector3& point) const;
        /// -1: the view depth of `first` (at most 4,094; negative refuses); a given key above 4,094 is
        /// 4,095; other negatives refuse. -1 when refused.
        s32 primitiveKey(s32 key, const ZeVector3& first) const;
        /// A record of `type` (the flag word's bits 0-4) with the batch's texture set or none; null when the
        /// key or the budget refuses it.
        Record* addRecord(u32 flags, u32 type, bool textured, u32 count, u32 vertexNum, s32 key,
                          const ZeVector3& first);
        /// A textured line strip of `n` >= 2 points (u and v x 4096 in t0.xy); `V` has `mPos`, `mColor`,
        /// `mU`, `mV` and `mWord`.
        template <class V>
        void addLineStrip(const V* points, u32 n, u8 byte, u32 flags, s16 word, s32 key);
        /// A camera-facing sprite of the cell, centred on `pos`.
        void addSprite(const ZeVector3& pos, u8 byte, const TexelRect& cell, u32 colour, s16 wordB, f32 scale,
                       f32 value, u32 flags, s16 wordC, s16 wordA, s32 key);
        /// The same hung from the pivot (texels from the cell's corner, y up).
        void addSpriteEx(const ZeVector3& pos, u8 byte, const TexelRect& cell, const s32 (&pivot)[2],
                         u32 colour, s16 wordB, f32 scale, f32 value, u32 flags, s16 wordC, s16 wordA,
                         s32 key);
        /// A sprite record of `type` (4 or 13) with the cell's corner texels (mirrored by flag bits 21 and
        /// 22, turned by 23) and the given corner offsets; the key is taken as given.
        Record* addSpriteRecord(u32 type, const ZeVector3& pos, u8 byte, const TexelRect& cell,
                                const Corners& corners, u32 colour, s16 wordA, s16 wordB, f32 scale, u8 value,
                                u32 flags, s16 wordC, s32 key);
        /// The same with the corner texels given (a draw reuses them while its cell and flags stay).
        Record* addSpriteTexels(u32 type, const ZeVector3& pos, u8 byte, const CornerTexels& texels,
                                const Corners& corners, u32 colour, s16 wordA, s16 wordB, f32 scale, u8 value,
                                u32 flags, s16 wordC, s32 key);
        /// The corner offsets of a sprite centred on its position, and of one hung from the pivot.
        static Corners centredCorners(const TexelRect& cell) {
            const s32 halfW = cell.w >> 3, halfH = cell.h >> 3;
            return {-halfW, halfW, halfH, -halfH};
        }
        static Corners pivotedCorners(const TexelRect& cell, const s32 (&pivot)[2]) {
            return {-pivot[0] / 4, (s32(cell.w) - pivot[0]) / 4, pivot[1] / 4, -(s32(cell.h) - pivot[1]) / 4};
        }
        /// The intensity byte of a sprite: trunc(value x 16).
        static u8 valueByte(f32 value) { return u8(truncSaturate(value * 16.0f)); }

        cTrans* getTrans() const { return mpTrans; }
        u32 getCount() const { return mCount; }
        u32 getCapacity() const { return mCapacity; }
        const Item* getItems() const { return mpItem; }
        u32 getTextureSet() const { return mTextureSet; }
        u32 getKeyBase() const { return mKeyBase; }
        u32 getOwnerTag() const { return mOwnerTag; }
        u32 getVertexBudget() const { return mVertexBudget; }
        const ZeVector4& getSortPlane() const { return mSortPlane; }
        /// The model last prepared, and the index of its material applied last (-1: none yet).
        const rModel* getModel() const { return mpModel; }
        void setModel(const rModel* model) { mpModel = model; }
        s32 getMaterial() const { return mMaterial; }
        void setMaterial(s32 material) { mMaterial = material; }

    private:
        friend class sPrim;

        u32 mCapacity = 0;
        u32 mCount = 0;
        Item* mpItem = nullptr;
        cTrans* mpTrans = nullptr;
        ZeVector4 mSortPlane;
        u32 mTextureSet = 0;
        u32 mKeyBase = 0;
        u32 mOwnerTag = 0;
        u32 mVertexBudget = 0;
        uintptr_t mOptionWord[2] = {};
        const rModel* mpModel = nullptr;  // the model last prepared, and its material applied last
        s32 mMaterial = -1;
    };

    /// ARGB to the vertex's colour word: bytes red, green, blue, alpha in Direct3D 10; the ARGB word itself
    /// (bytes blue, green, red, alpha) in Direct3D 9.
    static u32 packColour(u32 argb) {
#if ZE_DX10
        return (argb >> 16 & 0xFF) | (argb & 0xFF) << 16 | (argb & 0xFF00FF00);
#else
        return argb;
#endif
    }

    /// Counters of one conversion.
    struct Counts {
        u32 mDraws = 0, mDrawSplits = 0, mDepthSplits = 0, mStateChanges = 0, mTextureChanges = 0;
    };
    /// What a chunk's items are read with: the flag mask, the layer-7 threshold and the near-fog
    /// threshold.
    struct ChunkState {
        u32 mFlagMask = ~0u;
        u32 mLayer7Threshold = 0;
        u32 mFogLimit = 0;
    };

    static constexpr bool isSprite(u32 type) { return type == TypeSprite || type == TypeScreenSprite; }
    static constexpr bool isLineStrip(u32 type) {
        return type == TypeLineStrip || type == TypeScreenLineStrip;
    }
    static constexpr bool isTriangleStrip(u32 type) {
        return type == TypeTriangleStrip || type == 3 || type == TypeScreenTriangleStrip;
    }

    explicit sPrim(u32 capacity = 65536);
    ~sPrim() override;

    void registerProperties(ZePropertyList& list) override;

    /// Before the frame records: texture sets and snapshots cleared, the item store shared out.
    void resetFrame();
    /// The batch of the context's index, opened for drawing code `owner` in batch mode `mode`.
    Batch* begin(cTrans* trans, u32 mode, const void* owner);
    /// Mode 10 for kind 2, else 6.
    Batch* beginSimple(cTrans* trans, u32 kind, const void* owner) {
        return begin(trans, kind == 2 ? 10 : 6, owner);
    }
    /// The 1-based index of the set of three textures; 0 once the table is full.
    u32 getTextureSetId(rTexture* base, rTexture* normal, rTexture* mask);
    const TextureSet& getTextureSet(u32 id) const { return mTextureSet[id - 1]; }
    void setDepthBlend(f32 nearStart, f32 nearEnd, f32 farStart, f32 farEnd);
    /// The four depth-blend distances as they were set.
    ZeVector4 getDepthBlend() const { return {mNearStart, mNearEnd, mFarStart, mFarEnd}; }
    /// The distance beyond which effects draw reduced.
    u32 getReductionDist() const { return mReductionDist; }
    void setReductionDist(u32 dist) { mReductionDist = dist; }
    /// The flag word with its blend fields and feature bits 8-23 replaced, keeping bits 0-4.
    static u32 setPrimFlags(u32 flags, u32 source, u32 destination, u32 operation, u32 features);
    /// The blend code of a flag word's blend fields.
    static u32 blendCode(u32 flags);
    /// The blend variant of a flag word.
    static u32 blendVariant(u32 flags);

    /// Sorts, merges and converts every batch's items into draws; once per viewport, after its units.
    void flush(cTrans* trans);
#if ZE_DX10
    /// Converts one chunk of the merged list into a context; its counts.
    Counts convert(cTrans& trans, const sRender::SortItem* items, u32 num, u32 chunk);
#else
    /// Draws one chunk of the merged list into a context as merged indexed draws; its counts.
    Counts drawChunk(cTrans& trans, const sRender::SortItem* items, u32 num, u32 chunk);
    /// Copies `num` items' vertices and 16-bit indices (degenerate joins) into the context's dynamic
    /// memory and records their draw; false when nothing was drawn.
    bool writeMergedDraw(u32 type, cTrans& trans, const sRender::SortItem* items, u32 num, u32 vertexNum,
                         u32 indexNum);
    /// The blend word of a flag word's blend fields.
    static u32 setBlendWord(u32 flags);
#endif
    /// The chunk-wide parameters, technique key 0 and declaration; what the chunk's items are read with.
    ChunkState beginChunk(cTrans& trans);
    /// Binds the state of a run's flag word and texture set and selects its technique key.
    void setupBatchState(cTrans& trans, u32 flags, u32 textureSet);
    /// Applies the snapshot of a sub-scene to the context.
    void applySubSceneCamera(u32 slot, cTrans& trans);
    /// The depth word of a flag word.
    static u32 depthWord(u32 flags) {
        return (flags & FlagAlphaWrite) << 11 | ((flags & FlagNoDepthTest) ? 0u : 1u) |
               ((flags >> 12) & 1) << 1 | 0x05C842A0;
    }

    // Model primitives, recorded at once through a batch by the installed `cPrimModel`.
    /// Lights the batch's context with the lights of the group mask that reach the sphere (centre x, y, z,
    /// radius w), binds the depth texture and takes the model's index buffer when the model changes.
    void prepareLit(const ZeVector4& sphere, Batch* batch, const rModel* model, u32 mask);
    /// One primitive of the batch's model; the sort key it was recorded with (the context's key when
    /// nothing was recorded).
    u32 drawModel(const ZeMatrix& world, Batch* batch, u32 primitive, u32 colour, u8 colourScale,
                  u32 blendFlags, u32 count, const f32 (&uvScroll)[2]);
    /// The volume depth per lit draw count.
    f32 getVolumeScale() const { return mVolumeScale; }

    u32 getPrimNum() const { return mPrimNum; }
    u32 getDrawPrimitiveNum() const { return mDrawPrimitiveNum; }
    u32 getDrawSplitNum() const { return mDrawSplitNum; }
    u32 getDepthSplitNum() const { return mDepthSplitNum; }
    Batch& getBatch(u32 index) { return mBatch[index]; }
    const Snapshot& getSnapshot(u32 subScene) const { return mSnapshot[subScene]; }
    u32 getMergedNum(u32 index) const { return mMergedNum[index]; }
    const sRender::SortItem* getMerged(u32 index) const { return mpMerged[index]; }
    void setParallaxEnable(bool on) { mParallaxEnable = on; }
    void setTrans(bool on) { mTrans = on; }
    u32 getParameter(u32 param) const { return mParam[param]; }

    // The tool's canvas: screen quads of the debug font (system texture 4) or of a plain colour in a
    // mode-10 batch.
    bool beginScreen(cTrans* context, bool font) override;
    void addScreenQuad(const f32 (&rect)[4], u32 colour, u8 alpha, const u16 (&texels)[4]) override;
    s32 getScreenWidth() const override;
    s32 getScreenHeight() const override;

    /// The primitive system; set by the constructor, cleared by the destructor.
    static sPrim* spInstance;
    /// The header of the debug text and menu quads: source alpha over inverse source alpha.
    static Batch::QuadHeader sDefaultQuadHeader;

    /// The shader parameters the system finds or creates at construction, in this order.
    enum Param : u32 {
#define ZE_PRIM_PARAM_ENUM(name, ...) Param##name,
        ZE_PRIM_PARAMETERS(ZE_PRIM_PARAM_ENUM)
#undef ZE_PRIM_PARAM_ENUM
            ParamNum
    };

private:
#if ZE_DX10
    /// Copies a run's vertices and indices into the context's dynamic memory and records its draw; false
    /// when nothing was recorded.
    bool emit(cTrans& trans, const sRender::SortItem* items, u32 num, u32 vertexNum, u32 indexNum);
#endif
    static void sortBatch(void* batch, uintptr_t, uintptr_t scratch);
    static void convertChunk(void* prim, uintptr_t trans, uintptr_t chunk);

    // Counters of the frame.
    u32 mPrimNum = 0;
    u32 mDrawPrimitiveNum = 0;
    u32 mDrawSplitNum = 0;
    u32 mDepthSplitNum = 0;
    u32 mStateChangeNum = 0;
    u32 mTextureChangeNum = 0;
    f32 mNearStart = 256.0f, mNearEnd = 512.0f, mFarStart = 1024.0f, mFarEnd = 2048.0f;
    u32 mReductionDist = 2000;
    f32 mVolumeScale = 10.0f;
    f32 mParallaxScale = 1.0f;
    u32 mParallaxMinLoop = 4, mParallaxMaxLoop = 64;
    f32 mParallaxFadeStart = 800.0f, mParallaxFadeEnd = 1000.0f;
    bool mDynamicReductionControl = true;
    u32 mVolumeEnable = 1;
    bool mParallaxEnable = true;
    Snapshot mSnapshot[kSubSceneNum];
    Batch mBatch[kBatchNum];
    u32 mItemCapacity = 0;
    Item* mpItemStore = nullptr;
    sRender::SortItem* mpMerged[2] = {};  // per recording index
    u32 mMergedNum[2] = {};
    u32 mTechnique = 0;
    TextureSet mTextureSet[kTextureSetMax];
    std::atomic<u32> mTextureSetNum = 0;
    bool mTrans = true;
    cTrans::VertexDecl* mpDecl = nullptr;
    u32 mParam[ParamNum] = {};
    // The chunks of the flush being converted.
    struct Chunk {
        const sRender::SortItem* mpItems = nullptr;
        u32 mNum = 0;
        Counts mCounts;
    };
    Chunk mChunk[3 * kBatchNum];
    Batch* mpToolBatch = nullptr;  // the batch the canvas draws into
};

// The record adders run once per particle of an effect: inline, so that a draw loop computes what stays
// the same once and writes each record straight into the context's data area.

inline sPrim::Record* sPrim::Batch::allocVertices(u32 flags, u32 count, u32 vertexNum, u32 depthKey) {
    if (!mpTrans || mCount >= mCapacity || mpTrans->getUsed() > mVertexBudget)
        return nullptr;
    const u32 options = (flags & (FlagOcclusion | FlagLit)) ? pushOptionWords(flags) : 0;
    auto* record =
        static_cast<Record*>(mpTrans->allocData(u32(sizeof(Record)) + vertexNum * kVertexSize, 16));
    if (!record)
        return nullptr;
    record->mFlags = flags;
    record->mTextureSet = mTextureSet;
    record->mCount = count;
    record->mOptions = options;
    const u32 key = (depthKey > kDepthKeyMax + 1 ? kDepthKeyMax + 1 : depthKey) << 8 | (mOwnerTag & 0xFF) |
                    mKeyBase << 20;
    mpItem[mCount++] = {key, u32(reinterpret_cast<const u8*>(record) - mpTrans->getFrameBase())};
    return record;
}

inline s32 sPrim::Batch::primitiveKey(s32 key, const ZeVector3& first) const {
    if (key == -1) {
        const s32 d = viewDepthKey(first);
        return d < 0 ? -1 : d;
    }
    if (key < 0)
        return -1;
    return key > s32(kDepthKeyMax) ? s32(kDepthKeyMax) + 1 : key;
}

inline sPrim::Record* sPrim::Batch::addRecord(u32 flags, u32 type, bool textured, u32 count, u32 vertexNum,
                                              s32 key, const ZeVector3& first) {
    const s32 checked = primitiveKey(key, first);
    if (checked < 0)
        return nullptr;
    Record* record =
        allocVertices((flags & ~u32(FlagTypeMask)) | (type & FlagTypeMask), count, vertexNum, u32(checked));
    if (record && !textured)
        record->mTextureSet = 0;
    return record;
}

[[gnu::always_inline]] inline sPrim::Record*
sPrim::Batch::addSpriteTexels(u32 type, const ZeVector3& pos, u8 byte, const CornerTexels& texels,
                              const Corners& corners, u32 colour, s16 wordA, s16 wordB, f32 scale, u8 value,
                              u32 flags, s16 wordC, s32 key) {
    Record* record = addRecord(flags, type, true, 1, 4, key, pos);
    if (!record)
        return nullptr;
    // The vertices share all but their texels and corner offsets: each is written as four 8-byte words
    // (little-endian) built once.
    static_assert(std::endian::native == std::endian::little);
    u64 place;
    std::memcpy(&place, &pos.x, 8);
    u32 depth;
    std::memcpy(&depth, &pos.z, 4);
    const u64 shade = depth | u64(packColour(colour)) << 32;
    const u64 words = u64(u16(wordA)) << 32 | u64(u16(wordB)) << 48;
    const u64 options = u64(u16(s16(truncSaturate(scale * 256.0f)))) | u64(u16(wordC)) << 16 |
                        u64(value) << 48 | u64(byte) << 56;
    const auto corner = [&](Vertex& v, s16 u, s16 t, s32 x, s32 y) {
        const u64 word[4] = {place, shade, u64(u16(u)) | u64(u16(t)) << 16 | words,
                             options | u64(u8(x + 128)) << 32 | u64(u8(y + 128)) << 40};
        std::memcpy(&v, word, sizeof(word));
    };
    Vertex* v = record->getVertices();
    corner(v[0], texels.u0, texels.v0, corners.mLeft, corners.mTop);
    corner(v[1], texels.u1, texels.v1, corners.mRight, corners.mTop);
    corner(v[2], texels.u2, texels.v2, corners.mLeft, corners.mBottom);
    corner(v[3], texels.u3, texels.v3, corners.mRight, corners.mBottom);
    return record;
}

[[gnu::always_inline]] inline sPrim::Record*
sPrim::Batch::addSpriteRecord(u32 type, const ZeVector3& pos, u8 byte, const TexelRect& cell,
                              const Corners& corners, u32 colour, s16 wordA, s16 wordB, f32 scale, u8 value,
                              u32 flags, s16 wordC, s32 key) {
    return addSpriteTexels(type, pos, byte, CornerTexels(cell, flags), corners, colour, wordA, wordB, scale,
                           value, flags, wordC, key);
}

[[gnu::always_inline]] inline void sPrim::Batch::addSprite(const ZeVector3& pos, u8 byte,
                                                           const TexelRect& cell, u32 colour, s16 wordB,
                                                           f32 scale, f32 value, u32 flags, s16 wordC,
                                                           s16 wordA, s32 key) {
    addSpriteRecord(TypeSprite, pos, byte, cell, centredCorners(cell), colour, wordA, wordB, scale,
                    valueByte(value), flags, wordC, key);
}

[[gnu::always_inline]] inline void sPrim::Batch::addSpriteEx(const ZeVector3& pos, u8 byte,
                                                             const TexelRect& cell, const s32 (&pivot)[2],
                                                             u32 colour, s16 wordB, f32 scale, f32 value,
                                                             u32 flags, s16 wordC, s16 wordA, s32 key) {
    addSpriteRecord(TypeSprite, pos, byte, cell, pivotedCorners(cell, pivot), colour, wordA, wordB, scale,
                    valueByte(value), flags, wordC, key);
}

template <class V>
void sPrim::Batch::addLineStrip(const V* points, u32 n, u8 byte, u32 flags, s16 word, s32 key) {
    if (n < 2)
        return;
    Record* record = addRecord(flags, TypeLineStrip, true, n, n, key, points[0].mPos);
    if (!record)
        return;
    Vertex* v = record->getVertices();
    for (u32 i = 0; i < n; ++i) {
        const V& p = points[i];
        v[i].x = p.mPos.x;
        v[i].y = p.mPos.y;
        v[i].z = p.mPos.z;
        v[i].mColour = packColour(p.mColor);
        v[i].mUV[0] = s16(s32(p.mU * 4096.0f));
        v[i].mUV[1] = s16(s32(p.mV * 4096.0f));
        v[i].mUV[2] = word;
        v[i].mUV[3] = p.mWord;
        v[i].mExtra[3] = byte;
    }
}

/// The overlap of two rectangles into `a`; an empty overlap has zero x (or y) values.
void intersectRect(cTrans::Rect& a, const cTrans::Rect& b);
/// A record of a named list: its name and its ordering word.
struct ZeNamedEntry {
    const char* mpName = nullptr;
    u32 mOrder = 0;
};
/// Order of two records by their ordering word, then by their names without case; null sorts first and
/// equal pointers are equal.
s32 compareNamedEntries(const ZeNamedEntry* a, const ZeNamedEntry* b);
