/*
 * Keeps the shared resources of one unit class in a cResItem and counts the loads it accepts, so
 * that the last release frees the set. Setters load a resource and store it through countLoad, and
 * a refused one is released again. The apply and bind methods then hand stored resources to a unit
 * and note its class on the item. Items form a global list in order of creation, and cResLoadMark
 * walks it to record the counts and later bring them back down. A set needs create before its
 * setters, since a loaded resource has nowhere to go without an item.
 */
#include "cResMan.h"

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cCharacterState.h"
#include "cPhysicsModel.h"
#include "rArchive.h"
#include "rCloth.h"
#include "rEffectSetDataList.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVertexLayout.h"
#include "rHit.h"
#include "rModel.h"
#include "rMotionList.h"
#include "rObjAdj.h"
#include "rSoundRequest.h"
#include "rSoundWed.h"
#include "rTexture.h"
#include "sDvdQueue.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uModel.h"

#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE_ALIGNED(cResItem, ZeObject, Unit, 32)
ZE_CLASS_DEFINE_ALIGNED(cResMan, ZeObject, Unit, 32)

cResItem* cResItem::spTop = nullptr;
cResItem* cResItem::spBottom = nullptr;
u32 cResItem::sNextSerial = 0;
cResMan::EffectPath cResMan::spEffectPath = nullptr;

namespace {

constexpr u32 kResPathSize = 256;

/// Counts one load of `resource` into `slot`: false when the slot holds another resource.
template <class T>
bool countLoad(T*& slot, u32& count, T* resource) {
    // On true the caller's reference moves into the slot. On false it stays with the caller, who
    // has to release it. `resource` must not be null, since a null one would raise the count of a
    // slot that stays empty. Loading the same resource twice gives a count of 2 and two held
    // references.
    if (slot && slot != resource)
        return false;
    slot = resource;
    ++count;
    return true;
}

/// Takes one load off a filled slot, clearing it at 0.
template <class T>
void dropLoad(T*& slot, u32& count) {
    // The test for 0 keeps the decrement below from wrapping to the largest u32.
    if (!slot || count == 0)
        return;
    // One reference goes per load, also while the slot stays filled: at a count of 2 the first
    // call releases once and keeps the pointer, the second releases again and clears it.
    slot->release();
    if (--count == 0)
        slot = nullptr;
}

/// Takes loads off a filled slot until `count` is down to `target`.
template <class T>
void dropLoadsTo(T*& slot, u32& count, u32 target) {
    // Only ever lowers a count. With count 3 and target 1 it releases twice and the slot keeps its
    // pointer; with count 1 and target 2 it does nothing.
    while (count > target && slot)
        dropLoad(slot, count);
}

/// The class of the character `unit`.
const ZeClassInfo* classOf(uCharacter* unit) { return cCharacterState::asModel(unit)->getClassInfo(); }

/// A zeroed table of `count` entries from the "Unit" heap.
template <class T>
T* allocZeroed(u32 count) {
    void* memory = zeAlloc(ZeHeapSlot::Unit, sizeof(T) * count, 16);
    if (memory)
        std::memset(memory, 0, sizeof(T) * count);
    return static_cast<T*>(memory);
}

/// `sVelderMain`'s optional load with flag 1: null for a missing file, which the debug output names.
cResource* fetch(const ZeClassInfo* record, const char* path) {
    if (!path)
        return nullptr;
    cResource* found = velderLoadOptional(record, path, 1);
    if (!found)
        debugPrintf("cResMan: %s \"%s\" did not load\n", record->getName(), path);
    return found;
}

/// "<folder>\<name>" as `record`.
cResource* fetchIn(const ZeClassInfo* record, const char* folder, const char* name) {
    char path[kResPathSize];
    // `name` must not be null: the null test in fetch sees only this buffer, never the name.
    std::snprintf(path, sizeof(path), "%s\\%s", folder, name);
    return fetch(record, path);
}

bool isArchiveMode() {
    const sDvdQueue* queue = sDvdQueue::spInstance;
    return queue && (queue->mArchiveAllMode || queue->mMakeArchive);
}

}  // namespace

