// The model-08 creature's wing damage and regrowth, its hit effects, reactions and falls, its down action
// and its deaths.
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "sInfoManager.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uGh08.h"
#include "uOm.h"
#include "uOmBossDieIce.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

/// One wing segment: its hit node, first model part, piece count, first effect and first piece number.
struct WingSegment {
    u32 mNode;
    u32 mPart;
    u32 mPieces;
    u32 mEffect;
    u32 mPiece;
};
// Table order is the segment index shared with mWingLife, mWingBreak, the parts' life and
// kRegrowEffectBase, so rows can't be moved on their own. Within a segment its parts, effects and
// pieces each run on by one: index 2 covers parts 15 to 18, effects 73 to 76 and pieces 3 to 6.
// The piece counts add up to kPieceNum.
constexpr WingSegment kSegments[uGh08::kWingLifeNum] = {
    {25, 12, 1, 70, 0},  {26, 13, 2, 71, 1},  {27, 15, 4, 73, 3},   {22, 28, 1, 84, 7},
    {23, 29, 2, 85, 8},  {24, 31, 4, 87, 10}, {20, 44, 3, 98, 14},  {21, 47, 4, 101, 17},
    {33, 20, 1, 77, 21}, {34, 21, 2, 78, 22}, {35, 23, 4, 80, 24},  {30, 36, 1, 91, 28},
    {31, 37, 2, 92, 29}, {32, 39, 4, 94, 31}, {28, 52, 3, 105, 35}, {29, 55, 4, 108, 38},
};
constexpr u32 kPieceNum = 42;
/// The joint each piece hangs on and its offset (x, 0, z) in that joint's frame.
struct WingPiece {
    u8 mJoint;
    f32 mX;
    f32 mZ;
};
// Looked up by a segment's mPiece plus the number of its broken part, so the order has to follow
// the mPiece ranges in kSegments.
constexpr WingPiece kPieces[kPieceNum] = {
    {44, -432, -100}, {45, -182, 170},  {45, -324, -104}, {46, -27, -172},  {46, -274, 161}, {46, -525, -164},
    {47, -177, 123},  {36, -380, -83},  {37, -126, 131},  {37, -266, -110}, {38, -43, -142}, {38, -203, 148},
    {38, -433, -125}, {38, -142, 71},   {28, -309, -61},  {29, -95, 110},   {29, -223, -76}, {30, -31, -114},
    {30, -161, 119},  {30, -341, -101}, {31, -102, 73},   {48, 422, -100},  {49, 192, 156},  {49, 324, -102},
    {50, 66, -176},   {50, 254, 164},   {50, 529, -134},  {51, 187, 81},    {40, 400, -77},  {41, 170, 127},
    {41, 281, -90},   {42, 34, -152},   {42, 244, 138},   {42, 447, -122},  {43, 141, 85},   {32, 310, -70},
    {33, 129, 105},   {33, 229, -65},   {34, 36, -114},   {34, 170, 111},   {34, 347, -106}, {35, 128, 71},
};
// Same index as kSegments, each entry being that segment's mEffect less 70: segment 3 has effect
// 84 and base 14. The number of the part within the segment is added on top.
constexpr u32 kRegrowEffectBase[uGh08::kWingLifeNum] = {0, 1, 3,  14, 15, 17, 28, 31,
                                                        7, 8, 10, 21, 22, 24, 35, 38};
