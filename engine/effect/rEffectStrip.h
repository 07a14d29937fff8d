#pragma once
// Effect strips ("efs"): parts of points with directions, up to four joint bindings each, and triangles;
// the points are placed in the strip's space, through a followed joint or skinned to a model.
#include "ZeMatrix.h"
#include "ZeOffset.h"
#include "cResource.h"

class cEffectModel;

class rEffectStrip : public cResource {
    ZE_CLASS(rEffectStrip, cResource)
public:
    static constexpr u32 kMagic = 0x00534645;  // "EFS" + 0
    static constexpr u32 kVersion = 0x20060725;
    static constexpr u32 kHeaderSize = 32;

    struct Header {
        u32 mMagic;
        u32 mVersion;
        u32 mDataSize;
        u32 mZero;
        u32 mPartsNum;
        u32 mJointNum;
        u32 mTotalVertexNum;
        u32 mTotalIndexNum;
    };
    static_assert(sizeof(Header) == kHeaderSize);
    struct Point {
        f32 mPos[3];
        u8 mJoint[4];  // model joint numbers
        f32 mDir[3];
        u8 mWeight[4];  // 0-255, used as weight / 255
    };
    static_assert(sizeof(Point) == 32);
    struct Triangle {
        u16 mPoint[3];
        u16 mUnused;
    };
    static_assert(sizeof(Triangle) == 8);

    /// Where and how points are placed: with a model (or null) and a joint number of it, a per-component
    /// scale and an offset (applied only by the operations that take one and never to skinned points).
    struct Place {
        const cEffectModel* mpModel = nullptr;
        s32 mJoint = -1;
        ZeVector3 mScale = {1.0f, 1.0f, 1.0f};
        ZeVector3 mOffset;
    };

