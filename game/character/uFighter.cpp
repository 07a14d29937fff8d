/*
 * Runs a fighter's actions: a table turns the action byte mRno2 into a member routine, and the
 * demo mode has its own smaller switch. Most multi-frame actions keep their step in mRno3, start
 * at step 0 and advance by at most a few steps per call, so they must be called every frame until
 * they mark themselves finished. Both the action table and the demo lead into one route walk,
 * which plans over the path mesh and steers through moveToward. The rest starts motions on the
 * model, derives edge triggers from the motion's sequence bits, and answers questions about the
 * current or requested action.
 */
#include "uFighter.h"

#include "GameShared.h"
#include "ZeProperty.h"
#include "cCharParam.h"
#include "cEffectShell.h"
#include "cMissionStage.h"
#include "cPathMesh.h"
#include "rMotionList.h"
#include "sHavok.h"
#include "sPathFind.h"
#include "sVelderMain.h"

#include <array>

ZE_CLASS_DEFINE(uFighter, uCharacter, Unit)

namespace {

constexpr f32 kObjAdjStartDelay = 20.0f;
constexpr f32 kFighterArriveDistance = 100.0f;
constexpr f32 kRayRaise = 50.0f;
constexpr f32 kNodeRadius = 10.0f;
constexpr f32 kNodeHeight = 10.0f;
constexpr u32 kNodeStart = 0;
constexpr u32 kNodeGoal = 1;
constexpr u32 kTurnGaitAngle = 512;
constexpr s32 kGaitTurnStep = 128;
constexpr s32 kDemoTurnStep = 16;
constexpr f32 kGaitInterFrames = 5.0f;
constexpr u32 kRouteDirFilterValue = 0x30000000;
constexpr u32 kRouteDirFilter = 1;
constexpr u32 kRouteDirMask = 0xFF;  // a marked node's attribute byte: its direction, 1 to 32
constexpr u32 kMotionNone = 0xFFFF;
constexpr u32 kPuppetMotionAttr = 1;

using FighterRoutine = void (uFighter::*)();

/// The routines of the dispatch table, in their slot order.
constexpr FighterRoutine kRoutines[] = {
    &uFighter::act0,   &uFighter::act1,   &uFighter::act2,   &uFighter::act3,   &uFighter::act4,
    &uFighter::act5,   &uFighter::act6,   &uFighter::act7,   &uFighter::act8,   &uFighter::act9,
    &uFighter::act10,  &uFighter::act11,  &uFighter::act12,  &uFighter::act13,  &uFighter::act18,
    &uFighter::act17,  &uFighter::act19,  &uFighter::act20,  &uFighter::act22,  &uFighter::act23,
    &uFighter::act24,  &uFighter::act25,  &uFighter::act26,  &uFighter::act27,  &uFighter::actRouteMove,
    &uFighter::act32,  &uFighter::act33,  &uFighter::act34,  &uFighter::act35,  &uFighter::act36,
    &uFighter::act37,  &uFighter::act64,  &uFighter::act66,  &uFighter::act67,  &uFighter::act68,
    &uFighter::act65,  &uFighter::act69,  &uFighter::act96,  &uFighter::act97,  &uFighter::act98,
    &uFighter::act128, &uFighter::act129, &uFighter::act130, &uFighter::act131, &uFighter::act132,
    &uFighter::act133, &uFighter::act134, &uFighter::act240, &uFighter::act241, &uFighter::act242,
    &uFighter::act243, &uFighter::act244, &uFighter::act245, &uFighter::act246,
};
// Lies outside the slot numbers 0 to 53, so it can't be mistaken for a routine.
constexpr u8 kNoRoutine = 0xFF;
// makeActionTable hands out 54 slots in total. A routine added to the list needs its action added
// there at the same position, and this count raised.
static_assert(std::size(kRoutines) == 54);

/// The action byte's routine by its index in `kRoutines`.
constexpr std::array<u8, uFighter::kActionNum> makeActionTable() {
    std::array<u8, uFighter::kActionNum> table{};
    for (u8& entry : table)
        entry = kNoRoutine;
    // Slots are handed out in running order, so the calls below must follow the order of kRoutines
    // exactly. One call moved or left out shifts each later action to a wrong routine.
    u8 slot = 0;
    const auto range = [&](u32 first, u32 last) {
        for (u32 a = first; a <= last; ++a)
            table[a] = slot++;
    };
    range(0, 13);
    // 18 comes before 17 because act18 stands before act17 in kRoutines: they get slots 14 and 15.
    table[18] = slot++;
    table[17] = slot++;
    range(19, 20);
    range(22, 27);
    // One slot, number 24, serves the twelve actions 112 to 123; actRouteMove reads the action
    // byte again to tell them apart.
    const u8 route = slot++;
    for (u32 a = 112; a <= 123; ++a)
        table[a] = route;
    range(32, 37);
    table[64] = slot++;
    range(66, 68);
    // 65 takes its slot after 66 to 68, again as the routine list has it.
    table[65] = slot++;
    table[69] = slot++;
    range(96, 98);
    range(128, 134);
    range(240, 246);
    return table;
}
constexpr std::array<u8, uFighter::kActionNum> kActionTable = makeActionTable();

bool inActionRange(u32 value, u32 first, u32 last) { return value >= first && value <= last; }

// Chooses how actRouteMove finds its way: the mesh's next-node lookup when true, a search kept in
// mTrace when false. Without a main system it is false.
bool useLinkData() {
    const sVelderMain* main = sVelderMain::getInstance();
    return main && main->mIsUseLinkData;
}

}  // namespace

