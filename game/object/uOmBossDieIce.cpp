/*
 * Turns a creature's remains into separate physics bodies that scatter, lie still for a time, fade
 * and end. Each concrete class loads a model with one collision layout per piece, and most then
 * hide the parts their masks mark as lost. modeAction makes bodies for the pieces still shown and
 * later moves the joints with them; updateWorldMatrix turns those poses back into local ones. One
 * index serves as piece, joint and model part number. A killing hit must be given through
 * setDamage before the first modeAction step, the only one that reads it.
 */
#include "uOmBossDieIce.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeProperty.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderMain.h"

#include <cmath>

namespace {

constexpr uOmInitParam kOmBossDieIceInitParam = {0, 0, 0, 0x4017FFF, 8, 0};
constexpr u8 kOmBossDieIceDrawPassBit2 = 0x4;
constexpr u32 kOmBossDieIceBodyFilter = 256;
constexpr u32 kFadeHiddenParts = 6;

/// Every part of `parts` hidden when `bit` of `mask` is clear.
void hideUnlessIntact(uModel& model, u32 mask, u32 bit, std::initializer_list<u32> parts) {
    // A set bit leaves the parts as they are; it does not show them again. With mask 1, bit 0
    // keeps its parts and bit 1 hides its own.
    if (mask & (1u << bit))
        return;
    for (u32 part : parts)
        model.setPartsDisp(part, false);
}

constexpr const char* kModel4009 = "model\\gh\\gh1A\\Om4009";
constexpr const char* kModel4020 = "model\\gh\\gh10\\om4020";
constexpr const char* kModel4022 = "model\\gh\\gh0A\\om4022";
constexpr const char* kModel4023 = "model\\gh\\gh15\\om4023";
constexpr const char* kModel4024 = "model\\gh\\gh08\\om4024";
constexpr const char* kModel4025 = "model\\gh\\gh13\\Om4025";
// The number is padded to two digits: 3 gives Om4009_03.
constexpr const char* kLayouts4009 = "tool\\Havok\\LinkCollision\\Om4009_%02d";
constexpr const char* kLayouts4020 = "tool\\Havok\\LinkCollision\\om4020_%02d";
constexpr const char* kLayouts4022 = "tool\\Havok\\LinkCollision\\om4022_%02d";
constexpr const char* kLayouts4023 = "tool\\Havok\\LinkCollision\\om4023_%02d";
constexpr const char* kLayouts4024 = "tool\\Havok\\LinkCollision\\om4024_%02d";
constexpr const char* kLayouts4025 = "tool\\Havok\\LinkCollision\\Om4025_%02d";

}  // namespace

uOmBossDieIce::uOmBossDieIce() = default;

void uOmBossDieIce::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "uOmBossDieIce");
    list.add(P("mHavokPartsNum", P::TypeU32, 0, this, &mHavokPartsNum));
    list.add(P("mHavokMove", P::TypeBool, 0, this, &mHavokMove));
    list.add(P("mIsDamageSet", P::TypeBool, 0, this, &mIsDamageSet));
    list.add(P("mDamagePos", P::TypeVector3, 0, this, &mDamagePos));
    list.add(P("mDamageVec", P::TypeVector3, 0, this, &mDamageVec));
    list.addPageEnd(this);
}

// Stores the hit for breakPiece. Without this call the bodies are made but given no starting
// velocity or spin.
void uOmBossDieIce::setDamage(const ZeVector3& point, const ZeVector3& direction) {
    mIsDamageSet = true;
    mDamagePos = point;
    mDamageVec = direction;
}

void uOmBossDieIce::removeBodies() {
    sHavok* havok = sHavok::spInstance;
    for (u32 i = 0; i < mHavokPartsNum; ++i) {
        // The slot is cleared even when there is no physics system, so a second call finds nothing
        // to remove.
        cPhysicsBody* body = getPartBody(i);
        if (!body)
            continue;
        if (havok)
            havok->removeBody(&body);
        setPartBody(i, nullptr);
    }
}

