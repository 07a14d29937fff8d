/*
 * Checks how sprite definitions are read and turned into textured quads, without a graphics
 * device. Most tests build a definition with cSprAnmWriter, load its bytes into an rSprAnm and
 * bind that to a cSprAnm::Definition. The definition is then asked for bounds, counts and
 * sequences, or lays a sprite out into a Quads sink whose corners and texture places are compared
 * with worked numbers. Damaged bytes must be refused at the bind. The last test goes through files
 * in a test data folder and the drawer itself.
 */
#include "cSprAnm.h"
#include "SpriteTestSupport.h"
#include "rSprAnm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Piece = cSprAnmWriter::Piece;

/// A definition resource holding `bytes`, with one reference for the caller.
rSprAnm* definitionOf(const std::vector<u8>& bytes) {
    // The result of load is not looked at, so bytes that are cut short still reach bind, where the
    // tests expect the refusal. The const_cast is there for the stream's constructor; the stream
    // is opened for reading only.
    auto* resource = new rSprAnm;
    ZeMemoryStream stream(const_cast<u8*>(bytes.data()), u32(bytes.size()), ZeMemoryStream::AccessRead);
    resource->load(stream);
    return resource;
}

/// The pieces a draw gives, in drawing order.
struct Quads : cSprAnm::QuadSink {
    void addPiece(const cSprAnm::PieceQuad& quad) override { mQuads.push_back(quad); }
    std::vector<cSprAnm::PieceQuad> mQuads;
};

// A piece scale of 4096 is one to one, 8192 is double and a negative scale mirrors. The place is
// relative to the position the sprite is drawn at, and u and v are in texels.
Piece piece(u16 x, u16 y, s16 w, s16 h, s16 scaleX = 4096, s16 scaleY = 4096, u16 u = 0, u16 v = 0) {
    Piece p;
    p.mX = x;
    p.mY = y;
    p.mWidth = w;
    p.mHeight = h;
    p.mScaleX = scaleX;
    p.mScaleY = scaleY;
    p.mTexX = u;
    p.mTexY = v;
    return p;
}

/// A bound definition of the sprites in a 256 x 256 texture.
struct Bound {
    // Sprites are numbered from 0 in the order given, and an empty inner list makes a sprite
    // without pieces. gtest's fatal assertions cannot be used in a constructor, so a refused bind
    // is recorded as a failure and the test carries on.
    explicit Bound(const std::vector<std::vector<Piece>>& sprites) {
        cSprAnmWriter writer;
        writer.mTextureSizeCode = cSprAnmWriter::textureSizeCode(256, 256);
        writer.addFrame(true);
        for (const auto& sprite : sprites)
            writer.addSprite(sprite);
        EXPECT_TRUE(mDefinition.bind(definitionOf(writer.bytes())));
    }
    cSprAnm::Definition mDefinition;
};

struct Rect {
    s32 left, top, width, height;
};

// Each word of the result packs two signed 16-bit values, the horizontal one in the low half. The
// casts to s16 bring the sign back: a corner at (-128, -128) arrives as 0xFF80FF80.
Rect boundsOf(const cSprAnm::Definition& definition, u32 sprite, u32 flags, s32 piece) {
    u32 out[2];
    EXPECT_EQ(definition.getBounds(out, sprite, flags, piece), 1);
    return {s16(out[0] & 0xFFFF), s16(out[0] >> 16), s16(out[1] & 0xFFFF), s16(out[1] >> 16)};
}

}  // namespace

