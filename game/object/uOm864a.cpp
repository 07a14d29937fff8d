/*
 * Drives two paned windows from one constant table each, and a plain sheet that has no panes. The
 * virtual window() picks the table, so binding, hit handling and shattering are written once and
 * the eight-pane class brings its own table, set and id. receiveHit either breaks one pane or
 * empties the life, and modeHandler4 releases the shards and runs their fade. Hit nodes and mesh
 * parts are numbered separately, so a pane index needs a different offset from the table for each
 * of them.
 */
#include "uOm864a.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cObjAdjTree.h"
#include "cResMan.h"
#include "sHavok.h"
#include "sVelderEffect.h"

OM86_MEMBER_DEFINE(864a, uOm86XX)
OM86_MEMBER_DEFINE(864b, uOm86XX)
OM86_MEMBER_DEFINE(864c, uOm86XX)
cResMan uOm864a::sResMan;
cResMan uOm864b::sResMan;
cResMan uOm864c::sResMan;

namespace {

constexpr uOmInitParam kWindowParam = {30000, 0, 1, 0x04017FFF, 6, 5};
constexpr uOmInitParam kSheetParam = {1, 0, 3, 0x04017FFF, 6, 5};
constexpr u32 kOm864aBurstEffect = 213;
constexpr const char* kOm864aBank = "OM\\OM_864A\\OM_864A";
constexpr const char* kOm864aGlass = "MT\\MT_GLASS\\MT_GLASS";
constexpr f32 kOm864aPush = 0.05f;
constexpr f32 kOm864aHalfTurn = 3.14159265f;

// The pane under a hit at window-local (y, z); a hit in the bands between the panes picks node 0, which
// shatters the whole window.
u32 pickFourPanes(f32 y, f32 z) {
    // For example, y = 30 and z = 50 give node 4, which is pane 2 because the panes start at node
    // 2. With z = 3 the point lies in the middle band and gives 0. The comparisons are strict, so
    // exactly 5 or -5 still counts as band.
    if (z > 5.0f && y > 5.0f)
        return 4;
    if (z > 5.0f && y < -5.0f)
        return 5;
    if (z < -5.0f && y > 5.0f)
        return 2;
    if (z < -5.0f && y < -5.0f)
        return 3;
    return 0;
}

// Reads the glass as two rows of four columns on nodes 4 to 11. For y = -30 and z = -50 the row is
// 1 and the column 2, so the node is 4 + 4 + 2 = 10. If either index stays -1, as the column does
// for y = 70, the result is 0.
u32 pickEightPanes(f32 y, f32 z) {
    const s32 row = z > 5.0f ? 0 : z < -5.0f ? 1 : -1;
    const s32 column = y > 73.0f                 ? 0
                       : y > 5.0f && y < 63.0f   ? 1
                       : y < -5.0f && y > -63.0f ? 2
                       : y < -73.0f              ? 3
                                                 : -1;
    return row < 0 || column < 0 ? 0 : u32(4 + 4 * row + column);
}

const Om864Window k864a = {
    4,
    2,
    5,
    6,
    4,
    "model\\om\\om864a\\om864a",
    "collision\\om\\om864a\\om864a",
    "tool\\Havok\\LinkCollision\\om864a_0%u",
    6,
    5,
    {{0.0f, 30.0f, -50.0f}, {0.0f, -30.0f, -50.0f}, {0.0f, 30.0f, 50.0f}, {0.0f, -30.0f, 50.0f}},
    pickFourPanes};
const Om864Window k864b = {8,
                           4,
                           10,
                           12,
                           9,
                           "model\\om\\om864a\\om864b",
                           "collision\\om\\om864b\\om864b",
                           "tool\\Havok\\LinkCollision\\om864b_0%u",
                           11,
                           10,
                           {{0.0f, 60.0f, 50.0f},
                            {0.0f, 30.0f, 50.0f},
                            {0.0f, -30.0f, 50.0f},
                            {0.0f, -60.0f, 50.0f},
                            {0.0f, 60.0f, -50.0f},
                            {0.0f, 30.0f, -50.0f},
                            {0.0f, -30.0f, -50.0f},
                            {0.0f, -60.0f, -50.0f}},
                           pickEightPanes};

/// The window's set: model, collision, the burst, its bank, the shard layouts in other slots 1 to n and
/// the glass sounds.
bool requestWindow(cResMan& set, const Om864Window& w) {
    constexpr u8 kEffects[4] = {u8(kOm864aBurstEffect), 0, 0, 0};
    // The layout range ends one past the last shard. With four shards the layouts take slots 1 to
    // 4 and the glass sounds slot 5, within the six slots created; a table with more shards must
    // raise mOtherNum and mMaterialSlot too.
    if (!set.create(w.mOtherNum) || !set.setModel(w.mpModel) || !set.setObjAdj(w.mpCollision) ||
        !set.setHit(w.mpCollision) || !set.setEffectList(kEffects, sizeof(kEffects)) ||
        !set.setSe(kOm864aBank, 0) || !OmShared::setLayouts(set, 1, w.mShardNum + 1, w.mpLayout))
        return false;
    return set.setOtherSe(w.mMaterialSlot, kOm864aGlass);
}

ZeMatrix om864aRotationOf(const uCharacter& prop) { return quatToMatrix(prop.getQuat()); }

void om864aBurst(uOm86XX& prop, const ZeVector3& at, const ZeVector3& angles) {
    sVelderEffect* effects = sVelderEffect::getInstance();
    if (!effects)
        return;
    // Adding pi to the y angle turns the second burst to face the other way, so both sides of the
    // glass throw splinters.
    const ZeVector3 back(angles.x, angles.y + kOm864aHalfTurn, angles.z);
    effects->requestEffect(kOm864aBurstEffect, &at, &angles, &prop, 0, 0, 0, 0);
    effects->requestEffect(kOm864aBurstEffect, &at, &back, &prop, 0, 0, 0, 0);
}

}  // namespace

