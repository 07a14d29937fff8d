#include "uOmDoors.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cObjAdj.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "sDvdQueue.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCtrlPlayer.h"

#include <cmath>

namespace {

constexpr const char* kOmDoorsMetalSound = "MT\\MT_METAL\\MT_METAL";
constexpr const char* kHardMetalSound = "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL";
constexpr uOmInitParam kOmDoorsLiftParam = {10, 0, 2, 0, 3, 5};
constexpr uOmInitParam kOmDoorsGateParam = {10, 0, 3, 0, 3, 5};
constexpr uOmInitParam kLeafGateParam = {10, 0, 3, 0, 22, 5};
constexpr s32 kOmDoorsLoopSound = 12;
constexpr s32 kStopSound = 13;
constexpr u64 kOmDoorsNodeAttr = 8;
constexpr u8 kOmDoorsDrawBit2 = 0x4;
constexpr u32 kFlag0Bit27 = 1u << 27;
constexpr u32 kJointNone = 255;
constexpr u32 kReachedTop = 0x800000;  // of mission bank 5
constexpr u16 kOmDoorsShakeTime = 15;
constexpr f32 kShakeLevel = 100.0f;
constexpr u8 kShakePriority = 3;
constexpr f32 kShakeRange = 500.0f;
constexpr u32 kOmDoorsHalfTurn = 1024;  // of the 4096-unit turn: a yaw gap beyond it is behind the object

struct ScaleRow {
    f32 x, y, z;
};
// Each class's rows end at the first row whose x exceeds 10.
constexpr ScaleRow kScaleRows[] = {
    {1.0f, 1.0f, 1.0f},   {1.45f, 1.79f, 1.5f}, {1.1f, 1.56f, 1.0f}, {1.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 1.0f},   {100.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f},  {1.0f, 1.0f, 1.0f},
    {1.59f, 1.6f, 3.0f},  {100.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f},  {1.05f, 1.05f, 1.05f},
    {100.0f, 0.0f, 0.0f},
};
constexpr u32 kRows8317 = 0;
constexpr u32 kRows8318 = 6;
constexpr u32 kRows820e = 10;
constexpr s32 kSlideAngles[uOm8316::kVariantNum] = {1024, -1024};

// User word 2 picks the row among the class's rows from `first`; a word past them leaves the scale alone.
void applyScaleRow(uCharacter& object, u32 first) {
    const u32 index = object.getUserWork(2);
    for (u32 row = first, n = 0; row < std::size(kScaleRows) && kScaleRows[row].x <= 10.0f; ++row, ++n) {
        if (n == index) {
            object.setScale(kScaleRows[row].x, kScaleRows[row].y, kScaleRows[row].z, 1.0f);
            return;
        }
    }
}

u32 flagBit(const uCharacter& object) { return 0x80000000u >> (object.getUserWork(1) & 31); }

sVelderMain& omDoorsMainObject() { return *sVelderMain::getInstance(); }

bool isCreatedOrAlive(const cUnit* unit) {
    const u32 state = unit ? (unit->getState() & 7) : 0;
    return state == cUnit::StateCreated || state == cUnit::StateAlive;
}

/// The local player's character while it and its controller live; null otherwise.
const uCharacter* omDoorsLocalCharacter() {
    const cPlayer* player = cPlayer::getLocal();
    if (!player || !isCreatedOrAlive(player->getCtrlPl()))
        return nullptr;
    const uCharacter* character = player->getChar();
    return isCreatedOrAlive(character) ? character : nullptr;
}

f32 omDoorsDistanceXZ(const ZeVector3& a, const ZeVector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

u32 yawGapTo(const uCharacter& object, const uCharacter& target) {
    return getYawGap(object.getQuat(), object.getPos(), target.getPos());
}

void omDoorsSetNodeEntry(cObjAdj& set, u32 index, bool entry) {
    if (cObjAdjTree::Node* node = set.getNode(index))
        node->mEntry = entry;
}

void effectKind5(uCharacter& object, u32 id, u32 joint, u32 option) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(id, nullptr, nullptr, &object, joint, option, 0, uOm::kEffectLine, -1);
}

void shakeAt(uCharacter& object, u16 time, f32 level) {
    object.requestCamQuakeAt(ZeVector3(0.0f, 1.0f, 0.0f), time, level, object.getPos(), kShakePriority,
                             kShakeRange);
}

// The class set of one door: model and collision by its digits, the bank, the material sound and effects
// when given.
bool requestMetalSet(cResMan& set, const char* digits, const char* bank, const char* other,
                     const u32* effects, u32 effectNum) {
    char model[64], collision[64];
    OmShared::formatSetPaths(digits, model, collision);
    u8 list[16];
    packEffectIds(list, effects, effectNum);
    return set.create(other ? 1 : 0) && set.setModel(model) && set.setObjAdj(collision) &&
           set.setHit(collision) && (!effectNum || set.setEffectList(list, effectNum * 4)) &&
           (!bank || set.setSe(bank, 0)) && (!other || set.setOtherSe(0, other));
}

bool applyMetalSet(cResMan& set, uOm& object, bool withBank, s32 otherTable) {
    return set.applyModel(&object) && set.applyObjAdj(&object) && set.applyHit(&object) &&
           (!withBank || set.applySound(&object, 0)) &&
           (otherTable < 0 || set.registerOtherSe(0, &object, u32(otherTable)));
}

}  // namespace

