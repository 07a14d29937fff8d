#include "uScheduler.h"

#include "ZeText.h"
#include "ZeVector.h"
#include "sMain.h"
#include "sUnit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

ZE_CLASS_DEFINE(uScheduler, cUnit, Unit)
ZE_CLASS_DEFINE_EX(uSchedulerEdit, uScheduler, Unit, 0, 0x02)

namespace {

using R = rScheduler;

/// A frame as a whole frame for comparing with key frames: 0 below 0, at most one past every key frame.
u32 wholeKeyFrame(f32 frame) {
    if (!(frame > 0.0f))
        return 0;
    return frame < 16777216.0f ? u32(frame) : 16777216u;
}

/// s32 of a float, truncated toward zero and held inside the s32 range.
s32 truncateToInteger(f32 value) {
    if (!(value > -2147483648.0f))
        return value != value ? 0 : -2147483647 - 1;
    return value < 2147483648.0f ? s32(value) : 2147483647;
}

/// The value of a float channel at frame `frame` from key `key` (frame `keyFrame`, its mode), `t` the
/// position towards the next key; `value` (index) gives the channel's key values.
template <class Value>
f32 keyedValue(const R::Track& track, u32 key, f32 frame, f32 keyFrame, f32 t, Value value) {
    const u32 keyNum = track.getKeyNum();
    const bool hasNext = key + 1 < keyNum;
    const f32 v = value(key);
    switch (track.getKeyMode(key)) {
    case R::ModeRamp:
    case R::ModeRamp2:
        return v + (frame - keyFrame);
    case R::ModeLinear:
        return hasNext ? (1.0f - t) * v + t * value(key + 1) : v;
    case R::ModeSpline: {
        if (!hasNext)
            return v;
        const f32 p0 = value(key > 0 ? key - 1 : 0);
        const f32 p2 = value(key + 1);
        const f32 p3 = value(key + 2 < keyNum ? key + 2 : key + 1);
        const f32 m1 = (p2 - p0) * 0.5f;
        const f32 m2 = (p3 - v) * 0.5f;
        const f32 t2 = t * t;
        const f32 t3 = t2 * t;
        return (2.0f * t3 - 3.0f * t2 + 1.0f) * v + (t3 - 2.0f * t2 + t) * m1 + (3.0f * t2 - 2.0f * t3) * p2 +
               (t3 - t2) * m2;
    }
    default:
        return v;
    }
}

}  // namespace

uScheduler::~uScheduler() {
    clearTracks();
    if (mpTimeline)
        mpTimeline->release();
}

void uScheduler::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.addResource(this, "mpScheduler", zePropertyGetter<&uScheduler::getResource>,
                     zePropertySetter<&uScheduler::setResource>);
    list.add(P("Frame", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&uScheduler::getFrame>,
               zePropertySetter<&uScheduler::setFrame>));
    list.add(P("FrameF", P::TypeF32, P::FlagAccessor, this, zePropertyGetter<&uScheduler::getFrameF>,
               zePropertySetter<&uScheduler::setFrameF>));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mPause", P::TypeBool, 0, this, &mPause));
    list.add(P("mLoop", P::TypeBool, 0, this, &mLoop));
    list.add(P("mFloorFrame", P::TypeBool, P::FlagReadOnly, this, &mFloorFrame));
    list.addGroup(this, "Marker Control");
    list.add(P("mMarkerNo", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&uScheduler::getMarkerNo>,
               zePropertySetter<&uScheduler::setMarkerNo>));
    list.add(P("mMarkerFrame", P::TypeF32, P::FlagAccessor, this,
               zePropertyGetter<&uScheduler::getMarkerFrame>, zePropertySetter<&uScheduler::setMarkerFrame>));
    list.add(P("mMarkerAdjust", P::TypeBool, 0, this, &mMarkerAdjust));
    list.addGroup(this, "UnitList");
    list.add(P("mpUnitList", P::TypeClassRef,
               P::FlagAccessor | P::FlagArray | P::FlagReference | P::FlagReadOnly, this,
               zePropertyGetter<&uScheduler::getUnit>, zePropertySetter<&uScheduler::setUnit>,
               zePropertyCountGetter<&uScheduler::getUnitNum>));
}

void uScheduler::setResource(rScheduler* timeline) {
    // The old tracks go first: their units are found through the old timeline's records.
    clearTracks();
    if (timeline != mpTimeline) {
        cResource::holdRef(mpTimeline, timeline);
    }
    mFrame = 0.0f;
    mPrevFrame = -1.0f;
    buildTracks();
}

