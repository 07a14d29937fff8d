/*
 * Attaches a blade effect to a parent unit and keeps its picture, its blur and its ten attack
 * capsules in step. The blade and the blur each have their own state and alpha; the parent steers
 * them through request flags that moveShell collects, and move3 applies a requested style. Once
 * the parent has moved, moveLate records the blade's line in a history, newest first, and
 * stretches the capsules between the last two lines. draw uses the same history for the blur
 * ribbon, so resetting mSweepCnt affects both hits and picture.
 */
#include "uShellEffect15.h"

#include "EffectPrim.h"
#include "EffectRibbon.h"
#include "EffectTrailStrip.h"
#include "GameShared.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cPilotedMech.h"
#include "cShellResSets.h"
#include "rEffectSetDataList.h"
#include "sEffect.h"
#include "sResource.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCharacter.h"
#include "uVelderActorModel.h"
#include "uVelderEffectBlur.h"

#include <algorithm>
#include <utility>

ZE_CLASS_DEFINE(uShellEffect15, uShellEffect, Effect)

namespace {

constexpr u32 kBlurSubdivisions = 20;
constexpr const char* kFx15BladeBank = "RG\\RG07\\RG_0700";
constexpr s32 kFx15HitSound = 91;
constexpr u32 kHitEffectLight = 0x03000041;  // styles 0 and 1
constexpr u32 kHitEffectHeavy = 0x03000040;  // style 2

// All styles share a radius of 100, which placeNodes also uses to inset the end nodes. No speed or
// move time is set, since the blade follows its parent instead of flying.
constexpr cShellParam fx15Row(s32 point, s16 shrink, s16 blown, s16 stop, s16 muteki, u64 attribute) {
    cShellParam r = {};
    r.mParam = cHitParamRecord::attack(point, shrink, blown, stop, 2, 8.0f, muteki, attribute, 32);
    r.mHitRadius = 100.0f;
    return r;
}

// Indexed by blade style, not by shell type: a type only picks its starting style, and the parent
// can ask for another one later.
constexpr cShellParam kFx15Rows[uShellEffect15::kStyleNum] = {
    fx15Row(30000, 31000, 10000, 0, 90, 0x40200000001),
    fx15Row(40000, 10000, 31000, 0, 90, 0x40200000001),
    fx15Row(60000, 10000, 31000, 0, 90, 0x40200000001),
    fx15Row(10000, 10000, 20000, 2, 5, 0x200000001),
};

/// What each type plays and how it starts.
struct BladeLook {
    const char* mpFile;
    s32 mGroupNo;
    u8 mStartStyle;
};
constexpr BladeLook kFx15Looks[uShellEffect15::kTypeNum] = {
    {"effect\\sl_RG\\rg0720", 50, 0}, {"effect\\sl_RG\\rg0720", 51, 0}, {"effect\\sl_RG\\rg4240", 50, 3},
    {"effect\\sl_RG\\rg4240", 51, 3}, {"effect\\sl_RG\\rg4240", 52, 3}, {"effect\\sl_RG\\rg4240", 53, 3},
    {"effect\\sl_RG\\rg4240", 54, 3}};

// The last two are the hit flashes that onHitCharacter requests for styles 0 to 2. The other set
// does without them, as its types start in style 3, which shows no flash.
constexpr u32 kBladeEffects[] = {0x0600000C, 0x03000040, 0x03000041};
constexpr u32 kHeavyEffects[] = {0x0600003E};
cResMan sFx15Sets[2];
const ShellResDesc kFx15Descs[2] = {
    {nullptr, {kFx15BladeBank, nullptr, nullptr, kShellCommonBank}, kBladeEffects, 3, nullptr, 0},
    {nullptr, {kFx15BladeBank, nullptr, nullptr, kShellCommonBank}, kHeavyEffects, 1, nullptr, 0}};
const ShellResType kFx15Types[uShellEffect15::kTypeNum] = {{0}, {0}, {1}, {1}, {1}, {1}, {1}};
const cShellResSets sFx15ResSets(sFx15Sets, kFx15Descs, kFx15Types, true);

ZeVector3 fx15ToVector(const ZeVector4& v) { return ZeVector3(v.x, v.y, v.z); }
ZeVector4 toPoint(const ZeVector3& v) { return ZeVector4(v.x, v.y, v.z, 1.0f); }

}  // namespace

