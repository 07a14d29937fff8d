#pragma once
// Push-apart volumes of a unit class ("oba") and their source twin ("oba.xml").
#include "rVelderTree.h"

class rObjAdj : public rVelderTree {
    ZE_CLASS(rObjAdj, rVelderTree)
public:
    class Node;

    static constexpr u32 kMagic = 0x414A424F;  // "OBJA"

    rObjAdj() { mMagic = kMagic; }
    ~rObjAdj() override = default;

    const char* getExtension() const override { return "oba"; }
    void registerProperties(ZePropertyList& list) override;

    rVelderTree::Node* createNode() const override;
    u32 getMagic() const override { return kMagic; }
    u32 getNodeSize() const override { return 56; }

protected:
    const ZeClassInfo* getNodeClass() const override;
};

/// A push-apart volume: the tree node, the runtime node's type and its weight.
class rObjAdj::Node : public rVelderTree::Node {
    ZE_CLASS(Node, rVelderTree::Node)
public:
    Node() = default;

    void registerProperties(ZePropertyList& list) override;
    void write(ZeStreamWriter& writer) override;
    void read(ZeStreamReader& reader) override;

    /// The tree node's copy, then the weight.
    template <class Runtime>
    void copyTo(Runtime* node) const {
        rVelderTree::Node::copyTo(node);
        if (node)
            node->mWeight = mWeight;
    }

    s8 mType = 0;
    u8 mTypeReserved[3] = {};  // kept through the binary form, not published
    f32 mWeight = 0.0f;
};

class rObjAdjXml : public rObjAdj {
    ZE_CLASS(rObjAdjXml, rObjAdj)
public:
    rObjAdjXml() { mAttr = kXmlAttr; }

    const char* getExtension() const override { return "oba.xml"; }
    bool load(ZeStream& stream) override { return loadDocument(stream, "ObjAdj"); }
    bool save(ZeStream& stream) override { return saveDocument(stream, "ObjAdj"); }
    bool saveNative(ZeStream& stream) override { return saveBinary(stream); }
};
