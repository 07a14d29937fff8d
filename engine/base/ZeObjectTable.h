#pragma once
// Id table of the object formats: an object's id is its index, given in the order objects are met.
#include "ZeTypes.h"

class ZeObject;

class ZeObjectTable {
public:
    static constexpr u32 kCapacity = 65536;
    /// Per-id states while reading: a body never seen, being read, or done.
    enum State : u8 { StateNone, StateOpen, StateDone };

    /// Takes the zero-filled tables from the temporary allocator.
    ZeObjectTable();
    ~ZeObjectTable();
    ZeObjectTable(const ZeObjectTable&) = delete;
    ZeObjectTable& operator=(const ZeObjectTable&) = delete;

    /// False when the tables could not be allocated.
    bool isValid() const { return mppObject && mpFlag; }
    /// The id of `object`, or -1; a linear search over the ids given so far.
    s32 find(const ZeObject* object) const;
    /// Gives `object` the next id with flag 0; -1 when every id is taken.
    s32 add(ZeObject* object);
    ZeObject* get(u32 id) const { return mppObject[id & (kCapacity - 1)]; }
    void set(u32 id, ZeObject* object) { mppObject[id & (kCapacity - 1)] = object; }
    /// Writers: 1 once the object's properties are written; readers: a `State`.
    u8 getFlag(u32 id) const { return mpFlag[id & (kCapacity - 1)]; }
    void setFlag(u32 id, u8 flag) { mpFlag[id & (kCapacity - 1)] = flag; }

private:
    ZeObject** mppObject = nullptr;  // kCapacity entries
    u8* mpFlag = nullptr;            // kCapacity entries
    u32 mCount = 0;                  // ids given by `add`
};
