/*
 * One row of constants per class drives a breakable prop whose visible parts change as its life
 * falls. A class set is filled from a row, and an object later finds the same row through its id
 * and keeps pointers to the loaded layouts and textures. Damage runs through modeHandler3, which
 * swaps part masks, and destruction through modeHandler4, which creates bodies, sets off the blast
 * and then works against a timer. The body array, indexed by joint number, links these steps:
 * followPieces and updateWorldMatrix both read it to keep the model on the simulated fragments.
 */
#include "uOm8602.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cMaterial.h"
#include "cResMan.h"
#include "cTrans.h"
#include "rHavokLinkCollisionLayout.h"
#include "rTexture.h"
#include "sHavok.h"
#include "sShaderNames.h"
#include "sVelderEffect.h"
#include "uShellEffectA3.h"

#include <cmath>

/// One member's values.
struct Om8602Member {
    /// Other slots `mFirstSlot` … `mLastSlot` hold layouts numbered from `mFirstNumber` by `mpPattern`, read
    /// into the entries from `mFirstEntry`.
    struct Layouts {
        // Both slot bounds are inclusive. Three numberings meet here: the slot in the class set,
        // the number in the file name and the entry in mpPieceLayout. With {8, 14, 1, 8}, slot 10
        // holds file number 10 and ends up in entry 3.
        u8 mFirstSlot, mLastSlot, mFirstEntry, mFirstNumber;
        const char* mpPattern;
    };
    // A stage must list its own marker among the parts it hides, since the vanished marker is what
    // stops it from running again.
    struct Stage {
        f32 mShare;   // of the life's maximum
        u32 mMarker;  // the stage runs while this part shows
        // The hide mask is applied before the show mask, so a part named in both ends up visible.
        u64 mHide, mShow;
        s32 mSound;
        u32 mEffect;
    };
    // The joint gives the body its array index and starting position, the entry its collision
    // layout. The two numberings are independent, as in {1, 14}, where joint 1 uses entry 14. Both
    // must stay below kPieceMax, the size of the arrays they index.
    struct Piece {
        u8 mJoint, mEntry;
    };

    u32 mId;
    const char* mpModel;
    const char* mpCollision;
    uOmInitParam mParam;
    // Must exceed the highest slot used by layouts, material sounds and textures: the first row
    // goes up to slot 18 and so asks for 19.
    u32 mOtherNum;
    Layouts mLayouts[3];
    u32 mLayoutNum;
    u32 mMaterialSlot;
    const char* mpTextures[2];  // other slots 17 and 18; null: none
    // Lets a row exchange its two textures: {18, 17} makes the second file damage texture 0 and
    // the first file damage texture 1.
    u32 mTextureSlot[2];        // the slot of damage texture 0 and 1
    u32 mEffects[3];
    u64 mStart;
    bool mIsRestShown;  // parts from 24 on show at the start
    Stage mStages[2];   // a share of 0: no such stage
    u64 mWreckHide, mWreckShow;
    // Hidden in addition when the fatal hit carries a record, the case in which fragment bodies
    // are thrown.
    u64 mWreckHideWithRecord;
    // Applied last wherever the part masks change, so it wins over the show masks.
    u64 mAlwaysHidden;
    // The longest list fills 21 places. Loops stop at mPieceNum, so the zeroed rest is not taken
    // for pieces.
    Piece mPieces[22];
    u32 mPieceNum;
    f32 mScale[2];  // without and with a strong hit
    bool mIsPushedFromPos;
    f32 mShakeX;
    bool mIsParentRelative;  // each joint's pose relative to its parent joint
    bool mIsDustFirst;       // the parts and the material dust before the sound
};