void uScheduler::setPause(bool pause) {
    if (pause == mPause)
        return;
    mPause = pause;
    mPrevFrame = -1.0f;
}

u32 uScheduler::getFrame() const { return wholeKeyFrame(mFrame); }

void uScheduler::setFrame(u32 frame) {
    if (mpTimeline)
        mFrame = f32(frame);
}

// Each frame: every track checks its binding (lost units and properties are found again), and keys are
// written only when the frame moved since the last write; then the clock advances by the speed and at the end
// loops to 0 or holds there.
void uScheduler::move() {
    if (!mpTimeline)
        return;
    mFloorFrame = mpTimeline->isFloorFrame();
    if (mPrevFrame != mFrame) {
        updateTracks(true);
        mPrevFrame = mFrame;
    } else {
        updateTracks(false);
    }
    if (!mPause)
        mFrame += mSpeed * getDeltaTime();
    const f32 frameNum = f32(getFrameNum());
    if (mFrame >= frameNum)
        mFrame = mLoop ? 0.0f : frameNum;
}

void uScheduler::kill() {
    if (isFix())
        return;
    cUnit::kill();
    clearTracks();
}

// Kills the units the unit tracks hold (after forgetting those deleted meanwhile), then frees the records.
void uScheduler::clearTracks() {
    forgetDeletedUnits();
    for (u32 i = 0; i < mUnitNum; ++i) {
        if (cUnit* unit = zeCast<cUnit>(mppUnitTracks[i]->mpObject))
            unit->kill();
    }
    for (u32 i = 0; i < mTrackNum; ++i)
        mpTracks[i].~Track();
    zeFreeAndClear(mpTracks);
    zeFreeAndClear(mppUnitTracks);
    zeFreeAndClear(mpUnitChecks);
    mTrackNum = 0;
    mUnitNum = 0;
}

// Run when a timeline is set: one `Track` per timeline track, and a list of the unit tracks for the unit
// checks. Without memory for the list the tracks stay and no unit track is listed.
void uScheduler::buildTracks() {
    const u32 trackNum = mpTimeline ? mpTimeline->getTrackNum() : 0;
    if (trackNum == 0)
        return;
    mpTracks = static_cast<Track*>(zeAlloc(ZeHeapSlot::Unit, sizeof(Track) * trackNum, 32));
    if (!mpTracks)
        return;
    u32 unitNum = 0;
    for (u32 i = 0; i < trackNum; ++i) {
        Track* record = new (mpTracks + i) Track();
        record->mpTrack = &mpTimeline->getTrack(i);
        record->mTypeCursor = record->mpTrack->getType();
        unitNum += record->getType() == R::TypeUnit ? 1 : 0;
    }
    mTrackNum = trackNum;
    if (unitNum == 0)
        return;
    mppUnitTracks = static_cast<Track**>(zeAlloc(ZeHeapSlot::Unit, sizeof(Track*) * unitNum, 32));
    mpUnitChecks = static_cast<UnitCheck*>(zeAlloc(ZeHeapSlot::Unit, sizeof(UnitCheck) * unitNum, 32));
    if (!mppUnitTracks || !mpUnitChecks) {
        zeFreeAndClear(mppUnitTracks);
        zeFreeAndClear(mpUnitChecks);
        return;
    }
    for (u32 i = 0; i < trackNum; ++i) {
        if (mpTracks[i].getType() == R::TypeUnit)
            mppUnitTracks[mUnitNum++] = &mpTracks[i];
    }
}

