/*
 * Runs a breath whose streamed particles carry its hits: setup builds a row of capsule attack
 * nodes and loads the type's look, and moveLate lays those capsules through sampled particles.
 * fetchForce ends the hits some frames after the parent lets go and turns an aimed breath to its
 * target, passing the end on through the kAttackEnd bit of the routine word. The particle moves
 * read the hits back from the same nodes, so a struck body also stops particles. Types 4 to 7
 * start ground bursts on a timer until mIsBurstStop is set, and type 8 starts a ground wave after
 * enough contact with geometry.
 */
#include "uShellEffectA0.h"

#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cHitUniqueID.h"
#include "rEffectSetDataList.h"
#include "sCollision.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCharacter.h"
#include "uModel.h"
#include "uShellEffectAE.h"
#include "uShellEffectB9.h"

#include <algorithm>
#include <new>

ZE_CLASS_DEFINE(uShellEffectA0, uShellEffect, Effect)

bool cEffectShell::isBreath(const cUnit* unit) { return zeCast<uShellEffectA0>(unit) != nullptr; }

namespace {

constexpr u32 kFxA0ProbeList = 2;
constexpr u32 kFxA0ProbeMask = 0x63000;
constexpr f32 kProbeHalf = 20.0f;
constexpr f32 kBurstSide = 1000.0f;
constexpr f32 kForwardReach = 30.0f;
constexpr u8 kFxA0NoJoint = 255;
constexpr const char* kHitSoundName = "SH\\SH_A00A\\SH_A00A";

// Fields not named here stay zero through the value initialisation, so a row differs from its
// neighbours only in the five arguments.
constexpr cHitParam::Param hitRow(s32 point, s16 shrink, s16 blown, s16 muteki, u64 attribute) {
    cHitParam::Param r{};
    r.Point = point;
    r.ShrinkPoint = shrink;
    r.BlownPoint = blown;
    r.HitStopTimer = 1;
    r.HitBackSpeed = 1.0f;
    r.MutekiTimer = muteki;
    r.Attribute = attribute;
    r.DestructionLevel = 16;
    return r;
}

struct FxA0Look {
    const char* mpPath;
    s32 mGroup;
};
// Indexed by shell type, like kFxA0Types, kChainRows and kHitRows; a new type needs an entry at
// the same place in each, and kTypeNum raised. Types 4 to 7 share one path and differ here by
// group alone: 1 for types 4 and 6, 0 for types 5 and 7.
constexpr FxA0Look kFxA0Looks[uShellEffectA0::kTypeNum] = {
    {"effect\\sl_GH\\gh0a00", -1}, {"effect\\sl_GH\\gh0a24", -1}, {"effect\\sl_GH\\gh0a06", -1},
    {"effect\\sl_GH\\gh0a26", -1}, {"effect\\sl_GH\\gh1010", 1},  {"effect\\sl_GH\\gh1010", 0},
    {"effect\\sl_GH\\gh1010", 1},  {"effect\\sl_GH\\gh1010", 0},  {"effect\\sl_GH\\gh0225", -1}};

constexpr u32 kFxA0List0[] = {0x0B00000B};
constexpr u32 kFxA0List1[] = {0x0B000022};
constexpr u32 kFxA0List2[] = {0x0B00000C};
constexpr u32 kFxA0List3[] = {0x0B000023};
constexpr u32 kFxA0List4[] = {0x0B00000D};
cResMan sFxA0Sets[6];
const ShellResDesc kFxA0Descs[6] = {{nullptr, {}, kFxA0List0, 1}, {nullptr, {kHitSoundName}, kFxA0List1, 1},
                                    {nullptr, {}, kFxA0List2, 1}, {nullptr, {kHitSoundName}, kFxA0List3, 1},
                                    {nullptr, {}, kFxA0List4, 1}, {nullptr, {}, kFxA0List4, 1}};
// The chain table's functions take a type, while the wave's own request and release take none, so
// these two wrappers drop the argument.
bool requestWave(u8) { return uShellEffectB9::requestResources(); }
void releaseWave(u8) { uShellEffectB9::releaseResources(); }
const ShellResChain kFxA0BurstChain[] = {
    {&uShellEffectAE::requestResources, &uShellEffectAE::releaseResources, 6, true}};
const ShellResChain kWaveChain[] = {{&requestWave, &releaseWave, 0, true}};
// The first number picks one of the six resource sets: types 4 to 7 share set 4, and type 8 has
// set 5. The chain pointer and count add the resources of the shells that the type spawns later.
const ShellResType kFxA0Types[uShellEffectA0::kTypeNum] = {{0},
                                                           {1},
                                                           {2},
                                                           {3},
                                                           {4, kFxA0BurstChain, 1},
                                                           {4, kFxA0BurstChain, 1},
                                                           {4, kFxA0BurstChain, 1},
                                                           {4, kFxA0BurstChain, 1},
                                                           {5, kWaveChain, 1}};
const cShellResSets sFxA0ResSets(sFxA0Sets, kFxA0Descs, kFxA0Types, true);

/// The point of segment a-b nearest `p`; a segment shorter than 0.001 squared counts as its end a.
ZeVector3 fxA0NearestOnSegment(const ZeVector3& p, const ZeVector3& a, const ZeVector3& b) {
    const ZeVector3 ab = b - a;
    const f32 l2 = dot(ab, ab);
    // Keeps the division below away from a zero or tiny squared length when both ends coincide.
    if (l2 < 0.001f)
        return a;
    // The clamp keeps the result on the segment: with a at x = 0, b at x = 10 and p at x = 15, t
    // is 1.5, becomes 1, and the answer is b.
    const f32 t = std::clamp(dot(p - a, ab) / l2, 0.0f, 1.0f);
    return a + ab * t;
}

/// The moving breath target of the creature breathing from `model`; null for another parent.
const ZeVector3* breathTargetOf(uCoord* model) {
    const auto* creature = zeCast<uCharacter>(model);
    return creature ? creature->getBreathTarget() : nullptr;
}

}  // namespace

