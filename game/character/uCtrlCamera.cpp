/*
 * Drives a player's camera around a followed model and works out where that player's shots should
 * land. Three points carry the state: the centre on the model, the aim `mSightPos` on a sphere
 * around it, and the camera's own target, which trails the aim. `move` removes the last shake,
 * runs the step of the current mode, adds the new shake, then fits the camera to walls, zoom and
 * water and sets up the hit checks. `move3` reads the results of those checks, so fitting and fire
 * target work with contacts found after the previous `move`. Options reach the camera through
 * change bits that are cleared once applied.
 */
#include "uCtrlCamera.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cPlayer.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sSoundN.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "uCharacter.h"
#include "uEnvMap.h"
#include "uVelderCamera.h"

#include <cmath>

ZE_CLASS_DEFINE_EX(uCtrlCamera, uControl, Unit, 0x10100000, 0)

namespace {

constexpr u32 kCameraUnitLine = 9;
constexpr u32 kEnvMapLine = 30;
constexpr u32 kNoAimLimit = 0x100000;  // `mSystemFlag`: the camera target is not pulled to the aim
constexpr f32 kWaterMargin = 20.0f;

// Nulls the caller's pointer in place, so that the plain null tests further on also cover units
// that have gone.
template <class T>
void dropIfGone(T*& unit) {
    if (unit && !isLive(unit))
        unit = nullptr;
}

const uCharacter* livingCharacter(const cUnit* unit) {
    const auto* character = zeCast<uCharacter>(unit);
    return character && isLive(character) ? character : nullptr;
}

cInfoConfig::Options* options() {
    sInfoManager* info = sInfoManager::spInstance;
    return info ? &info->mConfig.mTmpData : nullptr;
}

// A word of change bits shared with the options: the speed, type and reversal steps each clear
// their own bit after taking the new value.
u32* configChange() {
    sInfoManager* info = sInfoManager::spInstance;
    return info ? &info->mConfigChange : nullptr;
}

// Keeps the direction from the centre and replaces the distance: centre (0, 0, 0), point (3, 0, 4)
// and radius 500 give (300, 0, 400). The point must differ from the centre to have a direction.
ZeVector3 onSphere(const ZeVector3& centre, const ZeVector3& point, f32 radius) {
    return centre + normalize(point - centre) * radius;
}

}  // namespace

// Construction and reset.

f32 uCtrlCamera::countDown(f32& timer) {
    // Time is counted in step deltas, not in calls. The clamp keeps an overshoot from going
    // negative: 0.4 left and a step of 1 end at 0.
    timer -= sVelderMain::getStepDelta();
    if (timer < 0.0f)
        timer = 0.0f;
    return timer;
}

// The single node made here is the fire ray, later fetched as node 0. If it can't be made, the ray
// and target steps find no node and the fire target stays on the aim point.
uCtrlCamera::uCtrlCamera(s32 plNo) : mPlNo(s8(plNo)) {
    initStep();
    if (mHit.init(this, 1, false)) {
        if (cHitTree::Node* node = mHit.addNode(cHitTree::Node::TypeRay, cVelderTree::Node::ShapeCapsule)) {
            node->mRadius = 1.0f;
            node->mEntry = true;
        }
    }
}

uCtrlCamera::~uCtrlCamera() = default;

// From the constructor: follow mode for a player slot, the default
// distances (400 to the camera, 500 to the aim point) and offsets, no shake, and for this machine's player
// the pad reversal, speed and camera type of the options.
void uCtrlCamera::initStep() {
    // A negative player number gives an inactive camera: `move` returns early for it and `isLocal`
    // is false.
    mMode = mPlNo >= 0 ? ModeFollow : ModeInactive;
    mSightPos = {};
    mCenterOld = {};
    mCenterPos = {};
    mCenterOfs = {0.0f, 170.0f, 0.0f};
    mFirePos = {};
    mFireTgt = {};
    mFireAdjust = {};
    mCameraUp = {0.0f, 1.0f, 0.0f};
    mInitCameraPos = {0.0f, 0.0f, 1.0f};
    mInitCameraTgt = {};
    mBlowBack = {};
    mFollowPosOfs = {0.0f, 0.0f, 100.0f};
    mFollowTgtOfs = {};
    mQuakeAddPos = {};
    mQuakeAddTgt = {};
    mpModel = nullptr;
    mpFireUnit = nullptr;
    mpEnvMap = nullptr;
    mEnvMapType = sNetwork::isOnlinePlay() ? 1 : 2;
    mPosDist = 400.0f;
    mTgtDist = 500.0f;
    mFireRange = 1.0f;
    // Held as half the range in radians, while the property shows the whole range in degrees.
    mRotLimitHalf = 15.0f * kDegree;
    mDefaultFov = 40.0f;
    mBlowBackTime = 0.0f;
    mBlowBackTimeMax = 0.0f;
    mRotLimitBase = 0.0f;
    mFireHitScr = 0;
    mCtrlCamRGTimer = 0.0f;
    mLenMoveModel = 5.0f;
    mCamInit = false;
    mInitPos = false;
    mIsAbyss = false;
    mIsLava = false;
    mRotLimit = false;
    mJntNo = 255;
    mAbyssRno = 0;
    mRot = {};
    mChangePos.mPosOld = mChangePos.mPosNew = mChangePos.mTgtOld = mChangePos.mTgtNew = {};
    mChangePos.mTime = mChangePos.mTimeMax = 0.0f;
    mQuakeCtrl.reset();
    // Has to follow the assignment of `mPosDist`, which it takes as its starting distance.
    mPosAdj.setup(this, mPosDist);
    mCenterAdj.setup(this);
    if (isLocal()) {
        if (const cInfoConfig::Options* option = options())
            mSightCtrl.mReversePad = option->mIsCamReverse;
        // The reversal was read just above, so its change bit is dropped; otherwise the first
        // `move` would apply it again.
        if (u32* change = configChange())
            *change &= ~kChangeReverse;
    }
    applyCamSpeed(false);
    applyCamType(false);
}