void uFighter::registerProperties(ZePropertyList& list) {
    uCharacter::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "Fighter");
    list.add(P("mSetWaitTimer", P::TypeF32, 0, this, &mSetWaitTimer));
    list.add(P("mTrace", P::TypeClass, 0, this, &mTrace));
    list.add(P("mPuppetMovement", P::TypeVector3, 0, this, &mPuppetMovement));
    list.add(P("mIsPuppetMoveInCharacter", P::TypeBool, 0, this, &mIsPuppetMoveInCharacter));
    list.add(P("mLavaPos", P::TypeVector3, 0, this, &mLavaPos));
    list.add(P("mMotSeq", P::TypeU32, P::FlagArray, this, &mMotSeq[0], kMotSeqWordNum));
    list.add(P("mMotSeqOld", P::TypeU32, P::FlagArray, this, &mMotSeqOld[0], kMotSeqWordNum));
    list.add(P("mMotSeqTri", P::TypeU32, P::FlagArray, this, &mMotSeqTri[0], kMotSeqWordNum));
    list.add(P("mMotPrevSeq", P::TypeU32, P::FlagArray, this, &mMotPrevSeq[0], kMotSeqWordNum));
    list.add(P("mMotPrevSeqOld", P::TypeU32, P::FlagArray, this, &mMotPrevSeqOld[0], kMotSeqWordNum));
    list.add(P("mMotPrevSeqTri", P::TypeU32, P::FlagArray, this, &mMotPrevSeqTri[0], kMotSeqWordNum));
    list.addPageEnd(this);
}

void uFighter::init() {
    uCharacter::init();
    mObjAdjStartTimer = kObjAdjStartDelay;
}

// For the first 20 units of frame time after init the last adjust node is held inactive. The call
// that brings the timer to zero or below switches it on, and later calls return early. The timer
// also runs while there are no nodes, so a node added after it has run out is not touched here.
void uFighter::move() {
    uCharacter::move();
    if (mObjAdjStartTimer <= 0.0f)
        return;
    mObjAdjStartTimer -= frameStep();
    // With no nodes, the index getNum() - 1 below would not be a valid one.
    if (mObjAdj.getNum() == 0)
        return;
    if (cObjAdjTree::Node* last = setObjAdjNodeActive(mObjAdj.getNum() - 1, mObjAdjStartTimer <= 0.0f))
        last->updateShape();
}

// Example: action 115 has table entry 24, which is actRouteMove. An action without a routine does
// nothing itself, but afterAction still runs for it.
void uFighter::dispatchAction() {
    const u8 action = mRno2;
    if (action < kActionNum && kActionTable[action] != kNoRoutine)
        (this->*kRoutines[kActionTable[action]])();
    afterAction();
}

