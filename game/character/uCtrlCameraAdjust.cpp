/*
 * Shortens two lengths so the view stays clear of geometry: the height of the view centre over the
 * character's base, and the distance of the camera behind that centre. Each adjuster combines
 * static collision tests with a limit from the capsule node in its `mObjAdj`; the distance also
 * takes a physics ray. `setup` must run first, since it fills the lengths and makes the node.
 * After that, `updateCheck` places the capsule with sizes stored by `adjust`, `readContact` turns
 * its contact into `mObjLen`, and the next `adjust` uses that as an upper limit. The height eases
 * from frame to frame while the distance changes at once, and only `PosAdjust::apply` writes to
 * the camera.
 */
#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "rCollision.h"
#include "sCollision.h"
#include "sHavok.h"
#include "uCamera.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"

ZE_CLASS_DEFINE(uCtrlCamera::CenterAdjust, ZeObject, Unit)
ZE_CLASS_DEFINE(uCtrlCamera::PosAdjust, ZeObject, Unit)

namespace {

constexpr u32 kStageListMask = 2;        // the camera's static collision query kind
constexpr u32 kBlockAttrMask = 0x33000;  // faces the blocked-sphere test sees
constexpr u32 kSweepAttrMask = 0x3FFFFF00;
constexpr u32 kCrouch = 1u << 9;    // `mStatus` and `mMomentFlag`
constexpr u32 kJumping = 1u << 21;  // `mMomentFlag`
constexpr s32 kPhysicsBlock = 255;  // the body kind the camera stays in front of

struct BlockWork {
    ZeVector3 mDir;
    ZeVector3 mNormal;
};

// The collision's callback for each face met: keeps the normal of a face turned against the sweep.
u32 recordFacing(const sCollision::HitInfo& info, void* user) {
    auto& work = *static_cast<BlockWork*>(user);
    // A hit without triangle data has no normal to judge, so it can't make `sphereBlocked` report
    // a block.
    if (!info.mpTriangle || !info.mpVertex)
        return 0;
    ZeVector3 corner[3];
    for (u32 i = 0; i < 3; ++i) {
        const rCollision::Vertex& v = info.mpVertex[info.mpTriangle->mVertex[i]];
        corner[i] = {v.x, v.y, v.z};
    }
    // The normal's side follows from the winding order of the corners; swapping two of them would
    // turn front faces into back faces for the test below.
    const ZeVector3 n = normalize(cross(corner[1] - corner[0], corner[2] - corner[1]));
    // Faces turned along the sweep leave the stored normal alone. When several faces oppose it,
    // the last one met stays.
    if (dot(n, work.mDir) <= 0.0f)
        work.mNormal = n;
    return 0;
}

/// Sweeps a sphere from `from` toward `to`; true with `contact` the sphere's centre at the first hit.
bool sweep(const ZeVector3& from, const ZeVector3& to, f32 radius, ZeVector3& contact) {
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return false;
    sCollision::CheckParam param;
    param.mListMask = kStageListMask;
    param.mAttrMask = kSweepAttrMask;
    // `contact` goes in as the end of the sweep and comes back as the hit position, so callers
    // read it only after a true result. With no collision system it isn't written at all.
    contact = to;
    return collision->sweepSphere(contact, from, sphereAt({}, radius), param) != 0;
}

/// One capsule node of kind 2 (segment), on, radius 1; nothing when the table cannot be made.
void setupNode(cObjAdj& set, cUnit* owner) {
    set.clear();
    // The table has room for one node, which is why the rest of the code asks for index 0 and
    // copes with getting none.
    if (!set.init(owner, 1))
        return;
    if (cObjAdjTree::Node* node =
            set.addNode(cObjAdjTree::Node::TypeSegment, cVelderTree::Node::ShapeCapsule)) {
        node->mEntry = true;
        node->mRadius = 1.0f;
    }
}

// The node's capsule from `p0` to `p1`, or the node switched off.
void placeNode(cObjAdj& set, bool on, const ZeVector3& p0, const ZeVector3& p1, f32 radius) {
    cObjAdjTree::Node* node = set.getNode(0);
    if (!node)
        return;
    // Switching off leaves the old end points and radius in place; they are written again when the
    // node is next switched on.
    node->mEntry = on;
    if (on) {
        node->setPoint(0, p0);
        node->setPoint(1, p1);
        node->mRadius = radius;
    }
    set.update(true);
}

}  // namespace

