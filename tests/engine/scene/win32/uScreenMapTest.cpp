// The screen map's copy: its place in the draw order and its source.
#include "uScreenMap.h"
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShaderNames.h"

class ScreenMapTest : public FilterTest {
protected:
    /// The sort keys of the copies, in recorded order.
    std::vector<u32> copyKeys() const {
        std::vector<u32> out;
        // Draws of other techniques give a negative pass and are skipped, so the count covers the
        // copies alone.
        for (u32 item : itemsOf(cTrans::CommandDraw)) {
            if (passOf(record<cTrans::DrawRecord>(item), tCvFilterStandard) >= 0)
                out.push_back(mTrans.getItems()[item].mKey);
        }
        return out;
    }
};

TEST_F(ScreenMapTest, theCopySortsByTheLowBitsOfPassAndPriority) {
    auto first = makeFilter<uScreenMap>("uScreenMap");
    auto second = makeFilter<uScreenMap>("uScreenMap");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTransMode(), 1);
    EXPECT_EQ(first->mPass, 6);
    EXPECT_EQ(first->mPriority, 0);
    ASSERT_NE(first->getScreenMap(), nullptr) << "the shared texture loaded at once";
    EXPECT_EQ(first->getScreenMap()->getWidth(), sRender::spInstance->getBufferWidth())
        << "the screen's size";

    // Only the low 4 bits of the pass reach the key: 22 is 16 + 6 and lands in group 6. The
    // priority keeps its low 20 bits, so -1 becomes 0xFFFFF and sorts last in its group, not
    // first.
    struct Case {
        u16 mPass;
        s32 mPriority;
        u32 mGroup, mOrder;
    } const cases[] = {{6, 0, 6, 0}, {22, 5, 6, 5}, {3, -1, 3, 0xFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mPass);
        first->mPass = c.mPass;
        first->mPriority = c.mPriority;
        // Each scene() call starts a new recording, hence exactly one key per case.
        first->draw(&scene());
        const std::vector<u32> keys = copyKeys();
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ((keys[0] >> 20) & 0xF, c.mGroup);
        EXPECT_EQ(keys[0] & 0xFFFFF, c.mOrder);
    }

    // Two maps of one pass: the lower priority copies first once sorted.
    first->mPass = second->mPass = 6;
    // The priorities run against the draw order, so only the sort can bring 2 in front of 9.
    first->mPriority = 9;
    second->mPriority = 2;
    // The context is fetched once, because both copies must land in the same recording to be
    // sorted together.
    cTrans& trans = scene();
    first->draw(&trans);
    second->draw(&trans);
    trans.sortItems();
    const std::vector<u32> keys = copyKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0] & 0xFFFFF, 2u);
    EXPECT_EQ(keys[1] & 0xFFFFF, 9u);
}

TEST_F(ScreenMapTest, aClearedTextureOrNoScreenTextureRecordsNothing) {
    auto map = makeFilter<uScreenMap>("uScreenMap");
    // start() gives a context without a screen texture, while scene() below has one. Each half of
    // the test therefore has a single reason for recording nothing.
    map->draw(&start());
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "no screen texture";
    ZePropertyList list;
    map->registerProperties(list);
    ASSERT_NE(list.find("mpScreenMap"), nullptr);
    ASSERT_NE(list.find("DisplayLevel"), nullptr);
    // Saved before the property is set to null, since the test gives this reference back itself at
    // the end.
    rTexture* const held = map->getScreenMap();
    list.find("mpScreenMap")->setPointer(nullptr);
    EXPECT_EQ(map->getScreenMap(), nullptr);
    map->draw(&scene());
    EXPECT_EQ(mTrans.getTagNum(), 0u);
    held->release();
}
