// A character's shape in the world: its resources, the hit and push-apart nodes switched by actions and by
// the motions' sequence bits, scale, the foot contacts, and the ray and segment probes of the ground.
#include "sResource.h"
#include "uCharacter.h"

#include "GameMath.h"
#include "ZeShapes.h"
#include "cCharParam.h"
#include "cGameMission.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVertexLayout.h"
#include "rHit.h"
#include "rModel.h"
#include "rMotionList.h"
#include "rObjAdj.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sVelderMain.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr u32 kSeqHitFirstBit = 8;  // "HIT0" .. "HIT7" are bits 8-15 of the sequence word
constexpr u32 kSeqHitPushApart = 0xFF;
constexpr u32 kSeqHitTypePushApart = 0;
constexpr u32 kSeqHitTypeHit = 1;
constexpr u32 kSeqParamNum = rMotionList::kSequenceParamNum;
constexpr u32 kCollisionGroundMask = 0x63000;  // the static collision of feet and ground probes
constexpr f32 kHeelProbeScale = 1.25f;
constexpr f32 kBodyRayUp = 10.0f;
constexpr f32 kBodyRayDown = 100.0f;
// As the cosine between two unit vectors this stands for about 177 degrees. Past it the cross
// product of up axis and normal is too short to give a dependable turning axis, so turnFrameUp
// picks an axis of its own.
constexpr f32 kOppositeNormal = -0.999f;
constexpr f32 kHalfSqrt2 = 0.70710678f;
constexpr u8 kDeepFallBothWays = 0x20;  // the model whose deep-fall test also looks above it

template <class T>
T* loadResource(const char* name) {
    return static_cast<T*>(velderLoadOptional(&T::sClassRecord, name, sResource::RequestLoad));
}

// Overwrites *out whatever the outcome, so after a failed load the caller's pointer is null. A
// layout it held before is not released here; that stays with the caller.
template <class T>
bool loadLayout(T** out, const char* name) {
    if (!out)
        return false;
    *out = loadResource<T>(name);
    return *out != nullptr;
}

/// The body index under a static hit: a physics ray from just over it to well under it.
s32 bodyUnder(const ZeVector3& point) {
    return uCharacter::castRay(point + ZeVector3(0.0f, kBodyRayUp, 0.0f),
                               point - ZeVector3(0.0f, kBodyRayDown, 0.0f), nullptr);
}

/// The static collision's nearest hit of the segment, normal normalised; false without a hit or a system.
bool staticSegmentHit(const ZeVector3& from, const ZeVector3& to, u32 mask, ZeVector3& point,
                      ZeVector3& normal) {
    const sCollision* collision = sCollision::spInstance;
    ZePlane plane;
    // A missing collision system counts as a miss, so callers need only one test. On false,
    // `normal` keeps whatever the caller had in it.
    if (!collision || !collision->checkSegment(ZeLineSegment(from, to), &point, &plane, nullptr, 0, mask))
        return false;
    normal = normalize(plane.normal());
    return true;
}

/// The frame's rows turned so that its up axis points along `normal`; a normal against it turns a quarter
/// turn about an axis across it.
void turnFrameUp(ZeMatrix& frame, const ZeVector3& normal) {
    const ZeVector3 up = normalize(frame.row(1));
    ZeQuaternion turn = ZeQuaternion::identity();
    if (dot(up, normal) < kOppositeNormal) {
        ZeVector3 across = cross(up, ZeVector3(1.0f, 0.0f, 0.0f));
        // An up axis lying along X has a zero cross product with X and gives no axis; Z is then
        // certain to lie across it.
        if (length(across) < kZeEpsilon)
            across = cross(up, ZeVector3(0.0f, 0.0f, 1.0f));
        // A quaternion holds the sine and cosine of half the angle. For a quarter turn both are
        // 0.7071, so the scaled axis and w together have length 1.
        across = normalize(across) * kHalfSqrt2;
        turn = ZeQuaternion(across.x, across.y, across.z, kHalfSqrt2);
    } else {
        rotateQuatTowards(turn, up, normal, kZePi);
    }
    const ZeVector3 position = frame.translation();
    // The translation is taken out before the multiplication and put back after it. Left in, it
    // would be turned about the world origin and the joint would jump away from its place.
    frame.setRow(3, ZeVector3(), 1.0f);
    frame = frame * quatToMatrix(turn);
    frame.setRow(3, position, 1.0f);
}

}  // namespace