constexpr u32 kRegrowEffect = 0x5000024;
constexpr u32 kWingNodeFirst = 20, kWingNodeLast = 35;
constexpr u32 kCoreNodeLast = 2;
constexpr s32 kScriptedShare = 20;
constexpr u32 kPieceAmount = 100;
constexpr u32 kPieceDrops = 3;
constexpr u32 kMomentRegrowing = 1u << 31;
constexpr u32 kMomentFall = 1u << 25;
constexpr u32 kMomentDownReaction = 1u << 26;
constexpr u32 kGh08MomentDown = 1u << 27;
constexpr u32 kMomentDownAction = 1u << 9;
constexpr u32 kSynchroRegrow = 1u << 3;
constexpr f32 kRegrowFrames = 40.0f;
constexpr f32 kFallRise = 180.0f;
constexpr f32 kFallFrames = 20.0f;
constexpr u32 kGh08LandEffect = 0x400005C;
constexpr f32 kDownTimeEasy = 150.0f, kDownTime = 120.0f;
constexpr f32 kUprightTurn = 0.08726647f;
constexpr f32 kRootDrop = 1865.5f;
constexpr f32 kDeathRise = 250.0f, kScriptedDeathRise = 100.0f;
constexpr f32 kDeathSpin = 0.5585053f;
constexpr f32 kDeathFrames = 45.0f;
constexpr f32 kDriftFrames = 90.0f;
constexpr f32 kCorpseWait = 150.0f;
constexpr f32 kScriptedFade = 60.0f;
constexpr s32 kBgmFade = 30;
constexpr u32 kRoarEffect = 114;
constexpr u32 kDieStartEffect = 0x700002C;
constexpr u32 kDieEndEffect = 0x8000046;
constexpr u32 kDieStartSynchro = 0x20000000;
constexpr s32 kGh08DieStartSe = 30, kGh08DieEndSe = 31;
constexpr f32 kImpactBelow = 2000.0f, kImpactBehind = 1000.0f;
constexpr f32 kImpactBreakSpeed = 13.0f;
constexpr u32 kBodyPieces = 21;
// The model parts of the body's two piece masks, bit k each.
constexpr u32 kBodyPartsA[kBodyPieces] = {12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23,
                                          24, 25, 26, 28, 29, 30, 31, 32, 33, 34};
constexpr u32 kBodyPartsB[kBodyPieces] = {36, 37, 38, 39, 40, 41, 42, 44, 45, 46, 47,
                                          48, 49, 50, 52, 53, 54, 55, 56, 57, 58};

constexpr u32 kBodyThinkId = 0x1B064024;

/// The fixed object-set record of the broken body, with its controller.
cObjSetRecord gh08BodyRecord() {
    cObjSetRecord record = gharl_model::stageObjectRecord(uOm4024::kClassId);
    record.mThinkId = kBodyThinkId;
    return record;
}

bool isWingNode(u32 node) { return node >= kWingNodeFirst && node <= kWingNodeLast; }

// Hit node numbers don't follow the segment order (node 20 is segment 6), so the table is
// searched. Each node from 20 to 35 has a row; -1 comes back for a node outside that range.
s32 segmentOf(u32 node) {
    for (u32 i = 0; i < uGh08::kWingLifeNum; ++i) {
        if (kSegments[i].mNode == node)
            return s32(i);
    }
    return -1;
}

}  // namespace

// The scripted individual takes a twentieth on nodes outside the wings, by integer division: 250
// becomes 12, and anything below 20 becomes 0. Wing hits keep their full value.
s32 uGh08::filterDamageByNode(s32 damage, u32 node, const cHitParam& record) {
    (void)record;
    return isScripted() && !isWingNode(node) ? damage / kScriptedShare : damage;
}

// The scripted individual stops at the first test, so its wings never lose a part here. For the
// others the core nodes 0 to 2 answer true at once, and the remaining non-wing nodes false.
bool uGh08::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    (void)flags;
    (void)flags2;
    if (isScripted())
        return !isWingNode(node);
    if (node <= kCoreNodeLast)
        return true;
    // Wing hits are refused during regrow(), which keeps mWingLife still between its regrow
    // effects and the refill that ends them.
    if (!isWingNode(node) || (mMomentFlag & kMomentRegrowing))
        return false;
    // A wing segment loses one display part a break: it hides with its effect and its pick-ups, and the
    // segment's life fills again until its last part is gone, which switches its hit node off.
    const s32 found = segmentOf(node);
    if (found < 0)
        return false;
    const u32 i = u32(found);
    const WingSegment& segment = kSegments[i];
    // mWingLife counts the segment's display parts still shown, apart from the life points that
    // damagePart() works on. At 0 the method has to leave here: k would equal mPieces and hide the
    // first part of a neighbouring segment or one outside the wings. A true result from
    // damagePart() also ends the hook with no part broken.
    if (mWingLife[i] <= 0 || damagePart(i, -damage))
        return true;
    // Parts go from the first to the last. For segment 2 with 4 pieces, a count of 4 gives k = 0
    // (part 15, effect 73, piece 3) and a count of 1 gives k = 3 (part 18, effect 76, piece 6). It
    // must be worked out before the count drops below.
    const u32 k = segment.mPieces - u32(mWingLife[i]);
    setPartsDisp(segment.mPart + k, false);
    if (sVelderEffect* fx = effects())
        fx->requestEffect(segment.mEffect + k, nullptr, nullptr, this, 0, 0, 0, 0);
    breakPieceDrop(segment.mPiece + k);
    if (--mWingLife[i] == 0) {
        setHitNodeState(segment.mNode, 0, false, false, 0);
        mWingBreak[i] = true;
    } else {
        // With parts left, the life is refilled and the break-end mark cleared, so the next part
        // has to be worn down from full life again.
        setPartsLife(i, getPartsLifeMax(i));
        mIsPartsBreakEnd[i] = false;
    }
    return true;
}

