#pragma once
// The model file ("MOD", versions 153 and 152) and the tables it fills: the skeleton with its bind matrices,
// joint-number map and skinning palettes, the parts' level-of-detail centres, the materials, the primitives
// with their bound records. The reader moves forward only and checks every count, offset and index before
// it allocates or hands out anything; textures, techniques and device buffers come from the resource that
// holds the tables.
#include "ZeMatrix.h"

class ZeStream;
class cResource;

class cModelData {
public:
    static constexpr u32 kMagic = 0x00444F4D;  // "MOD" + 0
    static constexpr u16 kVersion = 153;
    static constexpr u16 kVersionOld = 152;  // palette indices in the primitives' flag byte
    static constexpr u32 kHeaderSize = 144;
    static constexpr u32 kJointMapSize = 256;
    static constexpr u32 kJointMax = 255;  // joint indices are bytes; 0xFF names none
    static constexpr u32 kPaletteMax = 64;
    static constexpr u32 kPaletteMaxOld = 16;
    static constexpr u32 kPaletteJointMax = 32;
    static constexpr u32 kTextureMax = 1024;
    static constexpr u32 kPartMax = 512;
    static constexpr u32 kNoJoint = 0xFF;
    static constexpr u32 kReadBufferSize = 0x10000;
    static constexpr u32 kIndexBlock = 2;  // the block number of the indices; 0 and 1 are the vertex data

    /// The file header.
    struct Header {
        u32 mMagic;
        u16 mVersion;
        u16 mJointNum;
        u16 mPrimitiveNum;
        u16 mMaterialNum;
        u32 mVertexNum;
        u32 mIndexNum;
        u32 mPolygonNum;
        u32 mVertexSize[2];
        u32 mTextureNum;
        u32 mPartLodNum;
        u32 mPaletteNum;
        u32 mJointOffset;
        u32 mPartLodOffset;
        u32 mTextureOffset;
        u32 mPrimitiveOffset;
        u32 mVertexOffset[2];
        u32 mIndexOffset;
        u32 mUnused0[2];
        f32 mSphere[4];
        f32 mBoxMin[3];
        u32 mUnused1;
        f32 mBoxMax[3];
        u32 mUnused2;
        s32 mNearLod;
        s32 mFarLod;
        u32 mLightGroup;
        u32 mUnused3;
    };
    static_assert(sizeof(Header) == kHeaderSize);

    struct Joint {
        u8 mNo;
        u8 mParent;  // joint index; 0xFF = the model
        u8 mSymmetry;
        u8 mUnused;
        f32 mRadius;
        f32 mLength;
        f32 mOffset[3];  // from the parent
    };
    static_assert(sizeof(Joint) == 24);

    struct Palette {
        u32 mJointNum;                // at most 32
        u8 mJoint[kPaletteJointMax];  // joint indices, the first mJointNum used
    };
    static_assert(sizeof(Palette) == 36);

    struct PartLod {
        u32 mPart;
        u32 mUnused0[3];
        f32 mCenter[3];  // model space
        u32 mUnused1;
    };
    static_assert(sizeof(PartLod) == 32);

    /// The ten texture slots of a material, in the order of `getMaterialTexture`.
    enum TextureSlot : u32 {
        SlotBase,
        SlotNormal,
        SlotMask,
        SlotLight,
        SlotShadow,
        SlotDetail,  // the additional map unless pipeline digit d is 2
        SlotEnvironment,
        SlotModel,  // referenced by the model, not given to unit materials
        SlotOcclusion,
        SlotGloss,
        kTextureSlotNum,
    };

