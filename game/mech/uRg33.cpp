// The giant drill mech's class: its files, tables, pages, start, frame, appearance, weapons, death and
// fixed answers.
#include "uRg33.h"
#include "GameShared.h"
#include "uShellModel0A.h"
#include "uShellModelB2.h"

#include "GameMath.h"
#include "ZeProperty.h"
#include "cPathMesh.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sPathFind.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOmCater.h"
#include "uOmRgParts.h"
#include "uShellEffect12.h"
#include "uShellModel.h"
#include "uShellModel0E.h"
#include "uVelderEffectEdit.h"

#include <cmath>

constinit ZeClassRecord<uRg33> uRg33::sClassRecord{"uRg33", &uRg03::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg33::kClassId, 0};
cResMan uRg33::sResMan;

namespace {

constexpr f32 kRg33Scale = 2.7f;
constexpr u32 kPushNode = 23;
constexpr u32 kFlag1Giant = 1u << 14;
constexpr u32 kAttrNoWall = 0x4000;
constexpr u32 kAttrGiant = 0x400;
constexpr f32 kRg33Radius = 560.0f;
constexpr f32 kLowRadius = 400.0f;
constexpr f32 kLowDepth = -13350.0f;
constexpr s32 kRouteMesh = 1;
// Given to mPathMeshNo at start; actRouteMove takes a negative number to mean no mesh.
constexpr u32 kFixedJoint = 25;
constexpr u8 kJointNoPose = 0x01;
constexpr u32 kRg33SynchroRise = 0x2000000;
constexpr u32 kSynchroDust = 0x4000000;
constexpr u32 kMomentNoFoot = 1u << 17;
constexpr u32 kVulcanJoint = 41;
constexpr u32 kProbeJoint = 21;
constexpr f32 kProbeDepth = 3000.0f;
constexpr f32 kFootReach = 100.0f;
constexpr f32 kRg33ArriveDistance = 100.0f;
// 180 divided by pi, turning radians into degrees.
constexpr f32 kRg33Degrees = 57.295776f;

constexpr u32 kRg33EffectIds[] = {0x4000006, 0x4000006, 0x4000007, 0x4000007, 0x4000002, 0x4000002, 0x4000004,
                                  0x4000003, 0x4000003, 0x4,       0x5,       0x6,       0x2000012, 0x2000014,
                                  0x2000013, 0x6000032, 0x2000012, 0x400001F, 0x4000020, 0x600002F, 0x6000030,
                                  0x600002D, 0x6000031, 0x600002F, 0x600002E, 0x400001C, 0x4000018, 0x4000019,
                                  0x2000015, 0x100000D, 0x100000B, 0x100000C, 0x100000E, 0x100000F, 0x4000017,
                                  0x4000013, 0x4000014, 0x4000015, 0x4000016, 0x400001D, 0x400001A, 0x16,
                                  0x400001C, 0x400001D, 0x4000144, 0x4000142, 0x4000143, 0x500014F};
// Pins the number of entries. Several ids occur more than once, and removing a repeated one as
// redundant would shift the entries behind it.
static_assert(sizeof(kRg33EffectIds) / sizeof(u32) == 48);
constexpr auto kRg33Effects = packEffectIds(kRg33EffectIds);

// The twelve camera values, read as two whole views.
constexpr CameraViewParam kRg33Views[] = {{280.0f, 280.0f, 1000.0f, 180.0f, 430.0f},
                                          {880.0f, 880.0f, 1000.0f, 180.0f, 390.0f}};
constexpr u32 kRg33DustIds[] = {0x4000017, 0x4000013, 0x4000014, 0x4000015, 0x4000016};
constexpr u32 kAppearJoints[] = {5, 10, 14, 18};
constexpr u32 kStandingBlast[] = {3, 4, 5, 12, 13, 70, 0, 41, 10, 9, 8, 16, 43, 75};
constexpr u32 kCaterpillarBlast[] = {70, 13, 12, 4, 22, 9, 16, 17, 75};

// The giant drill mech's character record.
cCharParamData giantRecord() {
    // The braces value-initialise the record, so fields not assigned below hold zero or their
    // default.
    cCharParamData record{};
    record.mLifeMax = 60000;
    record.mEnergyMax = 9999;
    record.mWeight = 9000;
    record.mAnchorReaction = 3;
    record.mDestructionLevel = 0x08013E74;
    record.mShrinkPointMax = 20000;
    record.mShrinkPointRecover = 50;
    record.mBlownPointMax = 30000;
    record.mBlownPointRecover = 50;
    // Six parts are given a life; further places in mPartsLife keep their initial value.
    const s32 parts[6] = {12000, 12000, 10000, 10000, 15000, 15000};
    for (u32 i = 0; i < 6; ++i)
        record.mPartsLife[i] = parts[i];
    record.mSpirit = 50;
    record.mEnergyNmlDec = record.mEnergyColdDec = 1;
    record.mEnergyNmlDecTimerMax = record.mEnergyColdDecTimerMax = 5;
    record.mAttackRange[0] = 2000;
    record.mAttackRange[1] = 8000;
    record.mAttackRange[2] = 15000;
    record.mViewRange = 20000;
    record.mViewAngle = 2048;
    record.mDetectionRange = 20000;
    record.mLostTimeLimit = 600;
    record.mFearLimit = 30000;
    record.mTerritory = 100000;
    record.mHearingRange = 10000;
    record.mPatrolArea = 10000;
    record.mCoreRatio[0] = record.mCoreRatio[1] = record.mCoreRatio[2] = 50;
    record.mDefeatScore = 20000;
    record.mSecondScore = 10000;
    return record;
}

const cCharParamData kRg33Param = giantRecord();

bool requestOthers(cResMan& set) {
    // The two calls start at slots 0 and 3, which must agree with bindResources: the engine binds
    // from 0 and the caterpillar takes 3, 4 and 5. The second request is not made while the first
    // returns false.
    return RigantEngineSe::requestSlots(set, 0, "EG_RG0300", "EG_RG0300",
                                        "RG_ENGINE\\RG03_ENGINE\\EG_RG0300") &&
           RigantEngineSe::requestSlots(set, 3, "EG_RG3300", "EG_RG3300",
                                        "RG_ENGINE\\RG33_ENGINE\\EG_RG3300");
}

/// The signed angle in degrees from `a` to `b` on the XZ plane.
f32 signedAngle(ZeVector3 a, ZeVector3 b) {
    a.y = b.y = 0.0f;
    // A vector with no length on the ground plane stays zero instead of being divided by zero. Its
    // dot product is then 0 and the result 90 degrees, so callers should check the length before
    // trusting the angle.
    if (length(a) > 0.0f)
        a = normalize(a);
    if (length(b) > 0.0f)
        b = normalize(b);
    f32 c = dot(a, b);
    // Rounding can push the dot product of two unit vectors slightly past 1, for which acos gives
    // NaN.
    c = c < -1.0f ? -1.0f : c > 1.0f ? 1.0f : c;
    const f32 angle = std::acos(c) * kRg33Degrees;
    // Positive from +Z towards +X: a = (0, 0, 1) and b = (1, 0, 0) give 90, and b = (-1, 0, 0)
    // gives -90.
    return b.x * a.z - b.z * a.x < 0.0f ? -angle : angle;
}

// Rows 0 to 2 are the local axes and row 3 the position; callers here use row 1 as up and row 2 as
// forward. The axes can carry the scale, so normalise them where length matters.
ZeVector3 rowOf(const ZeMatrix& m, u32 row) { return ZeVector3(m.m[row][0], m.m[row][1], m.m[row][2]); }

}  // namespace

