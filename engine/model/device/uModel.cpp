/*
 * Gives a model unit its property lists, start state and teardown, and the small accessors behind
 * those lists. Joints are found by number through a 256-entry byte map, and part visibility is
 * kept as one bit per part in an array shared with the shape. Values such as transparency, UV
 * offset and light map scale live in the materials: reading takes one material's value, while
 * writing goes to every material that has it. RenderInfo reaches the materials through its owner
 * pointer, which the constructor sets.
 */
#include "uModel.h"

#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cMaterialStandard.h"
#include "rModel.h"
#include "sShader.h"

#include <cstring>

ZE_CLASS_DEFINE(uModel, uCoord, Unit)
ZE_CLASS_DEFINE_ALIGNED(uModel::Joint, ZeObject, Unit, 32)
ZE_CLASS_DEFINE(uModel::Constraint, ZeObject, Unit)
ZE_CLASS_DEFINE(uModel::RenderInfo, ZeObject, Resource)
ZE_CLASS_DEFINE_ALIGNED(uModel::Motion, ZeObject, Unit, 32)

namespace {

using P = ZeProperty;

}  // namespace

// All 256 entries have to be spelled out, because an initialiser list fills the ones left out with
// 0, which is a real joint index.
#define ZE_FF8 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
#define ZE_FF64 ZE_FF8, ZE_FF8, ZE_FF8, ZE_FF8, ZE_FF8, ZE_FF8, ZE_FF8, ZE_FF8
// The map a unit starts with, so getJoint can read mpJointMap without a null test. Each entry is
// 0xFF, which is not below any joint count up to 255, so each lookup gives null.
const u8 uModel::kNoJointMap[256] = {ZE_FF64, ZE_FF64, ZE_FF64, ZE_FF64};
#undef ZE_FF64
#undef ZE_FF8

// Joint.

void uModel::Joint::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using J = Joint;
    // These entries are listed as U32 and go through word accessors instead of pointing at the
    // fields themselves.
    constexpr u16 kByte = P::FlagAccessor | P::FlagNoWrite;
    list.addGroup(this, "State");
    list.add(P("mAttr", P::TypeU32, kByte, this, zePropertyGetter<&J::getAttrWord>,
               zePropertySetter<&J::setAttrWord>));
    list.add(P("mParent", P::TypeU32, kByte, this, zePropertyGetter<&J::getParentWord>,
               zePropertySetter<&J::setParentWord>));
    list.add(P("mSymmetry", P::TypeU32, kByte, this, zePropertyGetter<&J::getSymmetryWord>,
               zePropertySetter<&J::setSymmetryWord>));
    list.add(P("mType", P::TypeU32, kByte, this, zePropertyGetter<&J::getTypeWord>,
               zePropertySetter<&J::setTypeWord>));
    list.add(P("mNo", P::TypeU32, kByte | P::FlagReadOnly, this, zePropertyGetter<&J::getNoWord>,
               zePropertySetter<&J::setNoWord>));
    list.add(P("mLength", P::TypeF32, P::FlagNoWrite, this, &mLength));
    list.add(P("mOffset", P::TypeFloat3, P::FlagNoWrite, this, &mOffset));
    list.addGroup(this, "Constraint");
    list.add(P("mpConstraint", P::TypeClassRef, 0, this, &mpConstraint));
    list.addGroup(this, "Coord");
    list.add(P("WorldMat", P::TypeMatrix44, P::FlagAccessor | P::FlagNoWrite, this,
               zePropertyGetter<&J::getWorldMat>, zePropertySetter<&J::setWorldMat>));
    list.add(P("mQuat", P::TypeQuaternion, 0, this, &mQuat));
    list.add(P("mScale", P::TypeVector3, 0, this, &mScale));
    list.add(P("mTrans", P::TypeVector3, 0, this, &mTrans));
}

// Render information.

