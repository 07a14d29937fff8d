/*
 * Loads, checks, edits and converts a route graph. The header's node count and the number of nodes
 * allocated are kept apart: during a load, setNodeCount sizes the array but restores the header's
 * own count, and checkLoaded then compares the two and tests the link ids. Outside a load,
 * resizeNodes sets both together. The XML class writes the binary form by filling a temporary
 * rRouteNode and saving that.
 */
#include "rRouteNode.h"

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"

#include <new>

ZE_CLASS_DEFINE(nodeLink, ZeObject, Resource)
ZE_CLASS_DEFINE(nodeHead, ZeObject, Resource)
ZE_CLASS_DEFINE(nodeData, ZeObject, Resource)
ZE_CLASS_DEFINE(rRouteNode, cResource, Resource)
ZE_CLASS_DEFINE(rRouteNodeXml, rRouteNode, Resource)

namespace {

constexpr const char* kRouteNodeDocument = "rRouteNode";
constexpr u16 kRouteNodeFileFlags = ZeProperty::FlagKind2 | ZeProperty::FlagKind0;
// With 65536 nodes the last index is 65535, the largest value a u16 id can hold.
constexpr u32 kNodeMax = 0x10000;  // link ids are 16 bits wide

}  // namespace

void nodeLink::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("linkId", P::TypeU16, kRouteNodeFileFlags, this, &mLinkId));
    list.add(P("fCost", P::TypeF32, kRouteNodeFileFlags, this, &mFCost));
}

void nodeHead::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("version", P::TypeU8, P::FlagArray, this, &mVersion[0], 4));
    list.add(P("fileSize", P::TypeU32, 0, this, &mFileSize));
    list.add(P("headSize", P::TypeU32, 0, this, &mHeadSize));
    list.add(P("nodeNum", P::TypeU32, 0, this, &mNodeNum));
    list.add(P("baseCode", P::TypeU32, 0, this, &mBaseCode));
}

void nodeData::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("minpos", P::TypeVector3, 0, this, &mMinPos));
    list.add(P("maxpos", P::TypeVector3, 0, this, &mMaxPos));
    list.add(P("hitFlag", P::TypeU8, 0, this, &mHitFlag));
    list.add(P("myId", P::TypeU16, 0, this, &mMyId));
    list.add(P("linkNum", P::TypeU16, 0, this, &mLinkNum));
    list.add(P("attribute", P::TypeU32, 0, this, &mAttribute));
    // All 16 slots are published whatever mLinkNum says, so a node with 3 links still carries 13
    // idle ones.
    list.add(P("nodeLink", P::TypeClass, P::FlagArray, this, &mNodeLink[0], kLinkNum));
}

void nodeData::copyFrom(const nodeData& other) {
    mReserved = other.mReserved;
    mMinPos = other.mMinPos;
    mMaxPos = other.mMaxPos;
    mLinkNum = other.mLinkNum;
    mMyId = other.mMyId;
    mHitFlag = other.mHitFlag;
    for (u32 i = 0; i < 3; ++i)
        mReservedBytes[i] = other.mReservedBytes[i];
    mAttribute = other.mAttribute;
    for (u32 i = 0; i < kLinkNum; ++i) {
        mNodeLink[i].mFCost = other.mNodeLink[i].mFCost;
        mNodeLink[i].mLinkId = other.mNodeLink[i].mLinkId;
    }
}

rRouteNode::rRouteNode() { mAttr = 0x12; }

rRouteNode::~rRouteNode() { freeNodes(); }

bool rRouteNode::load(ZeStream& stream) {
    return ZeSerializer().loadBinary(stream, kVersion, this) != nullptr && checkLoaded();
}

void rRouteNode::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRouteHead", P::TypeClass, 0, this, &mRouteHead));
    list.add(P("mpRouteData", P::TypeClassRef, P::FlagArray, this, zePropertyGetter<&rRouteNode::getHeldNode>,
               zePropertySetter<&rRouteNode::setNode>, &countHeldNodes, &setNodeCount));
}

nodeData* rRouteNode::getNode(u32 index) const {
    // Both bounds matter: after checkLoaded rejects a file, the header still holds the count it
    // read while mNodeAllocNum is 0, and the second test is what gives null.
    return index < mRouteHead.mNodeNum && index < mNodeAllocNum ? mpRouteData + index : nullptr;
}

bool rRouteNode::resizeNodes(u32 num) {
    freeNodes();
    if (num == 0 || num > kNodeMax)
        return false;
    auto* nodes = static_cast<nodeData*>(zeAlloc(ZeHeapSlot::Resource, num * u32(sizeof(nodeData)), 16));
    if (!nodes)
        return false;
    // The allocation is raw memory, so each node is constructed in place; freeNodes runs the
    // matching destructors.
    for (u32 i = 0; i < num; ++i)
        new (nodes + i) nodeData;
    mpRouteData = nodes;
    mNodeAllocNum = num;
    mRouteHead.mNodeNum = num;
    return true;
}

