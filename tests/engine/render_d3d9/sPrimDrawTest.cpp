// Chunks of sorted primitives drawn as merged indexed draws with degenerate joins, read back from the
// recorded draws, their indices and their copied vertices.
#include "../render/ShaderPackageFixture.h"
#include "../render_d3d10/PrimTestWriter.h"
#include "ShaderPackageDx9Fixture.h"
#include "sPrim.h"
#include "sShaderNames.h"

#include <cstring>
#include <vector>

using namespace shader9test;

namespace {

constexpr u32 kLine = sPrim::TypeLineStrip;
constexpr u32 kStrip = sPrim::TypeTriangleStrip;
constexpr u32 kSprite = sPrim::TypeScreenSprite;

// Fixture holding one sPrim, one recording context and the memory both write into, so that tests
// can read results back as plain data. A test queues records with add, turns them into draws with
// draw, and inspects them through draws, indices, vertex and vector. Nothing here sorts the queue:
// drawChunk gets the items in the order of the add calls, so a test must add them in the order it
// wants them drawn.
class PrimDraw9 : public ShaderPackageTest {
protected:
    void SetUp() override {
        ShaderPackageTest::SetUp();
        W writer;
        W::Technique& prim = writer.mTechniques.emplace_back();
        prim.mHash = sShader::hashName("tCvPrimStandard");
        // One combination, vertex shader 0 with no pixel shader, is enough because the tests look
        // at recorded state and not at pixels.
        prim.mCombinations = {W::combination(0, W::kNoShader)};
        prim.mVertexShaders.emplace_back().mCode = byteCode(false, 1);
        mpPackage = load(bytes(writer));
        // A fatal failure here leaves SetUp early. Googletest then skips the test body but still
        // runs TearDown, where deleting the null mpPrim and mpPackage does nothing.
        ASSERT_NE(mpPackage, nullptr);
        mpPrim = new sPrim();
        reset();
    }
    void TearDown() override {
        delete mpPrim;
        delete mpPackage;
        ShaderPackageTest::TearDown();
    }
    /// A new frame on a 1280 x 720 target, identity camera, depth scale 1.
    void reset(u32 commandSize = 0x80000, u32 vertexSize = 0x40000) {
        // The buffers are refilled with zeros and may move when a test asks for another size, so
        // records, draws and the batch of the previous frame must not be used after this point.
        mCommand.assign(commandSize, 0);
        mVertices.assign(vertexSize, 0);
        mIndices.assign(0x8000, 0);
        // The index memory is counted in 16-bit indices, hence the division: 0x8000 bytes hold
        // 0x4000 indices.
        mTrans.setCommandMemory(mCommand.data(), u32(mCommand.size()), mCommand.data(), nullptr,
                                mVertices.data(), 0, u32(mVertices.size()), nullptr, mIndices.data(), 0,
                                u32(mIndices.size() / 2));
        primtest::primScene(mTrans);
        mpPrim->resetFrame();
        // The batch belongs to the frame, so it is begun again after resetFrame and the queue that
        // pointed at the old records is emptied.
        mpBatch = mpPrim->begin(&mTrans, 6, this);
        mItems.clear();
    }
    /// A record of `count` (quads for sprites) whose vertices carry colours 0xFF000000 + base + i, under
    /// the key of layer 6, sub-scene 31 and the depth key; texture set 0.
    sPrim::Record* add(u32 flags, u32 count, u32 depth = 0, u32 base = 0) {
        // A sprite record counts quads of four vertices, while strips count their vertices
        // directly: 2 sprites need 8 vertices, a strip of 4 needs 4.
        const u32 vertexNum = sPrim::isSprite(flags & sPrim::FlagTypeMask) ? 4 * count : count;
        sPrim::Record* record = mpBatch->allocVertices(flags, count, vertexNum, depth);
        EXPECT_NE(record, nullptr);
        if (!record)
            return nullptr;
        record->mTextureSet = 0;
        for (u32 i = 0; i < vertexNum; ++i) {
            // The x coordinate repeats the number held in the colour, so a copied vertex can still
            // be identified after its colour has been replaced by 0.
            record->getVertices()[i].x = f32(base + i);
            record->getVertices()[i].mColour = 0xFF000000 | (base + i);
        }
        // The low 8 bits of the key stay 0 and the depth is cut to 12 bits. A depth of 0x40 gives
        // 0x1F604000.
        mItems.push_back({record, 31u << 24 | 6u << 20 | (depth & 0xFFF) << 8});
        return record;
    }
    sPrim::Counts draw(u32 chunk = 0) {
        return mpPrim->drawChunk(mTrans, mItems.data(), u32(mItems.size()), chunk);
    }
    // Walks the recorded tags, keeps the indexed draws and pairs each with its sort key. The
    // pointers lead into the context's records, so they outlive the returned vector but must be
    // read before the next reset.
    std::vector<std::pair<const cTrans::DrawRecord*, u32>> draws() const {
        std::vector<std::pair<const cTrans::DrawRecord*, u32>> out;
        for (u32 i = 0; i < mTrans.getTagNum(); ++i) {
            const auto* record =
                static_cast<const cTrans::DrawRecord*>(mTrans.getRecord(mTrans.getItems()[i]));
            if (record->mType == cTrans::CommandDrawIndexed)
                out.push_back({record, mTrans.getItems()[i].mKey});
        }
        return out;
    }
    // Returns num indices from the draw's start index, which counts 16-bit entries and not bytes.
    // The caller must know how many the draw has, as nothing checks the range.
    std::vector<u16> indices(const cTrans::DrawRecord& draw, u32 num) const {
        const auto* first = reinterpret_cast<const u16*>(mIndices.data()) + draw.mStartIndex;
        return std::vector<u16>(first, first + num);
    }
    // Takes an index value as stored in the index buffer. The draw's base vertex is added before
    // scaling to bytes, and the stream's own byte offset comes on top.
    const sPrim::Vertex& vertex(const cTrans::DrawRecord& draw, u32 index) const {
        const u8* base = mVertices.data() + draw.mpStream->mSource[0].mOffset;
        return *reinterpret_cast<const sPrim::Vertex*>(base +
                                                       (draw.mBaseVertex + index) * sPrim::kVertexSize);
    }
    // For a vector parameter the slot holds an address, unlike the scalar parameters whose slot is
    // the value itself. An unset slot yields a default vector instead of a read through null.
    ZeVector4 vector(u32 parameter) const {
        const auto* value = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(parameter));
        return value ? *value : ZeVector4();
    }

