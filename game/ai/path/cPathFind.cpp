/*
 * Finds a route through linked path nodes in the manner of A*: `run` keeps picking the open entry
 * with the lowest path cost plus straight distance to the goal, and `expand` opens its neighbours.
 * A search either completes inside the call or joins the `sPathFind` table and advances by
 * `update` within a budget; both ways end in `finish`. `mNodePool` owns the entries, while the
 * lists, `mpCurrent` and the parent links borrow them, so a route can be read until the next
 * search clears the pool. `setNodes` must come before a search.
 */
#include "cPathFind.h"

#include "sPathFind.h"

#include <cstring>

ZE_CLASS_DEFINE(cPathFind::ListNode, ZeObject, Unit)
ZE_CLASS_DEFINE(cPathFind, ZeObject, Unit)

namespace {

// Must be a power of two, because `slotOf` masks with the capacity less one; doubling keeps it so.
constexpr u32 kKnownFirstCapacity = 64;

u32 slotOf(const cPathNode* node, u32 capacity) {
    const u64 bits = u64(reinterpret_cast<uintptr_t>(node)) >> 4;
    return u32((bits * 0x9E3779B97F4A7C15ull) >> 32) & (capacity - 1);
}

/// Empties a list that does not own its entries and frees its storage.
void releaseList(ZeArray& list) {
    list.setLength(0);
    list.setCapacity(0);
}

}  // namespace

cPathFind::cPathFind() { mNodePool.setAutoDelete(true); }

cPathFind::~cPathFind() {
    // Takes this object out of the table, which would otherwise keep a pointer to it.
    cancel();
    clearLists();
}

bool cPathFind::setNodes(cPathNode* start, cPathNode* goal) {
    mpStart = start;
    mpGoal = goal;
    return true;
}

bool cPathFind::search(bool incremental) { return searchFiltered(nullptr, nullptr, incremental); }

bool cPathFind::searchFiltered(void* filterArg, cPathNodeFilter filter, bool incremental) {
    cancel();
    mpFilterArg = filterArg;
    mpFilter = filter;
    if (!mpStart || !mpGoal)
        return false;
    mState = StateSearching;
    mIsFound = 0;
    mIsPending = 0;
    // Dropped before `clearLists` deletes the entry it points to.
    mpCurrent = nullptr;
    clearLists();
    addEntry(mpStart, nullptr, 0.0f);
    if (incremental) {
        if (!sPathFind::spInstance || !sPathFind::spInstance->addSearch(this))
            return false;
        // `update` does nothing while the budget is 0, so the search rests until one is given.
        // True here means queued, not found.
        mCycleBudget = 0;
        mIsPending = 1;
        return true;
    }
    finish(run(false, 0) == Step::Found);
    return mIsFound != 0;
}

void cPathFind::update() {
    if (!mIsPending || mCycleBudget == 0)
        return;
    // The budget is passed by value, so each update may spend the full amount again.
    const Step end = run(true, mCycleBudget);
    if (end == Step::Going)
        return;
    mIsPending = 0;
    // Leave the table before the callback, which may start the next search.
    if (sPathFind::spInstance)
        sPathFind::spInstance->removeSearch(this);
    finish(end == Step::Found);
}

void cPathFind::cancel() {
    mIsPending = 0;
    mState = StateIdle;
    if (sPathFind::spInstance)
        sPathFind::spInstance->removeSearch(this);
}

bool cPathFind::getRoute(ZeArray& list) const {
    releaseList(list);
    u32 num = 0;
    const ListNode* entry = mpCurrent;
    for (; entry; entry = entry->mpParent) {
        ++num;
        if (entry->mpNode == mpStart)
            break;
    }
    // The chain ran out without meeting the present `mpStart`, as happens when `setNodes` changed
    // the start after the search.
    if (!entry)
        return false;
    list.setLength(num);
    if (list.getLength() != num) {
        releaseList(list);
        return false;
    }
    entry = mpCurrent;
    // Parents lead back to the start, so the list is filled from its end: for C with parents B and
    // A, C goes to 2, B to 1 and A to 0.
    for (u32 i = num; i-- > 0; entry = entry->mpParent)
        list.set(i, entry->mpNode);
    return true;
}

cPathFind::ListNode* cPathFind::pick(u32* at) const {
    // Scores that are not below the largest float (infinities, NaN) are never picked.
    f32 best = kZeFloatMax;
    ListNode* found = nullptr;
    for (u32 i = 0; i < mOpenList.getLength(); ++i) {
        auto* entry = static_cast<ListNode*>(mOpenList.get(i));
        // Strictly below, so the earliest opened of equal scores wins; `expand` shifts the list to
        // keep that order.
        if (entry && entry->mScore < best) {
            best = entry->mScore;
            found = entry;
            *at = i;
        }
    }
    return found;
}

