/*
 * Steps small vertex strips through init, setLink, move and reel and compares positions, links and
 * flags with values worked out by hand. A vertex has two position buffers and move flips mDb
 * between them, so a check that names a buffer directly depends on how many steps have run, while
 * the reading helper follows mDb. Another helper builds strips whose free vertices move only
 * through links, leftover velocity or the push-out, which keeps the expected numbers exact. The
 * push-out case also needs a floor world that stays alive while the strip steps.
 */
#include "cClothSim.h"
#include "CharacterTestSupport.h"
#include "ZeFullHeap.h"
#include "ZeProperty.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using Vertex = cClothSim::ClothSimVertex;

/// A strip of `count` vertices `segment` apart without gravity or damping.
std::unique_ptr<cClothSim> still(s32 count, f32 segment) {
    auto strip = std::make_unique<cClothSim>();
    strip->init(count, segment);
    strip->mGravity = 0.0f;
    // Damping is a factor on the velocity: 1 keeps all of it, while the default 0.98 loses a
    // little each step.
    strip->mDamping = 1.0f;
    return strip;
}

// Writes both buffers and the home point, so the result does not depend on which buffer the next
// step reads. It leaves mVel and mPin alone: a vertex that has already moved keeps its velocity
// unless the test clears it.
void place(Vertex& vertex, const ZeVector3& point) { vertex.mHome = vertex.mPos[0] = vertex.mPos[1] = point; }

// Reads through mDb because the current buffer changes with each move; a fixed index would be
// right on every second step only.
const ZeVector3& now(const cClothSim& strip, s32 i) { return strip.mpVertex[i].mPos[strip.mDb]; }

}  // namespace

