/*
 * Simulates nine loose pieces of one model, each with its own velocity, spin, last position and
 * rest flag in arrays indexed by piece. initRoutine places them on the generator's joints and
 * gives them their speeds, modeAction moves them in world space, and solveJointConstraints has to
 * follow each such change to turn the world matrices back into joint-local ones. modeHandler4 then
 * runs the death in phases counted by mRno3. mFTimer0 is shared: it is first the flight's
 * lifetime, then the hidden wait, then the fade. The second class reuses all of this with another
 * model.
 */
#include "uOm4006.h"

#include "GameMath.h"
#include "OmShared.h"
#include "ZeShapes.h"
#include "sCollision.h"
#include "sVelderMain.h"

#include <cmath>

namespace {

constexpr const char* kModel4006 = "model\\gh\\gh0b\\om4006";
constexpr const char* kModel401C = "model\\gh\\gh17\\om401c";
constexpr uOmInitParam kOm4006InitParam = {0, 0, 0, 0x4000000, 12, 0};
constexpr u32 kOm4006SegmentList = 1;
constexpr u32 kOm4006SegmentMask = 0x18F400;
constexpr f32 kOm4006Gravity = 1.0f;
constexpr f32 kRestitution = 0.4f;
constexpr f32 kRestStep = 2.0f;
constexpr f32 kSpinAngle = 2.9845130443573f;
constexpr f32 kSpeedBase = 10.0f;
constexpr f32 kSpeedRange = 5.0f;
constexpr f32 kLifetime = 240.0f;
constexpr u8 kJointAnimated = 0x01;
constexpr u32 kFlag0NoBlend = 1u << 27;
constexpr u32 kFlag0Visible = 1u << 31;
constexpr u32 kFlag1Fading = 1u << 12;
constexpr u8 kOm4006ActionDie = 14;
constexpr f32 kDieRadius = 5.0f;
constexpr f32 kDieTime = 200.0f;
constexpr f32 kWaitFrames = 60.0f;
constexpr f32 kOm4006FadeFrames = 15.0f;

/// u in [0, 1) from the main random generator; 1 while the draws are fixed.
f32 om4006DrawUnit() {
    // The low 15 bits over 32768 give at most 32767 / 32768, so a drawn speed lies from 10 up to
    // but not including 15. Without a main object, or with fixed draws, the speed is exactly 15.
    sVelderMain* main = sVelderMain::getInstance();
    if (!main || (main->mSystemFlag & sVelderMain::SystemBenchmark))
        return 1.0f;
    return f32(main->rand() & 0x7FFF) / 32768.0f;
}

/// The three rotation rows of `m` made unit length.
void renormalise(ZeMatrix& m) {
    for (u32 r = 0; r < 3; ++r) {
        const ZeVector3 row = m.row(r);
        const f32 len = length(row);
        // A zero row is left as it is, which avoids a division by zero.
        if (len > 0.0f)
            m.setRow(r, row * (1.0f / len), 0.0f);
    }
}

}  // namespace

uOm4006::uOm4006() { mpResMan = &sResMan; }

uOm4006::~uOm4006() { releaseHeldSet(sResMan); }

bool uOm4006::requestResources() { return sResMan.create(0) && sResMan.setModel(kModel4006); }

void uOm4006::releaseResources() { sResMan.release(); }

// The set is a parameter so that a derived class can bind its own model through the same steps;
// the model is applied only if the request succeeded.
bool uOm4006::bindModel(cResMan& set, const char* path) {
    return requestHeldSet(set, [&] { return set.create(0) && set.setModel(path); }) && set.applyModel(this);
}

bool uOm4006::bindResources() { return bindModel(sResMan, kModel4006); }

void uOm4006::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kOm4006InitParam);
    auto* generator = zeCast<uModel>(static_cast<cUnit*>(mpGenerator));
    ZeMatrix rotation = ZeMatrix::identity();
    // Without a generator the joints keep the matrices they have and the flight directions are not
    // turned.
    if (generator) {
        for (u32 i = 0; i < kPieceNum; ++i) {
            if (Joint* joint = getJoint(i))
                generator->getJointMatrix(joint->mWorldMat, kGeneratorJoints[i]);
        }
        ZeVector3 root;
        generator->getJointWorldPos(root, 0);
        setPos(root);
        rotation = quatToMatrix(generator->getQuat());
    }
    // Each shell starts at its joint on the creature and flies along that joint's offset, turned with the
    // creature, at a random speed plus the object's own speed, spinning about an axis across its flight.
    for (u32 i = 0; i < kPieceNum; ++i) {
        // Reset before the joint test, so a piece without a joint still has a defined rest flag
        // and spin.
        mPieceRest[i] = 0;
        mPieceSpin[i] = ZeQuaternion::identity();
        Joint* joint = getJoint(i);
        if (!joint)
            continue;
        const ZeVector3 d = transformVector(joint->mOffset, rotation);
        const f32 len = length(d);
        const f32 speed = kSpeedBase + kSpeedRange * om4006DrawUnit();
        // The offset gives only the direction: with a draw of 0.5 the speed is 12.5 whatever its
        // length. A zero offset would divide by zero, so such a piece gets the object's speed
        // alone.
        mPieceVel[i] = (len > 0.0f ? d * (speed / len) : ZeVector3()) + mSpd;
        mPieceOldPos[i] = joint->mWorldMat.translation();
        ZeMatrix look;
        makeLookAtMatrix(look, ZeVector3(), mPieceVel[i], false);
        // A quaternion holds the sine and cosine of half its angle. 2.9845 radians is 171 degrees,
        // so each frame turns the piece by 342 degrees, the same as 18 degrees the other way: a
        // full turn in 20 frames.
        const ZeVector3 a = look.row(0) * std::sin(kSpinAngle);
        mPieceSpin[i] = normalize(ZeQuaternion{a.x, a.y, a.z, std::cos(kSpinAngle)});
        joint->mAttr &= u8(~kJointAnimated);
    }
    // Cleared only after the loop, since every piece adds this speed to its own.
    mSpd = ZeVector3();
    setBlendNum(0);
    mUCharFlag0 &= ~kFlag0NoBlend;
    mFTimer0 = kLifetime;
    solveJointConstraints();
}