uOm8317::uOm8317() {
    mpResMan = &sResMan;
    mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
}

uOm8317::~uOm8317() { releaseHeldSet(sResMan); }

bool uOm8317::requestResources() {
    constexpr u32 kEffects[] = {0x05000161, 0x05000162, 0x05000163, 0x05000164};
    return requestMetalSet(sResMan, "8317", "OM\\OM_8317\\OM_8317", kOmDoorsMetalSound, kEffects, 4);
}

bool uOm8317::bindResources() {
    return requestHeldSet(sResMan, requestResources) &&
           applyMetalSet(sResMan, *this, true, OmShared::kMetalTable);
}

// A drop shutter (user word 0 of 1) starts raised by `kTravel` and falls to where it was placed.
void uOm8317::initRoutine() {
    uOm::initRoutine();
    mRno0 = RoutineUpdate;
    mRno2 = 0;
    mRno3 = 0;
    setInitPos(getPos());
    mDrawPassReq &= u8(~kOmDoorsDrawBit2);
    mUCharFlag0 &= ~kFlag0Bit27;
    applyScaleRow(*this, kRows8317);
    mScrAdj.mSleep = true;
    if (getUserWork(0) == 1)
        OmShared::setHeight(*this, getPos().y + kTravel);
    OmShared::addNodeAttr(mObjAdj, kOmDoorsNodeAttr);
    setInitParam(&kOmDoorsLiftParam);
    setJumpRno4();
}

void uOm8317::update() {
    const f32 step = om86::gameSpeed();
    switch (getUserWork(0)) {
    case 0:
        updateFlagDoor(step);
        break;
    case 1:
        updateDropShutter(step);
        break;
    case 2:
        updateMechGate(step);
        break;
    case 3:
        updatePresenceLift(step);
        break;
    case 4:
        updateOneShotDoor(step);
        break;
    case 5:
        updateDataBoxLift();
        break;
    default:
        break;
    }
}

f32 uOm8317::leafHeight() const {
    const Joint* leaf = getJoint(0);
    return leaf ? leaf->mTrans.y : 0.0f;
}

void uOm8317::setLeafHeight(f32 height) {
    if (Joint* leaf = getJoint(0))
        leaf->mTrans.y = height;
}

bool uOm8317::moveLeaf(f32 delta) {
    if (!getJoint(0))
        return false;
    setLeafHeight(leafHeight() + delta);
    return true;
}

void uOm8317::startLoop() {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = sResMan.getSound(0);
    if (!sound || !bank)
        return;
    ZeVector3 at;
    getJointWorldPos(at, 0);
    sound->playSeAt(bank, kOmDoorsLoopSound, this, at, this, 1);
    sound->setSeParam14(bank, kOmDoorsLoopSound, this, 0.0f, 1);
}

