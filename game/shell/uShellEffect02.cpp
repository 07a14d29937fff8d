/*
 * Flies a bar of sprites through three states that share a few fields: mPos is the head, mLength
 * the distance back to the tail, and mBeamState tells whether the bar is starting, flying or
 * ending. The constructor fills them from constant tables picked by type. moveShell then advances
 * them, keeps the hit node stretched along the bar and plays sounds and effects on the way. stopAt
 * turns a flight into an ending, called by moveShell for stopping hits and by move3 for type 27.
 * draw only reads the result. Sounds of a resource group that is not loaded are skipped.
 */
#include "uShellEffect02.h"

#include "GameShared.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cShellResSets.h"
#include "rEffectAnimation.h"
#include "rTexture.h"
#include "sBattle.h"
#include "sNetwork.h"
#include "sPrim.h"
#include "sSoundN.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(uShellEffect02, uShellEffect, Effect)

namespace {

constexpr u32 kSparkEffect = 0x0200001D;
constexpr s32 kFx02SplashMaterial = 9;
constexpr s32 kFx02ShotKind = 3;
constexpr const char* kBeamSound = "SH\\SH_0242\\SH_0242";
constexpr const char* kBeamSound46 = "SH\\SH_0246\\SH_0246";

// The columns end in radius, speed and timer, while makeRow takes the timer first. A row that
// leaves the timer out flies for 30: type 0 covers 30 x 500 = 15000 before it ends by itself.
constexpr cShellParam fx02Row(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 backSpeed, s16 muteki,
                              u64 attribute, f32 radius, f32 speed, f32 timer = 30.0f) {
    return uShellEffect::makeRow(
        cHitParamRecord::attack(point, shrink, blown, stop, back, backSpeed, muteki, attribute, 32), timer,
        radius, speed);
}

// The beams' hit rows: types 0 to 26 in triplets of one colour and size (colour type / 9, size
// (type mod 9) / 3), then type 27.
constexpr cShellParam kFx02Rows[uShellEffect02::kTypeNum] = {
    fx02Row(1000, 1000, 1000, 3, 3, 20, 0, 0x42000008000, 40, 500),
    fx02Row(900, 1000, 1000, 3, 3, 20, 0, 0x8002400008000, 40, 500),
    fx02Row(900, 1000, 1000, 3, 3, 20, 30, 0x2000008000, 20, 300),
    fx02Row(1200, 1000, 1000, 3, 3, 10, 0, 0x2000008000, 25, 300),
    fx02Row(1200, 1000, 1000, 3, 3, 10, 0, 0x8002400008000, 25, 300),
    fx02Row(900, 1000, 1000, 3, 3, 10, 0, 0x2000008000, 25, 300),
    fx02Row(2000, 2500, 2500, 4, 4, 20, 0, 0x42000008000, 50, 400),
    fx02Row(1800, 2500, 2500, 4, 4, 20, 0, 0x8002400008000, 50, 400),
    fx02Row(900, 1000, 1000, 3, 3, 20, 30, 0x2000008000, 20, 300),
    fx02Row(1200, 1000, 1000, 3, 3, 20, 0, 0x40000108000, 65, 300),
    fx02Row(1100, 1000, 1000, 3, 3, 20, 0, 0x8000400108000, 50, 300),
    fx02Row(1100, 1000, 1000, 3, 3, 20, 30, 0x108000, 20, 300),
    fx02Row(1400, 1000, 1000, 4, 3, 16, 0, 0x108000, 25, 300),
    fx02Row(1400, 1000, 1000, 4, 3, 16, 0, 0x8000400108000, 25, 300),
    fx02Row(1400, 1000, 1000, 4, 3, 16, 0, 0x108000, 25, 300),
    fx02Row(2400, 2500, 2500, 5, 4, 20, 0, 0x40000108000, 90, 200),
    fx02Row(2300, 2500, 2500, 5, 4, 20, 0, 0x8000400108000, 75, 200),
    fx02Row(1100, 1000, 1000, 3, 3, 20, 30, 0x108000, 20, 300),
    fx02Row(120, 100, 90, 0, 0, 20, 0, 0x42000008000, 20, 450),
    fx02Row(50, 65, 80, 0, 0, 20, 0, 0x8002400008000, 15, 450),
    fx02Row(50, 45, 70, 0, 0, 20, 0, 0x2000008000, 10, 300),
    fx02Row(400, 1000, 1000, 4, 3, 16, 0, 0x2000008000, 25, 300),
    fx02Row(400, 1000, 1000, 4, 3, 16, 0, 0x8002400008000, 25, 300),
    fx02Row(300, 1000, 1000, 4, 3, 16, 0, 0x2000008000, 25, 300),
    fx02Row(400, 2300, 2500, 5, 4, 20, 0, 0x2000008000, 50, 400),
    fx02Row(400, 2300, 2500, 5, 4, 20, 0, 0x8002400008000, 50, 400),
    fx02Row(300, 2300, 2500, 5, 4, 20, 0, 0x2000008000, 30, 300),
    fx02Row(300, 1000, 1000, 5, 3, 3, 5, 0x2000000000, 12, 300, 60.0f),
};

constexpr cBeamSizeParam kFx02Sizes[3] = {
    {0.03f, 16, 9, 0.48f, 0.0625f},
    {0.03f, 16, 9, 0.72f, 0.05f},
    {0.03f, 16, 9, 1.0f, 0.041666668f},
};
// colorOf yields 0 to 2 for types 0 to 26 and 5 for type 27, so the order of the entries matters.
constexpr u32 kFx02Colors[6] = {0xFF5799FD, 0xFFFD57FD, 0xFF5799FD, 0xFF5799FD, 0xFF99FD57, 0xFFFD5799};

// Start, impact and water effects and the impact sound by triplet of types (9 for type 27).
struct TypeEffects {
    // A zero mWater means that no splash effect is requested.
    u32 mStart, mImpact, mWater;
    // The sound's number within the group's slot-0 request; -1 plays none.
    s32 mImpactSound;
};
constexpr TypeEffects kFx02Effects[10] = {
    {0x0200000A, 0x03000008, 0x0400010B, 0}, {0x0200000B, 0x03000009, 0x0400010C, 1},
    {0x0200000C, 0x0300000A, 0x0400010C, 1}, {0x0200001E, 0x0300000B, 0x0400010D, 5},
    {0x0200001F, 0x0300000C, 0x0400010E, 6}, {0x02000020, 0x0300000D, 0x0400010E, 6},
    {0x0200000A, 0x03000008, 0, -1},         {0x0200000B, 0x03000009, 0, -1},
    {0x0200000C, 0x0300000A, 0, -1},         {0x02000079, 0x03000049, 0, 0},
};
// Type 14 reads entry 14 / 3 = 4. There is no range check here: the type must be below kTypeNum,
// which setup tests first.
const TypeEffects& effectsOf(u8 type) { return kFx02Effects[type == 27 ? 9 : type / 3]; }

// Each list holds the start, impact and water ids that kFx02Effects gives to the types of its
// group, so an id changed there has to change here as well.
constexpr u32 kFx02Group0[] = {0x0200000A, 0x03000008, 0x0400010B};
constexpr u32 kFx02Group1[] = {0x0200000B, 0x0200000C, 0x03000009, 0x0300000A, 0x0400010C};
constexpr u32 kFx02Group2[] = {0x0200001E, 0x0300000B, 0x0400010D, 0x0200001D};
constexpr u32 kFx02Group3[] = {0x0200001F, 0x02000020, 0x0300000C, 0x0300000D, 0x0400010E};
constexpr u32 kFx02Group4[] = {0x0200000A, 0x03000008};
constexpr u32 kFx02Group5[] = {0x0200000B, 0x0200000C, 0x03000009, 0x0300000A};
constexpr u32 kFx02Group6[] = {0x02000079, 0x03000049};

const ShellResOther kFx02Others[2] = {{&rTexture::sClassRecord, uShellEffect02::kBeamTexture},
                                      {&rEffectAnimation::sClassRecord, uShellEffect02::kBeamAnim}};
// N is deduced from the array, so the count cannot drift from the list. The one sound path becomes
// slot 0, the slot that every getSound call here asks for.
template <u32 N>
ShellResDesc group(const char* sound, const u32 (&effects)[N]) {
    return {nullptr, {sound}, effects, N, kFx02Others, 2};
}
constexpr u32 kFx02GroupNum = 7;
cResMan sFx02Sets[kFx02GroupNum];
const ShellResDesc kFx02Descs[kFx02GroupNum] = {
    group(kBeamSound, kFx02Group0),   group(kBeamSound, kFx02Group1), group(kBeamSound46, kFx02Group2),
    group(kBeamSound46, kFx02Group3), group(kBeamSound, kFx02Group4), group(kBeamSound, kFx02Group5),
    group(kBeamSound, kFx02Group6)};
// Indexed by type, giving the group number. The destructor names sets 2 and 3 directly, so
// renumbering the groups means changing it too.
const ShellResType kFx02Types[uShellEffect02::kTypeNum] = {
    {0}, {0}, {0}, {1}, {1}, {1}, {1}, {1}, {1}, {2}, {2}, {2}, {3}, {3},
    {3}, {3}, {3}, {3}, {4}, {4}, {4}, {5}, {5}, {5}, {5}, {5}, {5}, {6},
};
const cShellResSets sFx02ResSets(sFx02Sets, kFx02Descs, kFx02Types, true);

// For type 14, 14 % 9 = 5 and 5 / 3 = 1 give the middle size, and 14 / 9 = 1 the second colour.
// Type 27 lies outside that grid and gets its size and colour directly.
u8 sizeOf(u8 type) { return type == 27 ? 0 : u8((type % 9) / 3); }
u8 colorOf(u8 type) { return type == 27 ? 5 : u8(type / 9); }

}  // namespace

