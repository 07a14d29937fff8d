/*
 * Moves a point light along with a character or an effect and scales its colour by a life
 * envelope. Each move() first updates the position and the hold flag, then asks stepEnvelope() for
 * this step's fraction, and last writes mColor for the base class to use. The hold flag links the
 * two halves: losing the followed unit clears it, and the envelope then goes on to its keep and
 * vanish phases. Without an envelope, clearing it ends the light at the next move().
 */
#include "uVelderPointLight.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "cCharacterState.h"
#include "sVelderMain.h"
#include "uCoord.h"
#include "uEffectEdit.h"

#include <algorithm>

ZE_CLASS_DEFINE(uVelderPointLight, uPointLight, Unit)

namespace {

// The value of mJointNo that is passed to getWorldMatrix() as -1 instead of as a joint number.
constexpr u32 kLightOwnMatrix = 255;

void onFinish(ZeObject* owner, u32) { static_cast<uVelderPointLight*>(owner)->finish(); }

}  // namespace

void uVelderPointLight::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    using U = uVelderPointLight;
    list.add(P("mAttr", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&U::getAttrWord>,
               zePropertySetter<&U::setAttr>));
    list.add(P("mGroup", P::TypeU32, 0, this, &mGroup));
    // Bound to mBaseColor, as move() overwrites the inherited mColor each step.
    list.add(P("mColor", P::TypeVector4, 0, this, &mBaseColor));
    list.addGroup(this, "Coord");
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.addGroup(this, "Attenuation");
    list.add(P("mStart", P::TypeF32, 0, this, &mStart));
    list.add(P("mEnd", P::TypeF32, 0, this, &mEnd));
    list.addGroup(this, "Relation");
    list.add(P("mpChar", P::TypeClassRef, P::FlagReference, this, zePropertyGetter<&U::getChar>,
               zePropertySetter<&U::setChar>));
    list.add(P("mJointNo", P::TypeU32, 0, this, &mJointNo));
    list.add(P("mJointOfs", P::TypeVector3, 0, this, &mJointOfs));
    list.add(P("mSynchroFlag", P::TypeU32, 0, this, &mSynchroFlag));
    list.add(P("mpEffect", P::TypeClassRef, P::FlagReference, this, zePropertyGetter<&U::getEffect>,
               zePropertySetter<&U::setEffect>));
    list.addGroup(this, "Life");
    // Goes through the setter, so that a write also restarts the envelope.
    list.add(P("mLifeFlag", P::TypeBool, 0, this, zePropertyGetter<&U::getLifeFlag>,
               zePropertySetter<&U::setLifeFlag>));
    list.add(P("mLifeRno", P::TypeU32, 0, this, &mLifeRno));
    list.add(P("mAppearFrame", P::TypeF32, 0, this, &mAppearFrame));
    list.add(P("mKeepFrame", P::TypeF32, 0, this, &mKeepFrame));
    list.add(P("mVanishFrame", P::TypeF32, 0, this, &mVanishFrame));
    list.add(P("Finish", P::TypeEvent, P::FlagNoWrite | P::FlagCommand, this, &onFinish));
}

void uVelderPointLight::setChar(uCoord* character) { mpChar = dropDead(character); }

void uVelderPointLight::setEffect(uEffectEdit* effect) { mpEffect = dropDead(effect); }

void uVelderPointLight::setLifeFlag(bool on) {
    mLifeFlag = on;
    // mAppearFrame is read here, so set it before this call; at 0 the light starts at full colour
    // in the hold state.
    mLifeRno = !on ? LifeOff : mAppearFrame > 0.0f ? LifeAppear : LifeHold;
    mLifeTimer = 0.0f;
    mHoldFlag = 1;
}

ZeVector4 uVelderPointLight::fadeColor(const ZeVector4& base, f32 a) {
    // For base (4, 1, 0) and a = 0.5, m is 4 and the scale 0.5 * 2.5 / 4 = 0.3125, giving (1.25,
    // 0.3125, 0). One scale for all three channels keeps the hue, and alpha fades linearly. With
    // no channel above 1 the scale is simply a.
    const f32 m = std::max({1.0f, base.x, base.y, base.z});
    const f32 scale = m > 1.0f ? a * ((m - 1.0f) * a + 1.0f) / m : a;
    return {base.x * scale, base.y * scale, base.z * scale, base.w * a};
}