    rShader* mpPackage = nullptr;
    sPrim* mpPrim = nullptr;
    sPrim::Batch* mpBatch = nullptr;
    cTrans mTrans;
    std::vector<u8> mCommand, mVertices, mIndices;
    std::vector<sRender::SortItem> mItems;
};

// A line record gains a copy of each end, so 3 and 4 vertices become 5 + 6 = 11 vertices and 10
// segments. A triangle strip copies no vertices but repeats its first and last index: 4 and 4
// become 6 + 6 = 12 indices and 10 triangles over 8 vertices. Sprites join the same way, quad by
// quad.
TEST_F(PrimDraw9, mergedDrawsJoinStripsThroughDegenerateIndices) {
    struct Case {
        const char* mName;
        u32 mType;
        std::vector<u32> mCounts;
        u32 mTopology, mPrimitives, mVertexNum;
        std::vector<u16> mIndices;
    };
    const Case cases[] = {
        {"line strips of 3 and 4",
         kLine,
         {3, 4},
         cTrans::TopologyLineStrip,
         10,
         11,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"triangle strips of 4 and 4",
         kStrip,
         {4, 4},
         cTrans::TopologyTriangleStrip,
         10,
         8,
         {0, 0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 7}},
        {"one record of two quads",
         kSprite,
         {2},
         cTrans::TopologyTriangleStrip,
         10,
         8,
         {0, 0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        reset();
        u32 base = 0;
        for (u32 count : c.mCounts) {
            add(c.mType | 1u << 24, count, 0, base);
            base += 0x100;
        }
        draw();
        const auto list = draws();
        ASSERT_EQ(list.size(), 1u);
        const cTrans::DrawRecord& d = *list[0].first;
        // The topology sits in the low 8 bits and the primitive count above it.
        EXPECT_EQ(d.mTopologyCount, c.mTopology | c.mPrimitives << 8);
        EXPECT_EQ(indices(d, u32(c.mIndices.size())), c.mIndices);
        EXPECT_EQ(u32(d.mpStream->mSource[0].mCount), c.mVertexNum);
        EXPECT_EQ(d.mMinIndex, 0u);
        EXPECT_EQ(d.mVertexNum, c.mVertexNum);
    }
    // The line strips: each record's ends copied in colour 0 around its own vertices.
    reset();
    add(kLine, 3, 0, 0);
    add(kLine, 4, 0, 0x100);
    draw();
    // The reference stays valid although the vector from draws is a temporary, because the pair
    // only holds a pointer to the record.
    const cTrans::DrawRecord& lines = *draws().at(0).first;
    const u32 colours[11] = {0,          0xFF000000, 0xFF000001, 0xFF000002, 0, 0,
                             0xFF000100, 0xFF000101, 0xFF000102, 0xFF000103, 0};
    // Vertices 4 and 5 are the copied ends of the two records, so the segment crossing from x = 2
    // to x = 0x100 has colour 0 at both ends. The segments 0 to 1 and 3 to 4 have no length.
    const f32 x[11] = {0, 0, 1, 2, 2, 0x100, 0x100, 0x101, 0x102, 0x103, 0x103};
    for (u32 i = 0; i < 11; ++i) {
        EXPECT_EQ(vertex(lines, i).mColour, colours[i]) << i;
        EXPECT_EQ(vertex(lines, i).x, x[i]) << i;
    }
}

// With the two repeated indices a strip of n vertices has n + 2 indices and n triangles, so the
// long strip shows 961 and the short ones 4. Each short strip stays in its own draw, which makes
// two splits, one before and one after the long record.
TEST_F(PrimDraw9, aRecordPastTheSizeLimitIsDrawnAloneWithAllItsVertices) {
    add(kStrip, 4);
    add(kStrip, 961, 0, 0x1000);
    add(kStrip, 4);
    const sPrim::Counts counts = draw();
    const auto list = draws();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].first->mTopologyCount >> 8, 4u);
    EXPECT_EQ(list[1].first->mTopologyCount >> 8, 961u) << "963 indices";
    // Index 960 is the last vertex of the long record, so finding its colour shows that the copy
    // was not cut at the limit.
    EXPECT_EQ(vertex(*list[1].first, 960).mColour, 0xFF000000u + 0x1000 + 960);
    EXPECT_EQ(list[2].first->mTopologyCount >> 8, 4u);
    EXPECT_EQ(counts.mDrawSplits, 2u);
}

