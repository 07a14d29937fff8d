/*
 * Drives two breakable props with one set of code, the differences lying in the Om8663Prop table
 * that the virtual prop() returns. While whole, the object takes its pose from one base body made
 * on the first update. The break removes that body, makes one body per fragment and sets mBroken,
 * which turns update and updateWorldMatrix to their broken paths. From then on two sequences run
 * side by side: mRno2 steps the fall and fade in modeHandler4, and mRno3 steps the crush attack in
 * update. The prop ends only when both are done and mAfterTimer has run out.
 */
#include "uOm8663.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeGeometry.h"
#include "ZeMatrix.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cObjAdj.h"
#include "cObjAdjTree.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"

#include <cmath>

namespace {

constexpr uOmInitParam kOm8663InitParam = {5000, 0, 3, 0x00017FFF, 2, 5};
constexpr cHitParamRecord kCrushAttack = {10000, 150, 20, 0, 1, 10.0f, 10, 0, 0, 2, 1, 0.0f};
constexpr u32 kOm8663MaterialTable = 2;
constexpr u32 kOm8663LightGroupClear = 0x2002;
constexpr u32 kOm8663LightGroupSet = 0x8000;
constexpr u32 kBodyFixed = 2;
constexpr u32 kBodyDynamic = 0;

// The 36 fragments take entries 0 to 35 and the base body entry 36, which fills kSlotNum exactly;
// a prop with more fragments needs that constant raised. The crush nodes 7 and 8 lie inside the 9
// hit nodes withdrawn at the break, so stepCrush has to switch them on again.
const Om8663Prop k8663 = {
    "om8663",
    "model\\om\\om8663\\om8663",
    "collision\\om\\om8663\\om8663",
    "tool\\Havok\\LinkCollision\\om8663-%02u",
    "tool\\Havok\\LinkCollision\\om8663-00",
    36,
    323,
    {7, 8},
    9,
    40,
    true,
};

const Om8663Prop k8664 = {
    "om8664",
    "model\\om\\om8664\\om8664",
    "collision\\om\\om8664\\om8664",
    "tool\\Havok\\LinkCollision\\om8664-%02u",
    "tool\\Havok\\LinkCollision\\om8664-00",
    32,
    324,
    {14, 15},
    16,
    36,
    false,
};

bool requestProp(cResMan& set, const Om8663Prop& p) {
    // The effect id is stored lowest byte first: 323 is 0x143 and becomes 0x43, 0x01, 0, 0.
    const u8 effects[4] = {u8(p.mBreakEffect), u8(p.mBreakEffect >> 8), 0, 0};
    // The two extra slots follow the fragments: with 36 fragments, slot 36 holds the base layout
    // and slot 37 the material sound. bindResources relies on the same numbering.
    if (!set.create(p.mPieceNum + 2) || !set.setArchive(p.mpArchive) || !set.setModel(p.mpModel) ||
        !set.setHit(p.mpCollision) || !set.setObjAdj(p.mpCollision) ||
        !set.setEffectList(effects, sizeof(effects)) || !set.setSe("OM\\OM_8663\\OM_8663", 0))
        return false;
    return OmShared::setLayouts(set, 0, p.mPieceNum, p.mpPiecePattern, uOm8663::kFirstPiecePart) &&
           set.setOther(p.mPieceNum, &rHavokLinkCollisionLayout::sClassRecord, p.mpBaseLayout) &&
           set.setOtherSe(p.mPieceNum + 1, "MT\\MT_CONC\\MT_CONC");
}

void placeHitNode(void* /*object*/, u32 /*index*/, cHitTree::Node* node) { uOm8664::placeBoxNode(node); }
void placeAdjNode(void* /*object*/, u32 /*index*/, cObjAdjTree::Node* node) { uOm8664::placeBoxNode(node); }

}  // namespace

uOm8663::uOm8663() : uOm8663(sResMan, sClassRecord.getId()) {}

// Each class passes in its own set and id. The set is kept in mpResMan, so binding and release
// reach the right one without an override in uOm8664.
uOm8663::uOm8663(cResMan& set, u32 id) {
    mpResMan = &set;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = id;
    setNetFlag(1);
}

