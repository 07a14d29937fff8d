/*
 * Keeps tables of weapons, mechs, stage objects and bombs, and settles who may hold an item, with
 * the host granting holds in a shared game. The request methods put work in a queue or send a
 * message to the host; `move` later goes through received messages, reservation times, the queue
 * and object data, in that order. A grant takes an item from free to reserved, and a confirmation
 * takes it from reserved to held. Messages name an item by table kind and index, so the tables
 * must agree between machines. The lock is let go while a message or request is handled, so units
 * may change meanwhile.
 */
#include "sItemManager.h"

#include "ZeProperty.h"
#include "cCharacterState.h"
#include "cGameMatch.h"
#include "cGameMission.h"
#include "cModelShell.h"
#include "cNetCharacterControl.h"
#include "cPlayer.h"
#include "cPlayerControls.h"
#include "cSharedObjects.h"
#include "cThinkState.h"
#include "cWeaponState.h"
#include "sNetRuleMediator.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "uModel.h"
#include "vdNet.h"

#include <cmath>
#include <cstring>
#include <span>

namespace {

using NetMsg = cNetGameMessage;

constexpr u32 kItemManagerFlag1ResetBullets = 1u << 11;  // a weapon's bullets reset with it

/// Two members or more share the items; a machine alone decides for itself.
bool isShared() { return vdNet::getMemberCount() >= 2; }

/// Listed in a table.
bool isRegistered(const cCharacterState* item) {
    // A null item counts as unlisted, so callers pass the result of `cCharacterState::of` without
    // a test of their own. Units marked `RegisterOther` fail here too, although they carry a
    // filled status.
    return item && item->mItemStatus.mRegisterStatus == cItemStatus::RegisterStored;
}

// Null when the controller has no control part or no think, which the request methods treat as a
// refusal. The post lies inside the think, so the pointer is good only as long as that think
// lives.
cItemPost* postOf(const uControl* controller) {
    const cNetCharacterControl* control = cNetCharacterControl::of(controller);
    return control && control->mpThink ? &cThinkState::of(control->mpThink)->mItemPost : nullptr;
}

/// The think of `controller`, which is not null.
cThink* thinkOf(const uControl* controller) { return cNetCharacterControl::of(controller)->mpThink; }

}  // namespace

ZE_CLASS_DEFINE(sItemManager, cSystem, System)

sItemManager* sItemManager::spInstance = nullptr;

sItemManager::sItemManager() {
    // Characters are created and deleted on the job threads of parallel lines.
    mIsMultiThread = 1;
    spInstance = this;
}

// Clears the pointer only while it still names this object. A manager built later has already
// stored its own address there and must keep it.
sItemManager::~sItemManager() {
    if (spInstance == this)
        spInstance = nullptr;
}

// Sorts a unit by type: weapon, mech, bomb, then stage object, and the first match decides.
// Weapons, mechs and synced objects get no slot once net play runs, since messages name an item by
// kind and index, and a slot filled on one machine alone would name something else on another.
// Bombs are still taken then, because a throw message tells the others which slot to use.
s32 sItemManager::registerItem(cUnit* unit, s32 owner, s32 slot) {
    cCharacterState* item = cCharacterState::of(unit);
    if (!item)
        return RegisterNoItem;
    cSystemLock guard(*this);
    // Counts the calls that bring a unit with character state, refused ones included, so it is not
    // the number of listed items.
    ++mRegisterNum;
    const sNetwork* network = sNetwork::spInstance;
    const bool isInPlay = network && network->mIsInNetPlay;
    if (const cWeaponState* weapon = cWeaponState::of(unit)) {
        if (!weapon->isItem() || isInPlay)
            return RegisterNoItem;
        return store(unit, TableWeapon, owner, -1);
    }
    if (cCharacterState::isOfClassGroup(unit, cCharacterState::GroupMech))
        return isInPlay ? RegisterNoItem : store(unit, TableMech, owner, -1);
    // `owner` picks the row. A slot of -1 asks for the first empty one, while `recreateBomb`
    // passes the index from the message so that the bomb has the same slot here as on its owner's
    // machine.
    if (cModelShell::isBomb(unit))
        return store(unit, TableBomb, owner, slot);
    // A stage object's BC flag byte is its network-sync flag: only objects kept in step are items.
    const bool isShared = cSharedObjects::isNetSynced(unit) && isBCObjectModelClass(unit->getClassInfo());
    // `isShared` is a local here and hides the function of that name: it tells whether the object
    // is kept in step, not whether others are playing. Offline, such an object goes on to the
    // plain status below.
    if (isShared && network && network->isOnlineMode())
        return isInPlay ? RegisterNoItem : store(unit, TableObject, owner, -1);
    // A unit of no table still gets a full status, so nothing from an earlier registration is left
    // in it. Since it is not `RegisterStored`, `holdItem` and `requestRelease` will refuse it.
    cItemStatus& status = item->mItemStatus;
    status.mItemKind = cItemStatus::KindNoItem;
    status.mItemIndex = s8(kNoIndex);
    status.mOwner = u8(owner);
    status.mHoldStatus = cItemStatus::HoldFree;
    status.mRegisterStatus = RegisterOther;
    status.mpParent = nullptr;
    return RegisterOther;
}

// A unit already in the table is refused; the count grows only when the slot was empty, and a bomb's slot
// starts with no event told.
s32 sItemManager::store(cUnit* unit, s32 kind, s32 owner, s32 slot) {
    u32 size = 0;
    u32* count = nullptr;
    cUnit** entries = table(kind, owner, size, count);
    if (!entries)
        return RegisterRefused;
    // Searched before a slot is chosen: a unit listed twice would be counted twice and answer to
    // two indices.
    for (u32 i = 0; i < size; ++i) {
        if (entries[i] == unit)
            return RegisterRefused;
    }
    // Finds the first gap. With entries 0 and 1 in use and 2 empty, `slot` goes from -1 to 0 to 1,
    // the loop stops, and the last step makes it 2. In a full table it ends at `size`, which the
    // range test below refuses.
    if (slot == -1) {
        while (u32(slot + 1) < size && entries[slot + 1])
            ++slot;
        ++slot;
    }
    if (slot < 0 || u32(slot) >= size)
        return RegisterRefused;
    if (!entries[slot])
        ++*count;
    entries[slot] = unit;
    // The once bits belong to the slot and not to the bomb. Without this reset the host would drop
    // the update and trigger of a new bomb because an earlier one in the slot had already used
    // them.
    if (kind == TableBomb)
        mBombOnce[owner][slot] = 0;
    cItemStatus& status = cCharacterState::of(unit)->mItemStatus;
    status.mItemKind = kind;
    // Stored as s8, so a table with more than 128 slots would produce negative indices, which
    // `getItem` refuses.
    status.mItemIndex = s8(slot);
    status.mOwner = u8(owner);
    status.mHoldStatus = cItemStatus::HoldFree;
    status.mRegisterStatus = RegisterStored;
    status.mpParent = nullptr;
    return RegisterStored;
}

// Compares names up the parent chain, so a class derived from a listed one counts as well. A null
// record skips the loop and gives false.
bool sItemManager::isBCObjectModelClass(const ZeClassInfo* record) {
    static constexpr const char* kClasses[] = {
        "uOm7002", "uOm7101", "uOm7103", "uOm7105", "uOm7106", "uOm8100", "uOm8101", "uOm860c", "uOm860e",
        "uOm8619", "uOm862e", "uOm862f", "uOm8639", "uOm863a", "uOm8643", "uOm8646", "uOm8647", "uOm8648",
        "uOm8649", "uOm864a", "uOm864b", "uOm864c", "uOm8652", "uOm8654", "uOm8655", "uOm8657", "uOm8658",
        "uOm8659", "uOm865a", "uOm865b", "uOm8663", "uOm8664", "uOm8666", "uOm8667", "uOm866a", "uOm866b",
        "uOm866c", "uOm866d", "uOm866e", "uOm866f", "uOm8670", "uOm8671", "uOm8672", "uOm8673", "uOm8674",
        "uOm8675", "uOm8677", "uOm8678", "uOm7107"};
    for (; record; record = record->getParent()) {
        for (const char* name : kClasses) {
            if (record->getName() && std::strcmp(record->getName(), name) == 0)
                return true;
        }
    }
    return false;
}

