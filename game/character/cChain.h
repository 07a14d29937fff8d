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
