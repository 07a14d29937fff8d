/*
 * Creates, starts and tears down characters, and lists their fields as properties. create() finds
 * the class from the identity bytes, fills in the identity and registers the character with the
 * item manager; start() later binds the resources and settles life and start position, or kills
 * the character when binding fails. The cCharacterState and cHitCharacter functions reach the same
 * object through its base classes. The property functions hand out addresses of the character's
 * own fields, so an edit through such an entry changes the live character.
 */
#include "uCharacter.h"
#include "GameShared.h"
#include "sResource.h"

#include "ZeProperty.h"
#include "cCharParam.h"
#include "cFreezeLook.h"
#include "cTinyRandom.h"
#include "rTexture.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "uCloth.h"

ZE_CLASS_DEFINE(uCharacter, uHavokModel, Unit)

std::atomic<u32> uCharacter::sUniqueIdCounter{0};

namespace {

constexpr u8 kDrawPassDefault = 0x2F;
constexpr f32 kJumpGravity = -1.96f;

}  // namespace

uCharacter::uCharacter() {
    // The same state cJump::checkGround() leaves after a landing: on the ground, with one step of
    // gravity as the speed.
    mJump.mSpd = kJumpGravity;
    mJump.mGravity = kJumpGravity;
    mJump.mRno = cJump::PhaseGround;
    // The active mode and both stored pass values start out equal.
    setTransMode(kDrawPassDefault);
    mDrawPassReq = kDrawPassDefault;
    mDrawPassVisible = kDrawPassDefault;
    for (auto& slot : mMultiLockJntNo) {
        for (s16& joint : slot)
            joint = -1;
    }
    for (u8& id : mWeaponLastId)
        id = 255;
    for (s32& kind : mContactKind)
        kind = -1;
    for (u8& opacity : mMaterialTransparency)
        opacity = 255;
    // The order must match cFreezeLook::kMapNames, which lists the ice base, normal and mask maps
    // and then the carbon ones; a swapped entry would load a map into the wrong field.
    rTexture** const textures[] = {&mpIceBase,    &mpIceNormal,    &mpIceMask,
                                   &mpCarbonBase, &mpCarbonNormal, &mpCarbonMask};
    for (u32 i = 0; i < cFreezeLook::kMapNum; ++i)
        *textures[i] = loadTexture(cFreezeLook::kMapNames[i]);
    // The set in use borrows the ice pointers without a reference of its own. The destructor
    // therefore releases the six loaded maps and leaves these three alone; releasing them too
    // would drop a reference twice.
    mpFreezeTexBase = mpIceBase;
    mpFreezeTexNormal = mpIceNormal;
    mpFreezeTexMask = mpIceMask;
    clearRequests();
}

uCharacter::~uCharacter() {
    // The cloth goes first, while the model that createCloth() bound it to is still whole.
    delete mpCloth;
    mpCloth = nullptr;
    sleepMembers();
    // create() registered this unit with the manager, which has to let go of the pointer before
    // the memory is freed.
    if (sItemManager* items = sItemManager::spInstance)
        items->forgetUnit(this);
    // Any of the six can be null here, since the maps are loaded as optional resources.
    for (rTexture* texture :
         {mpIceBase, mpIceNormal, mpIceMask, mpCarbonBase, mpCarbonNormal, mpCarbonMask}) {
        if (texture)
            texture->release();
    }
}

rTexture* uCharacter::loadTexture(const char* name) {
    return static_cast<rTexture*>(velderLoadOptional(&rTexture::sClassRecord, name, sResource::RequestLoad));
}

uCharacter* uCharacter::create(u8 group, u8 id, u8 type, u8 kind) {
    // The kind is not part of the class id, so the low byte stays zero. Group 1, id 0x12 and type
    // 3 look up 0x01120300, whatever the kind.
    const ZeClassInfo* record = ZeClassInfo::findById(u32(group) << 24 | u32(id) << 16 | u32(type) << 8);
    ZeObject* object = record ? record->create() : nullptr;
    // The id may name a class that is not a character. The cast then gives null and the object
    // just made is deleted; deleting null, when no class was found, does nothing.
    auto* character = static_cast<uCharacter*>(ZeClassInfo::dynamicCast(object, &sClassRecord));
    if (!character) {
        delete object;
        return nullptr;
    }
    // The identity is filled in before registration and onNetCreate(), so both already see the
    // final bytes.
    character->mGroup = group;
    character->mId = id;
    character->mType = type;
    character->mKind = kind;
    // fetch_add returns the value before the increment, so the first character gets 0, and
    // characters created on different threads get different numbers until the counter wraps. A
    // refused character still uses up its number.
    character->mUniqueID = sUniqueIdCounter.fetch_add(1);
    // Without a manager the character is kept unregistered; only an explicit refusal destroys it
    // and returns null to the caller.
    if (sItemManager* items = sItemManager::spInstance;
        items && items->registerItem(character, -1, -1) == sItemManager::RegisterRefused) {
        delete character;
        return nullptr;
    }
    // Comes after the registration, so a refused character never gets this call. In a lobby, or
    // without a network, it is skipped as well.
    if (const sNetwork* network = sNetwork::spInstance;
        network && network->isOnlineMode() && !network->mIsLobby)
        character->onNetCreate();
    return character;
}

