#include "EffectPath.h"

#include "EffectCurve.h"
#include "EffectRope.h"
#include "ElementParam.h"
#include "SetDataRefs.h"
#include "rEffectStrip.h"
#include "uCoord.h"

#include <array>
#include <cmath>
#include <iterator>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

}  // namespace

namespace EffectPath {
namespace {

using namespace EffectMotion;
using namespace EffectSpawnFlag;

// Strip-path shape fields.
constexpr u32 kCollisionNoPath = 0x100;

/// Where the strip operations place points: through the unit's model when `model`, with `offset`.
class StripPlace {
public:
    StripPlace(const uEffectEdit& unit, bool model, const ZeVector3& offset) : mModel(unit, model) {
        mPlace.mJoint = unit.mJntNo;
        mPlace.mOffset = offset;
    }
    rEffectStrip::Place get() const {
        rEffectStrip::Place place = mPlace;
        place.mpModel = mModel.get();
        return place;
    }

private:
    EffectFollowedModel mModel;
    rEffectStrip::Place mPlace;
};

const rEffectStrip* spawnStrip(const Element& element) {
    return element.mpSetEntry ? element.mpSetEntry->mpStrip : nullptr;
}

u32 pointNum(const rEffectStrip& strip, u32 part) {
    u32 points = 0, triangles = 0;
    return strip.getPartSize(part, points, triangles) ? points : 0;
}

u32 triangleNum(const rEffectStrip& strip, u32 part) {
    u32 points = 0, triangles = 0;
    return strip.getPartSize(part, points, triangles) ? triangles : 0;
}

bool nothing(ZeVector3& point, ZeVector3& dir) {
    point = dir = ZeVector3();
    return false;
}

/// One integer draw among the strip's parts into `drawn`; false, without a draw, when it has none.
bool drawPart(uEffectEdit& unit, const rEffectStrip& strip, u32& drawn) {
    if (strip.getPartsNum() == 0)
        return false;
    drawn = unit.randInt() % strip.getPartsNum();
    return true;
}

/// A choice among `n` (> 0) by the serial, the serial reversed or an integer draw.
u32 choose(u8 flags, u32 serial, u32 n, uEffectEdit& unit) {
    if (flags & kSerial)
        return serial % n;
    if (flags & kReverse)
        return n - serial % n - 1;
    return unit.randInt() % n;
}

StripPlace spawnPlace(const uEffectEdit& unit, const Element& element, const SpawnPoint& record) {
    return StripPlace(unit, (element.mPathByte[2] & kModel) != 0, record.mPos);
}

/// The four points and sub-segment of the cubic through segment `g` of `n` points.
void cubicWindow(u32 g, u32 n, bool closed, u32 (&points)[4], u32& s) {
    s32 first;
    if (closed) {
        s = 1;
        first = s32(g) - 1;
        if (g == 0)
            first = s32(n) - 1;
        else if (g == n - 2)
            first = s32(n) - 3;
        else if (g == n - 1)
            first = s32(n) - 2;
        for (u32 k = 0; k < 4; ++k)
            points[k] = u32((first + s32(k) + s32(n) * 2) % s32(n));
        return;
    }
    s = g == 0 ? 0 : g == n - 2 ? 2 : 1;
    first = s32(g) - s32(s);
    for (u32 k = 0; k < 4; ++k)
        points[k] = u32(first + s32(k));  // outside the part for short parts: the strip answers zero
}

f32 wrapDistance(f32 d, f32 total) {
    if (d < 0.0f)
        return total - ((-d) - std::floor(-d / total) * total);
    return d - std::floor(d / total) * total;
}

/// The previous-time path angles of the angle curve, when it drives the path.
bool prevAngles(const uEffectEdit& unit, const Element& element, const Particle& particle, u16 flags,
                const u32 (&randoms)[3], ZeVector3& angles) {
    if (!(flags & FlagAngleCurve))
        return false;
    const u8* curve = effectGetCurve(element, element.mTrackNo[3], EffectCurve::kShortVectorKeySize);
    if (!curve)
        return false;
    angles = effectCurveAngles(curve, effectCurvePrevTime(curve, particle, unit, element), randoms);
    return true;
}

/// The float curve of `mTrackNo[k]` at the particle's time with `random`; `value` unchanged without it.
void readCurve(const uEffectEdit& unit, const Element& element, const Particle& particle, u32 k, f32 random,
               f32& value) {
    if (const u8* curve = effectGetCurve(element, element.mTrackNo[k], EffectCurve::kFloatKeySize))
        value = effectCurveFloat(curve, effectCurveTime(curve, particle, unit, element), random);
}

/// The path angles of the angle curve at the particle's time.
void readAngles(const uEffectEdit& unit, const Element& element, const Particle& particle,
                const u32 (&randoms)[3], ZeVector3& angles) {
    if (const u8* curve = effectGetCurve(element, element.mTrackNo[3], EffectCurve::kShortVectorKeySize))
        angles = effectCurveAngles(curve, effectCurveTime(curve, particle, unit, element), randoms);
}

/// The path speed by its curve, else the path acceleration by its, when the motion is animated.
void readPathSpeed(const uEffectEdit& unit, const Element& element, const Particle& particle, u16 flags,
                   f32 random, f32& speed, f32& accel) {
    if (!(element.mParamBits & 2))
        return;
    if (flags & FlagSpeedCurve)
        readCurve(unit, element, particle, 4, random, speed);
    else if (flags & FlagAccelCurve)
        readCurve(unit, element, particle, 5, random, accel);
}

/// The release fields of a kind's shape record: mode byte, acceleration (0: the path acceleration),
/// gravity and wind follow rate.
struct ReleaseRecord {
    u32 mMode;
    u32 mAccel;
    u32 mGravity;
    u32 mWind;
};
constexpr ReleaseRecord kStripRelease = {0x7C, 0, 0x80, 0x88};
constexpr ReleaseRecord kCurveRelease = {0x14, 0x18, 0x20, 0x28};
constexpr ReleaseRecord kRopeRelease = {0x1C, 0x08, 0x20, 0x28};

/// The end of a path step to `next`: the collision on the step's displacement, the release check, the new
/// position and the release into free flight; the collision's step flags. The countdown and the path values
/// are read before a release rewrites the block.
u32 endPathStep(uEffectEdit& unit, const Element& element, Particle& particle, const ReleaseRecord& rec,
                bool displacementOnly, u32& countdownField, f32 pathSpeed, f32 pathAccel, ZeVector3 next) {
    const u32 slot = particle.mCur & 1;
    const ZeVector3 prev = particle.mPos[slot ^ 1];
    u32 countdown = countdownField;
    Head& head = block<Head>(element, particle);
    const u8* shape = element.mpShape;
    const ZeVector3 step = next - prev;
    ZeVector3 velocity = step;
    u32 flags = 0;
    bool hit = false;
    if (head.mState == StateCollide && element.mpShapeData &&
        !(read<u32>(element.mpShapeData, kCollisionResponse) & kCollisionNoPath)) {
        flags = effectCollideParticle(velocity, prev, unit, element, head, step, next);
        hit = (flags & 0x30) != 0;
    }
    u8 mode = shape[rec.mMode];
    if (displacementOnly && mode != 2)
        mode = 0;
    bool byCount = false;
    if (mode != 2 && countdown == 0)
        byCount = true;
    else if (mode != 2)
        --countdown;
    particle.mPos[slot] = next;
    if (!byCount && !hit) {
        countdownField = countdown;
        return flags;
    }
    const ZeVector3 d = byCount ? step : velocity;
    const ZeVector3 dir = normalize(d);
    f32 speed = length(d);
    ZeVector3 v = d;
    if (!displacementOnly && mode != 1) {
        speed = mode == 2 ? 0.0f : pathSpeed;
        v = dir * speed;
    }
    const f32 accelMag = rec.mAccel ? effectFloatRange(unit, shape, rec.mAccel) : pathAccel;
    const f32 gravity = effectFloatRange(unit, shape, rec.mGravity);
    const f32 wind = effectFloatRange(unit, shape, rec.mWind);
    // Only the fields the free flight steps with: the rope kinds' blocks end at 64 bytes.
    Free& free = block<Free>(element, particle);
    free.mVelocity = v;
    free.mAccel = dir * accelMag;
    free.mAccel.y -= gravity;
    free.mSpeed = speed;
    free.mAccelMag = accelMag;
    free.mGravityBias = gravity;
    head.mWindRate = wind;
    head.mFlags &= ~FlagOnPath;
    return flags;
}

/// The kinds' common start: free flight once released; false when the path move goes on.
bool released(uEffectEdit& unit, const Element& element, Particle& particle, bool place, u32& flags) {
    if (block<Head>(element, particle).mFlags & FlagOnPath)
        return false;
    flags = place ? 0 : unit.moveFree(element, particle, false);
    return true;
}

}  // namespace
}  // namespace EffectPath

