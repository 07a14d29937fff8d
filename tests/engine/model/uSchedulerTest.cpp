/*
 * Runs schedulers over small timelines built in memory with `rSchedulerWriter` and checks what
 * reaches the fixture units that the timelines create. `add` returns a track's index, which value
 * tracks take as their parent, and `play` turns the writer into a scheduler that starts paused.
 * `move()` creates the units and evaluates the current frame, then steps the frame on unless
 * paused, so field values are read only after a move. `SchedulerPtr` owns the scheduler, while
 * killed units stay readable until the unit manager's passes over their line delete them.
 */
#include "SchedulerFixture.h"
#include "sResource.h"
#include "sUnit.h"

#include <memory>

using R = rScheduler;

namespace {

/// Deletes a scheduler at the end of a test's scope.
struct SchedulerDeleter {
    void operator()(uScheduler* scheduler) const { delete scheduler; }
};
using SchedulerPtr = std::unique_ptr<uScheduler, SchedulerDeleter>;

/// One fixture unit on line 3 with a ramp counting whole frames into "mS32" and a step event counting
/// evaluations.
rSchedulerWriter counting(u32 frames) {
    rSchedulerWriter b;
    b.mFrameNum = frames;
    // Added first, so it has track index 0 and its unit is the one `unitOf(*scheduler, 0)` finds.
    const u32 unit = b.add(SchedulerTest::unitTrack(b, 3));
    b.add(SchedulerTest::valueTrack(b, R::TypeInteger, unit, "mS32", {{0, R::ModeRamp}},
                                    rSchedulerWriter::values<s32>({0})));
    // A step event fires on each evaluation, even when the frame is the same as before, so
    // `mEvents` shows whether a move evaluated anything at all.
    b.add(SchedulerTest::valueTrack(b, R::TypeEvent, unit, "Event", {{0, R::ModeStep}},
                                    rSchedulerWriter::values<u32>({0})));
    return b;
}

}  // namespace

TEST_F(SchedulerTest, aPausedSchedulerEvaluatesOnlyWhenItsFrameChangesOrItIsForced) {
    SchedulerPtr scheduler(play(counting(60)));
    EXPECT_TRUE(scheduler->isPause());
    // Even while paused, the first move creates the unit and evaluates frame 0. The second finds
    // nothing changed, so the count stays at 1.
    scheduler->move();
    uFixture* unit = unitOf(*scheduler, 0);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->mEvents, 1u);
    EXPECT_EQ(scheduler->getFrame(), 0u);
    scheduler->move();
    EXPECT_EQ(unit->mEvents, 1u);
    EXPECT_EQ(scheduler->getFrame(), 0u);

    // The same pause changes nothing; a change forces one evaluation of the frame it stands on.
    scheduler->setPause(true);
    scheduler->move();
    EXPECT_EQ(unit->mEvents, 1u);
    scheduler->setPause(false);
    scheduler->move();
    // The move evaluates frame 0 and only then steps to 1, so during playback `mS32` is one behind
    // `getFrame()`.
    EXPECT_EQ(unit->mEvents, 2u);
    EXPECT_EQ(unit->mS32, 0);
    EXPECT_EQ(scheduler->getFrame(), 1u);
    scheduler->move();
    EXPECT_EQ(unit->mS32, 1);

    // "Frame" set while paused is evaluated at the next move.
    scheduler->setPause(true);
    ZePropertyList list;
    scheduler->registerProperties(list);
    list.find("Frame")->setU32(20);
    // Being paused, the scheduler evaluates frame 20 without stepping past it, so value and frame
    // agree here. The move after that has nothing new to evaluate.
    scheduler->move();
    EXPECT_EQ(unit->mS32, 20);
    EXPECT_EQ(scheduler->getFrame(), 20u);
    const u32 events = unit->mEvents;
    scheduler->move();
    EXPECT_EQ(unit->mEvents, events);
}

