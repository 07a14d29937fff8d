/*
 * Runs fades against timeline files written into a temporary folder. A fade looks up its timeline
 * resource, creates a paused scheduler for it and sets the scheduler's frame itself on each move;
 * the unit manager is not moved here, so frame changes come from the fade alone. The files must be
 * written before a fade is constructed, since the constructor already loads the first timeline or
 * ends the fade.
 */
#include "uFade.h"
#include "ZeProperty.h"
#include "ZeTestFolder.h"
#include "rSchedulerWriter.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uScheduler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

/// A main object without systems whose frame delta the test sets.
class StepMain : public sVelderMain {
public:
    void setDelta(f32 delta) { mDeltaTime = delta; }
};

/// The fade's systems over a data folder holding the fade timelines.
struct FadeFixture {
    std::unique_ptr<StepMain> mpMain;
    ZeTestFolder mFolder;
    std::unique_ptr<sResource> mpResources;
    std::unique_ptr<sUnit> mpUnits;

    FadeFixture() {
        // The limit is read while the main object is constructed, so it is set to 0 just for that
        // and then opened again. It is static and would otherwise carry over into later tests.
        sVelderMain::sSystemAllocLimit = 0;
        mpMain = std::make_unique<StepMain>();
        sVelderMain::sSystemAllocLimit = ~0u;
        std::filesystem::create_directories(mFolder.path() / "nativePC" / "etc" / "fade");
        mpResources = std::make_unique<sResource>();
        mpResources->setRootDirectory(mFolder.path().string().c_str());
        mpUnits = std::make_unique<sUnit>();
    }
    ~FadeFixture() {
        // The units go first, then the resources their timelines use; the folder and the main
        // object follow as members.
        mpUnits.reset();
        mpResources.reset();
    }
    void writeTimeline(const char* name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a fade reads it.
        std::ofstream(mFolder.file("nativePC\\etc\\fade\\" + std::string(name) + ".sdl"), std::ios::binary)
            << bytes;
    }
    void writeTimelines(u32 frames) {
        rSchedulerWriter writer;
        writer.mFrameNum = frames;
        writeTimeline("fade_in", writer.build());
        writeTimeline("fade_out", writer.build());
    }
};

/// Moves the fade until it ends; the number of moves (0 when it had ended before).
u32 movesToEnd(uFade& fade, const char* name) {
    u32 moves = 0;
    // The cap of 200 turns a fade that never ends into a failed count instead of an endless loop.
    while (!fade.mIsEnd && moves < 200) {
        fade.move();
        ++moves;
        // Slot 1 holds the timeline of the second half, after the change. Its frame has to be the
        // fade's fractional position rounded to the nearest whole frame.
        if (uScheduler* timeline = fade.mpScheduler[fade.mIsChange ? 1 : 0]) {
            EXPECT_EQ(timeline->getFrame(), u32(fade.mFrameNow + 0.5f)) << name << ", move " << moves;
        }
    }
    return moves;
}

}  // namespace

TEST(Fade, aFadeEndsWhenItsTimelineHasRunAtItsLengthAndFrameStep) {
    struct Case {
        const char* mName;
        u8 mType;
        f32 mLength;
        f32 mDelta;
        bool mTurbo;
        u32 mMoves;
    };
    // The step is timeline frames / length, times the delta unless turbo is on. The expected moves
    // are 29, the last frame, divided by the step and rounded up, plus one. Length 15 steps by 2:
    // 14.5 becomes 15, so 16 moves. Length 45 steps by 2/3: 43.5 becomes 44, so 45 moves.
    const Case cases[] = {
        {"fade in", 0, 30.0f, 1.0f, false, 30},          {"fade out", 1, 30.0f, 1.0f, false, 30},
        {"length 0 is 30", 0, 0.0f, 1.0f, false, 30},    {"length 15", 0, 15.0f, 1.0f, false, 16},
        {"delta 2", 1, 30.0f, 2.0f, false, 16},          {"delta 2 with turbo", 1, 30.0f, 2.0f, true, 30},
        {"length 45 rounds", 0, 45.0f, 1.0f, false, 45},
    };
    for (const Case& c : cases) {
        FadeFixture f;
        f.writeTimelines(30);
        f.mpMain->setDelta(c.mDelta);
        f.mpMain->mIsUseTurbo = c.mTurbo;
        uFade fade(c.mType, c.mLength);
        ASSERT_FALSE(fade.mIsEnd) << c.mName;
        ASSERT_NE(fade.mpScheduler[0], nullptr) << c.mName;
        EXPECT_TRUE(fade.mpScheduler[0]->isPause()) << c.mName;
        EXPECT_EQ(fade.mpScheduler[0]->getMoveLine(), uFade::kTimelineLine) << c.mName;
        EXPECT_EQ(fade.mpScheduler[0]->getResource()->getRefCount(), 1)
            << c.mName << ": the lookup is released";
        EXPECT_EQ(movesToEnd(fade, c.mName), c.mMoves) << c.mName;
        // The position stops at the last frame, 29, even where a step of 2 would have passed it.
        EXPECT_FLOAT_EQ(fade.mFrameNow, 29.0f) << c.mName;
        EXPECT_FALSE(fade.mIsChange) << c.mName;
        // The timelines belong to the unit manager, so the fade asks for their end before it goes
        // out of scope itself.
        fade.kill();
    }
}