void uScheduler::forgetDeletedUnits() {
    u32 count = 0;
    u32 trackLines = 0;  // bit n: a unit track keeps its unit on line n
    for (u32 i = 0; i < mUnitNum; ++i) {
        Track* record = mppUnitTracks[i];
        if (record->mpObject && !record->mIsHandedOver)
            mpUnitChecks[count++] = UnitCheck{record->mpObject, record, false};
        if (record->mpTrack)
            trackLines |= 1u << record->mpTrack->mpRecord->mLineOrParent;
    }
    if (count == 0)
        return;
    UnitCheck* first = mpUnitChecks;
    UnitCheck* last = mpUnitChecks + count;
    std::sort(first, last, [](const UnitCheck& a, const UnitCheck& b) { return a.mpObject < b.mpObject; });
    u32 unseen = count;
    if (sUnit* units = sUnit::spInstance) {
        cSystemLock lock(*units);
        // The tracks' own lines first; the others only while a unit is still unaccounted for.
        auto walk = [&](u32 line) {
            for (cUnit* unit = units->getLine(line).getTop(); unit && unseen > 0; unit = unit->getNext()) {
                UnitCheck* at =
                    std::lower_bound(first, last, unit, [](const UnitCheck& check, const cUnit* key) {
                        return check.mpObject < static_cast<const ZeObject*>(key);
                    });
                for (; at != last && at->mpObject == unit; ++at) {
                    unseen -= at->mIsSeen ? 0 : 1;
                    at->mIsSeen = true;
                }
            }
        };
        for (u32 line = 0; line < sUnit::kLineNum; ++line) {
            if (trackLines & (1u << line))
                walk(line);
        }
        for (u32 line = 0; line < sUnit::kLineNum && unseen > 0; ++line) {
            if (!(trackLines & (1u << line)))
                walk(line);
        }
    }
    for (UnitCheck* check = first; check != last; ++check) {
        if (!check->mIsSeen)
            check->mpRecord->mpObject = nullptr;
    }
}

void uScheduler::updateTracks(bool isEvaluated) {
    if (!mpTracks)
        return;
    f32 frame = mFrame;
    f32 previous = mPrevFrame;
    if (mFloorFrame) {
        frame = std::floor(frame);
        previous = std::floor(previous);
    }
    const R::Track* markers = getMarkerTrack();
    if (mMarkerAdjust && markers) {
        // Within a frame of a marker, the whole frame before it: no section blends into the next early.
        const f32 next = std::floor(frame) + 1.0f;
        for (u32 k = 0; k < markers->getKeyNum(); ++k) {
            const f32 markerFrame = f32(markers->getKeyFrame(k));
            if (markerFrame == next)
                frame = next - 1.0f;
            if (markerFrame >= next)
                break;
        }
    }
    const u32 whole = wholeKeyFrame(frame);
    // Units deleted since the last move are forgotten first, so no track reaches them.
    forgetDeletedUnits();
    for (u32 i = 0; i < mTrackNum; ++i) {
        Track& record = mpTracks[i];
        if (!record.mpTrack)
            continue;
        const u32 type = record.getType();
        if (type == R::TypeUnit) {
            bindUnit(record);
            continue;
        }
        if (type == R::TypeSystem) {
            if (!record.mpObject)
                bindSystem(record);
            continue;
        }
        if (type < R::TypeObject)
            continue;
        ZeObject* parent = mpTracks[record.mpTrack->mpRecord->mLineOrParent].mpObject;
        if (!parent)
            continue;
        if (type == R::TypeObject) {
            if (record.mProperty.getOwner() != parent && !bindProperty(record, parent))
                continue;
            record.mpObject = record.mProperty.getObject();
            continue;
        }
        if (record.mpObject != parent) {
            if (!bindProperty(record, parent))
                continue;
            record.mpObject = parent;
        }
        if (isEvaluated)
            applyKeys(record, whole, frame, previous);
    }
}

// A unit track keeps its unit while it is enabled, moving it to the track's move line if it left it;
// otherwise a new unit of the track's class joins that line. A track whose unit cannot be made is dropped.
void uScheduler::bindUnit(Track& record) {
    const u32 line = record.mpTrack->mpRecord->mLineOrParent;
    sUnit* units = sUnit::spInstance;
    cUnit* unit = record.mpObject ? zeCast<cUnit>(record.mpObject) : nullptr;
    if (!unit || !unit->isEnable()) {
        const ZeClassInfo* unitClass = record.mpTrack->mpClass;
        ZeObject* created = unitClass ? unitClass->create() : nullptr;
        unit = zeCast<cUnit>(created);
        if (!unit || !units || !units->addUnit(line, unit)) {
            delete created;
            record.mpObject = nullptr;
            record.mpTrack = nullptr;
            return;
        }
        record.mpObject = unit;
    } else if (units && unit->getMoveLine() != line) {
        units->removeUnit(unit);
        units->addUnit(line, unit);
    }
    record.mIsHandedOver = false;
}