TEST_F(SchedulerTest, playbackStopsAtTheEndOrLoopsToZero) {
    SchedulerPtr scheduler(play(counting(60)));
    scheduler->setLoop(false);
    scheduler->setPause(false);
    std::vector<s32> seen;
    // Sixty moves evaluate frames 0 to 59 and leave the frame at 60, which has not been evaluated
    // yet.
    for (u32 i = 0; i < 60; ++i) {
        scheduler->move();
        seen.push_back(unitOf(*scheduler, 0)->mS32);
    }
    for (u32 i = 0; i < 60; ++i)
        ASSERT_EQ(seen[i], s32(i));
    EXPECT_EQ(scheduler->getFrame(), 60u);
    EXPECT_EQ(scheduler->getFrameNum(), 60u);
    uFixture* unit = unitOf(*scheduler, 0);
    // The end frame is evaluated too, but once: the next move writes 60 and adds one event, and
    // the one after it adds none although the scheduler is not paused.
    const u32 events = unit->mEvents;
    scheduler->move();
    EXPECT_EQ(unit->mS32, 60);
    EXPECT_EQ(unit->mEvents, events + 1);
    scheduler->move();
    EXPECT_EQ(unit->mEvents, events + 1);
    EXPECT_EQ(scheduler->getFrame(), 60u);

    // Looping is on here without a call to `setLoop`. At speed 7 the eighth move reaches 56 and
    // the ninth would reach 63; the frame restarts at 0 and the 3 left over are dropped.
    SchedulerPtr looping(play(counting(60)));
    looping->setSpeed(7.0f);
    looping->setPause(false);
    for (u32 i = 0; i < 9; ++i)
        looping->move();
    EXPECT_EQ(looping->getFrameF(), 0.0f);
}

TEST_F(SchedulerTest, triggerKeysFireOnceWhenCrossed) {
    rSchedulerWriter b;
    const u32 unit = b.add(unitTrack(b, 0));
    b.add(valueTrack(b, R::TypeEvent, unit, "Event32",
                     {{10, R::ModeTrigger}, {20, R::ModeTrigger}, {30, R::ModeTrigger}},
                     rSchedulerWriter::values<u32>({10, 20, 30})));
    SchedulerPtr scheduler(play(b));
    scheduler->setPause(false);
    // Evaluates frames 0 to 14. Key 10 is crossed once, and the later frames, which still lie on
    // that key, do not fire it again as a step key would.
    for (u32 i = 0; i < 15; ++i)
        scheduler->move();
    uFixture* fixture = unitOf(*scheduler, 0);
    EXPECT_EQ(fixture->mEvent32Args, std::vector<u32>({10}));
    // Back before the key and through it again.
    scheduler->setFrame(5);
    // Evaluates frames 5 to 12, so the jump back and the second run through key 10 must add
    // exactly one call between them.
    for (u32 i = 0; i < 8; ++i)
        scheduler->move();
    EXPECT_EQ(fixture->mEvent32Args, std::vector<u32>({10, 10}));
    // Over two keys at once: only the last one passed.
    scheduler->setFrame(35);
    // The last evaluated frame was 12, so keys 20 and 30 both lie in the jump. The call for 20 is
    // skipped for good, not delivered late.
    scheduler->move();
    EXPECT_EQ(fixture->mEvent32Args, std::vector<u32>({10, 10, 30}));
}