uRg33::uRg33() {
    mId = 0x33;
    mpResMan = &sResMan;
    setupModelParams();
    resetParts();
    mMoveSpeedRate = mMoveSpeedDecay = 1.0f;
    mIsCaterEfc = mIsAppearRise = mIsMoveAtckSe = false;
    setAttackParams(&getBodyAttackRecord(), 1);
    mpWepJointTable = kWeaponJoints;
    mMode = kModeStanding;
    mModeKeepTimer = 1000000.0f;
}

uRg33::~uRg33() {
    stopAllSe();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg33::files() {
    // Starts from an empty list instead of the parent's, so every entry this model needs is set
    // here. Both collision entries still name the rg03 files.
    RigantModelFiles list;
    list.mOtherNum = kOtherSlotNum;
    list.mpModel = "model\\rg\\rg33\\rg33";
    list.mpMotion = "motion\\rg\\rg33\\rg33";
    list.mpObjAdj = "collision\\rg\\rg03\\rg03";
    list.mpHit = "collision\\rg\\rg03\\rg03";
    list.mpSound[0] = kBankName;
    list.setEffects(kRg33Effects);
    list.mpRequestOthers = &requestOthers;
    list.mpRequestExtra = &requestExtraSets;
    return list;
}

bool uRg33::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg33::requestExtraSets() {
    // The chain stops at the first set that returns false, so the sets behind it are not requested
    // in that call.
    return uOmRgParts34::requestResources() && uOmCater::requestResources() &&
           uShellEffect12::requestResources(0) && uShellModelB2::requestResources(5) &&
           uShellModel0A::requestResources(0) && uShellModel0E::requestResources();
}

void uRg33::releaseExtraSets() {
    // Mirrors requestExtraSets, including the numbers 0, 5 and 0; a set added there has to be
    // released here.
    uOmRgParts34::releaseResources();
    uOmCater::releaseResources();
    uShellEffect12::releaseResources(0);
    uShellModelB2::releaseResources(5);
    uShellModel0A::releaseResources(0);
    uShellModel0E::releaseResources();
}

bool uRg33::bindResources() {
    // The caterpillar is bound only after model and engine have succeeded; on failure its slots
    // stay untouched.
    if (!rigant_model::bindWithEngineSlots(*this, sResMan, files(), mEngine, 0))
        return false;
    mCaterpillar.bindSlots(sResMan, 3, 4, 5);
    return true;
}

void uRg33::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uRg03::registerProperties(list);
    rigant_model::beginPages(*this, list, "Rg33 State", "Rg33 Param");
    list.add(P("mIsCaterEfc", P::TypeBool, 0, this, &mIsCaterEfc));
    list.add(P("mIsAppearRise", P::TypeBool, 0, this, &mIsAppearRise));
    rigant_model::endPages(*this, list, sResMan);
}

