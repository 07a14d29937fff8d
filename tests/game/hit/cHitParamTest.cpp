/*
 * Checks the parameter blocks that hits are written to, and the small random generator, without
 * running a scene. The attack and damage blocks share a common base of hit values; the tests cover
 * their fresh and reset state, the copying of a table record into them, and the attack block's
 * array of 16 hit units with its running count. They also go through the class records and
 * property lists, by which objects are created and their fields reached by name. The heap test
 * swaps a global allocator slot and puts it back at its end.
 */
#include "cHitParam.h"
#include "ZeHeapAllocator.h"
#include "ZeProperty.h"
#include "cTinyRandom.h"
#include "uCoord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>

namespace {

/// A record laid out byte by byte as the tables hold it, bytes 20-23 set.
cHitParam::Param recordBytes() {
    u8 bytes[40];
    // The copies below write 36 of the 40 bytes. Bytes 20 to 23 are skipped and keep 0xFF, so a
    // reader that takes them in gives itself away.
    std::memset(bytes, 0xFF, sizeof(bytes));
    const s32 point = 1200;
    const s16 shorts[] = {300, 200, 3, 10};
    const f32 speed = 3.5f;
    const s16 tail[] = {5, 25};
    const u64 attribute = 0x0001000008000002ull;
    const u32 level = 0x800;
    const f32 ratio = 0.25f;
    std::memcpy(bytes + 0, &point, 4);
    std::memcpy(bytes + 4, shorts, 8);
    std::memcpy(bytes + 12, &speed, 4);
    std::memcpy(bytes + 16, tail, 4);
    std::memcpy(bytes + 24, &attribute, 8);
    std::memcpy(bytes + 32, &level, 4);
    std::memcpy(bytes + 36, &ratio, 4);
    cHitParam::Param record;
    // Reads sizeof(record) bytes from a 40-byte buffer, so the record may not grow beyond 40 bytes
    // without the buffer growing too.
    std::memcpy(&record, bytes, sizeof(record));
    return record;
}

// Gives the block values that differ from the fresh ones. The first four fields written are those
// a reset has to keep; the rest must return to their starting values.
void dirty(cAtckParam& block) {
    block.mVec = ZeVector3(1, 0, 0);
    block.mPos = ZeVector3(4, 5, 6);
    block.mParam.Point = 77;
    block.mParam.Attribute = 0x55;
    block.mHitUnit[3].mDist = 2.0f;
    block.mHitUnit[3].mHitPos = ZeVector3(1, 1, 1);
    block.mStart = block.mEnd = block.mScrHitPos = block.mScrNormal = ZeVector3(1, 2, 3);
    block.mScrFilter = block.mScrAttr = 9;
    block.mScrLen = 5.0f;
    block.mScrMaterial = block.mObjMaterial = 4;
    block.mHitUnitIndex = 4;
    block.mLaserCancelLen = 6.0f;
    block.mLaserCancelHit = block.mScrHitFlag = true;
}

}  // namespace

TEST(HitParam, freshAndResetAttackBlocksReachNothingAndAResetKeepsTheHitValues) {
    for (const bool isReset : {false, true}) {
        SCOPED_TRACE(isReset);
        // The same checks run on a block just made and on one dirtied and then reset; they part
        // only over the direction, the position and the hit values.
        auto block = std::make_unique<cAtckParam>();
        if (isReset) {
            dirty(*block);
            block->reset();
            EXPECT_TRUE(block->mVec == ZeVector3(1, 0, 0));
            EXPECT_TRUE(block->mPos == ZeVector3(4, 5, 6));
            EXPECT_EQ(block->mParam.Point, 77);
            EXPECT_EQ(block->mParam.Attribute, 0x55u);
        } else {
            EXPECT_TRUE(block->mVec == ZeVector3(0, 0, 1));
            EXPECT_TRUE(block->mPos == ZeVector3());
            EXPECT_EQ(block->mParam.Point, 0);
            EXPECT_EQ(block->mParam.DecPowerRatio, 0.0f);
        }
        // This is the largest finite f32, so a measured distance compares as nearer than a length
        // that has not been set.
        EXPECT_EQ(block->mScrLen, 3.4028235e38f);
        EXPECT_EQ(block->mLaserCancelLen, 3.4028235e38f);
        EXPECT_EQ(block->mScrMaterial, -1);
        EXPECT_EQ(block->mObjMaterial, -1);
        EXPECT_TRUE(block->mStart == ZeVector3());
        EXPECT_TRUE(block->mScrNormal == ZeVector3());
        EXPECT_EQ(block->mScrFilter, 0u);
        EXPECT_EQ(block->mScrAttr, 0u);
        EXPECT_EQ(block->mHitUnitIndex, 0u);
        EXPECT_FALSE(block->mLaserCancelHit);
        EXPECT_FALSE(block->mScrHitFlag);
        // Goes through all the units, though dirty() touches just unit 3, so a reset that stops
        // early or skips the rest of a unit is noticed.
        for (const cAtckParam::HitUnit& unit : block->mHitUnit) {
            EXPECT_EQ(unit.mDist, 3.4028235e38f);
            EXPECT_TRUE(unit.mHitPos == ZeVector3());
            EXPECT_EQ(unit.mpTarget, nullptr);
            EXPECT_EQ(unit.mpDmgNode, nullptr);
        }
    }
    cDmgParam damage;
    EXPECT_EQ(damage.mNum, 0);
    EXPECT_EQ(damage.mpAtckNode, nullptr);
    EXPECT_TRUE(damage.mVec == ZeVector3(0, 0, 1));
}