// Shows the tables and their counts under fixed names. The counts are read-only because `store`,
// `setItem` and `removeEverywhere` keep them in step with the filled entries, and a value changed
// by hand would no longer match.
void sItemManager::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    // One name for each owner row. If `kBombOwnerNum` grows, both name lists need new entries, as
    // the language fills the rest with null pointers; if it shrinks, they no longer compile.
    static constexpr const char* kBombNumNames[kBombOwnerNum] = {
        "mBombNum[0]",  "mBombNum[1]",  "mBombNum[2]",  "mBombNum[3]", "mBombNum[4]",  "mBombNum[5]",
        "mBombNum[6]",  "mBombNum[7]",  "mBombNum[8]",  "mBombNum[9]", "mBombNum[10]", "mBombNum[11]",
        "mBombNum[12]", "mBombNum[13]", "mBombNum[14]", "mBombNum[15]"};
    static constexpr const char* kBombNames[kBombOwnerNum] = {
        "mpBomb[0]",  "mpBomb[1]",  "mpBomb[2]",  "mpBomb[3]", "mpBomb[4]",  "mpBomb[5]",
        "mpBomb[6]",  "mpBomb[7]",  "mpBomb[8]",  "mpBomb[9]", "mpBomb[10]", "mpBomb[11]",
        "mpBomb[12]", "mpBomb[13]", "mpBomb[14]", "mpBomb[15]"};
    cSystem::registerProperties(list);
    list.add(P("mIsReqItemManageHost", P::TypeBool, 0, this, &mIsReqItemManageHost));
    list.add(P("mCheckRelocationTimer", P::TypeF32, 0, this, &mCheckRelocationTimer));
    list.add(P("mWeaponNum", P::TypeU32, P::FlagReadOnly, this, &mWeaponNum));
    list.addGroup(this, "Wepon", 0);
    list.add(P("mpWeapon", P::TypeClassRef, P::FlagArray, this, mpWeapon, kWeaponNum));
    list.addGroupEnd(this);
    list.add(P("mRigantNum", P::TypeU32, P::FlagReadOnly, this, &mRigantNum));
    list.addGroup(this, "Rigant", 0);
    list.add(P("mpRigant", P::TypeClassRef, P::FlagArray, this, mpRigant, kRigantNum));
    list.addGroupEnd(this);
    list.add(P("mBCObjectModelNum", P::TypeU32, P::FlagReadOnly, this, &mBCObjectModelNum));
    list.addGroup(this, "BCObjectModel", 0);
    list.add(P("mpBCObjectModel", P::TypeClassRef, P::FlagArray, this, mpBCObjectModel, kBCObjectModelNum));
    list.addGroupEnd(this);
    list.addGroup(this, "Bomb", 0);
    for (u32 owner = 0; owner < kBombOwnerNum; ++owner) {
        list.add(P(kBombNumNames[owner], P::TypeU32, P::FlagReadOnly, this, &mBombNum[owner]));
        list.add(P(kBombNames[owner], P::TypeClassRef, P::FlagArray, this, mpBomb[owner], kBombNum));
    }
    list.addGroupEnd(this);
    list.add(P("mDataPostCopyNum", P::TypeU32, P::FlagReadOnly, this, &mDataPostNum));
    list.addGroup(this, "DataPost Copy", 0);
    list.add(P("mpDataPostCopy", P::TypeClassRef, P::FlagArray, this, mpDataPostCopy, kDataPostNum));
    list.add(P("mDataPostOwnerTeam", P::TypeS32, P::FlagArray, this, mDataPostOwnerTeam, kDataPostNum));
    list.addGroupEnd(this);
}

// The one place that turns a kind and an owner into a table, its size and its counter. For an
// unknown kind or a bomb owner out of range it returns null and leaves `size` and `count` as the
// caller set them, so the result must be tested first. `owner` matters for bombs alone, where it
// picks the row.
cUnit** sItemManager::table(s32 kind, s32 owner, u32& size, u32*& count) {
    switch (kind) {
    case TableWeapon:
        size = kWeaponNum;
        count = &mWeaponNum;
        return mpWeapon;
    case TableMech:
        size = kRigantNum;
        count = &mRigantNum;
        return mpRigant;
    case TableObject:
        size = kBCObjectModelNum;
        count = &mBCObjectModelNum;
        return mpBCObjectModel;
    case TableBomb:
        if (owner < 0 || u32(owner) >= kBombOwnerNum)
            return nullptr;
        size = kBombNum;
        count = &mBombNum[owner];
        return mpBomb[owner];
    default:
        return nullptr;
    }
}

// Borrows the other overload through a cast. That one only hands out addresses and changes nothing
// in the object, so calling it from a const method alters no state.
cUnit* const* sItemManager::table(s32 kind, s32 owner, u32& size) const {
    u32* count = nullptr;
    return const_cast<sItemManager*>(this)->table(kind, owner, size, count);
}

// Fills the fields that bomb requests have in common from the bomb's own status, and tells whether
// they name a real place in the bomb table. The fields are written before that test, so on false
// the request must be dropped. Owner and index go along because `processBomb` and the messages
// find the bomb by them rather than by pointer.
bool sItemManager::bombRequest(Request& request, s32 code, cUnit* bomb) {
    if (!cModelShell::isBomb(bomb))
        return false;
    const cItemStatus& status = cCharacterState::of(bomb)->mItemStatus;
    request.mCode = code;
    request.mpItem = bomb;
    request.mOwner = status.mOwner;
    request.mIndex = u8(status.mItemIndex);
    return status.mItemKind == TableBomb && status.mOwner < kBombOwnerNum && request.mIndex < kBombNum;
}

// Queues the news of a throw for the other machines; `start` travels as the position and `target`
// as the direction. A puppet's bomb is refused, and so is an owner other than the one the bomb is
// listed under, so that a throw is announced from one side only.
bool sItemManager::requestMove(cUnit* bomb, s32 owner, const ZeVector3& start, const ZeVector3& target) {
    Request request;
    if (!cModelShell::isBomb(bomb) || cCharacterState::of(bomb)->isPuppet() ||
        !bombRequest(request, CodeMove, bomb) || owner != request.mOwner)
        return false;
    request.mPosition = start;
    request.mDirection = target;
    return queue(request);
}

// Reports what the bomb touched, with its place and turn at that moment. Nothing happens to the
// bomb in this call: `processBomb` sends the report, and each machine applies it once the host has
// taken it up. The touched type is checked here against the same range that `handleBombMessage`
// demands on arrival.
bool sItemManager::requestBombUpdate(cUnit* bomb, s32 touchedType, s32 touchedIndex, u8 joint,
                                     const ZeVector3& position, const ZeQuaternion& rotation) {
    Request request;
    if (!bombRequest(request, CodeBombUpdate, bomb) || touchedType < TouchedPlayer ||
        touchedType > TouchedNone)
        return false;
    request.mTouchedType = touchedType;
    request.mTouchedIndex = u8(touchedIndex);
    request.mValue = joint;
    request.mPosition = position;
    request.mRotation = rotation;
    return queue(request);
}

// Takes the same path as the update but has its own once bit, so the host can accept one update
// and one trigger for the same bomb. Any nonzero `heavy` chooses the stronger blast in
// `applyBombTrigger`.
bool sItemManager::requestBombTrigger(cUnit* bomb, s32 touchedType, s32 touchedIndex, u8 value,
                                      const ZeVector3& position, s32 heavy) {
    Request request;
    if (!bombRequest(request, CodeBombTrigger, bomb) || touchedType < TouchedPlayer ||
        touchedType > TouchedNone)
        return false;
    request.mTouchedType = touchedType;
    request.mTouchedIndex = u8(touchedIndex);
    request.mValue = value;
    request.mPosition = position;
    request.mIsHeavy = heavy != 0;
    return queue(request);
}

// During net play a weapon or mech keeps its slot, so the indices in messages go on meaning the
// same item. `forgetUnit` does not come through here and clears the slot even then, because the
// unit is about to vanish.
bool sItemManager::unregisterItem(cUnit* unit) {
    const cCharacterState* item = cCharacterState::of(unit);
    if (!item)
        return false;
    cSystemLock guard(*this);
    const sNetwork* network = sNetwork::spInstance;
    const s32 kind = item->mItemStatus.mItemKind;
    if ((kind == TableWeapon || kind == TableMech) && network && network->mIsInNetPlay)
        return false;
    return removeEverywhere(unit);
}

// Takes the unit out of every table and of the data-post copies, which close up; true when it was listed.
bool sItemManager::removeEverywhere(const cUnit* unit) {
    if (!unit)
        return false;
    cSystemLock guard(*this);
    bool isListed = false;
    for (s32 kind = TableWeapon; kind <= TableObject; ++kind) {
        const s32 rows = kind == TableBomb ? s32(kBombOwnerNum) : 1;
        for (s32 owner = 0; owner < rows; ++owner) {
            u32 size = 0;
            u32* count = nullptr;
            cUnit** entries = table(kind, owner, size, count);
            for (u32 i = 0; i < size; ++i) {
                if (entries[i] == unit) {
                    entries[i] = nullptr;
                    --*count;
                    isListed = true;
                }
            }
        }
    }
    // Closes the gap by copying the remaining posts down. With posts A, B and C and B removed,
    // `kept` ends at 2, C moves to index 1 and entry 2 becomes null. Indices of later posts change
    // this way, so they must not be stored across a removal.
    u32 kept = 0;
    for (u32 post = 0; post < mDataPostNum; ++post) {
        if (cSharedObjects::getUnit(mpDataPostCopy[post]) != unit)
            mpDataPostCopy[kept++] = mpDataPostCopy[post];
    }
    for (u32 post = kept; post < mDataPostNum; ++post)
        mpDataPostCopy[post] = nullptr;
    isListed |= kept != mDataPostNum;
    mDataPostNum = kept;
    return isListed;
}

// Works in a shared game only; alone it returns false and queues nothing. `processRequest` later
// stores the position on the item here and sends it to the others.
bool sItemManager::requestResetPos(cUnit* item, const ZeVector3& position) {
    Request request;
    request.mCode = CodeResetPos;
    request.mpItem = item;
    request.mPosition = position;
    return isShared() && queue(request);
}

// Asks the others for the state of a weapon. A machine on which `mIsPuppetLastReleaser` is unset
// answers with the block built by `weaponState`. Units that are not weapons are refused, as is a
// game without other members.
bool sItemManager::requestStateBroadcast(cUnit* weapon) {
    Request request;
    request.mCode = CodeStateBroadcast;
    request.mpItem = weapon;
    return isShared() && cWeaponState::of(weapon) && queue(request);
}

bool sItemManager::requestObjectData(cUnit* object, u32 subCode, const u32 (&words)[kObjectDataWordNum]) {
    if (!object)
        return false;
    cSystemLock guard(*this);
    // Room in both queues is tested before either is filled, so a block is not sent while this
    // machine's own copy is lost. The lock stays held across both steps, which is why the result
    // of `queue` needs no test.
    if (mRequestNum >= kRequestMax || mDeliveryNum >= kRequestMax)
        return false;
    const Request request = objectDataRequest(object, subCode, words);
    queue(request);
    // This machine's stage object receives its own block, unless the host's approval decides it.
    if (cSharedObjects::isObject(object) && approvalByte(subCode) < 0)
        mDelivery[mDeliveryNum++] = request;
    return true;
}