void uRg33::setupModelParams() { rigant_model::applyParams(*this, kRg33Param); }

const CameraViewParam* uRg33::getCameraViewTable(u32& count) const {
    count = u32(sizeof(kRg33Views) / sizeof(kRg33Views[0]));
    return kRg33Views;
}

void uRg33::init() {
    uRg03::init();
    // Follows the parent's init, so the parent cannot overwrite the size or the flags, radius and
    // mesh number set below.
    setScale(kRg33Scale, kRg33Scale, kRg33Scale, kRg33Scale);
    if (cObjAdjTree::Node* node = mObjAdj.getNode(kPushNode))
        node->mEntry = true;
    mUCharFlag1 |= kFlag1Giant;
    // Swaps one attribute for another and keeps the remaining bits: 0x4010 becomes 0x410.
    mScrAdj.mCollisionAttr = (mScrAdj.mCollisionAttr & ~kAttrNoWall) | kAttrGiant;
    // A starting value; update sets the radius again from the mech's height.
    mScrAdj.mRadius = kRg33Radius;
    mPathMeshNo = kRouteMesh;
    setDeathWait(100.0f);
    // Joint attributes are combined bit by bit, so the joint's other flags survive.
    if (Joint* joint = getJoint(kFixedJoint))
        joint->mAttr |= kJointNoPose;
}

void uRg33::playRamSe(s32 se) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kBankName, se, this, getPos(), this, 0);
}

// Each frame after the drill mech's: the ram's start and stop sounds in the tracked form, a smaller ground
// contact low down, and the world matrix kept for the next frame's track spin.
void uRg33::update() {
    uRg03::update();
    // mIsMoveAtckSe remembers that the start sound has played, so each sound is requested once,
    // when mIsMoveAtck changes, and not on every frame. Standing clears the memory without playing
    // the stop sound.
    if (isStanding()) {
        mIsMoveAtckSe = false;
    } else if (mIsMoveAtck && !mIsMoveAtckSe) {
        mIsMoveAtckSe = true;
        playRamSe(65);
    } else if (!mIsMoveAtck && mIsMoveAtckSe) {
        mIsMoveAtckSe = false;
        playRamSe(66);
    }
    // The comparison is strict: at a height of exactly -13350 the wide radius of 560 still
    // applies, and at -13400 it is 400.
    mScrAdj.mRadius = getPos().y < kLowDepth ? kLowRadius : kRg33Radius;
    // updateCaterpillarRotation measures movement against this matrix. Storing it before that
    // comparison would make the mech look motionless, so it belongs at the end of the frame.
    if (const ZeMatrix* world = getWorldMatrix(-1))
        mPrevWorldMatrix = *world;
}

void uRg33::dispatchAction() {
    if (mRno2 != 147) {
        uRg03::dispatchAction();
        return;
    }
    // Action 147 does not pass through the parent's dispatch, so afterAction has to follow here.
    actAppear();
    afterAction();
}

// The giant's appearance: its appearance motion with the battle music started, and the appearance effects
// on the motion's marks until it ends.
void uRg33::actAppear() {
    // Step 0 starts the motion and returns; its marks are read from the following call on.
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        setActionCategory(14);
        startMotion(128, 0.0f, 0.0f, mBaseMotSpd, 4);
        if (sVelderSound* sound = sVelderSound::spInstance) {
            // The music starts only if its preparation succeeds, while the volume is set in either
            // case.
            if (sound->prepareBgm(-1, 38))
                sound->startBgm(-1, nullptr);
            sound->setBgmVolume(-1, 127, 0, 0);
            sound->checkBgmState();
        }
        mIsAppearRise = false;
        return;
    }
    appearEffects();
    // Clears the rise a second time, so that the jets do not outlast a motion that ends without
    // its set-down mark.
    if (unlockAtMotionEnd())
        mIsAppearRise = false;
}

