/*
 * Drives sPrim through recording contexts whose memory the fixture owns, then reads back what was
 * written there. Primitives go into the batch that begin returns for a context, a mode and an
 * owner; a flush on context 0 merges the batches of the contexts, sorts them far to near, cuts
 * them into runs and records indexed draws. The tests compare draw records, sort keys, vertices
 * and counters with values worked out by hand. A layout starts a new frame, so it has to come
 * before begin, and begin before adding and flushing. The last test needs no fixture and covers
 * free functions for curves, rectangles and names.
 */
#include "sPrim.h"
#include "PrimTestWriter.h"
#include "ShaderTestPackage.h"
#include "ZeCubic.h"
#include "ZeFullHeap.h"
#include "cPrimModel.h"
#include "cRenderLight.h"
#include "rShader.h"
#include "rTexture.h"
#include "sMain.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace primtest;

namespace {

/// A main system whose frame runs on a chosen number of job threads.
class TestMain : public sMain {
public:
    // The thread count decides how many chunks flush cuts the merged items into. The tests count
    // on three per thread: 12 chunks with four threads, 3 with one.
    void setFrameThreads(u32 count) { mJobThreadNumFrame = count; }
};

/// Four recording contexts over one command buffer and shared dynamic memory, all fenced by guard bytes,
/// with the primitive system over a package that holds "tCvPrimStandard".
class PrimTest : public testing::Test {
protected:
    static constexpr u32 kContexts = 4;
    // Bytes kept at each end of a buffer. The slices of the contexts lie side by side between the
    // two ends, so offsets into a buffer are measured from kGuard.
    static constexpr u32 kGuard = 64;
    static constexpr u8 kGuardByte = 0xCD;

    // layout calls resetFrame on mpPrim, so the primitive system has to exist before it. If the
    // package does not load, the assertion leaves before mpMain and mpPrim are made and before a
    // buffer is filled, and TearDown has to cope with that state.
    void SetUp() override {
        mpShader = new sShader();
        shadertest::W writer;
        const std::vector<u8> code(24, 1);
        writer.mTechniques.push_back(shadertest::technique("tCvPrimStandard", 1, code, code, code));
        std::vector<u8> file = shadertest::bytes(writer);
        // The stream gets a pointer into file, so that vector has to outlive the load.
        ZeMemoryStream stream(file.data(), u32(file.size()), ZeMemoryStream::AccessRead);
        mpPackage = new rShader();
        ASSERT_TRUE(mpPackage->load(stream));
        mpMain = std::make_unique<TestMain>();
        mpMain->setFrameThreads(kContexts);
        mpPrim = new sPrim();
        layout(0x40000, 0x20000, 0x4000);
    }
    // Also runs after a SetUp that stopped early, when mpPrim is still null and deleting it does
    // nothing. The objects go in the reverse order of their creation, the primitive system first.
    void TearDown() override {
        checkGuards();
        delete mpPrim;
        mpMain.reset();
        delete mpPackage;
        delete mpShader;
    }
    // Resets the slices as well as both ends, so nothing of an earlier layout stays readable. Four
    // command slices of 0x40000 bytes give 0x100000 + 128 bytes.
    static void fence(std::vector<u8>& bytes, u32 size) { bytes.assign(size + 2 * kGuard, kGuardByte); }
    void checkGuards() const {
        for (const std::vector<u8>* bytes : {&mCommand, &mVertices, &mIndices}) {
            // A buffer is empty if SetUp stopped before its layout; stepping kGuard past begin
            // would then leave the vector.
            if (bytes->empty())
                continue;
            EXPECT_TRUE(
                std::all_of(bytes->begin(), bytes->begin() + kGuard, [](u8 b) { return b == kGuardByte; }));
            EXPECT_TRUE(std::all_of(bytes->end() - kGuard, bytes->end(), [](u8 b) {
                return b == kGuardByte;
            })) << "nothing is written past a slice";
        }
    }
    /// A new frame: every context over its slices in a scene of phase 2 on a 1280 x 720 target, identity
    /// camera and depth scale 1; the primitive system's frame start.
    void layout(u32 slice, u32 vertexSlice, u32 indexSlice) {
        // Slice sizes are bytes for commands and vertices but u16 indices for the index buffer,
        // hence the factor 2 below. Refilling overwrites the buffers and may move them, so
        // pointers to records or vertices taken before a layout must not be used after it.
        fence(mCommand, kContexts * slice);
        fence(mVertices, kContexts * vertexSlice);
        fence(mIndices, kContexts * indexSlice * 2);
        u8* base = mCommand.data() + kGuard;
        for (u32 i = 0; i < kContexts; ++i) {
            cTrans& trans = mTrans[i];
            trans.setIndex(i);
            // The four contexts share one start address per buffer and differ in their offsets.
            // With the common command base, an offset measured from it names the same record
            // whichever context reads it.
            trans.setCommandMemory(base + i * slice, slice, base, nullptr, mVertices.data() + kGuard,
                                   i * vertexSlice, vertexSlice, nullptr, mIndices.data() + kGuard,
                                   i * indexSlice, indexSlice);
            primScene(trans);
        }
        // Comes last, once the contexts point at their new memory. It also empties the texture set
        // table, so set ids handed out earlier are void.
        mpPrim->resetFrame();
    }
    /// The draw records of a context in recording order.
    std::vector<const cTrans::DrawRecord*> draws(const cTrans& trans) const {
        // The items can hold commands of other types too. Until mType matches, no other field of
        // the cast record is read.
        std::vector<const cTrans::DrawRecord*> out;
        for (u32 i = 0; i < trans.getTagNum(); ++i) {
            const auto* record = static_cast<const cTrans::DrawRecord*>(trans.getRecord(trans.getItems()[i]));
            if (record->mType == cTrans::CommandDrawIndexed)
                out.push_back(record);
        }
        return out;
    }
    // Filters the items just as draws does, so entry i here is the key of entry i there.
    std::vector<u32> keys(const cTrans& trans) const {
        std::vector<u32> out;
        for (u32 i = 0; i < trans.getTagNum(); ++i) {
            const auto* record = static_cast<const cTrans::DrawRecord*>(trans.getRecord(trans.getItems()[i]));
            if (record->mType == cTrans::CommandDrawIndexed)
                out.push_back(trans.getItems()[i].mKey);
        }
        return out;
    }
    /// The first vertex colour (ARGB) of each primitive a draw names, in index order.
    std::vector<u32> colours(const cTrans::DrawRecord& draw) const {
        std::vector<u32> out;
        // A vertex takes 32 bytes and is found from the stream's byte offset plus the base vertex
        // and the index. mStartIndex counts u16 indices from the start of the shared index buffer,
        // not from the context's slice.
        const u8* vertices = mVertices.data() + kGuard + draw.mpStream->mSource[0].mOffset;
        const auto* indices = reinterpret_cast<const u16*>(mIndices.data() + kGuard) + draw.mStartIndex;
        bool first = true;
        // The low 8 bits of mTopologyCount are the topology and the rest is the index count. A cut
        // index ends a strip, so the index after it names the first vertex of the next primitive.
        for (u32 i = 0; i < draw.mTopologyCount >> 8; ++i) {
            if (indices[i] == sPrim::kCutIndex) {
                first = true;
                continue;
            }
            if (first) {
                const auto* v =
                    reinterpret_cast<const sPrim::Vertex*>(vertices + (draw.mBaseVertex + indices[i]) * 32);
                // Vertices hold red and blue swapped; swapping once more gives the ARGB value the
                // test passed in.
                out.push_back(swapRedBlue(v->mColour));
            }
            first = false;
        }
        return out;
    }