uCharacter* uCharacter::createByClassId(u32 code) {
    // Unpacks one byte per field from the top: 0x01120304 gives group 1, id 0x12, type 3 and kind
    // 4. Unlike the class lookup in create(), the code carries the kind in its low byte.
    return create(u8(code >> 24), u8(code >> 16), u8(code >> 8), u8(code));
}

uCharacter* uCharacter::dynamicCast(cUnit* unit, const ZeClassInfo* record) {
    // `record` must be that of uCharacter or of a class derived from it. The static_cast relies on
    // this and would give a wrong pointer for an unrelated class.
    return static_cast<uCharacter*>(ZeClassInfo::dynamicCast(unit, record));
}

void uCharacter::tickDownTimer() {
    // Stops at exactly zero: 0.5 left and a step of 1 give 0, not -0.5.
    const f32 left = mDownTimer - frameStep();
    mDownTimer = left > 0.0f ? left : 0.0f;
}

// Sets the byte and its status bit together. Code that writes the byte directly leaves
// StatusControlled at its old value.
void uCharacter::setControlStatus(u8 value) {
    mControlStatus = value;
    setBit(mStatus, StatusControlled, value != 0);
}

void uCharacter::setSynchroFlag(u32 bits) {
    // Either status bit is enough to drop the request. Bits that were already set stay set.
    if (!(mStatus & (StatusDissolving | StatusDead)))
        mSynchroFlag |= bits;
}

void uCharacter::kill() {
    // A fixed unit ignores the call completely, and its weapons stay attached.
    if (isFix())
        return;
    cUnit::kill();
    for (uCharacter*& weapon : mpWp) {
        // In online play the weapons are not killed here, only let go. The slot is cleared in
        // every case, so no pointer to a weapon outlives the kill.
        if (weapon && !sNetwork::isOnlinePlay() && weapon->isEnable())
            weapon->kill();
        weapon = nullptr;
    }
}

// Can be called again without harm: an existing cloth is kept and its settings are not reset.
void uCharacter::createCloth() {
    if (mpCloth)
        return;
    mpCloth = new uCloth();
    if (mpCloth)
        mpCloth->setModel(this);
}

void uCharacter::clothCall(rCloth* cloth) {
    // Without a cloth the data is dropped silently, which is why bindCloth() calls createCloth()
    // first.
    if (mpCloth)
        mpCloth->setInfoFile(cloth);
}

// Copies the parameter weight into each shape node. It needs both the parameters and a finished
// mObjAdj.setup(); without parameters the nodes keep the weight they have.
void uCharacter::applyObjAdjWeight() {
    if (!mpCharParam)
        return;
    for (u32 i = 0; i < mObjAdj.getNum(); ++i) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(i))
            node->mWeight = f32(mpCharParam->mWeight);
    }
}

// Some creatures are targeted as if they belonged to another group: id 0x20 answers 2 and id 0x31
// answers 6. Other ids, and characters outside GroupCreature, answer with their own group.
s8 uCharacter::getTargetGroup() const {
    if (mGroup == GroupCreature) {
        switch (mId) {
        case 0x12:
        case 0x20:
        case 0x21:
        case 0x30:
            return 2;
        case 0x31:
            return 6;
        default:
            break;
        }
    }
    return s8(mGroup);
}

// The lookups from a ZeObject test the class at run time and give null for anything that is not a
// character. The overloads taking a uCharacter just convert to the base.
cCharacterState* cCharacterState::of(ZeObject* unit) { return zeCast<uCharacter>(unit); }

const cCharacterState* cCharacterState::of(const ZeObject* unit) { return zeCast<uCharacter>(unit); }

cCharacterState* cCharacterState::of(uCharacter* character) { return character; }

const cCharacterState* cCharacterState::of(const uCharacter* character) { return character; }

// The downcast is unchecked, here and in the functions below. It holds only while each
// cCharacterState is the base part of a uCharacter; another class deriving from it would break
// them.
uModel* cCharacterState::asModel() { return static_cast<uCharacter*>(this); }

const uModel* cCharacterState::asModel() const { return static_cast<const uCharacter*>(this); }

uModel* cCharacterState::asModel(uCharacter* character) { return character; }

const uModel* cCharacterState::asModel(const uCharacter* character) { return character; }

bool cCharacterState::hasModelJoint(u32 jointNo) const {
    return static_cast<const uCharacter*>(this)->hasJoint(jointNo);
}

u32 cCharacterState::getObjAdjShapeNum() const {
    return static_cast<const uCharacter*>(this)->mObjAdj.getNum();
}