void uCtrlCamera::registerProperties(ZePropertyList& list) {
    uControl::registerProperties(list);
    using P = ZeProperty;
    using S = uCtrlCamera;
    // These three helpers bind a property straight to the field's memory. Fields whose change
    // needs more work are registered with a getter and setter instead.
    const auto vec = [&](const char* name, ZeVector3* field) {
        list.add(P(name, P::TypeVector3, 0, this, field));
    };
    const auto f32Of = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
    const auto flag = [&](const char* name, bool* field) { list.add(P(name, P::TypeBool, 0, this, field)); };

    list.addPage(this, "CtrlCamera");
    list.addPage(this, "Base param");
    list.add(P("mMode", P::TypeU32, 0, this, &mMode));
    flag("mCamInit", &mCamInit);
    list.add(P("mpModel", P::TypeClassRef, 0x11, this, &mpModel));
    // Goes through the setter because a new field of view may have to restart a running zoom,
    // which a direct write would skip.
    list.add(P("mDefaultFov", P::TypeF32, 0, this, zePropertyGetter<&S::getDefaultFov>,
               zePropertySetter<&S::setDefaultFov>));
    list.add(P("mPlNo", P::TypeS8, 0, this, &mPlNo));
    list.add(P("mJntNo", P::TypeU8, 0, this, &mJntNo));
    list.add(P("mInitPos", P::TypeBool, P::FlagReadOnly, this, &mInitPos));
    f32Of("mCtrlCamRGTimer", &mCtrlCamRGTimer);
    f32Of("mLenMoveModel", &mLenMoveModel);
    list.add(P("mAbyssRno", P::TypeU8, 0, this, &mAbyssRno));
    flag("mIsAbyss", &mIsAbyss);
    flag("mIsLava", &mIsLava);
    list.add(P("mpEnvMap", P::TypeClassRef, P::FlagReadOnly, this, &mpEnvMap));
    list.add(P("mEnvMapType", P::TypeU32, 0, this, &mEnvMapType));
    vec("mCameraUp", &mCameraUp);
    vec("mInitCameraPos", &mInitCameraPos);
    vec("mInitCameraTgt", &mInitCameraTgt);
    f32Of("mPosDist", &mPosDist);
    f32Of("mTgtDist", &mTgtDist);
    vec("mFollowPosOfs", &mFollowPosOfs);
    vec("mFollowTgtOfs", &mFollowTgtOfs);
    vec("mQuakeAddPos", &mQuakeAddPos);
    vec("mQuakeAddTgt", &mQuakeAddTgt);
    vec("mBlowBack", &mBlowBack);
    f32Of("mBlowBackTime", &mBlowBackTime);
    f32Of("mBlowBackTimeMax", &mBlowBackTimeMax);
    list.addPageEnd(this);
    // Some fields listed here come back on later pages. Both entries point at the same memory, so
    // an edit on one page shows on the other.
    list.addPage(this, "pos");
    vec("mSightPos", &mSightPos);
    vec("mCenterOld", &mCenterOld);
    vec("mCenterPos", &mCenterPos);
    vec("mCenterOfs", &mCenterOfs);
    vec("mFirePos", &mFirePos);
    vec("mFireTgt", &mFireTgt);
    vec("mFireAdjust", &mFireAdjust);
    list.addPageEnd(this);
    list.addPage(this, "Rot");
    f32Of("mRotLimitBase", &mRotLimitBase);
    list.add(P("mRotLimitDiff", P::TypeU16, 0, this, zePropertyGetter<&S::getRotLimitDiff>,
               zePropertySetter<&S::setRotLimitDiff>));
    // The cast picks the overload of `setRotLimit` that takes a single bool; the bare name would
    // be ambiguous.
    list.add(P("mRotLimit", P::TypeBool, 0, this, zePropertyGetter<&S::getRotLimit>,
               zePropertySetter<static_cast<void (S::*)(bool)>(&S::setRotLimit)>));
    f32Of("mRot.Rad", &mRot.Rad);
    vec("mRot.Add", &mRot.Add);
    f32Of("mRot.Time", &mRot.Time);
    list.addPageEnd(this);
    list.addPage(this, "Center");
    vec("mCenterOld", &mCenterOld);
    vec("mCenterPos", &mCenterPos);
    vec("mCenterOfs", &mCenterOfs);
    list.add(P("mCenterAdj", P::TypeClass, 0, this, &mCenterAdj));
    list.addPageEnd(this);
    list.addPage(this, "Fire");
    vec("mFirePos", &mFirePos);
    vec("mFireTgt", &mFireTgt);
    vec("mFireAdjust", &mFireAdjust);
    list.add(P("mpFireUnit", P::TypeClassRef, P::FlagReadOnly, this, &mpFireUnit));
    f32Of("mFireRange", &mFireRange);
    list.add(P("mFireHitScr", P::TypeU32, 0, this, &mFireHitScr));
    list.addPageEnd(this);
    list.add(P("mHit", P::TypeClass, 0, this, &mHit));
    list.add(P("mChangePos", P::TypeClass, 0, this, &mChangePos));
    list.add(P("mQuakeCtrl", P::TypeClass, 0, this, &mQuakeCtrl));
    list.add(P("mViewCtrl", P::TypeClass, 0, this, &mViewCtrl));
    list.add(P("mPosAdj", P::TypeClass, 0, this, &mPosAdj));
    list.add(P("mCenterAdj", P::TypeClass, 0, this, &mCenterAdj));
    list.add(P("mSightCtrl", P::TypeClass, 0, this, &mSightCtrl));
    list.add(P("mTransCtrl", P::TypeClass, 0, this, &mTransCtrl));
    list.add(P("mZoomCtrl", P::TypeClass, 0, this, &mZoomCtrl));
    list.addPage(this, "PC Custom");
    flag("mIsTarskView", &mIsTarskView);
    flag("mIsWideView", &mIsWideView);
    list.addPageEnd(this);
    list.addPage(this, "TGS Use");
    list.add(P("mMode", P::TypeU32, 0, this, &mMode));
    vec("mFollowPosOfs", &mFollowPosOfs);
    vec("mFollowTgtOfs", &mFollowTgtOfs);
    list.addPageEnd(this);
    list.addPageEnd(this);
}