TEST(HitParam, setParamCopiesTheElevenValuesAndNeverTheUnreadWord) {
    cDmgParam block;
    block.mParam.Point = 5;
    // A null record is refused with false and leaves the earlier values as they were, here the 5.
    EXPECT_FALSE(block.setParam(nullptr));
    EXPECT_EQ(block.mParam.Point, 5);

    const cHitParam::Param record = recordBytes();
    ASSERT_TRUE(block.setParam(&record));
    const cHitParam::Param& p = block.mParam;
    EXPECT_EQ(p.Point, 1200);
    EXPECT_EQ(p.ShrinkPoint, 300);
    EXPECT_EQ(p.BlownPoint, 200);
    EXPECT_EQ(p.HitStopTimer, 3);
    EXPECT_EQ(p.HitBackTimer, 10);
    EXPECT_EQ(p.HitBackSpeed, 3.5f);
    EXPECT_EQ(p.MutekiTimer, 5);
    EXPECT_EQ(p.CriticalRatio, 25);
    EXPECT_EQ(p.Attribute, 0x0001000008000002ull);
    EXPECT_EQ(p.DestructionLevel, 0x800u);
    EXPECT_EQ(p.DecPowerRatio, 0.25f);
    // A plain copy of the whole record would leave 0xFFFFFFFF here.
    EXPECT_EQ(p.Reserved, 0u) << "bytes 20-23 leave no trace";
}

TEST(HitParam, findUnitTakesTheHolderTheNextFreeOrTheFarthestAndAddUnitCountsNewOnes) {
    auto block = std::make_unique<cAtckParam>();
    uCoord targets[3];
    block->mHitUnit[0].mpTarget = &targets[0];
    block->mHitUnit[1].mpTarget = &targets[1];
    block->mHitUnit[2].mpTarget = &targets[1];
    // Units 0 to 2 count as used. Target 1 is held twice, by units 1 and 2, to show that the
    // search stops at the first match.
    block->mHitUnitIndex = 3;
    EXPECT_EQ(block->findUnit(&targets[1]), &block->mHitUnit[1]) << "the first holder";
    EXPECT_EQ(block->findUnit(&targets[2]), &block->mHitUnit[3]) << "the next free one";

    // Unit 3 is the one just past the count of 3, so it is new and the count rises to 4. Unit 2
    // below lies under the count and leaves it alone.
    EXPECT_EQ(block->addUnit(&block->mHitUnit[3]), 3u);
    EXPECT_EQ(block->mHitUnitIndex, 4u);
    EXPECT_EQ(block->addUnit(&block->mHitUnit[2]), 2u);
    EXPECT_EQ(block->mHitUnitIndex, 4u);

    // Full: the farthest, an equal distance later on not replacing it.
    for (cAtckParam::HitUnit& unit : block->mHitUnit)
        unit.mDist = 1.0f;
    // The distances are now 5, 9, 9 and then 1 for the other thirteen. Units 1 and 2 tie, and the
    // earlier one is taken.
    block->mHitUnit[0].mDist = 5.0f;
    block->mHitUnit[1].mDist = 9.0f;
    block->mHitUnit[2].mDist = 9.0f;
    block->mHitUnitIndex = 16;
    EXPECT_EQ(block->findUnit(&targets[2]), &block->mHitUnit[1]);
    // Reusing a unit of a full block returns its index without raising the count past 16.
    EXPECT_EQ(block->addUnit(&block->mHitUnit[1]), 1u);
    EXPECT_EQ(block->mHitUnitIndex, 16u);
    // The count is a plain field that can hold any number, so the search has to stop at the
    // array's 16 units and not at the count.
    block->mHitUnitIndex = 1000;
    EXPECT_EQ(block->findUnit(&targets[2]), &block->mHitUnit[1]) << "a count past the array reads no further";

    EXPECT_EQ(block->getHitUnit(15), &block->mHitUnit[15]);
    // The last valid index is 15; one past it gives null rather than an address behind the array.
    EXPECT_EQ(block->getHitUnit(16), nullptr);
}

