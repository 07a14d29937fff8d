/*
 * Opens physics packs from memory and checks that a valid one gives its systems, bodies and shapes
 * while a damaged one is refused at a known offset. StagePack supplies a valid image and the
 * offsets of some of its shapes. The failure tests copy that image, cut it short or overwrite
 * single words, and open the copy. The word offsets used here mirror the pack's layout, so a
 * change to the format has to be carried over to them.
 */
#include "StagePack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// memcpy reads the value at any byte offset, aligned or not. The offset is not checked, so callers
// must pass one inside the image.
u32 word(const std::vector<u8>& image, u32 at) {
    u32 value = 0;
    std::memcpy(&value, image.data() + at, 4);
    return value;
}

void setWord(std::vector<u8>& image, u32 at, u32 value) { std::memcpy(image.data() + at, &value, 4); }

void setFloat(std::vector<u8>& image, u32 at, f32 value) { std::memcpy(image.data() + at, &value, 4); }

}  // namespace

TEST(PhysicsPack, theWritersPackOpensWithItsSystemsBodiesAndShapes) {
    const StagePack stage;
    cPhysicsPack pack;
    ASSERT_TRUE(pack.open(stage.mImage.data(), u32(stage.mImage.size()))) << pack.getError();
    ASSERT_NE(pack.getWorld(), nullptr);
    EXPECT_EQ(pack.getWorld()->mSolverIterations, 4u);
    ASSERT_EQ(pack.getSystemNum(), 2u);
    EXPECT_EQ(pack.getBodyNum(0), 1u);
    EXPECT_EQ(pack.getBodyNum(1), 2u);
    EXPECT_EQ(pack.getBody(0, 0).mShape.raw(), stage.mMesh);
    EXPECT_EQ(pack.getBody(1, 1).mMotionType, u32(cPhysicsPack::MOTION_DYNAMIC));
    const auto& mesh = pack.get<cPhysicsPack::Mesh>(pack.getBody(0, 0).mShape);
    EXPECT_EQ(mesh.mTriangleNum, 4u);
    // Vertex 4 is the highest index the mesh accepts; the table of bad packs below puts a 5 in
    // this same triangle.
    EXPECT_EQ(pack.get(mesh.mTriangle, 4)[3].mIndex[2], 4u);

    // The second image has no world record. Opening it with the same object shows that the world
    // of the first pack does not linger.
    const StagePack bare(false);
    ASSERT_TRUE(pack.open(bare.mImage.data(), u32(bare.mImage.size())));
    EXPECT_EQ(pack.getWorld(), nullptr);
}

TEST(PhysicsPack, packsCutAtEveryByteFailWithoutReadingOutside) {
    const StagePack stage;
    cPhysicsPack pack;
    for (u32 cut = 0; cut < stage.mImage.size(); ++cut) {
        // A copy of exactly `cut` bytes, so that a read past it is caught by the sanitizers.
        std::vector<u8> image(stage.mImage.begin(), stage.mImage.begin() + cut);
        EXPECT_FALSE(pack.open(image.data(), cut)) << cut;
        // From 32 bytes on the header is complete, so the size word at byte 24 can be rewritten.
        // Left as it was, it would disagree with the length of each cut.
        if (cut >= 32) {
            // With the size word matching the cut the reader goes on to the record that is missing.
            setWord(image, 24, cut);
            EXPECT_FALSE(pack.open(image.data(), cut)) << cut;
            EXPECT_NE(pack.getError(), nullptr);
            EXPECT_LT(pack.getErrorOffset(), cut) << cut;
        }
    }
    EXPECT_FALSE(pack.open(nullptr, 100));
}