TEST(SpriteDefinition, boundsAreTheUnionOfThePiecesOrOneValidPiece) {
    Bound bound({{piece(0, 0, 16, 8), piece(16, 2, 16, 8)}, {piece(4, 4, 8, 8, -4096, 8192)}});
    const cSprAnm::Definition& d = bound.mDefinition;
    struct Case {
        u32 sprite, flags;
        s32 piece;
        Rect expected;
    };
    // The first sprite spans x 0 to 32 and y 0 to 10, as its second piece starts 2 lower. With
    // flag 4 half the texture size is taken off, 0 - 256 / 2 = -128. The mirrored piece is 8 x
    // 4096 / 4096 = 8 wide and 8 x 8192 / 4096 = 16 high, and its left stays at 4 although a
    // mirrored piece is drawn to the left of its place.
    const Case cases[] = {
        {0, 0, -1, {0, 0, 32, 10}},        // both, side by side
        {0, 0, 1, {16, 2, 16, 8}},         // the second only
        {0, 0, 2, {0, 0, 32, 10}},         // an index past the pieces: the whole sprite
        {0, 4, -1, {-128, -128, 32, 10}},  // relative to the texture's centre
        {1, 0, -1, {4, 4, 8, 16}},         // scales by their size, mirrored or not
    };
    for (const Case& c : cases) {
        const Rect r = boundsOf(d, c.sprite, c.flags, c.piece);
        EXPECT_EQ(r.left, c.expected.left) << c.sprite << " " << c.piece;
        EXPECT_EQ(r.top, c.expected.top) << c.sprite << " " << c.piece;
        EXPECT_EQ(r.width, c.expected.width) << c.sprite << " " << c.piece;
        EXPECT_EQ(r.height, c.expected.height) << c.sprite << " " << c.piece;
    }
    // Starting from ones shows that a failed call clears the result rather than leaving it as it
    // was.
    u32 out[2] = {1, 1};
    EXPECT_EQ(d.getBounds(out, 2, 0, -1), 0) << "a sprite the definition lacks";
    EXPECT_EQ(out[0] | out[1], 0u);
    cSprAnm::Definition unbound;
    EXPECT_EQ(unbound.getBounds(out, 0, 0, -1), 0);
}

TEST(SpriteDefinition, theTextureSizeCodeGivesWidthAndHeightInStepsOf32) {
    struct Case {
        u32 code;
        s32 width, height;
    };
    // The size is (steps + 1) x 32. Bits 2 to 6 hold the low five bits of the width's steps and
    // bit 12 the sixth, so 0x1000 gives (32 + 1) x 32 = 1056; bits 7 to 11 hold the height's
    // steps. 0xE003 sets only the remaining bits, which must not count.
    const Case cases[] = {{0x0000, 32, 32}, {0x0004, 64, 32},   {0x007C, 1024, 32},   {0x1000, 1056, 32},
                          {0x0080, 32, 64}, {0x0F80, 32, 1024}, {0xFFFF, 2048, 1024}, {0xE003, 32, 32}};
    for (const Case& c : cases) {
        s32 w = 0, h = 0;
        cSprAnm::Definition::textureSize(c.code, w, h);
        EXPECT_EQ(w, c.width) << std::hex << c.code;
        EXPECT_EQ(h, c.height) << std::hex << c.code;
    }
    // The writer's encoder and the definition's decoder must agree; a width of 2048 is 63 steps
    // and so needs the sixth bit as well.
    s32 w = 0, h = 0;
    cSprAnm::Definition::textureSize(cSprAnmWriter::textureSizeCode(2048, 96), w, h);
    EXPECT_EQ(w, 2048);
    EXPECT_EQ(h, 96);
}