// The first of the main system's class references whose object is of the track's class; a track with
// none is dropped.
void uScheduler::bindSystem(Track& record) {
    const ZeClassInfo* systemClass = record.mpTrack->mpClass;
    sMain* main = sMain::spInstance;
    if (main && systemClass) {
        ZePropertyList list;
        main->registerProperties(list);
        for (ZeProperty* entry = list.getHead(); entry && !record.mpObject; entry = entry->getOlder()) {
            if (entry->getType() != ZeProperty::TypeClassRef)
                continue;
            ZeObject* object = entry->getObject();
            if (ZeClassInfo::isKindOf(object, systemClass))
                record.mpObject = object;
        }
    }
    if (!record.mpObject)
        record.mpTrack = nullptr;
}

// The parent's property of the track's name, preferring one of the track's property type; an array
// property takes the record's index. A track whose property is missing is dropped.
bool uScheduler::bindProperty(Track& record, ZeObject* parent) {
    const R::TrackRecord& file = *record.mpTrack->mpRecord;
    ZePropertyList list;
    parent->registerProperties(list);
    const ZeProperty* entry = list.findTyped(record.mpTrack->mpName, file.mPropertyType);
    if (!entry)
        entry = list.find(record.mpTrack->mpName);
    if (!entry) {
        record.mpTrack = nullptr;
        return false;
    }
    record.mProperty = *entry;
    if (entry->isArray())
        record.mProperty.setIndex(file.mClassOrIndex);
    return true;
}

// The key in force is the last one at or before the whole frame; the track's cursor remembers it, so a
// clock running forward searches from there. A trigger key writes only on the update whose step from
// `previous` to `frame` crosses it. Integer ramps count up one per whole frame from the key's value.
void uScheduler::applyKeys(Track& record, u32 wholeKeyFrame, f32 frame, f32 previous) {
    const R::Track& track = *record.mpTrack;
    const u32 keyNum = track.getKeyNum();
    if (keyNum == 0)
        return;
    u32 key = record.getCursor();
    if (key >= keyNum || track.getKeyFrame(key) > wholeKeyFrame)
        key = 0;
    if (track.getKeyFrame(key) <= wholeKeyFrame) {
        while (key + 1 < keyNum && track.getKeyFrame(key + 1) <= wholeKeyFrame)
            ++key;
    }
    record.setCursor(key);
    const f32 keyFrame = f32(track.getKeyFrame(key));
    const u32 mode = track.getKeyMode(key);
    if (mode == R::ModeTrigger && !(previous < keyFrame && keyFrame <= frame))
        return;
    // `t` is the share of the way to the next key; 0 on the last key.
    f32 t = 0.0f;
    if (key + 1 < keyNum && f32(track.getKeyFrame(key + 1)) != keyFrame)
        t = (frame - keyFrame) / (f32(track.getKeyFrame(key + 1)) - keyFrame);
    ZeProperty& entry = record.mProperty;
    switch (track.getType()) {
    case R::TypeInteger: {
        const s32 value = s32(track.getWord(key));
        if (mode == R::ModeStep || mode == R::ModeTrigger) {
            entry.setInteger(value);
        } else if (mode == R::ModeRamp || mode == R::ModeRamp2) {
            entry.setInteger(s32(u32(value) + wholeKeyFrame - track.getKeyFrame(key)));
        } else if (mode == R::ModeLinear || mode == R::ModeSpline) {
            const f32 next = key + 1 < keyNum ? f32(s32(track.getWord(key + 1))) : 0.0f;
            entry.setInteger(key + 1 < keyNum ? truncateToInteger((1.0f - t) * f32(value) + t * next)
                                              : value);
        }
        break;
    }
    case R::TypeFloat: {
        const f32 value =
            keyedValue(track, key, frame, keyFrame, t, [&](u32 k) { return track.getFloat(k); });
        if (entry.getType() == ZeProperty::TypeF32)
            entry.setF32(value);
        else if (entry.getType() == ZeProperty::TypeF64)
            entry.setF64(value);
        break;
    }
    case R::TypeVector: {
        ZeVector4 value;
        for (u32 c = 0; c < 4; ++c)
            value[c] =
                keyedValue(track, key, frame, keyFrame, t, [&](u32 k) { return track.getComponent(k, c); });
        entry.setVector4(value);
        break;
    }
    case R::TypeBool:
        if (entry.getType() == ZeProperty::TypeBool)
            entry.setInteger(track.getByte(key) & 1);
        break;
    case R::TypeObjectRef:
        writeObject(record, key);
        break;
    case R::TypeResource:
        writeResource(record, key);
        break;
    case R::TypeString: {
        ZeText text;
        text.set(track.mppStrings[key]);
        entry.setText(text);
        break;
    }
    case R::TypeEvent:
        fireEvent(record, key);
        break;
    default:
        break;
    }
}

