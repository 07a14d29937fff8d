/*
 * Queues sprites, rectangles, lines, triangles, quads and ribbons into a sPrim batch and reads the
 * raw records back, so that the packed vertex layout is pinned down value by value. The tests
 * start from the batch opened in SetUp: an accepted writer call appends one item, whose key
 * carries the depth and which leads to a record with its vertices. Refused primitives show as an
 * unchanged count. The last test turns to the depth key that a whole element shares and to the
 * light passed along with its records. Some expectations depend on ZE_DX10, so one source covers
 * both Direct3D builds.
 */
#include "EffectPrimAdd.h"
#include "EffectCellFixture.h"
#include "PrimTestWriter.h"
#include "TransTestSupport.h"
#include "cRenderLight.h"

#include <cstring>
#include <memory>

namespace {

using primtest::recordColour;

/// One context over fenced command memory with the primitive system, looking down -z at depth scale 1.
class EffectPrimAdd : public TransTest {
protected:
    // The camera and depth scale are set before the batch opens, as computed depth keys depend on
    // them. With identity matrices and scale 1 the key is the distance along -z, so z = -10 gives
    // 10.
    void SetUp() override {
        TransTest::SetUp();
        mpPrim = std::make_unique<sPrim>();
        cTrans& trans = start(0x10000);
        trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 1280, 720});
        trans.getBlock().mDepthScale = 1.0f;
        mpPrim->resetFrame();
        mpBatch = mpPrim->begin(&trans, 6, this);
    }
    // Releases the primitive system before the base fixture is torn down, the reverse of the order
    // in SetUp.
    void TearDown() override {
        mpPrim.reset();
        TransTest::TearDown();
    }
    u32 count() const { return mpBatch->getCount(); }
    // Resolves a queued item to its record through the context. The index counts accepted
    // primitives in call order; a refused one takes no index.
    const sPrim::Record& recordAt(u32 i) const {
        return *static_cast<const sPrim::Record*>(mTrans.getRecord(mpBatch->getItems()[i]));
    }
    const sPrim::Vertex& vertex(u32 record, u32 i) const { return recordAt(record).getVertices()[i]; }
    // The depth occupies 12 bits of the item key from bit 8 up, so 4095 is the largest depth that
    // fits.
    u32 depthOf(u32 i) const { return (mpBatch->getItems()[i].mKey >> 8) & 0xFFF; }

    // Makes a vertex with zero texture coordinates, word and direction vectors. Value
    // initialisation also clears the fields that effectFillPrim has no argument for, such as
    // mByte.
    static EffectPrimVertex point(const ZeVector3& pos, u32 colour = 0xFF000000, f32 width = 1.0f) {
        EffectPrimVertex v{};
        effectFillPrim(v, pos, colour, 0.0f, 0.0f, width, 0, {}, {});
        return v;
    }

    std::unique_ptr<sPrim> mpPrim;
    // Handed out by mpPrim->begin and not owned here, so it must not be used once mpPrim is reset.
    sPrim::Batch* mpBatch = nullptr;
};

