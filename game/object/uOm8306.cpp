/*
 * Drives three moving structures that carry characters: one led by its motion, a lift and a
 * travelling platform. Each update advances a small state machine in mRno2 and then stores how far
 * the object moved since its last reading. getCarryMove hands that stored displacement to a rider,
 * so it reflects the latest update and not the position at the moment of the call. The first two
 * share carry, which can also swing and turn the rider, while the platform keeps a displacement of
 * its own. Their resource sets are requested and applied through the same helpers, with slot 0 for
 * the object's sounds and the metal sounds.
 */
#include "uOm8306.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "cGameAreas.h"
#include "cGameMission.h"
#include "cObjAdj.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "sScrEditData.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <cmath>

namespace {

constexpr uOmInitParam kStructureParam = {10, 0, 0, 0, 3, 0};
constexpr uOmInitParam kOm8306LiftParam = {10, 0, 2, 0, 3, 0};
constexpr uOmInitParam kPlatformParam = {10, 0, 3, 0, 3, 0};
constexpr const char* kOm8306MetalSound = "MT\\MT_METAL\\MT_METAL";
constexpr u64 kNodeAttrBit9 = 1u << 9;
constexpr u64 kNodeAttrBit14 = 1u << 14;
constexpr u16 kMotionHeld = 4;
constexpr u32 kOm8306EventWord = 7;
constexpr u32 kOm8306EventBit = 0x80000000;

// Only the turn about the vertical axis is wanted, because riders are turned about that axis
// alone.
f32 om8306YawOf(const ZeQuaternion& rotation) { return quatToMatrix(rotation).getEulerZXY().y; }

// Changes the first point of node 0 and leaves the rest of the node as it was; a set without that
// node is left alone.
void setFirstPoint(cObjAdj& set, const ZeVector3& point) {
    if (cObjAdjTree::Node* node = set.getNode(0)) {
        node->mX0 = point.x;
        node->mY0 = point.y;
        node->mZ0 = point.z;
    }
}

// The class set shared by the three carriers; the motion and the effects are optional.
bool requestCarrierSet(cResMan& set, const char* model, const char* collision, const char* motion,
                       const char* bank, const u32* effects, u32 effectNum) {
    // Room for three packed ids of four bytes each, so effectNum must not go above 3.
    u8 list[12];
    packEffectIds(list, effects, effectNum);
    // A null motion or a count of zero makes its bracket true and skips that call, so leaving out
    // an optional part is not a failure.
    return set.create(1) && set.setModel(model) && set.setHit(collision) && set.setObjAdj(collision) &&
           (!motion || set.setMotion(motion, 0)) && set.setSe(bank, 0) &&
           (!effectNum || set.setEffectList(list, effectNum * 4)) && set.setOtherSe(0, kOm8306MetalSound);
}

bool applyCarrierSet(cResMan& set, uOm& object, bool withMotion) {
    // withMotion has to agree with the request: pass true only for a set that was requested with a
    // motion.
    return set.applyModel(&object) && set.applyObjAdj(&object) && set.applyHit(&object) &&
           (!withMotion || set.applyMotion(&object, 0)) && set.applySound(&object, 0) &&
           set.registerOtherSe(0, &object, uOm8306::kMetalTable);
}

void om8306PlayAt(uOm& object, cResMan& set, s32 number, const ZeVector3& at) {
    // Stays silent when there is no sound system or the set's slot 0 holds no sound; the helpers
    // below test the same.
    if (sVelderSound* sound = sVelderSound::spInstance; sound && set.getSound(0))
        sound->playSeAt(set.getSound(0), number, &object, at, &object, 0);
}

void playOn(uOm& object, cResMan& set, s32 number) {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && set.getSound(0))
        sound->playSeJoint(set.getSound(0), number, &object, &object, -1, &object, 0);
}

void stop(uOm& object, cResMan& set, s32 number) {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && set.getSound(0))
        sound->stopSe(set.getSound(0), number, &object);
}

void quietLoop(uOm& object, cResMan& set, s32 number) {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && set.getSound(0))
        sound->setSeParam14(set.getSound(0), number, &object, 0.0f, 0);
}

void effectOn(uOm& object, u32 id, u32 option) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(id, nullptr, nullptr, &object, 0, option, 0, uOm::kEffectLine, -1);
}

}  // namespace

uOm8306::uOm8306() {
    mpResMan = &sResMan;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
}

uOm8306::~uOm8306() { releaseHeldSet(sResMan); }

