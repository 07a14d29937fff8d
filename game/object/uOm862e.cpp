/*
 * Runs a rock that breaks in generations: the whole rock (kind 0) waits, falls and breaks into
 * medium rocks, these into small ones, and these into fragments that make nothing. User word 2
 * steers each unit: its low byte picks a row of the kind table, its high bits change timers,
 * effects and pieces. `initRoutine` reads that word, `update` watches the triggers, `modeAction`
 * runs `mFTimer0` down, and `modeHandler4` spawns the next generation through `spawnPiece`, whose
 * units go through the same steps. Three classes share this code and differ mainly in the resource
 * set they hold, which is why the set is passed by reference.
 */
#include "uOm862e.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "cResMan.h"
#include "cTrans.h"
#include "cTransTexture.h"
#include "rHavokLinkCollisionLayout.h"
#include "rTexture.h"
#include "sHavok.h"
#include "sShaderNames.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

OM86_MEMBER_DEFINE(862e, uOm86XX)
OM86_MEMBER_DEFINE(8633, uOm862e)
OM86_MEMBER_DEFINE(8634, uOm862e)
cResMan uOm862e::sResMan;
// Each piece class has its own static set that hides the base's. Inside `uOm862e` methods the
// plain name `sResMan` still means the rock's set, even when the object is a piece.
cResMan uOm8633::sResMan;
cResMan uOm8634::sResMan;

const cHitParamRecord uOm862e::kAttack = {350, 2000, 1000, 4, 10, 5.0f, 20, 0, 0, 0x21, 16, 0.0f};

