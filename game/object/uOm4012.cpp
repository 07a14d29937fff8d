/*
 * Turns one broken-off part of a creature into a physics object. mSetPartsNo picks a row of a
 * constant table, and that row decides the joints copied, the parts shown, the layout, the effects
 * and the sounds, so it must be set before bindResources and initRoutine run. Arms and legs become
 * chains of bodies joined by a constraint layout and drive the joints in afterJointUpdate; plates
 * become a single convex body that drives the whole object in modeAction. Death stops the physics
 * first, then dissolves or vanishes the part.
 */
#include "uOm4012.h"

#include "GameShared.h"
#include "OmShared.h"
#include "ZeProperty.h"
#include "rHavokConstraintLayout.h"
#include "rHavokVertexLayout.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

namespace {

constexpr const char* kOm4012Model = "model\\gh\\gh0a\\om4012";
constexpr const char* kOm4012Bank = "GH\\GH_0A00\\GH_0A00";
constexpr const char* kOm4012CommonBank = "GH_COMMON\\GH_COMMON_00\\GH_COMMON_00";
constexpr const char* kConstraintLayouts[4] = {
    "tool\\Havok\\Constraint\\om4012_0", "tool\\Havok\\Constraint\\om4012_1",
    "tool\\Havok\\Constraint\\om4012_2", "tool\\Havok\\Constraint\\om4012_3"};
constexpr const char* kVertexLayouts[2] = {"tool\\Havok\\Vertex\\om4012_0", "tool\\Havok\\Vertex\\om4012_1"};
// Slots 0 to 3 hold constraint layouts and 4 to 5 vertex layouts. bindResources compares against
// this bound to choose the cast, so the table's slots and the load order must agree with it.
constexpr u32 kVertexSlotFirst = 4;
constexpr u32 kOm4012Effects[8] = {0x0700000C, 0x0700000B, 0x0700000D, 0x0700000E,
                                   0x08000016, 0x08000015, 0x08000017, 0x08000018};
constexpr uOmInitParam kOm4012InitParam = {0, 0, 0, 0x4000000, 12, 0};
constexpr u32 kBankSlot = 0;
constexpr u32 kOm4012CommonSlot = 3;
constexpr u8 kOm4012ActionDie = 14;
constexpr u8 kOm4012ActionVanish = 15;
constexpr u32 kOm4012EffectAttached = 0x20000000;
constexpr u32 kOm4012BreakEffectFrames = 90;
constexpr f32 kPlateMass = 25.0f;
constexpr f32 kOm4012KnockRadius = 300.0f;
constexpr s32 kKnockSound = 76;

struct Om4012Piece {
    u8 mPart;
    u8 mCreatureJoint;
};

/// What a part type copies from the creature and how it breaks.
struct PartType {
    Om4012Piece mPieces[uOm4012::kSlotNum];
    u8 mPieceNum;
    u8 mGroup;
    u8 mLayoutSlot;  // other slot: 0-3 constraint layouts, 4-5 vertex layouts
    u32 mBreakEffect;
    u8 mBreakJoint;
    ZeVector3 mBreakDir;
    u32 mDieEffect;  // 0: none
    s32 mDieSound;
    u32 mEndEffect;
    s32 mEndSound;
};

// Each leg segment takes two neighbouring creature joints, but the segments of one side share the
// same two model parts. For k = 2 on the right that is joints 45 and 46 onto parts 10 and 11; on
// the left it is joints 37 and 38 onto parts 8 and 9.
constexpr PartType legType(u32 k, bool isRight) {
    const u8 part = isRight ? 10 : 8;
    const u8 joint = u8((isRight ? 41 : 33) + 2 * k);
    return {{{part, joint}, {u8(part + 1), u8(joint + 1)}, {}, {}},
            2,
            u8(isRight ? 5 : 4),
            u8(isRight ? 2 : 3),
            0x2C,
            part,
            ZeVector3(isRight ? 1.0f : -1.0f, 0.0f, 0.0f),
            isRight ? 0x0700000Eu : 0x0700000Du,
            24,
            isRight ? 0x08000018u : 0x08000017u,
            25};
}

// One row per part type: the two arms, the eight leg segments (left legs, then right) and the two plates.
constexpr PartType kOm4012Types[uOm4012::kPartTypeNum] = {
    {{{4, 9}, {5, 10}, {6, 11}, {7, 12}},
     4,
     1,
     1,
     0x77,
     4,
     ZeVector3(0.0f, 1.0f, 0.0f),
     0x0700000C,
     28,
     0x08000016,
     29},
    {{{0, 4}, {1, 5}, {2, 6}, {3, 7}},
     4,
     0,
     0,
     0x77,
     0,
     ZeVector3(0.0f, 1.0f, 0.0f),
     0x0700000B,
     28,
     0x08000015,
     29},
    legType(0, false),
    legType(1, false),
    legType(2, false),
    legType(3, false),
    legType(0, true),
    legType(1, true),
    legType(2, true),
    legType(3, true),
    {{{13, 50}, {}, {}, {}}, 1, 3, 4, 0x2C, 13, ZeVector3(0.0f, 0.0f, -1.0f), 0, 0, 0, 0},
    {{{12, 49}, {}, {}, {}}, 1, 2, 5, 0x2C, 12, ZeVector3(0.0f, 0.0f, -1.0f), 0, 0, 0, 0},
};

/// Each display group's first part and count: the parts one part type shows.
constexpr u8 kGroupParts[uOm4012::kGroupNum][2] = {{0, 4}, {4, 4}, {12, 1}, {13, 1}, {8, 2}, {10, 2}};

}  // namespace

