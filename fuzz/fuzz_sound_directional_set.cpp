// Directional curve sets: the "SDST" file, the "SoundDirectionalSet" document baked into the same tables, or
// a "SoundDirectionalCurve" document baked as the curve of one entry. Every entry's curve is read over the
// angle.
#include "FuzzSound.h"
#include "rSoundDirectionalCurveXml.h"
#include "rSoundDirectionalSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzCurveSetInput<rSoundDirectionalSet, rSoundDirectionalSetXml, rSoundDirectionalCurveXml>(
        data, size,
        [](const rSoundDirectionalSet& set) {
            volatile f32 sink = 0.0f;
            for (u32 i = 0; i < set.getEntryNum() && i < 4096; ++i) {
                for (const f32 angle : {-0.5f, 0.0f, 0.25f, 0.5f, 0.999f, 1.0f, 3.0f})
                    sink = sink + set.getValue(set.getEntry(i).mNumber, angle);
            }
            sink = sink + set.getValue(0xFFFFFFFEu, 0.5f);
        },
        [](rSoundDirectionalSetXml& set, rSoundDirectionalCurveXml* curve) {
            auto* entry = new rSoundDirectionalSetXml::Curve;
            entry->mID = 5;
            entry->setCurve(curve);
            set.mCurveLists.add(entry);
        });
    return 0;
}