void uCtrlCamera::init() {
    uControl::init();
    dropDead();
}

// The camera holds plain pointers to units that can go at other times, so both `move` and `move3`
// call this before they use them.
void uCtrlCamera::dropDead() {
    dropIfGone(mpCam);
    dropIfGone(mpModel);
    dropIfGone(mpEnvMap);
    dropIfGone(mpFireUnit);
}

// Without a network object, slot 0 counts as this machine's player.
bool uCtrlCamera::isLocal() const {
    if (mPlNo < 0)
        return false;
    const auto* network = static_cast<const sVelderNetwork*>(sNetwork::spInstance);
    return network ? network->isMyIndex(mPlNo) : mPlNo == 0;
}

// Gives null unless the slot is in range and holds a player. The new camera's own field of view
// replaces the default one. It joins the unit line for whichever player, but is set on a viewport
// just for the local one.
uCamera* uCtrlCamera::createCamera() {
    const cGameAreas* area = cGameAreas::getInstance();
    if (mPlNo < 0 || !area || mPlNo >= s32(cGameAreas::kPlayerNum) || !area->mpPlayer[mPlNo])
        return nullptr;
    auto* camera = new uVelderCamera;
    if (!camera)
        return nullptr;
    mpCam = camera;
    mDefaultFov = camera->mFov;
    if (isLocal()) {
        if (sCamera* cameras = sCamera::spInstance)
            cameras->setCamera(area->mpPlayer[mPlNo]->mInfo.mViewportNo, camera);
    }
    if (sUnit* units = sUnit::spInstance)
        units->addUnit(kCameraUnitLine, camera);
    return camera;
}

// Queries and the small operations.

ZeVector3 uCtrlCamera::baseOf(const uModel* model, u32 jointNo) {
    if (!model)
        return {};
    // 255 stands for no joint. A joint number the model lacks also falls back to the model's
    // position.
    if (jointNo != 255 && model->getJoint(jointNo)) {
        ZeVector3 out;
        model->getJointWorldPos(out, jointNo);
        return out;
    }
    return model->getPos();
}

// A camera straight above or below its target looks along the up vector, which leaves the view
// matrix without a side axis. One unit of z avoids that: position (5, 100, 5) over target (5, 0,
// 5) becomes (5, 100, 6).
ZeVector3 uCtrlCamera::guardVertical(ZeVector3 position, const ZeVector3& target) {
    const f32 dx = position.x - target.x;
    const f32 dz = position.z - target.z;
    if (std::sqrt(dx * dx + dz * dz) < kZeEpsilon)
        position.z += 1.0f;
    return position;
}

ZeVector3 uCtrlCamera::getModelBase() const { return baseOf(mpModel, mJntNo); }

// Hands out copies, so the nudge for a nearly vertical view alters the caller's target and not the
// camera. Without a camera both points are zero.
void uCtrlCamera::getCameraPosTarget(ZeVector3& position, ZeVector3& target) const {
    if (!mpCam) {
        position = target = {};
        return;
    }
    position = mpCam->mCameraPos;
    target = mpCam->mTargetPos;
    const f32 up = dot(normalize(target - position), {0.0f, 1.0f, 0.0f});
    if (up > 0.9999999f || up < -0.9999999f)
        target.z += 0.1f;
}

// The inverse of the view matrix with its translation cleared, so it turns camera directions into
// world directions. Callers also take rows 0 and 1 as the camera's side and up axes.
ZeMatrix uCtrlCamera::getCameraMatrix() const {
    if (!mpCam)
        return ZeMatrix::identity();
    ZeMatrix view = ZeMatrix::identity();
    mpCam->getViewMatrix(&view);
    ZeMatrix matrix = inverse(view);
    matrix.setRow(3, {}, 1.0f);
    return matrix;
}

// The position passes through the vertical guard and the target is stored unchanged. `position` is
// taken by value for that reason.
void uCtrlCamera::writeCamera(ZeVector3 position, const ZeVector3& target) {
    if (!mpCam)
        return;
    mpCam->mCameraPos = guardVertical(position, target);
    mpCam->mTargetPos = target;
    mpCam->mCameraUp = mCameraUp;
}

// Centre, aim, camera and target move by one offset, so the distances and angles between them stay
// the same.
void uCtrlCamera::shiftView(const ZeVector3& offset) {
    mCenterPos = mCenterPos + offset;
    mSightPos = mSightPos + offset;
    if (mpCam)
        writeCamera(mpCam->mCameraPos + offset, mpCam->mTargetPos + offset);
}

u16 uCtrlCamera::getRotLimitDiff() const { return u16(mRotLimitHalf * 2.0f * 57.295776f); }

// Halving in whole degrees drops an odd one: 31 becomes 15 degrees to either side.
void uCtrlCamera::setRotLimitDiff(u16 degrees) { mRotLimitHalf = f32(degrees >> 1) * kDegree; }

// Model, views and zoom.

void uCtrlCamera::setModel(uModel* model, u32 jointNo, u32 view, u32 viewType) {
    mJntNo = u8(jointNo);
    mpModel = model;
    mViewCtrl.set(model, view, viewType);
    // The fade state belonged to the model followed before.
    mTransCtrl.reset();
}

// This starts the zoom, but the camera's field of view follows later, when `updateZoomAndTrans`
// advances the blend.
void uCtrlCamera::setZoom(f32 zoom, bool sniper, bool scope, f32 frames, bool force) {
    mZoomCtrl.setZoom(mViewCtrl, mpModel, mPosDist, zoom, sniper, scope, frames, force);
}

// The view is set again just when it differs from the one the camera type asks for, so a view that
// already fits is not restarted.
void uCtrlCamera::restartZoom() {
    mZoomCtrl.restart();
    const u32 wanted = isFarType() ? 1 : 0;
    if (wanted != mViewCtrl.mView)
        mViewCtrl.set(mpModel, wanted, mViewCtrl.mType);
}