ZeVector3 uRg33::probeUnderJoint21() const {
    ZeVector3 from;
    getJointWorldPos(from, kProbeJoint);
    ZeVector3 hit = from;
    // With no collision system, or nothing within 3000 below the joint, the joint's own position
    // is returned, so callers have a usable point either way.
    if (const sCollision* collision = sCollision::spInstance) {
        const ZeLineSegment segment(from, from - ZeVector3(0.0f, kProbeDepth, 0.0f));
        if (!collision->checkSegment(segment, &hit, nullptr, nullptr, 0, kScrAdjAttribute))
            hit = from;
    }
    return hit;
}

// Each frame of the appearance: the marks on the motion's layer 1 raise effects at four joints, the jets of
// the rise (kept burning until the set-down mark), the dust of the set-down and the ground effects under
// joint 21.
void uRg33::appearEffects() {
    const u32 raised = mMotPrevSeqTri[1];
    sVelderEffect* effect = effects();
    // Relies on EventFree0 to EventFree3 being consecutive bits: shifting by i pairs them with
    // joints 5, 10, 14 and 18.
    for (u32 i = 0; i < 4; ++i) {
        if (!(raised & (EventFree0 << i)) || !hasJoint(kAppearJoints[i]) || !effect)
            continue;
        ZeVector3 at;
        getJointWorldPos(at, kAppearJoints[i]);
        effect->requestEffectKind4(0x4000144, 0, &at, nullptr, this, 0, 0, 0, kEffectLine);
    }
    if (raised & EventFree4) {
        if (effect && hasJoint(kProbeJoint)) {
            const ZeVector3 ground = probeUnderJoint21();
            effect->requestEffectKind4(0x4000142, 0, &ground, nullptr, this, 0, 0, 0, kEffectLine);
        }
        if (effect)
            effect->requestEffectKind6(0x600002E, nullptr, nullptr, this, 0, kRg33SynchroRise, 0, kEffectLine,
                                       -1);
        // The flag and the rise state are set even without an effect manager, since they follow
        // the motion and not the effect.
        mSynchroFlag |= kRg33SynchroRise;
        mIsAppearRise = true;
    }
    if (raised & EventFree5) {
        const ZeVector3 at = getPos();
        if (effect) {
            effect->requestEffectKind4(0x400001C, 0, &at, nullptr, this, 0, 0, 0, kEffectLine);
            effect->requestEffectKind4(0x400001D, 0, &at, nullptr, this, 0, 0, 0, kEffectLine);
        }
        // Handled after EventFree4, so if both marks fall on one frame the set-down wins and the
        // rise does not carry on.
        mIsAppearRise = false;
    }
    if ((raised & EventFree6) && hasJoint(kProbeJoint) && effect) {
        const ZeVector3 ground = probeUnderJoint21();
        effect->requestEffectKind4(0x4000143, 0, &ground, nullptr, this, 0, 0, 0, kEffectLine);
    }
    if ((raised & EventFree7) && effect)
        effect->requestEffectKind5(0x500014F, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
    // Raises the bit again on every frame of the rise; otherwise it would be raised just on the
    // frame of the mark.
    if (mIsAppearRise)
        mSynchroFlag |= kRg33SynchroRise;
}

// Route actions 112 to 123: the giant rams along a path-mesh route to `mGoalPos` (by the path link table
// when it is in use), or straight at it when it can, and stops at the end; demo mode moves as the fighter.
void uRg33::actRouteMove() {
    if (mRno1 == ModeDemo) {
        uFighter::actRouteMove();
        return;
    }
    // mRno3 holds the step: 0 plans, 1 follows the route, 2 drives straight, 3 ends. Steps 1 and 2
    // leave the function early, while a plan that fails outright drops through to the end in the
    // same call.
    mIsMoveAtck = true;
    const u8 action = mRno2;
    // The action number encodes three choices: whether the mech is locked, whether it walks (up to
    // 117), and whether it drives on to the goal after the route (odd). Action 113 does all three;
    // 122 does none.
    const bool busyBit = action == 112 || action == 113 || action == 118 || action == 119;
    const bool walk = action <= 117;
    const ZeVector3 goal = mGoalPos;
    sPathFind* paths = sPathFind::spInstance;
    const u32 meshNo = u32(mPathMeshNo);
    // Null without a path finder or with a negative mesh number; the lookups below test for it.
    const cPathMesh* mesh = paths && mPathMeshNo >= 0 ? paths->getPathMesh(meshNo) : nullptr;
    const sVelderMain* main = sVelderMain::getInstance();
    const bool table = main && main->mIsUseLinkData;
    const auto setBusy = [&] {
        if (busyBit)
            mStatus |= kStatusLocked;
    };
    const auto wait = [&] {
        // Stops the mech and leaves the ending itself to the next call, which finds step 3.
        playMotion(getStopMotion(), 0, false);
        mSpd = ZeVector3();
        mRno3 = 3;
    };
    bool restart = false;
    // Plan: straight when there is no mesh and the way is clear, else a route between the nearest nodes.
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        if (!mesh) {
            sHavok* havok = sHavok::spInstance;
            // The ray runs 50 above both points so that it does not catch on the ground between
            // them. Without a physics system the way counts as clear.
            const ZeVector3 up(0.0f, 50.0f, 0.0f);
            if (!havok || !havok->isRayBlocked(getPos() + up, goal + up)) {
                setBusy();
                mRno3 = 2;
                return;
            }
        }
        cPathNode* start =
            mesh ? paths->findNodeFiltered(meshNo, getPos(), 0x20000, 3, 10.0f, 10.0f, 1) : nullptr;
        cPathNode* end = mesh ? paths->findNodeFiltered(meshNo, goal, 0x20000, 3, 10.0f, 10.0f, 1) : nullptr;
        // Reached as well when there is no mesh and the straight way is blocked, because both
        // nodes are then null. The route ends at once, with no movement.
        if (!start || !end) {
            mRno3 = 3;
        } else {
            bool route;
            // With the link table, a next node of 0 or more is enough to prove a route. Otherwise
            // a full search fills mTrace, which has to be reset first to drop the previous route.
            if (table) {
                route = paths->getNextNode(meshNo, start, end) >= 0;
            } else {
                mTrace.reset();
                route = mTrace.search(start, end, false);
            }
            if (!route) {
                // Nodes exist at both ends but nothing joins them, so the next call drives
                // straight at the goal.
                mRno3 = 2;
                return;
            }
            setBusy();
            mRno3 = 1;
            // Tells moveToward that this is a new route. The local is false again on later calls,
            // so the restart happens once.
            restart = true;
        }
    }
    // Follow the route; at its end the odd actions go on straight to the goal, the even ones stop.
    if (mRno3 == 1) {
        ZeVector3 next = goal;
        bool found;
        if (table) {
            cPathNode* from = mesh ? paths->findNode(meshNo, getPos(), 10.0f, 10.0f, 0) : nullptr;
            cPathNode* to = mesh ? paths->findNode(meshNo, goal, 10.0f, 10.0f, 1) : nullptr;
            // In table mode the nearest node is looked up anew on each call, so no route state is
            // kept. A null mesh leaves both nodes null and the result -1, so the mesh is not used
            // on the next line.
            const s16 node = from && to ? paths->getNextNode(meshNo, from, to) : s16(-1);
            const cPathNode* point = node >= 0 ? mesh->getNode(u32(node)) : nullptr;
            found = point != nullptr;
            if (point)
                next = point->mPos;
        } else {
            // Both the end of the route and no route at all leave no point to drive to.
            const u8 result = mTrace.getNextPos(next, getPos(), ZeVector3());
            found = result != cPathTrace::ResultArrived && result != cPathTrace::ResultFailed;
        }
        if (found) {
            moveToward(next, walk, restart);
            return;
        }
        // Action 113 goes to step 2 and drives the last stretch to the goal; action 112 stops
        // where the route ends.
        if (action % 2 == 1) {
            mRno3 = 2;
        } else {
            // If the route is already over on the call that planned it, the mech has not been
            // moved along it, and no stop motion is requested.
            if (!restart)
                playMotion(getStopMotion(), 0, false);
            mSpd = ZeVector3();
            mRno3 = 3;
        }
        return;
    }
    // Straight at the goal until within arrival distance.
    if (mRno3 == 2) {
        // Moves before testing, so the distance of 100 is measured after this call's step.
        moveToward(goal, walk, false);
        if (length(goal - getPos()) <= kRg33ArriveDistance)
            wait();
        return;
    }
    // Done: the route ends.
    if (busyBit)
        mStatus &= ~kStatusLocked;
    // Step 3 stays set, so the flag is raised again if the action is still called. The lock was
    // released just above for the four actions that may take it.
    mUCharFlag0 |= kFlag0RouteEnd;
}