TEST_F(EffectPrimAdd, spritesStoreTheirCornersTexelsAndWords) {
    const rEffectAnimation::Pattern c = effectTestCell(0, 0, 8, 16);
    // Key -1 asks for the depth to be computed from the position. The other arguments all differ,
    // so that a swapped pair would show up in the checks below.
    mpBatch->addSprite({1, 2, -10}, 0x5A, effectCellRect(c), 0x80102030, 300, 1.5f, 2.25f, 0x0400, 1024, 77,
                       -1);
    ASSERT_EQ(count(), 1u);
    const sPrim::Record& r = recordAt(0);
    // The low five bits hold the kind of primitive, 4 for a sprite, next to the caller's flag
    // 0x0400.
    EXPECT_EQ(r.mFlags, 0x0404u);
    EXPECT_EQ(r.mCount, 1u);
    EXPECT_EQ(depthOf(0), 10u);
    // Corner offsets are bytes around 128 in units of 4 texels. The 8 x 16 cell reaches 4 texels
    // sideways and 8 up and down from its middle, which gives 128 -/+ 1 and 128 +/- 2.
    const u8 corners[8] = {127, 130, 129, 130, 127, 126, 129, 126};
    const s16 texels[8] = {0, 0, 8, 0, 0, 16, 8, 16};
    for (u32 i = 0; i < 4; ++i) {
        const sPrim::Vertex& v = vertex(0, i);
        EXPECT_EQ(v.x, 1.0f);
        EXPECT_EQ(v.z, -10.0f);
        EXPECT_EQ(v.mColour, recordColour(0x80102030));
        EXPECT_EQ(v.mExtra[0], corners[2 * i]) << i;
        EXPECT_EQ(v.mExtra[1], corners[2 * i + 1]) << i;
        EXPECT_EQ(v.mUV[0], texels[2 * i]);
        EXPECT_EQ(v.mUV[1], texels[2 * i + 1]);
        EXPECT_EQ(v.mUV[2], 77) << "word a";
        EXPECT_EQ(v.mUV[3], 300) << "word b";
        // The option bytes hold two 16-bit values, copied out with memcpy because the array is not
        // declared as s16. The scale is in 1/256 steps: 1.5 x 256 = 384.
        s16 scale, turn;
        std::memcpy(&scale, v.mOptions, 2);
        std::memcpy(&turn, v.mOptions + 2, 2);
        EXPECT_EQ(scale, 384);
        EXPECT_EQ(turn, 1024);
        EXPECT_EQ(v.mExtra[2], 36) << "value x 16";
        EXPECT_EQ(v.mExtra[3], 0x5A);
    }

    // Mirrored in U, and a quarter turn; a pivoted sprite hangs from its pivot.
    mpBatch->addSprite({}, 0, effectCellRect(effectTestCell(10, 0, 4, 4)), 0, 0, 1, 1, 0x200000, 0, 0, 5);
    // Mirroring swaps the U edges and moves both down one texel: the cell spans 10 to 14, so the
    // left corner gets 14 - 1 = 13 and the right one 10 - 1 = 9.
    EXPECT_EQ(vertex(1, 0).mUV[0], 13);
    EXPECT_EQ(vertex(1, 1).mUV[0], 9);
    mpBatch->addSprite({}, 0, effectCellRect(effectTestCell(10, 20, 4, 8)), 0, 0, 1, 1, 0x800000, 0, 0, 5);
    // After the quarter turn V changes between vertices 0 and 1, and U between 0 and 2, where an
    // unturned sprite has it the other way round.
    const s16 turned[8] = {13, 20, 14, 28, 10, 20, 11, 28};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(vertex(2, i).mUV[0], turned[2 * i]);
        EXPECT_EQ(vertex(2, i).mUV[1], turned[2 * i + 1]);
    }
    // The left edge is the negated pivot x, 8 / 4 = 2, and the right edge adds the width, (8 + 8)
    // / 4 = 4. The top is 4 / 4 = 1 and the bottom (4 - 16) / 4 = -3. Adding 128 to each gives the
    // bytes.
    const s32 pivot[2] = {-8, 4};
    mpBatch->addSpriteEx({}, 0, effectCellRect(effectTestCell(0, 0, 8, 16)), pivot, 0, 0, 1, 1, 0, 0, 0, 5);
    // left 2, right 4, top 1, bottom -3 (units of 4 texels)
    const u8 hung[8] = {130, 129, 132, 129, 130, 125, 132, 125};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(vertex(3, i).mExtra[0], hung[2 * i]);
        EXPECT_EQ(vertex(3, i).mExtra[1], hung[2 * i + 1]);
    }
}

