/*
 * Loads and frees the resource sets of shell types by table: a type picks an entry, and the entry
 * picks a set and the descriptor at the same index. A request notes what it took in ShellResTaken,
 * and release reads that back, so a request that stopped part way returns only its share.
 * cShellResHold keeps both together for one shell.
 */
#include "cShellResSets.h"

const ShellResType* cShellResSets::typeOf(u8 type) const {
    if (type >= mTypeNum)
        return nullptr;
    const ShellResType& entry = mpType[type];
    // A set number of -1 and one past the set table both count as no set, so the other methods can
    // index mpSet and mpDesc with the result unchecked.
    return entry.mSetNo >= 0 && u32(entry.mSetNo) < mSetNum ? &entry : nullptr;
}

cResMan* cShellResSets::getSet(u8 type) const {
    const ShellResType* entry = typeOf(type);
    return entry ? &mpSet[entry->mSetNo] : nullptr;
}

bool cShellResSets::request(u8 type, ShellResTaken* taken) const {
    ShellResTaken local;
    ShellResTaken& record = taken ? *taken : local;
    // Cleared before any early return, so a failed create leaves a record that releases nothing.
    record = ShellResTaken();
    const ShellResType* entry = typeOf(type);
    if (!entry)
        return mIsOutsideLoaded;
    cResMan& set = mpSet[entry->mSetNo];
    const ShellResDesc& desc = mpDesc[entry->mSetNo];
    if (!set.create(desc.mOtherNum))
        return false;
    // Noted before the fills: if a later fill fails, the set is already created and still has to
    // be released.
    record.mIsSetTaken = true;
    if (desc.mpModel && !set.setModel(desc.mpModel))
        return false;
    for (u32 slot = 0; slot < cResItem::kSoundNum; ++slot) {
        if (desc.mpSe[slot] && !set.setSe(desc.mpSe[slot], slot))
            return false;
    }
    // The ids are handed over as bytes, so 3 ids give a length of 12.
    if (desc.mEffectNum &&
        !set.setEffectList(reinterpret_cast<const u8*>(desc.mpEffect), desc.mEffectNum * u32(sizeof(u32))))
        return false;
    for (u32 slot = 0; slot < desc.mOtherNum; ++slot) {
        const ShellResOther& other = desc.mpOther[slot];
        if (other.mpPath && !set.setOther(slot, other.mpRecord, other.mpPath))
            return false;
    }
    // The mask has one bit per chain, hence the limit of 32. If chains 0 and 2 complete and chain
    // 1 fails with its result ignored, the mask is 5, and release later skips chain 1.
    for (u32 i = 0; i < entry->mChainNum && i < 32; ++i) {
        const ShellResChain& chain = entry->mpChain[i];
        // A chained request that stops part way leaves every set with the loads it had, so the sets it
        // never reached are not released for it later.
        const cResLoadMark mark;
        if (chain.mpRequest(chain.mType)) {
            record.mChainMask |= 1u << i;
            continue;
        }
        mark.restore();
        if (!chain.mIsResultIgnored)
            return false;
    }
    return true;
}

void cShellResSets::release(u8 type, const ShellResTaken* taken) const {
    const ShellResType* entry = typeOf(type);
    if (!entry)
        return;
    if (!taken || taken->mIsSetTaken)
        mpSet[entry->mSetNo].release();
    for (u32 i = 0; i < entry->mChainNum; ++i) {
        if (!taken || (i < 32 && (taken->mChainMask >> i & 1)))
            entry->mpChain[i].mpRelease(entry->mpChain[i].mType);
    }
}

bool cShellResSets::applySounds(u8 type, const ZeObject* unit) const {
    const ShellResType* entry = typeOf(type);
    if (!entry)
        return true;
    const ShellResDesc& desc = mpDesc[entry->mSetNo];
    for (u32 slot = 0; slot < cResItem::kSoundNum; ++slot) {
        if (desc.mpSe[slot] && !mpSet[entry->mSetNo].applySound(unit, slot))
            return false;
    }
    return true;
}

bool cShellResHold::bind(const cShellResSets& sets, u8 type, const ZeObject* unit) {
    // An earlier hold goes first, because the request overwrites mTaken, the only note of what to
    // give back.
    release();
    // Stored before the request, so that release and the destructor also work after a bind that
    // returned false.
    mpSets = &sets;
    mType = type;
    return sets.request(type, &mTaken) && sets.applySounds(type, unit);
}

void cShellResHold::release() {
    if (!mpSets)
        return;
    const cShellResSets* sets = mpSets;
    // Cleared before the call, so a second release or the destructor returns at once.
    mpSets = nullptr;
    sets->release(mType, &mTaken);
}
