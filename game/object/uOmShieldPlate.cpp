/*
 * Arranges sixteen plates in a tilted circle around a joint of a master character, either as a
 * guard shield that closes in or as a ring that keeps spinning. User word 0 gives the tilt and
 * user word 1 the type, so both must be set before the model is bound and the object initialised.
 * update() only advances the angle, radius and state; afterTransform() turns those into plate
 * matrices. The master is not owned and may go away first, so its pointer is dropped once it is no
 * longer live, and the object ends itself without one.
 */
#include "uOmShieldPlate.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "ZeProperty.h"
#include "cResMan.h"
#include "rModel.h"
#include "sVelderEffect.h"
#include "uFighter.h"

#include <cmath>

namespace {

constexpr u32 kShieldEffect = 0x6000039;
constexpr u32 kPlateEffect = 0x6000049;
constexpr u32 kRingEffect = 0x6000048;
constexpr u32 kOmShieldPlateEffectNum = 3;
constexpr f32 kPlateStep = 22.0f;  // degrees between plates
constexpr u32 kRingSlot = 0;
constexpr u32 kShieldSlot = 1;

// One subtraction is enough for angles below 720. With mRotY below 360, the last plate adds 15 *
// 22 = 330 and stays under 690.
f32 wrapDegrees(f32 angle) { return angle >= 360.0f ? angle - 360.0f : angle; }

}  // namespace

uOmShieldPlate::uOmShieldPlate() {
    mpResMan = &sResMan;
    mUCharFlag0 |= Flag0NoCull;
    mUCharFlag1 = (mUCharFlag1 | Flag1AreaOverForceOff) & ~Flag1Alive;
}

uOmShieldPlate::~uOmShieldPlate() { releaseHeldSet(sResMan); }

void uOmShieldPlate::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    beginMemberPages(list, "uOmShieldPlate", "uOmShieldPlate Param");
    list.add(P("mId", P::TypeU8, 0, this, &mPlateNo));
    list.add(P("mMode", P::TypeU8, 0, this, &mMode));
    list.add(P("mIsChangeModeReq", P::TypeBool, 0, this, &mIsChangeModeReq));
    list.add(P("mIsChangeModeEnd", P::TypeBool, 0, this, &mIsChangeModeEnd));
    list.add(P("mIsEfc", P::TypeBool, 0, this, &mIsEfc));
    list.add(P("mRotY", P::TypeF32, 0, this, &mRotY));
    list.add(P("mLength", P::TypeF32, 0, this, &mLength));
    list.add(P("mpMaster", P::TypeClassRef, 0, this, &mpMaster));
    list.add(P("mChain", P::TypeClass, 0, this, &mChain));
    endMemberPages(list, &sResMan);
}

bool uOmShieldPlate::requestResources() {
    constexpr const char* kModels[] = {"model\\om\\om0004\\om0004", "model\\om\\om0015\\om0015",
                                       "model\\om\\om0016\\om0016", "model\\om\\om0017\\om0017",
                                       "model\\om\\om0018\\om0018"};
    constexpr u32 kEffects[kOmShieldPlateEffectNum] = {kShieldEffect, kPlateEffect, kRingEffect};
    constexpr auto list = packEffectIds(kEffects);
    // The five slots match the five entries of kModels, so this count and the loop bound below
    // change together with that array.
    if (!sResMan.create(5))
        return false;
    for (u32 slot = 0; slot < 5; ++slot) {
        if (!sResMan.setOther(slot, &rModel::sClassRecord, kModels[slot]))
            return false;
    }
    return sResMan.setEffectList(list.data(), list.size());
}

void uOmShieldPlate::releaseResources() { sResMan.release(); }

bool uOmShieldPlate::bindResources() {
    // An unknown type is refused before the set is requested, so it never takes a hold.
    const u32 type = getUserWork(1);
    if (type > TypeRing)
        return false;
    return requestHeldSet(sResMan, requestResources) &&
           sResMan.applyOtherModel(this, type == TypeShield ? kShieldSlot : kRingSlot);
}

void uOmShieldPlate::start() {
    // update() and afterTransform() test the master only for null. This check and the one in
    // updateCollision() are what turn a dead master into null for them.
    if (!isLive(mpMaster))
        mpMaster = nullptr;
    uCharacter::start();
}

void uOmShieldPlate::updateCollision() {
    if (!isLive(mpMaster))
        mpMaster = nullptr;
    uCharacter::updateCollision();
}

void uOmShieldPlate::initRoutine() {
    uOm::initRoutine();
    mPlateNo = u8(getUserWork(0));
    mRno0 = RoutineUpdate;
    setJumpRno4();
    mScrAdj.mSleep = true;
    mObjAdj.mSleep = true;
    // The ring shows parts 0, 4, 8 and 12, the same numbers as the joints that get its effects in
    // startEffects(). Its start angle moves 60 degrees per plate number, so number 2 starts at
    // 120.
    if (getUserWork(1) == TypeRing) {
        for (u32 part = 0; part < kPlateNum; ++part)
            setPartsDisp(part, part % 4 == 0);
        mRotY = f32(mPlateNo) * 60.0f;
    }
    startEffects();
}

void uOmShieldPlate::attachTo(u32 id, u32 joint, u32 option) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind6(id, nullptr, nullptr, this, joint, option, 0, kEffectLine, 0);
}

