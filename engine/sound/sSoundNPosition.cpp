/*
 * Turns the place of each sound voice into speaker gains, curve factors and a Doppler pitch.
 * Azimuths are 12-bit: 0 is left, 1024 ahead, 2048 right and 3072 behind, and speakers and voices
 * share this scale. The distance step comes first, then the pan step (per channel for a voice with
 * a speaker set), then the gain step, since each reads what the one before left in the voice. The
 * gain step scales the pan's gains in place, so it needs a fresh pan each time.
 */
#include "rSoundCurveSet.h"
#include "rSoundDirectionalSet.h"
#include "sMain.h"
#include "sSoundN.h"
#include "sSoundNVoice.h"
#include "uCoord.h"

#include <algorithm>
#include <cmath>

namespace {

enum Speaker : u32 { FL, FR, C, LFE, SL, SR };
// Order of the stored speaker angles, azimuths and directions. `panGains` takes its azimuths in
// rising order instead, right rear before left rear, so its callers build a reordered array.
enum Angle : u32 { AngleLF, AngleRF, AngleLR, AngleRR };

constexpr f32 kPi = 3.14159265358979f;
// 4096 / (2 * pi), so pi radians make 2048 steps.
constexpr f32 kRadiansTo4096 = 651.8986f;

/// Straight lines between the given rows of a 128-entry table, which are rising.
struct TableRow {
    u32 mIndex;
    f32 mValue;
};

// Row indices must strictly rise, as an equal pair would divide zero by zero. For `kT`, entry 5
// lies between rows 1 and 10: 0.01949 + 0.13224 * 4 / 9 = 0.0783.
template <u32 N>
void fillBetween(f32* table, const TableRow (&rows)[N]) {
    for (u32 r = 0; r + 1 < N; ++r) {
        const TableRow& a = rows[r];
        const TableRow& b = rows[r + 1];
        for (u32 i = a.mIndex; i <= b.mIndex; ++i)
            table[i] = a.mValue + (b.mValue - a.mValue) * f32(i - a.mIndex) / f32(b.mIndex - a.mIndex);
    }
}

// Two 128-entry curves end to end: the first corrects a gain, the second gives an extra factor for
// the centre volume. Both run from 0 to 1, so silence and full level stay as they are.
struct LoudnessTable {
    LoudnessTable() {
        static constexpr TableRow kT[] = {{0, 0.0f},      {1, 0.01949f},   {10, 0.15173f}, {32, 0.43866f},
                                          {64, 0.75366f}, {100, 0.95378f}, {127, 1.0f}};
        static constexpr TableRow kU[] = {{0, 0.0f},      {1, 0.00088f},  {10, 0.04073f}, {32, 0.11177f},
                                          {64, 0.23151f}, {100, 0.4276f}, {127, 1.0f}};
        fillBetween(mValue, kT);
        fillBetween(mValue + 128, kU);
    }
    f32 mValue[256] = {};
};

const LoudnessTable gLoudness;

// The gain is cut, not rounded, to an entry: 0.5 gives 63.5, so entry 63, about 0.744.
f32 loudness(f32 gain) { return gLoudness.mValue[u32(s32(gain * 127.0f)) & 0xFF]; }

}  // namespace

// Listeners and speakers.

bool sSoundN::setListenerMatrix(u32 index, const ZeMatrix& matrix) {
    if (index >= kListenerNum)
        return false;
    // Squared lengths of rows 1 and 2 over all four columns. Both must be near 1, which turns away
    // a matrix that is zero or scaled as a whole; row 0 is not tested.
    f32 rows[2] = {};
    for (u32 r = 0; r < 2; ++r) {
        for (u32 k = 0; k < 4; ++k)
            rows[r] += matrix.m[r + 1][k] * matrix.m[r + 1][k];
    }
    const auto inRange = [](f32 value, s32 low, s32 high) {
        const s32 scaled = s32(value * 1000.0f);
        return scaled >= low && scaled <= high;
    };
    // The sum has its own test because cutting to whole thousandths hides part of each error: two
    // rows of 1.0015 each pass as 1001, yet together they make about 2003 and fail.
    if (!inRange(rows[0], 999, 1001) || !inRange(rows[1], 999, 1001) ||
        !inRange(rows[0] + rows[1], 1999, 2001))
        return false;
    // The matrix and its inverse must change together, as distances use the first and azimuths the
    // second. A refused matrix leaves the listener as it was.
    mListener[index].mMatrix = matrix;
    mListener[index].mInverse = inverse(matrix);
    return true;
}

