#include "../OmTestRig.h"
#include "cResMan.h"
#include "uOm8611.h"
#include "uOm8653.h"
#include "uOm865e.h"
#include "uOm86xx.h"

#include <vector>

// Props of one class share their class set: each gives back only the loads its own request took.
class OmHeldSetTest : public OmTestRig {
protected:
    /// The files of one class; when `partial`, without one its chain asks for after others (its material
    /// bank, the last).
    using Writer = void (OmHeldSetTest::*)(bool partial);
    using Maker = uCharacter* (*)();
    struct Case {
        const char* mpName;
        Writer mWrite;
        Maker mMake;
        cResMan* mpSet;
    };

    void write861b(bool partial) {
        writeModel("model\\om\\om861b\\om861b", 6, false);
        writeCollision("collision\\om\\om861b\\om861b");
        writeSound("OM\\om_861b\\om_861b", 13);
        if (!partial)
            writeSound("MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL", 1);
    }
    void write8653(bool partial) {
        writeModel("model\\om\\om8653\\om8653");
        writeCollision("collision\\om\\om8653\\om8653");
        writeSound("OM\\OM_8653\\OM_8653", 14);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8653", {20.0f, 20.0f, 20.0f}, 5.0f);
        writeEffects({292});
        if (!partial)
            writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
    }
    /// Its material bank is another row's: partway, it lacks its collision data after its model.
    void write8611(bool partial) {
        writeModel("model\\om\\om8611\\om8611", 4, false);
        writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
        if (!partial)
            writeCollision("collision\\om\\om8611\\om8611", 3);
    }
    void write865e(bool partial) {
        writeModel("model\\om\\om865e\\om865e", 4, false);
        writeCollision("collision\\om\\om865e\\om865e");
        writeSound("OM\\OM_865E\\OM_865E", 13);
        writeEffects({246, 247});
        if (!partial)
            writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
    }
    template <class T>
    static uCharacter* make() {
        return new T;
    }
    // A plain array: the tests' heaps go with each test's main object.
    static constexpr Case kCases[] = {
        {"uOm861b", &OmHeldSetTest::write861b, &make<uOm861b>, &uOm861b::sResMan},
        {"uOm8653", &OmHeldSetTest::write8653, &make<uOm8653>, &uOm8653::sResMan},
        {"uOm8611", &OmHeldSetTest::write8611, &make<uOm8611>, &uOm8611::sResMan},
        {"uOm865e", &OmHeldSetTest::write865e, &make<uOm865e>, &uOm865e::sResMan},
    };

    /// `unit` on the object line the way the rig places a member.
    static uCharacter* placed(uCharacter* unit) {
        unit->setPos({0.0f, 300.0f, 0.0f});
        unit->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, unit));
        return unit;
    }
    static void remove(uCharacter* unit) {
        sUnit::spInstance->removeUnit(unit);
        delete unit;
    }
    /// Every load count of the set's item; empty without an item.
    static std::vector<u32> loads(const cResMan& set) {
        const cResItem* item = set.getItem();
        if (!item)
            return {};
        std::vector<u32> counts = {item->mLoadModelNum, item->mLoadObjAdjNum, item->mLoadHitNum,
                                   item->mLoadClothNum};
        counts.insert(counts.end(), std::begin(item->mLoadMotionNum), std::end(item->mLoadMotionNum));
        counts.insert(counts.end(), std::begin(item->mLoadSoundNum), std::end(item->mLoadSoundNum));
        counts.insert(counts.end(), item->mpLoadEffectNum, item->mpLoadEffectNum + item->mEffectNum);
        counts.insert(counts.end(), item->mpLoadOtherNum, item->mpLoadOtherNum + item->mOtherNum);
        return counts;
    }
    /// Counts of 0 and 1 only, with the model's slot filled: one prop's complete request.
    static bool isOneLoad(const std::vector<u32>& counts) {
        for (u32 n : counts) {
            if (n > 1)
                return false;
        }
        return !counts.empty() && counts[0] == 1;
    }
};

TEST_F(OmHeldSetTest, aPropDeletedBeforeItsFirstFrameLeavesTheLoadsOfALivePropOfItsClass) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mpName);
        (this->*c.mWrite)(false);
        uCharacter* live = placed(c.mMake());
        frame(2);
        ASSERT_TRUE(isOnLine(live));
        const std::vector<u32> held = loads(*c.mpSet);
        EXPECT_TRUE(isOneLoad(held));

        remove(placed(c.mMake()));
        EXPECT_EQ(loads(*c.mpSet), held);
        ASSERT_NE(c.mpSet->getItem(), nullptr);
        EXPECT_NE(c.mpSet->getItem()->mpModel, nullptr);
        frame(1);
        EXPECT_TRUE(isOnLine(live));

        remove(live);
        EXPECT_EQ(c.mpSet->getItem(), nullptr) << "the last holder gives the set back";
    }
}

TEST_F(OmHeldSetTest, aChainThatStopsPartwayGivesItsLoadsBackAtOnceAndNeverAgain) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mpName);
        (this->*c.mWrite)(true);
        uCharacter* failed = c.mMake();
        EXPECT_FALSE(failed->bindResources());
        EXPECT_EQ(c.mpSet->getItem(), nullptr) << "its first request gave back what it had loaded";

        (this->*c.mWrite)(false);
        uCharacter* live = placed(c.mMake());
        frame(2);
        ASSERT_TRUE(isOnLine(live));
        const std::vector<u32> held = loads(*c.mpSet);
        EXPECT_TRUE(isOneLoad(held));
        delete failed;
        EXPECT_EQ(loads(*c.mpSet), held) << "the failed prop's destructor releases nothing";

        remove(live);
        EXPECT_EQ(c.mpSet->getItem(), nullptr);
    }
}