TEST(Fade, anOutInFadeChangesWhenTheFadeOutEndsAndEndsAfterTheFadeIn) {
    FadeFixture f;
    f.writeTimelines(30);
    uFade fade(uFade::TypeOutIn, 30.0f);
    for (u32 move = 1; move < 30; ++move) {
        fade.move();
        ASSERT_FALSE(fade.mIsChange) << move;
    }
    // The pointer is kept because the fade later clears its own slot.
    uScheduler* out = fade.mpScheduler[0];
    fade.move();
    EXPECT_TRUE(fade.mIsChange) << "the fade-out ended on move 30";
    ASSERT_NE(fade.mpScheduler[1], nullptr);
    EXPECT_STREQ(fade.mpScheduler[1]->getResource()->getPath(), "etc\\fade\\fade_in");
    EXPECT_STREQ(out->getResource()->getPath(), "etc\\fade\\fade_out");
    EXPECT_FLOAT_EQ(fade.mFrameNow, 0.0f);
    // On the move of the change, both timelines are alive; the old one is asked to go only on the
    // next move.
    EXPECT_TRUE(out->isEnable());
    fade.move();
    EXPECT_EQ(out->getState(), cUnit::StateKillRequested) << "the fade-out timeline goes";
    fade.move2();
    EXPECT_EQ(fade.mpScheduler[0], nullptr) << "forgotten once dead";
    // One move of the fade-in was already made above, so 29 remain of its 30.
    EXPECT_EQ(movesToEnd(fade, "fade in"), 29u) << "60 moves in all";
    EXPECT_TRUE(fade.mIsEnd);
    fade.kill();
}

TEST(Fade, aMissingOrUnreadableTimelineEndsTheFadeAtOnce) {
    rSchedulerWriter oldVersion;
    oldVersion.mFrameNum = 30;
    oldVersion.mVersion = 8;
    rSchedulerWriter good;
    good.mFrameNum = 30;
    // Twelve bytes are too few for a valid timeline, so loading must fail.
    const std::string cut = good.build().substr(0, 12);
    const struct {
        const char* mName;
        const std::string* mBytes;  // null: no file
    } cases[] = {{"missing", nullptr}, {"cut", &cut}, {"another version", nullptr}};
    for (u32 i = 0; i < 3; ++i) {
        FadeFixture f;
        const std::string other = oldVersion.build();
        // The third case takes its bytes here, from a file with a version the loader rejects. Only
        // "fade_out" is written, as an out-in fade starts with it.
        const std::string* bytes = i == 2 ? &other : cases[i].mBytes;
        if (bytes)
            f.writeTimeline("fade_out", *bytes);
        uFade fade(uFade::TypeOutIn, 30.0f);
        EXPECT_TRUE(fade.mIsEnd) << cases[i].mName;
        EXPECT_EQ(fade.mpScheduler[0], nullptr) << cases[i].mName;
        EXPECT_EQ(f.mpUnits->getLine(uFade::kTimelineLine).getUnitNum(), 0u) << cases[i].mName;
    }
}

TEST(Fade, killingTheFadeKillsBothTimelinesUnlessItIsFixed) {
    FadeFixture f;
    f.writeTimelines(30);
    uFade fixed(uFade::TypeIn, 30.0f);
    // A fixed fade ignores kill, and its timeline then stays enabled as well.
    fixed.setFix(true);
    fixed.kill();
    EXPECT_TRUE(fixed.isEnable());
    EXPECT_TRUE(fixed.mpScheduler[0]->isEnable());

    uFade fade(uFade::TypeOutIn, 30.0f);
    // Thirty moves reach the change, the moment when both slots are filled.
    for (u32 move = 0; move < 30; ++move)
        fade.move();
    ASSERT_TRUE(fade.mIsChange);
    uScheduler* timelines[] = {fade.mpScheduler[0], fade.mpScheduler[1]};
    fade.kill();
    EXPECT_EQ(fade.getState(), cUnit::StateKillRequested);
    for (uScheduler* timeline : timelines)
        EXPECT_EQ(timeline->getState(), cUnit::StateKillRequested);
}

TEST(Fade, theFactoryMakesAFadeInOfThirtyFramesAndPublishesTheFadeGroup) {
    FadeFixture f;
    f.writeTimelines(60);
    ZeObject* made = uFade::sClassRecord.create();
    uFade* fade = zeCast<uFade>(made);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->mType, uFade::TypeIn);
    EXPECT_FLOAT_EQ(fade->mFrameAdd, 2.0f) << "60 frames over 30";
    ZePropertyList list;
    fade->registerProperties(list);
    const ZeProperty* group = list.findTyped("Fade", ZeProperty::TypeGroup);
    ASSERT_NE(group, nullptr);
    std::string names;
    // Walks from the group to the newer properties, so the text checks names, type numbers and
    // registration order in one comparison.
    for (const ZeProperty* p = group->getNewer(); p; p = p->getNewer())
        names += std::string(p->getName()) + ":" + std::to_string(p->getType()) + " ";
    EXPECT_EQ(names, "mIsEnd:3 mIsChange:3 mIsStop:3 mType:4 mElapsedTime:12 mFrameAdd:12 mFrameNow:12 "
                     "mpScheduler[0]:2 mpScheduler[1]:2 ");
    fade->kill();
    delete made;
}
