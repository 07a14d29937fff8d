/*
 * Tests a table of route nodes and their links in a binary class and its XML source class. A
 * three-node chain is the common source: it is saved in either form, reloaded and compared, then
 * damaged by edits and cuts. A document loads when its counts and link ids agree with its node
 * table, and a failed load must give back the heap it used.
 */
#include "rRouteNode.h"
#include "ScopedHeaps.h"
#include "StageDataTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Deletes through cResource, so one deleter fits whichever resource type Owned is used with.
struct ResourceDeleter {
    void operator()(cResource* resource) const { delete resource; }
};
template <class T>
using Owned = std::unique_ptr<T, ResourceDeleter>;

/// A source of three nodes in a chain, every field set, unpublished ones included.
Owned<rRouteNodeXml> chainSource() {
    // EXPECT is used in this helper because a failing ASSERT returns without a value, which a
    // function with a result cannot do.
    Owned<rRouteNodeXml> source(new rRouteNodeXml);
    EXPECT_TRUE(source->create());
    // A 36-byte header plus 256 bytes a node: 36 + 3 * 256 = 804.
    source->mRouteHead.mFileSize = 36 + 3 * 256;
    source->mRouteHead.mReserved[1] = 0xABCD;
    EXPECT_TRUE(source->resizeNodes(3));
    for (u32 i = 0; i < 3; ++i) {
        nodeData& node = *source->getNode(i);
        node.mReserved = 100 + i;
        node.mMinPos = ZeVector3(f32(i), -1.0f, 2.5f);
        node.mMaxPos = ZeVector3(f32(i) + 10.0f, 3.0f, 4.5f);
        node.mMyId = u16(i);
        node.mHitFlag = u8(2 + i);
        node.mReservedBytes[2] = u8(7 + i);
        node.mAttribute = 0x30000000u | (i + 1);
        node.mLinkNum = i == 1 ? 2 : 1;
        // Node 0 links to 1, node 1 to 0 and 2, node 2 to 1, so the chain can be walked both ways.
        // The first links cost 1.5, 3 and 4.5.
        node.mNodeLink[0].mLinkId = u16(i == 0 ? 1 : i - 1);
        node.mNodeLink[0].mFCost = 1.5f * f32(i + 1);
        if (i == 1) {
            node.mNodeLink[1].mLinkId = 2;
            node.mNodeLink[1].mFCost = 8.0f;
        }
    }
    return source;
}

// setNode takes the links, mHitFlag and mMaxPos from the source, but the id comes out as the
// target index, and the target's mAttribute and mReserved stay as they were. A caller that wants
// those two moved must copy them itself.
TEST(rRouteNode, setNodeClampsTheLinksAndKeepsTheTargetsOwnFields) {
    rRouteNode route;
    ASSERT_TRUE(route.resizeNodes(2));
    route.getNode(1)->mAttribute = 0x55;
    route.getNode(1)->mReserved = 9;
    nodeData source;
    // Claims 20 links; setNode has to cut this to 15, both in the stored count and in the copy
    // loop.
    source.mLinkNum = 20;
    source.mHitFlag = 3;
    source.mAttribute = 0x77;
    source.mMaxPos = ZeVector3(5.0f, 6.0f, 7.0f);
    for (u32 j = 0; j < nodeData::kLinkNum; ++j) {
        source.mNodeLink[j].mLinkId = u16(j + 1);
        source.mNodeLink[j].mFCost = f32(j) + 0.5f;
    }
    route.setNode(&source, 1);
    const nodeData& node = *route.getNode(1);
    EXPECT_EQ(node.mLinkNum, 15);
    EXPECT_EQ(node.mMyId, 1);
    EXPECT_EQ(node.mHitFlag, 3);
    EXPECT_EQ(node.mMaxPos.y, 6.0f);
    EXPECT_EQ(node.mAttribute, 0x55u);
    EXPECT_EQ(node.mReserved, 9u);
    // Slot 14 is the last one copied; the source gave it id 14 + 1 = 15 and cost 14 + 0.5.
    EXPECT_EQ(node.mNodeLink[14].mLinkId, 15);
    EXPECT_EQ(node.mNodeLink[14].mFCost, 14.5f);
    EXPECT_EQ(node.mNodeLink[15].mLinkId, 0) << "the sixteenth link is never copied";
}

TEST(rRouteNode, aNewRouteHoldsNoNodesAndTheBinaryClassWritesNothing) {
    rRouteNode route;
    EXPECT_EQ(route.getAttr(), 0x12u);
    EXPECT_EQ(route.getNodeNum(), 0u);
    EXPECT_EQ(route.getNode(0), nullptr);
    // A table of zero nodes cannot be asked for by resizing; unload is what empties a route.
    EXPECT_FALSE(route.resizeNodes(0));
    ZeMemoryStream out;
    EXPECT_TRUE(route.save(out));
    EXPECT_EQ(out.tell(), 0u);
    ASSERT_TRUE(route.resizeNodes(4));
    EXPECT_EQ(route.getNode(route.getNodeNum()), nullptr);
    route.unload();
    EXPECT_EQ(route.getNode(0), nullptr);
}