const ZeGeometry* cCharacterState::getObjAdjShape(u32 index) const {
    // An index without a node gives null instead of a shape, so callers must test the result.
    const cObjAdjTree::Node* node = static_cast<const uCharacter*>(this)->mObjAdj.getNode(index);
    return node ? node->mpGeometry : nullptr;
}

bool cCharacterState::bindObjAdj(rObjAdj* data) {
    auto* character = static_cast<uCharacter*>(this);
    // The weights go onto the nodes that setup() builds, so they are applied after it and only
    // when it succeeds.
    if (!character->mObjAdj.setup(character, data))
        return false;
    character->applyObjAdjWeight();
    return true;
}

bool cCharacterState::bindHit(rHit* data) {
    auto* character = static_cast<uCharacter*>(this);
    return character->mHit.setup(character, data);
}

bool cCharacterState::bindCloth(rCloth* cloth) {
    auto* character = static_cast<uCharacter*>(this);
    // Creates the cloth on first use and hands it the data. Its init() runs in start() after the
    // resources are bound, so a cloth bound later than that is not initialised there.
    character->createCloth();
    if (!character->mpCloth)
        return false;
    character->clothCall(cloth);
    return true;
}

cHitCharacter* cHitCharacter::of(cUnit* unit) { return zeCast<uCharacter>(static_cast<ZeObject*>(unit)); }

const cHitCharacter* cHitCharacter::of(const cUnit* unit) {
    return zeCast<uCharacter>(static_cast<const ZeObject*>(unit));
}

// Relies on the same unchecked downcast as the state functions: the object must really be a
// uCharacter.
u32 cHitCharacter::getCharMaterial() const { return static_cast<const uCharacter*>(this)->mCharMaterial; }

bool cCharacterState::isOfClassGroup(const cUnit* unit, u8 group) {
    return uCharacter::asClassGroup(unit, group) != nullptr;
}

uCharacter* uCharacter::asClassGroup(cUnit* unit, u8 group) {
    auto* character = zeCast<uCharacter>(unit);
    // Compares the group given by getClassGroup(), not the mGroup byte that create() stores. A
    // unit that is no character gives null, just like one of another group.
    return character && character->getClassGroup() == group ? character : nullptr;
}

const uCharacter* uCharacter::asClassGroup(const cUnit* unit, u8 group) {
    const auto* character = zeCast<uCharacter>(unit);
    return character && character->getClassGroup() == group ? character : nullptr;
}

// Without parameters the answer is 0, so callers need no test of their own; the destruction mask
// below does the same.
u8 uCharacter::getAnchorReaction() const { return mpCharParam ? mpCharParam->mAnchorReaction : 0; }

u32 uCharacter::getDestructionMask() const { return mpCharParam ? mpCharParam->mDestructionLevel : 0; }

void uCharacter::getDropPos(ZeVector3& out) const {
    // The position comes from the first joint's world matrix, so it is as fresh as the last joint
    // update. A model without joints gives the zero vector.
    out = getJointNum() ? getJoints()[0].mWorldMat.translation() : ZeVector3();
}

void uCharacter::onVanish(bool withDirection) {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    // A null direction is passed when none was asked for or when no damage record exists.
    // Otherwise the pointer leads into the hit's own record, so it must not be kept longer than
    // that record.
    onDieBody(withDirection && info ? &info->DmgVec : nullptr);
}

void uCharacter::clearRequests() {
    mPadRequest = {};
    mPadRequestAt = {};
    mCamRequest = {};
    mCamRequestAt = {};
}

// Raises the sleep flags and frees nothing. The destructor calls it before the item manager
// forgets the unit.
void uCharacter::sleepMembers() {
    mHit.mSleep = true;
    mScrAdj.mSleep = true;
    mObjAdj.mSleep = true;
}

void uCharacter::forgetDeadLinks() {
    // Takes the pointer by reference, so the member itself is cleared. It reads the linked unit to
    // test it, so this has to run while a disabled unit's memory still exists.
    const auto forget = [](auto*& unit) {
        if (unit && !unit->isEnable())
            unit = nullptr;
    };
    forget(mpTarget);
    for (uCharacter*& weapon : mpWp)
        forget(weapon);
    forget(mpGetReservedWep);
    forget(mpHitParent);
    forget(mpGenerator);
    forget(mpHitInfoChar);
    // The parent is dropped but its joint number is handed back unchanged, so that value survives
    // the detach.
    if (cUnit* parent = getParent(); parent && !parent->isEnable())
        setParent(nullptr, getParentNo());
}

void uCharacter::start() {
    // Links are checked before the resources are bound, so binding does not start with units that
    // are already disabled.
    forgetDeadLinks();
    // A character whose resources fail to bind is killed on the spot, and none of the setup below
    // runs for it.
    if (!bindResources()) {
        kill();
        return;
    }
    if (mpCloth)
        mpCloth->init();
    setupByUserWork(getUserWork(7));
    clearRequests();
    // Taken after setupByUserWork(), so a position changed there becomes the start position.
    mInitPos = getPos();
    // Only characters under enemy control have their maximum scaled and their life filled here;
    // others keep the life they came with. Without an info manager the maximum stays unscaled, but
    // life is still filled. Each further start() would scale the maximum again.
    if (mControlStatus == ControlEnemy) {
        const sInfoManager* info = sInfoManager::spInstance;
        if (info)
            mLifeMax = info->mGame.scaleStartValue(mLifeMax);
        mLife = mLifeMax;
    }
}

