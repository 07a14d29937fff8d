/*
 * Loads strips of points and triangles and computes positions and directions on them, either in
 * the strip's own space or moved by a model. The data starts with a table of u32 offsets, one per
 * part; each part holds a point count, a triangle count, its 32-byte points and then its 8-byte
 * triangles. The eval methods go through blendPoints, which places the points first and blends the
 * results, while the gather methods go through gatherInto and return each point unblended. Both
 * choose the way of placing once per call and leave the work on a point to placePoint.
 */
#include "rEffectStrip.h"

#include "EffectFile.h"
#include "ZeCubic.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cEffectModel.h"
#include "cModelData.h"

#include <cstring>

ZE_CLASS_DEFINE(rEffectStrip, cResource, Resource)

namespace {

enum Way : u32 { WayNone, WaySkinned, WayJoint };

constexpr f32 kStripThird = 0.33333334f;
constexpr f32 kWeightScale = 0.003921569f;  // 1 / 255

ZeVector3 vector3Of(const f32 (&v)[3]) { return {v[0], v[1], v[2]}; }

ZeVector3 scaled(const ZeVector3& p, const ZeVector3& scale) {
    return {p.x * scale.x, p.y * scale.y, p.z * scale.z};
}

// Writes exactly three floats, which is what keeps the fourth float of gatherPointPos's slots
// untouched.
void storeVector3(f32* out, const ZeVector3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Runs from a at t = 0 to b at t = 1, with b - a as the slope at a and c - b at b, so c only bends
// the end of the curve. For values 0, 1 and 3 at t = 0.5 the factors are 0.5, 0.125, 0.5 and
// -0.125, giving 0.125 + 0.5 - 0.25 = 0.375.
ZeVector3 hermite(const ZeVector3& a, const ZeVector3& b, const ZeVector3& c, f32 t) {
    const f32 t2 = t * t, t3 = t2 * t;
    const f32 h00 = 2.0f * t3 - 3.0f * t2 + 1.0f, h10 = t3 - 2.0f * t2 + t, h01 = 3.0f * t2 - 2.0f * t3,
              h11 = t3 - t2;
    return h00 * a + h10 * (b - a) + h01 * b + h11 * (c - b);
}

ZeVector3 cubic(const ZeVector3* v, u32 s, f32 t) {
    ZeCubicCoefs coefs;
    makeCubicCoefs3(v, coefs);
    // Comes to about s + t, the curve's parameter over all three segments: segment 1 at t = 0.5
    // gives 1.5. The polynomial is then evaluated from its highest coefficient down, once per
    // component.
    const f32 u = (f32(s) * kStripThird + t * kStripThird) * 3.0f;
    ZeVector3 r;
    for (u32 k = 0; k < 3; ++k)
        r[k] = coefs.c[0][k] + (coefs.c[1][k] + (coefs.c[2][k] + coefs.c[3][k] * u) * u) * u;
    return r;
}

}  // namespace

rEffectStrip::rEffectStrip() { mAttr = 0x16; }

rEffectStrip::~rEffectStrip() { unload(); }

void rEffectStrip::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kFlags = P::FlagReadOnly | P::FlagNoWrite;
    list.add(P("mParamBuffSize", P::TypeU32, kFlags, this, &mParamBuffSize));
    list.add(P("mPartsNum", P::TypeU32, kFlags, this, &mPartsNum));
    list.add(P("mJointNum", P::TypeU32, kFlags, this, &mJointNum));
    list.add(P("mTotalVertexNum", P::TypeU32, kFlags, this, &mTotalVertexNum));
    list.add(P("mTotalIndexNum", P::TypeU32, kFlags, this, &mTotalIndexNum));
}

// load calls this first and sets the counts last, so after a failed load the part count is 0 and
// partAt refuses every part.
void rEffectStrip::unload() {
    zeFreeAndClear(mpData);
    mParamBuffSize = mPartsNum = mJointNum = mTotalVertexNum = mTotalIndexNum = 0;
    mAttr = 0x16;
}