uShellEffect02::uShellEffect02()
    : uShellEffect02(ZeVector3(), ZeVector3(0.0f, 0.0f, 1.0f), nullptr, nullptr, 0) {}

uShellEffect02::uShellEffect02(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                               u8 type) {
    if (!setup(start, target, owner, group, type))
        kill();
}

// The hum stops with the beam.
uShellEffect02::~uShellEffect02() {
    // Sets 2 and 3 serve types 9 to 11 and 12 to 17, the ones that hum, on loops 0 and 1 as in
    // getLoopSound. A beam can be destroyed in mid-flight, before moveShell reaches the ending and
    // stops the hum, so it is stopped here too. The getItem tests keep getSound away from a set
    // that is not loaded.
    if (sVelderSound* sound = sVelderSound::spInstance;
        sound && (sFx02Sets[2].getItem() || sFx02Sets[3].getItem())) {
        if (sFx02Sets[2].getItem())
            sound->stopSe(sFx02Sets[2].getSound(0), 0, this);
        if (sFx02Sets[3].getItem())
            sound->stopSe(sFx02Sets[3].getSound(0), 1, this);
    }
    releaseSpriteSheet(mpBeamTexture, mpBeamAnim);
}

bool uShellEffect02::requestResources(u8 type) { return sFx02ResSets.request(type); }
void uShellEffect02::releaseResources(u8 type) { sFx02ResSets.release(type); }
// The three getters fall back to entry 0 for an index past their table, whereas setup refuses such
// a type outright.
const cShellParam& uShellEffect02::getRow(u8 type) { return kFx02Rows[type < kTypeNum ? type : 0]; }
const cBeamSizeParam& uShellEffect02::getSizeRow(u8 size) { return kFx02Sizes[size < 3 ? size : 0]; }
u32 uShellEffect02::getColor(u8 index) { return kFx02Colors[index < 6 ? index : 0]; }
bool uShellEffect02::isReady() { return mHold.bind(sFx02ResSets, mShellType, this); }

