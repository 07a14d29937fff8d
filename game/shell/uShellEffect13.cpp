/*
 * Runs a straight beam from firing to disappearance. The constructor fills the state from constant
 * tables indexed by type and kills the shell if that fails; moveShell then steps a state machine
 * whose state sits in bits 8 to 15 of getRno. Only the head position and mBeamLength are stored,
 * and the tail is worked out from them, so whichever of the two changes decides which end moves.
 * The hit node has to be spanned again after such a change, while draw reads the same two values
 * to lay out sprites.
 */
#include "uShellEffect13.h"

#include "GameShared.h"
#include "cHitParam.h"
#include "cShellResSets.h"
#include "rEffectAnimation.h"
#include "rTexture.h"
#include "sPrim.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(uShellEffect13, uShellEffect, Effect)

namespace {

constexpr u32 kFx13ImpactEffect = 0x0300003A;
constexpr const char* kTexture = "effect\\hv81\\hv8100_BM";
constexpr const char* kAnim = "effect\\hv81\\hv8100";
constexpr s32 kImpactSounds[uShellEffect13::kTypeNum] = {18, 19};

constexpr cShellParam fx13Row(s32 point, s16 shrink, s16 blown, u64 attribute, f32 radius, f32 speed) {
    return uShellEffect::makeRow(cHitParamRecord::attack(point, shrink, blown, 5, 4, 20.0f, 0, attribute, 32),
                                 60.0f, radius, speed);
}

constexpr cShellParam kFx13Rows[uShellEffect13::kTypeNum] = {
    fx13Row(20000, 31000, 28000, 0x1, 35, 1400),
    fx13Row(2500, 5000, 5000, 0x8000, 50, 1600),
};
constexpr f32 kMaxLengths[uShellEffect13::kTypeNum] = {uShellEffect13::kMaxLength,
                                                       uShellEffect13::kMaxLength};
// Both colours carry alpha 0x7F, about half opaque, before draw combines them with mAlpha.
constexpr u32 kFx13Colors[uShellEffect13::kTypeNum] = {0x7FFD5799, 0x7F5799FD};
// Spacing counts sprites per unit of length: 0.0625 puts one about every 16 units, 0.05 one about
// every 20. At 20000 units style 0 has a span of 0.0625 * 20000 + 1 = 1251, so 1252 sprites, well
// under kSpriteMax.
constexpr cBeamStyleParam kFx13Styles[uShellEffect13::kTypeNum] = {
    {0.05f, 16, 9, 1.5f, 0.0625f},
    {0.05f, 16, 9, 2.5f, 0.05f},
};

constexpr u32 kFx13Effects[] = {kFx13ImpactEffect};
const ShellResOther kFx13Others[2] = {{&rTexture::sClassRecord, kTexture},
                                      {&rEffectAnimation::sClassRecord, kAnim}};
constexpr ShellResDesc kFx13Desc = {
    nullptr, {nullptr, nullptr, nullptr, kShellCommonBank}, kFx13Effects, 1, kFx13Others, 2};
cResMan sFx13Sets[uShellEffect13::kTypeNum];
const ShellResDesc kFx13Descs[uShellEffect13::kTypeNum] = {kFx13Desc, kFx13Desc};
const ShellResType kFx13Types[uShellEffect13::kTypeNum] = {{0}, {1}};
const cShellResSets sFx13ResSets(sFx13Sets, kFx13Descs, kFx13Types, true);

}  // namespace

uShellEffect13::uShellEffect13() : uShellEffect13(ZeVector3(), ZeVector3(), nullptr, nullptr, 0) {}

uShellEffect13::uShellEffect13(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                               u8 type) {
    if (!setup(start, target, owner, group, type))
        kill();
}

uShellEffect13::~uShellEffect13() { releaseSpriteSheet(mpTexture, mpTexAnim); }

bool uShellEffect13::requestResources(u8 type) { return sFx13ResSets.request(type); }
void uShellEffect13::releaseResources(u8 type) { sFx13ResSets.release(type); }
const cShellParam& uShellEffect13::getRow(u8 type) { return kFx13Rows[type < kTypeNum ? type : 0]; }
const cBeamStyleParam& uShellEffect13::getStyleRow(u8 style) {
    return kFx13Styles[style < kTypeNum ? style : 0];
}
u32 uShellEffect13::getColor(u8 index) { return kFx13Colors[index < kTypeNum ? index : 0]; }
bool uShellEffect13::isReady() { return mShellType < kTypeNum && mHold.bind(sFx13ResSets, mShellType, this); }

