/*
 * Throws one of several grenade kinds, chosen by mKind. The kind table links each kind to a model
 * slot, a sound bank and a shot type, and a separate set of weapon records goes with it.
 * bindResources first reduces mKind to a kind usable in the current mode, then loads the shared
 * set and applies that kind's model. fire looks up the shot type again and creates the shell
 * through uShellModel01. Online play adds two kinds, with their own models and shells.
 */
#include "uWp08.h"

#include "cModelShell.h"
#include "cResMan.h"
#include "rModel.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderSound.h"
#include "uShellModel.h"
#include "uShellModel01.h"
#include "uShellModel01D.h"
#include "uShellModel01G.h"
#include "uShellModel01H.h"
#include "uShellModel08.h"
#include "uShellModel0B.h"
#include "uShellModel18.h"
#include "uShellModel19.h"

ZE_CLASS_DEFINE_EX(uWp08, uWeapon, Unit, 0x04080000, 0)
cResMan uWp08::sResMan;

namespace {

// These are model slot counts. Offline, slots 0 to 4 exist; slots 5 and 6 belong to kinds 8 and 9
// and need the online count.
constexpr u32 kOtherNumOnline = 7;
constexpr u32 kOtherNumOffline = 5;
constexpr u32 kThrowHandJoint = 14;
constexpr u32 kWp08PartNum = 512;
constexpr s32 kWp08ThrowSound = 5;
constexpr u8 kOnlineKindA = 8;
constexpr u8 kOnlineKindB = 9;

/// One grenade kind: its model slot and file, its sound bank and its shot type.
struct Wp08Kind {
    u8 mKind;
    u32 mOtherSlot;
    const char* mpModel;
    const char* mpBank;
    u8 mShotType;
    bool mAddsNetMode;
};
// Entries are found by mKind, not by position, and the kinds have gaps. A new entry needs a slot
// below the count for its mode. Where the last field is false the shot type is final and the net
// mode is not added.
constexpr Wp08Kind kWp08Kinds[] = {
    {0, 0, "model\\sh\\sh01\\sh01", "WP\\WP_0801\\WP_0801", 0, true},
    {1, 3, "model\\sh\\sh08\\sh08", "WP\\WP_0808\\WP_0808", 3, true},
    {4, 1, "model\\sh\\sh14\\sh14", "WP\\WP_0814\\WP_0814", 12, true},
    {5, 4, "model\\sh\\sh0B\\sh0B", "WP\\WP_080B\\WP_080B", 15, false},
    {7, 2, "model\\sh\\sh16\\sh16", "WP\\WP_0816\\WP_0816", 19, true},
    {8, 5, "model\\sh\\sh18\\sh18", "WP\\WP_0818\\WP_0818", 22, false},
    {9, 6, "model\\sh\\sh19\\sh19", "WP\\WP_0819\\WP_0819", 23, false},
};
// The position here is the sound slot used both when loading and when applying, so the two loops
// must cover the same range.
constexpr const char* kSoundBanks[3] = {"WP\\WP_0808\\WP_0808", "WP\\WP_0801\\WP_0801",
                                        "WP\\WP_080B\\WP_080B"};

// Returns null for a kind without an entry, such as 2, 3 or 6; callers have to check.
const Wp08Kind* findKind(u8 kind) {
    for (const Wp08Kind& entry : kWp08Kinds) {
        if (entry.mKind == kind)
            return &entry;
    }
    return nullptr;
}

constexpr cWeaponParam grenade(const char* name, s16 bulletNum, s16 reload, s16 max) {
    cWeaponParam record = {5,      0,   1, 2, "", 0, 1, 1, 3000.0f, 0.0f, 100, 100, 0, bulletNum,
                           reload, max, 0, 0, 0,  0, 0, 0, 0,       0,    0,   0,   0};
    // The name is copied by character because a char array member cannot be initialised from a
    // pointer. Stopping one short of the size keeps the last character as the terminator, so a
    // longer name is cut off.
    for (u32 i = 0; name[i] && i + 1 < sizeof(record.DefName); ++i)
        record.DefName[i] = name[i];
    return record;
}

using Wp08Table = cWeaponParam[cWeaponParam::RecordNum];
// The three numbers are the magazine, reload and maximum counts. Each table holds one record per
// weapon record index, in the same order as the other weapons' tables.
constexpr Wp08Table kK0 = {grenade("H-Grenade", 10, 20, 20), grenade("H-Grenade", 5, 20, 20),
                           grenade("H-Grenade", 10, 15, 15), grenade("H-Grenade", 10, 20, 20),
                           grenade("H-Grenade", 20, 20, 20)};
constexpr Wp08Table kK1 = {grenade("H-Grenade", 15, 20, 20), grenade("H-Grenade", 10, 20, 20),
                           grenade("H-Grenade", 15, 20, 20), grenade("H-Grenade", 15, 20, 20),
                           grenade("H-Grenade", 20, 20, 20)};
constexpr Wp08Table kK4 = {grenade("H-Grenade", 10, 20, 20), grenade("H-Grenade", 8, 20, 20),
                           grenade("H-Grenade", 10, 20, 20), grenade("H-Grenade", 10, 20, 20),
                           grenade("H-Grenade", 20, 20, 20)};
constexpr Wp08Table kK5 = {grenade("H-Grenade", 10, 20, 20), grenade("H-Grenade", 8, 20, 20),
                           grenade("H-Grenade", 10, 20, 20), grenade("H-Grenade", 10, 20, 20),
                           grenade("H-Grenade", 20, 20, 20)};
constexpr Wp08Table kK7 = {grenade("H-Grenade", 5, 20, 20), grenade("H-Grenade", 5, 20, 20),
                           grenade("H-Grenade", 5, 20, 20), grenade("H-Grenade", 5, 20, 20),
                           grenade("H-Grenade", 20, 20, 20)};
constexpr Wp08Table kK8 = {grenade("F-Grenade", 5, 20, 20), grenade("F-Grenade", 5, 20, 20),
                           grenade("F-Grenade", 5, 20, 20), grenade("F-Grenade", 5, 20, 20),
                           grenade("F-Grenade", 5, 20, 20)};
constexpr Wp08Table kK9 = {grenade("E-Grenade", 3, 20, 20), grenade("E-Grenade", 3, 20, 20),
                           grenade("E-Grenade", 3, 20, 20), grenade("E-Grenade", 3, 20, 20),
                           grenade("E-Grenade", 3, 20, 20)};

bool requestShells(bool online) {
    // Loading stops at the first failure, and the two online shells are asked for only when online
    // is true.
    return uShellModel01G::requestResources() && uShellModel01H::requestResources() &&
           uShellModel01D::requestResources() && uShellModel08::requestResources() &&
           uShellModel0B::requestResources() &&
           (!online || (uShellModel18::requestResources() && uShellModel19::requestResources()));
}

// Gives back the shells `requestShells` loaded; the last two exist only online.
void releaseShells(bool online) {
    uShellModel01G::releaseResources();
    uShellModel01H::releaseResources();
    uShellModel01D::releaseResources();
    uShellModel08::releaseResources();
    uShellModel0B::releaseResources();
    // The flag must have the value that was passed to requestShells, or the two sets will not
    // match.
    if (online) {
        uShellModel18::releaseResources();
        uShellModel19::releaseResources();
    }
}

}  // namespace

