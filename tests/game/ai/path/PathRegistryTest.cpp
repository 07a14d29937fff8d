/*
 * Compares the registration records, property lists and saved XML of the path classes with tables
 * written out here. The first tests look each class up by name and by id, build an object through
 * its factory and read the rows a fresh object registers. The fighter test walks the linked
 * property list outward from one entry. The last test builds two meshes, follows property entries
 * from the system down to the nodes, and then checks which of those properties reach the XML.
 */
#include "PathTestSupport.h"
#include "ZeMemoryStream.h"
#include "ZePropertyTable.h"
#include "ZeSerializer.h"
#include "cPathTrace.h"
#include "sPathFind.h"
#include "uFighter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// A row for one class. The name and parent are literals, while the size, slot and alignment are
// read from the type and its record, so the test compares the slot and alignment with separate
// tables.
struct Registered {
    const ZeClassInfo* mpRecord;
    const char* mpName;
    const char* mpParent;
    u32 mSize;
    ZeHeapSlot mSlot;
    u32 mAlignment;
};

// sizeof(T) is evaluated here, where the full type is known, which gives the record's own object
// size something independent to be compared with.
template <class T>
Registered registered(const char* name, const char* parent) {
    return {&T::sClassRecord,
            name,
            parent,
            u32(sizeof(T)),
            T::sClassRecord.getSlot(),
            T::sClassRecord.getAlignment()};
}

/// The entries of an object's list after the root's.
template <class T>
void expectRows(std::initializer_list<ZePropertyRow> rows) {
    // Declared before the list so that it is destroyed after it: entries can point into the object
    // that registered them.
    T object;
    ZePropertyList list;
    object.registerProperties(list);
    expectPropertyRows(list, basePropertyCount<ZeObject>(), rows);
}

}  // namespace

TEST(PathRegistry, thePathClassesAreRegisteredUnderTheirParentsWithTheirFactories) {
    const Registered classes[] = {
        registered<cPathFind::ListNode>("cPathFind::ListNode", "ZeObject"),
        registered<cPathFind>("cPathFind", "ZeObject"),
        registered<cPathPoint>("cPathPoint", "ZeObject"),
        registered<cPathMesh>("cPathMesh", "ZeObject"),
        registered<cPathNode>("cPathNode", "cPathPoint"),
        registered<cPathTrace>("cPathTrace", "cPathFind"),
        registered<sPathFind>("sPathFind", "cSystem"),
        registered<linkDataHead>("linkDataHead", "ZeObject"),
    };
    // Matched to the classes by position, as are the alignments, so a class inserted above needs
    // an entry at the same index in both. Index 3, for example, is cPathMesh: System slot,
    // alignment 32.
    const ZeHeapSlot slots[] = {ZeHeapSlot::Unit,   ZeHeapSlot::Unit,    ZeHeapSlot::System,
                                ZeHeapSlot::System, ZeHeapSlot::System,  ZeHeapSlot::Unit,
                                ZeHeapSlot::System, ZeHeapSlot::Resource};
    const u32 alignments[] = {16, 16, 16, 32, 16, 16, 16, 16};
    for (u32 i = 0; i < std::size(classes); ++i) {
        const Registered& c = classes[i];
        SCOPED_TRACE(c.mpName);
        // Both lookups must give the very record of the type, not just one with an equal name. The
        // second would also fail if another class's name hashed to the same id and was found
        // first.
        EXPECT_EQ(ZeClassInfo::findByName(c.mpName), c.mpRecord);
        EXPECT_EQ(ZeClassInfo::findById(ZeClassInfo::hashName(c.mpName)), c.mpRecord);
        EXPECT_STREQ(c.mpRecord->getParent()->getName(), c.mpParent);
        EXPECT_EQ(c.mpRecord->getObjectSize(), c.mSize);
        EXPECT_EQ(c.mSlot, slots[i]);
        EXPECT_EQ(c.mAlignment, alignments[i]);
        ZeObject* object = c.mpRecord->create();
        // Fatal, because the next check dereferences the object.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getClassInfo(), c.mpRecord);
        delete object;
    }
    // The loop has created and deleted an sPathFind through its factory, so the static pointer
    // must not be left at the deleted object.
    EXPECT_EQ(sPathFind::spInstance, nullptr);
}

