/*
 * Builds model files in memory from ModelDesc descriptions, loads them through rModel and compares
 * the result with the description. A description passes through buildModel into bytes, load()
 * hands those to a new rModel, and the tests then read tables, device buffers and texture slots
 * back. The fixture supplies what loading relies on: a render device, a shader system that
 * resolves technique hashes, and a resource system rooted in a temporary folder holding two
 * textures. Models and textures are reference counted, so a test releases what it loads or looks
 * up before TearDown deletes the systems. The last test damages one good file in many places and
 * expects refusals that leave no device elements or texture references behind.
 */
#include "rModel.h"
#include "ModelBuilder.h"
#include "ModelTestSupport.h"
#include "RenderTestDevice.h"
#include "ZeHeapAllocator.h"
#include "ZeProperty.h"
#include "cTextureWriter.h"
#include "cTransBuffer.h"
#include "rTexture.h"
#include "sResource.h"
#include "sShader.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr u32 kTechniqueA = 0x1234ABCD;
constexpr u32 kTechniqueB = 0x0BADF00D;

// Sixteen consecutive values in row order, so seed 100 gives 100 to 115. No two elements are
// equal, which makes a transposed or shifted matrix show up in a byte comparison.
ZeMatrix patternMatrix(f32 seed) {
    ZeMatrix m;
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c)
            m.m[r][c] = seed + f32(r * 4 + c);
    }
    return m;
}

// Byte i is i * 7 + seed modulo 256: seed 1 gives 1, 8, 15 and wraps from 253 to 4 at i = 37. The
// two vertex streams use seeds 1 and 2, so their bytes differ at equal positions and swapped
// streams are noticed.
std::vector<u8> patternBytes(u32 size, u32 seed) {
    std::vector<u8> bytes(size);
    for (u32 i = 0; i < size; ++i)
        bytes[i] = u8(i * 7 + seed);
    return bytes;
}