// With no zoom, sniper view or scope the value is merely stored; otherwise the zoom was built on
// the old value and starts again.
void uCtrlCamera::setDefaultFov(f32 degrees) {
    mDefaultFov = degrees;
    if (mZoomCtrl.mZoomNow != 1.0f || mZoomCtrl.mIsSniperMode || mZoomCtrl.mIsDispScope)
        restartZoom();
}

// The distance is taken from the view's table entry and not from `mPosDist`, so repeated calls
// don't shrink it further: an entry of 400 gives 280 each time. It is also written to the running
// view parameters, which would otherwise keep the old distance.
void uCtrlCamera::resetWideDistance() {
    u32 count = 0;
    const ViewParam* table = viewTableOf(mpModel, count);
    if (!table || mViewCtrl.mView >= count)
        return;
    mPosDist = table[mViewCtrl.mView].PosDist * 0.7f;
    mViewCtrl.mParamNow.PosDist = mPosDist;
}

void uCtrlCamera::setWideViewOn() {
    u32 count = 0;
    // Checked before anything changes, so a refused call leaves no half-set state. A zoom of zero
    // or below is refused because the field of view is divided by it.
    if (!viewTableOf(mpModel, count) || mViewCtrl.mView >= count || !(mZoomCtrl.mZoomNow > 0.0f))
        return;
    resetWideDistance();
    mDefaultFov = 70.0f;
    if (mpCam)
        mpCam->mFov = 70.0f / mZoomCtrl.mZoomNow;
    mIsWideView = true;
}

// Back to the normal view: the view's own distance and a field of view of 50 degrees.
void uCtrlCamera::setWideViewOff() {
    u32 count = 0;
    const ViewParam* table = viewTableOf(mpModel, count);
    if (!table || mViewCtrl.mView >= count || !(mZoomCtrl.mZoomNow > 0.0f))
        return;
    mPosDist = table[mViewCtrl.mView].PosDist;
    mViewCtrl.mParamNow.PosDist = mPosDist;
    // Written directly and not through `setDefaultFov`, so a running zoom is kept. The camera gets
    // the zoomed value at once: zoom 2 gives 25 degrees.
    mDefaultFov = 50.0f;
    if (mpCam)
        mpCam->mFov = 50.0f / mZoomCtrl.mZoomNow;
    mIsWideView = false;
}

// When the camera takes a new character (a start, a ride, a respawn): an abyss or lava fall gets its own
// view; else the character is followed in the view of the camera type. Mechs and creatures take view 0,
// then at once the view of the camera type.
void uCtrlCamera::setupForChar(uCharacter* character, u32 jointNo, f32 pitch) {
    // Both fall states are cleared first, so a camera that comes back from a fall doesn't keep
    // them.
    mIsAbyss = false;
    mIsLava = false;
    if (!character)
        return;
    if (character->mUCharFlag0 & uCharacter::Flag0Abyss) {
        mpModel = character;
        enterAbyssView();
        return;
    }
    if (character->mUCharFlag0 & uCharacter::Flag0Lava) {
        mpModel = character;
        enterLavaView();
        return;
    }
    mMode = ModeFollow;
    const u32 type = getCamType();
    // Types 1 and 2 are the near ones; other values count as far. Type 2 additionally asks for the
    // sniper view.
    const bool far = type != 1 && type != 2;
    const bool bigOne =
        character->mGroup == uCharacter::GroupMech || character->mGroup == uCharacter::GroupCreature;
    setModel(character, jointNo, bigOne ? 0 : (far ? 1 : 0), far ? 1 : 0);
    // Needed before the next two lines: it sets the centre height limit that is copied there, and
    // the centre offset and aim distance from which `initView` places the camera.
    applyView();
    mCenterAdj.mLenNow = mCenterAdj.mLenMax;
    initView(pitch);
    if (!bigOne) {
        if (character->mGroup == uCharacter::GroupHuman)
            setZoom(1.0f, type == 2, false, 20.0f, true);
        return;
    }
    restartZoom();
    // Zero frames makes the change immediate, while the near view of type 2 then blends in over
    // 20.
    mViewCtrl.change(mpModel, mPosDist, far ? 1 : 0, 0.0f, true);
    if (type == 2) {
        mViewCtrl.change(mpModel, mPosDist, 0, 20.0f, true);
        mZoomCtrl.release(mViewCtrl, mpModel);
    }
}

bool uCtrlCamera::changeView(uCharacter* character, bool farView, f32 frames, bool force) {
    return mViewCtrl.change(character, mPosDist, farView ? 1 : 0, frames, force);
}

void uCtrlCamera::applyCamSpeed(bool onlyIfChanged) {
    if (!isLocal())
        return;
    u32* change = configChange();
    // In the per-frame call a missing change word counts as unchanged. In the forced call the
    // options are applied without looking at the bit.
    if (onlyIfChanged && !(change && (*change & kChangeSpeed)))
        return;
    const cInfoConfig::Options* option = options();
    // An out-of-range setting is refused before it reaches the speed control, and its change bit
    // stays set.
    if (!option || option->mCamSpeed >= SightControl::kSpeedNum)
        return;
    mSightCtrl.applySpeed(option->mCamSpeed);
    if (change)
        *change &= ~kChangeSpeed;
    // Settings 16 to 23 put the aim back on the point the camera looks at, so no gap between the
    // two is carried over.
    if (option->mCamSpeed / 8 == 2 && mpCam)
        mSightPos = mpCam->mTargetPos;
}