TEST(ClothSim, theStripsEdgeCases) {
    {
        // Five vertices ten apart: ends pinned, each inner one linked to both neighbours at rest length 10.
        cClothSim strip;
        // Read before init, so these defaults come from construction and not from the set-up of
        // the strip.
        EXPECT_EQ(strip.mSpringForce, 0.2f);
        EXPECT_EQ(strip.mGravity, -0.1f);
        EXPECT_EQ(strip.mDamping, 0.98f);
        EXPECT_EQ(strip.mMaxSpeed, 50.0f);
        strip.init(5, 10.0f);
        ASSERT_EQ(strip.mVertexNum, 5);
        EXPECT_EQ(strip.mDb, 0);
        for (s32 i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const Vertex& v = strip.mpVertex[i];
            EXPECT_TRUE(v.mHome == ZeVector3(10.0f * f32(i), 0, 0) && v.mPos[0] == v.mHome &&
                        v.mPos[1] == v.mHome);
            EXPECT_EQ(v.mPin, i == 0 || i == 4);
            // An end has a single neighbour, stored in slot 0 with -1 in slot 1. For an inner
            // vertex slot 0 is the previous one and slot 1 the next, which is why the link checks
            // further down look at slot 1 of vertex 1 but slot 0 of vertex 2.
            EXPECT_EQ(v.mNeighborNum, i == 0 || i == 4 ? 1 : 2);
            EXPECT_EQ(v.mNeighbor[0], i == 0 ? 1 : i - 1);
            EXPECT_EQ(v.mNeighbor[1], i == 0 || i == 4 ? -1 : i + 1);
            EXPECT_TRUE(v.mNeighborConnected[0]);
            EXPECT_EQ(v.mDistance[0], 10.0f);
            EXPECT_EQ(v.mWeight, 1.0f);
        }
    }
    {
        // A link shorter than its rest length pushes nothing; a stretched one pulls; a cut one no more.
        auto strip = still(3, 10.0f);
        // Both links are now 5 long against a rest length of 10, so a spring that also pushed
        // would show up here if the two sides were uneven, and the vertex must stay at 10.
        place(strip->mpVertex[0], {5, 0, 0});
        place(strip->mpVertex[2], {15, 0, 0});
        strip->move();
        EXPECT_TRUE(now(*strip, 1) == ZeVector3(10, 0, 0));
        place(strip->mpVertex[2], {30, 0, 0});
        // Back at 0, this end is exactly 10 from vertex 1 and adds no pull, so the whole move of 2
        // comes from the link to the vertex at 30.
        place(strip->mpVertex[0], {0, 0, 0});
        strip->move();
        EXPECT_TRUE(nearVec(now(*strip, 1), ZeVector3(12, 0, 0), 1e-6f)) << "(20 - 10) / 20 of 20, times 0.2";
        // The stretched step left a velocity behind and damping is 1, so without this reset the
        // vertex would drift on even with its link cut.
        strip->mpVertex[1].mVel = {};
        place(strip->mpVertex[1], {10, 0, 0});
        strip->setLink(1, 2, false);
        EXPECT_FALSE(strip->mpVertex[1].mNeighborConnected[1]);
        EXPECT_FALSE(strip->mpVertex[2].mNeighborConnected[0]) << "both sides of the link";
        strip->move();
        EXPECT_TRUE(now(*strip, 1) == ZeVector3(10, 0, 0));
        // The indices are swapped against the call that cut the link: either order finds the same
        // link.
        strip->setLink(2, 1, true);
        EXPECT_TRUE(strip->mpVertex[1].mNeighborConnected[1]);
    }
    {
        // Two vertices with two links each, not linked to each other: nothing changes. The two ends get a
        // new link with the rest length they had.
        auto strip = still(5, 10.0f);
        strip->setLink(1, 3, true);
        EXPECT_EQ(strip->mpVertex[1].mNeighborNum, 2);
        EXPECT_EQ(strip->mpVertex[3].mNeighborNum, 2);
        EXPECT_EQ(strip->mpVertex[1].mNeighbor[1], 2);
        // Asking for a cut link still takes the free slot. Both ends go from one neighbour to two,
        // and the new slot holds rest length 0, not the 40 between them.
        strip->setLink(0, 4, false);
        EXPECT_EQ(strip->mpVertex[0].mNeighborNum, 2);
        EXPECT_EQ(strip->mpVertex[0].mNeighbor[1], 4);
        EXPECT_FALSE(strip->mpVertex[0].mNeighborConnected[1]);
        EXPECT_EQ(strip->mpVertex[4].mNeighbor[1], 0);
        EXPECT_EQ(strip->mpVertex[4].mDistance[1], 0.0f);
    }
    {
        // Reeling in.
        auto strip = still(5, 10.0f);
        EXPECT_TRUE(strip->reel(0.8f));
        // Each vertex goes 0.8 of the way to the new position of the one before it: 10 - 0.8 * 10
        // = 2, then 20 - 0.8 * 18 = 5.6, then 30 - 0.8 * 24.4 = 10.48. The last vertex is pinned
        // and is reeled in all the same.
        const f32 expected[] = {0.0f, 2.0f, 5.6f, 10.48f, 16.384f};
        for (s32 i = 0; i < 5; ++i) {
            const Vertex& v = strip->mpVertex[i];
            EXPECT_NEAR(v.mPos[0].x, expected[i], 1e-4f) << i;
            EXPECT_TRUE(v.mPos[1] == v.mPos[0] && v.mHome == v.mPos[0]) << i;
        }
        // The result tells whether the strip is gathered: gaps of 2 to about 5.9 gave true above,
        // but here vertex 1 goes from 200 to 40 and is still too far from vertex 0.
        auto wide = still(3, 200.0f);
        EXPECT_FALSE(wide->reel(0.8f)) << "40 apart after the move";
    }
    {
        // Mode 1: inner vertices at i / count of the way from the first to the last; none with two.
        auto strip = still(5, 10.0f);
        strip->mMode = cClothSim::ModeLine;
        // The line runs between the two ends, so the step must pin the last vertex again when its
        // pin was cleared.
        strip->mpVertex[4].mPin = false;
        strip->move();
        EXPECT_TRUE(strip->mpVertex[4].mPin);
        // Dividing by the count 5 and not by the 4 gaps gives 40 * 1 / 5 = 8 for vertex 1, and
        // leaves a last gap of 16 where the others are 8.
        const f32 expected[] = {0.0f, 8.0f, 16.0f, 24.0f, 40.0f};
        for (s32 i = 0; i < 5; ++i)
            EXPECT_EQ(strip->mpVertex[i].mPos[0].x, expected[i]) << i;
        auto pair = still(2, 10.0f);
        pair->mMode = cClothSim::ModeLine;
        place(pair->mpVertex[1], {3, 4, 5});
        pair->move();
        EXPECT_TRUE(pair->mpVertex[0].mPos[0] == ZeVector3() &&
                    pair->mpVertex[1].mPos[1] == ZeVector3(3, 4, 5));
        EXPECT_EQ(pair->mDb, 1);
    }
    {
        // Other modes only swap the buffers.
        auto strip = still(5, 10.0f);
        strip->mMode = 2;
        // Written to buffer 0 alone, so a step that copied or simulated anything would change
        // buffer 1, which must still hold the starting 20.
        strip->mpVertex[2].mPos[0] = {1, 2, 3};
        strip->mpVertex[2].mVel = {0, -5, 0};
        strip->move();
        EXPECT_EQ(strip->mDb, 1);
        EXPECT_TRUE(strip->mpVertex[2].mPos[0] == ZeVector3(1, 2, 3));
        EXPECT_TRUE(strip->mpVertex[2].mPos[1] == ZeVector3(20, 0, 0));
        strip->move();
        EXPECT_EQ(strip->mDb, 0);
    }
}

