/*
 * Draws a ribbon behind a moving blade from a short history of its two edge points. Each move()
 * takes the owner's requests, steps the fade state, lets the base class update the particles and
 * then pushes the first particle's quad corners onto the history and picks the span worth drawing.
 * draw() hands that span to drawRibbon(), which gets its quads from forEachRibbonQuad() and gives
 * them the particle's look. mpHistory is one block: the first mHistoryNum entries are the inner
 * edge, the rest the outer edge, and index 0 is the newest.
 */
#include "uVelderEffectBlur.h"

#include "EffectPrimAdd.h"
#include "EffectQuad.h"
#include "ElementParam.h"
#include "ZeCubic.h"
#include "ZeProperty.h"
#include "cEffectUnits.h"
#include "cPilotedMech.h"
#include "rEffectSetDataList.h"
#include "sEffect.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "uCharacter.h"
#include "uVelderActorModel.h"

#include <utility>

ZE_CLASS_DEFINE(uVelderEffectBlur, uVelderEffectEdit, Effect)

void cEffectUnits::requestActorBlur(cUnit* model, bool appear, bool off) {
    // A model that is not an actor model is ignored. The flags are OR-ed in, so a call with false
    // never withdraws a request that stepOwner() has yet to read.
    if (auto* actor = zeCast<uVelderActorModel>(model)) {
        actor->mIsBlurAppearReq |= u8(appear);
        actor->mIsBlurOffReq |= u8(off);
    }
}

namespace {

// What a blur type selects: the group in the effect set, the row of kCornerOf, and which two quad
// corners count as the blade's edge.
struct TypeRow {
    s32 mGroupNo;
    u32 mOrientation;
    u32 mPointPair;
};
// Five steps of 0.2 reach the end of a fade exactly, whatever the rounding of the sums.
constexpr f32 kFadeSlack = 1e-6f;
// Types 0 and 1 follow corners 2 and 3 of the quad; types 2 and 3 use pair 2, which is corners 0
// and 2.
constexpr TypeRow kBlurTypes[uVelderEffectBlur::kTypeNum] = {{0, 3, 1}, {1, 3, 1}, {2, 0, 2}, {3, 0, 2}};

ZeVector4 point4(const ZeFloat3& p) { return {p.x, p.y, p.z, 0.0f}; }
ZeVector3 point3(const ZeVector4& p) { return {p.x, p.y, p.z}; }

// The corner of the pattern cell that each template takes, by orientation.
constexpr u8 kCornerOf[4][4] = {{0, 1, 2, 3}, {1, 3, 0, 2}, {3, 2, 1, 0}, {2, 0, 3, 1}};

/// Templates a and b mixed by u: each colour byte, the size word and the floats.
EffectPrimVertex mixTemplate(const EffectPrimVertex& a, const EffectPrimVertex& b, f32 u) {
    // Starting from a copy of `a` means that whatever is not mixed below, such as mByte, comes
    // from `a`.
    EffectPrimVertex out = a;
    out.mColor = effectLerpColor(a.mColor, b.mColor, u);
    // Mixed as floats, then cut to a whole number: 256 and 512 at u 0.25 give 320.
    out.mWord = s16(f32(a.mWord) + (f32(b.mWord) - f32(a.mWord)) * u);
    out.mWidth = a.mWidth + (b.mWidth - a.mWidth) * u;
    out.mU = a.mU + (b.mU - a.mU) * u;
    out.mV = a.mV + (b.mV - a.mV) * u;
    out.mNormal = a.mNormal + (b.mNormal - a.mNormal) * u;
    out.mTangent = a.mTangent + (b.mTangent - a.mTangent) * u;
    return out;
}

/// One strip of the ribbon: part `part` of the parameter range with `fraction` per part, over the rows'
/// `s` + 1 points.
void stripQuads(u32 part, f32 fraction, const ZeVector3* inner, const ZeVector3* outer, u32 s,
                const uVelderEffectBlur::RibbonQuad& quad) {
    f32 previous = f32(part) * fraction;
    for (u32 j = 1; j <= s; ++j) {
        // The last point is computed exactly as the next strip computes its start, so neighbouring
        // strips meet without a rounding gap. Part 1 with fraction 1/3 and s 4 runs from 0.333
        // through 0.417, 0.5 and 0.583 to 0.667.
        const f32 u = j == s ? f32(part + 1) * fraction : f32(part) * fraction + fraction * f32(j) / f32(s);
        // Inner pair first, then outer pair; drawRibbon() lays out its four vertices in this same
        // order.
        const ZeVector3 corner[4] = {inner[j - 1], inner[j], outer[j - 1], outer[j]};
        quad(corner, previous, u);
        previous = u;
    }
}

}  // namespace