// When the camera type option changed (or when forced): the far or near view blends in over 20 frames; a
// soldier's weapon zoom and the character's zoom start again, camera type 2 in the sniper view.
void uCtrlCamera::applyCamType(bool onlyIfChanged) {
    if (!isLocal() || !mpModel)
        return;
    u32* change = configChange();
    if (onlyIfChanged && !(change && (*change & kChangeType)))
        return;
    const u32 type = getCamType();
    const u32 far = type != 1 && type != 2 ? 1 : 0;
    mViewCtrl.mType = far;
    // The change bit is cleared when the view control accepts the change; after a refusal the bit
    // stays and the next frame tries again.
    if (mViewCtrl.change(mpModel, mPosDist, far, 20.0f, true)) {
        if (change)
            *change &= ~kChangeType;
        const auto* character = zeCast<uCharacter>(mpModel);
        if (character && character->mGroup == uCharacter::GroupHuman) {
            if (uCharacter* weapon = character->mpWp[0];
                weapon && weapon->getClassGroup() == uCharacter::GroupWeapon && isLive(weapon))
                weapon->resetZoom();
        }
        // A range test, so it relies on the order of the group values from human to creature.
        if (character && character->mGroup >= uCharacter::GroupHuman &&
            character->mGroup <= uCharacter::GroupCreature)
            setZoom(1.0f, type == 2, false, 20.0f, true);
    }
    mZoomCtrl.release(mViewCtrl, mpModel);
}

// Each frame in the far view of a mech: the near view while it shoots and for 90 frames after, the far view
// again while it jumps or once those frames ran out.
void uCtrlCamera::applyMechView() {
    const uCharacter* mech = livingCharacter(mpModel);
    if (!mech || mech->mGroup != uCharacter::GroupMech || mViewCtrl.mType != 1) {
        mCtrlCamRGTimer = 0.0f;
        return;
    }
    u32 count = 0;
    const ViewParam* table = viewTableOf(mech, count);
    // Starts a blend unless that view is already chosen or the table lacks it. Without the first
    // test, holding the trigger would restart the blend each frame and it would not finish.
    const auto blendTo = [&](u32 view, f32 frames) {
        if (mViewCtrl.mView == view || !table || view >= count)
            return;
        mViewCtrl.mRno = 1;
        mViewCtrl.mView = view;
        mViewCtrl.mTimerMax = frames;
        mViewCtrl.mTimerNow = frames;
        mViewCtrl.mParamOld = mViewCtrl.mParamNow;
        mViewCtrl.mParamNext = table[view];
        // The blend starts from the distance the camera really has, which a wall may have
        // shortened. Starting from the view's nominal distance would make the camera jump.
        mViewCtrl.mParamOld.PosDist = mPosAdj.mLenNow;
    };
    mCtrlCamRGTimer = std::fmax(mCtrlCamRGTimer - sVelderMain::getStepDelta(), 0.0f);
    const u32 jump = mech->mJump.mRno;
    // Jumping is tested before shooting, so a mech that fires in the air keeps the far view.
    if (jump == cJump::PhaseRise || jump == cJump::PhaseFall || jump == cJump::PhaseRise2) {
        mCtrlCamRGTimer = 0.0f;
        blendTo(1, 30.0f);
    } else if (mech->mShotReq) {
        // Set again on each frame with a shot request, so the wait begins when the shooting stops.
        // It runs in step deltas: at a delta of 2 it lasts 45 frames.
        mCtrlCamRGTimer = 90.0f;
        blendTo(0, 20.0f);
    } else if (mCtrlCamRGTimer < 1.0f) {
        mCtrlCamRGTimer = 0.0f;
        blendTo(1, 50.0f);
    }
}

// The order matters: the mech's view may start a blend, the update advances it, and the result is
// then copied to the parts that use it. The camera distance is not among them; it comes from
// `getViewDist` later in the frame.
void uCtrlCamera::applyView() {
    applyMechView();
    mViewCtrl.update();
    const ViewParam& now = mViewCtrl.mParamNow;
    mTgtDist = now.TgtDist;
    mSightCtrl.mMargin = now.SightMargin;
    mPosAdj.mLenMax = now.CheckDist;
    mCenterOfs = {0.0f, now.CenterOfsY, 0.0f};
    mCenterAdj.mLenMax = now.CenterOfsY;
}

// The frame.

void uCtrlCamera::move() {
    dropDead();
    if (!mpCam || !mpModel || mMode == ModeInactive)
        return;
    // The first frame with both camera and model places the camera at once, so that it doesn't
    // start from its unset position.
    if (!mCamInit) {
        mCamInit = true;
        initView(0.0f);
    }
    if (isLocal()) {
        u32* change = configChange();
        if (change && (*change & kChangeReverse)) {
            if (const cInfoConfig::Options* option = options())
                mSightCtrl.mReversePad = option->mIsCamReverse;
            *change &= ~kChangeReverse;
        }
    }
    applyCamSpeed(true);
    applyCamType(true);
    applyView();
    // Cleared before the step, so that the zoom code later reads whether the pad moved the aim in
    // this frame.
    mSightCtrl.mPadMoveFlag = false;
    // Takes last frame's shake off before the step reads the camera. Without this the offsets
    // would pile up, and the view would drift away from the aim. When no shake runs the offsets
    // are zero and nothing changes.
    mpCam->mCameraPos = mpCam->mCameraPos - mQuakeAddPos;
    mpCam->mTargetPos = mpCam->mTargetPos - mQuakeAddTgt;

    const u32 mode = mMode;  // the step may end its mode; the rest of the frame is that mode's
    stepMode();

    sSoundN* sound = sSoundN::spInstance;
    if (mQuakeCtrl.isActive() && mpCam) {
        mQuakeCtrl.update(mpCam, mQuakeAddPos, mQuakeAddTgt);
        writeCamera(mpCam->mCameraPos + mQuakeAddPos, mpCam->mTargetPos + mQuakeAddTgt);
        // The Doppler effect would take the camera's shaking for real motion and bend the pitch of
        // sounds, so it is switched off until the shake ends.
        if (sound)
            sound->setDopplerMasterScaler(0.0f);
    } else {
        mQuakeAddPos = {};
        mQuakeAddTgt = {};
        if (sound)
            sound->setDopplerMasterScaler(1.0f);
    }
    if (!mpCam || !mpModel)
        return;
    // These modes share the fitting to walls, zoom and water. The remaining modes place the camera
    // themselves, and the fitting would pull it off their path.
    if (mode == ModeFollow || mode == ModeTurn || mode == ModeFacing || mode == ModeFixedTarget) {
        adjustPositions();
        updateZoomAndTrans(mode == ModeTurn);
        keepAboveWater();
    }
    // The checks are set up for the final camera of this frame, so they come after the steps that
    // move it. `move3` reads their contacts.
    mCenterAdj.updateCheck(mpModel, mJntNo);
    mPosAdj.updateCheck(mpCam, mCenterPos);
    updateFireRay();
    updateEnvMap();
}

