/*
 * Extends a model unit with joint constraints, a montage and effect emitters. Each move builds the
 * matrices at the offset position and then updates the emitters, which place their effects by
 * those matrices. An emitter creates an effect, hands it to the unit system and keeps a pointer
 * only in controlled mode, so it tests the effect's state before each use. Constraints hook
 * themselves into the model's joints and copy a matrix of the parent unit when applied.
 */
#include "uActorModel.h"

#include "ZeProperty.h"
#include "rEffectSetDataList.h"
#include "rModelMontage.h"
#include "sEffect.h"
#include "sUnit.h"
#include "uEffectEdit.h"
#include "uEffectGenerator.h"

#include <new>

ZE_CLASS_DEFINE(uActorModel, uModel, Unit)
ZE_CLASS_DEFINE(uActorModel::Constraint, ZeObject, Default)
ZE_CLASS_DEFINE_ALIGNED(uActorModel::EffectEmitter, ZeObject, Unit, 32)

namespace {

using P = ZeProperty;
// Directions shorter than this are left unscaled, which keeps a zero vector out of the division.
constexpr f32 kShortestDir = 1.1920929e-7f;

// A unit in any other state counts as gone: emitters neither finish nor kill it, they just drop
// the pointer.
bool isLive(const cUnit& unit) {
    return unit.getState() == cUnit::StateCreated || unit.getState() == cUnit::StateAlive;
}

}  // namespace

// Effect emitter.

uActorModel::EffectEmitter::EffectEmitter() {
    if (sEffect* effects = sEffect::spInstance)
        mMoveLine = effects->getEmitterDefault();
}

uActorModel::EffectEmitter::~EffectEmitter() { release(); }

void uActorModel::EffectEmitter::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using E = EffectEmitter;
    list.add(P("mEmitFlag", P::TypeBool, 0, this, &mEmitFlag));
    list.addResource(this, "mpSetDataList", zePropertyGetter<&E::getSetDataListResource>,
                     zePropertySetter<&E::setSetDataListResource>);
    list.add(P("mGeneratorMode", P::TypeBool, 0, this, &mGeneratorMode));
    list.add(P("mMoveLine", P::TypeU32, 0, this, &mMoveLine));
    list.add(P("mControlFlag", P::TypeU32, 0, this, &mControlFlag));
    list.add(P("mPosType", P::TypeU32, 0, this, &mPosType));
    list.add(P("mDirType", P::TypeU32, 0, this, &mDirType));
    list.add(P("mEndType", P::TypeU32, 0, this, &mEndType));
    list.add(P("mJointNo", P::TypeU32, 0, this, &mJointNo));
    list.add(P("mJointOfs", P::TypeVector3, 0, this, &mJointOfs));
    list.add(P("mDir", P::TypeVector3, 0, this, &mDir));
    list.add(P("mGroupNo", P::TypeS32, 0, this, &mGroupNo));
    list.add(P("mMaterialNo", P::TypeS32, 0, this, &mMaterialNo));
    list.add(P("mLoopFrame", P::TypeU32, 0, this, &mLoopFrame));
    list.add(P("mGenLoopFrame", P::TypeU32, 0, this, &mGenLoopFrame));
    list.add(P("mShowAxis", P::TypeBool, 0, this, &mShowAxis));
    list.add(P("mAxisLength", P::TypeF32, 0, this, &mAxisLength));
}

cResource* uActorModel::EffectEmitter::getSetDataListResource() const { return mpSetDataList; }

void uActorModel::EffectEmitter::setSetDataListResource(cResource* resource) {
    setSetDataList(zeCast<rEffectSetDataList>(resource));
}

// The running effect came from the old list, so it is ended by mEndType before the swap. Setting
// the same list again leaves it running.
void uActorModel::EffectEmitter::setSetDataList(rEffectSetDataList* list) {
    if (list == mpSetDataList)
        return;
    stop();
    cResource::holdRef(mpSetDataList, list);
}

// Unlike stop, this ignores mEndType: a live effect is killed outright.
void uActorModel::EffectEmitter::release() {
    cResource::replaceRef(mpSetDataList);
    if (mpEffect && isLive(*mpEffect))
        mpEffect->kill();
    mpEffect = nullptr;
}

// End type 0 lets a live effect finish, 1 kills it, any other leaves it running; the emitter lets go of it
// in every case. False without an effect.
bool uActorModel::EffectEmitter::stop() {
    if (!mpEffect)
        return false;
    if (isLive(*mpEffect)) {
        if (mEndType == 0)
            mpEffect->finish();
        else if (mEndType == 1)
            mpEffect->kill();
    }
    mpEffect = nullptr;
    return true;
}