// The whole body array is handed over instead of a count from prop(), which in this destructor
// would answer with k8663 even for a uOm8664. The bodies go before the set because their layouts
// are borrowed from it.
uOm8663::~uOm8663() {
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(*mpResMan);
}

const Om8663Prop& uOm8663::prop() const { return k8663; }

bool uOm8663::requestResources() { return requestProp(sResMan, k8663); }

bool uOm8663::bindResources() {
    const Om8663Prop& p = prop();
    cResMan& set = *mpResMan;
    if (!requestHeldSet(set, [&] { return requestProp(set, p); }) || !set.applyModel(this) ||
        !set.applyHit(this) || !set.applyObjAdj(this) || (p.mIsSoundBound && !set.applySound(this, 0)))
        return false;
    return OmShared::bindPieceLayouts(set, mpPieceLayout, 0, p.mPieceNum + 1) &&
           set.registerOtherSe(p.mPieceNum + 1, this, kOm8663MaterialTable);
}

// A fragment has three different numbers: fragment i is drawn by part 3 + i, moved by joint i + 1
// and simulated by body entry i. Fragment 0 is therefore part 3, joint 1 and entry 0.
void uOm8663::showPieces(bool isIntact) {
    for (u32 part = 0; part < kFirstPiecePart; ++part)
        uModel::setPartsDisp(part, isIntact);
    for (u32 i = 0; i < prop().mPieceNum; ++i)
        uModel::setPartsDisp(kFirstPiecePart + i, !isIntact);
}

void uOm8663::setCrushEntry(bool on) {
    for (u32 node : prop().mCrushNodes) {
        if (cHitTree::Node* n = mHit.getNode(node))
            n->mEntry = on;
    }
}

void uOm8663::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    mDrawPassReq &= u8(~kDrawPassBit3);
    setJumpRno4();
    mLightGroup = (mLightGroup & ~kOm8663LightGroupClear) | kOm8663LightGroupSet;
    showPieces(true);
    // The crush nodes get their attack now but stay out of the hit test until stepCrush enters
    // them.
    for (u32 node : prop().mCrushNodes) {
        if (cHitTree::Node* n = mHit.getNode(node)) {
            n->setAtckParam(&kCrushAttack);
            n->mEntry = false;
        }
    }
    setInitParam(&kOm8663InitParam);
    // The timer is only ever raised here; a longer one already running is kept.
    mMutekiTimer = std::fmax(mMutekiTimer, OmShared::kMutekiMin);
}

// The entry picks both the layout and the slot that owns the new body, while the joint gives its
// starting pose in the world. Without physics or without the joint the slot is left as it was and
// null is returned.
cPhysicsBody* uOm8663::createBody(u32 entry, u32 jointNo, u32 flags) {
    sHavok* havok = sHavok::spInstance;
    const Joint* joint = getJoint(jointNo);
    if (!havok || !joint)
        return nullptr;
    const HavokInfo info(joint->mWorldMat.translation(), ZeVector3(1.0f, 1.0f, 1.0f), -1.0f,
                         s32(mCharMaterial), flags, 0.0f, 0.0f, 1.0f, 0.1f, OmShared::kPieceFilter);
    mpPieceBody[entry] =
        havok->createShapeBodyFromInfo(mpPieceLayout[entry], joint->mWorldMat.getEulerZXY(), info);
    return mpPieceBody[entry];
}

void uOm8663::update() {
    uOm::update();
    const u32 base = prop().mPieceNum;
    // The flag is set before the joint is tested, so the base body is attempted on the first
    // update only.
    if (!mBodyReady) {
        mBodyReady = 1;
        if (!getJoint(0))
            return;
        createBody(base, 0, kBodyFixed);
    }
    if (mBroken) {
        stepCrush();
        // The test comes before the subtraction, so from 10 the count reaches 0 on the tenth
        // broken update and mObjAdj goes to sleep on the eleventh. It counts updates and ignores
        // the game speed, unlike the crush delay.
        if (mAfterTimer <= 0.0f)
            mObjAdj.mSleep = true;
        else
            mAfterTimer -= 1.0f;
        return;
    }
    sHavok* havok = sHavok::spInstance;
    if (havok && mpPieceBody[base]) {
        ZeVector3 position;
        ZeQuaternion rotation;
        havok->getBodyTransform(position, rotation, mpPieceBody[base]);
        setPos(position);
        setQuat(rotation);
    }
}