// The windows.

uOm864a::uOm864a() : uOm864a(sResMan, sClassRecord.getId()) {}

// Both windows are built here. The caller passes the static set and id of its own class, and
// mpResMan remembers which set that was for binding and release.
uOm864a::uOm864a(cResMan& set, u32 id) {
    mpResMan = &set;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = id;
    setNetFlag(1);
}

uOm864a::~uOm864a() {
    OmShared::removeBodies(mpPieceBody);
    // The release goes through mpResMan because the name sResMan in this class means the four-pane
    // set, even when an eight-pane window is being destroyed.
    releaseHeldSet(*mpResMan);
}

const Om864Window& uOm864a::window() const { return k864a; }

bool uOm864a::requestResources() { return requestWindow(sResMan, k864a); }

bool uOm864a::bindResources() {
    // This has to run on the finished object: called from this class's constructor, window() would
    // still give the four-pane table.
    const Om864Window& w = window();
    cResMan& set = *mpResMan;
    if (!holdAndApply(set, [&] { return requestWindow(set, w); }))
        return false;
    return OmShared::bindPieceLayouts(set, mpPieceLayout, 1, w.mShardNum + 1) &&
           set.registerOtherSe(w.mMaterialSlot, this, OmShared::kGlassTable);
}

void uOm864a::initRoutine() {
    const Om864Window& w = window();
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    mScrAdj.mSleep = true;
    setJumpRno4();
    // The shard parts stay hidden until modeHandler4 shows them, so the intact window is drawn
    // without its fragments.
    for (u32 k = 1; k <= w.mShardNum; ++k)
        uModel::setPartsDisp(k, false);
    setInitParam(&kWindowParam);
    // Switching off the nodes below mWholeNode leaves that one to take the first hit, whichever
    // pane is struck.
    for (u32 n = 0; n < w.mWholeNode; ++n)
        OmShared::setNode(*this, n, false);
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
}

bool uOm864a::isShattered() const { return (mUCharFlag0 & Flag0LifeOut) != 0; }