void rRouteNode::setNode(const nodeData* source, u32 index) {
    nodeData* node = getNode(index);
    if (!source || !node)
        return;
    node->mMaxPos = source->mMaxPos;
    node->mMinPos = source->mMinPos;
    // The slot's index replaces the source's own id, so that mMyId stays equal to the node's
    // position.
    node->mMyId = u16(index);
    node->mHitFlag = source->mHitFlag;
    // A source count of 20 becomes 15, which keeps the loop below inside the 16 link slots. Slots
    // past the new count keep their old contents.
    node->mLinkNum =
        source->mLinkNum < nodeData::kUsedLinkMax ? source->mLinkNum : u16(nodeData::kUsedLinkMax);
    for (u32 j = 0; j < node->mLinkNum; ++j) {
        node->mNodeLink[j].mLinkId = source->mNodeLink[j].mLinkId;
        node->mNodeLink[j].mFCost = source->mNodeLink[j].mFCost;
    }
}

// Passes when both counts agree and each used link points into the array: with 4 nodes, ids 0 to 3
// pass and 4 fails. Links past the first 15 are not tested. An empty array passes if the header
// also says 0.
bool rRouteNode::checkLoaded() {
    bool isSound = mRouteHead.mNodeNum == mNodeAllocNum;
    for (u32 i = 0; isSound && i < mNodeAllocNum; ++i) {
        const nodeData& node = mpRouteData[i];
        for (u32 j = 0; j < node.mLinkNum && j < nodeData::kUsedLinkMax; ++j)
            isSound = isSound && node.mNodeLink[j].mLinkId < mNodeAllocNum;
    }
    if (!isSound)
        freeNodes();
    return isSound;
}

// The readers walk the nodes the array holds, whatever the header's count says, so that they read every
// one in place and never make a node of their own.
nodeData* rRouteNode::getHeldNode(u32 index) const {
    return index < mNodeAllocNum ? mpRouteData + index : nullptr;
}

u32 rRouteNode::countHeldNodes(ZeObject* owner) { return static_cast<rRouteNode*>(owner)->mNodeAllocNum; }

// The readers size the array before they read its nodes; the header keeps the count it read, so that
// `checkLoaded` can hold the two against each other.
void rRouteNode::setNodeCount(ZeObject* owner, u32 num) {
    auto* route = static_cast<rRouteNode*>(owner);
    const u32 headerNum = route->mRouteHead.mNodeNum;
    route->resizeNodes(num);
    // resizeNodes has just overwritten the header's count. For a header of 5 over an array of 3 it
    // would leave 3 in both, and checkLoaded could not see the mismatch; putting 5 back keeps it
    // visible.
    route->mRouteHead.mNodeNum = headerNum;
}

// The destructors run before the memory goes back, and the count drops to 0 so that a later call,
// such as the destructor's after unload, destroys no node twice.
void rRouteNode::freeNodes() {
    for (u32 i = 0; i < mNodeAllocNum; ++i)
        mpRouteData[i].~nodeData();
    zeFreeAndClear(mpRouteData);
    mNodeAllocNum = 0;
}

rRouteNodeXml::rRouteNodeXml() { mAttr = 0x0F; }

bool rRouteNodeXml::create() {
    static constexpr u8 kTag[4] = {0x52, 0x54, 0x44, 0x32};
    for (u32 i = 0; i < 4; ++i)
        mRouteHead.mVersion[i] = kTag[i];
    mRouteHead.mFileSize = 292;
    mRouteHead.mHeadSize = 36;
    mRouteHead.mBaseCode = 1;
    return resizeNodes(1);
}

bool rRouteNodeXml::load(ZeStream& stream) {
    return ZeSerializer().loadXml(stream, kRouteNodeDocument, this) != nullptr && checkLoaded();
}

bool rRouteNodeXml::save(ZeStream& stream) {
    return ZeSerializer().saveXml(stream, kRouteNodeDocument, this);
}

// The writer is given a plain rRouteNode instead of this object. The header is copied by hand
// except for the node count, which resizeNodes sets; without nodes that call fails and nothing is
// written. Deleting the copy also frees its nodes.
bool rRouteNodeXml::saveNative(ZeStream& stream) {
    rRouteNode* copy = new rRouteNode;
    if (!copy)
        return false;
    nodeHead& head = copy->mRouteHead;
    for (u32 i = 0; i < 4; ++i)
        head.mVersion[i] = mRouteHead.mVersion[i];
    head.mHeadSize = mRouteHead.mHeadSize;
    head.mFileSize = mRouteHead.mFileSize;
    head.mBaseCode = mRouteHead.mBaseCode;
    for (u32 i = 0; i < 3; ++i)
        head.mReserved[i] = mRouteHead.mReserved[i];
    bool isSaved = copy->resizeNodes(getNodeNum());
    for (u32 i = 0; isSaved && i < getNodeNum(); ++i) {
        const nodeData* source = getNode(i);
        // A header count larger than the array gives null here, which ends the loop and skips the
        // write.
        isSaved = source != nullptr;
        if (source)
            copy->getNode(i)->copyFrom(*source);
    }
    isSaved = isSaved && ZeSerializer().saveBinary(stream, kVersion, copy);
    delete copy;
    return isSaved;
}