void uModel::RenderInfo::registerProperties(ZePropertyList& list) {
    using R = RenderInfo;
    // The base class list is not added here: uModel calls this inside its own "Render" group, so
    // the entries appear among the model's.
    list.add(P("mRenderMode", P::TypeU32, 0, this, &mRenderMode));
    list.add(P("mZPrepassDist", P::TypeS32, 0, this, &mZPrepassDist));
    list.add(P("mMotionBlurDist", P::TypeS32, 0, this, &mMotionBlurDist));
    list.add(P("mMotionBlurLimite", P::TypeF32, 0, this, &mMotionBlurLimite));
    list.add(P("mTransparency", P::TypeF32, P::FlagAccessor, this, zePropertyGetter<&R::getTransparency>,
               zePropertySetter<&R::setTransparency>));
    list.add(P("mPriorityBias", P::TypeS32, 0, this, &mPriorityBias));
    list.add(P("mLOD", P::TypeS32, 0, this, &mLOD));
    list.add(P("mSOEnable", P::TypeBool, 0, this, &mSOEnable));
    list.add(P("mVFCullLevel", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&R::getVFCullLevel>,
               zePropertySetter<&R::setVFCullLevel>));
    list.add(P("mUVOffset", P::TypeFloat2, P::FlagAccessor | P::FlagArray, this,
               zePropertyGetter<&R::getUVOffset>, zePropertySetter<&R::setUVOffset>,
               zePropertyCountGetter<&R::getUVOffsetNum>));
    list.add(P("mUVScroll", P::TypeVector4, P::FlagAccessor | P::FlagNoWrite | P::FlagReadOnly, this,
               zePropertyGetter<&R::getUVScroll>, zePropertySetter<&R::setUVScroll>));
}

// Reads material 0 only and gives 1, fully opaque, without an owner or that material. As the
// setter writes to all materials, the value read back stands for the others only while nothing
// else changes them singly.
f32 uModel::RenderInfo::getTransparency() const {
    const cMaterial* material = mpOwner ? mpOwner->getMaterial(0) : nullptr;
    return material ? material->getTransparency() : 1.0f;
}

void uModel::RenderInfo::setTransparency(f32 transparency) {
    // The owner is tested in the loop condition, so without one the loop runs zero times. Empty
    // material entries are passed over.
    for (u32 i = 0; mpOwner && i < mpOwner->getMaterialNum(); ++i) {
        if (cMaterial* material = mpOwner->getMaterial(i))
            material->setTransparency(transparency);
    }
}

// Answers from the first standard material that uses a UV offset. If there is none the result is a
// zero pair, which cannot be told from an offset that really is zero.
ZeFloat2 uModel::RenderInfo::getUVOffset(u32 index) const {
    for (u32 i = 0; mpOwner && i < mpOwner->getMaterialNum(); ++i) {
        const auto* material = zeCast<cMaterialStandard>(mpOwner->getMaterial(i));
        if (material && material->isUVOffset())
            return material->getUVOffset(index);
    }
    return {};
}

void uModel::RenderInfo::setUVOffset(const ZeFloat2& offset, u32 index) {
    for (u32 i = 0; mpOwner && i < mpOwner->getMaterialNum(); ++i) {
        auto* material = zeCast<cMaterialStandard>(mpOwner->getMaterial(i));
        // Materials of another kind, and standard ones without a UV offset, are left as they are.
        if (material && material->isUVOffset())
            material->setUVOffset(offset, index);
    }
}

// The scroll is offset 0 in x and y with z and w at zero; nothing is stored for it separately.
ZeVector4 uModel::RenderInfo::getUVScroll() const {
    const ZeFloat2 offset = getUVOffset(0);
    return {offset.x, offset.y, 0.0f, 0.0f};
}

void uModel::RenderInfo::setUVScroll(const ZeVector4& scroll) {
    // Both offsets take the same pair, though reading gives back only the first; z and w are
    // ignored.
    setUVOffset({scroll.x, scroll.y}, 0);
    setUVOffset({scroll.x, scroll.y}, 1);
}

// Motion layer.

uModel::Motion::~Motion() { freeWork(); }

