/*
 * Drives props whose model is cut into joint pieces, from start-up through an idle sway and hit
 * reactions to a break that throws the pieces outward. A member's constructor lays its table
 * values over the base defaults, and initRoutine later applies the variant, draw bits and initial
 * values those constructors chose. The mode handlers share mFTimer0: the sway uses it as a table
 * phase, and the break restarts it as its own timer. The plain members differ only in their table
 * row; macros write their code, which works through three shared helpers.
 */
#include "uOm86xx.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uOm860c.h"
#include "uOm862f.h"

// constinit makes the record a compile-time constant, so it is complete before the registration
// object below is constructed. Only the parent's address is taken, which does not depend on the
// order in which source files are initialised.
constinit ZeClassRecord<uOm86xx> uOm86xx::sClassRecord{"uOm86xx", &uOm86XX::sClassRecord, ZeHeapSlot::Unit, 0,
                                                       ZeClassInfo::FlagAbstract};
static const ZeClassRegistration sOm86xxRegistration{uOm86xx::sClassRecord};
cResMan uOm86xx::sResMan;

namespace {

// The same values as plainParam(1, 1, 21); they hold only while no member constructor points
// mpInitParam elsewhere.
constexpr uOmInitParam kDefaultInitParam = {1, 0, 1, 0x04017FFF, 21, 5};
// One sway cycle as 16 offsets, between 1.3 and -1.4. The step from the last entry back to the
// first is 0.6, no larger than the steps inside the table, so the wrap does not show as a jerk.
constexpr f32 kOm86xxSway[16] = {0.0f,  0.6f,  1.0f,  1.2f,  1.3f,  1.1f,  0.9f,  0.5f,
                                 -0.1f, -0.7f, -1.1f, -1.3f, -1.4f, -1.2f, -1.0f, -0.6f};
// Table entries advanced per modeAction call: a whole cycle takes 16 / 0.7, about 23 calls.
constexpr f32 kSwayStep = 0.7f;
// One table unit is 0.2 degrees, so the widest swing, -1.4, is 0.28 degrees at scale 1.
constexpr f32 kSwayUnit = 0.2f * 0.017453292f;  // radians per table unit at scale 1
constexpr u32 kOm86xxDrawBit2 = 1u << 2;
constexpr u32 kOm86xxDrawBit3 = 1u << 3;
constexpr u32 kHalfLifeEffect = 285;
constexpr u32 kHalfLifeEffectOther = 287;
constexpr u32 kHalfLifeWork = 3;
constexpr const char* kHalfLifeBank = "OM\\OM_8635\\OM_8635";
constexpr s32 kHalfLifeSound = 13;
constexpr u32 kOm86xxBreakEffect = 218;
constexpr f32 kOm86xxBreakFrames = 30.0f;
constexpr f32 kOm86xxPieceSpeed = 10.0f;
// Applied to x and z once per step: after 30 steps a piece keeps about 0.74 of its sideways speed.
constexpr f32 kPieceDamping = 0.99f;
// Taken off the vertical speed once per step: a piece thrown straight up at 10 goes on at 8.1,
// 6.2, 4.3, 2.4 and 0.5, then falls at -1.4.
constexpr f32 kPieceFall = 1.9f;

const char* const kOm86xxSoftMetal = "MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL";
const char* const kOm86xxHardMetal = "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL";
const char* const kOm86xxMetal = "MT\\MT_METAL\\MT_METAL";
constexpr u32 kOm86xxSoftMetalTable = 21;

// The parameters are not in field order: material comes before level here, but level is stored
// first. plainParam(1, 3, 3) gives life 1, anchor 3, the default level and material 3.
constexpr uOmInitParam plainParam(s16 life, u8 anchor, u32 material, u32 level = 0x04017FFF) {
    return {life, 0, anchor, level, material, 5};
}

}  // namespace

// The member table: id, last piece, sway, draw-off bits, initial values, files, banks.
#define OM86XX_PLAIN_DESC(Digits, Last, Sway, DrawOff, Param, Bank, Material, Table)                         \
    const Om86xxPlain& uOm##Digits::desc() {                                                                 \
        static const Om86xxPlain kDesc = {0x06##Digits##00,                                                  \
                                          Last,                                                              \
                                          Sway,                                                              \
                                          DrawOff,                                                           \
                                          Param,                                                             \
                                          "model\\om\\om" #Digits "\\om" #Digits,                            \
                                          "collision\\om\\om" #Digits "\\om" #Digits,                        \
                                          Bank,                                                              \
                                          Material,                                                          \
                                          Table};                                                            \
        return kDesc;                                                                                        \
    }

