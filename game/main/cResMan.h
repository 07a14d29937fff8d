#pragma once
// Per-class resource sets: every unit class that loads assets holds one static `cResMan`, whose item
// counts the loads of the class's model, push-apart and hit data, cloth, motion lists, sound requests,
// effect table and table of other resources, so that the units of a class share one set.
#include "ZeObject.h"

#include <vector>

class ZeClassInfo;
class cResource;
class rCloth;
class rHit;
class rModel;
class rMotionList;
class rObjAdj;
class rSoundRequest;
class uCharacter;
class uModel;

/// The resources of one class with a load count per slot: a slot holds a resource exactly while its count
/// is above 0, each counted load holds one reference, and a slot keeps its first resource.
class cResMan;

class cResItem : public ZeObject {
    ZE_CLASS(cResItem, ZeObject)
public:
    static constexpr u32 kMotionNum = 16;
    static constexpr u32 kSoundNum = 4;

    /// Appends the item to the global list.
    cResItem();
    /// Frees the tables and unlinks the item; drops no references.
    ~cResItem() override;

    void registerProperties(ZePropertyList& list) override;

    /// Takes one load off every filled slot; true while any count remains.
    bool release();
    /// False for an index of 4 or more or a slot holding another request.
    bool setSound(rSoundRequest* request, const char* name, u32 index);
    bool setOther(u32 index, cResource* resource);
    bool setEffect(u32 index, cResource* resource);
    /// An existing table answers whether it has `count` entries; otherwise a new zeroed table.
    bool allocEffectTable(u32 count);
    bool allocOtherTable(u32 count);
    void freeEffectTable();

    static cResItem* getTop() { return spTop; }
    static cResItem* getBottom() { return spBottom; }

    cResItem* mpPrev = nullptr;
    cResItem* mpNext = nullptr;
    cResMan* mpOwner = nullptr;                // the set that made the item
    const ZeClassInfo* mpUnitClass = nullptr;  // of the unit that last bound a slot
    cResource* mpArchive = nullptr;
    rModel* mpModel = nullptr;
    rObjAdj* mpObjAdj = nullptr;
    rHit* mpHit = nullptr;
    rCloth* mpCloth = nullptr;
    rMotionList* mpMotion[kMotionNum] = {};
    rSoundRequest* mpSound[kSoundNum] = {};
    const char* mpSoundName[kSoundNum] = {};  // the caller's
    cResource** mppEffect = nullptr;
    u32 mEffectNum = 0;
    cResource** mppOther = nullptr;
    u32 mOtherNum = 0;
    u32 mLoadArchiveNum = 0;
    u32 mLoadModelNum = 0;
    u32 mLoadObjAdjNum = 0;
    u32 mLoadHitNum = 0;
    u32 mLoadClothNum = 0;
    u32 mLoadMotionNum[kMotionNum] = {};
    u32 mLoadSoundNum[kSoundNum] = {};
    u32* mpLoadEffectNum = nullptr;
    u32* mpLoadOtherNum = nullptr;
    u32 mSerial = 0;  // the order of making, never reused

private:
    ZeObject* getEffectObject(u32 index) const;
    u32 getEffectCount() const { return mEffectNum; }
    ZeObject* getOtherObject(u32 index) const;
    u32 getOtherCount() const { return mOtherNum; }
    u32 getEffectLoad(u32 index) const;
    u32 getOtherLoad(u32 index) const;

    /// The load counts in the order archive, model, push-apart, hit, cloth, motions, sounds, effects, others.
    void readLoads(std::vector<u32>& out) const;
    /// Takes off the loads above `loads` (as `readLoads` wrote them, `effectNum` effect entries); an effect
    /// table the counts did not have goes when it empties.
    void dropLoadsTo(const u32* loads, u32 effectNum);

    static cResItem* spTop;
    static cResItem* spBottom;
    static u32 sNextSerial;

    friend class cResMan;  // empties the list when the heaps go
    friend class cResLoadMark;
};

/// A unit class's handle on its resource set; the loaders fill it in a chain, the units bind and release.
class cResMan : public ZeObject {
    ZE_CLASS(cResMan, ZeObject)
public:
    /// The file path of a game effect id, or null.
    using EffectPath = const char* (*)(u32 id);