uVelderEffectBlur::uVelderEffectBlur(uCoord* owner, u32 synchroFlag, u32 type) {
    mIsReady = setupBlur(owner, synchroFlag, type);
    if (!mIsReady)
        kill();
}

// Loads the blade set, attaches to `owner` with the type's group, corners and orientation, and makes the
// empty history; the blur starts appearing.
bool uVelderEffectBlur::setupBlur(uCoord* owner, u32 synchroFlag, u32 type) {
    // Has to come before the table is indexed with `type`.
    if (type >= kTypeNum)
        return false;
    mHistoryNum = kHistoryNum;
    mType = type;
    mOrientation = kBlurTypes[type].mOrientation;
    mPointPair = kBlurTypes[type].mPointPair;
    mFade = 0.0f;
    auto* list = static_cast<rEffectSetDataList*>(
        velderLoadOptional(&rEffectSetDataList::sClassRecord, kSetPath, sResource::RequestLoad));
    if (!list)
        return false;
    const bool set = setup(owner, 0, nullptr, nullptr, synchroFlag, list, kBlurTypes[type].mGroupNo, -1, -1);
    // This function's own reference is given back whether or not setup() succeeded, so the early
    // return below does not leak it.
    list->release();
    if (!set)
        return false;
    // One allocation holds both edges, hence the factor 2; the destructor frees it with a single
    // call.
    mpHistory = static_cast<ZeVector4*>(zeAlloc(ZeHeapSlot::Unit, 2 * mHistoryNum * sizeof(ZeVector4), 32));
    if (!mpHistory)
        return false;
    for (u32 i = 0; i < 2u * mHistoryNum; ++i)
        mpHistory[i] = ZeVector4();
    mBlurState = BlurAppearing;
    // A fill state of 0 makes the next stepHistory() fill the whole history from the blade's
    // current place.
    mFillState = mFirst = mLast = 0;
    mIsActive = 1;
    return true;
}

uVelderEffectBlur::~uVelderEffectBlur() { zeFree(mpHistory); }

// The property events need plain functions, so these four cast the registered object back and
// forward to its methods.
void uVelderEffectBlur::onAppear(ZeObject* owner, u32) { static_cast<uVelderEffectBlur*>(owner)->appear(); }
void uVelderEffectBlur::onVanish(ZeObject* owner, u32) { static_cast<uVelderEffectBlur*>(owner)->vanish(); }
void uVelderEffectBlur::onOff(ZeObject* owner, u32) { static_cast<uVelderEffectBlur*>(owner)->off(); }
void uVelderEffectBlur::onFinishBlur(ZeObject* owner, u32) {
    static_cast<uVelderEffectBlur*>(owner)->finishBlur();
}

void uVelderEffectBlur::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kEvent = P::FlagNoWrite | P::FlagCommand;
    list.addGroup(this, "Blur Command");
    list.add(P("Blur Appear", P::TypeEvent, kEvent, this, &uVelderEffectBlur::onAppear));
    list.add(P("Blur Vanish", P::TypeEvent, kEvent, this, &uVelderEffectBlur::onVanish));
    list.add(P("Blur Off", P::TypeEvent, kEvent, this, &uVelderEffectBlur::onOff));
    list.add(P("Blur Finish", P::TypeEvent, kEvent, this, &uVelderEffectBlur::onFinishBlur));
    list.addGroupEnd(this);
    uVelderEffectEdit::registerProperties(list);
}