// Reads a strip file and keeps a copy of its body once every part's points and triangles lie inside it and
// every triangle names points of its own part; false otherwise, with nothing kept.
bool rEffectStrip::load(ZeStream& stream) {
    unload();
    EffectFileImage image;
    Header header;
    const ZeByteSpan data = image.readSized(stream, kMagic, kVersion, header);
    if (data.empty())
        return false;
    // In 64 bits, since 0x40000000 parts would give a table size of 0 in 32 bits. Passing this
    // also keeps part * 4 from wrapping in later lookups.
    if (u64(header.mPartsNum) * 4 > data.size())
        return false;
    for (u32 p = 0; p < header.mPartsNum; ++p) {
        u32 at = 0, n = 0, m = 0;
        data.read(p * 4, at);
        if (!data.read(at, n) || !data.read(at + 4, m))
            return false;
        // Three points and one triangle take 8 + 96 + 8 = 112 bytes. The 64-bit sum keeps huge
        // counts from wrapping, and once it fits the data the 32-bit offsets below can't overflow.
        const u64 bytes = 8 + u64(n) * sizeof(Point) + u64(m) * sizeof(Triangle);
        if (!data.contains(at, bytes))
            return false;
        const u32 triangles = at + 8 + n * u32(sizeof(Point));
        for (u32 k = 0; k < m; ++k) {
            Triangle triangle;
            data.read(triangles + k * u32(sizeof(Triangle)), triangle);
            // Triangle numbers count from the part's own first point. evalTriangle and
            // evalTriangleLocal pass them on as point numbers of the same part.
            if (triangle.mPoint[0] >= n || triangle.mPoint[1] >= n || triangle.mPoint[2] >= n)
                return false;
        }
    }
    mpData = effectCopyData(data.data(), data.size());
    if (!mpData)
        return false;
    mParamBuffSize = header.mDataSize;
    mPartsNum = header.mPartsNum;
    mJointNum = header.mJointNum;
    mTotalVertexNum = header.mTotalVertexNum;
    mTotalIndexNum = header.mTotalIndexNum;
    return true;
}

bool rEffectStrip::save(ZeStream& stream) {
    const Header header = {kMagic,    kVersion,  mParamBuffSize,  0,
                           mPartsNum, mJointNum, mTotalVertexNum, mTotalIndexNum};
    return effectWriteFile(stream, &header, kHeaderSize, mpData, mParamBuffSize);
}

bool rEffectStrip::partAt(u32 part, u32& at) const {
    return part < mPartsNum && getData().read(part * 4, at);
}

bool rEffectStrip::getPartSize(u32 part, u32& pointNum, u32& triangleNum) const {
    u32 at = 0;
    // Cleared first, so a part that does not exist reads as having no points and no triangles.
    pointNum = triangleNum = 0;
    return partAt(part, at) && getData().read(at, pointNum) && getData().read(at + 4, triangleNum);
}

bool rEffectStrip::readPoint(u32 part, u32 i, Point& point) const {
    u32 at = 0, n = 0;
    if (!partAt(part, at) || !getData().read(at, n) || i >= n)
        return false;
    // The 8 bytes skipped are the two counts, so point 2 lies 8 + 64 = 72 bytes into the part.
    return getData().read(at + 8 + i * u32(sizeof(Point)), point);
}

bool rEffectStrip::readTriangle(u32 part, u32 k, Triangle& triangle) const {
    u32 at = 0, n = 0, m = 0;
    if (!getPartSize(part, n, m) || k >= m || !partAt(part, at))
        return false;
    // Triangles follow the points: in a part of 3 points, triangle 1 lies at 8 + 96 + 8 = 112
    // bytes.
    return getData().read(at + 8 + n * u32(sizeof(Point)) + k * u32(sizeof(Triangle)), triangle);
}