// Runs after `move` and collects what its checks hit. The references are tested again because a
// unit may have gone in between.
void uCtrlCamera::move3() {
    dropDead();
    // The ray ignores the followed model through its owner; a model gone since is no owner.
    if (cHitTree::Node* node = mHit.getNode(0); node && node->mpUnit != mpModel)
        node->mpUnit = this;
    mHit.updateActive();
    updateFireTarget();
    mCenterAdj.readContact();
    mPosAdj.readContact();
}

// Each frame from `move`: the running mode's step. The lava view only runs its linear move and aims where
// the camera looks.
void uCtrlCamera::stepMode() {
    switch (mMode) {
    case ModeFollow:
        stepFollow();
        break;
    case ModeTurn:
        stepTurn();
        break;
    case ModeLava:
        mChangePos.step(mpCam);
        // The aim follows the view here, which keeps the fire ray on the line the camera looks
        // along.
        if (mpCam)
            mSightPos = mpCam->mTargetPos;
        break;
    case ModeTransition:
        stepTransition();
        break;
    case ModeLookAtModel:
        stepLookAtModel();
        break;
    case ModeOffsetFollow:
        stepOffsetFollow();
        break;
    case ModeFacing:
        stepFacing();
        break;
    case ModeFixedView:
        stepFixedView();
        break;
    case ModeFixedTarget:
        stepFixedTarget();
        break;
    case ModeAbyss:
        stepAbyss();
        break;
    default:
        break;
    }
}

// The camera is read before the centre moves, so the view still belongs to the old centre and
// `carryCentre` can make up the difference.
uCtrlCamera::View uCtrlCamera::readViewAndCentre() {
    View view;
    getCameraPosTarget(view.mPosition, view.mTarget);
    updateCentre();
    return view;
}

// Adds the centre's movement of this frame, so that walking shifts the view without turning it. It
// needs a fresh `updateCentre` and should run once per frame, as a second call would add the same
// movement again.
void uCtrlCamera::carryCentre(ZeVector3& target) {
    const ZeVector3 carry = mCenterPos - mCenterOld;
    mSightPos = mSightPos + carry;
    target = target + carry;
}

void uCtrlCamera::kickAim() {
    // The kick is given in camera space and weakens as the time runs down. With a time of 10 the
    // shares go 1.0, 0.9 and so on to 0.2, about 5.4 times `mBlowBack` in total. The aim is then
    // put back on its sphere, because the push would change its distance.
    if (mBlowBackTime > 1.0f) {
        const f32 share = mBlowBackTimeMax > 0.0f ? mBlowBackTime / mBlowBackTimeMax : 0.0f;
        mSightPos = mSightPos + transformVector(mBlowBack * share, getCameraMatrix());
        mSightPos = onSphere(mCenterPos, mSightPos, mTgtDist);
        mBlowBackTime -= 1.0f;
    } else {
        mBlowBackTime = 0.0f;
    }
}

// The centre lies between camera and target. With the centre at 0, the target at z 500 and a view
// distance of 400, the camera goes to z -400.
void uCtrlCamera::placeBehind(const ZeVector3& target) {
    writeCamera(mCenterPos + normalize(mCenterPos - target) * getViewDist(), target);
}

// Each frame of the follow mode: the pad turns the aim on its sphere (slower in the scope), within the
// rotation limit and the aim margin, and the camera sits behind the centre opposite the aim.
void uCtrlCamera::stepFollow() {
    // `target` is where the camera looks and `mSightPos` is where the player aims. The two are
    // kept apart so that the aim can move inside a margin before the view turns after it.
    ZeVector3 target = readViewAndCentre().mTarget;
    carryCentre(target);
    kickAim();
    const bool scope = mZoomCtrl.mIsDispScope || mZoomCtrl.mIsSniperMode;
    const f32 s = scope ? 0.8f : 1.0f;
    const f32 zoom = mZoomCtrl.mZoomNow;
    // Dividing by the zoom keeps the aim's speed on the screen even: in the scope at zoom 2 the
    // factor is 0.8 / 2 = 0.4. A zoom of 0 skips the division.
    mSightCtrl.update(getCameraMatrix(), mSightPos, mCenterPos, mTgtDist, zoom != 0.0f ? s / zoom : s);
    if (mRotLimit)
        applyRotLimit();
    const sVelderMain* main = sVelderMain::getInstance();
    if (!(main && (main->mSystemFlag & kNoAimLimit)))
        limitSightMove(target, mSightCtrl.mMargin * mSightCtrl.mMarginScale);
    placeBehind(target);
    // The pad values are used up, so without new input the aim stops turning.
    mSightCtrl.mPadX = 0;
    mSightCtrl.mPadY = 0;
}

void uCtrlCamera::limitSightMove(ZeVector3& point, f32 allowance) const {
    const f32 zoom = mZoomCtrl.mZoomNow;
    // The margin shrinks with the zoom so that it covers the same part of the screen: 60 at zoom 2
    // becomes 30.
    if (zoom != 0.0f)
        allowance /= zoom;
    const ZeVector3 up = normalize(getCameraMatrix().row(1));
    // An aim below the centre, measured along the camera's up axis, pulls the view point down by
    // the same amount before the margin is tested.
    const f32 below = dot(mSightPos - mCenterPos, up);
    if (below < 0.0f) {
        point = point + up * below;
        point = onSphere(mCenterPos, point, mTgtDist);
    }
    const f32 gap = length(point - mSightPos);
    // Moves the point toward the aim until the margin is left: a gap of 100 with 60 allowed moves
    // it by 40. With no allowance it lands on the aim. Going back to the sphere afterwards may
    // change the gap slightly.
    if (gap > allowance) {
        point = allowance > 0.0f ? mSightPos + normalize(point - mSightPos) * allowance : mSightPos;
        point = onSphere(mCenterPos, point, mTgtDist);
    }
}