// Hidden parts fail this test, so a part lost before death gets no body and is not moved.
bool uOmBossDieIce::isLivePiece(u32 index) const { return getJoint(index) && isPartsDisp(index); }

bool uOmBossDieIce::requestPieceSet(cResMan& set, const char* model, const char* pattern, u32 count) {
    return set.create(count) && set.setModel(model) && OmShared::setLayouts(set, 0, count, pattern);
}

bool uOmBossDieIce::bindPieceSet(cResMan& set, bool (*request)()) {
    if (!requestHeldSet(set, request) || !set.applyModel(this))
        return false;
    // One missing layout fails the whole bind, so breakPiece does not start with only some of the
    // pieces supplied.
    for (u32 i = 0; i < mHavokPartsNum; ++i) {
        const rHavokLinkCollisionLayout* layout = OmShared::otherLayout(set, i);
        if (!layout)
            return false;
        setPartLayout(i, layout);
    }
    return true;
}

void uOmBossDieIce::releasePieceSet(cResMan& set) {
    // The bodies were made from layouts held by the set, so they go before the set is released.
    removeBodies();
    releaseHeldSet(set);
}

// Derived classes call this first and hide their lost parts afterwards.
void uOmBossDieIce::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kOmBossDieIceInitParam);
    mDrawPassReq &= u8(~kOmBossDieIceDrawPassBit2);
    // A fade of no time: the dissolve is complete at once and the finished look shows.
    startDieFade(0.0f, 0.0f);
    updateDieFade();
}

void uOmBossDieIce::update() {
    // uOm::update is not called; these two steps take its place. The radar bit is set again on
    // each update.
    applyActionRequest();
    runMode();
    mMomentFlag |= MomentRadarHide;
}

// One part of the remains as a body at its joint's pose; after a killing hit it flies away from the
// damage point (along the hit where it sits on it) and spins toward its flight.
void uOmBossDieIce::breakPiece(u32 index, const HavokInfo& info) {
    sHavok* havok = sHavok::spInstance;
    const rHavokLinkCollisionLayout* layout = getPartLayout(index);
    if (!havok || !layout || !isLivePiece(index))
        return;
    ZeMatrix& world = getJoint(index)->mWorldMat;
    // The rows are brought to unit length so that the angles read below come from a pure rotation.
    // This changes the joint's own matrix, since world is a reference.
    OmShared::normaliseRows(world);
    // info is shared by all the pieces, so the position goes into a copy.
    HavokInfo at = info;
    at.mPosition = world.translation();
    cPhysicsBody* body = havok->createShapeBodyFromInfo(layout, world.getEulerZXY(), at);
    if (!body)
        return;
    if (mIsDamageSet) {
        // Dividing by the length gives each piece the same speed at any distance: an offset of (3,
        // 0, 4) has length 5 and yields 0.6 and 0.8 of the break speed. If the hit vector used
        // instead is also zero, the velocity is zero and nothing is divided by 0.
        ZeVector3 d = at.mPosition - mDamagePos;
        if (length(d) < kTiny)
            d = mDamageVec;
        const f32 len = length(d);
        const ZeVector3 v = len > 0.0f ? d * (getBreakSpeed() / len) : ZeVector3();
        havok->setLinearVelocity(v, body);
        // The turn starts from no rotation and goes from the hit direction toward the flight, with
        // a limit scaled by the frame step. The last line blends from e to e * kSpinFactor by f:
        // at f = 1 the spin is e * kSpinFactor, at 0.5 it is halfway.
        const f32 f = sVelderMain::getStepDelta();
        ZeQuaternion spin = ZeQuaternion::identity();
        rotateQuatTowards(spin, mDamageVec, v, kSpinLimit * f);
        const ZeVector3 e = quatToMatrix(spin).getEulerZXY();
        havok->setAngularVelocity(e + (e * kSpinFactor - e) * f, body);
    }
    // Stored only once the body exists, so an empty slot means the piece has none and followBodies
    // skips it.
    setPartBody(index, body);
}

