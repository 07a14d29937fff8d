/*
 * Runs a wooden structure that sways under fire, sheds parts and finally topples, with physics
 * bodies driving the loose pieces. Hits arrive through damagePartHook and receiveHit, which mostly
 * record lives, a break request or a sway step; update then carries these through separate state
 * machines for the parts, the sway and the whole break. Poses flow from the bodies into the
 * joints' world matrices, and updateWorldMatrix turns them into local ones before the base class's
 * pass. Both structures share this code and differ through the table that the virtual wood()
 * returns and the class set given to the constructor.
 */
#include "uOm8619.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cObjAdjTree.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uShellEffect00.h"

#include <cmath>

namespace {

constexpr uOmInitParam kOm8619InitParam = {2000, 0, 3, 0x00017FFF, 10, 0};
constexpr u32 kWoodTable = 10;
constexpr u32 kOm8619BreakEffect = 325;
constexpr u32 kOm8619ContactEffect = 0x04000158;
constexpr s32 kOm8619ContactSound = 15;
constexpr s32 kPartBreakSound = 18;
constexpr s32 kPartLandSound = 21;
constexpr u32 kTopJoint = 1;
constexpr u32 kBaseJoint = 0;
// The index is the piece number that mpPieceBody and mpPieceLayout also use: 0 the top, 1 the
// base, 2 to 4 the shootable parts. Part i is therefore piece 2 + i, and its joint here must equal
// kFirstPartJoint + i.
constexpr u32 kPieceJoints[uOm8619::kPieceNum] = {kTopJoint, kBaseJoint, 24, 25, 26};
constexpr u32 kFlag0Bit3 = 0x8;
constexpr f32 kTopPushHeight = 700.0f;
constexpr u32 kLandingMask = 0x3FFFFF00;
constexpr f32 kProbeLength = 100.0f;
constexpr u32 kDebrisPart = 30;  // debris of part n: n + 30
// Standing parts 0 to 14 have their debris looks at 30 to 44, and the shootable parts 24 to 26
// have theirs at 54 to 56.
constexpr u32 kStandingParts = 15;
constexpr u32 kOm8619FadeStep = 10;
constexpr u8 kAdvancingFadeEnd = 10;
constexpr f32 kOm8619MotionBlend = 10.0f;
constexpr f32 kSwayFrames = 5.0f;
constexpr f32 kPartPush[3] = {2.0f, 20.0f, 40.0f};  // by strength class
constexpr u32 kWithdrawnOnBreak[] = {1, 2, 3, 4, 8};
constexpr u32 kObjAdjWithdrawnOnBreak[] = {1, 2, 3};
// Light shells sway the structure; anything else knocks it.
constexpr u8 kSwayShells[] = {0, 1, 2, 10, 11, 12, 20};
constexpr cHitParamRecord kOm8619FallAttack = {1500, 100, 0, 4, 10, 5.0f, 20, 0, 0, 2, 1, 0.0f};

const Om8619Wood k8619 = {
    nullptr,
    "model\\om\\om8619\\om8619",
    "collision\\om\\om8619\\om8619",
    {"tool\\Havok\\LinkCollision\\om8619-01", "tool\\Havok\\LinkCollision\\om8619-02",
     "tool\\Havok\\LinkCollision\\om8619-24"},
    200.0f,
    false,
    false,
};

const Om8619Wood k866b = {
    "om866b",
    "model\\om\\om8619\\om866b",
    "collision\\om\\om866b\\om866b",
    {"tool\\Havok\\LinkCollision\\om866b-01", "tool\\Havok\\LinkCollision\\om866b-02",
     "tool\\Havok\\LinkCollision\\om866b-24"},
    130.0f,
    true,
    true,
};

// The class set of one structure: the top's, base's and parts' layouts are other slots 0 to 2.
bool requestWood(cResMan& set, const Om8619Wood& w) {
    // The effect ids are stored as four bytes each, lowest byte first: 325 is 0x145, so it becomes
    // 0x45, 0x01, 0, 0.
    constexpr u8 kEffects[8] = {u8(kOm8619BreakEffect),
                                u8(kOm8619BreakEffect >> 8),
                                0,
                                0,
                                u8(kOm8619ContactEffect),
                                u8(kOm8619ContactEffect >> 8),
                                u8(kOm8619ContactEffect >> 16),
                                u8(kOm8619ContactEffect >> 24)};
    // The four other slots are 0 to 2 for the layouts and 3 for the wood sounds. The chain stops
    // at the first request that fails, and the archive step is passed over when the table has
    // none.
    if (!set.create(4) || (w.mpArchive && !set.setArchive(w.mpArchive)) || !set.setModel(w.mpModel) ||
        !set.setMotion("motion\\om\\om8619\\om8619", 0) || !set.setHit(w.mpCollision) ||
        !set.setObjAdj(w.mpCollision) || !set.setEffectList(kEffects, sizeof(kEffects)) ||
        !set.setSe("OM\\OM_8619\\OM_8619", 0))
        return false;
    for (u32 k = 0; k < 3; ++k) {
        if (!set.setOther(k, &rHavokLinkCollisionLayout::sClassRecord, w.mpLayouts[k]))
            return false;
    }
    return set.setOtherSe(3, "MT\\MT_WOOD\\MT_WOOD");
}

/// A strength byte from another machine above 2 counts as class 0.
u32 strengthIndex(u8 power) { return power <= 2 ? power : 0; }

void om8619SetNodeEntry(cHit& hit, u32 node, bool on) {
    if (cHitTree::Node* n = hit.getNode(node))
        n->mEntry = on;
}

}  // namespace