cEffectModelSource* cEffectModelSource::spInstance = nullptr;

const ZeMatrix& EffectUnitModel::getUnitMatrix() const {
    static const ZeMatrix kIdentity = ZeMatrix::identity();
    const ZeMatrix* matrix = mpUnit->getWorldMatrix(-1);
    return matrix ? *matrix : kIdentity;
}

EffectFollowedModel::EffectFollowedModel(const uEffectEdit& unit, bool model)
    : mJoint(ZeMatrix::identity()), mUnit(cEffectModelSource::spInstance, model ? unit.getModel() : nullptr),
      mWay(0) {
    const uCoord* coord = model ? unit.getModel() : nullptr;
    if (!coord)
        return;
    if (cEffectModelSource::spInstance && cEffectModelSource::spInstance->getJointNum(*coord) > 0) {
        mWay = 1;
        return;
    }
    const ZeMatrix* joint = coord->getWorldMatrix(unit.mJntNo);
    mJoint = EffectJointModel(joint ? *joint : ZeMatrix::identity());
    mWay = 2;
}

const cEffectModel* EffectFollowedModel::get() const {
    return mWay == 1 ? static_cast<const cEffectModel*>(&mUnit) : mWay == 2 ? &mJoint : nullptr;
}

const u8* EffectJointModel::getJointMap() const {
    static const std::array<u8, 256> kNoJoints = [] {
        std::array<u8, 256> map;
        map.fill(255);
        return map;
    }();
    return kNoJoints.data();
}