// Tests only a sphere standing at `from`; `to` gives the direction of travel and is never reached.
// The adjusters call this before a sweep, to catch a start that already touches a face in the way.
bool uCtrlCamera::sphereBlocked(const ZeVector3& from, const ZeVector3& to, f32 radius) {
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return false;
    BlockWork work;
    work.mDir = normalize(to - from);
    // Starting with the direction itself makes the final dot product positive, so a hit counts as
    // a block only if `recordFacing` stored an opposing normal. A sphere touching only faces it is
    // moving away from is not blocked.
    work.mNormal = work.mDir;
    sCollision::Query notify;
    sCollision::initQuery(notify);
    notify.mpTriangleCallback = recordFacing;
    notify.mpUser = &work;
    const u32 hit = collision->checkSphere(sphereAt(from, radius), nullptr, nullptr, &notify, kStageListMask,
                                           kBlockAttrMask);
    return hit != 0 && dot(work.mNormal, work.mDir) <= 0.0f;
}

// The centre adjuster.

void uCtrlCamera::CenterAdjust::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mIsCheck", P::TypeBool, 0, this, &mIsCheck));
    list.add(P("mIsAdjust", P::TypeBool, 0, this, &mIsAdjust));
    list.add(P("mLenMax", P::TypeF32, 0, this, &mLenMax));
    list.add(P("mLenMin", P::TypeF32, 0, this, &mLenMin));
    list.add(P("mLenNow", P::TypeF32, 0, this, &mLenNow));
    list.add(P("mLenCheckMax", P::TypeF32, 0, this, &mLenCheckMax));
    list.add(P("mLenSit", P::TypeF32, 0, this, &mLenSit));
    list.add(P("mLenSitZoom", P::TypeF32, 0, this, &mLenSitZoom));
    list.add(P("mCheckAdd", P::TypeF32, 0, this, &mCheckAdd));
    list.add(P("mScaleJumpHM", P::TypeF32, 0, this, &mScaleJumpHM));
    list.add(P("mScaleJumpRG", P::TypeF32, 0, this, &mScaleJumpRG));
    list.add(P("mSpd", P::TypeF32, 0, this, &mSpd));
    list.add(P("mRadius", P::TypeF32, 0, this, &mRadius));
    list.add(P("mRadiusScaleRG", P::TypeF32, 0, this, &mRadiusScaleRG));
    list.add(P("mRadiusScaleGH", P::TypeF32, 0, this, &mRadiusScaleGH));
    list.add(P("mRadiusCheck", P::TypeF32, 0, this, &mRadiusCheck));
    list.add(P("mObjLen", P::TypeF32, 0, this, &mObjLen));
    list.add(P("mObjAdj", P::TypeClass, 0, this, &mObjAdj));
}

// `mObjLen` starts at 230, which is `mLenMax` + `mCheckAdd` (180 + 50), the same value
// `readContact` gives without a contact. The longest jump height here, 180 * 1.25 = 225, stays
// below it, so an untouched node never limits the height.
void uCtrlCamera::CenterAdjust::setup(cUnit* owner) {
    mIsCheck = true;
    mIsAdjust = false;
    mLenMax = 180.0f;
    mLenMin = 50.0f;
    mLenNow = 180.0f;
    mLenCheckMax = 180.0f;
    mLenSit = 140.0f;
    mLenSitZoom = 115.0f;
    mCheckAdd = 50.0f;
    mScaleJumpHM = 1.125f;
    mScaleJumpRG = 1.25f;
    mSpd = 10.0f;
    mRadius = 1.0f;
    mRadiusScaleRG = 20.0f;
    mRadiusScaleGH = 50.0f;
    mRadiusCheck = 1.0f;
    mObjLen = 230.0f;
    setupNode(mObjAdj, owner);
}

void uCtrlCamera::CenterAdjust::updateCheck(const uModel* model, u32 jointNo) {
    const bool on = mLenMax != 0.0f && mIsCheck && model;
    ZeVector3 base;
    if (model)
        base = baseOf(model, jointNo);
    // The capsule spans the heights that `adjust` may choose from, plus `mCheckAdd` of headroom.
    // With the values from `setup` it runs from 50 + 1 = 51 to 180 + 50 = 230 over the base; after
    // a crouching frame `mLenCheckMax` is 140 and the top drops to 190.
    placeNode(mObjAdj, on, base + ZeVector3(0.0f, mLenMin + mRadiusCheck, 0.0f),
              base + ZeVector3(0.0f, mLenCheckMax + mCheckAdd, 0.0f), mRadiusCheck);
}