// Has to run before the unit is deleted: the queues hold plain pointers to items, controllers and
// characters, and item statuses point at their holder.
void sItemManager::forgetUnit(const cUnit* unit) {
    if (!unit)
        return;
    cSystemLock guard(*this);
    removeEverywhere(unit);
    u32 kept = 0;
    for (u32 i = 0; i < mDeliveryNum; ++i) {
        if (mDelivery[i].mpItem != unit)
            mDelivery[kept++] = mDelivery[i];
    }
    mDeliveryNum = kept;
    kept = 0;
    for (u32 i = 0; i < mRequestNum; ++i) {
        const Request& request = mRequest[i];
        // A request goes when the unit is its item, its controller or its character, since
        // `processRequest` follows all three pointers. Entries are copied down inside the same
        // array; `kept` does not pass `i`, so no entry is overwritten before it has been read.
        if (request.mpItem != unit && cNetCharacterControl::getUnit(request.mpControl) != unit &&
            request.mpChar != unit)
            mRequest[kept++] = request;
    }
    mRequestNum = kept;
    // Items held or reserved by a controller being deleted become free.
    for (u32 kind = TableWeapon; kind <= TableMech; ++kind) {
        for (cUnit* entry : kind == TableWeapon ? std::span<cUnit*>(mpWeapon) : std::span<cUnit*>(mpRigant)) {
            if (cCharacterState* item = cCharacterState::of(entry);
                item && item->mItemStatus.mpParent == unit)
                setHold(item, nullptr, cItemStatus::HoldFree);
        }
    }
}

// Runs one step of the manager. Messages come first because they may queue requests, which the
// same step then handles. Reservations are counted down before the queue is worked through, so an
// item freed by time can be granted to a waiting request at once.
void sItemManager::move() {
    const auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    // Without a network this machine counts as the host, so the requests of a game alone are
    // decided here.
    const bool isHost = !network || network->isHost();
    if (network && network->mIsInMissionE0) {
        for (u32 i = 0;; ++i) {
            u8 message[NetMsg::kSize];
            {
                cSystemLock guard(*this);
                if (i >= mReceived.getNum())
                    break;
                u8* listed = mReceived.get(i);
                if (NetMsg::getProcess(listed) != NetMsg::ProcessNew)
                    continue;
                // Marked as taken and copied out under the lock, so the message is not picked up
                // twice and the handler can work unlocked on its own copy. The entry is marked
                // done by index afterwards, so it must keep its place in the list until then.
                NetMsg(listed).setTaken();
                std::memcpy(message, listed, NetMsg::kSize);
            }
            handleReceived(message, isHost);
            cSystemLock guard(*this);
            NetMsg(mReceived.get(i)).setDone();
        }
    }
    countDownReservations();
    checkRelocation(isHost);
    // Requests queued while this one runs wait for the next move.
    u32 pending = 0;
    {
        cSystemLock guard(*this);
        pending = mRequestNum;
    }
    const bool shared = isShared();
    for (u32 i = 0; i < pending; ++i) {
        Request request;
        {
            cSystemLock guard(*this);
            request = mRequest[i];
        }
        processRequest(request, isHost, shared);
    }
    {
        cSystemLock guard(*this);
        // Moves the requests that came in meanwhile to the front. With 3 handled and 5 in the
        // queue, entries 3 and 4 go to 0 and 1, and the count becomes 2.
        for (u32 i = pending; i < mRequestNum; ++i)
            mRequest[i - pending] = mRequest[i];
        mRequestNum -= pending;
    }
    checkRelocation(isHost);
    resendItemStates(isHost);
    deliverObjectData();
}

// Only leaves a mark; `move` sends the states in portions. Asking twice before the next move still
// gives one pass, and asking during a pass starts it again from the first weapon.
void sItemManager::requestItemStateResend() {
    cSystemLock guard(*this);
    mIsItemStateResend = true;
}

// Spreads the hold states over several moves, at most `kStateResendPerMove` messages in each, with
// `mStateResendNext` as the place to go on from.
void sItemManager::resendItemStates(bool isHost) {
    u32 next = kStateResendIdle;
    {
        cSystemLock guard(*this);
        if (mIsItemStateResend)
            mStateResendNext = 0;
        mIsItemStateResend = false;
        // On a client or in a game alone the pass is given up. The mark has been cleared as well,
        // so a machine that becomes host later does not start sending because of an old request.
        if (!isHost || !isShared())
            mStateResendNext = kStateResendIdle;
        next = mStateResendNext;
    }
    if (next == kStateResendIdle)
        return;
    const sNetwork* network = sNetwork::spInstance;
    uControl* own = network ? getControllerOf(s32(network->getMyIndex())) : nullptr;
    constexpr u32 kEntryNum = kWeaponNum + kRigantNum;
    // Counts weapons and mechs through as one row: if there were 10 weapon slots, `next` 12 would
    // mean mech slot 2. Skipped entries do not raise `sent`, so empty slots use up nothing of the
    // portion.
    for (u32 sent = 0; next < kEntryNum && sent < kStateResendPerMove; ++next) {
        cCharacterState* item = nullptr;
        {
            cSystemLock guard(*this);
            item = cCharacterState::of(next < kWeaponNum ? mpWeapon[next] : mpRigant[next - kWeaponNum]);
        }
        // A reserved item is left out, because it is still between grant and confirmation and
        // receivers of this message act on held and free alone.
        if (!item || !item->asModel()->isEnable() ||
            item->mItemStatus.mHoldStatus == cItemStatus::HoldReserved)
            continue;
        // A held item in its holder's name, a free one in this machine's player's.
        const bool isHeld = item->mItemStatus.mHoldStatus == cItemStatus::HoldHeld;
        // `handleReceived` drops a hold state unless it names a player with a live controller and
        // character. That is why a free item borrows this machine's player, and why an item
        // without such an actor is passed over.
        uControl* actor = isHeld ? cNetCharacterControl::asControl(item->mItemStatus.mpParent) : own;
        if (!actor)
            continue;
        u8 message[NetMsg::kSize] = {};
        NetMsg(message).setU32(NetMsg::ItemState,
                               u32(isHeld ? cItemStatus::HoldHeld : cItemStatus::HoldFree));
        sendItemMessage(TypeHoldState, item, actor, message);
        ++sent;
    }
    cSystemLock guard(*this);
    // A new request meanwhile starts over.
    if (!mIsItemStateResend && mStateResendNext != kStateResendIdle)
        mStateResendNext = next < kEntryNum ? next : kStateResendIdle;
}

// At intervals the host looks for free weapons that lie where they cannot be taken, and queues
// their return. A weapon that is reserved, held or attached to a parent model is left alone.
void sItemManager::checkRelocation(bool isHost) {
    const sNetwork* network = sNetwork::spInstance;
    if (!isHost || !network || !network->mIsInNetPlay)
        return;
    mCheckRelocationTimer -= sVelderMain::getStepDelta();
    if (mCheckRelocationTimer >= 0.0f)
        return;
    mCheckRelocationTimer = kRelocationInterval;
    for (u32 i = 0; i < kTableSize; ++i) {
        cUnit* unit = nullptr;
        {
            cSystemLock guard(*this);
            unit = mpWeapon[i];
        }
        const cWeaponState* weapon = cWeaponState::of(unit);
        if (!weapon)
            continue;
        const cCharacterState* item = cCharacterState::of(unit);
        if (item->mItemStatus.mHoldStatus != cItemStatus::HoldFree || item->asModel()->getParent() ||
            weapon->isInTakeablePosition())
            continue;
        // The rule weapon goes back to its rule's marker.
        static constexpr u32 kRuleMarker[] = {2, 4, 3};
        // User work 0, 1 and 2 give the modes 2, 4 and 3. A larger value, or a weapon other than
        // the rule weapon, asks with mode 0. The test against 3 also keeps the index inside the
        // array.
        const u32 work = item->getUserWork(0);
        const u32 mode = item->mId == kRuleWeaponId && work < 3 ? kRuleMarker[work] : 0;
        Request request;
        request.mCode = CodeResetPos;
        request.mpItem = unit;
        // Without a place from the stage the weapon stays where it is.
        const cGameMission* mission = cGameMission::getRunning();
        if (mission && mission->pickNetSpawnPos(cGameMission::NetSpawnWeapon, request.mPosition, mode))
            queue(request);
    }
}

void sItemManager::deliverObjectData() {
    // One at a time off the front, so that a receiver may delete units meanwhile; what the receivers queue
    // waits for the next move.
    u32 pending = 0;
    {
        cSystemLock guard(*this);
        pending = mDeliveryNum;
    }
    for (; pending > 0; --pending) {
        Request delivery;
        {
            cSystemLock guard(*this);
            // Tested again on each turn, as `forgetUnit` may have shortened the list while a
            // receiver ran without the lock.
            if (mDeliveryNum == 0)
                return;
            delivery = mDelivery[0];
            for (u32 i = 1; i < mDeliveryNum; ++i)
                mDelivery[i - 1] = mDelivery[i];
            --mDeliveryNum;
        }
        cSharedObjects::receiveObjectData(delivery.mpItem, delivery.mSubCode, delivery.mWords);
    }
}

// Runs on host and clients alike, so a reservation that gets no confirmation is settled on each
// machine without a message. When the time is up, the item of an active player becomes held and
// that of an inactive one becomes free.
void sItemManager::countDownReservations() {
    const f32 step = sVelderMain::getStepDelta();
    cSystemLock guard(*this);
    for (u32 kind = TableWeapon; kind <= TableMech; ++kind) {
        for (cUnit* unit : kind == TableWeapon ? std::span<cUnit*>(mpWeapon) : std::span<cUnit*>(mpRigant)) {
            cCharacterState* item = cCharacterState::of(unit);
            if (!item || item->mItemStatus.mHoldStatus != cItemStatus::HoldReserved)
                continue;
            cItemStatus& status = item->mItemStatus;
            // Counts down by the step delta from the `kReserveTime` that `setHold` stored. If no
            // holder can be found, the value runs on below zero and the item stays reserved.
            status.mReserveTimeOutFrame -= step;
            const cNetCharacterControl* holder = cNetCharacterControl::of(status.mpParent);
            if (status.mReserveTimeOutFrame > 0.0f || !holder)
                continue;
            // A holder without a player slot keeps the reservation.
            const cPlayer* slot = cPlayer::getSlot(holder->getPlayerNo());
            if (!slot)
                continue;
            // `mpParent` already names the holder, so changing the state is enough here. Freeing
            // goes through `setHold`, because the holder has to be replaced too.
            if (slot->isActive())
                status.mHoldStatus = cItemStatus::HoldHeld;
            else
                setHold(item, nullptr, cItemStatus::HoldFree);
        }
    }
}