TEST_F(EffectPrimAdd, depthKeysClampAndRefuse) {
    const rEffectAnimation::Pattern c = effectTestCell(0, 0, 4, 4);
    // Covers both sources of a depth key. Computed keys are truncated and stop at 4094, so 4095 is
    // reached only by a given key. Points behind the eye and given negatives other than -1 are
    // refused rather than clamped to 0.
    struct Case {
        const char* mName;
        ZeVector3 mPos;
        s32 mKey;
        s32 mStored;  // -1: nothing queued
    } cases[] = {
        {"computed 4094", {0, 0, -4094.5f}, -1, 4094},
        {"computed beyond", {0, 0, -90000}, -1, 4094},
        {"computed behind", {0, 0, 3}, -1, -1},
        {"given 4095", {}, 4095, 4095},
        {"given beyond", {}, 70000, 4095},
        {"given negative", {}, -2, -1},
        {"given", {}, 12, 12},
    };
    for (const Case& k : cases) {
        // The cases share one batch, so each compares against the count just before its own call.
        // That count is also the index of the new record.
        const u32 before = count();
        mpBatch->addSprite(k.mPos, 0, effectCellRect(c), 0, 0, 1, 1, 0, 0, 0, k.mKey);
        if (k.mStored < 0) {
            EXPECT_EQ(count(), before) << k.mName;
        } else {
            ASSERT_EQ(count(), before + 1) << k.mName;
            EXPECT_EQ(depthOf(before), u32(k.mStored)) << k.mName;
        }
    }
    const u32 before = count();
    // Strips and ribbons need two points to form a segment. The point lies in front of the eye, so
    // its depth cannot be the cause of the refusal.
    const EffectPrimVertex one = point({0, 0, -5});
    effectAddLineStrip(*mpBatch, &one, 1, 0, 0, -1);
    effectAddRibbon(*mpBatch, &one, 1, 0, c, 0, 0, -1);
    EXPECT_EQ(count(), before) << "one point queues nothing";
    effectAddTriangle(*mpBatch, &one, &one, &one, 0, 0, 0, -2);
    EXPECT_EQ(count(), before) << "a negative key refuses";
}

TEST_F(EffectPrimAdd, rectanglesTakeTheirKeyByteAndWordOrTheFixedValuesOfDirect3D9) {
    // Direct3D 9 rectangles always take key 0, byte 0 and word b 256.
    const rEffectAnimation::Pattern c = effectTestCell(0, 0, 4, 4);
    const s32 pivot[2] = {0, 0};
    // For a rectangle -1 means key 0, not a computed depth: its position is given in two
    // dimensions and has no z to compute from.
    struct Case {
        const char* mName;
        s32 mKey;
        s32 mStored;  // -1: nothing queued
    } cases[] = {
        {"-1 is 0", -1, 0},
        {"given", 12, ZE_DX10 ? 12 : 0},
        {"other negatives", -3, ZE_DX10 ? -1 : 0},
    };
    for (const Case& k : cases) {
        const u32 before = count();
        effectAddRect(*mpBatch, 10, 20, pivot, 0x5A, c, 0xFFFFFFFF, 1, 0, 0, k.mKey, 77);
        if (k.mStored < 0) {
            EXPECT_EQ(count(), before) << k.mName;
            continue;
        }
        ASSERT_EQ(count(), before + 1) << k.mName;
        EXPECT_EQ(depthOf(before), u32(k.mStored)) << k.mName;
        // Kind 13 marks a rectangle in both builds, although the key, byte and word differ.
        EXPECT_EQ(recordAt(before).mFlags & 0x1F, 13u);
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(vertex(before, i).mExtra[3], ZE_DX10 ? 0x5A : 0) << k.mName;
            EXPECT_EQ(vertex(before, i).mUV[3], ZE_DX10 ? 77 : 256) << k.mName;
        }
    }
}