void uOmBossDieIce::followBodies() {
    sHavok* havok = sHavok::spInstance;
    if (!havok)
        return;
    for (u32 i = 0; i < mHavokPartsNum; ++i) {
        cPhysicsBody* body = getPartBody(i);
        if (body && isLivePiece(i))
            OmShared::followBody(*this, i, body);
    }
}

// The first frame makes the remains' bodies, flying apart from the killing hit; they lie for the rest
// time, fade over `kFadeFrames`, lose their parts and end a frame later.
void uOmBossDieIce::modeAction() {
    const f32 step = sVelderMain::getStepDelta();
    switch (mRno3) {
    case 0: {
        const HavokInfo info(ZeVector3(), ZeVector3(1.0f, 1.0f, 1.0f), -1.0f, s32(mCharMaterial), 0, 0.0f,
                             0.0f, 1.0f, 0.1f, kOmBossDieIceBodyFilter);
        for (u32 i = 0; i < mHavokPartsNum; ++i)
            breakPiece(i, info);
        // From here on updateWorldMatrix takes the joints' poses from the bodies.
        mHavokMove = true;
        mFTimer0 = getRestTime();
        mRno3 = 1;
        break;
    }
    case 1:
        // With a rest time of 2 and a step of 1, two calls follow the bodies and the third starts
        // the fade. A timer that passes below zero ends the rest just the same.
        if (mFTimer0 > 0.0f) {
            mFTimer0 -= step;
            followBodies();
        } else {
            mFTimer0 = mFTimer1 = kFadeFrames;
            mRno3 = 2;
        }
        break;
    case 2:
        if (mFTimer0 > 0.0f) {
            // Nothing else in this case lowers mFTimer0, so the fade ends only because fadeStep
            // runs it down. The bodies are still followed, so pieces can go on moving while they
            // fade.
            OmShared::fadeStep(*this, step);
            followBodies();
        } else {
            for (u32 part = 0; part < kFadeHiddenParts; ++part)
                setPartsDisp(part, false);
            mRno3 = 3;
        }
        break;
    default:
        end();
        break;
    }
}

void uOmBossDieIce::updateWorldMatrix() {
    // This must come before the base call, which works from the local poses; otherwise the bodies'
    // movement would be lost. localiseJoints does not test for a missing joint, so the isLivePiece
    // filter is what keeps it from a null pointer.
    if (mHavokMove)
        localiseJoints(mHavokPartsNum, [&](u32 i) { return isLivePiece(i); });
    uOm40XX::updateWorldMatrix();
}

uOm4009::uOm4009() {
    mpResMan = &sResMan;
    mGITK = kClassId;
    mIsDieForceCarbon = true;
}

// The set is a static of this class, so the release is made here and not in the shared base.
uOm4009::~uOm4009() { releasePieceSet(sResMan); }

bool uOm4009::requestResources() { return requestPieceSet(sResMan, kModel4009, kLayouts4009, kPieceNum); }

void uOm4009::releaseResources() { sResMan.release(); }

bool uOm4009::bindResources() { return bindPieceSet(sResMan, requestResources); }

uOm4020::uOm4020() {
    mpResMan = &sResMan;
    mGITK = kClassId;
}

uOm4020::~uOm4020() { releasePieceSet(sResMan); }

bool uOm4020::requestResources() { return requestPieceSet(sResMan, kModel4020, kLayouts4020, kPieceNum); }

void uOm4020::releaseResources() { sResMan.release(); }

bool uOm4020::bindResources() { return bindPieceSet(sResMan, requestResources); }

uOm4022::uOm4022() {
    mpResMan = &sResMan;
    mGITK = kClassId;
}

uOm4022::~uOm4022() { releasePieceSet(sResMan); }

bool uOm4022::requestResources() { return requestPieceSet(sResMan, kModel4022, kLayouts4022, kPieceNum); }

void uOm4022::releaseResources() { sResMan.release(); }

bool uOm4022::bindResources() { return bindPieceSet(sResMan, requestResources); }

