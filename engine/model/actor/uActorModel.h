#pragma once
// The model unit of actors: a montage entry applied every move, a draw offset that leaves the logical
// position alone, 64 constraints that pin joints to joints of the parent unit, and effect emitters.
#include "uModel.h"

class rEffectSetDataList;
class uEffectEdit;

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

    /// A launcher of effects at a joint of the owner: fire and forget, or one kept alive and controlled.
    class alignas(32) EffectEmitter : public ZeObject {
        ZE_CLASS(EffectEmitter, ZeObject)
    public:
        enum Control : u32 {
            ControlStop = 0x1,      // stop the effect when `mEmitFlag` clears
            ControlJoint = 0x2,     // the joint number
            ControlPos = 0x4,       // the position
            ControlDir = 0x8,       // the direction
            ControlLoop = 0x10,     // a generator's loop frame
            ControlGenLoop = 0x20,  // a generator's generator loop frame, a plain effect's loop frame
        };

        EffectEmitter();
        /// Releases the list and kills the controlled effect.
        ~EffectEmitter() override;

        void registerProperties(ZePropertyList& list) override;
        /// One step for `model`: the joint frame, the liveness of the effect, then creation or control.
        void update(uActorModel& model);
        /// Ends the controlled effect by `mEndType` and forgets it; false without one.
        bool stop();
        /// Releases the list and kills the controlled effect at once.
        void release();

        rEffectSetDataList* getSetDataList() const { return mpSetDataList; }
        /// A different list stops the controlled effect first; one reference to the new list.
        void setSetDataList(rEffectSetDataList* list);
        uEffectEdit* getEffect() const { return mpEffect; }

        bool mEmitFlag = false;
        bool mGeneratorMode = false;
        u32 mMoveLine = 0;
        u32 mControlFlag = 0;
        u32 mPosType = 0;
        u32 mDirType = 0;
        u32 mEndType = 0;
        u32 mJointNo = 0;
        ZeVector3 mJointOfs;
        ZeVector3 mDir{0.0f, 0.0f, 1.0f};
        s32 mGroupNo = -1;
        s32 mMaterialNo = -1;
        u32 mLoopFrame = 1;
        u32 mGenLoopFrame = 1;
        bool mShowAxis = false;
        f32 mAxisLength = 50.0f;

    private:
        /// Keeps a live effect placed and timed by the control bits.
        void control(const ZeVector3& pos, const ZeVector3& dir);
        cResource* getSetDataListResource() const;
        void setSetDataListResource(cResource* resource);

        rEffectSetDataList* mpSetDataList = nullptr;  // one reference
        uEffectEdit* mpEffect = nullptr;              // the controlled effect
    };

    /// With an effect system, its emitter count of emitters.
    uActorModel();
    /// Ends the emitters (last to first), releases the montage and unhooks the constraints before the model
    /// unit's own destruction.
    ~uActorModel() override;

    /// "mOffsetPos", groups "Montage" and "Constraint", and with an effect system "EffectEmitter".
    void registerProperties(ZePropertyList& list) override;
    /// The shape and motion steps, the matrices with `mOffsetPos` added to the position, the montage, then
    /// the emitters.
    void move() override;
    /// The unit's kill, then, fixed or not, every emitter releases its list and kills its controlled effect.
    void kill() override;

    /// The effect system's emitter count; 0 without emitters.
    u32 getEmitterNum() const;
    /// Emitter `index`; null past the count.
    EffectEmitter* getEmitter(u32 index) const;

    Constraint& getConstraint(u32 index) { return mConstraint[index]; }
    /// Releases the old montage and takes a reference to the new one.
    void setMontage(cResource* montage);

    u32 mMontageNo = 0;
    ZeVector3 mOffsetPos;

protected:
    Constraint mConstraint[kConstraintNum];
    cResource* mpMontage = nullptr;            // a model montage; one reference
    EffectEmitter* mpEffectEmitter = nullptr;  // "Unit" heap, 32-byte aligned; null without an effect system
    u32 mEffectEmitterNum = 0;

private:
    void setEmitterEntry(EffectEmitter*, u32) {}
};