TEST(PathRegistry, thePropertyListsAreTheFilesAndToolsTables) {
    using P = ZeProperty;
    constexpr u16 kPoint = P::FlagReadOnly | P::FlagNoWrite;
    constexpr u16 kDraw = P::FlagNoWrite;
    const std::initializer_list<ZePropertyRow> point = {
        {"mId", P::TypeU32, kPoint},
        {"mPos", P::TypeVector3, kPoint},
        {"mRegion.minpos", P::TypeVector3, kPoint},
        {"mRegion.maxpos", P::TypeVector3, kPoint},
        {"mCenter", P::TypeVector3, kPoint},
        {"mNormal", P::TypeVector3, kPoint},
        {"mLength", P::TypeF32, kPoint},
        {"mCost", P::TypeF32, kPoint},
        {"mPointAttr", P::TypeU8, kPoint},
    };
    {
        SCOPED_TRACE("cPathPoint");
        expectRows<cPathPoint>(point);
    }
    {
        SCOPED_TRACE("cPathNode");
        // The node's list is the nine rows of the point followed by its own mLinkNum. The rows are
        // put together at run time, and a vector does not convert to the initializer list
        // expectRows takes, so the comparison is written out here.
        std::vector<ZePropertyRow> node(point);
        node.push_back({"mLinkNum", P::TypeU32, kPoint});
        cPathNode object;
        ZePropertyList list;
        object.registerProperties(list);
        expectPropertyRows(list, basePropertyCount<ZeObject>(), node);
    }
    {
        SCOPED_TRACE("cPathMesh");
        expectRows<cPathMesh>({{"mPathNodeList", P::TypeClass, kPoint},
                               {"mAttr", P::TypeU32, 0},
                               {"mDrawStartNode", P::TypeU32, kDraw},
                               {"mDrawEndNode", P::TypeU32, kDraw},
                               {"mDrawSpecialColor", P::TypeU32, kDraw}});
    }
    {
        SCOPED_TRACE("cPathFind and its list node");
        // No rows at all: these two classes add nothing to what the root registers.
        expectRows<cPathFind>({});
        expectRows<cPathFind::ListNode>({});
    }
    {
        SCOPED_TRACE("cPathTrace");
        expectRows<cPathTrace>({{"mIsDraw", P::TypeBool, 0}});
    }
    {
        SCOPED_TRACE("linkDataHead");
        expectRows<linkDataHead>({{"mVersion", P::TypeU16, 0x600}, {"mDataNum", P::TypeU32, 0x600}});
    }
    {
        SCOPED_TRACE("sPathFind");
        sPathFind pathFind;
        ZePropertyList list;
        pathFind.registerProperties(list);
        // The rows to skip are counted from cSystem, the parent of sPathFind. Counting from
        // ZeObject would leave any rows cSystem adds among the expected ones.
        expectPropertyRows(list, basePropertyCount<cSystem>(),
                           {{"mAreaPathMeshList", P::TypeClassRef, P::FlagArray | P::FlagAccessor},
                            {"mFrameCycleLimit", P::TypeU32, 0},
                            {"mShareClassEntryNum", P::TypeU32, P::FlagReadOnly}});
    }
}

TEST(PathRegistry, theFighterPublishesItsFollowerOnItsPage) {
    uFighter fighter;
    ZePropertyList list;
    fighter.registerProperties(list);
    ZeProperty* trace = list.find("mTrace");
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(trace->getType(), ZeProperty::TypeClass);
    // The entry must refer to the follower inside this fighter, not to a copy.
    EXPECT_EQ(trace->getObject(), &fighter.mTrace);
    // The page "Fighter": the wait timer, the follower, the puppet and lava fields and the sequence words.
    ZeProperty* begin = trace->getOlder() ? trace->getOlder()->getOlder() : nullptr;
    // The start of the page is two entries older than mTrace, with mSetWaitTimer between them. It
    // is null here if the list is too short on that side.
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->getType(), ZeProperty::TypePageBegin);
    EXPECT_STREQ(begin->getName(), "Fighter");
    EXPECT_EQ(begin->getFlags(), 6);
    const char* const names[] = {
        "mSetWaitTimer", "mTrace",         "mPuppetMovement", "mIsPuppetMoveInCharacter",
        "mLavaPos",      "mMotSeq",        "mMotSeqOld",      "mMotSeqTri",
        "mMotPrevSeq",   "mMotPrevSeqOld", "mMotPrevSeqTri"};
    ZeProperty* entry = begin->getNewer();
    // Walks from older to newer, which is the order of registration, so a property that is moved,
    // added or dropped within the page shows up at the first name that differs.
    for (const char* name : names) {
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_STREQ(entry->getName(), name);
        entry = entry->getNewer();
    }
    // After the eleven names the walk stands one entry past mMotPrevSeqTri. That entry must close
    // the page, which rules out further properties at its end.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getType(), ZeProperty::TypePageEnd);
    EXPECT_EQ(entry->getFlags(), 2);
    EXPECT_EQ(list.find("mMotSeqTri")->getCount(), 2u);
    EXPECT_EQ(list.find("mMoveGait"), nullptr);
    EXPECT_EQ(list.find("mObjAdjStartTimer"), nullptr);
}

