#pragma once
// The resource sets of a shell class: static sets that the shell types share by a table, filled in a fixed
// order, with the requests of other shell classes chained behind them, and the hold of one shell on its set.
#include "cResMan.h"

/// The sound banks that many shell classes load into their sets.
constexpr const char* kShellWaterBank = "EF\\EF_WATER\\EF_WATER";
constexpr const char* kShellCommonBank = "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00";

/// An "other" slot's resource: its class and path.
struct ShellResOther {
    const ZeClassInfo* mpRecord = nullptr;
    const char* mpPath = nullptr;
};

/// What one set loads, in the order of the fills: model, sound slots, effect list, other slots.
struct ShellResDesc {
    const char* mpModel = nullptr;
    const char* mpSe[cResItem::kSoundNum] = {};
    const u32* mpEffect = nullptr;  // effect ids
    u32 mEffectNum = 0;
    const ShellResOther* mpOther = nullptr;
    u32 mOtherNum = 0;
};

/// A request of another shell class's sets behind a type's own.
struct ShellResChain {
    bool (*mpRequest)(u8 type) = nullptr;
    void (*mpRelease)(u8 type) = nullptr;
    u8 mType = 0;
    bool mIsResultIgnored = false;
};

/// One shell type: its set (-1 none) and its chained requests.
struct ShellResType {
    s8 mSetNo = -1;
    const ShellResChain* mpChain = nullptr;
    u32 mChainNum = 0;
};

/// What one request took: the type's own set and the chained requests that completed (bit i: chain i).
struct ShellResTaken {
    bool mIsSetTaken = false;
    u32 mChainMask = 0;
};

class cShellResSets {
public:
    /// `sets` and `descs` side by side; a type past `types` maps to no set and its request answers
    /// `outsideAnswer`.
    template <u32 SetNum, u32 TypeNum>
    cShellResSets(cResMan (&sets)[SetNum], const ShellResDesc (&descs)[SetNum],
                  const ShellResType (&types)[TypeNum], bool outsideAnswer)
        : mpSet(sets), mpDesc(descs), mSetNum(SetNum), mpType(types), mTypeNum(TypeNum),
          mIsOutsideLoaded(outsideAnswer) {}

    /// Creates and fills the type's set, then the chained requests; stops at the first failure without
    /// undoing what the own set filled. A chained request that fails gives back whatever it took at once,
    /// so it holds nothing. `taken` records what was requested.
    bool request(u8 type, ShellResTaken* taken = nullptr) const;
    /// Releases the type's set, then the chained sets in the order of the request; with `taken` only what
    /// that request took.
    void release(u8 type, const ShellResTaken* taken = nullptr) const;
    /// The set of a type; null for a type without one.
    cResMan* getSet(u8 type) const;
    /// `applySound` of every sound slot the type's set fills; true for a type without a set.
    bool applySounds(u8 type, const ZeObject* unit) const;

private:
    const ShellResType* typeOf(u8 type) const;

    cResMan* mpSet;
    const ShellResDesc* mpDesc;
    u32 mSetNum;
    const ShellResType* mpType;
    u32 mTypeNum;
    bool mIsOutsideLoaded;
};

/// One shell's hold on its type's set: what its binding requested, released once.
class cShellResHold {
public:
    cShellResHold() = default;
    ~cShellResHold() { release(); }
    cShellResHold(const cShellResHold&) = delete;
    cShellResHold& operator=(const cShellResHold&) = delete;

    /// Requests the type's sets and applies their sound slots to `unit`; the hold releases them later,
    /// also when this failed part way.
    bool bind(const cShellResSets& sets, u8 type, const ZeObject* unit);
    /// Releases what `bind` requested, once.
    void release();
    bool isBound() const { return mpSets != nullptr; }

private:
    const cShellResSets* mpSets = nullptr;
    u8 mType = 0;
    ShellResTaken mTaken;
};