// The real-time demo's actions by `mRno2`: stop, walk or run to `mRtdData` along the route, turn, play a
// motion, and the two actions the families fill in.
void uFighter::modeHandler7() {
    switch (mRno2) {
    case 0:
        demoStop();
        break;
    // Both actions share the route walk, which sees the demo mode in mRno1 and walks for 1 and
    // runs for 2.
    case 1:
    case 2:
        actRouteMove();
        break;
    case 3:
        demoTurn();
        break;
    case 4:
        demoPlayMotion();
        break;
    case 5:
        demoAction5();
        break;
    case 6:
        demoAction6();
        break;
    default:
        break;
    }
}

// Takes two calls: the first starts the stop motion, the second reports the demo action as
// finished.
void uFighter::demoStop() {
    if (mRno3 == 0) {
        playMotion(getStopMotion(), 0, false);
        mRno3 = 1;
        return;
    }
    finishDemo();
}

// Turns on the spot by 16 angle units a call, starts the motion chosen by the member pointer once
// facing the target, then waits until the target is nearer than 100. It sets no speed, and the
// facing is not corrected after the turn. The distance includes height, so a target far above or
// below is not reached.
void uFighter::demoMoveTo(s32 (uFighter::*moveMotion)() const) {
    switch (mRno3) {
    case 0:
        playMotion(getTurnMotion(), 0, false);
        mRno3 = 1;
        break;
    case 1:
        if (turnToward(mRtdData, kDemoTurnStep, 0)) {
            playMotion((this->*moveMotion)(), 0, false);
            mRno3 = 2;
        }
        break;
    default:
        if (length(mRtdData - getPos()) < kFighterArriveDistance) {
            playMotion(getStopMotion(), 0, false);
            finishDemo();
        }
        break;
    }
}

void uFighter::demoWalkTo() { demoMoveTo(&uFighter::getWalkMotion); }

void uFighter::demoRunTo() { demoMoveTo(&uFighter::getRunMotion); }

// Here mRtdData is not a position: y is the yaw to reach and x the turn step per call, cut to a
// whole number.
void uFighter::demoTurn() {
    if (mRno3 == 0) {
        playMotion(getTurnMotion(), 0, false);
        mRno3 = 1;
        return;
    }
    f32 yaw = getAngle().y;
    if (stepYawToward(yaw, mRtdData.y, s32(mRtdData.x))) {
        playMotion(getStopMotion(), 0, false);
        finishDemo();
        return;
    }
    setAngleY(yaw);
}

// The x of mRtdData carries the motion number. The end state is tested only from the call after
// the start.
void uFighter::demoPlayMotion() {
    if (mRno3 == 0) {
        playMotion(s32(mRtdData.x), 0, false);
        mRno3 = 1;
        return;
    }
    if (getMotion(0).mState & Motion::StateEndNear)
        finishDemo();
}

// Both ends of the ray are raised by 50, so that it doesn't run along the ground at the feet.
// Without the physics system the way counts as clear.
bool uFighter::isWayClear(const ZeVector3& target) const {
    sHavok* havok = sHavok::spInstance;
    const ZeVector3 raise(0.0f, kRayRaise, 0.0f);
    return !havok || !havok->isRayBlocked(getPos() + raise, target + raise);
}

// A demo ends through finishDemo alone and leaves the status bits as they are. Otherwise the done
// flag is set, and the busy bit is cleared unless the action is one that leaves it untouched.
void uFighter::markRouteArrived(bool demo, bool keepStatus) {
    if (demo) {
        finishDemo();
        return;
    }
    if (!keepStatus)
        mStatus &= ~kStatusBusy;
    mUCharFlag0 |= Flag0ActionDone;
}

// Also used when no route can be found, so the done flag means that the walk is over, not that the
// target was reached.
void uFighter::endRouteWalk(bool demo, bool keepStatus) {
    mSpd = ZeVector3();
    mRno3 = 3;
    markRouteArrived(demo, keepStatus);
}

