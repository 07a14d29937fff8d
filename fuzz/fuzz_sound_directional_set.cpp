// Directional curve sets: the "SDST" file (first byte 0 mod 3), the "SoundDirectionalSet" document baked
// into the same tables (1 mod 3), or a "SoundDirectionalCurve" document baked as the curve of one entry
// (2 mod 3). Every entry's curve is read over the angle, and the tables written as a file load back.
#include "FuzzReload.h"
#include "ZeMemoryStream.h"
#include "rSoundDirectionalCurveXml.h"
#include "rSoundDirectionalSet.h"

#include <cstddef>
#include <cstdint>

namespace {

void walk(const rSoundDirectionalSet& set) {
    volatile f32 sink = 0.0f;
    for (u32 i = 0; i < set.getEntryNum() && i < 4096; ++i) {
        for (const f32 angle : {-0.5f, 0.0f, 0.25f, 0.5f, 0.999f, 1.0f, 3.0f})
            sink = sink + set.getValue(set.getEntry(i).mNumber, angle);
    }
    sink = sink + set.getValue(0xFFFFFFFEu, 0.5f);
}

void saveAndLoad(rSoundDirectionalSet& set) {
    if (!set.hasTables())
        return;
    fuzzReload<rSoundDirectionalSet>(
        [&](ZeStream& out) {
            set.rSoundDirectionalSet::save(out);
            return true;
        },
        [&](const rSoundDirectionalSet& copy) {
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
        rSoundDirectionalSet set;
        if (set.load(in)) {
            walk(set);
            saveAndLoad(set);
        }
        break;
    }
    case 1: {
        rSoundDirectionalSetXml set;
        if (set.load(in)) {
            walk(set);
            saveAndLoad(set);
        }
        break;
    }
    default: {
        auto* curve = new rSoundDirectionalCurveXml;
        if (curve->load(in)) {
            rSoundDirectionalSetXml set;
            set.mCurveLists.setAutoDelete(true);
            auto* entry = new rSoundDirectionalSetXml::Curve;
            entry->mID = 5;
            entry->setCurve(curve);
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
