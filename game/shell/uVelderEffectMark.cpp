#include "uVelderEffectMark.h"

#include "EffectDirection.h"
#include "EffectPrimAdd.h"
#include "ElementParam.h"
#include "ZeProperty.h"
#include "cPlayer.h"
#include "rEffectAnimation.h"
#include "rEffectSetDataList.h"
#include "sCollision.h"
#include "sPrim.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "uFighter.h"
#include "uModel.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uVelderEffectMark, uEffectEdit, Unit)

namespace {

using ElementParam::read;

// Type-2 block offsets the mark reads.
constexpr u32 kValue = 184;  // f32 base, range: the vertex size
constexpr u32 kUScale = 256;
constexpr u32 kVScale = 260;
constexpr u32 kAnimBase = 272;
constexpr u32 kFrameBase = 274;
constexpr u32 kMode = 276;
constexpr u32 kModeMask = 277;
constexpr u32 kWidth = 288;
constexpr u32 kHeight = 296;
constexpr u32 kBlockSize = 368;

constexpr f32 kDropHeight = 100.0f;
constexpr u32 kMarkGroundMask = 0x63000;

f32 markPick(const u8* block, u32 at, f32 r) {
    return (2.0f * r - 1.0f) * read<f32>(block, at + 4) + read<f32>(block, at);
}

/// Standing in the update routine's action mode with no action: the owner keeps its mark.
bool isBaseState(const uFighter& fighter) {
    return fighter.mRno0 == uCharacter::RoutineUpdate && fighter.mRno1 == uCharacter::ModeAction &&
           fighter.mActNo == 0;
}

const rEffectAnimation* patternTable(const SetDataRefs* refs) {
    return refs ? zeCast<rEffectAnimation>(refs->mpAnim) : nullptr;
}

}  // namespace

uVelderEffectMark::uVelderEffectMark(uCoord* character, u32 jointNo, const ZeVector3* pos, s32 groupNo,
                                     s32 materialNo) {
    uEffectEdit::init(nullptr, 0, nullptr, nullptr, 0);
    mpModel = character;
    mJntNo = u8(jointNo);
    if (pos)
        mPos = *pos;
    mGroupNo = groupNo;
    mMaterialNo = materialNo;
    for (EffectPrimVertex& v : mQuad)
        v.mWord = 256;
}

uVelderEffectMark::~uVelderEffectMark() = default;

void uVelderEffectMark::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    using U = uVelderEffectMark;
    list.addGroup(this, "Framework Parameter");
    list.add(P("EventMode", P::TypeBool, 0, this, zePropertyGetter<&U::getEventMode>,
               zePropertySetter<&U::setEventMode>));
    list.add(P("SchedulerMode", P::TypeBool, 0, this, zePropertyGetter<&U::getSchedulerMode>,
               zePropertySetter<&U::setSchedulerMode>));
    list.add(
        P("Sleep", P::TypeBool, 0, this, zePropertyGetter<&U::getSleep>, zePropertySetter<&U::setSleep>));
    list.addGroupEnd(this);
}

bool uVelderEffectMark::isMarkElement(const u8* block, u32 size, const ElementParam::Layout& layout) {
    return size >= kBlockSize && block[ElementParam::kType] == 2 && block[kSubTypeOffset] == kSubType &&
           layout.mSizeE >= sizeof(Timing) && layout.mE + sizeof(Timing) <= size;
}

void uVelderEffectMark::init() {
    if (!place())
        kill();
}