uShellEffect15::uShellEffect15() : uShellEffect15(nullptr, 0, 0) {}

uShellEffect15::uShellEffect15(cUnit* parent, u32 synchro, u8 type) {
    if (!setup(parent, synchro, type))
        kill();
}

uShellEffect15::~uShellEffect15() {
    // The history is one block, with one half for the base points and the other for the tips, so a
    // single free covers both.
    zeFreeAndClear(mpSweep);
    mSweepNum = 0;
}

bool uShellEffect15::requestResources(u8 type) { return sFx15ResSets.request(type); }
void uShellEffect15::releaseResources(u8 type) { sFx15ResSets.release(type); }
const cShellParam& uShellEffect15::getRow(u8 style) { return kFx15Rows[style < kStyleNum ? style : 0]; }
bool uShellEffect15::isReady() {
    // A type past the table has no resource set to wait for, so it counts as ready; setup has
    // already refused it and the constructor has killed the shell.
    return mShellType >= kTypeNum || mHold.bind(sFx15ResSets, mShellType, this);
}

// Translates a shell type into the index of its request flags in the parent mech, or -1 where that
// kind of mech has no such blade. Type 0 is entry 1 on an ordinary blade mech and -1 on a large
// one; type 4 is entry 4 on a large mech only.
s32 uShellEffect15::getMechEntry(u8 type, bool largeMech) {
    constexpr s32 kBladeMech[kTypeNum] = {1, 0, -1, -1, -1, -1, -1};
    constexpr s32 kLargeMech[kTypeNum] = {-1, -1, 1, 0, 4, 3, 2};
    if (type >= kTypeNum)
        return -1;
    return largeMech ? kLargeMech[type] : kBladeMech[type];
}

void uShellEffect15::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kEvent = P::FlagNoWrite | P::FlagCommand;
    list.addGroup(this, "Blade Command");
    list.add(P("Blade Appear", P::TypeEvent, kEvent, this, &uShellEffect15::onBladeAppear));
    list.add(P("Blade Vanish", P::TypeEvent, kEvent, this, &uShellEffect15::onBladeVanish));
    list.add(P("Blade Off", P::TypeEvent, kEvent, this, &uShellEffect15::onBladeOff));
    list.add(P("Blade Finish", P::TypeEvent, kEvent, this, &uShellEffect15::onBladeFinish));
    list.addGroupEnd(this);
    list.addGroup(this, "Blur Command");
    list.add(P("Blur Appear", P::TypeEvent, kEvent, this, &uShellEffect15::onBlurAppear));
    list.add(P("Blur Vanish", P::TypeEvent, kEvent, this, &uShellEffect15::onBlurVanish));
    list.add(P("Blur Off", P::TypeEvent, kEvent, this, &uShellEffect15::onBlurOff));
    list.addGroupEnd(this);
    // Going through the setter keeps an edited length from falling below kMinLength.
    list.add(P("mBladeLength", P::TypeF32, 0, this, zePropertyGetter<&uShellEffect15::getBladeLength>,
               zePropertySetter<&uShellEffect15::setBladeLength>));
    uShellEffect::registerProperties(list);
}

// The event properties take a plain function with the owner as argument, so these static handlers
// cast it back and forward to the member. The owner is the object that registered the property,
// which makes the cast valid.
void uShellEffect15::onBladeAppear(ZeObject* owner, u32) {
    static_cast<uShellEffect15*>(owner)->bladeAppear();
}
void uShellEffect15::onBladeVanish(ZeObject* owner, u32) {
    static_cast<uShellEffect15*>(owner)->bladeVanish();
}
void uShellEffect15::onBladeOff(ZeObject* owner, u32) { static_cast<uShellEffect15*>(owner)->bladeOff(); }
void uShellEffect15::onBladeFinish(ZeObject* owner, u32) {
    static_cast<uShellEffect15*>(owner)->bladeFinish();
}
void uShellEffect15::onBlurAppear(ZeObject* owner, u32) { static_cast<uShellEffect15*>(owner)->blurAppear(); }
void uShellEffect15::onBlurVanish(ZeObject* owner, u32) { static_cast<uShellEffect15*>(owner)->blurVanish(); }
void uShellEffect15::onBlurOff(ZeObject* owner, u32) { static_cast<uShellEffect15*>(owner)->blurOff(); }