/// Three joints with palettes, two part-LOD records, two texture names, two materials, three primitives
/// with their bound records, both vertex streams and indices, with gaps before most sections.
ModelDesc richModel() {
    ModelDesc d;
    for (u32 j = 0; j < 3; ++j) {
        rModel::Joint joint = {};
        // Joint numbers 0, 5 and 200 sit at indices 0, 1 and 2. Since number and index differ for
        // the last two, code that mixes them up cannot pass.
        joint.mNo = u8(j == 0 ? 0 : j == 1 ? 5 : 200);
        // The first joint is the root and the others hang on the joint before them, giving the
        // chain 0, 1, 2. The parent is a joint index, not a joint number.
        joint.mParent = u8(j == 0 ? rModel::kNoJoint : j - 1);
        joint.mSymmetry = u8(2 - j);
        joint.mRadius = 1.5f + f32(j);
        joint.mLength = 10.0f * f32(j);
        joint.mOffset[1] = f32(j);
        d.mJoints.push_back(joint);
        d.mLocal.push_back(patternMatrix(f32(j)));
        d.mInverse.push_back(patternMatrix(100.0f + f32(j)));
        // The map goes from joint number to joint index, here 0 to 0, 5 to 1 and 200 to 2.
        d.mJointMap[joint.mNo] = u8(j);
    }
    // A palette is a count followed by that many joint indices. The second one lists them
    // backwards, so that its order matters as well as its content.
    d.mPalettes.push_back({2, {0, 1}});
    d.mPalettes.push_back({3, {2, 1, 0}});
    d.mPartLods.push_back({7, {}, {1.0f, 2.0f, 3.0f}, 0});
    d.mPartLods.push_back({9, {}, {-1.0f, 0.5f, 8.0f}, 0});
    d.mTextures = {"tex\\alpha", "tex\\beta"};
    // Texture indices are one-based and 0 leaves the slot empty: 1 is alpha and 2 is beta. The
    // tenth entry is the gloss slot.
    d.mMaterials.push_back(modelMaterial(kTechniqueA, 0x00000000, 0, {1, 2, 0, 0, 0, 0, 0, 0, 0, 2}));
    // The pipeline word has 1 at bit 22, 3 at bit 6 and 4 in the lowest bits, which loads as index
    // (800 + 3) * 7 + 4 = 5625. Vertex kind 3 is the one whose draw declaration also depends on
    // this word.
    d.mMaterials.push_back(modelMaterial(kTechniqueB, 1u << 22 | 3u << 6 | 4, 3, {2}));
    // The arguments are part, material, first index, index count, first vertex, last vertex and
    // bound count. The index ranges 0-11, 12-21 and 22-39 use up the 40 indices, and the bound
    // counts 2, 0 and 1 add up to the three records below; a change to one side needs the other
    // changed too.
    d.mPrimitives.push_back(modelPrimitive(0, 0, 0, 12, 0, 9, 2));
    d.mPrimitives.push_back(modelPrimitive(7, 1, 12, 10, 10, 19, 0));
    d.mPrimitives.push_back(modelPrimitive(7, 0, 22, 18, 25, 30, 1));
    d.mPrimitives[1].mPalette = 1;
    d.mPrimitives[2].mStride[1] = 8;
    // Vertex offsets are in bytes, so skipping 25 vertices is 800 bytes in the first stream and
    // 200 in the second. Both stay inside the streams' 992 and 248 bytes, as the loader refuses an
    // offset at or past the end.
    d.mPrimitives[2].mVertexOffset[0] = 25 * 32;
    d.mPrimitives[2].mVertexOffset[1] = 25 * 8;
    d.mPrimitives[2].mFlags = 0x61;
    for (u32 b = 0; b < 3; ++b) {
        rModel::Bound bound = {};
        bound.mJoint = b;
        bound.mSphere[3] = 2.0f + f32(b);
        // For b = 0 this is negative zero, whose bits differ from those of 0.0f. The byte
        // comparison in the table test therefore covers the sign too.
        bound.mMin[0] = -f32(b);
        bound.mMax[2] = f32(b);
        bound.mObb[3][1] = 5.0f;
        bound.mExtent[0] = 0.25f;
        d.mBounds.push_back(bound);
    }
    d.mVertex[0] = patternBytes(31 * 32, 1);
    d.mVertex[1] = patternBytes(31 * 8, 2);
    // The modulo keeps the indices within the 31 vertices: after 30 comes 0 again, and the last
    // one, i = 39, is 8.
    for (u32 i = 0; i < 40; ++i)
        d.mIndices.push_back(u16(i % 31));
    d.mVertexNum = 31;
    d.mPolygonNum = 33;
    d.mSphere[0] = 1.0f;
    d.mSphere[3] = 40.0f;
    // The three axes have different extents (4, 10 and 9), so swapped components in the derived
    // box size are caught.
    d.mBoxMin[0] = -2.0f;
    d.mBoxMin[1] = -4.0f;
    d.mBoxMin[2] = -8.0f;
    d.mBoxMax[0] = 2.0f;
    d.mBoxMax[1] = 6.0f;
    d.mBoxMax[2] = 1.0f;
    d.mNearLod = 500;
    // A negative distance shows that the value is read as signed, while the light group below has
    // its top bit set and must come back unsigned.
    d.mFarLod = -3;
    d.mLightGroup = 0x80000011;
    // The gaps force the loader to go by the header's section offsets: reading straight on from
    // one section to the next would land in filler. Offsets computed by the tests must be taken
    // from the built file for the same reason.
    d.mGap[ModelDesc::SecJoint] = 16;
    d.mGap[ModelDesc::SecTexture] = 3;
    d.mGap[ModelDesc::SecVertex1] = 100;
    d.mGap[ModelDesc::SecIndex] = 2;
    return d;
}

/// A model without joints: one material, one primitive, vertex data 1 and indices only.
ModelDesc plainModel() {
    ModelDesc d;
    d.mMaterials.push_back(modelMaterial(kTechniqueA, 0, 2));
    d.mPrimitives.push_back(modelPrimitive(3, 0, 0, 4, 0, 3));
    d.mVertex[0] = patternBytes(4 * 32, 9);
    d.mIndices = {0, 1, 2, 3};
    return d;
}

class ModelResource : public RenderTest {
protected:
    // The resource system's root is the test's own folder, and the two textures written there
    // carry the names richModel() uses, so a loading model finds them on disk. Both systems must
    // exist before a test calls load().
    void SetUp() override {
        RenderTest::SetUp();
        share(640, 480);
        mpShader = new sShader();
        mpResources = new sResource();
        mpResources->setRootDirectory(mFolder.path().string().c_str());
        writeTexture("tex\\alpha", 0x11);
        writeTexture("tex\\beta", 0x22);
    }
    // Deletes in the reverse order of creation, with the render device going last through the base
    // class.
    void TearDown() override {
        delete mpResources;
        delete mpShader;
        RenderTest::TearDown();
    }