uOm8619::uOm8619() : uOm8619(sResMan, sClassRecord.getId()) {}

// A derived class passes its own set and id, so that binding and the destructor, which both go
// through mpResMan, work on that class's resources and not on the base's.
uOm8619::uOm8619(cResMan& set, u32 id) {
    mpResMan = &set;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mUCharFlag0 &= ~kFlag0Bit3;
    mMainLife = kOm8619InitParam.mLife;
    mGITK = id;
    setNetFlag(1);
    for (u32 i = 0; i < kPartNum; ++i)
        mPartLife[i] = kPartLife;
}

uOm8619::~uOm8619() {
    // The bodies were built from layouts borrowed from the class set, so they are removed before
    // the hold on the set is released.
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(*mpResMan);
}

const Om8619Wood& uOm8619::wood() const { return k8619; }

bool uOm8619::requestResources() { return requestWood(sResMan, k8619); }

bool uOm8619::bindResources() {
    // wood() is virtual, so this one function requests and binds the right files for either
    // structure.
    const Om8619Wood& w = wood();
    cResMan& set = *mpResMan;
    if (!requestHeldSet(set, [&] { return requestWood(set, w); }) || !set.applyModel(this) ||
        !set.applyMotion(this, 0) || !set.applyHit(this) || !set.applyObjAdj(this) ||
        !set.applySound(this, 0))
        return false;
    for (u32 k = 0; k < kPieceNum; ++k) {
        // Pieces 0 and 1 have layouts of their own, while pieces 2, 3 and 4 share slot 2. A
        // missing layout fails the binding, so createPieceBody needs no check of its own.
        rHavokLinkCollisionLayout* layout = OmShared::otherLayout(set, k < 2 ? k : 2);
        if (!layout)
            return false;
        mpPieceLayout[k] = layout;
    }
    return set.registerOtherSe(3, this, kWoodTable);
}

