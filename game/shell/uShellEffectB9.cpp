/*
 * Sends a chain of short ground waves, in which each wave creates the next. setup drops the start
 * onto the ground, lifts it and adds two sphere nodes at the same point, then shows the effect and
 * sound. moveShell sweeps both nodes forward until the chain timer runs out, then builds a
 * successor from this wave's start rather than from where the sweep ended, switches its own nodes
 * off and ends. The chain stops when setup refuses a wave or no memory is given.
 */
#include "uShellEffectB9.h"

#include "GameShared.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "sCollision.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(uShellEffectB9, uShellEffect, Effect)

namespace {

constexpr u32 kWaveEffect = 0x04000114;
constexpr s32 kWaveSound = 158;
constexpr f32 kFxB9Lift = 350.0f;
constexpr f32 kSpacing = 400.0f;

// Both spheres of a wave share the fixed 90 and 45 and differ only in their hit values and radius.
constexpr cShellParam record(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 backSpeed, s16 muteki,
                             u64 attribute, u32 destruction, f32 radius) {
    return uShellEffect::makeRow(
        cHitParamRecord::attack(point, shrink, blown, stop, back, backSpeed, muteki, attribute, destruction),
        90.0f, radius, 45.0f);
}

// The sweep carries the damage. The shock deals 0 points with no reaction values, under another
// attribute and over a wider radius, 2000 against 1500. Nodes keep pointers to these records, so
// they must have static lifetime.
constexpr cShellParam kSweep = record(300, 3000, 3500, 5, 5, 10.0f, 30, 0x2, 4, 1500.0f);
constexpr cShellParam kShock = record(0, 0, 0, 0, 0, 0.0f, 0, 0x10011, 1, 2000.0f);

const u32 kFxB9Effects[] = {kWaveEffect};
cResMan sFxB9Set[1];
const ShellResDesc kFxB9Desc[1] = {
    {nullptr,
     {"GH\\GH_0200\\GH_0200", nullptr, nullptr, "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00"},
     kFxB9Effects,
     1,
     nullptr,
     0}};
const ShellResType kFxB9Type[1] = {{0}};
const cShellResSets sFxB9ResSets(sFxB9Set, kFxB9Desc, kFxB9Type, true);

/// A sphere attack node of `row` at `pos` grouped with `group`; null when it has no attack record.
cHitTree::Node* addSphere(cHit& hit, const cShellParam& row, const ZeVector3& pos, const ZeVector3& dir,
                          cUnit* group) {
    cHitTree::Node* node = hit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeSphere);
    if (!node || !node->getAtckParam())
        return nullptr;
    // Both points are the same, which leaves the node no extent beyond its radius.
    node->setPoint(0, pos);
    node->setPoint(1, pos);
    node->mRadius = row.mHitRadius;
    node->mRadiusTimeNow = 0;
    node->mGroup = reinterpret_cast<uintptr_t>(group);
    node->setAtckParam(&row.mParam);
    node->setAtckVec(dir);
    node->mEntry = true;
    node->mUniqueID = cHitUniqueID::newId();
    return node;
}

}  // namespace

uShellEffectB9::uShellEffectB9() : uShellEffectB9(ZeVector3(), ZeVector3(), nullptr, nullptr, 0) {}

uShellEffectB9::uShellEffectB9(const ZeVector3& start, const ZeVector3& dir, cUnit* owner, cUnit* group,
                               s16 chainNo) {
    if (!setup(start, dir, owner, group, chainNo))
        kill();
}

bool uShellEffectB9::requestResources() { return sFxB9ResSets.request(0); }
void uShellEffectB9::releaseResources() { sFxB9ResSets.release(0); }

bool uShellEffectB9::isReady() { return mHold.bind(sFxB9ResSets, 0, this); }

