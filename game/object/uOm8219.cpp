#include "uOm8219.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cObjAdjTree.h"
#include "cResMan.h"
#include "sCollision.h"
#include "sScrEditData.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <cmath>

OM86_MEMBER_DEFINE(8219, uOm86XX)
OM86_MEMBER_DEFINE(821a, uOm86XX)
OM86_MEMBER_DEFINE(821b, uOm86XX)
OM86_MEMBER_DEFINE(821c, uOm86XX)
cResMan uOm8219::sResMan;
cResMan uOm821b::sResMan;
cResMan uOm821c::sResMan;

namespace {

constexpr uOmInitParam kOm8219InitParam = {20000, 0, 0, 0, 21, 5};
constexpr const char* kOm8219Model = "model\\om\\om8219\\om8219";
constexpr const char* kOm8219SoftMetal = "MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL";
constexpr u32 kOm8219SoftMetalTable = 21;
constexpr s32 kOm8219LoopSound = 12;
constexpr s32 kArrivalSound = 13;
constexpr f32 kStep = 5.0f;
constexpr u32 kFlag0Lift = 1u << 30;
constexpr u32 kEventWord5 = 5;
constexpr u32 kEventWord7 = 7;
constexpr u32 kSystemParked = sVelderMain::SystemDemoFadeIn;
constexpr u32 kRiderEntry8219 = 1;
constexpr u32 kRiderEntry821b = 0;
constexpr u32 kRiderEntry821c = 2;
constexpr u32 kCollisionEntry = 2;
constexpr s8 kWorldFrame = -2;  // node joint 254: the identity frame
const ZeVector3 kAt8219{19180.0f, 0.0f, -47900.0f};
const ZeVector3 kAt821b{16180.0f, -10190.0f, 19720.0f};
const ZeVector3 kAt821c{7557.0f, 56.0f, -47955.0f};

bool requestLift(cResMan& set, u32 otherNum, const char* collision, const char* bank) {
    return set.create(otherNum) && set.setModel(kOm8219Model) && set.setObjAdj(collision) &&
           set.setHit(collision) && set.setSe(bank, 0) && set.setOtherSe(0, kOm8219SoftMetal);
}

bool bindLift(uOm86XX& lift, cResMan& set) {
    return lift.applyBodySet(set) && set.registerOtherSe(0, &lift, kOm8219SoftMetalTable);
}

void setupLift(uOm86XX& lift, cResMan& set, u32 id) {
    lift.mpResMan = &set;
    lift.mScrAdj.setup(5.0f, 5.0f, ZeVector3(), kScrAdjAttribute, 1);
    lift.mGITK = id;
}

void startLift(uOm86XX& lift, const ZeVector3& at) {
    lift.mRno0 = uCharacter::RoutineUpdate;
    lift.uOm::initRoutine();
    lift.setInitParam(&kOm8219InitParam);
    lift.setJumpRno4();
    lift.setPos(at);
    lift.mOldPos = at;
    lift.mInitPos = at;
}

/// Whether the local player's character exists; `isNear` when within `range` horizontally.
bool om8219LocalCharacter(const uOm86XX& lift, f32 range, bool& isNear) {
    const uCharacter* character = OmShared::localCharacter();
    if (!character)
        return false;
    const ZeVector3 d = character->getPos() - lift.getPos();
    isNear = std::sqrt(d.x * d.x + d.z * d.z) < range;
    return true;
}

rSoundRequest* om8219Bank(const uOm86XX& lift) {
    return lift.mpResMan ? lift.mpResMan->getSound(0) : nullptr;
}

void startLoop(uOm86XX& lift) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = om8219Bank(lift); sound && request) {
        sound->playSeJoint(request, kOm8219LoopSound, &lift, &lift, -1, &lift, 0);
        sound->setSeParam14(request, kOm8219LoopSound, &lift, 0.0f, 0);
    }
}

void stopLoop(uOm86XX& lift) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = om8219Bank(lift); sound && request)
        sound->stopSe(request, kOm8219LoopSound, &lift);
}

void arrive(uOm86XX& lift) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = om8219Bank(lift); sound && request)
        sound->playSeAt(request, kArrivalSound, &lift, lift.getPos(), &lift, 0);
}

/// The stage edit data's unit of `entry` moved onto the lift; a missing one is skipped.
void followRider(uOm86XX& lift, cUnit*& rider, u32 entry) {
    const sScrEditData* edit = sScrEditData::spInstance;
    rider = edit ? edit->mpEditData[entry] : nullptr;
    if (auto* coord = zeCast<uCoord>(rider))
        coord->setPos(lift.getPos());
}