// Hides the broken and debris looks, gives the falling parts' attack nodes their attack and fresh hit ids,
// and places the top and base joints at the object, where the first frame's bodies are made.
void uOm8619::initRoutine() {
    mRno0 = RoutineUpdate;
    mRno3 = 0;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&kOm8619InitParam);
    // The copy must follow setInitParam, which supplies the life. From here on damage is counted
    // in mMainLife and mPartLife.
    mMainLife = s32(mLife);
    mMutekiTimer = std::fmax(mMutekiTimer, OmShared::kMutekiMin);
    for (u32 i = 0; i < kPartNum; ++i) {
        if (cHitTree::Node* node = mHit.getNode(kFirstAttackNode + i)) {
            node->mUniqueID = cHitUniqueID::newId();
            node->setAtckParam(&kOm8619FallAttack);
        }
    }
    uModel::setPartsDisp(1, false);
    uModel::setPartsDisp(2, false);
    for (u32 n = 0; n < kStandingParts; ++n)
        uModel::setPartsDisp(n + kDebrisPart, false);
    for (u32 i = 0; i < kPartNum; ++i)
        uModel::setPartsDisp(kFirstPartJoint + i + kDebrisPart, false);
    for (u32 jointNo : {kTopJoint, kBaseJoint}) {
        // createPieceBody reads its position from the joint's world matrix, so the translation row
        // has to be filled in before the first update builds the top and base bodies.
        if (Joint* joint = getJoint(jointNo))
            joint->mWorldMat.setRow(3, getPos() + joint->mOffset, 1.0f);
    }
    uModel::setMotion(0, 0, kOm8619MotionBlend, 0.0f, mBaseMotSpd, 0);
}

// True once the whole break is asked for, or while a part still standing has no life left.
bool uOm8619::isBreakPending() const {
    bool isPending = mBreakState == BreakRequested;
    for (u32 i = 0; i < kPartNum; ++i)
        isPending = isPending || (mPartState[i] == PartIntact && mPartLife[i] < 1);
    return isPending;
}

// A transparency byte falls by ten a frame at normal speed; without `mIsFadeAdvancing` a slow game speed
// can stop the fade.
bool uOm8619::fade(u8& value) const {
    const f32 speed = om86::gameSpeed();
    // The cast drops the fraction: speed 1 gives a step of 10, speed 0.25 gives 2, and speed 0.05
    // gives 0, which the advancing fade raises to 1.
    u8 step = u8(s32(f32(kOm8619FadeStep) * speed));
    if (wood().mIsFadeAdvancing) {
        if (step == 0)
            step = 1;
        value = u8(value - step);
        return value <= kAdvancingFadeEnd;
    }
    value = u8(value - step);
    // At speed 1 a byte of 255 reaches 5 after 25 frames and ends there, since 5 is not above the
    // step of 10. The end is reported before zero, so the caller must stop fading once this
    // returns true.
    return value <= step;
}

void uOm8619::takeBreakPower(u16& direction) {
    // Without a flagged hit in the damage record both the direction and mBreakPower keep their
    // earlier values, so callers can go on to use them either way.
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    if (!info || !info->Flag)
        return;
    direction = packDir(info->DmgVec);
    mBreakPower = om86::breakStrength(info->AtckDestructionLevel);
}