void uOm8317::attachLoop(s32 joint) {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = sResMan.getSound(0);
    if (!sound || !bank)
        return;
    sound->playSeJoint(bank, kOmDoorsLoopSound, this, this, joint, this, 1);
    sound->setSeParam14(bank, kOmDoorsLoopSound, this, 0.0f, 1);
}

void uOm8317::stopLoop() {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = sResMan.getSound(0);
    if (!sound || !bank)
        return;
    sound->stopSe(bank, kOmDoorsLoopSound, this);
    ZeVector3 at;
    getJointWorldPos(at, 0);
    sound->playSeAt(bank, kStopSound, this, at, this, 1);
}

void uOm8317::shake() { shakeAt(*this, kOmDoorsShakeTime, kShakeLevel); }

// Variant 0: the leaf rises by `kTravel` while its bit of mission bank 6 is set and falls back, with a
// shake, once it is cleared; the synchro bits 1 (open) and 2 (closed) keep each state's effect alive.
void uOm8317::updateFlagDoor(f32 step) {
    constexpr f32 kSpeed = 20.0f;
    constexpr f32 kClosedBelow = 20.0f;
    if (omDoorsMainObject().mMissionEventFlag[6] & flagBit(*this)) {
        switch (mRno2) {
        case 0:
            mRno2 = 1;
            startLoop();
            effectKind5(*this, 0x05000162, kJointNone, 1);
            setSynchroFlag(1);
            break;
        case 1:
            setSynchroFlag(1);
            if (moveLeaf(kSpeed * step) && leafHeight() >= kTravel) {
                setLeafHeight(kTravel);
                mRno2 = 2;
                mRno3 = 0;
                mObjAdj.mSleep = true;
                stopLoop();
            }
            break;
        default:
            setSynchroFlag(1);
            break;
        }
        return;
    }
    // A leaf that is already down when the bit is first seen clear closes at once, without the fall.
    switch (mRno3) {
    case 0:
        mRno3 = 1;
        if (leafHeight() < kClosedBelow) {
            mRno3 = 2;
            effectKind5(*this, 0x05000161, kJointNone, 2);
            setSynchroFlag(2);
            if (cObjAdjTree::Node* node = mObjAdj.getNode(0)) {
                node->mX0 = 50.0f;
                node->mZ0 = 160.0f;
                node->mX1 = -340.0f;
            }
            break;
        }
        if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(0)) {
            sound->playSe(sResMan.getSound(0), kOmDoorsLoopSound, this, this, 1);
            sound->setSeParam14(sResMan.getSound(0), kOmDoorsLoopSound, this, 0.0f, 1);
        }
        [[fallthrough]];
    case 1:
        setSynchroFlag(1);
        if (moveLeaf(-kSpeed * step) && leafHeight() <= 0.0f) {
            mRno3 = 2;
            mRno2 = 0;
            mObjAdj.mSleep = false;
            setLeafHeight(0.0f);
            stopLoop();
            effectKind5(*this, 0x05000161, kJointNone, 2);
            setSynchroFlag(2);
            shake();
        }
        break;
    default:
        setSynchroFlag(2);
        break;
    }
}

// Variant 1: the shutter drops once the local player has gone past it (behind it, 100 to 450 away in the
// plane and not far below it), or stands dropped when mission bank 5 bit 8 says it already fell.
void uOm8317::updateDropShutter(f32 step) {
    constexpr u32 kDropped = 1u << 8;
    constexpr f32 kSpeed = 30.0f;
    const f32 bottom = mInitPos.y;
    switch (mRno2) {
    case 0: {
        if (omDoorsMainObject().mMissionEventFlag[5] & kDropped) {
            OmShared::setHeight(*this, bottom);
            mRno2 = 2;
            break;
        }
        const uCharacter* player = omDoorsLocalCharacter();
        if (!player || player->getPos().y < bottom - 100.0f)
            break;
        const f32 distance = omDoorsDistanceXZ(player->getPos(), getPos());
        if (distance <= 100.0f || distance >= 450.0f || yawGapTo(*this, *player) < kOmDoorsHalfTurn + 1)
            break;
        mRno2 = 1;
        startLoop();
        if (cObjAdjTree::Node* node = mObjAdj.getNode(0))
            node->mY1 = -kTravel;
        break;
    }
    case 1:
        OmShared::setHeight(*this, getPos().y - kSpeed * step);
        if (getPos().y <= bottom) {
            OmShared::setHeight(*this, bottom);
            mRno2 = 2;
            stopLoop();
            shake();
        }
        break;
    default:
        break;
    }
}