// Spawn paths.

bool uEffectEdit::spawnOnPath(const Element& element, bool first, u32 serial,
                              EffectMotion::SpawnPoint& record, ZeVector3& point, ZeVector3& dir) {
    using namespace EffectPath;
    using Spawn =
        bool (*)(uEffectEdit&, const Element&, bool, u32, EffectMotion::SpawnPoint&, ZeVector3&, ZeVector3&);
    // By the path kind byte.
    static constexpr Spawn kSpawn[] = {effectSpawnPathPoint, effectSpawnPathLinear, effectSpawnPathHermite,
                                       effectSpawnPathCubic, effectSpawnPathTriangle};
    const u32 kind = element.mPathByte[1];
    if (kind >= std::size(kSpawn))
        return nothing(point, dir);
    const bool world = kSpawn[kind](*this, element, first, serial, record, point, dir);
    if (element.mPathByte[2] & kNoDirection)
        dir = ZeVector3();
    return world;
}

bool effectSpawnPathPoint(uEffectEdit& unit, const Element& element, bool first, u32 serial,
                          EffectMotion::SpawnPoint& record, ZeVector3& point, ZeVector3& dir) {
    using namespace EffectPath;
    const rEffectStrip* strip = spawnStrip(element);
    if (!strip)
        return nothing(point, dir);
    const u8 flags = element.mPathByte[2];
    if (first) {
        u32 part = element.mPathByte[0];
        if ((flags & kAnyPart) && !drawPart(unit, *strip, part))
            return nothing(point, dir);
        const u32 n = pointNum(*strip, part);
        if (n == 0)
            return nothing(point, dir);
        record.mPart = part;
        record.mPoint = choose(flags, serial, n, unit);
    }
    return strip->getPoint(record.mPart, record.mPoint, spawnPlace(unit, element, record).get(), point, dir);
}