// Appending at the bottom keeps the list sorted by rising serial, and cResLoadMark::restore
// depends on that to match items and entries in a single pass.
cResItem::cResItem() {
    mSerial = sNextSerial++;
    mpPrev = spBottom;
    if (spBottom)
        spBottom->mpNext = this;
    else
        spTop = this;
    spBottom = this;
}

cResItem::~cResItem() {
    freeEffectTable();
    zeFreeAndClear(mppOther);
    zeFreeAndClear(mpLoadOtherNum);
    mOtherNum = 0;
    (mpPrev ? mpPrev->mpNext : spTop) = mpNext;
    (mpNext ? mpNext->mpPrev : spBottom) = mpPrev;
}

void cResItem::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kRead = P::FlagReadOnly | P::FlagNoWrite;
    list.add(P("mpTop", P::TypeClassRef, kRead, this, &spTop));
    list.add(P("mpBottom", P::TypeClassRef, kRead, this, &spBottom));
    list.add(P("mpPrev", P::TypeClassRef, kRead, this, &mpPrev));
    list.add(P("mpNext", P::TypeClassRef, kRead, this, &mpNext));
    list.add(P("mpArchive", P::TypeClassRef, kRead, this, &mpArchive));
    list.add(P("mpModel", P::TypeClassRef, kRead, this, &mpModel));
    list.add(P("mpObjAdj", P::TypeClassRef, kRead, this, &mpObjAdj));
    list.add(P("mpHit", P::TypeClassRef, kRead, this, &mpHit));
    list.add(P("mpCloth", P::TypeClassRef, kRead, this, &mpCloth));
    list.add(P("mpMotion", P::TypeClassRef, kRead | P::FlagArray, this, &mpMotion[0], kMotionNum));
    list.add(P("mpSound", P::TypeClassRef, kRead | P::FlagArray, this, &mpSound[0], kSoundNum));
    list.add(P("mpSoundName", P::TypeCString, kRead | P::FlagArray, this, &mpSoundName[0], kSoundNum));
    list.add(P("*mppEffect", P::TypeClassRef, kRead | P::FlagArray, this,
               zePropertyGetter<&cResItem::getEffectObject>, nullptr,
               zePropertyCountGetter<&cResItem::getEffectCount>));
    list.add(P("mEffectNum", P::TypeU32, kRead, this, &mEffectNum));
    list.add(P("*mppOther", P::TypeClassRef, kRead | P::FlagArray, this,
               zePropertyGetter<&cResItem::getOtherObject>, nullptr,
               zePropertyCountGetter<&cResItem::getOtherCount>));
    list.add(P("mOtherNum", P::TypeU32, kRead, this, &mOtherNum));
    list.add(P("mLoadArchiveNum", P::TypeU32, kRead, this, &mLoadArchiveNum));
    list.add(P("mLoadModelNum", P::TypeU32, kRead, this, &mLoadModelNum));
    list.add(P("mLoadObjAdjNum", P::TypeU32, kRead, this, &mLoadObjAdjNum));
    list.add(P("mLoadHitNum", P::TypeU32, kRead, this, &mLoadHitNum));
    list.add(P("mLoadClothNum", P::TypeU32, kRead, this, &mLoadClothNum));
    list.add(P("mLoadMotionNum", P::TypeU32, kRead | P::FlagArray, this, &mLoadMotionNum[0], kMotionNum));
    list.add(P("mLoadSoundNum", P::TypeU32, kRead | P::FlagArray, this, &mLoadSoundNum[0], kSoundNum));
    list.add(P("mpLoadEffectNum", P::TypeU32, kRead | P::FlagArray, this,
               zePropertyGetter<&cResItem::getEffectLoad>, nullptr,
               zePropertyCountGetter<&cResItem::getEffectCount>));
    list.add(P("mpLoadOtherNum", P::TypeU32, kRead | P::FlagArray, this,
               zePropertyGetter<&cResItem::getOtherLoad>, nullptr,
               zePropertyCountGetter<&cResItem::getOtherCount>));
}