// Variant 2: 60 frames after the local player boards a mech the gate rises once and marks its arrival in
// mission bank 5.
void uOm8317::updateMechGate(f32 step) {
    constexpr f32 kSpeed = 30.0f;
    const f32 top = mInitPos.y + kTravel;
    switch (mRno2) {
    case 0:
        if (const uCharacter* player = omDoorsLocalCharacter(); player && player->mGroup == GroupMech) {
            mRno2 = 1;
            mFTimer0 = 60.0f;
        }
        break;
    case 1:
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f) {
            startLoop();
            mRno2 = 2;
        }
        break;
    case 2:
        OmShared::setHeight(*this, getPos().y + kSpeed * step);
        if (getPos().y >= top) {
            OmShared::setHeight(*this, top);
            omDoorsMainObject().setMissionEventFlag(kReachedTop, 5);
            stopLoop();
            mRno2 = 3;
        }
        break;
    default:
        break;
    }
}

// Variant 3: the lift rises while the local player stands within 150 in front of it and sinks back to
// its start when the player leaves.
void uOm8317::updatePresenceLift(f32 step) {
    constexpr f32 kSpeed = 10.0f;
    constexpr u32 kFrontGap = 512;
    const uCharacter* player = omDoorsLocalCharacter();
    if (!player)
        return;
    const bool near =
        omDoorsDistanceXZ(player->getPos(), getPos()) <= 150.0f && yawGapTo(*this, *player) < kFrontGap;
    const f32 top = mInitPos.y + kTravel;
    if (near && mRno3 == 0) {
        attachLoop(-1);
        mRno3 = 1;
    } else if (near && mRno3 == 1) {
        OmShared::setHeight(*this, getPos().y + kSpeed * step);
        if (getPos().y > top) {
            OmShared::setHeight(*this, top);
            stopLoop();
            mRno3 = 2;
        }
    } else if (!near && mRno3 == 2) {
        attachLoop(0);
        mRno3 = 1;
    } else if (!near && mRno3 == 1) {
        OmShared::setHeight(*this, getPos().y - kSpeed * step);
        if (getPos().y < mInitPos.y) {
            OmShared::setHeight(*this, mInitPos.y);
            stopLoop();
            mRno3 = 0;
        }
    }
}

// Variant 4: the leaf opens on its bank-6 bit and stays open until the stage closes it for good (bank 5)
// or, after the leave bit, until the player is far away behind it; it then closes once and stays shut.
void uOm8317::updateOneShotDoor(f32 step) {
    constexpr u32 kClosedForGood = 1u << 21;  // of mission bank 5
    constexpr u32 kLeave = 1u << 15;          // of mission bank 6
    constexpr f32 kSpeed = 20.0f;
    constexpr f32 kFarAway = 2300.0f;
    const sVelderMain& main = omDoorsMainObject();
    switch (mRno2) {
    case 0:
        mRno2 = 1;
        effectKind5(*this, 0x05000163, kJointNone, 8);
        setSynchroFlag(8);
        if (main.mMissionEventFlag[5] & kClosedForGood)
            mRno2 = 5;
        break;
    case 1:
        if (!(main.mMissionEventFlag[6] & flagBit(*this))) {
            setSynchroFlag(8);
            break;
        }
        if (mRno3 == 0) {
            mRno3 = 1;
            startLoop();
            effectKind5(*this, 0x05000164, kJointNone, 4);
        }
        setSynchroFlag(4);
        if (moveLeaf(kSpeed * step) && leafHeight() >= kTravel) {
            setLeafHeight(kTravel);
            mRno2 = 2;
            mObjAdj.mSleep = true;
            mFTimer0 = 900.0f;
            stopLoop();
        }
        break;
    case 2:
        setSynchroFlag(4);
        if (main.mMissionEventFlag[5] & kClosedForGood) {
            mRno2 = 4;
            startLoop();
        } else if (main.mMissionEventFlag[6] & kLeave) {
            mRno2 = 3;
        } else {
            // The timer counts up and never ends the wait: only the two flags do.
            mFTimer0 += step;
        }
        break;
    case 3: {
        setSynchroFlag(4);
        const uCharacter* player = omDoorsLocalCharacter();
        const bool left = player && omDoorsDistanceXZ(player->getPos(), getPos()) > kFarAway &&
                          yawGapTo(*this, *player) > kOmDoorsHalfTurn;
        if ((main.mMissionEventFlag[5] & kClosedForGood) || left) {
            mRno2 = 4;
            startLoop();
        }
        break;
    }
    case 4:
        setSynchroFlag(4);
        if (moveLeaf(-kSpeed * step) && leafHeight() <= 0.0f) {
            mRno2 = 5;
            mObjAdj.mSleep = false;
            setLeafHeight(0.0f);
            stopLoop();
            effectKind5(*this, 0x05000163, kJointNone, 8);
            setSynchroFlag(8);
            shake();
        }
        break;
    default:
        setSynchroFlag(8);
        break;
    }
}

