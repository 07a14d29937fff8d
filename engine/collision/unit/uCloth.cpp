/*
 * Holds the model and the cloth definition, owns the array of chains built from them and drives
 * those chains from move. A new definition, a changed model, a reset or a NaN in a chain sets
 * mIsRebuild; move turns that request into fresh chains once a model with a resource is present.
 * Each chain keeps its arrays and a copy of its record in one block, so it does not depend on the
 * definition after set-up. Joint matrices are written last in move, because the steps before read
 * them as the animated pose.
 */
#include "uCloth.h"

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "rClothXml.h"
#include "sPrim.h"
#include "sResource.h"
#include "uModel.h"

#include <cmath>
#include <cstring>

ZE_CLASS_DEFINE(uCloth, cUnit, Unit)
ZE_CLASS_DEFINE_ALIGNED(uCloth::Chain, ZeObject, Unit, 32)

namespace {

constexpr u32 kPrimKind = 6;

}  // namespace

uCloth::uCloth() { setTransMode(cTrans::Block::PassMain); }

uCloth::~uCloth() {
    // A count of 0 deletes every chain and frees the pointer array. The chains go first because
    // each holds a plain pointer back to this unit.
    setChainNum(0);
    cResource::replaceRef(mpInfoFile);
}

void uCloth::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    // The property is bound to the field itself, so no setter runs when it changes; move notices
    // by comparing it with mpPrevModel.
    list.add(P("mpModel", P::TypeClassRef, P::FlagReference, this, &mpModel));
    list.addGroup(this, "Define file");
    list.addResource(this, "mpInfoFile", zePropertyGetter<&uCloth::getInfoResource>,
                     zePropertySetter<&uCloth::setInfoResource>);
    list.add(P("Create new", P::TypeEvent, P::FlagNoWrite | P::FlagCommand, this, &uCloth::createEvent));
    list.addGroupEnd(this);
    list.add(P("mResetScene", P::TypeBool, 0, this, &mResetScene));
    list.add(P("mResetIteration", P::TypeU32, 0, this, &mResetIteration));
    list.add(P("ShowInfo", P::TypeBool, 0, this, &mShowInfo));
    list.add(P("Chain", P::TypeClassRef, P::FlagArray, this, zePropertyGetter<&uCloth::getChain>,
               zePropertySetter<&uCloth::setChain>, zePropertyCountGetter<&uCloth::getChainNum>,
               zePropertyCountSetter<&uCloth::setChainNum>));
    list.add(P("Reset All", P::TypeEvent, P::FlagNoWrite | P::FlagCommand, this, &uCloth::resetEvent));
}

void uCloth::createEvent(ZeObject* owner, u32) { static_cast<uCloth*>(owner)->createInfoFile(); }

void uCloth::resetEvent(ZeObject* owner, u32) { static_cast<uCloth*>(owner)->reset(); }

cResource* uCloth::getInfoResource() const { return mpInfoFile; }

void uCloth::setInfoResource(cResource* resource) { setInfoFile(zeCast<rCloth>(resource)); }

// Callers take a null result to mean that the definition has no editable records to rebuild.
rClothXml* uCloth::getXml() const { return zeCast<rClothXml>(mpInfoFile); }

void uCloth::setInfoFile(rCloth* info) {
    // The chains copied their records; they go with the definition they were built from.
    setChainNum(0);
    // Done ahead of the null test, so that passing null still drops the held definition.
    cResource::holdRef(mpInfoFile, info);
    if (!info)
        return;
    // The chains themselves wait for the next move, since a model may not be set yet.
    mIsRebuild = true;
    if (rClothXml* xml = getXml())
        xml->build(*xml);
}

void uCloth::createInfoFile() {
    // Clearing first means the unit ends up without a definition if the manager is absent or the
    // request fails.
    setInfoFile(nullptr);
    sResource* manager = sResource::spInstance;
    if (!manager)
        return;
    cResource* created =
        manager->getResource(&rClothXml::sClassRecord, "", sResource::RequestCreate | sResource::RequestLoad);
    if (!created)
        return;
    setInfoFile(zeCast<rCloth>(created));
    // setInfoFile added the unit's own reference, so the one obtained from getResource is given
    // back only now.
    manager->release(created);
}

