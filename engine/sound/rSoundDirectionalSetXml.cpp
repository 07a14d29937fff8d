/*
 * Turns an editable list of directional curves into the same binary tables that a native set file
 * holds. Loading reads the document into mCurveLists and calls bake, which measures, allocates and
 * fills one block and hands it to adopt in the base class. The list stays the editable source and
 * the block is a snapshot of it, so a change to the list takes effect in the tables after another
 * bake.
 */
#include "rSoundDirectionalSet.h"

#include "ZeProperty.h"
#include "rSoundDirectionalCurveXml.h"

#include <cstring>

ZE_CLASS_DEFINE(rSoundDirectionalSetXml, rSoundDirectionalSet, Resource)
ZE_CLASS_DEFINE(rSoundDirectionalSetXml::Curve, ZeObject, Resource)

namespace {

constexpr const char* kDirectionalSetDocument = "SoundDirectionalSet";

using DirectionalCurve = rSoundDirectionalCurveXml::Curve;

/// The points kept by the bake: at least 0.01 of half a turn or 0.00001 in value from the last kept one,
/// starting from (0, zero-radian value). Null `out` only counts them.
u32 keptDirectionalPoints(const DirectionalCurve& curve, SoundCurvePoint* out) {
    SoundCurvePoint last{0.0f, curve.mZeroRadianValue};
    u32 kept = 0;
    for (u32 i = 0; i < curve.getPointNum(); ++i) {
        const rSoundDirectionalCurveXml::Element* point = curve.getPoint(i);
        if (!point || !soundCurveKeeps(last, point->mAngle, point->mValue, 1.0f, 0.01f))
            continue;
        // The distance is taken from the last kept point, not from the previous one, so small
        // steps count once they add up. Starting from 0 with an unchanged value, angles 0.004,
        // 0.008 and 0.012 keep just the third.
        last = {point->mAngle, point->mValue};
        if (out)
            out[kept] = last;
        ++kept;
    }
    return kept;
}

// Gives a reference in every case, falling back to a shared default-constructed curve, so bake
// needs no null test for a resource without an effective curve.
const DirectionalCurve& effectiveDirectionalCurve(const rSoundDirectionalCurveXml* resource) {
    static const DirectionalCurve sEmpty;
    const DirectionalCurve* curve = resource ? resource->getEffectiveCurve() : nullptr;
    return curve ? *curve : sEmpty;
}

}  // namespace

rSoundDirectionalSetXml::Curve::~Curve() { setCurve(nullptr); }

void rSoundDirectionalSetXml::Curve::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mID", P::TypeU32, 0, this, &mID));
    list.addResource(this, "mpDirectionalCurve", &mpDirectionalCurve);
    list.add(P("mComment", P::TypeString, 0, this, &mComment));
}

rSoundDirectionalCurveXml* rSoundDirectionalSetXml::Curve::getCurve() const {
    return zeCast<rSoundDirectionalCurveXml>(mpDirectionalCurve);
}

void rSoundDirectionalSetXml::Curve::setCurve(rSoundDirectionalCurveXml* curve) {
    soundHold(mpDirectionalCurve, curve);
}

rSoundDirectionalSetXml::rSoundDirectionalSetXml() {
    mAttr = kSoundAttrXml;
    mCurveLists.setAutoDelete(true);
}

void rSoundDirectionalSetXml::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.add(ZeProperty("mCurveLists", ZeProperty::TypeClass, 0, this, &mCurveLists));
}

bool rSoundDirectionalSetXml::load(ZeStream& stream) {
    if (!soundLoadDocument(stream, kDirectionalSetDocument, this))
        return false;
    bake();
    return true;
}

bool rSoundDirectionalSetXml::save(ZeStream& stream) {
    return soundSaveDocument(stream, kDirectionalSetDocument, this);
}

void rSoundDirectionalSetXml::bake() {
    const u32 entryNum = mCurveLists.getLength();
    if (entryNum == 0)
        return;
    auto entry = [this](u32 i) { return zeCast<Curve>(mCurveLists.get(i)); };
    auto curveOf = [&entry](u32 i) { return entry(i) ? entry(i)->getCurve() : nullptr; };

    const rSoundDirectionalCurveXml** curves = static_cast<const rSoundDirectionalCurveXml**>(
        zeAlloc(ZeHeapSlot::Temp, entryNum * u32(sizeof(void*)), 16));
    if (!curves)
        return;
    u32 curveNum = 0;
    u64 pointNum = 0;
    for (u32 i = 0; i < entryNum; ++i) {
        const rSoundDirectionalCurveXml* curve = curveOf(i);
        u32 c = 0;
        while (c < curveNum && curves[c] != curve)
            ++c;
        // Curves are told apart by resource pointer, so entries that share one share its record.
        // Null is never listed, so an entry without a curve adds nothing.
        if (curve && c == curveNum) {
            curves[curveNum++] = curve;
            pointNum += keptDirectionalPoints(effectiveDirectionalCurve(curve), nullptr);
        }
    }

    // The same image as the file: header, entries, curve records, points.
    const u32 curvesAt = u32(sizeof(Header) + entryNum * sizeof(Entry));
    // With 3 entries naming 2 distinct curves, the curve records start 24 bytes after the header
    // and the points 32 bytes after that.
    const u32 pointsAt = curvesAt + curveNum * u32(sizeof(CurveRecord));
    // The points are summed in 64 bits because offsets in the image are 32-bit: a larger image is
    // refused below instead of wrapping to a small allocation.
    const u64 size = pointsAt + pointNum * sizeof(SoundCurvePoint);
    u8* block =
        size <= 0xFFFFFFFFu ? static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, u32(size), 16)) : nullptr;
    if (!block) {
        zeFree(curves);
        return;
    }
    const Header header{kMagic, kVersion, entryNum, curveNum};
    std::memcpy(block, &header, sizeof(header));
    for (u32 i = 0; i < entryNum; ++i) {
        const rSoundDirectionalCurveXml* curve = curveOf(i);
        u32 c = 0;
        while (c < curveNum && curves[c] != curve)
            ++c;
        // A missing entry still takes its slot, with number 0 and no curve, so record i matches
        // list position i.
        const Entry record{entry(i) ? entry(i)->mID : 0,
                           Off32<CurveRecord>(curve ? curvesAt + c * u32(sizeof(CurveRecord)) : kNone)};
        std::memcpy(block + sizeof(Header) + i * sizeof(Entry), &record, sizeof(record));
    }
    u32 at = pointsAt;
    for (u32 c = 0; c < curveNum; ++c) {
        const DirectionalCurve& curve = effectiveDirectionalCurve(curves[c]);
        // The same filter over the same curve gives the count of the first pass, so the points
        // fill exactly the room measured for them.
        const u32 kept = keptDirectionalPoints(curve, reinterpret_cast<SoundCurvePoint*>(block + at));
        const CurveRecord record{kept, curve.mZeroRadianValue, curve.mPiRadianValue,
                                 Off32<SoundCurvePoint>(kept ? at : kNone)};
        std::memcpy(block + curvesAt + c * sizeof(CurveRecord), &record, sizeof(record));
        at += kept * u32(sizeof(SoundCurvePoint));
    }
    zeFree(curves);
    // The block belongs to adopt from here on; when a check fails it is freed there and the
    // earlier tables stay.
    adopt(block, u32(size));
}