// Variant 5: the lift stands raised while its data-box bit is set and lowered otherwise, moving at a fixed
// rate whatever the game speed.
void uOm8317::updateDataBoxLift() {
    constexpr f32 kSpeed = 20.0f;  // per update
    const f32 top = mInitPos.y + kTravel;
    const f32 y = getPos().y;
    if (omDoorsMainObject().mDataBoxFlag & flagBit(*this)) {
        if (y >= top)
            return;
        OmShared::setHeight(*this, y + kSpeed);
        if (getPos().y >= top) {
            OmShared::setHeight(*this, top);
            mObjAdj.mSleep = true;
        }
        return;
    }
    // The shake comes on the update of the arrival only.
    if (y <= mInitPos.y)
        return;
    OmShared::setHeight(*this, y - kSpeed);
    if (getPos().y <= mInitPos.y) {
        OmShared::setHeight(*this, mInitPos.y);
        mObjAdj.mSleep = false;
        shake();
    }
}

uOm8318::uOm8318() {
    mpResMan = &sResMan;
    mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
}

uOm8318::~uOm8318() { releaseHeldSet(sResMan); }

bool uOm8318::requestResources() {
    return requestMetalSet(sResMan, "8318", "OM\\OM_8318\\OM_8318", kOmDoorsMetalSound, nullptr, 0);
}

bool uOm8318::bindResources() {
    return requestHeldSet(sResMan, requestResources) &&
           applyMetalSet(sResMan, *this, true, OmShared::kMetalTable);
}

// The lift takes its scale row (user word 2); only variant 2 keeps collision node 1, and variant 1's first
// node sits 45 along z.
void uOm8318::initRoutine() {
    uOm::initRoutine();
    mRno0 = RoutineUpdate;
    mRno2 = 0;
    setInitPos(getPos());
    mDrawPassReq &= u8(~kOmDoorsDrawBit2);
    mUCharFlag0 &= ~kFlag0Bit27;
    applyScaleRow(*this, kRows8318);
    mScrAdj.mSleep = true;
    const u32 variant = getUserWork(0);
    if (variant != 2)
        omDoorsSetNodeEntry(mObjAdj, 1, false);
    if (cObjAdjTree::Node* node = mObjAdj.getNode(0); node && variant == 1)
        node->mZ0 = 45.0f;
    OmShared::addNodeAttr(mObjAdj, kOmDoorsNodeAttr);
    setJumpRno4();
    setInitParam(&kOmDoorsLiftParam);
}

void uOm8318::attachLoop() {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(0))
        sound->playSeJoint(sResMan.getSound(0), kOmDoorsLoopSound, this, this, -1, this, 1);
}

void uOm8318::stopLoop() {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = sResMan.getSound(0);
    if (!sound || !bank)
        return;
    sound->stopSe(bank, kOmDoorsLoopSound, this);
    sound->playSeAt(bank, kStopSound, this, getPos(), this, 1);
}