void uCharacter::getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                                MotSeqName (&event)[kMotSeqNameNum]) const {
    // The place in the table decides the bit, so the reserved entries have to stay. SHOOT is entry
    // 16 and therefore 0x10000; removing one entry before it would shift each later name by a bit.
    static const char* const kSequence[kMotSeqNameNum] = {
        "FREE0",      "FREE1",      "FREE2",      "FREE3",         "FREE4",    "FREE5",    "reserved",
        "reserved",   "HIT0",       "HIT1",       "HIT2",          "HIT3",     "HIT4",     "HIT5",
        "HIT6",       "HIT7",       "SHOOT",      "TARGET_CURSOR", "COUNTER",  "reserved", "reserved",
        "reserved",   "reserved",   "reserved",   "reserved",      "reserved", "reserved", "BLEND_CUT",
        "CANCEL_LV4", "CANCEL_LV3", "CANCEL_LV2", "CANCEL_LV1"};
    static const char* const kEvent[kMotSeqNameNum] = {
        "EFC_FOOT_L", "EFC_FOOT_R", "EFC_JUMP",     "EFC_DOWN",     "EFC_FREE0",    "EFC_FREE1",
        "EFC_FREE2",  "EFC_FREE3",  "efc_reserved", "efc_reserved", "efc_reserved", "efc_reserved",
        "EFC_FREE4",  "EFC_FREE5",  "EFC_FREE6",    "EFC_FREE7",    "SE0",          "SE1",
        "SE2",        "SE3",        "SE4",          "SE5",          "SE6",          "SE7",
        "SE8",        "SE9",        "SE10",         "SE11",         "SE12",         "SE13",
        "SE14",       "SE15"};
    // Both tables use the same numbering. The shift is done on an unsigned one, so that entry 31
    // gives 0x80000000 without overflowing a signed value.
    for (u32 n = 0; n < kMotSeqNameNum; ++n) {
        sequence[n] = {kSequence[n], 1u << n};
        event[n] = {kEvent[n], 1u << n};
    }
}

namespace {

/// The section markers and the vector and unit fields of a character's property pages.
struct CharacterPages {
    using P = ZeProperty;
    ZePropertyList& mList;
    uCharacter* mpOwner;

    // Keeps a reference to the list, so the object must not outlive it; the register functions use
    // it as a local.
    CharacterPages(ZePropertyList& list, uCharacter* owner) : mList(list), mpOwner(owner) {}
    void page(const char* caption) { mList.addPage(mpOwner, caption); }
    void pageEnd() { mList.addPageEnd(mpOwner); }
    void group(const char* caption) { mList.addGroup(mpOwner, caption); }
    void groupEnd() { mList.addGroupEnd(mpOwner); }
    void vector(const char* name, ZeVector3* field, u32 count = 0) {
        // A count of zero lists a single vector, and any other count marks the field as an array
        // of that many. The field must then be the first element.
        mList.add(P(name, P::TypeVector3, count ? u16(P::FlagArray) : u16(0), mpOwner, field, count));
    }
    template <typename T>
    void unit(const char* name, T** field, u16 flags = 0, u32 count = 0) {
        // Takes the address of the pointer, not of the unit it leads to, so an edit changes the
        // link. The array flag is added to the caller's flags when a count is given.
        mList.add(P(name, P::TypeClassRef, u16(flags | (count ? P::FlagArray : 0)), mpOwner, field, count));
    }
};

}  // namespace

// The calls fix the order in which the pages appear. Each function has to close the pages it
// opens, or the next function's pages would end up inside them.
void uCharacter::registerProperties(ZePropertyList& list) {
    registerStatePages(list);
    registerCombatPages(list);
    registerPlacePages(list);
    registerWorkPages(list);
    registerSeqHitPage(list);
    registerLookPages(list);
}

