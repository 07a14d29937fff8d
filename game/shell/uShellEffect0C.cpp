/*
 * Holds a laser beam on a unit's joint for as long as that unit allows it. setup loads the type's
 * glow list, takes the beam's animation and texture from one of its elements and aims once. While
 * the beam is held, moveShell aims again through aimLaser and carries the result to the hit
 * segment, the glow at the beam's end and the loop sound. The base class draws the effect, and
 * draw adds the beam between mMuzzlePos and mLaserPos. When checkAttach reports that the unit has
 * let go, the beam is cut and the glow plays out.
 */
#include "uShellEffect0C.h"

#include "EffectDirection.h"
#include "EffectFile.h"
#include "EffectPrimAdd.h"
#include "EffectTrail.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "rEffectAnimation.h"
#include "rEffectSetDataList.h"
#include "rTexture.h"
#include "sCollision.h"
#include "sPrim.h"
#include "sResource.h"
#include "sSoundN.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCharacter.h"
#include "uModel.h"

ZE_CLASS_DEFINE(uShellEffect0C, uShellEffect, Effect)

namespace {

// Byte offsets into an element's block. Sprites and ribbons use the bytes from 0x120 on
// differently, so kSpriteSize is valid for kind 0 only, and the gradient, second pair and width
// for kind 1 only; draw checks the kind before it reads them.
constexpr u32 kAnimName = 192;       // the element's pattern animation
constexpr u32 kAnimNumber = 0x110;   // u16, the animation of the texture frame
constexpr u32 kPatternMode = 0x114;  // u8 and its random mask
constexpr u32 kPatternMask = 0x115;
constexpr u32 kSpriteSize = 0x120;    // f32, sprites
constexpr u32 kGradientMode = 0x120;  // u8, then the curve (u8) and its start (u16), ribbons
constexpr u32 kSecondPair = 0x128;    // u32 x 2, ribbons
constexpr u32 kRibbonWidth = 0x130;   // f32, ribbons
constexpr u32 kRibbonPoints = 8;

// The beam does not travel, so mSpeed carries its reach instead; aimLaser multiplies the direction
// by it.
constexpr cShellParam fx0CRow(s32 point, s16 shrink, s16 blown, s16 stop, f32 radius, f32 reach) {
    cShellParam r = {};
    r.mParam = cHitParamRecord::attack(point, shrink, blown, stop, 4, 20.0f, 30, 0x8000, 32);
    r.mHitRadius = radius;
    r.mSpeed = reach;
    return r;
}

// Indexed by type: type 0 has a hit radius of 30 and reaches 5000, type 1 has 210 and 20000.
constexpr cShellParam kFx0CRows[uShellEffect0C::kTypeNum] = {
    fx0CRow(1200, 3000, 1000, 2, 30, 5000),
    fx0CRow(23000, 31000, 31000, 3, 210, 20000),
};

/// What each type shows and plays.
struct LaserLook {
    u32 mGlow;  // set-data list
    u32 mBeamEntry;
    u32 mHitEffect;  // kind 3
    u8 mHitSlot;     // sound slot of the type's set
    s32 mHitSound;   // number of that slot's request
    s32 mLoopSound;  // number of slot 0's request
};
// Type 0 takes its hit sound from slot 3, the fourth path of its descriptor, and its loop from
// slot 0. Type 1 finds both in slot 0, as numbers 0 and 1.
constexpr LaserLook kFx0CLooks[uShellEffect0C::kTypeNum] = {{0x0B000005, 1, 0x0300000F, 3, 20, 0},
                                                            {0x0B000006, 0, 0x0300003C, 0, 0, 1}};

// The glow lists and hit sparks, shared by both types.
constexpr u32 kFx0CEffects[] = {0x0B000006, 0x0B000005, 0x0300000F, 0x0300003B, 0x0300003C};
constexpr u32 kFx0CEffectNum = u32(sizeof(kFx0CEffects) / sizeof(kFx0CEffects[0]));
cResMan sFx0CSets[uShellEffect0C::kTypeNum];
const ShellResDesc kFx0CDescs[uShellEffect0C::kTypeNum] = {
    {nullptr,
     {"SH\\SH_0C40\\SH_0C40", nullptr, nullptr, "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00"},
     kFx0CEffects,
     kFx0CEffectNum,
     nullptr,
     0},
    {nullptr, {"SH\\SH_0C4A\\SH_0C4A"}, kFx0CEffects, kFx0CEffectNum, nullptr, 0},
};
// Each type has a set of its own with the same number, which lets loopSound and onHitCharacter
// pass the type to getSet.
const ShellResType kFx0CTypes[uShellEffect0C::kTypeNum] = {{0}, {1}};
const cShellResSets sFx0CResSets(sFx0CSets, kFx0CDescs, kFx0CTypes, true);

/// Element kinds that can carry the beam.
bool isBeamKind(u8 type) {
    // Wider than what draw can show, which is kinds 0 and 1. A beam of another accepted kind still
    // aims, hits and sounds, but draw adds no line for it.
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 9:
    case 12:
    case 13:
    case 14:
        return true;
    default:
        return false;
    }
}