// Maps each bound joint number to a matrix index through the model data and adds that joint's
// product, scaled by its weight. Joints that the map or either joint count rules out are skipped,
// and the remaining weights are not rescaled: with weights 128 and 127 and the second joint
// skipped, the sum holds about 0.502 of the first matrix. Without model data the default-built
// matrix comes back.
ZeMatrix rEffectStrip::skinMatrix(const Point& point, const cEffectModel& model) {
    ZeMatrix m;
    const cModelData* data = model.getModelData();
    if (!data)
        return m;
    for (u32 k = 0; k < 4; ++k) {
        // A weight of 0 marks bindings 1 to 3 as unused; binding 0 is always looked at.
        if (k > 0 && point.mWeight[k] == 0)
            continue;
        const u32 index = data->getJointMap()[point.mJoint[k]];
        if (index == cModelData::kNoJoint || index >= data->getJointNum() || index >= model.getJointNum() ||
            !data->getInverseMatrices())
            continue;
        const ZeMatrix product = data->getInverseMatrices()[index] * model.getJointMatrix(index);
        const f32 w = f32(point.mWeight[k]) * kWeightScale;
        for (u32 r = 0; r < 4; ++r) {
            for (u32 c = 0; c < 4; ++c)
                m.m[r][c] += product.m[r][c] * w;
        }
    }
    return m;
}

// Skinning needs a strip with joints and a model with at least as many. A strip of 12 joints on a
// model of 20 is skinned; one of 30 joints, or of none, follows the single joint in the place
// instead.
u32 rEffectStrip::placement(const Place& place) const {
    if (!place.mpModel)
        return WayNone;
    return mJointNum != 0 && mJointNum <= place.mpModel->getJointNum() ? WaySkinned : WayJoint;
}

// Scale comes first, then the offset, then the matrix, so scale and offset act in the space before
// the model's transform. The scale never touches the direction. Without a model the answer is
// false, yet both outputs are filled, the direction as stored and not normalised.
bool rEffectStrip::placePoint(const Point& point, const Place& place, u32 way, bool withOffset,
                              ZeVector3& pos, ZeVector3& dir) const {
    ZeVector3 p = scaled(vector3Of(point.mPos), place.mScale);
    dir = vector3Of(point.mDir);
    if (way != WaySkinned && withOffset)
        p += place.mOffset;
    if (way == WayNone) {
        pos = p;
        return false;
    }
    const cEffectModel& model = *place.mpModel;
    ZeMatrix m;
    if (way == WaySkinned) {
        m = skinMatrix(point, model);
    } else {
        // A joint number outside 0-255, such as the default -1, becomes index 255. On a model of
        // 40 joints that fails the next test, and the point is placed with the unit matrix.
        const u32 index = place.mJoint >= 0 && place.mJoint < 256 ? model.getJointMap()[place.mJoint] : 255;
        m = index < model.getJointNum() ? model.getJointMatrix(index) : model.getUnitMatrix();
    }
    pos = transformPoint(p, m);
    dir = normalize(transformVector(dir, m));
    return true;
}

// May leave earlier points written when a later one is missing; blendPoints passes local arrays,
// so its caller sees none of them. A local request ignores any model in the place.
bool rEffectStrip::gather(u32 part, const u32* points, u32 count, const Place& place, bool withOffset,
                          bool isLocal, ZeVector3* pos, ZeVector3* dir) const {
    const u32 way = isLocal ? u32(WayNone) : placement(place);
    for (u32 k = 0; k < count; ++k) {
        Point point;
        if (!readPoint(part, points[k], point))
            return false;
        placePoint(point, place, way, withOffset, pos[k], dir[k]);
    }
    return true;
}

bool rEffectStrip::getPoint(u32 part, u32 i, const Place& place, ZeVector3& pos, ZeVector3& dir) const {
    pos = dir = ZeVector3();
    Point point;
    if (!readPoint(part, i, point))
        return false;
    return placePoint(point, place, placement(place), true, pos, dir);
}

// Unlike getPoint it leaves the offset out, as the other forms ending in Pos do. The direction is
// computed and dropped.
bool rEffectStrip::getPointPos(u32 part, u32 i, const Place& place, ZeVector3& pos) const {
    ZeVector3 dir;
    pos = ZeVector3();
    Point point;
    if (!readPoint(part, i, point))
        return false;
    return placePoint(point, place, placement(place), false, pos, dir);
}

