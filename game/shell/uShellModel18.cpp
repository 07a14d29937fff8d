/*
 * Gives the thrown bomb behaviour of `uShellModel01` its own model, sounds, link collision data
 * and blast effects. The constructor points the object at this class's static resource set and
 * runs the inherited `setup`; `bindResources` later fills the set and passes it to the base in a
 * `MemberBinding`. `spawnExplosionEffects` then picks flash, sound and pad shake from the blast
 * strength, the water and the surfaces probed around the bomb.
 */
#include "uShellModel18.h"

#include "GameMath.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cResMan.h"
#include "cShellResSets.h"
#include "rHavokLinkCollisionLayout.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(uShellModel18, uShellModel01, Unit)

namespace {

constexpr s32 kSh18SeTable = 40;
// Eight of these ids are the ones `spawnExplosionEffects` chooses between, so a change to an id
// there has to be made here too.
const u32 kSh18Effects[] = {0x060000EE, 0x060000EF, 0x03000050, 0x03000051, 0x03000052,
                            0x03000053, 0x0400017D, 0x0400017E, 0x0400017F, 0x04000180};
cResMan sSh18ResMan;

}  // namespace

uShellModel18::uShellModel18()
    : uShellModel18(ZeVector3(), ZeVector3(), nullptr, nullptr, kDefaultType, false) {
    // Runs after the delegated constructor and so overrides whatever kind its `setup` left.
    mKind = 0;
}

uShellModel18::uShellModel18(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 type, bool isCopy) {
    setUnitCode(kModelId, type);
    mpResMan = &sSh18ResMan;
    setup(start, target, owner, group, type, isCopy);
    // Cleared after `setup`, so nothing it may have stored in these two fields survives
    // construction.
    mpLinkCollision = nullptr;
    mIsContactSePlayed = 0;
}

uShellModel18::~uShellModel18() {
    mpLinkCollision = nullptr;
    releaseOnce(mIsResRequested, [] { releaseResources(); });
}

bool uShellModel18::requestResources() {
    return sSh18ResMan.create(2) && sSh18ResMan.setModel("model\\sh\\sh18\\sh18") &&
           sSh18ResMan.setSe("SH\\SH_0818\\SH_0818", 0) &&
           sSh18ResMan.setSe("WP\\WP_0818\\WP_0818", kLandSeSlot) &&
           sSh18ResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", kCommonSeSlot) &&
           sSh18ResMan.setOtherSe(0, "MT\\MT_HAVOK_WP_0818\\MT_HAVOK_WP_0818") &&
           sSh18ResMan.setOther(1, &rHavokLinkCollisionLayout::sClassRecord,
                                "tool\\Havok\\LinkCollision\\ShMod01_Heavy") &&
           sSh18ResMan.setEffectList(reinterpret_cast<const u8*>(kSh18Effects), u32(sizeof(kSh18Effects))) &&
           requestCommonResources();
}

void uShellModel18::releaseResources() {
    sSh18ResMan.release();
    releaseCommonResources();
}

void uShellModel18::registerProperties(ZePropertyList& list) {
    uShellModel01::registerProperties(list);
    registerMemberPage(list, "ShellModel18", "ShellModel18 Param", &sSh18ResMan);
}

bool uShellModel18::bindResources() {
    // The set is requested while the arguments are evaluated, so `bindMember` runs even when the
    // request fails and receives the result as a bool.
    const MemberBinding binding = {&sSh18ResMan, 0xB,         kSh18SeTable, PartsOnlyFirst,
                                   {0, 0},       kNodeRadius, true};
    return bindMember(binding, requestResources());
}

