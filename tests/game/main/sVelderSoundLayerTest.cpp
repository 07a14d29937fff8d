/*
 * Checks how a layered sound turns one input value into volume and pitch, first as plain
 * arithmetic and then through the sound system. The helpers build the resource files in memory as
 * raw struct bytes, and loadBytes feeds them to the resource's own load. The curve maps the input,
 * the envelope's layers turn the value into a volume and a pitch, and the handle carries the state
 * of the playing layers from one call to the next. A play call only queues its sounds, so the
 * checks on voices come after frames(1).
 */
#include "SoundLayer.h"
#include "VelderSoundFixture.h"
#include "ZeMemoryStream.h"
#include "rSoundRequest.h"
#include "sSoundNVoice.h"

#include <cstring>

namespace {

using Layer = rSoundWed::Layer;
using Point = rSoundRrd::Point;

void putLayerWord(std::string& out, u32 value) { out.append(reinterpret_cast<const char*>(&value), 4); }

/// The file of an envelope set: a header word, 16 layers, the base number.
std::string envelopeFile(const std::vector<Layer>& layers, s32 base) {
    std::string out;
    putLayerWord(out, 0);
    for (u32 i = 0; i < rSoundWed::kLayerNum; ++i) {
        // Layers that are not given are written as zeros. Such a layer is silent, because its four
        // inputs are all 0.
        const Layer layer = i < layers.size() ? layers[i] : Layer{};
        out.append(reinterpret_cast<const char*>(&layer), sizeof(layer));
    }
    putLayerWord(out, u32(base));
    return out;
}

/// The file of a curve: a header word and 8 points, the last given one repeated.
std::string curveFile(const std::vector<Point>& points) {
    std::string out;
    putLayerWord(out, 0);
    for (u32 i = 0; i < rSoundRrd::kPointNum; ++i) {
        // At least one point must be given: with an empty list, size() - 1 would wrap around and
        // index far outside the vector.
        const Point point = points[i < points.size() ? i : points.size() - 1];
        out.append(reinterpret_cast<const char*>(&point), sizeof(point));
    }
    return out;
}

template <class T>
void loadBytes(T& resource, std::string bytes) {
    // The stream reads from the by-value string, which ends with this call, so the resource must
    // hold its own copy of what it needs later.
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    EXPECT_TRUE(resource.load(stream));
}

// Inputs 10, 20, 40, 40; volumes 0, 100, 50, 80; pitches 0, 12.50, -1.75, 5.00 (semitones.cents).
const Layer kLayer = {{10, 20, 40, 40}, {0, 100, 50, 80}, {0, 12, 0xFFFE, 5}, {0, 50, 25, 0}};

}  // namespace

TEST(SoundLayer, curveAndLayerArithmeticTruncateAsTheDataExpects) {
    rSoundRrd curve;
    loadBytes(curve, curveFile({{10, 100}, {20, 300}, {20, 500}, {40, 101}}));
    rSoundRrd flatStart;
    loadBytes(flatStart, curveFile({{0, 7}, {10, 70}}));
    struct CurveCase {
        const rSoundRrd* mCurve;
        s32 mInput;
        s32 mOutput;
    };
    // Up to the first point the curve is a line through the origin: 5 gives 5 * 100 / 10 = 50.
    // Between points the product is formed before the truncating division: 30 gives 500 + (-399 *
    // 10) / 20 = 500 - 199 = 301. Where two points share input 20 the earlier one answers, and
    // past the last point the output is 0.
    const CurveCase curves[] = {
        {&curve, 5, 50},     {&curve, 15, 200},  {&curve, 20, 300},   {&curve, 21, 481},
        {&curve, 30, 301},   {&curve, 40, 101},  {&curve, 41, 0},     {&curve, -10, -100},
        {&flatStart, -5, 0}, {&flatStart, 0, 0}, {&flatStart, 5, 38},
    };
    for (const CurveCase& c : curves)
        EXPECT_EQ(SoundLayer::evaluateCurve(*c.mCurve, c.mInput), c.mOutput) << c.mInput;

    struct LayerCase {
        Layer mLayer;
        s32 mValue;
        bool mAudible;
        s32 mVolume;
        s32 mSemitones;
        s32 mCents;
    };
    const Layer empty = {};
    const Layer flat = {{10, 10, 20, 30}, {90, 0, 0, 0}, {3, 0, 0, 0}, {30, 0, 0, 0}};
    // Unlike in the curve, the slope itself is truncated before it is multiplied. Pitch is counted
    // in cents: at 30 it is 1250 - 71 * 10 = 540, split into 5 and 40. At 40 it is 1250 - 71 * 20
    // = -170, and both parts keep the sign: -1 and -70.
    const LayerCase layers[] = {
        {kLayer, 5, false, 0, 0, 0},    // below x0
        {kLayer, 10, true, 0, 0, 0},    // volume slope 10, pitch slope 125
        {kLayer, 15, true, 50, 6, 25},  //
        {kLayer, 30, true, 80, 5, 40},  // volume slope -2.5 → -2, pitch slope -71.25 → -71
        {kLayer, 40, true, 60, -1, -70}, {kLayer, 41, false, 0, 0, 0},  // beyond x3
        {empty, 0, false, 0, 0, 0},                                     // four inputs of 0
        {flat, 10, true, 90, 3, 30},                                    // equal inputs: slopes 0
    };
    for (const LayerCase& c : layers) {
        const SoundLayer result = SoundLayer::evaluate(c.mLayer, c.mValue);
        EXPECT_EQ(result.mIsAudible, c.mAudible) << c.mValue;
        EXPECT_EQ(result.mVolume, c.mVolume) << c.mValue;
        EXPECT_EQ(result.mSemitones, c.mSemitones) << c.mValue;
        EXPECT_EQ(result.mCents, c.mCents) << c.mValue;
    }
}

