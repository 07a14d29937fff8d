#include "ZeHeapIndex.h"

#include "ZeAllocator.h"
#include "ZeOs.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <emmintrin.h>

namespace {

constexpr u32 kFirstBytes = 8192;  // the first reservation of each pool

// A page's arrays are four 16-byte lanes of four entries. Tails and sizes stay below 2^31, so the lanes
// compare as signed numbers.
__m128i lanes(const u32* array, u32 k) { return _mm_load_si128(reinterpret_cast<const __m128i*>(array) + k); }

void setLanes(u32* array, u32 k, __m128i value) {
    _mm_store_si128(reinterpret_cast<__m128i*>(array) + k, value);
}

/// Lanes whose entry number (4k to 4k + 3) is above `at`.
__m128i entriesAbove(u32 k, u32 at) {
    return _mm_cmpgt_epi32(_mm_setr_epi32(s32(4 * k), s32(4 * k + 1), s32(4 * k + 2), s32(4 * k + 3)),
                           _mm_set1_epi32(s32(at)));
}

__m128i choose(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

/// Entries from `at` on move one place up, without a branch or a call; entry `at` keeps its value.
void openAt(u32* array, u32 at) {
    __m128i below = _mm_setzero_si128();
    for (u32 k = 0; k < 4; ++k) {
        const __m128i value = lanes(array, k);
        const __m128i up = _mm_or_si128(_mm_slli_si128(value, 4), _mm_srli_si128(below, 12));
        setLanes(array, k, choose(entriesAbove(k, at), up, value));
        below = value;
    }
}

/// Entries above `at` move one place down; the last entry becomes `fill`.
void closeAt(u32* array, u32 at, u32 fill) {
    const __m128i last = _mm_set1_epi32(s32(fill));
    for (u32 k = 0; k < 4; ++k) {
        const __m128i value = lanes(array, k);
        const __m128i next = k < 3 ? lanes(array, k + 1) : last;
        const __m128i down = _mm_or_si128(_mm_srli_si128(value, 4), _mm_slli_si128(next, 12));
        setLanes(array, k, choose(entriesAbove(k, at - 1), down, value));
    }
}

}  // namespace

ZeHeapIndex::~ZeHeapIndex() { turnOff(); }

void ZeHeapIndex::reset(u8* region, u32 size) {
    turnOff();
    mpRegion = region;
    mIsOn = true;
    mByteLimit = size / 8;
    mQueueMask = 0;
    mSeq = 0;
    for (u32 cls = 0; cls < kClassNum; ++cls) {
        mRoot[cls] = kNil;
        mDepth[cls] = 0;
    }
}

void ZeHeapIndex::turnOff() {
    mIsOn = false;
    release(mNodes);
    release(mPages);
    mBytes = 0;
}

template <class T>
void ZeHeapIndex::release(Pool<T>& pool) {
    if (pool.mpItem) {
        ZeScopedLock lock(ZeAllocator::listLock());
        zeOsRelease(pool.mpItem);
    }
    pool = Pool<T>();
}

template <class T>
bool ZeHeapIndex::enlarge(Pool<T>& pool) {
    // Twice the records, the first one staying unused so that kNil never names a record.
    const u32 max = std::max<u32>(pool.mMax * 2, kFirstBytes / sizeof(T));
    const u64 bytes = mBytes + u64(max - pool.mMax) * sizeof(T);
    T* items = nullptr;
    if (bytes <= mByteLimit) {
        ZeScopedLock lock(ZeAllocator::listLock());
        items = static_cast<T*>(zeOsCommit(size_t(max) * sizeof(T)));
    }
    if (!items) {
        turnOff();
        return false;
    }
    if (pool.mpItem) {
        std::memcpy(static_cast<void*>(items), pool.mpItem, size_t(pool.mMax) * sizeof(T));
        ZeScopedLock lock(ZeAllocator::listLock());
        zeOsRelease(pool.mpItem);
    }
    for (u32 ref = max; ref-- > std::max<u32>(pool.mMax, 1);) {
        std::memcpy(static_cast<void*>(&items[ref]), &pool.mFree, sizeof(u32));
        pool.mFree = ref;
    }
    pool.mpItem = items;
    pool.mMax = max;
    mBytes = bytes;
    return true;
}

template bool ZeHeapIndex::enlarge(Pool<Node>& pool);
template bool ZeHeapIndex::enlarge(Pool<Page>& pool);

void ZeHeapIndex::grow(u32 tail, u32 freeUnits) {
    mFound = kNil;
    if (!mIsOn)
        return;
    Path path;
    Page& leaf = mPages.mpItem[descend(sizeClass(freeUnits), tail, path)];
    leaf.mFree[below(leaf, tail)] = freeUnits;
    // Only maxima rise, and none above one that already holds the new size.
    for (u32 level = path.mDepth; level-- > 0;) {
        u32& largestBelow = mPages.mpItem[path.mPage[level]].mFree[path.mSlot[level]];
        if (largestBelow >= freeUnits)
            break;
        largestBelow = freeUnits;
    }
}

void ZeHeapIndex::move(u32 from, u32 to, u32 block, u32 freeUnits) {
    mFound = kNil;
    if (!mIsOn)
        return;
    const u32 cls = sizeClass(freeUnits);
    erase(cls, from);
    insert(cls, to, block, freeUnits);
}

u32 ZeHeapIndex::findInTree(u32 cls, u32 units) const {
    u32 ref = mRoot[cls];
    if (ref == kNil)
        return kNull;
    // The first entry whose tail, or largest tail below, holds the request, page by page downwards.
    for (u32 level = 0;; ++level) {
        const Page& page = mPages.mpItem[ref];
        const u32 fits = fitting(page, units);
        if (!fits)
            return kNull;
        ref = page.mValue[std::countr_zero(fits)];
        if (level == mDepth[cls])
            return ref;
    }
}

u32 ZeHeapIndex::below(const Page& page, u32 key) {
    // Each lane counts its entries below the key (a true comparison is -1); then the lanes are summed.
    const __m128i bound = _mm_set1_epi32(s32(key));
    __m128i count = _mm_setzero_si128();
    for (u32 k = 0; k < 4; ++k)
        count = _mm_sub_epi32(count, _mm_cmplt_epi32(lanes(page.mKey, k), bound));
    count = _mm_add_epi32(count, _mm_srli_si128(count, 8));
    count = _mm_add_epi32(count, _mm_srli_si128(count, 4));
    return u32(_mm_cvtsi128_si32(count));
}

u32 ZeHeapIndex::fitting(const Page& page, u32 units) {
    const __m128i least = _mm_set1_epi32(s32(units - 1));
    u32 mask = 0;
    for (u32 k = 0; k < 4; ++k)
        mask |= u32(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(lanes(page.mFree, k), least))))
                << (4 * k);
    return mask;
}