// Loads the type's look, attaches the effect to the parent and builds the ten attack nodes under one hit
// id, with the sweep history; the blade starts appearing at its shortest length.
bool uShellEffect15::setup(cUnit* parent, u32 synchro, u8 type) {
    mShellType = type;
    mIsHitFx = 0;
    mSweepNum = kSweepNum;
    if (type >= kTypeNum)
        return false;
    const BladeLook& look = kFx15Looks[type];
    mBladeType = look.mStartStyle;
    auto* list = static_cast<rEffectSetDataList*>(
        velderLoadOptional(&rEffectSetDataList::sClassRecord, look.mpFile, sResource::RequestLoad));
    if (!list)
        return false;
    const bool ready =
        uEffectEdit::setup(zeCast<uCoord>(parent), 0, nullptr, nullptr, synchro, list, look.mGroupNo, -1, -1);
    // The reference from the load is dropped before the result is tested, so success and failure
    // both release it.
    list->release();
    if (!ready)
        return false;
    const auto* coord = zeCast<uCoord>(parent);
    mStartPos = coord ? coord->getPos() : mPos;
    if (!mHit.init(this, kNodeNum, false))
        return false;
    // Only a character becomes the owner. The node group below takes the parent's address whatever
    // its class.
    mpOwner = zeCast<uCharacter>(parent) ? parent : nullptr;
    mpHitParam = &kFx15Rows[mBladeType];
    // All ten capsules share this id so that they count as one swing; separate ids would let one
    // swing strike once per node.
    const u32 id = cHitUniqueID::newId();
    for (u32 i = 0; i < kNodeNum; ++i) {
        cHitTree::Node* node = mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule);
        if (!node)
            return false;
        // Both ends start on one point, and placeNodes gives the capsule its extent at the first
        // moveLate.
        node->setPoint(0, mStartPos);
        node->setPoint(1, mStartPos);
        node->mGroup = reinterpret_cast<uintptr_t>(parent);
        node->mRadius = mpHitParam->mHitRadius;
        node->mRadiusTimeNow = 0;
        node->mEntry = true;
        node->mUniqueID = id;
        applyHitParam(node);
    }
    mpSweep = static_cast<ZeVector4*>(zeAlloc(ZeHeapSlot::Unit, mSweepNum * 2 * sizeof(ZeVector4), 32));
    if (!mpSweep)
        return false;
    for (u32 i = 0; i < 2u * mSweepNum; ++i)
        mpSweep[i] = ZeVector4();
    mSoundLevel = mpHitParam->mSoundLevel;
    mBladeLength = kMinLength;
    setBladeState(BladeAppearing);
    setBlurState(BlurOff);
    mSweepCnt = mSweepStart = mSweepEnd = 0;
    // Equal to the current style, so move3 sees no pending change until the parent asks for one.
    mBladeTypeReq = mBladeType;
    mIsBladeAlive = 1;
    mBladeAlpha = mBlurAlpha = 0.0f;
    return true;
}

void uShellEffect15::setEntries(bool on) {
    for (u32 i = 0; i < mHit.getNum(); ++i) {
        if (cHitTree::Node* node = mHit.getNode(i))
            node->mEntry = on;
    }
}

// Each new appearance is a new swing: the nodes take a fresh hit id so the blade may strike again.
void uShellEffect15::bladeAppear() {
    const BladeState state = getBladeState();
    // A repeated request during a swing must not hand out a new id, or the same swing could strike
    // again. A finished blade never comes back.
    if (state == BladeAppearing || state == BladeShown || state == BladeFinished)
        return;
    // Makes the next moveLate refill the whole history, so neither the blur nor the capsules
    // stretch from where the blade was last seen. A blade caught while vanishing keeps its history
    // and fades up from its current alpha.
    if (state == BladeOff)
        mSweepCnt = 0;
    setBladeState(BladeAppearing);
    const u32 id = cHitUniqueID::newId();
    for (u32 i = 0; i < mHit.getNum(); ++i) {
        if (cHitTree::Node* node = mHit.getNode(i)) {
            node->mEntry = true;
            node->mUniqueID = id;
        }
    }
}