bool uShellEffect02::setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                           u8 type) {
    if (type >= kTypeNum)
        return false;  // no row to read
    mStartPos = start;
    // On failure the fields below keep their defaults and the constructor kills the beam.
    if (!setupSpriteShot(start, target, &kFx02Rows[type], type, owner, group, 3))
        return false;
    mBeamSize = sizeOf(type);
    mMoveTimer = kFx02Rows[type].mMoveTimer;
    mLength = 0.0f;
    mFade = 1.0f;
    mBeamState = BeamStart;
    mGrowTimer = f32(kFx02Sizes[mBeamSize].mGrowTime);
    mBeamColor = colorOf(type);
    loadSpriteSheet(kBeamTexture, kBeamAnim, mpBeamTexture, mpBeamAnim);
    // Only the pointer is kept, and the set may be empty when it is used, so each use tests
    // getItem before getSound.
    mpResSet = sFx02ResSets.getSet(type);
    return true;
}

// Only the beams of the second colour (types 9 to 17) hum while they fly, on two loops by size.
s32 uShellEffect02::getLoopSound() const {
    if (mShellType >= 9 && mShellType <= 11)
        return 0;
    if (mShellType >= 12 && mShellType <= 17)
        return 1;
    return -1;
}

// The request, the loop number and this together name the playing hum: stopLoopSound and the
// setPosition call in moveShell pass the same three, so they have to change together.
void uShellEffect02::startLoopSound() {
    const s32 no = getLoopSound();
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* request = mpResSet && mpResSet->getItem() ? mpResSet->getSound(0) : nullptr;
    if (no < 0 || !sound || !request)
        return;
    sound->playSeAt(request, no, this, mPos, nullptr, 0);
    sound->setSeParam14(request, no, this, 10.0f, 0);
}