// After `kCrushDelay` the prop's crush attack nodes are switched on for exactly one frame.
void uOm8663::stepCrush() {
    // At game speed 1 the first call loads the 30 frames, the next 30 count them down, the 32nd
    // enters the nodes and the 33rd withdraws them. Step 4 is the finished mark that modeHandler4
    // waits for.
    switch (mRno3) {
    case 0:
        mFTimer1 = kCrushDelay;
        mRno3 = 1;
        break;
    case 1:
        mFTimer1 -= om86::gameSpeed();
        if (mFTimer1 <= 0.0f)
            mRno3 = 2;
        break;
    case 2:
        setCrushEntry(true);
        mRno3 = 3;
        break;
    case 3:
        setCrushEntry(false);
        mRno3 = 4;
        break;
    default:
        break;
    }
}

void uOm8663::takeBreakFromHit() {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    // Without a filled damage record the direction and strength already stored stay in force.
    if (!info || !info->Flag)
        return;
    mBreakDir = packDir(info->DmgVec);
    mBreakPower = om86::breakStrength(info->AtckDestructionLevel);
}

void uOm8663::startBreak() {
    const Om8663Prop& p = prop();
    sHavok* havok = sHavok::spInstance;
    // The fixed base body is taken out before the fragments get theirs, as they start in the space
    // it occupies.
    if (havok)
        havok->removeBody(&mpPieceBody[p.mPieceNum]);
    requestOwnEffect(p.mBreakEffect);
    OmShared::playSetSound(*this, kBreakSound, getPos(), 1);
    showPieces(false);
    mAfterTimer = kAfterUpdates;
    // The hit tree must be awake for the later crush, so the nodes are withdrawn one by one
    // instead of putting the whole tree to sleep.
    mHit.mSleep = false;
    for (u32 node = 0; node < p.mHitNodeNum; ++node) {
        if (cHitTree::Node* n = mHit.getNode(node))
            n->mEntry = false;
    }
    // This has to precede the force below, which is built from the direction and strength it
    // stores.
    takeBreakFromHit();
    // A strength byte from another machine above 2 pushes as class 0.
    const f32 force = kPush[mBreakPower <= 2 ? mBreakPower : 0];
    const ZeVector3 direction = unpackDir(mBreakDir);
    for (u32 i = 0; i < p.mPieceNum; ++i) {
        // Joint 0 belongs to the base, hence i + 1. A body can only come back when sHavok exists,
        // so havok needs no further test here.
        if (cPhysicsBody* body = createBody(i, i + 1, kBodyDynamic))
            havok->applyForce(direction * force, getPos(), OmShared::kPushTime, body);
    }
    mBroken = 1;
    mFTimer0 = kFallFrames;
    mRno2 = 1;
}

// After the break the fragments follow their bodies until the timer runs out, then fade by `kFadeStep` a
// frame and are hidden; the prop ends once the crush is over and its after-count has run out.
void uOm8663::modeHandler4() {
    const f32 speed = om86::gameSpeed();
    switch (mRno2) {
    case 0:
        startBreak();
        break;
    case 1:
        syncPiecesFromBodies();
        mFTimer0 -= speed;
        if (mFTimer0 <= 0.0f)
            mRno2 = 2;
        break;
    case 2:
        syncPiecesFromBodies();
        mOmTransparency -= kFadeStep * speed;
        // The fade stops one step short of zero: starting from 1.0 at game speed 1, it takes about
        // 49 steps of 0.02 before the parts are hidden.
        if (mOmTransparency <= kFadeStep) {
            uCharacter::setPartsDisp(false, 0, prop().mPartNum - 1);
            mRno2 = 3;
        }
        break;
    default:
        if (mRno3 == 4 && mAfterTimer <= 0.0f)
            end();
        break;
    }
}