namespace {

// n must stay below 64, because a shift by the full width is undefined.
constexpr u64 om8602Bit(u32 n) { return u64(1) << n; }
// Both ends are included: bits 2 to 7 give (256 - 1) & ~(4 - 1) = 0xFC. A last bit of 63 takes the
// all-ones branch, since building bit 64 would shift past the type's width.
constexpr u64 om8602Bits(u32 first, u32 last) {
    return (last >= 63 ? ~u64(0) : (om8602Bit(last + 1) - 1)) & ~(om8602Bit(first) - 1);
}
constexpr u64 kOm8602All = ~u64(0);
constexpr u32 kOm8602MaterialTable = 21;
constexpr f32 kOm8602BlastHeight = 50.0f;
constexpr s32 kWreckSound = 14;
constexpr u32 kOm8602DustEffect = 0x040000E8;
constexpr const char* kOm8602Bank = "OM\\om_8613\\om_8613";
constexpr const char* kOm8602Metal = "MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL";

// Shared by the first four rows, so a change here reaches all of them; 8644 carries its own
// values.
constexpr uOmInitParam kLightParam = {400, 50, 3, 0x04017FFF, 0, 10};

// One row per class, in the order `uOm8602`, 8613, 8614, 8615 and 8644: the member macros below index it.
const Om8602Member kOm8602Members[] = {
    {0x06860200,
     "model\\om\\om8602\\om8602",
     "collision\\om\\om8602\\om8602",
     kLightParam,
     19,
     {{8, 14, 1, 8, "tool\\Havok\\LinkCollision\\om8602_%02u"},
      {15, 15, 0, 1, "tool\\Havok\\LinkCollision\\om8613_%02u"}},
     2,
     16,
     {"model\\om\\om8602\\om8602_BM-00", "model\\om\\om8602\\om8602_BM-02"},
     {18, 17},
     {uOm8602::kBlastEffect, 199, 200},
     om8602Bit(0) | om8602Bits(2, 7) | om8602Bit(14),
     false,
     {{0.7f, 2, om8602Bits(2, 7), 0, 12, 199},
      {0.4f, 0, om8602Bit(0), om8602Bit(1) | om8602Bits(8, 23), 13, 200}},
     om8602Bits(0, 7) | om8602Bits(15, 23),
     om8602Bits(8, 14),
     0,
     0,
     {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {12, 6}, {13, 7}},
     7,
     {1.0f, 2.0f},
     false,
     5.0f,
     false,
     false},
    {0x06861300,
     "model\\om\\om8613\\om8613",
     "collision\\om\\om8613\\om8613",
     kLightParam,
     22,
     {{8, 15, 1, 8, "tool\\Havok\\LinkCollision\\om8613_%02u"},
      {16, 16, 0, 1, "tool\\Havok\\LinkCollision\\om8613_%02u"}},
     2,
     21,
     {"model\\om\\om8613\\om8613_BM-00", "model\\om\\om8613\\om8613_BM-02"},
     {17, 18},
     {uOm8602::kBlastEffect, 199, 200},
     om8602Bit(0) | om8602Bits(2, 7) | om8602Bit(15),
     false,
     {{0.7f, 2, om8602Bits(2, 7), 0, 12, 199},
      {0.3f, 0, om8602Bit(0), om8602Bit(1) | om8602Bits(8, 15), 13, 200}},
     om8602Bits(0, 7),
     om8602Bits(8, 15),
     0,
     0,
     {{7, 1}, {8, 2}, {9, 3}, {10, 4}, {11, 5}, {12, 6}, {13, 7}, {14, 8}},
     8,
     {10.0f, 15.5f},
     false,
     5.4f,
     false,
     false},
    {0x06861400,
     "model\\om\\om8614\\om8614",
     "collision\\om\\om8614\\om8614",
     kLightParam,
     31,
     {{13, 27, 2, 13, "tool\\Havok\\LinkCollision\\om8614_%02u"},
      {28, 28, 0, 2, "tool\\Havok\\LinkCollision\\om8614_%02u"},
      {29, 29, 1, 6, "tool\\Havok\\LinkCollision\\om8614_%02u"}},
     3,
     30,
     {nullptr, nullptr},
     {0, 0},
     {uOm8602::kBlastEffect, 243, 244},
     om8602Bits(0, 4) | om8602Bits(6, 13) | om8602Bits(15, 17) | om8602Bit(19) | om8602Bit(21),
     false,
     {{0.7f, 7, om8602Bit(7) | om8602Bits(9, 12), 0, 12, 243},
      {0.3f, 0, om8602Bit(0) | om8602Bit(1) | om8602Bit(3) | om8602Bit(4) | om8602Bit(5) | om8602Bit(8),
       om8602Bits(22, 25), 13, 244}},
     kOm8602All,
     om8602Bit(2) | om8602Bit(4) | om8602Bit(6) | om8602Bit(13) | om8602Bits(15, 17) | om8602Bit(19) |
         om8602Bit(21) | om8602Bit(23) | om8602Bit(24) | om8602Bit(27),
     0,
     om8602Bit(5) | om8602Bit(14) | om8602Bit(18) | om8602Bit(20) | om8602Bit(26),
     {{1, 12},
      {2, 0},
      {3, 13},
      {4, 14},
      {5, 15},
      {6, 1},
      {8, 16},
      {13, 2},
      {14, 3},
      {15, 4},
      {17, 6},
      {18, 7},
      {19, 8},
      {20, 9},
      {21, 10}},
     15,
     {6.0f, 12.0f},
     false,
     5.0f,
     true,
     false},
    {0x06861500,
     "model\\om\\om8615\\om8615",
     "collision\\om\\om8615\\om8615",
     kLightParam,
     8,
     {{0, 2, 0, 2, "tool\\Havok\\LinkCollision\\om8615_%02u"},
      {3, 5, 3, 7, "tool\\Havok\\LinkCollision\\om8615_%02u"},
      {6, 6, 6, 10, "tool\\Havok\\LinkCollision\\om8615_%02u"}},
     3,
     7,
     {nullptr, nullptr},
     {0, 0},
     {uOm8602::kBlastEffect, 199, 200},
     om8602Bit(0) | om8602Bit(11),
     false,
     {{0.6f, 11, om8602Bit(11), 0, 12, 199}, {0.3f, 0, om8602Bit(0), om8602Bits(1, 10), 13, 200}},
     kOm8602All,
     om8602Bits(2, 4) | om8602Bits(7, 10),
     0,
     0,
     {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}},
     7,
     {1.0f, 1.7f},
     false,
     5.0f,
     false,
     false},
    {0x06864400,
     "model\\om\\om8644\\om8644",
     "collision\\om\\om8644\\om8644",
     {3000, 100, 3, 0x00017FFF, 0, 20},
     25,
     {{1, 10, 1, 1, "tool\\Havok\\LinkCollision\\om8644_%02u"},
      {12, 23, 12, 12, "tool\\Havok\\LinkCollision\\om8644_%02u"}},
     2,
     24,
     {nullptr, nullptr},
     {0, 0},
     {uOm8602::kBlastEffect, 212, kOm8602DustEffect},
     om8602Bits(0, 10) | om8602Bits(24, 63),
     true,
     {{0.0f, 0, 0, 0, 0, 0}, {0.4f, 0, om8602Bit(0), om8602Bits(11, 23), 12, 212}},
     om8602Bit(0) | om8602Bit(11) | om8602Bit(24),
     om8602Bits(12, 23),
     om8602Bit(19) | om8602Bit(23),
     0,
     {{1, 14},  {2, 15}, {3, 16}, {4, 17}, {5, 18}, {6, 19}, {7, 20}, {8, 21}, {9, 22}, {10, 23}, {11, 13},
      {12, 12}, {13, 1}, {14, 2}, {15, 3}, {16, 4}, {17, 5}, {18, 6}, {20, 8}, {21, 9}, {22, 10}},
     21,
     {3.0f, 10.0f},
     true,
     5.0f,
     false,
     true},
};

