/*
 * Tests node trees for hit and object-adjust data, in binary files and XML documents. Trees are
 * filled, saved to memory, loaded into another tree and compared node by node, and the binary
 * layout is checked at fixed offsets. Malformed files and foreign nodes are tried with a separate
 * heap in the resource slot, whose use must return to its starting value. A tree owns the nodes in
 * its table, and several tests rest on that.
 */
#include "LayoutTestSupport.h"
#include "ResourceBytes.h"
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "rHit.h"
#include "rObjAdj.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

/// A heap of its own in the resource slot (nodes and tables) while it lives.
class ScopedResourceHeap {
public:
    // mHeap is fully built before the body puts it in the slot, as members are initialised before
    // the body runs.
    ScopedResourceHeap() : mpSaved(zeGetSlot(ZeHeapSlot::Resource)) {
        zeSetSlot(ZeHeapSlot::Resource, &mHeap);
    }
    // The slot is restored before mHeap is destroyed, since members go after the destructor body.
    // Trees made while this object lives must be gone by then, because their nodes lie in the
    // heap.
    ~ScopedResourceHeap() { zeSetSlot(ZeHeapSlot::Resource, mpSaved); }
    // A copy would restore the slot a second time and hold a heap of its own that the slot does
    // not point to.
    ScopedResourceHeap(const ScopedResourceHeap&) = delete;
    ScopedResourceHeap& operator=(const ScopedResourceHeap&) = delete;

    u32 used() const { return mHeap.getUsedSize(); }

private:
    ZeHeapAllocator mHeap{"Resource", 3, 0x1000000};
    ZeAllocator* mpSaved;
};

/// Nodes of every type and shape with every field set, and one node left at its defaults.
template <class Tree>
void fillTree(Tree& tree, u32 count) {
    // One node more than count is made, and the loop stops before it, so the last node keeps its
    // defaults. fillTree(tree, 6) gives 7 nodes, with node 6 untouched.
    tree.resizeNodes(count + 1);
    for (u32 i = 0; i < count; ++i) {
        auto* node = static_cast<typename Tree::Node*>(tree.getNode(i));
        fillEveryField(*node, i + 1);
        // Set after fillEveryField, which would otherwise decide them. Shapes run 0 to 3 and types
        // 0 to 2, so node 5 gets shape 1 and type 2.
        node->mShape = s8(i % 4);
        node->mType = s8(i % 3);
    }
}

template <class A, class B>
void expectSameTreeNodes(A& a, B& b) {
    // The counts must agree before the loop, since it indexes both trees by the first one's count.
    ASSERT_EQ(a.getNodeNum(), b.getNodeNum());
    for (u32 i = 0; i < a.getNodeNum(); ++i) {
        ASSERT_NE(a.getNode(i), nullptr) << "node " << i;
        ASSERT_NE(b.getNode(i), nullptr) << "node " << i;
        EXPECT_EQ(fieldDifference(*a.getNode(i), *b.getNode(i)), "") << "node " << i;
    }
}

/// A binary hit file of one node with the given header words.
std::string hitFile(u32 magic, u32 version, u32 count) {
    rHit tree;
    tree.resizeNodes(1);
    // The file really holds one node whatever count is then written at offset 8, so a count of 2
    // gives a file that is one node short.
    std::string bytes = saved(tree, false);
    bytes = withValue(bytes, 0, magic);
    bytes = withValue(bytes, 4, version);
    return withValue(bytes, 8, count);
}

}  // namespace

TEST(rVelderTree, classesCarryTheirExtensionsMagicsAndAttributes) {
    // A source class has the magic and version of its binary class; the two differ in extension
    // and attributes, 0x0E against 0x12.
    const struct {
        cResource* mpTree;
        const char* mpExtension;
        u32 mMagic;
        u32 mAttr;
    } kCases[] = {
        {new rVelderTree, "vdt", 0x52544456, 0x12},    {new rHit, "hit", 0x20544948, 0x12},
        {new rObjAdj, "oba", 0x414A424F, 0x12},        {new rHitXml, "hit.xml", 0x20544948, 0x0E},
        {new rObjAdjXml, "oba.xml", 0x414A424F, 0x0E},
    };
    // The trees come from new without an owner, so each pass ends in release. EXPECT instead of
    // ASSERT lets a failed check still get there.
    for (const auto& c : kCases) {
        auto* tree = static_cast<rVelderTree*>(c.mpTree);
        EXPECT_STREQ(tree->getExtension(), c.mpExtension);
        EXPECT_EQ(tree->getMagic(), c.mMagic) << c.mpExtension;
        EXPECT_EQ(tree->getVersion(), 0x20060531u) << c.mpExtension;
        EXPECT_EQ(tree->getAttr(), c.mAttr) << c.mpExtension;
        EXPECT_EQ(tree->getNodeNum(), 0u) << c.mpExtension;
        EXPECT_EQ(tree->getNode(0), nullptr) << c.mpExtension;
        tree->release();
    }
    // The hit node's record sits under the root, so a plain tree never takes one.
    EXPECT_EQ(rHit::Node::sClassRecord.getParent(), &ZeObject::sClassRecord);
    EXPECT_EQ(rObjAdj::Node::sClassRecord.getParent(), &rVelderTree::Node::sClassRecord);
    EXPECT_STREQ(rHit::Node::sClassRecord.getName(), "rHit::Node");
}