TEST_F(EffectPrimAdd, everyWriterStoresTheColourWordOfItsProgram) {
    // A half-transparent red: blue, green, red, alpha in Direct3D 9; red and blue exchanged in Direct3D 10.
    const u32 red = 0x80FF0000;
    // Compared as bytes because the channel order in memory is what counts: 0x80FF0000 is stored
    // as 00 00 FF 80 on a little-endian machine, and as FF 00 00 80 once red and blue are
    // exchanged.
    const u8 bytes[4] = {ZE_DX10 ? 0xFF : 0x00, 0x00, ZE_DX10 ? 0x00 : 0xFF, 0x80};
    const EffectPrimVertex v[4] = {point({0, 0, -5}, red), point({1, 0, -5}, red), point({0, 1, -5}, red),
                                   point({1, 1, -5}, red)};
    const rEffectAnimation::Pattern c = effectTestCell(0, 0, 4, 4);
    const s32 pivot[2] = {0, 0};
    // Each writer is called once, so the record number in a failure message names the writer by
    // its place in this list, counted from 0. A new writer must be added here and to the expected
    // count.
    effectAddLineStrip(*mpBatch, v, 2, 0, 0, -1);
    mpBatch->addLineStrip(v, 2, 0, 0, 0, -1);
    effectAddTriangle(*mpBatch, &v[0], &v[1], &v[2], 0, 0, 0, -1);
    effectAddQuad(*mpBatch, &v[0], &v[1], &v[2], &v[3], 0, 0, 0, -1);
    effectAddLitTriangle(*mpBatch, &v[0], &v[1], &v[2], 0, 0, 0, -1);
    effectAddLitQuad(*mpBatch, &v[0], &v[1], &v[2], &v[3], 0, 0, 0, -1);
    effectAddLitQuadEx(*mpBatch, &v[0], &v[1], &v[2], &v[3], 0, 0, 0, -1);
    effectAddRibbon(*mpBatch, v, 2, 0, c, 0, 0, -1);
    effectAddRect(*mpBatch, 10, 20, pivot, 0, c, red, 1, 0, 0, -1, 256);
    mpBatch->addSprite({0, 0, -5}, 0, effectCellRect(c), red, 0, 1, 1, 0, 0, 0, -1);
    mpBatch->addSpriteEx({0, 0, -5}, 0, effectCellRect(c), pivot, red, 0, 1, 1, 0, 0, 0, -1);
    ASSERT_EQ(count(), 11u);
    for (u32 r = 0; r < count(); ++r) {
        // Two vertices are compared because the line strips were given just two points.
        for (u32 i = 0; i < 2; ++i)
            EXPECT_EQ(std::memcmp(&vertex(r, i).mColour, bytes, 4), 0) << "record " << r << ", vertex " << i;
    }
}

TEST_F(EffectPrimAdd, ribbonsStoreSidesTexelsAndDirections) {
    // The step from (0, 0) to (3, 4) has length 5, so the direction is (0.6, 0.8). The points
    // differ in width, 2 and 1, and the offsets checked below belong to the first.
    const EffectPrimVertex two[2] = {point({0, 0, -5}, 0xFF000000, 2.0f), point({3, 4, -5})};
    effectAddRibbon(*mpBatch, two, 2, 9, effectTestCell(8, 0, 4, 16), 0, 7, -1);
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(recordAt(0).mCount, 4u);
    EXPECT_EQ(recordAt(0).mFlags & 0x1F, 2u);
    // Each point yields two vertices, even ones on side A and odd ones on side B. Texels are
    // stored times 16, so U is 128 or 192. The direction bytes truncate to 204 and 229, and the
    // zero z component to 127.
    for (u32 i = 0; i < 4; ++i) {
        const sPrim::Vertex& v = vertex(0, i);
        EXPECT_EQ(v.mExtra[0], u8((0.6f + 1.0f) * 127.5f)) << "the same direction at both points";
        EXPECT_EQ(v.mExtra[1], u8((0.8f + 1.0f) * 127.5f));
        EXPECT_EQ(v.mExtra[2], 127);
        EXPECT_EQ(v.mExtra[3], 9);
        EXPECT_EQ(v.mUV[0], (i % 2 ? 12 : 8) * 16) << "side A at the left, B at the right";
        EXPECT_EQ(v.mUV[1], (i < 2 ? 0 : 16) * 16);
        EXPECT_EQ(v.mUV[2], 7);
    }
    u16 sideA, sideB;
    std::memcpy(&sideA, vertex(0, 0).mOptions, 2);
    std::memcpy(&sideB, vertex(0, 1).mOptions, 2);
    // Side offsets are unsigned around 32768 in sixteenths: width 2 moves each side by 2 x 16 =
    // 32.
    EXPECT_EQ(sideA, 32768 - 32);
    EXPECT_EQ(sideB, 32768 + 32);

    // Coinciding points have no direction to normalise. The ribbon is still queued, with a zero
    // vector packed as trunc(127.5) = 127 in all three bytes.
    const EffectPrimVertex same[2] = {point({1, 1, -5}), point({1, 1, -5})};
    effectAddRibbon(*mpBatch, same, 2, 0, effectTestCell(0, 0, 4, 4), 0, 0, -1);
    ASSERT_EQ(count(), 2u);
    for (u32 i = 0; i < 4; ++i) {
        for (u32 k = 0; k < 3; ++k)
            EXPECT_EQ(vertex(1, i).mExtra[k], 127) << "a zero direction";
    }
}