// Each row is link count, sample spacing, hit frames. Type 4, for example, has 20 links and its
// hits last 2 frames after the release, against 30 frames for type 0.
const uShellEffectA0::ChainRow uShellEffectA0::kChainRows[kTypeNum] = {{6, 1, 30}, {20, 1, 30}, {6, 1, 30},
                                                                       {6, 1, 30}, {20, 1, 2},  {20, 1, 2},
                                                                       {20, 1, 2}, {20, 1, 2},  {20, 1, 30}};

const cHitParam::Param uShellEffectA0::kHitRows[kTypeNum] = {hitRow(800, 3000, 5000, 70, 0x200000000001ull),
                                                             hitRow(300, 3000, 5000, 70, 0x200000000101ull),
                                                             hitRow(800, 3000, 5000, 70, 0x200000000001ull),
                                                             hitRow(300, 3000, 5000, 70, 0x200000000101ull),
                                                             hitRow(1000, 5000, 10000, 120, 0),
                                                             hitRow(1000, 5000, 10000, 120, 0x90000000),
                                                             hitRow(1500, 5000, 10000, 120, 0),
                                                             hitRow(1500, 5000, 10000, 120, 0),
                                                             hitRow(200, 3000, 1500, 30, 0)};

// The owner stays null here, so while getModel gives nothing, fetchForce neither counts hit frames
// nor finishes the effect.
uShellEffectA0::uShellEffectA0() {
    const ZeVector3 pos, dir(0.0f, 0.0f, 1.0f);
    if (!setup(nullptr, 0, &pos, &dir, 0, 0))
        kill();
}

uShellEffectA0::uShellEffectA0(cUnit* parent, s32 jointNo, const ZeVector3* pos, const ZeVector3* dir,
                               u32 synchroMask, u8 type) {
    if (!setup(parent, jointNo, pos, dir, synchroMask, type))
        kill();
}