// The order word holds the inverted 12-bit depth above the chunk number in the low byte, so a
// larger depth gives a smaller order. Depth 100 in chunk 5 gives 0xF9B05. At half depth the
// inverted depth is shifted down by one bit and the bit that falls into the low byte is masked
// off, giving 0x7CD05.
TEST_F(PrimDraw9, layersAndOrdersFollowTheFlagsAndTheDepth) {
    struct Case {
        u32 mFeatures;
        u32 mDepth;
        u32 mLayer;
        u32 mOrder;
    };
    const Case cases[] = {
        {0, 100, 6, (~100u & 0xFFF) << 8 | 5},
        {0, 1, 7, (~1u & 0xFFF) << 8 | 5},  // past the layer-7 threshold without a reduced scene
        {sPrim::FlagNoPass7, 1, 6, (~1u & 0xFFF) << 8 | 5},
        {sPrim::FlagHalfDepth, 100, 8, ((((~100u & 0xFFF) << 8) >> 1) & 0x7FF00) | 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mFeatures);
        reset();
        add(kSprite | c.mFeatures, 1, c.mDepth);
        draw(5);
        const auto list = draws();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ((list[0].second >> 20) & 0xF, c.mLayer);
        EXPECT_EQ(list[0].second & 0xFFFFF, c.mOrder);
        // The draw changes the layer of its own key, while the context's key must still carry the
        // sub-scene of the items.
        EXPECT_EQ((mTrans.getKey() >> 24) & 0x1F, 31u);
    }
}