namespace {

constexpr uOmInitParam kOm862eParam = {150, 0, 1, 0x00017FFF, 15, 5};
// Slots 0 to 5 hold the six layouts, 6 the texture and 7 the material sound, so a further layout
// would move both later slots and raise this count.
constexpr u32 kOm862eOtherNum = 8;
constexpr u32 kTextureSlot = 6;
constexpr u32 kOm862eMaterialSlot = 7;
constexpr u32 kOm862eMaterialTable = 15;
constexpr u32 kOm862eStartEffect = 0x0500010D;
constexpr u32 kWholeBreakEffect = 0x0500010B;
constexpr u32 kMediumBreakEffect = 0x0500010C;
constexpr u32 kQuietImpactEffect = 0x040000C2;
// Body angles are in radians while `spawnPiece` takes degrees.
constexpr f32 kOm862eRadToDeg = 57.29578f;
constexpr u32 kOm862eWakeWord = 4;
constexpr u32 kStatusQuiet = 1u << 31;
constexpr u8 kQuietControl = 3;
constexpr u8 kOm862eDrawBit5 = 0x20;
constexpr f32 kShortTimerScale = 0.3f;
constexpr f32 kContactTimer = 4.0f;
// A long wait that the first qualifying contact cuts to `kContactTimer`; with no such contact the
// rock still breaks when it runs out.
constexpr f32 kBreakOnContactTimer = 200.0f;
constexpr f32 kStartPush = 10.0f;

// The order matters: `onPhysicsContact` uses the value as an index into arrays of three, which
// have no entry for `SizeFragment`.
enum Size : u8 { SizeWhole, SizeMedium, SizeSmall, SizeFragment };

/// One piece a breaking rock makes: of `mKind`, at joint `mJoint` or, for -1, at (`mX`, 0, `mZ`) from it.
struct Om862ePiece {
    u8 mKind;
    s8 mJoint;
    f32 mX;
    f32 mZ;
};

// The kind number is the row index. `modeAction`, `modeHandler4` and `onPhysicsContact` also test
// kind numbers directly (5 to 8 small, 9 and up fragments), so moving or adding rows means
// changing those tests too.
struct Om862eKind {
    Size mSize;
    f32 mStartTimer;
    f32 mSpeedFactor;
    u32 mAttackNode;
    u32 mKeptNode;                                  // of hit nodes 0-2
    u32 mLayout;                                    // shape bodies: the layout entry
    f32 mCapsuleLow, mCapsuleHigh, mRadius, mMass;  // fragments: the capsule along y
    // Never above `mPieceNum`, which counts the joint pieces as well. Kind 1 has 2 and 4: two
    // pieces at joints 5 and 7, then two loose ones.
    u32 mJointPieceNum;                             // the first pieces are at joints; the rest are loose
    u32 mPieceNum;
    Om862ePiece mPieces[8];
};

// One row per kind: 0 the whole rock, 1 to 4 the medium rocks, 5 to 8 the small ones, 9 to 12 the
// fragments, which are capsules and make nothing when they break.
constexpr Om862eKind kOm862eKinds[uOm862e::kKindNum] = {
    {SizeWhole,
     60,
     1,
     3,
     0,
     0,
     0,
     0,
     0,
     0,
     4,
     8,
     {{1, 1, 0, 0},
      {2, 2, 0, 0},
      {3, 3, 0, 0},
      {4, 4, 0, 0},
      {9, -1, 40, 0},
      {11, -1, 0, 40},
      {11, -1, 40, 40},
      {12, -1, -40, 40}}},
    {SizeMedium,
     125,
     1,
     4,
     1,
     1,
     0,
     0,
     0,
     0,
     2,
     4,
     {{5, 5, 0, 0}, {7, 7, 0, 0}, {9, -1, 40, 0}, {11, -1, 0, 40}}},
    {SizeMedium, 5, 1, 4, 1, 2, 0, 0, 0, 0, 2, 3, {{5, 5, 0, 0}, {7, 7, 0, 0}, {12, -1, 0, -40}}},
    {SizeMedium, 79, 1, 4, 1, 3, 0, 0, 0, 0, 2, 3, {{5, 5, 0, 0}, {7, 7, 0, 0}, {11, -1, 0, 40}}},
    {SizeMedium,
     35,
     1,
     4,
     1,
     4,
     0,
     0,
     0,
     0,
     2,
     4,
     {{5, 5, 0, 0}, {7, 7, 0, 0}, {9, -1, 40, 0}, {12, -1, 0, -40}}},
    {SizeSmall, 120, 1, 5, 2, 5, 0, 0, 0, 0, 0, 3, {{9, -1, 40, 0}, {9, -1, 40, -40}, {10, -1, -40, -40}}},
    {SizeSmall, 150, 1, 5, 2, 5, 0, 0, 0, 0, 0, 3, {{10, -1, -40, 0}, {11, -1, 0, 40}, {10, -1, -40, -40}}},
    {SizeSmall, 80, 1, 5, 2, 5, 0, 0, 0, 0, 0, 2, {{11, -1, 0, 40}, {12, -1, 0, -40}}},
    {SizeSmall, 190, 1, 5, 2, 5, 0, 0, 0, 0, 0, 3, {{10, -1, -40, 0}, {11, -1, 0, 40}, {12, -1, -40, 40}}},
    {SizeFragment, 65, 2, 6, 0, 0, -10, 10, 25, 10, 0, 0, {}},
    {SizeFragment, 80, 1, 6, 0, 0, -15, 10, 20, 8, 0, 0, {}},
    {SizeFragment, 70, 3, 6, 0, 0, -10, 10, 10, 4, 0, 0, {}},
    {SizeFragment, 60, 2.5f, 6, 0, 0, -10, 10, 10, 4, 0, 0, {}},
};

// The order must match `mLayout`: 0 is the whole rock, 1 to 4 the medium kinds, and 5 is shared by
// the four small kinds.
constexpr const char* kOm862eLayoutPaths[uOm862e::kLayoutNum] = {
    "tool\\Havok\\LinkCollision\\om862e",    "tool\\Havok\\LinkCollision\\om862e_m0",
    "tool\\Havok\\LinkCollision\\om862e_m1", "tool\\Havok\\LinkCollision\\om862e_m2",
    "tool\\Havok\\LinkCollision\\om862e_m3", "tool\\Havok\\LinkCollision\\om862e_s0"};

}  // namespace