// Keeps two marks per joint: grounded for as long as the touch lasts, landed only for the first
// call of a touch. Touch, touch, release gives grounded with landed, then grounded alone, then
// neither.
void uCharacter::setJointTouch(uModel::Joint& joint, bool touch) {
    using Joint = uModel::Joint;
    if (!touch) {
        joint.mAttr &= u8(~(Joint::AttrGrounded | Joint::AttrLanded));
        return;
    }
    if (joint.mAttr & Joint::AttrGrounded)
        joint.mAttr &= u8(~Joint::AttrLanded);
    else
        joint.mAttr |= Joint::AttrLanded;
    // Set last, because the test above must still see the state of the previous call; set earlier,
    // landed could never come on.
    joint.mAttr |= Joint::AttrGrounded;
}

// Resources.

bool uCharacter::loadModel(const char* name) {
    if (rModel* model = loadResource<rModel>(name)) {
        setModel(model);
        model->release();
    }
    // Tells whether the character has a model, not whether this load worked: after a failed load a
    // model set earlier still gives true.
    return getModel() != nullptr;
}

// There are three outcomes. A stored list sets the loaded flag; a list that loads but names a bank
// past kMotionListMax is released and leaves the flag alone; a list that does not load clears the
// flag, even if other banks were filled before.
bool uCharacter::loadMotion(const char* name, u32 bank) {
    rMotionList* list = loadResource<rMotionList>(name);
    if (list && bank < kMotionListMax) {
        setMotionList(list, bank);
        list->release();
        mUCharFlag0 |= Flag0MotionLoaded;
        return true;
    }
    if (list)
        list->release();
    else
        mUCharFlag0 &= ~Flag0MotionLoaded;
    return false;
}

bool uCharacter::loadObjAdj(const char* name) {
    rObjAdj* data = loadResource<rObjAdj>(name);
    // A built member keeps the lookup's reference; a failed build gives it back.
    if (!data)
        return false;
    if (!bindObjAdj(data)) {
        data->release();
        return false;
    }
    return true;
}

bool uCharacter::loadHit(const char* name) {
    rHit* data = loadResource<rHit>(name);
    if (!data)
        return false;
    // Ownership follows loadObjAdj: a successful setup keeps the lookup's reference and a failed
    // one gives it back here.
    if (!mHit.setup(this, data)) {
        data->release();
        return false;
    }
    return true;
}

bool uCharacter::loadHavokConstraint(rHavokConstraintLayout** out, const char* name) {
    return loadLayout(out, name);
}

bool uCharacter::loadHavokLinkCollision(rHavokLinkCollisionLayout** out, const char* name) {
    return loadLayout(out, name);
}

bool uCharacter::loadHavokVertex(rHavokVertexLayout** out, const char* name) { return loadLayout(out, name); }

// Nodes and motions.

cHitTree::Node* uCharacter::setHitNodeState(u32 node, u32 attack, bool active, bool bind, u32 uniqueId) {
    cHitTree::Node* hit = mHit.getNode(node);
    if (!hit)
        return nullptr;
    // The switch itself is independent of `bind`. Binding also writes the attack id and, if the
    // attack number lies within the parameter table, the node's attack parameters; a number past
    // the table leaves the former parameters in place. The node is returned so that updateSeqHit
    // can write the id for characters that do not bind.
    hit->mEntry = active;
    if (bind) {
        hit->mUniqueID = uniqueId;
        if (mpAtkParamList && attack < mAtkParamNum)
            hit->setAtckParam(&mpAtkParamList[attack]);
    }
    return hit;
}