    // Writes a 4x4 texture filled with one byte value to where the resource system looks for it:
    // the name tex\alpha becomes nativePC/tex/alpha.tex below the root. Backslashes are turned
    // round because resource names use them while the path here is built with forward slashes.
    void writeTexture(const std::string& name, u8 value) {
        cTextureWriter writer(2, 21, 4, 4, 0, 1);
        const std::vector<u8> texels(64, value);
        writer.setLevel(0, 0, texels.data(), u32(texels.size()));
        std::string path = "nativePC/" + name + ".tex";
        for (char& c : path) {
            if (c == '\\')
                c = '/';
        }
        const std::filesystem::path file = mFolder.path() / path;
        std::filesystem::create_directories(file.parent_path());
        const std::vector<u8> bytes = writer.bytes();
        // The stream is a temporary that is destroyed at the end of the statement, so the file is
        // flushed and closed before a model load opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    /// The loaded model, or null (with the resource deleted) when the load fails.
    rModel* load(const std::string& bytes, const char* path = "test\\model") {
        auto* model = new rModel();
        // The path is set before loading because refusal messages name it; the bad-file test
        // expects them to begin with the class and path. On success the caller owns one reference
        // and has to release it.
        model->setPath(path);
        if (!loadBytes(*model, bytes)) {
            model->release();
            return nullptr;
        }
        return model;
    }
    // Looks in the cache without loading, so null means the texture is not held at present. A hit
    // adds a reference, which the caller must release; the reference counts expected further down
    // include it.
    rTexture* texture(const char* name) {
        return static_cast<rTexture*>(
            mpResources->getResource(&rTexture::sClassRecord, name, sResource::RequestFindOnly));
    }
    /// A device buffer's bytes: through a staging copy on Direct3D 10, by locking the managed buffer on
    /// Direct3D 9.
    template <class Buffer>
    std::vector<u8> readBuffer(Buffer* buffer) {
#if ZE_DX10
        // The staging buffer starts from the real buffer's description so that its size matches,
        // which CopyResource requires.
        D3D10_BUFFER_DESC desc = {};
        buffer->getBuffer()->GetDesc(&desc);
        desc.Usage = D3D10_USAGE_STAGING;
        // Direct3D 10 rejects a staging resource that has bind flags, so the vertex or index
        // binding copied from the original is cleared.
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
        ID3D10Buffer* staging = nullptr;
        EXPECT_EQ(device()->CreateBuffer(&desc, nullptr, &staging), S_OK);
        if (!staging)
            return {};
        device()->CopyResource(staging, buffer->getBuffer());
        void* data = nullptr;
        // Map waits for the copy to finish, as it is called without the flag that forbids waiting.
        EXPECT_EQ(staging->Map(D3D10_MAP_READ, 0, &data), S_OK);
        // The bytes are copied out before Unmap, after which the pointer is no longer valid.
        std::vector<u8> bytes(static_cast<const u8*>(data), static_cast<const u8*>(data) + desc.ByteWidth);
        staging->Unmap();
        staging->Release();
        return bytes;
#else
        const auto* data = static_cast<const u8*>(buffer->lock());
        std::vector<u8> bytes;
        // A failed lock gives an empty vector, so the caller's comparison with non-empty data
        // fails instead of reading through null.
        if (data)
            bytes.assign(data, data + buffer->getSize());
        buffer->unlock();
        return bytes;
#endif
    }

    sShader* mpShader = nullptr;
    sResource* mpResources = nullptr;
};

// Compares the whole object representation, padding included, and floats by their bits. T must be
// trivially copyable, and expected values should start zero-initialised so that bytes nobody sets
// agree.
template <class T>
void expectSameBytes(const T& actual, const T& expected, const char* what) {
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(T)), 0) << what;
}

