/*
 * Drives the area manager with a small tree of fake areas that log their start, move, end and
 * deletion to gLog. The tree comes from getParentArea, not from C++ inheritance. setRequest notes
 * the class to jump to, a later move swaps the areas on the stack, and the move after that starts
 * the new ones. The tests compare the log and the stack after each step, and gNotReady lets them
 * hold an area back.
 */
#include "sArea.h"
#include "ZeProperty.h"
#include "cArea.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Global because the manager creates the areas itself from their class records, which leaves a
// test no chance to hand them a log.
std::vector<std::string> gLog;
std::set<std::string> gNotReady;

// Every test area logs what happens to it under its area name.
class TestAreaBase : public cArea {
    ZE_CLASS(TestAreaBase, cArea)
public:
    bool isReady() override { return gNotReady.count(getAreaName()) == 0; }
    void start() override { gLog.push_back("start " + std::string(getAreaName())); }
    void move() override { gLog.push_back("move " + std::string(getAreaName())); }
    void end() override { gLog.push_back("end " + std::string(getAreaName())); }
};

template <const char* Name>
class TestAreaNamed : public TestAreaBase {
public:
    // Logged here and not in TestAreaBase: by the time a base destructor runs, getAreaName no
    // longer reaches this class's override.
    ~TestAreaNamed() override { gLog.push_back("delete " + std::string(Name)); }
    const char* getAreaName() const override { return Name; }
};

// Named arrays, because a string literal cannot be a template argument.
constexpr char kFront[] = "Front";
constexpr char kStage[] = "Stage";
constexpr char kStage2[] = "Stage2";
constexpr char kSub[] = "Sub";
constexpr char kHidden[] = "Hidden";
constexpr char kUnder[] = "Under";

// The area tree: Front above Stage (above Sub) and Stage2; Hidden and Under at the top.
class TestAreaFront : public TestAreaNamed<kFront> {
    ZE_CLASS(TestAreaFront, TestAreaBase)
public:
    // Naming cArea itself as the parent puts an area at the top level, directly under the root.
    const ZeClassInfo* getParentArea() const override { return &cArea::sClassRecord; }
};

class TestAreaStage : public TestAreaNamed<kStage> {
    ZE_CLASS(TestAreaStage, TestAreaBase)
public:
    const ZeClassInfo* getParentArea() const override { return &TestAreaFront::sClassRecord; }
};

class TestAreaStage2 : public TestAreaNamed<kStage2> {
    ZE_CLASS(TestAreaStage2, TestAreaBase)
public:
    const ZeClassInfo* getParentArea() const override { return &TestAreaFront::sClassRecord; }
};

class TestAreaSub : public TestAreaNamed<kSub> {
    ZE_CLASS(TestAreaSub, TestAreaBase)
public:
    const ZeClassInfo* getParentArea() const override { return &TestAreaStage::sClassRecord; }
};

// Flag 2 keeps it out of the tool menu.
class TestAreaHidden : public TestAreaNamed<kHidden> {
    ZE_CLASS(TestAreaHidden, TestAreaBase)
public:
    const ZeClassInfo* getParentArea() const override { return &cArea::sClassRecord; }
};

// Reached through an abstract class, which the tree walk descends into.
class TestAreaAbstract : public TestAreaBase {
    ZE_CLASS(TestAreaAbstract, TestAreaBase)
};

// The record names TestAreaAbstract as its parent although the C++ base is TestAreaNamed. The walk
// over the records therefore has to pass through an abstract class to find this one.
class TestAreaUnder : public TestAreaNamed<kUnder> {
    ZE_CLASS(TestAreaUnder, TestAreaAbstract)
public:
    const ZeClassInfo* getParentArea() const override { return &cArea::sClassRecord; }
};

class AreaManager : public testing::Test {
protected:
    AreaManager() {
        // Sorted before the manager is created, so that the order of areas in its tree does not
        // depend on the order in which the records were registered.
        ZeClassInfo::top().sortChildren();
        mpAreas = new sArea;
        // Cleared after the manager exists, so whatever areas may log during its construction
        // stays out of the test's log.
        gLog.clear();
        gNotReady.clear();
    }
    ~AreaManager() override { delete mpAreas; }