// Variant 0 rises and sinks with its bank-6 bit; variant 1 rises once after the local player boards a mech
// (stage archive 1 is asked for at that moment); variant 2 sinks `kSinkDepth` for good once its
// data-box bit is set, its collision node then switched off.
void uOm8318::update() {
    const f32 step = om86::gameSpeed();
    const f32 top = mInitPos.y + kTravel;
    sVelderMain& main = omDoorsMainObject();
    switch (getUserWork(0)) {
    // Up and down with the bank-6 bit.
    case 0: {
        constexpr f32 kSpeed = 20.0f;
        const bool up = main.mMissionEventFlag[6] & flagBit(*this);
        if (mRno3 == (up ? 0 : 2)) {
            attachLoop();
            mRno3 = 1;
        } else if (mRno3 == 1 && up) {
            OmShared::setHeight(*this, getPos().y + kSpeed * step);
            if (getPos().y > top) {
                OmShared::setHeight(*this, top);
                mObjAdj.mSleep = true;
                stopLoop();
                mRno3 = 2;
            }
        } else if (mRno3 == 1) {
            OmShared::setHeight(*this, getPos().y - kSpeed * step);
            if (getPos().y < mInitPos.y) {
                OmShared::setHeight(*this, mInitPos.y);
                mObjAdj.mSleep = false;
                stopLoop();
                mRno3 = 0;
            }
        }
        break;
    }
    // Once, after the local player boards a mech.
    case 1: {
        constexpr f32 kSpeed = 30.0f;
        if (mRno2 == 0) {
            if (const uCharacter* player = omDoorsLocalCharacter(); player && player->mGroup == GroupMech) {
                if (sDvdQueue* queue = sDvdQueue::spInstance)
                    queue->requestStageArchive(1);
                mRno2 = 1;
                mFTimer0 = 45.0f;
            }
        } else if (mRno2 == 1) {
            mFTimer0 -= step;
            if (mFTimer0 <= 0.0f) {
                attachLoop();
                mRno2 = 2;
            }
        } else if (mRno2 == 2) {
            OmShared::setHeight(*this, getPos().y + kSpeed * step);
            if (getPos().y >= top) {
                OmShared::setHeight(*this, top);
                main.setMissionEventFlag(kReachedTop, 5);
                stopLoop();
                mRno2 = 3;
            }
        }
        break;
    }
    // Sinks for good on the data-box bit.
    case 2: {
        constexpr f32 kSpeed = 13.0f;
        const f32 bottom = mInitPos.y - kSinkDepth;
        if (mRno2 == 0 && (main.mDataBoxFlag & flagBit(*this))) {
            shakeAt(*this, 10, 20.0f);
            if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(0))
                sound->playSeAt(sResMan.getSound(0), kOmDoorsLoopSound, this, getPos(), this, 1);
            mRno2 = 1;
        } else if (mRno2 == 1) {
            OmShared::setHeight(*this, getPos().y - kSpeed * step);
            if (getPos().y <= bottom) {
                OmShared::setHeight(*this, bottom);
                omDoorsSetNodeEntry(mObjAdj, 0, false);
                shakeAt(*this, 15, 25.0f);
                stopLoop();
                mRno2 = 2;
            }
        }
        break;
    }
    default:
        break;
    }
}

uOm820e::uOm820e() {
    mpResMan = &sResMan;
    mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
}

uOm820e::~uOm820e() { releaseHeldSet(sResMan); }

bool uOm820e::requestResources() {
    constexpr u32 kEffects[] = {0x040000BB};
    return requestMetalSet(sResMan, "820e", nullptr, kOmDoorsMetalSound, kEffects, 1);
}

bool uOm820e::bindResources() {
    return requestHeldSet(sResMan, requestResources) &&
           applyMetalSet(sResMan, *this, false, OmShared::kMetalTable);
}