// The digits are pasted into the id and the paths, so 861b gives id 0x06861B00. The last piece is
// an inclusive joint number: 5 means six pieces. Some rows share a sound bank: 861c to 861e name
// that of 861b, and 861f and 8622 to 8628 that of 8621. With sway 0, 861f stands still. Only 862b
// has 1000 life and no bank. Each row is a local static built on the first desc() call, so
// pointers into it stay valid while the game runs.
OM86XX_PLAIN_DESC(861b, 5, 1.0f, 1, plainParam(1, 1, 21), "OM\\om_861b\\om_861b", kOm86xxSoftMetal,
                  kOm86xxSoftMetalTable)
OM86XX_PLAIN_DESC(861c, 3, 0.8f, 1, plainParam(1, 1, 21), "OM\\om_861b\\om_861b", kOm86xxSoftMetal,
                  kOm86xxSoftMetalTable)
OM86XX_PLAIN_DESC(861d, 2, 0.7f, 1, plainParam(1, 1, 21), "OM\\om_861b\\om_861b", kOm86xxSoftMetal,
                  kOm86xxSoftMetalTable)
OM86XX_PLAIN_DESC(861e, 2, 0.6f, 1, plainParam(1, 1, 21), "OM\\om_861b\\om_861b", kOm86xxSoftMetal,
                  kOm86xxSoftMetalTable)
OM86XX_PLAIN_DESC(861f, 19, 0.0f, 1, plainParam(1, 1, 21), "OM\\om_8621\\om_8621", kOm86xxSoftMetal,
                  kOm86xxSoftMetalTable)
OM86XX_PLAIN_DESC(8620, 6, 1.0f, 0, plainParam(1, 1, 22), "OM\\om_8620\\om_8620", kOm86xxHardMetal,
                  OmShared::kHardMetalTable)
OM86XX_PLAIN_DESC(8621, 6, 1.0f, 0, plainParam(1, 1, 3), "OM\\om_8621\\om_8621", kOm86xxMetal,
                  OmShared::kMetalTable)
OM86XX_PLAIN_DESC(8622, 4, 1.0f, 0, plainParam(1, 1, 3), "OM\\om_8621\\om_8621", kOm86xxMetal,
                  OmShared::kMetalTable)
OM86XX_PLAIN_DESC(8623, 4, 1.0f, 0, plainParam(1, 1, 3), "OM\\om_8621\\om_8621", kOm86xxMetal,
                  OmShared::kMetalTable)
OM86XX_PLAIN_DESC(8624, 4, 1.0f, 0, plainParam(1, 1, 3), "OM\\om_8621\\om_8621", kOm86xxMetal,
                  OmShared::kMetalTable)
OM86XX_PLAIN_DESC(8625, 3, 1.0f, 0, plainParam(1, 1, 3), "OM\\om_8621\\om_8621", kOm86xxMetal,
                  OmShared::kMetalTable)
OM86XX_PLAIN_DESC(8626, 4, 1.0f, 0, plainParam(1, 1, 3), "OM\\om_8621\\om_8621", kOm86xxMetal,
                  OmShared::kMetalTable)
OM86XX_PLAIN_DESC(8627, 3, 1.0f, 0, plainParam(1, 1, 3), "OM\\om_8621\\om_8621", kOm86xxMetal,
                  OmShared::kMetalTable)
OM86XX_PLAIN_DESC(8628, 4, 1.0f, 0, plainParam(1, 1, 3), "OM\\om_8621\\om_8621", kOm86xxMetal,
                  OmShared::kMetalTable)
OM86XX_PLAIN_DESC(8629, 3, 1.0f, 0, plainParam(1, 1, 22), "OM\\OM_8629\\OM_8629", kOm86xxHardMetal,
                  OmShared::kHardMetalTable)
OM86XX_PLAIN_DESC(862a, 6, 1.0f, 0, plainParam(1, 3, 3), "OM\\om_862a\\om_862a", kOm86xxMetal,
                  OmShared::kMetalTable)
OM86XX_PLAIN_DESC(862b, 9, 1.0f, 0, plainParam(1000, 1, 21, 0x00017FFF), nullptr, kOm86xxSoftMetal,
                  kOm86xxSoftMetalTable)