    sShader* mpShader = nullptr;
    rShader* mpPackage = nullptr;
    std::unique_ptr<TestMain> mpMain;
    sPrim* mpPrim = nullptr;
    cTrans mTrans[kContexts];
    std::vector<u8> mCommand, mVertices, mIndices;
};

// Two contexts record with the same owner and mode, so depth is what decides the order between
// their items, and a single flush on context 0 has to draw both batches.
TEST_F(PrimTest, flushSortsBackToFrontAndKeepsTheRecordingOrderOfEqualKeys) {
    sPrim::Batch& a = *mpPrim->begin(&mTrans[0], 6, this);
    sPrim::Batch& b = *mpPrim->begin(&mTrans[1], 6, this);
    ASSERT_TRUE(sprite(a, kAlphaBlend, 10, 0, 0, 4, 4, 0xFF000001));
    ASSERT_TRUE(sprite(a, kAlphaBlend, 4094, 0, 0, 4, 4, 0xFF000002));
    ASSERT_TRUE(sprite(a, kAlphaBlend, 10, 0, 0, 4, 4, 0xFF000003));
    ASSERT_TRUE(sprite(b, kAlphaBlend, 10, 0, 0, 4, 4, 0xFF000011));
    ASSERT_TRUE(sprite(a, kAlphaBlend, 10, 0, 0, 4, 4, 0xFF000004));
    // The key holds the owner tag's low byte in bits 0 to 7, the depth in bits 8 to 19 and the key
    // base from bit 20. The mode, 6, thus lands in bits 20 to 23 and the top byte of the context's
    // key returns to bits 24 to 31.
    EXPECT_EQ(a.getItems()[0].mKey, 10u << 8 | (a.getOwnerTag() & 0xFF) | a.getKeyBase() << 20);
    EXPECT_EQ(a.getKeyBase(), (mTrans[0].getKey() >> 24) << 4 | 6);
    EXPECT_EQ(a.getOwnerTag(), u32(reinterpret_cast<uintptr_t>(this) >> 6));

    mpPrim->flush(&mTrans[0]);
    const u32 index = cTrans::getRecordIndex();
    ASSERT_EQ(mpPrim->getMergedNum(index), 5u);
    // Depth 4094 comes first. Of the four items at depth 10, the one of context 1 stands ahead of
    // those of context 0, which keep the order they were added in.
    const u32 merged[] = {0xFF000002, 0xFF000011, 0xFF000001, 0xFF000003, 0xFF000004};
    for (u32 i = 0; i < 5; ++i) {
        const auto* record = static_cast<const sPrim::Record*>(mpPrim->getMerged(index)[i].mpRecord);
        EXPECT_EQ(swapRedBlue(record->getVertices()->mColour), merged[i]) << i;
    }
    EXPECT_EQ(a.getCount(), 0u) << "the batches are emptied";

    // Two runs: the far sprite alone (another depth bucket), then the near four in one draw; the far one
    // gets the smaller order value. Five items over 12 chunks all fall into the last chunk.
    const std::vector<const cTrans::DrawRecord*> list = draws(mTrans[0]);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(colours(*list[0]), std::vector<u32>({0xFF000002}));
    EXPECT_EQ(colours(*list[1]), std::vector<u32>({0xFF000011, 0xFF000001, 0xFF000003, 0xFF000004}));
    // Four sprites of four vertices, each strip closed by a cut index, make 4 * 5 = 20 indices.
    EXPECT_EQ(list[1]->mTopologyCount, u32(cTrans::TopologyTriangleStrip) | 20u << 8);
    const std::vector<u32> k = keys(mTrans[0]);
    // Draw keys sort upwards, so the depth is inverted to put far runs first: 4094 becomes 1 and
    // gives 0x10B, while 10 becomes 0xFF5 and gives 0xFF50B. The low byte is the chunk number, 11
    // being the last of 12.
    EXPECT_EQ(k[0] & 0xFFFFF, (~4094u & 0xFFF) << 8 | 11);
    EXPECT_EQ(k[1] & 0xFFFFF, (~10u & 0xFFF) << 8 | 11);
    EXPECT_EQ((k[0] >> 20) & 0xF, 6u);
    EXPECT_LT(k[0], k[1]);
    EXPECT_EQ(list[0]->mBlend, 0x02A20625u);
    EXPECT_EQ(list[0]->mDrawState, 0x05C842A0u) << "depth test off, no depth or alpha write";
    EXPECT_EQ(mpPrim->getPrimNum(), 5u);
    EXPECT_EQ(mpPrim->getDrawPrimitiveNum(), 2u);
    EXPECT_EQ(mpPrim->getDepthSplitNum(), 1u);
    EXPECT_EQ(mTrans[0].getKey() >> 24 & 0x1F, 31u) << "sub-scene bits back to 31";
}

// Builds the system twice, first under a full heap and then normally. The first one must still
// hand out a usable batch that refuses primitives, and its flush must record no draw.
TEST_F(PrimTest, withoutRoomForItsItemsTheSystemRecordsAndDrawsNothingUntilMadeWithRoom) {
    for (const bool isFull : {true, false}) {
        delete mpPrim;
        // Cleared at once, because the assertion on the new memory can leave the test and TearDown
        // deletes mpPrim again.
        mpPrim = nullptr;
        // The object's own memory is taken before the heap is filled, so that what fails is the
        // allocation made inside the constructor and not the one for sPrim itself.
        void* place = sPrim::operator new(sizeof(sPrim));
        ASSERT_NE(place, nullptr);
        {
            // The optional ends with this block, so the full heap lasts for the constructor alone
            // and the layout and recording after it run under normal conditions.
            std::optional<ZeFullHeap> full;
            if (isFull)
                full.emplace(ZeHeapSlot::System);
            mpPrim = new (place) sPrim();
        }
        // The newly built system has not seen a frame start yet; layout gives it one along with
        // fresh slices.
        layout(0x40000, 0x20000, 0x4000);
        sPrim::Batch& batch = *mpPrim->begin(&mTrans[0], 6, this);
        EXPECT_EQ(sprite(batch, kAlphaBlend, 10, 0, 0, 4, 4, 0xFF000001), !isFull) << isFull;
        mpPrim->flush(&mTrans[0]);
        EXPECT_EQ(draws(mTrans[0]).size(), isFull ? 0u : 1u) << isFull;
    }
}

TEST_F(PrimTest, passesAndOrdersFollowTheFlagsAndTheMode) {
    struct Case {
        u32 mMode;
        u32 mFeatures;
        s32 mDepth;
        u32 mPass;
        u32 mOrder;  // without the chunk number
    };
    // The order is the inverted depth in bits 8 to 19: 4094 gives 0x100 and 1 gives 0xFFE00. In
    // mode 6 a near primitive moves on to pass 7 unless FlagNoPass7 holds it back, while mode 10
    // keeps its pass. With FlagHalfDepth, depth 100 becomes 0xF9B00, is halved to 0x7CD80 and
    // loses its low byte, leaving 0x7CD00 in pass 8.
    const Case cases[] = {
        {6, 0, 4094, 6, (~4094u & 0xFFF) << 8},
        {6, 0, 1, 7, (~1u & 0xFFF) << 8},  // past the pass-7 threshold
        {6, sPrim::FlagNoPass7, 1, 6, (~1u & 0xFFF) << 8},
        {10, 0, 1, 10, (~1u & 0xFFF) << 8},
        {6, sPrim::FlagHalfDepth, 100, 8, ((((~100u & 0xFFF) << 8) >> 1) & 0x7FF00)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mPass);
        layout(0x10000, 0x1000, 0x400);
        sPrim::Batch& batch = *mpPrim->begin(&mTrans[0], c.mMode, this);
        ASSERT_TRUE(sprite(batch, kOpaque | c.mFeatures, c.mDepth, 0, 0, 1, 1, 0xFFFFFFFF));
        mpPrim->flush(&mTrans[0]);
        const std::vector<u32> k = keys(mTrans[0]);
        ASSERT_EQ(k.size(), 1u);
        EXPECT_EQ((k[0] >> 20) & 0xF, c.mPass);
        // The mask drops the low byte, where the chunk number sits.
        EXPECT_EQ(k[0] & 0xFFF00, c.mOrder);
    }
}

TEST_F(PrimTest, depthKeysFromCallersAndFromPoints) {
    // Pairs of a caller's key and the checked one. -1 is accepted and means 0, other negatives
    // yield -1 as the sign of refusal, and values above 4095 are clamped to it.
    const s32 table[][2] = {{-1, 0}, {-2, -1}, {-100, -1}, {0, 0}, {4094, 4094}, {4095, 4095}, {5000, 4095}};
    for (const auto& row : table)
        EXPECT_EQ(sPrim::Batch::checkDepthKey(row[0]), row[1]) << row[0];
    sPrim::Batch& batch = *mpPrim->begin(&mTrans[0], 6, this);
    EXPECT_FALSE(sprite(batch, kOpaque, -2, 0, 0, 1, 1, 0)) << "other negatives refuse the primitive";
    EXPECT_EQ(batch.getCount(), 0u);
    ASSERT_TRUE(sprite(batch, kOpaque, 5000, 0, 0, 1, 1, 0));
    EXPECT_EQ((batch.getItems()[0].mKey >> 8) & 0xFFF, 4095u);

    // The identity view looks down -z: the depth is -z times the depth scale.
    mTrans[0].getBlock().mDepthScale = 2.0f;
    sPrim::Batch& scaled = *mpPrim->begin(&mTrans[0], 6, this);
    // 100.5 units in front of the camera times the scale 2 is 201.
    EXPECT_EQ(scaled.depthKey({0, 0, -100.5f}), 201u);
    // A depth computed from a point stops at 4094, one below the 4095 that a caller's own key may
    // reach.
    EXPECT_EQ(scaled.depthKey({50, 50, -100000}), 4094u);
    EXPECT_EQ(scaled.depthKey({0, 0, 5}), 0u) << "behind the camera";
}

// Ids count up from 1 in the order triples are first seen. Eleven textures give 1331 triples,
// enough to fill the table before the last one is reached.
TEST_F(PrimTest, textureSetsAreSharedUntilTheTableIsFull) {
    std::vector<std::unique_ptr<rTexture>> textures;
    for (u32 i = 0; i < 11; ++i)
        textures.push_back(std::make_unique<rTexture>());
    EXPECT_EQ(mpPrim->getTextureSetId(nullptr, nullptr, nullptr), 1u) << "the empty triple is a set too";
    u32 next = 2;
    for (u32 i = 0; i < 11 && next <= sPrim::kTextureSetMax; ++i) {
        for (u32 j = 0; j < 11 && next <= sPrim::kTextureSetMax; ++j) {
            for (u32 k = 0; k < 11 && next <= sPrim::kTextureSetMax; ++k)
                ASSERT_EQ(mpPrim->getTextureSetId(textures[i].get(), textures[j].get(), textures[k].get()),
                          next++);
        }
    }
    // The loops stopped before this triple, so it is new, and 0 reports that no set could be
    // registered for it.
    EXPECT_EQ(mpPrim->getTextureSetId(textures[10].get(), textures[10].get(), textures[10].get()), 0u);
    // The loops began with textures 0, 0, 0 as id 2, so 0, 0, 1 came next as id 3. Lookups of
    // known triples go on working in a full table.
    EXPECT_EQ(mpPrim->getTextureSetId(textures[0].get(), textures[0].get(), textures[1].get()), 3u)
        << "a registered set is still found";
    EXPECT_EQ(mpPrim->getTextureSet(2).mpNormal, textures[0].get());
    sPrim::Batch& batch = *mpPrim->begin(&mTrans[0], 6, this);
    batch.setTextures(textures[0].get(), textures[0].get(), textures[0].get());
    EXPECT_EQ(batch.getTextureSet(), 2u);
    mpPrim->resetFrame();
    // After the frame start the ids begin at 1 again, so a set id must not be kept across frames.
    EXPECT_EQ(mpPrim->getTextureSetId(textures[5].get(), nullptr, nullptr), 1u);
}

TEST_F(PrimTest, spriteQuadsKeepTheirPriorityTexelsAndTheDevicesColourOrder) {
    // A 64 x 32 texture: texture coordinates become texel words of it.
    class SizedTexture : public rTexture {
    public:
        // The size decides the expected texels: u of 0.25 and 0.75 times 64 gives 16 and 48, v of
        // 1 times 32 gives 32.
        SizedTexture() {
            mWidth = 64;
            mHeight = 32;
        }
    };
    SizedTexture texture;
    const u32 set = mpPrim->getTextureSetId(&texture, nullptr, nullptr);
    sPrim::Batch& batch = *mpPrim->begin(&mTrans[2], 10, this);
    sPrim::Batch::SpriteQuad quad;
    const f32 xs[4] = {10, 74, 10, 74}, ys[4] = {20, 20, 52, 52}, us[4] = {0.25f, 0.75f, 0.25f, 0.75f},
              vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (u32 k = 0; k < 4; ++k)
        quad.mCorner[k] = {xs[k], ys[k], us[k], vs[k]};
    quad.mKey = sPrim::setPrimFlags(0, 4, 5, 0, 0x400);
    quad.mTextureSet = set;
    quad.mColour = 0x80112233;
    quad.mDepth = 0.5f;
    struct Case {
        s32 priority;
        bool added;
        u32 key;
    };
    // The priority follows the rule of checkDepthKey: 5000 is clamped to 4095, -1 becomes 0 and -2
    // is refused without adding an item.
    const Case cases[] = {
        {64, true, 64}, {5000, true, 4095}, {4095, true, 4095}, {-1, true, 0}, {-2, false, 0}};
    for (const Case& c : cases) {
        // The batch keeps filling over the cases, so the count from before the call is also the
        // index of the item the call adds.
        const u32 before = batch.getCount();
        quad.mPriority = c.priority;
        EXPECT_EQ(batch.addSpriteQuad(quad), c.added) << c.priority;
        ASSERT_EQ(batch.getCount(), before + (c.added ? 1 : 0)) << c.priority;
        if (!c.added)
            continue;
        const sPrim::Item& item = batch.getItems()[before];
        EXPECT_EQ((item.mKey >> 8) & 0xFFF, c.key) << c.priority;
        const auto& record = *static_cast<const sPrim::Record*>(mTrans[2].getRecord(item));
        EXPECT_EQ(record.mTextureSet, set);
        // Whatever the key says, bits 0x02 and 0x10 are cleared and 0x01, 0x04 and 0x08 set; the
        // remaining bits pass through.
        EXPECT_EQ(record.mFlags, (quad.mKey & ~0x12u) | 0x0D) << "a screen sprite of the key's blend";
        const sPrim::Vertex* v = record.getVertices();
        const s16 texelU[4] = {16, 48, 16, 48}, texelV[4] = {0, 0, 32, 32};
        for (u32 k = 0; k < 4; ++k) {
            EXPECT_EQ(v[k].x, xs[k]);
            EXPECT_EQ(v[k].y, ys[k]);
            EXPECT_EQ(v[k].z, 0.5f);
            EXPECT_EQ(v[k].mUV[0], texelU[k]);
            EXPECT_EQ(v[k].mUV[1], texelV[k]);
            EXPECT_EQ(v[k].mUV[3], 256);
            EXPECT_EQ(v[k].mColour, recordColour(0x80112233)) << "red and blue in the device's order";
        }
    }
    EXPECT_EQ(recordColour(0x80112233), 0x80332211u);
}

// Two sprites at one depth differ in FlagParallax alone. With parallax off that bit must not split
// the run, so one draw covers both; with it on, each needs its own draw.
TEST_F(PrimTest, withoutParallaxPrimitivesDifferingOnlyInItsBitShareOneRun) {
    for (bool parallax : {false, true}) {
        SCOPED_TRACE(parallax);
        layout(0x40000, 0x1000, 0x400);
        mpPrim->setParallaxEnable(parallax);
        sPrim::Batch& batch = *mpPrim->begin(&mTrans[0], 6, this);
        ASSERT_TRUE(sprite(batch, kOpaque, 100, 0, 0, 1, 1, 0xFF000001));
        ASSERT_TRUE(sprite(batch, kOpaque | sPrim::FlagParallax, 100, 0, 0, 1, 1, 0xFF000002));
        mpPrim->flush(&mTrans[0]);
        EXPECT_EQ(draws(mTrans[0]).size(), parallax ? 2u : 1u);
        // Screen bit, no texture, NOT bit 10 set; blend variant 6 only with parallax.
        const u32 variant = (mTrans[0].getSelect() >> cTrans::SelectVariantShift) & 0x1FFFFF;
        // The variant is a mixed-radix number. The screen digit adds 1, the next three digits are
        // 0 and span 2 * 3 * 2 * 2 = 24 values, then a digit of 1 adds 24, and the blend variant
        // counts in steps of 48. That makes 25 without parallax and 25 + 6 * 48 = 313 with it.
        EXPECT_EQ(variant, 1 + 2 * 3 * 2 * 2 * (1 + 2 * (parallax ? 6 : 0)));
    }
}

TEST_F(PrimTest, runsSplitAtTheVertexAndIndexLimits) {
    struct Case {
        const char* mName;
        u32 mVertices;  // per primitive; 0 for sprites
        u32 mNum;
        std::vector<u32> mIndexCounts;
    };
    // One job thread: three chunks of equal size, each converted on its own.
    const Case cases[] = {
        {"sprites", 0, 600, {198 * 5, 2 * 5, 198 * 5, 2 * 5, 198 * 5, 2 * 5}},
        {"strips of 100", 100, 30, {9 * 101, 101, 9 * 101, 101, 9 * 101, 101}},
        {"strips of 960", 960, 2, {961, 961}},
    };
    mpMain->setFrameThreads(1);
    std::vector<sPrim::Vertex> points(960);
    for (u32 i = 0; i < points.size(); ++i)
        points[i] = vertex(f32(i), 0, 0xFF000000 | i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        layout(0x100000, 0x20000, 0x4000);
        sPrim::Batch& batch = *mpPrim->begin(&mTrans[0], 6, this);
        // The primitives share depth and state, so only the limits and the chunk borders can
        // separate them into draws.
        for (u32 i = 0; i < c.mNum; ++i) {
            if (c.mVertices)
                ASSERT_TRUE(
                    strip(batch, flags(sPrim::TypeTriangleStrip, 1, 0), 7, points.data(), c.mVertices));
            else
                ASSERT_TRUE(sprite(batch, kOpaque, 7, 0, 0, 1, 1, 0xFF000000 | i));
        }
        mpPrim->flush(&mTrans[0]);
        const std::vector<const cTrans::DrawRecord*> list = draws(mTrans[0]);
        ASSERT_EQ(list.size(), c.mIndexCounts.size());
        for (u32 i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i]->mTopologyCount >> 8, c.mIndexCounts[i]) << i;
        // Counts the cuts inside chunks: one in each of three chunks. Two strips are fewer than
        // the chunks, so both fall into the last one and are cut apart once.
        EXPECT_EQ(mpPrim->getDrawSplitNum(), c.mNum < 3 ? 1u : 3u);
        // The colour holds the sprite's number. The first run took 0 to 197, so the second has to
        // start at 198.
        if (!c.mVertices) {
            EXPECT_EQ(colours(*list[1]).front(), 0xFF000000u | 198) << "the second run goes on in order";
        }
        // The first flush emptied the batch. The counters describe the latest flush and do not add
        // up over several.
        mpPrim->flush(&mTrans[0]);
        EXPECT_EQ(mpPrim->getDrawPrimitiveNum(), 0u) << "a flush with nothing to draw counts nothing";
        EXPECT_EQ(mpPrim->getDrawSplitNum(), 0u);
    }
}