namespace {

/// The objects a property list reaches through the named entry: its class or its class-reference
/// elements.
std::vector<ZeObject*> reached(ZeObject& object, const char* name) {
    ZePropertyList list;
    object.registerProperties(list);
    std::vector<ZeObject*> objects;
    ZeProperty* entry = list.find(name);
    // An unknown name gives an empty vector, so the size checks of the callers report it.
    if (!entry)
        return objects;
    if (entry->getType() == ZeProperty::TypeClass)
        return {entry->getObject()};
    for (u32 i = 0; i < entry->getCount(); ++i) {
        // The entry stands for the whole array, and the index selects which element getObject
        // returns, so it has to be set before each read. The pointers collected still belong to
        // the object that was asked.
        entry->setIndex(i);
        objects.push_back(entry->getObject());
    }
    return objects;
}

u32 countOf(const std::string& text, const std::string& part) {
    u32 count = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(PathRegistry, aSystemWithTwoMeshesListsBothMeshesAndTheirNodes) {
    sPathFind pathFind;
    ASSERT_TRUE(pathFind.setPathMeshNum(2));
    // Different sides give meshes of 4 and 9 nodes, so swapped or shared meshes fail the node
    // count.
    const u32 sides[2] = {2, 3};
    for (u32 k = 0; k < 2; ++k) {
        // The route is destroyed at the end of each pass, while the meshes are read after the
        // loop, so they have to hold their own data by then.
        rRouteNode grid;
        ASSERT_TRUE(makeGridRoute(grid, sides[k], sides[k]));
        ASSERT_TRUE(pathFind.buildPathMesh(k, &grid));
        pathFind.getPathMesh(k)->mAttr = 0x5150 + k;
    }

    const std::vector<ZeObject*> meshes = reached(pathFind, "mAreaPathMeshList");
    ASSERT_EQ(meshes.size(), 2u);
    for (u32 k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(meshes[k], pathFind.getPathMesh(k));
        // Two levels lie between a mesh and its nodes: mPathNodeList is a single class entry, and
        // the object behind it lists the nodes under mpArray.
        const std::vector<ZeObject*> lists = reached(*meshes[k], "mPathNodeList");
        ASSERT_EQ(lists.size(), 1u);
        const std::vector<ZeObject*> nodes = reached(*lists[0], "mpArray");
        ASSERT_EQ(nodes.size(), sides[k] * sides[k]);
        for (u32 i = 0; i < nodes.size(); ++i) {
            ZePropertyList list;
            nodes[i]->registerProperties(list);
            // The id a node publishes equals its position in the list.
            EXPECT_EQ(list.find("mId")->getU32(), i);
        }
    }

    ZeMemoryStream stream;
    ZeSerializer serializer;
    ASSERT_TRUE(serializer.saveXml(stream, "sPathFind", &pathFind)) << serializer.getError();
    // The length comes from tell(), since nothing here promises a terminating null in the stream's
    // buffer.
    const std::string document(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
    EXPECT_EQ(countOf(document, "\"cPathMesh\""), 2u) << document;
    // The attributes are looked for in decimal: 0x5150 appears as 20816 and 0x5151 as 20817. Each
    // mesh has its own value, so both must have been written.
    EXPECT_NE(document.find(std::to_string(0x5150)), std::string::npos);
    EXPECT_NE(document.find(std::to_string(0x5151)), std::string::npos);
    EXPECT_NE(document.find("\"mFrameCycleLimit\""), std::string::npos);
    EXPECT_EQ(document.find("\"mPathNodeList\""), std::string::npos) << "the node lists are never written";
}
