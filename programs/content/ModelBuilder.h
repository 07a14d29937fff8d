#pragma once
// Lays out model files ("MOD", versions 153 and 152) from a small description: joints, palettes, part-LOD
// records, texture names, materials, primitives with their bound records, vertex and index bytes, with a
// chosen gap of zero bytes before each section.
#include "cModelData.h"

#include <cstring>
#include <string>
#include <vector>

struct ModelDesc {
    /// The sections in file order; `mGap` holds the zero bytes written before each.
    enum Section : u32 {
        SecJoint,
        SecPartLod,
        SecTexture,
        SecPrimitive,
        SecVertex1,
        SecVertex2,
        SecIndex,
        kSectionNum
    };

    ModelDesc() { std::memset(mJointMap, 0xFF, sizeof(mJointMap)); }

    u16 mVersion = cModelData::kVersion;
    std::vector<cModelData::Joint> mJoints;
    std::vector<ZeMatrix> mLocal;    // one per joint
    std::vector<ZeMatrix> mInverse;  // one per joint
    u8 mJointMap[cModelData::kJointMapSize];
    std::vector<cModelData::Palette> mPalettes;
    std::vector<cModelData::PartLod> mPartLods;
    std::vector<std::string> mTextures;
    std::vector<cModelData::Material> mMaterials;
    std::vector<cModelData::Primitive> mPrimitives;
    std::vector<cModelData::Bound> mBounds;
    std::vector<u8> mVertex[2];
    std::vector<u16> mIndices;
    u32 mVertexNum = 0;
    u32 mPolygonNum = 0;
    f32 mSphere[4] = {};
    f32 mBoxMin[3] = {};
    f32 mBoxMax[3] = {};
    s32 mNearLod = 0;
    s32 mFarLod = 0;
    u32 mLightGroup = 0;
    u32 mGap[kSectionNum] = {};
    bool mHasBoundCount = true;  // false: the file ends after the primitive table
};

/// A joint record: number, parent index, mirror index, offset from the parent, length and bound radius.
inline cModelData::Joint modelJoint(u8 no, u8 parent, u8 symmetry, const ZeVector3& offset, f32 length,
                                    f32 radius = 0.0f) {
    cModelData::Joint j = {};
    j.mNo = no;
    j.mParent = parent;
    j.mSymmetry = symmetry;
    j.mLength = length;
    j.mRadius = radius;
    j.mOffset[0] = offset.x;
    j.mOffset[1] = offset.y;
    j.mOffset[2] = offset.z;
    return j;
}

/// Joint `no` appended to `d` under the parent index `parent` without a mirror, its bind pose `offset` from
/// the parent, an identity inverse, and its number mapped to its index.
inline void addPosedJoint(ModelDesc& d, u8 no, u8 parent, const ZeVector3& offset, f32 length, f32 radius) {
    d.mJointMap[no] = u8(d.mJoints.size());
    d.mJoints.push_back(modelJoint(no, parent, 0xFF, offset, length, radius));
    ZeMatrix local = ZeMatrix::identity();
    local.setRow(3, offset, 1.0f);
    d.mLocal.push_back(local);
    d.mInverse.push_back(ZeMatrix::identity());
}

/// The file's header as `buildModel` writes it for the description.
inline cModelData::Header modelHeader(const ModelDesc& d) {
    cModelData::Header h = {};
    h.mMagic = cModelData::kMagic;
    h.mVersion = d.mVersion;
    h.mJointNum = u16(d.mJoints.size());
    h.mPrimitiveNum = u16(d.mPrimitives.size());
    h.mMaterialNum = u16(d.mMaterials.size());
    h.mVertexNum = d.mVertexNum;
    h.mIndexNum = u32(d.mIndices.size());
    h.mPolygonNum = d.mPolygonNum;
    h.mVertexSize[0] = u32(d.mVertex[0].size());
    h.mVertexSize[1] = u32(d.mVertex[1].size());
    h.mTextureNum = u32(d.mTextures.size());
    h.mPartLodNum = u32(d.mPartLods.size());
    h.mPaletteNum = u32(d.mPalettes.size());
    std::memcpy(h.mSphere, d.mSphere, sizeof(h.mSphere));
    std::memcpy(h.mBoxMin, d.mBoxMin, sizeof(h.mBoxMin));
    std::memcpy(h.mBoxMax, d.mBoxMax, sizeof(h.mBoxMax));
    h.mNearLod = d.mNearLod;
    h.mFarLod = d.mFarLod;
    h.mLightGroup = d.mLightGroup;
    return h;
}