u32 ZeHeapIndex::largest(const Page& page) {
    u32 value = 0;
    for (u32 i = 0; i < kFan; ++i)
        value = std::max(value, page.mFree[i]);
    return value;
}

u32 ZeHeapIndex::descend(u32 cls, u32 tail, Path& path) const {
    path.mDepth = mDepth[cls];
    u32 ref = mRoot[cls];
    for (u32 level = 0; level < path.mDepth; ++level) {
        // The last child whose lower bound is not above the tail; the first child takes everything below
        // the second, whatever its own key says.
        const Page& page = mPages.mpItem[ref];
        const u32 slot = below(page, tail + 1) - (page.mKey[0] <= tail);
        path.mPage[level] = ref;
        path.mSlot[level] = slot;
        ref = page.mValue[slot];
    }
    return ref;
}

u32 ZeHeapIndex::newPage(bool isLeaf) {
    const u32 ref = take(mPages);
    if (ref == kNil)
        return kNil;
    Page& page = mPages.mpItem[ref];
    std::fill(page.mKey, page.mKey + kFan, kNoKey);
    std::fill(page.mFree, page.mFree + kFan, 0u);
    std::fill(page.mValue, page.mValue + kFan, kNil);
    page.mCount = 0;
    page.mIsLeaf = isLeaf;
    page.mLeafLink[0] = kNil;
    page.mLeafLink[1] = kNil;
    return ref;
}

u32 ZeHeapIndex::insert(u32 cls, u32 tail, u32 block, u32 freeUnits) {
    u32& root = mRoot[cls];
    if (root == kNil) {
        const u32 leaf = newPage(true);
        if (leaf == kNil)
            return kNull;
        put(leaf, 0, tail, freeUnits, block);
        root = leaf;
        return kNull;
    }
    Path path;
    const u32 leafRef = descend(cls, tail, path);
    // Entries in address order: the tail goes after every tail below it.
    const Page& leaf = mPages.mpItem[leafRef];
    const u32 at = below(leaf, tail);
    u32 before = kNull;
    if (at > 0) {
        before = leaf.mValue[at - 1];
    } else if (leaf.mLeafLink[0] != kNil) {
        const Page& previous = mPages.mpItem[leaf.mLeafLink[0]];
        before = previous.mValue[previous.mCount - 1];
    }

    u32 split = put(leafRef, at, tail, freeUnits, block);
    // Upwards: a split page's new right half joins the parent after it, both halves with their largest
    // tails; an unsplit page's largest tail can only have risen to the new one.
    u32 child = leafRef;
    for (u32 level = path.mDepth; level-- > 0 && mIsOn;) {
        const u32 parent = path.mPage[level];
        const u32 slot = path.mSlot[level];
        if (split == kNil) {
            u32& largestBelow = mPages.mpItem[parent].mFree[slot];
            if (largestBelow >= freeUnits)
                break;
            largestBelow = freeUnits;
        } else {
            mPages.mpItem[parent].mFree[slot] = largest(mPages.mpItem[child]);
            const Page& right = mPages.mpItem[split];
            split = put(parent, slot + 1, right.mKey[0], largest(right), split);
        }
        child = parent;
    }
    if (split != kNil && mIsOn) {
        // The root split: a new root above both halves. Pages are not merged when they thin out, so the
        // depth has a limit of its own.
        const u32 top = mDepth[cls] + 1 < kDepthMax ? newPage(false) : kNil;
        if (top == kNil) {
            turnOff();
            return kNull;
        }
        put(top, 0, 0, largest(mPages.mpItem[root]), root);
        const Page& right = mPages.mpItem[split];
        put(top, 1, right.mKey[0], largest(right), split);
        root = top;
        ++mDepth[cls];
    }
    return mIsOn ? before : kNull;
}