TEST(PhysicsPack, badPacksFailWithTheOffsetOfTheFault) {
    const StagePack stage;
    const u32 size = u32(stage.mImage.size());
    // Follows the image's own offsets: word 16 leads to the world and word 20 to the system table.
    // A system entry takes 20 bytes and starts with its body count, so systems + 20 is the count
    // of system 1 and systems + 24 the offset of its first body.
    const u32 systems = word(stage.mImage, 20);
    const u32 world = word(stage.mImage, 16);
    const u32 boxBody = word(stage.mImage, systems + 20 + 4);
    const u32 triangles = word(stage.mImage, stage.mMesh + 16);
    const u32 children = word(stage.mImage, stage.mList + 8);
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case {
        const char* mName;
        std::function<void(std::vector<u8>&)> mChange;
        u32 mOffset;
    };
    // A header or system word that leads outside is reported at the word itself, a record with bad
    // content at the start of the record. The bad index lies at triangles + 3 * 12 + 4, for
    // example, yet the fault is given as triangles + 3 * 12. The count 0x40000000 times 12 bytes
    // per triangle is 3 * 2^32, which would wrap to 0 in 32 bits and seem to fit.
    const Case cases[] = {
        {"magic", [](auto& image) { image[0] = 'X'; }, 0},
        {"version", [](auto& image) { setWord(image, 4, 2); }, 4},
        {"five systems", [](auto& image) { setWord(image, 12, 5); }, 12},
        {"five bodies", [&](auto& image) { setWord(image, systems + 20, 5); }, systems + 20},
        {"system table outside", [&](auto& image) { setWord(image, 20, size - 8); }, 20},
        {"world outside", [&](auto& image) { setWord(image, 16, size); }, 16},
        {"world gravity NaN", [&](auto& image) { setFloat(image, world, nan); }, world},
        {"no solver iterations", [&](auto& image) { setWord(image, world + 20, 0); }, world},
        {"body outside", [&](auto& image) { setWord(image, systems + 24, size + 64); }, systems + 24},
        {"motion type", [&](auto& image) { setWord(image, boxBody, 2); }, boxBody},
        {"body NaN mass", [&](auto& image) { setFloat(image, boxBody + 4, nan); }, boxBody},
        {"zero rotation", [&](auto& image) { std::memset(image.data() + boxBody + 36, 0, 16); }, boxBody},
        {"misaligned shape", [&](auto& image) { setWord(image, boxBody + 52, stage.mBox + 2); },
         stage.mBox + 2},
        {"unknown shape type", [&](auto& image) { setWord(image, stage.mBox, 9); }, stage.mBox},
        {"box NaN size", [&](auto& image) { setFloat(image, stage.mBox + 4, nan); }, stage.mBox},
        {"box negative size", [&](auto& image) { setFloat(image, stage.mBox + 8, -1.0f); }, stage.mBox},
        {"triangles in the billions", [&](auto& image) { setWord(image, stage.mMesh + 8, 0x40000000); },
         stage.mMesh},
        {"vertices outside", [&](auto& image) { setWord(image, stage.mMesh + 12, size - 4); }, stage.mMesh},
        {"index beyond the vertices", [&](auto& image) { setWord(image, triangles + 3 * 12 + 4, 5); },
         triangles + 3 * 12},
        {"convex with three vertices", [&](auto& image) { setWord(image, stage.mConvex + 4, 3); },
         stage.mConvex},
        {"list inside itself", [&](auto& image) { setWord(image, children, stage.mList); }, stage.mList},
        {"mesh in a dynamic list", [&](auto& image) { setWord(image, children, stage.mMesh); }, stage.mMesh},
        {"child rotation NaN", [&](auto& image) { setFloat(image, children + 16, nan); }, children},
    };
    cPhysicsPack pack;
    for (const Case& c : cases) {
        // A fresh copy for each row, so that a fault does not carry over and the offset belongs to
        // this change alone.
        std::vector<u8> image = stage.mImage;
        c.mChange(image);
        EXPECT_FALSE(pack.open(image.data(), u32(image.size()))) << c.mName;
        EXPECT_EQ(pack.getErrorOffset(), c.mOffset) << c.mName << ": " << pack.getError();
        // A refused pack leaves no systems behind for a caller to walk.
        EXPECT_EQ(pack.getSystemNum(), 0u) << c.mName;
    }
}
