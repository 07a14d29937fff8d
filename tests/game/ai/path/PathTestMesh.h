#pragma once
// A mesh whose nodes a test places and links by hand.
#include "cPathMesh.h"

#include <gtest/gtest.h>

#include <vector>

/// A mesh of `n` nodes for the tests to place and link.
struct TestMesh {
    explicit TestMesh(u32 n) { EXPECT_TRUE(mesh.createNodes(n)); }
    cPathNode* node(u32 i) const { return mesh.getNode(i); }
    /// Makes the node's region the point `p`.
    void at(u32 i, const ZeVector3& p) { node(i)->setRegion(p, p); }
    void box(u32 i, const ZeVector3& min, const ZeVector3& max) { node(i)->setRegion(min, max); }
    /// Adds a link from a to b in the next slot.
    void link(u32 a, u32 b, f32 length) {
        cPathNode* from = node(a);
        const u32 slot = from->mLinkNum;
        const std::vector<cPathNode::Link> kept(from->mpLink, from->mpLink + slot);
        ASSERT_TRUE(from->setLinkNum(slot + 1));
        for (u32 i = 0; i < slot; ++i)
            from->setLink(i, kept[i].mpNode, kept[i].mLength);
        from->setLink(slot, node(b), length);
    }
    /// Links a and b both ways.
    void join(u32 a, u32 b, f32 length) {
        link(a, b, length);
        link(b, a, length);
    }
    cPathMesh mesh;
};
