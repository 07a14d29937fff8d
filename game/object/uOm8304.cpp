/*
 * Drops or launches objects of one breakable family and splits them into smaller members when they
 * break. User word 0 picks the routine in modeAction, whose steps are kept in mRno3; a landing, a
 * contact or a spent timer can ask for ModeDie, and modeHandler4 carries out the break. There
 * makePieces reads the body's velocities into this object before spawnPiece hands them, or the
 * last hit, to each child for its own modeLaunch. While a physics body drives the object,
 * updateWorldMatrix copies its pose and counts the flight timer. The last four classes supply
 * resources and the break sound.
 */
#include "uOm8304.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cObjAdj.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uCtrlOm.h"

#include <cmath>

namespace {

constexpr uOmInitParam kOm8304InitParam = {1000, 0, 3, 0x17FFF, 5, 5};
// The rows stand in the order of attackIndex: large, medium, piece, small. Moving a row means
// changing that function too.
constexpr cHitParamRecord kAttack[4] = {
    {1000, 2000, 1000, 4, 4, 6.0f, 30, 0, 0, 0x0000020000000005, 0x80000010, 0.0f},
    {300, 800, 500, 2, 2, 6.0f, 30, 0, 0, 0x0000020000000004, 0x10, 0.0f},
    {100, 500, 500, 2, 2, 6.0f, 0, 30, 0, 0x0000020000000004, 0x10, 0.0f},
    {10, 500, 500, 2, 2, 6.0f, 0, 30, 0, 0x0000020000000004, 0x10, 0.0f},
};
constexpr u8 kObjectControl = 3;
constexpr u8 kPieceControl = 5;
constexpr u8 kPieceController = 0x20;
constexpr f32 kOm8304JumpSpeed = -2.5f;
constexpr f32 kThrowSpeed = 20.0f;
constexpr f32 kOm8304SpinStep = 0.17453292f;  // radians per frame step
constexpr f32 kSpinFactor = 150.0f;
constexpr f32 kWeakSpin = 0.1f;
constexpr f32 kRestDistance = 10.0f;
constexpr f32 kDisarmDelay = 30.0f;
constexpr f32 kShortRow = 1.1920929e-7f;

struct Adjuster {
    u8 mType;
    f32 mRadius;
    f32 mOffsetY;
};
constexpr Adjuster kAdjusters[] = {
    {4, 300.0f, 60.0f}, {8, 210.0f, -222.0f}, {9, 109.0f, -213.0f}, {11, 75.0f, -65.0f}};

// Each member's drop effect and landing effect.
u32 dropEffect(u8 type) {
    return type == 4 ? 0x0600006A : type == 8 ? 0x0600006B : type == 9 ? 0x0600006C : 0;
}
u32 landingEffect(u8 type) {
    return type == 4 ? 0x04000074 : type == 8 ? 0x04000075 : type == 9 ? 0x04000076 : 0;
}
// With -1 setAttack still switches nodes but gives them neither a record nor an id.
s32 attackIndex(u8 type) { return type == 4 ? 0 : type == 8 ? 1 : type == 9 ? 2 : type == 11 ? 3 : -1; }

// The sixteen pieces of the large object: four sub-frames of four pieces each.
constexpr ZeVector3 kFrameOffsets[4] = {
    {-103.0f, 484.0f, 0.0f}, {111.0f, 504.0f, 0.0f}, {-194.0f, 253.0f, 0.0f}, {159.0f, 226.0f, 0.0f}};
// In radians: tilts of -10, 9, -6 and 8 degrees about Z, the first frame also being turned half
// round about Y.
constexpr ZeVector3 kFrameAngles[4] = {{0.0f, 3.1415927f, -0.17453294f},
                                       {0.0f, 0.0f, 0.15707964f},
                                       {0.0f, 0.0f, -0.10471976f},
                                       {0.0f, 0.0f, 0.13962634f}};
constexpr ZeVector3 kPieceOffsets[4] = {
    {-90.0f, 0.0f, -105.0f}, {-77.0f, 0.0f, 115.0f}, {128.0f, 0.0f, 105.0f}, {113.0f, 0.0f, -95.0f}};
constexpr ZeVector3 kHalfOffsets[2] = {{0.0f, 81.0f, 0.0f}, {0.0f, -115.0f, 0.0f}};

bool isOfClass(const cUnit* unit, const char* name) {
    const ZeClassInfo* record = ZeClassInfo::findByName(name);
    return unit && record && ZeClassInfo::isKindOf(unit, record);
}

ZeMatrix rotationOnly(const ZeMatrix& m) {
    ZeMatrix r = m;
    r.setRow(3, ZeVector3(), 1.0f);
    return r;
}

bool requestMemberSet(cResMan& set, u32 otherNum, const char* name, const char* bank, const u32* effects,
                      u32 effectNum, const char* const* layouts) {
    char model[64], collision[64];
    std::snprintf(model, sizeof(model), "model\\om\\om8304\\%s", name);
    std::snprintf(collision, sizeof(collision), "collision\\om\\om8304\\%s", name);
    // Twelve bytes hold three ids of four bytes each, which the large object's list fills; a
    // longer list needs a bigger buffer.
    u8 list[12];
    packEffectIds(list, effects, effectNum);
    if (!set.create(otherNum) || !set.setModel(model) || !set.setHit(collision) ||
        !set.setObjAdj(collision) || !set.setSe(bank, 0) ||
        (effectNum && !set.setEffectList(list, effectNum * 4)))
        return false;
    // Slot i holds layout i, the number bindMemberSet later asks for. With otherNum 0 the loop
    // never touches layouts, so that pointer may be null.
    for (u32 i = 0; i < otherNum; ++i) {
        if (!set.setOther(i, &rHavokLinkCollisionLayout::sClassRecord, layouts[i]))
            return false;
    }
    return true;
}

void playMemberSound(uOm8304Base& object, cResMan& set) {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && set.getSound(0))
        sound->playSeAt(set.getSound(0), uOm8304Base::kBreakSound, &object, object.getPos(), &object, 0);
}

}  // namespace