cObjAdjTree::Node* uCharacter::setObjAdjNodeActive(u32 node, bool active) {
    cObjAdjTree::Node* push = mObjAdj.getNode(node);
    if (push)
        push->mEntry = active;
    return push;
}

bool uCharacter::setMotion(u32 number, f32 interFrame, f32 startFrame, f32 speed, u32 flags) {
    return uModel::setMotion(0, number, interFrame, startFrame, speed, flags);
}

void uCharacter::setMotionAttr(u32 bank, u32 motion, u32 bits) {
    if (rMotionList* list = getMotionList(bank))
        list->addMotionAttr(motion, bits);
}

// Reads the parameter that belongs to bit `index` of the first sequence word of motion 0. The
// result 0 can be a real value or mean no motion or an index out of range, so callers look at the
// bit first.
u32 uCharacter::getMotSeqParam(u32 index) const {
    const rMotionList::Motion* motion = findMotion(getMotion(0).mMotionNo);
    return motion && index < kSeqParamNum ? motion->mpHeader->mSequence[0].mParam[index] : 0;
}

// Works in three passes. The first matches each set HIT bit to a slot that already holds the same
// type, node and attack, or takes a free slot. The second undoes the slots in use whose bit is
// gone. The third switches the nodes of newly taken slots and marks those slots in use. A bit held
// over many frames therefore switches its node once and keeps one attack id.
void uCharacter::updateSeqHit() {
    // Slots seen this frame; a slot taken now is seen but not yet in use.
    mSeqHitSeen = 0;
    const u32 word = getMotion(0).mSequence[0];
    // A dead character leaves this loop at once, so none of its slots are seen and the second pass
    // releases all it held.
    for (u32 n = 0; n < kSeqHitNum && !isDeadState(); ++n) {
        if (!(word & (1u << (kSeqHitFirstBit + n))))
            continue;
        // The low byte is the attack and the bits above it the node: 0x0302 means node 3 with
        // attack 2, and 0x05FF means push-apart node 5, since attack 0xFF marks that type.
        const u32 param = getMotSeqParam(kSeqHitFirstBit + n);
        const u16 node = u16(param >> 8);
        const u16 attack = u16(param & 0xFF);
        // The filter gets both numbers in one word, attack in the upper half and node in the
        // lower: node 3 with attack 2 arrives as 0x20003.
        if (filterSeqHit(u32(attack) * 65536 + node))
            continue;
        const u32 type = attack != kSeqHitPushApart ? kSeqHitTypeHit : kSeqHitTypePushApart;
        // Motion data may name a node the member does not have: nothing is switched for it.
        if (node >= (type == kSeqHitTypeHit ? mHit.getNum() : mObjAdj.getNum()))
            continue;
        s32 slot = -1;
        for (u32 i = 0; i < kSeqHitNum && slot < 0; ++i) {
            const SeqHit& held = mSeqHit[i];
            if (mSeqHitIsUse[i] && held.mType == type && held.mHitNo == node && held.mAttackNo == attack)
                slot = s32(i);
        }
        for (u32 i = 0; i < kSeqHitNum && slot < 0; ++i) {
            // The seen bit has to be tested as well as the use flag: a slot taken by an earlier
            // bit in this loop is not in use until the third pass, and the next new bit would
            // overwrite it.
            if (!mSeqHitIsUse[i] && !(mSeqHitSeen & (1u << i))) {
                slot = s32(i);
                // The second field is the state the node has while the bit is set. A hit node is
                // on during the bit and off after it; a push-apart node is the reverse, off during
                // the bit and on again after it.
                mSeqHit[i] = {type, type == kSeqHitTypeHit, node, attack};
            }
        }
        // With no free slot the bit is passed over for this frame. It is tried again on the next
        // one if it is still set, by which time released slots are free.
        if (slot >= 0)
            mSeqHitSeen = u8(mSeqHitSeen | (1u << slot));
    }
    // Releasing must come before switching on. If node 3 changes from attack 2 to attack 3 in one
    // frame, the old slot turns the node off and the new slot then turns it on; in the other order
    // the node would end up off.
    for (u32 i = 0; i < kSeqHitNum; ++i) {
        if (!mSeqHitIsUse[i] || (mSeqHitSeen & (1u << i)))
            continue;
        const SeqHit& held = mSeqHit[i];
        if (held.mType == kSeqHitTypeHit)
            setHitNodeState(held.mHitNo, held.mAttackNo, !held.mIsOn, false, 0);
        else if (held.mType == kSeqHitTypePushApart)
            setObjAdjNodeActive(held.mHitNo, !held.mIsOn);
        mSeqHitIsUse[i] = false;
        mSeqHit[i] = {};
    }
    // Every hit node switched on in one frame shares one attack id.
    bool hasId = false;
    u32 id = 0;
    // Only mechs and creatures with a parameter table take attack parameters from the motion. The
    // other groups keep what their nodes have, but still get the fresh id below.
    const bool bind = (mGroup == GroupMech || mGroup == GroupCreature) && mpAtkParamList;
    for (u32 i = 0; i < kSeqHitNum; ++i) {
        if (mSeqHitIsUse[i] || !(mSeqHitSeen & (1u << i)))
            continue;
        const SeqHit& held = mSeqHit[i];
        if (held.mType == kSeqHitTypePushApart) {
            setObjAdjNodeActive(held.mHitNo, held.mIsOn);
        } else {
            // The id is made at the first hit node that needs it, so a frame that switches on
            // push-apart nodes alone uses none up.
            if (!hasId) {
                id = cHitUniqueID::newId();
                hasId = true;
            }
            if (cHitTree::Node* hit = setHitNodeState(held.mHitNo, held.mAttackNo, held.mIsOn, bind, id))
                hit->mUniqueID = id;
        }
        mSeqHitIsUse[i] = true;
    }
}

