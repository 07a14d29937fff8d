/*
 * Drives an area switcher frame by frame and compares the calls it makes with a text log.
 * TestSwitcher makes RecordingArea objects, and both write to the shared gLog, so creation, phases
 * and deletion appear in one order. runFrames() clears the log before each move, which means a
 * frame's text holds only what that move did. The expected states are 0 while an area is created
 * or runs, 1 while it is released and 2 just before the next one is made.
 */
#include "sAreaBase.h"
#include "ZeProperty.h"
#include "cAreaBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string gLog;

// Entries are joined by single spaces, so the expected text of a frame can be written as one
// string.
void note(const std::string& text) { gLog += (gLog.empty() ? "" : " ") + text; }

/// Records each phase call; the exit phase completes on its second call.
class RecordingArea : public cAreaBase {
    ZE_CLASS(RecordingArea, cAreaBase)
public:
    RecordingArea() = default;
    explicit RecordingArea(u32 index) : mIndex(index) {}
    ~RecordingArea() override { note(std::to_string(mIndex) + ":delete"); }

    bool initPhase() override { return record("init", true); }
    bool loadPhase() override { return record("load", true); }
    // The main phase is done once the area has been told to jump, so the frame after a jump still
    // logs one main call.
    bool mainPhase() override { return record("main", mJumpFlg); }
    // The count goes up before record() is entered: the first call passes false and the second
    // true. This makes the switcher wait one extra frame in the exit phase.
    bool exitPhase() override { return record("exit", ++mExitCalls >= 2); }

    u32 mIndex = 0;
    u32 mExitCalls = 0;

private:
    bool record(const char* phase, bool done) {
        note(std::to_string(mIndex) + ":" + phase);
        return done;
    }
};

/// Makes recording areas 0-2; names 0, 2, 255 and 256 only.
class TestSwitcher : public sAreaBase {
    ZE_CLASS(TestSwitcher, sAreaBase)
public:
    cAreaBase* createArea(u32 index) override {
        // Logged before the range check, so a request for an index without an area shows up as
        // well.
        note("create:" + std::to_string(index));
        return index < 3 ? new RecordingArea(index) : nullptr;
    }
    // Names and areas do not match on purpose: 1 has an area but no name, while 255 and 256 have
    // names but no area. The menu test relies on this.
    const char* getAreaName(u32 index) const override {
        switch (index) {
        case 0:
            return "zero";
        case 2:
            return "two";
        case 255:
            return "last";
        case 256:
            return "beyond";
        default:
            return nullptr;
        }
    }
};

/// One frame: the log of its calls, the switcher's state and its area index.
struct Frame {
    s32 mJumpBefore;  // -1: none
    const char* mLog;
    u32 mState;
    u32 mAreaIdx;
};

void runFrames(TestSwitcher& areas, const std::vector<Frame>& frames, const char* scenario) {
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        // The jump is made before the log is cleared, so only the calls of move() are compared.
        if (f.mJumpBefore >= 0)
            areas.jump(u32(f.mJumpBefore));
        gLog.clear();
        areas.move();
        EXPECT_EQ(gLog, f.mLog) << scenario << ", frame " << i;
        EXPECT_EQ(areas.mState, f.mState) << scenario << ", frame " << i;
        EXPECT_EQ(areas.mAreaIdx, f.mAreaIdx) << scenario << ", frame " << i;
    }
}

/// A switcher running area 0 in its main phase.
struct RunningSwitcher {
    TestSwitcher mAreas;
    // Three moves create, initialise and load area 0, one step a frame. The next move is the first
    // to reach the main phase.
    RunningSwitcher() {
        mAreas.jump(0);
        runFrames(mAreas, {{-1, "create:0", 0, 0}, {-1, "0:init", 0, 0}, {-1, "0:load", 0, 0}}, "start");
    }
};

}  // namespace

ZE_CLASS_DEFINE(RecordingArea, cAreaBase, Area)
ZE_CLASS_DEFINE(TestSwitcher, sAreaBase, System)

TEST(AreaSwitcher, aJumpHandsOverThroughExitReleaseAndCreationFrameByFrame) {
    RunningSwitcher s;
    EXPECT_EQ(sAreaBase::spInstance, &s.mAreas);
    // The exit phase runs twice until it reports that it is done, and once more in the frame that
    // deletes the area. The area index stays 0 through all of this and changes only when area 1 is
    // created.
    runFrames(s.mAreas,
              {{-1, "0:main", 0, 0},
               {1, "0:main", 0, 0},
               {-1, "0:exit", 0, 0},
               {-1, "0:exit", 0, 0},
               {-1, "", 1, 0},  // finished: the area asks for its release
               {-1, "0:exit 0:delete", 2, 0},
               {-1, "create:1", 0, 1},
               {-1, "1:init", 0, 1}},
              "hand-over");
    // The request has been used up, so the new area is not asked to leave again.
    EXPECT_EQ(s.mAreas.mNextAreaIdx, sAreaBase::kNoArea);
}