bool uOm8306::requestResources() {
    return requestCarrierSet(sResMan, "model\\om\\om8306\\om8306", "collision\\om\\om8306\\om8306",
                             "motion\\om\\om8306\\om8306", "OM\\OM_8306\\OM_8306", nullptr, 0);
}

bool uOm8306::bindResources() {
    return requestHeldSet(sResMan, requestResources) && applyCarrierSet(sResMan, *this, true);
}

void uOm8306::moveToCarrierLine() {
    sUnit* units = sUnit::spInstance;
    // A unit already on the line is left where it is; any other is taken out of its old line
    // before it is added, so that it is not listed twice.
    if (!units || getMoveLine() == kMoveLine)
        return;
    units->removeUnit(this);
    units->addUnit(kMoveLine, this);
}

// The structure stands at the world origin with its motion held on the first frame until the player
// comes near.
void uOm8306::initRoutine() {
    moveToCarrierLine();
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&kStructureParam);
    mUCharFlag0 |= OmShared::kFlag0Bit30;
    // The old and the current position are both set to the origin, so no jump lies between them.
    mOldPos = ZeVector3();
    setPos(ZeVector3());
    // A speed of 0 holds the first frame; update starts the same motion again at mBaseMotSpd.
    uModel::setMotion(0, 0, 0.0f, 0.0f, 0.0f, kMotionHeld);
    OmShared::addNodeAttr(mObjAdj, kNodeAttrBit14);
}

// Each frame: once the local player comes within `kTriggerRange` of the carrying joint, the motion runs
// through its sound cues (the fire starts once per mission) and ends held again, ready to start anew;
// then the joint's movement and turn since the last frame are kept for the riders.
void uOm8306::update() {
    // The flag is cleared along with the stop, so the stop is requested once after the stage
    // changes and not on each later frame.
    if (mIsFireSound == 1 && OmShared::stageNumber() != kFireStage) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopSeByName(kFireSound, 0, this);
        mIsFireSound = 0;
    }
    if (OmShared::stageNumber() == kEndStage)
        end();
    ZeVector3 joint;
    getJointWorldPos(joint, 0);
    const f32 step = om86::gameSpeed();
    // `mFTimer0` counts motion frames, so the cues keep in step with the motion's speed.
    switch (mRno2) {
    case 0:
        // The distance is taken from joint 0, since the object itself stays at the world origin
        // wherever the motion takes the joint.
        if (const uCharacter* player = OmShared::localCharacter();
            player && length(player->getPos() - joint) < kTriggerRange) {
            mRno2 = 1;
            mFTimer0 = 0.0f;
            uModel::setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, kMotionHeld);
            if (cGameMission* mission = cGameMission::getRunning())
                mission->setChapterEventBit(2, 4, false);
            om8306PlayAt(*this, sResMan, 12, joint);
        }
        break;
    case 1:
        // With a base speed of 1 and a full step, the sixth frame gives 6 > 5 and plays the cue;
        // with a base speed of 2 the third frame does.
        mFTimer0 += mBaseMotSpd * step;
        if (mFTimer0 > 5.0f) {
            playOn(*this, sResMan, 13);
            mRno2 = 2;
        }
        break;
    case 2:
        mFTimer0 += mBaseMotSpd * step;
        if (mFTimer0 > 225.0f) {
            sVelderMain* main = sVelderMain::getInstance();
            // The event bit is tested before it is set, so a later run of the motion finds it on
            // and skips the sounds. The step moves on to 3 in either case.
            if (main && !(main->mMissionEventFlag[kOm8306EventWord] & kOm8306EventBit)) {
                main->setMissionEventFlag(kOm8306EventBit, kOm8306EventWord);
                playOn(*this, sResMan, 16);
                if (sVelderSound* sound = sVelderSound::spInstance)
                    sound->playSeByNameAt(kFireSound, 0, this, kFirePlace, this, 0);
                mIsFireSound = 1;
            }
            mRno2 = 3;
        }
        break;
    case 3:
        mFTimer0 += mBaseMotSpd * step;
        if (mFTimer0 > 452.0f) {
            getMotion(0).mSpeed = mBaseMotSpd;
            playOn(*this, sResMan, 15);
            mRno2 = 4;
        }
        break;
    case 4:
        mFTimer0 += mBaseMotSpd * step;
        // The last stretch runs half as fast again.
        if (mFTimer0 > 550.0f) {
            getMotion(0).mSpeed = 1.5f * mBaseMotSpd;
            stop(*this, sResMan, 13);
            om8306PlayAt(*this, sResMan, 14, joint);
            mRno2 = 5;
        }
        break;
    case 5:
        // The end is read from the motion itself, as mFTimer0 is no longer advanced in this step.
        if (OmShared::motionEnded(*this)) {
            uModel::setMotion(0, 0, 0.0f, 0.0f, 0.0f, kMotionHeld);
            // Back to waiting: a player still within range starts the motion again on the next
            // frame.
            mRno2 = 0;
        }
        break;
    default:
        break;
    }
    const Joint* carrier = getJoint(0);
    // The joint's rotation is used when there is one, otherwise the object's own.
    const ZeQuaternion rotation = carrier ? carrier->mQuat : getQuat();
    // The differences must be taken before the old values are overwritten below. A joint going
    // from height 10 to 8 gives a move of -2 in y.
    mCarryMove = joint - mOldJointPos;
    mCarryYaw = om8306YawOf(rotation) - mOldJointYaw;
    mOldJointPos = joint;
    mOldJointYaw = om8306YawOf(rotation);
}