// Loads the rich model and compares each table with its description. Fields that the loader
// computes are first checked on their own, then copied into the expected record, so that the byte
// comparison covers the rest.
TEST_F(ModelResource, everyTableHoldsWhatTheFileDescribes) {
    const ModelDesc d = richModel();
    rModel* model = load(buildModel(d));
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->getExtension(), "mod");
    EXPECT_EQ(model->getAttr(), 0x10u);
    ASSERT_EQ(model->getJointNum(), 3u);
    for (u32 j = 0; j < 3; ++j) {
        expectSameBytes(model->getJoints()[j], d.mJoints[j], "joint");
        expectSameBytes(model->getLocalMatrices()[j], d.mLocal[j], "local bind matrix");
        expectSameBytes(model->getInverseMatrices()[j], d.mInverse[j], "inverse bind matrix");
    }
    EXPECT_EQ(std::memcmp(model->getJointMap(), d.mJointMap, rModel::kJointMapSize), 0);
    ASSERT_EQ(model->getPaletteNum(), 2u);
    expectSameBytes(model->getPalettes()[1], d.mPalettes[1], "palette");
    ASSERT_EQ(model->getPartLodNum(), 2u);
    expectSameBytes(model->getPartLods()[1], d.mPartLods[1], "part-LOD record");

    ASSERT_EQ(model->getMaterialNum(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        const rModel::Material& m = model->getMaterials()[i];
        rModel::Material expected = d.mMaterials[i];
        const u32 hash = expected.mTechnique;
        // The file stores a technique hash, and loading replaces it with what the shader system's
        // lookup gives for that hash.
        EXPECT_EQ(m.mTechnique, u32(mpShader->lookupTechnique(hash))) << i;
        // Everything else as read, but the pipeline and declaration words.
        expected.mTechnique = m.mTechnique;
        expected.mPipeline = m.mPipeline;
        expected.mStreamOutDecl = m.mStreamOutDecl;
        expected.mDrawDecl = m.mDrawDecl;
        expectSameBytes(m, expected, "material");
    }
    // Of the word's fields, 1 at bit 22 counts 800, 3 at bit 6 counts 3, and the low 4 is added
    // after the multiplication by 7: 5625.
    EXPECT_EQ(model->getMaterials()[1].mPipeline, (800u + 3) * 7 + 4);
    EXPECT_EQ(model->getMaterials()[1].mDrawDecl, 9u);

    ASSERT_EQ(model->getPrimitiveNum(), 3u);
    for (u32 k = 0; k < 3; ++k) {
        const rModel::Primitive& p = model->getPrimitives()[k];
        rModel::Primitive expected = d.mPrimitives[k];
        const rModel::Material& material = model->getMaterials()[expected.mMaterial];
        // Primitives carry a copy of their material's two declarations, filled in during loading.
        EXPECT_EQ(p.mStreamOutDecl, material.mStreamOutDecl) << k;
        EXPECT_EQ(p.mDrawDecl, material.mDrawDecl) << k;
        expected.mStreamOutDecl = p.mStreamOutDecl;
        expected.mDrawDecl = p.mDrawDecl;
        // The loader derives the batch byte from how vertex ranges follow one another, so it is
        // left out of the comparison and checked separately below.
        expected.mBatch = p.mBatch;
        expectSameBytes(p, expected, "primitive");
    }
    EXPECT_EQ(model->getPrimitives()[1].mBatch, 0xFF);  // vertices 10-19 continue 0-9
    EXPECT_EQ(model->getPrimitives()[2].mBatch, 0xFE);  // 25 after 19: a gap
    ASSERT_EQ(model->getBoundNum(), 3u);
    // Primitive 0 has two bound records, so primitive 1 starts at record 2. It has none itself,
    // and primitive 2 therefore starts at record 2 as well.
    EXPECT_EQ(model->getPrimitiveBounds(0), model->getPrimitiveBounds(1) - 2);
    expectSameBytes(*model->getPrimitiveBounds(0), d.mBounds[0], "bound 0");
    expectSameBytes(model->getPrimitiveBounds(0)[1], d.mBounds[1], "bound 1");
    expectSameBytes(*model->getPrimitiveBounds(2), d.mBounds[2], "bound 2");

    EXPECT_EQ(model->getVertexNum(), 31u);
    EXPECT_EQ(model->getIndexNum(), 40u);
    EXPECT_EQ(model->getPolygonNum(), 33u);
    EXPECT_EQ(model->getSphere().w, 40.0f);
    EXPECT_EQ(model->getBoxMax().y, 6.0f);
    EXPECT_EQ(model->getNearLod(), 500);
    EXPECT_EQ(model->getFarLod(), -3);
    EXPECT_EQ(model->getLightGroup(), 0x80000011u);
    // The size is maximum minus minimum for each axis, for example 6 - (-4) = 10 for y, and the
    // origin is the minimum corner. Both have w = 0.
    const ZeVector4& size = model->getBoxSize();
    const ZeVector4& origin = model->getBoxOrigin();
    EXPECT_EQ((std::vector<f32>{size.x, size.y, size.z, size.w}),
              (std::vector<f32>{4.0f, 10.0f, 9.0f, 0.0f}));
    EXPECT_EQ((std::vector<f32>{origin.x, origin.y, origin.z, origin.w}),
              (std::vector<f32>{-2.0f, -4.0f, -8.0f, 0.0f}));

    ZePropertyList list;
    model->registerProperties(list);
    const std::pair<const char*, u32> counts[] = {{"mJointNum", 3},    {"mPrimitiveNum", 3},
                                                  {"mPolygonNum", 33}, {"mVertexNum", 31},
                                                  {"mIndexNum", 40},   {"mMaterialNum", 2}};
    for (const auto& [name, value] : counts) {
        const ZeProperty* entry = list.findTyped(name, ZeProperty::TypeU32);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->getU32(), value) << name;
        EXPECT_EQ(entry->getFlags(), ZeProperty::FlagReadOnly) << name;
    }
    // Parts 1 and 2 of the table share part number 7 and the first match wins. Part 8 does not
    // exist and gives 0, the same answer as a match on primitive 0.
    EXPECT_EQ(model->findPrimitive(7), 1u);
    EXPECT_EQ(model->findPrimitive(0), 0u);
    EXPECT_EQ(model->findPrimitive(8), 0u);
    model->release();
}