TEST_F(SchedulerTest, keysWriteTheirValuesByMode) {
    // One timeline with a single value track. Both expectations are checked in each row, so the
    // one for the kind of field that the track does not write is 0, the field's untouched value.
    struct Case {
        const char* mpWhat;
        u8 mType;
        const char* mpProperty;
        std::vector<rSchedulerWriter::Key> mKeys;
        std::string mValues;
        f32 mFrame;
        s32 mInteger;  // mS32, mU16 or the array element
        f64 mFloat;    // mF32, mF64 or the child's value
    };
    const std::vector<rSchedulerWriter::Key> linear = {{10, R::ModeLinear}, {20, R::ModeLinear}};
    const std::vector<rSchedulerWriter::Key> spline = {
        {0, R::ModeSpline}, {10, R::ModeSpline}, {20, R::ModeSpline}, {30, R::ModeSpline}};
    // With the keys at 10 and 20 a linear track gains 0.2 a frame: 2 at frame 15, and 1 - 5 x 0.2
    // = 0 at frame 5. After the last key it holds 3, so it extrapolates only at the front. A step
    // track gives the first key's value there instead.
    const std::string oneThree = rSchedulerWriter::values<f32>({1, 3});
    // Halfway through an interval the spline gives (-p0 + 9 p1 + 9 p2 - p3) / 16, and a missing
    // neighbour at either end is replaced by the end key itself. First interval: (0 + 0 + 9 - 4) /
    // 16 = 0.3125; middle: (0 + 9 + 36 - 9) / 16 = 2.25; last: (-1 + 36 + 81 - 9) / 16 = 6.6875.
    const std::string squares = rSchedulerWriter::values<f32>({0, 1, 4, 9});
    // Integer tracks cut toward zero: 2.5 becomes 2 and -2.5 becomes -2, where rounding down would
    // give -3. The ramp drops its half frame as well, 100 + 3.5 giving 103. Mode 6 differs by
    // track type: a float track writes the key's value, an integer track leaves the entry alone.
    const Case cases[] = {
        {"step before the first key",
         R::TypeFloat,
         "mF32",
         {{10, R::ModeStep}, {20, R::ModeStep}},
         oneThree,
         5,
         0,
         1},
        {"linear before the first key extrapolates", R::TypeFloat, "mF32", linear, oneThree, 5, 0, 0},
        {"linear between keys", R::TypeFloat, "mF32", linear, oneThree, 15, 0, 2},
        {"linear after the last key", R::TypeFloat, "mF32", linear, oneThree, 25, 0, 3},
        {"ramp adds the frames since the key",
         R::TypeFloat,
         "mF32",
         {{10, R::ModeRamp}},
         rSchedulerWriter::values<f32>({1}),
         12.5f,
         0,
         3.5},
        {"second ramp mode",
         R::TypeFloat,
         "mF32",
         {{10, R::ModeRamp2}},
         rSchedulerWriter::values<f32>({1}),
         12.5f,
         0,
         3.5},
        {"mode 6 gives the key's value", R::TypeFloat, "mF32", {{0, 6}, {10, 6}}, oneThree, 5, 0, 1},
        {"spline in the first interval", R::TypeFloat, "mF32", spline, squares, 5, 0, 0.3125},
        {"spline in the middle", R::TypeFloat, "mF32", spline, squares, 15, 0, 2.25},
        {"spline in the last interval", R::TypeFloat, "mF32", spline, squares, 25, 0, 6.6875},
        {"a float track on an f64 entry", R::TypeFloat, "mF64", linear, oneThree, 15, 0, 2},
        {"a float track on an integer entry writes nothing", R::TypeFloat, "mS32", linear, oneThree, 15, 0,
         0},
        {"integer ramp from the key's value",
         R::TypeInteger,
         "mS32",
         {{5, R::ModeRamp}},
         rSchedulerWriter::values<s32>({100}),
         8.5f,
         103,
         0},
        {"integer linear truncates",
         R::TypeInteger,
         "mU16",
         {{0, R::ModeLinear}, {10, R::ModeLinear}},
         rSchedulerWriter::values<s32>({0, 10}),
         2.5f,
         2,
         0},
        {"integer linear towards a negative value",
         R::TypeInteger,
         "mS32",
         {{0, R::ModeLinear}, {10, R::ModeLinear}},
         rSchedulerWriter::values<s32>({0, -10}),
         2.5f,
         -2,
         0},
        {"integer mode 6 writes nothing",
         R::TypeInteger,
         "mS32",
         {{0, 6}},
         rSchedulerWriter::values<s32>({7}),
         1,
         0,
         0},
        {"an indexed entry takes the track's index",
         R::TypeInteger,
         "mArray",
         {{0, R::ModeStep}},
         rSchedulerWriter::values<s32>({9}),
         0,
         9,
         0},
    };
    for (const Case& c : cases) {
        rSchedulerWriter b;
        const u32 unit = b.add(unitTrack(b, 0));
        // The property type stored in the track follows the track's type, not the entry's, so the
        // `mF64` and `mU16` rows also show that a value is converted to what the entry holds.
        rSchedulerWriter::TrackSpec track =
            valueTrack(b, c.mType, unit, c.mpProperty, c.mKeys, c.mValues,
                       c.mType == R::TypeFloat ? ZeProperty::TypeF32 : ZeProperty::TypeS32);
        // For a value track this is the array index. It is set in each row, but only the `mArray`
        // row reads element 2; the plain entries are written just the same.
        track.mClassOrIndex = 2;
        b.add(track);
        // A new scheduler and unit for each row, so that no value written by an earlier row can
        // satisfy a later one.
        SchedulerPtr scheduler(play(b));
        scheduler->setFrameF(c.mFrame);
        scheduler->move();
        const uFixture* fixture = unitOf(*scheduler, 0);
        ASSERT_NE(fixture, nullptr) << c.mpWhat;
        const std::string property = c.mpProperty;
        const s32 integer = property == "mU16"     ? s32(fixture->mU16)
                            : property == "mArray" ? fixture->mArray[2]
                                                   : fixture->mS32;
        const f64 real = property == "mF64" ? fixture->mF64 : f64(fixture->mF32);
        EXPECT_EQ(integer, c.mInteger) << c.mpWhat;
        EXPECT_NEAR(real, c.mFloat, 1e-6) << c.mpWhat;
    }
}