void uCloth::reset() {
    mIsRebuild = true;
    if (rClothXml* xml = getXml())
        xml->build(*xml);
}

// Takes ownership of the chain. For an index out of range nothing is stored, and the chain stays
// with the caller.
void uCloth::setChain(Chain* chain, u32 index) {
    if (index >= mChainNum)
        return;
    // Storing the pointer that is already in the slot must not delete the object.
    if (mpChain[index] != chain)
        delete mpChain[index];
    mpChain[index] = chain;
}

void uCloth::setChainNum(u32 n) {
    Chain** chains = nullptr;
    if (n > 0) {
        chains = static_cast<Chain**>(zeAlloc(ZeHeapSlot::Unit, sizeof(Chain*) * n, 32));
        // A failed allocation leaves the old array, its chains and the count as they were.
        if (!chains)
            return;
        std::memset(static_cast<void*>(chains), 0, sizeof(Chain*) * n);
        // Moved pointers are nulled in the old array so that the delete loop below hits only the
        // surplus. Going from 5 to 3 moves chains 0 to 2 and deletes 3 and 4; going from 2 to 4
        // leaves slots 2 and 3 null.
        for (u32 i = 0; i < n && i < mChainNum; ++i) {
            chains[i] = mpChain[i];
            mpChain[i] = nullptr;
        }
    }
    for (u32 i = 0; i < mChainNum; ++i)
        delete mpChain[i];
    zeFree(mpChain);
    mpChain = chains;
    mChainNum = n;
}

// Makes one chain for each chain record of the cloth file and sets it up on the model's joints. A chain
// whose joint list cannot be copied is left without its record.
void uCloth::rebuild() {
    // setChainNum keeps existing chains, so the array is emptied first to have each one built
    // anew.
    setChainNum(0);
    const u32 count = mpInfoFile ? mpInfoFile->getChainNum() : 0;
    if (count > 0)
        setChainNum(count);
    // Runs to mChainNum and not to count: it is still 0 if the array could not be allocated.
    for (u32 i = 0; i < mChainNum; ++i) {
        const rCloth::ChainInfo* record = mpInfoFile->getChain(i);
        auto* chain = new Chain;
        if (!chain)
            continue;
        chain->init(this, i, record);
        // Stored before set-up, so the array owns the chain even if setup fails; such a chain has
        // mNum 0 and its step and joint write return at once.
        setChain(chain, i);
        const u32 joints = record ? record->mJointNum : 0;
        auto* numbers = static_cast<u32*>(zeAlloc(ZeHeapSlot::Temp, sizeof(u32) * (joints ? joints : 1), 16));
        if (!numbers) {
            chain->mpChainInfo = nullptr;
            continue;
        }
        if (joints)
            std::memcpy(numbers, record->getJoints(), sizeof(u32) * joints);
        chain->setup(mpModel, numbers, joints);
        zeFree(numbers);
    }
    mIsRebuild = false;
}

void uCloth::guardedStep(Chain* chain) {
    if (!chain)
        return;
    // The rebuild is only requested here, because the caller is looping over mpChain and
    // rebuilding would delete the chains under it.
    if (chain->hasNan()) {
        mIsRebuild = true;
        if (rClothXml* xml = getXml())
            xml->build(*xml);
        return;
    }
    chain->step();
}

void uCloth::move() {
    if (mpModel != mpPrevModel) {
        // The chains name joints of the model they were built on.
        setChainNum(0);
        mIsRebuild = true;
        mpPrevModel = mpModel;
    }
    if (rClothXml* xml = getXml(); xml && xml->getStamp() != mInfoStamp) {
        mIsRebuild = true;
        xml->build(*xml);
        // Read again after the build, so that a stamp changed by the build itself does not count
        // as a new edit on the next call.
        mInfoStamp = xml->getStamp();
    }
    if (mResetScene)
        mIsRebuild = true;
    // Without a model or its resource the flag stays set, and the request is met by a later call.
    if (mIsRebuild && mpModel && mpModel->getModel())
        rebuild();
    if (mResetScene) {
        // Lets the chains settle within one call: with the default of 60 passes, a chain takes 62
        // steps in this move, counting the two below.
        for (u32 pass = 0; mChainNum > 0 && pass < mResetIteration; ++pass) {
            for (u32 i = 0; i < mChainNum; ++i)
                guardedStep(mpChain[i]);
        }
        mResetScene = false;
    }
    if (mChainNum == 0)
        return;
    for (u32 pass = 0; pass < 2; ++pass) {
        for (u32 i = 0; i < mChainNum; ++i)
            guardedStep(mpChain[i]);
    }
    // Written after all steps, since pins and joint targets read the same matrices and would
    // otherwise follow the chains' own output.
    for (u32 i = 0; i < mChainNum; ++i) {
        if (mpChain[i])
            mpChain[i]->writeJoints();
    }
}