uOm4012::uOm4012() {
    mpResMan = &sResMan;
    for (ZeQuaternion& q : mJntQuat)
        q = ZeQuaternion::identity();
}

uOm4012::~uOm4012() {
    // The bodies go before the set is released, while the layouts they were built from are still
    // held.
    removeBodies();
    releaseHeldSet(sResMan);
}

bool uOm4012::requestResources() {
    constexpr auto list = packEffectIds(kOm4012Effects);
    // Room for six other resources: four constraint layouts, then two vertex layouts. The first
    // failure stops the loading and is passed on to the caller.
    if (!sResMan.create(kVertexSlotFirst + 2) || !sResMan.setModel(kOm4012Model) ||
        !sResMan.setEffectList(list.data(), list.size()) || !sResMan.setSe(kOm4012Bank, kBankSlot) ||
        !sResMan.setSe(kOm4012CommonBank, kOm4012CommonSlot))
        return false;
    for (u32 i = 0; i < 4; ++i) {
        if (!sResMan.setOther(i, &rHavokConstraintLayout::sClassRecord, kConstraintLayouts[i]))
            return false;
    }
    for (u32 i = 0; i < 2; ++i) {
        if (!sResMan.setOther(kVertexSlotFirst + i, &rHavokVertexLayout::sClassRecord, kVertexLayouts[i]))
            return false;
    }
    return true;
}

void uOm4012::releaseResources() { sResMan.release(); }

bool uOm4012::bindResources() {
    if (!requestHeldSet(sResMan, requestResources) || !sResMan.applyModel(this) ||
        !sResMan.applySound(this, kBankSlot) || !sResMan.applySound(this, kOm4012CommonSlot))
        return false;
    // An unknown type has no table row and so no layout. Binding still succeeds, and initRoutine
    // then kills the object.
    if (!isKnownType())
        return true;
    const u32 slot = kOm4012Types[mSetPartsNo].mLayoutSlot;
    cResource* layout = nullptr;
    if (slot >= kVertexSlotFirst) {
        if (!sResMan.getOtherHavokVertexLayout(slot, &layout) || !layout)
            return false;
        mpVertexLayout = static_cast<rHavokVertexLayout*>(layout);
        return true;
    }
    if (!sResMan.getOtherHavokConstraintLayout(slot, &layout) || !layout)
        return false;
    mpConstraintLayout = static_cast<rHavokConstraintLayout*>(layout);
    return true;
}

void uOm4012::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "OM4012 JOINT", 0);
    list.add(P("mJntQuat", P::TypeQuaternion, P::FlagArray, this, mJntQuat, kSlotNum));
    list.add(P("mJntSpd", P::TypeVector3, P::FlagArray, this, mJntSpd, kSlotNum));
    list.add(P("mJntOld", P::TypeVector3, P::FlagArray, this, mJntOld, kSlotNum));
    list.add(P("mJntRno", P::TypeU8, P::FlagArray, this, mJntRno, kSlotNum));
    list.add(P("mSetPartsNo", P::TypeS8, 0, this, &mSetPartsNo));
    list.add(P("mSetGroundSe", P::TypeBool, 0, this, &mSetGroundSe));
    list.addGroupEnd(this);
}