void uShellEffect15::bladeVanish() {
    const BladeState state = getBladeState();
    if (state == BladeOff || state == BladeFinished)
        return;
    // The nodes stay enabled during the fade, so the blade can still hit until bladeOff runs.
    setBladeState(BladeVanishing);
    setBlurState(BlurVanishing);
}

void uShellEffect15::bladeOff() {
    if (getBladeState() == BladeFinished)
        return;
    setBladeState(BladeOff);
    setBlurState(BlurOff);
    mBladeAlpha = 0.0f;
    setEntries(false);
}

void uShellEffect15::blurAppear() {
    const BlurState state = getBlurState();
    // The stored lines may date from an earlier swing; restarting the history keeps the new ribbon
    // from reaching back to them.
    if (state == BlurOff)
        mSweepCnt = 0;
    if (state != BlurAppearing && state != BlurShown)
        setBlurState(BlurAppearing);
}

void uShellEffect15::blurVanish() {
    if (getBlurState() != BlurOff)
        setBlurState(BlurVanishing);
}

void uShellEffect15::blurOff() {
    setBlurState(BlurOff);
    mBlurAlpha = 0.0f;
}

void uShellEffect15::setBladeLength(f32 length) { mBladeLength = length < kMinLength ? kMinLength : length; }

// Within each pair the off request wins. The blade is handled last because bladeOff also switches
// the blur off: a blur-on and a blade-off request in the same frame leave both off.
void uShellEffect15::applyRequests(bool appear, bool off, bool blurOn, bool blurOffReq, f32 length) {
    if (blurOffReq)
        blurOff();
    else if (blurOn)
        blurAppear();
    setBladeLength(length);
    if (off)
        bladeOff();
    else if (appear)
        bladeAppear();
}

// Takes this frame's blade and blur requests of the parent, a piloted mech's entry or an actor model's,
// clearing each as it is read.
void uShellEffect15::takeRequests(cUnit& parent) {
    const cPilotedMech::BladeRequests blades = cPilotedMech::bladeRequestsOf(&parent);
    if (blades.mKind != cPilotedMech::BladeRequests::KindNone) {
        const bool large = blades.mKind == cPilotedMech::BladeRequests::KindLarge;
        // Set for this kind of parent alone, so blades on large mechs and actor models make no hit
        // flash or sound from here.
        if (!large)
            mIsHitFx = cCharacterState::of(&parent)->getPilotedMech()->isBladeAttack() ? 1 : 0;
        const s32 entry = getMechEntry(mShellType, large);
        // Leaves before touching any flag, so requests meant for another blade stay in place for
        // it.
        if (entry < 0 || u32(entry) >= blades.mBladeNum)
            return;
        if (!large)
            mBladeTypeReq = u8(*blades.mpParamType);
        // std::exchange reads and clears a flag in one go, so a request acts once. For a large
        // mech the short circuit leaves the blade-off flag unread and uncleared.
        applyRequests(std::exchange(blades.mpAppearReq[entry], false),
                      !large && std::exchange(blades.mpOffReq[entry], false),
                      std::exchange(blades.mpBlurAppearReq[entry], false),
                      std::exchange(blades.mpBlurOffReq[entry], false), *blades.mpLength);
    } else if (auto* actor = zeCast<uVelderActorModel>(&parent)) {
        // Actor models order their entries differently from mechs: type 0 uses entry 0 here but
        // entry 1 on an ordinary blade mech.
        const u32 entry = mShellType == 0 ? 0 : 1;
        mBladeTypeReq = actor->mBladeType;
        applyRequests(std::exchange(actor->mIsBladeAppearReq[entry], u8(0)) != 0,
                      std::exchange(actor->mIsBladeOffReq[entry], u8(0)) != 0,
                      std::exchange(actor->mIsBladeBlurAppearReq[entry], u8(0)) != 0,
                      std::exchange(actor->mIsBladeBlurOffReq[entry], u8(0)) != 0, actor->mBladeLength);
    }
}