void uOmShieldPlate::startEffects() {
    if (getUserWork(1) == TypeShield) {
        attachTo(kShieldEffect, 2, 0);
        setSynchroFlag(2);
    } else if (getUserWork(1) == TypeRing) {
        for (u32 joint : {0u, 4u, 8u, 12u})
            attachTo(kRingEffect, joint, 4);
        setSynchroFlag(4);
    }
    // Keeps keepEffects() from attaching the effects again on the following updates.
    mIsEfc = true;
}

void uOmShieldPlate::keepEffects() {
    if (!mIsEfc)
        startEffects();
    // The shield has 2 only while it is up. The ring's own steps leave mMode at 0, so it keeps the
    // 4 that startEffects() gave it.
    setSynchroFlag(mMode == 1 ? 2 : 4);
}

void uOmShieldPlate::update() {
    // In demo mode nothing advances, and even a missing master doesn't end the object here.
    if (mDemoMode)
        return;
    if (!mpMaster) {
        end();
        return;
    }
    if (getUserWork(1) == TypeRing) {
        setTrans(true);
        mIsHidden = 0;
        updateRing();
        keepEffects();
    } else if (getUserWork(1) == TypeShield) {
        updateShield();
    }
}

// The game speed is added as degrees, so at a speed of 1 a full turn takes 360 updates.
void uOmShieldPlate::spin() { mRotY = wrapDegrees(mRotY + om86::gameSpeed()); }

void uOmShieldPlate::updateRing() {
    spin();
    // Radius and parent are set on the first step only; afterwards just the angle changes.
    if (mRno1 == 0) {
        mLength = kRingLength;
        setParent(mpMaster, kMasterJoint);
        mRno1 = 1;
    }
}

// The shield is up while its fighter guards: a new guard restarts the closing once the last change has
// ended; without a guard it hides at once.
void uOmShieldPlate::updateShield() {
    const bool asks = zeCast<uFighter>(mpMaster) && mpMaster->isGuarding();
    // Dropping the guard sets the end flag and cancels a waiting request, which lets the next
    // guard start from mode 0. A master that isn't a uFighter counts as not guarding.
    if (!asks) {
        mMode = 0;
        mIsChangeModeEnd = true;
        mIsChangeModeReq = false;
    } else if (mMode == 0) {
        if (mIsChangeModeEnd) {
            mMode = 1;
            // Zero is StateStart, so updateShieldMotion() below sets the open radius and the
            // parent in this same update.
            mRno1 = mRno2 = mRno3 = 0;
            mIsChangeModeEnd = false;
        } else {
            mIsChangeModeReq = true;
        }
    }
    if (mMode != 0) {
        setTrans(true);
        mIsHidden = 0;
        updateShieldMotion();
    } else {
        setTrans(false);
        mIsHidden = 1;
    }
    keepEffects();
}

// The plates start open on the master's joint, close in to `kClosedLength`, stay closed until a change
// request, open out again and then report the change done.
void uOmShieldPlate::updateShieldMotion() {
    spin();
    switch (mRno1) {
    case StateStart:
        mLength = kOpenLength;
        setParent(mpMaster, kMasterJoint);
        mRno1 = StateClosing;
        break;
    case StateClosing:
        // The test is strict: 35 steps of 100 take 5000 to exactly 1500, and the 36th gives 1400,
        // which is put back to 1500 and ends the closing.
        mLength -= kLengthStep;
        if (mLength < kClosedLength) {
            mLength = kClosedLength;
            mRno1 = StateClosed;
        }
        break;
    case StateClosed:
        if (mIsChangeModeReq) {
            mIsChangeModeReq = false;
            mIsChangeModeEnd = false;
            mRno1 = StateOpening;
        }
        break;
    case StateOpening:
        mLength += kLengthStep;
        if (mLength > kOpenLength)
            mRno1 = StateOpen;
        break;
    default:
        mIsChangeModeEnd = true;
        break;
    }
}

void uOmShieldPlate::onDie() {
    uCharacter::onDie();
    kill();
}

// Places the sixteen plates on a circle of `mLength` about the master's joint, the circle tilted by 30
// degrees per `mPlateNo` and turned by `mRotY`, each plate facing the centre.
void uOmShieldPlate::afterTransform() {
    const u32 type = getUserWork(1);
    // A shield that is down is hidden, so its plates are not placed until mMode is 1 again.
    if (!mpMaster || type > TypeRing || (type == TypeShield && mMode != 1))
        return;
    ZeVector3 centre;
    mpMaster->getJointWorldPos(centre, kMasterJoint);
    // Number 0 gives a flat circle in the XZ plane; number 3 tilts it by 90 degrees into the YZ
    // plane.
    const f32 tilt = f32(mPlateNo) * 30.0f * kDegree;
    for (u32 k = 0; k < kPlateNum; ++k) {
        Joint* joint = getJoint(k);
        if (!joint)
            continue;
        const f32 a = wrapDegrees(kPlateStep * f32(k) + mRotY) * kDegree;
        const ZeVector3 offset =
            ZeVector3(std::sin(a) * std::cos(tilt), std::sin(a) * std::sin(tilt), std::cos(a)) * mLength;
        const ZeVector3 at = getPos() + centre + offset;
        ZeVector3 inward = centre - at;
        ZeVector3 up(0.0f, 1.0f, 0.0f);
        ZeMatrix world;
        makeBasisFromAxes(world, inward, up);
        world.setRow(3, at, 1.0f);
        // Written straight into the joint's world matrix, so the bounds have to be updated after
        // the loop, when the plates are in their new places.
        joint->mWorldMat = world;
    }
    updateBounds();
}