inline std::string buildModel(const ModelDesc& d) {
    cModelData::Header h = modelHeader(d);
    std::string body;
    auto put = [&body](const void* bytes, size_t size) {
        body.append(static_cast<const char*>(bytes), size);
    };
    auto putAll = [&put](const auto& items) {
        if (!items.empty())
            put(items.data(), items.size() * sizeof(items[0]));
    };
    // Each section starts after its gap; its offset is where it starts.
    auto begin = [&](ModelDesc::Section section) {
        body.append(d.mGap[section], '\0');
        return u32(cModelData::kHeaderSize + body.size());
    };
    if (!d.mJoints.empty()) {
        h.mJointOffset = begin(ModelDesc::SecJoint);
        putAll(d.mJoints);
        putAll(d.mLocal);
        putAll(d.mInverse);
        put(d.mJointMap, sizeof(d.mJointMap));
        putAll(d.mPalettes);
    }
    if (!d.mPartLods.empty()) {
        h.mPartLodOffset = begin(ModelDesc::SecPartLod);
        putAll(d.mPartLods);
    }
    h.mTextureOffset = begin(ModelDesc::SecTexture);
    for (const std::string& name : d.mTextures) {
        std::string field = name;
        field.resize(64, '\0');
        body += field;
    }
    putAll(d.mMaterials);
    h.mPrimitiveOffset = begin(ModelDesc::SecPrimitive);
    putAll(d.mPrimitives);
    if (d.mHasBoundCount) {
        const u32 boundNum = u32(d.mBounds.size());
        put(&boundNum, 4);
        putAll(d.mBounds);
    }
    for (u32 s = 0; s < 2; ++s) {
        if (!d.mVertex[s].empty()) {
            h.mVertexOffset[s] = begin(ModelDesc::Section(ModelDesc::SecVertex1 + s));
            putAll(d.mVertex[s]);
        }
    }
    if (!d.mIndices.empty()) {
        h.mIndexOffset = begin(ModelDesc::SecIndex);
        putAll(d.mIndices);
    }
    std::string file(reinterpret_cast<const char*>(&h), sizeof(h));
    return file + body;
}

/// A material record with the given technique hash, pipeline word, vertex kind and texture indices (base,
/// normal, mask, light, shadow, detail, environment, model, occlusion, gloss).
inline cModelData::Material modelMaterial(u32 technique, u32 pipelineWord, u32 vertexKind,
                                          std::initializer_list<u32> textures = {}) {
    cModelData::Material m = {};
    m.mFlags = 0x3 | vertexKind << 27;
    m.mPipelineWord = pipelineWord;
    m.mTechnique = technique;
    u32 slot = 0;
    for (u32 index : textures) {
        if (slot == cModelData::SlotGloss)
            m.mGlossMap = index;
        else
            m.mTexture[slot] = index;
        ++slot;
    }
    m.mFresnelFactor = 0.5f;
    m.mNormalMapSign = -1.0f;
    m.mBlend = 0x02A20225;
    return m;
}

/// A primitive of a part and material over an index range and a vertex range.
inline cModelData::Primitive modelPrimitive(u16 part, u16 material, u32 firstIndex, u32 indexNum,
                                            u16 firstVertex, u16 lastVertex, u8 boundNum = 0) {
    cModelData::Primitive p = {};
    p.mPart = part;
    p.mMaterial = material;
    p.mEnable = 1;
    p.mLodMask = 7;
    p.mStride[0] = 32;
    p.mBatch = 0xFF;
    p.mFirstIndex = firstIndex;
    p.mIndexNum = indexNum;
    p.mFirstVertex = firstVertex;
    p.mLastVertex = lastVertex;
    p.mBoundNum = boundNum;
    return p;
}