namespace {

// Used for positions and directions alike. Triangle weights are applied as given, without scaling
// them to a sum of 1.
ZeVector3 blend(const rEffectStrip::Blend& args, const ZeVector3* v) {
    using B = rEffectStrip::Blend;
    switch (args.mKind) {
    case B::Linear:
        return v[0] * (1.0f - args.mT) + v[1] * args.mT;
    case B::Hermite:
        return hermite(v[0], v[1], v[2], args.mT);
    case B::Cubic:
        return cubic(v, args.mSegment, args.mT);
    case B::Triangle:
        return v[0] * args.mWeights.x + v[1] * args.mWeights.y + v[2] * args.mWeights.z;
    }
    return {};
}

}  // namespace

// Blends points that are already placed, so each is moved by its own joints before the curve is
// formed. False has two meanings: a point was missing and the outputs are zero, or no model was
// given and the outputs hold the result in strip space. The local forms answer true in that second
// case.
bool rEffectStrip::blendPoints(u32 part, const u32* points, const Blend& args, const Place& place,
                               bool withOffset, bool isLocal, ZeVector3& pos, ZeVector3* dir) const {
    // Points needed per kind, in the order of Blend::Kind; a new kind needs an entry here, and the
    // arrays below hold at most four.
    static constexpr u32 kCounts[] = {2, 3, 4, 3};
    const u32 count = kCounts[u32(args.mKind)];
    ZeVector3 p[4], d[4];
    pos = ZeVector3();
    if (dir)
        *dir = ZeVector3();
    if (!gather(part, points, count, place, withOffset, isLocal, p, d))
        return false;
    pos = blend(args, p);
    if (dir)
        *dir = normalize(blend(args, d));
    return isLocal || placement(place) != WayNone;
}

// The forms that return a direction also apply the place's offset to points that aren't skinned;
// the Pos forms pass false for it and null for the direction.
bool rEffectStrip::evalLinear(u32 part, u32 a, u32 b, f32 t, const Place& place, ZeVector3& pos,
                              ZeVector3& dir) const {
    const u32 points[] = {a, b};
    return blendPoints(part, points, {Blend::Linear, t}, place, true, false, pos, &dir);
}

bool rEffectStrip::evalLinearPos(u32 part, u32 a, u32 b, f32 t, const Place& place, ZeVector3& pos) const {
    const u32 points[] = {a, b};
    return blendPoints(part, points, {Blend::Linear, t}, place, false, false, pos, nullptr);
}

bool rEffectStrip::evalHermite(u32 part, u32 a, u32 b, u32 c, f32 t, const Place& place, ZeVector3& pos,
                               ZeVector3& dir) const {
    const u32 points[] = {a, b, c};
    return blendPoints(part, points, {Blend::Hermite, t}, place, true, false, pos, &dir);
}

bool rEffectStrip::evalHermitePos(u32 part, u32 a, u32 b, u32 c, f32 t, const Place& place,
                                  ZeVector3& pos) const {
    const u32 points[] = {a, b, c};
    return blendPoints(part, points, {Blend::Hermite, t}, place, false, false, pos, nullptr);
}

bool rEffectStrip::evalCubic(u32 part, const u32 (&points)[4], u32 s, f32 t, const Place& place,
                             ZeVector3& pos, ZeVector3& dir) const {
    return blendPoints(part, points, {Blend::Cubic, t, s}, place, true, false, pos, &dir);
}

bool rEffectStrip::evalCubicPos(u32 part, const u32 (&points)[4], u32 s, f32 t, const Place& place,
                                ZeVector3& pos) const {
    return blendPoints(part, points, {Blend::Cubic, t, s}, place, false, false, pos, nullptr);
}

bool rEffectStrip::evalTriangle(u32 part, u32 k, const ZeVector3& weights, const Place& place, ZeVector3& pos,
                                ZeVector3& dir) const {
    Triangle triangle;
    // Cleared here because a missing triangle returns before blendPoints gets to clear them.
    pos = dir = ZeVector3();
    if (!readTriangle(part, k, triangle))
        return false;
    const u32 points[] = {triangle.mPoint[0], triangle.mPoint[1], triangle.mPoint[2]};
    return blendPoints(part, points, {Blend::Triangle, 0.0f, 0, weights}, place, true, false, pos, &dir);
}

