/*
 * Adds a type and a weight to the nodes of a velder tree. The tree code gets the node type from
 * `createNode` and `getNodeClass`, which must name the same class, and `read` must mirror `write`
 * field by field.
 */
#include "rObjAdj.h"

#include "ZeStreamReader.h"
#include "ZeStreamWriter.h"

ZE_CLASS_DEFINE(rObjAdj, rVelderTree, Resource)
ZE_CLASS_DEFINE(rObjAdj::Node, rVelderTree::Node, Resource)
ZE_CLASS_DEFINE(rObjAdjXml, rObjAdj, Resource)

void rObjAdj::registerProperties(ZePropertyList& list) { registerTreeProperties<Node>(list); }

const ZeClassInfo* rObjAdj::getNodeClass() const { return &Node::sClassRecord; }

rVelderTree::Node* rObjAdj::createNode() const { return new Node; }

void rObjAdj::Node::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    rVelderTree::Node::registerProperties(list);
    list.add(P("mType", P::TypeS8, 0, this, &mType));
    list.add(P("mWeight", P::TypeF32, 0, this, &mWeight));
}

void rObjAdj::Node::write(ZeStreamWriter& writer) {
    rVelderTree::Node::write(writer);
    // One type byte, three reserved bytes and a four-byte weight add eight bytes to the base node.
    writer.writeU8(u8(mType));
    for (const u8 value : mTypeReserved)
        writer.writeU8(value);
    writer.writeF32(mWeight);
}

void rObjAdj::Node::read(ZeStreamReader& reader) {
    rVelderTree::Node::read(reader);
    // The cast restores the sign: -1 is written as 0xFF and read back as -1.
    mType = s8(reader.readU8());
    for (u8& value : mTypeReserved)
        value = reader.readU8();
    mWeight = reader.readF32();
}