// Works out the world position and direction, forgets an effect that has ended, then stops, steers
// or creates one according to mEmitFlag and mControlFlag. Only the low byte of mJointNo counts:
// 0x105 selects joint 5. Without such a joint the unit's own world matrix is the frame.
void uActorModel::EffectEmitter::update(uActorModel& model) {
    const Joint* joint = model.getJoint(mJointNo & 0xFF);
    const ZeMatrix& frame = joint ? joint->mWorldMat : *model.uCoord::getWorldMatrix(-1);
    const ZeVector3 pos = transformPoint(mJointOfs, frame);
    ZeVector3 dir = mDir;
    // Type 0 takes mDir as it stands; any other type turns it with the frame and brings it to
    // length 1, since the matrix may scale.
    if (mDirType != 0) {
        dir = transformVector(mDir, frame);
        const f32 size = length(dir);
        if (size >= kShortestDir)
            dir = dir * (1.0f / size);
    }
    // This comes before any use of mpEffect below. In controlled mode the flag drops too, so an
    // effect that ended by itself does not restart until the flag is set again.
    if (mpEffect && !isLive(*mpEffect)) {
        mpEffect = nullptr;
        if (mControlFlag != 0)
            mEmitFlag = false;
    }
    if (!mpSetDataList)
        return;
    // With the flag off and no ControlStop bit, a held effect runs on but is no longer steered.
    if (!mEmitFlag) {
        if (mControlFlag & ControlStop)
            stop();
        return;
    }
    if (mControlFlag != 0) {
        if (mpEffect) {
            control(pos, dir);
            return;
        }
    } else {
        // Fire and forget: once per setting of the flag.
        stop();
        // Cleared before the creation, so a failed attempt is not repeated. Controlled mode leaves
        // the flag set and tries again on the next update.
        mEmitFlag = false;
    }
    sEffect* effects = sEffect::spInstance;
    if (!effects)
        return;
    // With a nonzero mPosType the effect gets the raw joint offset plus the model to attach to;
    // otherwise it gets the finished world position and no model.
    const ZeVector3& at = mPosType != 0 ? mJointOfs : pos;
    uCoord* attached = mPosType != 0 ? &model : nullptr;
    const u32 jointNo = mJointNo & 0xFF;
    uEffectEdit* effect =
        mGeneratorMode
            ? effects->createGenerator(mpSetDataList, &at, &dir, attached, jointNo, 0, mGroupNo, mMaterialNo)
            : effects->createEdit(mpSetDataList, &at, &dir, attached, jointNo, 0, mGroupNo, mMaterialNo, -1);
    if (!effect)
        return;
    effect->setEventMode(true);
    effect->setLoopFrame(mLoopFrame);
    if (auto* generator = zeCast<uEffectGenerator>(effect))
        generator->setGeneratorLoopFrame(mGenLoopFrame);
    sUnit* units = sUnit::spInstance;
    // Without a unit system nothing would take the effect over, so it is deleted here.
    if (!units) {
        delete effect;
        return;
    }
    units->addUnit(mMoveLine, effect);
    // A fire-and-forget effect is not remembered, so later calls of stop or release do not reach
    // it.
    if (mControlFlag != 0)
        mpEffect = effect;
}

// Passes the emitter's current values to the held effect, one mControlFlag bit per setting;
// settings whose bit is clear keep what the effect has.
void uActorModel::EffectEmitter::control(const ZeVector3& pos, const ZeVector3& dir) {
    auto* generator = zeCast<uEffectGenerator>(mpEffect);
    if (!generator && !zeCast<uEffectEdit>(mpEffect))
        return;
    if (mControlFlag & ControlJoint)
        mpEffect->mJntNo = u8(mJointNo);
    if (mControlFlag & ControlPos) {
        if (mPosType == 0)
            mpEffect->setPos(pos);
        else
            mpEffect->setOffsetVec(mJointOfs);
    }
    // As with the position, type 0 hands over the computed value and other types the raw mDir.
    if (mControlFlag & ControlDir) {
        if (mDirType == 0)
            mpEffect->setDir(dir);
        else
            mpEffect->setDirectionVec(mDir);
    }
    if (generator) {
        if (mControlFlag & ControlLoop)
            mpEffect->setLoopFrame(mLoopFrame);
        if (mControlFlag & ControlGenLoop)
            generator->setGeneratorLoopFrame(mGenLoopFrame);
    } else if (mControlFlag & ControlGenLoop) {
        // A plain effect takes its loop frame from the generator's bit.
        mpEffect->setLoopFrame(mLoopFrame);
    }
}

// Leaves no joint pointing at a destroyed constraint. As members are destroyed before base
// classes, the owner's uModel part still exists when its own constraints get here.
uActorModel::Constraint::~Constraint() {
    if (Joint* joint = hookedJoint(); joint && joint->mpConstraint == this)
        joint->mpConstraint = nullptr;
}

void uActorModel::Constraint::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using C = Constraint;
    list.add(P("mParentJntNo", P::TypeU32, 0, this, &mParentJntNo));
    // Goes through the setter so that a changed number also moves the hook; mParentJntNo can be
    // written directly because apply reads it afresh.
    list.add(P("mJntNo", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&C::getJntNo>,
               zePropertySetter<&C::setJntNo>));
}

// Null until an owner is set, and for numbers from kNoJointNo up, which mean no joint.
uModel::Joint* uActorModel::Constraint::hookedJoint() const {
    return mpOwner && mJntNo < kNoJointNo ? mpOwner->getJoint(mJntNo) : nullptr;
}

