/*
 * Flies an arcing shot whose ground position advances at constant velocity while its height is
 * read from a parabola fitted at launch. The constructor picks the resource set and runs setup,
 * which checks the type, builds the hit node, scatters the aim, fits the curve and starts the
 * flight sound last. moveShell then reuses the stored matrix, start position and coefficients each
 * frame, stretching the hit node over the distance just flown. The hit hooks silence the flight
 * and show the impact, and the burst type spawns a uShellEffectAE on the stage.
 */
#include "uShellEffectAD.h"

#include "GameMath.h"
#include "GameShared.h"
#include "cHitParam.h"
#include "cShellResSets.h"
#include "rEffectSetDataList.h"
#include "sInfoManager.h"
#include "sResource.h"
#include "sSoundN.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffectAE.h"

#include "ZeRandom.h"

#include <cmath>
#include <new>

ZE_CLASS_DEFINE(uShellEffectAD, uShellEffect, Effect)

namespace {

// A full turn is 4096 steps, so one radian is about 652 steps. The two constants are reciprocals
// and have to change together.
constexpr f32 kToAngle = 651.8986f;        // radians to 12-bit angle steps
constexpr f32 kFromAngle = 0.0015339808f;  // one step in radians
constexpr f32 kShortRun = 1.0f;
constexpr f32 kFlightParam14 = 10.0f;
// Compared with a number from 0 to 15: above 4 happens for 11 values in 16, above 8 for 7, above
// 12 for 3, and above 16 for none, so difficulty 3 does not scatter.
constexpr u32 kScatterThreshold[4] = {4, 8, 12, 16};
constexpr u32 kFlightSlot = 0;
constexpr u32 kHitSlot = 3;

// Sets only what the table varies or needs; other fields stay as the empty initialiser leaves
// them. The flight speed is not taken from the row but from the constructor's caller.
constexpr cShellADParam fxADRow(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 backSpeed) {
    cShellADParam r = {};
    r.mParam = cHitParamRecord::attack(point, shrink, blown, stop, back, backSpeed, 0, 0x1, 2);
    r.mMoveTimer = 180.0f;
    r.mHitRadius = 15.0f;
    return r;
}

constexpr cShellADParam kFxADRows[uShellEffectAD::kTypeNum] = {
    fxADRow(250, 600, 100, 3, 3, 6.0f),
    fxADRow(250, 600, 100, 3, 3, 6.0f),
    fxADRow(250, 600, 100, 3, 3, 6.0f),
    fxADRow(1000, 3000, 3000, 5, 4, 20.0f),
};

constexpr const char* kLists[uShellEffectAD::kTypeNum] = {"effect\\sl_SH\\shad00", "effect\\sl_SH\\shad01",
                                                          "effect\\sl_SH\\shad01", "effect\\sl_GH\\gh1a00"};

constexpr u32 kEffectsSmall[] = {0x0300001B, 0x040000E1, 0x0B000012, 0x0B000013};
constexpr u32 kEffectsBurst[] = {0x0300001B, 0x040000E1, 0x0B000014};
constexpr const char* kFxADFlightSound = "SH\\SH_AD1A\\SH_AD1A";
cResMan sFxADSets[2];
// Types 0 to 2 share the first set and type 3 uses the second. The trailing 4 and 3 are the
// lengths of the effect arrays and must follow them.
const ShellResDesc kFxADDescs[2] = {
    {nullptr, {kFxADFlightSound, nullptr, nullptr, kShellCommonBank}, kEffectsSmall, 4},
    {nullptr, {kFxADFlightSound, nullptr, nullptr, kShellCommonBank}, kEffectsBurst, 3}};
// The burst type also holds the resources of the uShellEffectAE it spawns; the 0 here matches the
// kind passed in onHitGeometry.
const ShellResChain kFxADBurstChain[] = {
    {&uShellEffectAE::requestResources, &uShellEffectAE::releaseResources, 0}};
const ShellResType kFxADTypes[uShellEffectAD::kTypeNum] = {{0}, {0}, {0}, {1, kFxADBurstChain, 1}};
const cShellResSets sFxADResSets(sFxADSets, kFxADDescs, kFxADTypes, true);

/// Whether the first draw misses at `difficulty`; an unknown difficulty counts as 1.
bool isScattered(u32 first, u32 difficulty) {
    // With first = 0x1A the low bits give 10: difficulty 1 (threshold 8) scatters, difficulty 2
    // (threshold 12) does not. The index test keeps a difficulty of 4 or more inside the table.
    return (first & 0xF) > kScatterThreshold[difficulty < 4 ? difficulty : 1];
}

}  // namespace