void uScheduler::writeObject(Track& record, u32 key) {
    // A value that names no track writes null, as 0 does.
    const u32 index = record.mpTrack->getWord(key);
    ZeObject* object = index != 0 && index < mTrackNum ? mpTracks[index].mpObject : nullptr;
    // An object of another class than the entry declares is never written into it.
    const ZeClassInfo* declared = record.mProperty.getObjectClass();
    if (object && declared && !ZeClassInfo::isKindOf(object, declared))
        return;
    record.mProperty.setObject(object);
}

void uScheduler::writeResource(Track& record, u32 key) {
    ZeProperty& entry = record.mProperty;
    const ZePropertyCustomType* custom = entry.getCustomType();
    if (!custom || std::strcmp(custom->getName(), "resource") != 0)
        return;
    cResource* resource = record.mpTrack->mppResources[key];
    auto* current = static_cast<cResource*>(entry.getPointer());
    if (current == resource)
        return;
    // A plain field holds a reference of its own; an accessor's setter keeps its own references.
    if (!entry.isAccessor()) {
        if (current)
            current->release();
        if (resource)
            resource->addRef();
    }
    entry.setPointer(resource);
}

// Calls the bound event with the key's word as its argument; an accessor event with a count setter gets
// the word as its count first. Properties that are not events are left alone.
void uScheduler::fireEvent(Track& record, u32 key) {
    ZeProperty& entry = record.mProperty;
    if (entry.getType() != ZeProperty::TypeEvent && entry.getType() != ZeProperty::TypeEvent32)
        return;
    const u32 argument = record.mpTrack->getWord(key);
    if (entry.isAccessor() && entry.getCountSetter())
        entry.getCountSetter()(entry.getOwner(), argument);
    entry.setArgument(argument);
    entry.callEvent();
}

const rScheduler::Track* uScheduler::getMarkerTrack() const {
    const u32 marker = mpTimeline ? mpTimeline->getMarkerTrack() : 0;
    return marker != 0 ? &mpTimeline->getTrack(marker) : nullptr;
}

// The last marker key at or before the current frame; 0 before the first and without a marker track.
u32 uScheduler::getMarkerNo() const {
    const R::Track* markers = getMarkerTrack();
    if (!markers)
        return 0;
    const u32 frame = getFrame();
    u32 marker = 0;
    for (u32 k = 0; k < markers->getKeyNum() && markers->getKeyFrame(k) <= frame; ++k)
        marker = k;
    return marker;
}

void uScheduler::setMarkerNo(u32 marker) {
    const R::Track* markers = getMarkerTrack();
    if (!markers || markers->getKeyNum() == 0)
        return;
    mFrame = f32(markers->getKeyFrame(marker < markers->getKeyNum() ? marker : markers->getKeyNum() - 1));
}

f32 uScheduler::getMarkerFrame() const {
    if (!mpTimeline)
        return 0.0f;
    const R::Track* markers = getMarkerTrack();
    return markers ? mFrame - f32(markers->getKeyFrame(getMarkerNo())) : mFrame;
}

// Sets the clock `frame` frames into the current marker's span, held within it: from the marker's key to
// the frame before the next marker's key (or the last frame).
void uScheduler::setMarkerFrame(f32 frame) {
    const R::Track* markers = getMarkerTrack();
    if (!markers || markers->getKeyNum() == 0)
        return;
    const u32 marker = getMarkerNo();
    const f32 start = f32(markers->getKeyFrame(marker));
    const f32 end =
        f32(marker + 1 < markers->getKeyNum() ? markers->getKeyFrame(marker + 1) : getFrameNum()) - 1.0f;
    mFrame = start + frame;
    if (mFrame > end)
        mFrame = end;
    if (mFrame < start)
        mFrame = start;
}

ZeObject* uScheduler::getUnit(u32 index) const {
    return index < mUnitNum ? mppUnitTracks[index]->mpObject : nullptr;
}

void uScheduler::setUnit(ZeObject* unit, u32 index) {
    if (index >= mUnitNum)
        return;
    mppUnitTracks[index]->mpObject = unit;
    mppUnitTracks[index]->mIsHandedOver = unit != nullptr;
}