// Finds the set's first mark element for the unit's group and material; humans other than the local
// player read the second set. False for any other unit or a set that holds no mark.
bool uVelderEffectMark::chooseElement() {
    mpElementData = nullptr;
    mpElementExt = nullptr;
    mpListEntry = nullptr;
    const bool human = uCharacter::isOfClassGroup(mpModel, uCharacter::GroupHuman);
    if (mpModel && !human)
        return false;  // a mech leaves no mark
    const char* path = !human || cPlayer::isLocalChar(mpModel) ? kLocalSetPath : kOtherSetPath;
    auto* list = static_cast<rEffectSetDataList*>(
        velderLoadOptional(&rEffectSetDataList::sClassRecord, path, sResource::RequestLoad));
    if (!list)
        return false;
    setSetDataList(list);  // kept until the destructor releases it
    list->release();
    for (u32 i = 0; i < list->getSetDataNum(); ++i) {
        rEffectSetDataList::SetDataEntry entry;
        ZeByteSpan block;
        ElementParam::Layout layout;
        if (!list->getEntry(i, entry) || !list->getBlock(i, block, layout))
            continue;
        if (entry.mGroupNo >= 0 && mGroupNo >= 0 && entry.mGroupNo != mGroupNo)
            continue;
        if (entry.mMaterialNo >= 0 && mMaterialNo >= 0 && entry.mMaterialNo != mMaterialNo)
            continue;
        if (!isMarkElement(block.data(), u32(block.size()), layout))
            continue;
        mpElementData = block.data();
        mpElementExt = reinterpret_cast<const Timing*>(block.data() + layout.mE);
        mpListEntry = list->getRefs(i);
        break;
    }
    return mpElementData && mpElementExt && mpListEntry;
}

u16 uVelderEffectMark::pickTime(const u16 (&pair)[2]) {
    const u32 n = randInt();
    return pair[1] == 0 ? pair[0] : u16(pair[0] + n % (u32(pair[1]) + 1u));
}