void uCharacter::registerStatePages(ZePropertyList& list) {
    using P = ZeProperty;
    using U = uCharacter;
    CharacterPages pages(list, this);
    pages.page("Model");
    // Called between the page markers, so the base model's fields land on the "Model" page.
    uHavokModel::registerProperties(list);
    pages.pageEnd();

    pages.page("Basic");
    // The combined word has no setter and is read-only. The four parts below it are editable, each
    // through its own accessor pair.
    list.add(P("mRno", P::TypeU32, P::FlagReadOnly, this, zePropertyGetter<&U::getRnoWord>, nullptr));
    list.add(P("mRno0", P::TypeU32, 0, this, zePropertyGetter<&U::getRno0>, zePropertySetter<&U::setRno0>));
    list.add(P("mRno1", P::TypeU32, 0, this, zePropertyGetter<&U::getRno1>, zePropertySetter<&U::setRno1>));
    list.add(P("mRno2", P::TypeU32, 0, this, zePropertyGetter<&U::getRno2>, zePropertySetter<&U::setRno2>));
    list.add(P("mRno3", P::TypeU32, 0, this, zePropertyGetter<&U::getRno3>, zePropertySetter<&U::setRno3>));
    list.add(P("mDemoMode", P::TypeBool, 0, this, &mDemoMode));
    list.add(P("mUniqueID", P::TypeU32, 0, this, &mUniqueID));
    list.add(P("mGroup", P::TypeU8, 0, this, &mGroup));
    // Lists the same byte a second time under another name, so an edit of either entry shows in
    // both.
    list.add(P("mGroup(HEX)", P::TypeU8, 0, this, &mGroup));
    list.add(P("mId", P::TypeU8, 0, this, &mId));
    list.add(P("mType", P::TypeU8, 0, this, &mType));
    list.add(P("mKind", P::TypeU8, 0, this, &mKind));
    list.add(P("mTimer0", P::TypeS16, 0, this, &mTimer0));
    list.add(P("mTimer1", P::TypeS16, 0, this, &mTimer1));
    list.add(P("mFTimer0", P::TypeF32, 0, this, &mFTimer0));
    list.add(P("mFTimer1", P::TypeF32, 0, this, &mFTimer1));
    list.add(P("mActNo", P::TypeU16, 0, this, &mActNo));
    list.add(P("mActReqNo", P::TypeU16, 0, this, &mActReqNo));
    list.add(P("mActReqNoBack", P::TypeU16, 0, this, &mActReqNoBack));
    list.add(P("mUserWork", P::TypeU32, P::FlagArray, this, &mUserWork[0], kUserWorkNum));
    list.add(P("mControlStatus", P::TypeU8, 0, this, &mControlStatus));
    list.add(P("mActionCategory", P::TypeU8, 0, this, &mActionCategory));
    list.add(P("mEnvironment", P::TypeU16, 0, this, &mEnvironment));
    list.add(P("mSynchroFlag", P::TypeU32, 0, this, &mSynchroFlag));
    list.add(P("mSynchroOldFlag", P::TypeU32, 0, this, &mSynchroOldFlag));
    list.add(P("mAllyType", P::TypeU8, 0, this, &mAllyType));
    list.add(P("mTransparency", P::TypeF32, 0, this, &mTransparency));
    pages.pageEnd();

    pages.page("Status");
    list.add(P("mStatus", P::TypeU32, 0, this, &mStatus));
    pages.pageEnd();
    pages.page("MomentFlag");
    // The flag words are listed twice as well: each "Bit" entry points at the same word as the
    // entry before it.
    list.add(P("mMomentFlag", P::TypeU32, 0, this, &mMomentFlag));
    list.add(P("mMomentFlagBit", P::TypeU32, 0, this, &mMomentFlag));
    list.add(P("mMomentOldFlag", P::TypeU32, 0, this, &mMomentOldFlag));
    list.add(P("mMomentOldFlagBit", P::TypeU32, 0, this, &mMomentOldFlag));
    pages.pageEnd();
    pages.page("UCharFlag");
    list.add(P("mUCharFlag0Bit", P::TypeU32, 0, this, &mUCharFlag0));
    list.add(P("mUCharFlag1Bit", P::TypeU32, 0, this, &mUCharFlag1));
    pages.pageEnd();

    pages.page("Culling");
    // These three go through getters and setters instead of a field address, so an edit runs the
    // same code as a call from the game.
    list.add(P("IsCulling", P::TypeBool, 0, this, zePropertyGetter<&U::isCullingFlag>,
               zePropertySetter<&U::setCullingFlag>));
    list.add(P("CullingForceOff", P::TypeBool, 0, this, zePropertyGetter<&U::isCullingForceOff>,
               zePropertySetter<&U::setCullingForceOff>));
    list.add(P("AreaOverForceOff", P::TypeBool, 0, this, zePropertyGetter<&U::isAreaOverForceOff>,
               zePropertySetter<&U::setAreaOverForceOff>));
    pages.pageEnd();
}