// An absent table has a count of 0, so the range test also keeps a null table from being read. The
// three getters below work the same way.
ZeObject* cResItem::getEffectObject(u32 index) const {
    return index < mEffectNum ? mppEffect[index] : nullptr;
}

ZeObject* cResItem::getOtherObject(u32 index) const { return index < mOtherNum ? mppOther[index] : nullptr; }

u32 cResItem::getEffectLoad(u32 index) const { return index < mEffectNum ? mpLoadEffectNum[index] : 0; }

u32 cResItem::getOtherLoad(u32 index) const { return index < mOtherNum ? mpLoadOtherNum[index] : 0; }

// Takes off one user's share. With the model at 2 and the hit data at 1, the first call leaves the
// model at 1 and returns true; the second empties it and returns false, which tells
// cResMan::release to delete the item.
bool cResItem::release() {
    dropLoad(mpArchive, mLoadArchiveNum);
    dropLoad(mpModel, mLoadModelNum);
    dropLoad(mpObjAdj, mLoadObjAdjNum);
    dropLoad(mpHit, mLoadHitNum);
    dropLoad(mpCloth, mLoadClothNum);
    // 64 bits keep the sum of many 32-bit counts from wrapping round to 0 and passing for an empty
    // item.
    u64 remaining = u64(mLoadArchiveNum) + mLoadModelNum + mLoadObjAdjNum + mLoadHitNum + mLoadClothNum;
    for (u32 i = 0; i < kMotionNum; ++i) {
        dropLoad(mpMotion[i], mLoadMotionNum[i]);
        remaining += mLoadMotionNum[i];
    }
    for (u32 i = 0; i < kSoundNum; ++i) {
        dropLoad(mpSound[i], mLoadSoundNum[i]);
        if (mLoadSoundNum[i] == 0)
            mpSoundName[i] = nullptr;
        remaining += mLoadSoundNum[i];
    }
    for (u32 i = 0; i < mEffectNum; ++i) {
        dropLoad(mppEffect[i], mpLoadEffectNum[i]);
        remaining += mpLoadEffectNum[i];
    }
    for (u32 i = 0; i < mOtherNum; ++i) {
        dropLoad(mppOther[i], mpLoadOtherNum[i]);
        remaining += mpLoadOtherNum[i];
    }
    return remaining > 0;
}

// Five single counts, 16 motion counts and 4 sound counts take places 0 to 24. With 3 effects,
// those take 25 to 27 and the other slots start at 28. dropLoadsTo reads the same order, so a
// change here has to be made there too.
void cResItem::readLoads(std::vector<u32>& out) const {
    out.insert(out.end(), {mLoadArchiveNum, mLoadModelNum, mLoadObjAdjNum, mLoadHitNum, mLoadClothNum});
    out.insert(out.end(), mLoadMotionNum, mLoadMotionNum + kMotionNum);
    out.insert(out.end(), mLoadSoundNum, mLoadSoundNum + kSoundNum);
    out.insert(out.end(), mpLoadEffectNum, mpLoadEffectNum + mEffectNum);
    out.insert(out.end(), mpLoadOtherNum, mpLoadOtherNum + mOtherNum);
}