void uModel::Motion::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using M = Motion;
    list.addGroup(this, "Param");
    list.add(P("mMotionNo", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&M::getMotionNo>,
               zePropertySetter<&M::setMotionNo>));
    // A second view of the motion number through the same accessors, so writing either entry
    // restarts the motion.
    list.add(P("mMotionNoHex", P::TypeU32, P::FlagAccessor | P::FlagNoWrite, this,
               zePropertyGetter<&M::getMotionNo>, zePropertySetter<&M::setMotionNo>));
    list.add(P("mFrame", P::TypeF32, P::FlagAccessor, this, zePropertyGetter<&M::getFrame>,
               zePropertySetter<&M::setFrame>));
    list.add(P("mFrameMax", P::TypeF32, P::FlagReadOnly, this, &mFrameMax));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mBlend", P::TypeF32, 0, this, &mBlend));
    list.add(P("mInterCount", P::TypeF32, P::FlagReadOnly, this, &mInterCount));
    list.add(P("mInterFrame", P::TypeF32, 0, this, &mInterFrame));
    list.add(P("mLoopFrame", P::TypeF32, 0, this, &mLoopFrame));
    list.add(P("mState", P::TypeU16, P::FlagReadOnly | P::FlagNoWrite, this, &mState));
    list.add(P("mAttr", P::TypeU16, 0, this, &mAttr));
    list.add(P("mSequence", P::TypeU32, P::FlagArray, this, &mSequence[0], 2));
    list.add(P("mPrevSequence", P::TypeU32, P::FlagArray, this, &mPrevSequence[0], 2));
    list.add(P("mInterCurve", P::TypeEaseCurve, 0, this, &mInterCurve));
    list.addGroup(this, "Null", P::FlagNoWrite);
    list.add(P("mPrevTrans", P::TypeVector3, P::FlagReadOnly, this, &mPrevTrans));
    list.add(P("mPrevQuat", P::TypeQuaternion, P::FlagReadOnly, this, &mPrevQuat));
    list.add(P("mBaseTrans", P::TypeVector3, P::FlagReadOnly, this, &mBaseTrans));
    list.add(P("mBaseQuat", P::TypeQuaternion, P::FlagReadOnly, this, &mBaseQuat));
}

// Only the low 16 bits are kept: 0x12345 becomes 0x2345. The interpolation counter is reloaded
// from mInterFrame, so that length has to be set before the number; changing it later does not
// affect the blend under way. The restart bit is added to the state and the other bits stay.
void uModel::Motion::setMotionNo(u32 number) {
    mMotionNo = u16(number);
    mInterCount = mInterFrame;
    mState |= StateRestart;
}

// The pointer is cleared as well as freed, so allocWork or the destructor can call this again
// without freeing twice.
void uModel::Motion::freeWork() { zeFreeAndClear(mpWork); }

// Old work is discarded, not copied. With no joints, or when the allocation fails, mpWork is left
// null, so users must test it. The joint count is not stored here, so the caller has to keep it in
// step with the model.
void uModel::Motion::allocWork(u32 jointNum) {
    freeWork();
    if (jointNum == 0)
        return;
    const size_t size = sizeof(JointWork) * jointNum;
    mpWork = static_cast<JointWork*>(zeAlloc(ZeHeapSlot::Unit, size, 32));
    // Zero bytes are the start state of the work; no constructor runs for the elements.
    if (mpWork)
        std::memset(static_cast<void*>(mpWork), 0, size);
}

// The unit.

uModel::uModel() : mpJointMap(kNoJointMap) {
    setTransMode(cTrans::Block::PassMain | cTrans::Block::PassReflection | cTrans::Block::PassShadowReceive |
                 cTrans::Block::PassVelocity);
    // Setting each bit makes all parts visible from the start.
    std::memset(mPartsDisp, 0xFF, sizeof(mPartsDisp));
    std::memset(mShaderSlot, 0xFF, sizeof(mShaderSlot));
    // The accessors of mRenderInfo do nothing or return defaults until this pointer is set.
    mRenderInfo.mpOwner = this;
    // The shape is handed the array itself, so the array has to stay in place for as long as the
    // unit lives.
    mShape.setOwner(this, mPartsDisp);
}

