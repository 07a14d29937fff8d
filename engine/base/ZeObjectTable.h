#pragma once
// Id table of the object formats: an object's id is its index, given in the order objects are met.
#include "ZeTypes.h"

class ZeObject;

class ZeObjectTable {
public:
    static constexpr u32 kCapacity = 65536;
    /// Per-id states while reading: a body never seen, being read, or done.
    enum State : u8 { StateNone, StateOpen, StateDone };

    /// Takes the tables from the temporary allocator. Only a bit per id is cleared here; an id's entries
    /// are cleared when it is first used, so a small document pays only for the ids it uses.
    ZeObjectTable();
    ~ZeObjectTable();
    ZeObjectTable(const ZeObjectTable&) = delete;
    ZeObjectTable& operator=(const ZeObjectTable&) = delete;

    /// False when the tables could not be allocated.
    bool isValid() const { return mpUsed != nullptr; }
    /// The id of `object`, or -1; a linear search over the ids given so far.
    s32 find(const ZeObject* object) const;
    /// Gives `object` the next id with flag 0; -1 when every id is taken.
    s32 add(ZeObject* object);
    /// Null for an id never set.
    ZeObject* get(u32 id) const {
        id &= kCapacity - 1;
        return isUsed(id) ? mppObject[id] : nullptr;
    }
    void set(u32 id, ZeObject* object) { mppObject[use(id)] = object; }
    /// Writers: 1 once the object's properties are written; readers: a `State`. 0 for an id never set.
    u8 getFlag(u32 id) const {
        id &= kCapacity - 1;
        return isUsed(id) ? mpFlag[id] : 0;
    }
    void setFlag(u32 id, u8 flag) { mpFlag[use(id)] = flag; }

private:
    bool isUsed(u32 id) const { return (mpUsed[id >> 6] >> (id & 63)) & 1; }
    /// Clears the id's entries when it is used for the first time; returns it within the table.
    u32 use(u32 id);

    u64* mpUsed = nullptr;           // kCapacity bits, one per id that holds entries; the block's start
    ZeObject** mppObject = nullptr;  // kCapacity entries
    u8* mpFlag = nullptr;            // kCapacity entries
    u32 mCount = 0;                  // ids given by `add`
};