void uOm864a::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    const Om864Window& w = window();
    s32 n = -1;
    // Until the first hit the window has one whole node; that hit picks the pane by where it struck in the
    // window's own frame (any other than a qualifying attack picks node 0) and swaps in the pane nodes.
    if (mFirstHit) {
        // The pane nodes are active by now, so the struck node itself tells which pane was hit.
        n = mHit.indexOf(damage);
    } else {
        mFirstHit = 1;
        // Without an attack node or its parameters the position falls back to the object's own and
        // isQualifying is false, so node 0 is chosen.
        const cHitParam* param = attack ? attack->mpAtckParam : nullptr;
        const ZeVector3 at = param ? param->mPos : getPos();
        // Subtracting the position and undoing the rotation makes the pane choice independent of
        // how the window is placed; only local y and z are used afterwards.
        const ZeVector3 local = transformVector(at - getPos(), rigidInverse(om864aRotationOf(*this)));
        const bool isQualifying = param && (param->mParam.DestructionLevel & kQualifyingAttacks);
        n = s32(isQualifying ? w.mPickNode(local.y, local.z) : 0);
        // The swap has to come before the break below, which switches the struck pane's node off
        // again; done later, it would turn the broken pane back on.
        for (u32 i = 0; i < w.mWholeNode; ++i)
            OmShared::setNode(*this, i, true);
        OmShared::setNode(*this, w.mWholeNode, false);
    }
    // A pane node breaks that pane; any other node shatters every pane still standing and empties the life.
    const s32 pane = n - s32(w.mFirstPaneNode);
    // In the four-pane window node 4 gives pane 2, whose mesh part is 5 + 2 = 7. Node 0 gives -2
    // and falls to the other branch.
    if (pane >= 0 && u32(pane) < w.mPaneNum) {
        OmShared::setNode(*this, u32(n), false);
        uModel::setPartsDisp(w.mFirstPanePart + u32(pane), false);
        breakPane(u32(pane));
    } else {
        // The life is emptied before the base receiveHit at the end runs, so the base already
        // finds it at zero.
        mLife = 0.0f;
        uModel::setPartsDisp(0, false);
        for (u32 i = 0; i < w.mPaneNum; ++i) {
            // A hidden part marks a pane that broke earlier, which keeps it from bursting a second
            // time.
            if (!isPartsDisp(w.mFirstPanePart + i))
                continue;
            OmShared::setNode(*this, w.mFirstPaneNode + i, false);
            uModel::setPartsDisp(w.mFirstPanePart + i, false);
            breakPane(i);
        }
        OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 0);
        mUCharFlag0 |= Flag0LifeOut;
    }
    uCharacter::receiveHit(damage, attack, attacker);
}

void uOm864a::breakPane(u32 pane) {
    const Om864Window& w = window();
    if (pane >= w.mPaneNum)
        return;
    const ZeVector3 at = getPos() + transformVector(w.mPaneCentre[pane], om864aRotationOf(*this));
    // One bit per pane in a u8 makes eight panes the limit; pane 7 sets 0x80.
    mBrokenPanes |= u8(1u << pane);
    om864aBurst(*this, at, getAngle());
    OmShared::playSetSound(*this, OmShared::kBreakSound, at, 0);
}

void uOm864a::disablePane(u32 pane) {
    const Om864Window& w = window();
    if (pane >= w.mPaneNum)
        return;
    OmShared::setNode(*this, w.mFirstPaneNode + pane, false);
    OmShared::setNode(*this, w.mWholeNode, false);
    uModel::setPartsDisp(w.mFirstPanePart + pane, false);
}

void uOm864a::modeHandler3() { OmShared::clearReactionMark(*this); }

