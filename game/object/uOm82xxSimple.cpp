/*
 * Implements a group of small stage objects, most of which follow the same path: a static set per
 * class is requested and applied when the object binds, initRoutine puts it in its update routine,
 * and update steps a small state counter. The box is the exception, as it has no set and builds
 * its collision from user words. The rising lift and the carrier are linked through one mission
 * bit: the lift raises it and the carrier waits for it before moving.
 */
#include "uOm82xxSimple.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cObjAdj.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "sUnit.h"
#include "sVelderMain.h"

#include <cmath>

namespace {

// Indexed by user word 0, so a word of 3 gives a uniform scale of 1.23.
constexpr f32 kScales[uOm8207::kScaleNum] = {1.0f,  1.0f,  1.0f,  1.23f, 0.93f, 0.47f, 0.66f, 0.47f,
                                             1.11f, 0.45f, 0.86f, 0.46f, 0.94f, 1.04f, 0.72f};
constexpr f32 kStartTurn = 19.0f * 3.14159265f / 180.0f;  // per word 0
constexpr f32 kOm82xxSimpleTurnStep = 0.0034906587f;      // 0.2 degree per frame step
constexpr f32 kOm82xxSimpleMotionBlend = 5.0f;
constexpr u32 kMotionStartRange = 40;
constexpr u32 kEventBank = 5;
constexpr u32 kOm82xxSimpleEventBit = 0x80000000;
constexpr uOmInitParam kOm82xxSimpleGateParam = {10, 0, 3, 0, 22, 5};
constexpr f32 kGateStartTurn = 1.5707964f;
constexpr u64 kBoxAttr = 0x21;

bool eventRaised() { return OmShared::missionBit(kEventBank, kOm82xxSimpleEventBit); }

// A null collision path makes a set with a model only. Such a set must be applied with
// withCollision false, so the two calls of a class have to agree.
bool requestModelSet(cResMan& set, u32 otherNum, const char* model, const char* collision) {
    return set.create(otherNum) && set.setModel(model) &&
           (!collision || (set.setObjAdj(collision) && set.setHit(collision)));
}

bool applyModelSet(cResMan& set, uOm& object, bool withCollision) {
    return set.applyModel(&object) && (!withCollision || (set.applyObjAdj(&object) && set.applyHit(&object)));
}

void initStanding(uOm& object) {
    object.uOm::initRoutine();
    object.mRno0 = uCharacter::RoutineUpdate;
    object.setJumpRno4();
}

}  // namespace

uOm8207::uOm8207() {
    mpResMan = &sResMan;
    mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
}

uOm8207::~uOm8207() { releaseHeldSet(sResMan); }

bool uOm8207::requestResources() { return requestModelSet(sResMan, 0, "model\\om\\om8207\\om8207", nullptr); }

bool uOm8207::bindResources() {
    return requestHeldSet(sResMan, requestResources) && applyModelSet(sResMan, *this, false);
}

void uOm8207::initRoutine() {
    uOm::initRoutine();
    const u32 size = getUserWork(0);
    // A word beyond the table leaves the scale as it was.
    if (size < kScaleNum)
        setScale(ZeVector3(kScales[size], kScales[size], kScales[size]));
    mRno0 = RoutineUpdate;
    setJumpRno4();
}

void uOm8207::update() {
    if (OmShared::stageNumber() == kStage)
        mDrawPassReq &= u8(~uOm::kDrawPassBit3);
    else
        mDrawPassReq |= uOm::kDrawPassBit3;
    ZeVector3 angles = getAngle();
    // The start turn is added once, with mRno1 as the marker. A word of 2 starts the object 38
    // degrees round; after that the angle only grows by the frame step.
    if (mRno1 == 0) {
        angles.z += f32(getUserWork(0)) * kStartTurn;
        mRno1 = 1;
    }
    angles.z += kOm82xxSimpleTurnStep * om86::gameSpeed();
    setAngle(angles);
}

uOm820a::uOm820a() {
    mpResMan = &sResMan;
    mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
}

uOm820a::~uOm820a() { releaseHeldSet(sResMan); }

bool uOm820a::requestResources() {
    return requestModelSet(sResMan, 0, "model\\om\\om820a\\om820a", nullptr) &&
           sResMan.setMotion("motion\\om\\om820a\\om820a", 0);
}

bool uOm820a::bindResources() {
    return requestHeldSet(sResMan, requestResources) && applyModelSet(sResMan, *this, false) &&
           sResMan.applyMotion(this, 0);
}

void uOm820a::initRoutine() {
    initStanding(*this);
    // Read before the motion below is started, so the stored position is the one the joint has
    // without it. A model without joint 1 leaves the field unchanged.
    if (const Joint* joint = getJoint(1))
        mJoint1Pos = joint->mTrans;
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
    sVelderMain* main = sVelderMain::getInstance();
    // Starts at a random frame from 0 to 39, so that several instances need not move in step;
    // without the main system it starts at 0.
    const f32 start = main ? f32(main->rand() % kMotionStartRange) : 0.0f;
    uModel::setMotion(0, 0, kOm82xxSimpleMotionBlend, start, 1.0f, 0);
}