// Each frame: the blade lives while its parent lives and shares a synchro bit; then the blade and the blur
// fade in and out a fifth a frame. A blade that has faded out switches off.
bool uShellEffect15::moveShell() {
    // Has to be raised again by takeRequests each frame, so hit effects stop as soon as the mech's
    // blade attack ends.
    mIsHitFx = 0;
    cUnit* parent = getModel();
    if (parent && mIsBladeAlive) {
        const auto* character = zeCast<uCharacter>(parent);
        if (!isLive(parent))
            mIsBladeAlive = 0;
        else if (character && mSynchroFlag && !(mSynchroFlag & character->mSynchroFlag))
            mIsBladeAlive = 0;
        if (mIsBladeAlive)
            takeRequests(*parent);
    }
    const f32 step = kFadeStep * getDeltaTime();
    if (getBladeState() != BladeFinished) {
        if (!mIsBladeAlive) {
            // The hits go off before the effect is told to finish, and BladeFinished then makes
            // this block run only once.
            setEntries(false);
            finish();
            setBladeState(BladeFinished);
        } else if (getBladeState() == BladeAppearing) {
            mBladeAlpha += step;
            if (mBladeAlpha >= 1.0f) {
                mBladeAlpha = 1.0f;
                setBladeState(BladeShown);
            }
        } else if (getBladeState() == BladeVanishing) {
            mBladeAlpha -= step;
            if (mBladeAlpha <= 0.0f) {
                mBladeAlpha = 0.0f;
                // Goes through bladeOff and not just the state, because the nodes must be disabled
                // and the blur stopped as well.
                bladeOff();
            }
        }
    }
    if (getBlurState() == BlurAppearing) {
        mBlurAlpha += step;
        if (mBlurAlpha >= 1.0f) {
            mBlurAlpha = 1.0f;
            setBlurState(BlurShown);
        }
    } else if (getBlurState() == BlurVanishing) {
        mBlurAlpha -= step;
        if (mBlurAlpha <= 0.0f) {
            mBlurAlpha = 0.0f;
            setBlurState(BlurOff);
        }
    }
    // True even for a finished blade; its end is left to finish() and not to the return value.
    return true;
}

// A new blade style asked for takes effect here, before the hit pass: every node takes its row.
void uShellEffect15::move3() {
    if (getBladeState() != BladeFinished && mBladeTypeReq != mBladeType) {
        // A style past the table is ignored and the request is set back to the current one. With
        // style 0 and a request for 7, both end up 0 and the nodes simply take row 0 again.
        mBladeType = mBladeTypeReq < kStyleNum ? mBladeTypeReq : mBladeType;
        mBladeTypeReq = mBladeType;
        mpHitParam = &kFx15Rows[mBladeType];
        for (u32 i = 0; i < mHit.getNum(); ++i) {
            if (cHitTree::Node* node = mHit.getNode(i)) {
                node->mRadiusTimeNow = 0;
                node->mRadius = mpHitParam->mHitRadius;
                applyHitParam(node);
            }
        }
    }
    // The base step runs last so that it already sees the nodes with their new row.
    uShellEffect::move3();
}

void uShellEffect15::getBladeLine(ZeVector3& b, ZeVector3& t) {
    // The newest recorded line is the fallback: while the strip has no particle, no update or
    // fewer than two points, the blade stays where it was.
    b = fx15ToVector(base(0));
    t = fx15ToVector(tip(0));
    const Element* first = getElement(0);
    if (!first || first->mType != 1 || !(first->mState & StateUpdate) || !first->mpActiveTop ||
        !first->mpParam || first->mpParam[ElementParam::kTrailPointNum] < 2)
        return;
    // The drawn blade has the blade's length in both slots the draw blends.
    for (u32 slot = 0; slot < 2; ++slot) {
        ZeVector3* points = effectTrailSlotPoints(*first, *first->mpActiveTop, slot);
        // This writes into the particle's own trail points, so the picture gets the same length as
        // the hit line.
        points[1] = points[0] + normalisedOrSelf(points[1] - points[0]) * mBladeLength;
    }
    EffectPrimVertex strip[2];
    effectTrailPointsLerp(*this, *first, *first->mpActiveTop, strip, 2);
    b = strip[0].mPos;
    // Blending two directions shortens the result, so the length is put back. Two blades of length
    // 100 at a right angle, blended halfway, would give a line of only about 71.
    t = b + normalisedOrSelf(strip[1].mPos - strip[0].mPos) * mBladeLength;
}