// Once at the start: sizes the quad, lays it on the ground under the joint and draws its times, pattern
// and colour. False when the joint or an element is missing or the ground is too uneven to hold it.
bool uVelderEffectMark::place() {
    // The joint's rotation turns the quad; without a character it lies along the world axes.
    ZeMatrix r = ZeMatrix::identity();
    if (mpModel) {
        if (!mpModel->isEnable())
            return false;
        const uModel* model = zeCast<uModel>(mpModel);
        if (!model || !model->getJoint(mJntNo))
            return false;
        const ZeMatrix& world = *model->getWorldMatrix(mJntNo);
        for (u32 row = 0; row < 3; ++row)
            for (u32 col = 0; col < 3; ++col)
                r.m[row][col] = world.m[row][col];
    }
    if (!chooseElement())
        return false;
    const u8* block = mpElementData;
    const s32 seed = read<s32>(block, ElementParam::kRandomSeed);
    mRandomIndex = seed < 0 ? (mpRandom->next() & 0xFFF) : u32(seed);
    mpRandomIndex = &mRandomIndex;
    setTransMode(block[ElementParam::kPassMask]);
    mBufferIndex = 0;

    // Drop each corner onto the ground below or above it, within `kDropHeight`.
    const f32 w = markPick(block, kWidth, randFloat());
    const f32 h = markPick(block, kHeight, randFloat());
    const f32 tolerance = std::max(w, h) * 0.7f;
    const ZeVector3 local[4] = {{w, 0, h}, {-w, 0, h}, {w, 0, -h}, {-w, 0, -h}};
    ZeVector3 corner[4];
    const sCollision* collision = sCollision::spInstance;
    for (u32 i = 0; i < 4; ++i) {
        const ZeVector3& c = local[i];
        corner[i] = ZeVector3(c.x * r.m[0][0] + c.y * r.m[1][0] + c.z * r.m[2][0],
                              c.x * r.m[0][1] + c.y * r.m[1][1] + c.z * r.m[2][1],
                              c.x * r.m[0][2] + c.y * r.m[1][2] + c.z * r.m[2][2]) +
                    mPos;
        ZeVector3 hit;
        const ZeLineSegment drop(corner[i] + ZeVector3(0, kDropHeight, 0),
                                 corner[i] - ZeVector3(0, kDropHeight, 0));
        if (collision && collision->checkSegment(drop, &hit, nullptr, nullptr, 2, kMarkGroundMask))
            corner[i].y = hit.y;
    }
    // A mark over a step or a steep slope would float: leave it out.
    if (std::fabs(corner[0].y - corner[2].y) > tolerance ||
        std::fabs(corner[1].y - corner[3].y) > tolerance ||
        std::fabs(corner[0].y - corner[1].y) > tolerance || std::fabs(corner[2].y - corner[3].y) > tolerance)
        return false;
    mPos = (corner[0] + corner[1] + corner[2] + corner[3]) * 0.25f;

    // Draw the fade-in, stay and fade-out times.
    const Timing& timing = *mpElementExt;
    mAppear = pickTime(timing.mAppear);
    mStay = pickTime(timing.mStay);
    mVanish = pickTime(timing.mVanish);
    mHoldLimit = timing.mIsHold ? f32(timing.mHoldValue) : 0.0f;
    if (mAppear > 0) {
        mMarkState = MarkAppear;
        mStateTimer = 0.0f;
        mAlphaFactor = 0.0f;
    } else if (mStay > 0) {
        mMarkState = MarkStay;
        mStateTimer = mStay;
        mAlphaFactor = 1.0f;
    } else {
        mMarkState = MarkVanish;
        mStateTimer = mVanish > 0 ? f32(mVanish) : 1.0f;
        mAlphaFactor = 1.0f;
    }

    // The texture pattern, the draw key and the colour.
    const u32 anim = block[kAnimBase] + randInt() % (u32(block[kAnimBase + 1]) + 1u);
    const u32 frame = block[kFrameBase] + randInt() % (u32(block[kFrameBase + 1]) + 1u);
    const u8 mode = u8(randomizeParams(block[kMode], block[kModeMask]));
    if (const rEffectAnimation* table = patternTable(mpListEntry))
        effectPatternStart(mPattern, *table, anim, frame, mode);
    else
        mPattern = {0, u8(anim), u8(frame), u8((mode & 0x3F) | 0x40), 0};
    mPrimKey[0] = effectPackKey(mode, block[ElementParam::kKeyBytes], block[ElementParam::kKeyBytes + 1],
                                block[ElementParam::kKeyBytes + 2], mode, getPrimFlags(block) & 0xFFFF);
    mPrimKey[1] = 0;
    const u32 pair[2] = {read<u32>(block, ElementParam::kColorPair),
                         read<u32>(block, ElementParam::kColorPair + 4)};
    mBaseColor = randomColor(pair, block[ElementParam::kColorRandomMask]);
    const u32 alpha = u32(f32(mBaseColor >> 24) * mAlphaFactor);
    mColor[0] = mColor[1] = (mBaseColor & 0x00FFFFFF) | alpha << 24;

    // The four vertices, all at the drawn size.
    const f32 size = markPick(block, kValue, randFloat());
    mSize[0] = mSize[1] = mSize[2] = size;
    const ZeVector3 tangent(r.m[1][0], r.m[1][1], r.m[1][2]);
    const ZeVector3 normal(-r.m[0][0], -r.m[0][1], -r.m[0][2]);
    for (u32 i = 0; i < 4; ++i) {
        effectFillPrim(mQuad[i], corner[i], mColor[0], 0.0f, 0.0f, 0.0f, effectTruncWord(size * 256.0f),
                       normal, tangent);
        mQuad[i].mByte = 0;
    }
    setQuadUV();
    return true;
}

void uVelderEffectMark::setQuadUV() {
    const rEffectAnimation* table = patternTable(mpListEntry);
    const rEffectAnimation::FrameEntry* entry = table ? effectPatternEntry(mPattern, *table) : nullptr;
    const rEffectAnimation::Pattern* cell = entry ? table->getPattern(entry->mPattern) : nullptr;
    if (cell)
        effectPatternUV(mQuad, read<f32>(mpElementData, kUScale), read<f32>(mpElementData, kVScale), *cell,
                        mPattern.mMode);
}

