// The procedural wing beats of the model-08 creature.
#include "GameShared.h"
#include "ZeProperty.h"
#include "uGh08.h"

#include <cmath>

constinit ZeClassRecord<uGh08::WingFlap> uGh08::WingFlap::sClassRecord{"uGh08::WingFlap", &ZeClassInfo::top(),
                                                                       ZeHeapSlot::Unit, 0, 0};
static const ZeClassRegistration sWingFlapRegistration{uGh08::WingFlap::sClassRecord};

namespace {

using WingFlap = uGh08::WingFlap;

constexpr f32 kToDeg = 57.295776f;

// One flap's joint chain and swing. mStart to mEnd is an inclusive joint range, mRate the starting
// phase and mRateAdd the phase gained per unit of frame step.
struct FlapSetup {
    u32 mStart;
    u32 mEnd;
    f32 mRadY;  // degrees, as the phases and limits
    f32 mRadMin;
    f32 mRadMax;
    f32 mRate;
    f32 mRateAdd;
};

// Three flaps a side, 120 degrees apart in phase, the right side mirroring the left.
constexpr FlapSetup kFlaps[uGh08::kWingFlapNum] = {
    {28, 31, -20.0f, -45.0f, 15.0f, -90.0f, 174.0f}, {36, 39, 0.0f, -45.0f, 15.0f, 30.0f, 174.0f},
    {44, 47, 20.0f, -45.0f, 15.0f, 150.0f, 174.0f},  {32, 35, 20.0f, -15.0f, 45.0f, -30.0f, -174.0f},
    {40, 43, 0.0f, -15.0f, 45.0f, -150.0f, -174.0f}, {48, 51, -20.0f, -15.0f, 45.0f, -270.0f, -174.0f},
};

}  // namespace

// The angles are stored in radians but exposed in degrees through accessors. The rate accessors
// convert through mRadMin and mRadMax, so the limits must be set before the rates.
void uGh08::WingFlap::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mIsInit", P::TypeBool, 0, this, &mIsInit));
    list.add(P("mStartJntNo", P::TypeU32, 0, this, &mStartJntNo));
    list.add(P("mEndJntNo", P::TypeU32, 0, this, &mEndJntNo));
    list.add(P("mRadY", P::TypeF32, 0, this, zePropertyGetter<&WingFlap::getRadYDeg>,
               zePropertySetter<&WingFlap::setRadYDeg>));
    list.add(P("mRadMin", P::TypeF32, 0, this, zePropertyGetter<&WingFlap::getRadMinDeg>,
               zePropertySetter<&WingFlap::setRadMinDeg>));
    list.add(P("mRadMax", P::TypeF32, 0, this, zePropertyGetter<&WingFlap::getRadMaxDeg>,
               zePropertySetter<&WingFlap::setRadMaxDeg>));
    list.add(P("mRateInit", P::TypeF32, 0, this, zePropertyGetter<&WingFlap::getRateInitDeg>,
               zePropertySetter<&WingFlap::setRateInitDeg>));
    list.add(P("mRateAdd", P::TypeF32, 0, this, zePropertyGetter<&WingFlap::getRateAddDeg>,
               zePropertySetter<&WingFlap::setRateAddDeg>));
    list.add(P("mRateNow", P::TypeF32, 0, this, zePropertyGetter<&WingFlap::getRateNowDeg>,
               zePropertySetter<&WingFlap::setRateNowDeg>));
}

// An index out of range leaves the object as it was; if it was never set up, mIsInit keeps update
// idle.
void uGh08::WingFlap::setup(u32 flap) {
    if (flap >= kWingFlapNum)
        return;
    const FlapSetup& f = kFlaps[flap];
    mStartJntNo = f.mStart;
    mEndJntNo = f.mEnd;
    mRadY = f.mRadY * kDegree;
    mRadMin = f.mRadMin * kDegree;
    mRadMax = f.mRadMax * kDegree;
    mRateInit = mRateNow = f.mRate * kDegree;
    mRateAdd = f.mRateAdd * kDegree;
    mIsInit = true;
}