// Wing hits cost the body nothing; they count through damagePartHook() alone.
s32 uGh08::getBodyDamage(u32 node, s32 damage) const { return isWingNode(node) ? 0 : damage; }

// Drops the pick-ups of one broken part. An index past the table, a joint that isn't found or the
// scripted individual yields no drop.
void uGh08::breakPieceDrop(u32 piece) {
    if (piece >= kPieceNum)
        return;
    const WingPiece& p = kPieces[piece];
    const Joint* joint = getJoint(p.mJoint);
    if (!joint || isScripted())
        return;
    // The offset goes through the joint's world matrix, so the pick-ups appear where the part is
    // in the current pose. Their starting velocity is straight up or down the y axis.
    const ZeVector3 at = transformPoint(ZeVector3(p.mX, 0.0f, p.mZ), joint->mWorldMat);
    uOm::spawnPickups(at, kPieceAmount, ZeVector3(0.0f, getCoreDropSpeed(), 0.0f), kPieceDrops);
}

// The sparks and sounds of a hit: a kind a node outside the core does not take only glances off; the
// core, the wings, the scripted individual's body and the rest each have their own.
void uGh08::onHit(cHitTree::Node* node) {
    const s32 index = node ? mHit.indexOf(node) : -1;
    if (index < 0)
        return;
    const u32 n = u32(index);
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    // Without damage info the unit's own position serves for the sounds, and the glancing test
    // below is skipped.
    const ZeVector3 at = info ? info->DmgPos : getPos();
    // Core nodes are left out of this test, so a hit there gets the core's effect whatever its
    // kind.
    if (info && !canDamageKind(info->AtckDestructionLevel, index) && n > kCoreNodeLast) {
        if (info->AtckDestructionLevel & kAttackSpark) {
            // The sparks fly back against the direction of the blow.
            const ZeVector3 back = -info->DmgVec;
            if (sVelderEffect* fx = effects())
                fx->requestEffect(50, &info->DmgPos, &back, this, 0, 0, 0, 0);
        } else {
            spawnAttackHitEffect(node, 42, nullptr);
        }
        playCommonSe(1, at);
        return;
    }
    ZeVector3 contact;
    if (n <= kCoreNodeLast) {
        // The contact point is used only when spawnHitEffect() reports success; otherwise the hit
        // stays silent too.
        if (spawnHitEffect(index, 2, &contact)) {
            playCommonSe(4, contact);
            playCommonSe(2, contact);
        }
    } else if (isWingNode(n)) {
        spawnAttackHitEffect(node, 112, nullptr);
        playCommonSe(6, at);
    } else if (isScripted()) {
        if (spawnHitEffect(index, 0, &contact)) {
            playCommonSe(3, contact);
            playCommonSe(7, contact);
        }
    } else {
        spawnAttackHitEffect(node, 42, nullptr);
        playCommonSe(1, at);
    }
}