void uRg33::applyWalkSpeed(const ZeVector3&) {
    // The speed follows the mech's own heading, not the vector passed in. At yaw 0 and a rate of 1
    // the tracked form gets (0, 0, 40); at a quarter turn the same speed points along +X.
    const f32 yaw = getAngle().y;
    const f32 speed = (isStanding() ? 50.0f : 40.0f) * mMoveSpeedRate;
    mSpd = ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw)) * speed;
}

// Decided once per new route point: the tracked giant backs toward it when its think asks for reversing and
// the local player stands behind it on the way it came (within 60 degrees and farther off than the mech).
bool uRg33::decideReverseWalk(const ZeVector3& point, bool restart) {
    // Both stored points become the mech's own position, so the first leg is judged from where it
    // stands now.
    if (restart) {
        setRoutePoint(getPos());
        setRoutePointOld(getPos());
    }
    const ZeVector3 current = *getRoutePoint();
    // The decision is made when the point changes and then kept, so the mech does not switch
    // between forward and reverse in the middle of a leg.
    if (point.x != current.x || point.y != current.y || point.z != current.z) {
        setRoutePointOld(current);
        bool reverse = false;
        const uCharacter* player = getLocalChar();
        if (!isStanding() && getReverseWalkReq() != 0 && player) {
            // Both vectors start at the new point. With the mech at z 0, the point at z 1000 and
            // the player at z -500, they run the same way and 1500 exceeds 1000, so it reverses. A
            // player at z 500 is nearer than the mech, so it drives forward.
            const ZeVector3 back = *getRoutePointOld() - point;
            const ZeVector3 toPlayer = player->getPos() - point;
            reverse = angleBetween(back, toPlayer) <= 60.0f * 0.017453292f &&
                      length(toPlayer) > length(getPos() - point);
        }
        setReverseWalk(reverse);
        setRoutePoint(point);
    }
    return isReverseWalk();
}