uOm8304Base::uOm8304Base() {
    mUCharFlag0 |= OmShared::kFlag0Bit30;
    setControlStatus(kObjectControl);
}

uOm8304Base::~uOm8304Base() {
    // createBody made this object a contact listener of the body, so the body has to leave the
    // world before the object is gone.
    if (sHavok* havok = sHavok::spInstance)
        havok->removeBody(&mpHavokBody);
}

void uOm8304Base::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "Om8304Base");
    list.add(P("mLinearVelocity", P::TypeVector3, 0, this, &mLinearVelocity));
    list.add(P("mAngularVelocity", P::TypeVector3, 0, this, &mAngularVelocity));
    list.add(P("mDamageVec", P::TypeVector3, 0, this, &mDamageVec));
    list.add(P("mDamagePos", P::TypeVector3, 0, this, &mDamagePos));
    list.add(P("mHavokMoveTimerMax", P::TypeF32, 0, this, &mHavokMoveTimerMax));
    list.add(P("mHavokMoveTimer", P::TypeF32, 0, this, &mHavokMoveTimer));
    list.add(P("mIsHavokMove", P::TypeBool, 0, this, &mIsHavokMove));
    list.add(P("mIsAtck", P::TypeBool, 0, this, &mIsAtck));
    list.add(P("mIsKamaAtck", P::TypeBool, 0, this, &mIsKamaAtck));
    list.addPageEnd(this);
}

bool uOm8304Base::bindMemberSet(cResMan& set, s32 layoutSlot, bool adjustFirst) {
    const bool applied = adjustFirst ? set.applyModel(this) && set.applyObjAdj(this) && set.applyHit(this)
                                     : set.applyModel(this) && set.applyHit(this) && set.applyObjAdj(this);
    if (!applied || !set.applySound(this, 0))
        return false;
    // The large object binds without a layout, so mpLayout stays null and createBody will refuse
    // it.
    if (layoutSlot < 0)
        return true;
    rHavokLinkCollisionLayout* found = OmShared::otherLayout(set, u32(layoutSlot));
    if (!found)
        return false;
    mpLayout = found;
    return true;
}