uOm862e::uOm862e() : uOm862e(sResMan, sClassRecord.getId()) { setNetFlag(1); }

// The 60 frames set here matter for the whole rock, because the kind 0 branch of `initRoutine`
// does not read its row's start timer.
uOm862e::uOm862e(cResMan& set, u32 id) {
    mpResMan = &set;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = id;
    mFTimer0 = 60.0f;
    mUCharFlag1 &= ~Flag1Alive;
}

// Releases through `mpResMan`, not `sResMan`, so this one destructor gives back the right set for
// a rock and for either piece class.
uOm862e::~uOm862e() { releaseHeldSet(*mpResMan); }

// Loads the same content into whichever set is given. `create` comes first, since it makes the
// slots that the later calls fill, and the first failing step ends the request with false.
bool uOm862e::requestSet(cResMan& set) {
    if (!set.create(kOm862eOtherNum) || !set.setArchive("om862e") ||
        !set.setModel("model\\om\\om862e\\om862e") || !set.setObjAdj("collision\\om\\om862e\\om862e") ||
        !set.setHit("collision\\om\\om862e\\om862e"))
        return false;
    // The slot number equals the layout index, which lets `bindSet` bind them as one run from slot
    // 0.
    for (u32 slot = 0; slot < kLayoutNum; ++slot) {
        if (!set.setOther(slot, &rHavokLinkCollisionLayout::sClassRecord, kOm862eLayoutPaths[slot]))
            return false;
    }
    const auto effects =
        packEffectIds({kOm862eStartEffect, kWholeBreakEffect, kMediumBreakEffect, kQuietImpactEffect});
    return set.setOther(kTextureSlot, &rTexture::sClassRecord, "model\\om\\om862e\\om8633_BM-00") &&
           set.setSe("OM\\OM_8633\\OM_8633", 0) &&
           set.setOtherSe(kOm862eMaterialSlot, "MT\\MT_HAVOK_ROCK\\MT_HAVOK_ROCK") &&
           set.setEffectList(effects.data(), effects.size());
}

bool uOm862e::requestResources() { return requestSet(sResMan); }

void uOm862e::releaseResources() { sResMan.release(); }

// Fills the layout and texture pointers from a set that has already been requested. A missing
// texture fails the whole bind, even for a rock whose user word 3 would never show it.
bool uOm862e::bindSet(cResMan& set) {
    if (!applyBodySet(set, false))
        return false;
    if (!OmShared::bindPieceLayouts(set, mpPieceLayout, 0, kLayoutNum))
        return false;
    cResource* texture = nullptr;
    if (!set.getOtherTexture(kTextureSlot, &texture) || !texture)
        return false;
    mpDamageTexture = static_cast<rTexture*>(texture);
    return true;
}

// The sound choice follows the stage: the quiet stage takes bank 0, which `modeHandler4` plays at
// the break, and other stages register the material sound. The stage tests in `onPhysicsContact`
// and `modeHandler4` must stay in step with this one.
bool uOm862e::bindResources() {
    if (!requestHeldSet(sResMan, requestResources) || !bindSet(sResMan))
        return false;
    return OmShared::stageNumber() == kQuietStage
               ? sResMan.applySound(this, 0)
               : sResMan.registerOtherSe(kOm862eMaterialSlot, this, kOm862eMaterialTable);
}

// The base call comes first so that the damage texture replaces the albedo map it may have set.
// `spawnPiece` copies user word 3, so the pieces of a damaged rock look damaged too.
void uOm862e::applyMaterial(cTrans* ctx, cMaterial* material) {
    uOm86XX::applyMaterial(ctx, material);
    if (ctx && mUserWork[3] != 0 && mpDamageTexture)
        ctx->setTexture(CvSamplerAlbedoMap, mpDamageTexture->getTexture());
}