u32 uGh08::WingFlap::getEndJoint(u32 flap) { return flap < kWingFlapNum ? kFlaps[flap].mEnd : 0; }

// Maps the phase to an angle through a cosine, so the wing eases at both ends. With limits -45 and
// 15 degrees, phase 0 gives 15, a quarter turn -15 and a half turn -45.
f32 uGh08::WingFlap::getAngle(f32 phase) const {
    return mRadMin + (std::cos(phase) + 1.0f) * 0.5f * (mRadMax - mRadMin);
}

void uGh08::WingFlap::update(uModel& owner) {
    if (!mIsInit)
        return;
    // The phase is wrapped into -pi to pi, which leaves the cosine unchanged and keeps the value
    // small. From 150 degrees, a step of 174 gives 324, wrapped to -36.
    mRateNow += mRateAdd * frameStep();
    while (mRateNow > kZePi)
        mRateNow -= kTwoPi;
    while (mRateNow < -kZePi)
        mRateNow += kTwoPi;
    if (owner.getJointNum() == 0)
        return;
    ZeMatrix rotation = ZeMatrix::identity();
    // The Y angle is the flap's fixed spread; only the Z angle beats.
    rotation.setRotationXYZ(ZeVector3(0.0f, mRadY, getAngle(mRateNow)));
    if (uModel::Joint* joint = owner.getJoint(mStartJntNo))
        joint->mQuat = matrixToQuat(rotation);
    // The rest of the chain gets no rotation of its own, so the flap moves as one stiff piece from
    // its first joint.
    for (u32 n = mStartJntNo + 1; n <= mEndJntNo; ++n) {
        if (uModel::Joint* joint = owner.getJoint(n))
            joint->mQuat = ZeQuaternion::identity();
    }
}

f32 uGh08::WingFlap::phaseOf(f32 degrees) const {
    const f32 range = mRadMax - mRadMin;
    // Equal limits would divide by zero, so they give phase 0.
    return range != 0.0f ? (degrees * kDegree - mRadMin) / range * kTwoPi - kZePi : 0.0f;
}

f32 uGh08::WingFlap::getRadYDeg() const { return mRadY * kToDeg; }
void uGh08::WingFlap::setRadYDeg(f32 degrees) { mRadY = degrees * kDegree; }
f32 uGh08::WingFlap::getRadMinDeg() const { return mRadMin * kToDeg; }
void uGh08::WingFlap::setRadMinDeg(f32 degrees) { mRadMin = degrees * kDegree; }
f32 uGh08::WingFlap::getRadMaxDeg() const { return mRadMax * kToDeg; }
void uGh08::WingFlap::setRadMaxDeg(f32 degrees) { mRadMax = degrees * kDegree; }
f32 uGh08::WingFlap::getRateInitDeg() const { return getAngle(mRateInit) * kToDeg; }
void uGh08::WingFlap::setRateInitDeg(f32 degrees) { mRateInit = phaseOf(degrees); }
f32 uGh08::WingFlap::getRateNowDeg() const { return getAngle(mRateNow) * kToDeg; }
void uGh08::WingFlap::setRateNowDeg(f32 degrees) { mRateNow = phaseOf(degrees); }

// Expresses the phase speed as a share of the swing, a full turn counting as the whole range. A
// range of 60 degrees and 174 degrees of phase give 29.
f32 uGh08::WingFlap::getRateAddDeg() const { return (mRadMax - mRadMin) * mRateAdd / kTwoPi * kToDeg; }

// The inverse of getRateAddDeg: 29 degrees over a range of 60 gives 174 degrees of phase. Equal
// limits stop the beat instead of dividing by zero.
void uGh08::WingFlap::setRateAddDeg(f32 degrees) {
    const f32 range = mRadMax - mRadMin;
    mRateAdd = range != 0.0f ? degrees * kDegree / range * kTwoPi : 0.0f;
}