bool uShellEffect13::setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                           u8 type) {
    if (type >= kTypeNum)
        return false;  // no row to read
    if (!setupSpriteShot(start, target, &kFx13Rows[type], type, owner, group, 1))
        return false;
    mStyle = mColorNo = type;
    mLifeTimer = kFx13Rows[type].mMoveTimer;
    mBeamLength = 0.0f;
    mAlpha = 1.0f;
    setMoveState(MoveStart);
    loadSpriteSheet(kTexture, kAnim, mpTexture, mpTexAnim);
    // Failing this late still leaves the destructor to give back whichever of the two did load.
    if (!mpTexture || !mpTexAnim)
        return false;
    const f32 dt = getDeltaTime();
    mVelocity = mDir * (kFx13Rows[type].mSpeed * dt);
    // The time the head needs for the full length, about 14.3 for type 0 at delta 1. It already
    // runs down while the beam extends, so an unobstructed beam has used it up when it starts to
    // hold, while one stopped after 5 frames holds for about 9 more.
    mHoldTimer = kMaxLengths[type] / (dt * kFx13Rows[type].mSpeed);
    const sVelderMain* main = sVelderMain::getInstance();
    // Only type 1 uses this: the wait between the end of the hold and the start of the fade, one
    // second's worth of frames.
    mFadeWait = main ? main->getFps() : 60.0f;
    return true;
}

void uShellEffect13::spanNode() {
    cHitTree::Node* node = mHit.getNode(0);
    if (!node || !node->getAtckParam())
        return;
    node->setPoint(0, getTail());
    node->setPoint(1, mPos);
    node->setAtckVec(mDir);
}

// Each frame: the head shoots out until the life time, the type's length or a hit stops it; the beam then
// holds for the rest of its hold time and retracts into its head (type 0) or fades (type 1). False once gone.
bool uShellEffect13::moveShell() {
    const f32 dt = getDeltaTime();
    const cShellParam& r = kFx13Rows[mShellType];
    cHitTree::Node* node = mHit.getNode(0);
    // The switch below reads the state again, so the first call already extends the beam.
    if (getMoveState() == MoveStart)
        setMoveState(MoveExtend);
    switch (getMoveState()) {
    case MoveExtend: {
        if (mLifeTimer <= 0.0f) {
            if (node)
                node->mEntry = false;
            setMoveState(MoveHold);
            return true;
        }
        mLifeTimer -= dt;
        mHoldTimer -= dt;
        // A unit's body or the scene stops the head where it struck; the beam stays that long.
        const cAtckParam* record = node ? node->getAtckParam() : nullptr;
        // A struck damage node decides alone: if it has no unit the beam goes on, whatever the
        // scene flag says. The flag counts only when there is no damage node.
        if (isNodeHit(node) && record &&
            (record->mpDmgNode ? record->mpDmgNode->mpUnit != nullptr : record->mScrHitFlag)) {
            // Measure before moving the head, because getTail works from the current position and
            // length. Swapped, the tail would leave the muzzle.
            mBeamLength = length(record->mPos - getTail());
            setPos(record->mPos);
            mVelocity = ZeVector3();
            node->mEntry = false;
            setMoveState(MoveHold);
            return true;
        }
        // The length is tested before the step, so it can overshoot: at delta 1 type 0 goes from
        // 19600 to 21000 before it stops. Position and length grow by the same amount, which keeps
        // the tail in place.
        if (mBeamLength < kMaxLengths[mShellType]) {
            setPos(mPos + mVelocity * dt);
            mBeamLength += length(mVelocity) * dt;
        } else {
            setMoveState(MoveHold);
        }
        spanNode();
        return true;
    }
    case MoveHold: {
        // While it holds, the whole beam is a live attack again.
        if (node)
            node->mEntry = true;
        const f32 step = sVelderMain::getStepDelta();
        mHoldTimer -= step;
        if (mHoldTimer > 0.0f) {
            if (mShellType == 0)
                spanNode();
            return true;
        }
        if (mShellType == 0) {
            // The head stays put and only the length shrinks, so the tail runs up to it. At 1400 a
            // frame a 5000 unit beam is gone on the fourth frame.
            if (mBeamLength > 0.0f) {
                mBeamLength -= r.mSpeed * dt;
                spanNode();
            }
            if (mBeamLength <= 0.0f) {
                mBeamLength = 0.0f;
                return false;
            }
            return true;
        }
        mFadeWait -= step;
        if (mFadeWait <= 0.0f)
            setMoveState(MoveFade);
        return true;
    }
    default:
        // The fade takes no account of the frame time; below 0.7 the beam no longer hurts.
        mAlpha -= getStyleRow(mStyle).mFadeRate;
        if (mAlpha < 0.7f && node)
            node->mEntry = false;
        if (mAlpha < 0.0f) {
            mAlpha = 0.0f;
            return false;
        }
        return true;
    }
}

void uShellEffect13::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                    u8 material) {
    (void)unit;
    (void)material;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kFx13ImpactEffect, &pos, &reversed, nullptr, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kShellCommonBank, kImpactSounds[mStyle < kTypeNum ? mStyle : 0], this, pos,
                              nullptr, 1);
}

void uShellEffect13::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    onHitCharacter(pos, normal, nullptr, material);
}

void uShellEffect13::draw(cTrans* context) {
    const cBeamStyleParam& style = getStyleRow(mStyle);
    sPrim::Batch::TexelRect rect;
    sPrim::Batch* batch = beginSpriteBatch(context, mpTexture, mpTexAnim, style.mAnimNo, rect);
    if (!batch)
        return;
    const u32 color = batchColor(getColor(mColorNo), mAlpha);
    const u32 key = getSpriteKey();
    forEachSprite([&](const ZeVector3& at) {
        batch->addSprite(at, 0, rect, color, 256, style.mSpriteSize, 1.0f, key, 0, 0, -1);
    });
}