// Example: A holds joint 3, B then takes 3, and A moves to 5. Joint 3 keeps B and joint 5 gets A.
void uActorModel::Constraint::setJntNo(u32 no) {
    // Only its own hook is taken off: a joint that a later constraint took keeps that one.
    if (Joint* joint = hookedJoint(); joint && joint->mpConstraint == this)
        joint->mpConstraint = nullptr;
    // hookedJoint reads mJntNo, so the old hook has to be off before this line and the new one set
    // after it.
    mJntNo = no;
    if (Joint* joint = hookedJoint())
        joint->mpConstraint = this;
}

// Overwrites the joint's world matrix with that of the parent's joint; without a parent or a
// matrix the joint keeps its own.
void uActorModel::Constraint::apply(Joint& joint, uModel& model) {
    const auto* parent = zeCast<uCoord>(model.getParent());
    if (!parent)
        return;
    if (const ZeMatrix* matrix = parent->getWorldMatrix(s32(mParentJntNo)))
        joint.mWorldMat = *matrix;
}

// Every motion layer starts with the actor's attributes, and the unit gets one effect emitter per slot
// the effect system has (none without it or without memory).
uActorModel::uActorModel() {
    // The owner has to be known before a joint number is set, or setJntNo finds no joint to hook.
    for (Constraint& constraint : mConstraint)
        constraint.mpOwner = this;
    for (Motion& layer : mMotion)
        layer.mAttr = kLayerAttr;
    const sEffect* effects = sEffect::spInstance;
    const u32 count = effects ? effects->getEmitterSlotNum() : 0;
    if (count == 0)
        return;
    // Raw memory filled by placement new, so the destructor has to end each emitter by hand before
    // freeing the block.
    void* block = zeAlloc(ZeHeapSlot::Unit, sizeof(EffectEmitter) * count, 32);
    if (!block)
        return;
    mpEffectEmitter = static_cast<EffectEmitter*>(block);
    for (u32 i = 0; i < count; ++i)
        new (&mpEffectEmitter[i]) EffectEmitter();
    mEffectEmitterNum = count;
}

uActorModel::~uActorModel() {
    for (u32 i = mEffectEmitterNum; i-- > 0;)
        mpEffectEmitter[i].~EffectEmitter();
    zeFreeAndClear(mpEffectEmitter);
    mEffectEmitterNum = 0;
    setMontage(nullptr);
}

// The smaller of the slots the system has now and the emitters built: with 8 built, 4 slots give 4
// and 16 slots give 8. Without an effect system it is 0.
u32 uActorModel::getEmitterNum() const {
    const sEffect* effects = sEffect::spInstance;
    const u32 count = effects ? effects->getEmitterSlotNum() : 0;
    return count < mEffectEmitterNum ? count : mEffectEmitterNum;
}

uActorModel::EffectEmitter* uActorModel::getEmitter(u32 index) const {
    return index < getEmitterNum() ? &mpEffectEmitter[index] : nullptr;
}

void uActorModel::kill() {
    cUnit::kill();
    // Runs over all emitters built, not getEmitterNum, so those beyond the current slot count let
    // go of their effects too.
    for (u32 i = 0; i < mEffectEmitterNum; ++i)
        mpEffectEmitter[i].release();
}

void uActorModel::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    list.add(P("mOffsetPos", P::TypeVector3, 0, this, &mOffsetPos));
    list.addGroup(this, "Montage");
    list.addResource(this, "mpMontage", &mpMontage);
    list.add(P("mMontageNo", P::TypeU32, 0, this, &mMontageNo));
    list.addGroup(this, "Constraint");
    list.add(P("mConstraint", P::TypeClass, P::FlagArray, this, &mConstraint[0], kConstraintNum));
    if (!sEffect::spInstance)
        return;
    using U = uActorModel;
    list.addGroup(this, "EffectEmitter");
    list.add(P("mEffectEmitter", P::TypeClassRef, P::FlagAccessor | P::FlagArray, this,
               zePropertyGetter<&U::getEmitter>, zePropertySetter<&U::setEmitterEntry>,
               zePropertyCountGetter<&U::getEmitterNum>));
}

void uActorModel::setMontage(cResource* montage) { cResource::holdRef(mpMontage, montage); }

// With position 10 and offset 2 on an axis, the matrices are built at 12 and the position returns
// to 10.
void uActorModel::move() {
    mShape.update(getDeltaTime());
    updateMotion();
    // The matrices carry the offset; the logical position does not.
    setPos(getPos() + mOffsetPos);
    updateLocalMatrix();
    updateWorldMatrix();
    setPos(getPos() - mOffsetPos);
#if ZE_DX10
    if (const auto* montage = zeCast<rModelMontage>(mpMontage))
        montage->apply(*this, mMontageNo);
#endif
    // Comes last because the emitters read the joints' world matrices of this move.
    for (u32 i = 0; i < getEmitterNum(); ++i)
        mpEffectEmitter[i].update(*this);
}