template <class T>
T read(const ZeByteSpan& block, u32 at) {
    // Starts at zero, so zero comes back if the read leaves the value untouched.
    T value{};
    block.read(at, value);
    return value;
}

}  // namespace

uShellEffect0C::uShellEffect0C()
    : uShellEffect0C(nullptr, 0, nullptr, ZeVector3(0, 0, 1), nullptr, nullptr, 0, 1) {}

uShellEffect0C::uShellEffect0C(cUnit* attach, s32 joint, const ZeVector3* offset, const ZeVector3& direction,
                               cUnit* owner, cUnit* group, u32 synchro, u8 type) {
    if (!setup(attach, joint, offset ? *offset : ZeVector3(), direction, owner, group, synchro, type))
        kill();
}

uShellEffect0C::~uShellEffect0C() {
    // Either pointer may be null, since takeBeamLook can stop before or between its two loads.
    // What it had loaded by then is released here, not there.
    if (mpLaserAnim)
        mpLaserAnim->release();
    if (mpLaserTexture)
        mpLaserTexture->release();
    stopLoopSound();
}

bool uShellEffect0C::requestResources(u8 type) { return sFx0CResSets.request(type); }
void uShellEffect0C::releaseResources(u8 type) { sFx0CResSets.release(type); }
const cShellParam& uShellEffect0C::getRow(u8 type) { return kFx0CRows[type < kTypeNum ? type : 0]; }
bool uShellEffect0C::isReady() {
    // A type past the table counts as ready with nothing to bind; setup has already refused it.
    return mShellType >= kTypeNum || mHold.bind(sFx0CResSets, mShellType, this);
}

void uShellEffect0C::registerProperties(ZePropertyList& list) {
    using Prop = ZeProperty;
    // The offset and direction feed the next aim, so a change to them moves the beam. aimLaser
    // works out the other two again each time, so a value written to them does not last while the
    // beam is held.
    list.add(Prop("mMuzzleOfs", Prop::TypeVector3, 0, this, &mMuzzleOfs));
    list.add(Prop("mMuzzleDir", Prop::TypeVector3, 0, this, &mMuzzleDir));
    list.add(Prop("mMuzzlePos", Prop::TypeVector3, 1, this, &mMuzzlePos));
    list.add(Prop("mLaserPos", Prop::TypeVector3, 1, this, &mLaserPos));
    uShellEffect::registerProperties(list);
}