uModel::~uModel() {
    destroyJoints();
    // The shader system may already be gone at shutdown, and then there is nothing to give the
    // spans back to. Only the slots counted in mShaderSlotNum are freed; the rest still hold the
    // 0xFF fill.
    if (sShader* shader = sShader::spInstance) {
        for (u32 i = 0; i < mShaderSlotNum; ++i)
            shader->freeObjectSpan(mShaderSlot[i]);
    }
    // Each bank is taken by reference, so the member itself is cleared as its motion list is
    // released.
    for (rMotionList*& list : mpMotionList) {
        cResource::replaceRef(list);
    }
    releaseMaterials();
    if (mpModel)
        mpModel->release();
    zeFree(mpSOInfo);
}

void uModel::registerProperties(ZePropertyList& list) {
    uCoord::registerProperties(list);
    using U = uModel;
    list.addGroup(this, "ModelData");
    list.addResource(this, "mpModel", zePropertyGetter<&U::getModelResource>,
                     zePropertySetter<&U::setModelResource>);
    list.addResource(this, "mpModelInfo", zePropertyGetter<&U::getModelInfo>,
                     zePropertySetter<&U::setModelInfo>, P::FlagAccessor | P::FlagNoWrite | P::FlagReadOnly);
    list.addGroup(this, "MotionData");
    list.addResource(this, "mpMotionList", zePropertyGetter<&U::getMotionListResource>,
                     zePropertySetter<&U::setMotionListResource>, P::FlagAccessor | P::FlagArray,
                     zePropertyCountGetter<&U::getMotionListNum>);
    list.addGroupEnd(this);
    list.addGroup(this, "Parts", P::FlagNoWrite);
    // Both commands share partsEvent; the last argument, 1 or 0, tells it whether to show or hide.
    list.add(P("AllOn", P::TypeEvent32, P::FlagNoWrite | P::FlagCommand, this, &U::partsEvent, 1));
    list.add(P("AllOff", P::TypeEvent32, P::FlagNoWrite | P::FlagCommand, this, &U::partsEvent, 0));
    list.add(P("PartsDisp", P::TypeBool, P::FlagAccessor | P::FlagArray, this,
               zePropertyGetter<&U::getPartsDispEntry>, zePropertySetter<&U::setPartsDispEntry>,
               zePropertyCountGetter<&U::getPartsDispNum>));
    list.addGroup(this, "Light");
    list.add(P("mLightGroup", P::TypeU32, 0, this, &mLightGroup));
    list.add(P("mLightMapScale", P::TypeVector3, P::FlagAccessor, this,
               zePropertyGetter<&U::getLightMapScale>, zePropertySetter<&U::setLightMapScale>));
    list.add(P("BaseMapFactor", P::TypeVector3, P::FlagAccessor, this, zePropertyGetter<&U::getBaseMapFactor>,
               zePropertySetter<&U::setBaseMapFactor>));
    list.addGroupEnd(this);
    list.addGroup(this, "Shadow");
    list.add(P("mShadowCastGroup", P::TypeU32, 0, this, &mShadowCastGroup));
    list.add(P("mShadowRecvGroup", P::TypeU32, 0, this, &mShadowRecvGroup));
    list.addGroupEnd(this);
    list.addGroup(this, "Render");
    // Registered in place, so the render values sit directly in this group and not under an object
    // of their own.
    mRenderInfo.registerProperties(list);
    list.add(P("mShowBoundingBox", P::TypeBool, 0, this, &mShowBoundingBox));
    list.add(P("mShowBoundingSphere", P::TypeBool, 0, this, &mShowBoundingSphere));
    list.add(P("mShowBoundingCapsule", P::TypeBool, 0, this, &mShowBoundingCapsule));
    list.addGroupEnd(this);
    list.addGroup(this, "Motion");
    // All kMotionMax layers are listed, whatever the number of blended layers is.
    list.add(P("mMotion", P::TypeClass, P::FlagArray, this, &mMotion[0], kMotionMax));
    list.addGroupEnd(this);
    // The blend count is set through setBlendNum and not written straight to the field.
    list.add(P("mBlendNum", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&U::getBlendNumWord>,
               zePropertySetter<&U::setBlendNum>));
    list.addGroup(this, "MotionAdjust", P::FlagNoWrite);
    list.add(P("mWaistOffset", P::TypeF32, 0, this, &mWaistOffset));
    list.add(P("mWaistAdjustCurve", P::TypeEaseCurve, 0, this, &mWaistAdjustCurve));
    list.add(P("mWaistAdjustFactor", P::TypeF32, 0, this, &mWaistAdjustFactor));
    list.add(P("mWaistAdjustSpeed", P::TypeF32, 0, this, &mWaistAdjustSpeed));
    list.add(P("mWaistAdjust", P::TypeF32, P::FlagReadOnly, this, &mWaistAdjust));
    list.add(P("mHeelHeight", P::TypeF32, 0, this, &mHeelHeight));
    list.add(P("mAnkleAdjust", P::TypeBool, 0, this, &mAnkleAdjust));
    list.add(P("mFootAdjust", P::TypeBool, 0, this, &mFootAdjust));
    list.add(P("mBasePlane", P::TypeVector4, P::FlagReadOnly, this, &mBasePlane));
    list.add(P("mRotInverseWeight", P::TypeF32, 0, this, &mRotInverseWeight));
    list.addGroup(this, "Material");
    // One entry per material, counted at the time of asking, so the list follows a change of
    // model.
    list.add(P("mpMaterial", P::TypeClassRef,
               P::FlagAccessor | P::FlagArray | P::FlagNoWrite | P::FlagReadOnly, this,
               zePropertyGetter<&U::getMaterialEntry>, zePropertySetter<&U::setMaterialEntry>,
               zePropertyCountGetter<&U::getMaterialNum>));
    list.addGroup(this, "Joint");
    list.add(P("mJoint", P::TypeClass, P::FlagAccessor | P::FlagArray | P::FlagNoWrite, this,
               zePropertyGetter<&U::getJointEntry>, zePropertySetter<&U::setJointEntry>,
               zePropertyCountGetter<&U::getJointNum>));
    list.addGroupEnd(this);
    list.add(P("mShowJointIndex", P::TypeBool, 0, this, &mShowJointIndex));
    list.add(P("mShowJointNo", P::TypeBool, 0, this, &mShowJointNo));
    list.add(P("mShape", P::TypeClass, 0, this, &mShape));
}