// The rider moves with the carrier and, when the carrier turns, swings about the pivot in the plane; any
// upward part of the move is dropped.
ZeVector3 uOm8306::carry(cUnit* rider, const ZeVector3& pivot, bool turnRider) const {
    // Units that are not characters get a zero move and are not turned.
    auto* character = zeCast<uCharacter>(rider);
    if (!character)
        return {};
    const f32 a = mCarryYaw;
    if (a != 0.0f) {
        const ZeVector3 at = character->getPos();
        // The swing is worked out from the flat offset to the pivot. With the pivot 100 units away
        // along x and a yaw of 0.01, r is about (99.995, 0, 1.0), so about (-0.005, 0, 1.0) is
        // added to the move.
        const ZeVector3 d(pivot.x - at.x, 0.0f, pivot.z - at.z);
        const f32 c = std::cos(-a);
        const f32 s = std::sin(-a);
        const ZeVector3 r(d.x * c + d.z * s, 0.0f, -d.x * s + d.z * c);
        mCarryMove += ZeVector3(r.x - d.x, 0.0f, r.z - d.z);
    }
    if (mCarryMove.y > 0.0f)
        mCarryMove.y = 0.0f;
    if (turnRider) {
        // Adds the same yaw to the rider's facing, so that it keeps its direction relative to the
        // carrier.
        ZeVector3 angles = character->getAngle();
        angles.y += a;
        character->setAngle(angles);
    }
    return mCarryMove;
}

ZeVector3 uOm8306::getCarryMove(const cVelderTree::Node* /*node*/, const cVelderTree::Node* /*query*/,
                                cUnit* rider, const ZeVector4& /*plane*/,
                                const ZeVector3& /*position*/) const {
    // The turning joint is the pivot, not the object's position, which stays at the origin.
    ZeVector3 pivot;
    getJointWorldPos(pivot, 0);
    return carry(rider, pivot, true);
}

uOm830c::uOm830c() {
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mpResMan = &sResMan;
}

uOm830c::~uOm830c() { releaseHeldSet(sResMan); }

bool uOm830c::requestResources() {
    constexpr u32 kEffects[] = {0x05000108, 0x05000107, 0x05000109};
    // No motion is requested here, which is why bindResources passes false for withMotion.
    return requestCarrierSet(sResMan, "model\\om\\om830c\\om830c", "collision\\om\\om830c\\om830c", nullptr,
                             "OM\\om_830c\\om_830c", kEffects, 3);
}

bool uOm830c::bindResources() {
    return requestHeldSet(sResMan, requestResources) && applyCarrierSet(sResMan, *this, false);
}

void uOm830c::initRoutine() {
    moveToCarrierLine();
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&kOm8306LiftParam);
    // The start is kept in mInitPos; the waiting, falling back and climbing steps all measure
    // their heights from it.
    setInitPos(getPos());
    mScrAdj.mSleep = true;
    OmShared::addNodeAttr(mObjAdj, kNodeAttrBit9 | kNodeAttrBit14);
    setFirstPoint(mObjAdj, ZeVector3(300.0f, -45.0f, 380.0f));
    // Cleared so that the first pass through step 0 makes the trial battle check.
    mIsStarted = 0;
}

