/*
 * Keeps a flat table of owned node pointers and moves it between memory, a binary file of
 * fixed-size records and an XML document. The binary load checks the header and the node count
 * against the bytes left before it allocates the table, then creates and reads the nodes one by
 * one. The document path goes through the property list, where setting the node count resizes the
 * table. Both paths allocate through allocNodeTable, which also resets the two counts, so a caller
 * that needs the old values must save them first.
 */
#include "rVelderTree.h"

#include "ZeError.h"
#include "ZeSerializer.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "ZeStreamWriter.h"

#include <cstring>

ZE_CLASS_DEFINE(rVelderTree, cResource, Resource)
ZE_CLASS_DEFINE(rVelderTree::Node, ZeObject, Resource)

namespace {

constexpr u32 kBufferSize = 4096;
// Four single bytes, a u32, a u64, the radius, six coordinates and the handle: 4 + 4 + 8 + 4 + 24
// + 4. This number, Node::write and Node::read must change together, because load and saveBinary
// compute sizes from it.
constexpr u32 kNodeRecordSize = 48;

}  // namespace

rVelderTree::rVelderTree() { mAttr = kAttr; }

rVelderTree::~rVelderTree() { clearNodes(); }

void rVelderTree::registerHeaderProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addPage(this, "Resource", P::FlagNoWrite);
    cResource::registerProperties(list);
    list.addPageEnd(this);
    list.add(P("mMagic", P::TypeU32, P::FlagReadOnly, this, &mMagic));
    list.add(P("mVersion", P::TypeU32, P::FlagReadOnly, this, &mVersion));
    list.add(P("mNodeNum", P::TypeU32, 0, this, zePropertyGetter<&rVelderTree::getNodeNum>,
               zePropertySetter<&rVelderTree::resizeNodes>));
    list.add(P("mUseNum", P::TypeU32, P::FlagNoWrite, this, &mUseNum));
}

void rVelderTree::registerProperties(ZePropertyList& list) { registerTreeProperties<Node>(list); }

const ZeClassInfo* rVelderTree::getNodeClass() const { return &Node::sClassRecord; }

u32 rVelderTree::getNodeSize() const { return kNodeRecordSize; }

void rVelderTree::resetHeader() {
    mMagic = kMagic;
    mVersion = kVersion;
    mNodeNum = 0;
    mUseNum = 0;
    mppNode = nullptr;
}

rVelderTree::Node* rVelderTree::createNode() const { return new Node; }

void rVelderTree::writeHeader(ZeStreamWriter& writer) {
    mMagic = getMagic();
    mVersion = getVersion();
    writer.writeU32(mMagic);
    writer.writeU32(mVersion);
    writer.writeU32(mNodeNum);
}

void rVelderTree::readHeader(ZeStreamReader& reader) {
    mMagic = reader.readU32();
    mVersion = reader.readU32();
    mNodeNum = reader.readU32();
}

// Reads the header and the nodes; a wrong magic or version, or a node count of 0 or more than the stream
// holds, loads nothing. True only when every node was made and read.
bool rVelderTree::load(ZeStream& stream) {
    clearNodes();
    const u32 size = stream.getSize(), at = stream.tell();
    // A position past the end counts as nothing left instead of wrapping to a huge number.
    const u32 available = size > at ? size - at : 0;
    ZeStreamReader reader(stream, kBufferSize);
    readHeader(reader);
    // The count stays 0 until `allocNodeTable` sets it, so a rejected file leaves an empty tree.
    const u32 count = mNodeNum;
    mNodeNum = 0;
    if (available < getHeaderSize() || mMagic != getMagic() || mVersion != getVersion()) {
        debugPrintf("%s: %s: not a tree data file of this class\n", getExtension(), mPath);
        return false;
    }
    // Dividing the space avoids the overflow that multiplying a huge count could cause. With
    // 48-byte nodes, 100 bytes behind the header hold 2, so a count of 3 is rejected.
    if (count == 0 || count > (available - getHeaderSize()) / getNodeSize()) {
        debugPrintf("%s: %s: %u nodes at byte %u, the file holds %u bytes\n", getExtension(), mPath, count,
                    getHeaderSize(), available);
        return false;
    }
    Node** table = allocNodeTable(count);
    if (!table)
        return false;
    mppNode = table;
    while (mUseNum < mNodeNum) {
        Node* node = createNode();
        if (!node)
            break;
        // The node is in the table before it is read, so clearNodes finds it whatever the read
        // gives.
        mppNode[mUseNum++] = node;
        node->read(reader);
    }
    return mUseNum == count;
}

bool rVelderTree::saveBinary(ZeStream& stream) {
    const u32 start = stream.tell();
    u32 expected = getHeaderSize();
    {
        ZeStreamWriter writer(stream, kBufferSize);
        writeHeader(writer);
        for (u32 i = 0; mppNode && i < mNodeNum; ++i) {
            if (mppNode[i]) {
                mppNode[i]->write(writer);
                expected += getNodeSize();
            }
        }
        // The buffered bytes must reach the stream before its position is compared below.
        writer.flush();
    }
    return stream.tell() - start == expected;
}

bool rVelderTree::save(ZeStream& stream) { return saveBinary(stream); }