TEST(SpriteDefinition, piecesArePlacedScaledMirroredAndInsetAsDrawn) {
    // A piece 10 px right of the position, 8 x 4 texels at texel (32, 48); one mirrored copy.
    Bound bound({{piece(10, 0, 8, 4, 4096, 4096, 32, 48)}, {piece(10, 0, 8, 4, -4096, 4096, 32, 48)}});
    Quads plain, mirrored, wide, exact;
    ASSERT_EQ(bound.mDefinition.layoutSprite(plain, 0, 0, 100, 50, 256, 256, 0, 0x5000), 1);
    ASSERT_EQ(bound.mDefinition.layoutSprite(mirrored, 1, 0, 100, 50, 256, 256, 0, 0), 1);
    // With the sub-pixel flag the position is in sixteenths, so 1600 and 800 mean 100 and 50. A
    // draw scale of 256 is one to one; 512 doubles both the offset and the width: 100 + 10 x 2 =
    // 120, and 120 + 8 x 2 = 136.
    ASSERT_EQ(bound.mDefinition.layoutSprite(wide, 0, cSprAnm::FlagSubPixel, 1600, 800, 512, 256, 0, 0), 1);
    ASSERT_EQ(bound.mDefinition.layoutSprite(exact, 0, cSprAnm::FlagNoInset, 100, 50, 256, 256, 0, 0x5000),
              1);
    ASSERT_EQ(plain.mQuads.size(), 1u);
    const cSprAnm::PieceQuad& q = plain.mQuads[0];
    // Corners run top left, top right, bottom left, bottom right; the checks by corner index in
    // the other tests rely on this order.
    const f32 xs[4] = {110, 118, 110, 118}, ys[4] = {50, 50, 54, 54};
    for (u32 k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(q.mX[k], xs[k]) << k;
        EXPECT_FLOAT_EQ(q.mY[k], ys[k]) << k;
    }
    // A quarter texel in on every side (1/16 texels), the key as given.
    EXPECT_EQ(q.mU[0], 32 * 16 + 4);
    EXPECT_EQ(q.mU[1], 40 * 16 - 4);
    EXPECT_EQ(q.mV[0], 48 * 16 + 4);
    EXPECT_EQ(q.mV[2], 52 * 16 - 4);
    EXPECT_EQ(q.mKey, 0x5000u);
    // Without the inset the key gets its bit instead.
    EXPECT_EQ(exact.mQuads[0].mU[0], 32 * 16);
    EXPECT_EQ(exact.mQuads[0].mU[1], 40 * 16);
    EXPECT_EQ(exact.mQuads[0].mKey, 0x5000u | cSprAnm::kKeyNoInset);
    // A negative scale puts the piece to the left of its place with the texture's edges swapped.
    const cSprAnm::PieceQuad& m = mirrored.mQuads[0];
    // The piece's place is 100 + 10 = 110 and it reaches 8 pixels back to 102. The inset is kept
    // in the swap, so the left corner reads 636 and the right one 516.
    EXPECT_FLOAT_EQ(m.mX[0], 102.0f);
    EXPECT_FLOAT_EQ(m.mX[1], 110.0f);
    EXPECT_EQ(m.mU[0], q.mU[1]);
    EXPECT_EQ(m.mU[1], q.mU[0]);
    // Twice as wide from a position in 1/16 pixels.
    EXPECT_FLOAT_EQ(wide.mQuads[0].mX[0], 120.0f);
    EXPECT_FLOAT_EQ(wide.mQuads[0].mX[1], 136.0f);
    EXPECT_FLOAT_EQ(wide.mQuads[0].mY[2], 54.0f);
}

TEST(SpriteDefinition, theAngleTurnsAboutThePositionModuloAFullTurn) {
    Bound bound({{piece(10, 0, 4, 2)}});
    // A full turn is 4096 units, so 1024 is a quarter and 5120 must land on the same corners. The
    // corner (14, 2) goes to (-2, 14), which from (100, 50) is (98, 64).
    for (u16 angle : {u16(1024), u16(4096 + 1024)}) {
        Quads quads;
        ASSERT_EQ(bound.mDefinition.layoutSprite(quads, 0, 0, 100, 50, 256, 256, angle, 0), 1);
        // (10, 0) to (14, 2) turned a quarter: x' = -y, y' = x.
        const f32 xs[4] = {100, 100, 98, 98}, ys[4] = {60, 64, 60, 64};
        for (u32 k = 0; k < 4; ++k) {
            EXPECT_NEAR(quads.mQuads[0].mX[k], xs[k], 1e-3f) << angle << " " << k;
            EXPECT_NEAR(quads.mQuads[0].mY[k], ys[k], 1e-3f) << angle << " " << k;
        }
    }
    Quads straight;
    bound.mDefinition.layoutSprite(straight, 0, 0, 100, 50, 256, 256, 4096, 0);
    EXPECT_FLOAT_EQ(straight.mQuads[0].mX[0], 110.0f) << "a whole turn is no turn";
}