u32 ZeHeapIndex::put(u32 pageRef, u32 at, u32 key, u32 free, u32 value) {
    u32 split = kNil;
    if (mPages.mpItem[pageRef].mCount == kFan) {
        split = newPage(mPages.mpItem[pageRef].mIsLeaf != 0);
        if (split == kNil)
            return kNil;
        // The upper half moves to a new page to the right.
        Page& page = mPages.mpItem[pageRef];
        Page& right = mPages.mpItem[split];
        constexpr u32 kHalf = kFan / 2;
        std::memcpy(right.mKey, page.mKey + kHalf, sizeof(u32) * kHalf);
        std::memcpy(right.mFree, page.mFree + kHalf, sizeof(u32) * kHalf);
        std::memcpy(right.mValue, page.mValue + kHalf, sizeof(u32) * kHalf);
        std::fill(page.mKey + kHalf, page.mKey + kFan, kNoKey);
        std::fill(page.mFree + kHalf, page.mFree + kFan, 0u);
        right.mCount = kHalf;
        page.mCount = kHalf;
        if (page.mIsLeaf) {
            right.mLeafLink[0] = pageRef;
            right.mLeafLink[1] = page.mLeafLink[1];
            if (page.mLeafLink[1] != kNil)
                mPages.mpItem[page.mLeafLink[1]].mLeafLink[0] = split;
            page.mLeafLink[1] = split;
        }
        if (at > kHalf) {
            pageRef = split;
            at -= kHalf;
        }
    }
    Page& page = mPages.mpItem[pageRef];
    openAt(page.mKey, at);
    openAt(page.mFree, at);
    openAt(page.mValue, at);
    page.mKey[at] = key;
    page.mFree[at] = free;
    page.mValue[at] = value;
    ++page.mCount;
    return split;
}

void ZeHeapIndex::erase(u32 cls, u32 tail) {
    u32& root = mRoot[cls];
    Path path;
    u32 ref = descend(cls, tail, path);
    Page* page = &mPages.mpItem[ref];
    cut(*page, below(*page, tail));
    if (page->mCount == 0) {
        // An empty leaf leaves the chain of leaves, then its parent, which may empty in turn.
        if (page->mLeafLink[0] != kNil)
            mPages.mpItem[page->mLeafLink[0]].mLeafLink[1] = page->mLeafLink[1];
        if (page->mLeafLink[1] != kNil)
            mPages.mpItem[page->mLeafLink[1]].mLeafLink[0] = page->mLeafLink[0];
        while (page->mCount == 0) {
            give(mPages, ref);
            if (path.mDepth == 0) {
                root = kNil;
                mDepth[cls] = 0;
                return;
            }
            --path.mDepth;
            ref = path.mPage[path.mDepth];
            page = &mPages.mpItem[ref];
            cut(*page, path.mSlot[path.mDepth]);
        }
    }
    // Largest tails upwards, until one stays as it was.
    for (u32 level = path.mDepth; level-- > 0;) {
        u32& largestBelow = mPages.mpItem[path.mPage[level]].mFree[path.mSlot[level]];
        const u32 value = largest(*page);
        if (largestBelow == value)
            break;
        largestBelow = value;
        page = &mPages.mpItem[path.mPage[level]];
    }
    // A root with one child gives way to it.
    while (!mPages.mpItem[root].mIsLeaf && mPages.mpItem[root].mCount == 1) {
        const u32 child = mPages.mpItem[root].mValue[0];
        give(mPages, root);
        root = child;
        --mDepth[cls];
    }
}

void ZeHeapIndex::cut(Page& page, u32 at) {
    closeAt(page.mKey, at, kNoKey);
    closeAt(page.mFree, at, 0);
    closeAt(page.mValue, at, kNil);
    --page.mCount;
}