void cResItem::dropLoadsTo(const u32* loads, u32 effectNum) {
    u32 n = 0;
    // Null `loads` gives a target of 0 for every slot, which empties the item. Each call moves the
    // cursor by one, so the calls below must keep their order.
    const auto next = [&] { return loads ? loads[n++] : 0u; };
    ::dropLoadsTo(mpArchive, mLoadArchiveNum, next());
    ::dropLoadsTo(mpModel, mLoadModelNum, next());
    ::dropLoadsTo(mpObjAdj, mLoadObjAdjNum, next());
    ::dropLoadsTo(mpHit, mLoadHitNum, next());
    ::dropLoadsTo(mpCloth, mLoadClothNum, next());
    for (u32 i = 0; i < kMotionNum; ++i)
        ::dropLoadsTo(mpMotion[i], mLoadMotionNum[i], next());
    for (u32 i = 0; i < kSoundNum; ++i) {
        ::dropLoadsTo(mpSound[i], mLoadSoundNum[i], next());
        if (mLoadSoundNum[i] == 0)
            mpSoundName[i] = nullptr;
    }
    for (u32 i = 0; i < effectNum; ++i) {
        // The target is read even when the table is now shorter or gone; skipping it would shift
        // the targets of all the other slots.
        const u32 target = next();
        if (i < mEffectNum)
            ::dropLoadsTo(mppEffect[i], mpLoadEffectNum[i], target);
    }
    // With no recorded entries, a table present now came later, so it is emptied and freed. A
    // later request can then allocate one of a different length.
    if (effectNum == 0 && mppEffect) {
        for (u32 i = 0; i < mEffectNum; ++i)
            ::dropLoadsTo(mppEffect[i], mpLoadEffectNum[i], 0);
        freeEffectTable();
    }
    for (u32 i = 0; i < mOtherNum; ++i)
        ::dropLoadsTo(mppOther[i], mpLoadOtherNum[i], next());
}

bool cResItem::setSound(rSoundRequest* request, const char* name, u32 index) {
    if (index >= kSoundNum || !countLoad(mpSound[index], mLoadSoundNum[index], request))
        return false;
    // A repeated load replaces the stored pointer, so the latest caller's string has to stay alive
    // while the slot is filled.
    mpSoundName[index] = name;
    return true;
}

bool cResItem::setOther(u32 index, cResource* resource) {
    return index < mOtherNum && countLoad(mppOther[index], mpLoadOtherNum[index], resource);
}

bool cResItem::setEffect(u32 index, cResource* resource) {
    return index < mEffectNum && countLoad(mppEffect[index], mpLoadEffectNum[index], resource);
}

bool cResItem::allocEffectTable(u32 count) {
    if (mppEffect)
        return mEffectNum == count;
    mppEffect = allocZeroed<cResource*>(count);
    mpLoadEffectNum = allocZeroed<u32>(count);
    if (!mppEffect || !mpLoadEffectNum) {
        freeEffectTable();
        return false;
    }
    mEffectNum = count;
    return true;
}

bool cResItem::allocOtherTable(u32 count) {
    if (mppOther)
        return true;
    mppOther = allocZeroed<cResource*>(count);
    mpLoadOtherNum = allocZeroed<u32>(count);
    if (!mppOther || !mpLoadOtherNum) {
        zeFreeAndClear(mppOther);
        zeFreeAndClear(mpLoadOtherNum);
        return false;
    }
    mOtherNum = count;
    return true;
}

// Releases no resources: the loads have to be at 0 first, or the references would be lost with the
// pointers.
void cResItem::freeEffectTable() {
    zeFreeAndClear(mppEffect);
    zeFreeAndClear(mpLoadEffectNum);
    mEffectNum = 0;
}

bool cResMan::create(u32 otherCount) {
    // `otherCount` is ignored when the item exists, so the first successful call decides the
    // number of other slots.
    if (mpItem)
        return true;
    mpItem = new cResItem();
    if (!mpItem)
        return false;
    mpItem->mpOwner = this;
    if (otherCount == 0 || mpItem->allocOtherTable(otherCount))
        return true;
    delete mpItem;
    mpItem = nullptr;
    return false;
}

// Neither destroys the items nor releases what they hold. It reads each item to find its owner, so
// the item memory must still be readable when it runs.
void cResMan::forgetItems() {
    for (cResItem* item = cResItem::spTop; item; item = item->mpNext) {
        if (item->mpOwner)
            item->mpOwner->mpItem = nullptr;
    }
    cResItem::spTop = nullptr;
    cResItem::spBottom = nullptr;
}

void cResMan::release() {
    if (mpItem && !mpItem->release()) {
        delete mpItem;
        mpItem = nullptr;
    }
}

cResLoadMark::cResLoadMark() : mNextSerial(cResItem::sNextSerial) {
    for (const cResItem* item = cResItem::spTop; item; item = item->mpNext) {
        // The start in mLoads is stored as an index because the vector may move its storage as it
        // grows. It has to be taken before readLoads appends.
        mEntries.push_back({item, item->mSerial, u32(mLoads.size()), item->mEffectNum});
        item->readLoads(mLoads);
    }
}