TEST_F(PrimTest, runsThatRecordNoDrawAreNotCountedAsDraws) {
    struct Case {
        const char* mName;
        u32 mType;
        u32 mIndexSlice;
        u32 mDraws;
    };
    // The batch accepts the primitive in each case; whether a draw results is settled in flush. An
    // index slice of 2 cannot hold the 5 indices of a sprite.
    const Case cases[] = {
        {"a sprite", sPrim::TypeScreenSprite, 0x400, 1},
        {"a type that draws nothing", 5, 0x400, 0},
        {"no room for the indices", sPrim::TypeScreenSprite, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        layout(0x40000, 0x1000, c.mIndexSlice);
        sPrim::Batch& batch = *mpPrim->begin(&mTrans[0], 6, this);
        ASSERT_TRUE(sprite(batch, flags(c.mType, 1, 0, sPrim::FlagNoDepthTest), 7, 0, 0, 1, 1, 0xFFFFFFFF));
        mpPrim->flush(&mTrans[0]);
        EXPECT_EQ(draws(mTrans[0]).size(), c.mDraws);
        EXPECT_EQ(mpPrim->getDrawPrimitiveNum(), c.mDraws);
    }
}

// Overfills both stages. Recording stops at the vertex budget, and a vertex slice of 0x8000 bytes
// holds just 256 sprites at 4 * 32 bytes, far fewer than the batches accept, so flush has to stop
// at the slice ends.
TEST_F(PrimTest, twoFramesOfAHundredThousandSpritesStayWithinTheirSlices) {
    for (u32 frame = 0; frame < 2; ++frame) {
        // Has to come before layout, which writes the guards anew. The second frame is checked in
        // TearDown.
        checkGuards();
        layout(0x40000, 0x8000, 0x800);
        u32 accepted[kContexts] = {};
        for (u32 c = 0; c < kContexts; ++c) {
            sPrim::Batch& batch = *mpPrim->begin(&mTrans[c], 6, this);
            // The budget is three quarters of the command slice: 0x30000 of 0x40000 bytes.
            EXPECT_EQ(batch.getVertexBudget(), 0x40000u / 4 * 3);
            for (u32 i = 0; i < 25000; ++i)
                accepted[c] += sprite(batch, kAlphaBlend, s32(i % 4096), 0, 0, 2, 2, 0xFF000000 | i) ? 1 : 0;
            EXPECT_GT(accepted[c], 1000u);
            EXPECT_LT(accepted[c], 25000u) << "what passes the budget is refused";
            // Recording may end a little above the budget, by at most 160 bytes.
            EXPECT_LE(mTrans[c].getUsed(), batch.getVertexBudget() + 16 + 144);
        }
        mpPrim->flush(&mTrans[0]);
        // One flush on context 0 takes the items of all four contexts, and the counter includes
        // sprites that found no room in the vertex slices.
        EXPECT_EQ(mpPrim->getPrimNum(), accepted[0] + accepted[1] + accepted[2] + accepted[3]);
    }
}

TEST_F(PrimTest, optionWordsAreCopiedForProbesAndLitPrimitives) {
    sPrim::Batch& batch = *mpPrim->begin(&mTrans[0], 6, this);
    // The words are set on the batch and apply to primitives added afterwards, but only the lit
    // one gets a copy; an unlit record keeps the offset 0, meaning none.
    batch.setOptionWords(0x1230, 0x4560);
    ASSERT_TRUE(sprite(batch, kOpaque, 0, 0, 0, 1, 1, 0));
    ASSERT_TRUE(sprite(batch, kOpaque | sPrim::FlagLit, 0, 0, 0, 1, 1, 0));
    const auto* plain = static_cast<const sPrim::Record*>(mTrans[0].getRecord(batch.getItems()[0]));
    const auto* lit = static_cast<const sPrim::Record*>(mTrans[0].getRecord(batch.getItems()[1]));
    EXPECT_EQ(plain->mOptions, 0u);
    ASSERT_NE(lit->mOptions, 0u);
    // mOptions is a byte offset from the context's frame base, not a pointer.
    const auto* words = reinterpret_cast<const uintptr_t*>(mTrans[0].getFrameBase() + lit->mOptions);
    EXPECT_EQ(words[0], 0x1230u);
    EXPECT_EQ(words[1], 0x4560u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(lit) % 16, 0u);
    EXPECT_EQ(lit->mCount, 1u);
}

TEST_F(PrimTest, litRunsHandEachNewLightRecordToTheLightSystem) {
    // Stands in for the light system and notes each call, so the test can see which light records
    // a flush applied.
    struct Lights : cRenderLight {
        void applySH(cTrans* context, const ZeVector3& position, u32 groupMask) override {
            EXPECT_NE(context, nullptr);
            mCalls.push_back({position.x, position.y, position.z, groupMask});
        }
        std::vector<cRenderLight::Record> mCalls;
    } lights;
    cRenderLight::spInstance = &lights;
    const cRenderLight::Record a = {1.0f, 2.0f, 3.0f, 0x5}, b = {4.0f, 5.0f, 6.0f, 0x9};
    sPrim::Batch& batch = *mpPrim->begin(&mTrans[0], 6, this);
    // The first option word carries the address of the light record. It is read during flush, so a
    // and b have to live until then.
    batch.setOptionWords(reinterpret_cast<uintptr_t>(&a), 0);
    ASSERT_TRUE(sprite(batch, kOpaque | sPrim::FlagLit, 20, 0, 0, 1, 1, 0));
    ASSERT_TRUE(sprite(batch, kOpaque | sPrim::FlagLit, 20, 2, 0, 3, 1, 0));
    ASSERT_TRUE(sprite(batch, kOpaque, 30, 0, 0, 1, 1, 0));
    batch.setOptionWords(reinterpret_cast<uintptr_t>(&b), 0);
    ASSERT_TRUE(sprite(batch, kOpaque | sPrim::FlagLit, 40, 0, 0, 1, 1, 0));
    mpPrim->flush(&mTrans[0]);
    // lights is a local object, so the global pointer is cleared before the assertion below can
    // leave the test.
    cRenderLight::spInstance = nullptr;
    EXPECT_EQ(draws(mTrans[0]).size(), 3u) << "the two sprites of one light record share a run";
    ASSERT_EQ(lights.mCalls.size(), 2u)
        << "a record already applied is not applied again; unlit runs apply none";
    // Far runs come first, so b at depth 40 can be applied before a at depth 20. Sorting by x
    // makes the comparison independent of that order.
    std::sort(lights.mCalls.begin(), lights.mCalls.end(),
              [](const cRenderLight::Record& l, const cRenderLight::Record& r) { return l.x < r.x; });
    for (u32 i = 0; i < 2; ++i) {
        const cRenderLight::Record& want = i == 0 ? a : b;
        const cRenderLight::Record& got = lights.mCalls[i];
        EXPECT_EQ(std::vector<f32>({got.x, got.y, got.z}), std::vector<f32>({want.x, want.y, want.z}));
        EXPECT_EQ(got.mGroupMask, want.mGroupMask);
    }
}

TEST_F(PrimTest, modelPrimitivesGoToTheInstalledDrawerAndWithoutOneRecordNothing) {
    // Keeps the arguments of both calls so that the test can check they arrive unchanged. The
    // return value of drawModel is an arbitrary number that has to come back through sPrim.
    struct Drawer : cPrimModel {
        void prepareLit(const ZeVector4& sphere, sPrim::Batch& batch, const rModel* model,
                        u32 mask) override {
            mpBatch = &batch;
            mpModel = model;
            mSphere = sphere;
            mMask = mask;
        }
        u32 drawModel(sPrim& prim, const ZeMatrix& world, sPrim::Batch&, u32 primitive, u32 colour, u8 scale,
                      u32 blendFlags, u32 count, const f32 (&uvScroll)[2]) override {
            mpPrim = &prim;
            mWorld = world;
            mArguments = {primitive, colour, scale, blendFlags, count};
            mScroll = {uvScroll[0], uvScroll[1]};
            return 0x123456;
        }
        sPrim::Batch* mpBatch = nullptr;
        const rModel* mpModel = nullptr;
        ZeVector4 mSphere;
        u32 mMask = 0;
        sPrim* mpPrim = nullptr;
        ZeMatrix mWorld;
        std::vector<u32> mArguments;
        std::vector<f32> mScroll;
    } drawer;
    const auto* model = reinterpret_cast<const rModel*>(&drawer);  // never read through
    const f32 scroll[2] = {0.25f, 0.5f};
    ZeMatrix world = ZeMatrix::identity();
    world.setRow(3, {1, 2, 3}, 1.0f);
    sPrim::Batch* batch = mpPrim->begin(&mTrans[0], 6, this);
    // Taken after begin, so the comparison below measures the model calls alone.
    const u32 used = mTrans[0].getUsed();
    mpPrim->prepareLit({1, 2, 3, 4}, batch, model, 5);
    // Without a drawer the call falls back to the context's current key, so callers still get a
    // usable return value.
    EXPECT_EQ(mpPrim->drawModel(world, batch, 3, 0x80FF00FF, 128, kOpaque, 2, scroll), mTrans[0].getKey());
    EXPECT_EQ(mTrans[0].getUsed(), used) << "no drawer: nothing recorded";
    EXPECT_EQ(batch->getModel(), nullptr);

    cPrimModel::spInstance = &drawer;
    mpPrim->prepareLit({1, 2, 3, 4}, batch, model, 5);
    EXPECT_EQ(mpPrim->drawModel(world, batch, 3, 0x80FF00FF, 128, kOpaque, 2, scroll), 0x123456u);
    // The drawer is local to this test and must not stay installed for the next one.
    cPrimModel::spInstance = nullptr;
    EXPECT_EQ(drawer.mpBatch, batch);
    EXPECT_EQ(drawer.mpModel, model);
    EXPECT_EQ(drawer.mSphere.z, 3.0f);
    EXPECT_EQ(drawer.mSphere.w, 4.0f);
    EXPECT_EQ(drawer.mMask, 5u);
    EXPECT_EQ(drawer.mpPrim, mpPrim);
    // Row 3 of the matrix holds the translation 1, 2, 3, so column 1 is its y.
    EXPECT_EQ(drawer.mWorld.m[3][1], 2.0f);
    EXPECT_EQ(drawer.mArguments, (std::vector<u32>{3, 0x80FF00FF, 128, kOpaque, 2}));
    EXPECT_EQ(drawer.mScroll, (std::vector<f32>{0.25f, 0.5f}));
}

TEST_F(PrimTest, screenQuadsTakeTheirDepthKeyHeaderAndCorners) {
    sPrim::Batch& batch = *mpPrim->begin(&mTrans[0], 10, this);
    // The header sets bits 0x02 and 0x10 on purpose, to show that adding a quad clears them:
    // 0x54000012 ends up as 0x5400000D.
    const sPrim::Batch::QuadHeader header = {0x54000000 | 0x12, 0};
    EXPECT_FALSE(batch.addQuad(0, 0, 4, 4, 0, 0xFF000000, header, -2, 0));
    EXPECT_EQ(batch.getCount(), 0u);
    ASSERT_TRUE(batch.addQuad(10, 20, 4, 6, 0.5f, 0x80112233, header, 5000, 7));
    ASSERT_TRUE(batch.addQuad(10, 20, 4, 6, 0.5f, 0x80112233, header, -1, 7));
    EXPECT_EQ((batch.getItems()[0].mKey >> 8) & 0xFFF, 4095u);
    EXPECT_EQ((batch.getItems()[1].mKey >> 8) & 0xFFF, 0u);
    const auto& record = *static_cast<const sPrim::Record*>(mTrans[0].getRecord(batch.getItems()[0]));
    EXPECT_EQ(record.mFlags, 0x5400000Du) << "0x02 and 0x10 cleared, 0x01, 0x04 and 0x08 set";
    EXPECT_EQ(record.mCount, 1u);
    EXPECT_EQ(record.mOptions, 0u);
    // Top left, top right, bottom left, bottom right, from position 10, 20 and size 4 by 6.
    const f32 corners[4][2] = {{10, 20}, {14, 20}, {10, 26}, {14, 26}};
    for (u32 i = 0; i < 4; ++i) {
        const sPrim::Vertex& v = record.getVertices()[i];
        EXPECT_EQ(v.x, corners[i][0]);
        EXPECT_EQ(v.y, corners[i][1]);
        EXPECT_EQ(v.z, 0.5f);
        EXPECT_EQ(v.mColour, 0x80332211u) << "red and blue swapped";
        EXPECT_EQ(v.mUV[3], 7);
        const u8 options[4] = {0x00, 0x01, 0x00, 0x00}, extra[4] = {0x80, 0x80, 0x10, 0x00};
        EXPECT_EQ(std::memcmp(v.mOptions, options, 4), 0);
        EXPECT_EQ(std::memcmp(v.mExtra, extra, 4), 0);
    }

    struct Case {
        u32 mFlags;
        s16 mUV[4][2];
    };
    // Texels {u 8, v 16, width 8, height 4}: U0 8, U1 16, V0 16, V1 20 before mirroring.
    const Case cases[] = {
        {0, {{8, 16}, {16, 16}, {8, 20}, {16, 20}}},
        {0x200000, {{15, 16}, {7, 16}, {15, 20}, {7, 20}}},
        {0x400000, {{8, 19}, {16, 19}, {8, 15}, {16, 15}}},
        {0x800000, {{15, 16}, {16, 20}, {8, 16}, {9, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mFlags);
        sPrim::Batch& quads = *mpPrim->begin(&mTrans[1], 10, this);
        ASSERT_TRUE(quads.addQuadRect({1, 2, 8, 8}, 0xFFFFFFFF, 0xAB, {8, 16, 8, 4}, c.mFlags,
                                      sPrim::sDefaultQuadHeader, 0, 0));
        // Context 1 gets no new layout between the cases, so the quad just added is the last item,
        // not the first.
        const auto& quad =
            *static_cast<const sPrim::Record*>(mTrans[1].getRecord(quads.getItems()[quads.getCount() - 1]));
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(quad.getVertices()[i].mUV[0], c.mUV[i][0]) << i;
            EXPECT_EQ(quad.getVertices()[i].mUV[1], c.mUV[i][1]) << i;
            EXPECT_EQ(quad.getVertices()[i].mExtra[3], 0xAB);
        }
        // The mirror and turn bits only change the texels; the record's flags stay the same in all
        // four cases.
        EXPECT_EQ(quad.mFlags, 0x5400000Du);
    }
}

TEST(PrimRoutines, easeCurveRectanglesAndNamedEntries) {
    const ZeEaseCurve curve{0.0f, 1.0f};
    EXPECT_NEAR(evalEaseCurve(curve, 0.5f), 0.5f, 1e-6f);
    // Both results fit 3t² - 2t³: for 0.2 that is 0.12 - 0.016 = 0.104.
    EXPECT_NEAR(evalEaseCurve(curve, 0.2f), 0.104f, 1e-6f);

    struct RectCase {
        cTrans::Rect a, b, out;
    };
    // Each axis is cut on its own, and an axis without overlap becomes 0, 0. In the second case x
    // overlaps from 5 to 10 while y does not, giving 5, 0, 10, 0.
    const RectCase rects[] = {
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {5, 20, 30, 30}, {5, 0, 10, 0}},
        {{0, 0, 10, 10}, {5, 2, 30, 8}, {5, 2, 10, 8}},
    };
    for (const RectCase& c : rects) {
        cTrans::Rect a = c.a;
        intersectRect(a, c.b);
        EXPECT_EQ(a, c.out);
    }

    // The number is compared before the name, so "zebra" with 1 precedes "apple" with 2. Names
    // ignore case, a null entry sorts before a real one, and two nulls are equal.
    const ZeNamedEntry apple{"apple", 2}, upper{"APPLE", 2}, banana{"banana", 2}, first{"zebra", 1};
    struct NameCase {
        const ZeNamedEntry *a, *b;
        s32 sign;
    };
    const NameCase names[] = {{&apple, &upper, 0},  {&apple, &banana, -1}, {&banana, &apple, 1},
                              {&first, &apple, -1}, {nullptr, &apple, -1}, {&apple, nullptr, 1},
                              {nullptr, nullptr, 0}};
    for (const NameCase& c : names) {
        const s32 r = compareNamedEntries(c.a, c.b);
        // Only the sign of the result is specified, so it is reduced to -1, 0 or 1 first.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}

}  // namespace