    /// A material as the file holds it; the technique, pipeline and declaration words are rewritten at
    /// load, the texture words keep their 1-based indices (0 = none).
    struct Material {
        /// Kind bits of `mFlags` (bits 2-13); each gives the material a Type at load.
        enum Kind : u32 {
            KindStretchOnly = 0x4,
            KindAlphaTest = 0x20,
            KindOpaque = 0x40,
            KindBlend = 0x80,
            KindBlendAlphaTest = 0x100,
        };
        static constexpr u32 kKindShift = 2;
        u32 mFlags;          // bit 0 fog, 1 depth write, 2-13 kind, 14-21 id, 22-24 environment bias,
                             // 27-29 vertex kind, 30 UV offset
        u32 mPipelineWord;   // digits a (bits 22-25), b (18-21), c (14-17), d (10-13), e (6-9), f (0-3)
        u32 mTechnique;      // the file's technique hash; after load the shader system's technique index
        u32 mPipeline;       // after load: (800a + 100b + 20c + 5d + e) x 7 + f
        u32 mStreamOutDecl;  // after load: declaration number of the stream-out input
        u32 mDrawDecl;       // after load: declaration number for drawing
        u32 mTexture[9];     // base, normal, mask, light, shadow, detail, environment, model, occlusion
        f32 mBaseMapAlpha;
        f32 mFresnelFactor;
        f32 mFresnelBias;
        f32 mSpecularPow;
        f32 mEnvMapPower;
        f32 mLightMapFactor[3];
        u32 mUnused0;
        f32 mDetailPower;
        f32 mDetailWrap;
        u32 mUnused1;
        f32 mAmbientOccBias;
        u32 mUnused2[4];
        f32 mParallaxFactor[2];
        f32 mNormalMapSign;  // negative: flipped
        u32 mUnused3;
        u32 mBlend;     // 0x02A20225, 0x02A20265: blend modes 1 and 2
        u32 mAlphaRef;  // low byte
        u32 mUnused4;
        u32 mGlossMap;

        u32 getVertexKind() const { return (mFlags >> 27) & 7; }
        /// Texture index of a slot.
        u32 getTextureIndex(u32 slot) const { return slot == SlotGloss ? mGlossMap : mTexture[slot]; }
    };
    static_assert(sizeof(Material) == 160);

    struct Primitive {
        u16 mPart;
        u16 mMaterial;
        u8 mEnable;
        u8 mLodMask;     // bit 0 near, 1 middle, 2 far
        u8 mSortOffset;  // bits 0-6
        u8 mReserved0;
        u8 mStride[2];  // of vertex data 1 and 2
        u8 mBatch;      // bit 0: the vertex range continues the previous primitive's
        enum Flag : u8 {
            FlagShapeTextures = 0x1,
            FlagCastsShadow = 0x20,
            FlagReceivesShadow = 0x40,
            FlagSortSphere = 0x80,  // sorts by its first bound record's centre
        };
        u8 mFlags;  // bit 0 shape textures, 5 casts and 6 receives shadows, 7 own sort sphere;
                    // version 152: bits 1-4 the palette index
        u16 mReserved1;
        u16 mLastVertex;
        u32 mReserved2;
        u32 mVertexOffset[2];  // bytes into vertex data 1 and 2
        u32 mFirstIndex;
        u32 mIndexNum;  // drawn as a triangle strip
        s32 mBaseVertex;
        u8 mStreamOutDecl;  // after load: the material's declaration numbers
        u8 mDrawDecl;
        u16 mFirstVertex;
        u8 mBoundNum;
        u8 mPalette;
        u16 mReserved3;
        u32 mBoundWord;  // as read; the first bound record is `getPrimitiveBounds`
    };
    static_assert(sizeof(Primitive) == 52);

    struct Bound {
        u32 mJoint;  // joint index; unused by models without joints
        u32 mUnused0[3];
        f32 mSphere[4];
        f32 mMin[3];
        u32 mUnused1;
        f32 mMax[3];
        u32 mUnused2;
        f32 mObb[4][4];  // rows: the three axes and the centre
        f32 mExtent[3];
        u32 mUnused3;
    };
    static_assert(sizeof(Bound) == 144);

    /// The declaration pair (stream-out input, drawing) of a vertex kind; false for kinds 6 and 7.
    static bool getDeclarations(u32 vertexKind, u32 pipelineWord, u32& streamOut, u32& draw);
    /// The pipeline index of a pipeline word's six digits.
    static u32 pipelineIndex(u32 pipelineWord);

    /// Index of the first primitive with that part number; 0 when none.
    u32 findPrimitive(u32 part) const;