// The radii and offsets are multiplied in place, so repeated calls add up: a factor of 2 given
// twice makes a node's radius four times as large.
void uCharacter::setScale(f32 x, f32 y, f32 z, f32 factor) {
    setScale(ZeVector3(x, y, z));
    if (!mScrAdj.mSleep)
        mScrAdj.mRadius *= factor;
    const auto scaleNode = [&](cVelderTree::Node* node) {
        if (!node)
            return;
        // A timed radius change would put the old radius back.
        node->mRadius *= factor;
        node->mRadiusTimeNow = 0;
        // Only a capsule with a second joint has its end offsets scaled; for any other node just
        // the radius changes.
        if (node->mShape == cVelderTree::Node::ShapeCapsule && node->mJnt1 != cVelderTree::Node::kJointNone) {
            node->mX0 *= x, node->mY0 *= y, node->mZ0 *= z;
            node->mX1 *= x, node->mY1 *= y, node->mZ1 *= z;
        }
    };
    for (u32 i = 0; i < mObjAdj.getNum(); ++i)
        scaleNode(mObjAdj.getNode(i));
    for (u32 i = 0; i < mHit.getNum(); ++i)
        scaleNode(mHit.getNode(i));
}

// Both ends of the range are included and parts from kPartMax on are ignored; a `first` above
// `last` changes nothing.
void uCharacter::setPartsDisp(bool on, u32 first, u32 last) {
    for (u32 part = first; part <= last && part < kPartMax; ++part)
        setPartsDisp(part, on);
}

void uCharacter::updatePartsDisp(u32 part) {
    if (part >= kSeqParamNum)
        return;
    const Motion& body = getMotion(0);
    const bool isOn = (body.mSequence[0] >> part) & 1;
    // A new id is made only on the frame the bit comes on; while it stays on, the part gets 0 as
    // its id.
    const bool rose = isOn && !((body.mPrevSequence[0] >> part) & 1);
    updatePartDisp(part, getMotSeqParam(part), isOn, rose, rose ? cHitUniqueID::newId() : 0);
}

// Contacts.