// Closes `entry` and opens its neighbours; those the filter refuses, that cannot be entered, cost more than
// `mCostLimit` or are already known are left out.
void cPathFind::expand(ListNode* entry, u32 at) {
    mCloseList.add(entry);
    const u32 num = mOpenList.getLength();
    for (u32 i = at; i + 1 < num; ++i)
        mOpenList.set(i, mOpenList.get(i + 1));
    mOpenList.setLength(num - 1);
    const cPathNode* node = entry->mpNode;
    for (u32 i = 0; i < node->mLinkNum; ++i) {
        cPathNode* neighbour = node->getLink(i);
        if (!neighbour)
            continue;
        // The filter is consulted only with a non-null argument; an argument without a filter
        // refuses every neighbour.
        if (mpFilterArg && (!mpFilter || !mpFilter(mpFilterArg, neighbour)))
            continue;
        if ((neighbour->mPointAttr & cPathPoint::PointAttrEnter) == 0 || mCostLimit < neighbour->mCost)
            continue;
        // A node is opened once per search, so the first path to reach it stays, even if a later
        // one costs less.
        if (isKnown(neighbour))
            continue;
        // A path cost of 10, a neighbour cost of 2 and a link length of 5 give 17.
        addEntry(neighbour, entry, entry->mPathCost + neighbour->mCost + node->getLinkLength(i));
    }
}

void cPathFind::addEntry(cPathNode* node, ListNode* parent, f32 pathCost) {
    auto* entry = new ListNode;
    if (!entry)
        return;
    const u32 pooled = mNodePool.getLength();
    mNodePool.add(entry);
    // A failed add shows only as an unchanged length; the pool has not taken the entry, so it is
    // deleted here.
    if (mNodePool.getLength() == pooled) {
        delete entry;
        return;
    }
    // A node the set cannot take is left out, as when its entry cannot be made.
    if (!remember(node))
        return;
    entry->mpNode = node;
    entry->mpParent = parent;
    if (parent) {
        entry->mPathCost = pathCost;
        entry->mDist = length(node->mPos - mpGoal->mPos);
        entry->mScore = entry->mPathCost + entry->mDist;
    }
    mOpenList.add(entry);
}

cPathFind::Step cPathFind::run(bool isBounded, u32 budget) {
    for (;;) {
        u32 at = 0;
        ListNode* entry = pick(&at);
        if (!entry)
            return Step::Exhausted;
        mpCurrent = entry;
        // Tested before the budget, so reaching the goal costs none of it.
        if (entry->mpNode == mpGoal)
            return Step::Found;
        if (isBounded) {
            // The picked entry has not been expanded and is still in the open list, so the next
            // update picks it again.
            if (budget == 0)
                return Step::Going;
            --budget;
        }
        expand(entry, at);
    }
}

void cPathFind::finish(bool isFound) {
    mIsFound = isFound ? 1 : 0;
    mState = StateFinished;
    // Only expansion needs the known set; the pool stays for `getRoute`.
    freeKnown();
    if (mpCallbackArg && mpCallback)
        mpCallback(mpCallbackArg);
}

void cPathFind::clearLists() {
    mNodePool.clear();
    releaseList(mOpenList);
    releaseList(mCloseList);
    freeKnown();
}

bool cPathFind::isKnown(const cPathNode* node) const {
    if (mKnownCapacity == 0)
        return false;
    // Probing ends because the set is at most half full, which guarantees an empty slot.
    for (u32 slot = slotOf(node, mKnownCapacity);; slot = (slot + 1) & (mKnownCapacity - 1)) {
        if (mppKnown[slot] == node)
            return true;
        if (!mppKnown[slot])
            return false;
    }
}

// The known nodes are an open-addressed set kept at most half full; it doubles as it grows.
bool cPathFind::remember(const cPathNode* node) {
    // The first 64 slots take 32 nodes; the 33rd needs 66 and doubles the table. The node must not
    // be known yet, since no duplicate check is made. If the allocation fails, the old table stays
    // usable.
    if ((mKnownNum + 1) * 2 > mKnownCapacity) {
        const u32 capacity = mKnownCapacity ? mKnownCapacity * 2 : kKnownFirstCapacity;
        const size_t bytes = size_t(capacity) * sizeof(const cPathNode*);
        auto** known = static_cast<const cPathNode**>(zeAlloc(ZeHeapSlot::Unit, bytes, 16));
        if (!known)
            return false;
        std::memset(static_cast<void*>(known), 0, bytes);
        // Slots depend on the capacity, so each node is placed anew rather than copied across.
        for (u32 i = 0; i < mKnownCapacity; ++i) {
            if (mppKnown[i]) {
                u32 slot = slotOf(mppKnown[i], capacity);
                while (known[slot])
                    slot = (slot + 1) & (capacity - 1);
                known[slot] = mppKnown[i];
            }
        }
        zeFree(mppKnown);
        mppKnown = known;
        mKnownCapacity = capacity;
    }
    u32 slot = slotOf(node, mKnownCapacity);
    while (mppKnown[slot])
        slot = (slot + 1) & (mKnownCapacity - 1);
    mppKnown[slot] = node;
    ++mKnownNum;
    return true;
}

void cPathFind::freeKnown() {
    zeFreeAndClear(mppKnown);
    mKnownCapacity = 0;
    mKnownNum = 0;
}