// Each frame: the parts, then the two bodies made on the first frame, the sway motions, and the stages
// of the whole break (the top falls for `kBreakFrames`, then the debris fades and the stump stays).
void uOm8619::update() {
    uOm::update();
    updateParts();
    sHavok* havok = sHavok::spInstance;
    // Only the top and base get bodies here; a shootable part gets its body when it breaks off.
    // The flag is set whether or not the bodies could be made, so this block runs a single time.
    if (!mBodyReady) {
        for (u32 piece = 0; piece < 2; ++piece) {
            createPieceBody(piece);
            if (havok && mpPieceBody[piece])
                havok->setMotionType(2, mpPieceBody[piece]);
        }
        mBodyReady = 1;
    }
    // The sway: light hits restart the five-frame wait; then the sway motion plays out, the settle
    // motion follows, and steps 3 and 5 (after a knock) go back to the rest motion below.
    const f32 speed = om86::gameSpeed();
    Motion& layer = getMotion(0);
    const bool isAtEnd = (layer.mState & Motion::StateEndNear) != 0;
    switch (mSwayStep) {
    case 0:
        // A structure that was never hit also passes through here: step and timer start at 0, so
        // its first update already moves it on to step 1. After a light hit at speed 1 the wait
        // lasts five updates.
        mSwayTimer -= speed;
        if (mSwayTimer <= 0.0f) {
            layer.mAttr = uModel::Motion::AttrNoLoop;
            mSwayStep = 1;
            // receiveHit compares the timer with exactly 0 to learn whether a wait is running, so
            // the negative remainder must not stay.
            mSwayTimer = 0.0f;
        }
        break;
    case 1:
        if (isAtEnd) {
            uCharacter::setMotion(3, kOm8619MotionBlend, 0.0f, mBaseMotSpd, uModel::Motion::AttrNoLoop);
            mSwayStep = 2;
        }
        break;
    case 2:
    case 4:
        // Step 2 becomes 3 after the settle motion and step 4 becomes 5 after a knock; both
        // results are picked up at the end of update.
        if (isAtEnd)
            ++mSwayStep;
        break;
    default:
        break;
    }
    // The whole break: the top's body is made anew and pushed `kTopPushHeight` above the object; the base's
    // is made anew and stays fixed.
    switch (mBreakState) {
    case BreakRequested: {
        showBroken();
        if (havok) {
            // The old body has to go first, because createPieceBody overwrites the pointer. The
            // new top body is not given motion type 2, unlike the one from the first frame, so it
            // can be pushed over; the base's is given it again.
            havok->removeBody(&mpPieceBody[0]);
            createPieceBody(0);
            havok->removeBody(&mpPieceBody[1]);
            createPieceBody(1);
            havok->setMotionType(2, mpPieceBody[1]);
        }
        requestOwnEffect(kOm8619BreakEffect);
        OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 0);
        takeBreakPower(mBreakDir);
        // A class 0 break pushes with 40, class 1 with 90, and class 2 with the structure's own
        // value, 200 for uOm8619 or 130 for uOm866b.
        const f32 push[3] = {40.0f, 90.0f, wood().mStrongPush};
        mPushForce = push[strengthIndex(mBreakPower)];
        const ZeVector3 direction = unpackDir(mBreakDir);
        if (havok && mpPieceBody[0]) {
            // Only the top's body reports contacts to this object, which is how onPhysicsContact
            // learns that it has struck something.
            havok->addContactListener(mpPieceBody[0], this, 1, 0);
            const ZeVector3 at(getPos().x, getPos().y + kTopPushHeight, getPos().z);
            havok->applyForce(direction * mPushForce, at, OmShared::kPushTime, mpPieceBody[0]);
        }
        mBroken = 1;
        mFTimer0 = kBreakFrames;
        mBreakState = BreakFalling;
        // This stays 1 for one update: the next one enters BreakFalling, which clears it.
        mIsBroken = 1;
        break;
    }
    case BreakFalling:
        mIsBroken = 0;
        syncTopFromBody();
        mFTimer0 -= speed;
        if (mFTimer0 <= 0.0f) {
            mBreakState = BreakFading;
            showDebris();
        }
        break;
    case BreakFading: {
        syncTopFromBody();
        bool isDone = false;
        // Materials 1 to 5 fade together; the first one decides the end.
        for (u32 m = 1; m <= 5; ++m) {
            // updateParts also fades bytes 3 to 5, one for each shootable part. Material 1 is not
            // touched there, so it is the one that can time the end of the whole break.
            const bool ended = fade(mMaterialTransparency[m]);
            if (m == 1)
                isDone = ended;
        }
        if (isDone) {
            for (u32 n = 0; n < kStandingParts; ++n)
                uModel::setPartsDisp(n + kDebrisPart, false);
            for (u32 i = 0; i < kPartNum; ++i)
                uModel::setPartsDisp(kFirstPartJoint + i + kDebrisPart, false);
            // Part 2 is the stump and is shown last, since the loops above leave only it to be
            // seen. The machine cannot start again from BreakNone, because damagePartHook asks for
            // a break only while the main life is above zero.
            uModel::setPartsDisp(2, true);
            mBreakState = BreakNone;
            if (havok) {
                havok->removeBody(&mpPieceBody[0]);
                havok->removeBody(&mpPieceBody[1]);
            }
        }
        break;
    }
    default:
        break;
    }
    // The sway step stays at 3 or 5 until another hit, so the motion number is checked as well;
    // without that the rest motion would restart on each frame.
    if (getMotion(0).getMotionNo() != 0 && (mSwayStep == 3 || mSwayStep == 5))
        uModel::setMotion(0, 0, kOm8619MotionBlend, 0.0f, mBaseMotSpd, 0);
}