TEST(HitParam, propertyListsOfTheFourClassesInOrder) {
    using P = ZeProperty;
    struct Entry {
        const char* mName;
        u16 mType;
    };
    // The published order is not that of the record's bytes: the attribute comes before the points
    // here, though it lies at byte 24 and Point at byte 0.
    const Entry hit[] = {{"mVec", P::TypeVector3},
                         {"mPos", P::TypeVector3},
                         {"mParam.Attribute", P::TypeU64},
                         {"mParam.Point", P::TypeS32},
                         {"mParam.ShrinkPoint", P::TypeS16},
                         {"mParam.BlownPoint", P::TypeS16},
                         {"mParam.HitStopTimer", P::TypeS16},
                         {"mParam.HitBackTimer", P::TypeS16},
                         {"mParam.HitBackSpeed", P::TypeF32},
                         {"mParam.MutekiTimer", P::TypeS16},
                         {"mParam.CriticalRatio", P::TypeS16},
                         {"mParam.DestructionLevel", P::TypeU32},
                         {"mParam.DecPowerRatio", P::TypeF32}};
    const Entry attack[] = {
        {"mHitUnit", P::TypeClass},      {"mStart", P::TypeVector3},       {"mEnd", P::TypeVector3},
        {"mScrHitPos", P::TypeVector3},  {"mScrNormal", P::TypeVector3},   {"mScrFilter", P::TypeU32},
        {"mScrAttr", P::TypeU32},        {"mScrLen", P::TypeF32},          {"mScrMaterial", P::TypeS32},
        {"mObjMaterial", P::TypeS32},    {"mpDmgNode", P::TypeClassRef},   {"mHitUnitIndex", P::TypeU32},
        {"mLaserCancelLen", P::TypeF32}, {"mLaserCancelHit", P::TypeBool}, {"mScrHitFlag", P::TypeBool}};
    const Entry damage[] = {{"mNum", P::TypeS32}, {"mpAtckNode", P::TypeClassRef}};

    auto attackBlock = std::make_unique<cAtckParam>();
    cHitParam hitBlock;
    cDmgParam damageBlock;
    cAtckParam::HitUnit unit;
    // Thirteen values. The attack block adds 15 of its own for 28 in all, the damage block 2 for
    // 15, and a hit unit publishes none.
    const u32 common = u32(std::size(hit));
    // Each block publishes the common hit values first, then its own.
    const struct {
        ZeObject* mpObject;
        u32 mCommonNum;
        const Entry* mpOwn;
        u32 mOwnNum;
    } cases[] = {{&hitBlock, common, nullptr, 0},
                 {attackBlock.get(), common, attack, u32(std::size(attack))},
                 {&damageBlock, common, damage, u32(std::size(damage))},
                 {&unit, 0, nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpObject->getClassInfo()->getName());
        ZePropertyList list;
        c.mpObject->registerProperties(list);
        // Must stop the test on a wrong count: the loop runs over the list's length, and a longer
        // list would index past the expected entries or into a null mpOwn.
        ASSERT_EQ(list.count(), c.mCommonNum + c.mOwnNum);
        for (u32 i = 0; i < list.count(); ++i) {
            // Entries 0 to 12 are the common ones; entry 13 is the block's own entry 0.
            const Entry& expected = i < c.mCommonNum ? hit[i] : c.mpOwn[i - c.mCommonNum];
            EXPECT_STREQ(list.at(i)->getName(), expected.mName);
            EXPECT_EQ(list.at(i)->getType(), expected.mType);
        }
    }

    // The hit units as an indexed array of embedded objects.
    ZePropertyList list;
    attackBlock->registerProperties(list);
    ZeProperty* units = list.find("mHitUnit");
    EXPECT_EQ(units->getFlags(), P::FlagArray);
    EXPECT_EQ(units->getCount(), 16u);
    // The array is one property with an index on it, and getObject() answers for the element last
    // selected.
    units->setIndex(15);
    EXPECT_EQ(units->getObject(), &attackBlock->mHitUnit[15]);
}

