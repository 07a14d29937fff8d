/*
 * Builds a second bomb on `uShellModel01`, with its own resources, a glow while thrown and a field
 * left by its blast. After construction `bindResources` fills the static set and checks the hit
 * nodes, `initRoutine` throws the body, and `update` hands each step to the inherited
 * `updateThrown`. The explosion overrides mostly pass this bomb's constants to inherited helpers;
 * only `spawnExplosionEffects` makes its own choice, from the probed surface.
 */
#include "uShellModel19.h"

#include "ZeProperty.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(uShellModel19, uShellModel01, Unit)

namespace {

constexpr u8 kSh19BlastType = 15;
constexpr s32 kSh19SeTable = 41;
const u32 kSh19Effects[] = {0x02000008, 0x0200000C, 0x060000F0, 0x060000F1, 0x060000EC, 0x060000ED,
                            0x04000181, 0x04000182, 0x03000054, 0x03000055, 0x0400012A};
cResMan sSh19ResMan;

}  // namespace

uShellModel19::uShellModel19()
    : uShellModel19(ZeVector3(), ZeVector3(), nullptr, nullptr, kDefaultType, false) {
    mKind = 0;
}

uShellModel19::uShellModel19(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 type, bool isCopy)
    : uShellModel01(start, target, owner, group, type, isCopy) {
    // The base constructor has already run with the same arguments, so the code and resource set
    // written here replace what it left, and `setup` runs again with them in place.
    setUnitCode(kModelId, type);
    mpResMan = &sSh19ResMan;
    setup(start, target, owner, group, type, isCopy);
    mpLinkCollision = nullptr;
}

uShellModel19::~uShellModel19() {
    releaseOnce(mIsResRequested, [] { releaseResources(); });
}

bool uShellModel19::requestResources() {
    return sSh19ResMan.create(2) && sSh19ResMan.setModel("model\\sh\\sh19\\sh19") &&
           sSh19ResMan.setSe("SH\\SH_0819\\SH_0819", 0) &&
           sSh19ResMan.setSe("WP\\WP_0819\\WP_0819", kLandSeSlot) &&
           sSh19ResMan.setOtherSe(0, "MT\\MT_HAVOK_WP_0819\\MT_HAVOK_WP_0819") &&
           sSh19ResMan.setOther(1, &rHavokLinkCollisionLayout::sClassRecord,
                                "tool\\Havok\\LinkCollision\\ShMod01_Plasma") &&
           sSh19ResMan.setEffectList(reinterpret_cast<const u8*>(kSh19Effects), u32(sizeof(kSh19Effects)));
}

void uShellModel19::releaseResources() { sSh19ResMan.release(); }

void uShellModel19::registerProperties(ZePropertyList& list) {
    uShellModel01::registerProperties(list);
    registerMemberPage(list, "ShellModel19", "ShellModel19 Param", &sSh19ResMan);
}

bool uShellModel19::bindResources() {
    const MemberBinding binding = {&sSh19ResMan, 0x3,         kSh19SeTable, PartsOnlyFirst,
                                   {0, 0},       kNodeRadius, false};
    // Both hit nodes have to exist before `maskDamageNode` is called; a missing one fails the
    // binding just like a failed request.
    if (!bindMember(binding, requestResources()) || !mHit.getNode(0) || !mHit.getNode(1))
        return false;
    maskDamageNode();
    return true;
}

void uShellModel19::initRoutine() {
    uShellModel01::initRoutine();
    // The base routine can leave the shell in another state; such a bomb must not be thrown.
    if (getState() != StateAlive)
        return;
    // Set again after the base routine, so the throw works with this bomb's own set whatever the
    // base left there.
    mpResMan = &sSh19ResMan;
    throwBody(kGlow);
}

void uShellModel19::update() { updateThrown(kSecondGlow); }

// Both strengths share `actField`: the weak blast passes 0 with `kField`, the strong one 1 with
// the number after it.
void uShellModel19::explode() { actField(0, kField); }

void uShellModel19::explodeStrong() { actField(1, kField + 1); }

// The bomb's own flash and sound for a blast of `kind`: the floor effect unless it lies against a wall
// only, the wall effect there, and the bare wall flash in the air.
void uShellModel19::spawnExplosionEffects(u8 kind) {
    ZeVector3 ground = getPos();
    const s32 material = checkGround(ground, -100.0f, 100.0f);
    probeSurface(ZeVector3(), 100.0f);
    const ZeVector3 pos = getPos();
    const u32 flags = mScrHitAttr;
    const u32 near = kind ? 0x03000054 : 0x04000181;
    const u32 far = kind ? 0x03000055 : 0x04000182;
    if (sVelderEffect* effect = sVelderEffect::getInstance()) {
        const u32 line = getMoveLine() + 1;
        // Flags of 1, 5 or 2 take the floor effect, 4 or 6 the wall effect, and 0 falls through to
        // the flash without a material. A floor therefore wins when both a floor and a wall are
        // touched.
        if ((flags & 1) || (flags && !(flags & 5)))
            effect->requestEffectKind4(near, material, &pos, &mExplosionVec, nullptr, 0, 0, 0, line);
        else if (flags & 4)
            effect->requestEffectKind4(far, material, &pos, &mExplosionVec, nullptr, 0, 0, 0, line);
        else
            effect->requestEffectKind3(far, &pos, &mExplosionVec, nullptr, 0, 0, 0, kEffectLine);
    }
    if (sVelderSound* sound = sVelderSound::spInstance)
        if (rSoundRequest* request = sSh19ResMan.getSound(0))
            sound->playSeAt(request, 0, this, pos, this, 0);
}

// The strength passes through unchanged; the blast type is 15 for both strengths.
void uShellModel19::spawnBlast(u8 kind) { spawnTurnedBlast(kind, kSh19BlastType, 1); }