// Each angle counts half turns from straight ahead, the fronts 0 to 0.5 and the rears 0.5 to 1. Each
// becomes a 12-bit azimuth kept within its speaker's quarter, and a direction on the horizontal plane.
void sSoundN::setSpeakerAngles(f32 leftFront, f32 rightFront, f32 leftRear, f32 rightRear) {
    mSpeakerAngle[0] = std::clamp(leftFront, 0.0f, 0.5f);
    mSpeakerAngle[1] = std::clamp(rightFront, 0.0f, 0.5f);
    mSpeakerAngle[2] = std::clamp(leftRear, 0.5f, 1.0f);
    mSpeakerAngle[3] = std::clamp(rightRear, 0.5f, 1.0f);
    // The limits keep left front < 1024 < right front < right rear < left rear, at least 1 apart,
    // so no divisor in `panGains` is 0. Angles of 0.25, 0.25, 0.75, 0.75 give 512, 1536, 3584,
    // 2560.
    mSpeakerAzimuth[AngleLF] = u32(std::clamp(s32((1.0f - mSpeakerAngle[0]) * 2048.0f) - 1024, 0, 1023));
    mSpeakerAzimuth[AngleRF] = u32(std::clamp(1024 + s32(mSpeakerAngle[1] * 2048.0f), 1025, 2047));
    mSpeakerAzimuth[AngleLR] = u32(std::clamp(3072 + s32((1.0f - mSpeakerAngle[2]) * 2048.0f), 3072, 4095));
    mSpeakerAzimuth[AngleRR] = u32(std::clamp(1024 + s32(mSpeakerAngle[3] * 2048.0f), 2048, 3071));
    for (u32 i = 0; i < 4; ++i) {
        // Here ahead is +z and right is +x: azimuth 1024 gives (0, 0, 1) and 2048 gives (1, 0, 0).
        const f32 theta = f32(mSpeakerAzimuth[i]) * kPi / 2048.0f;
        mSpeakerDirection[i] = {-std::cos(theta), 0.0f, std::sin(theta)};
    }
}

const sSoundN::Listener& sSoundN::listenerOf(const Voice& voice) const {
    // An index out of range, such as -1, makes the voice follow the active listener.
    const s32 index =
        voice.mListener >= 0 && voice.mListener < s32(kListenerNum) ? voice.mListener : s32(mActiveListener);
    return mListener[index];
}

// Angles and gains.

u32 sSoundN::azimuthOf(const ZeMatrix& matrix, const ZeVector3& point) {
    const ZeVector3 p = transformPoint(point, matrix);
    // A point on, above or below the listener has no direction on the plane, so it counts as
    // ahead.
    if (-p.x == 0.0f && -p.z == 0.0f)
        return 1024;
    // In the transformed space ahead is -z. A point at (1, 0, 0) has atan2(-1, 0) = -pi / 2 and
    // gives 4096 + 1024 + 1024 = 6144, which the mask wraps to 2048. The added 4096 keeps the sum
    // positive before the mask.
    return u32(s32(4096.0f - std::atan2(-p.x, -p.z) * kRadiansTo4096 + 1024.0f)) & 0xFFF;
}