bool rVelderTree::loadDocument(ZeStream& stream, const char* name) {
    const bool isLoaded = ZeSerializer().loadXml(stream, name, this) != nullptr;
    // What the reader stored is the tree's from now on.
    for (u32 i = 0; mppNode && i < mNodeNum; ++i) {
        // setNode marks the nodes it stores as given; with the mark left on, a later setNode with
        // null would not delete them.
        if (mppNode[i])
            mppNode[i]->mIsGiven = false;
    }
    return isLoaded;
}

bool rVelderTree::saveDocument(ZeStream& stream, const char* name) {
    return ZeSerializer().saveXml(stream, name, this);
}

rVelderTree::Node* rVelderTree::getNode(u32 index) const {
    return mppNode && index < mNodeNum ? mppNode[index] : nullptr;
}

// Replaces one slot and takes ownership of the node, which therefore has to come from new. Storing
// null hands a node marked as given back to the caller and deletes any other.
void rVelderTree::setNode(Node* node, u32 index) {
    if (!mppNode || index >= mNodeNum)
        return;
    Node* old = mppNode[index];
    if (old == node)
        return;
    if (node) {
        // The class must match exactly, a subclass being refused too; the file has one record size
        // for the whole tree.
        if (node->getClassInfo() != getNodeClass())
            return;
        // One node in two slots would be deleted twice by clearNodes.
        for (u32 i = 0; i < mNodeNum; ++i) {
            if (mppNode[i] == node)
                return;
        }
        node->mIsGiven = true;
        delete old;
    } else if (old && !old->mIsGiven) {
        delete old;
    }
    mppNode[index] = node;
}

void rVelderTree::resizeNodes(u32 n) {
    if (n == mNodeNum || n > kNodeMax)
        return;
    if (n == 0) {
        clearNodes();
        return;
    }
    Node** const previous = mppNode;
    // Saved now because allocNodeTable overwrites mNodeNum; when it fails it changes nothing, and
    // the tree stays as it was.
    const u32 previousNum = mNodeNum;
    Node** table = allocNodeTable(n);
    if (!table)
        return;
    // From 5 to 3, pointers 0 to 2 move over and nodes 3 and 4 are deleted; from 3 to 5, all three
    // move and two new nodes are made.
    const u32 kept = previousNum < n ? previousNum : n;
    if (previous)
        std::memcpy(static_cast<void*>(table), previous, kept * sizeof(Node*));
    for (u32 i = kept; previous && i < previousNum; ++i)
        delete previous[i];
    mppNode = table;
    mUseNum = previous ? kept : 0;
    for (; mUseNum < mNodeNum; ++mUseNum)
        table[mUseNum] = createNode();
    zeFree(previous);
}

rVelderTree::Node** rVelderTree::allocNodeTable(u32 n) {
    // At least one entry is requested, so an n of 0 never asks for an empty block.
    auto** table = static_cast<Node**>(zeAlloc(ZeHeapSlot::Resource, size_t(n ? n : 1) * sizeof(Node*)));
    if (!table)
        return nullptr;
    // Null slots let clearNodes and saveBinary walk a partly filled table.
    std::memset(static_cast<void*>(table), 0, size_t(n) * sizeof(Node*));
    mNodeNum = n;
    mUseNum = 0;
    return table;
}

void rVelderTree::clearNodes() {
    for (u32 i = 0; mppNode && i < mNodeNum; ++i)
        delete mppNode[i];
    zeFreeAndClear(mppNode);
    mNodeNum = 0;
    mUseNum = 0;
}

void rVelderTree::Node::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    ZeObject::registerProperties(list);
    list.add(P("mShape", P::TypeS8, 0, this, &mShape));
    list.add(P("mJnt0", P::TypeS8, 0, this, &mJnt0));
    list.add(P("mJnt1", P::TypeS8, 0, this, &mJnt1));
    list.add(P("mAttr64", P::TypeU64, 0, this, &mAttr64));
    list.add(P("mRadius", P::TypeF32, 0, this, &mRadius));
    list.add(P("mX0", P::TypeF32, 0, this, &mX0));
    list.add(P("mY0", P::TypeF32, 0, this, &mY0));
    list.add(P("mZ0", P::TypeF32, 0, this, &mZ0));
    list.add(P("mX1", P::TypeF32, 0, this, &mX1));
    list.add(P("mY1", P::TypeF32, 0, this, &mY1));
    list.add(P("mZ1", P::TypeF32, 0, this, &mZ1));
    list.add(P("mHandle", P::TypeS32, 0, this, &mHandle));
}

void rVelderTree::Node::write(ZeStreamWriter& writer) {
    writer.writeU8(u8(mShape));
    writer.writeU8(u8(mJnt0));
    writer.writeU8(u8(mJnt1));
    writer.writeU8(mReserved0);
    writer.writeU32(mReserved1);
    writer.writeU64(mAttr64);
    writer.writeF32(mRadius);
    for (const f32 value : {mX0, mY0, mZ0, mX1, mY1, mZ1})
        writer.writeF32(value);
    writer.writeS32(mHandle);
}

// Keeps the exact field order of write; the casts restore the sign, so byte 0xFF becomes -1.
void rVelderTree::Node::read(ZeStreamReader& reader) {
    mShape = s8(reader.readU8());
    mJnt0 = s8(reader.readU8());
    mJnt1 = s8(reader.readU8());
    mReserved0 = reader.readU8();
    mReserved1 = reader.readU32();
    mAttr64 = reader.readU64();
    mRadius = reader.readF32();
    for (f32* value : {&mX0, &mY0, &mZ0, &mX1, &mY1, &mZ1})
        *value = reader.readF32();
    mHandle = reader.readS32();
}
