// The effect unit's per-frame element passes: refresh, quad and feed, and sleep.
#include "EffectMotion.h"
#include "EffectPointLight.h"
#include "EffectQuad.h"
#include "EffectRadialBlur.h"
#include "uEffectEdit.h"

u32 effectReplaceParticle(uEffectEdit::Particle& particle, const uEffectEdit& unit,
                          const uEffectEdit::Element& element) {
    // Flying kinds keep their place; the path kinds are placed again by their path moves.
    return element.mShapeKind == 0 ? effectMoveAttached(element, unit, particle, true) : 0;
}

void uEffectEdit::refreshElements() {
    for (u32 i = 0; i < mElementNum; ++i) {
        Element& element = mpElement[i];
        mpRandomIndex = &element.mRandomIndex;
        onElement(element);
        updateElementMatrix(element);
        if (!(element.mState & StateUpdate) || !(element.mFlag & FlagFollowModel))
            continue;
        if (element.mpPathCur)
            updatePathLength(element, true);
        for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext)
            effectReplaceParticle(*particle, *this, element);
    }
}

void uEffectEdit::postElements() {
    for (u32 i = 0; i < mElementNum; ++i) {
        const Element& element = mpElement[i];
        if (!(element.mState & StateUpdate) || !element.mpParam)
            continue;
        switch (element.mType) {
        case 2:
        case 14:
            effectQuadPass(element, *this);
            break;
        case 11:
            effectFeedRadialBlur(element, *this);
            break;
        case 15:
            effectFeedPointLight(element, *this);
            break;
        default:
            break;
        }
    }
}

void uEffectEdit::sleepElements() {
    for (u32 i = 0; i < mElementNum; ++i) {
        const Element& element = mpElement[i];
        if (!(element.mState & StateUpdate) || !element.mpActiveTop || !element.mpParam)
            continue;
        if (element.mType == 11)
            effectCancelRadialBlurs(element, *this);
        else if (element.mType == 15)
            effectDropPointLights(element);
    }
}