// The pipeline index is a mixed-radix number. From the lowest field up, the digits weigh 1, 7, 35,
// 140, 700 and 5600, and they start at bits 0, 6, 10, 14, 18 and 22 of the word. The combined row
// gives 2691 * 7 + 6 = 18843.
TEST_F(ModelResource, pipelineWordsAndVertexKindsGiveTheirIndicesAndDeclarations) {
    struct Pipeline {
        u32 mWord, mIndex;
    } const pipelines[] = {
        {0, 0},
        {0x5, 5},          // f
        {2u << 6, 14},     // e
        {1u << 10, 35},    // d
        {1u << 14, 140},   // c
        {1u << 18, 700},   // b
        {1u << 22, 5600},  // a
        {3u << 22 | 2u << 18 | 4u << 14 | 2u << 10 | 1u << 6 | 6, (2400 + 200 + 80 + 10 + 1) * 7 + 6},
        {0xF0000000u | 1, 1},  // bits above a are not a digit
    };
    for (const Pipeline& c : pipelines)
        EXPECT_EQ(rModel::pipelineIndex(c.mWord), c.mIndex) << std::hex << c.mWord;

    // Kind 3 has three rows because its draw declaration depends on the field at bit 22: 1 selects
    // 9, while 0 and 2 select 8. Its stream-out declaration stays 6 throughout.
    struct Kind {
        u32 mKind, mWord, mStreamOut, mDraw;
    } const kinds[] = {{0, 0, 5, 0},        {1, 0, 7, 2},        {2, 0, 6, 1},   {3, 0, 6, 8},
                       {3, 1u << 22, 6, 9}, {3, 2u << 22, 6, 8}, {4, 0, 10, 11}, {5, 0, 5, 12}};
    ModelDesc d = plainModel();
    d.mMaterials.clear();
    d.mPrimitives.clear();
    for (const Kind& c : kinds) {
        // The material count is read before the push on the next line, so it is the index of the
        // material about to be added. Row i thus has material i and primitive i.
        d.mPrimitives.push_back(modelPrimitive(0, u16(d.mMaterials.size()), 0, 4, 0, 3));
        d.mMaterials.push_back(modelMaterial(kTechniqueA, c.mWord, c.mKind));
    }
    rModel* model = load(buildModel(d));
    ASSERT_NE(model, nullptr);
    for (u32 i = 0; i < std::size(kinds); ++i) {
        const Kind& c = kinds[i];
        SCOPED_TRACE(testing::Message() << "kind " << c.mKind << ", word " << std::hex << c.mWord);
        EXPECT_EQ(model->getMaterials()[i].mStreamOutDecl, c.mStreamOut);
        EXPECT_EQ(model->getMaterials()[i].mDrawDecl, c.mDraw);
        EXPECT_EQ(model->getMaterials()[i].mPipeline, rModel::pipelineIndex(c.mWord));
        EXPECT_EQ(model->getPrimitives()[i].mStreamOutDecl, c.mStreamOut);
        EXPECT_EQ(model->getPrimitives()[i].mDrawDecl, c.mDraw);
    }
    model->release();
}

TEST_F(ModelResource, versionOneFiftyTwoTakesPaletteIndicesFromTheFlagByte) {
    ModelDesc d = richModel();
    d.mVersion = rModel::kVersionOld;
    // The flag byte is 0x22: bit 1 holds palette index 1 and 0x20 is an unrelated flag. The
    // separate palette byte says 0, and the loaded index has to be 1.
    d.mPrimitives[0].mFlags = 0x20 | 1u << 1;
    d.mPrimitives[0].mPalette = 0;
    // The opposite conflict: the flag byte gives palette 0 although the palette byte says 1, so
    // the loaded index is 0.
    d.mPrimitives[1].mFlags = 0;
    d.mPrimitives[1].mPalette = 1;
    d.mPrimitives[2].mFlags = 0x61 | 0u << 1;
    rModel* model = load(buildModel(d));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getPrimitives()[0].mPalette, 1u);
    EXPECT_EQ(model->getPrimitives()[1].mPalette, 0u);
    // Taking the palette index out does not clear it from the flags, which keep their value from
    // the file.
    EXPECT_EQ(model->getPrimitives()[0].mFlags, 0x22u);
    model->release();

    // Sixteen palettes are the most version 152 has; version 153 takes more.
    for (u16 version : {rModel::kVersionOld, rModel::kVersion}) {
        for (u32 num : {16u, 17u}) {
            d.mVersion = version;
            d.mPrimitives[0].mFlags = 0;
            d.mPalettes.resize(num, d.mPalettes[0]);
            model = load(buildModel(d));
            EXPECT_EQ(model != nullptr, version == rModel::kVersion || num == 16) << version << ", " << num;
            if (model)
                model->release();
        }
    }
}