// The wings' regrowth (mode 2 action 1), asked for after the creature got up: every missing part's
// regrow effect, then after 40 frames every segment whole again with its hit node live; no damage
// reaction meanwhile.
void uGh08::regrow() {
    switch (mRno3) {
    case 0:
        playMotion(5, 10.0f, 0.0f, kAttrAction);
        setFlightAdjuster();
        mStatus |= kStatusBusy;
        // The request that actDown() raised at the end of the rise is taken back here, so one rise
        // asks for one regrowth.
        mWingRecoverReq = false;
        for (u32 i = 0; i < kWingLifeNum; ++i) {
            for (u32 k = 0; k < kSegments[i].mPieces; ++k) {
                // Parts still on show need no effect; the refill in step 1 covers them all the
                // same.
                if (isPartsDisp(kSegments[i].mPart + k))
                    continue;
                if (sVelderEffect* fx = effects())
                    fx->requestEffectKind5(kRegrowEffect + kRegrowEffectBase[i] + k, nullptr, nullptr, this,
                                           0, 8, 0, 0, -1);
            }
        }
        mFTimer0 = kRegrowFrames;
        mRno3 = 1;
        break;
    case 1:
        mFTimer0 -= frameStep();
        if (mFTimer0 > 0.0f)
            break;
        // The wings whole again.
        for (u32 i = 0; i < kWingLifeNum; ++i) {
            const WingSegment& segment = kSegments[i];
            // Undoes what damagePartHook() did to the segment: the hit node that went off with the
            // last part comes back on, and the counts, marks and life return to full.
            setHitNodeState(segment.mNode, 0, true, false, 0);
            // The range includes its last part, hence the minus one: segment 2 shows parts 15 to
            // 18.
            setPartsDisp(true, segment.mPart, segment.mPart + segment.mPieces - 1);
            mWingLife[i] = s32(segment.mPieces);
            mWingBreak[i] = false;
            setPartsLife(i, getPartsLifeMax(i));
            mIsPartsBreakEnd[i] = false;
        }
        mRno3 = 2;
        break;
    default:
        break;
    }
    mSynchroFlag |= kSynchroRegrow;
    if (mRno3 >= 1 && isMotionEnded())
        mStatus &= ~kStatusBusy;
    mMomentFlag |= kMomentNoReaction | kMomentRegrowing;
    turnTowardAim(16, 0);
}

// The airborne values: radius 900, set 1300 below. setFallAdjuster() overwrites the same fields
// with 650 and 50 below, so the last call counts. After a fall it is regrow() or a hit reaction
// that brings these back.
void uGh08::setFlightAdjuster() {
    mScrAdj.mRadius = 900.0f;
    mScrAdj.OfsX = 0.0f;
    mScrAdj.OfsY = -1300.0f;
    mScrAdj.OfsZ = 0.0f;
}

void uGh08::setFallAdjuster() {
    mScrAdj.mRadius = 650.0f;
    mScrAdj.OfsX = 0.0f;
    mScrAdj.OfsY = -50.0f;
    mScrAdj.OfsZ = 0.0f;
}

// The damage reactions by action number. Actions 1 and 2 share one routine and differ in motions
// and in the frame that frees the creature; action 5 and the fall both end by raising the get-up
// flag.
void uGh08::modeHandler3() {
    switch (mRno2) {
    case 1:
        hitReaction(96, 98, 39.0f);
        break;
    case 2:
        hitReaction(101, 103, 85.0f);
        break;
    case 5:
        if (mRno3 == 0) {
            playMotion(112, 20.0f, 0.0f, kAttrAction);
            enterBusy(1);
        } else if (mRno3 == 1 && isMotionEnded()) {
            mStatus &= ~kStatusBusy;
            mUCharFlag1 |= kFlag1GetUp;
            // Step 3 matches neither branch above, so the get-up flag is raised once.
            mRno3 = 3;
        }
        mMomentFlag |= kMomentDownReaction;
        break;
    case 128:
        fall();
        break;
    default:
        break;
    }
}

// A hit in the air: the front or back motion by the hit's direction, blended with the side layer by how
// far off the axis it came; free at frame `end`.
void uGh08::hitReaction(u16 front, u16 side, f32 end) {
    if (mRno3 == 0) {
        setFlightAdjuster();
        enterBusy(1);
        const cHit::DmgInfo* info = mHit.mpDmgInfo;
        // With no valid hit there is no direction to blend by: the front motion plays alone and
        // the side layer is left as it was.
        if (!info || !info->Flag) {
            playMotion(front, 0.0f, 0.0f, kAttrAction);
            return;
        }
        const s32 a = getAngleFromDir(info->DmgVec);
        // A full turn is 4096 units, with 0 on the front axis and 2048 on the back one. The front
        // quarter runs from 3072 through 0 up to 1024, the rest plays the back motion, numbered
        // front + 1.
        const bool isFront = a < 1024 || a >= 3072;
        // The weight grows from 0 on the axis to 1 at a right angle to it, on both front and back.
        // An angle of 512 gives front with 0.5 and side + 1; 2560 gives back with 0.5 and side.
        const f32 weight = isFront ? f32(std::min(a, 4096 - a)) / 1024.0f : f32(std::abs(a - 2048)) / 1024.0f;
        playMotion(isFront ? front : u16(front + 1), 0.0f, 0.0f, kAttrAction);
        uModel::setMotion(1, a < 2048 ? u16(side + 1) : side, 0.0f, 0.0f, mBaseMotSpd, kAttrAction);
        getMotion(1).mBlend = weight;
        return;
    }
    // Also frees the creature when the motion ends before frame `end`, so a short motion can't
    // leave it busy.
    if (mRno3 == 1 && (isFrameAtLeast(end) || isMotionEnded())) {
        mStatus &= ~kStatusBusy;
        mRno3 = 2;
    }
}

