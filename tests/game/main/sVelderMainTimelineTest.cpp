#include "ZeMemoryStream.h"
#include "rSchedulerWriter.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderUnit.h"
#include "uScheduler.h"

#include <gtest/gtest.h>

using R = rScheduler;

// While the heaps are installed the test framework must not allocate, so readings go into plain locals
// and are checked after the main object is gone.
TEST(VelderMainTimeline, aSystemTrackFindsTheUnitManagerThroughItsSystemEntry) {
    rSchedulerWriter b;
    rSchedulerWriter::TrackSpec system;
    system.mType = R::TypeSystem;
    system.mName = b.string("units");
    system.mClassOrIndex = sUnit::sClassRecord.getId();
    const u32 units = b.add(system);
    rSchedulerWriter::TrackSpec line;
    line.mType = R::TypeObject;
    // A child track names its parent by the index that add returned, so parents have to be added
    // first: system, then line, then scale.
    line.mLineOrParent = units;
    line.mName = b.string("mMoveLine");
    line.mPropertyType = ZeProperty::TypeClass;
    line.mClassOrIndex = 7;
    const u32 lineTrack = b.add(line);
    rSchedulerWriter::TrackSpec scale;
    scale.mType = R::TypeFloat;
    scale.mLineOrParent = lineTrack;
    scale.mName = b.string("mDeltaTime");
    scale.mKeys = {{0, R::ModeStep}};
    scale.mValues = rSchedulerWriter::values<f32>({0.25f});
    b.add(scale);
    std::string bytes = b.build();

    auto* main = zeCast<sVelderMain>(sVelderMain::sClassRecord.create());
    ZeObject* bound = nullptr;
    ZeObject* unitManager = nullptr;
    f32 lineScale = 0.0f;
    bool isLoaded = false;
    {
        auto* timeline = new rScheduler;
        ZeMemoryStream in(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        isLoaded = timeline->load(in);
        uScheduler scheduler;
        scheduler.setResource(timeline);
        // Drops the test's own reference. The scheduler's move still needs the timeline, so
        // setResource must have taken a reference of its own.
        timeline->release();
        scheduler.move();
        bound = scheduler.getTrack(units).mpObject;
        unitManager = main->getUnit();
        lineScale = main->getUnit()->getLine(7).getDeltaTime();
        main->getUnit()->getLine(7).setDeltaTime(1.0f);
    }
    delete main;

    EXPECT_TRUE(isLoaded);
    EXPECT_NE(unitManager, nullptr);
    EXPECT_EQ(bound, unitManager);
    EXPECT_EQ(lineScale, 0.25f);
}
