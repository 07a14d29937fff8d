/*
 * Tests ZeHeapAllocator, which keeps its region as a chain of blocks, each owning the free space
 * directly behind it, and sorts these free tails into lists by size class. The first tests check
 * sizes, padding, alignment, list order and exhaustion on small cases, mostly ending with the
 * whole region back in one tail. The last two use Replay, which sends each request both to the
 * heap and to ReferenceHeap, a plain model of the same placement rules, and compares addresses and
 * free lists. Random numbers come from fixed seeds, so a failing run can be repeated.
 */
#include "ZeHeapAllocator.h"
#include "ZeRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <vector>

namespace {

// 1 MB is 65,536 units of 16 bytes. Less the 2 units of the first block that leaves a tail of
// 65,534, which falls in class 15.
constexpr u32 kRegion = 0x100000;

// A copy of the tail size at the time of the walk. The pointer refers into the heap's region, so
// it is only good until that block is freed.
struct FreeTail {
    const ZeHeapAllocator::Block* mpBlock;
    u32 mFreeUnits;
};

// Keeps the order of the heap's own walk, which the tests on list order depend on.
std::vector<FreeTail> freeList(const ZeHeapAllocator& heap) {
    std::vector<FreeTail> tails;
    heap.forEachFree([&](const ZeHeapAllocator::Block* block) {
        tails.push_back({block, block->mFreeUnits});
    });
    return tails;
}

// The state of a heap with nothing allocated: the first block owns everything behind its own 32
// bytes. A block that was not merged back on free would show up as a second tail, a smaller one or
// a used size above 0.
void expectOneTailSpanningTheRegion(const ZeHeapAllocator& heap, u32 regionSize) {
    const std::vector<FreeTail> tails = freeList(heap);
    ASSERT_EQ(tails.size(), 1u);
    EXPECT_EQ(tails[0].mpBlock, heap.first());
    EXPECT_EQ(tails[0].mFreeUnits, (regionSize - 32) / 16);
    EXPECT_EQ(heap.first()->mNext, 0xFFFFFFFFu);
    EXPECT_EQ(heap.getUsedSize(), 0u);
}

/// The heap's first-fit order done the plain way: every free list walked block by block, on addresses
/// only. The heap must hand out exactly the addresses this returns.
class ReferenceHeap {
public:
    // Begins like the heap, with one block of 2 units at the base that is never handed out. It
    // gives each later block a predecessor, so free() can always merge backwards.
    ReferenceHeap(uintptr_t base, u32 size) {
        mBlocks[base] = Block{base, 0, 0, 2, (size - 32) / 16};
        listInsert(base);
    }

    uintptr_t alloc(u32 size, u32 alignment) {
        // Room for the 32-byte header, the worst padding and the rounding up: a request of 0 bytes
        // at 16 takes 63 / 16 = 3 units, 100 bytes at 64 take 211 / 16 = 13. The sum is made in 64
        // bits so that sizes near 4 GB do not wrap.
        const u64 units = (u64(size) + alignment + 47) / 16;
        // Lower classes hold only tails that are too small. The starting class may hold some too,
        // as 33 and 63 units share class 5, hence the size check inside the loop.
        for (u32 cls = ZeHeapAllocator::sizeClass(u32(units)); cls < ZeHeapAllocator::kClassNum; ++cls) {
            for (uintptr_t ownerAt : mList[cls]) {
                Block& owner = mBlocks[ownerAt];
                if (owner.mFreeUnits < units)
                    continue;
                // The tail starts where the owner's units end, counted from its natural start and
                // not from its header, which padding may have moved up. With a natural start of 80
                // and an alignment of 64, (80 + 32 + 63) & ~63 puts the payload at 128 and the
                // header at 96. The mask needs an alignment that is a power of two.
                const uintptr_t natural = owner.mNatural + owner.mUnits * 16;
                const uintptr_t payload = (natural + 32 + alignment - 1) & ~uintptr_t(alignment - 1);
                const uintptr_t header = payload - 32;
                // The new block takes over the whole tail: what it does not use becomes its own,
                // and the owner is left with none. The old successor is read here, before
                // owner.mNext is overwritten.
                const Block block{natural, ownerAt, owner.mNext, u32(units), owner.mFreeUnits - u32(units)};
                if (owner.mNext)
                    mBlocks[owner.mNext].mPrev = header;
                owner.mNext = header;
                // This erases the element the loop stands on. That is allowed because the function
                // returns before the loop steps on, and ownerAt is a copy.
                listRemove(ownerAt);
                owner.mFreeUnits = 0;
                mBlocks[header] = block;
                // A block that fills its tail exactly has nothing to offer and is in no list.
                if (block.mFreeUnits)
                    listInsert(header);
                return payload;
            }
        }
        return 0;
    }