// Each member: its record, its set right after its record, and its operations over the table.
#define OM86XX_PLAIN_DEFINE(Digits)                                                                          \
    constinit ZeClassRecord<uOm##Digits> uOm##Digits::sClassRecord{"uOm" #Digits, &uOm86xx::sClassRecord,    \
                                                                   ZeHeapSlot::Unit, 0x06##Digits##00, 0};   \
    static const ZeClassRegistration sOmPlainRegistration##Digits{uOm##Digits::sClassRecord};                \
    cResMan uOm##Digits::sResMan;                                                                            \
    uOm##Digits::uOm##Digits() { setupPlain(*this, desc(), sResMan); }                                       \
    uOm##Digits::~uOm##Digits() { releaseHeldSet(sResMan); }                                                 \
    bool uOm##Digits::requestResources() { return requestPlain(desc(), sResMan); }                           \
    bool uOm##Digits::bindResources() {                                                                      \
        return requestHeldSet(sResMan, requestResources) && bindPlain(*this, desc(), sResMan);               \
    }

namespace {

// Called from the member's constructor body, after the uOm86xx constructor, so it replaces the
// set, the initial values and the mScrAdj setup chosen there. mpInitParam keeps a pointer into
// desc, which must therefore outlive the member.
void setupPlain(uOm86xx& member, const Om86xxPlain& desc, cResMan& set) {
    member.mpResMan = &set;
    member.mScrAdj.setup(30.0f, 50.0f, ZeVector3(), kScrAdjAttribute, 1);
    member.mSwayScale = desc.mSwayScale;
    member.mLastPieceNo = desc.mLastPieceNo;
    member.mDrawOffBits = desc.mDrawOffBits;
    member.mUCharFlag1 &= ~uCharacter::Flag1Alive;
    member.mpInitParam = &desc.mInitParam;
    member.mGITK = desc.mId;
}

// The chain stops at the first step that fails and returns false. A null sound bank counts as
// done, which uOm862b relies on. One collision path serves both the setObjAdj and the setHit data.
bool requestPlain(const Om86xxPlain& desc, cResMan& set) {
    return set.create(1) && set.setModel(desc.mpModel) && set.setObjAdj(desc.mpCollision) &&
           set.setHit(desc.mpCollision) && (!desc.mpSoundBank || set.setSe(desc.mpSoundBank, 0)) &&
           set.setOtherSe(0, desc.mpMaterialBank);
}

// The flag tells applyBodySet whether the row names a sound bank. The material sounds are
// registered only after the body set was applied.
bool bindPlain(uOm86xx& member, const Om86xxPlain& desc, cResMan& set) {
    return member.applyBodySet(set, desc.mpSoundBank != nullptr) &&
           set.registerOtherSe(0, &member, desc.mSeTable);
}

}  // namespace

// The macro text is compiled here, not where it is defined, so these lines must stay below
// setupPlain, requestPlain and bindPlain.
OM86XX_PLAIN_DEFINE(861b)
OM86XX_PLAIN_DEFINE(861c)
OM86XX_PLAIN_DEFINE(861d)
OM86XX_PLAIN_DEFINE(861e)
OM86XX_PLAIN_DEFINE(861f)
OM86XX_PLAIN_DEFINE(8620)
OM86XX_PLAIN_DEFINE(8621)
OM86XX_PLAIN_DEFINE(8622)
OM86XX_PLAIN_DEFINE(8623)
OM86XX_PLAIN_DEFINE(8624)
OM86XX_PLAIN_DEFINE(8625)
OM86XX_PLAIN_DEFINE(8626)
OM86XX_PLAIN_DEFINE(8627)
OM86XX_PLAIN_DEFINE(8628)
OM86XX_PLAIN_DEFINE(8629)
OM86XX_PLAIN_DEFINE(862a)
OM86XX_PLAIN_DEFINE(862b)