void uOm8304Base::playBreakSe() {}

// The member's ground check by its size, the smaller objects' one shape part (user word 1), hits asleep
// until it moves, and the jump held off until a drop starts it.
void uOm8304Base::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kOm8304InitParam);
    for (const Adjuster& a : kAdjusters) {
        if (a.mType == mType)
            mScrAdj.setup(a.mRadius, 0.0f, ZeVector3(0.0f, a.mOffsetY, 0.0f), getCollisionMask(), 1);
    }
    const u32 shape = getUserWork(kShapeWord);
    if (mType == TypePiece || mType == TypeSmall) {
        const u32 parts = mType == TypePiece ? 4 : 2;
        // All shapes are hidden before the chosen one is shown; in the other order the loop would
        // hide it again. Shape 2 of a piece leaves only part 2 of the four visible.
        for (u32 part = 0; part < parts; ++part)
            setPartsDisp(part, false);
        setPartsDisp(shape, true);
    }
    mHit.mSleep = true;
    mJump.mRno = cJump::PhaseOff;
    mJump.mSpd = kOm8304JumpSpeed;
    mJump.mGravity = kOm8304JumpSpeed;
}

void uOm8304Base::update() { OmShared::updateModesOnly(*this); }

void uOm8304Base::updateWorldMatrix() {
    if (mIsHavokMove) {
        // Kept from before the body's pose is read, so the difference below is the distance
        // covered in this one update.
        const ZeVector3 before = getPos();
        readBodyTransform();
        mHavokMoveTimer -= om86::gameSpeed();
        // With a limit of 150 the rest test starts once the timer is below 120, so a slow start is
        // not taken for rest. Testing mIsAtck keeps the disarming to a single time.
        if (mType == TypeSmall && mIsAtck && mHavokMoveTimer < mHavokMoveTimerMax - kDisarmDelay &&
            length(getPos() - before) < kRestDistance)
            setAttack(false);
    }
    uOm83XX::updateWorldMatrix();
}

void uOm8304Base::onPhysicsContact(const void* record, u32 /*step*/) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    if (!contact || !(contact->mMeshFlags & 3) || (mType != TypeMedium && mType != TypePiece))
        return;
    // 150 - 8 = 142: contacts are ignored until the flight timer has fallen below that, which
    // gives fresh pieces time to get clear of a surface they start on.
    if (mHavokMoveTimer < mHavokMoveTimerMax - kContactDelay)
        requestAction(ModeDie, 0);
}

// Follows the struck node to its damage record, the attacking node and that node's unit; a gap
// anywhere in the chain leaves the damage as it came in.
s32 uOm8304Base::filterDamageByNode(s32 damage, u32 node, const cHitParam& /*record*/) {
    const cHitTree::Node* own = mHit.getNode(node);
    const cDmgParam* hit = own && own->mType == cHitTree::Node::TypeDamage ? own->getDmgParam() : nullptr;
    const cUnit* attacker = hit && hit->mpAtckNode ? hit->mpAtckNode->mpUnit : nullptr;
    if (!attacker)
        return damage;
    if (isOfClass(attacker, "uGh0A") || isOfClass(attacker, "uShellEffectA0")) {
        mIsKamaAtck = true;
        return s32(mLifeMax);
    }
    return isOfClass(attacker, "uOm8304") ? s32(mLifeMax) : damage;
}

// The object's body from its pose with the scale taken out; while the body moves the object, its
// push-apart and ground checks sleep.
bool uOm8304Base::createBody() {
    sHavok* havok = sHavok::spInstance;
    if (!mpLayout || !havok)
        return false;
    HavokInfo info(ZeVector3(), ZeVector3(1.0f, 1.0f, 1.0f), -1.0f, s32(mCharMaterial), 0, 0.0f, 0.0f, 1.0f,
                   0.1f, 256);
    info.mPosition = getPos();
    ZeMatrix world = getOwnWorldMatrix();
    // Each axis row is brought to length 1, (0, 2, 0) becoming (0, 1, 0), so that the Euler angles
    // come from rotation alone. A row of almost no length is left as it is, since normalizing
    // would divide by nearly zero.
    for (u32 r = 0; r < 3; ++r) {
        const ZeVector3 row = world.row(r);
        if (length(row) >= kShortRow)
            world.setRow(r, normalize(row), 0.0f);
    }
    mpHavokBody = havok->createShapeBodyFromInfo(mpLayout, world.getEulerZXY(), info);
    if (!mpHavokBody)
        return false;
    mObjAdj.mSleep = true;
    mScrAdj.mSleep = true;
    havok->addContactListener(mpHavokBody, this, 1, 0);
    mIsHavokMove = true;
    return true;
}