bool uShellEffect0C::takeBeamLook() {
    const rEffectSetDataList* list = getSetDataList();
    rEffectSetDataList::SetDataEntry entry;
    ZeByteSpan block;
    ElementParam::Layout layout;
    // The list is read back from the base, so the base set-up has to come first.
    if (!list || !list->getEntry(mBeamEntry, entry) || !list->getBlock(mBeamEntry, block, layout))
        return false;
    if (!isBeamKind(read<u8>(block, ElementParam::kType)) ||
        read<u8>(block, ElementParam::kTextureSetNum) == 0)
        return false;
    const char* name = nullptr;
    if (effectNameAt(block, kAnimName, name) != EffectName::Valid)
        return false;
    mpLaserAnim = static_cast<rEffectAnimation*>(
        velderLoadOptional(&rEffectAnimation::sClassRecord, name, sResource::RequestLoad));
    if (!mpLaserAnim)
        return false;
    // The base name of the texture set the beam frame's cell names, as the element draws bind it: with a
    // single set, that one.
    const u32 sets = read<u8>(block, ElementParam::kTextureSetNum);
    const rEffectAnimation::Pattern* cell = firstPattern(*mpLaserAnim, read<u16>(block, kAnimNumber));
    // A missing cell yields `sets`, one past the last valid number, and so fails the range test
    // below. With three sets, 0 to 2 pass and 3 is refused.
    const u32 set = sets == 1 ? 0 : cell ? cell->mTextureSet : sets;
    if (set >= sets)
        return false;
    const ZeByteSpan names =
        block.sub(layout.mTextures + set * ElementParam::kTextureSetSize, ElementParam::kTextureSetSize);
    if (effectNameAt(names, 0, name) != EffectName::Valid)
        return false;
    mpLaserTexture =
        static_cast<rTexture*>(velderLoadOptional(&rTexture::sClassRecord, name, sResource::RequestLoad));
    return mpLaserTexture != nullptr;
}

bool uShellEffect0C::setup(cUnit* attach, s32 joint, const ZeVector3& offset, const ZeVector3& direction,
                           cUnit* owner, cUnit* group, u32 synchro, u8 type) {
    // Stored first because the steps below choose by it: aimLaser takes the reach through getRow,
    // and loopSound picks the set. The destructor also relies on it to skip the sound for a type
    // past the table.
    mShellType = type;
    if (type >= kTypeNum)
        return false;  // no row to read
    const LaserLook& look = kFx0CLooks[type];
    mBeamEntry = look.mBeamEntry;
    const char* path = sVelderEffect::getFilePath(look.mGlow);
    auto* list = path ? static_cast<rEffectSetDataList*>(velderLoadOptional(&rEffectSetDataList::sClassRecord,
                                                                            path, sResource::RequestLoad))
                      : nullptr;
    if (!list)
        return false;
    const bool ready = uEffectEdit::setup(nullptr, 0, nullptr, nullptr, 0, list, 0, -1, -1);
    // Gives back the reference from the load above, whether or not the base set-up worked; from
    // here on the list is reached through getSetDataList.
    list->release();
    if (!ready || !takeBeamLook())
        return false;
    setNoFogMode(true);
    mpAttachUnit = attach;
    mAttachJoint = u32(u8(joint));
    mMuzzleOfs = offset;
    mMuzzleDir = direction;
    ZeVector3 normal;
    // Has to run before setupHit, which takes the muzzle position worked out here. The result
    // tells whether the beam meets a surface, and so whether the glow starts out shown.
    mIsEffectOn = aimLaser(normal);
    if (!setupHit(mMuzzlePos, &kFx0CRows[type], type, owner, group))
        return false;
    cHitTree::Node* node = mHit.getNode(0);
    node->setPoint(0, mMuzzlePos);
    node->setPoint(1, mLaserPos);
    setSchedulerMode(true);
    setDirectionFlag(u8(getDirectionFlag() | 1));
    mSynchroFlag = attach ? synchro : 0;
    setRno(getRno() & ~0x00FFFF00u);
    setGlowShown(mIsEffectOn);
    // The effect's own position is the far end of the beam, not the muzzle, so the glow and the
    // loop sound sit where the beam lands.
    setPos(mLaserPos);
    setDir(normal);
    mRehitTimer = kRehitTime;
    s32 number = 0;
    // A missing sound system or a set without an item leaves the start silent; the set-up still
    // succeeds.
    if (sVelderSound* sound = sVelderSound::spInstance) {
        if (rSoundRequest* request = loopSound(number))
            sound->playSeAt(request, number, this, mPos, nullptr, 0);
    }
    return true;
}