bool uShellEffectA0::requestResources(u8 type) { return sFxA0ResSets.request(type); }
void uShellEffectA0::releaseResources(u8 type) { sFxA0ResSets.release(type); }

bool uShellEffectA0::isReady() { return mHold.bind(sFxA0ResSets, mShellType, this); }

bool uShellEffectA0::setup(cUnit* parent, s32 jointNo, const ZeVector3* pos, const ZeVector3* dir,
                           u32 synchroMask, u8 type) {
    // Must come before the table reads below, which index by type without a check of their own.
    if (type >= kTypeNum)
        return false;  // no row to read
    const auto* parentCoord = zeCast<uCoord>(parent);
    // A parent with a position wins over `pos`; without either, the start is the origin. This is
    // only a first value for the nodes and the target, while `pos` itself still goes to the
    // effect's set-up below.
    const ZeVector3 start = parentCoord ? parentCoord->getPos() : pos ? *pos : ZeVector3();
    mStartPos = start;
    mShellType = type;
    mpOwner = parent;
    mpHitParam = nullptr;  // the breath's rows are plain blocks
    const u32 count = kChainRows[type].mNodeNum;
    if (!mHit.init(this, count, false))
        return false;
    // One id is taken for the whole row, so the links begin as parts of a single strike rather
    // than as separate ones; moveLate renews it in the same way.
    const u32 id = cHitUniqueID::newId();
    for (u32 i = 0; i < count; ++i) {
        cHitTree::Node* node = mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule);
        if (!node)
            return false;
        node->mGroup = reinterpret_cast<uintptr_t>(parent);
        // Links start switched off and without width, because there are no particles to lay them
        // through until moveLate has sampled some.
        node->mEntry = false;
        node->setPoint(0, start);
        node->setPoint(1, start);
        node->mRadius = 0.0f;
        node->mRadiusTimeNow = 0;
        node->mUniqueID = id;
        node->setAtckParam(&kHitRows[type]);
    }
    auto* list = static_cast<rEffectSetDataList*>(velderLoadOptional(
        &rEffectSetDataList::sClassRecord, kFxA0Looks[type].mpPath, sResource::RequestLoad));
    if (!list)
        return false;
    const bool ready = uEffectEdit::setup(const_cast<uCoord*>(parentCoord), u32(jointNo), pos, dir,
                                          synchroMask, list, kFxA0Looks[type].mGroup, -1, -1);
    // Released before the result is tested, so the reference from the load is given back on the
    // failing path too.
    list->release();
    if (!ready)
        return false;
    mAttackFrame = 0.0f;
    // Clears only the attack-end bit; the other bits of the routine word belong to other state and
    // are kept.
    setRno(getRno() & ~kAttackEnd);
    mTargetPos = start;
    mBurstWait = 0.0f;
    mIsAimed = mIsBurstStop = false;
    mSoundLevel = 0;
    // Starts the contact countdown that onHitGeometry runs for the wave type.
    mSpawnWait = kWaveWait;
    return true;
}

void uShellEffectA0::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uShellEffect::registerProperties(list);
    // Goes through the setter rather than the field, so writing the property also moves the origin
    // to its joint and marks the breath as aimed.
    list.add(P("mTargetPos", P::TypeVector3, 0x80, this, zePropertyGetter<&uShellEffectA0::getTargetPos>,
               zePropertySetter<&uShellEffectA0::setTargetPos>));
}

void uShellEffectA0::holdWorldDirection() {
    // Both parent-space bits have to go together with the matrix pointer, otherwise the direction
    // would still be tied to the parent's turn.
    setDirectionFlag(u8((getDirectionFlag() | DirTracked) & ~(DirParentSpace | DirToParentSpace)));
    mpParentMatrix = nullptr;
}