TEST_F(SchedulerTest, everyValueTypeReachesItsEntry) {
    rSchedulerWriter b;
    const u32 unit = b.add(unitTrack(b, 0));
    const u32 other = b.add(unitTrack(b, 1));
    // Vector keys hold four floats each, even for a three-component entry, hence eight values for
    // two keys. At frame 2 the track is a fifth of the way: x = 2 and z = 6.
    b.add(valueTrack(b, R::TypeVector, unit, "mVec3", {{0, R::ModeLinear}, {10, R::ModeLinear}},
                     rSchedulerWriter::values<f32>({0, 0, 0, 0, 10, 20, 30, 40})));
    // A ramp adds the elapsed frames to each component checked: at frame 2, x goes from 1 to 3 and
    // w from 4 to 6.
    b.add(valueTrack(b, R::TypeVector, unit, "mVec4", {{0, R::ModeRamp}},
                     rSchedulerWriter::values<f32>({1, 2, 3, 4})));
    // One byte per key. 3 reads as true but 2 as false, so a byte that is not zero is not enough.
    // The explicit length fixes the size at two bytes.
    b.add(valueTrack(b, R::TypeBool, unit, "mBool", {{0, R::ModeStep}, {3, R::ModeStep}},
                     std::string("\x03\x02", 2)));
    // A 0 in place of a string reference clears the text from frame 3 on.
    b.add(valueTrack(b, R::TypeString, unit, "mText", {{0, R::ModeStep}, {3, R::ModeStep}},
                     rSchedulerWriter::values<u32>({b.string("first"), 0})));
    // The values are track indices. 0 means no object, although track 0 exists and is the first
    // unit, so a reference cannot name that track. 99 is past the last track.
    b.add(valueTrack(b, R::TypeObjectRef, unit, "mpRef",
                     {{0, R::ModeStep}, {3, R::ModeStep}, {4, R::ModeStep}},
                     rSchedulerWriter::values<u32>({other, 0, 99})));
    b.add(valueTrack(b, R::TypeObjectRef, unit, "mpChild", {{0, R::ModeStep}},
                     rSchedulerWriter::values<u32>({other})));
    SchedulerPtr scheduler(play(b));
    scheduler->setFrame(2);
    scheduler->move();
    const uFixture* fixture = unitOf(*scheduler, 0);
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->mVec3.x, 2.0f);
    EXPECT_EQ(fixture->mVec3.z, 6.0f);
    EXPECT_EQ(fixture->mVec4.x, 3.0f);
    EXPECT_EQ(fixture->mVec4.w, 6.0f);
    EXPECT_TRUE(fixture->mBool);
    EXPECT_STREQ(fixture->mText.c_str(), "first");
    EXPECT_EQ(fixture->mpRef, unitOf(*scheduler, 1));
    // A unit is no Child: the typed pointer keeps its object.
    EXPECT_EQ(fixture->mpChild, &fixture->mChild);
    scheduler->setFrame(3);
    scheduler->move();
    EXPECT_FALSE(fixture->mBool);
    EXPECT_TRUE(fixture->mText.isEmpty());
    EXPECT_EQ(fixture->mpRef, nullptr);
    // Brings the reference back to an object first; otherwise the null expected at frame 4 could
    // simply be the one left from frame 3.
    scheduler->setFrame(0);
    scheduler->move();
    EXPECT_NE(fixture->mpRef, nullptr);
    // A value naming no track writes null.
    scheduler->setFrame(4);
    scheduler->move();
    EXPECT_EQ(fixture->mpRef, nullptr);
}