// Returns the state from before the call. From off, the history is marked for refilling, so the
// ribbon does not stretch from where the blade was when it was last shown. From vanishing, history
// and fade are kept: a fade of 0.4 climbs on to 0.6. A finished blur stays finished.
u8 uVelderEffectBlur::appear() {
    const u8 old = mBlurState;
    if (old == BlurOff)
        mFillState = 0;
    if (old == BlurOff || old == BlurVanishing || old > BlurFinished)
        mBlurState = BlurAppearing;
    return old;
}

// Fades out from the current value, so a blur that has only reached 0.6 is gone in three steps.
void uVelderEffectBlur::vanish() {
    if (mBlurState != BlurOff && mBlurState != BlurFinished)
        mBlurState = BlurVanishing;
}

// Hides the blur at once, without a fade. The history is left as it is, because appear() has it
// refilled when it starts from off.
void uVelderEffectBlur::off() {
    if (mBlurState == BlurFinished)
        return;
    mFade = 0.0f;
    mBlurState = BlurOff;
}

// The order matters: requests and a lost owner take effect in this frame's state step, and the
// base class must update the particles before stepHistory() reads their corners.
void uVelderEffectBlur::move() {
    stepOwner();
    stepState();
    uVelderEffectEdit::move();
    stepHistory();
}

// Takes the owner's blur requests of this frame, an armed mech's own or an actor model's, clearing them as
// it reads; the blur finishes once the owner is gone or no longer shares its synchro bits.
void uVelderEffectBlur::stepOwner() {
    if (!mpModel || !mIsActive)
        return;
    // Clearing mIsActive is enough here, since stepState() runs next and finishes the blur in the
    // same frame.
    if (!mpModel->isEnable()) {
        mIsActive = 0;
        return;
    }
    const uCharacter* character = zeCast<uCharacter>(mpModel);
    // A synchro flag of 0 skips this test, as does an owner that is no character. With bits 4
    // against an owner's 3, no bit is shared and the blur ends.
    if (character && mSynchroFlag && !(mSynchroFlag & character->mSynchroFlag))
        mIsActive = 0;
    if (!mIsActive)
        return;
    bool appearReq = false, offReq = false;
    const cPilotedMech::BladeRequests blades = cPilotedMech::bladeRequestsOf(mpModel);
    if (blades.mKind == cPilotedMech::BladeRequests::KindArm) {
        if (mType <= 3) {
            // The exchange reads and clears in one go, so one request acts once rather than every
            // frame.
            appearReq = std::exchange(*blades.mpOwnBlurAppearReq, false);
            offReq = std::exchange(*blades.mpOwnBlurOffReq, false);
        }
    } else if (auto* actor = zeCast<uVelderActorModel>(mpModel)) {
        appearReq = std::exchange(actor->mIsBlurAppearReq, u8(0)) != 0;
        offReq = std::exchange(actor->mIsBlurOffReq, u8(0)) != 0;
    }
    // Off wins when both requests arrive in one frame; the appear request has been cleared by then
    // and is dropped.
    if (offReq)
        off();
    else if (appearReq)
        appear();
}

// Fades the blur in or out a fifth a step; an inactive blur finishes its effect.
void uVelderEffectBlur::stepState() {
    if (mBlurState == BlurFinished)
        return;
    // Finished is final: the check above returns on later frames, so finish() is called here only
    // once.
    if (!mIsActive) {
        finish();
        mBlurState = BlurFinished;
        return;
    }
    if (mBlurState == BlurAppearing) {
        mFade += kFadeStep;
        // The slack accepts a sum that rounding leaves just short of 1, and the fade is then set
        // to exactly 1.
        if (mFade >= 1.0f - kFadeSlack) {
            mFade = 1.0f;
            mBlurState = BlurOn;
        }
    } else if (mBlurState == BlurVanishing) {
        mFade -= kFadeStep;
        if (mFade <= kFadeSlack) {
            mFade = 0.0f;
            // Ending in off, not just at fade 0, makes draw() skip the blur and the next appear()
            // refill the history.
            mBlurState = BlurOff;
        }
    }
}