// Linear gains on the two speakers around the azimuth (centre at 1024); the others are 0. The gap from
// the left rear round to the left front crosses 0, so it is measured with the angles turned a quarter.
void sSoundN::panGains(u32 azimuth, const u32 (&speakers)[4], f32 (&gains)[kChannelMax]) {
    for (f32& gain : gains)
        gain = 0.0f;
    const f32 a = f32(azimuth);
    const f32 lf = f32(speakers[0]);
    const f32 rf = f32(speakers[1]);
    const f32 rr = f32(speakers[2]);
    const f32 lr = f32(speakers[3]);
    // The two shares add up to 1. With the left front at 512, azimuth 768 gives t = 256 / 512 =
    // 0.5, half to C and half to FL. An azimuth equal to the left front falls through to the last
    // branch, where t is 0 and FL gets everything.
    if (lf < a && a <= 1024.0f) {
        const f32 t = (a - lf) / (1024.0f - lf);
        gains[C] = t;
        gains[FL] = 1.0f - t;
    } else if (1024.0f < a && a <= rf) {
        const f32 t = (a - 1024.0f) / (rf - 1024.0f);
        gains[FR] = t;
        gains[C] = 1.0f - t;
    } else if (rf < a && a <= rr) {
        const f32 t = (a - rf) / (rr - rf);
        gains[SR] = t;
        gains[FR] = 1.0f - t;
    } else if (rr < a && a <= lr) {
        const f32 t = (a - rr) / (lr - rr);
        gains[SL] = t;
        gains[SR] = 1.0f - t;
    } else {
        // The turn moves the jump in the count to straight ahead, outside this gap. With speakers
        // at 512 and 3584, azimuth 0 becomes 3072 between 3584 and 2560, so t = -512 / -1024 =
        // 0.5.
        const auto turned = [](u32 angle) { return f32((angle + 4096 - 1024) & 0xFFF); };
        const f32 t = (turned(azimuth) - turned(speakers[0])) / (turned(speakers[3]) - turned(speakers[0]));
        gains[SL] = t;
        gains[FL] = 1.0f - t;
    }
}

// For a voice inside its interior distance, after `panGains`. The two speakers the pan uses move towards
// 0.295 as `x` falls; the other speakers share the rest of the total by their nearness to the voice's point
// inside the speaker circle, so a voice at the listener comes from all around. Closer voices also lose some
// front level and gain some rear level.
void sSoundN::spreadGains(u32 azimuth, f32 x, f32 (&gains)[kChannelMax]) const {
    // `x` is 0 at the listener and nears 1 at the interior distance, so the point lies inside the
    // unit circle on which the speakers stand.
    const f32 theta = f32(azimuth) * kPi / 2048.0f;
    const f32 px = -std::cos(theta) * x;
    const f32 pz = std::sin(theta) * x;
    const auto distanceTo = [&](f32 dx, f32 dz) {
        return std::sqrt((px - dx) * (px - dx) + (pz - dz) * (pz - dz));
    };
    f32 distance[kChannelMax] = {};
    distance[FL] = distanceTo(mSpeakerDirection[AngleLF].x, mSpeakerDirection[AngleLF].z);
    distance[FR] = distanceTo(mSpeakerDirection[AngleRF].x, mSpeakerDirection[AngleRF].z);
    distance[SL] = distanceTo(mSpeakerDirection[AngleLR].x, mSpeakerDirection[AngleLR].z);
    distance[SR] = distanceTo(mSpeakerDirection[AngleRR].x, mSpeakerDirection[AngleRR].z);
    distance[C] = distanceTo(0.0f, 1.0f);

    f32 total = gains[FL] + gains[FR] + gains[C] + gains[SL] + gains[SR];
    // The pan's total of 1 grows to 1.475, which is 5 * 0.295, as `x` falls to 0; at 0.5 it is
    // 1.2375.
    total = (1.475f - total) * (1.0f - x) + total;

    const u32 lf = mSpeakerAzimuth[AngleLF];
    const u32 rf = mSpeakerAzimuth[AngleRF];
    const u32 lr = mSpeakerAzimuth[AngleLR];
    const u32 rr = mSpeakerAzimuth[AngleRR];
    bool isKept[kChannelMax] = {};
    // These ranges must match the branches of `panGains`, so that the kept speakers are the ones
    // it gave a share. Straight ahead only C has one.
    if (azimuth > lr || azimuth <= lf) {
        isKept[FL] = isKept[SL] = true;
    } else if (azimuth < 1024) {
        isKept[FL] = isKept[C] = true;
    } else if (azimuth == 1024) {
        isKept[C] = true;
    } else if (azimuth <= rf) {
        isKept[FR] = isKept[C] = true;
    } else if (azimuth <= rr) {
        isKept[FR] = isKept[SR] = true;
    } else {
        isKept[SL] = isKept[SR] = true;
    }
    f32 keptSum = 0.0f;
    f32 weightSum = 0.0f;
    for (u32 s : {FL, FR, C, SL, SR}) {
        if (isKept[s]) {
            gains[s] = (gains[s] - 0.295f) * x + 0.295f;
            keptSum += gains[s];
        } else {
            // Distances reach at most 2, the circle's diameter, so nearer speakers weigh more and
            // the farthest possible one weighs nothing.
            weightSum += 2.0f - distance[s];
        }
    }
    // Needs both finished sums, hence a second loop. At `x` = 0 and azimuth 1024, C holds 0.295
    // and the other four share 1.475 - 0.295 = 1.18 with equal weights, 0.295 each.
    for (u32 s : {FL, FR, C, SL, SR}) {
        if (!isKept[s])
            gains[s] = weightSum > 0.0f ? (2.0f - distance[s]) * (total - keptSum) / weightSum : 0.0f;
    }
    // Three fronts lose about 0.0333 of the total each and two rears gain 0.05 each, so the total
    // holds. At `x` = 0 that is 0.049 off each front and 0.074 onto each rear.
    const f32 front = total * (0.2f - 0.5f * 0.33333f) * (1.0f - x);
    const f32 rear = total * (0.25f - 0.2f) * (1.0f - x);
    gains[FL] -= front;
    gains[FR] -= front;
    gains[C] -= front;
    gains[SL] += rear;
    gains[SR] += rear;
}