TEST(ClothSim, aStripPinnedAtBothEndsSagsSymmetricallyWithinItsSpeedLimit) {
    cClothSim strip;
    strip.init(9, 10.0f);
    strip.mGravity = -1.0f;
    strip.mMaxSpeed = 0.75f;
    bool limited = false;
    for (u32 step = 0; step < 400; ++step) {
        strip.move();
        for (s32 i = 0; i < 9; ++i) {
            const f32 speed = length(strip.mpVertex[i].mVel);
            ASSERT_LE(speed, 0.75f + 1e-5f) << "step " << step << " vertex " << i;
            // Records that some vertex came within 0.0001 of the limit. Without it the test would
            // also pass if the strip never got fast enough to be limited.
            limited = limited || speed > 0.7499f;
        }
    }
    EXPECT_TRUE(limited) << "the limit bit";
    for (s32 i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const ZeVector3& p = now(strip, i);
        // Vertex i pairs with 8 - i, and the middle one with itself, which holds it at x = 40. A
        // step that read neighbours already moved in the same step would favour one end and break
        // the mirror.
        const ZeVector3& mirror = now(strip, 8 - i);
        EXPECT_NEAR(p.y, mirror.y, 1e-3f);
        EXPECT_NEAR(p.x, 80.0f - mirror.x, 1e-3f);
        EXPECT_NEAR(p.z, 0.0f, 1e-6f);
        if (i > 0 && i < 8) {
            EXPECT_LT(p.y, -1.0f);
        }
    }
    EXPECT_LT(now(strip, 4).y, now(strip, 2).y) << "deepest in the middle";
    EXPECT_TRUE(now(strip, 0) == ZeVector3() && now(strip, 8) == ZeVector3(80, 0, 0)) << "the pins hold";
}

TEST(ClothSim, pushOutPutsAVertexUnderAFloorOnItInBothBuffers) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0, 0, 100, 0.0f, false, 0x400);
    StaticWorld world(builder);
    auto strip = still(3, 10.0f);
    // With vertex 1 at y = -1 a link is about 10.05 long and would pull. Cutting both leaves the
    // push-out as the one thing that can move it.
    strip->setLink(0, 1, false);
    strip->setLink(1, 2, false);
    strip->mScrRadius = 5.0f;
    place(strip->mpVertex[1], {10, -1, 0});
    strip->move();
    EXPECT_TRUE(strip->mpVertex[1].mPos[1] == ZeVector3(10, -1, 0)) << "without the push-out";
    strip->mIsScrAdj = true;
    place(strip->mpVertex[1], {10, -1, 0});
    strip->move();
    const Vertex& v = strip->mpVertex[1];
    // The floor is at 0 and the radius is 5, so the vertex ends at y = 5, not on the floor itself.
    EXPECT_TRUE(nearVec(v.mPos[0], ZeVector3(10, 5, 0), 1e-4f));
    EXPECT_TRUE(v.mPos[1] == v.mPos[0] && v.mHome == v.mPos[0]);
    // A vertex well above the floor is left alone.
    place(strip->mpVertex[1], {10, 20, 0});
    strip->move();
    EXPECT_TRUE(nearVec(now(*strip, 1), ZeVector3(10, 20, 0), 1e-6f));

    // The straight line pushes its inner points out too.
    auto line = still(5, 10.0f);
    line->mMode = cClothSim::ModeLine;
    line->mIsScrAdj = true;
    line->mScrRadius = 2.0f;
    line->move();
    for (s32 i = 1; i < 4; ++i)
        EXPECT_TRUE(nearVec(line->mpVertex[i].mPos[0], ZeVector3(8.0f * f32(i), 2.0f, 0.0f), 1e-4f)) << i;
}