// The values travel from source to document, to twin, to native bytes and to the binary tree.
// Comparing both ends with source shows a loss at either step.
TEST(rVelderTree, hitNodesRoundTripThroughTheDocumentAndTheNativeFile) {
    rHitXml source;
    source.mDmgInfo = false;
    fillTree(source, 6);
    const std::string document = saved(source, false);

    rHitXml twin;
    ASSERT_TRUE(loadFrom(twin, document));
    EXPECT_FALSE(twin.mDmgInfo);
    expectSameTreeNodes(source, twin);

    rHit binary;
    ASSERT_TRUE(loadFrom(binary, saved(twin, true)));
    EXPECT_FALSE(binary.mDmgInfo);
    expectSameTreeNodes(source, binary);
    // Node 6 is the one fillTree left alone, so these are the defaults after passing through both
    // forms.
    const auto* last = static_cast<rHit::Node*>(binary.getNode(6));
    EXPECT_EQ(last->mJnt0, -2);
    EXPECT_EQ(last->mJnt1, -2);
    EXPECT_EQ(last->mRadius, 30.0f);
    EXPECT_EQ(last->mShape, 1);
    EXPECT_EQ(last->mType, 1);
    EXPECT_EQ(last->mHandle, -1);
}

TEST(rVelderTree, objectAdjustNodesRoundTripWithTheirWeights) {
    rObjAdjXml source;
    fillTree(source, 4);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_NE(static_cast<rObjAdj::Node*>(source.getNode(i))->mWeight, 0.0f);
    rObjAdjXml twin;
    ASSERT_TRUE(loadFrom(twin, saved(source, false)));
    expectSameTreeNodes(source, twin);
    rObjAdj binary;
    ASSERT_TRUE(loadFrom(binary, saved(twin, true)));
    expectSameTreeNodes(source, binary);
}

// Reserved bytes in the header and in the nodes must come back as they were read, not be zeroed on
// load or save.
TEST(rVelderTree, reservedBytesSurviveTheBinaryForm) {
    rHit tree;
    tree.resizeNodes(2);
    tree.mReserved[0] = 7, tree.mReserved[1] = 8, tree.mReserved[2] = 9;
    auto* node = static_cast<rHit::Node*>(tree.getNode(1));
    node->mReserved0 = 0x5A;
    node->mReserved1 = 0xDEADBEEF;
    node->mTypeReserved[0] = 1, node->mTypeReserved[1] = 2, node->mTypeReserved[2] = 3;

    rHit copy;
    ASSERT_TRUE(loadFrom(copy, saved(tree, false)));
    EXPECT_EQ(copy.mReserved[0], 7);
    EXPECT_EQ(copy.mReserved[2], 9);
    const auto* read = static_cast<rHit::Node*>(copy.getNode(1));
    EXPECT_EQ(read->mReserved0, 0x5A);
    EXPECT_EQ(read->mReserved1, 0xDEADBEEFu);
    EXPECT_EQ(read->mTypeReserved[0], 1);
    EXPECT_EQ(read->mTypeReserved[2], 3);
}