namespace {

/// The set whose sound bank a break plays, by the type byte of the class id; uOm860c's for any other.
cResMan* breakSetOf(u8 type) {
    // The key is the second lowest byte of the class id: 0x06861B00 gives 0x1B. Props defined
    // elsewhere, such as uOm860c and uOm862f, are listed too. A new member needs an entry here, or
    // its break plays the bank of uOm860c.
    static const struct {
        u8 mType;
        cResMan* mpSet;
    } kSets[] = {
        {0x0C, &uOm860c::sResMan}, {0x48, &uOm8648::sResMan}, {0x1B, &uOm861b::sResMan},
        {0x1C, &uOm861c::sResMan}, {0x1D, &uOm861d::sResMan}, {0x1E, &uOm861e::sResMan},
        {0x1F, &uOm861f::sResMan}, {0x20, &uOm8620::sResMan}, {0x21, &uOm8621::sResMan},
        {0x22, &uOm8622::sResMan}, {0x23, &uOm8623::sResMan}, {0x24, &uOm8624::sResMan},
        {0x25, &uOm8625::sResMan}, {0x26, &uOm8626::sResMan}, {0x27, &uOm8627::sResMan},
        {0x28, &uOm8628::sResMan}, {0x29, &uOm8629::sResMan}, {0x2A, &uOm862a::sResMan},
        {0x2B, &uOm862b::sResMan}, {0x2F, &uOm862f::sResMan}, {0x32, &uOm8632::sResMan},
        {0x35, &uOm8635::sResMan},
    };
    // No type byte is listed twice, so the order of the entries does not matter. With the fallback
    // below, the result is never null.
    for (const auto& entry : kSets) {
        if (entry.mType == type)
            return entry.mpSet;
    }
    return &uOm860c::sResMan;
}

}  // namespace

// Defaults for a class that sets nothing itself. The plain members overwrite the set, mScrAdj and
// mpInitParam in their own constructors, but keep the effect of setJumpRno4.
uOm86xx::uOm86xx() : mpInitParam(&kDefaultInitParam) {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(), kScrAdjAttribute, 1);
    setJumpRno4();
}

// A member's destructor body runs before this one, so its own set is released first.
uOm86xx::~uOm86xx() { releaseHeldSet(sResMan); }

bool uOm86xx::bindResources() {
    return requestHeldSet(sResMan, [] { return sResMan.create(0); });
}

// The member's start by its init variant: the first look shown, a wider build by user word 0, or the
// half-life prop's hidden damage parts, single collision node and size row (user word 0, 1 to 4).
void uOm86xx::initRoutine() {
    uOm::initRoutine();
    mRno0 = RoutineUpdate;
    // InitPlain falls to the default case and changes nothing. The choice is read only here and in
    // modeHandler3, so it must be set before this routine runs.
    switch (mInitVariant) {
    case InitShowFirst:
        uModel::setPartsDisp(0, true);
        uModel::setPartsDisp(1, false);
        break;
    case InitWide:
        if (getUserWork(0))
            setScale(1.2f, 1.1f, 1.0f, 1.0f);
        break;
    case InitHalfLife: {
        setPartsDisp(false, 1, 19);
        // Of collision nodes 0 to 2 only node 0 stays active; a node the tree does not have is
        // skipped.
        for (u32 i = 0; i < 3; ++i) {
            if (cObjAdjTree::Node* node = mObjAdj.getNode(i))
                node->mEntry = i == 0;
        }
        static const ZeVector3 kScales[] = {
            {1.7f, 1.2f, 1.0f}, {1.7f, 1.6f, 1.0f}, {1.0f, 1.5f, 1.0f}, {1.7f, 1.7f, 1.7f}};
        // The user word counts from 1 and the table from 0: word 2 takes row 1, a scale of 1.7,
        // 1.6, 1.0. Word 0 or a word above 4 leaves the scale alone, and the test also keeps the
        // index inside the table.
        const u32 size = getUserWork(0);
        if (size >= 1 && size <= 4) {
            const ZeVector3& scale = kScales[size - 1];
            setScale(scale.x, scale.y, scale.z, 1.0f);
        }
        if (getUserWork(1))
            mFTimer1 = 200.0f;
        break;
    }
    default:
        break;
    }
    // The two numberings are crossed: bit 0 clears draw bit 3, and bit 1 clears draw bit 2. A
    // value of 1, as in 861b to 861f, clears draw bit 3 alone.
    if (mDrawOffBits & 1)
        mDrawPassReq &= u8(~kOm86xxDrawBit3);
    if (mDrawOffBits & 2)
        mDrawPassReq &= u8(~kOm86xxDrawBit2);
    setInitParam(mpInitParam);
}

void uOm86xx::update() {
    // Demo mode skips the whole base update.
    if (!mDemoMode)
        uOm::update();
}

