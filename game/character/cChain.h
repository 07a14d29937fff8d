#pragma once
// A run of model joints that swings as a chain of point masses hanging from a joint the animation drives:
// gravity, damping, a spring pull toward the rest pose and repeated length constraints, written back into
// the joints. `cChain2` is the record of a single swinging joint with the same parameters.
#include "uModel.h"

class cChain : public ZeObject {
    ZE_CLASS(cChain, ZeObject)
public:
    /// One chain point and the model joint it drives.
    class Joint : public ZeObject {
        ZE_CLASS(Joint, ZeObject)
    public:
        Joint() = default;
        ~Joint() override = default;

        void registerProperties(ZePropertyList& list) override;

        /// Links the chain neighbours and takes the rest geometry of `joint`: `mJntBaseOfs` its offset
        /// times `scale`, `mLength` that offset's length; then no fixed rotation.
        void bind(uModel::Joint* joint, Joint* parent, Joint* child, const ZeVector3& scale);
        /// Stores the rotation order and reverse bytes and `rotation`; `mOfs` becomes `mJntBaseOfs` turned by
        /// it (order 1: Y, X, Z; otherwise X, Y, Z).
        void setRot(const ZeVector3& rotation, u8 order, u8 reverse);
        /// Pulls a free point by `factor` of the way toward its rest position on the parent's joint, then
        /// writes its joint's world matrix.
        void applySpring(f32 factor);
        /// The joint's world matrix from the chain points: Z along the chain toward the parent (away from
        /// it with the reverse byte), X and Y from the parent joint's Y axis.
        void updateMatrix();
        /// The anchor's joint on `parentFrame`: the fixed rotation after the frame's rotation, the joint's
        /// offset through the frame.
        void placeAnchor(const ZeMatrix& parentFrame);

        ZeVector3 mOld;  // before this step
        ZeVector3 mPos;  // world
        ZeVector3 mSpd;  // per step
        ZeVector3 mRot;  // radians, relative to the rest direction
        ZeVector3 mOfs;  // rest offset from the parent: `mJntBaseOfs` turned by `mRot`
        ZeVector3 mJntBaseOfs;
        f32 mLength = 0.0f;              // rest distance to the parent point
        uModel::Joint* mpJnt = nullptr;  // the driven joint; null when the number named none
        Joint* mpParent = nullptr;       // null for an anchor
        Joint* mpChild = nullptr;
        u8 mRotOrder = 0;
        u8 mReverse = 0;

    private:
        const ZeVector3& getRot() const { return mRot; }
        void setRotValue(const ZeVector3& rotation) { setRot(rotation, mRotOrder, mReverse); }
    };

    static constexpr u8 kRotOrderYXZ = 1;

    cChain() = default;
    /// Frees the joint array.
    ~cChain() override;
    cChain(const cChain&) = delete;
    cChain& operator=(const cChain&) = delete;

    void registerProperties(ZePropertyList& list) override;

    /// The chain on `count` joints numbered `first`, `first` + 1, ...
    void setupRange(uModel& model, u8 count, u8 first, const ZeVector3* rotations, u8 order, u8 reverse);
    /// The chain on the listed joint numbers.
    void setupList(uModel& model, u8 count, const u8* list, const ZeVector3* rotations, u8 order, u8 reverse);
    /// Allocates the joints (none for a count of 0, none when memory runs out) with the default
    /// parameters and binds each one whose number names a model joint, marking that joint driven from
    /// outside. A joint whose number names none stays unbound, and the bound joint after it anchors the
    /// rest of the chain.
    void setup(uModel& model, u8 count, u8 first, const u8* list, const ZeVector3* rotations, u8 order,
               u8 reverse);
    /// One step when `mEntry` is set (the owner sets it every frame it wants one; the step clears it),
    /// after the model computed its animated joints. The first step only places the points.
    void move(uModel& model);

