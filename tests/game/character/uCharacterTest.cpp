/*
 * Checks how a character is created, which values it publishes, how they survive saving and
 * loading, and what its base operations answer. kRows describes every published entry after the
 * model page; the list test compares the entries with it by position. The helpers reach any plain
 * entry through its type: writeValue fills it, saveXml and saveBinary turn the object into bytes,
 * and valueText gives the text in which original and copy are compared. The remaining tests cover
 * the constructor's defaults, a few accessors, and indices or state bytes that lie out of range.
 */
#include "FighterTestSupport.h"
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"
#include "cCharParam.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "uGharl.h"
#include "uRigant.h"
#include "uWeapon.h"

#include <cstdio>
#include <cstring>

namespace {

using P = ZeProperty;

/// The character's own entries after the model page, in order: name, type, flags, count and the
/// constructor's value (the first element of an array; x, y and z of a vector).
struct Row {
    // Names repeat: each end entry is empty, "No.0" to "No.7" occur twice, and mWepChargeLevel
    // stands on two pages. Rows are therefore matched by position, not by name.
    const char* mName;
    u16 mType;
    u16 mFlags;
    // Only compared for rows with the array flag; the others carry 0.
    u32 mCount;
    // A double holds each 32-bit integer and each f32 exactly, so one type serves all rows.
    // Missing numbers are zero, which is also what readValue gives for entries without a plain
    // value.
    f64 mValue[3];
};

// Shared by the begin entries of pages and groups; their end entries carry kEnd, which lacks the
// section flag.
constexpr u16 kPage = P::FlagNoWrite | P::FlagSection;
constexpr u16 kEnd = P::FlagNoWrite;
constexpr u16 kRo = P::FlagReadOnly;
constexpr u16 kAcc = P::FlagAccessor;
constexpr u16 kArr = P::FlagArray;
constexpr u16 kNoWrite = P::FlagNoWrite;

// The order is part of what is tested. A newly published entry needs its row at the same place,
// since a missing row changes the count and stops the test before any row is compared.
const Row kRows[] = {
    {"Basic", P::TypePageBegin, kPage, 0, {}},
    {"mRno", P::TypeU32, kRo | kAcc, 0, {0}},
    {"mRno0", P::TypeU32, kAcc, 0, {0}},
    {"mRno1", P::TypeU32, kAcc, 0, {0}},
    {"mRno2", P::TypeU32, kAcc, 0, {0}},
    {"mRno3", P::TypeU32, kAcc, 0, {0}},
    {"mDemoMode", P::TypeBool, 0, 0, {0}},
    {"mUniqueID", P::TypeU32, 0, 0, {0}},
    {"mGroup", P::TypeU8, 0, 0, {255}},
    {"mGroup(HEX)", P::TypeU8, 0, 0, {255}},
    {"mId", P::TypeU8, 0, 0, {255}},
    {"mType", P::TypeU8, 0, 0, {255}},
    {"mKind", P::TypeU8, 0, 0, {255}},
    {"mTimer0", P::TypeS16, 0, 0, {0}},
    {"mTimer1", P::TypeS16, 0, 0, {0}},
    {"mFTimer0", P::TypeF32, 0, 0, {0}},
    {"mFTimer1", P::TypeF32, 0, 0, {0}},
    {"mActNo", P::TypeU16, 0, 0, {0xFFFF}},
    {"mActReqNo", P::TypeU16, 0, 0, {0xFFFF}},
    {"mActReqNoBack", P::TypeU16, 0, 0, {0xFFFF}},
    {"mUserWork", P::TypeU32, kArr, 16, {0}},
    {"mControlStatus", P::TypeU8, 0, 0, {0}},
    {"mActionCategory", P::TypeU8, 0, 0, {1}},
    {"mEnvironment", P::TypeU16, 0, 0, {0}},
    {"mSynchroFlag", P::TypeU32, 0, 0, {0}},
    {"mSynchroOldFlag", P::TypeU32, 0, 0, {0}},
    {"mAllyType", P::TypeU8, 0, 0, {0}},
    {"mTransparency", P::TypeF32, 0, 0, {1.0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Status", P::TypePageBegin, kPage, 0, {}},
    {"mStatus", P::TypeU32, 0, 0, {0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"MomentFlag", P::TypePageBegin, kPage, 0, {}},
    {"mMomentFlag", P::TypeU32, 0, 0, {0}},
    {"mMomentFlagBit", P::TypeU32, 0, 0, {0}},
    {"mMomentOldFlag", P::TypeU32, 0, 0, {0}},
    {"mMomentOldFlagBit", P::TypeU32, 0, 0, {0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"UCharFlag", P::TypePageBegin, kPage, 0, {}},
    {"mUCharFlag0Bit", P::TypeU32, 0, 0, {f64(0x88000000u)}},
    {"mUCharFlag1Bit", P::TypeU32, 0, 0, {0x21}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Culling", P::TypePageBegin, kPage, 0, {}},
    {"IsCulling", P::TypeBool, kAcc, 0, {0}},
    {"CullingForceOff", P::TypeBool, kAcc, 0, {0}},
    {"AreaOverForceOff", P::TypeBool, kAcc, 0, {0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Shot", P::TypePageBegin, kPage, 0, {}},
    {"mShotReq", P::TypeU8, 0, 0, {0}},
    {"mShotCnt", P::TypeU8, kArr, 8, {0}},
    {"mReloadReq", P::TypeU8, 0, 0, {0}},
    {"mChargeReq", P::TypeU8, 0, 0, {0}},
    {"mWepChargeLevel", P::TypeU8, kArr, 8, {0}},
    {"mpLockTarget", P::TypeClassRef, 0, 0, {}},
    {"mLockTargetJntNo", P::TypeS32, 0, 0, {0}},
    {"mpMultiLockTarget", P::TypeClassRef, kArr, 32, {}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Life & Energy", P::TypePageBegin, kPage, 0, {}},
    {"mLifeMax", P::TypeF32, 0, 0, {0}},
    {"mLife", P::TypeF32, 0, 0, {0}},
    {"mOldLife", P::TypeF32, 0, 0, {0}},
    {"mEnergyMax", P::TypeF32, 0, 0, {0}},
    {"mEnergy", P::TypeF32, 0, 0, {0}},
    {"mAddEnergy", P::TypeF32, 0, 0, {0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"mpCharParam", P::TypeClassRef, kRo, 0, {}},
    {"Bit Flag", P::TypePageBegin, kPage, 0, {}},
    {"mUCharFlag0", P::TypeU32, 0, 0, {f64(0x88000000u)}},
    {"mUCharFlag1", P::TypeU32, 0, 0, {0x21}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Damage", P::TypePageBegin, kPage, 0, {}},
    {"mDownDir", P::TypeU8, 0, 0, {0}},
    {"mDownTimer", P::TypeF32, 0, 0, {0}},
    {"mMutekiTimer", P::TypeF32, 0, 0, {0}},
    {"mHitStopTimer", P::TypeF32, 0, 0, {0}},
    {"mHitBackSetTime", P::TypeF32, 0, 0, {0}},
    {"mHitBackTimer", P::TypeF32, 0, 0, {0}},
    {"mHitBackSpeed", P::TypeF32, 0, 0, {0}},
    {"mHitBackVec", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mAbyssType", P::TypeS32, 0, 0, {0}},
    {"mSmokeTimer", P::TypeF32, 0, 0, {0}},
    {"mExplosionTimer", P::TypeF32, 0, 0, {0}},
    {"mElectricTimer", P::TypeF32, 0, 0, {0}},
    {"mAdhesionTimer", P::TypeF32, 0, 0, {0}},
    {"mDamageRemain", P::TypeF32, 0, 0, {0}},
    {"mAttackRemain", P::TypeF32, 0, 0, {0}},
    {"mHitInfoRemain", P::TypeF32, 0, 0, {0}},
    {"mpHitInfoChar", P::TypeClassRef, kRo, 0, {}},
    {"Parts Break", P::TypePageBegin, kPage, 0, {}},
    {"mIsPartsBreakReq", P::TypeBool, kArr, 32, {0}},
    {"mIsPartsBreakEnd", P::TypeBool, kArr, 32, {0}},
    {"mPartsBreakNo", P::TypeS32, 0, 0, {-1}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Move", P::TypePageBegin, kPage, 0, {}},
    {"mOldPos", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mSpd", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mRate", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mMoveVec", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mAdjVec", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mBaseMotSpd", P::TypeF32, 0, 0, {1.0}},
    {"mTurnSpeed", P::TypeS16, 0, 0, {256}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Target", P::TypePageBegin, kPage, 0, {}},
    {"mpTarget", P::TypeClassRef, 0, 0, {}},
    {"mTargetPos", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mTargetDir", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mShootFirePos", P::TypeVector3, kArr, 8, {0, 0, 0}},
    {"mShootTargetPos", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mShootTargetDir", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mElevationAngle", P::TypeF32, 0, 0, {0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Area", P::TypePageBegin, kPage, 0, {}},
    {"mInitPos", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mAreaGroup", P::TypeS8, 0, 0, {-1}},
    {"mAreaStageNo", P::TypeS8, 0, 0, {-1}},
    {"mPlayerStageNo[1]", P::TypeS8, 0, 0, {-1}},
    {"mPlayerStageNo[0]", P::TypeS8, 0, 0, {-1}},
    {"mCullingRangeY", P::TypeF32, 0, 0, {2500}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Weapon", P::TypePageBegin, kPage, 0, {}},
    {"mpWp", P::TypeClassRef, kArr, 8, {}},
    {"mpGetReservedWep", P::TypeClassRef, 0, 0, {}},
    {"mWepChargeLevel", P::TypeU8, kArr | kNoWrite, 8, {0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"RIDE", P::TypePageBegin, kPage, 0, {}},
    {"mRideWaitType", P::TypeU16, 0, 0, {0}},
    {"mpRideReservedRg", P::TypeClassRef, 0, 0, {}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"OTHER", P::TypePageBegin, kPage, 0, {}},
    {"mItemDigCnt", P::TypeS16, 0, 0, {0}},
    {"mHitFlag", P::TypeU32, 0, 0, {0}},
    {"mpHitParent", P::TypeClassRef, 0, 0, {}},
    {"mpGenerator", P::TypeClassRef, 0, 0, {}},
    {"mPublicReq", P::TypeU32, 0, 0, {0}},
    {"mGetItemId", P::TypeS8, 0, 0, {-1}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Anchor Infomation", P::TypePageBegin, kPage, 0, {}},
    {"mAnchorLength", P::TypeF32, 0, 0, {0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Real time demo", P::TypePageBegin, kPage, 0, {}},
    {"mRtdData", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"mJump", P::TypeClass, 0, 0, {}},
    {"Collision", P::TypePageBegin, kPage, 0, {}},
    {"mObjAdj", P::TypeClass, 0, 0, {}},
    {"mScrAdj", P::TypeClass, 0, 0, {}},
    {"mHit", P::TypeClass, 0, 0, {}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"mNetUniqueId", P::TypeU32, 0, 0, {0}},
    {"mNetDmgUniqueId", P::TypeU32, 0, 0, {0}},
    {"Delete Unit", P::TypePageBegin, kPage, 0, {}},
    {"mIsDeleteUnitReq", P::TypeBool, 0, 0, {0}},
    {"mDeleteUnitRno", P::TypeU8, 0, 0, {0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Reset", P::TypePageBegin, kPage, 0, {}},
    {"mResetRno", P::TypeU8, kRo, 0, {0}},
    {"mResetPos", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mResetTimer", P::TypeF32, 0, 0, {0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"SeqHit", P::TypePageBegin, kPage, 0, {}},
    {"IsUse", P::TypeGroup, kPage, 0, {}},
    {"No.0", P::TypeBool, 0, 0, {0}},
    {"No.1", P::TypeBool, 0, 0, {0}},
    {"No.2", P::TypeBool, 0, 0, {0}},
    {"No.3", P::TypeBool, 0, 0, {0}},
    {"No.4", P::TypeBool, 0, 0, {0}},
    {"No.5", P::TypeBool, 0, 0, {0}},
    {"No.6", P::TypeBool, 0, 0, {0}},
    {"No.7", P::TypeBool, 0, 0, {0}},
    {"", P::TypeGroupEnd, kEnd, 0, {}},
#define SEQ_HIT_GROUP(name)                                                                                  \
    {name, P::TypeGroup, kPage, 0, {}}, {"Type", P::TypeU32, kNoWrite, 0, {0}},                              \
        {"IsOn", P::TypeBool, kNoWrite, 0, {0}}, {"HitNo", P::TypeU16, kNoWrite, 0, {0}},                    \
        {"AttackNo", P::TypeU16, kNoWrite, 0, {0}}, {                                                        \
        "", P::TypeGroupEnd, kEnd, 0, {}                                                                     \
    }
    SEQ_HIT_GROUP("No.0"),
    SEQ_HIT_GROUP("No.1"),
    SEQ_HIT_GROUP("No.2"),
    SEQ_HIT_GROUP("No.3"),
    SEQ_HIT_GROUP("No.4"),
    SEQ_HIT_GROUP("No.5"),
    SEQ_HIT_GROUP("No.6"),
    SEQ_HIT_GROUP("No.7"),
#undef SEQ_HIT_GROUP
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"mItemStatus", P::TypeClass, kRo, 0, {}},
    {"Random", P::TypePageBegin, kPage, 0, {}},
    {"mpTinyRandom", P::TypeClassRef, kRo, 0, {}},
    {"mKeySeed", P::TypeU32, kRo, 0, {0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Cloth", P::TypePageBegin, kPage, 0, {}},
    {"mpCloth", P::TypeClassRef, kRo, 0, {}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Freeze die", P::TypePageBegin, kPage, 0, {}},
    {"Temporary", P::TypeGroup, kPage, 0, {}},
    {"", P::TypeGroupEnd, kEnd, 0, {}},
    {"Glass Material Sphere", P::TypeGroup, kPage, 0, {}},
    {"mSphereCenter", P::TypeVector3, 0, 0, {0, 0, 0}},
    {"mSphereRadius", P::TypeF32, 0, 0, {0}},
    {"mSphereBandWidth", P::TypeF32, 0, 0, {-1}},
    {"", P::TypeGroupEnd, kEnd, 0, {}},
    {"Glass Material Info", P::TypeGroup, kPage, 0, {}},
    {"mFresnelBias", P::TypeF32, 0, 0, {0}},
    {"mFresnelFactor", P::TypeF32, 0, 0, {0}},
    {"mSpecularPow", P::TypeF32, 0, 0, {70}},
    {"mEnvmapPower", P::TypeF32, 0, 0, {2.5}},
    {"mNormalBias", P::TypeF32, 0, 0, {0}},
    {"mNormalWrap", P::TypeF32, 0, 0, {1}},
    {"mFogEnable", P::TypeBool, 0, 0, {0}},
    {"mIceTransparency", P::TypeF32, 0, 0, {0.3f}},
    {"mTransmit", P::TypeVector3, 0, 0, {0.8f, 0.9f, 1.0f}},
    {"", P::TypeGroupEnd, kEnd, 0, {}},
    {"Glass Textures", P::TypeGroup, kPage, 0, {}},
    {"mpFreezeTexBase", P::TypeCustom, 0, 0, {}},
    {"mpFreezeTexNormal", P::TypeCustom, 0, 0, {}},
    {"mpFreezeTexMask", P::TypeCustom, 0, 0, {}},
    {"mpIceBase", P::TypeCustom, 0, 0, {}},
    {"mpIceNormal", P::TypeCustom, 0, 0, {}},
    {"mpIceMask", P::TypeCustom, 0, 0, {}},
    {"mpCarbonBase", P::TypeCustom, 0, 0, {}},
    {"mpCarbonNormal", P::TypeCustom, 0, 0, {}},
    {"mpCarbonMask", P::TypeCustom, 0, 0, {}},
    {"", P::TypeGroupEnd, kEnd, 0, {}},
    {"mFreezeRadius", P::TypeF32, 0, 0, {1000}},
    {"mFreezeTimeMax", P::TypeF32, 0, 0, {90}},
    {"mFreezeTimeNow", P::TypeF32, 0, 0, {90}},
    {"mIsDieForceCarbon", P::TypeBool, 0, 0, {0}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Thermo", P::TypePageBegin, kPage, 0, {}},
    {"mThermoCurve", P::TypeEaseCurve, 0, 0, {0.33333f, 0.66666f}},
    {"mThermoScale", P::TypeF32, 0, 0, {0.85f}},
    {"mThermoOffset", P::TypeF32, 0, 0, {-0.3f}},
    {"mThermoCoreScale", P::TypeF32, 0, 0, {1}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Material Transparency", P::TypePageBegin, kPage, 0, {}},
    {"mMaterialTransparency", P::TypeU8, kArr, 32, {255}},
    {"", P::TypePageEnd, kEnd, 0, {}},
    {"Foot", P::TypePageBegin, kPage, 0, {}},
    {"", P::TypePageEnd, kEnd, 0, {}},
};

/// The value of element 0 of a plain entry, as the table gives it.
void readValue(const ZeProperty& entry, f64 (&out)[3]) {
    // Clears all three first, so a scalar entry leaves y and z at zero and matches a row that
    // gives only one number.
    out[0] = out[1] = out[2] = 0.0;
    switch (entry.getType()) {
    case P::TypeBool:
    case P::TypeU8:
        // Booleans are read through the same byte getter as u8 entries.
        out[0] = entry.getU8();
        break;
    case P::TypeS8:
        // The getter returns an unsigned byte. Without the cast an area number of -1 would come
        // out as 255 and miss its row.
        out[0] = s8(entry.getU8());
        break;
    case P::TypeU16:
        out[0] = entry.getU16();
        break;
    case P::TypeS16:
        // The sign is restored as for s8, here from 16 bits.
        out[0] = s16(entry.getU16());
        break;
    case P::TypeU32:
        out[0] = entry.getU32();
        break;
    case P::TypeS32:
        // Turns 0xFFFFFFFF back into -1, the default of mPartsBreakNo.
        out[0] = s32(entry.getU32());
        break;
    case P::TypeF32:
        out[0] = entry.getF32();
        break;
    case P::TypeVector3:
    case P::TypeEaseCurve: {
        // Vectors and ease curves come through one four-part getter. The fourth part is dropped,
        // and for a curve the rows give just the first two.
        const ZeVector4 v = entry.getVector4();
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
        break;
    }
    // Pages, classes and references keep the zeros, so for them the comparison covers name, type
    // and flags but no content.
    default:
        break;
    }
}

/// One value of an entry as text, for the round trip's comparison.
std::string valueText(ZeProperty& entry) {
    std::string text;
    // An entry that is no array is handled as an array of one element.
    const u32 count = entry.isArray() ? entry.getCount() : 1;
    for (u32 i = 0; i < count; ++i) {
        entry.setIndex(i);
        f64 value[3];
        readValue(entry, value);
        char buffer[96];
        // Original and copy go through the same format, with six significant digits. Three such
        // numbers with their separators fit well within the 96 bytes.
        std::snprintf(buffer, sizeof(buffer), "%g,%g,%g;", value[0], value[1], value[2]);
        text += buffer;
    }
    // The index stays in the entry between calls, so it goes back to 0 for the next reader, which
    // expects element 0.
    entry.setIndex(0);
    return text;
}

/// A value of each plain entry that differs from its default and from its neighbours'.
void writeValue(ZeProperty& entry, u32 seed) {
    const u32 count = entry.isArray() ? entry.getCount() : 1;
    for (u32 i = 0; i < count; ++i) {
        entry.setIndex(i);
        // The factor 13 sets neighbouring entries apart, i does the same for the elements of an
        // array, and the 1 keeps n above zero for the very first entry. Seed 10 gives 131 for
        // element 0 and 132 for element 1.
        const u32 n = seed * 13 + i + 1;
        switch (entry.getType()) {
        case P::TypeBool:
            // Even numbers give 1 and odd ones 0, so the elements of a boolean array alternate:
            // 131 becomes 0 and 132 becomes 1.
            entry.setU8(u8((n & 1) ^ 1));
            break;
        case P::TypeU8:
        case P::TypeS8:
            // Only the low byte is kept. 131 stays 131 as a u8 and reads as -125 as an s8, which
            // also tests the sign.
            entry.setU8(u8(n));
            break;
        case P::TypeU16:
        case P::TypeS16:
            entry.setU16(u16(n * 3));
            break;
        case P::TypeU32:
        case P::TypeS32:
            // Uses more than 16 bits as soon as n reaches 66, since 66 * 1001 is 66066. A value
            // cut to a u16 on the way would be noticed.
            entry.setU32(n * 1001);
            break;
        case P::TypeF32:
            // A quarter is exact in binary, so 131.25 can come back from the text form without a
            // rounding error.
            entry.setF32(f32(n) + 0.25f);
            break;
        case P::TypeVector3:
        case P::TypeEaseCurve:
            // Three different components with one negative show up swapped axes and lost signs.
            entry.setVector4({f32(n), f32(n) + 0.5f, -f32(n), 0.0f});
            break;
        default:
            break;
        }
    }
    entry.setIndex(0);
}

/// The entries of a value the document formats carry, the pages and the linked objects aside.
bool isPlainValue(const ZeProperty& entry) {
    // Classes, references and custom entries have no single value that readValue or writeValue
    // could handle. Two members of class entries are checked by hand in the round trip instead.
    switch (entry.getType()) {
    case P::TypeClass:
    case P::TypeClassRef:
    case P::TypeCustom:
        return false;
    default:
        // Read-only entries are left out because a value set through the list would not reach the
        // member.
        return ZeSerializer::isWritten(entry, ZeSerializer::KindDefault) && !(entry.getFlags() & kRo);
    }
}

std::string saveXml(ZeObject& object) {
    // Returns the bytes with their length. The checks in here are EXPECT and not ASSERT, since a
    // fatal assertion can only be used in a function returning void.
    ZeMemoryStream stream;
    ZeSerializer serializer;
    EXPECT_TRUE(serializer.saveXml(stream, "Character", &object)) << serializer.getError();
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
}

std::string saveBinary(ZeObject& object) {
    // The result may contain zero bytes, so the string is built from pointer and length. The
    // number 1 must match the one later given to loadBinary.
    ZeMemoryStream stream;
    ZeSerializer serializer;
    EXPECT_TRUE(serializer.saveBinary(stream, 1, &object)) << serializer.getError();
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
}

}  // namespace

// Follows creation by code, in which group, id, type and kind fill the four bytes from the top
// down. Refused codes must return null and leave the heap as it was.
TEST_F(CharacterTest, creationFindsTheClassByItsCodeAndCountsOnlyMadeCharacters) {
    sItemManager& items = *sItemManager::spInstance;
    ZeHeapAllocator* heap = sVelderMain::getHeap(sVelderMain::Unit);

    std::unique_ptr<uCharacter> first(uCharacter::create(1, 0xFE, 0, 7));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getClassInfo(), &TestFighter::sClassRecord);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first.get()) % 16, 0u);
    EXPECT_TRUE(heap->ownsRegion(first.get()));
    // create(1, 0xFE, 0, 7) gives 0x01 for the group, 0xFE for the id, 0x00 for the type and 0x07
    // for the kind.
    EXPECT_EQ(first->getUnitCode(), 0x01FE0007u);
    // The size recorded for the class must be that of the real type.
    EXPECT_EQ(first->getClassInfo()->getObjectSize(), sizeof(TestFighter));

    const struct {
        const char* mpWhat;
        u32 mCode;
        bool mIsWeaponTableFull;
    } kRefused[] = {
        {"no class of that id", 0x01FC0000, false},
        {"an abstract class", TestAbstractFighter::kClassId, false},
        {"a class that is no character", TestNoCharacter::kClassId, false},
        {"the item manager refuses a weapon when its table is full", 0x04010000, true},
    };
    // Serves only as an occupant for the weapon table. It is built directly and takes no unique
    // id, which the arithmetic further down relies on.
    uCharacter filler;
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.mpWhat);
        for (s32 i = 0; i < s32(sItemManager::kWeaponNum); ++i)
            items.setItem(sItemManager::TableWeapon, i, c.mIsWeaponTableFull ? &filler : nullptr);
        // Taken before the attempt, so an object that was made and then refused must have given
        // its memory back as well.
        const u32 used = heap->getUsedSize();
        EXPECT_EQ(uCharacter::createByClassId(c.mCode), nullptr);
        EXPECT_EQ(heap->getUsedSize(), used);
    }
    // The table must not keep the address of filler, which is a local of this test.
    for (s32 i = 0; i < s32(sItemManager::kWeaponNum); ++i)
        items.setItem(sItemManager::TableWeapon, i, nullptr);

    // The low byte is the kind, not part of the class id; unique ids follow on from the first.
    std::unique_ptr<uCharacter> second(uCharacter::createByClassId(0x01FE0001));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getClassInfo(), &TestFighter::sClassRecord);
    EXPECT_EQ(second->mGroup, 1u);
    EXPECT_EQ(second->mId, 0xFEu);
    EXPECT_EQ(second->mType, 0u);
    EXPECT_EQ(second->mKind, 1u);
    // With the first id at N, the weapon refused by the full table used N + 1 and this one gets N
    // + 2. The other three refusals used none.
    EXPECT_EQ(second->mUniqueID, first->mUniqueID + 2) << "the refused one took an id";

    // A cast to a base class returns the same pointer, an unrelated class gives null, and so does
    // a null object.
    EXPECT_EQ(uCharacter::dynamicCast(second.get(), &uFighter::sClassRecord), second.get());
    EXPECT_EQ(uCharacter::dynamicCast(second.get(), &uRigant::sClassRecord), nullptr);
    EXPECT_EQ(uCharacter::dynamicCast(nullptr, &uFighter::sClassRecord), nullptr);
}

// mNetCreates counts how often the new character was told. Of the three combinations only a
// session outside the lobby gives 1.
TEST_F(CharacterTest, onlineOutsideTheLobbyANewCharacterHearsOfItsCreationOnce) {
    sNetwork& network = *sNetwork::spInstance;
    const struct {
        bool mIsSession;
        u8 mIsLobby;
        u32 mCalls;
    } kCases[] = {{false, 0, 0}, {true, 0, 1}, {true, 1, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "session " << c.mIsSession << ", lobby " << int(c.mIsLobby));
        // Set before create, because the notice is given during creation and not in a later frame.
        network.mNetFlags = c.mIsSession ? u32(sNetwork::NetFlagOnline) : 0u;
        network.mIsLobby = c.mIsLobby;
        std::unique_ptr<uCharacter> character(uCharacter::create(1, 0xFE, 0, 0));
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(static_cast<TestFighter*>(character.get())->mNetCreates, c.mCalls);
    }
    network.mNetFlags = 0;
}

// First places the character's entries behind the model page and compares them row by row, then
// writes through some entries to show which members they share.
TEST_F(CharacterTest, thePublishedListIsTheModelPageThenTheCharactersPages) {
    uCharacter character;
    ZePropertyList list;
    character.registerProperties(list);
    ZePropertyList model;
    // The qualified call runs just the base's registration. Its length tells where the character's
    // own entries begin, whatever number the model publishes.
    character.uHavokModel::registerProperties(model);

    // The 2 stands for the begin and end entries around the model page. The strict comparison
    // demands at least one entry after them.
    ASSERT_GT(list.count(), model.count() + 2);
    EXPECT_STREQ(list.at(0)->getName(), "Model");
    EXPECT_EQ(list.at(0)->getType(), P::TypePageBegin);
    for (u32 i = 0; i < model.count(); ++i)
        EXPECT_STREQ(list.at(i + 1)->getName(), model.at(i)->getName()) << i;
    EXPECT_EQ(list.at(model.count() + 1)->getType(), P::TypePageEnd);

    // With a model list of 10, entry 0 opens the page, 1 to 10 are the model's, 11 closes the page
    // and 12 is the first row.
    const u32 first = model.count() + 2;
    // Fatal on purpose: with equal counts the loop below cannot ask for an entry past the end of
    // the list.
    ASSERT_EQ(list.count() - first, std::size(kRows));
    for (u32 i = 0; i < std::size(kRows); ++i) {
        const Row& row = kRows[i];
        ZeProperty& entry = *list.at(first + i);
        SCOPED_TRACE(testing::Message() << "entry " << i << " " << row.mName);
        EXPECT_STREQ(entry.getName(), row.mName);
        // Texture entries are recognised by their custom type record, so type, flags and value are
        // not compared for them.
        if (row.mType == P::TypeCustom) {
            ASSERT_NE(entry.getCustomType(), nullptr);
            EXPECT_STREQ(entry.getCustomType()->getName(), "resource");
            continue;
        }
        EXPECT_EQ(entry.getType(), row.mType);
        EXPECT_EQ(entry.getFlags(), row.mFlags);
        if (row.mFlags & kArr) {
            EXPECT_EQ(entry.getCount(), row.mCount);
        }
        f64 value[3];
        readValue(entry, value);
        for (u32 k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(f32(value[k]), f32(row.mValue[k])) << "component " << k;
    }

    // The class views of one byte and the bit views of one word.
    list.find("mGroup(HEX)")->setU8(0x41);
    // The hexadecimal entry is a second view of mGroup, so writing through it changes the same
    // byte.
    EXPECT_EQ(character.mGroup, 0x41u);
    list.find("mUCharFlag1Bit")->setU32(0x12);
    EXPECT_EQ(character.mUCharFlag1, 0x12u);
    list.find("AreaOverForceOff")->setU8(1);
    // The accessor only sets its own bit: 0x12 with 0x200 added is 0x212, and the bits written
    // before stay.
    EXPECT_EQ(character.mUCharFlag1, 0x212u);
    list.find("CullingForceOff")->setU8(1);
    list.find("IsCulling")->setU8(1);
    // Starts from the constructor's 0x88000000. The two accessors add the bits 0x40000000 and 1
    // and leave the rest alone.
    EXPECT_EQ(character.mUCharFlag0, 0xC8000001u);
    list.find("mRno2")->setU32(0x1FF);
    // The entry is published as a u32, but the member holds one byte, so 0x1FF keeps only 0xFF.
    EXPECT_EQ(character.mRno2, 0xFFu) << "a byte";
    character.mRno1 = 4;
    // mRno shows the four state bytes as one word. Mode 4 stands at bits 8 to 15 and action 0xFF
    // at bits 16 to 23.
    EXPECT_EQ(list.find("mRno")->getU32(), 0x00FF0400u);
    // A write to a read-only entry is ignored; were it carried out, it would clear the action byte
    // as well.
    list.find("mRno")->setU32(0);
    EXPECT_EQ(character.mRno2, 0xFFu) << "read-only";
}

// Fills every plain entry with a value of its own, saves the object in both formats and loads each
// into a fresh fighter. Original and copy publish the same list, so equal indices mean the same
// entry.
TEST_F(CharacterTest, aCharacterWrittenAndReadBackKeepsEveryPublishedValue) {
    TestFighter original;
    ZePropertyList list;
    original.registerProperties(list);
    u32 written = 0;
    for (u32 i = 0; i < list.count(); ++i) {
        if (isPlainValue(*list.at(i))) {
            writeValue(*list.at(i), i);
            ++written;
        }
    }
    // Guards against a filter that lets too little through, in which case the comparisons below
    // would pass without testing much.
    ASSERT_GT(written, 150u);
    // Gravity and radius belong to class entries, which the loop skipped. Setting them shows that
    // nested objects are saved too.
    original.mJump.mGravity = -3.5f;
    original.mScrAdj.mRadius = 42.0f;

    // Both forms are made before either is loaded, so they describe the same state of the
    // original.
    const std::string xml = saveXml(original);
    const std::string binary = saveBinary(original);
    for (const bool isXml : {true, false}) {
        SCOPED_TRACE(isXml ? "xml" : "binary");
        TestFighter copy;
        // A writable copy, because the stream takes a non-const pointer. It is declared before the
        // stream, so the bytes outlive it.
        std::string bytes = isXml ? xml : binary;
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        ZeSerializer serializer;
        // On success the loader returns the object it was given, so comparing with the address
        // also shows that no second object was made.
        ASSERT_EQ(isXml ? serializer.loadXml(stream, "Character", &copy)
                        : serializer.loadBinary(stream, 1, &copy),
                  &copy)
            << serializer.getError();
        ZePropertyList copied;
        copy.registerProperties(copied);
        // The loop below uses one index for both lists, so their lengths have to agree first.
        ASSERT_EQ(copied.count(), list.count());
        for (u32 i = 0; i < list.count(); ++i) {
            if (isPlainValue(*list.at(i))) {
                EXPECT_EQ(valueText(*copied.at(i)), valueText(*list.at(i))) << list.at(i)->getName();
            }
        }
        EXPECT_EQ(copy.mJump.mGravity, -3.5f);
        EXPECT_EQ(copy.mScrAdj.mRadius, 42.0f);
    }
}

// Pins defaults that the property table does not show, then the answers the base gives when
// nothing overrides them.
TEST_F(CharacterTest, theConstructorsMembersAndUnpublishedDefaults) {
    TestFighter character;
    EXPECT_EQ(character.mJump.mSpd, -1.96f);
    EXPECT_EQ(character.mJump.mGravity, -1.96f);
    EXPECT_EQ(character.mJump.mRno, 1u);
    EXPECT_EQ(character.getTransMode(), 0x2Fu);
    EXPECT_EQ(character.mDrawPassReq, 0x2Fu);
    EXPECT_EQ(character.mDrawPassVisible, 0x2Fu);
    EXPECT_EQ(character.mActOldNo, 0u);
    for (u32 slot = 0; slot < uCharacter::kWeaponSlotNum; ++slot) {
        EXPECT_EQ(character.mWeaponLastId[slot], 255u);
        for (s16 joint : character.mMultiLockJntNo[slot])
            EXPECT_EQ(joint, -1);
    }
    for (s32 kind : character.mContactKind)
        EXPECT_EQ(kind, -1);
    EXPECT_FALSE(character.mPadRequest.mActive || character.mPadRequestAt.mActive ||
                 character.mCamRequest.mActive || character.mCamRequestAt.mActive);
    // No data folder holds the dissolve textures: the references stay null, the ice set in use.
    EXPECT_EQ(character.mpIceBase, nullptr);
    EXPECT_EQ(character.mpCarbonMask, nullptr);
    // The freeze set is compared with the ice set because ice is the choice at the start; carbon
    // has references of its own.
    EXPECT_EQ(character.mpFreezeTexBase, character.mpIceBase);

    // The base's answers of a few operations.
    EXPECT_EQ(character.getCollisionMask(), 0x18F400u);
    EXPECT_EQ(character.getFloorHeight(), 0.0f);
    EXPECT_EQ(character.getLavaDamage(), -50.0f);
    EXPECT_EQ(character.getPartsNum(), 32u);
    EXPECT_FALSE(character.isNotOnGround());
    character.mJump.mRno = cJump::PhaseFall;
    // The jump phase decides this: the starting phase of 1 counts as standing, PhaseFall does not.
    EXPECT_TRUE(character.isNotOnGround());
    character.mHeelHeight = 12.0f;
    ZeVector3 foot;
    character.getFootOffset(foot);
    // The foot lies below the origin by the heel height, so 12 gives -12 in y.
    EXPECT_TRUE(foot == ZeVector3(0, -12, 0));
    EXPECT_FALSE(character.hasWalkSpeed());
    EXPECT_FALSE(character.hasRunSpeed());
    character.applyWalkSpeed({1, 2, 3});
    // With no walk speed of its own the character scales the direction by 5, and by 10 when it
    // runs.
    EXPECT_TRUE(character.mSpd == ZeVector3(5, 10, 15));
    character.applyRunSpeed({1, 0, -1});
    // The speed is replaced and not added to; a sum with the walk before it would be (15, 10, 5).
    EXPECT_TRUE(character.mSpd == ZeVector3(10, 0, -10));
    // Without a parameter block both answers are 0; with one they come straight from its fields.
    EXPECT_EQ(character.getAnchorReaction(), 0);
    EXPECT_EQ(character.getDestructionMask(), 0u);
    cCharParam block;
    block.mAnchorReaction = 3;
    block.mDestructionLevel = 0x30;
    character.mpCharParam = &block;
    EXPECT_EQ(character.getAnchorReaction(), 3);
    EXPECT_EQ(character.getDestructionMask(), 0x30u);
    // The block is declared after the character and so is destroyed first. Clearing the pointer
    // keeps the character's destructor from finding a block that is gone.
    character.mpCharParam = nullptr;
    EXPECT_FALSE(character.isHidden());
    character.mMomentFlag = uCharacter::MomentTransparent;
    EXPECT_TRUE(character.isHidden());
    for (u8 group : {1, 2, 3, 4}) {
        character.mGroup = group;
        // Groups 1 and 2 count as human or mech, 3 and 4 do not.
        EXPECT_EQ(character.isHumanOrMech(), group <= 2) << int(group);
    }

    uCharacter::MotSeqName sequence[uCharacter::kMotSeqNameNum];
    uCharacter::MotSeqName event[uCharacter::kMotSeqNameNum];
    // Fills two tables with one entry per bit, one for the sequence names and one for the event
    // names. The cases pick bits at the edges of each run of names.
    character.getMotSeqNames(sequence, event);
    const struct {
        u32 mBit;
        const char* mpSequence;
        const char* mpEvent;
    } kNames[] = {{0, "FREE0", "EFC_FOOT_L"},   {3, "FREE3", "EFC_DOWN"},     {5, "FREE5", "EFC_FREE1"},
                  {6, "reserved", "EFC_FREE2"}, {7, "reserved", "EFC_FREE3"}, {8, "HIT0", "efc_reserved"},
                  {11, "HIT3", "efc_reserved"}, {12, "HIT4", "EFC_FREE4"},    {15, "HIT7", "EFC_FREE7"},
                  {16, "SHOOT", "SE0"},         {17, "TARGET_CURSOR", "SE1"}, {18, "COUNTER", "SE2"},
                  {19, "reserved", "SE3"},      {26, "reserved", "SE10"},     {27, "BLEND_CUT", "SE11"},
                  {28, "CANCEL_LV4", "SE12"},   {30, "CANCEL_LV2", "SE14"},   {31, "CANCEL_LV1", "SE15"}};
    for (const auto& n : kNames) {
        SCOPED_TRACE(n.mBit);
        EXPECT_STREQ(sequence[n.mBit].mpName, n.mpSequence);
        EXPECT_STREQ(event[n.mBit].mpName, n.mpEvent);
        // Each entry also stores its own mask, which for index 5 is 0x20.
        EXPECT_EQ(sequence[n.mBit].mBit, 1u << n.mBit);
        EXPECT_EQ(event[n.mBit].mBit, 1u << n.mBit);
    }
}

TEST_F(CharacterTest, theAccessorsOfTheControlStatusUserWorkAndSynchroFlags) {
    TestFighter character;
    character.setControlStatus(3);
    EXPECT_EQ(character.mControlStatus, 3u);
    // Any control status other than 0 sets the controlled bit and 0 clears it, so the status
    // should be changed through the setter to keep the two in step.
    EXPECT_TRUE(character.mStatus & uCharacter::StatusControlled);
    character.setControlStatus(0);
    EXPECT_FALSE(character.mStatus & uCharacter::StatusControlled);

    character.setSynchroFlag(0x5);
    // From here on the flag may no longer change. While the body dissolves, 0x10 is turned away.
    character.mStatus |= uCharacter::StatusDissolving;
    character.setSynchroFlag(0x10);
    // Assigned and not or-ed, so the dissolving bit is gone and the dead bit alone has to turn the
    // request away.
    character.mStatus = uCharacter::StatusDead;
    character.setSynchroFlag(0x20);
    EXPECT_EQ(character.mSynchroFlag, 0x5u);

    character.setPos({1, 2, 3});
    // A unit rotation, since 0.36 and 0.64 add up to 1, so normalising it would not change the
    // numbers being compared.
    character.setQuat(ZeQuaternion(0, 0.6f, 0, 0.8f));
    ZeVector3 position;
    ZeQuaternion rotation;
    character.getPos(position);
    character.getQuat(rotation);
    EXPECT_TRUE(position == ZeVector3(1, 2, 3));
    EXPECT_EQ(rotation.y, 0.6f);
    EXPECT_EQ(rotation.w, 0.8f);
}

TEST_F(CharacterTest, badIndicesAndCodesFromDataTouchNothingOutsideTheCharacter) {
    TestFighter character;
    // The last element of the array lies right next to where index 16 would write.
    const u32 before = character.mUserWork[15];
    // 16 is the first index past the user work, and the weapon slots end even earlier, at 8.
    // 0xFFFFFFFF is what -1 becomes as a u32. Writes are dropped and reads give 0.
    for (u32 index : {16u, 17u, 255u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(index);
        character.setUserWork(index, 0xDEAD);
        EXPECT_EQ(character.getUserWork(index), 0u);
        // Destroyed at the end of each round, so a slot that took it in would be left with a
        // dangling pointer.
        TestFighter weapon;
        character.equipWeapon(&weapon, index);
    }
    EXPECT_EQ(character.mUserWork[15], before);
    for (uCharacter* weapon : character.mpWp)
        EXPECT_EQ(weapon, nullptr);

    // Routine and mode bytes the machine does not know run nothing but the mode's after-step.
    ZePropertyList list;
    character.registerProperties(list);
    const struct {
        const char* mpWhat;
        u32 mRoutine;
        u32 mMode;
        const char* mpCalls;
    } kCases[] = {
        {"routine 3", 3, 0, ""},         {"routine 255", 0x1FF, 0, ""},     {"mode 8", 1, 8, "afterMode"},
        {"mode 12", 1, 12, "afterMode"}, {"mode 255", 1, 255, "afterMode"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        // The entries accept any u32 and keep the low byte, so 0x1FF arrives as routine 255.
        list.find("mRno0")->setU32(c.mRoutine);
        list.find("mRno1")->setU32(c.mMode);
        // Empties the log so that calls from the previous case are not counted in this one.
        character.takeCalls();
        character.stepState();
        // An unknown routine logs nothing at all. An unknown mode still reaches the after-step,
        // because routine 1 itself is valid.
        EXPECT_EQ(character.takeCalls(), c.mpCalls);
    }
    // A motion the model has no list for plays nothing, and the next action stops the layer.
    character.mRno0 = uCharacter::RoutineUpdate;
    // The call reports the failure, yet the layer counts as used: its length is 0 frames until the
    // next action change clears it.
    EXPECT_FALSE(character.setMotion(1, 0x0F42, 5.0f, 0.0f, 1.0f, 0));
    EXPECT_EQ(character.getMotion(1).mFrameMax, 0.0f);
    character.requestAction(3, 9);
    character.stepState();
    EXPECT_EQ(character.getMotion(1).mMotionNo, uModel::kNoMotion);
    // The fighter leaves the unknown mode 255 of the last case by an ordinary request, so a bad
    // byte does not block the machine.
    EXPECT_EQ(character.mRno1, 3u);
}
