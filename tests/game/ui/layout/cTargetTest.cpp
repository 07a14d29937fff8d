/*
 * Checks the marker list of cTarget, a chain of nodes in which flags of 0 mean a free node. Adding
 * takes a free node and never makes the list longer; only append does that. Each update counts a
 * marker through its delay and its visible time until it frees itself, while remove, the marks and
 * setPos pick markers by a signed id.
 */
#include "cTarget.h"

#include <gtest/gtest.h>

namespace {

/// Updates until the marker of `id` is free; the updates on which it was visible after each update.
std::vector<u32> visibleUpdates(cTarget& list, s16 id, u32 limit) {
    std::vector<u32> visible;
    // Updates count from 1, and the loop goes on to the limit even after the marker is free, so
    // one that showed again would be noticed. The node is looked up anew each time because an
    // update may have freed it.
    for (u32 update = 1; update <= limit; ++update) {
        list.update();
        const cTarget::Node* node = list.find(id);
        if (node && (node->getFlags() & cTarget::Node::FlagVisible) && node->getFlags() != 0)
            visible.push_back(update);
    }
    return visible;
}

}  // namespace

TEST(Target, aNewListHoldsOneFreeMarkerUntilAnotherIsAppended) {
    cTarget* list = zeCast<cTarget>(cTarget::sClassRecord.create());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getNodeNum(), 1u);
    const ZeVector3 place = {1.0f, 2.0f, 3.0f};
    EXPECT_TRUE(list->add(place, 0, 5, 0, 7, nullptr));
    EXPECT_FALSE(list->add(place, 0, 5, 0, 8, nullptr)) << "no free marker";
    ASSERT_NE(list->append(), nullptr);
    EXPECT_EQ(list->getNodeNum(), 2u);
    EXPECT_TRUE(list->add(place, 0, 5, 0, 8, nullptr));
    EXPECT_FALSE(list->add(place, 0, 5, 0, 9, nullptr));
    // This frees the first node, so id 9 goes there and not behind id 8.
    list->remove(7);
    EXPECT_TRUE(list->add(place, 0, 5, 0, 9, nullptr)) << "a removed marker is free again";
    EXPECT_EQ(list->find(9), list->getFirst());
    delete list;
    EXPECT_STREQ(cTarget::Node::sClassRecord.getName(), "cTarget::Node");
}

TEST(Target, aMarkerWaitsItsDelayThenShowsForItsTimeAndFreesItself) {
    struct Case {
        u16 delay, time;
        std::vector<u32> visible;
    };
    // A marker shows from update delay + 1 for its time, but for one update at least: a delay of 2
    // and a time of 2 give updates 3 and 4, a delay of 1 and a time of 0 give update 2.
    const Case cases[] = {{0, 3, {1, 2, 3}}, {2, 2, {3, 4}}, {1, 0, {2}}, {0, 1, {1}}, {4, 1, {5}}};
    for (const Case& c : cases) {
        cTarget list;
        ASSERT_TRUE(list.add({}, c.delay, c.time, 0, -3, nullptr));
        EXPECT_EQ(visibleUpdates(list, -3, 12), c.visible) << c.delay << " " << c.time;
        EXPECT_EQ(list.getFirst()->getFlags(), 0) << "free again";
        EXPECT_EQ(list.getFirst()->getTimeMax(), c.time);
    }
}

TEST(Target, perIdOperationsTouchOnlyThatIdMatchedAsSigned) {
    cTarget list;
    list.append();
    list.append();
    const ZeMatrix frame = ZeMatrix::identity();
    ASSERT_TRUE(list.add({1, 1, 1}, 0, 9, 0x100, -1, &frame));
    ASSERT_TRUE(list.add({2, 2, 2}, 0, 9, 0, 5, nullptr));
    ASSERT_TRUE(list.add({3, 3, 3}, 0, 9, 0, -1, nullptr));
    // The flags are noted before any call by id, so that calls with an id nobody has can be shown
    // to change none.
    const u16 before[3] = {list.getFirst()->getFlags(), list.getFirst()->getNext()->getFlags(),
                           list.getFirst()->getNext()->getNext()->getFlags()};
    list.remove(4);  // nobody's
    list.markA(1234);
    const cTarget::Node* node = list.getFirst();
    for (u32 i = 0; i < 3; ++i, node = node->getNext())
        EXPECT_EQ(node->getFlags(), before[i]) << "an unknown id changes nothing";
    list.markA(-1);
    list.markB(5);
    // 0xFFFF as s16 is -1, so both markers with that id move and the one with id 5 stays at 2.
    list.setPos({9, 8, 7}, s16(0xFFFF));
    const cTarget::Node* first = list.getFirst();
    const cTarget::Node* second = first->getNext();
    const cTarget::Node* third = second->getNext();
    EXPECT_EQ(first->getFlags(), 0x100 | 0x4 | 0x10);
    EXPECT_EQ(second->getFlags(), 0x4 | 0x20);
    EXPECT_EQ(third->getFlags(), 0x4 | 0x10);
    ZeVector3 pos;
    third->getPos(pos);
    EXPECT_EQ(pos.x, 9.0f);
    second->getPos(pos);
    EXPECT_EQ(pos.x, 2.0f);
    // The marker holds the address of the matrix it was given, not a copy.
    EXPECT_EQ(first->getMatrix(), &frame);
    EXPECT_EQ(list.findFree(), nullptr);
    list.project(nullptr);
}

TEST(Target, clearingEmptiesTheListSoThatAppendingStartsAnew) {
    cTarget list;
    list.append();
    // Unlike a new list, a cleared one has no node at all, so add fails until one is appended.
    list.clear();
    EXPECT_EQ(list.getFirst(), nullptr);
    EXPECT_EQ(list.getNodeNum(), 0u);
    EXPECT_FALSE(list.add({}, 0, 1, 0, 1, nullptr));
    ASSERT_NE(list.append(), nullptr);
    EXPECT_TRUE(list.add({}, 0, 1, 0, 1, nullptr));
}