    std::vector<std::string> takeLog() {
        std::vector<std::string> log;
        // The swap empties gLog, so each call returns just what was logged since the one before.
        log.swap(gLog);
        return log;
    }
    std::vector<std::string> stack() const {
        std::vector<std::string> names;
        for (u32 i = 0; i < mpAreas->getAreaPt(); ++i) {
            // Level 0 is the area nearest the root, and an area's level has to equal its index on
            // the stack.
            EXPECT_EQ(mpAreas->getArea(i)->getLevel(), i);
            names.push_back(mpAreas->getArea(i)->getAreaName());
        }
        return names;
    }
    /// Jumps and runs frames until the request is carried out and the new areas have started.
    void jumpTo(const ZeClassInfo& area) {
        mpAreas->setRequest(&area);
        // The first move builds the areas and the second starts them. After a single move they are
        // on the stack but not started.
        mpAreas->move();
        mpAreas->move();
    }

    sArea* mpAreas = nullptr;
};

using Log = std::vector<std::string>;

ZE_CLASS_DEFINE_EX(TestAreaBase, cArea, Area, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(TestAreaFront, TestAreaBase, Area)
ZE_CLASS_DEFINE(TestAreaStage, TestAreaBase, Area)
ZE_CLASS_DEFINE(TestAreaStage2, TestAreaBase, Area)
ZE_CLASS_DEFINE(TestAreaSub, TestAreaBase, Area)
ZE_CLASS_DEFINE_EX(TestAreaHidden, TestAreaBase, Area, 0, 0x02)
ZE_CLASS_DEFINE_EX(TestAreaAbstract, TestAreaBase, Area, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(TestAreaUnder, TestAreaAbstract, Area)

TEST_F(AreaManager, treeHangsEveryCreatableAreaClassUnderItsParentArea) {
    const sArea::AreaInfo& root = mpAreas->getRoot();
    EXPECT_STREQ(root.getName(), "AreaRoot");
    EXPECT_EQ(root.getClass(), &cArea::sClassRecord);
    // The root and the six named areas; the two abstract classes get no node.
    EXPECT_EQ(mpAreas->getAreaInfoNum(), 7u);

    std::vector<std::string> top;
    for (const sArea::AreaInfo* node = root.getChild(); node; node = node->getNext()) {
        top.push_back(node->getName());
        EXPECT_EQ(node->getParent(), &root);
    }
    // Under comes first because its abstract parent record sorts ahead of TestAreaFront, and the
    // walk descends into that record before going on.
    EXPECT_EQ(top, (Log{"Under", "Front", "Hidden"}));

    const sArea::AreaInfo* front = mpAreas->findAreaInfo(&TestAreaFront::sClassRecord);
    const sArea::AreaInfo* stage = front->getChild();
    ASSERT_NE(stage, nullptr);
    EXPECT_STREQ(stage->getName(), "Stage");
    EXPECT_STREQ(stage->getNext()->getName(), "Stage2");
    EXPECT_EQ(stage->getNext()->getPrev(), stage);
    EXPECT_STREQ(stage->getChild()->getName(), "Sub");
    EXPECT_EQ(stage->getChild()->getParent(), stage);
    EXPECT_EQ(sArea::spInstance, mpAreas);
}

TEST_F(AreaManager, menuPageOffersReloadAndTheVisibleTreeAsPagesAndJumps) {
    ZePropertyList list;
    mpAreas->registerSystemMenu(list);
    struct Entry {
        const char* name;
        u16 type;
    };
    using P = ZeProperty;
    // An area with children becomes a page and one without becomes an event. Hidden is absent
    // because of its flag 2. The calls below use positions in this list: 1 is Reload and 6 is Sub.
    const Entry expected[] = {
        {"AreaJump", P::TypePageBegin}, {"Reload", P::TypeEvent},    {"", P::TypeGroup},
        {"Under", P::TypeEvent},        {"Front", P::TypePageBegin}, {"Stage", P::TypePageBegin},
        {"Sub", P::TypeEvent},          {"", P::TypePageEnd},        {"Stage2", P::TypeEvent},
        {"", P::TypePageEnd},           {"", P::TypePageEnd},
    };
    ASSERT_EQ(list.count(), std::size(expected));
    for (u32 i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(list.at(i)->getName(), expected[i].name);
        EXPECT_EQ(list.at(i)->getType(), expected[i].type);
    }

    list.at(6)->callEvent();
    EXPECT_EQ(mpAreas->getRequest(), &TestAreaSub::sClassRecord);
    mpAreas->move();
    takeLog();
    // Reload works inside the call, without waiting for a move. The areas were built by a single
    // move and never started, yet each still gets its end before deletion.
    list.at(1)->callEvent();
    EXPECT_EQ(takeLog(),
              (Log{"end Sub", "delete Sub", "end Stage", "delete Stage", "end Front", "delete Front"}));
    EXPECT_EQ(stack(), (Log{"Front", "Stage", "Sub"}));
}

TEST_F(AreaManager, jumpBuildsThePathThenStartsAndMovesItTopLevelFirst) {
    mpAreas->setRequest(&TestAreaSub::sClassRecord);
    mpAreas->move();
    EXPECT_EQ(stack(), (Log{"Front", "Stage", "Sub"}));
    EXPECT_EQ(mpAreas->getRequest(), nullptr);
    EXPECT_EQ(takeLog(), Log{});
    // Each level starts and moves before the next one starts, so an area can rely on those above
    // it having run in the same frame.
    mpAreas->move();
    EXPECT_EQ(takeLog(),
              (Log{"start Front", "move Front", "start Stage", "move Stage", "start Sub", "move Sub"}));
    mpAreas->move();
    EXPECT_EQ(takeLog(), (Log{"move Front", "move Stage", "move Sub"}));
}

TEST_F(AreaManager, jumpToTheTopAreaRecreatesOnlyItAndToASiblingKeepsTheCommonLevels) {
    jumpTo(TestAreaSub::sClassRecord);
    cArea* front = mpAreas->getArea(0);
    cArea* stage = mpAreas->getArea(1);
    takeLog();

    // The areas on the stack still move in this frame, and the request is carried out after them.
    // Asking for the area already on top replaces that one and leaves its parents alone.
    mpAreas->setRequest(&TestAreaSub::sClassRecord);
    mpAreas->move();
    EXPECT_EQ(takeLog(), (Log{"move Front", "move Stage", "move Sub", "end Sub", "delete Sub"}));
    EXPECT_EQ(mpAreas->getArea(0), front);
    EXPECT_EQ(mpAreas->getArea(1), stage);
    EXPECT_EQ(stack(), (Log{"Front", "Stage", "Sub"}));
    // A new object may get the freed address, so the started state, not the pointer, shows that
    // Sub is new.
    EXPECT_FALSE(mpAreas->getArea(2)->isStarted());
    mpAreas->move();

    takeLog();
    // Front is the one level shared by both paths, so Sub and Stage go, topmost first, and the
    // Front object survives.
    mpAreas->setRequest(&TestAreaStage2::sClassRecord);
    mpAreas->move();
    EXPECT_EQ(takeLog(), (Log{"move Front", "move Stage", "move Sub", "end Sub", "delete Sub", "end Stage",
                              "delete Stage"}));
    EXPECT_EQ(stack(), (Log{"Front", "Stage2"}));
    EXPECT_EQ(mpAreas->getArea(0), front);
    EXPECT_EQ(mpAreas->getArea(2), nullptr);

    mpAreas->move();
    takeLog();
    mpAreas->setRequest(&TestAreaUnder::sClassRecord);
    mpAreas->move();
    EXPECT_EQ(takeLog(),
              (Log{"move Front", "move Stage2", "end Stage2", "delete Stage2", "end Front", "delete Front"}));
    EXPECT_EQ(stack(), Log{"Under"});
}

TEST_F(AreaManager, areaThatIsNotReadyHoldsBackTheLevelsBelowItAndAPendingJump) {
    // Stage stays unstarted, so Sub waits as well, although Sub itself is ready. Front keeps
    // moving, and the second request stays pending for as long as a level has not started.
    gNotReady.insert("Stage");
    mpAreas->setRequest(&TestAreaSub::sClassRecord);
    mpAreas->move();
    mpAreas->setRequest(&TestAreaStage2::sClassRecord);
    for (int i = 0; i < 3; ++i)
        mpAreas->move();
    EXPECT_EQ(takeLog(), (Log{"start Front", "move Front", "move Front", "move Front"}));
    EXPECT_EQ(stack(), (Log{"Front", "Stage", "Sub"}));
    EXPECT_FALSE(mpAreas->getArea(2)->isStarted());
    EXPECT_EQ(mpAreas->getRequest(), &TestAreaStage2::sClassRecord);

    gNotReady.clear();
    // One frame does it all: Stage and Sub start and move, and then the waiting jump replaces them
    // with Stage2.
    mpAreas->move();
    EXPECT_EQ(takeLog(), (Log{"move Front", "start Stage", "move Stage", "start Sub", "move Sub", "end Sub",
                              "delete Sub", "end Stage", "delete Stage"}));
    EXPECT_EQ(stack(), (Log{"Front", "Stage2"}));
}

TEST_F(AreaManager, reloadRecreatesTheSameClassesAtTheSameLevels) {
    jumpTo(TestAreaSub::sClassRecord);
    takeLog();
    // Unlike a jump to the current area, a reload also replaces the lower levels.
    mpAreas->reload();
    EXPECT_EQ(takeLog(),
              (Log{"end Sub", "delete Sub", "end Stage", "delete Stage", "end Front", "delete Front"}));
    EXPECT_EQ(stack(), (Log{"Front", "Stage", "Sub"}));
    for (u32 i = 0; i < 3; ++i)
        EXPECT_FALSE(mpAreas->getArea(i)->isStarted());
}

TEST_F(AreaManager, cleanupEndsEveryAreaTopFirstAndDropsTheRequest) {
    jumpTo(TestAreaStage2::sClassRecord);
    mpAreas->setRequest(&TestAreaSub::sClassRecord);
    takeLog();
    mpAreas->cleanup();
    EXPECT_EQ(takeLog(), (Log{"end Stage2", "delete Stage2", "end Front", "delete Front"}));
    EXPECT_EQ(mpAreas->getAreaPt(), 0u);
    EXPECT_EQ(mpAreas->getRequest(), nullptr);
    // With an empty stack and no request, a frame does nothing.
    mpAreas->move();
    EXPECT_EQ(takeLog(), Log{});
}

TEST_F(AreaManager, requestsForClassesOutsideTheTreeAreDropped) {
    jumpTo(TestAreaStage2::sClassRecord);
    takeLog();
    // One abstract area class and one class that is no area at all. Neither has a node in the
    // tree, so the next move drops the request and keeps the stack.
    const ZeClassInfo* outside[] = {&TestAreaAbstract::sClassRecord, &sArea::sClassRecord};
    for (const ZeClassInfo* record : outside) {
        mpAreas->setRequest(record);
        mpAreas->move();
        EXPECT_EQ(mpAreas->getRequest(), nullptr);
        EXPECT_EQ(stack(), (Log{"Front", "Stage2"}));
    }
    EXPECT_EQ(mpAreas->getAreaInfoNum(), 7u);
}

TEST_F(AreaManager, publishesTheStackDepthAndTheStack) {
    jumpTo(TestAreaStage::sClassRecord);
    ZePropertyList list;
    mpAreas->registerProperties(list);
    ZeProperty* depth = list.find("mAreaPt");
    ZeProperty* areas = list.find("mpArea");
    ASSERT_NE(depth, nullptr);
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(depth->getFlags(), 0x01);
    EXPECT_EQ(depth->getU32(), 2u);
    EXPECT_EQ(areas->getType(), ZeProperty::TypeClassRef);
    EXPECT_EQ(areas->getFlags(), 0x21);
    // The count is the capacity of the stack, not its current depth of 2; setIndex picks the
    // element that getObject returns.
    EXPECT_EQ(areas->getCount(), sArea::kLevelMax);
    areas->setIndex(1);
    EXPECT_EQ(areas->getObject(), mpAreas->getArea(1));
}

}  // namespace
