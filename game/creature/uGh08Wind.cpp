// The model-08 creature's downdraft: dust on the ground below it and the band of wind its flapping flight
// sweeps along the ground.
#include "GameMath.h"
#include "GameShared.h"
#include "ZeShapes.h"
#include "cHitUniqueID.h"
#include "sCollision.h"
#include "sVelderEffect.h"
#include "uGh08.h"

namespace {

constexpr f32 kGh08ProbeUp = 500.0f;
constexpr f32 kGh08ProbeDown = 4500.0f;
// A single one of these moment bits is enough to keep updateDowndraft from raising new dust or
// wind bits.
constexpr u32 kSuppressed = (1u << 25) | (1u << 26) | (1u << 27) | uGh08::kMomentNoDowndraft;
constexpr u32 kDustHover = 1u << 1;
constexpr u32 kDustMove = 1u << 2;
constexpr u32 kWindBand = 1u << 4;
constexpr u32 kDustRoot = 1u << 5;
constexpr f32 kDustPeriod = 3.0f;
constexpr f32 kWindSePeriod = 9.0f;
constexpr u32 kGh08DustEffect = 0x400005B;
constexpr u32 kDustMoveEffect = 0x400005A;
constexpr u32 kWindEffect = 0x400010A;
constexpr s32 kWindSe = 34;
constexpr u32 kWindNode = 39;
constexpr u32 kWindAttack = 1;
constexpr f32 kWindRadius = 1000.0f;

// A zero vector is returned as it is, so callers may get a direction of length 0 instead of a
// failed division.
ZeVector3 gh08UnitOrSame(const ZeVector3& v) { return length(v) > kTiny ? normalize(v) : v; }

}  // namespace

// False without a collision manager or a hit. The ray is lopsided: a point at height 1000 is
// probed from 1500 down to -3500, so ground slightly above the point is still found.
bool uGh08::probeGround(const ZeVector3& point, ZeVector3& ground) {
    const sCollision* collision = sCollision::spInstance;
    const ZeLineSegment probe(point + ZeVector3(0.0f, kGh08ProbeUp, 0.0f),
                              point - ZeVector3(0.0f, kGh08ProbeDown, 0.0f));
    return collision &&
           collision->checkSegment(probe, &ground, nullptr, nullptr, kStageList, kScrAdjAttribute);
}

// The order matters: the state first raises its synchro bit, then spawnDust may drop it for lack
// of ground, and only a wind bit that survives arms the attack.
void uGh08::updateDowndraft() {
    const bool isFlapping = (mMomentFlag & kMomentFlapping) != 0;
    if (!(mMomentFlag & kSuppressed) && mFly.mRno != Fly::StateIdle) {
        if (mFly.mRno == Fly::StateHover)
            mSynchroFlag |= isFlapping ? kDustRoot : kDustHover;
        else
            mSynchroFlag |= isFlapping ? kWindBand : kDustMove;
    }
    // The wind node is switched off every frame, so the attack lasts only while updateWindAttack
    // arms it again.
    setHitNodeState(kWindNode, 0, false, false, 0);
    mGroundWindTimer -= frameStep();
    if (mGroundWindTimer <= 0.0f) {
        mGroundWindTimer += kDustPeriod;
        spawnDust();
    }
    mMomentFlag |= kMomentNoHitStop;
    if (!(mSynchroFlag & kWindBand))
        return;
    // Only the first frame of the band places the line; later frames use the stored points.
    if (!(mSynchroOldFlag & kWindBand))
        initWindLine();
    updateWindAttack();
}

// The downdraft's dust of the frame: under the hover, the move and the root joint while their synchro bits
// are set, each bit dropped once no ground lies under it; then the wind band's dust and sound under joint 0.
void uGh08::spawnDust() {
    sVelderEffect* fx = sVelderEffect::getInstance();
    ZeVector3 ground;
    const auto dust = [&](u32 bit, const ZeVector3& from, u32 id, const ZeVector3* dir, u32 option) {
        if (!(mSynchroFlag & bit))
            return false;
        if (!probeGround(from, ground)) {
            mSynchroFlag &= ~bit;
            return false;
        }
        if (fx)
            fx->requestEffectKind4(id, testGround(ground, -100.0f, 100.0f), &ground, dir, nullptr, 0, option,
                                   0, 0);
        return true;
    };
    dust(kDustHover, mPos, kGh08DustEffect, nullptr, 2);
    const ZeVector3 forward = getWorldMatrix(-1)->row(2);
    dust(kDustMove, mPos, kDustMoveEffect, &forward, 4);
    ZeVector3 root;
    getJointWorldPos(root, 0);
    dust(kDustRoot, root, kGh08DustEffect, nullptr, 0x20);
    if (!(mSynchroFlag & kWindBand))
        return;
    const ZeMatrix* joint = getWorldMatrix(0);
    const ZeVector3 at = joint->row(3);
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    // Two cross products flatten the joint's forward axis onto the ground plane. Forward (0, 0.6,
    // 0.8) gives right (1, 0, 0) and direction (0, 0, 1).
    const ZeVector3 right = gh08UnitOrSame(cross(up, joint->row(2)));
    const ZeVector3 dir = gh08UnitOrSame(cross(right, up));
    if (!probeGround(at, ground)) {
        mSynchroFlag &= ~kWindBand;
        return;
    }
    if (fx)
        fx->requestEffectKind4(kWindEffect, testGround(ground, -100.0f, 100.0f), &ground, &dir, nullptr, 0,
                               0x10, 0, 0);
    mGroundWindSeTimer -= frameStep();
    if (mGroundWindSeTimer <= 0.0f) {
        mGroundWindSeTimer += kWindSePeriod;
        playFixedOwnSe(kWindSe, ground);
    }
}

// Puts the two points one and two units behind the creature, so the line has a length and a
// direction from the start.
void uGh08::initWindLine() {
    if (!mHit.getNode(kWindNode))
        return;
    const ZeVector3 f = gh08UnitOrSame(getWorldMatrix(-1)->row(2));
    mGroundWindOld = mPos - f * 2.0f;
    mGroundWindPos = mPos - f;
}

// Both ends need ground; if either probe misses, the node stays off for the frame.
void uGh08::updateWindAttack() {
    if (!mHit.getNode(kWindNode))
        return;
    ZeVector3 from, to;
    if (!probeGround(mGroundWindOld, from) || !probeGround(mGroundWindPos, to))
        return;
    cHitTree::Node* node = setHitNodeState(kWindNode, kWindAttack, true, true, cHitUniqueID::newId());
    if (!node)
        return;
    node->mRadius = kWindRadius;
    // The points are ground positions in the world, so the node must not be tied to joints.
    node->mJnt0 = node->mJnt1 = cVelderTree::Node::kJointNone;
    node->setPoint(0, from);
    node->setPoint(1, to);
}