// Without a model the result is false and the caller's sphere is left untouched. The radius is
// held in w of the stored vector.
bool uModel::getBoundingSphere(ZeSphere& sphere) const {
    if (!mpModel)
        return false;
    sphere.x = mBoundingSphere.x;
    sphere.y = mBoundingSphere.y;
    sphere.z = mBoundingSphere.z;
    sphere.r = mBoundingSphere.w;
    return true;
}

const char* uModel::getUnitName() const {
    if (!mpModel)
        return cUnit::getUnitName();
    const char* path = mpModel->getPath();
    // The name is the path after its last backslash, so "chara\\body" gives "body", and a path
    // without one is returned whole. The result points into the path string and is not a copy.
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

const ZeMatrix* uModel::getWorldMatrix(s32 jointNo) const {
    // A negative number, or one the map does not know, falls back to the unit's own matrix, so the
    // result does not show whether the joint was found.
    const Joint* joint = jointNo < 0 ? nullptr : getJoint(u32(jointNo));
    return joint ? &joint->mWorldMat : uCoord::getWorldMatrix(-1);
}

bool uModel::extraQuery(Joint&, const ZeVector3&) { return false; }

// Turns a joint number into an index through the byte map. Only the low eight bits count, so 0x105
// finds the same joint as 5. The test against the count covers both the 0xFF marker and a unit
// without joints, and callers must expect null.
uModel::Joint* uModel::getJoint(u32 jointNo) const {
    const u8 index = mpJointMap[jointNo & 0xFF];
    return index < mJointNum ? &mpJoint[index] : nullptr;
}

void uModel::setPartsAll(bool on) { std::memset(mPartsDisp, on ? 0xFF : 0, sizeof(mPartsDisp)); }

bool uModel::isPartsDisp(u32 part) const {
    // Part 37 is bit 5 of word 1. A number past the range reads as hidden, and the range test has
    // to come first to keep the array access inside its bounds.
    return part < kPartMax && (mPartsDisp[part / 32] >> (part % 32) & 1) != 0;
}

void uModel::setPartsDisp(u32 part, bool on) {
    if (part >= kPartMax)
        return;
    // The constant is unsigned because a part such as 31 shifts into the top bit. The other 31
    // parts of the word keep their state.
    const u32 bit = 1u << (part % 32);
    mPartsDisp[part / 32] = on ? mPartsDisp[part / 32] | bit : mPartsDisp[part / 32] & ~bit;
}

// The cast is unchecked: the owner has to be a uModel, which holds for the two commands because
// they are registered with this.
void uModel::partsEvent(ZeObject* owner, u32 on) { static_cast<uModel*>(owner)->setPartsAll(on != 0); }

// Counts per context index, and does nothing without the info block or for an index past the
// table. Masks add up by OR while the draws are counted: masks 1 and 4 leave 5 and a count of 2.
void uModel::countDraw(const cTrans* context, u32 lodMask) {
    const u32 index = context->getIndex();
    if (!mpSOInfo || index >= kContextMax)
        return;
    mpSOInfo->mLodMask[index] |= lodMask;
    ++mpSOInfo->mDrawNum[index];
}

// The first standard material answers for the whole model; without one the scale is neutral at 1.
ZeVector3 uModel::getLightMapScale() const {
    for (u32 i = 0; i < mMaterialNum; ++i) {
        if (const auto* material = zeCast<cMaterialStandard>(mpMaterial[i]))
            return material->getLightMapScale();
    }
    return {1.0f, 1.0f, 1.0f};
}

// Writes to every standard material, so differences between them are lost.
void uModel::setLightMapScale(const ZeVector3& scale) {
    for (u32 i = 0; i < mMaterialNum; ++i) {
        if (auto* material = zeCast<cMaterialStandard>(mpMaterial[i]))
            material->setLightMapScale(scale);
    }
}

// Only material 0 is read, and its w is left out of the result.
ZeVector3 uModel::getBaseMapFactor() const {
    const cMaterial* material = getMaterial(0);
    if (!material)
        return {1.0f, 1.0f, 1.0f};
    const ZeVector4& factor = material->getBaseMapFactor();
    return {factor.x, factor.y, factor.z};
}

void uModel::setBaseMapFactor(const ZeVector3& factor) {
    for (u32 i = 0; i < mMaterialNum; ++i) {
        // Each material keeps its own w, as the three-part factor has no value for it.
        if (cMaterial* material = mpMaterial[i])
            material->setBaseMapFactor(
                ZeVector4(factor.x, factor.y, factor.z, material->getBaseMapFactor().w));
    }
}

cResource* uModel::getModelResource() const { return mpModel; }

void uModel::setModelResource(cResource* resource) { setModel(zeCast<rModel>(resource)); }

// A null result of the cast is passed on and clears that bank.
void uModel::setMotionListResource(cResource* resource, u32 bank) {
    setMotionList(zeCast<rMotionList>(resource), bank);
}

// Replaces an existing entry only and cannot lengthen the list: an index past the count is
// ignored. Setting the material already there returns early, without touching its references. Null
// empties the entry, which is why loops over the materials test each pointer.
void uModel::setMaterialEntry(cMaterial* material, u32 index) {
    if (index >= mMaterialNum || mpMaterial[index] == material)
        return;
    cResource::holdRef(mpMaterial[index], material);
}
