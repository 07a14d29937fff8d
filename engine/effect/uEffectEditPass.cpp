// The effect unit's per-frame element passes: refresh, quad and feed, and sleep.
#include "EffectMesh.h"
#include "EffectModelParticle.h"
#include "EffectMotion.h"
#include "EffectPath.h"
#include "EffectPointLight.h"
#include "EffectQuad.h"
#include "EffectRadialBlur.h"
#include "EffectTrail.h"
#include "uEffectEdit.h"

u32 effectReplaceParticle(uEffectEdit::Particle& particle, uEffectEdit& unit,
                          const uEffectEdit::Element& element) {
    // The path moves place only while the particle is on its path; flying kinds keep their place.
    switch (element.mShapeKind) {
    case 0:
        return effectMoveAttached(element, unit, particle, true);
    case 5:
    case 8:
        return effectMovePathStrip(unit, element, particle, true);
    case 6:
    case 9:
        return effectMovePathCurve(unit, element, particle, true);
    case 7:
    case 10:
        return effectMovePathRope(unit, element, particle, true);
    default:
        return 0;
    }
}

// On a move without a whole step (with `EditPostInMove3`, each frame in `move3`): every element's matrix is
// brought up to date, and the live particles of model-following elements are placed again without ageing.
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
        switch (element.mType) {
        case 1:
        case 3:
        case 4:
        case 13:
            effectTrailRefresh(element, *this);
            break;
        case 5:
            effectModelParticleRefresh(*this, element);
            break;
        case 10:
            effectMeshRefresh(*this, element);
            break;
        default:
            for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext)
                effectReplaceParticle(*particle, *this, element);
            break;
        }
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