void uRg33::afterTransform() {
    uRg03::afterTransform();
    // adjustFoot measures its reach from these copies. The count is capped by the size of the
    // array, so joints beyond it have no copy.
    const u32 count = getJointNum() < kJointCopyNum ? getJointNum() : kJointCopyNum;
    const Joint* joints = getJoints();
    for (u32 i = 0; i < count; ++i)
        mJointMatrixCopy[i] = joints[i].mWorldMat;
}

bool uRg33::adjustFoot(Joint& joint, const ZeVector3&) {
    // Leaving early clears the grounded mark too, so that a foot no longer being adjusted does not
    // keep an old one.
    if (!mFootAdjust || (mMomentFlag & kMomentNoFoot) || !acceptContactKind(joint.mNo)) {
        joint.mAttr &= u8(~Joint::AttrGrounded);
        return false;
    }
    addContact(joint.mNo, joint.mAttr);
    // The joint's world matrix already carries the scale.
    const ZeVector3 p = joint.mWorldMat.translation();
    const f32 h = mHeelHeight * getScale().y;
    const f32 d = 1.25f * h;
    ZeVector3 u(0.0f, 1.0f, 0.0f);
    if (const ZeMatrix* world = getWorldMatrix(-1)) {
        u = rowOf(*world, 1);
        // An axis of almost no length is not normalised, which would divide by nearly zero.
        if (length(u) >= 1.1920929e-7f)
            u = normalize(u);
    }
    const f32 w = mWaistAdjust * getScale().y;
    ZePlane plane;
    planeFromNormalPoint(plane, u, getPos() - ZeVector3(w, w, w) - u * d);
    const ZeVector3 jointUp = rowOf(joint.mWorldMat, 1);
    const bool below = dot(plane.normal(), p) + plane.dist <= 0.0f;
    // Grounded means that the joint's up axis points upward and its position lies on or under the
    // plane. This is settled before the ground trace, so the mark can be set even when the trace
    // finds nothing and the method returns false.
    if (jointUp.y > 0.0f && below)
        joint.mAttr |= Joint::AttrGrounded;
    else
        joint.mAttr &= u8(~Joint::AttrGrounded);
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return false;
    // Starts 300 above the foot so that ground the foot has already sunk into is still hit from
    // above.
    ZeVector3 from(p.x, p.y + 300.0f, p.z);
    const ZeVector3 to = p - jointUp * d;
    ZeVector3 ground;
    bool found = false;
    for (u32 attempt = 0; attempt < 2 && !found; ++attempt) {
        ZeVector3 hit;
        ZePlane hitPlane;
        if (!collision->checkSegment(ZeLineSegment(from, to), &hit, &hitPlane, nullptr, 0, kScrAdjAttribute))
            return false;
        // A surface facing down, such as the underside of a ledge, is no ground. The trace
        // restarts just beyond it along its normal; if the second try also meets such a face, the
        // foot is left where it is.
        if (hitPlane.ny < 0.0f) {
            from = hit + hitPlane.normal();
            continue;
        }
        ground = hit;
        found = true;
    }
    if (!found)
        return false;
    // The joint sits above the sole, so the target is lifted by the scaled heel height.
    ground.y += h;
    u32 index = 0;
    const Joint* joints = getJoints();
    // Finds the index by address, so `joint` has to be an element of this mech's own joint array.
    while (index < getJointNum() && &joints[index] != &joint)
        ++index;
    ZeVector3 placed = ground;
    if (index < kJointCopyNum) {
        const ZeVector3 copied = mJointMatrixCopy[index].translation();
        const ZeVector3 offset = ground - copied;
        // Limits how far the foot is pulled: ground 250 away from the copied position moves it 100
        // in that direction. Normalising happens only past that length, so the vector cannot be
        // zero.
        if (length(offset) > kFootReach)
            placed = copied + normalize(offset) * kFootReach;
    }
    // Replaces the position alone; the foot's rotation stays as animated.
    joint.mWorldMat.setRow(3, placed, 1.0f);
    return true;
}

