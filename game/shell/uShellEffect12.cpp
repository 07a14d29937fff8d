/*
 * Fires a straight bullet drawn as a streak of sprites, which flies for its row's time and then
 * fades out. setup aims the shot and loads the sprite sheet, and moveShell runs the states start,
 * flight and fade, sweeping one capsule along the path. A hit that stops the bullet, or the end of
 * its time, leads through startFade, after which only the trail length and alpha change until
 * moveShell returns false. draw uses that same alpha, while the hit callbacks add effects and
 * sound without touching the state.
 */
#include "uShellEffect12.h"

#include "GameShared.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cShellResSets.h"
#include "rEffectAnimation.h"
#include "rTexture.h"
#include "sPrim.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(uShellEffect12, uShellEffect, Effect)

namespace {

constexpr u32 kFx12ImpactEffect = 0x03000034;
constexpr u32 kSceneEffect = 0x040000E9;
constexpr s32 kSplashGroup = 9;
constexpr s32 kUnderWaterGroup = 33;
constexpr const char* kFx12ImpactSound = "SH\\SH_0242\\SH_0242";

constexpr cShellParam fx12Row(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 backSpeed, s16 muteki,
                              u64 attribute, f32 timer, f32 radius, f32 speed) {
    return uShellEffect::makeRow(
        cHitParamRecord::attack(point, shrink, blown, stop, back, backSpeed, muteki, attribute, 32), timer,
        radius, speed);
}

// The last three columns are flight frames, hit radius and speed per frame. At full speed type 0
// covers 30 x 450 = 13500 units and type 3 covers 150 x 600 = 90000.
constexpr cShellParam kFx12Rows[uShellEffect12::kTypeNum] = {
    fx12Row(200, 100, 90, 0, 0, 20, 0, 0x42000008000, 30, 30, 450),
    fx12Row(60, 65, 80, 0, 0, 20, 0, 0x2400008000, 30, 15, 450),
    fx12Row(50, 45, 70, 0, 0, 20, 10, 0x2000008000, 30, 10, 300),
    fx12Row(45, 120, 300, 2, 2, 8, 8, 0x2000008000, 150, 12, 600),
    fx12Row(250, 600, 600, 2, 2, 8, 2, 0x2000008000, 150, 12, 600),
};

constexpr u32 kFx12Colors[uShellEffect12::kTypeNum] = {0xFF007CFF, 0xFF007CFF, 0xFF007CFF, 0xFF007CFF,
                                                       0xFF007CFF};

constexpr u32 kFx12Effects[] = {kFx12ImpactEffect, kSceneEffect};
// The same texture and animation that setup takes through loadSpriteSheet; keep the two in step so
// that the set has them loaded beforehand.
const ShellResOther kFx12Others[2] = {{&rTexture::sClassRecord, uShellEffect12::kStreakTexture},
                                      {&rEffectAnimation::sClassRecord, uShellEffect12::kStreakAnim}};
cResMan sFx12Sets[1];
const ShellResDesc kFx12Descs[1] = {
    {nullptr, {kFx12ImpactSound, nullptr, nullptr, kShellCommonBank}, kFx12Effects, 2, kFx12Others, 2}};
// All five types use set 0, so they differ by row values alone and share one group of resources.
const ShellResType kFx12Types[uShellEffect12::kTypeNum] = {{0}, {0}, {0}, {0}, {0}};
const cShellResSets sFx12ResSets(sFx12Sets, kFx12Descs, kFx12Types, false);

}  // namespace

uShellEffect12::uShellEffect12() : uShellEffect12(ZeVector3(), ZeVector3(), nullptr, nullptr, 0) {}

uShellEffect12::uShellEffect12(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                               u8 type) {
    if (!setup(start, target, owner, group, type))
        kill();
}

// Pairs with loadSpriteSheet in setup, giving back the texture and animation held by this bullet.
uShellEffect12::~uShellEffect12() { releaseSpriteSheet(mpTexture, mpTexAnim); }

bool uShellEffect12::requestResources(u8 type) { return sFx12ResSets.request(type); }
void uShellEffect12::releaseResources(u8 type) { sFx12ResSets.release(type); }
// An unknown type reads row 0 here, whereas setup refuses it and the bullet kills itself.
const cShellParam& uShellEffect12::getRow(u8 type) { return kFx12Rows[type < kTypeNum ? type : 0]; }
u32 uShellEffect12::getColor(u8 type) { return kFx12Colors[type < kTypeNum ? type : 0]; }
// The range test comes first, so a type past the table never reaches the set lookup.
bool uShellEffect12::isReady() { return mShellType < kTypeNum && mHold.bind(sFx12ResSets, mShellType, this); }

bool uShellEffect12::setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                           u8 type) {
    if (type >= kTypeNum)
        return false;  // no row to read
    if (!setupSpriteShot(start, target, &kFx12Rows[type], type, owner, group, 3))
        return false;
    mLifeTimer = kFx12Rows[type].mMoveTimer;
    mTrailLength = 100.0f;
    mAlpha = 1.0f;
    setMoveState(MoveStart);
    loadSpriteSheet(kStreakTexture, kStreakAnim, mpTexture, mpTexAnim);
    // Only the first move uses this speed: moveShell moves by mVelocity and afterwards replaces it
    // with the row's speed.
    mVelocity = mDir * kFirstStep;
    return true;
}