// Each shootable part: once its life is gone it breaks off as a body pushed along the hit, hurts what it
// falls on until it lands, turns into debris after `kPartFrames` and fades out.
void uOm8619::updateParts() {
    const Om8619Wood& w = wood();
    const f32 speed = om86::gameSpeed();
    sHavok* havok = sHavok::spInstance;
    for (u32 i = 0; i < kPartNum; ++i) {
        const u32 jointNo = kFirstPartJoint + i;
        Joint* joint = getJoint(jointNo);
        switch (mPartState[i]) {
        case PartIntact: {
            if (mPartLife[i] >= 1)
                break;
            if (w.mIsPartSoundOnJoint) {
                sVelderSound* sound = sVelderSound::spInstance;
                if (rSoundRequest* bank = mpResMan->getSound(0); sound && bank)
                    sound->playSeJoint(bank, kPartBreakSound, this, this, s32(jointNo), this, 1);
            } else if (joint) {
                OmShared::playSetSound(*this, kPartBreakSound, joint->mWorldMat.translation(), 0);
            }
            // The part changes roles: its damage node is switched off, and its attack node is
            // switched on so that it can hurt what it falls on.
            om8619SetNodeEntry(mHit, kFirstPartNode + i, false);
            om8619SetNodeEntry(mHit, kFirstAttackNode + i, true);
            if (const cHit::DmgInfo* info = mHit.mpDmgInfo; info && info->Flag) {
                // A hit on another node this frame holds the part back to the next one.
                if (info->NodeNo < kFirstPartNode || info->NodeNo >= kFirstPartNode + kPartNum)
                    return;
                takeBreakPower(mPartBreakDir[i]);
            }
            mPushForce = kPartPush[strengthIndex(mBreakPower)];
            // The body is built from the joint's present world matrix, so the part starts to fall
            // from where it stood.
            createPieceBody(2 + i);
            const ZeVector3 direction = unpackDir(mPartBreakDir[i]);
            if (havok && mpPieceBody[2 + i])
                havok->applyForce(direction * mPushForce, joint ? joint->mTrans : getPos(),
                                  OmShared::kPushTime, mpPieceBody[2 + i]);
            mPartState[i] = PartFalling;
            mPartTimer[i] = kPartFrames;
            break;
        }
        case PartFalling: {
            // This must come before the probe: it saves the joint's old position in mPartPrevPos
            // and then moves the joint, and the difference between the two is the frame's motion.
            syncPartFromBody(i);
            const cHitTree::Node* attack = mHit.getNode(kFirstAttackNode + i);
            const sCollision* collision = sCollision::spInstance;
            // A probe along this frame's motion finds the landing, which plays the landing sound;
            // a result in the low two bits also ends the part's attack.
            if (!mPartLanded[i] && attack && attack->mEntry && joint && collision) {
                const ZeVector3 at = joint->mWorldMat.translation();
                ZeVector3 d = at - mPartPrevPos[i];
                const f32 size = length(d);
                // A part that barely moved has no usable direction, and dividing by its length
                // could blow up, so the tiny vector is left as it is.
                if (size >= 1.1920929e-7f)
                    d = d * (1.0f / size);
                ZeVector3 hit;
                // The probe reaches ahead from the new position by 100 units at speed 1 and 50 at
                // speed 0.5.
                const u32 result = collision->checkSegment(ZeLineSegment(at, at + d * (kProbeLength * speed)),
                                                           &hit, nullptr, nullptr, 0, kLandingMask);
                // A result of 4 plays the sound but leaves the attack on until the part's timer
                // runs out; a result of 1 or 2 switches it off now. Either way mPartLanded
                // prevents another probe, so the sound plays once.
                if (result & 0xF) {
                    mPartLanded[i] = 1;
                    OmShared::playSetSound(*this, kPartLandSound, at, 0);
                    if (result & 0x3)
                        om8619SetNodeEntry(mHit, kFirstAttackNode + i, false);
                }
            }
            mPartTimer[i] -= speed;
            if (mPartTimer[i] <= 0.0f) {
                mPartState[i] = PartFading;
                om8619SetNodeEntry(mHit, kFirstAttackNode + i, false);
                uModel::setPartsDisp(jointNo, false);
                uModel::setPartsDisp(jointNo + kDebrisPart, true);
            }
            break;
        }
        case PartFading:
            syncPartFromBody(i);
            // Part i fades through material 3 + i and keeps following its body until the fade
            // ends; then the debris look and the body go together.
            if (fade(mMaterialTransparency[3 + i])) {
                uModel::setPartsDisp(jointNo + kDebrisPart, false);
                mPartState[i] = PartGone;
                if (havok)
                    havok->removeBody(&mpPieceBody[2 + i]);
            }
            break;
        default:
            break;
        }
    }
}

