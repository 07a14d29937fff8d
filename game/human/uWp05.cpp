/*
 * Fires a spread of pellets together with one short-lived blast close to the shooter. fire reads
 * the pellet count from the current weapon record, reserves that many shot ids, and scatters the
 * pellets after the first with the parent character's random numbers. The blast is built only when
 * the first pellet exists, since it may be placed from that pellet's position. The blast's
 * strength and size come from the static kBlast record.
 */
#include "uWp05.h"
#include "GameShared.h"

#include "cResMan.h"
#include "sUnit.h"
#include "uOm8201.h"
#include "uShellEffect00.h"
#include "uVelderEffectEdit.h"

ZE_CLASS_DEFINE_EX(uWp05, uWeapon, Unit, 0x04050000, 0)
cResMan uWp05::sResMan;

namespace {

// This is the base type: fire adds the net mode, so mode 1 gives 7 + 1 = 8, the row that
// onNetCreate registers.
constexpr u8 kWp05ShotType = 7;
constexpr u8 kWp05BlastKind = 14;
constexpr f32 kBlastAhead = 80.0f;
constexpr u32 kPelletSpread = 800;  // pellets land within half of it on each axis
constexpr u8 kWp05Effects[] = {0x01, 0x00, 0x00, 0x00, 0x65, 0x00, 0x00, 0x02,
                               0x66, 0x00, 0x00, 0x02, 0x9C, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp05Files = {"wp05",
                                                "model\\wp\\wp05\\wp05",
                                                "motion\\wp\\wp05\\wp05",
                                                "collision\\wp\\wp05\\wp05",
                                                "WP\\WP_0500\\WP_0500",
                                                nullptr,
                                                kWp05Effects,
                                                sizeof(kWp05Effects)};
constexpr cWeaponParam kWp05Standard = {1,    0,      5,      2, "ShotGun", 0,     15,  30, 1600.0f,
                                        0.0f, 100000, 100000, 0, 30,        8,     100, 35, 5,
                                        0,    0,      40,     1, 60000,     45000, 8,   1,  2};

// The close blast of each shot: a sphere of radius 60 that lasts two frames.
constexpr cShellA3Param shotgunBlast() {
    // Value-initialising the row gives each field not set below a defined default.
    cShellA3Param row{};
    row.mParam.Point = 300;
    row.mParam.ShrinkPoint = 0x6E;
    row.mParam.BlownPoint = 0xFF;
    row.mParam.HitStopTimer = 2;
    row.mParam.HitBackTimer = 3;
    row.mParam.HitBackSpeed = 20.0f;
    // The cast has to come before the shift, because shifting a 32-bit int by 32 is undefined. The
    // shift binds tighter than the OR, so the high word is 0x400 and the low word is 33.
    row.mParam.Attribute = u64(0x400) << 32 | 33;
    row.mParam.DestructionLevel = 1;
    row.mParam.DecPowerRatio = 0.15f;
    row.mMoveTimer = 2.0f;
    row.mHitRadius = 60.0f;
    row.mSpeed = 13.0f;
    return row;
}

}  // namespace

// Each blast is given this record's address, so it needs static storage that outlives the shot.
const cShellA3Param uWp05::kBlast = shotgunBlast();

// Records 0, 1 and 3 are the standard. Record 2 changes only the shot type, and record 4 also
// changes the interval and magazine.
const cWeaponParam uWp05::kParam[cWeaponParam::RecordNum] = {
    kWp05Standard,
    kWp05Standard,
    withChanges(kWp05Standard, [](cWeaponParam& r) { r.IsShotType = 1; }),
    kWp05Standard,
    withChanges(kWp05Standard,
                [](cWeaponParam& r) {
                    r.IsShotType = 1;
                    r.ShootInterval = 20;
                    r.BulletNum = 100;
                }),
};

uWp05::uWp05() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp05::~uWp05() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        uOm8201::releaseResources();
        uShellEffect00::releaseResources(kWp05ShotType);
    });
}

void uWp05::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp05", "Wp05 Param", sResMan);
}