void uCtrlCamera::updateCentre() {
    // Saved before the new centre is worked out, since `carryCentre` needs the difference of the
    // two.
    mCenterOld = mCenterPos;
    const ZeVector3 base = getModelBase();
    if (!mIsTarskView) {
        mCenterPos = base + mCenterOfs;
        return;
    }
    const auto* character = zeCast<uCharacter>(mpModel);
    if (!character)
        return;
    const bool human = character->mGroup == uCharacter::GroupHuman;
    // The centre is moved along the camera's own side and up axes, so it swings with the view. For
    // a human the 70 units up cancel the 70 taken from the height while the camera is level. For
    // others -200 and 200 cancel, which leaves the level height at the model's base.
    const f32 side = human ? 100.0f : 200.0f;
    const f32 up = human ? 70.0f : 200.0f;
    const f32 height = human ? mCenterOfs.y - 70.0f : -200.0f;
    const ZeMatrix camera = getCameraMatrix();
    mCenterPos =
        base + ZeVector3(mCenterOfs.x, height, mCenterOfs.z) + camera.row(0) * side + camera.row(1) * up;
}

// The camera placed at once behind the model, `pitch` tilted, at the view's distances (or at the set
// start points); the aim and the fire target start on the view line.
void uCtrlCamera::initView(f32 pitch) {
    updateCentre();
    ZeVector3 position;
    ZeVector3 aim;
    if (mInitPos) {
        position = mInitCameraPos;
        aim = mInitCameraTgt;
    } else {
        ZeMatrix orientation = mpModel ? quatToMatrix(mpModel->getQuat()) : ZeMatrix::identity();
        // A model whose forward axis points straight up gives no usable heading, so the unturned
        // orientation takes its place.
        if (orientation.row(2).y >= 0.9999999f)
            orientation = ZeMatrix::identity();
        // A turn about the model's side axis by half-angle sine and cosine. For a model facing z
        // with distances 400 and 500, pitch 0 puts the camera at z -400 and the aim at 500. A
        // pitch of 3.1415927 flips both, to 400 and -500.
        const ZeQuaternion tilt(std::sin(pitch * 0.5f), 0.0f, 0.0f, std::cos(pitch * 0.5f));
        const ZeMatrix turned = quatToMatrix(tilt) * orientation;
        const ZeVector3 forward = turned.row(2);
        position = mCenterPos - forward * mPosDist;
        aim = mCenterPos + forward * mTgtDist;
    }
    mSightPos = aim;
    // No ray has been cast yet from the new place, so the fire target starts on the aim and the
    // old target unit is dropped.
    mFireTgt = aim;
    mpFireUnit = nullptr;
    writeCamera(position, aim);
}

// The centre's height fit moves the centre, the aim and the camera together; then the camera's distance
// is fitted in front of walls.
void uCtrlCamera::adjustPositions() {
    // The fit works on a copy, so that the shift can be measured and given to aim and camera too.
    // The wall fit comes last because it starts from the moved centre.
    ZeVector3 centre = mCenterPos;
    mCenterAdj.adjust(mpModel, centre, mZoomCtrl.mZoomNow, isSniperView());
    const ZeVector3 shift = centre - mCenterPos;
    mCenterPos = centre;
    mSightPos = mSightPos + shift;
    if (mpCam) {
        mpCam->mCameraPos = mpCam->mCameraPos + shift;
        mpCam->mTargetPos = mpCam->mTargetPos + shift;
        mPosAdj.adjust(mpModel, mCenterPos, mpCam->mTargetPos);
    }
}

// After the follow modes' step: the zoom blend sets the field of view, the character fades by nearness,
// the fade's start switches the automatic sniper view on (2) or off (3), the camera distance is fitted, and
// a zoom blend while anything moves asks for a re-aim of the fire point.
void uCtrlCamera::updateZoomAndTrans(bool isTurning) {
    bool zoomed = false;
    // A nonzero `mRno` means a blend is running. The field of view is written just then: a default
    // of 50 at zoom 2 gives 25 degrees.
    if (mZoomCtrl.mRno != 0) {
        mZoomCtrl.advance();
        zoomed = true;
        if (mpCam && mZoomCtrl.mZoomNow != 0.0f)
            mpCam->mFov = mDefaultFov / mZoomCtrl.mZoomNow;
    }
    const u32 result =
        mTransCtrl.update(mpModel, mPosAdj.mAdjustPos, mCenterPos, mZoomCtrl.mIsDispScope,
                          mCenterAdj.mLenCheckMax - mCenterAdj.mLenNow, mCenterAdj.mLenCheckMax);
    // A sniper view or scope the player chose is left alone, and so is a blend in phase 1; the
    // nearness to the camera must not override them.
    if (mZoomCtrl.mRno != 1 && !mZoomCtrl.mIsDispScope && !mZoomCtrl.mIsSniperMode) {
        if (result == 2)
            mZoomCtrl.setAutoSniper(mViewCtrl, mpModel, mPosAdj.mLenNow, true);
        else if (result == 3)
            mZoomCtrl.setAutoSniper(mViewCtrl, mpModel, mPosDist, false);
    }
    // Read after the sniper switch, which may have changed the view's distance.
    mPosDist = getViewDist();
    mPosAdj.apply(mpCam, mCenterPos, mPosDist);
    // The flag was set in an earlier frame, and `move3` has found a new fire target since then.
    // The copy is made here and not when the flag is set, because the target known then belonged
    // to the old view.
    if (mZoomCtrl.mIsAdjustFire) {
        mFireAdjust = mFireTgt;
        mZoomCtrl.mIsAdjustFire = false;
    }
    if (!zoomed || !mpCam)
        return;
    const auto* character = zeCast<uCharacter>(mpModel);
    const bool moved =
        mpModel && character && length(mpModel->getPos() - character->mOldPos) >= mLenMoveModel;
    // While the view itself moves, the old world point no longer fits, so a new one is asked for.
    // Otherwise the aim is put back on its sphere on the line from the camera through the stored
    // point, which holds the shot on the same spot while the zoom blends.
    if (isTurning || mSightCtrl.mPadMoveFlag || mQuakeCtrl.isActive() || moved || mMode == ModeFacing)
        mZoomCtrl.mIsAdjustFire = true;
    else
        mSightCtrl.rayToSphere(mpCam->mCameraPos, mSightPos, mCenterPos, mFireAdjust, mTgtDist);
}