// The kept node is left as it is, not switched on. A number outside 0 to 2 keeps none of the
// three, which `initRoutine` uses by passing 4.
void uOm862e::keepHitNode(u32 node) {
    for (u32 n = 0; n < 3; ++n) {
        if (cVelderTree::Node* hit = n != node ? mHit.getNode(n) : nullptr)
            hit->mEntry = false;
    }
}

// Each call takes a new unique id for the attack. The node points at the shared static `kAttack`,
// so changing that record changes the attack of the whole family. A missing node is skipped.
void uOm862e::activateAttackNode(u32 node) {
    if (cHitTree::Node* attack = mHit.getNode(node)) {
        attack->mEntry = true;
        attack->mUniqueID = cHitUniqueID::newId();
        attack->setAtckParam(&kAttack);
    }
}

// Bits 8 to 11 give 0 to 150 frames in steps of 10: a word with 0x500 in it gives 5 * 10 = 50.
// With 0 there the timer is already out when `modeAction` first counts it down.
void uOm862e::startFall() {
    mFallState = FallTimed;
    mFTimer0 = f32((mUserWork[2] >> WorkTimerShift) & 0xF) * 10.0f;
    keepHitNode(0);
}

void uOm862e::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    // Raises the timer to at least 5 and leaves a longer one alone.
    if (mMutekiTimer < 5.0f)
        mMutekiTimer = 5.0f;
    setJumpRno4();
    const u32 kind = getKind();
    // The model has one part for each kind, and only the part with this unit's number is shown.
    for (u32 part = 0; part < kKindNum; ++part)
        uModel::setPartsDisp(part, part == kind);
    setInitParam(&kOm862eParam);
    const u32 work = mUserWork[2];
    sHavok* havok = sHavok::spInstance;
    // The whole rock waits without a body; a smaller kind is spawned falling, as a capsule (a fragment) or
    // a shape body, with its attack armed.
    if (kind == 0) {
        mFallState = FallWaiting;
        mSpd = ZeVector3();
        // The null body is what tells `modeAction` to make one after the start.
        mpHavokBody = nullptr;
        keepHitNode((work & WorkShortTimer) ? 4 : 0);
    } else if (kind < kKindNum) {
        const Om862eKind& k = kOm862eKinds[kind];
        if (k.mSize == SizeFragment) {
            // `mSpd` holds the parent's velocity at the break. The factor spreads the fragments:
            // kind 11 leaves at 3 times that speed, kind 10 at the same speed.
            mSpd = mSpd * k.mSpeedFactor;
            mFTimer0 = k.mStartTimer;
            // The largest fragment lies along the object's own y axis.
            const ZeVector3 axis = kind == 9 ? quatToMatrix(getQuat()).row(1) : ZeVector3(0.0f, 1.0f, 0.0f);
            // The two ends are offsets along the axis from the object's position. For kind 10 they
            // are -15 and 10, a 25 unit segment with a radius of 20 around it.
            if (havok)
                mpHavokBody =
                    havok->createCapsuleBody(s32(mCharMaterial), axis * k.mCapsuleLow, axis * k.mCapsuleHigh,
                                             k.mRadius, k.mMass, getPos(), 0, 0.4f, 0.4f, 0.5f, 0.4f);
        } else {
            mFTimer0 = k.mStartTimer;
            if (havok)
                mpHavokBody = OmShared::createBody(*havok, *this, mpPieceLayout[k.mLayout], getPos(),
                                                   getAngle(), OmShared::kBodyFlags);
            // Medium rocks keep node 1 and small ones node 2, so each size is hit through its own
            // node.
            keepHitNode(k.mKeptNode);
        }
        mObjAdj.mSleep = true;
        if (havok && mpHavokBody)
            havok->addContactListener(mpHavokBody, this, 2, 0);
        activateAttackNode(k.mAttackNode);
    }
    // The bits of user word 2; those of `WorkInherited` pass on to the rocks this one spawns.
    if (work & WorkShortTimer)
        mFTimer0 *= kShortTimerScale;
    // Comes after the scaling, so the timer from bits 8 to 11 replaces the shortened one and is
    // not scaled itself.
    if (work & WorkFallNow)
        startFall();
    if (havok) {
        havok->setLinearVelocity(mSpd, mpHavokBody);
        havok->setAngularVelocity(mAngVel, mpHavokBody);
    }
    if (work & WorkQuiet) {
        if (sVelderEffect* effects = sVelderEffect::getInstance()) {
            const ZeVector3 at = getPos();
            effects->requestEffectKind5(kOm862eStartEffect, &at, nullptr, this, 0, 0, 0, kEffectLine, 0);
        }
        mStatus |= kStatusQuiet;
        mControlStatus = kQuietControl;
    }
    // Last of the timer steps, so 200 frames replace whatever the kind, the short timer bit or
    // `startFall` set.
    if (work & WorkBreakOnContact)
        mFTimer0 = kBreakOnContactTimer;
    if (work & WorkFlag0Bit30)
        mUCharFlag0 |= OmShared::kFlag0Bit30;
    mDrawPassReq |= kOm862eDrawBit5;
}