void uShellEffect02::stopLoopSound() {
    // moveShell comes here on every ending frame, not just the first; types without a loop drop
    // out on the negative number.
    const s32 no = getLoopSound();
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* request = mpResSet && mpResSet->getItem() ? mpResSet->getSound(0) : nullptr;
    if (no >= 0 && sound && request)
        sound->stopSe(request, no, this);
}

// The head stops at a wall or a laser-stopping hit and the tail keeps flying into it.
void uShellEffect02::stopAt(const ZeVector3& pos) {
    // The tail is worked out before setPos moves the head. With the head at 1000, a length of 600
    // and a hit at 900, the tail is at 400 and the new length is 500.
    const ZeVector3 tail = mPos - mDir * mLength;
    mLength = length(pos - tail);
    setPos(pos);
    // Left entered, the node could go on striking along a bar that is only shrinking away.
    if (cHitTree::Node* node = mHit.getNode(0))
        node->mEntry = false;
    mBeamState = BeamEnd;
}

// Each frame: the muzzle flash and hum on the first frame, then the head's flight while the bar grows for
// the size's grow time, then the shrink and fade; false once the beam is gone.
bool uShellEffect02::moveShell() {
    const f32 dt = getDeltaTime();
    const cShellParam& r = kFx02Rows[mShellType];
    cHitTree::Node* node = mHit.getNode(0);
    // The start state falls through into the flight below, so the flash is placed at the head's
    // first position and the beam still moves in the same call.
    if (mBeamState == BeamStart) {
        sVelderEffect* effect = sVelderEffect::getInstance();
        if (mShellType != 27 && effect)
            effect->requestEffectKind2(effectsOf(mShellType).mStart, &mPos, &mDir, nullptr, 0, 0,
                                       u8(getMoveLine() + 1), 0, kEffectLine, -1);
        startLoopSound();
        mBeamState = BeamFlight;
    }
    if (mBeamState == BeamFlight) {
        // The flight time is over: the beam lets go of its hits and shrinks.
        if (mMoveTimer <= 0.0f) {
            if (node)
                node->mEntry = false;
            mBeamState = BeamEnd;
            return true;
        }
        // The timer is tested before it is counted down, so 30 gives 30 steps of flight at a dt of
        // 1 and the call after them begins the ending.
        mMoveTimer -= dt;
        const cAtckParam* record = node ? node->getAtckParam() : nullptr;
        // An ordinary hit lets the beam fly on; here only a record with one of these two flags
        // ends the flight. The head goes to the record's position because mPos may already lie
        // beyond it.
        if (isNodeHit(node) && record && (record->mScrHitFlag || record->mLaserCancelHit)) {
            stopAt(record->mPos);
            return true;
        }
        // One spark chance per 1000 of bar. Every type draws the numbers; only types 9, 12 and 15
        // show sparks.
        const u32 sparks = u32(mLength * 0.001f);
        // A bar of 4800 has 4 chances, at 0, 1000, 2000 and 3000 behind the head.
        for (u32 i = 0; i < sparks; ++i) {
            // The draw advances a sequence shared through sVelderMain, so moving it behind the
            // type test would change the numbers that later callers get.
            const u32 n = sVelderMain::drawRandom();
            if (n % 3 == 0 && (mShellType == 9 || mShellType == 12 || mShellType == 15)) {
                const ZeVector3 at = mPos - mDir * (1000.0f * f32(i));
                if (sVelderEffect* effect = sVelderEffect::getInstance())
                    effect->requestEffectKind2(kSparkEffect, &at, &mDir, nullptr, 0, 0, 0, 0, kEffectLine,
                                               -1);
            }
        }
        const s32 loop = getLoopSound();
        if (loop >= 0 && sSoundN::spInstance && mpResSet && mpResSet->getItem())
            sSoundN::spInstance->setPosition(mpResSet->getSound(0), loop, this, mPos);
        const ZeVector3 head = mPos + mDir * (r.mSpeed * dt);
        setPos(head);
        // Head and length advance by the same amount, so the tail stays at the muzzle while the
        // bar grows; afterwards the length is fixed and the tail follows. The timer runs on
        // sVelderMain's step rather than dt, so the final length changes if the two differ.
        if (mGrowTimer > 0.0f) {
            mLength += dt * r.mSpeed;
            mGrowTimer -= sVelderMain::getStepDelta();
        }
        // The node spans the whole bar from tail to head, so a unit can be struck anywhere along
        // it and not just at the head.
        if (node && node->getAtckParam()) {
            node->setPoint(0, head - mDir * mLength);
            node->setPoint(1, head);
            node->setAtckVec(mDir);
        }
        // A splash where the head crossed the water surface this frame.
        const ZeVector3 before = head - mDir * (r.mSpeed * dt);
        // The segment tested is this step's path; its start is worked back from the new head
        // because setPos has already overwritten mPos.
        const cGameAreas* areas = cGameAreas::getInstance();
        ZeVector3 at;
        if (areas && areas->hasWater() && areas->getWaterCrossing(at, before, head)) {
            const u32 water = effectsOf(mShellType).mWater;
            if (sVelderEffect* effect = sVelderEffect::getInstance(); effect && water)
                effect->requestEffectKind4(water, kFx02SplashMaterial, &at, nullptr, nullptr, 0, 0, 0,
                                           kEffectLine);
            if (sVelderSound* sound = sVelderSound::spInstance) {
                // Two sounds, 20 above the crossing and 20 below it. They stand outside the test
                // on water, so types 18 to 27 are heard crossing although no splash is shown.
                sound->playSeByNameAt(kShellWaterBank, 21, this, ZeVector3(at.x, at.y + 20.0f, at.z), nullptr,
                                      0);
                sound->playSeByNameAt(kShellWaterBank, 32, this, ZeVector3(at.x, at.y - 20.0f, at.z), nullptr,
                                      0);
            }
        }
        return true;
    }
    // Ended: the tail catches up with the head while the bar fades; the beam is gone when either runs out.
    stopLoopSound();
    // The head no longer moves in this state, so taking from the length draws the tail forward.
    // The call that set BeamEnd has already returned, so shrinking begins one call later.
    if (mLength > 0.0f) {
        mLength -= r.mSpeed * dt;
        if (mLength < 0.0f) {
            mLength = 0.0f;
            return false;
        }
    }
    // A length that lands on exactly 0 is not yet the end: the fade goes on alone, and at a rate
    // of 0.03 it takes about 34 steps from 1 to below 0.
    mFade -= dt * kFx02Sizes[mBeamSize].mFadeRate;
    if (mFade < 0.0f) {
        mFade = 0.0f;
        return false;
    }
    return true;
}

