#pragma once
// Ropes: chains of points hanging from an anchor, stepped with damped velocities, a driving force along
// one or two directions and a length constraint per segment. A type 6 particle carries one in its trail
// area; shape kinds 7 and 10 keep one per element in its path work.
#include "uEffectEdit.h"

/// A rope in memory: this header, then N velocities and N points per slot (two slots for an element rope).
/// Points are relative to the anchor.
struct EffectRope {
    enum Flag : u16 { FlagElement = 0x1, FlagTwoDirections = 0x2, FlagAnimatedLength = 0x4 };

    f32 mSegment;
    f32 mLengthRandom;
    f32 mDamping;
    f32 mStiffness;
    f32 mForce;
    f32 mBias;
    f32 mTotal;
    u16 mFlags;
    u16 mNum;
    ZeVector3 mAnglesA;
    ZeVector3 mAnglesB;
    ZeVector3 mPrevAnchor;

    ZeVector3* velocities() { return reinterpret_cast<ZeVector3*>(this + 1); }
    ZeVector3* points(u32 slot) { return velocities() + size_t(mNum) * (1 + slot); }
    const ZeVector3* points(u32 slot) const {
        return reinterpret_cast<const ZeVector3*>(this + 1) + size_t(mNum) * (1 + slot);
    }
};
static_assert(sizeof(EffectRope) == 80);

/// One relax pass over a chain of `n` points `p` with velocities `v`, from point 1 on: each velocity damped
/// and driven by `forceAt(i)`, pulled by a segment stretched past `rest`; the point moved by it (and by
/// `wind` x (`windScale` x i) with a wind), then held to `rest` from the one before. The chain's length; 0
/// below two points.
template <class ForceAt>
f32 effectRelaxChain(ZeVector3* p, ZeVector3* v, u32 n, f32 rest, f32 stiffness, f32 damping,
                     const ZeVector3* wind, f32 windScale, ForceAt forceAt) {
    if (n < 2)
        return 0.0f;
    f32 sum = 0.0f;
    for (u32 i = 1; i < n; ++i) {
        v[i] = v[i] * damping + forceAt(i);
        ZeVector3 d = p[i - 1] - p[i];
        f32 len = length(d);
        if (len > rest)
            v[i] += d * ((len - rest) / len * stiffness);
        p[i] += v[i];
        if (wind)
            p[i] += *wind * (windScale * f32(i));
        d = p[i - 1] - p[i];
        len = length(d);
        if (len > 1e-8f) {
            const f32 pull = (len - rest) / len;
            p[i] += d * pull;
            v[i] += d * (pull * stiffness);
        }
        sum += length(p[i - 1] - p[i]);
    }
    return sum;
}

// The rope parameter record (80 bytes of the file).
namespace EffectRopeParam {
constexpr u32 kLength = 0x00;
constexpr u32 kDamping = 0x08;
constexpr u32 kStiffness = 0x10;
constexpr u32 kForce = 0x18;
constexpr u32 kAttitudeA = 0x20;
constexpr u32 kBias = 0x30;
constexpr u32 kTwoDirections = 0x38;
constexpr u32 kDirect = 0x39;
constexpr u32 kAttitudeB = 0x40;
constexpr u32 kInElementBlock = 0x150;  // type 6
constexpr u32 kInShape = 0x30;          // shape kinds 7 and 10
constexpr u32 kShapePointNum = 0x1D;
}  // namespace EffectRopeParam

/// Fills a rope whose segment length, flags and point count are set.
void effectRopeBirth(uEffectEdit& unit, const uEffectEdit::Element& element, const u8* params,
                     EffectRope& rope, const ZeVector3& anchor);
void effectRopeStep(const uEffectEdit& unit, const uEffectEdit::Element& element, const u8* params,
                    EffectRope& rope, const ZeVector3& anchor);
void effectRopeRelax(EffectRope& rope, u32 slot, const ZeVector3& force);
void effectRopeRelaxBlend(EffectRope& rope, u32 slot, const ZeVector3& forceA, const ZeVector3& forceB);
/// Makes the slot's points relative to point 0.
void effectRopeRecentre(EffectRope& rope, u32 slot);
/// A force direction from an attitude record's four bytes at 12 and drawn angles.
ZeVector3 effectRopeDirection(const u8* attitude, const ZeVector3& angles, bool direct, bool reference,
                              const uEffectEdit::Element& element);
/// A at bias 0, B at bias 1, between them the biased blend at point i of n.
ZeVector3 effectBlendDirection(const ZeVector3& a, const ZeVector3& b, f32 bias, u32 i, u32 n);

/// The rope of a type 6 particle, after the two relative-point arrays of its trail area.
EffectRope& effectParticleRope(const uEffectEdit::Element& element, uEffectEdit::Particle& particle);
void effectParticleRopeBirth(uEffectEdit& unit, const uEffectEdit::Element& element,
                             uEffectEdit::Particle& particle, u32 num);
void effectParticleRopeStep(uEffectEdit& unit, const uEffectEdit::Element& element,
                            uEffectEdit::Particle& particle, u32 num);
void effectElementRopeBirth(uEffectEdit& unit, EffectRope& rope, const uEffectEdit::Element& element);
void effectElementRopeStep(const uEffectEdit& unit, const uEffectEdit::Element& element, EffectRope& rope);