// A rock waits for its mission bit, or on stages below `kTriggerStageLimit` for the local player to come
// within `kTriggerReach`; either shakes the ground as it starts.
void uOm862e::update() {
    const ZeVector3 shake(3.6f, 3.5f, 3.4f);
    if (OmShared::missionBit(kOm862eWakeWord, om86::missionEventBit(mUserWork[1]))) {
        startQuake(14.0f, &shake, QuakePosition);
        mFallState = FallTriggered;
    }
    // A rock the mission bit has just started is no longer `FallWaiting`, so this test cannot
    // shake the ground a second time in the same call.
    if (mFallState == FallWaiting && OmShared::stageNumber() < kTriggerStageLimit) {
        const uCharacter* character = OmShared::localCharacter();
        // Height counts in the distance: an offset of (200, 0, 200) is about 283 and starts the
        // rock, while (200, 150, 200) is about 320 and does not.
        if (character && length(character->getPos() - getPos()) < kTriggerReach) {
            startQuake(14.0f, &shake, QuakePosition);
            mFallState = FallTriggered;
        }
    }
    OmShared::updateFromBody(*this);
}

// Each frame once started: the whole rock gets its body on the first frame (a triggered one with a small
// push along world z); the timer then runs down to the break, and fragments and small rocks that make nothing
// fade over the last frames.
void uOm862e::modeAction() {
    // Leaves before the count-down, so a waiting rock keeps its full timer until it starts.
    if (mFallState == FallWaiting)
        return;
    sHavok* havok = sHavok::spInstance;
    if (!mpHavokBody) {
        if (havok)
            mpHavokBody = OmShared::createBody(*havok, *this, mpPieceLayout[0], getPos(), getAngle(),
                                               OmShared::kBodyFlags);
        if (mpHavokBody) {
            havok->addContactListener(mpHavokBody, this, 2, 0);
            // A rock started by `startFall` is `FallTimed` and gets no push.
            if (mFallState == FallTriggered)
                havok->setLinearVelocity(ZeVector3(0.0f, 0.0f, kStartPush), mpHavokBody);
        }
        activateAttackNode(3);
    }
    // Counts in game speed, not calls: at speed 1 a timer of 60 lasts 60 calls, at 0.5 it lasts
    // 120.
    mFTimer0 -= om86::gameSpeed();
    if (mFTimer0 <= 0.0f) {
        mUCharFlag0 |= Flag0LifeOut;
        requestActionForce(ModeDie, 0);
        mStatus |= StatusDeathAction;
        return;
    }
    const u32 kind = getKind();
    const bool isFragment = kind >= 9 && kind < kKindNum;
    // With `WorkNoPieces` a small rock has no joint pieces to make, so it fades like a fragment
    // instead of leaving something behind.
    const bool isFadingSmall = kind >= 5 && kind <= 8 && (mUserWork[2] & WorkNoPieces);
    if (mFTimer0 < om86::kFadeFrames && (isFragment || isFadingSmall)) {
        // Contacts sleep for the whole fade, and the factor is applied again on each call, so its
        // effect builds up.
        setContactsAsleep(true);
        scaleTransparency(om86::kFadeFactor);
    }
}