// Each frame: the tracks turn by the giant's real movement since the last frame, both one way while it moves
// (backward when it goes against its heading), against each other while it turns, still otherwise.
void uRg33::updateCaterpillarRotation() {
    if (isStanding()) {
        mCaterRotSpd[0] = mCaterRotSpd[1] = 0.0f;
        return;
    }
    if (mIsWaitR || mIsWaitL) {
        // The level is a fraction of 512, so 256 gives a speed of 0.5. The tracks run against each
        // other, and if both wait flags are set, mIsWaitR decides.
        mCaterRotSpd[0] = mCaterRotSpd[1] = f32(mCaterpillar.mLevel) / 512.0f;
        mCaterRotDir[0] = mIsWaitR ? 1 : 0;
        mCaterRotDir[1] = mIsWaitR ? 0 : 1;
        return;
    }
    const ZeMatrix* world = getWorldMatrix(-1);
    const ZeVector3 forward = world ? rowOf(*world, 2) : ZeVector3(0.0f, 0.0f, 1.0f);
    const ZeVector3 moved = getPos() - mPrevWorldMatrix.translation();
    // `a` is the change of heading since the stored frame, and `f` the angle between heading and
    // movement. `f` is used only once the movement exceeds 5, because a standstill would read as
    // 90 degrees.
    const f32 a = signedAngle(rowOf(mPrevWorldMatrix, 2), forward);
    const f32 f = signedAngle(forward, moved);
    // Movement takes priority over turning, so a curve turns both tracks the same way.
    if (length(moved) > 5.0f) {
        const u8 dir = std::fabs(f) > 90.0f ? 1 : 0;
        mCaterRotDir[0] = mCaterRotDir[1] = dir;
        // 500 divided by 512, the speed that a level of 500 would give.
        mCaterRotSpd[0] = mCaterRotSpd[1] = 0.9765625f;
    } else if (std::fabs(a) > 0.2f) {
        mCaterRotDir[1] = a > 0.0f ? 1 : 0;
        mCaterRotDir[0] = a > 0.0f ? 0 : 1;
        mCaterRotSpd[0] = mCaterRotSpd[1] = 0.9765625f;
    } else {
        mCaterRotSpd[0] = mCaterRotSpd[1] = 0.0f;
    }
}

// The track dust, started once as the tracked giant begins a moving action on the ground and kept while it
// lasts.
void uRg33::updateCaterpillarDust() {
    if (isStanding())
        return;
    if (mJump.mRno != cJump::PhaseGround) {
        mIsCaterEfc = false;
        return;
    }
    const u8 a = mRno2;
    // Outside these actions the flag is cleared, so the next run requests its dust again.
    const bool runs =
        (mRno1 == 0 && (a == 1 || a == 2 || a == 17 || (a >= 112 && a <= 123) || (a >= 144 && a <= 146))) ||
        isAction(1, 0);
    if (!runs) {
        mIsCaterEfc = false;
        return;
    }
    // The flag holds back repeated requests: the five effects are asked for once per run, while
    // the synchro bit below is raised on every frame of it.
    if (!mIsCaterEfc) {
        mIsCaterEfc = true;
        if (sVelderEffect* effect = effects()) {
            for (u32 id : kRg33DustIds)
                effect->requestEffectKind4(id, 0, nullptr, nullptr, this, 0, kSynchroDust, 0, kEffectLine);
        }
    }
    mSynchroFlag |= kSynchroDust;
}