// Each follow frame: the height of the centre over the character's base. Crouching and jumping change it
// (mechs and creatures check with their own sphere sizes); a low ceiling pushes it down at once, a floor
// ridge keeps it up, and otherwise it moves toward its length by `mSpd` a frame.
void uCtrlCamera::CenterAdjust::adjust(const cUnit* model, ZeVector3& centre, f32 zoom, bool sniper) {
    if (!mIsCheck)
        return;
    // `b` is the wanted height, `c` the radius for the ceiling tests and `d` the radius for the
    // floor tests. A model that isn't a live character keeps these defaults.
    f32 b = mLenMax;
    f32 c = mRadius;
    f32 d = 30.0f;
    if (const auto* character = zeCast<uCharacter>(model); character && isLive(character)) {
        const u8 group = character->mGroup;
        if (group != uCharacter::GroupCreature &&
            ((character->mStatus & kCrouch) || (character->mMomentFlag & kCrouch)))
            b = zoom > 1.0f || sniper ? mLenSitZoom : mLenSit;
        if (character->mMomentFlag & kJumping)
            b *= group == uCharacter::GroupHuman ? mScaleJumpHM : mScaleJumpRG;
        if (group == uCharacter::GroupMech) {
            c *= mRadiusScaleRG;
            d = 55.0f;
        } else if (group == uCharacter::GroupCreature) {
            // Stored in the member rather than a local, so `updateCheck` and `readContact` work
            // with the raised minimum as well.
            mLenMin = 150.0f;
            c *= mRadiusScaleGH;
            d = 70.0f;
        }
    }
    // Saved before any obstacle shortens `b`, so the capsule keeps probing the full height and can
    // notice when the space above is free again.
    mLenCheckMax = b;
    mRadiusCheck = c;
    mIsAdjust = false;
    // A limit from the node doesn't set `mIsAdjust`, so the height eases down to it instead of
    // being cut at once.
    b = std::fmin(b, mObjLen);

    // The ceiling: a sphere between the lowest and the highest centre, swept down from the top.
    const f32 f = centre.y - mLenMax;
    const auto at = [&](f32 height) { return ZeVector3(centre.x, height, centre.z); };
    const ZeVector3 low = at(f + mLenMin + c);
    const ZeVector3 top = at(f + mCheckAdd + b);
    ZeVector3 contact;
    // Touching a face already at the lowest centre leaves no room to search, so the height falls
    // straight to the minimum.
    if (sphereBlocked(low, top, c)) {
        b = mLenMin;
        mIsAdjust = true;
    } else if (sweep(top, low, c, contact)) {
        // Takes off the distance swept before the hit, which keeps the contact `mCheckAdd` above
        // the new height. With base 1000 and `b` 180 the sweep starts at 1230; a contact at 1200
        // gives 180 - 30 = 150, and 150 + 50 is the contact's height over the base.
        b = std::fmax(b - (top.y - contact.y), mLenMin);
        mIsAdjust = true;
    }

    // The floor: a sphere swept from the bottom up sets the least height.
    const ZeVector3 floorTop = at(mIsAdjust ? f + b : f + mLenMax);
    const ZeVector3 floorBottom = at(f + mLenMin);
    f32 t = mLenMin;
    if (sphereBlocked(floorTop, floorBottom, d))
        t = floorTop.y - f;
    else if (sweep(floorBottom, floorTop, d, contact))
        t = std::fmax(contact.y - f, mLenMin);

    // Ease toward the allowed height; a ceiling found this frame cuts it at once.
    f32 u = mLenNow;
    // `mSpd` is applied once per call, without the frame step: from 180 to a crouch height of 140
    // at 10 takes four calls. Growing back is always gradual, even in a frame that found a
    // ceiling.
    if (mIsAdjust && b < u)
        u = b;
    else if (b < u)
        u = std::fmax(u - mSpd, b);
    else
        u = std::fmin(u + mSpd, b);
    // Applied last, so the floor limit wins over both the easing and the ceiling.
    u = std::fmax(u, t);
    mLenNow = u;
    centre = at(f + u);
}

void uCtrlCamera::CenterAdjust::readContact() {
    // Contact length is kept at or above `mLenMin`, so the node can't press the centre below its
    // lowest height.
    if (mObjAdj.getNode(0) && mObjAdj.mAdjNum != 0)
        mObjLen = std::fmax(length(mObjAdj.mAdjVec), mLenMin);
    else
        mObjLen = mLenMax + mCheckAdd;
}

// The position adjuster.

void uCtrlCamera::PosAdjust::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mIsCheck", P::TypeBool, 0, this, &mIsCheck));
    list.add(P("mIsAdjust", P::TypeBool, 0, this, &mIsAdjust));
    list.add(P("mLenMax", P::TypeF32, 0, this, &mLenMax));
    list.add(P("mLenMin", P::TypeF32, 0, this, &mLenMin));
    list.add(P("mLenNow", P::TypeF32, 0, this, &mLenNow));
    list.add(P("mSpd", P::TypeF32, 0, this, &mSpd));
    list.add(P("mRadius", P::TypeF32, 0, this, &mRadius));
    list.add(P("mRadiusScaleRG", P::TypeF32, 0, this, &mRadiusScaleRG));
    list.add(P("mRadiusScaleGH", P::TypeF32, 0, this, &mRadiusScaleGH));
    list.add(P("mRadiusCheck", P::TypeF32, 0, this, &mRadiusCheck));
    list.add(P("mObjLen", P::TypeF32, 0, this, &mObjLen));
    list.add(P("mAdjustPos", P::TypeVector3, 0, this, &mAdjustPos));
    list.add(P("mObjAdj", P::TypeClass, 0, this, &mObjAdj));
}