// Drops the wave onto the ground below `start`, lifts it above it and builds its sweep and shock spheres;
// each wave shows its effect and sound. No ground or a chain past its last index ends the chain.
bool uShellEffectB9::setup(ZeVector3 start, const ZeVector3& dir, cUnit* owner, cUnit* group, s16 chainNo) {
    // Comes first because the nodes and the effect below read mDir.
    setDir(dir);
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 ground;
    // The probe runs from 1000 above to 10000 below the start: a start at height 200 is tested
    // from 1200 down to -9800. Nothing hit means no wave.
    const ZeLineSegment drop(start + ZeVector3(0.0f, 1000.0f, 0.0f), start - ZeVector3(0.0f, 10000.0f, 0.0f));
    if (!collision || !collision->checkSegment(drop, &ground, nullptr, nullptr, 0, 0x3FFFFF00))
        return false;
    // Stored in mStartPos already lifted, so the successor starts its own probe from there: with a
    // level direction that is 1350 above this wave's ground. This lets the chain follow slopes.
    start.y = ground.y + kFxB9Lift;
    mStartPos = start;
    setPos(start);
    mpOwner = owner;
    mpHitParam = &kSweep;
    // The sweep becomes node 0 and the shock node 1; two is also the number of nodes that
    // moveShell walks through.
    if (!mHit.init(this, 2, false) || !addSphere(mHit, kSweep, start, mDir, group) ||
        !addSphere(mHit, kShock, start, mDir, group))
        return false;
    mSoundLevel = kSweep.mSoundLevel;
    mChainTimer = 10.0f;
    mWaveState = WaveSweep;
    mChainNo = chainNo;
    // Indices up to 30 pass, so a chain begun at 0 has 31 waves. The wave with index 31 is refused
    // before its effect and sound, and so ends the chain unseen.
    if (chainNo > kChainMax)
        return false;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(kWaveEffect, 0, &start, &mDir, nullptr, 0, 0, 0, kEffectLine);
    const cResMan* set = sFxB9ResSets.getSet(0);
    if (rSoundRequest* request = set ? set->getSound(0) : nullptr; request && sVelderSound::spInstance)
        sVelderSound::spInstance->playSeAt(request, kWaveSound, this, start, nullptr, 0);
    return true;
}

// Each frame the wave moves two sweep steps, one node at each; when its timer runs out it starts the next
// wave one spacing further from its own start, switches its nodes off and ends.
bool uShellEffectB9::moveShell() {
    const f32 s = sVelderMain::getStepDelta();
    // With the timer at 10 and a step of 1, ten frames sweep and the eleventh call comes in here.
    if (mChainTimer <= 0.0f) {
        if (void* memory = allocUnit(sizeof(uShellEffectB9))) {
            auto* next = new (memory)
                uShellEffectB9(mStartPos + mDir * kSpacing, mDir, mpOwner, this, s16(mChainNo + 1));
            // Set only once a successor exists. When no memory is given the wave makes a last
            // sweep and still ends below, without a next wave.
            mWaveState = WaveHandedOver;
            next->mControlStatus = mControlStatus;
            // The unit line takes over the successor; if it cannot, the wave still owns it and
            // deletes it.
            if (!sUnit::spInstance || !sUnit::spInstance->addUnit(kShellLine, next))
                delete next;
        }
    }
    switch (mWaveState) {
    case WaveSweep:
        for (u32 i = 0; i < 2; ++i) {
            // The position moves on for each node, so node 0 lands one step ahead and node 1 two,
            // and the next frame continues at three and four. These steps are not scaled by the
            // frame's time step; only the timer is.
            mPos = mPos + mDir * kSweep.mSpeed;
            if (cHitTree::Node* node = mHit.getNode(i)) {
                node->setPoint(0, mPos);
                node->setPoint(1, mPos);
            }
        }
        break;
    case WaveHandedOver:
        // Reached in the same call as the hand-over, so the nodes are off before this wave returns
        // false.
        mWaveState = WaveOff;
        for (u32 i = 0; i < 2; ++i)
            if (cHitTree::Node* node = mHit.getNode(i))
                node->mEntry = false;
        break;
    default:
        break;
    }
    if (mChainTimer <= 0.0f)
        return false;
    // Counted down after the test above, so the frame that brings the timer to 0 still returns
    // true.
    mChainTimer -= s;
    return true;
}