// Step 0 plans the route, step 1 follows its nodes, step 2 walks straight at the target and step 3 holds
// the arrival marks. Actions 112 to 117 walk and 118 to 123 run; even ones stop at the last node.
void uFighter::actRouteMove() {
    const bool demo = mRno1 == ModeDemo;
    const u8 action = mRno2;
    const bool walk = demo ? action == 1 : inActionRange(action, 112, 117);
    // These actions neither set nor clear the busy bit. Example: 116 walks, leaves the bit alone
    // and, being even, stops at the last node; 121 runs, leaves it alone and goes on to the
    // target.
    const bool keepStatus = !demo && (inActionRange(action, 114, 117) || inActionRange(action, 120, 123));
    const ZeVector3 target = demo ? mRtdData : mGoalPos;
    const sPathFind* paths = sPathFind::spInstance;
    const u32 mesh = u32(mPathMeshNo);
    // The sign is tested before the number is used as an index; a negative number means no mesh.
    const bool hasMesh = paths && mPathMeshNo >= 0 && paths->getPathMesh(mesh);
    bool restart = false;

    // Plan: straight at the target when nothing blocks it and there is no path mesh, else a node route.
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        // Forgetting the old gait makes the first moveToward start its motion afresh.
        mMoveGait = GaitNone;
        if (!demo && !hasMesh && isWayClear(target)) {
            if (!keepStatus)
                mStatus |= kStatusBusy;
            mRno3 = 2;
            return;
        }
        cPathNode* start =
            hasMesh ? paths->findNode(mesh, getPos(), kNodeRadius, kNodeHeight, kNodeStart) : nullptr;
        cPathNode* goal =
            hasMesh ? paths->findNode(mesh, target, kNodeRadius, kNodeHeight, kNodeGoal) : nullptr;
        // A mesh with no node near either end: the demo heads straight for the target regardless,
        // while other actions end at once.
        if (!start || !goal) {
            if (demo)
                mRno3 = 2;
            else
                endRouteWalk(demo, keepStatus);
            return;
        }
        // A start node beyond the patrol area is not walked to; the character goes straight or gives up.
        const f32 patrolArea = mpCharParam ? f32(mpCharParam->mPatrolArea) : 0.0f;
        // Without character parameters the area is 0, so a start node anywhere but exactly at the
        // character is too far. A demo never takes the straight line from here; it ends.
        if (length(start->mPos - getPos()) > patrolArea) {
            if (!demo && isWayClear(target)) {
                if (!keepStatus)
                    mStatus |= kStatusBusy;
                mRno3 = 2;
            } else {
                endRouteWalk(demo, keepStatus);
            }
            return;
        }
        bool hasRoute;
        if (useLinkData()) {
            hasRoute = paths->getNextNode(mesh, start, goal) >= 0;
        } else {
            // The trace keeps its route between frames, so the previous one is dropped before
            // searching.
            mTrace.reset();
            hasRoute = mTrace.search(start, goal, false);
        }
        if (!hasRoute) {
            if (demo)
                mRno3 = 2;
            else
                endRouteWalk(demo, keepStatus);
            return;
        }
        if (!demo && !keepStatus)
            mStatus |= kStatusBusy;
        mRno3 = 1;
        // Control falls through into step 1 in this same call; the flag tells it that no walking
        // motion has been started yet.
        restart = true;
    }

    // Follow the route's next node; its end either stops the walk or hands over to the straight line.
    if (mRno3 == 1) {
        const ZeVector3 from = getRoutePos();
        ZeVector3 steer = target;
        bool ended;
        // With link data no route is stored: both nodes and the next hop are looked up again each
        // call from the current position. The trace instead advances along the route found in step
        // 0.
        if (useLinkData()) {
            const cPathMesh* pathMesh = paths ? paths->getPathMesh(mesh) : nullptr;
            cPathNode* start =
                pathMesh ? paths->findNode(mesh, from, kNodeRadius, kNodeHeight, kNodeStart) : nullptr;
            cPathNode* goal =
                pathMesh ? paths->findNode(mesh, target, kNodeRadius, kNodeHeight, kNodeGoal) : nullptr;
            const s16 next = start && goal ? paths->getNextNode(mesh, start, goal) : s16(-1);
            const cPathNode* node = next >= 0 ? pathMesh->getNode(u32(next)) : nullptr;
            ended = !node;
            if (node)
                steer = node->mPos;
        } else {
            ended = mTrace.getNextPos(steer, from, ZeVector3()) == cPathTrace::ResultArrived;
        }
        if (!ended) {
            moveToward(steer, walk, restart);
            return;
        }
        if (demo) {
            mRno3 = 2;
            return;
        }
        // Example: 112 stops here at the last node, while 113 goes on to step 2 and walks the
        // remaining stretch to the target itself.
        if (action % 2 == 0) {
            // If the route was planned and ended within one call, no walking motion was started,
            // so there is none to replace.
            if (!restart)
                playMotion(getStopMotion(), 0, false);
            endRouteWalk(demo, keepStatus);
            return;
        }
        mRno3 = 2;
        return;
    }

    // The straight line: the walk ends within the arrive distance of the target.
    if (mRno3 == 2) {
        moveToward(target, walk, false);
        if (length(target - getRoutePos()) < kFighterArriveDistance) {
            playMotion(getStopMotion(), 0, false);
            endRouteWalk(demo, keepStatus);
        }
        return;
    }
    // Step 3 repeats the arrival marks on each further call, so the done flag is set again if it
    // was cleared meanwhile.
    markRouteArrived(demo, keepStatus);
}