bool uVelderPointLight::leaveHold() {
    // A phase of zero length is skipped; with both at zero the light ends now.
    if (mKeepFrame > 0.0f) {
        mLifeTimer = mKeepFrame;
        mLifeRno = LifeKeep;
    } else if (mVanishFrame > 0.0f) {
        mLifeTimer = mVanishFrame;
        mLifeRno = LifeVanish;
    } else {
        return false;
    }
    return true;
}

// The light grows over `mAppearFrame` frames, stays while held or for its keep time, then fades over
// `mVanishFrame` frames.
bool uVelderPointLight::stepEnvelope(f32 step, f32& fraction) {
    fraction = 1.0f;
    switch (mLifeRno) {
    case LifeAppear:
        mLifeTimer += step;
        if (mLifeTimer < mAppearFrame) {
            // With mAppearFrame 10 and a step of 1 this runs 0.1, 0.2 up to 0.9, then the phase is
            // over.
            fraction = mLifeTimer / mAppearFrame;
            return true;
        }
        // A hold lost while the light was growing takes effect only here, after the growth is
        // complete.
        if (mHoldFlag) {
            mLifeRno = LifeHold;
            return true;
        }
        return leaveHold();
    case LifeHold:
        return mHoldFlag || leaveHold();
    case LifeKeep:
        mLifeTimer -= step;
        if (mLifeTimer <= 0.0f) {
            if (mVanishFrame <= 0.0f)
                return false;
            mLifeTimer = mVanishFrame;
            mLifeRno = LifeVanish;
        }
        return true;
    case LifeVanish:
        mLifeTimer -= step;
        if (mLifeTimer <= 0.0f)
            return false;
        // mVanishFrame is above zero here, as both ways into this state test it. With 20 frames
        // and a step of 1 the first fraction is 0.95.
        fraction = mLifeTimer / mVanishFrame;
        return true;
    default:
        return true;
    }
}

// Each frame the light follows its character's joint or its effect; the hold ends when the character loses
// the synchro status, the effect finishes (sleeps) or either goes. A light without an envelope lives while
// held.
void uVelderPointLight::move() {
    // The character comes first: the effect isn't followed while one is set.
    if (mpChar) {
        if (isLive(mpChar)) {
            const ZeMatrix* matrix = mpChar->getWorldMatrix(mJointNo == kLightOwnMatrix ? -1 : s32(mJointNo));
            // Without a matrix the light stays at its last position.
            if (matrix)
                mPos = transformPoint(mJointOfs, *matrix);
            const cCharacterState* character = cCharacterState::of(mpChar);
            // Any one bit of the mask is enough to keep the hold: mask 6 with status 2 holds. A
            // zero mask turns the test off.
            if (mSynchroFlag && character && !(character->mStatus & mSynchroFlag))
                mHoldFlag = 0;
        } else {
            mpChar = nullptr;
            mHoldFlag = 0;
        }
    } else if (mpEffect) {
        if (isLive(mpEffect)) {
            mPos = mpEffect->getPos();
            // "Sleep" in the effect's flag word: it has finished.
            if (mpEffect->getEditFlag() & uEffectEdit::EditSleep)
                mHoldFlag = 0;
        } else {
            mpEffect = nullptr;
            mHoldFlag = 0;
        }
    }

    f32 fraction = 1.0f;
    const bool live = mLifeFlag ? stepEnvelope(sVelderMain::getStepDelta(), fraction) : mHoldFlag != 0;
    if (!live || fraction <= 0.0f) {
        kill();
        return;
    }
    // Always computed from the base colour, so the fade of one step doesn't build on the last.
    mColor = fraction >= 1.0f ? mBaseColor : fadeColor(mBaseColor, fraction);
    uPointLight::move();
}
