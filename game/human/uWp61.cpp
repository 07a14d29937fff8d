/*
 * Fires a volley of four missiles from a mech arm, spread over several frames. `fire` doesn't
 * create a missile: it works out four start and end points and raises a request flag.
 * `updateHeldIdle` sees the flag, starts the launch motion, sends the missiles out one by one on a
 * countdown and lowers the flag when the motion has ended. `onEquip` clears that state, so a
 * volley cut short by a drop doesn't carry on in the next holder's hands.
 */
#include "uWp61.h"

#include "GameShared.h"
#include "cGameAreas.h"
#include "cResMan.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uShellModelB4.h"

ZE_CLASS_DEFINE_EX(uWp61, uWeapon, Unit, 0x04610000, 0)
cResMan uWp61::sResMan;

namespace {

constexpr u8 kWp61Effects[] = {0x83, 0x00, 0x00, 0x02, 0x84, 0x00, 0x00, 0x02, 0xBB, 0x01, 0x00, 0x05,
                               0xBC, 0x01, 0x00, 0x05, 0x87, 0x00, 0x00, 0x02, 0x88, 0x00, 0x00, 0x02};
constexpr uWeapon::ClassResources kWp61Files = {"Wp61",
                                                "model\\wp\\Wp61\\Wp61",
                                                "motion\\wp\\Wp61\\Wp61",
                                                "collision\\wp\\Wp61\\Wp61",
                                                "WP\\WP_6100\\WP_6100",
                                                nullptr,
                                                kWp61Effects,
                                                sizeof(kWp61Effects),
                                                false,
                                                0};
constexpr cWeaponParam kWp61Standard = {
    3,  0,  7, 2, "Missile Pod", 0, 1,     105,   15000.0f, 0.0f, 500000, 500000, 0x17FFF, 8, 1, 20,
    75, 10, 0, 0, 100,           3, 65000, 40000, 20,       1,    1};

// Ten parts to a set, without overlap: 0 to 9, 10 to 19 and 20 to 29.
constexpr uWeapon::PartSet kWp61PartSets[3] = {{0x3FF, 8, 6}, {0xFFC00, 2, 0}, {0x3FF00000, 5, 3}};
// A selector, not a shell type: `uShellModelB4::getTypeOf` turns it into the type that picks the
// hit row.
constexpr u8 kMissileSelector = 3;
constexpr f32 kRaise = 30.0f;
constexpr f32 kSpread = 10.0f;
constexpr f32 kFirstWait = 4.0f;
constexpr f32 kNextWait = 3.0f;

}  // namespace

// Row 1 differs from the standard in its range, row 4 in its shot interval and bullet count.
const cWeaponParam uWp61::kParam[cWeaponParam::RecordNum] = {
    kWp61Standard,
    withChanges(kWp61Standard, [](cWeaponParam& r) { r.Range = 40000.0f; }),
    kWp61Standard,
    kWp61Standard,
    withChanges(kWp61Standard,
                [](cWeaponParam& r) {
                    r.ShootInterval = 70;
                    r.BulletNum = 20;
                }),
};

uWp61::uWp61() {
    mpResMan = &sResMan;
    setParamTable(kParam);
    mAppliedOwnerKind = OwnerNone;
    mAppliedHandType = 1;
}

uWp61::~uWp61() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] { uShellModelB4::releaseResources(); });
}

void uWp61::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp61", "Wp61 Param", sResMan);
}

bool uWp61::requestResources() {
    return requestClassResources(sResMan, kWp61Files) && uShellModelB4::requestResources();
}

bool uWp61::bindResources() { return requestResources() && applyClassResources(sResMan, kWp61Files); }

void uWp61::onNetCreate() {
    registerParamTable(&uShellModel40::getHitRow(uShellModelB4::getTypeOf(kMissileSelector)));
}

void uWp61::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 2;
}

void uWp61::onEquip() {
    uWeapon::onEquip();
    applyPartSet(kWp61PartSets);
    // All three launch values are reset together, since `updateHeldIdle` would otherwise resume at
    // the old step with the old points.
    mLaunchStep = 0;
    mLaunchTime = 0.0f;
    mIsLaunchReq = 0;
}

void uWp61::onDrop() {
    uWeapon::onDrop();
    hideAllParts();
    showParts(kWp61PartSets[0].mParts);
}