// Arms (with one fresh hit id) or disarms the member's attack nodes; the smaller objects use the attack
// node of their shape.
void uOm8304Base::setAttack(bool on) {
    const s32 index = attackIndex(mType);
    // One id serves all nodes armed by this call, so the two nodes of the large object count as
    // one attack on a unit. When disarming, the 0 is never written to a node.
    const u32 id = on ? cHitUniqueID::newId() : 0;
    const auto arm = [&](u32 n) {
        cHitTree::Node* node = mHit.getNode(n);
        if (!node)
            return;
        node->mEntry = on;
        if (on && index >= 0) {
            node->setAtckParam(&kAttack[index]);
            node->mUniqueID = id;
        }
    };
    if (mType == TypeLarge) {
        arm(0);
        arm(1);
    } else if (mType == TypeMedium) {
        arm(0);
    } else if (mType == TypePiece || mType == TypeSmall) {
        // Each shape owns a pair of nodes, attack at 2 * shape and damage right after it: shape 3
        // uses 6 here and 7 in setBodyNodes.
        arm(2 * getUserWork(kShapeWord));
    }
    mIsAtck = on;
}

// The damage nodes of the member's body: the smaller objects share one model, and only the damage node of
// their shape's pair (user word 1) is ever entered.
void uOm8304Base::setBodyNodes(bool on) {
    const auto enter = [&](u32 n, bool entry) {
        if (cHitTree::Node* node = mHit.getNode(n); node && node->mType == cHitTree::Node::TypeDamage)
            node->mEntry = entry;
    };
    const u32 shape = getUserWork(kShapeWord);
    switch (mType) {
    case TypeLarge:
        for (u32 n = 2; n <= 4; ++n)
            enter(n, on);
        break;
    case TypeMedium:
        enter(1, on);
        break;
    case TypePiece:
    case TypeSmall: {
        const u32 pairs = mType == TypePiece ? 4 : 2;
        // Every pair is cleared before the own one is set, so for shape 2 of a piece nodes 1, 3, 5
        // and 7 go off and only 5 comes back on.
        for (u32 n = 0; n < pairs; ++n)
            enter(2 * n + 1, false);
        enter(2 * shape + 1, on);
        break;
    }
    default:
        break;
    }
}

void uOm8304Base::modeAction() {
    switch (getUserWork(kVariantWord)) {
    case VariantDrop:
        modeDrop();
        break;
    case VariantThrown:
        modeLaunch(true);
        break;
    case VariantInherit:
        modeLaunch(false);
        break;
    default:
        break;
    }
}