rSoundRequest* uShellEffect0C::loopSound(s32& number) const {
    if (mShellType >= kTypeNum)
        return nullptr;
    // Written before the set is looked up, so a null result can come with a changed number.
    // Callers use the number only together with a request.
    number = kFx0CLooks[mShellType].mLoopSound;
    cResMan* set = sFx0CResSets.getSet(mShellType);
    return set && set->getItem() ? set->getSound(0) : nullptr;
}

void uShellEffect0C::stopLoopSound() {
    s32 number = 0;
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sound ? loopSound(number) : nullptr)
        sound->stopSe(request, number, this);
}

// The muzzle follows the attach unit's joint (or its own matrix); the beam reaches as far as the row's
// speed, cut short by the first static surface.
bool uShellEffect0C::aimLaser(ZeVector3& normal) {
    const ZeMatrix* frame = nullptr;
    if (mpAttachUnit) {
        const auto* model = zeCast<uModel>(mpAttachUnit);
        // A unit without that joint, or one that is no model, falls back to its own matrix if it
        // has one. With neither, the offset and direction are taken as world values.
        if (model && model->getJoint(mAttachJoint))
            frame = model->getWorldMatrix(s32(mAttachJoint));
        else if (const auto* coord = zeCast<uCoord>(mpAttachUnit))
            frame = &coord->getOwnWorldMatrix();
    }
    ZeVector3 d = mMuzzleDir;
    if (frame) {
        mMuzzlePos = transformPoint(mMuzzleOfs, *frame);
        // The matrix may scale, so the direction is brought back to length 1 and the reach stays
        // that of the row.
        d = normalisedOrSelf(transformVector(mMuzzleDir, *frame));
    } else {
        mMuzzlePos = mMuzzleOfs;
    }
    // Without a frame, `d` is mMuzzleDir as given and its length counts: (0, 0, 1) reaches 5000
    // for type 0, while (0, 0, 2) would reach 10000.
    mLaserPos = mMuzzlePos + d * getRow(mShellType).mSpeed;
    if (const sCollision* collision = sCollision::spInstance) {
        ZeVector3 hit;
        ZePlane plane;
        if (collision->checkSegment(ZeLineSegment(mMuzzlePos, mLaserPos), &hit, &plane, nullptr, 2,
                                    kAttrMask)) {
            mLaserPos = hit;
            normal = plane.normal();
            return true;
        }
    }
    // With nothing struck, the normal faces back along the beam, so the caller's `-normal` is the
    // beam's own direction.
    normal = -d;
    return false;
}

void uShellEffect0C::dropDeadAttach() {
    if (mpAttachUnit && !isLive(mpAttachUnit))
        mpAttachUnit = nullptr;
}

bool uShellEffect0C::checkAttach() {
    // No unit counts as held, so a beam set up without one does not end through this test.
    if (!mpAttachUnit)
        return true;
    // Characters and effect units carry synchro bits; any other unit holds none.
    u32 flags = 0;
    if (const auto* character = zeCast<uCharacter>(mpAttachUnit))
        flags = character->mSynchroFlag;
    else if (const auto* edit = zeCast<uEffectEdit>(mpAttachUnit))
        flags = edit->mSynchroFlag;
    // One shared bit is enough: flags of 6 and a synchro of 2 hold the beam. A unit together with
    // a synchro of 0 can share no bit, so such a beam is let go on the first check.
    if (isLive(mpAttachUnit) && (flags & mSynchroFlag))
        return true;
    // Clearing the pointer means the next call would answer true again. The loss is reported once,
    // and moveShell has to record it with setEnded in that same call.
    mpAttachUnit = nullptr;
    return false;
}