bool uOm8663::syncPiecesFromBodies() {
    sHavok* havok = sHavok::spInstance;
    for (u32 i = 0; i < prop().mPieceNum; ++i) {
        if (!mpPieceBody[i] || !havok)
            return false;
        OmShared::followBody(*this, i + 1, mpPieceBody[i]);
    }
    return true;
}

void uOm8663::updateWorldMatrix() {
    if (mBroken) {
        // The bodies give the joints world poses, but the base update works from local ones. Each
        // fragment joint is therefore taken back through the inverse of the object's own matrix
        // first; otherwise the model update would overwrite the simulated pose.
        const ZeMatrix toObject = inverse(om86::pieceWorld(getPos(), getQuat()));
        for (u32 i = 0; i < prop().mPieceNum; ++i) {
            if (Joint* joint = getJoint(i + 1))
                om86::setPieceLocal(*joint, toObject);
        }
    }
    uOm86XX::updateWorldMatrix();
}

s32 uOm8663::filterDamageByNode(s32 damage, u32 /*node*/, const cHitParam& record) {
    // A single bit decides: a level of 0x102 contains 0x100 and does no damage, while 0x002 lets
    // the damage through unchanged.
    return (record.mParam.DestructionLevel & kIgnoredLevel) ? 0 : damage;
}

void uOm8663::onHit(cHitTree::Node* node) { requestHitEffect(node, 0, kIgnoredLevel); }

uOm8664::uOm8664() : uOm8663(sResMan, sClassRecord.getId()) {}

bool uOm8664::requestResources() { return requestProp(sResMan, k8664); }

const Om8663Prop& uOm8664::prop() const { return k8664; }

void uOm8664::initRoutine() {
    // The base start comes first, then both trees get callbacks that lead to placeBoxNode, so hit
    // and adjustment boxes are placed by the same rule.
    uOm8663::initRoutine();
    mHit.mpCallbackObject = this;
    mHit.mpCallback = placeHitNode;
    mObjAdj.mpCallbackObject = this;
    mObjAdj.mpCallback = placeAdjNode;
}

void uOm8664::placeBoxNode(cVelderTree::Node* node) {
    ZeGeometry* geometry = node ? node->mpGeometry : nullptr;
    auto* box = geometry && geometry->mType == kZeGeomObb ? zeCast<ZeGeomOBB>(geometry) : nullptr;
    if (!box)
        return;
    // The node's second point holds the half sizes, its first the centre's offset along the turned axes, and
    // its radius the box's turn about the joint's y axis in degrees.
    box->mOBB.extent = ZeVector3(std::fabs(node->mX1), std::fabs(node->mY1), std::fabs(node->mZ1));
    ZeMatrix m = node->getJointMatrix(0);
    // The three axis rows are brought to length 1, so a scaled joint does not stretch the box or
    // its offset. A row shorter than kTiny is left alone, which avoids dividing by zero.
    for (u32 row = 0; row < 3; ++row) {
        f32* r = m.m[row];
        const f32 len = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
        if (len >= kTiny) {
            for (u32 column = 0; column < 4; ++column)
                r[column] /= len;
        }
    }
    const ZeVector3 axis = m.row(1);
    // A quaternion takes half the angle: a radius of 90 about the axis (0, 1, 0) gives 45 degrees
    // and the quaternion (0, 0.707, 0, 0.707).
    const f32 half = node->mRadius * kDegree * 0.5f;
    const f32 s = std::sin(half);
    const ZeMatrix turn = quatToMatrix(ZeQuaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(half)));
    ZeMatrix& out = box->mOBB.matrix;
    for (u32 row = 0; row < 3; ++row)
        out.setRow(row, transformVector(m.row(row), turn), 0.0f);
    // The offset follows the rows of the turned matrix, so the centre swings round the joint
    // together with the box.
    const ZeVector3 at =
        m.translation() + out.row(0) * node->mX0 + out.row(1) * node->mY0 + out.row(2) * node->mZ0;
    out.setRow(3, at, 1.0f);
}