/// The collision list of the stage edit data's collision entry `entry`; null without one.
sCollision::List* collisionEntry(u32 entry) {
    const sScrEditData* edit = sScrEditData::spInstance;
    sCollision* collision = sCollision::spInstance;
    const rCollision* resource = edit ? edit->mpEditCollision[entry] : nullptr;
    if (!resource || !collision)
        return nullptr;
    for (u32 i = 0; i < collision->getListNum(); ++i) {
        if (collision->getList(i).getResource() == resource)
            return &collision->getList(i);
    }
    return nullptr;
}

/// One lift step of the two stage lifts: `mRno3` 0 bottom, 1 moving, 2 top. The bottom is reached at 0 or
/// below, or below 0 only when `isStrictBottom`.
void stepLift(uOm86XX& lift, f32& offset, bool isNear, f32 step, f32 top, bool isStrictBottom, u8* loopSe) {
    const auto start = [&] {
        startLoop(lift);
        if (loopSe)
            *loopSe = 1;
    };
    const auto stop = [&] {
        stopLoop(lift);
        if (loopSe)
            *loopSe = 0;
    };
    if (isNear) {
        if (lift.mRno3 == 0) {
            start();
            lift.mRno3 = 1;
        } else if (lift.mRno3 == 1) {
            offset += step;
            if (offset > top) {
                offset = top;
                stop();
                arrive(lift);
                lift.mRno3 = 2;
            }
        }
    } else if (lift.mRno3 == 1) {
        offset -= step;
        if (isStrictBottom ? offset < 0.0f : offset <= 0.0f) {
            offset = 0.0f;
            stop();
            arrive(lift);
            lift.mRno3 = 0;
        }
    } else if (lift.mRno3 == 2) {
        start();
        lift.mRno3 = 1;
    }
    ZeVector3 at = lift.getPos();
    at.y = lift.mInitPos.y + offset;
    lift.setPos(at);
}

}  // namespace

// uOm8219.

uOm8219::uOm8219() { setupLift(*this, sResMan, sClassRecord.getId()); }

uOm8219::~uOm8219() { releaseHeldSet(sResMan); }

bool uOm8219::requestResources() {
    return requestLift(sResMan, 1, "collision\\om\\om8219\\om8219", "OM\\OM_8219\\OM_8219");
}

bool uOm8219::bindResources() {
    return requestHeldSet(sResMan, requestResources) && bindLift(*this, sResMan);
}

void uOm8219::initRoutine() {
    startLift(*this, kAt8219);
    mUCharFlag0 |= kFlag0Lift;
}

// On its stage the lift places its rider, then rises while the local character is near and sinks back
// once it leaves; on the end stage it stops its sound and ends.
void uOm8219::update() {
    const u32 stage = OmShared::stageNumber();
    if (stage == kEndStage) {
        stopLoop(*this);
        end();
    }
    if (mRno2 == 0) {
        if (stage == kStage) {
            followRider(*this, mpRider, kRiderEntry8219);
            mRno2 = 1;
            mRno3 = 0;
            mLiftOffset = 0.0f;
        }
        return;
    }
    if (mRno2 != 1)
        return;
    bool isNear = false;
    if (om8219LocalCharacter(*this, kRange, isNear))
        stepLift(*this, mLiftOffset, isNear, kStep * om86::gameSpeed(), kTop, false, nullptr);
    if (stage == kStage)
        followRider(*this, mpRider, kRiderEntry8219);
}

// uOm821b.

uOm821b::uOm821b() { setupLift(*this, sResMan, sClassRecord.getId()); }

uOm821b::~uOm821b() { releaseHeldSet(sResMan); }

bool uOm821b::requestResources() {
    return requestLift(sResMan, 1, "collision\\om\\om821b\\om821b", "OM\\OM_821B\\OM_821B");
}

bool uOm821b::bindResources() {
    return requestHeldSet(sResMan, requestResources) && bindLift(*this, sResMan);
}

// The collision box starts as a fixed box in world space; the first mission bit gives it back to the lift.
void uOm821b::initRoutine() {
    startLift(*this, kAt821b);
    if (cObjAdjTree::Node* node = mObjAdj.getNode(0)) {
        node->setPoint(0, ZeVector3(10179.0f, -10919.0f, 18449.0f));
        node->setPoint(1, ZeVector3(22179.0f, -6919.0f, 16449.0f));
        node->mJnt0 = kWorldFrame;
        node->mJnt1 = kWorldFrame;
    }
}