    void free(uintptr_t payload) {
        const uintptr_t header = payload - 32;
        // A copy, because the entry is erased before its last use is over.
        const Block block = mBlocks[header];
        Block& previous = mBlocks[block.mPrev];
        // Both blocks leave their lists before the sizes change, since the merged tail may belong
        // to another class. For a predecessor without a tail the call does nothing.
        listRemove(header);
        listRemove(block.mPrev);
        // The predecessor gains the block's units, padding included, and the tail behind them: 3
        // units with a tail of 5 add 8.
        previous.mFreeUnits += block.mUnits + block.mFreeUnits;
        previous.mNext = block.mNext;
        if (block.mNext)
            mBlocks[block.mNext].mPrev = block.mPrev;
        mBlocks.erase(header);
        listInsert(block.mPrev);
    }

    /// Every listed block in list order, with its free units.
    std::vector<std::pair<uintptr_t, u32>> freeList() const {
        std::vector<std::pair<uintptr_t, u32>> tails;
        for (const std::list<uintptr_t>& list : mList) {
            for (uintptr_t at : list)
                tails.emplace_back(at, mBlocks.at(at).mFreeUnits);
        }
        return tails;
    }

private:
    struct Block {
        // The start of the block before padding. The map key is the header address, which lies
        // higher when the alignment moved the header.
        uintptr_t mNatural;
        uintptr_t mPrev;  // 0: none
        uintptr_t mNext;
        u32 mUnits;
        u32 mFreeUnits;
        s32 mClass = -1;  // the list the block is in, -1 for none
        // Valid only while mClass is not -1. Iterators of std::list survive changes elsewhere in
        // the list, so a block can be taken out without a search.
        std::list<uintptr_t>::iterator mPlace{};
    };

    void listInsert(uintptr_t at) {
        Block& block = mBlocks[at];
        const u32 cls = ZeHeapAllocator::sizeClass(block.mFreeUnits);
        std::list<uintptr_t>& list = mList[cls];
        auto position = list.end();
        // From class 5 on, that is from 32 units, a list is kept in ascending address order,
        // searched from the back. Smaller tails simply join the end, so the oldest is used first.
        if (cls > 4) {
            while (position != list.begin() && *std::prev(position) > at)
                --position;
        }
        block.mClass = s32(cls);
        block.mPlace = list.insert(position, at);
    }

    void listRemove(uintptr_t at) {
        Block& block = mBlocks[at];
        // The class is tested and then cleared, so removing a block that is in no list is
        // harmless.
        if (block.mClass >= 0)
            mList[block.mClass].erase(block.mPlace);
        block.mClass = -1;
    }

    std::map<uintptr_t, Block> mBlocks;
    std::list<uintptr_t> mList[ZeHeapAllocator::kClassNum];
};

// Brings the heap's list into the form of ReferenceHeap::freeList, so the two can be compared with
// one ==.
std::vector<std::pair<uintptr_t, u32>> heapFreeList(const ZeHeapAllocator& heap) {
    std::vector<std::pair<uintptr_t, u32>> tails;
    for (const FreeTail& tail : freeList(heap))
        tails.emplace_back(reinterpret_cast<uintptr_t>(tail.mpBlock), tail.mFreeUnits);
    return tails;
}

}  // namespace

TEST(HeapAllocator, newHeapIsOneFreeTailAfterTheFirstBlock) {
    ZeHeapAllocator heap("Test", 3, kRegion);
    EXPECT_EQ(heap.getTotalSize(), kRegion);
    EXPECT_EQ(heap.first()->mUnits, 2u);
    expectOneTailSpanningTheRegion(heap, kRegion);
}

