#pragma once
// The stage adjuster: keeps a moving unit's capsule out of the stage's static collision, probes the
// ground below it, and lets it stand on (and ride) the top faces of other units' push-apart boxes.
#include "ZeGeometry.h"
#include "cVelderTree.h"

class cUnit;

class cScrAdj : public ZeObject {
    ZE_CLASS(cScrAdj, ZeObject)
public:
    /// The query node of the object push-out: a plain tree node over the adjuster's own capsule, which it
    /// never deletes.
    class QueryNode : public cVelderTree::Node {
    public:
        QueryNode() = default;
        QueryNode(const QueryNode&) = default;
    };

    /// Asleep, with no push-out.
    cScrAdj();
    /// A copy whose query node uses the copy's own capsule.
    cScrAdj(const cScrAdj& other);
    cScrAdj& operator=(const cScrAdj&) = delete;

    void registerProperties(ZePropertyList& list) override;

    /// Takes the unit's body (height at least 1), the foot offset in the unit's axes and the stage
    /// queries' mask and type, prepares the query node and wakes the adjuster; 0.
    u32 setup(f32 radius, f32 height, const ZeVector3& offset, u32 attribute, u32 type);
    /// Forgets the pending push-out; the last sweep's results stay.
    void resetObjAdj();
    /// Records a push-out by `node` met by `query`; answers `node`.
    cVelderTree::Node* setObjAdj(cVelderTree::Node* query, cVelderTree::Node* node, u32 flag, u32 material,
                                 const ZeVector3& normal, const ZeVector3& position, f32 length);

    /// Sweeps the capsule from `old` to `position` (corrected in place) under orientation `quat`: the
    /// ground probe's and the capsule move's flags, bit 31 when no ground was found; 0 asleep. Positions or
    /// an orientation that cannot be used leave the unit at `old` with 0.
    u32 adjust(const ZeVector3& old, ZeVector3& position, const ZeQuaternion& quat);
    /// Lighter sweeps without ground probe or damping, ending in a wall test (type 1, mask 0x18F400) or
    /// in a test with the unit's own type and mask; the capsule move's flags.
    u32 adjustSweepWall(const ZeVector3& old, ZeVector3& position, const ZeQuaternion& quat);
    u32 adjustSweep(const ZeVector3& old, ZeVector3& position, const ZeQuaternion& quat);

    /// The frame's object query of `owner`: a vertical segment through its body into the push-apart
    /// boxes of list 1, when the adjuster is awake and set up, `enable` is true and `owner` a character.
    void updateObjAdj(cUnit* owner, bool enable);
    /// The displacement of the carrier since the last frame, from the carrier character.
    void updateCarrierMove();
    /// Puts `position` on the recorded top face, moved with the carrier; with `flags` bit 0 or 1 a unit
    /// above the face stays. The push-out flag, or 0 when nothing moved.
    u32 applyObjAdj(ZeVector3& position, u32 flags);
    /// The collision system's callback of the object query (`object` the adjuster).
    static void objAdjCallback(void* object, u32 event, sCollision::Node* node, sCollision::Node* other,
                               ZeContact* contact, u32 value);

    f32 OfsX = 0.0f, OfsY = 0.0f, OfsZ = 0.0f;
    ZeVector3 mAdjVec;      // the last call's correction
    ZeVector3 mMoveVecOld;  // the last horizontal move direction longer than 1
    ZeVector4 mHitPlane;    // floor plane: normal and d = -(normal · point)
    ZeVector3 mHitPos;
    ZeVector3 mObjAdjAdd;  // the carrier's displacement
    ZeVector4 mObjAdjPlane;
    ZeVector3 mObjAdjPos;
    u32 mObjAdjMaterial = 0xFFFFFFFF;
    u32 mObjAdjFlag = 0;
    f32 mObjAdjLenMax = 0.0f;
    cVelderTree::Node* mpObjAdjTgtNode = nullptr;  // the carrier's node
    f32 mRadius = 0.0f;
    f32 mHeight = 0.0f;
    /// Bits of `mHitFlag`: the classes of the surfaces the ground probe and the move met, as the collision
    /// answers them (`sCollision::HitClass`, `sCollision::MoveResult`); standing on a carrier is a floor.
    enum HitBit : u32 {
        HitFloor = 1u << 0,
        HitSlope = 1u << 1,
        HitWall = 1u << 2,
        HitCeiling = 1u << 3,
        HitAnySurface = HitFloor | HitSlope | HitWall | HitCeiling,
    };
    u32 mHitFlag = 0;
    s32 mFloorMaterial = 0;
    u32 mCollisionAttr = 0;
    u32 mCollisionType = 0;
    bool mSleep = true;
    bool mInitCalc = false;
    bool mPreciseCheck = false;
    bool mIsPreciseAdjust = false;
    QueryNode mQueryNode;
    ZeGeomCapsule mQueryCapsule;
    cUnit* mpQueryOwner = nullptr;
    bool mIsObjAdjEnabled = false;
    bool mIsQueryActive = false;

private:
    /// The frame's geometry: up axis, world offset, and the start and end capsules.
    struct Sweep;
    /// The start of every sweep; false when asleep, or with `position` put back to `old`, for inputs that
    /// cannot be used.
    bool beginSweep(Sweep& sweep, const ZeVector3& old, ZeVector3& position, const ZeQuaternion& quat);
    /// The capsule move of the end capsule with probe state `state`; its flags.
    u32 moveSweep(Sweep& sweep, u32 state) const;
    void finishSweep(const Sweep& sweep, ZeVector3& position, const ZeVector3& foot, u32 flags);
    ZeVector3 simplePath(const Sweep& sweep, bool isPrecise);
    ZeVector3 precisePath(Sweep& sweep);
    /// `checkSegment` with the unit's own type and mask, over the sweep's gathered stage when it has one;
    /// the normal normalised.
    u32 check(const Sweep& sweep, const ZeVector3& from, const ZeVector3& to, ZeVector3* hit,
              ZeVector3* normal) const;
};