void uCharacter::registerCombatPages(ZePropertyList& list) {
    using P = ZeProperty;
    CharacterPages pages(list, this);
    pages.page("Shot");
    list.add(P("mShotReq", P::TypeU8, 0, this, &mShotReq));
    list.add(P("mShotCnt", P::TypeU8, P::FlagArray, this, &mShotCnt[0], kWeaponSlotNum));
    list.add(P("mReloadReq", P::TypeU8, 0, this, &mReloadReq));
    list.add(P("mChargeReq", P::TypeU8, 0, this, &mChargeReq));
    list.add(P("mWepChargeLevel", P::TypeU8, P::FlagArray, this, &mWepChargeLevel[0], kWeaponSlotNum));
    pages.unit("mpLockTarget", &mpLockTarget);
    list.add(P("mLockTargetJntNo", P::TypeS32, 0, this, &mLockTargetJntNo));
    // The two-dimensional table is listed as one flat run, slot after slot. Lock n of slot s is
    // entry s * kMultiLockNum + n.
    pages.unit("mpMultiLockTarget", &mpMultiLockTarget[0][0], 0, kWeaponSlotNum * kMultiLockNum);
    pages.pageEnd();

    pages.page("Life & Energy");
    list.add(P("mLifeMax", P::TypeF32, 0, this, &mLifeMax));
    list.add(P("mLife", P::TypeF32, 0, this, &mLife));
    list.add(P("mOldLife", P::TypeF32, 0, this, &mOldLife));
    list.add(P("mEnergyMax", P::TypeF32, 0, this, &mEnergyMax));
    list.add(P("mEnergy", P::TypeF32, 0, this, &mEnergy));
    list.add(P("mAddEnergy", P::TypeF32, 0, this, &mAddEnergy));
    pages.pageEnd();
    // Stands between two pages and so belongs to neither. It is read-only because the pointer is
    // not meant to be swapped from the list.
    pages.unit("mpCharParam", &mpCharParam, P::FlagReadOnly);

    pages.page("Bit Flag");
    // The same words as on the "UCharFlag" page, listed here under their plain names.
    list.add(P("mUCharFlag0", P::TypeU32, 0, this, &mUCharFlag0));
    list.add(P("mUCharFlag1", P::TypeU32, 0, this, &mUCharFlag1));
    pages.pageEnd();

    pages.page("Damage");
    list.add(P("mDownDir", P::TypeU8, 0, this, &mDownDir));
    list.add(P("mDownTimer", P::TypeF32, 0, this, &mDownTimer));
    list.add(P("mMutekiTimer", P::TypeF32, 0, this, &mMutekiTimer));
    list.add(P("mHitStopTimer", P::TypeF32, 0, this, &mHitStopTimer));
    list.add(P("mHitBackSetTime", P::TypeF32, 0, this, &mHitBackSetTime));
    list.add(P("mHitBackTimer", P::TypeF32, 0, this, &mHitBackTimer));
    list.add(P("mHitBackSpeed", P::TypeF32, 0, this, &mHitBackSpeed));
    pages.vector("mHitBackVec", &mHitBackVec);
    list.add(P("mAbyssType", P::TypeS32, 0, this, &mAbyssType));
    list.add(P("mSmokeTimer", P::TypeF32, 0, this, &mSmokeTimer));
    list.add(P("mExplosionTimer", P::TypeF32, 0, this, &mExplosionTimer));
    list.add(P("mElectricTimer", P::TypeF32, 0, this, &mElectricTimer));
    list.add(P("mAdhesionTimer", P::TypeF32, 0, this, &mAdhesionTimer));
    list.add(P("mDamageRemain", P::TypeF32, 0, this, &mDamageRemain));
    list.add(P("mAttackRemain", P::TypeF32, 0, this, &mAttackRemain));
    list.add(P("mHitInfoRemain", P::TypeF32, 0, this, &mHitInfoRemain));
    pages.unit("mpHitInfoChar", &mpHitInfoChar, P::FlagReadOnly);
    // Opened before "Damage" is closed, so it is nested inside that page. The two page ends below
    // close the inner page first and then the outer one.
    pages.page("Parts Break");
    list.add(P("mIsPartsBreakReq", P::TypeBool, P::FlagArray, this, &mIsPartsBreakReq[0], kPartsNum));
    list.add(P("mIsPartsBreakEnd", P::TypeBool, P::FlagArray, this, &mIsPartsBreakEnd[0], kPartsNum));
    list.add(P("mPartsBreakNo", P::TypeS32, 0, this, &mPartsBreakNo));
    pages.pageEnd();
    pages.pageEnd();
}