uShellEffectAD::uShellEffectAD()
    : uShellEffectAD(ZeVector3(), ZeVector3(), 1.0f, 0.0f, 0, nullptr, nullptr, 0) {}

uShellEffectAD::uShellEffectAD(const ZeVector3& start, const ZeVector3& aim, f32 height, f32 speed,
                               u8 isScatter, cUnit* owner, cUnit* group, u8 type) {
    // Has to come before setup, which looks up the flight sound through this pointer.
    mpResSet = sFxADResSets.getSet(type);
    if (!setup(start, aim, height, speed, isScatter, owner, group, type))
        kill();
}

uShellEffectAD::~uShellEffectAD() { stopFlightSound(); }

bool uShellEffectAD::requestResources(u8 type) { return sFxADResSets.request(type); }
void uShellEffectAD::releaseResources(u8 type) { sFxADResSets.release(type); }

// A type past the table reports ready at once, as there is no set to bind for it.
bool uShellEffectAD::isReady() {
    return mShellType >= kTypeNum || mHold.bind(sFxADResSets, mShellType, this);
}

// Null is a normal answer here, given when the set is absent or holds no item, so callers test the
// result before playing or stopping.
rSoundRequest* uShellEffectAD::getSound(u32 slot) const {
    return mpResSet && mpResSet->getItem() ? mpResSet->getSound(slot) : nullptr;
}

void uShellEffectAD::stopFlightSound() {
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sound ? getSound(kFlightSlot) : nullptr)
        sound->stopSe(request, 0, this);
}

// Repeats the threshold test, so it can be called directly with raw draws. Angle 0 points along z
// and 90 along x: second = 450 gives 90 degrees and moves the aim 300 along x. The height of the
// aim is kept.
ZeVector3 uShellEffectAD::scatterAim(const ZeVector3& aim, u32 first, u32 second, u32 difficulty) {
    if (!isScattered(first, difficulty))
        return aim;
    const f32 angle = f32(second % 360) * kDegree;
    return aim + ZeVector3(std::sin(angle), 0.0f, std::cos(angle)) * kScatter;
}

bool uShellEffectAD::setup(const ZeVector3& start, ZeVector3 aim, f32 height, f32 speed, u8 isScatter,
                           cUnit* owner, cUnit* group, u8 type) {
    if (type >= kTypeNum)
        return false;  // no row to read
    // A run shorter than 1 on the ground has no usable heading and would put the curve's midpoint
    // and end almost on the start. Moving the aim 10 along z gives it a length; with aim equal to
    // start the shot heads along z.
    const f32 dx = aim.x - start.x, dz = aim.z - start.z;
    if (std::sqrt(dx * dx + dz * dz) < kShortRun)
        aim = aim + ZeVector3(0.0f, 1.0f, 10.0f);
    setPos(start);
    if (!setupHit(start, &kFxADRows[type], type, owner, group))
        return false;
    if (isScatter) {
        ZeRandom* random = getRandomGenerator();
        const sInfoManager* info = sInfoManager::spInstance;
        const u32 difficulty = info ? info->mGame.mSingleWork.mDifficulty : 1;
        if (random) {
            const u32 first = random->next();
            // The second draw is taken only for a shot that misses.
            if (isScattered(first, difficulty))
                aim = scatterAim(aim, first, random->next(), difficulty);
        }
    }
    // The heading is cut to whole steps and the mask wraps negative angles: -1 radian gives -651,
    // which becomes 3445, or about 5.285 radians, the same direction to within a step.
    const s32 steps = s32(std::atan2(aim.x - start.x, aim.z - start.z) * kToAngle) & 0xFFF;
    const f32 yaw = f32(steps) * kFromAngle;
    mVelocity = normalisedOrSelf(ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw))) * speed;
    // Must follow the scatter, so that the curve ends at the point the shot was really turned
    // toward.
    fitArc(start, aim, height);
    mMoveTimer = kFxADRows[type].mMoveTimer;
    mSoundLevel = kFxADRows[type].mSoundLevel;
    auto* list = static_cast<rEffectSetDataList*>(
        velderLoadOptional(&rEffectSetDataList::sClassRecord, kLists[type], sResource::RequestLoad));
    if (!list)
        return false;
    setSetDataList(list);
    // Gives up the reference obtained by the load, but only after the list has been handed to the
    // shell.
    list->release();
    sVelderSound* sound = sVelderSound::spInstance;
    // Started after the last step that can fail, so a shot refused by setup makes no flight sound.
    if (rSoundRequest* request = sound ? getSound(kFlightSlot) : nullptr) {
        sound->playSeAt(request, 0, this, getPos(), nullptr, 0);
        sound->setSeParam14(request, 0, this, kFlightParam14, 0);
    }
    return true;
}