// Without a curve the factor is 1, so distance changes nothing.
f32 sSoundN::evaluateCurve(u32 kind, s32 curve, f32 distance) const {
    if (!mpCurveSet || !mpCurveSet->hasTables() || curve < 0)
        return 1.0f;
    return mpCurveSet->evaluate(kind, u32(curve), distance);
}

f32 sSoundN::directionalFactor(s32 curve, u32 azimuth) const {
    if (!mpDirectionalSet || !mpDirectionalSet->hasTables() || curve == -1)
        return 1.0f;
    // Folds the azimuth into an angle from straight ahead, so both sides share a value: 0 and 2048
    // each give 1024 and look up 0.5, while straight behind looks up 1.
    u32 d = (azimuth + 4096 - 1024) & 0xFFF;
    if (d > 2048)
        d = 4096 - d;
    return mpDirectionalSet->getValue(u32(curve), f32(d) / 2048.0f);
}

const f32* sSoundN::getLoudnessTable() { return gLoudness.mValue; }

// Per voice.

void sSoundN::updateVoiceDistance(Voice& voice) {
    const Listener& listener = listenerOf(voice);
    const bool isAttachLive = voice.mPositionMode == Voice::PositionAttached && voice.mpAttach;
    if (isAttachLive && !voice.mpAttach->isEnable()) {
        voice.mpAttach = nullptr;
    } else if (isAttachLive) {
        // With no joint matrix, the last emitter and position stay in use.
        if (const ZeMatrix* joint = voice.mpAttach->getWorldMatrix(voice.mAttachValue)) {
            voice.mEmitter = *joint;
            voice.mPosition = joint->translation();
        }
    }
    f32 delta = 0.0f;
    if (!voice.hasSpeakerSet()) {
        // The old distance must be saved before it is overwritten. A second call with no movement
        // between gives a delta of 0 and so no Doppler shift.
        voice.mPreviousDistance = voice.mDistance;
        voice.mDistance = length(voice.mPosition - listener.mMatrix.translation());
        delta = voice.mDistance - voice.mPreviousDistance;
    } else {
        ZeMatrix emitter = ZeMatrix::identity();
        if (voice.mPositionMode == Voice::PositionFixed)
            emitter.setRow(3, voice.mPosition, 1.0f);
        else if (voice.mPositionMode == Voice::PositionAttached && voice.mpAttach)
            emitter = voice.mEmitter;
        const u32 channelNum = voice.mChannelNum < kChannelMax ? voice.mChannelNum : kChannelMax;
        for (u32 c = 0; c < channelNum; ++c) {
            Voice::ChannelSpace& channel = voice.mChannel[c];
            const SoundSpeakerTables::Placement placement =
                voice.mpSpeakerTables->evaluate(voice.mSpeakerSet, c, emitter, listener.mInverse);
            channel.mPosition = placement.mPosition;
            channel.mGain = placement.mGain;
            channel.mPreviousDistance = channel.mDistance;
            channel.mDistance = length(channel.mPosition);
            delta += channel.mDistance - channel.mPreviousDistance;
        }
        // The mean over the channels, since the whole voice has one pitch.
        if (channelNum > 0)
            delta /= f32(channelNum);
    }
    // Cleared first, so a voice whose scaler is not positive keeps no old shift.
    voice.mDopplerPitch = 0;
    if (voice.mDopplerScaler > 0.0f) {
        const sMain* main = sMain::spInstance;
        const f32 fps = main ? main->getFps() : 60.0f;
        const f32 deltaTime = main && main->getDeltaTime() != 0.0f ? main->getDeltaTime() : 1.0f;
        const f32 v = delta * fps / deltaTime;
        const f32 c = mSonicSpeed;
        // `v` is distance per second, positive when moving away. Holding the ratio at 10 keeps
        // log2 off zero and negative values. The pitch is in cents, 1200 to the octave: before the
        // scalers, v = c gives -1200 and v = -c / 2 gives +1200.
        const f32 ratio = c + v < c * 0.1f ? 10.0f : c / (c + v);
        voice.mDopplerPitch = s32(std::log2(ratio) * 1200.0f * mDopplerMasterScaler * voice.mDopplerScaler);
    }
}

