#include "uWp40.h"

#include "GameShared.h"
#include "ZeProperty.h"
#include "sCollision.h"
#include "sVelderMain.h"

#include <cmath>

ZE_CLASS_DEFINE_EX(uWp40, uWeapon, Unit, 0x04400000, 0)

namespace {

constexpr cWeaponParam kWp40Standard = {16, 0,  10, 1, "RG-Anchor", 0, 1, 3, 1500.0f, 6.0f, 5000, 5000, 0, -1,
                                        -1, -1, 0,  0, 0,           0, 0, 3, 0,       0,    0,    0,    0};
constexpr f32 kDirEpsilon = 1.1920929e-7f;

/// The rotation whose angles about x, y and z are the components of `d`, in radians.
ZeQuaternion wp40RotationOf(const ZeVector3& d) {
    const f32 sx = std::sin(d.x * 0.5f), cx = std::cos(d.x * 0.5f);
    const f32 sy = std::sin(d.y * 0.5f), cy = std::cos(d.y * 0.5f);
    const f32 sz = std::sin(d.z * 0.5f), cz = std::cos(d.z * 0.5f);
    return ZeQuaternion(cz * cy * sx - sz * sy * cx, cz * sy * cx + sz * cy * sx, sz * cy * cx - cz * sy * sx,
                        cz * cy * cx + sz * sy * sx);
}

}  // namespace

const cWeaponParam uWp40::kParam[cWeaponParam::RecordNum] = {
    kWp40Standard, kWp40Standard, kWp40Standard, kWp40Standard, kWp40Standard,
};

uWp40::uWp40() { setParamTable(kParam); }

uWp40::~uWp40() {
    stopClassSounds();
    mMomentFlag |= kMomentSetReleased;  // it binds nothing, so it holds no load of the shared set
}

void uWp40::registerProperties(ZePropertyList& list) {
    uWeapon::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mpOya", P::TypeClassRef, 0, this, zePropertyGetter<&uWp40::getOya>,
               zePropertySetter<&uWp40::setOya>));
    list.add(P("mLength", P::TypeF32, 0, this, &mLength));
}

// Hangs the anchor on its parent's joint `mParentNo`; its own joints start at rest.
void uWp40::setOya(cUnit* oya) {
    mpOya = oya;
    const auto* model = zeCast<uModel>(oya);
    mpParentJoint =
        model && (mParentNo & 0xFF) != kNoJoint ? model->getJoint(u32(mParentNo) & 0xFF) : nullptr;
    Joint* joints = getJoints();
    for (u32 j = 0; j < getJointNum(); ++j) {
        Joint* joint = &joints[j];
        joint->mTrans = ZeVector3();
        joint->mQuat = ZeQuaternion::identity();
        joint->mScale = ZeVector3(1.0f, 1.0f, 1.0f);
    }
}

void uWp40::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag0 &= ~Flag0ForceRequest;
    setTrans(false);
    mUCharFlag1 &= ~Flag1Alive;
    mActNo = 0;
    mActReqNo = 0;
    if (cUnit* parent = getParent())
        setOya(parent);
    else
        mpParentJoint = nullptr;
    mLength = 0.0f;
}

// Hangs on its parent's joint, flies out on its cable, and when pulled back hangs hidden again.
void uWp40::update() {
    applyActionRequest();
    switch (mRno2) {
    case ActHang:
        if (mpParentJoint) {
            setPos(mpParentJoint->mWorldMat.translation());
            setQuat(mpParentJoint->mQuat);
        }
        break;
    case ActFly:
        updateFlight();
        break;
    case ActRetract:
        mStatus &= ~kStatusStuck;
        requestAction(ModeAction, ActBack);
        break;
    case ActBack:
        requestAction(ModeAction, ActHang);
        mStatus &= ~(kStatusFlying | kStatusStuck);
        setTrans(false);
        break;
    default:
        break;
    }
}

void uWp40::updateFlight() {
    if (mRno3 == 0) {
        mStatus |= kStatusFlying;
        setTrans(true);
        mRno3 = 1;
        ZeVector3 d = mTargetPos - getPos();
        const f32 len = length(d);
        if (len >= kDirEpsilon)
            d = d * (1.0f / len);
        setQuat(wp40RotationOf(d));
        mSpd = d * kFlySpeed;
        return;
    }
    // The character pipeline moves no weapon but the one of id 0, so the anchor flies itself.
    setPos(getPos() + mSpd * frameStep());
    if (!mpParentJoint)
        return;
    const ZeVector3 root = mpParentJoint->mWorldMat.translation();
    mLength = length(getPos() - root);
    if (mLength > mMaxLength)
        requestAction(ModeAction, ActRetract);
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 hit;
    const u32 kind = collision ? collision->checkSegment(ZeLineSegment(root, getPos()), &hit, nullptr,
                                                         nullptr, 0, kCableMask)
                               : 0;
    if (kind == 1 || kind == 2 || kind == 4 || kind == 8) {
        requestAction(ModeAction, ActStick);
        mStatus = (mStatus & ~kStatusFlying) | kStatusStuck;
        setSpd(ZeVector3());
        setPos(hit);
    }
}

void uWp40::updateLocalMatrix() { uCoord::updateLocalMatrix(); }

// Placed in world space by itself: its joints chain from its own matrix, not from a parent.
void uWp40::updateWorldMatrix() {
    mWorldMatrix = mLocalMatrix;
    Joint* joints = getJoints();
    for (u32 j = 0; j < getJointNum(); ++j) {
        Joint* joint = &joints[j];
        ZeMatrix local;
        joint->getMatrix(local);
        const Joint* parent = joint->mParent < getJointNum() ? &joints[joint->mParent] : nullptr;
        joint->mWorldMat = local * (parent ? parent->mWorldMat : mWorldMatrix);
    }
}
