/*
 * Runs one effect unit: it takes a set data resource or a list, builds elements from it and steps
 * them over time. Setup resets the unit through init and then hands over the resource, which is
 * built at once unless the scheduler bit is set; in that case a later move builds it. Each frame
 * move places the unit, following its model's joint, and steps the elements, move3 advances the
 * timer, and draw passes visible elements to the renderer. When the model dies, the synchro ends
 * or the life runs out, mRelationEndType decides how the unit goes on.
 */
#include "uEffectEdit.h"

#include "EffectFile.h"
#include "ElementParam.h"
#include "ZeRandom.h"
#include "rEffectSetData.h"
#include "rEffectSetDataList.h"
#include "sEffect.h"
#include "uCoord.h"

#include <cstring>

ZE_CLASS_DEFINE(uEffectEdit, cUnit, Unit)

cEffectRenderer* cEffectRenderer::spInstance = nullptr;

namespace {

/// The path after the resource's last backslash.
const char* fileName(const cResource* resource) {
    const char* path = resource->getPath();
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

}  // namespace

// init starts by releasing what the unit holds, so the element and resource members need their
// initial values before this body runs.
uEffectEdit::uEffectEdit() { init(nullptr, 0, nullptr, nullptr, 0); }

uEffectEdit::~uEffectEdit() { releaseResources(); }

void uEffectEdit::releaseResources() {
    freeElements();
    effectRelease(mpSetData);
    effectRelease(mpSetDataList);
}

// Releases what the unit held and resets it to a fresh start at `pos`, the offset from the model's joint
// when a model is given; a given `dir` is normalised and tracked from then on. Always true.
bool uEffectEdit::init(uCoord* model, u32 jointNo, const ZeVector3* pos, const ZeVector3* dir,
                       u32 synchroFlag) {
    releaseResources();
    mPos = mOffsetVec = mForce = ZeVector3();
    mDir = mDirectionVec = ZeVector3(0.0f, 0.0f, 1.0f);
    sEffect* system = sEffect::spInstance;
    mpRandom = system ? &system->getRandom() : &gZeRandom;
    mDeltaTimeCoef = mFrameStep = mTimeInterpolationRate = 1.0f;
    // Assigned, not added: failure, sleep and scheduler bits from an earlier use are dropped, so
    // the failure test in setup sees only what happened since.
    mEditFlag = EditStart | EditRootPlace;
    mRandomIndex = 0;
    mpRandomIndex = &mRandomIndex;
    mTimeRestorationRate = 0.1f;
    mBaseFps = system ? system->getBaseFps() : 60.0f;
    mModeFlag = 0;
    mGroupNo = mMaterialNo = mRootNo = -1;
    mTimer = 0;
    mDirectionFlag = mFlagCtrlFlag = mIsBuilt = 0;
    mpModel = nullptr;
    mpParentMatrix = nullptr;
    mSynchroFlag = synchroFlag;
    mIsModelLink = 0;
    mJntNo = 0;
    mRelationEndType = 1;
    mModelWmatType = 0;
    mLoopFrame = mLoopCount = 1;
    mLifeFrame = mLifeCount = mElementNum = mActiveElementNum = 0;
    mWorkSize = 0;
    mDrawWorkSize = 0;
    mRootVec = ZeVector3();
    if (pos)
        mOffsetVec = *pos;
    if (dir) {
        mDirectionVec = normalize(*dir);
        mDirectionFlag |= DirTracked;
    }
    mPos = mOffsetVec;
    mDir = mDirectionVec;
    // This has to follow the reset of mpModel, because setModel ignores a model it already has,
    // and the direction block, because DirTracked decides how the direction is treated.
    setModel(model);
    mJntNo = u8(jointNo);
    return true;
}

bool uEffectEdit::setup(uCoord* model, u32 jointNo, const ZeVector3* pos, const ZeVector3* dir,
                        u32 synchroFlag, rEffectSetDataList* list, s32 groupNo, s32 materialNo, s32 rootNo) {
    init(model, jointNo, pos, dir, synchroFlag);
    // Stored after init, which sets them to -1, and before the list, which may be built at once.
    // The root number also picks the starting random index: 3 starts at 3, -1 at 0.
    mGroupNo = groupNo;
    mMaterialNo = materialNo;
    mRootNo = rootNo;
    mRandomIndex = rootNo < 0 ? 0 : u32(rootNo);
    setSetDataList(list);
    if (mEditFlag & EditFailureMask) {
        endUnit();
        return false;
    }
    return true;
}

bool uEffectEdit::setupSetData(uCoord* model, u32 jointNo, const ZeVector3* pos, const ZeVector3* dir,
                               u32 synchroFlag, rEffectSetData* setData) {
    init(model, jointNo, pos, dir, synchroFlag);
    mRootNo = -1;
    mRandomIndex = 0;
    setSetData(setData);
    if (mEditFlag & EditFailureMask) {
        endUnit();
        return false;
    }
    return true;
}

void uEffectEdit::setSetData(rEffectSetData* setData) {
    freeElements();
    mIsBuilt = 0;
    // The new reference is taken before the old one is released, so setting the same resource
    // again cannot drop its last reference.
    if (setData)
        setData->addRef();
    effectRelease(mpSetData);
    mpSetData = setData;
    // A null resource is recorded as a failure. In scheduler mode nothing is built here; mIsBuilt
    // stays 0 and a later move builds.
    if (!setData)
        mEditFlag |= EditSetDataFailed;
    else if (!(mEditFlag & EditScheduler))
        buildFromSetData();
}

void uEffectEdit::setSetDataList(rEffectSetDataList* list) {
    if (takeSetDataList(list))
        buildFromList();
}

bool uEffectEdit::takeSetDataList(rEffectSetDataList* list) {
    freeElements();
    mIsBuilt = 0;
    if (list)
        list->addRef();
    effectRelease(mpSetDataList);
    mpSetDataList = list;
    if (!list)
        mEditFlag |= EditSetDataFailed;
    return list && !(mEditFlag & EditScheduler);
}

void uEffectEdit::setModel(uCoord* model) {
    // Setting the same model again must not touch the flags, or a direction already turned into
    // joint space would be marked for turning once more.
    if (model == mpModel)
        return;
    mpModel = model;
    if (model) {
        mIsModelLink = 1;
        // A tracked direction counts as a world direction and is marked to be turned into the
        // joint's space once. Otherwise mDirectionVec, which is (0, 0, 1) after init, is taken as
        // already lying in joint space.
        mDirectionFlag |=
            (mDirectionFlag & DirTracked) ? DirParentSpace | DirToParentSpace : DirTracked | DirParentSpace;
    } else {
        mIsModelLink = 0;
    }
}

void uEffectEdit::setLoopFrame(u32 frame) {
    if (frame == mLoopFrame)
        return;
    // 0 becomes 1 and large values are cut to kLoopFrameMax. The running count restarts too, but
    // only when the value differs from the stored one.
    mLoopFrame = frame == 0 ? 1 : u16(std::min<u32>(frame, kLoopFrameMax));
    mLoopCount = mLoopFrame;
}

void uEffectEdit::setPos(const ZeVector3& pos) {
    mPos = pos;
    // The inverse makes the next updatePosition arrive at the same place: with an unrotated,
    // unscaled joint at (10, 0, 0), pos (12, 0, 0) is stored as offset (2, 0, 0).
    mOffsetVec = mpParentMatrix ? transformPoint(pos, inverse(*mpParentMatrix)) : pos;
}

void uEffectEdit::setDir(const ZeVector3& dir) {
    mDir = dir;
    if (!(mDirectionFlag & DirTracked))
        return;
    if ((mDirectionFlag & DirParentSpace) && mpParentMatrix)
        mDirectionVec = normalize(transformVector(dir, inverse(*mpParentMatrix)));
    else
        mDirectionVec = dir;
}

// Places the unit each move: at its offset when it is not linked, else at the offset in its model joint's
// world matrix, with the direction carried along when it tracks one. When the model dies or its synchro
// ends, the unit's end action runs; false when the unit must end. With `mRelationEndType` 1 it stays where
// the model left it.
bool uEffectEdit::updatePosition() {
    if (!mIsModelLink) {
        mpParentMatrix = nullptr;
        mPos = mOffsetVec;
        if (mDirectionFlag & DirTracked)
            mDir = mDirectionVec;
        return true;
    }
    // The model is gone but the link was kept, as with end type 3; the unit stays at its last
    // position.
    if (!mpModel)
        return true;
    const u32 state = mpModel->getState();
    if (state != StateCreated && state != StateAlive) {
        // Cleared before the end action, so a dead model triggers it once; on later moves the
        // tests above return early.
        mpModel = nullptr;
        mpParentMatrix = nullptr;
        if (endAction())
            return false;
        // Dropping the link makes later moves take the unlinked branch, which copies the offset
        // into mPos. The offset is therefore set to the last world position.
        if (mRelationEndType == 1) {
            mIsModelLink = 0;
            mOffsetVec = mPos;
            mDirectionVec = mDir;
        }
        return true;
    }
    updateJointLink();
    if (mpParentMatrix) {
        const ZeMatrix& parent = *mpParentMatrix;
        mPos = transformPoint(mOffsetVec, parent);
        if (mDirectionFlag & DirTracked) {
            if (mDirectionFlag & DirParentSpace) {
                // Runs once, at the first placement with a joint matrix; clearing the flag stops
                // the vector from being turned again on the next frame.
                if (mDirectionFlag & DirToParentSpace) {
                    mDirectionVec = normalize(transformVector(mDirectionVec, inverse(parent)));
                    mDirectionFlag &= ~DirToParentSpace;
                }
                mDir = normalize(transformVector(mDirectionVec, parent));
            } else {
                mDir = mDirectionVec;
            }
        }
    }
    if (mSynchroFlag && isSynchroEnd()) {
        if (endAction())
            return false;
        mSynchroFlag = 0;
    }
    // With type 1 the matrix serves only this placement, and code that runs later in the frame
    // finds no parent matrix.
    if (mModelWmatType == 1)
        mpParentMatrix = nullptr;
    return true;
}

void uEffectEdit::updateJointLink() { mpParentMatrix = mpModel ? mpModel->getWorldMatrix(mJntNo) : nullptr; }

void uEffectEdit::fetchForce() {
    if (sEffect::spInstance)
        mForce = sEffect::spInstance->getForceVec();
}

bool uEffectEdit::getBoundingSphere(ZeSphere& sphere) const {
    sphere = sphereAt(mPos, 100.0f);
    return true;
}

const char* uEffectEdit::getUnitName() const {
    if (mpSetData)
        return fileName(mpSetData);
    if (mpSetDataList)
        return fileName(mpSetDataList);
    return cUnit::getUnitName();
}

// Commands.

void uEffectEdit::finish() {
    // Marks emission as done and stops looping but frees no particles, so those alive can play
    // out. cancel, by contrast, clears just the loop flag and leaves the current pass running.
    for (u32 i = 0; i < mElementNum; ++i) {
        Element& element = mpElement[i];
        element.mState |= StateEmitDone;
        element.mEmitState = 5;
        element.mFlag &= ~FlagLoop;
    }
}

void uEffectEdit::restart() {
    for (u32 i = 0; i < mElementNum; ++i) {
        Element& element = mpElement[i];
        element.mState =
            u16((element.mState & ~(StateUpdate | StateDraw | StateEmitDone)) | StateUpdate | StateDraw);
        element.mEmitState = 0;
        element.mStepCount = element.mCreateCount = element.mBurstCount = 0;
        element.mEmitWait = element.mEmitRepeat = 0;
        resetElement(element);
        freeAllParticles(element);
    }
    // A move without a whole step keeps this count, and a count left at 0 would end the restarted
    // unit there.
    mActiveElementNum = mElementNum;
    resetFrames();
}

void uEffectEdit::clear() {
    freeElements();
    mIsBuilt = 0;
    effectRelease(mpSetData);
    effectRelease(mpSetDataList);
    mGroupNo = mMaterialNo = mRootNo = -1;
}

void uEffectEdit::cancel() {
    for (u32 i = 0; i < mElementNum; ++i)
        mpElement[i].mFlag &= ~FlagLoop;
}

void uEffectEdit::resetFrames() {
    // Keeps the upper 16 bits, and of the lower ones just those in 0x0FCD, with the start and
    // root-place bits added before the mask. A low half of 0xFFFF becomes 0x0FCD.
    mEditFlag = (mEditFlag & 0xFFFF0000) | ((mEditFlag | EditStart | EditRootPlace) & 0x0FCD);
    setRno(0);
    mTimer = 0;
    mTimeInterpolationRate = 1.0f;
    mLoopCount = mLoopFrame;
    mLifeCount = mLifeFrame;
}

bool uEffectEdit::endAction() {
    // True tells the caller to end the unit, which only type 2 asks for. Type 1 stops emission,
    // type 3 stops looping, and with other values the unit simply goes on.
    switch (mRelationEndType) {
    case 1:
        finish();
        return false;
    case 2:
        return true;
    case 3:
        cancel();
        return false;
    default:
        return false;
    }
}

bool uEffectEdit::end() {
    // In scheduler mode the unit is put to sleep instead of killed, and false reports that it
    // still exists. move and draw then skip its elements' steps and drawing.
    if (mEditFlag & EditScheduler) {
        mEditFlag |= EditSleep;
        return false;
    }
    kill();
    return true;
}

void uEffectEdit::endUnit() { end(); }

void* uEffectEdit::allocWork(u64 size) { return allocWorkBlock(size); }

void uEffectEdit::freeWork(void* block) { freeWorkBlock(block); }

void* uEffectEdit::allocWorkBlock(u64 size) {
    // Zero and sizes that do not fit 32 bits give null, so a null result does not always mean a
    // full heap.
    return size == 0 || size > 0xFFFFFFFFull ? nullptr : zeAlloc(ZeHeapSlot::Unit, size_t(size), 32);
}

void uEffectEdit::freeWorkBlock(void* block) { zeFree(block); }

void uEffectEdit::advanceTimer() {
    if (!(mEditFlag & EditTimerControl))
        mTimer += getStepNum();
}

void uEffectEdit::setNoFogMode(bool on) {
    mModeFlag = on ? mModeFlag | ModeNoFog : mModeFlag & ~ModeNoFog;
    setPrimFlagByMode(0x1000, 0x2000, on);
}

void uEffectEdit::setNoReductionMode(bool on) {
    mModeFlag = on ? mModeFlag | ModeNoReduction : mModeFlag & ~ModeNoReduction;
    setPrimFlagByMode(0x2, 0x200, on);
}

void uEffectEdit::setPrimFlagByMode(u32 prim, u32 draw, bool on) {
    for (u32 i = 0; i < mElementNum; ++i) {
        Element& element = mpElement[i];
        if (element.mType >= kRootType || !element.mpParam)
            continue;
        const u32 drawFlag = ElementParam::read<u32>(element.mpParam, ElementParam::kDrawFlag);
        // Switching a mode off clears the bit only where the element's own data does not ask for
        // it: with draw bit 0x2000 set, 0x1000 stays in mPrimFlag after setNoFogMode(false).
        element.mPrimFlag = (drawFlag & draw) || on ? element.mPrimFlag | prim : element.mPrimFlag & ~prim;
    }
}

// The frame.

bool uEffectEdit::beginFrame() {
    if (mElementNum == 0) {
        // Having no elements is a valid idle state, for example after clear, so only a recorded
        // failure ends the unit.
        if (mEditFlag & EditFailureMask)
            end();
        return false;
    }
    if (!updatePosition()) {
        end();
        return false;
    }
    fetchForce();
    return true;
}

// Each frame: builds the elements on the first move and places the unit, then moves the root and steps every
// live element once per whole step due. The unit ends when its build fails, its end action asks for it (the
// model gone or the life run out), or no element is left active.
void uEffectEdit::move() {
    if (!mIsBuilt && (mpSetData || mpSetDataList)) {
        if (!(mpSetData ? buildFromSetData() : buildFromList())) {
            end();
            return;
        }
    }
    if (!beginFrame())
        return;
    // Tested after beginFrame, so a sleeping unit still follows its model.
    if (mEditFlag & EditSleep) {
        sleepElements();
        return;
    }
    mpRandomIndex = &mRandomIndex;
    calcStepCount();
    const u32 steps = getStepNum();
    // A life of 0 means no limit. With a count of 5 and one step per frame, four moves bring it
    // down to 1 and the fifth runs the end action.
    if (mLifeFrame) {
        // Once the count is 0 this branch runs on every later frame, so the end action must bear
        // repetition; finish and cancel do, as they set the same values again.
        if (mLifeCount <= steps) {
            mLifeCount = 0;
            if (endAction()) {
                end();
                return;
            }
        } else {
            mLifeCount = u16(mLifeCount - steps);
        }
    }
    onFrame();
    if (mpRootElement)
        moveRoot();
    for (u32 s = 0; s < steps; ++s) {
        onStep();
        // Reset for each step, so the test at the end sees the count of the last one. A frame
        // without steps keeps the earlier count and does not end a live unit.
        mActiveElementNum = 0;
        for (u32 i = 0; i < mElementNum; ++i) {
            if ((mpElement[i].mState & StateUpdate) && updateElement(mpElement[i]))
                ++mActiveElementNum;
        }
    }
    // Without a whole step the element matrices and the model-following particles are still refreshed.
    if (!(mEditFlag & EditPostInMove3)) {
        if (steps == 0)
            refreshElements();
        postElements();
    }
    if (mActiveElementNum == 0)
        end();
}

void uEffectEdit::move3() {
    if (mEditFlag & EditSleep)
        return;
    if (mEditFlag & EditPostInMove3) {
        refreshElements();
        postElements();
    }
    // The timer advances after the steps, so during move it still has the value from before them.
    // The timer of a sleeping unit stands still.
    advanceTimer();
}

void uEffectEdit::draw(cTrans* context) {
    cEffectRenderer* renderer = cEffectRenderer::spInstance;
    if ((mEditFlag & EditSleep) || !renderer)
        return;
    const cEffectRenderer::View view = renderer->getView(context);
    // The job number picks the slice, so draws on different jobs do not share memory. The scratch
    // is null when no work size is set, there is no system, or a slice is smaller than
    // mDrawWorkSize; drawElement is called all the same.
    u8* scratch = mDrawWorkSize && sEffect::spInstance
                      ? sEffect::spInstance->getWorkSlice(view.mJobNo, mDrawWorkSize)
                      : nullptr;
    const bool lerp = (mEditFlag & EditFraction) != 0;
    for (u32 i = 0; i < mElementNum; ++i) {
        Element& element = mpElement[i];
        if (element.mType == 8 || element.mType == 11 || element.mType >= 15)
            continue;
        if (effectElementVisible(element, view))
            renderer->drawElement(*this, context, element, scratch, lerp);
    }
}

bool effectElementVisible(const uEffectEdit::Element& element, const cEffectRenderer::View& view) {
    if (!(element.mState & uEffectEdit::StateDraw) || !element.mpActiveTop || !element.mpParam)
        return false;
    if (!(element.mpParam[ElementParam::kPassMask] & view.mPassMask))
        return false;
    const f32 radius = ElementParam::read<f32>(element.mpParam, ElementParam::kRadius);
    if (radius <= 0.0f || !view.mpPlane)
        return true;
    const ZeVector3& p = element.mWorldPos;
    for (u32 i = 0; i < 6; ++i) {
        const ZePlane& plane = view.mpPlane[i];
        // An element is culled when its whole sphere lies behind one plane: with radius 50, a
        // distance of -60 is culled and -40 is drawn. This expects unit-length normals that point
        // into the view.
        if (plane.nx * p.x + plane.ny * p.y + plane.nz * p.z + plane.dist < -radius)
            return false;
    }
    return true;
}

// Properties.

void uEffectEdit::setEventMode(bool on) {
    setEditBit(EditEvent, on);
    // The event generator can be reseeded with setEventRandomSeed, so event effects can repeat a
    // sequence. Without a system only the bit changes and the old generator stays.
    if (sEffect* system = sEffect::spInstance)
        mpRandom = on ? &system->getEventRandom() : &system->getRandom();
}

// The command entries are registered with this unit as owner, which is what makes the static cast
// valid.
void uEffectEdit::onFinish(ZeObject* owner, u32) { static_cast<uEffectEdit*>(owner)->finish(); }
void uEffectEdit::onRestart(ZeObject* owner, u32) { static_cast<uEffectEdit*>(owner)->restart(); }
void uEffectEdit::onClear(ZeObject* owner, u32) { static_cast<uEffectEdit*>(owner)->clear(); }
void uEffectEdit::onCancel(ZeObject* owner, u32) { static_cast<uEffectEdit*>(owner)->cancel(); }

void uEffectEdit::addModeEntries(ZePropertyList& list) {
    using P = ZeProperty;
    using U = uEffectEdit;
    // The group is left open so that the caller can add to it; registerProperties closes it.
    list.addGroup(this, "Framework Parameter");
    list.add(P("EventMode", P::TypeBool, 0, this, zePropertyGetter<&U::getEventMode>,
               zePropertySetter<&U::setEventMode>));
    list.add(P("SchedulerMode", P::TypeBool, 0, this, zePropertyGetter<&U::getSchedulerMode>,
               zePropertySetter<&U::setSchedulerMode>));
    list.add(
        P("Sleep", P::TypeBool, 0, this, zePropertyGetter<&U::getSleep>, zePropertySetter<&U::setSleep>));
}

void uEffectEdit::addControlEntries(ZePropertyList& list) {
    using P = ZeProperty;
    using U = uEffectEdit;
    // Also left open: registerProperties adds the life, placement and timer entries before closing
    // it.
    list.addGroup(this, "Control Parameter");
    list.add(P("mpModel", P::TypeClassRef, P::FlagReference, this, zePropertyGetter<&U::getModel>,
               zePropertySetter<&U::setModel>));
    list.add(P("mJntNo", P::TypeU8, 0, this, zePropertyGetter<&U::getJntNo>, zePropertySetter<&U::setJntNo>));
    list.add(P("mOffsetVec", P::TypeVector3, 0, this, zePropertyGetter<&U::getOffsetVec>,
               zePropertySetter<&U::setOffsetVec>));
    list.add(P("mDirectionVec", P::TypeVector3, 0, this, zePropertyGetter<&U::getDirectionVec>,
               zePropertySetter<&U::setDirectionVec>));
    list.add(P("mDirectionFlag", P::TypeU8, 0, this, zePropertyGetter<&U::getDirectionFlag>,
               zePropertySetter<&U::setDirectionFlag>));
    list.add(P("mFlagCtrlFlag", P::TypeU8, 0, this, zePropertyGetter<&U::getFlagCtrlFlag>,
               zePropertySetter<&U::setFlagCtrlFlag>));
    list.add(P("mSynchroFlag", P::TypeU32, 0, this, &mSynchroFlag));
    list.add(P("mRelationEndType", P::TypeU8, 0, this, zePropertyGetter<&U::getRelationEndType>,
               zePropertySetter<&U::setRelationEndType>));
    list.add(P("mModelWmatType", P::TypeU8, 0, this, zePropertyGetter<&U::getModelWmatType>,
               zePropertySetter<&U::setModelWmatType>));
    list.add(P("mLoopFrame", P::TypeU32, 0, this, zePropertyGetter<&U::getLoopFrameWord>,
               zePropertySetter<&U::setLoopFrame>));
}

void uEffectEdit::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    using U = uEffectEdit;
    constexpr u16 kEvent = P::FlagNoWrite | P::FlagCommand;
    addModeEntries(list);
    list.addGroupEnd(this);
    list.addGroup(this, "Framework Parameter EX");
    list.add(P("DecreaseMode", P::TypeBool, 0, this, zePropertyGetter<&U::getDecreaseMode>,
               zePropertySetter<&U::setDecreaseMode>));
    list.add(P("DecreaseWaitMode", P::TypeBool, 0, this, zePropertyGetter<&U::getDecreaseWaitMode>,
               zePropertySetter<&U::setDecreaseWaitMode>));
    list.add(P("NoFogMode", P::TypeBool, 0, this, zePropertyGetter<&U::getNoFogMode>,
               zePropertySetter<&U::setNoFogMode>));
    list.add(P("NoReductionMode", P::TypeBool, 0, this, zePropertyGetter<&U::getNoReductionMode>,
               zePropertySetter<&U::setNoReductionMode>));
    list.addGroupEnd(this);
    list.add(P("FINISH", P::TypeEvent, kEvent, this, &U::onFinish));
    list.add(P("RESTART", P::TypeEvent, kEvent, this, &U::onRestart));
    list.add(P("CLEAR", P::TypeEvent, kEvent, this, &U::onClear));
    list.add(P("CANCEL", P::TypeEvent, kEvent, this, &U::onCancel));
    list.addGroup(this, "Edit Resource");
    // Going through the setters keeps the reference counts right and frees the elements built from
    // the previous resource.
    list.addResource(this, "mpSetData", zePropertyGetter<&U::getSetData>, zePropertySetter<&U::setSetData>);
    list.addResource(this, "mpSetDataList", zePropertyGetter<&U::getSetDataList>,
                     zePropertySetter<&U::setSetDataList>);
    list.add(P("mGroupNo", P::TypeS32, 0, this, zePropertyGetter<&U::getGroupNo>,
               zePropertySetter<&U::setGroupNo>));
    list.add(P("mMaterialNo", P::TypeS32, 0, this, zePropertyGetter<&U::getMaterialNo>,
               zePropertySetter<&U::setMaterialNo>));
    list.addGroupEnd(this);
    addControlEntries(list);
    list.add(P("mLifeFrame", P::TypeU32, 0, this, zePropertyGetter<&U::getLifeFrameWord>,
               zePropertySetter<&U::setLifeFrame>));
    list.add(P("mPos", P::TypeVector3, 0, this, zePropertyGetter<&U::getPos>, zePropertySetter<&U::setPos>));
    list.add(P("mDir", P::TypeVector3, 0, this, zePropertyGetter<&U::getDir>, zePropertySetter<&U::setDir>));
    list.add(P("mTimerControlFlag", P::TypeBool, 0, this, zePropertyGetter<&U::getTimerControl>,
               zePropertySetter<&U::setTimerControl>));
    list.add(
        P("mTimer", P::TypeU32, 0, this, zePropertyGetter<&U::getTimer>, zePropertySetter<&U::setTimer>));
    list.addGroupEnd(this);
    list.addGroup(this, "VFR Parameter");
    list.add(P("mDeltaTimeCoef", P::TypeF32, 0, this, zePropertyGetter<&U::getDeltaTimeCoef>,
               zePropertySetter<&U::setDeltaTimeCoef>));
    list.add(P("mBaseFps", P::TypeF32, P::FlagReadOnly, this, &mBaseFps));
    list.add(P("mTimeRestorationRate", P::TypeF32, 0, this, zePropertyGetter<&U::getTimeRestorationRate>,
               zePropertySetter<&U::setTimeRestorationRate>));
    list.add(P("mTimeInterpolationRate", P::TypeF32, P::FlagReadOnly, this, &mTimeInterpolationRate));
    list.addGroupEnd(this);
}