// Withdraws the capsule before the state changes, so a fading streak can no longer strike.
void uShellEffect12::startFade() {
    if (cHitTree::Node* node = mHit.getNode(0))
        node->mEntry = false;
    setMoveState(MoveFade);
}

bool uShellEffect12::moveShell() {
    const f32 dt = getDeltaTime();
    cHitTree::Node* node = mHit.getNode(0);
    // Start gives way to flight within the same call, so the first call already moves the bullet.
    if (getMoveState() == MoveStart)
        setMoveState(MoveFlight);
    if (getMoveState() == MoveFlight) {
        // Tested before the countdown: at a delta of 1 a timer of 30 allows 30 moves, and the 31st
        // call starts the fade. The fade's own countdown begins one call later.
        if (mLifeTimer <= 0.0f) {
            startFade();
            return true;
        }
        mLifeTimer -= dt;
        const cAtckParam* record = node ? node->getAtckParam() : nullptr;
        // The capsule is placed further down, so a hit seen here belongs to the position set
        // earlier. It has to be handled before the bullet moves on.
        if (isNodeHit(node) && record) {
            // A damage node stops the bullet only with a unit behind it.
            const bool stops = record->mpDmgNode ? record->mpDmgNode->mpUnit != nullptr : record->mScrHitFlag;
            if (stops) {
                // Puts the bullet back at the contact point, since mPos is already the far end of
                // the swept step, up to 450 units on for type 0.
                setPos(record->mPos);
                mVelocity = ZeVector3();
                startFade();
                return true;
            }
        }
        const ZeVector3 from = mPos;
        const ZeVector3 to = mPos + mVelocity * dt;
        // Covers the whole step from old to new position. With a radius of 30 and a step of 450, a
        // capsule at the end point alone would miss most of the path.
        if (node && node->getAtckParam()) {
            node->setPoint(0, from);
            node->setPoint(1, to);
            node->setAtckVec(mDir);
        }
        setPos(to);
        mVelocity = mDir * kFx12Rows[mShellType].mSpeed;
        const cGameAreas* areas = cGameAreas::getInstance();
        ZeVector3 at;
        // Tests only this frame's segment, so a splash appears in the frame that crosses the
        // surface, at the crossing itself. The bullet flies on unchanged.
        if (areas && areas->hasWater() && areas->getWaterCrossing(at, from, to)) {
            if (sVelderEffect* effect = sVelderEffect::getInstance())
                effect->requestEffectKind4(kSceneEffect, kSplashGroup, &at, nullptr, nullptr, 0, 0, 0,
                                           kEffectLine);
        }
        return true;
    }
    if (node)
        node->mEntry = false;
    if (mTrailLength > 0.0f) {
        // Takes a tenth of what is left per frame: 100, 90, 81 and so on. It nears zero without
        // passing it unless the delta exceeds 10, so normally the alpha below ends the bullet.
        mTrailLength -= dt * mTrailLength * 0.1f;
        if (mTrailLength < 0.0f) {
            mTrailLength = 0.0f;
            return false;
        }
    }
    // Full alpha lasts about 20 frames at a delta of 1, by which time the trail is down to roughly
    // 12 units. Returning false reports the fade as finished.
    mAlpha -= dt * 0.05f;
    if (mAlpha < 0.0f) {
        mAlpha = 0.0f;
        return false;
    }
    return true;
}

void uShellEffect12::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                    u8 material) {
    (void)unit;
    (void)material;
    // The effect faces back along the shot through the reversed direction; the effect and the
    // sound are requested independently, so either may be absent.
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kFx12ImpactEffect, &pos, &reversed, nullptr, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kFx12ImpactSound, 0, this, pos, nullptr, 1);
}

// A wall hit: the scene effect by material (the under-water one below the surface) and the impact sound.
void uShellEffect12::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    const cGameAreas* areas = cGameAreas::getInstance();
    // The surface material normally serves directly as the effect's group number; under water the
    // fixed group replaces it whatever the material is.
    const bool underWater = areas && areas->hasWater() && areas->isUnderWater(pos);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(kSceneEffect, underWater ? kUnderWaterGroup : s32(material), &pos, &normal,
                                   nullptr, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kFx12ImpactSound, 0, this, pos, nullptr, 1);
}

void uShellEffect12::draw(cTrans* context) {
    sPrim::Batch::TexelRect rect;
    // No batch means nothing to draw this frame, and rect is used only after this test.
    sPrim::Batch* batch = beginSpriteBatch(context, mpTexture, mpTexAnim, 0, rect);
    if (!batch)
        return;
    // Colour and key are worked out once, as every sprite of the streak shares them; mAlpha dims
    // the whole streak evenly during the fade.
    const u32 color = batchColor(getColor(mShellType), mAlpha);
    const u32 key = getSpriteKey();
    forEachSprite(
        [&](const ZeVector3& at) { batch->addSprite(at, 0, rect, color, 256, 0.32f, 1.0f, key, 0, 0, -1); });
}