// Copies the pose of the creature's joints onto this model's parts and gives each piece a slot.
// The caller must have checked the type, because the table is indexed at once. On failure the
// pieces already taken keep their slots.
bool uOm4012::takePieces(const uModel& creature) {
    const PartType& type = kOm4012Types[mSetPartsNo];
    for (u32 p = 0; p < type.mPieceNum; ++p) {
        const Om4012Piece& piece = type.mPieces[p];
        u32 slot = 0;
        // The first free slot is taken; initRoutine frees them all beforehand, so an arm fills
        // four slots and a plate one.
        while (slot < kSlotNum && mSlotPart[slot] != kFreeSlot)
            ++slot;
        Joint* joint = getJoint(piece.mPart);
        if (slot == kSlotNum || !joint || !creature.getJoint(piece.mCreatureJoint))
            return false;
        creature.getJointMatrix(joint->mWorldMat, piece.mCreatureJoint);
        // The creature joint's rotation as the local one; the piece keeps its own offset.
        joint->mQuat = creature.getJoint(piece.mCreatureJoint)->mQuat;
        mJntOld[slot] = joint->mWorldMat.translation();
        mSlotPart[slot] = piece.mPart;
        mJntRno[slot] = 0;
        // A plate's body is built from the object's own position and angle, so the object itself
        // is moved to the piece here.
        if (isPlate()) {
            setPos(mJntOld[slot]);
            setQuat(joint->mQuat);
        }
    }
    return true;
}

void uOm4012::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kOm4012InitParam);
    // The six groups cover all 14 parts, so everything is hidden first and only the group of this
    // type is shown again below.
    for (u32 group = 0; group < kGroupNum; ++group) {
        for (u32 i = 0; i < kGroupParts[group][1]; ++i)
            setPartsDisp(kGroupParts[group][0] + i, false);
    }
    // Must run before takePieces, which searches for slots marked free.
    for (u32 slot = 0; slot < kSlotNum; ++slot) {
        mJntQuat[slot] = ZeQuaternion::identity();
        mJntSpd[slot] = ZeVector3();
        mJntOld[slot] = ZeVector3();
        mJntRno[slot] = 1;
        mSlotPart[slot] = kFreeSlot;
    }
    const auto* creature = zeCast<uModel>(static_cast<cUnit*>(mpGenerator));
    // Left before the table is read, since the type would be an index outside it.
    if (!isKnownType()) {
        kill();
        return;
    }
    // A failed piece ends the object, but its bodies and break effect still come this frame.
    const PartType& type = kOm4012Types[mSetPartsNo];
    if (creature && takePieces(*creature)) {
        for (u32 i = 0; i < kGroupParts[type.mGroup][1]; ++i)
            setPartsDisp(kGroupParts[type.mGroup][0] + i, true);
    } else {
        kill();
    }
    // Comes after takePieces, which has put a plate at the place its body starts from.
    buildBodies();
    requestJointEffect(nullptr, type.mBreakEffect, type.mBreakJoint, 0, kOm4012BreakEffectFrames,
                       type.mBreakDir, nullptr);
}

void uOm4012::buildBodies() {
    sHavok* havok = sHavok::spInstance;
    if (!havok)
        return;
    if (!isPlate()) {
        // A layout of more entries than the piece holds bodies would be built past them.
        if (!mpConstraintLayout || mpConstraintLayout->getInfoNum() > kBodyNum ||
            !havok->createJointBodies(this, mpConstraintLayout, mpBody))
            return;
        // Only the first body of the chain is given a speed here, twice the object's.
        havok->setLinearVelocity(mSpd * 2.0f, mpBody[0]);
        // Set only once the bodies exist; modeAction and afterJointUpdate rely on it before they
        // read them.
        mIsPhysicsOn = true;
        return;
    }
    if (!mpVertexLayout)
        return;
    mpHavokBody = havok->createConvexBody(s32(mCharMaterial), mpVertexLayout, kPlateMass, getPos(),
                                          getAngle(), 0, 0.1f, 0.05f, 0.5f, 0.4f);
    if (!mpHavokBody)
        return;
    // The unscaled speed serves as the spin, so it must be used before the next line overwrites
    // it. With mSpd (4, 3, 2) the plate spins at (4, 3, 2) and moves at (2, 12, 1), mostly upward.
    havok->setAngularVelocity(mSpd, mpHavokBody);
    mSpd = ZeVector3(mSpd.x * 0.5f, mSpd.y * 4.0f, mSpd.z * 0.5f);
    havok->setLinearVelocity(mSpd, mpHavokBody);
    mIsPhysicsOn = true;
}