// An unknown id falls back to the first row.
const Om8602Member& memberOf(u32 id) {
    for (const Om8602Member& m : kOm8602Members) {
        if (m.mId == id)
            return m;
    }
    return kOm8602Members[0];
}

// Fills a class set with the member's model, hits, sounds, fragment layouts, damage textures and effects.
bool om8602RequestMember(cResMan& set, const Om8602Member& m) {
    const auto list = packEffectIds(m.mEffects);
    // create comes first because it gets the number of slots that the later calls fill. The chain
    // stops at the first failure and the caller gets false.
    if (!set.create(m.mOtherNum) || !set.setModel(m.mpModel) || !set.setObjAdj(m.mpCollision) ||
        !set.setHit(m.mpCollision) || !set.setSe(kOm8602Bank, 0))
        return false;
    for (u32 r = 0; r < m.mLayoutNum; ++r) {
        const Om8602Member::Layouts& l = m.mLayouts[r];
        // The end is passed as exclusive and the last argument is the distance from slot to file
        // number: for 8615, slot 3 gets 3 + (7 - 3) = 7. The distance may be negative, as for slot
        // 15 of 8602, where 1 - 15 leads to number 1.
        if (!OmShared::setLayouts(set, l.mFirstSlot, l.mLastSlot + 1u, l.mpPattern,
                                  l.mFirstNumber - l.mFirstSlot))
            return false;
    }
    // A row with textures must keep slots 17 and 18 free of layouts and material sounds. A null
    // name leaves the slot alone, which 8614 relies on because its layouts fill slots 13 to 27.
    for (u32 k = 0; k < 2; ++k) {
        if (m.mpTextures[k] && !set.setOther(17 + k, &rTexture::sClassRecord, m.mpTextures[k]))
            return false;
    }
    return set.setOtherSe(m.mMaterialSlot, kOm8602Metal) && set.setEffectList(list.data(), list.size());
}

}  // namespace