// Carries out one queued request: it changes the item on this machine where the request calls for
// that and, in a shared game, tells the others. The switch works on `code` rather than
// `request.mCode`, as a hold may have been turned into a release.
void sItemManager::processRequest(const Request& request, bool isHost, bool isShared) {
    cCharacterState* item = cCharacterState::of(request.mpItem);
    s32 code = request.mCode;
    // A hold request on an item of a player who left frees it.
    if (code == CodeHold && isHost && isShared && item) {
        // The player who would release the item has left, so the request is spent on freeing it.
        // It gets no answer in this pass; a further hold request then finds the item free and can
        // be granted.
        const uCtrlPlayer* holder = cPlayerControls::asPlayer(item->mItemStatus.mpParent);
        if (holder && cPlayerControls::isSessionLeft(*holder))
            code = CodeRelease;
    }
    u8 message[NetMsg::kSize] = {};
    switch (code) {
    // Requests run in queue order, so of two holds on the same free item the first is granted. By
    // the time the second one runs the item is reserved, and a refusal goes out.
    case CodeHold:
        if (item)
            answer(request, item, item->mItemStatus.mHoldStatus == cItemStatus::HoldFree, isShared);
        break;
    // The state is not tested again here, since `requestConfirmHold` did so before queueing.
    // Machines that receive the hold state make their own test with `isConfirmable`.
    case CodeConfirmHold:
        if (!item)
            break;
        setHold(item, request.mpControl, cItemStatus::HoldHeld);
        if (isShared) {
            NetMsg(message).setU32(NetMsg::ItemState, u32(cItemStatus::HoldHeld));
            sendItemMessage(TypeHoldState, item, request.mpControl, message);
        }
        break;
    case CodeRelease:
        if (!item)
            break;
        setHold(item, nullptr, cItemStatus::HoldFree);
        if (isShared) {
            NetMsg(message).setU32(NetMsg::ItemState, u32(cItemStatus::HoldFree));
            sendItemMessage(TypeHoldState, item, request.mpControl, message);
        }
        break;
    // Takes back a reservation of this same controller and nothing else. If the time has run out
    // and the item has become held, or it has gone to another holder, the request is ignored and
    // the post gets no reply.
    case CodeGiveBack:
        if (!item || item->mItemStatus.mpParent != cNetCharacterControl::getUnit(request.mpControl) ||
            item->mItemStatus.mHoldStatus != cItemStatus::HoldReserved)
            break;
        setHold(item, nullptr, cItemStatus::HoldFree);
        if (cNetCharacterControl* control = cNetCharacterControl::of(request.mpControl);
            control && control->mpThink) {
            cThinkState& think = *cThinkState::of(control->mpThink);
            control->mItemMediate.deliverReply(
                think.mItemPost, think.mUniqueID, cThinkState::isPuppet(control->mpThink),
                item->mItemStatus.mItemKind, item->mItemStatus.mItemIndex, cItemPost::ReplyGivenBack);
        }
        if (isShared) {
            NetMsg(message).setU32(NetMsg::ItemState, u32(cItemStatus::HoldFree));
            sendItemMessage(TypeHoldState, item, request.mpControl, message);
        }
        break;
    case CodeResetPos:
        if (!item)
            break;
        // Only the target position and a flag are stored; the item is not moved in this step.
        item->mResetPos = request.mPosition;
        item->mUCharFlag1 |= cCharacterState::Flag1ReturnToReset;
        if (isShared) {
            NetMsg(message).setVector(NetMsg::ItemPosition, request.mPosition);
            sendItemMessage(TypeResetPos, item, nullptr, message);
        }
        break;
    case CodeHoldAny: {
        // The item of the request is a sample of what is wanted, and a different weapon may be
        // granted. When none fits, the refusal goes out under the sample, because the answer
        // message needs an item to name.
        cCharacterState* chosen = item ? findFreeWeaponLike(item, request.mpControl) : nullptr;
        answer(request, chosen ? chosen : item, chosen != nullptr, isShared);
        break;
    }
    // Changes nothing on this machine. The others build the bomb in `recreateBomb` from the two
    // vectors and the shell type; a unit that is no bomb sends type 0.
    case CodeMove:
        if (isShared) {
            NetMsg out(message);
            out.setVector(NetMsg::ItemThrowDirection, request.mDirection);
            out.setVector(NetMsg::ItemThrowPosition, request.mPosition);
            const cModelShell* shell = cModelShell::asBomb(request.mpItem);
            message[NetMsg::ItemThrowShell] = shell ? shell->mShellType : 0;
            sendBombMessage(TypeMove, request, message);
        }
        break;
    case CodeBombUpdate:
    case CodeBombTrigger:
        processBomb(request, isHost, isShared);
        break;
    case CodeObjectData: {
        // A copy, because the approval byte is written. Take sub-code 2 on a client: byte 16
        // becomes 0, the block is sent and not applied. The host sets the byte to 1, applies the
        // block and sends it out, and the client applies it when that message arrives.
        Request data = request;
        if (const s32 approval = approvalByte(request.mSubCode); approval >= 0) {
            // The host approves what it applies; a client's block waits for the host's approval.
            auto* bytes = reinterpret_cast<u8*>(data.mWords);
            bytes[approval] = isHost ? 1 : 0;
            // Applied only inside the approval branch. A stage object's block that needs no
            // approval was already put into `mDelivery` by `requestObjectData`, and applying it
            // here too would deliver it twice.
            if (isHost)
                applyObjectData(item, data.mSubCode, data.mWords);
        }
        // Only items named in the tables can be named to the other machines.
        if (item && isShared && isRegistered(item)) {
            NetMsg out(message);
            out.setU32(NetMsg::ItemSubCode, data.mSubCode);
            for (u32 i = 0; i < kObjectDataWordNum; ++i)
                out.setU32(NetMsg::ItemBlock + 4 * i, data.mWords[i]);
            sendItemMessage(TypeObjectData, item, nullptr, message);
        }
        break;
    }
    case CodeStateBroadcast:
        if (item && isShared)
            sendItemMessage(TypeStateBroadcast, item, nullptr, message);
        break;
    default:
        break;
    }
}

// A weapon the requester already has reserved comes first. The fox team takes only fox-marked weapons and the
// others only unmarked ones.
cCharacterState* sItemManager::findFreeWeaponLike(const cCharacterState* asked,
                                                  const uControl* controller) const {
    // Goes through the weapon table once. A weapon reserved for this controller ends the search
    // and is returned whatever its id, so a repeated request does not reserve a second weapon.
    // This is why the loop goes on after the first free match.
    cSystemLock guard(*const_cast<sItemManager*>(this));
    cCharacterState* reserved = nullptr;
    cCharacterState* found = nullptr;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const cNetCharacterControl* control = cNetCharacterControl::of(controller);
    const s32 player = control ? control->getPlayerNo() : -1;
    // Without rules or a player number the requester counts as not being in the fox team and is
    // offered unmarked weapons only.
    const bool isFox = rules && player >= 0 && rules->isFoxTeamPlayer(u32(player));
    for (cUnit* unit : mpWeapon) {
        const cWeaponState* weapon = cWeaponState::of(unit);
        if (!weapon)
            continue;
        cCharacterState* item = cCharacterState::of(unit);
        const cItemStatus& status = item->mItemStatus;
        if (status.mHoldStatus == cItemStatus::HoldReserved &&
            status.mpParent == cNetCharacterControl::getUnit(controller)) {
            reserved = item;
            break;
        }
        // The first match wins, as `found` then blocks the later ones. To match, a weapon must be
        // free, have the asked id and a dig count of 0, and be neither in demo mode nor waiting
        // for a reset.
        if (found || item->mDemoMode || weapon->mIsResetWait || item->mId != asked->mId ||
            item->mItemDigCnt != 0 || status.mHoldStatus != cItemStatus::HoldFree)
            continue;
        // For id 8 the fox team has one more condition: if the sample has kind 1, only kind 1
        // fits. If the sample has another kind, a marked weapon of that id fits whatever its kind.
        if (isFox ? !weapon->mIsFoxMark || (asked->mId == 8 && asked->mKind == 1 && item->mKind != 1)
                  : weapon->mIsFoxMark)
            continue;
        found = item;
    }
    return reserved ? reserved : found;
}

// The answer to a queued hold: the requester's post takes it when its serial is the latest and the think
// is the one that asked (a puppet's always), a grant hands the item over, and a shared game sends the
// answer on.
void sItemManager::answer(const Request& request, cCharacterState* item, bool isGranted, bool isShared) {
    uControl* controller = request.mpControl;
    const cNetCharacterControl* control = cNetCharacterControl::of(controller);
    cThink* think = control ? control->mpThink : nullptr;
    // Suppose request 4 is followed by request 5 before an answer has come. The answer to 4 then
    // does not touch the post, which is waiting for 5. The test covers the post alone: a granted
    // item is still reserved by `grant`, and `countDownReservations` settles it if no confirmation
    // follows.
    if (think && (cThinkState::isPuppet(think) || request.mSerial == control->mItemMediate.mSerial)) {
        cSystemLock guard(*this);
        cThinkState& state = *cThinkState::of(think);
        control->mItemMediate.deliverReply(state.mItemPost, state.mUniqueID, cThinkState::isPuppet(think),
                                           item->mItemStatus.mItemKind, item->mItemStatus.mItemIndex,
                                           isGranted ? cItemPost::ReplyGranted : cItemPost::ReplyRefused);
    }
    if (isGranted)
        grant(item, controller, cCharacterState::of(request.mpChar));
    if (isShared) {
        u8 message[NetMsg::kSize] = {};
        message[NetMsg::ItemSerial] = request.mSerial;
        message[NetMsg::ItemGranted] = isGranted ? 1 : 0;
        sendItemMessage(TypeAnswer, item, controller, message);
    }
}

