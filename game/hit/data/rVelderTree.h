#pragma once
// Tree data resources: a header and a table of collision-volume nodes that the runtime sets copy from.
#include "ZeProperty.h"
#include "cResource.h"

class ZeStreamReader;
class ZeStreamWriter;

class rVelderTree : public cResource {
    ZE_CLASS(rVelderTree, cResource)
public:
    class Node;

    static constexpr u32 kMagic = 0x52544456;  // "VDTR"
    static constexpr u32 kVersion = 0x20060531;
    static constexpr u32 kAttr = 0x12;
    static constexpr u32 kXmlAttr = 0x0E;
    static constexpr u32 kNodeMax = 0x10000;  // the most nodes a resize makes: documents give any count

    rVelderTree();
    /// Deletes every node and the table.
    ~rVelderTree() override;

    const char* getExtension() const override { return "vdt"; }
    /// The binary form. False for another magic or version, a count of 0, a count the stream cannot hold
    /// and a failed allocation.
    bool load(ZeStream& stream) override;
    /// The binary form; false when the stream took fewer bytes.
    bool save(ZeStream& stream) override;
    bool saveNative(ZeStream&) override { return false; }
    void unload() override {}
    void registerProperties(ZePropertyList& list) override;

    /// Sets the header of a tree resource and forgets the table without deleting it.
    virtual void resetHeader();
    /// A new node of the class's node type; null when out of memory.
    virtual Node* createNode() const;
    virtual void writeHeader(ZeStreamWriter& writer);
    virtual void readHeader(ZeStreamReader& reader);
    virtual u32 getMagic() const { return kMagic; }
    virtual u32 getVersion() const { return kVersion; }
    /// Bytes of the header and of one node record in the binary form.
    virtual u32 getHeaderSize() const { return 12; }
    virtual u32 getNodeSize() const;

    /// Node `index`; null without a table or at or past `mNodeNum`.
    Node* getNode(u32 index) const;
    /// Stores `node` at `index` (nothing without a table or past the count). A node replaced by another
    /// one is deleted; a node the tree made is deleted when its entry is set to null, while a node given
    /// through here is only forgotten, so that the object reader can take back what it made. A node
    /// already held at another index, or of a class the tree does not make, is refused.
    void setNode(Node* node, u32 index);
    u32 getNodeNum() const { return mNodeNum; }
    /// Keeps the first nodes up to `n`, deletes the rest and fills new entries with new nodes; nothing
    /// for `n` above kNodeMax.
    void resizeNodes(u32 n);
    /// A zeroed table of `n` entries that replaces the counts (not the table pointer); null when out of
    /// memory, leaving the counts.
    Node** allocNodeTable(u32 n);
    /// Deletes every node and the table; both counts 0.
    void clearNodes();

protected:
    /// The class the table holds, the node type's record.
    virtual const ZeClassInfo* getNodeClass() const;
    /// The tree's properties after the class's own, with "mppNode" holding `NodeT`.
    template <class NodeT>
    void registerTreeProperties(ZePropertyList& list);
    /// The XML twins' form: the document through the object reader and writer.
    bool loadDocument(ZeStream& stream, const char* name);
    bool saveDocument(ZeStream& stream, const char* name);
    /// The binary form, which the twins write as their native file.
    bool saveBinary(ZeStream& stream);

    u32 mMagic = kMagic;
    u32 mVersion = kVersion;
    u32 mNodeNum = 0;
    u32 mUseNum = 0;
    Node** mppNode = nullptr;  // mNodeNum entries, owned with their nodes; entries may be null

private:
    template <class NodeT>
    void setTypedNode(NodeT* node, u32 index) {
        setNode(node, index);
    }
    void registerHeaderProperties(ZePropertyList& list);
};

/// One volume: its shape, joints, points, radius, attribute bits and handle.
class rVelderTree::Node : public ZeObject {
    ZE_CLASS(Node, ZeObject)
public:
    Node() = default;

    void registerProperties(ZePropertyList& list) override;
    /// The binary record, the base part first.
    virtual void write(ZeStreamWriter& writer);
    virtual void read(ZeStreamReader& reader);

    /// Copies joints, points, attribute bits, radius and handle into a runtime node and restarts its
    /// radius change; the shape and type choose the runtime node and are not copied. Null does nothing.
    template <class Runtime>
    void copyTo(Runtime* node) const {
        if (!node)
            return;
        node->mJnt0 = mJnt0;
        node->mJnt1 = mJnt1;
        node->mX0 = mX0;
        node->mY0 = mY0;
        node->mZ0 = mZ0;
        node->mX1 = mX1;
        node->mY1 = mY1;
        node->mZ1 = mZ1;
        node->mAttr = mAttr64;
        node->mRadius = mRadius;
        node->mHandle = mHandle;
        node->mRadiusTimeNow = 0;
    }

    s8 mShape = 1;  // 0 sphere, 1 capsule, 2 axis-aligned box, 3 oriented box
    s8 mJnt0 = -2;  // -2 none (world frame), -1 the unit's own matrix
    s8 mJnt1 = -2;
    u8 mReserved0 = 0;  // kept through the binary form, not published
    u32 mReserved1 = 0;
    u64 mAttr64 = 0;
    f32 mRadius = 30.0f;                     // centimetres
    f32 mX0 = 0.0f, mY0 = 0.0f, mZ0 = 0.0f;  // local to joint 0
    f32 mX1 = 0.0f, mY1 = 0.0f, mZ1 = 0.0f;  // local to joint 1
    s32 mHandle = -1;

private:
    friend class rVelderTree;
    bool mIsGiven = false;  // stored through setNode rather than made by the tree
};

template <class NodeT>
void rVelderTree::registerTreeProperties(ZePropertyList& list) {
    using P = ZeProperty;
    registerHeaderProperties(list);
    list.addGroup(this, "Node", 0);
    list.add(P("mppNode", P::TypeClassRef, P::FlagArray | P::FlagAccessor, this,
               zePropertyGetter<&rVelderTree::getNode>, zePropertySetter<&rVelderTree::setTypedNode<NodeT>>,
               zePropertyCountGetter<&rVelderTree::getNodeNum>,
               zePropertyCountSetter<&rVelderTree::resizeNodes>));
    list.addGroupEnd(this, 0);
}