TEST_F(ModelResource, vertexAndIndexDataReadBackFromTheDevice) {
    const ModelDesc d = richModel();
    // Counted before the load and compared as a difference, since the device may already hold
    // elements of other systems.
    const u32 elements = mpRender->getElementNum();
    rModel* model = load(buildModel(d));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(mpRender->getElementNum(), elements + 5);  // three buffers, two textures
    for (u32 s = 0; s < 2; ++s) {
        ASSERT_NE(model->getVertexBuffer(s), nullptr);
        EXPECT_EQ(model->getVertexSize(s), d.mVertex[s].size());
        EXPECT_EQ(readBuffer(model->getVertexBuffer(s)), d.mVertex[s]) << "vertex data " << s + 1;
    }
    ASSERT_NE(model->getIndexBuffer(), nullptr);
    const std::vector<u8> indices = readBuffer(model->getIndexBuffer());
    ASSERT_EQ(indices.size(), d.mIndices.size() * 2);
    EXPECT_EQ(std::memcmp(indices.data(), d.mIndices.data(), indices.size()), 0);
    // Unloading returns the buffers and the textures to the device, bringing the count back to the
    // start. The second call must find nothing left to free.
    model->unload();
    EXPECT_EQ(mpRender->getElementNum(), elements);
    model->unload();
    EXPECT_EQ(model->getVertexBuffer(0), nullptr);
    model->release();
}

TEST_F(ModelResource, anEmptyVertexBlockHasNoBufferAndIsNotSoughtAt) {
    // The empty block's offset lies behind the reader: seeking it would refuse the file.
    for (u32 empty = 0; empty < 2; ++empty) {
        SCOPED_TRACE(testing::Message() << "vertex data " << empty + 1 << " empty");
        ModelDesc d = plainModel();
        d.mVertex[1 - empty] = patternBytes(4 * 32, 5);
        d.mVertex[empty].clear();
        // The strides move with the data, so that the primitive reads from the stream that is
        // filled and not from the empty one.
        d.mPrimitives[0].mStride[empty] = 0;
        d.mPrimitives[0].mStride[1 - empty] = 32;
        std::string bytes = buildModel(d);
        // Offset 8 points back into the header, which the reader has long passed when it reaches
        // the vertex data. The two offsets are adjacent u32 values, hence 4 * empty.
        putValue(bytes, offsetof(rModel::Header, mVertexOffset) + 4 * empty, u32(8));
        rModel* model = load(bytes);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getVertexBuffer(empty), nullptr);
        EXPECT_EQ(model->getVertexSize(empty), 0u);
        ASSERT_NE(model->getVertexBuffer(1 - empty), nullptr);
        EXPECT_EQ(readBuffer(model->getVertexBuffer(1 - empty)), d.mVertex[1 - empty]);
        model->release();
    }
}

TEST_F(ModelResource, versionsAndTheOldPaletteLimit) {
    // Version 152 stops at 16 palettes and 153 does not. Version 151 is refused for the version
    // itself, even with a single palette.
    struct Case {
        u16 mVersion;
        u32 mPaletteNum;
        bool mIsLoaded;
    } const cases[] = {{153, 17, true}, {153, 16, true}, {152, 16, true}, {152, 17, false}, {151, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.mVersion << ", " << c.mPaletteNum << " palettes");
        ModelDesc d = richModel();
        d.mVersion = c.mVersion;
        d.mPalettes.resize(c.mPaletteNum, d.mPalettes[0]);
        rModel* model = load(buildModel(d));
        EXPECT_EQ(model != nullptr, c.mIsLoaded);
        if (model)
            model->release();
    }
}

