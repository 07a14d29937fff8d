#pragma once
// What the sound targets share: the speaker tables read as voices read them, ADPCM samples played through
// the voices' reader, and the three inputs of the curve-set targets.
#include "FuzzReload.h"
#include "SampleDescriptor.h"
#include "SoundSpeakerTables.h"
#include "ZeMatrix.h"
#include "ZeMemoryStream.h"
#include "sSoundNReaders.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Places every speaker of every set and reads every curve at a few angles.
inline void fuzzWalkSpeakerTables(const SoundSpeakerTables& tables) {
    volatile f32 sink = 0.0f;
    const ZeMatrix identity = ZeMatrix::identity();
    ZeMatrix listener = ZeMatrix::identity();
    listener.setRotationXYZ(ZeVector3(0.3f, 1.1f, -0.2f));
    for (u32 s = 0; s < tables.getSetNum(); ++s) {
        for (u32 k = 0; k < tables.getSet(s).mSpeakerNum && k < 8; ++k) {
            sink = sink + tables.evaluate(s, k, identity, identity).mGain;
            sink = sink + tables.evaluate(s, k, listener, listener).mGain;
        }
    }
    for (u32 c = 0; c < tables.getCurveNum(); ++c) {
        for (const f32 cosine : {-1.0f, -0.5f, 0.0f, 0.7f, 1.0f})
            sink = sink + tables.curveValue(c, cosine);
    }
}

/// Plays up to `blockMax` blocks of a sample through the reader the voices use.
inline void fuzzPlaySample(const SampleDescriptor* descriptor, u32 blockMax = 32) {
    constexpr u32 kFrames = sSoundN::kBlockFrames;
    std::vector<f32> storage(sSoundN::kChannelMax * (kFrames + sSoundN::kHistory));
    SampleBufferList list;
    list.mNum = sSoundN::kChannelMax;
    for (u32 c = 0; c < sSoundN::kChannelMax; ++c)
        list.mBuffer[c] = {storage.data() + c * (kFrames + sSoundN::kHistory),
                           (kFrames + sSoundN::kHistory) * u32(sizeof(f32))};
    sSoundN::AdpcmReadUnit reader;
    reader.setOutput(&list);
    reader.setDescriptor(descriptor);
    reader.reset();
    for (u32 b = 0; b < blockMax && !reader.isFinished(); ++b) {
        reader.beginFrame();
        if (!sSoundN::DSPUnit::getOutput(&reader, kFrames))
            break;
        reader.endFrame();
    }
}

/// A curve-set target's input: the set's file (first byte 0 mod 3), its document baked into the same tables
/// (1 mod 3), or one curve document that `addEntry(set, curve)` makes the one entry of a document (2 mod 3).
/// Every set that loads is walked, and its tables written as a file load back.
template <class Set, class SetXml, class CurveXml, class Walk, class AddEntry>
void fuzzCurveSetInput(const uint8_t* data, size_t size, Walk walk, AddEntry addEntry) {
    if (size < 1 || size > 1 << 20)
        return;
    auto check = [&](Set& set) {
        walk(set);
        if (!set.hasTables())
            return;
        fuzzReload<Set>(
            [&](ZeStream& out) {
                set.Set::save(out);
                return true;
            },
            [&](const Set& copy) {
                return copy.getEntryNum() == set.getEntryNum() && copy.getCurveNum() == set.getCurveNum();
            });
    };
    ZeMemoryStream in(const_cast<uint8_t*>(data + 1), u32(size - 1), ZeMemoryStream::AccessRead);
    switch (data[0] % 3) {
    case 0: {
        Set set;
        if (set.load(in))
            check(set);
        break;
    }
    case 1: {
        SetXml set;
        if (set.load(in))
            check(set);
        break;
    }
    default: {
        auto* curve = new CurveXml;
        if (curve->load(in)) {
            SetXml set;
            set.mCurveLists.setAutoDelete(true);
            addEntry(set, curve);
            set.bake();
            check(set);
        }
        curve->release();
        break;
    }
    }
}