// The local forms share blendPoints with the placed ones; the second flag rules out a model and
// turns the answer into whether the points exist.
bool rEffectStrip::evalLinearLocal(u32 part, u32 a, u32 b, f32 t, const ZeVector3& scale, ZeVector3& pos,
                                   ZeVector3& dir) const {
    const u32 points[] = {a, b};
    return blendPoints(part, points, {Blend::Linear, t}, localPlace(scale), false, true, pos, &dir);
}

bool rEffectStrip::evalHermiteLocal(u32 part, u32 a, u32 b, u32 c, f32 t, const ZeVector3& scale,
                                    ZeVector3& pos, ZeVector3& dir) const {
    const u32 points[] = {a, b, c};
    return blendPoints(part, points, {Blend::Hermite, t}, localPlace(scale), false, true, pos, &dir);
}

bool rEffectStrip::evalCubicLocal(u32 part, const u32 (&points)[4], u32 s, f32 t, const ZeVector3& scale,
                                  ZeVector3& pos, ZeVector3& dir) const {
    return blendPoints(part, points, {Blend::Cubic, t, s}, localPlace(scale), false, true, pos, &dir);
}

bool rEffectStrip::evalTriangleLocal(u32 part, u32 k, const ZeVector3& weights, const ZeVector3& scale,
                                     ZeVector3& pos, ZeVector3& dir) const {
    Triangle triangle;
    pos = dir = ZeVector3();
    if (!readTriangle(part, k, triangle))
        return false;
    const u32 points[] = {triangle.mPoint[0], triangle.mPoint[1], triangle.mPoint[2]};
    return blendPoints(part, points, {Blend::Triangle, 0.0f, 0, weights}, localPlace(scale), false, true, pos,
                       &dir);
}

// Model and offset keep their defaults, null and none, so only the scale has an effect.
rEffectStrip::Place rEffectStrip::localPlace(const ZeVector3& scale) {
    Place place;
    place.mScale = scale;
    return place;
}

bool rEffectStrip::fillPartPos(u32 part, const Place& place, f32* out, u32 capacity) const {
    u32 n = 0, m = 0;
    // Tested before the first write, so a buffer that is too small is left as it was.
    if (!getPartSize(part, n, m) || n > capacity)
        return false;
    const u32 way = placement(place);
    for (u32 i = 0; i < n; ++i) {
        Point point;
        ZeVector3 pos, dir;
        readPoint(part, i, point);
        placePoint(point, place, way, false, pos, dir);
        storeVector3(out + 3 * i, pos);
    }
    // Also false when no model was given, although the positions have been written by then.
    return way != WayNone;
}

bool rEffectStrip::gatherPoints(u32 part, const u32* points, u32 count, const Place& place, f32* pos,
                                f32* dir) const {
    return gatherInto(part, points, count, place, true, false, pos, 3, dir);
}

bool rEffectStrip::gatherPointPos(u32 part, const u32* points, u32 count, const Place& place,
                                  f32* out) const {
    return gatherInto(part, points, count, place, false, false, out, 4, nullptr);
}

bool rEffectStrip::gatherPointsLocal(u32 part, const u32* points, u32 count, const ZeVector3& scale, f32* pos,
                                     f32* dir) const {
    return gatherInto(part, points, count, localPlace(scale), false, true, pos, 3, dir);
}

bool rEffectStrip::gatherInto(u32 part, const u32* points, u32 count, const Place& place, bool withOffset,
                              bool isLocal, f32* pos, u32 stride, f32* dir) const {
    const u32 way = isLocal ? u32(WayNone) : placement(place);
    // A pass of its own, so that one bad number leaves both output arrays unwritten; the second
    // pass can then read without testing.
    for (u32 k = 0; k < count; ++k) {
        Point point;
        if (!readPoint(part, points[k], point))
            return false;
    }
    for (u32 k = 0; k < count; ++k) {
        Point point;
        ZeVector3 p, d;
        readPoint(part, points[k], point);
        placePoint(point, place, way, withOffset, p, d);
        // The stride counts floats: with 4, point 2 fills floats 8 to 10 and float 11 keeps its
        // value. Directions stay 3 apart whatever the stride.
        storeVector3(pos + stride * k, p);
        if (dir)
            storeVector3(dir + 3 * k, d);
    }
    return isLocal || way != WayNone;
}