void cResLoadMark::restore() const {
    auto entry = mEntries.begin();
    for (cResItem* item = cResItem::spTop; item;) {
        // Taken in advance, because releasing the owner below can delete `item`.
        cResItem* const next = item->mpNext;
        if (item->mSerial >= mNextSerial) {
            // Made since the mark: every load goes, and the item with it.
            item->dropLoadsTo(nullptr, 0);
            // The counts are now 0, so the owner's release deletes the item. The test keeps the
            // release from being applied to a different item that the owner holds.
            if (item->mpOwner && item->mpOwner->getItem() == item)
                item->mpOwner->release();
        } else {
            // Steps over entries whose items are gone. With recorded serials 4, 5 and 7 and items
            // 4 and 7 left, entry 5 is passed before 7 is matched.
            while (entry != mEntries.end() && entry->mSerial < item->mSerial)
                ++entry;
            if (entry != mEntries.end() && entry->mpItem == item && entry->mSerial == item->mSerial)
                item->dropLoadsTo(&mLoads[entry->mFirst], entry->mEffectNum);
        }
        item = next;
    }
}

bool cResMan::setArchive(const char* name) {
    (void)name;
    return true;
}

template <class T>
bool cResMan::setSingle(const char* path, T* cResItem::*slot, u32 cResItem::*count) {
    cResource* found = fetch(&T::sClassRecord, path);
    if (!found)
        return false;
    if (!mpItem) {
        found->release();
        return false;
    }
    // For a slot holding A at count 1, loading A again makes the count 2, while loading B releases
    // B, leaves the count at 1 and still returns true.
    if (!countLoad(mpItem->*slot, mpItem->*count, static_cast<T*>(found)))
        found->release();
    return true;
}

bool cResMan::setModel(const char* path) {
    return setSingle(path, &cResItem::mpModel, &cResItem::mLoadModelNum);
}

bool cResMan::setObjAdj(const char* path) {
    return setSingle(path, &cResItem::mpObjAdj, &cResItem::mLoadObjAdjNum);
}

bool cResMan::setHit(const char* path) { return setSingle(path, &cResItem::mpHit, &cResItem::mLoadHitNum); }

bool cResMan::setCloth(const char* path) {
    return setSingle(path, &cResItem::mpCloth, &cResItem::mLoadClothNum);
}

bool cResMan::setMotion(const char* path, u32 index) {
    cResource* found = fetch(&rMotionList::sClassRecord, path);
    if (!found)
        return false;
    // The index is tested after the load, so an out-of-range bank also ends in the release. A bank
    // holding another list makes the call fail, unlike the single slots.
    if (!mpItem || index >= cResItem::kMotionNum ||
        !countLoad(mpItem->mpMotion[index], mpItem->mLoadMotionNum[index],
                   static_cast<rMotionList*>(found))) {
        found->release();
        return false;
    }
    return true;
}

bool cResMan::setSe(const char* name, u32 index) {
    cResource* found = fetchIn(&rSoundRequest::sClassRecord, "SoundN\\se", name);
    if (!found)
        return false;
    if (!mpItem || !mpItem->setSound(static_cast<rSoundRequest*>(found), name, index)) {
        found->release();
        return false;
    }
    return true;
}

/// Stores `found` into other slot `index`, or lets it go.
static bool keepOther(cResItem* item, u32 index, cResource* found) {
    if (!found)
        return false;
    // A null item, an index past the table and a slot holding another resource all end here: the
    // reference is given back and the call fails.
    if (!item || !item->setOther(index, found)) {
        found->release();
        return false;
    }
    return true;
}

bool cResMan::setOther(u32 index, const ZeClassInfo* record, const char* path) {
    return keepOther(mpItem, index, fetch(record, path));
}

bool cResMan::setOtherSe(u32 index, const char* name) {
    return keepOther(mpItem, index, fetchIn(&rSoundRequest::sClassRecord, "SoundN\\se", name));
}