// Type 27 stops at any hit; offline the flying beam goes into the battle's shot list each frame.
void uShellEffect02::move3() {
    uShellEffect::move3();
    cHitTree::Node* node = mHit.getNode(0);
    const cAtckParam* record = node ? node->getAtckParam() : nullptr;
    // moveShell lets ordinary hits pass, so type 27 is stopped here, once the base's step is done.
    // Coming before the BeamFlight test, it also keeps a beam stopped in this call out of the shot
    // list.
    if (mShellType == 27 && isNodeHit(node) && record)
        stopAt(record->mPos);
    const bool online = sNetwork::isOnlinePlay();
    if (mBeamState == BeamFlight && !online && sBattle::spInstance) {
        sBattle::Shot shot;
        shot.mpOwner = mpOwner;
        shot.mKind = kFx02ShotKind;
        shot.mLife = 1.0f;
        shot.mPosition = mPos;
        shot.mDirection = mDir;
        sBattle::spInstance->addShot(shot, false);
    }
}

// The impact flash and sound, with a bubbling sound under water.
void uShellEffect02::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                    u8 material) {
    (void)unit;
    (void)material;
    const TypeEffects& effects = effectsOf(mShellType);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(effects.mImpact, &pos, &reversed, nullptr, 0, 0, 0, kEffectLine);
    sVelderSound* sound = sVelderSound::spInstance;
    if (!sound)
        return;
    const cGameAreas* areas = cGameAreas::getInstance();
    // The water sound is added to the impact sound and does not replace it; types 18 to 26, which
    // have no impact sound, still play it.
    if (areas && areas->hasWater() && areas->isUnderWater(pos))
        sound->playSeByNameAt(kShellWaterBank, 28, this, pos, nullptr, 0);
    rSoundRequest* request = mpResSet && mpResSet->getItem() ? mpResSet->getSound(0) : nullptr;
    if (effects.mImpactSound >= 0 && request)
        sound->playSeAt(request, effects.mImpactSound, this, pos, nullptr, 0);
}

void uShellEffect02::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    // The surface normal takes the place of the reversed flight direction for the effect. The null
    // unit is harmless because onHitCharacter ignores that argument.
    onHitCharacter(pos, normal, nullptr, material);
}

void uShellEffect02::draw(cTrans* context) {
    const cBeamSizeParam& size = kFx02Sizes[mBeamSize];
    sPrim::Batch::TexelRect rect;
    sPrim::Batch* batch = beginSpriteBatch(context, mpBeamTexture, mpBeamAnim, size.mAnimNo, rect);
    if (!batch)
        return;
    const u32 color = batchColor(getColor(mBeamColor), mFade);
    const u32 key = getSpriteKey();
    // With a length of 0 the span is 1, so one sprite is still drawn, at the head.
    forEachSprite([&](const ZeVector3& at) {
        batch->addSprite(at, 0, rect, color, 256, size.mSpriteSize, 1.0f, key, 0, 0, -1);
    });
}