    u8 mNum = 0;
    u8 mOfsNum = 0;  // first joint number of a range
    Joint* mpJnt = nullptr;
    f32 mGravity = 0.0f;   // added to a free point's vertical speed each step
    f32 mSpring = 0.0f;    // share of the way to the rest position moved each step
    f32 mPull = 0.0f;      // share of a length error the free parent takes
    f32 mSlowRate = 0.0f;  // speed kept from step to step
    u8 mLoop = 0;          // length passes per step
    u8 mRotOrder = 0;      // of the fixed rotations: 1 Y, X, Z; otherwise X, Y, Z
    u8 mReverse = 0;       // the joints' Z axes point away from their parents
    bool mEntry = false;
    bool mInit = false;

private:
    void releaseJoints();
};

/// The step of a chain of points over model joints, for any point type with the fields of `cChain::Joint`
/// that it reads: mOld, mPos, mSpd, mOfs, mLength, mpJnt (null when unbound) and mpParent (null for an
/// anchor and for an unbound point).
namespace chain_points {

/// The frame a joint hangs from: its model parent's world matrix, or the unit's for a root joint.
const ZeMatrix& parentFrame(const uModel& model, const uModel::Joint& joint);

/// The joint's world matrix from the points: Z along the chain toward the parent (away from it when
/// `reverse`), X and Y from the parent joint's Y axis.
template <class Point>
void orient(Point& point, bool reverse) {
    if (!point.mpParent || !point.mpParent->mpJnt || !point.mpJnt)
        return;
    const ZeVector3 dir =
        normalize(reverse ? point.mPos - point.mpParent->mPos : point.mpParent->mPos - point.mPos);
    const ZeVector3 up = point.mpParent->mpJnt->mWorldMat.row(1);
    const ZeVector3 x = normalize(cross(up, dir));
    const ZeVector3 y = normalize(cross(dir, x));
    ZeMatrix& world = point.mpJnt->mWorldMat;
    world.setRow(0, x, 0.0f);
    world.setRow(1, y, 0.0f);
    world.setRow(2, dir, 0.0f);
    world.setRow(3, point.mPos, 1.0f);
}

/// A free point pulled by `factor` of the way toward its rest position on the parent's joint, then oriented.
template <class Point>
void spring(Point& point, f32 factor, bool reverse) {
    if (!point.mpParent || !point.mpParent->mpJnt)
        return;
    const ZeVector3 rest = transformPoint(point.mOfs, point.mpParent->mpJnt->mWorldMat);
    point.mPos += (rest - point.mPos) * factor;
    orient(point, reverse);
}

/// `loop` passes over the links: a link's length error moves the point alone under an anchor, and is split
/// `pull` to the parent, the rest to the point, between two free points.
template <class Point>
void constrainLengths(Point* points, u32 count, u8 loop, f32 pull) {
    for (u32 pass = 0; pass < loop; ++pass) {
        for (u32 i = 0; i < count; ++i) {
            Point& point = points[i];
            auto* parent = point.mpParent;
            if (!point.mpJnt || !parent)
                continue;
            const ZeVector3 d = point.mPos - parent->mPos;
            const f32 l = length(d);
            const ZeVector3 dir = l < kZeEpsilon ? d : d * (1.0f / l);
            const f32 error = l - point.mLength;
            if (parent->mpParent) {
                point.mPos -= dir * (error * (1.0f - pull));
                parent->mPos += dir * (error * pull);
            } else {
                point.mPos -= dir * error;
            }
        }
    }
}

/// Each free point's joint oriented by `orientPoint`, its axes then scaled by `scale`.
template <class Point, class Orient>
void orientScaled(Point* points, u32 count, const ZeVector3& scale, Orient&& orientPoint) {
    for (u32 i = 0; i < count; ++i) {
        Point& point = points[i];
        if (!point.mpParent)
            continue;
        orientPoint(point);
        ZeMatrix& world = point.mpJnt->mWorldMat;
        for (u32 r = 0; r < 3; ++r) {
            for (f32& value : world.m[r])
                value *= scale[r];
        }
    }
}

/// One step of `chain` when its `mEntry` is set (the step clears it). The first only places the points where
/// their joints stand. A later one places each bound anchor by `placeAnchor`; moves each bound point (a free
/// one gains `mGravity`, keeps `mSlowRate` of its speed and moves by it; an anchor goes to its joint, at
/// rest) and springs it by `springPoint`; runs the length passes; keeps the speeds; orients the free joints
/// by `orientPoint` at the unit's scale; and writes each bound joint's local matrix.
template <class Chain, class Point, class Anchor, class Spring, class Orient>
void step(Chain& chain, Point* points, u32 count, uModel& model, Anchor&& placeAnchor, Spring&& springPoint,
          Orient&& orientPoint) {
    if (!chain.mEntry)
        return;
    chain.mEntry = false;
    if (!chain.mInit) {
        chain.mInit = true;
        for (u32 i = 0; i < count; ++i) {
            Point& point = points[i];
            if (!point.mpJnt)
                continue;
            point.mPos = point.mOld = point.mpJnt->mWorldMat.translation();
            point.mSpd = ZeVector3();
        }
        return;
    }
    for (u32 i = 0; i < count; ++i) {
        if (points[i].mpJnt && !points[i].mpParent)
            placeAnchor(points[i]);
    }
    for (u32 i = 0; i < count; ++i) {
        Point& point = points[i];
        if (!point.mpJnt)
            continue;
        point.mOld = point.mPos;
        if (point.mpParent) {
            point.mSpd.y += chain.mGravity;
            point.mSpd *= chain.mSlowRate;
            point.mPos += point.mSpd;
        } else {
            point.mPos = point.mOld = point.mpJnt->mWorldMat.translation();
            point.mSpd = ZeVector3();
        }
        springPoint(point);
    }
    constrainLengths(points, count, chain.mLoop, chain.mPull);
    for (u32 i = 0; i < count; ++i) {
        if (points[i].mpJnt)
            points[i].mSpd = points[i].mPos - points[i].mOld;
    }
    orientScaled(points, count, model.getScale(), orientPoint);
    for (u32 i = 0; i < count; ++i) {
        uModel::Joint* joint = points[i].mpJnt;
        if (joint)
            joint->setMatrix(joint->mWorldMat * inverse(parentFrame(model, *joint)));
    }
}

}  // namespace chain_points