// Voices of several channels play each channel to its own speaker (stereo to the first two). A mono voice
// without a position pans by `mPan`, 16 azimuth steps a unit, so 64 is ahead. A positioned one pans by its
// direction from the listener unless `mPan` is set, spreads inside its interior distance, and reads its
// distance curves.
void sSoundN::updateVoicePan(Voice& voice) {
    const u32 speakers[4] = {mSpeakerAzimuth[AngleLF], mSpeakerAzimuth[AngleRF], mSpeakerAzimuth[AngleRR],
                             mSpeakerAzimuth[AngleLR]};
    if (voice.mChannelNum != 1) {
        for (u32 j = 0; j < kChannelMax; ++j)
            voice.mGain[j] = voice.mChannelNum == 6 || (voice.mChannelNum == 2 && j < 2) ? 1.0f : 0.0f;
        return;
    }
    const u32 panAzimuth = u32(voice.mPan * 16) & 0xFFF;
    if (voice.mPositionMode == Voice::PositionNone) {
        panGains(panAzimuth, speakers, voice.mGain);
        voice.mDirectional = directionalFactor(voice.mDirectionalCurve, panAzimuth);
        return;
    }
    const u32 azimuth =
        voice.mPan != -1 ? panAzimuth : azimuthOf(listenerOf(voice).mInverse, voice.mPosition);
    panGains(azimuth, speakers, voice.mGain);
    // The strict test also covers an interior distance of 0: no distance is below it, so the
    // division is not reached.
    if (voice.mDistance < voice.mInteriorDistance)
        spreadGains(azimuth, voice.mDistance / voice.mInteriorDistance, voice.mGain);
    voice.mCurve[0] = evaluateCurve(rSoundCurveSet::KindVolume, voice.mVolumeCurve, voice.mDistance);
    voice.mCurve[1] = evaluateCurve(rSoundCurveSet::KindReverbSend, voice.mReverbCurve, voice.mDistance);
    voice.mCurve[2] = evaluateCurve(rSoundCurveSet::KindLFE, voice.mLFECurve, voice.mDistance);
    voice.mDirectional = directionalFactor(voice.mDirectionalCurve, azimuth);
}