// Picks a gait, plays its motion and turns by up to one step. Beyond 512 angle units off the
// target the character only turns; within that it walks or runs while still turning. The result is
// that of turnToward, not whether the target was reached.
bool uFighter::moveToward(const ZeVector3& target, bool walk, bool restart) {
    const ZeVector3 difference = target - getPos();
    const f32 distance = length(difference);
    // At almost no distance the raw difference is kept, which avoids dividing by zero.
    const ZeVector3 direction = distance < kZeEpsilon ? difference : difference * (1.0f / distance);
    const u8 gait = getAngleTo(target) > kTurnGaitAngle ? GaitTurn : walk ? GaitWalk : GaitRun;
    // An unchanged gait lets playMotion leave a running motion alone. A new gait or a restart
    // starts the motion even if its number is the one already playing.
    const bool skip = gait == mMoveGait && !restart;
    switch (gait) {
    case GaitTurn:
        playMotion(getTurnMotion(), 0, skip);
        break;
    case GaitWalk:
        playMotion(getWalkMotion(), 0, skip);
        if (hasWalkSpeed())
            applyWalkSpeed(direction);
        break;
    default:
        playMotion(getRunMotion(), 0, skip);
        if (hasRunSpeed())
            applyRunSpeed(direction);
        break;
    }
    mMoveGait = gait;
    return turnToward(target, kGaitTurnStep, 0);
}

// A negative number means that there is no such motion, and the current one goes on. With
// skipIfSame a motion already on layer 0 is not rewound, which matters for callers that run every
// frame.
void uFighter::playMotion(s32 motion, u16 attr, bool skipIfSame) {
    if (motion < 0 || (skipIfSame && getMotion(0).mMotionNo == u32(motion)))
        return;
    uModel::setMotion(0, u32(motion), kGaitInterFrames, 0.0f, mBaseMotSpd, attr);
}

bool uFighter::startMotion(s32 motion, f32 interFrame, f32 startFrame, f32 speed, u32 attr) {
    return getBlendNum() > 0 && startMotionOnLayer(0, motion, interFrame, startFrame, speed, attr);
}

// True means that the layer exists and the request was passed on, not that the motion was found in
// a list. Number 0xFFFF skips the lookup and goes to the model as it is.
bool uFighter::startMotionOnLayer(u32 layer, s32 motion, f32 interFrame, f32 startFrame, f32 speed,
                                  u32 attr) {
    if (layer >= getBlendNum())
        return false;
    if (u32(motion) != kMotionNone) {
        if (const rMotionList::Motion* found = findMotion(u32(motion))) {
            const f32 frames = f32(found->getFrameNum());
            // Keeps the start inside the motion: a start of 45 in a motion of 30 frames becomes
            // 29.
            if (startFrame >= frames)
                startFrame = frames - 1.0f;
        }
        if (isPuppet() && isPuppetMoveAction(this))
            attr |= kPuppetMotionAttr;
    }
    uModel::setMotion(layer, u32(motion), interFrame, startFrame, speed, attr);
    return true;
}