// The twin vulcan: a shot from each of its two muzzles at `mShootTargetPos`, with one sound; the next may
// follow 5 frames later.
void uRg33::runSubAction2() {
    ZeMatrix frame = ZeMatrix::identity();
    const bool jointed = hasJoint(kVulcanJoint);
    if (jointed)
        getJointMatrix(frame, kVulcanJoint);
    const ZeVector3 target = mShootTargetPos;
    ZeVector3 muzzles[2];
    // The muzzles lie 30 to either side of the joint, in its own space, and the joint's matrix
    // carries them into the world.
    for (u32 i = 0; i < 2; ++i)
        muzzles[i] = transformPoint(ZeVector3(i == 0 ? -30.0f : 30.0f, 12.5f, -8.0f), frame);
    bool first = false;
    if (jointed) {
        for (u32 i = 0; i < 2; ++i) {
            void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect12));
            // A failed allocation costs just that shot; the other muzzle still gets its turn.
            if (!memory)
                continue;
            auto* shell = new (memory) uShellEffect12(muzzles[i], target, this, this, 3);
            shell->mControlStatus = mControlStatus;
            if (sUnit* units = sUnit::spInstance)
                units->addUnit(kShellLine, shell);
            // Set by muzzle 0 alone, where the sound is placed; a lone shell from muzzle 1 makes
            // no sound.
            first |= i == 0;
        }
    }
    if (first) {
        if (sVelderSound* sound = sVelderSound::spInstance; sound && getBank())
            sound->playSeAt(getBank(), 89, this, muzzles[0], this, 0);
    }
    // Added to the timer and not assigned, so a remainder counts: -0.5 becomes 4.5.
    mShootInterval[5] += 5.0f;
    recordShot(2, muzzles[0], target);
    requestPadVibIfPlayer(0, 10000, 5000, 5, 0);
}

void uRg33::updateCollision() {
    uRg03::updateCollision();
    // Runs after the parent's collision update, so that it reads the contacts which that update
    // leaves.
    updateDrillLoad();
}

// Each frame after the collision: the count of frames the giant keeps pushing a live enemy or object
// character, which ends a drill dash held against one; 0 once it is clear.
void uRg33::updateDrillLoad() {
    if (mObjAdj.mNum == 0 || mObjAdj.mSleep) {
        mDrillLoad = 0.0f;
        return;
    }
    for (u32 n = 0; n < mObjAdj.mNum; ++n) {
        cObjAdjTree::Node* node = mObjAdj.getNode(n);
        if (!node)
            continue;
        for (u32 c = 0; c < node->getContactNum(); ++c) {
            const auto* other = zeCast<uCharacter>(node->getContact(c)->mpOther);
            if (isLive(other) && (other->mControlStatus == 0 || other->mControlStatus == 5)) {
                // One contact is enough, and the return keeps the count per frame: three enemies
                // pushed for 20 frames give 20, not 60.
                mDrillLoad += 1.0f;
                return;
            }
        }
    }
    // A single frame without such a contact starts the count over, so only an unbroken push builds
    // up.
    mDrillLoad = 0.0f;
}

// The drill mech's explosion, then fireballs at the joints along the giant body of the current form.
void uRg33::requestDeathExplosion() {
    uRg03::requestDeathExplosion();
    sVelderEffect* effect = effects();
    if (!effect)
        return;
    const auto blast = [&](const u32* joints, u32 count) {
        for (u32 i = 0; i < count; ++i) {
            // Joints this model does not have are skipped, so a list may name more than exist.
            if (!hasJoint(joints[i]))
                continue;
            ZeVector3 at;
            getJointWorldPos(at, joints[i]);
            effect->requestEffect(0x8, &at, nullptr, this, 0, 0, 0, kEffectLine);
        }
    };
    // The forms use separate lists, fourteen joints standing and nine tracked, so that the
    // fireballs follow the shape the body has at death.
    if (isStanding())
        blast(kStandingBlast, u32(sizeof(kStandingBlast) / sizeof(u32)));
    else
        blast(kCaterpillarBlast, u32(sizeof(kCaterpillarBlast) / sizeof(u32)));
}

s32 uRg33::getFootEffectId(u32) const {
    // The tracked form takes no steps, so -1 is returned in place of an effect id. Otherwise
    // actions 3 and 10 use 0x400001D, but only while mRno1 is 0.
    if (isCaterpillarForm())
        return -1;
    if (mRno1 != 0)
        return 0x400001A;
    return mRno2 == 3 || mRno2 == 10 ? 0x400001D : 0x400001A;
}