    u32 getJointNum() const { return mJointNum; }
    const Joint* getJoints() const { return mpJoint; }
    const ZeMatrix* getLocalMatrices() const { return mpLocalMatrix; }
    const ZeMatrix* getInverseMatrices() const { return mpInverseMatrix; }
    const u8* getJointMap() const { return mJointMap; }
    u32 getPaletteNum() const { return mPaletteNum; }
    const Palette* getPalettes() const { return mpPalette; }
    u32 getPartLodNum() const { return mPartLodNum; }
    const PartLod* getPartLods() const { return mpPartLod; }
    u32 getMaterialNum() const { return mMaterialNum; }
    const Material* getMaterials() const { return mpMaterial; }
    u32 getPrimitiveNum() const { return mPrimitiveNum; }
    const Primitive* getPrimitives() const { return mpPrimitive; }
    /// The first of the primitive's bound records (it owns `mBoundNum` of them in turn).
    const Bound* getPrimitiveBounds(u32 primitive) const;
    u32 getBoundNum() const { return mBoundNum; }
    u32 getPolygonNum() const { return mPolygonNum; }
    u32 getVertexNum() const { return mVertexNum; }
    u32 getIndexNum() const { return mIndexNum; }
    u32 getVertexSize(u32 stream) const { return mVertexSize[stream]; }
    const ZeVector4& getSphere() const { return mSphere; }
    const ZeVector3& getBoxMin() const { return mBoxMin; }
    const ZeVector3& getBoxMax() const { return mBoxMax; }
    s32 getNearLod() const { return mNearLod; }
    s32 getFarLod() const { return mFarLod; }
    u32 getLightGroup() const { return mLightGroup; }
    /// Box maximum - minimum and the minimum, w 0: the positions' dequantisation scale and offset.
    const ZeVector4& getBoxSize() const { return mBoxSize; }
    const ZeVector4& getBoxOrigin() const { return mBoxOrigin; }

protected:
    cModelData();
    virtual ~cModelData();
    cModelData(const cModelData&) = delete;
    cModelData& operator=(const cModelData&) = delete;

    /// Reads a model file from the stream's position. False without a message for another magic or
    /// version; false with `path` and the byte offset in a debug line for a count, offset or index outside
    /// what the file and the tables hold, or when a hook fails. After a failure the caller gives back
    /// what the hooks made and frees the tables.
    bool readModel(ZeStream& stream, const char* path);
    /// Gives back the texture references the materials hold.
    void releaseTextures();
    /// Frees every table and clears the counts.
    void freeTables();
    /// The texture of a material's slot, or null.
    cResource* getTexture(u32 material, u32 slot) const;

    /// Whether a load can make what the hooks make; its reason when not.
    virtual const char* whyNotLoadable() const = 0;
    /// The texture of a name with a reference for the caller, or null.
    virtual cResource* takeTexture(const char* name) = 0;
    /// Replaces every material's technique hash by its technique index; false (nothing replaced) when the
    /// techniques do not fit.
    virtual bool resolveTechniques(Material* materials, u32 num) = 0;
    /// Where a block of the file is read from: the model reader at the block's offset.
    class BlockSource {
    public:
        /// Copies the next `size` bytes of the file; false when it ends first.
        virtual bool read(void* destination, u32 size) = 0;

    protected:
        ~BlockSource() = default;
    };
    /// Reads block `block` (0 and 1 the vertex data, 2 the indices) of `size` bytes from `source` into what
    /// holds it; the default reads it into a temporary copy for `createVertexBuffer` / `createIndexBuffer`.
    /// False when the source ends first or nothing can hold the block.
    virtual bool readBlock(u32 block, u32 size, BlockSource& source);
    /// Holds a stream of vertex data or the indices; the data are the caller's.
    virtual void createVertexBuffer(u32, const void*, u32) {}
    virtual void createIndexBuffer(const void*, u32) {}

    Joint* mpJoint = nullptr;
    u32 mJointNum = 0;
    ZeMatrix* mpLocalMatrix = nullptr;
    ZeMatrix* mpInverseMatrix = nullptr;
    Primitive* mpPrimitive = nullptr;
    u32 mPrimitiveNum = 0;
    Material* mpMaterial = nullptr;
    Bound* mpBound = nullptr;
    u32 mBoundNum = 0;
    Palette* mpPalette = nullptr;
    u32 mPaletteNum = 0;
    u32 mMaterialNum = 0;
    u32 mPolygonNum = 0;
    u32 mVertexNum = 0;
    u32 mIndexNum = 0;
    u32 mPartLodNum = 0;
    PartLod* mpPartLod = nullptr;
    u32 mVertexSize[2] = {};
    ZeVector4 mSphere;
    ZeVector3 mBoxMin;
    ZeVector3 mBoxMax;
    s32 mNearLod = 0;
    s32 mFarLod = 0;
    u32 mLightGroup = 0;
    ZeVector4 mBoxSize;
    ZeVector4 mBoxOrigin;
    u8 mJointMap[kJointMapSize];
    cResource** mppMaterialTexture = nullptr;  // mMaterialNum x 10, each holding a reference
    u32* mpFirstBound = nullptr;               // per primitive, into the bound records

private:
    class Reader;
};