TEST_F(EffectPrimAdd, litQuadsPackShadingAndPlainPrimitivesAreUntextured) {
    EffectPrimVertex v[4];
    // Colour, U, word and byte vary by vertex, so the checks can tell a value taken from the first
    // vertex from one taken per vertex.
    for (u32 i = 0; i < 4; ++i) {
        effectFillPrim(v[i], {f32(i), 0, -5}, 0xFF000000 | i, 0.25f * f32(i), 0.5f, 0, s16(i), {0, 1, 0},
                       {-1, 0, 0});
        v[i].mByte = u8(40 + i);
    }
    // A single deviating normal shows which writer uses per-vertex normals: effectAddLitQuad
    // ignores it, and effectAddLitQuadEx stores 255 for vertex 2.
    v[2].mNormal = {1, 0, 0};
    // The texture set stays on the batch for the calls that follow, yet the plain quad records 0.
    mpBatch->setTextureSet(3);
    effectAddLitQuad(*mpBatch, &v[0], &v[1], &v[2], &v[3], 6, 0, 11, -1);
    effectAddLitQuadEx(*mpBatch, &v[0], &v[1], &v[2], &v[3], 6, 0, 11, -1);
    effectAddQuad(*mpBatch, &v[0], &v[1], &v[2], &v[3], 11, 6, 0, -1);
    ASSERT_EQ(count(), 3u);
    EXPECT_EQ(recordAt(0).mTextureSet, 3u);
    EXPECT_EQ(recordAt(2).mTextureSet, 0u) << "untextured";
    for (u32 i = 0; i < 4; ++i) {
        const sPrim::Vertex& q = vertex(0, i);
        EXPECT_EQ(q.mColour, 0xFF000000u) << "the first vertex's colour";
        // Texture coordinates of lit quads are stored times 4096: 0.25 becomes 1024 and 0.5
        // becomes 2048.
        EXPECT_EQ(q.mUV[0], s16(1024 * i));
        EXPECT_EQ(q.mUV[1], 2048);
        EXPECT_EQ(q.mUV[2], 11);
        EXPECT_EQ(q.mUV[3], 0) << "the first vertex's word";
        // Shading vectors are packed as trunc(n x 127.5 + 128), so a zero component gives 128
        // here, but 127 in the direction of a ribbon.
        EXPECT_EQ(q.mOptions[0], 128);
        EXPECT_EQ(q.mOptions[1], 255) << "trunc(127.5 + 128)";
        EXPECT_EQ(q.mOptions[3], 40) << "the first vertex's byte";
        EXPECT_EQ(q.mExtra[0], 0) << "trunc(-127.5 + 128)";
        EXPECT_EQ(q.mExtra[3], 6);
        const sPrim::Vertex& e = vertex(1, i);
        EXPECT_EQ(e.mColour, recordColour(0xFF000000 | i)) << "per vertex";
        EXPECT_EQ(e.mOptions[0], i == 2 ? 255 : 128);
        EXPECT_EQ(e.mUV[3], s16(i));
    }
}