TEST(ClothSim, thePublishedGroupsAndBadCountsAndIndices) {
    cClothSim strip;
    strip.init(2, 1.0f);
    ZePropertyList list;
    strip.registerProperties(list);
    const ZeProperty* group = list.first();
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->getName(), "cClothSim Info");
    EXPECT_EQ(group->getType(), ZeProperty::TypeGroup);
    EXPECT_EQ(group->getFlags(), 6u);
    const char* names[] = {"mpVertex",  "mDb",        "mSpringForce", "mGravity",  "mDamping",
                           "mMaxSpeed", "mVertexNum", "mMode",        "mIsScrAdj", "mScrRadius"};
    // getNewer walks the entries in the order they were registered, so this also fixes the order
    // of the names.
    const ZeProperty* entry = group->getNewer();
    for (const char* name : names) {
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_STREQ(entry->getName(), name);
        entry = entry->getNewer();
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getType(), ZeProperty::TypeGroupEnd);
    EXPECT_EQ(entry->getFlags(), 2u);
    ZePropertyList vertexList;
    strip.mpVertex[0].registerProperties(vertexList);
    EXPECT_STREQ(vertexList.first()->getName(), "ClothSimVertex Info");
    EXPECT_EQ(vertexList.find("mPos")->getCount(), 2u);
    EXPECT_EQ(vertexList.find("mNeighborConnected")->getCount(), 2u);

    // No vertices: a count of 0 or below, or no room for the five asked for.
    const struct {
        s32 count;
        bool isHeapFull;
    } empties[] = {{0, false}, {-3, false}, {5, true}};
    for (const auto& e : empties) {
        SCOPED_TRACE(e.count);
        cClothSim empty;
        if (e.isHeapFull) {
            // Lives just for this block, so that init is the call that finds no room.
            ZeFullHeap full(ZeHeapSlot::Unit);
            empty.init(e.count, 10.0f);
        } else {
            empty.init(e.count, 10.0f);
        }
        EXPECT_EQ(empty.mpVertex, nullptr);
        EXPECT_EQ(empty.mVertexNum, 0);
        // An empty strip still flips mDb, and reel further down reports it as gathered.
        empty.move();
        EXPECT_EQ(empty.mDb, 1);
        empty.mMode = cClothSim::ModeLine;
        empty.move();
        EXPECT_TRUE(empty.reel(0.5f));
        empty.setLink(0, 1, true);
    }
    // Links to indices outside the strip change nothing.
    auto three = still(3, 10.0f);
    // For three vertices 3 is the first index past the end. The calls ask for a cut, so a stray
    // write would clear a connected flag or, as with the two ends earlier, add a neighbour.
    const struct { s32 a, b; } links[] = {{-1, 0}, {0, 3}, {3, 0}, {1, 255}, {-7, -7}};
    for (const auto& l : links) {
        three->setLink(l.a, l.b, false);
        for (s32 i = 0; i < 3; ++i) {
            const Vertex& v = three->mpVertex[i];
            EXPECT_EQ(v.mNeighborNum, i == 1 ? 2 : 1) << l.a << " " << l.b;
            EXPECT_TRUE(v.mNeighborConnected[0]) << l.a << " " << l.b;
        }
    }
    // A link index someone wrote past the strip is skipped by the step.
    three->mpVertex[1].mNeighbor[1] = 40;
    place(three->mpVertex[1], {10, 0, 0});
    three->move();
    EXPECT_TRUE(nearVec(now(*three, 1), ZeVector3(10, 0, 0), 1e-6f));
    // A second set-up replaces the first strip.
    three->init(4, 1.0f);
    EXPECT_EQ(three->mVertexNum, 4);
    EXPECT_TRUE(three->mpVertex[3].mPin);
}