TEST_F(ModelResource, textureSlotsHoldTheNamedTexturesWithAReferenceEach) {
    ModelDesc d = richModel();
    d.mTextures.push_back("tex\\missing");
    // Index 3 names the texture that has no file on disk. The load must still succeed, leaving
    // that slot null.
    d.mMaterials[1].mTexture[rModel::SlotMask] = 3;
    rModel* model = load(buildModel(d));
    ASSERT_NE(model, nullptr);
    rTexture* alpha = texture("tex\\alpha");
    rTexture* beta = texture("tex\\beta");
    ASSERT_TRUE(alpha && beta);
    EXPECT_EQ(model->getMaterialTexture(0, rModel::SlotBase), alpha);
    EXPECT_EQ(model->getMaterialTexture(0, rModel::SlotNormal), beta);
    EXPECT_EQ(model->getMaterialTexture(0, rModel::SlotGloss), beta);
    EXPECT_EQ(model->getMaterialTexture(0, rModel::SlotMask), nullptr);  // index 0
    EXPECT_EQ(model->getMaterialTexture(1, rModel::SlotBase), beta);
    EXPECT_EQ(model->getMaterialTexture(1, rModel::SlotMask), nullptr);  // no file of any class
    // A material past the table and a slot past the last one both give null rather than an
    // out-of-range read.
    EXPECT_EQ(model->getMaterialTexture(2, rModel::SlotBase), nullptr);
    EXPECT_EQ(model->getMaterialTexture(0, rModel::kTextureSlotNum), nullptr);
    // The slots' references and the test's.
    EXPECT_EQ(alpha->getRefCount(), 2);
    // Beta fills three slots, normal and gloss of material 0 and base of material 1, and the
    // test's lookup adds the fourth reference.
    EXPECT_EQ(beta->getRefCount(), 4);
    model->unload();
    EXPECT_EQ(alpha->getRefCount(), 1);
    EXPECT_EQ(beta->getRefCount(), 1);
    model->release();
    alpha->release();
    beta->release();
    // With the last reference gone, the texture leaves the cache. That also clears the name for
    // the two-texture resource created next.
    EXPECT_EQ(texture("tex\\alpha"), nullptr);

    // A cached two-texture resource of the name is found before any load.
    auto* pair =
        static_cast<r2Texture*>(mpResources->createFromEntry(&r2Texture::sClassRecord, "tex\\alpha", 0, 2));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(rModel::findTexture("tex\\alpha"), pair);
    // The cache lookup goes by class as well as name. Null here shows that findTexture did not
    // load the single texture, although its file is still on disk.
    EXPECT_EQ(texture("tex\\alpha"), nullptr);
    // Two releases, one for the reference from createFromEntry and one for the reference
    // findTexture added.
    pair->release();
    pair->release();
}

TEST_F(ModelResource, aModelWithoutJointsOrPartRecordsLoads) {
    rModel* model = load(buildModel(plainModel()));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getJointNum(), 0u);
    EXPECT_EQ(model->getJoints(), nullptr);
    EXPECT_EQ(model->getPaletteNum(), 0u);
    EXPECT_EQ(model->getPartLodNum(), 0u);
    EXPECT_EQ(model->getBoundNum(), 0u);
    EXPECT_EQ(model->getVertexBuffer(1), nullptr);
    // 0xFF marks a joint number that maps to no joint, which without joints is the whole map.
    for (u32 i = 0; i < rModel::kJointMapSize; ++i)
        ASSERT_EQ(model->getJointMap()[i], 0xFF) << i;
    EXPECT_EQ(model->findPrimitive(4), 0u);

    // A file that ends with its primitive table has no bound records.
    ModelDesc d = plainModel();
    d.mVertex[0].clear();
    d.mIndices.clear();
    // With the indices gone, the primitive's four would lie past the index data and the file would
    // be refused for that instead.
    d.mPrimitives[0].mIndexNum = 0;
    d.mHasBoundCount = false;
    rModel* bare = load(buildModel(d));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getBoundNum(), 0u);
    EXPECT_EQ(bare->getIndexBuffer(), nullptr);
    bare->release();
    model->unload();
    model->release();
}