uOm820b::uOm820b() {
    mpResMan = &sResMan;
    mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
}

uOm820b::~uOm820b() { releaseHeldSet(sResMan); }

bool uOm820b::requestResources() {
    return requestModelSet(sResMan, 0, "model\\om\\om820b\\om820b", "collision\\om\\om820b\\om820b");
}

bool uOm820b::bindResources() {
    return requestHeldSet(sResMan, requestResources) && applyModelSet(sResMan, *this, true);
}

void uOm820b::initRoutine() { initStanding(*this); }

// The carrier first takes up the nearby mech of `kCarriedMechId` and holds it in place; on its event it
// moves along world -x until `kEndX`, the mech riding `kCarryHeight` above it.
void uOm820b::update() {
    // The mech can die while it is carried, so the pointer is checked before anything below uses
    // it. Once lost it is not replaced, because only state 0 searches.
    if (!isLive(mpCarried))
        mpCarried = nullptr;
    switch (mRno2) {
    case 0:
        // Takes the first match in line order, not the nearest, and searches again next frame if
        // there is none. The distance includes height.
        for (cUnit* unit = sUnit::spInstance->getLine(kSearchLine).getTop(); unit; unit = unit->getNext()) {
            uCharacter* mech = asClassGroup(unit, GroupMech);
            if (!mech || mech->mId != kCarriedMechId || length(mech->getPos() - getPos()) > kFindRange)
                continue;
            mpCarried = mech;
            mech->setJumpRno4();
            mRno2 = 1;
            break;
        }
        break;
    case 1:
        if (eventRaised())
            mRno2 = 2;
        break;
    case 2: {
        ZeVector3 position = getPos();
        position.x -= kSpeed * om86::gameSpeed();
        setPos(position);
        // Tested after the move, so the carrier comes to rest at or just past the first position
        // below the limit, without being set back.
        if (position.x < kEndX)
            mRno2 = 3;
        break;
    }
    default:
        break;
    }
    // Done after the switch so that the mech gets this frame's position and does not trail one
    // step behind. It also runs while the carrier waits, which overrides any movement of the
    // mech's own.
    if (mpCarried)
        mpCarried->setPos(getPos() + ZeVector3(0.0f, kCarryHeight, 0.0f));
}

uOm820c::uOm820c() {
    mpResMan = &sResMan;
    mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
}

uOm820c::~uOm820c() { releaseHeldSet(sResMan); }

bool uOm820c::requestResources() {
    return requestModelSet(sResMan, 0, "model\\om\\om820c\\om820c", "collision\\om\\om820c\\om820c");
}

bool uOm820c::bindResources() {
    return requestHeldSet(sResMan, requestResources) && applyModelSet(sResMan, *this, true);
}

void uOm820c::initRoutine() { initStanding(*this); }

// The lift rises from the moment the local player passes `kTriggerX`; above `kEventHeight` it raises the
// event every frame until it stops at `kTopHeight`.
void uOm820c::update() {
    switch (mRno2) {
    case 0:
        // The trigger is passed towards lower x, and a player already beyond it starts the lift at
        // once.
        if (const uCharacter* player = OmShared::localCharacter(); player && player->getPos().x < kTriggerX)
            mRno2 = 1;
        break;
    case 1: {
        ZeVector3 position = getPos();
        position.y += kSpeed * om86::gameSpeed();
        setPos(position);
        // The top is tested first, so the event is raised only on frames that end between the two
        // heights; the frame that passes the top just stops the lift.
        if (position.y > kTopHeight)
            mRno2 = 2;
        else if (position.y > kEventHeight) {
            if (sVelderMain* main = sVelderMain::getInstance())
                main->setMissionEventFlag(kOm82xxSimpleEventBit, kEventBank);
        }
        break;
    }
    default:
        break;
    }
}

uOm8214::uOm8214() {
    mpResMan = &sResMan;
    mUCharFlag1 &= ~OmShared::kStageCollision;
}

uOm8214::~uOm8214() { releaseHeldSet(sResMan); }

bool uOm8214::requestResources() { return requestModelSet(sResMan, 0, "model\\om\\om8214\\om8214", nullptr); }

void uOm8214::releaseResources() { sResMan.release(); }

bool uOm8214::bindResources() {
    return requestHeldSet(sResMan, requestResources) && applyModelSet(sResMan, *this, false);
}

void uOm8214::initRoutine() {
    if (mDemoMode)
        return;
    initStanding(*this);
}

void uOm8214::update() {
    // Outside demo mode the part lives only as long as it has a parent; once detached it dies on
    // its next update.
    if (!mDemoMode && !getParent())
        onDie();
}