// Compares both edges exactly, without a tolerance, so the slightest movement of either one
// counts. The unused w is left out.
bool uVelderEffectBlur::isEntryEqual(u32 a, u32 b) const {
    const ZeVector4 *inner = mpHistory, *outer = mpHistory + mHistoryNum;
    return inner[a].x == inner[b].x && inner[a].y == inner[b].y && inner[a].z == inner[b].z &&
           outer[a].x == outer[b].x && outer[a].y == outer[b].y && outer[a].z == outer[b].z;
}

// Each frame: pushes the blade's current edge points onto the history (the first frame fills all of it)
// and picks the drawn span, from the first pair that moved to the last one before the history stands still;
// a blade that has not moved draws nothing.
void uVelderEffectBlur::stepHistory() {
    if (!mpHistory)
        return;
    ZeVector4* inner = mpHistory;
    ZeVector4* outer = mpHistory + mHistoryNum;
    // Without an updated quad particle this frame, the newest entry is pushed again, which counts
    // as a blade standing still.
    ZeVector4 currentInner = inner[0], currentOuter = outer[0];
    const Element* first = getElement(0);
    // EffectQuad::part() is only used on elements of type 2 here; drawRibbon() makes the same
    // check.
    if (first && first->mType == 2 && (first->mState & StateUpdate) && first->mpActiveTop) {
        const EffectQuad::Part& quad = EffectQuad::part(*first->mpActiveTop);
        currentInner = point4(quad.mCorner[mPointPair == 2 ? 0 : 2]);
        currentOuter = point4(quad.mCorner[mPointPair == 2 ? 2 : 3]);
    }
    // With all entries equal there is no movement to draw yet, so the span is left empty.
    if (mFillState == 0) {
        for (u32 i = 0; i < mHistoryNum; ++i) {
            inner[i] = currentInner;
            outer[i] = currentOuter;
        }
        mFillState = 1;
        mFirst = mLast = 0;
        return;
    }
    // Runs from the oldest entry down, so that each one is copied before it is overwritten; the
    // oldest pair drops out.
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
    // Skips the newest frames in which the blade stood still.
    while (start < last && isEntryEqual(start, start + 1))
        ++start;
    // All entries are equal; first equal to last is the empty span that drawRibbon() rejects.
    if (start == last) {
        mFirst = mLast = u8(last);
        return;
    }
    u32 end = start + 1;
    // With six entries A A B C C C the start is 1 and the end stops at 3, so the ribbon runs A, B,
    // C. Movement older than a standstill is not drawn.
    while (end < last && !isEntryEqual(end, end + 1))
        ++end;
    // The span is kept in bytes, so no history index may exceed 255.
    mFirst = u8(start);
    mLast = u8(end);
}

void uVelderEffectBlur::draw(cTrans* context) {
    // The element count is tested here because mpElement[0] is read right after.
    if (getSleep() || !mElementNum || mBlurState == BlurOff || !mpHistory || !cEffectRenderer::spInstance)
        return;
    Element& element = mpElement[0];
    if (!effectElementVisible(element, cEffectRenderer::spInstance->getView(context)))
        return;
    drawRibbon(context, *this, element, mpHistory, mpHistory + mHistoryNum, mHistoryNum, mFirst, mLast,
               kSubdivisions, mFade, mOrientation);
}

