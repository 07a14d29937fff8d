// Evaluation of motion tracks and the decoding of the packed quaternion keys.
#include "ZeVector.h"
#include "rMotion.h"

#include <cmath>
#include <cstring>
#include <xmmintrin.h>

namespace {

constexpr f32 kHalfPi = 1.5707964f;
// The odd polynomial standing for the sine: u + c3 u^3 + c5 u^5 + c7 u^7.
constexpr f32 kSine3 = -0.16652186f;
constexpr f32 kSine5 = 0.0081999134f;
constexpr f32 kSine7 = -0.00016147594f;
constexpr f32 kPackedAngle = 1.1984317e-5f;      // about (pi/2) / 131071
constexpr f32 kPackedLength = 1.9073523e-6f;     // 1 / 524287
constexpr f32 kPacked32Angle = 0.0030739654f;    // (pi/2) / 511
constexpr f32 kPacked32Length = 0.00048851978f;  // 1 / 2047

/// sin and cos of the 512 angles a 9-bit field of a 32-bit key names, as the decoder computes them.
struct Packed32Angles {
    Packed32Angles() {
        for (u32 i = 0; i < 512; ++i) {
            const f64 angle = f64(f32(i) * kPacked32Angle);
            mSin[i] = std::sin(angle);
            mCos[i] = std::cos(angle);
        }
    }
    f64 mSin[512];
    f64 mCos[512];
};

const Packed32Angles kPacked32Angles;

f32 loadF32(const u8* bytes) {
    f32 value;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

/// Writes an evaluated record with one 16-byte store: a caller that copies it whole right after the call
/// then reads it from that store, where pieces written apart would hold the copy until they reach the cache.
void storeWhole(ZeVector3& out, const ZeVector3& value) {
    _mm_store_ps(&out.x, _mm_setr_ps(value.x, value.y, value.z, value.pad));
}

void storeWhole(ZeQuaternion& out, const ZeQuaternion& value) {
    _mm_store_ps(&out.x, _mm_setr_ps(value.x, value.y, value.z, value.w));
}

ZeVector3 loadVector(const u8* bytes) { return {loadF32(bytes), loadF32(bytes + 4), loadF32(bytes + 8)}; }

/// x, y, z of a sample and w = sqrt(1 - x^2 - y^2 - z^2), the radicand taken as 0 below 0.
ZeQuaternion loadRotation(const u8* bytes) {
    const ZeVector3 v = loadVector(bytes);
    const f32 radicand = 1.0f - v.x * v.x - v.y * v.y - v.z * v.z;
    return {v.x, v.y, v.z, std::sqrt(radicand > 0.0f ? radicand : 0.0f)};
}

/// Lerp towards q1 (negated when the two lie on opposite sides), then normalised.
ZeQuaternion nlerp(const ZeQuaternion& q0, ZeQuaternion q1, f32 t) {
    if (dot(q0, q1) < 0.0f)
        q1 = {-q1.x, -q1.y, -q1.z, -q1.w};
    ZeQuaternion q{q0.x + (q1.x - q0.x) * t, q0.y + (q1.y - q0.y) * t, q0.z + (q1.z - q0.z) * t,
                   q0.w + (q1.w - q0.w) * t};
    const f32 length = std::sqrt(dot(q, q));
    if (length > 0.0f)
        q = {q.x / length, q.y / length, q.z / length, q.w / length};
    return q;
}

ZeVector3 endVector(const rMotion::Track& track) { return {track.mEnd[0], track.mEnd[1], track.mEnd[2]}; }

ZeQuaternion endRotation(const rMotion::Track& track) {
    return {track.mEnd[0], track.mEnd[1], track.mEnd[2], track.mEnd[3]};
}

/// The whole frame: 0 below 0 (and for NaN), at most 2^24.
u32 wholeFrame(f32 frame) {
    if (!(frame > 0.0f))
        return 0;
    return frame < 16777216.0f ? u32(frame) : 16777216u;
}

/// The whole frame, the fraction past it, and whether the next value is the end value.
struct FramePoint {
    u32 mWhole;
    f32 mFraction;
    bool mIsLast;
};

FramePoint framePoint(f32 frame, f32 frameCount) {
    const u32 whole = wholeFrame(frame);
    return {whole, frame - f32(whole), frame + 1.0f >= frameCount};
}

/// Sample `index` of a per-frame block, or its last whole sample past the end.
const u8* sampleAt(const TrackCursor& cursor, u32 index, u32 stride) {
    const u32 count = u32(cursor.mpEnd - cursor.mpFirstKey) / stride;
    return cursor.mpFirstKey + size_t(index < count ? index : count - 1) * stride;
}

u64 packedKey(const u8* bytes) {
    u64 key;
    std::memcpy(&key, bytes, sizeof(key));
    return key;
}

/// The quaternion of direction angles a, b and length value c, with the sign bits applied.
struct PackedAngles {
    f32 a, b, c;
    bool negateX, negateY, negateZ;
};

PackedAngles unpack(u64 key) {
    return {f32(u32(key & 0x1FFFF)) * kPackedAngle,
            f32(u32((key >> 17) & 0x1FFFF)) * kPackedAngle,
            f32(u32((key >> 34) & 0x7FFFF)) * kPackedLength,
            (key >> 53 & 1) != 0,
            (key >> 54 & 1) != 0,
            (key >> 55 & 1) != 0};
}

ZeQuaternion compose(const PackedAngles& p, f32 sinA, f32 sinB, f32 cosA, f32 cosB) {
    const f32 w = 1.0f - p.c * p.c;
    const f32 r = std::sqrt(1.0f - w * w);
    const f32 x = r * sinA * cosB;
    const f32 y = r * sinB;
    const f32 z = r * cosA * cosB;
    return {p.negateX ? -x : x, p.negateY ? -y : y, p.negateZ ? -z : z, w};
}

/// Duration byte of a kind-6 key; the block's last key counts as the last whatever it says.
u32 packedDuration(const TrackCursor& cursor, const u8* key) {
    return key + 2 * rMotion::kPackedKeySize > cursor.mpEnd ? 0 : key[7];
}

ZeVector3 evalHermite(TrackCursor& cursor, const rMotion::Track& track, f32 frame, f32 fraction,
                      bool isLast) {
    const u8* key = cursor.mpKey ? cursor.mpKey : cursor.mpFirstKey;
    f32 start = cursor.mStartFrame;
    if (frame < start) {
        key = cursor.mpFirstKey;
        start = 0.0f;
    }
    auto duration = [](const u8* at) {
        u16 value;
        std::memcpy(&value, at + 2, sizeof(value));
        return value;
    };
    for (u32 d = duration(key); d != 0 && frame >= start + f32(d); d = duration(key)) {
        start += f32(d);
        key += key[0];
    }
    cursor.mpKey = key;
    cursor.mStartFrame = start;
    const ZeVector3 p0 = loadVector(key + 4);
    const u32 d = duration(key);
    if (d == 0)
        return fraction == 0.0f ? p0 : lerp(p0, endVector(track), fraction);
    const f32 t = (frame - start) / f32(d);
    if (t == 0.0f)
        return p0;
    const ZeVector3 p1 = isLast ? endVector(track) : loadVector(key + key[0] + 4);
    // The present tangent components follow the value: out x, y, z, then in x, y, z.
    f32 tangent[6] = {};
    const u8* at = key + 16;
    for (u32 i = 0; i < 6; ++i) {
        if (key[1] & (1u << i)) {
            tangent[i] = loadF32(at);
            at += 4;
        }
    }
    const f32 t2 = t * t;
    const f32 t3 = t2 * t;
    const f32 h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const f32 h10 = t3 - 2.0f * t2 + t;
    const f32 h01 = 3.0f * t2 - 2.0f * t3;
    const f32 h11 = t3 - t2;
    return {h00 * p0.x + h10 * tangent[0] + h01 * p1.x + h11 * tangent[3],
            h00 * p0.y + h10 * tangent[1] + h01 * p1.y + h11 * tangent[4],
            h00 * p0.z + h10 * tangent[2] + h01 * p1.z + h11 * tangent[5]};
}

// A packed rotation track at `frame`: keys with a duration in frames in byte 7, the last key's duration
// read as 0. The cursor keeps the key found and its start frame, so the search walks on or back from there.
// A frame before the first key gives the first key; after the last key the value turns towards the track's
// end rotation by the frame's fraction.
ZeQuaternion evalPacked(TrackCursor& cursor, const rMotion::Track& track, f32 frame, f32 fraction,
                        bool isLast) {
    const u8* key = cursor.mpKey ? cursor.mpKey : cursor.mpFirstKey;
    f32 start = cursor.mStartFrame;
    if (frame >= start) {
        for (u32 d = packedDuration(cursor, key); d != 0 && start + f32(d) <= frame;
             d = packedDuration(cursor, key)) {
            start += f32(d);
            key += rMotion::kPackedKeySize;
        }
    } else {
        bool isFound = false;
        while (key != cursor.mpFirstKey && !isFound) {
            key -= rMotion::kPackedKeySize;
            start -= f32(key[7]);
            isFound = frame >= start;
        }
        if (!isFound) {
            cursor.mpKey = key;
            cursor.mStartFrame = start;
            return rMotion::decodePacked(packedKey(key));
        }
    }
    cursor.mpKey = key;
    cursor.mStartFrame = start;
    const ZeQuaternion q = rMotion::decodePacked(packedKey(key));
    const u32 d = packedDuration(cursor, key);
    if (d == 0)
        return fraction == 0.0f ? q : slerp(q, endRotation(track), fraction);
    const f32 t = (frame - start) / f32(d);
    if (t == 0.0f)
        return q;
    return nlerp(
        q, isLast ? endRotation(track) : rMotion::decodePacked(packedKey(key + rMotion::kPackedKeySize)), t);
}

}  // namespace

f32 rMotion::packedSine(f32 u) {
    const f32 u2 = u * u;
    const f32 p = ((kSine7 * u2 + kSine5) * u2 + kSine3) * u2;
    return u + u * p;
}

ZeQuaternion rMotion::decodePacked(u64 key) {
    const PackedAngles p = unpack(key);
    // sin a, sin b, -cos a, -cos b as the one polynomial of four values.
    const __m128 u = _mm_set_ps(p.b - kHalfPi, p.a - kHalfPi, p.b, p.a);
    const __m128 u2 = _mm_mul_ps(u, u);
    __m128 poly = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(kSine7), u2), _mm_set1_ps(kSine5));
    poly = _mm_add_ps(_mm_mul_ps(poly, u2), _mm_set1_ps(kSine3));
    poly = _mm_mul_ps(poly, u2);
    alignas(16) f32 sine[4];
    _mm_store_ps(sine, _mm_add_ps(u, _mm_mul_ps(u, poly)));
    return compose(p, sine[0], sine[1], -sine[2], -sine[3]);
}