TEST_F(ModelResource, badFilesFailWithTheirPlaceAndLeaveNothingBehind) {
    const ModelDesc rich = richModel();
    const std::string good = buildModel(rich);
    const rModel::Header header = modelHeader(rich);
    // Returns a copy of the good file with one value overwritten at a byte offset. The type of the
    // value sets how many bytes change, so the casts in the table below matter.
    auto field = [&](u32 offset, auto value) {
        std::string bytes = good;
        putValue(bytes, offset, value);
        return bytes;
    };
    // Section positions are read from the built file, because the gaps in richModel() shift them.
    // Later tables are reached by adding record sizes: 64 bytes for a texture name, 24 + 128 for a
    // joint with its two matrices, 256 for the joint map, 36 for a palette, 160 for a material and
    // 52 for a primitive. Four more bytes skip the bound count.
    const u32 primitiveAt = getValue<u32>(good, offsetof(rModel::Header, mPrimitiveOffset));
    const u32 materialAt = getValue<u32>(good, offsetof(rModel::Header, mTextureOffset)) + 2 * 64;
    const u32 jointAt = getValue<u32>(good, offsetof(rModel::Header, mJointOffset));
    const u32 mapAt = jointAt + 3 * (24 + 128);
    const u32 boundAt = primitiveAt + 3 * 52 + 4;
    auto primitive = [&](u32 k, u32 offset, auto value) {
        return field(primitiveAt + k * 52 + offset, value);
    };
    ModelDesc oddKind = rich;
    oddKind.mMaterials[1].mFlags |= 6u << 27;
    ModelDesc noJoints = plainModel();
    noJoints.mPalettes.push_back({1, {0}});
    ModelDesc unterminated = rich;
    // Sixty-four characters fill the name field completely and leave no room for the terminating
    // zero.
    unterminated.mTextures[1] = std::string(64, 'x');
    // A row is a label, the damaged bytes and the file offset the refusal should report. That
    // offset is usually the changed field, but a range is reported at its start: index count 19 is
    // written at 0x20 and reported at 0x1C, because 22 + 19 = 41 passes the 40 indices. Limits are
    // tested close to the edge, such as vertex offset 31 * 32, which equals the stream's size.
    // Bound counts are summed over the primitives, so raising the last one to 2 asks for four
    // records where there are three.
    std::vector<BadFile> cases = {
        {"wrong magic", field(0, u32(0x00444F4E)), BadFile::kNoLine},
        {"version 151", field(4, u16(151)), BadFile::kNoLine},
        {"version 154", field(4, u16(154)), BadFile::kNoLine},
        {"300 joints", field(6, u16(300)), 6},
        {"65 palettes", field(0x28, u32(65)), 0x28},
        {"palettes without joints", buildModel(noJoints), 0x28},
        {"1,025 texture names", field(0x20, u32(1025)), 0x20},
        {"bound records in the billions", field(primitiveAt + 3 * 52, u32(3000000000u)),
         s32(primitiveAt + 3 * 52)},
        {"part-LOD records past the file", field(0x24, u32(100000)), 0x30},
        {"a descending section offset", field(0x34, header.mJointOffset + 0u), 0x34},
        {"an offset past the end", field(0x44, u32(good.size())), 0x44},
        {"vertex data inside the bound records", field(0x3C, u32(boundAt)), 0x3C},
        {"a parent past the joints", field(jointAt + 24 + 1, u8(3)), s32(jointAt + 25)},
        {"a joint number mapped past the joints", field(mapAt + 77, u8(3)), s32(mapAt + 77)},
        {"a palette of 33 joints", field(mapAt + 256, u32(33)), s32(mapAt + 256)},
        {"a palette joint past the joints", field(mapAt + 256 + 36 + 4 + 2, u8(3)),
         s32(mapAt + 256 + 36 + 6)},
        {"a texture name without its zero byte", buildModel(unterminated)},
        {"a texture index past the names", field(materialAt + 160 + 0x1C, u32(3)),
         s32(materialAt + 160 + 0x1C)},
        {"a gloss index past the names", field(materialAt + 0x9C, u32(3)), s32(materialAt + 0x9C)},
        {"vertex kind 6", buildModel(oddKind), s32(materialAt + 160)},
        {"a bound record's joint past the joints", field(boundAt + 144, u32(3)), s32(boundAt + 144)},
        {"a material past the materials", primitive(1, 2, u16(2)), s32(primitiveAt + 52 + 2)},
        {"part 512", primitive(2, 0, u16(512)), s32(primitiveAt + 104)},
        {"a palette past the palettes", primitive(0, 0x2D, u8(2)), s32(primitiveAt + 0x2D)},
        {"an index range past the indices", primitive(2, 0x20, u32(19)), s32(primitiveAt + 104 + 0x1C)},
        {"a vertex offset past vertex data 1", primitive(0, 0x14, u32(31 * 32)), s32(primitiveAt + 0x14)},
        {"a vertex offset past vertex data 2", primitive(1, 0x18, u32(31 * 8 + 4)),
         s32(primitiveAt + 52 + 0x18)},
        {"more bound records than there are", primitive(2, 0x2C, u8(2)), s32(primitiveAt + 104 + 0x2C)},
    };
    addCuts(cases, good, 4);

    // The test holds the textures, so failed loads neither load nor delete them.
    rModel* first = load(good);
    ASSERT_NE(first, nullptr);
    rTexture* alpha = texture("tex\\alpha");
    rTexture* beta = texture("tex\\beta");
    first->release();
    auto* model = new rModel();
    model->setPath("test\\bad");
    // Taken after the good model is released, so the baseline includes the two textures the test
    // still holds but no model buffers.
    const u32 elements = mpRender->getElementNum();
    // One model object serves for the whole list, so remains of a refused load would carry over
    // into the next. The callback checks that no texture reference or device element was left
    // over.
    expectEachRefused(*model, cases, "rModel: test\\bad", [&] {
        EXPECT_EQ(alpha->getRefCount(), 1);
        EXPECT_EQ(beta->getRefCount(), 1);
        EXPECT_EQ(mpRender->getElementNum(), elements);
    });
    model->release();
    alpha->release();
    beta->release();
}

}  // namespace