bool cResMan::setOtherSoundWed(u32 index, const char* name) {
    return keepOther(mpItem, index, fetchIn(&rSoundWed::sClassRecord, "SoundN\\rave", name));
}

bool cResMan::setOtherSoundRrd(u32 index, const char* name) {
    return keepOther(mpItem, index, fetchIn(&rSoundRrd::sClassRecord, "SoundN\\rave", name));
}

bool cResMan::setEffect(u32 index, u32 id) {
    const char* path = spEffectPath ? spEffectPath(id) : nullptr;
    if (!path) {
        debugPrintf("cResMan: no path for effect 0x%08X\n", id);
        return false;
    }
    cResource* found = isArchiveMode() ? fetchIn(&rArchive::sClassRecord, "arcXml", path)
                                       : fetch(&rEffectSetDataList::sClassRecord, path);
    if (!found)
        return false;
    if (!mpItem || !mpItem->setEffect(index, found)) {
        found->release();
        return false;
    }
    return true;
}

bool cResMan::setEffectList(const u8* list, u32 length) {
    if (!list || length <= 3 || !mpItem)
        return false;
    // Trailing bytes that do not fill an entry are ignored: a length of 10 gives 2 entries.
    const u32 count = length / 4;
    const bool isNewTable = !mpItem->mppEffect;
    if (!mpItem->allocEffectTable(count))
        return false;
    for (u32 i = 0; i < count; ++i) {
        const u8* entry = list + i * 4;
        // Assembled byte by byte, so neither the alignment of `list` nor the byte order of the
        // machine matters. The bytes 34 12 00 80 give 0x80001234.
        const u32 id = u32(entry[0]) | u32(entry[1]) << 8 | u32(entry[2]) << 16 | u32(entry[3]) << 24;
        if (setEffect(i, id))
            continue;
        // Entry i has taken nothing, since setEffect releases a refused resource itself, so only
        // the entries before it lose a load. If the third entry fails on a table whose counts were
        // 1, entries 0 and 1 go from 2 back to 1.
        for (u32 taken = 0; taken < i; ++taken)
            dropLoad(mpItem->mppEffect[taken], mpItem->mpLoadEffectNum[taken]);
        // A table an earlier request filled keeps that request's loads.
        if (isNewTable)
            mpItem->freeEffectTable();
        return false;
    }
    return true;
}

bool cResMan::bindModel(uModel* unit, rModel* model) {
    if (!unit || !model)
        return false;
    unit->setModel(model);
    if (!unit->getModel())
        return false;
    // mpItem is not tested here. applyModel tests it beforehand, and applyOtherModel gets a null
    // model when there is no item, which has already returned false above.
    mpItem->mpUnitClass = unit->getClassInfo();
    return true;
}

bool cResMan::bindObjAdj(uCharacter* unit, rObjAdj* data) {
    if (!unit || !data || !cCharacterState::of(unit)->bindObjAdj(data))
        return false;
    mpItem->mpUnitClass = classOf(unit);
    return true;
}

bool cResMan::bindHit(uCharacter* unit, rHit* data) {
    if (!unit || !data || !cCharacterState::of(unit)->bindHit(data))
        return false;
    mpItem->mpUnitClass = classOf(unit);
    return true;
}

bool cResMan::applyModel(uModel* unit) {
    if (!mpItem || !bindModel(unit, mpItem->mpModel))
        return false;
    if (cPhysicsModel* physics = cPhysicsModel::of(unit))
        physics->updateJointNoMax();
    return true;
}

bool cResMan::applyObjAdj(uCharacter* unit) { return mpItem && bindObjAdj(unit, mpItem->mpObjAdj); }

bool cResMan::applyHit(uCharacter* unit) { return mpItem && bindHit(unit, mpItem->mpHit); }

bool cResMan::applyCloth(uCharacter* unit) {
    if (!mpItem || !unit || !mpItem->mpCloth || !cCharacterState::of(unit)->bindCloth(mpItem->mpCloth))
        return false;
    mpItem->mpUnitClass = classOf(unit);
    return true;
}

