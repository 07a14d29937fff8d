#pragma once
// Hit volumes of a unit class ("hit") and their source twin ("hit.xml").
#include "rVelderTree.h"

class rHit : public rVelderTree {
    ZE_CLASS(rHit, rVelderTree)
public:
    class Node;

    static constexpr u32 kMagic = 0x20544948;  // "HIT "

    rHit();
    ~rHit() override = default;

    const char* getExtension() const override { return "hit"; }
    void registerProperties(ZePropertyList& list) override;

    rVelderTree::Node* createNode() const override;
    void writeHeader(ZeStreamWriter& writer) override;
    void readHeader(ZeStreamReader& reader) override;
    u32 getMagic() const override { return kMagic; }
    u32 getHeaderSize() const override { return 16; }
    u32 getNodeSize() const override { return 52; }

    bool mDmgInfo = true;  // the hit set gets a damage-information record
    u8 mReserved[3] = {};

protected:
    const ZeClassInfo* getNodeClass() const override;
};

/// A hit volume: the tree node and the runtime node's type. Its record sits under the root class.
class rHit::Node : public rVelderTree::Node {
    ZE_CLASS(Node, rVelderTree::Node)
public:
    Node() = default;

    void registerProperties(ZePropertyList& list) override;
    void write(ZeStreamWriter& writer) override;
    void read(ZeStreamReader& reader) override;

    s8 mType = 1;              // 0 contact attack, 1 damage node, 2 ray attack
    u8 mTypeReserved[3] = {};  // kept through the binary form, not published
};

class rHitXml : public rHit {
    ZE_CLASS(rHitXml, rHit)
public:
    rHitXml() { mAttr = kXmlAttr; }

    const char* getExtension() const override { return "hit.xml"; }
    bool load(ZeStream& stream) override { return loadDocument(stream, "Hit"); }
    bool save(ZeStream& stream) override { return saveDocument(stream, "Hit"); }
    bool saveNative(ZeStream& stream) override { return saveBinary(stream); }
};