// Each frame: the lift rests at its start until the local player stands close, shakes, rises for 390
// frames, slows to a stop at `kTop` and stays there; a player falling `kFallBack` below it sends it under
// its start, from where it climbs back and waits again.
void uOm830c::update() {
    const f32 step = om86::gameSpeed();
    // Read before the steps run, so that a height set by any of them shows up in mCarryMove at the
    // end.
    const ZeVector3 position = getPos();
    switch (mRno2) {
    case 0: {
        mObjAdj.mSleep = true;
        effectOn(*this, 0x05000108, 1);
        mRno2 = 1;
        mSynchroFlag = 1;
        // Step 0 is entered again after each climb back, but the placement below is done on the
        // first pass only. mRno2 is already 1 here, and the trial battle case replaces it with 5.
        if (mIsStarted)
            break;
        mIsStarted = 1;
        // In a trial battle the lift starts at the top and its later resting place is `kTopStart`.
        const cGameAreas* area = cGameAreas::getInstance();
        if (area && area->mGameMode == cGameAreas::GameModeTrialBattle) {
            OmShared::setHeight(*this, kTop);
            mSynchroFlag = 2;
            mObjAdj.mSleep = false;
            mSpd.y = 0.0f;
            mRno2 = 5;
            setFirstPoint(mObjAdj, ZeVector3(380.0f, -45.0f, 380.0f));
            mInitPos.y = kTopStart;
        }
        break;
    }
    case 1: {
        // Set on every waiting frame, which also takes back what the climb in step 6 overshot.
        OmShared::setHeight(*this, mInitPos.y);
        mSynchroFlag = 1;
        mSpd = ZeVector3();
        const uCharacter* player = OmShared::localCharacter();
        const sVelderMain* main = sVelderMain::getInstance();
        // The wider or narrower range depends on the character; without a player or sVelderMain
        // the ordinary one is taken.
        const f32 range = player && main && main->isSpChar2(player) ? kSpecialTriggerRange : kTriggerRange;
        if (player && length(player->getPos() - getPos()) < range) {
            mSynchroFlag = 2;
            effectOn(*this, 0x05000107, 2);
            effectOn(*this, 0x05000109, 0);
            const ZeVector3 size(15.6f, 3.5f, 15.4f);
            startQuake(20.0f, &size, QuakePosition);
            // The shake lasts 20 frames at full speed, counted down in step 2 before the lift
            // moves.
            mFTimer0 = 20.0f;
            om8306PlayAt(*this, sResMan, 12, getPos());
            mRno2 = 2;
            mObjAdj.mSleep = false;
        }
        break;
    }
    case 2:
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f) {
            om8306PlayAt(*this, sResMan, 13, getPos());
            quietLoop(*this, sResMan, 13);
            mRno2 = 3;
            mFTimer0 = 390.0f;
        }
        break;
    case 3:
        mSynchroFlag = 2;
        // At full speed the cap of 5 is reached after about 50 frames, and the other 340 of the
        // 390 run at that speed.
        mSpd.y = std::min(mSpd.y + 0.1f * step, 5.0f);
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f)
            mRno2 = 4;
        break;
    case 4:
        if (mSpd.y > 0.0f) {
            // Slowing from 5 at 0.05 a frame takes about 100 frames. The frame that reaches 0 goes
            // straight on to the stop below.
            mSpd.y = std::max(mSpd.y - 0.05f * step, 0.0f);
            mSynchroFlag = 2;
            if (mSpd.y > 0.0f)
                break;
        }
        stop(*this, sResMan, 13);
        om8306PlayAt(*this, sResMan, 14, getPos());
        effectOn(*this, 0x05000108, 1);
        mRno2 = 5;
        mSpd = ZeVector3();
        mSynchroFlag = 1;
        // Puts the lift exactly at the top, whatever height the timed rise and the slowing added
        // up to.
        OmShared::setHeight(*this, kTop);
        setFirstPoint(mObjAdj, ZeVector3(380.0f, -45.0f, 380.0f));
        break;
    case 5:
        mSynchroFlag = 1;
        break;
    case 6:
        // Counting these steps alone, 50 of them at 4 units cover the 200 below the start and the
        // 51st goes above it, as the test is strict. Step 1 then sets the exact height again.
        OmShared::setHeight(*this, getPos().y + 4.0f * step);
        if (getPos().y > mInitPos.y) {
            stop(*this, sResMan, 13);
            mRno2 = 0;
        }
        break;
    default:
        break;
    }
    // Checked every frame, even while rising.
    const uCharacter* player = OmShared::localCharacter();
    // Tested after the switch, so it overrides whatever step was just chosen. While the player
    // stays that far below the lift, the climb is put back to its lowest point each frame.
    if (isLive(player) && player->getPos().y < getPos().y - kFallBack) {
        // The set sleeps through the climb and the wait, until step 1 wakes it for the next ride.
        mObjAdj.mSleep = true;
        OmShared::setHeight(*this, mInitPos.y - 200.0f);
        mRno2 = 6;
    }
    mCarryMove = getPos() - position;
    mCarryYaw = 0.0f;
}