TEST(AreaSwitcher, theLastJumpOfAFrameWinsAndJumpsDuringASwitchAreLost) {
    RunningSwitcher s;
    s.mAreas.jump(1);
    // Nothing is queued: the second request simply replaces the first.
    s.mAreas.jump(2);
    EXPECT_EQ(s.mAreas.mNextAreaIdx, 2u);
    runFrames(s.mAreas, {{-1, "0:main", 0, 0}, {-1, "0:exit", 0, 0}, {-1, "0:exit", 0, 0}, {-1, "", 1, 0}},
              "two jumps");
    // State 1. The target was already fixed as area 2, and the creation frame below proves that
    // neither this request nor the next one changed it.
    s.mAreas.jump(1);  // releasing
    runFrames(s.mAreas, {{-1, "0:exit 0:delete", 2, 0}}, "release");
    s.mAreas.jump(1);  // creating
    runFrames(s.mAreas, {{-1, "create:2", 0, 2}}, "creation");
}

TEST(AreaSwitcher, anIndexWithoutAnAreaLeavesNoneUntilTheNextJump) {
    TestSwitcher areas;
    // The switcher takes over index 7 although no area came back, and then idles with an empty
    // log. The next jump creates its area in the same move, since there is nothing to exit or
    // delete.
    areas.jump(7);
    runFrames(areas, {{-1, "create:7", 0, 7}, {-1, "", 0, 7}, {1, "create:1", 0, 1}, {-1, "1:init", 0, 1}},
              "no area");
    EXPECT_EQ(areas.mpArea->getClassInfo(), &RecordingArea::sClassRecord);
}

TEST(AreaSwitcher, reloadAsksForTheCurrentAreaAgain) {
    RunningSwitcher s;
    s.mAreas.reload();
    // The steps are those of a jump to another area: area 0 is deleted and then created anew, not
    // restarted in place.
    runFrames(s.mAreas,
              {{-1, "0:main", 0, 0},
               {-1, "0:exit", 0, 0},
               {-1, "0:exit", 0, 0},
               {-1, "", 1, 0},
               {-1, "0:exit 0:delete", 2, 0},
               {-1, "create:0", 0, 0}},
              "reload");
}

TEST(AreaSwitcher, cleanupAndDestructionEndTheArea) {
    {
        RunningSwitcher s;
        gLog.clear();
        // One exit call and the deletion happen at once. That first exit call reports that it is
        // not done, but cleanup() does not wait for it.
        s.mAreas.cleanup();
        EXPECT_EQ(gLog, "0:exit 0:delete");
        EXPECT_EQ(s.mAreas.mpArea, nullptr);
        EXPECT_EQ(s.mAreas.mAreaIdx, sAreaBase::kNoArea);
        EXPECT_EQ(s.mAreas.mState, 0u);
        // The switcher can still be used after cleanup(): a single move makes area 2, which the
        // end of the block then destroys.
        s.mAreas.jump(2);
        s.mAreas.move();
        gLog.clear();
    }
    EXPECT_EQ(gLog, "2:delete") << "no exit phase at destruction";
    EXPECT_EQ(sAreaBase::spInstance, nullptr);
}

TEST(AreaSwitcher, theBaseMenuListsNamedAreasOnlyWhileAnAreaRuns) {
    // Turns each menu row into its type, name and count. For the rows that name an area the count
    // is the area's index.
    auto entries = [](TestSwitcher& areas) {
        ZePropertyList list;
        areas.registerSystemMenu(list);
        std::vector<std::string> out;
        for (u32 i = 0; i < list.count(); ++i) {
            const ZeProperty* p = list.at(i);
            out.push_back(std::to_string(p->getType()) + " " + p->getName() + " " +
                          std::to_string(p->getCount()));
        }
        return out;
    };
    TestSwitcher areas;
    EXPECT_EQ(entries(areas), (std::vector<std::string>{"26 AreaJump 0", "27  0"}));
    areas.jump(2);
    areas.move();
    // Index 1 is left out because it has no name, and 255 is listed although it has no area, so
    // only the names decide. Index 256 has a name but lies past the last one the menu lists.
    EXPECT_EQ(entries(areas), (std::vector<std::string>{"26 AreaJump 0", "24 Reload 0", "28 zero 0",
                                                        "28 two 2", "28 last 255", "27  0"}));
}