// Aims the breath at `point`: the origin is placed on its joint now and the direction is held in world
// space from here on.
void uShellEffectA0::setTargetPos(const ZeVector3& point) {
    mTargetPos = point;
    holdWorldDirection();
    mIsAimed = true;
    if (const uCoord* parent = getModel()) {
        const auto* model = zeCast<uModel>(parent);
        // Falls back to the parent's own matrix when the parent is no uModel, the joint number is
        // 255 or the model lacks that joint. Without any parent, mPos is left as it was and only
        // the direction changes.
        const ZeMatrix* joint = model && mJntNo != kFxA0NoJoint && model->getJoint(mJntNo)
                                    ? model->getWorldMatrix(s32(mJntNo))
                                    : nullptr;
        const ZeMatrix& world = joint ? *joint : parent->getOwnWorldMatrix();
        mPos = transformPoint(getOffsetVec(), world);
    }
    // Taken after mPos has been moved to the joint, so that the heading runs from this frame's
    // origin and not from the last one.
    const ZeVector3 d = normalisedOrSelf(mTargetPos - mPos);
    setDirectionVec(d);
    mDir = d;
}

void uShellEffectA0::fetchForce() {
    uShellEffect::fetchForce();
    if (!isAttackEnd()) {
        if (getModel()) {
            // A zero flag means the parent has let go; until then the count stands still. For type
            // 4, with 2 hit frames and a step of 1, two calls raise the count to 2 and the third
            // sets the attack end.
            if (mSynchroFlag == 0) {
                if (mAttackFrame < f32(getChainRow().mHitFrames))
                    mAttackFrame += sVelderMain::getStepDelta();
                else
                    setAttackEnd();
            }
        } else if (mpOwner) {
            // There was an owner but the model is gone, so the effect finishes and its hits end at
            // once, without the remaining hit frames.
            finish();
            setAttackEnd();
        }
    }
    if (!mIsAimed)
        return;
    // Repeated each frame after the base's fetchForce, so the world-space direction holds for the
    // rest of the frame even when there is no moving target to follow.
    holdWorldDirection();
    // The ground creature's breath keeps its origin on the joint and turns to the moving breath target.
    if (const ZeVector3* target = breathTargetOf(getModel()); target && !isAttackEnd())
        setTargetPos(*target);
}

// Whether `pos` lies inside a body that one of the chain's links struck this pass, widened by the link's
// radius; a particle's step there answers step flag 1 instead of its own.
bool uShellEffectA0::isInStruckBody(const ZeVector3& pos) const {
    // Bounded by both the nodes that exist and the row's count, so a node list shorter than the
    // row is not overrun.
    const u32 count = std::min(mHit.getNum(), getChainRow().mNodeNum);
    for (u32 i = 0; i < count; ++i) {
        const cHitTree::Node* node = mHit.getNode(i);
        if (!isNodeHit(node))
            continue;
        const cAtckParam* record = node->getAtckParam();
        const cHitTree::Node* body = record ? record->mpDmgNode : nullptr;
        if (!body || body->mShape == cHitTree::Node::ShapeNone)
            continue;
        const f32 m = node->mRadius;
        ZeVector3 a, b;
        body->getShapeEnds(&a, &b);
        ZeVector3 c;
        if (body->mShape == cHitTree::Node::ShapeSphere)
            c = a;
        else if (body->mShape == cHitTree::Node::ShapeCapsule)
            c = fxA0NearestOnSegment(pos, a, b);
        else
            continue;
        const f32 reach = body->mRadius + m;
        const ZeVector3 gap = pos - c;
        // Compares squares to avoid a root. With a body radius of 50 and a link radius of 30 the
        // reach is 80, so a gap of 79 is inside (6400 > 6241) and a gap of exactly 80 is not.
        if (reach * reach > dot(gap, gap))
            return true;
    }
    return false;
}

u32 uShellEffectA0::moveFree(const Element& element, Particle& particle, bool update) {
    // The base's move runs first, so the test below sees the position the particle has just
    // reached; the low bit of mCur picks the current one of its stored positions.
    const u32 result = uShellEffect::moveFree(element, particle, update);
    return isInStruckBody(particle.mPos[particle.mCur & 1]) ? 1 : result;
}

