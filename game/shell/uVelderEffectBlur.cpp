#include "uVelderEffectBlur.h"

#include "EffectQuad.h"
#include "ZeProperty.h"
#include "rEffectSetDataList.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "uCharacter.h"

ZE_CLASS_DEFINE(uVelderEffectBlur, uVelderEffectEdit, Effect)

namespace {

struct TypeRow {
    s32 mGroupNo;
    u32 mOrientation;
    u32 mPointPair;
};
// Five steps of 0.2 reach the end of a fade exactly, whatever the rounding of the sums.
constexpr f32 kFadeSlack = 1e-6f;
constexpr TypeRow kTypes[uVelderEffectBlur::kTypeNum] = {{0, 3, 1}, {1, 3, 1}, {2, 0, 2}, {3, 0, 2}};

ZeVector4 point4(const ZeFloat3& p) { return {p.x, p.y, p.z, 0.0f}; }

}  // namespace

uVelderEffectBlur::uVelderEffectBlur(uCoord* owner, u32 synchroFlag, u32 type) {
    mIsReady = setupBlur(owner, synchroFlag, type);
    if (!mIsReady)
        kill();
}

bool uVelderEffectBlur::setupBlur(uCoord* owner, u32 synchroFlag, u32 type) {
    if (type >= kTypeNum)
        return false;
    mHistoryNum = kHistoryNum;
    mType = type;
    mOrientation = kTypes[type].mOrientation;
    mPointPair = kTypes[type].mPointPair;
    mFade = 0.0f;
    auto* list = static_cast<rEffectSetDataList*>(
        velderLoadOptional(&rEffectSetDataList::sClassRecord, kSetPath, sResource::RequestLoad));
    if (!list)
        return false;
    const bool set = setup(owner, 0, nullptr, nullptr, synchroFlag, list, kTypes[type].mGroupNo, -1, -1);
    list->release();
    if (!set)
        return false;
    mpHistory = static_cast<ZeVector4*>(zeAlloc(ZeHeapSlot::Unit, 2 * mHistoryNum * sizeof(ZeVector4), 32));
    if (!mpHistory)
        return false;
    for (u32 i = 0; i < 2u * mHistoryNum; ++i)
        mpHistory[i] = ZeVector4();
    mBlurState = BlurAppearing;
    mFillState = mFirst = mLast = 0;
    mIsActive = 1;
    return true;
}

uVelderEffectBlur::~uVelderEffectBlur() { zeFree(mpHistory); }

void uVelderEffectBlur::onAppear(ZeObject* owner, u32) { static_cast<uVelderEffectBlur*>(owner)->appear(); }
void uVelderEffectBlur::onVanish(ZeObject* owner, u32) { static_cast<uVelderEffectBlur*>(owner)->vanish(); }
void uVelderEffectBlur::onOff(ZeObject* owner, u32) { static_cast<uVelderEffectBlur*>(owner)->off(); }
void uVelderEffectBlur::onFinishBlur(ZeObject* owner, u32) {
    static_cast<uVelderEffectBlur*>(owner)->finishBlur();
}

void uVelderEffectBlur::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kEvent = P::FlagNoWrite | P::FlagCommand;
    list.add(P("Blur Command", P::TypeGroup, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("Blur Appear", P::TypeEvent, kEvent, this, &uVelderEffectBlur::onAppear));
    list.add(P("Blur Vanish", P::TypeEvent, kEvent, this, &uVelderEffectBlur::onVanish));
    list.add(P("Blur Off", P::TypeEvent, kEvent, this, &uVelderEffectBlur::onOff));
    list.add(P("Blur Finish", P::TypeEvent, kEvent, this, &uVelderEffectBlur::onFinishBlur));
    list.add(P("", P::TypeGroupEnd, P::FlagNoWrite, this));
    uVelderEffectEdit::registerProperties(list);
}

u8 uVelderEffectBlur::appear() {
    const u8 old = mBlurState;
    if (old == BlurOff)
        mFillState = 0;
    if (old == BlurOff || old == BlurVanishing || old > BlurFinished)
        mBlurState = BlurAppearing;
    return old;
}

void uVelderEffectBlur::vanish() {
    if (mBlurState != BlurOff && mBlurState != BlurFinished)
        mBlurState = BlurVanishing;
}

void uVelderEffectBlur::off() {
    if (mBlurState == BlurFinished)
        return;
    mFade = 0.0f;
    mBlurState = BlurOff;
}

void uVelderEffectBlur::move() {
    stepOwner();
    stepState();
    uVelderEffectEdit::move();
    stepHistory();
}

void uVelderEffectBlur::stepOwner() {
    if (!mpModel || !mIsActive)
        return;
    if (!mpModel->isEnable()) {
        mIsActive = 0;
        return;
    }
    const uCharacter* character = zeCast<uCharacter>(mpModel);
    if (character && mSynchroFlag && !(mSynchroFlag & character->mSynchroFlag))
        mIsActive = 0;
}

void uVelderEffectBlur::stepState() {
    if (mBlurState == BlurFinished)
        return;
    if (!mIsActive) {
        finish();
        mBlurState = BlurFinished;
        return;
    }
    if (mBlurState == BlurAppearing) {
        mFade += kFadeStep;
        if (mFade >= 1.0f - kFadeSlack) {
            mFade = 1.0f;
            mBlurState = BlurOn;
        }
    } else if (mBlurState == BlurVanishing) {
        mFade -= kFadeStep;
        if (mFade <= kFadeSlack) {
            mFade = 0.0f;
            mBlurState = BlurOff;
        }
    }
}

bool uVelderEffectBlur::isEntryEqual(u32 a, u32 b) const {
    const ZeVector4 *inner = mpHistory, *outer = mpHistory + mHistoryNum;
    return inner[a].x == inner[b].x && inner[a].y == inner[b].y && inner[a].z == inner[b].z &&
           outer[a].x == outer[b].x && outer[a].y == outer[b].y && outer[a].z == outer[b].z;
}

void uVelderEffectBlur::stepHistory() {
    if (!mpHistory)
        return;
    ZeVector4* inner = mpHistory;
    ZeVector4* outer = mpHistory + mHistoryNum;
    ZeVector4 currentInner = inner[0], currentOuter = outer[0];
    const Element* first = getElement(0);
    if (first && first->mType == 2 && (first->mState & StateUpdate) && first->mpActiveTop) {
        const EffectQuad::Part& quad = EffectQuad::part(*first->mpActiveTop);
        currentInner = point4(quad.mCorner[mPointPair == 2 ? 0 : 2]);
        currentOuter = point4(quad.mCorner[mPointPair == 2 ? 2 : 3]);
    }
    if (mFillState == 0) {
        for (u32 i = 0; i < mHistoryNum; ++i) {
            inner[i] = currentInner;
            outer[i] = currentOuter;
        }
        mFillState = 1;
        mFirst = mLast = 0;
        return;
    }
    for (u32 i = mHistoryNum - 1u; i > 0; --i) {
        inner[i] = inner[i - 1];
        outer[i] = outer[i - 1];
    }
    inner[0] = currentInner;
    outer[0] = currentOuter;
    if (mFillState < mHistoryNum)
        ++mFillState;
    const u32 last = mHistoryNum - 1u;
    u32 start = 0;
    while (start < last && isEntryEqual(start, start + 1))
        ++start;
    if (start == last) {
        mFirst = mLast = u8(last);
        return;
    }
    u32 end = start + 1;
    while (end < last && !isEntryEqual(end, end + 1))
        ++end;
    mFirst = u8(start);
    mLast = u8(end);
}