// A trigger bit is set only where a sequence bit is on now and was off at the last call: old 0101
// and new 0110 give 0010. The old word must be saved before it is overwritten, and a second call
// within the same frame would clear the triggers.
void uFighter::updateMotSeq() {
    const Motion& body = getMotion(0);
    for (u32 i = 0; i < kMotSeqWordNum; ++i) {
        mMotSeqOld[i] = mMotSeq[i];
        mMotSeq[i] = body.mSequence[i];
        mMotSeqTri[i] = mMotSeq[i] & ~mMotSeqOld[i];
        mMotPrevSeqOld[i] = mMotPrevSeq[i];
        mMotPrevSeq[i] = body.mPrevSequence[i];
        mMotPrevSeqTri[i] = mMotPrevSeq[i] & ~mMotPrevSeqOld[i];
    }
}

// Zero leaves the running timer alone and draws no random number. Below 1000 the wait is 0 to n -
// 1; each full thousand adds 4, so n = 2500 gives 8 to 2507.
void uFighter::setWaitTimer(u32 n) {
    if (n == 0)
        return;
    const u32 r = sVelderMain::drawRandom();
    mSetWaitTimer = f32(r % n + 4 * (n / 1000));
}

// The call that uses up the timer still returns true; false comes from the next one on.
bool uFighter::tickWaitTimer() {
    if (mSetWaitTimer <= 0.0f)
        return false;
    mSetWaitTimer -= frameStep();
    return true;
}

bool uFighter::isSpecialSightStage() const {
    const u32 stage = cMissionStage::getStageNo();
    return stage == 0x132 || stage == 0x413;
}

// The request number holds the mode in its low byte and the action above it: 0x1800 is mode 0,
// action 24, which gives true. startMotionOnLayer uses the answer to add an attribute bit to a
// puppet's motions.
bool uFighter::isPuppetMoveAction(const uFighter* fighter) {
    if (!fighter)
        return false;
    const u32 mode = fighter->mActReqNo & 0xFF;
    const u32 action = fighter->mActReqNo >> 8;
    switch (mode) {
    case 0:
        return inActionRange(action, 0, 10) || action == 24 || action == 27 ||
               inActionRange(action, 66, 68) || action == 133 || inActionRange(action, 240, 245) ||
               (action == 40 && fighter->mFTimer0 <= 0.0f);
    case 1:
        return fighter->mGroup == GroupCreature &&
               (inActionRange(fighter->mId, 0xA0, 0xA3) || (fighter->mId == 0xA4 && action != 39));
    case 2:
        return action == 15 || inActionRange(action, 17, 20);
    case 3:
        return action != 12;
    default:
        return false;
    }
}

// Splits the request number like isPuppetMoveAction, but the sets differ and must be kept apart.
// In mode 0, for example, actions 0 to 2 are missing here, 246 is included, and 40 counts whatever
// the timer says.
bool uFighter::isSyncMoveAction() const {
    const u32 mode = mActReqNo & 0xFF;
    const u32 action = mActReqNo >> 8;
    switch (mode) {
    case 0:
        return inActionRange(action, 3, 10) || action == 24 || action == 27 || action == 40 ||
               inActionRange(action, 66, 68) || action == 133 || inActionRange(action, 243, 246);
    case 1:
        if (mGroup == GroupMech)
            return mId == 0x53 && action == 0;
        if (mGroup == GroupCreature)
            return mId == 0xA0 || mId == 0xA1 || mId == 0xA4 ||
                   ((mId == 0xA2 || mId == 0xA3) && action != 20);
        return false;
    case 2:
        return action == 15 || action == 16;
    case 3:
        return true;
    default:
        return false;
    }
}