// The strip part, segment and fraction where a particle spawns, picked at birth (`first`) and read back from
// the record later. With a place count (`mMoveWord`) one of that many even places, picked by `choose` and
// spread over all parts with `kAnyPart`; else a segment by `choose` at a random fraction (the middle when
// centred). False when there is no strip or the part has no points.
bool effectSpawnPathSegment(const Element& element, uEffectEdit& unit, EffectMotion::SpawnPoint& record,
                            bool first, u32 serial, u32& part, u32& segment, u32& pointNum_, f32& fraction) {
    using namespace EffectPath;
    const rEffectStrip* strip = spawnStrip(element);
    if (!strip)
        return false;
    if (!first) {
        part = record.mPart;
        segment = record.mPoint;
        fraction = record.mWeight0;
        pointNum_ = pointNum(*strip, part);
        return pointNum_ != 0;
    }
    const u8 flags = element.mPathByte[2];
    const bool open = !(flags & kClosed);
    const u32 parts = strip->getPartsNum();
    const u32 c = element.mMoveWord;
    part = element.mPathByte[0];
    u32 n = pointNum(*strip, part);
    if (c > 0) {
        if (n == 0)
            return false;
        const u32 k = choose(flags, serial, c, unit);
        if (flags & kAnyPart) {
            const f32 x = f32(k) * f32(parts) / f32(c);
            part = u32(x);
            const f32 y = (x - f32(part)) * f32(open ? n - 1 : n);
            segment = u32(y);
            fraction = y - f32(segment);
            n = pointNum(*strip, part);
        } else if (open && k >= c - 1) {
            segment = n - 1;
            fraction = 0.0f;
        } else {
            const f32 y = open ? f32(k) * f32(n - 1) / f32(c - 1) : f32(n) * f32(k) / f32(c);
            segment = u32(y);
            fraction = y - f32(segment);
        }
    } else {
        if (flags & 0x1F) {
            if (parts == 0)
                return false;
            part = unit.randInt() % parts;
            n = pointNum(*strip, part);
        }
        const u32 s = open ? (n ? n - 1 : 0) : n;
        if (s == 0)
            return false;
        segment = choose(flags, serial, s, unit);
        fraction = (flags & kCentred) ? 0.5f : unit.randFloat();
    }
    record.mPart = part;
    record.mPoint = segment;
    record.mWeight0 = fraction;
    pointNum_ = n;
    return n != 0;
}

bool effectSpawnPathLinear(uEffectEdit& unit, const Element& element, bool first, u32 serial,
                           EffectMotion::SpawnPoint& record, ZeVector3& point, ZeVector3& dir) {
    using namespace EffectPath;
    u32 part = 0, g = 0, n = 0;
    f32 f = 0.0f;
    if (!effectSpawnPathSegment(element, unit, record, first, serial, part, g, n, f))
        return nothing(point, dir);
    return spawnStrip(element)->evalLinear(part, g, (g + 1) % n, f, spawnPlace(unit, element, record).get(),
                                           point, dir);
}

bool effectSpawnPathHermite(uEffectEdit& unit, const Element& element, bool first, u32 serial,
                            EffectMotion::SpawnPoint& record, ZeVector3& point, ZeVector3& dir) {
    using namespace EffectPath;
    u32 part = 0, b = 0, n = 0;
    f32 f = 0.0f;
    if (!effectSpawnPathSegment(element, unit, record, first, serial, part, b, n, f))
        return nothing(point, dir);
    const rEffectStrip& strip = *spawnStrip(element);
    const StripPlace place = spawnPlace(unit, element, record);
    const u32 b1 = (b + 1) % n, b2 = (b + 2) % n;
    if ((element.mPathByte[2] & kClosed) || b1 < b2)
        return strip.evalHermite(part, b, b1, b2, f, place.get(), point, dir);
    return strip.evalLinear(part, b, b1, f, place.get(), point, dir);
}

bool effectSpawnPathCubic(uEffectEdit& unit, const Element& element, bool first, u32 serial,
                          EffectMotion::SpawnPoint& record, ZeVector3& point, ZeVector3& dir) {
    using namespace EffectPath;
    u32 part = 0, g = 0, n = 0;
    f32 f = 0.0f;
    if (!effectSpawnPathSegment(element, unit, record, first, serial, part, g, n, f))
        return nothing(point, dir);
    const bool closed = (element.mPathByte[2] & kClosed) != 0;
    if (!closed && g == n - 1 && n >= 2) {
        g = n - 2;
        f = 1.0f;
    }
    u32 points[4];
    u32 s = 1;
    cubicWindow(g, n, closed, points, s);
    return spawnStrip(element)->evalCubic(part, points, s, f, spawnPlace(unit, element, record).get(), point,
                                          dir);
}