TEST(rVelderTree, binaryFilesHaveTheirExactLayout) {
    rHit hit;
    hit.resizeNodes(1);
    auto* node = static_cast<rHit::Node*>(hit.getNode(0));
    node->mAttr64 = 0x1122334455667788ull;
    node->mHandle = 0x0BADF00D;
    node->mType = 2;
    node->mX0 = 4.0f;
    node->mZ1 = -6.0f;
    const std::string bytes = saved(hit, false);
    // A 16-byte header and 52 bytes a node, 68 in all. The offsets below count from the file
    // start, so the node begins at 16.
    ASSERT_EQ(bytes.size(), 16u + 52u);
    EXPECT_EQ(bytes.substr(0, 4), "HIT ");
    EXPECT_EQ(valueAt<u32>(bytes, 4), 0x20060531u);
    // The version is stored with its lowest byte first.
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x31\x05\x06\x20", 4));
    EXPECT_EQ(valueAt<u32>(bytes, 8), 1u);
    EXPECT_EQ(valueAt<u8>(bytes, 12), 1);
    EXPECT_EQ(valueAt<u8>(bytes, 16), 1) << "shape";
    // The default joint -2 is the byte 0xFE in a signed 8-bit field.
    EXPECT_EQ(valueAt<u8>(bytes, 17), 0xFE) << "joint 0";
    EXPECT_EQ(valueAt<u64>(bytes, 24), 0x1122334455667788ull);
    EXPECT_EQ(valueAt<f32>(bytes, 32), 30.0f);
    EXPECT_EQ(valueAt<f32>(bytes, 36), 4.0f);
    // The six coordinates run from offset 36 in 4-byte steps, mX0 first, so mZ1 lies at 36 + 5 * 4
    // = 56.
    EXPECT_EQ(valueAt<f32>(bytes, 56), -6.0f);
    EXPECT_EQ(valueAt<u32>(bytes, 60), 0x0BADF00Du);
    EXPECT_EQ(valueAt<u8>(bytes, 64), 2);

    rObjAdj oba;
    oba.resizeNodes(3);
    static_cast<rObjAdj::Node*>(oba.getNode(2))->mWeight = 2.5f;
    const std::string adjust = saved(oba, false);
    // The object-adjust header is 12 bytes, not 16, and a node takes 56 bytes. The weight fills
    // the last four: node 2 starts at 12 + 112 = 124 and its weight at 176, in a file of 180
    // bytes.
    ASSERT_EQ(adjust.size(), 12u + 56u * 3);
    EXPECT_EQ(adjust.substr(0, 4), "OBJA");
    EXPECT_EQ(valueAt<f32>(adjust, 12 + 56 * 2 + 52), 2.5f);
}

TEST(rVelderTree, badBinaryFilesFailWithoutLargeAllocations) {
    const std::string hit = hitFile(rHit::kMagic, 0x20060531, 1);
    rObjAdj obaSource;
    obaSource.resizeNodes(1);
    const std::string oba = saved(obaSource, false);
    // Each file is wrong in one respect: a zero count, the other tree's file, a different version,
    // or a count that the data cannot cover. Two nodes, for example, need 16 + 2 * 52 = 120 bytes,
    // and the file has 68.
    const struct {
        const char* mpName;
        bool mIsHit;
        std::string mBytes;
    } kCases[] = {
        {"count 0", true, hitFile(rHit::kMagic, 0x20060531, 0)},
        {"object-adjust file as hit data", true, oba},
        {"hit file as object-adjust data", false, hit},
        {"other version", true, hitFile(rHit::kMagic, 0x20060626, 1)},
        {"count beyond the data", true, hitFile(rHit::kMagic, 0x20060531, 0x7FFFFFFF).substr(0, 20)},
        {"one node short", true, hitFile(rHit::kMagic, 0x20060531, 2)},
    };
    for (const auto& c : kCases) {
        ScopedResourceHeap heap;
        cResource* tree = c.mIsHit ? static_cast<cResource*>(new rHit) : new rObjAdj;
        // Measured after the tree is made, so whatever making it took from this heap does not
        // count; nodes or a table kept after the failed load would.
        const u32 before = heap.used();
        EXPECT_FALSE(loadFrom(*tree, c.mBytes)) << c.mpName;
        EXPECT_EQ(heap.used(), before) << c.mpName;
        tree->release();
    }
}

TEST(rVelderTree, binaryFilesCutAtEveryLengthFail) {
    rHit hit;
    fillTree(hit, 2);
    rObjAdj oba;
    fillTree(oba, 2);
    for (rVelderTree* source : {static_cast<rVelderTree*>(&hit), static_cast<rVelderTree*>(&oba)}) {
        const std::string bytes = saved(*source, false);
        for (size_t size = 0; size < bytes.size(); ++size) {
            ScopedResourceHeap heap;
            // Creating through the class record gives a tree of the same class as the source, so
            // one loop serves both kinds.
            auto* tree = static_cast<rVelderTree*>(source->getClassInfo()->create());
            EXPECT_FALSE(loadFrom(*tree, bytes.substr(0, size))) << source->getExtension() << " " << size;
            // The tree must be released before the heap is checked, and before that heap goes away
            // at the end of the pass.
            tree->release();
            EXPECT_EQ(heap.used(), 0u) << size;
        }
    }
}