// Reserves the item for the controller, which is all that a mech needs. A weapon may still sit in
// someone's slots and has to leave them, or two characters would carry it.
void sItemManager::grant(cCharacterState* item, uControl* controller, const cCharacterState* requester) {
    setHold(item, controller, cItemStatus::HoldReserved);
    const uModel* weapon = item->asModel();
    if (!cWeaponState::of(weapon))
        return;
    // A weapon on the requester is held at once; one on another character leaves its slots.
    cCharacterState* bearer = cCharacterState::of(weapon->getParent());
    if (bearer && bearer == requester) {
        cSystemLock guard(*this);
        item->mItemStatus.mHoldStatus = cItemStatus::HoldHeld;
    } else if (bearer && bearer->mControlStatus != cCharacterState::ControlNone) {
        // The loop has no break, so the weapon leaves a further slot as well if it is in more than
        // one. A bearer that nobody controls does not get here and keeps its slots.
        for (u32 slot = 0; slot < cCharacterState::kWeaponSlotNum; ++slot) {
            if (cCharacterState::of(bearer->mpWp[slot]) == item)
                bearer->dropWeaponSlot(slot);
        }
    }
}

// Completes a message and sends it. The caller fills in the payload first; the header and the
// fields that name player and item are written here over what stands there. `actor` is the player
// the message speaks for and need not be this machine's: the host sends its answers in the name of
// the requester. False when there is no network.
bool sItemManager::sendItemMessage(u32 type, const cCharacterState* item, const uControl* actor,
                                   u8* message) {
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    if (!network)
        return false;
    NetMsg out(message);
    out.setU32(NetMsg::OffHeader, NetMsg::getSystemControl(type));
    const cNetCharacterControl* control = cNetCharacterControl::of(actor);
    const cCharacterState* character = control ? cCharacterState::of(control->mpChar) : nullptr;
    // A message of no player's request names this machine's.
    const s32 player = control ? control->getPlayerNo() : s32(network->getMyIndex());
    message[NetMsg::ItemControlStatus] = character ? character->mControlStatus : 0;
    message[NetMsg::ItemPlayer] = player >= 0 ? u8(player) : NetMsg::kNone;
    message[NetMsg::ItemGroup] = character ? character->mGroup : 0;
    message[NetMsg::ItemKind] = item ? u8(item->mItemStatus.mItemKind) : 0;
    message[NetMsg::ItemIndex] = item ? u8(item->mItemStatus.mItemIndex) : NetMsg::kNone;
    return network->sendPacket(message, true);
}

// Sorts a message by type, with demands that grow on the way: a valid player for all of them, an
// enabled item for all but bombs, and for the hold types also an enabled controller and character.
// A message that fails a demand is dropped without a reply.
void sItemManager::handleReceived(const u8* message, bool isHost) {
    NetMsg::ItemFields fields;
    if (!NetMsg::readItemMessage(message, fields))
        return;
    // Every item message, of any type, names a player of the match.
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!rules || !rules->isValidPlayer(fields.mPlayer))
        return;
    const u32 type = NetMsg::getKind(message);
    // Bombs branch off before the item lookup, because on a throw the bomb does not exist here
    // yet. The range test needs the bomb types to stay side by side in the enum, with `TypeMove`
    // first and `TypeBombTrigger` last.
    if (type >= TypeMove && type <= TypeBombTrigger) {
        handleBombMessage(message, type, isHost);
        return;
    }
    cUnit* unit = getItem(fields.mKind, fields.mIndex);
    cCharacterState* item = cCharacterState::of(unit);
    if (!item || !unit->isEnable())
        return;
    if (type == TypeResetPos) {
        applyResetPos(item, fields.mPosition);
        return;
    }
    if (type == TypeStateBroadcast) {
        // The machine that let the weapon go last answers with its state.
        if (const cWeaponState* weapon = cWeaponState::of(unit); weapon && !weapon->mIsPuppetLastReleaser)
            queue(weaponState(unit));
        return;
    }
    if (type == TypeObjectData) {
        u32 words[kObjectDataWordNum];
        for (u32 i = 0; i < kObjectDataWordNum; ++i)
            words[i] = fields.mBlock[i];
        const s32 approval = approvalByte(fields.mSubCode);
        auto* bytes = reinterpret_cast<u8*>(words);
        // A byte other than 1 counts as unapproved. The host does not apply the block here but
        // queues it, so that `processRequest` applies it and sends it out in the same step.
        if (approval >= 0 && bytes[approval] != 1) {
            // The host approves a block it receives unapproved and tells everyone; clients wait for that.
            if (!isHost)
                return;
            bytes[approval] = 1;
            queue(objectDataRequest(unit, fields.mSubCode, words));
            return;
        }
        applyObjectData(item, fields.mSubCode, words);
        return;
    }
    const bool isValidSender = fields.mControlStatus == cCharacterState::ControlPlayer;
    uControl* controller = getControllerOf(fields.mPlayer);
    uCharacter* character = getCharacterOf(fields.mPlayer);
    if (!isValidSender || !controller || !character)
        return;
    Request request;
    request.mpItem = unit;
    request.mpControl = controller;
    request.mpChar = cCharacterState::asModel(character);
    request.mSerial = fields.mSerial;
    switch (type) {
    case TypeHold:
    case TypeGiveBack:
    case TypeHoldAny:
        // A client ignores these three types: the decision is the host's, and a hold is settled
        // here when `TypeAnswer` comes.
        if (!isHost)
            return;
        request.mCode = type == TypeHold ? CodeHold : type == TypeGiveBack ? CodeGiveBack : CodeHoldAny;
        queue(request);
        return;
    case TypeAnswer: {
        // Only the requester's own machine checks the serial.
        const cNetCharacterControl* control = cNetCharacterControl::of(controller);
        cThink* think = control->mpThink;
        // The serial guards the post, not the reservation below. A granted answer to an older
        // request still reserves the item, so this machine's table stays in line with the host's.
        if (think && (cThinkState::isPuppet(think) || request.mSerial == control->mItemMediate.mSerial)) {
            cSystemLock guard(*this);
            cItemPost& post = cThinkState::of(think)->mItemPost;
            post.mItemKind = item->mItemStatus.mItemKind;
            post.mItemIndex = item->mItemStatus.mItemIndex;
            post.mReplyStatus = fields.mIsGranted ? cItemPost::ReplyGranted : cItemPost::ReplyRefused;
        }
        if (fields.mIsGranted)
            setHold(item, controller, cItemStatus::HoldReserved);
        return;
    }
    // Held is accepted after a reservation for the same controller, or when that controller drives
    // a puppet. Free needs no matching holder, only a listed item. Other states are ignored.
    case TypeHoldState:
        if (fields.mState == cItemStatus::HoldHeld && isConfirmable(unit, controller))
            setHold(item, controller, cItemStatus::HoldHeld);
        else if (fields.mState == cItemStatus::HoldFree && isRegistered(item))
            setHold(item, nullptr, cItemStatus::HoldFree);
        return;
    default:
        return;
    }
}

// The host queues the report for `processBomb`; a client applies only what the host relays. A touched type
// out of range or a place or turn that is not finite drops the message.
void sItemManager::handleBombMessage(const u8* message, u32 type, bool isHost) {
    // These bytes come straight from the message, so kind, owner and index are tested before they
    // are used to reach into the bomb table.
    const u8 owner = message[NetMsg::ItemPlayer];
    const u8 index = message[NetMsg::ItemIndex];
    if (message[NetMsg::ItemKind] != TableBomb || owner >= kBombOwnerNum || index >= kBombNum)
        return;
    if (type == TypeMove) {
        // A throw is carried out at once on host and client alike; it does not pass through the
        // queue or wait for the host to relay it.
        recreateBomb(message, owner, index);
        return;
    }
    const bool isUpdate = type == TypeBombUpdate;
    Request request;
    request.mCode = isUpdate ? CodeBombUpdate : CodeBombTrigger;
    request.mpItem = getItem(TableBomb, index, owner);
    request.mOwner = owner;
    request.mIndex = index;
    request.mPosition = NetMsg::getVector(message, NetMsg::ItemBombPosition);
    // Update and trigger carry the same values at different offsets, so each read chooses by
    // `isUpdate`. `processBomb` writes to these offsets, and the two methods must be changed
    // together.
    request.mTouchedType = s32(
        NetMsg::getU32(message, isUpdate ? NetMsg::ItemUpdateTouchedType : NetMsg::ItemTriggerTouchedType));
    request.mTouchedIndex =
        message[isUpdate ? NetMsg::ItemUpdateTouchedIndex : NetMsg::ItemTriggerTouchedIndex];
    request.mValue = message[isUpdate ? NetMsg::ItemUpdateValue : NetMsg::ItemTriggerValue];
    request.mIsHeavy = !isUpdate && message[NetMsg::ItemTriggerHeavy] != 0;
    request.mIsRelayed = message[isUpdate ? NetMsg::ItemUpdateFromHost : NetMsg::ItemTriggerFromHost] == 1;
    if (isUpdate) {
        const u32 at = NetMsg::ItemUpdateRotation;
        request.mRotation = ZeQuaternion(NetMsg::getF32(message, at), NetMsg::getF32(message, at + 4),
                                         NetMsg::getF32(message, at + 8), NetMsg::getF32(message, at + 12));
    }
    const ZeVector3& p = request.mPosition;
    const ZeQuaternion& q = request.mRotation;
    if (request.mTouchedType < TouchedPlayer || request.mTouchedType > TouchedNone || !std::isfinite(p.x) ||
        !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
        !std::isfinite(q.z) || !std::isfinite(q.w))
        return;
    // The host queues even a report that is marked as relayed, but `processBomb` drops it there.
    // In this way a report cannot travel round between machines.
    if (isHost) {
        queue(request);
    } else if (request.mIsRelayed) {
        if (isUpdate)
            applyBombUpdate(request);
        else
            applyBombTrigger(request);
    }
}