bool uWp05::requestResources() {
    return requestClassResources(sResMan, kWp05Files) && uShellEffect00::requestResources(kWp05ShotType);
}

bool uWp05::bindResources() { return requestResources() && applyClassResources(sResMan, kWp05Files); }

void uWp05::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 3;
}

// One shot: the pellets (the first straight at the aim point, the others scattered around it by the
// holder's random numbers) and, with the first, the close blast; each pellet takes its own shot id.
void uWp05::fire() {
    uCharacter* holder = getHolderChar();
    if (!holder || !mpParam)
        return;
    ZeVector3 from, to;
    aimAtTarget(from, to);
    // A zero or negative ShootNum becomes 0: no pellets and no blast, though the shot sound at the
    // end still plays.
    const u32 pellets = mpParam->ShootNum > 0 ? u32(mpParam->ShootNum) : 0;
    const u32 firstId = takeShotIds(pellets);
    auto* parent = zeCast<uCharacter>(getParent());
    for (u32 i = 0; i < pellets; ++i) {
        ZeVector3 target = to;
        // If the parent is not a character there is no random source, and all pellets fly straight
        // at the aim point.
        if (i > 0 && parent) {
            // The remainder is 0 to 799, so the offset is -400 to 399. It is made signed before
            // the subtraction, otherwise small values would wrap. Fifteen pellets take 14 * 3 = 42
            // draws, in x, y, z order, and changing the count or order changes the pattern that a
            // given random sequence produces.
            target.x += f32(s32(parent->getRandom() % kPelletSpread) - s32(kPelletSpread / 2));
            target.y += f32(s32(parent->getRandom() % kPelletSpread) - s32(kPelletSpread / 2));
            target.z += f32(s32(parent->getRandom() % kPelletSpread) - s32(kPelletSpread / 2));
        }
        // The id depends on the index alone, so a pellet that fails to be created does not shift
        // the ids of those after it.
        uShellEffect00* pellet =
            shootBullet(u8(kWp05ShotType + getNetMode()), from, target, true, firstId + i);
        if (!pellet || i != 0)
            continue;
        // For the player the close blast sits `kBlastAhead` in front of the muzzle; for other holders it is
        // measured from the aimed point instead.
        const ZeVector3 reference = mControlStatus == ControlPlayer ? pellet->mFirePos : target;
        const ZeVector3 direction = normalize(target - from);
        // The second point passed to the blast lies one unit further along the same direction,
        // which gives the blast its heading.
        const ZeVector3 a = reference + direction * kBlastAhead;
        // When no memory is available the blast is skipped and the pellets still fly.
        if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3))) {
            auto* blast = new (memory) uShellEffectA3(a, a + direction, holder, getParent(), &kBlast,
                                                      kWp05BlastKind, 0, 0, kBlast.mHitRadius);
            blast->mControlStatus = mControlStatus;
            blast->mNetUniqueId = mNetUniqueId + pellets;
            sUnit::spInstance->addUnit(kShotLine, blast);
        }
    }
    // Played after the loop, so one shot makes one sound however many pellets it has.
    playClassSeAt(isLocalPlayer(holder) ? 16 : 0, from);
}

void uWp05::fireMuzzle() {
    ZeVector3 muzzle;
    requestMuzzleEffect(isMuzzleUnderWater(muzzle) ? 0x2000066 : 0x2000065, false);
}

void uWp05::playReloadSound() {
    const uCharacter* holder = getHolderChar();
    const bool alive = isLive(holder);
    playClassSe(alive && (holder->mUCharFlag0 & kFlag0RunReload) ? 6 : 5);
}

void uWp05::startCartridge() {
    mCartridgeNum = 1;
    // The running interval and its original value are set together, so both start from 1.
    mCartridgeInterval = mCartridgeIntervalOrg = 1.0f;
}

void uWp05::playMotion(u32 motion) { setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, 0); }

void uWp05::onNetCreate() { registerParamTable(&uShellEffect00::getRow(8).mParam); }