// The camera never rests within `kWaterMargin` of the water surface: it moves to whichever side of the
// surface a sphere of that radius fits.
void uCtrlCamera::keepAboveWater() {
    const cGameAreas* area = cGameAreas::getInstance();
    f32 surface = 0.0f;
    if (!area || !mpCam || !area->getWaterHeight(surface))
        return;
    const ZeVector3 position = mpCam->mCameraPos;
    if (!(std::fabs(position.y - surface) < kWaterMargin))
        return;
    const bool above = position.y >= surface;
    // With the surface at 100 and the camera at 110, height 120 is tried first and 80 is taken if
    // the sphere is blocked there.
    const f32 test = above ? surface + kWaterMargin : surface - kWaterMargin;
    const f32 other = above ? surface - kWaterMargin : surface + kWaterMargin;
    const ZeVector3 at(position.x, test, position.z);
    const f32 height = sphereBlocked(at, at - ZeVector3(0.0f, 1.0f, 0.0f), kWaterMargin) ? other : test;
    // The whole view is shifted by the height difference, so the camera changes height without
    // changing its direction.
    shiftView({0.0f, height - position.y, 0.0f});
}

// Each frame: the fire ray runs along the camera's line through the aim point, from the point of that line
// nearest the fire position, `mFireRange` long; its owner is the followed model, which it ignores.
void uCtrlCamera::updateFireRay() {
    cHitTree::Node* node = mHit.getNode(0);
    if (!node || !mpCam)
        return;
    const ZeVector3 c = mpCam->mCameraPos;
    const ZeVector3 line = mSightPos - c;
    const f32 lineSq = lengthSq(line);
    // The share of the line nearest the fire position, held within 0 and 1. Camera at 0, aim at z
    // 500 and fire position at x 30, z 120 give 0.24, so the ray starts at z 120. Things between
    // the camera and that point are therefore not hit.
    f32 t = lineSq > 0.0f ? dot(mFirePos - c, line) / lineSq : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const ZeVector3 start = c + line * t;
    const ZeVector3 dir = normalize(line);
    node->setPoint(0, start);
    node->setPoint(1, start + dir * mFireRange);
    node->setAtckVec(dir);
    // Without a model the camera itself is the owner, so the node doesn't keep a pointer to a
    // model that has gone.
    node->mpUnit = mpModel ? static_cast<cUnit*>(mpModel) : static_cast<cUnit*>(this);
    mHit.update();
}

void uCtrlCamera::updateFireTarget() {
    // Without a hit the target is the aim point, so a re-aim keeps the aim where it is.
    mFireTgt = mSightPos;
    // Both results are cleared first, so a frame without a hit doesn't keep the last unit or
    // script number.
    mFireHitScr = 0;
    mpFireUnit = nullptr;
    const cHitTree::Node* node = mHit.getNode(0);
    const cAtckParam* block = node ? node->getAtckParam() : nullptr;
    if (!node || !node->mResult || !block || !block->mpDmgNode)
        return;
    const cHitTree::Node* partner = block->mpDmgNode;
    // Script geometry has its own number and target point and is handled before units. A partner
    // whose unit has gone since the contact falls through to the point taken from its shape.
    if (partner->mIsScript) {
        mFireHitScr = partner->mScriptNo;
        mFireTgt = partner->mScriptTgt;
        return;
    }
    if (partner->mpUnit && isLive(partner->mpUnit)) {
        mpFireUnit = partner->mpUnit;
        mFireTgt = block->mPos;
        return;
    }
    partner->getShapeEnds(nullptr, &mFireTgt);
}

// Each frame: the environment map found on its line once, then off for type 0, centred on the followed
// model's offset for type 2 or at the camera in the joint's space for type 1 (online play).
void uCtrlCamera::updateEnvMap() {
    // The search repeats each frame until a living map is found. `dropDead` clears the pointer
    // when the map goes, which starts the search again.
    if (!mpEnvMap) {
        const sUnit* units = sUnit::spInstance;
        for (cUnit* unit = units ? units->getLine(kEnvMapLine).getTop() : nullptr; unit;
             unit = unit->getNext()) {
            if (auto* map = zeCast<uEnvMap>(unit); map && unit->getState() == cUnit::StateAlive) {
                mpEnvMap = map;
                break;
            }
        }
    }
    if (!mpEnvMap)
        return;
    if (mEnvMapType == 0) {
        mpEnvMap->mIsNotUse = 1;
        return;
    }
    // Other type values leave the map as it is.
    if (mEnvMapType != 1 && mEnvMapType != 2)
        return;
    mpEnvMap->mIsNotUse = 0;
    // The map hangs on the model or its joint, so the centre set below is in that parent's space.
    mpEnvMap->mpParent = mpModel;
    mpEnvMap->mParentNo = mJntNo;
    if (mEnvMapType == 2) {
        mpEnvMap->mCenterPos = mCenterOfs;
        return;
    }
    // The parent's transform is undone here, so that the map ends up at the camera's world
    // position although it hangs on the model. Without a model the matrix stays identity and the
    // world position is used directly.
    ZeMatrix joint = ZeMatrix::identity();
    if (mpModel) {
        if (mJntNo != 255 && mpModel->getJoint(mJntNo))
            mpModel->getJointMatrix(joint, mJntNo);
        else
            joint = mpModel->getOwnWorldMatrix();
    }
    mpEnvMap->mCenterPos = mpCam ? transformPoint(mpCam->mCameraPos, inverse(joint)) : ZeVector3();
}