u32 uShellEffectA0::moveFalling(const Element& element, Particle& particle, bool update) {
    const u32 result = uShellEffect::moveFalling(element, particle, update);
    return isInStruckBody(particle.mPos[particle.mCur & 1]) ? 1 : result;
}

// After the particles have moved: lays the chain of capsules through every `mSpacing`-th particle, each as
// wide as its two ends' particles, under one new hit id a frame; links past the last particle switch off.
// Once the hits are over every link shrinks to nothing at the breath's origin.
bool uShellEffectA0::moveLate() {
    const u32 count = std::min(mHit.getNum(), getChainRow().mNodeNum);
    // Returns before the sampling and the ground bursts, so neither happens once the hits are
    // over.
    if (isAttackEnd()) {
        for (u32 i = 0; i < count; ++i) {
            if (cHitTree::Node* node = mHit.getNode(i)) {
                node->setPoint(0, mPos);
                node->mEntry = false;
                node->mRadius = 0.0f;
                node->mRadiusTimeNow = 0;
            }
        }
        return true;
    }
    // A chain of n links needs n + 1 points: 7 samples for the 6 links of type 0.
    const u32 samples = count + 1;
    // One block holds both arrays, the points first and the sizes right behind them, so a single
    // freeWork ends both. If the allocation fails, the links keep last frame's places and widths.
    void* block = allocWork(u64(samples) * (sizeof(ZeVector3) + sizeof(f32)));
    if (block) {
        auto* points = static_cast<ZeVector3*>(block);
        auto* sizes = reinterpret_cast<f32*>(points + samples);
        const u32 taken = getType8Points(*this, points, sizes, samples, getChainRow().mSpacing);
        const u32 id = cHitUniqueID::newId();
        const ZeVector3 dir = normalisedOrSelf(mDir);
        for (u32 i = 0; i < count; ++i) {
            cHitTree::Node* node = mHit.getNode(i);
            if (!node)
                continue;
            node->setPoint(0, points[i]);
            node->setPoint(1, points[i + 1]);
            if (cAtckParam* record = node->getAtckParam())
                record->mVec = dir;
            node->mRadiusTimeNow = 0;
            // Link i needs samples i and i + 1. With 4 samples taken, links 0 to 2 are on and the
            // rest off; with 0 or 1 taken, the whole chain is off.
            if (i + 1 < taken) {
                node->mEntry = true;
                // The mean of the two ends: sizes 40 and 60 give a radius of 50.
                node->mRadius = (sizes[i] + sizes[i + 1]) * 0.5f;
                node->mUniqueID = id;
            } else {
                node->mEntry = false;
                node->mRadius = 0.0f;
            }
        }
        freeWork(block);
    }
    if (mShellType >= 4 && mShellType <= 7 && mIsAimed && !mIsBurstStop)
        groundBurst();
    return true;
}

