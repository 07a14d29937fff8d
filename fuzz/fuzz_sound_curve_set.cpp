// Distance curve sets: the "SCST" file, the "SoundCurveSet" document baked into the same tables, or a
// "SoundCurve" document baked as the volume, reverb and LFE curve of one entry. Every entry's curves are read
// over the distance.
#include "FuzzSound.h"
#include "rSoundCurveSet.h"
#include "rSoundCurveXml.h"

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzCurveSetInput<rSoundCurveSet, rSoundCurveSetXml, rSoundCurveXml>(
        data, size,
        [](const rSoundCurveSet& set) {
            volatile f32 sink = 0.0f;
            const f32 distances[] = {
                -1.0f, 0.0f, 0.5f, 10.0f, 999.0f, 1e30f, std::numeric_limits<f32>::infinity()};
            for (u32 id = 0; id <= set.getEntryNum() && id < 4096; ++id) {
                for (u32 kind = 0; kind <= rSoundCurveSet::KindNum; ++kind) {
                    for (const f32 distance : distances)
                        sink = sink + set.evaluate(kind, id, distance);
                }
            }
        },
        [](rSoundCurveSetXml& set, rSoundCurveXml* curve) {
            auto* entry = new rSoundCurveSetXml::BasicCurves;
            entry->mID = 2;
            for (u32 kind = 0; kind < rSoundCurveSet::KindNum; ++kind)
                entry->setCurve(kind, curve);
            set.mCurveLists.add(entry);
        });
    return 0;
}