// Fits the curve through a midpoint raised by `height` (taken as positive, 0 as 1) times half the run.
void uShellEffectAD::fitArc(const ZeVector3& start, const ZeVector3& aim, f32 height) {
    ZeVector3 run(aim.x - start.x, 0.0f, aim.z - start.z);
    const f32 l = length(run);
    const ZeVector3 u = l < kTiny ? run : run * (1.0f / l);
    if (height == 0.0f)
        height = 1.0f;
    else if (height < 0.0f)
        height = -height;
    // The rise is measured from the start's height. With a level run of 100 and height 0.5 it is
    // 25, so the curve passes (50, 25) and (100, 0), which gives A = -0.01 and B = 1.
    const f32 h = height * l * 0.5f;
    const ZeVector3 mid = start + u * (l * 0.5f) + ZeVector3(0.0f, h, 0.0f);
    // The matrix and start position are set before the fit because arcDistance reads both. C is 0
    // since the curve begins at distance 0 and height 0; getArcHeight adds the start's height
    // back.
    mArcMtx = flatTurnOntoX(u);
    mStartPos = start;
    fitParabola(arcDistance(mid), h, arcDistance(aim), aim.y - start.y, mArcA, mArcB);
    mArcC = 0.0f;
}

f32 uShellEffectAD::arcDistance(const ZeVector3& pos) const {
    return distanceAlongX(mArcMtx, mStartPos, pos);
}

f32 uShellEffectAD::getArcHeight(const ZeVector3& pos) const {
    const f32 g = arcDistance(pos);
    return mArcA * g * g + mArcB * g + mArcC + mStartPos.y;
}

// Each frame: flies along the curve until its time runs out; types 0 and 1 end at any hit, the others
// only at the stage. The flight sound follows.
bool uShellEffectAD::moveShell() {
    if (mMoveTimer <= 0.0f)
        return false;
    cHitTree::Node* node = mHit.getNode(0);
    if (isNodeHit(node)) {
        const cAtckParam* record = node->getAtckParam();
        // Types 2 and 3 pass through units, so for them only a contact with the stage flag ends
        // the flight.
        if (mShellType < 2 || (record && record->mScrHitFlag))
            return false;
    }
    const f32 dt = getDeltaTime();
    const ZeVector3 old = getPos();
    // The velocity has no vertical part, and y is replaced by the curve's value at the new ground
    // point, so height errors do not add up from frame to frame.
    ZeVector3 next = old + mVelocity * dt;
    next.y = getArcHeight(next);
    // The node spans the old and new positions, so a fast shot also touches what lies between
    // them; the attack vector is that same travel.
    if (node && node->mType == cHitTree::Node::TypeContact && node->getAtckParam()) {
        node->setPoint(0, old);
        node->setPoint(1, next);
        node->setAtckVec(next - old);
    }
    setPos(next);
    if (rSoundRequest* request = getSound(kFlightSlot); request && sSoundN::spInstance)
        sSoundN::spInstance->setPosition(request, 0, this, next);
    mMoveTimer -= dt;
    return true;
}

void uShellEffectAD::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                    u8 material) {
    (void)unit;
    (void)material;
    // Types that fly on after a unit hit continue silently, since moveShell only repositions the
    // sound and does not start it again.
    stopFlightSound();
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kUnitHitEffect, &pos, &reversed, nullptr, 0, 0, 0, kEffectLine);
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sound ? getSound(kHitSlot) : nullptr)
        sound->playSeAt(request, 3, this, pos, nullptr, 0);
}

// A wall hit: the burst type leaves an expanding burst there; the others show the stage hit and sound.
void uShellEffectAD::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    stopFlightSound();
    sVelderSound* sound = sVelderSound::spInstance;
    if (mShellType != kBurstType) {
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind4(kStageHitEffect, material, &pos, &normal, nullptr, 0, 0, 0,
                                       kEffectLine);
        if (rSoundRequest* request = sound ? getSound(kHitSlot) : nullptr)
            sound->playSeAt(request, 3, this, pos, nullptr, 0);
        return;
    }
    // Without memory the burst type leaves neither a burst nor its sound.
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectAE));
    if (!memory)
        return;
    // The burst gets this shot's owner but the shot itself as hit group, and this constructor
    // points it straight up.
    auto* burst = new (memory) uShellEffectAE(pos, mpOwner, this, 0);
    if (rSoundRequest* request = sound ? getSound(kFlightSlot) : nullptr)
        sound->playSeAt(request, 1, this, pos, nullptr, 0);
    // Copied before the burst joins the unit line, so it enters with the shot's control status.
    burst->mControlStatus = mControlStatus;
    if (sUnit* units = sUnit::spInstance)
        units->addUnit(kShellLine, burst);
}