void uCharacter::registerPlacePages(ZePropertyList& list) {
    using P = ZeProperty;
    CharacterPages pages(list, this);
    pages.page("Move");
    pages.vector("mOldPos", &mOldPos);
    pages.vector("mSpd", &mSpd);
    pages.vector("mRate", &mRate);
    pages.vector("mMoveVec", &mMoveVec);
    pages.vector("mAdjVec", &mAdjVec);
    list.add(P("mBaseMotSpd", P::TypeF32, 0, this, &mBaseMotSpd));
    list.add(P("mTurnSpeed", P::TypeS16, 0, this, &mTurnSpeed));
    pages.pageEnd();

    pages.page("Target");
    pages.unit("mpTarget", &mpTarget);
    pages.vector("mTargetPos", &mTargetPos);
    pages.vector("mTargetDir", &mTargetDir);
    // One firing position per weapon slot, so it is listed as an array, unlike the single vectors
    // around it.
    pages.vector("mShootFirePos", &mShootFirePos[0], kWeaponSlotNum);
    pages.vector("mShootTargetPos", &mShootTargetPos);
    pages.vector("mShootTargetDir", &mShootTargetDir);
    list.add(P("mElevationAngle", P::TypeF32, 0, this, &mElevationAngle));
    pages.pageEnd();

    pages.page("Area");
    pages.vector("mInitPos", &mInitPos);
    list.add(P("mAreaGroup", P::TypeS8, 0, this, &mAreaGroup));
    list.add(P("mAreaStageNo", P::TypeS8, 0, this, &mAreaStageNo));
    // The two elements are listed as separate entries, with index 1 ahead of index 0.
    list.add(P("mPlayerStageNo[1]", P::TypeS8, 0, this, &mPlayerStageNo[1]));
    list.add(P("mPlayerStageNo[0]", P::TypeS8, 0, this, &mPlayerStageNo[0]));
    list.add(P("mCullingRangeY", P::TypeF32, 0, this, &mCullingRangeY));
    pages.pageEnd();

    pages.page("Weapon");
    pages.unit("mpWp", &mpWp[0], 0, kWeaponSlotNum);
    pages.unit("mpGetReservedWep", &mpGetReservedWep);
    // The same bytes as on page "Shot"; a document carries them once.
    list.add(P("mWepChargeLevel", P::TypeU8, P::FlagArray | P::FlagNoWrite, this, &mWepChargeLevel[0],
               kWeaponSlotNum));
    pages.pageEnd();

    pages.page("RIDE");
    list.add(P("mRideWaitType", P::TypeU16, 0, this, &mRideWaitType));
    pages.unit("mpRideReservedRg", &mpRideReservedRg);
    pages.pageEnd();

    pages.page("OTHER");
    list.add(P("mItemDigCnt", P::TypeS16, 0, this, &mItemDigCnt));
    list.add(P("mHitFlag", P::TypeU32, 0, this, &mHitFlag));
    pages.unit("mpHitParent", &mpHitParent);
    pages.unit("mpGenerator", &mpGenerator);
    list.add(P("mPublicReq", P::TypeU32, 0, this, &mPublicReq));
    list.add(P("mGetItemId", P::TypeS8, 0, this, &mGetItemId));
    pages.pageEnd();
}

void uCharacter::registerWorkPages(ZePropertyList& list) {
    using P = ZeProperty;
    CharacterPages pages(list, this);
    pages.page("Anchor Infomation");
    list.add(P("mAnchorLength", P::TypeF32, 0, this, &mAnchorLength));
    pages.pageEnd();
    pages.page("Real time demo");
    pages.vector("mRtdData", &mRtdData);
    pages.pageEnd();
    // TypeClass entries pass the address of a member object itself, while the TypeClassRef entries
    // made by unit() pass the address of a pointer.
    list.add(P("mJump", P::TypeClass, 0, this, &mJump));
    pages.page("Collision");
    list.add(P("mObjAdj", P::TypeClass, 0, this, &mObjAdj));
    list.add(P("mScrAdj", P::TypeClass, 0, this, &mScrAdj));
    list.add(P("mHit", P::TypeClass, 0, this, &mHit));
    pages.pageEnd();
    list.add(P("mNetUniqueId", P::TypeU32, 0, this, &mNetUniqueId));
    list.add(P("mNetDmgUniqueId", P::TypeU32, 0, this, &mNetDmgUniqueId));

    pages.page("Delete Unit");
    list.add(P("mIsDeleteUnitReq", P::TypeBool, 0, this, &mIsDeleteUnitReq));
    list.add(P("mDeleteUnitRno", P::TypeU8, 0, this, &mDeleteUnitRno));
    pages.pageEnd();
    pages.page("Reset");
    // The reset step is only shown, while the position and the timer of the reset can be edited.
    list.add(P("mResetRno", P::TypeU8, P::FlagReadOnly, this, &mResetRno));
    pages.vector("mResetPos", &mResetPos);
    list.add(P("mResetTimer", P::TypeF32, 0, this, &mResetTimer));
    pages.pageEnd();
}

void uCharacter::registerSeqHitPage(ZePropertyList& list) {
    using P = ZeProperty;
    CharacterPages pages(list, this);
    pages.page("SeqHit");
    static const char* const kSlotName[kSeqHitNum] = {"No.0", "No.1", "No.2", "No.3",
                                                      "No.4", "No.5", "No.6", "No.7"};
    // The in-use flags are written to a document, unlike the slot records below; inside this group
    // the slot names are unique and can be told apart.
    pages.group("IsUse");
    for (u32 i = 0; i < kSeqHitNum; ++i)
        list.add(P(kSlotName[i], P::TypeBool, 0, this, &mSeqHitIsUse[i]));
    pages.groupEnd();
    // The slots' records repeat their names, which a document could not tell apart; they are the frame's
    // work and are never written.
    for (u32 i = 0; i < kSeqHitNum; ++i) {
        pages.group(kSlotName[i]);
        list.add(P("Type", P::TypeU32, P::FlagNoWrite, this, &mSeqHit[i].mType));
        list.add(P("IsOn", P::TypeBool, P::FlagNoWrite, this, &mSeqHit[i].mIsOn));
        list.add(P("HitNo", P::TypeU16, P::FlagNoWrite, this, &mSeqHit[i].mHitNo));
        list.add(P("AttackNo", P::TypeU16, P::FlagNoWrite, this, &mSeqHit[i].mAttackNo));
        pages.groupEnd();
    }
    pages.pageEnd();
    // Added after the page has ended, so it stands on its own beside "SeqHit".
    list.add(P("mItemStatus", P::TypeClass, P::FlagReadOnly, this, &mItemStatus));
}

