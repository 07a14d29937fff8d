#pragma once
// The model unit of actors: a montage entry applied every move, a draw offset that leaves the logical
// position alone, 64 constraints that pin joints to joints of the parent unit, and effect emitters.
#include "uModel.h"

class uActorModel : public uModel {
    ZE_CLASS(uActorModel, uModel)
public:
    static constexpr u32 kConstraintNum = 64;
    static constexpr u32 kNoJointNo = 255;
    static constexpr u16 kLayerAttr = Motion::AttrHold | Motion::AttrAbsoluteRoot;

    /// Pins one joint of the owner to a joint of the owner's parent unit.
    class Constraint : public uModel::Constraint {
        ZE_CLASS(Constraint, ZeObject)
    public:
        Constraint() = default;
        /// Unhooks its joint.
        ~Constraint() override;

        /// "mParentJntNo", "mJntNo".
        void registerProperties(ZePropertyList& list) override;
        /// With a parent unit, the joint's world matrix becomes the parent's matrix of `mParentJntNo`.
        void apply(Joint& joint, uModel& model) override;

        u32 getJntNo() const { return mJntNo; }
        /// Unhooks the joint of the old number, hooks the joint of the new one (255: none); a joint holds
        /// the constraint hooked last.
        void setJntNo(u32 no);

        uActorModel* mpOwner = nullptr;
        u32 mParentJntNo = kNoJointNo;
        u32 mJntNo = kNoJointNo;

    private:
        /// The owner's joint of `mJntNo`; null for none.
        Joint* hookedJoint() const;
    };

    uActorModel();
    /// Releases the montage and unhooks the constraints before the model unit's own destruction.
    ~uActorModel() override;

    /// "mOffsetPos", groups "Montage" and "Constraint".
    void registerProperties(ZePropertyList& list) override;
    /// The shape and motion steps, the matrices with `mOffsetPos` added to the position, then the montage.
    void move() override;

    Constraint& getConstraint(u32 index) { return mConstraint[index]; }
    cResource* getMontage() const { return mpMontage; }
    /// Releases the old montage and takes a reference to the new one.
    void setMontage(cResource* montage);

    u32 mMontageNo = 0;
    ZeVector3 mOffsetPos;

protected:
    Constraint mConstraint[kConstraintNum];
    cResource* mpMontage = nullptr;  // a model montage; one reference
};