void uShellEffectA0::groundBurst() {
    if (mBurstWait > 0.0f) {
        mBurstWait -= getDeltaTime();
        return;
    }
    // Set before the checks below, so a try that finds no ground also waits a full interval. The
    // wait starts at 0, so the first try comes on the first call; with a delta of 1, the next 20
    // calls count down and the one after tries again.
    mBurstWait = kBurstInterval;
    const cHitTree::Node* node = mHit.getNode(0);
    const sCollision* collision = sCollision::spInstance;
    if (!node || !collision)
        return;
    ZeVector3 end;
    node->getShapeEnds(&end, nullptr);
    // The probe looks for ground around the ground creature's height below the chain's first point.
    const f32 h = breathTargetOf(getModel()) ? getModel()->getPos().y : 0.0f;
    ZeVector3 ground;
    // A vertical segment through the chain's first point, from 20 above to 20 below the height h;
    // the point it hits becomes the centre of all three spawns.
    const ZeLineSegment probe(ZeVector3(end.x, h + kProbeHalf, end.z),
                              ZeVector3(end.x, h - kProbeHalf, end.z));
    if (!collision->checkSegment(probe, &ground, nullptr, nullptr, kFxA0ProbeList, kFxA0ProbeMask))
        return;
    // The vertical part is dropped before normalising, so the side offsets stay level and keep
    // their full length even when the breath points steeply down.
    const ZeVector3 d = normalisedOrSelf(ZeVector3(mDir.x, 0.0f, mDir.z));
    sUnit* units = sUnit::spInstance;
    if (void* memory = allocUnit(sizeof(uVelderEffectEdit))) {
        auto* look =
            new (memory) uVelderEffectEdit(getSetDataList(), &ground, &d, nullptr, 0, 0, 10, -1, -1, 255, 0);
        if (units)
            units->addUnit(getMoveLine() + 1, look);
    }
    for (f32 side : {1.0f, -1.0f}) {
        // (d.z, 0, -d.x) is the level heading turned by a right angle. For a heading of (0, 0, 1)
        // the two bursts lie 1000 away along +X and -X.
        const ZeVector3 at = ground + ZeVector3(side * kBurstSide * d.z, 0.0f, -side * kBurstSide * d.x);
        void* memory = allocUnit(sizeof(uShellEffectAE));
        if (!memory)
            continue;
        // The 6 is the same value that kFxA0BurstChain requests resources with, so the two have to
        // change together.
        auto* burst = new (memory) uShellEffectAE(at, d, mpOwner, this, 6);
        burst->mControlStatus = mControlStatus;
        if (units)
            units->addUnit(kShellLine, burst);
    }
}

// Types 4 and 6 look a step ahead of their first link: a wall there stops their ground bursts.
void uShellEffectA0::dispatchHit() {
    uShellEffect::dispatchHit();
    if (mShellType != 4 && mShellType != 6)
        return;
    const cHitTree::Node* node = mHit.getNode(0);
    const sCollision* collision = sCollision::spInstance;
    if (!node || !node->mEntry || !collision)
        return;
    ZeVector3 x0, x1;
    node->getShapeEnds(&x0, &x1);
    // Points from the link's second end towards its first, which is the way the probe extends.
    const ZeVector3 d = normalisedOrSelf(x0 - x1);
    const f32 reach = kForwardReach * sVelderMain::getStepDelta();
    // Starts at the far end, so it covers the link itself as well as the step ahead. With ends at
    // 0 and 100 and a step of 1, it runs from 0 to 130.
    if (collision->checkSegment(ZeLineSegment(x1, x0 + d * reach), nullptr, nullptr, nullptr, kFxA0ProbeList,
                                kFxA0ProbeMask))
        mIsBurstStop = true;
}

// A wall hit stops the ground bursts; types 0 and 2 sound, and the wave type starts one ground wave chain
// from the point along its level heading.
void uShellEffectA0::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)normal;
    (void)attr;
    (void)material;
    // Set for every type, though only the bursts of types 4 to 7 read it. This class clears it in
    // setup alone, so one wall contact ends the bursts for good.
    mIsBurstStop = true;
    if (mShellType == 0 || mShellType == 2) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAt(kHitSoundName, kHitSound, this, pos, nullptr, 1);
        return;
    }
    if (mShellType != kWaveType)
        return;
    // Counts contact, not time: it drops only when a geometry hit is reported. From 14 with a step
    // of 1, the fourteenth report reaches 0 and starts the wave.
    mSpawnWait -= sVelderMain::getStepDelta();
    if (mSpawnWait > 0.0f)
        return;
    if (void* memory = allocUnit(sizeof(uShellEffectB9))) {
        auto* wave = new (memory) uShellEffectB9(pos, ZeVector3(mDir.x, 0.0f, mDir.z), this, this, 0);
        // A wave that is no longer in its created state is deleted here and never handed to the
        // unit list.
        if (wave->getState() == cUnit::StateCreated) {
            wave->mControlStatus = mControlStatus;
            if (sUnit* units = sUnit::spInstance)
                units->addUnit(kShellLine, wave);
        } else {
            delete wave;
        }
    }
    // Stands outside the allocation test, so a failed try also uses up the one wave; the value is
    // so large that the countdown does not practically run out again.
    mSpawnWait = kWaveDone;
}
