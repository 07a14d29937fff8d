// The line trails' initialisers and updates.
#include "EffectLineTrail.h"

#include "EffectDirection.h"
#include "EffectParticleInit.h"
#include "EffectTrail.h"
#include "EffectVariation.h"
#include "ElementParam.h"

#include <type_traits>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;

}  // namespace

namespace EffectLineTrail {
namespace {

template <class Part>
constexpr bool kTextured = std::is_same_v<Part, TexturedPart>;

template <class Part>
constexpr u32 tailOffset() {
    return kTextured<Part> ? kTexturedTail : kPlainTail;
}

/// The plain trail keeps its seeds in both layouts, the textured one only in the larger.
template <class Part>
bool hasSeeds(const Element& element) {
    // Bit 0 of mParamBits marks the larger layout. The textured part's seeds start at byte 48, so
    // they may be stored only when that bit is set.
    return !kTextured<Part> || (element.mParamBits & 1);
}

// Birth of a line or plain trail particle: its key (and pattern when textured), head and tail colours and
// wave in both slots, then its trail points from the spawn point.
template <class Part>
void initTrail(uEffectEdit& unit, const Element& element, Particle& particle, f32 fade, u32 flags,
               const ZeVector3& local) {
    const u8* block = element.mpParam;
    Part& p = uEffectEdit::partOf<Part>(particle);
    // The seeds are gathered in a local, because whether the particle has room for them is decided
    // further down.
    Seeds seeds = {};
    if constexpr (kTextured<Part>) {
        effectInitPattern(unit, element, p.mCursor, p.mKey);
    } else {
        p.mKey[0] = effectPackKey(0, block[ElementParam::kKeyBytes], block[ElementParam::kKeyBytes + 1],
                                  block[ElementParam::kKeyBytes + 2], 0, element.mPrimFlag & 0xFFFF);
    }
    // These are the unfaded colours. They are kept beside the slot colours so that each update
    // fades from them and not from an already faded result.
    const EffectTrailColors colors =
        effectInitTrailColors(unit, element, particle, tailOffset<Part>(), seeds.mColor);
    p.mHeadColor = colors.mHead;
    p.mTailColor = colors.mTail;
    effectTrailSlotColors(element, tailOffset<Part>(), colors, true, fade, p.mColor[0]);
    p.mColor[1][0] = p.mColor[0][0];
    p.mColor[1][1] = p.mColor[0][1];
    // mWaveValue carries the wave into the next update, which passes it to effectStepWave as the
    // previous value.
    particle.mWaveValue = p.mWave[0] = p.mWave[1] =
        effectBirthWave(unit, element, particle, seeds.mWave, FlagWave);
    // The hook is handed slot 0, so the copies to slot 1 are made again afterwards. Otherwise the
    // two slots could start with different colours.
    if (const u8 hook = block[ElementParam::kHookNo]) {
        unit.colorHook(hook, p.mColor[0], 2, p.mWave[0], particle.mPos[0]);
        p.mWave[1] = p.mWave[0];
        p.mColor[1][0] = p.mColor[0][0];
        p.mColor[1][1] = p.mColor[0][1];
    }
    if (hasSeeds<Part>(element))
        p.mSeeds = seeds;
    effectTrailStart(unit, element, particle, flags, local);
}

template <class Part>
void updateTrail(uEffectEdit& unit, Element& element, Particle& particle) {
    const u8* block = element.mpParam;
    Part& p = uEffectEdit::partOf<Part>(particle);
    const u32 c = particle.mCur & 1;
    auto die = [&] { particle.mLive = 0; };

    EffectPatternCursor* cursor = nullptr;
    if constexpr (kTextured<Part>)
        cursor = &p.mCursor;
    f32 fade;
    u32 result;
    // Runs first because the fade and result it yields drive the colours and the trail points
    // below.
    if (!effectStepMoveFade(unit, element, particle, cursor, fade, result))
        return die();
    // A curve is evaluated with the seed drawn at birth. A textured trail in the smaller layout
    // has none, so any bit of 0x1C set in its flags ends it here.
    if (!hasSeeds<Part>(element) && (particle.mPtclFlag & FlagCurves))
        return die();
    EffectTrailColors colors = {p.mHeadColor, p.mTailColor};
    effectStepTrailColors(unit, element, particle, tailOffset<Part>(), p.mSeeds.mColor, colors);
    p.mHeadColor = colors.mHead;
    p.mTailColor = colors.mTail;
    // Birth passes true and applies its fade regardless; here the fade counts only if the step
    // reported StepFaded.
    effectTrailSlotColors(element, tailOffset<Part>(), colors, (result & uEffectEdit::StepFaded) != 0, fade,
                          p.mColor[c]);
    particle.mWaveValue = p.mWave[c] =
        effectStepWave(unit, element, particle, p.mSeeds.mWave, FlagWave, particle.mWaveValue);
    if (const u8 hook = block[ElementParam::kHookNo])
        unit.colorHook(hook, p.mColor[c], 2, p.mWave[c], particle.mPos[c]);
    // Comes last, so the trail points are stepped after the slot's colours and wave are final.
    effectTrailStep(unit, element, particle, result);
}

}  // namespace
}  // namespace EffectLineTrail

void uEffectEdit::initLineTrail(Element& element, Particle& particle, f32 fade, u32 flags,
                                const ZeVector3& local) {
    using namespace EffectLineTrail;
    // The part type also selects the tail block at 0x120 and the pattern cursor. The update must
    // use the same type, since both view the same particle memory through it.
    initTrail<TexturedPart>(*this, element, particle, fade, flags, local);
}

void uEffectEdit::initPlainTrail(Element& element, Particle& particle, f32 fade, u32 flags,
                                 const ZeVector3& local) {
    using namespace EffectLineTrail;
    // Selects the tail block at 0xC0, a key without a pattern, and seeds that are stored in either
    // layout.
    initTrail<PlainPart>(*this, element, particle, fade, flags, local);
}

void uEffectEdit::updateLineTrails(Element& element) {
    stepParticles(element, &uEffectEdit::updateLineTrail);
}

void uEffectEdit::updatePlainTrails(Element& element) {
    stepParticles(element, &uEffectEdit::updatePlainTrail);
}

void uEffectEdit::updateLineTrail(Particle& particle, Element& element) {
    using namespace EffectLineTrail;
    updateTrail<TexturedPart>(*this, element, particle);
}

void uEffectEdit::updatePlainTrail(Particle& particle, Element& element) {
    using namespace EffectLineTrail;
    updateTrail<PlainPart>(*this, element, particle);
}