ZeVector3 uOm830c::getCarryMove(const cVelderTree::Node* /*node*/, const cVelderTree::Node* /*query*/,
                                cUnit* rider, const ZeVector4& /*plane*/,
                                const ZeVector3& /*position*/) const {
    // update leaves mCarryYaw at 0, so the swing about this pivot is skipped and the turn adds
    // nothing; the rider gets just the move.
    return carry(rider, getPos(), true);
}

uOm8319::uOm8319() {
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mpResMan = &sResMan;
}

uOm8319::~uOm8319() { releaseHeldSet(sResMan); }

bool uOm8319::requestResources() {
    return requestCarrierSet(sResMan, "model\\om\\om8219\\om8219", "collision\\om\\om8319\\om8319", nullptr,
                             "OM\\OM_8319\\OM_8319", nullptr, 0);
}

bool uOm8319::bindResources() {
    return requestHeldSet(sResMan, requestResources) && applyCarrierSet(sResMan, *this, false);
}

// Gives the platform no place of its own: update does that in step 0, once its stage is reached.
void uOm8319::initRoutine() {
    moveToCarrierLine();
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&kPlatformParam);
}

// Each frame on its stage: the platform waits at `kStart` until the local player passes `kTriggerX`,
// then travels toward `kEnd` for `kTravelFrames` and stops; the stage's edit-data unit rides on it.
void uOm8319::update() {
    // The stage decides the first placement and the handling of the rider; a journey already begun
    // runs to its end without this test.
    const bool onStage = OmShared::stageNumber() == kStage;
    switch (mRno2) {
    case 0:
        if (onStage) {
            setPos(kStart);
            mRno2 = 1;
        }
        break;
    case 1:
        if (const uCharacter* player = OmShared::localCharacter(); player && player->getPos().x < kTriggerX) {
            // Each step covers 1/200 of the way: an x distance of -1000 gives a speed of -5. The z
            // speed is 0, so the platform keeps the z of kStart.
            mSpd = ZeVector3((kEnd.x - kStart.x) * 0.005f, (kEnd.y - kStart.y) * 0.005f, 0.0f);
            mFTimer0 = kTravelFrames;
            om8306PlayAt(*this, sResMan, 12, getPos());
            om8306PlayAt(*this, sResMan, 13, getPos());
            quietLoop(*this, sResMan, 13);
            mRno2 = 2;
        }
        break;
    case 2:
        mFTimer0 -= om86::gameSpeed();
        // The stop comes by time, not by place, so the speed and kTravelFrames together decide
        // where the platform ends.
        if (mFTimer0 <= 0.0f) {
            mSpd = ZeVector3();
            stop(*this, sResMan, 13);
            om8306PlayAt(*this, sResMan, 14, getPos());
            mRno2 = 3;
        }
        break;
    default:
        break;
    }
    if (onStage) {
        const sScrEditData* edit = sScrEditData::spInstance;
        // Read again each frame, so a change in the slot is followed at once and an old pointer is
        // not kept. This comes after the switch, so the unit gets a position already set to kStart
        // on the first frame.
        mpRider = edit ? edit->mpEditData[kRiderSlot] : nullptr;
        if (auto* coord = zeCast<uCoord>(mpRider))
            coord->setPos(getPos());
    }
    // The move is taken before the old position is replaced; it covers all movement since the last
    // update, including the jump to kStart.
    mOwnMove = getPos() - mOwnOldPos;
    mOwnOldPos = getPos();
}

ZeVector3 uOm8319::getCarryMove(const cVelderTree::Node* /*node*/, const cVelderTree::Node* /*query*/,
                                cUnit* rider, const ZeVector4& /*plane*/,
                                const ZeVector3& /*position*/) const {
    // The platform does not turn, so a character gets the plain move and other units get zero. A
    // move of (-5, 2, 0) is handed over as (-5, 0, 0).
    if (!zeCast<uCharacter>(rider))
        return {};
    if (mOwnMove.y > 0.0f)
        mOwnMove.y = 0.0f;
    return mOwnMove;
}