const cShellA3Param uOm8602::kBlast = om86::blastRow(
    cHitParamRecord::attack(500, 4000, 1300, 5, 10, 5.0f, 20, 0x23, 0x40), 7.0f, 100.0f, 50.0f);

uOm8602::uOm8602() : uOm8602(sResMan, sClassRecord.getId()) {}

uOm8602::uOm8602(cResMan& set, u32 id) {
    mpResMan = &set;
    // Must be set before member() is called, which looks the row up by this id.
    mGITK = id;
    const Om8602Member& m = member();
    // 8644 alone gets an adjuster of 10 by 10 with an offset of -190 in y. The index is tied to
    // the order of the table.
    if (id == kOm8602Members[4].mId)
        mScrAdj.setup(10.0f, 10.0f, ZeVector3(0.0f, -190.0f, 0.0f), kScrAdjAttribute, 1);
    else
        mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mUCharFlag1 &= ~Flag1Alive;
    setInitParam(&m.mParam);
    setJumpRno4();
}

uOm8602::~uOm8602() {
    // The bodies go before the set is given back, since they were built from layouts borrowed from
    // it.
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(*mpResMan);
}

const Om8602Member& uOm8602::member() const { return memberOf(mGITK); }

bool uOm8602::requestResources() { return om8602RequestMember(sResMan, kOm8602Members[0]); }