TEST_F(VelderSoundTest, layeredSoundsStartStopAndHoldTheirLayers) {
    rSoundRequest* request = writeRequest("TEST\\LAYERS", {{10}, {11}, {12}, {13}});
    auto* envelope = new rSoundWed;
    loadBytes(*envelope, envelopeFile({kLayer, Layer{}, kLayer}, 8));
    auto* curve = new rSoundRrd;
    loadBytes(*curve, curveFile({{100, 100}}));  // output = input up to 100
    u8 flags[16];
    std::memset(flags, 1, sizeof(flags));
    flags[2] = 0;  // layer 2 held silent
    sVelderSound::SeHandle handle;
    handle.mpFlag = flags;
    uCharacter* unit = character(2, false);
    auto voicesOf = [&](s32 number) {
        std::vector<const sSoundN::Voice*> found;
        for (const sSoundN::Voice* voice : liveVoices()) {
            if (voice->mRequestNo == number)
                found.push_back(voice);
        }
        return found;
    };

    // With the base number 8 in the file and the argument 2, layer 0 plays number 10 and layer 2
    // number 12. At 15 layer 0 has volume 50.
    mpSound->playLayeredSe(envelope, curve, request, 15, &handle, unit, 0, 2, 1.0f);
    frames(1);
    ASSERT_EQ(voicesOf(10).size(), 1u);
    EXPECT_EQ(voicesOf(10)[0]->mVolume, 50);
    EXPECT_EQ(voicesOf(12).size(), 1u);
    EXPECT_EQ(voicesOf(12)[0]->mVolume, 0);
    // Bit 0 stands for layer 0. Layer 2 has a voice too, but at volume 0 its bit stays clear.
    EXPECT_EQ(handle.mMask, 1u);
    EXPECT_EQ(handle.mIsActive, 1);

    // Next frame: the audible layer keeps its voice, the held layer is queued again.
    mpSound->playLayeredSe(envelope, curve, request, 30, &handle, unit, 0, 2, 0.5f);
    frames(1);
    ASSERT_EQ(voicesOf(10).size(), 1u);
    // The layer gives 80 at input 30, and the scale of 0.5 makes it 40 on the voice already
    // playing.
    EXPECT_EQ(voicesOf(10)[0]->mVolume, 40);
    EXPECT_EQ(voicesOf(12).size(), 2u);

    // Beyond the last input the playing layer stops.
    mpSound->playLayeredSe(envelope, curve, request, 50, &handle, unit, 0, 2, 1.0f);
    frames(1);
    EXPECT_TRUE(voicesOf(10).empty());
    EXPECT_EQ(handle.mMask, 0u);
    // The mask is already 0 here, yet the stop must leave no voice behind, the silent ones of
    // number 12 included.
    mpSound->stopSeHandle(request, unit, handle);
    frames(1);
    EXPECT_TRUE(liveVoices().empty());
    EXPECT_EQ(flags[2], 1) << "the handle is re-armed";

    // Files shorter than their layouts give no data: nothing is queued.
    auto* shortEnvelope = new rSoundWed;
    loadBytes(*shortEnvelope, envelopeFile({kLayer}, 8).substr(0, 1000));
    auto* shortCurve = new rSoundRrd;
    loadBytes(*shortCurve, curveFile({{100, 100}}).substr(0, 35));
    EXPECT_FALSE(shortEnvelope->hasData());
    EXPECT_FALSE(shortCurve->hasData());
    mpSound->playLayeredSe(shortEnvelope, curve, request, 15, &handle, unit, 0, 2, 1.0f);
    mpSound->playLayeredSe(envelope, shortCurve, request, 15, &handle, unit, 0, 2, 1.0f);
    mpSound->playLayeredSe(envelope, curve, request, 15, nullptr, unit, 0, 2, 1.0f);
    // Checked before another frame runs, since a frame takes the queued requests and would hide
    // one.
    EXPECT_EQ(mpSoundN->getRequestNum(), 0u);
    for (cResource* resource : {static_cast<cResource*>(envelope), static_cast<cResource*>(curve),
                                static_cast<cResource*>(shortEnvelope), static_cast<cResource*>(shortCurve)})
        resource->release();
}
