// Timeline figures: a scheduler moving 1,000 linear float tracks on 100 units, beside writing the same
// values through property entries found once.
#include "BenchClock.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "cUnit.h"
#include "rSchedulerWriter.h"
#include "sUnit.h"
#include "uScheduler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr u32 kUnitNum = 100;
constexpr u32 kFieldNum = 10;
constexpr u32 kFrameNum = 1000;
constexpr u32 kMoves = 2000;
constexpr int kRounds = 5;
constexpr const char* kNames[kFieldNum] = {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9"};

/// A unit publishing ten floats, "f0" to "f9".
class uBenchUnit : public cUnit {
    ZE_CLASS(uBenchUnit, cUnit)
public:
    void registerProperties(ZePropertyList& list) override {
        cUnit::registerProperties(list);
        // This hides the outer table of the same name. The two must agree, because main names the
        // tracks and looks up the properties by the outer one.
        static const char* const kNames[kFieldNum] = {"f0", "f1", "f2", "f3", "f4",
                                                      "f5", "f6", "f7", "f8", "f9"};
        // Each property points at a field of this very unit, so a list or a copied entry is good
        // only while the unit lives.
        for (u32 i = 0; i < kFieldNum; ++i)
            list.add(ZeProperty(kNames[i], ZeProperty::TypeF32, 0, this, &mValue[i]));
    }

    f32 mValue[kFieldNum] = {};
};

// A write to a volatile must really happen, which keeps one result of the timed loops in use.
volatile f32 gSink;

}  // namespace

ZE_CLASS_DEFINE(uBenchUnit, cUnit, Unit)

int main() {
    sUnit units;
    rSchedulerWriter builder;
    builder.mFrameNum = kFrameNum;
    // The builder's string values are fetched once and shared by all units, so 1000 float tracks
    // use ten names.
    u32 names[kFieldNum];
    for (u32 i = 0; i < kFieldNum; ++i)
        names[i] = builder.string(kNames[i]);
    for (u32 u = 0; u < kUnitNum; ++u) {
        rSchedulerWriter::TrackSpec unit;
        unit.mType = rScheduler::TypeUnit;
        unit.mName = builder.string("unit");
        unit.mClassOrIndex = uBenchUnit::sClassRecord.getId();
        // The unit track goes in first because its float tracks need the returned value as their
        // parent.
        const u32 parent = builder.add(unit);
        for (u32 i = 0; i < kFieldNum; ++i) {
            rSchedulerWriter::TrackSpec track;
            track.mType = rScheduler::TypeFloat;
            track.mPropertyType = ZeProperty::TypeF32;
            track.mLineOrParent = parent;
            track.mName = names[i];
            // Two linear keys span the timeline, from 0 to u + i. Field 3 of unit 7 ends at 10 and
            // passes 2.5 at frame 250.
            track.mKeys = {{0, rScheduler::ModeLinear}, {kFrameNum, rScheduler::ModeLinear}};
            track.mValues = rSchedulerWriter::values<f32>({0.0f, f32(u + i)});
            builder.add(track);
        }
    }
    std::string bytes = builder.build();
    auto* timeline = new rScheduler;
    ZeMemoryStream in(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    if (!timeline->load(in)) {
        std::printf("the timeline does not load\n");
        return 1;
    }
    auto* scheduler = new uScheduler;
    scheduler->setResource(timeline);
    // Drops main's own reference once the scheduler has the resource.
    timeline->release();
    scheduler->setPause(false);
    // Done before the clock starts, so the rounds leave out the cost of binding.
    scheduler->move();  // binds every track

    constexpr u32 kTrackNum = kUnitNum * kFieldNum;
    std::vector<double> timeline_ns;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (u32 m = 0; m < kMoves; ++m)
            scheduler->move();
        // A round makes 2000 * 1000 track updates, so 10 ms comes to 5 ns each. The unit tracks
        // are not counted.
        timeline_ns.push_back(secondsSince(start) * 1e9 / (double(kMoves) * kTrackNum));
    }

    // The same values through entries found once.
    std::vector<ZeProperty> entries;
    // Entries are copied out unit by unit, so they outlast the local list, and entry e belongs to
    // unit e / 10, field e % 10.
    for (u32 u = 0; u < kUnitNum; ++u) {
        ZePropertyList list;
        scheduler->getUnit(u)->registerProperties(list);
        for (u32 i = 0; i < kFieldNum; ++i)
            entries.push_back(*list.find(kNames[i]));
    }
    std::vector<double> direct_ns;
    f32 frame = 0.0f;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (u32 m = 0; m < kMoves; ++m) {
            const f32 t = frame / f32(kFrameNum);
            for (u32 e = 0; e < kTrackNum; ++e)
                entries[e].setF32((1.0f - t) * 0.0f + t * f32(e / kFieldNum + e % kFieldNum));
            // Runs from 0 to 999 and wraps. The 2000 moves of a round are two full passes, so
            // every round starts at frame 0.
            frame = frame + 1.0f < f32(kFrameNum) ? frame + 1.0f : 0.0f;
        }
        direct_ns.push_back(secondsSince(start) * 1e9 / (double(kMoves) * kTrackNum));
    }
    gSink = static_cast<uBenchUnit*>(scheduler->getUnit(7))->mValue[3];
    const double scheduled = median(timeline_ns);
    const double direct = median(direct_ns);
    std::printf("%u linear float tracks on %u units: timeline %.1f ns per track per move, property writes "
                "%.1f ns, ratio %.2f\n",
                kTrackNum, kUnitNum, scheduled, direct, scheduled / direct);
    // Comes last, since the entries and the read above use units reached through the scheduler.
    delete scheduler;
    return 0;
}
