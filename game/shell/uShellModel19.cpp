#include "uShellModel19.h"

#include "ZeProperty.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(uShellModel19, uShellModel01, Unit)

namespace {

constexpr u8 kBlastType = 15;
constexpr s32 kSeTable = 41;
const u32 kEffects[] = {0x02000008, 0x0200000C, 0x060000F0, 0x060000F1, 0x060000EC, 0x060000ED,
                        0x04000181, 0x04000182, 0x03000054, 0x03000055, 0x0400012A};
cResMan sResMan;

}  // namespace

uShellModel19::uShellModel19()
    : uShellModel19(ZeVector3(), ZeVector3(), nullptr, nullptr, kDefaultType, false) {
    mKind = 0;
}

uShellModel19::uShellModel19(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 type, bool isCopy)
    : uShellModel01(start, target, owner, group, type, isCopy) {
    setUnitCode(kModelId, type);
    mpResMan = &sResMan;
    setup(start, target, owner, group, type, isCopy);
    mpLinkCollision = nullptr;
}

uShellModel19::~uShellModel19() {
    if (mIsResRequested && !(mMomentFlag & kMomentReleased)) {
        releaseResources();
        mMomentFlag |= kMomentReleased;
    }
}

bool uShellModel19::requestResources() {
    return sResMan.create(2) && sResMan.setModel("model\\sh\\sh19\\sh19") &&
           sResMan.setSe("SH\\SH_0819\\SH_0819", 0) && sResMan.setSe("WP\\WP_0819\\WP_0819", kLandSeSlot) &&
           sResMan.setOtherSe(0, "MT\\MT_HAVOK_WP_0819\\MT_HAVOK_WP_0819") &&
           sResMan.setOther(1, &rHavokLinkCollisionLayout::sClassRecord,
                            "tool\\Havok\\LinkCollision\\ShMod01_Plasma") &&
           sResMan.setEffectList(reinterpret_cast<const u8*>(kEffects), u32(sizeof(kEffects)));
}

void uShellModel19::releaseResources() { sResMan.release(); }

void uShellModel19::registerProperties(ZePropertyList& list) {
    uShellModel01::registerProperties(list);
    registerMemberPage(list, "ShellModel19", "ShellModel19 Param", &sResMan);
}

bool uShellModel19::bindResources() {
    const MemberBinding binding = {&sResMan, 0x3, kSeTable, PartsOnlyFirst, {0, 0}, kNodeRadius, false};
    if (!bindMember(binding, requestResources()) || !mHit.getNode(0) || !mHit.getNode(1))
        return false;
    maskDamageNode();
    return true;
}

void uShellModel19::initRoutine() {
    uShellModel01::initRoutine();
    if (getState() != StateAlive)
        return;
    mpResMan = &sResMan;
    throwBody(kGlow);
}

void uShellModel19::update() { updateThrown(kSecondGlow); }

void uShellModel19::explode() { actField(0, kField); }

void uShellModel19::explodeStrong() { actField(1, kField + 1); }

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
        if ((flags & 1) || (flags && !(flags & 5)))
            effect->requestEffectKind4(near, material, &pos, &mExplosionVec, nullptr, 0, 0, 0, line);
        else if (flags & 4)
            effect->requestEffectKind4(far, material, &pos, &mExplosionVec, nullptr, 0, 0, 0, line);
        else
            effect->requestEffectKind3(far, &pos, &mExplosionVec, nullptr, 0, 0, 0, kEffectLine);
    }
    if (sVelderSound* sound = sVelderSound::spInstance)
        if (rSoundRequest* request = sResMan.getSound(0))
            sound->playSeAt(request, 0, this, pos, this, 0);
}

void uShellModel19::spawnBlast(u8 kind) { spawnTurnedBlast(kind, kBlastType, 1); }
