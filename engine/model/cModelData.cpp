#include "cModelData.h"

#include "ModelStream.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "cResource.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr u32 kNameSize = 64;

template <class T>
T* allocTable(u32 count) {
    return count ? static_cast<T*>(zeAlloc(ZeHeapSlot::Resource, size_t(count) * sizeof(T), 16)) : nullptr;
}

template <class T>
void freeTable(T*& table) {
    zeFreeAndClear(table);
}

}  // namespace

/// One load: the forward-only reader over the file, the checks of every count, offset and index, and
/// the texture references the names take until the materials hold theirs.
class cModelData::Reader {
public:
    Reader(cModelData& model, ZeStream& stream, const char* path)
        : mModel(model), mReader(stream, kReadBufferSize), mpPath(path) {
        mStart = stream.tell();
        const u32 size = stream.getSize();
        mFileSize = size > mStart ? size - mStart : 0;
    }
    ~Reader() { releaseNames(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool run();

private:
    /// Section sizes by the header's counts, checked against the file in file order.
    bool checkLayout();
    bool readJoints();
    bool readTextures();
    bool readMaterials();
    bool readPrimitives();
    bool readVertexData(u32 stream);
    bool readIndices();
    /// Hands block `block` at the reader's position to the model.
    bool readBlock(u32 block, u32 size);
    /// Gives back the references the texture names took.
    void releaseNames();

    bool fail(u32 offset, const char* reason) const { return fileRefused("rModel", mpPath, offset, reason); }
    u32 position() { return mReader.tell() - mStart; }
    /// Moves forward to a section's offset; `field` is the header field that gives it.
    bool skipTo(u32 field, u32 offset) {
        const u32 at = position();
        if (offset < at)
            return fail(field, "a section starts before the end of the one before it");
        mReader.skip(offset - at);
        return position() == offset || fail(at, "the file ends before a section");
    }
    bool read(void* destination, u64 size) {
        const u32 at = position();
        return (size == 0 || readExact(mReader, destination, u32(size))) || fail(at, "the file is cut short");
    }

    cModelData& mModel;
    ZeStreamReader mReader;
    const char* mpPath;
    Header mHeader = {};
    u32 mStart = 0;
    u32 mFileSize = 0;
    cResource** mppName = nullptr;  // one per texture name, from the "Temp" heap
    u32 mNameNum = 0;
};

// Reads the whole model file in the order its blocks lie: header checks and layout first, then the tables
// sized from the header, then joints, part LODs, textures, materials, primitives, the two vertex blocks
// and the indices. A file that is not a model (no magic, or a version it cannot be) is refused without a
// report. Texture names are released once the materials hold their textures.
bool cModelData::Reader::run() {
    if (mFileSize < kHeaderSize) {
        const u32 magic = mReader.readU32();
        return mFileSize < 4 || magic != kMagic ? false : fail(mFileSize, "the header is cut short");
    }
    if (!read(&mHeader, kHeaderSize))
        return false;
    const Header& h = mHeader;
    const bool isOld = h.mVersion == kVersionOld;
    if (h.mMagic != kMagic || (h.mVersion != kVersion && !(isOld && h.mPaletteNum <= kPaletteMaxOld)))
        return false;
    if (const char* why = mModel.whyNotLoadable())
        return fail(0, why);
    if (h.mJointNum > kJointMax)
        return fail(offsetof(Header, mJointNum), "more than 255 joints");
    if (h.mPaletteNum > kPaletteMax || (h.mJointNum == 0 && h.mPaletteNum != 0))
        return fail(offsetof(Header, mPaletteNum), "more than 64 palettes, or palettes without joints");
    if (h.mTextureNum > kTextureMax)
        return fail(offsetof(Header, mTextureNum), "more than 1,024 texture names");
    if (!checkLayout())
        return false;

    // Tables from the header's counts.
    cModelData& m = mModel;
    m.mJointNum = h.mJointNum;
    m.mPaletteNum = h.mPaletteNum;
    m.mPartLodNum = h.mPartLodNum;
    m.mMaterialNum = h.mMaterialNum;
    m.mPrimitiveNum = h.mPrimitiveNum;
    m.mpJoint = allocTable<Joint>(m.mJointNum);
    m.mpLocalMatrix = allocTable<ZeMatrix>(m.mJointNum);
    m.mpInverseMatrix = allocTable<ZeMatrix>(m.mJointNum);
    m.mpPalette = allocTable<Palette>(m.mPaletteNum);
    m.mpPartLod = allocTable<PartLod>(m.mPartLodNum);
    m.mpMaterial = allocTable<Material>(m.mMaterialNum);
    m.mppMaterialTexture = allocTable<cResource*>(m.mMaterialNum * kTextureSlotNum);
    m.mpPrimitive = allocTable<Primitive>(m.mPrimitiveNum);
    m.mpFirstBound = allocTable<u32>(m.mPrimitiveNum);
    if ((m.mJointNum && (!m.mpJoint || !m.mpLocalMatrix || !m.mpInverseMatrix)) ||
        (m.mPaletteNum && !m.mpPalette) || (m.mPartLodNum && !m.mpPartLod) ||
        (m.mMaterialNum && (!m.mpMaterial || !m.mppMaterialTexture)) ||
        (m.mPrimitiveNum && (!m.mpPrimitive || !m.mpFirstBound)))
        return fail(0, "no room for the model's tables");
    if (m.mppMaterialTexture)
        std::memset(m.mppMaterialTexture, 0, size_t(m.mMaterialNum) * kTextureSlotNum * sizeof(cResource*));
    // The model's totals and bounds as the header gives them.
    m.mPolygonNum = h.mPolygonNum;
    m.mVertexNum = h.mVertexNum;
    m.mIndexNum = h.mIndexNum;
    m.mSphere = {h.mSphere[0], h.mSphere[1], h.mSphere[2], h.mSphere[3]};
    m.mBoxMin = {h.mBoxMin[0], h.mBoxMin[1], h.mBoxMin[2]};
    m.mBoxMax = {h.mBoxMax[0], h.mBoxMax[1], h.mBoxMax[2]};
    m.mNearLod = h.mNearLod;
    m.mFarLod = h.mFarLod;
    m.mLightGroup = h.mLightGroup;
    m.mBoxSize = {h.mBoxMax[0] - h.mBoxMin[0], h.mBoxMax[1] - h.mBoxMin[1], h.mBoxMax[2] - h.mBoxMin[2],
                  0.0f};
    m.mBoxOrigin = {h.mBoxMin[0], h.mBoxMin[1], h.mBoxMin[2], 0.0f};

    if (h.mJointNum && !readJoints())
        return false;
    if (h.mPartLodNum && (!skipTo(offsetof(Header, mPartLodOffset), h.mPartLodOffset) ||
                          !read(m.mpPartLod, u64(h.mPartLodNum) * sizeof(PartLod))))
        return false;
    if (!readTextures() || !readMaterials())
        return false;
    releaseNames();
    return readPrimitives() && readVertexData(0) && readVertexData(1) && readIndices();
}

bool cModelData::Reader::checkLayout() {
    const Header& h = mHeader;
    struct Section {
        u32 mField;  // the header field of its offset
        u32 mOffset;
        u64 mSize;
        bool mIsPresent;
    } const sections[] = {
        {offsetof(Header, mJointOffset), h.mJointOffset,
         u64(h.mJointNum) * (sizeof(Joint) + 2 * sizeof(ZeMatrix)) + kJointMapSize +
             u64(h.mPaletteNum) * sizeof(Palette),
         h.mJointNum != 0},
        {offsetof(Header, mPartLodOffset), h.mPartLodOffset, u64(h.mPartLodNum) * sizeof(PartLod),
         h.mPartLodNum != 0},
        {offsetof(Header, mTextureOffset), h.mTextureOffset,
         u64(h.mTextureNum) * kNameSize + u64(h.mMaterialNum) * sizeof(Material), true},
        {offsetof(Header, mPrimitiveOffset), h.mPrimitiveOffset, u64(h.mPrimitiveNum) * sizeof(Primitive),
         true},
        {offsetof(Header, mVertexOffset), h.mVertexOffset[0], h.mVertexSize[0], h.mVertexSize[0] != 0},
        {offsetof(Header, mVertexOffset) + 4, h.mVertexOffset[1], h.mVertexSize[1], h.mVertexSize[1] != 0},
        {offsetof(Header, mIndexOffset), h.mIndexOffset, u64(h.mIndexNum) * 2, h.mIndexNum != 0},
    };
    u64 end = kHeaderSize;
    for (const Section& section : sections) {
        if (!section.mIsPresent)
            continue;
        if (section.mOffset < end)
            return fail(section.mField, "a section starts before the end of the one before it");
        end = u64(section.mOffset) + section.mSize;
        if (end > mFileSize)
            return fail(section.mField, "a section runs past the end of the file");
    }
    return true;
}

// The joint block: joints, local and inverse matrices, the joint map and the palettes, each index
// checked against the joint count.
bool cModelData::Reader::readJoints() {
    cModelData& m = mModel;
    const u32 joints = m.mJointNum;
    if (!skipTo(offsetof(Header, mJointOffset), mHeader.mJointOffset))
        return false;
    const u32 base = position();
    if (!read(m.mpJoint, u64(joints) * sizeof(Joint)) ||
        !read(m.mpLocalMatrix, u64(joints) * sizeof(ZeMatrix)) ||
        !read(m.mpInverseMatrix, u64(joints) * sizeof(ZeMatrix)) || !read(m.mJointMap, kJointMapSize) ||
        !read(m.mpPalette, u64(m.mPaletteNum) * sizeof(Palette)))
        return false;
    for (u32 i = 0; i < joints; ++i) {
        if (m.mpJoint[i].mParent != kNoJoint && m.mpJoint[i].mParent >= joints)
            return fail(base + i * u32(sizeof(Joint)) + 1, "a parent joint index past the joints");
    }
    const u32 mapAt = base + joints * u32(sizeof(Joint) + 2 * sizeof(ZeMatrix));
    for (u32 i = 0; i < kJointMapSize; ++i) {
        if (m.mJointMap[i] != kNoJoint && m.mJointMap[i] >= joints)
            return fail(mapAt + i, "a joint number mapped past the joints");
    }
    for (u32 p = 0; p < m.mPaletteNum; ++p) {
        const Palette& palette = m.mpPalette[p];
        const u32 at = mapAt + kJointMapSize + p * u32(sizeof(Palette));
        if (palette.mJointNum > kPaletteJointMax)
            return fail(at, "a palette of more than 32 joints");
        for (u32 j = 0; j < palette.mJointNum; ++j) {
            if (palette.mJoint[j] >= joints)
                return fail(at + 4 + j, "a palette joint index past the joints");
        }
    }
    return true;
}

// Fixed-size zero-ended texture names; each non-empty one takes its texture at once, an empty one stands
// for none. The materials read next count into this list.
bool cModelData::Reader::readTextures() {
    const u32 names = mHeader.mTextureNum;
    if (!skipTo(offsetof(Header, mTextureOffset), mHeader.mTextureOffset))
        return false;
    if (names == 0)
        return true;
    mppName = static_cast<cResource**>(zeAlloc(ZeHeapSlot::Temp, names * sizeof(cResource*), 16));
    if (!mppName)
        return fail(position(), "no room for the texture list");
    for (u32 i = 0; i < names; ++i) {
        char name[kNameSize];
        const u32 at = position();
        if (!read(name, kNameSize))
            return false;
        if (!std::memchr(name, 0, kNameSize))
            return fail(at, "a texture name without its zero byte");
        mppName[mNameNum++] = name[0] ? mModel.takeTexture(name) : nullptr;
    }
    return true;
}

// Follows the texture names. A material's texture index counts from 1 into the names (0 for none); once
// every material is checked, the techniques are resolved and each slot takes a reference to its texture.
bool cModelData::Reader::readMaterials() {
    cModelData& m = mModel;
    const u32 materials = m.mMaterialNum;
    const u32 base = position();
    if (!read(m.mpMaterial, u64(materials) * sizeof(Material)))
        return false;
    for (u32 i = 0; i < materials; ++i) {
        const Material& material = m.mpMaterial[i];
        const u32 at = base + i * u32(sizeof(Material));
        u32 streamOut = 0, draw = 0;
        if (!getDeclarations(material.getVertexKind(), material.mPipelineWord, streamOut, draw))
            return fail(at, "a vertex kind without a vertex layout");
        for (u32 slot = 0; slot < kTextureSlotNum; ++slot) {
            if (material.getTextureIndex(slot) > mHeader.mTextureNum) {
                const u32 field = slot == SlotGloss ? offsetof(Material, mGlossMap)
                                                    : u32(offsetof(Material, mTexture)) + 4 * slot;
                return fail(at + field, "a texture index past the texture names");
            }
        }
    }

    if (!mModel.resolveTechniques(m.mpMaterial, materials))
        return fail(base + u32(offsetof(Material, mTechnique)),
                    "more techniques than the shader system holds");
    for (u32 i = 0; i < materials; ++i) {
        Material& material = m.mpMaterial[i];
        material.mPipeline = pipelineIndex(material.mPipelineWord);
        getDeclarations(material.getVertexKind(), material.mPipelineWord, material.mStreamOutDecl,
                        material.mDrawDecl);
        for (u32 slot = 0; slot < kTextureSlotNum; ++slot) {
            const u32 index = material.getTextureIndex(slot);
            cResource* texture = index ? mppName[index - 1] : nullptr;
            if (texture)
                texture->addRef();
            m.mppMaterialTexture[i * kTextureSlotNum + slot] = texture;
        }
    }
    return true;
}

// The primitives, then a count of bound records and the records. Each primitive is checked against the
// tables read before it, takes its first bound record and its material's vertex layouts.
bool cModelData::Reader::readPrimitives() {
    cModelData& m = mModel;
    const Header& h = mHeader;
    if (!skipTo(offsetof(Header, mPrimitiveOffset), h.mPrimitiveOffset))
        return false;
    const u32 base = position();
    if (!read(m.mpPrimitive, u64(m.mPrimitiveNum) * sizeof(Primitive)))
        return false;
    const u32 countAt = position();
    u32 bounds = 0;
    if (mFileSize - countAt >= 4)
        bounds = mReader.readU32();
    if (u64(bounds) * sizeof(Bound) > mFileSize - position())
        return fail(countAt, "more bound records than the file holds");
    m.mpBound = allocTable<Bound>(bounds);
    if (bounds && !m.mpBound)
        return fail(countAt, "no room for the bound records");
    m.mBoundNum = bounds;
    const u32 boundAt = position();
    if (!read(m.mpBound, u64(bounds) * sizeof(Bound)))
        return false;
    for (u32 i = 0; i < bounds && m.mJointNum; ++i) {
        if (m.mpBound[i].mJoint >= m.mJointNum)
            return fail(boundAt + i * u32(sizeof(Bound)), "a bound record's joint index past the joints");
    }

    u32 firstBound = 0;
    for (u32 k = 0; k < m.mPrimitiveNum; ++k) {
        Primitive& primitive = m.mpPrimitive[k];
        const u32 at = base + k * u32(sizeof(Primitive));
        if (h.mVersion == kVersionOld)
            primitive.mPalette = (primitive.mFlags >> 1) & 0xF;
        if (primitive.mMaterial >= m.mMaterialNum)
            return fail(at + offsetof(Primitive, mMaterial), "a material index past the materials");
        if (primitive.mPart >= kPartMax)
            return fail(at + offsetof(Primitive, mPart), "a part number of 512 or more");
        if (m.mPaletteNum && primitive.mPalette >= m.mPaletteNum)
            return fail(at + offsetof(Primitive, mPalette), "a palette index past the palettes");
        if (u64(primitive.mFirstIndex) + primitive.mIndexNum > m.mIndexNum)
            return fail(at + offsetof(Primitive, mFirstIndex), "an index range past the indices");
        for (u32 s = 0; s < 2; ++s) {
            if (h.mVertexSize[s] != 0 && primitive.mVertexOffset[s] >= h.mVertexSize[s])
                return fail(at + offsetof(Primitive, mVertexOffset) + 4 * s, "a vertex offset past its data");
        }
        if (firstBound + primitive.mBoundNum > bounds)
            return fail(at + offsetof(Primitive, mBoundNum), "more bound records than the file holds");
        m.mpFirstBound[k] = firstBound;
        firstBound += primitive.mBoundNum;
        // A primitive whose vertices do not follow the previous one's loses bit 0 of its batch word, so no
        // draw joins it to that one.
        if (k > 0 && u32(m.mpPrimitive[k - 1].mLastVertex) + 1 != primitive.mFirstVertex)
            primitive.mBatch &= ~1u;
        const Material& material = m.mpMaterial[primitive.mMaterial];
        primitive.mStreamOutDecl = u8(material.mStreamOutDecl);
        primitive.mDrawDecl = u8(material.mDrawDecl);
    }
    return true;
}

bool cModelData::Reader::readVertexData(u32 stream) {
    const u32 size = mHeader.mVertexSize[stream];
    if (size == 0)
        return true;
    if (!skipTo(offsetof(Header, mVertexOffset) + 4 * stream, mHeader.mVertexOffset[stream]) ||
        !readBlock(stream, size))
        return false;
    mModel.mVertexSize[stream] = size;
    return true;
}

bool cModelData::Reader::readIndices() {
    const u32 size = mHeader.mIndexNum * 2;
    if (size == 0)
        return true;
    return skipTo(offsetof(Header, mIndexOffset), mHeader.mIndexOffset) && readBlock(kIndexBlock, size);
}

bool cModelData::Reader::readBlock(u32 block, u32 size) {
    /// The reader at the block, noting a short read.
    class Source final : public BlockSource {
    public:
        explicit Source(ZeStreamReader& reader) : mReader(reader) {}
        bool read(void* destination, u32 bytes) override {
            mIsShort = mIsShort || !readExact(mReader, destination, bytes);
            return !mIsShort;
        }
        ZeStreamReader& mReader;
        bool mIsShort = false;
    };
    const u32 at = position();
    Source source(mReader);
    if (mModel.readBlock(block, size, source))
        return true;
    return fail(at, source.mIsShort ? "the file is cut short" : "no room for the block's data");
}

void cModelData::Reader::releaseNames() {
    for (u32 i = 0; i < mNameNum; ++i) {
        if (mppName[i])
            mppName[i]->release();
    }
    zeFreeAndClear(mppName);
    mNameNum = 0;
}

// The stream-out and draw vertex layouts of vertex kinds 0-5; kind 3 draws with layout 9 when the pipeline
// word's top digit is 1. False for any other kind.
bool cModelData::getDeclarations(u32 vertexKind, u32 pipelineWord, u32& streamOut, u32& draw) {
    static constexpr u8 kPairs[6][2] = {{5, 0}, {7, 2}, {6, 1}, {6, 8}, {10, 11}, {5, 12}};
    if (vertexKind >= 6)
        return false;
    streamOut = kPairs[vertexKind][0];
    draw = kPairs[vertexKind][1];
    if (vertexKind == 3 && ((pipelineWord >> 22) & 0xF) == 1)
        draw = 9;
    return true;
}

u32 cModelData::pipelineIndex(u32 word) {
    const u32 a = (word >> 22) & 0xF, b = (word >> 18) & 0xF, c = (word >> 14) & 0xF, d = (word >> 10) & 0xF,
              e = (word >> 6) & 0xF, f = word & 0xF;
    return (800 * a + 100 * b + 20 * c + 5 * d + e) * 7 + f;
}

// Reads a vertex or index block through scratch memory into the device buffer made from it.
bool cModelData::readBlock(u32 block, u32 size, BlockSource& source) {
    void* data = zeAlloc(ZeHeapSlot::Temp, size, 16);
    if (!data)
        return false;
    const bool isRead = source.read(data, size);
    if (isRead && block == kIndexBlock)
        createIndexBuffer(data, size);
    else if (isRead)
        createVertexBuffer(block, data, size);
    zeFree(data);
    return isRead;
}

cModelData::cModelData() { std::memset(mJointMap, kNoJoint, sizeof(mJointMap)); }

cModelData::~cModelData() = default;

bool cModelData::readModel(ZeStream& stream, const char* path) {
    Reader reader(*this, stream, path);
    return reader.run();
}

void cModelData::releaseTextures() {
    for (u32 i = 0; mppMaterialTexture && i < mMaterialNum * kTextureSlotNum; ++i) {
        cResource::replaceRef(mppMaterialTexture[i]);
    }
}

void cModelData::freeTables() {
    freeTable(mpJoint);
    freeTable(mpLocalMatrix);
    freeTable(mpInverseMatrix);
    freeTable(mpPrimitive);
    freeTable(mpMaterial);
    freeTable(mpBound);
    freeTable(mpPalette);
    freeTable(mpPartLod);
    freeTable(mppMaterialTexture);
    freeTable(mpFirstBound);
    mJointNum = mPrimitiveNum = mMaterialNum = mPaletteNum = mPartLodNum = mBoundNum = 0;
    mVertexSize[0] = mVertexSize[1] = 0;
}

u32 cModelData::findPrimitive(u32 part) const {
    for (u32 i = 0; i < mPrimitiveNum; ++i) {
        if (mpPrimitive[i].mPart == part)
            return i;
    }
    return 0;
}

cResource* cModelData::getTexture(u32 material, u32 slot) const {
    return material < mMaterialNum && slot < kTextureSlotNum
               ? mppMaterialTexture[material * kTextureSlotNum + slot]
               : nullptr;
}

const cModelData::Bound* cModelData::getPrimitiveBounds(u32 primitive) const {
    return primitive < mPrimitiveNum && mpBound ? mpBound + mpFirstBound[primitive] : nullptr;
}