    cResMan() = default;
    ~cResMan() override = default;

    /// Makes the item with `otherCount` other slots; true when one exists already.
    bool create(u32 otherCount);
    /// One load off every slot; the item goes when none is left.
    void release();

    /// Accepts the name; nothing is loaded.
    bool setArchive(const char* name);
    /// The single slots keep their first resource and still answer true.
    bool setModel(const char* path);
    bool setObjAdj(const char* path);
    bool setHit(const char* path);
    bool setCloth(const char* path);
    /// Bank 0 to 15.
    bool setMotion(const char* path, u32 index);
    /// "SoundN\se\<name>" into sound slot `index`; the name is kept by pointer.
    bool setSe(const char* name, u32 index);
    bool setOther(u32 index, const ZeClassInfo* record, const char* path);
    bool setOtherSe(u32 index, const char* name);
    bool setOtherSoundWed(u32 index, const char* name);
    bool setOtherSoundRrd(u32 index, const char* name);
    /// The effect file of `id`: "arcXml\<path>" as an archive while the file queue runs archives.
    bool setEffect(u32 index, u32 id);
    /// Little-endian 32-bit effect ids, `length` / 4 of them; a failing entry undoes the whole list.
    bool setEffectList(const u8* list, u32 length);

    bool applyModel(uModel* unit);
    bool applyObjAdj(uCharacter* unit);
    bool applyHit(uCharacter* unit);
    bool applyCloth(uCharacter* unit);
    bool applyMotion(uCharacter* unit, u32 index);
    /// True when sound slot `index` holds a request; records the class of `unit` (any unit kind).
    bool applySound(const ZeObject* unit, u32 index);
    bool applyOtherModel(uModel* unit, u32 index);
    bool applyOtherObjAdj(uCharacter* unit, u32 index);
    bool applyOtherHit(uCharacter* unit, u32 index);
    /// Hands other slot `index` to the shared sound tables; always true.
    bool registerOtherSe(u32 index, ZeObject* unit, u32 tableIndex);
    bool registerOtherSe1(u32 index, ZeObject* unit, u32 tableIndex);

    rSoundRequest* getSound(u32 index) const;
    cResource* getOther(u32 index) const;
    /// Writes other slot `index`, or null; always true.
    bool getOtherTo(u32 index, cResource** out) const;
    bool getOtherTexture(u32 index, cResource** out) const;
    bool getOtherHavokConstraintLayout(u32 index, cResource** out) const;
    bool getOtherHavokLinkCollisionLayout(u32 index, cResource** out) const;
    bool getOtherHavokVertexLayout(u32 index, cResource** out) const;

    cResItem* getItem() const { return mpItem; }
    /// Every set forgets its item and the item list empties: the heap the items live in is going. The
    /// main object calls it before it releases its heaps, so no set reaches into a released heap.
    static void forgetItems();

    /// Installed by the game's effect system.
    static EffectPath spEffectPath;

private:
    /// A single slot's load; the slot keeps its first resource.
    template <class T>
    bool setSingle(const char* path, T* cResItem::*slot, u32 cResItem::*count);
    bool bindModel(uModel* unit, rModel* model);
    bool bindObjAdj(uCharacter* unit, rObjAdj* data);
    bool bindHit(uCharacter* unit, rHit* data);
    /// Other slot `index` when its class derives from `record`.
    cResource* getOtherOf(u32 index, const ZeClassInfo* record) const;
    /// Other slot `index` when its class or a parent has the class id of `record`.
    bool getOtherById(u32 index, const ZeClassInfo* record, cResource** out) const;

    cResItem* mpItem = nullptr;
};

/// The load counts of every set at one moment. `restore` takes off the loads made since and gives back the
/// sets made since, so a request chain that stops partway leaves every set as it found it, also the sets
/// other holders keep.
class cResLoadMark {
public:
    cResLoadMark();
    void restore() const;

private:
    struct Entry {
        const cResItem* mpItem;
        u32 mSerial;
        u32 mFirst;  // into mLoads
        u32 mEffectNum;
    };
    std::vector<Entry> mEntries;  // in the order of the item list
    std::vector<u32> mLoads;
    u32 mNextSerial;
};