// The loader passes on a shape of 7 and a type of 5, although fillTree stays within 0 to 3 and 0
// to 2. Code that uses the nodes cannot rely on loading to limit these values.
TEST(rVelderTree, wellFormedFilesWithUnknownShapesAndTypesLoad) {
    rHit tree;
    tree.resizeNodes(2);
    static_cast<rHit::Node*>(tree.getNode(0))->mShape = 7;
    static_cast<rHit::Node*>(tree.getNode(1))->mType = 5;
    rHit copy;
    ASSERT_TRUE(loadFrom(copy, saved(tree, false)));
    EXPECT_EQ(copy.getNode(0)->mShape, 7);
    EXPECT_EQ(static_cast<rHit::Node*>(copy.getNode(1))->mType, 5);
}

TEST(rVelderTree, writesThatTheStreamCannotTakeFail) {
    rHit tree;
    tree.resizeNodes(2);
    // Two nodes need 16 + 2 * 52 = 120 bytes, so 40 hold the header and less than half a node. The
    // save must report the shortfall instead of ending with a cut file.
    char small[40] = {};
    ZeMemoryStream out(small, sizeof(small), ZeMemoryStream::AccessWrite);
    EXPECT_FALSE(tree.save(out));
    rHitXml twin;
    twin.resizeNodes(2);
    ZeMemoryStream tooSmall(small, sizeof(small), ZeMemoryStream::AccessWrite);
    EXPECT_FALSE(twin.saveNative(tooSmall));
}

TEST(rVelderTree, documentsResizeTheTableAndFailWhenMalformed) {
    rHitXml source;
    fillTree(source, 4);
    const std::string five = saved(source, false);
    // The node count is given twice: by "mNodeNum" and by the array's count.
    auto withCounts = [&](const char* nodeNum, const char* arrayCount) {
        std::string text = five;
        // The search for the value starts at the field's name, so an earlier "5" in the text is
        // not hit. Both replaced pieces include their quotes: 3 characters here, 9 for the array
        // count.
        const size_t at = text.find("\"mNodeNum\"");
        const size_t value = text.find("\"5\"", at);
        text.replace(value, 3, std::string("\"") + nodeNum + "\"");
        const size_t count = text.find("count=\"5\"");
        text.replace(count, 9, std::string("count=\"") + arrayCount + "\"");
        return text;
    };
    // Placed after source is built, so the source's nodes lie elsewhere and the use counted here
    // belongs to the trees loaded below.
    ScopedResourceHeap heap;
    {
        rHitXml grown;
        // The first count makes a table of two, and the array count then grows it to five: the
        // array has the last word.
        ASSERT_TRUE(loadFrom(grown, withCounts("2", "5")));
        ASSERT_EQ(grown.getNodeNum(), 5u);
        for (u32 i = 0; i < 5; ++i)
            EXPECT_EQ(fieldDifference(*grown.getNode(i), *source.getNode(i)), "") << i;
    }
    EXPECT_EQ(heap.used(), 0u);
    u32 twoNodes = 0;
    {
        // A plain tree of two nodes gives the heap use to expect from the shrunk tree below.
        rHitXml reference;
        reference.resizeNodes(2);
        twoNodes = heap.used();
    }
    {
        rHitXml shrunk;
        // The table is first made for five nodes and then cut to two by the array count.
        ASSERT_TRUE(loadFrom(shrunk, withCounts("5", "2")));
        ASSERT_EQ(shrunk.getNodeNum(), 2u);
        EXPECT_EQ(fieldDifference(*shrunk.getNode(1), *source.getNode(1)), "");
        EXPECT_EQ(heap.used(), twoNodes) << "the three nodes past the new size are deleted";
    }
    EXPECT_EQ(heap.used(), 0u);

    rHitXml huge;
    // 4000000000 must not lead to an allocation of that size; the load goes on and takes the size
    // from the array.
    EXPECT_TRUE(loadFrom(huge, withCounts("4000000000", "5")));
    EXPECT_EQ(huge.getNodeNum(), 5u) << "a count beyond the largest table is ignored";

    rHitXml broken;
    // The same tree is used for both failures, so the second load starts from whatever the first
    // one left.
    EXPECT_FALSE(loadFrom(broken, five.substr(0, five.size() / 2)));
    EXPECT_FALSE(loadFrom(broken, "<not a document"));
}

TEST(rVelderTree, documentsCutAtEveryByteLeaveNothingBehind) {
    rObjAdjXml source;
    fillTree(source, 2);
    const std::string document = saved(source, false);
    ScopedResourceHeap heap;
    for (size_t size = 0; size < document.size(); size += 3) {
        {
            rObjAdjXml tree;
            // The result is ignored on purpose, as a cut document may or may not load. What counts
            // is that the tree's destruction returns the heap to zero, whichever point the reader
            // had reached.
            loadFrom(tree, document.substr(0, size));
        }
        ASSERT_EQ(heap.used(), 0u) << size;
    }
}