bool uShellEffect15::isSweepEqual(u32 a, u32 b) const {
    const ZeVector4 &ba = base(a), &bb = base(b), &ta = tip(a), &tb = tip(b);
    // An exact comparison works here: a blade at rest records the same floats again, and shifting
    // the history copies them unchanged.
    return ba.x == bb.x && ba.y == bb.y && ba.z == bb.z && ta.x == tb.x && ta.y == tb.y && ta.z == tb.z;
}

// After the parent has moved: pushes the blade's line onto the sweep history (the first frame fills all of
// it), picks the span that moved, as the blade blur does, and sweeps the nodes between the last two lines.
bool uShellEffect15::moveLate() {
    if (!mpSweep || mSweepNum == 0)
        return true;
    ZeVector3 b, t;
    // Must come before the shift and the fill below, since it may read entry 0 as the last known
    // line.
    getBladeLine(b, t);
    if (mSweepCnt == 0) {
        for (u32 i = 0; i < mSweepNum; ++i) {
            base(i) = toPoint(b);
            tip(i) = toPoint(t);
        }
        mSweepCnt = 1;
        mSweepStart = mSweepEnd = 0;
    } else {
        // Runs from the oldest entry down, so each line is copied before it is overwritten.
        for (u32 i = mSweepNum - 1u; i > 0; --i) {
            base(i) = base(i - 1);
            tip(i) = tip(i - 1);
        }
        base(0) = toPoint(b);
        tip(0) = toPoint(t);
        if (mSweepCnt < mSweepNum)
            ++mSweepCnt;
        const u32 last = mSweepNum - 1u;
        u32 start = 0;
        // Skips the newest lines while the blade stands still; the span then runs on until two
        // neighbours are equal again. For lines A A B C C C, newest first, start is 1 and end is
        // 3. If all lines are equal, both are the last index and the span is empty.
        while (start < last && isSweepEqual(start, start + 1))
            ++start;
        if (start == last) {
            mSweepStart = mSweepEnd = u8(last);
        } else {
            u32 end = start + 1;
            while (end < last && !isSweepEqual(end, end + 1))
                ++end;
            mSweepStart = u8(start);
            mSweepEnd = u8(end);
        }
    }
    if (getBladeState() != BladeFinished)
        placeNodes(b, t);
    return true;
}

void uShellEffect15::placeNodes(const ZeVector3& b, const ZeVector3& t) {
    const f32 r = getRow(mBladeType).mHitRadius;
    const f32 len = length(t - b);
    // Node 0 one radius in from the tip, node 9 one radius out from the base.
    f32 a = 1.0f, c = 0.0f;
    if (r <= len) {
        // With a radius of 100 and a length of 300 the weights run from 2/3 to 1/3, which puts the
        // nodes between 200 and 100 units from the base. A blade shorter than the radius has no
        // room for the inset and uses its full length.
        a = (len - r) / len;
        c = r / len;
    }
    // Entry 1 is the previous frame's line only because moveLate has just pushed the current one
    // into entry 0. With a single entry both lines are the same and nothing is swept.
    const ZeVector3 oldBase = fx15ToVector(base(mSweepNum > 1 ? 1 : 0));
    const ZeVector3 oldTip = fx15ToVector(tip(mSweepNum > 1 ? 1 : 0));
    for (u32 k = 0; k < kNodeNum && k < mHit.getNum(); ++k) {
        const f32 s = f32(k) / f32(kNodeNum - 1);
        const f32 w = (1.0f - s) * a + s * c;
        const ZeVector3 now = b * (1.0f - w) + t * w;
        const ZeVector3 before = oldBase * (1.0f - w) + oldTip * w;
        cHitTree::Node* node = mHit.getNode(k);
        if (node && node->mType == cHitTree::Node::TypeContact && node->getAtckParam()) {
            // Each capsule follows one point of the blade from its old place to its new one, so a
            // fast swing leaves no gap between frames. The attack direction is that of the travel,
            // not of the blade.
            node->setPoint(0, before);
            node->setPoint(1, now);
            node->setAtckVec(normalisedOrSelf(now - before));
        }
    }
}

