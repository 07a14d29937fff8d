// The collision side of the chain unit: shapes from the collision definition, their poses on the
// collision model's joints, and the contacts of the chains' joints with them.
#include "uChain.h"

#if ZE_DX10
#include "ZeCollide.h"
#include "ZeGeometry.h"
#include "ZeMemory.h"
#include "rChain.h"
#include "uModel.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Twelve set bits, the largest value that `mWord >> 20` can give, mark a capsule record without a
// joint A.
constexpr u32 kNoJointA = 0xFFF;

ZeVector3 vec(const f32 (&v)[3]) { return {v[0], v[1], v[2]}; }

/// A point through a whole matrix, divided by the resulting fourth component.
ZeVector3 projectPoint(const ZeVector3& p, const ZeMatrix& m) {
    const ZeVector3 t = transformPoint(p, m);
    // Points are row vectors, so the fourth component comes from column 3. A pose written by
    // advanceCollisionPose has 0, 0, 0, 1 there, which gives w = 1 and leaves the point unchanged.
    const f32 w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    return w != 0.0f ? t * (1.0f / w) : t;
}

/// A box or sphere moved by the working pose's translation; a capsule through the whole pose.
ZeAabb placedBox(const uChain::CollisionWork& shape) {
    // The cast relies on mType and mpGeom having been set together in setupCollision; callers test
    // both first. The box stays aligned to the world axes however the joint turns.
    const ZeAabb& box = static_cast<const ZeGeomAABB*>(shape.mpGeom)->mAABB;
    const ZeVector3 move = shape.mMatrix.translation();
    return ZeAabb(box.min + move, box.max + move);
}

ZeSphere placedSphere(const uChain::CollisionWork& shape) {
    // Works on a copy: the stored centre stays relative to the joint, so moves do not add up from
    // pass to pass.
    ZeSphere sphere = static_cast<const ZeGeomSphere*>(shape.mpGeom)->mSphere;
    const ZeVector3 move = shape.mMatrix.translation();
    sphere.x += move.x;
    sphere.y += move.y;
    sphere.z += move.z;
    return sphere;
}

ZeCapsule placedCapsule(const uChain::CollisionWork& shape) {
    const ZeCapsule& capsule = static_cast<const ZeGeomCapsule*>(shape.mpGeom)->mCapsule;
    return ZeCapsule(projectPoint(capsule.p0, shape.mMatrix), projectPoint(capsule.p1, shape.mMatrix),
                     capsule.r);
}

}  // namespace

void uChain::releaseCollision() {
    // The array was built by placement new in raw heap memory, so the destructors, which delete
    // the shapes, must run by hand before the block is freed.
    for (u32 i = 0; mpCollisionWork && i < mColInfoNum; ++i)
        mpCollisionWork[i].~CollisionWork();
    zeFreeAndClear(mpCollisionWork);
    mColInfoNum = 0;
    cResource::replaceRef(mpCollision);
}

void uChain::setCollision(rChainCol* collision) {
    // The reference is added before the old one is released, so passing the definition already
    // held cannot drop its last reference in between.
    if (collision)
        collision->addRef();
    releaseCollision();
    mpCollision = collision;
    if (!collision)
        return;
    // The loader refuses a block of another size than 44 bytes a record; an empty one holds no records.
    const u32 count = collision->getData() ? collision->getCount() : 0;
    // The product is taken in 64 bits: 97612894 records of 44 bytes would wrap to 40 in 32 bits
    // and pass the test. On this return the definition stays held with zero shapes.
    if (count == 0 || u64(count) * sizeof(ShapeRecord) > collision->getHeader().mSize)
        return;
    mpCollisionWork =
        static_cast<CollisionWork*>(zeAlloc(ZeHeapSlot::Unit, sizeof(CollisionWork) * count, 32));
    if (!mpCollisionWork)
        return;
    for (u32 i = 0; i < count; ++i)
        new (&mpCollisionWork[i]) CollisionWork();
    // Set only once all the objects are constructed, since the loops and the release trust this
    // count.
    mColInfoNum = count;
    setupCollision();
}

