// Distance curve sets: the "SCST" file (first byte 0 mod 3), the "SoundCurveSet" document baked into the
// same tables (1 mod 3), or a "SoundCurve" document baked as the volume, reverb and LFE curve of one entry
// (2 mod 3). Every entry's curves are read over the distance, and the tables written as a file load back.
#include "FuzzReload.h"
#include "ZeMemoryStream.h"
#include "rSoundCurveSet.h"
#include "rSoundCurveXml.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

void walk(const rSoundCurveSet& set) {
    volatile f32 sink = 0.0f;
    const f32 distances[] = {-1.0f, 0.0f, 0.5f, 10.0f, 999.0f, 1e30f, std::numeric_limits<f32>::infinity()};
    for (u32 id = 0; id <= set.getEntryNum() && id < 4096; ++id) {
        for (u32 kind = 0; kind <= rSoundCurveSet::KindNum; ++kind) {
            for (const f32 distance : distances)
                sink = sink + set.evaluate(kind, id, distance);
        }
    }
}

void saveAndLoad(rSoundCurveSet& set) {
    if (!set.hasTables())
        return;
    fuzzReload<rSoundCurveSet>(
        [&](ZeStream& out) {
            set.rSoundCurveSet::save(out);
            return true;
        },
        [&](const rSoundCurveSet& copy) {
            return copy.getEntryNum() == set.getEntryNum() && copy.getCurveNum() == set.getCurveNum();
        });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data + 1), u32(size - 1), ZeMemoryStream::AccessRead);
    switch (data[0] % 3) {
    case 0: {
        rSoundCurveSet set;
        if (set.load(in)) {
            walk(set);
            saveAndLoad(set);
        }
        break;
    }
    case 1: {
        rSoundCurveSetXml set;
        if (set.load(in)) {
            walk(set);
            saveAndLoad(set);
        }
        break;
    }
    default: {
        auto* curve = new rSoundCurveXml;
        if (curve->load(in)) {
            rSoundCurveSetXml set;
            set.mCurveLists.setAutoDelete(true);
            auto* entry = new rSoundCurveSetXml::BasicCurves;
            entry->mID = 2;
            for (u32 kind = 0; kind < rSoundCurveSet::KindNum; ++kind)
                entry->setCurve(kind, curve);
            set.mCurveLists.add(entry);
            set.bake();
            walk(set);
            saveAndLoad(set);
        }
        curve->release();
        break;
    }
    }
    return 0;
}