TEST_F(PrimDraw9, blendDepthAndTechniqueWordsOfADraw) {
    // Source alpha over inverse source alpha, add; depth test on, depth write, alpha write; no fog.
    const u32 flags = kSprite | 4u << 24 | 5u << 28 | sPrim::FlagDepthWrite | sPrim::FlagAlphaWrite |
                      sPrim::FlagDepthBlend | 0x8;
    add(flags, 1);
    draw();
    const cTrans::DrawRecord& d = *draws().at(0).first;
    EXPECT_EQ(d.mBlend, 0x02A20625u);
    EXPECT_EQ(d.mDrawState, 0x05C842A0u | 0x4000u << 11 | 1 | 2);
    // Called directly, without a draw, to check a factor code that the flags above do not use.
    EXPECT_EQ(sPrim::setBlendWord(11u << 24 | 11u << 28 | 4u << 5), 0x02A20000u | 5u << 5)
        << "code 11 is factor 0";
    // Type 13: F bit 3 set, no texture, X0 = 1, variant 0, fog 0; the switches as floats.
    EXPECT_EQ((mTrans.getSelect() >> cTrans::SelectVariantShift) & 0x1FFFFF, 1u + 2 * 3 * 2 * 2);
    const f32 one = 1.0f;
    // Slots hold raw words, so the float 1 is compared through its bit pattern; memcpy gets it
    // without breaking the aliasing rules.
    u32 oneBits = 0;
    std::memcpy(&oneBits, &one, 4);
    EXPECT_EQ(mTrans.getSlot(mpPrim->getParameter(sPrim::ParamgCvPrimType0)), oneBits);
    EXPECT_EQ(mTrans.getSlot(mpPrim->getParameter(sPrim::ParamgCvPrimType1)), 0u);
    EXPECT_EQ(mTrans.getSlot(mpPrim->getParameter(sPrim::ParamgCvPrimType2)), oneBits);
    EXPECT_EQ(mTrans.getSlot(mpPrim->getParameter(sPrim::ParamgCvPrimDepthBlend)), oneBits);
    EXPECT_EQ(mTrans.getSlot(gCvFogEnable), oneBits);
}

TEST_F(PrimDraw9, chunkWideDepthBlendAndParallaxMask) {
    // The near pair is equal on purpose: its span is 0 and the scale must come out as 0 and not as
    // a division by zero. The far pair spans 1500 - 1000 = 500 and gives the scale 0.002.
    mpPrim->setDepthBlend(300, 300, 1000, 1500);
    mpPrim->setParallaxEnable(false);
    add(kSprite, 1);
    // The two sprites differ only in the parallax flag. While parallax is disabled that flag must
    // not count as a difference; once enabled, further down, it forces a second draw.
    add(kSprite | sPrim::FlagParallax, 1);
    draw();
    EXPECT_EQ(draws().size(), 1u) << "without parallax the two merge";
    const ZeVector4 blend = vector(mpPrim->getParameter(sPrim::ParamDepthBlend));
    EXPECT_EQ(blend.x, 300.0f);
    EXPECT_EQ(blend.y, 0.0f) << "an empty near span";
    EXPECT_EQ(blend.z, 1000.0f);
    EXPECT_FLOAT_EQ(blend.w, 1.0f / 500);

    reset();
    mpPrim->setParallaxEnable(true);
    add(kSprite, 1);
    add(kSprite | sPrim::FlagParallax, 1);
    draw();
    EXPECT_EQ(draws().size(), 2u);
}

