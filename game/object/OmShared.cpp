#include "OmShared.h"

#include "Om86Family.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uOm.h"

#include <cstdio>

namespace {

constexpr u8 kStepStart = 0;
constexpr u8 kStepEnd = 1;
constexpr f32 kShakeFrames = 4.0f;
constexpr f32 kMutekiFloor = 5.0f;
constexpr f32 kBreakFramesLeft = 20.0f;
constexpr f32 kImpactVolume = 1.2f;
constexpr f32 kLeanLimit = 0.06f;
constexpr f32 kLeanGrowth = 1.12f;
constexpr f32 kShortest = 1.1920929e-7f;

void startShake(uOm& object) {
    const ZeVector3 size(5.0f, 0.0f, 5.0f);
    object.startQuake(kShakeFrames, &size, uOm::QuakePosition);
    if (object.mMutekiTimer < kMutekiFloor)
        object.mMutekiTimer = kMutekiFloor;
    object.mStatus |= uCharacter::StatusDeathAction;
    object.mRno2 = kStepEnd;
}

}  // namespace

namespace OmShared {

void updateFromBody(uOm& object) {
    object.readBodyTransform();
    object.uOm::update();
}

bool requestSingleSet(cResMan& set, u32 otherNum, const char* digits, const char* bank, const char* layout,
                      const char* material, const u32* effects, u32 effectNum) {
    char model[64], collision[64];
    std::snprintf(model, sizeof(model), "model\\om\\om%s\\om%s", digits, digits);
    std::snprintf(collision, sizeof(collision), "collision\\om\\om%s\\om%s", digits, digits);
    u8 list[16] = {};
    for (u32 i = 0; i < effectNum && i < 4; ++i) {
        for (u32 b = 0; b < 4; ++b)
            list[i * 4 + b] = u8(effects[i] >> (8 * b));
    }
    return set.create(otherNum) && set.setModel(model) && set.setObjAdj(collision) && set.setHit(collision) &&
           set.setSe(bank, 0) && set.setOther(0, &rHavokLinkCollisionLayout::sClassRecord, layout) &&
           (!material || set.setOtherSe(1, material)) && set.setEffectList(list, effectNum * 4);
}

bool bindSingleSet(uOm& object, cResMan& set, rHavokLinkCollisionLayout*& layout) {
    if (!set.applyModel(&object) || !set.applyObjAdj(&object) || !set.applyHit(&object) ||
        !set.applySound(&object, 0))
        return false;
    cResource* found = nullptr;
    if (!set.getOtherHavokLinkCollisionLayout(0, &found) || !found)
        return false;
    layout = static_cast<rHavokLinkCollisionLayout*>(found);
    return true;
}

void updateBodyModes(uOm& object) {
    object.readBodyTransform();
    object.applyActionRequest();
    object.runMode();
}

void updateModesOnly(uOm& object) {
    object.applyActionRequest();
    object.runMode();
}

void endAtOnce(uOm& object) {
    object.mStatus |= uCharacter::StatusDeathAction;
    object.end();
}

void clearReactionMark(uOm& object) { object.mStatus &= ~uCharacter::StatusDeathAction; }

void hitShake(uOm& object) {
    if (object.mRno2 == kStepStart) {
        startShake(object);
    } else if (object.mRno2 == kStepEnd) {
        object.mStatus &= ~uCharacter::StatusDeathAction;
        object.mSpd = ZeVector3();
    }
}

void hitShakeShort(uOm& object) {
    if (object.mRno2 == kStepStart)
        startShake(object);
    if (object.mRno2 == kStepEnd)
        object.mStatus &= ~uCharacter::StatusDeathAction;
}

void contactImpactEffect(const uOm& object, const void* record, s32 minSteps) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    if (!contact || contact->mStepsSinceReport < minSteps || object.mFTimer0 < kBreakFramesLeft)
        return;
    const u32 material = (contact->mMeshFlags & 1) ? contact->mMaterialA : contact->mMaterialB;
    const s32 id = uHavokModel::getImpactEffectId(contact);
    if (id == -1)
        return;
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind4(u32(id), s32(material), &contact->mPosition, &up, nullptr, 0, 0, 0, 0);
}

void playSetSound(uOm& object, s32 number, const ZeVector3& at, s32 markLocal) {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = object.mpResMan ? object.mpResMan->getSound(0) : nullptr;
    if (sound && bank)
        sound->playSeAt(bank, number, &object, at, &object, markLocal);
}

void contactSurfaceSound(const void* record) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    sHavok* havok = sHavok::spInstance;
    sVelderSound* sound = sVelderSound::spInstance;
    if (!contact || !havok || !sound)
        return;
    const ZeVector3 reach(100.0f, 100.0f, 100.0f);
    const s32 surface = havok->castRay(nullptr, contact->mPosition + reach, contact->mPosition - reach);
    sound->playSeFromTable(s32(u32(surface) & 0xFF), 0x500, 1.0f, contact->mPosition);
}

void contactImpactSound(const uOm& object, const void* record) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    sVelderSound* sound = sVelderSound::spInstance;
    if (contact && sound)
        sound->playShellImpactSe(*contact, object.mCharMaterial, kImpactVolume);
}

void leanToward(uOm& object, const ZeVector3& origin, f32& lean) {
    lean = lean < kLeanLimit ? lean * kLeanGrowth * om86::gameSpeed() : kLeanLimit;
    ZeVector3 d = origin - object.getPos();
    if (length(d) >= kShortest)
        d = normalize(d);
    ZeQuaternion q = object.getQuat();
    q.x = d.z * lean;
    q.z = -d.x * lean;
    object.setQuat(q);
}

void followBody(uOm& object, u32 piece, cPhysicsBody* body) {
    sHavok* havok = sHavok::spInstance;
    uModel::Joint* joint = object.getJoint(piece);
    if (!havok || !joint || !body)
        return;
    ZeVector3 position;
    ZeQuaternion rotation;
    havok->getBodyTransform(position, rotation, body);
    joint->mWorldMat = om86::pieceWorld(position, rotation);
}

void keepPiecePoses(uOm& object, cPhysicsBody* const* bodies, u32 count) {
    ZeMatrix world = quatToMatrix(object.getQuat());
    world.setRow(3, object.getPos(), 1.0f);
    const ZeMatrix toObject = inverse(world);
    for (u32 p = 0; p < count; ++p) {
        uModel::Joint* joint = bodies[p] ? object.getJoint(p) : nullptr;
        if (joint)
            om86::setPieceLocal(*joint, toObject);
    }
}

}  // namespace OmShared