void uOm4022::initRoutine() {
    uOmBossDieIce::initRoutine();
    hideUnlessIntact(*this, mIntactMask, 0, {59, 60, 61, 62, 63, 64});
    hideUnlessIntact(*this, mIntactMask, 1, {53, 54, 55, 56, 57, 58});
    // Each bit owns two neighbouring parts: bit 2 has 28 and 29, bit 9 has 42 and 43.
    for (u32 bit = 2; bit <= 9; ++bit)
        hideUnlessIntact(*this, mIntactMask, bit, {24 + 2 * bit, 25 + 2 * bit});
}

uOm4023::uOm4023() {
    mpResMan = &sResMan;
    mGITK = kClassId;
}

uOm4023::~uOm4023() { releasePieceSet(sResMan); }

bool uOm4023::requestResources() { return requestPieceSet(sResMan, kModel4023, kLayouts4023, kPieceNum); }

void uOm4023::releaseResources() { sResMan.release(); }

bool uOm4023::bindResources() { return bindPieceSet(sResMan, requestResources); }

void uOm4023::initRoutine() {
    uOmBossDieIce::initRoutine();
    // Here bit and part number are equal: a clear bit 3 hides part 3.
    for (u32 bit = 0; bit <= 4; ++bit)
        hideUnlessIntact(*this, mIntactMask, bit, {bit});
}

uOm4024::uOm4024() {
    mpResMan = &sResMan;
    mGITK = kClassId;
}

uOm4024::~uOm4024() { releasePieceSet(sResMan); }

bool uOm4024::requestResources() { return requestPieceSet(sResMan, kModel4024, kLayouts4024, kPieceNum); }

void uOm4024::releaseResources() { sResMan.release(); }

bool uOm4024::bindResources() { return bindPieceSet(sResMan, requestResources); }

void uOm4024::initRoutine() {
    uOmBossDieIce::initRoutine();
    // Two masks of 21 bits cover pairs of parts: for the same k, mask A governs part maskPart(k)
    // and mask B the part after it.
    for (u32 k = 0; k < 21; ++k) {
        hideUnlessIntact(*this, mIntactMaskA, k, {maskPart(k)});
        hideUnlessIntact(*this, mIntactMaskB, k, {maskPart(k) + 1});
    }
    mUCharFlag0 |= Flag0NoCull;
    mUCharFlag1 |= Flag1AreaOverForceOff;
}

// Because the id is shared, code that reads mGITK cannot tell this class from uOm4009.
uOm4025::uOm4025() {
    mpResMan = &sResMan;
    // The generator creature's remains' id, as this class has always stored it.
    mGITK = uOm4009::kClassId;
    mIsDieForceCarbon = true;
}

uOm4025::~uOm4025() { releasePieceSet(sResMan); }

bool uOm4025::requestResources() { return requestPieceSet(sResMan, kModel4025, kLayouts4025, kPieceNum); }

void uOm4025::releaseResources() { sResMan.release(); }

bool uOm4025::bindResources() { return bindPieceSet(sResMan, requestResources); }

void uOm4025::initRoutine() {
    uOmBossDieIce::initRoutine();
    // Parts 8 to 27 are dealt out in fours, one to each of bits 0 to 3, but bits 1 and 2 are
    // swapped against the part order: bit 1 starts at part 10 and bit 2 at part 9.
    hideUnlessIntact(*this, mIntactMask, 0, {8, 12, 16, 20, 24});
    hideUnlessIntact(*this, mIntactMask, 1, {10, 14, 18, 22, 26});
    hideUnlessIntact(*this, mIntactMask, 2, {9, 13, 17, 21, 25});
    hideUnlessIntact(*this, mIntactMask, 3, {11, 15, 19, 23, 27});
    // One part for each bit: bit 4 has part 41 and bit 7 has part 44.
    for (u32 bit = 4; bit <= 7; ++bit)
        hideUnlessIntact(*this, mIntactMask, bit, {37 + bit});
}