void uCloth::draw(cTrans* context) {
    if (sPrim* prim = sPrim::spInstance)
        prim->begin(context, kPrimKind, this);
}

uCloth::Chain::~Chain() { allocWork(0); }

// Must follow the same layout as allocWork. For 3 joints the arrays take 320 + 192 + 16 + 12 = 540
// bytes, rounded up to 544 so that the record starts on a 16-byte boundary.
u64 uCloth::Chain::getRecordOffset(u32 n) {
    // Five float4 arrays of n + 1, n matrices, n + 1 rest lengths and n joint numbers come first.
    const u64 end = 5 * (u64(n) + 1) * sizeof(ZeVector4) + n * sizeof(ZeMatrix) + (u64(n) + 1) * sizeof(f32) +
                    n * sizeof(u32);
    return (end + 15) & ~u64(15);
}

void uCloth::Chain::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mDisp", P::TypeBool, 0, this, &mDisp));
    list.add(P("mpCloth", P::TypeClassRef, P::FlagReadOnly | P::FlagReference, this, &mpCloth));
    list.add(P("mId", P::TypeU32, P::FlagReadOnly, this, &mId));
    list.add(P("mNum", P::TypeU32, P::FlagReadOnly, this, &mNum));
}

void uCloth::Chain::init(uCloth* owner, u32 index, const rCloth::ChainInfo* record) {
    allocWork(0);
    mDisp = true;
    mpCloth = owner;
    mId = index;
    mpChainInfo = record;
    mRootPos = ZeVector3();
}

// One zeroed block holds the work arrays and, from `getRecordOffset`, room for the chain's record; a
// failed allocation leaves the chain with no joints.
void uCloth::Chain::allocWork(u32 n, u32 constraints) {
    // The other pointers lie inside this block, so they are only nulled.
    zeFreeAndClear(mpRestDir);
    mpJointQuat = nullptr;
    mpPos = mpVel = mpForce = nullptr;
    mpJointMatrix = nullptr;
    mpRestLength = nullptr;
    mpJointNo = nullptr;
    mNum = 0;
    if (n == 0)
        return;
    const u64 particles = u64(n) + 1;
    const u64 matrices = 5 * particles * sizeof(ZeVector4);
    const u64 lengths = matrices + n * sizeof(ZeMatrix);
    const u64 numbers = lengths + particles * sizeof(f32);
    const u64 size = getRecordOffset(n) + rCloth::getRecordSize(n, constraints);
    auto* block = static_cast<u8*>(zeAlloc(ZeHeapSlot::Unit, size_t(size), 32));
    if (!block)
        return;
    std::memset(block, 0, size_t(size));
    // Every vector array gets a stride of particles * sizeof(ZeVector4). For 3 joints that is 4 *
    // 16 = 64 bytes, which puts the five arrays at 0, 64, 128, 192 and 256 and the matrices at
    // 320.
    mpRestDir = reinterpret_cast<ZeVector3*>(block);
    mpJointQuat = reinterpret_cast<ZeQuaternion*>(block + particles * sizeof(ZeVector4));
    mpPos = reinterpret_cast<ZeVector3*>(block + 2 * particles * sizeof(ZeVector4));
    mpVel = reinterpret_cast<ZeVector3*>(block + 3 * particles * sizeof(ZeVector4));
    mpForce = reinterpret_cast<ZeVector3*>(block + 4 * particles * sizeof(ZeVector4));
    mpJointMatrix = reinterpret_cast<ZeMatrix*>(block + matrices);
    mpRestLength = reinterpret_cast<f32*>(block + lengths);
    mpJointNo = reinterpret_cast<u32*>(block + numbers);
    // getRecordCopy finds the record through mNum, so it may be called only after this.
    mNum = n;
}