    rEffectStrip();
    ~rEffectStrip() override;

    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "efs"; }
    /// False for a wrong magic or version, a data size of 0 or beyond the file, or a part table, part,
    /// point or triangle that does not fit the data.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    void unload() override;

    // Point operations. Part, point and triangle numbers are checked on every call: outside the strip
    // the outputs are zero vectors and the answer false. The placing forms answer true when a model
    // placed the points.
    bool getPoint(u32 part, u32 i, const Place& place, ZeVector3& pos, ZeVector3& dir) const;
    bool getPointPos(u32 part, u32 i, const Place& place, ZeVector3& pos) const;
    bool evalLinear(u32 part, u32 a, u32 b, f32 t, const Place& place, ZeVector3& pos, ZeVector3& dir) const;
    bool evalLinearPos(u32 part, u32 a, u32 b, f32 t, const Place& place, ZeVector3& pos) const;
    bool evalHermite(u32 part, u32 a, u32 b, u32 c, f32 t, const Place& place, ZeVector3& pos,
                     ZeVector3& dir) const;
    bool evalHermitePos(u32 part, u32 a, u32 b, u32 c, f32 t, const Place& place, ZeVector3& pos) const;
    /// Segment `s` 0-2 of the cubic through four points: 0 between the first and second.
    bool evalCubic(u32 part, const u32 (&points)[4], u32 s, f32 t, const Place& place, ZeVector3& pos,
                   ZeVector3& dir) const;
    bool evalCubicPos(u32 part, const u32 (&points)[4], u32 s, f32 t, const Place& place,
                      ZeVector3& pos) const;
    /// Weights of the triangle's three points (callers pass weights that sum to 1).
    bool evalTriangle(u32 part, u32 k, const ZeVector3& weights, const Place& place, ZeVector3& pos,
                      ZeVector3& dir) const;
    // The local forms: scaled positions and stored directions, no model, no offset; true inside the strip.
    bool evalLinearLocal(u32 part, u32 a, u32 b, f32 t, const ZeVector3& scale, ZeVector3& pos,
                         ZeVector3& dir) const;
    bool evalHermiteLocal(u32 part, u32 a, u32 b, u32 c, f32 t, const ZeVector3& scale, ZeVector3& pos,
                          ZeVector3& dir) const;
    bool evalCubicLocal(u32 part, const u32 (&points)[4], u32 s, f32 t, const ZeVector3& scale,
                        ZeVector3& pos, ZeVector3& dir) const;
    bool evalTriangleLocal(u32 part, u32 k, const ZeVector3& weights, const ZeVector3& scale, ZeVector3& pos,
                           ZeVector3& dir) const;
    /// Every point of the part, no offset, 12 bytes apart into `out` (room for `capacity` points); false
    /// when the part does not exist or has more points than that.
    bool fillPartPos(u32 part, const Place& place, f32* out, u32 capacity) const;
    /// The listed points' positions and directions, 12 bytes apart.
    bool gatherPoints(u32 part, const u32* points, u32 count, const Place& place, f32* pos, f32* dir) const;
    /// The listed points' positions without offset in 16-byte slots; the fourth float is left alone.
    bool gatherPointPos(u32 part, const u32* points, u32 count, const Place& place, f32* out) const;
    bool gatherPointsLocal(u32 part, const u32* points, u32 count, const ZeVector3& scale, f32* pos,
                           f32* dir) const;
    /// The weighted sum of offset x joint world matrix over the point's bound joints.
    static ZeMatrix skinMatrix(const Point& point, const cEffectModel& model);

    /// Point `i` of the part as stored; false outside the strip.
    bool readPoint(u32 part, u32 i, Point& point) const;
    /// Points and triangles of a part; false when it does not exist.
    bool getPartSize(u32 part, u32& pointNum, u32& triangleNum) const;
    bool readTriangle(u32 part, u32 k, Triangle& triangle) const;

    u32 getParamBuffSize() const { return mParamBuffSize; }
    u32 getPartsNum() const { return mPartsNum; }
    u32 getJointNum() const { return mJointNum; }
    u32 getTotalVertexNum() const { return mTotalVertexNum; }
    u32 getTotalIndexNum() const { return mTotalIndexNum; }
    ZeByteSpan getData() const { return ZeByteSpan(mpData, mParamBuffSize); }

    /// A blend of two (linear), three (Hermite, triangle) or four (cubic) points.
    struct Blend {
        enum Kind : u32 { Linear, Hermite, Cubic, Triangle };
        Blend(Kind kind, f32 t, u32 segment = 0, const ZeVector3& weights = {})
            : mKind(kind), mT(t), mSegment(segment), mWeights(weights) {}

        Kind mKind;
        f32 mT = 0.0f;
        u32 mSegment = 0;
        ZeVector3 mWeights;
    };

private:
    static Place localPlace(const ZeVector3& scale);
    /// The way a model places points: 0 none, 1 skinned, 2 through a joint.
    u32 placement(const Place& place) const;
    /// One point placed; the direction is normalised when a model placed it.
    bool placePoint(const Point& point, const Place& place, u32 way, bool withOffset, ZeVector3& pos,
                    ZeVector3& dir) const;
    /// Reads and places `count` points (at most four) for a blend; false when one is outside the strip.
    bool gather(u32 part, const u32* points, u32 count, const Place& place, bool withOffset, bool isLocal,
                ZeVector3* pos, ZeVector3* dir) const;
    bool blendPoints(u32 part, const u32* points, const Blend& args, const Place& place, bool withOffset,
                     bool isLocal, ZeVector3& pos, ZeVector3* dir) const;
    /// Places the listed points into `pos` (`stride` floats apart) and `dir` (3 apart); false, writing
    /// nothing, when one is outside the strip.
    bool gatherInto(u32 part, const u32* points, u32 count, const Place& place, bool withOffset, bool isLocal,
                    f32* pos, u32 stride, f32* dir) const;
    /// Offset of part `part`'s point count in the data; false when it does not exist.
    bool partAt(u32 part, u32& at) const;

    u8* mpData = nullptr;  // the data as read, "Resource" heap
    u32 mParamBuffSize = 0;
    u32 mPartsNum = 0;
    u32 mJointNum = 0;
    u32 mTotalVertexNum = 0;
    u32 mTotalIndexNum = 0;
};