void uCharacter::addContact(s32 kind, u32 flags) {
    // Contacts past the array's size are dropped. updateFootContacts empties the list, so the
    // limit applies between two of its calls.
    if (mContactNum >= kContactNum)
        return;
    mContactKind[mContactNum] = kind;
    mContactFlag[mContactNum] = flags;
    ++mContactNum;
}

void uCharacter::clearContacts() {
    mContactNum = 0;
    for (u32 i = 0; i < kContactNum; ++i) {
        mContactKind[i] = -1;
        mContactFlag[i] = 0;
    }
}

// Finds upward ground near the foot, works out how far the foot is below its heel height, and
// lifts and tilts the joint if it touches. The result tells whether ground was found, not whether
// the foot touches it. Each early exit clears the joint's touch marks, so a foot without ground
// cannot stay grounded.
bool uCharacter::adjustFoot(Joint& joint, const ZeVector3& /*point*/) {
    // The foot joint is the contact; the leg's start plays no part.
    Contact contact;
    contact.mKind = joint.mNo;
    contact.mPos = joint.mWorldMat.translation();
    contact.mFrame = joint.mWorldMat;
    // This is still the touch of the previous adjustment, and addContact records it before
    // setJointTouch changes the joint. updateFootContacts compares the two: not touching before
    // but grounded now is a new step.
    contact.mFlag = (joint.mAttr & Joint::AttrGrounded) ? Contact::kTouch : 0;
    if (!mFootAdjust || (mMomentFlag & MomentNoContact) || !acceptContactKind(u32(contact.mKind))) {
        setJointTouch(joint, false);
        return false;
    }
    addContact(contact.mKind, contact.mFlag);
    // Upward ground within the heel's reach: under the foot, else under the character.
    const f32 height = kHeelProbeScale * mHeelHeight;
    const ZeVector3 up = normalize(quatToMatrix(getQuat()).row(1));
    const ZeVector3 low = getPos() + up * height;
    const ZeVector3 starts[] = {contact.mPos + up * height, low};
    ZeVector3 ground, normal;
    bool found = false;
    for (const ZeVector3& start : starts) {
        if (found)
            break;
        // Each probe runs from `height` above its start point's base to `height` below it; a heel
        // height of 20 searches 25 either way. Surfaces facing away from the character's up axis,
        // such as ceilings, do not count, and the second start is then tried.
        found = staticSegmentHit(start, start - up * (2.0f * height), getCollisionMask(), ground, normal) &&
                dot(normal, up) > 0.0f;
    }
    if (!found) {
        setJointTouch(joint, false);
        return false;
    }
    // A foot stands its heel over the ground: it is in the ground as far as it lies lower. The contact
    // plane faces into the ground, so a foot contact lies under the point low over the position.
    contact.mPenetration = dot(normal, ground - contact.mPos) + mHeelHeight;
    const bool underLow = dot(-normalize(contact.mFrame.row(1)), low - contact.mPos) < 0.0f;
    if (underLow && contact.mPenetration > 0.0f)
        contact.mFlag |= Contact::kTouch;
    else
        contact.mFlag &= ~Contact::kTouch;
    const bool touch = (contact.mFlag & Contact::kTouch) != 0;
    // acceptContact stands first so that it is called for contacts without touch too. When it
    // returns true the joint is left as it is here; otherwise a touching foot is turned to the
    // ground's normal and pushed out along it.
    if (!acceptContact(contact, ground) && touch) {
        turnFrameUp(contact.mFrame, normal);
        contact.mFrame.setRow(3, contact.mPos + normal * contact.mPenetration, 1.0f);
        joint.mWorldMat = contact.mFrame;
    }
    setJointTouch(joint, touch);
    return true;
}

// Returns true once per fall: it sets Flag0Falling, and while that is set both this and
// checkDeepFall refuse. Without a collision system no fall starts, because missing ground cannot
// be told from missing data.
bool uCharacter::checkFallStart(f32 distance) {
    if (mJump.mRno != cJump::PhaseFall || (mUCharFlag0 & Flag0Falling) || mScrAdj.mObjAdjFlag == 1)
        return false;
    const sCollision* collision = sCollision::spInstance;
    const ZeLineSegment segment(getPos(), getPos() - ZeVector3(0.0f, distance, 0.0f));
    if (!collision || collision->isSegmentHit(segment, nullptr, 0, getCollisionMask()))
        return false;
    mUCharFlag0 |= Flag0Falling;
    return true;
}