// Each case lists items and the counters they must raise. One boundary may raise several counters,
// as the last but one case shows, and a plain change of flags raises none of the three split
// counters while still starting a new draw.
TEST_F(PrimDraw9, splitCountersForItemSequences) {
    struct Item {
        u32 mFlags, mCount, mDepth;
        bool mOptions;
    };
    struct Case {
        const char* mName;
        std::vector<Item> mItems;
        // mDraws is the counter kept by drawChunk, mRecorded the number of draws found in the
        // context. They differ for an unknown type, where the empty draw is counted and nothing is
        // recorded.
        u32 mDraws, mDrawSplits, mStateChanges, mDepthSplits, mRecorded;
    };
    // Lit records carry option words. Two of them do not merge even when the words are equal, so
    // each one counts as a state change.
    constexpr u32 kLit = kStrip | sPrim::FlagLit;
    const Case cases[] = {
        // The first item closes the group's empty draw, which counts.
        {"one run", {{kStrip, 4, 0, false}, {kStrip, 4, 0, false}}, 1, 0, 0, 0, 1},
        {"size", {{kStrip, 500, 0, false}, {kStrip, 500, 0, false}}, 2, 1, 0, 0, 2},
        {"depth bucket", {{kStrip, 4, 0, false}, {kStrip, 4, 0x40, false}}, 2, 0, 0, 1, 2},
        {"flags", {{kStrip, 4, 0, false}, {kStrip | 1u << 24, 4, 0, false}}, 2, 0, 0, 0, 2},
        {"orientation bits only", {{kStrip, 4, 0, false}, {kStrip | 0x200000, 4, 0, false}}, 1, 0, 0, 0, 1},
        {"option words", {{kLit, 4, 0, true}, {kLit, 4, 0, true}}, 2, 0, 2, 0, 2},
        {"all at once", {{kStrip, 500, 0, false}, {kLit, 500, 0x40, true}}, 2, 1, 1, 1, 2},
        {"unknown type", {{5, 4, 0, false}, {5, 4, 0, false}}, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        reset();
        for (const Item& item : c.mItems) {
            // Both option words are set to 0 before every record, so the check below shows that
            // having options depends on the record's flags and not on the values of the words.
            mpBatch->setOptionWords(0, 0);
            add(item.mFlags, item.mCount, item.mDepth);
            EXPECT_EQ(static_cast<const sPrim::Record*>(mItems.back().mpRecord)->mOptions != 0,
                      item.mOptions);
        }
        const sPrim::Counts counts = draw();
        EXPECT_EQ(counts.mDraws, c.mDraws);
        EXPECT_EQ(counts.mDrawSplits, c.mDrawSplits);
        EXPECT_EQ(counts.mStateChanges, c.mStateChanges);
        EXPECT_EQ(counts.mDepthSplits, c.mDepthSplits);
        EXPECT_EQ(draws().size(), c.mRecorded);
    }
}

TEST_F(PrimDraw9, drawsThatDoNotFitAreDroppedAndAShortChunkStops) {
    // Streams of 16 vertices: a strip of 20 is dropped, the next one of 8 still fits.
    reset(0x80000, 16 * 32 + 1);
    add(kStrip, 20);
    add(kStrip | 1u << 24, 8);
    draw();
    const auto list = draws();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].first->mTopologyCount >> 8, 8u);

    // Command memory a little above the reserve: the first close leaves too little, nothing is drawn.
    reset(0x20000 + 0x400);
    // The differing flags at bit 24 keep the three strips from merging, so each one needs a draw
    // of its own.
    for (u32 i = 0; i < 3; ++i)
        add(kStrip | i << 24, 4);
    draw();
    EXPECT_TRUE(draws().empty());
}

// These records come from the batch's own helpers, so they are read from the batch's item list and
// not from the fixture's queue.
TEST_F(PrimDraw9, screenQuadsAndLinesKeepTheColourWordAsGiven) {
    ASSERT_TRUE(mpBatch->addQuad(0, 0, 4, 4, 0, 0x80FF0000, sPrim::sDefaultQuadHeader, 0, 0));
    ASSERT_TRUE(mpBatch->addLine({0, 0, 0}, {4, 4, 0}, 0x80FF0000, 0, 0));
    // The bytes as they lie in little-endian memory: 0x80FF0000 is stored as blue, green, red,
    // alpha.
    const u8 want[4] = {0x00, 0x00, 0xFF, 0x80};  // half-transparent red
    const struct {
        const char* mName;
        u32 mVertexNum;
    } records[] = {{"quad", 4}, {"line", 2}};
    for (u32 r = 0; r < 2; ++r) {
        // An item stores its record as an offset from the frame base. The quad was added first, so
        // item 0 is the quad and item 1 the line.
        const auto* record =
            reinterpret_cast<const sPrim::Record*>(mTrans.getFrameBase() + mpBatch->getItems()[r].mOffset);
        for (u32 i = 0; i < records[r].mVertexNum; ++i)
            EXPECT_EQ(std::memcmp(&record->getVertices()[i].mColour, want, 4), 0) << records[r].mName << i;
    }
}

}  // namespace