void uOm4012::removeBodies() { OmShared::removeBodies(mpBody); }

void uOm4012::update() {
    applyActionRequest();
    runMode();
}

void uOm4012::modeAction() {
    // Plates only: the body's transform is read back for the object as a whole. Chains are handled
    // per joint in afterJointUpdate.
    if (isPlate() && mIsPhysicsOn && mpHavokBody)
        readBodyTransform();
}

// The death: its first frame removes the bodies, stills the part and goes on to the dissolve
// (`kOm4012ActionDie`); a request for `kOm4012ActionVanish` vanishes it instead.
void uOm4012::modeHandler4() {
    switch (mRno2) {
    case 0:
        if (mRno3 == 0) {
            removeBodies();
            // With this off, neither modeAction nor afterJointUpdate reads a body any more, so the
            // part keeps its last pose while it dissolves.
            mIsPhysicsOn = false;
            mSpd = ZeVector3();
            setDieState();
        }
        break;
    case kOm4012ActionDie:
        actDie(15.0f, 1300.0f, 0.0f, 2.0f);
        break;
    case kOm4012ActionVanish:
        actVanish();
        break;
    default:
        break;
    }
}

void uOm4012::afterJointUpdate() {
    // The constraint layout tells which joints the bodies drive, so without it, as with a plate,
    // nothing is applied.
    if (mIsPhysicsOn && mpBody[0] && mpConstraintLayout)
        applyBodiesToJoints(mpConstraintLayout, mpBody);
}

void uOm4012::afterTransform() {
    // Arms only, and only until the first contact.
    if (mSetGroundSe || (mSetPartsNo != 0 && mSetPartsNo != 1))
        return;
    // Part 6 or part 2 is the third of the four pieces in its arm, and its position alone is
    // tested against the ground.
    const Joint* joint = getJoint(mSetPartsNo == 0 ? 6 : 2);
    if (!joint)
        return;
    const ZeVector3 at = joint->mWorldMat.translation();
    if (!OmShared::touchesGround(at, kOm4012KnockRadius))
        return;
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kOm4012Bank, kKnockSound, this, at, this, 0);
    // Set even when there is no sound object, so the ground test stops after the first contact in
    // either case.
    mSetGroundSe = true;
}

void uOm4012::onDieStart() {
    // The plates' rows have 0 here, so they leave before the sound as well and start their death
    // silently.
    if (!isKnownType() || !kOm4012Types[mSetPartsNo].mDieEffect)
        return;
    const PartType& type = kOm4012Types[mSetPartsNo];
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind7(type.mDieEffect, this, kOm4012EffectAttached, kEffectLine);
    // The effect does not depend on this test; a missing common sound bank silences the part but
    // leaves the effect.
    if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(kOm4012CommonSlot))
        sound->playSeAt(sResMan.getSound(kOm4012CommonSlot), type.mDieSound, this, getPos(), this, 0);
}

void uOm4012::onDieBody(const ZeVector3* /*direction*/) {
    // Works like onDieStart but with the end effect and end sound of the row: an arm plays 28 at
    // the start and 29 here, a leg 24 and 25. The direction passed in is not used.
    if (!isKnownType() || !kOm4012Types[mSetPartsNo].mEndEffect)
        return;
    const PartType& type = kOm4012Types[mSetPartsNo];
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind8(type.mEndEffect, this, nullptr, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(kOm4012CommonSlot))
        sound->playSeAt(sResMan.getSound(kOm4012CommonSlot), type.mEndSound, this, getPos(), this, 0);
}
