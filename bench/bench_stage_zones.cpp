// Stage zones: fog and weather queries against 1,000 scene boxes through the 16 x 16 grid against a walk
// over every zone with the same zone test; and the ambient generator's occlusion of 128 voices by 64
// occluders.
#include "rSceneBoxLayout.h"
#include "rSoundSeg.h"
#include "sSceneBox.h"
#include "sSeGenerator.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr u32 kZones = 1000;
constexpr u32 kQueries = 10000;
constexpr u32 kFrames = 20;
constexpr u32 kVoices = 128;
constexpr u32 kOccluders = 64;
constexpr f32 kStage = 100000.0f;

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A fixed pseudo-random sequence in [0, 1).
struct Sequence {
    u32 mState = 12345;
    f32 next() {
        // The product wraps at 32 bits. The shift keeps the upper 24, which a float holds exactly,
        // so the result stays below 1. From 12345 the state becomes 87628868, then 342300 after
        // the shift, and the first value is about 0.0204.
        mState = mState * 1664525u + 1013904223u;
        return f32(mState >> 8) * (1.0f / 16777216.0f);
    }
};

}  // namespace

int main() {
    Sequence random;
    auto* layout = new rSceneBoxLayout;
    layout->mGridPoint0 = ZeVector3(0, 0, 0);
    layout->mGridPoint1 = ZeVector3(kStage, 0, kStage);
    layout->resizeInfo(kZones);
    for (u32 i = 0; i < kZones; ++i) {
        rSceneBoxLayout::LayoutInfo& zone = *layout->getInfo(i);
        // The corner stays below 97,000 and the sides below 3,000, so a zone cannot reach past the
        // grid's far edge at 100,000.
        const f32 x = random.next() * (kStage - 3000.0f), z = random.next() * (kStage - 3000.0f);
        const f32 w = 500.0f + random.next() * 2500.0f, d = 500.0f + random.next() * 2500.0f;
        zone.mShape = 1;
        // The four corners go round the rectangle in order, not row by row.
        zone.mSetPos[0] = ZeVector3(x, 0, z);
        zone.mSetPos[1] = ZeVector3(x, 0, z + d);
        zone.mSetPos[2] = ZeVector3(x + w, 0, z + d);
        zone.mSetPos[3] = ZeVector3(x + w, 0, z);
        zone.mHeight = 5000.0f;
        // 1,000 zones share 97 priorities, about ten to each, so overlapping zones can tie.
        zone.mPriority = i % 97;
        // One zone in three carries 0x2 and the rest 0x4: 334 against 666. The queries alternate
        // between the two masks.
        zone.mSuccess = i % 3 == 0 ? 0x2 : 0x4;
    }
    sSceneBox boxes;
    boxes.setLayout(layout);
    std::vector<ZeVector3> points;
    for (u32 i = 0; i < kQueries; ++i)
        points.push_back(ZeVector3(random.next() * kStage, random.next() * 5000.0f, random.next() * kStage));

    // Counting the hits keeps both loops from being optimised away and lets their results be
    // compared. Equal counts show that as many queries succeeded, not that the same zones were
    // chosen.
    u32 foundGrid = 0, foundWalk = 0;
    auto start = std::chrono::steady_clock::now();
    for (u32 frame = 0; frame < kFrames; ++frame) {
        for (u32 i = 0; i < kQueries; ++i) {
            sSceneBox::Result result;
            // Each frame repeats the same points and masks, so the total divides evenly by kFrames
            // when it is printed.
            foundGrid += boxes.query(result, i % 2 ? 0x4 : 0x2, points[i]) ? 1 : 0;
        }
    }
    const double grid = seconds(start) / kFrames;
    start = std::chrono::steady_clock::now();
    for (u32 frame = 0; frame < kFrames; ++frame) {
        for (u32 i = 0; i < kQueries; ++i) {
            const u32 mask = i % 2 ? 0x4 : 0x2;
            const rSceneBoxLayout::LayoutInfo* best = nullptr;
            for (u32 k = 0; k < layout->getInfoNum(); ++k) {
                const rSceneBoxLayout::LayoutInfo& zone = *layout->getInfo(k);
                // The mask and priority tests come first, so the costlier shape test runs only for
                // a zone that could still win. The lowest priority number wins, and the strict
                // comparison keeps the earlier zone on a tie.
                if ((zone.mSuccess & mask) && (!best || zone.mPriority < best->mPriority) &&
                    boxes.isInZone(zone, points[i]))
                    best = &zone;
            }
            foundWalk += best ? 1 : 0;
        }
    }
    const double walk = seconds(start) / kFrames;
    std::printf("scene boxes: %u zones, %u queries per frame\n", kZones, kQueries);
    std::printf("  grid: %.3f ms per frame (%u found)\n", grid * 1e3, foundGrid / kFrames);
    std::printf("  walk over every zone: %.3f ms per frame (%u found)\n", walk * 1e3, foundWalk / kFrames);
    std::printf("  walk / grid: %.1f\n", walk / grid);

    auto* segments = new rSoundSeg;
    segments->resizeInfo(kOccluders);
    for (u32 i = 0; i < kOccluders; ++i) {
        rSoundSeg::LayoutInfo& item = *segments->getInfo(i);
        // Occluder corners lie within 10,000 of the centre, while the voices below spread to
        // 15,000, so some voices are outside the occupied area.
        const f32 x = (random.next() - 0.5f) * 20000.0f, z = (random.next() - 0.5f) * 20000.0f;
        item.mSetPos[0] = ZeVector3(x, -500, z);
        item.mSetPos[1] = ZeVector3(x, -500, z + 1500);
        item.mSetPos[2] = ZeVector3(x + 1500, -500, z + 1500);
        item.mSetPos[3] = ZeVector3(x + 1500, -500, z);
        // Matches the y of the four corners above.
        item.mPosY = -500.0f;
        item.mHeight = 2000.0f;
        item.mCheck = sSeGenerator::CheckOccluder;
        item.mShutoutVolume = 70;
    }
    sSeGenerator generator;
    generator.setLayout(segments);
    std::vector<ZeVector3> voices;
    for (u32 i = 0; i < kVoices; ++i)
        voices.push_back(ZeVector3((random.next() - 0.5f) * 30000.0f, (random.next() - 0.5f) * 1000.0f,
                                   (random.next() - 0.5f) * 30000.0f));
    // Adds up 200 * 128 = 25,600 factors. Printing their mean keeps the calls in use.
    f32 sum = 0.0f;
    constexpr u32 kOcclusionFrames = 200;
    start = std::chrono::steady_clock::now();
    for (u32 frame = 0; frame < kOcclusionFrames; ++frame) {
        for (const ZeVector3& voice : voices)
            sum += generator.getOcclusion(voice);
    }
    const double occlusion = seconds(start) / kOcclusionFrames;
    std::printf("occlusion: %u voices, %u occluders: %.1f us per frame (mean factor %.3f)\n", kVoices,
                kOccluders, occlusion * 1e6, sum / f32(kVoices * kOcclusionFrames));
    return 0;
}