void uOm86xx::modeAction() {
    // The phase stays in 0 to 16, so the truncated index stays in 0 to 15. A phase of 3.5 reads
    // entry 3, 1.2, which at scale 1 turns the prop 0.24 degrees from its placed angle. The angle
    // is rebuilt from mInitAng each time, so errors do not add up.
    mFTimer0 += kSwayStep;
    if (mFTimer0 >= 16.0f)
        mFTimer0 -= 16.0f;
    const u32 index = u32(mFTimer0) & 15;
    setAngleY(kOm86xxSway[index] * mSwayScale * kSwayUnit + mInitAng.y);
}

// A hit shakes the prop; the half-life prop below half its life swaps once to its damaged look with its
// effect and sound.
void uOm86xx::modeHandler3() {
    reactionStep([&] {
        OmShared::guardedShake(*this, 2.0f);
        // The comparison is strict: at exactly half its life the prop keeps its first look.
        // mHalfLifeDone stops later hits from repeating the effect and sound.
        if (mInitVariant == InitHalfLife && mLife < mLifeMax * 0.5f && !mHalfLifeDone) {
            const ZeVector3 at = getPos();
            if (sVelderEffect* effects = sVelderEffect::getInstance())
                effects->requestEffect(getUserWork(0) == kHalfLifeWork ? kHalfLifeEffect
                                                                       : kHalfLifeEffectOther,
                                       &at, nullptr, this, 0, 0, 0, 0);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt(kHalfLifeBank, kHalfLifeSound, this, at, this, 0);
            mHalfLifeDone = 1;
            uModel::setPartsDisp(0, false);
            uModel::setPartsDisp(1, true);
            uModel::setPartsDisp(2, false);
        }
    });
}

void uOm86xx::modeHandler4() {
    // mPieceVel holds 32 entries, so a larger last piece number is cut to 31 before either loop
    // uses it.
    const u32 last = mLastPieceNo < kPieceMax ? mLastPieceNo : kPieceMax - 1;
    // The first call only prepares the break: sound, effect, timer and one velocity for each
    // piece. The pieces move from the next call on.
    if (mRno2 == 0) {
        const cResMan* set = breakSetOf(mType);
        sVelderSound* sound = sVelderSound::spInstance;
        if (rSoundRequest* bank = set ? set->getSound(0) : nullptr; bank && sound)
            sound->playSeAt(bank, OmShared::kBreakSound, this, getPos(), this, 0);
        mStatus |= StatusDeathAction;
        mFTimer0 = kOm86xxBreakFrames;
        const cHit::DmgInfo* hit = mHit.mpDmgInfo;
        // Pieces fly from the hit point if a flagged hit is recorded, otherwise from the prop's
        // own position.
        const ZeVector3 centre = hit && hit->Flag ? hit->DmgPos : getPos();
        const ZeVector3 at = getPos();
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffect(kOm86xxBreakEffect, &at, nullptr, this, 0, 0, 0, 0);
        for (u32 i = 0; i <= last; ++i) {
            // A piece that names no joint of the model stays still.
            const Joint* joint = getJoint(i);
            if (!joint)
                continue;
            // Normalising gives near and far pieces the same speed of 10. A piece almost on the
            // centre has no usable direction; its tiny offset is kept as it is, so it gets hardly
            // any speed and mostly falls.
            ZeVector3 d = joint->mWorldMat.translation() - centre;
            if (length(d) >= kTiny)
                d = normalize(d);
            mPieceVel[i] = d * kOm86xxPieceSpeed;
        }
        mRno2 = 1;
    } else if (mRno2 == 1) {
        // The object's matrix is the same for all pieces, so it is inverted once, outside the
        // loop.
        const ZeMatrix toObject = inverse(getOwnWorldMatrix());
        const f32 s = om86::gameSpeed();
        for (u32 i = 0; i <= last; ++i) {
            Joint* joint = getJoint(i);
            if (!joint)
                continue;
            ZeVector3& v = mPieceVel[i];
            // The world matrix carries the path from step to step, so the new position is written
            // there first. Velocity changes after the move, so the first move uses the full
            // starting speed.
            joint->mWorldMat.setRow(3, joint->mWorldMat.translation() + v * s, 1.0f);
            v.x *= kPieceDamping;
            v.y -= kPieceFall;
            v.z *= kPieceDamping;
            // World pose times the inverse object matrix gives the pose relative to the object,
            // which is what the joint is handed.
            joint->setMatrix(joint->mWorldMat * toObject);
        }
        OmShared::breakFade(*this);
    }
}

#undef OM86XX_PLAIN_DESC
#undef OM86XX_PLAIN_DEFINE