// Builds one shape from each record of the collision block and resets its pose. A capsule that follows
// its joint has its second end moved by the offset between the record's two joints.
void uChain::setupCollision() {
    if (!mpCollision)
        return;
    mCollisionEnable = mColInfoNum != 0;
    const u8* data = mpCollision->getData();
    for (u32 i = 0; i < mColInfoNum; ++i) {
        ShapeRecord r;
        // Copied out because the block is plain bytes with no promised alignment for the record.
        std::memcpy(&r, data + i * sizeof(ShapeRecord), sizeof(r));
        CollisionWork& w = mpCollisionWork[i];
        w.mAttr = r.mWord & 0xFF;
        w.mType = r.mKind & 0xFF;
        w.mMatrix = w.mJointMatrix = ZeMatrix::identity();
        w.mQuat = w.mPrevQuat = ZeQuaternion::identity();
        w.mRate = 0.0f;
        w.mRateStep = 1.0f;
        w.mTrans = w.mTransMove = ZeVector3();
        // Frees the shape of an earlier set-up, so this method can run again over the same array.
        delete w.mpGeom;
        w.mpGeom = nullptr;
        const ZeVector3 p0 = vec(r.mP0);
        ZeVector3 p1 = vec(r.mP1);
        switch (w.mType) {
        case ShapeSphere: {
            auto* sphere = new ZeGeomSphere;
            if (!sphere)
                break;
            sphere->mSphere.x = p0.x;
            sphere->mSphere.y = p0.y;
            sphere->mSphere.z = p0.z;
            sphere->mSphere.r = r.mRadius;
            w.mpGeom = sphere;
            break;
        }
        case ShapeCapsule: {
            const u32 jointA = r.mWord >> 20;
            const uModel::Joint* a =
                mpColModel && jointA != kNoJointA ? mpColModel->getJoint(jointA) : nullptr;
            const uModel::Joint* b = mpColModel ? mpColModel->getJoint((r.mWord >> 8) & 0xFF) : nullptr;
            // B is the joint the shape follows. With A at (0,3,0), B at (0,1,0) and a stored end
            // of (0,0,0), the second end becomes (0,2,0). The offset is taken once, here, in world
            // axes.
            if ((w.mAttr & CollisionWork::AttrFollowsJoint) && a && b)
                p1 += a->mWorldMat.translation() - b->mWorldMat.translation();
            auto* capsule = new ZeGeomCapsule;
            if (!capsule)
                break;
            capsule->mCapsule = ZeCapsule(p0, p1, r.mRadius);
            w.mpGeom = capsule;
            break;
        }
        case ShapeBox: {
            auto* box = new ZeGeomAABB;
            if (!box)
                break;
            // P0 is the centre and P1 the full size: (0,1,0) and (2,4,2) give corners (-1,-1,-1)
            // and (1,3,1).
            box->mAABB = ZeAabb(p0 - p1 * 0.5f, p0 + p1 * 0.5f);
            w.mpGeom = box;
            break;
        }
        case ShapePlane: {
            auto* plane = new ZeGeomPlane;
            if (!plane)
                break;
            const f32 len = length(p1);
            // P1 is the normal and P0 a point on the plane: (0,2,0) and (5,3,0) give normal
            // (0,1,0) and constant -3. A normal too short to divide by is kept as it is.
            const ZeVector3 normal = len < kZeEpsilon ? p1 : p1 * (1.0f / len);
            plane->mPlane.set(normal, -dot(normal, p0));
            w.mpGeom = plane;
            break;
        }
        // An unknown kind leaves mpGeom null, and collideJoint skips such a shape.
        default:
            break;
        }
    }
    // Primes the stored pose with the joint's present one, so that the first solver step moves the
    // shape from there and not from the origin.
    updateCollisionPose(1.0f);
}

// Takes the new pose of each shape that follows its joint, keeping the last one, so that each of the
// solver's passes moves the shape a share `step` of the way from one to the other.
void uChain::updateCollisionPose(f32 step) {
    if (!mpColModel || !mCollisionEnable)
        return;
    for (u32 i = 0; i < mColInfoNum; ++i) {
        CollisionWork& w = mpCollisionWork[i];
        if (!(w.mAttr & CollisionWork::AttrFollowsJoint))
            continue;
        ShapeRecord r;
        std::memcpy(&r, mpCollision->getData() + i * sizeof(ShapeRecord), sizeof(r));
        const uModel::Joint* joint = mpColModel->getJoint((r.mWord >> 8) & 0xFF);
        const ZeMatrix world = joint ? joint->mWorldMat : ZeMatrix::identity();
        // The order matters: the old joint matrix must be saved before it is replaced, and
        // mTransMove needs the old mTrans, which is overwritten further down.
        w.mMatrix = w.mJointMatrix;
        w.mJointMatrix = world;
        w.mTransMove = world.translation() - w.mTrans;
        // With four passes `step` is 0.25, so a move of (8,0,0) advances the shape by 2 in each
        // pass and arrives on the last.
        w.mTransStep = w.mTransMove * step;
        ZeMatrix rotation = world;
        for (u32 row = 0; row < 3; ++row) {
            // Scale is divided out because a quaternion can only hold a rotation; a row of zero
            // length becomes zero instead of dividing by zero.
            const f32 len = uModel::rowLength(world, row);
            rotation.setRow(row, world.row(row) * (len > 0.0f ? 1.0f / len : 0.0f), 0.0f);
        }
        w.mRate = 0.0f;
        w.mRateStep = step;
        w.mTrans = world.translation();
        w.mPrevQuat = w.mQuat;
        w.mQuat = matrixToQuat(rotation);
    }
}