// The heavy bomb's own flash, sound and pad shake for a blast of `kind` (1 the strong one): under water by
// whether it lies on the bottom, else by the floor or wall it lies against.
void uShellModel18::spawnExplosionEffects(u8 kind) {
    // A separate copy of the position is handed to `checkGround`; the burst sound at the end plays
    // there, while flashes and pad shake use `pos`.
    ZeVector3 ground = getPos();
    const s32 material = checkGround(ground, 100.0f, -50.0f);
    probeSurface(ZeVector3(), 100.0f);
    // Position and surface flags are read only after the probe, so they include whatever it
    // changed.
    const ZeVector3 pos = getPos();
    const u32 flags = mScrHitAttr;
    const u32 line = getMoveLine() + 1;
    sVelderEffect* effect = sVelderEffect::getInstance();
    sVelderSound* sound = sVelderSound::spInstance;
    const cGameAreas* area = cGameAreas::getInstance();
    if (area && area->isUnderWater(pos)) {
        u32 id = kind ? 0x03000053 : 0x04000180;
        // A strong blast on the bottom gives 0x03000052, and one floating free keeps 0x03000053;
        // the weak pair is 0x0400017F and 0x04000180.
        if (material != s32(kWaterMaterial) && (flags & 1))
            id = kind ? 0x03000052 : 0x0400017F;
        if (effect)
            effect->requestEffectKind4(id, 33, &pos, nullptr, nullptr, 0, 0, 0, kEffectLine);
        if (sound)
            sound->playSeByNameAt(kShellWaterBank, 25, this, kind ? pos + ZeVector3(0.0f, 10.0f, 0.0f) : pos,
                                  this, 0);
        ZeVector3 crossing;
        // Searches from 10000 above down to the bomb for the water surface; if one is found, the
        // same effect id is requested there a second time with 9 instead of 33, along with a
        // second sound.
        if (area->getWaterCrossing(crossing, pos + ZeVector3(0.0f, 10000.0f, 0.0f), pos)) {
            if (effect)
                effect->requestEffectKind4(id, 9, &crossing, nullptr, nullptr, 0, 0, 0, kEffectLine);
            if (sound)
                sound->playSeByNameAt(kShellWaterBank, 22, this, crossing + ZeVector3(0.0f, 10.0f, 0.0f),
                                      this, 0);
        }
    } else if (material != s32(kWaterMaterial) && effect) {
        const u32 near = kind ? 0x03000050 : 0x0400017D;
        const u32 far = kind ? 0x03000051 : 0x0400017E;
        const auto onGround = [&](u32 id) {
            // Without a ground material the effect cannot be chosen by material: a strong blast is
            // placed at the fixed position, a weak one is given the bomb itself and no position.
            if (material != -1)
                effect->requestEffectKind4(id, material, &pos, &mExplosionVec, nullptr, 0, 0, 0, line);
            else if (kind)
                effect->requestEffectKind3(id, &pos, nullptr, nullptr, 0, 0, 0, kEffectLine);
            else
                effect->requestEffectKind3(id, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
        };
        // Bit 0: on a floor; bit 2: against a wall; neither: in the air, the flash turned level.
        if (flags & 1) {
            onGround(near);
        } else if (flags & 4) {
            onGround(far);
        } else if (flags == 0 || material == -1) {
            // Dropping the height turns (3, 5, 4) into (0.6, 0, 0.8). A straight up vector leaves
            // nothing level, so it stays zero instead of being divided by a zero length.
            ZeVector3 flat(mExplosionVec.x, 0.0f, mExplosionVec.z);
            if (length(flat) >= 1.1920929e-7f)
                flat = flat * (1.0f / length(flat));
            effect->requestEffectKind3(near, &pos, &flat, nullptr, 0, 0, 0, line);
        } else {
            // Reached when only bits other than 0 and 2 are set and a material was found, for
            // example flags of 2; it counts as a floor.
            onGround(near);
        }
    }
    // Outside the branches above, so the burst sound and the pad shake also come under water and
    // where a water material suppresses the flash.
    if (sound)
        if (rSoundRequest* request = sSh18ResMan.getSound(0))
            sound->playSeAt(request, 0, this, ground, this, 0);
    if (kind)
        requestPadVibAt(1, 55000, 45000, 18, pos, 0, 500.0f);
    else
        requestPadVibAt(1, 50000, 40000, 15, pos, 0, 500.0f);
}