TEST_F(SchedulerTest, floorFramesEvaluateWholeFramesAtHalfSpeed) {
    rSchedulerWriter b = counting(60);
    b.mIsFloorFrame = true;
    b.add(
        valueTrack(b, R::TypeEvent, 0, "Event32", {{3, R::ModeTrigger}}, rSchedulerWriter::values<u32>({3})));
    SchedulerPtr scheduler(play(b));
    // The frame still advances by halves and only the evaluated frame is rounded down: 1.0 and 1.5
    // both write 1.
    scheduler->setSpeed(0.5f);
    scheduler->setPause(false);
    std::vector<s32> seen;
    for (u32 i = 0; i < 10; ++i) {
        scheduler->move();
        seen.push_back(unitOf(*scheduler, 0)->mS32);
    }
    EXPECT_TRUE(scheduler->isFloorFrame());
    EXPECT_EQ(seen, std::vector<s32>({0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
    // Ten moves cover five whole frames but count ten step events, as each move evaluates. The
    // trigger at 3 is evaluated at 3.0 and 3.5 and fires once.
    EXPECT_EQ(unitOf(*scheduler, 0)->mEvents, 10u);
    EXPECT_EQ(unitOf(*scheduler, 0)->mEvent32Args, std::vector<u32>({3}));
}

TEST_F(SchedulerTest, markersHoldTheFrameBeforeThemAndCanBeJumpedTo) {
    rSchedulerWriter b;
    // Ends the last marker's section, so it decides the limit of 39 checked below.
    b.mFrameNum = 40;
    const u32 unit = b.add(unitTrack(b, 0));
    b.add(valueTrack(b, R::TypeFloat, unit, "mF32", {{0, R::ModeLinear}, {10, R::ModeLinear}},
                     rSchedulerWriter::values<f32>({0, 1})));
    // The marker track binds nothing (no such property), which leaves the others going.
    b.mMarkerTrack =
        b.add(valueTrack(b, R::TypeInteger, unit, "NoSuchEntry", {{10, R::ModeStep}, {20, R::ModeStep}},
                         rSchedulerWriter::values<s32>({0, 0})));
    SchedulerPtr scheduler(play(b));
    const struct {
        f32 mFrame;
        f32 mValue;
    } frames[] = {{8.5f, 0.85f}, {9.0f, 0.9f}, {9.5f, 0.9f}, {9.99f, 0.9f}, {10.0f, 1.0f}};
    // Within the last frame before the marker at 10 the evaluated frame is held at 9, so 9.5 and
    // 9.99 both give 0.9 and nothing blends into the next section. 8.5 is still interpolated, and
    // 10.0 is reached exactly.
    for (const auto& f : frames) {
        scheduler->setFrameF(f.mFrame);
        scheduler->move();
        EXPECT_NEAR(unitOf(*scheduler, 0)->mF32, f.mValue, 1e-5f) << f.mFrame;
    }
    // The marker track has no bound entry, yet its keys still serve as markers in the checks that
    // follow.
    EXPECT_EQ(scheduler->getTrack(2).mpTrack, nullptr);
    scheduler->setFrameF(15.0f);
    // Markers are numbered from 0 and the marker frame counts from the marker: frame 15 is 5
    // frames into the section that starts at 10.
    EXPECT_EQ(scheduler->getMarkerNo(), 0u);
    EXPECT_EQ(scheduler->getMarkerFrame(), 5.0f);
    // The offset is limited to the current section: 100 stops at 19, one frame before the marker
    // at 20, and -3 stops at the marker itself.
    scheduler->setMarkerFrame(100.0f);
    EXPECT_EQ(scheduler->getFrameF(), 19.0f);
    scheduler->setMarkerFrame(-3.0f);
    EXPECT_EQ(scheduler->getFrameF(), 10.0f);
    // A number past the last marker selects the last one, marker 1 at frame 20.
    scheduler->setMarkerNo(5);
    EXPECT_EQ(scheduler->getFrameF(), 20.0f);
    EXPECT_EQ(scheduler->getMarkerNo(), 1u);
    scheduler->setMarkerFrame(100.0f);
    EXPECT_EQ(scheduler->getFrameF(), 39.0f);
    // Before the first marker the number is 0 as well, so 0 alone does not tell that marker 0 has
    // been reached.
    scheduler->setFrameF(3.0f);
    EXPECT_EQ(scheduler->getMarkerNo(), 0u);
}

TEST_F(SchedulerTest, unitTracksKeepTheirUnitsOnTheirLines) {
    SchedulerPtr scheduler(play(counting(60)));
    scheduler->move();
    uFixture* first = unitOf(*scheduler, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getMoveLine(), 3u);
    EXPECT_EQ(mpUnits->getLine(3).getTop(), first);

    // Put on another line: put back.
    mpUnits->removeUnit(first);
    mpUnits->addUnit(5, first);
    scheduler->move();
    EXPECT_EQ(unitOf(*scheduler, 0), first);
    EXPECT_EQ(first->getMoveLine(), 3u);

    // Killed by someone else: replaced at the next move.
    first->kill();
    scheduler->move();
    uFixture* second = unitOf(*scheduler, 0);
    ASSERT_NE(second, nullptr);
    // The pointers can be compared because no unit pass has run since the kill: the first unit
    // still occupies its memory, so the new one cannot have the same address.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getState(), u32(cUnit::StateCreated));

    // Killed and already deleted by the unit manager: replaced without touching the deleted unit.
    second->kill();
    mpUnits->moveLine(3);
    mpUnits->moveLine(3);
    mpUnits->moveLine(3);
    scheduler->move();
    // Not compared with `second`, whose memory has been freed and may be used again by the new
    // unit.
    uFixture* third = unitOf(*scheduler, 0);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->isEnable());

    // A unit handed over through the unit list is placed on the track's line.
    auto* given = static_cast<uFixture*>(uFixture::sClassRecord.create());
    ZePropertyList list;
    scheduler->registerProperties(list);
    ZeProperty* units = list.find("mpUnitList");
    ASSERT_NE(units, nullptr);
    // One element per unit track. `setIndex` selects the element that `setObject` then writes.
    EXPECT_EQ(units->getCount(), 1u);
    units->setIndex(0);
    units->setObject(given);
    scheduler->move();
    EXPECT_EQ(unitOf(*scheduler, 0), given);
    EXPECT_EQ(given->getMoveLine(), 3u);

    // Killing the scheduler kills its units.
    scheduler->kill();
    // The kill only marks the unit, so it can still be read here, while the scheduler's tracks are
    // gone at once.
    EXPECT_EQ(given->getState(), u32(cUnit::StateKillRequested));
    EXPECT_EQ(scheduler->getTrackNum(), 0u);
}

TEST_F(SchedulerTest, replacingTheTimelineKillsTheOldUnits) {
    SchedulerPtr scheduler(play(counting(60)));
    scheduler->move();
    uFixture* old = unitOf(*scheduler, 0);
    ASSERT_NE(old, nullptr);
    rScheduler* next = loadTimeline(counting(30).build());
    ASSERT_NE(next, nullptr);
    ZePropertyList list;
    scheduler->registerProperties(list);
    ZeProperty* entry = list.find("mpScheduler");
    ASSERT_NE(entry, nullptr);
    entry->setPointer(next);
    // Gives up the test's own reference. The checks below still use `next`, which stays alive
    // through the reference the scheduler took.
    next->release();
    EXPECT_EQ(old->getState(), u32(cUnit::StateKillRequested));
    EXPECT_EQ(scheduler->getResource(), next);
    EXPECT_EQ(entry->getPointer(), next);
    EXPECT_EQ(scheduler->getFrameNum(), 30u);
    // Setting the timeline kills the old units at once, but the new ones are not created until the
    // next move.
    EXPECT_EQ(unitOf(*scheduler, 0), nullptr);
    scheduler->move();
    EXPECT_NE(unitOf(*scheduler, 0), nullptr);
}

TEST_F(SchedulerTest, tracksThatCannotBindAreDisabledAndTheRestGoOn) {
    rSchedulerWriter b;
    rSchedulerWriter::TrackSpec abstractUnit = unitTrack(b, 0);
    abstractUnit.mClassOrIndex = uFixtureAbstract::sClassRecord.getId();
    rSchedulerWriter::TrackSpec unknownUnit = unitTrack(b, 0);
    unknownUnit.mClassOrIndex = 0x1234567;
    rSchedulerWriter::TrackSpec system;
    system.mType = R::TypeSystem;
    system.mName = b.string("system");
    system.mClassOrIndex = sUnit::sClassRecord.getId();
    b.add(abstractUnit);                      // 0
    b.add(unknownUnit);                       // 1
    b.add(system);                            // 2: there is no main object
    const u32 unit = b.add(unitTrack(b, 0));  // 3
    rSchedulerWriter::TrackSpec child;
    child.mType = R::TypeObject;
    // The same field holds the line for a unit track and the parent's track index for an object or
    // value track.
    child.mLineOrParent = unit;
    child.mName = b.string("mpChild");
    child.mPropertyType = ZeProperty::TypeClassRef;
    const u32 object = b.add(child);  // 4
    b.add(valueTrack(b, R::TypeFloat, object, "mValue", {{0, R::ModeStep}},
                     rSchedulerWriter::values<f32>({7})));  // 5
    b.add(valueTrack(b, R::TypeFloat, unit, "NoSuchEntry", {{0, R::ModeStep}},
                     rSchedulerWriter::values<f32>({7})));  // 6
    b.add(valueTrack(b, R::TypeFloat, 1, "mF32", {{0, R::ModeStep}},
                     rSchedulerWriter::values<f32>({7})));  // 7: no parent object
    SchedulerPtr scheduler(play(b));
    scheduler->move();
    EXPECT_EQ(scheduler->getTrack(0).mpTrack, nullptr);
    EXPECT_EQ(scheduler->getTrack(1).mpTrack, nullptr);
    EXPECT_EQ(scheduler->getTrack(2).mpTrack, nullptr);
    EXPECT_EQ(scheduler->getTrack(6).mpTrack, nullptr);
    // A track whose entry is not found loses its track pointer, as track 6 does. One whose parent
    // merely has no object keeps it and writes nothing.
    EXPECT_NE(scheduler->getTrack(7).mpTrack, nullptr);
    EXPECT_EQ(scheduler->getUnit(0), nullptr);
    // Units are numbered among the unit tracks only, counting those that failed: tracks 0, 1 and 3
    // are units 0, 1 and 2.
    uFixture* fixture = zeCast<uFixture>(scheduler->getUnit(2));
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->mChild.mValue, 7.0f);

    // The object track follows its property to another object.
    uFixture::Child other;
    fixture->mpChild = &other;
    // A new frame is needed because a paused scheduler would not evaluate frame 0 again and so
    // would not notice the changed pointer.
    scheduler->setFrame(1);
    scheduler->move();
    EXPECT_EQ(scheduler->getTrack(4).mpObject, &other);
    EXPECT_EQ(other.mValue, 7.0f);
    // `other` is destroyed before the scheduler, so the unit must not be left pointing to it.
    fixture->mpChild = &fixture->mChild;
}

TEST_F(SchedulerTest, resourceTracksKeepEveryReferenceCounted) {
    writeFixtureFile("res\\a");
    writeFixtureFile("res\\b");
    // Each call gives the test a reference of its own, which keeps both resources alive to the end
    // so that their counts can be read.
    cResource* a = mpResources->getResource(&rFixture::sClassRecord, "res\\a", sResource::RequestLoad);
    cResource* b = mpResources->getResource(&rFixture::sClassRecord, "res\\b", sResource::RequestLoad);
    ASSERT_TRUE(a && b);
    {
        rSchedulerWriter t;
        const u32 id = rFixture::sClassRecord.getId();
        const u32 unit = t.add(unitTrack(t, 0));
        const std::string refs =
            rSchedulerWriter::values<u32>({t.resource(id, "res\\a"), t.resource(id, "res\\b"), 0});
        const std::vector<rSchedulerWriter::Key> keys = {
            {0, R::ModeStep}, {10, R::ModeStep}, {20, R::ModeStep}};
        t.add(valueTrack(t, R::TypeResource, unit, "mpResource", keys, refs));
        t.add(valueTrack(t, R::TypeResource, unit, "Resource", keys, refs));
        t.add(valueTrack(t, R::TypeResource, unit, "mS32", keys, refs));  // no resource entry
        SchedulerPtr scheduler(play(t));
        EXPECT_EQ(a->getRefCount(), 4);  // the test's and one per track of the timeline
        scheduler->move();
        uFixture* fixture = unitOf(*scheduler, 0);
        ASSERT_NE(fixture, nullptr);
        EXPECT_EQ(fixture->mpResource, a);
        EXPECT_EQ(fixture->mpHeld, a);
        EXPECT_EQ(fixture->mS32, 0);
        // Two more than before: one for `mpResource` and one for `mpHeld`. The track on `mS32`
        // writes nothing and takes no reference.
        EXPECT_EQ(a->getRefCount(), 6);
        scheduler->setFrame(10);
        scheduler->move();
        EXPECT_EQ(fixture->mpResource, b);
        EXPECT_EQ(fixture->mpHeld, b);
        // Both references to the old resource are given back when the new one is written, leaving
        // those of the timeline and the test.
        EXPECT_EQ(a->getRefCount(), 4);
        EXPECT_EQ(b->getRefCount(), 6);
        scheduler->setFrame(20);
        scheduler->move();
        EXPECT_EQ(fixture->mpResource, nullptr);
        EXPECT_EQ(fixture->mpHeld, nullptr);
        EXPECT_EQ(b->getRefCount(), 4);
        // Leaves the unit holding `b` when the scheduler goes, so the final counts also show that
        // a deleted unit gives back what it held.
        scheduler->setFrame(10);
        scheduler->move();
        EXPECT_EQ(b->getRefCount(), 6);
    }
    // The timeline is gone with the scheduler; its units go with the unit manager's next passes.
    mpUnits->moveLine(0);
    mpUnits->moveLine(0);
    mpUnits->moveLine(0);
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_EQ(b->getRefCount(), 1);
    a->release();
    b->release();
}

TEST_F(SchedulerTest, thePropertiesFollowTheUnitsEntries) {
    uScheduler scheduler;
    ZePropertyList list;
    scheduler.registerProperties(list);
    // Calling the base version by name gives the number of entries a plain unit has. The
    // scheduler's own entries follow them, so their positions start at `base.count()`.
    ZePropertyList base;
    scheduler.cUnit::registerProperties(base);
    const char* const names[] = {"mpScheduler", "Frame",        "FrameF",        "mSpeed",
                                 "mPause",      "mLoop",        "mFloorFrame",   "Marker Control",
                                 "mMarkerNo",   "mMarkerFrame", "mMarkerAdjust", "UnitList",
                                 "mpUnitList"};
    const u16 flags[] = {0x80, 0x80, 0x80, 0, 0, 0, 1, 6, 0x80, 0x80, 0, 6, 0xB1};
    ASSERT_EQ(list.count(), base.count() + std::size(names));
    for (u32 i = 0; i < std::size(names); ++i) {
        const ZeProperty* entry = list.at(base.count() + i);
        EXPECT_STREQ(entry->getName(), names[i]);
        EXPECT_EQ(entry->getFlags(), flags[i]) << names[i];
    }
    EXPECT_EQ(list.find("mpUnitList")->getType(), ZeProperty::TypeClassRef);
    // Without a timeline the frame cannot be set.
    list.find("Frame")->setU32(5);
    EXPECT_EQ(scheduler.getFrame(), 0u);
    // A move without a timeline has to be harmless, and both marker values then read as zero.
    scheduler.move();
    EXPECT_EQ(scheduler.getMarkerNo(), 0u);
    EXPECT_EQ(scheduler.getMarkerFrame(), 0.0f);
    EXPECT_EQ(uSchedulerEdit::sClassRecord.getParent(), &uScheduler::sClassRecord);
    EXPECT_EQ(uSchedulerEdit::sClassRecord.getFlags(), 2);
    ZeObject* edit = uSchedulerEdit::sClassRecord.create();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(ZeClassInfo::isKindOf(edit, &uScheduler::sClassRecord));
    delete edit;
}