// Variant 0 stands still without its second collision node; variant 1 starts raised by `kRaise`; user
// word 1 of 1 starts it lowered, waiting for the data-box bit.
void uOm820e::initRoutine() {
    uOm::initRoutine();
    mRno0 = RoutineUpdate;
    mRno2 = 0;
    setInitPos(getPos());
    applyScaleRow(*this, kRows820e);
    mScrAdj.mSleep = true;
    const u32 variant = getUserWork(0);
    if (variant == 0)
        omDoorsSetNodeEntry(mObjAdj, 1, false);
    if (variant == 1) {
        mDrawPassReq &= u8(~uOm::kDrawPassBit3);
        OmShared::setHeight(*this, getPos().y + kRaise);
    }
    if (getUserWork(1) == 1) {
        mRno2 = 2;
        OmShared::setHeight(*this, mInitPos.y);
    }
    OmShared::addNodeAttr(mObjAdj, kOmDoorsNodeAttr);
    setInitParam(&kOmDoorsGateParam);
    setJumpRno4();
}

// The gate drops from its raised start once the local player, 300 to 1000 away, is behind it, and rises
// again for good when the data-box flag's top bit is set. User word 1 of 1 starts it already dropped.
void uOm820e::update() {
    if (getUserWork(0) == 0)
        return;
    switch (mRno2) {
    case 0:
        if (const uCharacter* player = omDoorsLocalCharacter()) {
            const f32 distance = omDoorsDistanceXZ(player->getPos(), getPos());
            if (distance > 300.0f && distance < 1000.0f && yawGapTo(*this, *player) > kOmDoorsHalfTurn)
                mRno2 = 1;
        }
        break;
    case 1:
        if (getPos().y > mInitPos.y) {
            OmShared::setHeight(*this, getPos().y - 30.0f);
            break;
        }
        OmShared::setHeight(*this, mInitPos.y);
        mRno2 = 2;
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind4(0x040000BB, 0, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
        break;
    case 2:
        if (omDoorsMainObject().mDataBoxFlag & 0x80000000u)
            mRno2 = 3;
        break;
    case 3: {
        const f32 top = mInitPos.y + kTravel;
        OmShared::setHeight(*this, getPos().y + 20.0f * om86::gameSpeed());
        if (getPos().y >= top) {
            OmShared::setHeight(*this, top);
            mRno2 = 4;
        }
        break;
    }
    default:
        break;
    }
}

uOm8316::uOm8316() {
    mpResMan = &sResMan;
    mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
}

uOm8316::~uOm8316() { releaseHeldSet(sResMan); }

bool uOm8316::requestResources() {
    constexpr u32 kEffects[] = {0x05000106, 0x040000BC, 0x05000106};
    return requestMetalSet(sResMan, "8316", nullptr, nullptr, kEffects, 3);
}

bool uOm8316::bindResources() {
    return requestHeldSet(sResMan, requestResources) && applyMetalSet(sResMan, *this, false, -1);
}

void uOm8316::initRoutine() {
    uOm::initRoutine();
    mRno0 = RoutineUpdate;
    mRno2 = 0;
    setInitPos(getPos());
    mScrAdj.mSleep = true;
    OmShared::addNodeAttr(mObjAdj, kOmDoorsNodeAttr);
    omDoorsSetNodeEntry(mObjAdj, 1, false);
    omDoorsSetNodeEntry(mObjAdj, 2, false);
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
    setJumpRno4();
}

ZeVector3 uOm8316::slidePosition(const ZeVector3& base, f32 distance) const {
    const u32 variant = getUserWork(0);
    const f32 a = f32(s32(getDirAngle()) + kSlideAngles[variant < kVariantNum ? variant : 0]) * 2.0f *
                  3.14159265f / 4096.0f;
    return base + ZeVector3(std::sin(a), 0.0f, std::cos(a)) * distance;
}

void uOm8316::update() {
    const u32 variant = getUserWork(0);
    // A variant without a slide angle stays at rest.
    if (variant >= kVariantNum)
        return;
    sVelderMain& main = omDoorsMainObject();
    switch (mRno2) {
    // Starts open with user word 1; else opens on bank-5 bit 28 once the local player is behind it and more
    // than 300 away.
    case 0:
        if (getUserWork(1) == 1) {
            setPos(slidePosition(mInitPos, kSlide));
            mRno2 = 2;
        } else {
            const uCharacter* player = omDoorsLocalCharacter();
            if (!(main.mMissionEventFlag[5] & (1u << 28)) || !player ||
                omDoorsDistanceXZ(player->getPos(), getPos()) <= 300.0f ||
                yawGapTo(*this, *player) <= kOmDoorsHalfTurn)
                break;
            mRno2 = 1;
            effectKind5(*this, 0x05000106, 0, 2);
            setSynchroFlag(2);
            if (variant == 0)
                omDoorsSetNodeEntry(mObjAdj, 1, true);
        }
        omDoorsSetNodeEntry(mObjAdj, 2, true);
        break;
    case 1: {
        const ZeVector3 offset = getPos() - mInitPos;
        if (dot(offset, offset) < kSlide * kSlide) {
            setPos(slidePosition(getPos(), 5.0f));
            setSynchroFlag(2);
            break;
        }
        setPos(slidePosition(mInitPos, kSlide));
        mRno2 = 2;
        if (variant == 0) {
            omDoorsSetNodeEntry(mObjAdj, 1, false);
        } else if (sVelderEffect* effects = sVelderEffect::getInstance()) {
            const f32 f = f32(getDirAngle()) * 2.0f * 3.14159265f / 4096.0f;
            const ZeVector3 at = getPos();
            const ZeVector3 facing(std::sin(f), 0.0f, std::cos(f));
            effects->requestEffectKind4(0x040000BC, 0, &at, &facing, nullptr, 0, 0, 0, kEffectLine);
        }
        break;
    }
    // Open until bank-5 bit 29 closes it again.
    case 2:
        if (main.mMissionEventFlag[5] & (1u << 29)) {
            mRno2 = 3;
            effectKind5(*this, 0x05000106, 0, 2);
            setSynchroFlag(2);
            omDoorsSetNodeEntry(mObjAdj, 2, false);
        }
        break;
    case 3: {
        const ZeVector3 offset = getPos() - mInitPos;
        if (dot(offset, offset) > 8.0f) {
            setPos(slidePosition(getPos(), -5.0f));
            setSynchroFlag(2);
        } else {
            setPos(mInitPos);
            mRno2 = 4;
        }
        break;
    }
    default:
        break;
    }
}

uOm831a::uOm831a() {
    mpResMan = &sResMan;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
}

uOm831a::~uOm831a() { releaseHeldSet(sResMan); }

bool uOm831a::requestResources() {
    return requestMetalSet(sResMan, "831a", nullptr, kHardMetalSound, nullptr, 0);
}

bool uOm831a::bindResources() {
    return requestHeldSet(sResMan, requestResources) &&
           applyMetalSet(sResMan, *this, false, OmShared::kHardMetalTable);
}

void uOm831a::initRoutine() {
    mRno0 = RoutineUpdate;
    setInitParam(&kLeafGateParam);
    uOm::initRoutine();
}

void uOm831a::moveLeaves(f32 delta) {
    const ZeMatrix toLocal = inverse(mWorldMatrix);
    for (u32 j = 0; j < 2; ++j) {
        Joint* leaf = getJoint(j);
        if (!leaf)
            continue;
        ZeVector3 world = leaf->mWorldMat.translation();
        world.x += j == 0 ? -delta : delta;
        leaf->mWorldMat.setRow(3, world, 1.0f);
        leaf->mTrans = transformPoint(world, toLocal);
    }
}

// The leaves open on the first frame; once the local player is `kTriggerHeight` above the gate they close
// by one unit a frame until `kOpen` frames have passed.
void uOm831a::update() {
    switch (mRno3) {
    case 0:
        moveLeaves(kOpen);
        mFTimer0 = kOpen;
        mRno3 = 1;
        break;
    case 1:
        if (const uCharacter* player = omDoorsLocalCharacter();
            player && player->getPos().y > getPos().y + kTriggerHeight)
            mRno3 = 2;
        break;
    case 2:
        mFTimer0 -= om86::gameSpeed();
        if (mFTimer0 <= 0.0f)
            mRno3 = 3;
        else
            moveLeaves(-1.0f);
        break;
    default:
        break;
    }
}