bool uCharacter::checkDeepFall(f32 depth) {
    // Stricter than checkFallStart about the adjust flag: it must be 0 here, where the other only
    // rules out 1.
    if (mJump.mRno != cJump::PhaseFall || (mUCharFlag0 & Flag0Falling) || mScrAdj.mObjAdjFlag != 0)
        return false;
    const sCollision* collision = sCollision::spInstance;
    const f32 above = mId == kDeepFallBothWays ? depth : 0.0f;
    const ZeLineSegment segment(getPos() + ZeVector3(0.0f, above, 0.0f),
                                getPos() - ZeVector3(0.0f, depth, 0.0f));
    if (!collision || collision->isSegmentHit(segment, nullptr, 0, getCollisionMask()))
        return false;
    mUCharFlag0 |= Flag0Falling;
    return true;
}

bool uCharacter::canFallIntoAbyss(s32 attribute) const {
    if (isPuppet() || (mJump.mRno != cJump::PhaseFall && !(mUCharFlag0 & Flag0Unscaled)))
        return false;
    // With mInsuranceAbyss set any attribute will do, including the -1 of a ray that met nothing.
    return attribute == kAbyssBody || attribute == kAbyssBody2 || mJump.mInsuranceAbyss;
}

void uCharacter::checkAbyssFall(const ZeVector3& moved) {
    constexpr f32 kRayTop = 200.0f;
    const ZeVector3 up = normalize(quatToMatrix(getQuat()).row(1));
    const f32 distance = length(moved - mOldPos);
    // The distance moved this frame lengthens the downward part, so a fast fall still meets the
    // body it passed: after a move of 80 the ray runs from 200 above to 280 below.
    const s32 attribute = castRay(moved + up * kRayTop, moved - up * (kRayTop + distance), nullptr);
    const sVelderMain* main = sVelderMain::getInstance();
    const bool noAbyss = main && (main->mDebugFlag[0] & sVelderMain::DebugNoAbyss);
    if (!noAbyss && !(mUCharFlag0 & Flag0Abyss) && canFallIntoAbyss(attribute))
        fallIntoAbyss(attribute);
}

// Probes.

s32 uCharacter::castRay(const ZeVector3& from, const ZeVector3& to, ZeVector3* point) {
    sHavok* havok = sHavok::spInstance;
    // -1 stands for no physics world as well as for no hit. Body 0 is a valid result, so callers
    // must compare with -1 and not test for zero.
    if (!havok || !havok->getWorld())
        return -1;
    return havok->castRay(point, from, to);
}

// `up` and `down` are both added to the height, so `down` has to be negative to reach below the
// position. The position moves to the hit only when a body was met.
s32 uCharacter::checkGround(ZeVector3& position, f32 up, f32 down) const {
    ZeVector3 hit;
    const s32 body = castRay(ZeVector3(position.x, position.y + up, position.z),
                             ZeVector3(position.x, position.y + down, position.z), &hit);
    if (body != -1)
        position = hit;
    return body;
}

s32 uCharacter::testGround(const ZeVector3& position, f32 up, f32 down) const {
    ZeVector3 probe = position;
    return checkGround(probe, up, down);
}

s32 uCharacter::testLine(const ZeVector3& position, const ZeVector3& offsetA,
                         const ZeVector3& offsetB) const {
    return castRay(position + offsetA, position + offsetB, nullptr);
}

s32 uCharacter::castUpAxisRay(ZeVector3& point, f32 up, f32 down) const {
    const ZeVector3 axis = normalize(quatToMatrix(getQuat()).row(1));
    ZeVector3 hit;
    const s32 body = castRay(point + axis * up, point + axis * down, &hit);
    // Only body 0 moves the point. Any other body is still returned, but with the caller's point
    // unchanged.
    if (body == 0)
        point = hit;
    return body;
}