/// A single swinging joint: set-up and the rotation setter; its owner steps it.
class cChain2 : public ZeObject {
    ZE_CLASS(cChain2, ZeObject)
public:
    class Joint : public ZeObject {
        ZE_CLASS(Joint, ZeObject)
    public:
        Joint() = default;
        ~Joint() override = default;

        void registerProperties(ZePropertyList& list) override;

        /// `mRot` = `rotation`; `mOfs` = `mJntBaseOfs` turned by it (X, Y, Z).
        void setRot(const ZeVector3& rotation);

        ZeVector3 mOld;
        ZeVector3 mPos;
        ZeVector3 mSpd;
        ZeVector3 mRot;
        ZeVector3 mOfs;
        ZeVector3 mJntBaseOfs;
        uModel::Joint* mpJnt = nullptr;

    private:
        const ZeVector3& getRot() const { return mRot; }
    };

    cChain2() = default;
    ~cChain2() override = default;

    void registerProperties(ZePropertyList& list) override;

    /// The defaults, then the joint of `jointNo` with its rest offset times the unit's scale and the fixed
    /// rotation (zero without one). A number that names no model joint leaves the joint unbound.
    void setup(uModel& model, u8 jointNo, const ZeVector3* rotation);

    u8 mJntNo = 0;
    Joint mJnt;
    f32 mGravity = 0.0f;
    f32 mSpring = 0.0f;
    f32 mPull = 0.0f;
    f32 mSlowRate = 0.0f;
    f32 mLength = 0.0f;
    u8 mLoop = 0;
    bool mEntry = false;
    bool mInit = false;
};
