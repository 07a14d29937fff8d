/*
 * Turns an authored list of numbered entries, each with up to three curve resources, into the same
 * table image a native file holds. Loading reads the document and then bakes it: one pass collects
 * the distinct curves and sizes the image, and a second fills a single block. The base class then
 * checks that block like a loaded file and takes it over, so lookups work the same for both forms.
 * The list stays the source for saving the document, and the tables change only when a bake
 * succeeds.
 */
#include "rSoundCurveSet.h"

#include "SoundFile.h"
#include "ZeProperty.h"
#include "rSoundCurveXml.h"

#include <cstring>

ZE_CLASS_DEFINE(rSoundCurveSetXml, rSoundCurveSet, Resource)
ZE_CLASS_DEFINE(rSoundCurveSetXml::BasicCurves, ZeObject, Resource)

namespace {

constexpr const char* kCurveSetDocument = "SoundCurveSet";
// Indexed by Kind, as are the field arrays in registerProperties, getCurve and setCurve. All must
// keep one order, or a curve ends up under another kind.
constexpr const char* kCurveNames[rSoundCurveSet::KindNum] = {"mpVolumeCurve", "mpReverbSendCurve",
                                                              "mpLFECurve"};

/// The points of a curve kept by the bake: at least one world unit along or 0.00001 in value from the last
/// kept one, starting from (0, start value). Null `out` only counts them.
u32 keptPoints(const rSoundCurveXml::Curve& curve, SoundCurvePoint* out) {
    // `last` moves only when a point is kept, so small steps add up. With a maximum distance of
    // 1000 and unchanged values, a point at 0.0005 (half a unit) is dropped, but one at 0.0012 is
    // kept, being 1.2 units from the start.
    SoundCurvePoint last{0.0f, curve.mMinValue};
    u32 kept = 0;
    for (u32 i = 0; i < curve.getPointNum(); ++i) {
        const rSoundCurveXml::Element* point = curve.getPoint(i);
        if (!point || !soundCurveKeeps(last, point->mDistance, point->mValue, curve.mMaxDistance, 1.0f))
            continue;
        last = {point->mDistance, point->mValue};
        // The bake first counts without `out` to size its block, then writes through `out`. Both
        // passes must choose the same points, or the records would not fit the size.
        if (out)
            out[kept] = last;
        ++kept;
    }
    return kept;
}

// Spares the bake null tests: a resource without a usable curve is baked as a default one, with no
// points, falling from 1 to 0 over 1000 units.
const rSoundCurveXml::Curve& effectiveCurve(const rSoundCurveXml* resource) {
    static const rSoundCurveXml::Curve sEmpty;
    const rSoundCurveXml::Curve* curve = resource ? resource->getEffectiveCurve() : nullptr;
    return curve ? *curve : sEmpty;
}

}  // namespace

rSoundCurveSetXml::BasicCurves::~BasicCurves() {
    for (u32 kind = 0; kind < KindNum; ++kind)
        setCurve(kind, nullptr);
}

void rSoundCurveSetXml::BasicCurves::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mID", P::TypeU32, 0, this, &mID));
    cResource** fields[KindNum] = {&mpVolumeCurve, &mpReverbSendCurve, &mpLFECurve};
    for (u32 kind = 0; kind < KindNum; ++kind) {
        list.addResource(this, kCurveNames[kind], fields[kind]);
    }
    list.add(P("mComment", P::TypeString, 0, this, &mComment));
}

rSoundCurveXml* rSoundCurveSetXml::BasicCurves::getCurve(u32 kind) const {
    const cResource* fields[KindNum] = {mpVolumeCurve, mpReverbSendCurve, mpLFECurve};
    return kind < KindNum ? zeCast<rSoundCurveXml>(const_cast<cResource*>(fields[kind])) : nullptr;
}

void rSoundCurveSetXml::BasicCurves::setCurve(u32 kind, rSoundCurveXml* curve) {
    cResource** fields[KindNum] = {&mpVolumeCurve, &mpReverbSendCurve, &mpLFECurve};
    if (kind < KindNum)
        soundHold(*fields[kind], curve);
}

rSoundCurveSetXml::rSoundCurveSetXml() {
    mAttr = kSoundAttrXml;
    mCurveLists.setAutoDelete(true);
}

void rSoundCurveSetXml::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.add(ZeProperty("mCurveLists", ZeProperty::TypeClass, 0, this, &mCurveLists));
}

bool rSoundCurveSetXml::load(ZeStream& stream) {
    if (!soundLoadDocument(stream, kCurveSetDocument, this))
        return false;
    bake();
    return true;
}