// Builds the owner's bomb on this machine from a throw message. Shell type and vectors are tested
// first, so a broken message does not end the bomb lying in the slot. The thrower is looked up
// only afterwards, so the old bomb goes even when no new one can be made.
void sItemManager::recreateBomb(const u8* message, u8 owner, u8 index) {
    const ZeVector3 direction = NetMsg::getVector(message, NetMsg::ItemThrowDirection);
    const ZeVector3 position = NetMsg::getVector(message, NetMsg::ItemThrowPosition);
    const u8 shellType = message[NetMsg::ItemThrowShell];
    if (shellType >= cModelShell::kBombTypeNum || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y) || !std::isfinite(direction.z) || !std::isfinite(position.x) ||
        !std::isfinite(position.y) || !std::isfinite(position.z))
        return;
    // The owner's throw into a slot ends the bomb that still lies there.
    cUnit* slotted = getItem(TableBomb, index, owner, true);
    // `slotted` was looked up in any state, so a bomb that is on its way out is found too. One
    // that is already exploding is not set off a second time but still gives up the slot.
    if (cModelShell* old = cModelShell::asBomb(slotted)) {
        if (!old->isExploding())
            old->detonate(cCharacterState::of(slotted)->asModel()->getPos(), cModelShell::ActExplode);
        unregisterItem(slotted);
    }
    uCharacter* character = getCharacterOf(owner);
    if (!character)
        return;
    cUnit* thrower = cCharacterState::asModel(character);
    cUnit* shell = cModelShell::createShell(position, direction, thrower, thrower, shellType,
                                            cCharacterState::of(character)->mControlStatus, true);
    // Registered under the index of the message instead of -1, because later updates and triggers
    // name the bomb by owner and index.
    if (shell)
        registerItem(shell, owner, index);
}

// Sends a bomb's update or trigger to the others; the host also applies it, and `mBombOnce` keeps it from
// doing so twice for one bomb.
void sItemManager::processBomb(const Request& request, bool isHost, bool isShared) {
    // With no other members there is nobody to tell, and a report that the host has already
    // relayed must not be sent on again.
    if (!isShared || request.mIsRelayed || request.mOwner >= kBombOwnerNum || request.mIndex >= kBombNum)
        return;
    const bool isUpdate = request.mCode == CodeBombUpdate;
    // A client's report goes out with the from-host byte at 0. The host queues it, sets the bit,
    // sends it with the byte at 1 and applies it; clients apply it when that copy arrives. A
    // second report of the same kind for this bomb then ends at the bit test. Clients do not set
    // bits, so the decision lies with the host's record alone.
    const u8 once = isUpdate ? OnceUpdate : OnceTrigger;
    {
        cSystemLock guard(*this);
        if (isHost && (mBombOnce[request.mOwner][request.mIndex] & once))
            return;
        if (isHost)
            mBombOnce[request.mOwner][request.mIndex] |= once;
    }
    u8 message[NetMsg::kSize] = {};
    NetMsg out(message);
    out.setVector(NetMsg::ItemBombPosition, request.mPosition);
    if (isUpdate) {
        out.setF32(NetMsg::ItemUpdateRotation, request.mRotation.x);
        out.setF32(NetMsg::ItemUpdateRotation + 4, request.mRotation.y);
        out.setF32(NetMsg::ItemUpdateRotation + 8, request.mRotation.z);
        out.setF32(NetMsg::ItemUpdateRotation + 12, request.mRotation.w);
        out.setU32(NetMsg::ItemUpdateTouchedType, u32(request.mTouchedType));
        message[NetMsg::ItemUpdateTouchedIndex] = request.mTouchedIndex;
        message[NetMsg::ItemUpdateValue] = request.mValue;
        message[NetMsg::ItemUpdateFromHost] = isHost ? 1 : 0;
    } else {
        out.setU32(NetMsg::ItemTriggerTouchedType, u32(request.mTouchedType));
        message[NetMsg::ItemTriggerTouchedIndex] = request.mTouchedIndex;
        message[NetMsg::ItemTriggerValue] = request.mValue;
        message[NetMsg::ItemTriggerFromHost] = isHost ? 1 : 0;
        message[NetMsg::ItemTriggerHeavy] = request.mIsHeavy ? 1 : 0;
    }
    sendBombMessage(isUpdate ? TypeBombUpdate : TypeBombTrigger, request, message);
    // A client stops here even for its own bomb and waits for the host's copy, so it does not act
    // on a report that the host may drop.
    if (!isHost)
        return;
    if (isUpdate)
        applyBombUpdate(request);
    else
        applyBombTrigger(request);
}

// The bomb counterpart of `sendItemMessage`. The player field carries the bomb's owner, whoever
// sends the message, because the receiver needs it to pick the row of the bomb table. `kBombHead`
// stands where item messages have the control status.
bool sItemManager::sendBombMessage(u32 type, const Request& request, u8* message) {
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    if (!network)
        return false;
    NetMsg(message).setU32(NetMsg::OffHeader, NetMsg::getSystemControl(type));
    message[NetMsg::ItemControlStatus] = NetMsg::kBombHead;
    message[NetMsg::ItemPlayer] = request.mOwner;
    message[NetMsg::ItemKind] = u8(TableBomb);
    message[NetMsg::ItemIndex] = request.mIndex;
    return network->sendPacket(message, true);
}

// Null can mean that nothing was touched or that the touched unit is not to be found here. Callers
// must look at the type to tell the two apart.
cUnit* sItemManager::findTouched(s32 type, s32 index) const {
    switch (type) {
    case TouchedPlayer:
        return cCharacterState::asModel(getCharacterOf(index));
    case TouchedMech:
    case TouchedWeapon: {
        cUnit* unit = getItem(type == TouchedMech ? TableMech : TableWeapon, index);
        return cCharacterState::of(unit) ? unit : nullptr;
    }
    default:
        return nullptr;
    }
}

// Does nothing when the bomb is gone or when the report names a unit that this machine cannot
// find. Passing null on in the second case would tell the bomb that it touched nothing.
void sItemManager::applyBombUpdate(const Request& request) {
    cModelShell* bomb = cModelShell::asBomb(getItem(TableBomb, request.mIndex, request.mOwner));
    cUnit* touched = findTouched(request.mTouchedType, request.mTouchedIndex);
    if (!bomb || (request.mTouchedType != TouchedNone && !touched))
        return;
    bomb->applyBombUpdate(request.mPosition, request.mRotation, touched, request.mValue);
}

void sItemManager::applyBombTrigger(const Request& request) {
    cModelShell* bomb = cModelShell::asBomb(getItem(TableBomb, request.mIndex, request.mOwner));
    cUnit* touched = findTouched(request.mTouchedType, request.mTouchedIndex);
    if (!bomb || (request.mTouchedType != TouchedNone && !touched))
        return;
    // With a touched unit the blast takes place where that unit stands on this machine, which may
    // differ from the position in the report. The reported position is used when nothing was
    // touched.
    bomb->detonate(touched ? cCharacterState::of(touched)->asModel()->getPos() : request.mPosition,
                   request.mIsHeavy ? cModelShell::ActExplodeStrong : cModelShell::ActExplode);
}

// Packs a weapon's state into an object data block. Words 0 to 2 hold the position, word 3 is 1
// with a holder link, 2 while waiting for a reset and 0 otherwise, and word 4 holds the bullets.
// `applyObjectData` takes the block apart in the same layout, so both must change together.
sItemManager::Request sItemManager::weaponState(cUnit* unit) {
    const cWeaponState* weapon = cWeaponState::of(unit);
    const cCharacterState* item = cCharacterState::of(unit);
    Request request;
    request.mCode = CodeObjectData;
    request.mpItem = unit;
    request.mSubCode = kWeaponStateSubCode;
    const ZeVector3 position = item->asModel()->getPos();
    // The bits are copied as they are; a plain conversion to u32 would cut the position down to
    // whole numbers.
    std::memcpy(&request.mWords[0], &position.x, sizeof(f32));
    std::memcpy(&request.mWords[1], &position.y, sizeof(f32));
    std::memcpy(&request.mWords[2], &position.z, sizeof(f32));
    request.mWords[3] = weapon->mpHolderLink ? 1u : weapon->mIsResetWait ? 2u : 0u;
    const bool isResetBullets = (item->mUCharFlag1 & kItemManagerFlag1ResetBullets) != 0;
    // The low 16 bits hold the bullet number and bit 16 the reset flag: 30 bullets with the flag
    // set give 65536 + 30 = 65566. The cast to u16 keeps a negative number from spilling into the
    // flag, so -1 becomes 65535.
    request.mWords[4] = u32(u16(weapon->mBulletMax)) | (isResetBullets ? 1u << 16 : 0u);
    return request;
}

// Gives the place of the approval byte inside the block, or -1 when a sub-code needs no approval.
// Byte 4 is the first byte of word 1 and byte 16 the first of word 4. Callers test for a value
// below 0 before they index with it.
s32 sItemManager::approvalByte(u32 subCode) {
    switch (subCode) {
    case 1:
    case 5:
        return 4;
    case 2:
        return 16;
    default:
        return -1;
    }
}

// Hands a block to its receiver by the type of the unit: a stage object gets the words as they
// are, a weapon gets them unpacked. A unit that is neither is passed over.
void sItemManager::applyObjectData(cCharacterState* item, u32 subCode,
                                   const u32 (&words)[kObjectDataWordNum]) {
    cUnit* unit = item ? item->asModel() : nullptr;
    if (cSharedObjects::isObject(unit)) {
        cSharedObjects::receiveObjectData(unit, subCode, words);
    } else if (cWeaponState* weapon = cWeaponState::of(unit)) {
        f32 position[3];
        std::memcpy(position, words, sizeof(position));
        // A state whose place is no finite number would send the weapon nowhere.
        if (!std::isfinite(position[0]) || !std::isfinite(position[1]) || !std::isfinite(position[2]))
            return;
        weapon->receiveItemState(subCode, position[0], position[1], position[2], s32(words[3]), words[4]);
    }
}