uWp08::uWp08() {
    mpResMan = &sResMan;
    // Kind 4's table is only a starting value. selectParamByKind replaces it once the kind is
    // known.
    setParamTable(kK4);
}

uWp08::~uWp08() {
    stopClassSounds();
    // The flag guards against giving the shared set back twice.
    if (!(mMomentFlag & kMomentSetReleased))
        releaseResources();
    mMomentFlag |= kMomentSetReleased;
}

void uWp08::releaseResources() {
    sResMan.release();
    // The online state is read again here, so it must still be what it was when the set was
    // requested.
    releaseShells(sNetwork::isOnlinePlay());
    releaseCommonResources();
}

void uWp08::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp08", "Wp08 Param", sResMan);
}

u8 uWp08::getEffectiveKind(u8 kind) {
    // A kind that cannot be used falls back to kind 0, which has an entry and a model in both
    // modes.
    if (!findKind(kind) || kind == 2 || kind == 3 || kind == 6)
        return 0;
    // Offline their model slots are not created, so a kind 9 grenade becomes kind 0.
    if ((kind == kOnlineKindA || kind == kOnlineKindB) && !sNetwork::isOnlinePlay())
        return 0;
    return kind;
}

const cWeaponParam* uWp08::getKindTable(u8 kind) {
    switch (kind) {
    case 1:
        return kK1;
    case 4:
        return kK4;
    case 5:
        return kK5;
    case 7:
        return kK7;
    case kOnlineKindA:
        return kK8;
    case kOnlineKindB:
        return kK9;
    // Kind 0 and unlisted kinds share this table, which agrees with the fallback in
    // getEffectiveKind.
    default:
        return kK0;
    }
}

u8 uWp08::getKindShotType(u8 kind, bool& addsNetMode) {
    const Wp08Kind* entry = findKind(kind);
    // An unknown kind gets type 0 with the net mode added, exactly like kind 0.
    addsNetMode = entry ? entry->mAddsNetMode : true;
    return entry ? entry->mShotType : 0;
}