void uCtrlCamera::PosAdjust::setup(cUnit* owner, f32 distance) {
    mIsCheck = true;
    mIsAdjust = false;
    mLenMax = distance;
    mLenMin = 50.0f;
    mLenNow = distance;
    mSpd = 20.0f;
    mRadius = 25.0f;
    mRadiusScaleRG = 2.0f;
    mRadiusScaleGH = 3.0f;
    mRadiusCheck = 25.0f;
    mObjLen = distance;
    setupNode(mObjAdj, owner);
}

// The line runs from the camera's target through the centre and on behind it. Starting one radius
// out puts the capsule's first end point clear of the centre by its own radius.
void uCtrlCamera::PosAdjust::updateCheck(const uCamera* camera, const ZeVector3& centre) {
    const bool on = mLenMax != 0.0f && mIsCheck && camera;
    const ZeVector3 n = camera ? normalize(centre - camera->mTargetPos) : ZeVector3();
    placeNode(mObjAdj, on, centre + n * mRadiusCheck, centre + n * mLenMax, mRadiusCheck);
}

void uCtrlCamera::PosAdjust::adjust(const cUnit* model, const ZeVector3& centre,
                                    const ZeVector3& cameraTarget) {
    if (!mIsCheck)
        return;
    const f32 a = mLenMax;
    // A length of zero puts the position on the centre itself; `updateCheck` then turns the node
    // off and `apply` leaves the camera alone.
    if (a == 0.0f) {
        mAdjustPos = centre;
        return;
    }
    const ZeVector3 n = normalize(centre - cameraTarget);
    const ZeVector3 wanted = centre + n * a;
    // The radius grows with the character's group: 25 becomes 50 for a live mech and 75 for a live
    // creature. It also sets how far behind the centre the tests begin.
    f32 r = mRadius;
    if (uCharacter::isOfClassGroup(model, uCharacter::GroupMech) && isLive(model))
        r *= mRadiusScaleRG;
    else if (uCharacter::isOfClassGroup(model, uCharacter::GroupCreature) && isLive(model))
        r *= mRadiusScaleGH;
    mIsAdjust = false;
    const ZeVector3 start = centre + n * r;
    f32 len = a;
    ZeVector3 contact;
    // Contact at the very start leaves no free line to measure, so the camera takes its shortest
    // distance.
    if (sphereBlocked(start, wanted, r)) {
        mIsAdjust = true;
        len = mLenMin;
    } else if (sweep(start, wanted, r, contact)) {
        // Lengths are measured from the centre, as the physics ray's is, so a free line keeps `a`.
        const f32 e = std::fmax(length(contact - centre), mLenMin);
        if (e < len) {
            mIsAdjust = true;
            len = e;
        }
    }
    if (sHavok* havok = sHavok::spInstance) {
        ZeVector3 point;
        // The ray catches physics bodies the static collision tests don't cover; other kinds of
        // body are ignored. Its limit may go down to 10, below `mLenMin`, because staying in front
        // of such a body matters more than the usual minimum.
        if (havok->castRay(&point, start, wanted) == kPhysicsBlock) {
            const f32 limit = std::fmax(length(point - centre), 10.0f);
            if (len > limit) {
                mIsAdjust = true;
                len = limit;
            }
        }
    }
    // The node's limit is taken as it stands, with no minimum, unlike the sweep and the ray above.
    if (len > mObjLen) {
        mIsAdjust = true;
        len = mObjLen;
    }
    mAdjustPos = centre + n * len;
    mLenNow = len;
    // Kept for the next `updateCheck`, so the capsule has the same thickness as the sphere tested
    // here.
    mRadiusCheck = r;
}

// `distance` can only bring the camera closer: with `mLenNow` 220, a distance of 150 moves it in
// along the same line, while 300 leaves it at 220, in front of the obstacle.
void uCtrlCamera::PosAdjust::apply(uCamera* camera, const ZeVector3& centre, f32 distance) const {
    if (!camera || mLenMax == 0.0f)
        return;
    ZeVector3 position = mAdjustPos;
    if (distance < mLenNow)
        position = centre + normalize(mAdjustPos - centre) * distance;
    camera->mCameraPos = guardVertical(position, camera->mTargetPos);
}

void uCtrlCamera::PosAdjust::readContact() {
    if (mObjAdj.getNode(0) && mObjAdj.mAdjNum != 0)
        mObjLen = length(mObjAdj.mAdjVec);
    else
        mObjLen = mLenMax;
}