bool uOm8602::bindResources() {
    const Om8602Member& m = member();
    cResMan& set = *mpResMan;
    // The reads below depend on this step: the slots they take layouts and textures from are
    // filled by the request.
    if (!holdAndApply(set, [&] { return om8602RequestMember(set, m); }))
        return false;
    for (u32 r = 0; r < m.mLayoutNum; ++r) {
        const Om8602Member::Layouts& l = m.mLayouts[r];
        // Turns slots into entries: for 8614, slot 20 of the range {13, 27, 2, 13} lands in entry
        // 2 + 20 - 13 = 9.
        for (u32 slot = l.mFirstSlot; slot <= l.mLastSlot; ++slot)
            mpPieceLayout[l.mFirstEntry + slot - l.mFirstSlot] = OmShared::otherLayout(set, slot);
    }
    // The first name decides for both textures. Without it the pointers become null, which
    // applyMaterial takes as a reason to leave the material's texture alone; with it, a slot that
    // yields no texture fails the whole bind.
    for (u32 k = 0; k < kTextureNum; ++k) {
        cResource* texture = nullptr;
        if (m.mpTextures[0] && (!set.getOtherTexture(m.mTextureSlot[k], &texture) || !texture))
            return false;
        mpDamageTexture[k] = static_cast<rTexture*>(texture);
    }
    return set.registerOtherSe(m.mMaterialSlot, this, kOm8602MaterialTable);
}

// Touches only parts whose bit is set, so calls can be layered. A mask reaches parts 0 to 63;
// higher ones need the range call of uCharacter, which takes its arguments in another order.
void uOm8602::showParts(u64 mask, bool on) {
    for (u32 part = 0; part < 64; ++part) {
        if (mask & om8602Bit(part))
            uModel::setPartsDisp(part, on);
    }
}

// Shows the starting parts; a placement's user word 3, when set, starts the prop with that percentage of
// its life and runs the damage reaction silently, so that the stages already passed show from the start.
void uOm8602::initRoutine() {
    const Om8602Member& m = member();
    uOm::initRoutine();
    mRno0 = RoutineUpdate;
    // Starting from nothing visible, the masks below need to name only what shows.
    uCharacter::setPartsDisp(false, 0, kPartMax - 1);
    showParts(m.mStart, true);
    if (m.mIsRestShown)
        uCharacter::setPartsDisp(true, 64, kPartMax - 1);
    showParts(m.mAlwaysHidden, false);
    if (const u32 damage = getUserWork(kPreDamageWord)) {
        mStatus |= OmShared::kStatusBusy;
        // A word of 60 leaves 60 percent of the life. For 8602 that is under the share of 0.7 but
        // above 0.4, so only the first stage counts as passed.
        mLife = mLifeMax * f32(damage) * 0.01f;
        requestAction(3, 0);
        mIsSilentReaction = 1;
    }
    // The prop stands on the ground found from 50 above to 50 below it; the blast effect later takes that
    // ground's look.
    ZeVector3 ground = getPos();
    mGroundMaterial = checkGround(ground, 50.0f, -50.0f);
    setPos(ground);
}

// Once the normal action is reached, later hits must be heard and must shake the object again.
void uOm8602::modeAction() { mIsSilentReaction = 0; }