// Knocked out of the air (mode 3 action 128): a short rise over 20 frames, the drop, the landing's dust,
// then a down time, longer on the easy level, before the think gets it up.
void uGh08::fall() {
    const f32 dt = frameStep();
    switch (mRno3) {
    case 0:
        playMotion(109, 15.0f, 0.0f, kAttrAction);
        setFallAdjuster();
        mStatus |= kStatusBusy;
        mFTimer0 = mFTimer1 = kFallFrames;
        mRno3 = 1;
        break;
    case 1:
        // The rise slows as the timer runs out. At one frame a call it climbs 180, then 171, and
        // so on down to 18, 1881 units in all, before the drop starts.
        if (mFTimer0 > 1.0f) {
            mPos.y += mFTimer0 / mFTimer1 * kFallRise * dt;
            mFTimer0 -= dt;
            break;
        }
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        mRno3 = 2;
        break;
    case 2:
        // This method starts the fall phase but never sets the ground phase; it waits for the jump
        // state to report the landing.
        if (mJump.mRno == cJump::PhaseGround) {
            playMotion(110, 15.0f, 0.0f, kAttrAction);
            const ZeVector3 forward = getWorldMatrix(-1)->row(2);
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind4(kGh08LandEffect, testGround(mPos, -1000.0f, 1000.0f), &mPos, &forward,
                                       nullptr, 0, 0, 0, 0);
            mRno3 = 3;
        }
        break;
    case 3:
        if (isMotionEnded()) {
            mStatus &= ~kStatusBusy;
            const sInfoManager* info = sInfoManager::spInstance;
            // Level 0 gets 150 frames and the others 120. Without the info manager the level
            // counts as 0, so the longer time applies.
            const u32 level = info ? info->mGame.mSingleWork.mDifficulty : 0;
            setDownTimer(level == 0 ? kDownTimeEasy : kDownTime);
            mUCharFlag1 |= kFlag1GetUp;
            mRno3 = 4;
        }
        break;
    default:
        break;
    }
    mMomentFlag |= kMomentNoReaction | kMomentFall;
}

// The down time, then the rise upright; at its end the root joint's `kRootDrop` moves into the unit's
// height, so the idle motion starts where the rise ended.
void uGh08::actDown() {
    // Placed ahead of the switch, so a step changed here is acted on in the same call.
    if (mRno3 == 0) {
        playMotion(114, 10.0f, 0.0f, 0);
        enterBusy(1);
    }
    switch (mRno3) {
    case 1:
        if (mDownTimer > 0.0f)
            tickDownTimer();
        else
            mRno3 = 2;
        break;
    case 2:
        playMotion(111, 10.0f, 0.0f, kAttrAction);
        mJump.mRno = cJump::PhaseOff;
        mRno3 = 3;
        break;
    case 3:
        // Turns the body's up axis towards the world's by at most 5 degrees a call, so a creature
        // lying askew straightens gradually during the motion.
        rotateQuatTowards(mQuat, getWorldMatrix(-1)->row(1), ZeVector3(0.0f, 1.0f, 0.0f), kUprightTurn);
        if (isMotionEnded())
            mRno3 = 4;
        break;
    case 4:
        // The root offset and the unit's height change by the same amount in opposite directions
        // within one call. Doing just one of them would make the model jump by 1865.5 units.
        if (Joint* root = getJoint(0))
            root->mTrans.y -= kRootDrop;
        mPos.y += kRootDrop;
        playMotion(0, 10.0f, 0.0f, 0);
        mStatus &= ~kStatusBusy;
        mWingRecoverReq = true;
        mRno3 = 5;
        break;
    default:
        break;
    }
    mMomentFlag |= kMomentDownAction;
    // Before step 2 the creature counts as down; from the call in which the timer is found run
    // out, it takes no reaction instead.
    mMomentFlag |= mRno3 < 2 ? kGh08MomentDown : kMomentNoReaction;
}