TEST(HeapAllocator, zeroByteRequestTakesThreeUnits) {
    ZeHeapAllocator heap("Test", 3, kRegion);
    void* block = heap.alloc(0, 16);
    // The null check comes first, since null would pass the alignment check below.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(heap.getUsedSize(), 48u);
    EXPECT_EQ(heap.getSize(block), 0u);
    EXPECT_EQ(ZeHeapAllocator::blockOf(block)->mUnits, 3u);
    heap.free(block);
    expectOneTailSpanningTheRegion(heap, kRegion);
}

TEST(HeapAllocator, getSizeGivesTheRequestedSize) {
    ZeHeapAllocator heap("Test", 3, kRegion);
    for (u32 size : {1u, 15u, 16u, 17u, 100u, 4096u, 65535u}) {
        void* block = heap.alloc(size, 16);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(heap.getSize(block), size) << size;
        // The alignment counts even when no padding is needed: 100 bytes give 163 / 16 = 10 units,
        // so 160 bytes are in use.
        EXPECT_EQ(heap.getUsedSize(), (size + 16 + 47) / 16 * 16) << size;
        heap.free(block);
    }
    EXPECT_EQ(heap.getSize(nullptr), 0u);
}

TEST(HeapAllocator, alignedRequestRecordsPaddingAndReturnsItOnFree) {
    ZeHeapAllocator heap("Test", 3, kRegion);
    // After a 3-unit block the free tail starts 80 bytes into the region: the header goes to 96 so
    // that the payload lands on 128.
    void* small = heap.alloc(0, 16);
    void* block = heap.alloc(100, 64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
    const ZeHeapAllocator::Block* header = ZeHeapAllocator::blockOf(block);
    EXPECT_EQ(header->mPadding, 16u);
    // 211 / 16 = 13 units, or 208 bytes, so with the small block 256 bytes are in use. The 16
    // bytes of padding are part of the 13 units.
    EXPECT_EQ(header->mUnits, (100u + 64 + 47) / 16);
    EXPECT_EQ(heap.getUsedSize(), 48u + header->mUnits * 16);
    heap.free(block);
    EXPECT_EQ(heap.getUsedSize(), 48u);
    heap.free(small);
    expectOneTailSpanningTheRegion(heap, kRegion);
}

TEST(HeapAllocator, sizeClassesFollowTheUnitCount) {
    struct Case {
        u32 units;
        u32 cls;
    };
    // The class is the position of the highest set bit, held at 16: 1023 gives 9, 1024 gives 10,
    // and everything from 65536 up shares the last class.
    const Case cases[] = {{1, 0},  {2, 1},    {3, 1},     {4, 2},      {31, 4},     {32, 5},
                          {33, 5}, {1023, 9}, {1024, 10}, {65535, 15}, {65536, 16}, {0xFFFFFFFF, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(ZeHeapAllocator::sizeClass(c.units), c.cls) << c.units;
}

TEST(HeapAllocator, largeRequestsComeFromClassSixteen) {
    ZeHeapAllocator heap("Test", 3, 0x2000000);
    // 1,048,576 bytes need (1,048,576 + 63) / 16 = 65,539 units, just past the bound of class 16.
    // The region is 32 MB so that its one tail is in that class too.
    void* big = heap.alloc(65536 * 16, 16);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(heap.getSize(big), 65536u * 16);
    heap.free(big);
    expectOneTailSpanningTheRegion(heap, 0x2000000);
}

TEST(HeapAllocator, freeingEveryBlockInAnyOrderLeavesOneTail) {
    struct Order {
        const char* name;
        u32 seed;
    };
    for (const Order& order : {Order{"forward", 0}, Order{"reverse", 1}, Order{"shuffled", 2}}) {
        SCOPED_TRACE(order.name);
        ZeHeapAllocator heap("Test", 3, kRegion);
        // The same seed for each order gives the same blocks, so only the order of freeing
        // differs.
        ZeRandom random(99);
        std::vector<void*> blocks;
        for (int i = 0; i < 300; ++i) {
            // One of 16, 32, 64 or 128. A block then takes at most 104 units, and 300 of them stay
            // below 500,000 bytes, so the 1 MB region cannot run out.
            const u32 alignment = 16u << (random.next() % 4);
            void* block = heap.alloc(random.next() % 1500, alignment);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
            blocks.push_back(block);
        }
        if (order.seed == 1)
            std::reverse(blocks.begin(), blocks.end());
        if (order.seed == 2) {
            ZeRandom shuffle(7);
            // Swaps each place with a random one at or below it, stopping at 1 because place 0 has
            // nothing left to swap with.
            for (size_t i = blocks.size() - 1; i > 0; --i)
                std::swap(blocks[i], blocks[shuffle.next() % (i + 1)]);
        }
        for (void* block : blocks)
            heap.free(block);
        expectOneTailSpanningTheRegion(heap, kRegion);
    }
}

TEST(HeapAllocator, blocksNeverOverlapAndKeepTheirContents) {
    ZeHeapAllocator heap("Test", 3, kRegion);
    ZeRandom random(3);
    std::vector<std::pair<u8*, u32>> live;
    for (int step = 0; step < 4000; ++step) {
        // Once blocks are live, about one step in three frees a random one, so allocations meet
        // tails left in the middle of the region.
        if (!live.empty() && random.next() % 3 == 0) {
            const size_t index = random.next() % live.size();
            for (u32 i = 0; i < live[index].second; ++i)
                ASSERT_EQ(live[index].first[i], u8(reinterpret_cast<uintptr_t>(live[index].first) + i));
            heap.free(live[index].first);
            live.erase(live.begin() + index);
            continue;
        }
        const u32 size = random.next() % 700;
        u8* block = static_cast<u8*>(heap.alloc(size, 16u << (random.next() % 3)));
        // Running full is allowed here, and the step is just skipped.
        if (!block)
            continue;
        for (u32 i = 0; i < size; ++i)
            block[i] = u8(reinterpret_cast<uintptr_t>(block) + i);
        live.emplace_back(block, size);
    }
    for (auto& [block, size] : live)
        heap.free(block);
    expectOneTailSpanningTheRegion(heap, kRegion);
}

TEST(HeapAllocator, smallTailsQueueOldestFirstAndLargeTailsByAddress) {
    ZeHeapAllocator heap("Test", 3, kRegion);
    // Blocks a..f in address order; freeing b, d and f gives a, c and e tails of 4 units (class 2);
    // the last block keeps the region's big tail.
    void* blocks[6];
    for (void*& block : blocks)
        block = heap.alloc(16, 16);
    // Freeing d gives its space to c, and freeing b then gives its space to a. c therefore stands
    // before a, although a has the lower address. The big tail of f comes last because its class
    // is higher.
    heap.free(blocks[3]);
    heap.free(blocks[1]);
    std::vector<FreeTail> tails = freeList(heap);
    ASSERT_EQ(tails.size(), 3u);
    EXPECT_EQ(tails[0].mpBlock, ZeHeapAllocator::blockOf(blocks[2]));  // freed first
    EXPECT_EQ(tails[1].mpBlock, ZeHeapAllocator::blockOf(blocks[0]));
    EXPECT_EQ(tails[2].mpBlock, ZeHeapAllocator::blockOf(blocks[5]));

    // Tails of class 6 (64..127 units) are kept in ascending address order.
    ZeHeapAllocator large("Large", 3, kRegion);
    void* big[6];
    for (void*& block : big)
        block = large.alloc(1200, 16);  // 78 units each
    // The higher block goes first here as well, but now the list must come out by address, with
    // big[0] before big[3].
    large.free(big[4]);
    large.free(big[1]);
    tails = freeList(large);
    ASSERT_EQ(tails.size(), 3u);
    EXPECT_EQ(tails[0].mpBlock, ZeHeapAllocator::blockOf(big[0]));
    EXPECT_EQ(tails[1].mpBlock, ZeHeapAllocator::blockOf(big[3]));
    EXPECT_EQ(tails[2].mpBlock, ZeHeapAllocator::blockOf(big[5]));
}

TEST(HeapAllocator, exhaustedHeapReturnsNullAndStaysUsable) {
    ZeHeapAllocator heap("Test", 3, 0x1000);
    std::vector<void*> blocks;
    // Each block takes 263 / 16 = 16 units of the 254 available, so 15 blocks fit and a tail of 14
    // units is left.
    while (void* block = heap.alloc(200, 16))
        blocks.push_back(block);
    EXPECT_FALSE(blocks.empty());
    EXPECT_EQ(heap.alloc(200, 16), nullptr);
    // In 32 bits the sum would wrap to 47, or 2 units, which the tail of 14 could seem to satisfy.
    EXPECT_EQ(heap.alloc(0xFFFFFFF0u, 16), nullptr);  // would wrap the unit count
    EXPECT_EQ(heap.alloc(0x2000, 16), nullptr);
    // Its 16 units become the tail of blocks[0], the only one large enough, so the next request
    // must land on the same address.
    heap.free(blocks[1]);
    void* again = heap.alloc(200, 16);
    EXPECT_EQ(again, blocks[1]);
    blocks[1] = again;
    for (void* block : blocks)
        heap.free(block);
    expectOneTailSpanningTheRegion(heap, 0x1000);
}

TEST(HeapAllocator, freeingNullIsIgnoredEverywhere) {
    ZeHeapAllocator heap("Test", 3, kRegion);
    heap.free(nullptr);
    zeFree(nullptr);
    expectOneTailSpanningTheRegion(heap, kRegion);
}

TEST(HeapAllocator, zeroFillAttributeClearsNewBlocks) {
    ZeHeapAllocator heap("Test", 3, kRegion);
    u8* dirty = static_cast<u8*>(heap.alloc(256, 16));
    std::fill(dirty, dirty + 256, u8(0xCD));
    heap.free(dirty);
    heap.setAttr(heap.getAttr() | ZeAllocator::AttrZeroFill);
    u8* clean = static_cast<u8*>(heap.alloc(256, 16));
    // The check for zeros means something only if the block lies on the memory filled with 0xCD
    // before.
    ASSERT_EQ(clean, dirty);
    EXPECT_TRUE(std::all_of(clean, clean + 256, [](u8 byte) { return byte == 0; }));
    heap.free(clean);
}

TEST(HeapAllocator, heapWithoutRegionHandsOutNothing) {
    ZeHeapAllocator typed("NoRegion", 7, kRegion);
    // The size given to the constructor does not help: without a region each request fails, and
    // the caller gets null.
    EXPECT_EQ(typed.alloc(16, 16), nullptr);
    ZeHeapAllocator factory;
    EXPECT_EQ(factory.alloc(16, 16), nullptr);
    EXPECT_EQ(factory.getCalledNo(), 0u);
}

TEST(HeapAllocator, zeFreeFindsTheOwningHeapAfterTheSlotsChange) {
    ZeHeapAllocator heap("Test", 3, kRegion);
    zeSetSlot(ZeHeapSlot::Default, &heap);
    int* fromHeap = new int(5);
    // With an empty slot, new takes its memory from elsewhere. The slot is then switched before
    // each delete, so that each pointer is freed while the slot names the wrong source. The owner
    // has to be found from the address.
    zeSetSlot(ZeHeapSlot::Default, nullptr);
    int* fromSystem = new int(6);
    EXPECT_TRUE(heap.ownsRegion(fromHeap));
    EXPECT_FALSE(heap.ownsRegion(fromSystem));
    zeSetSlot(ZeHeapSlot::Default, &heap);
    delete fromSystem;
    zeSetSlot(ZeHeapSlot::Default, nullptr);
    delete fromHeap;
    expectOneTailSpanningTheRegion(heap, kRegion);
}

namespace {

/// A heap and the plain walk side by side: every request goes to both and must get the same address.
class Replay {
public:
    // The model starts at the address of the heap's first block, so the results can be compared as
    // they are, without converting offsets.
    explicit Replay(u32 size)
        : mHeap("Test", 3, size), mReference(reinterpret_cast<uintptr_t>(mHeap.first()), size) {}

    void* alloc(u32 size, u32 alignment, u32 step) {
        void* block = mHeap.alloc(size, alignment);
        // A refusal must match too: null from the heap equals the 0 of the model. Such a result is
        // not put into mLive.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block), mReference.alloc(size, alignment))
            << "step " << step << ": " << size << " bytes aligned to " << alignment;
        if (block)
            mLive.push_back(block);
        return block;
    }
    void free(size_t index) {
        mHeap.free(mLive[index]);
        mReference.free(reinterpret_cast<uintptr_t>(mLive[index]));
        // The last block fills the gap, so the order of mLive changes with each free that is not
        // at the end.
        mLive[index] = mLive.back();
        mLive.pop_back();
    }
    /// Phases that mostly allocate and mostly free leave tails of every class, from a few units to the
    /// largest, in both the arrival-ordered and the address-ordered classes.
    void run(ZeRandom& random, u32 steps) {
        // Stops at the first failure, because once the two have drifted apart each later step
        // would fail as well.
        for (u32 step = 0; step < steps && !::testing::Test::HasFailure(); ++step) {
            // Steps 0 to 4999 free in 35 of 100 cases, the next 5000 in 70, and so on in turn.
            const u32 freeShare = (step / 5000) % 2 ? 70 : 35;
            if (!mLive.empty() && random.next() % 100 < freeShare) {
                free(random.next() % mLive.size());
                continue;
            }
            const u32 roll = random.next() % 100;
            // Of 100 requests about 60 are below 400 bytes, 30 below 6,000, 9 below 120,000, and
            // one is between 1 MB and 1.5 MB.
            const u32 size = roll < 60   ? random.next() % 400
                             : roll < 90 ? random.next() % 6000
                             : roll < 99 ? random.next() % 120000
                                         : 0x100000 + random.next() % 0x80000;
            // Three in four use an alignment of 16. The others use a power of two from 1 to 4096,
            // so values below the unit size occur too.
            alloc(size, random.next() % 4 ? 16 : 1u << (random.next() % 13), step);
            // Steps that free have left the loop body already, so the lists are compared only when
            // such a step allocates.
            if (step % 1000 == 0) {
                ASSERT_EQ(heapFreeList(mHeap), mReference.freeList()) << "step " << step;
            }
        }
    }
    void freeAll() {
        // Takes blocks from the end, where free() moves no other entry.
        while (!mLive.empty())
            free(mLive.size() - 1);
        EXPECT_EQ(heapFreeList(mHeap), mReference.freeList());
    }

    // Must stay declared before mReference, whose constructor asks this heap for its first block.
    // Members are initialized in the order of declaration.
    ZeHeapAllocator mHeap;
    ReferenceHeap mReference;
    std::vector<void*> mLive;
};

}  // namespace

TEST(HeapAllocator, handsOutTheAddressesOfThePlainFirstFitWalk) {
    constexpr u32 kSize = 0x1000000;
    Replay replay(kSize);
    ZeRandom random(2024);
    replay.run(random, 60000);
    replay.freeAll();
    // The heap still has its index after the whole run, so the addresses compared above came from
    // the indexed search.
    EXPECT_TRUE(replay.mHeap.isIndexed());
    expectOneTailSpanningTheRegion(replay.mHeap, kSize);
}

TEST(HeapAllocator, aHeapWhoseIndexWouldOutgrowItsShareWalksItsListsInstead) {
    // 8,000 smallest blocks, every other one freed: 4,000 tails need more records than an eighth of
    // 512 KB holds.
    constexpr u32 kSize = 0x80000;
    Replay replay(kSize);
    // Each block takes 3 units, 24,000 in all, which fits in the 32,766 that the region offers.
    for (u32 i = 0; i < 8000; ++i)
        replay.alloc(0, 16, i);
    for (size_t i = 8000; i > 0; i -= 2)
        replay.free(i - 2);  // the blocks above have gone already, so the one at i - 2 is still in place
    // From here on the heap must give the same addresses by walking its lists.
    EXPECT_FALSE(replay.mHeap.isIndexed());
    ZeRandom random(7);
    // The largest requests of run() exceed this 512 KB region, so the heap and the model must both
    // refuse them.
    replay.run(random, 20000);
    replay.freeAll();
    expectOneTailSpanningTheRegion(replay.mHeap, kSize);
}