// On its stage: the rider is placed; mission word 5 bit 29 puts the collision box on the lift, and once
// bit 31 is set the local character's approach starts the one rise of `kRiseFrames` frames, with the rider
// following it.
void uOm821b::update() {
    const bool isStage = OmShared::stageNumber() == kStage;
    switch (mRno2) {
    case 0:
        if (isStage) {
            followRider(*this, mpRider, kRiderEntry821b);
            mRno2 = 1;
        }
        break;
    case 1:
        if (OmShared::missionBit(kEventWord5, 0x20000000u)) {
            if (cObjAdjTree::Node* node = mObjAdj.getNode(0)) {
                node->setPoint(0, ZeVector3(800.0f, 1000.0f, 100.0f));
                node->setPoint(1, ZeVector3(-800.0f, -50.0f, -100.0f));
                node->mJnt0 = 0;
                node->mJnt1 = 0;
            }
            mRno2 = 2;
        }
        break;
    case 2:
        if (OmShared::missionBit(kEventWord5, 0x80000000u))
            mRno2 = 3;
        break;
    case 3: {
        bool isNear = false;
        if (om8219LocalCharacter(*this, kRange, isNear) && isNear) {
            sVelderSound* sound = sVelderSound::spInstance;
            if (rSoundRequest* request = om8219Bank(*this); sound && request) {
                sound->playSeAt(request, kOm8219LoopSound, this, getPos(), this, 0);
                sound->setSeParam14(request, kOm8219LoopSound, this, 0.0f, 0);
            }
            mFTimer0 = kRiseFrames;
            mRno2 = 4;
        }
        break;
    }
    case 4: {
        const f32 speed = om86::gameSpeed();
        ZeVector3 at = getPos();
        at.y += kStep * speed;
        setPos(at);
        mFTimer0 -= speed;
        if (mFTimer0 <= 0.0f) {
            stopLoop(*this);
            arrive(*this);
            mRno2 = 5;
        }
        if (isStage)
            followRider(*this, mpRider, kRiderEntry821b);
        break;
    }
    default:
        break;
    }
}

// uOm821c.

uOm821c::uOm821c() { setupLift(*this, sResMan, sClassRecord.getId()); }

uOm821c::~uOm821c() { releaseHeldSet(sResMan); }

bool uOm821c::requestResources() {
    return requestLift(sResMan, 2, "collision\\om\\om821c\\om821c", "OM\\OM_821C\\OM_821C");
}

bool uOm821c::bindResources() {
    return requestHeldSet(sResMan, requestResources) && bindLift(*this, sResMan);
}

void uOm821c::initRoutine() {
    startLift(*this, kAt821c);
    mLoopSe = 0;
}

// On its stage, while the character is in range: the lift rises or sinks as it comes near or goes, its
// collision entry off, until the mission bit and the system flag park it at its start height with the entry
// on; the rider follows it in both states.
void uOm821c::update() {
    const bool isStage = OmShared::stageNumber() == kStage;
    if (mRno2 == 0) {
        if (isStage) {
            followRider(*this, mpRider, kRiderEntry821c);
            mRno2 = 1;
            mRno3 = 0;
            mLiftOffset = 0.0f;
        }
        return;
    }
    if (mRno2 == 1) {
        sCollision::List* entry = collisionEntry(kCollisionEntry);
        bool isNear = false;
        if (om8219LocalCharacter(*this, kRange, isNear)) {
            const sVelderMain* main = sVelderMain::getInstance();
            if (OmShared::missionBit(kEventWord7, 0x80000000u) && main &&
                (main->mSystemFlag & kSystemParked)) {
                ZeVector3 at = getPos();
                at.y = mInitPos.y;
                setPos(at);
                if (entry && sCollision::spInstance)
                    sCollision::spInstance->setListActive(entry, true);
                if (mLoopSe) {
                    stopLoop(*this);
                    mLoopSe = 0;
                }
                mRno2 = 2;
            } else {
                if (entry && sCollision::spInstance)
                    sCollision::spInstance->setListActive(entry, false);
                stepLift(*this, mLiftOffset, isNear, kStep, kTop, true, &mLoopSe);
            }
        }
    }
    if ((mRno2 == 1 || mRno2 == 2) && isStage)
        followRider(*this, mpRider, kRiderEntry821c);
}