bool rSoundCurveSetXml::save(ZeStream& stream) { return soundSaveDocument(stream, kCurveSetDocument, this); }

void rSoundCurveSetXml::bake() {
    const u32 listNum = mCurveLists.getLength();
    if (listNum == 0)
        return;
    // Gives null for an element that is not a BasicCurves, so both passes test it before use.
    auto entry = [this](u32 i) { return zeCast<BasicCurves>(mCurveLists.get(i)); };

    // The distinct curves in first-seen order, and the entry count from the largest number.
    const u32 slotNum = listNum * KindNum;
    const rSoundCurveXml** curves =
        static_cast<const rSoundCurveXml**>(zeAlloc(ZeHeapSlot::Temp, slotNum * u32(sizeof(void*)), 16));
    if (!curves)
        return;
    u32 curveNum = 0;
    u64 entryNum = 0;
    u64 pointBytes = 0;
    for (u32 i = 0; i < listNum; ++i) {
        if (!entry(i))
            continue;
        // The table is indexed by number, so IDs 0 and 5 need six entries. The sum is 64-bit so
        // that an ID of 0xFFFFFFFF gives a count too large to accept instead of wrapping to 0.
        entryNum = entryNum > u64(entry(i)->mID) + 1 ? entryNum : u64(entry(i)->mID) + 1;
        for (u32 kind = 0; kind < KindNum; ++kind) {
            const rSoundCurveXml* curve = entry(i)->getCurve(kind);
            u32 c = 0;
            // Curves are compared by address: entries that hold the same resource share one
            // record, and its points are counted once. Reaching `curveNum` means the curve is new.
            while (c < curveNum && curves[c] != curve)
                ++c;
            if (curve && c == curveNum) {
                curves[curveNum++] = curve;
                pointBytes += keptPoints(effectiveCurve(curve), nullptr) * sizeof(SoundCurvePoint);
            }
        }
    }
    // Six entries and two curves, for example, take 48 + 8 + 32 = 88 bytes besides the header and
    // the points.
    const u64 size = sizeof(Header) + entryNum * sizeof(Entry) + curveNum * 4u +
                     curveNum * sizeof(CurveRecord) + pointBytes;
    u8* block = nullptr;
    if (entryNum > kEntryMax) {
        soundFileError(*this, "entry number above 65535", 0);
    } else {
        block = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, u32(size), 16));
    }
    // Reached by a too large entry number as well as by a failed allocation; the earlier tables
    // stay in use.
    if (!block) {
        zeFree(curves);
        return;
    }

    // The same image as the file: header, entries, curve offsets, records.
    std::memset(block, 0xFF, size);
    const Header header{kMagic, kVersion, u32(entryNum), curveNum};
    std::memcpy(block, &header, sizeof(header));
    auto* entries = reinterpret_cast<Entry*>(block + sizeof(Header));
    for (u32 i = 0; i < listNum; ++i) {
        if (!entry(i))
            continue;
        // The 0xFF fill reads as -1 in each field, so skipped numbers and kinds without a curve
        // are already marked as none. If two list entries share an ID, the later one replaces only
        // the kinds it has a curve for.
        Entry& record = entries[entry(i)->mID];
        record.mNumber = s16(entry(i)->mID);
        for (u32 kind = 0; kind < KindNum; ++kind) {
            const rSoundCurveXml* curve = entry(i)->getCurve(kind);
            for (u32 c = 0; curve && c < curveNum; ++c) {
                if (curves[c] == curve)
                    record.mCurve[kind] = s16(c);
            }
        }
    }
    // Offsets count from the start of the image. The first record lies right behind the offset
    // table, and each later one behind the points of the record before it.
    u32 at = u32(sizeof(Header) + entryNum * sizeof(Entry) + curveNum * 4u);
    for (u32 c = 0; c < curveNum; ++c) {
        std::memcpy(block + sizeof(Header) + entryNum * sizeof(Entry) + 4 * c, &at, 4);
        const rSoundCurveXml::Curve& curve = effectiveCurve(curves[c]);
        // The points go directly to their place behind the record, since the record needs their
        // count and is written after them.
        const u32 kept =
            keptPoints(curve, reinterpret_cast<SoundCurvePoint*>(block + at + sizeof(CurveRecord)));
        const CurveRecord record{kept, curve.mMaxDistance, curve.mMinValue, curve.mMaxValue};
        std::memcpy(block + at, &record, sizeof(record));
        at += u32(sizeof(CurveRecord) + kept * sizeof(SoundCurvePoint));
    }
    zeFree(curves);
    // The block belongs to `adopt` from here on, which frees it if a check fails.
    adopt(block, u32(size));
}
