/*
 * Keeps a cloth definition as an editable tree of chain objects and turns it into the records of
 * rCloth. Loading reads the XML document into mChains through the registered properties and then
 * calls build, which makes the records from that tree. Tool events change the tree or the stamp
 * and leave the records as they are, so an edit reaches saveNative only after another build, while
 * save writes the tree itself.
 */
#include "rClothXml.h"

#include "ZeProperty.h"
#include "ZeSerializer.h"
#include "sMain.h"

ZE_CLASS_DEFINE(rClothXml, rCloth, Resource)
ZE_CLASS_DEFINE(rClothXml::Index, ZeObject, Resource)
ZE_CLASS_DEFINE(rClothXml::Constraint, ZeObject, Resource)
ZE_CLASS_DEFINE(rClothXml::Chain, ZeObject, Resource)

namespace {

// Gives 0 while no main system exists, so a definition can be constructed before it.
u64 currentTimer() { return sMain::spInstance ? sMain::spInstance->getTimer() : 0; }

/// A tool event that calls a member function of the owner.
template <class T, void (T::*Method)()>
void callEvent(ZeObject* owner, u32) {
    (static_cast<T*>(owner)->*Method)();
}

}  // namespace

rClothXml::rClothXml() : mStamp(currentTimer()) {
    mAttr = 0x0E;
    // The array deletes its chains itself, which lets unload get by with a plain clear.
    mChains.setAutoDelete(true);
}

// The call resolves to this class's unload, so the chains go while mChains still exists.
rClothXml::~rClothXml() { unload(); }

// Starts from an empty object, so chains of an earlier load do not mix with those of the document.
bool rClothXml::load(ZeStream& stream) {
    unload();
    if (!ZeSerializer().loadXml(stream, kDocument, this))
        return false;
    return build(*this);
}

bool rClothXml::save(ZeStream& stream) { return ZeSerializer().saveXml(stream, kDocument, this); }

bool rClothXml::saveNative(ZeStream& stream) { return rCloth::save(stream); }

void rClothXml::unload() {
    freeChains();
    mChains.clear();
}

// Touches the stamp alone: neither the chains nor the built records change.
void rClothXml::reset() { mStamp = currentTimer(); }

void rClothXml::appendChain() { mChains.add(new Chain); }

void rClothXml::registerProperties(ZePropertyList& list) {
    rCloth::registerProperties(list);
    using P = ZeProperty;
    // callEvent wraps the member function in a plain function and casts the owner without a check,
    // so the class in its template arguments must be that of the `this` registered beside it.
    list.add(P("reset", P::TypeEvent, 0, this, &callEvent<rClothXml, &rClothXml::reset>));
    list.addGroup(this, "Chain Information", P::FlagNoWrite);
    list.add(P("mChains", P::TypeClass, 0, this, &mChains));
    list.addGroupEnd(this);
    list.add(P("Append New Chain", P::TypeEvent, 0, this, &callEvent<rClothXml, &rClothXml::appendChain>));
}

void rClothXml::Index::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("mJntNo", ZeProperty::TypeU32, 0, this, &mJntNo));
}

void rClothXml::Constraint::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mIndex", P::TypeU32, 0, this, &mIndex));
    list.add(P("mType", P::TypeU32, 0, this, &mType));
    list.add(P("mTargetJnt", P::TypeU32, 0, this, &mTargetJnt));
    list.add(P("mAxis", P::TypeU32, 0, this, &mAxis));
    list.add(P("mMin", P::TypeVector3, 0, this, &mMin));
    list.add(P("mMax", P::TypeVector3, 0, this, &mMax));
    list.add(P("mPower", P::TypeF32, 0, this, &mPower));
}

rClothXml::Chain::Chain() {
    mIndexList.setAutoDelete(true);
    mConstraintList.setAutoDelete(true);
}

void rClothXml::Chain::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    // The append and clear methods do not update these two, so they are current only as of the
    // latest call here.
    mIndexNum = mIndexList.getLength();
    mConstraintNum = mConstraintList.getLength();
    using P = ZeProperty;
    list.add(P("mName", P::TypeString, 0, this, &mName));
    list.add(P("mChainType", P::TypeU32, 0, this, &mChainType));
    list.add(P("mAxis", P::TypeU32, 0, this, &mAxis));
    list.add(P("mApplyWpos", P::TypeBool, 0, this, &mApplyWpos));
    list.add(P("mBlendRate", P::TypeF32, 0, this, &mBlendRate));
    list.add(P("mGravity", P::TypeF32, 0, this, &mGravity));
    list.add(P("mTailLength", P::TypeF32, 0, this, &mTailLength));
    list.add(P("mIteration", P::TypeU32, 0, this, &mIteration));
    list.add(P("mIndexNum", P::TypeU32, 0, this, &mIndexNum));
    list.add(P("mConstraintNum", P::TypeU32, 0, this, &mConstraintNum));
    list.addGroup(this, "Index SetTool", P::FlagNoWrite);
    list.add(P("mFrom", P::TypeU32, 0, this, &mFrom));
    list.add(P("mTo", P::TypeU32, 0, this, &mTo));
    list.add(P("Append Indices", P::TypeEvent, 0, this, &callEvent<Chain, &Chain::appendIndices>));
    list.add(P("Clear all Indices", P::TypeEvent, 0, this, &callEvent<Chain, &Chain::clearIndices>));
    list.addGroupEnd(this);
    list.addGroup(this, "Joint Index", P::FlagNoWrite);
    list.add(P("mIndexList", P::TypeClass, 0, this, &mIndexList));
    list.add(P("Append New Index", P::TypeEvent, 0, this, &callEvent<Chain, &Chain::appendIndex>));
    list.addGroupEnd(this);
    list.addGroup(this, "Constraint List", P::FlagNoWrite);
    list.add(P("mConstraintList", P::TypeClass, 0, this, &mConstraintList));
    list.add(P("Append New Constraint", P::TypeEvent, 0, this, &callEvent<Chain, &Chain::appendConstraint>));
    list.addGroupEnd(this);
}

void rClothXml::Chain::appendIndices() {
    // Both ends count: 3 to 5 adds joints 3, 4 and 5, and the default 0 to 0 adds joint 0. A range
    // with mFrom above mTo adds nothing, and joints already listed are added again. The 64-bit
    // counter lets the loop end when mTo is 0xFFFFFFFF, where a 32-bit one would wrap to 0.
    for (u64 joint = mFrom; joint <= mTo; ++joint)
        mIndexList.add(new Index(u32(joint)));
    // Replaces a tail length set by hand, even when the range was empty.
    mTailLength = kTailLength;
}

void rClothXml::Chain::clearIndices() {
    mIndexList.clear();
    mTailLength = kTailLength;
}

void rClothXml::Chain::appendIndex() {
    mIndexList.add(new Index);
    mTailLength = kTailLength;
}

// Unlike the index edits, this leaves mTailLength alone.
void rClothXml::Chain::appendConstraint() { mConstraintList.add(new Constraint); }