void uWp61::fire() {
    if (!getHolderChar())
        return;
    ZeVector3 from;
    getAimPos(from);
    // Start and target are raised by the same 30 units, so the line of fire shifts up without
    // tilting. `mTargetPos` is the member itself, so the raised value stays in it after the call.
    from.y += kRaise;
    mTargetPos.y += kRaise;
    const ZeVector3 aim = normalize(mTargetPos - from);
    // The side axis of the aim's frame; it shortens as the aim leaves the horizontal.
    const ZeVector3 side = ZeVector3(aim.z, 0.0f, -aim.x) * kSpread;
    const ZeVector3 up(0.0f, kSpread, 0.0f);
    // The corners of a square around the aim line. For an aim of (0, 0, 1), `side` is (10, 0, 0)
    // and `up` is (0, 10, 0), which gives (10, 10, 0), (-10, 10, 0), (10, -10, 0) and (-10, -10,
    // 0).
    const ZeVector3 offsets[kMissileNum] = {side + up, up - side, side - up, -side - up};
    for (u32 k = 0; k < kMissileNum; ++k) {
        // The points are fixed for the whole volley here; a holder who moves while it runs doesn't
        // shift the missiles still to come.
        mLaunch[k].mStart = from + offsets[k];
        spreadShot(mLaunch[k].mEnd, mLaunch[k].mStart, mTargetPos + offsets[k], getHoldSide());
        // Pushes the end points far apart so that the paths fan out: a corner of (10, 10, 0) moves
        // its end by (4000, 4000, 0).
        mLaunch[k].mEnd += offsets[k] * 400.0f;
    }
    mIsLaunchReq = 1;
}

// A launch that `fire` prepared goes out here: the launch motion, then the four missiles one after the
// other at set waits, and the pod is free again once the motion has ended.
void uWp61::updateHeldIdle() {
    uWeapon::updateHeldIdle();
    // Both flags are lowered at the start of every call and raised again below while a launch
    // runs, so they can't stay up once it is over.
    mSkipShotRecord = false;
    mIsLaunching = false;
    const f32 step = frameStep();
    if (mLaunchStep == 0) {
        if (!mIsLaunchReq)
            return;
        setMotion(0, 1, 0.0f, 0.0f, step, 0);
        mLaunchStep = 1;
        // No return follows, so the countdown already runs in this call. At a frame step of 1.0
        // the missiles leave on calls 4, 7, 10 and 13, and from call 14 on the motion's end is
        // awaited.
        mLaunchTime = kFirstWait;
    }
    // The missiles of one launch count as a single shot.
    mSkipShotRecord = true;
    mIsLaunching = true;
    if (mLaunchStep <= kMissileNum) {
        mLaunchTime -= step;
        if (mLaunchTime > 0.0f)
            return;
        // Steps 1 to 4 stand for entries 0 to 3 of `mLaunch`.
        const Launch& launch = mLaunch[mLaunchStep - 1];
        uCharacter* holder = getHolderChar();
        if (holder) {
            if (auto* missile =
                    new uShellModelB4(launch.mStart, launch.mEnd, holder, getParent(), kMissileSelector)) {
                // Two ids are taken for each missile, and the missile keeps the value that the
                // call returns.
                missile->mNetUniqueId = takeShotIds(2);
                missile->setControlStatus(mControlStatus);
                sUnit::spInstance->addUnit(kShotLine, missile);
                playClassSeAt(pickShotSe(0, 25, 16, 15), launch.mStart);
            }
        }
        // The step moves on even when there is no holder: that missile is left out and the volley
        // still reaches its end.
        ++mLaunchStep;
        // Set, not added, so time overrun on one wait isn't taken off the next.
        mLaunchTime = kNextWait;
        return;
    }
    if (getMotion(0).mState & Motion::StateEndPassed) {
        // The request is lowered only now. A `fire` during the volley finds it already up, so no
        // second volley is queued behind the first.
        mIsLaunchReq = 0;
        mLaunchStep = 0;
        mIsLaunching = false;
    }
}

void uWp61::fireMuzzle() {
    // A negative joint number means no muzzle; it must be caught before the cast to u32, which
    // would turn it into a huge index.
    const Joint* muzzle = mMuzzleJntNo < 0 ? nullptr : getJoint(u32(mMuzzleJntNo));
    if (!muzzle)
        return;
    const cGameAreas* area = cGameAreas::getInstance();
    const bool wet = area && area->isUnderWater(muzzle->mWorldMat.translation());
    requestMuzzleEffect(wet ? 0x2000084 : 0x2000083, isMuzzleRemoteVariant());
}

void uWp61::playMotion(u32 motion) {
    setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, 0);
    requestMuzzleSmoke(0x50001BB, 0x50001BC);
}