// Draws the ribbon as lit quads with the first particle's colour, size and texture cell; the corner
// templates are turned by `orientation` and mixed along the ribbon.
void uVelderEffectBlur::drawRibbon(cTrans* context, uEffectEdit& unit, Element& element,
                                   const ZeVector4* inner, const ZeVector4* outer, u32 n, u32 first, u32 last,
                                   u32 subdivisions, f32 fade, u32 orientation) {
    using namespace EffectQuad;
    sPrim* prim = sPrim::spInstance;
    // Guards the indexing as well as the look: `last` must lie inside the `n` entries, and a span
    // needs at least two of them.
    if (first == last || last >= n || first > last || !element.mpActiveTop || element.mType != 2 ||
        fade == 0.0f || !prim || !context || subdivisions == 0)
        return;
    sPrim::Batch* batch = prim->begin(context, element.mDrawKind, &unit);
    if (!batch)
        return;
    const u8* block = element.mpParam;
    const s32 key = effectElementKey(*batch, element);
    const Particle& particle = *element.mpActiveTop;
    const Part& p = part(particle);
    // The particle keeps two states; `c` is the current one and `s` the other.
    const u32 c = particle.mCur & 1, s = c ^ 1;
    // Without EditFraction t is 0 and the `s` state is used unblended. With t 0.25, values 2 and 4
    // give 2.5.
    const f32 t = (unit.getEditFlag() & EditFraction) ? unit.getTimeInterpolationRate() : 0.0f;
    const u32 colour = effectLerpColor(p.mColor[s], p.mColor[c], t);
    const f32 value = p.mValue[s] + t * (p.mValue[c] - p.mValue[s]);
    const rEffectAnimation* table =
        element.mpSetEntry ? zeCast<rEffectAnimation>(element.mpSetEntry->mpAnim) : nullptr;
    const rEffectAnimation::FrameEntry* entry = table ? effectPatternEntry(p.mCursor, *table) : nullptr;
    // The cell stays null when the entry has no animation of this class or no frame; the texture
    // set is then ~0 and no pattern coordinates are applied.
    const rEffectAnimation::Pattern* cell = entry ? table->getPattern(entry->mPattern) : nullptr;
    // The pattern's texture set is bound only when effectBindTextures() reports false.
    if (!effectBindTextures(*batch, element))
        effectBindTextureSet(*batch, element, cell ? cell->mTextureSet : ~0u);
    EffectPrimVertex corner[4];
    for (EffectPrimVertex& v : corner) {
        effectFillPrim(v, ZeVector3(), colour, 0.0f, 0.0f, 0.0f, effectTruncWord(value * 256.0f),
                       toVector(p.mNormal), toVector(p.mTangent));
        v.mByte = 0;
    }
    if (cell)
        effectPatternUV(corner, ElementParam::read<f32>(block, kUScale),
                        ElementParam::read<f32>(block, kVScale), *cell, p.mCursor.mMode);
    EffectPrimVertex templates[4];
    // Orientation 0 keeps the corners in place, while 3 takes them as 2, 0, 3, 1. The mask keeps
    // the row inside the table.
    for (u32 i = 0; i < 4; ++i)
        templates[i] = corner[kCornerOf[orientation & 3][i]];
    const u8 byte = block[ElementParam::kPrimitiveByte];
    const s16 word = ElementParam::read<s16>(block, ElementParam::kPrimitiveWord);
    const cEffectRenderer::View view =
        cEffectRenderer::spInstance ? cEffectRenderer::spInstance->getView(context) : cEffectRenderer::View();
    // Curved ribbons take their two rows of points from the frame's work memory.
    const u32 scratchSize = u32(2 * (subdivisions + 1) * sizeof(ZeVector4));
    // A single segment needs no work memory. If a longer ribbon gets none, forEachRibbonQuad()
    // returns without drawing.
    auto* scratch =
        last - first >= 2 && sEffect::spInstance
            ? reinterpret_cast<ZeVector3*>(sEffect::spInstance->getWorkSlice(view.mJobNo, scratchSize))
            : nullptr;
    forEachRibbonQuad(inner, outer, first, last, subdivisions, scratch,
                      [&](const ZeVector3(&at)[4], f32 u0, f32 u1) {
                          // The inner edge blends templates 0 to 1 and the outer edge 2 to 3, with
                          // u going from 0 at the newest row to 1 at the oldest.
                          EffectPrimVertex v[4] = {mixTemplate(templates[0], templates[1], u0),
                                                   mixTemplate(templates[0], templates[1], u1),
                                                   mixTemplate(templates[2], templates[3], u0),
                                                   mixTemplate(templates[2], templates[3], u1)};
                          for (u32 i = 0; i < 4; ++i)
                              v[i].mPos = at[i];
                          effectAddLitQuadEx(*batch, &v[0], &v[1], &v[2], &v[3], byte, p.mKey[0], word, key);
                      });
}