bool cResMan::applyMotion(uCharacter* unit, u32 index) {
    if (!mpItem || !unit || index >= cResItem::kMotionNum || !mpItem->mpMotion[index])
        return false;
    // The item's slot number is also the unit's bank number, so a list stored at 3 is set as
    // motion list 3.
    cCharacterState::asModel(unit)->setMotionList(mpItem->mpMotion[index], index);
    cCharacterState::of(unit)->mUCharFlag0 |= cCharacterState::Flag0MotionLoaded;
    mpItem->mpUnitClass = classOf(unit);
    return true;
}

bool cResMan::applySound(const ZeObject* unit, u32 index) {
    if (!mpItem || index >= cResItem::kSoundNum || !mpItem->mpSound[index])
        return false;
    if (unit)
        mpItem->mpUnitClass = unit->getClassInfo();
    return true;
}

bool cResMan::applyOtherModel(uModel* unit, u32 index) {
    // getOtherOf gives null for a slot of another class, which keeps the cast valid and makes the
    // bind return false.
    return bindModel(unit, static_cast<rModel*>(getOtherOf(index, &rModel::sClassRecord)));
}

bool cResMan::applyOtherObjAdj(uCharacter* unit, u32 index) {
    return bindObjAdj(unit, static_cast<rObjAdj*>(getOtherOf(index, &rObjAdj::sClassRecord)));
}

bool cResMan::applyOtherHit(uCharacter* unit, u32 index) {
    return bindHit(unit, static_cast<rHit*>(getOtherOf(index, &rHit::sClassRecord)));
}

bool cResMan::registerOtherSe(u32 index, ZeObject* unit, u32 tableIndex) {
    (void)unit;
    // Without a sound system nothing is registered and the result is still true. The cast is not
    // checked, so the slot has to hold a sound request, as setOtherSe stores; an empty slot is
    // passed on as null.
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->registerSeTable0(tableIndex, static_cast<rSoundRequest*>(getOther(index)));
    return true;
}

bool cResMan::registerOtherSe1(u32 index, ZeObject* unit, u32 tableIndex) {
    (void)unit;
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->registerSeTable1(tableIndex, static_cast<rSoundRequest*>(getOther(index)));
    return true;
}

rSoundRequest* cResMan::getSound(u32 index) const {
    return mpItem && index < cResItem::kSoundNum ? mpItem->mpSound[index] : nullptr;
}

cResource* cResMan::getOther(u32 index) const {
    return mpItem && index < mpItem->mOtherNum ? mpItem->mppOther[index] : nullptr;
}

bool cResMan::getOtherTo(u32 index, cResource** out) const {
    *out = getOther(index);
    return true;
}

cResource* cResMan::getOtherOf(u32 index, const ZeClassInfo* record) const {
    cResource* other = getOther(index);
    return other && ZeClassInfo::isKindOf(other, record) ? other : nullptr;
}

bool cResMan::getOtherById(u32 index, const ZeClassInfo* record, cResource** out) const {
    cResource* other = getOther(index);
    if (!other)
        return false;
    // Climbs from the resource's own class to its parents, comparing ids, so a class derived from
    // the wanted one also matches. *out is written only on a match and otherwise keeps its old
    // value, unlike getOtherTo, which writes null for an empty slot.
    for (const ZeClassInfo* c = other->getClassInfo(); c; c = c->getParent()) {
        if (c->getId() == record->getId()) {
            *out = other;
            return true;
        }
    }
    return false;
}

bool cResMan::getOtherTexture(u32 index, cResource** out) const {
    return getOtherById(index, &rTexture::sClassRecord, out);
}

bool cResMan::getOtherHavokConstraintLayout(u32 index, cResource** out) const {
    return getOtherById(index, &rHavokConstraintLayout::sClassRecord, out);
}

bool cResMan::getOtherHavokLinkCollisionLayout(u32 index, cResource** out) const {
    return getOtherById(index, &rHavokLinkCollisionLayout::sClassRecord, out);
}

bool cResMan::getOtherHavokVertexLayout(u32 index, cResource** out) const {
    return getOtherById(index, &rHavokVertexLayout::sClassRecord, out);
}