void uOm4006::update() {
    applyActionRequest();
    runMode();
}

// Each frame of the lifetime: every shell not yet at rest falls, spins and moves; a probe from its last
// place bounces it off the stage with lost speed and stops its spin, and a bounce too small lays it to
// rest. It reports finished once nothing moved or the lifetime ran out.
void uOm4006::modeAction() {
    bool isMoved = false;
    // Read before the countdown, so the frame that uses up the lifetime still moves the pieces and
    // the finish is reported on the next one.
    const bool isLiving = mFTimer0 > 0.0f;
    const sCollision* collision = sCollision::spInstance;
    if (isLiving) {
        mFTimer0 -= sVelderMain::getStepDelta();
        for (u32 i = 0; i < kPieceNum; ++i) {
            Joint* joint = getJoint(i);
            if (!joint || mPieceRest[i])
                continue;
            ZeVector3& v = mPieceVel[i];
            v.y -= kOm4006Gravity;
            ZeMatrix& m = joint->mWorldMat;
            const ZeVector3 position = m.translation() + v;
            ZeMatrix spin = quatToMatrix(mPieceSpin[i]);
            ZeMatrix turned = m;
            // The translation is taken out before the spin is multiplied in; otherwise the piece
            // would swing around the world origin instead of turning in place.
            turned.setRow(3, ZeVector3(), 1.0f);
            turned = turned * spin;
            // Repeated products let the rows drift from unit length, so they are corrected each
            // frame. This also drops any scale the joint matrix had.
            renormalise(turned);
            turned.setRow(3, position, 1.0f);
            m = turned;
            ZeVector3 hit;
            ZePlane plane;
            if (collision && collision->checkSegment(ZeLineSegment(mPieceOldPos[i], position), &hit, &plane,
                                                     nullptr, kOm4006SegmentList, kOm4006SegmentMask)) {
                const ZeVector3 n = normalize(plane.normal());
                // Placed off the surface along its normal, so the next probe does not start on the
                // plane just hit.
                m.setRow(3, hit + plane.normal(), 1.0f);
                mPieceSpin[i] = ZeQuaternion::identity();
                const ZeVector3 scaled = v * kRestitution;
                // Subtracting twice the normal part mirrors the slowed velocity. Falling at 20
                // onto level ground gives scaled -8 and step -16, so the piece leaves at +8. The
                // step is shorter than 2 when the speed into the surface was below 2.5, and the
                // piece then rests.
                const ZeVector3 step = n * (2.0f * dot(scaled, n));
                if (length(step) < kRestStep)
                    mPieceRest[i] = 1;
                else
                    v = scaled - step;
            }
            // Taken from the matrix, not from the planned position, so the next probe starts where
            // the bounce really left the piece.
            mPieceOldPos[i] = m.translation();
            isMoved = true;
        }
    }
    // A piece that comes to rest still counts as moved in that frame, so the finish comes one
    // frame after the last one settles.
    if (!isMoved || !isLiving)
        mMomentFlag |= kMomentFinished;
    solveJointConstraints();
}

void uOm4006::solveJointConstraints() {
    localiseJoints(kPieceNum, [&](u32 i) { return getJoint(i) != nullptr; });
}

// The death: the dissolve, `kWaitFrames` hidden, then the fade and the end; the object cannot be struck
// until it is dead.
void uOm4006::modeHandler4() {
    if (mRno2 == kOm4006ActionDie) {
        actDie(kDieRadius, kDieTime, kWaitFrames, 2.0f);
        return;
    }
    // Renewed on every frame until the dead status is set, so the timer has no chance to run out
    // during the phases.
    if (!(mStatus & StatusDead))
        mMutekiTimer = 2.0f;
    const f32 step = sVelderMain::getStepDelta();
    switch (mRno3) {
    case 0:
        startDieFade(kDieRadius, kDieTime);
        onDieStart();
        mStatus |= StatusDeathAction;
        mRno3 = 1;
        break;
    case 1:
        if (updateDieFade()) {
            mUCharFlag0 &= ~kFlag0Visible;
            mFTimer0 = kWaitFrames;
            mRno3 = 2;
        }
        break;
    case 2:
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f) {
            mUCharFlag1 |= kFlag1Fading;
            // Both timers start at the same length; the next phase ends when mFTimer0 is at zero
            // or below.
            mFTimer0 = mFTimer1 = kOm4006FadeFrames;
            mRno3 = 3;
        }
        break;
    case 3:
        if (mFTimer0 <= 0.0f) {
            setTrans(false);
            mRno3 = 4;
            break;
        }
        OmShared::fadeStep(*this, step);
        break;
    default:
        end();
        break;
    }
}

// The base constructor has already pointed mpResMan at its own set, so this assignment replaces it
// with the set of this class.
uOm401C::uOm401C() { mpResMan = &sResMan; }

uOm401C::~uOm401C() { releaseHeldSet(sResMan); }

bool uOm401C::requestResources() { return sResMan.create(0) && sResMan.setModel(kModel401C); }

void uOm401C::releaseResources() { sResMan.release(); }

bool uOm401C::bindResources() { return bindModel(sResMan, kModel401C); }