TEST(HitParam, registryInstancesComeFromTheUnitHeapAndHitUnitsFromTheDefaultAllocator) {
    ZeHeapAllocator unitHeap("Unit", 3, 0x10000);
    // The slot is global, so its former allocator is kept and put back once the local heap is no
    // longer wanted.
    ZeAllocator* saved = zeGetSlot(ZeHeapSlot::Unit);
    zeSetSlot(ZeHeapSlot::Unit, &unitHeap);
    const u32 used = unitHeap.getUsedSize();
    const struct {
        const char* mName;
        const ZeClassInfo* mpParent;
        bool mIsUnitHeap;
    } cases[] = {{"cHitParam", &ZeObject::sClassRecord, true},
                 {"cAtckParam", &cHitParam::sClassRecord, true},
                 {"cDmgParam", &cHitParam::sClassRecord, true},
                 {"cAtckParam::HitUnit", &ZeObject::sClassRecord, false},
                 {"cTinyRandom", &ZeObject::sClassRecord, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        const ZeClassInfo* record = ZeClassInfo::findByName(c.mName);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getParent(), c.mpParent);
        ZeObject* object = record->create();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getClassInfo(), record);
        EXPECT_EQ(unitHeap.ownsRegion(object), c.mIsUnitHeap);
        // Objects from the unit heap lie on 32-byte boundaries, those from the default allocator
        // on 16-byte ones.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % (c.mIsUnitHeap ? 32 : 16), 0u);
        delete object;
    }
    // Deleting through a ZeObject pointer must give each block back to the heap it came from, or
    // the used size would not return to its starting value.
    EXPECT_EQ(unitHeap.getUsedSize(), used);
    zeSetSlot(ZeHeapSlot::Unit, saved);
}

TEST(TinyRandom, theSequenceFromTheCreationSeedAndFromASeedWrittenThroughTheProperties) {
    std::unique_ptr<ZeObject> object(cTinyRandom::sClassRecord.create());
    auto* random = zeCast<cTinyRandom>(object.get());
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->mSeed, 0x0A6B99CDu);
    EXPECT_EQ(random->mRand, 0u);
    // Each value drawn is also the next seed, so seed, stored result and return value agree after
    // every call.
    for (const u32 expected : {992786854u, 379911887u, 479635344u, 950405585u}) {
        EXPECT_EQ(random->next(), expected);
        EXPECT_EQ(random->mSeed, expected);
        EXPECT_EQ(random->mRand, expected);
    }

    ZePropertyList list;
    random->registerProperties(list);
    ASSERT_EQ(list.count(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_STREQ(list.at(i)->getName(), i == 0 ? "mSeed" : "mRand");
        EXPECT_EQ(list.at(i)->getType(), ZeProperty::TypeU32);
        EXPECT_EQ(list.at(i)->getFlags(), ZeProperty::FlagReadOnly);
    }
    // The read-only flag does not stop setU32 here: the 1 expected next follows from the seed of 0
    // written through the property.
    list.find("mSeed")->setU32(0);
    list.find("mRand")->setU32(12345);
    // A seed of 0 is no dead end: 6 >> 2 = 1.
    EXPECT_EQ(random->next(), 1u) << "(3 * 2) >> 2";
    list.find("mSeed")->setU32(0x0A6B99CD);
    EXPECT_EQ(random->next(), 992786854u) << "the sequence restarts whatever mRand holds";

    // Values stay below 2^30, which fits the final right shift by two, since 32 - 2 leaves 30
    // bits. The assertion ends the loop at the first value that breaks this.
    for (u32 i = 0; i < 100000; ++i)
        ASSERT_LT(random->next(), 1u << 30) << "value " << i;
}