// The scripted individual's death leaves the music playing.
void uGh08::fadeMusic() const {
    if (isScripted())
        return;
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopBgm(kBgmChannel, 0, kBgmFade, 1);
}

void uGh08::modeHandler4() {
    switch (mRno2) {
    case 0:
        fallDeath();
        break;
    case 5:
        if (mRno3 == 0) {
            playMotion(113, 20.0f, 0.0f, kAttrAction);
            const ZeVector3 forward = getWorldMatrix(-1)->row(2);
            if (sVelderEffect* fx = effects())
                fx->requestEffect(kRoarEffect, &mPos, &forward, nullptr, 0, 0, 0, 0);
            fadeMusic();
            enterBusy(1);
        } else if (isMotionEnded()) {
            setDieState();
        }
        break;
    case 14:
        actDie(25.0f, 3500.0f, 450.0f, 2.0f);
        break;
    case 15:
        actVanish();
        break;
    default:
        uGharl::modeHandler4();
        break;
    }
}

// The fall death (mode 4 action 0): it rises and spins, then falls; once it lands dead the broken body
// takes its place and the creature ends 150 frames later. The scripted individual leaves no body: it
// drops under gravity and fades out over 60 frames.
void uGh08::fallDeath() {
    const f32 dt = frameStep();
    switch (mRno3) {
    case 0:
        setFallAdjuster();
        mObjAdj.mSleep = true;
        startDieFade(100.0f, 0.0f);
        onDieStart();
        playMotion(96, 15.0f, 0.0f, kAttrAction);
        mFTimer0 = mFTimer1 = kDeathFrames;
        // Remembered for spawnBody(), which turns the body by half a turn after this kind of
        // death.
        mIsFallDie = true;
        fadeMusic();
        enterBusy(1);
        break;
    case 1:
        // The rise fades with the timer. At one frame a call the factors 45/45 down to 1/45 add up
        // to 23, so it climbs 5750 units, or 2300 for the scripted individual.
        if (mFTimer0 >= 1.0f) {
            const f32 r = mFTimer0 / mFTimer1;
            mPos.y += r * (isScripted() ? kScriptedDeathRise : kDeathRise) * dt;
            rotateQuatY(mQuat, r * kDeathSpin);
            mFTimer0 -= dt;
            mMomentFlag |= kMomentFlapping;
            break;
        }
        playMotion(101, 20.0f, 35.0f, kAttrAction);
        mRno3 = 2;
        break;
    case 2:
        mMomentFlag |= kMomentFlapping;
        if (!isFrameAtLeast(80.0f))
            break;
        playMotion(107, 20.0f, 0.0f, kAttrAction);
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        mFTimer0 = 0.0f;
        mSpd = ZeVector3();
        // The scripted individual branches off to steps 6 and 7 and so never reaches the landing
        // step that calls onDieBody(). The corpse wait serves it as 150 frames of dropping before
        // the fade.
        if (isScripted()) {
            mFTimer0 = kCorpseWait;
            mRno3 = 6;
            break;
        }
        if (const auto* target = zeCast<uCoord>(mpTarget)) {
            const ZeVector3 way = target->getPos() - mPos;
            // Drift that would cover the flat distance to the target in 90 frames: a target 900
            // units away along x gives a speed of 10. Without a usable target the speed set here
            // stays zero.
            mSpd = ZeVector3(way.x / kDriftFrames, 0.0f, way.z / kDriftFrames);
        }
        mRno3 = 3;
        break;
    case 3:
        // Down on the ground: the broken body, then the model hidden.
        if (mJump.mRno == cJump::PhaseGround && (mStatus & StatusDead)) {
            mJump.mRno = cJump::PhaseOff;
            // Must come before mSpd is cleared below, because spawnBody() takes the direction of
            // the impact from that speed.
            onDieBody(nullptr);
            mSphereRadius = 0.0f;
            mSphereBandWidth = 0.0f;
            mSpd = ZeVector3();
            mFTimer0 = kCorpseWait;
            mRno3 = 4;
        }
        mFTimer0 += dt;
        break;
    case 4:
        // The model is hidden one call after the body was asked for, not in the same one.
        setTrans(false);
        mRno3 = 5;
        break;
    case 5:
        mFTimer0 -= dt;
        if (mFTimer0 <= 0.0f)
            end();
        break;
    case 6:
    case 7:
        // The scripted individual's drop and fade.
        mSpd.y += kGravity * dt;
        mPos.y += mSpd.y;
        mFTimer0 -= dt;
        if (mRno3 == 6) {
            if (mFTimer0 <= 0.0f) {
                mFTimer0 = mFTimer1 = kScriptedFade;
                mRno3 = 7;
            }
        } else if (mFTimer0 <= 0.0f) {
            mTransparency = 0.0f;
            end();
        } else {
            // Falls evenly from 1 to 0, so 30 frames left of the 60 give 0.5. The branch above
            // writes an exact 0 before the creature ends.
            mTransparency = mFTimer0 / mFTimer1;
        }
        break;
    default:
        break;
    }
    // The dissolve moves on alongside whichever step is running, until the creature is dead or its
    // body hidden.
    if ((mStatus & StatusDissolving) && !(mStatus & (StatusDead | StatusBodyHidden)))
        updateDieFade();
}