// Each frame while held: the beam spans from the muzzle to its end and takes a new hit id every 10
// frames, so what stays in it is struck again; the glow shows only while the beam meets a surface. Once the
// attach unit lets go the beam is cut, and the unit ends when the glow has died out.
bool uShellEffect0C::moveShell() {
    const bool held = checkAttach();
    s32 number = 0;
    rSoundRequest* loop = loopSound(number);
    sSoundN* soundN = sSoundN::spInstance;
    if (!isEnded()) {
        cHitTree::Node* node = mHit.getNode(0);
        // The hit entry goes first, so the cut beam no longer strikes while its glow dies out.
        // This call still returns true; the test for the end of the unit starts with the next one.
        if (!held) {
            if (node)
                node->mEntry = false;
            finish();
            setEnded();
            stopLoopSound();
        } else {
            ZeVector3 normal;
            const bool hit = aimLaser(normal);
            if (node) {
                node->setPoint(0, mMuzzlePos);
                node->setPoint(1, mLaserPos);
                // The interval is added, not assigned, so the remainder carries over: with 0.5
                // left, a step of 1 gives -0.5 and then 9.5. Without a new id, a unit that stays
                // in the beam would not be struck again.
                mRehitTimer -= sVelderMain::getStepDelta();
                if (mRehitTimer <= 0.0f) {
                    mRehitTimer += kRehitTime;
                    node->mUniqueID = cHitUniqueID::newId();
                }
                // On a surface the negated normal points into it; with no surface it is the
                // direction of the beam.
                if ((node->mType == cHitTree::Node::TypeContact || node->mType == cHitTree::Node::TypeRay) &&
                    node->getAtckParam())
                    node->setAtckVec(-normal);
            }
            // The shown flag makes restart and finish run only when the contact begins or ends.
            // Calling restart on every frame of contact would keep the glow at its beginning.
            if (hit) {
                if (!isGlowShown()) {
                    mIsEffectOn = true;
                    restart();
                    setGlowShown(true);
                }
                // Updated only on contact. While the beam meets nothing, this method leaves the
                // position alone, so the glow dies out and the loop sound stays where the beam
                // last landed.
                setPos(mLaserPos);
                setDir(normal);
            } else if (isGlowShown()) {
                finish();
                setGlowShown(false);
            }
        }
        if (loop && soundN)
            soundN->setPosition(loop, number, this, mPos);
        return true;
    }
    // Reached only after the beam has been cut. mIsEffectOn starts as the result of the first aim
    // and is set on a later contact, so a beam that never met a surface has no glow to wait for
    // and ends here at once.
    if (getSleep() || !mIsEffectOn) {
        setSchedulerMode(false);
        return false;
    }
    if (loop && soundN)
        soundN->setPosition(loop, number, this, mPos);
    return true;
}

void uShellEffect0C::move3() {
    uShellEffect::move3();
    dropDeadAttach();
}

void uShellEffect0C::fetchForce() {
    uShellEffect::fetchForce();
    dropDeadAttach();
}

// The look's hit flash and sound where the beam strikes a unit.
void uShellEffect0C::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                    u8 material) {
    (void)unit;
    (void)material;
    // The type indexes kFx0CLooks directly, without the fallback getRow has, so it must be checked
    // first.
    if (mShellType >= kTypeNum)
        return;
    const LaserLook& look = kFx0CLooks[mShellType];
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(look.mHitEffect, &pos, &reversed, nullptr, 0, 0, 0, kEffectLine);
    cResMan* set = sFx0CResSets.getSet(mShellType);
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound && set && set->getItem()) {
        if (rSoundRequest* request = set->getSound(look.mHitSlot))
            sound->playSeAt(request, look.mHitSound, this, pos, nullptr, 0);
    }
}