// Each stage whose share of the life has been passed while its marker part still shows swaps its parts,
// so a stage runs once; outside a silent reaction the object then shakes and is safe from hits for at
// least five frames.
void uOm8602::modeHandler3() {
    // The stages run on the first call only; the next one ends the silence and drops the busy
    // status that the first call raised.
    if (mRno2 != 0) {
        mIsSilentReaction = 0;
        mStatus &= ~OmShared::kStatusBusy;
        return;
    }
    const Om8602Member& m = member();
    sVelderEffect* effects = sVelderEffect::getInstance();
    for (const Om8602Member::Stage& stage : m.mStages) {
        // The life must be strictly below the share: with a maximum of 400 and a share of 0.7, a
        // life of 280 does nothing and 279 runs the stage. One heavy hit can pass both stages in
        // the same call, and they then run in table order.
        if (stage.mShare == 0.0f || mLife >= stage.mShare * mLifeMax || !isPartsDisp(stage.mMarker))
            continue;
        if (!mIsSilentReaction) {
            OmShared::playSetSound(*this, stage.mSound, getPos(), 0);
            if (effects)
                effects->requestEffect(stage.mEffect, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
        }
        showParts(stage.mHide, false);
        showParts(stage.mShow, true);
    }
    showParts(m.mAlwaysHidden, false);
    if (!mIsSilentReaction) {
        const ZeVector3 size(m.mShakeX, 0.0f, 5.0f);
        startQuake(4.0f, &size, QuakePosition);
        // Keeps the longer of the two times: a running 8 stays 8, while 2 becomes 5.
        mMutekiTimer = std::fmax(mMutekiTimer, 5.0f);
    }
    mStatus |= OmShared::kStatusBusy;
    mRno2 = 1;
}

// The first frame of destruction: the wreck look and the sound, then, for a hit that carries a record,
// one body for each fragment joint pushed away from the hit (or from the object's centre); the blast
// follows and the wreck timer starts.
void uOm8602::startDestruction() {
    const Om8602Member& m = member();
    const cHit::DmgInfo* hit = mHit.mpDmgInfo;
    // Only damage information with its flag set counts as a record. Without it the wreck look, the
    // sound and the blast still come, but no fragment body is made.
    const bool isRecord = hit && hit->Flag;
    const auto showWreck = [&] {
        // Hiding has to come first, because some rows hide all 64 parts of the mask and then bring
        // the wreck parts back.
        showParts(m.mWreckHide, false);
        showParts(m.mWreckShow, true);
        if (isRecord)
            showParts(m.mWreckHideWithRecord, false);
        showParts(m.mAlwaysHidden, false);
    };
    if (m.mIsDustFirst) {
        showWreck();
        OmShared::playSetSound(*this, kWreckSound, getPos(), 0);
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind4(kOm8602DustEffect, s32(mCharMaterial), nullptr, nullptr, this, 0, 0,
                                        0, kEffectLine);
    } else {
        OmShared::playSetSound(*this, kWreckSound, getPos(), 0);
        showWreck();
    }
    sHavok* havok = sHavok::spInstance;
    if (isRecord && havok) {
        // 8644 pushes its fragments from its own position, the other rows from the point of the
        // hit. Reading the hit needs no further test here, as isRecord already implies that it is
        // not null.
        const ZeVector3 origin = m.mIsPushedFromPos ? getPos() : hit->DmgPos;
        // A strong destructive hit throws the fragments harder.
        const f32 scale = m.mScale[(hit->AtckDestructionLevel & cHitAttr::DestructionStrong) ? 1 : 0];
        for (u32 p = 0; p < m.mPieceNum; ++p) {
            const Om8602Member::Piece& piece = m.mPieces[p];
            // A missing joint costs only its own fragment; the loop goes on with the others.
            const Joint* joint = getJoint(piece.mJoint);
            if (!joint)
                continue;
            const ZeVector3 at = joint->mWorldMat.translation();
            // Stored by joint number and not by place in the list, since followPieces and
            // updateWorldMatrix look bodies up by joint.
            cPhysicsBody*& body = mpPieceBody[piece.mJoint];
            body = OmShared::createBody(*havok, *this, mpPieceLayout[piece.mEntry], at, getAngle(),
                                        OmShared::kBodyFlags);
            if (!body)
                continue;
            // Only the odd joints' bodies report their contacts to `onPhysicsContact`.
            if (piece.mJoint % 2)
                havok->addContactListener(body, this, 1, 0);
            // Unit length makes the push independent of distance. The kTiny test avoids a division
            // by zero for a fragment that sits on the origin, which then gets almost no push.
            ZeVector3 away = at - origin;
            if (length(away) >= kTiny)
                away = normalize(away);
            // With a unit direction the strength is the row's scale alone: 10 for 8613, or 15.5
            // after a strong hit.
            havok->applyForce(away * scale, origin, OmShared::kPushTime, body);
        }
    }
    explode();
    mFTimer0 = kWreckFrames;
    // Moves modeHandler4 past this step, so the bodies and the blast are made once.
    mRno2 = 1;
}

// Relies on the ground material stored by initRoutine. The blast starts 50 above the object's
// position, so a y of 120 gives 170.
void uOm8602::explode() {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind4(kBlastEffect, mGroundMaterial, nullptr, nullptr, this, 0, 0, 0,
                                    kEffectLine);
    mStatus |= OmShared::kStatusBusy;
    requestQuake(0);
    setContactsAsleep(true);
    OmShared::startBlast(*this, getPos() + ZeVector3(0.0f, kOm8602BlastHeight, 0.0f), kBlast, kBlast);
}

// Walks the whole array and not the row's piece list, so joints without a body are passed along
// with a null pointer.
void uOm8602::followPieces() {
    for (u32 j = 0; j < kPieceMax; ++j)
        OmShared::followBody(*this, j, mpPieceBody[j]);
    OmShared::breakFade(*this);
}

void uOm8602::modeHandler4() {
    switch (mRno2) {
    case 0:
        startDestruction();
        break;
    case 1:
        // The timer starts at 180 and must fall below 140, so the pick-up comes about 40 counts
        // into the wreck. Clearing mEnergy and moving to step 2 keep it from being dropped twice.
        if (mFTimer0 < kPickupFrames) {
            dropPickups(ZeVector3(), mEnergy);
            mEnergy = 0.0f;
            mRno2 = 2;
        }
        followPieces();
        break;
    default:
        followPieces();
        break;
    }
}

void uOm8602::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactEffect(*this, record, OmShared::kContactSteps);
}