// The first frame shows the shards, each a body pushed toward the hit; they follow their bodies and fade
// at the end of `kShatterFrames`.
void uOm864a::modeHandler4() {
    const Om864Window& w = window();
    sHavok* havok = sHavok::spInstance;
    if (mRno2 == 0) {
        mStatus |= StatusDeathAction;
        setContactsAsleep(true);
        const cHit::DmgInfo* hit = mHit.mpDmgInfo;
        const ZeVector3 origin = hit && hit->Flag ? hit->DmgPos : getPos();
        ZeVector3 push = origin - getPos();
        // A hit at the object's own position gives a zero vector, which has no direction to
        // normalize, so the push then stays close to zero. Otherwise its length becomes 0.05: an
        // offset of (3, 0, 4) turns into (0.03, 0, 0.04).
        if (length(push) >= kTiny)
            push = normalize(push);
        push = push * kOm864aPush;
        const ZeVector3 angles = getAngle();
        for (u32 k = 1; k <= w.mShardNum; ++k) {
            uModel::setPartsDisp(k, true);
            // Without physics or the joint, the shard is shown but gets no body.
            if (!havok || !getJoint(k))
                continue;
            ZeVector3 at;
            getJointWorldPos(at, k);
            mpPieceBody[k] = OmShared::createBody(*havok, *this, mpPieceLayout[k], at, angles, 0);
            if (mpPieceBody[k])
                havok->applyForce(push, at, OmShared::kPushTime, mpPieceBody[k]);
        }
        mFTimer0 = kShatterFrames;
        mRno2 = 1;
        return;
    }
    if (mRno2 != 1)
        return;
    OmShared::breakFade(*this);
    // Shards count from 1, so the array is passed from its second entry together with 1 as the
    // first joint; entry 0 is never filled.
    OmShared::writeBackPieceLocals(*this, mpPieceBody + 1, w.mShardNum, 1, true);
}

uOm864b::uOm864b() : uOm864a(sResMan, sClassRecord.getId()) {}

const Om864Window& uOm864b::window() const { return k864b; }

bool uOm864b::requestResources() { return requestWindow(sResMan, k864b); }

// The sheet.

uOm864c::uOm864c() {
    mpResMan = &sResMan;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
}

uOm864c::~uOm864c() { releaseHeldSet(sResMan); }

bool uOm864c::requestResources() {
    constexpr u8 kEffects[4] = {u8(kOm864aBurstEffect), 0, 0, 0};
    return sResMan.create(1) && sResMan.setModel("model\\om\\om864a\\om864c") &&
           sResMan.setObjAdj("collision\\om\\om864c\\om864c") &&
           sResMan.setHit("collision\\om\\om864c\\om864c") &&
           sResMan.setEffectList(kEffects, sizeof(kEffects)) && sResMan.setSe(kOm864aBank, 0) &&
           sResMan.setOtherSe(0, kOm864aGlass);
}

bool uOm864c::bindResources() {
    return holdAndApply(sResMan, requestResources) && sResMan.registerOtherSe(0, this, OmShared::kGlassTable);
}

void uOm864c::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    mScrAdj.mSleep = true;
    setJumpRno4();
    setInitParam(&kSheetParam);
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
}

void uOm864c::modeHandler3() { OmShared::clearReactionMark(*this); }

// The sheet bursts on both faces, turned a quarter about y, hides and ends after `kShatterFrames`.
void uOm864c::modeHandler4() {
    if (mRno2 == 0) {
        const ZeVector3 angles = getAngle();
        // The burst adds its own half turn, so the two effects end up at pi/2 and 3pi/2 from the
        // sheet's y angle.
        const ZeVector3 quarter(angles.x, angles.y + 0.5f * kOm864aHalfTurn, angles.z);
        om864aBurst(*this, getPos(), quarter);
        OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 0);
        mStatus |= StatusDeathAction;
        setContactsAsleep(true);
        uModel::setPartsDisp(0, false);
        uModel::setPartsDisp(1, false);
        mFTimer0 = kShatterFrames;
        mRno2 = 1;
        return;
    }
    if (mRno2 != 1)
        return;
    // The sheet has no shard bodies to follow and counts down by itself. At a game speed of 1 the
    // timer falls from 50 to 0 on the fiftieth call after the burst.
    mFTimer0 -= om86::gameSpeed();
    if (mFTimer0 <= 0.0f)
        end();
}