void uGh08::onDieStart() {
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind7(kDieStartEffect, this, kDieStartSynchro, 0);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeJoint(bankOf(*this, 0), kGh08DieStartSe, this, this, 0, this, 0);
}

// The closing effect and sound play for the scripted individual too, though no body follows. The
// position argument is not used.
void uGh08::onDieBody(const ZeVector3* position) {
    (void)position;
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind8(kDieEndEffect, this, nullptr, 0);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeJoint(bankOf(*this, 0), kGh08DieEndSe, this, this, 0, this, 0);
    if (!isScripted())
        spawnBody();
}

// Places the broken body at the creature's position, gives it an impact to break by and tells it
// which wing parts were still on. If the spawn fails nothing more happens; if the unit is of
// another class, it gets its place and facing but no impact or masks.
void uGh08::spawnBody() {
    uCharacter* unit = nullptr;
    if (!spawnFromSetRecord(gh08BodyRecord(), &unit) || !unit)
        return;
    unit->mpGenerator = this;
    unit->setPos(mPos);
    ZeQuaternion facing = mQuat;
    if (mIsFallDie)
        rotateQuatY(facing, kZePi);
    unit->setQuat(facing);
    auto* body = zeCast<uOm4024>(unit);
    if (!body)
        return;
    // The impact the body breaks by: the last hit's, else from below when it fell straight, else from
    // below and behind along its drift.
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    const ZeVector3 flat(mSpd.x, 0.0f, mSpd.z);
    // A real hit passes on its own point and direction and leaves the body's break speed alone;
    // the two made-up impacts below set it.
    if (info && info->Flag) {
        body->setDamage(info->DmgPos, info->DmgVec);
    } else if (length(flat) < kTiny) {
        body->setDamage(mPos - ZeVector3(0.0f, kImpactBelow, 0.0f), ZeVector3(0.0f, -1.0f, 0.0f));
        body->mBreakSpeed = kImpactBreakSpeed;
    } else {
        ZeQuaternion turn = ZeQuaternion::identity();
        // The limit of a full turn exceeds any turn needed, so the z axis ends up right along the
        // drift. Row 2 of the matrix is then the drift direction and row 1 its up axis.
        rotateQuatTowards(turn, ZeVector3(0.0f, 0.0f, 1.0f), normalize(flat), kZePi * 2.0f);
        const ZeMatrix frame = quatToMatrix(turn);
        // For a level drift along +x the point lies 1000 units back on x and 2000 below. The
        // direction keeps the vertical speed as well, and a speed too small to normalize is passed
        // on as it is.
        body->setDamage(mPos - frame.row(1) * kImpactBelow - frame.row(2) * kImpactBehind,
                        length(mSpd) >= kZeEpsilon ? normalize(mSpd) : mSpd);
        body->mBreakSpeed = kImpactBreakSpeed;
    }
    // Cleared first because the loop only adds bits. A part hidden by damagePartHook() leaves its
    // bit 0; with every part on show both masks come to 0x1FFFFF.
    body->mIntactMaskA = body->mIntactMaskB = 0;
    for (u32 k = 0; k < kBodyPieces; ++k) {
        body->mIntactMaskA |= isPartsDisp(kBodyPartsA[k]) ? 1u << k : 0u;
        body->mIntactMaskB |= isPartsDisp(kBodyPartsB[k]) ? 1u << k : 0u;
    }
}