ZeQuaternion rMotion::decodePackedScalar(u64 key) {
    const PackedAngles p = unpack(key);
    return compose(p, packedSine(p.a), packedSine(p.b), -packedSine(p.a - kHalfPi),
                   -packedSine(p.b - kHalfPi));
}

ZeQuaternion rMotion::decodePackedLibrary(u64 key) {
    const PackedAngles p = unpack(key);
    return compose(p, std::sin(p.a), std::sin(p.b), std::cos(p.a), std::cos(p.b));
}

ZeQuaternion rMotion::decodePacked32(u32 value) {
    const u32 a = value & 0x1FF;
    const u32 b = (value >> 9) & 0x1FF;
    const f32 c = f32((value >> 18) & 0x7FF) * kPacked32Length;
    const f32 w = 1.0f - c * c;
    const f64 r = std::sqrt(1.0f - w * w);
    const f32 x = f32(r * kPacked32Angles.mSin[a] * kPacked32Angles.mCos[b]);
    const f32 y = f32(r * kPacked32Angles.mSin[b]);
    const f32 z = f32(r * kPacked32Angles.mCos[a] * kPacked32Angles.mCos[b]);
    return {(value >> 29 & 1) ? -x : x, (value >> 30 & 1) ? -y : y, (value >> 31 & 1) ? -z : z, w};
}

