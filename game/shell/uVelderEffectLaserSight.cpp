/*
 * Keeps a laser beam between two points and draws it over the effect set that the base class
 * handles. While an owner is held, fetchForce copies its beam points and hit state and derives the
 * unit direction from them, and draw then cuts the line between those points into strips.
 * updatePosition decides whether the sight goes on.
 */
#include "uVelderEffectLaserSight.h"

#include "EffectPrim.h"
#include "ZeProperty.h"
#include "rEffectSetDataList.h"
#include "sPrim.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "uCharacter.h"

ZE_CLASS_DEFINE(uVelderEffectLaserSight, uVelderEffectEdit, Effect)

// Loads the sight's set and follows `owner`'s laser from its start to its end point while the owner shares
// a bit of `synchroFlag`.
uVelderEffectLaserSight::uVelderEffectLaserSight(uCharacter* owner, u32 synchroFlag) {
    auto* list = static_cast<rEffectSetDataList*>(
        velderLoadOptional(&rEffectSetDataList::sClassRecord, kSetPath, sResource::RequestLoad));
    // The list is released only after setup has read it, and on failure as well, so the reference
    // from the load is dropped on both paths.
    const bool ready = list && setup(nullptr, 0, nullptr, nullptr, 0, list, 0, -1, -1);
    if (list)
        list->release();
    if (!ready) {
        kill();
        return;
    }
    mIsReady = true;
    mDirectionFlag |= DirTracked;
    mSynchroFlag = synchroFlag;
    // Without an enabled owner the sight holds no character, and the end point keeps its default.
    mpChar = owner && owner->isEnable() ? owner : nullptr;
    if (mpChar) {
        mPos = mpChar->getLaserStartPos();
        mEndPos = mpChar->getLaserEndPos();
    }
}

void uVelderEffectLaserSight::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    using L = uVelderEffectLaserSight;
    // While mpChar is set, fetchForce overwrites the start, end and hit values, so edits to them
    // last only without an owner.
    list.addGroup(this, "LaserSight Parameter");
    list.add(P("mStartPos", P::TypeVector3, 0, this, zePropertyGetter<&L::getStartPos>,
               zePropertySetter<&L::setStartPos>));
    list.add(P("mEndPos", P::TypeVector3, 0, this, zePropertyGetter<&L::getEndPos>,
               zePropertySetter<&L::setEndPos>));
    list.add(P("mLaserColor", P::TypeColor, 0, this, &mLaserColor));
    list.add(P("mDivideDist", P::TypeF32, 0, this, &mDivideDist));
    list.add(P("mHitFlag", P::TypeBool, 0, this, &mHitFlag));
    list.add(P("mpChar", P::TypeClassRef, P::FlagReference, this, &mpChar));
    list.addGroupEnd(this);
    uVelderEffectEdit::registerProperties(list);
}

bool uVelderEffectLaserSight::updatePosition() {
    // Without a character the sight goes on. A synchro mask of 0 skips the bit test, leaving only
    // the owner's enabled state to end it.
    if (mpChar && (!mpChar->isEnable() || (mSynchroFlag && !(mSynchroFlag & mpChar->mSynchroFlag))))
        return false;
    mpParentMatrix = nullptr;
    return true;
}

// Each frame: the beam runs from the owner's laser start to its end point, hit or not.
void uVelderEffectLaserSight::fetchForce() {
    if (mpChar) {
        mPos = mOffsetVec = mpChar->getLaserStartPos();
        mEndPos = mpChar->getLaserEndPos();
        mHitFlag = mpChar->isLaserHit();
    }
    ZeVector3 d = mEndPos - mPos;
    const f32 l = length(d);
    // A beam of almost no length is left unscaled, which avoids dividing by zero.
    if (l >= 1.1920929e-7f)
        d = d * (1.0f / l);
    mDirectionVec = mDir = d;
}

// Draws the beam as line strips from the start to the end, one every `mDivideDist`.
void uVelderEffectLaserSight::draw(cTrans* context) {
    uVelderEffectEdit::draw(context);
    sPrim* prim = sPrim::spInstance;
    // Sleep holds back only the strips; the base draw has already been called.
    if ((mEditFlag & EditSleep) || !prim || !context)
        return;
    sPrim::Batch* batch = prim->beginSimple(context, 1, this);
    if (!batch)
        return;
    // A beam of 450 that hits nothing, divided by 200, gives a fading strip of 50 at the far end
    // and two solid strips of 200. If it hits, there is no fade, and 450 / 200 is cut down to two
    // strips of 225.
    forEachStrip(mPos, mEndPos, mHitFlag, mLaserColor, mDivideDist,
                 [&](const ZeVector3& from, u32 fromColor, const ZeVector3& to, u32 toColor) {
                     // The braces zero the vertex fields that are not set below. The two colours
                     // differ only on the fading strip, whose far end has colour 0.
                     EffectPrimVertex strip[2] = {};
                     strip[0].mPos = from;
                     strip[0].mColor = fromColor;
                     strip[0].mWidth = 1.0f;
                     strip[1].mPos = to;
                     strip[1].mColor = toColor;
                     strip[1].mWidth = 1.0f;
                     batch->addLineStrip(strip, 2, 0, 0x14000000u, 0, -1);
                 });
}