// A spawn point on a triangle of the strip. At birth (`first`) it picks the triangle, by serial counting down
// from the last one or at random, and random barycentric weights (a third each when centred); with
// `kAnyPart` the part drawn now replaces the element's when it has triangles. Later calls reuse the record.
bool effectSpawnPathTriangle(uEffectEdit& unit, const Element& element, bool first, u32 serial,
                             EffectMotion::SpawnPoint& record, ZeVector3& point, ZeVector3& dir) {
    using namespace EffectPath;
    const rEffectStrip* strip = spawnStrip(element);
    if (!strip)
        return nothing(point, dir);
    const u8 flags = element.mPathByte[2];
    if (first) {
        u32 part = element.mPathByte[0];
        if (flags & kAnyPart) {
            u32 drawn = 0;
            if (!drawPart(unit, *strip, drawn))
                return nothing(point, dir);
            if (triangleNum(*strip, drawn))
                part = drawn;
        }
        const u32 t = triangleNum(*strip, part);
        if (t == 0)
            return nothing(point, dir);
        record.mPart = part;
        record.mPoint = (flags & kSerial) ? t - serial % t - 1 : unit.randInt() % t;
        if (flags & kCentred) {
            record.mWeight0 = record.mWeight1 = 0.33333334f;
        } else {
            record.mWeight0 = unit.randFloat();
            record.mWeight1 = (1.0f - record.mWeight0) * unit.randFloat();
        }
    }
    const ZeVector3 weights(record.mWeight0, record.mWeight1, 1.0f - (record.mWeight0 + record.mWeight1));
    return strip->evalTriangle(record.mPart, record.mPoint, weights, spawnPlace(unit, element, record).get(),
                               point, dir);
}

// Placements.

f32 effectLengthToParam(const f32* lengths, u32 m, f32 d, f32 hint) {
    using namespace EffectPath;
    u32 i = hint > 0.0f ? u32(std::min(hint, f32(m))) : 0u;
    f32 prev = i == 0 ? 0.0f : lengths[i - 1];
    for (; i < m; ++i) {
        if (lengths[i] > d)
            return f32(i) + (d - prev) / (lengths[i] - prev);
        prev = lengths[i];
    }
    return f32(m);
}