// As `evalRotationTrack` for translation and scale tracks; `defaultValue` when unbound. On the last
// frame the value blends towards the track's end vector.
ZeVector3& rMotion::evalVectorTrack(const ZeVector3& defaultValue, TrackCursor& cursor, ZeVector3& out,
                                    f32 frame, f32 frameCount) {
    if (!cursor.mpTrack) {
        out = defaultValue;
        return out;
    }
    const Track& track = *cursor.mpTrack;
    const auto [i, fraction, isLast] = framePoint(frame, frameCount);
    ZeVector3 value;
    switch (track.mKind) {
    case KindVectorFrames: {
        const ZeVector3 sample = loadVector(sampleAt(cursor, i, rMotion::kSampleSize));
        value = fraction == 0.0f ? sample
                                 : lerp(sample,
                                        isLast ? endVector(track)
                                               : loadVector(sampleAt(cursor, i + 1, rMotion::kSampleSize)),
                                        fraction);
        break;
    }
    case KindVectorConstant:
        value = loadVector(cursor.mpFirstKey);
        break;
    case KindVectorHermite:
        value = evalHermite(cursor, track, frame, fraction, isLast);
        break;
    default:
        break;
    }
    storeWhole(out, value);
    return out;
}

// The rotation of a bound track at `frame` of a motion of `frameCount` frames; identity when unbound. On
// the last frame the value blends towards the track's end rotation rather than a next sample.
ZeQuaternion& rMotion::evalRotationTrack(TrackCursor& cursor, ZeQuaternion& out, f32 frame, f32 frameCount) {
    if (!cursor.mpTrack) {
        out = ZeQuaternion::identity();
        return out;
    }
    const Track& track = *cursor.mpTrack;
    const auto [i, fraction, isLast] = framePoint(frame, frameCount);
    ZeQuaternion value;
    switch (track.mKind) {
    case KindRotationFrames: {
        const ZeQuaternion sample = loadRotation(sampleAt(cursor, i, rMotion::kSampleSize));
        value = fraction == 0.0f ? sample
                                 : nlerp(sample,
                                         isLast ? endRotation(track)
                                                : loadRotation(sampleAt(cursor, i + 1, rMotion::kSampleSize)),
                                         fraction);
        break;
    }
    case KindRotationConstant:
        value = loadRotation(cursor.mpFirstKey);
        break;
    case KindRotationPacked:
        value = evalPacked(cursor, track, frame, fraction, isLast);
        break;
    case KindRotationPacked32: {
        auto key = [&](u32 index) {
            u32 word;
            std::memcpy(&word, sampleAt(cursor, index, 4), sizeof(word));
            return decodePacked32(word);
        };
        const ZeQuaternion sample = key(i);
        value = fraction == 0.0f ? sample : nlerp(sample, isLast ? endRotation(track) : key(i + 1), fraction);
        break;
    }
    default:
        break;
    }
    storeWhole(out, value);
    return out;
}