TEST(SpriteDefinition, flag8DrawsThePiecesLastToFirst) {
    // The second sprite has no pieces, and index 2 lies past the last sprite. The return value
    // tells them apart: 1 for the empty sprite, 0 for the one that does not exist.
    Bound bound({{piece(0, 0, 4, 4), piece(20, 0, 4, 4), piece(40, 0, 4, 4)}, {}});
    Quads forward, reverse, none;
    bound.mDefinition.layoutSprite(forward, 0, 0, 0, 0, 256, 256, 0, 0);
    bound.mDefinition.layoutSprite(reverse, 0, cSprAnm::FlagReverse, 0, 0, 256, 256, 0, 0);
    ASSERT_EQ(forward.mQuads.size(), 3u);
    ASSERT_EQ(reverse.mQuads.size(), 3u);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(reverse.mQuads[i].mX[0], forward.mQuads[2 - i].mX[0]) << i;
    EXPECT_EQ(bound.mDefinition.layoutSprite(none, 1, 0, 0, 0, 256, 256, 0, 0), 1)
        << "no pieces: drawn at once";
    EXPECT_TRUE(none.mQuads.empty());
    EXPECT_EQ(bound.mDefinition.layoutSprite(none, 2, 0, 0, 0, 256, 256, 0, 0), 0);
}

TEST(SpriteDefinition, aWarpedSpriteMapsItsCornersOntoTheQuadrilateral) {
    // Two pieces side by side make a 32 x 8 sprite.
    Bound bound({{piece(0, 0, 16, 8), piece(16, 0, 16, 8)}});
    // The corners are given in the same order as those of a piece. The seam is at 16 of 32 texels,
    // so it falls at (100 + 200) / 2 = 150 on the top edge and (80 + 220) / 2 = 150 on the bottom.
    const f32 x[4] = {100, 200, 80, 220}, y[4] = {10, 10, 90, 90};  // a trapezoid
    Quads quads;
    ASSERT_EQ(bound.mDefinition.layoutSpriteQuad(quads, 0, 0, x, y, 0), 1);
    ASSERT_EQ(quads.mQuads.size(), 2u);
    const cSprAnm::PieceQuad& left = quads.mQuads[0];
    const cSprAnm::PieceQuad& right = quads.mQuads[1];
    EXPECT_FLOAT_EQ(left.mX[0], 100.0f);
    EXPECT_FLOAT_EQ(left.mY[0], 10.0f);
    EXPECT_FLOAT_EQ(left.mX[2], 80.0f);
    EXPECT_FLOAT_EQ(left.mY[2], 90.0f);
    EXPECT_FLOAT_EQ(right.mX[1], 200.0f);
    EXPECT_FLOAT_EQ(right.mX[3], 220.0f);
    EXPECT_FLOAT_EQ(right.mY[3], 90.0f);
    // The seam between the pieces lies halfway across each edge.
    EXPECT_FLOAT_EQ(left.mX[1], 150.0f);
    EXPECT_FLOAT_EQ(right.mX[2], 150.0f);
}

TEST(SpriteDefinition, framesSplitIntoSequencesWhereAFrameMarksAStart) {
    cSprAnmWriter writer;
    // Frames 0 and 3 are starts. A sequence runs to the next start, 3 - 0 = 3 frames, and the last
    // one to the end of the frames, 5 - 3 = 2.
    for (bool start : {true, false, false, true, false})
        writer.addFrame(start);
    writer.addSprite({piece(0, 0, 1, 1)});
    cSprAnm::Definition d;
    ASSERT_TRUE(d.bind(definitionOf(writer.bytes())));
    EXPECT_EQ(d.getFrameNum(), 5u);
    ASSERT_EQ(d.getSequenceNum(), 2u);
    EXPECT_EQ(d.getSequenceStart(1), 3u);
    EXPECT_EQ(d.getSequenceFrameNum(0), 3u);
    EXPECT_EQ(d.getSequenceFrameNum(1), 2u);
}

