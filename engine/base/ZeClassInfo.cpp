/*
 * Keeps the class records in a tree of parents and children and in two hash tables, one by id and
 * one by class key address. registerClass links a record into these while static initialisers run,
 * and the lookups then follow the links. The top record and the tables are constant-initialised,
 * so they are ready whichever source file registers first. An id given as 0 is replaced by
 * hashName, which combines one generator output per character.
 */
#include "ZeClassInfo.h"

#include "ZeObject.h"
#include "ZeRandom.h"

#include <cstring>

constinit ZeClassInfo ZeClassInfo::sTop{nullptr, nullptr, 0, 0, 0};

namespace {

constinit ZeClassInfo* sBuckets[ZeClassInfo::kBucketNum] = {};
constinit ZeClassInfo* sKeyBuckets[ZeClassInfo::kBucketNum] = {};

// The shift keeps the top 8 bits of the product, an index from 0 to 255 that matches kBucketNum.
u32 keyBucket(const char* key) {
    return u32((u64(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> 56);
}

// Linear congruence of the 1998 seeding advanced by `steps`: x -> mul * x + add.
struct LcgJump {
    u32 mMul = 1;
    u32 mAdd = 0;
};

// Folds the steps into one multiply and one add: two steps give mMul = 69069 * 69069 and mAdd =
// 69070, both modulo 2^32.
constexpr LcgJump lcgJump(u32 steps) {
    LcgJump jump;
    for (u32 i = 0; i < steps; ++i) {
        jump.mMul *= 69069u;
        jump.mAdd = jump.mAdd * 69069u + 1u;
    }
    return jump;
}

constexpr u32 lcgAt(const LcgJump& jump, u32 seed) { return jump.mMul * seed + jump.mAdd; }

constexpr LcgJump kJump1 = lcgJump(1);
constexpr LcgJump kJump2 = lcgJump(2);
constexpr LcgJump kJump3 = lcgJump(3);
constexpr LcgJump kJump794 = lcgJump(794);
constexpr LcgJump kJump795 = lcgJump(795);

// First output of a generator freshly seeded with `seed`. After the twist, state word 0 depends only on
// the seeded words 0, 1 and 397, so those three are built straight from the congruence.
u32 firstOutput(u32 seed) {
    // Word n joins the high halves of steps 2n and 2n + 1, which is why word 397 needs steps 794
    // and 795.
    const u32 word0 = (seed & 0xFFFF0000u) | (lcgAt(kJump1, seed) >> 16);
    const u32 word1 = (lcgAt(kJump2, seed) & 0xFFFF0000u) | (lcgAt(kJump3, seed) >> 16);
    const u32 word397 = (lcgAt(kJump794, seed) & 0xFFFF0000u) | (lcgAt(kJump795, seed) >> 16);
    const u32 y = (word0 & 0x80000000u) | (word1 & 0x7FFFFFFFu);
    return ZeRandom::temper(word397 ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u));
}

// Name comparison in C-string order; the top record has no name.
int compareNames(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : ""); }

}  // namespace

// The parent need not be registered yet, since just its child link is used here. A record must be
// registered once only: a second call would reset mpNext and lose the siblings behind it.
void ZeClassInfo::registerClass() {
    if (mId == 0)
        mId = hashName(mpName);
    if (!mpParent)
        mpParent = &sTop;

    mpNext = nullptr;
    if (!mpParent->mpChild) {
        mpParent->mpChild = this;
    } else {
        ZeClassInfo* last = mpParent->mpChild;
        while (last->mpNext)
            last = last->mpNext;
        last->mpNext = this;
    }

    // Appending keeps registration order within a bucket, so findById returns the earliest of
    // several equal ids.
    ZeClassInfo** link = &sBuckets[mId & 0xFF];
    while (*link)
        link = &(*link)->mpNextBucket;
    *link = this;

    if (mpKey) {
        ZeClassInfo** keyLink = &sKeyBuckets[keyBucket(mpKey)];
        while (*keyLink)
            keyLink = &(*keyLink)->mpNextKeyBucket;
        *keyLink = this;
    }
}

ZeClassInfo* ZeClassInfo::findByName(const char* name, const ZeClassInfo* start) {
    if (!name || !start)
        return nullptr;
    if (start->mpName && std::strcmp(start->mpName, name) == 0)
        return const_cast<ZeClassInfo*>(start);
    return start->findChild(name);
}

// Searches depth first: a child's whole subtree comes before its next sibling.
ZeClassInfo* ZeClassInfo::findChild(const char* name) const {
    for (ZeClassInfo* child = mpChild; child; child = child->mpNext) {
        if (child->mpName && std::strcmp(child->mpName, name) == 0)
            return child;
        if (ZeClassInfo* found = child->findChild(name))
            return found;
    }
    return nullptr;
}

ZeClassInfo* ZeClassInfo::findById(u32 id) {
    for (ZeClassInfo* record = sBuckets[id & 0xFF]; record; record = record->mpNextBucket) {
        if (record->mId == id)
            return record;
    }
    return nullptr;
}

ZeClassInfo* ZeClassInfo::findByKey(const char* key) {
    if (!key)
        return nullptr;
    for (ZeClassInfo* record = sKeyBuckets[keyBucket(key)]; record; record = record->mpNextKeyBucket) {
        if (record->mpKey == key)
            return record;
    }
    return nullptr;
}

// Each character is paired with the one after it, the last with the terminating zero. In "Ze" the
// first pair gives the seed (58 << 6) | 69 = 3781. The top bit is cleared at the end, so ids fit
// in 31 bits.
u32 ZeClassInfo::hashName(const char* name) {
    if (!name)
        return 0;
    u32 hash = 0;
    for (const char* c = name; *c; ++c) {
        const s32 current = static_cast<s8>(c[0]);
        const s32 following = static_cast<s8>(c[1]);
        const u32 seed = (static_cast<u32>(current - 32) << 6) | static_cast<u32>(following - 32);
        hash ^= firstOutput(seed);
    }
    return hash & 0x7FFFFFFFu;
}

void ZeClassInfo::sortChildren() {
    ZeClassInfo* sorted = nullptr;
    ZeClassInfo** tail = &sorted;
    while (mpChild) {
        // The first smallest name wins, so equal names keep their order.
        ZeClassInfo** smallest = &mpChild;
        // Walks the links rather than the records, so the chosen record can be cut out without
        // knowing its predecessor.
        for (ZeClassInfo** link = &mpChild->mpNext; *link; link = &(*link)->mpNext) {
            if (compareNames((*link)->mpName, (*smallest)->mpName) < 0)
                smallest = link;
        }
        ZeClassInfo* taken = *smallest;
        *smallest = taken->mpNext;
        taken->mpNext = nullptr;
        *tail = taken;
        tail = &taken->mpNext;
    }
    mpChild = sorted;
    for (ZeClassInfo* child = mpChild; child; child = child->mpNext)
        child->sortChildren();
}

bool ZeClassInfo::isKindOf(const ZeObject* object, const ZeClassInfo* record) {
    return object && object->getClassInfo()->derivesFrom(record);
}

bool ZeClassInfo::derivesFrom(const ZeClassInfo* record) const {
    if (!record)
        return false;
    for (const ZeClassInfo* info = this; info; info = info->mpParent) {
        // Compares the addresses of the names, not their text. The walk ends at the nameless top
        // record, so every registered class also derives from that one.
        if (info->mpName == record->mpName)
            return true;
    }
    return false;
}

ZeObject* ZeClassInfo::dynamicCast(ZeObject* object, const ZeClassInfo* record) {
    return isKindOf(object, record) ? object : nullptr;
}