void uChain::advanceCollisionPose() {
    if (!mpColModel || !mCollisionEnable)
        return;
    for (u32 i = 0; i < mColInfoNum; ++i) {
        CollisionWork& w = mpCollisionWork[i];
        if (!(w.mAttr & CollisionWork::AttrFollowsJoint))
            continue;
        const ZeVector3 translation = w.mMatrix.translation() + w.mTransStep;
        // Raised before the blend, so with a step of 0.25 the passes use 0.25, 0.5, 0.75 and 1,
        // ending on the new rotation.
        w.mRate += w.mRateStep;
        const ZeMatrix rotation = quatToMatrix(slerp(w.mPrevQuat, w.mQuat, w.mRate));
        // These rows carry no scale, so a capsule that follows a joint keeps its recorded length
        // and radius.
        for (u32 row = 0; row < 3; ++row)
            w.mMatrix.setRow(row, rotation.row(row), 0.0f);
        w.mMatrix.setRow(3, translation, 1.0f);
    }
}

void uChain::collide(u32 chain) {
    if (!mCollisionEnable)
        return;
    const u32 n = getJointNum(chain);
    for (u32 j = 0; j < n; ++j) {
        // A fixed joint takes its position from the model, so contacts must not push it.
        if (!(record(chain, j).mWord & JointFixed))
            collideJoint(chain, j);
    }
}

void uChain::collideJoint(u32 chain, u32 j) {
    const JointRecord& r = record(chain, j);
    JointWork* work = mpJointWork[chain];
    JointWork& w = work[j];
    auto respond = [&](const ZeContact& contact, const ZeVector3& from, JointWork* linked) {
        if (mForceRevise) {
            // Measured from the position before the shapes were tested, so hits do not add up.
            // From (0,1,0), a push of 0.2 along y gives (0,1.2,0); a second hit of 0.1 along x
            // then gives (0.1,1,0). The velocity gains the same displacement, so it must be
            // updated before mPos.
            const ZeVector3 moved = from + contact.normal * contact.dist;
            w.mVelocity += moved - w.mPos;
            w.mPos = moved;
            return;
        }
        // Replaces the force along a unit normal with the contact distance: -3 along it and a
        // distance of 0.2 leave 0.2. calcForce assigns mForce afresh, so in this mode stepChain
        // must call it before the collision.
        const ZeVector3 delta =
            contact.normal * contact.dist - contact.normal * dot(w.mForce, contact.normal);
        w.mForce += delta;
        if (linked)
            linked->mForce += delta;
    };
    // The sphere bit wins when both mode bits are set.
    const bool isCapsuleMode = (r.mWord & JointCapsuleMode) && !(r.mWord & JointSphereMode);
    if (isCapsuleMode) {
        const u32 linkNum = (r.mWord >> JointLinkShift) & 7;
        for (u32 k = 0; k < linkNum; ++k) {
            JointWork& other = work[w.mLinkIndex[k]];
            // Of a link's two ends only the one with the higher joint number tests it: joint 5
            // handles the link to joint 3, and joint 3 skips it.
            if (other.mJointNo > w.mJointNo)
                continue;
            // Read again for each link, so a push made through one link is the starting point of
            // the next.
            const ZeVector3 from = w.mPos;
            const ZeCapsule link(from, other.mPos, r.mRadius);
            for (u32 i = 0; i < mColInfoNum; ++i) {
                const CollisionWork& shape = mpCollisionWork[i];
                if (!shape.mpGeom)
                    continue;
                ZeContact contact;
                bool isHit = false;
                if (shape.mType == ShapeBox)
                    isHit = testCapsuleAabb(link, &contact, placedBox(shape), nullptr);
                else if (shape.mType == ShapeCapsule)
                    isHit = testCapsuleCapsule(link, placedCapsule(shape), &contact);
                else if (shape.mType == ShapeSphere)
                    isHit = testCapsuleSphere(nullptr, link, placedSphere(shape), &contact);
                if (isHit)
                    respond(contact, from, &other);
            }
        }
        return;
    }
    // The sphere stays at this position for the whole loop, even after a hit has moved the joint.
    const ZeVector3 from = w.mPos;
    ZeSphere own;
    own.x = from.x;
    own.y = from.y;
    own.z = from.z;
    own.r = r.mRadius;
    for (u32 i = 0; i < mColInfoNum; ++i) {
        const CollisionWork& shape = mpCollisionWork[i];
        if (!shape.mpGeom)
            continue;
        ZeContact contact;
        bool isHit = false;
        if (shape.mType == ShapeBox) {
            isHit = testSphereAabb(placedBox(shape), own, &contact, nullptr);
        } else if (shape.mType == ShapeCapsule) {
            isHit = testCapsuleSphere(&contact, placedCapsule(shape), own, nullptr);
        } else if (shape.mType == ShapeSphere) {
            // The contact on the joint's sphere: the normal towards the obstacle, the joint's travel to the
            // touch as the distance.
            f32 time = 0.0f;
            isHit =
                sweepSphereSphere(placedSphere(shape), shape.mTransMove, w.mVelocity, &contact, own, &time);
            // A speed of 3 and a time of -0.5 give a distance of 1.5; a joint at rest gets 0.
            if (isHit)
                contact.dist = length(w.mVelocity) * std::abs(time);
        }
        if (isHit)
            respond(contact, from, nullptr);
    }
}
#endif