// For a voice with a speaker set: each channel pans and spreads by its own placement around the listener
// (already in listener space), and its directional factor is multiplied by the speaker's gain.
void sSoundN::updateChannelPans(Voice& voice) {
    const u32 speakers[4] = {mSpeakerAzimuth[AngleLF], mSpeakerAzimuth[AngleRF], mSpeakerAzimuth[AngleRR],
                             mSpeakerAzimuth[AngleLR]};
    const u32 channelNum = voice.mChannelNum < kChannelMax ? voice.mChannelNum : kChannelMax;
    for (u32 c = 0; c < channelNum; ++c) {
        Voice::ChannelSpace& channel = voice.mChannel[c];
        const u32 azimuth = azimuthOf(ZeMatrix::identity(), channel.mPosition);
        panGains(azimuth, speakers, channel.mOutput);
        if (channel.mDistance < voice.mInteriorDistance)
            spreadGains(azimuth, channel.mDistance / voice.mInteriorDistance, channel.mOutput);
        channel.mCurve[0] = evaluateCurve(rSoundCurveSet::KindVolume, voice.mVolumeCurve, channel.mDistance);
        channel.mCurve[1] =
            evaluateCurve(rSoundCurveSet::KindReverbSend, voice.mReverbCurve, channel.mDistance);
        channel.mCurve[2] = evaluateCurve(rSoundCurveSet::KindLFE, voice.mLFECurve, channel.mDistance);
        // The gain step multiplies this factor into volume, reverb send and LFE, so the speaker's
        // gain reaches all three.
        channel.mDirectional = directionalFactor(voice.mDirectionalCurve, azimuth) * channel.mGain;
    }
}

namespace {

/// Scales one gain set: the five main gains by `k`, the LFE to `lfe`, then the centre fold-down and, with
/// the loudness correction, the tables.
void finishGains(f32 (&gains)[sSoundN::kChannelMax], f32 k, f32 lfe, f32 centreVolume, bool isCorrected) {
    for (u32 s : {FL, FR, C, SL, SR})
        gains[s] *= k;
    gains[LFE] = lfe;
    // What the centre loses is split between the front pair: a centre of 1 at centre volume 0 adds
    // 0.5 to each. This must come before the correction, which is not linear.
    const f32 fold = (gains[C] - gains[C] * centreVolume) * 0.5f;
    gains[FL] += fold;
    gains[FR] += fold;
    gains[C] *= centreVolume;
    if (!isCorrected)
        return;
    const f32 centre = gains[C];
    for (f32& gain : gains)
        gain = loudness(gain);
    // Full centre volume reads 1 and changes nothing. The index stops at 127 to stay inside the
    // second curve.
    const u32 u = u32(s32(centreVolume * 127.0f)) & 0xFF;
    gains[C] = loudness(centre) * gLoudness.mValue[128 + (u < 128 ? u : 127)];
}

}  // namespace

void sSoundN::updateVoiceGains(Voice& voice, f32 envelope) {
    const f32 master = voice.mCategory < kCategoryNum ? f32(mMasterVolume[voice.mCategory]) : 0.0f;
    // Levels count up to 127: envelope 1, master 127 and volume 64 give 64 / 127, about 0.504. A
    // category out of range has a master of 0, which silences the voice and its sends.
    const f32 b = envelope * master / 127.0f;
    const f32 volume = b * f32(voice.mVolume) / 127.0f;
    const f32 reverb = b * f32(voice.mReverbSend) / 127.0f;
    const f32 lfe = b * f32(voice.mLFESend) / 127.0f;
    const f32 centreVolume = f32(voice.mCenterVolume) / 127.0f;
    if (!voice.hasSpeakerSet()) {
        const f32 shape = voice.mVolumeScale * voice.mDirectional;
        const f32 k = voice.mCurve[0] * shape * volume;
        voice.mReverbGain = voice.mCurve[1] * shape * reverb;
        finishGains(voice.mGain, k, voice.mCurve[2] * shape * lfe, centreVolume, mIsCorrectVolume);
        // The level of the voice as a whole, before the pan shares it out.
        voice.mLinearVolume = mIsCorrectVolume ? loudness(k) : k;
        return;
    }
    const u32 channelNum = voice.mChannelNum < kChannelMax ? voice.mChannelNum : kChannelMax;
    for (u32 c = 0; c < channelNum; ++c) {
        Voice::ChannelSpace& channel = voice.mChannel[c];
        const f32 k = channel.mCurve[0] * channel.mDirectional * volume;
        channel.mSend = channel.mCurve[1] * channel.mDirectional * reverb;
        finishGains(channel.mOutput, k, channel.mCurve[2] * channel.mDirectional * lfe, centreVolume,
                    mIsCorrectVolume);
    }
}