// Gives -1 when no marked node is near and 0 when there is no mesh. Directions are 128 units
// apart, 32 to a full turn: byte 1 gives 0, byte 9 gives 1024, byte 32 gives 3968, and larger
// bytes are held at 3968. An unmarked byte 0 also gives 0, the same as direction 1.
s32 uFighter::getRouteDir() const {
    sPathFind* paths = sPathFind::spInstance;
    if (!paths || mPathMeshNo < 0 || !paths->getPathMesh(u32(mPathMeshNo)))
        return 0;
    const cPathNode* node = paths->findNodeFiltered(u32(mPathMeshNo), getPos(), kRouteDirFilterValue,
                                                    kRouteDirFilter, kNodeRadius, kNodeHeight, 0);
    if (!node)
        return -1;
    const u32 b = node->mAttribute & kRouteDirMask;
    return b == 0 ? 0 : b <= 32 ? s32((b - 1) * 128) : 3968;
}

bool uFighter::isMainAct0() const { return mRno0 == RoutineUpdate && mRno1 == 0 && mRno2 == 0; }
bool uFighter::isMainAct1() const { return mRno0 == RoutineUpdate && mRno1 == 0 && mRno2 == 1; }
bool uFighter::isMainAct2() const { return mRno0 == RoutineUpdate && mRno1 == 0 && mRno2 == 2; }
bool uFighter::isMainMode3() const { return mRno0 == RoutineUpdate && mRno1 == 3; }
bool uFighter::isMainAct18() const { return mRno0 == RoutineUpdate && mRno1 == 0 && mRno2 == 18; }
bool uFighter::isMainMode4() const { return mRno0 == RoutineUpdate && mRno1 == ModeDie; }
bool uFighter::isMainMode4Act11() const { return mRno0 == RoutineUpdate && mRno1 == ModeDie && mRno2 == 11; }
bool uFighter::isMomentBit14() const { return (mMomentFlag & (1u << 14)) != 0; }
// From here on the tests look only at mode and action, so unlike the isMain ones they can also
// hold outside the update routine.
bool uFighter::isAct3() const { return mRno1 == 0 && mRno2 == 3; }
bool uFighter::isAct3Alt() const { return mRno1 == 0 && mRno2 == 3; }
bool uFighter::isAct6() const { return mRno1 == 0 && mRno2 == 6; }
bool uFighter::isAct7() const { return mRno1 == 0 && mRno2 == 7; }
bool uFighter::isAct10() const { return mRno1 == 0 && mRno2 == 10; }
bool uFighter::isAct27() const { return mRno1 == 0 && mRno2 == 27; }
bool uFighter::isAct24Or25() const { return mRno1 == 0 && (mRno2 == 24 || mRno2 == 25); }
// Holds during steps 0 and 1 of the action only.
bool uFighter::isAct9Start() const { return mRno1 == 0 && mRno2 == 9 && mRno3 <= 1; }
bool uFighter::isMode3Act8() const { return mRno1 == 3 && mRno2 == 8; }
bool uFighter::isMode3Act13() const { return mRno1 == 3 && mRno2 == 13; }
bool uFighter::isMode3Act14() const { return mRno1 == 3 && mRno2 == 14; }

bool cCharacterState::isFighter(const cUnit* unit) { return zeCast<uFighter>(unit) != nullptr; }

cUnit* cHitCharacter::getFighterOf(cUnit* unit) { return uFighter::getOwnerOf(unit); }

// Finds the fighter behind a unit: itself, or the owner of an effect shell, shell or weapon. The
// kinds are tested in turn and a later match replaces an earlier one. Only one link is followed,
// so a weapon whose parent is not a fighter gives null, as does a disabled unit or owner.
uFighter* uFighter::getOwnerOf(cUnit* unit) {
    if (!unit || !unit->isEnable())
        return nullptr;
    cUnit* owner = nullptr;
    if (zeCast<uFighter>(unit))
        owner = unit;
    if (const auto* shell = cEffectShell::of(unit))
        owner = shell->mpOwner;
    if (const auto* shell = asClassGroup(unit, GroupShell))
        owner = shell->mpHitParent;
    if (const auto* weapon = asClassGroup(unit, GroupWeapon))
        owner = weapon->getParent();
    auto* fighter = zeCast<uFighter>(owner);
    return fighter && fighter->isEnable() ? fighter : nullptr;
}
