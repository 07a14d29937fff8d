#pragma once
// A constraint layout: the bodies of a jointed chain, each on a model joint, with the constraint that
// links it to its parent entry's body.
#include "ZeVector.h"
#include "cLayoutResource.h"

class rHavokConstraintLayout : public cLayoutResource<rHavokConstraintLayout> {
    ZE_CLASS(rHavokConstraintLayout, cResource)
public:
    static constexpr cLayoutForm kForm{"hcl", "hcl.xml", 1, 0x16, 0x0E};

    enum Shape : u32 { ShapeSphere = 1, ShapeCapsule = 2, ShapeCylinder = 3, ShapeBox = 4 };
    enum Constraint : u32 {
        ConstraintNone = 0,
        ConstraintRagdoll = 1,
        ConstraintLimitedHinge = 2,
        ConstraintBallSocket = 3
    };

    /// One body's fields, in memory order.
    struct LayoutData {
        u32 mShape = ShapeBox;
        s8 mReference = 0;  // the model joint the body sits on; negative for none
        ZeVector3 mSetPos;  // game units, in the entry's frame
        ZeVector3 mSize;
        ZeVector3 mSize2;
        f32 mRadius = 0.0f;
        f32 mMass = 0.0f;
        f32 mLinearDamping = 0.0f;
        f32 mAngularDamping = 0.0f;
        f32 mFriction = 0.0f;
        f32 mRestitution = 0.0f;
        u32 mConstraint = ConstraintNone;
        s8 mParent = 0;    // the entry whose body is the other side of the constraint
        ZeVector3 mPivot;  // game units, in the parent's frame
        ZeVector3 mAxis;
        ZeVector3 mTwistAxis;
        ZeVector3 mPlaneAxis;
        f32 mMaxFriction = 0.0f;
        // Degrees.
        f32 mAngularMin = 0.0f;
        f32 mAngularMax = 0.0f;
        f32 mConeMin = 0.0f;
        f32 mConeMax = 0.0f;
        f32 mPlaneMin = 0.0f;
        f32 mPlaneMax = 0.0f;
        f32 mTwistMin = 0.0f;
        f32 mTwistMax = 0.0f;
        s8 mReferenceList[8] = {};  // joints the body drives; -1 ends the list
        s8 mParentList[8] = {};     // each one's parent: a joint, -1 the unit, -2 and -3 the joint before
    };

    class LayoutInfo : public cLayoutRecord<LayoutData> {
        ZE_CLASS(LayoutInfo, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;
    };

    /// Writes the binary form of this table itself, under this class's name.
    bool save(ZeStream& stream) override;
};

class rHavokConstraintLayoutXml : public cLayoutResourceXml<rHavokConstraintLayout> {
    ZE_CLASS(rHavokConstraintLayoutXml, rHavokConstraintLayout)
public:
    /// What the binary class's `save` writes.
    bool saveNative(ZeStream& stream) override { return rHavokConstraintLayout::save(stream); }
};