void uShellEffect0C::draw(cTrans* context) {
    // Comes before the tests below, so the base still draws after the end, when the beam itself is
    // no longer added.
    uShellEffect::draw(context);
    sPrim* prim = sPrim::spInstance;
    const rEffectSetDataList* list = getSetDataList();
    if (isEnded() || !prim || !context || !list || !mpLaserAnim || !mpLaserTexture)
        return;
    ZeByteSpan block;
    ElementParam::Layout layout;
    // A block that cannot be read gives 0xFF, which the test below turns away like any kind
    // without a beam.
    const u8 kind =
        list->getBlock(mBeamEntry, block, layout) ? read<u8>(block, ElementParam::kType) : u8(0xFF);
    if (kind > 1)
        return;  // other kinds draw no beam
    const rEffectAnimation::Pattern* cell = firstPattern(*mpLaserAnim, read<u16>(block, kAnimNumber));
    if (!cell)
        return;
    sPrim::Batch* batch = beginTexturedBatch(*prim, context, mpLaserTexture);
    if (!batch)
        return;
    const u32 mode = randomizeParams(read<u8>(block, kPatternMode), read<u8>(block, kPatternMask));
    const u32 key = effectPackKey(
        mode, read<u8>(block, ElementParam::kKeyBytes), read<u8>(block, ElementParam::kKeyBytes + 1),
        read<u8>(block, ElementParam::kKeyBytes + 2), mode, getPrimFlags(block.data()) & 0xFFFF);
    // Fixed point with 8 fraction bits: 1.5 becomes 384. An s16 holds this for values below 128.
    const s16 scale = s16(read<f32>(block, ElementParam::kRadius) * 256.0f);
    const s16 word = read<s16>(block, ElementParam::kPrimitiveWord);
    if (kind == 0) {
        const sPrim::Batch::TexelRect rect{cell->mX, cell->mY, cell->mW, cell->mH};
        const f32 size = read<f32>(block, kSpriteSize);
        const u32 color = read<u32>(block, ElementParam::kColorPair);
        // The spacing is half the cell's width at the drawn size: 64 texels at a size of 0.5 give
        // 16.
        forEachSprite(f32(cell->mW) * size * 0.5f, [&](const ZeVector3& at) {
            batch->addSprite(at, 0, rect, color, scale, size, 1.0f, key, 0, word, -1);
        });
        return;
    }
    // A beam of no length, as when the muzzle touches a surface, gives a ribbon no direction to
    // run in.
    if (length(mLaserPos - mMuzzlePos) <= 0.0f)
        return;
    const u8 colorMode = read<u8>(block, ElementParam::kColorRandomMask);
    const u32 firstPair[2] = {read<u32>(block, ElementParam::kColorPair),
                              read<u32>(block, ElementParam::kColorPair + 4)};
    const u32 a = randomColor(firstPair, colorMode);
    const u8 gradient = read<u8>(block, kGradientMode);
    const u32 secondPair[2] = {read<u32>(block, kSecondPair), read<u32>(block, kSecondPair + 4)};
    // Gradient mode 0 uses the first colour for both ends, so the blend below gives one even
    // colour whatever the curve returns.
    const u32 b = gradient ? randomColor(secondPair, colorMode) : a;
    const f32 width = read<f32>(block, kRibbonWidth);
    EffectPrimVertex points[kRibbonPoints];
    for (u32 i = 0; i < kRibbonPoints; ++i) {
        // Runs from 0 at the muzzle to 7 / 7 = 1 at the last of the eight points, so the ribbon
        // ends exactly on mLaserPos.
        const f32 t = f32(i) / f32(kRibbonPoints - 1);
        const f32 f = effectTrailCurve(gradient, read<u8>(block, kGradientMode + 1),
                                       read<u16>(block, kGradientMode + 2), kRibbonPoints - 1, i);
        effectFillPrim(points[i], mMuzzlePos * (1.0f - t) + mLaserPos * t, effectLerpColor(a, b, f), 0.0f,
                       0.0f, width, scale, ZeVector3(), ZeVector3());
        points[i].mByte = 0;
    }
    // The whole ribbon is sorted by the depth of its muzzle, and a negative key is raised to 0.
    const s32 depth = s32(batch->depthKey(mMuzzlePos));
    effectAddRibbon(*batch, points, kRibbonPoints, 0, *cell, key, word, depth < 0 ? 0 : depth);
}