TEST_F(EffectPrimAdd, optionWordsOnlyWithTheirFlagsAndTheBudgetRefuses) {
    const rEffectAnimation::Pattern c = effectTestCell(0, 0, 4, 4);
    // Usage is compared as a difference, because the context may already hold other data when the
    // test starts.
    u32 used = mTrans.getUsed();
    mpBatch->addSprite({}, 0, effectCellRect(c), 0, 0, 1, 1, 0, 0, 0, 5);
    EXPECT_EQ(recordAt(0).mOptions, 0u);
    EXPECT_EQ(mTrans.getUsed() - used, 16u + 4 * 32) << "the record alone";
    mpBatch->setOptionWord(1, 0x1234);
    mpBatch->addSprite({}, 0, effectCellRect(c), 0, 0, 1, 1, 0x2000, 0, 0, 5);
    ASSERT_NE(recordAt(1).mOptions, 0u);
    // mOptions is an offset from the frame base, with 0 for no option block. The block is an array
    // of pointer-sized words, indexed like setOptionWord.
    const auto* words = reinterpret_cast<const uintptr_t*>(mTrans.getFrameBase() + recordAt(1).mOptions);
    EXPECT_EQ(words[1], 0x1234u);

    // Sprites are accepted while usage is at or below the budget, so the last one may pass it. The
    // loop depends on this: if one were refused earlier, usage would stop growing and the loop
    // would not end.
    while (mTrans.getUsed() <= mpBatch->getVertexBudget())
        mpBatch->addSprite({}, 0, effectCellRect(c), 0, 0, 1, 1, 0, 0, 0, 5);
    const u32 full = count();
    mpBatch->addSprite({}, 0, effectCellRect(c), 0, 0, 1, 1, 0, 0, 0, 5);
    EXPECT_EQ(count(), full) << "past the budget";
}

TEST_F(EffectPrimAdd, elementKeysFollowLightsModeFixedKeyAndClamp) {
    // The expected keys show the precedence. Flag 0x1 leaves the key to each primitive with -1,
    // unless there is a light. Mode 5 forces 4095, but only in sub-scene 0. Then flag 0x20 selects
    // the fixed key 33, and otherwise the depth of the position is used, where flag 0x2 raises a
    // negative result to 0.
    struct Case {
        const char* mName;
        u32 mMode, mLight, mFlags;
        ZeVector3 mPos;
        s32 mKey;
        u32 mSubScene = 0;
    } cases[] = {
        {"per primitive", 6, 0, 0x1, {0, 0, -5}, -1},
        {"lights never per primitive", 6, 3, 0x1, {0, 0, -5}, 5},
        {"mode 5", 5, 0, 0x20, {0, 0, -5}, 4095},
        {"mode 5 of another sub-scene", 5, 0, 0x20, {0, 0, -5}, 33, 1},
        {"mode 5 of another sub-scene by depth", 5, 0, 0, {0, 0, -7.5f}, 7, 2},
        {"fixed", 6, 0, 0x20, {0, 0, -5}, 33},
        {"depth", 6, 0, 0, {0, 0, -7.5f}, 7},
        {"behind", 6, 0, 0, {0, 0, 7}, -7},
        {"behind clamped", 6, 0, 0x2, {0, 0, 7}, 0},
    };
    for (const Case& k : cases) {
        // The sub-scene number sits in the context key from bit 24 up. It is set for every case,
        // so no case inherits it from the one before.
        mTrans.setKey(k.mSubScene << 24);
        sPrim::Batch& batch = *mpPrim->begin(&mTrans, k.mMode, this);
        // Clears the light word, so that a light found below must come from this case's call.
        batch.setOptionWord(0, 0);
        EXPECT_EQ(effectElementKey(batch, k.mLight, k.mFlags, 33, k.mPos), k.mKey) << k.mName;
        if (k.mLight) {
            // Option words become visible only through a record, so a bare one is added to read
            // the light that effectElementKey left in word 0. That light takes its z from the
            // element position and its group mask from the light argument.
            sPrim::Record* probe = batch.addRecord(0x8000, 4, true, 1, 4, 5, {});
            ASSERT_NE(probe, nullptr);
            const auto* words = reinterpret_cast<const uintptr_t*>(mTrans.getFrameBase() + probe->mOptions);
            const auto& light = *reinterpret_cast<const cRenderLight::Record*>(words[0]);
            EXPECT_EQ(light.z, -5.0f);
            EXPECT_EQ(light.mGroupMask, 3u);
        }
    }
}

}  // namespace