// Turns a strip-path particle's travelled distance in `slot` into a position on the strip part, through the
// element's length table. A closed part wraps the distance; an open one stops at its last point and returns
// 0x400. Off a model, the point is turned by the element's angles and, on any element but the root, moved
// to the unit's position.
u32 effectPlacePathStrip(u32 slot, const uEffectEdit& unit, const Element& element,
                         EffectMotion::StripPath& path, ZeVector3& out) {
    using namespace EffectPath;
    const u8* shape = element.mpShape;
    const rEffectStrip* strip = element.mpSetEntry ? element.mpSetEntry->mpShapeStrip : nullptr;
    out = ZeVector3();
    if (!shape || !strip)
        return 0;
    const bool model = (shape[EffectPathShape::kFlags] & kModel) && unit.getModel();
    if (model)
        path.mParam[slot] = 0.0f;
    const u32 part = shape[EffectPathShape::kPart];
    const u32 n = pointNum(*strip, part);
    const bool closed = (shape[EffectPathShape::kFlags] & kClosed) != 0;
    const u8 mode = shape[EffectPathShape::kMode];
    const u32 w = mode == 1 ? 1u : std::max<u32>(1, read<u32>(shape, EffectPathShape::kSubdivisions));
    const f32* table = reinterpret_cast<const f32*>(element.mpPathWork);
    const u32 m = table ? uEffectEdit::getPathLengthNum(element) : 0;
    const f32 total = m ? table[m - 1] : 0.0f;
    f32 d = path.mDistance[slot];
    f32 h = path.mParam[slot];
    u32 flags = 0;
    f32 x = 0.0f;
    if (total == 0.0f) {
        x = 0.0f;
    } else if (closed) {
        if (d < 0.0f || d >= total) {
            d = wrapDistance(d, total);
            h = 0.0f;
        }
        x = effectLengthToParam(table, m, d, h);
    } else if (d < 0.0f) {
        x = 0.0f;
    } else if (d < total) {
        x = effectLengthToParam(table, m, d, h);
    } else {
        x = f32(m);
        flags = 0x400;
    }
    path.mDistance[slot] = d;
    path.mParam[slot] = x;
    if (n == 0)
        return flags;
    // The parameter's whole part picks the span between strip points; each span has `w` subdivisions.
    const StripPlace place(unit, model, ZeVector3());
    ZeVector3 p;
    if (x >= f32(m)) {
        strip->getPointPos(part, n - 1, place.get(), p);
    } else {
        const u32 i = u32(x);
        const u32 g = i / w;
        const f32 f = (f32(i % w) + (x - f32(i))) / f32(w);
        const u32 g1 = (g + 1) % n, g2 = (g + 2) % n;
        switch (mode) {
        case 1:
            strip->evalLinearPos(part, g, g1, f, place.get(), p);
            break;
        case 2:
            if (!closed && g1 >= g2)
                strip->evalLinearPos(part, g, g1, f, place.get(), p);
            else
                strip->evalHermitePos(part, g, g1, g2, f, place.get(), p);
            break;
        case 3: {
            u32 points[4];
            u32 s = 1;
            cubicWindow(g, n, closed, points, s);
            strip->evalCubicPos(part, points, s, f, place.get(), p);
            break;
        }
        default:
            break;
        }
    }
    if (model) {
        out = p;
        return flags;
    }
    const ZeVector3 base = p + path.mOffset;
    out = effectEulerDir(path.mAngles + element.mOffset2, read<EffectEulerRecord>(shape, 12),
                         effectUseElementDir(unit, element), element.mWorldDir, &base);
    if (!(element.mEmitFlag & uEffectEdit::EmitIsRoot))
        out += unit.getPos();
    return flags;
}

// The particle's travelled distance is measured along the rope's segments (zero-length ones skipped); at or
// past the rope's total length it sits on the last point and returns 0x400. A rope without points leaves it
// at the element, plus its offset.
u32 effectPlacePathRope(u32 parity, const Element& element, const EffectMotion::RopePath& path,
                        ZeVector3& out, u32 slot) {
    using namespace EffectPath;
    const EffectRope* rope = reinterpret_cast<const EffectRope*>(element.mpPathWork);
    const u32 num = rope && element.mpShape ? std::min<u32>(rope->mNum, element.mpShape[29]) : 0;
    const ZeVector3 offset = transformVector(path.mOffset, element.mWorldMat);
    if (num == 0) {
        out = element.mWorldPos + offset;
        return 0;
    }
    const ZeVector3* p = rope->points(parity & 1);
    const u32 k = num - 1;
    const f32 d = path.mDistance[slot];
    ZeVector3 q = p[k];
    u32 flags = 0;
    if (d >= rope->mTotal) {
        flags = 0x400;
    } else {
        f32 sum = 0.0f;
        for (u32 i = 0; i < k; ++i) {
            const f32 len = length(p[i + 1] - p[i]);
            if (len == 0.0f)
                continue;
            if (sum + len > d) {
                q = p[i] + (p[i + 1] - p[i]) * ((d - sum) / len);
                break;
            }
            sum += len;
        }
    }
    out = q + element.mWorldPos + offset;
    return flags;
}

// Path moves.