TEST(SpriteDefinition, definitionsCutShortOrCountingPastTheirDataAreRefused) {
    cSprAnmWriter writer;
    writer.addFrame(true);
    writer.addFrame(false);
    writer.addSprite({piece(0, 0, 4, 4), piece(4, 0, 4, 4)});
    writer.addSprite({});
    writer.addSprite({piece(1, 2, 3, 4)});
    const std::vector<u8> whole = writer.bytes();
    // Every shorter length is tried, from no bytes at all to one byte missing, and a refused
    // definition must report itself as not ready and without sprites.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        cSprAnm::Definition d;
        EXPECT_FALSE(d.bind(definitionOf(std::vector<u8>(whole.begin(), whole.begin() + cut)))) << cut;
        EXPECT_FALSE(d.isReady()) << cut;
        EXPECT_EQ(d.getSpriteNum(), 0u) << cut;
    }
    // Counts past the data: sprites, frames, and a piece count near the largest.
    struct Patch {
        size_t at;
        std::vector<u8> bytes;
    };
    // The patches overwrite bytes in place, low byte first, so the size stays right and only a
    // count is wrong: the first claims 16 sprites where there are three. A count of 0x10000000
    // times 16 bytes or more no longer fits in 32 bits, so a check done in 32-bit arithmetic could
    // miss it.
    const Patch patches[] = {
        {4, {0x10, 0x00}}, {6, {0xFF, 0xFF}}, {24, {0xFF, 0xFF, 0xFF, 0xFF}}, {24, {0x00, 0x00, 0x00, 0x10}}};
    for (const Patch& patch : patches) {
        std::vector<u8> bad = whole;
        std::copy(patch.bytes.begin(), patch.bytes.end(), bad.begin() + patch.at);
        cSprAnm::Definition d;
        EXPECT_FALSE(d.bind(definitionOf(bad))) << patch.at;
        u32 out[2];
        EXPECT_EQ(d.getBounds(out, 0, 0, -1), 0) << patch.at;
    }
    // The untouched bytes still bind, which shows that the refusals above come from the damage. A
    // sprite without pieces between two others is valid and does not shift the pieces of the next
    // one.
    cSprAnm::Definition d;
    ASSERT_TRUE(d.bind(definitionOf(whole)));
    EXPECT_EQ(d.getSpriteNum(), 3u);
    EXPECT_EQ(d.getPieceNum(0), 2u);
    EXPECT_EQ(d.getPieceNum(1), 0u);
    const cSprAnm::Piece p = d.getPiece(2, 0);
    EXPECT_EQ(p.mX, 1);
    EXPECT_EQ(p.mY, 2);
    EXPECT_EQ(p.mWidth, 3);
    EXPECT_EQ(p.mHeight, 4);
}

TEST(SpriteDefinition, twelveBitPlacesKeepTheirHighBits) {
    // Each place needs more than eight bits, so a reader that dropped the upper four would return
    // 0xBC for 0xABC.
    Bound bound({{piece(0xABC, 0x123, 1, 1, 4096, 4096, 0x9F7, 0x5E1)}});
    const cSprAnm::Piece p = bound.mDefinition.getPiece(0, 0);
    EXPECT_EQ(p.mX, 0xABC);
    EXPECT_EQ(p.mY, 0x123);
    EXPECT_EQ(p.mTexX, 0x9F7);
    EXPECT_EQ(p.mTexY, 0x5E1);
}

TEST(SpriteDrawer, drawsNothingWithoutATextureOrADefinition) {
    // Declared before the drawers because it sets up the resource system and its root folder that
    // setDefinition loads from, and so that it is destroyed after them.
    SpriteData data;
    data.writeDefinition("test\\sprites", cellDefinition({{0, 0, 8, 8}}));
    cSprAnm drawer;
    EXPECT_EQ(drawer.getSlotNum(), 32u);
    EXPECT_EQ(drawer.draw(nullptr, nullptr, 0, 0, 0, 0, 256, 256, 0, 0xFFFFFFFF, 0, 0, 0.0f), 0);
    EXPECT_FALSE(drawer.setDefinition("test\\sprites", nullptr)) << "no texture";
    SizedTexture texture(256, 256);  // not the drawer's: it never releases it
    EXPECT_FALSE(drawer.setDefinition("test\\missing", &texture));
    // The failed attempts must leave nothing behind that could be drawn.
    EXPECT_EQ(drawer.draw(nullptr, nullptr, 0, 0, 0, 0, 256, 256, 0, 0xFFFFFFFF, 0, 0, 0.0f), 0);
    ASSERT_TRUE(drawer.setDefinition("test\\sprites", &texture));
    EXPECT_EQ(drawer.draw(nullptr, nullptr, 0, 0, 0, 0, 256, 256, 0, 0xFFFFFFFF, 0, 0, 0.0f), 1);
    EXPECT_EQ(drawer.draw(nullptr, nullptr, 1, 0, 0, 0, 256, 256, 0, 0xFFFFFFFF, 0, 0, 0.0f), 0);
    cSprAnm few(4);
    EXPECT_EQ(few.getSlotNum(), 4u);
}