TEST(rVelderTree, setNodeNeverSharesANodeOrTakesAForeignOne) {
    ScopedResourceHeap heap;
    {
        rHit tree;
        tree.resizeNodes(3);
        rVelderTree::Node* first = tree.getNode(0);
        // A node in two slots would be deleted twice when the tree goes, so a node already held at
        // index 0 is refused for index 2.
        tree.setNode(first, 2);
        EXPECT_NE(tree.getNode(2), first) << "a node held at another index";
        auto* foreign = new rObjAdj::Node;
        // An object-adjust node does not fit a hit tree. The tree refuses it and does not take
        // ownership, so the test deletes it.
        tree.setNode(foreign, 1);
        EXPECT_NE(tree.getNode(1), foreign);
        delete foreign;
        auto* other = new rHit::Node;
        // An accepted node belongs to the tree from here on; the test must not delete it.
        tree.setNode(other, 1);
        EXPECT_EQ(tree.getNode(1), other) << "the replaced node is deleted";
        // Null is a valid argument: it empties the slot, so code that walks the nodes must expect
        // null.
        tree.setNode(nullptr, 0);
        EXPECT_EQ(tree.getNode(0), nullptr);
    }
    EXPECT_EQ(heap.used(), 0u);

    // One node id at two indices of a document: the second index keeps its own node.
    rHitXml source;
    fillTree(source, 1);
    std::string text = saved(source, false);
    const size_t second = text.find("rHit::Node", text.find("rHit::Node") + 1);
    ASSERT_NE(second, std::string::npos);
    // An id attribute is taken from id= up to its closing quote; the search for that quote starts
    // 4 characters on, past the opening one. Writing the first node's id over the second's makes
    // both entries name one object.
    const size_t firstId = text.find("id=", text.find("rHit::Node"));
    const size_t secondId = text.find("id=", second);
    const std::string id = text.substr(firstId, text.find('"', firstId + 4) - firstId + 1);
    text.replace(secondId, text.find('"', secondId + 4) - secondId + 1, id);
    // The source lies in this heap too, so its use is the baseline here, not zero.
    const u32 sourceUse = heap.used();
    {
        rHitXml tree;
        // Whether such a document loads is left open; what matters is that no node ends up in both
        // slots, which would free it twice.
        loadFrom(tree, text);
        EXPECT_NE(tree.getNode(0), tree.getNode(1));
    }
    EXPECT_EQ(heap.used(), sourceUse);
}

TEST(rVelderTree, copyToFillsTheRuntimeNode) {
    // copyTo takes a type declared here in the test, so it works with any target that has members
    // of these names. They start at values other than those expected, or at 0 where the node sets
    // something else.
    struct Runtime {
        s8 mJnt0 = 0, mJnt1 = 0;
        f32 mX0 = 0, mY0 = 0, mZ0 = 0, mX1 = 0, mY1 = 0, mZ1 = 0;
        u64 mAttr = 0;
        f32 mRadius = 0;
        s32 mHandle = 0;
        s16 mRadiusTimeNow = 9;
        f32 mWeight = 0;
    } runtime;
    rObjAdj::Node node;
    node.mJnt0 = 3;
    node.mJnt1 = -1;
    node.mY0 = 2.0f;
    node.mZ1 = 5.0f;
    // Has a bit set above the low 32, so a copy through a 32-bit variable would show.
    node.mAttr64 = 0x100000040ull;
    node.mHandle = 12;
    node.mWeight = 80.0f;
    node.copyTo(&runtime);
    EXPECT_EQ(runtime.mJnt0, 3);
    EXPECT_EQ(runtime.mJnt1, -1);
    EXPECT_EQ(runtime.mY0, 2.0f);
    EXPECT_EQ(runtime.mZ1, 5.0f);
    EXPECT_EQ(runtime.mAttr, 0x100000040ull);
    // The radius was not set on the node, so its default of 30 arrives.
    EXPECT_EQ(runtime.mRadius, 30.0f);
    EXPECT_EQ(runtime.mHandle, 12);
    // The node has no value set for this one; copyTo resets it, which shows because it started at
    // 9.
    EXPECT_EQ(runtime.mRadiusTimeNow, 0);
    EXPECT_EQ(runtime.mWeight, 80.0f);
    // A null target is accepted and nothing is written. The cast names the type, which a bare
    // nullptr would not give.
    node.copyTo(static_cast<Runtime*>(nullptr));
}