// A dropped object fades in over its start timer, then falls with its attack on; on landing it raises
// dust, and the large one shakes the camera and the pads and stays whole while the others break. A drop
// that never lands breaks after `kDropFrames`.
void uOm8304Base::modeDrop() {
    const f32 step = om86::gameSpeed();
    sVelderEffect* effects = sVelderEffect::getInstance();
    switch (mRno3) {
    case 0:
        // mFTimer0 holds the wait before the fall; its full length is kept in mFTimer1 because the
        // fade needs it while the other counts down.
        mFTimer1 = mFTimer0;
        mRno3 = 1;
        if (const u32 id = dropEffect(mType); id && effects)
            effects->requestEffectKind6(id, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
        break;
    case 1:
        mFTimer0 -= step;
        if (mFTimer0 > 0.0f) {
            // With a wait of 60 and 45 left this gives 1 - 45 / 60 = 0.25. A wait of zero skips
            // this branch and goes straight on to the fall.
            mOmTransparency = mFTimer1 > 0.0f ? 1.0f - mFTimer0 / mFTimer1 : 1.0f;
            break;
        }
        mHit.mSleep = false;
        if (mType != TypeLarge)
            mObjAdj.mSleep = true;
        setAttack(true);
        // No damage node is entered during the fall, so the object takes no hits on its body until
        // it has landed.
        setBodyNodes(false);
        mJump.mFallContinueTimer = 0.0f;
        mJump.mRno = cJump::PhaseFall;
        mFTimer0 = kDropFrames;
        mRno3 = 2;
        mOmTransparency = 1.0f;
        break;
    case 2:
        if (mJump.mRno == cJump::PhaseGround) {
            setAttack(false);
            setBodyNodes(true);
            const ZeVector3 at = getPos();
            const ZeVector3 up(0.0f, 1.0f, 0.0f);
            if (const u32 id = landingEffect(mType); id && effects)
                effects->requestEffectKind4(id, 0, &at, &up, nullptr, 0, 0, 0, kEffectLine);
            if (mType == TypeLarge) {
                requestCamQuakeAt(ZeVector3(0.0f, 20.0f, 0.0f), 16, 1.0f, at, 0, 500.0f);
                requestPadVibAt(0, 30000, 10000, 16, at, 0, 500.0f);
                // No case handles step 3, so the large object simply stands until something else
                // breaks it.
                mRno3 = 3;
            } else {
                requestAction(ModeDie, 0);
            }
            break;
        }
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f)
            requestAction(ModeDie, 0);
        break;
    default:
        break;
    }
}

// A thrown object flies off the damage with its break sound; a piece that takes over its parent's motion
// starts silent, its parent's break having been heard.
void uOm8304Base::modeLaunch(bool thrown) {
    if (mRno3 != 0) {
        // updateWorldMatrix counts this timer down, so at a game speed of 1 the object breaks
        // after 150 frames of flight.
        if (mRno3 == 1 && mHavokMoveTimer <= 0.0f)
            requestAction(ModeDie, 0);
        return;
    }
    sHavok* havok = sHavok::spInstance;
    // createBody succeeds only with a physics world present, so havok needs no test of its own
    // after this.
    if (!createBody()) {
        requestAction(ModeDie, 0);
        return;
    }
    if (thrown) {
        // Straight away from the hit at speed 20: struck at the origin, an object at (0, 0, 50)
        // gets (0, 0, 20).
        const ZeVector3 velocity = normalize(getPos() - mDamagePos) * kThrowSpeed;
        havok->setLinearVelocity(velocity, mpHavokBody);
        ZeQuaternion turn = ZeQuaternion::identity();
        const f32 s = om86::gameSpeed();
        rotateQuatTowards(turn, mDamageVec, velocity, kOm8304SpinStep * s);
        const ZeVector3 e = quatToMatrix(turn).getEulerZXY();
        // The turn takes directions only: a hit other than the sickle's weakens the spin itself.
        const ZeVector3 spin = e + (e * kSpinFactor - e) * s;
        havok->setAngularVelocity(mIsKamaAtck ? spin : spin * kWeakSpin, mpHavokBody);
    } else {
        havok->setLinearVelocity(mLinearVelocity, mpHavokBody);
        havok->setAngularVelocity(mAngularVelocity, mpHavokBody);
    }
    mHit.mSleep = false;
    setAttack(true);
    // Unlike a drop, a flying object can be hit in the air, so its damage nodes are on together
    // with the attack.
    setBodyNodes(true);
    if (thrown) {
        if (mType == TypeLarge)
            requestOwnEffect(0x000000C4);
        playBreakSe();
    }
    mRno3 = 1;
}

void uOm8304Base::modeHandler4() {
    switch (mRno2) {
    case 0:
        breakNow();
        break;
    case 1:
        mFTimer0 -= om86::gameSpeed();
        // Falls from 1 to 0 over 30 frames, 0.5 with 15 left; the clamp keeps the last step from
        // going negative.
        mOmTransparency = std::max(mFTimer0, 0.0f) / kFadeFrames;
        if (mFTimer0 <= 0.0f)
            end();
        break;
    default:
        break;
    }
}