// The launcher's set: the models of its kinds (fewer offline), its shells, the common set and three
// sound banks.
bool uWp08::requestResources() {
    const bool online = sNetwork::isOnlinePlay();
    if (!sResMan.create(online ? kOtherNumOnline : kOtherNumOffline) || !sResMan.setArchive("wp08"))
        return false;
    for (const Wp08Kind& entry : kWp08Kinds) {
        // The slot test comes first, so offline the entries with slots 5 and 6 are passed over and
        // do not count as failures.
        if (entry.mOtherSlot < (online ? kOtherNumOnline : kOtherNumOffline) &&
            !sResMan.setOther(entry.mOtherSlot, &rModel::sClassRecord, entry.mpModel))
            return false;
    }
    if (!requestShells(online) || !requestCommonResources())
        return false;
    for (u32 slot = 0; slot < 3; ++slot) {
        if (!sResMan.setSe(kSoundBanks[slot], slot))
            return false;
    }
    return true;
}

bool uWp08::bindResources() {
    // This must run before the lookups below: after it mKind has a table entry, and its slot is
    // one that requestResources fills in this mode.
    mKind = getEffectiveKind(mKind);
    if (!requestResources())
        return false;
    const Wp08Kind* entry = findKind(mKind);
    if (!entry || !sResMan.applyOtherModel(this, entry->mOtherSlot))
        return false;
    for (u32 slot = 0; slot < 3; ++slot) {
        if (!sResMan.applySound(this, slot))
            return false;
    }
    // A grenade under the player's control keeps its present table here; for others the kind
    // decides it at once.
    if (mControlStatus != ControlPlayer)
        selectParamByKind();
    return true;
}

void uWp08::selectParamByKind() { setParamTable(getKindTable(mKind)); }

void uWp08::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
}

void uWp08::onDrop() {
    uWeapon::onDrop();
    // Dropping shows parts 1 to 511 again after onEquip has hidden them. Part 7 stays hidden for
    // kind 5, and part 0 is not touched by this loop.
    for (u32 part = 1; part < kWp08PartNum; ++part)
        setPartsDisp(part, !(mKind == 5 && part == 7));
}

void uWp08::onEquip() {
    uWeapon::onEquip();
    // While held, the model is not drawn at all; onDrop brings the parts back.
    setPartsAll(false);
}

void uWp08::playSoundHookA() {
    const Wp08Kind* entry = findKind(mKind);
    sVelderSound* sound = sVelderSound::spInstance;
    if (entry && sound)
        sound->playSeByNameAt(entry->mpBank, kWp08ThrowSound, this, getPos(), this, 0);
}

// The launcher's shots leave from the holder's throwing hand, joint 14 of its model.
void uWp08::getMuzzlePos(ZeVector3& out) const {
    const uCharacter* holder = getHolderChar();
    // The position degrades in steps: the hand joint if it exists, otherwise the holder's
    // position, and with no holder the weapon's own.
    if (!holder) {
        out = getPos();
        return;
    }
    const Joint* joint = holder->getJoint(kThrowHandJoint);
    out = joint ? joint->mWorldMat.translation() : holder->getPos();
}

uShellModel* uWp08::createShell(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB,
                                u8 type, u8 controlStatus, bool isRemote) {
    return uShellModel01::create(start, target, unitA, unitB, type, controlStatus, isRemote);
}

// Forwards to the weapon's function, so code that knows only cModelShell creates shells by the
// same path as fire.
cUnit* cModelShell::createShell(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB,
                                u8 type, u8 controlStatus, bool isRemote) {
    return uWp08::createShell(start, target, unitA, unitB, type, controlStatus, isRemote);
}

// One shell of the kind's shot type at the holder's shot target; the player feels a pad shake.
void uWp08::fire() {
    uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    ZeVector3 start;
    getAimPos(start);
    bool addsNetMode = true;
    u8 type = getKindShotType(mKind, addsNetMode);
    // With net mode 1, kind 7 gives 19 + 1 = 20, while kind 8 stays at 22.
    if (addsNetMode)
        type = u8(type + getNetMode());
    // Above shell type 3 no shell is created here, but the pad shake below still happens. The
    // holder is passed for both unit arguments, and the puppet flag marks the shell as remote.
    if (mShellType <= 3)
        createShell(start, holder->mShootTargetPos, holder, holder, type, mControlStatus,
                    (mUCharFlag0 & Flag0Puppet) != 0);
    if (mControlStatus == ControlPlayer)
        holder->requestPadVibIfChar(holder, 1, 30000, 20000, 10, 0);
}