void uVelderEffectBlur::forEachRibbonQuad(const ZeVector4* inner, const ZeVector4* outer, u32 first, u32 last,
                                          u32 subdivisions, ZeVector3* scratch, const RibbonQuad& quad) {
    // Counts segments, not rows; the test keeps the unsigned subtraction from wrapping when the
    // span is empty or reversed.
    const u32 j = last > first ? last - first : 0;
    if (j == 0 || subdivisions == 0)
        return;
    // One segment is a single quad.
    if (j == 1) {
        const ZeVector3 in[2] = {point3(inner[first]), point3(inner[last])};
        const ZeVector3 out[2] = {point3(outer[first]), point3(outer[last])};
        stripQuads(0, 1.0f, in, out, 1, quad);
        return;
    }
    if (!scratch)
        return;
    const u32 points = subdivisions + 1;
    // `scratch` must hold two rows of subdivisions + 1 points, the inner edge first. Each strip
    // overwrites them, so `quad` has to use its corners during the call.
    ZeVector3* rowPoints[2] = {scratch, scratch + points};
    const ZeVector4* rows[2] = {inner, outer};
    const f32 sub = f32(subdivisions);
    // Two segments: one cubic through the three rows, drawn as three strips.
    if (j == 2) {
        ZeCubicCoefs cubic[2];
        for (u32 r = 0; r < 2; ++r) {
            const ZeVector3 p0 = point3(rows[r][first]), p1 = point3(rows[r][first + 1]),
                            p2 = point3(rows[r][last]);
            makeCubicCoefs3(p0, (p0 * 2.0f + p1) * (1.0f / 3.0f), (p1 * 2.0f + p2) * (1.0f / 3.0f), p2,
                            cubic[r]);
        }
        for (u32 part = 0; part < 3; ++part) {
            for (u32 r = 0; r < 2; ++r)
                for (u32 k = 0; k < points; ++k)
                    rowPoints[r][k] = evalCubicCoefs(cubic[r], f32(part) / 3.0f + f32(k) / (3.0f * sub));
            stripQuads(part, 1.0f / 3.0f, rowPoints[0], rowPoints[1], subdivisions, quad);
        }
        return;
    }
    // More segments: a cubic through four neighbouring rows for each, evaluated over its own third.
    for (u32 segment = 0; segment < j; ++segment) {
        // The window of four rows is held inside the span at both ends. For rows 0 to 5 the five
        // segments start at 0, 0, 1, 2 and 2, so start + 3 never passes `last`.
        const u32 start = segment == 0 ? first : segment == j - 1 ? first + segment - 2 : first + segment - 1;
        // Picks the third of the cubic that lies between the segment's own two rows: the first
        // third at the start, the last at the end, the middle one elsewhere.
        const f32 t0 = segment == 0 ? 0.0f : segment == j - 1 ? 2.0f / 3.0f : 1.0f / 3.0f;
        for (u32 r = 0; r < 2; ++r) {
            ZeCubicCoefs cubic;
            makeCubicCoefs3(point3(rows[r][start]), point3(rows[r][start + 1]), point3(rows[r][start + 2]),
                            point3(rows[r][start + 3]), cubic);
            for (u32 k = 0; k < points; ++k)
                rowPoints[r][k] = evalCubicCoefs(cubic, t0 + f32(k) / (3.0f * sub));
        }
        // Every segment gets an equal share of u whatever its length, so with five segments each
        // takes 0.2 of the texture range.
        stripQuads(segment, 1.0f / f32(j), rowPoints[0], rowPoints[1], subdivisions, quad);
    }
}