void uOm8304Base::breakNow() {
    setContactsAsleep(true);
    mScrAdj.mSleep = true;
    // The pieces are made before the end because makePieces needs this object's body, matrix and
    // hit. It also clears mIsHavokMove, so the smallest member, which makes none, fades where it
    // is instead of following its body.
    makePieces();
    if (mType == TypeSmall) {
        mFTimer0 = kFadeFrames;
        mFTimer1 = kFadeFrames;
        mRno2 = 1;
        return;
    }
    playBreakSe();
    end();
}

// One smaller object spawned from the set record of `type`; a thrown one takes this one's hit (or an
// upward push from its centre), an inheriting one this one's velocities.
uOm8304Base* uOm8304Base::spawnPiece(u8 type, const ZeVector3& position, const ZeMatrix& rotation,
                                     u32 variant, u32 shape) {
    cObjSetRecord record;
    record.mState = 3;
    record.mControlStatus = kPieceControl;
    record.mHasController = 1;
    record.mControllerType = kPieceController;
    record.mEnabled = 1;
    record.mGroup = GroupObject;
    record.mId = 0x83;
    record.mType = type;
    record.mKind = 0;
    record.mPosition[0] = position.x;
    record.mPosition[1] = position.y;
    record.mPosition[2] = position.z;
    // Slots 0 and 1 match kVariantWord and kShapeWord, which the piece reads back as its user
    // words.
    record.mParam[0] = variant;
    record.mParam[1] = shape;
    uCharacter* unit = nullptr;
    if (!spawnFromSetRecord(record, &unit) || !unit)
        return nullptr;
    unit->setQuat(matrixToQuat(rotation));
    auto* piece = zeCast<uOm8304Base>(unit);
    if (!piece)
        return nullptr;
    if (variant == VariantInherit) {
        piece->mLinearVelocity = mLinearVelocity;
        piece->mAngularVelocity = mAngularVelocity;
    } else {
        const cHit::DmgInfo* hit = mHit.mpDmgInfo;
        // Without a valid hit the parent's own position stands in for the hit point, so modeLaunch
        // sends the pieces outwards from it.
        const bool struck = hit && hit->Flag;
        piece->mDamageVec = struck ? hit->DmgVec : ZeVector3(0.0f, 1.0f, 0.0f);
        piece->mDamagePos = struck ? hit->DmgPos : getPos();
    }
    return piece;
}

// The break: the large object throws four frames of four smaller objects, the medium one makes four and
// each of those two small halves, both keeping its motion; the small ones make nothing. Returns the count.
u32 uOm8304Base::makePieces() {
    // Read before any piece is spawned, since spawnPiece copies these members. Without a body they
    // keep whatever they held before.
    if (sHavok* havok = sHavok::spInstance; havok && mpHavokBody) {
        havok->getLinearVelocity(mLinearVelocity, mpHavokBody);
        havok->getAngularVelocity(mAngularVelocity, mpHavokBody);
    }
    const ZeMatrix m = *getWorldMatrix(-1);
    const ZeMatrix mRotation = rotationOnly(m);
    u32 made = 0;
    switch (mType) {
    case TypeLarge:
        for (u32 k = 0; k < 4; ++k) {
            ZeMatrix frameRotation;
            frameRotation.setRotationXYZ(kFrameAngles[k]);
            // The frame's own tilt is applied first and the parent's rotation after it, which is
            // the order for row vectors.
            frameRotation = frameRotation * mRotation;
            // Two matrices are needed: the one with the position places the pieces, the one
            // without it gives them their rotation.
            ZeMatrix frame = frameRotation;
            frame.setRow(3, transformPoint(kFrameOffsets[k], m), 1.0f);
            for (u32 p = 0; p < 4; ++p) {
                if (spawnPiece(TypePiece, transformPoint(kPieceOffsets[p], frame), frameRotation,
                               VariantThrown, p))
                    ++made;
            }
        }
        break;
    case TypeMedium:
        for (u32 p = 0; p < 4; ++p) {
            // p is both the place and the shape, so each of the four pieces shows its own part.
            // With the object unturned and unscaled at the origin, piece 0 appears at (-90, 0,
            // -105).
            if (spawnPiece(TypePiece, transformPoint(kPieceOffsets[p], m), mRotation, VariantInherit, p))
                ++made;
        }
        break;
    case TypePiece:
        for (u32 p = 0; p < 2; ++p) {
            if (spawnPiece(TypeSmall, transformPoint(kHalfOffsets[p], m), mRotation, VariantInherit, p))
                ++made;
        }
        break;
    default:
        break;
    }
    mIsHavokMove = false;
    return made;
}

