/*
 * Shows a small model at a joint of its owner, parented there on construction. update ends the
 * object once the owner is gone, and otherwise shows or hides it from the owner's routine state.
 */
#include "uOmC003.h"
#include "GameShared.h"

#include "ObjectFiles.h"
#include "cResMan.h"

uOmC003::uOmC003() {
    mpResMan = &sResMan;
    mUCharFlag1 &= ~Flag1Alive;
    mGroup = GroupObject;
    // Both bytes are cut from kClassId: 0x06C00300 gives id 0xC0 and type 0x03.
    mId = u8(kClassId >> 16);
    mType = u8(kClassId >> 8);
    mKind = 0;
}

uOmC003::uOmC003(uCharacter* owner, s32 joint) : uOmC003() {
    mpOwner = owner;
    setParent(owner);
    setParentNo(joint);
}

uOmC003::~uOmC003() {
    if (mpOwner)
        mpOwner->forgetCompanion(this);
    releaseHeldSet(sResMan);
}

bool uOmC003::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this);
}

void uOmC003::initRoutine() {
    uOm::initRoutine();
    setPos(kLocalPos);
    setScale(ZeVector3(1.0f, 1.0f, 1.0f));
    setQuat(kLocalQuat);
    constexpr u8 kDrawBit5 = 0x20;
    mDrawPassReq &= u8(~kDrawBit5);
    setTransMode(u8(getTransMode() & ~kDrawBit5));
}

void uOmC003::update() {
    uOmEtc::update();
    // Clearing the pointer here keeps the destructor from calling forgetCompanion on an owner that
    // is no longer live.
    if (mpOwner && !isLive(mpOwner))
        mpOwner = nullptr;
    if (!mpOwner) {
        kill();
        return;
    }
    // The local human's marker shows while it dies.
    if (mpOwner->mControlStatus == ControlPlayer && mpOwner->mGroup == GroupHuman)
        setTrans(mpOwner->mRno0 == RoutineUpdate && mpOwner->mRno1 == ModeDie);
}

bool uOmC003::requestResources() {
    return sResMan.create(0) && sResMan.setModel(cObjectFiles::kCompanionModel);
}

void uOmC003::releaseResources() { sResMan.release(); }