// Each frame: keeps the mark held while its owner stands still and runs the state table's steps, then
// blends the colour between the last two steps.
void uVelderEffectMark::move() {
    if (!mpElementData)
        return;
    const uFighter* fighter = mpModel && mpModel->isEnable() ? zeCast<uFighter>(mpModel) : nullptr;
    // Once the owner moves off or acts, the mark lets go of it for good.
    if (fighter && isBaseState(*fighter)) {
        mIsHold = 1;
    } else {
        mpModel = nullptr;
        mIsHold = 0;
    }
    calcStepCount();
    for (u32 i = getStepNum(); i > 0; --i) {
        mBufferIndex ^= 1;
        if (!step(1.0f)) {
            kill();
            return;
        }
    }
    const u32 colour =
        effectLerpColor(mColor[mBufferIndex ^ 1], mColor[mBufferIndex], mTimeInterpolationRate);
    for (EffectPrimVertex& v : mQuad)
        v.mColor = colour;
    if (mPattern.mMode & 0x80)
        setQuadUV();
}

// The state machine: fade in over `mAppear`, stay `mStay` steps (or while held, up to the hold limit), fade
// out over `mVanish`; the alpha is written into the colour buffer of this step.
bool uVelderEffectMark::step(f32 s) {
    bool applies = false;
    switch (mMarkState) {
    case MarkAppear:
        mStateTimer += s;
        applies = true;
        if (mStateTimer < f32(mAppear)) {
            mAlphaFactor = mStateTimer / f32(mAppear);
            break;
        }
        mAlphaFactor = 1.0f;
        if (mStay > 0) {
            mStateTimer = mStay;
            mMarkState = MarkStay;
        } else if (mIsHold) {
            mStateTimer = 1.0f;
            mMarkState = MarkStay;
        } else if (mVanish > 0) {
            mStateTimer = mVanish;
            mMarkState = MarkVanish;
        } else {
            mMarkState = MarkEnd;
        }
        break;
    case MarkStay:
        if (mIsHold) {
            if (mHoldLimit > 0.0f) {
                mHoldLimit -= s;
                if (mHoldLimit <= 0.0f)
                    mStateTimer = 0.0f;
            }
        } else {
            mStateTimer -= s;
        }
        if (mStateTimer <= 0.0f) {
            if (mVanish > 0) {
                mStateTimer = mVanish;
                mMarkState = MarkVanish;
            } else {
                mMarkState = MarkEnd;
            }
        }
        break;
    case MarkVanish:
        mStateTimer -= s;
        if (mStateTimer > 0.0f) {
            mAlphaFactor = mStateTimer / f32(std::max<u16>(mVanish, 1));
            applies = true;
            break;
        }
        mAlphaFactor = 0.0f;
        mMarkState = MarkEnd;
        return false;
    default:
        return false;
    }
    if (const rEffectAnimation* table = patternTable(mpListEntry);
        table && !effectPatternStep(mPattern, *table))
        return false;
    u32& colour = mColor[mBufferIndex];
    colour = mBaseColor;
    if (applies)
        colour = (colour & 0x00FFFFFF) | u32(f32(mBaseColor >> 24) * mAlphaFactor) << 24;
    return true;
}

void uVelderEffectMark::draw(cTrans* context) {
    sPrim* prim = sPrim::spInstance;
    if (!mpElementData || !prim || !context || getSleep())
        return;
    sPrim::Batch* batch = prim->beginSimple(context, 1, this);
    if (!batch)
        return;
    const u8* block = mpElementData;
    const s32 key = effectElementKey(*batch, read<u16>(block, ElementParam::kLightMask),
                                     read<u32>(block, ElementParam::kDrawFlag),
                                     read<u16>(block, ElementParam::kFixedDepthKey), mPos);
    Element element{};
    element.mpSetEntry = mpListEntry;
    if (!effectBindTextures(*batch, element))
        return;
    effectAddLitQuad(*batch, &mQuad[0], &mQuad[1], &mQuad[2], &mQuad[3], block[ElementParam::kPrimitiveByte],
                     mPrimKey[0], read<s16>(block, ElementParam::kPrimitiveWord), key);
}