void uOm862e::modeHandler3() {
    OmShared::guardedShake(*this, 5.0f);
    mStatus &= ~StatusDeathAction;
}

bool uOm862e::spawnPiece(const ZeVector3& position, const ZeVector3& angles, u32 kind) const {
    // Pieces of the quieter rock are of its class; all others are uOm8634.
    const u32 id = mType == u8(uOm8633::sClassRecord.getId() >> 8) ? uOm8633::sClassRecord.getId()
                                                                   : uOm8634::sClassRecord.getId();
    cObjSetRecord record = OmShared::controlledRecord(id);
    record.mControlStatus = 5;
    OmShared::placeRecord(record, position, angles);
    // The kind goes in the low byte and only the inherited bits join it. A parent word of
    // 0x48000500 spawning kind 1 gives 0x40000001: `WorkNoPieces` stays, while `WorkFallNow` and
    // the timer digit drop out. If they passed on, `startFall` would overwrite the piece's own
    // timer.
    record.mParam[2] = kind | (mUserWork[2] & WorkInherited);
    record.mParam[3] = mUserWork[3];
    uCharacter* unit = nullptr;
    if (!spawnFromSetRecord(record, &unit) || !unit)
        return false;
    unit->mSpd = mSpd;
    // The piece's `initRoutine` gives both velocities to its new body. `mAngVel` belongs to this
    // family, hence the checked cast.
    if (auto* piece = zeCast<uOm862e>(unit))
        piece->mAngVel = mAngVel;
    return true;
}

// The break: the rock spawns the smaller rocks its kind's row lists, with its body's velocities (only
// those at joints when user word 2 asks for no loose ones), plays the break and ends at once.
void uOm862e::modeHandler4() {
    // The break runs once: the last line sets `mRno2`, and later calls stop here.
    if (mRno2 != 0)
        return;
    mStatus |= StatusDeathAction;
    setContactsAsleep(true);
    const ZeVector3 angles = getAngle() * kOm862eRadToDeg;
    sHavok* havok = sHavok::spInstance;
    // Must come before the spawning, because `spawnPiece` copies `mSpd` and `mAngVel`, and before
    // the body is removed below. Without a body the pieces get the values the rock already had.
    if (havok && mpHavokBody) {
        havok->getLinearVelocity(mSpd, mpHavokBody);
        havok->getAngularVelocity(mAngVel, mpHavokBody);
    }
    const u32 kind = getKind();
    const u32 work = mUserWork[2];
    // Fragments skip straight to the clean-up. The test also keeps the kind inside the table.
    if (kind <= 8) {
        const Om862eKind& k = kOm862eKinds[kind];
        const bool isNoPieces = (work & WorkNoPieces) != 0;
        if (k.mSize != SizeSmall && !(work & WorkQuiet)) {
            if (sVelderEffect* effects = sVelderEffect::getInstance()) {
                const ZeVector3 at = getPos();
                effects->requestEffectKind5(k.mSize == SizeWhole ? kWholeBreakEffect : kMediumBreakEffect,
                                            &at, nullptr, this, 0, 0, 0, kEffectLine, 0);
            }
        }
        // If every spawn succeeds, a whole rock ends up making 4 medium rocks, 8 small ones and 30
        // fragments (4 from itself, 6 from the medium rocks, 20 from the small). With
        // `WorkNoPieces` it makes the same 4 and 8 but no fragments.
        const u32 pieceNum = isNoPieces ? k.mJointPieceNum : k.mPieceNum;
        for (u32 p = 0; p < pieceNum; ++p) {
            const Om862ePiece& piece = k.mPieces[p];
            // The offset is along the world axes and does not turn with the rock. A joint piece
            // replaces this position below.
            ZeVector3 at = getPos() + ZeVector3(piece.mX, 0.0f, piece.mZ);
            if (piece.mJoint >= 0) {
                const Joint* joint = getJoint(u32(piece.mJoint));
                if (!joint)
                    continue;  // a model without the joint loses that piece
                at = joint->mWorldMat.translation();
            }
            spawnPiece(at, angles, piece.mKind);
        }
        const bool isSilent = k.mSize == SizeSmall && isNoPieces;
        if (!isSilent && OmShared::stageNumber() == kQuietStage) {
            if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(0))
                sound->playSeAt(sResMan.getSound(0), OmShared::kBreakSound, this, getPos(), this, 1);
        }
    }
    // Safe to clear only now, since the pieces have already taken their copy of the velocity.
    mSpd = ZeVector3();
    if (havok)
        havok->removeBody(&mpHavokBody);
    setTrans(false);
    end();
    mRno2 = 1;
}