void uOm8619::createPieceBody(u32 piece) {
    sHavok* havok = sHavok::spInstance;
    const Joint* joint = piece < kPieceNum ? getJoint(kPieceJoints[piece]) : nullptr;
    // An index of 5 or more, a missing joint or absent physics leaves the slot unchanged, so
    // callers test the pointer before they use the body.
    if (!joint || !havok)
        return;
    const HavokInfo info(joint->mWorldMat.translation(), ZeVector3(1.0f, 1.0f, 1.0f), -1.0f,
                         s32(mCharMaterial), 0, 0.0f, 0.0f, 1.0f, 0.1f, OmShared::kPieceFilter);
    mpPieceBody[piece] =
        havok->createShapeBodyFromInfo(mpPieceLayout[piece], joint->mWorldMat.getEulerZXY(), info);
}

void uOm8619::syncTopFromBody() { OmShared::followBody(*this, kTopJoint, mpPieceBody[0]); }

void uOm8619::syncPartFromBody(u32 part) {
    Joint* joint = part < kPartNum ? getJoint(kFirstPartJoint + part) : nullptr;
    sHavok* havok = sHavok::spInstance;
    if (!joint || !mpPieceBody[2 + part] || !havok)
        return;
    // The position is saved before the matrix is replaced, for the landing probe in updateParts.
    // An early return above leaves both the joint and the saved position as they were.
    mPartPrevPos[part] = joint->mWorldMat.translation();
    ZeVector3 position;
    ZeQuaternion rotation;
    havok->getBodyTransform(position, rotation, mpPieceBody[2 + part]);
    joint->mWorldMat = om86::pieceWorld(position, rotation);
}

// The toppled top and each broken part keep the pose their bodies gave them, as local matrices under the
// object and the parent joint.
void uOm8619::updateWorldMatrix() {
    if (mBroken) {
        // The top is made local to the object itself, while the parts below are made local to
        // their parent joint. Both must happen before the base call, so that its pass starts from
        // the poses the bodies gave.
        if (Joint* joint = getJoint(kTopJoint))
            om86::setPieceLocal(*joint, inverse(om86::pieceWorld(getPos(), getQuat())));
    }
    for (u32 i = 0; i < kPartNum; ++i) {
        // A life of zero picks out the broken parts, and it never rises again here, so a part that
        // has faded out is still covered. A parent index outside the joint array means no parent,
        // and the joint is passed over.
        Joint* joint = mPartLife[i] <= 0 ? getJoint(kFirstPartJoint + i) : nullptr;
        const Joint* parent =
            joint && joint->mParent < getJointNum() ? &getJoints()[joint->mParent] : nullptr;
        if (parent)
            om86::setPieceLocal(*joint, inverse(parent->mWorldMat));
    }
    uOm86XX::updateWorldMatrix();
}

bool uOm8619::damagePartHook(u32 part, s32 damage, u32 /*flags*/, u32 /*flags2*/) {
    mDamaged = 1;
    if (part >= kFirstPartNode && part < kFirstPartNode + kPartNum) {
        s32& life = mPartLife[part - kFirstPartNode];
        // Part damage does not touch the main life, and it stops at zero: 200 less 250 gives 0.
        // updateParts sees the empty life and breaks the part off.
        life = life - damage > 0 ? life - damage : 0;
    } else if (mMainLife > 0) {
        mMainLife -= damage;
        if (mMainLife <= 0) {
            // The break is only requested here; update carries it out. mBroken is set at once, so
            // that receiveHit starts no sway on a structure that is about to fall.
            mBreakState = BreakRequested;
            mBroken = 1;
        }
    }
    return false;
}