TEST(rRouteNode, theDefaultDocumentConvertsToOneNodeWithTheDefaultHeader) {
    rRouteNodeXml source;
    EXPECT_EQ(source.getAttr(), 0x0Fu);
    EXPECT_EQ(stageSaved(source, true), "") << "no nodes, no conversion";
    // A conversion needs at least one node, and create supplies it. The default header then gives
    // a file size of 36 + 256 = 292.
    ASSERT_TRUE(source.create());
    const std::string native = stageSaved(source, true);
    ASSERT_NE(native, "");
    EXPECT_EQ(native.compare(0, 4, std::string("CVS\0", 4)), 0);
    rRouteNode route;
    ASSERT_TRUE(stageLoadFrom(route, native));
    // The four version characters are read with an explicit length, so the result does not depend
    // on a terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(route.mRouteHead.mVersion), 4), "RTD2");
    EXPECT_EQ(route.mRouteHead.mFileSize, 292u);
    EXPECT_EQ(route.mRouteHead.mHeadSize, 36u);
    EXPECT_EQ(route.mRouteHead.mBaseCode, 1u);
    ASSERT_EQ(route.getNodeNum(), 1u);
    EXPECT_EQ(route.getNode(0)->mLinkNum, 0);
    EXPECT_EQ(route.getNode(0)->mAttribute, 0u);
}

// Compares one coordinate of each corner, the id, the flag, the attribute and the links in use.
// Reserved fields and link slots past mLinkNum are left out, so a test that cares about them must
// check them itself.
void expectSameNodes(const rRouteNode& a, const rRouteNode& b) {
    ASSERT_EQ(a.getNodeNum(), b.getNodeNum());
    for (u32 i = 0; i < a.getNodeNum(); ++i) {
        SCOPED_TRACE(i);
        const nodeData& x = *a.getNode(i);
        const nodeData& y = *b.getNode(i);
        EXPECT_EQ(x.mMinPos.x, y.mMinPos.x);
        EXPECT_EQ(x.mMaxPos.z, y.mMaxPos.z);
        EXPECT_EQ(x.mMyId, y.mMyId);
        EXPECT_EQ(x.mHitFlag, y.mHitFlag);
        EXPECT_EQ(x.mAttribute, y.mAttribute);
        ASSERT_EQ(x.mLinkNum, y.mLinkNum);
        for (u32 j = 0; j < x.mLinkNum; ++j) {
            EXPECT_EQ(x.mNodeLink[j].mLinkId, y.mNodeLink[j].mLinkId);
            EXPECT_EQ(x.mNodeLink[j].mFCost, y.mNodeLink[j].mFCost);
        }
    }
}

TEST(rRouteNode, aSourceConvertsAndReloadsEqualInBothForms) {
    Owned<rRouteNodeXml> source = chainSource();
    rRouteNode route;
    ASSERT_TRUE(stageLoadFrom(route, stageSaved(*source, true)));
    EXPECT_EQ(route.mRouteHead.mFileSize, 36u + 3 * 256);
    expectSameNodes(*source, route);

    rRouteNodeXml again;
    ASSERT_TRUE(stageLoadFrom(again, stageSaved(*source, false)));
    expectSameNodes(*source, again);
    // Comparing the native bytes can also show a difference in fields that expectSameNodes passes
    // over.
    EXPECT_EQ(stageSaved(again, true), stageSaved(*source, true)) << "the same document converts the same";
}

TEST(rRouteNode, documentsWhoseCountsOrLinksDoNotHoldFailToLoad) {
    Owned<rRouteNodeXml> source = chainSource();
    // Links past the used ones are not read.
    source->getNode(0)->mNodeLink[5].mLinkId = 900;
    const std::string document = stageSaved(*source, false);
    struct Case {
        const char* mpName;
        std::string mDocument;
    };
    // Each case spoils one thing. The header count must equal the array's count, neither above nor
    // below. Ids in a table of three run from 0 to 2, so a link to 3, the count itself, is already
    // out of range.
    const Case cases[] = {
        {"header count above the nodes",
         stageReplaced(document, "name=\"nodeNum\" value=\"3\"", "name=\"nodeNum\" value=\"4\"")},
        {"header count below the nodes",
         stageReplaced(document, "name=\"nodeNum\" value=\"3\"", "name=\"nodeNum\" value=\"2\"")},
        {"link to the count",
         stageReplaced(document, "name=\"linkId\" value=\"2\"", "name=\"linkId\" value=\"3\"")},
        {"nodes under an array of none",
         stageReplaced(document, "name=\"mpRouteData\" type=\"classref\" count=\"3\"",
                       "name=\"mpRouteData\" type=\"classref\" count=\"0\"")},
    };
    rRouteNodeXml twin;
    // The unspoilt document loads even with 900 in an unused link, so the failures below come from
    // the edits.
    ASSERT_TRUE(stageLoadFrom(twin, document));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        // An empty document would fail to load whatever the edit was, and so prove nothing.
        ASSERT_NE(c.mDocument, "");
        // The heaps are in place before the resource is made, and the inner block destroys the
        // resource before the use is read again. Without that order, live objects would be counted
        // as left behind.
        const ScopedHeaps heaps;
        const u32 start = heaps.used();
        {
            rRouteNodeXml spoilt;
            EXPECT_FALSE(stageLoadFrom(spoilt, c.mDocument));
            EXPECT_EQ(spoilt.getNode(0), nullptr);
        }
        EXPECT_EQ(heaps.used(), start) << "nothing the reader made is left";
    }
}

TEST(rRouteNode, filesCutAtEveryByteFailCleanly) {
    Owned<rRouteNodeXml> source = chainSource();
    const std::string native = stageSaved(*source, true);
    const std::string document = stageSaved(*source, false);
    for (size_t length = 0; length < native.size(); ++length) {
        rRouteNode route;
        EXPECT_FALSE(stageLoadFrom(route, native.substr(0, length))) << length;
    }
    for (size_t length = 0; length < document.size(); length += 7) {
        // Cuts are tried at every seventh byte. One that still loads must hold the whole chain; a
        // partly read table is not accepted.
        rRouteNodeXml twin;
        if (stageLoadFrom(twin, document.substr(0, length)))
            expectSameNodes(*source, twin);
    }
}

}  // namespace
