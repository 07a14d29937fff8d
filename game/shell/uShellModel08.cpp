/*
 * Fits the bomb behaviour of uShellModel01 with this type's own model, sounds, glow, fields and
 * blast. The base class carries the throw: initRoutine throws the body with its glow, update hands
 * over the warning glow, and the explode and spawn overrides fill in what a blast of each kind
 * shows. One static resource set serves the whole class, so mpResMan has to point at it.
 */
#include "uShellModel08.h"

#include "ZeProperty.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(uShellModel08, uShellModel01, Unit)

namespace {

constexpr u8 kSh08BlastType = 7;
constexpr s32 kSh08SeTable = 27;
const u32 kSh08Effects[] = {0x02000008, 0x0200000C, 0x06000063, 0x06000064, 0x06000067, 0x06000068,
                            0x040000DB, 0x040000DC, 0x040000DD, 0x040000DE, 0x0400012A};
cResMan sSh08ResMan;

}  // namespace

uShellModel08::uShellModel08()
    : uShellModel08(ZeVector3(), ZeVector3(), nullptr, nullptr, kDefaultType, false) {
    mKind = 0;
}

uShellModel08::uShellModel08(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 type, bool isCopy)
    : uShellModel01(start, target, owner, group, type, isCopy) {
    // The base constructor has already run, so the unit code and the resource set are replaced
    // before setup works with this class's values.
    setUnitCode(kModelId, type);
    mpResMan = &sSh08ResMan;
    setup(start, target, owner, group, type, isCopy);
    mpLinkCollision = nullptr;
}

uShellModel08::~uShellModel08() {
    releaseOnce(mIsResRequested, [] { releaseResources(); });
}

bool uShellModel08::requestResources() {
    return sSh08ResMan.create(2) && sSh08ResMan.setModel("model\\sh\\sh08\\sh08") &&
           sSh08ResMan.setSe("SH\\SH_0808\\SH_0808", 0) &&
           sSh08ResMan.setOtherSe(0, "MT\\MT_HAVOK_WP_0808\\MT_HAVOK_WP_0808") &&
           sSh08ResMan.setOther(1, &rHavokLinkCollisionLayout::sClassRecord,
                                "tool\\Havok\\LinkCollision\\ShMod01_Plasma") &&
           sSh08ResMan.setEffectList(reinterpret_cast<const u8*>(kSh08Effects), u32(sizeof(kSh08Effects)));
}

void uShellModel08::releaseResources() { sSh08ResMan.release(); }

void uShellModel08::registerProperties(ZePropertyList& list) {
    uShellModel01::registerProperties(list);
    registerMemberPage(list, "ShellModel08", "ShellModel08 Param", &sSh08ResMan);
}

bool uShellModel08::bindResources() {
    const MemberBinding binding = {&sSh08ResMan, 0x1, kSh08SeTable, PartsAll, {0, 0}, kNodeRadius, false};
    // The request runs while the arguments are evaluated, so bindMember sees only its result. The
    // damage node is masked only after a bind that worked.
    if (!bindMember(binding, requestResources()))
        return false;
    maskDamageNode();
    return true;
}

void uShellModel08::initRoutine() {
    uShellModel01::initRoutine();
    if (getState() != StateAlive)
        return;
    // Set again after the base routine, so the throw works with this class's set. A body that is
    // not alive by then is not thrown.
    mpResMan = &sSh08ResMan;
    throwBody(kGlow);
}

void uShellModel08::update() { updateThrown(kWarningGlow); }

void uShellModel08::explode() { actField(0, kField); }

void uShellModel08::explodeStrong() { actField(1, kField + 1); }

// The bomb's own flash and sound for a blast of `kind`: the floor effect unless it lies against a wall
// only, the wall effect there, and the bare flash in the air.
void uShellModel08::spawnExplosionEffects(u8 kind) {
    // The search works on a copy, so it yields the material without moving the bomb.
    ZeVector3 ground = getPos();
    const s32 material = checkGround(ground, -100.0f, 100.0f);
    probeSurface(ZeVector3(), 100.0f);
    const ZeVector3 pos = getPos();
    const u32 flags = mScrHitAttr;
    const u32 k = kind ? 1 : 0;
    if (sVelderEffect* effect = sVelderEffect::getInstance()) {
        const u32 line = getMoveLine() + 1;
        // Flags of 1, 2 or 5 give the floor effect, 4 or 6 the wall effect and 0 the one in the
        // air. Kind 1 adds 2 to the id, from 0x040000DB to 0x040000DD on a floor.
        if ((flags & 1) || (flags && !(flags & 4)))
            effect->requestEffectKind4(0x040000DB + 2 * k, material, &pos, &mExplosionVec, nullptr, 0, 0, 0,
                                       line);
        else if (flags & 4)
            effect->requestEffectKind4(0x040000DC + 2 * k, material, &pos, &mExplosionVec, nullptr, 0, 0, 0,
                                       line);
        else
            effect->requestEffectKind3(0x03000014 + k, &pos, &mExplosionVec, nullptr, 0, 0, 0, kEffectLine);
    }
    if (sVelderSound* sound = sVelderSound::spInstance)
        if (rSoundRequest* request = sSh08ResMan.getSound(0))
            sound->playSeAt(request, 0, this, pos, this, 0);
}

void uShellModel08::spawnBlast(u8 kind) { spawnTurnedBlast(kind, kSh08BlastType, 0); }