void uOm8619::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    uCharacter::receiveHit(damage, attack, attacker);
    // With no damage node the index is -1, which lies outside the part range, so such a hit still
    // moves the structure unless it is already broken.
    const s32 index = damage ? mHit.indexOf(damage) : -1;
    if ((index >= s32(kFirstPartNode) && index < s32(kFirstPartNode + kPartNum)) || mBroken)
        return;
    const auto* shell = zeCast<uShellEffect00>(attacker);
    bool isLight = false;
    // An attacker that is not a uShellEffect00 leaves shell null and so counts as a knock. Among
    // shells, type 12 sways the structure and type 5 knocks it.
    for (u8 type : kSwayShells)
        isLight = isLight || (shell && shell->mShellType == type);
    if (isLight) {
        // While a wait is running, further light hits only refill the timer, so rapid fire
        // prolongs the sway without restarting its motion.
        if (mSwayTimer == 0.0f)
            uCharacter::setMotion(2, kOm8619MotionBlend, 0.0f, mBaseMotSpd, uModel::Motion::AttrNoLoop);
        mSwayTimer = kSwayFrames;
        mSwayStep = 0;
    } else {
        uModel::setMotion(0, 1, kOm8619MotionBlend, 0.0f, mBaseMotSpd, uModel::Motion::AttrNoLoop);
        mSwayStep = 4;
    }
}

void uOm8619::onPhysicsContact(const void* record, u32 /*step*/) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    // Contacts with neither of the two low mesh bits set are ignored and do not use up the single
    // reaction.
    if (mFirstContact || !contact || !(contact->mMeshFlags & 3))
        return;
    mFirstContact = 1;
    // The bits tell which side's material to take for the effect: flags 1 or 3 select A, flags 2
    // select B.
    const u32 material = (contact->mMeshFlags & 1) ? contact->mMaterialA : contact->mMaterialB;
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind4(kOm8619ContactEffect, s32(material), &contact->mPosition, &up, nullptr, 0,
                                    0, 0, kEffectLine);
    OmShared::playSetSound(*this, kOm8619ContactSound, contact->mPosition, 0);
    uModel::setMotion(0, 1, kOm8619MotionBlend, 0.0f, mBaseMotSpd, uModel::Motion::AttrNoLoop);
}

void uOm8619::showBroken() {
    uModel::setPartsDisp(0, false);
    uModel::setPartsDisp(1, true);
    uModel::setPartsDisp(2, true);
    for (u32 node : kObjAdjWithdrawnOnBreak) {
        if (cObjAdjTree::Node* n = mObjAdj.getNode(node))
            n->mEntry = false;
    }
    // Nodes 2 to 4 are the shootable parts' damage nodes, so no part can be shot off after this.
    // The attack nodes 5 to 7 are left alone, and a part already falling can still hurt.
    for (u32 node : kWithdrawnOnBreak)
        om8619SetNodeEntry(mHit, node, false);
}

void uOm8619::showDebris() {
    for (u32 n = 0; n < kStandingParts; ++n) {
        uModel::setPartsDisp(n, false);
        uModel::setPartsDisp(n + kDebrisPart, true);
    }
    for (u32 i = 0; i < kPartNum; ++i) {
        uModel::setPartsDisp(kFirstPartJoint + i, false);
        uModel::setPartsDisp(kFirstPartJoint + i + kDebrisPart, true);
    }
    // The first loop has just hidden part 2 along with the other standing parts, so the stump must
    // be shown again after it.
    uModel::setPartsDisp(2, true);
}

// Inside this class sResMan and sClassRecord name uOm866b's own statics, which hide the base's, so
// the two structures keep separate resource sets.
uOm866b::uOm866b() : uOm8619(sResMan, sClassRecord.getId()) {}

const Om8619Wood& uOm866b::wood() const { return k866b; }

bool uOm866b::requestResources() { return requestWood(sResMan, k866b); }