void sItemManager::applyResetPos(cCharacterState* item, const ZeVector3& position) {
    // A held item returns only from another machine's player: a weapon out of its slots, a mech once its
    // rider is off.
    if (item->mItemStatus.mHoldStatus != cItemStatus::HoldFree) {
        cNetCharacterControl* holder = cNetCharacterControl::of(item->mItemStatus.mpParent);
        cCharacterState* character = holder ? cCharacterState::of(holder->mpChar) : nullptr;
        if (!character || !character->isPuppet())
            return;
        if (cWeaponState::of(item->asModel())) {
            bool isFound = false;
            for (u32 slot = 0; slot < cCharacterState::kWeaponSlotNum; ++slot) {
                if (cCharacterState::of(character->mpWp[slot]) == item) {
                    character->dropWeaponSlot(slot);
                    isFound = true;
                }
            }
            // The status names this character as the holder, but the weapon is in none of its
            // slots. The message is then dropped and the item stays where it is.
            if (!isFound)
                return;
        } else if (character == item && item->mGroup == cCharacterState::GroupMech) {
            // The holder's character is the mech itself, so somebody is riding it and has to get
            // off before it is sent back.
            holder->getOff();
        } else {
            return;
        }
    }
    item->mResetPos = position;
    item->mUCharFlag1 |= cCharacterState::Flag1ReturnToReset;
    item->onResetPos();
}

// Lists the enabled data posts in the order of the unit lines, until `kDataPostNum` is reached;
// further ones are left out. That order gives a post its index, so after a rebuild an old index
// may name a different post. The list is emptied first, or the posts would be added behind the old
// ones.
void sItemManager::rebuildDataPosts() {
    clearDataPosts();
    cSystemLock guard(*this);
    sUnit* units = sUnit::spInstance;
    if (!units)
        return;
    for (u32 line = 0; line < sUnit::kLineNum && mDataPostNum < kDataPostNum; ++line) {
        for (cUnit* unit = units->getLine(line).getTop(); unit && mDataPostNum < kDataPostNum;
             unit = unit->getNext()) {
            if (uOm7101* post = cSharedObjects::asDataPost(unit); post && unit->isEnable())
                mpDataPostCopy[mDataPostNum++] = post;
        }
    }
}

// The unsigned comparison also refuses a -1 that was converted to u32, since it becomes the
// largest value.
uOm7101* sItemManager::getDataPost(u32 post) const {
    return post < mDataPostNum ? mpDataPostCopy[post] : nullptr;
}

s32 sItemManager::findDataPost(const cUnit* post) const {
    for (u32 i = 0; i < mDataPostNum; ++i) {
        if (cSharedObjects::getUnit(mpDataPostCopy[i]) == post)
            return s32(i);
    }
    return -1;
}

// Gives the unit in a slot, or null for a kind, owner or index out of range. `owner` is used for
// bombs only.
cUnit* sItemManager::getItem(s32 kind, s32 index, s32 owner, bool isAnyState) const {
    u32 size = 0;
    cUnit* const* entries = table(kind, owner, size);
    if (!entries || index < 0 || u32(index) >= size)
        return nullptr;
    cUnit* unit = entries[index];
    // Unless `isAnyState` is set, a unit in a state other than created or alive counts as absent
    // although its slot is still filled. `recreateBomb` sets it, as it must clear such a slot.
    if (unit && !isAnyState && unit->getState() != cUnit::StateCreated &&
        unit->getState() != cUnit::StateAlive)
        return nullptr;
    return unit;
}

// Writes a slot directly and corrects the count by the difference: a unit into an empty slot gives
// +1, a unit over a unit 0, null over a unit -1, and null over null 0. The unit's own item status
// is not touched, so `isRegistered` does not change through this call.
bool sItemManager::setItem(s32 kind, s32 index, cUnit* unit, s32 owner) {
    cSystemLock guard(*this);
    u32 size = 0;
    u32* count = nullptr;
    cUnit** entries = table(kind, owner, size, count);
    if (!entries || index < 0 || u32(index) >= size)
        return false;
    *count += (unit != nullptr) - (entries[index] != nullptr);
    entries[index] = unit;
    return true;
}

// Looks for the pointer without regard to the unit's state. A null unit has to be refused at the
// start, since it would match the first empty slot.
s32 sItemManager::findItemIndex(s32 kind, const cUnit* unit, s32 owner) const {
    u32 size = 0;
    cUnit* const* entries = table(kind, owner, size);
    if (!entries || !unit)
        return kNoIndex;
    for (u32 i = 0; i < size; ++i) {
        if (entries[i] == unit)
            return s32(i);
    }
    return kNoIndex;
}

// Gives the number of filled slots, not the size of the table, and 0 for an unknown kind or a bomb
// owner out of range.
u32 sItemManager::getItemNum(s32 kind, s32 owner) const {
    u32 size = 0;
    u32* count = nullptr;
    return const_cast<sItemManager*>(this)->table(kind, owner, size, count) ? *count : 0;
}

// Takes a free listed item straight to held, without a reservation, a queue entry or a message.
// Other machines learn nothing of it from this call.
bool sItemManager::holdItem(cUnit* item, uControl* controller) {
    cCharacterState* character = cCharacterState::of(item);
    const cWeaponState* weapon = cWeaponState::of(item);
    if (!character || !controller || (weapon && !weapon->isItem()))
        return false;
    // Held from the test to the change, so that two threads cannot both find the item free and
    // take it.
    cSystemLock guard(*this);
    if (!isRegistered(character) || character->mItemStatus.mHoldStatus != cItemStatus::HoldFree)
        return false;
    setHold(character, controller, cItemStatus::HoldHeld);
    return true;
}

// Frees the reservations of this controller. Items that have already reached `HoldHeld` keep their
// holder and state, and no message is sent.
void sItemManager::releaseAllHeldBy(const cUnit* controller) {
    if (!controller)
        return;
    cSystemLock guard(*this);
    for (u32 kind = TableWeapon; kind <= TableMech; ++kind) {
        for (cUnit* unit : kind == TableWeapon ? std::span<cUnit*>(mpWeapon) : std::span<cUnit*>(mpRigant)) {
            cCharacterState* character = cCharacterState::of(unit);
            if (!character || character->mItemStatus.mpParent != controller ||
                character->mItemStatus.mHoldStatus != cItemStatus::HoldReserved)
                continue;
            setHold(character, nullptr, cItemStatus::HoldFree);
        }
    }
}

// Sets state and holder together, so that a free item does not keep an old holder. The time starts
// anew on each reservation, also when an item is reserved again for the same holder; for other
// states the old value is left and has no effect, as only reserved items are counted down.
void sItemManager::setHold(cCharacterState* item, uControl* holder, s32 state) {
    cSystemLock guard(*this);
    item->mItemStatus.mHoldStatus = state;
    item->mItemStatus.mpParent = cNetCharacterControl::getUnit(holder);
    if (state == cItemStatus::HoldReserved)
        item->mItemStatus.mReserveTimeOutFrame = cItemStatus::kReserveTime;
}

// Appends a copy of the request, or returns false when the queue is full. It takes the lock itself
// and is also called with the lock already held, so the lock must allow being taken again by the
// same thread.
bool sItemManager::queue(const Request& request) {
    cSystemLock guard(*this);
    if (mRequestNum >= kRequestMax)
        return false;
    mRequest[mRequestNum++] = request;
    // Also keeps the latest `kRequestMax` requests as a ring: request number n goes to entry n %
    // `kRequestMax` and overwrites the oldest. Full queues leave no trace here, since the refusal
    // comes first.
    mRequestMade[mRequestMadeNum++ % kRequestMax] = request;
    return true;
}

bool sItemManager::queueFor(s32 code, cUnit* item, uControl* controller, cUnit* character, u8 serial) {
    Request request;
    request.mCode = code;
    request.mpItem = item;
    request.mpControl = controller;
    request.mpChar = character;
    request.mSerial = serial;
    return queue(request);
}

sItemManager::Request sItemManager::objectDataRequest(cUnit* object, u32 subCode,
                                                      const u32 (&words)[kObjectDataWordNum]) {
    Request request;
    request.mCode = CodeObjectData;
    request.mpItem = object;
    request.mSubCode = subCode;
    for (u32 i = 0; i < kObjectDataWordNum; ++i)
        request.mWords[i] = words[i];
    return request;
}

// Null when the slot has no player or the controller is not enabled, so callers can use the result
// without testing its state.
uControl* sItemManager::getControllerOf(s32 player) {
    const cPlayer* slot = cPlayer::getSlot(player);
    cUnit* controller = slot ? cPlayerControls::getUnit(slot->mpCtrlPl) : nullptr;
    return controller && controller->isEnable() ? cNetCharacterControl::asControl(controller) : nullptr;
}

// Builds on `getControllerOf`, so a character is found only through an enabled controller and must
// be enabled itself.
uCharacter* sItemManager::getCharacterOf(s32 player) {
    const uControl* controller = getControllerOf(player);
    uCharacter* character = controller ? cNetCharacterControl::of(controller)->mpChar : nullptr;
    return character && cCharacterState::asModel(character)->isEnable() ? character : nullptr;
}

bool sItemManager::requestHold(cUnit* item, uControl* controller, cUnit* character) {
    return requestHoldOf(CodeHold, TypeHold, item, controller, character);
}

bool sItemManager::requestHoldAny(cUnit* item, uControl* controller, cUnit* character) {
    return requestHoldOf(CodeHoldAny, TypeHoldAny, item, controller, character);
}

