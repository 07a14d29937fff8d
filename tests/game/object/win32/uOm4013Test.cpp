/*
 * Breaks the rig's source into fragment sets with spawnSet and checks what each set yields, how a
 * fragment starts and when it dies. The set type decides part numbers, count and size, and the
 * size decides the life. Fragments are found through spawned<uOm4013>(), so a test has to clear
 * one set before it counts the next.
 */
#include "uOm4013.h"
#include "../Om40Rig.h"

#include <algorithm>

class uOm4013Test : public Om40Rig {
protected:
    void SetUp() override {
        Om40Rig::SetUp();
        writeModel("model\\gh\\gh04\\om4013", 25, false);
        writeEffects({0x43});
        // Both effect lines are emptied so that the later count of two trails holds nothing from
        // the setup.
        takeEffects();
        takeEffects(uOm::kEffectLine);
    }
    /// The fragments still alive.
    static u32 aliveNum() {
        u32 n = 0;
        for (const uOm4013* f : spawned<uOm4013>())
            n += f->getState() == cUnit::StateAlive;
        return n;
    }
    static void clearFragments() {
        for (uOm4013* fragment : spawned<uOm4013>()) {
            discard(fragment);
        }
    }
};

TEST_F(uOm4013Test, eachSetTypeMakesItsFragmentsWithTheirPartsAndAnotherTypeNone) {
    struct Case {
        u32 mType;
        u32 mCount;
        u8 mFirstPart;
        u8 mSize;
    };
    const Case cases[] = {{0, 14, 11, 1}, {1, 17, 25, 1}, {2, 17, 42, 1}, {3, 2, 3, 0},
                          {4, 2, 5, 0},   {5, 2, 9, 0},   {6, 2, 7, 0},   {7, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mType);
        EXPECT_EQ(uOm4013::spawnSet(mpSource, c.mType), c.mCount > 0);
        const std::vector<uOm4013*> fragments = spawned<uOm4013>();
        ASSERT_EQ(fragments.size(), c.mCount);
        std::vector<u8> parts;
        for (const uOm4013* f : fragments) {
            parts.push_back(f->mPartsNo);
            EXPECT_EQ(f->mPartsType, c.mType);
            EXPECT_EQ(f->mSize, c.mSize);
            EXPECT_EQ(f->mpParent, mpSource);
            EXPECT_EQ(f->getPos(), mpSource->getPos());
        }
        // Sorting frees the check from the spawn order: type 3 must give exactly parts 3 and 4.
        std::sort(parts.begin(), parts.end());
        for (u32 i = 0; i < c.mCount; ++i)
            EXPECT_EQ(parts[i], c.mFirstPart + i);
        // Left alive, the 14 fragments of type 0 would be counted with the 17 of type 1.
        clearFragments();
    }
    EXPECT_FALSE(uOm4013::spawnSet(nullptr, 0));
    EXPECT_TRUE(spawned<uOm4013>().empty());
}

TEST_F(uOm4013Test, aFragmentShowsOnePartGetsTheFixedPushAndLivesByItsSize) {
    ASSERT_TRUE(uOm4013::spawnSet(mpSource, 3));
    ASSERT_TRUE(uOm4013::spawnSet(mpSource, 0));
    frame();
    // About 2.882, since 10/255 takes 0.039 off the factor.
    const f32 push = 3.0f * (1.0f - 10.0f / 255.0f);
    for (const uOm4013* f : spawned<uOm4013>()) {
        SCOPED_TRACE(u32(f->mPartsNo));
        EXPECT_NEAR(f->mSpd.x, push, 1e-4f);
        EXPECT_NEAR(f->mSpd.z, push, 1e-4f);
        EXPECT_EQ(f->getScale(), ZeVector3(4.0f, 4.0f, 4.0f));
        for (u32 part = 0; part < 25; ++part)
            EXPECT_EQ(f->isPartsDisp(part), part == f->mPartsNo) << part;
        EXPECT_EQ(f->mLife, f->mSize == uOm4013::SizeSmall ? 60.0f : 90.0f);
    }
    EXPECT_EQ(takeEffects(uOm::kEffectLine).size(), 2u) << "parts 3 and 4 trail an effect";
    // With the frame above this makes 62, past the 60 of set 3's two fragments. Set 0's 14 last
    // until 90.
    frame(61);
    EXPECT_EQ(aliveNum(), 14u) << "the small ones are gone after 60 frames";
    frame(31);
    EXPECT_EQ(aliveNum(), 0u) << "the large ones after 90";
}

TEST_F(uOm4013Test, aFragmentWithoutAParentKillsItself) {
    uOm4013* orphan = place<uOm4013>({0.0f, 300.0f, 0.0f});
    frame();
    EXPECT_TRUE(!isOnLine(orphan) || orphan->getState() >= u32(cUnit::StateKillRequested));
}
