/*
 * Adds the hit-specific parts to the tree resource: a damage-information flag in the header and a
 * type in each node. The binary overrides handle the base part first, and each read mirrors its
 * write byte for byte, so the pairs must change together and in step with the declared sizes.
 */
#include "rHit.h"

#include "ZeStreamReader.h"
#include "ZeStreamWriter.h"

ZE_CLASS_DEFINE(rHit, rVelderTree, Resource)
// Registered under the root, so that no plain tree takes a hit node.
ZE_CLASS_DEFINE(rHit::Node, ZeObject, Resource)
ZE_CLASS_DEFINE(rHitXml, rHit, Resource)

rHit::rHit() { mMagic = kMagic; }

void rHit::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mDmgInfo", P::TypeBool, 0, this, &mDmgInfo));
    list.add(P("mReserved", P::TypeU8, P::FlagArray | P::FlagNoWrite, this, mReserved, 3));
    registerTreeProperties<Node>(list);
}

// Names the same class that createNode makes; the two must agree.
const ZeClassInfo* rHit::getNodeClass() const { return &Node::sClassRecord; }

rVelderTree::Node* rHit::createNode() const { return new Node; }

void rHit::writeHeader(ZeStreamWriter& writer) {
    rVelderTree::writeHeader(writer);
    // The flag and three reserved bytes add four to the base header.
    writer.writeU8(mDmgInfo ? 1 : 0);
    for (const u8 value : mReserved)
        writer.writeU8(value);
}

void rHit::readHeader(ZeStreamReader& reader) {
    rVelderTree::readHeader(reader);
    // Any non-zero byte reads as true, so a stored 5 is saved again as 1.
    mDmgInfo = reader.readU8() != 0;
    for (u8& value : mReserved)
        value = reader.readU8();
}

void rHit::Node::registerProperties(ZePropertyList& list) {
    rVelderTree::Node::registerProperties(list);
    list.add(ZeProperty("mType", ZeProperty::TypeS8, 0, this, &mType));
}

void rHit::Node::write(ZeStreamWriter& writer) {
    rVelderTree::Node::write(writer);
    writer.writeU8(u8(mType));
    for (const u8 value : mTypeReserved)
        writer.writeU8(value);
}

void rHit::Node::read(ZeStreamReader& reader) {
    rVelderTree::Node::read(reader);
    // The cast restores the sign: -1 is written as 0xFF and comes back as -1.
    mType = s8(reader.readU8());
    for (u8& value : mTypeReserved)
        value = reader.readU8();
}