void uOm862e::onPhysicsContact(const void* record, u32 /*step*/) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    if (!contact)
        return;
    // Stands before the filter below, so contacts that give no effect or shake can still sound.
    if (sVelderSound* sound = sVelderSound::spInstance; sound && OmShared::stageNumber() != kQuietStage)
        sound->playImpactSe(*contact, mCharMaterial, 1.0f);
    if (contact->mStepsSinceReport < OmShared::kContactSteps || mFTimer0 < om86::kFadeFrames ||
        !(contact->mMeshFlags & 3))
        return;
    // The filter has let through bit 0 or bit 1. Bit 0 selects material A, otherwise B, and that
    // material number picks the variation of the impact effect.
    const u32 variation = (contact->mMeshFlags & 1) ? contact->mMaterialA : contact->mMaterialB;
    // Clearing the bit makes this happen once; otherwise later contacts could set the timer back
    // to 4 and put off the break.
    if (mUserWork[2] & WorkBreakOnContact) {
        mUserWork[2] &= ~u32(WorkBreakOnContact);
        mFTimer0 = kContactTimer;
    }
    const u32 kind = getKind();
    // Fragments stop here without effect or shake, which also keeps `size` within the two arrays
    // below.
    if (kind > 8)
        return;
    static constexpr u32 kEffects[3] = {0x040000B7, 0x040000B8, 0x040000B9};
    static constexpr f32 kStrengths[3] = {4.0f, 3.0f, 2.0f};
    const u32 size = kOm862eKinds[kind].mSize;
    const u32 id = (mUserWork[2] & WorkQuiet) ? kQuietImpactEffect : kEffects[size];
    if (sVelderEffect* effects = sVelderEffect::getInstance()) {
        const ZeVector3 up(0.0f, 1.0f, 0.0f);
        effects->requestEffectKind4(id, s32(variation), &contact->mPosition, &up, nullptr, 0, 0, 0,
                                    kEffectLine);
    }
    requestCamQuakeIfPlayer(ZeVector3(1.2f, 3.0f, 1.2f), 10, kStrengths[size], 0);
}

// uOm8633 and uOm8634: the pieces, never in network sync.

uOm8633::uOm8633() : uOm862e(sResMan, sClassRecord.getId()) { setNetFlag(0); }

bool uOm8633::requestResources() { return requestSet(sResMan); }

// Names its own set and its own static request, as the inherited version would bind the rock's
// set. No sound is applied or registered for a piece.
bool uOm8633::bindResources() { return requestHeldSet(sResMan, requestResources) && bindSet(sResMan); }

uOm8634::uOm8634() : uOm862e(sResMan, sClassRecord.getId()) { setNetFlag(0); }

bool uOm8634::requestResources() { return requestSet(sResMan); }

bool uOm8634::bindResources() { return requestHeldSet(sResMan, requestResources) && bindSet(sResMan); }