bool uCharacter::probeJointGround(u32 joint, ZeVector3& point, ZeVector3& normal, s32& body, f32 up,
                                  f32 down) const {
    const Joint* record = joint < kJointNumberNum ? getJoint(joint) : nullptr;
    if (!record)
        return false;
    const ZeVector3 origin = record->mWorldMat.translation();
    const ZeVector3 axis = normalize(record->mWorldMat.row(1));
    const ZeVector3 from = origin + axis * up;
    // The lower end reaches past `down` by the heel's probe length plus 1: with `down` at -15 and
    // a heel height of 20 it lies at -15 - 26 = -41 along the joint's own up axis.
    const ZeVector3 to = origin + axis * (down - (kHeelProbeScale * mHeelHeight + 1.0f));
    if (!staticSegmentHit(from, to, kCollisionGroundMask, point, normal))
        return false;
    // The static hit alone decides the result; `body` can still be -1 when the physics ray meets
    // nothing there.
    body = bodyUnder(point);
    return true;
}

// The ground within `halfHeight` above or below `position`: the adjust plane the character stands on,
// else the stage's static collision; `attribute` its floor material or the physics body under it.
bool uCharacter::findGroundBelow(ZeVector3& position, s32& attribute, f32 halfHeight) const {
    attribute = -1;
    const ZeVector3 top = position + ZeVector3(0.0f, halfHeight, 0.0f);
    const ZeVector3 bottom = position - ZeVector3(0.0f, halfHeight, 0.0f);
    // On the adjust plane nothing else is asked: if the plane is not met between the two ends, the
    // answer is false without trying the static collision.
    if (mUCharFlag0 & Flag0OnAdjustPlane) {
        const ZeVector4& p = mScrAdj.mHitPlane;
        ZePlane plane;
        plane.nx = p.x, plane.ny = p.y, plane.nz = p.z, plane.dist = p.w;
        ZeVector3 hit;
        if (!intersectSegmentPlane(hit, plane, top, bottom))
            return false;
        const f32 t = getSegmentParam(hit, top, bottom);
        if (t < 0.0f || t > 1.0f)
            return false;
        position = hit;
        attribute = mScrAdj.mFloorMaterial;
        return true;
    }
    ZeVector3 hit, normal;
    if (!staticSegmentHit(top, bottom, kCollisionGroundMask, hit, normal))
        return false;
    position = hit;
    attribute = bodyUnder(hit);
    return true;
}

void uCharacter::setWaterProbes(const WaterProbe* table, u32 size) {
    // `size` is in bytes, and a remainder smaller than one entry is dropped. A refused table
    // leaves the present probes and their number as they were.
    const u32 count = size / u32(sizeof(WaterProbe));
    if (!table || count >= kWaterProbeNum)
        return;
    mWaterProbeNum = count;
    std::memcpy(static_cast<void*>(mWaterProbe), table, count * sizeof(WaterProbe));
}

bool uCharacter::registerParamTable(const cHitParamRecord* record) {
    // Only a running online mission keeps the network-object table; the others refuse.
    cGameMission* mission = cGameMission::getRunning();
    if (!mission || !record)
        return false;
    const bool isNew = mission->registerNetObject(const_cast<cHitParamRecord*>(record));
    // Another character of the class may have made it known first: the entry is the same.
    const s32 entry = mission->findNetObject(record);
    // The character notes the entry whether or not it was the one to register it, once per entry
    // and up to kNetEntryMax. The return value only tells whether this call added it to the
    // mission.
    if (entry >= 0 && !hasNetEntry(u32(entry)) && mNetEntryNum < kNetEntryMax)
        mNetEntry[mNetEntryNum++] = s16(entry);
    return isNew;
}

bool uCharacter::hasNetEntry(u32 entry) const {
    return std::any_of(mNetEntry, mNetEntry + mNetEntryNum, [entry](s16 own) { return u32(own) == entry; });
}