void uCharacter::registerLookPages(ZePropertyList& list) {
    using P = ZeProperty;
    CharacterPages pages(list, this);
    pages.page("Random");
    // The generator and its seed can be looked at but not edited, so the list cannot disturb a
    // running random sequence.
    pages.unit("mpTinyRandom", &mpTinyRandom, P::FlagReadOnly);
    list.add(P("mKeySeed", P::TypeU32, P::FlagReadOnly, this, &mKeySeed));
    pages.pageEnd();
    pages.page("Cloth");
    pages.unit("mpCloth", &mpCloth, P::FlagReadOnly);
    pages.pageEnd();

    // Places the freeze page between "Cloth" and "Thermo"; the function opens and closes its own
    // page.
    registerFreezePage(list);

    pages.page("Thermo");
    list.add(P("mThermoCurve", P::TypeEaseCurve, 0, this, &mThermoCurve));
    list.add(P("mThermoScale", P::TypeF32, 0, this, &mThermoScale));
    list.add(P("mThermoOffset", P::TypeF32, 0, this, &mThermoOffset));
    list.add(P("mThermoCoreScale", P::TypeF32, 0, this, &mThermoCoreScale));
    pages.pageEnd();

    pages.page("Material Transparency");
    // One opacity byte per material. The constructor starts them at 255.
    list.add(
        P("mMaterialTransparency", P::TypeU8, P::FlagArray, this, &mMaterialTransparency[0], kMaterialNum));
    pages.pageEnd();
    pages.page("Foot");
    pages.pageEnd();
}

void uCharacter::registerFreezePage(ZePropertyList& list) {
    using P = ZeProperty;
    // Shortens the plain float entries; the name and the field must be kept in step by hand.
    const auto real = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };

    list.addPage(this, "Freeze die");
    list.addGroup(this, "Temporary");
    list.addGroupEnd(this);
    list.addGroup(this, "Glass Material Sphere");
    // cFreezeLook::of() copies the sphere fields each time it builds a look, so edits take effect
    // with the next one.
    list.add(P("mSphereCenter", P::TypeVector3, 0, this, &mSphereCenter));
    real("mSphereRadius", &mSphereRadius);
    real("mSphereBandWidth", &mSphereBandWidth);
    list.addGroupEnd(this);
    list.addGroup(this, "Glass Material Info");
    // The first four values are packed into one vector as factor, bias, specular power and
    // environment power, which differs from the order listed here.
    real("mFresnelBias", &mFresnelBias);
    real("mFresnelFactor", &mFresnelFactor);
    real("mSpecularPow", &mSpecularPow);
    real("mEnvmapPower", &mEnvmapPower);
    // cFreezeLook::of() does not read these two; it gets the detail normal's factors from its
    // caller.
    real("mNormalBias", &mNormalBias);
    real("mNormalWrap", &mNormalWrap);
    list.add(P("mFogEnable", P::TypeBool, 0, this, &mFogEnable));
    // Multiplied by the transparency the caller passes when a look is built: 0.5 here and 0.8
    // there draw at 0.4.
    real("mIceTransparency", &mIceTransparency);
    list.add(P("mTransmit", P::TypeVector3, 0, this, &mTransmit));
    list.addGroupEnd(this);
    list.addGroup(this, "Glass Textures");
    // The order must be the set in use, then ice, then carbon, since addTextureProperties()
    // assigns the field names by position. Its parameter is a reference to an array of fixed size,
    // so a wrong number of entries does not compile, but a wrong order does.
    rTexture** const textures[] = {&mpFreezeTexBase, &mpFreezeTexNormal, &mpFreezeTexMask,
                                   &mpIceBase,       &mpIceNormal,       &mpIceMask,
                                   &mpCarbonBase,    &mpCarbonNormal,    &mpCarbonMask};
    cFreezeLook::addTextureProperties(list, this, textures);
    list.addGroupEnd(this);
    real("mFreezeRadius", &mFreezeRadius);
    real("mFreezeTimeMax", &mFreezeTimeMax);
    real("mFreezeTimeNow", &mFreezeTimeNow);
    list.add(P("mIsDieForceCarbon", P::TypeBool, 0, this, &mIsDieForceCarbon));
    list.addPageEnd(this);
}