void uOm8602::applyMaterial(cTrans* ctx, cMaterial* material) {
    // The base call goes first, so that a texture it sets is replaced by the one below and not the
    // reverse.
    uOm86XX::applyMaterial(ctx, material);
    const u32 look = getUserWork(kLookWord);
    // Word values 0 and 1 choose a texture; larger ones fall back to texture 0, which keeps the
    // index inside the array of two.
    const rTexture* texture = mpDamageTexture[look <= 1 ? look : 0];
    if (ctx && material && texture && material->getType() != cMaterial::TypeOpaque)
        ctx->setTexture(CvSamplerAlbedoMap, texture->getTexture());
}

// Joints held by a fragment body keep the body's pose: their local matrix is set from the world pose
// before the model's own update rebuilds the world matrices.
void uOm8602::updateWorldMatrix() {
    const bool isParentRelative = member().mIsParentRelative;
    const ZeMatrix toObject = inverse(getOwnWorldMatrix());
    for (u32 j = 0; j < kPieceMax; ++j) {
        Joint* joint = mpPieceBody[j] ? getJoint(j) : nullptr;
        if (!joint)
            continue;
        // Only the 8614 row asks for poses relative to the parent. Joint 0, and a joint whose
        // parent index lies outside the joint table, still use the object's frame.
        const Joint* parent = isParentRelative && j > 0 && joint->mParent < getJointNum()
                                  ? &getJoints()[joint->mParent]
                                  : nullptr;
        om86::setPieceLocal(*joint, parent ? inverse(parent->mWorldMat) : toObject);
    }
    uOm86XX::updateWorldMatrix();
}

// Inside each derived class sResMan names that class's own static, so the shared constructor works
// on a separate set. The request picks its row by Index while an object searches by id; both must
// lead to the same row, or a set requested in advance would not fit the object.
#define OM8602_MEMBER_BODY(Digits, Index)                                                                    \
    uOm##Digits::uOm##Digits() : uOm8602(sResMan, sClassRecord.getId()) {}                                   \
    bool uOm##Digits::requestResources() { return om8602RequestMember(sResMan, kOm8602Members[Index]); }

OM8602_MEMBER_BODY(8613, 1)
OM8602_MEMBER_BODY(8614, 2)
OM8602_MEMBER_BODY(8615, 3)
OM8602_MEMBER_BODY(8644, 4)

#undef OM8602_MEMBER_BODY