uOm8304::uOm8304() { mpResMan = &sResMan; }
uOm8304::~uOm8304() { releaseHeldSet(sResMan); }
bool uOm8304::requestResources() {
    constexpr u32 kEffects[] = {0x0600006A, 0x04000074, 0x000000C4};
    return requestMemberSet(sResMan, 0, "om8304", "OM\\OM_8304\\OM_8304", kEffects, 3, nullptr);
}
bool uOm8304::bindResources() {
    // The set must be held before it is applied. Of the four classes only this one passes true,
    // for push-apart before hit, and -1 for no layout.
    return requestHeldSet(sResMan, requestResources) && bindMemberSet(sResMan, -1, true);
}
void uOm8304::playBreakSe() { playMemberSound(*this, sResMan); }

uOm8308::uOm8308() { mpResMan = &sResMan; }
uOm8308::~uOm8308() { releaseHeldSet(sResMan); }
bool uOm8308::requestResources() {
    constexpr u32 kEffects[] = {0x0600006B, 0x04000075};
    constexpr const char* kLayouts[] = {"tool\\Havok\\LinkCollision\\om8308"};
    return requestMemberSet(sResMan, 1, "om8308", "OM\\OM_8308\\OM_8308", kEffects, 2, kLayouts);
}
bool uOm8308::bindResources() {
    return requestHeldSet(sResMan, requestResources) && bindMemberSet(sResMan, 0, false);
}
void uOm8308::playBreakSe() { playMemberSound(*this, sResMan); }

uOm8309::uOm8309() { mpResMan = &sResMan; }
uOm8309::~uOm8309() { releaseHeldSet(sResMan); }
bool uOm8309::requestResources() {
    constexpr u32 kEffects[] = {0x0600006C, 0x04000076};
    constexpr const char* kLayouts[] = {
        "tool\\Havok\\LinkCollision\\om8309_00", "tool\\Havok\\LinkCollision\\om8309_01",
        "tool\\Havok\\LinkCollision\\om8309_02", "tool\\Havok\\LinkCollision\\om8309_03"};
    return requestMemberSet(sResMan, 4, "om8309", "OM\\OM_8309\\OM_8309", kEffects, 2, kLayouts);
}
bool uOm8309::bindResources() {
    const u32 shape = getUserWork(kShapeWord);
    // Shapes 0 to 2 use their own slot and any other value uses 3, so a stray word such as 7 still
    // stays within the four layouts.
    return requestHeldSet(sResMan, requestResources) &&
           bindMemberSet(sResMan, shape <= 2 ? s32(shape) : 3, false);
}
void uOm8309::playBreakSe() { playMemberSound(*this, sResMan); }

uOm830B::uOm830B() { mpResMan = &sResMan; }
uOm830B::~uOm830B() { releaseHeldSet(sResMan); }
bool uOm830B::requestResources() {
    constexpr const char* kLayouts[] = {"tool\\Havok\\LinkCollision\\om830B_00",
                                        "tool\\Havok\\LinkCollision\\om830B_01"};
    return requestMemberSet(sResMan, 2, "om830B", "OM\\OM_830B\\OM_830B", nullptr, 0, kLayouts);
}
bool uOm830B::bindResources() {
    // Any shape word other than 0 takes the second layout, which keeps the slot within the two
    // requested.
    return requestHeldSet(sResMan, requestResources) &&
           bindMemberSet(sResMan, getUserWork(kShapeWord) ? 1 : 0, false);
}
void uOm830B::playBreakSe() { playMemberSound(*this, sResMan); }