u32 effectMovePathStrip(uEffectEdit& unit, const Element& element, Particle& particle, bool place) {
    using namespace EffectPath;
    u32 result = 0;
    if (released(unit, element, particle, place, result))
        return result;
    StripPath& m = block<StripPath>(element, particle);
    const u32 s = particle.mCur & 1, sp = s ^ 1;
    if (element.mFlag & uEffectEdit::FlagFollowModel) {
        const ZeVector3 saved = m.mAngles;
        prevAngles(unit, element, particle, m.mHead.mFlags, m.mAngleRandom, m.mAngles);
        effectPlacePathStrip(sp, unit, element, m, particle.mPos[sp]);
        m.mAngles = saved;
    }
    if (place)
        return effectPlacePathStrip(s, unit, element, m, particle.mPos[s]) | 0x800;
    if ((element.mParamBits & 2) && (m.mHead.mFlags & FlagAngleCurve))
        readAngles(unit, element, particle, m.mAngleRandom, m.mAngles);
    readPathSpeed(unit, element, particle, m.mHead.mFlags, m.mSpeedRandom, m.mPathSpeed, m.mPathAccel);
    m.mDistance[s] = m.mDistance[sp] + m.mPathSpeed;
    m.mParam[s] = m.mPathSpeed < 0.0f ? 0.0f : m.mParam[sp];
    m.mPathSpeed += m.mPathAccel;
    ZeVector3 next;
    const u32 flags = effectPlacePathStrip(s, unit, element, m, next);
    return flags | endPathStep(unit, element, particle, kStripRelease, false, m.mCountdown, m.mPathSpeed,
                               m.mPathAccel, next);
}

// A curve-path particle sits at its base point plus the offset curve's value, turned by its angles. On a
// model-following element the other slot is placed again at the previous key time with the previous
// angles, so both slots follow the model.
u32 effectMovePathCurve(uEffectEdit& unit, const Element& element, Particle& particle, bool place) {
    using namespace EffectPath;
    u32 result = 0;
    if (released(unit, element, particle, place, result))
        return result;
    CurvePath& m = block<CurvePath>(element, particle);
    const u32 s = particle.mCur & 1, sp = s ^ 1;
    const u8* offsetCurve = (m.mHead.mFlags & FlagOffsetCurve)
                                ? effectGetCurve(element, element.mTrackNo[2], EffectCurve::kVectorKeySize)
                                : nullptr;
    auto pointAt = [&](bool prevTime) {
        ZeVector3 c = m.mBase;
        if (offsetCurve) {
            const u32 t = prevTime ? effectCurvePrevTime(offsetCurve, particle, unit, element)
                                   : effectCurveTime(offsetCurve, particle, unit, element);
            c += effectCurveVector3(offsetCurve, t, m.mOffsetRandom[0], m.mOffsetRandom[1],
                                    m.mOffsetRandom[2]);
        }
        return c;
    };
    if (element.mFlag & uEffectEdit::FlagFollowModel) {
        const ZeVector3 saved = m.mAngles;
        prevAngles(unit, element, particle, m.mHead.mFlags, m.mAngleRandom, m.mAngles);
        effectPlacePathCurve(pointAt(true), m, unit, element, particle.mPos[sp]);
        m.mAngles = saved;
    }
    if (place)
        return effectPlacePathCurve(pointAt(false), m, unit, element, particle.mPos[s]) | 0x800;
    if (m.mHead.mFlags & FlagAngleCurve)
        readAngles(unit, element, particle, m.mAngleRandom, m.mAngles);
    ZeVector3 next;
    const u32 flags = effectPlacePathCurve(pointAt(false), m, unit, element, next);
    return flags | endPathStep(unit, element, particle, kCurveRelease, true, m.mCountdown, 0.0f, 0.0f, next);
}

u32 effectMovePathRope(uEffectEdit& unit, const Element& element, Particle& particle, bool place) {
    using namespace EffectPath;
    u32 result = 0;
    if (released(unit, element, particle, place, result))
        return result;
    RopePath& m = block<RopePath>(element, particle);
    const u32 s = particle.mCur & 1, sp = s ^ 1;
    const u32 parity = element.mFlag & uEffectEdit::FlagParity;
    if (element.mFlag & uEffectEdit::FlagFollowModel)
        effectPlacePathRope(parity ^ 1, element, m, particle.mPos[sp], sp);
    if (place)
        return effectPlacePathRope(parity, element, m, particle.mPos[s], s) | 0x800;
    readPathSpeed(unit, element, particle, m.mHead.mFlags, m.mSpeedRandom, m.mPathSpeed, m.mPathAccel);
    m.mDistance[s] = m.mDistance[sp] + m.mPathSpeed;
    m.mPathSpeed += m.mPathAccel;
    ZeVector3 next;
    const u32 flags = effectPlacePathRope(parity, element, m, next, s);
    return flags | endPathStep(unit, element, particle, kRopeRelease, false, m.mCountdown, m.mPathSpeed,
                               m.mPathAccel, next);
}