// A hold request of the think's post: the post waits for the reply; a puppet only marks it. The host (or an
// unshared game) queues the request itself, a client sends it to the host with a new serial.
bool sItemManager::requestHoldOf(s32 code, u32 type, cUnit* item, uControl* controller, cUnit* character) {
    cItemPost* post = postOf(controller);
    const cCharacterState* asked = cCharacterState::of(item);
    // While `mIsNeedCancel` is set, an earlier item still has to be given back and no new hold is
    // accepted. `requestGiveBack` demands the opposite for a character that is not a puppet.
    if (!post || !asked || post->mIsNeedCancel)
        return false;
    {
        // The post is set to waiting before the request leaves. Done afterwards, it could wipe out
        // a reply that has already come in.
        cSystemLock guard(*this);
        post->mItemKind = asked->mItemStatus.mItemKind;
        post->mItemIndex = asked->mItemStatus.mItemIndex;
        post->mReplyStatus = cItemPost::ReplyWaiting;
    }
    // A puppet's real request comes from the machine that plays it. Sending one from here as well
    // would ask for the item twice.
    if (cThinkState::isPuppet(thinkOf(controller)))
        return true;
    // A new serial makes answers to earlier requests miss the post in `answer` and
    // `handleReceived`.
    const u8 serial = ++cNetCharacterControl::of(controller)->mItemMediate.mSerial;
    const sNetwork* network = sNetwork::spInstance;
    if (!isShared() || !network || network->isHost()) {
        return queueFor(code, item, controller, character, serial);
    }
    u8 message[NetMsg::kSize] = {};
    message[NetMsg::ItemSerial] = serial;
    return sendItemMessage(type, asked, controller, message);
}

// Looks for a weapon to serve as a sample and leaves the choice of a free one to
// `findFreeWeaponLike`. The sample itself may be held by somebody, since its hold state is not
// tested here.
bool sItemManager::requestHoldAnyOfId(s32 kind, u8 id, u8 kindFlag, uControl* controller, cUnit* character,
                                      bool isFox) {
    if (kind != TableWeapon)
        return false;
    cUnit* found = nullptr;
    {
        cSystemLock guard(*this);
        for (cUnit* unit : mpWeapon) {
            const cWeaponState* weapon = cWeaponState::of(unit);
            if (!weapon)
                continue;
            const cCharacterState* item = cCharacterState::of(unit);
            if (item->mId != id || weapon->mIsFoxMark != isFox)
                continue;
            if (isFox && id == 8 && kindFlag == 1 && item->mKind != 1)
                continue;
            // There is no break, so the last match in the table becomes the sample.
            found = unit;
        }
    }
    return found && requestHoldAny(found, controller, character);
}

// Returns a reservation that is no longer wanted. No new serial is taken, as `processRequest`
// checks holder and state instead. A puppet reports success without doing anything, because its
// own machine sends the request.
bool sItemManager::requestGiveBack(cUnit* item, uControl* controller, cUnit* character) {
    cItemPost* post = postOf(controller);
    const cCharacterState* held = cCharacterState::of(item);
    if (!post || !held)
        return false;
    if (cThinkState::isPuppet(thinkOf(controller)))
        return true;
    if (!post->mIsNeedCancel)
        return false;
    cSystemLock guard(*this);
    post->mItemKind = held->mItemStatus.mItemKind;
    post->mItemIndex = held->mItemStatus.mItemIndex;
    post->mReplyStatus = cItemPost::ReplyGiveBackSent;
    const sNetwork* network = sNetwork::spInstance;
    if (!isShared() || !network || network->isHost()) {
        return queueFor(CodeGiveBack, item, controller, character);
    }
    u8 message[NetMsg::kSize] = {};
    return sendItemMessage(TypeGiveBack, held, controller, message);
}

// An item may become held if it is reserved for this controller. A controller that drives a puppet
// is accepted without that, since the hold was settled on the player's own machine and a
// reservation may be lacking here.
bool sItemManager::isConfirmable(const cUnit* item, const uControl* controller) {
    const cCharacterState* character = cCharacterState::of(item);
    if (!isRegistered(character) || !controller)
        return false;
    const cItemStatus& status = character->mItemStatus;
    const cCharacterState* driven = cCharacterState::of(cNetCharacterControl::of(controller)->mpChar);
    return (status.mHoldStatus == cItemStatus::HoldReserved &&
            status.mpParent == cNetCharacterControl::getUnit(controller)) ||
           (driven && driven->isPuppet());
}

// Queued on this machine even when it is a client: the hold was granted before, so the host is not
// asked again. `processRequest` then sets the item to held and tells the others.
bool sItemManager::requestConfirmHold(cUnit* item, uControl* controller, cUnit* character) {
    if (controller && cThinkState::isPuppet(thinkOf(controller)))
        return true;
    if (!isConfirmable(item, controller))
        return false;
    return queueFor(CodeConfirmHold, item, controller, character);
}

// For a puppet the item is normally freed by a message from the player's own machine, so nothing
// is done and the call succeeds. For the rest a listed item is queued for release, without a test
// of who holds it.
bool sItemManager::requestRelease(cUnit* item, uControl* controller, cUnit* character) {
    cCharacterState* released = cCharacterState::of(item);
    if (controller && cThinkState::isPuppet(thinkOf(controller))) {
        const uCtrlPlayer* player = cPlayerControls::asPlayer(cNetCharacterControl::getUnit(controller));
        if (!player || !cPlayerControls::isSessionLeft(*player))
            return true;
        if (!isControllerItem(item, controller))
            return false;
        // The player's session is over and no message will come from there, so the item is freed
        // directly, without the queue and without telling the others. `isControllerItem` has made
        // sure that `released` is not null.
        setHold(released, nullptr, cItemStatus::HoldFree);
        return true;
    }
    if (!isRegistered(released))
        return false;
    return queueFor(CodeRelease, item, controller, character);
}

bool sItemManager::isControllerItem(const cUnit* item, const uControl* controller) const {
    return isRegistered(cCharacterState::of(item)) &&
           cPlayerControls::asPlayer(cNetCharacterControl::getUnit(controller)) != nullptr;
}

// Only stores the message; `move` handles it later, so the caller may be on another thread. The
// result tells whether the list took it.
bool sItemManager::appendReceived(const u8* message) {
    cSystemLock guard(*this);
    return mReceived.append(message);
}

void sItemManager::clearDataPosts() {
    cSystemLock guard(*this);
    mDataPostNum = 0;
    for (uOm7101*& post : mpDataPostCopy)
        post = nullptr;
}

// Tells whether the player is carrying the rule weapon right now. The character must be created or
// alive, a living fighter, not blocked by its status and not in the damage mode; a puppet must
// also not be waiting for its rebirth.
bool sItemManager::isCarrier(u32 player) {
    constexpr u32 kStatusCarryBlocked = 0x20;
    constexpr u8 kRoutineAction = 1;
    constexpr u8 kModeDamage = 3;
    const cPlayer* slot = cPlayer::getSlot(s32(player));
    const cCharacterState* character = slot ? cCharacterState::of(slot->getChar()) : nullptr;
    const cUnit* unit = character ? character->asModel() : nullptr;
    // A missing unit reads as state 0, and the next test then returns before `character` is used.
    // This depends on neither `StateCreated` nor `StateAlive` being 0.
    const u32 state = unit ? unit->getState() : 0;
    if ((state != cUnit::StateCreated && state != cUnit::StateAlive) ||
        (character->mStatus & kStatusCarryBlocked))
        return false;
    // Only slot 0 counts; the rule weapon in another slot does not make its owner a carrier.
    const cCharacterState* held = cCharacterState::of(character->mpWp[0]);
    if (!held || held->mId != kRuleWeaponId)
        return false;
    // Both values must match for the damage mode: action 1 with mode 3 is refused, action 1 with
    // mode 2 is not.
    if (!cCharacterState::isFighter(unit) || character->isDeadState() ||
        (character->mRno0 == kRoutineAction && character->mRno1 == kModeDamage))
        return false;
    if (character->mUCharFlag0 & cCharacterState::Flag0Puppet) {
        const uCtrlPlayer* control = slot->getCtrlPl();
        if (!control || cPlayerControls::isRebornWaiting(*control))
            return false;
    }
    return true;
}

// Returns the valid player with the lowest number who is a carrier, so if two fit, the first one
// is named. Without rules the loop does not run and the result is `kNoIndex`.
s32 sItemManager::findCarrierPlayer() {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    for (u32 player = 0; rules && player < sNetRuleMediator::kPlayerNum; ++player) {
        if (rules->isValidPlayer(player) && isCarrier(player))
            return s32(player);
    }
    return kNoIndex;
}

// Works out the team afresh on each call from the current carrier, and gives -1 when there is no
// carrier.
s32 sItemManager::getCarrierTeam() {
    const s32 player = findCarrierPlayer();
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    return player != kNoIndex && rules ? rules->getTeamKind(u32(player)) : -1;
}

// Gives -1 for an index without a post and also for an owner outside the player range, so the
// result can go to the rules as a player number once it is known not to be negative.
s32 sItemManager::getDataPostOwner(u32 post) const {
    const uOm7101* listed = getDataPost(post);
    const s32 owner = listed ? cSharedObjects::getNowOccupiesPlayer(*listed) : -1;
    return owner >= 0 && u32(owner) < sNetRuleMediator::kPlayerNum ? owner : -1;
}

// An unoccupied post gives -1, the same as a missing one or a game without rules.
s32 sItemManager::getDataPostTeam(u32 post) const {
    const s32 owner = getDataPostOwner(post);
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    return owner >= 0 && rules ? rules->getTeamKind(u32(owner)) : -1;
}

// A unit that is not in the list belongs to no team and gives false. Asking with team -1 is true
// for a listed post that nobody occupies, since `getDataPostTeam` returns -1 for it.
bool cGameMatch::isDataPostOfTeam(const uCharacter* post, s32 team) {
    const sItemManager* items = sItemManager::spInstance;
    const s32 listed = items ? items->findDataPost(cCharacterState::asModel(post)) : -1;
    return listed >= 0 && items->getDataPostTeam(u32(listed)) == team;
}