uOm8220::uOm8220() { mUCharFlag1 &= ~OmShared::kStageCollision; }

// The box: its size and colour from user words 1 to 6 (a colour of 0 takes the default), its life in
// frames from word 7 (forced on the timed stage), and one hard push-apart box on the object.
void uOm8220::initRoutine() {
    uOm::initRoutine();
    // Has to come before the timer is read from the same word below, or the forced life would have
    // no effect.
    if (OmShared::stageNumber() == kTimedStage)
        setUserWork(kTimerWord, kTimedStageFrames);
    mBoxSize = ZeVector3(f32(getUserWork(1)), f32(getUserWork(2)), f32(getUserWork(3)));
    for (u32 i = 0; i < 3; ++i)
        mColour[i] = u8(getUserWork(4 + i));
    // Only all three at 0 count as unset; 0, 0, 1 is kept as given. The default is unpacked from
    // its lowest byte up, so 0x112233 would give 0x33, 0x22, 0x11.
    if (!mColour[0] && !mColour[1] && !mColour[2]) {
        for (u32 i = 0; i < 3; ++i)
            mColour[i] = u8(kDefaultColour >> (8 * i));
    }
    mFTimer0 = f32(getUserWork(kTimerWord));
    // Remembered here because the timer itself changes: a life of 0 means the box stays until
    // something else removes it.
    mIsTimed = mFTimer0 != 0.0f;
    // Room for the single node added below. If this fails the object is killed and the rest of the
    // setup is skipped.
    if (!mObjAdj.init(this, 1)) {
        kill();
        return;
    }
    if (cObjAdjTree::Node* node = mObjAdj.addNode(cObjAdjTree::Node::TypeHard, cVelderTree::Node::ShapeObb)) {
        node->mAttr |= kBoxAttr;
        node->setPoint(0, ZeVector3());
        node->setPoint(1, mBoxSize);
        node->mJnt0 = cVelderTree::Node::kJointOwner;
        node->mJnt1 = cVelderTree::Node::kJointOwner;
        node->mEntry = true;
    }
    setJumpRno4();
}

void uOm8220::update() {
    if (!mIsTimed)
        return;
    // Counts in game speed, so a life of 30 ends on the 30th update at speed 1 and on the 60th at
    // 0.5.
    mFTimer0 -= om86::gameSpeed();
    if (mFTimer0 <= 0.0f)
        end();
}

uOm8210::uOm8210() {
    mpResMan = &sResMan;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
}

uOm8210::~uOm8210() { releaseHeldSet(sResMan); }

bool uOm8210::requestResources() {
    return requestModelSet(sResMan, 0, "scr\\stage6\\s621\\om8210", "collision\\om\\om8210\\om8210");
}

bool uOm8210::bindResources() {
    return requestHeldSet(sResMan, requestResources) && applyModelSet(sResMan, *this, true);
}

void uOm8210::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
}

uOm831b::uOm831b() {
    mpResMan = &sResMan;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
}

uOm831b::~uOm831b() { releaseHeldSet(sResMan); }

bool uOm831b::requestResources() {
    return requestModelSet(sResMan, 1, "model\\om\\om831b\\om831b", "collision\\om\\om831b\\om831b") &&
           sResMan.setOtherSe(0, "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL");
}

bool uOm831b::bindResources() {
    // The sound comes last since it needs the set to be held; if it cannot be registered the whole
    // binding fails.
    return requestHeldSet(sResMan, requestResources) && applyModelSet(sResMan, *this, true) &&
           sResMan.registerOtherSe(0, this, kHardMetalTable);
}

void uOm831b::initRoutine() {
    mRno0 = RoutineUpdate;
    setInitParam(&kOm82xxSimpleGateParam);
    uOm::initRoutine();
}

// The gate turns open on its first frame, waits for the live local player to stand `kTriggerHeight` above
// it, then turns back by `kTurnStep` a frame for `kTurnFrames`.
void uOm831b::update() {
    ZeVector3 angles = getAngle();
    switch (mRno3) {
    case 0:
        // Turns a quarter circle back from the placed angle. The timer is loaded here but does not
        // run until state 2.
        angles.y -= kGateStartTurn;
        setAngle(angles);
        mFTimer0 = kTurnFrames;
        mRno3 = 1;
        break;
    case 1:
        // The height difference is signed, so a player below the gate does not trigger it, and
        // horizontal distance plays no part.
        if (const uCharacter* player = OmShared::localCharacter();
            isLive(player) && player->getPos().y - getPos().y > kTriggerHeight)
            mRno3 = 2;
        break;
    case 2:
        mFTimer0 -= om86::gameSpeed();
        if (mFTimer0 > 0.0f) {
            angles.y += kTurnStep;
            setAngle(angles);
        } else {
            mRno3 = 3;
        }
        break;
    // State 3 ends here: the gate keeps its last angle and does not open again.
    default:
        break;
    }
}
