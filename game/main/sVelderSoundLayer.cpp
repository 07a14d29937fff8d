#include "SoundLayer.h"
#include "rSoundRequest.h"
#include "sSoundN.h"
#include "sVelderSound.h"

namespace {

/// `volume` × `scale` truncated; out of range gives the nearest end.
s32 scaledVolume(s32 volume, f32 scale) {
    const f32 value = f32(volume) * scale;
    if (!(value > -2147483648.0f))
        return value != value ? 0 : s32(-2147483647 - 1);
    return value >= 2147483648.0f ? 2147483647 : s32(value);
}

}  // namespace

// A layer whose flag is 0 keeps playing silent, with no pitch shift; the others take volume and pitch from
// the curve's value through the envelope, starting when they become audible and stopping when they fall
// silent.
void sVelderSound::playLayeredSe(rSoundWed* envelope, rSoundRrd* curve, rSoundRequest* request, s32 input,
                                 SeHandle* handle, uCoord* emitter, s32 joint, s32 baseNumber,
                                 f32 volumeScale) {
    if (!envelope || !curve || !request || !handle || !handle->mpFlag || !envelope->hasData() ||
        !curve->hasData() || !mpSoundN)
        return;
    handle->mIsActive = 1;
    u16 audible = 0;
    const u32 base = u32(envelope->getBaseNumber()) + u32(baseNumber);
    const s32 value = SoundLayer::evaluateCurve(*curve, input);
    for (u32 i = 0; i < rSoundWed::kLayerNum; ++i) {
        const s32 number = s32(base + i);
        const u16 bit = u16(1u << i);
        if (handle->mpFlag[i] == 0) {
            if (!isMuted())
                mpSoundN->playAttached(request, number, emitter, emitter, joint, updateVoicePosition, 0);
            mpSoundN->setVolume(request, number, emitter, 0);
            mpSoundN->setPitch(request, number, emitter, 0);
            continue;
        }
        const SoundLayer layer = SoundLayer::evaluate(envelope->getLayer(i), value);
        if (layer.mIsAudible) {
            if (!(handle->mPrevMask & bit))
                playSeJoint(request, number, emitter, emitter, joint, nullptr, 0);
            mpSoundN->setVolume(request, number, emitter, scaledVolume(layer.mVolume, volumeScale));
            mpSoundN->setPitch(request, number, emitter, layer.mSemitones * 100 + layer.mCents);
            handle->mVolume = layer.mVolume;
            handle->mSemitones = layer.mSemitones;
            handle->mCents = layer.mCents;
            audible |= bit;
        } else if (handle->mPrevMask & bit) {
            mpSoundN->stop(request, number, emitter);
        }
    }
    handle->mMask = audible;
    handle->mPrevMask = audible;
}