void uShellEffect15::playHitSound(const ZeVector3& pos) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kFx15BladeBank, kFx15HitSound, this, pos, nullptr, 1);
}

// The hit flash and sound of a blade strike, only for a mech's blade attack and styles 0 to 2.
void uShellEffect15::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                    u8 material) {
    (void)unit;
    (void)material;
    if (!mIsHitFx || mBladeType > 2)
        return;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(mBladeType == 2 ? kHitEffectHeavy : kHitEffectLight, &pos, &reversed,
                                   nullptr, 0, 0, 0, kEffectLine);
    playHitSound(pos);
}

void uShellEffect15::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)normal;
    (void)attr;
    (void)material;
    // Striking the scene makes a sound for styles 1 and 2 only, and never a flash.
    if (mIsHitFx && (mBladeType == 1 || mBladeType == 2))
        playHitSound(pos);
}

void uShellEffect15::drawBlade(cTrans* context, cEffectRenderer& renderer,
                               const cEffectRenderer::View& view) {
    Element* blade = getElement(0);
    if (!blade || mBladeAlpha <= 0.0f || !effectElementVisible(*blade, view))
        return;
    // A strip's colours fade with the blade for this draw only.
    constexpr u32 kFadedMax = 16;
    Particle* faded[kFadedMax] = {};
    u32 kept[kFadedMax][4] = {};
    u32 n = 0;
    for (Particle* p = blade->mpActiveTop; blade->mType == 1 && p && n < kFadedMax; p = p->mpNext, ++n) {
        u32* color = &EffectRibbon::part(*p).mColor[0][0];
        faded[n] = p;
        for (u32 k = 0; k < 4; ++k) {
            kept[n][k] = color[k];
            // Only the top byte changes: alpha 0x80 at a blade alpha of 0.5 becomes 0x40, and the
            // colour stays as it was.
            color[k] = (color[k] & 0x00FFFFFFu) | u32(f32(color[k] >> 24) * mBladeAlpha) << 24;
        }
    }
    u8* scratch = getDrawWorkSize() && sEffect::spInstance
                      ? static_cast<u8*>(sEffect::spInstance->getWorkSlice(view.mJobNo, getDrawWorkSize()))
                      : nullptr;
    renderer.drawElement(*this, context, *blade, scratch, (getEditFlag() & EditFraction) != 0);
    // Without this the fade would build up from draw to draw, 0x80 to 0x40 to 0x20, since the next
    // draw scales whatever is stored.
    for (u32 i = 0; i < n; ++i)
        std::copy(kept[i], kept[i] + 4, &EffectRibbon::part(*faded[i]).mColor[0][0]);
}

// The blade while it shows, then its blur through the sweep history, as faded as both.
void uShellEffect15::draw(cTrans* context) {
    cEffectRenderer* renderer = cEffectRenderer::spInstance;
    if (getSleep() || getElementNum() == 0 || !renderer)
        return;
    const cEffectRenderer::View view = renderer->getView(context);
    if (mIsEffectOn && getBladeState() != BladeOff)
        drawBlade(context, *renderer, view);
    // Element 0 is the blade and element 1 its blur. The ribbon's alpha is the product of the two,
    // so 0.5 and 0.6 give 0.3 and the blur never outlasts a blade that has faded to nothing.
    Element* blur = getElement(1);
    if (getBlurState() != BlurOff && blur && mpSweep && effectElementVisible(*blur, view))
        uVelderEffectBlur::drawRibbon(context, *this, *blur, mpSweep, mpSweep + mSweepNum, mSweepNum,
                                      mSweepStart, mSweepEnd, kBlurSubdivisions, mBlurAlpha * mBladeAlpha, 0);
}
